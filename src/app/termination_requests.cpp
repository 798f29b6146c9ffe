#include "app/termination_requests.h"

#include "app/exit_status.h"
#include "app/standard_streams.h"
#include "memfile/shown_text.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>

#include <csignal>
#else
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#endif

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::TerminationRequests)
};

// Requests that have arrived and that the event loop has taken, since the handlers came.
std::atomic<int> s_received = 0;
std::atomic<int> s_delivered = 0;
std::atomic<int> s_firstSignal = 0;

QByteArray messageBytes(const QString &text) {
    return terminalBytes(terminalMessage(QStringLiteral("velmora: "), text), stderr);
}

QString thirdRequestText(const QString &name) {
    return Texts::tr("%1 a third time: ended at once; the last command text may not have gone "
                     "out whole.")
        .arg(name);
}

QString heldUpText(const QString &name) {
    return Texts::tr("%1: ended at once, as the program was held up and could not take the "
                     "request.")
        .arg(name);
}

} // namespace

#ifdef Q_OS_WIN

namespace {

// The console handler runs on a thread of its own (a new one for each event); it reaches the
// object only through the event loop, by a posted call, and is the watchdog of its own request.
std::atomic<TerminationRequests *> s_instance = nullptr;
HANDLE s_ended = nullptr; // set when the object goes away, so a closing console can let go
constexpr DWORD kCloseWaitMs = 4000; // the system ends the program about 5 s after a close

QString eventName(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
        return QStringLiteral("Ctrl+C");
    case CTRL_BREAK_EVENT:
        return QStringLiteral("Ctrl+Break");
    case CTRL_CLOSE_EVENT:
        return Texts::tr("the console window was closed");
    case CTRL_LOGOFF_EVENT:
        return Texts::tr("the user logs off");
    case CTRL_SHUTDOWN_EVENT:
        return Texts::tr("the system shuts down");
    default:
        return Texts::tr("console event %1").arg(event);
    }
}

// Not on the event loop: the message goes straight out, then the process ends.
void endNow(const QString &text) {
    const QByteArray bytes = messageBytes(text);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
    std::fflush(stderr);
    endProcess(kExitBySignal + SIGINT);
}

BOOL WINAPI onConsoleEvent(DWORD event) {
    TerminationRequests *target = s_instance.load();
    if (!target)
        return FALSE;
    const int count = s_received.fetch_add(1) + 1;
    int none = 0;
    s_firstSignal.compare_exchange_strong(none, SIGINT);
    const QString name = eventName(event);
    if (count >= 3)
        endNow(thirdRequestText(name));
    QMetaObject::invokeMethod(
        target, [target, name] { target->deliver(name); }, Qt::QueuedConnection);
    // An event loop that does not take the request in time is held up: end without it.
    for (int waited = 0; s_delivered.load() < count; waited += 10) {
        if (!s_instance.load())
            return TRUE;
        if (waited >= TerminationRequests::kGraceMs)
            endNow(heldUpText(name));
        Sleep(10);
    }
    // Returning ends the program at once for these: give the command its time to finish.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        WaitForSingleObject(s_ended, kCloseWaitMs);
    return TRUE;
}

} // namespace

TerminationRequests::TerminationRequests(QObject *parent) : QObject(parent) {
    if (s_instance) {
        m_error = Texts::tr("another handler of termination requests is installed");
        return;
    }
    if (!s_ended)
        s_ended = CreateEventW(nullptr, TRUE, FALSE, nullptr); // kept for the process's life
    if (!s_ended || !ResetEvent(s_ended) || !SetConsoleCtrlHandler(onConsoleEvent, TRUE)) {
        m_error = qt_error_string(int(GetLastError()));
        return;
    }
    s_received = 0;
    s_delivered = 0;
    s_firstSignal = 0;
    s_instance = this;
    m_active = true;
}

TerminationRequests::~TerminationRequests() {
    if (!m_active)
        return;
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    s_instance = nullptr;
    SetEvent(s_ended);
}

int endProcess(int status) {
    if (!endsBySignal(status))
        return status;
    std::fflush(nullptr);
    // What a console program ended by Ctrl+C reports, so that cmd and PowerShell see the same.
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

#else

namespace {

// Written by the signal handler, read by the notifier: [0] is read, [1] written.
int s_pipe[2] = {-1, -1};
// Written by the signal handler, read by the watchdog thread; a 0 byte tells it to end.
int s_watch[2] = {-1, -1};
std::atomic<bool> s_installed = false;
std::atomic<bool> s_quitting = false;

constexpr int kRequestSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction s_previous[std::size(kRequestSignals)];
struct sigaction s_previousPipe;

// Messages made while text can still be made: the handler and the watchdog only write bytes.
struct Message {
    char bytes[480] = {};
    std::size_t size = 0;
    void set(const QByteArray &text) {
        size = std::min(std::size_t(text.size()), sizeof bytes);
        std::memcpy(bytes, text.constData(), size);
    }
};
Message s_thirdMessage[std::size(kRequestSignals)];
Message s_heldUpMessage[std::size(kRequestSignals)];

std::size_t indexOf(int number) {
    for (std::size_t i = 0; i < std::size(kRequestSignals); ++i)
        if (kRequestSignals[i] == number)
            return i;
    return 0;
}

void writeMessage(const Message &message) {
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message.bytes, message.size);
}

// The signal's own effect from now on: the process ends by it as soon as it is unblocked.
void restoreDefault(int number) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(number, &action, nullptr);
}

