#include "app/backup_keeper.h"

#include "model/table_settings.h"

namespace velmora {

BackupKeeper backupKeeperFor(const BackupStore &store) {
    // The keeper is still handed the text table; the store keeps settings.
    return [&store](const MemoryTable &table, const CalibrationFields &calibration) {
        const BackupResult result = store.save(settingsOfTable(table, calibration));
        return KeptBackup{result.path, result.error};
    };
}

} // namespace velmora
