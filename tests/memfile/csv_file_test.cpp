/*
 * Saves and loads the charger's settings as CSV files through the same functions that handle
 * memory files, with csvFileForm() as the argument that selects the format. Where the two formats
 * share a rule, the tests take the memory file's own result as the expected one. They also cover
 * the size limit, which is larger for CSV because its text is UTF-8.
 */
#include "memfile/csv_format.h"
#include "memfile/memory_file.h"

#include "memfile_fixture.h"

#include <QDir>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::readBytes;
using testing::TenRowsInAFolder;
using testing::writeBytes;

using CsvFile = TenRowsInAFolder;

TEST_F(CsvFile, SavesAndLoadsTheSettingsAsAMemoryFileDoes) {
    const QString path = m_dir.filePath(QStringLiteral("table.csv"));
    // A save returns the failure, if there was one, so an empty result means that the file was
    // written.
    ASSERT_FALSE(saveMemoryFile(path, m_settings, ExistingFile::Replace, csvFileForm()));
    EXPECT_EQ(readBytes(path), formatCsv(m_settings));
    const MemoryFileLoad load = loadMemoryFile(path, csvFileForm());
    ASSERT_TRUE(load.loaded()) << load.failure.detail.toStdString();
    // The number and the LiIon value are not saved, just as in a memory file.
    EXPECT_EQ(formatMemoryFile(*load.settings), formatMemoryFile(m_settings));
    // The number comes back from the row's place in the table, while the LiIon text comes back
    // empty.
    EXPECT_EQ(load.settings->memories[3].number, QStringLiteral("3"));
    EXPECT_TRUE(load.settings->memories[3].liIon.isEmpty());
}

// A CSV file is held to the memory file's checks, with the memory file's kinds and words.
TEST_F(CsvFile, RefusesWhatAMemoryFileRefuses) {
    const QString path = m_dir.filePath(QStringLiteral("table.csv"));
    ChargerSettings settings = m_settings;
    // The euro sign is not in Latin-1, so a memory file could not hold it. CSV could, but refuses
    // it all the same.
    settings.memories[2].type = QStringLiteral("\u20ac");
    const std::optional<Failure> unsaved =
        saveMemoryFile(path, settings, ExistingFile::Replace, csvFileForm());
    ASSERT_TRUE(unsaved);
    // The whole failure is compared with the one a memory file gives, not just its kind. Neither
    // attempt may create the file, which is checked further down.
    EXPECT_EQ(*unsaved, *saveMemoryFile(path, settings));
    EXPECT_EQ(unsaved->place, Place::memoryValue(2, MemoryField::Type));
    settings.memories.resize(4);
    EXPECT_EQ(whySettingsCannotBeSaved(settings, csvFileForm()),
              whySettingsCannotBeSaved(settings));
    EXPECT_FALSE(QFileInfo::exists(path));

    ASSERT_TRUE(writeBytes(path, formatCsv(m_settings).replace("4,", "x,")));
    MemoryFileLoad load = loadMemoryFile(path, csvFileForm());
    ASSERT_FALSE(load.loaded());
    EXPECT_EQ(load.failure.kind, Failure::Kind::FileMalformed);
    EXPECT_EQ(load.failure.detail,
              QStringLiteral("Cannot read \"%1\": line 6 should begin with the memory number 4, "
                             "not \"x\"")
                  .arg(QDir::toNativeSeparators(path)));

    // A folder given as the file must be named as one, not reported as a failed read.
    load = loadMemoryFile(m_dir.path(), csvFileForm());
    EXPECT_EQ(load.failure.kind, Failure::Kind::FileUnreadable);
    EXPECT_EQ(load.failure.detail, QStringLiteral("Cannot read \"%1\": it is a folder, not a file")
                                       .arg(QDir::toNativeSeparators(m_dir.path())));

    QFile huge(path);
    // Resizing gives the file its length, one byte over the limit, without writing that many
    // bytes.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(kMaxCsvFileBytes + 1));
    huge.close();
    load = loadMemoryFile(path, csvFileForm());
    EXPECT_EQ(load.failure.kind, Failure::Kind::FileUnreadable);
    EXPECT_EQ(load.failure.detail,
              QStringLiteral("Cannot read \"%1\": it holds %2 bytes, more than a memory file can "
                             "(at most %3)")
                  .arg(QDir::toNativeSeparators(path))
                  .arg(kMaxCsvFileBytes + 1)
                  .arg(kMaxCsvFileBytes));
    // The same limit holds for bytes that come from no file; the second argument is the name to
    // use for them.
    load = loadMemoryFileBytes(QByteArray(kMaxCsvFileBytes + 1, 'x'),
                               QStringLiteral("standard input"), csvFileForm());
    EXPECT_EQ(load.failure.kind, Failure::Kind::FileUnreadable);
}

// Whatever a memory file can hold makes a CSV file that loads again, however many of its
// characters take two bytes in UTF-8.
TEST_F(CsvFile, TheLargestMemoryFileFitsAsCsv) {
    ChargerSettings full;
    full.memories.resize(kMemoryCount);
    // What is left of a memory file's limit once ten rows of empty texts are written. Shared out
    // by whole division, it never exceeds the limit: 1005 bytes would give each memory 100
    // characters.
    const qsizetype room = kMaxMemoryFileBytes - formatMemoryFile(full).size();
    // U+00E9 takes one byte in Latin-1 and two in UTF-8, so the texts double in size as CSV.
    for (int index = 0; index < kMemoryCount; ++index)
        full.memories[index].type = QString(room / kMemoryCount, QChar(0xe9));
    ASSERT_FALSE(whySettingsCannotBeSaved(full));
    const QString path = m_dir.filePath(QStringLiteral("full.csv"));
    ASSERT_FALSE(saveMemoryFile(path, full, ExistingFile::Replace, csvFileForm()));
    // Shows that the case is a real one: this file would be refused if CSV had the memory file's
    // limit.
    EXPECT_GT(readBytes(path).size(), kMaxMemoryFileBytes);
    EXPECT_TRUE(loadMemoryFile(path, csvFileForm()).loaded());
}

} // namespace
} // namespace velmora
