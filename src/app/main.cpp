#include "app/application_identity.h"
#include "app/display_check.h"
#include "app/exit_status.h"
#include "app/program_language.h"
#include "app/qt_message_filter.h"
#include "app/settings_files.h"
#include "app/standard_streams.h"
#include "app/termination_requests.h"
#include "cli/batch_mode.h"
#include "cli/command_line.h"
#include "cli/run_port.h"
#include "window/main_window.h"
#include "window/window_termination.h"

#include <QApplication>

#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

// The usage error, the help or the version, in the user's language: the command line is parsed
// before any application exists, so the translation comes in here and the line is parsed again with
// it.
int showUsage(int argc, char **argv, const QStringList &arguments) {
    QCoreApplication app(argc, argv);
    installProgramLanguage(app);
    const CommandLineResult parsed = parseCommandLine(arguments);
    if (!parsed.commandLine) {
        const QString error = QStringLiteral("velmora: %1\n%2\n").arg(parsed.error, usageHint());
        std::fputs(terminalBytes(error, stderr).constData(), stderr);
        return kExitUsage;
    }
    const QString text =
        parsed.commandLine->mode == CommandLine::Mode::Version ? versionText() : usageText();
    std::fputs(terminalBytes(text, stdout).constData(), stdout);
    return kExitDone;
}

} // namespace

int main(int argc, char **argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineResult parsed = parseCommandLine(arguments);
    if (!parsed.commandLine)
        return showUsage(argc, argv, arguments);
    const CommandLine &line = *parsed.commandLine;
    switch (line.mode) {
    case CommandLine::Mode::Help:
    case CommandLine::Mode::Version:
        return showUsage(argc, argv, arguments);
    case CommandLine::Mode::BatchRead:
    case CommandLine::Mode::BatchWrite:
    case CommandLine::Mode::BatchDiff:
    case CommandLine::Mode::Ports:
    case CommandLine::Mode::Find:
        setApplicationNames();
        return endProcess(runBatch(argc, argv, line));
    case CommandLine::Mode::Window:
        break;
    }
    if (windowHasNoDisplay(line.qtArguments))
        return reportNoDisplay(argc, argv);

    // Qt gets its own options in the form it reads, and none of ours, which it would not know.
    QByteArrayList qtArguments{QByteArray(argc > 0 ? argv[0] : "velmora")};
    qtArguments += line.qtArguments;
    std::vector<char *> qtArgv;
    for (QByteArray &argument : qtArguments)
        qtArgv.push_back(argument.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtArguments.size());

    keepQtMessagesOffTheTerminal();
    QApplication app(qtArgc, qtArgv.data());
    installProgramLanguage(app);
    setApplicationNames();
    setDesktopIdentity();
    const std::optional<QString> settingsProblem = setAsideUnusableSettings();
    const RunPort run = prepareRunPort(line);
    MainWindow window(run.settings);
    window.setBackupFolder(run.backupFolder);
    if (run.simulator) {
        run.simulator->attachTo(window.link());
        window.setSimulatorPort(SimulatedCharger::portName());
    }
    TerminationRequests requests;
    closeOnTerminationRequests(requests, window,
                               [&] { endWindowAfterText(window, requests.exitStatus()); });
    window.show();
    if (settingsProblem)
        showSettingsProblem(window, *settingsProblem);
    const int status = app.exec();
    // A window closed on a request ends by its signal, as batch mode does.
    return endProcess(requests.statusAfterRun(status));
}
