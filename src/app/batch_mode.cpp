#include "app/batch_mode.h"

#include "app/qt_message_filter.h"
#include "app/run_port.h"
#include "app/termination_requests.h"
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

// Runs one charger command to its end on the application's own event loop. A request to end
// (Ctrl+C, kill, a closed terminal) lets the text on its way finish, then stops the command; a
// second one ends at once.
int runCommand(ChargerCommand &command, TerminationRequests &requests, bool quiet) {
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
    QObject::connect(&command, &ChargerCommand::stopped, [](const QString &summary) {
        say(summary);
        QCoreApplication::exit(kExitInterrupted);
    });
    QObject::connect(&requests, &TerminationRequests::requested, &command,
                     [&command, &requests](const QString &name) {
                         if (requests.count() == 1) {
                             say(QStringLiteral("%1: stopping once the command text on its way "
                                                "has gone out (once more to end at once).")
                                     .arg(name));
                             command.stop();
                             return;
                         }
                         say(QStringLiteral("%1 again: ended at once; the last command text may "
                                            "not have gone out whole.")
                                 .arg(name));
                         QCoreApplication::exit(kExitInterrupted);
                     });
    command.start();
    return QCoreApplication::exec();
}

} // namespace

int runBatch(int argc, char **argv, const CommandLine &line) {
    keepQtMessagesOffTheTerminal();
    QCoreApplication app(argc, argv);
    // From the start: a request that comes before the command runs stops it before it sends.
    TerminationRequests requests;
    if (!requests.isActive())
        say(QStringLiteral("Ctrl+C and kill will end the program at once: %1")
                .arg(requests.error()));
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
    WriteOptions options = writeOptionsFor(line.writeSafety, backups);
    // A backup that cannot be kept (a full disk, a folder that cannot be written) is a file
    // problem, not the charger's: a script must be able to tell the two apart.
    auto backupNotKept = std::make_shared<bool>(false);
    options.keepBackup = [keep = options.keepBackup, backupNotKept](
                             const MemoryTable &memories, const CalibrationFields &values) {
        KeptBackup kept = keep(memories, values);
        *backupNotKept = !kept.error.isEmpty();
        return kept;
    };
    const std::unique_ptr<ChargerCommand> command =
        line.mode == CommandLine::Mode::BatchRead
            ? ChargerCommand::readAll(link, table, calibration)
            : ChargerCommand::writeAll(link, table, calibration, std::move(options));
    QObject::connect(command.get(), &ChargerCommand::backupSaved, [](const QString &backup) {
        say(QStringLiteral("the charger's settings from before the write are kept in %1")
                .arg(shownFileName(backup)));
    });
    int status = runCommand(*command, requests, line.quiet);
    link.close();
    if (status == kExitCharger && *backupNotKept)
        status = kExitFile;
    if (status != kExitDone || line.mode == CommandLine::Mode::BatchWrite)
        return status;

    // Checked again as the file is put in place: one may have appeared while the charger was read.
    const ExistingFile existing = line.force ? ExistingFile::Replace : ExistingFile::Keep;
    if (const auto error = saveMemoryFile(path, table, calibration, existing)) {
        const bool appeared = !line.force && QFileInfo::exists(path);
        say(appeared ? *error + QStringLiteral("; give --force to replace it.") : *error);
        return kExitFile;
    }
    return kExitDone;
}

} // namespace velmora
