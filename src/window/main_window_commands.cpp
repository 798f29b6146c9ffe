#include "app/backup_keeper.h"
#include "app/failure_text.h"
#include "app/message_fold.h"
#include "app/write_intent_keeper.h"
#include "charger/line_trace.h"
#include "charger/serial_link.h"
#include "table/memory_grid.h"
#include "table/memory_table_model.h"
#include "window/edit_history.h"
#include "window/edit_reference.h"
#include "window/main_window.h"
#include "window/main_window_running.h"
#include "window/recent_files_menu.h"
#include "window/serial_log.h"
#include "window/status_line.h"
#include "window/traffic_dock.h"
#include "window/write_preview_dialog.h"

#include <QMessageBox>
#include <QPushButton>

// The window's charger commands: each runs alone, with the other commands disabled, and ends in
// one place however it ends.
namespace velmora {

namespace {

// `command`, told to accept a backup without calibration when `withoutCalibration`.
std::unique_ptr<ChargerCommand> accepting(std::unique_ptr<ChargerCommand> command,
                                          bool withoutCalibration) {
    if (withoutCalibration)
        command->acceptMissingCalibration();
    return command;
}

} // namespace

void MainWindow::refuseWhileBusy() {
    // The menu's commands are disabled only while a charger command runs.
    if (m_running)
        lblStatus->setStatus(MainWindow::tr("BUSY: wait until the charger command has finished."));
}

// While a charger command runs, every command that would touch the table, the files or the line
// is disabled; this is what keeps them apart (a shortcut to one says BUSY instead).
void MainWindow::setCommandsEnabled(bool enabled) {
    // Settings too: a new port must not close the line under a running command. About as well:
    // its dialog is modal, and a command's question or report must not queue up behind it.
    for (QAction *action :
         {mnu_load, mnu_save, mnu_read, mnu_write, mnu_write_calibration, mnu_write_all,
          mnu_settings, mnu_about, mnu_restore, m_recentMenu->menuAction(), mnu_print,
          mnu_export_pdf, mnu_export_csv, mnu_import_csv, mnu_calibrate})
        action->setEnabled(enabled);
}

void MainWindow::askBeforeWriting(const PlannedChanges &changes) {
    if (!m_running)
        return;
    auto *preview = new WritePreviewDialog(changes, this);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<ChargerCommand> waiting = m_running->command.get();
    connect(preview, &QDialog::finished, this, [waiting](int result) {
        if (!waiting)
            return;
        if (result == QDialog::Accepted)
            waiting->proceed();
        else
            waiting->cancel();
    });
    // The backup read is over: what the write waits for now is the user.
    lblStatus->setStatus(MainWindow::tr("WAITING FOR YOUR ANSWER: write the changes shown, or "
                                        "cancel."));
    // open(), not exec(): the write waits in a state of its own, not in a nested event loop.
    preview->open();
}

void MainWindow::runChargerCommand(std::unique_ptr<ChargerCommand> command, ChargerWork work,
                                   const QAction &entry, std::function<void()> confirmed) {
    const std::unique_ptr<WriteIntentKeeper> intent = std::move(m_nextWriteIntent);
    // Never a second command under the first, whoever asks for it.
    if (m_running)
        return refuseWhileBusy();
    ChargerCommand *started = command.get();
    m_running.reset(new RunningCommand{std::move(command), work, {}, {}});
    // First: the record of this write is settled before anything else hears how it ended.
    if (intent)
        intent->watch(*started);
    showCutOffNotice(intent ? intent->earlier()
                            : cutOffWrite(m_backups.folder(), m_link->settings().portName));
    setCommandsEnabled(false);
    m_traffic->commandStarted(LineTrace::heading(plainCaption(entry), m_link->settings()));
    connect(started, &ChargerCommand::statusChanged, lblStatus, &StatusLine::setStatus);
    // What a read hands over replaces the table's memories and fills the calibration values.
    connect(started, &ChargerCommand::readStarted, m_model.get(),
            [this] { m_model->setMemoryCount(0); });
    connect(started, &ChargerCommand::memoryRead, m_model.get(),
            [this](int, const MemorySettings &memory) { m_model->appendMemory(memory); });
    connect(started, &ChargerCommand::calibrationRead, m_model.get(),
            &MemoryTableModel::putCalibration);
    connect(started, &ChargerCommand::readStarted, txtLog, &SerialLog::clearLog);
    connect(started, &ChargerCommand::readStarted, m_history.get(), &EditHistory::clear);
    connect(started, &ChargerCommand::replyReceived, txtLog, &SerialLog::prependBlock);
    showOnTable(*started);
    connect(started, &ChargerCommand::backupSaved, this, [this](const QString &path) {
        lblStatus->setNote(
            MainWindow::tr("The charger's settings from before the last write are kept in %1")
                .arg(path));
    });
    connect(started, &ChargerCommand::changesPlanned, this, &MainWindow::askBeforeWriting);
    connect(started, &ChargerCommand::finished, this, [this, confirmed = std::move(confirmed)] {
        if (confirmed)
            confirmed();
        endChargerCommand();
        closeIfAsked();
    });
    connect(started, &ChargerCommand::cancelled, this, [this] {
        endChargerCommand();
        lblStatus->setStatus(MainWindow::tr("Nothing was written: the write was cancelled."));
        closeIfAsked();
    });
    connect(started, &ChargerCommand::stopped, this,
            [this](const QString &stoppedSummary, const QString &backupPath) {
                const QString summary = stoppedText(stoppedSummary, backupPath, Frontend::Window);
                endChargerCommand();
                if (m_closeWhenStopped) {
                    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
                    return;
                }
                // The summary says what the charger now holds and where its backup is.
                lblStatus->setStatus(summary.section(QLatin1Char('\n'), 0, 0));
                QMessageBox *box =
                    showMessage(QMessageBox::Warning, QStringLiteral("commandStopped"), summary);
                // The user who stopped it to close sees what the charger holds first.
                if (m_closeAfterWrite)
                    connect(box, &QDialog::finished, this, &MainWindow::closeIfAsked,
                            Qt::QueuedConnection);
            });
    connect(started, &ChargerCommand::failed, this, [this, started](const Failure &failure) {
        const FailureContext context{m_link->settings().portName, started->backupPath()};
        const std::function<void()> again = m_running->againWithoutCalibration;
        endChargerCommand();
        // A failed write keeps the window open whatever was asked: the user needs to see it.
        m_closeAfterWrite = false;
        if (m_closeWhenStopped) { // a read the user closed the window on
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
        if (failure.kind == Failure::Kind::BackupWithoutCalibration && again)
            return askToWriteWithoutCalibration(failureText(failure, Frontend::Window, context),
                                                again);
        const FoldedMessage box = failureBoxText(failure, Frontend::Window, context);
        reportError(box.text, box.details);
    });
    started->start();
}

void MainWindow::runWrite(const std::function<void(bool withoutCalibration)> &start) {
    const ChargerCommand *before = m_running ? m_running->command.get() : nullptr;
    start(false);
    if (m_running && m_running->command.get() != before)
        m_running->againWithoutCalibration = [start] { start(true); };
}

void MainWindow::askToWriteWithoutCalibration(const QString &message, std::function<void()> again) {
    lblStatus->setStatus(message.section(QLatin1Char('\n'), 0, 0));
    auto *box =
        new QMessageBox(QMessageBox::Warning, windowTitle(), message, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("writeWithoutCalibrationQuestion"));
    box->setInformativeText(MainWindow::tr(
        "Write the memories and leave the calibration as it is? The backup then holds no "
        "calibration values."));
    QPushButton *write =
        box->addButton(MainWindow::tr("&Write without calibration"), QMessageBox::AcceptRole);
    write->setObjectName(QStringLiteral("writeWithoutCalibrationButton"));
    QPushButton *cancel = box->addButton(MainWindow::tr("&Cancel"), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelWriteButton"));
    // Enter and Escape both write nothing: going on without the calibration backup is a choice.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, this, [this, box, write, again = std::move(again)] {
        if (box->clickedButton() == write)
            QMetaObject::invokeMethod(this, again, Qt::QueuedConnection);
    });
    // open(), not exec(): the question runs no nested event loop.
    box->open();
}

void MainWindow::endChargerCommand() {
    if (!m_running)
        return;
    // The question about closing under a write has nothing left to ask once the write has
    // ended: it goes, and the close the user asked for goes on (after a failure the window
    // stays, to show it).
    if (QMessageBox *question = m_closeQuestion) {
        // It is the one open question: the close that follows may need to ask its own.
        m_question.clear();
        m_closeQuestion.clear();
        question->done(QMessageBox::Cancel);
        m_closeAfterWrite = true;
    }
    const std::unique_ptr<RunningCommand> ended = std::move(m_running);
    ended->command->disconnect();
    m_traffic->commandEnded();
    fgMem->setBusyRow(0);
    // It may be inside its own signal at this moment.
    ended->command.release()->deleteLater();
    setCommandsEnabled(true);
    emit chargerCommandEnded();
}

WriteOptions MainWindow::writeOptions() {
    m_nextWriteIntent =
        std::make_unique<WriteIntentKeeper>(m_backups.folder(), m_link->settings().portName);
    return m_nextWriteIntent->recording(
        WriteOptions{m_writeSettings.safety, backupKeeperFor(m_backups), m_writeSettings.askFirst});
}

void MainWindow::showCutOffNotice(const WriteIntentFind &found) {
    const QString notice = cutOffNotice(found, m_link->settings().portName, Frontend::Window);
    if (notice.isEmpty() || m_cutOffNotice)
        return;
    m_cutOffNotice = showMessage(QMessageBox::Warning, QStringLiteral("writeCutOffNotice"), notice);
    if (!found.intent || found.intent->backupPath.isEmpty())
        return;
    QPushButton *restore = m_cutOffNotice->addButton(MainWindow::tr("&Restore this backup..."),
                                                     QMessageBox::ActionRole);
    restore->setObjectName(QStringLiteral("restoreCutOffBackupButton"));
    connect(restore, &QPushButton::clicked, this, [this, path = found.intent->backupPath] {
        if (!m_running)
            return openRestore(path);
        // The restore fills the table, which the running command fills too: it waits.
        connect(
            this, &MainWindow::chargerCommandEnded, this, [this, path] { openRestore(path); },
            Qt::SingleShotConnection);
    });
}

void MainWindow::onReadAllTriggered() {
    askBeforeLosingEdits(EditLosingCommand::Read, [this] {
        runChargerCommand(ChargerCommand::readAll(*m_link), ChargerWork::Read, *mnu_read);
    });
}

// A write's "finished" means the charger holds what was sent: the texts it sent, taken as it
// starts, become the reference.
void MainWindow::onWriteSelectedTriggered() {
    if (m_model->memoryCount() == 0)
        return reportError(MainWindow::tr("The table is empty, so there is no memory to write. "
                                          "Read the charger or load a file first."));
    const int index = fgMem->currentTableRow() - 1;
    runWrite([this, index](bool withoutCalibration) {
        runChargerCommand(
            accepting(
                ChargerCommand::writeMemory(index, *m_link, m_model->settings(), writeOptions()),
                withoutCalibration),
            ChargerWork::Write, *mnu_write,
            [this, written = m_reference->memoryWrite(index)] { m_reference->confirm(written); });
    });
}

void MainWindow::onWriteCalibrationTriggered() {
    runWrite([this](bool withoutCalibration) {
        runChargerCommand(
            accepting(
                ChargerCommand::writeCalibration(*m_link, m_model->settings(), writeOptions()),
                withoutCalibration),
            ChargerWork::Write, *mnu_write_calibration,
            [this, written = m_reference->calibrationWrite()] { m_reference->confirm(written); });
    });
}

void MainWindow::onWriteAllTriggered() {
    runWrite([this](bool withoutCalibration) {
        runChargerCommand(
            accepting(ChargerCommand::writeAll(*m_link, m_model->settings(), writeOptions()),
                      withoutCalibration),
            ChargerWork::Write, *mnu_write_all,
            [this, written = m_reference->writeAll()] { m_reference->confirm(written); });
    });
}

} // namespace velmora
