#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks that it is laid out like a desktop program:
# the executables, the desktop entry, the icons and the AppStream metainfo where the desktop
# looks for them, consistent with one another and valid for the freedesktop tools; the manual
# pages and the bash completion where man and bash look for them, in agreement with --help; and
# the window of the installed program matching its desktop entry.
#
# OPTION_TABLE is a program that prints velmora's options (print_command_line_options.cpp).
#
# Usage: check_installed_tree.sh BUILD_DIR APP_ID VERSION OPTION_TABLE EXECUTABLE...
set -uo pipefail

if [ $# -lt 5 ]; then
    echo "usage: $0 BUILD_DIR APP_ID VERSION OPTION_TABLE EXECUTABLE..." >&2
    exit 2
fi
build_dir=$1
app_id=$2
version=$3
option_table=$4
shift 4
executables=("$@")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/velmora-install.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
# A prefix of /usr under a scratch root, so the tree looks like the one the package installs.
root=$scratch/root
prefix=$root/usr

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! cmake --install "$build_dir" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    echo "FAIL: cmake --install did not succeed"
    exit 1
fi

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
icon_svg=$prefix/share/icons/hicolor/scalable/apps/velmora.svg
copyright=$prefix/share/doc/velmora/copyright
changelog=$prefix/share/doc/velmora/changelog.gz
here=$(dirname "$0")

for exe in "${executables[@]}"; do
    [ -x "$prefix/bin/$exe" ] || fail "bin/$exe is missing or not executable"
done
for f in "$desktop" "$metainfo" "$icon_svg" "$copyright" "$changelog"; do
    [ -s "$f" ] || fail "${f#"$prefix"/} is missing or empty"
done

# Width and height of a PNG, from its IHDR chunk.
png_size() {
    local magic
    magic=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [ "$magic" = "89504e470d0a1a0a" ] || return 1
    local w h
    w=$(od -An -tu4 --endian=big -j16 -N4 "$1" | tr -d ' ')
    h=$(od -An -tu4 --endian=big -j20 -N4 "$1" | tr -d ' ')
    echo "${w}x${h}"
}
for size in 256x256 48x48; do
    png=$prefix/share/icons/hicolor/$size/apps/velmora.png
    if [ ! -f "$png" ]; then
        fail "icons/hicolor/$size/apps/velmora.png is missing"
    elif [ "$(png_size "$png")" != "$size" ]; then
        fail "icons/hicolor/$size/apps/velmora.png is not a $size PNG ($(png_size "$png" || echo 'not a PNG'))"
    fi
done
grep -q '<svg' "$icon_svg" 2>/dev/null || fail "the scalable icon is not an SVG"

# The pieces must name each other: the entry starts an installed program and shows an installed
# icon, the metainfo launches this entry and lists this version.
if [ -f "$desktop" ]; then
    exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n 1)
    exec_cmd=${exec_line%% *}
    if [ -z "$exec_cmd" ] || [ ! -x "$prefix/bin/$exec_cmd" ]; then
        fail "the desktop entry runs '$exec_cmd', which is not installed in bin"
    fi
    # File managers offer the program under "Open with" for a text file and pass the file on.
    case " $exec_line " in
    *" %f "* | *" %F "*) ;;
    *) fail "the desktop entry's Exec takes no file (%f): '$exec_line'" ;;
    esac
    grep -q '^MimeType=\(.*;\)\?text/plain;' "$desktop" ||
        fail "the desktop entry does not list text/plain in MimeType"
    icon_name=$(sed -n 's/^Icon=//p' "$desktop" | head -n 1)
    if [ -z "$icon_name" ] || [ ! -f "$prefix/share/icons/hicolor/scalable/apps/$icon_name.svg" ]; then
        fail "the desktop entry shows icon '$icon_name', which is not installed"
    fi
fi
if [ -f "$metainfo" ]; then
    grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo does not carry the id $app_id"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
        fail "the metainfo does not launch $app_id.desktop"
    grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "the metainfo lists no release $version"
    grep -q '<url type="homepage">https://' "$metainfo" || fail "the metainfo has no homepage url"
    grep -q '<developer_name>.' "$metainfo" || fail "the metainfo names no developer"
fi
if [ -f "$changelog" ]; then
    first_entry=$(gzip -dc "$changelog" | head -n 1)
    [[ $first_entry == "velmora ($version) "* ]] ||
        fail "the changelog does not start with an entry for $version: $first_entry"
fi

# The installed program runs from the tree and reports the version the build was made with.
if [ -x "$prefix/bin/velmora" ]; then
    # Its first line is the name and version, then the copyright and the licence lines.
    reported=$("$prefix/bin/velmora" --version 2>&1)
    [ "$(head -n 1 <<<"$reported")" = "velmora $version" ] &&
        [ "$(sed -n 2p <<<"$reported")" = "$(grep -m 1 '^Copyright ' "$(dirname "$0")/../../LICENSE")" ] &&
        [ "$(wc -l <<<"$reported")" -eq 3 ] ||
        fail "bin/velmora --version printed '$reported', expected 'velmora $version'," \
            "the copyright line of LICENSE and the licence"
fi

if command -v desktop-file-validate >/dev/null; then
    if [ -f "$desktop" ] && ! desktop-file-validate "$desktop"; then
        fail "desktop-file-validate rejects the desktop entry"
    fi
else
    echo "note: desktop-file-validate is not installed; the desktop entry was not validated"
fi
if command -v appstreamcli >/dev/null; then
    if [ -f "$metainfo" ] && ! appstreamcli validate --pedantic --no-net "$metainfo"; then
        fail "appstreamcli validate rejects the metainfo"
    fi
    # Checks the metainfo against the installed tree: the desktop entry it launches, its icon.
    if ! appstreamcli validate-tree --no-net "$root"; then
        fail "appstreamcli validate-tree rejects the installed tree"
    fi
else
    echo "note: appstreamcli is not installed; the metainfo was not validated"
fi

bash "$here/check_manuals.sh" "$prefix" "$version" "$option_table" || fail "the manual pages are not right"
bash "$here/check_completion.sh" "$prefix" "$option_table" || fail "the bash completion is not right"
if [ -f "$desktop" ]; then
    bash "$here/check_window.sh" "$prefix" "$desktop" || fail "the window does not match its desktop entry"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed; installed files:"
    (cd "$root" && find . -type f | sort)
    exit 1
fi
echo "installed tree is complete and valid"
