/*
 * Decides which settings can go to the charger and turns accepted ones into command texts. The
 * check functions near the end run the fields through typeTextProblem() or numberTextProblem() and
 * gather a WriteProblem for each refused one, so the user sees all of them at once. A check hands
 * out checked values only when it found no problem; commandTexts() then builds the commands from
 * those values alone. A check with problems is put into words by summary() and message().
 */
#include "charger/write_check.h"

#include <algorithm>

#include "charger/charger_protocol.h"
#include "model/number_form.h"

#include <QCoreApplication>
#include <QStringList>

#include <utility>

namespace velmora {

namespace {

// Gives plain functions a tr(). Translations are looked up under the context named here, so
// changing that name loses them.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::WriteCheck)
};

// Texts longer than this are cut in messages, so one pasted paragraph cannot bury the others.
constexpr qsizetype kShownTextLength = 40;

// A text of 40 characters stays whole; one of 41 becomes its first 40 and an ellipsis.
QString shown(const QString &text) {
    if (text.size() <= kShownTextLength)
        return text;
    return text.left(kShownTextLength) + QChar(0x2026);
}

// Tabs, line ends and no-break spaces count too, at either end of the text as well as inside it.
bool hasBlank(const QString &text) {
    for (QChar c : text)
        if (c.isSpace())
            return true;
    return false;
}

} // namespace

// The reason is worded to follow the quoted text in describe(): "Lead" is not NiCd, NiMh or LiIon.
// Only checkedTypeCode() decides; the tests after it just pick the wording.
std::optional<QString> typeTextProblem(const QString &text) {
    if (protocol::checkedTypeCode(text))
        return std::nullopt;
    if (text.isEmpty())
        return Texts::tr("is empty; the type is NiCd, NiMh or LiIon");
    if (hasBlank(text))
        return Texts::tr("has a blank in it; the type is NiCd, NiMh or LiIon");
    return Texts::tr("is not NiCd, NiMh or LiIon");
}

// Narrow tests come before general ones, so that "1,5" is told about its comma and not merely that
// it is no plain number.
std::optional<QString> numberTextProblem(const QString &text) {
    if (text.isEmpty())
        return Texts::tr("is empty");
    if (hasBlank(text))
        return Texts::tr("has a blank in it");
    if (text.contains(QLatin1Char(',')))
        return Texts::tr("has a comma; the decimal point is a period");
    if (text.count(QLatin1Char('.')) > 1)
        return Texts::tr("has more than one period");
    // A plain decimal number is a mantissa of the number grammar with nothing after it.
    const NumberShape shape = readNumberShape(text);
    if (shape.mantissaEnd != text.size())
        return Texts::tr("is not a plain decimal number");
    // Refuses both ".5" and "5.".
    if (shape.hasPeriod && (shape.digitsBeforePeriod == 0 || shape.digitsAfterPeriod == 0))
        return Texts::tr("needs a digit on each side of the period");
    if (!shape.isNumber())
        return Texts::tr("is not a plain decimal number");
    // The charger reports the value back in number form, and a read must take the very same
    // value: otherwise the write can never be confirmed, nor its backup written back.
    if (!hasPlainNumberForm(text)) {
        // The digit count goes first: 1234567890123456 has 16 digits and is also too large, and is
        // reported for its digits.
        return significantDigitCount(text) > 15
                   ? Texts::tr("has more than 15 significant digits")
                   : Texts::tr("is outside the plain numbers from 0.0001 up to below "
                               "1000000000000000");
    }
    return std::nullopt;
}

WriteProblem::WriteProblem(Place place, QString text, QString reason)
    : place(place), text(std::move(text)), reason(std::move(reason)) {}

QString WriteProblem::describe() const {
    switch (place.kind()) {
    case Place::Kind::MemoryValue:
        // The three strings go in with a single arg() call, so a "%4" inside the user's text stays
        // as typed. Chained calls would take it for a placeholder.
        return Texts::tr("memory %1, %2: \"%3\" %4")
            .arg(place.memoryIndex())
            .arg(memoryFieldName(place.field()), shown(text), reason);
    case Place::Kind::Calibration:
        return Texts::tr("%1: \"%2\" %3")
            .arg(calibrationFieldName(place.calibrationField()), shown(text), reason);
    case Place::Kind::Memory:
    case Place::Kind::Table:
        break;
    }
    return reason;
}

// The select must come first: the value commands carry a letter and a value but no memory number.
QList<QByteArray> CheckedMemory::commandTexts() const {
    QList<QByteArray> texts{protocol::selectCommand(index)};
    for (const MemoryField field : kWrittenFields)
        texts << protocol::valueCommand(wireOf(field).letter, sent[field]);
    return texts;
}

QList<QByteArray> CheckedCalibration::commandTexts() const {
    QList<QByteArray> texts;
    for (const CalibrationField field : kCalibrationFields)
        texts << protocol::valueCommand(wireOf(field).letter, sent[field]);
    return texts;
}

