#!/usr/bin/env bash
# Counts the instructions each runner executes on shortened versions of the workloads, with
# valgrind's callgrind: Vortan's token walker alone (VORTAN_ENGINE=walker), Vortan's default
# engine (the compiled path), Lua 5.4 and CPython. Unlike times, the counts repeat exactly
# whatever the machine's load, so they show what one change to the interpreter bought. The
# four must print the same line on each shortened workload too.
#
#   bench/instructions.sh [VORTAN [WORKLOAD...]]   (default: build-bench/vortan, every workload)
#   BENCH_INSTR_PEERS=0   count Vortan only (the walker and the default engine)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VORTAN=$(realpath "${1:-$ROOT/build-bench/vortan}")
shift || true
PYTHON=/usr/bin/python3
LUA=/usr/bin/lua5.4
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

if ! command -v valgrind >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null || true
  $sudo apt-get install -y -qq --no-install-recommends valgrind >/dev/null
fi

# How each workload is shortened: one sed script for all three of its programs, and the size
# it leaves. The first four keep the sizes the figures in bench/README.md were measured at.
declare -A SHORTEN=(
  [loop]='s/1000000/100000/; s/1000001/100001/'
  [fib]='s/fib(24)/fib(20)/'
  [strings]='s/100000/20000/; s/100001/20001/'
  [while]='s/500000/50000/'
  [draw]='s/FRAMES = 2000/FRAMES = 200/; s/TO 2000/TO 200/'
  [repeat]='s/\(rounds : LONGINT = \|ROUNDS = \)20000/\12000/'
  [chars]='s/\(rounds : LONGINT = \|ROUNDS = \)4000/\1400/'
  [params]='s/\(rounds : LONGINT = \|ROUNDS = \)20000/\12000/'
  [textfn]='s/\(rounds : LONGINT = \|ROUNDS = \)100000/\110000/'
  [logic]='s/\(rounds : LONGINT = \|ROUNDS = \)100000/\110000/'
  [fileio]='s/\(rounds : LONGINT = \|ROUNDS = \)50/\15/'
  [scene]='s/\(frames : LONGINT = \|FRAMES = \)6000/\1600/'
)
declare -A SIZE=(
  [loop]='100,000 rounds' [fib]='fib(20)' [strings]='20,000 rounds' [while]='50,000 rounds'
  [draw]='200 frames' [repeat]='2,000 starts' [chars]='400 rounds' [params]='2,000 rounds'
  [textfn]='10,000 rounds' [logic]='10,000 rounds' [fileio]='5 passes' [scene]='600 frames'
)
ORDER=(loop fib strings while draw repeat chars params textfn logic fileio scene)
if [ $# -gt 0 ]; then ORDER=("$@"); fi

for w in "${ORDER[@]}"; do
  for ext in anx py lua; do sed "${SHORTEN[$w]}" "$ROOT/bench/$w.$ext" >"$WORK/$w.$ext"; done
done
(cd "$WORK" && "$PYTHON" "$ROOT/bench/make_ring.py" ring200.M3D)

# Instructions of one run with VORTAN_ENGINE=$2 (the program's output is kept in
# $WORK/out.NAME). The variable is set outside valgrind: a program started through env would
# run unmeasured.
count() {
  local name=$1 engine=$2
  shift 2
  (cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY VORTAN_ENGINE="$engine" valgrind --tool=callgrind \
    --callgrind-out-file=/dev/null "$@" </dev/null 2>"$WORK/err.$name" >"$WORK/out.$name") || true
  sed -n 's/.*Collected : *//p' "$WORK/err.$name"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "") print "-"; else printf "%.2f", a / b }'; }
millions() { awk -v n="$1" 'BEGIN { if (n == "") print "-"; else printf "%.1f M", n / 1e6 }'; }

echo "| workload | size | walker | default | Lua 5.4 | CPython | default/walker | default/Lua | default/CPython |"
echo "|---|---|---:|---:|---:|---:|---:|---:|---:|"
failed=0
for w in "${ORDER[@]}"; do
  walker=$(count walker walker "$VORTAN" "$w.anx")
  compiled=$(count compiled compiled "$VORTAN" "$w.anx")
  lua="" python=""
  if [ "${BENCH_INSTR_PEERS:-1}" != 0 ]; then
    lua=$(count lua "" "$LUA" "$w.lua")
    python=$(count python "" "$PYTHON" "$w.py")
  fi
  printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$w" "${SIZE[$w]}" "$(millions "$walker")" \
    "$(millions "$compiled")" "$(millions "$lua")" "$(millions "$python")" "$(ratio "$compiled" "$walker")" \
    "$(ratio "$compiled" "$lua")" "$(ratio "$compiled" "$python")"
  for other in walker lua python; do
    [ -s "$WORK/out.$other" ] || [ "$other" = walker ] || continue
    if ! cmp -s "$WORK/out.compiled" "$WORK/out.$other"; then
      echo "  $w: $other printed [$(cat "$WORK/out.$other")], the default engine [$(cat "$WORK/out.compiled")]" >&2
      failed=1
    fi
  done
done
exit $failed
