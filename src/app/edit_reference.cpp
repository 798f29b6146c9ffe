/*
 * Follows whether the table or the calibration fields differ from their reference texts, and moves
 * those references on. For a write, the texts are copied when it starts and handed back to confirm
 * once it has succeeded, so the reference becomes what was sent and not what the cells hold by
 * then. Signals from the grid and the fields lead to update, which reports the combined state.
 */
#include "app/edit_reference.h"

#include "app/calibration_text_field.h"
#include "model/charger_settings.h"
#include "table/memory_grid.h"

namespace velmora {

EditReference::EditReference(MemoryGrid &grid, CalibrationTextField &mA, CalibrationTextField &mV,
                             QObject *parent)
    : QObject(parent), m_grid(grid), m_mA(mA), m_mV(mV) {
    connect(&m_grid, &MemoryGrid::marksChanged, this, &EditReference::update);
    connect(&m_mA, &CalibrationTextField::changedStateChanged, this, &EditReference::update);
    connect(&m_mV, &CalibrationTextField::changedStateChanged, this, &EditReference::update);
    update();
}

void EditReference::takeAll() {
    m_grid.takeReference();
    m_mA.takeReference();
    m_mV.takeReference();
}

WrittenTexts EditReference::memoryWrite(int index) const {
    WrittenTexts written;
    if (!holdsMemoryRow(m_grid, index))
        return written; // a write without its row sends nothing
    // Index 0 is table row 1, so memory 3 is read from row 4.
    const int row = index + 1;
    for (const MemoryField field : kWrittenFields)
        written.cells.append({row, columnOf(field), m_grid.TextMatrix(row, columnOf(field))});
    return written;
}

WrittenTexts EditReference::calibrationWrite() const {
    WrittenTexts written;
    written.mA = m_mA.text();
    written.mV = m_mV.text();
    return written;
}

WrittenTexts EditReference::writeAll() const {
    WrittenTexts written = calibrationWrite();
    // Memories without a row add no cells, so a partly filled table yields just the rows it has.
    for (int index = 0; index < MemoryTable::kMemoryRows; ++index)
        written.cells.append(memoryWrite(index).cells);
    return written;
}

void EditReference::confirm(const WrittenTexts &written) {
    for (const WrittenTexts::Cell &cell : written.cells)
        m_grid.setReference(cell.row, cell.column, cell.text);
    // An unset value means the calibration was not part of the write, so the field keeps its old
    // reference and its mark. An empty text that was sent still counts, as the test is for
    // presence, not content.
    if (written.mA)
        m_mA.setReference(*written.mA);
    if (written.mV)
        m_mV.setReference(*written.mV);
}

PlainMemoryTable EditReference::referenceTable() const {
    PlainMemoryTable table;
    for (int row = 1; row < m_grid.Rows(); ++row) {
        table.AddItem(m_grid.TextMatrix(row, 0));
        // The values a write sends are the ones the charger holds.
        for (const WrittenTexts::Cell &cell : memoryWrite(row - 1).cells)
            table.SetTextMatrix(row, cell.column, m_grid.referenceText(row, cell.column));
    }
    return table;
}

PlainCalibrationFields EditReference::referenceCalibration() const {
    PlainCalibrationFields calibration;
    calibration.setMACalibration(m_mA.reference());
    calibration.setMVCalibration(m_mV.reference());
    return calibration;
}

void EditReference::update() {
    const bool now = m_grid.hasChanges() || m_mA.isChanged() || m_mV.isChanged();
    if (now == m_hasChanges)
        return;
    // Stored before the signal, so a slot that asks hasChanges() gets the new answer. A second
    // edit while one is pending emits nothing; undoing the last one emits false.
    m_hasChanges = now;
    emit changesChanged(now);
}

} // namespace velmora
