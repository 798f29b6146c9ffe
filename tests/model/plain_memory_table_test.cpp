/*
 * Checks the in-memory settings table, whose row 0 holds the headings with the data rows below,
 * and the functions that carry charger settings into it and back. AddItem takes a row as
 * tab-separated text; putIntoTable replaces the rows, and settingsOfTable reads them back.
 */
#include "model/plain_memory_table.h"
#include "model/table_settings.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(PlainMemoryTable, StartsWithTheSevenHeadings) {
    PlainMemoryTable table;
    ASSERT_EQ(table.Rows(), 1);
    const QStringList expected{"#",         "Type   ",  "Current (mA)", "Temp (C)",
                               "Drop (mV)", "Time (s)", "LiIon"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(table.TextMatrix(0, c), expected[c]) << "column " << c;
}

TEST(PlainMemoryTable, AddItemSplitsAtTabsAndLeavesMissingCellsEmpty) {
    PlainMemoryTable table;
    table.AddItem("3\tNiMh");
    table.AddItem("a\tb\tc\td\te\tf\tg\th\ti"); // pieces beyond column 6 are dropped
    ASSERT_EQ(table.Rows(), 3);
    EXPECT_EQ(table.TextMatrix(1, 0), "3");
    EXPECT_EQ(table.TextMatrix(1, 1), "NiMh");
    for (int c = 2; c < 7; ++c)
        EXPECT_TRUE(table.TextMatrix(1, c).isEmpty());
    EXPECT_EQ(table.TextMatrix(2, 6), "g");
    // Reading past the last column gives empty text, so the eighth piece, h, has not been kept.
    EXPECT_TRUE(table.TextMatrix(2, 7).isEmpty());
}

TEST(PlainMemoryTable, SetRowsToOneKeepsTheHeadings) {
    PlainMemoryTable table;
    for (int i = 0; i < 10; ++i)
        table.AddItem(QString::number(i));
    ASSERT_EQ(table.Rows(), 11);
    // The row count includes the headings, so 1 drops the ten data rows and leaves row 0.
    table.SetRows(1);
    EXPECT_EQ(table.Rows(), 1);
    EXPECT_EQ(table.TextMatrix(0, 6), "LiIon");
    EXPECT_EQ(table.Row(), 0);
}

TEST(TableSettings, SettingsGoIntoATableAndComeBackUnchanged) {
    ChargerSettings settings;
    for (int m = 0; m < kMemoryCount; ++m)
        settings.memories.append(
            {QString::number(m), "NiMh", QString::number(800 + m), "45", "5", "900", "4100"});
    // An empty last cell has to survive the round trip as an empty cell.
    settings.memories[4].liIon.clear();
    settings.memories[7].type = "Li Ion?"; // a cell that names no type stays as it is
    settings.calibration = {"2.5", "4.88"};
    PlainMemoryTable table;
    table.AddItem("stale row");
    PlainCalibrationFields calibration;
    putIntoTable(settings, table, calibration);
    // Ten memories and the headings make 11; the stale row, had it stayed, would make 12.
    EXPECT_EQ(table.Rows(), 11);
    // Memory m sits in row m + 1, so row 3 is memory 2, whose current is 800 + 2 = 802.
    EXPECT_EQ(table.TextMatrix(3, columnOf(MemoryField::Current)), "802");
    EXPECT_EQ(calibration.mVCalibration(), "4.88");
    EXPECT_EQ(settingsOfTable(table, calibration), settings);
}
