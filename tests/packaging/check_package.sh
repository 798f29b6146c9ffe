#!/usr/bin/env bash
# Builds the Debian package as scripts/package.sh makes it (dpkg-buildpackage on debian/) and
# checks it as Debian would: lintian --pedantic finds no error and no warning in the package or
# its .changes, and every other tag it reports is named in the README with why it stays; the
# executables are hardened (PIE, fortify, stack protector, relro, bindnow) and stripped, their
# debug symbols in velmora-dbgsym; the package carries every file the program installs, the
# changelog and the machine-readable copyright of debian/; the autopkgtest in debian/tests
# passes against the unpacked package; and the source package built from the same folder is
# lintian clean too.
#
# Usage: check_package.sh SOURCE_DIR BUILD_DIR VERSION
# Exits 77 (skipped) where lintian or debhelper is not installed.
set -uo pipefail

source_dir=$1
build=$2
version=$3

for tool in lintian dh dpkg-buildpackage; do
    if ! command -v $tool >/dev/null; then
        echo "SKIP: $tool is not installed (scripts/test.sh installs it); the package was not checked"
        exit 77
    fi
done

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

mkdir -p "$build"
if ! bash "$source_dir/scripts/package.sh" --no-deps --build-dir "$build" >"$build.log" 2>&1; then
    tail -n 40 "$build.log"
    echo "FAIL: scripts/package.sh did not build the package"
    exit 1
fi
deb=$(ls "$build"/velmora_"$version"_*.deb 2>/dev/null | head -n 1)
changes=$(ls "$build"/velmora_"$version"_*.changes 2>/dev/null | head -n 1)
if [ -z "$deb" ] || [ -z "$changes" ]; then
    echo "FAIL: no velmora_${version}_*.deb and .changes in $build"
    exit 1
fi
echo "package: $deb"
# The sources the package was built from, and the build folder debhelper used in them.
tree=$build/velmora-$version
debian=$source_dir/debian

scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-package.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT

# lintian --------------------------------------------------------------------------------------
# "running with root privileges" goes to standard error and is no tag. The .changes brings the
# .buildinfo and the debug symbols' package along.
grep -qF " $(basename "$deb")" "$changes" || fail "$(basename "$changes") does not list $(basename "$deb")"
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "$deb" "$changes" \
    >"$scratch/lintian" 2>"$scratch/lintian.err"
cat "$scratch/lintian"
if grep -q '^[EW]: ' "$scratch/lintian"; then
    fail "lintian reports errors or warnings"
fi
# Tags that stay must say why in the README.
while read -r tag; do
    grep -qw -- "$tag" "$source_dir/README.md" ||
        fail "lintian reports '$tag', which the README does not name"
done < <(sed -n 's/^[IPX]: [^ ]*: \([^ ]*\).*/\1/p' "$scratch/lintian" | sort -u)
if ! grep -q '^[EWIPX]: ' "$scratch/lintian" && [ -s "$scratch/lintian.err" ] &&
    grep -qv 'root privileges' "$scratch/lintian.err"; then
    cat "$scratch/lintian.err"
    fail "lintian did not run cleanly"
fi

# Contents -------------------------------------------------------------------------------------
dpkg-deb -x "$deb" "$scratch/root" || fail "dpkg-deb cannot unpack the package"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
# Every file the program installs, and nothing else.
expected="usr/bin/charger-sim
usr/bin/velmora
usr/libexec/velmora/velmora-window
usr/share/applications/io.github.velmora.Controller.desktop
usr/share/bash-completion/completions/velmora
usr/share/doc/velmora/changelog.gz
usr/share/doc/velmora/copyright
usr/share/icons/hicolor/256x256/apps/velmora.png
usr/share/icons/hicolor/48x48/apps/velmora.png
usr/share/icons/hicolor/scalable/apps/velmora.svg
usr/share/man/man1/charger-sim.1.gz
usr/share/man/man1/velmora.1.gz
usr/share/metainfo/io.github.velmora.Controller.metainfo.xml"
contents=$(cd "$scratch/root" && find . ! -type d -printf '%P\n' | LC_ALL=C sort)
if [ "$contents" != "$expected" ]; then
    diff <(echo "$expected") <(echo "$contents")
    fail "the package does not carry exactly the program's files"
fi
for path in $expected; do
    [ -s "$scratch/root/$path" ] || fail "the package has an empty $path"
done

# The changelog and the copyright are debian/'s: the changelog as it is, signed by the package's
# maintainer; the copyright machine-readable, with the project's licence in it.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
echo "maintainer: $maintainer"
[ "$maintainer" = "$(sed -n 's/^Maintainer: //p' "$debian/control")" ] ||
    fail "the package's maintainer '$maintainer' is not debian/control's"
