#!/usr/bin/env bash
# Times our generator against the peer (`fet-cl`, the open-source timetabler
# packaged in Debian as `fet`; install it for the bench only) on the same
# schools, and prints the tables of bench/README.md.
#
#   bench/comparar-par.sh BEFORE [AFTER]
#
# BEFORE and AFTER are morbelan-bench binaries (Release builds). Every
# school, power and seed runs RUNS times, the binaries and the peer in turn
# (A B P A B P ...), each a whole process timed from outside (wall and user
# CPU seconds). Ours is `generar --in S.DAT --power P --seed N --out X.DAT`;
# the peer is `fet-cl --inputfile=S.fet` with its six random seeds set to N
# (it has no power, so its runs are the same for both powers and are taken
# once per school and seed). The timetables of BEFORE and AFTER are compared
# byte for byte. The machine's load average is printed before each school.
#
# Schools: cruzado30 and cruzado20 (bench/escuelas, the timetable files and
# the peer's own files), the bench's hard and full40 and the family at the
# sizes of FAMILY, written by `ejemplo` and `par` of the newest binary that
# has `par` (AFTER, else BEFORE, else build/bench/morbelan-bench).
#
# Environment: RUNS (3), SEEDS ("1 2 3"), POWERS ("5 6"), SCHOOLS (all of
# the above), FAMILY ("cruzado30-6 cruzado30-10"), OUR_LIMIT (600 s) and
# PEER_LIMIT (300 s) per run, WORK (a new temporary folder, kept: raw.tsv
# holds every run).
set -euo pipefail

raiz="$(cd "$(dirname "$0")/.." && pwd)"
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BEFORE [AFTER]" >&2
  exit 2
fi
antes="$(realpath "$1")"
despues="${2:+$(realpath "$2")}"
for b in "$antes" ${despues:+"$despues"}; do
  [ -x "$b" ] || { echo "$0: $b is not an executable" >&2; exit 2; }
