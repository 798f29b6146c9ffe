#!/usr/bin/env bash
# Installs the Debian packages that a task needs; skips what is present.
#   install-deps.sh run      building and running the program
#   install-deps.sh test     the above, and what the tests, the sanitizer and fuzz builds need
#   install-deps.sh package  the above for run, and what making the Debian package needs
#   install-deps.sh windows  the above for run, and what the Windows cross build, its zip and
#                            installer and its tests under Wine need
set -euo pipefail

# lupdate and lrelease, their CMake commands (in qt6-tools-dev) and Qt's own translations, which
# the program loads and the Windows package ships.
run=(build-essential cmake ninja-build qt6-base-dev qt6-serialport-dev libgl-dev fonts-liberation
    qt6-l10n-tools qt6-tools-dev qt6-translations-l10n)
# clang and its runtime for the fuzz build; Xvfb for the real file dialog test; the validators and
# X tools the installed-tree test runs, bash-completion whose loader it checks; lintian for the
# packaging test.
test=(clang clang-format libclang-rt-dev libgtest-dev libgmock-dev xvfb xauth
    desktop-file-utils appstream xdotool x11-utils bash-completion lintian)
package=(dpkg-dev debhelper)
# MinGW-w64 with POSIX threads; the Linux Qt's tools (moc, rcc) serve the cross build; icoutils
# makes the icon, NSIS the installer; Wine, Xvfb and xdotool run the tests and the window.
windows=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 qt6-base-dev-tools icoutils nsis zip
    googletest wine wine64 fonts-wine socat xvfb xauth xdotool x11-utils imagemagick)

case "${1:-run}" in
run) packages=("${run[@]}") ;;
test) packages=("${run[@]}" "${test[@]}" "${package[@]}") ;;
package) packages=("${run[@]}" "${package[@]}") ;;
windows) packages=("${run[@]}" "${windows[@]}") ;;
*)
    echo "usage: $0 [run|test|package|windows]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
