#include "model/table_differences.h"

namespace velmora {

namespace {
constexpr int kFirstSetting = 1; // Type
constexpr int kLastSetting = 5;  // Time (s)
} // namespace

PlannedChanges tableDifferences(const MemoryTable &from, const CalibrationFields &fromCalibration,
                                const MemoryTable &to, const CalibrationFields &toCalibration) {
    PlannedChanges changes;
    const int rows = qMin(to.Rows() - 1, int(MemoryTable::kMemoryRows));
    for (int memory = 0; memory < rows; ++memory) {
        for (int column = kFirstSetting; column <= kLastSetting; ++column) {
            const QString before = from.TextMatrix(memory + 1, column);
            const QString after = to.TextMatrix(memory + 1, column);
            if (before != after)
                changes.append({memory, column, before, after});
        }
    }
    if (fromCalibration.mACalibration() != toCalibration.mACalibration())
        changes.append({-1, 0, fromCalibration.mACalibration(), toCalibration.mACalibration()});
    if (fromCalibration.mVCalibration() != toCalibration.mVCalibration())
        changes.append({-1, 1, fromCalibration.mVCalibration(), toCalibration.mVCalibration()});
    return changes;
}

} // namespace velmora
