#include "window/main_window.h"

#include "charger/serial_link.h"
#include "memfile/file_access.h"
#include "memfile/memory_file_commands.h"
#include "memfile/shown_text.h"
#include "sheet/settings_sheet.h"
#include "sheet/sheet_page.h"
#include "table/memory_table_model.h"
#include "window/status_line.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

// The window's settings sheet: Print and Export as PDF in the Tools menu.
namespace velmora {

namespace {

// Proposed beside the memory file last used, under its name, where a user looks for it.
QString proposedPdfName(const QString &lastFile) {
    if (lastFile.isEmpty())
        return QDir::home().filePath(QStringLiteral("charger-settings.pdf"));
    const QFileInfo file(lastFile);
    // The folder last used, its file gone: the sheet goes into it.
    if (file.isDir())
        return QDir(lastFile).filePath(QStringLiteral("charger-settings.pdf"));
    return file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
}

} // namespace

void MainWindow::buildSheetActions() {
    QMenu *tools = toolsGroup();
    mnu_print = tools->addAction(MainWindow::tr("&Print ..."));
    mnu_print->setObjectName(QStringLiteral("mnu_print"));
    connect(mnu_print, &QAction::triggered, this, &MainWindow::onPrintTriggered);
    mnu_export_pdf = tools->addAction(MainWindow::tr("Export as P&DF ..."));
    mnu_export_pdf->setObjectName(QStringLiteral("mnu_export_pdf"));
    connect(mnu_export_pdf, &QAction::triggered, this, &MainWindow::onExportPdfTriggered);
}

SettingsSheet MainWindow::currentSheet() const {
    return makeSettingsSheet(
        {m_model->settings(),
         isOnSimulator() ? MainWindow::tr("simulator") : m_link->settings().portName,
         QDate::currentDate(), programLocale(), isWindowModified()});
}

void MainWindow::onPrintTriggered() {
    // A read empties the table before it fills it again: a sheet then would show half of it.
    if (m_running)
        return refuseWhileBusy();
    if (m_model->memoryCount() == 0)
        return reportError(MainWindow::tr("The table is empty, so there is nothing to print. "
                                          "Read the charger or load a file first."));
    // The dialog keeps a pointer to the printer: the answer's connection owns it, and goes with
    // the dialog.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // The paper is the country's, whatever language the window speaks.
    printer->setPageSize(QPageSize(localPaper(QLocale())));
    printer->setDocName(MainWindow::tr("Charger settings"));
    auto *dialog = new QPrintDialog(printer.get(), this);
    dialog->setObjectName(QStringLiteral("printDialog"));
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false); // there is one page
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, [this, printer](int result) {
        if (result == QDialog::Accepted)
            printSheetOn(*printer);
    });
    // open(), not exec(): no nested event loop while the user chooses.
    dialog->open();
}

void MainWindow::printSheetOn(QPrinter &printer) {
    if (!printSheet(currentSheet(), printer))
        return reportError(MainWindow::tr("The printer did not take the sheet, so nothing was "
                                          "printed. Check the printer and try again."));
    lblStatus->setStatus(MainWindow::tr("Printed the settings sheet."));
}

void MainWindow::onExportPdfTriggered() {
    if (m_running)
        return refuseWhileBusy();
    if (m_model->memoryCount() == 0)
        return reportError(MainWindow::tr("The table is empty, so there is nothing to export. "
                                          "Read the charger or load a file first."));
    m_prompts->askExportFileName(
        proposedPdfName(m_fileCommands->lastFileName()), MainWindow::tr("PDF (*.pdf)"),
        QStringLiteral("pdf"), [this](const QString &path) {
            if (path.isEmpty())
                return;
            // A folder or a device is refused before the question, which would offer to
            // replace it.
            if (const std::optional<QString> why = whyNotReplaceable(path))
                return reportError(
                    MainWindow::tr("Cannot write \"%1\": %2").arg(shownFileName(path), *why));
            if (!QFileInfo::exists(path))
                return exportSheetTo(path);
            m_prompts->confirmReplace(path, [this, path](bool replace) {
                if (replace)
                    exportSheetTo(path);
            });
        });
}

void MainWindow::exportSheetTo(const QString &path) {
    const QByteArray pdf = sheetPdf(currentSheet(), QLocale());
    std::optional<QString> failed;
    if (pdf.isEmpty())
        failed = MainWindow::tr("the page could not be made");
    else
        failed = replaceFileWhole(path, pdf);
    if (failed)
        return reportError(
            MainWindow::tr("Cannot write \"%1\": %2").arg(shownFileName(path), *failed));
    lblStatus->setStatus(
        MainWindow::tr("Exported the settings sheet to %1.").arg(shownFileName(path)));
}

} // namespace velmora
