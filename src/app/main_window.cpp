#include "app/main_window.h"

#include "app/about_dialog.h"
#include "app/backup_keeper.h"
#include "app/backup_offers.h"
#include "app/busy_cursor.h"
#include "app/calibration_text_field.h"
#include "app/edit_history.h"
#include "app/edit_reference.h"
#include "app/failure_text.h"
#include "app/port_choice.h"
#include "app/restore_dialog.h"
#include "app/serial_log.h"
#include "app/setup_dialog.h"
#include "app/shortcut_guard.h"
#include "app/status_line.h"
#include "app/twips.h"
#include "app/window_calibration_fields.h"
#include "app/write_preview_dialog.h"
#include "app/write_settings.h"
#include "charger/charger_commands.h"
#include "charger/serial_link.h"
#include "memfile/backup_store.h"
#include "memfile/memory_file_commands.h"
#include "memfile/qt_file_prompts.h"
#include "memfile/shown_text.h"
#include "model/table_settings.h"
#include "table/cell_editor.h"
#include "table/memory_grid.h"
#include "velmora_version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSessionManager>
#include <QStyle>

#include <algorithm>

namespace velmora {

namespace {

// What a read hands over replaces the grid's rows and fills the calibration fields.
void fillFromRead(ChargerCommand *command, MemoryGrid *grid, CalibrationFields *calibration) {
    QObject::connect(command, &ChargerCommand::readStarted, grid, [grid] { grid->SetRows(1); });
    QObject::connect(
        command, &ChargerCommand::memoryRead, grid,
        [grid](int, const MemorySettings &memory) { grid->AddItem(rowTextOf(memory)); });
    QObject::connect(command, &ChargerCommand::calibrationRead, grid,
                     [calibration](CalibrationField field, const QString &value) {
                         if (field == CalibrationField::MilliAmps)
                             calibration->setMACalibration(value);
                         else
                             calibration->setMVCalibration(value);
                     });
}

// A row a read could not trust, or a value a write could not confirm, says why until it is
// edited or read again; the first value a refused write names is where the user goes on.
void showProblems(ChargerCommand *command, MemoryGrid *grid, CalibrationTextField *mA,
                  CalibrationTextField *mV) {
    QObject::connect(command, &ChargerCommand::memoryProblem, grid,
                     [grid](const Place &memory, const QString &reason) {
                         grid->markProblem(memory.memoryIndex() + 1, -1, reason);
                     });
    const auto fieldOf = [mA, mV](const Place &value) {
        return value.calibrationField() == CalibrationField::MilliAmps ? mA : mV;
    };
    QObject::connect(command, &ChargerCommand::valueProblem, grid,
                     [grid, fieldOf](const Place &value, const QString &reason) {
                         if (value.isCalibration())
                             fieldOf(value)->markProblem(reason);
                         else
                             grid->markProblem(value.memoryIndex() + 1,
                                               value.isMemoryValue() ? columnOf(value.field()) : -1,
                                               reason);
                     });
    QObject::connect(command, &ChargerCommand::refused, grid, [grid, fieldOf](const Place &first) {
        if (first.isMemoryValue()) {
            grid->setCurrentTableCell(first.memoryIndex() + 1, columnOf(first.field()));
            grid->SetFocus();
        } else if (first.isCalibration()) {
            fieldOf(first)->setFocus(Qt::OtherFocusReason);
        }
    });
}

} // namespace

struct MainWindow::RunningCommand {
    std::unique_ptr<ChargerCommand> command;
    ChargerWork work;
    BusyCursor cursor;
};

QString versionStatusText() {
    return MainWindow::tr("PIC Velmora v.%1.%2.%3")
        .arg(VELMORA_VERSION_MAJOR)
        .arg(VELMORA_VERSION_MINOR)
        .arg(VELMORA_VERSION_PATCH);
}

QString mainWindowTitle(const PortSettings &port, bool onSimulator) {
    // Qt shows "*" in place of "[*]" while the window is modified. In front, because a window
    // manager cuts a long title at its end.
    return MainWindow::tr("[*]PIC Velmora Controller - %1 at %2 baud")
        .arg(onSimulator ? MainWindow::tr("simulator") : port.portName)
        .arg(port.baudRate);
}

namespace {

// The client area's design size, in twips.
constexpr int kClientWidth = 5355;
constexpr int kClientHeight = 8070;

QGroupBox *frame(QWidget *parent, const char *name, const QString &caption, int left, int top,
                 int width, int height) {
    auto *box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return box;
}

template <typename Widget>
Widget *place(Widget *widget, const char *name, int left, int top, int width, int height) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(twips(left), twips(top), twips(width), twips(height));
    return widget;
}

} // namespace

