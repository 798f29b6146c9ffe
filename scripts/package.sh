#!/usr/bin/env bash
# Installs what is needed, builds the program in Release and makes the Debian package
# build-package/velmora_<version>_amd64.deb; install it with apt-get install ./build-package/velmora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh package
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF -DVELMORA_BENCH=OFF
cmake --build build-package
rm -f build-package/velmora_*.deb
(cd build-package && cpack --config CPackConfig.cmake)
ls build-package/velmora_*.deb
