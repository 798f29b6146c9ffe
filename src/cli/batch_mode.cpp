#include "cli/batch_mode.h"

#include "app/backup_keeper.h"
#include "app/end_after_text.h"
#include "app/failure_text.h"
#include "app/planned_change_text.h"
#include "app/port_choice.h"
#include "app/program_language.h"
#include "app/qt_message_filter.h"
#include "app/settings_files.h"
#include "app/standard_streams.h"
#include "app/termination_requests.h"
#include "app/write_intent_keeper.h"
#include "charger/charger_commands.h"
#include "charger/charger_differences.h"
#include "charger/serial_link.h"
#include "charger/write_check.h"
#include "cli/batch_output.h"
#include "cli/batch_trace.h"
#include "cli/command_line_options.h"
#include "cli/diff_report.h"
#include "cli/port_commands.h"
#include "cli/run_port.h"
#include "memfile/csv_format.h"
#include "memfile/memory_file.h"
#include "memfile/shown_text.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <memory>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::BatchMode)
};

// The memory file that write and diff read, as messages name it.
QString shownInput(const CommandLine &line) {
    return line.fileIsStandardStream()
               ? Texts::tr("standard input")
               : Texts::tr("\"%1\"").arg(shownFileName(QFileInfo(line.file).absoluteFilePath()));
}

bool isCsvName(const QString &file) {
    return file.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
}

// Loads the memory file of write and diff, from standard input for "-". A file named *.csv is
// read as CSV, so that a CSV file with a fault is told it in CSV's words; standard input has no
// name, so there CSV is told by its header.
MemoryFileLoad loadInput(const CommandLine &line) {
    if (!line.fileIsStandardStream()) {
        const QString path = QFileInfo(line.file).absoluteFilePath();
        return loadMemoryFile(path, isCsvName(path) ? csvFileForm() : memoryFileForm());
    }
    const StandardInputRead input = readStandardInput(kMaxCsvFileBytes);
    if (!input.bytes)
        return {std::nullopt,
                {Failure::Kind::FileUnreadable, Place::table(),
                 Texts::tr("Cannot read standard input: %1").arg(input.error)}};
    return loadMemoryFileBytes(*input.bytes, Texts::tr("standard input"),
                               looksLikeCsv(*input.bytes) ? csvFileForm() : memoryFileForm());
}

// What read saves: CSV when asked or when the file's name says so.
const SettingsFileForm &outputForm(const CommandLine &line) {
    return line.csv || (!line.fileIsStandardStream() && isCsvName(line.file)) ? csvFileForm()
                                                                              : memoryFileForm();
}

// Whatever can be known before the charger is asked whether a read can be saved: a read that
// cannot be saved would only keep the charger busy for nothing. A full disk still shows only at
// the save.
std::optional<Failure> checkReadTarget(const CommandLine &line) {
    if (line.fileIsStandardStream())
        return std::nullopt;
    const QString path = QFileInfo(line.file).absoluteFilePath();
    if (auto failure = checkSaveTarget(path))
        return failure;
    if (QFileInfo::exists(path) && !line.force)
        return Failure{
            Failure::Kind::FileUnwritable, Place::table(),
            Texts::tr("\"%1\" exists; give --force to replace it.").arg(shownFileName(path))};
    return std::nullopt;
}

std::optional<Failure> saveOutput(const CommandLine &line, const ChargerSettings &settings) {
    if (!line.fileIsStandardStream()) {
        // Checked again as the file is put in place: one may have appeared while the charger
        // was read.
        const QString path = QFileInfo(line.file).absoluteFilePath();
        const ExistingFile existing = line.force ? ExistingFile::Replace : ExistingFile::Keep;
        auto failure = saveMemoryFile(path, settings, existing, outputForm(line));
        if (failure && !line.force && QFileInfo::exists(path))
            failure->detail = Texts::tr("%1; give --force to replace it.").arg(failure->detail);
        return failure;
    }
    MemoryFileBytes file =
        memoryFileBytes(Texts::tr("standard output"), settings, outputForm(line));
    if (!file.bytes)
        return std::move(file.failure);
    if (const auto error = writeStandardOutput(*file.bytes))
        return Failure{Failure::Kind::FileUnwritable, Place::table(),
                       Texts::tr("Cannot write standard output: %1").arg(*error)};
    return std::nullopt;
}