MainWindow::MainWindow(const PortSettings &port, std::unique_ptr<FilePrompts> prompts,
                       QWidget *parent)
    : QMainWindow(parent), m_link(std::make_unique<SerialLink>()), m_prompts(std::move(prompts)) {
    setObjectName(QStringLiteral("frmVelmora"));
    // The layout's sizes were made for this small sans-serif face.
    setFont(MemoryGrid::gridFont());
    m_link->setSettings(port);
    m_writeSettings = loadRememberedWriteSettings();
    updateTitle();

    buildControls();
    buildMenu();
    sizeToDesign();
    if (!m_prompts)
        m_prompts = std::make_unique<QtFilePrompts>(this);
    m_calibration = std::make_unique<WindowCalibrationFields>(*txtmAcalib, *txtmVcalib);
    m_fileCommands = std::make_unique<MemoryFileCommands>(*m_prompts);
    m_reference = std::make_unique<EditReference>(*fgMem, *txtmAcalib, *txtmVcalib);
    connect(m_reference.get(), &EditReference::changesChanged, this, &QWidget::setWindowModified);
    m_history = std::make_unique<EditHistory>(*fgMem, *txtmAcalib, *txtmVcalib);
    buildEditActions();

    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &session) {
        const bool mayAsk = session.allowsInteraction();
        if (sessionEnding(mayAsk))
            session.cancel();
        if (mayAsk)
            session.release();
    });

    // Start-up: the version on the status line, the table cut to its headings, the port closed.
    lblStatus->setStatus(versionStatusText());
    fgMem->SetRows(1);
    txtmAcalib->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow() {
    m_link->close();
    endChargerCommand();
}

void MainWindow::buildControls() {
    // The client area keeps its design size and place for every control. In a window made
    // smaller than that, or on a screen too small for it, it scrolls instead of being cut off;
    // at its design size no scroll bar shows.
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("clientScroller"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(false);
    area->setFocusPolicy(Qt::NoFocus);
    auto *client = new QWidget;
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twips(kClientWidth), twips(kClientHeight));
    area->setWidget(client);
    setCentralWidget(area);

    QGroupBox *settings =
        frame(client, "Frame2", MainWindow::tr("Settings"), 120, 4080, 5055, 1095);
    txtmAcalib = place(new CalibrationTextField(settings), "txtmAcalib", 1800, 360, 735, 285);
    // The captions are sized to their text, as wide as the face in use makes them.
    QLabel *mALabel = place(new QLabel(MainWindow::tr("mA/AD calibration"), settings), "Label1(0)",
                            240, 360, 1290, 195);
    mALabel->adjustSize();
    mALabel->setBuddy(txtmAcalib);
    txtmVcalib = place(new CalibrationTextField(settings), "txtmVcalib", 1800, 720, 735, 285);
    QLabel *mVLabel = place(new QLabel(MainWindow::tr("mV/AD calibration"), settings), "Label1(1)",
                            240, 720, 1290, 195);
    mVLabel->adjustSize();
    mVLabel->setBuddy(txtmVcalib);

    QGroupBox *memories = frame(client, "Frame1", MainWindow::tr("Memories"), 120, 240, 5055, 3735);
    fgMem = place(new MemoryGrid(memories), "fgMem", 120, 240, 4815, 3375);
    txtVal = place(new CellEditor(*fgMem, memories), "txtVal", 2280, 1560, 1215, 285);
    txtVal->hide();
    txtVal->raise();

    QGroupBox *log = frame(client, "Frame3", MainWindow::tr("Serial log"), 120, 5280, 5055, 2655);
    txtLog = place(new SerialLog(log), "txtLog", 120, 240, 4815, 1935);
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtLog->setTabChangesFocus(true); // Tab moves on; nothing in the log needs a TAB
    lblStatus = place(new StatusLine(log), "lblStatus", 120, 2280, 4815, 255);

    // What a screen reader calls each control; the captions name the calibration fields too.
    txtmAcalib->setAccessibleName(MainWindow::tr("mA/AD calibration"));
    txtmVcalib->setAccessibleName(MainWindow::tr("mV/AD calibration"));
    txtVal->setAccessibleName(MainWindow::tr("Cell editor"));
    txtLog->setAccessibleName(MainWindow::tr("Serial log"));
    for (QWidget *w : {static_cast<QWidget *>(settings), static_cast<QWidget *>(memories),
                       static_cast<QWidget *>(log)})
        w->setFocusPolicy(Qt::NoFocus);
    setTabOrder(txtmAcalib, txtmVcalib);
    setTabOrder(txtmVcalib, txtVal);
    setTabOrder(txtVal, fgMem);
    setTabOrder(fgMem, txtLog);
    setTabOrder(txtLog, txtmAcalib);
}

