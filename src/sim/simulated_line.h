#pragma once

#include "charger/charger_port.h"
#include "sim/charger_behaviour.h"

#include <QElapsedTimer>

#include <deque>
#include <string>

class QTimer;

namespace velmora::sim {

// A charger inside this process, on a line that behaves like a serial port at the speed the
// link opens it with: each byte of a reply arrives one character time (10 bits) after the one
// before, and what arrives waits until it is read. Needs no pseudo-terminal, so it serves the
// built-in simulator on every platform. Runs on the thread it lives in, driven by a timer.
//
// Of the options' line fields it takes `silent`, `replyDelay` and `delayEveryReply`, and those the
// charger itself keeps (`loseCommand`, `deafAfter`, `deafFor`); the rest shape how a reply
// travels on the pseudo-terminal simulator only. The content fields all apply.
//
// The charger keeps its memories and a command it has half received while the port is closed;
// what it sends while nobody has the port open is lost, as on a real line.
class SimulatedLine : public ChargerPort {
    Q_OBJECT
public:
    explicit SimulatedLine(SimulatorOptions options = {}, QObject *parent = nullptr);
    ~SimulatedLine() override;

    bool open(const PortSettings &settings, qint64 readBufferSize, Failure *failure) override;
    void close() override;
    bool writeByte(char byte, QString *error) override;
    QByteArray read(qint64 maxSize) override;
    void discardReceived() override;

    // Bytes that have arrived and wait to be read.
    qsizetype bytesWaiting() const { return m_received.size(); }

    ChargerBehaviour &charger() { return m_charger; }
    const ChargerBehaviour &charger() const { return m_charger; }

private:
    // A byte on its way to the program and when it arrives, in ns since m_clock started.
    struct InFlight {
        char byte;
        qint64 arrival;
    };

    qint64 now() const;
    qint64 byteTime() const;
    void send(const std::string &bytes, std::chrono::milliseconds delay);
    void deliverArrived();

    SimulatorOptions m_options;
    ChargerBehaviour m_charger;
    QElapsedTimer m_clock;
    QTimer *m_delivery = nullptr;
    bool m_open = false;
    qint32 m_baudRate = 0;
    qint64 m_readBufferSize = 0;
    std::string m_command;         // received up to its CR
    std::deque<InFlight> m_onLine; // sent by the charger, not yet arrived
    QByteArray m_received;         // arrived, not yet read
    qint64 m_lineFreeAt = 0;       // when the charger's transmitter is free again
};

} // namespace velmora::sim
