#pragma once

#include "charger/charger_commands.h"
#include "charger/write_safety.h"
#include "memfile/backup_store.h"

namespace velmora {

// The guarantees the next write gives, from the user's switches, keeping backups in `store`.
// The store must outlive the write.
WriteOptions writeOptionsFor(const WriteSafety &safety, const BackupStore &store);

} // namespace velmora
