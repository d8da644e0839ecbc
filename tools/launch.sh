#!/usr/bin/env bash
# Starts the built program: tools/launch.sh BUILD_DIR [program arguments...]
#
# With no board configured (no --port among the arguments and no "端口" key
# with a value in the "串口" section of BUILD_DIR/config.ini) it first starts
# the virtual board (BUILD_DIR/pelmora-vboard) and connects the program to it
# with --port (a --lang among the arguments goes to the board too); the board
# ends when the program does. Otherwise, or when the
# board is not built, the program starts on its own. The exit status is the
# program's. ./run.sh calls this after building.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [program arguments...]" >&2; exit 2; }
build="$1"
shift

has_port_arg=no
board_args=()
prev=""
for a in "$@"; do
  case "$a" in --port|--port=*) has_port_arg=yes ;; esac
  # The window's language for this run is the board's too.
  case "$a" in --lang=*) board_args=(--lang "${a#--lang=}") ;; esac
  [ "$prev" = --lang ] && board_args=(--lang "$a")
  prev="$a"
done

# The program reads config.ini as GBK text, takes the first "串口" section and
# in it the first "端口" key, and opens that device only when it has a value
# (else /dev/ttyS0): the same reading here.
configured=no
port=""
if [ -f "$build/config.ini" ] &&
   port=$({ iconv -c -f GBK -t UTF-8 "$build/config.ini" || true; } | tr -d '\r' | awk '
     /^[ \t]*\[/ {
       s = $0; sub(/^[ \t]*\[/, "", s); i = index(s, "]")
       s = i ? substr(s, 1, i - 1) : ""; gsub(/^[ \t]+|[ \t]+$/, "", s)
       if (insec) done = 1
       insec = !done && s == "串口"
       next
     }
     insec && !seen {
       k = $0; v = ""
       if (index(k, "=")) { v = substr(k, index(k, "=") + 1); k = substr(k, 1, index(k, "=") - 1) } else k = ""
       gsub(/^[ \t]+|[ \t]+$/, "", k); gsub(/^[ \t]+|[ \t]+$/, "", v)
       if (k == "端口") { seen = 1; found = v != ""; if (found) print v }
     }
     END { exit found ? 0 : 1 }'); then
  configured=yes
  # A virtual board's link of an earlier run (chosen through the program's
  # port menu, and so remembered) is gone once that board ended: it names no
  # board, and this run starts its own.
  case "$port" in
    */pelmora-vboard-[0-9]*) [ -e "$port" ] || configured=no ;;
  esac
fi

if [ "$has_port_arg" = yes ] || [ "$configured" = yes ] || [ ! -x "$build/pelmora-vboard" ]; then
  exec "$build/pelmora" "$@"
fi

# The board's link lives in a folder of this run's own, made by mktemp (mode
# 0700) in the user's runtime folder, or the temporary folder without one:
# nobody else can put a link there, and a link is accepted only once the
# board started here has made it (a symbolic link) in that folder.
base="${XDG_RUNTIME_DIR:-${TMPDIR:-/tmp}}"
linkdir=$(mktemp -d "$base/pelmora-vboard.XXXXXX") || {
  echo "$0: cannot make a folder for the virtual board's link in $base" >&2
  exit 1
}
link="$linkdir/pelmora-vboard-$$"
"$build/pelmora-vboard" --link "$link" ${board_args[@]+"${board_args[@]}"} &
board=$!
# Only this board's own pid is ever signalled; the folder goes with it.
trap 'kill "$board" 2>/dev/null || true; wait "$board" 2>/dev/null || true
      rm -f "$link"; rmdir "$linkdir" 2>/dev/null || true' EXIT
# The board makes its link once its pseudo-terminal is open; on a busy machine
# that can take a while, so wait as long as the board is alive (up to 60 s).
made() { [ -L "$link" ]; }
for _ in $(seq 600); do
  made && break
  kill -0 "$board" 2>/dev/null || break
  sleep 0.1
done
if ! made; then
  echo "$0: the virtual board did not start (no link at $link); start the program with --port DEVICE" >&2
  exit 1
fi
status=0
"$build/pelmora" --port "$link" "$@" || status=$?
exit "$status"
