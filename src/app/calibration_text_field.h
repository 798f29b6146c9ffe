#pragma once

#include "table/edit_marks.h"

#include <QLineEdit>

namespace velmora {

// A calibration value's text field. Like a grid cell it keeps a reference text, what the last
// read, load, save or confirmed write left there, and is drawn as changed, its old value in the
// tip, while its text differs.
class CalibrationTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit CalibrationTextField(QWidget *parent = nullptr);

    // The text as the charger or a file gives it: it becomes the reference too.
    void setReferenceText(const QString &text);
    // The current text becomes the reference.
    void takeReference();
    bool isChanged() const { return text() != m_reference; }
    EditMark mark() const;

signals:
    // The field became changed or unchanged.
    void changedStateChanged(bool changed);

private:
    void refreshMark();

    QString m_reference;
    bool m_changed = false;
};

} // namespace velmora
