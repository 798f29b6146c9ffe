/*
 * Checks how commands for the charger are put together, one letter, then the text, then a carriage
 * return, and how a cell's battery type is turned into a one-digit code and back. The tests call
 * plain functions with fixed inputs, so they share no state, open no port and can run in any
 * order. A table of cells feeds one parameterised test, and the last test joins both type
 * functions in a round trip.
 */
#include "charger/charger_protocol.h"

#include <gtest/gtest.h>

namespace protocol = velmora::protocol;

TEST(ChargerProtocol, SelectCommandIsLetterIndexAndCarriageReturn) {
    const char *const expected[] = {"S0\r", "S1\r", "S2\r", "S3\r", "S4\r",
                                    "S5\r", "S6\r", "S7\r", "S8\r", "S9\r"};
    for (int index = 0; index <= 9; ++index)
        EXPECT_EQ(protocol::selectCommand(index), QByteArray(expected[index])) << index;
    EXPECT_EQ(protocol::selectCommand(7).size(), 3); // no line feed
}

TEST(ChargerProtocol, ValueCommandSendsTheTextUnchanged) {
    EXPECT_EQ(protocol::valueCommand('C', "1200"), QByteArray("C1200\r"));
    // An empty text still makes a command, the letter and the carriage return.
    EXPECT_EQ(protocol::valueCommand('D', ""), QByteArray("D\r"));
    EXPECT_EQ(protocol::valueCommand('I', " 36 00 "), QByteArray("I 36 00 \r"));
    // Nothing is judged or converted here: a decimal comma, or letters as in the last case, go out
    // as typed, so a check of the value has to come before this call.
    EXPECT_EQ(protocol::valueCommand('A', "2,5"), QByteArray("A2,5\r"));
    EXPECT_EQ(protocol::valueCommand('V', "4.88"), QByteArray("V4.88\r"));
    EXPECT_EQ(protocol::valueCommand('T', "abc"), QByteArray("Tabc\r"));
}

TEST(ChargerProtocol, ValueCommandWritesOneLatin1BytePerCharacter) {
    // U+00B0 is two bytes in UTF-8 (C2 B0) but the single byte B0 in Latin-1, so this command is
    // five bytes long.
    const QByteArray degrees = protocol::valueCommand('T', QString::fromUtf8("45\u00B0"));
    EXPECT_EQ(degrees, QByteArray("T45\xB0\r"));
    // Beyond Latin-1 a character still takes exactly one byte.
    EXPECT_EQ(protocol::valueCommand('T', QString::fromUtf8("5\u20AC")).size(), 4);
}

namespace {

struct TypeCase {
    const char *cell;
    const char *code; // the type code, or null for a cell that names no type
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TypeCase; without it a failing case is printed as raw bytes.
void PrintTo(const TypeCase &c, std::ostream *os) {
    *os << '"' << c.cell << "\" -> " << (c.code ? c.code : "none");
}

class TypeCodeTable : public ::testing::TestWithParam<TypeCase> {};

TEST_P(TypeCodeTable, TranslatesOnlyACellThatNamesAType) {
    const QString cell = QString::fromUtf8(GetParam().cell);
    EXPECT_EQ(protocol::checkedTypeCode(cell),
              GetParam().code ? std::optional<QString>(GetParam().code) : std::nullopt);
}

// Letter case is ignored, but spaces and tabs are not trimmed, and a code such as "1" is not
// accepted as a name. The last cell has a dotless i (U+0131), whose upper case is a plain I:
// comparing in upper case would wrongly take it for NiMh.
INSTANTIATE_TEST_SUITE_P(Cells, TypeCodeTable,
                         ::testing::Values(TypeCase{"NiCd", "0"}, TypeCase{"nicd", "0"},
                                           TypeCase{"NiMh", "1"}, TypeCase{"NIMH", "1"},
                                           TypeCase{"nImH", "1"}, TypeCase{"LiIon", "2"},
                                           TypeCase{"liion", "2"}, TypeCase{"LIION", "2"},
                                           TypeCase{"LiIon ", nullptr}, TypeCase{" NiMh", nullptr},
                                           TypeCase{"Li Ion", nullptr}, TypeCase{"Pb", nullptr},
                                           TypeCase{"", nullptr}, TypeCase{"1", nullptr},
                                           TypeCase{"2", nullptr}, TypeCase{"NiMh\t", nullptr},
                                           TypeCase{"n\u0131mh", nullptr}));

} // namespace

TEST(ChargerProtocol, TypeNameShowsKnownCodesAndKeepsOthers) {
    EXPECT_EQ(protocol::typeName("0"), "NiCd");
    EXPECT_EQ(protocol::typeName("1"), "NiMh");
    EXPECT_EQ(protocol::typeName("2"), "LiIon");
    // Codes are compared as text, not as numbers: "01" and "1.0" come back as they are instead of
    // becoming NiMh.
    for (const char *other : {"3", "", "01", "1.0", "-1", "NiMh"})
        EXPECT_EQ(protocol::typeName(other), other);
}

TEST(ChargerProtocol, TypeNameAndTypeCodeAreInverse) {
    for (const char *code : {"0", "1", "2"})
        EXPECT_EQ(protocol::checkedTypeCode(protocol::typeName(code)), code);
}
