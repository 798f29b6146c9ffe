#pragma once

#include "charger/port_settings.h"
#include "model/failure.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace velmora {

// The line to the charger as the link needs it: a serial port, or the built-in simulator that
// stands in for one. Bytes that arrive wait in the port until they are read.
class ChargerPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the line with `settings`, keeping at most `readBufferSize` received bytes waiting
    // (more wait in the system). False, and *failure what went wrong (which port, what happened,
    // what to do unless the remedy is another port or speed), when it cannot.
    virtual bool open(const PortSettings &settings, qint64 readBufferSize, Failure *failure) = 0;
    virtual void close() = 0;

    // Hands one byte to the line at once, so that a pause after it is measured from when it
    // leaves. False, and *error set, when the line refused it.
    virtual bool writeByte(char byte, QString *error) = 0;
    // Takes up to `maxSize` of the bytes that have arrived.
    virtual QByteArray read(qint64 maxSize) = 0;
    // Throws away every byte that has arrived.
    virtual void discardReceived() = 0;
    // While held, arriving bytes gather in the system's buffer instead of waking the program
    // one by one: readyRead() stays quiet and read() gives only what the port took before.
    // After the hold, read() gives what the port took, and readyRead() brings what gathered.
    // No byte is lost. A port that hands its bytes over in batches anyway need not hold them;
    // closing ends a hold.
    virtual void holdIncoming(bool hold) { Q_UNUSED(hold); }

signals:
    void readyRead();
    // The open line failed (a pulled cable, a device error); `message` is for the user. A line
    // may report more than once; the link takes the first.
    void lost(const QString &message);
};

} // namespace velmora
