#include "model/number_form.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

namespace velmora {

namespace {

constexpr int kSignificantDigits = 15;
// Exponents beyond this are far outside a double's range; capping keeps the arithmetic safe.
constexpr long long kExponentCap = 1'000'000;

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool isSign(QChar c) {
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

// The leading number of a text, as scanned: enough to hand std::from_chars and to tell an
// overflow from an underflow when it reports a value out of range.
struct Scanned {
    std::string text; // without a plus sign, ASCII only, as std::from_chars wants it
    bool negative = false;
    // Decimal exponent of the first non-zero digit (1234 -> 3, 0.05 -> -2); unset for zero.
    long long leadingExponent = 0;
    bool zero = true;
};

bool scanNumber(const QString &value, Scanned &out) {
    const NumberShape shape = readNumberShape(value);
    if (!shape.isNumber())
        return false;
    if (shape.signLength > 0 && value[0] == QLatin1Char('-')) {
        out.negative = true;
        out.text += '-';
    }

    long long integerDigits = 0; // digits before the period, after leading zeros
    long long fractionZeros = 0; // zeros after the period before the first non-zero digit
    bool seenPeriod = false;
    for (qsizetype pos = shape.signLength; pos < shape.mantissaEnd; ++pos) {
        const QChar c = value[pos];
        if (c == QLatin1Char('.')) {
            seenPeriod = true;
        } else {
            if (c != QLatin1Char('0'))
                out.zero = false;
            if (!seenPeriod && (!out.zero || integerDigits > 0))
                ++integerDigits;
            else if (seenPeriod && out.zero)
                ++fractionZeros;
        }
        out.text += char(c.unicode());
    }

    long long exponent = 0;
    if (shape.exponentEnd > shape.mantissaEnd) {
        qsizetype pos = shape.mantissaEnd + 1; // after the E
        const bool negativeExponent = value[pos] == QLatin1Char('-');
        if (isSign(value[pos]))
            ++pos;
        out.text += 'e';
        if (negativeExponent)
            out.text += '-';
        for (; pos < shape.exponentEnd; ++pos) {
            out.text += char(value[pos].unicode());
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (value[pos].unicode() - '0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (!out.zero)
        out.leadingExponent =
            (integerDigits > 0 ? integerDigits - 1 : -(fractionZeros + 1)) + exponent;
    return true;
}

QString writeNumber(double number) {
    if (number == 0)
        return QStringLiteral("0"); // also for -0
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number,
                                      std::chars_format::general, kSignificantDigits);
    std::string text(buffer, result.ptr);

    // to_chars writes "1e+15" and "1e-05"; our form is "1E+15" and "1E-5".
    const auto e = text.find('e');
    if (e != std::string::npos) {
        text[e] = 'E';
        const auto digits = e + 2; // after the exponent's sign, which to_chars always writes
        while (digits + 1 < text.size() && text[digits] == '0')
            text.erase(digits, 1);
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

// A number's exact decimal value: its sign, its significant digits without leading or trailing
// zeros (none for zero) and the decimal exponent of the first of them.
struct Decimal {
    bool negative = false;
    std::string digits;
    long long exponent = 0;

    friend bool operator==(const Decimal &, const Decimal &) = default;
};

Decimal decimalOf(const QString &value) {
    Decimal decimal;
    Scanned scanned;
    if (!scanNumber(value, scanned) || scanned.zero)
        return decimal;
    decimal.negative = scanned.negative;
    decimal.exponent = scanned.leadingExponent;
    const NumberShape shape = readNumberShape(value);
    for (qsizetype pos = shape.signLength; pos < shape.mantissaEnd; ++pos) {
        const QChar c = value[pos];
        if (isDigit(c) && (c != QLatin1Char('0') || !decimal.digits.empty()))
            decimal.digits += char(c.unicode());
    }
    while (!decimal.digits.empty() && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    return decimal;
}

// Plain digits are kept for exponents this far from zero; beyond, the exponent form is shorter.
constexpr long long kPlainExponentLimit = 30;

QString writeExactly(const Decimal &decimal) {
    std::string text = decimal.negative ? "-" : "";
    const std::string &digits = decimal.digits;
    const long long e = decimal.exponent;
    if (e > kPlainExponentLimit || e < -kPlainExponentLimit) {
        text += digits.substr(0, 1);
        if (digits.size() > 1)
            text += '.' + digits.substr(1);
        text += (e < 0 ? "E-" : "E+") + std::to_string(e < 0 ? -e : e);
    } else if (e >= 0) {
        const auto integerDigits = std::size_t(e + 1);
        text += digits.substr(0, integerDigits);
        if (digits.size() < integerDigits)
            text.append(integerDigits - digits.size(), '0');
        else if (digits.size() > integerDigits)
            text += '.' + digits.substr(integerDigits);
    } else {
        text += "0.";
        text.append(std::size_t(-e - 1), '0');
        text += digits;
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

bool hasPlainNumberForm(const QString &value) {
    const QString form = numberForm(value);
    return !form.contains(QLatin1Char('E')) && decimalOf(form) == decimalOf(value);
}

int significantDigitCount(const QString &value) {
    return int(decimalOf(value).digits.size());
}

QString exactNumberForm(const QString &value) {
    const QString form = numberForm(value);
    const Decimal exact = decimalOf(value);
    return decimalOf(form) == exact ? form : writeExactly(exact);
}

QString numberForm(const QString &value) {
    Scanned scanned;
    if (!scanNumber(value, scanned))
        return QStringLiteral("0");

    double number = 0;
    const char *first = scanned.text.data();
    const auto result =
        std::from_chars(first, first + scanned.text.size(), number, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        if (scanned.leadingExponent < 0)
            return QStringLiteral("0");
        number = std::numeric_limits<double>::max();
        if (scanned.negative)
            number = -number;
    }
    return writeNumber(number);
}

NumberShape readNumberShape(const QString &text) {
    NumberShape shape;
    const qsizetype size = text.size();
    qsizetype pos = 0;
    if (pos < size && isSign(text[pos]))
        shape.signLength = ++pos;
    for (; pos < size; ++pos) {
        const QChar c = text[pos];
        if (c == QLatin1Char('.') && !shape.hasPeriod)
            shape.hasPeriod = true;
        else if (isDigit(c))
            ++(shape.hasPeriod ? shape.digitsAfterPeriod : shape.digitsBeforePeriod);
        else
            break;
    }
    shape.mantissaEnd = pos;
    shape.exponentEnd = pos;
    // An exponent counts only with a digit: "1e" is the number 1 followed by a letter.
    if (shape.isNumber() && pos < size &&
        (text[pos] == QLatin1Char('E') || text[pos] == QLatin1Char('e'))) {
        qsizetype digits = pos + 1;
        if (digits < size && isSign(text[digits]))
            ++digits;
        if (digits < size && isDigit(text[digits])) {
            while (digits < size && isDigit(text[digits]))
                ++digits;
            shape.exponentEnd = digits;
        }
    }
    return shape;
}

bool beginsWithNumber(const QString &value) {
    return readNumberShape(value).isNumber();
}

bool isOneNumber(const QString &text) {
    const NumberShape shape = readNumberShape(text);
    return shape.isNumber() && shape.exponentEnd == text.size();
}

} // namespace velmora
