#pragma once

#include "model/memory_table.h"

#include <QProxyStyle>
#include <QTableWidget>

#include <memory>

namespace velmora {

// The memory table on screen: a heading row and a "#" column that stay fixed (Qt's headers, so
// they never hold the current cell), cells of the window colours, light grey grid lines and dark
// grey beyond the last row and column. Widths follow the headings and cannot be changed by the
// user. Table columns 1 to 6 are the widget's columns 0 to 5; column 0 lives in the row headers.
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
    void SetText(const QString &text);
    // Geometry of the current cell relative to the grid's top left corner, in pixels.
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    void SetFocus();
    // Makes table cell (row, column) current; row >= 1, column >= 1.
    void setCurrentTableCell(int row, int column);

    // The font the grid asks for, with the nearest sans-serif face where it is missing.
    static QFont gridFont();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

signals:
    // A double click on a cell, or Enter with any modifier.
    void editRequested();

private:
    void setUpHeadings();
    QTableWidgetItem *newCell(const QString &text) const;

    std::unique_ptr<QProxyStyle> m_style;
    QBrush m_cellBackground;
};

} // namespace velmora
