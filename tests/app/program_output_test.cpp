// What the real program, run as a child process, says on standard error in the environments a
// user starts it in: without a display, and with Qt's logging variables.
#include "program_run.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// A standard error that failed a comparison, shown as its text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QByteArray &bytes, std::ostream *out) {
    *out << '"' << bytes.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Each change is "NAME=value" or "-NAME" (removed).
using EnvironmentChanges = std::vector<std::string>;

class ProgramOutputTest : public ::testing::Test {
protected:
    // Runs the program with settings and backups of its own, in the English of the C locale
    // unless `changes` say otherwise; waits `wait` ms for it to end.
    ProgramRun run(const QStringList &arguments, const EnvironmentChanges &changes,
                   int wait = 30000) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", m_dir.path());
        env.insert("XDG_DATA_HOME", m_dir.path());
        env.insert("LC_ALL", "C");
        for (const char *name : {"LANGUAGE", "VELMORA_DEBUG", "QT_LOGGING_RULES", "QT_LOGGING_CONF",
                                 "QT_DEBUG_PLUGINS"})
            env.remove(name);
        for (const std::string &change : changes) {
            const QString text = QString::fromStdString(change);
            if (text.startsWith('-'))
                env.remove(text.mid(1));
            else
                env.insert(text.section('=', 0, 0), text.section('=', 1));
        }
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(VELMORA_EXECUTABLE), arguments);
        EXPECT_TRUE(process.waitForStarted());
        return finishRun(process, wait);
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

const EnvironmentChanges kNoDisplay{"-DISPLAY", "-WAYLAND_DISPLAY", "-QT_QPA_PLATFORM"};

EnvironmentChanges withNoDisplay(EnvironmentChanges more) {
    more.insert(more.begin(), kNoDisplay.begin(), kNoDisplay.end());
    return more;
}

} // namespace

// Without a display the window says so in one line, in the user's language, and ends with the
// usage status instead of Qt's abort.
TEST_F(ProgramOutputTest, TheWindowWithoutADisplaySaysSoInOneLine) {
    struct Case {
        const char *name;
        EnvironmentChanges changes;
        QByteArray line;
    };
    const std::vector<Case> cases{
        {"English", withNoDisplay({}),
         "velmora: no display found (DISPLAY and WAYLAND_DISPLAY are not set), so the window "
         "cannot open; the commands read, write and diff work without one (velmora --help)\n"},
        {"German", withNoDisplay({"-LC_ALL", "-LC_MESSAGES", "LANG=de_DE.UTF-8"}),
         "velmora: kein Bildschirm gefunden (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt), "
         "daher lässt sich das Fenster nicht öffnen; die Befehle read, write und diff laufen "
         "auch ohne (velmora --help)\n"},
        {"empty variables",
         {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="},
         "velmora: no display found (DISPLAY and WAYLAND_DISPLAY are not set), so the window "
         "cannot open; the commands read, write and diff work without one (velmora --help)\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun result = run({"--simulate"}, c.changes, 10000);
        ASSERT_TRUE(result.ended);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, c.line);
        EXPECT_TRUE(result.out.isEmpty());
    }
}

// A platform chosen by the user is Qt's to judge, display or not; batch mode needs none.
TEST_F(ProgramOutputTest, AChosenPlatformAndTheBatchCommandsNeedNoDisplay) {
    const ProgramRun byOption = run({"--simulate", "-platform", "offscreen"}, kNoDisplay, 2000);
    EXPECT_FALSE(byOption.ended) << byOption.err.toStdString();
    const ProgramRun byVariable =
        run({"--simulate"}, withNoDisplay({"QT_QPA_PLATFORM=offscreen"}), 2000);
    EXPECT_FALSE(byVariable.ended) << byVariable.err.toStdString();
    // A display named on the command line is Qt's to open (or to refuse in its own words).
    const ProgramRun byDisplay = run({"--simulate", "-display", ":7"}, kNoDisplay, 5000);
    EXPECT_FALSE(byDisplay.err.contains("no display found")) << byDisplay.err.toStdString();
    const ProgramRun batch = run({"read", path("sim.txt"), "--simulate", "--quiet"}, kNoDisplay);
    EXPECT_EQ(batch.status, 0) << batch.err.toStdString();
    EXPECT_TRUE(batch.err.isEmpty()) << batch.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("sim.txt")));
}

// The program's own categories are off until a rule turns one on; then only that one speaks.
TEST_F(ProgramOutputTest, QtLoggingRulesTurnOnTheProgramsCategories) {
    const QStringList read{"read", path("sim.txt"), "--simulate", "--quiet", "--force"};
    const ProgramRun quiet = run(read, {});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");

    const ProgramRun link = run(read, {"QT_LOGGING_RULES=velmora.link.debug=true"});
    EXPECT_EQ(link.status, 0);
    EXPECT_TRUE(link.err.contains("velmora: velmora.link: sending \"S0\\r\"\n"))
        << link.err.toStdString();
    EXPECT_TRUE(link.err.contains("velmora: velmora.link: reply of ")) << link.err.toStdString();
    EXPECT_TRUE(link.err.contains(" bytes after ")) << link.err.toStdString();
    EXPECT_FALSE(link.err.contains("velmora.file")) << link.err.toStdString();

    const ProgramRun file = run(read, {"QT_LOGGING_RULES=velmora.file.debug=true"});
    EXPECT_EQ(file.status, 0);
    const QFileInfo saved(path("sim.txt"));
    EXPECT_EQ(file.err, "velmora: velmora.file: saved \"" + saved.absoluteFilePath().toUtf8() +
                            "\" " + QByteArray::number(saved.size()) + " bytes\n");
}

// Qt's own variables reach Qt's categories as in any Qt program, though its warnings are kept
// off the terminal by default.
TEST_F(ProgramOutputTest, QtsOwnLoggingVariablesStillWork) {
    const QStringList window{"--simulate", "-platform", "offscreen"};
    const EnvironmentChanges noRuntimeDir{"-XDG_RUNTIME_DIR"}; // Qt warns about it
    EXPECT_EQ(run(window, noRuntimeDir, 2000).err, "");

    const ProgramRun warnings =
        run(window, {"-XDG_RUNTIME_DIR", "QT_LOGGING_RULES=*.warning=true"}, 2000);
    EXPECT_TRUE(warnings.err.contains("velmora: Qt: QStandardPaths: XDG_RUNTIME_DIR not set"))
        << warnings.err.toStdString();

    const ProgramRun plugins = run(window, {"QT_DEBUG_PLUGINS=1"}, 2000);
    EXPECT_TRUE(plugins.err.contains("velmora: qt.core.plugin")) << plugins.err.toStdString();
}
