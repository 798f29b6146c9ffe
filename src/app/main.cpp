#include "app/application_identity.h"
#include "app/batch_mode.h"
#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/main_window.h"
#include "app/run_port.h"
#include "velmora_version.h"

#include <QApplication>

#include <cstdio>

using namespace velmora;

int main(int argc, char **argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const CommandLineResult parsed = parseCommandLine(arguments);
    if (!parsed.commandLine) {
        std::fprintf(stderr, "velmora: %s\n\n%s", qPrintable(parsed.error),
                     qPrintable(usageText()));
        return kExitUsage;
    }
    const CommandLine &line = *parsed.commandLine;
    switch (line.mode) {
    case CommandLine::Mode::Help:
        std::fputs(qPrintable(usageText()), stdout);
        return kExitDone;
    case CommandLine::Mode::Version:
        std::printf("velmora %s\n", VELMORA_VERSION_STRING);
        return kExitDone;
    case CommandLine::Mode::BatchRead:
    case CommandLine::Mode::BatchWrite:
        setApplicationNames();
        return runBatch(argc, argv, line);
    case CommandLine::Mode::Window:
        break;
    }

    QApplication app(argc, argv);
    setApplicationNames();
    setDesktopIdentity();
    const RunPort run = prepareRunPort(line);
    MainWindow window(run.settings);
    window.setBackupFolder(run.backupFolder);
    if (run.simulator) {
        run.simulator->attachTo(window.link());
        window.setSimulatorPort(SimulatedCharger::portName());
    }
    window.show();
    return app.exec();
}
