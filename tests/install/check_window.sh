#!/usr/bin/env bash
# Starts the installed program on an X server (Xvfb) and checks that its window is one a desktop
# can match with the installed desktop entry: WM_CLASS names the entry's StartupWMClass, and the
# window carries the program's icon in both its sizes.
#
# Usage: check_window.sh PREFIX DESKTOP_ENTRY
# Exits 0 with a note when the X tools are not installed.
set -uo pipefail

prefix=$1
desktop=$2
for tool in xvfb-run xdotool xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "note: $tool is not installed; the window's class and icon were not checked"
        exit 0
    fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-window.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT

# Runs on the X server: start the program, wait for its main window, read its properties.
cat >"$scratch/probe.sh" <<'PROBE'
"$1" --simulate >"$2/program.log" 2>&1 &
program=$!
# The title goes on with the port in use after the caption.
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^PIC Velmora Controller( |$)' | head -n 1)
if [ -n "$window" ]; then
    xprop -id "$window" WM_CLASS >"$2/wm_class"
    # xprop reads only the start of a long property unless told how much to read.
    xprop -len 1000000 -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' >"$2/icons"
fi
kill "$program"
wait "$program" 2>/dev/null
[ -n "$window" ]
PROBE

# A scratch home, so no settings of the user are read or written.
if ! HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_RUNTIME_DIR=$scratch QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$scratch/probe.sh" "$prefix/bin/velmora" "$scratch"; then
    echo "FAIL: the window of $prefix/bin/velmora did not appear on the X server"
    cat "$scratch/program.log" 2>/dev/null
    exit 1
fi

failures=0
wm_class=$(cat "$scratch/wm_class")
echo "window: $wm_class"
# WM_CLASS(STRING) = "instance", "class"
class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' "$scratch/wm_class")
startup_class=$(sed -n 's/^StartupWMClass=//p' "$desktop" | head -n 1)
if [ -z "$class" ]; then
    echo "FAIL: the window has no WM_CLASS"
    failures=$((failures + 1))
elif [ "$class" != "$startup_class" ]; then
    echo "FAIL: the window's class is '$class' but the desktop entry's StartupWMClass is '$startup_class'"
    failures=$((failures + 1))
fi
echo "window icons: $(tr '\n' ' ' <"$scratch/icons")"
for size in "48 x 48" "256 x 256"; do
    grep -qx "Icon ($size)" "$scratch/icons" || {
        echo "FAIL: the window's _NET_WM_ICON has no $size icon"
        failures=$((failures + 1))
    }
done
exit $((failures != 0))
