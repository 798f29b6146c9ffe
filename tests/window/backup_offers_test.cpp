/*
 * Checks how kept backups become a list of offers: each file's time, its settings and its
 * differences from a reference. The long test fills a temporary folder through BackupStore,
 * damages one backup and adds a stranger's file, then compares the offers with the settings object
 * it saved from.
 */
#include "window/backup_offers.h"

#include "model/charger_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace velmora;

TEST(BackupOffers, TakesTheTimeFromTheNameElseFromTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(backupTakenAt(dir.filePath("charger-2024-05-01-143015.txt")),
              QDateTime(QDate(2024, 5, 1), QTime(14, 30, 15)));
    EXPECT_EQ(backupTakenAt(dir.filePath("charger-2024-05-01-143015_02.txt")),
              QDateTime(QDate(2024, 5, 1), QTime(14, 30, 15)));
    const QString other = dir.filePath("charger-2024-13-01-143015.txt"); // no month 13
    // The file must exist on disk, since the fallback is compared with its modification time.
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(backupTakenAt(other), QFileInfo(other).lastModified());
}

TEST(BackupOffers, NewestFirstEachMeasuredAgainstTheReferenceAndAnUnreadableOneSaysWhy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const BackupStore store(dir.path());
    ChargerSettings settings;
    for (int m = 0; m < 10; ++m)
        settings.memories.append({QString::number(m), "NiMh", "800", "45", "5", "900", {}});
    settings.calibration = {"2.5", "4.88"};
    // Captures by reference, so each call saves whatever settings holds by then.
    const auto saveAt = [&](int day) {
        return store.save(settings, QDateTime(QDate(2024, 5, day), QTime(10, 0)));
    };
    ASSERT_TRUE(saveAt(1).saved());
    // From here on settings has 1000 in memory 3 and stays so, which makes it both the content of
    // the second backup and the later reference.
    settings.memories[3].current = "1000";
    ASSERT_TRUE(saveAt(2).saved());
    // A third backup that was damaged after it was kept, and a file the store never wrote.
    const BackupResult third = saveAt(3);
    ASSERT_TRUE(third.saved());
    QFile broken(third.path);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a memory file\r\n");
    broken.close();
    // Named like a backup and dated the latest, it would be offered first if names alone decided.
    QFile foreign(dir.filePath("charger-2024-05-04-100000.txt"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("someone else's\r\n");
    foreign.close();

    const QList<BackupOffer> offers = backupOffers(store, settings);
    ASSERT_EQ(offers.size(), 3);
    EXPECT_EQ(offers[0].taken.date(), QDate(2024, 5, 3));
    EXPECT_FALSE(offers[0].readable());
    EXPECT_TRUE(offers[1].readable());
    EXPECT_TRUE(offers[1].changes.isEmpty()); // the same as the reference
    // The reference's value comes first and the backup's second: 1000 in settings, 800 on 1 May.
    EXPECT_EQ(offers[2].changes,
              (PlannedChanges{{Place::memoryValue(3, MemoryField::Current), "1000", "800"}}));
    // A readable offer holds the backup as the file keeps it: numbered by the file, no LiIon.
    ASSERT_EQ(offers[2].settings.memories.size(), 10);
    EXPECT_EQ(offers[2].settings.memories[3],
              (MemorySettings{"3", "NiMh", "800", "45", "5", "900", ""}));
    EXPECT_EQ(offers[1].settings.memories[3].current, QStringLiteral("1000"));
    EXPECT_EQ(offers[1].settings.calibration, (CalibrationSettings{"2.5", "4.88"}));
    EXPECT_TRUE(offers[0].settings.memories.isEmpty());
}
