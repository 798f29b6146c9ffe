#include "app/planned_change_text.h"

#include "charger/write_check.h"
#include "memfile/shown_text.h"
#include "model/memory_table.h"

namespace velmora {

namespace {

// A value as a line shows it: an empty one is named, control characters never reach the terminal.
QString shownValue(const QString &text) {
    return text.isEmpty() ? QStringLiteral("(nothing)") : escapeControlCharacters(text);
}

} // namespace

QString changedValueName(const PlannedChange &change) {
    if (change.memory < 0)
        return calibrationFieldName(change.column == 0 ? CalibrationField::MilliAmps
                                                       : CalibrationField::MilliVolts);
    return QStringLiteral("memory %1, %2").arg(change.memory).arg(memoryColumnName(change.column));
}

QStringList plannedChangeLines(const PlannedChanges &changes) {
    QStringList lines;
    for (const PlannedChange &change : changes)
        lines << QStringLiteral("%1: %2 becomes %3")
                     .arg(changedValueName(change), shownValue(change.before),
                          shownValue(change.after));
    return lines;
}

QStringList differenceLines(const PlannedChanges &changes) {
    QStringList lines;
    for (const PlannedChange &change : changes)
        lines << QStringLiteral("%1: the charger holds %2, the file %3")
                     .arg(changedValueName(change), shownValue(change.before),
                          shownValue(change.after));
    return lines;
}

} // namespace velmora
