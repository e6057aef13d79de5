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
status=0
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=$?

# CTest counts a skipped test as passed and names it without a reason: the skips are named again last, each
# with what the test said of why it could not run here.
log=$build/Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
  awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $3; reason = ""; output = 0; told = 0; next }
    /^Output:$/ { output = 1; getline; next }
    /^<end of output>$/ { output = 0; next }
    output && /: Skipped$/ { told = 1; next }
    output && told && (/^$/ || /^Google Test trace:$/ || /^\[  SKIPPED \]/) { told = 0 }
    output && told { reason = reason (reason == "" ? "" : " ") $0 }
    /^Skip regular expression found in output/ || /^Test Skipped/ {
      skipped[++n] = "  " name ": " (reason == "" ? "it gave no reason" : reason)
    }
    END {
      if (n == 0) exit
      print ""
      print n " test" (n == 1 ? "" : "s") " did not run:"
      for (i = 1; i <= n; ++i) print skipped[i]
    }
  ' "$log"
fi
exit "$status"
