/*
 * Keeps edits of table cells and of the two calibration fields as commands on one QUndoStack, so
 * undo steps back through both in the order they were made. The user's edits come in by signal
 * through recordCell and recordField; putBack and putCalibration push steps on request. Pushing
 * runs a command's redo at once, so redo has to work whether or not the text is already in place.
 * Each FieldEdit carries the value of m_typingRun, and counting that up is what ends a run of
 * typing.
 */
#include "window/edit_history.h"

#include "table/memory_grid.h"
#include "table/memory_table_model.h"
#include "window/calibration_text_field.h"

#include <QAction>
#include <QCoreApplication>
#include <QUndoCommand>
#include <QUndoStack>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::EditHistory)
};
// QUndoStack tries to merge only commands with equal ids other than -1. CellEdit keeps the default
// -1, so each cell edit stays a step of its own.
constexpr int kFieldEditId = 1;
} // namespace

class CellEdit : public QUndoCommand {
public:
    CellEdit(MemoryGrid &grid, const Place &place, QString before, QString after)
        : m_grid(grid), m_place(place), m_before(std::move(before)), m_after(std::move(after)) {
        setText(Texts::tr("edit of memory %1, %2")
                    .arg(place.memoryIndex())
                    .arg(memoryFieldName(place.field())));
    }
    void undo() override { apply(m_before); }
    void redo() override { apply(m_after); }

private:
    void apply(const QString &text) {
        m_grid.memories().setValue(m_place, text);
        m_grid.showPlace(m_place);
    }

    MemoryGrid &m_grid;
    Place m_place;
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
    // Qt passes in only a command with the same id, which FieldEdit alone returns here, so the
    // cast holds. The older step keeps its first text and takes over the newer last one: "12" to
    // "123" followed by "123" to "1234" becomes "12" to "1234".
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
    // While the user types, the texts are equal and setText is skipped, since it would move the
    // cursor to the end in the middle of an edit. A step from putCalibration finds them different
    // and fills the field here.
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
        // Unlike textEdited, textChanged also follows setText, so undo and redo keep these texts
        // up to date without recording a new step.
        connect(field, &QLineEdit::textChanged, this, [this, field](const QString &text) {
            FieldTexts &texts = textsOf(*field);
            texts.previous = texts.current;
            texts.current = text;
        });
        connect(field, &QLineEdit::editingFinished, this, [this] { ++m_typingRun; });
    }
}

EditHistory::~EditHistory() = default;

namespace {
// The step's name goes in front of the verb in some languages, so the whole text is one
// translation rather than Qt's prefix and name side by side.
void followStack(QAction *action, QUndoStack &stack, bool undo) {
    const auto update = [action, &stack, undo] {
        action->setEnabled(undo ? stack.canUndo() : stack.canRedo());
        const QString step = undo ? stack.undoText() : stack.redoText();
        if (undo)
            action->setText(step.isEmpty() ? EditHistory::tr("&Undo")
                                           : EditHistory::tr("&Undo %1").arg(step));
        else
            action->setText(step.isEmpty() ? EditHistory::tr("&Redo")
                                           : EditHistory::tr("&Redo %1").arg(step));
    };
    if (undo) {
        QObject::connect(&stack, &QUndoStack::canUndoChanged, action, update);
        QObject::connect(&stack, &QUndoStack::undoTextChanged, action, update);
    } else {
        QObject::connect(&stack, &QUndoStack::canRedoChanged, action, update);
        QObject::connect(&stack, &QUndoStack::redoTextChanged, action, update);
    }
    QObject::connect(action, &QAction::triggered, &stack,
                     undo ? &QUndoStack::undo : &QUndoStack::redo);
    // The signals report only changes, so the first text and enabled state are set here.
    update();
}
} // namespace

QAction *EditHistory::createUndoAction(QObject *parent) const {
    auto *action = new QAction(parent);
    followStack(action, *m_stack, true);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    return action;
}

QAction *EditHistory::createRedoAction(QObject *parent) const {
    auto *action = new QAction(parent);
    followStack(action, *m_stack, false);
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
    ++m_typingRun;
    m_stack->redo();
}

// An unchanged value returns before the push, because even a step without effect would discard the
// steps waiting to be redone.
void EditHistory::putBack(const Place &place) {
    const MemoryTableModel &model = m_grid.memories();
    if (!place.isMemoryValue() || !model.indexOf(place).isValid())
        return;
    const QString now = model.value(place);
    const QString reference = model.reference(place);
    if (now == reference)
        return;
    ++m_typingRun;
    m_stack->push(new CellEdit(m_grid, place, now, reference));
}

void EditHistory::putCalibration(CalibrationField field, const QString &text) {
    CalibrationTextField &target = field == CalibrationField::MilliAmps ? m_mA : m_mV;
    if (target.text() == text)
        return;
    // A step of its own: it neither joins typing before it nor typing after it.
    ++m_typingRun;
    // If the counter stood at 4, this step carries 5 and later typing 6, so mergeWith refuses on
    // both sides. The field is filled by the redo that the push runs; setText emits no textEdited,
    // so recordField adds no second step.
    m_stack->push(
        new FieldEdit(target, target.text(), text, m_typingRun, calibrationFieldName(field)));
    ++m_typingRun;
}

// The stored field texts stay, since they follow the fields and not the stack, and the next typed
// step needs them.
void EditHistory::clear() {
    ++m_typingRun;
    m_stack->clear();
}

EditHistory::FieldTexts &EditHistory::textsOf(const CalibrationTextField &field) {
    return &field == &m_mA ? m_mAText : m_mVText;
}

// Undoing this step can bring an earlier FieldEdit back to the top of the stack; the new run
// number keeps later typing from joining it.
void EditHistory::recordCell(const Place &place, const QString &before, const QString &after) {
    ++m_typingRun;
    // The text is in the cell already; the step's first redo puts it there again.
    m_stack->push(new CellEdit(m_grid, place, before, after));
}

// Finds the replaced text in either signal order. When "12" becomes "123" and textChanged came
// first, current is already "123" and previous holds "12"; when textEdited came first, current is
// still "12".
void EditHistory::recordField(CalibrationTextField &field, const QString &after) {
    const FieldTexts &texts = textsOf(field);
    const QString before = texts.current == after ? texts.previous : texts.current;
    const QString name = calibrationFieldName(field.field());
    m_stack->push(new FieldEdit(field, before, after, m_typingRun, name));
}

} // namespace velmora
