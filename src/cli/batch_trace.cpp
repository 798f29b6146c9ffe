/*
 * Carries the lines of a LineTrace to a file or to standard error. open() picks the target and
 * connects the signal, write() takes each line as it comes, and finish() ends the trace and
 * returns the first file error, if one occurred.
 */
#include "cli/batch_trace.h"

#include "app/standard_streams.h"
#include "cli/command_line.h"
#include "memfile/file_access.h"
#include "memfile/shown_text.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace velmora {

namespace {
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::BatchMode)
};
} // namespace

std::unique_ptr<BatchTrace> BatchTrace::open(const QString &target, QString *error) {
    std::unique_ptr<BatchTrace> trace(new BatchTrace);
    // The raw pointer stays valid when the unique_ptr is moved to the caller, since the object
    // itself does not move.
    QObject::connect(&trace->m_trace, &LineTrace::lineReady, &trace->m_trace,
                     [raw = trace.get()](const QString &line) { raw->write(line); });
    // m_file stays unopened here, which is how write() knows to use standard error.
    if (target == QLatin1String(CommandLine::kStandardStream))
        return trace;
    const QString path = QFileInfo(target).absoluteFilePath();
    trace->m_shownName = shownFileName(path);
    // A folder, a FIFO or a device is refused without being opened: opening a FIFO would wait.
    if (const auto why = whyNotReplaceable(path)) {
        *error = Texts::tr("Cannot write the trace to \"%1\": %2").arg(trace->m_shownName, *why);
        return nullptr;
    }
    trace->m_file.setFileName(path);
    if (!trace->m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        *error = Texts::tr("Cannot write the trace to \"%1\": %2")
                     .arg(trace->m_shownName, trace->m_file.errorString());
        return nullptr;
    }
    return trace;
}

void BatchTrace::write(const QString &line) {
    if (!m_file.isOpen()) {
        std::fputs(terminalBytes(line + QLatin1Char('\n'), stderr).constData(), stderr);
        return;
    }
    // After the first failure later lines are dropped, so m_error keeps the original cause.
    if (!m_error.isEmpty())
        return;
    // Flushed line by line: what a run that is cut off sent must be in the file.
    if (const auto failed = writeWhole(m_file, line.toUtf8() + '\n'))
        m_error = *failed;
    else if (!m_file.flush())
        m_error = m_file.errorString();
}

std::optional<QString> BatchTrace::finish() {
    // Must come before close(): with the file closed, write() would send a line emitted here to
    // standard error.
    m_trace.flush();
    if (m_file.isOpen()) {
        m_file.close();
        if (m_error.isEmpty() && m_file.error() != QFileDevice::NoError)
            m_error = m_file.errorString();
    }
    if (m_error.isEmpty())
        return std::nullopt;
    return Texts::tr("The trace in \"%1\" is not whole: %2").arg(m_shownName, m_error);
}

} // namespace velmora
