/*
 * Runs the graphical program from a parsed command line to its exit status. The order of the
 * locals matters: the application comes before the window, and the simulator and the termination
 * requests are tied to the window once it exists. They are destroyed in reverse, so the requests
 * go before the window their callback uses, and the window before the application.
 */
#include "app/window_program.h"

#include "app/application_identity.h"
#include "app/program_language.h"
#include "app/qt_message_filter.h"
#include "app/settings_files.h"
#include "app/termination_requests.h"
#include "cli/command_line.h"
#include "cli/run_port.h"
#include "window/desktop_identity.h"
#include "window/main_window.h"
#include "window/settings_problem_box.h"
#include "window/window_termination.h"

#include <QApplication>

#include <vector>

namespace velmora {

int runWindow(int argc, char **argv, const CommandLine &line) {
    // Qt gets its own options in the form it reads, and none of ours, which it would not know.
    QByteArrayList qtArguments{QByteArray(argc > 0 ? argv[0] : "velmora")};
    qtArguments += line.qtArguments;
    std::vector<char *> qtArgv;
    for (QByteArray &argument : qtArguments)
        qtArgv.push_back(argument.data());
    // The null entry ends the array as main's argv does and is not counted: a lone program name
    // gives a count of 1 and two entries. QApplication keeps referring to the count and the array,
    // so both, and the byte arrays they point into, must stay unchanged in place while it lives.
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
    // Held back until the window is shown, although the problem was found before the window was
    // made.
    if (settingsProblem)
        showSettingsProblem(window, *settingsProblem);
    if (!line.file.isEmpty())
        window.openFile(line.file);
    const int status = app.exec();
    // A window closed on a request ends by its signal, as batch mode does.
    return requests.statusAfterRun(status);
}

} // namespace velmora
