/*
 * formatMemoryFile turns settings into ten records and two calibration lines, and parseMemoryFile
 * turns such bytes back into settings or into an error. findUnstorableText stands before the two
 * and names a text that would make the writer produce what the parser refuses. The tests hold them
 * to one exact form: the expected bytes are spelled out, formatted settings are read back, and a
 * standard file is altered in one spot at a time. Errors fall into two groups, a file that stops
 * too early, reported as cut short, and a file of another form, reported with the line where it
 * differs.
 */
#include "memfile/memory_file_format.h"

#include "memfile_fixture.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::tenMemories;
using testing::tenMemoriesCalibrated;

// Each record takes 38 bytes: the index, five times a comma and a quoted text of four characters,
// and the line break. Ten of them with the calibration lines of 7 and 8 bytes make 395. Several
// cases below rely on these texts being unique.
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
    // A failed parse has no settings to read, so it gives an empty list, which cannot equal a real
    // record.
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
    // The "x" must not show up in the output: the first field comes from the memory's position,
    // not from its number.
    unset.number = QStringLiteral("x");
    unset.liIon = QStringLiteral("4200");
    for (int memory = 0; memory < kMemoryCount; ++memory)
        settings.memories.append(unset);
    // Its number and LiIon value are not stored.
    settings.memories[3] = {QStringLiteral("x"),   QStringLiteral("NiMh"), QStringLiteral("800"),
                            QStringLiteral("45"),  QStringLiteral("5"),    QStringLiteral("900"),
                            QStringLiteral("4200")};
    // The comma stands inside the quotes, so it does not split the field and the record still has
    // six.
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
    // Only memories 0 to 2 are left, so the NiMh values of memory 3 are gone while its record
    // keeps its index and place. Growing the list again adds blank memories, which must format to
    // the same bytes as absent ones.
    const QByteArray shortened = formatMemoryFile(settings);
    settings.memories.resize(kMemoryCount);
    EXPECT_EQ(shortened, formatMemoryFile(settings));
    EXPECT_TRUE(shortened.contains("\r\n3,\"\",\"\",\"\",\"\",\"\"\r\n"));
}

TEST(MemoryFileFormat, WritesOneLatin1BytePerCharacterWithoutBom) {
    ChargerSettings settings = tenMemories();
    settings.memories[0].type = QStringLiteral("Gr\u00fc\u00dfe");
    const QByteArray bytes = formatMemoryFile(settings);
    // The expected text is split after \xdf because a hex escape takes in every hex digit that
    // follows, and the "e" would become part of it. In UTF-8 each of the two special letters would
    // take two bytes instead of one.
    EXPECT_TRUE(bytes.startsWith("0,\"Gr\xfc\xdf"
                                 "e\","));
}

TEST(MemoryFileFormat, ParsesTheStandardFileIntoSettings) {
    const MemoryFileParse parse = parseMemoryFile(standardFile());
    ASSERT_TRUE(parse.settings) << parse.error.toStdString();
    // The size is asserted before memories[9] is read, since an index past the end of the list is
    // not allowed.
    ASSERT_EQ(parse.settings->memories.size(), kMemoryCount);
    // Field 1 (the index) as the number, the five values after it, and no LiIon value.
    EXPECT_EQ(parse.settings->memories[0],
              (MemorySettings{"0", "m0c1", "m0c2", "m0c3", "m0c4", "m0c5", ""}));
    EXPECT_EQ(parse.settings->memories[9],
              (MemorySettings{"9", "m9c1", "m9c2", "m9c3", "m9c4", "m9c5", ""}));
    EXPECT_EQ(parse.settings->calibration.mA, QStringLiteral("2.5"));
    EXPECT_EQ(parse.settings->calibration.mV, QStringLiteral("4.88"));
}

