/*
 * Renders planned changes as an indented listing grouped by memory, or as one counting sentence.
 * Both go through the same ordering step, which the grouping depends on: a memory's heading is
 * written when the number changes, so its values must stand together. A negative memory number
 * marks a calibration value throughout.
 */
#include "app/planned_changes_text.h"

#include "memfile/shown_text.h"
#include "model/memory_table.h"

#include <QStringList>

#include <algorithm>

namespace velmora {

namespace {

QString shownValue(const QString &value) {
    return value.isEmpty() ? QStringLiteral("(empty)") : escapeControlCharacters(value);
}

// Column 0 is the mA/AD value; every other column number is named as mV/AD.
QString calibrationName(int column) {
    return column == 0 ? QStringLiteral("mA/AD calibration") : QStringLiteral("mV/AD calibration");
}

PlannedChanges inShownOrder(PlannedChanges changes) {
    // Memories in order, then the calibration; values in table order within each.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const PlannedChange &a, const PlannedChange &b) {
                         // Calibration entries take kMemoryRows as their sort key, which puts them
                         // behind every memory with a lower number; their own negative number
                         // would put them first.
                         const int am = a.memory < 0 ? MemoryTable::kMemoryRows : a.memory;
                         const int bm = b.memory < 0 ? MemoryTable::kMemoryRows : b.memory;
                         return am != bm ? am < bm : a.column < b.column;
                     });
    return changes;
}

QString joinedList(const QStringList &items) {
    if (items.size() <= 1)
        return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) +
           QStringLiteral(" and ") + items.last();
}

} // namespace

QString plannedChangesText(const PlannedChanges &changes) {
    QStringList lines;
    // No memory equals this start value, as negative numbers take the calibration branch, so the
    // first memory gets its heading too, even memory 0.
    int memory = -2;
    for (const PlannedChange &change : inShownOrder(changes)) {
        const QString values =
            QStringLiteral("%1 -> %2").arg(shownValue(change.before), shownValue(change.after));
        if (change.memory < 0) {
            lines << QStringLiteral("%1: %2").arg(calibrationName(change.column), values);
            continue;
        }
        if (change.memory != memory) {
            memory = change.memory;
            lines << QStringLiteral("Memory %1:").arg(memory);
        }
        lines << QStringLiteral("  %1: %2").arg(memoryColumnName(change.column), values);
    }
    return lines.join(QLatin1Char('\n'));
}

QString plannedChangesSummary(const PlannedChanges &changes) {
    if (changes.isEmpty())
        return QStringLiteral("Nothing changes.");
    QStringList memories;
    bool calibration = false;
    // Going through the changes in shown order makes the numbers come out ascending although they
    // are collected as text, so 9 stands before 10.
    for (const PlannedChange &change : inShownOrder(changes)) {
        if (change.memory < 0)
            calibration = true;
        else if (!memories.contains(QString::number(change.memory)))
            memories << QString::number(change.memory);
    }
    QStringList where;
    if (!memories.isEmpty())
        where << (memories.size() == 1 ? QStringLiteral("memory ") : QStringLiteral("memories ")) +
                     joinedList(memories);
    if (calibration)
        where << QStringLiteral("the calibration");
    const QString count = changes.size() == 1
                              ? QStringLiteral("1 value changes")
                              : QStringLiteral("%1 values change").arg(changes.size());
    return QStringLiteral("%1 in %2.").arg(count, joinedList(where));
}

} // namespace velmora
