#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velmora::bench {

// What the kernel has counted for a process so far: bytes returned by its read() calls and bytes
// taken by its write() calls. For charger-sim these are exactly the bytes on the line, since
// after start-up it reads and writes nothing but the pseudo-terminal.
struct IoCounters {
    std::uint64_t readBytes = 0;
    std::uint64_t writtenBytes = 0;
};

// The charger-sim program run as a child process, so that its work is kept out of the figures of
// the process that measures the program side.
class SimProcess {
public:
    SimProcess() = default;
    ~SimProcess();

    SimProcess(const SimProcess &) = delete;
    SimProcess &operator=(const SimProcess &) = delete;

    // Starts `program` with `arguments` and waits for the device path it prints first. On failure
    // returns false with `error` saying why (what the program printed, if anything).
    bool start(const std::string &program, const std::vector<std::string> &arguments,
               std::string &error);
    // Ends the child with SIGTERM and waits for it.
    void stop();

    const std::string &devicePath() const { return m_devicePath; }

    // CPU time (user and system, all threads) the child has used so far.
    bool cpuTime(std::chrono::nanoseconds &time, std::string &error) const;
    bool ioCounters(IoCounters &counters, std::string &error) const;

private:
    pid_t m_pid = -1;
    // Its stdout and stderr. Kept open until the child has ended: it writes to stderr after the
    // path, and a closed pipe would kill it with SIGPIPE.
    int m_outputFd = -1;
    std::string m_devicePath;
};

} // namespace velmora::bench
