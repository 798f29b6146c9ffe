// link_bench: how long Read ALL and Write ALL take over a real pseudo-terminal, against the least
// the line speed and the pacing allow, and what they cost in CPU on the program's side.
//
// The charger is the charger-sim program in a child process, so this process's CPU time is the
// program side alone (event loop, link, commands, parser) and the charger's is measured apart.

#include "charger/charger_commands.h"
#include "charger/line_format.h"
#include "charger/line_trace.h"
#include "charger/port_settings.h"
#include "charger/serial_link.h"
#include "memfile/backup_store.h"
#include "memfile/memory_file_format.h"
#include "model/charger_settings.h"
#include "program_run.h"
#include "sim_process.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <vector>

using Nanoseconds = std::chrono::nanoseconds;

namespace {

using velmora::ChargerCommand;
using velmora::ChargerSettings;
using velmora::SerialLink;
using velmora::bench::IoCounters;
using velmora::bench::SimProcess;

constexpr int kDefaultRounds = 5;

using CommandFactory =
    std::function<std::unique_ptr<ChargerCommand>(SerialLink &, ChargerSettings &)>;

// Read ALL into the bench's settings, as the window fills its model.
std::unique_ptr<ChargerCommand> readAllInto(SerialLink &link, ChargerSettings &settings) {
    auto command = ChargerCommand::readAll(link);
    ChargerCommand *read = command.get();
    QObject::connect(read, &ChargerCommand::readStarted, read,
                     [&settings] { settings.memories.clear(); });
    QObject::connect(read, &ChargerCommand::memoryRead, read,
                     [&settings](int, const velmora::MemorySettings &memory) {
                         settings.memories.append(memory);
                     });
    QObject::connect(read, &ChargerCommand::calibrationRead, read,
                     [&settings](velmora::CalibrationField field, const QString &value) {
                         settings.calibration[field] = value;
                     });
    return command;
}

// One run of one command.
struct Round {
    Nanoseconds wall{0};
    Nanoseconds cpu{0};         // this process
    Nanoseconds simCpu{0};      // the charger-sim process
    std::uint64_t sent = 0;     // by the program, as the charger read them
    std::uint64_t received = 0; // by the program, as the charger wrote them
    // Sizes of the reply blocks the command waited for and handed on (a read's blocks; a write
    // only drains its replies).
    std::vector<std::uint64_t> awaitedReplies;

    std::uint64_t awaitedBytes() const {
        std::uint64_t sum = 0;
        for (const std::uint64_t size : awaitedReplies)
            sum += size;
        return sum;
    }
};

Nanoseconds processCpu() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto time = [](const timeval &t) {
        return std::chrono::seconds{t.tv_sec} + std::chrono::microseconds{t.tv_usec};
    };
    return time(usage.ru_utime) + time(usage.ru_stime);
}

class Bench {
public:
    Bench(SimProcess &sim, SerialLink &link) : m_sim(sim), m_link(link) {}

    // Runs one command to its end and measures it; nullopt with `error` set when it failed.
    std::optional<Round> run(const CommandFactory &factory, QString &error) {
        const std::unique_ptr<ChargerCommand> command = factory(m_link, m_settings);
        QEventLoop loop;
        std::vector<std::uint64_t> replies;
        // The blocks the link collected, that is waited for; what a write drains while it goes on
        // sending reaches the serial log too, but overlaps the pauses.
        QObject::connect(&m_link, &SerialLink::replyCollected, command.get(),
                         [&](const QByteArray &block) { replies.push_back(block.size()); });
        QObject::connect(command.get(), &ChargerCommand::finished, &loop, [&] { loop.exit(0); });
        QObject::connect(command.get(), &ChargerCommand::failed, &loop,
                         [&](const velmora::Failure &failure) {
                             error = failure.detail;
                             loop.exit(1);
                         });

        // The charger's counters are read outside the timed span: they cost a file read each.
        Nanoseconds simCpuBefore{0};
        IoCounters lineBefore;
        std::string failure;
        if (!m_sim.cpuTime(simCpuBefore, failure) || !m_sim.ioCounters(lineBefore, failure)) {
            error = QString::fromStdString(failure);
            return std::nullopt;
        }
        const Nanoseconds cpuBefore = processCpu();
        const auto wallBefore = std::chrono::steady_clock::now();

        command->start();
        const int result = loop.exec();

        const auto wallAfter = std::chrono::steady_clock::now();
        const Nanoseconds cpuAfter = processCpu();
        Nanoseconds simCpuAfter{0};
        IoCounters lineAfter;
        if (!m_sim.cpuTime(simCpuAfter, failure) || !m_sim.ioCounters(lineAfter, failure)) {
            error = QString::fromStdString(failure);
            return std::nullopt;
        }
        if (result != 0)
            return std::nullopt;

        Round round;
        round.wall = wallAfter - wallBefore;
        round.cpu = cpuAfter - cpuBefore;
        round.simCpu = simCpuAfter - simCpuBefore;
        round.sent = lineAfter.readBytes - lineBefore.readBytes;
        round.received = lineAfter.writtenBytes - lineBefore.writtenBytes;
        round.awaitedReplies = std::move(replies);
        return round;
    }