QString WriteCheck::summary() const {
    if (passed())
        return {};
    // The table as a whole is not a value: "3 values" must count only memory and calibration
    // values.
    const auto values = std::count_if(problems.begin(), problems.end(),
                                      [](const auto &problem) { return !problem.place.isTable(); });
    const bool table = values < problems.size();
    // Without a loaded translation tr() fills in %n but picks no plural form, so a single value
    // has its own text.
    const QString valuesText = values == 1
                                   ? Texts::tr("1 value cannot be written")
                                   : Texts::tr("%n values cannot be written", "", int(values));
    if (!table)
        return Texts::tr("NOTHING SENT: %1.").arg(valuesText);
    if (values == 0)
        return Texts::tr("NOTHING SENT: the table lacks memories.");
    return Texts::tr("NOTHING SENT: the table lacks memories and %1.").arg(valuesText);
}

QString WriteCheck::message() const {
    if (passed())
        return {};
    // The summary above it has said that nothing was sent.
    QStringList lines{Texts::tr("Correct this first:")};
    if (problems.size() > 1)
        lines.front() = Texts::tr("Correct these first:");
    for (const WriteProblem &problem : problems)
        lines.append(problem.describe());
    return lines.join(QLatin1Char('\n'));
}

namespace {

// Checks one memory, appending its problems; gives the checked values when it has none.
std::optional<CheckedMemory> checkMemory(int index, const MemorySettings &memory,
                                         QList<WriteProblem> &problems) {
    // The list may already hold problems of earlier memories, so growth, not emptiness, tells
    // whether this one failed.
    const qsizetype before = problems.size();
    CheckedMemory checked;
    checked.index = index;
    for (const MemoryField field : kWrittenFields) {
        const QString &text = memory[field];
        const bool isType = field == MemoryField::Type;
        // A type is sent as its code, a number exactly as typed. The code can be dereferenced
        // because typeTextProblem() finds nothing only when checkedTypeCode() gives one.
        if (const auto reason = isType ? typeTextProblem(text) : numberTextProblem(text))
            problems.append({Place::memoryValue(index, field), text, *reason});
        else
            checked.sent[field] = isType ? *protocol::checkedTypeCode(text) : text;
    }
    if (problems.size() != before)
        return std::nullopt;
    return checked;
}

std::optional<CheckedCalibration> checkCalibration(const CalibrationSettings &calibration,
                                                   QList<WriteProblem> &problems) {
    const qsizetype before = problems.size();
    for (const CalibrationField field : kCalibrationFields)
        if (const auto reason = numberTextProblem(calibration[field]))
            problems.append({Place::calibration(field), calibration[field], *reason});
    if (problems.size() != before)
        return std::nullopt;
    return CheckedCalibration{calibration};
}

// The table place keeps this problem out of summary()'s count of values, and describe() gives its
// reason alone.
WriteProblem tableProblem(const QString &reason) {
    return {Place::table(), {}, reason};
}

} // namespace

WriteCheck checkMemoryWrite(int index, const ChargerSettings &settings) {
    WriteCheck check;
    // Must precede the access to memories[index]. An index within the charger's range but without
    // a row gets its number in the message; one outside it, such as -1, counts as no choice.
    if (!settings.holdsMemory(index) || index >= kMemoryCount) {
        check.problems.append(
            tableProblem(index >= 0 && index < kMemoryCount
                             ? Texts::tr("the table holds no row for memory %1").arg(index)
                             : Texts::tr("no memory row is chosen to write")));
        return check;
    }
    if (const auto memory = checkMemory(index, settings.memories[index], check.problems))
        check.memories.append(*memory);
    return check;
}

WriteCheck checkCalibrationWrite(const CalibrationSettings &calibration) {
    WriteCheck check;
    check.calibration = checkCalibration(calibration, check.problems);
    return check;
}

namespace {

// Write ALL's check, with the calibration or without it.
WriteCheck checkTenMemories(const ChargerSettings &settings,
                            const CalibrationSettings *calibration) {
    WriteCheck check;
    if (settings.memories.isEmpty())
        check.problems.append(tableProblem(Texts::tr(
            "Write ALL needs all ten memories, and the table holds none: read the charger or "
            "load a file first")));
    else if (const auto missing = missingMemories(settings))
        check.problems.append(
            tableProblem(Texts::tr("Write ALL needs all ten memories: %1").arg(*missing)));
    QList<CheckedMemory> memories;
    // A short table still has its present rows checked, while rows beyond kMemoryCount are neither
    // checked nor written.
    const int count = qMin(int(settings.memories.size()), kMemoryCount);
    for (int index = 0; index < count; ++index)
        if (const auto memory = checkMemory(index, settings.memories[index], check.problems))
            memories.append(*memory);
    std::optional<CheckedCalibration> checkedCalibration;
    if (calibration)
        checkedCalibration = checkCalibration(*calibration, check.problems);
    // One refused field anywhere withholds all memories and the calibration, so a partial Write
    // ALL cannot come out of here.
    if (check.passed()) {
        check.memories = memories;
        check.calibration = checkedCalibration;
    }
    return check;
}

} // namespace

WriteCheck checkWriteAll(const ChargerSettings &settings) {
    return checkTenMemories(settings, &settings.calibration);
}

// The calibration is not looked at, so a bad value there does not hold back the memories as it
// does in checkWriteAll().
WriteCheck checkWriteAllMemories(const ChargerSettings &settings) {
    return checkTenMemories(settings, nullptr);
}

} // namespace velmora
