#include "memfile/csv_format.h"

#include "memfile_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::tenMemoriesCalibrated;

// The settings a memory file's bytes load as; fails the test when they do not load.
ChargerSettings loaded(const QByteArray &memoryFile) {
    const MemoryFileParse parse = parseMemoryFile(memoryFile);
    EXPECT_TRUE(parse.settings) << parse.error.toStdString();
    // A failed parse gives empty settings here, so the caller goes on and no empty optional is
    // read.
    return parse.settings.value_or(ChargerSettings{});
}

// The settings pass through a memory file first, so this is the table of settings as they are
// after a load. The memory texts follow a pattern, such as m3c2 for memory 3, column 2, which lets
// a test find one field by its text.
QByteArray standardCsv() {
    return formatCsv(loaded(formatMemoryFile(tenMemoriesCalibrated())));
}

TEST(CsvFormat, WritesAHeaderTenMemoryRowsAndTwoCalibrationRows) {
    ChargerSettings settings = tenMemoriesCalibrated();
    // The first text, "x", and the last, "li", must not appear in the row: its number is its
    // position, 0. A comma, a leading blank and a double quote each cause quoting, and the quotes
    // inside are doubled.
    settings.memories[0] = {"x", "NiCd", "1,5", " 45", "say \"hi\"", "3600", "li"};
    settings.memories.resize(2); // a memory the settings lack is written empty
    // Two letters outside ASCII, to show that the output is UTF-8, two bytes each, and that such
    // letters alone need no quotes.
    settings.calibration.mV = QStringLiteral("Gr\u00fc\u00df");
    const QByteArray csv = formatCsv(settings);
    // The calibration rows are filled up with empty fields, so that every row has six, like the
    // header.
    const QByteArray expected = "#,Type,Current (mA),Temp (C),Drop (mV),Time (s)\r\n"
                                "0,NiCd,\"1,5\",\" 45\",\"say \"\"hi\"\"\",3600\r\n"
                                "1,m1c1,m1c2,m1c3,m1c4,m1c5\r\n"
                                "2,,,,,\r\n"
                                "3,,,,,\r\n"
                                "4,,,,,\r\n"
                                "5,,,,,\r\n"
                                "6,,,,,\r\n"
                                "7,,,,,\r\n"
                                "8,,,,,\r\n"
                                "9,,,,,\r\n"
                                "mA/AD,2.5,,,,\r\n"
                                "mV/AD,Gr\xc3\xbc\xc3\x9f,,,,\r\n";
    EXPECT_EQ(csv, expected);
}

// Every memory file the tests keep that loads comes back from CSV as it was, and saves as the
// same memory file again.
TEST(CsvFormat, EveryLoadingMemoryFileFixtureSurvivesTheRoundTrip) {
    QByteArray quoted = formatMemoryFile(tenMemoriesCalibrated());
    // Replaces the row of memory 0 with texts that a conversion could easily spoil: a comma, an
    // empty text, blanks at both ends, zeros that a number would lose, and a Latin-1 letter of one
    // byte.
    quoted.replace(0, quoted.indexOf("\r\n"), "0,\"a,b\",\"\",\" 1.50 \",\"007\",\"\xe9\"");
    const QByteArray seed =
        testing::readBytes(QStringLiteral(VELMORA_SOURCE_DIR "/fuzz/seeds/fuzz_memory_file/"
                                                             "standard.txt"));
    const std::pair<const char *, QByteArray> fixtures[] = {
        {"ten memories", formatMemoryFile(tenMemoriesCalibrated())},
        {"quoted texts", quoted},
        {"standard seed", seed},
    };
    for (const auto &[name, memoryFile] : fixtures) {
        SCOPED_TRACE(name);
        const ChargerSettings settings = loaded(memoryFile);
        const MemoryFileParse back = parseCsv(formatCsv(settings));
        ASSERT_TRUE(back.settings) << back.error.toStdString();
        // Equal settings are not enough: the next check also writes them as a memory file, which
        // must match the first one byte for byte.
        EXPECT_EQ(*back.settings, settings);
        EXPECT_EQ(formatMemoryFile(*back.settings), memoryFile);
    }
}

// A spreadsheet saves the same table in its own way; all of these read as the file written.
TEST(CsvFormat, ReadsTheTableAsASpreadsheetSavesIt) {
    const QByteArray written = standardCsv();
    QByteArray lineFeeds = written;
    lineFeeds.replace("\r\n", "\n");
    QByteArray allQuoted;
    // Splitting at the line feed leaves a carriage return on each row, which chopped(1) takes off,
    // and an empty piece after the last row, which is skipped. Splitting at commas works because
    // no field of the standard table contains one.
    for (const QByteArray &row : written.split('\n')) {
        if (row.isEmpty())
            continue;
        QByteArrayList fields = row.chopped(1).split(',');
        for (QByteArray &field : fields)
            field = '"' + field + '"';
        allQuoted += fields.join(',') + "\r\n";
    }
    QByteArray unpadded = written;
    // Only the calibration rows end in four empty fields, since the memory rows are full:
    // "mA/AD,2.5,,,," becomes "mA/AD,2.5".
    unpadded.replace(",,,,\r\n", "\r\n");
    const std::pair<const char *, QByteArray> forms[] = {
        {"byte-order mark", "\xEF\xBB\xBF" + written}, {"line feeds", lineFeeds},
        {"no last line end", written.chopped(2)},      {"every field quoted", allQuoted},
        {"calibration rows unpadded", unpadded},
    };
    const ChargerSettings expected = loaded(formatMemoryFile(tenMemoriesCalibrated()));
    for (const auto &[name, bytes] : forms) {
        SCOPED_TRACE(name);
        const MemoryFileParse parse = parseCsv(bytes);
        ASSERT_TRUE(parse.settings) << parse.error.toStdString();
        EXPECT_EQ(*parse.settings, expected);
        EXPECT_TRUE(looksLikeCsv(bytes));
    }
    // The detection must also say no: a memory file with the same settings is not taken for CSV.
    EXPECT_FALSE(looksLikeCsv(formatMemoryFile(tenMemoriesCalibrated())));

    // A TAB in a memory's text becomes a blank, as a memory file's load makes it.
    const MemoryFileParse tabbed = parseCsv(QByteArray(written).replace("m4c2", "m4\tc2"));
    ASSERT_TRUE(tabbed.settings) << tabbed.error.toStdString();
    EXPECT_EQ(tabbed.settings->memories[4].current, QStringLiteral("m4 c2"));
}

