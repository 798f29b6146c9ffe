#include "memfile/memory_file_format.h"

#include "memfile_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::fillTenRows;

QByteArray standardFile() {
    PlainMemoryTable table;
    fillTenRows(table);
    PlainCalibrationFields calibration;
    calibration.setMACalibration(QStringLiteral("2.5"));
    calibration.setMVCalibration(QStringLiteral("4.88"));
    return formatMemoryFile(table, calibration);
}

// The 62 fields of a successful parse, in file order.
QStringList fieldsOf(const MemoryFileParse &parse) {
    QStringList fields;
    if (!parse.contents)
        return fields;
    for (const QString &rowText : parse.contents->rowTexts)
        fields += rowText.split(QLatin1Char('\t'));
    fields << parse.contents->mACalibration << parse.contents->mVCalibration;
    return fields;
}

TEST(MemoryFileFormat, WritesTwelveCrLfLinesOfQuotedCells) {
    PlainMemoryTable table;
    table.SetRows(1);
    for (int memory = 0; memory < MemoryTable::kMemoryRows; ++memory)
        table.AddItem(QStringLiteral("x\t\t\t\t\t\t4200"));
    // Memory 3 is row 4; its column 0 and LiIon column are not stored.
    table.SetTextMatrix(4, 1, QStringLiteral("NiMh"));
    table.SetTextMatrix(4, 2, QStringLiteral("800"));
    table.SetTextMatrix(4, 3, QStringLiteral("45"));
    table.SetTextMatrix(4, 4, QStringLiteral("5"));
    table.SetTextMatrix(4, 5, QStringLiteral("900"));
    table.SetTextMatrix(9, 2, QStringLiteral("1,5"));
    PlainCalibrationFields calibration;
    calibration.setMACalibration(QStringLiteral("12"));

    const QByteArray expected = "0,\"\",\"\",\"\",\"\",\"\"\r\n"
                                "1,\"\",\"\",\"\",\"\",\"\"\r\n"
                                "2,\"\",\"\",\"\",\"\",\"\"\r\n"
                                "3,\"NiMh\",\"800\",\"45\",\"5\",\"900\"\r\n"
                                "4,\"\",\"\",\"\",\"\",\"\"\r\n"
                                "5,\"\",\"\",\"\",\"\",\"\"\r\n"
                                "6,\"\",\"\",\"\",\"\",\"\"\r\n"
                                "7,\"\",\"\",\"\",\"\",\"\"\r\n"
                                "8,\"\",\"1,5\",\"\",\"\",\"\"\r\n"
                                "9,\"\",\"\",\"\",\"\",\"\"\r\n"
                                "\"12\"\r\n"
                                "\"\"\r\n";
    EXPECT_EQ(formatMemoryFile(table, calibration), expected);
}

TEST(MemoryFileFormat, WritesOneLatin1BytePerCharacterWithoutBom) {
    PlainMemoryTable table;
    fillTenRows(table);
    table.SetTextMatrix(1, 1, QStringLiteral("Gr\u00fc\u00dfe"));
    const QByteArray bytes = formatMemoryFile(table, PlainCalibrationFields());
    EXPECT_TRUE(bytes.startsWith("0,\"Gr\xfc\xdf"
                                 "e\","));
}

TEST(MemoryFileFormat, ParsesTheStandardFileIntoRowTexts) {
    const MemoryFileParse parse = parseMemoryFile(standardFile());
    ASSERT_TRUE(parse.contents) << parse.error.toStdString();
    ASSERT_EQ(parse.contents->rowTexts.size(), MemoryTable::kMemoryRows);
    // Field 1 (the index) in column 0, the five cells after it, and nothing for the LiIon column.
    EXPECT_EQ(parse.contents->rowTexts[0], QStringLiteral("0\tm0c1\tm0c2\tm0c3\tm0c4\tm0c5"));
    EXPECT_EQ(parse.contents->rowTexts[9], QStringLiteral("9\tm9c1\tm9c2\tm9c3\tm9c4\tm9c5"));
    EXPECT_EQ(parse.contents->mACalibration, QStringLiteral("2.5"));
    EXPECT_EQ(parse.contents->mVCalibration, QStringLiteral("4.88"));
}

