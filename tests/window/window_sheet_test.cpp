/*
 * Drives the window's settings sheet end to end: what it holds, how it is exported to PDF and how
 * it is printed. Most tests fill the memory table through its model, load canned answers into the
 * shared prompts object, trigger a menu action by its object name, then look at what was left
 * behind: files in the fixture's folder, the status line, an error box or the print dialog.
 * Answers have to be set before the trigger, because the export asks its questions and finishes
 * while the trigger call runs. The print tests have a second stage, since the action returns with
 * the dialog still open and the test then accepts or rejects it.
 */
#include "../sheet/sheet_fixture.h"
#include "qt_printers.h"
#include "sheet/settings_sheet.h"
#include "table/memory_table_model.h"
#include "window/main_window.h"
#include "window_fixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Counts page objects in the raw file text. The lookahead rejects a letter after "Page", so a
// one-page file holding both "/Type /Pages" and "/Type /Page" gives 1, not 2. Latin-1 maps each
// byte to one character, so binary streams cannot upset the conversion.
int pdfPageCount(const QByteArray &pdf) {
    return int(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page(?![a-zA-Z])")));
}

class WindowSheetTest : public window_test::WindowFixture {
protected:
    // The sheet's port line repeats this path, so the expectation on that line must change with
    // it.
    WindowSheetTest() : WindowFixture({QStringLiteral("/nonexistent/port"), 19200}) {}

    void fillTable() {
        const ChargerSettings bench = sheet_test::benchSettings();
        m_window->memories().setMemories(bench.memories);
        for (const CalibrationField field : kCalibrationFields)
            m_window->memories().putCalibration(field, bench.calibration[field]);
    }
    QAction *action(const char *name) { return m_window->findChild<QAction *>(name); }
    // A file that cannot be opened reads as empty, so a missing PDF fails the caller's "%PDF-"
    // check.
    QByteArray read(const QString &file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString status() { return m_window->findChild<QLabel *>("lblStatus")->text(); }
    QPrintDialog *printDialog() { return m_window->findChild<QPrintDialog *>("printDialog"); }
};

TEST_F(WindowSheetTest, TheToolsMenuBetweenSettingsAndAboutOffersPrintAndPdf) {
    const QList<QAction *> bar = m_window->menuBar()->actions();
    QStringList names;
    for (const QAction *entry : bar)
        names << entry->objectName();
    // A missing menu gives -1. Requiring at least 1 rules that out and also guarantees a left
    // neighbour; value() covers the right one by returning an empty string past the end.
    const qsizetype tools = names.indexOf("mnu_tools");
    ASSERT_GE(tools, 1);
    EXPECT_EQ(names.value(tools - 1), "mnu_settings");
    EXPECT_EQ(names.value(tools + 1), "mnu_about");
    const QList<QAction *> entries = bar[tools]->menu()->actions();
    // These two checks also guard the text() calls below, as a null action would not be in the
    // list.
    ASSERT_TRUE(entries.contains(action("mnu_print")));
    ASSERT_TRUE(entries.contains(action("mnu_export_pdf")));
    EXPECT_EQ(action("mnu_print")->text(), "&Print ...");
    EXPECT_EQ(action("mnu_export_pdf")->text(), "Export as P&DF ...");
}

TEST_F(WindowSheetTest, ExportWritesOnePagePdfWhereTheUserChose) {
    fillTable();
    m_prompts->saveAnswer = path("bench.pdf");
    action("mnu_export_pdf")->trigger();
    const QByteArray pdf = read(path("bench.pdf"));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdfPageCount(pdf), 1);
    // Asked with the PDF filter, proposing a name in the home folder while no file was used.
    ASSERT_EQ(m_prompts->asked.size(), 1);
    EXPECT_TRUE(m_prompts->asked[0].startsWith("export:"));
    EXPECT_TRUE(m_prompts->asked[0].endsWith("charger-settings.pdf PDF (*.pdf) .pdf"))
        << m_prompts->asked[0].toStdString();
    EXPECT_EQ(status(), "Exported the settings sheet to " +
                            QDir::toNativeSeparators(path("bench.pdf")) + ".");
}

TEST_F(WindowSheetTest, ExportAsksBeforeReplacingAFileAndKeepsItOnNo) {
    fillTable();
    QFile old(path("old.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("kept");
    // Closing flushes the text to disk before the export looks at the file.
    old.close();
    m_prompts->saveAnswer = path("old.pdf");
    m_prompts->replaceAnswer = false;
    action("mnu_export_pdf")->trigger();
    EXPECT_TRUE(m_prompts->asked.contains("replace:" + path("old.pdf")));
    EXPECT_EQ(read(path("old.pdf")), "kept");

    m_prompts->replaceAnswer = true;
    action("mnu_export_pdf")->trigger();
    EXPECT_TRUE(read(path("old.pdf")).startsWith("%PDF-"));
}

TEST_F(WindowSheetTest, AnEmptyTableIsRefusedWithoutAQuestion) {
    for (const char *name : {"mnu_export_pdf", "mnu_print"}) {
        SCOPED_TRACE(name);
        m_prompts->saveAnswer = path("empty.pdf");
        action(name)->trigger();
        auto *box = m_window->findChild<QMessageBox *>("errorMessage");
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().startsWith("The table is empty")) << box->text().toStdString();
        // The box is a child of the window, so without this the second pass could find the first
        // action's box and pass wrongly.
        delete box;
        EXPECT_TRUE(m_prompts->asked.isEmpty());
        EXPECT_EQ(printDialog(), nullptr);
        EXPECT_FALSE(QFile::exists(path("empty.pdf")));
    }
}

TEST_F(WindowSheetTest, ACancelledExportWritesNothing) {
    fillTable();
    // An empty answer stands for a cancelled file dialog. Exactly one recorded question means no
    // replace question followed it.
    m_prompts->saveAnswer.clear();
    action("mnu_export_pdf")->trigger();
    EXPECT_EQ(m_prompts->asked.size(), 1);
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).filter(".pdf").isEmpty());
}

