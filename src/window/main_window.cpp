#include "window/main_window.h"
#include "window/main_window_running.h"

#include "app/failure_text.h"
#include "app/message_fold.h"
#include "app/port_choice.h"
#include "app/write_intent_keeper.h"
#include "app/write_settings.h"
#include "charger/charger_commands.h"
#include "charger/serial_link.h"
#include "memfile/backup_store.h"
#include "memfile/memory_file_commands.h"
#include "memfile/qt_file_prompts.h"
#include "table/cell_editor.h"
#include "table/memory_grid.h"
#include "table/memory_table_model.h"
#include "velmora_version.h"
#include "window/about_dialog.h"
#include "window/calibration_text_field.h"
#include "window/edit_history.h"
#include "window/edit_reference.h"
#include "window/serial_log.h"
#include "window/setup_dialog.h"
#include "window/shortcut_guard.h"
#include "window/status_line.h"
#include "window/traffic_dock.h"
#include "window/twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QSessionManager>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace velmora {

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
    : QMainWindow(parent), m_link(std::make_unique<SerialLink>()), m_prompts(std::move(prompts)),
      m_model(std::make_unique<MemoryTableModel>()) {
    setObjectName(QStringLiteral("frmVelmora"));
    // The layout's sizes were made for this small sans-serif face.
    setFont(MemoryGrid::gridFont());
    m_link->setSettings(port);
    m_writeSettings = loadRememberedWriteSettings();
    updateTitle();
    if (!m_prompts)
        m_prompts = std::make_unique<QtFilePrompts>(this);

    buildControls();
    buildMenu();
    buildTrafficDock();
    sizeToDesign();
    m_fileCommands = std::make_unique<MemoryFileCommands>(*m_prompts);
    setUpFiles();
    m_reference = std::make_unique<EditReference>(*m_model);
    connect(m_reference.get(), &EditReference::changesChanged, this, &QWidget::setWindowModified);
    m_history = std::make_unique<EditHistory>(*fgMem, *txtmAcalib, *txtmVcalib);
    buildEditActions();
    buildSheetActions();
    buildCsvActions();
    buildCalibrateAction();

    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &session) {
        const bool mayAsk = session.allowsInteraction();
        if (sessionEnding(mayAsk))
            session.cancel();
        if (mayAsk)
            session.release();
    });

    // Start-up: the version on the status line, the table cut to its headings, the port closed.
    lblStatus->setStatus(versionStatusText());
    m_model->setMemoryCount(0);
    txtmAcalib->setFocus(Qt::OtherFocusReason);
}

