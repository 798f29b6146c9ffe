#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace velmora::sim::test {

// The program's end of the line in its plainest form: a raw, non-blocking descriptor on the
// slave device, read with poll() so that no test can hang on a quiet simulator.
class PtyPort {
public:
    using Clock = std::chrono::steady_clock;

    // One read() that returned data, and when.
    struct Chunk {
        Clock::time_point at;
        std::string bytes;
    };

    // What a read sees once the line is gone.
    struct Hangup {
        bool seen = false; // read() returned 0 or failed
        int error = 0;     // errno of the failure, 0 for end-of-file
    };

    explicit PtyPort(const std::string &path);
    ~PtyPort();
    PtyPort(const PtyPort &) = delete;
    PtyPort &operator=(const PtyPort &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void close();
    bool write(const std::string &bytes);

    // Reads until `text` ends with `suffix` or `timeout` passes; returns all that arrived.
    std::string readUntil(const std::string &suffix,
                          std::chrono::milliseconds timeout = std::chrono::seconds{5});
    // Reads until nothing arrives for `quiet` (or `timeout` passes), keeping each chunk's time.
    std::vector<Chunk>
    readChunksUntilQuiet(std::chrono::milliseconds quiet,
                         std::chrono::milliseconds timeout = std::chrono::seconds{5});
    std::string readUntilQuiet(std::chrono::milliseconds quiet,
                               std::chrono::milliseconds timeout = std::chrono::seconds{5});
    // Reads, throwing away data, until the line reports its end or `timeout` passes.
    Hangup waitForHangup(std::chrono::milliseconds timeout = std::chrono::seconds{5});

private:
    int m_fd = -1;
};

} // namespace velmora::sim::test
