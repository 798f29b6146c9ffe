/*
 * Saves and loads run here against a temporary folder, with prompts whose answers are set
 * beforehand and which note each question in m_prompts.asked. A save first judges the table, then
 * asks for a name, then refuses a target that is not a regular file, then asks before replacing,
 * and only then writes. The tests pin that order by comparing the outcome, the questions noted and
 * what lies in the folder afterwards. The last chosen name lives in the commands object and
 * carries over from one command to the next.
 */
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

using testing::readBytes;
using testing::tenMemoriesCalibrated;
using testing::writeBytes;
using Outcome = FileCommandResult::Outcome;

using ScriptedPrompts = FakeFilePrompts;

// The members' order matters: m_commands is built on m_prompts, so the prompts must be declared
// first to be constructed before it and destroyed after it. Tests change the answers between
// commands, and the next command sees the change.
class MemoryFileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Formats m_settings as it is at the time of the call, so a test that clears or alters the
    // settings must take the expected bytes first.
    QByteArray expectedFile() const { return formatMemoryFile(m_settings); }

    // The prepared prompts answer at once, so each command has ended when it returns.
    FileCommandResult save() {
        // The callback writes to this local by reference, so it must run before save() returns.
        // Empty means not finished yet, which exposes both a second call and a missing one.
        std::optional<FileCommandResult> result;
        m_commands.save(m_settings, [&result](const FileCommandResult &r) {
            EXPECT_FALSE(result) << "finished twice";
            result = r;
        });
        EXPECT_TRUE(result) << "the save never finished";
        return result.value_or(FileCommandResult{});
    }
    // A load that is Done puts what it holds in m_settings, as the window puts it in its table.
    FileCommandResult load() {
        std::optional<FileCommandResult> result;
        m_commands.load([&result](const FileCommandResult &r) {
            EXPECT_FALSE(result) << "finished twice";
            result = r;
        });
        EXPECT_TRUE(result) << "the load never finished";
        // A cancelled or failed load leaves m_settings alone, so tests can compare it with a copy
        // taken before.
        if (result && result->outcome == Outcome::Done)
            m_settings = result->settings;
        return result.value_or(FileCommandResult{});
    }

    QTemporaryDir m_dir;
    ChargerSettings m_settings = tenMemoriesCalibrated();
    ScriptedPrompts m_prompts;
    MemoryFileCommands m_commands{m_prompts};
};

TEST_F(MemoryFileCommandsTest, SaveWithTheHeadingRowAloneAsksNothing) {
    // The calibration stays filled, yet without memories there is nothing to save. The save answer
    // is set so that a wrongly asked question would leave a file in the folder.
    m_settings.memories.clear();
    m_prompts.saveAnswer = path(QStringLiteral("charger.txt"));
    EXPECT_EQ(save().outcome, Outcome::NothingToDo);
    EXPECT_TRUE(m_prompts.asked.isEmpty());
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(MemoryFileCommandsTest, SaveToANewNameWritesWithoutAsking) {
    const QString file = path(QStringLiteral("charger.txt"));
    m_prompts.saveAnswer = file;
    EXPECT_EQ(save().outcome, Outcome::Done);
    // The text after the colon is the name the dialog proposes; it is empty because no file has
    // been chosen yet.
    EXPECT_EQ(m_prompts.asked, QStringList{QStringLiteral("save:")});
    EXPECT_EQ(readBytes(file), expectedFile());
}

TEST_F(MemoryFileCommandsTest, ExistingFileIsReplacedOnlyOnYes) {
    const QString file = path(QStringLiteral("charger.txt"));
    const QByteArray old = "one\r\ntwo\r\nthree\r\n";
    ASSERT_TRUE(writeBytes(file, old));
    m_prompts.saveAnswer = file;

    m_prompts.replaceAnswer = false;
    EXPECT_EQ(save().outcome, Outcome::Cancelled);
    EXPECT_EQ(readBytes(file), old);

    m_prompts.replaceAnswer = true;
    EXPECT_EQ(save().outcome, Outcome::Done);
    const QByteArray saved = readBytes(file);
    EXPECT_EQ(saved, expectedFile());
    // Ten memory records and two calibration lines make 12 line breaks.
    EXPECT_EQ(saved.count("\r\n"), 12);
    EXPECT_TRUE(saved.endsWith("\"4.88\"\r\n"));
    // The list grows over both saves. The second one already proposes the file, although the first
    // was declined.
    EXPECT_EQ(m_prompts.asked,
              (QStringList{QStringLiteral("save:"), QStringLiteral("replace:") + file,
                           QStringLiteral("save:") + file, QStringLiteral("replace:") + file}));
}

TEST_F(MemoryFileCommandsTest, CancellingEitherDialogTouchesNothing) {
    const QString earlier = path(QStringLiteral("earlier.txt"));
    m_prompts.saveAnswer = earlier;
    ASSERT_EQ(save().outcome, Outcome::Done);
    const ChargerSettings before = m_settings;

    // A cleared answer acts as a cancelled dialog. The save before it gave the commands a last
    // file name, which must survive both cancels.
    m_prompts.saveAnswer.clear();
    m_prompts.openAnswer.clear();
    EXPECT_EQ(save().outcome, Outcome::Cancelled);
    EXPECT_EQ(load().outcome, Outcome::Cancelled);

    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files),
              QStringList{QStringLiteral("earlier.txt")});
    EXPECT_EQ(m_settings, before);
    EXPECT_EQ(m_settings.calibration.mA, QStringLiteral("2.5"));
    EXPECT_EQ(m_commands.lastFileName(), earlier);
}

