#!/usr/bin/env bash
# Installs what Kestrova needs, then builds and runs every test twice: a normal build,
# then a build with AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzz targets
# of the file readers (scripts/fuzz.sh).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
JOBS="$(nproc)"

echo "== normal build"
bash "$ROOT/scripts/build.sh" "$ROOT/build"
ctest --test-dir "$ROOT/build" --output-on-failure --parallel "$JOBS"

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
bash "$ROOT/scripts/build.sh" "$ROOT/build-asan" -DKESTROVA_SANITIZE=ON -DKESTROVA_BUILD_BENCH=OFF
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$ROOT/build-asan" --output-on-failure --parallel "$JOBS"

echo "== libFuzzer targets of the file readers: their corpora, then 30 s each"
bash "$ROOT/scripts/fuzz.sh" 30
