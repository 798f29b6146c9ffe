#pragma once

#include "sheet/settings_sheet.h"

#include <QByteArray>
#include <QLocale>
#include <QPageSize>
#include <QRectF>

#include <memory>

class QPagedPaintDevice;
class QPainter;
class QTextDocument;

namespace velmora {

// The sheet laid out as a document: the values go in as plain text, so nothing a value holds is
// read as markup.
std::unique_ptr<QTextDocument> sheetDocument(const SettingsSheet &sheet);

// Paints the sheet into `page`, in the painter's device coordinates, scaled down where it would
// not fit, so that it stays on one page however long its values are. Gives the scale used.
double paintSheet(const SettingsSheet &sheet, QPainter &painter, const QRectF &page);

// Paints the sheet on the device's one page; false when the device could not begin painting.
bool printSheet(const SettingsSheet &sheet, QPagedPaintDevice &device);

// The paper a user of `locale` has at hand: Letter where the locale measures in US units, A4
// elsewhere.
QPageSize::PageSizeId localPaper(const QLocale &locale);

// The sheet as the bytes of a one-page PDF on the paper of `locale` (the system's, not the
// translation's: an English window in Germany prints on A4); empty when it could not be made.
QByteArray sheetPdf(const SettingsSheet &sheet, const QLocale &locale);

} // namespace velmora
