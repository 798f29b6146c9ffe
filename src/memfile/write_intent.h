#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace velmora {

// What a write to one port is sending, kept on the disk while it sends: a write that is cut off
// (killed, crashed, the power gone) leaves it, and the next run on that port tells the user that
// a memory may hold a half-sent value and where the backup from before that write is.
struct WriteIntent {
    QString port;             // the port's device, as canonicalPortDevice() names it
    QString backupPath;       // empty when the write kept no backup
    QList<int> memories;      // every memory the write sends, in order
    bool calibration = false; // and the calibration values after them
    // The memory whose texts were going out when the record was last brought up to date; -1 for
    // the calibration's.
    int sending = -1;

    friend bool operator==(const WriteIntent &, const WriteIntent &) = default;
};

// What a look for a port's record found: nothing, a record, or a file that cannot be read as one
// (`error` says why; `bytes` holds it when it could be read at all).
struct WriteIntentFind {
    std::optional<WriteIntent> intent;
    QString error;
    QByteArray bytes; // the record's file as it was, to put back unchanged

    bool found() const { return intent.has_value() || !error.isEmpty(); }
};

// The records of writes under way, one small file per port in `folder` (next to the backups).
// Each is replaced in one step, so a cut-off run leaves the last whole record, never half of
// one; a name held by anything but a regular file is never opened.
class WriteIntentStore {
public:
    explicit WriteIntentStore(QString folder);

    // The file that holds the record for `port`.
    QString pathFor(const QString &port) const;
    // Each gives why it failed, or nothing.
    std::optional<QString> record(const WriteIntent &intent) const;
    std::optional<QString> clear(const QString &port) const;
    // Puts a record's file back exactly as find() took it.
    std::optional<QString> putBack(const QString &port, const QByteArray &bytes) const;
    // A record left for `port`; a record that names another port is no record for this one.
    WriteIntentFind find(const QString &port) const;

private:
    QString m_folder;
};

} // namespace velmora
