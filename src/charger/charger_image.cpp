/*
 * Brings reply blocks, stored settings and checked writes into one image form, then compares
 * images to plan a write and to check its outcome. Types become codes and numbers from settings
 * and checked writes go through exactNumberForm() on the way in, so the comparisons are plain text
 * equality. Codes turn back into names only in what leaves for the user: differences, planned
 * changes and settings. imageAfterWrite() gives the expected side for compareImages(), while
 * plannedChanges() needs the image from before the write.
 */
#include "charger/charger_image.h"

#include <QCoreApplication>

#include "charger/charger_protocol.h"
#include "model/number_form.h"

namespace velmora {

namespace {

// Gives the code here a tr() with one shared translation context, as free functions have none of
// their own.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::ChargerImage)
};

// A value as the user reads it in a message: a type as its name.
QString shownValue(MemoryField field, const QString &value) {
    return field == MemoryField::Type ? protocol::typeName(value) : value;
}

// The type code of a type as a read shows it: the code of the type it names, or the text as it
// is when it names none.
QString typeCodeOf(const QString &shown) {
    return protocol::checkedTypeCode(shown).value_or(shown);
}

// A checked memory's values as the charger reports them: numbers in number form, the type code.
MemorySettings reportedForm(const CheckedMemory &memory) {
    MemorySettings values;
    for (const MemoryField field : kWrittenFields)
        values[field] =
            field == MemoryField::Type ? memory.sent[field] : exactNumberForm(memory.sent[field]);
    return values;
}

// Looks at the written fields only, so a number or LiIon value filled in on one side does not make
// two memories unequal.
bool sameWrittenValues(const MemorySettings &a, const MemorySettings &b) {
    for (const MemoryField field : kWrittenFields)
        if (a[field] != b[field])
            return false;
    return true;
}

} // namespace

void ChargerImage::Memory::hold(const MemorySettings &held) {
    known = true;
    problem.clear();
    // Emptied first and then filled field by field, so the number and LiIon value of `held` are
    // left behind.
    written = {};
    for (const MemoryField field : kWrittenFields)
        written[field] = held[field];
}

// `index` must be 0 to kMemoryCount - 1; at() throws otherwise.
void ChargerImage::take(int index, const BlockCheck &check) {
    Memory &memory = memories.at(std::size_t(index));
    if (!check.isGood()) {
        // The reset also drops values from an earlier good block, so an unknown memory has no
        // stale texts. The return below keeps a bad block's calibration out of the image.
        memory = {};
        memory.problem = check.reason();
        return;
    }
    MemorySettings reported = check.memory;
    reported.type = typeCodeOf(reported.type);
    memory.hold(reported);
    // Replaced only when this block carries a value: a block without one leaves what an earlier
    // block gave, and the last block to carry one wins.
    if (check.mACalibration)
        mACalibration = check.mACalibration;
    if (check.mVCalibration)
        mVCalibration = check.mVCalibration;
}

// Starts from a full copy, so whatever the write leaves out is still expected as it was before. A
// memory unknown in `before` and not written stays unknown, and compareImages() then skips it.
ChargerImage imageAfterWrite(const ChargerImage &before, const WriteCheck &written) {
    ChargerImage after = before;
    for (const CheckedMemory &memory : written.memories)
        after.memories.at(std::size_t(memory.index)).hold(reportedForm(memory));
    if (written.calibration)
        for (const CalibrationField field : kCalibrationFields)
            after.calibration(field) = exactNumberForm(written.calibration->sent[field]);
    return after;
}

ChargerImage imageOfSettings(const ChargerSettings &settings) {
    ChargerImage image;
    for (int m = 0; m < kMemoryCount; ++m) {
        const MemorySettings shown =
            settings.holdsMemory(m) ? settings.memories[m] : MemorySettings();
        MemorySettings held;
        for (const MemoryField field : kWrittenFields) {
            const QString &value = shown[field];
            if (field == MemoryField::Type)
                held[field] = typeCodeOf(value);
            else
                held[field] = value.isEmpty() ? value : exactNumberForm(value);
        }
        // Even a memory the settings lack becomes known here, so a comparison against it reports
        // differences instead of passing over it.
        image.memories.at(std::size_t(m)).hold(held);
    }
    for (const CalibrationField field : kCalibrationFields) {
        const QString &text = settings.calibration[field];
        // Left unset rather than set to an empty text, because compareImages() and
        // plannedChanges() tell "no value" by the empty optional.
        if (!text.isEmpty())
            image.calibration(field) = exactNumberForm(text);
    }
    return image;
}

