#include "memfile/backup_store.h"

#include "memfile/file_access.h"
#include "memfile/memory_file.h"
#include "memfile/memory_file_format.h"
#include "memfile/new_file.h"
#include "memfile/shown_text.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::BackupStore)
};

const QString kPrefix = QStringLiteral("charger-");
const QString kSuffix = QStringLiteral(".txt");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd-HHmmss");
// Backups in one second beyond the first: "_02" to "_99". Each needs a read of the charger, so
// even two in a second are rare.
constexpr int kMaxInOneSecond = 99;
// Two programs writing at once take turns on the index; a holder that died leaves a lock that
// QLockFile recognises as stale.
constexpr std::chrono::seconds kLockWait{2};
// Fifty entries take some 8 KB; a file far larger is not the store's index.
constexpr qint64 kMaxIndexBytes = 256 * 1024;

// The names the store gives and no others: no path, no line break, nothing around them.
bool isOwnName(const QString &name) {
    static const QRegularExpression pattern(
        QStringLiteral("\\Acharger-\\d{4}-\\d{2}-\\d{2}-\\d{6}(_\\d{2})?\\.txt\\z"));
    return pattern.match(name).hasMatch();
}

QByteArray digestOf(const QByteArray &bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One backup as the index records it.
struct Entry {
    QString name;
    QDateTime made; // UTC
    QByteArray digest;
};

QString indexPath(const QString &folder) {
    return QDir(folder).filePath(QLatin1String(BackupStore::kIndexName));
}

// What the index records; an index that is missing or unreadable records nothing, so nothing is
// pruned until the store has recorded backups of its own again.
QList<Entry> readIndex(const QString &folder) {
    const SmallFileRead read = readSmallRegularFile(indexPath(folder), kMaxIndexBytes);
    if (!read.bytes)
        return {};
    QList<Entry> entries;
    const QJsonArray backups =
        QJsonDocument::fromJson(*read.bytes).object().value(QLatin1String("backups")).toArray();
    for (const QJsonValue &value : backups) {
        const QJsonObject object = value.toObject();
        Entry entry{object.value(QLatin1String("file")).toString(),
                    QDateTime::fromString(object.value(QLatin1String("made")).toString(),
                                          Qt::ISODateWithMs),
                    object.value(QLatin1String("sha256")).toString().toLatin1()};
        if (isOwnName(entry.name) && entry.made.isValid() && !entry.digest.isEmpty())
            entries.append(entry);
    }
    return entries;
}

std::optional<QString> writeIndex(const QString &folder, const QList<Entry> &entries) {
    QJsonArray backups;
    for (const Entry &entry : entries) {
        backups.append(QJsonObject{{QLatin1String("file"), entry.name},
                                   {QLatin1String("made"), entry.made.toString(Qt::ISODateWithMs)},
                                   {QLatin1String("sha256"), QString::fromLatin1(entry.digest)}});
    }
    const QByteArray bytes =
        QJsonDocument(QJsonObject{{QLatin1String("backups"), backups}}).toJson();
    return replaceFileWhole(indexPath(folder), bytes);
}

// Whether the recorded file is still the whole backup that was made: the same bytes, and a
// memory file that loads.
bool isWhole(const QString &folder, const Entry &entry) {
    const SmallFileRead read =
        readSmallRegularFile(QDir(folder).filePath(entry.name), kMaxMemoryFileBytes);
    return read.bytes && digestOf(*read.bytes) == entry.digest &&
           parseMemoryFile(*read.bytes).settings.has_value();
}

// The recorded backups that are whole, oldest first; a recorded time that ties keeps the order
// of recording.
QList<Entry> wholeBackups(const QString &folder, const QList<Entry> &entries) {
    QList<Entry> whole;
    for (const Entry &entry : entries)
        if (isWhole(folder, entry))
            whole.append(entry);
    std::stable_sort(whole.begin(), whole.end(),
                     [](const Entry &a, const Entry &b) { return a.made < b.made; });
    return whole;
}

// QLockFile tells a lock held by another from one it could not make, but not why it could not:
// a full disk, the likeliest cause once the backup itself fit, is looked for.
QString whyNotLocked(QLockFile::LockError error, const QString &folder) {
    switch (error) {
    case QLockFile::LockFailedError:
        return Texts::tr("another write holds its index");
    case QLockFile::PermissionError:
        return Texts::tr("its index cannot be locked (permission denied)");
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    if (isDiskFull(folder))
        return Texts::tr("the disk is full (no space is left for the lock of its index)");
    return Texts::tr("its index cannot be locked (the system gives no reason)");
}

} // namespace

QString defaultBackupFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        return {};
    return data + QStringLiteral("/backups");
}

BackupStore::BackupStore(QString folder) : m_folder(std::move(folder)) {}

QStringList BackupStore::backups() const {
    if (m_folder.isEmpty())
        return {};
    QStringList paths;
    for (const Entry &entry : wholeBackups(m_folder, readIndex(m_folder)))
        paths.append(QDir(m_folder).filePath(entry.name));
    return paths;
}

