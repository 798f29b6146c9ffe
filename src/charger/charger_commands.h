#pragma once

#include "charger/write_safety.h"
#include "model/charger_settings.h"
#include "model/failure.h"
#include "model/place.h"
#include "model/planned_change.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace velmora {

class SerialLink;

// Keeps a copy of what the charger held before a write: gives the path it was kept at, or why it
// could not be kept.
struct KeptBackup {
    QString path;
    QString error; // set when it could not be kept
};
using BackupKeeper = std::function<KeptBackup(const ChargerSettings &)>;

// What a write is about to send, told before the first text of each memory and of the
// calibration goes out, so that a record of it outlives a write that is cut off.
struct SendingNow {
    QList<int> memories;      // every memory the write sends, in order
    bool calibration = false; // and the calibration values after them
    int memory = -1;          // the memory whose texts go out now; -1 for the calibration's
    QString backupPath;       // empty without a backup
};
// Gives why the record could not be kept. A write that cannot record what it is about to send
// sends nothing; once it has sent, a record that cannot be brought up to date stops nothing.
using SendingRecorder = std::function<std::optional<QString>(const SendingNow &)>;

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
    // Told what goes out, before it goes out; none keeps no record.
    SendingRecorder recordSending = {};
};

// One command that talks to the charger, run as phases driven by the link's signals: every select
// goes out on a resynchronised line; a write checks, backs up, plans (and asks), sends what
// differs and verifies.
// start() returns at once; the command ends with exactly one of finished(), failed(), stopped() or
// cancelled(). A write is made with a copy of the settings it is to send and checks every value
// before the port is touched, so an edit made while it runs waits for the next write.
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

    // "&Read ALL data from charger": reads ten blocks and hands over each memory with
    // memoryRead() and each calibration value with calibrationRead() as it comes. A read whose
    // blocks carry no calibration fails (every memory has been handed over) unless
    // acceptMissingCalibration() was called before start().
    static std::unique_ptr<ChargerCommand> readAll(SerialLink &);
    // Likewise, a write whose backup read finds no calibration in the charger's replies writes
    // nothing (BackupWithoutCalibration) unless this was called before start(); then it leaves
    // the charger's calibration alone.
    void acceptMissingCalibration();
    // Where this write keeps the charger's settings from before it, once kept; empty before and
    // without a backup. A failure to confirm the write names it.
    QString backupPath() const;
    // "Write selected mem to charger" for memory `index` (0 to 9) of `settings`; an index the
    // settings hold no memory for sends nothing.
    static std::unique_ptr<ChargerCommand>
    writeMemory(int index, SerialLink &, const ChargerSettings &settings, WriteOptions);
    // "Write &calibration data".
    static std::unique_ptr<ChargerCommand>
    writeCalibration(SerialLink &, const ChargerSettings &settings, WriteOptions);
    // "Write &ALL to charger": memories 0 to 9, then the calibration values; with both
    // calibration values empty the charger's calibration is left as it is.
    static std::unique_ptr<ChargerCommand> writeAll(SerialLink &, const ChargerSettings &settings,
                                                    WriteOptions);

signals:
    // The first byte of a read has come: what the read hands over replaces what was shown, so
    // the table and the serial log are to be cleared now (a read that hears nothing leaves them
    // as they were).
    void readStarted();
    // A read took memory `index` (0 to 9) from its block, or nothing (every value empty) when the
    // charger sent none for it; the memories come in order, one each. A block that does not count
    // still gives what came (memoryProblem() follows), but never its calibration.
    void memoryRead(int index, const MemorySettings &memory);
    // A good block carried this calibration value; a value no block carries is not handed over.
    void calibrationRead(CalibrationField field, const QString &value);
    // The status line's new text: "READING...", "WRITING MEM 3...", "WROTE OK." and so on.
    void statusChanged(const QString &text);
    // Memory `index` (0 to 9) is about to be read or written; for progress reports.
    void memoryStarted(int index);
    // A read took these bytes from the line: a reply block, or what waited on the line before a
    // memory was asked again (the serial log shows them in front of the older ones).
    void replyReceived(const QByteArray &block);
    // A memory (Place::memory) could not be read: `reason` says why ("no reply", "belongs to
    // memory 4", "incomplete: no TY line"). What came was handed over as its memory.
    void memoryProblem(const Place &memory, const QString &reason);
    // A value (a memory's value or a calibration value) was refused by a write's check, or not
    // confirmed after a write.
    void valueProblem(const Place &value, const QString &reason);
    // A write was refused before anything was sent; `first` is the first value it names, or the
    // table when the table as a whole falls short.
    void refused(const Place &first);
    // The charger's settings from before the write were kept at `path`.
    void backupSaved(const QString &path);
    // The backup read found no calibration and acceptMissingCalibration() let the write go on:
    // the backup holds none and the charger's calibration is left as it is.
    void backupLacksCalibration();
    // With WriteOptions::confirmChanges: what the write would change (empty when nothing); the
    // command waits for proceed() or cancel().
    void changesPlanned(const PlannedChanges &changes);
    void finished();
    // The detail is the same for every user; where the remedy is the user's own to take (a
    // setting, an option, the table) the kind says so and the caller words it.
    void failed(const Failure &failure);
    // Ended by stop(): `summary` says which memories were written and confirmed, which were not,
    // or that nothing was sent. `backupPath` is set when the write has sent something and the
    // settings from before it are kept there; the caller says how to put them back. Without a
    // backup the summary says that none was kept.
    void stopped(const QString &summary, const QString &backupPath);
    // Ended by cancel() before anything was written.
    void cancelled();

private:
    explicit ChargerCommand(SerialLink &link);
    static std::unique_ptr<ChargerCommand> newWrite(SerialLink &link, const ChargerSettings &,
                                                    WriteOptions options);

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace velmora
