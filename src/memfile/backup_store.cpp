#include "memfile/backup_store.h"

#include "memfile/memory_file.h"
#include "memfile/shown_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace velmora {

namespace {

const QString kPrefix = QStringLiteral("charger-");
const QString kSuffix = QStringLiteral(".txt");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd-HHmmss");
// Backups in one second beyond the first: "_02" to "_99". Each needs a read of the charger, so
// even two in a second are rare.
constexpr int kMaxInOneSecond = 99;

// The store's own names and no others. '_' sorts after '.', so "…143015.txt" comes before
// "…143015_02.txt".
const QRegularExpression &ownName() {
    static const QRegularExpression pattern(
        QStringLiteral("^charger-\\d{4}-\\d{2}-\\d{2}-\\d{6}(_\\d{2})?\\.txt$"));
    return pattern;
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
    QDir dir(m_folder);
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf([](const QString &name) { return !ownName().match(name).hasMatch(); });
    std::sort(names.begin(), names.end()); // by code unit, whatever the locale
    QStringList paths;
    for (const QString &name : names)
        paths.append(dir.filePath(name));
    return paths;
}

BackupResult BackupStore::save(const MemoryTable &table, const CalibrationFields &calibration,
                               const QDateTime &when) const {
    if (m_folder.isEmpty())
        return {{}, QStringLiteral("No folder for backups is known on this system.")};
    // Before anything is created: a table that cannot be saved makes no backup, not even an
    // empty file.
    if (const auto why = whyTableCannotBeSaved(table, calibration))
        return {{}, QStringLiteral("Cannot write a backup: ") + *why};
    if (!QDir().mkpath(m_folder))
        return {
            {},
            QStringLiteral("Cannot create the backup folder \"%1\".").arg(shownFileName(m_folder))};

    // The name is taken by creating the file, so two programs saving in the same second cannot
    // both take it; the memory file then replaces the empty file whole.
    const QString stem = QDir(m_folder).filePath(kPrefix + when.toString(kTimeFormat));
    QString path;
    for (int n = 1; path.isEmpty(); ++n) {
        if (n > kMaxInOneSecond)
            return {{},
                    QStringLiteral("Cannot write a backup in \"%1\": too many in one second.")
                        .arg(shownFileName(m_folder))};
        const QString candidate =
            stem + (n == 1 ? QString() : QStringLiteral("_%1").arg(n, 2, 10, QLatin1Char('0'))) +
            kSuffix;
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            path = candidate;
        else if (!file.exists())
            return {{},
                    QStringLiteral("Cannot write \"%1\": %2")
                        .arg(shownFileName(candidate), file.errorString())};
    }
    if (const auto error = saveMemoryFile(path, table, calibration)) {
        QFile::remove(path);
        return {{}, *error};
    }

    QStringList old = backups();
    old.removeAll(path);
    for (qsizetype i = 0; i + (kKept - 1) < old.size(); ++i)
        QFile::remove(old[i]);
    return {path, {}};
}

} // namespace velmora
