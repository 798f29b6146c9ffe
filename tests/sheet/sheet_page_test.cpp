#include "sheet/settings_sheet.h"
#include "sheet/sheet_page.h"
#include "sheet_fixture.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

SettingsSheet benchSheet() {
    return makeSettingsSheet({sheet_test::benchSettings(), QStringLiteral("/dev/ttyUSB0"),
                              QDate(2026, 3, 14), QLocale(QLocale::English), true});
}

// Values long enough that the sheet at its own size would run far past one page.
SettingsSheet longSheet() {
    ChargerSettings settings = sheet_test::benchSettings();
    for (MemorySettings &memory : settings.memories)
        memory.type = QStringLiteral("a type name nobody would type ").repeated(20);
    return makeSettingsSheet({settings, QStringLiteral("/dev/ttyUSB0"), QDate(2026, 3, 14),
                              QLocale(QLocale::English), false});
}

// The pages of a PDF as Qt writes it: each is one object of type Page, the page tree Pages.
int pdfPageCount(const QByteArray &pdf) {
    return int(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page(?![a-zA-Z])")));
}

TEST(SheetPdf, IsOnePageHoweverLongTheValues) {
    for (const SettingsSheet &sheet : {benchSheet(), longSheet()}) {
        const QByteArray pdf = sheetPdf(sheet, QLocale(QLocale::English));
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
        EXPECT_EQ(pdfPageCount(pdf), 1);
    }
}

TEST(SheetPdf, TakesThePaperOfTheLocale) {
    EXPECT_EQ(localPaper(QLocale(QLocale::English, QLocale::UnitedStates)), QPageSize::Letter);
    EXPECT_EQ(localPaper(QLocale(QLocale::German, QLocale::Germany)), QPageSize::A4);
    EXPECT_EQ(localPaper(QLocale(QLocale::English, QLocale::UnitedKingdom)), QPageSize::A4);
    const QByteArray letter =
        sheetPdf(benchSheet(), QLocale(QLocale::English, QLocale::UnitedStates));
    const QByteArray a4 = sheetPdf(benchSheet(), QLocale(QLocale::German, QLocale::Germany));
    // The media box in points: 612 x 792 for Letter, 595 x 842 for A4.
    const QRegularExpression box("/MediaBox \\[0 0 (\\d+)(?:\\.0*)? (\\d+)(?:\\.0*)?\\]");
    const QRegularExpressionMatch letterBox = box.match(QString::fromLatin1(letter));
    const QRegularExpressionMatch a4Box = box.match(QString::fromLatin1(a4));
    ASSERT_TRUE(letterBox.hasMatch() && a4Box.hasMatch());
    EXPECT_EQ(letterBox.captured(1) + "x" + letterBox.captured(2), "612x792");
    EXPECT_EQ(a4Box.captured(1) + "x" + a4Box.captured(2), "595x842");
}

// Where the painting left ink: the rows from the first to the last that are not white.
struct Ink {
    int top = -1;
    int bottom = -1;
    int right = -1;
};
Ink inkOf(const QImage &image) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                if (ink.top < 0)
                    ink.top = y;
                ink.bottom = y;
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

QImage paintedOn(const SettingsSheet &sheet, const QRectF &page, double *scale) {
    QImage image(600, 1200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    *scale = paintSheet(sheet, painter, page);
    return image;
}

TEST(SheetPage, StaysInsideThePageAndShrinksOnlyWhatWouldNotFit) {
    const QRectF page(50, 50, 500, 700); // the image below and beside it must stay white
    double scale = 0;
    const Ink bench = inkOf(paintedOn(benchSheet(), page, &scale));
    EXPECT_EQ(scale, 1.0);
    EXPECT_GE(bench.top, 50);
    EXPECT_LT(bench.bottom, 750);
    EXPECT_LT(bench.right, 550);

    const Ink long_ = inkOf(paintedOn(longSheet(), page, &scale));
    EXPECT_LT(scale, 1.0);
    EXPECT_GE(long_.top, 50);
    EXPECT_LT(long_.bottom, 750);
    EXPECT_LT(long_.right, 550);
    // Shrunk to the page, not beyond: it still fills most of its height.
    EXPECT_GT(long_.bottom, 50 + 700 * 3 / 4);
}

} // namespace
