/*
 * Drives one charger command over a serial link as a state machine fed by signals. A factory sets
 * the work, start() connects the link and queues begin(), and then a sent text or a collected
 * reply leads to advance(), which picks the next step by phase. A write may pause for approval
 * until proceed() or cancel(). The endings all pass through end(), which lets only the first one
 * emit its signal. Along the way the progress fields (written, partlyWritten and the calibration
 * flags) record what went out, and the texts for a stopped or cut-off write are built from them.
 */
#include "charger/charger_commands.h"

#include "charger/command_private.h"

#include <QMetaObject>

namespace velmora {

namespace {

// "memory 3", "memories 0, 4"
QString memoryList(const QList<int> &memories) {
    QStringList numbers;
    for (const int n : memories)
        numbers << QString::number(n);
    const QString list = numbers.join(QStringLiteral(", "));
    return memories.size() == 1 ? ChargerCommand::tr("memory %1").arg(list)
                                : ChargerCommand::tr("memories %1").arg(list);
}

// Only a second command started beside a running one meets a busy link; the window and batch
// mode run one at a time, so this is a fault of the program, said plainly rather than hung on.
QString linkBusy() {
    return ChargerCommand::tr(
        "The serial port is still busy with another command; nothing more was sent. Try again.");
}

} // namespace

// Memory numbers run from 0 to kMemoryCount - 1, so -1 is free to mean "none" in partlyWritten.
QList<int> everyMemory() {
    QList<int> memories;
    for (int n = 0; n < kMemoryCount; ++n)
        memories << n;
    return memories;
}

// ---------------------------------------------------------------- the link

void ChargerCommand::Private::begin() {
    switch (work) {
    case Work::ReadAll:
        return readAll();
    case Work::WriteMemory:
    case Work::WriteCalibration:
    case Work::WriteAll:
        return write();
    }
}

// A refusal by the link ends the command through fail(), so it may already be over when this
// returns.
void ChargerCommand::Private::send(const QByteArray &text, bool drain) {
    if (!link.sendCommand(text, drain))
        fail(Failure::Kind::PortUnavailable, linkBusy());
}

void ChargerCommand::Private::collect(const CollectRule &rule) {
    if (!link.collectReply(rule))
        fail(Failure::Kind::PortUnavailable, linkBusy());
}

void ChargerCommand::Private::onSent() {
    // A stopped command ends once its text has gone out whole; that text counts, so a memory
    // whose last value went out is written, and one with only its select out holds nothing new.
    if (stopRequested) {
        countSentText();
        // With only the select out, partlyWritten goes back to -1. The memory then does not count
        // in changedCharger(), and writeProgressLines() lists it as not written instead of partly
        // written.
        if (phase == Phase::SendingMemories && sending.sent == 1)
            partlyWritten = -1;
        return endStopped();
    }
    advance({});
}

void ChargerCommand::Private::onCollected(const QByteArray &block) {
    // A collection cut short by stop() counts for nothing.
    if (stopRequested)
        return endStopped();
    advance(block);
}

void ChargerCommand::Private::advance(const QByteArray &received) {
    switch (phase) {
    case Phase::Reading:
        return advanceRead(received);
    case Phase::SendingMemories:
        // The text is counted before the next one is chosen, so a line lost during the next step
        // still reports this one as having gone out.
        noteTextSent();
        countSentText();
        return advanceMemorySend();
    case Phase::SendingCalibration:
        noteTextSent();
        countSentText();
        return advanceCalibrationSend();
    // No text or reply is being waited for in these phases, so a link signal moves nothing.
    case Phase::Idle:
    case Phase::AwaitingApproval:
        break;
    }
}

void ChargerCommand::Private::logReceived(const QByteArray &bytes) {
    if (bytes.isEmpty())
        return;
    // readStarted goes out once, just before the first bytes of a full read are passed on; a read
    // that receives nothing never emits it.
    if (work == Work::ReadAll && !cleared) {
        cleared = true;
        emit q.readStarted();
    }
    emit q.replyReceived(bytes);
}

// ---------------------------------------------------------------- ends

void ChargerCommand::Private::disconnectLink() {
    // Drops only the connections start() made, leaving what others have connected to the link
    // alone.
    for (const QMetaObject::Connection &c : connections)
        QObject::disconnect(c);
    connections.clear();
}

// Returns true to the first caller only. The flags are set and the link disconnected before that
// caller emits its ending signal, so a slot that calls stop(), start() or cancel() from there
// finds the command over and changes nothing.
bool ChargerCommand::Private::end() {
    if (ended)
        return false;
    running = false;
    ended = true;
    phase = Phase::Idle;
    disconnectLink();
    return true;
}

void ChargerCommand::Private::finish(const QString &status) {
    if (!end())
        return;
    // The command is used again after this signal, so a slot on statusChanged must not delete it;
    // deleteLater() is the way from there.
    if (!status.isEmpty())
        emit q.statusChanged(status);
    emit q.finished();
}

void ChargerCommand::Private::fail(const Failure &failure) {
    if (!end())
        return;
    emit q.failed(failure);
}

void ChargerCommand::Private::fail(Failure::Kind kind, const QString &detail) {
    fail(Failure{kind, Place::table(), detail});
}

void ChargerCommand::Private::stop() {
    if (ended || stopRequested)
        return;
    // Set before endCollection(), because the replyCollected that follows from it must find the
    // flag and end the command instead of advancing it.
    stopRequested = true;
    // Before start() or while approval is awaited, no link signal is due that could end the
    // command later, so it ends here. A start() after that does nothing, since `ended` is set.
    if (!running || phase == Phase::AwaitingApproval)
        return endStopped();
    // A text on its way goes out whole: the command ends when the link says it was sent. A
    // collection has nothing on the line to finish, so it ends now.
    link.endCollection();
}

void ChargerCommand::Private::onLinkFailed(Failure failure) {
    // A write cut off by a lost line says, as a stopped one does, what the charger now holds.
    if (work != Work::ReadAll && failure.kind == Failure::Kind::LineLost) {
        // The progress goes into the detail text, one line each, below what the link itself
        // reported.
        failure.detail += QLatin1Char('\n');
        failure.detail +=
            changedCharger()
                ? writeProgressLines().join(QLatin1Char('\n'))
                : ChargerCommand::tr(
                      "Nothing was sent to change the charger; its settings are as they were.");
    }
    fail(failure);
}

bool ChargerCommand::Private::changedCharger() const {
    // Compared with 0, not tested for being nonzero: memory 0 can be the partly written one.
    return !written.isEmpty() || partlyWritten >= 0 || calibrationWritten || calibrationPartly;
}

void ChargerCommand::Private::endStopped() {
    const bool changed = changedCharger();
    const QString summary = stoppedSummary();
    if (!end())
        return;
    // The backup's path goes along only when a write changed something; otherwise there is nothing
    // to put back and the path is empty.
    emit q.stopped(summary, work != Work::ReadAll && changed ? backupPath : QString());
}

QString ChargerCommand::Private::stoppedSummary() const {
    if (work == Work::ReadAll) {
        return ChargerCommand::tr("STOPPED: the read was stopped after %1 of the %2 memories; only "
                                  "select commands were sent, so the charger is unchanged.")
            .arg(memoriesRead)
            .arg(kMemoryCount);
    }
    if (!changedCharger()) {
        return ChargerCommand::tr(
            "STOPPED: nothing was sent to change the charger; its settings are as they were.");
    }
    // The check comes only after everything is sent, so nothing written is confirmed yet.
    const QStringList lines{
        ChargerCommand::tr("STOPPED: the write was stopped before the charger was read "
                           "back, so nothing written is confirmed.")};
    return (lines + writeProgressLines()).join(QLatin1Char('\n'));
}

// Sorts what was planned into written, partly written and not written, leaving out the groups that
// are empty. With memories 0, 1 and 2 and the calibration planned, 0 written and 1 begun, the
// lines name memory 0 as not confirmed, memory 1 as partly written, and "memory 2, the
// calibration" as not written.
QStringList ChargerCommand::Private::writeProgressLines() const {
    QList<int> notWritten;
    for (const CheckedMemory &memory : plannedMemories)
        if (!written.contains(memory.index) && memory.index != partlyWritten)
            notWritten << memory.index;
    QStringList lines;
    QStringList unconfirmed;
    if (!written.isEmpty())
        unconfirmed << memoryList(written);
    if (calibrationWritten)
        unconfirmed << ChargerCommand::tr("the calibration");
    if (!unconfirmed.isEmpty())
        lines << ChargerCommand::tr("Written but not confirmed: %1.")
                     .arg(unconfirmed.join(QStringLiteral(", ")));
    if (partlyWritten >= 0)
        lines << ChargerCommand::tr("Partly written: memory %1, which may now hold old and new "
                                    "values mixed.")
                     .arg(partlyWritten);
    if (calibrationPartly)
        lines << ChargerCommand::tr("Partly written: the calibration (mA/AD only).");
    QStringList untouched;
    if (!notWritten.isEmpty())
        untouched << memoryList(notWritten);
    // A calibration that was not part of the plan is not mentioned, so a write of one memory does
    // not report it as left out.
    if (plannedCalibration && !calibrationWritten && !calibrationPartly)
        untouched << ChargerCommand::tr("the calibration");
    if (!untouched.isEmpty())
        lines << ChargerCommand::tr("Not written: %1.").arg(untouched.join(QStringLiteral(", ")));
    // Where a backup is kept, the caller says how to put it back.
    if (backupPath.isEmpty())
        lines << ChargerCommand::tr("No backup was kept of the settings from before the write.");
    return lines;
}

// ---------------------------------------------------------------- the command

ChargerCommand::ChargerCommand(SerialLink &link) : d(std::make_unique<Private>(*this, link)) {}

ChargerCommand::~ChargerCommand() {
    // The link may outlive the command, and its connected lambdas use d, which is destroyed before
    // the QObject base would drop the connections. No ending signal is emitted here.
    d->disconnectLink();
}

void ChargerCommand::start() {
    // A command runs once: `ended` stays set, so another attempt needs a new command.
    if (d->running || d->ended)
        return;
    d->running = true;
    d->connections.append(
        connect(&d->link, &SerialLink::commandSent, this, [this] { d->onSent(); }));
    d->connections.append(connect(&d->link, &SerialLink::replyCollected, this,
                                  [this](const QByteArray &block) { d->onCollected(block); }));
    d->connections.append(connect(&d->link, &SerialLink::failed, this,
                                  [this](const Failure &failure) { d->onLinkFailed(failure); }));
    // Begin from the event loop, so the caller has connected everything and returned first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A stop() between start() and this call has left its flag, and the command ends here
            // before begin() sends anything.
            if (d->stopRequested)
                return d->endStopped();
            d->begin();
        },
        Qt::QueuedConnection);
}

