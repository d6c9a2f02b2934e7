#!/usr/bin/env bash
# Configures and builds one build folder: build.sh <folder> [extra cmake arguments].
# Optimised without debug information, which nobody reads in the tests and which would
# cost a good part of the build time; a developer who debugs passes
# -DCMAKE_BUILD_TYPE=Debug or RelWithDebInfo.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="$1"
shift

cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" "$@"
cmake --build "$BUILD_DIR" --parallel "$(nproc)"
