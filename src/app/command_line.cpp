#include "app/command_line.h"

#include "charger/port_platform.h"
#include "charger/port_settings.h"

namespace velmora {

namespace {

CommandLineResult failure(const QString &error) {
    return {std::nullopt, error};
}

} // namespace

QString usageText() {
    return QStringLiteral(
               "Usage:\n"
               "  velmora [--port DEVICE] [--baud N] [--simulate]\n"
               "      Start the window.\n"
               "  velmora read FILE [--port DEVICE] [--baud N] [--simulate] [--force] [--quiet]\n"
               "                    [--no-calibration]\n"
               "      Read all ten memories and the calibration values from the charger and save\n"
               "      them as the memory file FILE (an existing FILE only with --force).\n"
               "  velmora write FILE [--port DEVICE] [--baud N] [--simulate] [--quiet]\n"
               "                     [--no-verify] [--no-backup] [--all]\n"
               "      Load the memory file FILE and write all of it to the charger.\n"
               "  velmora --version\n"
               "  velmora --help\n"
               "\n"
               "Options:\n"
               "  --port DEVICE  the charger's serial port, e.g. %1\n"
               "                 (default: the port chosen in Settings, else the first USB serial "
               "port)\n"
               "  --baud N       line speed: 19200 (default) or 9600\n"
               "  --simulate     talk to a built-in charger simulator instead of a charger\n"
               "  --force        let read replace an existing FILE\n"
               "  --quiet        no progress lines on standard error\n"
               "  --no-verify    write without reading each memory back to confirm it\n"
               "  --no-backup    write without first saving what the charger holds\n"
               "  --all          write every memory, also those the charger already holds\n"
               "  --no-calibration  let read save a file without calibration values when the\n"
               "                 charger sends none\n"
               "\n"
               "Exit status of read and write: 0 done, 1 the port or the charger failed,\n"
               "2 wrong usage, 3 the file could not be read, written or parsed.\n")
        .arg(examplePortName());
}

CommandLineResult parseCommandLine(const QStringList &arguments) {
    CommandLine line;
    QStringList positional;
    QStringList writeOnly; // options given that only write takes
    QStringList readOnly;  // and those only read takes
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments[++i];
        };
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            line.mode = CommandLine::Mode::Help;
            return {line, {}};
        } else if (arg == QLatin1String("--version")) {
            line.mode = CommandLine::Mode::Version;
            return {line, {}};
        } else if (arg == QLatin1String("--port")) {
            const auto port = value();
            if (!port || port->isEmpty())
                return failure(
                    QStringLiteral("--port needs a device, e.g. --port %1").arg(examplePortName()));
            line.port = *port;
        } else if (arg == QLatin1String("--baud")) {
            const auto text = value();
            bool ok = false;
            const qint32 baud = text ? text->toInt(&ok) : 0;
            if (!ok || !isSupportedBaudRate(baud))
                return failure(QStringLiteral("--baud accepts 19200 or 9600, not \"%1\"")
                                   .arg(text.value_or(QString())));
            line.baudRate = baud;
        } else if (arg == QLatin1String("--simulate")) {
            line.simulate = true;
        } else if (arg == QLatin1String("--force")) {
            line.force = true;
        } else if (arg == QLatin1String("--quiet")) {
            line.quiet = true;
        } else if (arg == QLatin1String("--no-verify")) {
            line.writeSafety.verify = false;
            writeOnly.append(arg);
        } else if (arg == QLatin1String("--no-backup")) {
            line.writeSafety.backup = false;
            writeOnly.append(arg);
        } else if (arg == QLatin1String("--all")) {
            line.writeSafety.sendAll = true;
            writeOnly.append(arg);
        } else if (arg == QLatin1String("--no-calibration")) {
            line.calibrationOptional = true;
            readOnly.append(arg);
        } else if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            return failure(QStringLiteral("unknown option \"%1\"").arg(arg));
        } else {
            positional.append(arg);
        }
    }

    if (!positional.isEmpty()) {
        const QString command = positional.takeFirst();
        if (command == QLatin1String("read"))
            line.mode = CommandLine::Mode::BatchRead;
        else if (command == QLatin1String("write"))
            line.mode = CommandLine::Mode::BatchWrite;
        else
            return failure(QStringLiteral("unknown command \"%1\"").arg(command));
        if (positional.size() != 1)
            return failure(QStringLiteral("%1 needs exactly one FILE").arg(command));
        line.file = positional.takeFirst();
    }
    if (line.mode == CommandLine::Mode::Window && (line.force || line.quiet))
        return failure(QStringLiteral("--force and --quiet belong to read and write"));
    if (line.mode != CommandLine::Mode::BatchWrite && !writeOnly.isEmpty())
        return failure(QStringLiteral("%1 belongs to write").arg(writeOnly.first()));
    if (line.mode == CommandLine::Mode::BatchWrite && line.force)
        return failure(QStringLiteral("--force belongs to read"));
    if (line.mode != CommandLine::Mode::BatchRead && !readOnly.isEmpty())
        return failure(QStringLiteral("%1 belongs to read").arg(readOnly.first()));
    if (line.simulate && line.port)
        return failure(QStringLiteral("--simulate and --port exclude each other"));
    return {line, {}};
}

} // namespace velmora
