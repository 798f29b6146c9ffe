/*
 * Pins down how the charger's reply blocks are read in two ways: leniently, taking whatever
 * finished lines are there, and strictly, refusing a block with a reason. On the lenient path
 * parseReplyBlock takes the finished lines off the caller's bytes and gives tab-separated row text
 * plus optional calibration values, and memoryOfRowText then spreads the pieces over a memory's
 * values by position. The fixture's parse runs that path and holds the strict check to the same
 * row, so the two readings cannot drift apart unnoticed. The ReplyBlockProgress tests cover a
 * block still arriving, where assessReplyBlock and lineEndsToCome must agree on when it may end.
 * Because parseReplyBlock changes its argument, a test that needs the bytes again works on a copy.
 */
#include "charger/reply_parser.h"

#include "qt_printers.h"

#include <QStringList>

#include <optional>

#include <gtest/gtest.h>

using velmora::memoryOfRowText;
using velmora::MemorySettings;
using velmora::ParsedReply;
using velmora::parseReplyBlock;
using velmora::stripBlanks;

namespace {

// Lines joined the way the charger ends them.
QByteArray block(std::initializer_list<const char *> lines) {
    QByteArray text;
    // Ends the last line with CR LF too, so a block built here leaves no tail. Tests of
    // unterminated lines write their bytes out by hand instead.
    for (const char *line : lines)
        text += QByteArray(line) + "\r\n";
    return text;
}

// A memory's seven cells in the table's order.
QStringList cellsOf(const MemorySettings &memory) {
    // The number is added by hand because kMemoryFields covers just the six values after it.
    QStringList cells{memory.number};
    for (const velmora::MemoryField field : velmora::kMemoryFields)
        cells << memory[field];
    return cells;
}

// Keeps the result of the latest parse call, so the checks on m_reply and m_tail must come before
// the next call in the same test. Google Test builds a new fixture for each test, so nothing
// carries over between tests.
class ReplyParser : public ::testing::Test {
protected:
    // Reads `text` leniently and returns the seven cells of the row it shows; the reply and the
    // tail are kept for the test to look at.
    QStringList parse(QByteArray text) {
        // parseReplyBlock shortens `text`, so the untouched bytes are kept for the strict check
        // below, which has to see the same block.
        const QByteArray whole = text;
        m_reply = parseReplyBlock(text);
        m_tail = text;
        // A row without a number gives toInt() 0, so the loop below then asks as memory 0 and 1.
        // With number 3 it asks as 3, where the block may be good, and as 4, where it must be
        // refused and still show the same row.
        const MemorySettings memory = memoryOfRowText(m_reply.rowText);
        // The check of the block shows the same row, whether it takes the block as the memory
        // it names or as another memory's.
        for (const int asked : {memory.number.toInt(), memory.number.toInt() + 1})
            EXPECT_EQ(cellsOf(velmora::checkReplyBlock(whole, asked).memory), cellsOf(memory))
                << "the check's row, asked as memory " << asked;
        return cellsOf(memory);
    }

    // Pads the expected cells with empty ones up to the table's width, so a test names just the
    // leading cells it cares about: row({"2"}) stands for "2" and six empty cells. A list that is
    // already full passes unchanged.
    static QStringList row(QStringList cells) {
        while (cells.size() < velmora::kTableColumns)
            cells << QString();
        return cells;
    }

