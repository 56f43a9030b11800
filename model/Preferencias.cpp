/*
 * Turns typed preferences into item codes and back, paints codes into the grid of the week and
 * merges grids by mode. Text is read by LectorPreferencias; the resulting code is painted by
 * AplicarPreferencias and combined by FundirPreferencias, which PreferenciasLinea uses to gather
 * what bears on a subject line. Grids are packed by the week in use: position p of day d sits at d
 * * PosicionesDiaValidas() + p, so NumDias and NumHoras must not change between painting and
 * merging. Merges work in place, so the marks already in the destination take part in the result.
 */
#include "model/Preferencias.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/Globales.h"
#include "model/Nombres.h"
#include "platform/text/Texto.h"

namespace {

// The index of a letter is its day number, used in both directions: "X" is at 2 and is stored as
// "C", and "C" is written back as "X".
constexpr std::string_view kLetrasDia = "LMXJVSD";
constexpr char kMediaHora[] = "\xBD";

// The week as far as the grids can hold it: a damaged week never reaches
// past the 280 marks.
int DiasSemana() { return std::clamp<int>(NumDias, 0, MaxDias); }
int PosicionesDiaValidas() { return std::clamp<int>(NumHoras, 0, MaxHoras) * 2; }

bool EsMarcaHorario(char k) { return k == 'a' || k == 'd' || k == 'o'; }

// Kinds are matched in their stored case, so the caller fixes the case first. A 0, meaning nothing
// stands before the parenthesis, matches no kind and ends the reading.
bool TipoValido(char k) {
  return std::string_view(".pxzoadBI").find(k) != std::string_view::npos || (k >= '1' && k <= '9');
}

// "A".."G" for a day letter L M X J V S D (either case), else 0.
char DiaDeLetra(char c) {
  const auto k =
      kLetrasDia.find(static_cast<char>(plat::MayusculaWin1252(static_cast<unsigned char>(c))));
  return k == std::string_view::npos ? 0 : static_cast<char>('A' + k);
}

// Both texto_ and t_ look at the same buffer, so a letter upper-cased through one is seen through
// the other. The code must arrive zeroed, because only the slots of items found are written.
class LectorPreferencias {
 public:
  LectorPreferencias(char* codigo, char* texto)
      : codigo_(codigo), texto_(texto), t_(texto, strnlen(texto, TamTextoPreferencias)) {}

  // Goes from parenthesis to parenthesis, taking any "Alt" that comes before the next one. In
  // "Lx(1,3),p(5,6),Alt" the parentheses at 2 and 9 give two items, then no parenthesis is left
  // and the "Alt" at 15 gives the third and ends the loop.
  void Leer() {
    std::size_t p = 0;
    while (n_ < ItemsPreferencia) {
      std::size_t alt = t_.find("Alt", p);
      if (alt == npos) alt = t_.find("alt", p);
      if (alt == npos) alt = t_.find("ALT", p);
      const std::size_t q = t_.find('(', p);
      if (alt == npos && q == npos) return;
      if (alt != npos && (q == npos || alt < q)) {
        Anadir(PREF_ALTERNANCIA, '@', '@', '@');
        if (q == npos) return;
        // The item of that parenthesis comes next.
        p = q;
        continue;
      }
      const std::size_t siguiente = LeerItem(q);
      if (siguiente == npos) return;
      p = siguiente;
    }
  }

 private:
  static constexpr std::size_t npos = std::string_view::npos;

