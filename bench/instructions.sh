#!/usr/bin/env bash
# Counts the instructions Vortan executes on shortened versions of the script workloads, with
# valgrind's callgrind. Unlike times, the counts repeat exactly whatever the machine's load,
# so they show what one change to the interpreter bought. Each workload runs with the token
# walker alone and with the compiled path; the ratio is compiled / walker.
#
#   bench/instructions.sh [VORTAN]    (default: build-bench/vortan, as `make bench` builds it)
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VORTAN=$(realpath "${1:-$ROOT/build-bench/vortan}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

if ! command -v valgrind >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null || true
  $sudo apt-get install -y -qq --no-install-recommends valgrind >/dev/null
fi

# loop: 100,000 rounds; while: 50,000; fib(20): 21,891 calls; strings: 20,000 rounds.
sed 's/TO 1000000/TO 100000/' "$ROOT/bench/loop.anx" >"$WORK/loop.anx"
sed 's/i < 500000/i < 50000/' "$ROOT/bench/while.anx" >"$WORK/while.anx"
sed 's/fib(24) : 0/fib(20) : 0/' "$ROOT/bench/fib.anx" >"$WORK/fib.anx"
sed 's/TO 100000/TO 20000/' "$ROOT/bench/strings.anx" >"$WORK/strings.anx"

# Instructions of one run of a workload with one engine (VORTAN_ENGINE).
count() {
  (cd "$WORK" && env -u DISPLAY -u WAYLAND_DISPLAY VORTAN_ENGINE="$2" valgrind --tool=callgrind \
    --callgrind-out-file=/dev/null "$VORTAN" "$1.anx" </dev/null 2>&1 >/dev/null |
    sed -n 's/.*Collected : *//p')
}

# The token walker alone, and the default engine (the compiled path).
printf '%-8s %15s %15s %9s\n' workload walker compiled ratio
for w in loop while fib strings; do
  walker=$(count "$w" walker)
  compiled=$(count "$w" compiled)
  printf '%-8s %15s %15s %9s\n' "$w" "$walker" "$compiled" \
    "$(awk -v a="$compiled" -v b="$walker" 'BEGIN { printf "%.3f", a / b }')"
done
