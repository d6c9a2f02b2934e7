#!/usr/bin/env bash
# Installs what Kestrova needs, builds it and starts it from its installation folder
# build/stage (under a virtual X server when there is no display).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/install-deps.sh"
bash "$ROOT/scripts/build.sh" "$ROOT/build" -DKESTROVA_BUILD_TESTS=OFF -DKESTROVA_BUILD_BENCH=OFF

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$ROOT/build/stage/kestrova" "$@"
else
  exec xvfb-run -a "$ROOT/build/stage/kestrova" "$@"
fi
