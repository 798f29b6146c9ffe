#pragma once

#include "charger/write_safety.h"
#include "model/planned_change.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

class SerialLink;
class MemoryTable;
class CalibrationFields;

// Keeps a copy of what the charger held before a write: gives the path it was kept at, or why it
// could not be kept.
struct KeptBackup {
    QString path;
    QString error; // set when it could not be kept
};
using BackupKeeper = std::function<KeptBackup(const MemoryTable &, const CalibrationFields &)>;

// How one write goes: the user's guarantees, and what the write needs to give them.
struct WriteOptions {
    WriteSafety safety;
    // Is handed the backup read before anything is written.
    BackupKeeper keepBackup;
    // Once the backup read is done and before the first value goes out, hand the planned
    // changes over with changesPlanned() and wait for proceed() or cancel(). Without the backup
    // nothing is known of the charger's values, so every value to be sent is listed with an empty
    // `before`.
    bool confirmChanges = false;
};

// One command that talks to the charger, run as phases driven by the link's signals: every select
// goes out on a resynchronised line; a write checks, backs up, sends what differs and verifies.
// start() returns at once; the command ends with exactly one of finished(), failed(), stopped() or
// cancelled(). A write checks and copies every value it sends before the port is touched, so an
// edit made while it runs waits for the next write.
class ChargerCommand : public QObject {
    Q_OBJECT
public:
    ~ChargerCommand() override;

    void start();
    // Asks the running command to stop: a command text on its way still goes out up to its CR,
    // then nothing more is sent and the command ends with stopped(). A collection under way is cut
    // short. Does nothing once the command has ended. This is the one way to stop a command: the
    // link is never to be closed under one.
    void stop();
    // Answers changesPlanned(): proceed() sends the changes, cancel() sends nothing and ends the
    // command with cancelled(). Either does nothing unless the command waits for the answer.
    void proceed();
    void cancel();

    // "&Read ALL data from charger": reads ten blocks; the table is cleared at the first byte the
    // charger sends. A read whose blocks carry no calibration fails (the table holds the rows)
    // unless acceptMissingCalibration() was called before start().
    static std::unique_ptr<ChargerCommand> readAll(SerialLink &, MemoryTable &,
                                                   CalibrationFields &);
    void acceptMissingCalibration();
    // "Write selected mem to charger" for memory `index` (0 to 9); another row sends nothing.
    static std::unique_ptr<ChargerCommand> writeMemory(int index, SerialLink &, MemoryTable &,
                                                       CalibrationFields &, WriteOptions);
    // "Write &calibration data".
    static std::unique_ptr<ChargerCommand> writeCalibration(SerialLink &, MemoryTable &,
                                                            CalibrationFields &, WriteOptions);
    // "Write &ALL to charger": memories 0 to 9, then the calibration values; with both
    // calibration fields empty the charger's calibration is left as it is.
    static std::unique_ptr<ChargerCommand> writeAll(SerialLink &, MemoryTable &,
                                                    CalibrationFields &, WriteOptions);

signals:
    // A read has opened the port and cleared the table; the serial log is to be cleared too.
    void readStarted();
    // The status line's new text: "READING...", "WRITING MEM 3...", "WROTE OK." and so on.
    void statusChanged(const QString &text);
    // Memory `index` (0 to 9) is about to be read or written; for progress reports.
    void memoryStarted(int index);
    // A read took these bytes from the line: a reply block, or what waited on the line before a
    // memory was asked again (the serial log shows them in front of the older ones).
    void replyReceived(const QByteArray &block);
    // Memory `index` could not be read: `reason` says why ("no reply", "belongs to memory 4",
    // "incomplete: no TY line"). Its row holds what came.
    void memoryProblem(int index, const QString &reason);
    // A value was not confirmed after a write: memory `index` (0 to 9) and its table `column`,
    // or index -1 and column 0 (mA/AD) or 1 (mV/AD) for the calibration.
    void valueProblem(int index, int column, const QString &reason);
    // A write was refused before anything was sent; the first value it names is memory `index`
    // and `column` (-1 and 0 or 1 for the calibration; -2 when it is the table as a whole).
    void refused(int index, int column);
    // The charger's settings from before the write were kept at `path`.
    void backupSaved(const QString &path);
    // With WriteOptions::confirmChanges: what the write would change (empty when nothing); the
    // command waits for proceed() or cancel().
    void changesPlanned(const PlannedChanges &changes);
    void finished();
    void failed(const QString &message);
    // Ended by stop(): `summary` says which memories were written and confirmed, which were not,
    // and where the backup is kept, or that nothing was sent.
    void stopped(const QString &summary);
    // Ended by cancel() before anything was written.
    void cancelled();

private:
    ChargerCommand(SerialLink &link, MemoryTable &table, CalibrationFields &calibration);

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace velmora
