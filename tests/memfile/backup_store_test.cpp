/*
 * Exercises the store that keeps dated copies of the charger's settings, on real files in a
 * temporary folder. A save writes the backup and records it in an index guarded by a lock file.
 * Once more than fifty recorded, whole backups exist, the oldest is removed. The tests pass the
 * time of a save themselves, so file names and ages are exact, and then compare the store's list
 * with what lies in the folder. The later tests make a save fail through a full disk, an odd file
 * in the index's place or a folder that cannot be used, and check both the message and that
 * nothing is left behind.
 */
#include "memfile/backup_store.h"

#include "awkward_files.h"
#include "memfile/memory_file.h"
#include "memfile_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velmora {
namespace {

using testing::AsNobody;
using testing::readBytes;
using testing::tenMemories;
using testing::writeBytes;

QStringList fileNames(const QStringList &paths) {
    QStringList names;
    for (const QString &path : paths)
        names.append(QFileInfo(path).fileName());
    return names;
}

// A store in a folder of a temporary directory, not yet created, and a table worth keeping.
class BackupStoreTest : public testing::TenRowsInAFolder {
protected:
    // Two levels below the temporary folder, neither created here, so the first save has to make
    // the whole path.
    QString folder() const { return m_dir.filePath(QStringLiteral("data/backups")); }
    // Seconds are counted from 14:30:15 on 1 May 2024: at(60) is 14:31:15 and at(-3600) is
    // 13:30:15. The names of the backups follow from this.
    static QDateTime at(int seconds) {
        return QDateTime(QDate(2024, 5, 1), QTime(14, 30, 15)).addSecs(seconds);
    }
    BackupResult save(int seconds) { return m_store.save(m_settings, at(seconds)); }

    // Built from folder(), which reads m_dir. That works because the base class, with its members,
    // is constructed before this one.
    BackupStore m_store{folder()};
};

TEST_F(BackupStoreTest, ABackupIsTheSavedFileInAFolderItCreates) {
    // Makes sure the folder is really absent, or the test would not show that a save creates it.
    ASSERT_FALSE(QFileInfo::exists(folder()));
    const BackupResult result = save(0);
    ASSERT_TRUE(result.saved()) << result.error.toStdString();
    EXPECT_EQ(result.path, folder() + "/charger-2024-05-01-143015.txt");

    // The same settings saved as an ordinary memory file are the measure: a backup must equal it
    // byte for byte, so it can be loaded like any other.
    const QString saved = m_dir.filePath(QStringLiteral("saved.txt"));
    ASSERT_FALSE(saveMemoryFile(saved, m_settings).has_value());
    EXPECT_EQ(readBytes(result.path), readBytes(saved));
    EXPECT_EQ(m_store.backups(), QStringList{result.path});
}

TEST_F(BackupStoreTest, NamesAreUniqueInOneSecondAndSortByAge) {
    QStringList paths;
    // Three saves fall in one second and the fourth in the next, so the second and third need a
    // suffix and the fourth does not.
    for (int seconds : {0, 0, 0, 1}) {
        // The calibration value is the number of backups made so far, 0 to 3, which gives each
        // file contents of its own to be recognised by at the end.
        m_settings.calibration.mA = QString::number(paths.size());
        const BackupResult result = save(seconds);
        ASSERT_TRUE(result.saved()) << result.error.toStdString();
        paths.append(result.path);
    }
    // These names sort by age as plain text: "." comes before "_", so the name without a suffix
    // precedes "_02", and "143015_03" precedes "143016".
    EXPECT_EQ(fileNames(paths),
              (QStringList{"charger-2024-05-01-143015.txt", "charger-2024-05-01-143015_02.txt",
                           "charger-2024-05-01-143015_03.txt", "charger-2024-05-01-143016.txt"}));
    EXPECT_EQ(m_store.backups(), paths);
    // Each file kept its own contents: a later backup replaced none.
    for (qsizetype i = 0; i < paths.size(); ++i)
        EXPECT_TRUE(readBytes(paths[i]).contains("\"" + QByteArray::number(i) + "\"\r\n")) << i;
}

TEST_F(BackupStoreTest, TheNewestFiftyStayAndOtherFilesAreNeverTouched) {
    ASSERT_TRUE(QDir().mkpath(folder() + "/charger-2000-01-01-000000.txt")); // a folder
    // Each name misses the form of a backup's name by a little: an ending too many, a prefix, no
    // date, a suffix of one digit, a capital letter. Those with a date are from 2000, so a store
    // that took them for its own would remove them first.
    const QStringList foreign = {"notes.txt",
                                 "charger-2000-01-01-000000.txt.bak",
                                 "old-charger-2000-01-01-000000.txt",
                                 "charger-latest.txt",
                                 "charger-2000-01-01-000000_2.txt",
                                 "Charger-2000-01-01-000000.txt"};
    for (const QString &name : foreign)
        ASSERT_TRUE(writeBytes(folder() + "/" + name, "mine"));

    QStringList paths;
    // The saves are a minute apart, so no name needs a suffix. Of 55 backups the first five must
    // go, which leaves paths 5 to 54.
    for (int i = 0; i < 55; ++i)
        paths.append(save(i * 60).path);
    EXPECT_EQ(m_store.backups(), paths.mid(5));
    for (const QString &path : paths.first(5))
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString &name : foreign)
        EXPECT_EQ(readBytes(folder() + "/" + name), "mine") << name.toStdString();
    EXPECT_TRUE(QFileInfo(folder() + "/charger-2000-01-01-000000.txt").isDir());
}

