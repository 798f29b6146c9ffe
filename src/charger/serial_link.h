#pragma once

#include "charger/port_settings.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>

class QSerialPort;
class QTimer;

namespace velmora {

// How the link paces the line. Kept in one place so the pacing is easy to find and to tune.
struct LinkTiming {
    // Pause after every character sent: the charger takes one character at a time.
    std::chrono::milliseconds charPause{10};
    // A reply block is complete once the line has been quiet this long (never less than
    // kMinQuietCharacters character times at the current speed).
    std::chrono::milliseconds quietGap{40};
    // A charger that has not sent a first byte within this time is taken as silent.
    std::chrono::milliseconds firstByteTimeout{500};
    static constexpr int kMinQuietCharacters = 20;
};

// The one serial port to the charger, event-driven: timers and readyRead, never a busy wait or a
// nested event loop. One operation runs at a time; its end is signalled exactly once, and a call
// made while another operation has not yet signalled its end is refused.
//
// Bytes that arrive while no operation reads them stay in the port's receive buffer for the next
// reader, as the charger's late characters must.
class SerialLink : public QObject {
    Q_OBJECT
public:
    explicit SerialLink(QObject *parent = nullptr);
    ~SerialLink() override;

    // New settings apply from the next command on: an open port is closed so it reopens with them.
    void setSettings(const PortSettings &settings);
    PortSettings settings() const;
    void setTiming(const LinkTiming &timing);
    LinkTiming timing() const;

    bool isOpen() const;
    // True while SendCommand or collectReply has not yet signalled its end.
    bool isBusy() const;

    // Where the link stands. An operation runs while Sending or Collecting; Ending means it is
    // over and its signal is on its way. A line lost while idle is Faulted until the port is
    // closed; a line lost during an operation is Failing until failed() is emitted.
    enum class State { Closed, Opening, Open, Sending, Collecting, Ending, Faulted, Failing };
    State state() const { return m_state; }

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

    // Collects one reply block: everything that arrives until the line has been quiet for the
    // gap, or nothing if no first byte arrives in time. Emits replyCollected() or failed().
    // Returns false, and emits nothing, when another operation has not ended yet.
    [[nodiscard]] bool collectReply();

    // The quiet gap in force at the current speed.
    std::chrono::milliseconds effectiveQuietGap() const;

signals:
    void commandSent();
    void replyCollected(const QByteArray &block);
    // The running operation stopped; the port has been closed and the next command reopens it.
    void failed(const QString &message);

private:
    enum class Outcome { Sent, Collected, Failed };

    bool begin(State operation);
    bool isRunning() const { return m_state == State::Sending || m_state == State::Collecting; }
    void sendNextByte();
    void onTimeout();
    void onReadyRead();
    void onPortError(const QString &message);
    void finish(Outcome outcome, QByteArray block = {}, QString message = {});
    // Stops the timer and closes the port; the state is the caller's to set.
    void closePort();

    PortSettings m_settings;
    LinkTiming m_timing;
    QSerialPort *m_port = nullptr;
    QTimer *m_timer = nullptr;
    State m_state = State::Closed;
    // Raised by close(): work queued before it is dropped, so a reopened port is never disturbed.
    quint64 m_generation = 0;

    QByteArray m_text;
    qsizetype m_nextByte = 0;
    bool m_drain = false;

    QByteArray m_block;
};

} // namespace velmora
