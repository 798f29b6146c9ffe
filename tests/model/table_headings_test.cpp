/*
 * Checks the memory table's heading text, split at each '|', against the names looked up by column
 * index or by field.
 */
#include "model/table_headings.h"

#include "model/charger_settings.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace velmora;

TEST(TableHeadings, NameTheSevenColumnsAndTheirValuesWithoutTheWideningBlanks) {
    const QStringList headings = memoryTableHeadings().split(QLatin1Char('|'));
    // Stops on a wrong count, since the loop indexes headings up to kTableColumns.
    ASSERT_EQ(headings.size(), kTableColumns);
    const QStringList expected{"#",         "Type   ",  "Current (mA)", "Temp (C)",
                               "Drop (mV)", "Time (s)", "LiIon"};
    for (int c = 0; c < kTableColumns; ++c) {
        EXPECT_EQ(headings[c], expected[c]) << "column " << c;
        EXPECT_EQ(memoryColumnName(c), expected[c].trimmed()) << "column " << c;
    }
    EXPECT_EQ(memoryFieldName(MemoryField::Type), "Type");
    // The first index past the last column yields an empty name.
    EXPECT_TRUE(memoryColumnName(kTableColumns).isEmpty());
    // The context the German texts were translated under.
    EXPECT_STREQ(kMemoryTableContext, "velmora::MemoryTable");
}