void onSignal(int number) {
    // Only async-signal-safe calls here: one byte names the signal, the event loop does the rest.
    const int saved = errno;
    const int count = s_received.fetch_add(1) + 1;
    int none = 0;
    s_firstSignal.compare_exchange_strong(none, number);
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] ssize_t written = ::write(s_pipe[1], &byte, 1);
    written = ::write(s_watch[1], &byte, 1);
    if (count >= 3) {
        // Pending while this handler runs, so the process ends by it as the handler returns.
        writeMessage(s_thirdMessage[indexOf(number)]);
        restoreDefault(number);
        ::raise(number);
    }
    errno = saved;
}

// Ends the process by signal `number`; from any thread but never from a handler.
void endBySignal(int number) {
    restoreDefault(number);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, number);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(number);
}

// The watchdog: each request must be taken by the event loop within the grace time, else the
// loop is held up (a system call that waits for ever) and the program ends without it.
void watch() {
    using namespace std::chrono_literals;
    int seen = 0;
    for (;;) {
        unsigned char byte = 0;
        const ssize_t got = ::read(s_watch[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || byte == 0)
            return;
        ++seen;
        for (int waited = 0; s_delivered.load() < seen; waited += 10) {
            if (s_quitting)
                return;
            if (waited >= TerminationRequests::kGraceMs) {
                writeMessage(s_heldUpMessage[indexOf(byte)]);
                endBySignal(byte);
            }
            std::this_thread::sleep_for(10ms);
        }
    }
}

std::thread s_watchdog;

bool setFlags(int fd, bool nonBlocking) {
    const int status = ::fcntl(fd, F_GETFL);
    const int descriptor = ::fcntl(fd, F_GETFD);
    return status >= 0 && descriptor >= 0 &&
           ::fcntl(fd, F_SETFL, nonBlocking ? status | O_NONBLOCK : status) == 0 &&
           ::fcntl(fd, F_SETFD, descriptor | FD_CLOEXEC) == 0;
}

QString signalName(int number) {
    switch (number) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return Texts::tr("signal %1").arg(number);
    }
}

void closeAll(int (&fds)[2]) {
    for (int &fd : fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

// The watchdog takes no signal itself: they are the main thread's.
bool startWatchdog() {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &before);
    bool started = true;
    try {
        s_watchdog = std::thread(watch);
    } catch (const std::system_error &) {
        started = false;
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
}

} // namespace

TerminationRequests::TerminationRequests(QObject *parent) : QObject(parent) {
    if (s_installed.exchange(true)) {
        m_error = Texts::tr("another handler of termination requests is installed");
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_pipe) != 0 || !setFlags(s_pipe[0], true) ||
        !setFlags(s_pipe[1], true) || ::pipe(s_watch) != 0 || !setFlags(s_watch[0], false) ||
        !setFlags(s_watch[1], true) || !startWatchdog()) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        closeAll(s_pipe);
        closeAll(s_watch);
        s_installed = false;
        return;
    }
    s_received = 0;
    s_delivered = 0;
    s_firstSignal = 0;
    for (std::size_t i = 0; i < std::size(kRequestSignals); ++i) {
        const QString name = signalName(kRequestSignals[i]);
        s_thirdMessage[i].set(messageBytes(thirdRequestText(name)));
        s_heldUpMessage[i].set(messageBytes(heldUpText(name)));
    }
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        unsigned char byte = 0;
        // Each byte is one request, so two signals in quick succession count as two.
        while (::read(s_pipe[0], &byte, 1) == 1)
            deliver(signalName(byte));
    });

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Restarted, so that no call of Qt's or ours fails with EINTR because of a request; one
    // held up for ever is the watchdog's.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kRequestSignals); ++i)
        ::sigaction(kRequestSignals[i], &action, &s_previous[i]);

    // A reader of standard error that went away (`2>&1 | head`) must not end a write.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, &s_previousPipe);
    m_active = true;
}

TerminationRequests::~TerminationRequests() {
    if (!m_active)
        return;
    for (std::size_t i = 0; i < std::size(kRequestSignals); ++i)
        ::sigaction(kRequestSignals[i], &s_previous[i], nullptr);
    ::sigaction(SIGPIPE, &s_previousPipe, nullptr);
    s_quitting = true;
    const unsigned char end = 0;
    [[maybe_unused]] const ssize_t written = ::write(s_watch[1], &end, 1);
    s_watchdog.join();
    s_quitting = false;
    delete m_notifier;
    m_notifier = nullptr;
    closeAll(s_pipe);
    closeAll(s_watch);
    s_installed = false;
}

int endProcess(int status) {
    if (!endsBySignal(status))
        return status;
    std::fflush(nullptr);
    endBySignal(status - kExitBySignal);
    // Only a signal whose own effect is not to end the process comes back here.
    std::_Exit(status);
}

#endif

int TerminationRequests::received() const {
    return m_active ? s_received.load() : 0;
}

int TerminationRequests::signalNumber() const {
    return m_active ? s_firstSignal.load() : 0;
}

int TerminationRequests::exitStatus() const {
    return kExitBySignal + signalNumber();
}

int TerminationRequests::statusAfterRun(int status) const {
    return received() > 0 && signalNumber() > 0 ? exitStatus() : status;
}

void TerminationRequests::deliver(const QString &name) {
    ++m_count;
    ++s_delivered;
    emit requested(name);
}

} // namespace velmora
