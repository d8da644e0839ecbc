#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Sourced by run.sh and test.sh; does nothing when everything is present.
set -euo pipefail

PELMORA_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-serialport-dev qt6-multimedia-dev libqt6sql6-sqlite
  libsqlite3-dev
  libmdb3 mdbtools-dev libglib2.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  fonts-wqy-zenhei qt6-translations-l10n
  qt6-tools-dev qt6-l10n-tools
  liblo-dev
  libaubio-dev
  libsdl2-dev
  libltc-dev gstreamer1.0-pulseaudio
  libxcb1-dev
  libzstd-dev zlib1g-dev
)
# Tests also make small media files at run time, and read the legacy Access
# files they make with mdbtools' own mdb-export. The remote control is
# driven by real clients: liblo's oscsend, curl, a headless chromium.
# Sound tests make tone bursts, clicks and noise with sox and a voice with espeak-ng.
# Sequence files are changed as another program would, with the sqlite3 command line.
# The example service unit is checked with systemd-analyze.
# A screen reader is stood in for by pyatspi on the AT-SPI bus, under Xvfb.
# Windows are tried in a window manager's frames with openbox under Xvfb.
# Timecode is played into a PulseAudio null sink of the test's own and read back as an audio input.
PELMORA_TEST_PACKAGES=(ffmpeg mdbtools sqlite3 liblo-tools curl chromium sox espeak-ng systemd
  dbus xvfb xauth at-spi2-core python3-pyatspi openbox pulseaudio pulseaudio-utils)

pelmora_install() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}
