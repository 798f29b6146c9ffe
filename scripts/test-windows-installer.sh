#!/usr/bin/env bash
# The Windows installer under Wine, run silently as a script or a software manager would:
#   - an older release installed for the current user, without administrator rights' folders,
#     with the install folder added to PATH;
#   - the new installer refused while the installed program runs, changing nothing;
#   - the new installer over the older release: what only the older one shipped is gone, every
#     file of the new one is there, the PATH choice is kept, the uninstall entry has the version,
#     the size and the quiet uninstall command, and the program is under "Open with" for text
#     files without becoming their default;
#   - its quiet uninstall command, after which nothing of it is left, PATH included;
#   - an install for every user (Program Files, the machine's PATH) and its uninstall;
#   - the new installer over the one released before it asked whom to install for (from the
#     repository's history), which installed for every user.
#
# Usage: test-windows-installer.sh PACKAGE_BUILD WORK QT_PREFIX
#   PACKAGE_BUILD  the build folder of scripts/package-windows.sh (the setup, its staged tree and
#                  the installer's script)
#   WORK           a scratch folder for the older release
#   QT_PREFIX      the Qt for MinGW, whose offscreen platform keeps the program running
# WINEPREFIX names the Wine to use; the exit status is the number of failed checks.
set -uo pipefail
cd "$(dirname "$0")/.."
package=$(realpath "${1:?usage: test-windows-installer.sh PACKAGE_BUILD WORK QT_PREFIX}")
work=$(realpath "${2:?a scratch folder}")
qt_prefix=$(realpath "${3:?the Qt for MinGW}")
: "${WINEPREFIX:?WINEPREFIX names the Wine to use}"
# The installed program must find its libraries beside itself, not on the build's path.
unset WINEPATH

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
passed() { echo "passed: $*"; }
check() { # DESCRIPTION COMMAND...: passes when the command succeeds
    local what=$1
    shift
    if "$@"; then passed "$what"; else fail "$what"; fi
}

setup=$(ls "$package"/velmora-*-windows-x64-setup.exe 2>/dev/null | head -1)
stage=$(ls -d "$package"/stage/velmora-*-windows-x64 2>/dev/null | head -1)
script="$package/packaging/windows/generated/installer.nsi"
if [ -z "$setup" ] || [ -z "$stage" ] || [ ! -f "$script" ]; then
    fail "no installer, staged tree or installer script in $package"
    exit "$failures"