void MainWindow::sizeToDesign() {
    // The client area is fixed; a larger window only shows more margin, a smaller one scrolls.
    // The menu bar's height at this width, frame included: its size hint leaves out a pixel on
    // some styles, which would make the client area scroll at its design size.
    const int menuHeight = menuBar()->heightForWidth(twips(kClientWidth));
    QSize design(twips(kClientWidth),
                 twips(kClientHeight) + std::max(menuHeight, menuBar()->sizeHint().height()));
    if (const QScreen *shown = screen()) {
        const QSize room = shown->availableGeometry().size() -
                           QSize(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
        // Too tall for the screen: the vertical scroll bar takes room that the width makes up,
        // so that only the height scrolls.
        if (design.height() > room.height())
            design.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        design = design.boundedTo(room);
    }
    resize(design);
}

void MainWindow::buildMenu() {
    QMenuBar *bar = menuBar();
    QMenu *operations = bar->addMenu(MainWindow::tr("&Operations"));
    operations->setObjectName(QStringLiteral("mnu_operations"));
    operations->menuAction()->setObjectName(QStringLiteral("mnu_operations"));

    auto item = [&](const char *name, const QString &caption, const char *shortcut,
                    void (MainWindow::*handler)()) {
        QAction *action = operations->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(QKeySequence(QLatin1String(shortcut)));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    auto separator = [&](const char *name) {
        QAction *action = operations->addSeparator();
        action->setObjectName(QLatin1String(name));
    };

    mnu_load = item("mnu_load", MainWindow::tr("&Load from file ..."), "Ctrl+L",
                    &MainWindow::mnu_load_Click);
    mnu_save = item("mnu_save", MainWindow::tr("&Save to file ..."), "Ctrl+S",
                    &MainWindow::mnu_save_Click);
    separator("mnu_delim1");
    mnu_read = item("mnu_read", MainWindow::tr("&Read ALL data from charger"), "Ctrl+R",
                    &MainWindow::mnu_read_Click);
    separator("mnu_delim2");
    mnu_write = item("mnu_write", MainWindow::tr("Write selected mem to charger"), "Ctrl+W",
                     &MainWindow::mnu_write_Click);
    mnu_write_calibration = item("mnu_write_calibration", MainWindow::tr("Write &calibration data"),
                                 "Ctrl+C", &MainWindow::mnu_write_calibration_Click);
    mnu_write_all = item("mnu_write_all", MainWindow::tr("Write &ALL to charger"), "Ctrl+A",
                         &MainWindow::mnu_write_all_Click);
    separator("mnu_delim3");
    mnu_exit = item("mnu_exit", MainWindow::tr("&Exit"), "Ctrl+X", &MainWindow::mnu_exit_Click);

    // Menu-bar entries that act at once instead of opening a list.
    mnu_settings = bar->addAction(MainWindow::tr("S&ettings"));
    mnu_settings->setObjectName(QStringLiteral("mnu_settings"));
    connect(mnu_settings, &QAction::triggered, this, &MainWindow::mnu_settings_Click);
    mnu_about = bar->addAction(MainWindow::tr("&About"));
    mnu_about->setObjectName(QStringLiteral("mnu_about"));
    connect(mnu_about, &QAction::triggered, this, &MainWindow::mnu_about_Click);

    m_shortcutGuard = new ShortcutGuard(
        {mnu_load, mnu_save, mnu_read, mnu_write, mnu_write_calibration, mnu_write_all, mnu_exit},
        this);
    for (QWidget *field : {static_cast<QWidget *>(txtmAcalib), static_cast<QWidget *>(txtmVcalib),
                           static_cast<QWidget *>(txtLog), static_cast<QWidget *>(txtVal),
                           static_cast<QWidget *>(fgMem), static_cast<QWidget *>(this)})
        m_shortcutGuard->guard(field);
    connect(m_shortcutGuard, &ShortcutGuard::refused, this, &MainWindow::refuseWhileBusy);
}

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
            [this] { m_history->putBack(fgMem->Row(), fgMem->currentColumn() + 1); });
    mnu_restore = new QAction(MainWindow::tr("Restore a &backup ..."), this);
    mnu_restore->setObjectName(QStringLiteral("mnu_restore"));
    connect(mnu_restore, &QAction::triggered, this, &MainWindow::mnu_restore_Click);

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
    connect(fgMem, &MemoryGrid::marksChanged, this, &MainWindow::updatePutBack);
    connect(fgMem, &QTableWidget::currentCellChanged, this, &MainWindow::updatePutBack);
    updatePutBack();

    // The calibration fields would undo only their own typing; here the window's history wins.
    m_editKeysGuard = new ShortcutGuard({mnu_undo, mnu_redo}, this);
    for (QWidget *field : {static_cast<QWidget *>(txtmAcalib), static_cast<QWidget *>(txtmVcalib),
                           static_cast<QWidget *>(fgMem), static_cast<QWidget *>(this)})
        m_editKeysGuard->guard(field);
}

