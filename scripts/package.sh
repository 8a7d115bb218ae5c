#!/usr/bin/env bash
# Builds the Debian package build-deb/morvane_<version>_<arch>.deb: the
# program and morvane-cli without tests or benchmarks, stripped.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-deb -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_TESTS=OFF -DMORVANE_BENCH=OFF >/dev/null
cmake --build build-deb
(cd build-deb && cpack -G DEB)
ls build-deb/morvane_*.deb
