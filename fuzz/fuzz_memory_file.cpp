// Feeds arbitrary bytes to the memory file reader and checks what any successful read promises:
// ten row texts of six TAB-free fields, and a file written from them reads back the same; a
// refused one names the line where the file stops being whole.
#include "memfile/memory_file_format.h"
#include "model/plain_memory_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool holdsQuote(const QString &text) {
    return text.contains(QLatin1Char('"'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace velmora;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const MemoryFileParse parse = parseMemoryFile(bytes);
    if (!parse.contents) {
        require(parse.error.startsWith(QStringLiteral("the file is cut short: ")));
        require(parse.error.contains(QStringLiteral("line ")));
        return 0;
    }
    const MemoryFileContents &contents = *parse.contents;
    require(contents.rowTexts.size() == MemoryTable::kMemoryRows);
    for (const QString &rowText : contents.rowTexts)
        require(rowText.count(QLatin1Char('\t')) == kMemoryFileFieldsPerRecord - 1);

    PlainMemoryTable table;
    for (const QString &rowText : contents.rowTexts)
        table.AddItem(rowText);
    require(table.Rows() == MemoryTable::kMemoryRows + 1);
    PlainCalibrationFields calibration;
    calibration.setMACalibration(contents.mACalibration);
    calibration.setMVCalibration(contents.mVCalibration);

    // Texts with a double quote are beyond what the file carries.
    bool quoted = holdsQuote(contents.mACalibration) || holdsQuote(contents.mVCalibration);
    for (int row = 1; row <= MemoryTable::kMemoryRows; ++row)
        for (int column = 1; column < kMemoryFileFieldsPerRecord; ++column)
            quoted = quoted || holdsQuote(table.TextMatrix(row, column));

    // Whatever a file held, one byte a character, can be saved again.
    require(!findUnstorableText(table, calibration).has_value());
    const QByteArray written = formatMemoryFile(table, calibration);
    require(written.count("\r\n") >= 12);
    const MemoryFileParse again = parseMemoryFile(written);
    require(again.contents.has_value());
    if (quoted)
        return 0;

    for (int row = 1; row <= MemoryTable::kMemoryRows; ++row) {
        const QStringList cells = again.contents->rowTexts[row - 1].split(QLatin1Char('\t'));
        require(cells.size() == kMemoryFileFieldsPerRecord);
        require(cells[0] == QString::number(row - 1));
        for (int column = 1; column < kMemoryFileFieldsPerRecord; ++column)
            require(cells[column] == table.TextMatrix(row, column));
    }
    require(again.contents->mACalibration == contents.mACalibration);
    require(again.contents->mVCalibration == contents.mVCalibration);
    return 0;
}
