#include "app/standard_streams.h"

#include <QCoreApplication>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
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

QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

StandardInputRead readStandardInput(qint64 maxBytes) {
    makeBinary(stdin);
    QByteArray bytes;
    char buffer[4096];
    while (bytes.size() <= maxBytes) {
        const std::size_t wanted =
            static_cast<std::size_t>(qMin<qint64>(sizeof buffer, maxBytes + 1 - bytes.size()));
        const std::size_t got = std::fread(buffer, 1, wanted, stdin);
        bytes.append(buffer, static_cast<qsizetype>(got));
        if (got < wanted) {
            if (std::ferror(stdin))
                return {std::nullopt, systemReason()};
            break;
        }
    }
    return {bytes, {}};
}

std::optional<QString> writeStandardOutput(const QByteArray &bytes) {
    makeBinary(stdout);
    errno = 0;
    const std::size_t written =
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    if (written != static_cast<std::size_t>(bytes.size()) || std::fflush(stdout) != 0)
        return errno != 0 ? systemReason() : Texts::tr("the output was cut short");
    return std::nullopt;
}

} // namespace velmora
