#!/usr/bin/env bash
# `make bench`: times the whole-program workloads with Vortan's token walker, Vortan's default
# engine, Lua 5.4 and CPython side by side, counts their instructions on shortened versions,
# then runs the micro-benchmarks. Results land in build-bench/results/.
#
#   BENCH_RUNS=N    timed runs per program (default 5, after one warm-up run)
#   BENCH_BUILD=DIR build directory (default build-bench)
#   BENCH_MICRO=0   skip the micro-benchmarks
#   BENCH_WORKLOADS="repeat chars"   only these workloads
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BENCH_BUILD:-$ROOT/build-bench}
RUNS=${BENCH_RUNS:-5}
JOBS=$(nproc)
# Debian's interpreters by their full paths: a version manager's shim on PATH would time
# itself along with the program.
PYTHON=/usr/bin/python3
LUA=/usr/bin/lua5.4
# The first set, then the second: one workload per family of statements as scripts use them.
FIRST_SET=(loop fib strings while draw)
SECOND_SET=(repeat chars params textfn logic fileio scene)
WORKLOADS=("${FIRST_SET[@]}" "${SECOND_SET[@]}")
if [ -n "${BENCH_WORKLOADS:-}" ]; then read -ra WORKLOADS <<<"$BENCH_WORKLOADS"; fi
RESULTS=$BUILD/results
WORK=$BUILD/workloads

install_missing() {
  local needed=(hyperfine lua5.4 python3) missing=() p
  for p in "${needed[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null || true
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() {
  echo "Building the Release binary and the micro-benchmarks in ${BUILD#$ROOT/}/ ..."
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD" -j "$JOBS" --target vortan >"$RESULTS/build.log" 2>&1 ||
    { cat "$RESULTS/build.log"; exit 1; }
  if [ "${BENCH_MICRO:-1}" != 0 ]; then
    cmake -S "$ROOT/bench/micro" -B "$BUILD/micro" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD/micro" -j "$JOBS" >>"$RESULTS/build.log" 2>&1 ||
      { cat "$RESULTS/build.log"; exit 1; }
  fi
}

# The programs run in one directory that holds copies of the scripts and the ring object,
# so that all three languages find ring200.M3D under the same relative name.
prepare_workdir() {
  rm -rf "$WORK"
  mkdir -p "$WORK"
  local w
  for w in "${WORKLOADS[@]}"; do cp "$ROOT/bench/$w.anx" "$ROOT/bench/$w.py" "$ROOT/bench/$w.lua" "$WORK/"; done
  cp "$BUILD/vortan" "$WORK/vortan"
  (cd "$WORK" && "$PYTHON" "$ROOT/bench/make_ring.py" ring200.M3D)
}

# Each program must print the same single line, and Vortan must end with exit code 0 with
# either engine.
check_checksums() {
  local w v k p l failed=0
  echo
  echo "Checksums (each program prints one line):"
  for w in "${WORKLOADS[@]}"; do
    v=$(cd "$WORK" && ./vortan "$w.anx" </dev/null) || { echo "  $w: vortan failed (exit $?): $v"; failed=1; continue; }
    k=$(cd "$WORK" && VORTAN_ENGINE=walker ./vortan "$w.anx" </dev/null) ||
      { echo "  $w: the walker failed (exit $?): $k"; failed=1; continue; }
    p=$(cd "$WORK" && "$PYTHON" "$w.py")
    l=$(cd "$WORK" && "$LUA" "$w.lua")
    if [ "$v" = "$k" ] && [ "$v" = "$p" ] && [ "$v" = "$l" ]; then
      printf '  %-8s %s (default = walker = lua = python)\n' "$w" "$v"
    else
      printf '  %-8s MISMATCH: default [%s] walker [%s] python [%s] lua [%s]\n' "$w" "$v" "$k" "$p" "$l"
      failed=1
    fi
  done
  rm -f "$WORK/fileio.txt"
  return $failed
}

time_workloads() {
  local w
  echo
  echo "Timing with hyperfine: 1 warm-up and $RUNS runs per program (log: ${RESULTS#$ROOT/}/hyperfine.log)"
  : >"$RESULTS/hyperfine.log"
  for w in "${WORKLOADS[@]}"; do
    echo "  $w"
    (cd "$WORK" && hyperfine --warmup 1 --runs "$RUNS" --style basic \
        --export-json "$RESULTS/$w.json" \
        -n walker "VORTAN_ENGINE=walker ./vortan $w.anx </dev/null" \
        -n vortan "VORTAN_ENGINE=compiled ./vortan $w.anx </dev/null" \
        -n lua "$LUA $w.lua" \
        -n python "$PYTHON $w.py") >>"$RESULTS/hyperfine.log" 2>&1 ||
      { tail -20 "$RESULTS/hyperfine.log"; exit 1; }
  done
}

run_micro() {
  [ "${BENCH_MICRO:-1}" = 0 ] && return 0
  echo
  echo "Micro-benchmarks (Google Benchmark):"
  "$BUILD/micro/micro_benchmarks" --benchmark_min_time=0.05 \
    --benchmark_out="$RESULTS/micro.json" --benchmark_out_format=json
}

main() {
  install_missing
  mkdir -p "$RESULTS"
  build
  # Off-screen drawing, and no key to wait for at the end.
  unset DISPLAY WAYLAND_DISPLAY
  prepare_workdir
  local load_before load_after
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  check_checksums || { echo "Checksums differ: not timing programs that disagree."; exit 1; }
  time_workloads
  load_after=$(cut -d' ' -f1-3 /proc/loadavg)
  echo
  "$PYTHON" "$ROOT/bench/summarize.py" "$RESULTS" "${WORKLOADS[@]}" | tee "$RESULTS/summary.md"
  echo
  echo "Machine: $JOBS cores; load average $load_before before timing, $load_after after." |
    tee -a "$RESULTS/summary.md"
  echo
  echo "Instructions (callgrind, shortened workloads):" | tee -a "$RESULTS/summary.md"
  echo | tee -a "$RESULTS/summary.md"
  bash "$ROOT/bench/instructions.sh" "$BUILD/vortan" "${WORKLOADS[@]}" | tee -a "$RESULTS/summary.md"
  run_micro
}

main "$@"