void MainWindow::updatePutBack() {
    const int row = fgMem->Row();
    const int column = fgMem->currentColumn() + 1;
    mnu_put_back->setEnabled(row >= 1 &&
                             fgMem->TextMatrix(row, column) != fgMem->referenceText(row, column));
}

void MainWindow::reportError(const QString &message) {
    lblStatus->setStatus(message.section(QLatin1Char('\n'), 0, 0));
    showMessage(QMessageBox::Warning, QStringLiteral("errorMessage"), message);
}

QMessageBox *MainWindow::showMessage(QMessageBox::Icon icon, const QString &name,
                                     const QString &message) {
    auto *box = new QMessageBox(icon, windowTitle(), message, QMessageBox::Ok, this);
    box->setObjectName(name);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open(), not exec(): the report never runs a nested event loop inside a command's signal.
    box->open();
    return box;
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
    // open(), not exec(): the write waits in a state of its own, not in a nested event loop.
    preview->open();
}

void MainWindow::askBeforeClosingDuringWrite() {
    if (m_question)
        return; // one question at a time; the open one decides
    auto *box = new QMessageBox(QMessageBox::Warning, MainWindow::tr("PIC Velmora Controller"),
                                MainWindow::tr("A write to the charger is running."),
                                QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("closeDuringWriteQuestion"));
    box->setInformativeText(
        MainWindow::tr("Closing now would leave the charger half-written. Let the write finish "
                       "and the window closes when it is done; stopping it ends the write after "
                       "the value on its way and says what the charger then holds."));
    QPushButton *wait =
        box->addButton(MainWindow::tr("&Close when it is done"), QMessageBox::AcceptRole);
    wait->setObjectName(QStringLiteral("closeWhenDoneButton"));
    QPushButton *stop =
        box->addButton(MainWindow::tr("&Stop the write and close"), QMessageBox::DestructiveRole);
    stop->setObjectName(QStringLiteral("stopWriteButton"));
    QPushButton *keep = box->addButton(MainWindow::tr("&Keep working"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keepWorkingButton"));
    // Enter and Escape both let the write go on: stopping it takes a deliberate choice.
    box->setDefaultButton(wait);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, this, [this, box, wait, stop] {
        if (box->clickedButton() == wait) {
            m_closeAfterWrite = true;
            lblStatus->setStatus(
                MainWindow::tr("The window closes when the write to the charger is done."));
            closeIfAsked(); // it may have ended while the question was open
        } else if (box->clickedButton() == stop) {
            m_closeAfterWrite = true;
            if (m_running)
                m_running->command->stop();
            else
                closeIfAsked();
        }
    });
    m_question = box;
    box->open();
}

bool MainWindow::sessionEnding(bool mayAsk) {
    if (!m_running || m_running->work != ChargerWork::Write)
        return false;
    if (!mayAsk) {
        m_running->command->stop();
        return false;
    }
    askBeforeClosingDuringWrite();
    return true;
}

void MainWindow::closeIfAsked() {
    if (m_closeAfterWrite && !m_running)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainWindow::refuseWhileBusy() {
    // The menu's commands are disabled only while a charger command runs.
    if (m_running)
        lblStatus->setStatus(MainWindow::tr("BUSY: wait until the charger command has finished."));
}

// While a charger command runs, every command that would touch the table, the files or the line
// is disabled; this is what keeps them apart (a shortcut to one says BUSY instead).
void MainWindow::setCommandsEnabled(bool enabled) {
    // Settings too: a new port must not close the line under a running command.
    for (QAction *action : {mnu_load, mnu_save, mnu_read, mnu_write, mnu_write_calibration,
                            mnu_write_all, mnu_settings, mnu_restore})
        action->setEnabled(enabled);
}

void MainWindow::setSimulatorPort(const QString &devicePath) {
    m_simulatorPort = devicePath;
    updateTitle();
}

void MainWindow::updateTitle() {
    const PortSettings &port = m_link->settings();
    setWindowTitle(
        mainWindowTitle(port, !m_simulatorPort.isEmpty() && port.portName == m_simulatorPort));
}

void MainWindow::askBeforeLosingEdits(EditLosingCommand command, std::function<void()> goOn) {
    if (!m_reference->hasChanges())
        return goOn();
    if (m_question)
        return; // one question at a time; the open one decides

    QString consequence;
    QString goOnCaption;
    switch (command) {
    case EditLosingCommand::Read:
        consequence = MainWindow::tr("Reading from the charger replaces them.");
        goOnCaption = MainWindow::tr("&Discard and read");
        break;
    case EditLosingCommand::Load:
        consequence = MainWindow::tr("Loading a file replaces them.");
        goOnCaption = MainWindow::tr("&Discard and load");
        break;
    case EditLosingCommand::Restore:
        consequence = MainWindow::tr("Restoring a backup replaces them.");
        goOnCaption = MainWindow::tr("&Discard and restore");
        break;
    case EditLosingCommand::Exit:
        consequence = MainWindow::tr("Exiting loses them.");
        goOnCaption = MainWindow::tr("&Discard and exit");
        break;
    }
    auto *box = new QMessageBox(
        QMessageBox::Warning, MainWindow::tr("PIC Velmora Controller"),
        MainWindow::tr("The table or the calibration fields hold changes that were neither "
                       "written to the charger nor saved to a file."),
        QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("discardQuestion"));
    box->setInformativeText(consequence);
    QPushButton *discard = box->addButton(goOnCaption, QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("discardButton"));
    QPushButton *keep = box->addButton(MainWindow::tr("&Keep changes"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("keepButton"));
    // Enter and Escape both keep the edits: losing them takes a deliberate choice.
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QDialog::finished, this, [this, box, discard, goOn = std::move(goOn)] {
        if (box->clickedButton() == discard)
            QMetaObject::invokeMethod(this, goOn, Qt::QueuedConnection);
    });
    m_question = box;
    // open(), not exec(): the question runs no nested event loop.
    box->open();
}

void MainWindow::runChargerCommand(std::unique_ptr<ChargerCommand> command, ChargerWork work,
                                   std::function<void()> confirmed) {
    // Never a second command under the first, whoever asks for it.
    if (m_running)
        return refuseWhileBusy();
    ChargerCommand *started = command.get();
    m_running.reset(new RunningCommand{std::move(command), work, {}});
    setCommandsEnabled(false);
    connect(started, &ChargerCommand::statusChanged, lblStatus, &StatusLine::setStatus);
    fillFromRead(started, fgMem, m_calibration.get());
    connect(started, &ChargerCommand::readStarted, txtLog, &SerialLog::clearLog);
    connect(started, &ChargerCommand::readStarted, m_history.get(), &EditHistory::clear);
    connect(started, &ChargerCommand::replyReceived, txtLog, &SerialLog::prependBlock);
    showProblems(started, fgMem, txtmAcalib, txtmVcalib);
    // The row being written or read back shows in the grid; the current cell stays put.
    connect(started, &ChargerCommand::memoryStarted, this,
            [this](int index) { fgMem->setBusyRow(index + 1); });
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
        const QString message = failureText(failure, Frontend::Window,
                                            {m_link->settings().portName, started->backupPath()});
        // A failed write keeps the window open whatever was asked: the user needs to see it.
        m_closeAfterWrite = false;
        endChargerCommand();
        if (m_closeWhenStopped) { // a read the user closed the window on
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            return;
        }
        reportError(message);
    });
    started->start();
}

