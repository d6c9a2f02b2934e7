#!/usr/bin/env bash
# Configures and builds the checked build: clang-14 with AddressSanitizer and
# UndefinedBehaviorSanitizer, the libraries instrumented for libFuzzer. The sanitized
# tests and the fuzz targets of the file readers come from this one build.
#   build-checked.sh <folder> [target]   (all targets unless one is named)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$1"
TARGET="${2:-all}"

# Line tables are enough for the sanitizers' stack traces.
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_CXX_COMPILER="$(command -v clang++-14)" \
    -DKESTROVA_FUZZ=ON -DKESTROVA_BUILD_TESTS=ON -DKESTROVA_BUILD_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG"
cmake --build "$BUILD_DIR" --target "$TARGET" --parallel "$(nproc)"
