#pragma once

#include "app/failure_text.h"
#include "charger/charger_commands.h"
#include "memfile/write_intent.h"

#include <QString>

#include <memory>

namespace velmora {

// Keeps the record of one write to a port while it sends, so that a write cut off where no
// clean-up runs (SIGKILL, a crash, a power cut) is told to the next run on that port. Made for
// one write, as it starts: what an earlier, cut-off write left is looked for then.
//
// The record goes when the write ends, whatever the outcome; only a write that sent and is
// confirmed (finished with the read-back on) takes away what an earlier cut-off write left: until
// then that write's memory may still hold a half-sent value, so its record is put back as it was.
class WriteIntentKeeper {
public:
    // `folder` is the backups' folder; the port's name is taken as its device.
    WriteIntentKeeper(const QString &folder, const QString &portName);

    // What an earlier write to this port left, found when the keeper was made.
    const WriteIntentFind &earlier() const;
    // `options` with the record kept as the write sends; watch() the command made with them.
    WriteOptions recording(WriteOptions options) const;
    void watch(ChargerCommand &command) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// What an earlier write's record is looked for with, before a command on `portName` starts.
WriteIntentFind cutOffWrite(const QString &folder, const QString &portName);

// The notice that the last write to the charger on `portName` was cut off: which memory may
// hold a half-sent value and where the backup from before it is; on the command line with the
// exact command that puts the backup back. That command takes no new backup: the backup read
// would find the half-sent value and refuse to write, and the settings it could keep are the
// half-written ones. Empty when nothing was found.
QString cutOffNotice(const WriteIntentFind &found, const QString &portName, Frontend frontend);

// `text` as one word for a POSIX shell: as it is when it needs no quoting, else in single quotes.
QString shellQuoted(const QString &text);

} // namespace velmora
