/*
 * Opens a terminal device in raw, non-blocking mode and leaves the waiting to poll(). Each reading
 * loop fixes its deadline once, reads up to 512 bytes at a time and goes round again on EAGAIN or
 * EINTR, while end-of-file or another error ends it. Bytes taken by one call are gone for the
 * next, so the order of calls decides which of them sees a reply.
 */
#include "pty_port.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace velmora::sim::test {

namespace {

// The cast drops fractions, so 1 ms is added back: 2.7 ms left becomes 3, and poll() does not wake
// just short of the deadline. With under 1 ms left, or none, the result is 0 and never negative,
// which poll() would take as waiting forever.
int pollTimeout(PtyPort::Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PtyPort::Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) + 1 : 0;
}

} // namespace

PtyPort::PtyPort(const std::string &path) {
    // O_NOCTTY keeps the device from becoming the controlling terminal; O_CLOEXEC keeps programs
    // started later from holding the line open.
    m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0)
        return;
    termios settings{};
    if (::tcgetattr(m_fd, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(m_fd, TCSANOW, &settings);
    }
}

PtyPort::~PtyPort() {
    close();
}

void PtyPort::close() {
    if (m_fd >= 0)
        ::close(m_fd);
    // Lets the destructor follow an explicit close() without closing the descriptor twice.
    m_fd = -1;
}

bool PtyPort::write(const std::string &bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno == EAGAIN) {
            pollfd out{m_fd, POLLOUT, 0};
            ::poll(&out, 1, 1000);
            continue;
        }
        if (written <= 0)
            return false;
        // write() may take only part: if 3 of 5 bytes go, the next call starts at offset 3.
        done += static_cast<std::size_t>(written);
    }
    return true;
}

std::string PtyPort::readUntil(const std::string &suffix, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::string text;
    char buffer[512];
    // Tested between reads, so bytes that come behind the suffix in the same read() keep the loop
    // going.
    while (!text.ends_with(suffix)) {
        pollfd in{m_fd, POLLIN, 0};
        if (::poll(&in, 1, pollTimeout(deadline)) <= 0)
            break;
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
        else if (!(got < 0 && (errno == EAGAIN || errno == EINTR)))
            break;
    }
    return text;
}

std::vector<PtyPort::Chunk> PtyPort::readChunksUntilQuiet(std::chrono::milliseconds quiet,
                                                          std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    std::vector<Chunk> chunks;
    char buffer[512];
    while (Clock::now() < deadline) {
        pollfd in{m_fd, POLLIN, 0};
        const auto wait = std::min(
            quiet, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        if (::poll(&in, 1, static_cast<int>(wait.count())) <= 0)
            break;
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got > 0)
            chunks.push_back({Clock::now(), std::string(buffer, static_cast<std::size_t>(got))});
        else if (!(got < 0 && (errno == EAGAIN || errno == EINTR)))
            break;
    }
    return chunks;
}

std::string PtyPort::readUntilQuiet(std::chrono::milliseconds quiet,
                                    std::chrono::milliseconds timeout) {
    std::string text;
    for (const Chunk &chunk : readChunksUntilQuiet(quiet, timeout))
        text += chunk.bytes;
    return text;
}

PtyPort::Hangup PtyPort::waitForHangup(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    char buffer[512];
    while (true) {
        pollfd in{m_fd, POLLIN, 0};
        // A hangup wakes poll() although only POLLIN is asked for; the read() below then tells
        // end-of-file from an error.
        if (::poll(&in, 1, pollTimeout(deadline)) <= 0)
            return {};
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got == 0)
            return {true, 0};
        if (got < 0 && errno != EAGAIN && errno != EINTR)
            return {true, errno};
    }
}

} // namespace velmora::sim::test
