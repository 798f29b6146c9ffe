#include "memfile/shown_text.h"
#include "table/memory_grid.h"
#include "table/memory_table_model.h"
#include "window/backup_offers.h"
#include "window/calibration_text_field.h"
#include "window/edit_history.h"
#include "window/edit_reference.h"
#include "window/main_window.h"
#include "window/restore_dialog.h"
#include "window/shortcut_guard.h"
#include "window/status_line.h"

#include <QMenu>

#include <algorithm>

// The window's memory table and its edits: the table's menu, putting a value back, restoring a
// backup as edits, and what a charger command shows on the table.
namespace velmora {

void MainWindow::buildEditActions() {
    mnu_undo = m_history->createUndoAction(this);
    mnu_undo->setObjectName(QStringLiteral("mnu_undo"));
    mnu_redo = m_history->createRedoAction(this);
    mnu_redo->setObjectName(QStringLiteral("mnu_redo"));
    // On the window, not in its menu, so that the keys work while the menu stays as it is.
    addAction(mnu_undo);
    addAction(mnu_redo);
    mnu_put_back = new QAction(MainWindow::tr("&Put back the old value"), this);
    mnu_put_back->setObjectName(QStringLiteral("mnu_put_back"));
    connect(mnu_put_back, &QAction::triggered, this,
            [this] { m_history->putBack(fgMem->currentPlace()); });
    mnu_restore = new QAction(MainWindow::tr("Restore a &backup ..."), this);
    mnu_restore->setObjectName(QStringLiteral("mnu_restore"));
    connect(mnu_restore, &QAction::triggered, this, &MainWindow::onRestoreTriggered);

    m_tableMenu = new QMenu(this);
    m_tableMenu->setObjectName(QStringLiteral("tableMenu"));
    m_tableMenu->addActions({mnu_undo, mnu_redo});
    m_tableMenu->addSeparator();
    m_tableMenu->addAction(mnu_put_back);
    m_tableMenu->addSeparator();
    m_tableMenu->addAction(mnu_restore);
    fgMem->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fgMem, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // popup(), not exec(): no nested event loop while a command may be running.
        m_tableMenu->popup(fgMem->viewport()->mapToGlobal(at));
    });
    connect(m_model.get(), &MemoryTableModel::marksChanged, this, &MainWindow::updatePutBack);
    connect(fgMem->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::updatePutBack);
    updatePutBack();

    // The calibration fields would undo only their own typing; here the window's history wins.
    m_editKeysGuard = new ShortcutGuard({mnu_undo, mnu_redo}, this);
    for (QWidget *field : {static_cast<QWidget *>(txtmAcalib), static_cast<QWidget *>(txtmVcalib),
                           static_cast<QWidget *>(fgMem), static_cast<QWidget *>(this)})
        m_editKeysGuard->guard(field);
}

void MainWindow::updatePutBack() {
    const Place place = fgMem->currentPlace();
    mnu_put_back->setEnabled(place.isMemoryValue() &&
                             m_model->value(place) != m_model->reference(place));
}

void MainWindow::onRestoreTriggered() {
    openRestore(QString());
}

void MainWindow::openRestore(const QString &path) {
    askBeforeLosingEdits(EditLosingCommand::Restore, [this, path] {
        QList<BackupOffer> offers = backupOffers(m_backups, m_model->referenceSettings());
        if (offers.isEmpty()) {
            reportError(MainWindow::tr("No backup is kept yet. Each write keeps one in %1 "
                                       "before it sends anything.")
                            .arg(shownFileName(m_backups.folder())));
            return;
        }
        const auto chosen =
            std::find_if(offers.cbegin(), offers.cend(), [&path](const BackupOffer &offer) {
                return !path.isEmpty() && offer.path == path;
            });
        const int chosenIndex = chosen == offers.cend() ? -1 : int(chosen - offers.cbegin());
        auto *dialog = new RestoreDialog(std::move(offers), this);
        if (chosenIndex >= 0)
            dialog->choose(chosenIndex);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QDialog::accepted, this, [this, dialog] {
            if (const BackupOffer *offer = dialog->chosen())
                restoreBackup(*offer);
        });
        // open(), not exec(): no nested event loop.
        dialog->open();
    });
}

void MainWindow::restoreBackup(const BackupOffer &offer) {
    // The backup's values go in as edits: measured against what the charger was last known to
    // hold, whatever differs is marked, and the user writes it as any other table.
    const ChargerSettings &backup = offer.settings;
    const int count = int(backup.memories.size());
    if (m_model->memoryCount() != count)
        m_model->setMemoryCount(0);
    if (m_model->memoryCount() == 0)
        m_model->setMemoryCount(count);
    for (int index = 0; index < count; ++index) {
        m_model->setValue(Place::memory(index), backup.memories[index].number);
        for (const MemoryField field : kWrittenFields)
            m_model->setValue(Place::memoryValue(index, field), backup.memories[index][field]);
    }
    for (const CalibrationField field : kCalibrationFields)
        m_model->setValue(Place::calibration(field), backup.calibration[field]);
    m_history->clear();
    if (!fgMem->hasCurrentCell() && m_model->memoryCount() > 0)
        fgMem->setCurrentTableCell(1, 1);
    lblStatus->setStatus(
        MainWindow::tr("Backup of %1 restored; marked values differ from the charger.")
            .arg(shownBackupTime(offer.taken)));
}

// A memory a read could not trust, or a value a write could not confirm, says why until it is
// edited or read again; the first value a refused write names is where the user goes on; the
// memory being written or read back is highlighted while the current cell stays put.
void MainWindow::showOnTable(ChargerCommand &command) {
    connect(&command, &ChargerCommand::memoryProblem, this,
            [this](const Place &memory, const QString &reason) {
                m_model->markProblem(memory, reason);
            });
    connect(
        &command, &ChargerCommand::valueProblem, this,
        [this](const Place &value, const QString &reason) { m_model->markProblem(value, reason); });
    connect(&command, &ChargerCommand::refused, this, [this](const Place &place) {
        if (place.isMemoryValue()) {
            fgMem->setCurrentIndex(m_model->indexOf(place));
            fgMem->setFocus(Qt::OtherFocusReason);
        } else if (place.isCalibration()) {
            (place.calibrationField() == CalibrationField::MilliAmps ? txtmAcalib : txtmVcalib)
                ->setFocus(Qt::OtherFocusReason);
        }
    });
    connect(&command, &ChargerCommand::memoryStarted, this,
            [this](int index) { fgMem->setBusyRow(index + 1); });
}

} // namespace velmora
