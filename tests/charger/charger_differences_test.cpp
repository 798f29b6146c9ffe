/*
 * Checks which values differencesFromCharger lists when a file's settings are set against what the
 * charger holds. Both sides start from held(). A test alters one side or both, passes the file
 * side through checkWriteAll, and compares the list with the expected places, each with the
 * charger's value before the file's.
 */
#include "charger/charger_differences.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using F = MemoryField;

constexpr Place at(int memory, MemoryField field) {
    return Place::memoryValue(memory, field);
}
constexpr Place kMA = Place::calibration(CalibrationField::MilliAmps);
constexpr Place kMV = Place::calibration(CalibrationField::MilliVolts);

// Ten memories as a read leaves them, NiCd 500 mA 45 C 5 mV 7200 s, calibration 3.1 and 5.2.
ChargerSettings held() {
    ChargerSettings settings;
    // The texts go in as number, type, current, temperature, drop, time and LiIon. Being strings,
    // they let a case change a number's form without changing its value.
    for (int m = 0; m < kMemoryCount; ++m)
        settings.memories.append({QString::number(m), "NiCd", "500", "45", "5", "7200", "4200"});
    settings.calibration = {QStringLiteral("3.1"), QStringLiteral("5.2")};
    return settings;
}

TEST(ChargerDifferences, ComparesAsTheChargerDoesAndListsInOrder) {
    struct Case {
        const char *what;
        Place place; // the value that becomes `text` in the file
        QString text;
        PlannedChanges expected;
    };
    const Case cases[] = {
        {"the same", at(0, F::Current), QStringLiteral("500"), {}},
        {"a number in another form", at(4, F::Current), QStringLiteral("+0500.0"), {}},
        {"a type in another case", at(9, F::Type), QStringLiteral("nicd"), {}},
        {"another number", at(3, F::Drop), QStringLiteral("6"), {{at(3, F::Drop), "5", "6"}}},
        {"another type, named as the window does",
         at(7, F::Type),
         QStringLiteral("liion"),
         {{at(7, F::Type), "NiCd", "LiIon"}}},
        {"the LiIon column is not written", at(2, F::LiIon), QStringLiteral("3900"), {}},
        {"a calibration value", kMV, QStringLiteral("5.25"), {{kMV, "5.2", "5.25"}}},
    };
    // A fresh copy per case keeps one change from reaching the next. "+0500.0" against "500" must
    // give an empty list, "5.25" against "5.2" one entry.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ChargerSettings file = held();
        if (c.place.isCalibration())
            file.calibration[c.place.calibrationField()] = c.text;
        else
            file.memories[c.place.memoryIndex()][c.place.field()] = c.text;
        // The comparison takes the check's result, not the raw settings, so a rejected file ends
        // the test here.
        const WriteCheck wanted = checkWriteAll(file);
        ASSERT_TRUE(wanted.passed()) << wanted.message().toStdString();
        EXPECT_EQ(differencesFromCharger(held(), wanted), c.expected);
    }
}

TEST(ChargerDifferences, WhatTheChargerDidNotReportDiffers) {
    ChargerSettings charger = held();
    charger.memories[1].type = QStringLiteral("7"); // a type code the program does not know
    charger.memories[5].temperature = QString();
    charger.calibration.mA = QString(); // a reply without an MA line
    ChargerSettings file = held();
    // Zero is the telling value: an empty string converted to a number also gives 0, so a purely
    // numeric comparison would miss this difference.
    file.memories[5].temperature = QStringLiteral("0");
    const WriteCheck wanted = checkWriteAll(file);
    ASSERT_TRUE(wanted.passed());
    // Memory order, then the calibration; an empty value is not the number 0.
    EXPECT_EQ(differencesFromCharger(charger, wanted),
              (PlannedChanges{{at(1, F::Type), "7", "NiCd"},
                              {at(5, F::Temperature), "", "0"},
                              {kMA, "", "3.1"}}));
}

} // namespace
} // namespace velmora
