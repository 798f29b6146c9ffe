/*
 * Renders the detected ports for people, one line each, or for scripts, as a JSON array; both keep
 * the order of the list they are given.
 */
#include "cli/port_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

QStringList portLines(const QList<DetectedPort> &ports) {
    QStringList lines;
    for (const DetectedPort &port : ports) {
        const QString details = portDetails(port);
        // The two spaces are added only when details follow, so a bare port leaves no trailing
        // blanks.
        lines << (details.isEmpty() ? port.systemLocation
                                    : port.systemLocation + QLatin1String("  ") + details);
    }
    return lines;
}

QByteArray portsJson(const QList<DetectedPort> &ports) {
    QJsonArray array;
    for (const DetectedPort &port : ports) {
        // Only the stable name becomes null when empty; the other texts stay empty strings.
        array.append(QJsonObject{
            {QStringLiteral("port"), port.systemLocation},
            {QStringLiteral("description"), port.description},
            {QStringLiteral("maker"), port.manufacturer},
            {QStringLiteral("serialNumber"), port.serialNumber},
            {QStringLiteral("stableName"),
             port.stableName.isEmpty() ? QJsonValue() : QJsonValue(port.stableName)},
        });
    }
    return QJsonDocument(array).toJson(QJsonDocument::Indented).trimmed();
}

} // namespace velmora
