#!/usr/bin/env bash
# Draws the cursors resources/cursors/<id>.png and their hot spots resources/cursors.json
# with the generator in scripts/cursor-art/. Run it after changing a cursor's figure.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

g++ -std=c++20 -O1 -fPIC "$ROOT/scripts/cursor-art/main.cpp" -o "$WORK/cursor-art" \
    $(pkg-config --cflags --libs Qt6Gui)
QT_QPA_PLATFORM=offscreen "$WORK/cursor-art" "$ROOT/resources"
