/*
 * Translates a text grid, addressed by row and column, into places in the memory table model.
 * Table row 0 holds the headings and table row r is memory r - 1, so row counts and indices shift
 * by one on the way. Single cells go through placeAt, a new row goes in whole through AddItem, and
 * the two calibration values have accessors outside the grid.
 */
#include "table/model_memory_table.h"

#include "model/plain_memory_table.h"
#include "table/memory_table_model.h"

namespace velmora {

namespace {

// Table row `row` and column `column` as a place in the model: the number for column 0.
Place placeAt(int row, int column) {
    if (column == kNumberColumn)
        return Place::memory(row - 1);
    if (const std::optional<MemoryField> field = fieldAtColumn(column))
        return Place::memoryValue(row - 1, *field);
    // A column without a field ends at a place that the model does not show as a cell.
    return Place::table();
}

} // namespace

int ModelMemoryTable::Rows() const {
    return m_model.memoryCount() + 1;
}

void ModelMemoryTable::SetRows(int rows) {
    // The heading row is counted in: 4 rows mean three memories, 1 row means none.
    m_model.setMemoryCount(rows - 1);
}

void ModelMemoryTable::AddItem(const QString &text) {
    const QStringList cells = splitRowText(text);
    MemorySettings memory;
    memory.number = cells[kNumberColumn];
    for (const MemoryField field : kMemoryFields)
        memory[field] = cells[columnOf(field)];
    m_model.appendMemory(memory);
}

QString ModelMemoryTable::TextMatrix(int row, int column) const {
    if (row < 0 || row >= Rows() || column < 0 || column >= kColumns)
        return QString();
    if (row == 0)
        return memoryTableHeadings().section(QLatin1Char('|'), column, column);
    return m_model.value(placeAt(row, column));
}

void ModelMemoryTable::SetTextMatrix(int row, int column, const QString &text) {
    // Row 0 can be read through TextMatrix but not set, since the headings are fixed.
    if (row < 1 || row >= Rows() || column < 0 || column >= kColumns)
        return;
    // setValue leaves the reference alone, so a cell that differs from it counts as changed.
    m_model.setValue(placeAt(row, column), text);
}

int ModelMemoryTable::Row() const {
    // Calling an empty std::function would throw, so a missing callback counts as no current cell.
    return m_currentRow ? m_currentRow() : 0;
}

QString ModelMemoryTable::mACalibration() const {
    return m_model.value(Place::calibration(CalibrationField::MilliAmps));
}
void ModelMemoryTable::setMACalibration(const QString &text) {
    m_model.putCalibration(CalibrationField::MilliAmps, text);
}
QString ModelMemoryTable::mVCalibration() const {
    return m_model.value(Place::calibration(CalibrationField::MilliVolts));
}
void ModelMemoryTable::setMVCalibration(const QString &text) {
    m_model.putCalibration(CalibrationField::MilliVolts, text);
}

} // namespace velmora
