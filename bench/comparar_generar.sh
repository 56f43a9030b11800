#!/usr/bin/env bash
# Runs `morbelan-bench generar` with two builds in turn on the same schools,
# powers and seeds, checks that both write the same timetable (cmp of the
# --out files) and prints per row the median over RUNS of each build's run
# time (the JSON's "seconds"), of its process CPU time (user + system) and
# the ratio new/old. Exits 1 when a timetable differs or a run fails.
#
#   bench/comparar_generar.sh OLD_BIN NEW_BIN [RUNS]
#
# ROWS overrides what runs: "school power" pairs separated by ";", where a
# school is a .DAT file or a name that `generar --school` knows. The default
# is the two real-shaped schools at power 5 and the bench's own schools.
# SEEDS (default "1 2 3") and SCHOOLS_DIR (default bench/escuelas beside this script)
# may be set too.
set -euo pipefail
if [ $# -lt 2 ]; then
  sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
viejo="$(realpath "$1")"
nuevo="$(realpath "$2")"
veces="${3:-3}"
dir="${SCHOOLS_DIR:-$(cd "$(dirname "$0")" && pwd)/escuelas}"
semillas="${SEEDS:-1 2 3}"
filas="${ROWS:-$dir/cruzado30.DAT 5;$dir/cruzado20.DAT 5;hard 5;full40 3;full55 3}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

mediana() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# corre BIN SCHOOL POWER SEED OUT: one run; prints "seconds cpu".
corre() {
  local bin="$1" escuela="$2" potencia="$3" semilla="$4" salida="$5" origen
  if [ -f "$escuela" ]; then origen=(--in "$escuela"); else origen=(--school "$escuela"); fi
  /usr/bin/time -f '%U %S' -o "$tmp/tiempo" "$bin" generar "${origen[@]}" --power "$potencia" \
    --seed "$semilla" --out "$salida" >"$tmp/json"
  local s cpu
  s="$(sed -n 's/.*"seconds":\([0-9.]*\).*/\1/p' "$tmp/json")"
  cpu="$(awk '{ print $1 + $2 }' "$tmp/tiempo")"
  echo "$s $cpu"
}

echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-12s %5s %4s %10s %10s %7s %10s %10s %7s %s\n' school power seed "old s" "new s" "new/old" \
  "old cpu" "new cpu" "new/old" timetable
fallo=0
IFS=';' read -ra lista <<<"$filas"
for fila in "${lista[@]}"; do
  read -r escuela potencia <<<"$fila"
  nombre="$(basename "$escuela" .DAT)"
  for semilla in $semillas; do
    : >"$tmp/v"
    : >"$tmp/n"
    for ((i = 0; i < veces; i++)); do
      corre "$viejo" "$escuela" "$potencia" "$semilla" "$tmp/viejo.DAT" >>"$tmp/v"
      corre "$nuevo" "$escuela" "$potencia" "$semilla" "$tmp/nuevo.DAT" >>"$tmp/n"
    done
    igual=same
    if ! cmp -s "$tmp/viejo.DAT" "$tmp/nuevo.DAT"; then
      igual=DIFFERENT
      fallo=1
    fi
    vs="$(cut -d' ' -f1 "$tmp/v" | mediana)"
    ns="$(cut -d' ' -f1 "$tmp/n" | mediana)"
    vc="$(cut -d' ' -f2 "$tmp/v" | mediana)"
    nc="$(cut -d' ' -f2 "$tmp/n" | mediana)"
    printf '%-12s %5s %4s %10.3f %10.3f %7.3f %10.2f %10.2f %7.3f %s\n' "$nombre" "$potencia" \
      "$semilla" "$vs" "$ns" "$(awk -v a="$ns" -v b="$vs" 'BEGIN { print a / b }')" "$vc" "$nc" \
      "$(awk -v a="$nc" -v b="$vc" 'BEGIN { print a / b }')" "$igual"
  done
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
exit "$fallo"
