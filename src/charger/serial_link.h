#pragma once

#include "charger/line_trace.h"
#include "charger/port_settings.h"
#include "model/failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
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

// How one collection decides that what it collects is over. Without an end rule it is over once
// the line has been quiet for the quiet gap; with one, the rule judges the block by what has come
// of it so far. The link knows nothing of what a block holds: the commands hand it the rule.
struct CollectRule {
    // What quiet ends the block as it stands.
    enum class End {
        // It cannot grow any more: over at once.
        Now,
        // It holds all it must, but more may follow: over after the short quiet.
        AfterShortQuiet,
        // It may go on: over after the quiet gap.
        AfterQuietGap,
        // It still lacks what it must hold: over after the quiet gap or the first-byte time,
        // whichever is longer.
        AfterFirstByteTime,
    };
    // Judges the block collected so far (never empty).
    std::function<End(const QByteArray &block)> end;
    // The fewest line ends (CR LF) still to come before `end` can say Now or AfterShortQuiet: it
    // bounds how long the block's bytes may gather unseen. Used only with `end`; without it the
    // bytes gather as they would for a quiet collection.
    std::function<int(const QByteArray &block)> lineEndsToCome;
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
    // Lets `port` take the serial port's place whenever the settings name `portName`: the
    // built-in simulator. The port must outlive the link, or be taken back with a null `port`
    // while no transfer runs.
    void setStandIn(const QString &portName, ChargerPort *port);
    void setTiming(const LinkTiming &timing);
    LinkTiming timing() const;
    // Tells `observer` every byte sent and received from now on; null tells no one. The observer
    // must outlive the link, or be taken back with null first.
    void setObserver(LineObserver *observer) { m_observer = observer; }

    bool isOpen() const { return m_connection == Connection::Open; }
    // True while sendCommand or collectReply has not yet signalled its end.
    bool isBusy() const { return m_operation != Operation::Idle; }

    // Opens the port with the current settings if it is closed. On failure returns false and sets
    // *failure to what went wrong (describePortError()).
    bool ensureOpen(Failure *failure);
    // Closes the port if open and abandons any running operation without a signal.
    void close();

    // Sends `text` one byte at a time with a pause after each. With `drain` set, whatever arrived
    // is read after each pause and kept for takeDrained(); with it clear nothing is read. Opens the
    // port first if needed. Emits commandSent() after the pause (and drain) of the last byte, or
    // failed(). Returns false, and emits nothing, when another operation has not ended yet.
    [[nodiscard]] bool sendCommand(const QByteArray &text, bool drain);

    // Collects one reply block: everything that arrives until the line has been quiet for as
    // long as `rule` asks, or nothing if no first byte arrives in time. Emits replyCollected() or
    // failed(); a reply beyond maxReplyBytes, or one still going at the collection's time limit,
    // fails it and closes the port. Returns false, and emits nothing, when another operation has
    // not ended yet.
    [[nodiscard]] bool collectReply(CollectRule rule = {});
    // Takes what the drains of the sends so far read (at most a few replies' worth, the newest).
    QByteArray takeDrained();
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
    // The kind is the port's (opening), LineLost or Overrun.
    void failed(const Failure &failure);

private:
    // The line to the charger. Faulted: the line was lost and the port is being closed; the next
    // operation opens it afresh.
    enum class Connection { Closed, Opening, Open, Faulted };
    // What runs on it. Ending: the operation is over and its signal is on its way.
    enum class Operation { Idle, Sending, Collecting, Ending };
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
    // What the port gave, told to the observer on its way to its reader.
    QByteArray heard(QByteArray bytes) const {
        if (m_observer && !bytes.isEmpty())
            m_observer->bytesOnLine(LineObserver::Direction::Received, bytes);
        return bytes;
    }
    void finish(Outcome outcome, QByteArray block = {}, Failure failure = {});
    // Ends the running operation with a lost line.
    void lose(const QString &message);
    // Stops the timers and closes the port.
    void closePort();

    PortSettings m_settings;
    LinkTiming m_timing;
    SerialPortLine *m_serialPort = nullptr;
    ChargerPort *m_standIn = nullptr;
    QString m_standInName;
    ChargerPort *m_port = nullptr; // the one of the two that the settings name
    LineObserver *m_observer = nullptr;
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
    QByteArray m_drained;

    QByteArray m_block;
    CollectRule m_rule;
    QElapsedTimer m_collecting; // since the collection began
    QElapsedTimer m_sinceByte;  // since the last byte of the block came
    std::chrono::milliseconds m_quietNeeded{0};
    std::optional<std::chrono::milliseconds> m_firstByteDelay;
};

} // namespace velmora
