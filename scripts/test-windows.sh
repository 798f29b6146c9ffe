#!/usr/bin/env bash
# Builds the program and its tests for Windows with MinGW-w64 and runs them under Wine:
#   1. the unit and window tests that need no pseudo-terminal, through CTest with Wine;
#   2. batch read and write on the built-in simulator, whose files must match the Linux
#      build's byte for byte;
#   3. a COM port that Wine maps to charger-sim on a Linux pseudo-terminal: a write leaves
#      charger-sim holding every value of the file and puts exactly the write's command texts on
#      the line; a read over it gives the Linux build's file byte for byte;
#   4. the window on Xvfb with --simulate: Read ALL, then a screenshot;
#   5. the time of a Read ALL on the simulator's line, under Wine and on Linux (figures only);
#   6. the installer (scripts/test-windows-installer.sh): a per-user install upgraded from an
#      older release, refused while the program runs, "Open with" and PATH, an install for every
#      user, and uninstalls that leave nothing behind.
#
# Usage: test-windows.sh [QT_PREFIX] [--no-deps] [--build-dir DIR]
#   QT_PREFIX  a Qt 6.4 built for x86_64 MinGW (Core, Gui, Widgets, SerialPort, Test). Without
#              one (none is given, or it holds no Qt) the script says so and exits 0: no package
#              registry has such a Qt, see the README.
set -euo pipefail
cd "$(dirname "$0")/.."

qt_prefix=""
install_deps=1
build=build-windows-test
while [ $# -gt 0 ]; do
    case $1 in
    --no-deps) install_deps=0 ;;
    --build-dir)
        build=${2:?--build-dir needs a folder}
        shift
        ;;
    -*)
        echo "test-windows.sh: unknown argument '$1'" >&2
        exit 2
        ;;
    *) qt_prefix=$1 ;;
    esac
    shift
done
if [ -z "$qt_prefix" ] || [ ! -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ]; then
    echo "== Windows tests skipped: no Qt for MinGW was given (test-windows.sh QT_PREFIX)."
    exit 0
fi
qt_prefix=$(cd "$qt_prefix" && pwd)
[ "$install_deps" -eq 1 ] && bash scripts/install-deps.sh windows
jobs=$(bash scripts/build-jobs.sh)
mkdir -p "$build"
build=$(cd "$build" && pwd)
work="$build/work"
rm -rf "$work"
mkdir -p "$work"

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
passed() { echo "passed: $*"; }

echo "== cross build with the tests"
cmake -S . -B "$build/windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine -DVELMORA_BENCH=ON >"$work/configure-windows.log"
cmake --build "$build/windows" -j "$jobs"
echo "== the Linux build to compare with, and charger-sim"
cmake -S . -B "$build/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF \
    -DVELMORA_BENCH=ON >"$work/configure-linux.log"
cmake --build "$build/linux" -j "$jobs" --target velmora charger-sim simulated_read_bench

# A Wine of the test's own, quiet, finding Qt's and MinGW's libraries on its path.
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mingw_runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="$qt_prefix/bin;$mingw_runtime;/usr/x86_64-w64-mingw32/lib"
wineboot -i >"$work/wineboot.log" 2>&1 || true
velmora_win="$build/windows/src/app/velmora.com"
velmora_linux="$build/linux/src/app/velmora"
charger_sim="$build/linux/src/sim/charger-sim"

echo "== 1. unit and window tests under Wine"
# Text sizes: Wine's own "MS Sans Serif", the face the window is laid out for, measures about
# 11 pixels a character, twice a Windows one, so the About window's layout test cannot hold
# under Wine; it is left out here and reported (the window's screenshot below shows the rest).
layout_test='AboutDialog.TheTextsLeaveEachOtherAndThePictureClear'
if QT_QPA_PLATFORM=offscreen ctest --test-dir "$build/windows" -j 4 --timeout 300 \
    -E "^$layout_test\$" --output-on-failure >"$work/ctest.log" 2>&1; then
    passed "$(grep -E 'tests passed' "$work/ctest.log")"
else
    grep -E 'tests passed|\(Failed\)|Timeout' "$work/ctest.log" || true
    fail "CTest under Wine (the whole output is in $work/ctest.log)"
