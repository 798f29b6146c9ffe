/*
 * Carries settings between the text grid and the typed structures as plain text, with no number
 * parsing or checking in either direction.
 */
#include "model/table_settings.h"

#include <QStringList>

namespace velmora {

MemorySettings memoryOfRow(const MemoryTable &table, int row) {
    MemorySettings memory;
    memory.number = table.TextMatrix(row, kNumberColumn);
    for (const MemoryField field : kMemoryFields)
        memory[field] = table.TextMatrix(row, columnOf(field));
    return memory;
}

ChargerSettings settingsOfTable(const MemoryTable &table, const CalibrationFields &calibration) {
    ChargerSettings settings;
    // Row 1 holds memory 0, hence the start at 1; a short table gives fewer memories, not empty
    // ones.
    for (int row = 1; row < table.Rows() && row <= kMemoryCount; ++row)
        settings.memories.append(memoryOfRow(table, row));
    settings.calibration.mA = calibration.mACalibration();
    settings.calibration.mV = calibration.mVCalibration();
    return settings;
}

QString rowTextOf(const MemorySettings &memory) {
    // AddItem fills cells by position, so the number followed by kMemoryFields must match the
    // columns that columnOf() gives when reading back.
    QStringList cells{memory.number};
    for (const MemoryField field : kMemoryFields)
        cells << memory[field];
    return cells.join(QLatin1Char('\t'));
}

void putIntoTable(const ChargerSettings &settings, MemoryTable &table,
                  CalibrationFields &calibration) {
    // AddItem only appends, so the old memory rows have to go first.
    table.SetRows(1);
    for (const MemorySettings &memory : settings.memories)
        table.AddItem(rowTextOf(memory));
    calibration.setMACalibration(settings.calibration.mA);
    calibration.setMVCalibration(settings.calibration.mV);
}

} // namespace velmora
