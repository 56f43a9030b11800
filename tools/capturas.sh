#!/usr/bin/env bash
# Pictures of the program as a user walks it, for a person to look at: the
# real program under Xvfb at 1280x800 with a fresh program folder opens the
# sample school through its file dialog, visits every data tab and the
# general parameters, generates the timetable, shows the six timetable
# tabs, drags a session onto a taken cell, undoes it and opens the print
# preview. One PNG per screen.
#
# With --tecleo the walk is instead a school typed in from nothing: a new
# timetable, a start time refused and mended in the general parameters,
# subject names typed into the empty grid; then the sample school's subject
# lines: one typed and left with Down, an error under a filter and its
# jump, a line suppressed with Ctrl+S and brought back with Ctrl+R; a line
# typed with Enter alone, Insert given up, Ctrl+S and Ctrl+R in place, a
# repeated subject abbreviation refused where typed, the find window.
#
# With --idioma the sample school is walked in "ingles" (data tabs, the
# generation, timetables, reports, the session and preference panels, a
# menu, the help window) and then again back in "castellano".
#
# With --desplazadas the walk drags a lesson of group 4ºB onto a taken
# hour, lets the generator place the displaced lesson again from the change
# viewer, and undoes the whole move.
#
# With --semana the sample school is generated, a few teachers are given a
# prohibited window in their preference codes, and a day is inserted through
# the general parameters: the message, the lessons taken out, the new week.
#
# With --combinar the sample school is generated and merged with itself into
# the same hours: the wizard's warning before, the summary after.
#
# With --combinado the merged timetable is shown under "Ver solo Solución",
# then "Sin colocar" while the first teacher is deleted in Profesores.
#
# With --rutas the sample school is generated, saved deep in folders with
# long names and chosen twice in the merge wizard: the files, a path's tool
# tip, the question about the one file twice, the second page; then a copy
# under a path longer than 255 characters opened, and the Historia menu.
#
# With --valores the sample school's data tabs are reached one by one with
# Ctrl+Tab, and values the data cannot hold are typed and refused: a start
# time out of the day, an extra period, an emptied number box left with
# Tab, hours beyond the week, a classroom
# that does not exist given to "Reemplazar todo" (then one that does).
#
# With --intercambio the exchange windows are walked off their main road on
# the sample school: a merge with a first hour emptied, then one past the
# day and its question answered with Enter (No); the program's own exchange
# files exported, copied into Import and imported back (the wizard, the end
# of the import, the music room's marks); the export wizard waiting for a
# converter, then Cerrar; the cloud store's OK with no name.
#
# With --correo the sample school is generated and its e-mail window sends
# five teachers' timetables to a slow mail server on this machine: the
# window while it sends, Cancelar, the account, the window after it; then
# the teacher export waiting for servers that never answer, and Cancelar.
#
# With --correo-cuenta the sample school is generated and its e-mail window
# sends twice to a mail server on this machine that answers each message
# 2 s after taking it: two teachers sent whole, then three more cancelled
# while the server holds the first message; each account and the window;
# then the window opened again, those sent left unmarked and named; Marcar
# todos and Enviar: the question naming them before a second copy.
#
# With --activar the sample school is generated and, from a subject line of
# the data frame, the timetable is activated by a click on its current tab;
# a line is suppressed with Ctrl+S, Ctrl+R is pressed in the timetable and
# then in the lines grid, the preferences window beside the line.
#
# With --fila the sample school is generated; the seventh subject line is
# picked, the timetable entered by a click on a lesson and left by a click
# on the lines tab; then an unknown teacher is typed into that line and the
# timetable clicked: the keys stay on the line, the error is listed.
#
# With --ajustes the sample school is generated; in a teacher's timetable a
# lesson is cut with Ctrl+X and pasted by keys on a free hour, an hour swap
# fills the hour it came from, Deshacer is refused with its message; then
# the group tab, and a lesson fixed with Ctrl+F.
#
# With --impresion the sample school is generated and printed as a user
# leaves the main road: a list of nobody, a list too long, a sheet too small
# (C10: the message, the dialog back on the paper), three timetables across
# A4 (printed two across, with the notice), the preview, a
# PDF saved into a folder that does not exist, and printed to a PDF file
# over an older one on a full disk (the print dialog, the question, the
# message).
#
# With --celdas the sample school is generated and its teachers printed
# with Conf. celda's "Modelo 2" and five lines: upright, across and in
# colour, each preview on its first page and the religion teacher's, and
# saved as a PDF beside the pictures.
#
# With --listas a school of the bench whose names differ only at their end
# (`morbelan-bench ejemplo --school parecidos`: classes of two hours, rooms
# two groups share) is opened instead and generated, and its teachers
# printed two to a sheet with Modelo 2 on A4 and Octavilla (one line) and
# Letter (three lines): each preview on its
# first page, on a page whose list gives a class of two hours and on one
# whose list goes on, saved as a PDF beside the pictures; then the teachers'
# and the groups' overviews on screen and printed on Octavilla upright, and
# the teachers on A4 with margins of 40 mm.
#
# With --aldia the sample school is generated, automatic reorganisation is
# turned off and a line of another group gets one hour more; in group 4ºB's
# timetable a lesson is dragged onto a taken hour and "Poner desplazadas
# (Generar)" pressed: the sessions are brought up to date with the data
# first (message, removed lessons), the run places the displaced lesson,
# one Deshacer takes the move back, and the timetable is saved.
#
# With --nube the cloud dialogs are walked against a store on this machine:
# Enter on a stored name, "Borrar archivo" (both asked, No the default), a
# timetable opened, edited, saved, and its name opened again; a damaged copy
# of it in the store refused, and an upload to a slow store cancelled.
#
# With --vistas the sample school is generated; the window left after the
# run, a lesson clicked, the lines walked down a page, Down in Nombres de
# asig; a generation started from the teachers tab with Sincro ticked (the
# views after it, the teachers walked); an "x" typed under a lesson of the
# teacher shown, then the timetable clicked, under the advanced generation
# (the message, the "x" drawn in the cell) and the classic one (the lesson
# taken out and listed); then the first hour deleted through the general
# parameters: the lessons taken out, the dialog still open on the new week,
# the new week.
#
# With --combinado the sample school is merged with itself into the same
# hours and shown under "Ver solo Solución"; then a teacher is deleted with
# "Sin colocar" on show.
#
# With --rejillas the sample school is generated; a teacher's lines in
# Profesores: after the timetable is clicked and back by another line, Down
# past the last line, a cell typed; Down in Nombres de asig from Abrev, a
# typed name and the last column; Ctrl+End in the subject lines, then their
# first line with every column in sight.
#
# With --matriz the sample school is generated, a line deleted, and a placed
# line dragged in the Pr/Gr/As matrix to a teacher free at its hours; the
# timetable clicked shows its lessons on the hours they had.
#
# With --carpeta the program folder is one an earlier run used, with a
# language file, a reference table and the general template missing and
# Morbelan.ini damaged: the one message of what was put back; then its disk
# fills up and the sample school is opened (the one notice of the working
# tables kept in memory), the teachers tab shown, generated and saved; last
# a second copy started on the same folder is told who holds it.
#
# With --salvar an unknown classroom is typed into a line of the sample
# school and Salvar horario writes the data as typed (the message says so);
# then the school's folder takes no new file (the message names it), and
# the file is written by another program before Salvar horario asks.
#
# With --sin-configuracion the sample school is generated and written beside
# itself with an hour more and with half hours, without settings files; each
# is opened, its group timetable shown to the last hour and previewed; then
# half hours are switched on in the sample's general parameters.
#
# Usage: tools/capturas.sh [--tecleo | --idioma | --desplazadas | --semana | --combinar |
#                           --rutas | --valores | --correo | --correo-cuenta | --activar |
#                           --fila | --ajustes | --generar | --intercambio | --impresion | --celdas | --listas |
#                           --aldia | --nube | --vistas | --combinado | --rejillas | --matriz |
#                           --carpeta | --salvar | --sin-configuracion] [FOLDER]
#                           (default: a new temporary folder)
# The X display is :99 unless MORBELAN_PANTALLA names another (":13").
set -euo pipefail
raiz="$(cd "$(dirname "$0")/.." && pwd)"
modo=()
case "${1:-}" in
  # Any mode of the walk's table (tests/app/capturas.cpp); the program
  # refuses, listing them, one it does not know.
  --*)
    modo=("$1")
    shift
    ;;
