#pragma once

#include "charger/line_trace.h"

#include <QFile>
#include <QString>

#include <memory>
#include <optional>

namespace velmora {

// Where a batch run writes the line's traffic: a file, or standard error for "-". Each line is
// written as it comes, so a run that is cut off still leaves its trace.
class BatchTrace {
public:
    // Opens `target` for the trace, replacing a file that is there; nullptr, and *error set, when
    // it cannot, which is to be known before anything goes out on the line.
    static std::unique_ptr<BatchTrace> open(const QString &target, QString *error);

    LineObserver &observer() { return m_trace; }
    void startCommand(const QString &heading) { m_trace.startCommand(heading); }
    // Gives the lines still open; why the trace is not whole, when a write failed.
    std::optional<QString> finish();

private:
    BatchTrace() = default;
    void write(const QString &line);

    LineTrace m_trace;
    QFile m_file; // closed for standard error
    QString m_shownName;
    QString m_error; // the first write that failed
};

} // namespace velmora
