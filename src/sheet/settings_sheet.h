#pragma once

#include "model/charger_settings.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// The charge in mAh that a memory's current (mA) gives until its timer (s) ends; nothing when
// either is not one number, is negative or the product is out of range, so that no wrong figure
// goes on paper.
std::optional<double> deliverableCharge(const QString &current, const QString &time);
// The same as the sheet prints it: one decimal below 100 mAh, whole mAh from there, the period as
// decimal point like every other number of the table; a dash where there is no figure.
QString deliverableChargeText(const QString &current, const QString &time);

// What goes on the sheet, taken from the table as it stands.
struct SheetSource {
    ChargerSettings settings;
    // The port as the window's title names it: "COM3", "/dev/ttyUSB0", "simulator".
    QString port;
    QDate date;
    // The language the date is written in; the texts follow the installed translation.
    QLocale locale;
    // The table holds edits that reached neither the charger nor a file.
    bool unsavedEdits = false;
};

// The sheet's texts, in the program's language: what is printed, as data.
struct SettingsSheet {
    QString title;
    QString portLine;
    QString dateLine;
    // Empty unless the table held unsaved edits.
    QString note;
    // "#", the written values' headings as the table shows them, and the charge.
    QStringList headings;
    // One row per memory held, in memory order.
    QList<QStringList> rows;
    // The two calibration values: the name and the value.
    QList<QStringList> calibration;
};

SettingsSheet makeSettingsSheet(const SheetSource &source);

// The locale of the installed translation, for the sheet's date: it follows the window's
// language, not the system's formats.
QLocale programLocale();

} // namespace velmora