TEST_F(MemoryFileCommandsTest, LoadFillsTableAndFields) {
    const QString file = path(QStringLiteral("charger.txt"));
    ASSERT_TRUE(writeBytes(file, expectedFile()));
    // Blank settings make sure that the values checked below come from the file.
    m_settings = ChargerSettings();

    m_prompts.openAnswer = file;
    EXPECT_EQ(load().outcome, Outcome::Done);
    ASSERT_EQ(m_settings.memories.size(), 10);
    // The number is the record's index in the file, not the "#23" that the fixture gave memory 3;
    // its "li3" is not stored and comes back empty.
    EXPECT_EQ(m_settings.memories[3].number, QStringLiteral("3"));
    EXPECT_EQ(m_settings.memories[3].type, QStringLiteral("m3c1"));
    EXPECT_EQ(m_settings.memories[3].liIon, QString());
    EXPECT_EQ(m_settings.calibration.mA, QStringLiteral("2.5"));
    EXPECT_EQ(m_settings.calibration.mV, QStringLiteral("4.88"));
}

TEST_F(MemoryFileCommandsTest, FailuresCarryTheMessage) {
    const QString absent = path(QStringLiteral("absent.txt"));
    m_prompts.openAnswer = absent;
    // The local variable hides the method of the same name, hence this->.
    const FileCommandResult load = this->load();
    EXPECT_EQ(load.outcome, Outcome::Failed);
    EXPECT_EQ(load.failure.kind, Failure::Kind::FileUnreadable);
    EXPECT_EQ(load.failure.detail,
              QStringLiteral("Cannot read \"%1\": No such file or directory").arg(absent));

    const QString cut = path(QStringLiteral("cut.txt"));
    ASSERT_TRUE(writeBytes(cut, expectedFile().left(100)));
    m_prompts.openAnswer = cut;
    const FileCommandResult malformed = this->load();
    EXPECT_EQ(malformed.outcome, Outcome::Failed);
    EXPECT_EQ(malformed.failure.kind, Failure::Kind::FileMalformed);
    EXPECT_TRUE(malformed.failure.detail.startsWith(
        QStringLiteral("Cannot read \"%1\": the file is cut short: ").arg(cut)))
        << malformed.failure.detail.toStdString();

    m_prompts.saveAnswer = path(QStringLiteral("no such folder/charger.txt"));
    const FileCommandResult save = this->save();
    EXPECT_EQ(save.outcome, Outcome::Failed);
    EXPECT_EQ(save.failure.kind, Failure::Kind::FileUnwritable);
    EXPECT_TRUE(save.failure.detail.contains(m_prompts.saveAnswer))
        << save.failure.detail.toStdString();
}

TEST_F(MemoryFileCommandsTest, SaveOfAHalfFilledTableFailsBeforeAsking) {
    // formatMemoryFile writes missing memories as empty records, so without this refusal the save
    // would store seven blank memories as if they had been set.
    m_settings.memories.resize(3);
    m_prompts.saveAnswer = path(QStringLiteral("charger.txt"));
    const FileCommandResult result = save();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.failure.kind, Failure::Kind::FileUnwritable);
    EXPECT_EQ(result.failure.detail,
              QStringLiteral("The table holds only 3 of the 10 memory rows; nothing was saved."));
    EXPECT_TRUE(m_prompts.asked.isEmpty());
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(MemoryFileCommandsTest, TheLastChosenFileIsProposedByBothDialogs) {
    const QString loaded = path(QStringLiteral("loaded.txt"));
    const QString saved = path(QStringLiteral("saved.txt"));
    ASSERT_TRUE(writeBytes(loaded, expectedFile()));

    m_prompts.openAnswer = loaded;
    ASSERT_EQ(load().outcome, Outcome::Done);
    m_prompts.saveAnswer = saved;
    ASSERT_EQ(save().outcome, Outcome::Done);
    // A file chosen and then not replaced still counts as chosen.
    m_prompts.saveAnswer = loaded;
    m_prompts.replaceAnswer = false;
    ASSERT_EQ(save().outcome, Outcome::Cancelled);
    m_prompts.openAnswer.clear();
    ASSERT_EQ(load().outcome, Outcome::Cancelled);
    m_prompts.saveAnswer = saved;
    m_prompts.replaceAnswer = true;
    ASSERT_EQ(save().outcome, Outcome::Done);

    // Each proposal is the name chosen just before: the load chose loaded.txt, the first save
    // saved.txt, the declined save loaded.txt again. The cancelled load changes nothing, so the
    // last save still proposes loaded.txt. Only names that already exist bring a "replace:"
    // question, so the first save has none.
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
    const FileCommandResult result = save();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.failure.detail,
              QStringLiteral("Cannot write \"%1\": it is a FIFO (named pipe), not a regular file")
                  .arg(fifo));
    EXPECT_EQ(m_prompts.asked, QStringList{QStringLiteral("save:")});
    // The FIFO must still be one: a save that put a new file in its place would lose it.
    EXPECT_TRUE(awkward_files::isFifo(fifo));
}

TEST_F(MemoryFileCommandsTest, SaveOfATextBeyondLatin1FailsBeforeAsking) {
    // Latin-1 ends at U+00FF, so U+20AC has no byte in the file. The failure also carries the
    // place of the text, memory 3 and its current.
    m_settings.memories[3].current = QStringLiteral("8\u20AC0");
    m_prompts.saveAnswer = path(QStringLiteral("charger.txt"));
    const FileCommandResult result = save();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.failure.place, Place::memoryValue(3, MemoryField::Current));
    EXPECT_EQ(result.failure.detail,
              QStringLiteral("The text of memory 3 in column \"Current (mA)\" holds \"\u20AC\" "
                             "(U+20AC), which a Latin-1 file cannot store; nothing was saved."));
    EXPECT_TRUE(m_prompts.asked.isEmpty());
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

} // namespace
} // namespace velmora
