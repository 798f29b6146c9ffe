#include "charger/stable_port_names.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

QString stablePortNameFolder() {
    return QStringLiteral("/dev/serial/by-id");
}

QHash<QString, QString> stablePortNames(const QString &folder) {
    QHash<QString, QString> names;
    const QDir dir(folder);
    // Sorted by name, so a device with two links always gets the same one.
    const QFileInfoList links =
        dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &link : links) {
        if (!link.isSymLink())
            continue;
        const QString device = link.canonicalFilePath();
        if (device.isEmpty() || names.contains(device))
            continue;
        names.insert(device, link.absoluteFilePath());
    }
    return names;
}

} // namespace velmora