// The charger a run talks to: the port (or the simulator behind it), the link, the backups and
// the trace of the line, if one was asked for.
struct Charger {
    Charger(const CommandLine &line, BatchTrace *trace)
        : run(prepareRunPort(line)), backups(run.backupFolder), trace(trace) {
        if (run.simulator)
            run.simulator->attachTo(link);
        link.setSettings(run.settings);
        if (trace)
            link.setObserver(&trace->observer());
    }
    ~Charger() { link.setObserver(nullptr); }
    RunPort run;
    SerialLink link;
    BackupStore backups;
    BatchTrace *trace;
};

// "read", "write" or "diff": the command as the user typed it, for the trace's heading.
QString commandName(CommandLine::Mode mode) {
    for (const CommandLineCommand &command : commandLineCommands()) {
        if (command.mode == mode && command.name)
            return QLatin1String("velmora ") + QLatin1String(command.name);
    }
    return QStringLiteral("velmora");
}

// Says first when the last write to this charger was cut off; the command goes on.
void sayIfCutOff(const WriteIntentFind &found, const Charger &charger) {
    // The built-in simulator starts afresh each run: nothing of an earlier run is left in it.
    if (charger.run.simulator)
        return;
    const QString notice =
        cutOffNotice(found, charger.run.settings.portName, Frontend::CommandLine);
    if (!notice.isEmpty())
        say(notice);
}

void sayIfCutOff(const Charger &charger) {
    sayIfCutOff(cutOffWrite(charger.backups.folder(), charger.run.settings.portName), charger);
}

// A failed command in the command line's words.
QString failureMessage(const Failure &failure, const ChargerCommand &command,
                       const SerialLink &link) {
    return failureText(failure, Frontend::CommandLine,
                       {link.settings().portName, command.backupPath()});
}

// Runs one charger command to its end on the application's own event loop; a failure ends it
// with the status of its kind. A request to end (Ctrl+C, kill, a closed terminal) lets the text
// on its way finish, then stops the command; a second one ends the program once that text is
// out; a third ends it at once (the requests' own handler does that).
int runCommand(ChargerCommand &command, Charger &charger, TerminationRequests &requests,
               const CommandLine &line) {
    SerialLink &link = charger.link;
    const bool quiet = line.quiet;
    // Progress is for a person watching: a log or a pipe gets only what went wrong and the end.
    const bool showProgress = !quiet && isTerminal(stderr);
    QObject::connect(&command, &ChargerCommand::memoryStarted, &command, [showProgress](int index) {
        // The memory by its number, as every other output names it (0 to 9), then how far along.
        if (showProgress)
            std::fputs(
                terminalBytes(
                    Texts::tr("memory %1 (%2 of %3)\n").arg(index).arg(index + 1).arg(kMemoryCount),
                    stderr)
                    .constData(),
                stderr);
    });
    QObject::connect(&command, &ChargerCommand::finished, &command,
                     [] { QCoreApplication::exit(kExitDone); });
    QObject::connect(&command, &ChargerCommand::failed, &command,
                     [&command, &link](const Failure &failure) {
                         say(failureMessage(failure, command, link));
                         QCoreApplication::exit(exitStatusOf(failure.kind));
                     });
    QObject::connect(&command, &ChargerCommand::stopped, &command,
                     [&requests](const QString &summary, const QString &backupPath) {
                         say(stoppedText(summary, backupPath, Frontend::CommandLine));
                         QCoreApplication::exit(requests.exitStatus());
                     });
    QObject::connect(&requests, &TerminationRequests::requested, &command,
                     [&command, &link, &requests](const QString &name) {
                         if (requests.response() == TerminationRequests::Response::Stop) {
                             say(Texts::tr("%1: stopping once the command text on its way "
                                           "has gone out (a third time to end at once).")
                                     .arg(name));
                             command.stop();
                             return;
                         }
                         say(Texts::tr("%1 again: ending once the command text on its way "
                                       "has gone out (a third time to end at once).")
                                 .arg(name));
                         endOnceTextIsOut(link, requests.exitStatus());
                     });
    if (charger.trace)
        charger.trace->startCommand(LineTrace::heading(commandName(line.mode), link.settings()));
    command.start();
    return QCoreApplication::exec();
}