void MainWindow::endChargerCommand() {
    if (!m_running)
        return;
    const std::unique_ptr<RunningCommand> ended = std::move(m_running);
    ended->command->disconnect();
    fgMem->setBusyRow(0);
    // It may be inside its own signal at this moment.
    ended->command.release()->deleteLater();
    setCommandsEnabled(true);
    emit chargerCommandEnded();
}

WriteOptions MainWindow::writeOptions() const {
    return WriteOptions{m_writeSettings.safety, backupKeeperFor(m_backups),
                        m_writeSettings.askFirst};
}

void MainWindow::mnu_read_Click() {
    askBeforeLosingEdits(EditLosingCommand::Read, [this] {
        runChargerCommand(ChargerCommand::readAll(*m_link), ChargerWork::Read);
    });
}

// A write's "finished" means the charger holds what was sent: the texts it sent, taken as it
// starts, become the reference.
void MainWindow::mnu_write_Click() {
    if (holdsNoMemories(*fgMem))
        return reportError(MainWindow::tr("The table is empty, so there is no memory to write. "
                                          "Read the charger or load a file first."));
    const int index = fgMem->Row() - 1;
    runChargerCommand(ChargerCommand::writeMemory(
                          index, *m_link, settingsOfTable(*fgMem, *m_calibration), writeOptions()),
                      ChargerWork::Write, [this, written = m_reference->memoryWrite(index)] {
                          m_reference->confirm(written);
                      });
}

