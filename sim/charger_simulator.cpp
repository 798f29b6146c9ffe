#include "charger_simulator.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace velmora::sim {

namespace {

using Clock = std::chrono::steady_clock;

// A start bit, eight data bits and a stop bit.
constexpr long long kBitsPerByte = 10;
constexpr std::size_t kReadChunk = 256;
// How long a hang-up after n commands waits for the program to read what was sent before it.
constexpr std::chrono::seconds kReaderGrace{1};
constexpr std::chrono::milliseconds kReaderPoll{2};
constexpr std::chrono::milliseconds kLineSettle{10};
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;

std::string systemError(const char *what) {
    return std::string(what) + ": " + std::strerror(errno);
}

speed_t termiosSpeed(int baud) {
    switch (baud) {
    case 9600:
        return B9600;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    default:
        return B19200;
    }
}

std::chrono::nanoseconds byteTime(int baud) {
    if (baud <= 0)
        return std::chrono::nanoseconds{0};
    return std::chrono::nanoseconds{kBitsPerByte * 1'000'000'000LL / baud};
}

bool isAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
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

void checkIndex(int index) {
    if (index < 0 || index > 9)
        throw std::out_of_range("memory index " + std::to_string(index) + " is not 0 to 9");
}

} // namespace

std::array<MemorySettings, 10> defaultMemories() {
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
    m_selected = -1;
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

void ChargerSimulator::hangUp() {
    // Closing the master is what the far end sees; the worker has nothing left to do after it.
    stop();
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

MemorySettings ChargerSimulator::memory(int index) const {
    checkIndex(index);
    std::lock_guard lock(m_mutex);
    return m_memories[index];
}

void ChargerSimulator::setMemory(int index, MemorySettings settings) {
    checkIndex(index);
    std::lock_guard lock(m_mutex);
    m_memories[index] = std::move(settings);
}

std::string ChargerSimulator::mACalibration() const {
    std::lock_guard lock(m_mutex);
    return m_mACalibration;
}

std::string ChargerSimulator::mVCalibration() const {
    std::lock_guard lock(m_mutex);
    return m_mVCalibration;
}

void ChargerSimulator::setCalibration(std::string mA, std::string mV) {
    std::lock_guard lock(m_mutex);
    m_mACalibration = std::move(mA);
    m_mVCalibration = std::move(mV);
}

std::vector<std::string> ChargerSimulator::receivedCommands() const {
    std::lock_guard lock(m_mutex);
    return m_commands;
}

void ChargerSimulator::clearReceivedCommands() {
    std::lock_guard lock(m_mutex);
    m_commands.clear();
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

void ChargerSimulator::handleInput(const char *bytes, std::size_t size) {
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
    std::size_t start = 0;
    while (start < text.size() && !isAsciiLetter(text[start]))
        ++start;
    if (start == text.size())
        return true;
    const std::string command = text.substr(start);
    const char letter = command[0];
    const std::string argument = command.substr(1);

    bool hangUpNow = false;
    bool answerOk = false;
    int blockFor = -1;
    SimulatorOptions options;
    {
        std::lock_guard lock(m_mutex);
        m_commands.push_back(command);
        if (m_hangUpAfter > 0 && --m_hangUpAfter == 0)
            hangUpNow = true;
        options = m_options;
        MemorySettings *selected = m_selected >= 0 ? &m_memories[m_selected] : nullptr;
        switch (letter) {
        case 'S':
            if (argument.size() == 1 && argument[0] >= '0' && argument[0] <= '9') {
                m_selected = argument[0] - '0';
                blockFor = m_selected;
            } else {
                m_selected = -1;
            }
            break;
        case 'Y':
        case 'C':
        case 'T':
        case 'D':
        case 'I':
            if (selected) {
                std::string MemorySettings::*field = letter == 'Y'   ? &MemorySettings::type
                                                     : letter == 'C' ? &MemorySettings::current
                                                     : letter == 'T' ? &MemorySettings::temperature
                                                     : letter == 'D' ? &MemorySettings::drop
                                                                     : &MemorySettings::time;
                selected->*field = argument;
            }
            answerOk = true;
            break;
        case 'A':
            m_mACalibration = argument;
            answerOk = true;
            break;
        case 'V':
            m_mVCalibration = argument;
            answerOk = true;
            break;
        default:
            break;
        }
    }

    if (hangUpNow) {
        // A real port keeps what already came over the line; a pty drops it on hang-up, so give
        // the program the chance to read it first.
        waitForReader();
        closeLine();
        return false;
    }
    if (options.silent)
        return true;
    if (blockFor >= 0)
        return sendReply(replyBlock(blockFor, options), options, true);
    if (answerOk)
        return sendReply("OK\r\n", options, false);
    return true;
}

std::string ChargerSimulator::replyBlock(int index, const SimulatorOptions &options) {
    MemorySettings settings;
    std::string mA, mV;
    {
        std::lock_guard lock(m_mutex);
        settings = m_memories[index];
        mA = m_mACalibration;
        mV = m_mVCalibration;
    }
    const std::pair<const char *, std::string> lines[] = {
        {"ME", std::to_string(index)},
        {"TY", settings.type},
        {"CU", settings.current},
        {"TE", settings.temperature},
        {"DR", settings.drop},
        {"TL", settings.time},
        {"LI", settings.liIon},
        {"MA", mA},
        {"MV", mV},
    };
    std::string block;
    if (options.garbage) {
        block += garbageLine();
        block += "\r\n"; // an empty line
        block += garbageLine();
    }
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        if (options.garbage && i == 3)
            block += garbageLine();
        block += lines[i].first;
        block += ':';
        block += lines[i].second;
        block += "\r\n";
    }
    if (options.garbage) {
        block += garbageLine();
        block += "\r\n";
    }
    return block;
}

std::string ChargerSimulator::garbageLine() {
    // Any byte but the colon and the line ends, then at most one lone CR or LF inside. XON and
    // XOFF are left out too: a port with software flow control would take them as line control.
    std::uniform_int_distribution<int> length(3, 12);
    std::uniform_int_distribution<int> byte(1, 255);
    std::string line;
    const int size = length(m_random);
    while (static_cast<int>(line.size()) < size) {
        const char c = static_cast<char>(byte(m_random));
        if (c != ':' && c != '\r' && c != '\n' && c != kXon && c != kXoff)
            line.push_back(c);
    }
    switch (std::uniform_int_distribution<int>(0, 2)(m_random)) {
    case 0:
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

bool ChargerSimulator::sendReply(std::string_view bytes, const SimulatorOptions &options,
                                 bool isBlock) {
    const std::chrono::nanoseconds perByte = byteTime(options.baudRate);
    if (!isBlock)
        return sendPaced(bytes, perByte);
    if (options.replyDelay.count() > 0 && !waitUntil(Clock::now() + options.replyDelay))
        return false;
    if (options.splitGap.count() <= 0)
        return sendPaced(bytes, perByte);
    const std::size_t half = bytes.size() / 2;
    return sendPaced(bytes.substr(0, half), perByte) &&
           waitUntil(Clock::now() + options.splitGap) && sendPaced(bytes.substr(half), perByte);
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
