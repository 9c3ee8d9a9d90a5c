#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job on the demonstration application
# folder build/demo, with a simulated force plate:
#
#   bash tools/run-demo.sh [equora|ludora]
#
# - where a display exists ($DISPLAY or $WAYLAND_DISPLAY), the clinical program Equora, or
#   the training program Ludora when asked (its 3D exercises played by the stand-in 3D
#   program of sim/solvane); the first start asks for the password of the ADMIN user, like
#   every first start;
# - otherwise a headless demonstration of the library (initialisation with the simulated
#   force plate, versions, link type, calibration date, then a short posturography trial
#   recorded and stored; then the simulated pressure plate's model, size, versions and one
#   of its images) through the service tool, as a host would.
set -euo pipefail
cd "$(dirname "$0")/.."

PROGRAM=${1:-equora}
case "$PROGRAM" in
equora | ludora) ;;
*)
    echo "usage: bash tools/run-demo.sh [equora|ludora]" >&2
    exit 2
    ;;
esac

bash tools/install-deps.sh

# ccache (installed by install-deps) may reuse objects of another checkout of the project.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"

export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"
HAVE_DISPLAY=0
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    HAVE_DISPLAY=1
else
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fi
# The demonstration keeps its application folder (VELTRA.INI, logs, DATA/) in build/demo.
export EQUORIX_HOME=${EQUORIX_HOME:-$PWD/build/demo}
mkdir -p "$EQUORIX_HOME"
echo "== application folder: $EQUORIX_HOME"
# A simulated USB force plate on a pseudo-terminal stands in for the real one: it writes
# its device into [Ports] of VELTRA.INI, and the library reaches it as COM1.
INI="$EQUORIX_HOME/VELTRA.INI"
[ -f "$INI" ] || printf '[PlatePosturo]\r\nTypePlate=2\r\nPortComm=1\r\n' > "$INI"
build/bin/forceplate-sim --ini "$INI" --port 1 --type 2 > "$EQUORIX_HOME/forceplate-sim.out" &
SIM_PID=$!
PLATE_PID=
stop_simulators() {
    for pid in "$SIM_PID" $PLATE_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap stop_simulators EXIT
for _ in $(seq 50); do grep -q "COM1 is" "$EQUORIX_HOME/forceplate-sim.out" && break; sleep 0.1; done
cat "$EQUORIX_HOME/forceplate-sim.out"
# The library opens its tables at initialisation: the data folder and its name EQUORIX
# come first.
[ -f "$EQUORIX_HOME/DATA/equorix.sqlite" ] ||
    build/bin/equorix-db init "$EQUORIX_HOME/DATA" --alias EQUORIX

if [ "$HAVE_DISPLAY" = 1 ]; then
    # The programs' settings, French; the program keeps what is changed in its dialogs.
    [ -f "$EQUORIX_HOME/Equorix.INI" ] || printf '[Main]\r\nLanguage=12\r\n' \
        > "$EQUORIX_HOME/Equorix.INI"
    if [ "$PROGRAM" = ludora ]; then
        # The 3D exercises start "Solvane" of the application folder: the stand-in here.
        [ -e "$EQUORIX_HOME/Solvane" ] || ln -s "$PWD/build/bin/solvane-sim" "$EQUORIX_HOME/Solvane"
        echo "== Ludora on $EQUORIX_HOME (the first start asks for the ADMIN password)"
    else
        echo "== Equora on $EQUORIX_HOME (the first start asks for the ADMIN password)"
    fi
    status=0
    "build/bin/$PROGRAM" || status=$?
    echo "== library log (_veltra.log)"
    cat "$EQUORIX_HOME/_veltra.log" 2>/dev/null || true
    exit "$status"
fi
if [ "$PROGRAM" = ludora ]; then
    echo "== no display: Ludora needs one; the headless demonstration runs"
fi
build/bin/veltra-service status
echo "== a 5 s posturography trial at 40 Hz recorded from the simulated plate"
build/bin/veltra-service record --duration 5000 --frequency 40 --situation 0000000
echo "== library log (_veltra.log)"
cat "$EQUORIX_HOME/_veltra.log"

# A simulated HVL64PCB pressure plate (two feet standing) on the USB pipe sockets of
# build/demo/devices, named in [PLATE] of VELTRA.INI.
echo "== simulated pressure plate"
grep -q '^\[PLATE\]' "$INI" || printf '[PLATE]\r\nInterface=USB\r\nNAME=HVL64PCB\r\n' >> "$INI"
build/bin/usbplate-sim --root "$EQUORIX_HOME/devices" --size 64 --scene two-feet \
    > "$EQUORIX_HOME/usbplate-sim.out" &
PLATE_PID=$!
for _ in $(seq 50); do grep -q "device 0 at" "$EQUORIX_HOME/usbplate-sim.out" && break; sleep 0.1; done
cat "$EQUORIX_HOME/usbplate-sim.out"
build/bin/veltra-service plate status
echo "== one pressure image of the plate (also in $EQUORIX_HOME/plate.pgm)"
build/bin/veltra-service plate image "$EQUORIX_HOME/plate.pgm"
