// morbelan-bench: headless measurements of the program's own libraries,
// one command per source file, chosen by the first argument.

#include <cstdio>
#include <cstring>

#include "bench/Comandos.h"

namespace {

// Looks up the first argument in a constant table of commands and hands the rest of the line to
// the matching function, whose return value becomes the exit status. The same table feeds the
// usage text, so an entry added there can be run and is listed too.
struct Comando {
  const char* nombre;
  int (*ejecutar)(int argc, char** argv);
  const char* uso;
};

// The last three entries exist only when MORBELAN_HORARIOS is defined; without it their names are
// answered as unknown.
const Comando kComandos[] = {
    {"archivo", ComandoArchivo, "archivo --in A.DAT --out B.DAT [--repeat N]"},
    {"determinismo", ComandoDeterminismo, "determinismo [--table T]... [--school S] [--record]"},
    {"ejemplo", ComandoEjemplo,
     "ejemplo [--school medium|hard|large|siete|medias|fullN|cruzadoP-N[-S]|parecidos[-S]] --out A.DAT [--solved B.DAT] "
     "[--seed N]"},
    {"fundir", ComandoFundir,
     "fundir --in A.DAT --in2 B.DAT --out C.DAT [--first-hours H1,H2]"},
    {"exportar", ComandoExportar, "exportar --in A.DAT --dir D"},
    {"importar", ComandoImportar, "importar --dir D [--old] --out B.DAT"},
    {"generar", ComandoGenerar,
     "generar [--in A.DAT] [--out B.DAT] [--school medium|hard|large|siete|medias|fullN|cruzadoP-N[-S]|parecidos[-S]] "
     "[--seed N] [--mode NAME] [--power P] [--minutes-per-session M] [--advanced] "
     "[--combinations N] [--threads 1..4] [--repeat N]"},
    {"par", ComandoPar, "par (--in A.DAT | --school S) --out X.fet"},
    {"regenerar", ComandoRegenerar,
     "regenerar --in A.DAT --out B.DAT "
     "[--insert-hour K|--delete-hour K|--insert-day K|--delete-day K]"},
#ifdef MORBELAN_HORARIOS
    {"horarios", ComandoHorarios,
     "horarios --in A.DAT [--cfg B.CFG] --out FOLDER [--kind K[,K...]] [--setting S[,S...]] [--examples]"},
    {"teclas", ComandoTeclas, "teclas --in A.DAT [--every N] [--seed S] [--place tabs|WINDOW]"},
    {"paseo", ComandoPaseo,
     "paseo (--in A.DAT | --school S) [--seed N] [--steps K] [--seeds M] [--journey LISTA] [--trace]"},
#endif
};

// Returns 2 so that main can pass it straight on, for a missing command and an unknown one alike.
int Uso() {
  std::fprintf(stderr, "uso: morbelan-bench <orden> [argumentos]\n");
  for (const Comando& c : kComandos) std::fprintf(stderr, "  morbelan-bench %s\n", c.uso);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Uso();
  // Names must match whole and in case. For `morbelan-bench par --in A.DAT` argc is 4, and the
  // command gets 2 arguments, the first being --in.
  for (const Comando& c : kComandos)
    if (std::strcmp(argv[1], c.nombre) == 0) return c.ejecutar(argc - 2, argv + 2);
  std::fprintf(stderr, "morbelan-bench: orden desconocida: %s\n", argv[1]);
  return Uso();
}
