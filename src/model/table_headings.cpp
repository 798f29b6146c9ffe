/*
 * Translates the joined headings anew on each call and cuts single column names out at the '|'
 * signs.
 */
#include "model/table_headings.h"

#include <QCoreApplication>

namespace velmora {

QString memoryTableHeadings() {
    return QCoreApplication::translate(kMemoryTableContext, kMemoryTableHeadings);
}

QString memoryColumnName(int column) {
    return memoryTableHeadings().section(QLatin1Char('|'), column, column).trimmed();
}

} // namespace velmora
