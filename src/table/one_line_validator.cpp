/*
 * Turns a line edit's rejected input into a refusal state with a reason. validate() judges the
 * whole text, the field's inputRejected signal then sets the refusal, and its next textChanged
 * lifts it.
 */
#include "table/one_line_validator.h"

#include <QLineEdit>
#include <QToolTip>

namespace velmora {

bool isOneLine(const QString &text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    }
    return true;
}

OneLineValidator::OneLineValidator(QLineEdit &field) : QValidator(&field), m_field(field) {
    m_field.setValidator(this);
    connect(&m_field, &QLineEdit::inputRejected, this, [this] { setRefused(true); });
    connect(&m_field, &QLineEdit::textChanged, this, [this] { setRefused(false); });
}

QString OneLineValidator::refusalText() {
    return tr("A value is one line: a line break or a tab cannot go into it, so the text was not "
              "taken.");
}

QValidator::State OneLineValidator::validate(QString &input, int &position) const {
    Q_UNUSED(position);
    // Invalid, not Intermediate: the line edit would let an Intermediate text stand and report no
    // rejection.
    return isOneLine(input) ? Acceptable : Invalid;
}

void OneLineValidator::setRefused(bool refused) {
    // A non-empty m_refusal is the refused state itself, so repeated rejections emit
    // refusedChanged once.
    if (refused == !m_refusal.isEmpty())
        return;
    m_refusal = refused ? refusalText() : QString();
    if (refused && m_field.isVisible())
        QToolTip::showText(m_field.mapToGlobal(QPoint(0, m_field.height())), m_refusal, &m_field);
    emit refusedChanged(refused);
}

} // namespace velmora