    ParsedReply m_reply;
    // What parseReplyBlock left in the caller's bytes: the part after the last CR LF, or the whole
    // text if it held none.
    QByteArray m_tail;
};

// The limit is the character code, not a Unicode notion of white space: codes 0 to 32 go, while
// DEL (127) and the no-break space (160) stay.
TEST(StripBlanks, RemovesEveryCodeUpToSpaceAndKeepsTheRest) {
    EXPECT_EQ(stripBlanks(""), "");
    EXPECT_EQ(stripBlanks("   "), "");
    EXPECT_EQ(stripBlanks(" 1 2\t0\r\n0 "), "1200");
    // The explicit length of 5 counts the bytes between the quotes: a, 0x01, 0x1f, 0x7f and the
    // exclamation mark.
    EXPECT_EQ(stripBlanks(QString::fromLatin1("a\x01\x1f\x7f!", 5)), QString::fromLatin1("a\x7f!"));
    // The NUL is added as a QChar because a NUL inside a plain literal would end the string there.
    EXPECT_EQ(stripBlanks(QString(QChar(0)) + "x"), "x");
    // Characters above 127 stay, the no-break space and letters beyond Latin-1 included.
    const QString high = QString::fromLatin1("\xA0\xB0\xE9\xFF") + QChar(0x20AC);
    EXPECT_EQ(stripBlanks(" " + high + " "), high);
}

// Shows both the order of the columns and the naming of the type, where 1 becomes NiMh and 2
// becomes LiIon. The other values pass through as numbers.
TEST_F(ReplyParser, FullBlockFillsTheSevenColumns) {
    EXPECT_EQ(parse(block({"ME:0", "TY:1", "CU:1200", "TE:45", "DR:10", "TL:3600", "LI:4200"})),
              row({"0", "NiMh", "1200", "45", "10", "3600", "4200"}));
    EXPECT_EQ(parse(block({"ME:3", "TY:2", "CU:500", "TE:40", "DR:5", "TL:900", "LI:420"})),
              row({"3", "LiIon", "500", "40", "5", "900", "420"}));
    EXPECT_TRUE(m_tail.isEmpty());
}

// Each block read on its own gives its own memory, and only the calibration values it carried.
TEST(ParseReplyBlock, EachBlockGivesItsMemoryAndOnlyTheCalibrationItCarried) {
    struct Case {
        QByteArray text;
        const char *number;
        const char *type;
        const char *current;
        const char *liIon;
        std::optional<QString> mA;
        std::optional<QString> mV;
    };
    // The second case has no CR LF, so it yields nothing at all. In the third, the repeated TL is
    // the eighth value of the row: LI keeps 4 in the seventh column and the extra 1 falls off the
    // end, while MA goes to the calibration and takes no column.
    const Case cases[] = {
        {block({"ME:0", "TY:1", "CU:1200", "MV:5"}), "0", "NiMh", "1200", "", std::nullopt, "5"},
        {QByteArray("ME:1"), "", "", "", "", std::nullopt, std::nullopt},
        {block({"ME:3", "TY:2", "CU:500", "TE:40", "DR:5", "TL:900", "LI:4", "TL:1", "MA:2.5"}),
         "3", "LiIon", "500", "4", "2.5", std::nullopt},
    };
    for (const Case &c : cases) {
        // The copy is what gets consumed; c.text stays whole for the trace message.
        QByteArray text = c.text;
        const ParsedReply reply = parseReplyBlock(text);
        const MemorySettings memory = memoryOfRowText(reply.rowText);
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(memory.number, c.number);
        EXPECT_EQ(memory.type, c.type);
        EXPECT_EQ(memory.current, c.current);
        EXPECT_EQ(memory.liIon, c.liIon) << "values beyond the last column are dropped";
        if (QByteArrayView(c.number).isEmpty()) {
            EXPECT_TRUE(memory.isEmpty()) << "a block that gave nothing has an empty memory";
        }
        EXPECT_EQ(reply.mACalibration, c.mA);
        EXPECT_EQ(reply.mVCalibration, c.mV);
    }
}

// A lenient row text's pieces fall into the memory's values by position: missing ones stay
// empty, those beyond the last column are dropped.
TEST(MemoryOfRowText, TakesThePiecesByPositionAndLeavesMissingValuesEmpty) {
    const MemorySettings twoPieces = memoryOfRowText("3\tNiMh");
    EXPECT_EQ(twoPieces.number, "3");
    EXPECT_EQ(twoPieces.type, "NiMh");
    // Type is left out because it was the second piece and has a value. The other five fields had
    // no piece and must be empty.
    for (const velmora::MemoryField field : velmora::kMemoryFields)
        if (field != velmora::MemoryField::Type) {
            EXPECT_TRUE(twoPieces[field].isEmpty()) << int(field);
        }
    // Seven columns take a to g, and h and i are dropped without disturbing them.
    const MemorySettings ninePieces = memoryOfRowText("a\tb\tc\td\te\tf\tg\th\ti");
    EXPECT_EQ(cellsOf(ninePieces), QStringList({"a", "b", "c", "d", "e", "f", "g"}));
    EXPECT_TRUE(memoryOfRowText("").isEmpty());
}

// A lone CR, a lone LF and the pair in reverse order are all no line end. Even the MA and MV texts
// must give no calibration then, since no finished line carries them.
TEST_F(ReplyParser, EmptyOrUnterminatedBlockGivesAnEmptyRowAndNoCalibration) {
    for (const QByteArray &text : {QByteArray(), QByteArray("ME:1"), QByteArray("MA:9\rMV:9\n"),
                                   QByteArray("\r"), QByteArray("\n\r")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(parse(text), row({}));
        EXPECT_EQ(m_tail, text) << "nothing without CR LF is consumed";
        EXPECT_FALSE(m_reply.mACalibration.has_value());
        EXPECT_FALSE(m_reply.mVCalibration.has_value());
    }
}

// A reader can add later bytes to the tail and parse again, so half a line end must survive: the
// lone CR in the second case is still waiting for its LF. A finished line that means nothing, such
// as "noise", is consumed all the same.
TEST_F(ReplyParser, LeavesTheUnterminatedTailInTheCallersText) {
    EXPECT_EQ(parse("ME:1\r\nTY:0\r\nCU:5"), row({"1", "NiCd"}));
    EXPECT_EQ(m_tail, "CU:5");
    EXPECT_EQ(parse("ME:2\r\nTY:0\r\n\r"), row({"2", "NiCd"}));
    EXPECT_EQ(m_tail, "\r");
    EXPECT_EQ(parse("ME:2\r\nnoise\r\n"), row({"2"}));
    EXPECT_TRUE(m_tail.isEmpty());
}

TEST_F(ReplyParser, CellsGoByOrderOfArrivalNotByKey) {
    // Without TY every later value moves one column to the left.
    EXPECT_EQ(parse(block({"ME:0", "CU:1200", "TE:45", "DR:10", "TL:3600", "LI:4200"})),
              row({"0", "1200", "45", "10", "3600", "4200", ""}));
    // Without ME the first cell stays empty and the others keep their columns.
    EXPECT_EQ(parse(block({"TY:1", "CU:5", "TE:40"})), row({"", "NiMh", "5", "40"}));
    // A repeated key appends again and pushes the later values right, past the last column.
    QByteArray twice = block({"ME:1", "TY:0", "CU:1", "CU:2", "TE:3", "DR:4", "TL:5", "LI:6"});
    // The row text still holds all eight pieces; the cut to seven happens later, in
    // memoryOfRowText. This call empties `twice`, which is why the block is built again for parse.
    EXPECT_EQ(parseReplyBlock(twice).rowText, "1\tNiCd\t1\t2\t3\t4\t5\t6");
    EXPECT_EQ(parse(block({"ME:1", "TY:0", "CU:1", "CU:2", "TE:3", "DR:4", "TL:5", "LI:6"})),
              row({"1", "NiCd", "1", "2", "3", "4", "5"}));
}

// An ME line throws away the values gathered before it, so the TY:0 ahead of ME:4 does not shift
// CU into the third column. With several ME lines the row is that of the last one.
TEST_F(ReplyParser, MeLineStartsTheRowAfresh) {
    EXPECT_EQ(parse(block({"TY:0", "ME:4", "CU:100"})), row({"4", "100"}));
    EXPECT_EQ(parse(block({"ME:1", "TY:2", "ME:5"})), row({"5"}));
}

TEST_F(ReplyParser, KeysIgnoreCaseAndBlanksValuesLoseBlanksBeforeTheNumber) {
    // Values are rewritten in a plain number form after their blanks are gone: " 1 2 0 0" gives
    // 1200, "+010" gives 10, "3600.0" gives 3600 and "-4.20" gives -4.2. Text after the number is
    // ignored, so "45 C" gives 45.
    EXPECT_EQ(parse(block({"me:2", "t y:1", " C\tU :1 2 0 0", "tE:\t45 C", "Dr:+010", "TL:3600.0",
                           "LI:-4.20"})),
              row({"2", "NiMh", "1200", "45", "10", "3600", "-4.2"}));
    // Further colons belong to the value; the key ends at the first one.
    EXPECT_EQ(parse(block({"ME:7", "CU:5:6", "C:U:9"})), row({"7", "5"}));
    // A non-ASCII byte inside a key is kept, so the key no longer matches.
    EXPECT_EQ(parse(block({"ME:1", "T\xA0Y:2", "CU:3\xB0"})), row({"1", "3"}));
}

// The name is chosen by the number's value, not its spelling, so "1.0", "+2" and "02" all find
// one. Text without a number reads as 0 and therefore shows NiCd. Numbers that have no name, here
// 3 and 2.5, are shown as they are.
TEST_F(ReplyParser, TypeValueIsReadAsANumberThenNamed) {
    struct Case {
        const char *line;
        const char *cell;
    };
    for (const Case &c : {Case{"TY:0", "NiCd"}, Case{"TY:1.0", "NiMh"}, Case{"TY:+2", "LiIon"},
                          Case{"TY:3", "3"}, Case{"TY:x", "NiCd"}, Case{"TY:", "NiCd"},
                          Case{"TY:2.5", "2.5"}, Case{"TY:02", "LiIon"}}) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parse(block({"ME:0", c.line})), row({"0", c.cell}));
    }
}

