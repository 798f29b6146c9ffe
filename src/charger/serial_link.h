#pragma once

#include "charger/frontend.h"
#include "charger/port_settings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

class QTimer;

namespace velmora {

class ChargerPort;
class SerialPortLine;

// How the link paces the line and bounds a reply. Kept in one place so the pacing is easy to
// find and to tune.
struct LinkTiming {
    // Pause after every character sent: the charger takes one character at a time.
    std::chrono::milliseconds charPause{10};
    // A reply block is complete once the line has been quiet this long (never less than
    // kMinQuietCharacters character times at the current speed).
    std::chrono::milliseconds quietGap{40};
    // A block that already holds all it can hold ends after this much quiet instead (never less
    // than kMinShortQuietCharacters character times).
    std::chrono::milliseconds shortQuiet{4};
    // While a reply is still far from its end, the line is looked at once this often and its
    // bytes gather in the system meanwhile, rather than waking the program for every byte; never
    // longer than half the quiet that would end the reply. Zero looks at every byte.
    std::chrono::milliseconds gatherTime{10};
    // A charger that has not sent a first byte within this time is taken as silent; a block
    // that still lacks part of a memory's lines waits this long for the rest.
    std::chrono::milliseconds firstByteTimeout{500};
    // The largest reply that is still a charger's block: ten keyed lines and whatever lines
    // without a colon come with them. More is a line that does not stop sending.
    qsizetype maxReplyBytes = 2048;
    // One collection ends, at the latest, this long after its first-byte time plus the line
    // time of maxReplyBytes: a few seconds whatever the line carries.
    std::chrono::milliseconds collectionMargin{500};
    static constexpr int kMinQuietCharacters = 20;
    static constexpr int kMinShortQuietCharacters = 4;
    // The shortest keyed line a charger's block has: a two-letter key, the colon, one digit and
    // the line end. Bounds how soon a block can end.
    static constexpr int kShortestKeyedLine = 6;
    // Gathering for less than this many character times saves nothing.
    static constexpr int kMinGatherCharacters = 4;
};

// How one collection decides that what it collects is over.
struct CollectRule {
    enum class Kind {
        // Over once the line has been quiet for the quiet gap.
        Quiet,
        // A memory's reply block, judged by its lines so far: over at once when it cannot grow
        // any more, after the short quiet when it holds every key, after the quiet gap while it
        // may go on, and after the first-byte time while it lacks a memory's lines.
        ReplyBlock,
    };
    Kind kind = Kind::Quiet;
    // ReplyBlock: how many keyed lines the charger's blocks hold, once learned; 0 unknown.
    int wholeAt = 0;
    // How long to wait for the first byte; zero means the timing's firstByteTimeout.
    std::chrono::milliseconds firstByteTimeout{0};
};

// The one serial port to the charger, event-driven: timers and readyRead, never a busy wait or a
// nested event loop. One operation runs at a time; its end is signalled exactly once, and a call
// made while another operation has not yet signalled its end is refused.
//
// Bytes that arrive while no operation reads them stay in the port's receive buffer for the next
// reader, as the charger's late characters must. While a select goes out, and while a reply is
// still far from its end, they wait in the system's buffer instead and are taken in one piece,
// so the program does not wake for every byte.
class SerialLink : public QObject {
    Q_OBJECT
public:
    explicit SerialLink(QObject *parent = nullptr);
    ~SerialLink() override;

    // New settings apply from the next command on: an open port is closed so it reopens with them.
    void setSettings(const PortSettings &settings);
    PortSettings settings() const;
    // Whose user reads the link's messages and those of the commands on it; the window's by
    // default.
    void setFrontend(Frontend frontend);
    Frontend frontend() const { return m_frontend; }
    // Lets `port` take the serial port's place whenever the settings name `portName`: the
    // built-in simulator. The port must outlive the link, or be taken back with a null `port`
    // while no transfer runs.
    void setStandIn(const QString &portName, ChargerPort *port);
    void setTiming(const LinkTiming &timing);
    LinkTiming timing() const;

    // The line to the charger. Faulted: the line was lost and the port is being closed; the next
    // operation opens it afresh.
    enum class Connection { Closed, Opening, Open, Faulted };
    // What runs on it. Ending: the operation is over and its signal is on its way.
    enum class Operation { Idle, Sending, Collecting, Ending };
    Connection connection() const { return m_connection; }
    Operation operation() const { return m_operation; }

