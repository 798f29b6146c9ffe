#pragma once

#include "model/charger_settings.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// `text` without every character whose code is 32 or below (spaces, TAB, CR, LF and the other
// control characters), wherever it stands. Every other character stays, in order.
QString stripBlanks(const QString &text);

// Every reading of a reply block below goes through one scan of its keyed lines. A line ends
// only at an exact CR LF, and a line without a colon is skipped. For a keyed line the key is the
// part before the first colon without blanks, upper-cased, and the value is the rest without
// blanks, read in number form. The bytes are Latin-1, one character each.

// What one reply block gives when read leniently, as it came: the row text (the memory's number
// and values in the order they came, separated by TAB) and the calibration values it carried,
// if any.
struct ParsedReply {
    QString rowText;
    std::optional<QString> mACalibration;
    std::optional<QString> mVCalibration;
};

// Reads one reply block leniently. Consumes `text` from the front: on return it holds only what
// followed the last CR LF, the unterminated tail, which is never interpreted. By key:
// - "ME": the row text becomes the value, dropping what earlier lines gathered;
// - "TY": TAB and the type name of the value;
// - "CU", "TE", "DR", "TL", "LI": TAB and the value;
// - "MA", "MV": the calibration value (the last such line of the block wins);
// - any other key: nothing.
// There is no limit on the number of keyed lines or on the block's length.
ParsedReply parseReplyBlock(QByteArray &text);

// The memory a lenient row text shows: its pieces by position, the number first and then the
// values in column order; missing pieces leave values empty, pieces beyond the last are dropped.
MemorySettings memoryOfRowText(const QString &rowText);

// How far a reply block has come while it arrives, judged from its complete lines.
enum class BlockProgress {
    // Some of the memory's keys ME, TY, CU, TE, DR and TL are still missing.
    LacksRowKeys,
    // The memory's keys are there, but the charger may still be sending.
    HasRowKeys,
    // The block ends with CR LF and holds every key the charger sends (ME, TY, CU, TE, DR, TL,
    // LI, MA and MV): nothing more is to be expected, though lines without a colon may follow.
    Complete,
    // The block ends with CR LF and holds ten keyed lines, or as many as `wholeAt`, the count of
    // the charger's blocks learned from its first one: it cannot grow any more.
    Whole,
};
BlockProgress assessReplyBlock(QByteArrayView block, int wholeAt = 0);
// The fewest line ends (CR LF) still to come before assessReplyBlock() can find the block
// Complete or Whole: 0 once it is, and at least 1 before.
int lineEndsToCome(QByteArrayView block, int wholeAt = 0);

// Whether a collected block is the reply of the memory asked for, in the form the charger sends
// it, and the memory it shows. Keyed lines before the block's ME line belong to no memory: a
// calibration value or an ignored key there is passed over, a memory value there makes the block
// bad. From the ME line on: exactly one each of TY, CU, TE, DR and TL in this order, then at most
// one LI; MA, MV and ignored keys anywhere. ME, every memory value and every calibration value
// must begin with a number (a value with none is a bad block, never "0"), every memory and
// calibration value must have a plain number form (hasPlainNumberForm()), and the block holds at
// most ten keyed lines. Only the lines from the ME line on count, for the memory and for the
// calibration.
struct BlockCheck {
    enum class Verdict { Good, NoReply, OtherMemory, Malformed };
    Verdict verdict = Verdict::Good;
    QString reportedMemory; // OtherMemory: the ME value the block carries
    // Malformed: what is wrong, for the user ("TE came before CU", "CU has no number",
    // "incomplete: no TY, CU line").
    QString problem;
    // The memory the block shows, the type as its name and the numbers in number
    // form. Good: the values the check accepted, the LiIon value empty when the block had no LI
    // line. Otherwise what came, read leniently as parseReplyBlock() reads the whole block, so a
    // bad block's memory shows what the charger sent. Both readings agree on a good block.
    MemorySettings memory;
    // Good: where the block's ME line starts; the memory and the calibration are read from there.
    qsizetype rowStart = 0;
    std::optional<QString> mACalibration; // Good: the block's MA value from its ME line on
    std::optional<QString> mVCalibration;
    int keyedLines = 0; // Good: how many keyed lines the whole block holds
    bool isGood() const { return verdict == Verdict::Good; }
    bool carriesCalibration() const { return mACalibration && mVCalibration; }
    // Why the block does not count, for the user: "no reply", "belongs to memory 4",
    // "TE came before CU". Empty for a good block.
    QString reason() const;
};
BlockCheck checkReplyBlock(QByteArrayView block, int memoryIndex);

} // namespace velmora
