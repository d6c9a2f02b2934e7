#!/usr/bin/env bash
# Draws the toolbar bitmaps resources/bitmaps/<id>.png from resources/toolbars.json with
# the generator in scripts/toolbar-bitmaps/. Run it after changing a toolbar's buttons.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

g++ -std=c++20 -O1 -fPIC "$ROOT/scripts/toolbar-bitmaps/main.cpp" -o "$WORK/toolbar-bitmaps" \
    $(pkg-config --cflags --libs Qt6Gui)
mkdir -p "$ROOT/resources/bitmaps"
QT_QPA_PLATFORM=offscreen "$WORK/toolbar-bitmaps" "$ROOT/resources/toolbars.json" "$ROOT/resources/bitmaps"
