#pragma once

#include "cli/command_line.h"

#include <QString>

#include <initializer_list>
#include <span>

namespace velmora {

// The commands an option belongs to; empty for an option that stands alone (--help).
class CommandSet {
public:
    constexpr CommandSet(std::initializer_list<CommandLine::Mode> modes) {
        for (const CommandLine::Mode mode : modes)
            m_bits |= bit(mode);
    }
    constexpr bool contains(CommandLine::Mode mode) const { return (m_bits & bit(mode)) != 0; }
    constexpr bool isEmpty() const { return m_bits == 0; }
    friend constexpr bool operator==(CommandSet, CommandSet) = default;

private:
    static constexpr unsigned bit(CommandLine::Mode mode) { return 1U << unsigned(mode); }
    unsigned m_bits = 0;
};

// One of the program's own options: the parser, --help and the checks of the bash completion and
// the manual page all read it from here.
struct CommandLineOption {
    const char *name;      // without the dashes; what messages show after "--"
    const char *shortName; // one letter, or null
    const char *valueName; // for --help, translated; null for a switch
    CommandSet commands;
    // For --help, translated; a line break starts a line under the first. %1, if any, is
    // example() (a value that differs between platforms).
    const char *help;
    QString (*example)();
    // Puts the option, as given, into `line`; gives why the value is refused, or an empty text.
    QString (*take)(CommandLine &line, const QString &value);
};

// A command and what --help says of it.
struct CommandLineCommand {
    CommandLine::Mode mode;
    const char *name;        // null for the window, which needs none
    bool takesFile;          // followed by exactly one FILE
    const char *description; // for --help, translated; a line break starts a line under it
};

// The options in the order --help lists them.
std::span<const CommandLineOption> commandLineOptions();
// The window, then the batch commands, in the order --help lists them.
std::span<const CommandLineCommand> commandLineCommands();

// What an option that needs a value says when it has none; `written` is the option as the user
// wrote it.
QString missingValueMessage(const QString &written, const QString &name);

} // namespace velmora
