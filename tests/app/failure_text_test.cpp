#include "app/exit_status.h"
#include "app/failure_text.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmora {
namespace {

using Kind = Failure::Kind;

TEST(ExitStatusOfAFailure, TheFileIsAtFaultOnlyForARefusalABackupNotKeptAndTheFileKinds) {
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
    for (const auto &c : cases)
        EXPECT_EQ(exitStatusOf(c.kind), c.status) << int(c.kind);

    // Scripts tell the kinds apart by their words in diff's JSON: each has its own.
    std::set<std::string> words;
    for (const auto &c : cases) {
        const std::string word = failureKindWord(c.kind);
        EXPECT_NE(word, "unknown") << int(c.kind);
        EXPECT_TRUE(words.insert(word).second) << word;
    }
}

// The window and the command line each complete a failure's detail with their own advice; the
// whole messages are the ones users have always read.
TEST(FailureText, EachFrontendAddsItsOwnAdviceToTheDetail) {
    const QString port = QStringLiteral("/dev/ttyUSB0");
    const QString backup = QStringLiteral("/backups/b.txt");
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
        {Kind::LineLost, "The connection was lost.", backup, "The connection was lost.",
         "The connection was lost."},
        {Kind::Refused,
         "NOTHING SENT: 1 value cannot be written.\nmemory 2: x",
         {},
         "NOTHING SENT: 1 value cannot be written.\nmemory 2: x",
         "NOTHING SENT: 1 value cannot be written.\nmemory 2: x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.detail.toStdString());
        const Failure failure{c.kind, Place::table(), c.detail};
        const FailureContext context{port, c.backupPath};
        EXPECT_EQ(failureText(failure, Frontend::Window, context).toStdString(),
                  c.window.toStdString());
        EXPECT_EQ(failureText(failure, Frontend::CommandLine, context).toStdString(),
                  c.commandLine.toStdString());
    }
}

TEST(FailureText, AStoppedWriteNamesItsBackupAndHowToPutItBack) {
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
