#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it on the built-in charger simulator.
# Any arguments go to the program instead of --simulate, e.g. scripts/run.sh --port /dev/ttyUSB0
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target velmora
if [ $# -eq 0 ]; then set -- --simulate; fi
exec ./build/src/app/velmora "$@"
