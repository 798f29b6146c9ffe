// The command line's conventions as a user meets them, through the real program in English and
// German: --help that fits a terminal, --version's lines, the short options, and progress that
// shows on a terminal only.
#include "program_run.h"
#include "pseudo_terminal.h"
#include "velmora_version.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Language {
    const char *name;
    const char *lang; // LANG, with LANGUAGE and LC_ALL unset
};
const Language kLanguages[] = {{"English", "C"}, {"German", "de_DE.UTF-8"}};

class CommandLineConventionsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Runs the program with settings and backups of its own, in the language `lang` sets. With
    // `terminal`, its standard error is that terminal instead of a pipe.
    ProgramRun run(const QStringList &arguments, const char *lang = "C",
                   PseudoTerminal *terminal = nullptr) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.path());
        env.insert("XDG_DATA_HOME", m_dir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("LANG", lang);
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "VELMORA_DEBUG"})
            env.remove(name);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        if (terminal) {
            env.insert("STDERR_TERMINAL", terminal->slavePath());
            process.setProcessEnvironment(env);
            process.start("bash", QStringList{"-c", "exec \"$0\" \"$@\" 2>\"$STDERR_TERMINAL\"",
                                              QStringLiteral(VELMORA_EXECUTABLE)} +
                                      arguments);
        } else {
            process.start(QStringLiteral(VELMORA_EXECUTABLE), arguments);
        }
        ProgramRun result = finishRun(process);
        EXPECT_TRUE(result.ended) << "still running";
        if (terminal)
            result.err = terminal->readAll();
        return result;
    }
    QString path(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
};

// LICENSE's line that starts with "Copyright", which --version must repeat.
QByteArray licenceCopyrightLine() {
    QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/LICENSE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("Copyright "))
            return line;
    }
    return {};
}

} // namespace

// Every line of --help fits a terminal of 80 columns, in each language; a German text is longer
// than its English one, so both are measured.
TEST_F(CommandLineConventionsTest, HelpFitsInEightyColumnsInEveryLanguage) {
    struct Case {
        Language language;
        const char *usageHeading; // shows that the text is in that language
    };
    const Case cases[] = {{kLanguages[0], "Usage:"}, {kLanguages[1], "Aufruf:"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language.name);
        const ProgramRun help = run({"--help"}, c.language.lang);
        ASSERT_EQ(help.status, 0);
        const QString text = QString::fromUtf8(help.out);
        ASSERT_TRUE(text.startsWith(QLatin1String(c.usageHeading))) << help.out.toStdString();
        const QStringList lines = text.split(QLatin1Char('\n'));
        EXPECT_GT(lines.size(), 30);
        for (const QString &line : lines)
            EXPECT_LE(line.size(), 80) << line.size() << ": " << line.toStdString();
    }
}

TEST_F(CommandLineConventionsTest, VersionNamesTheCopyrightAndTheLicence) {
    const QByteArray copyright = licenceCopyrightLine();
    ASSERT_FALSE(copyright.isEmpty()) << "LICENSE has no copyright line";
    struct Case {
        Language language;
        QByteArray licence;
    };
    const Case cases[] = {
        {kLanguages[0], "Licence: MIT License. Free software, without any warranty."},
        {kLanguages[1], "Lizenz: MIT License. Freie Software, ohne jede Gewährleistung."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language.name);
        const ProgramRun version = run({"--version"}, c.language.lang);
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.out,
                  "velmora " VELMORA_VERSION_STRING "\n" + copyright + "\n" + c.licence + "\n");
        EXPECT_EQ(version.err, "");
    }
}

// -q and -v do what --quiet and --version do, and --help names them beside their long forms.
TEST_F(CommandLineConventionsTest, ShortOptionsActAsTheirLongForms) {
    const ProgramRun longVersion = run({"--version"});
    const ProgramRun shortVersion = run({"-v"});
    EXPECT_EQ(shortVersion.status, 0) << shortVersion.err.toStdString();
    EXPECT_EQ(shortVersion.out, longVersion.out);

    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.isOpen());
    const ProgramRun quiet = run({"read", path("q.txt"), "--simulate", "-q"}, "C", &terminal);
    EXPECT_EQ(quiet.status, 0) << quiet.err.toStdString();
    EXPECT_EQ(quiet.err, "");
    EXPECT_TRUE(QFile::exists(path("q.txt")));

    const ProgramRun help = run({"--help"});
    for (const char *both : {"  -h, --help", "  -q, --quiet", "  -v, --version"})
        EXPECT_TRUE(help.out.contains(both)) << both;
}

// Progress is for a person at a terminal: it names each memory as every other output does (0 to
// 9) with how far along the command is, and a pipe or a log gets none of it.
TEST_F(CommandLineConventionsTest, ProgressShowsOnATerminalOnly) {
    struct Case {
        const char *what;
        bool terminal;
        QStringList options;
        bool progress;
    };
    const Case cases[] = {
        {"a terminal", true, {}, true},
        {"a pipe", false, {}, false},
        {"a terminal with --quiet", true, {"--quiet"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PseudoTerminal terminal;
        ASSERT_TRUE(terminal.isOpen());
        const ProgramRun read =
            run(QStringList{"read", path("out.txt"), "--simulate", "--force"} + c.options, "C",
                c.terminal ? &terminal : nullptr);
        EXPECT_EQ(read.status, 0) << read.err.toStdString();
        if (!c.progress) {
            EXPECT_EQ(read.err, "");
            continue;
        }
        QByteArray expected;
        for (int m = 0; m < 10; ++m)
            expected += "memory " + QByteArray::number(m) + " (" + QByteArray::number(m + 1) +
                        " of 10)\r\n";
        EXPECT_EQ(read.err, expected);
    }
}
