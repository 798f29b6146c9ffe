// The simulator's line as the program's own port type sees it: the same answers a plain
// descriptor gets, and a pulled cable that arrives as an error rather than as silence.

#include "sim/charger_simulator.h"

#include <QList>
#include <QSerialPort>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

using velmora::sim::ChargerSimulator;

namespace {

constexpr std::chrono::milliseconds kWait{5000};

QByteArray readUntil(QSerialPort &port, const QByteArray &suffix) {
    QByteArray text;
    const bool complete = QTest::qWaitFor(
        [&] {
            text += port.readAll();
            return text.endsWith(suffix);
        },
        int(kWait.count()));
    EXPECT_TRUE(complete) << "got only: " << text.toStdString();
    return text;
}

class SerialPortOnSimulator : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sim.start(&error)) << error;
        port.setPortName(QString::fromStdString(sim.devicePath()));
        port.setBaudRate(19200);
        ASSERT_TRUE(port.open(QIODevice::ReadWrite)) << port.errorString().toStdString();
    }

    ChargerSimulator sim;
    QSerialPort port;
};

TEST_F(SerialPortOnSimulator, ASelectIsAnsweredWithItsBlockOverTheSerialPortType) {
    port.write("S2\r");
    const QByteArray reply = readUntil(port, "MV:4.88\r\n");
    EXPECT_TRUE(reply.startsWith("ME:2\r\nTY:")) << reply.toStdString();
    EXPECT_EQ(sim.receivedCommands(), std::vector<std::string>{"S2"});
}

TEST_F(SerialPortOnSimulator, HangUpArrivesAsAReadOrResourceError) {
    // A port left open on a dead pty keeps reporting errors without end, so the reaction a
    // program needs is the one this handler has: close on the first of them.
    QList<QSerialPort::SerialPortError> errors;
    QObject::connect(&port, &QSerialPort::errorOccurred, [&](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::NoError)
            return;
        errors.append(e);
        port.close();
    });
    port.write("S0\r");
    readUntil(port, "MV:4.88\r\n");

    sim.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !port.isOpen(); }, int(kWait.count())));
    ASSERT_FALSE(errors.isEmpty());
    // Linux reports end-of-file on the hung-up pty, which the port calls a ReadError; EIO, where
    // it comes first, is a ResourceError.
    EXPECT_TRUE(errors.first() == QSerialPort::ReadError ||
                errors.first() == QSerialPort::ResourceError)
        << int(errors.first());
}

} // namespace
