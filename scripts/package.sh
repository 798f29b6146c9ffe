#!/usr/bin/env bash
# Installs what is needed, builds the program in Release with Debian's hardening flags and makes
# the Debian package build-package/velmora_<version>_amd64.deb; install it with
#   apt-get install ./build-package/velmora_*.deb
#
# Usage: package.sh [--no-deps] [--build-dir DIR] [-DNAME=VALUE...]
#   --no-deps        install no packages (the packaging test has them already)
#   --build-dir DIR  build there instead of build-package
#   -DNAME=VALUE     passed to CMake, e.g. -DVELMORA_MAINTAINER="Name <address>"
# The number of build jobs comes from scripts/build-jobs.sh: JOBS, CMAKE_BUILD_PARALLEL_LEVEL,
# parallel=N in DEB_BUILD_OPTIONS, or the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

install_deps=1
build=build-package
cmake_args=()
while [ $# -gt 0 ]; do
    case $1 in
    --no-deps) install_deps=0 ;;
    --build-dir)
        build=${2:?--build-dir needs a folder}
        shift
        ;;
    -D*) cmake_args+=("$1") ;;
    *)
        echo "package.sh: unknown argument '$1'" >&2
        exit 2
        ;;
    esac
    shift
done

[ "$install_deps" -eq 0 ] || bash scripts/install-deps.sh package
jobs=$(bash scripts/build-jobs.sh)

# Debian's build flags with every hardening feature: fortify (it comes with the preprocessor
# flags, which CMake does not read, so they join the compiler flags), stack protector, relro and
# bindnow.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" "${cmake_args[@]}"
cmake --build "$build" -j "$jobs"
rm -f "$build"/velmora_*.deb
# CPack strips the executables as it installs them into the package.
(cd "$build" && cpack --config CPackConfig.cmake)
ls "$build"/velmora_*.deb
