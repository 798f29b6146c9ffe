/*
 * Keeps a JSON record of a running write in a file named after its port, so that a later run can
 * tell that a write was cut off. record() turns the intent into bytes and hands them to putBack(),
 * which makes the folder and replaces the file whole. find() reads the file back and takes it as a
 * record only if its values pass their checks, and clear() removes it. They all get the file's
 * name from pathFor(), and the store itself holds nothing but the folder.
 */
#include "memfile/write_intent.h"

#include "memfile/file_access.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::WriteIntentStore)
};

// A record is a few hundred bytes; anything far larger is not one.
constexpr qint64 kMaxRecordBytes = 64 * 1024;
// Lies outside the memory numbers 0 to 9, so it cannot be mistaken for one; in the file the word
// "calibration" stands in its place.
constexpr int kCalibrationSending = -1;

QByteArray recordBytes(const WriteIntent &intent) {
    QJsonArray memories;
    for (const int memory : intent.memories)
        memories.append(memory);
    QJsonObject object{{"port", intent.port},
                       {"backup", intent.backupPath},
                       {"memories", memories},
                       {"calibration", intent.calibration}};
    if (intent.sending == kCalibrationSending)
        object.insert("sending", QStringLiteral("calibration"));
    else
        object.insert("sending", intent.sending);
    return QJsonDocument(object).toJson();
}

// JSON numbers are doubles, so the value has to survive the trip through int: 3 compares equal to
// 3.0, while 2.5 makes toInt() fall back to -1, which differs. A plain -1 passes that comparison
// and fails the range check.
bool isMemoryIndex(const QJsonValue &value) {
    return value.isDouble() && value.toDouble() == double(value.toInt(-1)) &&
           value.toInt(-1) >= 0 && value.toInt(-1) <= 9;
}

std::optional<WriteIntent> intentOf(const QByteArray &bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue port = object.value("port");
    const QJsonValue backup = object.value("backup");
    const QJsonValue memories = object.value("memories");
    const QJsonValue calibration = object.value("calibration");
    const QJsonValue sending = object.value("sending");
    if (!port.isString() || port.toString().isEmpty() || !backup.isString() ||
        !memories.isArray() || !calibration.isBool())
        return std::nullopt;
    WriteIntent intent{port.toString(), backup.toString(), {}, calibration.toBool(), 0};
    for (const QJsonValue &memory : memories.toArray()) {
        if (!isMemoryIndex(memory))
            return std::nullopt;
        intent.memories << memory.toInt();
    }
    // What was being sent must belong to the write: the calibration needs its flag, a memory must
    // be in the list. With memories 2 and 5, a "sending" of 3 voids the whole record.
    if (sending == QJsonValue(QStringLiteral("calibration")) && intent.calibration)
        intent.sending = kCalibrationSending;
    else if (isMemoryIndex(sending) && intent.memories.contains(sending.toInt()))
        intent.sending = sending.toInt();
    else
        return std::nullopt;
    return intent;
}

} // namespace

WriteIntentStore::WriteIntentStore(QString folder) : m_folder(std::move(folder)) {}

// Sixteen hex digits keep 64 bits of the digest, so two ports could in principle share a file;
// find() therefore also compares the port named inside the record.
QString WriteIntentStore::pathFor(const QString &port) const {
    // A port's name may hold any character; its digest gives a plain file name for it.
    const QByteArray digest =
        QCryptographicHash::hash(port.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return QDir(m_folder).filePath(
        QStringLiteral("write-under-way-%1.json").arg(QString::fromLatin1(digest)));
}

std::optional<QString> WriteIntentStore::record(const WriteIntent &intent) const {
    return putBack(intent.port, recordBytes(intent));
}

std::optional<QString> WriteIntentStore::putBack(const QString &port,
                                                 const QByteArray &bytes) const {
    if (!QDir().mkpath(m_folder))
        return Texts::tr("cannot create the folder %1").arg(QDir::toNativeSeparators(m_folder));
    const QString path = pathFor(port);
    // Asked before the file is touched; the reason goes back to the caller as it is.
    if (const auto why = whyNotReplaceable(path))
        return why;
    return replaceFileWhole(path, bytes);
}

std::optional<QString> WriteIntentStore::clear(const QString &port) const {
    const QString path = pathFor(port);
    const QFileInfo file(path);
    // exists() follows a symbolic link and is false for a dangling one, so isSymLink() is needed
    // to notice that the name is taken. With nothing there, the record is already gone, which
    // counts as success.
    if (!file.exists() && !file.isSymLink())
        return std::nullopt;
    if (QFile::remove(path))
        return std::nullopt;
    return Texts::tr("cannot remove %1").arg(QDir::toNativeSeparators(path));
}

WriteIntentFind WriteIntentStore::find(const QString &port) const {
    const QString path = pathFor(port);
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink())
        return {};
    const SmallFileRead read = readSmallRegularFile(path, kMaxRecordBytes);
    if (!read.bytes)
        return {std::nullopt,
                Texts::tr("cannot read %1: %2").arg(QDir::toNativeSeparators(path), read.error),
                {}};
    std::optional<WriteIntent> intent = intentOf(*read.bytes);
    // The bytes go along with the error, so that a caller can still put the file back unchanged.
    if (!intent)
        return {
            std::nullopt,
            Texts::tr("%1 is not a record this program wrote").arg(QDir::toNativeSeparators(path)),
            *read.bytes};
    if (intent->port != port)
        return {};
    return {std::move(intent), {}, *read.bytes};
}

} // namespace velmora
