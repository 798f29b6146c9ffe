#pragma once

#include "charger/line_format.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::sim {

// One program memory as the charger holds it. Every value is the text last received for it,
// byte for byte; type is the code "0" (NiCd), "1" (NiMh) or "2" (LiIon).
struct StoredMemory {
    std::string type, current, temperature, drop, time, liIon;

    friend bool operator==(const StoredMemory &, const StoredMemory &) = default;
};

// How the simulated charger behaves. The line fields shape how a reply travels; the content
// fields shape what it says.
struct SimulatorOptions {
    // Line: speed of the emulated line; every byte sent takes one character time at it. Zero or
    // less sends without line time.
    int baudRate = kDefaultBaudRate;
    // Line: commands that come at another speed than baudRate (as the program set the line) are
    // lost, as a real charger hears only noise then. Off, every speed is heard, as a pty carries
    // bytes at any speed.
    bool hearsOwnSpeedOnly = false;
    // Line: receives and applies commands but never sends a byte: a broken transmitter.
    bool silent = false;
    // Line: wait this long before a reply block starts: a slow charger.
    std::chrono::milliseconds replyDelay{0};
    // Line: non-zero sends the first half of a reply block, pauses this long, then the rest.
    std::chrono::milliseconds splitGap{0};
    // Content: surround each reply block with lines that carry nothing (no colon: random bytes,
    // empty lines, a lone CR or LF inside a line), one of them between the keyed lines too. Every
    // such line ends with CR LF, so the keyed lines stay intact and nothing is left unterminated.
    bool garbage = false;
    // Line: non-zero echoes each select at once as a line without a colon ("S3" CR LF), then
    // waits this long before the block: a charger that echoes.
    std::chrono::milliseconds echoGap{0};
    // Line: with splitGap, pause after this many lines of the block instead of at its half.
    int splitAfterLines = 0;
    // Line: after a select, sends lines without a colon without end: a chattering line.
    bool chatter = false;
    // Content: leave the line with this key ("TY") out of every block.
    std::string omitKey{};
    // Content: answer a select of memory n with the block of memory n + offset (mod 10): a
    // charger whose replies are shifted.
    int memoryOffset = 0;
    // Content: acknowledge these command letters but apply nothing for them ("C"): a charger
    // that ignores a command.
    std::string ignoredLetters{};
    // Content: blocks without the MA and MV lines.
    bool noCalibrationLines = false;
    // Line: the n-th command received (1 for the first) loses its letter on the line: the
    // charger hears no command, applies nothing (a select selects nothing new) and answers
    // nothing.
    int loseCommand = 0;
    // Line: after the k-th command, the charger is deaf for `deafFor`: commands that arrive
    // meanwhile are lost whole.
    int deafAfter = 0;
    std::chrono::milliseconds deafFor{0};
    // Line: commands after the k-th still arrive and are recorded, but the charger applies and
    // answers none of them: a charger that froze, or whose cable was pulled, mid-way.
    int freezeAfter = 0;
    // Content: the keys of a block in this order instead ("ME TY TE CU DR TL LI MA MV"); keys
    // left out are not sent.
    std::string keyOrder{};
    // Content: the line with this key twice in every block.
    std::string repeatKey{};
    // Content: the first block is preceded by the start of a line cut off before its line end
    // ("CU:1"), as a copy of an earlier block interrupted would be.
    bool partialCopyOnce = false;
    // Content: the line with this key carries no value ("CU:"), or a garbled one (a 0xB5 byte
    // before the value).
    std::string emptyValueKey{};
    std::string garbledValueKey{};
    // Content: the calibration commands are answered with an echo of what they received
    // ("MA:1.25") instead of "OK".
    bool echoCalibration = false;
    // Line: replyDelay applies to every reply, not only to blocks.
    bool delayEveryReply = false;
    // Content: numbers are stored rounded, a current to tens and a calibration value to one
    // decimal (cut, not rounded up), as firmware with coarse settings would.
    bool roundValues = false;
};

// The ten memories and the calibration a fresh charger holds.
std::array<StoredMemory, 10> defaultMemories();
inline constexpr std::string_view kDefaultMACalibration = "2.5";
inline constexpr std::string_view kDefaultMVCalibration = "4.88";

// What the charger sends back for one command.
struct ChargerReply {
    std::string bytes;
    // A memory's reply block, as opposed to a short acknowledgement: the line options for slow
    // and split replies apply to blocks only.
    bool isBlock = false;
};

// The charger itself, without a line: its memories, its calibration and how it answers each
// command. A command is the bytes up to its CR, without the CR; bytes before the first ASCII
// letter (a LF, for instance) are dropped, the letter is the command and the rest its argument.
// - "S" n, n one digit 0-9: selects memory n and answers its reply block, keys in the order
//   ME TY CU TE DR TL LI MA MV, each line ended by CR LF. Any other argument selects nothing and
//   gets no answer.
// - "Y", "C", "T", "D", "I": set the selected memory's type code, current, temperature, drop or
//   time to the argument exactly as received; with nothing selected they change nothing.
//   "A", "V": set the mA/AD or mV/AD calibration. Each of these seven is answered with "OK\r\n".
// - Any other letter is recorded and otherwise ignored.
// Nothing is selected at first. Not thread-safe: the simulator guards it.
class ChargerBehaviour {
public:
    // Applies one command and gives the reply, if the charger sends one. Text without a letter
    // is no command: nothing is recorded and nothing answered.
    std::optional<ChargerReply> handleCommand(std::string_view text,
                                              const SimulatorOptions &options);
    // Whether handleCommand took `text` as a command (it holds a letter).
    static bool isCommand(std::string_view text);

    // `index` 0 to 9; anything else throws std::out_of_range.
    const StoredMemory &memory(int index) const;
    void setMemory(int index, StoredMemory settings);
    const std::string &mACalibration() const { return m_mACalibration; }
    const std::string &mVCalibration() const { return m_mVCalibration; }
    void setCalibration(std::string mA, std::string mV);

    // The last kKeptCommands commands received, oldest first, each from its letter on ("S3",
    // "C1200"). Older ones are dropped, so a simulator that runs all day stays the same size.
    static constexpr std::size_t kKeptCommands = 1000;
    const std::vector<std::string> &receivedCommands() const { return m_commands; }
    void clearReceivedCommands() { m_commands.clear(); }

    // Forgets the selection, as a charger just switched on.
    void deselect() { m_selected = -1; }

    // The reply block for memory `index` as the charger sends it.
    std::string replyBlock(int index, const SimulatorOptions &options);

private:
    std::string garbageLine();
    // What a charger that rounds stores for the argument of `letter`.
    static std::string rounded(char letter, const std::string &argument);

    std::array<StoredMemory, 10> m_memories = defaultMemories();
    std::string m_mACalibration{kDefaultMACalibration};
    std::string m_mVCalibration{kDefaultMVCalibration};
    std::vector<std::string> m_commands;
    int m_selected = -1;
    int m_commandsHeard = 0; // every command, a lost one included
    int m_blocksSent = 0;
    std::chrono::steady_clock::time_point m_deafUntil{};
    std::mt19937 m_random{20240601u}; // fixed seed: the same garbage on every run
};

} // namespace velmora::sim