done
command -v fet-cl >/dev/null || { echo "$0: fet-cl not found (apt-get install fet)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "$0: /usr/bin/time not found (apt-get install time)" >&2; exit 2; }

RUNS="${RUNS:-3}"
SEEDS="${SEEDS:-1 2 3}"
POWERS="${POWERS:-5 6}"
FAMILY="${FAMILY:-cruzado30-6 cruzado30-10}"
SCHOOLS="${SCHOOLS:-cruzado30 cruzado20 hard full40 $FAMILY}"
OUR_LIMIT="${OUR_LIMIT:-600}"
PEER_LIMIT="${PEER_LIMIT:-300}"
WORK="${WORK:-$(mktemp -d /tmp/comparar-par.XXXXXX)}"
mkdir -p "$WORK"

# The binary that writes the inputs: the newest one that knows `par`.
escritor=""
for b in ${despues:+"$despues"} "$antes" "$raiz/build/bench/morbelan-bench"; do
  if [ -x "$b" ] && { "$b" 2>&1 || true; } | grep -q "morbelan-bench par "; then
    escritor="$b"
    break
  fi
done
[ -n "$escritor" ] || { echo "$0: no binary writes the peer's files (morbelan-bench par)" >&2; exit 2; }

carga() { cut -d' ' -f1-3 /proc/loadavg; }

# Inputs: S.DAT and S.fet for every school.
for s in $SCHOOLS; do
  if [ -f "$raiz/bench/escuelas/$s.DAT" ]; then
    cp "$raiz/bench/escuelas/$s.DAT" "$raiz/bench/escuelas/$s.fet" "$WORK/"
  else
    "$escritor" ejemplo --school "$s" --out "$WORK/$s.DAT" >/dev/null
    "$escritor" par --school "$s" --out "$WORK/$s.fet" >/dev/null 2>"$WORK/$s.par.txt"
  fi
done

crudo="$WORK/raw.tsv"
printf 'school\tpower\tseed\trun\twho\twall\tuser\tunplaced\tload\n' >"$crudo"

# Ours: one timed run; appends a row. $1 label, $2 binary, $3 school, $4 power, $5 seed, $6 run.
nuestro() {
  local quien="$1" bin="$2" s="$3" p="$4" n="$5" r="$6" t j
  t="$WORK/time.txt"
  j="$(/usr/bin/time -o "$t" -f '%e %U' timeout "$OUR_LIMIT" "$bin" generar --in "$WORK/$s.DAT" \
    --power "$p" --seed "$n" --out "$WORK/$s.$p.$n.$quien.DAT" 2>/dev/null || true)"
  local sin pared usuario
  sin="$(sed -n 's/.*"unplaced":\([0-9]*\).*/\1/p' <<<"$j")"
  [ -n "$sin" ] || sin="stopped"
  # time puts the exit status of a failed run on a line of its own.
  read -r pared usuario < <(tail -n 1 "$t") || true
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$s" "$p" "$n" "$r" "$quien" "${pared:-nan}" \
    "${usuario:-nan}" "$sin" "$(carga | cut -d' ' -f1)" >>"$crudo"
}

# The peer: one timed run; unplaced = activities it did not place (0 when
# it reports success).
par() {
  local s="$1" n="$2" r="$3" d="$WORK/fet" t="$WORK/time.txt" salida sin pared usuario
  rm -rf "$d"
  mkdir -p "$d"
  local no=(--writetimetableconflicts=false --writetimetablesstatistics=false
    --writetimetablesxml=false --writetimetablesdayshorizontal=false
    --writetimetablesdaysvertical=false --writetimetablestimehorizontal=false
    --writetimetablestimevertical=false --writetimetablessubgroups=false
    --writetimetablesgroups=false --writetimetablesyears=false --writetimetablesteachers=false
    --writetimetablesteachersfreeperiods=false --writetimetablesrooms=false
    --writetimetablessubjects=false --writetimetablesactivitytags=false
    --writetimetablesactivities=false --warnsubgroupswiththesameactivities=false)
  salida="$(/usr/bin/time -o "$t" -f '%e %U' fet-cl --inputfile="$WORK/$s.fet" --outputdir="$d" \
    --htmllevel=0 --timelimitseconds="$PEER_LIMIT" "${no[@]}" \
    --randomseeds10="$n" --randomseeds11="$n" --randomseeds12="$n" \
    --randomseeds20="$n" --randomseeds21="$n" --randomseeds22="$n" 2>&1 || true)"
  if grep -q "Simulation successful" <<<"$salida"; then
    sin=0
  else
    local total hechas
    total="$(grep -c '<Activity>' "$WORK/$s.fet")"
    hechas="$(grep -o 'reached [0-9]*' "$d/logs/max_placed_activities.txt" 2>/dev/null | tail -1 |
      cut -d' ' -f2)"
    sin=$((total - ${hechas:-0}))
  fi
  read -r pared usuario < <(tail -n 1 "$t") || true
  printf '%s\t-\t%s\t%s\tpeer\t%s\t%s\t%s\t%s\n' "$s" "$n" "$r" "${pared:-nan}" "${usuario:-nan}" \
    "$sin" "$(carga | cut -d' ' -f1)" >>"$crudo"
}

echo "sitting from $(date -u '+%F %H:%M') UTC, load average $(carga), $(nproc) processors"
echo "BEFORE $antes"
[ -n "$despues" ] && echo "AFTER  $despues"
echo "peer   fet-cl $(dpkg-query -W -f='${Version}' fet 2>/dev/null || echo '(version unknown)')"
echo "inputs $WORK (written by $escritor)"
for s in $SCHOOLS; do
  echo "  $s: load average $(carga) at $(date -u '+%H:%M:%S')"
  for n in $SEEDS; do
    for r in $(seq 1 "$RUNS"); do
      for p in $POWERS; do
        nuestro before "$antes" "$s" "$p" "$n" "$r"
        [ -n "$despues" ] && nuestro after "$despues" "$s" "$p" "$n" "$r"
      done
      par "$s" "$n" "$r"
    done
    for p in $POWERS; do
      if [ -n "$despues" ]; then
        if cmp -s "$WORK/$s.$p.$n.before.DAT" "$WORK/$s.$p.$n.after.DAT"; then
          printf '%s\t%s\t%s\tsame\n' "$s" "$p" "$n" >>"$WORK/bytes.tsv"
        else
          printf '%s\t%s\t%s\tDIFFERENT\n' "$s" "$p" "$n" >>"$WORK/bytes.tsv"
        fi
      fi
    done
  done