esac
carpeta="${1:-$(mktemp -d /tmp/morbelan-capturas.XXXXXX)}"
mkdir -p "$carpeta"
carpeta="$(cd "$carpeta" && pwd)"
pantalla="${MORBELAN_PANTALLA:-:99}"

# What the walk needs besides the build: the virtual screen and the tools
# to look at it.
faltan=()
for p in xvfb imagemagick xdotool x11-utils; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
done
if [ ${#faltan[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${faltan[@]}"
fi
"$raiz/tools/deps.sh"

# The same tree as tools/test.sh, so the compiler cache is shared.
arbol="$raiz/build/test-san1"
cmake -S "$raiz" -B "$arbol" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMORBELAN_SANITIZE=ON \
  -DMORBELAN_WERROR=ON >/dev/null
cmake --build "$arbol" --target morbelan-capturas -- -l 14

trabajo="$(mktemp -d /tmp/morbelan-capturas-home.XXXXXX)"
Xvfb "$pantalla" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$trabajo"' EXIT
for _ in $(seq 50); do
  xdpyinfo -display "$pantalla" >/dev/null 2>&1 && break
  sleep 0.1
done

# A copy of the sample school, so that nothing the walk saves touches it.
# The settings file beside it holds its clock times and panel sizes.
cp "$raiz/resources/ejemplos/instituto-ejemplo.DAT" "$raiz/resources/ejemplos/instituto-ejemplo.CFG" \
  "$trabajo/"
mkdir -p "$trabajo/programa"
escuela="$trabajo/instituto-ejemplo.DAT"
if [ "${modo[*]-}" = "--listas" ]; then
  cmake --build "$arbol" --target morbelan-bench -- -l 14
  "$arbol/morbelan-bench" ejemplo --school parecidos --out "$trabajo/parecidos.DAT" >/dev/null
  escuela="$trabajo/parecidos.DAT"
fi
estado=0
DISPLAY="$pantalla" QT_QPA_PLATFORM=xcb MORBELAN_HOME="$trabajo/programa" \
  ASAN_OPTIONS=detect_leaks=0 \
  "$arbol/tests/app/morbelan-capturas" "$carpeta" "$escuela" ${modo[@]+"${modo[@]}"} || estado=$?
echo "Pictures in $carpeta ($(find "$carpeta" -name '*.png' | wc -l) PNG files)"
exit "$estado"
