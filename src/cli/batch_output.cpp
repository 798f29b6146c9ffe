/*
 * Keeps messages and results apart: messages go to standard error behind a prefix, result lines to
 * standard output, each encoded for its own stream.
 */
#include "cli/batch_output.h"

#include "app/standard_streams.h"
#include "memfile/shown_text.h"

#include <QCoreApplication>

#include <cstdio>

namespace velmora {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::BatchMode)
};
} // namespace

void say(const QString &text) {
    std::fputs(
        terminalBytes(terminalMessage(QStringLiteral("velmora: "), text), stderr).constData(),
        stderr);
}

bool print(const QStringList &lines) {
    // Gathered into one write, so a failure is reported once for the whole list.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += terminalBytes(line, stdout) + '\n';
    if (const auto error = writeStandardOutput(bytes)) {
        say(Texts::tr("Cannot write standard output: %1").arg(*error));
        return false;
    }
    return true;
}

} // namespace velmora
