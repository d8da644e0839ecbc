#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through ctest under
# Qt's offscreen platform.
set -euo pipefail
cd "$(dirname "$0")"
source tools/deps.sh
pelmora_install "${PELMORA_PACKAGES[@]}" "${PELMORA_TEST_PACKAGES[@]}"

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" "$@"
