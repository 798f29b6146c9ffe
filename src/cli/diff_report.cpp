/*
 * Turns the outcome of comparing a settings file with the charger into one indented JSON object.
 * Each planned change becomes an entry, named through the valueKey() overload for places, which
 * takes a calibration key or hands a memory field to the other overload. The entries then join the
 * file, the port and a one-word result.
 */
#include "cli/diff_report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

namespace {

// Names that stay the same whatever the window's headings say.
QString valueKey(MemoryField field) {
    switch (field) {
    case MemoryField::Type:
        return QStringLiteral("type");
    case MemoryField::Current:
        return QStringLiteral("current");
    case MemoryField::Temperature:
        return QStringLiteral("temperature");
    case MemoryField::Drop:
        return QStringLiteral("drop");
    case MemoryField::Time:
        return QStringLiteral("time");
    // Handled by the return after the switch. With no default label, a compiler can warn here when
    // MemoryField gains a member.
    case MemoryField::LiIon:
        break;
    }
    return QStringLiteral("liion");
}

// A change is always at a memory's value or a calibration value.
QString valueKey(const Place &place) {
    return place.isCalibration() ? calibrationFieldKey(place.calibrationField())
                                 : valueKey(place.field());
}

} // namespace

QByteArray diffReportJson(const DiffReport &report) {
    QJsonArray differences;
    for (const PlannedChange &change : report.differences) {
        // Memory 0 is written as the number 0, so only null marks a calibration value. Both
        // branches are QJsonValue because the conditional needs one type.
        differences.append(QJsonObject{
            {QStringLiteral("memory"), change.place.isMemory()
                                           ? QJsonValue(change.place.memoryIndex())
                                           : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("value"), valueKey(change.place)},
            {QStringLiteral("charger"), change.before},
            {QStringLiteral("file"), change.after},
        });
    }
    // The failed read is tested first: with no differences collected it would otherwise be
    // reported as "same".
    QJsonObject document{
        {QStringLiteral("file"), report.file},
        {QStringLiteral("port"), report.port},
        {QStringLiteral("result"), report.readFailed              ? QStringLiteral("unread")
                                   : report.differences.isEmpty() ? QStringLiteral("same")
                                                                  : QStringLiteral("different")},
        {QStringLiteral("differences"), differences},
    };
    if (report.readFailed) {
        document.insert(QStringLiteral("error"), report.readError);
        document.insert(QStringLiteral("kind"), report.readErrorKind);
    }
    return QJsonDocument(document).toJson(QJsonDocument::Indented).trimmed();
}

} // namespace velmora
