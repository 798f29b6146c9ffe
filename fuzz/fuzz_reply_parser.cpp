// Feeds arbitrary bytes to the reply parser as one reply block and checks what must hold for
// any block: a tail that is the unparsed rest, cells that are number forms or type names, and a
// check whose row is the lenient reading's.
#include "charger/reply_parser.h"
#include "model/number_form.h"

#include <QByteArray>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void require(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

bool isNumberForm(const QString &text) {
    return velmora::numberForm(text) == text;
}

bool isCell(const QString &text) {
    return text == QLatin1String("NiCd") || text == QLatin1String("NiMh") ||
           text == QLatin1String("LiIon") || isNumberForm(text);
}

} // namespace

// The seven cells of a memory in the table's order.
QStringList cellsOf(const velmora::MemorySettings &memory) {
    QStringList cells{memory.number};
    for (const velmora::MemoryField field : velmora::kMemoryFields)
        cells << memory[field];
    return cells;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    QByteArray text = input;
    const velmora::ParsedReply reply = velmora::parseReplyBlock(text);
    require(input.endsWith(text), "the tail is a suffix of the block");
    require(!text.contains("\r\n"), "the tail holds no CR LF");
    const qsizetype consumed = input.size() - text.size();
    require(consumed == 0 || input.sliced(consumed - 2, 2) == "\r\n",
            "consumption ends at a CR LF");

    const QStringList pieces = reply.rowText.split(QLatin1Char('\t'));
    require(pieces.first().isEmpty() || isNumberForm(pieces.first()), "the first cell is a number");
    for (qsizetype i = 1; i < pieces.size(); ++i)
        require(!pieces[i].isEmpty() && isCell(pieces[i]), "later cells are values or type names");
    if (reply.mACalibration)
        require(isNumberForm(*reply.mACalibration), "mA/AD is a number form");
    if (reply.mVCalibration)
        require(isNumberForm(*reply.mVCalibration), "mV/AD is a number form");

    // The check of a block for memory 3: its row is the lenient reading's, good block or bad; a
    // good block's row starts at a line of its own, its values are number forms or type names,
    // its calibration is the lenient reading's from the row on, and it never holds more than ten
    // keyed lines.
    const velmora::BlockCheck check = velmora::checkReplyBlock(input, 3);
    require(check.isGood() == check.reason().isEmpty(), "a reason exactly for a bad block");
    // The lenient row's pieces, as many as the table has columns: missing ones empty, those
    // beyond the last column dropped.
    QStringList cells = pieces.mid(0, velmora::kTableColumns);
    while (cells.size() < velmora::kTableColumns)
        cells << QString();
    require(cellsOf(velmora::memoryOfRowText(reply.rowText)) == cells,
            "the memory of the lenient row holds its pieces by position");
    require(cellsOf(check.memory) == cells, "the check's row is the lenient row");
    if (check.isGood()) {
        require(check.rowStart >= 0 && check.rowStart < input.size(), "the row starts inside");
        require(check.rowStart == 0 || input.sliced(check.rowStart - 2, 2) == "\r\n",
                "the row starts at a line");
        require(check.keyedLines <= 10, "at most ten keyed lines");
        require(check.memory.number == QLatin1String("3"), "the block is memory 3's");
        for (const velmora::MemoryField field : velmora::kWrittenFields)
            require(!check.memory[field].isEmpty() && isCell(check.memory[field]),
                    "every written value has a number form or a type name");
        QByteArray own = input.sliced(check.rowStart);
        const velmora::ParsedReply fromRow = velmora::parseReplyBlock(own);
        require(check.mACalibration == fromRow.mACalibration &&
                    check.mVCalibration == fromRow.mVCalibration,
                "the calibration is the lenient reading's from the row on");
    }

    const QString raw = QString::fromLatin1(input);
    for (const QChar c : velmora::stripBlanks(raw))
        require(c.unicode() > 32, "no blank survives stripBlanks");
    require(isNumberForm(velmora::numberForm(raw)), "a number form reads back to itself");
    return 0;
}
