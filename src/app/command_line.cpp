/*
 * Turns the argument list into a CommandLine or an error text, and holds the help text.
 * parseCommandLine lets QCommandLineParser split the arguments against the program's own options
 * and a table of Qt's, then checks the values, then the command and its FILE, and last which
 * options go with which command. The first problem found ends the parse; help and version end it
 * before these later checks. Qt's options are not acted on here but collected in qtArguments.
 */
#include "app/command_line.h"

#include "charger/port_platform.h"
#include "charger/port_settings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

namespace velmora {

namespace {

// Gives the free functions here a tr() in the translation context "velmora::CommandLine". The
// QT_TRANSLATE_NOOP further down has to name the same context, or its text would not be found.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::CommandLine)
};

// An empty optional marks the failure; a successful parse returns a line and an empty error.
CommandLineResult failure(const QString &error) {
    return {std::nullopt, error};
}

// Qt's own options, as QGuiApplication and QApplication read them: handed on to Qt for the
// window, so `velmora -style fusion` works as in any Qt program.
struct QtOption {
    // Without dashes; parseCommandLine puts a single one in front when it fills qtArguments.
    const char *name;
    // Has to match how Qt reads the option. With true the parser consumes the next argument as the
    // value; a wrong false would leave that value among the positional arguments, where it would
    // be taken for the command.
    bool takesValue;
};
// parseCommandLine builds its qtOptions list in this order and looks takesValue up here by the
// same index, so the two must stay parallel.
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},
    {"display", true},         {"geometry", true},
    {"style", true},           {"stylesheet", true},
    {"reverse", false},        {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
};

// The program's own options: one name each, so that a name is what messages show after "--".
struct Options {
    // The exception with two names, "-h" and "--help"; names().constFirst() gives the short one
    // here.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}};
    QCommandLineOption version{QStringLiteral("version")};
    // The value name is what makes an option take a value; those declared without one are plain
    // flags.
    QCommandLineOption port{QStringLiteral("port"), QString(), QStringLiteral("DEVICE")};
    QCommandLineOption baud{QStringLiteral("baud"), QString(), QStringLiteral("N")};
    QCommandLineOption simulate{QStringLiteral("simulate")};
    QCommandLineOption force{QStringLiteral("force")};
    QCommandLineOption quiet{QStringLiteral("quiet")};
    QCommandLineOption noVerify{QStringLiteral("no-verify")};
    QCommandLineOption noBackup{QStringLiteral("no-backup")};
    QCommandLineOption dryRun{QStringLiteral("dry-run")};
    QCommandLineOption all{QStringLiteral("all")};
    QCommandLineOption noCalibration{QStringLiteral("no-calibration")};
    QCommandLineOption json{QStringLiteral("json")};
};

// An option's name as the user typed it ("--port" or "-port"), without any "=value".
QString writtenName(const QString &argument) {
    // Without a "=" the first section is the whole text, so "--port" stays as it is and "--port=x"
    // becomes "--port".
    return argument.section(QLatin1Char('='), 0, 0);
}

QString bareName(const QString &argument) {
    // The value goes first, then every leading dash: "--port=x" and "-port" both give "port", the
    // form in which the parser lists names.
    QString name = writtenName(argument);
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    return name;
}

// `name` picks the wording and `written` is what gets shown, so "-baud" yields "-baud needs a
// speed: 19200 or 9600".
QString missingValueMessage(const QString &written, const QString &name) {
    if (name == QLatin1String("port"))
        return Texts::tr("%1 needs a device, e.g. %1 %2").arg(written, examplePortName());
    if (name == QLatin1String("baud"))
        return Texts::tr("%1 needs a speed: 19200 or 9600").arg(written);
    return Texts::tr("%1 needs a value").arg(written);
}

// QCommandLineParser's own messages do not say which form was used nor what a value should be;
// these name the option as the user wrote it.
QString parseErrorMessage(const QCommandLineParser &parser, const QStringList &arguments,
                          const QStringList &valueOptions) {
    // These names carry no dashes, hence the comparison with bareName().
    const QStringList unknown = parser.unknownOptionNames();
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        // A lone "-" is a positional argument, the FILE for standard input or output, and not an
        // option.
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            continue;
        const QString name = bareName(argument);
        if (unknown.contains(name))
            return Texts::tr("unknown option \"%1\"").arg(writtenName(argument));
        const bool hasValue = argument.contains(QLatin1Char('='));
        // The parser takes whatever follows as the value, so a value can be missing only at the
        // very end: "read f --port" gets here, while "--port --quiet" parses and is refused in
        // parseCommandLine.
        if (valueOptions.contains(name) && !hasValue && argument == arguments.last())
            return missingValueMessage(writtenName(argument), name);
        // Catches a flag given a value, such as "--quiet=1".
        if (!valueOptions.contains(name) && hasValue)
            return Texts::tr("%1 takes no value").arg(writtenName(argument));
    }
    // Falls back to the parser's own wording when no argument explains the failure.
    return parser.errorText();
}

} // namespace

