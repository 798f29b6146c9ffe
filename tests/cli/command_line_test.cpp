/*
 * Feeds argument lists to parseCommandLine and checks what comes back: either a filled-in command
 * line or an error text, one of which each test expects. Nearly all tests walk a table of cases,
 * parse each row on its own and compare the fields, so rows share no state and their order does
 * not matter. Accepted forms come first, then refused ones with the words their error must hold,
 * then the options of single commands. The last test takes its rows from the parser's own tables
 * of options and commands, pairing every option with every command. Nothing here starts the
 * program or opens a port.
 */
#include "charger/port_platform.h"
#include "cli/command_line.h"
#include "cli/command_line_options.h"

#include <QHash>

#include <gtest/gtest.h>

using velmora::CommandLine;
using velmora::parseCommandLine;
using Mode = CommandLine::Mode;

namespace {

// Builds the list as the parser expects it, without the program's name in front: args({}) is the
// command line of a user who typed nothing after it. Each byte becomes one Latin-1 character, so
// keep the literals ASCII.
QStringList args(std::initializer_list<const char *> list) {
    QStringList out;
    for (const char *a : list)
        out << QString::fromLatin1(a);
    return out;
}

} // namespace

// Each row spells out all the expected fields, also those its arguments leave alone, so an option
// that disturbs a neighbouring field fails here too.
TEST(CommandLine, AcceptsEveryDocumentedForm) {
    struct Case {
        QStringList arguments;
        Mode mode;
        // Empty when no port is given; the parser's own field is an optional.
        QString port;
        qint32 baud; // 0: none given
        bool simulate;
        // Empty when none is given. "-" is kept as it was typed, and it counts as a file and not
        // as an option.
        QString file;
        bool force;
        bool quiet;
    };
    // Options may stand before or after the command and its file. --help overrides a complete
    // command: read x.txt --help gives Mode::Help, and the file is expected to be empty, not
    // x.txt.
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
        // A value after "=", a single dash, and "--" before a file that looks like an option.
        {args({"--port=/dev/ttyUSB1", "--baud=9600"}),
         Mode::Window,
         "/dev/ttyUSB1",
         9600,
         false,
         {},
         false,
         false},
        {args({"-port", "/dev/ttyS1", "diff", "a.txt"}), Mode::BatchDiff, "/dev/ttyS1", 0, false,
         "a.txt", false, false},
        {args({"read", "--quiet", "--", "-odd.txt"}),
         Mode::BatchRead,
         {},
         0,
         false,
         "-odd.txt",
         false,
         true},
        {args({"read", "-", "--simulate"}), Mode::BatchRead, {}, 0, true, "-", false, false},
        {args({"diff", "-", "--json", "--quiet"}), Mode::BatchDiff, {}, 0, false, "-", false, true},
        {args({"-h"}), Mode::Help, {}, 0, false, {}, false, false},
        // The short forms are their long options.
        {args({"-v"}), Mode::Version, {}, 0, false, {}, false, false},
        {args({"-q", "write", "in.txt"}), Mode::BatchWrite, {}, 0, false, "in.txt", false, true},
        {args({"diff", "a.txt", "-q"}), Mode::BatchDiff, {}, 0, false, "a.txt", false, true},
        {args({"read", "x.txt", "--help"}), Mode::Help, {}, 0, false, {}, false, false},
        // A word that is no command is a memory file for the window, as a file manager gives it;
        // a file named like a command is given with its folder.
        {args({"settings.txt"}), Mode::Window, {}, 0, false, "settings.txt", false, false},
        {args({"--simulate", "/home/u/charger data.txt"}),
         Mode::Window,
         {},
         0,
         true,
         "/home/u/charger data.txt",
         false,
         false},
        {args({"./read", "--baud", "9600"}), Mode::Window, {}, 9600, false, "./read", false, false},
        {args({"--", "-odd.txt"}), Mode::Window, {}, 0, false, "-odd.txt", false, false},
    };
    for (const Case &c : cases) {
        // Names the row in a failure message. The join is for reading only: an argument with a
        // space in it, such as the path to "charger data.txt", looks like two there.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto result = parseCommandLine(c.arguments);
        // An ASSERT, because the next line dereferences the optional. It ends the whole test, so
        // the rows after a refused one are not run.
        ASSERT_TRUE(result.commandLine.has_value()) << result.error.toStdString();
        const CommandLine &line = *result.commandLine;
        EXPECT_EQ(line.mode, c.mode);
        // Turns an absent port into an empty string, to match how the table writes "none given";
        // the baud rate below does the same with 0.
        EXPECT_EQ(line.port.value_or(QString()), c.port);
        EXPECT_EQ(line.baudRate.value_or(0), c.baud);
        EXPECT_EQ(line.simulate, c.simulate);
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.force, c.force);
        EXPECT_EQ(line.quiet, c.quiet);
    }
}

