#!/usr/bin/env bash
# Installs what is missing, builds Zarnex and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Paths below the checkout are hashed relative to it, so a clone in another
# folder reuses the compiler cache of an earlier build.
export CCACHE_BASEDIR="$PWD"
build=${ZARNEX_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"

# libFuzzer targets need clang; they build in a tree of their own and each
# runs for a bounded time.
if [ -f tests/fuzz/CMakeLists.txt ]; then
  fuzz_build=${ZARNEX_FUZZ_BUILD_DIR:-build-fuzz}
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_build" -G Ninja -DZARNEX_FUZZ=ON >/dev/null
  cmake --build "$fuzz_build" -j"$(nproc)"
  ctest --test-dir "$fuzz_build" --output-on-failure
fi
