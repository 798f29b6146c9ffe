/*
 * Keeps the grid as a list of string lists, headings first. Rows added after construction pass
 * through splitRowText, which gives each exactly kColumns cells, so the cell accessors can check
 * the column against kColumns without looking at the row's own length.
 */
#include "model/plain_memory_table.h"

namespace velmora {

QStringList splitRowText(const QString &text) {
    QStringList cells = text.split(QLatin1Char('\t'));
    while (cells.size() > MemoryTable::kColumns)
        cells.removeLast();
    while (cells.size() < MemoryTable::kColumns)
        cells.append(QString());
    return cells;
}

PlainMemoryTable::PlainMemoryTable() {
    m_rows.append(QString::fromLatin1(kMemoryTableHeadings).split(QLatin1Char('|')));
}

int PlainMemoryTable::Rows() const {
    return int(m_rows.size());
}

void PlainMemoryTable::SetRows(int rows) {
    // Row 0 survives even a request for 0 rows, so the headings are never cut.
    rows = qMax(1, rows);
    while (m_rows.size() > rows)
        m_rows.removeLast();
    while (m_rows.size() < rows)
        m_rows.append(splitRowText(QString()));
    // When only the headings remain, a current row of 1 no longer exists and falls back to 0.
    if (m_currentRow >= m_rows.size())
        m_currentRow = m_rows.size() > 1 ? 1 : 0;
}

void PlainMemoryTable::AddItem(const QString &text) {
    m_rows.append(splitRowText(text));
    if (m_currentRow == 0)
        m_currentRow = 1;
}

QString PlainMemoryTable::TextMatrix(int row, int column) const {
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= kColumns)
        return QString();
    return m_rows[row][column];
}

void PlainMemoryTable::SetTextMatrix(int row, int column, const QString &text) {
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= kColumns)
        return;
    m_rows[row][column] = text;
}

int PlainMemoryTable::Row() const {
    return m_currentRow;
}

} // namespace velmora
