#!/usr/bin/env bash
# Builds every library, test and benchmark, builds morbelan-bench alone,
# optimised, at build/bench/morbelan-bench, and runs every test headless.
# MORBELAN_SANITIZE=0 builds without the address and undefined-behaviour
# sanitizers.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/tools/deps.sh"
san="${MORBELAN_SANITIZE:-1}"
dir="$raiz/build/test-san$san"
cmake -S "$raiz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DMORBELAN_SANITIZE="$([ "$san" = 1 ] && echo ON || echo OFF)" -DMORBELAN_WERROR=ON
cmake --build "$dir"
# The command-line benchmark: a Release tree with only what it needs. The
# debug tree above holds the warnings to -Werror; GCC's -O3 diagnostics give
# false positives in the standard library's inlined copies.
bench="$raiz/build/bench"
cmake -S "$raiz" -B "$bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORBELAN_BUILD_APP=OFF \
  -DMORBELAN_BUILD_TESTS=OFF -DMORBELAN_WERROR=OFF
cmake --build "$bench" --target morbelan-bench
# The fuzz targets: a clang tree of their own, so the build above keeps its
# compiler; their corpora are replayed after the tests.
fuzz="$raiz/build/fuzz"
if command -v clang++ >/dev/null 2>&1; then
  "$raiz/tools/fuzz-config.sh" "$fuzz"
  cmake --build "$fuzz"
fi

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# The corpus replays first, so the suite's own summary closes the output.
if [ -x "$fuzz/tests/fuzz/fuzz_archivo" ]; then
  ctest --test-dir "$fuzz" --output-on-failure -j "$(nproc)"
fi
ctest --test-dir "$dir" --output-on-failure --timeout 900 -j "$(nproc)"
