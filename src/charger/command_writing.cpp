// A write, in the order it goes: check, back up, plan (and ask), send what differs; the
// read-back that follows is in command_verifying.cpp.

#include "charger/charger_commands.h"
#include "charger/charger_protocol.h"
#include "charger/command_private.h"

namespace velmora {

void ChargerCommand::Private::write() {
    // A memory the settings do not hold sends nothing and says nothing, as before any check.
    if (work == Work::WriteMemory && !settings.holdsMemory(memoryIndex))
        return finish(QString());
    // Before the port is touched: every text the write would send is checked, and the texts that
    // go out are the checked copy, so an edit made while the write runs cannot slip past it.
    checked = check();
    if (!refuseUnlessPassed())
        return;
    if (!options.safety.backup)
        return planAndAsk();
    emit q.statusChanged(ChargerCommand::tr("READING..."));
    readMemories(everyMemory(), Purpose::Backup, milliseconds{0});
}

WriteCheck ChargerCommand::Private::check() {
    switch (work) {
    case Work::WriteMemory:
        return checkMemoryWrite(memoryIndex, settings);
    case Work::WriteCalibration:
        return checkCalibrationWrite(settings.calibration);
    case Work::ReadAll:
    case Work::WriteAll:
        break;
    }
    // A file without calibration values writes its memories and leaves the charger's
    // calibration as it is. The status line, where this is said, is the window's.
    if (!settings.calibration.isEmpty())
        return checkWriteAll(settings);
    calibrationLeftAlone =
        ChargerCommand::tr("The calibration was left as it is: its fields are empty.");
    return checkWriteAllMemories(settings);
}

bool ChargerCommand::Private::refuseUnlessPassed() {
    if (checked.passed())
        return true;
    for (const WriteProblem &problem : checked.problems)
        if (!problem.place.isTable())
            emit q.valueProblem(problem.place, problem.reason);
    emit q.refused(checked.problems.front().place);
    fail(Failure::Kind::Refused, checked.summary() + QLatin1Char('\n') + checked.message());
    return false;
}

bool ChargerCommand::Private::onBackupMemory(int n, const MemoryRead &read) {
    if (!read.check.isGood()) {
        const QString notRead = ChargerCommand::tr("NOTHING WRITTEN: the charger's settings could "
                                                   "not be read for the backup (memory %1: "
                                                   "%2).\nNothing was sent to change them.")
                                    .arg(n)
                                    .arg(read.check.reason());
        // A charger that has not answered at all would not take a write without the backup
        // either: the advice is about the line, never about turning the backup off.
        if (n == 0 && !read.heardAnything) {
            const PortSettings port = link.settings();
            fail(Failure{Failure::Kind::NoAnswer, Place::memory(n),
                         notRead + QLatin1Char('\n') +
                             ChargerCommand::tr("Check that the charger on %1 is switched on, "
                                                "that the cable is plugged in at both ends and "
                                                "that the speed (%2 baud) is the charger's.")
                                 .arg(port.portName)
                                 .arg(port.baudRate)});
            return false;
        }
        fail(Failure{Failure::Kind::BackupNotRead, Place::memory(n), notRead});
        return false;
    }
    backupImage.take(n, read.check);
    return true;
}

void ChargerCommand::Private::keepBackup() {
    // A backup without the calibration could not put the charger's calibration back: nothing is
    // written unless the user accepts that, and then the calibration is not touched either.
    if (!backupImage.mACalibration && !backupImage.mVCalibration) {
        if (!calibrationOptional) {
            return fail(Failure::Kind::BackupWithoutCalibration,
                        ChargerCommand::tr("NOTHING WRITTEN: the charger's replies to the backup "
                                           "read carry no MA and MV lines, so its calibration "
                                           "could not be kept.\nNothing was sent to change "
                                           "its settings."));
        }
        if (checked.calibration)
            checked.calibration.reset();
        calibrationLeftAlone =
            ChargerCommand::tr("The calibration was left as it is: the charger sent none, so the "
                               "backup holds none.");
        emit q.backupLacksCalibration();
    }
    backupRead = true;
    planAndAsk();
}

bool ChargerCommand::Private::keepBackupFile() {
    // Kept only once a value is about to go out: a write that is cancelled or finds nothing to
    // send would only push an older, useful backup out of the store.
    if (!backupRead || !backupPath.isEmpty())
        return true;
    // The backup file holds what the charger holds, as a read would show it.
    const KeptBackup kept = options.keepBackup
                                ? options.keepBackup(settingsOfImage(backupImage))
                                : KeptBackup{{}, ChargerCommand::tr("no place to keep it")};
    if (!kept.error.isEmpty()) {
        fail(Failure::Kind::BackupNotKept,
             ChargerCommand::tr("NOTHING WRITTEN: the backup of the charger's "
                                "settings could not be kept: %1\nNothing was sent "
                                "to change them.")
                 .arg(kept.error));
        return false;
    }
    backupPath = kept.path;
    emit q.backupSaved(kept.path);
    return true;
}

void ChargerCommand::Private::planAndAsk() {
    // Only what differs goes out, unless every memory is to be sent or nothing is known.
    const bool known = backupRead && !options.safety.sendAll;
    for (const CheckedMemory &memory : checked.memories)
        if (!known || !holdsMemory(backupImage, memory))
            plannedMemories << memory;
    if (checked.calibration && (!known || !holdsCalibration(backupImage, *checked.calibration)))
        plannedCalibration = checked.calibration;
    if (!options.confirmChanges)
        return sendPlanned();
    phase = Phase::AwaitingApproval;
    emit q.changesPlanned(plannedChanges(checked, backupRead ? &backupImage : nullptr));
}

void ChargerCommand::Private::sendPlanned() {
    if (plannedMemories.isEmpty() && !plannedCalibration) {
        QString status = ChargerCommand::tr("NOTHING TO WRITE: the charger already holds these "
                                            "settings; nothing was sent.");
        if (!calibrationLeftAlone.isEmpty())
            status += QLatin1Char(' ') + calibrationLeftAlone;
        return finish(status);
    }
    if (!keepBackupFile())
        return;
    sending = Sending{};
    startMemorySend();
}

// ---------------------------------------------------------------- sending, text by text

bool ChargerCommand::Private::recordSending(int memory) {
    if (!options.recordSending)
        return true;
    SendingNow now{{}, plannedCalibration.has_value(), memory, backupPath};
    for (const CheckedMemory &planned : plannedMemories)
        now.memories << planned.index;
    const std::optional<QString> error = options.recordSending(now);
    if (error && !sendingRecorded) {
        fail(Failure::Kind::BackupNotKept,
             ChargerCommand::tr("NOTHING WRITTEN: the record of this write, which tells the next "
                                "run if it is cut off, could not be kept: %1\nNothing was sent "
                                "to change the charger's settings.")
                 .arg(*error));
        return false;
    }
    sendingRecorded = sendingRecorded || !error;
    return true;
}

bool ChargerCommand::Private::sendNextText() {
    if (sending.sent >= sending.texts.size())
        return false;
    send(sending.texts.at(sending.sent), true);
    return true;
}

void ChargerCommand::Private::startMemorySend() {
    if (stopIfUnanswered())
        return;
    if (sending.memory >= plannedMemories.size())
        return startCalibrationSend();
    const CheckedMemory &memory = plannedMemories.at(sending.memory);
    if (!recordSending(memory.index))
        return;
    emit q.statusChanged(ChargerCommand::tr("WRITING MEM %1...").arg(memory.index));
    emit q.memoryStarted(memory.index);
    phase = Phase::SendingMemories;
    sending.texts = memory.commandTexts(); // S n, then Y, C, T, D and I
    sending.sent = 0;
    sendNextText();
}

void ChargerCommand::Private::countSentText() {
    if (phase == Phase::SendingMemories) {
        const int index = plannedMemories.at(sending.memory).index;
        // Once its select is out the memory is partly written until its last value is.
        if (sending.sent == 0)
            partlyWritten = index;
        if (++sending.sent >= sending.texts.size()) {
            partlyWritten = -1;
            written << index;
        }
    } else if (phase == Phase::SendingCalibration) {
        if (++sending.sent >= sending.texts.size()) {
            calibrationPartly = false;
            calibrationWritten = true;
        }
    }
}

void ChargerCommand::Private::advanceMemorySend() {
    if (sendNextText())
        return;
    ++sending.memory;
    startMemorySend();
}

void ChargerCommand::Private::startCalibrationSend() {
    if (!plannedCalibration)
        return verify();
    if (!recordSending(-1))
        return;
    emit q.statusChanged(ChargerCommand::tr("WRITING CALIBRATION DATA..."));
    calibrationPartly = true;
    phase = Phase::SendingCalibration;
    sending.texts = plannedCalibration->commandTexts(); // A, then V
    sending.sent = 0;
    if (sending.texts.isEmpty()) {
        calibrationPartly = false;
        calibrationWritten = true;
    }
    advanceCalibrationSend();
}

void ChargerCommand::Private::advanceCalibrationSend() {
    if (!sendNextText())
        verify();
}

} // namespace velmora
