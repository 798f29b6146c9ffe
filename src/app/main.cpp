/*
 * Turns the arguments into a parsed command line, whose mode picks one of three routes: printed
 * usage text, a batch command or the window. No application object exists while that choice is
 * made, so each route is handed argc and argv. What the route returns becomes the exit status, by
 * way of endProcess for a batch run or an in-process window.
 */
#include "app/application_identity.h"
#include "app/display_check.h"
#include "app/exit_status.h"
#include "app/program_language.h"
#include "app/standard_streams.h"
#include "app/termination_requests.h"
#include "cli/batch_mode.h"
#include "cli/command_line.h"

#ifdef VELMORA_WINDOW_IN_PROCESS
#include "app/window_program.h"
#else
#include "app/window_launch.h"
#endif

#include <QCoreApplication>

#include <cstdio>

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
        // Both texts go into one arg() call, which substitutes in a single pass: a "%2" inside the
        // error text stays as it is.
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
    // Starts at 1 to leave out the program's name; without arguments the list stays empty.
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
    // Only Window mode gets here. The check precedes any window code because Qt aborts the process
    // when it can't connect to a display.
    if (windowHasNoDisplay(line.qtArguments))
        return reportNoDisplay(argc, argv);
#ifdef VELMORA_WINDOW_IN_PROCESS
    return endProcess(runWindow(argc, argv, line));
#else
    return startWindowProgram(argc, argv);
#endif
}
