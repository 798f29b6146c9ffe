/*
 * Checks the on-disk record of a write to a charger, which is kept per port, found again later and
 * then cleared. The tests work in a folder inside a fresh temporary directory and go through
 * WriteIntentStore, while putRecord plants raw bytes at the path the store would use. They tell
 * three outcomes of a find apart: no record for the port, a readable intent, or something there
 * that cannot be read, reported with an error.
 */
#include "memfile/write_intent.h"

#include "awkward_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora {
namespace {

class WriteIntentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Not created yet: the first record makes it.
    QString folder() const { return m_dir.filePath(QStringLiteral("data/backups")); }
    // The memory being sent, 4, is one of the listed memories, because a record that names a
    // memory outside its list does not read back. Tests that change a field have to keep the two
    // in agreement.
    static WriteIntent intent(const QString &port = QStringLiteral("/dev/ttyUSB0")) {
        return {port,
                QStringLiteral("/home/u/backups/charger-2024-05-01-143015.txt"),
                {1, 4, 7},
                true,
                4};
    }
    // Opening for WriteOnly truncates what was there, so a shorter record leaves no tail of a
    // longer one. The file is closed when it goes out of scope, so the bytes are written out
    // before the caller reads them through the store.
    bool putRecord(const QString &port, const QByteArray &bytes) const {
        QDir().mkpath(folder());
        QFile file(WriteIntentStore(folder()).pathFor(port));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QTemporaryDir m_dir;
};

TEST_F(WriteIntentTest, ARecordComesBackAsItWasKeptAndGoesWhenCleared) {
    const WriteIntentStore store(folder());
    EXPECT_FALSE(store.find(intent().port).found());

    WriteIntent calibrating = intent();
    // -1 stands for the calibration being sent, so calibration has to stay true here; the next
    // record turns calibration off and keeps sending at memory 4.
    calibrating.sending = -1;
    WriteIntent withoutBackup = intent();
    withoutBackup.backupPath.clear();
    withoutBackup.calibration = false;
    for (const WriteIntent &kept : {intent(), calibrating, withoutBackup}) {
        ASSERT_EQ(store.record(kept), std::nullopt);
        const WriteIntentFind found = store.find(kept.port);
        ASSERT_TRUE(found.intent.has_value()) << found.error.toStdString();
        EXPECT_EQ(*found.intent, kept);
        EXPECT_TRUE(found.error.isEmpty());
    }
    // A later record replaces the earlier one: one file per port, nothing else left behind.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // A port name with characters no file name may hold.
    const WriteIntent odd = intent(QStringLiteral("COM3 \\\\.\\:*?\"<>|"));
    ASSERT_EQ(store.record(odd), std::nullopt);
    ASSERT_TRUE(store.find(odd.port).intent.has_value());
    EXPECT_EQ(*store.find(odd.port).intent, odd);

    EXPECT_EQ(store.clear(intent().port), std::nullopt);
    EXPECT_FALSE(store.find(intent().port).found());
    EXPECT_TRUE(store.find(odd.port).found());           // another port's record stays
    EXPECT_EQ(store.clear(intent().port), std::nullopt); // nothing to clear is no error
}

TEST_F(WriteIntentTest, ARecordForAnotherPortIsNoRecordForThisOne) {
    const WriteIntentStore store(folder());
    ASSERT_EQ(store.record(intent(QStringLiteral("/dev/ttyUSB1"))), std::nullopt);
    EXPECT_FALSE(store.find(QStringLiteral("/dev/ttyUSB0")).found());
    // Even a file in this port's place that names another port, as a copied one would.
    QFile other(store.pathFor(QStringLiteral("/dev/ttyUSB1")));
    ASSERT_TRUE(other.open(QIODevice::ReadOnly));
    // These bytes are a valid record that names ttyUSB1, so find has to compare the port inside
    // the record with the one asked for; going by the path alone would give a false match.
    ASSERT_TRUE(putRecord(QStringLiteral("/dev/ttyUSB0"), other.readAll()));
    EXPECT_FALSE(store.find(QStringLiteral("/dev/ttyUSB0")).found());
    EXPECT_TRUE(store.find(QStringLiteral("/dev/ttyUSB1")).intent.has_value());
}

TEST_F(WriteIntentTest, ADamagedRecordIsFoundAsOneThatCannotBeReadAndKeptAsItWas) {
    const QString port = QStringLiteral("/dev/ttyUSB0");
    const QByteArray good = R"({"port": "/dev/ttyUSB0", "backup": "/b.txt", "memories": [2, 3],
                                "calibration": false, "sending": 3})";
    struct Case {
        const char *what;
        QByteArray bytes;
    };
    // The edited rows break one thing at a time: with [3, 10] the memory being sent, 3, is still
    // listed, so the range alone is at fault, and sending 4 is in range but absent from [2, 3].
    // The cut at 40 bytes falls inside the backup path. QByteArray(good) makes a copy because
    // replace changes the array in place.
    const Case cases[] = {
        {"cut short", good.left(40)},
        {"empty", ""},
        {"not an object", "[1, 2]"},
        {"no port", QByteArray(good).replace("\"port\"", "\"p\"")},
        {"memory out of range", QByteArray(good).replace("[2, 3]", "[3, 10]")},
        {"memory not a whole number", QByteArray(good).replace("[2, 3]", "[3, 2.5]")},
        {"sending a memory not written",
         QByteArray(good).replace("\"sending\": 3", "\"sending\": 4")},
        {"sending the calibration not written",
         QByteArray(good).replace("\"sending\": 3", "\"sending\": \"calibration\"")},
        {"NUL bytes", QByteArray(200, '\0')},
    };
    const WriteIntentStore store(folder());
    ASSERT_TRUE(putRecord(port, good));
    ASSERT_TRUE(store.find(port).intent.has_value()) << "the fixture itself must be good";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(putRecord(port, c.bytes));
        const WriteIntentFind found = store.find(port);
        EXPECT_TRUE(found.found());
        EXPECT_FALSE(found.intent.has_value());
        EXPECT_TRUE(found.error.contains(QDir::toNativeSeparators(store.pathFor(port))))
            << found.error.toStdString();
        // The raw bytes come back along with the error, so a caller can put back what could not be
        // parsed, even an empty file or 200 NULs.
        EXPECT_EQ(found.bytes, c.bytes);
        // Put back, it is the same damaged file, for the next run to find.
        ASSERT_EQ(store.putBack(port, found.bytes), std::nullopt);
        EXPECT_EQ(store.find(port).bytes, c.bytes);
    }
}

TEST_F(WriteIntentTest, ANameHeldByAFifoIsNeitherOpenedNorReplaced) {
    const WriteIntentStore store(folder());
    ASSERT_TRUE(QDir().mkpath(folder()));
    const QString port = QStringLiteral("/dev/ttyUSB0");
    ASSERT_TRUE(awkward_files::makeFifo(store.pathFor(port)));
    // Opening a FIFO for reading would wait for a writer for ever.
    const WriteIntentFind found = store.find(port);
    EXPECT_TRUE(found.found());
    EXPECT_FALSE(found.intent.has_value());
    EXPECT_FALSE(found.error.isEmpty());
    EXPECT_NE(store.record(intent(port)), std::nullopt);
    // A regular file here would mean that record had put its own file in place of the FIFO.
    EXPECT_FALSE(QFileInfo(store.pathFor(port)).isFile());
}

} // namespace
} // namespace velmora
