#include "app/program_language.h"
#include "qt_printers.h"
#include "sheet/settings_sheet.h"
#include "sheet/sheet_page.h"
#include "sheet_fixture.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTranslator>

#include <gtest/gtest.h>

#include <cmath>

using namespace velmora;

namespace {

const QString kDash = QStringLiteral("\u2013");

TEST(DeliverableCharge, IsCurrentTimesTimeInHoursOrADashWithoutAUsableFigure) {
    const struct {
        const char *current; // mA
        const char *time;    // s
        const char *text;
        double mAh; // NAN where there is no figure
    } cases[] = {
        {"500", "3600", "500", 500},
        {"800", "5400", "1200", 1200},
        {"250", "100", "6.9", 250.0 / 36}, // a tenth kept below 100 mAh
        {"1000", "36", "10", 10},          // whole tenths lose their ".0"
        {"99.96", "3600", "100", 99.96},   // rounded before the form is chosen
        {"123.44", "3600", "123", 123.44}, // whole mAh from 100 on
        {"0.5", "7200", "1", 1},
        {".5", "3600", "0.5", 0.5},
        {"1e3", "3600", "1000", 1000}, // the number form's exponent
        {"1200", "0", "0", 0},
        {"-0", "3600", "0", 0}, // no "-0"
        {"", "3600", "\u2013", NAN},
        {"500", "", "\u2013", NAN},
        {"fast", "3600", "\u2013", NAN},
        {"500", "12 s", "\u2013", NAN},  // a number with a text after it
        {" 500", "3600", "\u2013", NAN}, // a blank in front is not sent as a number either
        {"0,5", "3600", "\u2013", NAN},  // only the period is a decimal point
        {"-500", "3600", "\u2013", NAN},
        {"500", "-60", "\u2013", NAN},
        {"1e308", "1e308", "\u2013", NAN}, // out of range
        {"1e999", "1", "\u2013", NAN},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.current) + " mA for " + c.time + " s");
        EXPECT_EQ(deliverableChargeText(QString::fromUtf8(c.current), QString::fromUtf8(c.time)),
                  QString::fromUtf8(c.text));
        const std::optional<double> charge =
            deliverableCharge(QString::fromUtf8(c.current), QString::fromUtf8(c.time));
        ASSERT_EQ(charge.has_value(), !std::isnan(c.mAh));
        if (charge) {
            EXPECT_NEAR(*charge, c.mAh, 1e-9);
        }
    }
}

SheetSource benchSource(const QLocale &locale) {
    return {sheet_test::benchSettings(), QStringLiteral("COM3"), QDate(2026, 3, 14), locale, false};
}

// The document's text, one line per block or cell.
QStringList documentLines(const SettingsSheet &sheet) {
    QStringList lines = sheetDocument(sheet)->toPlainText().split(QRegularExpression("[\n\u2029]"));
    lines.removeAll(QString());
    return lines;
}

TEST(SettingsSheet, HoldsEveryMemoryWithItsChargeTheCalibrationThePortAndTheDate) {
    // Without a translation the date is written as English writes it, whatever the system's.
    const SettingsSheet sheet = makeSettingsSheet(benchSource(programLocale()));
    EXPECT_EQ(sheet.title, "PIC Velmora Controller: charger settings");
    EXPECT_EQ(sheet.portLine, "Port: COM3");
    EXPECT_EQ(sheet.dateLine, "Date: Saturday, March 14, 2026");
    EXPECT_TRUE(sheet.note.isEmpty());
    EXPECT_EQ(sheet.headings, QStringList({"#", "Type", "Current (mA)", "Temp (C)", "Drop (mV)",
                                           "Time (s)", "Charge (mAh)"}));
    EXPECT_EQ(sheet.rows, sheet_test::kBenchRows);
    EXPECT_EQ(sheet.calibration,
              QList<QStringList>({{"mA/AD calibration", "2.5"}, {"mV/AD calibration", "4.88"}}));

    // The page shows all of it in reading order, the values as plain text (the markup in
    // memory 9's type stays text).
    QStringList expected{sheet.title, sheet.portLine, sheet.dateLine};
    expected << sheet.headings;
    for (const QStringList &row : sheet.rows)
        for (const QString &cell : row)
            if (!cell.isEmpty())
                expected << cell;
    expected << "mA/AD calibration"
             << "2.5"
             << "mV/AD calibration"
             << "4.88";
    EXPECT_EQ(documentLines(sheet), expected);
}

TEST(SettingsSheet, SaysWhenItShowsChangesNeitherWrittenNorSaved) {
    SheetSource source = benchSource(QLocale(QLocale::English));
    source.unsavedEdits = true;
    const SettingsSheet sheet = makeSettingsSheet(source);
    EXPECT_TRUE(sheet.note.contains("neither written to the charger nor saved"))
        << sheet.note.toStdString();
    EXPECT_TRUE(documentLines(sheet).contains(sheet.note));
}

TEST(SettingsSheet, HoldsOnlyTheMemoriesTheTableHolds) {
    SheetSource source = benchSource(QLocale(QLocale::English));
    source.settings.memories.resize(3);
    source.settings.calibration = {};
    const SettingsSheet sheet = makeSettingsSheet(source);
    EXPECT_EQ(sheet.rows, sheet_test::kBenchRows.mid(0, 3));
    EXPECT_EQ(sheet.calibration,
              QList<QStringList>({{"mA/AD calibration", ""}, {"mV/AD calibration", ""}}));
}

class GermanSheet : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(installProgramLanguage(*qApp, {QStringLiteral("de-DE")}), "de");
    }
    void TearDown() override {
        for (QTranslator *translator :
             qApp->findChildren<QTranslator *>(Qt::FindDirectChildrenOnly))
            delete translator;
    }
};

TEST_F(GermanSheet, SpeaksTheWindowsLanguageAndWritesTheDateItsWay) {
    EXPECT_EQ(programLocale().language(), QLocale::German);
    const SettingsSheet sheet = makeSettingsSheet(benchSource(programLocale()));
    EXPECT_EQ(sheet.title, "PIC Velmora Controller: Ladegerät-Einstellungen");
    EXPECT_EQ(sheet.portLine, "Schnittstelle: COM3");
    EXPECT_EQ(sheet.dateLine, "Datum: Samstag, 14. März 2026");
    EXPECT_EQ(sheet.headings, QStringList({"#", "Typ", "Strom (mA)", "Temp. (°C)", "Abfall (mV)",
                                           "Zeit (s)", "Ladung (mAh)"}));
    // The values stay as the table shows them; the figures keep the table's decimal point.
    EXPECT_EQ(sheet.rows, sheet_test::kBenchRows);
    EXPECT_EQ(sheet.calibration,
              QList<QStringList>({{"mA/AD-Kalibrierung", "2.5"}, {"mV/AD-Kalibrierung", "4.88"}}));
}

} // namespace
