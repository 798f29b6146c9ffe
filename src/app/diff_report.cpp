/*
 * Turns a finished comparison into one indented JSON object. Each planned change becomes an entry
 * of an array, named by valueKey, and that array goes into the document beside the file, the port
 * and a one-word result.
 */
#include "app/diff_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

namespace {

// Names that stay the same whatever the window's headings say.
QString valueKey(const PlannedChange &change) {
    // A negative memory marks a calibration value. Memory 3 with column 2 goes on to the table
    // below and gives "current".
    if (change.memory < 0)
        return change.column == 0 ? QStringLiteral("mA/AD") : QStringLiteral("mV/AD");
    static const char *const keys[] = {"number", "type", "current", "temperature",
                                       "drop",   "time", "liion"};
    // Clamped to the seven names: column 9 gives "liion" instead of reading past the array.
    return QLatin1String(keys[qBound(0, change.column, 6)]);
}

} // namespace

QByteArray diffReportJson(const DiffReport &report) {
    QJsonArray differences;
    for (const PlannedChange &change : report.differences) {
        differences.append(QJsonObject{
            {QStringLiteral("memory"),
             change.memory < 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(change.memory)},
            {QStringLiteral("value"), valueKey(change)},
            {QStringLiteral("charger"), change.before},
            {QStringLiteral("file"), change.after},
        });
    }
    // The failed read is tested first, because its empty list would otherwise count as "same".
    QJsonObject document{
        {QStringLiteral("file"), report.file},
        {QStringLiteral("port"), report.port},
        {QStringLiteral("result"), report.readFailed              ? QStringLiteral("unread")
                                   : report.differences.isEmpty() ? QStringLiteral("same")
                                                                  : QStringLiteral("different")},
        {QStringLiteral("differences"), differences},
    };
    if (report.readFailed)
        document.insert(QStringLiteral("error"), report.readError);
    return QJsonDocument(document).toJson(QJsonDocument::Indented).trimmed();
}

} // namespace velmora