ChargerSettings settingsOfImage(const ChargerImage &image) {
    ChargerSettings settings;
    for (int m = 0; m < kMemoryCount; ++m) {
        MemorySettings shown;
        shown.number = QString::number(m);
        for (const MemoryField field : kWrittenFields)
            shown[field] = shownValue(field, image.memories.at(std::size_t(m)).written[field]);
        settings.memories.append(shown);
    }
    // A missing calibration value becomes an empty text, which imageOfSettings() turns back into
    // no value.
    for (const CalibrationField field : kCalibrationFields)
        settings.calibration[field] = image.calibration(field).value_or(QString());
    return settings;
}

ImageDifference::ImageDifference(Place place, QString expected, QString reported)
    : place(place), expected(std::move(expected)), reported(std::move(reported)) {}

QString ImageDifference::describe() const {
    // A place that is not a memory value is taken for a calibration value; a table place has no
    // wording here.
    const QString where = place.isMemoryValue() ? Texts::tr("memory %1, %2")
                                                      .arg(place.memoryIndex())
                                                      .arg(memoryFieldName(place.field()))
                                                : calibrationFieldName(place.calibrationField());
    // One arg() call fills all three markers in a single pass, so a "%2" inside an inserted text
    // is not replaced in turn.
    return Texts::tr("%1: should be %2, the charger reports %3").arg(where, expected, reported);
}

QList<ImageDifference> compareImages(const ChargerImage &expected, const ChargerImage &reported) {
    QList<ImageDifference> differences;
    for (int m = 0; m < kMemoryCount; ++m) {
        const ChargerImage::Memory &want = expected.memories.at(std::size_t(m));
        const ChargerImage::Memory &got = reported.memories.at(std::size_t(m));
        // `expected` decides what is compared: with nothing known to expect, there is nothing to
        // disagree with.
        if (!want.known)
            continue;
        for (const MemoryField field : kWrittenFields) {
            const Place place = Place::memoryValue(m, field);
            const QString &value = want.written[field];
            if (!got.known) {
                // A memory not asked at all was left because the charger had stopped answering.
                differences.append(
                    {place, shownValue(field, value),
                     Texts::tr("nothing (%1)")
                         .arg(got.problem.isEmpty() ? Texts::tr("no reply") : got.problem)});
                continue;
            }
            const QString &held = got.written[field];
            if (held != value)
                differences.append({place, shownValue(field, value), shownValue(field, held)});
        }
    }
    for (const CalibrationField field : kCalibrationFields) {
        const std::optional<QString> &want = expected.calibration(field);
        const std::optional<QString> &got = reported.calibration(field);
        if (!want)
            continue;
        if (!got)
            differences.append({Place::calibration(field), *want, Texts::tr("no value")});
        else if (*got != *want)
            differences.append({Place::calibration(field), *want, *got});
    }
    return differences;
}

PlannedChanges plannedChanges(const WriteCheck &written, const ChargerImage *before) {
    PlannedChanges changes;
    for (const CheckedMemory &memory : written.memories) {
        // Compared in number form but listed as sent: "0500" against a held "500" gives no entry,
        // while against "600" it is listed with "0500" as the new value.
        const MemorySettings compared = reportedForm(memory);
        // Null without a backup image, which lists every field. An unknown memory is not singled
        // out: its texts are empty, so they differ from the values sent.
        const ChargerImage::Memory *held =
            before ? &before->memories.at(std::size_t(memory.index)) : nullptr;
        for (const MemoryField field : kWrittenFields) {
            const QString old = held ? held->written[field] : QString();
            if (held && old == compared[field])
                continue;
            changes.append({Place::memoryValue(memory.index, field),
                            held ? shownValue(field, old) : QString(),
                            shownValue(field, memory.sent[field])});
        }
    }
    if (written.calibration) {
        for (const CalibrationField field : kCalibrationFields) {
            const QString &sent = written.calibration->sent[field];
            // Empty both without an image and when the image carries no such value; either way the
            // value is listed with an empty `before`.
            const std::optional<QString> held = before ? before->calibration(field) : std::nullopt;
            if (held && *held == exactNumberForm(sent))
                continue;
            changes.append({Place::calibration(field), held.value_or(QString()), sent});
        }
    }
    return changes;
}

bool holdsMemory(const ChargerImage &image, const CheckedMemory &memory) {
    const ChargerImage::Memory &held = image.memories.at(std::size_t(memory.index));
    // An unknown memory never counts as held, whatever its texts.
    return held.known && sameWrittenValues(held.written, reportedForm(memory));
}

// Both values must match; one the image lacks compares unequal to every text, so it gives false.
bool holdsCalibration(const ChargerImage &image, const CheckedCalibration &calibration) {
    for (const CalibrationField field : kCalibrationFields)
        if (image.calibration(field) != exactNumberForm(calibration.sent[field]))
            return false;
    return true;
}

} // namespace velmora