  // Reads the item whose window opens at q; the position to go on from, or
  // npos to stop.
  std::size_t LeerItem(std::size_t q) {
    // The day stands two characters before the parenthesis, the kind one before. With NumDias 5,
    // "5" is a number of days, while "6" is neither that nor a letter and leaves the item for
    // every day.
    char dia = PREF_TODOS_DIAS;
    if (q >= 2) {
      char& c = texto_[q - 2];
      c = static_cast<char>(plat::MayusculaWin1252(static_cast<unsigned char>(c)));
      const int dias = std::clamp<int>(NumDias, 1, MaxDias);
      if (c >= '1' && c <= '0' + dias)
        dia = c;
      else if (char d = DiaDeLetra(c))
        dia = d;
    }
    char tipo =
        q >= 1 ? static_cast<char>(plat::MinusculaWin1252(static_cast<unsigned char>(t_[q - 1])))
               : 0;
    // Lower-case "i" is reserved in the code for the second window of a pair, so a typed "i" has
    // to become "I" here.
    if (tipo == 'b') tipo = 'B';
    if (tipo == 'i') tipo = 'I';
    if (!TipoValido(tipo)) return npos;

    if (tipo == 'B') {
      const char cuenta = q + 1 < t_.size() ? t_[q + 1] : 0;
      // The count is clamped as a character: a missing one (0) becomes "1" and anything above "7"
      // becomes "7". The last byte is only a filler.
      Anadir(dia, 'B', std::clamp(cuenta, '1', '7'), '@');
      return q + 1;
    }
    char primera, ultima;
    Limites(q, primera, ultima);
    if (tipo != 'I') {
      Anadir(dia, tipo, primera, ultima);
      return q + 1;
    }
    // An either-or item needs a second parenthesis; without it nothing is stored and reading
    // stops. The second window has no kind letter, so its day is right before its parenthesis. If
    // either window lacks a day, both apply to every day.
    const std::size_t q2 = t_.find('(', q + 1);
    if (q2 == npos) return npos;
    char dia2 = DiaDeLetra(t_[q2 - 1]);
    if (dia2 == 0) dia2 = PREF_TODOS_DIAS;
    if (dia == PREF_TODOS_DIAS || dia2 == PREF_TODOS_DIAS) dia = dia2 = PREF_TODOS_DIAS;
    char primera2, ultima2;
    Limites(q2, primera2, ultima2);
    Anadir(dia, 'I', primera, ultima);
    // When the first window took the tenth slot there is no room for the second, and going on
    // would write past the items.
    if (n_ == ItemsPreferencia) return npos;
    Anadir(dia2, 'i', primera2, ultima2);
    return q2 + 1;
  }

  // The window of the parenthesis at q, in half hours within the day.
  void Limites(std::size_t q, char& primera, char& ultima) const {
    int a = ValorSesiones(t_.substr(q + 1));
    const std::size_t coma = t_.find(',', q + 1);
    const std::size_t otro = t_.find('(', q + 1);
    int b = 0;
    // A comma counts only if it comes before the next parenthesis, since otherwise it belongs to a
    // later item. Without one, the second bound is read three characters after the parenthesis, as
    // in "x(1 3)".
    if (coma != npos && (otro == npos || coma < otro))
      b = ValorSesiones(t_.substr(coma + 1));
    else if (q + 3 < t_.size())
      b = ValorSesiones(t_.substr(q + 3));
    const int tope = PosicionesDiaValidas();
    a = std::clamp(a, 0, tope);
    b = std::clamp(b, 0, tope);
    // Bounds typed backwards are swapped, so the stored window has first <= last. They are stored
    // as an offset from "0", which passes the digits: 10 half hours become ":".
    if (a > b) std::swap(a, b);
    primera = static_cast<char>('0' + a);
    ultima = static_cast<char>('0' + b);
  }

  // There is no bounds check here: the loop in Leer and the test between the two halves of a pair
  // keep n_ below ItemsPreferencia.
  void Anadir(char dia, char tipo, char primera, char ultima) {
    char* c = codigo_ + 4 * n_++;
    c[0] = dia;
    c[1] = tipo;
    c[2] = primera;
    c[3] = ultima;
  }

  char* codigo_;
  char* texto_;
  std::string_view t_;
  int n_ = 0;
};

}  // namespace

void TextoAPreferencias(char* codigo, char* texto) {
  if (codigo == nullptr) return;
  std::memset(codigo, 0, TamCodigoPreferencias);
  if (texto == nullptr) return;
  LectorPreferencias(codigo, texto).Leer();
}

void TextoAPreferencias(char* codigo, std::string_view texto) {
  char copia[TamTextoPreferencias + 1] = {};
  std::memcpy(copia, texto.data(), std::min(texto.size(), TamTextoPreferencias));
  // The array decays to char*, which picks the overload that edits its text, so the upper-casing
  // lands in the copy.
  TextoAPreferencias(codigo, copia);
}

std::string TextoMediasHoras(int medias) {
  // Without this case one half hour would read "0½"; zero still gives "0".
  if (medias == 1) return kMediaHora;
  std::string s = std::to_string(medias / 2);
  if (medias % 2 != 0) s += kMediaHora;
  return s;
}

