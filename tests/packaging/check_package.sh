#!/usr/bin/env bash
# Builds the Debian package as scripts/package.sh makes it and checks it as Debian would: lintian
# --pedantic finds no error and no warning, and every other tag it reports is named in the README
# with why it stays; the executables are hardened (PIE, fortify, stack protector, relro, bindnow)
# and stripped; the package carries the changelog, the manual pages and the bash completion.
# A second configure checks that the maintainer can be chosen at build time.
#
# Usage: check_package.sh SOURCE_DIR BUILD_DIR VERSION
# Exits 77 (skipped) where lintian is not installed.
set -uo pipefail

source_dir=$1
build=$2
version=$3

if ! command -v lintian >/dev/null; then
    echo "SKIP: lintian is not installed (scripts/test.sh installs it); the package was not checked"
    exit 77
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The build folder is kept for speed, but its cache goes: the package must come out right from
# the defaults, as from a fresh checkout, not from values an earlier run left there.
rm -f "$build/CMakeCache.txt"
if ! bash "$source_dir/scripts/package.sh" --no-deps --build-dir "$build" >"$build.log" 2>&1; then
    tail -n 40 "$build.log"
    echo "FAIL: scripts/package.sh did not build the package"
    exit 1
fi
deb=$(ls "$build"/velmora_"$version"_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
    echo "FAIL: no velmora_${version}_*.deb in $build"
    exit 1
fi
echo "package: $deb"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-package.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT

# lintian --------------------------------------------------------------------------------------
# "running with root privileges" goes to standard error and is no tag.
lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "$deb" >"$scratch/lintian" 2>"$scratch/lintian.err"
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
for path in usr/share/doc/velmora/changelog.gz usr/share/doc/velmora/copyright \
    usr/share/man/man1/velmora.1.gz usr/share/man/man1/charger-sim.1.gz \
    usr/share/bash-completion/completions/velmora; do
    [ -s "$scratch/root/$path" ] || fail "the package has no $path"
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
echo "maintainer: $maintainer"
changelog=$(gzip -dc "$scratch/root/usr/share/doc/velmora/changelog.gz" 2>/dev/null)
grep -qF -- " -- $maintainer  " <<<"$changelog" ||
    fail "the changelog is not signed by the maintainer '$maintainer'"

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

# Fortify turns only the calls whose bounds the compiler cannot prove into checked ones, so an
# executable without them may still be fortified: every compile must have had the flag, and the
# window program, which has such calls, must use the checked functions.
commands=$(grep -c '"command":' "$build/compile_commands.json")
fortified=$(grep '"command":' "$build/compile_commands.json" | grep -- '-D_FORTIFY_SOURCE=[23]' |
    grep -c -- '-fstack-protector-strong')
[ "$commands" -gt 0 ] && [ "$fortified" -eq "$commands" ] ||
    fail "only $fortified of $commands compiles had the fortify and stack protector flags"
velmora_imports=$(readelf -sW --dyn-syms "$scratch/root/usr/bin/velmora")
grep -Eq ' __[a-z0-9_]+_chk@' <<<"$velmora_imports" || fail "velmora calls no fortified function"

# The maintainer is a build-time choice --------------------------------------------------------
chosen="Packaging Test <packaging-test@velmora.github.io>"
if cmake -S "$source_dir" -B "$scratch/configured" -G Ninja -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF \
    -DVELMORA_MAINTAINER="$chosen" >"$scratch/configure.log" 2>&1 &&
    cmake --build "$scratch/configured" --target velmora_compressed_docs >>"$scratch/configure.log" 2>&1; then
    grep -qF "set(CPACK_PACKAGE_CONTACT \"$chosen\")" "$scratch/configured/CPackConfig.cmake" ||
        fail "-DVELMORA_MAINTAINER does not become the package's maintainer"
    changelog=$(gzip -dc "$scratch/configured/packaging/generated/changelog.gz")
    grep -qF -- " -- $chosen  " <<<"$changelog" || fail "-DVELMORA_MAINTAINER does not sign the changelog"
else
    cat "$scratch/configure.log"
    fail "configuring with -DVELMORA_MAINTAINER failed"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the package failed"
    exit 1
fi
echo "the package is lintian clean, hardened and complete"
