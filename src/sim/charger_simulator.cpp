#include "sim/charger_simulator.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace velmora::sim {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReadChunk = 256;
// How long a hang-up after n commands waits for the program to read what was sent before it.
constexpr std::chrono::seconds kReaderGrace{1};
constexpr std::chrono::milliseconds kReaderPoll{2};
constexpr std::chrono::milliseconds kLineSettle{10};

std::string systemError(const char *what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// The speed the pty reports. Only the charger's speeds reach here (a speed of zero, no line time,
// reports the default).
speed_t termiosSpeed(int baud) {
    return baud == 9600 ? B9600 : B19200;
}

void closeFd(int &fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool setFlags(int fd, int statusFlags) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status | statusFlags) < 0)
        return false;
    const int descriptor = ::fcntl(fd, F_GETFD);
    return descriptor >= 0 && ::fcntl(fd, F_SETFD, descriptor | FD_CLOEXEC) >= 0;
}

} // namespace

ChargerSimulator::ChargerSimulator(SimulatorOptions options) : m_options(options) {}

ChargerSimulator::~ChargerSimulator() {
    stop();
}

bool ChargerSimulator::start(std::string *error) {
    std::lock_guard control(m_controlMutex);
    if (m_running) {
        if (error)
            *error = "the simulator is already running";
        return false;
    }
    auto fail = [&](std::string message) {
        closeLine();
        closeFd(m_wakeReadFd);
        closeFd(m_wakeWriteFd);
        if (error)
            *error = std::move(message);
        return false;
    };
    // A worker that hung up by itself has ended but not been joined yet.
    joinWorker();
    closeFd(m_wakeReadFd);
    closeFd(m_wakeWriteFd);

    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) < 0)
        return fail(systemError("openpty"));
    m_masterFd = master;
    m_slaveFd = slave;

    // Raw on the slave, so the program's CR arrives as CR and nothing is echoed back to it. The
    // settings live as long as some slave descriptor is open, which ours guarantees.
    termios settings{};
    if (::tcgetattr(m_slaveFd, &settings) < 0)
        return fail(systemError("tcgetattr"));
    ::cfmakeraw(&settings);
    const SimulatorOptions current = options();
    ::cfsetispeed(&settings, termiosSpeed(current.baudRate));
    ::cfsetospeed(&settings, termiosSpeed(current.baudRate));
    if (::tcsetattr(m_slaveFd, TCSANOW, &settings) < 0)
        return fail(systemError("tcsetattr"));

    char path[128] = {};
    if (::ptsname_r(m_masterFd, path, sizeof path) != 0)
        return fail(systemError("ptsname_r"));

    // Non-blocking master: a program that stops reading must not wedge the worker in write().
    if (!setFlags(m_masterFd, O_NONBLOCK) || !setFlags(m_slaveFd, 0))
        return fail(systemError("fcntl"));

    int wake[2] = {-1, -1};
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) < 0)
        return fail(systemError("pipe2"));
    m_wakeReadFd = wake[0];
    m_wakeWriteFd = wake[1];

    {
        std::lock_guard lock(m_mutex);
        m_devicePath = path;
    }
    m_pending.clear();
    {
        std::lock_guard lock(m_mutex);
        m_charger.deselect();
    }
    m_running = true;
    m_worker = std::thread([this] { run(); });
    return true;
}

void ChargerSimulator::stop() {
    std::lock_guard control(m_controlMutex);
    joinWorker();
    closeLine();
    closeFd(m_wakeReadFd);
    closeFd(m_wakeWriteFd);
}

void ChargerSimulator::joinWorker() {
    if (!m_worker.joinable())
        return;
    // The pipe stays readable, so every later wait in the worker ends at once.
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeWriteFd, &byte, 1);
    m_worker.join();
}

void ChargerSimulator::closeLine() {
    // Marked down first: whoever sees the hang-up must find isRunning() false already.
    m_running = false;
    {
        std::lock_guard lock(m_mutex);
        m_devicePath.clear();
    }
    closeFd(m_masterFd);
    closeFd(m_slaveFd);
}

