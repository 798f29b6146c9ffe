#pragma once

#include <QString>

#include <optional>

namespace velmora {

// The grid operations that the charger commands and the memory file need of the memory table.
// Row 0 is the heading row; rows 1 to 10 are memories 0 to 9. Column 0 shows the memory number.
// The widget grid and the plain in-memory table both implement it, so the callers never see Qt's
// table classes and run the same way in the window and in batch mode.
class MemoryTable {
public:
    static constexpr int kColumns = 7;
    static constexpr int kMemoryRows = 10;

    virtual ~MemoryTable() = default;

    // Number of rows, the heading row included: 1 means no memory rows.
    virtual int Rows() const = 0;
    // Cuts the table to its first `rows` rows; 1 leaves the heading row alone.
    virtual void SetRows(int rows) = 0;
    // Appends a row whose cells, from column 0 on, take the pieces of `text` between TABs. Pieces
    // beyond the last column are dropped; cells without a piece stay empty.
    virtual void AddItem(const QString &text) = 0;
    // Text of one cell; empty outside the table.
    virtual QString TextMatrix(int row, int column) const = 0;
    virtual void SetTextMatrix(int row, int column, const QString &text) = 0;
    // Row of the current cell (0 when there is no memory row to be current in).
    virtual int Row() const = 0;
};

// Whether the table holds no memory rows at all, only its headings.
inline bool holdsNoMemories(const MemoryTable &table) {
    return table.Rows() <= 1;
}

// Whether the table holds the row of memory `index`; false for an index that is no memory's.
inline bool holdsMemoryRow(const MemoryTable &table, int index) {
    return index >= 0 && index < MemoryTable::kMemoryRows && index + 1 < table.Rows();
}

// Saving and writing all memories need the ten memory rows. Gives why the table falls short
// ("the table holds only 3 of the 10 memory rows"), or nothing when it holds them all.
std::optional<QString> missingMemoryRows(const MemoryTable &table);

// The heading of a column as messages name it, without the blanks that widen it: "Type",
// "Current (mA)".
QString memoryColumnName(int column);

// The translation context of the table's texts.
inline constexpr const char *kMemoryTableContext = "velmora::MemoryTable";

// Headings of columns 0 to 6, separated by '|'; the blanks after "Type" widen that column.
inline constexpr const char *kMemoryTableHeadings = QT_TRANSLATE_NOOP(
    "velmora::MemoryTable", "#|Type   |Current (mA)|Temp (C)|Drop (mV)|Time (s)|LiIon");

// The headings as the user reads them, in the user's language.
QString memoryTableHeadings();

} // namespace velmora