fi
echo "report: $layout_test left out: Wine's fonts are not Windows' fonts"

echo "== 2. batch mode on the built-in simulator"
run_both() { # NAME ARGS...: runs both builds with ARGS in folders of their own
    local name=$1
    shift
    mkdir -p "$work/$name/linux" "$work/$name/windows"
    (cd "$work/$name/linux" && { "$velmora_linux" "$@" >out.txt 2>err.txt && echo 0 || echo $?; } >status)
    (cd "$work/$name/windows" && { wine "$velmora_win" "$@" >out.txt 2>err.txt && echo 0 || echo $?; } >status)
}
same_status() { # NAME EXPECTED
    local linux windows
    linux=$(cat "$work/$1/linux/status")
    windows=$(cat "$work/$1/windows/status")
    if [ "$linux" = "$2" ] && [ "$windows" = "$2" ]; then
        passed "$1: both builds end with status $2"
    else
        fail "$1: status $linux on Linux, $windows on Windows, expected $2"
    fi
}
start=$(date +%s%N)
run_both read read charger.txt --simulate --quiet
end=$(date +%s%N)
same_status read 0
if cmp -s "$work/read/linux/charger.txt" "$work/read/windows/charger.txt"; then
    passed "read: the two memory files are the same byte for byte"
else
    fail "read: the memory files differ"
fi
echo "   (both reads together took $(((end - start) / 1000000)) ms)"

# A write of an edited file: confirmed by the read-back, so status 0 means the values arrived.
for side in linux windows; do
    mkdir -p "$work/write/$side"
    sed 's/^3,"NiMh","2000"/3,"LiIon","1750"/' "$work/read/linux/charger.txt" \
        >"$work/write/$side/edited.txt"
done
run_both write write edited.txt --simulate
same_status write 0
printf '0,"NiCd","1"\r\n' >"$work/short.txt"
for side in linux windows; do mkdir -p "$work/bad/$side" && cp "$work/short.txt" "$work/bad/$side/"; done
run_both bad write short.txt --simulate --quiet
same_status bad 3
for side in linux windows; do mkdir -p "$work/exists/$side" && cp "$work/short.txt" "$work/exists/$side/"; done
run_both exists read short.txt --simulate --quiet
same_status exists 3

echo "== 3. a COM port mapped to charger-sim on a pseudo-terminal"
map_com1() { # DEVICE
    wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /t REG_SZ /d "$1" /f >/dev/null 2>&1
    wineserver -k || true # the mapping is read when the server starts
}
sim_log="$work/charger-sim.log"
coproc SIM { exec "$charger_sim" 2>"$sim_log"; }
read -r sim_device <&"${SIM[0]}"
map_com1 "$sim_device"
edited="$work/write/linux/edited.txt"
(cd "$work" && wine "$velmora_win" write "$edited" --port COM1 --no-verify --no-backup --quiet \
    >com-write.out 2>com-write.err) && status=0 || status=$?
# What charger-sim now holds, read by the Linux build through the same pseudo-terminal.
"$velmora_linux" read "$work/com-readback.txt" --port "$sim_device" --quiet --force || true
if [ "$status" = 0 ] && cmp -s "$edited" "$work/com-readback.txt"; then
    passed "write over COM1: status 0, and charger-sim holds every value of the file"
else
    fail "write over COM1: status $status; charger-sim holds $(diff "$edited" "$work/com-readback.txt" | grep -c '^>') other lines"
fi
(cd "$work" && timeout 60 wine "$velmora_win" read com-read.txt --port COM1 --quiet \
    >com-read.out 2>com-read.err) && status=0 || status=$?
# The read back over COM1 must give the Linux build's file of what charger-sim holds, byte for byte.
if [ "$status" = 0 ] && cmp -s "$work/com-readback.txt" "$work/com-read.txt"; then
    passed "read over COM1: status 0, and the file is the Linux build's byte for byte"
else
    fail "read over COM1: status $status, $(cmp "$work/com-readback.txt" "$work/com-read.txt" 2>&1 | head -1); the program said: $(head -c 300 "$work/com-read.err")"
fi