TEST_F(BackupStoreTest, ABackupFromAClockSetBackIsKept) {
    QStringList paths;
    for (int i = 0; i < BackupStore::kKept; ++i)
        paths.append(save(i).path);
    // The fifty before it fill the store, and by its date this one is the oldest of 51. Removing
    // by date alone would delete the backup just made; the first of the earlier ones goes instead.
    const BackupResult older = save(-3600);
    ASSERT_TRUE(older.saved());
    EXPECT_TRUE(QFileInfo::exists(older.path));
    // The list is still ordered by date, so the newest save stands first, followed by the 49 that
    // remain.
    EXPECT_EQ(m_store.backups(), QStringList{older.path} + paths.mid(1));
}

// A name anyone can give a file proves nothing: files the store did not record, however their
// names read, neither count toward the kept backups nor are ever removed.
TEST_F(BackupStoreTest, FilesTheStoreDidNotRecordNeitherCountNorGo) {
    ASSERT_TRUE(QDir().mkpath(folder()));
    // The foreign files hold a real memory file, so their contents do not give them away; only the
    // missing record does.
    QByteArray loadable;
    {
        const QString sample = m_dir.filePath(QStringLiteral("sample.txt"));
        ASSERT_EQ(saveMemoryFile(sample, m_settings), std::nullopt);
        loadable = readBytes(sample);
    }
    QMap<QString, QByteArray> foreign;
    // Fifty names, from 2099-01-01-000000 to 000049, all dated later than the store's own. If they
    // counted, they would fill the store and push out its real backups.
    for (int i = 0; i < BackupStore::kKept; ++i)
        foreign[QStringLiteral("charger-2099-01-01-0000%1.txt").arg(i, 2, 10, QLatin1Char('0'))] =
            loadable;
    // The name of the first backup with a line feed after it. In many pattern languages "$" also
    // matches before a final line feed, so a loose check of names would accept it.
    foreign[QStringLiteral("charger-2024-05-01-143015.txt\n")] = loadable;
    // The very name the second backup below would take, empty as a killed write once left it.
    foreign[QStringLiteral("charger-2024-05-01-143115.txt")] = QByteArray();
    for (auto it = foreign.cbegin(); it != foreign.cend(); ++it)
        ASSERT_TRUE(writeBytes(folder() + "/" + it.key(), it.value()));

    QStringList paths;
    // One save more than the store keeps, so exactly one removal is due, and it must fall on the
    // store's own oldest.
    for (int i = 0; i <= BackupStore::kKept; ++i) {
        const BackupResult result = save(i * 60);
        ASSERT_TRUE(result.saved()) << result.error.toStdString();
        paths.append(result.path);
    }
    // The second save is at 14:31:15, where a foreign file already has the name. The store takes
    // the next free one and does not write over it, though the file is empty.
    EXPECT_EQ(QFileInfo(paths[1]).fileName(), "charger-2024-05-01-143115_02.txt");
    // Fifty of the store's own stay: only the oldest of its own went.
    EXPECT_EQ(m_store.backups(), paths.mid(1));
    EXPECT_FALSE(QFileInfo::exists(paths[0]));
    for (auto it = foreign.cbegin(); it != foreign.cend(); ++it)
        EXPECT_EQ(readBytes(folder() + "/" + it.key()), it.value()) << it.key().toStdString();
}

