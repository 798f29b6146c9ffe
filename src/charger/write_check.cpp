#include "charger/write_check.h"

#include <algorithm>

#include "charger/charger_protocol.h"
#include "model/memory_values.h"
#include "model/number_form.h"

#include <QCoreApplication>
#include <QStringList>

#include <iterator>
#include <utility>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::WriteCheck)
};

// Texts longer than this are cut in messages, so one pasted paragraph cannot bury the others.
constexpr qsizetype kShownTextLength = 40;

QString shown(const QString &text) {
    if (text.size() <= kShownTextLength)
        return text;
    return text.left(kShownTextLength) + QChar(0x2026);
}

bool hasBlank(const QString &text) {
    for (QChar c : text)
        if (c.isSpace())
            return true;
    return false;
}

} // namespace

std::optional<QString> typeTextProblem(const QString &text) {
    if (protocol::checkedTypeCode(text))
        return std::nullopt;
    if (text.isEmpty())
        return Texts::tr("is empty; the type is NiCd, NiMh or LiIon");
    if (hasBlank(text))
        return Texts::tr("has a blank in it; the type is NiCd, NiMh or LiIon");
    return Texts::tr("is not NiCd, NiMh or LiIon");
}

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
    if (shape.hasPeriod && (shape.digitsBeforePeriod == 0 || shape.digitsAfterPeriod == 0))
        return Texts::tr("needs a digit on each side of the period");
    if (!shape.isNumber())
        return Texts::tr("is not a plain decimal number");
    return std::nullopt;
}

QString WriteProblem::describe() const {
    switch (kind) {
    case Kind::Cell:
        return Texts::tr("memory %1, %2: \"%3\" %4")
            .arg(memoryIndex)
            .arg(memoryColumnName(column), shown(text), reason);
    case Kind::Calibration:
        return Texts::tr("%1: \"%2\" %3").arg(calibrationFieldName(field), shown(text), reason);
    case Kind::Table:
        break;
    }
    return reason;
}

std::array<QString, 5> CheckedMemory::values() const {
    return {typeCode, current, temperature, drop, time};
}

QList<QByteArray> CheckedMemory::commandTexts() const {
    QList<QByteArray> texts{protocol::selectCommand(index)};
    const std::array<QString, 5> sent = values();
    for (int i = 0; i < kWrittenValueCount; ++i)
        texts << protocol::valueCommand(kMemoryValues[i].letter, sent[std::size_t(i)]);
    return texts;
}

QList<QByteArray> CheckedCalibration::commandTexts() const {
    return {protocol::valueCommand(kCalibrationValues[0].letter, mA),
            protocol::valueCommand(kCalibrationValues[1].letter, mV)};
}

QString WriteCheck::summary() const {
    if (passed())
        return {};
    // The table as a whole is not a value: "3 values" must count only cells and fields.
    const auto values = std::count_if(problems.begin(), problems.end(), [](const auto &problem) {
        return problem.kind != WriteProblem::Kind::Table;
    });
    const bool table = values < problems.size();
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

// Checks one memory row, appending its problems; gives the checked values when it has none.
std::optional<CheckedMemory> checkRow(int index, const MemoryTable &table,
                                      QList<WriteProblem> &problems) {
    const int row = index + 1;
    const qsizetype before = problems.size();
    auto refuse = [&](int column, const QString &text, const QString &reason) {
        problems.append({WriteProblem::Kind::Cell, index, column, {}, text, reason});
    };
    CheckedMemory memory;
    memory.index = index;
    const QString type = table.TextMatrix(row, kTypeColumn);
    if (const auto reason = typeTextProblem(type))
        refuse(kTypeColumn, type, *reason);
    else
        memory.typeCode = *protocol::checkedTypeCode(type);
    // The number columns after Type, in the order of the values they hold.
    QString *values[] = {&memory.current, &memory.temperature, &memory.drop, &memory.time};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const int column = kMemoryValues[i + 1].column;
        const QString text = table.TextMatrix(row, column);
        if (const auto reason = numberTextProblem(text))
            refuse(column, text, *reason);
        *values[i] = text;
    }
    if (problems.size() != before)
        return std::nullopt;
    return memory;
}

std::optional<CheckedCalibration> checkCalibration(const CalibrationFields &fields,
                                                   QList<WriteProblem> &problems) {
    const qsizetype before = problems.size();
    const CheckedCalibration calibration{fields.mACalibration(), fields.mVCalibration()};
    const std::pair<CalibrationField, QString> values[] = {
        {CalibrationField::MilliAmps, calibration.mA},
        {CalibrationField::MilliVolts, calibration.mV}};
    for (const auto &[field, text] : values)
        if (const auto reason = numberTextProblem(text))
            problems.append({WriteProblem::Kind::Calibration, -1, -1, field, text, *reason});
    if (problems.size() != before)
        return std::nullopt;
    return calibration;
}

WriteProblem tableProblem(const QString &reason) {
    WriteProblem problem;
    problem.kind = WriteProblem::Kind::Table;
    problem.reason = reason;
    return problem;
}

} // namespace

WriteCheck checkMemoryWrite(int index, const MemoryTable &table) {
    WriteCheck check;
    if (!holdsMemoryRow(table, index)) {
        check.problems.append(
            tableProblem(index >= 0 && index < MemoryTable::kMemoryRows
                             ? Texts::tr("the table holds no row for memory %1").arg(index)
                             : Texts::tr("no memory row is chosen to write")));
        return check;
    }
    if (const auto memory = checkRow(index, table, check.problems))
        check.memories.append(*memory);
    return check;
}

WriteCheck checkCalibrationWrite(const CalibrationFields &calibration) {
    WriteCheck check;
    check.calibration = checkCalibration(calibration, check.problems);
    return check;
}

namespace {

// Write ALL's check, with the calibration or without it.
WriteCheck checkTenMemories(const MemoryTable &table, const CalibrationFields *calibration) {
    WriteCheck check;
    if (holdsNoMemories(table))
        check.problems.append(tableProblem(Texts::tr(
            "Write ALL needs all ten memories, and the table holds none: read the charger or "
            "load a file first")));
    else if (const auto missing = missingMemoryRows(table))
        check.problems.append(
            tableProblem(Texts::tr("Write ALL needs all ten memories: %1").arg(*missing)));
    QList<CheckedMemory> memories;
    const int rows = qMin(table.Rows() - 1, int(MemoryTable::kMemoryRows));
    for (int index = 0; index < rows; ++index)
        if (const auto memory = checkRow(index, table, check.problems))
            memories.append(*memory);
    std::optional<CheckedCalibration> checkedCalibration;
    if (calibration)
        checkedCalibration = checkCalibration(*calibration, check.problems);
    if (check.passed()) {
        check.memories = memories;
        check.calibration = checkedCalibration;
    }
    return check;
}

} // namespace

WriteCheck checkWriteAll(const MemoryTable &table, const CalibrationFields &calibration) {
    return checkTenMemories(table, &calibration);
}

WriteCheck checkWriteAllMemories(const MemoryTable &table) {
    return checkTenMemories(table, nullptr);
}

} // namespace velmora
