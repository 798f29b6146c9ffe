/*
 * Pins down what may be written to the charger: which texts pass, what a refusal says, and which
 * bytes a passed check yields. Tables of single texts first go through the number and type checks.
 * The fixture then builds a good set of settings, each test spoils part of it, and the write
 * checks are run on the result. What a check lets out is gathered by one helper, so a refused
 * write can be shown to yield no bytes, and a passed one to yield them in wire order.
 */
#include "charger/write_check.h"

#include "charger/charger_protocol.h"

#include <gtest/gtest.h>

using namespace velmora;
using F = MemoryField;

// Readable failure messages for Qt strings.
void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}
// GoogleTest finds a PrintTo overload through the namespace of its argument's type, so these two
// stand at global scope beside Qt's classes. Inside the unnamed namespace below, that lookup would
// not reach them.
void PrintTo(const QByteArray &bytes, std::ostream *os) {
    *os << '"' << bytes.toStdString() << '"';
}

namespace {

// The text is read as UTF-8, so cases can hold characters outside ASCII. The problem must match
// word for word.
struct TextCase {
    const char *text;
    const char *problem; // nullptr: accepted
};

// Takes the check as a plain function pointer, so one loop serves both the number check and the
// type check. Failures do not stop the loop: a single run reports each wrong case, and the trace
// names its text.
void expectTable(const char *what, std::optional<QString> (*check)(const QString &),
                 std::initializer_list<TextCase> cases) {
    for (const TextCase &c : cases) {
        SCOPED_TRACE(std::string(what) + " \"" + c.text + "\"");
        const std::optional<QString> problem = check(QString::fromUtf8(c.text));
        // An unexpected pass is turned into the text "(accepted)", so it shows up as an ordinary
        // mismatch and an empty optional is not read. In the other branch the problem is
        // dereferenced only when the expectation fails, which is when it holds a value.
        if (c.problem)
            EXPECT_EQ(problem.value_or(QStringLiteral("(accepted)")), QString::fromUtf8(c.problem));
        else
            EXPECT_FALSE(problem.has_value()) << problem->toStdString();
    }
}

} // namespace

// The cases also fix which reason wins when several apply. "5 mA" is told of its blank, not its
// letters, and "1234567890123456", both too long and too large, is told of its digits.
// "1000000000000000" has a single significant digit, since its zeros do not count, so it falls
// through to the range. Leading zeros do not count either: "-0.00012345678901234" has 14 digits
// and passes. Zero passes although it lies below 0.0001.
TEST(WriteCheck, OnlyPlainDecimalNumbersPassTheNumberCheck) {
    expectTable(
        "number", numberTextProblem,
        {
            {"1200", nullptr},
            {"0", nullptr},
            {"2.5", nullptr},
            {"4.88", nullptr},
            {"-5", nullptr},
            {"+5", nullptr},
            {"-0.25", nullptr},
            {"007", nullptr},
            {"123456789012345", nullptr},
            {"999999999999999", nullptr},
            {"0.0001", nullptr},
            {"-0.00012345678901234", nullptr},
            {"1.000000000000000000", nullptr}, // trailing zeros are no digits
            {"0.000000", nullptr},
            // What the charger reports back in number form must be the same number.
            {"123456789012345678901234567890", "has more than 15 significant digits"},
            {"1234567890123456", "has more than 15 significant digits"},
            {"1000.00000000000001", "has more than 15 significant digits"},
            {"1000000000000000",
             "is outside the plain numbers from 0.0001 up to below 1000000000000000"},
            {"0.00009", "is outside the plain numbers from 0.0001 up to below 1000000000000000"},
            {"", "is empty"},
            {" 5", "has a blank in it"},
            {"5 ", "has a blank in it"},
            {"5 mA", "has a blank in it"},
            {"36\t00", "has a blank in it"},
            {"5\u00A0", "has a blank in it"},
            {"4,88", "has a comma; the decimal point is a period"},
            {"1,200", "has a comma; the decimal point is a period"},
            {"1.2.3", "has more than one period"},
            {"..", "has more than one period"},
            {"5.", "needs a digit on each side of the period"},
            {".5", "needs a digit on each side of the period"},
            {"-.5", "needs a digit on each side of the period"},
            {".", "needs a digit on each side of the period"},
            {"-", "is not a plain decimal number"},
            {"+", "is not a plain decimal number"},
            {"+-5", "is not a plain decimal number"},
            {"--5", "is not a plain decimal number"},
            {"5-", "is not a plain decimal number"},
            {"1100abc", "is not a plain decimal number"},
            {"5mA", "is not a plain decimal number"},
            {"1e3", "is not a plain decimal number"},
            {"0x10", "is not a plain decimal number"},
            {"\u2212"
             "5",
             "is not a plain decimal number"},                 // a Unicode minus
            {"\u0661\u0662", "is not a plain decimal number"}, // Arabic-Indic digits
            {"\uFF15", "is not a plain decimal number"},       // a full-width 5
            {"NiMh", "is not a plain decimal number"},
        });
}

