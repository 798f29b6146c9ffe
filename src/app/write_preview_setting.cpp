#include "app/write_preview_setting.h"

#include "app/remembered_switch.h"

#include <QSettings>

namespace velmora {

namespace {
const QString kAskKey = QStringLiteral("write/askFirst");
} // namespace

bool loadRememberedAskBeforeWriting() {
    // Only a clear "off" turns the question off.
    return loadRememberedSwitch(kAskKey, true);
}

void rememberAskBeforeWriting(bool ask) {
    QSettings().setValue(kAskKey, ask);
}

} // namespace velmora
