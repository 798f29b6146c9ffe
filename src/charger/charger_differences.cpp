#include "charger/charger_differences.h"

#include "charger/charger_protocol.h"
#include "model/number_form.h"

namespace velmora {

namespace {

// A type the charger reported that names no known type stays its raw text, which then matches
// nothing a write can send.
bool sameType(const QString &heldName, const QString &wantedCode) {
    return protocol::checkedTypeCode(heldName).value_or(QString()) == wantedCode;
}

bool sameNumber(const QString &held, const QString &wanted) {
    return !held.isEmpty() && numberForm(held) == numberForm(wanted);
}

} // namespace

PlannedChanges differencesFromCharger(const MemoryTable &held,
                                      const CalibrationFields &heldCalibration,
                                      const WriteCheck &wanted) {
    PlannedChanges changes;
    for (const CheckedMemory &memory : wanted.memories) {
        const int row = memory.index + 1;
        const QString heldType = held.TextMatrix(row, 1);
        if (!sameType(heldType, memory.typeCode))
            changes.append({memory.index, 1, heldType, protocol::typeName(memory.typeCode)});
        const QString numbers[] = {memory.current, memory.temperature, memory.drop, memory.time};
        for (int column = 2; column <= 5; ++column) {
            const QString heldText = held.TextMatrix(row, column);
            const QString &wantedText = numbers[column - 2];
            if (!sameNumber(heldText, wantedText))
                changes.append({memory.index, column, heldText, wantedText});
        }
    }
    if (wanted.calibration) {
        const QString heldTexts[] = {heldCalibration.mACalibration(),
                                     heldCalibration.mVCalibration()};
        const QString wantedTexts[] = {wanted.calibration->mA, wanted.calibration->mV};
        for (int field = 0; field < 2; ++field) {
            if (!sameNumber(heldTexts[field], wantedTexts[field]))
                changes.append({-1, field, heldTexts[field], wantedTexts[field]});
        }
    }
    return changes;
}

} // namespace velmora
