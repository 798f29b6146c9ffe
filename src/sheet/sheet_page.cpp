#include "sheet/sheet_page.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace velmora {

namespace {

constexpr qreal kBodyPoints = 10.0;
constexpr qreal kTitlePoints = 16.0;
constexpr qreal kCellPadding = 3.0;
constexpr qreal kGap = 8.0;
// PDF pages at print resolution, so that the text is placed as finely as on a printer.
constexpr int kPdfResolution = 1200;
// Halvings of the scale's range when a sheet must shrink: a thousandth of it is finer than the
// eye sees.
constexpr int kFitSteps = 10;

QTextTableFormat gridFormat() {
    QTextTableFormat format;
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(Qt::darkGray);
    format.setBorder(1);
    format.setBorderCollapse(true);
    format.setCellPadding(kCellPadding);
    format.setCellSpacing(0);
    format.setTopMargin(kGap);
    format.setBottomMargin(kGap);
    return format;
}

// Text cells left, numbers right; headings bold.
void putCell(QTextTable &table, int row, int column, const QString &text, bool heading,
             Qt::Alignment alignment) {
    QTextCursor cursor = table.cellAt(row, column).firstCursorPosition();
    QTextBlockFormat block;
    block.setAlignment(alignment);
    cursor.setBlockFormat(block);
    QTextCharFormat chars;
    chars.setFontWeight(heading ? QFont::Bold : QFont::Normal);
    cursor.insertText(text, chars);
}

void putTable(QTextCursor &cursor, const QStringList &headings, const QList<QStringList> &rows,
              const QList<int> &leftColumns, const QTextLength &width) {
    // Every row is as long as the headings, or as the first row where there are none.
    const int columns = int(!headings.isEmpty() ? headings.size()
                            : rows.isEmpty()    ? 0
                                                : rows.first().size());
    if (columns == 0)
        return;
    const int headingRows = headings.isEmpty() ? 0 : 1;
    QTextTableFormat format = gridFormat();
    format.setWidth(width);
    QTextTable *table = cursor.insertTable(headingRows + int(rows.size()), columns, format);
    auto alignment = [&](int column) {
        return leftColumns.contains(column) ? Qt::AlignLeft : Qt::AlignRight;
    };
    for (int c = 0; c < headings.size(); ++c)
        putCell(*table, 0, c, headings[c], true, alignment(c));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            putCell(*table, headingRows + r, c, rows[r][c], false, alignment(c));
    cursor.movePosition(QTextCursor::End);
}

void putLine(QTextCursor &cursor, const QString &text, qreal points, bool bold, bool italic) {
    QTextCharFormat chars;
    chars.setFontPointSize(points);
    chars.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    chars.setFontItalic(italic);
    QTextBlockFormat block;
    block.setBottomMargin(kGap / 2);
    cursor.insertBlock(block, chars);
    cursor.insertText(text, chars);
}

} // namespace

std::unique_ptr<QTextDocument> sheetDocument(const SettingsSheet &sheet) {
    auto document = std::make_unique<QTextDocument>();
    QFont font = document->defaultFont();
    font.setPointSizeF(kBodyPoints);
    document->setDefaultFont(font);
    document->setDocumentMargin(0);
    document->setMetaInformation(QTextDocument::DocumentTitle, sheet.title);

    QTextCursor cursor(document.get());
    // The first block is there already: the title goes into it.
    QTextCharFormat title;
    title.setFontPointSize(kTitlePoints);
    title.setFontWeight(QFont::Bold);
    QTextBlockFormat titleBlock;
    titleBlock.setBottomMargin(kGap);
    cursor.setBlockFormat(titleBlock);
    cursor.insertText(sheet.title, title);
    putLine(cursor, sheet.portLine, kBodyPoints, false, false);
    putLine(cursor, sheet.dateLine, kBodyPoints, false, false);
    if (!sheet.note.isEmpty())
        putLine(cursor, sheet.note, kBodyPoints, false, true);
    // The number and the type are texts; the rest are numbers.
    // The memories across the page, where a pen finds room for notes; the calibration compact.
    putTable(cursor, sheet.headings, sheet.rows, {0, 1},
             QTextLength(QTextLength::PercentageLength, 100));
    putTable(cursor, {}, sheet.calibration, {0}, QTextLength());
    return document;
}

// The largest scale at which the document, laid out as wide as the page allows at that scale,
// is no taller than the page. A smaller scale makes the text wider and so never taller, which
// lets a bisection find it.
double fittingScale(QTextDocument &document, const QSizeF &page) {
    auto fits = [&](double scale) {
        document.setTextWidth(page.width() / scale);
        return document.size().height() * scale <= page.height();
    };
    if (fits(1.0))
        return 1.0;
    document.setTextWidth(page.width());
    double low = page.height() / document.size().height(); // fits: the wider text is no taller
    double high = 1.0;
    for (int step = 0; step < kFitSteps; ++step) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    fits(low); // the layout of the scale chosen
    return low;
}

double paintSheet(const SettingsSheet &sheet, QPainter &painter, const QRectF &page) {
    const std::unique_ptr<QTextDocument> document = sheetDocument(sheet);
    // Fonts are measured on the device painted on, in its pixels.
    document->documentLayout()->setPaintDevice(painter.device());
    const double scale = fittingScale(*document, page.size());
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    document->drawContents(&painter);
    painter.restore();
    return scale;
}

bool printSheet(const SettingsSheet &sheet, QPagedPaintDevice &device) {
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The painter's origin is the printable area's corner.
    const QRectF page(QPointF(0, 0),
                      device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    paintSheet(sheet, painter, page);
    return painter.end();
}

QPageSize::PageSizeId localPaper(const QLocale &locale) {
    return locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                   : QPageSize::A4;
}

QByteArray sheetPdf(const SettingsSheet &sheet, const QLocale &locale) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfResolution);
        writer.setPageSize(QPageSize(localPaper(locale)));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(sheet.title);
        writer.setCreator(QStringLiteral("PIC Velmora Controller"));
        if (!printSheet(sheet, writer))
            return {};
    } // the writer finishes the file as it goes
    return bytes;
}

} // namespace velmora
