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

// ejemplo [--school S] --out A.DAT: writes a sample school, its
// data without a solution, as a timetable file.
int ComandoEjemplo(int argc, char** argv);

// determinismo [--table T]... [--school S] [--record]: runs the determinism
// tables' rows and compares each written timetable's SHA-256 with the
// recorded one; --record prints the rows with the hashes of this build.
int ComandoDeterminismo(int argc, char** argv);

// regenerar --in A.DAT --out B.DAT [--insert-hour K|--delete-hour K|
// --insert-day K|--delete-day K|--replace-teacher K|--replace-classroom K]
// [--lines N]: the change of the week (K from 1, as in the structure
// dialog) or of N lines, if any, then the regeneration; writes B.
int ComandoRegenerar(int argc, char** argv);
// fundir --in A.DAT --in2 B.DAT --out C.DAT [--first-hours H1,H2]: merges
// two timetable files as the merge wizard does and writes the result.
int ComandoFundir(int argc, char** argv);

// exportar --in A.DAT --dir D: the export and exchange tables of A written
// under the program folder D (D/Export, D/ktemp), the converter played.
int ComandoExportar(int argc, char** argv);

// importar --dir D [--old] --out B.DAT: the exchange folder of D imported as
// the program's own exchange files and written to B; --old: the folder
// Import, as the exchange files of 2001 and before, and the fields of its
// tables that did not come back.
int ComandoImportar(int argc, char** argv);

// par (--in A.DAT | --school S) --out X.fet: the school as the peer
// generator's input file (fet-cl), for timing both on one school.
int ComandoPar(int argc, char** argv);

// horarios --in A.DAT [--cfg B.CFG] --out FOLDER [--kind K,...] [--setting
// S,...] [--examples]: every report kind of the timetable (with its settings file, or the
// one given) made as the program makes it, written into FOLDER/<setting> as
// PDFs and texts and read back lesson by lesson; one line of figures per
// setting and kind, and with --examples the first faults of each on
// stderr (only in the build with Qt, which lays out the pages).
int ComandoHorarios(int argc, char** argv);

// teclas --in A.DAT [--every N] [--seed S] [--place tabs|WINDOW]: every key,
// alone and with Shift, Ctrl, Alt, Ctrl+Shift and AltGr, on every editable
// widget of the main window's data tabs and of the data windows, edited and
// not; a value may change only by typing, Backspace or Delete in an editor,
// or by the command the menus name for the key (only in the build with Qt).
int ComandoTeclas(int argc, char** argv);

// paseo (--in A.DAT | --school S) [--seed N] [--steps K] [--seeds M]
// [--journey LIST] [--trace]: the random journey through the real main
// window (tests/paseo): K steps a seed chooses, checked after each; on a
// failure the seed, the step and the journey cut to the fewest steps that
// still fail, exit 1; else one JSON line (only in the build with Qt).
int ComandoPaseo(int argc, char** argv);
