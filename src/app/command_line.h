#pragma once

#include "charger/write_safety.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

// What the user asked for on the command line. The window is the default; `read` and `write`
// run without it.
struct CommandLine {
    enum class Mode { Window, BatchRead, BatchWrite, Help, Version };
    Mode mode = Mode::Window;
    std::optional<QString> port;
    std::optional<qint32> baudRate;
    bool simulate = false;
    QString file; // batch modes
    bool force = false;
    bool quiet = false;
    // write: --no-verify and --no-backup turn its parts off, --all sends every memory
    WriteSafety writeSafety;
    bool calibrationOptional = false; // read: --no-calibration accepts a charger without it
};

struct CommandLineResult {
    std::optional<CommandLine> commandLine;
    QString error; // set when the arguments are not accepted
};

// Parses the arguments after the program name.
CommandLineResult parseCommandLine(const QStringList &arguments);

// What is accepted, for --help and after a wrong argument.
QString usageText();

} // namespace velmora
