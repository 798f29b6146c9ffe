#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velmora::sim {

// One program memory as the charger holds it. Every value is the text last received for it,
// byte for byte; type is the code "0" (NiCd), "1" (NiMh) or "2" (LiIon).
struct MemorySettings {
    std::string type, current, temperature, drop, time, liIon;

    friend bool operator==(const MemorySettings &, const MemorySettings &) = default;
};

struct SimulatorOptions {
    // Speed of the emulated line: every byte sent takes 10 bits / baudRate seconds. Zero or less
    // sends without line time.
    int baudRate = 19200;
    // Receives and applies commands but never sends a byte: a charger with a broken transmitter.
    bool silent = false;
    // Wait this long before a reply block starts: a slow charger.
    std::chrono::milliseconds replyDelay{0};
    // Non-zero: send the first half of a reply block, pause this long, then the rest.
    std::chrono::milliseconds splitGap{0};
    // Surround each reply block with lines that carry nothing (no colon: random bytes, empty
    // lines, a lone CR or LF inside a line), one of them between the keyed lines too. Every such
    // line ends with CR LF, so the keyed lines stay intact and nothing is left unterminated.
    bool garbage = false;
};

// The ten memories and the calibration a fresh charger holds.
std::array<MemorySettings, 10> defaultMemories();
inline constexpr std::string_view kDefaultMACalibration = "2.5";
inline constexpr std::string_view kDefaultMVCalibration = "4.88";

// A charger on the master side of a pseudo-terminal; the program opens devicePath().
//
// Commands are the bytes up to a CR; bytes before the first ASCII letter (a LF, for instance) are
// dropped, the letter is the command and the rest its argument.
// - "S" n, n one digit 0-9: selects memory n and answers its reply block, keys in the order
//   ME TY CU TE DR TL LI MA MV, each line ended by CR LF. Any other argument selects nothing and
//   gets no answer.
// - "Y", "C", "T", "D", "I": set the selected memory's type code, current, temperature, drop or
//   time to the argument exactly as received; with nothing selected they change nothing.
//   "A", "V": set the mA/AD or mV/AD calibration. Each of these seven is answered with "OK\r\n".
// - Any other letter is recorded and otherwise ignored.
// Nothing is selected after start().
//
// All public functions are thread-safe. One worker thread plays the charger; it waits in poll()
// and sleeps only to emulate line time and the configured delays.
class ChargerSimulator {
public:
    explicit ChargerSimulator(SimulatorOptions options = {});
    ~ChargerSimulator();

    ChargerSimulator(const ChargerSimulator &) = delete;
    ChargerSimulator &operator=(const ChargerSimulator &) = delete;

    // Opens a new pseudo-terminal and starts answering. The simulator keeps a slave descriptor of
    // its own open, so the line survives the program closing and reopening its port. Fails when
    // already running or when the system refuses a pty; `error` (may be null) then says why.
    // After stop() or a hang-up, start() opens a fresh pty with a new path.
    bool start(std::string *error = nullptr);
    // Ends the worker and closes the pty. The memories, calibration and records are kept.
    void stop();
    // True from start() until stop() or a hang-up.
    bool isRunning() const;

    // The slave device to open, e.g. "/dev/pts/5"; empty while no pty is open.
    std::string devicePath() const;

    // Takes effect from the next reply.
    void setOptions(const SimulatorOptions &options);
    SimulatorOptions options() const;

    // `index` 0 to 9; anything else throws std::out_of_range.
    MemorySettings memory(int index) const;
    void setMemory(int index, MemorySettings settings);
    std::string mACalibration() const;
    std::string mVCalibration() const;
    void setCalibration(std::string mA, std::string mV);

    // Every complete command received, from its letter on and without its CR ("S3", "C1200").
    std::vector<std::string> receivedCommands() const;
    void clearReceivedCommands();
    std::size_t bytesSent() const;
    std::size_t bytesReceived() const;

    // A pulled cable: closes the master and the simulator's own slave descriptor, so a port open
    // on the slave sees a hang-up (end-of-file or EIO). Returns once the line is down; bytes the
    // program has not read yet are lost with it.
    void hangUp();
    // Hangs up by itself once `count` more commands have arrived: the last of them is still
    // applied and recorded, but gets no answer. The replies sent before it stay readable: the
    // hang-up waits up to a second for the program to read them. Zero or less cancels a pending
    // hang-up.
    void hangUpAfterCommands(int count);

private:
    void run();
    void handleInput(const char *bytes, std::size_t size);
    // False when the line went down while handling the command.
    bool handleCommand(const std::string &text);
    std::string replyBlock(int index, const SimulatorOptions &options);
    std::string garbageLine();
    // Sends with the line time of `options`; false when stopped meanwhile.
    bool sendReply(std::string_view bytes, const SimulatorOptions &options, bool isBlock);
    bool sendPaced(std::string_view bytes, std::chrono::nanoseconds byteTime);
    bool writeByte(char byte);
    // Waits a little for the program to read what is still in the line's buffer.
    void waitForReader();
    // Sleeps until `deadline`; false when woken to stop.
    bool waitUntil(std::chrono::steady_clock::time_point deadline);
    void closeLine();
    void joinWorker();

    mutable std::mutex m_mutex; // guards the state below up to m_hangUpAfter
    SimulatorOptions m_options;
    std::array<MemorySettings, 10> m_memories = defaultMemories();
    std::string m_mACalibration{kDefaultMACalibration};
    std::string m_mVCalibration{kDefaultMVCalibration};
    std::vector<std::string> m_commands;
    std::string m_devicePath;
    int m_hangUpAfter = 0;

    // Serialises start(), stop() and hangUp() against each other.
    std::mutex m_controlMutex;
    std::thread m_worker;
    std::atomic<bool> m_running = false;
    std::atomic<std::size_t> m_bytesSent = 0;
    std::atomic<std::size_t> m_bytesReceived = 0;

    // Owned by the worker while it runs; closed by it on a hang-up, otherwise after it is joined.
    int m_masterFd = -1;
    int m_slaveFd = -1;
    int m_wakeReadFd = -1;
    int m_wakeWriteFd = -1;

    // Worker only.
    std::string m_pending;
    int m_selected = -1;
    std::mt19937 m_random{20240601u}; // fixed seed: the same garbage on every run
};

} // namespace velmora::sim