// Covers unknown words and options, missing or unwanted values, wrong numbers of files, and
// options given to a command they don't belong to.
TEST(CommandLine, RefusedFormsSayWhatIsWrong) {
    struct Case {
        QStringList arguments;
        // A part of the error, not the whole of it, so wording around it can change freely. For
        // --baud 4800 the text has to offer the accepted rates, "19200 or 9600".
        const char *mentions;
    };
    // An option in the place of a value is not swallowed as one: in --port --baud 9600 the port is
    // what is missing, and --trace --quiet lacks its file. An option with "=" and nothing after it
    // is refused in the same way.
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
        {args({"diff", "a.txt", "--no-calibration"}), "--no-calibration belongs to read and write"},
        {args({"--no-calibration"}), "--no-calibration belongs to read and write"},
        {args({"--colour=red"}), "unknown option \"--colour\""},
        {args({"-x"}), "unknown option \"-x\""},
        {args({"--port="}), "--port needs a device"},
        {args({"--port", "--baud", "9600"}), "--port needs a device"},
        {args({"--simulate=yes"}), "--simulate takes no value"},
        {args({"--baud=300"}), "not \"300\""},
        {args({"diff"}), "diff needs exactly one FILE"},
        {args({"read", "x.txt", "--json"}), "--json belongs to diff"},
        {args({"diff", "x.txt", "--dry-run"}), "--dry-run belongs to write"},
        {args({"--quiet"}), "--quiet belongs to read, write, diff and find"},
        {args({"ports", "x.txt"}), "ports takes no FILE"},
        {args({"find", "--port-candidates="}), "--port-candidates needs a value"},
        {args({"find", "--port-candidates", ",,"}), "--port-candidates needs a value"},
        {args({"read", "x.txt", "--port-candidates", "a"}), "--port-candidates belongs to find"},
        {args({"find", "--port", "/dev/ttyS0"}),
         "--port belongs to the window, read, write and diff"},
        {args({"ports", "--quiet"}), "--quiet belongs to read, write, diff and find"},
        {args({"find", "--json"}), "--json belongs to diff and ports"},
        {args({"read", "x.txt", "-style", "fusion"}), "-style belongs to the window"},
        {args({"-style"}), "-style needs a value"},
        {args({"-"}), "unknown command \"-\""},
        // The window takes one file and only its own options; a misspelt command with its file
        // stays a misspelt command.
        {args({"settings.txt", "--force"}), "--force belongs to read"},
        {args({"a.txt", "b.txt"}), "unknown command \"a.txt\""},
        {args({"read", "x.txt", "--trace"}), "--trace needs a file"},
        {args({"read", "x.txt", "--trace", "--quiet"}), "--trace needs a file"},
        {args({"read", "x.txt", "--trace="}), "--trace needs a file"},
        {args({"--trace", "t.txt"}), "--trace belongs to read, write and diff"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto result = parseCommandLine(c.arguments);
        // An EXPECT is enough here: the error can be read whether or not the line was refused, and
        // the remaining rows still run.
        EXPECT_FALSE(result.commandLine.has_value());
        EXPECT_TRUE(result.error.contains(QLatin1String(c.mentions))) << result.error.toStdString();
        // One line: main puts the pointer to --help under it.
        EXPECT_FALSE(result.error.contains(QLatin1Char('\n'))) << result.error.toStdString();
    }
}