// A Read ALL whose memories and calibration values gather in `read`, which must outlive it.
std::unique_ptr<ChargerCommand> readInto(SerialLink &link, ChargerSettings &read) {
    auto command = ChargerCommand::readAll(link);
    QObject::connect(command.get(), &ChargerCommand::memoryRead, command.get(),
                     [&read](int, const MemorySettings &memory) { read.memories << memory; });
    QObject::connect(
        command.get(), &ChargerCommand::calibrationRead, command.get(),
        [&read](CalibrationField field, const QString &value) { read.calibration[field] = value; });
    return command;
}

int runRead(const CommandLine &line, TerminationRequests &requests, BatchTrace *trace) {
    if (const auto failure = checkReadTarget(line)) {
        say(failure->detail);
        return kExitFile;
    }
    const auto charger = std::make_unique<Charger>(line, trace);
    sayIfCutOff(*charger);
    ChargerSettings read;
    const auto command = readInto(charger->link, read);
    if (line.calibrationOptional)
        command->acceptMissingCalibration();
    const int status = runCommand(*command, *charger, requests, line);
    charger->link.close();
    if (status != kExitDone)
        return status;
    if (const auto failure = saveOutput(line, read)) {
        say(failure->detail);
        return kExitFile;
    }
    return kExitDone;
}

// Options for a dry run: the backup read tells what the write would change, then the write waits
// for approval, which never comes. No backup file is kept: nothing is written, and a kept one
// would push an older backup of a real write out of the store.
WriteOptions dryRunOptions(WriteOptions options) {
    options.safety.backup = true;
    options.keepBackup = [](const ChargerSettings &) { return KeptBackup{}; };
    options.confirmChanges = true;
    return options;
}

int runWrite(const CommandLine &line, TerminationRequests &requests, BatchTrace *trace) {
    // A bad file sends nothing: it is checked whole before the port is touched.
    const MemoryFileLoad input = loadInput(line);
    if (!input.loaded()) {
        say(input.failure.detail);
        return kExitFile;
    }
    const auto charger = std::make_unique<Charger>(line, trace);
    const WriteIntentKeeper intent(charger->backups.folder(), charger->run.settings.portName);
    sayIfCutOff(intent.earlier(), *charger);
    WriteOptions options{line.writeSafety, backupKeeperFor(charger->backups)};
    if (line.dryRun)
        options = dryRunOptions(std::move(options));
    const auto command =
        ChargerCommand::writeAll(charger->link, *input.settings,
                                 charger->run.simulator ? options : intent.recording(options));
    if (!charger->run.simulator)
        intent.watch(*command);
    if (line.calibrationOptional)
        command->acceptMissingCalibration();
    if (line.dryRun) {
        ChargerCommand *dryRun = command.get();
        auto status = std::make_shared<int>(kExitDone);
        QObject::connect(dryRun, &ChargerCommand::changesPlanned, dryRun,
                         [dryRun, status, &line](const PlannedChanges &changes) {
                             const QStringList lines =
                                 changes.isEmpty() ? QStringList{Texts::tr(
                                                         "Nothing on the charger would change.")}
                                                   : plannedChangeLines(changes);
                             if (!print(lines))
                                 *status = kExitFile;
                             dryRun->cancel();
                             if (!line.quiet)
                                 say(Texts::tr("nothing was written: this was a dry run"));
                         });
        QObject::connect(dryRun, &ChargerCommand::cancelled, dryRun,
                         [status] { QCoreApplication::exit(*status); });
    } else {
        QObject::connect(command.get(), &ChargerCommand::backupLacksCalibration, command.get(), [] {
            say(Texts::tr("the charger sent no calibration values, so the backup holds none; "
                          "the charger's calibration is left as it is"));
        });
        QObject::connect(
            command.get(), &ChargerCommand::backupSaved, command.get(), [](const QString &backup) {
                say(Texts::tr("the charger's settings from before the write are kept in %1")
                        .arg(shownFileName(backup)));
            });
    }
    const int status = runCommand(*command, *charger, requests, line);
    charger->link.close();
    return status;
}

