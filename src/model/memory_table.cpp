#include "model/memory_table.h"

namespace velmora {

std::optional<QString> missingMemoryRows(const MemoryTable &table) {
    const int memoryRows = qMax(0, table.Rows() - 1);
    if (memoryRows >= MemoryTable::kMemoryRows)
        return std::nullopt;
    return QStringLiteral("the table holds only %1 of the %2 memory rows")
        .arg(memoryRows)
        .arg(MemoryTable::kMemoryRows);
}

QString memoryColumnName(int column) {
    return QString::fromLatin1(kMemoryTableHeadings)
        .section(QLatin1Char('|'), column, column)
        .trimmed();
}

} // namespace velmora