    // Every memory's number and values and both calibration texts, to compare two reads.
    QStringList snapshot() const {
        QStringList texts;
        for (const velmora::MemorySettings &memory : m_settings.memories) {
            texts << memory.number;
            for (const velmora::MemoryField field : velmora::kMemoryFields)
                texts << memory[field];
        }
        texts << m_settings.calibration.mA << m_settings.calibration.mV;
        return texts;
    }

    int memoryCount() const { return int(m_settings.memories.size()); }
    const ChargerSettings &settings() const { return m_settings; }

private:
    SimProcess &m_sim;
    SerialLink &m_link;
    ChargerSettings m_settings;
};

struct Options {
    int rounds = kDefaultRounds;
    int baud = velmora::kDefaultBaudRate;
    bool trace = false;
};

std::optional<Options> parseOptions(const QCoreApplication &app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times Read ALL and Write ALL against charger-sim on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption rounds(
        QStringLiteral("rounds"),
        QStringLiteral("Timed runs of each command (default %1).").arg(kDefaultRounds),
        QStringLiteral("N"));
    const QCommandLineOption baud(QStringLiteral("baud"),
                                  QStringLiteral("Line speed, 19200 (default) or 9600."),
                                  QStringLiteral("B"));
    const QCommandLineOption trace(
        QStringLiteral("trace"),
        QStringLiteral("Trace every byte on the line into lines kept in memory, as the window's "
                       "traffic view does."));
    parser.addOption(rounds);
    parser.addOption(baud);
    parser.addOption(trace);
    parser.process(app);

    Options options;
    options.trace = parser.isSet(trace);
    bool ok = true;
    if (parser.isSet(rounds))
        options.rounds = parser.value(rounds).toInt(&ok);
    if (!ok || options.rounds < 1) {
        std::fprintf(stderr, "link_bench: --rounds takes a whole number of at least 1\n");
        return std::nullopt;
    }
    if (parser.isSet(baud))
        options.baud = parser.value(baud).toInt(&ok);
    if (!ok || !velmora::isSupportedBaudRate(options.baud)) {
        std::fprintf(stderr, "link_bench: --baud takes 19200 or 9600\n");
        return std::nullopt;
    }
    return options;
}

double seconds(Nanoseconds time) {
    return std::chrono::duration<double>(time).count();
}

double milliseconds(Nanoseconds time) {
    return std::chrono::duration<double, std::milli>(time).count();
}

