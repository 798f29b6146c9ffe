/*
 * Compares two sets of settings value by value and lists what differs, memories in index order and
 * then calibration. The comparison is on text, so "0500" and "500" count as different.
 */
#include "model/table_differences.h"

namespace velmora {

PlannedChanges tableDifferences(const ChargerSettings &from, const ChargerSettings &to) {
    PlannedChanges changes;
    const int memories = qMin(int(to.memories.size()), kMemoryCount);
    for (int memory = 0; memory < memories; ++memory) {
        // Stands in for a memory that `from` lacks, so its filled values in `to` are listed as
        // changes.
        const MemorySettings empty;
        const MemorySettings &before = from.holdsMemory(memory) ? from.memories[memory] : empty;
        const MemorySettings &after = to.memories[memory];
        for (const MemoryField field : kWrittenFields)
            if (before[field] != after[field])
                changes.append({Place::memoryValue(memory, field), before[field], after[field]});
    }
    for (const CalibrationField field : kCalibrationFields)
        if (from.calibration[field] != to.calibration[field])
            changes.append(
                {Place::calibration(field), from.calibration[field], to.calibration[field]});
    return changes;
}

} // namespace velmora
