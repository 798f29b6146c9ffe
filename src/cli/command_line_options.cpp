/*
 * Holds the tables of options and commands that drive both the parsing and the help text, and
 * builds the texts of --help, --version and usage errors from them. parseCommandLine registers the
 * option rows with Qt's parser, then calls each given option's take function, which fills the
 * shared CommandLine or returns why the value is refused. It finds the command in the command
 * table afterwards and only then checks each option's command set against it, so a take function
 * cannot rely on line.mode. usageText walks the same two tables, so a new row shows up in the
 * parser and in --help together.
 */
#include "cli/command_line_options.h"

#include "charger/port_platform.h"
#include "charger/port_settings.h"
#include "velmora_version.h"

#include <QCoreApplication>

#include <iterator>

namespace velmora {

namespace {

// The context here has to equal the one in the QT_TRANSLATE_NOOP marks below: the tables are
// constexpr and hold only untranslated literals, which Texts::tr looks up under this context when
// a text is built. With another context the lookup would miss and the English text would show.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::CommandLine)
};

using Mode = CommandLine::Mode;
// Ports and Find are not in it, so "find --port X" is refused with "--port belongs to the window,
// read, write and diff". ownersText in command_line.cpp compares against this exact set; a set it
// does not know, unless it has a single command, is reported by the first named command alone, so
// a change here needs one there.
constexpr CommandSet kEveryCommand{Mode::Window, Mode::BatchRead, Mode::BatchWrite,
                                   Mode::BatchDiff};
// Ports is left out: it takes no --quiet.
constexpr CommandSet kBatchCommands{Mode::BatchRead, Mode::BatchWrite, Mode::BatchDiff, Mode::Find};
// An empty set contains no mode, so the check against the chosen command would refuse such an
// option everywhere. It never gets that far, because parseCommandLine looks for isEmpty() first
// and returns at once.
constexpr CommandSet kStandsAlone{};

// The parser hands over whatever follows --port, so "--port --simulate" arrives here with
// "--simulate" as the device. The message can only say "--port", since the form the user typed is
// not passed in.
QString takePort(CommandLine &line, const QString &port) {
    // A name that starts with a dash is the next option, taken as the device by mistake.
    if (port.isEmpty() || port.startsWith(QLatin1Char('-')))
        return missingValueMessage(QStringLiteral("--port"), QStringLiteral("port"));
    line.port = port;
    return {};
}

// Keeps the order given, and duplicates too, as find tries the ports in this order. The field is
// set only when at least one name is left, so a list that is present is never empty.
QString takeCandidates(CommandLine &line, const QString &list) {
    QStringList ports;
    for (const QString &port : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ports << port.trimmed();
    // SkipEmptyParts drops only parts without any character; a part of blanks becomes empty by the
    // trimming. "a, ,b" splits into "a", " " and "b", and ends as "a" and "b".
    ports.removeAll(QString());
    if (ports.isEmpty())
        return missingValueMessage(QStringLiteral("--port-candidates"),
                                   QStringLiteral("port-candidates"));
    line.portCandidates = ports;
    return {};
}

QString takeBaud(CommandLine &line, const QString &text) {
    bool ok = false;
    // toInt gives 0 and clears ok for text that is no number, is empty or overflows, so ok has to
    // be tested before the value means anything.
    const qint32 baud = text.toInt(&ok);
    if (!ok || !isSupportedBaudRate(baud))
        return Texts::tr("--baud accepts 19200 or 9600, not \"%1\"").arg(text);
    line.baudRate = baud;
    return {};
}

QString takeTrace(CommandLine &line, const QString &file) {
    // "-" is standard error; any other name that starts with a dash is the next option.
    if (file.isEmpty() || (file.startsWith(QLatin1Char('-')) && file.size() > 1))
        return missingValueMessage(QStringLiteral("--trace"), QStringLiteral("trace"));
    line.traceFile = file;
    return {};
}

// clang-format off (one option, one block)
constexpr CommandLineOption kOptions[] = {
    {"port", nullptr, QT_TRANSLATE_NOOP("velmora::CommandLine", "DEVICE"), kEveryCommand,
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "the charger's serial port, e.g. %1\n"
                       "(default: the one chosen in the window's Settings, else\n"
                       "the first USB serial port)"),
     &examplePortName, &takePort},
    {"baud", nullptr, QT_TRANSLATE_NOOP("velmora::CommandLine", "N"), kEveryCommand,
     QT_TRANSLATE_NOOP("velmora::CommandLine", "line speed: 19200 (default) or 9600"), nullptr,
     &takeBaud},
    {"simulate", nullptr, nullptr, kEveryCommand,
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "talk to a built-in charger simulator instead of a charger"),
     nullptr,
     [](CommandLine &l, const QString &) {
         // A switch gets an empty value and ignores it; the empty text it returns means accepted.
         // The clash with --port is not looked for here, as the other option may not have been
         // taken yet: parseCommandLine checks it at the end.
         l.simulate = true;
         return QString();
     }},
    {"force",
     nullptr,
     nullptr,
     {Mode::BatchRead},
     QT_TRANSLATE_NOOP("velmora::CommandLine", "let read replace an existing FILE"),
     nullptr,
     [](CommandLine &l, const QString &) {
         l.force = true;
         return QString();
     }},
    {"quiet", "q", nullptr, kBatchCommands,
     QT_TRANSLATE_NOOP("velmora::CommandLine", "no progress lines on standard error"), nullptr,
     [](CommandLine &l, const QString &) {
         l.quiet = true;
         return QString();
     }},
    {"trace",
     nullptr,
     QT_TRANSLATE_NOOP("velmora::CommandLine", "FILE"),
     {Mode::BatchRead, Mode::BatchWrite, Mode::BatchDiff},
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "write every byte sent and received, with times in ms, to FILE\n"
                       "(\"-\": standard error), for a bug report"),
     nullptr,
     &takeTrace},
    {"no-verify",
     nullptr,
     nullptr,
     {Mode::BatchWrite},
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "write without reading each memory back to confirm it"),
     nullptr,
     [](CommandLine &l, const QString &) {
         // The --no- switches only ever turn a part off; without them the defaults of WriteSafety
         // stand.
         l.writeSafety.verify = false;
         return QString();
     }},
    {"no-backup",
     nullptr,
     nullptr,
     {Mode::BatchWrite},
     QT_TRANSLATE_NOOP("velmora::CommandLine", "write without first saving what the charger holds"),
     nullptr,
     [](CommandLine &l, const QString &) {
         l.writeSafety.backup = false;
         return QString();
     }},
    {"all",
     nullptr,
     nullptr,
     {Mode::BatchWrite},
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "write every memory, also those the charger already holds"),
     nullptr,
     [](CommandLine &l, const QString &) {
         l.writeSafety.sendAll = true;
         return QString();
     }},
    {"dry-run",
     nullptr,
     nullptr,
     {Mode::BatchWrite},
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "list what write would change on the charger, and send nothing"),
     nullptr,
     [](CommandLine &l, const QString &) {
         l.dryRun = true;
         return QString();
     }},
    {"no-calibration",
     nullptr,
     nullptr,
     {Mode::BatchRead, Mode::BatchWrite},
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "when the charger sends no calibration values, let read save\n"
                       "a file without them, and write go on without backing them up\n"
                       "and leave the charger's calibration as it is"),
     nullptr,
     [](CommandLine &l, const QString &) {
         l.calibrationOptional = true;
         return QString();
     }},
    {"port-candidates",
     nullptr,
     QT_TRANSLATE_NOOP("velmora::CommandLine", "LIST"),
     {Mode::Find},
     QT_TRANSLATE_NOOP("velmora::CommandLine", "the ports find tries, comma-separated, in this\n"
                                               "order (default: every serial port detected)"),
     nullptr,
     &takeCandidates},
    {"json",
     nullptr,
     nullptr,
     {Mode::BatchDiff, Mode::Ports},
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "print the result of diff or ports as one JSON document"),
     nullptr,
     [](CommandLine &l, const QString &) {
         l.json = true;
         return QString();
     }},
    {"csv",
     nullptr,
     nullptr,
     {Mode::BatchRead},
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "save as CSV for a spreadsheet (as a FILE named *.csv is anyway)"),
     nullptr,
     [](CommandLine &l, const QString &) {
         l.csv = true;
         return QString();
     }},
    {"help", "h", nullptr, kStandsAlone,
     QT_TRANSLATE_NOOP("velmora::CommandLine", "show this text"), nullptr,
     [](CommandLine &l, const QString &) {
         // The row for help stands before the one for version, and parseCommandLine returns at the
         // first stand-alone option it finds in table order, so --help wins when both are given.
         l.mode = Mode::Help;
         return QString();
     }},
    // -v is the version, as in most programs that have no --verbose (this one has none).
    {"version", "v", nullptr, kStandsAlone,
     QT_TRANSLATE_NOOP("velmora::CommandLine", "show the version, the copyright and the licence"),
     nullptr,
     [](CommandLine &l, const QString &) {
         l.mode = Mode::Version;
         return QString();
     }},
};

