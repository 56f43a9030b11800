#!/usr/bin/env bash
# Fuzzes every target of tests/fuzz for SECONDS (default 60), all at once,
# one core each, niced; then reports per target the executions, the covered
# edges and the findings (crashes, leaks, hangs, memory blow-ups), which are
# kept under build/fuzz/resultados/<date>/<target>/hallazgos. The committed
# corpora are read, never written: new inputs go to a work corpus beside
# the findings. Exits 1 when anything was found.
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
segundos="${1:-60}"
fuzz="$raiz/build/fuzz"
"$raiz/tools/fuzz-config.sh" "$fuzz"
cmake --build "$fuzz" -- -l "$(( $(nproc) * 2 ))"

objetivos=(fuzz_archivo fuzz_solucion fuzz_configuracion fuzz_horario fuzz_dbase fuzz_idioma fuzz_preferencias)
salida="$fuzz/resultados/$(date -u +%Y%m%d-%H%M%S)"
pids=()
for t in "${objetivos[@]}"; do
  mkdir -p "$salida/$t/trabajo" "$salida/$t/hallazgos"
  (
    cd "$salida/$t"
    exec nice -n 10 "$fuzz/tests/fuzz/$t" -max_total_time="$segundos" -print_final_stats=1 \
      -timeout=20 -artifact_prefix="$salida/$t/hallazgos/" \
      "$salida/$t/trabajo" "$raiz/tests/fuzz/corpus/$t" >"$salida/$t/registro.txt" 2>&1
  ) &
  pids+=($!)
done
estados=()
for p in "${pids[@]}"; do
  if wait "$p"; then estados+=(0); else estados+=($?); fi
done

printf '%-20s %14s %10s %10s %9s\n' target executions edges features findings
total=0
for i in "${!objetivos[@]}"; do
  t="${objetivos[$i]}"
  r="$salida/$t/registro.txt"
  ejec=$(sed -n 's/^stat::number_of_executed_units: *//p' "$r" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$r" | tail -1 | cut -d' ' -f2)
  ft=$(grep -o 'ft: [0-9]*' "$r" | tail -1 | cut -d' ' -f2)
  hallazgos=$(find "$salida/$t/hallazgos" -type f | wc -l)
  [ "${estados[$i]}" -eq 0 ] || [ "$hallazgos" -gt 0 ] || hallazgos=1
  total=$((total + hallazgos))
  printf '%-20s %14s %10s %10s %9s\n' "$t" "${ejec:-?}" "${cov:-?}" "${ft:-?}" "$hallazgos"
done
echo "logs and findings: $salida"
[ "$total" -eq 0 ]
