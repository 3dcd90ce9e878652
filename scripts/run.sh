#!/usr/bin/env bash
# Installs what is missing, builds Zarnex and starts it. Arguments are passed on.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${ZARNEX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
if [ -x "$build/bin/zarnex" ]; then
  exec "$build/bin/zarnex" "$@"
fi
# Without a window (a build without QtWidgets), the command line stands in.
exec "$build/bin/zarnex-cli" "${@:---help}"
