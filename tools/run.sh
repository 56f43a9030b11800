#!/usr/bin/env bash
# Builds Morbelan and starts it.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
"$raiz/tools/deps.sh"
cmake -S "$raiz" -B "$raiz/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DMORBELAN_BUILD_TESTS=OFF -DMORBELAN_BUILD_BENCH=OFF
cmake --build "$raiz/build/release" --target morbelan
exec "$raiz/build/release/app/morbelan" "$@"