// Letter case is ignored, but blanks are not trimmed: "LiIon " is refused, not repaired. The wire
// digits "0" and "1" are refused as typed text, although a checked type is sent as such a digit.
TEST(WriteCheck, OnlyTheThreeTypeNamesInAnyCasePassTheTypeCheck) {
    expectTable("type", typeTextProblem,
                {
                    {"NiCd", nullptr},
                    {"nicd", nullptr},
                    {"NIMH", nullptr},
                    {"nImH", nullptr},
                    {"LiIon", nullptr},
                    {"liion", nullptr},
                    {"", "is empty; the type is NiCd, NiMh or LiIon"},
                    {"LiIon ", "has a blank in it; the type is NiCd, NiMh or LiIon"},
                    {" NiMh", "has a blank in it; the type is NiCd, NiMh or LiIon"},
                    {"Li Ion", "has a blank in it; the type is NiCd, NiMh or LiIon"},
                    {"NiMh\t", "has a blank in it; the type is NiCd, NiMh or LiIon"},
                    {"Pb", "is not NiCd, NiMh or LiIon"},
                    {"0", "is not NiCd, NiMh or LiIon"},
                    {"1", "is not NiCd, NiMh or LiIon"},
                    {"LiIon2", "is not NiCd, NiMh or LiIon"},
                    {"Li-Ion", "is not NiCd, NiMh or LiIon"},
                    {"n\u0131mh", "is not NiCd, NiMh or LiIon"}, // a dotless i upper-cases to I
                });
}

namespace {

// Ten good memories, whose numbers and LiIon values hold what no write may send.
class WriteCheckTable : public ::testing::Test {
protected:
    // Values differ from row to row, so a mixed-up row or column shows in the texts. Memory 4, for
    // example, gets type "nimh", current 500, temperature 44, drop 6 and time 3604. The types
    // repeat every three rows in mixed letter case.
    void SetUp() override {
        const char *types[] = {"NiCd", "nimh", "LIION"};
        for (int m = 0; m < 10; ++m)
            m_settings.memories.append({QStringLiteral("#%1?").arg(m), QLatin1String(types[m % 3]),
                                        QString::number(100 * (m + 1)), QString::number(40 + m),
                                        QString::number(m + 2), QString::number(3600 + m),
                                        QStringLiteral("not sent")});
        m_settings.calibration = {QStringLiteral("2.5"), QStringLiteral("4.88")};
    }

    ChargerSettings m_settings;
    // A second name for the calibration inside m_settings, so an edit through it is seen by
    // checkWriteAll too. It must be declared after m_settings, which it refers to.
    CalibrationSettings &m_calibration = m_settings.calibration;
};

// Every text a passed check lets a write send, in wire order: each memory's, then the
// calibration's.
QList<QByteArray> sendableTexts(const WriteCheck &check) {
    // Reads only what the check carries, not its verdict. An empty list therefore shows that a
    // refused check holds nothing to send, even for a caller that forgets to ask passed().
    QList<QByteArray> texts;
    for (const CheckedMemory &memory : check.memories)
        texts += memory.commandTexts();
    if (check.calibration)
        texts += check.calibration->commandTexts();
    return texts;
}

} // namespace

TEST_F(WriteCheckTable, AGoodWriteAllGoesOutInTheOriginalWireForm) {
    const WriteCheck check = checkWriteAll(m_settings);
    ASSERT_TRUE(check.passed()) << check.message().toStdString();
    EXPECT_TRUE(check.message().isEmpty());

    // Memory by memory S, Y, C, T, D and I, the cells as typed; then A and V.
    const QList<QByteArray> texts = sendableTexts(check);
    // Ten memories of six texts and two for the calibration make 62. Memory m starts at index 6 *
    // m, so memory 9 starts at 54 and the calibration at 60.
    ASSERT_EQ(texts.size(), 62);
    EXPECT_EQ(texts.mid(0, 6),
              (QList<QByteArray>{"S0\r", "Y0\r", "C100\r", "T40\r", "D2\r", "I3600\r"}));
    EXPECT_EQ(texts.mid(6, 2), (QList<QByteArray>{"S1\r", "Y1\r"}));
    EXPECT_EQ(texts.mid(54, 6),
              (QList<QByteArray>{"S9\r", "Y0\r", "C1000\r", "T49\r", "D11\r", "I3609\r"}));
    EXPECT_EQ(texts.mid(60), (QList<QByteArray>{"A2.5\r", "V4.88\r"}));
    ASSERT_EQ(check.memories.size(), 10);
    // The copy holds the wire digit in place of the typed name: "LIION" in row 2 became 2, and
    // "nimh" in row 4 became 1.
    EXPECT_EQ(check.memories[2].sent.type, "2");
    EXPECT_EQ(check.memories[4].sent.type, "1");
}