bool ChargerSimulator::isRunning() const {
    return m_running;
}

std::string ChargerSimulator::devicePath() const {
    std::lock_guard lock(m_mutex);
    return m_devicePath;
}

void ChargerSimulator::setOptions(const SimulatorOptions &options) {
    std::lock_guard lock(m_mutex);
    m_options = options;
}

SimulatorOptions ChargerSimulator::options() const {
    std::lock_guard lock(m_mutex);
    return m_options;
}

StoredMemory ChargerSimulator::memory(int index) const {
    std::lock_guard lock(m_mutex);
    return m_charger.memory(index);
}

void ChargerSimulator::setMemory(int index, StoredMemory settings) {
    std::lock_guard lock(m_mutex);
    m_charger.setMemory(index, std::move(settings));
}

std::string ChargerSimulator::mACalibration() const {
    std::lock_guard lock(m_mutex);
    return m_charger.mACalibration();
}

std::string ChargerSimulator::mVCalibration() const {
    std::lock_guard lock(m_mutex);
    return m_charger.mVCalibration();
}

void ChargerSimulator::setCalibration(std::string mA, std::string mV) {
    std::lock_guard lock(m_mutex);
    m_charger.setCalibration(std::move(mA), std::move(mV));
}

std::vector<std::string> ChargerSimulator::receivedCommands() const {
    std::lock_guard lock(m_mutex);
    return m_charger.receivedCommands();
}

void ChargerSimulator::clearReceivedCommands() {
    std::lock_guard lock(m_mutex);
    m_charger.clearReceivedCommands();
}

std::size_t ChargerSimulator::bytesSent() const {
    return m_bytesSent;
}

std::size_t ChargerSimulator::bytesReceived() const {
    return m_bytesReceived;
}

void ChargerSimulator::hangUpAfterCommands(int count) {
    std::lock_guard lock(m_mutex);
    m_hangUpAfter = count > 0 ? count : 0;
}

void ChargerSimulator::run() {
    char buffer[kReadChunk];
    while (m_masterFd >= 0) {
        pollfd fds[2] = {{m_masterFd, POLLIN, 0}, {m_wakeReadFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[1].revents != 0)
            return;
        if (fds[0].revents == 0)
            continue;
        const ssize_t got = ::read(m_masterFd, buffer, sizeof buffer);
        if (got > 0) {
            m_bytesReceived += static_cast<std::size_t>(got);
            handleInput(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        } else {
            // Cannot happen while our own slave is open; end rather than spin on a dead line.
            break;
        }
    }
}

bool ChargerSimulator::lineAtOwnSpeed() const {
    const SimulatorOptions current = options();
    if (!current.hearsOwnSpeedOnly)
        return true;
    // A pty keeps the speed the program set, shared by both sides.
    termios settings{};
    if (::tcgetattr(m_slaveFd, &settings) < 0)
        return true;
    return ::cfgetospeed(&settings) == termiosSpeed(current.baudRate);
}

void ChargerSimulator::handleInput(const char *bytes, std::size_t size) {
    if (!lineAtOwnSpeed()) {
        m_pending.clear();
        return;
    }
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != '\r') {
            m_pending.push_back(bytes[i]);
            continue;
        }
        const std::string text = std::move(m_pending);
        m_pending.clear();
        if (!handleCommand(text))
            return;
    }
}

bool ChargerSimulator::handleCommand(const std::string &text) {
    bool hangUpNow = false;
    std::optional<ChargerReply> reply;
    SimulatorOptions options;
    {
        std::lock_guard lock(m_mutex);
        if (!ChargerBehaviour::isCommand(text))
            return true;
        if (m_hangUpAfter > 0 && --m_hangUpAfter == 0)
            hangUpNow = true;
        options = m_options;
        reply = m_charger.handleCommand(text, options);
    }

    if (hangUpNow) {
        // A real port keeps what already came over the line; a pty drops it on hang-up, so give
        // the program the chance to read it first.
        waitForReader();
        closeLine();
        return false;
    }
    if (options.silent || !reply)
        return true;
    if (reply->isBlock && options.echoGap.count() > 0) {
        const std::size_t letter = text.find_first_not_of("\n\r\t ");
        if (!sendPaced(text.substr(letter == std::string::npos ? 0 : letter) + "\r\n",
                       characterTime(options.baudRate)) ||
            !waitUntil(Clock::now() + options.echoGap))
            return false;
    }
    if (reply->isBlock && options.chatter)
        return chatter(options);
    return sendReply(reply->bytes, options, reply->isBlock);
}