TEST(CsvFormat, RefusesWhatIsNotTheTableNamingTheLine) {
    const QByteArray standard = standardCsv();
    // Returns a copy of the standard table with the first place where the text occurs replaced,
    // and fails the test if it occurs nowhere, since the case would then test an unchanged table.
    // The new text is a QByteArray because one case puts a NUL in it, where a plain C string would
    // end.
    auto changed = [&standard](const char *from, const QByteArray &to) {
        QByteArray bytes = standard;
        const qsizetype at = bytes.indexOf(from);
        EXPECT_GE(at, 0) << from;
        return bytes.replace(at, qsizetype(qstrlen(from)), to);
    };
    const qsizetype lastRow = standard.lastIndexOf("mV/AD");
    const std::pair<QByteArray, QString> cases[] = {
        {changed("m3c2", "m3\"c2"),
         "field 3 on line 5 holds a double quote without being quoted itself"},
        {changed("m3c2", "\"m3\"c2"), "the quoted field 3 on line 5 is followed by \"c2,m3c3,m3c4,"
                                      "m3c5\", where a comma or the line's end belongs"},
        {changed("m9c5", "\"m9c5"), "the file is cut short: the quoted field 6 on line 11 never "
                                    "closes"},
        {changed("Temp (C)", "Temperature"),
         "line 1 should be the header \"#,Type,Current (mA),Temp (C),Drop (mV),Time (s)\", not "
         "\"#,Type,Current (mA),Temperatur...\""},
        {standard.mid(standard.indexOf("\r\n") + 2),
         "line 1 should be the header \"#,Type,Current (mA),Temp (C),Drop (mV),Time (s)\", not "
         "\"0,m0c1,m0c2,m0c3,m0c4,m0c5\""},
        {QByteArray(), "the file is empty, where a header row belongs"},
        {standard.left(standard.indexOf("6,")),
         "the file is cut short: it ends after line 7, where the row of memory 6 belongs"},
        {standard.left(lastRow),
         "the file is cut short: it ends after line 12, where the row \"mV/AD\" belongs"},
        {standard + "mA/AD,3\r\n", "line 14 should not be there: the file ends with the row "
                                   "\"mV/AD\""},
        {changed("\r\n5,", "\r\n\r\n5,"), "line 7 should begin with the memory number 5, not \"\""},
        {changed("4,m4c1", "four,m4c1"),
         "line 6 should begin with the memory number 4, not \"four\""},
        {changed("4,m4c1", "04,m4c1"), "line 6 should begin with the memory number 4, not \"04\""},
        {changed(",m2c5", ""), "line 4 holds 5 fields, where a memory row has 6"},
        {changed("m2c5", "m2c5,"), "line 4 holds 7 fields, where a memory row has 6"},
        {changed("mA/AD", "mA"), "line 12 should begin with \"mA/AD\", not \"mA\""},
        {changed("2.5,,,,", "2.5,,,x,"),
         "line 12 should hold \"mA/AD\" and the value, and nothing after them"},
        {changed("2.5,,,,", "2.5,,,,,"),
         "line 12 should hold \"mA/AD\" and the value, and nothing after them"},
        {changed("m1c1", QByteArray("m1\0c1", 5)),
         "line 3 holds a NUL character, which a CSV file of the table never holds"},
        {changed("m1c1", "m1\xe9"), "the file is not UTF-8 text"},
        // Quoting carries these, but a memory file could not, so the table could not be saved.
        {changed("m5c3", "\"m5\"\"c3\""),
         "the text of memory 5 in column \"Temp (C)\" holds a double quote, which a memory file "
         "cannot store"},
        {changed("m5c3", "\"m5\r\nc3\""), "the text of memory 5 in column \"Temp (C)\" holds a "
                                          "line break, which a memory file cannot store"},
        {changed("4.88", "\xe2\x82\xac"),
         "the field \"mV/AD calibration\" holds \"\u20ac\" (U+20AC), which a Latin-1 file "
         "cannot store"},
    };
    for (const auto &[bytes, error] : cases) {
        SCOPED_TRACE(bytes.left(60).toStdString());
        const MemoryFileParse parse = parseCsv(bytes);
        EXPECT_FALSE(parse.settings);
        // The whole message is compared. It names no file: loading a file puts "Cannot read" and
        // the path in front of it.
        EXPECT_EQ(parse.error, error);
    }
}

} // namespace
} // namespace velmora
