#pragma once

#include "sim/charger_behaviour.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace velmora::sim {

// A charger on the master side of a pseudo-terminal; the program opens devicePath(). What the
// charger answers is ChargerBehaviour's; this class gives it a line: the pty, the worker thread
// that reads commands up to their CR, line time at the chosen speed, the configured delays, and
// a pulled cable. Nothing is selected after start().
//
// All public functions are thread-safe. The worker waits in poll() and sleeps only to emulate
// line time and the configured delays.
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
    // To a port open on the slave this is a pulled cable: closing the master and the simulator's
    // own slave descriptor is a hang-up (end-of-file or EIO). Returns once the line is down;
    // bytes the program has not read yet are lost with it.
    void stop();
    // True from start() until stop() or a hang-up.
    bool isRunning() const;

    // The slave device to open, e.g. "/dev/pts/5"; empty while no pty is open.
    std::string devicePath() const;

    // Takes effect from the next reply.
    void setOptions(const SimulatorOptions &options);
    SimulatorOptions options() const;

    // `index` 0 to 9; anything else throws std::out_of_range.
    StoredMemory memory(int index) const;
    void setMemory(int index, StoredMemory settings);
    std::string mACalibration() const;
    std::string mVCalibration() const;
    void setCalibration(std::string mA, std::string mV);

    // The last complete commands received (ChargerBehaviour::kKeptCommands of them), from the
    // letter on and without the CR ("S3", "C1200").
    std::vector<std::string> receivedCommands() const;
    void clearReceivedCommands();
    std::size_t bytesSent() const;
    std::size_t bytesReceived() const;

    // Hangs up by itself once `count` more commands have arrived: the last of them is still
    // applied and recorded, but gets no answer. The replies sent before it stay readable: the
    // hang-up waits up to a second for the program to read them. Zero or less cancels a pending
    // hang-up.
    void hangUpAfterCommands(int count);

private:
    void run();
    // Whether the program's side of the line is set to the charger's speed (always, unless
    // hearsOwnSpeedOnly).
    bool lineAtOwnSpeed() const;
    void handleInput(const char *bytes, std::size_t size);
    // False when the line went down while handling the command.
    bool handleCommand(const std::string &text);
    // Sends with the line time of `options`; false when stopped meanwhile.
    bool sendReply(std::string_view bytes, const SimulatorOptions &options, bool isBlock);
    bool sendPaced(std::string_view bytes, std::chrono::nanoseconds byteTime);
    bool chatter(const SimulatorOptions &options);
    bool writeByte(char byte);
    // Waits a little for the program to read what is still in the line's buffer.
    void waitForReader();
    // Sleeps until `deadline`; false when woken to stop.
    bool waitUntil(std::chrono::steady_clock::time_point deadline);
    void closeLine();
    void joinWorker();

    mutable std::mutex m_mutex; // guards the state below up to m_hangUpAfter
    SimulatorOptions m_options;
    ChargerBehaviour m_charger;
    std::string m_devicePath;
    int m_hangUpAfter = 0;

    // Serialises start() and stop() against each other.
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
};

} // namespace velmora::sim