// Whatever loads is exactly a file the program writes: writing its settings again gives the
// same bytes, and its texts are taken between the quotes unchanged.
TEST(MemoryFileFormat, ReadsQuotedTextsAsTheyStand) {
    const QByteArray head = "0,\"a,b\",\"\",\" 1.50 \",\"007\",\"\xe9\"\r\n";
    QByteArray bytes = standardFile();
    // The + 2 takes the old line break out too, because the new head brings its own.
    bytes.replace(0, bytes.indexOf("\r\n") + 2, head);
    const MemoryFileParse parse = parseMemoryFile(bytes);
    ASSERT_TRUE(parse.settings) << parse.error.toStdString();
    EXPECT_EQ(fieldsOf(parse).mid(0, 6),
              (QStringList{"0", "a,b", "", " 1.50 ", "007", QStringLiteral("\u00e9")}));
    // Blanks, leading zeros and the comma must survive, so the texts are neither trimmed nor read
    // as numbers.
    EXPECT_EQ(formatMemoryFile(*parse.settings), bytes);

    // A TAB in a memory's text becomes a blank, so that the table's cells stay in place.
    bytes.replace(0, head.size(), "0,\"a\tb\",\"\",\"\",\"\",\"\"\r\n");
    const MemoryFileParse tabbed = parseMemoryFile(bytes);
    ASSERT_TRUE(tabbed.settings) << tabbed.error.toStdString();
    EXPECT_EQ(tabbed.settings->memories[0].type, QStringLiteral("a b"));
}

// Only the form the program writes is taken: a file changed by hand or by another program is
// refused, naming the line where it differs, rather than loaded as something else.
TEST(MemoryFileFormat, RefusesEveryOtherFormNamingTheLine) {
    const QByteArray standard = standardFile();
    auto changed = [&standard](const char *from, const QByteArray &to) {
        QByteArray bytes = standard;
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << from;
        return bytes.replace(at, qsizetype(qstrlen(from)), to);
    };
    // The last line break is taken off before the others become commas and is put back afterwards,
    // so the result is one properly ended line with all 62 fields.
    QByteArray oneLine = standard;
    oneLine.chop(2);
    oneLine.replace("\r\n", ",");
    oneLine += "\r\n";
    QByteArray lineFeeds = standard;
    lineFeeds.replace("\r\n", "\n");
    QByteArray returns = standard;
    returns.replace("\r\n", "\r");
    QByteArray swapped = standard;
    // Splitting at the line feed leaves the carriage return on each piece, so joining two pieces
    // with a line feed gives back whole lines in the other order.
    const QList<QByteArray> lines = standard.split('\n');
    swapped.replace(lines[2] + '\n' + lines[3], lines[3] + '\n' + lines[2]);

    const std::pair<QByteArray, QString> cases[] = {
        {swapped, "line 3 should begin with the record number 2, not \"3\""},
        {changed("4,", "x,"), "line 5 should begin with the record number 4, not \"x\""},
        {changed("4,", "04,"), "line 5 should begin with the record number 4, not \"04\""},
        {changed("4,", " 4,"), "line 5 should begin with the record number 4, not \" 4\""},
        {changed("\r\n4,", "\r\n\r\n4,"), "line 5 is empty, where the record of memory 4 belongs"},
        {QByteArray("\r\n\r\n"), "line 1 is empty, where the record of memory 0 belongs"},
        {standard + "\r\n", "line 13 should not be there: a memory file ends with the line "
                            "break of line 12"},
        {standard + "17,\"more\"\r\n", "line 13 should not be there: a memory file ends with "
                                       "the line break of line 12"},
        {standard + '\0', "line 13 holds a NUL character, which a memory file never holds"},
        {changed("m2c3", QByteArray("m2\0c3", 5)),
         "line 3 holds a NUL character, which a memory file never "
         "holds"},
        {"\xEF\xBB\xBF" + standard, "line 1 starts with a UTF-8 byte-order mark, which a "
                                    "memory file never holds"},
        {"\xFF\xFE" + standard, "line 1 starts with a UTF-16 byte-order mark, which a memory "
                                "file never holds"},
        {"\xFE\xFF" + standard, "line 1 starts with a UTF-16 byte-order mark, which a memory "
                                "file never holds"},
        {oneLine, "line 1 holds more than six fields"},
        {lineFeeds, "line 1 does not end with carriage return and line feed, as every line of "
                    "a memory file does"},
        {returns, "line 1 does not end with carriage return and line feed, as every line of a "
                  "memory file does"},
        {changed("\"m3c1\"", "m3c1"), "field 2 on line 4 is not a text in double quotes, but "
                                      "\"m3c1,\"m3c2\",\"m3c3\",\"...\""},
        {changed(",\"m3c2\"", ", \"m3c2\""),
         "field 3 on line 4 is not a text in double quotes, but \" \"m3c2\",\"m3c3\",\"m3c4...\""},
        {changed("\"m3c2\"", "\"m3c2\" "), "line 4 holds \" ,\"m3c3\",\"m3c4\",\"m3c...\" after "
                                           "field 3, where a comma belongs"},
        {changed("\"m3c2\"", "\"m3\"c2\""), "line 4 holds \"c2\",\"m3c3\",\"m3c4\",\"m...\" "
                                            "after field 3, where a comma belongs"},
        {changed(",\"m6c5\"", ""), "line 7 ends after field 5, where a memory record has six "
                                   "fields"},
        {changed("\"m6c5\"", "\"m6c5\",\"\""), "line 7 holds more than six fields"},
        {changed("\"m6c5\"", "\"m6c5\"x"), "line 7 holds \"x\" after its last field"},
        {changed("\"m6c5\"", "\"m6c5"), "the quoted field 6 on line 7 does not close before the "
                                        "line ends"},
        {changed("\"2.5\"", "2.5"), "line 11 should hold the mA/AD calibration as one text in "
                                    "double quotes, but begins \"2.5\""},
        {changed("\"2.5\"", "10,\"2.5\""), "line 11 should hold the mA/AD calibration as one "
                                           "text in double quotes, but begins \"10,\"2.5\"\""},
        {changed("\"4.88\"", "\"4.88\",\"\""), "line 12 holds more than one field"},
    };
    for (const auto &[bytes, error] : cases) {
        SCOPED_TRACE(bytes.left(40).toStdString());
        const MemoryFileParse parse = parseMemoryFile(bytes);
        EXPECT_FALSE(parse.settings);
        EXPECT_EQ(parse.error, error);
    }
}

