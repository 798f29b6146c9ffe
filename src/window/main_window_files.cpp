#include "window/main_window.h"
#include "window/main_window_running.h"

#include "app/recent_files.h"
#include "memfile/memory_file_commands.h"
#include "memfile/shown_text.h"
#include "table/memory_table_model.h"
#include "window/edit_history.h"
#include "window/edit_reference.h"
#include "window/file_drop.h"
#include "window/recent_files_menu.h"
#include "window/status_line.h"

#include <QFileInfo>
#include <QMenu>

// The window's memory-file commands: load and save, with what each tells the user, and the ways
// to a file besides the dialog: the command line, a drop on the window, the recent files.
namespace velmora {

void MainWindow::setUpFiles() {
    auto *drops = new FileDropFilter(*this);
    connect(drops, &FileDropFilter::dropped, this, [this](const DroppedFile &file) {
        if (file.path.isEmpty())
            reportError(file.refusal);
        else
            openFile(file.path);
    });
    // The dialogs start where the user last was: at the last file, else in its folder.
    const QStringList recent = rememberedRecentFiles();
    m_fileCommands->setLastFileName(recent.isEmpty() ? rememberedFileFolder() : recent.first());
}

void MainWindow::addRecentFilesMenu(QMenu *operations) {
    m_recentMenu = new RecentFilesMenu(operations);
    operations->addMenu(m_recentMenu);
    connect(m_recentMenu, &RecentFilesMenu::fileChosen, this, &MainWindow::openFile);
}

void MainWindow::onLoadTriggered() {
    askBeforeLosingEdits(EditLosingCommand::Load, [this] {
        m_fileCommands->load([this](const FileCommandResult &result) { loadFinished(result); });
    });
}

void MainWindow::openFile(const QString &path) {
    // Load is disabled while a charger command runs; a drop is refused the same way.
    if (m_running)
        return refuseWhileBusy();
    const QString file = QFileInfo(path).absoluteFilePath();
    askBeforeLosingEdits(EditLosingCommand::Load, [this, file] {
        m_fileCommands->loadFrom(file,
                                 [this](const FileCommandResult &result) { loadFinished(result); });
    });
}

bool MainWindow::fileCommandDone(const FileCommandResult &result, const QString &nothingToDo) {
    switch (result.outcome) {
    case FileCommandResult::Outcome::Done:
        return true;
    case FileCommandResult::Outcome::NothingToDo:
        reportError(nothingToDo);
        break;
    case FileCommandResult::Outcome::Failed:
        reportError(result.failure.detail);
        break;
    case FileCommandResult::Outcome::Cancelled:
        break;
    }
    return false;
}

void MainWindow::loadFinished(const FileCommandResult &result) {
    if (!fileCommandDone(result))
        return;
    takeLoadedSettings(result.settings);
    rememberRecentFile(m_fileCommands->lastFileName());
    lblStatus->setStatus(
        MainWindow::tr("Loaded %1.").arg(shownFileName(m_fileCommands->lastFileName())));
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
    if (!fileCommandDone(result, MainWindow::tr("The table is empty, so there is nothing to save. "
                                                "Read the charger or load a file first.")))
        return;
    m_reference->takeAll();
    rememberRecentFile(m_fileCommands->lastFileName());
    lblStatus->setStatus(
        MainWindow::tr("Saved to %1.").arg(shownFileName(m_fileCommands->lastFileName())));
}

} // namespace velmora
