#include "window/main_window.h"

#include "memfile/memory_file_commands.h"
#include "memfile/shown_text.h"
#include "table/memory_table_model.h"
#include "window/edit_history.h"
#include "window/edit_reference.h"
#include "window/status_line.h"

// The window's memory-file commands: load and save, with what each tells the user.
namespace velmora {

void MainWindow::onLoadTriggered() {
    askBeforeLosingEdits(EditLosingCommand::Load, [this] {
        m_fileCommands->load([this](const FileCommandResult &result) {
            if (result.outcome == FileCommandResult::Outcome::Failed)
                reportError(result.failure.detail);
            if (result.outcome != FileCommandResult::Outcome::Done)
                return;
            takeLoadedSettings(result.settings);
            lblStatus->setStatus(
                MainWindow::tr("Loaded %1.").arg(shownFileName(m_fileCommands->lastFileName())));
        });
    });
}

void MainWindow::takeLoadedSettings(const ChargerSettings &settings) {
    // The rows and values a load puts in are their own reference.
    m_model->setMemories(settings.memories);
    for (const CalibrationField field : kCalibrationFields)
        m_model->putCalibration(field, settings.calibration[field]);
    m_history->clear();
}

void MainWindow::onSaveTriggered() {
    m_fileCommands->save(m_model->settings(),
                         [this](const FileCommandResult &result) { saveFinished(result); });
}

void MainWindow::saveFinished(const FileCommandResult &result) {
    switch (result.outcome) {
    case FileCommandResult::Outcome::Done:
        m_reference->takeAll();
        lblStatus->setStatus(
            MainWindow::tr("Saved to %1.").arg(shownFileName(m_fileCommands->lastFileName())));
        break;
    case FileCommandResult::Outcome::NothingToDo:
        reportError(MainWindow::tr("The table is empty, so there is nothing to save. Read the "
                                   "charger or load a file first."));
        break;
    case FileCommandResult::Outcome::Failed:
        reportError(result.failure.detail);
        break;
    case FileCommandResult::Outcome::Cancelled:
        break;
    }
}

} // namespace velmora
