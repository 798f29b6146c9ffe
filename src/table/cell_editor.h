#pragma once

#include <QLineEdit>

namespace velmora {

class MemoryGrid;

// The in-place editor of one cell: it opens over the grid's current cell with that cell's text
// and commits on Enter into whatever cell is current at that moment. Nothing else closes it:
// Escape, losing the focus, scrolling and moving the current cell leave it open, and nothing is
// validated. It must share the grid's parent so that its position matches the cell's.
//
// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z belong to the editor while it has the focus, whatever the
// platform's own keys for redo: they undo and redo its typing and never reach the window, whose
// history holds other fields' edits.
class CellEditor : public QLineEdit {
    Q_OBJECT
public:
    CellEditor(MemoryGrid &grid, QWidget *parent);

    // Opens the editor over the current cell. With no memory row there is no cell to edit.
    void editCell();

    // Open, with text typed since it opened that no commit has put into the table yet.
    bool holdsUnenteredText() const;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void commit();

    MemoryGrid &m_grid;
    QString m_openedWith;
};

} // namespace velmora
