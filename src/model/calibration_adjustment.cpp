/*
 * Works out a new calibration value from the old one and two readings. The three texts are trimmed
 * and checked in turn, the old value first, and the first fault found ends the work with a
 * refusal. The result is rounded by the number of digits the old value was written with, and is
 * given out only if it can be written without an exponent.
 */
#include "model/calibration_adjustment.h"

#include "model/number_form.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::CalibrationAdjustment)
};

constexpr int kMostDigits = 15;

// The digits the number was written with, from its first non-zero digit to its last digit,
// trailing zeros included: "2.50" and "0.0250" have 3, "1200" has 4.
int writtenDigits(const QString &number) {
    const NumberShape shape = readNumberShape(number);
    QString digits = number.mid(shape.signLength, shape.mantissaEnd - shape.signLength);
    digits.remove(QLatin1Char('.'));
    qsizetype first = 0;
    // Leading zeros say nothing about precision: "0.0250" without its point is "00250", and
    // skipping two zeros leaves 3 digits. A number made of zeros alone gives 0.
    while (first < digits.size() && digits[first] == QLatin1Char('0'))
        ++first;
    return int(digits.size() - first);
}

// Why `text`, trimmed, is no number above zero; `what` names it in the sentence.
QString whyNotPositive(const QString &text, const QString &what) {
    if (text.isEmpty())
        return Texts::tr("Enter %1.").arg(what);
    if (!isOneNumber(text)) {
        if (text.contains(QLatin1Char(',')))
            return Texts::tr("%1 \"%2\" is not a number: the decimal point is a period.")
                .arg(what, text);
        return Texts::tr("%1 \"%2\" is not a number.").arg(what, text);
    }
    const double value = numberForm(text).toDouble();
    if (value == 0)
        return Texts::tr("%1 cannot be zero.").arg(what);
    if (value < 0)
        return Texts::tr("%1 cannot be negative.").arg(what);
    return {};
}

QString capitalised(QString text) {
    if (!text.isEmpty())
        text.front() = text.front().toUpper();
    return text;
}

// The value stays empty, which is what isRefused() goes by.
CalibrationAdjustment refused(const QString &why) {
    return {QString(), capitalised(why), 0};
}

} // namespace

CalibrationAdjustment adjustCalibration(CalibrationField field, const QString &present,
                                        const QString &expected, const QString &measured) {
    const QString old = present.trimmed();
    const QString set = expected.trimmed();
    const QString met = measured.trimmed();
    const QString name = calibrationFieldName(field);
    if (old.isEmpty() || !isOneNumber(old))
        return refused(
            Texts::tr("the %1 holds no number to adjust; read the charger first.").arg(name));
    if (QString why = whyNotPositive(old, Texts::tr("the %1").arg(name)); !why.isEmpty())
        return refused(why);
    if (QString why = whyNotPositive(set, Texts::tr("what the charger was set to or showed"));
        !why.isEmpty())
        return refused(why);
    if (QString why = whyNotPositive(met, Texts::tr("what the meter measured")); !why.isEmpty())
        return refused(why);

    const double ratio = numberForm(met).toDouble() / numberForm(set).toDouble();
    const double value = numberForm(old).toDouble() * ratio;
    // The inputs are above zero, so a value of 0 means the result was too small for a double; one
    // too large shows as infinity.
    if (!std::isfinite(value) || !std::isfinite(ratio) || value == 0)
        return refused(Texts::tr("the readings are too far apart to give a value."));
    // Two more digits than before let a small correction show: "2.50" has 3, so 5 are allowed.
    // With 1000 expected and 1020 measured the ratio is 1.02, the value 2.55 and the change 0.02;
    // the 'g' format adds no zeros at the end.
    const int digits = std::min(writtenDigits(old) + 2, kMostDigits);
    const QString adjusted = numberForm(QString::number(value, 'g', digits));
    // Write calibration would refuse it: say so here, where the readings can still change.
    if (!hasPlainNumberForm(adjusted))
        return refused(Texts::tr("the new value %1 needs an exponent, which the charger cannot "
                                 "take.")
                           .arg(adjusted));
    return {adjusted, QString(), ratio - 1};
}

} // namespace velmora
