#!/usr/bin/env bash
# Runs one fuzz target for a while:
#   fuzz/run.sh BUILD_DIR TARGET SECONDS [EXTRA_SEED_DIR...]
# TARGET is tokenizer, interpreter or m3d. The growing corpus is kept in
# BUILD_DIR/fuzz-run/TARGET/corpus, seeded from fuzz/corpus/TARGET and any extra directories;
# inputs that crash, leak or hang are written to BUILD_DIR/fuzz-run/TARGET/artifacts/.
#
# Fuzzed scripts create, overwrite and remove files and directories wherever their names point.
# Where the system allows a private mount namespace, the fuzzer therefore runs in one in which
# everything but its own run directory is read-only.
set -euo pipefail

build=$(realpath "$1")
target=$2
seconds=$3
shift 3
root=$(cd "$(dirname "$0")/.." && pwd)
run="$build/fuzz-run/$target"
mkdir -p "$run/corpus" "$run/artifacts" "$run/tmp"
export TMPDIR="$run/tmp"

dictionary=()
case $target in
  tokenizer | interpreter) dictionary=(-dict="$root/fuzz/script.dict") ;;
esac

command=("$build/${target}_fuzz" "${dictionary[@]}" -max_total_time="$seconds" -timeout=10 -max_len=8192
         -print_final_stats=1 -artifact_prefix="$run/artifacts/"
         "$run/corpus" "$root/fuzz/corpus/$target" "$@")

if unshare --user --map-root-user --mount true 2>/dev/null; then
  exec unshare --user --map-root-user --mount bash -c \
    'mount --bind "$0" "$0" && mount -o remount,bind,ro / && exec "$@"' "$run" "${command[@]}"
fi
echo "fuzz: no private mount namespace here, so fuzzed scripts can write anywhere" >&2
exec "${command[@]}"