Nanoseconds median(std::vector<Nanoseconds> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    if (values.size() % 2 == 1)
        return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

// The time the bytes themselves take on the line, as if nothing overlapped.
Nanoseconds lineTime(std::uint64_t bytes, int baud) {
    return static_cast<long long>(bytes) * velmora::characterTime(baud);
}

// The least time a command can take with this pacing at this speed, whatever the link did:
// - every character sent is followed by its pause, which starts when the character is handed on,
//   so the character's own line time runs inside the pause;
// - a reply the command waits for starts once the last character of its command is in and must
//   be on the line completely before the command goes on, so only its first pause hides it;
// - replies the command merely drains run during the following pauses and add nothing.
// Waiting out the quiet after a reply is left out on purpose: it is the price of finding the end
// of a reply, and shows in the ratio.
Nanoseconds floorTime(const Round &round, int baud, std::chrono::milliseconds charPause) {
    const Nanoseconds pause = std::max<Nanoseconds>(charPause, velmora::characterTime(baud));
    Nanoseconds floor = static_cast<long long>(round.sent) * pause;
    for (const std::uint64_t reply : round.awaitedReplies)
        floor += std::max(Nanoseconds{0}, lineTime(reply, baud) - pause);
    return floor;
}

// The quiet the link waits out after every reply the command waits for: the short quiet, since
// the simulator's blocks hold every key.
Nanoseconds quietWaits(const Round &round, std::chrono::milliseconds quiet) {
    return static_cast<long long>(round.awaitedReplies.size()) * quiet;
}

// "N" when every round had the same count, "MIN-MAX" otherwise.
std::string countText(const std::vector<Round> &rounds,
                      const std::function<std::uint64_t(const Round &)> &count) {
    std::uint64_t low = count(rounds.front());
    std::uint64_t high = low;
    for (const Round &round : rounds) {
        low = std::min(low, count(round));
        high = std::max(high, count(round));
    }
    return low == high ? std::to_string(low) : std::to_string(low) + "-" + std::to_string(high);
}

struct Summary {
    const char *name;
    std::vector<Round> rounds;
};

std::vector<Nanoseconds> each(const std::vector<Round> &rounds,
                              const std::function<Nanoseconds(const Round &)> &value) {
    std::vector<Nanoseconds> values;
    for (const Round &round : rounds)
        values.push_back(value(round));
    return values;
}

Nanoseconds total(const std::vector<Nanoseconds> &values) {
    Nanoseconds sum{0};
    for (const Nanoseconds value : values)
        sum += value;
    return sum;
}

void printHeader(const Options &options, const SerialLink &link) {
    const velmora::LinkTiming timing = link.timing();
    const auto ms = [](std::chrono::milliseconds time) {
        return static_cast<long long>(time.count());
    };
    std::printf("link_bench: Read ALL and Write ALL from this process to charger-sim, run as a\n"
                "separate process, over a pseudo-terminal\n\n");
    std::printf("  speed    %d baud, %d bits per byte: %.3f ms per byte. charger-sim sends its\n"
                "           replies at that speed; the program's bytes reach it at once\n",
                options.baud, velmora::kBitsPerCharacter,
                milliseconds(velmora::characterTime(options.baud)));
    std::printf("  pacing   %lld ms pause after each character sent; a reply that holds every\n"
                "           key ends after %lld ms of quiet (max of %lld ms and %d character\n"
                "           times), any other after %lld ms; first-byte time-out %lld ms\n",
                ms(timing.charPause), ms(link.effectiveShortQuiet()), ms(timing.shortQuiet),
                velmora::LinkTiming::kMinShortQuietCharacters, ms(link.effectiveQuietGap()),
                ms(timing.firstByteTimeout));
    std::printf("  rounds   %d timed runs of each, after one untimed Read ALL that opens the port\n"
                "           and fills the ten-row table that Write ALL then sends back.\n"
                "           Write ALL is the bare write; Write ALL+ first reads every memory\n"
                "           and keeps a backup file, sends what differs (each round changes\n"
                "           every memory's current) and reads the whole charger back; Write 1\n"
                "           is the same with one memory changed\n",
                options.rounds);
    std::printf("  wall     steady_clock from start() to finished()\n");
    std::printf("  floor    the least the pacing and the line allow: %lld ms per character sent\n"
                "           (its line time runs inside its pause) plus, for each reply the\n"
                "           command waits for, its line time beyond the pause of the command's\n"
                "           last character. Drained replies overlap the pauses and add nothing\n",
                ms(timing.charPause));
    std::printf("  waits    the quiet after each reply waited for: %lld ms each, a cost of\n"
                "           finding a reply's end, not in the floor\n",
                ms(link.effectiveShortQuiet()));
    std::printf("  bytes    per run, as the kernel counted charger-sim's reads (sent by the\n"
                "           program) and writes (received by it) on the line\n");
    std::printf("  line     (sent + received) x %d bits / baud; pauses: %lld ms x sent. Their sum\n"
                "           would be the time if nothing overlapped\n",
                velmora::kBitsPerCharacter, ms(timing.charPause));
    std::printf("  CPU      getrusage(RUSAGE_SELF) user+sys of this process: the program side\n"
                "           alone. sim CPU: charger-sim's process CPU clock. Medians per run;\n"
                "           the shares are CPU over wall time, summed over all runs\n\n");
}

void printReport(const Options &options, const SerialLink &link,
                 const std::vector<Summary> &summaries) {
    const velmora::LinkTiming timing = link.timing();
    const int baud = options.baud;
    printHeader(options, link);

    std::printf("%-10s %6s %9s %9s %9s %6s %9s %11s\n", "operation", "rounds", "median", "min",
                "floor", "ratio", "waits", "floor+waits");
    for (const Summary &summary : summaries) {
        const std::vector<Nanoseconds> walls =
            each(summary.rounds, [](const Round &round) { return round.wall; });
        const Nanoseconds medianWall = median(walls);
        const Nanoseconds floor = median(each(summary.rounds, [&](const Round &round) {
            return floorTime(round, baud, timing.charPause);
        }));
        const Nanoseconds waits = median(each(summary.rounds, [&](const Round &round) {
            return quietWaits(round, link.effectiveShortQuiet());
        }));
        std::printf("%-10s %6zu %7.3f s %7.3f s %7.3f s %6.2f %7.3f s %9.3f s\n", summary.name,
                    summary.rounds.size(), seconds(medianWall),
                    seconds(*std::min_element(walls.begin(), walls.end())), seconds(floor),
                    seconds(medianWall) / seconds(floor), seconds(waits), seconds(floor + waits));
    }
    std::printf("\n");

    std::printf("%-10s %5s %8s %9s %9s %8s %7s %8s %7s\n", "operation", "sent", "received", "line",
                "pauses", "CPU", "CPU %", "sim CPU", "sim %");
    for (const Summary &summary : summaries) {
        const std::vector<Round> &rounds = summary.rounds;
        const Nanoseconds wall = total(each(rounds, [](const Round &round) { return round.wall; }));
        const std::vector<Nanoseconds> cpus =
            each(rounds, [](const Round &round) { return round.cpu; });
        const std::vector<Nanoseconds> simCpus =
            each(rounds, [](const Round &round) { return round.simCpu; });
        const Nanoseconds line = median(each(rounds, [&](const Round &round) {
            return lineTime(round.sent + round.received, baud);
        }));
        const Nanoseconds pauses = median(each(rounds, [&](const Round &round) {
            return static_cast<long long>(round.sent) * Nanoseconds{timing.charPause};
        }));
        std::printf("%-10s %5s %8s %7.3f s %7.3f s %5.1f ms %6.2f%% %5.1f ms %6.2f%%\n",
                    summary.name, countText(rounds, [](const Round &r) { return r.sent; }).c_str(),
                    countText(rounds, [](const Round &r) { return r.received; }).c_str(),
                    seconds(line), seconds(pauses), milliseconds(median(cpus)),
                    100.0 * seconds(total(cpus)) / seconds(wall), milliseconds(median(simCpus)),
                    100.0 * seconds(total(simCpus)) / seconds(wall));
    }
}

Nanoseconds medianFloor(const Summary &summary, int baud, const velmora::LinkTiming &timing) {
    return median(each(summary.rounds, [&](const Round &round) {
        return floorTime(round, baud, timing.charPause);
    }));
}

bool writeFile(const QString &path, const ChargerSettings &settings) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(velmora::formatMemoryFile(settings)) >= 0 && file.flush();
}

