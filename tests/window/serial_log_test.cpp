#include "window/serial_log.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// A reply block of `lines` lines, each naming its block and line, with CR LF line ends.
QByteArray block(int number, int lines) {
    QByteArray bytes;
    for (int line = 0; line < lines; ++line)
        bytes += "B" + QByteArray::number(number) + "L" + QByteArray::number(line) + "\r\n";
    return bytes;
}

QString lineAt(const SerialLog &log, int number) {
    return log.document()->findBlockByNumber(number).text();
}

} // namespace

TEST(SerialLog, NewestBlocksStandOnTopWithCrLfAsOneLineBreak) {
    SerialLog log;
    log.prependBlock(block(1, 2));
    log.prependBlock(block(2, 1));
    EXPECT_EQ(log.toPlainText(), QStringLiteral("B2L0\nB1L0\nB1L1\n"));
}

// A day of writes: the log keeps its newest lines, drops the oldest from the bottom, and says so
// once, at the very end.
TEST(SerialLog, KeepsTheNewestLinesAndNotesOnceThatOlderOnesWereDropped) {
    SerialLog log;
    constexpr int kLinesPerBlock = 9;
    const int blocks = 3 * SerialLog::kKeptLines / kLinesPerBlock;
    for (int n = 0; n < blocks; ++n)
        log.prependBlock(block(n, kLinesPerBlock));

    QTextDocument *doc = log.document();
    ASSERT_EQ(doc->blockCount(), SerialLog::kKeptLines + 1);
    EXPECT_EQ(lineAt(log, 0), QStringLiteral("B%1L0").arg(blocks - 1));
    // The kept lines run on without a gap down to the oldest one kept, then the note.
    const int kept = SerialLog::kKeptLines;
    const int oldestBlock = blocks - 1 - (kept - 1) / kLinesPerBlock;
    EXPECT_EQ(lineAt(log, kept - 1),
              QStringLiteral("B%1L%2").arg(oldestBlock).arg((kept - 1) % kLinesPerBlock));
    EXPECT_EQ(lineAt(log, kept), SerialLog::droppedNote());
    EXPECT_EQ(log.toPlainText().count(SerialLog::droppedNote()), 1);
    EXPECT_FALSE(doc->isUndoAvailable());

    // A read empties it: the note goes too, until lines are dropped again.
    log.clearLog();
    log.prependBlock(block(0, 3));
    EXPECT_EQ(doc->blockCount(), 4);
    EXPECT_FALSE(log.toPlainText().contains(SerialLog::droppedNote()));
}
