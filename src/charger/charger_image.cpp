#include "charger/charger_image.h"

#include <QCoreApplication>

#include "charger/charger_protocol.h"
#include "model/calibration_fields.h"
#include "model/memory_table.h"
#include "model/memory_values.h"
#include "model/number_form.h"

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::ChargerImage)
};

// A value as the user reads it in a message: a type as its name.
QString shownValue(int column, const QString &value) {
    return column == kTypeColumn ? protocol::typeName(value) : value;
}

// A checked memory's values as the charger reports them: numbers in number form, the type code.
std::array<QString, 5> reportedForm(const CheckedMemory &memory) {
    std::array<QString, 5> values = memory.values();
    for (std::size_t i = 0; i < values.size(); ++i)
        if (kMemoryValues[i].column != kTypeColumn)
            values[i] = numberForm(values[i]);
    return values;
}

} // namespace

void ChargerImage::take(int index, const BlockCheck &check) {
    Memory &memory = memories.at(std::size_t(index));
    memory = {};
    if (!check.isGood()) {
        memory.problem = check.reason();
        return;
    }
    memory.known = true;
    for (int i = 0; i < kWrittenValueCount; ++i)
        memory.values[std::size_t(i)] = check.cells[std::size_t(kMemoryValues[i].column)];
    if (check.mACalibration)
        mACalibration = check.mACalibration;
    if (check.mVCalibration)
        mVCalibration = check.mVCalibration;
}

ChargerImage imageAfterWrite(const ChargerImage &before, const WriteCheck &written) {
    ChargerImage after = before;
    for (const CheckedMemory &memory : written.memories) {
        ChargerImage::Memory &held = after.memories.at(std::size_t(memory.index));
        held.known = true;
        held.problem.clear();
        held.values = reportedForm(memory);
    }
    if (written.calibration) {
        after.mACalibration = numberForm(written.calibration->mA);
        after.mVCalibration = numberForm(written.calibration->mV);
    }
    return after;
}

QString ImageDifference::describe() const {
    const QString where = memory >= 0
                              ? Texts::tr("memory %1, %2").arg(memory).arg(memoryColumnName(column))
                              : calibrationFieldName(calibrationFieldNumbered(column));
    return Texts::tr("%1: should be %2, the charger reports %3").arg(where, expected, reported);
}

QList<ImageDifference> compareImages(const ChargerImage &expected, const ChargerImage &reported) {
    QList<ImageDifference> differences;
    for (int m = 0; m < MemoryTable::kMemoryRows; ++m) {
        const ChargerImage::Memory &want = expected.memories.at(std::size_t(m));
        const ChargerImage::Memory &got = reported.memories.at(std::size_t(m));
        if (!want.known)
            continue;
        for (int i = 0; i < kWrittenValueCount; ++i) {
            const int column = kMemoryValues[i].column;
            const QString &value = want.values.at(std::size_t(i));
            if (!got.known) {
                // A memory not asked at all was left because the charger had stopped answering.
                differences.append(
                    {m, column, shownValue(column, value),
                     Texts::tr("nothing (%1)")
                         .arg(got.problem.isEmpty() ? Texts::tr("no reply") : got.problem)});
                continue;
            }
            const QString &held = got.values.at(std::size_t(i));
            if (held != value)
                differences.append(
                    {m, column, shownValue(column, value), shownValue(column, held)});
        }
    }
    const std::pair<const std::optional<QString> *, const std::optional<QString> *> fields[] = {
        {&expected.mACalibration, &reported.mACalibration},
        {&expected.mVCalibration, &reported.mVCalibration}};
    for (int field = 0; field < 2; ++field) {
        const auto &[want, got] = fields[field];
        if (!*want)
            continue;
        if (!*got)
            differences.append({-1, field, **want, Texts::tr("no value")});
        else if (**got != **want)
            differences.append({-1, field, **want, **got});
    }
    return differences;
}

PlannedChanges plannedChanges(const WriteCheck &written, const ChargerImage *before) {
    PlannedChanges changes;
    for (const CheckedMemory &memory : written.memories) {
        const std::array<QString, 5> sent = memory.values();
        const std::array<QString, 5> compared = reportedForm(memory);
        const ChargerImage::Memory *held =
            before ? &before->memories.at(std::size_t(memory.index)) : nullptr;
        for (int i = 0; i < kWrittenValueCount; ++i) {
            const int column = kMemoryValues[i].column;
            const QString old = held ? held->values.at(std::size_t(i)) : QString();
            if (held && old == compared.at(std::size_t(i)))
                continue;
            changes.append({memory.index, column, held ? shownValue(column, old) : QString(),
                            shownValue(column, sent.at(std::size_t(i)))});
        }
    }
    if (written.calibration) {
        const QString sent[] = {written.calibration->mA, written.calibration->mV};
        const std::optional<QString> held[] = {before ? before->mACalibration : std::nullopt,
                                               before ? before->mVCalibration : std::nullopt};
        for (int field = 0; field < 2; ++field) {
            if (held[field] && *held[field] == numberForm(sent[field]))
                continue;
            changes.append({-1, field, held[field].value_or(QString()), sent[field]});
        }
    }
    return changes;
}

ChargerImage imageOfTable(const MemoryTable &table, const CalibrationFields &calibration) {
    ChargerImage image;
    for (int m = 0; m < MemoryTable::kMemoryRows; ++m) {
        ChargerImage::Memory &memory = image.memories.at(std::size_t(m));
        memory.known = true;
        for (int i = 0; i < kWrittenValueCount; ++i) {
            const int column = kMemoryValues[i].column;
            const QString cell = table.TextMatrix(m + 1, column);
            QString &value = memory.values.at(std::size_t(i));
            if (column == kTypeColumn)
                value = protocol::checkedTypeCode(cell).value_or(cell);
            else
                value = cell.isEmpty() ? cell : numberForm(cell);
        }
    }
    const auto field = [](const QString &text) {
        return text.isEmpty() ? std::nullopt : std::optional<QString>(numberForm(text));
    };
    image.mACalibration = field(calibration.mACalibration());
    image.mVCalibration = field(calibration.mVCalibration());
    return image;
}

bool holdsMemory(const ChargerImage &image, const CheckedMemory &memory) {
    const ChargerImage::Memory &held = image.memories.at(std::size_t(memory.index));
    return held.known && held.values == reportedForm(memory);
}

bool holdsCalibration(const ChargerImage &image, const CheckedCalibration &calibration) {
    return image.mACalibration == numberForm(calibration.mA) &&
           image.mVCalibration == numberForm(calibration.mV);
}

} // namespace velmora