changelog=$(gzip -dc "$scratch/root/usr/share/doc/velmora/changelog.gz" 2>/dev/null)
[ "$changelog" = "$(cat "$debian/changelog")" ] || fail "the package's changelog is not debian/changelog"
grep -qF -- " -- $maintainer  " <<<"$changelog" ||
    fail "the changelog is not signed by the maintainer '$maintainer'"
copyright=$scratch/root/usr/share/doc/velmora/copyright
head -n 1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
while IFS= read -r line; do
    [ -z "$line" ] || grep -qF -- " $line" "$copyright" || fail "the copyright lacks the licence's line '$line'"
done < <(sed -n '/^Permission/,$p' "$source_dir/LICENSE")

# Hardening and stripping, read from the executables themselves --------------------------------
for exe in "$scratch"/root/usr/bin/*; do
    name=$(basename "$exe")
    headers=$(readelf -hW "$exe")
    segments=$(readelf -lW "$exe")
    dynamic=$(readelf -dW "$exe")
    imports=$(readelf -sW --dyn-syms "$exe")
    sections=$(readelf -SW "$exe")
    grep -q 'Type: *DYN' <<<"$headers" || fail "$name is not position independent"
    grep -q 'GNU_RELRO' <<<"$segments" || fail "$name has no relro segment"
    grep -Eq '\(BIND_NOW\)|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "$name is not linked with bindnow"
    grep -q ' __stack_chk_fail' <<<"$imports" || fail "$name has no stack protector"
    for section in .symtab .debug_info .comment; do
        grep -qF " $section " <<<"$sections" && fail "$name keeps its $section section"
    done
done

# The debug symbols went into their own package.
dbgsym=$(dpkg-deb -c "$build/velmora-dbgsym_${version}_$(dpkg-deb -f "$deb" Architecture).deb" 2>/dev/null)
grep -q '/usr/lib/debug/\.build-id/.*\.debug$' <<<"$dbgsym" || fail "velmora-dbgsym carries no debug symbols"

# Fortify turns only the calls whose bounds the compiler cannot prove into checked ones, so an
# executable without them may still be fortified: every compile must have had the flag, and both
# programs, which have such calls, must use the checked functions.
compile_commands=$(ls "$tree"/obj-*/compile_commands.json 2>/dev/null | head -n 1)
commands=$(grep -c '"command":' "$compile_commands")
fortified=$(grep '"command":' "$compile_commands" | grep -- '-D_FORTIFY_SOURCE=[23]' |
    grep -c -- '-fstack-protector-strong')
[ "$commands" -gt 0 ] && [ "$fortified" -eq "$commands" ] ||
    fail "only $fortified of $commands compiles had the fortify and stack protector flags"
for program in usr/bin/velmora usr/libexec/velmora/velmora-window; do
    imports=$(readelf -sW --dyn-syms "$scratch/root/$program")
    grep -Eq ' __[a-z0-9_]+_chk@' <<<"$imports" || fail "$program calls no fortified function"
done

# The autopkgtest ------------------------------------------------------------------------------
# autopkgtest would install the package on this machine; its tests run as well from the unpacked
# package, with its programs first on PATH.
tests=$(sed -n 's/^Tests: *//p' "$debian/tests/control")
[ -n "$tests" ] || fail "debian/tests/control names no test"
for test in $tests; do
    echo "autopkgtest $test:"
    if ! PATH="$scratch/root/usr/bin:$PATH" AUTOPKGTEST_TMP="$scratch/$test" \
        bash -c 'mkdir -p "$AUTOPKGTEST_TMP" && exec "$1"' - "$debian/tests/$test"; then
        fail "the autopkgtest $test fails against the package"
    fi
done

# The source package ---------------------------------------------------------------------------
# Built last, as it cleans the build away: lintian checks debian/ itself there (control, rules,
# the copyright's format), which it does not see in the binary package.
if (cd "$tree" && dpkg-buildpackage -us -uc -S) >"$scratch/source.log" 2>&1; then
    lintian --pedantic --display-info --display-experimental --tag-display-limit 0 \
        "$build/velmora_${version}_source.changes" >"$scratch/lintian-source" 2>"$scratch/lintian-source.err"
    status=$?
    cat "$scratch/lintian-source"
    # 1 is lintian failing to run; 2 is tags it found, which the check below reports.
    if [ "$status" -eq 1 ]; then
        cat "$scratch/lintian-source.err"
        fail "lintian did not run on the source package"
    fi
    if grep -q '^[EWIPX]: ' "$scratch/lintian-source"; then
        fail "lintian reports tags for the source package"
    fi
    grep -q "^Format: 3.0 (native)" "$build/velmora_$version.dsc" || fail "the source is not 3.0 (native)"
else
    tail -n 20 "$scratch/source.log"
    fail "dpkg-buildpackage -S did not build the source package"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the package failed"
    exit 1
fi
echo "the package is lintian clean, hardened, complete and passes its autopkgtest"
