#include "app/batch_mode.h"

#include "app/port_choice.h"
#include "app/simulated_charger.h"
#include "charger/charger_commands.h"
#include "charger/serial_link.h"
#include "memfile/memory_file.h"
#include "table/calibration_fields.h"
#include "table/plain_memory_table.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace velmora {

namespace {

void say(const QString &text) {
    std::fprintf(stderr, "velmora: %s\n", qPrintable(text));
}

// Runs one charger command to its end on the application's own event loop.
int runCommand(ChargerCommand *command, bool quiet) {
    QObject::connect(command, &ChargerCommand::memoryStarted, [quiet](int index) {
        if (!quiet)
            std::fprintf(stderr, "memory %d of %d\n", index + 1, MemoryTable::kMemoryRows);
    });
    QObject::connect(command, &ChargerCommand::finished, [] { QCoreApplication::exit(kExitDone); });
    QObject::connect(command, &ChargerCommand::failed, [](const QString &message) {
        say(message);
        QCoreApplication::exit(kExitCharger);
    });
    command->start();
    return QCoreApplication::exec();
}

} // namespace

int runBatch(int argc, char **argv, const CommandLine &line) {
    QCoreApplication app(argc, argv);
    const QString path = QFileInfo(line.file).absoluteFilePath();

    PlainMemoryTable table;
    PlainCalibrationFields calibration;
    if (line.mode == CommandLine::Mode::BatchRead) {
        if (QFileInfo::exists(path) && !line.force) {
            say(QStringLiteral("\"%1\" exists; give --force to replace it.").arg(path));
            return kExitFile;
        }
    } else if (const auto error = loadMemoryFile(path, table, calibration)) {
        // A bad file sends nothing: it is checked whole before the port is touched.
        say(*error);
        return kExitFile;
    }

    PortSettings port = portForRun(line.port, line.baudRate);
    std::unique_ptr<SimulatedCharger> simulator;
    if (line.simulate) {
        QString error;
        simulator = SimulatedCharger::start(port.baudRate, &error);
        if (!simulator) {
            say(error);
            return kExitCharger;
        }
        port.portName = simulator->devicePath();
    }

    SerialLink link;
    link.setSettings(port);
    ChargerCommand *command = line.mode == CommandLine::Mode::BatchRead
                                  ? ChargerCommand::readAll(link, table, calibration, &app)
                                  : ChargerCommand::writeAll(link, table, calibration, &app);
    const int status = runCommand(command, line.quiet);
    link.close();
    if (status != kExitDone || line.mode == CommandLine::Mode::BatchWrite)
        return status;

    if (const auto error = saveMemoryFile(path, table, calibration)) {
        say(*error);
        return kExitFile;
    }
    return kExitDone;
}

} // namespace velmora
