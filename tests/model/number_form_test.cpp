#include "model/number_form.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>

using velmora::numberForm;

namespace {

struct NumberCase {
    const char *value;
    const char *expected;
};

void PrintTo(const NumberCase &c, std::ostream *os) {
    *os << '"' << c.value << "\" -> \"" << c.expected << '"';
}

class NumberFormTable : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFormTable, GivesTheTextFormOfTheLeadingNumber) {
    EXPECT_EQ(numberForm(QString::fromLatin1(GetParam().value)),
              QString::fromLatin1(GetParam().expected));
}

// Whatever numberForm writes reads back to itself, so saving and reloading changes nothing.
TEST_P(NumberFormTable, ItsOutputIsItsOwnNumberForm) {
    const QString once = numberForm(QString::fromLatin1(GetParam().value));
    EXPECT_EQ(numberForm(once), once);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NumberFormTable,
    ::testing::Values(
        // The documented table.
        NumberCase{"1200", "1200"}, NumberCase{"0045", "45"}, NumberCase{"+5", "5"},
        NumberCase{"-12", "-12"}, NumberCase{"12.50mA", "12.5"}, NumberCase{"1.0", "1"},
        NumberCase{"2.5E2", "250"}, NumberCase{"5:6", "5"}, NumberCase{"abc", "0"},
        NumberCase{"", "0"},
        // Reading: signs and periods.
        NumberCase{".5", "0.5"}, NumberCase{"5.", "5"}, NumberCase{"-.25", "-0.25"},
        NumberCase{"+.5", "0.5"}, NumberCase{".", "0"}, NumberCase{"-", "0"}, NumberCase{"+", "0"},
        NumberCase{"+-5", "0"}, NumberCase{"--5", "0"}, NumberCase{"1.2.3", "1.2"},
        NumberCase{"007.50", "7.5"}, NumberCase{"4.88", "4.88"}, NumberCase{" 5", "0"},
        NumberCase{"5,5", "5"}, NumberCase{"-0", "0"}, NumberCase{"-0.000", "0"},
        NumberCase{"0.0", "0"},
        // Reading: the exponent, which needs digits to count.
        NumberCase{"2.5e2", "250"}, NumberCase{"1e+3", "1000"}, NumberCase{"1E-2", "0.01"},
        NumberCase{"2.5E", "2.5"}, NumberCase{"2.5E+", "2.5"}, NumberCase{"2.5e-", "2.5"},
        NumberCase{"2.5Ex", "2.5"}, NumberCase{"1E2E3", "100"}, NumberCase{".5e1", "5"},
        NumberCase{"5.e1", "50"}, NumberCase{"E5", "0"}, NumberCase{"-0e99999", "0"},
        // Reading: no other notation.
        NumberCase{"&H10", "0"}, NumberCase{"0x10", "0"}, NumberCase{"1D2", "1"},
        NumberCase{"inf", "0"}, NumberCase{"-Infinity", "0"}, NumberCase{"nan", "0"},
        NumberCase{"\xB2", "0"}, // superscript two is no digit
        // Writing: 15 significant digits.
        NumberCase{"0.1", "0.1"}, NumberCase{"0.30000000000000004", "0.3"},
        NumberCase{"123456.7890123456", "123456.789012346"},
        NumberCase{"999999999999999", "999999999999999"},
        NumberCase{"-999999999999999", "-999999999999999"},
        // Writing: where the exponent takes over.
        NumberCase{"1000000000000000", "1E+15"}, NumberCase{"999999999999999.9", "1E+15"},
        NumberCase{"123456789012345678", "1.23456789012346E+17"}, NumberCase{"0.0001", "0.0001"},
        NumberCase{"0.00001", "1E-5"}, NumberCase{"-2.5e-7", "-2.5E-7"},
        NumberCase{"1e308", "1E+308"},
        // Writing: beyond a double's range.
        NumberCase{"1e400", "1.79769313486232E+308"},
        NumberCase{"-1e400", "-1.79769313486232E+308"},
        NumberCase{"1e99999999999999999999", "1.79769313486232E+308"}, NumberCase{"1e-400", "0"},
        NumberCase{"-1e-400", "0"}, NumberCase{"1e-99999999999999999999", "0"}));

// Out of range with an exponent whose sign points the other way: the digits decide.
TEST(NumberForm, TellsOverflowFromUnderflowByTheWholeNumber) {
    const QString huge = "1" + QString(500, QLatin1Char('0')) + "e-100"; // 1e400
    EXPECT_EQ(numberForm(huge), "1.79769313486232E+308");
    const QString tiny = "0." + QString(500, QLatin1Char('0')) + "1e100"; // 1e-401
    EXPECT_EQ(numberForm(tiny), "0");
    const QString fine = "0." + QString(500, QLatin1Char('0')) + "1e600"; // 1e99
    EXPECT_EQ(numberForm(fine), "1E+99");
}