TEST(MemoryFileFormat, ReadsFieldsWhereverTheLinesBreak) {
    const QByteArray standard = standardFile();
    const MemoryFileParse expected = parseMemoryFile(standard);
    ASSERT_TRUE(expected.contents);

    QByteArray oneLine = standard;
    oneLine.chop(2);
    oneLine.replace("\r\n", ",");
    oneLine += "\r\n";
    QByteArray bareLineFeeds = standard;
    bareLineFeeds.replace("\r\n", "\n");
    QByteArray bareReturns = standard;
    bareReturns.replace("\r\n", "\r");
    QByteArray blankLines = standard;
    blankLines.replace("\r\n", "\r\n\r\n  \t\r\n");
    const QByteArray trailingJunk = standard + "17,\"more\"\r\n\"open quote, never closed";

    const std::pair<const char *, QByteArray> variants[] = {
        {"all on one line", oneLine},
        {"LF line ends", bareLineFeeds},
        {"CR line ends", bareReturns},
        {"blank lines", blankLines},
        {"fields after the 62nd", trailingJunk},
    };
    for (const auto &[name, bytes] : variants) {
        SCOPED_TRACE(name);
        const MemoryFileParse parse = parseMemoryFile(bytes);
        ASSERT_TRUE(parse.contents) << parse.error.toStdString();
        EXPECT_EQ(parse.contents->rowTexts, expected.contents->rowTexts);
        EXPECT_EQ(parse.contents->mACalibration, expected.contents->mACalibration);
        EXPECT_EQ(parse.contents->mVCalibration, expected.contents->mVCalibration);
    }
}

TEST(MemoryFileFormat, ReadsEachFormOfFieldByItsRule) {
    struct Case {
        const char *head; // the file's first fields; filler completes the 62
        QStringList expected;
    };
    const Case cases[] = {
        {"1,\"a,b\",\"\",x", {"1", "a,b", "", "x"}},
        {"007,1.50,+3,-0.50e1,2E2", {"7", "1.5", "3", "-5", "200"}},
        {"\"007\",\" 1.50 \"", {"007", " 1.50 "}},
        {"12 kg,1e,.,-,abc", {"12 kg", "1e", ".", "-", "abc"}},
        {"  abc  ,\t7\t,  \"q\"  ,x", {"abc", "7", "q", "x"}},
        {"\"NiMh\"junk 1,\"a\" \"b\",x", {"NiMh", "a", "x"}},
        {",,x", {"", "", "x"}},
        {"1,\r\n2,  \n3", {"1", "", "2", "", "3"}},
        {"\r\n\r\n  \r\n1\n2\r3\r\n4", {"1", "2", "3", "4"}},
        {"\"line\r\nbreak\",x", {"line\r\nbreak", "x"}},
        {"0,\"a\tb\",c\td", {"0", "a b", "c d"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.head);
        QByteArray bytes(c.head);
        for (qsizetype i = c.expected.size(); i < kMemoryFileFields; ++i)
            bytes += ",f";
        bytes += "\r\n";
        const MemoryFileParse parse = parseMemoryFile(bytes);
        ASSERT_TRUE(parse.contents) << parse.error.toStdString();
        EXPECT_EQ(fieldsOf(parse).mid(0, c.expected.size()), c.expected);
        EXPECT_EQ(fieldsOf(parse).last(), QStringLiteral("f"));
    }
}

TEST(MemoryFileFormat, CalibrationTextsKeepTabs) {
    QByteArray bytes = standardFile();
    bytes.replace("\"2.5\"", "\"2\t5\"");
    const MemoryFileParse parse = parseMemoryFile(bytes);
    ASSERT_TRUE(parse.contents);
    EXPECT_EQ(parse.contents->mACalibration, QStringLiteral("2\t5"));
}

TEST(MemoryFileFormat, AFileThatIsNotWholeIsAnErrorNamingTheLine) {
    QByteArray missingLast = standardFile();
    missingLast.chop(QByteArray("\"4.88\"\r\n").size());

    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray(), "it holds only 0 of the 62 fields and ends on line 1"},
        {QByteArray("\r\n\r\n"), "it holds only 0 of the 62 fields and ends on line 1"},
        {missingLast, "it holds only 61 of the 62 fields and ends on line 11"},
        {QByteArray("1,2,\"never closed,4,5\r\n7,8"),
         "the quoted field 3 of the 62 on line 1 never closes"},
        {standardFile().left(standardFile().size() - 4),
         "the quoted field 62 of the 62 on line 12 never closes"},
        // An unquoted last field can be cut as well as a quoted one.
        {standardFile().replace("\"4.88\"\r\n", "4.8"),
         "line 12, which holds the last field, does not end with a line break"},
    };
    for (const auto &[bytes, error] : cases) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        const MemoryFileParse parse = parseMemoryFile(bytes);
        EXPECT_FALSE(parse.contents);
        EXPECT_EQ(parse.error, "the file is cut short: " + error);
    }
}

