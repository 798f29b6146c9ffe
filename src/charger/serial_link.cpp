#include "charger/serial_link.h"

#include "charger/port_error.h"

#include <QSerialPort>
#include <QTimer>
#include <QtDebug>

#include <algorithm>
#include <utility>

namespace velmora {

namespace {

// One start bit, eight data bits, one stop bit.
constexpr qint64 kBitsPerCharacter = 10;

} // namespace

SerialLink::SerialLink(QObject *parent) : QObject(parent) {
    m_port = new QSerialPort(this);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);

    connect(m_timer, &QTimer::timeout, this, &SerialLink::onTimeout);
    connect(m_port, &QSerialPort::readyRead, this, &SerialLink::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // Errors while opening are ensureOpen's to report; later ones mean the line is gone.
        if (error == QSerialPort::NoError || m_opening || !m_port->isOpen() || m_faultQueued)
            return;
        const QString message =
            describePortError(error, m_settings.portName, m_port->errorString(), true);
        // Handled from the event loop: QSerialPort may still be inside its own read or write
        // when it reports, and closing it there is not safe.
        m_faultQueued = true;
        const quint64 epoch = m_portEpoch;
        QMetaObject::invokeMethod(
            this,
            [this, epoch, message] {
                if (epoch == m_portEpoch)
                    onPortFault(message);
            },
            Qt::QueuedConnection);
    });
}

SerialLink::~SerialLink() {
    ++m_operationEpoch;
    m_port->disconnect(this);
    m_port->close();
}

void SerialLink::setSettings(const PortSettings &settings) {
    if (settings == m_settings)
        return;
    m_settings = settings;
    if (!m_port->isOpen())
        return;
    const bool running = m_operation == Operation::Sending || m_operation == Operation::Collecting;
    closePort();
    if (running)
        finish(Outcome::Failed, {},
               QStringLiteral("The serial port settings changed during a transfer, so the "
                              "transfer was stopped. Start the command again."));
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

bool SerialLink::isOpen() const {
    return m_port->isOpen();
}

bool SerialLink::isBusy() const {
    return m_operation != Operation::Idle;
}

bool SerialLink::ensureOpen(QString *error) {
    if (m_port->isOpen())
        return true;

    const QString &name = m_settings.portName;
    if (name.isEmpty()) {
        if (error)
            *error = describePortError(QSerialPort::DeviceNotFoundError, name, {}, false);
        return false;
    }

    m_port->setPortName(name);
    m_port->setBaudRate(m_settings.baudRate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    m_port->clearError();

    m_opening = true;
    const bool opened = m_port->open(QIODevice::ReadWrite);
    m_opening = false;
    if (opened) {
        m_faultQueued = false;
        return true;
    }
    QSerialPort::SerialPortError code = m_port->error();
    if (code == QSerialPort::PermissionError && !portDeviceExists(name))
        code = QSerialPort::DeviceNotFoundError;
    if (error)
        *error = describePortError(code, name, m_port->errorString(), portDeviceAccessible(name));
    return false;
}

void SerialLink::close() {
    ++m_operationEpoch;
    m_operation = Operation::Idle;
    closePort();
}

void SerialLink::closePort() {
    m_timer->stop();
    if (m_port->isOpen())
        m_port->close();
    // After the close: a port that has lost its line may report once more while closing.
    ++m_portEpoch;
    m_faultQueued = false;
}

bool SerialLink::begin(Operation operation, const char *name) {
    if (m_operation != Operation::Idle) {
        // Two operations would mix their characters on the line; callers wait for the signal.
        qWarning("SerialLink::%s refused: the previous operation has not ended yet", name);
        return false;
    }
    m_operation = operation;
    QString error;
    if (!ensureOpen(&error)) {
        finish(Outcome::Failed, {}, error);
        return false;
    }
    return true;
}

void SerialLink::SendCommand(const QByteArray &text, bool drain) {
    if (!begin(Operation::Sending, "SendCommand"))
        return;
    m_text = text;
    m_nextByte = 0;
    m_drain = drain;
    sendNextByte();
}

void SerialLink::sendNextByte() {
    if (m_nextByte >= m_text.size()) {
        finish(Outcome::Sent);
        return;
    }
    const qint64 written = m_port->write(m_text.constData() + m_nextByte, 1);
    // Hand the byte to the system now, so the pause is measured from when it leaves.
    if (written == 1)
        m_port->flush();
    if (m_operation != Operation::Sending || m_faultQueued)
        return; // the port reported a fault, which ends the operation
    if (written != 1) {
        onPortFault(describePortError(QSerialPort::WriteError, m_settings.portName,
                                      m_port->errorString(), true));
        return;
    }
    ++m_nextByte;
    m_timer->start(m_timing.charPause);
}

void SerialLink::collectReply() {
    if (!begin(Operation::Collecting, "collectReply"))
        return;
    // What waits already is the start of this block: late characters of an earlier reply
    // belong to whoever reads next.
    m_block = m_port->readAll();
    m_timer->start(m_block.isEmpty() ? m_timing.firstByteTimeout : effectiveQuietGap());
}

std::chrono::milliseconds SerialLink::effectiveQuietGap() const {
    const qint64 baud = m_settings.baudRate;
    if (baud <= 0)
        return m_timing.quietGap;
    const qint64 bits = LinkTiming::kMinQuietCharacters * kBitsPerCharacter;
    const std::chrono::milliseconds characters{(bits * 1000 + baud - 1) / baud};
    return std::max(m_timing.quietGap, characters);
}

void SerialLink::onTimeout() {
    if (m_faultQueued)
        return;
    switch (m_operation) {
    case Operation::Sending:
        if (m_drain)
            m_port->readAll();
        sendNextByte();
        break;
    case Operation::Collecting:
        finish(Outcome::Collected, m_block);
        break;
    case Operation::Idle:
    case Operation::Ending:
        break;
    }
}

void SerialLink::onReadyRead() {
    // Outside a collection the bytes stay in the port's buffer for the next reader.
    if (m_operation != Operation::Collecting || m_faultQueued)
        return;
    const QByteArray more = m_port->readAll();
    if (more.isEmpty())
        return;
    m_block += more;
    m_timer->start(effectiveQuietGap());
}

void SerialLink::onPortFault(const QString &message) {
    const bool running = m_operation == Operation::Sending || m_operation == Operation::Collecting;
    closePort();
    if (running)
        finish(Outcome::Failed, {}, message);
}

void SerialLink::finish(Outcome outcome, QByteArray block, QString message) {
    m_timer->stop();
    m_operation = Operation::Ending;
    m_text.clear();
    m_block.clear();
    // Queued, so that no signal comes from inside a call and callers may connect afterwards.
    const quint64 epoch = m_operationEpoch;
    QMetaObject::invokeMethod(
        this,
        [this, epoch, outcome, block = std::move(block), message = std::move(message)] {
            if (epoch != m_operationEpoch)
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
                emit failed(message);
                break;
            }
        },
        Qt::QueuedConnection);
}

} // namespace velmora
