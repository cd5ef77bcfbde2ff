#!/usr/bin/env bash
# Builds the suite and starts one program (default Duzedorivu) on its embedded defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-Duzedorivu}
shift || true
build=${TESSALY_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "$program"
exec "$build/bin/$program" "$@"
