#pragma once

#include "model/charger_settings.h"
#include "table/edit_marks.h"

#include <QLineEdit>

namespace velmora {

class MemoryTableModel;

// A calibration value's text field, a view of that value in the memory table model, bound both
// ways: what the user types is the model's value, and what the charger, a file or an undo puts
// into the model shows here. It is marked like a grid cell by the value's state in the model:
// drawn as changed, its old value in the tip, while its text differs from the reference; a
// problem found with the value is drawn over that, its reason in the tip, until the text changes
// or the charger or a file sets it again.
class CalibrationTextField : public QLineEdit {
    Q_OBJECT
public:
    CalibrationTextField(MemoryTableModel &model, CalibrationField field,
                         QWidget *parent = nullptr);

    CalibrationField field() const { return m_field; }
    EditMark mark() const;

private:
    void showModel(CalibrationField field);
    void refreshMark();

    MemoryTableModel &m_model;
    CalibrationField m_field;
};

} // namespace velmora
