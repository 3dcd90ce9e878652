#!/usr/bin/env bash
# Renders every page of the window offscreen into doc/screenshots/: German and
# English, at 900x600 and 1200x800, each also at device pixel ratio 2 (@2x).
# The pages and dialogs shown are listed in src/app/screenshots/scenes.cpp.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZARNEX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target zarnex-screenshots >/dev/null
out=doc/screenshots
mkdir -p "$out"
rm -f "$out"/*.png
# The pictures show a demo home; the settings page must not name this
# machine's own data folder.
unset XDG_DATA_HOME XDG_CONFIG_HOME
# One large screen, so no window size is limited by it.
platform="offscreen:configfile=$PWD/scripts/screenshots-screen.json"
for lang in de en; do
  for size in 900x600 1200x800; do
    QT_QPA_PLATFORM=$platform "$build/bin/zarnex-screenshots" "$out" "$lang" "$size"
    QT_QPA_PLATFORM=$platform QT_SCALE_FACTOR=2 \
      "$build/bin/zarnex-screenshots" "$out" "$lang" "$size" @2x
  done
done 2> >(grep -v XDG_RUNTIME_DIR >&2)
