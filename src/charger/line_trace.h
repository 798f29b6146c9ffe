#pragma once

#include "charger/port_settings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

namespace velmora {

// Hears every byte the link puts on the line and every byte it takes from it, in the order they
// travel. Told nothing while no one listens, so the link pays nothing then.
class LineObserver {
public:
    enum class Direction { Sent, Received };
    virtual void bytesOnLine(Direction direction, QByteArrayView bytes) = 0;

protected:
    ~LineObserver() = default;
};

// Turns what the link hears into readable lines, one per command text sent and one per line
// received, each with the time since the command started:
//
//     --- Read ALL data from charger on COM3 at 19200 baud, 2026-03-01 10:15:02 ---
//          0 ms TX S0<CR>
//         64 ms RX ME:0<CR><LF>
//
// A text sent becomes a line once its CR has gone out, so that the time of its line and of the
// reply's first line tell how long the charger took to answer; the link sends one character at a
// time, and a line per character would bury the replies. A received line ends with its LF, or
// with a CR that no LF follows. A line still open when the program sends again, or when the
// command ends, is given as it stands. Control characters and bytes outside printable ASCII are
// shown by name (<CR>, <LF>) or number (<0x07>), so every byte on the line can be told apart.
class LineTrace : public QObject, public LineObserver {
    Q_OBJECT
public:
    // A line that has not ended by this many bytes is given as it stands and goes on in the next,
    // so a line that never ends cannot grow without bound.
    static constexpr qsizetype kLongestLine = 120;

    explicit LineTrace(QObject *parent = nullptr);

    // Gives what is left of the last command and starts the clock for the next, under a heading.
    void startCommand(const QString &heading);
    // Gives the lines still open.
    void flush();

    void bytesOnLine(Direction direction, QByteArrayView bytes) override;

    // "S3<CR>", "<0x07>": every byte visible.
    static QString visibleBytes(QByteArrayView bytes);
    // "--- Read ALL data from charger on COM3 at 19200 baud, 2026-03-01 10:15:02 ---".
    static QString heading(const QString &command, const PortSettings &port);

signals:
    void lineReady(const QString &line);

private:
    struct Open {
        QByteArray bytes;
        qint64 lastAt = 0; // when its last byte travelled
    };
    void endLine(Direction direction);
    Open &open(Direction direction) { return direction == Direction::Sent ? m_sent : m_received; }

    QElapsedTimer m_clock;
    Open m_sent;
    Open m_received;
};

} // namespace velmora
