#pragma once

#include "model/place.h"
#include "table/edit_marks.h"

#include <QProxyStyle>
#include <QTableView>

#include <memory>

namespace velmora {

class MemoryTableModel;

// The memory table on screen, a view of the memory table model: a heading row and a "#" column
// that stay fixed (Qt's headers, so they never hold the current cell), cells of the window
// colours, light grey grid lines and dark grey beyond the last row and column. Widths follow the
// headings and cannot be changed by the user. Table columns 1 to 6 are the model's columns 0 to
// 5; column 0, the memory's number, lives in the row headers.
//
// Each cell is drawn by its mark in the model: a changed value tinted, a problem tinted over
// that, the reason and the old value in the tip. The row a command works on is drawn highlighted
// in its "#" heading.
//
// Table coordinates, as the window's commands and messages count: row 0 is the heading row and
// rows 1 to 10 are memories 0 to 9; column 0 is the "#" column.
class MemoryGrid : public QTableView {
    Q_OBJECT
public:
    explicit MemoryGrid(MemoryTableModel &model, QWidget *parent = nullptr);
    ~MemoryGrid() override;

    MemoryTableModel &memories() const { return m_model; }

    // What the grid shows at table cell (row, column): the text (the headings in row 0), the
    // mark and the tip; empty and unmarked outside the table.
    QString cellText(int row, int column) const;
    EditMark mark(int row, int column) const;
    QString tipText(int row, int column) const;
    // Rows shown, the heading row included: 1 means no memory rows.
    int tableRows() const;

    // The current cell, for the cell editor and the commands that work on it.
    bool hasCurrentCell() const;
    // Table row and column of the current cell; 0 when there is none.
    int currentTableRow() const;
    int currentTableColumn() const;
    // The place of the current cell in the model; the table when there is none.
    Place currentPlace() const;
    QString currentText() const;
    // The cell editor's commit into the current cell; a change is reported by cellEdited.
    void setCurrentText(const QString &text);
    // Makes table cell (row, column) current; row >= 1, column >= 1.
    void setCurrentTableCell(int row, int column);
    void showPlace(const Place &place);
    // Geometry of table cell (row, column), or of the current cell, relative to the grid's top
    // left corner, in pixels; empty outside the table.
    QRect cellRect(int row, int column) const;
    QRect currentCellRect() const;

    // The row a command is writing or reading back, drawn highlighted in its "#" heading while
    // the current cell stays where the user left it; 0 for none.
    void setBusyRow(int row);
    int busyRow() const { return m_busyRow; }

    // The font the grid asks for, with the nearest sans-serif face where it is missing.
    static QFont gridFont();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void rowsInserted(const QModelIndex &parent, int first, int last) override;

signals:
    // A double click on a cell, or Enter with any modifier.
    void editRequested();
    // The user put `after` into the value at `place`, which held `before`.
    void cellEdited(const Place &place, const QString &before, const QString &after);

private:
    void setUpHeadings();
    QModelIndex tableIndex(int row, int column) const;

    MemoryTableModel &m_model;
    std::unique_ptr<QProxyStyle> m_style;
    int m_busyRow = 0;
};

} // namespace velmora
