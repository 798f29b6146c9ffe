/*
 * Compares pairs of settings tables and checks the changes tableDifferences reports, each a place,
 * its old text and its new text. The helpers build a table of ten memories or of none, so a test
 * has only to alter one side or leave both equal. The expected list also fixes the order: by
 * memory, then by field, with the calibration last.
 */
#include "model/table_differences.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

using F = MemoryField;

ChargerSettings tenMemories(const QString &mA, const QString &mV) {
    ChargerSettings settings;
    // Only Current depends on m (800 + m), so an old value of "801" can only come from memory 1.
    for (int m = 0; m < 10; ++m)
        settings.memories.append(
            {QString::number(m), "NiMh", QString::number(800 + m), "45", "5", "900", "4100"});
    settings.calibration = {mA, mV};
    return settings;
}

ChargerSettings noMemories(const QString &mA, const QString &mV) {
    ChargerSettings settings;
    settings.calibration = {mA, mV};
    return settings;
}

constexpr Place at(int memory, MemoryField field) {
    return Place::memoryValue(memory, field);
}
constexpr Place kMV = Place::calibration(CalibrationField::MilliVolts);

} // namespace

TEST(TableDifferences, ListsEachDifferingSettingInMemoryOrderAndIgnoresNumberAndLiIon) {
    const ChargerSettings from = tenMemories("2.5", "4.88");
    ChargerSettings to = tenMemories("2.5", "4.9");
    // Memory 7 is edited before memory 1, so the expected order cannot come from the order of the
    // edits.
    to.memories[7].time = "60";    // memory 7, Time
    to.memories[1].type = "NiCd";  // memory 1, Type
    to.memories[1].current = "";   // memory 1, Current emptied
    to.memories[3].number = "x";   // the "#" column
    to.memories[3].liIon = "4200"; // the LiIon column
    const PlannedChanges changes = tableDifferences(from, to);
    EXPECT_EQ(changes, (PlannedChanges{{at(1, F::Type), "NiMh", "NiCd"},
                                       {at(1, F::Current), "801", ""},
                                       {at(7, F::Time), "900", "60"},
                                       {kMV, "4.88", "4.9"}}));
}

TEST(TableDifferences, EqualTablesDifferInNothing) {
    EXPECT_TRUE(tableDifferences(tenMemories("1", "2"), tenMemories("1", "2")).isEmpty());
}

TEST(TableDifferences, AnEmptyFromTableCountsEveryValueAsNew) {
    const PlannedChanges changes = tableDifferences(noMemories("", ""), tenMemories("2.5", "4.88"));
    // Ten memories with five compared fields each and two calibration values make 52.
    EXPECT_EQ(changes.size(), 10 * 5 + 2);
    EXPECT_EQ(changes.front(), (PlannedChange{at(0, F::Type), "", "NiMh"}));
    EXPECT_EQ(changes.back(), (PlannedChange{kMV, "", "4.88"}));
}
