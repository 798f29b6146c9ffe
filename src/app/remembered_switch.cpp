/*
 * Reads one switch from the settings by strict matching instead of Qt's own conversion.
 */
#include "app/remembered_switch.h"

#include <QSettings>

namespace velmora {

bool loadRememberedSwitch(const QString &key, bool fallback) {
    const QVariant value = QSettings().value(key);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // QVariant::toBool() would take "off" as true, since it is neither empty, "0" nor "false".
    const QString text = value.toString();
    if (text == QLatin1String("false"))
        return false;
    if (text == QLatin1String("true"))
        return true;
    return fallback;
}

} // namespace velmora
