#include "charger/serial_link.h"

#include "charger/line_format.h"
#include "charger/serial_port_line.h"
#include "model/log_categories.h"

#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// Time `characters` take on the line at `baud`, rounded up.
std::chrono::milliseconds lineTime(qint64 characters, int baud) {
    return std::chrono::ceil<std::chrono::milliseconds>(characters * characterTime(baud));
}

} // namespace

SerialLink::SerialLink(QObject *parent) : QObject(parent) {
    m_serialPort = new SerialPortLine(this);
    m_port = m_serialPort;
    listenTo(m_serialPort);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);

    m_limit = new QTimer(this);
    m_limit->setSingleShot(true);

    m_gather = new QTimer(this);
    m_gather->setSingleShot(true);
    m_gather->setTimerType(Qt::PreciseTimer);

    connect(m_timer, &QTimer::timeout, this, &SerialLink::onTimeout);
    connect(m_limit, &QTimer::timeout, this, &SerialLink::onCollectionLimit);
    connect(m_gather, &QTimer::timeout, this, &SerialLink::onGatherOver);
}

SerialLink::~SerialLink() {
    ++m_generation;
    m_port->disconnect(this);
    m_port->close();
}

void SerialLink::listenTo(ChargerPort *port) {
    // Only the port in use is heard: a stand-in left behind must not disturb the other.
    connect(port, &ChargerPort::readyRead, this, [this, port] {
        if (port == m_port)
            onReadyRead();
    });
    connect(port, &ChargerPort::lost, this, [this, port](const QString &message) {
        if (port == m_port)
            onPortError(message);
    });
}

void SerialLink::setStandIn(const QString &portName, ChargerPort *port) {
    if (m_standIn == port && m_standInName == portName)
        return;
    if (isBusy() && m_connection != Connection::Closed) {
        qWarning("SerialLink: a stand-in port cannot change during a transfer");
        return;
    }
    if (m_standIn && m_standIn != port)
        m_standIn->disconnect(this);
    closePort();
    m_standIn = port;
    m_standInName = portName;
    if (port)
        listenTo(port);
    m_port = portFor(m_settings);
}

ChargerPort *SerialLink::portFor(const PortSettings &settings) const {
    if (m_standIn && !m_standInName.isEmpty() && settings.portName == m_standInName)
        return m_standIn;
    return m_serialPort;
}

void SerialLink::setSettings(const PortSettings &settings) {
    if (settings == m_settings)
        return;
    m_settings = settings;
    const bool running = isRunning();
    closePort();
    m_port = portFor(m_settings);
    if (running) {
        lose(SerialLink::tr("The serial port settings changed during a transfer, so the "
                            "transfer was stopped. Start the command again."));
    }
}

PortSettings SerialLink::settings() const {
    return m_settings;
}

void SerialLink::setTiming(const LinkTiming &timing) {
    m_timing = timing;
}

LinkTiming SerialLink::timing() const {
    return m_timing;
}

bool SerialLink::ensureOpen(Failure *failure) {
    if (m_connection == Connection::Faulted) {
        // The line was lost; whoever is owed a report has it on its way, so start afresh.
        closePort();
    }
    if (m_connection == Connection::Open)
        return true;

    // Errors while opening are reported here, not as a lost line. The read buffer is bounded,
    // so a line that never stops sending cannot grow the program without limit.
    m_connection = Connection::Opening;
    const bool opened = m_port->open(m_settings, 4 * m_timing.maxReplyBytes, failure);
    m_connection = opened ? Connection::Open : Connection::Closed;
    return opened;
}

void SerialLink::close() {
    ++m_generation;
    m_drained.clear();
    closePort();
    m_operation = Operation::Idle;
}

void SerialLink::closePort() {
    m_timer->stop();
    m_limit->stop();
    m_gather->stop();
    m_port->close();
    m_connection = Connection::Closed;
}

void SerialLink::onPortError(const QString &message) {
    // A port that has lost its line reports again and again (a pty gives a read error, then a
    // flood of resource errors); the first report counts, and opening reports its own errors.
    if (m_connection != Connection::Open)
        return;
    m_connection = Connection::Faulted;
    // Closed from the event loop: QSerialPort may still be inside its own read or write when it
    // reports, and closing it there is not safe.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation] {
            if (generation == m_generation && m_connection == Connection::Faulted)
                closePort();
        },
        Qt::QueuedConnection);
    // A line lost while nothing ran is nobody's failure; the next operation reopens it.
    if (isRunning())
        lose(message);
}

bool SerialLink::begin(Operation operation) {
    if (isBusy() || m_connection == Connection::Opening) {
        // Two operations would mix their characters on the line; callers wait for the signal.
        qWarning("SerialLink: an operation was refused because the previous one has not ended");
        return false;
    }
    Failure failure;
    if (!ensureOpen(&failure)) {
        finish(Outcome::Failed, {}, failure);
        return true;
    }
    m_operation = operation;
    return true;
}