TEST_F(ReplyParser, CalibrationLinesStandAnywhereWithoutMovingCells) {
    const QStringList expected = row({"3", "LiIon", "500", "40", "5", "900", "420"});
    const std::vector<const char *> memory{"ME:3", "TY:2",   "CU:500", "TE:40",
                                           "DR:5", "TL:900", "LI:420"};
    // Tries the eight places for the calibration pair, from before ME (0) to after LI (7). At
    // place 0 the values must outlive the fresh start that ME gives the row.
    for (size_t at = 0; at <= memory.size(); ++at) {
        SCOPED_TRACE(at);
        QByteArray text;
        // Runs one step past the last memory line so that the pair can also go at the end; the
        // second condition keeps that step from reading beyond the vector.
        for (size_t i = 0; i <= memory.size(); ++i) {
            if (i == at)
                text += block({"MA:02.50", "MV: 4.88 "});
            if (i < memory.size())
                text += block({memory[i]});
        }
        EXPECT_EQ(parse(text), expected);
        EXPECT_EQ(m_reply.mACalibration, "2.5");
        EXPECT_EQ(m_reply.mVCalibration, "4.88");
    }
}

TEST_F(ReplyParser, SetsOnlyTheCalibrationTheBlockCarriesAndTheLastOneWins) {
    // Three MV lines in one block: the last one, 4.9, replaces both the 5 and the "abc" before it,
    // and none of them adds a cell to the row.
    EXPECT_EQ(parse(block({"ME:1", "mv:5", "MV:abc", "MV:4.9"})), row({"1"}));
    EXPECT_EQ(m_reply.mVCalibration, "4.9");
    EXPECT_FALSE(m_reply.mACalibration.has_value());
    parse(block({"MA:x"}));
    EXPECT_EQ(m_reply.mACalibration, "0") << "a value that is no number reads as 0";

    // A block without calibration lines, read after one that had them, must report none: an absent
    // value differs from a value of 0.
    QByteArray text = block({"ME:1"});
    const auto reply = parseReplyBlock(text);
    EXPECT_FALSE(reply.mACalibration.has_value());
    EXPECT_FALSE(reply.mVCalibration.has_value());
}

