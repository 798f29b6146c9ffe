#include "memfile/memory_file.h"

#include "memfile/memory_file_format.h"
#include "memfile_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velmora {
namespace {

using testing::allCells;
using testing::AsNobody;
using testing::fillTenRows;
using testing::readBytes;
using testing::writeBytes;

class MemoryFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // QTemporaryDir is private to its owner; the unprivileged user must be able to enter it.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        fillTenRows(m_table);
        m_calibration.setMACalibration(QStringLiteral("2.5"));
        m_calibration.setMVCalibration(QStringLiteral("4.88"));
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Table and fields as a load that fails must leave them.
    void expectUntouched() const {
        PlainMemoryTable original;
        fillTenRows(original);
        EXPECT_EQ(allCells(m_table), allCells(original));
        EXPECT_EQ(m_calibration.mACalibration(), QStringLiteral("2.5"));
        EXPECT_EQ(m_calibration.mVCalibration(), QStringLiteral("4.88"));
    }

    QTemporaryDir m_dir;
    PlainMemoryTable m_table;
    PlainCalibrationFields m_calibration;
};

TEST_F(MemoryFile, SaveLoadSaveGivesTheSameBytes) {
    m_table.SetTextMatrix(3, 2, QString());
    m_table.SetTextMatrix(5, 4, QStringLiteral("1,5"));
    const QString first = path(QStringLiteral("first.txt"));
    ASSERT_EQ(saveMemoryFile(first, m_table, m_calibration), std::nullopt);
    EXPECT_EQ(readBytes(first), formatMemoryFile(m_table, m_calibration));

    PlainMemoryTable loaded;
    PlainCalibrationFields loadedCalibration;
    ASSERT_EQ(loadMemoryFile(first, loaded, loadedCalibration), std::nullopt);
    ASSERT_EQ(loaded.Rows(), 11);
    EXPECT_EQ(loaded.TextMatrix(3, 2), QString());
    EXPECT_EQ(loaded.TextMatrix(5, 4), QStringLiteral("1,5"));
    EXPECT_EQ(loadedCalibration.mACalibration(), QStringLiteral("2.5"));
    EXPECT_EQ(loadedCalibration.mVCalibration(), QStringLiteral("4.88"));
    for (int row = 1; row <= 10; ++row) {
        SCOPED_TRACE(row);
        // Column 0 takes the record's first field, the LiIon column stays empty.
        EXPECT_EQ(loaded.TextMatrix(row, 0), QString::number(row - 1));
        EXPECT_EQ(loaded.TextMatrix(row, 1), m_table.TextMatrix(row, 1));
        EXPECT_EQ(loaded.TextMatrix(row, 6), QString());
    }

    const QString second = path(QStringLiteral("second.txt"));
    ASSERT_EQ(saveMemoryFile(second, loaded, loadedCalibration), std::nullopt);
    EXPECT_EQ(readBytes(second), readBytes(first));
}

TEST_F(MemoryFile, LoadPutsTheFirstFieldInColumnZero) {
    const QString file = path(QStringLiteral("hand.txt"));
    QByteArray bytes;
    for (int memory = 0; memory < 10; ++memory)
        bytes += QByteArray::number(9 - memory) + ",\"NiCd\",\"1\",\"2\",\"3\",\"4\"\r\n";
    bytes += "\"a\"\r\n\"b\"\r\n";
    ASSERT_TRUE(writeBytes(file, bytes));

    ASSERT_EQ(loadMemoryFile(file, m_table, m_calibration), std::nullopt);
    ASSERT_EQ(m_table.Rows(), 11);
    EXPECT_EQ(m_table.TextMatrix(1, 0), QStringLiteral("9"));
    EXPECT_EQ(m_table.TextMatrix(10, 0), QStringLiteral("0"));
    EXPECT_EQ(m_table.TextMatrix(10, 5), QStringLiteral("4"));
    EXPECT_EQ(m_table.TextMatrix(10, 6), QString());
}

TEST_F(MemoryFile, MissingFileChangesNothingAndSaysWhy) {
    const QString file = path(QStringLiteral("absent.txt"));
    EXPECT_EQ(loadMemoryFile(file, m_table, m_calibration),
              QStringLiteral("Cannot read \"%1\": No such file or directory").arg(file));
    expectUntouched();
}

TEST_F(MemoryFile, ShortFileChangesNothingAndSaysWhy) {
    const QString file = path(QStringLiteral("short.txt"));
    QByteArray bytes = formatMemoryFile(m_table, m_calibration);
    bytes.truncate(bytes.indexOf("5,"));
    ASSERT_TRUE(writeBytes(file, bytes));

    EXPECT_EQ(
        loadMemoryFile(file, m_table, m_calibration),
        QStringLiteral("Cannot read \"%1\": the file holds only 30 of the 62 fields").arg(file));
    expectUntouched();
}

TEST_F(MemoryFile, UnreadableFileChangesNothingAndSaysWhy) {
    const QString file = path(QStringLiteral("locked.txt"));
    ASSERT_TRUE(writeBytes(file, formatMemoryFile(PlainMemoryTable(), PlainCalibrationFields())));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions()));

    std::optional<QString> error;
    {
        AsNobody nobody;
        if (QFile probe(file); probe.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "file permissions are not enforced here";
        error = loadMemoryFile(file, m_table, m_calibration);
    }
    EXPECT_EQ(error, QStringLiteral("Cannot read \"%1\": Permission denied").arg(file));
    expectUntouched();
}

TEST_F(MemoryFile, FailedSaveLeavesTheOldFileAsItWas) {
    const QString folder = path(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString file = folder + QStringLiteral("/charger.txt");
    const QByteArray old = "the old contents\r\n";
    ASSERT_TRUE(writeBytes(file, old));
    // The file itself may be written: only a save that truncates it in place would get through.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOther | QFileDevice::WriteOther |
                                                QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

    std::optional<QString> error;
    {
        AsNobody nobody;
        if (QFile probe(folder + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly))
            GTEST_SKIP() << "folder permissions are not enforced here";
        error = saveMemoryFile(file, m_table, m_calibration);
    }
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->startsWith(QStringLiteral("Cannot write \"%1\": ").arg(file)))
        << error->toStdString();
    EXPECT_GT(error->size(), QStringLiteral("Cannot write \"%1\": ").arg(file).size());
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("charger.txt")});
}

TEST_F(MemoryFile, SaveReplacesAnExistingFileWhole) {
    const QString file = path(QStringLiteral("charger.txt"));
    ASSERT_TRUE(writeBytes(file, QByteArray(4000, 'x')));
    ASSERT_EQ(saveMemoryFile(file, m_table, m_calibration), std::nullopt);
    EXPECT_EQ(readBytes(file), formatMemoryFile(m_table, m_calibration));
}

TEST_F(MemoryFile, SaveRefusesATableWithoutTenMemoryRows) {
    const QString file = path(QStringLiteral("charger.txt"));
    const QByteArray old = "the old contents\r\n";
    ASSERT_TRUE(writeBytes(file, old));
    m_table.SetRows(5);
    EXPECT_EQ(saveMemoryFile(file, m_table, m_calibration),
              QStringLiteral("Cannot write \"%1\": the table holds only 4 of the 10 memory rows")
                  .arg(file));
    EXPECT_EQ(readBytes(file), old);
}

} // namespace
} // namespace velmora
