/*
 * Stores the organization, application name and version in Qt's static application data, which
 * needs no application object yet.
 */
#include "app/application_identity.h"

#include "velmora_version.h"

#include <QCoreApplication>

namespace velmora {

void setApplicationNames() {
    QCoreApplication::setOrganizationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("velmora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION_STRING));
}

} // namespace velmora
