/*
 * Builds the printed sheet as text, ready to lay out. Stored values are copied as they stand; the
 * one computed column is the charge, which deliverableCharge works out from current and time and
 * deliverableChargeText rounds and formats.
 */
#include "sheet/settings_sheet.h"

#include "model/number_form.h"
#include "model/table_headings.h"

#include <QCoreApplication>

#include <cmath>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::SettingsSheet)
};

constexpr double kSecondsPerHour = 3600.0;
// Below this the tenth of a mAh still says something; above it, it is only noise.
constexpr double kWholeFrom = 100.0;

// The number a value is, when the whole text is one and not negative.
std::optional<double> usableNumber(const QString &text) {
    if (!isOneNumber(text))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok); // the C locale's grammar: the period, the exponent
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

// The cells follow the order of the headings in makeSettingsSheet: number, written values, charge.
// A change to one order needs the same change in the other.
QStringList memoryRow(const MemorySettings &memory) {
    QStringList row{memory.number};
    for (const MemoryField field : kWrittenFields)
        row << memory[field];
    row << deliverableChargeText(memory.current, memory.time);
    return row;
}

} // namespace

std::optional<double> deliverableCharge(const QString &current, const QString &time) {
    const std::optional<double> milliAmps = usableNumber(current);
    const std::optional<double> seconds = usableNumber(time);
    if (!milliAmps || !seconds)
        return std::nullopt;
    // 1000 mA for 5400 s is 1000 * 1.5 = 1500 mAh. Dividing the seconds first keeps the
    // intermediate value small; a product that still overflows becomes infinite and is turned away
    // below.
    const double charge = *milliAmps * (*seconds / kSecondsPerHour);
    if (!std::isfinite(charge))
        return std::nullopt;
    return charge + 0.0; // no "-0" from a "-0" current
}

QString deliverableChargeText(const QString &current, const QString &time) {
    const std::optional<double> charge = deliverableCharge(current, time);
    if (!charge)
        return QStringLiteral("\u2013");
    // Rounded first, so 99.96 counts as the 100 it prints as.
    const double tenths = std::round(*charge * 10.0) / 10.0;
    // 500 mA for 300 s is 41.67 mAh, rounded to 41.7 and printed with one decimal; 150.3 prints as
    // "150".
    QString text = QString::number(tenths, 'f', tenths < kWholeFrom ? 1 : 0);
    // A whole figure below 100 comes out as "50.0" and is shortened to "50".
    if (text.endsWith(QLatin1String(".0")))
        text.chop(2);
    return text;
}

SettingsSheet makeSettingsSheet(const SheetSource &source) {
    SettingsSheet sheet;
    sheet.title = Texts::tr("PIC Velmora Controller: charger settings");
    sheet.portLine = Texts::tr("Port: %1").arg(source.port);
    sheet.dateLine =
        Texts::tr("Date: %1").arg(source.locale.toString(source.date, QLocale::LongFormat));
    if (source.unsavedEdits)
        sheet.note = Texts::tr("The table held changes that were neither written to the charger "
                               "nor saved to a file; this sheet shows them.");
    sheet.headings << memoryColumnName(kNumberColumn);
    for (const MemoryField field : kWrittenFields)
        sheet.headings << memoryFieldName(field);
    sheet.headings << Texts::tr("Charge (mAh)");
    for (const MemorySettings &memory : source.settings.memories)
        sheet.rows << memoryRow(memory);
    for (const CalibrationField field : kCalibrationFields)
        sheet.calibration << QStringList{calibrationFieldName(field),
                                         source.settings.calibration[field]};
    return sheet;
}

// The text "en" is itself translated, so each translation supplies its own locale name; with no
// translation installed, "en" stays and the date is in English.
QLocale programLocale() {
    return QLocale(Texts::tr("en", "the locale whose date form the printed sheet uses: the "
                                   "language of this translation"));
}

} // namespace velmora
