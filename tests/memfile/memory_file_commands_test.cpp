#include "memfile/memory_file_commands.h"

#include "awkward_files.h"
#include "fake_file_prompts.h"
#include "memfile/memory_file_format.h"
#include "memfile_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::allCells;
using testing::fillTenRows;
using testing::readBytes;
using testing::writeBytes;
using Outcome = FileCommandResult::Outcome;

using ScriptedPrompts = FakeFilePrompts;

class MemoryFileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        fillTenRows(m_table);
        m_calibration.setMACalibration(QStringLiteral("2.5"));
        m_calibration.setMVCalibration(QStringLiteral("4.88"));
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    QByteArray expectedFile() const { return formatMemoryFile(m_table, m_calibration); }

    QTemporaryDir m_dir;
    PlainMemoryTable m_table;
    PlainCalibrationFields m_calibration;
    ScriptedPrompts m_prompts;
    MemoryFileCommands m_commands{m_table, m_calibration, m_prompts};
};

TEST_F(MemoryFileCommandsTest, SaveWithTheHeadingRowAloneAsksNothing) {
    m_table.SetRows(1);
    m_prompts.saveAnswer = path(QStringLiteral("charger.txt"));
    EXPECT_EQ(m_commands.save().outcome, Outcome::NothingToDo);
    EXPECT_TRUE(m_prompts.asked.isEmpty());
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(MemoryFileCommandsTest, SaveToANewNameWritesWithoutAsking) {
    const QString file = path(QStringLiteral("charger.txt"));
    m_prompts.saveAnswer = file;
    EXPECT_EQ(m_commands.save().outcome, Outcome::Done);
    EXPECT_EQ(m_prompts.asked, QStringList{QStringLiteral("save:")});
    EXPECT_EQ(readBytes(file), expectedFile());
}

TEST_F(MemoryFileCommandsTest, ExistingFileIsReplacedOnlyOnYes) {
    const QString file = path(QStringLiteral("charger.txt"));
    const QByteArray old = "one\r\ntwo\r\nthree\r\n";
    ASSERT_TRUE(writeBytes(file, old));
    m_prompts.saveAnswer = file;

    m_prompts.replaceAnswer = false;
    EXPECT_EQ(m_commands.save().outcome, Outcome::Cancelled);
    EXPECT_EQ(readBytes(file), old);

    m_prompts.replaceAnswer = true;
    EXPECT_EQ(m_commands.save().outcome, Outcome::Done);
    const QByteArray saved = readBytes(file);
    EXPECT_EQ(saved, expectedFile());
    EXPECT_EQ(saved.count("\r\n"), 12);
    EXPECT_TRUE(saved.endsWith("\"4.88\"\r\n"));
    EXPECT_EQ(m_prompts.asked,
              (QStringList{QStringLiteral("save:"), QStringLiteral("replace:") + file,
                           QStringLiteral("save:") + file, QStringLiteral("replace:") + file}));
}

TEST_F(MemoryFileCommandsTest, CancellingEitherDialogTouchesNothing) {
    const QString earlier = path(QStringLiteral("earlier.txt"));
    m_prompts.saveAnswer = earlier;
    ASSERT_EQ(m_commands.save().outcome, Outcome::Done);
    const QStringList cellsBefore = allCells(m_table);

    m_prompts.saveAnswer.clear();
    m_prompts.openAnswer.clear();
    EXPECT_EQ(m_commands.save().outcome, Outcome::Cancelled);
    EXPECT_EQ(m_commands.load().outcome, Outcome::Cancelled);

    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("earlier.txt")});
    EXPECT_EQ(allCells(m_table), cellsBefore);
    EXPECT_EQ(m_calibration.mACalibration(), QStringLiteral("2.5"));
    EXPECT_EQ(m_commands.lastFileName(), earlier);
}

TEST_F(MemoryFileCommandsTest, LoadFillsTableAndFields) {
    const QString file = path(QStringLiteral("charger.txt"));
    ASSERT_TRUE(writeBytes(file, expectedFile()));
    m_table.SetRows(1);
    m_calibration.setMACalibration(QString());
    m_calibration.setMVCalibration(QString());

    m_prompts.openAnswer = file;
    EXPECT_EQ(m_commands.load().outcome, Outcome::Done);
    ASSERT_EQ(m_table.Rows(), 11);
    EXPECT_EQ(m_table.TextMatrix(4, 0), QStringLiteral("3"));
    EXPECT_EQ(m_table.TextMatrix(4, 1), QStringLiteral("m3c1"));
    EXPECT_EQ(m_table.TextMatrix(4, 6), QString());
    EXPECT_EQ(m_calibration.mACalibration(), QStringLiteral("2.5"));
    EXPECT_EQ(m_calibration.mVCalibration(), QStringLiteral("4.88"));
}

