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
// POSIX: SIGINT, SIGTERM and SIGHUP, through a socket pair that the handler writes one byte to.
// Windows: Ctrl+C, Ctrl+Break and closing the console window, posted from the console's handler
// thread; for a closed console the system waits a few seconds at most, so the program has that
// long to finish.
//
// One at a time per process; the handlers are restored when it goes away.
class TerminationRequests : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequests(QObject *parent = nullptr);
    ~TerminationRequests() override;
    TerminationRequests(const TerminationRequests &) = delete;
    TerminationRequests &operator=(const TerminationRequests &) = delete;

    // False when the system refused the handlers; error() says why. The program then ends on a
    // request as it would without this.
    bool isActive() const { return m_active; }
    const QString &error() const { return m_error; }

    // How many requests have arrived so far.
    int count() const { return m_count; }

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

} // namespace velmora