// A recorded backup that was cut or changed since is no longer a whole backup: it does not count
// toward the fifty, and it is left where it is.
TEST_F(BackupStoreTest, ARecordedBackupThatIsNoLongerWholeNeitherCountsNorGoes) {
    QStringList paths;
    for (int i = 0; i < BackupStore::kKept; ++i)
        paths.append(save(i).path);
    // One byte less at the end gives a file of another length.
    QByteArray cut = readBytes(paths[0]);
    cut.chop(1);
    ASSERT_TRUE(writeBytes(paths[0], cut));
    QByteArray changed = readBytes(paths[1]);
    // This change keeps the length, so the size of the file alone would not show it.
    changed.replace("m0c1", "m0c9");
    ASSERT_TRUE(writeBytes(paths[1], changed));

    // With two files no longer whole, 48 of the fifty count. Three more make 51, so one is
    // removed: paths[2], the oldest that is still whole. The two damaged files stay with their
    // changed bytes.
    for (int i = 0; i < 3; ++i)
        paths.append(save(100 + i).path);
    EXPECT_EQ(m_store.backups(), paths.mid(3));
    EXPECT_FALSE(QFileInfo::exists(paths[2]));
    EXPECT_EQ(readBytes(paths[0]), cut);
    EXPECT_EQ(readBytes(paths[1]), changed);
}

// A full disk: the reason is the system's, and no file is left under a backup's name.
TEST_F(BackupStoreTest, ABackupOnAFullDiskSaysWhyAndLeavesNoBackupName) {
    const QString full = m_dir.filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(full));
    awkward_files::FullFileSystem disk;
    std::string why;
    // Mounting may not be possible where the tests run. The test is then skipped with the reason,
    // not failed.
    if (!disk.mount(full, &why))
        GTEST_SKIP() << why;
    const BackupStore store(full);
    // This save comes before the disk is filled, so the index and one good backup exist, and the
    // failure below can be shown to leave both in place.
    ASSERT_TRUE(store.save(m_settings, at(0)).saved());
    ASSERT_TRUE(disk.fill());

    const BackupResult result = store.save(m_settings, at(1));
    EXPECT_FALSE(result.saved());
    EXPECT_EQ(result.error, QStringLiteral("Cannot write a backup in \"%1\": No space left on "
                                           "device")
                                .arg(full));
    // Hidden files are listed too, so a temporary file left by the failed write would show up, as
    // would a lock file. The filler is what takes up the space.
    EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"backup-index.json", "charger-2024-05-01-143015.txt", "filler"}));
    EXPECT_EQ(store.backups().size(), 1);
}

// With one block left the backup itself fits, and its index's lock file meets the full disk:
// that is what the message names, not another write.
TEST_F(BackupStoreTest, ABackupOnADiskWithOneBlockFreeNamesTheFullDisk) {
    const QString full = m_dir.filePath(QStringLiteral("full"));
    ASSERT_TRUE(QDir().mkpath(full));
    awkward_files::FullFileSystem disk;
    std::string why;
    if (!disk.mount(full, &why))
        GTEST_SKIP() << why;
    const BackupStore store(full);
    ASSERT_TRUE(store.save(m_settings, at(0)).saved());
    // Leaves 4096 bytes free, enough for the backup but not for the lock after it. The save must
    // then take its new backup away again, as the list of files below shows.
    ASSERT_TRUE(disk.fill(4096));

    const BackupResult result = store.save(m_settings, at(1));
    EXPECT_FALSE(result.saved());
    EXPECT_EQ(result.error, QStringLiteral("Cannot write a backup in \"%1\": the disk is full "
                                           "(no space is left for the lock of its index)")
                                .arg(full));
    EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"backup-index.json", "charger-2024-05-01-143015.txt", "filler"}));
    EXPECT_EQ(store.backups().size(), 1);
}

