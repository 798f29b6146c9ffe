#pragma once

#include "charger/port_settings.h"
#include "model/failure.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace velmora {

class ChargerPort;
class SerialLink;

// What a search for the charger found: the port and speed that answered a select with a good
// reply block, if any, and the ports that could not be tried (in use, missing, refused) with why.
struct PortSearch {
    struct Skipped {
        QString port;
        Failure failure;
    };
    std::optional<PortSettings> found;
    QList<Skipped> skipped;
    // Ports that were opened and asked at every speed, and gave no good reply.
    QStringList silent;
};

// Looks for the charger among `candidates`, only when started: each port in turn, at each
// supported speed, one select of memory 0 and a short wait for its reply block; nothing else is
// sent. A port that another program holds (its lock file or its flock()) is not opened at all
// and is named as skipped. The first good reply ends the search. Event-driven on its own link:
// timers and signals, no busy wait, no nested event loop.
class PortProbe : public QObject {
    Q_OBJECT
public:
    explicit PortProbe(QStringList candidates, QObject *parent = nullptr);
    ~PortProbe() override;

    // How long each select waits for the first byte of its reply.
    void setReplyWait(std::chrono::milliseconds wait) { m_replyWait = wait; }
    // Lets `port` answer for `portName`, as the link's stand-in (the built-in simulator).
    void setStandIn(const QString &portName, ChargerPort *port);

    void start();
    // Ends a running search at once, without finished(); the port is closed.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    // A select is about to go out to `port` at `baudRate`.
    void trying(const QString &port, qint32 baudRate);
    void finished(const PortSearch &result);

private:
    void tryNext();
    void onReply(const QByteArray &block);
    void onFailed(const Failure &failure);
    // Moves on to the next speed, or to the next port after the last speed.
    void advance();
    void skipPort(const Failure &failure);
    void finish();

    QStringList m_candidates;
    std::unique_ptr<SerialLink> m_link;
    std::chrono::milliseconds m_replyWait{500};
    qsizetype m_port = 0;
    qsizetype m_speed = 0;
    bool m_running = false;
    PortSearch m_result;
};

} // namespace velmora
