/*
 * Checks what a `Failure` turns into for the user: an exit status, a word for scripts, a full
 * message for each frontend, and a shortened one for a message box. The detail of a failure is the
 * common part; `failureText` adds advice that depends on the kind, the frontend and the backup
 * path in the context. `failureBoxText` and `foldedMessage` then move a long list out of the
 * visible text and keep the whole message as details. Texts are compared in full, so a change of
 * wording has to be made here too.
 */
#include "app/exit_status.h"
#include "app/failure_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmora {
namespace {

using Kind = Failure::Kind;

// Tells a script where to look: at the charger and its line, or at a file and its values. A backup
// that could not be read from the charger counts as the charger's fault, one that could not be
// kept on disk as the file's.
TEST(ExitStatusOfAFailure, TheFileIsAtFaultOnlyForARefusalABackupNotKeptAndTheFileKinds) {
    // The second half of the test walks the same table, so a kind added here gets its word checked
    // as well.
    const struct {
        Kind kind;
        int status;
    } cases[] = {
        {Kind::PortUnavailable, kExitCharger},
        {Kind::PortNotChosen, kExitCharger},
        {Kind::PortMissing, kExitCharger},
        {Kind::PortInUse, kExitCharger},
        {Kind::PortRefusesSettings, kExitCharger},
        {Kind::LineLost, kExitCharger},
        {Kind::NoAnswer, kExitCharger},
        {Kind::Overrun, kExitCharger},
        {Kind::BadReply, kExitCharger},
        {Kind::NoCalibration, kExitCharger},
        {Kind::BackupNotRead, kExitCharger},
        {Kind::BackupWithoutCalibration, kExitCharger},
        {Kind::StoppedAnswering, kExitCharger},
        {Kind::NotConfirmed, kExitCharger},
        {Kind::Refused, kExitFile},
        {Kind::BackupNotKept, kExitFile},
        {Kind::FileUnreadable, kExitFile},
        {Kind::FileMalformed, kExitFile},
        {Kind::FileUnwritable, kExitFile},
    };
    // The number of the kind is printed on failure, because all the rows share this one line.
    for (const auto &c : cases)
        EXPECT_EQ(exitStatusOf(c.kind), c.status) << int(c.kind);

    // Scripts tell the kinds apart by their words in diff's JSON: each has its own.
    std::set<std::string> words;
    for (const auto &c : cases) {
        // "unknown" is no kind's own word, so a kind that gets it has not been given one.
        const std::string word = failureKindWord(c.kind);
        EXPECT_NE(word, "unknown") << int(c.kind);
        // Inserting a word that is already in the set reports false, which is how two kinds
        // sharing a word are found.
        EXPECT_TRUE(words.insert(word).second) << word;
    }
}

// The window and the command line each complete a failure's detail with their own advice; the
// whole messages are the ones users have always read.
TEST(FailureText, EachFrontendAddsItsOwnAdviceToTheDetail) {
    // The same port as in the details of the table; the window's advice on a missing port names it
    // a second time.
    const QString port = QStringLiteral("/dev/ttyUSB0");
    const QString backup = QStringLiteral("/backups/b.txt");
    // Each row gives one detail and the two messages made from it. An empty backup path means that
    // no backup was kept, and the message then has no sentence about putting settings back. Kinds
    // that can fail in the middle of a write appear both with and without a path. Where the two
    // messages are the same as the detail, as for a refusal, neither frontend has advice to add.
    // Some advice follows on the same line and some starts a new one, and the expected texts fix
    // which.
    const struct {
        Kind kind;
        QString detail;
        QString backupPath;
        QString window;
        QString commandLine;
    } cases[] = {
        {Kind::PortNotChosen,
         "No serial port is chosen.",
         {},
         "No serial port is chosen. Choose the charger's port in Settings.",
         "No serial port is chosen. Give the charger's port with --port."},
        {Kind::PortMissing,
         "The serial port /dev/ttyUSB0 does not exist.",
         {},
         "The serial port /dev/ttyUSB0 does not exist. Check that the charger's cable is plugged "
         "in and that /dev/ttyUSB0 is the port chosen in Settings.",
         "The serial port /dev/ttyUSB0 does not exist. Check that the charger's cable is plugged "
         "in and that --port names its port."},
        {Kind::PortInUse,
         "The serial port /dev/ttyUSB0 is in use by another program.",
         {},
         "The serial port /dev/ttyUSB0 is in use by another program. Close that program, or "
         "choose another port in Settings.",
         "The serial port /dev/ttyUSB0 is in use by another program. Close that program, or give "
         "another port with --port."},
        {Kind::PortRefusesSettings,
         "The serial port /dev/ttyUSB0 does not accept the line settings (why).",
         {},
         "The serial port /dev/ttyUSB0 does not accept the line settings (why). Choose another "
         "speed or port in Settings.",
         "The serial port /dev/ttyUSB0 does not accept the line settings (why). Give another "
         "speed with --baud or another port with --port."},
        {Kind::NoAnswer,
         "NO ANSWER: silence.",
         {},
         "NO ANSWER: silence. The table, the calibration values and the serial log are as they "
         "were.",
         "NO ANSWER: silence."},
        {Kind::BadReply,
         "READ INCOMPLETE: 1 of the 10 memories could not be read.\nmemory 3: x",
         {},
         "READ INCOMPLETE: 1 of the 10 memories could not be read.\nmemory 3: x\nThe table shows "
         "what came; those rows are marked. Read again, or check the cable and the speed.",
         "READ INCOMPLETE: 1 of the 10 memories could not be read.\nmemory 3: x\nRead again, or "
         "check the cable and the speed."},
        {Kind::NoCalibration,
         "NO CALIBRATION: none.",
         {},
         "NO CALIBRATION: none.\nThe table holds the ten memories; the calibration fields are as "
         "they were, so a file saved now does not hold the charger's calibration.",
         "NO CALIBRATION: none.\nNothing was saved; give --no-calibration to save the memories "
         "with empty calibration values."},
        {Kind::BackupNotRead,
         "NOTHING WRITTEN: unread.\nNothing was sent to change them.",
         {},
         "NOTHING WRITTEN: unread.\nNothing was sent to change them. Check the charger and the "
         "cable, or turn the backup off in Settings.",
         "NOTHING WRITTEN: unread.\nNothing was sent to change them. Check the charger and the "
         "cable, or give --no-backup."},
        {Kind::BackupWithoutCalibration,
         "NOTHING WRITTEN: no MA.\nNothing was sent.",
         {},
         "NOTHING WRITTEN: no MA.\nNothing was sent.\nThe memories can be written all the same, "
         "leaving the charger's calibration as it is.",
         "NOTHING WRITTEN: no MA.\nNothing was sent.\nGive --no-calibration to write the "
         "memories all the same and leave the charger's calibration as it is."},
        {Kind::NotConfirmed,
         "WRITE NOT CONFIRMED: differs.",
         {},
         "WRITE NOT CONFIRMED: differs.\nThe table is unchanged.",
         "WRITE NOT CONFIRMED: differs."},
        {Kind::NotConfirmed, "WRITE NOT CONFIRMED: differs.", backup,
         "WRITE NOT CONFIRMED: differs.\nThe table is unchanged.\nThe charger's settings from "
         "before the write are kept in /backups/b.txt: Load it, then Write ALL, to put them back.",
         "WRITE NOT CONFIRMED: differs.\nThe charger's settings from before the write are kept "
         "in /backups/b.txt: velmora write with that file puts them back."},
        {Kind::StoppedAnswering,
         "WRITE STOPPED: silent.",
         {},
         "WRITE STOPPED: silent.",
         "WRITE STOPPED: silent."},
        {Kind::StoppedAnswering, "WRITE STOPPED: silent.", backup,
         "WRITE STOPPED: silent.\nThe charger's settings from before the write are kept in "
         "/backups/b.txt: Load it, then Write ALL, to put them back.",
         "WRITE STOPPED: silent.\nThe charger's settings from before the write are kept in "
         "/backups/b.txt: velmora write with that file puts them back."},
        {Kind::LineLost,
         "The connection was lost.",
         {},
         "The connection was lost.",
         "The connection was lost."},
        // Lost in the middle of a write, whose backup is kept by then.
        {Kind::LineLost, "The connection was lost.\nPartly written: memory 3.", backup,
         "The connection was lost.\nPartly written: memory 3.\nThe charger's settings from "
         "before the write are kept in /backups/b.txt: Load it, then Write ALL, to put them back.",
         "The connection was lost.\nPartly written: memory 3.\nThe charger's settings from "
         "before the write are kept in /backups/b.txt: velmora write with that file puts them "
         "back."},
        {Kind::Refused,
         "NOTHING SENT: 1 value cannot be written.\nmemory 2: x",
         {},
         "NOTHING SENT: 1 value cannot be written.\nmemory 2: x",
         "NOTHING SENT: 1 value cannot be written.\nmemory 2: x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.detail.toStdString());
        // The place is the same in every row, so differences between the messages come from the
        // kind, the detail and the context.
        const Failure failure{c.kind, Place::table(), c.detail};
        const FailureContext context{port, c.backupPath};
        // Compared as std::string, which the test framework prints as readable text when the two
        // differ.
        EXPECT_EQ(failureText(failure, Frontend::Window, context).toStdString(),
                  c.window.toStdString());
        EXPECT_EQ(failureText(failure, Frontend::CommandLine, context).toStdString(),
                  c.commandLine.toStdString());
    }
}

// A box must fit the screen: a long list goes to its details, and what it shows says what
// happened, how many, and how to put the charger back.
TEST(FailureBoxText, ALongListGoesToTheDetailsAndTheBoxKeepsTheCountAndTheBackup) {
    const auto listOf = [](int lines) {
        QStringList list;
        for (int i = 0; i < lines; ++i)
            list << QStringLiteral("memory %1, Drop (mV): should be 5, the charger reports "
                                   "nothing (no reply)")
                        .arg(i / 5);
        return list.join(QLatin1Char('\n'));
    };
    // Has a backup path throughout, yet only the unconfirmed write below mentions it; the refusals
    // sent nothing, so there is nothing to put back.
    const FailureContext context{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/b/1.txt")};
    // Two heading lines and then 52 lines of list. The box must count the list alone, so it says
    // 52 and not 54.
    const Failure many{Kind::NotConfirmed, Place::table(),
                       "WRITE NOT CONFIRMED: x.\n52 values could not be confirmed:\n" + listOf(52)};
    const FoldedMessage folded = failureBoxText(many, Frontend::Window, context);
    // The list is replaced by a pointer to the details, while the heading above it and the advice
    // after it stay in view.
    EXPECT_EQ(folded.text.toStdString(),
              "WRITE NOT CONFIRMED: x.\n52 values could not be confirmed:\nThe whole list, 52 "
              "lines, is under \"Show Details...\".\nThe table is unchanged.\nThe charger's "
              "settings from before the write are kept in /b/1.txt: Load it, then Write ALL, to "
              "put them back.");
    // The details repeat the full message, heading and advice included, and not just the lines
    // that were taken out.
    EXPECT_EQ(folded.details, failureText(many, Frontend::Window, context));

    // Up to ten lines of list show whole, in the words failureText() gives.
    for (const int lines : {1, 10}) {
        // One and ten are the two ends of the range that is shown whole.
        SCOPED_TRACE(lines);
        const Failure few{Kind::Refused, Place::table(),
                          "NOTHING SENT: some values cannot be written.\n" + listOf(lines)};
        const FoldedMessage whole = failureBoxText(few, Frontend::Window, context);
        EXPECT_EQ(whole.text, failureText(few, Frontend::Window, context));
        // Empty details mean that nothing was folded away, as the visible text is already the full
        // message.
        EXPECT_TRUE(whole.details.isEmpty());
    }
    // One line past the limit, so this is the shortest list that folds. A refusal has a single
    // heading line, where the unconfirmed write had two.
    const Failure eleven{Kind::Refused, Place::table(),
                         "NOTHING SENT: 11 values cannot be written.\n" + listOf(11)};
    EXPECT_EQ(failureBoxText(eleven, Frontend::Window, context).text.toStdString(),
              "NOTHING SENT: 11 values cannot be written.\nThe whole list, 11 lines, is under "
              "\"Show Details...\".");
}

// Any other message folds the same way: its first line, and the rest under the details.
TEST(FoldedMessage, AMessageOfManyLinesKeepsItsFirstLine) {
    // A heading and eleven lines, twelve in all; the folded text counts the eleven after the
    // first.
    QStringList lines{QStringLiteral("The file cannot be loaded.")};
    for (int i = 1; i <= 11; ++i)
        lines << QStringLiteral("line %1: wrong").arg(i);
    const QString message = lines.join(QLatin1Char('\n'));
    const FoldedMessage folded = foldedMessage(message);
    EXPECT_EQ(folded.text.toStdString(), "The file cannot be loaded.\nThe whole list, 11 lines, "
                                         "is under \"Show Details...\".");
    EXPECT_EQ(folded.details, message);
    // The heading and ten lines: with one line fewer the message stays whole and has no details,
    // the same limit as for the lists of failures.
    const QString shorter = lines.mid(0, 11).join(QLatin1Char('\n'));
    EXPECT_EQ(foldedMessage(shorter).text, shorter);
    EXPECT_TRUE(foldedMessage(shorter).details.isEmpty());
}

TEST(FailureText, AStoppedWriteNamesItsBackupAndHowToPutItBack) {
    // A stopped write isn't a `Failure`, so its text is made from a summary and a path. Without a
    // backup the summary comes back unchanged. With one, the sentence on how to restore it is the
    // same as after a failed write: the window speaks of Load and Write ALL, the command line of
    // velmora write.
    const QString summary = QStringLiteral("STOPPED: the write was stopped.");
    EXPECT_EQ(stoppedText(summary, {}, Frontend::Window), summary);
    EXPECT_EQ(stoppedText(summary, QStringLiteral("/b/7.txt"), Frontend::Window).toStdString(),
              "STOPPED: the write was stopped.\nThe charger's settings from before the write are "
              "kept in /b/7.txt: Load it, then Write ALL, to put them back.");
    EXPECT_EQ(
        stoppedText(summary, QStringLiteral("/b/7.txt"), Frontend::CommandLine).toStdString(),
        "STOPPED: the write was stopped.\nThe charger's settings from before the write are kept in "
        "/b/7.txt: velmora write with that file puts them back.");
}

} // namespace
} // namespace velmora
