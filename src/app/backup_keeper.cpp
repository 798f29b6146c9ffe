/*
 * Wraps a backup store in a callback that saves settings and reports path and error.
 */
#include "app/backup_keeper.h"

namespace velmora {

BackupKeeper backupKeeperFor(const BackupStore &store) {
    return [&store](const ChargerSettings &settings) {
        const BackupResult result = store.save(settings);
        return KeptBackup{result.path, result.error};
    };
}

} // namespace velmora
