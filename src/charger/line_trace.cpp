#include "charger/line_trace.h"

#include <QDateTime>

namespace velmora {

LineTrace::LineTrace(QObject *parent) : QObject(parent) {
    // Bytes heard before any command are timed from the trace's start.
    m_clock.start();
}

void LineTrace::startCommand(const QString &heading) {
    flush();
    m_clock.start();
    emit lineReady(heading);
}

void LineTrace::flush() {
    // The older of the two open lines first, so the lines stay in the order they travelled.
    const bool sentFirst =
        m_sent.bytes.isEmpty() || m_received.bytes.isEmpty() || m_sent.lastAt <= m_received.lastAt;
    endLine(sentFirst ? Direction::Sent : Direction::Received);
    endLine(sentFirst ? Direction::Received : Direction::Sent);
}

void LineTrace::bytesOnLine(Direction direction, QByteArrayView bytes) {
    const qint64 now = m_clock.elapsed();
    if (direction == Direction::Sent) {
        // The program has moved on: what came before stands as it came.
        endLine(Direction::Received);
        for (const char byte : bytes) {
            m_sent.bytes += byte;
            m_sent.lastAt = now;
            if (byte == '\r' || m_sent.bytes.size() >= kLongestLine)
                endLine(Direction::Sent);
        }
        return;
    }
    for (const char byte : bytes) {
        // A CR ends its line only when no LF follows it, which shows with the next byte.
        if (m_received.bytes.endsWith('\r') && byte != '\n')
            endLine(Direction::Received);
        m_received.bytes += byte;
        m_received.lastAt = now;
        if (byte == '\n' || m_received.bytes.size() >= kLongestLine)
            endLine(Direction::Received);
    }
}

void LineTrace::endLine(Direction direction) {
    Open &line = open(direction);
    if (line.bytes.isEmpty())
        return;
    const QString text =
        QStringLiteral("%1 ms %2 %3")
            .arg(line.lastAt, 6)
            .arg(direction == Direction::Sent ? QLatin1String("TX") : QLatin1String("RX"))
            .arg(visibleBytes(line.bytes));
    line.bytes.clear();
    emit lineReady(text);
}

QString LineTrace::visibleBytes(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size() + 8);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == '\r')
            text += QLatin1String("<CR>");
        else if (byte == '\n')
            text += QLatin1String("<LF>");
        // "<" by number too: a "<CR>" in the data must not read as a CR.
        else if (byte < 0x20 || byte >= 0x7F || byte == '<')
            text += QLatin1String("<0x") +
                    QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0')) +
                    QLatin1Char('>');
        else
            text += QLatin1Char(char(byte));
    }
    return text;
}

QString LineTrace::heading(const QString &command, const PortSettings &port) {
    return LineTrace::tr("--- %1 on %2 at %3 baud, %4 ---")
        .arg(command, port.portName)
        .arg(port.baudRate)
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

} // namespace velmora
