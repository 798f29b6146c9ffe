#include "table/cell_editor.h"

#include "table/edit_marks.h"
#include "table/memory_grid.h"
#include "table/one_line_validator.h"

#include <QKeyEvent>

namespace velmora {

namespace {
constexpr int kEditorHeight = 19;
}

CellEditor::CellEditor(MemoryGrid &grid, QWidget *parent) : QLineEdit(parent), m_grid(grid) {
    hide();
    auto *oneLine = new OneLineValidator(*this);
    connect(oneLine, &OneLineValidator::refusedChanged, this, [this, oneLine](bool refused) {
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
    setText(m_grid.currentText());
    const QRect cell = m_grid.currentCellRect();
    setGeometry(m_grid.x() + cell.left(), m_grid.y() + cell.top(), cell.width(), kEditorHeight);
    raise();
    show();
    setFocus(Qt::OtherFocusReason);
}

void CellEditor::commit() {
    m_grid.setCurrentText(text());
    m_grid.setFocus(Qt::OtherFocusReason);
    hide();
}

void CellEditor::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        commit();
        event->accept();
        return;
    }
    // Escape is an ordinary key here: it neither cancels nor closes.
    QLineEdit::keyPressEvent(event);
}

} // namespace velmora
