#include "app/backup_keeper.h"

namespace velmora {

BackupKeeper backupKeeperFor(const BackupStore &store) {
    return [&store](const MemoryTable &table, const CalibrationFields &calibration) {
        const BackupResult result = store.save(table, calibration);
        return KeptBackup{result.path, result.error};
    };
}

} // namespace velmora