QStringList BackupStore::recordedBackups() const {
    if (m_folder.isEmpty())
        return {};
    QList<Entry> entries = readIndex(m_folder);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.made < b.made; });
    QStringList paths;
    for (const Entry &entry : entries) {
        const QString path = QDir(m_folder).filePath(entry.name);
        if (QFileInfo::exists(path))
            paths.append(path);
    }
    return paths;
}

QDateTime BackupStore::timeInName(const QString &path) {
    const QString name = QFileInfo(path).fileName();
    if (!isOwnName(name))
        return {};
    return QDateTime::fromString(name.mid(kPrefix.size(), kTimeFormat.size()), kTimeFormat);
}

BackupResult BackupStore::save(const ChargerSettings &settings, const QDateTime &when) const {
    if (m_folder.isEmpty())
        return {{}, Texts::tr("No folder for backups is known on this system.")};
    // Before anything is created: settings that cannot be saved make no backup, not even an
    // empty file.
    if (const auto why = whySettingsCannotBeSaved(settings))
        return {{}, Texts::tr("Cannot write a backup: %1").arg(why->detail)};
    if (!QDir().mkpath(m_folder))
        return {{},
                Texts::tr("Cannot create the backup folder \"%1\".").arg(shownFileName(m_folder))};
    const QString shownFolder = shownFileName(m_folder);
    auto cannotWrite = [&shownFolder](const QString &reason) {
        return BackupResult{
            {}, Texts::tr("Cannot write a backup in \"%1\": %2").arg(shownFolder, reason)};
    };
    // Neither the index nor its lock is opened unless it is a file: a FIFO there would hold the
    // write for ever.
    const QString lockPath = QDir(m_folder).filePath(QStringLiteral("backup-index.lock"));
    if (const auto why = whyNotStateFile(indexPath(m_folder)))
        return cannotWrite(Texts::tr("its index \"%1\" cannot be used: %2")
                               .arg(shownFileName(indexPath(m_folder)), *why));
    if (const auto why = whyNotStateFile(lockPath))
        return cannotWrite(Texts::tr("the lock of its index \"%1\" cannot be used: %2")
                               .arg(shownFileName(lockPath), *why));

    // Whole on the disk before it has a backup's name, so a write killed meanwhile leaves no
    // empty or cut file under one.
    const QByteArray bytes = formatMemoryFile(settings);
    WrittenTemporaryFile written(m_folder, bytes);
    if (written.error())
        return cannotWrite(*written.error());

    QLockFile lock(lockPath);
    if (!lock.tryLock(std::chrono::milliseconds(kLockWait).count()))
        return cannotWrite(whyNotLocked(lock.error(), m_folder));

    const QString stem = kPrefix + when.toString(kTimeFormat);
    QString name;
    for (int n = 1; name.isEmpty(); ++n) {
        if (n > kMaxInOneSecond)
            return cannotWrite(Texts::tr("too many in one second"));
        const QString candidate =
            stem + (n == 1 ? QString() : QStringLiteral("_%1").arg(n, 2, 10, QLatin1Char('0'))) +
            kSuffix;
        QString reason;
        switch (written.placeWithoutReplacing(QDir(m_folder).filePath(candidate), &reason)) {
        case WrittenTemporaryFile::Placed::Yes:
            name = candidate;
            break;
        case WrittenTemporaryFile::Placed::NameTaken:
            break; // someone's file, or a backup of the same second: never replaced
        case WrittenTemporaryFile::Placed::Failed:
            return cannotWrite(reason);
        }
    }
    const QString path = QDir(m_folder).filePath(name);

    // Recorded before anything is pruned, so a failure here costs no older backup.
    QList<Entry> entries = readIndex(m_folder);
    entries.removeIf([this](const Entry &entry) {
        return !QFileInfo::exists(QDir(m_folder).filePath(entry.name)); // gone: forgotten
    });
    entries.append(Entry{name, when.toUTC(), digestOf(bytes)});
    if (const auto error = writeIndex(m_folder, entries)) {
        QFile::remove(path);
        return cannotWrite(*error);
    }

    // The oldest whole backups beyond kKept go; the new one stays whatever its time says.
    QList<Entry> whole = wholeBackups(m_folder, entries);
    whole.removeIf([&name](const Entry &entry) { return entry.name == name; });
    QStringList removed;
    for (qsizetype i = 0; i + (kKept - 1) < whole.size(); ++i)
        if (QFile::remove(QDir(m_folder).filePath(whole[i].name)))
            removed.append(whole[i].name);
    if (!removed.isEmpty()) {
        entries.removeIf([&removed](const Entry &entry) { return removed.contains(entry.name); });
        // Should this fail, the next save forgets the entries whose files are gone.
        writeIndex(m_folder, entries);
    }
    return {path, {}};
}

} // namespace velmora