// Ignored lines must take no column, or TY and CU would land too far right. "M" is not a short
// form of ME, and a line with an empty or blank key counts for nothing even though it has a colon.
TEST_F(ReplyParser, IgnoresOtherKeysAndLinesWithoutAColon) {
    EXPECT_EQ(parse(block({"ME:1", "M:5", ":5", "XX:9", "hello", "", "TY:1", "  :", "CU:2"})),
              row({"1", "NiMh", "2"}));
}

TEST_F(ReplyParser, OnlyAnExactCrLfEndsALine) {
    // The TY part shares the ME line and is lost: the value "1TY:0" reads as 1.
    EXPECT_EQ(parse("ME:1\rTY:0\r\n"), row({"1"}));
    // A lone LF inside a value is a blank like the CR above, so this too reads as "1TY:0" and
    // gives 1.
    EXPECT_EQ(parse("ME:1\nTY:0\r\n"), row({"1"}));
    EXPECT_EQ(parse("ME:1\n\rTY:0\r\n"), row({"1"}));
    // The first CR belongs to the value and is stripped as a blank; the second one pairs with the
    // LF and ends the line. TY therefore stands on its own line and counts.
    EXPECT_EQ(parse("ME:1\r\r\nTY:0\r\n"), row({"1", "NiCd"}));
}

