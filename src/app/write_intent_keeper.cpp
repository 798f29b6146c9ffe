/*
 * Records what a charger write is sending, so that a later run can tell what was cut off. The
 * constructor looks up an earlier record, recording() puts the saving of the new one into the
 * write's options, and watch() settles the store when the command ends; all three share one State.
 * recording() comes before the command is made, since the command takes those options, and watch()
 * before it can end. The remaining functions turn a found record into a notice, which on the
 * command line includes a command to run.
 */
#include "app/write_intent_keeper.h"

#include "charger/port_device.h"
#include "memfile/shown_text.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::WriteIntentKeeper)
};

} // namespace

// Held by shared pointer because the callbacks in the options and on the command keep it too, so
// the keeper itself may go away while the write still runs.
struct WriteIntentKeeper::State {
    WriteIntentStore store;
    QString port;
    WriteIntentFind earlier;
    bool confirms = true;
    bool recorded = false;

    // The write has ended without being confirmed, or before it sent anything.
    void endUnconfirmed() {
        if (!recorded)
            return; // the store holds what it held before
        // An earlier record comes back byte for byte, so even one that could not be parsed
        // survives; without bytes there is nothing to put back and this write's own record is just
        // cleared.
        if (earlier.found() && !earlier.bytes.isEmpty())
            store.putBack(port, earlier.bytes);
        else
            store.clear(port);
    }
};

WriteIntentKeeper::WriteIntentKeeper(const QString &folder, const QString &portName)
    : m_state(std::make_shared<State>(
          State{WriteIntentStore(folder), canonicalPortDevice(portName), {}, true, false})) {
    // Looked up before this write can record anything, because its own record is kept for the same
    // port.
    m_state->earlier = m_state->store.find(m_state->port);
}

const WriteIntentFind &WriteIntentKeeper::earlier() const {
    return m_state->earlier;
}

WriteOptions WriteIntentKeeper::recording(WriteOptions options) const {
    // Remembered for watch(): a write that finishes without the read-back counts as unconfirmed.
    m_state->confirms = options.safety.verify;
    options.recordSending = [state = m_state](const SendingNow &now) -> std::optional<QString> {
        const WriteIntent intent{state->port, now.backupPath, now.memories, now.calibration,
                                 now.memory};
        if (auto error = state->store.record(intent))
            return error;
        // Set only once a record was stored. If the very first one fails, this stays false and
        // endUnconfirmed() leaves the store as it was.
        state->recorded = true;
        return std::nullopt;
    };
    return options;
}

void WriteIntentKeeper::watch(ChargerCommand &command) const {
    const std::shared_ptr<State> state = m_state;
    // Connected first, so the record is settled before anyone else hears how the write ended.
    QObject::connect(&command, &ChargerCommand::finished, &command, [state] {
        // A write that sent nothing has not put right what an earlier one left.
        if (state->confirms && state->recorded)
            state->store.clear(state->port);
        else
            state->endUnconfirmed();
    });
    QObject::connect(&command, &ChargerCommand::failed, &command,
                     [state](const Failure &) { state->endUnconfirmed(); });
    QObject::connect(&command, &ChargerCommand::stopped, &command,
                     [state](const QString &, const QString &) { state->endUnconfirmed(); });
    QObject::connect(&command, &ChargerCommand::cancelled, &command,
                     [state] { state->endUnconfirmed(); });
}

WriteIntentFind cutOffWrite(const QString &folder, const QString &portName) {
    return WriteIntentStore(folder).find(canonicalPortDevice(portName));
}

QString shellQuoted(const QString &text) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:=+,@%-]+$"));
    if (plain.match(text).hasMatch())
        return text;
    // A single quote cannot stand inside single quotes, so it closes the quoting, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'. An empty text is not plain, as the pattern
    // asks for at least one character, and comes out as ''.
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString cutOffNotice(const WriteIntentFind &found, const QString &portName, Frontend frontend) {
    if (!found.found())
        return {};
    // A record exists but could not be read, so neither a memory nor a backup can be named.
    if (!found.intent)
        return Texts::tr("The last write to the charger on %1 may have been cut off: its record "
                         "cannot be read (%2). Read the charger and check every memory.")
            .arg(portName, found.error);
    const WriteIntent &intent = *found.intent;
    // Memories are numbered from 0, which leaves a negative number to stand for the calibration.
    const QString half =
        intent.sending < 0
            ? Texts::tr("The last write to the charger on %1 was cut off: its calibration values "
                        "may hold a half-sent value.")
                  .arg(portName)
            : Texts::tr("The last write to the charger on %1 was cut off: memory %2 may hold a "
                        "half-sent value.")
                  .arg(portName)
                  .arg(intent.sending);
    if (intent.backupPath.isEmpty())
        return half + QLatin1Char('\n') +
               Texts::tr("That write kept no backup of the charger's settings from before it.");
    const QString backup = shownFileName(intent.backupPath);
    if (frontend == Frontend::Window)
        return half + QLatin1Char('\n') +
               Texts::tr("The charger's settings from before that write are kept in %1: restore "
                         "them, then Write ALL, to put them back.")
                   .arg(backup);
    // The path appears twice: in its display form for the reader, and quoted for the shell in the
    // command to be copied.
    return half + QLatin1Char('\n') +
           Texts::tr("The charger's settings from before that write are kept in %1; this puts "
                     "them back (without a new backup, which could only keep the half-written "
                     "settings, and may fail to read them):\n  velmora write %2 --port %3 "
                     "--no-backup")
               .arg(backup, shellQuoted(intent.backupPath), shellQuoted(portName));
}

} // namespace velmora
