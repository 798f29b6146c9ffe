#include "app/calibration_text_field.h"

#include "table/one_line_validator.h"

#include <QApplication>

namespace velmora {

CalibrationTextField::CalibrationTextField(QWidget *parent) : QLineEdit(parent) {
    auto *oneLine = new OneLineValidator(*this);
    connect(oneLine, &OneLineValidator::refusedChanged, this, [this, oneLine](bool refused) {
        if (refused)
            markProblem(oneLine->refusal());
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        m_problem.clear(); // the problem was with the old text
        refreshMark();
    });
}

void CalibrationTextField::setTextAndReference(const QString &text) {
    m_reference = text;
    m_problem.clear(); // also when the new value is the old one
    setText(text);
    refreshMark();
}

void CalibrationTextField::setReference(const QString &text) {
    m_reference = text;
    refreshMark();
}

void CalibrationTextField::markProblem(const QString &reason) {
    m_problem = reason;
    refreshMark();
}

EditMark CalibrationTextField::mark() const {
    return editMark(text(), m_reference, m_problem);
}

void CalibrationTextField::refreshMark() {
    const EditMark now = mark();
    // Only the base colour is our own; the rest, and the base of an unmarked field, follow the
    // window. The tint is taken from the window's base, not from our tinted one.
    QPalette own;
    if (now != EditMark::None) {
        const QPalette window =
            parentWidget() ? parentWidget()->palette() : QApplication::palette();
        own.setColor(QPalette::Base, markBackground(now, window));
    }
    setPalette(own);
    setToolTip(markTip(text(), m_reference, m_problem));
    if (isChanged() != m_changed) {
        m_changed = isChanged();
        emit changedStateChanged(m_changed);
    }
}

} // namespace velmora
