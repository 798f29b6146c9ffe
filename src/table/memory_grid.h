#pragma once

#include "model/memory_table.h"
#include "table/edit_marks.h"

#include <QProxyStyle>
#include <QTableWidget>

#include <memory>

namespace velmora {

// The memory table on screen: a heading row and a "#" column that stay fixed (Qt's headers, so
// they never hold the current cell), cells of the window colours, light grey grid lines and dark
// grey beyond the last row and column. Widths follow the headings and cannot be changed by the
// user. Table columns 1 to 6 are the widget's columns 0 to 5; column 0 lives in the row headers.
//
// Marks: every cell keeps a reference text, what the last read, load, save or confirmed write
// left there. Rows added by AddItem take their own texts as reference, since only a read or a load
// adds them; the cell editor's changes are measured against it. A cell that differs is drawn as
// changed, its old value in the tip. A problem found with a cell or a whole row is drawn over
// that, its reason in the tip, until the cell's text changes or the row goes.
class MemoryGrid : public QTableWidget, public MemoryTable {
    Q_OBJECT
public:
    explicit MemoryGrid(QWidget *parent = nullptr);
    ~MemoryGrid() override;

    int Rows() const override;
    void SetRows(int rows) override;
    void AddItem(const QString &text) override;
    QString TextMatrix(int row, int column) const override;
    void SetTextMatrix(int row, int column, const QString &text) override;
    int Row() const override;

    // The current cell, for the cell editor.
    bool hasCurrentCell() const;
    QString Text() const;
    // The cell editor's commit into the current cell; a change is reported by cellEdited.
    void SetText(const QString &text);
    // Geometry of the current cell relative to the grid's top left corner, in pixels.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    void SetFocus();
    // Makes table cell (row, column) current; row >= 1, column >= 1.
    void setCurrentTableCell(int row, int column);

    // The texts of every cell, or of one memory row, become their reference.
    void takeReference();
    void takeRowReference(int row);
    // `text` becomes the reference of cell (row, column); row >= 1, column >= 1.
    void setReference(int row, int column, const QString &text);
    // The reference of cell (row, column); empty outside the memory cells.
    QString referenceText(int row, int column) const;
    // Whether any cell differs from its reference.
    bool hasChanges() const;
    // A problem with cell (row, column), or with the whole row when column is -1; row >= 1.
    void markProblem(int row, int column, const QString &reason);
    // The row a command is writing or reading back, drawn highlighted in its "#" heading while
    // the current cell stays where the user left it; 0 for none.
    void setBusyRow(int row);
    int busyRow() const { return m_busyRow; }
    EditMark mark(int row, int column) const;
    // What the tip of a cell shows: its text, a problem's reason and the old value of a change.
    QString tipText(int row, int column) const;

    // The font the grid asks for, with the nearest sans-serif face where it is missing.
    static QFont gridFont();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyboardSearch(const QString &search) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

signals:
    // A double click on a cell, or Enter with any modifier.
    void editRequested();
    // The user put `after` into table cell (row, column), which held `before`.
    void cellEdited(int row, int column, const QString &before, const QString &after);
    // A cell's mark may have changed: a reference was taken, a text changed, rows came or went.
    void marksChanged();

private:
    void setUpHeadings();
    QTableWidgetItem *newCell(const QString &text) const;
    // The item behind table cell (row, column): a row header for column 0; null outside.
    QTableWidgetItem *tableItem(int row, int column) const;
    void setCellText(QTableWidgetItem *cell, const QString &text, bool heading);
    void refreshMark(QTableWidgetItem *cell, bool heading);

    std::unique_ptr<QProxyStyle> m_style;
    QBrush m_cellBackground;
    int m_busyRow = 0;
};

} // namespace velmora
