/*
 * Turns each command text into the reply bytes of a simulated charger and bends them as the
 * options ask. A command is first counted, then possibly lost, recorded, rounded or ignored, and
 * only then applied. A select must come before the settings meant for a memory, because the
 * selected index is kept between commands. Replies to a select are built from the stored texts and
 * the shared calibration. Options arrive with every call, while the counters and the random
 * generator live on in the object, so a fault tied to a count depends on what came before.
 */
#include "sim/charger_behaviour.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace velmora::sim {

namespace {

constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;
constexpr std::string_view kOk = "OK\r\n";

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Guards the array access behind memory() and setMemory(); replyBlock() is covered too, as it
// reads through memory().
void checkIndex(int index) {
    if (index < 0 || index > 9)
        throw std::out_of_range("memory index " + std::to_string(index) + " is not 0 to 9");
}

} // namespace

std::array<StoredMemory, 10> defaultMemories() {
    return {{
        {"1", "1200", "45", "10", "3600", "4200"},
        {"0", "500", "45", "5", "7200", "4200"},
        {"2", "1000", "40", "3", "10800", "4200"},
        {"1", "2000", "50", "8", "3600", "4200"},
        {"0", "100", "40", "3", "14400", "4200"},
        {"1", "800", "45", "6", "5400", "4200"},
        {"2", "700", "40", "3", "9000", "4200"},
        {"0", "1500", "50", "10", "3600", "4200"},
        {"1", "300", "45", "4", "14400", "4200"},
        {"2", "1800", "40", "3", "7200", "4200"},
    }};
}

bool ChargerBehaviour::isCommand(std::string_view text) {
    for (const char c : text)
        if (isAsciiLetter(c))
            return true;
    return false;
}

std::optional<ChargerReply> ChargerBehaviour::handleCommand(std::string_view text,
                                                            const SimulatorOptions &options) {
    // Leading bytes that are not letters are skipped: a LF followed by "S3" gives the command
    // "S3", letter S and argument "3".
    std::size_t start = 0;
    while (start < text.size() && !isAsciiLetter(text[start]))
        ++start;
    if (start == text.size())
        return std::nullopt;
    const std::string command(text.substr(start));
    const char letter = command[0];
    std::string argument = command.substr(1);
    // Counted before any loss is decided, so loseCommand, deafAfter and freezeAfter share one
    // numbering. It starts at 1, so an option left at 0 matches no command.
    const int number = ++m_commandsHeard;
    const auto now = std::chrono::steady_clock::now();
    // A lost command returns before it is recorded, and it cannot start the deaf time below
    // either.
    if (now < m_deafUntil || number == options.loseCommand)
        return std::nullopt;
    // The command that starts the deaf time is still handled itself: with deafAfter 2, the second
    // is processed and the third is lost if it comes within deafFor.
    if (number == options.deafAfter)
        m_deafUntil = now + options.deafFor;
    if (m_commands.size() == kKeptCommands)
        m_commands.erase(m_commands.begin());
    m_commands.push_back(command);
    // Placed after the recording, so a frozen charger still lists what arrived. With freezeAfter
    // 3, command 4 is the first left unapplied. The test for zero is needed because every number
    // exceeds 0.
    if (options.freezeAfter > 0 && number > options.freezeAfter)
        return std::nullopt;
    if (options.roundValues)
        argument = rounded(letter, argument);
    // A select is exempt, so it still selects and sends its block even when S is listed.
    if (options.ignoredLetters.find(letter) != std::string::npos && letter != 'S')
        return ChargerReply{std::string(kOk), false};

    StoredMemory *selected = m_selected >= 0 ? &m_memories[m_selected] : nullptr;
    switch (letter) {
    case 'S':
        if (argument.size() == 1 && argument[0] >= '0' && argument[0] <= '9') {
            m_selected = argument[0] - '0';
            // Only the answer is shifted; later settings still go to the memory asked for. Adding
            // 10 keeps a negative offset in range: memory 0 with offset -3 gives -3, then 7.
            const int answered = ((m_selected + options.memoryOffset) % 10 + 10) % 10;
            return ChargerReply{replyBlock(answered, options), true};
        }
        // A malformed select such as "S12" also drops the earlier selection, so the settings after
        // it change no memory.
        m_selected = -1;
        return std::nullopt;
    case 'Y':
    case 'C':
    case 'T':
    case 'D':
    case 'I':
        if (selected) {
            std::string StoredMemory::*field = letter == 'Y'   ? &StoredMemory::type
                                               : letter == 'C' ? &StoredMemory::current
                                               : letter == 'T' ? &StoredMemory::temperature
                                               : letter == 'D' ? &StoredMemory::drop
                                                               : &StoredMemory::time;
            selected->*field = argument;
        }
        // The acknowledgement is the same with nothing selected, so the sender cannot tell from it
        // whether a value was stored.
        return ChargerReply{std::string(kOk), false};
    case 'A':
    case 'V':
        (letter == 'A' ? m_mACalibration : m_mVCalibration) = argument;
        if (options.echoCalibration)
            return ChargerReply{
                // Echoes the argument as received, even when roundValues made the stored text
                // differ.
                std::string(letter == 'A' ? "MA:" : "MV:") + command.substr(1) + "\r\n", false};
        return ChargerReply{std::string(kOk), false};
    default:
        return std::nullopt;
    }
}

