/*
 * Turns a list of planned changes into translatable text, either a line per change or one counting
 * sentence. The per-change listings share one loop and differ only in the pattern they pass, whose
 * markers stand for name, old text and new text. The summary ignores the values and gathers only
 * which memories are touched and whether the calibration is.
 */
#include "app/planned_change_text.h"

#include <QCoreApplication>

#include "memfile/shown_text.h"
#include "model/charger_settings.h"

#include <algorithm>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::PlannedChangeText)
};

// A value as a line shows it: an empty one is named, control characters never reach the terminal.
QString shownValue(const QString &text) {
    return text.isEmpty() ? Texts::tr("(nothing)") : escapeControlCharacters(text);
}

// "a", "a and b", "a, b and c".
QString joinedList(const QStringList &items) {
    if (items.size() <= 1)
        return items.join(QString());
    return Texts::tr("%1 and %2")
        .arg(QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")), items.last());
}

} // namespace

QString changedValueName(const PlannedChange &change) {
    if (change.place.isCalibration())
        return calibrationFieldName(change.place.calibrationField());
    return Texts::tr("memory %1, %2")
        .arg(change.place.memoryIndex())
        .arg(memoryFieldName(change.place.field()));
}

namespace {

// One line per change from `form`, which takes the value's name, its old and its new text.
QStringList changeLines(const PlannedChanges &changes, const QString &form) {
    QStringList lines;
    // The three texts go into one arg() call because chained calls would search the inserted text
    // again: a value holding "%3" would then be replaced instead of shown.
    for (const PlannedChange &change : changes)
        lines << form.arg(changedValueName(change), shownValue(change.before),
                          shownValue(change.after));
    return lines;
}

} // namespace

QStringList plannedChangeLines(const PlannedChanges &changes) {
    return changeLines(changes, Texts::tr("%1: %2 becomes %3"));
}

QString plannedChangesSummary(const PlannedChanges &changes) {
    if (changes.isEmpty())
        return Texts::tr("Nothing changes.");
    QList<int> memories;
    bool calibration = false;
    for (const PlannedChange &change : changes) {
        if (change.place.isCalibration())
            calibration = true;
        else if (!memories.contains(change.place.memoryIndex()))
            memories << change.place.memoryIndex();
    }
    // Sorted while they are still integers; as text, 10 would come before 9.
    std::sort(memories.begin(), memories.end());
    QStringList numbers;
    for (const int memory : memories)
        numbers << QString::number(memory);
    QStringList where;
    if (!numbers.isEmpty())
        where << (numbers.size() == 1 ? Texts::tr("memory %1") : Texts::tr("memories %1"))
                     .arg(joinedList(numbers));
    if (calibration)
        where << Texts::tr("the calibration");
    const QString count = changes.size() == 1
                              ? Texts::tr("1 value changes")
                              : Texts::tr("%n values change", "", int(changes.size()));
    // A non-empty list of changes fills at least one entry of `where`, so the sentence is
    // complete. Three changes in memory 2, memory 0 and the calibration give "3 values change in
    // memories 0 and 2 and the calibration."
    return Texts::tr("%1 in %2.").arg(count, joinedList(where));
}

QStringList differenceLines(const PlannedChanges &changes) {
    return changeLines(changes, Texts::tr("%1: the charger holds %2, the file %3"));
}

} // namespace velmora
