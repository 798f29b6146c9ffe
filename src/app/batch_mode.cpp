#include "app/batch_mode.h"

#include "app/qt_message_filter.h"
#include "app/run_port.h"
#include "app/write_options.h"
#include "charger/charger_commands.h"
#include "charger/serial_link.h"
#include "memfile/memory_file.h"
#include "memfile/shown_text.h"
#include "model/calibration_fields.h"
#include "model/plain_memory_table.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace velmora {

namespace {

// Escaped as a whole as well, so that a port name from the command line cannot rewrite the
// terminal either; file names in the messages are already escaped, which this leaves as they are.
void say(const QString &text) {
    std::fprintf(stderr, "velmora: %s\n", qPrintable(escapeControlCharacters(text)));
}

// Runs one charger command to its end on the application's own event loop.
int runCommand(ChargerCommand &command, bool quiet) {
    QObject::connect(&command, &ChargerCommand::memoryStarted, [quiet](int index) {
        if (!quiet)
            std::fprintf(stderr, "memory %d of %d\n", index + 1, MemoryTable::kMemoryRows);
    });
    QObject::connect(&command, &ChargerCommand::finished,
                     [] { QCoreApplication::exit(kExitDone); });
    // A write refused by its check sent nothing, not even opened the port: the file is at fault.
    auto refused = std::make_shared<bool>(false);
    QObject::connect(&command, &ChargerCommand::refused, [refused] { *refused = true; });
    QObject::connect(&command, &ChargerCommand::failed, [refused](const QString &message) {
        say(message);
        QCoreApplication::exit(*refused ? kExitFile : kExitCharger);
    });
    command.start();
    return QCoreApplication::exec();
}

} // namespace

int runBatch(int argc, char **argv, const CommandLine &line) {
    keepQtMessagesOffTheTerminal();
    QCoreApplication app(argc, argv);
    const QString path = QFileInfo(line.file).absoluteFilePath();

    PlainMemoryTable table;
    PlainCalibrationFields calibration;
    if (line.mode == CommandLine::Mode::BatchRead) {
        // Whatever can be known before the charger is asked: a read that cannot be saved would
        // only keep the charger busy for nothing. A full disk still shows only at the save.
        if (const auto error = checkSaveTarget(path)) {
            say(*error);
            return kExitFile;
        }
        if (QFileInfo::exists(path) && !line.force) {
            say(QStringLiteral("\"%1\" exists; give --force to replace it.")
                    .arg(shownFileName(path)));
            return kExitFile;
        }
    } else if (const auto error = loadMemoryFile(path, table, calibration)) {
        // A bad file sends nothing: it is checked whole before the port is touched.
        say(*error);
        return kExitFile;
    }

    const RunPort run = prepareRunPort(line);
    SerialLink link;
    if (run.simulator)
        run.simulator->attachTo(link);
    link.setSettings(run.settings);
    const BackupStore backups(run.backupFolder);
    const std::unique_ptr<ChargerCommand> command =
        line.mode == CommandLine::Mode::BatchRead
            ? ChargerCommand::readAll(link, table, calibration)
            : ChargerCommand::writeAll(link, table, calibration,
                                       writeOptionsFor(line.writeSafety, backups));
    if (line.calibrationOptional)
        command->acceptMissingCalibration();
    QObject::connect(command.get(), &ChargerCommand::backupSaved, [](const QString &backup) {
        say(QStringLiteral("the charger's settings from before the write are kept in %1")
                .arg(shownFileName(backup)));
    });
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
