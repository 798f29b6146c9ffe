#!/usr/bin/env bash
# Prints the uninstaller's part that removes exactly what the installer puts in its folder: a
# Delete for each file of the staged tree STAGE, then an RMDir for each folder, deepest first.
# Usage: uninstall-list.sh STAGE >uninstall-files.nsh
set -euo pipefail
stage=${1:?usage: uninstall-list.sh STAGE}
cd "$stage"
find . -type f | sort | while read -r file; do
    printf 'Delete "$INSTDIR\\%s"\n' "$(echo "${file#./}" | tr / '\\')"
done
find . -mindepth 1 -type d | sort -r | while read -r dir; do
    printf 'RMDir "$INSTDIR\\%s"\n' "$(echo "${dir#./}" | tr / '\\')"
done
