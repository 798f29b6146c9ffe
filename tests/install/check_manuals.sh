#!/usr/bin/env bash
# Checks the installed manual pages: present, compressed, free of groff warnings, made for this
# version, and in agreement with what the programs' --help lists (options both ways, commands and
# exit statuses of velmora).
#
# Usage: check_manuals.sh PREFIX VERSION
set -uo pipefail

prefix=$1
version=$2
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
    for command in read write diff; do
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
    for item in dialout velmora.conf VELMORA_DEBUG "^.SH ENVIRONMENT"; do
        grep -q "$item" <<<"$source_text" || fail "velmora.1 does not mention $item"
    done
fi
exit $((failures != 0))
