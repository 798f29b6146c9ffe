#include "memfile/memory_file_format.h"

#include "memfile_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::tenMemories;
using testing::tenMemoriesCalibrated;

QByteArray standardFile() {
    return formatMemoryFile(tenMemoriesCalibrated());
}

// A memory's six fields as the file holds them: its number, then the saved values.
QStringList recordOf(const MemorySettings &memory) {
    QStringList fields{memory.number};
    for (const MemoryField field : kWrittenFields)
        fields << memory[field];
    return fields;
}

// The 62 fields of a successful parse, in file order.
QStringList fieldsOf(const MemoryFileParse &parse) {
    QStringList fields;
    if (!parse.settings)
        return fields;
    for (const MemorySettings &memory : parse.settings->memories)
        fields += recordOf(memory);
    fields << parse.settings->calibration.mA << parse.settings->calibration.mV;
    return fields;
}

TEST(MemoryFileFormat, WritesTwelveCrLfLinesOfQuotedCells) {
    ChargerSettings settings;
    MemorySettings unset;
    unset.number = QStringLiteral("x");
    unset.liIon = QStringLiteral("4200");
    for (int memory = 0; memory < kMemoryCount; ++memory)
        settings.memories.append(unset);
    // Its number and LiIon value are not stored.
    settings.memories[3] = {QStringLiteral("x"),   QStringLiteral("NiMh"), QStringLiteral("800"),
                            QStringLiteral("45"),  QStringLiteral("5"),    QStringLiteral("900"),
                            QStringLiteral("4200")};
    settings.memories[8].current = QStringLiteral("1,5");
    settings.calibration.mA = QStringLiteral("12");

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
    EXPECT_EQ(formatMemoryFile(settings), expected);
    // Memories the settings lack are written empty.
    settings.memories.resize(3);
    const QByteArray shortened = formatMemoryFile(settings);
    settings.memories.resize(kMemoryCount);
    EXPECT_EQ(shortened, formatMemoryFile(settings));
    EXPECT_TRUE(shortened.contains("\r\n3,\"\",\"\",\"\",\"\",\"\"\r\n"));
}

TEST(MemoryFileFormat, WritesOneLatin1BytePerCharacterWithoutBom) {
    ChargerSettings settings = tenMemories();
    settings.memories[0].type = QStringLiteral("Gr\u00fc\u00dfe");
    const QByteArray bytes = formatMemoryFile(settings);
    EXPECT_TRUE(bytes.startsWith("0,\"Gr\xfc\xdf"
                                 "e\","));
}

TEST(MemoryFileFormat, ParsesTheStandardFileIntoSettings) {
    const MemoryFileParse parse = parseMemoryFile(standardFile());
    ASSERT_TRUE(parse.settings) << parse.error.toStdString();
    ASSERT_EQ(parse.settings->memories.size(), kMemoryCount);
    // Field 1 (the index) as the number, the five values after it, and no LiIon value.
    EXPECT_EQ(parse.settings->memories[0],
              (MemorySettings{"0", "m0c1", "m0c2", "m0c3", "m0c4", "m0c5", ""}));
    EXPECT_EQ(parse.settings->memories[9],
              (MemorySettings{"9", "m9c1", "m9c2", "m9c3", "m9c4", "m9c5", ""}));
    EXPECT_EQ(parse.settings->calibration.mA, QStringLiteral("2.5"));
    EXPECT_EQ(parse.settings->calibration.mV, QStringLiteral("4.88"));
}

TEST(MemoryFileFormat, ReadsFieldsWhereverTheLinesBreak) {
    const QByteArray standard = standardFile();
    const MemoryFileParse expected = parseMemoryFile(standard);
    ASSERT_TRUE(expected.settings);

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
        ASSERT_TRUE(parse.settings) << parse.error.toStdString();
        EXPECT_EQ(parse.settings->memories, expected.settings->memories);
        EXPECT_EQ(parse.settings->calibration.mA, expected.settings->calibration.mA);
        EXPECT_EQ(parse.settings->calibration.mV, expected.settings->calibration.mV);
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
        // No digit is rounded away: the write check refuses what it could not send exactly.
        {"123456.7890123456,0.30000000000000004,1e-400",
         {"123456.7890123456", "0.30000000000000004", "1E-400"}},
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
        ASSERT_TRUE(parse.settings) << parse.error.toStdString();
        EXPECT_EQ(fieldsOf(parse).mid(0, c.expected.size()), c.expected);
        EXPECT_EQ(fieldsOf(parse).last(), QStringLiteral("f"));
    }
}

TEST(MemoryFileFormat, CalibrationTextsKeepTabs) {
    QByteArray bytes = standardFile();
    bytes.replace("\"2.5\"", "\"2\t5\"");
    const MemoryFileParse parse = parseMemoryFile(bytes);
    ASSERT_TRUE(parse.settings);
    EXPECT_EQ(parse.settings->calibration.mA, QStringLiteral("2\t5"));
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
        EXPECT_FALSE(parse.settings);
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
        ASSERT_TRUE(parseMemoryFile(whole).settings);
        const qsizetype lastLineStart = whole.lastIndexOf("\"4.88\"");
        for (qsizetype size = 0; size < whole.size(); ++size) {
            SCOPED_TRACE(size);
            const MemoryFileParse parse = parseMemoryFile(whole.left(size));
            ASSERT_FALSE(parse.settings);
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
    ChargerSettings settings = tenMemories();
    settings.memories[0].type = QString();
    settings.memories[1].current = QStringLiteral(" a, b ,");
    settings.memories[2].temperature = QStringLiteral("007");
    settings.memories[3].drop = QStringLiteral("caf\u00e9");
    settings.calibration.mA = QStringLiteral(" 1,0 ");

    const MemoryFileParse parse = parseMemoryFile(formatMemoryFile(settings));
    ASSERT_TRUE(parse.settings);
    ASSERT_EQ(parse.settings->memories.size(), kMemoryCount);
    for (int memory = 0; memory < kMemoryCount; ++memory) {
        const MemorySettings &read = parse.settings->memories[memory];
        EXPECT_EQ(read.number, QString::number(memory));
        for (const MemoryField field : kWrittenFields)
            EXPECT_EQ(read[field], settings.memories[memory][field]);
        EXPECT_EQ(read.liIon, QString());
    }
    EXPECT_EQ(parse.settings->calibration.mA, QStringLiteral(" 1,0 "));
    EXPECT_EQ(parse.settings->calibration.mV, QString());
}

} // namespace
} // namespace velmora
