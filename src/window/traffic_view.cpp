#include "window/traffic_view.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace velmora {

TrafficView::TrafficView(QWidget *parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    // Selectable with the mouse and the keyboard, so a part of it can be copied.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Every insertion would otherwise stay on the undo stack for as long as the window lives.
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // The columns of times and directions line up.
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

QString TrafficView::droppedNote() {
    return TrafficView::tr("(older lines dropped: the view keeps the newest %1)").arg(kKeptLines);
}

void TrafficView::appendLine(const QString &line) {
    // The view follows new lines only while it shows the newest, so a user reading back is not
    // pulled away.
    QScrollBar *bar = verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    if (!document()->isEmpty())
        end.insertBlock();
    end.insertText(line);
    dropOldestLines();
    if (atEnd)
        bar->setValue(bar->maximum());
}

void TrafficView::dropOldestLines() {
    QTextDocument *doc = document();
    const int note = m_dropped ? 1 : 0;
    const int excess = doc->blockCount() - note - kKeptLines;
    if (excess <= 0)
        return;
    // From the start to the first line kept: the old note and the oldest lines.
    const QTextBlock firstKept = doc->findBlockByNumber(note + excess);
    QTextCursor cut(doc);
    cut.setPosition(firstKept.position(), QTextCursor::KeepAnchor);
    cut.insertText(droppedNote() + QLatin1Char('\n'));
    m_dropped = true;
}

QSize TrafficView::sizeHint() const {
    constexpr int kShownCharacters = 36;
    const int width = fontMetrics().horizontalAdvance(QString(kShownCharacters, QLatin1Char('0'))) +
                      2 * frameWidth() + verticalScrollBar()->sizeHint().width() +
                      int(document()->documentMargin() * 2);
    return {width, QPlainTextEdit::sizeHint().height()};
}

QString TrafficView::allText() const {
    const QString text = toPlainText();
    return text.isEmpty() ? text : text + QLatin1Char('\n');
}

void TrafficView::copyToClipboard() {
    QString selected = textCursor().selectedText();
    // A selection across lines holds U+2029 where the lines break.
    QGuiApplication::clipboard()->setText(
        selected.isEmpty() ? allText() : selected.replace(QChar::ParagraphSeparator, u'\n'));
}

void TrafficView::contextMenuEvent(QContextMenuEvent *event) {
    // Its own entries, without keys: the window's keys (Ctrl+C, Ctrl+A) run its commands here
    // too, so the menu is where the view is copied from.
    // popup(), not exec(): no nested event loop while a command may be running.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *copy = menu->addAction(textCursor().hasSelection() ? TrafficView::tr("&Copy")
                                                                : TrafficView::tr("&Copy all"));
    copy->setObjectName(QStringLiteral("mnu_traffic_copy"));
    connect(copy, &QAction::triggered, this, &TrafficView::copyToClipboard);
    QAction *save = menu->addAction(TrafficView::tr("&Save as ..."));
    save->setObjectName(QStringLiteral("mnu_traffic_save"));
    connect(save, &QAction::triggered, this, &TrafficView::saveRequested);
    QAction *clearAll = menu->addAction(TrafficView::tr("C&lear"));
    clearAll->setObjectName(QStringLiteral("mnu_traffic_clear"));
    connect(clearAll, &QAction::triggered, this, [this] {
        clear();
        m_dropped = false;
    });
    menu->popup(event->globalPos());
}

} // namespace velmora
