#pragma once

#include "app/write_settings.h"
#include "charger/charger_commands.h"
#include "charger/port_settings.h"
#include "memfile/backup_store.h"
#include "memfile/file_prompts.h"
#include "model/place.h"

#include <QMainWindow>
#include <QMessageBox>

#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QMenu;
class QPlainTextEdit;
class QPrinter;

namespace velmora {

struct BackupOffer;
class BusyCursor;
class CalibrationTextField;
class CellEditor;
class ChargerCommand;
class EditHistory;
class EditReference;
struct FileCommandResult;
class MemoryFileCommands;
class MemoryGrid;
class MemoryTableModel;
class RecentFilesMenu;
class SerialLink;
class SerialLog;
struct SettingsSheet;
class ShortcutGuard;
class StatusLine;
class SetupDialog;
class TrafficDock;
struct WriteIntentFind;
class WriteIntentKeeper;

// "PIC Velmora Controller": the memory table, the calibration fields, the serial log, the status
// line and the menu from which every command starts. Handlers stay short and delegate to the
// charger commands and the memory file; errors from either go through reportError(). The title
// names the port the next command uses and carries the modified marker while edits exist that
// reached neither the charger nor a file; Read, Load, Exit and the close box ask before they lose
// such edits.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `prompts` answers the file dialogs and the replace question; null means the real dialogs.
    explicit MainWindow(const PortSettings &port, std::unique_ptr<FilePrompts> prompts = nullptr,
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    SerialLink &link() { return *m_link; }
    MemoryGrid &grid() { return *fgMem; }
    // The one store of the table's and the calibration fields' values and their edit state.
    MemoryTableModel &memories() { return *m_model; }
    bool isChargerCommandRunning() const { return m_running != nullptr; }
    // The device of the built-in simulator this run talks to: the title calls it "simulator",
    // and nothing chosen in Setup is kept for the next start: the device is gone then, and a
    // trial on the simulator must not weaken the writes to a real charger.
    void setSimulatorPort(const QString &devicePath);
    // The write switches as remembered or last chosen in Setup.
    const WriteSettings &writeSettings() const { return m_writeSettings; }
    // Whether a write asks first, for this run only; Setup chooses it and remembers the choice.
    void setAskFirst(bool ask) { m_writeSettings.askFirst = ask; }
    // Where the charger's settings are kept before each write.
    const BackupStore &backups() const { return m_backups; }
    void setBackupFolder(const QString &folder) { m_backups = BackupStore(folder); }

    // The one way an error that stopped a command reaches the user: a message box that does not
    // block the event loop, and the status line. `details`, when given, go under the box's
    // "Show Details..."; without them a long message is folded there by itself.
    void reportError(const QString &message, const QString &details = {});
    // What the settings sheet shows now: the table, the port the next command uses, today.
    SettingsSheet currentSheet() const;

public slots:
    void onLoadTriggered();
    // Loads the memory file at `path` as Load does, with its checks and messages, after asking
    // when edits would be lost: for a file named on the command line, dropped on the window or
    // picked from the recent files.
    void openFile(const QString &path);
    void onSaveTriggered();
    void onExportCsvTriggered();
    void onImportCsvTriggered();
    // Opens the calibration helper; what it gives goes into the calibration field, undoably.
    void onCalibrateTriggered();
    void onReadAllTriggered();
    void onWriteSelectedTriggered();
    void onWriteCalibrationTriggered();
    void onWriteAllTriggered();
    void onExitTriggered();
    void onSettingsTriggered();
    void onAboutTriggered();
    // Offers the kept backups and loads the chosen one into the table, marked against what the
    // table held as read, loaded or written.
    void onRestoreTriggered();
    // The same with the backup at `path` chosen, when it is one the store offers.
    void openRestore(const QString &path);
    // The settings sheet of the table as it stands, unsaved edits included: printed after the
    // print dialog, or written as a PDF file the user chooses.
    void onPrintTriggered();
    void onExportPdfTriggered();

    // The desktop session is ending. Under a write it must not end the program: when the user may
    // be asked (`mayAsk`), the ending is to be cancelled (the result is true) and the question
    // about closing during a write is asked; otherwise the write is stopped after the text on its
    // way, so the charger is never left with half a value.
    bool sessionEnding(bool mayAsk);

signals:
    // A charger command ended, well or not; tests and batch-free callers wait on it.
    void chargerCommandEnded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    enum class EditLosingCommand { Read, Load, Restore, Exit };
    // Closing asks first only under a write, which would leave the charger half-written.
    enum class ChargerWork { Read, Write };

    void buildControls();
    void buildMenu();
    // The workbench tools' menu, made on first use and placed between Settings and About, so
    // that the menu bar's own entries keep their order; without tools it does not show.
    QMenu *toolsMenu();
    // The tools menu with a separator before the group of tools about to be added.
    QMenu *toolsGroup();
    // The traffic view, as it showed when the program last ended, and its entry under Tools.
    void buildTrafficDock();
    void buildEditActions();
    void buildSheetActions();
    void printSheetOn(QPrinter &printer);
    void exportSheetTo(const QString &path);
    void updatePutBack();
    // The design size with the menu bar, or the screen's room when that is smaller.
    void sizeToDesign();
    void updateTitle();
    // The next command talks to the built-in simulator.
    bool isOnSimulator() const;
    // Runs `goOn` at once when no edit would be lost; otherwise asks first, without a nested
    // event loop, and runs it from the event loop if the user lets the edits go.
    void askBeforeLosingEdits(EditLosingCommand command, std::function<void()> goOn);
    // `confirmed` runs when the command has finished well, before chargerCommandEnded. `entry` is
    // the menu entry that asked for it, which names it in the traffic view.
    void runChargerCommand(std::unique_ptr<ChargerCommand> command, ChargerWork work,
                           const QAction &entry, std::function<void()> confirmed = {});
    // Runs the write that `start` makes (accepting a backup without calibration when told to);
    // one the charger's missing calibration stops is offered again with the question below.
    void runWrite(const std::function<void(bool withoutCalibration)> &start);
    void askToWriteWithoutCalibration(const QString &message, std::function<void()> again);
    // The preview question on a write's planned changes: its answer lets the write go on or
    // cancels it.
    void askBeforeWriting(const PlannedChanges &changes);
    void askBeforeClosingDuringWrite();
    // Closes the window once no write runs, if the user asked for that.
    void closeIfAsked();
    QMessageBox *showMessage(QMessageBox::Icon icon, const QString &name, const QString &message,
                             const QString &details = {});
    // The one way a charger command's life ends, however it ended: its signals are cut, the
    // pointer returns to the default, the commands are enabled again.
    void endChargerCommand();
    void setCommandsEnabled(bool enabled);
    void refuseWhileBusy();
    void restoreBackup(const BackupOffer &offer);
    void buildCsvActions();
    void buildCalibrateAction();
    // What a load or an import puts into the table and the calibration fields.
    void takeLoadedSettings(const ChargerSettings &settings);
    // Says how a save the user asked for ended.
    // Reports a file command that did not finish well (`nothingToDo` for an empty table, the
    // failure's own words, nothing for a cancel); true when it did.
    bool fileCommandDone(const FileCommandResult &result, const QString &nothingToDo = {});
    void saveFinished(const FileCommandResult &result);
    // Puts a loaded file into the table, or says why it was not.
    void loadFinished(const FileCommandResult &result);
    // The recent files' submenu, at the end of `operations`.
    void addRecentFilesMenu(QMenu *operations);
    // Drops of files on the window, and the dialogs' start where the last file was.
    void setUpFiles();
    // What a charger command finds about a value or a memory, and where it is, shown on the table.
    void showOnTable(ChargerCommand &command);
    void takeSetup(const SetupDialog &dialog);
    void showModal(QDialog &dialog);
    // The guarantees the next write gives; the write's record is kept while it sends.
    WriteOptions writeOptions();
    // Says, before a command on the port starts, that the last write to it was cut off, and
    // offers the restore of that write's backup.
    void showCutOffNotice(const WriteIntentFind &found);

    std::unique_ptr<SerialLink> m_link;
    std::unique_ptr<FilePrompts> m_prompts;
    std::unique_ptr<MemoryFileCommands> m_fileCommands;
    std::unique_ptr<MemoryFileCommands> m_csvCommands;
    std::unique_ptr<MemoryTableModel> m_model;
    std::unique_ptr<EditReference> m_reference;
    std::unique_ptr<EditHistory> m_history;
    // The running charger command and the busy pointer it shows; null while none runs.
    struct RunningCommand;
    std::unique_ptr<RunningCommand> m_running;
    WriteSettings m_writeSettings;
    BackupStore m_backups;
    QString m_simulatorPort;
    QPointer<QMessageBox> m_question;
    // The question about closing under a write, while it is open; it goes when the write ends.
    QPointer<QMessageBox> m_closeQuestion;
    QPointer<QMessageBox> m_cutOffNotice;
    // The record keeper made with the next write's options, until that write starts.
    std::unique_ptr<WriteIntentKeeper> m_nextWriteIntent;
    // The user chose to close once the running write has ended.
    bool m_closeAfterWrite = false;
    // The window was closed during a read: it closes once the read has stopped.
    bool m_closeWhenStopped = false;
    // The user let the edits go: the next close goes through.
    bool m_leaveConfirmed = false;

    MemoryGrid *fgMem = nullptr;
    CellEditor *txtVal = nullptr;
    CalibrationTextField *txtmAcalib = nullptr;
    CalibrationTextField *txtmVcalib = nullptr;
    SerialLog *txtLog = nullptr;
    StatusLine *lblStatus = nullptr;

    QAction *mnu_load = nullptr;
    QAction *mnu_save = nullptr;
    QAction *mnu_read = nullptr;
    QAction *mnu_write = nullptr;
    QAction *mnu_write_calibration = nullptr;
    QAction *mnu_write_all = nullptr;
    QAction *mnu_exit = nullptr;
    QAction *mnu_settings = nullptr;
    QAction *mnu_about = nullptr;
    // Edit entries of the table's context menu; undo and redo also by their keys everywhere but
    // in the open cell editor, which undoes its own typing.
    QAction *mnu_undo = nullptr;
    QAction *mnu_redo = nullptr;
    QAction *mnu_put_back = nullptr;
    QAction *mnu_restore = nullptr;
    QMenu *m_tableMenu = nullptr;
    RecentFilesMenu *m_recentMenu = nullptr;
    QMenu *m_toolsMenu = nullptr;
    QAction *mnu_print = nullptr;
    QAction *mnu_export_pdf = nullptr;
    TrafficDock *m_traffic = nullptr;
    QAction *mnu_export_csv = nullptr;
    QAction *mnu_import_csv = nullptr;
    QAction *mnu_calibrate = nullptr;
    ShortcutGuard *m_shortcutGuard = nullptr;
    ShortcutGuard *m_editKeysGuard = nullptr;
};

// "PIC Velmora v." and the program's version.
QString versionStatusText();

// The window's caption, the modified marker and the port the next command uses.
QString mainWindowTitle(const PortSettings &port, bool onSimulator);

} // namespace velmora
