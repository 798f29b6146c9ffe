#!/usr/bin/env bash
# The Debian source folder agrees with the project: debian/changelog's newest entry is for the
# version and release date set in the top CMakeLists.txt (which the program, the manual pages and
# the metainfo take), and every package debian/control builds with is one that
# scripts/install-deps.sh installs for making the package.
#
# Usage: check_debian_source.sh SOURCE_DIR VERSION RELEASE_DATE
set -uo pipefail

source_dir=$1
version=$2
release_date=$3
debian=$source_dir/debian

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The first line names the entry's version, the first trailer line signs and dates it.
first=$(head -n 1 "$debian/changelog")
[[ $first =~ ^velmora\ \(([^\)]*)\)\  ]] || fail "debian/changelog does not start with an entry: $first"
entry_version=${BASH_REMATCH[1]:-}
[ "$entry_version" = "$version" ] ||
    fail "debian/changelog's newest entry is for '$entry_version', CMakeLists.txt's version is $version"
trailer=$(grep -m 1 '^ -- ' "$debian/changelog")
entry_date=${trailer##*>  }
[ "$entry_date" = "$(LC_ALL=C date -u -R -d "$release_date 00:00:00 UTC")" ] ||
    fail "debian/changelog's newest entry is dated '$entry_date', not the release date $release_date"

# Build-Depends, by package name, against the lists of install-deps.sh that "package" installs.
build_depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$debian/control" | sed '$d' |
    sed 's/^Build-Depends://; s/([^)]*)//g; s/#.*//' | tr ',' '\n' | tr -d ' \t' | sed '/^$/d')
[ -n "$build_depends" ] || fail "debian/control has no Build-Depends"
installed=$(bash -c 'source <(sed -n "/^run=(/,/^case /p" "$1" | sed "\$d"); echo "${run[*]} ${package[*]}"' \
    - "$source_dir/scripts/install-deps.sh")
for name in $build_depends; do
    [ "$name" = debhelper-compat ] && name=debhelper
    grep -qw -- "$name" <<<"$installed" ||
        fail "debian/control builds with $name, which scripts/install-deps.sh package does not install"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of debian/ failed"
    exit 1
fi
echo "debian/ builds $version of $release_date with what install-deps.sh installs"
