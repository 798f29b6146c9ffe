#include "app/backup_keeper.h"

#include "model/calibration_fields.h"
#include "model/plain_memory_table.h"
#include "model/table_settings.h"

namespace velmora {

BackupKeeper backupKeeperFor(const BackupStore &store) {
    return [&store](const ChargerSettings &settings) {
        // The store still saves a text table.
        PlainMemoryTable table;
        PlainCalibrationFields calibration;
        putIntoTable(settings, table, calibration);
        const BackupResult result = store.save(table, calibration);
        return KeptBackup{result.path, result.error};
    };
}

} // namespace velmora
