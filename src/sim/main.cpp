// charger-sim: a charger on a pseudo-terminal, for trying the program without the hardware.

#include "sim/charger_simulator.h"
#include "velmora_version.h"

#include <QCommandLineParser>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

namespace {

// Exit status for a wrong command line, kept apart from the 1 that main() returns when the
// simulator cannot start.
constexpr int kUsageError = 2;

// The text is written by hand because the options in parseArguments() carry no descriptions for
// the parser to print. A new option or a changed default therefore has to be entered here as well
// as there.
void printUsage(std::ostream &out) {
    out << "Usage: charger-sim [options]\n"
           "Plays the charger on a pseudo-terminal and prints the device to open.\n"
           "Options take their value as --baud N or --baud=N.\n"
           "\n"
           "  --baud N     line speed, 19200 (default) or 9600\n"
           "  --silent     never answer\n"
           "  --slow MS    wait MS milliseconds before each reply block\n"
           "  --split MS   send each reply block in two halves, MS milliseconds apart\n"
           "  --split-after N  with --split, pause after N lines of the block instead\n"
           "  --garbage    surround reply blocks with lines that carry nothing\n"
           "  --echo MS    echo each select as a line, then wait MS milliseconds\n"
           "  --chatter    after a select, send lines without end\n"
           "  --omit KEY   leave the line with KEY (e.g. TY) out of every block\n"
           "  --shift N    answer memory n with the block of memory n+N\n"
           "  --ignore LETTERS  acknowledge these commands (e.g. C) but apply nothing\n"
           "  --no-calibration-lines  blocks without MA and MV\n"
           "  --lose N     the N-th command loses its letter on the line\n"
           "  --deaf-after K  after the K-th command, hear nothing for --deaf-for MS\n"
           "  --deaf-for MS   (default 45)\n"
           "  --freeze-after K  after the K-th command, apply and answer nothing more\n"
           "  --key-order \"ME TY ...\"  send the keys of a block in this order\n"
           "  --repeat KEY send the line with KEY twice in every block\n"
           "  --partial-copy  put a line cut short (CU:1) before the first block\n"
           "  --empty-value KEY  the line with KEY carries no value\n"
           "  --garbled-value KEY  the line with KEY carries a garbled value\n"
           "  --echo-calibration  answer A and V with an echo (MA:...) instead of OK\n"
           "  --slow-all   with --slow, delay every reply, not only blocks\n"
           "  --round      store currents to tens and calibration values to one decimal\n"
           "  -h, --help   show this text\n"
           "  --version    show the version\n";
}

// Takes the whole text or nothing: "12" gives 12, while "", "12x", "1.5" and a number too big for
// int give nullopt. A sign is accepted, so "-3" gives -3 and a caller that cannot use negative
// values has to refuse them itself.
std::optional<int> parseInt(const QString &text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// What the command line asks for; `error` is one line when it is wrong.
struct Arguments {
    velmora::sim::SimulatorOptions options;
    bool help = false;
    bool version = false;
    std::string error;
};

// Expects the program name as the first element, as in argv. The checks run in a fixed order and
// the first one that fails ends the parsing, so `options` may be half filled whenever `error` is
// set; look at `error` before anything else. It calls the parser's parse() and not process(),
// which would print messages and exit by itself.
Arguments parseArguments(const QStringList &arguments) {
    Arguments parsed;
    // Hands back a copy of everything parsed so far with the error filled in, so that a failed
    // check can leave the function in one statement.
    const auto fail = [&parsed](const QString &error) {
        parsed.error = error.toStdString();
        return parsed;
    };
    // The value name is what makes the parser expect a value after the option; with an empty one
    // it would be a plain switch. The empty string before it is the description, which
    // printUsage() supplies instead.
    const auto valueOption = [](const char *name, const char *valueName) {
        return QCommandLineOption(QLatin1String(name), QString(), QLatin1String(valueName));
    };
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption silent(QStringLiteral("silent")), garbage(QStringLiteral("garbage")),
        chatter(QStringLiteral("chatter")), noCalibration(QStringLiteral("no-calibration-lines")),
        partialCopy(QStringLiteral("partial-copy")),
        echoCalibration(QStringLiteral("echo-calibration")), slowAll(QStringLiteral("slow-all")),
        round(QStringLiteral("round"));
    const QCommandLineOption baud = valueOption("baud", "N"), slow = valueOption("slow", "MS"),
                             split = valueOption("split", "MS"), echo = valueOption("echo", "MS"),
                             splitAfter = valueOption("split-after", "N"),
                             shift = valueOption("shift", "N"), omit = valueOption("omit", "KEY"),
                             ignore = valueOption("ignore", "LETTERS"),
                             lose = valueOption("lose", "N"),
                             deafAfter = valueOption("deaf-after", "K"),
                             deafFor = valueOption("deaf-for", "MS"),
                             freezeAfter = valueOption("freeze-after", "K"),
                             keyOrder = valueOption("key-order", "KEYS"),
                             repeat = valueOption("repeat", "KEY"),
                             emptyValue = valueOption("empty-value", "KEY"),
                             garbledValue = valueOption("garbled-value", "KEY");
    QCommandLineParser parser;
    // Makes -silent mean --silent. By default Qt would read it as the single-letter options s, i,
    // l, e, n and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Each option declared above has to be listed here too; one left out is reported as unknown
    // when somebody uses it.
    parser.addOptions(
        {help,        version,         silent,     garbage,      chatter,    noCalibration, baud,
         slow,        split,           echo,       splitAfter,   shift,      omit,          ignore,
         partialCopy, echoCalibration, slowAll,    round,        lose,       deafAfter,     deafFor,
         keyOrder,    repeat,          emptyValue, garbledValue, freezeAfter});
    // Parsing fails for an unknown name or for a malformed option, such as a final --baud with no
    // value after it. Only the first unknown name is reported, with two dashes however it was
    // typed; the other cases use the parser's own message.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        return fail(unknown.isEmpty()
                        ? parser.errorText()
                        : QStringLiteral("unknown option \"--%1\"").arg(unknown.first()));
    }
    // This also catches missing quotes: --key-order ME TY takes ME as its value and leaves TY over
    // as a stray argument.
    if (!parser.positionalArguments().isEmpty())
        return fail(
            QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    // These two are only noted here. The value checks below still run, so --help beside a bad
    // --baud ends in the error.
    parsed.help = parser.isSet(help);
    parsed.version = parser.isSet(version);
    velmora::sim::SimulatorOptions &options = parsed.options;
    options.silent = parser.isSet(silent);
    options.garbage = parser.isSet(garbage);
    options.chatter = parser.isSet(chatter);
    options.noCalibrationLines = parser.isSet(noCalibration);
    options.partialCopyOnce = parser.isSet(partialCopy);
    options.echoCalibration = parser.isSet(echoCalibration);
    options.delayEveryReply = parser.isSet(slowAll);
    options.roundValues = parser.isSet(round);
    // Has to come before the loop over the millisecond options, which replaces it only when
    // --deaf-for is given. The usage text states the same 45.
    options.deafFor = std::chrono::milliseconds{45};
    // Each pair joins an option to the field it fills, and an option that was not given leaves its
    // field alone. The pairs of one list must share a type, hence separate loops for text, whole
    // numbers and durations.
    for (const auto &[option, target] :
         {std::pair{&omit, &options.omitKey}, std::pair{&ignore, &options.ignoredLetters},
          std::pair{&keyOrder, &options.keyOrder}, std::pair{&repeat, &options.repeatKey},
          std::pair{&emptyValue, &options.emptyValueKey},
          std::pair{&garbledValue, &options.garbledValueKey}}) {
        if (!parser.isSet(*option))
            continue;
        const QString text = parser.value(*option);
        // Reached with --omit= or a quoted empty string, where the option is set but names
        // nothing.
        if (text.isEmpty())
            return fail(QStringLiteral("--%1 needs a value").arg(option->names().first()));
        *target = text.toStdString();
    }
    // Zero and negative numbers pass, so --shift=-1 stores a memoryOffset of -1. With several bad
    // values, the one reported is the first in this list, not the first on the command line.
    for (const auto &[option, target] :
         {std::pair{&shift, &options.memoryOffset},
          std::pair{&splitAfter, &options.splitAfterLines}, std::pair{&lose, &options.loseCommand},
          std::pair{&deafAfter, &options.deafAfter},
          std::pair{&freezeAfter, &options.freezeAfter}}) {
        if (!parser.isSet(*option))
            continue;
        const auto n = parseInt(parser.value(*option));
        if (!n)
            return fail(QStringLiteral("--%1 needs a whole number, not \"%2\"")
                            .arg(option->names().first(), parser.value(*option)));
        *target = *n;
    }
    if (parser.isSet(baud)) {
        const auto rate = parseInt(parser.value(baud));
        // The test for a missing number must stay first, because dereferencing an empty optional
        // is undefined. The message spells out both speeds and has to be kept in step with
        // isSupportedBaudRate().
        if (!rate || !velmora::isSupportedBaudRate(*rate))
            return fail(
                QStringLiteral("--baud accepts 19200 or 9600, not \"%1\"").arg(parser.value(baud)));
        options.baudRate = *rate;
    }
    for (const auto &[option, target] :
         {std::pair{&slow, &options.replyDelay}, std::pair{&split, &options.splitGap},
          std::pair{&echo, &options.echoGap}, std::pair{&deafFor, &options.deafFor}}) {
        if (!parser.isSet(*option))
            continue;
        const auto ms = parseInt(parser.value(*option));
        // Zero is allowed and a negative duration is not: --slow 250 stores 250 ms, while -5
        // parses as a number and is refused by the second test.
        if (!ms || *ms < 0)
            return fail(QStringLiteral("--%1 needs milliseconds, 0 or more, not \"%2\"")
                            .arg(option->names().first(), parser.value(*option)));
        *target = std::chrono::milliseconds{*ms};
    }
    return parsed;
}

} // namespace

