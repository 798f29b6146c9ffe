/*
 * Puts edits of the memory table and of the two calibration fields on one undo stack. Signals from
 * the grid and the fields bring in each edit, which is wrapped in a CellEdit or a FieldEdit and
 * pushed; the stack then calls undo and redo to set the texts. A run number decides which typed
 * characters form one step: field steps merge only within the same run, and whatever ends a run
 * raises the number.
 */
#include "app/edit_history.h"

#include "app/calibration_text_field.h"
#include "model/calibration_fields.h"
#include "table/memory_grid.h"

#include <QAction>
#include <QCoreApplication>
#include <QUndoCommand>
#include <QUndoStack>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::EditHistory)
};
// QUndoStack tries to merge only commands that share an id other than -1. CellEdit keeps the
// default -1, so each cell edit stays a step of its own.
constexpr int kFieldEditId = 1;
} // namespace

class CellEdit : public QUndoCommand {
public:
    CellEdit(EditHistory &history, MemoryGrid &grid, int row, int column, QString before,
             QString after)
        : m_history(history), m_grid(grid), m_row(row), m_column(column),
          m_before(std::move(before)), m_after(std::move(after)) {
        // Table row 1 is memory 0, hence row - 1 in the step's name.
        setText(Texts::tr("edit of memory %1, %2").arg(row - 1).arg(memoryColumnName(column)));
    }
    void undo() override { apply(m_before); }
    void redo() override { apply(m_after); }

private:
    void apply(const QString &text) {
        m_grid.SetTextMatrix(m_row, m_column, text);
        m_history.showCell(m_row, m_column);
    }

    EditHistory &m_history;
    MemoryGrid &m_grid;
    int m_row;
    int m_column;
    QString m_before;
    QString m_after;
};

class FieldEdit : public QUndoCommand {
public:
    FieldEdit(CalibrationTextField &field, QString before, QString after, int run,
              const QString &name)
        : m_field(field), m_before(std::move(before)), m_after(std::move(after)), m_run(run) {
        setText(Texts::tr("edit of %1").arg(name));
    }
    int id() const override { return kFieldEditId; }
    // The stack calls this on the step already on top, with the new one as `other`. The cast
    // relies on FieldEdit alone returning kFieldEditId. Typing 5 after "10" makes the step 10 to
    // 105; deleting the 5 in the same run merges it to 10 to 10, which the stack drops.
    bool mergeWith(const QUndoCommand *other) override {
        const auto *next = static_cast<const FieldEdit *>(other);
        if (&next->m_field != &m_field || next->m_run != m_run)
            return false;
        m_after = next->m_after;
        setObsolete(m_after == m_before); // typed and typed away: no step at all
        return true;
    }
    // Typed text is already in the field when the step is pushed; only undo and redo set it.
    void undo() override { m_field.setText(m_before); }
    // push() calls redo at once, while the user is still typing. Setting the same text again would
    // move the cursor to the end of the field, so an equal text is left alone.
    void redo() override {
        if (m_field.text() != m_after)
            m_field.setText(m_after);
    }

private:
    CalibrationTextField &m_field;
    QString m_before;
    QString m_after;
    int m_run;
};

EditHistory::EditHistory(MemoryGrid &grid, CalibrationTextField &mA, CalibrationTextField &mV,
                         QObject *parent)
    : QObject(parent), m_grid(grid), m_mA(mA), m_mV(mV),
      m_stack(std::make_unique<QUndoStack>()), m_mAText{mA.text(), mA.text()}, m_mVText{mV.text(),
                                                                                        mV.text()} {
    connect(&m_grid, &MemoryGrid::cellEdited, this, &EditHistory::recordCell);
    for (CalibrationTextField *field : {&m_mA, &m_mV}) {
        connect(field, &QLineEdit::textEdited, this,
                [this, field](const QString &text) { recordField(*field, text); });
        // textChanged also comes when a program sets the text, textEdited only when the user
        // types. So an undo's setText records no new step, yet the last two texts stay current for
        // recordField.
        connect(field, &QLineEdit::textChanged, this, [this, field](const QString &text) {
            FieldTexts &texts = textsOf(*field);
            texts.previous = texts.current;
            texts.current = text;
        });
        // Return or leaving the field ends the run, so later typing there is undone separately.
        connect(field, &QLineEdit::editingFinished, this, [this] { ++m_typingRun; });
    }
}

EditHistory::~EditHistory() = default;

QAction *EditHistory::createUndoAction(QObject *parent) const {
    // The stack enables and disables the action itself and adds the name of the next step after
    // the given word.
    QAction *action = m_stack->createUndoAction(parent, tr("&Undo"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    return action;
}

QAction *EditHistory::createRedoAction(QObject *parent) const {
    QAction *action = m_stack->createRedoAction(parent, tr("&Redo"));
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    return action;
}

bool EditHistory::canUndo() const {
    return m_stack->canUndo();
}

bool EditHistory::canRedo() const {
    return m_stack->canRedo();
}

void EditHistory::undo() {
    ++m_typingRun; // typing after an undo is a new step
    m_stack->undo();
}

void EditHistory::redo() {
    // The redone step is on top now; within the same run, the next typed character would merge
    // into it.
    ++m_typingRun;
    m_stack->redo();
}

// Returns a cell to its reference text as a step that can itself be undone. With reference "500"
// and "700" in the cell, the step goes from 700 to 500, and undo brings 700 back. A cell that
// already equals its reference adds no step.
void EditHistory::putBack(int row, int column) {
    const QString now = m_grid.TextMatrix(row, column);
    const QString reference = m_grid.referenceText(row, column);
    if (row < 1 || row >= m_grid.Rows() || column < 1 || now == reference)
        return;
    ++m_typingRun;
    // Nothing has changed in the grid so far; the redo that push() runs writes the reference.
    m_stack->push(new CellEdit(*this, m_grid, row, column, now, reference));
}

void EditHistory::clear() {
    ++m_typingRun;
    m_stack->clear();
}

void EditHistory::showCell(int row, int column) {
    m_grid.setCurrentTableCell(row, column);
    // item() counts from 0 without the heading row and column: table cell (1, 1) is item (0, 0).
    m_grid.scrollToItem(m_grid.item(row - 1, column - 1));
}

EditHistory::FieldTexts &EditHistory::textsOf(const CalibrationTextField &field) {
    return &field == &m_mA ? m_mAText : m_mVText;
}

void EditHistory::recordCell(int row, int column, const QString &before, const QString &after) {
    ++m_typingRun;
    // The text is in the cell already; the step's first redo puts it there again.
    m_stack->push(new CellEdit(*this, m_grid, row, column, before, after));
}

void EditHistory::recordField(CalibrationTextField &field, const QString &after) {
    const FieldTexts &texts = textsOf(field);
    // Works whichever of textChanged and textEdited comes first. Going from "10" to "105", either
    // the pair already holds 105 with 10 as previous, or current is still 10; both give 10 as the
    // text before.
    const QString before = texts.current == after ? texts.previous : texts.current;
    const QString name = calibrationFieldName(&field == &m_mA ? CalibrationField::MilliAmps
                                                              : CalibrationField::MilliVolts);
    m_stack->push(new FieldEdit(field, before, after, m_typingRun, name));
}

} // namespace velmora
