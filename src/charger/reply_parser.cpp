#include "charger/reply_parser.h"

#include "charger/charger_protocol.h"
#include "model/calibration_fields.h"
#include "model/memory_table.h"
#include "model/number_form.h"

#include <QByteArrayView>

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

} // namespace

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
    const QByteArrayView block(text);
    qsizetype lineStart = 0;
    for (;;) {
        const qsizetype cr = block.indexOf(kLineEnd, lineStart);
        if (cr < 0)
            break;
        // The line runs up to and including its CR; blank removal drops the CR again.
        const QByteArrayView line = block.sliced(lineStart, cr + 1 - lineStart);
        lineStart = cr + kLineEnd.size();

        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QString key = cleanText(line.first(colon)).toUpper();
        const QString value = numberForm(cleanText(line.sliced(colon + 1)));
        handleKeyedLine(key, value, reply);
    }
    text.remove(0, lineStart);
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
