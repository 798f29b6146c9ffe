#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace velmora {

// The two ways other serial programs on Linux mark a port as theirs, and the checks that keep us
// off a port they hold. QSerialPort takes a lock file of its own, but it takes another program's
// lock file for stale unless it is in QLockFile's own form, replaces it and deletes it when the
// port closes; and it ignores flock() altogether. On Windows the system itself gives a port to
// one program at a time, and both checks let every port through.

// The folders that may hold serial port lock files, in the order QSerialPort looks at them.
QStringList portLockFolders();

// Whether the port is free of other programs' lock files: false when a lock file for `device`
// (the device's own path, every link resolved) in one of `folders` names a process that is still
// running, and then every lock file is left as it is. The files go by "LCK.." and the device's
// name below /dev with '/' as '_' (as QSerialPort names them), or by its last part alone (as
// uucp-style programs name them). The process ID is read in any of the usual forms: ASCII digits
// after blanks, ending the file or followed by a blank or line end (HDB "%10d\n", minicom's
// "PID minicom user", QLockFile's lines), or a binary int in a file of exactly that size. A
// lock file whose process has ended is removed, as those programs remove stale locks, since
// QSerialPort would take one it cannot read for held until it is old. A file naming no process
// is left to QSerialPort.
bool claimPortLockFiles(const QString &device, const QStringList &folders = portLockFolders());

// Takes the advisory whole-file lock (flock(LOCK_EX | LOCK_NB)) on an opened port's descriptor,
// as picocom and others do; false only when another open of the device holds it. The lock goes
// with the descriptor when the port closes.
bool lockOpenedPort(qintptr handle);

} // namespace velmora
