#pragma once

#include "table/edit_marks.h"

#include <QLineEdit>

namespace velmora {

// A calibration value's text field, marked like a grid cell: it keeps a reference text, what
// the last read, load, save or confirmed write left there, and is drawn as changed, its old value
// in the tip, while its text differs. A problem found with the value is drawn over that, its
// reason in the tip, until the text changes or the charger or a file sets it again.
class CalibrationTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit CalibrationTextField(QWidget *parent = nullptr);

    // Shows the text as the charger or a file gives it, which becomes the reference too.
    void setTextAndReference(const QString &text);
    // Only the reference changes, to `text` (what a confirmed write sent) or to the current text;
    // what the field shows stays.
    void setReference(const QString &text);
    void takeReference() { setReference(text()); }
    bool isChanged() const { return text() != m_reference; }
    const QString &reference() const { return m_reference; }

    void markProblem(const QString &reason);
    EditMark mark() const;

signals:
    // The field became changed or unchanged.
    void changedStateChanged(bool changed);

private:
    void refreshMark();

    QString m_reference;
    QString m_problem;
    bool m_changed = false;
};

} // namespace velmora
