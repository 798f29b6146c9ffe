#!/usr/bin/env bash
# Prints how many jobs a build (and scripts/test.sh's tests) should run: JOBS when set, else
# CMAKE_BUILD_PARALLEL_LEVEL, else parallel=N from DEB_BUILD_OPTIONS (Debian's way of saying it),
# else half the cores, for a machine that is also used for other work, and no more than one job
# per 2 GiB of free memory, which a compile of the window's Qt code may take; at least one.
set -euo pipefail

positive() { [[ $1 =~ ^[1-9][0-9]*$ ]]; }

for given in "${JOBS:-}" "${CMAKE_BUILD_PARALLEL_LEVEL:-}"; do
    if [ -n "$given" ] && positive "$given"; then
        echo "$given"
        exit 0
    fi
done
for option in ${DEB_BUILD_OPTIONS:-}; do
    if [[ $option == parallel=* ]] && positive "${option#parallel=}"; then
        echo "${option#parallel=}"
        exit 0
    fi
done

cores=$(nproc 2>/dev/null || echo 1)
jobs=$(((cores + 1) / 2))
available_kib=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo 2>/dev/null || true)
if [ -n "$available_kib" ]; then
    by_memory=$((available_kib / (2 * 1024 * 1024)))
    [ "$by_memory" -lt "$jobs" ] && jobs=$by_memory
fi
[ "$jobs" -lt 1 ] && jobs=1
echo "$jobs"
