#pragma once

#include "model/charger_settings.h"

#include <QString>

#include <cmath>

namespace velmora {

// A change of a calibration value by more than this part of it is asked about before it is put
// into the field: it is more likely a slip of the finger than a charger that far off.
inline constexpr double kLargeCalibrationChange = 0.20;

// A calibration value adjusted by a meter's reading: the charger, set to (or showing) `expected`,
// delivered what the meter measured, so the value per A/D step becomes old x measured / expected.
struct CalibrationAdjustment {
    // The new value in the number form, with two significant digits more than the old value
    // was written with (at most 15); empty when refused.
    QString value;
    // Why there is no new value, a sentence for the user; empty when there is one.
    QString refusal;
    // measured / expected - 1: how far the value moves, as a part of it.
    double change = 0;

    bool isRefused() const { return value.isEmpty(); }
    bool isLargeChange() const {
        return !isRefused() && std::abs(change) > kLargeCalibrationChange;
    }
};

// The adjustment of the `field`'s present value `present` by the two readings. The three texts
// must each be one number above zero (blanks around it are ignored; the decimal point is the
// period); otherwise the refusal names the one at fault and why: empty, not a number, zero or
// negative.
CalibrationAdjustment adjustCalibration(CalibrationField field, const QString &present,
                                        const QString &expected, const QString &measured);

} // namespace velmora