void MainWindow::mnu_write_calibration_Click() {
    runChargerCommand(ChargerCommand::writeCalibration(
                          *m_link, settingsOfTable(*fgMem, *m_calibration), writeOptions()),
                      ChargerWork::Write, [this, written = m_reference->calibrationWrite()] {
                          m_reference->confirm(written);
                      });
}

void MainWindow::mnu_write_all_Click() {
    runChargerCommand(
        ChargerCommand::writeAll(*m_link, settingsOfTable(*fgMem, *m_calibration), writeOptions()),
        ChargerWork::Write,
        [this, written = m_reference->writeAll()] { m_reference->confirm(written); });
}

void MainWindow::mnu_load_Click() {
    askBeforeLosingEdits(EditLosingCommand::Load, [this] {
        m_fileCommands->load([this](const FileCommandResult &result) {
            if (result.outcome == FileCommandResult::Outcome::Failed)
                reportError(result.failure.detail);
            if (result.outcome != FileCommandResult::Outcome::Done)
                return;
            // The rows and values a load puts in are their own reference.
            putIntoTable(result.settings, *fgMem, *m_calibration);
            m_history->clear();
            lblStatus->setStatus(
                MainWindow::tr("Loaded %1.").arg(shownFileName(m_fileCommands->lastFileName())));
        });
    });
}