// The window's row has a null name, which the search in takeCommand skips, and code that prints a
// name has to test for it. Its takesFile is false because its FILE is optional: takeCommand
// handles a lone word itself, and synopsis shows "[FILE]" for it.
constexpr CommandLineCommand kCommands[] = {
    {Mode::Window, nullptr, false,
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "Start the window; with FILE, load that memory file into it\n"
                       "(a FILE named like a command is given as ./read).")},
    {Mode::BatchRead, "read", true,
     QT_TRANSLATE_NOOP(
         "velmora::CommandLine",
         "Read all ten memories and the calibration values from the charger and save\n"
         "them as the memory file FILE (an existing FILE only with --force).")},
    {Mode::BatchWrite, "write", true,
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "Load the memory file FILE and write all of it to the charger.\n"
                       "A FILE named *.csv, or CSV on standard input, is read as CSV.")},
    {Mode::BatchDiff, "diff", true,
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "Read the charger and list where it differs from the memory file FILE.")},
    {Mode::Ports, "ports", false,
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "List the serial ports with their description, maker, serial number\n"
                       "and stable name, one a line; nothing is sent.")},
    {Mode::Find, "find", false,
     QT_TRANSLATE_NOOP("velmora::CommandLine",
                       "Look for the charger: try each port at each speed with one select of\n"
                       "memory 0 and print the port and speed that answered.")},
};
// clang-format on

