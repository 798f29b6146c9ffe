#include "app/batch_mode.h"

#include "app/run_port.h"
#include "charger/charger_commands.h"
#include "charger/serial_link.h"
#include "memfile/memory_file.h"
#include "model/calibration_fields.h"
#include "model/plain_memory_table.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace velmora {

namespace {

void say(const QString &text) {
    std::fprintf(stderr, "velmora: %s\n", qPrintable(text));
}

// Runs one charger command to its end on the application's own event loop.
int runCommand(ChargerCommand &command, bool quiet) {
    QObject::connect(&command, &ChargerCommand::memoryStarted, [quiet](int index) {
        if (!quiet)
            std::fprintf(stderr, "memory %d of %d\n", index + 1, MemoryTable::kMemoryRows);
    });
    QObject::connect(&command, &ChargerCommand::finished,
                     [] { QCoreApplication::exit(kExitDone); });
    QObject::connect(&command, &ChargerCommand::failed, [](const QString &message) {
        say(message);
        QCoreApplication::exit(kExitCharger);
    });
    command.start();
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

    QString error;
    const std::optional<RunPort> run = prepareRunPort(line, &error);
    if (!run) {
        say(error);
        return kExitCharger;
    }

    SerialLink link;
    link.setSettings(run->settings);
    const std::unique_ptr<ChargerCommand> command =
        line.mode == CommandLine::Mode::BatchRead
            ? ChargerCommand::readAll(link, table, calibration)
            : ChargerCommand::writeAll(link, table, calibration);
    const int status = runCommand(*command, line.quiet);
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
