#include "charger/charger_differences.h"

#include "model/plain_memory_table.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Ten memories as a read leaves them, NiCd 500 mA 45 C 5 mV 7200 s, calibration 3.1 and 5.2.
struct Held {
    PlainMemoryTable table;
    PlainCalibrationFields calibration;
    Held() {
        table.SetRows(1);
        for (int m = 0; m < MemoryTable::kMemoryRows; ++m)
            table.AddItem(QStringLiteral("%1\tNiCd\t500\t45\t5\t7200\t4200").arg(m));
        calibration.setMACalibration(QStringLiteral("3.1"));
        calibration.setMVCalibration(QStringLiteral("5.2"));
    }
};

TEST(ChargerDifferences, ComparesAsTheChargerDoesAndListsInOrder) {
    struct Case {
        const char *what;
        int memory; // whose cell `column` becomes `text` in the file; -1 for the calibration
        int column;
        QString text;
        PlannedChanges expected;
    };
    const Case cases[] = {
        {"the same", 0, 2, QStringLiteral("500"), {}},
        {"a number in another form", 4, 2, QStringLiteral("+0500.0"), {}},
        {"a type in another case", 9, 1, QStringLiteral("nicd"), {}},
        {"another number", 3, 4, QStringLiteral("6"), {{3, 4, "5", "6"}}},
        {"another type, named as the window does",
         7,
         1,
         QStringLiteral("liion"),
         {{7, 1, "NiCd", "LiIon"}}},
        {"the LiIon column is not written", 2, 6, QStringLiteral("3900"), {}},
        {"a calibration value", -1, 1, QStringLiteral("5.25"), {{-1, 1, "5.2", "5.25"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Held held;
        Held file;
        if (c.memory < 0)
            file.calibration.setMVCalibration(c.text);
        else
            file.table.SetTextMatrix(c.memory + 1, c.column, c.text);
        const WriteCheck wanted = checkWriteAll(file.table, file.calibration);
        ASSERT_TRUE(wanted.passed()) << wanted.message().toStdString();
        EXPECT_EQ(differencesFromCharger(held.table, held.calibration, wanted), c.expected);
    }
}

TEST(ChargerDifferences, WhatTheChargerDidNotReportDiffers) {
    Held held;
    held.table.SetTextMatrix(2, 1, QStringLiteral("7")); // a type code the program does not know
    held.table.SetTextMatrix(6, 3, QString());
    held.calibration.setMACalibration(QString()); // a reply without an MA line
    Held file;
    file.table.SetTextMatrix(6, 3, QStringLiteral("0"));
    const WriteCheck wanted = checkWriteAll(file.table, file.calibration);
    ASSERT_TRUE(wanted.passed());
    // Memory order, then the calibration; an empty value is not the number 0.
    EXPECT_EQ(differencesFromCharger(held.table, held.calibration, wanted),
              (PlannedChanges{{1, 1, "7", "NiCd"}, {5, 3, "", "0"}, {-1, 0, "", "3.1"}}));
}

} // namespace
} // namespace velmora
