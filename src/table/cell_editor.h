#pragma once

#include <QLineEdit>

namespace velmora {

class MemoryGrid;

// The in-place editor of one cell: it opens over the grid's current cell with that cell's text
// and commits on Enter into whatever cell is current at that moment. Nothing else closes it:
// Escape, losing the focus, scrolling and moving the current cell leave it open, and nothing is
// validated. It must share the grid's parent so that its position matches the cell's.
class CellEditor : public QLineEdit {
    Q_OBJECT
public:
    CellEditor(MemoryGrid &grid, QWidget *parent);

    // Opens the editor over the current cell. With no memory row there is no cell to edit.
    void editCell();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void commit();

    MemoryGrid &m_grid;
};

} // namespace velmora
