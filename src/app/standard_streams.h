#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <optional>

namespace velmora {

// Standard input and output as `-` stands for them on the command line: bytes in and out exactly,
// with no line-end translation on any platform, since a memory file's CR LF must stay as it is.

// Reads standard input to its end, but never more than `maxBytes` + 1 bytes, so that an endless
// stream is refused as too large instead of filling the memory. Why not, when it fails.
struct StandardInputRead {
    std::optional<QByteArray> bytes;
    QString error;
};
StandardInputRead readStandardInput(qint64 maxBytes);

// Writes all of `bytes` to standard output and flushes it; the reason when that fails (a closed
// pipe, a full disk).
std::optional<QString> writeStandardOutput(const QByteArray &bytes);

// Whether `stream` is a terminal (a console on Windows) rather than a file or a pipe.
bool isTerminal(std::FILE *stream);

// Text for `stream` (standard error or output) in the bytes a terminal shows as that text: on a
// Windows console in its code page, elsewhere and when redirected as toLocal8Bit() has it.
QByteArray terminalBytes(const QString &text, std::FILE *stream);

} // namespace velmora
