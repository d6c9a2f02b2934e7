#!/usr/bin/env bash
# Builds the libFuzzer targets of the file readers with clang and runs each of them:
#   fuzz.sh [seconds-per-target] [--replay]
# Every target first runs each file of its committed corpus (tests/data/fuzz/<target>/)
# once, then fuzzes for the given seconds (default 60) on a copy of that corpus in the
# build folder, where new inputs and findings go. With --replay only the corpus runs.
# The targets come from the checked build of scripts/build-checked.sh, which the
# sanitized tests share: FUZZ_BUILD_DIR chooses its folder (default build-asan),
# FUZZ_JOBS how many targets run at once.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-asan}"
SECONDS_PER_TARGET=60
REPLAY_ONLY=0
for arg in "$@"; do
  case "$arg" in
    --replay) REPLAY_ONLY=1 ;;
    *[!0-9]* | "") echo "usage: $0 [seconds-per-target] [--replay]" >&2; exit 2 ;;
    *) SECONDS_PER_TARGET="$arg" ;;
  esac
done
JOBS="${FUZZ_JOBS:-$(nproc)}"
SEEDS="$ROOT/tests/data/fuzz"
WORK="$BUILD_DIR/fuzz-work"

echo "== libFuzzer build"
bash "$ROOT/scripts/build-checked.sh" "$BUILD_DIR" kestrova_fuzz_targets

export ASAN_OPTIONS="abort_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
LIMITS=(-rss_limit_mb=2048 -timeout=10 -print_final_stats=1)

# The files a target starts from: its own seeds and, for DXF, the sample drawings.
seed_files() {
  find "$SEEDS/$1" -type f
  case "$1" in
    dxf_fuzz) find "$ROOT/tests/data/dxf" -maxdepth 1 -type f -iname '*.dxf' ;;
  esac
}

# Runs one target; its output goes to WORK/<target>.log.
run_target() {
  local target="$1" binary="$BUILD_DIR/fuzz/$1"
  local corpus="$WORK/$target/corpus" artifacts="$WORK/$target/findings"
  mkdir -p "$corpus" "$artifacts"
  {
    echo "-- $target: replay of the committed corpus"
    seed_files "$target" | xargs "$binary" "${LIMITS[@]}"
    if [ "$REPLAY_ONLY" -eq 0 ] && [ "$SECONDS_PER_TARGET" -gt 0 ]; then
      echo "-- $target: fuzzing for $SECONDS_PER_TARGET s"
      seed_files "$target" | xargs cp -n -t "$corpus/"
      # Longer regression inputs run whole in the replay; mutating them would only slow the search.
      "$binary" "${LIMITS[@]}" -max_len=32768 -max_total_time="$SECONDS_PER_TARGET" -artifact_prefix="$artifacts/" \
          "$corpus"
    fi
  } >"$WORK/$target.log" 2>&1
}

targets=()
for binary in "$BUILD_DIR"/fuzz/*_fuzz; do
  targets+=("$(basename "$binary")")
done
mkdir -p "$WORK"

echo "== fuzzing ${#targets[@]} targets, $JOBS at a time"
declare -A pids=()
failed=()
wait_for() {
  local target="$1"
  if wait "${pids[$target]}"; then
    echo "$target: $(grep -c '^Executed ' "$WORK/$target.log") inputs replayed;" \
         "$(grep -E '^#[0-9]+\s' "$WORK/$target.log" | tail -1)"
  else
    failed+=("$target")
    echo "$target: FAILED; the last lines of $WORK/$target.log:"
    tail -40 "$WORK/$target.log"
  fi
  unset "pids[$target]"
}
running=()
for target in "${targets[@]}"; do
  run_target "$target" &
  pids[$target]=$!
  running+=("$target")
  if [ "${#running[@]}" -ge "$JOBS" ]; then
    wait_for "${running[0]}"
    running=("${running[@]:1}")
  fi
done
for target in "${running[@]}"; do
  wait_for "$target"
done

echo "fuzz: $(( ${#targets[@]} - ${#failed[@]} )) passed, ${#failed[@]} failed"
[ "${#failed[@]}" -eq 0 ]
