/*
 * Checks the notice shown when an earlier write was cut off, and the quoting of paths in the
 * command it suggests. The quoting is tried on a real `sh`, since what counts is that the pasted
 * command names the same file. The notice is built from a found record and checked for the phrases
 * it must and must not hold, for the window and for the command line.
 */
#include "app/write_intent_keeper.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// What a POSIX shell makes of `line`, one word a line.
QString wordsOf(const QString &line) {
    // The line goes into the command unquoted, so the shell splits and expands it. printf repeats
    // its format for each word: a b would come back as two lines, 'a b' as one. On a timeout the
    // returned text matches no path, so the comparison fails.
    QProcess shell;
    shell.start(QStringLiteral("sh"), {"-c", "printf '%s\\n' " + line});
    if (!shell.waitForFinished(10000))
        return QStringLiteral("(sh did not end)");
    return QString::fromUtf8(shell.readAllStandardOutput());
}

TEST(CutOffNoticeTest, AQuotedPathIsOneWordForTheShellExactlyAsItWas) {
    // Spaces, a single quote, variables, backticks, wildcards, a tab and shell operators: each
    // would split or change the path if it were left bare.
    const QString paths[] = {
        "/home/u/backups/charger-2024-05-01-143015.txt",
        "/home/u/my backups/charger.txt",
        "/home/u/it's here/$HOME/`x`/\"q\"/*.txt",
        "/home/u/tab\there;rm -rf x&|<>(){}!#~",
        "-starts-like-an-option",
    };
    for (const QString &path : paths) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(wordsOf(shellQuoted(path)), path + "\n");
    }
    // A plain one is left as it is, so the command reads as the user would type it.
    EXPECT_EQ(shellQuoted(paths[0]), paths[0]);
}

TEST(CutOffNoticeTest, TheNoticeNamesWhatTheRecordHolds) {
    // `sending` tells what was on its way: 3 makes the notice name memory 3, and -1 the
    // calibration values. The copies below change one field each.
    const WriteIntent memory{"/dev/ttyUSB0", "/b/my backup.txt", {2, 3}, true, 3};
    WriteIntent calibration = memory;
    calibration.sending = -1;
    WriteIntent unkept = memory;
    unkept.backupPath.clear();
    struct Case {
        const char *what;
        WriteIntentFind found;
        Frontend frontend;
        QStringList says;
        QStringList never;
    };
    // The backup path has a space, so the suggested command must show it in quotes. The window
    // names the file without a command, and without a backup neither a path nor a command is
    // offered.
    const Case cases[] = {
        {"nothing", {}, Frontend::CommandLine, {}, {"cut off"}},
        {"a memory, command line",
         {memory, {}, {}},
         Frontend::CommandLine,
         {"The last write to the charger on /dev/ttyUSB0 was cut off: memory 3 may hold a "
          "half-sent value.",
          "\n  velmora write '/b/my backup.txt' --port /dev/ttyUSB0 --no-backup"},
         {}},
        {"a memory, window",
         {memory, {}, {}},
         Frontend::Window,
         {"memory 3 may hold", "/b/my backup.txt: restore them"},
         {"velmora write"}},
        {"the calibration",
         {calibration, {}, {}},
         Frontend::CommandLine,
         {"its calibration values may hold a half-sent value"},
         {"memory 3"}},
        {"no backup",
         {unkept, {}, {}},
         Frontend::CommandLine,
         {"memory 3 may hold", "That write kept no backup"},
         {"velmora write"}},
        {"a damaged record",
         {std::nullopt, "cannot read /b/x.json: it is not a regular file", {}},
         Frontend::Window,
         {"may have been cut off", "cannot read /b/x.json: it is not a regular file"},
         {"may hold"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString notice = cutOffNotice(c.found, "/dev/ttyUSB0", c.frontend);
        // Only the row with nothing found expects no phrases, and its notice must be empty.
        EXPECT_EQ(notice.isEmpty(), c.says.isEmpty());
        for (const QString &text : c.says)
            EXPECT_TRUE(notice.contains(text)) << notice.toStdString();
        for (const QString &text : c.never)
            EXPECT_FALSE(notice.contains(text)) << notice.toStdString();
    }
}

} // namespace
