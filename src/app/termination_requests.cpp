#include "app/termination_requests.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <atomic>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::TerminationRequests)
};

} // namespace

#ifdef Q_OS_WIN

namespace {

// The console handler runs on a thread of its own; it reaches the object only through the event
// loop, by a posted call.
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

BOOL WINAPI onConsoleEvent(DWORD event) {
    TerminationRequests *target = s_instance.load();
    if (!target)
        return FALSE;
    QMetaObject::invokeMethod(
        target, [target, name = eventName(event)] { target->deliver(name); }, Qt::QueuedConnection);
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

#else

namespace {

// Written by the signal handler, read by the notifier: [0] is read, [1] written.
int s_pipe[2] = {-1, -1};
std::atomic<bool> s_installed = false;

constexpr int kRequestSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction s_previous[std::size(kRequestSignals)];
struct sigaction s_previousPipe;

void onSignal(int number) {
    // Only async-signal-safe calls here: one byte names the signal, the event loop does the rest.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    errno = saved;
}

bool setFlags(int fd) {
    const int status = ::fcntl(fd, F_GETFL);
    const int descriptor = ::fcntl(fd, F_GETFD);
    return status >= 0 && descriptor >= 0 && ::fcntl(fd, F_SETFL, status | O_NONBLOCK) == 0 &&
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

} // namespace

TerminationRequests::TerminationRequests(QObject *parent) : QObject(parent) {
    if (s_installed.exchange(true)) {
        m_error = Texts::tr("another handler of termination requests is installed");
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, s_pipe) != 0 || !setFlags(s_pipe[0]) ||
        !setFlags(s_pipe[1])) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        for (int &fd : s_pipe) {
            if (fd >= 0)
                ::close(fd);
            fd = -1;
        }
        s_installed = false;
        return;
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
    // Restarted, so that no call of Qt's or ours fails with EINTR because of a request.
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
    delete m_notifier;
    m_notifier = nullptr;
    for (int &fd : s_pipe) {
        ::close(fd);
        fd = -1;
    }
    s_installed = false;
}

#endif

void TerminationRequests::deliver(const QString &name) {
    ++m_count;
    emit requested(name);
}

} // namespace velmora