fi
version=${setup##*/velmora-}
version=${version%-windows-x64-setup.exe}

# Runs a setup or uninstaller and waits for every process it started: an uninstaller run from
# its folder copies itself away and returns at once.
run_wine() {
    timeout 300 wine "$@" >/dev/null 2>&1
    local status=$?
    timeout 120 wineserver -w
    return $status
}
reg_value() { # KEY NAME: the value's data ('' for the default value), nothing when absent
    if [ -z "$2" ]; then
        wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_[A-Z_]* *//p' |
            grep -vxF '(value not set)'
    else
        wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
    fi
}
key_exists() { wine reg query "$1" >/dev/null 2>&1; }
key_absent() { ! key_exists "$1"; }
unix_path() { winepath -u "$1" 2>/dev/null | tr -d '\r'; }
same_tree() { # INSTALLED: the staged tree and nothing else, besides the uninstaller
    diff -r -q -x uninstall.exe "$stage" "$1" >"$work/tree-diff.txt" 2>&1 && [ -f "$1/uninstall.exe" ]
}
# Add/Remove Programs shows EstimatedSize: the installed files' size in KiB, within 5 %.
size_matches() { # KEY FOLDER
    local estimated actual
    estimated=$(($(reg_value "$1" EstimatedSize)))
    actual=$(find "$2" -type f -printf '%s\n' | awk '{ s += $1 } END { print int(s / 1024) }')
    [ "$estimated" -gt 0 ] && [ $((estimated * 100 / actual)) -ge 95 ] &&
        [ $((estimated * 100 / actual)) -le 105 ]
}
uninstall_quietly() { # KEY: runs the entry's QuietUninstallString as a software manager would
    local quiet exe
    quiet=$(reg_value "$1" QuietUninstallString)
    exe=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$quiet")
    [ -n "$exe" ] || return 1
    # shellcheck disable=SC2086 # the switches after the quoted program are separate words
    run_wine "$exe" ${quiet#\""$exe"\"}
}

user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\velmora'
machine_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\velmora'
user_classes='HKCU\Software\Classes'
machine_classes='HKLM\Software\Classes'
user_environment='HKCU\Environment'
machine_environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
local_app_data=$(unix_path "$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")
user_dir="$local_app_data/Programs/PIC Velmora Controller"
user_link=$(unix_path "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")
user_link="$user_link/Microsoft/Windows/Start Menu/Programs/PIC Velmora Controller.lnk"
machine_dir="$WINEPREFIX/drive_c/Program Files/PIC Velmora Controller"
machine_link="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/PIC Velmora Controller.lnk"

echo "-- an older release for the current user, with PATH"
# The older release: the same tree under a lower version with a file and a folder that the new
# one no longer ships, each in its uninstaller's list.
old="$work/older-release"
rm -rf "$old"
mkdir -p "$old"
cp -r "$stage" "$old/stage"
printf 'shipped by the older release only\r\n' >"$old/stage/translations/velmora_old.qm"
mkdir -p "$old/stage/imageformats"
printf 'shipped by the older release only\r\n' >"$old/stage/imageformats/qold.dll"
bash packaging/windows/uninstall-list.sh "$old/stage" >"$old/uninstall-files.nsh"
makensis -V2 -DVERSION=0.0.1 -DSTAGE="$old/stage" -DUNINSTALL_LIST="$old" \
    -DOUTFILE="$old/velmora-0.0.1-windows-x64-setup.exe" "$(realpath "$script")" \
    >"$old/makensis.log" 2>&1 || fail "the older release's installer (see $old/makensis.log)"

path_before='C:\tools;%SystemRoot%\extra'
wine reg add "$user_environment" /v Path /t REG_EXPAND_SZ /d "$path_before" /f >/dev/null 2>&1
machine_path_before=$(reg_value "$machine_environment" Path)
# Text files' default program, as Windows has it (a new Wine has none).
wine reg add "$machine_classes\\.txt" /ve /d txtfile /f >/dev/null 2>&1
txt_default_before="$(reg_value "$user_classes\\.txt" '')|$(reg_value "$machine_classes\\.txt" '')"
[ "$txt_default_before" = "|txtfile" ] && [ "$(reg_value "$user_environment" Path)" = "$path_before" ] ||
    fail "the test's own PATH and .txt entries did not go in ($txt_default_before)"
run_wine "$old/velmora-0.0.1-windows-x64-setup.exe" /S /CurrentUser /AddToPath
check "the older release went to the user's programs folder" \
    test -f "$user_dir/translations/velmora_old.qm" -a "$(reg_value "$user_key" DisplayVersion)" = 0.0.1
check "a per-user install leaves Program Files and the machine's uninstall entries alone" \
    test ! -e "$machine_dir" -a ! -e "$machine_link" -a -z "$(reg_value "$machine_key" DisplayName)"

echo "-- the new version while the installed program runs"
QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$(winepath -w "$qt_prefix/plugins" 2>/dev/null)" \
    wine "$user_dir/velmora.exe" --simulate >"$work/running.log" 2>&1 &
running=$!
sleep 5
if kill -0 "$running" 2>/dev/null; then
    timeout 300 wine "$setup" /S /CurrentUser >/dev/null 2>&1
    status=$?
    check "the installer refuses while the program runs (status $status, expected 2), changing nothing" \
        test "$status" = 2 -a -f "$user_dir/translations/velmora_old.qm" \
        -a "$(reg_value "$user_key" DisplayVersion)" = 0.0.1
else
    fail "the installed program did not keep running (see $work/running.log)"
fi
kill "$running" 2>/dev/null
wait "$running" 2>/dev/null
timeout 120 wineserver -w

echo "-- the new version over the older one"
run_wine "$setup" /S /CurrentUser
check "the upgrade removed what only the older release shipped, files and folder" \
    test ! -e "$user_dir/translations/velmora_old.qm" -a ! -e "$user_dir/imageformats"
check "the upgrade installed every file of the new version and nothing else" same_tree "$user_dir"
check "the uninstall entry has the new version, the project's URL and a quiet uninstall command" \
    test "$(reg_value "$user_key" DisplayVersion)" = "$version" \
    -a -n "$(reg_value "$user_key" URLInfoAbout)" \
    -a -n "$(reg_value "$user_key" QuietUninstallString | grep -E ' /S$')"
check "the uninstall entry's EstimatedSize is the installed files' size" size_matches "$user_key" "$user_dir"
user_dir_win=$(reg_value "$user_key" InstallLocation)
check "the upgrade kept the install folder on the user's PATH, once, after the rest" \
    test "$(reg_value "$user_environment" Path)" = "$path_before;$user_dir_win"
check "the program is under \"Open with\" for .txt files, opening the file it is given" \
    test "$(reg_value "$user_classes\\Applications\\velmora.exe\\shell\\open\\command" '')" \
    = "\"$user_dir_win\\velmora.exe\" \"%1\"" \
    -a -n "$(wine reg query "$user_classes\\Applications\\velmora.exe\\SupportedTypes" /v .txt 2>/dev/null | grep REG_SZ)"
txt_default_after="$(reg_value "$user_classes\\.txt" '')|$(reg_value "$machine_classes\\.txt" '')"
check "the .txt files list the program among theirs and keep their default program ($txt_default_after)" \
    test "$(key_exists "$user_classes\\.txt\\OpenWithList\\velmora.exe" && echo listed)" = listed \
    -a "$txt_default_after" = "$txt_default_before"
check "the installed program runs from there" \
    bash -c "wine '$user_dir/velmora.com' --version 2>/dev/null | grep -q velmora"
# Its own texts from inside the program, Qt's beside it; a German user gets both.
speaks_german() {
    local said
    said=$(LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 wine "$user_dir/velmora.com" --colour 2>&1)
    [ -f "$user_dir/translations/qtbase_de.qm" ] && [[ $said == *"unbekannte Option"* ]]
}
check "the installed program speaks German on a German system, with Qt's German beside it" speaks_german

echo "-- the quiet uninstall"
uninstall_quietly "$user_key" || fail "the uninstall entry's quiet uninstall command did not run"
check "the uninstaller removed the program folder and the Start-menu entry" \
    test ! -e "$user_dir" -a ! -e "$user_link"
user_entries_gone() {
    key_absent "$user_key" && key_absent "$user_classes\\Applications\\velmora.exe" &&
        key_absent "$user_classes\\.txt\\OpenWithList\\velmora.exe"
}
check "the uninstaller removed its uninstall entry and the \"Open with\" entries" user_entries_gone
check "the uninstaller gave the user's PATH back as it was" \
    test "$(reg_value "$user_environment" Path)" = "$path_before"

echo "-- an install for every user"
run_wine "$setup" /S /AllUsers /AddToPath
check "an install for every user goes to Program Files with the machine's entries" \
    test -f "$machine_dir/velmora.exe" -a -f "$machine_link" \
    -a "$(reg_value "$machine_key" DisplayVersion)" = "$version" \
    -a -n "$(reg_value "$machine_classes\\Applications\\velmora.exe\\shell\\open\\command" '')"
check "it adds the install folder to the machine's PATH, not the user's" \
    test "$(reg_value "$machine_environment" Path)" = "$machine_path_before;$(reg_value "$machine_key" InstallLocation)" \
    -a "$(reg_value "$user_environment" Path)" = "$path_before" -a -z "$(reg_value "$user_key" DisplayName)"
uninstall_quietly "$machine_key" || fail "the machine's quiet uninstall command did not run"
check "its uninstall leaves nothing behind: folder, Start-menu entry, entries, PATH" \
    test ! -e "$machine_dir" -a ! -e "$machine_link" -a -z "$(reg_value "$machine_key" DisplayName)" \
    -a -z "$(reg_value "$machine_classes\\Applications\\velmora.exe" FriendlyAppName)" \
    -a "$(reg_value "$machine_environment" Path)" = "$machine_path_before"

echo "-- over the installer released before this one asked whom to install for"
# Users have that release for every user, recorded only in the machine's uninstall entry; its
# script is the one before the first that asks.
asking=$(git log --format=%H -S MultiUser.nsh -- packaging/windows/installer.nsi.in 2>/dev/null | tail -1)
if [ -n "$asking" ] && git cat-file -e "$asking^:packaging/windows/installer.nsi.in" 2>/dev/null; then
    released="$work/released"
    rm -rf "$released"
    mkdir -p "$released"
    name=$(sed -n 's/^!define NAME "\(.*\)"$/\1/p' "$script")
    git show "$asking^:packaging/windows/installer.nsi.in" |
        sed -e "s/@PROJECT_DESCRIPTION@/$name/g" -e 's/@PROJECT_VERSION@/0.0.2/g' >"$released/installer.nsi"
    cp -r "$stage" "$released/stage"
    printf 'shipped by the released installer only\r\n' >"$released/stage/translations/velmora_old.qm"
    bash packaging/windows/uninstall-list.sh "$released/stage" >"$released/uninstall-files.nsh"
    makensis -V2 -DSTAGE="$released/stage" -DUNINSTALL_LIST="$released" \
        -DOUTFILE="$released/velmora-0.0.2-windows-x64-setup.exe" "$released/installer.nsi" \
        >"$released/makensis.log" 2>&1 || fail "the released installer (see $released/makensis.log)"
    run_wine "$released/velmora-0.0.2-windows-x64-setup.exe" /S
    check "the released installer put its files in Program Files" \
        test -f "$machine_dir/translations/velmora_old.qm" -a "$(reg_value "$machine_key" DisplayVersion)" = 0.0.2
    run_wine "$setup" /S
    check "the new installer stays for every user over it and leaves none of its own files behind" \
        test "$(reg_value "$machine_key" DisplayVersion)" = "$version" -a -z "$(reg_value "$user_key" DisplayName)"
    check "the folder then holds the new version's files and nothing else" same_tree "$machine_dir"
    uninstall_quietly "$machine_key" || fail "the machine's quiet uninstall command did not run"
    check "and its uninstall leaves nothing behind" \
        test ! -e "$machine_dir" -a ! -e "$machine_link" -a -z "$(reg_value "$machine_key" DisplayName)"
else
    echo "report: no history of the installer's script here (a shallow clone?): the upgrade from"
    echo "        the released installer was not run"
fi

exit "$failures"
