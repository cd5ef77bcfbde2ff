#!/usr/bin/env bash
# Configures, builds and runs every test. Extra arguments go to ctest (e.g. -L platform).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TESSALY_BUILD_DIR:-build}
# Let ccache reuse objects compiled in another checkout of the same sources.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
