/*
 * Checks the correction of a stored calibration value from two readings: what the charger was set
 * to or showed, and what a meter measured. adjustCalibration takes all three as text and gives
 * either a new value or a refusal that says why. The result also tells whether the change is large
 * enough to ask about. The tables cover the arithmetic and its rounding, the wording of the
 * refusals and the threshold for a large change.
 */
#include "model/calibration_adjustment.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// One row for the first two tests: the first compares value, the second compares refusal word for
// word, so a reworded message needs its row changed too.
struct Case {
    const char *present;
    const char *expected;
    const char *measured;
    const char *value; // empty when refused
    const char *refusal;
};

// old x measured / expected, with two significant digits more than the old value was written
// with, in the number form.
TEST(CalibrationAdjustment, ScalesTheValueByTheMeterOverTheCharger) {
    // For example, 2.50 x 812 / 800 = 2.5375 fits the five digits allowed, while 3 x 9 / 7 =
    // 3.857... is rounded to three digits and gives 3.86. Readings may have spaces around them or
    // an exponent. The row with 15 digits would be allowed 17 by the rule but stops at 15.
    const Case cases[] = {
        {"2.50", "800", "812", "2.5375", ""}, // trailing zero counts: 3 + 2 digits
        {"2.5", "800", "800", "2.5", ""},     // no change, no zeros added
        {"4.88", " 1000 ", " 1010", "4.9288", ""},
        {"1200", "1000", "1001", "1201.2", ""},                 // 4 + 2 digits
        {"0.0250", "100", "103", "0.02575", ""},                // leading zeros do not count
        {"3", "7", "9", "3.86", ""},                            // rounded to 1 + 2 digits
        {"1.23456789012345", "2", "3", "1.85185183518518", ""}, // at most 15 digits
        {"2.50", "8E2", "8.12e2", "2.5375", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.present) + " x " + c.measured + " / " + c.expected);
        const CalibrationAdjustment adjusted =
            adjustCalibration(CalibrationField::MilliAmps, QString::fromLatin1(c.present),
                              QString::fromLatin1(c.expected), QString::fromLatin1(c.measured));
        EXPECT_EQ(adjusted.value, QString::fromLatin1(c.value));
        EXPECT_TRUE(adjusted.refusal.isEmpty()) << adjusted.refusal.toStdString();
    }
}

TEST(CalibrationAdjustment, RefusesWhatIsNoNumberAboveZeroSayingWhy) {
    // The last two rows have valid inputs and are refused for their result: 1E300 / 1E-300 is
    // 1E600, beyond a double, and 0.0001 x 900 / 1000 is 9E-5, which the number form writes with
    // an exponent.
    const Case cases[] = {
        {"", "800", "812", "",
         "The mA/AD calibration holds no number to adjust; read the charger "
         "first."},
        {"12 kg", "800", "812", "",
         "The mA/AD calibration holds no number to adjust; read the "
         "charger first."},
        {"0", "800", "812", "", "The mA/AD calibration cannot be zero."},
        {"-2.5", "800", "812", "", "The mA/AD calibration cannot be negative."},
        {"2.5", "", "812", "", "Enter what the charger was set to or showed."},
        {"2.5", "0", "812", "", "What the charger was set to or showed cannot be zero."},
        {"2.5", "0.000", "812", "", "What the charger was set to or showed cannot be zero."},
        {"2.5", "-800", "812", "", "What the charger was set to or showed cannot be negative."},
        {"2.5", "800", "", "", "Enter what the meter measured."},
        {"2.5", "800", "abc", "", "What the meter measured \"abc\" is not a number."},
        {"2.5", "800", "812 mA", "", "What the meter measured \"812 mA\" is not a number."},
        {"2.5", "800", "812,5", "",
         "What the meter measured \"812,5\" is not a number: the "
         "decimal point is a period."},
        {"2.5", "800", "-812", "", "What the meter measured cannot be negative."},
        {"2.5", "1E-300", "1E300", "", "The readings are too far apart to give a value."},
        {"0.0001", "1000", "900", "",
         "The new value 9E-5 needs an exponent, which the charger cannot take."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.present) + " x " + c.measured + " / " + c.expected);
        const CalibrationAdjustment adjusted =
            adjustCalibration(CalibrationField::MilliAmps, QString::fromLatin1(c.present),
                              QString::fromLatin1(c.expected), QString::fromLatin1(c.measured));
        EXPECT_TRUE(adjusted.isRefused());
        EXPECT_EQ(adjusted.refusal, QString::fromLatin1(c.refusal));
    }
    // The field passed in chooses the name in the message, here mV/AD instead of mA/AD.
    EXPECT_EQ(adjustCalibration(CalibrationField::MilliVolts, "", "1", "1").refusal,
              "The mV/AD calibration holds no number to adjust; read the charger first.");
}

// More than a fifth either way is asked about; a fifth itself is not.
TEST(CalibrationAdjustment, AChangeOfMoreThanAFifthIsLarge) {
    // With 800 expected, 960 is a ratio of exactly 1.2 and 640 exactly 0.8, so neither counts as
    // large; 961 gives 1.20125 and 639 gives 0.79875, both just past a fifth.
    const std::pair<const char *, bool> measured[] = {
        {"960", false}, {"961", true}, {"640", false}, {"639", true}, {"812", false},
    };
    for (const auto &[reading, large] : measured) {
        SCOPED_TRACE(reading);
        const CalibrationAdjustment adjusted =
            adjustCalibration(CalibrationField::MilliVolts, "4.88", "800", reading);
        ASSERT_FALSE(adjusted.isRefused()) << adjusted.refusal.toStdString();
        EXPECT_EQ(adjusted.isLargeChange(), large) << adjusted.change;
    }
}

} // namespace
} // namespace velmora
