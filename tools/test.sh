#!/usr/bin/env bash
# Builds every library, test and benchmark, builds morbelan-bench alone,
# optimised, at build/bench/morbelan-bench, and runs every test headless.
# MORBELAN_SANITIZE=0 builds without the address and undefined-behaviour
# sanitizers. MORBELAN_BUILD=release runs the same tests on an optimised
# Release tree instead (build/release, the benchmark built in it): a test
# that holds only while the code is slow fails there. At its end, also
# when a step fails, it prints the wall time of each phase, so a change can
# see where the time goes.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"

fases=()
fase_actual=""
inicio_fase=""
inicio_total="$(date +%s.%N)"
segundos_desde() { awk -v a="$1" -v b="$(date +%s.%N)" 'BEGIN { printf "%.1f", b - a }'; }
# fase NAME COMMAND...: runs COMMAND as the phase NAME and keeps its time.
fase() {
  fase_actual="$1"
  shift
  inicio_fase="$(date +%s.%N)"
  "$@"
  fases+=("$fase_actual|$(segundos_desde "$inicio_fase")|ok")
  fase_actual=""
}
pid_bench=""
resumen() {
  local rc=$?
  if [ -n "$pid_bench" ]; then
    kill -- "-$pid_bench" 2>/dev/null || true
  fi
  if [ -n "$fase_actual" ]; then
    fases+=("$fase_actual|$(segundos_desde "$inicio_fase")|FAILED (exit $rc)")
  fi
  echo
  echo "Phase times (wall clock, seconds):"
  local f nombre seg estado
  for f in "${fases[@]}"; do
    IFS='|' read -r nombre seg estado <<<"$f"
    printf '  %-18s %9s  %s\n' "$nombre" "$seg" "$estado"
  done
  printf '  %-18s %9s  %s\n' total "$(segundos_desde "$inicio_total")" \
    "$([ "$rc" -eq 0 ] && echo ok || echo "FAILED (exit $rc)")"
}
trap resumen EXIT

fase packages "$raiz/tools/deps.sh"
export QT_QPA_PLATFORM=offscreen
# One test more than processors: the window journeys wait on the event loop,
# on their servers and on the programs they start, and leave a processor
# idle a sixth of the time at one test per processor.
trabajos=$(( $(nproc) + 1 ))
# A test program runs its cases in one process; count them all.
contar_casos() {
  awk '/^\[  PASSED  \] [0-9]+ tests?\./ { n += $4 } END { printf "\nGoogleTest cases passed: %d\n", n }' \
    "$1/Testing/Temporary/LastTest.log"
}
case "${MORBELAN_BUILD:-debug}" in
  debug) ;;
  release)
    # GCC's -O3 diagnostics give false positives in the standard library's
    # inlined copies: -Werror stays with the debug tree.
    dir="$raiz/build/release"
    fase "configure release" cmake -S "$raiz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMORBELAN_WERROR=OFF -DMORBELAN_BUILD_TESTS=ON
    fase "build release" cmake --build "$dir"
    fase tests ctest --test-dir "$dir" --output-on-failure --timeout 900 -j "$trabajos"
    contar_casos "$dir"
    exit 0
    ;;
  *)
    echo "MORBELAN_BUILD is debug (the default) or release, not '$MORBELAN_BUILD'" >&2
    exit 2
    ;;
esac
san="${MORBELAN_SANITIZE:-1}"
dir="$raiz/build/test-san$san"
fase "configure debug" cmake -S "$raiz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DMORBELAN_SANITIZE="$([ "$san" = 1 ] && echo ON || echo OFF)" -DMORBELAN_WERROR=ON
fase "build debug" cmake --build "$dir"
# The command-line benchmark: a Release tree with only what it needs. The
# debug tree above holds the warnings to -Werror; GCC's -O3 diagnostics give
# false positives in the standard library's inlined copies.
bench="$raiz/build/bench"
fase "configure bench" cmake -S "$raiz" -B "$bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMORBELAN_BUILD_APP=OFF -DMORBELAN_BUILD_TESTS=OFF -DMORBELAN_WERROR=OFF
# It builds beside the tests, at the lowest priority: the window journeys
# wait on the event loop and leave the processors idle part of the time.
# Its log is shown if it fails; it is stopped if the command ends first.
registro_bench="$bench/construccion.log"
setsid bash -c 'inicio=$(date +%s)
  nice -n 19 cmake --build "$1" --target morbelan-bench
  rc=$?
  echo "$(( $(date +%s) - inicio ))" >"$1/segundos-construccion"
  exit $rc' _ "$bench" >"$registro_bench" 2>&1 &
pid_bench=$!
esperar_bench() {
  local rc=0
  wait "$pid_bench" || rc=$?
  pid_bench=""
  if [ "$rc" -ne 0 ]; then
    cat "$registro_bench"
    return "$rc"
  fi
  echo "morbelan-bench built in $(cat "$bench/segundos-construccion") s, beside the tests."
}
# The address sanitizer hands freed pages back to the system every few
# seconds; the next allocations fault them in again, and on a virtual
# machine those faults and the flushes they need cost a fifth of the tests'
# time in the kernel. A test process is short: it keeps its pages.
# What is checked, and the reports, are the same.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_release_to_os_interval_ms=-1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
# The fuzz targets' corpora are replayed among the tests, in this tree.
fase tests ctest --test-dir "$dir" --output-on-failure --timeout 900 -j "$trabajos"
fase "bench (rest)" esperar_bench
contar_casos "$dir"
