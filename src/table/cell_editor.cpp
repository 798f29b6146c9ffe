/*
 * Lays a line edit over the grid's current cell and writes its text back on Enter. The grid's
 * editRequested signal leads to editCell(), which remembers the text it started from, so that
 * holdsUnenteredText() can tell whether typing would be lost. Key events pass through ownEditKey()
 * twice, first to claim undo and redo from the window's shortcuts, then to carry them out.
 */
#include "table/cell_editor.h"

#include "table/edit_marks.h"
#include "table/memory_grid.h"
#include "table/one_line_validator.h"

#include <QKeyEvent>

namespace velmora {

namespace {
constexpr int kEditorHeight = 19;

enum class OwnEditKey { None, Undo, Redo };

// Qt's redo key on X11 is Ctrl+Shift+Z alone; users reach for Ctrl+Y as on Windows.
OwnEditKey ownEditKey(const QKeyEvent &key) {
    const QKeyCombination pressed = key.keyCombination();
    if (key.matches(QKeySequence::Undo) || pressed == (Qt::ControlModifier | Qt::Key_Z))
        return OwnEditKey::Undo;
    if (key.matches(QKeySequence::Redo) || pressed == (Qt::ControlModifier | Qt::Key_Y) ||
        pressed == (Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z))
        return OwnEditKey::Redo;
    return OwnEditKey::None;
}
} // namespace

CellEditor::CellEditor(MemoryGrid &grid, QWidget *parent) : QLineEdit(parent), m_grid(grid) {
    hide();
    auto *oneLine = new OneLineValidator(*this);
    connect(oneLine, &OneLineValidator::refusedChanged, this, [this, oneLine](bool refused) {
        // A fresh palette sets no colours of its own, so applying it unchanged removes the problem
        // tint.
        QPalette own;
        if (refused)
            own.setColor(QPalette::Base, markBackground(EditMark::Problem, m_grid.palette()));
        setPalette(own);
        setToolTip(oneLine->refusal());
    });
    connect(&m_grid, &MemoryGrid::editRequested, this, &CellEditor::editCell);
}

void CellEditor::editCell() {
    if (!m_grid.hasCurrentCell())
        return;
    m_openedWith = m_grid.currentText();
    // setText() also clears the undo history, so Ctrl+Z cannot bring back an earlier cell's text.
    setText(m_openedWith);
    const QRect cell = m_grid.currentCellRect();
    setGeometry(m_grid.x() + cell.left(), m_grid.y() + cell.top(), cell.width(), kEditorHeight);
    raise();
    show();
    setFocus(Qt::OtherFocusReason);
}

void CellEditor::commit() {
    m_grid.setCurrentText(text());
    // Focus moves before hiding; otherwise Qt would pass it to the next widget in the tab order.
    m_grid.setFocus(Qt::OtherFocusReason);
    hide();
}

bool CellEditor::holdsUnenteredText() const {
    // isHidden() stays false while only the surrounding window is hidden, so unentered text still
    // counts then.
    return !isHidden() && text() != m_openedWith;
}

bool CellEditor::event(QEvent *event) {
    // Claimed before any shortcut of the window can take the key.
    if (event->type() == QEvent::ShortcutOverride &&
        ownEditKey(*static_cast<QKeyEvent *>(event)) != OwnEditKey::None) {
        // Accepting the override makes Qt send the key on as an ordinary press, which
        // keyPressEvent() handles.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CellEditor::keyPressEvent(QKeyEvent *event) {
    switch (ownEditKey(*event)) {
    case OwnEditKey::Undo:
        undo();
        event->accept();
        return;
    case OwnEditKey::Redo:
        redo();
        event->accept();
        return;
    case OwnEditKey::None:
        break;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        event->accept();
        return;
    }
    // Escape is an ordinary key here: it neither cancels nor closes.
    QLineEdit::keyPressEvent(event);
}

} // namespace velmora