QString usageText() {
    // The same example device as in missingValueMessage, so the help and the error agree.
    const QString port = examplePortName();
    return Texts::tr(
               "Usage:\n"
               "  velmora [--port DEVICE] [--baud N] [--simulate] [Qt options]\n"
               "      Start the window.\n"
               "  velmora read FILE [--port DEVICE] [--baud N] [--simulate] [--force] [--quiet]\n"
               "                    [--no-calibration]\n"
               "      Read all ten memories and the calibration values from the charger and save\n"
               "      them as the memory file FILE (an existing FILE only with --force).\n"
               "  velmora write FILE [--port DEVICE] [--baud N] [--simulate] [--quiet]\n"
               "                     [--no-verify] [--no-backup] [--all] [--dry-run]\n"
               "      Load the memory file FILE and write all of it to the charger.\n"
               "  velmora diff FILE [--port DEVICE] [--baud N] [--simulate] [--quiet] [--json]\n"
               "      Read the charger and list where it differs from the memory file FILE.\n"
               "  velmora --version\n"
               "  velmora --help\n"
               "\n"
               "FILE \"-\" is standard output for read and standard input for write and diff.\n"
               "Options take their value as --port DEVICE or --port=DEVICE; \"--\" ends them.\n"
               "\n"
               "Options:\n"
               "  --port DEVICE  the charger's serial port, e.g. %1\n"
               "                 (default: the one chosen in the window's Settings, else the "
               "first\n"
               "                 USB serial port)\n"
               "  --baud N       line speed: 19200 (default) or 9600\n"
               "  --simulate     talk to a built-in charger simulator instead of a charger\n"
               "  --force        let read replace an existing FILE\n"
               "  --quiet        no progress lines on standard error\n"
               "  --no-verify    write without reading each memory back to confirm it\n"
               "  --no-backup    write without first saving what the charger holds\n"
               "  --all          write every memory, also those the charger already holds\n"
               "  --dry-run      list what write would change on the charger, and send nothing\n"
               "  --no-calibration  let read save a file without calibration values when the\n"
               "                 charger sends none\n"
               "  --json         print diff's result as one JSON document\n"
               "  -h, --help     show this text\n"
               "  --version      show the version\n"
               "The window also takes Qt's own options, such as -style NAME and -reverse.\n"
               "\n"
               "Exit status of read, write and diff: 0 done (diff: the charger holds the file's\n"
               "settings), 1 the port or the charger failed (diff: or the charger differs),\n"
               "2 wrong usage, 3 the file could not be read, written or parsed,\n"
               "4 interrupted (the command text on its way was finished first).\n")
        .arg(port);
}

QString usageHint() {
    return Texts::tr("Try 'velmora --help' for more information.");
}

