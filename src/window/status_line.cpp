/*
 * Paints a label's text on one line, cut to the present width, while the stored text stays whole.
 * The painting and the tip both rely on shownText(), so the tip repeats the text only when the
 * painted line has lost part of it. The cut is worked out on each call, so a resize leaves nothing
 * stale.
 */
#include "window/status_line.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QToolTip>

namespace velmora {

StatusLine::StatusLine(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAccessibleName(tr("Status line"));
}

void StatusLine::setStatus(const QString &text) {
    setText(text);
    setAccessibleDescription(text);
}

QString StatusLine::shownText() const {
    // Qt::ElideRight ends the cut text in the ellipsis character.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

void StatusLine::setNote(const QString &note) {
    m_note = note;
}

QString StatusLine::tipText() const {
    QStringList lines;
    if (isElided())
        lines << text();
    if (!m_note.isEmpty())
        lines << m_note;
    return lines.join(QLatin1Char('\n'));
}

bool StatusLine::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = tipText();
        if (!tip.isEmpty())
            QToolTip::showText(help->globalPos(), tip, this);
        else
            QToolTip::hideText();
        // Handled even without a tip, so QLabel does not go on to show one of its own.
        return true;
    }
    return QLabel::event(event);
}

// QLabel would draw the whole text, so the frame and the shortened text are drawn here instead.
void StatusLine::paintEvent(QPaintEvent *event) {
    Q_UNUSED(event);
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

} // namespace velmora