// The lenient reading has no limit on keyed lines, whereas the strict check refuses a block with
// more than ten. parse still expects the refused block's row to match, so the check must read on
// past its limit.
TEST_F(ReplyParser, HandlesKeyedLinesBeyondTheTenth) {
    QByteArray text;
    for (int i = 0; i < 10; ++i)
        text += block({"M:0"});
    text += block({"ME:7", "TY:2", "MV:4.88", "CU:300"}); // keyed lines 11 to 14
    EXPECT_EQ(parse(text), row({"7", "LiIon", "300"}));
    EXPECT_EQ(m_reply.mVCalibration, "4.88");
}

// The 5 that decides the CU value sits at offset 80014, beyond what 16 bits can hold, and the tail
// starts later still. A position kept in 16 bits would cut the value or the tail in the wrong
// place.
TEST_F(ReplyParser, HandlesLinesLongerThanSixteenBitPositions) {
    const QByteArray filler(40000, 'a');
    const QByteArray zeros(40000, '0');
    EXPECT_EQ(parse("XX:" + filler + "\r\nME:3\r\nCU:" + zeros + "5\r\n" + filler),
              row({"3", "5"}));
    EXPECT_EQ(m_tail, filler);
}

} // namespace

namespace {

// Seven keyed lines, each ended, with LI but no calibration. The tests below rely on that count
// when they pass 7 as the learned number of lines, and they append lines directly to it.
const QByteArray kMemory3 = "ME:3\r\nTY:2\r\nCU:500\r\nTE:40\r\nDR:5\r\nTL:900\r\nLI:420\r\n";

} // namespace

