#!/usr/bin/env bash
# Checks the installed manual pages: present, compressed, free of groff warnings, made for this
# version, and in agreement with what the programs' --help lists (options both ways, commands and
# exit statuses of velmora) and with the options each of velmora's commands takes.
#
# Usage: check_manuals.sh PREFIX VERSION OPTION_TABLE
# OPTION_TABLE prints velmora's options (see print_command_line_options.cpp).
set -uo pipefail

prefix=$1
version=$2
option_table=$3
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The page's roff source with its escaped minus signs made plain.
page_source() {
    gzip -dc "$1" | sed -e 's/\\-/-/g'
}
long_options() {
    grep -oE -- '--[a-z][a-z-]*' | sort -u
}

for program in velmora charger-sim; do
    page=$prefix/share/man/man1/$program.1.gz
    if ! gzip -t "$page" 2>/dev/null; then
        fail "share/man/man1/$program.1.gz is missing or not gzip"
        continue
    fi
    grep -q "^\.TH .* \"velmora $version\"" <(page_source "$page") ||
        fail "$program.1 does not name version $version in its heading"
    if command -v groff >/dev/null; then
        warnings=$(gzip -dc "$page" | groff -man -ww -z 2>&1)
        [ -z "$warnings" ] || fail "groff warns about $program.1: $warnings"
    fi
    # What --help offers and what the page's OPTIONS section explains must be the same options.
    help_options=$("$prefix/bin/$program" --help | long_options)
    page_options=$(page_source "$page" | sed -n '/^\.SH OPTIONS/,/^\.SH /p' | long_options)
    if [ "$help_options" != "$page_options" ]; then
        fail "$program --help and $program.1 list different options:" \
            "$(diff <(echo "$help_options") <(echo "$page_options") | grep '^[<>]' | tr '\n' ' ')"
    fi
done

page=$prefix/share/man/man1/velmora.1.gz
if [ -f "$page" ]; then
    source_text=$(page_source "$page")
    for command in read write diff ports find; do
        grep -q "^\.B velmora $command$" <<<"$source_text" ||
            fail "velmora.1 has no synopsis line for the command $command"
    done
    # The statuses --help names ("0 done, 1 ...") against the EXIT STATUS section's entries.
    help_statuses=$("$prefix/bin/velmora" --help | sed -n '/^Exit status/,$p' |
        grep -oE '(^|, |: )[0-9] [a-z]' | grep -oE '[0-9]' | sort -u | tr '\n' ' ')
    page_statuses=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' <<<"$source_text" |
        sed -n 's/^\.B \([0-9]\)$/\1/p' | sort -u | tr '\n' ' ')
    [ -n "$help_statuses" ] && [ "$help_statuses" = "$page_statuses" ] ||
        fail "velmora --help names exit statuses '$help_statuses', velmora.1 '$page_statuses'"
    # Each short option named beside its long form ("-q, --quiet"), and none the table lacks.
    options_section=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' <<<"$source_text")
    source "$(dirname "$0")/option_table.sh"
    load_option_table "$option_table" || fail "$option_table printed no options"
    table_shorts=$(while read -r long short value commands; do
        [ "$short" != - ] && echo "$short $long"
    done <<<"$table" | sort)
    page_shorts=$(sed -n 's/^\.BR \(-[a-zA-Z]\) ", " \(--[a-z-]*\)$/\1 \2/p' <<<"$options_section" | sort)
    [ -n "$table_shorts" ] && [ "$table_shorts" = "$page_shorts" ] ||
        fail "velmora's short options are '$table_shorts', velmora.1 names '$page_shorts'"
    # Each synopsis line against the options its command takes: "velmora" alone for the window,
    # "velmora read" and so on, and a line of its own for each option that stands alone.
    source "$(dirname "$0")/option_table.sh"
    load_option_table "$option_table" || fail "$option_table printed no options"
    synopsis=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' <<<"$source_text" | awk '
        /^\.B velmora/ {
            if (started) print head "|" options
            started = 1; head = $0; sub(/^\.B velmora ?/, "", head); options = ""
            next
        }
        {
            while (match($0, /--[a-z][a-z-]*/)) {
                options = options " " substr($0, RSTART, RLENGTH)
                $0 = substr($0, RSTART + RLENGTH)
            }
        }
        END { if (started) print head "|" options }')
    synopsis_options() {
        sed -n "s/^$1|//p" <<<"$synopsis" | tr ' ' '\n' | sed '/^$/d' | sort | paste -sd "|"
    }
    for command in window read write diff ports find; do
        head=$command
        [ "$command" = window ] && head=""
        expected=$(options_for "$command")
        got=$(synopsis_options "$head")
        [ "$got" = "$expected" ] ||
            fail "velmora${head:+ $head} takes '$expected', its synopsis in velmora.1 shows '$got'"
    done
    alone=$(sed -n 's/^\(--[a-z-]*\)|$/\1/p' <<<"$synopsis" | sort | paste -sd "|")
    [ "$alone" = "$(options_for alone)" ] ||
        fail "velmora.1's synopsis has lines of their own for '$alone', not '$(options_for alone)'"
    for item in dialout velmora.conf VELMORA_DEBUG "^.SH ENVIRONMENT"; do
        grep -q "$item" <<<"$source_text" || fail "velmora.1 does not mention $item"
    done
fi
exit $((failures != 0))