// The candidates are compared as an ordered list, so sorting them would fail.
TEST(CommandLine, PortsAndFindTakeNoFileAndFindItsCandidatesInOrder) {
    const auto ports = parseCommandLine(args({"ports", "--json"}));
    ASSERT_TRUE(ports.commandLine.has_value()) << ports.error.toStdString();
    EXPECT_EQ(ports.commandLine->mode, CommandLine::Mode::Ports);
    EXPECT_TRUE(ports.commandLine->json);
    EXPECT_TRUE(ports.commandLine->file.isEmpty());

    // The value is split at its commas, the space before COM3 is trimmed and the empty entry
    // between the two commas is dropped, which leaves three names. A value with nothing but commas
    // is refused, as the table of refused forms shows.
    const auto find =
        parseCommandLine(args({"find", "-q", "--port-candidates=/dev/pts/9, COM3,,/dev/ttyUSB0"}));
    ASSERT_TRUE(find.commandLine.has_value()) << find.error.toStdString();
    EXPECT_EQ(find.commandLine->mode, CommandLine::Mode::Find);
    EXPECT_TRUE(find.commandLine->quiet);
    EXPECT_EQ(find.commandLine->portCandidates,
              (QStringList{"/dev/pts/9", "COM3", "/dev/ttyUSB0"}));
    // Without the option, find tries every port detected.
    EXPECT_FALSE(parseCommandLine(args({"find"})).commandLine->portCandidates.has_value());
}

// Verifying and the backup are on unless switched off, while sending everything is off unless
// asked for.
TEST(CommandLine, WriteTakesBothSwitchesOffEachOnItsOwn) {
    struct Case {
        QStringList arguments;
        bool verify;
        bool backup;
        // Defaults to false so that only the --all row has to name it.
        bool sendAll = false;
    };
    // The switches work before the command, between it and the file, and after the file;
    // --no-backup write in.txt --simulate turns off the backup and leaves verify on.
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
        // Compares the three settings at once, so a switch that also moved another one would fail.
        EXPECT_EQ(result.commandLine->writeSafety,
                  (velmora::WriteSafety{c.verify, c.backup, c.sendAll}));
    }
    // The other modes keep both guarantees.
    EXPECT_EQ(parseCommandLine(args({"read", "out.txt"})).commandLine->writeSafety,
              velmora::WriteSafety{});
    // This setting lies outside WriteSafety and is checked by itself: off by default, and turned
    // on by --no-calibration for read as well as for write.
    EXPECT_FALSE(parseCommandLine(args({"read", "out.txt"})).commandLine->calibrationOptional);
    EXPECT_TRUE(parseCommandLine(args({"read", "out.txt", "--no-calibration"}))
                    .commandLine->calibrationOptional);
    EXPECT_FALSE(parseCommandLine(args({"write", "in.txt"})).commandLine->calibrationOptional);
    EXPECT_TRUE(parseCommandLine(args({"write", "in.txt", "--no-calibration"}))
                    .commandLine->calibrationOptional);
}

