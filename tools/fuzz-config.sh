#!/usr/bin/env bash
# Configures the fuzz tree (default build/fuzz): clang, libFuzzer with the
# address and undefined-behaviour sanitizers, only the libraries the fuzz
# targets need.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$raiz/build/fuzz}"
"$raiz/tools/deps.sh" --fuzz
cmake -S "$raiz" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DMORBELAN_FUZZ=ON \
  -DMORBELAN_BUILD_APP=OFF -DMORBELAN_BUILD_TESTS=OFF -DMORBELAN_BUILD_BENCH=OFF >/dev/null
