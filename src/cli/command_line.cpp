#include "cli/command_line.h"

#include "cli/command_line_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>

namespace velmora {

namespace {

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(velmora::CommandLine)
};

CommandLineResult failure(const QString &error) {
    return {std::nullopt, error};
}

// Qt's own options, as QGuiApplication and QApplication read them: handed on to Qt for the
// window, so `velmora -style fusion` works as in any Qt program.
struct QtOption {
    const char *name;
    bool takesValue;
};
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

// An option's name as the user typed it ("--port" or "-port"), without any "=value".
QString writtenName(const QString &argument) {
    return argument.section(QLatin1Char('='), 0, 0);
}

QString bareName(const QString &argument) {
    QString name = writtenName(argument);
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    return name;
}

// QCommandLineParser's own messages do not say which form was used nor what a value should be;
// these name the option as the user wrote it.
QString parseErrorMessage(const QCommandLineParser &parser, const QStringList &arguments,
                          const QStringList &valueOptions) {
    const QStringList unknown = parser.unknownOptionNames();
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-"))
            continue;
        const QString name = bareName(argument);
        if (unknown.contains(name))
            return Texts::tr("unknown option \"%1\"").arg(writtenName(argument));
        const bool hasValue = argument.contains(QLatin1Char('='));
        if (valueOptions.contains(name) && !hasValue && argument == arguments.last())
            return missingValueMessage(writtenName(argument), name);
        if (!valueOptions.contains(name) && hasValue)
            return Texts::tr("%1 takes no value").arg(writtenName(argument));
    }
    return parser.errorText();
}

// The commands an option belongs to, as "--%1 belongs to %2" names them.
QString ownersText(CommandSet commands) {
    using Mode = CommandLine::Mode;
    if (commands == CommandSet{Mode::BatchRead, Mode::BatchWrite, Mode::BatchDiff, Mode::Find})
        return Texts::tr("read, write, diff and find");
    if (commands == CommandSet{Mode::Window, Mode::BatchRead, Mode::BatchWrite, Mode::BatchDiff})
        return Texts::tr("the window, read, write and diff");
    if (commands == CommandSet{Mode::BatchDiff, Mode::Ports})
        return Texts::tr("diff and ports");
    if (commands == CommandSet{Mode::BatchRead, Mode::BatchWrite, Mode::BatchDiff})
        return Texts::tr("read, write and diff");
    if (commands == CommandSet{Mode::BatchRead, Mode::BatchWrite})
        return Texts::tr("read and write");
    for (const CommandLineCommand &command : commandLineCommands()) {
        if (command.name && commands.contains(command.mode))
            return QLatin1String(command.name);
    }
    return {};
}

// The command and its FILE, or the window's FILE, from the words that are not options; gives why
// they are refused.
QString takeCommand(CommandLine &line, QStringList positional) {
    if (positional.isEmpty())
        return {};
    const QString command = positional.takeFirst();
    const auto commands = commandLineCommands();
    const auto found = std::find_if(commands.begin(), commands.end(), [&](const auto &entry) {
        return entry.name && command == QLatin1String(entry.name);
    });
    if (found == commands.end()) {
        // A lone word that names no command is a memory file for the window, as a file manager
        // passes it; a file called like a command is given as ./read.
        if (positional.isEmpty() && command != QLatin1String(CommandLine::kStandardStream)) {
            line.file = command;
            return {};
        }
        return Texts::tr("unknown command \"%1\"").arg(command);
    }
    line.mode = found->mode;
    if (!found->takesFile) {
        if (!positional.isEmpty())
            return Texts::tr("%1 takes no FILE").arg(command);
        return {};
    }
    if (positional.size() != 1)
        return Texts::tr("%1 needs exactly one FILE").arg(command);
    line.file = positional.takeFirst();
    return {};
}

// The options as registered with the parser: the program's own in the table's order, then Qt's.
struct RegisteredOptions {
    QList<QCommandLineOption> own;
    QList<QCommandLineOption> qt;
    QStringList valueOptions; // the names of those that take a value
};

QCommandLineOption parserOption(const QStringList &names, bool takesValue) {
    return takesValue ? QCommandLineOption(names, QString(), QStringLiteral("x"))
                      : QCommandLineOption(names);
}

RegisteredOptions registerOptions(QCommandLineParser &parser) {
    RegisteredOptions registered;
    for (const CommandLineOption &option : commandLineOptions()) {
        QStringList names{QLatin1String(option.name)};
        if (option.shortName)
            names.prepend(QLatin1String(option.shortName));
        registered.own.append(parserOption(names, option.valueName != nullptr));
        if (option.valueName)
            registered.valueOptions.append(QLatin1String(option.name));
    }
    for (const QtOption &qt : kQtOptions) {
        const QString name = QString::fromLatin1(qt.name);
        registered.qt.append(parserOption({name}, qt.takesValue));
        if (qt.takesValue)
            registered.valueOptions.append(name);
    }
    parser.addOptions(registered.own);
    parser.addOptions(registered.qt);
    return registered;
}

// Hands Qt's options on in `line`; gives the first of them as "-style", or an empty text.
QString takeQtOptions(const QCommandLineParser &parser, const QList<QCommandLineOption> &qtOptions,
                      CommandLine &line) {
    QString first;
    for (qsizetype i = 0; i < qtOptions.size(); ++i) {
        const QCommandLineOption &option = qtOptions[i];
        if (!parser.isSet(option))
            continue;
        const QString name = option.names().constFirst();
        if (first.isEmpty())
            first = QLatin1Char('-') + name;
        line.qtArguments.append('-' + name.toLatin1());
        if (kQtOptions[i].takesValue)
            line.qtArguments.append(parser.value(option).toLocal8Bit());
    }
    return first;
}

} // namespace

CommandLineResult parseCommandLine(const QStringList &arguments) {
    QCommandLineParser parser;
    // Qt's options are single-dash words (-style); ours read the same with one dash or two.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    const RegisteredOptions registered = registerOptions(parser);
    // The parser takes the program's name first.
    if (!parser.parse(QStringList{QStringLiteral("velmora")} + arguments))
        return failure(parseErrorMessage(parser, arguments, registered.valueOptions));

    const auto table = commandLineOptions();
    const QList<QCommandLineOption> &options = registered.own;
    CommandLine line;
    // An option that stands alone (--help) wins over everything else given with it.
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (table[i].commands.isEmpty() && parser.isSet(options[i])) {
            table[i].take(line, {});
            return {line, {}};
        }
    }
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (!parser.isSet(options[i]))
            continue;
        const QString refused =
            table[i].take(line, table[i].valueName ? parser.value(options[i]) : QString());
        if (!refused.isEmpty())
            return failure(refused);
    }
    const QString firstQtOption = takeQtOptions(parser, registered.qt, line);

    if (const QString refused = takeCommand(line, parser.positionalArguments()); !refused.isEmpty())
        return failure(refused);
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (parser.isSet(options[i]) && !table[i].commands.contains(line.mode))
            return failure(Texts::tr("--%1 belongs to %2")
                               .arg(QLatin1String(table[i].name), ownersText(table[i].commands)));
    }
    if (line.mode != CommandLine::Mode::Window && !firstQtOption.isEmpty())
        return failure(Texts::tr("%1 belongs to the window").arg(firstQtOption));
    if (line.simulate && line.port)
        return failure(Texts::tr("--simulate and --port exclude each other"));
    return {line, {}};
}

} // namespace velmora