// A synopsis line grows up to this width, then goes on under its first option.
constexpr qsizetype kSynopsisWidth = 80;
// Where the options' explanations start, unless the option's own column is wider.
constexpr qsizetype kHelpColumn = 17;

// The first line is left as it is, since the caller has already placed it; only the lines after a
// break get the indent.
QString indentedLines(const QString &text, qsizetype indent) {
    return text.split(QLatin1Char('\n'))
        .join(QLatin1Char('\n') + QString(indent, QLatin1Char(' ')));
}

// Gives "--port DEVICE" for an option with a value and "--force" for a switch. The value's name is
// translated, so its width, and with it the wrapping and padding below, can differ by language.
QString optionWithValue(const CommandLineOption &option) {
    QString text = QLatin1String("--") + QLatin1String(option.name);
    if (option.valueName)
        text += QLatin1Char(' ') + Texts::tr(option.valueName);
    return text;
}

// "  velmora read FILE [--port DEVICE] ...", wrapped, and what the command does.
QString synopsis(const CommandLineCommand &command) {
    QString line = QStringLiteral("  velmora ");
    if (command.name)
        line += QLatin1String(command.name) + QLatin1Char(' ');
    if (command.takesFile)
        line += Texts::tr("FILE") + QLatin1Char(' ');
    else if (!command.name)
        line += QLatin1Char('[') + Texts::tr("FILE") + QLatin1String("] ");
    // The width up to here, trailing blank included, is where continued lines start: "  velmora
    // read FILE " makes it 20 in English.
    const qsizetype indent = line.size();
    QStringList items;
    for (const CommandLineOption &option : kOptions) {
        if (option.commands.contains(command.mode))
            items.append(QLatin1Char('[') + optionWithValue(option) + QLatin1Char(']'));
    }
    // Qt's options are not in kOptions, so one item stands for them all.
    if (command.mode == Mode::Window)
        items.append(QLatin1Char('[') + Texts::tr("Qt options") + QLatin1Char(']'));
    QString text;
    for (const QString &item : items) {
        // A line longer than the indent already holds an option. Without that test, an item too
        // wide for any line would leave a blank line before it. For read, the options up to
        // [--quiet] fill 79 columns; [--trace FILE] would need 79 + 1 + 14 = 94, so it starts the
        // next line at column 20.
        if (line.size() > indent && line.size() + 1 + item.size() > kSynopsisWidth) {
            text += line + QLatin1Char('\n');
            line = QString(indent, QLatin1Char(' '));
        } else if (line.size() > indent) {
            line += QLatin1Char(' ');
        }
        line += item;
    }
    const qsizetype describedAt = 6;
    return text + line + QLatin1Char('\n') + QString(describedAt, QLatin1Char(' ')) +
           indentedLines(Texts::tr(command.description), describedAt) + QLatin1Char('\n');
}

