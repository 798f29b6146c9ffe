#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QStringList>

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

// How far a reply block has come while it arrives, judged from its complete lines.
enum class BlockProgress {
    // Some of the row keys ME, TY, CU, TE, DR and TL are still missing.
    LacksRowKeys,
    // The row keys are there, but the charger may still be sending.
    HasRowKeys,
    // The block ends with CR LF and holds every key the charger sends (ME, TY, CU, TE, DR, TL,
    // LI, MA and MV) or ten keyed lines: nothing more is to be expected.
    Complete,
};
BlockProgress assessReplyBlock(QByteArrayView block);

// Whether a collected block is the reply of the memory asked for. It belongs to memory n when
// its (last) ME value, in number form, is n; it is complete when that ME line is followed by the
// row keys TY, CU, TE, DR and TL (LI is never written, so a block without it still counts).
struct BlockCheck {
    enum class Verdict { Good, NoReply, OtherMemory, Incomplete };
    Verdict verdict = Verdict::Good;
    QString reportedMemory;  // OtherMemory: the ME value the block carries
    QStringList missingKeys; // Incomplete: the row keys that did not come, ME included
    bool isGood() const { return verdict == Verdict::Good; }
    // Why the block does not count, for the user: "no reply", "belongs to memory 4",
    // "incomplete: no TY, CU line". Empty for a good block.
    QString reason() const;
};
BlockCheck checkReplyBlock(QByteArrayView block, int memoryIndex);

// The value of every key in the block's keyed lines, in number form, by upper-cased key; the
// last line of a key wins.
QMap<QString, QString> replyValues(QByteArrayView block);

// Parses the block as parseReplyBlock does, appends exactly one row to `table` (with all cells
// empty if the block gave none) and sets the calibration fields the block carried; fields it did
// not carry keep their text.
void ParseMemoryReply(QByteArray &text, MemoryTable &table, CalibrationFields &calibration);

} // namespace velmora
