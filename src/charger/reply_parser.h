#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace velmora {

class MemoryTable;
class CalibrationFields;

// `text` without every character whose code is 32 or below (spaces, TAB, CR, LF and the other
// control characters), wherever it stands. Every other character stays, in order.
QString StripBlanks(const QString &text);

// What one reply block gives: the new table row (cells separated by TAB) and the calibration
// values it carried, if any.
struct ParsedReply {
    QString rowText;
    std::optional<QString> mACalibration;
    std::optional<QString> mVCalibration;
};

// Parses one reply block. Consumes `text` from the front: on return it holds only what followed
// the last CR LF, the unterminated tail, which is never interpreted. A line ends only at an exact
// CR LF; a line without a colon is skipped. For a keyed line the key is the part before the first
// colon without blanks, upper-cased, and the value is the number form of the rest without blanks:
// - "ME": the row text becomes the value, dropping what earlier lines gathered;
// - "TY": TAB and the type name of the value;
// - "CU", "TE", "DR", "TL", "LI": TAB and the value;
// - "MA", "MV": the calibration value (the last such line of the block wins);
// - any other key: nothing.
// There is no limit on the number of keyed lines or on the block's length.
// The bytes are Latin-1, one character each.
ParsedReply parseReplyBlock(QByteArray &text);

// Parses the block as parseReplyBlock does, appends exactly one row to `table` (with all cells
// empty if the block gave none) and sets the calibration fields the block carried; fields it did
// not carry keep their text.
void ParseMemoryReply(QByteArray &text, MemoryTable &table, CalibrationFields &calibration);

} // namespace velmora