// A block has its row keys once ME, TY, CU, TE, DR and TL are on finished lines; LI is not needed.
// It is Complete with all nine keys, and Whole at the learned count or at ten keyed lines. A line
// still under way holds it back from both ends.
TEST(ReplyBlockProgress, EndsEarlyOnlyWhenNothingMoreCanCome) {
    struct Case {
        const char *what;
        QByteArray block;
        velmora::BlockProgress expected;
        int wholeAt = 0; // the keyed lines of the charger's blocks, once learned
    };
    using velmora::BlockProgress;
    // Just finished lines count: kMemory3.chopped(2) loses its last CR LF and so has six of the
    // seven lines expected, and an MV ended by a lone LF is not there yet.
    const Case cases[] = {
        {"empty", "", BlockProgress::LacksRowKeys},
        {"an echo", "S3\r\n", BlockProgress::LacksRowKeys},
        {"up to CU", "ME:3\r\nTY:2\r\nCU:500\r\n", BlockProgress::LacksRowKeys},
        {"row keys, no LI", "ME:3\r\nTY:2\r\nCU:5\r\nTE:4\r\nDR:5\r\nTL:9\r\n",
         BlockProgress::HasRowKeys},
        {"row and LI, no calibration", kMemory3, BlockProgress::HasRowKeys},
        {"every key", kMemory3 + "MA:2.5\r\nMV:4.88\r\n", BlockProgress::Complete},
        {"every key, keys in lower case",
         "me:3\r\nty:2\r\ncu:5\r\nte:4\r\ndr:5\r\ntl:9\r\nli:4\r\n"
         "ma:2\r\nmv:4\r\n",
         BlockProgress::Complete},
        {"every key, last line unterminated", kMemory3 + "MA:2.5\r\nMV:4.88",
         BlockProgress::HasRowKeys},
        {"every key, then a partial line", kMemory3 + "MA:2.5\r\nMV:4.88\r\nX",
         BlockProgress::HasRowKeys},
        {"ten keyed lines of other keys", QByteArray("ZZ:1\r\n").repeated(10),
         BlockProgress::Whole},
        {"as many keyed lines as the charger's blocks have", kMemory3, BlockProgress::Whole, 7},
        {"fewer than the charger's blocks have", kMemory3, BlockProgress::HasRowKeys, 9},
        {"as many, but the last line unterminated", kMemory3.chopped(2), BlockProgress::HasRowKeys,
         7},
        {"MV only on a lone LF", kMemory3 + "MA:2.5\r\nMV:4.88\n", BlockProgress::HasRowKeys},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(velmora::assessReplyBlock(c.block, c.wholeAt), c.expected) << c.what;
        // Nothing more is to come exactly when the block may end now.
        const bool canEnd =
            c.expected == BlockProgress::Complete || c.expected == BlockProgress::Whole;
        // The two functions answer related questions and must not disagree: no line ends to come
        // means the block may end, and a block that may not end must have at least one to come.
        EXPECT_EQ(velmora::lineEndsToCome(c.block, c.wholeAt) == 0, canEnd) << c.what;
    }
}

