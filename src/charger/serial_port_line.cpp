#include "charger/serial_port_line.h"

#include "charger/port_device.h"
#include "charger/port_error.h"
#include "charger/port_lock.h"

#include <QSerialPort>

namespace velmora {

SerialPortLine::SerialPortLine(QObject *parent) : ChargerPort(parent) {
    m_port = new QSerialPort(this);
    connect(m_port, &QSerialPort::readyRead, this, [this] {
        // While held, QSerialPort still takes the one byte its buffer has room for.
        if (!m_held)
            emit readyRead();
    });
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // Errors while opening are open()'s to report, not a lost line.
        if (error == QSerialPort::NoError || !m_port->isOpen())
            return;
        emit lost(describePortError(error, m_portName, m_port->errorString(), true).detail);
    });
}

SerialPortLine::~SerialPortLine() {
    m_port->disconnect(this);
    m_port->close();
}

bool SerialPortLine::open(const PortSettings &settings, qint64 readBufferSize, Failure *failure) {
    m_portName = settings.portName;
    if (m_portName.isEmpty()) {
        if (failure)
            *failure = describePortError(QSerialPort::DeviceNotFoundError, m_portName, {}, false);
        return false;
    }
    // The lock on the port is taken by this name: the device's own, whatever path was given.
    const QString device = canonicalPortDevice(m_portName);
    m_port->setPortName(device);
    m_port->setBaudRate(settings.baudRate);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    m_readBufferSize = readBufferSize;
    m_held = false;
    m_port->setReadBufferSize(readBufferSize);
    m_port->clearError();
    // Another program's lock, of either kind, refuses the port before a byte goes out and
    // before QSerialPort could take that program's lock file for stale.
    if (claimPortLockFiles(device) && m_port->open(QIODevice::ReadWrite)) {
        // A descriptor on Unix, a pointer-sized HANDLE on Windows: both fit a qintptr.
        if (lockOpenedPort(qintptr(m_port->handle())))
            return true;
        m_port->close();
    }
    QSerialPort::SerialPortError code = m_port->error();
    if (code == QSerialPort::NoError)
        code = QSerialPort::PermissionError; // refused by a lock above: the port is in use
    if (code == QSerialPort::PermissionError && !portDeviceExists(m_portName))
        code = QSerialPort::DeviceNotFoundError;
    if (failure) {
        *failure = describePortError(code, m_portName, m_port->errorString(),
                                     portDeviceAccessible(m_portName));
    }
    return false;
}

void SerialPortLine::close() {
    m_held = false;
    if (m_port->isOpen())
        m_port->close();
}

bool SerialPortLine::writeByte(char byte, QString *error) {
    if (m_port->write(&byte, 1) == 1) {
        m_port->flush();
        return true;
    }
    if (error) {
        *error = describePortError(QSerialPort::WriteError, m_portName, m_port->errorString(), true)
                     .detail;
    }
    return false;
}

QByteArray SerialPortLine::read(qint64 maxSize) {
    QByteArray bytes = m_port->read(maxSize);
#ifdef Q_OS_WIN
    // On Windows QSerialPort reads on only while a read of the system is under way or the driver
    // has reported a received character. Wine's serial ports on a pseudo-terminal never report
    // one, so once a read empties the system's queue nothing more arrives; nor does a read()
    // start one, as QIODevice reserves its chunk, larger than this port's buffer, first and
    // QSerialPort then takes the buffer for full. Setting the buffer's size again starts the
    // next read of the system, so what comes is taken as it comes.
    if (!m_held)
        m_port->setReadBufferSize(m_readBufferSize);
#endif
    return bytes;
}

void SerialPortLine::discardReceived() {
    m_port->readAll();
}

void SerialPortLine::holdIncoming(bool hold) {
    if (hold == m_held || !m_port->isOpen())
        return;
    m_held = hold;
    // QSerialPort stops reading from the system once its read buffer is full and starts again
    // when the buffer grows: a buffer of one byte keeps the rest waiting where they cost
    // nothing, on every platform.
    m_port->setReadBufferSize(hold ? 1 : m_readBufferSize);
}

} // namespace velmora
