#include "window/desktop_identity.h"

#include "velmora_version.h"

#include <QApplication>

namespace velmora {

void setDesktopIdentity() {
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMORA_APP_ID));
    QApplication::setWindowIcon(applicationIcon());
}

QIcon applicationIcon() {
    QIcon icon;
    // Both renderings: the small one for title bars and task lists, the large one for docks.
    icon.addFile(QStringLiteral(":/icons/velmora-48.png"), QSize(48, 48));
    icon.addFile(QStringLiteral(":/icons/velmora-256.png"), QSize(256, 256));
    return icon;
}

} // namespace velmora
