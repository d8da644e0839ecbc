#!/usr/bin/env bash
# Starts the built program: tools/launch.sh BUILD_DIR [program arguments...]
#
# With no board configured (no --port among the arguments and no "端口" key
# with a value in the "串口" section of BUILD_DIR/config.ini) it first starts
# the virtual board (BUILD_DIR/pelmora-vboard) and connects the program to it
# with --port (a --lang among the arguments goes to the board too); the board
# ends when the program does. So too for each board k (2 … 8) config.ini has
# a section "板k" for without a "端口" of value (and no --board k=… among the
# arguments): a virtual board of its own, its window titled with the board's
# "名称" (else "板 k"), connected with --board k=LINK for this run. Otherwise,
# or when the board is not built, the program starts on its own. The exit
# status is the program's. ./run.sh calls this after building.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [program arguments...]" >&2; exit 2; }
build="$1"
shift

has_port_arg=no
board_args=()
given_boards=" "  # the boards k of each --board k=DEVICE among the arguments
prev=""
for a in "$@"; do
  case "$a" in --port|--port=*) has_port_arg=yes ;; esac
  # The window's language for this run is the board's too.
  case "$a" in --lang=*) board_args=(--lang "${a#--lang=}") ;; esac
  [ "$prev" = --lang ] && board_args=(--lang "$a")
  case "$a" in --board=*=*) v="${a#--board=}"; given_boards+="${v%%=*} " ;; esac
  [ "$prev" = --board ] && case "$a" in *=*) given_boards+="${a%%=*} " ;; esac
  prev="$a"
done

# The program reads config.ini as GBK text, takes the first "串口" section and
# in it the first "端口" key, and opens that device only when it has a value
# (else /dev/ttyS0): the same reading here, and of each first "板k" section
# (k 2 … 8) its first "端口" and "名称". One line each, its fields apart by
# the unit separator (037): "1 PORT" when the port has a value, "k PORT NAME"
# for each board.
sections=""
if [ -f "$build/config.ini" ]; then
  sections=$({ iconv -c -f GBK -t UTF-8 "$build/config.ini" || true; } | tr -d '\r' | awk '
     function flush() { if (cur >= 2 && !(cur in shown)) { shown[cur] = 1; print cur "\037" port[cur] "\037" name[cur] } }
     /^[ \t]*\[/ {
       s = $0; sub(/^[ \t]*\[/, "", s); i = index(s, "]")
       s = i ? substr(s, 1, i - 1) : ""; gsub(/^[ \t]+|[ \t]+$/, "", s)
       flush()
       cur = 0
       if (s == "串口" && !serialdone) { cur = 1; serialdone = 1 }
       else if (s ~ /^板[2-8]$/) { k = substr(s, length(s)) + 0; if (!(k in had)) { had[k] = 1; cur = k } }
       next
     }
     cur {
       k = $0; v = ""
       if (index(k, "=")) { v = substr(k, index(k, "=") + 1); k = substr(k, 1, index(k, "=") - 1) } else k = ""
       gsub(/^[ \t]+|[ \t]+$/, "", k); gsub(/^[ \t]+|[ \t]+$/, "", v)
       if (k == "端口" && !(cur in seenport)) {
         seenport[cur] = 1; port[cur] = v
         if (cur == 1 && v != "") print "1\037" v
       }
       if (k == "名称" && cur >= 2 && !(cur in seenname)) { seenname[cur] = 1; name[cur] = v }
     }
     END { flush() }')
fi

# A virtual board's link of an earlier run (chosen through the program's
# port menu, and so remembered) is gone once that board ended: it names no
# board, and this run starts its own.
usable() {
  [ -n "$1" ] || return 1
  case "$1" in */pelmora-vboard-[0-9]*) [ -e "$1" ] || return 1 ;; esac
  return 0
}

configured=no
extra=()  # "k<TAB>TITLE" of each board 2 … 8 that gets a virtual board
while IFS=$'\037' read -r k port name; do
  [ -n "$k" ] || continue
  if [ "$k" = 1 ]; then
    usable "$port" && configured=yes
    continue
  fi
  case "$given_boards" in *" $k "*) continue ;; esac
  usable "$port" && continue
  extra+=("$k"$'\t'"${name:-板 $k}")
done <<< "$sections"

need_one=yes
{ [ "$has_port_arg" = yes ] || [ "$configured" = yes ]; } && need_one=no
if { [ "$need_one" = no ] && [ ${#extra[@]} -eq 0 ]; } || [ ! -x "$build/pelmora-vboard" ]; then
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
boards=()  # the pid of each board started here
links=()
trap 'for b in ${boards[@]+"${boards[@]}"}; do kill "$b" 2>/dev/null || true; wait "$b" 2>/dev/null || true; done
      for l in ${links[@]+"${links[@]}"}; do rm -f "$l"; done
      rmdir "$linkdir" 2>/dev/null || true' EXIT
# Starts a board on link $1 (the rest its arguments) and waits for its link.
# The board makes its link once its pseudo-terminal is open; on a busy machine
# that can take a while, so wait as long as the board is alive (up to 60 s).
# Only the boards' own pids are ever signalled; the folder goes with them.
start_board() {
  local link="$1"
  shift
  "$build/pelmora-vboard" --link "$link" "$@" &
  local board=$!
  boards+=("$board")
  links+=("$link")
  for _ in $(seq 600); do
    [ -L "$link" ] && break
    kill -0 "$board" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -L "$link" ]; then
    echo "$0: the virtual board did not start (no link at $link); start the program with --port DEVICE" >&2
    exit 1
  fi
}
program_args=()
if [ "$need_one" = yes ]; then
  link="$linkdir/pelmora-vboard-$$"
  start_board "$link" ${board_args[@]+"${board_args[@]}"}
  program_args+=(--port "$link")
fi
for e in ${extra[@]+"${extra[@]}"}; do
  k="${e%%$'\t'*}"
  link="$linkdir/pelmora-vboard-$$-$k"
  start_board "$link" --title "${e#*$'\t'}" --stack "$((k - 1))" ${board_args[@]+"${board_args[@]}"}
  program_args+=(--board "$k=$link")
done
status=0
"$build/pelmora" ${program_args[@]+"${program_args[@]}"} "$@" || status=$?
exit "$status"
