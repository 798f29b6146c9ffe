#include "model/table_differences.h"

#include "model/memory_values.h"

namespace velmora {

PlannedChanges tableDifferences(const MemoryTable &from, const CalibrationFields &fromCalibration,
                                const MemoryTable &to, const CalibrationFields &toCalibration) {
    PlannedChanges changes;
    const int rows = qMin(to.Rows() - 1, int(MemoryTable::kMemoryRows));
    for (int memory = 0; memory < rows; ++memory) {
        for (int column = kFirstWrittenColumn; column <= kLastWrittenColumn; ++column) {
            const QString before = from.TextMatrix(memory + 1, column);
            const QString after = to.TextMatrix(memory + 1, column);
            if (before != after)
                changes.append({memory, column, before, after});
        }
    }
    const auto compare = [&changes](CalibrationField field, const QString &before,
                                    const QString &after) {
        if (before != after)
            changes.append({-1, calibrationFieldNumber(field), before, after});
    };
    compare(CalibrationField::MilliAmps, fromCalibration.mACalibration(),
            toCalibration.mACalibration());
    compare(CalibrationField::MilliVolts, fromCalibration.mVCalibration(),
            toCalibration.mVCalibration());
    return changes;
}

} // namespace velmora
