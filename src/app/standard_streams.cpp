/*
 * Moves bytes through the standard streams unchanged and prepares text for a terminal. Reading and
 * writing both switch their stream to binary first and report a failure as text made from errno.
 * Text for a terminal is only converted here; writing it is left to the caller.
 */
#include "app/standard_streams.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::StandardStreams)
};

void makeBinary(std::FILE *stream) {
#ifdef Q_OS_WIN
    // The C runtime would turn LF into CR LF on the way out and CR LF into LF on the way in.
    _setmode(_fileno(stream), _O_BINARY);
#else
    Q_UNUSED(stream);
#endif
}

// Must be called right after the failure, before another call can change errno.
QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

StandardInputRead readStandardInput(qint64 maxBytes) {
    makeBinary(stdin);
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() <= maxBytes) {
        // Asks for one byte beyond the limit at most. With maxBytes 10 the first read wants 11: if
        // all 11 come, the loop ends and the size of 11 tells the caller that the input is too
        // large.
        const std::size_t wanted =
            static_cast<std::size_t>(qMin<qint64>(sizeof buffer, maxBytes + 1 - bytes.size()));
        const std::size_t got = std::fread(buffer, 1, wanted, stdin);
        bytes.append(buffer, static_cast<qsizetype>(got));
        // fread() returns less than asked only at the end or on an error, and ferror() tells the
        // two apart.
        if (got < wanted) {
            if (std::ferror(stdin))
                return {std::nullopt, systemReason()};
            break;
        }
    }
    // Empty input is a success with an empty array, not a missing one.
    return {bytes, {}};
}

std::optional<QString> writeStandardOutput(const QByteArray &bytes) {
    makeBinary(stdout);
    // A short write need not set errno, and a value left from earlier would give a false reason.
    errno = 0;
    const std::size_t written =
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    // Buffered bytes may fail only when flushed, so a full fwrite() alone does not prove that they
    // went out.
    if (written != static_cast<std::size_t>(bytes.size()) || std::fflush(stdout) != 0)
        return errno != 0 ? systemReason() : Texts::tr("the output was cut short");
    return std::nullopt;
}

bool isTerminal(std::FILE *stream) {
#ifdef Q_OS_WIN
    return _isatty(_fileno(stream)) != 0;
#else
    return ::isatty(fileno(stream)) != 0;
#endif
}

QByteArray terminalBytes(const QString &text, std::FILE *stream) {
#ifdef Q_OS_WIN
    // A console shows its own code page (850 on a German system), not the ANSI one (1252) that
    // toLocal8Bit() gives, which would turn every umlaut into another letter.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode() fails for a file or a pipe, which sends redirected output to toLocal8Bit().
    // Empty text is left out because the conversion treats a length of 0 as an error.
    if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) && !text.isEmpty()) {
        const UINT codePage = GetConsoleOutputCP();
        const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
        const int length = static_cast<int>(text.size());
        // The first call only measures. The length is given explicitly, so no terminating null is
        // counted or written.
        const int size =
            WideCharToMultiByte(codePage, 0, wide, length, nullptr, 0, nullptr, nullptr);
        // A conversion that fails gives 0, and the text then goes out by way of toLocal8Bit().
        if (size > 0) {
            QByteArray bytes(size, Qt::Uninitialized);
            WideCharToMultiByte(codePage, 0, wide, length, bytes.data(), size, nullptr, nullptr);
            return bytes;
        }
    }
#else
    Q_UNUSED(stream);
#endif
    return text.toLocal8Bit();
}

} // namespace velmora
