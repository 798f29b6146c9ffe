#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it on the built-in charger simulator.
# Any arguments go to the program instead of --simulate, e.g. scripts/run.sh --port /dev/ttyUSB0
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
# A folder of its own without the tests, so it needs none of the test tools and leaves the test
# build's settings alone.
cmake -S . -B build-run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TESTS=OFF \
    -DVELMORA_BENCH=OFF
cmake --build build-run -j "$(bash scripts/build-jobs.sh)" --target velmora
if [ $# -eq 0 ]; then set -- --simulate; fi
exec ./build-run/src/app/velmora "$@"
