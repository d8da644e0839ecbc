#!/usr/bin/env bash
# Builds a Debian package of the program: pelmora, pelmora-vboard, the Jet
# helper, the desktop entry and the icon, installed under /usr.
#   tools/package.sh [BUILD_DIR]    (default: build-package)
# The .deb is left in BUILD_DIR; install it with
#   sudo apt-get install ./BUILD_DIR/pelmora_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=${1:-build-package}
source tools/deps.sh
pelmora_install "${PELMORA_PACKAGES[@]}" dpkg-dev
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF
cmake --build "$build" -j"$(nproc)" --target pelmora pelmora-vboard pelmora-jetread
(cd "$build" && cpack -G DEB)
ls "$build"/pelmora_*.deb
