#pragma once

#include "charger/charger_commands.h"
#include "memfile/backup_store.h"

namespace velmora {

// Keeps a write's backups in `store`, which must outlive the write.
BackupKeeper backupKeeperFor(const BackupStore &store);

} // namespace velmora
