/*
 * Checks how a list of arguments becomes a `CommandLine` or an error text, without starting the
 * program. Each table row goes through `parseCommandLine`, whose result holds either a command
 * line or words on what is wrong. The accepted forms are compared field by field, the refused ones
 * by a piece of their message. The switches that belong to a single command have a table of their
 * own, and the last test holds the usage text to the same options.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

using velmora::CommandLine;
using velmora::parseCommandLine;
using Mode = CommandLine::Mode;

namespace {

// Lets a table row be written as plain literals; `args({})` is a start without arguments.
QStringList args(std::initializer_list<const char *> list) {
    QStringList out;
    for (const char *a : list)
        out << QString::fromLatin1(a);
    return out;
}

} // namespace

TEST(CommandLine, AcceptsEveryDocumentedForm) {
    // Every field is spelled out in each row, so an option that also changes something it
    // shouldn't is caught.
    struct Case {
        QStringList arguments;
        Mode mode;
        QString port;
        qint32 baud; // 0: none given
        bool simulate;
        QString file;
        bool force;
        bool quiet;
    };
    // The rows cover each mode, options before and after the command, and a file name that is
    // found wherever it stands: --port COM3 write in.txt takes COM3 as the port and in.txt as the
    // file.
    const Case cases[] = {
        {args({}), Mode::Window, {}, 0, false, {}, false, false},
        {args({"--port", "/dev/ttyUSB1", "--baud", "9600"}),
         Mode::Window,
         "/dev/ttyUSB1",
         9600,
         false,
         {},
         false,
         false},
        {args({"--simulate"}), Mode::Window, {}, 0, true, {}, false, false},
        {args({"--version"}), Mode::Version, {}, 0, false, {}, false, false},
        {args({"--help"}), Mode::Help, {}, 0, false, {}, false, false},
        {args({"read", "out.txt", "--force", "--quiet", "--baud", "19200"}),
         Mode::BatchRead,
         {},
         19200,
         false,
         "out.txt",
         true,
         true},
        {args({"write", "in.txt", "--simulate"}),
         Mode::BatchWrite,
         {},
         0,
         true,
         "in.txt",
         false,
         false},
        {args({"--port", "COM3", "write", "in.txt"}), Mode::BatchWrite, "COM3", 0, false, "in.txt",
         false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto result = parseCommandLine(c.arguments);
        // Ends the whole test at the first refused row, because the lines below need the value to
        // be there.
        ASSERT_TRUE(result.commandLine.has_value()) << result.error.toStdString();
        const CommandLine &line = *result.commandLine;
        EXPECT_EQ(line.mode, c.mode);
        // Port and speed are optional, and one that was not given compares as an empty string or
        // 0.
        EXPECT_EQ(line.port.value_or(QString()), c.port);
        EXPECT_EQ(line.baudRate.value_or(0), c.baud);
        EXPECT_EQ(line.simulate, c.simulate);
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.force, c.force);
        EXPECT_EQ(line.quiet, c.quiet);
    }
}

TEST(CommandLine, RefusedFormsSayWhatIsWrong) {
    struct Case {
        QStringList arguments;
        const char *mentions;
    };
    // Three kinds of refusal: unknown words, options with a missing or unusable value, and options
    // in the wrong company. --force goes only with read, --simulate excludes --port, and
    // --no-verify, --no-backup and --all go only with write. A --baud without a value gets the
    // same answer as a wrong speed, and read asks for its FILE both when there is none and when
    // there are two.
    const Case cases[] = {
        {args({"--bogus"}), "--bogus"},
        {args({"--baud", "4800"}), "19200 or 9600"},
        {args({"--baud", "fast"}), "19200 or 9600"},
        {args({"--baud"}), "19200 or 9600"},
        {args({"--port"}), "--port"},
        {args({"read"}), "FILE"},
        {args({"read", "a.txt", "b.txt"}), "FILE"},
        {args({"erase", "a.txt"}), "erase"},
        {args({"--force"}), "--force"},
        {args({"write", "a.txt", "--force"}), "--force"},
        {args({"--simulate", "--port", "/dev/ttyS0"}), "--simulate"},
        {args({"read", "a.txt", "--no-verify"}), "--no-verify belongs to write"},
        {args({"--no-backup"}), "--no-backup belongs to write"},
        {args({"--no-backup", "--simulate"}), "--no-backup belongs to write"},
        {args({"read", "a.txt", "--all"}), "--all belongs to write"},
        {args({"write", "a.txt", "--no-calibration"}), "--no-calibration belongs to read"},
        {args({"--no-calibration"}), "--no-calibration belongs to read"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto result = parseCommandLine(c.arguments);
        EXPECT_FALSE(result.commandLine.has_value());
        // Only a fragment is compared, so the wording around it can change as long as it still
        // names the culprit.
        EXPECT_TRUE(result.error.contains(QLatin1String(c.mentions))) << result.error.toStdString();
    }
}

TEST(CommandLine, WriteTakesBothSwitchesOffEachOnItsOwn) {
    struct Case {
        QStringList arguments;
        bool verify;
        bool backup;
        // Has a default so that only the row with --all needs to name it.
        bool sendAll = false;
    };
    // A plain write verifies and backs up but does not send everything. Each --no switch takes
    // away its own guarantee and leaves the other, in any position; --all adds to a write without
    // touching either.
    const Case cases[] = {
        {args({"write", "in.txt"}), true, true},
        {args({"write", "in.txt", "--no-verify"}), false, true},
        {args({"--no-backup", "write", "in.txt", "--simulate"}), true, false},
        {args({"write", "--no-backup", "in.txt", "--no-verify", "--quiet"}), false, false},
        {args({"write", "in.txt", "--all"}), true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto result = parseCommandLine(c.arguments);
        ASSERT_TRUE(result.commandLine.has_value()) << result.error.toStdString();
        EXPECT_EQ(result.commandLine->mode, Mode::BatchWrite);
        EXPECT_EQ(result.commandLine->file, "in.txt");
        // Compares the whole struct, so for --no-verify alone the expected value is {false, true,
        // false} and a backup switched off along with it would fail.
        EXPECT_EQ(result.commandLine->writeSafety,
                  (velmora::WriteSafety{c.verify, c.backup, c.sendAll}));
    }
    // The other modes keep both guarantees.
    EXPECT_EQ(parseCommandLine(args({"read", "out.txt"})).commandLine->writeSafety,
              velmora::WriteSafety{});
    // Off unless asked for: a read that gets no calibration counts as a failure by default, and
    // --no-calibration lifts that.
    EXPECT_FALSE(parseCommandLine(args({"read", "out.txt"})).commandLine->calibrationOptional);
    EXPECT_TRUE(parseCommandLine(args({"read", "out.txt", "--no-calibration"}))
                    .commandLine->calibrationOptional);
}

TEST(CommandLine, UsageListsTheWindowOptionsAndBothBatchCommands) {
    const QString usage = velmora::usageText();
    // A new option has to be added to this list by hand; the test can't notice one that the usage
    // text leaves out.
    for (const char *part :
         {"--port", "--baud", "--simulate", "velmora read FILE", "velmora write FILE", "--force",
          "--quiet", "--version", "--no-verify", "--no-backup", "--all", "--no-calibration"})
        EXPECT_TRUE(usage.contains(QLatin1String(part))) << part;
}
