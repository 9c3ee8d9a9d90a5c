#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. the normal build (RelWithDebInfo) and all its tests (unit, gui, integration);
#  2. an AddressSanitizer + UndefinedBehaviorSanitizer build of the library with every
#     test that runs it (unit, gui, integration), leak detection on for gui and integration;
#  3. a clang build of the fuzz targets, each run by libFuzzer for a short while;
#  4. a ThreadSanitizer build of the tests labelled tsan (the posturography worker's).
# The normal build's tests labelled postgres run against a throw-away PostgreSQL server
# that CTest starts and stops (tools/pg-test-server.sh, socket in build/pg-test); a server
# left by an interrupted run is stopped on exit.
# Warnings are errors when CI is set. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

# ccache (installed by install-deps) may reuse objects of another checkout of the project.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1

JOBS=$(nproc)
WERROR=OFF
if [ -n "${CI:-}" ]; then WERROR=ON; fi
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

stop_test_server() { bash tools/pg-test-server.sh stop "$PWD/build/pg-test" || true; }
trap stop_test_server EXIT

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_WERROR=$WERROR
cmake --build build -j "$JOBS"
(cd build && ctest -j "$JOBS" --output-on-failure --timeout 600)

echo "== sanitizer build (address, undefined behaviour, leaks) of the library and its tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVT_WERROR=$WERROR \
      -DVT_SANITIZE=ON -DVT_BUILD_APPS=OFF -DVT_BUILD_BENCH=OFF -DVT_TEST_POSTGRES=OFF
cmake --build build-asan -j "$JOBS"
# Leaks are errors in the tests that drive the library as a host does (windows, simulated
# plate, recordings); allocations that Qt and the libraries below it keep for the whole
# process go in tests/lsan.supp, which every test finds in LSAN_OPTIONS.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
     ctest -j "$JOBS" -L 'gui|integration' --output-on-failure --timeout 900)
(cd build-asan && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
     ctest -j "$JOBS" -L unit -LE 'gui|integration' --output-on-failure --timeout 900)

echo "== fuzz targets (libFuzzer, address and undefined behaviour), a short run of each"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_WERROR=$WERROR \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVT_FUZZ=ON \
      -DVT_BUILD_APPS=OFF -DVT_BUILD_BENCH=OFF -DVT_TEST_POSTGRES=OFF
cmake --build build-fuzz -j "$JOBS" --target vt_fuzz_targets
(cd build-fuzz && ctest -j "$JOBS" -L fuzz --output-on-failure)

echo "== thread sanitizer build of the tests labelled tsan"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_WERROR=$WERROR \
      -DVT_TSAN=ON -DVT_BUILD_APPS=OFF -DVT_BUILD_BENCH=OFF -DVT_TEST_POSTGRES=OFF
cmake --build build-tsan -j "$JOBS" --target vt_tsan_tests
(cd build-tsan && ctest -j "$JOBS" -L tsan --output-on-failure --timeout 1200)
