// Reading memories: one memory's read with its retry, in the order it goes on the wire, and
// Read ALL, which hands over what the charger holds.

#include "charger/charger_commands.h"
#include "charger/charger_protocol.h"
#include "charger/command_private.h"
#include "charger/reply_block_rule.h"

#include <algorithm>

namespace velmora {

namespace {

// The wait for a first byte, once the charger's reply time is known: twice that time and a
// margin, within bounds, so a slow charger is served and a silent one still given up on soon.
constexpr milliseconds kReplyTimeMargin{100};
constexpr milliseconds kLongestFirstByteWait{1000};

} // namespace

milliseconds ChargerCommand::Private::firstByteWait() const {
    const milliseconds standard = link.timing().firstByteTimeout;
    if (!replyTime)
        return standard;
    return std::clamp(2 * *replyTime + kReplyTimeMargin, standard, kLongestFirstByteWait);
}

// ---------------------------------------------------------------- one memory after another

void ChargerCommand::Private::readMemories(QList<int> which, Purpose purpose, milliseconds settle) {
    phase = Phase::Reading;
    reading = Reading{std::move(which), 0, purpose, ReadStep::Settling, {}};
    if (settle.count() > 0)
        return resynchronise(settle, ReadStep::Settling);
    if (purpose == Purpose::ReadBack || purpose == Purpose::AnswersOnly)
        return settleOwed();
    startMemory();
}

void ChargerCommand::Private::startMemory() {
    if (reading.next >= reading.which.size())
        return memoriesDone();
    reading.read = MemoryRead{};
    emit q.memoryStarted(reading.which.at(reading.next));
    resynchronise(milliseconds{0}, ReadStep::Resynchronising);
}

// Every select goes out on a resynchronised line; the retry of a block that is not good follows
// the first ask, on a line that has been quiet.
void ChargerCommand::Private::advanceRead(const QByteArray &received) {
    switch (reading.step) {
    case ReadStep::Settling: // the charger's answers to a write
        hear(received);
        return settleOwed();
    case ReadStep::Resynchronising: // what waited on the line has gone to the log
        logReceived(received);
        return select(ReadStep::Selecting);
    case ReadStep::Selecting: // "S n" is out: its block follows
        return collectBlock(ReadStep::Collecting, firstByteWait());
    case ReadStep::Collecting:
        takeBlock(received);
        if (reading.read.check.isGood())
            return memoryDone();
        if (received.isEmpty() && !replyTime && firstByteWait() < kLongestFirstByteWait) {
            // Nothing yet, and how long this charger takes is not known: the reply to this
            // select is still owed, and asking again before its time would put two replies on
            // the line. It is waited for up to the longest wait.
            reading.step = ReadStep::CollectingLate;
            waitedBefore = firstByteWait();
            return collect(
                replyBlockRule(kLongestFirstByteWait - firstByteWait(), blockKeyedLines));
        }
        // Once more, on a line that has been quiet: a late block or an echo is taken away.
        return resynchronise(link.effectiveQuietGap(), ReadStep::ResynchronisingToRetry);
    case ReadStep::CollectingLate:
        takeBlock(received);
        waitedBefore = milliseconds{0};
        if (reading.read.check.isGood())
            return memoryDone();
        return resynchronise(link.effectiveQuietGap(), ReadStep::ResynchronisingToRetry);
    case ReadStep::ResynchronisingToRetry:
        logReceived(received);
        return select(ReadStep::SelectingAgain);
    case ReadStep::SelectingAgain:
        // Twice the wait, so a charger that answers just after it is read right, and no more
        // than the longest wait, so a silent one is given up on in about two seconds.
        return collectBlock(
            ReadStep::CollectingAgain,
            std::min(2 * firstByteWait(), std::max(kLongestFirstByteWait, firstByteWait())));
    case ReadStep::CollectingAgain:
        takeBlock(received);
        return memoryDone();
    }
}

// Takes away what waits on the line, to the log, and waits until it has been quiet; with
// `atLeast` zero and nothing waiting it goes on at once.
void ChargerCommand::Private::resynchronise(milliseconds atLeast, ReadStep next) {
    reading.step = next;
    const QByteArray waiting = link.takeWaiting();
    logReceived(waiting);
    if (waiting.isEmpty() && atLeast.count() == 0)
        return advanceRead({});
    CollectRule quiet;
    quiet.firstByteTimeout = std::max(atLeast, link.effectiveQuietGap());
    collect(quiet);
}

void ChargerCommand::Private::select(ReadStep next) {
    reading.step = next;
    send(protocol::selectCommand(reading.which.at(reading.next)), false);
}

void ChargerCommand::Private::collectBlock(ReadStep next, milliseconds wait) {
    reading.step = next;
    collect(replyBlockRule(wait, blockKeyedLines));
}

void ChargerCommand::Private::takeBlock(const QByteArray &block) {
    MemoryRead &read = reading.read;
    read.block = block;
    read.check = checkReplyBlock(block, reading.which.at(reading.next));
    read.heardAnything = read.heardAnything || !block.isEmpty();
    logReceived(block);
    if (read.check.isGood() && !replyTime) {
        if (const auto delay = link.lastFirstByteDelay())
            replyTime = *delay + waitedBefore;
        blockKeyedLines = read.check.keyedLines;
        blockBytes = block.size() - read.check.rowStart;
    }
}

// Hands the memory to what it was read for; when that answers false, the rest are not asked.
void ChargerCommand::Private::memoryDone() {
    const int n = reading.which.at(reading.next);
    const MemoryRead read = reading.read;
    bool goOn = true;
    switch (reading.purpose) {
    case Purpose::ReadAll:
        goOn = onMemoryRead(n, read);
        break;
    case Purpose::Backup:
        goOn = onBackupMemory(n, read);
        break;
    case Purpose::ReadBack:
        reportedImage.take(n, read.check);
        // A charger that has fallen silent is not asked further; what it was not asked for
        // stays unknown.
        goOn = read.heardAnything;
        break;
    case Purpose::AnswersOnly: // asks for no memory
        break;
    }
    if (ended)
        return;
    if (!goOn)
        return memoriesDone();
    ++reading.next;
    startMemory();
}

void ChargerCommand::Private::memoriesDone() {
    phase = Phase::Idle;
    switch (reading.purpose) {
    case Purpose::ReadAll:
        return endRead();
    case Purpose::Backup:
        return keepBackup();
    case Purpose::ReadBack:
        return compareWithCharger();
    case Purpose::AnswersOnly:
        return finish(ChargerCommand::tr("WROTE OK."));
    }
}

// ---------------------------------------------------------------- Read ALL

void ChargerCommand::Private::readAll() {
    // A port that cannot be opened fails before anything is sent or cleared.
    Failure failure;
    if (!link.ensureOpen(&failure))
        return fail(failure);
    emit q.statusChanged(ChargerCommand::tr("READING..."));
    readMemories(everyMemory(), Purpose::ReadAll, milliseconds{0});
}

bool ChargerCommand::Private::onMemoryRead(int n, const MemoryRead &read) {
    if (n > 0)
        emit q.statusChanged(ChargerCommand::tr("READING..."));
    if (!read.heardAnything) {
        if (n == 0) {
            // Nothing has changed yet: the table, the fields and the log are as they were.
            const PortSettings port = link.settings();
            fail(Failure::Kind::NoAnswer,
                 ChargerCommand::tr("NO ANSWER: the charger on %1 did not answer.\n"
                                    "Check that the charger is switched on, that the "
                                    "cable is plugged in at both ends and that the speed "
                                    "(%2 baud) is the charger's.")
                     .arg(port.portName)
                     .arg(port.baudRate));
            return false;
        }
        // The charger has stopped answering; the memories after this one are not asked.
        for (int m = n; m < kMemoryCount; ++m) {
            emit q.memoryRead(m, MemorySettings{});
            problems << ChargerCommand::tr("memory %1: no reply").arg(m);
            emit q.memoryProblem(Place::memory(m), ChargerCommand::tr("no reply"));
        }
        return false;
    }
    memoriesRead = n + 1;
    if (read.check.isGood()) {
        // The memory and the calibration come from the block's own ME line on.
        handOver(n, read.check, true);
        calibrationCame = calibrationCame || read.check.carriesCalibration();
        return true;
    }
    // The memory shows what came, marked; a bad block's calibration is not taken.
    handOver(n, read.check, false);
    problems << ChargerCommand::tr("memory %1: %2").arg(n).arg(read.check.reason());
    emit q.memoryProblem(Place::memory(n), read.check.reason());
    return true;
}

void ChargerCommand::Private::handOver(int n, const BlockCheck &check, bool withCalibration) {
    // The check has read the block already: its memory is what the row shows.
    emit q.memoryRead(n, check.memory);
    if (!withCalibration)
        return;
    if (check.mACalibration)
        emit q.calibrationRead(CalibrationField::MilliAmps, *check.mACalibration);
    if (check.mVCalibration)
        emit q.calibrationRead(CalibrationField::MilliVolts, *check.mVCalibration);
}

void ChargerCommand::Private::endRead() {
    if (ended)
        return;
    if (!problems.isEmpty()) {
        return fail(
            Failure::Kind::BadReply,
            ChargerCommand::tr("READ INCOMPLETE: %1 of the %2 memories could not be read.\n%3")
                .arg(problems.size())
                .arg(kMemoryCount)
                .arg(problems.join(QLatin1Char('\n'))));
    }
    if (!calibrationCame && !calibrationOptional) {
        return fail(
            Failure::Kind::NoCalibration,
            ChargerCommand::tr("NO CALIBRATION: the charger's replies carry no MA and MV lines."));
    }
    finish(calibrationCame
               ? ChargerCommand::tr("READ OK.")
               : ChargerCommand::tr("READ OK. The charger sent no calibration values."));
}

} // namespace velmora
