/*
 * These tests put names through readSmallRegularFile, which loads, and whyNotReplaceable, which
 * judges a save target, and compare the answers. Where a name belongs to a device or a folder,
 * both must give the same reason, so that a load and a save refuse it alike. A missing file splits
 * them: the load fails, while a save may go ahead as long as the folder exists. The fixture gives
 * each test a temporary folder with one file of 12 bytes in it.
 */
#include "memfile/file_access.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// What a load and a save make of names that are not plain files, on the platform the tests run
// on: Windows has device names in every folder (CON, NUL, COM1, also "nul.txt"), Linux has
// device nodes.
class FileKindsTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running. The local QFile closes on leaving,
    // which flushes the twelve bytes before a test reads them.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QFile file(m_dir.filePath(QStringLiteral("plain.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("twelve lines"), 12);
    }

    QTemporaryDir m_dir;
};

TEST_F(FileKindsTest, DevicesAndFoldersAreRefusedAndPlainFilesTaken) {
    struct Case {
        QString path;
        const char *reason; // empty when the name is fine
    };
    const QString folder = m_dir.path();
    const QList<Case> cases{
        {m_dir.filePath(QStringLiteral("plain.txt")), ""},
        {folder, "it is a folder, not a file"},
#ifdef Q_OS_WIN
        {QStringLiteral("NUL"), "it is a device, not a regular file"},
        {QStringLiteral("con"), "it is a device, not a regular file"},
        {m_dir.filePath(QStringLiteral("nul.txt")), "it is a device, not a regular file"},
        {m_dir.filePath(QStringLiteral("COM1")), "it is a device, not a regular file"},
        {m_dir.filePath(QStringLiteral("LPT3 .txt")), "it is a device, not a regular file"},
#else
        {QStringLiteral("/dev/null"), "it is a device, not a regular file"},
#endif
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.path));
        // The limit of 1024 is far above the 12 bytes held, so a refusal here comes from the kind
        // of name and not from the size.
        const SmallFileRead read = readSmallRegularFile(c.path, 1024);
        const std::optional<QString> replace = whyNotReplaceable(c.path);
        if (*c.reason == '\0') {
            EXPECT_EQ(read.bytes.value_or(QByteArray()), QByteArray("twelve lines"));
            EXPECT_FALSE(replace.has_value()) << qPrintable(replace.value_or(QString()));
        } else {
            EXPECT_FALSE(read.bytes.has_value());
            EXPECT_EQ(read.error, QString::fromLatin1(c.reason));
            EXPECT_EQ(replace.value_or(QString()), QString::fromLatin1(c.reason));
        }
    }
}

TEST_F(FileKindsTest, NamesThatOnlyLookLikeDevicesArePlainFiles) {
    // CONFIG, NULL and COM10 are ordinary names everywhere.
    for (const char *name : {"CONFIG.txt", "NULL", "COM10", "auxiliary.txt"}) {
        SCOPED_TRACE(name);
        // None of these files exists, so this also shows that a free name in an existing folder is
        // no reason against a save.
        EXPECT_FALSE(whyNotReplaceable(m_dir.filePath(QString::fromLatin1(name))).has_value());
    }
}

TEST_F(FileKindsTest, AMissingFileAndATooLargeOneAreRefusedWithTheirReason) {
    const SmallFileRead missing = readSmallRegularFile(m_dir.filePath(QStringLiteral("gone")), 64);
    EXPECT_FALSE(missing.bytes.has_value());
    EXPECT_FALSE(missing.error.isEmpty());
    // A limit of 5 against 12 bytes gives an error stating the real size, not the first 5 bytes.
    const SmallFileRead large =
        readSmallRegularFile(m_dir.filePath(QStringLiteral("plain.txt")), 5);
    EXPECT_FALSE(large.bytes.has_value());
    EXPECT_TRUE(large.error.contains(QLatin1String("holds 12 bytes"))) << qPrintable(large.error);
    EXPECT_TRUE(whyNotReplaceable(m_dir.filePath(QStringLiteral("no-folder/x.txt")))
                    .value_or(QString())
                    .contains(QLatin1String("does not exist")));
}

TEST_F(FileKindsTest, AWrittenFileIsPutOnTheDisk) {
    QFile file(m_dir.filePath(QStringLiteral("synced.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_FALSE(writeWhole(file, QByteArray(5000, 'x')).has_value());
    // The sync works on the open file, so it comes before close(); the size is then asked through
    // a fresh QFile, by name.
    EXPECT_FALSE(syncToDisk(file).has_value());
    file.close();
    EXPECT_EQ(QFile(file.fileName()).size(), 5000);
}

} // namespace
} // namespace velmora