TEST_F(MemoryFileCommandsTest, FailuresCarryTheMessage) {
    const QString absent = path(QStringLiteral("absent.txt"));
    m_prompts.openAnswer = absent;
    const FileCommandResult load = m_commands.load();
    EXPECT_EQ(load.outcome, Outcome::Failed);
    EXPECT_EQ(load.message,
              QStringLiteral("Cannot read \"%1\": No such file or directory").arg(absent));

    m_prompts.saveAnswer = path(QStringLiteral("no such folder/charger.txt"));
    const FileCommandResult save = m_commands.save();
    EXPECT_EQ(save.outcome, Outcome::Failed);
    EXPECT_TRUE(save.message.contains(m_prompts.saveAnswer)) << save.message.toStdString();
}

TEST_F(MemoryFileCommandsTest, SaveOfAHalfFilledTableFailsBeforeAsking) {
    m_table.SetRows(4);
    m_prompts.saveAnswer = path(QStringLiteral("charger.txt"));
    const FileCommandResult result = m_commands.save();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.message,
              QStringLiteral("The table holds only 3 of the 10 memory rows; nothing was saved."));
    EXPECT_TRUE(m_prompts.asked.isEmpty());
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(MemoryFileCommandsTest, TheLastChosenFileIsProposedByBothDialogs) {
    const QString loaded = path(QStringLiteral("loaded.txt"));
    const QString saved = path(QStringLiteral("saved.txt"));
    ASSERT_TRUE(writeBytes(loaded, expectedFile()));

    m_prompts.openAnswer = loaded;
    ASSERT_EQ(m_commands.load().outcome, Outcome::Done);
    m_prompts.saveAnswer = saved;
    ASSERT_EQ(m_commands.save().outcome, Outcome::Done);
    // A file chosen and then not replaced still counts as chosen.
    m_prompts.saveAnswer = loaded;
    m_prompts.replaceAnswer = false;
    ASSERT_EQ(m_commands.save().outcome, Outcome::Cancelled);
    m_prompts.openAnswer.clear();
    ASSERT_EQ(m_commands.load().outcome, Outcome::Cancelled);
    m_prompts.saveAnswer = saved;
    m_prompts.replaceAnswer = true;
    ASSERT_EQ(m_commands.save().outcome, Outcome::Done);

    EXPECT_EQ(m_prompts.asked,
              (QStringList{QStringLiteral("open:"), QStringLiteral("save:") + loaded,
                           QStringLiteral("save:") + saved, QStringLiteral("replace:") + loaded,
                           QStringLiteral("open:") + loaded, QStringLiteral("save:") + loaded,
                           QStringLiteral("replace:") + saved}));
    EXPECT_EQ(m_commands.lastFileName(), saved);
}

// A FIFO exists, but offering to replace it would be wrong: it is refused before the question.
TEST_F(MemoryFileCommandsTest, SaveToSomethingOtherThanAFileFailsWithoutTheQuestion) {
    const QString fifo = path(QStringLiteral("fifo"));
    ASSERT_TRUE(awkward_files::makeFifo(fifo));
    m_prompts.saveAnswer = fifo;
    const FileCommandResult result = m_commands.save();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.message,
              QStringLiteral("Cannot write \"%1\": it is a FIFO (named pipe), not a regular file")
                  .arg(fifo));
    EXPECT_EQ(m_prompts.asked, QStringList{QStringLiteral("save:")});
    EXPECT_TRUE(awkward_files::isFifo(fifo));
}

TEST_F(MemoryFileCommandsTest, SaveOfATextBeyondLatin1FailsBeforeAsking) {
    m_table.SetTextMatrix(4, 2, QStringLiteral("8\u20AC0"));
    m_prompts.saveAnswer = path(QStringLiteral("charger.txt"));
    const FileCommandResult result = m_commands.save();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.message,
              QStringLiteral("The text of memory 3 in column \"Current (mA)\" holds \"\u20AC\" "
                             "(U+20AC), which a Latin-1 file cannot store; nothing was saved."));
    EXPECT_TRUE(m_prompts.asked.isEmpty());
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

} // namespace
} // namespace velmora
