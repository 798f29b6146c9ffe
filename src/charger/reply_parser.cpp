#include "charger/reply_parser.h"

#include "charger/charger_protocol.h"
#include "model/calibration_fields.h"
#include "model/memory_table.h"
#include "model/number_form.h"

#include <QByteArrayView>
#include <QList>

#include <algorithm>

namespace velmora {

namespace {

constexpr QByteArrayView kLineEnd("\r\n");
constexpr QChar kCellSeparator = QLatin1Char('\t');

QString cleanText(QByteArrayView bytes) {
    return StripBlanks(QString::fromLatin1(bytes));
}

void handleKeyedLine(const QString &key, const QString &value, ParsedReply &reply) {
    if (key == QLatin1String("ME")) {
        reply.rowText = value;
    } else if (key == QLatin1String("TY")) {
        reply.rowText += kCellSeparator;
        reply.rowText += protocol::typeName(value);
    } else if (key == QLatin1String("CU") || key == QLatin1String("TE") ||
               key == QLatin1String("DR") || key == QLatin1String("TL") ||
               key == QLatin1String("LI")) {
        reply.rowText += kCellSeparator;
        reply.rowText += value;
    } else if (key == QLatin1String("MA")) {
        reply.mACalibration = value;
    } else if (key == QLatin1String("MV")) {
        reply.mVCalibration = value;
    }
    // "M", the empty key and unknown keys carry nothing for us.
}

// Calls `take(key, value)` with the raw key and value of every complete keyed line, in order:
// the bytes before and after the first colon of a line ended by an exact CR LF.
template <typename Take> void forEachKeyedLine(QByteArrayView block, Take take) {
    qsizetype lineStart = 0;
    for (;;) {
        const qsizetype cr = block.indexOf(kLineEnd, lineStart);
        if (cr < 0)
            return;
        const QByteArrayView line = block.sliced(lineStart, cr - lineStart);
        lineStart = cr + kLineEnd.size();
        const qsizetype colon = line.indexOf(':');
        if (colon >= 0)
            take(line.first(colon), line.sliced(colon + 1));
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
    forEachKeyedLine(block, [&](QByteArrayView key, QByteArrayView value) {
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

BlockProgress assessReplyBlock(QByteArrayView block) {
    // Called for every piece that arrives, so it looks at the keys' bytes only: no text, no
    // number form. One bit per key of kEveryKey.
    unsigned seen = 0;
    int keyedLineCount = 0;
    forEachKeyedLine(block, [&](QByteArrayView rawKey, QByteArrayView) {
        ++keyedLineCount;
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
                seen |= 1u << k;
    });
    const unsigned everyKey = (1u << kEveryKey.size()) - 1;
    const unsigned rowKeys = (1u << kRowKeys.size()) - 1; // kEveryKey begins with them
    if (block.endsWith(kLineEnd) && (keyedLineCount >= kMaxKeyedLines || seen == everyKey))
        return BlockProgress::Complete;
    return (seen & rowKeys) == rowKeys ? BlockProgress::HasRowKeys : BlockProgress::LacksRowKeys;
}

BlockCheck checkReplyBlock(QByteArrayView block, int memoryIndex) {
    BlockCheck check;
    if (block.isEmpty()) {
        check.verdict = BlockCheck::Verdict::NoReply;
        return check;
    }
    QList<KeyedLine> lines = keyedLines(block);
    // Placement starts afresh at the last ME line, so only what follows it makes the row.
    qsizetype lastMe = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].key == QLatin1String("ME"))
            lastMe = i;
    if (lastMe >= 0 && lines[lastMe].value != QString::number(memoryIndex)) {
        check.verdict = BlockCheck::Verdict::OtherMemory;
        check.reportedMemory = lines[lastMe].value;
        return check;
    }
    // Without an ME line the whole block is looked at, so the message names what else is missing.
    const QList<KeyedLine> row = lastMe >= 0 ? lines.mid(lastMe) : lines;
    if (lastMe < 0)
        check.missingKeys << QStringLiteral("ME");
    for (const QString &key : kRowKeys.mid(1)) {
        const bool found = std::any_of(row.cbegin(), row.cend(),
                                       [&](const KeyedLine &line) { return line.key == key; });
        if (!found)
            check.missingKeys << key;
    }
    if (!check.missingKeys.isEmpty())
        check.verdict = BlockCheck::Verdict::Incomplete;
    return check;
}

QMap<QString, QString> replyValues(QByteArrayView block) {
    QMap<QString, QString> values;
    for (const KeyedLine &line : keyedLines(block))
        values.insert(line.key, line.value);
    return values;
}

QString BlockCheck::reason() const {
    switch (verdict) {
    case Verdict::Good:
        return {};
    case Verdict::NoReply:
        return QStringLiteral("no reply");
    case Verdict::OtherMemory:
        return QStringLiteral("belongs to memory %1").arg(reportedMemory);
    case Verdict::Incomplete:
        return QStringLiteral("incomplete: no %1 line").arg(missingKeys.join(QStringLiteral(", ")));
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
