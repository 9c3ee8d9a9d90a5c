#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  1. the normal build (RelWithDebInfo) and all its tests (unit, gui, integration);
#  2. an AddressSanitizer + UndefinedBehaviorSanitizer build of the library and its
#     unit tests;
#  3. a clang build of the fuzz targets, each run by libFuzzer for a short while;
#  4. a ThreadSanitizer build of the posturography worker's recording tests.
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

echo "== normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_WERROR=$WERROR
cmake --build build -j "$JOBS"
(cd build && ctest -j "$JOBS" --output-on-failure --timeout 600)

echo "== sanitizer build (address, undefined behaviour) of the library's unit tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVT_WERROR=$WERROR \
      -DVT_SANITIZE=ON -DVT_BUILD_APPS=OFF -DVT_BUILD_BENCH=OFF
cmake --build build-asan -j "$JOBS"
# Qt's own allocations that live until exit are not leaks of ours.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest -j "$JOBS" -L unit --output-on-failure --timeout 900)

echo "== fuzz targets (libFuzzer, address and undefined behaviour), a short run of each"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_WERROR=$WERROR \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVT_FUZZ=ON \
      -DVT_BUILD_APPS=OFF -DVT_BUILD_BENCH=OFF
cmake --build build-fuzz -j "$JOBS" --target vt_fuzz_targets
(cd build-fuzz && ctest -j "$JOBS" -L fuzz --output-on-failure)

echo "== thread sanitizer build of the posturography worker tests and the busy refusals"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVT_WERROR=$WERROR \
      -DVT_TSAN=ON -DVT_BUILD_APPS=OFF -DVT_BUILD_BENCH=OFF
cmake --build build-tsan -j "$JOBS" --target tst_posturorecording tst_posturobusy
(cd build-tsan && ctest -R '^(tst_posturorecording|tst_posturobusy)$' --output-on-failure \
     --timeout 1200)