// `arguments` must leave out the program's name. QCommandLineParser::parse() reports a failure by
// its return value instead of ending the process, so the caller decides what to print and how to
// exit.
CommandLineResult parseCommandLine(const QStringList &arguments) {
    const Options options;
    QCommandLineParser parser;
    // Qt's options are single-dash words (-style); ours read the same with one dash or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Lets options follow the command, as in "read FILE --force".
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.addOptions({options.help, options.version, options.port, options.baud, options.simulate,
                       options.force, options.quiet, options.noVerify, options.noBackup,
                       options.dryRun, options.json, options.all, options.noCalibration});
    // Bare names for parseErrorMessage; Qt's join them in the loop below. A new option with a
    // value has to be added here too, or the message for "--name=value" could claim that it takes
    // none.
    QStringList valueOptions{QStringLiteral("port"), QStringLiteral("baud")};
    QList<QCommandLineOption> qtOptions;
    for (const QtOption &qt : kQtOptions) {
        const QString name = QString::fromLatin1(qt.name);
        qtOptions.append(qt.takesValue ? QCommandLineOption(name, QString(), QStringLiteral("x"))
                                       : QCommandLineOption(name));
        parser.addOption(qtOptions.last());
        if (qt.takesValue)
            valueOptions.append(name);
    }

    // The parser takes the program's name first.
    if (!parser.parse(QStringList{QStringLiteral("velmora")} + arguments))
        return failure(parseErrorMessage(parser, arguments, valueOptions));

    CommandLine line;
    // Comes before the value checks, so "--help --baud 5" still shows the help. It also wins over
    // --version, but an unknown option has already failed above.
    if (parser.isSet(options.help)) {
        line.mode = CommandLine::Mode::Help;
        return {line, {}};
    }
    if (parser.isSet(options.version)) {
        line.mode = CommandLine::Mode::Version;
        return {line, {}};
    }
    if (parser.isSet(options.port)) {
        // value() returns the last one when --port is given more than once.
        const QString port = parser.value(options.port);
        // A name that starts with a dash is the next option, taken as the device by mistake.
        if (port.isEmpty() || port.startsWith(QLatin1Char('-')))
            return failure(missingValueMessage(QStringLiteral("--port"), QStringLiteral("port")));
        // Stays unset without --port, which the check against --simulate at the end relies on.
        line.port = port;
    }
    if (parser.isSet(options.baud)) {
        const QString text = parser.value(options.baud);
        bool ok = false;
        const qint32 baud = text.toInt(&ok);
        // Text that is no integer, such as "fast", and an integer that isSupportedBaudRate()
        // refuses get the same message.
        if (!ok || !isSupportedBaudRate(baud))
            return failure(Texts::tr("--baud accepts 19200 or 9600, not \"%1\"").arg(text));
        line.baudRate = baud;
    }
    // The flags are copied before the command is known; the table of owners below refuses those
    // that do not fit it.
    line.simulate = parser.isSet(options.simulate);
    line.force = parser.isSet(options.force);
    line.quiet = parser.isSet(options.quiet);
    // The options switch a precaution off while the fields say that it is on, hence the negation:
    // with neither option given, both verify and backup are true.
    line.writeSafety.verify = !parser.isSet(options.noVerify);
    line.writeSafety.backup = !parser.isSet(options.noBackup);
    line.writeSafety.sendAll = parser.isSet(options.all);
    line.calibrationOptional = parser.isSet(options.noCalibration);
    line.dryRun = parser.isSet(options.dryRun);
    line.json = parser.isSet(options.json);
    // Kept for the message that refuses Qt's options next to a command. It is the first in table
    // order, not necessarily the first one typed.
    QString firstQtOption;
    for (int i = 0; i < qtOptions.size(); ++i) {
        const QCommandLineOption &option = qtOptions[i];
        if (!parser.isSet(option))
            continue;
        const QString name = option.names().constFirst();
        if (firstQtOption.isEmpty())
            firstQtOption = QLatin1Char('-') + name;
        // Rebuilt in table order with one dash: "--reverse --style=fusion" becomes "-style",
        // "fusion", "-reverse", name and value as separate entries.
        line.qtArguments.append('-' + name.toLatin1());
        if (kQtOptions[i].takesValue)
            line.qtArguments.append(parser.value(option).toLocal8Bit());
    }

    QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) {
        const QString command = positional.takeFirst();
        if (command == QLatin1String("read"))
            line.mode = CommandLine::Mode::BatchRead;
        else if (command == QLatin1String("write"))
            line.mode = CommandLine::Mode::BatchWrite;
        else if (command == QLatin1String("diff"))
            line.mode = CommandLine::Mode::BatchDiff;
        else
            return failure(Texts::tr("unknown command \"%1\"").arg(command));
        // Counted after the command was taken off: "read" leaves 0 and "read a b" leaves 2, and
        // both are refused.
        if (positional.size() != 1)
            return failure(Texts::tr("%1 needs exactly one FILE").arg(command));
        // Kept as typed, "-" included; whether the file exists is not looked at here.
        line.file = positional.takeFirst();
    }

    // Each option that belongs to some commands only, and the commands it belongs to.
    const struct {
        // Refers into `options`, which lives until the function returns. The options --port,
        // --baud and --simulate have no entry because they go with every mode.
        const QCommandLineOption &option;
        QList<CommandLine::Mode> modes;
        const char *owners; // the commands' names, translated only where a list joins them
    } owned[] = {
        {options.force, {CommandLine::Mode::BatchRead}, "read"},
        {options.quiet,
         {CommandLine::Mode::BatchRead, CommandLine::Mode::BatchWrite,
          CommandLine::Mode::BatchDiff},
         QT_TRANSLATE_NOOP("velmora::CommandLine", "read, write and diff")},
        {options.noVerify, {CommandLine::Mode::BatchWrite}, "write"},
        {options.noBackup, {CommandLine::Mode::BatchWrite}, "write"},
        {options.dryRun, {CommandLine::Mode::BatchWrite}, "write"},
        {options.all, {CommandLine::Mode::BatchWrite}, "write"},
        {options.noCalibration, {CommandLine::Mode::BatchRead}, "read"},
        {options.json, {CommandLine::Mode::BatchDiff}, "diff"},
    };
    for (const auto &entry : owned) {
        // With "write f --force" the modes hold only BatchRead, so the message is "--force belongs
        // to read". Without a command these options are refused as well, since no entry lists the
        // window's mode.
        if (parser.isSet(entry.option) && !entry.modes.contains(line.mode))
            return failure(Texts::tr("--%1 belongs to %2")
                               .arg(entry.option.names().constFirst(), Texts::tr(entry.owners)));
    }
    // For example, "-style fusion read f" fails with "-style belongs to the window".
    if (line.mode != CommandLine::Mode::Window && !firstQtOption.isEmpty())
        return failure(Texts::tr("%1 belongs to the window").arg(firstQtOption));
    if (line.simulate && line.port)
        return failure(Texts::tr("--simulate and --port exclude each other"));
    return {line, {}};
}

} // namespace velmora
