/*
 * Turns the user's switches into the options of one write, with a backup callback that saves
 * through a reference to the store and passes on path and error.
 */
#include "app/write_options.h"

namespace velmora {

WriteOptions writeOptionsFor(const WriteSafety &safety, const BackupStore &store) {
    WriteOptions options;
    options.verify = safety.verify;
    options.backup = safety.backup;
    options.sendAll = safety.sendAll;
    options.keepBackup = [&store](const MemoryTable &table, const CalibrationFields &calibration) {
        const BackupResult result = store.save(table, calibration);
        return KeptBackup{result.path, result.error};
    };
    return options;
}

} // namespace velmora
