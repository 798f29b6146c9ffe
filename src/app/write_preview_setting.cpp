#include "app/write_preview_setting.h"

#include <QSettings>

namespace velmora {

namespace {
const QString kAskKey = QStringLiteral("write/askFirst");
} // namespace

bool loadRememberedAskBeforeWriting() {
    // Only a clear "off" turns the question off.
    const QVariant value = QSettings().value(kAskKey);
    return !(value.typeId() == QMetaType::Bool ? !value.toBool()
                                               : value.toString() == QLatin1String("false"));
}

void rememberAskBeforeWriting(bool ask) {
    QSettings().setValue(kAskKey, ask);
}

} // namespace velmora
