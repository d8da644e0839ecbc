#!/usr/bin/env bash
# Installs what is missing, builds, and starts Pelmora.
#
# With no board configured (no --port and no "串口"/"端口" key in
# build/config.ini) it first starts the virtual board and connects the
# program to it, so that the sliders move its gauges. Arguments are passed to
# the program (e.g. ./run.sh --port /dev/ttyUSB0).
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
pelmora_install "${PELMORA_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"

has_port_arg=no
for a in "$@"; do case "$a" in --port|--port=*) has_port_arg=yes ;; esac; done
configured=no
if [ -f build/config.ini ] && iconv -f GBK -t UTF-8 build/config.ini 2>/dev/null | grep -q '^\s*\[\s*串口'; then
  configured=yes
fi

if [ "$has_port_arg" = no ] && [ "$configured" = no ] && [ -x build/pelmora-vboard ]; then
  link="${XDG_RUNTIME_DIR:-/tmp}/pelmora-vboard-$$"
  build/pelmora-vboard --link "$link" &
  board=$!
  trap 'kill $board 2>/dev/null || true' EXIT
  for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
  build/pelmora --port "$link" "$@"
else
  exec build/pelmora "$@"
fi
