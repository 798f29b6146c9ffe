#include "charger/reply_parser.h"

#include "charger/charger_protocol.h"
#include "model/number_form.h"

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
constexpr int kMaxKeyedLines = 10;

// The keys a block may carry, numbered: ME, then the memory values in the order a block carries
// them, then the calibration values; every other key is kNoKey.
constexpr int kNoKey = -1;
constexpr int kMeKey = 0;
constexpr int kFirstFieldKey = 1;
constexpr int kFirstCalibrationKey = kFirstFieldKey + int(kMemoryFieldWire.size());
constexpr int kKeyCount = kFirstCalibrationKey + int(kCalibrationFieldWire.size());

constexpr const char *keyText(int key) {
    if (key == kMeKey)
        return kMemoryKey;
    if (key < kFirstCalibrationKey)
        return kMemoryFieldWire[std::size_t(key - kFirstFieldKey)].key;
    return kCalibrationFieldWire[std::size_t(key - kFirstCalibrationKey)].key;
}

std::optional<MemoryField> fieldOfKey(int key) {
    if (key < kFirstFieldKey || key >= kFirstCalibrationKey)
        return std::nullopt;
    return kMemoryFieldWire[std::size_t(key - kFirstFieldKey)].field;
}

std::optional<CalibrationField> calibrationOfKey(int key) {
    if (key < kFirstCalibrationKey)
        return std::nullopt;
    return kCalibrationFieldWire[std::size_t(key - kFirstCalibrationKey)].field;
}

// The key a line's bytes before its colon name, without blanks and in upper case. Every key we
// know is two ASCII letters, so this looks at bytes only: a byte above 127 never upper-cases
// into one of them, and any longer or shorter key is none of them.
int keyOf(QByteArrayView rawKey) {
    char key[2];
    int length = 0;
    for (const char c : rawKey) {
        if (static_cast<unsigned char>(c) <= 32)
            continue;
        if (length == 2)
            return kNoKey;
        key[length++] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    if (length != 2)
        return kNoKey;
    for (int k = 0; k < kKeyCount; ++k)
        if (key[0] == keyText(k)[0] && key[1] == keyText(k)[1])
            return k;
    return kNoKey;
}

// One complete keyed line: its key, its raw value and where the line starts in the block.
struct KeyedLine {
    int key;
    QByteArrayView value;
    qsizetype start;
};

// The one scan of a block: calls `take(line)` for every complete keyed line, in order, a line
// being the bytes up to an exact CR LF and keyed when it holds a colon.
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
            take(KeyedLine{keyOf(line.first(colon)), line.sliced(colon + 1), start});
    }
}

// A value without blanks, not yet in number form.
QString valueText(QByteArrayView value) {
    return stripBlanks(QString::fromLatin1(value));
}

// The lenient reading, one keyed line at a time.
struct LenientReading {
    ParsedReply reply;

    void take(const KeyedLine &line) {
        if (line.key == kNoKey)
            return; // "M", the empty key and unknown keys carry nothing for us
        const QString value = numberForm(valueText(line.value));
        if (line.key == kMeKey) {
            reply.rowText = value;
        } else if (const auto field = fieldOfKey(line.key)) {
            reply.rowText += kCellSeparator;
            reply.rowText += *field == MemoryField::Type ? protocol::typeName(value) : value;
        } else if (const auto calibration = calibrationOfKey(line.key)) {
            (*calibration == CalibrationField::MilliAmps ? reply.mACalibration
                                                         : reply.mVCalibration) = value;
        }
    }
};

// The keys a block's complete keyed lines carry (bit k for key k) and how many keyed lines it
// holds. Called for every piece that arrives, so it reads no value.
struct KeysSeen {
    unsigned seen = 0;
    int keyedLineCount = 0;
};

KeysSeen keysSeen(QByteArrayView block) {
    KeysSeen keys;
    forEachKeyedLine(block, [&](const KeyedLine &line) {
        ++keys.keyedLineCount;
        if (line.key != kNoKey)
            keys.seen |= 1u << line.key;
    });
    return keys;
}

constexpr unsigned kEveryKeyBits = (1u << kKeyCount) - 1;
// ME and the written values: the keys a memory cannot do without.
constexpr unsigned kRowKeyBits = (1u << (kFirstFieldKey + int(kWrittenFields.size()))) - 1;

int wholeCount(int wholeAt) {
    return wholeAt > 0 ? std::min(wholeAt, kMaxKeyedLines) : kMaxKeyedLines;
}

} // namespace