void MainWindow::mnu_save_Click() {
    m_fileCommands->save(settingsOfTable(*fgMem, *m_calibration),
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

void MainWindow::mnu_restore_Click() {
    askBeforeLosingEdits(EditLosingCommand::Restore, [this] {
        QList<BackupOffer> offers =
            backupOffers(m_backups, settingsOfTable(m_reference->referenceTable(),
                                                    m_reference->referenceCalibration()));
        if (offers.isEmpty()) {
            reportError(MainWindow::tr("No backup is kept yet. Each write keeps one in %1 "
                                       "before it sends anything.")
                            .arg(shownFileName(m_backups.folder())));
            return;
        }
        auto *dialog = new RestoreDialog(std::move(offers), this);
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
    const QList<MemorySettings> &memories = offer.settings.memories;
    const int rows = int(memories.size()) + 1;
    if (fgMem->Rows() != rows)
        fgMem->SetRows(1);
    if (holdsNoMemories(*fgMem))
        fgMem->SetRows(rows);
    for (int row = 1; row < rows; ++row) {
        const MemorySettings &memory = memories[row - 1];
        fgMem->SetTextMatrix(row, kNumberColumn, memory.number);
        for (const MemoryField field : kWrittenFields)
            fgMem->SetTextMatrix(row, columnOf(field), memory[field]);
    }
    txtmAcalib->setText(offer.settings.calibration.mA);
    txtmVcalib->setText(offer.settings.calibration.mV);
    m_history->clear();
    if (!fgMem->hasCurrentCell() && !holdsNoMemories(*fgMem))
        fgMem->setCurrentTableCell(1, 1);
    lblStatus->setStatus(
        MainWindow::tr("Backup of %1 restored; marked values differ from the charger.")
            .arg(shownBackupTime(offer.taken)));
}

void MainWindow::mnu_exit_Click() {
    close();
}

void MainWindow::mnu_settings_Click() {
    SetupDialog dialog(m_link->settings(), &detectSerialPorts, this);
    dialog.setWriteSettings(m_writeSettings);
    dialog.setBackupFolder(m_backups.folder());
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_writeSettings = dialog.writeSettings();
    if (m_simulatorPort.isEmpty())
        rememberWriteSettings(m_writeSettings);
    const PortSettings chosen = dialog.settings();
    if (chosen.portName.isEmpty() || !isSupportedBaudRate(chosen.baudRate))
        return;
    m_link->setSettings(chosen);
    updateTitle();
    if (m_simulatorPort.isEmpty())
        rememberPort(chosen);
}

void MainWindow::mnu_about_Click() {
    AboutDialog about(this);
    about.exec();
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // Closing under a write would leave the charger half-written: ask, and let it finish unless
    // the user insists; the question's answer closes the window once the write has ended.
    if (m_running && m_running->work == ChargerWork::Write) {
        event->ignore();
        askBeforeClosingDuringWrite();
        return;
    }
    if (!m_leaveConfirmed && m_reference->hasChanges()) {
        event->ignore();
        askBeforeLosingEdits(EditLosingCommand::Exit, [this] {
            m_leaveConfirmed = true;
            close();
        });
        return;
    }
    // Any other command (a read) is stopped rather than cut off: the text on its way goes out
    // to its CR, so the charger is never left holding half a command; then the window closes.
    if (m_running) {
        event->ignore();
        m_closeWhenStopped = true;
        m_running->command->stop();
        return;
    }
    m_link->close();
    event->accept();
    QApplication::quit();
}

} // namespace velmora
