#!/usr/bin/env bash
# Builds GlimmerHut with its tests and benchmarks and runs every test, in the build folder that
# scripts/run.sh uses: what that built already is not built again.
# GH_WERROR=1 treats warnings as errors (CI does); since that changes every compile, it is off by default.
# GH_SANITIZE=1 builds and tests under AddressSanitizer and UndefinedBehaviorSanitizer instead.
# Each option is passed on or off, so that one a command asked for earlier is not kept in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

build=${GH_BUILD_DIR:-build}
flags=(-DGH_TESTS=ON)
if [ "${GH_SANITIZE:-0}" = 1 ]; then
  build=${GH_BUILD_DIR:-build-sanitize}
  flags+=(-DGH_SANITIZE=ON -DGH_BENCH=OFF)
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  flags+=(-DGH_SANITIZE=OFF -DGH_BENCH=ON)
fi
if [ "${GH_WERROR:-0}" = 1 ]; then flags+=(-DGH_WERROR=ON); else flags+=(-DGH_WERROR=OFF); fi

cmake -S . -B "$build" -G Ninja "${flags[@]}"
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