void PreferenciasATexto(const char* codigo, char* texto, std::size_t tam) {
  if (texto == nullptr || tam == 0) return;
  std::memset(texto, 0, tam);
  if (codigo == nullptr) return;
  std::string salida;
  for (int i = 0; i < ItemsPreferencia; ++i) {
    const char* c = codigo + 4 * i;
    // The separator depends on the slot number, not on how many items were written, so skipped
    // slots still count.
    const std::string separador = i == 0 ? "" : (i % 3 == 0 ? "\r\n" : ",");
    std::string pieza;
    if (c[0] == PREF_ALTERNANCIA) {
      pieza = separador + "Alt";
    } else {
      const char tipo = c[1];
      if (tipo == 0) continue;
      std::string prefijo;
      if (c[0] >= '1' && c[0] <= '9') {
        prefijo = {c[0], tipo};
      } else if (c[0] >= 'A' && c[0] <= 'G') {
        prefijo = kLetrasDia[c[0] - 'A'];
        // A second window gets neither a kind letter nor a separator, which is the form LeerItem
        // expects: "LI(1,2)M(3,4)".
        if (tipo != 'i') prefijo += tipo;
      } else if (c[0] == PREF_TODOS_DIAS) {
        if (tipo != 'i') prefijo = tipo;
      } else {
        continue;
      }
      if (tipo == 'B') {
        pieza = (i == 0 ? "" : "\r\n") + prefijo + "(" + std::to_string(c[2] - '0') + ")";
      } else {
        pieza = (tipo == 'i' ? "" : separador) + prefijo + "(" + TextoMediasHoras(c[2] - '0') +
                "," + TextoMediasHoras(c[3] - '0') + ")";
      }
    }
    // A cut item would read back as another window: leave it out whole.
    if (salida.size() + pieza.size() > tam - 1) break;
    salida += pieza;
  }
  // At most tam - 1 bytes are copied, so the zero left by the memset ends the text.
  std::memcpy(texto, salida.data(), salida.size());
}

bool AplicarPreferencias(char* rejilla, const char* codigo, int conMarcasHorario) {
  if (rejilla == nullptr || codigo == nullptr) return false;
  bool pinta = false;
  const int dias = DiasSemana();
  const int posDia = PosicionesDiaValidas();
  for (int i = 0; i < ItemsPreferencia; ++i) {
    const char* c = codigo + 4 * i;
    const char tipo = c[1];
    if (tipo == 0 || tipo == 'B' || tipo == 'I' || tipo == 'i') continue;
    if (!conMarcasHorario && EsMarcaHorario(tipo)) continue;
    int desde, hasta;
    if (c[0] == PREF_TODOS_DIAS) {
      desde = 0;
      hasta = dias;
    } else if (c[0] >= 'A' && c[0] < 'A' + dias) {
      desde = c[0] - 'A';
      hasta = desde + 1;
    } else {
      continue;  // a number of days, "Alt", a day past the week, an empty item
    }
    // The bounds are cut to the day, so a damaged code cannot write into another day or past the
    // grid. With 12 positions a day, the item "Bx26" paints 14 to 17.
    const int primera = std::max(0, c[2] - '0');
    const int ultima = std::min(posDia, c[3] - '0');
    pinta = pinta || primera < ultima;
    for (int d = desde; d < hasta; ++d)
      for (int p = primera; p < ultima; ++p) rejilla[d * posDia + p] = tipo;
  }
  return pinta;
}

namespace {

// The order of strictness is the character order of these four, which is why the merges compare
// with <. "a", "d" and "o" fall between "." and "p", so a "p" replaces them.
bool Estricta(char s) { return s == '.' || s == 'p' || s == 'x' || s == 'z'; }

// One mode's merge over n cells; the mode is fixed for the whole loop.
template <int Modo>
void Fundir(char* destino, const char* origen, int n) {
  for (int k = 0; k < n; ++k) {
    char& t = destino[k];
    const char s = origen[k];
    if constexpr (Modo == 0) {
      if (Estricta(s) && t < s) t = s;
    } else if constexpr (Modo == 1) {
      // In mode 1 "a" and "d" replace each other, so the last one merged stays and the order of
      // the merges matters. "x" and "z" in the destination are left alone.
      if (s == 'a' && (t == '.' || t == 'd'))
        t = 'a';
      else if (s == 'd' && t == 'a')
        t = 'd';
      else if (s == 'o' && (t == '.' || t == 'p' || t == 'a' || t == 'd'))
        t = 'o';
    } else {
      if (s == 'o' && (t == '.' || t == 'p' || t == 'a' || t == 'd'))
        t = 'o';
      else if (s == 'a' && (t == '.' || t == 'd'))
        t = 'a';
      else if (s == 'd' && t == '.')
        t = 'd';
      else if (Estricta(s) && t < s)
        t = s;
    }
  }
}

}  // namespace