// The program itself, start-up and end included: `velmora --version`, a batch read and a batch
// write that changes every memory (with its backup and read-back, as Write ALL+ above). The floor
// is that of the same exchange measured in this process above; the byte counts show that it is
// the same exchange. Returns false with a message when a run failed.
bool reportWholeProcesses(const Options &options, const SimProcess &sim, const SerialLink &link,
                          const std::vector<Summary> &summaries, const ChargerSettings &charger) {
    QTemporaryDir home;
    ChargerSettings changed = charger;
    for (velmora::MemorySettings &memory : changed.memories)
        memory.current = QString::number(memory.current.toInt() + 1);
    const QString held = home.filePath(QStringLiteral("held.txt"));
    const QString other = home.filePath(QStringLiteral("changed.txt"));
    if (!home.isValid() || !writeFile(held, charger) || !writeFile(other, changed)) {
        std::fprintf(stderr, "link_bench: cannot write the memory files for the program\n");
        return false;
    }
    const std::string folder = home.path().toStdString();
    // Settings and backups of the run's own; the English of the C locale.
    const std::vector<std::string> environment{"XDG_CONFIG_HOME=" + folder + "/config",
                                               "XDG_DATA_HOME=" + folder + "/data", "LC_ALL=C"};
    const std::vector<std::string> port{"--port", sim.devicePath(), "--baud",
                                        std::to_string(options.baud), "--quiet"};
    auto with = [&port](std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), port.begin(), port.end());
        return arguments;
    };
    struct Run {
        const char *name;
        std::function<std::vector<std::string>(int)> arguments;
        const Summary *sameExchange;
        std::vector<velmora::bench::ProgramRound> rounds;
    };
    std::vector<Run> runs{
        {"--version", [](int) { return std::vector<std::string>{"--version"}; }, nullptr, {}},
        {"read",
         [&](int) {
             return with({"read", folder + "/out.txt", "--force"});
         },
         &summaries[0],
         {}},
        // Every round changes every memory, and the last one puts the charger back.
        {"write",
         [&](int i) {
             const bool last = i == options.rounds - 1 && options.rounds % 2 == 1;
             const QString file = i % 2 == 0 && !last ? other : held;
             return with({"write", file.toStdString()});
         },
         &summaries[2],
         {}}};
    const int roundsOfEach = options.rounds + (options.rounds % 2);
    for (Run &run : runs) {
        for (int i = 0; i < roundsOfEach; ++i) {
            std::string error;
            const auto round = velmora::bench::runProgram(
                VELMORA_PATH, run.arguments(i), environment, folder + "/log.txt", sim, error);
            if (!round) {
                std::fprintf(stderr, "link_bench: velmora %s failed: %s\n", run.name,
                             error.c_str());
                return false;
            }
            run.rounds.push_back(*round);
        }
    }

    std::printf("\nThe whole program, velmora, as a child process: wall from spawn to exit, CPU\n"
                "from wait4 (user+sys, start-up included); the floor is that of the same exchange\n"
                "above (read: Read ALL; write, changing every memory: Write ALL+)\n\n");
    std::printf("%-10s %6s %9s %9s %6s %5s %8s %8s %7s\n", "program", "rounds", "median", "floor",
                "ratio", "sent", "received", "CPU", "CPU %");
    for (const Run &run : runs) {
        std::vector<Nanoseconds> walls;
        std::vector<Nanoseconds> cpus;
        for (const auto &round : run.rounds) {
            walls.push_back(round.wall);
            cpus.push_back(round.cpu);
        }
        const Nanoseconds wall = median(walls);
        const Nanoseconds floor = run.sameExchange
                                      ? medianFloor(*run.sameExchange, options.baud, link.timing())
                                      : Nanoseconds{0};
        const auto &first = run.rounds.front();
        std::printf("%-10s %6zu %7.3f s %7.3f s %6.2f %5llu %8llu %5.1f ms %6.2f%%\n", run.name,
                    run.rounds.size(), seconds(wall), seconds(floor),
                    run.sameExchange ? seconds(wall) / seconds(floor) : 0.0,
                    static_cast<unsigned long long>(first.sent),
                    static_cast<unsigned long long>(first.received), milliseconds(median(cpus)),
                    100.0 * seconds(total(cpus)) / seconds(total(walls)));
    }
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parseOptions(app);
    if (!options)
        return 2;

    SimProcess sim;
    std::string startError;
    if (!sim.start(CHARGER_SIM_PATH, {"--baud", std::to_string(options->baud)}, startError)) {
        std::fprintf(stderr, "link_bench: %s\n", startError.c_str());
        return 1;
    }

    SerialLink link;
    link.setSettings({QString::fromStdString(sim.devicePath()), options->baud});
    Bench bench(sim, link);
    // The trace as the window keeps it: every line made and held.
    velmora::LineTrace trace;
    QStringList traced;
    qsizetype tracedCharacters = 0;
    if (options->trace) {
        link.setObserver(&trace);
        QObject::connect(&trace, &velmora::LineTrace::lineReady, [&](const QString &line) {
            traced << line;
            tracedCharacters += line.size();
        });
    }

    auto fail = [](const char *what, const QString &message) {
        std::fprintf(stderr, "link_bench: %s failed: %s\n", what, qPrintable(message));
        return 1;
    };

    QString error;
    if (!bench.run(readAllInto, error))
        return fail("the first Read ALL", error);
    if (bench.memoryCount() != velmora::kMemoryCount)
        return fail("the first Read ALL", QStringLiteral("it gave %1 memories, not %2")
                                              .arg(bench.memoryCount())
                                              .arg(velmora::kMemoryCount));
    const QStringList charger = bench.snapshot();

    std::vector<Summary> summaries{
        {"Read ALL", {}}, {"Write ALL", {}}, {"Write ALL+", {}}, {"Write 1", {}}};
    for (int i = 0; i < options->rounds; ++i) {
        const std::optional<Round> round = bench.run(readAllInto, error);
        if (!round)
            return fail("Read ALL", error);
        // The kernel's count and the blocks the command saw must agree, or bytes went astray.
        if (round->awaitedBytes() != round->received)
            return fail("Read ALL", QStringLiteral("charger-sim wrote %1 bytes, the reads got %2")
                                        .arg(round->received)
                                        .arg(round->awaitedBytes()));
        summaries[0].rounds.push_back(*round);
    }
    for (int i = 0; i < options->rounds; ++i) {
        const std::optional<Round> round = bench.run(
            [](SerialLink &link, ChargerSettings &settings) {
                velmora::WriteOptions bare;
                bare.safety = {.verify = false, .backup = false};
                return ChargerCommand::writeAll(link, settings, bare);
            },
            error);
        if (!round)
            return fail("Write ALL", error);
        summaries[1].rounds.push_back(*round);
    }
    // With both guarantees: the backup read and a real backup file first, then what differs,
    // then the whole charger read back. Each round changes every memory's current, by one and
    // back again, so every memory is sent; the last round of "Write 1" puts memory 0 back.
    QTemporaryDir backupFolder;
    const velmora::BackupStore backups(backupFolder.path());
    auto guarded = [&backups](int changed, int delta) {
        return [&backups, changed, delta](SerialLink &link, ChargerSettings &settings) {
            for (int m = 0; m < changed; ++m) {
                QString &current = settings.memories[m].current;
                current = QString::number(current.toInt() + delta);
            }
            velmora::WriteOptions options;
            options.keepBackup = [&backups](const ChargerSettings &held) {
                const velmora::BackupResult kept = backups.save(held);
                return velmora::KeptBackup{kept.path, kept.error};
            };
            return ChargerCommand::writeAll(link, settings, options);
        };
    };
    for (int i = 0; i < options->rounds; ++i) {
        const std::optional<Round> round =
            bench.run(guarded(velmora::kMemoryCount, i % 2 == 0 ? 1 : -1), error);
        if (!round)
            return fail("Write ALL with backup and verification", error);
        summaries[2].rounds.push_back(*round);
    }
    if (options->rounds % 2 != 0 && !bench.run(guarded(velmora::kMemoryCount, -1), error))
        return fail("Write ALL putting the currents back", error);
    for (int i = 0; i < options->rounds; ++i) {
        const std::optional<Round> round = bench.run(guarded(1, i % 2 == 0 ? 1 : -1), error);
        if (!round)
            return fail("Write ALL changing one memory", error);
        summaries[3].rounds.push_back(*round);
    }
    if (options->rounds % 2 != 0 && !bench.run(guarded(1, -1), error))
        return fail("Write ALL putting memory 0 back", error);
    // The writes sent back what was read, so the charger must still read the same.
    if (!bench.run(readAllInto, error))
        return fail("the Read ALL after the writes", error);
    if (bench.snapshot() != charger)
        return fail("Write ALL", QStringLiteral("a read after it differs from the one before"));

    link.setObserver(nullptr);
    printReport(*options, link, summaries);
    if (options->trace)
        std::printf("\ntrace    on: %lld lines of %lld characters made over the whole run\n",
                    static_cast<long long>(traced.size()),
                    static_cast<long long>(tracedCharacters));
    else
        std::printf("\ntrace    off (--trace turns it on)\n");
    // The program opens the port itself: this process lets go of it first.
    link.close();
    return reportWholeProcesses(*options, sim, link, summaries, bench.settings()) ? 0 : 1;
}
