#!/usr/bin/env bash
# Builds GlimmerHut and starts it; arguments go to the program.
# Only the program and its game.dat are built: the tests and benchmarks are scripts/test.sh's to build.
# GH_WERROR=1 treats warnings as errors, as in scripts/test.sh; the sanitizers are scripts/test.sh's alone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# A new build folder is set up for the program alone, so that it needs none of the tests' packages; one
# that scripts/test.sh has set up keeps its tests. The options that change the program's compiles are passed
# on or off, so that none stays from an earlier command.
options=(-DGH_SANITIZE=OFF)
if [ "${GH_WERROR:-0}" = 1 ]; then options+=(-DGH_WERROR=ON); else options+=(-DGH_WERROR=OFF); fi
[ -f build/CMakeCache.txt ] || options+=(-DGH_TESTS=OFF -DGH_BENCH=OFF)
cmake -S . -B build -G Ninja "${options[@]}"
cmake --build build --target glimmerhut gh_game_dat
exec build/glimmerhut "$@"