// The index and its lock are opened only as files: a FIFO there would hold the write for ever.
TEST_F(BackupStoreTest, AnIndexOrLockThatIsNoFileIsRefusedWithoutWaiting) {
    struct Case {
        // Also the name that the FIFO or folder is given inside the store's folder.
        const char *name;
        bool fifo; // else a folder
        // The %1 stands for the full path of the odd entry, known only once the loop has made it.
        QString reason;
    };
    const Case cases[] = {
        {"backup-index.lock", true,
         "the lock of its index \"%1\" cannot be used: it is a FIFO "
         "(named pipe), not a regular file"},
        {"backup-index.json", true,
         "its index \"%1\" cannot be used: it is a FIFO (named "
         "pipe), not a regular file"},
        {"backup-index.lock", false,
         "the lock of its index \"%1\" cannot be used: it is a "
         "folder, not a file"},
        {"backup-index.json", false,
         "its index \"%1\" cannot be used: it is a folder, not a "
         "file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fifo ? " FIFO" : " folder"));
        const QString there = m_dir.filePath(QStringLiteral("store"));
        // Every case uses the same folder, so it is emptied first. On the first pass it does not
        // exist, which removeRecursively also reports as success.
        ASSERT_TRUE(QDir(there).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(there));
        const QString odd = there + '/' + QLatin1String(c.name);
        ASSERT_TRUE(c.fifo ? awkward_files::makeFifo(odd) : QDir().mkdir(odd));

        const BackupStore store(there);
        const BackupResult result = store.save(m_settings, at(0));
        EXPECT_FALSE(result.saved());
        // Both parts use %1 for different paths, so each is filled in before they are joined;
        // filled afterwards, the folder's path would land in both places.
        EXPECT_EQ(result.error, QStringLiteral("Cannot write a backup in \"%1\": ").arg(there) +
                                    c.reason.arg(odd));
        // Without QDir::System a FIFO would not be listed. The odd entry must be all there is: no
        // backup, no index and no lock beside it.
        EXPECT_EQ(QDir(there).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                        QDir::NoDotAndDotDot),
                  QStringList{c.name});
        EXPECT_EQ(c.fifo, awkward_files::isFifo(odd));
        // Listing must return as well: opening a FIFO to read waits until someone opens it to
        // write.
        EXPECT_TRUE(store.backups().isEmpty());
    }
}

TEST_F(BackupStoreTest, AFailedBackupSaysWhyAndLeavesNoFile) {
    const QString plainFile = m_dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(writeBytes(plainFile, "x"));
    const QString locked = m_dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));

    struct Case {
        const char *what;
        QString folder;
        int rows; // memory rows in the table
        QString mentions;
    };
    // The short table has to come last. Resizing to 3 drops rows from the shared settings, and a
    // later resize to 10 would bring back only empty ones.
    const Case cases[] = {
        {"no known folder", QString(), 10, "No folder for backups"},
        {"the folder is a file", plainFile, 10, "Cannot create the backup folder \"" + plainFile},
        {"the folder cannot be written", locked, 10, "Permission denied"},
        {"a short table", folder(), 3, "3 of the 10 memory rows"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        m_settings.memories.resize(c.rows);
        const BackupStore store(c.folder);
        BackupResult result;
        {
            // The guard covers the save alone. It ends with this block, so the checks after it no
            // longer run under it.
            const AsNobody nobody;
            result = store.save(m_settings, at(0));
        }
        EXPECT_FALSE(result.saved());
        EXPECT_TRUE(result.path.isEmpty());
        EXPECT_TRUE(result.error.contains(c.mentions)) << result.error.toStdString();
        EXPECT_TRUE(store.backups().isEmpty());
        // An empty path means the current directory to QDir, and a plain file has no entries, so
        // only real folders are looked into.
        if (!c.folder.isEmpty() && QFileInfo(c.folder).isDir()) {
            EXPECT_TRUE(QDir(c.folder).isEmpty()) << "a file was left behind";
        }
    }
    // Only the short table is saved to this folder, so its absence shows that the table is checked
    // before anything is created.
    EXPECT_FALSE(QFileInfo::exists(folder())) << "a short table created the folder";
}

TEST(BackupStore, TheDefaultFolderIsInTheUsersDataFolder) {
    // Test mode and a home of our own keep this away from the real user's data.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // HOME and the test mode belong to the whole process, so the old value is kept to be put back
    // for the tests that follow.
    const QByteArray realHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    // In test mode Qt takes the data folder from the home directory and ignores XDG_DATA_HOME,
    // which could otherwise still lead to the user's own folder.
    QStandardPaths::setTestModeEnabled(true);

    const BackupStore store;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    EXPECT_TRUE(data.startsWith(home.path())) << data.toStdString();
    EXPECT_EQ(store.folder(), data + "/backups");
    // No time is given here, so the exact name is not known and only its beginning is checked.
    const BackupResult result = store.save(tenMemories());
    EXPECT_TRUE(result.saved()) << result.error.toStdString();
    EXPECT_TRUE(result.path.startsWith(data + "/backups/charger-"));

    // The checks since the change are all EXPECT, which go on after a failure. A failed ASSERT
    // would return before these lines and leave the changed home to later tests.
    QStandardPaths::setTestModeEnabled(false);
    qputenv("HOME", realHome);
}

} // namespace
} // namespace velmora
