#pragma once

#include "model/charger_settings.h"
#include "model/place.h"
#include "table/memory_table_model.h"

#include <QString>
#include <QStringList>

// The tests' short ways into the memory table model, in the table's own coordinates: row 1 is
// memory 0, column 0 the "#" column.
namespace table_cells {

// A memory from its cells joined by TABs, from the "#" column on; missing cells stay empty.
inline velmora::MemorySettings memoryOf(const QString &cells) {
    const QStringList pieces = cells.split(QLatin1Char('\t'));
    auto piece = [&](int column) { return column < pieces.size() ? pieces[column] : QString(); };
    velmora::MemorySettings memory;
    memory.number = piece(velmora::kNumberColumn);
    for (const velmora::MemoryField field : velmora::kMemoryFields)
        memory[field] = piece(velmora::columnOf(field));
    return memory;
}

inline void addMemory(velmora::MemoryTableModel &model, const QString &cells) {
    model.appendMemory(memoryOf(cells));
}

// Table cell (row, column) as a place: the memory itself for the "#" column.
inline velmora::Place cell(int row, int column) {
    if (column == velmora::kNumberColumn)
        return velmora::Place::memory(row - 1);
    return velmora::Place::memoryValue(row - 1, *velmora::fieldAtColumn(column));
}

} // namespace table_cells
