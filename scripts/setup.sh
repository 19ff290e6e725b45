#!/usr/bin/env bash
# Installs the Debian packages the project needs, only when something is missing,
# so a fresh machine needs nothing but this script. Safe to run again and again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev            # the fuzz target (libFuzzer)
  qt6-base-dev qt6-base-dev-tools libgl-dev   # windows, painting, PDF printing, offscreen tests
  libqt6svg6                          # Qt's image plugins used by the offscreen platform
  libsqlite3-dev sqlite3              # the registry store
  libgtest-dev libgmock-dev googletest
  libbenchmark-dev
  fonts-dejavu-core fonts-liberation  # fonts with fixed metrics for every face we map
  poppler-utils                       # pdftotext and pdftoppm in tests of the printout
  fio                                 # reference tool in benchmarks only
  xorriso                             # ISO image of the test disc
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
