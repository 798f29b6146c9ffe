#include "charger/reply_parser.h"

#include "charger/charger_protocol.h"
#include "model/calibration_fields.h"
#include "model/memory_table.h"
#include "model/memory_values.h"
#include "model/number_form.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QList>

#include <algorithm>
#include <bit>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::ReplyParser)
};

constexpr QByteArrayView kLineEnd("\r\n");
constexpr QChar kCellSeparator = QLatin1Char('\t');

QString cleanText(QByteArrayView bytes) {
    return StripBlanks(QString::fromLatin1(bytes));
}

void handleKeyedLine(const QString &key, const QString &value, ParsedReply &reply) {
    if (key == QLatin1String(kMemoryKey)) {
        reply.rowText = value;
        return;
    }
    for (const MemoryValue &memoryValue : kMemoryValues) {
        if (key != QLatin1String(memoryValue.key))
            continue;
        reply.rowText += kCellSeparator;
        reply.rowText += memoryValue.column == kTypeColumn ? protocol::typeName(value) : value;
        return;
    }
    if (key == QLatin1String(kCalibrationValues[0].key))
        reply.mACalibration = value;
    else if (key == QLatin1String(kCalibrationValues[1].key))
        reply.mVCalibration = value;
    // "M", the empty key and unknown keys carry nothing for us.
}

// Calls `take(key, value, start)` with the raw key and value of every complete keyed line, in
// order, and where the line starts: the bytes before and after the first colon of a line ended by
// an exact CR LF.
template <typename Take> void forEachKeyedLine(QByteArrayView block, Take take) {
    qsizetype lineStart = 0;
    for (;;) {
        const qsizetype cr = block.indexOf(kLineEnd, lineStart);
        if (cr < 0)
            return;
        const QByteArrayView line = block.sliced(lineStart, cr - lineStart);
        const qsizetype start = lineStart;
        lineStart = cr + kLineEnd.size();
        const qsizetype colon = line.indexOf(':');
        if (colon >= 0)
            take(line.first(colon), line.sliced(colon + 1), start);
    }
}

// The keys of a block's keyed lines, upper-cased and without blanks, with their values in
// number form.
struct KeyedLine {
    QString key;
    QString value;
};
QList<KeyedLine> keyedLines(QByteArrayView block) {
    QList<KeyedLine> lines;
    forEachKeyedLine(block, [&](QByteArrayView key, QByteArrayView value, qsizetype) {
        lines.append({cleanText(key).toUpper(), numberForm(cleanText(value))});
    });
    return lines;
}

const QStringList kRowKeys{QStringLiteral("ME"), QStringLiteral("TY"), QStringLiteral("CU"),
                           QStringLiteral("TE"), QStringLiteral("DR"), QStringLiteral("TL")};
const QStringList kEveryKey =
    kRowKeys + QStringList{QStringLiteral("LI"), QStringLiteral("MA"), QStringLiteral("MV")};
constexpr int kMaxKeyedLines = 10;

} // namespace

namespace {

// The keys a block's complete keyed lines carry (one bit per key of kEveryKey) and how many
// keyed lines it holds.
struct KeysSeen {
    unsigned seen = 0;
    int keyedLineCount = 0;
};

KeysSeen keysSeen(QByteArrayView block) {
    // Called for every piece that arrives, so it looks at the keys' bytes only: no text, no
    // number form.
    KeysSeen keys;
    forEachKeyedLine(block, [&](QByteArrayView rawKey, QByteArrayView, qsizetype) {
        ++keys.keyedLineCount;
        char key[2];
        int length = 0;
        for (const char c : rawKey) {
            if (static_cast<unsigned char>(c) <= 32)
                continue;
            if (length == 2) {
                length = 3; // longer than any key we look for
                break;
            }
            key[length++] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        }
        if (length != 2)
            return;
        for (qsizetype k = 0; k < kEveryKey.size(); ++k)
            if (kEveryKey[k] == QLatin1String(key, 2))
                keys.seen |= 1u << k;
    });
    return keys;
}

const unsigned kEveryKeyBits = (1u << kEveryKey.size()) - 1;

int wholeCount(int wholeAt) {
    return wholeAt > 0 ? std::min(wholeAt, kMaxKeyedLines) : kMaxKeyedLines;
}

} // namespace

BlockProgress assessReplyBlock(QByteArrayView block, int wholeAt) {
    const KeysSeen keys = keysSeen(block);
    const unsigned rowKeys = (1u << kRowKeys.size()) - 1; // kEveryKey begins with them
    if (block.endsWith(kLineEnd) && keys.keyedLineCount >= wholeCount(wholeAt))
        return BlockProgress::Whole;
    if (block.endsWith(kLineEnd) && keys.seen == kEveryKeyBits)
        return BlockProgress::Complete;
    return (keys.seen & rowKeys) == rowKeys ? BlockProgress::HasRowKeys
                                            : BlockProgress::LacksRowKeys;
}

int lineEndsToCome(QByteArrayView block, int wholeAt) {
    const KeysSeen keys = keysSeen(block);
    if (block.endsWith(kLineEnd) &&
        (keys.keyedLineCount >= wholeCount(wholeAt) || keys.seen == kEveryKeyBits))
        return 0;
    // Each key not yet seen needs a line of its own; a line under way needs its end.
    const int missingKeys = std::popcount(kEveryKeyBits & ~keys.seen);
    const int toWhole = wholeCount(wholeAt) - keys.keyedLineCount;
    return std::max(1, std::min(missingKeys, toWhole));
}

