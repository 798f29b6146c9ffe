# Reads the command line's options as print_command_line_options prints them, for the checks of
# the completion and the manual page. Sourced; sets `table`, or fails.
#
# Usage: load_option_table PROGRAM, then options_for COMMAND

load_option_table() {
    table=$("$1") && [ -n "$table" ]
}

# The long options that COMMAND takes ("window" before a command, "alone" for those that stand
# alone, as --help does), sorted and joined by "|".
options_for() {
    local wanted=$1 long short value commands
    while read -r long short value commands; do
        if [ "$wanted" = alone ]; then
            [ -z "$commands" ] && echo "$long"
        elif [[ " $commands " == *" $wanted "* ]]; then
            echo "$long"
        fi
    done <<<"$table" | sort | paste -sd "|"
}