TEST(MemoryFileFormat, AFileCutAtAnyByteIsRefused) {
    QByteArray lineFeeds = standardFile();
    lineFeeds.replace("\r\n", "\n");
    QByteArray returns = standardFile();
    returns.replace("\r\n", "\r");
    const std::pair<const char *, QByteArray> files[] = {
        {"CR LF", standardFile()}, {"LF", lineFeeds}, {"CR", returns}};
    for (const auto &[name, whole] : files) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(parseMemoryFile(whole).contents);
        const qsizetype lastLineStart = whole.lastIndexOf("\"4.88\"");
        for (qsizetype size = 0; size < whole.size(); ++size) {
            SCOPED_TRACE(size);
            const MemoryFileParse parse = parseMemoryFile(whole.left(size));
            ASSERT_FALSE(parse.contents);
            EXPECT_TRUE(parse.error.startsWith("the file is cut short: "))
                << parse.error.toStdString();
            // Cut anywhere in the last line: that is the line the message names.
            if (size > lastLineStart) {
                EXPECT_TRUE(parse.error.contains("line 12")) << parse.error.toStdString();
            }
        }
    }
}

TEST(MemoryFileFormat, FormattedTextsReadBackUnchanged) {
    PlainMemoryTable table;
    fillTenRows(table);
    table.SetTextMatrix(1, 1, QString());
    table.SetTextMatrix(2, 2, QStringLiteral(" a, b ,"));
    table.SetTextMatrix(3, 3, QStringLiteral("007"));
    table.SetTextMatrix(4, 4, QStringLiteral("caf\u00e9"));
    PlainCalibrationFields calibration;
    calibration.setMACalibration(QStringLiteral(" 1,0 "));

    const MemoryFileParse parse = parseMemoryFile(formatMemoryFile(table, calibration));
    ASSERT_TRUE(parse.contents);
    for (int memory = 0; memory < MemoryTable::kMemoryRows; ++memory) {
        const QStringList cells = parse.contents->rowTexts[memory].split(QLatin1Char('\t'));
        ASSERT_EQ(cells.size(), 6);
        EXPECT_EQ(cells[0], QString::number(memory));
        for (int column = 1; column <= 5; ++column)
            EXPECT_EQ(cells[column], table.TextMatrix(memory + 1, column));
    }
    EXPECT_EQ(parse.contents->mACalibration, QStringLiteral(" 1,0 "));
    EXPECT_EQ(parse.contents->mVCalibration, QString());
}

} // namespace
} // namespace velmora
