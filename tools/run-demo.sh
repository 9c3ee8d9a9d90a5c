#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: a headless demonstration of the
# library (initialisation, version, language) through the service tool, as a host would.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
# The demonstration keeps its application folder (VELTRA.INI, logs, DATA/) in build/demo.
export EQUORIX_HOME=${EQUORIX_HOME:-$PWD/build/demo}
mkdir -p "$EQUORIX_HOME"
echo "== application folder: $EQUORIX_HOME"
build/bin/veltra-service status
echo "== library log (_veltra.log)"
cat "$EQUORIX_HOME/_veltra.log"