int runDiff(const CommandLine &line, TerminationRequests &requests, BatchTrace *trace) {
    const MemoryFileLoad input = loadInput(line);
    if (!input.loaded()) {
        say(input.failure.detail);
        return kExitFile;
    }
    // The file is held to what a write of it would send; a value the charger cannot take has no
    // answer to "does the charger hold it".
    const WriteCheck wanted = checkWriteAll(*input.settings);
    if (!wanted.passed()) {
        QStringList problems;
        for (const WriteProblem &problem : wanted.problems)
            problems << problem.describe();
        say(Texts::tr("%1 cannot be compared with the charger: it holds what a write would "
                      "refuse to send.\n%2")
                .arg(shownInput(line), problems.join(QLatin1Char('\n'))));
        return kExitFile;
    }
    const auto charger = std::make_unique<Charger>(line, trace);
    sayIfCutOff(*charger);
    DiffReport report;
    report.file = line.file;
    report.port = charger->run.settings.portName;

    ChargerSettings held;
    const auto command = readInto(charger->link, held);
    // A charger without calibration values is still compared; its calibration shows as empty.
    command->acceptMissingCalibration();
    QObject::connect(command.get(), &ChargerCommand::failed, command.get(),
                     [&report, &command, &charger](const Failure &failure) {
                         report.readError = failureMessage(failure, *command, charger->link);
                         report.readErrorKind = QLatin1String(failureKindWord(failure.kind));
                     });
    const int status = runCommand(*command, *charger, requests, line);
    charger->link.close();
    if (endsBySignal(status))
        return status;
    if (status == kExitDone)
        report.differences = differencesFromCharger(held, wanted);
    else
        report.readFailed = true;

    if (line.json) {
        if (!print({QString::fromUtf8(diffReportJson(report))}))
            return kExitFile;
    } else if (!report.readFailed && !print(differenceLines(report.differences))) {
        return kExitFile;
    }
    const QString source = shownInput(line);
    if (report.readFailed) {
        say(Texts::tr("the charger could not be read, so it was not compared with %1").arg(source));
        return kExitCharger;
    }
    if (report.differences.isEmpty()) {
        if (!line.quiet)
            say(Texts::tr("the charger holds the settings of %1").arg(source));
        return kExitDone;
    }
    say(report.differences.size() == 1
            ? Texts::tr("the charger differs from %1 in 1 value").arg(source)
            : Texts::tr("the charger differs from %1 in %n values", "",
                        int(report.differences.size()))
                  .arg(source));
    return kExitDifferent;
}

} // namespace

int runBatch(int argc, char **argv, const CommandLine &line) {
    keepQtMessagesOffTheTerminal();
    QCoreApplication app(argc, argv);
    installProgramLanguage(app);
    if (const auto settingsProblem = setAsideUnusableSettings())
        say(*settingsProblem);
    // From the start: a request that comes before the command runs stops it before it sends.
    TerminationRequests requests;
    if (!requests.isActive())
        say(Texts::tr("Ctrl+C and kill will end the program at once: %1").arg(requests.error()));
    // Listing and looking for ports need no port chosen.
    const bool namesAPort =
        line.mode != CommandLine::Mode::Ports && line.mode != CommandLine::Mode::Find;
    if (!line.simulate && namesAPort) {
        if (const auto refusal = refuseUnnamedPort(line.port)) {
            say(*refusal);
            return kExitUsage;
        }
    }
    std::unique_ptr<BatchTrace> trace;
    if (!line.traceFile.isEmpty() && !line.traceIsStandardError() && !line.fileIsStandardStream() &&
        QFileInfo(line.traceFile).absoluteFilePath() == QFileInfo(line.file).absoluteFilePath()) {
        say(Texts::tr("--trace names the memory file itself; give the trace a file of its own."));
        return kExitUsage;
    }
    if (!line.traceFile.isEmpty()) {
        QString error;
        trace = BatchTrace::open(line.traceFile, &error);
        if (!trace) {
            say(error);
            return kExitFile;
        }
    }
    const int status = [&] {
        switch (line.mode) {
        case CommandLine::Mode::BatchRead:
            return runRead(line, requests, trace.get());
        case CommandLine::Mode::BatchWrite:
            return runWrite(line, requests, trace.get());
        case CommandLine::Mode::BatchDiff:
            return runDiff(line, requests, trace.get());
        case CommandLine::Mode::Ports:
            return runPorts(line);
        case CommandLine::Mode::Find:
            return runFind(line, requests);
        default:
            return kExitUsage;
        }
    }();
    // The command's own status stands: the charger's work is done however the trace went.
    if (trace) {
        if (const auto problem = trace->finish())
            say(*problem);
    }
    // A request that came after the command ended still ends the run by its signal.
    return requests.statusAfterRun(status);
}

} // namespace velmora