TEST_F(WindowSheetTest, ExportFailsPlainlyWhereNothingCanBeWritten) {
    fillTable();
    m_prompts->saveAnswer = path("missing-folder/sheet.pdf");
    action("mnu_export_pdf")->trigger();
    auto *box = m_window->findChild<QMessageBox *>("errorMessage");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(),
              "Cannot write \"" + QDir::toNativeSeparators(path("missing-folder/sheet.pdf")) +
                  "\": the folder \"" + QDir::toNativeSeparators(path("missing-folder")) +
                  "\" does not exist");
}

TEST_F(WindowSheetTest, TheSheetShowsTheTableAsItStandsAndSaysWhenEditsAreUnsaved) {
    fillTable();
    SettingsSheet sheet = m_window->currentSheet();
    EXPECT_EQ(sheet.portLine, "Port: /nonexistent/port");
    EXPECT_EQ(sheet.rows, sheet_test::kBenchRows);
    EXPECT_TRUE(sheet.note.isEmpty()) << sheet.note.toStdString();

    window_test::editCell(m_window->grid(), 1, 2, "900"); // memory 0's current
    ASSERT_TRUE(m_window->isWindowModified());
    // The local sheet is a snapshot, so it has to be fetched again to show the edit. Grid row 1 is
    // the sheet's row 0, while column 2 keeps its index.
    sheet = m_window->currentSheet();
    EXPECT_EQ(sheet.rows[0], QStringList({"0", "NiCd", "900", "45", "5", "3600", "900"}));
    EXPECT_FALSE(sheet.note.isEmpty());

    m_window->setSimulatorPort(QStringLiteral("/nonexistent/port"));
    EXPECT_EQ(m_window->currentSheet().portLine, "Port: simulator");
}

// The print dialog opens without a nested event loop and prints the page when accepted.
TEST_F(WindowSheetTest, PrintPrintsOnePageOnceTheDialogIsAccepted) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows' print dialog is the system's own, which runs its loop inside open() "
                    "and cannot be driven from a test";
#endif
    fillTable();
    action("mnu_print")->trigger(); // returns at once: the dialog is open, not exec()'d
    QPrintDialog *dialog = printDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));

    // The dialog's choice: print to a PDF file, which shows what a printer would get.
    QPrinter *printer = dialog->printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path("printed.pdf"));
    // The qualified call bypasses QPrintDialog's own accept(), which could overwrite the output
    // chosen above with the state of the dialog's widgets.
    dialog->QDialog::accept();
    // Read with no event processing in between, so printing has to be complete when accept()
    // returns.
    const QByteArray pdf = read(path("printed.pdf"));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_EQ(status(), "Printed the settings sheet.");
}

TEST_F(WindowSheetTest, ACancelledPrintPrintsNothing) {
    fillTable();
    const QString before = status();
    action("mnu_print")->trigger();
    QPrintDialog *dialog = printDialog();
    ASSERT_NE(dialog, nullptr);
    // Sending output to a file makes a wrongly started print visible as that file, and keeps it
    // away from a real printer.
    dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    dialog->printer()->setOutputFileName(path("printed.pdf"));
    dialog->reject();
    EXPECT_FALSE(QFile::exists(path("printed.pdf")));
    EXPECT_EQ(status(), before);
}

} // namespace