// "  --port DEVICE  the charger's serial port, ...".
QString optionHelp(const CommandLineOption &option) {
    QString line = QStringLiteral("  ");
    if (option.shortName)
        line += QLatin1Char('-') + QLatin1String(option.shortName) + QLatin1String(", ");
    line += optionWithValue(option) + QLatin1String("  ");
    // "  --port DEVICE  " is exactly 17 wide and gets no padding, while "  --baud N  " is 12 and
    // gets 5 blanks. "  --no-calibration  " is 20, so its help starts further right, yet its later
    // lines still start at 17.
    if (line.size() < kHelpColumn)
        line += QString(kHelpColumn - line.size(), QLatin1Char(' '));
    // Translated before %1 is filled in, because the lookup needs the literal as marked in the
    // table. arg() is called only for a row with an example, as Qt warns when a text has no place
    // for the argument.
    QString help = Texts::tr(option.help);
    if (option.example)
        help = help.arg(option.example());
    return line + indentedLines(help, kHelpColumn) + QLatin1Char('\n');
}

} // namespace

// The span views a constant that lives as long as the program, so callers may keep it.
// parseCommandLine pairs its rows by index with the options registered from it, so both have to be
// in the same order.
std::span<const CommandLineOption> commandLineOptions() {
    return kOptions;
}

std::span<const CommandLineCommand> commandLineCommands() {
    return kCommands;
}

// The bare `name` picks the wording and `written` is what the user sees: a trailing "-port" is
// reported as "-port needs a device". Names without a case of their own, such as port-candidates
// or Qt's style, get the general text at the end.
QString missingValueMessage(const QString &written, const QString &name) {
    if (name == QLatin1String("port"))
        return Texts::tr("%1 needs a device, e.g. %1 %2").arg(written, examplePortName());
    if (name == QLatin1String("baud"))
        return Texts::tr("%1 needs a speed: 19200 or 9600").arg(written);
    if (name == QLatin1String("trace"))
        return Texts::tr("%1 needs a file, e.g. %1 trace.txt, or - for standard error")
            .arg(written);
    return Texts::tr("%1 needs a value").arg(written);
}

QString usageText() {
    QString text = Texts::tr("Usage:") + QLatin1Char('\n');
    for (const CommandLineCommand &command : kCommands)
        text += synopsis(command);
    // The options that stand alone close the synopsis, the last listed first, so that it ends
    // with the way to this text.
    for (auto option = std::rbegin(kOptions); option != std::rend(kOptions); ++option) {
        if (option->commands.isEmpty())
            text += QLatin1String("  velmora --") + QLatin1String(option->name) + QLatin1Char('\n');
    }
    text += QLatin1Char('\n') +
            Texts::tr("FILE \"-\" is standard output for read and standard input for write and "
                      "diff.\n"
                      "Options take their value as --port DEVICE or --port=DEVICE; \"--\" ends "
                      "them.\n");
    text += QLatin1Char('\n') + Texts::tr("Options:") + QLatin1Char('\n');
    for (const CommandLineOption &option : kOptions)
        text += optionHelp(option);
    text +=
        Texts::tr("The window also takes Qt's own options, such as -style NAME and -reverse.\n");
    // This text is written out by hand, not derived from the tables, so a change to the exit
    // statuses or to the handling of signals has to be carried over here.
    text +=
        QLatin1Char('\n') +
        Texts::tr("Exit status of read, write, diff and find: 0 done (diff: the charger holds\n"
                  "the file's settings; find: the charger answered), 1 the port or the charger\n"
                  "failed (diff: or the charger differs; find: no port answered), 2 wrong usage\n"
                  "(also: no --port and no remembered port), 3 the file could not be read,\n"
                  "written or parsed. Ctrl+C, kill or a closed terminal let the command text on\n"
                  "its way finish, then the program ends by that signal (the shell reports\n"
                  "128 + N, e.g. 130 for Ctrl+C); a third ends it at once.\n");
    return text;
}

QString versionText() {
    // The first two lines as every program has them, for scripts and packagers; the copyright
    // and the licence's name as LICENSE words them, in any language.
    return QStringLiteral("velmora %1\n%2\n")
               .arg(QLatin1String(VELMORA_VERSION_STRING), QLatin1String(VELMORA_COPYRIGHT)) +
           Texts::tr("Licence: %1. Free software, without any warranty.")
               .arg(QLatin1String(VELMORA_LICENCE)) +
           QLatin1Char('\n');
}

// Has no line break at its end, unlike the usage and version texts.
QString usageHint() {
    return Texts::tr("Try 'velmora --help' for more information.");
}

} // namespace velmora