const StoredMemory &ChargerBehaviour::memory(int index) const {
    checkIndex(index);
    return m_memories[index];
}

void ChargerBehaviour::setMemory(int index, StoredMemory settings) {
    checkIndex(index);
    m_memories[index] = std::move(settings);
}

void ChargerBehaviour::setCalibration(std::string mA, std::string mV) {
    m_mACalibration = std::move(mA);
    m_mVCalibration = std::move(mV);
}

// Not const: each block moves the sent counter on, and garbage draws from the random generator.
std::string ChargerBehaviour::replyBlock(int index, const SimulatorOptions &options) {
    const StoredMemory &settings = memory(index);
    std::vector<std::pair<std::string, std::string>> lines = {
        {"ME", std::to_string(index)}, {"TY", settings.type},   {"CU", settings.current},
        {"TE", settings.temperature},  {"DR", settings.drop},   {"TL", settings.time},
        {"LI", settings.liIon},        {"MA", m_mACalibration}, {"MV", m_mVCalibration},
    };
    if (!options.keyOrder.empty()) {
        std::vector<std::pair<std::string, std::string>> ordered;
        std::istringstream keys(options.keyOrder);
        // The order follows the option's keys: an unknown key adds nothing, and a key named twice
        // is sent twice.
        for (std::string key; keys >> key;)
            for (const auto &line : lines)
                if (line.first == key)
                    ordered.push_back(line);
        lines = std::move(ordered);
    }
    std::string block;
    // Has no line end, so it runs into whatever follows: without garbage, the block of memory 0
    // begins "CU:1ME:0".
    if (options.partialCopyOnce && m_blocksSent == 0)
        block += "CU:1";
    ++m_blocksSent;
    if (options.garbage) {
        block += garbageLine();
        block += "\r\n"; // an empty line
        block += garbageLine();
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto &[key, value] = lines[i];
        // Tested before the omissions below, so the garbage goes in even when the fourth line
        // itself is left out. An order of fewer than four keys gets none here.
        if (options.garbage && i == 3)
            block += garbageLine();
        if (key == options.omitKey)
            continue;
        if (options.noCalibrationLines && (key == "MA" || key == "MV"))
            continue;
        // The key is sent in each case; a key named in both options is sent empty.
        const std::string shown = key == options.emptyValueKey     ? std::string()
                                  : key == options.garbledValueKey ? "\xb5" + value
                                                                   : value;
        const std::string line = key + ':' + shown + "\r\n";
        block += line;
        if (key == options.repeatKey)
            block += line;
    }
    if (options.garbage) {
        block += garbageLine();
        block += "\r\n";
    }
    return block;
}

std::string ChargerBehaviour::rounded(char letter, const std::string &argument) {
    double value = 0;
    const auto [end, error] =
        std::from_chars(argument.data(), argument.data() + argument.size(), value);
    // The whole argument must be a number. Text such as "12a" or an empty argument is stored
    // unchanged.
    if (error != std::errc{} || end != argument.data() + argument.size())
        return argument;
    char text[32];
    // Both cases cut towards zero: a current of 1234 becomes 123 tens, "1230", and a calibration
    // of 4.88 becomes 48 tenths, "4.8".
    if (letter == 'C')
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value / 10) * 10);
    else if (letter == 'A' || letter == 'V')
        std::snprintf(text, sizeof text, "%.1f", std::trunc(value * 10) / 10);
    else
        return argument;
    return text;
}

std::string ChargerBehaviour::garbageLine() {
    // Any byte but the colon and the line ends, then at most one lone CR or LF inside. XON and
    // XOFF are left out too: a port with software flow control would take them as line control.
    std::uniform_int_distribution<int> length(3, 12);
    // Starts at 1, so no NUL byte occurs in the garbage.
    std::uniform_int_distribution<int> byte(1, 255);
    std::string line;
    const int size = length(m_random);
    // Refused bytes are drawn again, so the line reaches its full size whatever is left out.
    while (static_cast<int>(line.size()) < size) {
        const char c = static_cast<char>(byte(m_random));
        if (c != ':' && c != '\r' && c != '\n' && c != kXon && c != kXoff)
            line.push_back(c);
    }
    switch (std::uniform_int_distribution<int>(0, 2)(m_random)) {
    case 0:
        // The position runs from 0 to size inclusive, so the lone CR may also stand before the
        // first byte or after the last.
        line.insert(line.begin() + std::uniform_int_distribution<int>(0, size)(m_random), '\r');
        break;
    case 1:
        line.insert(line.begin() + std::uniform_int_distribution<int>(0, size)(m_random), '\n');
        break;
    default:
        break;
    }
    // A lone CR right before the CR LF still leaves exactly one CR LF, so the line stays one line.
    return line + "\r\n";
}

} // namespace velmora::sim
