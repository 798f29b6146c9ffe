// charger-sim: a charger on a pseudo-terminal, for trying the program without the hardware.

#include "sim/charger_simulator.h"

#include <charconv>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr int kUsageError = 2;

void printUsage(std::ostream &out) {
    out << "Usage: charger-sim [options]\n"
           "Plays the charger on a pseudo-terminal and prints the device to open.\n"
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
           "  --key-order \"ME TY ...\"  send the keys of a block in this order\n"
           "  --repeat KEY send the line with KEY twice in every block\n"
           "  --partial-copy  put a line cut short (CU:1) before the first block\n"
           "  --empty-value KEY  the line with KEY carries no value\n"
           "  --garbled-value KEY  the line with KEY carries a garbled value\n"
           "  --echo-calibration  answer A and V with an echo (MA:...) instead of OK\n"
           "  --slow-all   with --slow, delay every reply, not only blocks\n"
           "  --round      store currents to tens and calibration values to one decimal\n"
           "  --help       show this text\n";
}

std::optional<int> parseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Null when the command line is wrong; `help` is set for --help.
std::optional<velmora::sim::SimulatorOptions> parseArguments(int argc, char **argv, bool &help) {
    velmora::sim::SimulatorOptions options;
    options.deafFor = std::chrono::milliseconds{45};
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        auto value = [&]() -> std::optional<int> {
            if (i + 1 >= argc)
                return std::nullopt;
            return parseInt(argv[++i]);
        };
        if (argument == "--help") {
            help = true;
        } else if (argument == "--silent") {
            options.silent = true;
        } else if (argument == "--garbage") {
            options.garbage = true;
        } else if (argument == "--chatter") {
            options.chatter = true;
        } else if (argument == "--no-calibration-lines") {
            options.noCalibrationLines = true;
        } else if (argument == "--partial-copy") {
            options.partialCopyOnce = true;
        } else if (argument == "--echo-calibration") {
            options.echoCalibration = true;
        } else if (argument == "--slow-all") {
            options.delayEveryReply = true;
        } else if (argument == "--round") {
            options.roundValues = true;
        } else if (argument == "--key-order" || argument == "--repeat" ||
                   argument == "--empty-value" || argument == "--garbled-value") {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                return std::nullopt;
            std::string &field = argument == "--key-order"     ? options.keyOrder
                                 : argument == "--repeat"      ? options.repeatKey
                                 : argument == "--empty-value" ? options.emptyValueKey
                                                               : options.garbledValueKey;
            field = argv[++i];
        } else if (argument == "--lose" || argument == "--deaf-after" || argument == "--deaf-for") {
            const auto n = value();
            if (!n || *n < 0)
                return std::nullopt;
            if (argument == "--lose")
                options.loseCommand = *n;
            else if (argument == "--deaf-after")
                options.deafAfter = *n;
            else
                options.deafFor = std::chrono::milliseconds{*n};
        } else if (argument == "--omit" || argument == "--ignore") {
            if (i + 1 >= argc || std::string_view(argv[i + 1]).empty())
                return std::nullopt;
            (argument == "--omit" ? options.omitKey : options.ignoredLetters) = argv[++i];
        } else if (argument == "--shift" || argument == "--split-after") {
            const auto n = value();
            if (!n)
                return std::nullopt;
            (argument == "--shift" ? options.memoryOffset : options.splitAfterLines) = *n;
        } else if (argument == "--baud") {
            const auto baud = value();
            if (!baud || (*baud != 19200 && *baud != 9600))
                return std::nullopt;
            options.baudRate = *baud;
        } else if (argument == "--slow" || argument == "--split" || argument == "--echo") {
            const auto ms = value();
            if (!ms || *ms < 0)
                return std::nullopt;
            (argument == "--slow"    ? options.replyDelay
             : argument == "--split" ? options.splitGap
                                     : options.echoGap) = std::chrono::milliseconds{*ms};
        } else {
            return std::nullopt;
        }
    }
    return options;
}

} // namespace

int main(int argc, char **argv) {
    bool help = false;
    const auto options = parseArguments(argc, argv, help);
    if (!options) {
        printUsage(std::cerr);
        return kUsageError;
    }
    if (help) {
        printUsage(std::cout);
        return 0;
    }

    // Blocked before the worker starts, so it inherits the mask and only sigwait() sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    velmora::sim::ChargerSimulator simulator(*options);
    std::string error;
    if (!simulator.start(&error)) {
        std::cerr << "charger-sim: " << error << '\n';
        return 1;
    }
    std::cout << simulator.devicePath() << std::endl;
    std::cerr << "charger-sim: open " << simulator.devicePath() << " at " << options->baudRate
              << " baud; Ctrl+C ends\n";

    int received = 0;
    sigwait(&stopSignals, &received);
    simulator.stop();
    return 0;
}