// A comma locale, in Qt and in the C library, must not change the decimal point either way.
TEST(NumberForm, IgnoresTheLocale) {
    const QLocale previousQt;
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    bool commaC = false;
    for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German"}) {
        if (std::setlocale(LC_ALL, name)) {
            commaC = true;
            break;
        }
    }

    const QString half = numberForm("2.5");
    const QString grouped = numberForm("1234567.25");
    const QString comma = numberForm("2,5");
    const QString small = numberForm("-0.00001");

    std::setlocale(LC_ALL, previousC.c_str());
    QLocale::setDefault(previousQt);

    EXPECT_EQ(half, "2.5");
    EXPECT_EQ(grouped, "1234567.25");
    EXPECT_EQ(comma, "2");
    EXPECT_EQ(small, "-1E-5");
    if (!commaC)
        GTEST_LOG_(INFO) << "no German C locale installed; checked the Qt locale only";
}

} // namespace

// The one grammar the number form, the file's number check and the write's plain-decimal check
// are read off: where the mantissa and the exponent end.
TEST(NumberShape, MarksWhereTheMantissaAndTheExponentEnd) {
    struct Case {
        const char *text;
        bool isNumber;
        qsizetype mantissaEnd;
        qsizetype exponentEnd;
        bool wholeNumber; // isOneNumber
    };
    const Case cases[] = {
        {"", false, 0, 0, false},     {"+", false, 1, 1, false},    {".", false, 1, 1, false},
        {"5.", true, 2, 2, true},     {"-.5", true, 3, 3, true},    {"12e3", true, 2, 4, true},
        {"1e", true, 1, 1, false},    {"1e+", true, 1, 1, false},   {"-1.5E-7x", true, 4, 7, false},
        {"1.2.3", true, 3, 3, false}, {"12 kg", true, 2, 2, false}, {"e5", false, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const velmora::NumberShape shape = velmora::readNumberShape(QString::fromLatin1(c.text));
        EXPECT_EQ(shape.isNumber(), c.isNumber);
        EXPECT_EQ(shape.mantissaEnd, c.mantissaEnd);
        EXPECT_EQ(shape.exponentEnd, c.exponentEnd);
        EXPECT_EQ(velmora::isOneNumber(QString::fromLatin1(c.text)), c.wholeNumber);
        EXPECT_EQ(velmora::beginsWithNumber(QString::fromLatin1(c.text)), c.isNumber);
    }
}

// What a read may hand on to a file: only a number that the number form writes exactly and
// without an exponent, so that a write sends the charger the very same number.
TEST(NumberForm, TellsWhichNumbersItWritesExactlyAndPlainly) {
    struct Case {
        const char *value;
        bool plain;
        int digits; // significantDigitCount
    };
    const Case cases[] = {
        {"1200", true, 2},
        {"0500.000", true, 1},
        {"-2.50", true, 2},
        {"0", true, 0},
        {"-0", true, 0},
        {"12.5mA", true, 3}, // the leading number is what counts
        {"1E3", true, 1},    // the number form writes 1000
        {"123456789012345", true, 15},
        {"999999999999999", true, 15},
        {"0.0001", true, 1},
        {"0.000123456789012345", true, 15},
        {"1.000000000000000000", true, 1}, // trailing zeros are no digits
        {"1234567890123456", false, 16},   // written rounded
        {"0.30000000000000004", false, 17},
        {"123456.7890123456", false, 16},
        {"1000000000000000", false, 1}, // written 1E+15
        {"0.00001", false, 1},          // written 1E-5
        {"0.0000001", false, 1},
        {"-2.5e-7", false, 2},
        {"1e400", false, 1},  // beyond a double
        {"1e-400", false, 1}, // written 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(velmora::hasPlainNumberForm(QString::fromLatin1(c.value)), c.plain);
        EXPECT_EQ(velmora::significantDigitCount(QString::fromLatin1(c.value)), c.digits);
    }
}

// Comparisons go by the exact form: the number form where it is exact, every digit otherwise.
TEST(NumberForm, ItsExactFormKeepsEveryDigitTheNumberFormWouldRound) {
    struct Case {
        const char *value;
        const char *exact;
    };
    const Case cases[] = {
        {"0500.0", "500"},
        {"-0.000", "0"},
        {"2.5e2", "250"},
        {"0.0000001", "1E-7"},         // exact, though not plain
        {"1000000000000000", "1E+15"}, // the same
        {"1234567890123456", "1234567890123456"},
        {"1000.00000000000001", "1000.00000000000001"},
        {"-0.30000000000000004", "-0.30000000000000004"},
        {"123456.78901234560", "123456.7890123456"},
        {"100000000000000000001", "100000000000000000001"},
        {"0.0000000000000000000012345678901234567", "0.0000000000000000000012345678901234567"},
        {"12345678901234567890123456789012345", "1.2345678901234567890123456789012345E+34"},
        {"1e400", "1E+400"},
        {"-1.5e-400", "-1.5E-400"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(velmora::exactNumberForm(QString::fromLatin1(c.value)),
                  QString::fromLatin1(c.exact))
            << c.value;
    // Two texts of one number have one exact form, two numbers never share one.
    EXPECT_EQ(velmora::exactNumberForm("01234567890123456.0"),
              velmora::exactNumberForm("1.234567890123456e15"));
    EXPECT_NE(velmora::exactNumberForm("1234567890123456"),
              velmora::exactNumberForm("1234567890123457"));
}