namespace {

// Where a key stands among the memory values (0 for TY to 5 for LI), or -1.
int memoryValueIndex(const QString &key) {
    for (std::size_t i = 0; i < kMemoryValues.size(); ++i)
        if (key == QLatin1String(kMemoryValues[i].key))
            return int(i);
    return -1;
}

std::optional<QString> *calibrationSlot(const QString &key, BlockCheck &check) {
    if (key == QLatin1String(kCalibrationValues[0].key))
        return &check.mACalibration;
    if (key == QLatin1String(kCalibrationValues[1].key))
        return &check.mVCalibration;
    return nullptr;
}

BlockCheck malformed(const QString &problem) {
    BlockCheck check;
    check.verdict = BlockCheck::Verdict::Malformed;
    check.problem = problem;
    return check;
}

// "incomplete: no DR, TL line"; from -1 on, the ME line is missing too.
QString incomplete(int firstMissing) {
    QStringList missing;
    if (firstMissing < 0) {
        missing << QLatin1String(kMemoryKey);
        firstMissing = 0;
    }
    for (int i = firstMissing; i < kWrittenValueCount; ++i)
        missing << QLatin1String(kMemoryValues[i].key);
    return Texts::tr("incomplete: no %1 line").arg(missing.join(QStringLiteral(", ")));
}

} // namespace

BlockCheck checkReplyBlock(QByteArrayView block, int memoryIndex) {
    if (block.isEmpty()) {
        BlockCheck check;
        check.verdict = BlockCheck::Verdict::NoReply;
        return check;
    }
    struct Line {
        QString key;
        QString value; // without blanks, not yet in number form
        qsizetype start;
    };
    QList<Line> lines;
    forEachKeyedLine(block, [&](QByteArrayView key, QByteArrayView value, qsizetype start) {
        lines.append({cleanText(key).toUpper(), cleanText(value), start});
    });
    if (lines.size() > kMaxKeyedLines)
        return malformed(Texts::tr("more than %1 keyed lines").arg(kMaxKeyedLines));
    const QString memoryKey = QLatin1String(kMemoryKey);
    qsizetype me = 0;
    for (; me < lines.size() && lines[me].key != memoryKey; ++me) {
        if (memoryValueIndex(lines[me].key) >= 0)
            return malformed(Texts::tr("%1 came before ME").arg(lines[me].key));
    }
    if (me == lines.size())
        return malformed(incomplete(-1));
    if (!beginsWithNumber(lines[me].value))
        return malformed(Texts::tr("ME has no number"));
    BlockCheck check;
    check.cells[0] = numberForm(lines[me].value);
    if (check.cells[0] != QString::number(memoryIndex)) {
        check.verdict = BlockCheck::Verdict::OtherMemory;
        check.reportedMemory = check.cells[0];
        return check;
    }
    check.rowStart = lines[me].start;
    int expected = 0; // the memory value that must come next
    for (qsizetype i = me + 1; i < lines.size(); ++i) {
        const Line &line = lines[i];
        if (line.key == memoryKey)
            return malformed(Texts::tr("ME came twice"));
        const int index = memoryValueIndex(line.key);
        std::optional<QString> *calibration = calibrationSlot(line.key, check);
        if (index < 0 && !calibration)
            continue; // an ignored key
        if (!beginsWithNumber(line.value))
            return malformed(Texts::tr("%1 has no number").arg(line.key));
        if (calibration) {
            *calibration = numberForm(line.value);
            continue;
        }
        if (index < expected)
            return malformed(Texts::tr("%1 came twice").arg(line.key));
        if (index > expected) {
            return malformed(Texts::tr("%1 came before %2")
                                 .arg(line.key, QLatin1String(kMemoryValues[expected].key)));
        }
        check.cells[kMemoryValues[index].column] = numberForm(line.value);
        ++expected;
    }
    if (expected < kWrittenValueCount)
        return malformed(incomplete(expected));
    check.keyedLines = int(lines.size());
    return check;
}

QString BlockCheck::reason() const {
    switch (verdict) {
    case Verdict::Good:
        return {};
    case Verdict::NoReply:
        return Texts::tr("no reply");
    case Verdict::OtherMemory:
        return Texts::tr("belongs to memory %1").arg(reportedMemory);
    case Verdict::Malformed:
        return problem;
    }
    return {};
}

QString StripBlanks(const QString &text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() > 32)
            result += c;
    }
    return result;
}

ParsedReply parseReplyBlock(QByteArray &text) {
    ParsedReply reply;
    for (const KeyedLine &line : keyedLines(text))
        handleKeyedLine(line.key, line.value, reply);
    // What follows the last CR LF is an unterminated tail, left for the caller.
    const qsizetype lastEnd = QByteArrayView(text).lastIndexOf(kLineEnd);
    text.remove(0, lastEnd < 0 ? 0 : lastEnd + kLineEnd.size());
    return reply;
}

void ParseMemoryReply(QByteArray &text, MemoryTable &table, CalibrationFields &calibration) {
    const ParsedReply reply = parseReplyBlock(text);
    table.AddItem(reply.rowText);
    if (reply.mACalibration)
        calibration.setMACalibration(*reply.mACalibration);
    if (reply.mVCalibration)
        calibration.setMVCalibration(*reply.mVCalibration);
}

} // namespace velmora
