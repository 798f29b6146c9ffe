#pragma once

#include "model/memory_table.h"

#include <QStringList>
#include <QVector>

namespace velmora {

// The memory table without a window: what batch mode reads into and saves from.
class PlainMemoryTable : public MemoryTable {
public:
    PlainMemoryTable();

    int Rows() const override;
    void SetRows(int rows) override;
    void AddItem(const QString &text) override;
    QString TextMatrix(int row, int column) const override;
    void SetTextMatrix(int row, int column, const QString &text) override;
    int Row() const override;

private:
    QVector<QStringList> m_rows; // row 0 holds the headings
    int m_currentRow = 0;
};

// Splits a row text at TABs into exactly kColumns cells, dropping pieces beyond the last column.
QStringList splitRowText(const QString &text);

} // namespace velmora
