#!/usr/bin/env bash
# Installs the Debian 12 packages a command needs; does nothing when all are present.
#
#   scripts/install-deps.sh [SET...]
#
# The program's build is always in; each SET adds what one more command uses:
#   test   the tests and benchmarks (scripts/test.sh)
#   fuzz   the fuzzing build (scripts/fuzz.sh)
#   ci     the rest of .ci/run: the format check and the checks of the installed desktop files
# Without root it installs through sudo; without sudo it names the missing packages and the command to
# run as root, and fails.
set -euo pipefail

build=(
  build-essential cmake ninja-build pkg-config 7zip fonts-dejavu-core
  zlib1g-dev libpng-dev libjpeg62-turbo-dev libarchive-dev libsdl2-dev libsqlite3-dev libfreetype-dev
)
# fonts-dejavu-extra: the oblique faces an italic font draws with; liblzma-dev: the archive benchmark's
# yardstick; sox: the sound tests' reference decoder; xvfb: the X server the window cases start and end.
test=(libgtest-dev libgmock-dev libbenchmark-dev libxmp-dev liblzma-dev fonts-dejavu-extra sox xvfb)
fuzz=(clang libclang-rt-14-dev)
ci=(git clang-format desktop-file-utils appstream)

packages=("${build[@]}")
for set in "$@"; do
  case $set in
    test) packages+=("${test[@]}") ;;
    fuzz) packages+=("${fuzz[@]}") ;;
    ci) packages+=("${ci[@]}") ;;
    *)
      echo "usage: $0 [test] [fuzz] [ci]" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null; then
    {
      echo "These Debian packages are missing: ${missing[*]}"
      echo "There is no sudo to install them with. Install them as root (for instance after su -):"
      echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
      echo "then run this command again."
    } >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