bool ChargerSimulator::sendReply(std::string_view bytes, const SimulatorOptions &options,
                                 bool isBlock) {
    const std::chrono::nanoseconds perByte = characterTime(options.baudRate);
    if (!isBlock && !options.delayEveryReply)
        return sendPaced(bytes, perByte);
    if (options.replyDelay.count() > 0 && !waitUntil(Clock::now() + options.replyDelay))
        return false;
    if (options.splitGap.count() <= 0)
        return sendPaced(bytes, perByte);
    std::size_t split = bytes.size() / 2;
    if (options.splitAfterLines > 0) {
        split = 0;
        for (int line = 0; line < options.splitAfterLines && split != std::string_view::npos;
             ++line)
            split = bytes.find("\r\n", split) + 2;
        if (split == std::string_view::npos + 2 || split > bytes.size())
            split = bytes.size();
    }
    return sendPaced(bytes.substr(0, split), perByte) &&
           waitUntil(Clock::now() + options.splitGap) && sendPaced(bytes.substr(split), perByte);
}

bool ChargerSimulator::chatter(const SimulatorOptions &options) {
    // Lines without a colon, without end; a new command from the program ends the stream.
    const std::chrono::nanoseconds perByte = characterTime(options.baudRate);
    while (sendPaced("~~ noise on the line ~~\r\n", perByte)) {
        pollfd input{m_masterFd, POLLIN, 0};
        if (::poll(&input, 1, 0) > 0)
            return true;
    }
    return false;
}

bool ChargerSimulator::sendPaced(std::string_view bytes, std::chrono::nanoseconds perByte) {
    // Deadlines from one start point, so the overhead of each sleep does not add up.
    Clock::time_point due = Clock::now();
    for (const char byte : bytes) {
        due += perByte;
        if (perByte.count() > 0 && !waitUntil(due))
            return false;
        if (!writeByte(byte))
            return false;
    }
    return true;
}

bool ChargerSimulator::writeByte(char byte) {
    while (true) {
        const ssize_t written = ::write(m_masterFd, &byte, 1);
        if (written == 1) {
            ++m_bytesSent;
            return true;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN)
            return false;
        // The program is not reading and the line's buffer is full: wait for room or a stop.
        pollfd fds[2] = {{m_masterFd, POLLOUT, 0}, {m_wakeReadFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return false;
        if (fds[1].revents != 0)
            return false;
    }
}

void ChargerSimulator::waitForReader() {
    // The kernel hands written bytes on to the slave a moment later, and only then counts them.
    if (!waitUntil(Clock::now() + kLineSettle))
        return;
    const Clock::time_point deadline = Clock::now() + kReaderGrace;
    int unread = 0;
    while (::ioctl(m_slaveFd, FIONREAD, &unread) == 0 && unread > 0 && Clock::now() < deadline) {
        if (!waitUntil(Clock::now() + kReaderPoll))
            return;
    }
}

bool ChargerSimulator::waitUntil(Clock::time_point deadline) {
    while (true) {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            // Even without a sleep, a stop request must end a long send.
            pollfd wake{m_wakeReadFd, POLLIN, 0};
            return ::poll(&wake, 1, 0) == 0;
        }
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        const timespec timeout{
            static_cast<time_t>(seconds.count()),
            static_cast<long>(
                std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
        pollfd wake{m_wakeReadFd, POLLIN, 0};
        const int ready = ::ppoll(&wake, 1, &timeout, nullptr);
        if (ready > 0)
            return false;
        if (ready == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace velmora::sim
