#pragma once

#include "charger/charger_port.h"

class QSerialPort;

namespace velmora {

// The charger on a real serial port, through QSerialPort: 8 data bits, no parity, one stop bit,
// no flow control, at the settings' speed.
class SerialPortLine : public ChargerPort {
    Q_OBJECT
public:
    explicit SerialPortLine(QObject *parent = nullptr);
    ~SerialPortLine() override;

    bool open(const PortSettings &settings, qint64 readBufferSize, Failure *failure) override;
    void close() override;
    bool writeByte(char byte, QString *error) override;
    QByteArray read(qint64 maxSize) override;
    void discardReceived() override;
    void holdIncoming(bool hold) override;

private:
    QSerialPort *m_port = nullptr;
    QString m_portName;
    qint64 m_readBufferSize = 0;
    bool m_held = false;
};

} // namespace velmora
