/*
 * Counts a table's memory rows and cuts its translated heading line into column names.
 */
#include "model/memory_table.h"

#include <QCoreApplication>

namespace velmora {

std::optional<QString> missingMemoryRows(const MemoryTable &table) {
    // One row is not a memory's, so 4 rows hold 3 memories; qMax turns the -1 of a table without
    // rows into 0.
    const int memoryRows = qMax(0, table.Rows() - 1);
    if (memoryRows >= MemoryTable::kMemoryRows)
        return std::nullopt;
    return QCoreApplication::translate(kMemoryTableContext,
                                       "the table holds only %1 of the %2 memory rows")
        .arg(memoryRows)
        .arg(MemoryTable::kMemoryRows);
}

QString memoryTableHeadings() {
    return QCoreApplication::translate(kMemoryTableContext, kMemoryTableHeadings);
}

QString memoryColumnName(int column) {
    // A column past the last heading gives an empty name.
    return memoryTableHeadings().section(QLatin1Char('|'), column, column).trimmed();
}

} // namespace velmora
