#!/usr/bin/env bash
# Installs what Kestrova needs, then builds and runs every test twice: a normal build,
# then the checked build with AddressSanitizer and UndefinedBehaviorSanitizer, whose
# libraries also serve the fuzz targets of the file readers (scripts/fuzz.sh).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
JOBS="$(nproc)"

# Runs the tests of one build folder: each test program once, every case of it listed
# with its result, the whole output of a program that failed.
run_tests() {
  local status=0
  ctest --test-dir "$1" --output-on-failure --parallel "$JOBS" || status=$?
  grep -E '^[0-9]+/[0-9]+ Test: |^\[ +(OK|FAILED|SKIPPED) +\] [^ ]+\.[^ ]+' \
      "$1/Testing/Temporary/LastTest.log" || true
  return "$status"
}

echo "== normal build"
bash "$ROOT/scripts/build.sh" "$ROOT/build" -DKESTROVA_BUILD_TESTS=ON
run_tests "$ROOT/build"

echo "== checked build: AddressSanitizer and UndefinedBehaviorSanitizer, libFuzzer"
bash "$ROOT/scripts/build-checked.sh" "$ROOT/build-asan"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_tests "$ROOT/build-asan"

echo "== libFuzzer targets of the file readers: their corpora, then 30 s each"
FUZZ_BUILD_DIR="$ROOT/build-asan" bash "$ROOT/scripts/fuzz.sh" 30
