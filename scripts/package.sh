#!/usr/bin/env bash
# Installs what is needed and builds the Debian package from debian/ with Debian's own tools
# (dpkg-buildpackage, debhelper): Debian's build flags with every hardening feature, stripped
# executables. The sources are copied into build-package/velmora-<version>/ and built there, so
# the checkout stays clean; the package lands beside them as
# build-package/velmora_<version>_amd64.deb, with its .changes and .buildinfo and the debug
# symbols (velmora-dbgsym). Install it with
#   apt-get install ./build-package/velmora_*_amd64.deb
#
# Usage: package.sh [--no-deps] [--build-dir DIR]
#   --no-deps        install no packages (the packaging test has them already)
#   --build-dir DIR  build there instead of build-package
# The number of build jobs comes from scripts/build-jobs.sh: JOBS, CMAKE_BUILD_PARALLEL_LEVEL,
# parallel=N in DEB_BUILD_OPTIONS, or the machine.
set -euo pipefail
cd "$(dirname "$0")/.."

install_deps=1
build=build-package
while [ $# -gt 0 ]; do
    case $1 in
    --no-deps) install_deps=0 ;;
    --build-dir)
        build=${2:?--build-dir needs a folder}
        shift
        ;;
    *)
        echo "package.sh: unknown argument '$1'" >&2
        exit 2
        ;;
    esac
    shift
done

[ "$install_deps" -eq 0 ] || bash scripts/install-deps.sh package
jobs=$(bash scripts/build-jobs.sh)

version=$(dpkg-parsechangelog -l debian/changelog -S Version)
mkdir -p "$build"
build=$(realpath "$build")
tree=$build/velmora-$version
# A fresh copy of the sources as they are in the checkout, edits included: what git tracks or
# would track (no build folders, nothing it ignores), or outside a git checkout everything but
# the build folders; the package's build folder never.
rm -rf "$tree" "$build"/velmora_* "$build"/velmora-dbgsym_*
mkdir -p "$tree"
inside=$(realpath --relative-to=. "$build")
case $inside in
../* | /*) inside="" ;;
esac
sources() {
    if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
        git ls-files -z --cached --others --exclude-standard
    else
        find . \( -path ./.git -o -path './build*' -o -path ./out \) -prune -o ! -type d -printf '%P\0'
    fi
}
sources | while IFS= read -r -d '' f; do
    if [ -e "$f" ] && { [ -z "$inside" ] || [[ $f != "$inside"/* ]]; }; then
        printf '%s\0' "$f"
    fi
done | tar --null -T - -cf - | tar -xf - -C "$tree"

# dpkg-buildpackage checks that the Build-Depends are installed; the package is unsigned, as a
# local build is.
(cd "$tree" && dpkg-buildpackage -us -uc -b -J"$jobs")
ls "$build"/velmora_"$version"_*.deb