void ChargerCommand::stop() {
    d->stop();
}

void ChargerCommand::acceptMissingCalibration() {
    d->calibrationOptional = true;
}

QString ChargerCommand::backupPath() const {
    return d->backupPath;
}

void ChargerCommand::proceed() {
    if (d->phase != Private::Phase::AwaitingApproval || d->ended)
        return;
    // Leaves the approval phase before sending, so a second proceed() or a late cancel() has no
    // effect.
    d->phase = Private::Phase::Idle;
    d->sendPlanned();
}

void ChargerCommand::cancel() {
    // end() is reached only while approval is awaited, so a cancel() during sending does not end
    // the command; stop() is for that.
    if (d->phase != Private::Phase::AwaitingApproval || !d->end())
        return;
    emit cancelled();
}

std::unique_ptr<ChargerCommand> ChargerCommand::readAll(SerialLink &link) {
    // `work` is not set here, so its initial value has to be ReadAll.
    return std::unique_ptr<ChargerCommand>(new ChargerCommand(link));
}

std::unique_ptr<ChargerCommand>
ChargerCommand::newWrite(SerialLink &link, const ChargerSettings &settings, WriteOptions options) {
    // Sets what the three writes have in common; the caller must still set `work`, which decides
    // what begin() does.
    std::unique_ptr<ChargerCommand> command(new ChargerCommand(link));
    command->d->settings = settings;
    command->d->options = std::move(options);
    return command;
}

std::unique_ptr<ChargerCommand> ChargerCommand::writeMemory(int index, SerialLink &link,
                                                            const ChargerSettings &settings,
                                                            WriteOptions options) {
    auto command = newWrite(link, settings, std::move(options));
    command->d->work = Private::Work::WriteMemory;
    command->d->memoryIndex = index;
    return command;
}

std::unique_ptr<ChargerCommand> ChargerCommand::writeCalibration(SerialLink &link,
                                                                 const ChargerSettings &settings,
                                                                 WriteOptions options) {
    auto command = newWrite(link, settings, std::move(options));
    command->d->work = Private::Work::WriteCalibration;
    return command;
}

std::unique_ptr<ChargerCommand>
ChargerCommand::writeAll(SerialLink &link, const ChargerSettings &settings, WriteOptions options) {
    auto command = newWrite(link, settings, std::move(options));
    command->d->work = Private::Work::WriteAll;
    return command;
}

} // namespace velmora
