#pragma once

// The end of a run of the real program, as the tests that start it as a child process see it.
#include <QByteArray>
#include <QProcess>

struct ProgramRun {
    bool ended = false; // false: still running after the wait, then killed
    int status = -1;    // -1 when it did not end by itself
    QByteArray out;
    QByteArray err;
};

// Waits up to `limit` ms for the started `process` to end, kills it if it has not, and gives
// what it said.
inline ProgramRun finishRun(QProcess &process, int limit = 60000) {
    ProgramRun run;
    run.ended = process.waitForFinished(limit);
    if (!run.ended) {
        process.kill();
        process.waitForFinished();
    }
    run.status =
        run.ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
