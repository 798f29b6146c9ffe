// The read-back after a write: the charger is read again and compared with what it must hold.

#include "charger/charger_commands.h"
#include "charger/command_private.h"

namespace velmora {

void ChargerCommand::Private::verify() {
    // Unverified, the write still waits for the charger's answers to what it sent.
    if (!options.safety.verify)
        return readMemories({}, Purpose::AnswersOnly, milliseconds{0});
    emit q.statusChanged(ChargerCommand::tr("READING..."));
    // With the backup, the whole charger is read and compared with the backup with the written
    // values put in. Without it only what was written is known: those memories are read back, or
    // one memory for the calibration, which every block carries.
    QList<int> toRead = everyMemory();
    WriteCheck expected = checked;
    if (!backupRead) {
        toRead.clear();
        for (const CheckedMemory &memory : plannedMemories)
            toRead << memory.index;
        if (toRead.isEmpty())
            toRead << 0;
        expected.memories = plannedMemories;
        expected.calibration = plannedCalibration;
    }
    expectedImage = imageAfterWrite(backupRead ? backupImage : ChargerImage{}, expected);
    reportedImage = ChargerImage{};
    // The charger's answers to what was just sent may still be on their way: they are waited
    // for before the first select, so none is read as a memory's block.
    readMemories(toRead, Purpose::ReadBack, milliseconds{0});
}

void ChargerCommand::Private::compareWithCharger() {
    const QList<ImageDifference> differences = compareImages(expectedImage, reportedImage);
    if (differences.isEmpty()) {
        QString status = ChargerCommand::tr("WROTE OK.");
        if (!backupRead)
            status += ChargerCommand::tr(" The memories not written were not checked.");
        if (!calibrationLeftAlone.isEmpty())
            status += QLatin1Char(' ') + calibrationLeftAlone;
        return finish(status);
    }
    QStringList details;
    for (const ImageDifference &difference : differences) {
        details << difference.describe();
        emit q.valueProblem(difference.place,
                            ChargerCommand::tr("should be %1, the charger reports %2")
                                .arg(difference.expected, difference.reported));
    }
    // How many, before the list: a long list may be shown only on request.
    const int count = int(differences.size());
    details.prepend(count == 1
                        ? ChargerCommand::tr("1 value could not be confirmed:")
                        : ChargerCommand::tr("%n values could not be confirmed:", "", count));
    if (!backupRead)
        details << ChargerCommand::tr(
            "The memories not written were not checked: the backup, which "
            "reads them, is turned off.");
    failWrite(details);
}

void ChargerCommand::Private::failWrite(const QStringList &details) {
    // The table and where the backup is are the caller's to name.
    fail(Failure::Kind::NotConfirmed,
         ChargerCommand::tr("WRITE NOT CONFIRMED: the charger does not hold what it "
                            "should.\n%1")
             .arg(details.join(QLatin1Char('\n'))));
}

} // namespace velmora