# The exact bytes of a write: socat passes the line on to charger-sim, whose replies the write
# waits for, and records what the program puts on it.
record="$work/wire.bin"
socat -r "$record" PTY,link="$work/recorder",rawer FILE:"$sim_device",rawer 2>"$work/socat.log" &
socat_pid=$!
for _ in $(seq 50); do [ -e "$work/recorder" ] && break; sleep 0.1; done
map_com1 "$(readlink -f "$work/recorder")"
(cd "$work" && wine "$velmora_win" write "$edited" --port COM1 --no-verify --no-backup --quiet \
    >wire.out 2>wire.err) || true
sleep 0.5
kill "$socat_pid" 2>/dev/null || true
wait "$socat_pid" 2>/dev/null || true
kill "$SIM_PID" 2>/dev/null || true
wait "$SIM_PID" 2>/dev/null || true
expected="$work/wire.expected"
: >"$expected"
while IFS=, read -r memory type current temp drop time; do
    [[ $memory =~ ^[0-9]$ ]] || continue
    unquote() { local v=${1//\"/}; printf '%s' "${v%$'\r'}"; }
    case $(unquote "$type" | tr '[:lower:]' '[:upper:]') in NIMH) code=1 ;; LIION) code=2 ;; *) code=0 ;; esac
    printf 'S%s\rY%s\rC%s\rT%s\rD%s\rI%s\r' "$memory" "$code" "$(unquote "$current")" \
        "$(unquote "$temp")" "$(unquote "$drop")" "$(unquote "$time")" >>"$expected"
done <"$edited"
calibration=($(sed -n '11,12p' "$edited" | tr -d '"\r'))
printf 'A%s\rV%s\r' "${calibration[0]}" "${calibration[1]}" >>"$expected"
if cmp -s "$expected" "$record"; then
    passed "write over COM1: the line carried exactly the write's $(tr -cd '\r' <"$expected" | wc -c) command texts"
else
    fail "write over COM1: the line carried other bytes (see $record and $expected); the program said: $(head -c 300 "$work/wire.err")"
fi

echo "== 4. the window under Wine on Xvfb"
window_test() {
    wine explorer /desktop=velmora,900x740 "$build/windows/src/app/velmora.exe" --simulate \
        >"$work/window.log" 2>&1 &
    local window=""
    for _ in $(seq 60); do
        window=$(xdotool search --name "PIC Velmora Controller" 2>/dev/null | head -1) || true
        [ -n "$window" ] && break
        sleep 0.5
    done
    [ -n "$window" ] || return 1
    sleep 2
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus "$window" || true
    xdotool key --window "$window" ctrl+r
    sleep 4
    import -window root "$work/window-after-read.png"
    wineserver -k || true
}
# xvfb-run's shell does not pass exported functions on, so the steps go in a script.
{
    echo "set -u; build='$build'; work='$work'"
    declare -f window_test
    echo window_test
} >"$work/window-test.sh"
if env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/window-test.sh"; then
    passed "the window opened and took Ctrl+R; look at $work/window-after-read.png"
else
    fail "the window did not open under Wine"
fi

echo "== 5. Read ALL on the simulator's line: Linux, then Windows under Wine"
"$build/linux/bench/simulated_read_bench" --rounds 5 || fail "the benchmark on Linux"
wine "$build/windows/bench/simulated_read_bench.exe" --rounds 5 || fail "the benchmark under Wine"

echo "== 6. the installer and its uninstaller, silently"
if bash scripts/package-windows.sh "$qt_prefix" --no-deps --build-dir "$build/package" \
    >"$work/package.log" 2>&1; then
    bash scripts/test-windows-installer.sh "$build/package" "$work" "$qt_prefix" &&
        installer_failures=0 || installer_failures=$?
    failures=$((failures + installer_failures))
else
    fail "package-windows.sh (see $work/package.log)"
fi

if [ "$failures" -gt 0 ]; then
    echo "== Windows tests: $failures failed"
    exit 1
fi
echo "== Windows tests passed"
echo "   Not tested under Wine: a real COM port, USB serial adapters and their drivers, the About"
echo "   window's layout in Windows' own fonts, and the installer's pages, SmartScreen and UAC on a"
echo "   real desktop."
