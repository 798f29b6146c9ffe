#pragma once

#include "charger/reply_parser.h"
#include "charger/write_check.h"
#include "model/charger_settings.h"
#include "model/place.h"
#include "model/planned_change.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace velmora {

// What the whole charger holds, or must hold: the written values of its ten memories in number
// form (the type as its code) and its calibration. Numbers are held as exactNumberForm() gives
// them, so that images compare exactly: a number the number form would round stays unequal to
// every other. A memory the charger could not be read for
// is unknown, with the reason.
struct ChargerImage {
    struct Memory {
        bool known = false;
        QString problem; // why it is not known
        // Type to Time in number form, the type as its code; the number and the LiIon value,
        // which no write sends, stay empty.
        MemorySettings written;

        // Known, holding `held` (its written values only).
        void hold(const MemorySettings &held);
    };
    std::array<Memory, kMemoryCount> memories;
    std::optional<QString> mACalibration; // nothing when no block carried it
    std::optional<QString> mVCalibration;

    std::optional<QString> &calibration(CalibrationField field) {
        return field == CalibrationField::MilliAmps ? mACalibration : mVCalibration;
    }
    const std::optional<QString> &calibration(CalibrationField field) const {
        return field == CalibrationField::MilliAmps ? mACalibration : mVCalibration;
    }

    // Memory `index` as a good reply block reports it; a bad block makes it unknown.
    void take(int index, const BlockCheck &check);
};

// What the charger must hold once `written` has gone out over `before`: the memories and the
// calibration it writes put in, in number form.
ChargerImage imageAfterWrite(const ChargerImage &before, const WriteCheck &written);

// What settings a read left hold, as an image: a type by its code (a type that names no type
// stays as it is), numbers in number form, an empty value empty (so it equals no value a write
// sends), an empty calibration value as no value. A memory the settings lack holds empty values.
ChargerImage imageOfSettings(const ChargerSettings &settings);

// The image as a read shows it, for a backup of what the charger holds: every known memory in
// order, numbered by its index, with the type by its name, and the calibration it carried. The
// LiIon values, which the image does not hold, are empty.
ChargerSettings settingsOfImage(const ChargerImage &image);

// One value where two images disagree, at a memory's value or a calibration value; the texts are
// as the user reads them (a type as its name, a value that is not known as the reason).
struct ImageDifference {
    Place place = Place::table();
    QString expected;
    QString reported;

    ImageDifference(Place place, QString expected, QString reported);

    // "memory 3, Current (mA): should be 1200, the charger reports 1100"
    QString describe() const;

    friend bool operator==(const ImageDifference &, const ImageDifference &) = default;
};

// Every value in which `reported` differs from `expected`, memories first, in table order; a
// memory that `reported` does not know differs in every value. A calibration value `expected`
// does not hold is not compared.
QList<ImageDifference> compareImages(const ChargerImage &expected, const ChargerImage &reported);

// The values `written` would change on a charger that holds `before`, as planned changes; with
// `before` unknown (no backup read) every value written is listed with an empty `before`.
PlannedChanges plannedChanges(const WriteCheck &written, const ChargerImage *before);

// Whether a checked memory's values equal what the image holds for it.
bool holdsMemory(const ChargerImage &image, const CheckedMemory &memory);
bool holdsCalibration(const ChargerImage &image, const CheckedCalibration &calibration);

} // namespace velmora
