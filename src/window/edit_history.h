#pragma once

#include "model/charger_settings.h"
#include "model/place.h"

#include <QObject>
#include <QString>

#include <memory>

class QAction;
class QUndoStack;

namespace velmora {

class CalibrationTextField;
class MemoryGrid;

// Undo and redo of the user's edits: each committed cell edit, and each run of typing in a
// calibration field (one step until the field loses the focus or another value is edited).
// Undoing a cell edit makes that cell current again, and the cell's mark follows its text. A read,
// a load or a restore that replaces the values starts the history afresh, since the edits it
// held no longer apply.
class EditHistory : public QObject {
    Q_OBJECT
public:
    EditHistory(MemoryGrid &grid, CalibrationTextField &mA, CalibrationTextField &mV,
                QObject *parent = nullptr);
    ~EditHistory() override;

    // Ctrl+Z and Ctrl+Y, enabled while there is something to undo or redo; owned by `parent`.
    QAction *createUndoAction(QObject *parent) const;
    QAction *createRedoAction(QObject *parent) const;

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();

    // Puts a memory value back to its reference, as one step that can be undone. Does nothing
    // when it holds its reference already or is not in the table.
    void putBack(const Place &place);

    // Puts `text` into a calibration field as one step that can be undone, as if it had been
    // typed there at once. Does nothing when the field holds it already.
    void putCalibration(CalibrationField field, const QString &text);

    void clear();

private:
    void recordCell(const Place &place, const QString &before, const QString &after);
    void recordField(CalibrationTextField &field, const QString &after);

    MemoryGrid &m_grid;
    CalibrationTextField &m_mA;
    CalibrationTextField &m_mV;
    std::unique_ptr<QUndoStack> m_stack;
    // A field's text now and before its last change, so that a typed step knows what it
    // replaced whichever of Qt's two change signals comes first.
    struct FieldTexts {
        QString previous;
        QString current;
    };
    FieldTexts &textsOf(const CalibrationTextField &field);
    FieldTexts m_mAText;
    FieldTexts m_mVText;
    // Typing in a field joins the step before it while this counter stays the same.
    int m_typingRun = 0;
};

} // namespace velmora