// The parser rewrites these options instead of passing on what was typed: a single dash in front,
// and the value as an argument of its own.
TEST(CommandLine, QtOptionsGoToQtInTheFormItReads) {
    struct Case {
        QStringList arguments;
        QByteArrayList qtArguments;
    };
    // --style=fusion comes out as the two arguments -style and fusion. The order need not be the
    // typed one: -reverse -platform offscreen comes out with -platform first. A line without such
    // options gives an empty list.
    const Case cases[] = {
        {args({"-style", "fusion"}), {"-style", "fusion"}},
        {args({"--style=fusion", "--simulate"}), {"-style", "fusion"}},
        {args({"-reverse", "-platform", "offscreen"}), {"-platform", "offscreen", "-reverse"}},
        {args({"--port", "/dev/ttyS0"}), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto result = parseCommandLine(c.arguments);
        ASSERT_TRUE(result.commandLine.has_value()) << result.error.toStdString();
        // These options belong to the window, so a line made of them still opens it.
        EXPECT_EQ(result.commandLine->mode, Mode::Window);
        EXPECT_EQ(result.commandLine->qtArguments, c.qtArguments);
    }
}

// Each flag is also checked to be off where the other one was given.
TEST(CommandLine, DryRunAndJsonBelongToTheirCommands) {
    const auto write = parseCommandLine(args({"write", "in.txt", "--dry-run"}));
    ASSERT_TRUE(write.commandLine.has_value()) << write.error.toStdString();
    EXPECT_TRUE(write.commandLine->dryRun);
    EXPECT_FALSE(write.commandLine->json);
    const auto diff = parseCommandLine(args({"diff", "in.txt", "--json"}));
    ASSERT_TRUE(diff.commandLine.has_value()) << diff.error.toStdString();
    EXPECT_TRUE(diff.commandLine->json);
    EXPECT_FALSE(diff.commandLine->dryRun);
}

// A trace goes to a file, or to standard error for "-", in either form of the option.
TEST(CommandLine, TraceTakesAFileOrDashForStandardError) {
    // The row with "-" twice shows that the file and the trace are told apart: read - --trace=-
    // uses the dash for both.
    const struct {
        QStringList arguments;
        const char *file;
        bool standardError;
    } cases[] = {
        {args({"read", "x.txt", "--trace", "t.txt"}), "t.txt", false},
        {args({"write", "x.txt", "--trace=t.txt"}), "t.txt", false},
        {args({"diff", "x.txt", "--trace", "-"}), "-", true},
        {args({"read", "-", "--trace=-"}), "-", true},
        {args({"read", "x.txt"}), "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const auto result = parseCommandLine(c.arguments);
        ASSERT_TRUE(result.commandLine.has_value()) << result.error.toStdString();
        // Without --trace the name is empty, and that must not count as standard error.
        EXPECT_EQ(result.commandLine->traceFile, QLatin1String(c.file));
        EXPECT_EQ(result.commandLine->traceIsStandardError(), c.standardError);
    }
}

TEST(CommandLine, UsageListsTheWindowOptionsAndBothBatchCommands) {
    // Only the presence of each part is checked, not its place or the layout around it.
    const QString usage = velmora::usageText();
    for (const char *part :
         {"--port", "--baud", "--simulate", "velmora [FILE]", "velmora read FILE",
          "velmora write FILE", "velmora diff FILE", "--force", "--quiet", "--version",
          "--no-verify", "--no-backup", "--dry-run", "--json", "--all", "--no-calibration"})
        EXPECT_TRUE(usage.contains(QLatin1String(part))) << part;
    // The example port is the platform's: COM3 on Windows, /dev/ttyUSB0 on Linux.
    EXPECT_TRUE(usage.contains(velmora::examplePortName()))
        << qPrintable(velmora::examplePortName());
}

// Each option of the table, given to each command: taken where the table says it belongs and
// refused, naming the command it belongs to, everywhere else; one that stands alone wins.
TEST(CommandLine, EveryOptionIsTakenByTheCommandsItBelongsToOnly) {
    // A value each option with a value accepts.
    const QHash<QString, QString> values{{"port", "/dev/ttyUSB1"},
                                         {"baud", "9600"},
                                         {"port-candidates", "/dev/ttyUSB1,COM3"},
                                         {"trace", "trace.txt"}};
    // An option added to the table is tested without a change here, unless it takes a value: then
    // it needs an entry in the values above, or the ASSERT below stops the test.
    for (const velmora::CommandLineOption &option : velmora::commandLineOptions()) {
        const QString name = QString::fromLatin1(option.name);
        QStringList given{"--" + name};
        // A null valueName marks a switch that takes no value.
        if (option.valueName) {
            ASSERT_TRUE(values.contains(name)) << "no value to give --" << option.name;
            given.append(values.value(name));
        }
        // The option goes in front of the command, so --baud with read is parsed as --baud 9600
        // read f.txt.
        for (const velmora::CommandLineCommand &command : velmora::commandLineCommands()) {
            QStringList arguments = given;
            // The entry without a name adds no word to the line.
            if (command.name)
                arguments << QString::fromLatin1(command.name);
            // The file has to be right for the command, or the refusal would be about FILE and not
            // about the option: read without one is refused, and so is ports with one.
            if (command.takesFile)
                arguments << "f.txt";
            SCOPED_TRACE(arguments.join(' ').toStdString());
            const auto result = parseCommandLine(arguments);
            // An empty set of commands marks an option that stands alone. It is accepted beside
            // any command, and the mode is then its own and not the command's.
            if (option.commands.isEmpty()) {
                ASSERT_TRUE(result.commandLine.has_value()) << result.error.toStdString();
                EXPECT_TRUE(result.commandLine->mode == Mode::Help ||
                            result.commandLine->mode == Mode::Version);
            } else if (option.commands.contains(command.mode)) {
                ASSERT_TRUE(result.commandLine.has_value()) << result.error.toStdString();
                // Taking the option must not change which command runs.
                EXPECT_EQ(result.commandLine->mode, command.mode);
            } else {
                EXPECT_FALSE(result.commandLine.has_value());
                // The error must begin with the option's long name, so a refusal for some other
                // reason does not pass; find with --json gives "--json belongs to diff and ports".
                EXPECT_TRUE(result.error.startsWith("--" + name + " belongs to "))
                    << result.error.toStdString();
            }
        }
    }
}
