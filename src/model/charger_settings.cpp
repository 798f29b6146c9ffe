/*
 * Gives the charger's values their names and lets code reach a memory's texts by field instead of
 * by member. Names for messages go through translation, while the keys that scripts read are
 * fixed. The remaining checks tell whether a memory holds any text and whether the settings hold
 * all the memories.
 */
#include "model/charger_settings.h"

#include "model/table_headings.h"

#include <QCoreApplication>

namespace velmora {

namespace {

// The calibration values' names keep the context they were first translated in.
struct CalibrationTexts {
    Q_DECLARE_TR_FUNCTIONS(velmora::CalibrationFields)
};

// Spelt out rather than through the context's constant, so that lupdate collects the text.
struct TableTexts {
    Q_DECLARE_TR_FUNCTIONS(velmora::MemoryTable)
};

} // namespace

QString memoryFieldName(MemoryField field) {
    return memoryColumnName(columnOf(field));
}

QString calibrationFieldName(CalibrationField field) {
    return field == CalibrationField::MilliAmps ? CalibrationTexts::tr("mA/AD calibration")
                                                : CalibrationTexts::tr("mV/AD calibration");
}

QString calibrationFieldKey(CalibrationField field) {
    return field == CalibrationField::MilliAmps ? QStringLiteral("mA/AD") : QStringLiteral("mV/AD");
}

QString &MemorySettings::operator[](MemoryField field) {
    switch (field) {
    case MemoryField::Type:
        return type;
    case MemoryField::Current:
        return current;
    case MemoryField::Temperature:
        return temperature;
    case MemoryField::Drop:
        return drop;
    case MemoryField::Time:
        return time;
    case MemoryField::LiIon:
        break;
    }
    // LiIon leaves the switch to end here, so that every path returns a reference.
    return liIon;
}

const QString &MemorySettings::operator[](MemoryField field) const {
    // The other overload only picks a member and changes nothing, so both share one switch; the
    // reference is const again on return.
    return const_cast<MemorySettings &>(*this)[field];
}

bool MemorySettings::isEmpty() const {
    if (!number.isEmpty())
        return false;
    // The number is not among these fields, hence its own test above; LiIon is, so a memory with
    // only that text does not count as empty.
    for (const MemoryField field : kMemoryFields)
        if (!(*this)[field].isEmpty())
            return false;
    return true;
}

std::optional<QString> missingMemories(const ChargerSettings &settings) {
    if (settings.holdsAllMemories())
        return std::nullopt;
    return TableTexts::tr("the table holds only %1 of the %2 memory rows")
        .arg(settings.memories.size())
        .arg(kMemoryCount);
}

} // namespace velmora
