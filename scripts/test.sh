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

# The engine's base and run tests and the job tests once more, instrumented:
# AddressSanitizer with UndefinedBehaviorSanitizer, then ThreadSanitizer, each
# in a tree of its own that builds only those tests. Qt and the other system
# libraries are not instrumented; tests/sanitizers holds what is known of them.
# ZARNEX_SANITIZERS chooses the trees; set it empty to leave them out.
supp=$PWD/tests/sanitizers
for sanitizer in ${ZARNEX_SANITIZERS-address,undefined thread}; do
  san_build=${ZARNEX_SANITIZER_BUILD_PREFIX:-build-san}-${sanitizer%%,*}
  cmake -S . -B "$san_build" -G Ninja -DCMAKE_BUILD_TYPE=Sanitize \
    -DZARNEX_SANITIZE="$sanitizer" >/dev/null
  cmake --build "$san_build" -j"$(nproc)" --target zarnex-sanitizer-tests
  ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0:strict_string_checks=1 \
    LSAN_OPTIONS=suppressions=$supp/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    TSAN_OPTIONS=suppressions=$supp/tsan.supp:halt_on_error=1:second_deadlock_stack=1 \
    ctest --test-dir "$san_build" --output-on-failure -j"$(nproc)" \
    -L '^(base_|run_)|^app_jobs_test$'
done