TEST_F(WriteCheckTable, OneMemoryGivesItsSixTextsAndACopyOfItsValues) {
    m_settings.memories.append(MemorySettings()); // an eleventh memory is never looked at
    // The first entry spells out std::pair because it fixes the element type; the bare braces
    // after it are converted to that type.
    for (const auto &[field, text] : {std::pair{F::Type, "NiMh"},
                                      {F::Current, "1200"},
                                      {F::Temperature, "45"},
                                      {F::Drop, "10"},
                                      {F::Time, "3600"}})
        m_settings.memories[3][field] = QString::fromLatin1(text);
    const WriteCheck check = checkMemoryWrite(3, m_settings);
    ASSERT_TRUE(check.passed()) << check.message().toStdString();
    EXPECT_FALSE(check.calibration.has_value());
    EXPECT_EQ(sendableTexts(check),
              (QList<QByteArray>{"S3\r", "Y1\r", "C1200\r", "T45\r", "D10\r", "I3600\r"}));

    // An edit made after the check does not reach what the check passed.
    m_settings.memories[3].current = QStringLiteral("abc");
    // The list holds just the one checked memory, so memory 3 is at the front, not at index 3.
    EXPECT_EQ(check.memories.front().sent.current, "1200");
}

TEST_F(WriteCheckTable, TheCalibrationAloneIgnoresTheTable) {
    // With no rows left, checkWriteAll would refuse. This check is handed only the calibration, so
    // the table cannot affect it.
    m_settings.memories.clear();
    const WriteCheck check = checkCalibrationWrite(m_calibration);
    ASSERT_TRUE(check.passed());
    EXPECT_EQ(sendableTexts(check), (QList<QByteArray>{"A2.5\r", "V4.88\r"}));
}

// Checking goes on after the first bad value. Problems come in row order, within a row in column
// order, and the calibration last.
TEST_F(WriteCheckTable, EveryBadValueIsListedByMemoryColumnAndText) {
    m_settings.memories[7].type = QStringLiteral("LiIon ");
    m_settings.memories[7].current = QStringLiteral("1100abc");
    // A null string is treated like an empty one and is quoted as "".
    m_settings.memories[9].time = QString();
    m_calibration.mV = QStringLiteral("4,88");
    const WriteCheck check = checkWriteAll(m_settings);

    ASSERT_FALSE(check.passed());
    // The eight good memories are withheld as well, so a caller cannot send part of a refused
    // write.
    EXPECT_TRUE(check.memories.isEmpty()) << "nothing of a refused write may be sendable";
    EXPECT_FALSE(check.calibration.has_value());
    EXPECT_TRUE(sendableTexts(check).isEmpty());
    EXPECT_EQ(check.message(),
              "Correct these first:\n"
              "memory 7, Type: \"LiIon \" has a blank in it; the type is NiCd, NiMh or LiIon\n"
              "memory 7, Current (mA): \"1100abc\" is not a plain decimal number\n"
              "memory 9, Time (s): \"\" is empty\n"
              "mV/AD calibration: \"4,88\" has a comma; the decimal point is a period");

    // The window marks the cells from these and makes the first one current.
    ASSERT_EQ(check.problems.size(), 4);
    EXPECT_EQ(check.problems[0], (WriteProblem{Place::memoryValue(7, F::Type), "LiIon ",
                                               "has a blank in it; the type is NiCd, NiMh or "
                                               "LiIon"}));
    EXPECT_EQ(check.problems[0].place.memoryIndex(), 7);
    EXPECT_EQ(check.problems[2].place.memoryIndex(), 9);
    EXPECT_EQ(check.problems[2].place, Place::memoryValue(9, F::Time));
    EXPECT_TRUE(check.problems[3].place.isCalibration());
    EXPECT_EQ(check.problems[3].place, Place::calibration(CalibrationField::MilliVolts));
}

