/*
 * Checks the grouped text and the summary of planned changes, then how backups are dated and
 * offered for restoring. A change is written here as row, column, old value and new value, with
 * row -1 for the calibration. The backup tests work on real files in a temporary directory, saved
 * through the store and read back as offers.
 */
#include "app/backup_offers.h"
#include "app/planned_changes_text.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;

TEST(PlannedChangesText, GroupsByMemoryInOrderThenTheCalibration) {
    // Handed over in any order; shown memory by memory, values in table order.
    const PlannedChanges changes{
        {-1, 0, "2.5", "2.6"}, {7, 5, "900", "60"}, {2, 2, "1200", "1500"}, {2, 1, "NiMh", "NiCd"}};
    // Row -1 is the lowest number yet comes last, so a plain sort by row would not give this text.
    // Memory 2 was handed over with column 2 before column 1 and is shown the other way round.
    EXPECT_EQ(plannedChangesText(changes), "Memory 2:\n"
                                           "  Type: NiMh -> NiCd\n"
                                           "  Current (mA): 1200 -> 1500\n"
                                           "Memory 7:\n"
                                           "  Time (s): 900 -> 60\n"
                                           "mA/AD calibration: 2.5 -> 2.6");
}

TEST(PlannedChangesText, ShowsEmptyValuesAndEscapesControlCharacters) {
    // The line break and the tab become the two-character texts \n and \t, so a value cannot split
    // its line.
    EXPECT_EQ(plannedChangesText({{0, 4, "", "1\n2\t3"}}),
              "Memory 0:\n  Drop (mV): (empty) -> 1\\n2\\t3");
    EXPECT_EQ(plannedChangesText({{-1, 1, "4.88", ""}}), "mV/AD calibration: 4.88 -> (empty)");
    EXPECT_TRUE(plannedChangesText({}).isEmpty());
}

TEST(PlannedChangesText, SummaryCountsValuesAndNamesWhere) {
    struct Case {
        PlannedChanges changes;
        const char *summary;
    };
    const Case cases[] = {
        {{}, "Nothing changes."},
        {{{3, 2, "1", "2"}}, "1 value changes in memory 3."},
        {{{3, 2, "1", "2"}, {3, 3, "1", "2"}}, "2 values change in memory 3."},
        {{{9, 2, "1", "2"}, {0, 2, "1", "2"}, {4, 1, "a", "b"}},
         "3 values change in memories 0, 4 and 9."},
        {{{-1, 0, "1", "2"}}, "1 value changes in the calibration."},
        {{{1, 2, "1", "2"}, {-1, 1, "1", "2"}}, "2 values change in memory 1 and the calibration."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(plannedChangesSummary(c.changes), c.summary);
}

TEST(BackupOffers, TakesTheTimeFromTheNameElseFromTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // No such file exists, so the time can come from the name alone; the _02 ending below does not
    // disturb it.
    EXPECT_EQ(backupTakenAt(dir.filePath("charger-2024-05-01-143015.txt")),
              QDateTime(QDate(2024, 5, 1), QTime(14, 30, 15)));
    EXPECT_EQ(backupTakenAt(dir.filePath("charger-2024-05-01-143015_02.txt")),
              QDateTime(QDate(2024, 5, 1), QTime(14, 30, 15)));
    const QString other = dir.filePath("charger-2024-13-01-143015.txt"); // no month 13
    // The file has to exist, since its modification time is the expected answer.
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(backupTakenAt(other), QFileInfo(other).lastModified());
}

TEST(BackupOffers, NewestFirstEachMeasuredAgainstTheReferenceAndAnUnreadableOneSaysWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BackupStore store(dir.path());
    PlainMemoryTable table;
    for (int m = 0; m < 10; ++m)
        table.AddItem(QStringLiteral("%1\tNiMh\t800\t45\t5\t900").arg(m));
    PlainCalibrationFields calibration;
    calibration.setMACalibration("2.5");
    calibration.setMVCalibration("4.88");
    ASSERT_TRUE(store.save(table, calibration, QDateTime(QDate(2024, 5, 1), QTime(10, 0))).saved());
    // Row 0 holds the headings, so row 4 is memory 3. The first backup keeps 800, while the second
    // and the reference both hold 1000.
    table.SetTextMatrix(4, 2, "1000");
    ASSERT_TRUE(store.save(table, calibration, QDateTime(QDate(2024, 5, 2), QTime(10, 0))).saved());
    QFile broken(dir.filePath("charger-2024-05-03-100000.txt"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a memory file\r\n");
    broken.close();

    const QList<BackupOffer> offers = backupOffers(store, table, calibration);
    ASSERT_EQ(offers.size(), 3);
    // The broken file still sorts first, by the date in its name.
    EXPECT_EQ(offers[0].taken.date(), QDate(2024, 5, 3));
    EXPECT_FALSE(offers[0].readable());
    EXPECT_TRUE(offers[1].readable());
    EXPECT_TRUE(offers[1].changes.isEmpty()); // the same as the reference
    // The reference's 1000 is the old value and the backup's 800 the new one.
    EXPECT_EQ(offers[2].changes, (PlannedChanges{{3, 2, "1000", "800"}}));
}
