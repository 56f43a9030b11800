#pragma once
// What the readers of the timetable file share: the old versions are turned
// into the current layout and then go through the current reader's checks.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "storage/Archivo.h"

namespace archivo {

// Blocks of the timetable file, for the messages about a damaged file.
enum Bloque : int {
  B_NOMASIG = 1,
  B_GRUPOS,
  B_PROFES,
  B_AULAS,
  B_LINEAS,
  B_ASIGPROF,
  B_DEPART,
  B_CONCIERTOS,
  B_CONEXIONES,
  B_MATRICES,
  B_NOTASDATOS,
  B_SESIONES,
  B_NOTASSOLUCION,
  B_TEXTOS,
  B_COMENTARIOS,
  NUM_BLOQUES
};

ResultadoArchivo Fallo(FalloArchivo f, std::string detalle = {});
// The file ends before the block it announces.
ResultadoArchivo Corto(int bloque);
ResultadoArchivo ValorMalo(const char* que, int32_t valor);
ResultadoArchivo CabeceraMala();
// "un número de registros" for ValorMalo.
std::string TextoCuenta();

// The header word at the start of `d` (at most 31 characters, beginning
// with "TALVEX-V" ignoring case, version letter "2" or above): false when
// it is not one. `p` ends after the word.
bool LeerPalabraCabecera(std::string_view d, std::size_t& p, char (&palabra)[32]);
// `n` optionally signed decimal integers separated by white space from `p`;
// false when one is missing or does not fit 32 bits. `p` ends after the last
// digit.
bool LeerEnteros(std::string_view d, std::size_t& p, int32_t* v, int n);

// The lines of the free texts in use into the cell-text working table (when
// the data module exists).
void TablaTextosCelda();

// An old timetable file turned into the current layout.
struct ConversionAntigua {
  std::string imagen;  // the same timetable, format "V"
  char palabra[32] = {};
  char version = 0;
  // What the old layout leaves to be done on the loaded model (lookups by
  // abbreviation); none when nothing is.
  std::function<void()> despues;
  bool conSolucion = true;  // the file holds a solution ("H" on)
};

// Whether `d` is a timetable file of a version before "T".
bool EsVersionAntigua(std::string_view d);
// Checks the old image's counts and lengths and lays it out anew.
ResultadoArchivo ConvertirArchivoAntiguo(std::string_view d, ConversionAntigua& c);

}  // namespace archivo
