#pragma once

#include "charger/charger_commands.h"
#include "charger/port_settings.h"
#include "charger/write_safety.h"
#include "memfile/backup_store.h"
#include "memfile/file_prompts.h"
#include "model/calibration_fields.h"

#include <QMainWindow>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace velmora {

class BusyCursor;
class CellEditor;
class ChargerCommand;
class MemoryFileCommands;
class MemoryGrid;
class SerialLink;
class ShortcutGuard;
class WindowCalibrationFields;

// "PIC Velmora Controller": the memory table, the calibration fields, the serial log, the status
// line and the menu from which every command starts. Handlers stay short and delegate to the
// charger commands and the memory file; errors from either go through reportError().
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `prompts` answers the file dialogs and the replace question; null means the real dialogs.
    explicit MainWindow(const PortSettings &port, std::unique_ptr<FilePrompts> prompts = nullptr,
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    SerialLink &link() { return *m_link; }
    MemoryGrid &grid() { return *fgMem; }
    bool isChargerCommandRunning() const { return m_running != nullptr; }
    // Whether a port chosen in Setup is kept for the next start; not while on the simulator,
    // whose device is gone when the program ends. The write switches follow the same rule, so a
    // trial on the simulator does not weaken the writes to a real charger.
    void setRemembersPortChoice(bool remember) { m_remembersPortChoice = remember; }
    // The write switches as remembered or last chosen in Setup.
    const WriteSafety &writeSafety() const { return m_writeSafety; }
    // Where the charger's settings are kept before each write.
    const BackupStore &backups() const { return m_backups; }
    void setBackupFolder(const QString &folder) { m_backups = BackupStore(folder); }

    // The one way an error that stopped a command reaches the user: a message box that does not
    // block the event loop, and the status line.
    void reportError(const QString &message);

public slots:
    void mnu_load_Click();
    void mnu_save_Click();
    void mnu_read_Click();
    void mnu_write_Click();
    void mnu_write_calibration_Click();
    void mnu_write_all_Click();
    void mnu_exit_Click();
    void mnu_settings_Click();
    void mnu_about_Click();

signals:
    // A charger command ended, well or not; tests and batch-free callers wait on it.
    void chargerCommandEnded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void buildMenu();
    void runChargerCommand(std::unique_ptr<ChargerCommand> command);
    // The one way a charger command's life ends, however it ended: its signals are cut, the
    // pointer returns to the default, the commands are enabled again.
    void endChargerCommand();
    void setCommandsEnabled(bool enabled);
    void refuseWhileBusy();
    void prependToLog(const QByteArray &block);
    // The guarantees the next write gives.
    WriteOptions writeOptions() const;

    std::unique_ptr<SerialLink> m_link;
    std::unique_ptr<FilePrompts> m_prompts;
    std::unique_ptr<MemoryFileCommands> m_fileCommands;
    std::unique_ptr<WindowCalibrationFields> m_calibration;
    // The running charger command and the busy pointer it shows; null while none runs.
    struct RunningCommand;
    std::unique_ptr<RunningCommand> m_running;
    bool m_remembersPortChoice = true;
    WriteSafety m_writeSafety;
    BackupStore m_backups;

    MemoryGrid *fgMem = nullptr;
    CellEditor *txtVal = nullptr;
    QLineEdit *txtmAcalib = nullptr;
    QLineEdit *txtmVcalib = nullptr;
    QPlainTextEdit *txtLog = nullptr;
    QLabel *lblStatus = nullptr;

    QAction *mnu_load = nullptr;
    QAction *mnu_save = nullptr;
    QAction *mnu_read = nullptr;
    QAction *mnu_write = nullptr;
    QAction *mnu_write_calibration = nullptr;
    QAction *mnu_write_all = nullptr;
    QAction *mnu_exit = nullptr;
    QAction *mnu_settings = nullptr;
    QAction *mnu_about = nullptr;
    ShortcutGuard *m_shortcutGuard = nullptr;
};

// "PIC Velmora v." and the program's version.
QString versionStatusText();

} // namespace velmora
