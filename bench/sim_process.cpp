/*
 * Runs one child process, takes its first output line as a device path, and samples its CPU time
 * and I/O byte counters from the kernel. start() spawns the child with stdout and stderr on one
 * pipe and gives it a limited time to print the path; if that fails, it calls stop() itself. The
 * process id and the pipe's read end are the shared state: cpuTime() and ioCounters() look the
 * child up by that id, so they belong between a successful start() and stop().
 */
#include "sim_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace velmora::bench {

namespace {

constexpr std::chrono::seconds kStartTimeout{5};

std::string systemError(const char *what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Reads from `fd` until a newline or end of file, at most `timeout` in all. The newline is not
// returned; false on time-out or a read error.
bool readLine(int fd, std::chrono::milliseconds timeout, std::string &line) {
    // Fixed once, so neither interrupted calls nor a slow trickle of bytes can extend the total
    // wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // The cast drops fractions: with 0.6 ms left the count is 0 and the wait ends. A negative
        // count must not reach poll(), which would wait without limit.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char c = 0;
        // One byte at a time, so whatever follows the newline stays in the pipe.
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // Text cut off by end of file still counts as a line, which lets start() quote it in its
        // error.
        if (got <= 0)
            return !line.empty();
        if (c == '\n')
            return true;
        line.push_back(c);
    }
}

} // namespace

SimProcess::~SimProcess() {
    stop();
}

bool SimProcess::start(const std::string &program, const std::vector<std::string> &arguments,
                       std::string &error) {
    int output[2] = {-1, -1};
    if (::pipe2(output, O_CLOEXEC) < 0) {
        error = systemError("pipe2");
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copies, so only stdout and stderr reach the child.
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);

    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    const int spawned =
        ::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    // With the parent's write end closed, a child that exits early shows up in readLine() as end
    // of file.
    m_outputFd = output[0];
    if (spawned != 0) {
        // posix_spawn returns the error number, and the id is not meaningful after a failure; -1
        // keeps stop() from signalling it.
        m_pid = -1;
        error = "cannot start " + program + ": " + std::strerror(spawned);
        stop();
        return false;
    }

    std::string line;
    const bool gotLine = readLine(m_outputFd, kStartTimeout, line);
    // The path comes first on stdout; anything else is the program's complaint on stderr.
    if (!gotLine || line.empty() || line.front() != '/') {
        error = program + " did not report a device" + (line.empty() ? "" : ": " + line);
        stop();
        return false;
    }
    m_devicePath = line;
    return true;
}

// Each field is reset, so a second call, such as the destructor's, does nothing.
void SimProcess::stop() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        // Blocks until the child has ended, however long that takes, and reaps it.
        while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }
    if (m_outputFd >= 0)
        ::close(m_outputFd);
    m_outputFd = -1;
    m_devicePath.clear();
}

bool SimProcess::cpuTime(std::chrono::nanoseconds &time, std::string &error) const {
    clockid_t clock{};
    const int failed = ::clock_getcpuclockid(m_pid, &clock);
    if (failed != 0) {
        error = std::string("clock_getcpuclockid: ") + std::strerror(failed);
        return false;
    }
    timespec now{};
    if (::clock_gettime(clock, &now) < 0) {
        error = systemError("clock_gettime");
        return false;
    }
    time = std::chrono::seconds{now.tv_sec} + std::chrono::nanoseconds{now.tv_nsec};
    return true;
}

bool SimProcess::ioCounters(IoCounters &counters, std::string &error) const {
    const std::string path = "/proc/" + std::to_string(m_pid) + "/io";
    std::ifstream in(path);
    bool haveRead = false;
    bool haveWritten = false;
    std::string key;
    std::uint64_t value = 0;
    // A line "rchar: 4096" splits into the key "rchar:", colon included, and 4096. A file that did
    // not open ends the loop at once with both flags false.
    while (in >> key >> value) {
        if (key == "rchar:") {
            counters.readBytes = value;
            haveRead = true;
        } else if (key == "wchar:") {
            counters.writtenBytes = value;
            haveWritten = true;
        }
    }
    if (!haveRead || !haveWritten) {
        error = "cannot read the byte counters in " + path;
        return false;
    }
    return true;
}

} // namespace velmora::bench