bool SerialLink::sendCommand(const QByteArray &text, bool drain) {
    if (!begin(Operation::Sending))
        return false;
    if (m_operation != Operation::Sending)
        return true; // the port did not open; failed() is on its way
    qCDebug(lcLink) << "sending" << text;
    m_text = text;
    m_nextByte = 0;
    m_drain = drain;
    // What the charger sends meanwhile is for a later reader: it may gather in the system. A
    // drain must see every byte.
    m_port->holdIncoming(!drain && m_timing.gatherTime.count() > 0);
    sendNextByte();
    return true;
}

void SerialLink::sendNextByte() {
    if (m_nextByte >= m_text.size()) {
        finish(Outcome::Sent);
        return;
    }
    QString error;
    const char byte = m_text.at(m_nextByte);
    const bool written = m_port->writeByte(byte, &error);
    if (m_operation != Operation::Sending)
        return; // the port reported a fault, which ends the operation
    if (!written) {
        onPortError(error);
        return;
    }
    if (m_observer)
        m_observer->bytesOnLine(LineObserver::Direction::Sent, QByteArrayView(&byte, 1));
    ++m_nextByte;
    m_timer->start(m_timing.charPause);
}

bool SerialLink::collectReply(CollectRule rule) {
    if (!begin(Operation::Collecting))
        return false;
    if (m_operation != Operation::Collecting)
        return true;
    if (rule.firstByteTimeout.count() <= 0)
        rule.firstByteTimeout = m_timing.firstByteTimeout;
    m_rule = std::move(rule);
    m_collecting.start();
    m_firstByteDelay.reset();
    m_limit->start(collectionLimit(m_rule.firstByteTimeout));
    // What waits already is the start of this block: late characters of an earlier reply
    // belong to whoever reads next.
    m_block.clear();
    if (!takeArrived())
        return true;
    if (m_block.isEmpty())
        m_timer->start(m_rule.firstByteTimeout);
    else
        gatherWhileFarFromEnd();
    return true;
}

QByteArray SerialLink::takeDrained() {
    return std::exchange(m_drained, {});
}

QByteArray SerialLink::takeWaiting() {
    if (isBusy() || m_connection != Connection::Open)
        return {};
    return heard(m_port->read(4 * m_timing.maxReplyBytes));
}

void SerialLink::endCollection() {
    if (m_operation == Operation::Collecting)
        finish(Outcome::Collected, m_block);
}

std::chrono::milliseconds SerialLink::quietFor(const QByteArray &block) const {
    if (!m_rule.end)
        return effectiveQuietGap();
    switch (m_rule.end(block)) {
    case CollectRule::End::Now:
        return std::chrono::milliseconds{0};
    case CollectRule::End::AfterShortQuiet:
        return effectiveShortQuiet();
    case CollectRule::End::AfterQuietGap:
        break;
    case CollectRule::End::AfterFirstByteTime:
        return std::max(effectiveQuietGap(), m_rule.firstByteTimeout);
    }
    return effectiveQuietGap();
}

std::chrono::milliseconds SerialLink::effectiveShortQuiet() const {
    return std::max(m_timing.shortQuiet, characterTimes(LinkTiming::kMinShortQuietCharacters));
}

std::chrono::milliseconds SerialLink::characterTimes(qint64 characters) const {
    return lineTime(characters, m_settings.baudRate);
}

std::chrono::milliseconds SerialLink::collectionLimit(std::chrono::milliseconds firstByte) const {
    return firstByte + lineTime(m_timing.maxReplyBytes, m_settings.baudRate) +
           m_timing.collectionMargin;
}

void SerialLink::onCollectionLimit() {
    if (m_operation != Operation::Collecting)
        return;
    closePort();
    finish(Outcome::Failed, {},
           {Failure::Kind::Overrun, Place::table(),
            SerialLink::tr("The charger on %1 does not stop sending: the line was still busy %2 s "
                           "after the memory was selected. Check that the charger is the only "
                           "device on the line and that the speed (%3 baud) is the charger's.")
                .arg(m_settings.portName)
                .arg(double(collectionLimit(m_rule.firstByteTimeout).count()) / 1000.0, 0, 'f', 1)
                .arg(m_settings.baudRate)});
}

std::chrono::milliseconds SerialLink::effectiveQuietGap() const {
    return std::max(m_timing.quietGap,
                    lineTime(LinkTiming::kMinQuietCharacters, m_settings.baudRate));
}

