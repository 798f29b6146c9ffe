// Prints the program's own options as the command line knows them, one a line, for the checks of
// the bash completion and the manual page:
//   LONG SHORT VALUE COMMAND...
// with "-" for no short name or no value; an option that stands alone (--help) names no command.
// The commands are "window", "read", "write" and "diff".
#include "cli/command_line_options.h"

#include <cstdio>

int main() {
    using velmora::CommandLine;
    for (const velmora::CommandLineOption &option : velmora::commandLineOptions()) {
        std::printf("--%s %s%s %s", option.name, option.shortName ? "-" : "",
                    option.shortName ? option.shortName : "-",
                    option.valueName ? option.valueName : "-");
        for (const velmora::CommandLineCommand &command : velmora::commandLineCommands()) {
            if (option.commands.contains(command.mode))
                std::printf(" %s", command.name ? command.name : "window");
        }
        std::printf("\n");
    }
    return 0;
}
