#include "window/main_window.h"

#include "memfile/memory_file_commands.h"
#include "memfile/shown_text.h"
#include "table/memory_table_model.h"
#include "window/edit_history.h"
#include "window/status_line.h"

#include <QAction>
#include <QMenu>

// The table as CSV for a spreadsheet: export and import from the Tools menu. They are the memory
// file's commands in the other form, so they check and say what Save and Load check and say.
namespace velmora {

void MainWindow::buildCsvActions() {
    m_csvCommands = std::make_unique<MemoryFileCommands>(*m_prompts, MemoryFileCommands::Form::Csv);
    mnu_export_csv = toolsGroup()->addAction(MainWindow::tr("Export as C&SV ..."));
    mnu_export_csv->setObjectName(QStringLiteral("mnu_export_csv"));
    connect(mnu_export_csv, &QAction::triggered, this, &MainWindow::onExportCsvTriggered);
    mnu_import_csv = toolsMenu()->addAction(MainWindow::tr("&Import CSV ..."));
    mnu_import_csv->setObjectName(QStringLiteral("mnu_import_csv"));
    connect(mnu_import_csv, &QAction::triggered, this, &MainWindow::onImportCsvTriggered);
}

void MainWindow::onExportCsvTriggered() {
    // An export is no save: the table's changes stay marked until it is saved or written.
    m_csvCommands->save(m_model->settings(), [this](const FileCommandResult &result) {
        if (!fileCommandDone(result, MainWindow::tr("The table is empty, so there is nothing to "
                                                    "export. Read the charger or load a file "
                                                    "first.")))
            return;
        lblStatus->setStatus(
            MainWindow::tr("Exported to %1.").arg(shownFileName(m_csvCommands->lastFileName())));
    });
}

void MainWindow::onImportCsvTriggered() {
    askBeforeLosingEdits(EditLosingCommand::Load, [this] {
        m_csvCommands->load([this](const FileCommandResult &result) {
            if (!fileCommandDone(result))
                return;
            takeLoadedSettings(result.settings);
            lblStatus->setStatus(
                MainWindow::tr("Imported %1.").arg(shownFileName(m_csvCommands->lastFileName())));
        });
    });
}

} // namespace velmora