void FundirPreferencias(char* destino, const char* origen, int modo) {
  if (destino == nullptr || origen == nullptr) return;
  const int n = DiasSemana() * PosicionesDiaValidas();
  switch (modo) {
    case 0: Fundir<0>(destino, origen, n); break;
    case 1: Fundir<1>(destino, origen, n); break;
    case 2: Fundir<2>(destino, origen, n); break;
    default: break;
  }
}

void FundirCodigoPreferencias(char* destino, const char* codigo, int modo) {
  char rejilla[PosicionesSemana];
  std::memset(rejilla, '.', sizeof rejilla);
  // In mode 0 the kinds "a", "d" and "o" must stay off the temporary grid: painted over an earlier
  // "x" they would hide it, and the merge would then drop the cell.
  if (AplicarPreferencias(rejilla, codigo, modo != 0)) {
    FundirPreferencias(destino, rejilla, modo);
    return;
  }
  // A code that paints nothing merges a neutral week: only a cell below
  // the neutral mark changes, and not in mode 1.
  if (destino == nullptr || (modo != 0 && modo != 2)) return;
  const int n = DiasSemana() * PosicionesDiaValidas();
  for (int k = 0; k < n; ++k)
    if (destino[k] < '.') destino[k] = '.';
}

namespace {

void FundirEntidad(char* rejilla, const TEntidad* entidades, int32_t capacidad, int32_t id,
                   int modo) {
  // Only a real record; "undetermined" and "none" constrain nothing.
  if (entidades == nullptr || id < 0 || id >= capacidad) return;
  FundirPreferencias(rejilla, entidades[id].Marcas, modo);
  FundirCodigoPreferencias(rejilla, entidades[id].CodPref, modo);
}

void FundirLinea(const TLineaAsig& l, char* rejilla, int modo) {
  FundirPreferencias(rejilla, l.Marcas, modo);
  FundirCodigoPreferencias(rejilla, l.CodPref, modo);
  FundirEntidad(rejilla, Profes, MaxProfes, l.IdProf, modo);
  FundirEntidad(rejilla, Grupos, MaxGrupos, l.IdGrupo, modo);
  FundirEntidad(rejilla, Aulas, MaxAulas, l.IdAula, modo);
  // The repeat matters in mode 1, where "d" is taken only over "a". If the line's code says "d",
  // the teacher "a" and the cell starts as ".", the first pass changes nothing, the teacher gives
  // "a" and this pass gives "d".
  FundirCodigoPreferencias(rejilla, l.CodPref, modo);
}

}  // namespace

// The grid is not cleared here, so the caller sets its starting marks. For a connection the
// argument only supplies the number; the lines merged are those found in LineasAsig.
void PreferenciasLinea(const TLineaAsig& linea, char* rejilla, int modo) {
  if (rejilla == nullptr) return;
  if (linea.NCon == NINGUNO || LineasAsig == nullptr) {
    FundirLinea(linea, rejilla, modo);
    return;
  }
  const int32_t n = std::clamp<int32_t>(NumLineas, 0, MaxLineas);
  for (int32_t i = 0; i < n; ++i)
    if (LineasAsig[i].NCon == linea.NCon) FundirLinea(LineasAsig[i], rejilla, modo);
}

namespace {

// The most lessons a classroom mark lets a position hold (9: no limit).
struct TCapacidadMarca {
  uint8_t v[256];
  constexpr TCapacidadMarca() : v() {
    for (int c = 0; c < 256; ++c) v[c] = 9;
    for (unsigned char c : {'.', 'p', 'x', 'a', 'd', 'o', '1'}) v[c] = 1;
    for (int c = '2'; c <= '9'; ++c) v[c] = static_cast<uint8_t>(c - '0');
    v[static_cast<unsigned char>('z')] = 0;
  }
};
constexpr TCapacidadMarca kCapacidadMarca;

}  // namespace

int CapacidadAula(const char* marcas, int primera, int n) {
  int capacidad = 9;
  if (marcas == nullptr) return capacidad;
  // The sum is done in 64 bits so that a large start plus length cannot overflow before it is cut
  // to the week.
  const long long desde = std::max<long long>(0, primera);
  const long long hasta =
      std::min<long long>(PosicionesSemana, static_cast<long long>(primera) + n);
  for (long long p = desde; p < hasta; ++p)
    capacidad = std::min<int>(capacidad, kCapacidadMarca.v[static_cast<unsigned char>(marcas[p])]);
  return capacidad;
}
