#pragma once

#include "charger/write_safety.h"

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// What the user asked for on the command line. The window is the default, with a memory file to
// load if one is named; `read`, `write`, `diff`, `ports` and `find` run without it.
struct CommandLine {
    enum class Mode { Window, BatchRead, BatchWrite, BatchDiff, Ports, Find, Help, Version };
    Mode mode = Mode::Window;
    std::optional<QString> port;
    std::optional<qint32> baudRate;
    bool simulate = false;
    // Batch modes: "-" is standard output for read, standard input otherwise. The window: the
    // memory file to load at start, if any.
    QString file;
    bool force = false;
    bool quiet = false;
    bool dryRun = false; // write: show what would change, send nothing
    bool json = false;   // diff, ports: one JSON document on standard output
    bool csv = false;    // read: CSV instead of a memory file, as a FILE named *.csv gets anyway
    // find: the ports to try, in this order, instead of every port detected
    std::optional<QStringList> portCandidates;
    // write: --no-verify and --no-backup turn its parts off, --all sends every memory
    WriteSafety writeSafety;
    bool calibrationOptional = false; // --no-calibration: a charger without it is accepted
    // --trace: where every byte on the line goes, with times; empty for nowhere, "-" for
    // standard error.
    QString traceFile;
    bool traceIsStandardError() const { return traceFile == QLatin1String(kStandardStream); }
    // Qt's own options for the window (-platform, -style, -reverse, ...), each as Qt reads it
    // ("-style", "fusion"), however the user wrote it.
    QByteArrayList qtArguments;

    // The file name that stands for standard input or output.
    static constexpr const char *kStandardStream = "-";
    bool fileIsStandardStream() const { return file == QLatin1String(kStandardStream); }
};

struct CommandLineResult {
    std::optional<CommandLine> commandLine;
    QString error; // one line, set when the arguments are not accepted
};

// Parses the arguments after the program name. Options take their value as `--opt value` or
// `--opt=value`; `--` ends the options.
CommandLineResult parseCommandLine(const QStringList &arguments);

// What is accepted, for --help.
QString usageText();

// For --version: the program and its version, the copyright line and the licence, each a line.
QString versionText();

// The line after a usage error that points to --help.
QString usageHint();

} // namespace velmora
