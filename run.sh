#!/usr/bin/env bash
# Installs what is missing, builds the program and the virtual board (not the
# tests or benchmarks: ./test.sh builds everything), and starts Pelmora.
#
# With no board configured (no --port and no "串口"/"端口" key in
# build/config.ini) it first starts the virtual board and connects the
# program to it, so that the sliders move its gauges, and one more for each
# board [板k] without a port (tools/launch.sh).
# Arguments are passed to the program (e.g. ./run.sh --port /dev/ttyUSB0).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
pelmora_install "${PELMORA_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target pelmora pelmora-vboard
exec tools/launch.sh build "$@"
