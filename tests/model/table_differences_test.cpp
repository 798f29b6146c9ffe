#include "model/plain_memory_table.h"
#include "model/table_differences.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

PlainMemoryTable tenMemories() {
    PlainMemoryTable table;
    for (int m = 0; m < 10; ++m)
        table.AddItem(QStringLiteral("%1\tNiMh\t%2\t45\t5\t900\t4100").arg(m).arg(800 + m));
    return table;
}

PlainCalibrationFields calibration(const QString &mA, const QString &mV) {
    PlainCalibrationFields fields;
    fields.setMACalibration(mA);
    fields.setMVCalibration(mV);
    return fields;
}

} // namespace

TEST(TableDifferences, ListsEachDifferingSettingInMemoryOrderAndIgnoresNumberAndLiIon) {
    const PlainMemoryTable from = tenMemories();
    PlainMemoryTable to = tenMemories();
    to.SetTextMatrix(8, 5, "60");   // memory 7, Time
    to.SetTextMatrix(2, 1, "NiCd"); // memory 1, Type
    to.SetTextMatrix(2, 2, "");     // memory 1, Current emptied
    to.SetTextMatrix(4, 0, "x");    // the "#" column
    to.SetTextMatrix(4, 6, "4200"); // the LiIon column
    const PlannedChanges changes =
        tableDifferences(from, calibration("2.5", "4.88"), to, calibration("2.5", "4.9"));
    EXPECT_EQ(changes, (PlannedChanges{{1, 1, "NiMh", "NiCd"},
                                       {1, 2, "801", ""},
                                       {7, 5, "900", "60"},
                                       {-1, 1, "4.88", "4.9"}}));
}

TEST(TableDifferences, EqualTablesDifferInNothing) {
    EXPECT_TRUE(
        tableDifferences(tenMemories(), calibration("1", "2"), tenMemories(), calibration("1", "2"))
            .isEmpty());
}

TEST(TableDifferences, AnEmptyFromTableCountsEveryValueAsNew) {
    const PlannedChanges changes = tableDifferences(PlainMemoryTable(), calibration("", ""),
                                                    tenMemories(), calibration("2.5", "4.88"));
    EXPECT_EQ(changes.size(), 10 * 5 + 2);
    EXPECT_EQ(changes.front(), (PlannedChange{0, 1, "", "NiMh"}));
    EXPECT_EQ(changes.back(), (PlannedChange{-1, 1, "", "4.88"}));
}
