#!/usr/bin/env bash
# scripts/test.sh and scripts/run.sh build with the options each is asked for, whatever an earlier command
# set: each configures a copy of the source tree for real, while the compiling, the tests and the program are
# stood in for. Prints what differs from what a command asked and fails; nothing is compiled.
#
#   BuildOptionsTest.sh SOURCE_DIR
set -euo pipefail
source=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tree=$work/tree
mkdir -p "$tree/scripts" "$work/bin"
for entry in "$source"/*; do
  case ${entry##*/} in
    scripts | build*) ;;
    *) ln -s "$entry" "$tree/${entry##*/}" ;;
  esac
done
cp "$source/scripts/test.sh" "$source/scripts/run.sh" "$tree/scripts/"
printf '#!/bin/sh\nexit 0\n' > "$tree/scripts/install-deps.sh"
# cmake configures; its --build only leaves a program that does nothing, and ctest runs nothing.
cat > "$work/bin/cmake" << EOF
#!/bin/sh
if [ "\$1" = --build ]; then
  printf '#!/bin/sh\nexit 0\n' > "\$2/glimmerhut" && chmod +x "\$2/glimmerhut"
  exit 0
fi
exec "$(command -v cmake)" "\$@" > /dev/null
EOF
printf '#!/bin/sh\nexit 0\n' > "$work/bin/ctest"
chmod +x "$tree/scripts/install-deps.sh" "$work/bin/cmake" "$work/bin/ctest"
export PATH="$work/bin:$PATH"
unset GH_WERROR GH_SANITIZE GH_BUILD_DIR

failed=0
# Runs a command in the tree with the given variables: `run "GH_WERROR=1" scripts/test.sh`.
run() {
  local variables=$1
  shift
  (cd "$tree" && env $variables "$@")
}
option() { sed -n "s/^$1:BOOL=//p" "$tree/build/CMakeCache.txt"; }
# Every option named as NAME=VALUE holds that value after the step.
expect() {
  local step=$1 pair
  shift
  for pair in "$@"; do
    if [ "$(option "${pair%%=*}")" != "${pair#*=}" ]; then
      echo "after $step: ${pair%%=*} is $(option "${pair%%=*}"), not ${pair#*=}"
      failed=1
    fi
  done
}
# The commands that would make these targets (all of them without one): ninja makes again what changed here.
commands() { ninja -C "$tree/build" -t commands "$@"; }
same() {
  if ! cmp -s "$2" "$3"; then
    echo "$1"
    diff "$2" "$3" | head -4 || true
    failed=1
  fi
}

run "GH_WERROR=1" scripts/test.sh
expect "GH_WERROR=1 scripts/test.sh" GH_WERROR=ON GH_TESTS=ON GH_BENCH=ON GH_SANITIZE=OFF
commands | sed 's/ -Werror//g' > "$work/werror-dropped"
run "" scripts/test.sh
expect "GH_WERROR=1 scripts/test.sh, then scripts/test.sh" GH_WERROR=OFF GH_TESTS=ON GH_BENCH=ON
commands > "$work/test"
same "turning warnings-as-errors off changes more than -Werror" "$work/werror-dropped" "$work/test"
run "" scripts/run.sh
expect "scripts/test.sh, then scripts/run.sh" GH_WERROR=OFF GH_TESTS=ON GH_BENCH=ON
commands > "$work/run"
same "scripts/run.sh after scripts/test.sh changes the build" "$work/test" "$work/run"
run "GH_WERROR=1" scripts/run.sh
expect "GH_WERROR=1 scripts/run.sh" GH_WERROR=ON GH_TESTS=ON
run "" scripts/run.sh
expect "GH_WERROR=1 scripts/run.sh, then scripts/run.sh" GH_WERROR=OFF

# The sanitizers in the same folder: the next command without them builds without them.
run "GH_SANITIZE=1 GH_BUILD_DIR=build" scripts/test.sh
expect "GH_SANITIZE=1 scripts/test.sh" GH_SANITIZE=ON GH_BENCH=OFF
run "" scripts/test.sh
expect "GH_SANITIZE=1 scripts/test.sh, then scripts/test.sh" GH_SANITIZE=OFF GH_BENCH=ON
run "GH_SANITIZE=1 GH_BUILD_DIR=build" scripts/test.sh
run "" scripts/run.sh
expect "GH_SANITIZE=1 scripts/test.sh, then scripts/run.sh" GH_SANITIZE=OFF

# A new folder: scripts/run.sh sets up the program alone; scripts/test.sh adds the tests and leaves the
# program's making as it was.
rm -rf "$tree/build"
run "" scripts/run.sh
expect "scripts/run.sh in a new folder" GH_TESTS=OFF GH_BENCH=OFF GH_WERROR=OFF
commands glimmerhut gh_game_dat > "$work/program"
run "" scripts/test.sh
expect "scripts/run.sh, then scripts/test.sh" GH_TESTS=ON GH_BENCH=ON
commands glimmerhut gh_game_dat > "$work/program-tested"
same "scripts/test.sh after scripts/run.sh makes the program again" "$work/program" "$work/program-tested"

if [ $failed = 0 ]; then echo "each command built with the options it was asked for"; fi
exit $failed
