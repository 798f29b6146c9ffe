/*
 * Plays a charger's serial line in memory, paced by a clock. Bytes written gather until a CR, then
 * the charger's reply is queued with an arrival time for each byte. A single-shot timer moves the
 * bytes that are due into the receive buffer and announces them with readyRead(), and read() takes
 * them out. All of this happens on one thread, so there is no locking.
 */
#include "sim/simulated_line.h"

#include "charger/line_format.h"

#include <QTimer>

#include <algorithm>

namespace velmora::sim {

namespace {

// Arrived bytes are handed on in small batches rather than one wake-up per byte.
constexpr std::chrono::milliseconds kDeliveryTick{2};

} // namespace

SimulatedLine::SimulatedLine(SimulatorOptions options, QObject *parent)
    : ChargerPort(parent), m_options(std::move(options)) {
    m_clock.start();
    m_delivery = new QTimer(this);
    m_delivery->setTimerType(Qt::PreciseTimer);
    m_delivery->setSingleShot(true);
    connect(m_delivery, &QTimer::timeout, this, &SimulatedLine::deliverArrived);
}

SimulatedLine::~SimulatedLine() = default;

bool SimulatedLine::open(const PortSettings &settings, qint64 readBufferSize, Failure *) {
    m_open = true;
    m_baudRate = settings.baudRate;
    m_readBufferSize = readBufferSize;
    return true;
}

// m_lineFreeAt is kept: a reply asked for after reopening still waits until the lost one would
// have been sent.
void SimulatedLine::close() {
    m_open = false;
    m_delivery->stop();
    m_onLine.clear();
    m_received.clear();
}

qint64 SimulatedLine::now() const {
    return m_clock.nsecsElapsed();
}

qint64 SimulatedLine::byteTime() const {
    return characterTime(m_baudRate).count();
}

bool SimulatedLine::writeByte(char byte, QString *error) {
    if (!m_open) {
        if (error)
            *error = SimulatedLine::tr("The simulated charger's line is not open.");
        return false;
    }
    if (byte != '\r') {
        m_command.push_back(byte);
        return true;
    }
    const std::string command = std::move(m_command);
    // A moved-from string has no guaranteed content, so it is emptied explicitly before the next
    // command.
    m_command.clear();
    if (const auto reply = m_charger.handleCommand(command, m_options); reply && !m_options.silent)
        send(reply->bytes, reply->isBlock || m_options.delayEveryReply
                               ? m_options.replyDelay
                               : std::chrono::milliseconds{0});
    return true;
}

void SimulatedLine::send(const std::string &bytes, std::chrono::milliseconds delay) {
    // The charger starts once the CR has reached it and it has thought, and after what it is
    // still sending.
    qint64 at = std::max(now() + byteTime() + qint64(delay.count()) * 1'000'000, m_lineFreeAt);
    // At 19200 baud a character takes about 0.52 ms, so on an idle line without delay the first
    // byte arrives about 1.04 ms after the CR was written and the second at 1.56 ms.
    for (const char byte : bytes) {
        at += byteTime();
        m_onLine.push_back({byte, at});
    }
    m_lineFreeAt = at;
    // A running timer is left alone, since restarting it would postpone bytes already due.
    if (!m_delivery->isActive())
        m_delivery->start(kDeliveryTick);
}

void SimulatedLine::deliverArrived() {
    const qint64 time = now();
    QByteArray arrived;
    while (!m_onLine.empty() && m_onLine.front().arrival <= time &&
           m_received.size() + arrived.size() < m_readBufferSize) {
        arrived.append(m_onLine.front().byte);
        m_onLine.pop_front();
    }
    if (!m_onLine.empty()) {
        // Rounded down to whole milliseconds, so the timer may fire early; that pass delivers
        // nothing and waits again. With a full buffer the wait is 0 and the tick applies.
        const qint64 wait = std::max<qint64>(m_onLine.front().arrival - time, 0);
        m_delivery->start(std::max(kDeliveryTick, std::chrono::milliseconds{wait / 1'000'000}));
    }
    if (arrived.isEmpty())
        return;
    m_received += arrived;
    emit readyRead();
}

QByteArray SimulatedLine::read(qint64 maxSize) {
    const QByteArray taken = m_received.left(maxSize);
    m_received.remove(0, taken.size());
    // Room again for what waited on the line.
    if (!m_onLine.empty() && !m_delivery->isActive())
        m_delivery->start(kDeliveryTick);
    return taken;
}

// Bytes still on the line are untouched and arrive later.
void SimulatedLine::discardReceived() {
    m_received.clear();
}

} // namespace velmora::sim