BlockProgress assessReplyBlock(QByteArrayView block, int wholeAt) {
    const KeysSeen keys = keysSeen(block);
    if (block.endsWith(kLineEnd) && keys.keyedLineCount >= wholeCount(wholeAt))
        return BlockProgress::Whole;
    if (block.endsWith(kLineEnd) && keys.seen == kEveryKeyBits)
        return BlockProgress::Complete;
    return (keys.seen & kRowKeyBits) == kRowKeyBits ? BlockProgress::HasRowKeys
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

BlockCheck malformed(const QString &problem) {
    BlockCheck check;
    check.verdict = BlockCheck::Verdict::Malformed;
    check.problem = problem;
    return check;
}

// "incomplete: no DR, TL line"; without `firstMissing` the ME line is missing too.
QString incomplete(std::optional<std::size_t> firstMissing) {
    QStringList missing;
    if (!firstMissing)
        missing << QLatin1String(kMemoryKey);
    for (std::size_t i = firstMissing.value_or(0); i < kWrittenFields.size(); ++i)
        missing << QLatin1String(wireOf(kWrittenFields[i]).key);
    return Texts::tr("incomplete: no %1 line").arg(missing.join(QStringLiteral(", ")));
}

// The strict reading of a block's keyed lines; the verdict, and for a good block its memory and
// calibration.
BlockCheck judge(const QList<KeyedLine> &lines, int memoryIndex) {
    if (lines.size() > kMaxKeyedLines)
        return malformed(Texts::tr("more than %1 keyed lines").arg(kMaxKeyedLines));
    qsizetype me = 0;
    for (; me < lines.size() && lines[me].key != kMeKey; ++me) {
        if (fieldOfKey(lines[me].key))
            return malformed(Texts::tr("%1 came before ME").arg(keyText(lines[me].key)));
    }
    if (me == lines.size())
        return malformed(incomplete(std::nullopt));
    const QString number = valueText(lines[me].value);
    if (!beginsWithNumber(number))
        return malformed(Texts::tr("ME has no number"));
    BlockCheck check;
    check.memory.number = numberForm(number);
    if (check.memory.number != QString::number(memoryIndex)) {
        check.verdict = BlockCheck::Verdict::OtherMemory;
        check.reportedMemory = check.memory.number;
        return check;
    }
    check.rowStart = lines[me].start;
    std::size_t expected = 0; // the memory value that must come next, in reply order
    for (qsizetype i = me + 1; i < lines.size(); ++i) {
        const KeyedLine &line = lines[i];
        if (line.key == kMeKey)
            return malformed(Texts::tr("ME came twice"));
        if (line.key == kNoKey)
            continue; // an ignored key
        const QString key = QLatin1String(keyText(line.key));
        const QString value = valueText(line.value);
        if (!beginsWithNumber(value))
            return malformed(Texts::tr("%1 has no number").arg(key));
        // A file or backup that held the value in number form could not write it back.
        if (!hasPlainNumberForm(value))
            return malformed(
                Texts::tr("%1: %2 cannot be written back as a plain number of at most 15 digits")
                    .arg(key, value.left(readNumberShape(value).exponentEnd)));
        if (const auto calibration = calibrationOfKey(line.key)) {
            (*calibration == CalibrationField::MilliAmps ? check.mACalibration
                                                         : check.mVCalibration) = numberForm(value);
            continue;
        }
        const MemoryField field = *fieldOfKey(line.key);
        const std::size_t index = std::size_t(field);
        if (index < expected)
            return malformed(Texts::tr("%1 came twice").arg(key));
        if (index > expected) {
            return malformed(Texts::tr("%1 came before %2")
                                 .arg(key, QLatin1String(wireOf(kMemoryFields[expected]).key)));
        }
        const QString read = numberForm(value);
        check.memory[field] = field == MemoryField::Type ? protocol::typeName(read) : read;
        ++expected;
    }
    if (expected < kWrittenFields.size())
        return malformed(incomplete(expected));
    check.keyedLines = int(lines.size());
    return check;
}

} // namespace

BlockCheck checkReplyBlock(QByteArrayView block, int memoryIndex) {
    if (block.isEmpty()) {
        BlockCheck check;
        check.verdict = BlockCheck::Verdict::NoReply;
        return check;
    }
    QList<KeyedLine> lines;
    forEachKeyedLine(block, [&](const KeyedLine &line) { lines.append(line); });
    BlockCheck check = judge(lines, memoryIndex);
    if (!check.isGood()) {
        // The memory shows what came.
        LenientReading reading;
        for (const KeyedLine &line : lines)
            reading.take(line);
        check.memory = memoryOfRowText(reading.reply.rowText);
    }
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

QString stripBlanks(const QString &text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() > 32)
            result += c;
    }
    return result;
}

ParsedReply parseReplyBlock(QByteArray &text) {
    LenientReading reading;
    forEachKeyedLine(text, [&](const KeyedLine &line) { reading.take(line); });
    // What follows the last CR LF is an unterminated tail, left for the caller.
    const qsizetype lastEnd = QByteArrayView(text).lastIndexOf(kLineEnd);
    text.remove(0, lastEnd < 0 ? 0 : lastEnd + kLineEnd.size());
    return reading.reply;
}

MemorySettings memoryOfRowText(const QString &rowText) {
    const QStringList cells = rowText.split(kCellSeparator);
    MemorySettings memory;
    memory.number = cells.value(kNumberColumn);
    for (const MemoryField field : kMemoryFields)
        memory[field] = cells.value(columnOf(field));
    return memory;
}

} // namespace velmora
