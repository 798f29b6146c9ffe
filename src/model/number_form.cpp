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

} // namespace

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
