#pragma once
// What the three files of the data checks share: the texts of the findings,
// the row positions and the walks over the working tables.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Tipos.h"
#include "platform/text/Texto.h"
#include "storage/modulo.h"

namespace comprobar {

// DataMod->Comprobando set for a scope, cleared on every exit.
class TComprobando {
 public:
  TComprobando();
  ~TComprobando();
  TComprobando(const TComprobando&) = delete;
  TComprobando& operator=(const TComprobando&) = delete;
};

// The error table open, its controls disabled while a check writes rows.
class TEscribiendoErrores {
 public:
  TEscribiendoErrores();
  ~TEscribiendoErrores();
  TEscribiendoErrores(const TEscribiendoErrores&) = delete;
  TEscribiendoErrores& operator=(const TEscribiendoErrores&) = delete;
};

// A working table open for a scope: opened when it was closed (and closed
// again), left as it was otherwise. Abierta() is false when the file cannot
// be opened.
class TTablaAbierta {
 public:
  explicit TTablaAbierta(TTable& t);
  ~TTablaAbierta();
  TTablaAbierta(const TTablaAbierta&) = delete;
  TTablaAbierta& operator=(const TTablaAbierta&) = delete;
  bool Abierta() const { return t_.Active(); }

 private:
  TTable& t_;
  bool abrio_ = false;
};

// The translated text of a key (Windows-1252), also left in BufferMensaje.
std::string Texto(const char* clave, const char* porDefecto);
// The translated text formatted with the values, into TextoMensaje. A
// translation whose placeholders differ from the default's is not trusted
// with the values: the default text is used instead.
std::string Formato(const char* clave, const char* porDefecto, ...);

// One finding: the translated text with the row number (position + 1).
void Error(const char* clave, const char* porDefecto, const char* tabla, int32_t linea,
           int32_t item);
// The section title of a check; level 1 for the titles that hold sections
// of their own (the whole-timetable checks' "ERRORES:", "ADVERTENCIAS").
void Titulo(const char* clave, const char* porDefecto, const char* tabla,
            const char* sufijo = "", int nivel = 2);
// A finding that names no row, written like a title (-1, -1).
void Hallazgo(const char* clave, const char* porDefecto, const char* tabla);

// A fixed-width text up to its terminator or its width, trailing blanks
// removed; and the same stripping done in the field itself.
template <std::size_t N>
inline std::string_view Campo(const char (&campo)[N]) {
  std::string_view v = plat::TextoCampo(campo);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}
inline std::string_view CampoN(const char* campo, std::size_t n) {
  std::string_view v = plat::TextoCampo(campo, n);
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}
template <std::size_t N>
inline void QuitarBlancos(char (&campo)[N]) {
  std::size_t n = plat::TextoCampo(campo).size();
  while (n > 0 && campo[n - 1] == ' ') campo[--n] = '\0';
}

inline bool Fijado(int32_t n) { return n != NINGUNO; }

// Row position of a record: its row number - 1, plus the shift of a leading
// undetermined row. A record without a row keeps its index, so that a
// finding about it still blocks generation.
int32_t Posicion(const int32_t* filas, int32_t capacidad, int32_t id, int32_t desplazamiento);
int32_t PosicionGrupo(int32_t g);
int32_t PosicionProf(int32_t p);
int32_t PosicionAula(int32_t a);
int32_t PosicionLinea(int32_t i);

// Fills `filas` (capacity entries, zeroed first) with 1, 2, 3 ... for the
// rows of `t` whose ID is below the capacity, in the table's current order;
// the table's current row and its controls are as they were afterwards.
// false when the table cannot be opened.
bool NumerarFilas(TTable& t, int32_t* filas, int32_t capacidad);

// Posts a pending edit of an open table; one that cannot be posted is
// dropped.
void PostearPendiente(TTable& t);

// The rows of an open table in its current order, walked from the first;
// rows of one key of that order (not N) stand in the order of their numbers
// N, as the user last saw them, not in the file's: a line recovered or
// pasted beside another of its subject keeps its place.
std::vector<plat::dbase::TBookmark> FilasEnOrden(TTable& t);

// Gives the table the order `orden` (the order N when the table has no
// such index), writes N2 = 1, 2, 3 ... and the same into N in that order
// (FilasEnOrden), and leaves the table in the order N on its first row.
void RenumerarN(TTable& t, const std::string& orden);
// Stores 1, 2, 3 ... as the row number of the subject line of every row
// (id below MaxLineas) in the table's order, when the per-line data exist.
void NumerarLineas(TTable& t);

}  // namespace comprobar
