/*
 * Keeps a line edit and one calibration value of the model in step. Typed text goes to the model
 * through setValue, and the model's calibrationChanged leads back to showModel, which updates the
 * text if it differs and then the mark and tip. That comparison ends the round trip.
 */
#include "window/calibration_text_field.h"

#include "table/memory_table_model.h"
#include "table/one_line_validator.h"

#include <QApplication>

namespace velmora {

CalibrationTextField::CalibrationTextField(MemoryTableModel &model, CalibrationField field,
                                           QWidget *parent)
    : QLineEdit(parent), m_model(model), m_field(field) {
    auto *oneLine = new OneLineValidator(*this);
    // Lifting a refusal needs no step here: the text change that lifts it also reaches setValue,
    // which clears the problem.
    connect(oneLine, &OneLineValidator::refusedChanged, this, [this, oneLine](bool refused) {
        if (refused)
            m_model.markProblem(Place::calibration(m_field), oneLine->refusal());
    });
    connect(this, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_model.setValue(Place::calibration(m_field), text); });
    connect(&m_model, &MemoryTableModel::calibrationChanged, this,
            &CalibrationTextField::showModel);
    // The model may already hold a value, and no signal will announce it.
    showModel(m_field);
}

EditMark CalibrationTextField::mark() const {
    return m_model.mark(Place::calibration(m_field));
}

void CalibrationTextField::showModel(CalibrationField field) {
    // The signal is sent for either calibration value.
    if (field != m_field)
        return;
    const QString value = m_model.value(Place::calibration(m_field));
    // setText moves the cursor to the end and drops the undo history, so setting an equal text
    // would disturb typing.
    if (text() != value)
        setText(value);
    refreshMark();
}

void CalibrationTextField::refreshMark() {
    const Place place = Place::calibration(m_field);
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
    setToolTip(markTip(text(), m_model.reference(place), m_model.problem(place)));
}

} // namespace velmora
