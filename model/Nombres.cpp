/*
 * Turns typed abbreviations into record ids by linear scans, and hour texts into half-hour values.
 * The scans clamp the record count first, so a bad count cannot run them past that limit. Line
 * searches compare the ids already resolved in each line with the typed names, so those ids must
 * be set beforehand. The text readers work apart from the model's tables.
 */
#include "model/Nombres.h"

#include <algorithm>
#include <cstring>

#include "model/Cadenas.h"
#include "model/Globales.h"
#include "platform/text/Texto.h"

namespace {

// The abbreviation of a record as a terminated copy: a damaged record
// without its terminator is still read within its field.
struct Abreviatura {
  // Eleven field bytes plus one for the terminator added at index 11.
  char t[12];
  explicit Abreviatura(const char (&abrev)[11]) {
    std::memcpy(t, abrev, sizeof abrev);
    t[11] = 0;
  }
};

bool Igual(const char (&abrev)[11], const char* nombre) {
  return plat::TextoCampo(abrev) == std::string_view(nombre);
}

bool Vacio(const char* nombre) { return nombre == nullptr || nombre[0] == 0; }

int32_t Limitar(int32_t num, int32_t capacidad) { return std::clamp(num, 0, capacidad); }

// Whether a resolved index of a line matches a typed name.
template <class Registro>
bool CoincideIndice(int32_t id, const Registro* registros, int32_t capacidad, const char* nombre) {
  // Both special ids are tested before the range check, because neither may be used as an index.
  if (id == NINGUNO) return Vacio(nombre);
  if (id == INDETERMINADO) return true;
  if (id < 0 || id >= capacidad || registros == nullptr) return false;
  // A null name becomes "", since a string_view cannot be built from a null pointer.
  return Igual(registros[id].Abrev, nombre ? nombre : "");
}

bool CoincideLinea(const TLineaAsig& l, const char* asig, const char* grupo, const char* prof) {
  return l.Id != NINGUNO && CoincideIndice(l.IdAsig, NomAsig, MaxNomAsig, asig) &&
         CoincideIndice(l.IdGrupo, Grupos, MaxGrupos, grupo) &&
         CoincideIndice(l.IdProf, Profes, MaxProfes, prof);
}

bool EsDigito(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

int32_t BuscarEntidad(const TEntidad* entidades, int32_t num, const char* nombre, int32_t saltar) {
  if (entidades == nullptr || Vacio(nombre)) return NINGUNO;
  const int32_t n = Limitar(num, MaxProfes);
  // The exact pass covers all records before any pattern is tried, so a literal match further down
  // still beats a wildcard match near the start.
  for (int32_t i = 0; i < n; ++i)
    if (i != saltar && Igual(entidades[i].Abrev, nombre)) return entidades[i].Id;
  // A pattern names no single record, so a hit gives INDETERMINADO instead of an id.
  for (int32_t i = 0; i < n; ++i)
    if (CompararComodin(nombre, Abreviatura(entidades[i].Abrev).t, 0)) return INDETERMINADO;
  return NINGUNO;
}

int32_t BuscarEntidad(const TEntidad* entidades, const char* nombre, int32_t saltar) {
  int32_t num = 0;
  if (entidades == nullptr) return NINGUNO;
  // The table is recognised by its address: a copy of Grupos, or a pointer into its middle, gives
  // NINGUNO.
  if (entidades == Grupos)
    num = Limitar(NumGrupos, MaxGrupos);
  else if (entidades == Profes)
    num = Limitar(NumProfes, MaxProfes);
  else if (entidades == Aulas)
    num = Limitar(NumAulas, MaxAulas);
  else
    return NINGUNO;
  return BuscarEntidad(entidades, num, nombre, saltar);
}

int32_t BuscarNomAsig(const char* nombre, int32_t saltar) {
  if (NomAsig == nullptr || Vacio(nombre)) return NINGUNO;
  const int32_t n = Limitar(NumNomAsig, MaxNomAsig);
  for (int32_t i = 0; i < n; ++i)
    if (i != saltar && Igual(NomAsig[i].Abrev, nombre)) return NomAsig[i].Id;
  return NINGUNO;
}

int32_t BuscarLineaAsig(const char* asig, const char* grupo, const char* prof) {
  if (LineasAsig == nullptr) return NINGUNO;
  const int32_t n = Limitar(NumLineas, MaxLineas);
  for (int32_t i = 0; i < n; ++i)
    if (CoincideLinea(LineasAsig[i], asig, grupo, prof)) return LineasAsig[i].Id;
  return NINGUNO;
}

int32_t BuscarLineaAsigConexion(const char* asig, const char* grupo, const char* prof,
                                int32_t ncon) {
  if (LineasAsig == nullptr) return NINGUNO;
  const int32_t n = Limitar(NumLineas, MaxLineas);
  for (int32_t i = 0; i < n; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    // The connection's own line is preferred because the same three names can occur on several
    // lines.
    if (l.NCon == ncon && CoincideLinea(l, asig, grupo, prof)) return l.Id;
  }
  return BuscarLineaAsig(asig, grupo, prof);
}

int32_t ValorSesiones(std::string_view texto) {
  // The cut to three characters comes before the trimming, so leading blanks use up places: two
  // blanks and "12" leave "1", worth 2.
  std::string_view s = texto.substr(0, std::min<std::size_t>(texto.size(), 3));
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  std::size_t fin = 0;
  while (fin < s.size() && (EsDigito(static_cast<unsigned char>(s[fin])) ||
                            static_cast<unsigned char>(s[fin]) == MEDIA_HORA))
    ++fin;
  s = s.substr(0, fin);
  const std::size_t media = s.find(static_cast<char>(MEDIA_HORA));
  int32_t valor = 0;
  // Without a half sign, media is npos, the largest value, and the loop runs to the end. "12½"
  // gives 12, doubled to 24, plus 1 is 25; "1½2" stops at the half sign and gives 2.
  for (std::size_t i = 0; i < s.size() && i < media; ++i) valor = valor * 10 + (s[i] - '0');
  valor *= 2;
  // Only a half sign that ends the text counts; one before a digit cuts it.
  if (media != std::string_view::npos && media == s.size() - 1) ++valor;
  return valor;
}

// Elements take one or two characters, so each call walks from the start and k counts elements,
// not characters. In "(2½1)" the elements are "(", 5, 2 and ")".
uint8_t CaracterSesion(std::string_view texto, int k) {
  std::size_t i = 0;
  for (int elemento = 0; i < texto.size(); ++elemento) {
    const unsigned char c = static_cast<unsigned char>(texto[i]);
    uint8_t valor;
    if (c == '(' || c == ')' || c == '.') {
      // Marker codes are 40, 41 and 46, while a digit gives at most 19, so the two kinds cannot be
      // confused.
      valor = c;
      ++i;
    } else if (EsDigito(c) && i + 1 < texto.size() &&
               static_cast<unsigned char>(texto[i + 1]) == MEDIA_HORA) {
      valor = static_cast<uint8_t>((c - '0') * 2 + 1);
      i += 2;
    } else {
      valor = static_cast<uint8_t>((c - '0') * 2);
      ++i;
    }
    if (elemento == k) return valor;
  }
  return 0;
}
