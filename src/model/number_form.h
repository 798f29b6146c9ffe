#pragma once

#include <QString>

namespace velmora {

// The text form of the number that `value` begins with.
//
// Reading starts at the first character (no blanks are skipped): an optional sign, decimal digits
// with at most one period among them (".5" and "5." are numbers), then optionally an exponent:
// 'E' or 'e', an optional sign and at least one digit. An 'E' without digits after it is not part
// of the number. Reading stops at the first character that cannot continue the number. Only the
// period is a decimal point; there is no hexadecimal or octal notation and no other exponent
// letter. A text that does not begin with a number reads as 0.
//
// Writing, independent of any locale: no plus sign, a minus for negatives, the period as decimal
// point, a leading zero before a fraction below one ("0.5"), no decimal point for whole numbers,
// no trailing zeros, at most 15 significant digits; "-0" is "0".
//
// Beyond that:
// - Magnitudes of 1E+15 and above, and below 0.0001, take an exponent: "1E+15", "-2.5E-7"
//   (upper-case E, signed exponent without leading zeros). Plain digits there would claim
//   precision the 15 digits do not have, or run very long. The form reads back to the same text.
// - A number too large for a double is written as the largest one with its sign
//   ("1.79769313486232E+308"); one too small to tell from zero is "0".
QString numberForm(const QString &value);

// Whether numberForm(value) gives the number `value` begins with exactly, as a plain decimal: at
// most 15 significant digits and no exponent, so a magnitude of 0.0001 up to below 1E+15, or
// zero. Only such a value can be read from the charger and written back unchanged: "0.0000001"
// takes an exponent, and "1234567890123456" loses its last digit.
bool hasPlainNumberForm(const QString &value);

// How many significant digits the number `value` begins with has: no leading or trailing zeros
// ("0.0500" has 1, "1200" has 2, zero has none).
int significantDigitCount(const QString &value);

// The text by which numbers are compared: numberForm(value) where that is exact, and otherwise
// every significant digit of the number (plain where that stays short, "1.0000000000000001E+40"
// otherwise), which no exact number form can equal. So "0500" equals "500", but numbers that
// differ after the 15th digit never compare equal.
QString exactNumberForm(const QString &value);

// The one number grammar: how the number a text begins with is made up, as numberForm() reads
// it. An optional sign, then digits with at most one period among them (the mantissa), then
// optionally an exponent: 'E' or 'e', an optional sign and at least one digit. The checks below
// and the write's plain-decimal check are all read off this shape.
struct NumberShape {
    qsizetype signLength = 0; // 1 when the text starts with '+' or '-'
    bool hasPeriod = false;
    qsizetype digitsBeforePeriod = 0; // all the mantissa's digits when it has no period
    qsizetype digitsAfterPeriod = 0;
    qsizetype mantissaEnd = 0; // where the sign, digits and period end
    qsizetype exponentEnd = 0; // where the exponent ends; mantissaEnd without one

    // A mantissa without a digit ("+", ".") is no number.
    bool isNumber() const { return digitsBeforePeriod + digitsAfterPeriod > 0; }
};
NumberShape readNumberShape(const QString &text);

// Whether `value` begins with a number as numberForm() reads it: a text for which numberForm()
// gives "0" only because it holds no number at all answers false.
bool beginsWithNumber(const QString &value);
// Whether the whole text is one number, exponent included: "12 kg" or "1e" are texts.
bool isOneNumber(const QString &text);

} // namespace velmora