// What cannot stand between a field's quotes is not saved, so every file the program writes
// loads again.
TEST(MemoryFileFormat, TextsThatCannotStandBetweenQuotesAreNotStored) {
    // Both line breaks get the same name, whether or not a carriage return comes first. The last
    // text is a single character of value 0, not an empty string.
    const std::pair<QString, QString> texts[] = {
        {QStringLiteral("a\"b"), QStringLiteral("a double quote")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a line break")},
        {QStringLiteral("a\nb"), QStringLiteral("a line break")},
        {QString(QChar(0)), QStringLiteral("a NUL character")},
    };
    for (const auto &[text, named] : texts) {
        SCOPED_TRACE(named.toStdString());
        ChargerSettings settings = tenMemoriesCalibrated();
        settings.memories[7].drop = text;
        std::optional<Failure> failure = findUnstorableText(settings);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind, Failure::Kind::FileUnwritable);
        EXPECT_EQ(failure->place, Place::memoryValue(7, MemoryField::Drop));
        EXPECT_EQ(failure->detail, QStringLiteral("the text of memory 7 in column \"Drop (mV)\" "
                                                  "holds %1, which a memory file cannot store")
                                       .arg(named));
        // The writer does not check its texts; it puts them between the quotes as they are. With
        // a"b the field closes after the a, and the parser refuses the b behind it. Hence
        // findUnstorableText has to be asked before a save.
        EXPECT_FALSE(parseMemoryFile(formatMemoryFile(settings)).settings);

        // Starts afresh, since the bad text of memory 7 would otherwise still be there and could
        // be the one reported.
        settings = tenMemoriesCalibrated();
        settings.calibration.mV = text;
        failure = findUnstorableText(settings);
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->place, Place::calibration(CalibrationField::MilliVolts));
        EXPECT_EQ(failure->detail,
                  QStringLiteral("the field \"mV/AD calibration\" holds %1, which a memory file "
                                 "cannot store")
                      .arg(named));
    }
    // Without this check, a function that objects to every text would pass the cases above.
    EXPECT_FALSE(findUnstorableText(tenMemoriesCalibrated()));
}