// The edits add up from step to step. A missing table is a problem but not a value: with the rows
// gone and mV still bad there are two problems, yet the summary counts 1 value.
TEST_F(WriteCheckTable, TheSummaryCountsValuesAndNamesAMissingTableApart) {
    EXPECT_EQ(checkWriteAll(m_settings).summary(), "");
    m_settings.memories[7].current = QStringLiteral("1100abc");
    EXPECT_EQ(checkWriteAll(m_settings).summary(), "NOTHING SENT: 1 value cannot be written.");
    m_calibration.mV = QStringLiteral("4,88");
    EXPECT_EQ(checkWriteAll(m_settings).summary(), "NOTHING SENT: 2 values cannot be written.");
    m_settings.memories.clear();
    // The bad current of memory 7 went away with its row, so only the calibration value is left to
    // count.
    EXPECT_EQ(checkWriteAll(m_settings).summary(),
              "NOTHING SENT: the table lacks memories and 1 value cannot be written.");
    m_calibration.mV = QStringLiteral("4.88");
    EXPECT_EQ(checkWriteAll(m_settings).summary(), "NOTHING SENT: the table lacks memories.");
}

TEST_F(WriteCheckTable, OneBadCellRefusesTheWholeWriteAndOnlyItsOwnMemory) {
    m_settings.memories[7].drop = QStringLiteral("5.");
    EXPECT_FALSE(checkWriteAll(m_settings).passed());
    const WriteCheck seven = checkMemoryWrite(7, m_settings);
    EXPECT_EQ(seven.message(), "Correct this first:\n"
                               "memory 7, Drop (mV): \"5.\" needs a digit on each side of the "
                               "period");
    // A single-memory check looks at its own row alone, so the bad cell in memory 7 does not hold
    // back memory 6 or the calibration.
    EXPECT_TRUE(checkMemoryWrite(6, m_settings).passed());
    EXPECT_TRUE(checkCalibrationWrite(m_calibration).passed());
}

TEST_F(WriteCheckTable, AWriteAllNeedsAllTenRows) {
    struct Case {
        int rows; // memory rows kept
        const char *mA;
        const char *message;
    };
    // The loop shrinks one shared table, so the order matters: growing it again would add default
    // rows, not the good ones from SetUp. The first case has a valid mA and yields one problem,
    // hence "Correct this first"; the second adds an empty mA and gets the plural heading.
    const Case cases[] = {
        // each case keeps fewer rows than the one before
        {3, "2.5",
         "Correct this first:\n"
         "Write ALL needs all ten memories: the table holds only 3 of the 10 memory "
         "rows"},
        {0, "",
         "Correct these first:\n"
         "Write ALL needs all ten memories, and the table holds none: read the charger "
         "or load a file first\n"
         "mA/AD calibration: \"\" is empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        m_settings.memories.resize(c.rows);
        m_calibration.mA = QString::fromLatin1(c.mA);
        const WriteCheck check = checkWriteAll(m_settings);
        EXPECT_EQ(check.message(), c.message);
        // In the first case three good rows remain, and still none of them is offered for sending.
        EXPECT_TRUE(sendableTexts(check).isEmpty());
    }
}

TEST_F(WriteCheckTable, AMemoryWithoutARowIsRefused) {
    m_settings.memories.resize(3);
    EXPECT_TRUE(checkMemoryWrite(2, m_settings).passed());
    // Index 3 is a real memory whose row is absent, while -1 and 10 lie outside 0 to 9 and mean
    // that no memory is chosen. The two situations get different reasons.
    for (const auto &[index, reason] : {std::pair{3, "the table holds no row for memory 3"},
                                        {-1, "no memory row is chosen to write"},
                                        {10, "no memory row is chosen to write"}}) {
        SCOPED_TRACE(index);
        const WriteCheck check = checkMemoryWrite(index, m_settings);
        ASSERT_EQ(check.problems.size(), 1);
        EXPECT_TRUE(check.problems.front().place.isTable());
        // A problem of the table as a whole is described by its reason alone, with no column name
        // or quoted text in front.
        EXPECT_EQ(check.problems.front().describe(), reason);
        EXPECT_TRUE(sendableTexts(check).isEmpty());
    }
}

TEST(WriteCheck, ALongTextIsCutInTheMessage) {
    const QString pasted(500, QLatin1Char('x'));
    // The mV value is valid, so the long text is the only problem.
    const WriteCheck check =
        checkCalibrationWrite(CalibrationSettings{pasted, QStringLiteral("1")});
    ASSERT_EQ(check.problems.size(), 1);
    EXPECT_EQ(check.problems.front().text, pasted); // the problem keeps it whole
    // Of the 500 characters, the first 40 are shown, followed by a single ellipsis character
    // inside the quotes.
    EXPECT_EQ(check.problems.front().describe(), "mA/AD calibration: \"" +
                                                     QString(40, QLatin1Char('x')) + QChar(0x2026) +
                                                     "\" is not a plain decimal number");
}