done
echo "sitting ended $(date -u '+%F %H:%M') UTC, load average $(carga)"
echo

python3 - "$crudo" "$WORK/bytes.tsv" "$POWERS" <<'EOF'
import csv, statistics, sys
filas = list(csv.DictReader(open(sys.argv[1]), delimiter="\t"))
bytes_ = {}
try:
    for l in open(sys.argv[2]):
        s, p, n, b = l.split()
        bytes_[(s, p, n)] = b
except FileNotFoundError:
    pass
potencias = sys.argv[3].split()
quienes = [q for q in ("before", "after") if any(f["who"] == q for f in filas)]

def num(x):
    try:
        return float(x)
    except ValueError:
        return float("nan")

def mediana(xs):
    xs = [x for x in xs if x == x]
    return statistics.median(xs) if xs else float("nan")

def sel(s, p, n, q):
    return [f for f in filas if f["school"] == s and f["seed"] == n and f["who"] == q
            and (q == "peer" or f["power"] == p)]

def sin(fs):
    v = sorted({f["unplaced"] for f in fs})
    return "/".join(v) if v else "-"

escuelas = list(dict.fromkeys(f["school"] for f in filas))
semillas = list(dict.fromkeys(f["seed"] for f in filas))
cab = ["school", "power", "seed"]
for q in quienes:
    cab += [f"{q} wall s", f"{q} user s", f"{q} unplaced"]
cab += ["peer wall s", "peer user s", "peer unplaced"]
cab += [f"{q} / peer wall" for q in quienes]
if len(quienes) == 2:
    cab += ["after / before wall", "after / before user", "bytes"]
print("| " + " | ".join(cab) + " |")
print("|" + "---|" * len(cab))
resumen = {}
for s in escuelas:
    for p in potencias:
        for n in semillas:
            fila = [s, p, n]
            med = {}
            for q in quienes + ["peer"]:
                fs = sel(s, p, n, q)
                med[q] = (mediana([num(f["wall"]) for f in fs]), mediana([num(f["user"]) for f in fs]))
                resumen.setdefault((s, p, q), []).append(med[q])
                fila += [f"{med[q][0]:.3f}", f"{med[q][1]:.3f}", sin(fs)]
            fila += [f"{med[q][0] / med['peer'][0]:.2f}" for q in quienes]
            if len(quienes) == 2:
                fila += [f"{med['after'][0] / med['before'][0]:.3f}",
                         f"{med['after'][1] / med['before'][1]:.3f}", bytes_.get((s, p, n), "-")]
            print("| " + " | ".join(fila) + " |")
print()
print("Per school and power, the median over the seeds of each seed's median:")
print()
cab = ["school", "power"] + [f"{q} wall s" for q in quienes] + [f"{q} user s" for q in quienes]
cab += ["peer wall s", "peer user s"] + [f"{q} / peer wall" for q in quienes] + [f"{q} / peer user" for q in quienes]
print("| " + " | ".join(cab) + " |")
print("|" + "---|" * len(cab))
for s in escuelas:
    for p in potencias:
        m = {q: (mediana([x[0] for x in resumen[(s, p, q)]]), mediana([x[1] for x in resumen[(s, p, q)]]))
             for q in quienes + ["peer"]}
        fila = [s, p] + [f"{m[q][0]:.3f}" for q in quienes] + [f"{m[q][1]:.3f}" for q in quienes]
        fila += [f"{m['peer'][0]:.3f}", f"{m['peer'][1]:.3f}"]
        fila += [f"{m[q][0] / m['peer'][0]:.2f}" for q in quienes]
        fila += [f"{m[q][1] / m['peer'][1]:.2f}" for q in quienes]
        print("| " + " | ".join(fila) + " |")
EOF
echo
echo "raw runs: $crudo"