void SerialLink::onTimeout() {
    switch (m_operation) {
    case Operation::Sending:
        if (m_drain) {
            // Kept for the caller, who knows what the charger owes; bounded, so a line that
            // never stops sending cannot grow the program.
            m_drained += heard(m_port->read(4 * m_timing.maxReplyBytes));
            if (m_drained.size() > 4 * m_timing.maxReplyBytes)
                m_drained.remove(0, m_drained.size() - 4 * m_timing.maxReplyBytes);
        }
        sendNextByte();
        break;
    case Operation::Collecting: {
        // The quiet is measured from the last byte; the timer is not restarted for every byte.
        const std::chrono::milliseconds quiet{m_sinceByte.isValid() ? m_sinceByte.elapsed() : 0};
        if (!m_block.isEmpty() && quiet < m_quietNeeded) {
            m_timer->start(m_quietNeeded - quiet);
            break;
        }
        finish(Outcome::Collected, m_block);
        break;
    }
    default:
        break;
    }
}

void SerialLink::onReadyRead() {
    // Outside a collection the bytes stay in the port's buffer for the next reader.
    if (m_operation != Operation::Collecting)
        return;
    if (takeArrived())
        gatherWhileFarFromEnd();
}

bool SerialLink::takeArrived() {
    const QByteArray more = heard(m_port->read(m_timing.maxReplyBytes + 1 - m_block.size()));
    if (more.isEmpty())
        return true;
    if (m_block.isEmpty())
        m_firstByteDelay = std::chrono::milliseconds{m_collecting.elapsed()};
    m_block += more;
    if (m_block.size() > m_timing.maxReplyBytes) {
        closePort();
        finish(Outcome::Failed, {},
               {Failure::Kind::Overrun, Place::table(),
                SerialLink::tr("The charger on %1 does not stop sending: its reply grew beyond %2 "
                               "bytes, more than a memory's settings can take. Check that the "
                               "charger is the only device on the line and that the speed (%3 "
                               "baud) is the charger's.")
                    .arg(m_settings.portName)
                    .arg(m_timing.maxReplyBytes)
                    .arg(m_settings.baudRate)});
        return false;
    }
    m_sinceByte.start();
    m_quietNeeded = quietFor(m_block);
    if (m_quietNeeded.count() == 0) {
        finish(Outcome::Collected, m_block);
        return false;
    }
    // A shorter quiet than the one the timer waits for starts it again; a longer one is checked
    // when it fires.
    if (!m_timer->isActive() || m_timer->remainingTimeAsDuration() > m_quietNeeded)
        m_timer->start(m_quietNeeded);
    return true;
}

void SerialLink::gatherWhileFarFromEnd() {
    // The block may end when its last line ends, or once the line has been quiet. Until the
    // earliest of the two is near, its bytes wait in the system and are taken in one piece:
    // the wait is long enough to save the wake-ups, and short enough that the end is seen as
    // soon as it comes, and the line is watched again well before the quiet could run out.
    // Quiet is measured from when bytes are seen, so a hold can only make it longer.
    if (m_block.isEmpty() || m_gather->isActive())
        return;
    std::chrono::milliseconds gather = std::min(m_timing.gatherTime, m_quietNeeded / 2);
    if (m_rule.end && m_rule.lineEndsToCome) {
        const int linesToCome = m_rule.lineEndsToCome(m_block);
        const qint64 characters = qint64(linesToCome - 1) * LinkTiming::kShortestKeyedLine;
        // Rounded down: the end must not come while the bytes are held.
        gather = std::min(gather, std::chrono::milliseconds{characters * kBitsPerCharacter * 1000 /
                                                            std::max(m_settings.baudRate, 1)});
    }
    if (gather < characterTimes(LinkTiming::kMinGatherCharacters))
        return;
    m_port->holdIncoming(true);
    m_gather->start(gather);
}

void SerialLink::onGatherOver() {
    m_port->holdIncoming(false);
    // What the port took before the hold is read now; what gathered in the system follows with
    // readyRead(), and only then may the bytes gather again.
    if (m_operation == Operation::Collecting)
        takeArrived();
}

void SerialLink::lose(const QString &message) {
    finish(Outcome::Failed, {}, {Failure::Kind::LineLost, Place::table(), message});
}

void SerialLink::finish(Outcome outcome, QByteArray block, Failure failure) {
    if (outcome == Outcome::Collected)
        qCDebug(lcLink) << "reply of" << block.size() << "bytes after" << m_collecting.elapsed()
                        << "ms:" << block;
    m_timer->stop();
    m_limit->stop();
    m_gather->stop();
    m_port->holdIncoming(false);
    m_rule = {};
    m_operation = Operation::Ending;
    m_text.clear();
    m_block.clear();
    // Queued, so that no signal comes from inside a call and callers may connect afterwards.
    const quint64 generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, outcome, block = std::move(block), failure = std::move(failure)] {
            if (generation != m_generation)
                return;
            m_operation = Operation::Idle;
            switch (outcome) {
            case Outcome::Sent:
                emit commandSent();
                break;
            case Outcome::Collected:
                emit replyCollected(block);
                break;
            case Outcome::Failed:
                emit failed(failure);
                break;
            }
        },
        Qt::QueuedConnection);
}

} // namespace velmora
