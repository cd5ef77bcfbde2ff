#!/usr/bin/env bash
# Builds the suite and starts one program (default Duzedorivu) on its embedded defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-Duzedorivu}
shift || true
build=${TESSALY_BUILD_DIR:-build}
# Let ccache reuse objects compiled in another checkout of the same sources.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "$program" Guidescope TessalyRegisterTemplates TessalyRegisterGuidescope
# First run on this machine: record the templates folder of this checkout
# (a folder recorded before and still holding Templates.xml is kept).
"$build/bin/TessalyRegisterTemplates" "$PWD/templates"
# Help requests start the Guidescope of this build.
"$build/bin/TessalyRegisterGuidescope" "$(cd "$build" && pwd)/bin/Guidescope"
# The web engine refuses to start its sandbox for root and ends the program;
# as root (a fresh container, a CI machine) the pages run without it.
if [ "$(id -u)" = 0 ] && [ -z "${QTWEBENGINE_DISABLE_SANDBOX:-}" ]; then
  echo "run.sh: running as root, so the web engine's pages run without its sandbox" >&2
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
exec "$build/bin/$program" "$@"