TEST(MemoryFileFormat, CalibrationTextsKeepTabs) {
    // The blank put in for a TAB is for the memories' texts; a calibration text keeps its TAB.
    QByteArray bytes = standardFile();
    bytes.replace("\"2.5\"", "\"2\t5\"");
    const MemoryFileParse parse = parseMemoryFile(bytes);
    ASSERT_TRUE(parse.settings);
    EXPECT_EQ(parse.settings->calibration.mA, QStringLiteral("2\t5"));
}

TEST(MemoryFileFormat, AFileThatIsNotWholeIsAnErrorNamingTheLine) {
    QByteArray missingLast = standardFile();
    missingLast.chop(QByteArray("\"4.88\"\r\n").size());

    // Here the fields are counted over the whole file: ten records of six make 60, so the
    // calibration lines hold fields 61 and 62. A comma at the very end opens no further field, so
    // the file ending in "a", holds 2. Taking 4 bytes off the standard file removes the 8, the
    // closing quote and the line break, which leaves field 62 open. A carriage return alone does
    // not end the last line either.
    const std::pair<QByteArray, QString> cases[] = {
        {QByteArray(), "it holds only 0 of the 62 fields and ends on line 1"},
        {missingLast, "it holds only 61 of the 62 fields and ends on line 11"},
        {QByteArray("0,\"a\",\"never closed"),
         "the quoted field 3 of the 62 on line 1 never closes"},
        {QByteArray("0,\"a\","), "it holds only 2 of the 62 fields and ends on line 1"},
        {standardFile().left(standardFile().size() - 4),
         "the quoted field 62 of the 62 on line 12 never closes"},
        {standardFile().replace("\"4.88\"\r\n", "\"4.88\""),
         "line 12, which holds the last field, does not end with a line break"},
        {standardFile().replace("\"4.88\"\r\n", "\"4.88\"\r"),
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
    const QByteArray whole = standardFile();
    ASSERT_TRUE(parseMemoryFile(whole).settings);
    // The last line starts at byte 387, after ten records of 38 bytes and 7 bytes of calibration.
    const qsizetype lastLineStart = whole.lastIndexOf("\"4.88\"");
    for (qsizetype size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        const MemoryFileParse parse = parseMemoryFile(whole.left(size));
        ASSERT_FALSE(parse.settings);
        // This covers cuts between a carriage return and its line feed too: at the end of the data
        // that counts as cut short, while a lone carriage return with more behind it is a wrong
        // line ending.
        EXPECT_TRUE(parse.error.startsWith("the file is cut short: ")) << parse.error.toStdString();
        // Cut anywhere in the last line: that is the line the message names.
        if (size > lastLineStart) {
            EXPECT_TRUE(parse.error.contains("line 12")) << parse.error.toStdString();
        }
    }
}

TEST(MemoryFileFormat, FormattedTextsReadBackUnchanged) {
    ChargerSettings settings = tenMemories();
    // A null QString is written as "" and read back as an empty text; Qt compares the two as
    // equal, so the check below holds.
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
        // The "#20" to "#29" of the fixture are replaced by the indexes 0 to 9, so the number is
        // compared with the position and not with the original settings.
        EXPECT_EQ(read.number, QString::number(memory));
        for (const MemoryField field : kWrittenFields)
            EXPECT_EQ(read[field], settings.memories[memory][field]);
        EXPECT_EQ(read.liIon, QString());
    }
    EXPECT_EQ(parse.settings->calibration.mA, QStringLiteral(" 1,0 "));
    // tenMemories() sets no calibration, so this field was written empty and still counts as
    // present.
    EXPECT_EQ(parse.settings->calibration.mV, QString());
}

} // namespace
} // namespace velmora
