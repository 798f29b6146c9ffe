#include "window/serial_log.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace velmora {

SerialLog::SerialLog(QWidget *parent) : QPlainTextEdit(parent) {
    // Every insertion would otherwise stay on the undo stack for as long as the window lives.
    setUndoRedoEnabled(false);
}

QString SerialLog::droppedNote() {
    return SerialLog::tr("(older lines dropped: the log keeps the newest %1)").arg(kKeptLines);
}

void SerialLog::prependBlock(const QByteArray &block) {
    QString text = QString::fromLatin1(block);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Inserted in front rather than the whole log set again, which would lay it all out anew.
    QTextCursor start(document());
    start.insertText(text);
    dropOldestLines();
}

void SerialLog::clearLog() {
    clear();
    m_dropped = false;
}

void SerialLog::dropOldestLines() {
    QTextDocument *doc = document();
    if (doc->blockCount() <= kKeptLines + (m_dropped ? 1 : 0))
        return;
    // From the end of the last line kept to the end: the oldest lines and the old note.
    const QTextBlock lastKept = doc->findBlockByNumber(kKeptLines - 1);
    QTextCursor cut(doc);
    cut.setPosition(lastKept.position() + lastKept.length() - 1);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.insertText(QLatin1Char('\n') + droppedNote());
    m_dropped = true;
}

} // namespace velmora
