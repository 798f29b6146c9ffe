#pragma once

#include <QByteArray>
#include <QPlainTextEdit>

namespace velmora {

// The serial log: what the charger sent, newest at the top. It keeps the newest kKeptLines
// lines and drops older ones from the bottom, ending with a note that it did, so that a day of
// reads and writes does not grow the window without end.
class SerialLog : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int kKeptLines = 2000;

    explicit SerialLog(QWidget *parent = nullptr);

    // Puts the block in front of the older text; the text box shows CR LF as one line break.
    void prependBlock(const QByteArray &block);
    // Empties the log, the note included.
    void clearLog();

    static QString droppedNote();

private:
    void dropOldestLines();

    bool m_dropped = false;
};

} // namespace velmora
