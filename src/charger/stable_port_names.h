#pragma once

#include <QHash>
#include <QString>

namespace velmora {

// Where Linux keeps a stable name for each serial adapter, made of its maker, model and serial
// number: it stays the same when the kernel hands the adapter another ttyUSB number after a
// replug. Other systems have no such folder.
QString stablePortNameFolder();

// The stable names in `folder`: for each device the links there name (the device's own path,
// every link resolved), the link's path. A device with several links gets the first by name;
// links that lead nowhere are left out.
QHash<QString, QString> stablePortNames(const QString &folder = stablePortNameFolder());

} // namespace velmora