MainWindow::~MainWindow() {
    m_link->close();
    endChargerCommand();
    // The controls view the model, which goes with the members: let them go first.
    delete takeCentralWidget();
    // It listens to the link, which goes with the members too.
    delete std::exchange(m_traffic, nullptr);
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
    txtmAcalib = place(new CalibrationTextField(*m_model, CalibrationField::MilliAmps, settings),
                       "txtmAcalib", 1800, 360, 735, 285);
    // The captions are sized to their text, as wide as the face in use makes them.
    QLabel *mALabel = place(new QLabel(MainWindow::tr("mA/AD calibration"), settings), "Label1(0)",
                            240, 360, 1290, 195);
    mALabel->adjustSize();
    mALabel->setBuddy(txtmAcalib);
    txtmVcalib = place(new CalibrationTextField(*m_model, CalibrationField::MilliVolts, settings),
                       "txtmVcalib", 1800, 720, 735, 285);
    QLabel *mVLabel = place(new QLabel(MainWindow::tr("mV/AD calibration"), settings), "Label1(1)",
                            240, 720, 1290, 195);
    mVLabel->adjustSize();
    mVLabel->setBuddy(txtmVcalib);

    QGroupBox *memories = frame(client, "Frame1", MainWindow::tr("Memories"), 120, 240, 5055, 3735);
    fgMem = place(new MemoryGrid(*m_model, memories), "fgMem", 120, 240, 4815, 3375);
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
    // A docked traffic view stands beside the client area, which keeps its size.
    if (m_traffic)
        design.rwidth() += m_traffic->widthBeside();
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

QMenu *MainWindow::toolsMenu() {
    if (!m_toolsMenu) {
        m_toolsMenu = new QMenu(MainWindow::tr("&Tools"), menuBar());
        m_toolsMenu->setObjectName(QStringLiteral("mnu_tools"));
        m_toolsMenu->menuAction()->setObjectName(QStringLiteral("mnu_tools"));
        menuBar()->insertMenu(mnu_about, m_toolsMenu);
    }
    return m_toolsMenu;
}

QMenu *MainWindow::toolsGroup() {
    QMenu *menu = toolsMenu();
    if (!menu->isEmpty())
        menu->addSeparator();
    return menu;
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
                    &MainWindow::onLoadTriggered);
    mnu_save = item("mnu_save", MainWindow::tr("&Save to file ..."), "Ctrl+S",
                    &MainWindow::onSaveTriggered);
    addRecentFilesMenu(operations);
    separator("mnu_delim1");
    mnu_read = item("mnu_read", MainWindow::tr("&Read ALL data from charger"), "Ctrl+R",
                    &MainWindow::onReadAllTriggered);
    separator("mnu_delim2");
    mnu_write = item("mnu_write", MainWindow::tr("Write selected mem to charger"), "Ctrl+W",
                     &MainWindow::onWriteSelectedTriggered);
    mnu_write_calibration = item("mnu_write_calibration", MainWindow::tr("Write &calibration data"),
                                 "Ctrl+C", &MainWindow::onWriteCalibrationTriggered);
    mnu_write_all = item("mnu_write_all", MainWindow::tr("Write &ALL to charger"), "Ctrl+A",
                         &MainWindow::onWriteAllTriggered);
    separator("mnu_delim3");
    mnu_exit = item("mnu_exit", MainWindow::tr("&Exit"), "Ctrl+X", &MainWindow::onExitTriggered);

    // Menu-bar entries that act at once instead of opening a list.
    mnu_settings = bar->addAction(MainWindow::tr("S&ettings"));
    mnu_settings->setObjectName(QStringLiteral("mnu_settings"));
    connect(mnu_settings, &QAction::triggered, this, &MainWindow::onSettingsTriggered);
    mnu_about = bar->addAction(MainWindow::tr("&About"));
    mnu_about->setObjectName(QStringLiteral("mnu_about"));
    connect(mnu_about, &QAction::triggered, this, &MainWindow::onAboutTriggered);

    m_shortcutGuard = new ShortcutGuard(
        {mnu_load, mnu_save, mnu_read, mnu_write, mnu_write_calibration, mnu_write_all, mnu_exit},
        this);
    for (QWidget *field : {static_cast<QWidget *>(txtmAcalib), static_cast<QWidget *>(txtmVcalib),
                           static_cast<QWidget *>(txtLog), static_cast<QWidget *>(txtVal),
                           static_cast<QWidget *>(fgMem), static_cast<QWidget *>(this)})
        m_shortcutGuard->guard(field);
    connect(m_shortcutGuard, &ShortcutGuard::refused, this, &MainWindow::refuseWhileBusy);
}

void MainWindow::reportError(const QString &message, const QString &details) {
    lblStatus->setStatus(message.section(QLatin1Char('\n'), 0, 0));
    showMessage(QMessageBox::Warning, QStringLiteral("errorMessage"), message, details);
}

QMessageBox *MainWindow::showMessage(QMessageBox::Icon icon, const QString &name,
                                     const QString &message, const QString &details) {
    // A long list would make the box taller than the screen: it goes under "Show Details...".
    const FoldedMessage folded =
        details.isEmpty() ? foldedMessage(message) : FoldedMessage{message, details};
    auto *box = new QMessageBox(icon, windowTitle(), folded.text, QMessageBox::Ok, this);
    box->setObjectName(name);
    if (!folded.details.isEmpty())
        box->setDetailedText(folded.details);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open(), not exec(): the report never runs a nested event loop inside a command's signal.
    box->open();
    return box;
}

void MainWindow::setSimulatorPort(const QString &devicePath) {
    m_simulatorPort = devicePath;
    updateTitle();
}

bool MainWindow::isOnSimulator() const {
    return !m_simulatorPort.isEmpty() && m_link->settings().portName == m_simulatorPort;
}

void MainWindow::updateTitle() {
    setWindowTitle(mainWindowTitle(m_link->settings(), isOnSimulator()));
}

void MainWindow::onExitTriggered() {
    close();
}

void MainWindow::onSettingsTriggered() {
    auto *dialog = new SetupDialog(m_link->settings(), &detectSerialPorts, this);
    dialog->setWriteSettings(m_writeSettings);
    dialog->setBackupFolder(m_backups.folder());
    dialog->setStandInPort(m_simulatorPort);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The search opens every port, this one's too; Settings opens only while no command runs.
    connect(dialog, &SetupDialog::searchStarting, this, [this] { m_link->close(); });
    connect(dialog, &QDialog::accepted, this, [this, dialog] { takeSetup(*dialog); });
    showModal(*dialog);
}

void MainWindow::takeSetup(const SetupDialog &dialog) {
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

void MainWindow::onAboutTriggered() {
    auto *about = new AboutDialog(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    showModal(*about);
}

void MainWindow::showModal(QDialog &dialog) {
    // Modal for the whole program, as exec() would make it, but shown, not exec()'d: a nested
    // event loop would run a command's signals inside this handler.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
}

} // namespace velmora