    bool isOpen() const { return m_connection == Connection::Open; }
    // True while SendCommand or collectReply has not yet signalled its end.
    bool isBusy() const { return m_operation != Operation::Idle; }

    // Opens the port with the current settings if it is closed. On failure returns false and sets
    // *error to a plain explanation for the user (which port, what went wrong, what to do).
    bool ensureOpen(QString *error);
    // Closes the port if open and abandons any running operation without a signal.
    void close();

    // Sends `text` one byte at a time with a pause after each. With `drain` set, whatever arrived
    // is read and thrown away after each pause; with it clear nothing is read. Opens the port
    // first if needed. Emits commandSent() after the pause (and drain) of the last byte, or
    // failed(). Returns false, and emits nothing, when another operation has not ended yet.
    [[nodiscard]] bool SendCommand(const QByteArray &text, bool drain);

    // Collects one reply block: everything that arrives until the line has been quiet for as
    // long as `rule` asks, or nothing if no first byte arrives in time. Emits replyCollected() or
    // failed(); a reply beyond maxReplyBytes, or one still going at the collection's time limit,
    // fails it and closes the port. Returns false, and emits nothing, when another operation has
    // not ended yet.
    [[nodiscard]] bool collectReply(CollectRule rule = {});
    // Takes what waits in the receive buffer now, without waiting; nothing while an operation
    // runs or the port is closed.
    QByteArray takeWaiting();
    // How long the last collection waited for its first byte; nothing if none came.
    std::optional<std::chrono::milliseconds> lastFirstByteDelay() const { return m_firstByteDelay; }
    // Ends a running collection now with what it has collected (replyCollected()); does nothing
    // otherwise.
    void endCollection();

    // The quiet gap and the short quiet in force at the current speed.
    std::chrono::milliseconds effectiveQuietGap() const;
    std::chrono::milliseconds effectiveShortQuiet() const;
    // The longest one collection may take with this first-byte time, at the current speed.
    std::chrono::milliseconds collectionLimit(std::chrono::milliseconds firstByteTimeout) const;

signals:
    void commandSent();
    void replyCollected(const QByteArray &block);
    // The running operation stopped; the port has been closed and the next command reopens it.
    void failed(const QString &message);

private:
    enum class Outcome { Sent, Collected, Failed };

    void listenTo(ChargerPort *port);
    ChargerPort *portFor(const PortSettings &settings) const;
    bool begin(Operation operation);
    bool isRunning() const {
        return m_operation == Operation::Sending || m_operation == Operation::Collecting;
    }
    void sendNextByte();
    void onTimeout();
    void onReadyRead();
    // Adds what the port holds to the block; false when that ended the collection.
    bool takeArrived();
    // Lets the bytes gather in the system while the block cannot end soon.
    void gatherWhileFarFromEnd();
    void onGatherOver();
    void onCollectionLimit();
    std::chrono::milliseconds quietFor(const QByteArray &block) const;
    std::chrono::milliseconds characterTimes(qint64 characters) const;
    void onPortError(const QString &message);
    void finish(Outcome outcome, QByteArray block = {}, QString message = {});
    // Stops the timers and closes the port.
    void closePort();

    PortSettings m_settings;
    Frontend m_frontend = Frontend::Window;
    LinkTiming m_timing;
    SerialPortLine *m_serialPort = nullptr;
    ChargerPort *m_standIn = nullptr;
    QString m_standInName;
    ChargerPort *m_port = nullptr; // the one of the two that the settings name
    QTimer *m_timer = nullptr;
    QTimer *m_limit = nullptr;  // the time limit of a collection
    QTimer *m_gather = nullptr; // the end of a spell of gathering
    Connection m_connection = Connection::Closed;
    Operation m_operation = Operation::Idle;
    // Raised by close(): work queued before it is dropped, so a reopened port is never disturbed.
    quint64 m_generation = 0;

    QByteArray m_text;
    qsizetype m_nextByte = 0;
    bool m_drain = false;

    QByteArray m_block;
    CollectRule m_rule;
    QElapsedTimer m_collecting; // since the collection began
    QElapsedTimer m_sinceByte;  // since the last byte of the block came
    std::chrono::milliseconds m_quietNeeded{0};
    std::optional<std::chrono::milliseconds> m_firstByteDelay;
};

} // namespace velmora
