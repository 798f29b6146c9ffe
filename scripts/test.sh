#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test: a normal build, the Debian package
# with lintian, a build with AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz
# targets for a bounded time.
# JOBS limits the parallel build and test jobs (default: what scripts/build-jobs.sh decides);
# VELMORA_FUZZ_SECONDS sets each fuzzer's time (default 30); VELMORA_MINGW_QT, a Qt for MinGW,
# adds the Windows checks under Wine (scripts/test-windows.sh), which are skipped without it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh test

jobs=$(bash scripts/build-jobs.sh)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1

echo "== formatting"
bash scripts/format.sh --check

echo "== build and test"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --timeout 300 -LE package

echo "== the Debian package: build it as scripts/package.sh does, check it with lintian"
ctest --test-dir build -L package

echo "== the real file dialog and question on an X server (Xvfb)"
xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb build/tests/memfile/qt_file_prompts_test

echo "== sanitizer build (ASan + UBSan) and test"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan -j "$jobs" --timeout 600 -LE package

echo "== fuzz targets"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
cmake --build build-fuzz -j "$jobs" --target fuzz_targets
fuzz_seconds=${VELMORA_FUZZ_SECONDS:-30}
for fuzzer in build-fuzz/fuzz/fuzz_*; do
    [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
    name=$(basename "$fuzzer")
    corpus="build-fuzz/corpus/$name"
    artifacts="build-fuzz/artifacts/$name/"
    log="build-fuzz/$name.log"
    mkdir -p "$corpus" "$artifacts"
    seeds="fuzz/seeds/$name"
    [ -d "$seeds" ] || seeds=""
    echo "-- $name for ${fuzz_seconds}s"
    # The whole report on a failure (a sanitizer's stack is long); the summary otherwise.
    if ! "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$corpus" $seeds >"$log" 2>&1; then
        cat "$log"
        echo "$name failed; the input that broke it is in $artifacts" >&2
        exit 1
    fi
    tail -n 12 "$log"
done
echo "== the Windows build under Wine, where a Qt for MinGW is given in VELMORA_MINGW_QT"
bash scripts/test-windows.sh "${VELMORA_MINGW_QT:-}"
echo "== all tests passed"
