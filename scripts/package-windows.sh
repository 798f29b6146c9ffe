#!/usr/bin/env bash
# Cross-builds the program for 64-bit Windows with MinGW-w64 and makes, in build-windows/:
#   velmora-<version>-windows-x64.zip        runs where it is unpacked
#   velmora-<version>-windows-x64-setup.exe  the installer (NSIS)
#
# Usage: package-windows.sh QT_PREFIX [--no-deps] [--build-dir DIR]
#   QT_PREFIX        a Qt 6.4 built for x86_64 MinGW (Core, Gui, Widgets, SerialPort,
#                    PrintSupport); no package registry has one, see the README
#   --no-deps        install no packages
#   --build-dir DIR  build there instead of build-windows
set -euo pipefail
cd "$(dirname "$0")/.."

qt_prefix=${1:?usage: package-windows.sh QT_PREFIX [--no-deps] [--build-dir DIR]}
shift
install_deps=1
build=build-windows
while [ $# -gt 0 ]; do
    case $1 in
    --no-deps) install_deps=0 ;;
    --build-dir)
        build=${2:?--build-dir needs a folder}
        shift
        ;;
    *)
        echo "package-windows.sh: unknown argument '$1'" >&2
        exit 2
        ;;
    esac
    shift
done
[ -f "$qt_prefix/lib/cmake/Qt6/Qt6Config.cmake" ] || {
    echo "package-windows.sh: no Qt 6 for MinGW in $qt_prefix" >&2
    exit 2
}
qt_prefix=$(cd "$qt_prefix" && pwd)
[ "$install_deps" -eq 1 ] && bash scripts/install-deps.sh windows
jobs=$(bash scripts/build-jobs.sh)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$qt_prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
cmake --build "$build" -j "$jobs"

version=$(sed -n 's/^#define VELMORA_VERSION_STRING "\(.*\)"$/\1/p' "$build/generated/velmora_version.h")
name="velmora-$version-windows-x64"
stage="$build/stage/$name"
rm -rf "$build/stage"
cmake --install "$build" --prefix "$stage"

# Qt's libraries and the plugins the window needs: the Windows platform and the native style.
# PrintSupport prints the settings sheet.
for library in Core Gui Widgets SerialPort PrintSupport; do
    cp "$qt_prefix/bin/Qt6$library.dll" "$stage/"
done
mkdir -p "$stage/platforms" "$stage/styles"
cp "$qt_prefix/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$qt_prefix/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
# Qt 6 prints on Windows from Qt6PrintSupport.dll itself; a Qt built with printer plugins (CUPS)
# brings them in printsupport/, where Qt looks for them.
if [ -d "$qt_prefix/plugins/printsupport" ]; then
    mkdir -p "$stage/printsupport"
    cp "$qt_prefix"/plugins/printsupport/*.dll "$stage/printsupport/"
fi
# Qt's own texts in German (the file dialog, the message box buttons, the serial port's errors),
# from Debian's package; the program looks for them in translations/ beside itself.
mkdir -p "$stage/translations"
for catalogue in qtbase qtserialport; do
    cp "/usr/share/qt6/translations/${catalogue}_de.qm" "$stage/translations/"
done

# The MinGW runtime those need, found by following each file's imports; Windows' own libraries
# are not found there and stay out.
runtime_dirs=("$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")"
    /usr/x86_64-w64-mingw32/lib "$qt_prefix/bin")
pending=("$stage"/*.exe "$stage"/*.com "$stage"/*.dll "$stage"/*/*.dll)
while [ ${#pending[@]} -gt 0 ]; do
    file=${pending[0]}
    pending=("${pending[@]:1}")
    for dll in $(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        [ -e "$stage/$dll" ] && continue
        for dir in "${runtime_dirs[@]}"; do
            if [ -f "$dir/$dll" ]; then
                cp "$dir/$dll" "$stage/"
                pending+=("$stage/$dll")
                break
            fi
        done
    done
done
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.exe "$stage"/*.com "$stage"/*.dll \
    "$stage"/*/*.dll

zip_file="$build/$name.zip"
rm -f "$zip_file"
(cd "$build/stage" && zip -qr9X "../$name.zip" "$name")

# The uninstaller removes exactly the files the installer put there.
bash packaging/windows/uninstall-list.sh "$stage" >"$build/stage/uninstall-files.nsh"
setup="$build/$name-setup.exe"
makensis -V2 -DSTAGE="$(realpath "$stage")" -DUNINSTALL_LIST="$(realpath "$build/stage")" \
    -DOUTFILE="$(realpath "$build")/$name-setup.exe" "$(realpath "$build/packaging/windows/generated/installer.nsi")"

echo "Made $zip_file ($(du -k "$zip_file" | cut -f1) KiB)"
echo "Made $setup ($(du -k "$setup" | cut -f1) KiB)"
