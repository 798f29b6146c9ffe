/*
 * Loads and saves the window's four write switches under fixed settings keys. Both functions share
 * the keys below, so a renamed key loses the user's earlier choice and falls back to the default.
 */
#include "app/write_settings.h"

#include "app/remembered_switch.h"

#include <QSettings>

namespace velmora {

namespace {
const QString kVerifyKey = QStringLiteral("write/verify");
const QString kBackupKey = QStringLiteral("write/backup");
const QString kSendAllKey = QStringLiteral("write/sendAll");
// write_preview_setting.cpp uses this same key, so the two texts must stay equal.
const QString kAskFirstKey = QStringLiteral("write/askFirst");
} // namespace

WriteSettings loadRememberedWriteSettings() {
    // The defaults come from the struct's own initialisers. The braces below fill it by position,
    // so their order must follow the members.
    const WriteSettings defaults;
    // Only a clear "off" turns a guarantee or the question off.
    return {{loadRememberedSwitch(kVerifyKey, defaults.safety.verify),
             loadRememberedSwitch(kBackupKey, defaults.safety.backup),
             loadRememberedSwitch(kSendAllKey, defaults.safety.sendAll)},
            loadRememberedSwitch(kAskFirstKey, defaults.askFirst)};
}

void rememberWriteSettings(const WriteSettings &settings) {
    QSettings store;
    store.setValue(kVerifyKey, settings.safety.verify);
    store.setValue(kBackupKey, settings.safety.backup);
    store.setValue(kSendAllKey, settings.safety.sendAll);
    store.setValue(kAskFirstKey, settings.askFirst);
}

} // namespace velmora
