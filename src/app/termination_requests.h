#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace velmora {

// The system's requests that the program end (Ctrl+C, kill, the terminal closed), turned into a
// Qt signal on the event loop, so that a running charger command can finish the text on its way
// before the program ends. While one of these lives, the requests no longer end the program by
// themselves, and a standard error or output whose reader went away (SIGPIPE) never does.
//
// Two requests are the program's to honour; a third ends it at once, from the handler itself.
// A request that the event loop does not take within a grace time (the program is held up in
// a system call, say an open() that waits for a FIFO's other end) also ends it at once: the
// line sends only from the event loop, so a program that stands still that long could not have
// finished its text in order anyway.
//
// POSIX: SIGINT, SIGTERM and SIGHUP, through a socket pair that the handler writes one byte to,
// and a watchdog thread that the handler wakes through a pipe.
// Windows: Ctrl+C, Ctrl+Break and closing the console window, posted from the console's handler
// thread, which is also the watchdog; for a closed console the system waits a few seconds at
// most, so the program has that long to finish.
//
// One at a time per process; the handlers are restored when it goes away.
class TerminationRequests : public QObject {
    Q_OBJECT
public:
    // How long a request may wait for the event loop before the program ends at once.
    static constexpr int kGraceMs = 2000;

    explicit TerminationRequests(QObject *parent = nullptr);
    ~TerminationRequests() override;
    TerminationRequests(const TerminationRequests &) = delete;
    TerminationRequests &operator=(const TerminationRequests &) = delete;

    // False when the system refused the handlers; error() says why. The program then ends on a
    // request as it would without this.
    bool isActive() const { return m_active; }
    const QString &error() const { return m_error; }

    // How many requests the event loop has taken so far.
    int count() const { return m_count; }
    // How many have arrived, including those the event loop has not taken yet.
    int received() const;

    // What the program does on the request just delivered: the first stops the command after
    // the text on its way, with its summary; the second ends the program once that text is out.
    enum class Response { Stop, EndAfterText };
    Response response() const { return m_count <= 1 ? Response::Stop : Response::EndAfterText; }

    // The signal the first request came as (on Windows SIGINT, whatever the console event); 0
    // before any.
    int signalNumber() const;
    // The status that stands for the end by that signal (kExitBySignal + its number), which
    // endProcess() turns into the end itself.
    int exitStatus() const;
    // `status`, or exitStatus() when a request has arrived: a run that was asked to end ends by
    // the signal, so that a script or a shell loop stops at Ctrl+C.
    int statusAfterRun(int status) const;

    // Counts one request and signals it; the platform's handler calls it on the event loop.
    void deliver(const QString &name);

signals:
    // One request; `name` says which ("SIGINT", "SIGTERM", "SIGHUP", "Ctrl+C", ...).
    void requested(const QString &name);

private:
    bool m_active = false;
    QString m_error;
    int m_count = 0;
    QSocketNotifier *m_notifier = nullptr;
};

// Ends the process as `status` says: for a status that stands for an end by a signal
// (kExitBySignal + N) by that signal itself with its default effect, so the shell reports
// 128 + N (Windows: the status of a program ended by Ctrl+C); otherwise returns `status`, for
// main to return. Standard output is flushed first.
int endProcess(int status);

} // namespace velmora
