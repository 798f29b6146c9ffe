/*
 * Shows one line of text, cut to the width of the label, while text() keeps the whole for the
 * tooltip. The cut is worked out anew at each painting, so it follows a resize without any stored
 * state.
 */
#include "app/status_line.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace velmora {

StatusLine::StatusLine(QWidget *parent) : QLabel(parent) {
    // A message containing something like "<b>" must appear as written, not as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

QString StatusLine::shownText() const {
    // Qt::ElideRight ends the cut text in the ellipsis character.
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

bool StatusLine::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (isElided())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        // Handled even when nothing is shown, so QLabel's own tooltip handling does not run.
        return true;
    }
    return QLabel::event(event);
}

void StatusLine::paintEvent(QPaintEvent *event) {
    Q_UNUSED(event);
    QPainter painter(this);
    // QLabel's painting is replaced entirely, as it would draw the uncut text, so the frame has to
    // be drawn here too.
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

} // namespace velmora