int main(int argc, char **argv) {
    QStringList arguments;
    // The program name goes in as well, because the parser skips the first element; without it the
    // first real option would be lost.
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const Arguments parsed = parseArguments(arguments);
    if (!parsed.error.empty()) {
        std::cerr << "charger-sim: " << parsed.error << "\nTry 'charger-sim --help' for more "
                  << "information.\n";
        return kUsageError;
    }
    // Help wins when --version is given too. Both print to standard output and count as success.
    if (parsed.help) {
        printUsage(std::cout);
        return 0;
    }
    if (parsed.version) {
        std::cout << "charger-sim " VELMORA_VERSION_STRING "\n";
        return 0;
    }
    const velmora::sim::SimulatorOptions &options = parsed.options;

    // Blocked before the worker starts, so it inherits the mask and only sigwait() sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A signal that arrives between here and sigwait() stays pending and is picked up there.
    // Unblocked, its default action would end the process without stop().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    velmora::sim::ChargerSimulator simulator(options);
    std::string error;
    if (!simulator.start(&error)) {
        std::cerr << "charger-sim: " << error << '\n';
        return 1;
    }
    // Standard output carries the path alone, and std::endl flushes it, so a script reading
    // through a pipe gets it while the simulator keeps running. The text for people goes to
    // standard error.
    std::cout << simulator.devicePath() << std::endl;
    std::cerr << "charger-sim: open " << simulator.devicePath() << " at " << options.baudRate
              << " baud; Ctrl+C ends\n";

    int received = 0;
    // Either signal ends the wait and both are treated alike, so the number in `received` is not
    // looked at. stop() then runs in ordinary thread context, where locking and joining a thread
    // are allowed, as they would not be in a signal handler.
    sigwait(&stopSignals, &received);
    simulator.stop();
    return 0;
}
