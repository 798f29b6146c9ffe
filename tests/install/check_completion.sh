#!/usr/bin/env bash
# Checks the installed bash completion of velmora: bash-completion finds it where it looks, it
# completes commands, options and values as the command line accepts them, each command's options
# are those the command line gives it, and together its options are exactly those velmora --help
# lists.
#
# Usage: check_completion.sh PREFIX OPTION_TABLE
# OPTION_TABLE prints the command line's options (see print_command_line_options.cpp).
set -uo pipefail

prefix=$1
option_table=$2
completion=$prefix/share/bash-completion/completions/velmora
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if [ ! -s "$completion" ]; then
    echo "FAIL: share/bash-completion/completions/velmora is missing or empty"
    exit 1
fi
bash -n "$completion" || fail "the completion is not valid bash"

# bash-completion loads a command's completion on first use, from share/bash-completion/completions
# under each of XDG_DATA_DIRS.
loader=/usr/share/bash-completion/bash_completion
if [ -f "$loader" ]; then
    loaded=$(PATH=$prefix/bin:$PATH XDG_DATA_DIRS=$prefix/share bash -c \
        "source $loader; __load_completion velmora; complete -p velmora" 2>&1)
    [ "$loaded" = "complete -F _velmora velmora" ] ||
        fail "bash-completion did not load the completion from $prefix/share: $loaded"
else
    echo "note: bash-completion is not installed; its loading of the completion was not checked"
fi

scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-completion.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/backup one.txt" "$scratch/backup-two.txt"

# What the completion offers for a command line whose last word is being completed, sorted and
# joined by "|".
offered() {
    SCRATCH=$scratch bash -c '
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _velmora
        printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd "|"' _ "$completion" "$@"
}

# words (the last one is being completed; "" is an empty word) => what is offered
# The last " = " on a line parts the words from what is expected, since a word may be "=" itself
# (bash makes one of the "=" in --port=DEVICE).
while IFS= read -r line; do
    words=${line% = *}
    expected=${line##* = }
    eval "set -- $words"
    expected=${expected//'$scratch'/$scratch}
    got=$(offered "$@")
    [ "$got" = "$expected" ] || fail "completing [$words]: expected '$expected', got '$got'"
done <<'CASES'
velmora ""                         = diff|find|ports|read|write
velmora w                          = write
velmora d                          = diff
velmora p                          = ports
velmora f                          = find
velmora -                          = --baud|--help|--port|--simulate|--version
velmora --simulate -               = --baud
velmora --baud ""                  = 19200|9600
velmora --baud 9                   = 9600
velmora --baud = ""                = 19200|9600
velmora --baud = 9                 = 9600
velmora --baud = 9600 r            = read
velmora --baud 9600 r              = read
velmora read -                     = --baud|--csv|--force|--no-calibration|--port|--quiet|--simulate|--trace
velmora read --force --port /dev/x --baud 9600 -   = --csv|--no-calibration|--quiet|--trace
velmora read --port = /dev/x --quiet -             = --baud|--csv|--force|--no-calibration|--trace
velmora read --simulate --quiet -  = --baud|--csv|--force|--no-calibration|--trace
velmora read --simulate -q -       = --baud|--csv|--force|--no-calibration|--trace
velmora write -                    = --all|--baud|--dry-run|--no-backup|--no-calibration|--no-verify|--port|--quiet|--simulate|--trace
velmora write --port /dev/x -      = --all|--baud|--dry-run|--no-backup|--no-calibration|--no-verify|--quiet|--trace
velmora write --no-verify x.txt -  = --all|--baud|--dry-run|--no-backup|--no-calibration|--port|--quiet|--simulate|--trace
velmora diff -                     = --baud|--json|--port|--quiet|--simulate|--trace
velmora diff --json x.txt -        = --baud|--port|--quiet|--simulate|--trace
velmora ports -                    = --json
velmora ports ""                   = --json
velmora find -                     = --port-candidates|--quiet
velmora find --port-candidates /dev/x - = --quiet
velmora find -q -                  = --port-candidates
velmora read "$scratch/backup"     = $scratch/backup one.txt|$scratch/backup-two.txt
velmora "$scratch/backup-"         = $scratch/backup-two.txt
velmora --simulate "$scratch/backup-" = $scratch/backup-two.txt
velmora --quiet write "$scratch/backup-" = $scratch/backup-two.txt
velmora read -- "$scratch/backup-" = $scratch/backup-two.txt
velmora read x.txt ""              = --baud|--csv|--force|--no-calibration|--port|--quiet|--simulate|--trace
velmora --port "$scratch/backup-"  = $scratch/backup-two.txt
velmora --port = "$scratch/backup-" = $scratch/backup-two.txt
velmora read --trace t.txt -       = --baud|--csv|--force|--no-calibration|--port|--quiet|--simulate
velmora read x.txt --trace "$scratch/backup-" = $scratch/backup-two.txt
velmora read x.txt --trace = "$scratch/backup-" = $scratch/backup-two.txt
CASES

# Each command's options as the command line has them, so that a new option must be added here.
source "$(dirname "$0")/option_table.sh"
load_option_table "$option_table" || fail "$option_table printed no options"
for command in read write diff ports find; do
    expected=$(options_for "$command")
    got=$(offered velmora "$command" -)
    [ "$got" = "$expected" ] ||
        fail "velmora $command takes '$expected', the completion offers '$got'"
done
expected=$({
    options_for window
    options_for alone
} | tr '|' '\n' | sort | paste -sd "|")
got=$(offered velmora -)
[ "$got" = "$expected" ] || fail "velmora alone takes '$expected', the completion offers '$got'"
# An option with a value has its value completed, and the word after the value is the command.
while read -r long short value commands; do
    [ "$value" = - ] && continue
    got=$(offered velmora "$long" x "")
    [ "$got" = "diff|find|ports|read|write" ] ||
        fail "completing [velmora $long x \"\"]: expected the commands, got '$got' ($long takes a value)"
    got=$(offered velmora read x.txt "$long" "")
    [[ "|$got" != *"|--"* ]] ||
        fail "completing [velmora read x.txt $long \"\"]: options offered for its $value: '$got'"
done <<<"$table"

# A short option given counts as its long form: the long one is not offered again.
while read -r long short value commands; do
    [ "$short" = - ] && continue
    set -- $commands
    [ $# -eq 0 ] && continue
    got=$(offered velmora "$1" x.txt "$short" -)
    [[ "|$got|" != *"|$long|"* ]] ||
        fail "completing [velmora $1 x.txt $short -]: $long offered again: '$got'"
done <<<"$table"

# Between them, the three places where options are offered offer every option of --help.
help_options=$("$prefix/bin/velmora" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u | paste -sd "|")
completed=$({
    offered velmora -
    offered velmora read -
    offered velmora write -
    offered velmora diff -
    offered velmora ports -
    offered velmora find -
} | tr '|' '\n' | sort -u | paste -sd "|")
[ "$help_options" = "$completed" ] ||
    fail "velmora --help lists '$help_options', the completion offers '$completed'"

exit $((failures != 0))