TEST(ReplyBlockProgress, CountsTheFewestLineEndsBeforeTheBlockCanEnd) {
    struct Case {
        const char *what;
        QByteArray block;
        int wholeAt;
        int expected;
    };
    // With a learned count the answer is that count less the finished keyed lines: 7 - 3 = 4 up to
    // CU. With 0, meaning not learned, it is the smaller of the keys still missing out of nine and
    // the lines left up to ten. Nine ZZ lines miss all nine keys, yet the tenth line would end the
    // block, so the answer is 1.
    const Case cases[] = {
        {"nothing yet, shape unknown: every key", "", 0, 9},
        {"nothing yet, seven-line blocks", "", 7, 7},
        {"up to CU, seven-line blocks", "ME:3\r\nTY:2\r\nCU:500\r\n", 7, 4},
        {"up to CU, shape unknown: six keys missing", "ME:3\r\nTY:2\r\nCU:500\r\n", 0, 6},
        {"a line under way counts as to come", "ME:3\r\nTY:2\r\nCU:5", 7, 5},
        {"a repeated key is a line but no key", "ME:3\r\nME:3\r\n", 0, 8},
        {"ten keyed lines bound an unknown shape", QByteArray("ZZ:1\r\n").repeated(9), 0, 1},
        {"every key, last line under way", kMemory3 + "MA:2.5\r\nMV:4.8", 0, 1},
        {"the learned count reached", kMemory3, 7, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(velmora::lineEndsToCome(c.block, c.wholeAt), c.expected) << c.what;
}

// A block counts only in the form the charger sends: anything else is bad, with its reason, so
// that no value lands in another value's column.
TEST(ReplyBlockCheck, AcceptsOnlyTheChargersFormForTheMemoryAskedFor) {
    struct Case {
        const char *what;
        QByteArray block;
        int memory;
        QString reason; // empty: the block counts
    };
    // The five values that must follow ME, without the optional LI. A case puts its own ME line in
    // front or leaves it out.
    const QByteArray row = "TY:2\r\nCU:500\r\nTE:40\r\nDR:5\r\nTL:900\r\n";
    // Order faults are named before missing lines: a block without TY is reported as CU coming
    // before TY, and "incomplete" appears where the lines present are in order. In the cut-short
    // case TE has no line end and so is listed as missing. The calibration case that passes has
    // exactly ten keyed lines, the most allowed; the refused one has eleven.
    const Case cases[] = {
        {"the memory's block", kMemory3, 3, ""},
        {"without LI", "ME:3\r\n" + row, 3, ""},
        {"ME in another number form", "ME: 03.0\r\n" + row, 3, ""},
        {"calibration and ignored keys anywhere",
         "MA:9\r\nME:3\r\nTY:2\r\nMA:2.5\r\nCU:500\r\nTE:40\r\nX:1\r\nDR:5\r\n"
         "TL:900\r\nMV:4.88\r\n",
         3, ""},
        {"lines without a colon around it", "S3\r\nOK\r\n" + kMemory3 + "junk\r\n", 3, ""},
        {"nothing", "", 3, "no reply"},
        {"another memory's", kMemory3, 4, "belongs to memory 3"},
        {"memory values before the ME line", "TE:1\r\nDR:1\r\n" + kMemory3, 3, "TE came before ME"},
        {"a partial copy run into the ME line", "CU:1ME:3\r\n" + row, 3, "CU came before ME"},
        {"a second ME", kMemory3 + "ME:5\r\n", 3, "ME came twice"},
        {"CU and TE swapped", "ME:3\r\nTY:2\r\nTE:40\r\nCU:500\r\nDR:5\r\nTL:900\r\n", 3,
         "TE came before CU"},
        {"LI before TL", "ME:3\r\nTY:2\r\nCU:500\r\nTE:40\r\nDR:5\r\nLI:4\r\nTL:900\r\n", 3,
         "LI came before TL"},
        {"a repeated CU", "ME:3\r\nTY:2\r\nCU:500\r\nCU:500\r\nTE:40\r\nDR:5\r\nTL:9\r\n", 3,
         "CU came twice"},
        {"a second LI", kMemory3 + "LI:420\r\n", 3, "LI came twice"},
        {"an empty value", "ME:3\r\nTY:2\r\nCU:\r\nTE:40\r\nDR:5\r\nTL:900\r\n", 3,
         "CU has no number"},
        {"a garbled value",
         "ME:3\r\nTY:2\r\nCU:\xb5"
         "1105\r\nTE:40\r\nDR:5\r\nTL:900\r\n",
         3, "CU has no number"},
        {"a calibration value without a number", kMemory3 + "MA:x\r\n", 3, "MA has no number"},
        // Every value a good block gives can be written back: a plain number of at most 15
        // significant digits, as its number form writes it exactly.
        {"fifteen digits and trailing zeros",
         "ME:3\r\nTY:2\r\nCU:123456789012345\r\nTE:40.000\r\nDR:0.0001\r\nTL:900\r\n", 3, ""},
        {"sixteen significant digits",
         "ME:3\r\nTY:2\r\nCU:1234567890123456\r\nTE:40\r\nDR:5\r\nTL:900\r\n", 3,
         "CU: 1234567890123456 cannot be written back as a plain number of at most 15 digits"},
        {"a number that takes an exponent",
         "ME:3\r\nTY:2\r\nCU:1000000000000000\r\nTE:40\r\nDR:5\r\nTL:900\r\n", 3,
         "CU: 1000000000000000 cannot be written back as a plain number of at most 15 digits"},
        {"a small number, with a unit after it",
         "ME:3\r\nTY:2\r\nCU:500\r\nTE:40\r\nDR: 0.0000001 mV\r\nTL:900\r\n", 3,
         "DR: 0.0000001 cannot be written back as a plain number of at most 15 digits"},
        {"digits lost after the 15th", kMemory3 + "MV:4.880000000000001\r\n", 3,
         "MV: 4.880000000000001 cannot be written back as a plain number of at most 15 digits"},
        {"an exponent in the type", "ME:3\r\nTY:1e-9\r\nCU:500\r\nTE:40\r\nDR:5\r\nTL:9\r\n", 3,
         "TY: 1e-9 cannot be written back as a plain number of at most 15 digits"},
        {"an ME without a number", "ME:\r\n" + row, 3, "ME has no number"},
        {"eleven keyed lines", kMemory3 + "MA:1\r\nMV:2\r\nX:1\r\nY:2\r\n", 3,
         "more than 10 keyed lines"},
        {"no ME line", row, 3, "TY came before ME"},
        {"no TY line", "ME:3\r\nCU:500\r\nTE:40\r\nDR:5\r\nTL:900\r\n", 3, "CU came before TY"},
        {"cut short", "ME:3\r\nTY:2\r\nCU:500\r\nTE:4", 3, "incomplete: no TE, DR, TL line"},
        {"only lines without a colon", "S3\r\nOK\r\n", 3,
         "incomplete: no ME, TY, CU, TE, DR, TL line"},
    };
    for (const Case &c : cases) {
        const velmora::BlockCheck check = velmora::checkReplyBlock(c.block, c.memory);
        // An empty reason and a good block must go together, so callers can rely on either one.
        EXPECT_EQ(check.isGood(), c.reason.isEmpty()) << c.what;
        EXPECT_EQ(check.reason(), c.reason) << c.what;
        // Good or bad, the row shows what the lenient reading of the block gives; a good block's
        // calibration is what that reading gives from its ME line on.
        QByteArray whole = c.block;
        EXPECT_EQ(check.memory, memoryOfRowText(parseReplyBlock(whole).rowText)) << c.what;
        // rowStart is used for good blocks alone, since a refused one may have no ME line to start
        // from.
        if (check.isGood()) {
            // Cutting at rowStart leaves out calibration lines before ME, which the lenient
            // reading of the full block would accept.
            QByteArray own = c.block.sliced(check.rowStart);
            const ParsedReply reply = parseReplyBlock(own);
            EXPECT_EQ(check.mACalibration, reply.mACalibration) << c.what;
            EXPECT_EQ(check.mVCalibration, reply.mVCalibration) << c.what;
        }
    }
}

TEST(ReplyBlockCheck, TakesTheRowAndTheCalibrationFromTheBlocksOwnMeLineOn) {
    const QByteArray block = "MA:1.25\r\nS0\r\nME:3\r\nTY:1\r\nCU:0500\r\nTE:40.0\r\nDR:5\r\n"
                             "TL:900\r\nMV:4.88\r\n";
    const velmora::BlockCheck check = velmora::checkReplyBlock(block, 3);
    ASSERT_TRUE(check.isGood()) << check.reason().toStdString();
    EXPECT_EQ(block.sliced(check.rowStart).left(5), "ME:3\r");
    // The row holds the rewritten numbers, 500 for "0500" and 40 for "40.0", and an empty last
    // value because the block has no LI.
    EXPECT_EQ(check.memory, (MemorySettings{"3", "NiMh", "500", "40", "5", "900", ""}));
    // The MA line before the ME line is an echo or a leftover, not this block's calibration.
    EXPECT_FALSE(check.mACalibration.has_value());
    EXPECT_EQ(check.mVCalibration, "4.88");
    // MV alone is not enough: with MA missing, the block does not count as carrying the
    // calibration.
    EXPECT_FALSE(check.carriesCalibration());
}
