#pragma once
// The commands of morbelan-bench, one source file each. A command gets the
// arguments that follow its name, prints its result on stdout (one JSON
// line) and its refusals on stderr, and returns the exit status.

// archivo --in A.DAT --out B.DAT [--repeat N]: loads A through the
// timetable-file reader and writes B through its writer, N times.
int ComandoArchivo(int argc, char** argv);

// generar [--in A.DAT] [--out B.DAT] [--school ...] [--seed N] [--mode NAME]
// [--power P] [--minutes-per-session M]: runs the generator headless.
int ComandoGenerar(int argc, char** argv);

// ejemplo [--school medium|fullN] --out A.DAT: writes a sample school, its
// data without a solution, as a timetable file.
int ComandoEjemplo(int argc, char** argv);

// determinismo [--table T]... [--school S] [--record]: runs the determinism
// tables' rows and compares each written timetable's SHA-256 with the
// recorded one; --record prints the rows with the hashes of this build.
int ComandoDeterminismo(int argc, char** argv);

// horarios --in A.DAT --kind profes|grupos|aulas --pdf OUT.pdf [--texto
// OUT.txt]: the overview of a solved file as a PDF and, with --texto, its
// clipboard text (only in the build with Qt, which draws the PDF).
int ComandoHorarios(int argc, char** argv);
