/*
 * Sizes the fields of a timetable cell to the texts they print and cuts the texts that find no
 * room. The layout path runs from MedirTextosCelda, which measures, through AjustarLineaCelda,
 * which widens and moves the fields, to EscalaAnchoCelda, which scales the resulting line to the
 * space at hand. The cutting functions share CortesDistintos, which works out how much of a text
 * must stay for it to differ from its family. The rest walks the rings of lessons to count the
 * lines a cell needs. Much of this reads the global timetable arrays, so the results hold only for
 * the data loaded at the time of the call.
 */
#include "printing/AjusteCelda.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_set>

#include "model/K.h"
#include "model/Mensajes.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "printing/InformeComun.h"
#include "printing/TextoCelda.h"
#include "storage/Configuracion.h"

using plat::TextoCampo;
using plat::informe::TQuickRep;

namespace {

// Gives the template font when FuentesDe finds none for the model. That template is built on the
// first call and kept, so the returned reference stays valid.
const TFuente& FuenteRanura(const TModeloCelda& m, int k) {
  static const TFuente plantilla = FuentePlantilla();
  const TFuente* fuentes = FuentesDe(m);
  return fuentes ? fuentes[k] : plantilla;
}

// The spans are half open: 0..10 and 10..20 only touch and do not overlap, since 10 < 10 fails.
bool SeSolapan(int32_t a0, int32_t a1, int32_t b0, int32_t b1) { return a0 < b1 && b0 < a1; }

// Moves each rectangle along one axis past the growth of those before it:
// a rectangle starts after the grown end of every one that ended before it
// started and shares its extent on the other axis.
void Empujar(TRectangulo (&r)[RanurasCelda], const TRectangulo (&orig)[RanurasCelda],
             const bool (&usada)[RanurasCelda], const double (&medida)[RanurasCelda],
             bool horizontal) {
  // These four readers let one pass serve both axes: the first two give the axis being moved, the
  // other two the axis across it.
  auto ini = [&](const TRectangulo& x) { return horizontal ? x.Izquierda : x.Arriba; };
  auto fin = [&](const TRectangulo& x) { return horizontal ? x.Derecha : x.Abajo; };
  auto otroIni = [&](const TRectangulo& x) { return horizontal ? x.Arriba : x.Izquierda; };
  auto otroFin = [&](const TRectangulo& x) { return horizontal ? x.Abajo : x.Derecha; };
  int orden[RanurasCelda];
  int n = 0;
  for (int k = 0; k < RanurasCelda; ++k)
    if (usada[k]) orden[n++] = k;
  // Sorting by the original start means that every rectangle that can push another has its final
  // shift before it is read below. Equal starts keep slot order.
  std::stable_sort(orden, orden + n, [&](int a, int b) { return ini(orig[a]) < ini(orig[b]); });
  int32_t desplazado[RanurasCelda] = {}, crecido[RanurasCelda] = {};
  for (int a = 0; a < n; ++a) {
    const int j = orden[a];
    int32_t d = 0;
    for (int b = 0; b < a; ++b) {
      const int i = orden[b];
      // Who stands before whom is judged on the original places, sharing the other axis on `r`,
      // whose cross coordinates this pass leaves alone. With fields at 0..30 and 30..60 and a
      // first text needing 40, the first grows by 10 and the second moves to 40..70. The largest
      // push wins rather than the sum, because each shift already contains those before it.
      if (fin(orig[i]) <= ini(orig[j]) &&
          SeSolapan(otroIni(r[i]), otroFin(r[i]), otroIni(r[j]), otroFin(r[j])))
        d = std::max(d, desplazado[i] + crecido[i]);
    }
    const int32_t largo = fin(orig[j]) - ini(orig[j]);
    const int32_t necesario = static_cast<int32_t>(std::ceil(medida[j]));
    desplazado[j] = d;
    // A field wider than its text keeps its size: growth is not allowed to go below 0.
    crecido[j] = std::max(0, necesario - largo);
    const int32_t nuevoIni = ini(orig[j]) + d, nuevoFin = nuevoIni + largo + crecido[j];
    if (horizontal) {
      r[j].Izquierda = nuevoIni;
      r[j].Derecha = nuevoFin;
    } else {
      r[j].Arriba = nuevoIni;
      r[j].Abajo = nuevoFin;
    }
  }
}

bool EsCodigo(std::string_view t) { return t.find(' ') == std::string_view::npos; }

}  // namespace

// Gathers the distinct texts of each slot first and measures them at the end, so that a text
// repeated by many lessons is measured once. Elements that do not depend on a lesson are filled in
// by the first loop, the others by the walk over the lessons.
TMedidaRanuras MedirTextosCelda(const TModeloCelda& m, bool acumular, const TQuickRep& qr) {
  TMedidaRanuras r;
  std::unordered_set<std::string> textos[RanurasCelda];
  int codigos[RanurasCelda];
  for (int k = 0; k < RanurasCelda; ++k) {
    codigos[k] = RanuraVacia(m.CodigosCelda[k]) ? 0 : NumeroElementoCelda(m.CodigosCelda[k]);
    // Code 0 marks a slot without an element; it takes no texts, and its width and height stay 0.
    if (codigos[k] == 0) continue;
    r.Alto[k] = qr.TextHeight(FuenteRanura(m, k));
    auto& t = textos[k];
    // A day has two positions per hour, held within PosicionesDia so that the loops below stay
    // inside a row of FranjasMarco.
    const int posDia = std::min(PosicionesDia, 2 * NumHoras);
    switch (codigos[k]) {
      case EL_PREF:
        for (const char* c : {"x", "z", "p", "o", "a", "d", ".", "B", "I", "8"}) t.insert(c);
        break;
      case EL_HORA:
        for (int p = 0; p < posDia; ++p)
          t.insert(std::string(TextoCampo(FranjasMarco[0][p].Inicio)).substr(0, 10));
        break;
      case EL_DURA: {
        // A lesson may last the whole day.
        int32_t dia = 0;
        for (int p = 0; p < posDia; ++p) dia += LeerEnteroTexto(TextoCampo(FranjasMarco[0][p].Duracion));
        // The floor of 999 reserves at least three digits: durations adding up to 420 are measured
        // as "[999m]", a total of 1260 as "[1260m]".
        t.insert("[" + std::to_string(std::max(dia, 999)) + "m]");
        break;
      }
      case EL_HORD:
        for (const auto& marco : TextosDiaHora)
          for (const auto& dia : marco)
            for (const auto& codigo : dia) t.insert(std::string(TextoCampo(codigo)));
        break;
      default: break;
    }
  }
  // The marks only change what "Pref" writes, measured apart above.
  char marcas[PosicionesSemana];
  std::fill(std::begin(marcas), std::end(marcas), '.');
  // UltimaSesion is itself a valid index, hence the <=; MaxSesiones bounds the walk as well, and a
  // null Sesiones gives no lessons.
  for (int32_t s = 0; Sesiones && s <= UltimaSesion && s < MaxSesiones; ++s) {
    const TSesion& x = Sesiones[s];
    // The test of NumHoras also protects the division and the remainder below from a zero divisor.
    if (!SesionReal(x) || x.Posicion < 0 || NumHoras <= 0) continue;
    TContextoElemento c;
    // With 12 hours a day has 24 positions, so position 50 is day 2, position 2.
    c.Dia = x.Posicion / (2 * NumHoras);
    c.Pos = x.Posicion % (2 * NumHoras);
    c.Acumular = acumular;
    c.Marcas = marcas;
    for (int k = 0; k < RanurasCelda; ++k) {
      const int codigo = codigos[k];
      if (codigo == 0 || codigo == EL_PREF || codigo == EL_HORA || codigo == EL_DURA ||
          codigo == EL_HORD)
        continue;
      textos[k].insert(TextoElementoCelda(codigo, s, c));
    }
  }
  for (int k = 0; k < RanurasCelda; ++k)
    for (const std::string& t : textos[k])
      r.Ancho[k] = std::max(r.Ancho[k], qr.TextWidth(FuenteRanura(m, k), t));
  return r;
}

// Works in two passes, widths first and heights second, then derives the size of the line from how
// far the used fields reach past their places in the model.
TLineaAjustada AjustarLineaCelda(const TModeloCelda& m, const TMedidaRanuras& medidas) {
  TLineaAjustada l;
  bool usada[RanurasCelda];
  for (int k = 0; k < RanurasCelda; ++k) {
    l.Rect[k] = m.RectCelda[k];
    usada[k] = !RanuraVacia(m.CodigosCelda[k]);
  }
  // Empujar compares original places while it overwrites the rectangles, so it needs a copy that
  // does not change under it.
  TRectangulo orig[RanurasCelda];
  std::copy(std::begin(l.Rect), std::end(l.Rect), std::begin(orig));
  // A text needs one pixel more than its measure: the boxes hold whole
  // pixels and the painter cuts what reaches past them.
  double ancho[RanurasCelda], alto[RanurasCelda];
  for (int k = 0; k < RanurasCelda; ++k) {
    // A measure of 0 stays 0, so a slot that prints nothing does not ask for the extra pixel.
    ancho[k] = medidas.Ancho[k] > 0 ? medidas.Ancho[k] + 1 : 0;
    alto[k] = medidas.Alto[k];
  }
  Empujar(l.Rect, orig, usada, ancho, true);
  std::copy(std::begin(l.Rect), std::end(l.Rect), std::begin(orig));
  // This pass must follow the horizontal one: whether one field stands under another is judged on
  // the widened and moved columns.
  Empujar(l.Rect, orig, usada, alto, false);
  int32_t crecioAncho = 0, crecioAlto = 0, nuevaDerecha = 0, nuevoAbajo = 0;
  for (int k = 0; k < RanurasCelda; ++k) {
    if (!usada[k]) continue;
    // The shift of the right edge counts both the move and the growth of a field. Only the largest
    // shift is added to the line, as the shifts along a row already accumulate.
    crecioAncho = std::max(crecioAncho, l.Rect[k].Derecha - m.RectCelda[k].Derecha);
    crecioAlto = std::max(crecioAlto, l.Rect[k].Abajo - m.RectCelda[k].Abajo);
    nuevaDerecha = std::max(nuevaDerecha, l.Rect[k].Derecha);
    nuevoAbajo = std::max(nuevoAbajo, l.Rect[k].Abajo);
  }
  // The empty end of the model's line is kept: a line of 200 whose last field moves its right edge
  // from 180 to 195 becomes 215 wide. A field that reaches past the line makes its own edge the
  // width, and 1 is the least for a model without used slots.
  l.Ancho = std::max({m.AnchoLinea + crecioAncho, nuevaDerecha, 1});
  l.Alto = std::max({m.AltoLinea + crecioAlto, nuevoAbajo, 1});
  l.Derecha = std::max(nuevaDerecha, 1);
  return l;
}

TEscalaAncho EscalaAnchoCelda(const TModeloCelda& m, const TLineaAjustada& l, double sitio) {
  TEscalaAncho e;
  const double natural = l.Ancho + 4, minimo = l.Derecha + 4;
  if (sitio >= natural) {
    e.Campos = sitio / natural;
  } else if (sitio < minimo) {
    // Room of zero or less counts as one pixel, which keeps the scale above 0.
    e.Campos = std::max(sitio, 1.0) / minimo;
    // std::clamp needs its lower bound to be no greater than the upper one; EscalaMinimaLegible
    // returns at most 1, so this holds.
    e.Letra = std::clamp(e.Campos, EscalaMinimaLegible(m), 1.0);
  }
  return e;
}

// The smallest font above the floor decides, as it is the first to reach it. If the floor were 6,
// fonts of 8 and 12 would give 6 / 8 = 0.75. Fonts already at or under the floor do not count,
// because FuenteEscalada leaves them alone.
double EscalaMinimaLegible(const TModeloCelda& m) {
  int32_t menor = 0;
  for (int k = 0; k < RanurasCelda; ++k) {
    if (RanuraVacia(m.CodigosCelda[k])) continue;
    const int32_t t = FuenteRanura(m, k).Tamano;
    if (t > PuntosLegibles && (menor == 0 || t < menor)) menor = t;
  }
  return menor > 0 ? static_cast<double>(PuntosLegibles) / menor : 1.0;
}

TFuente FuenteEscalada(TFuente f, double escala) {
  if (escala >= 1 || f.Tamano <= PuntosLegibles) return f;
  // The small addition keeps a product such as 6.9999999, a whole number but for rounding, from
  // losing a point.
  f.Tamano = std::max(PuntosLegibles, static_cast<int32_t>(std::floor(f.Tamano * escala + 1e-6)));
  return f;
}

std::string TextoQueCabe(const TQuickRep& qr, const TFuente& f, const std::string& texto,
                         double ancho) {
  if (texto.empty() || qr.TextWidth(f, texto) <= ancho) return texto;
  std::string cola;
  if (EsCodigo(texto)) {
    // The last character is kept whatever it is, then the digits just before it: "TALLER12" keeps
    // "12" and "MAT2B" keeps "2B".
    std::size_t i = texto.size() - 1;
    while (i > 0 && texto[i - 1] >= '0' && texto[i - 1] <= '9') --i;
    cola = texto.substr(i);
  }
  const std::size_t maxCabeza = texto.size() - cola.size();
  // Starts one character short of the whole head, since keeping all of it would cut nothing, and
  // goes down to an empty head. A code made only of digits has no head to shorten and falls
  // through to the mark alone.
  for (std::size_t n = maxCabeza; n-- > 0;) {
    const std::string t = texto.substr(0, n) + PuntosSuspensivos + cola;
    if (qr.TextWidth(f, t) <= ancho) return t;
  }
  // Not even the mark and the end fit: the mark alone says something is there.
  return std::string(1, PuntosSuspensivos);
}

namespace {

// The cuts of `texto` that tell it from the others of `familia`: for each
// length of start kept (longest first), the least end to keep after the
// mark; a cut keeping all of it is no cut and is left out.
std::vector<std::pair<std::size_t, std::size_t>> CortesDistintos(const std::string& texto,
                                                                 const std::vector<std::string>& familia) {
  struct TParecido {
    std::size_t inicio, fin, largo;
  };
  std::vector<TParecido> otros;
  const std::size_t L = texto.size();
  for (const std::string& c : familia) {
    // A family normally holds the text itself; no cut could tell it from an equal one, so it is
    // passed over.
    if (c == texto) continue;
    // Counts the characters shared from the start and from the end. The two counts may overlap in
    // a short text, which the length kept beside them makes up for.
    std::size_t a = 0, b = 0;
    while (a < L && a < c.size() && c[a] == texto[a]) ++a;
    while (b < L && b < c.size() && c[c.size() - 1 - b] == texto[L - 1 - b]) ++b;
    otros.push_back({a, b, c.size()});
  }
  std::vector<std::pair<std::size_t, std::size_t>> r;
  for (std::size_t h = L; h-- > 0;) {
    // A start that ends in a blank reads as the shorter one.
    if (h > 0 && texto[h - 1] == ' ') continue;
    // Another text matters only if it shares the whole start kept. The end must then be one
    // character longer than what both share, counted only over the part of the other text that the
    // start leaves free. For "TALLER1" against "TALLER2", a start of 6 needs an end of 1 and cuts
    // nothing, while a start of 5 gives "TALLE…1".
    std::size_t t = 0;
    for (const TParecido& o : otros)
      if (o.inicio >= h && o.largo >= h) t = std::max(t, std::min(o.fin, o.largo - h) + 1);
    // An end that starts with a blank is not seen after the mark ("Matem… I"
    // reads as "Matemáticas II" too): it keeps the letter before it.
    while (t > 0 && h + t < L && texto[L - t] == ' ') ++t;
    if (h + t < L) r.push_back({h, t});
  }
  return r;
}

std::string Corte(const std::string& texto, std::pair<std::size_t, std::size_t> c) {
  return texto.substr(0, c.first) + PuntosSuspensivos + texto.substr(texto.size() - c.second);
}

}  // namespace

std::string CortarTexto(const std::string& texto, double ancho,
                        const std::function<double(const std::string&)>& medir,
                        const std::vector<std::string>& familia) {
  if (texto.empty() || medir(texto) <= ancho) return texto;
  // The cuts come with the longest start first, so the first that fits keeps the most of the
  // beginning.
  for (const auto& c : CortesDistintos(texto, familia)) {
    const std::string r = Corte(texto, c);
    if (medir(r) <= ancho) return r;
  }
  // Nothing that tells it apart fits: a code keeps its last character and
  // the digits before it, a name its start.
  std::string cola;
  if (EsCodigo(texto)) {
    std::size_t i = texto.size() - 1;
    while (i > 0 && texto[i - 1] >= '0' && texto[i - 1] <= '9') --i;
    cola = texto.substr(i);
  }
  for (std::size_t n = texto.size() - cola.size(); n-- > 0;) {
    const std::string t = texto.substr(0, n) + PuntosSuspensivos + cola;
    if (medir(t) <= ancho) return t;
  }
  return std::string(1, PuntosSuspensivos);
}

bool CorteDistinto(const std::string& corte, const std::string& texto, const std::vector<std::string>& familia) {
  // A text printed whole passes without a look at the family.
  if (corte == texto) return true;
  const std::size_t i = corte.find(PuntosSuspensivos);
  if (i == std::string::npos || corte.size() == 1) return false;
  const std::string cabeza = corte.substr(0, i), cola = corte.substr(i + 1);
  auto muestra = [&](const std::string& c) {
    // The length test stops start and end from claiming the same characters: "AB…B" does not match
    // "AB", as 2 is less than 3. It also keeps the offset of the second comparison from going
    // below 0.
    return c.size() >= cabeza.size() + cola.size() && c.compare(0, cabeza.size(), cabeza) == 0 &&
           c.compare(c.size() - cola.size(), cola.size(), cola) == 0;
  };
  // A cut that does not come from `texto` at all is refused before the others are tried.
  if (!muestra(texto)) return false;
  for (const std::string& c : familia)
    if (c != texto && muestra(c)) return false;
  return true;
}

std::string TextoQueCabe(const TQuickRep& qr, const TFuente& f, const std::string& texto,
                         double ancho, const std::vector<std::string>& familia) {
  // With an empty family each cut of CortesDistintos would keep a start alone, and a code would
  // lose its last digits; the plain version keeps them.
  if (familia.empty()) return TextoQueCabe(qr, f, texto, ancho);
  return CortarTexto(texto, ancho, [&](const std::string& t) { return qr.TextWidth(f, t); }, familia);
}

double AnchoMinimoDistinto(const TQuickRep& qr, const TFuente& f, const std::string& texto,
                           const std::vector<std::string>& familia) {
  double r = qr.TextWidth(f, texto);
  if (familia.empty()) return std::min(r, qr.TextWidth(f, std::string(1, PuntosSuspensivos)));
  // Every cut is measured, because a shorter start may need a longer end and so the last cut is
  // not sure to be the narrowest.
  for (const auto& c : CortesDistintos(texto, familia)) r = std::min(r, qr.TextWidth(f, Corte(texto, c)));
  return r;
}

TTextoAjustado AjustarTexto(const TQuickRep& qr, const TFuente& f, const std::string& texto,
                            double ancho, const std::vector<std::string>& familia) {
  TTextoAjustado r{f, texto};
  if (texto.empty() || qr.TextWidth(f, texto) <= ancho) return r;
  // A font already at or under the floor skips the loop, and its text is cut at the size it has.
  while (r.Fuente.Tamano > PuntosLegibles) {
    --r.Fuente.Tamano;
    if (qr.TextWidth(r.Fuente, texto) <= ancho) return r;
  }
  // The cut is measured in the shrunk font, not in `f`, so the text and the font returned belong
  // together.
  r.Texto = TextoQueCabe(qr, r.Fuente, texto, ancho, familia);
  return r;
}

std::vector<std::string> FamiliaElemento(int codigo) {
  std::vector<std::string> r;
  auto campo = [&](std::string_view c) {
    std::string t(c);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    if (!t.empty()) r.push_back(std::move(t));
  };
  auto entidades = [&](const TEntidad* arr, bool nombre) {
    for (int32_t e = 0; arr && e < NumEntidades(arr); ++e)
      if (arr[e].Id != NINGUNO) {
        if (nombre) campo(NombreOCodigo(TextoCampo(arr[e].Nombre), TextoCampo(arr[e].Abrev)));
        else campo(TextoCampo(arr[e].Abrev));
      }
  };
  switch (codigo) {
    case EL_AS4:
    case EL_AS8:
    case EL_AS40:
      for (int32_t a = 0; NomAsig && a < NumNomAsig; ++a) {
        if (codigo == EL_AS4) campo(TextoCampo(NomAsig[a].Abrev));
        else if (codigo == EL_AS8) campo(TextoCampo(NomAsig[a].Abrev8));
        else campo(NombreOCodigo(TextoCampo(NomAsig[a].Nombre), TextoCampo(NomAsig[a].Abrev)));
      }
      break;
    case EL_PR4: entidades(Profes, false); break;
    case EL_PR40: entidades(Profes, true); break;
    case EL_GR: entidades(Grupos, false); break;
    case EL_AU4: entidades(Aulas, false); break;
    case EL_AU40: entidades(Aulas, true); break;
    default: break;
  }
  // std::unique drops only neighbouring equals, so the sort has to come first.
  std::sort(r.begin(), r.end());
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

// ---- the lessons of a cell ---------------------------------------------------------

void LeccionesAnillo(int tipo, int32_t e, int32_t x, int32_t slot, bool acumular,
                     std::vector<int32_t>& r) {
  // A negative index stands for a free place, which has no ring to walk.
  if (x < 0) return;
  for (int32_t k : AnilloDesdeMenor(x)) {
    const TSesion& t = Sesiones[k];
    if (!SesionReal(t) || t.Posicion != slot || !SesionDeEntidad(tipo, t, e)) continue;
    // Several layers can lead to the same ring, so a lesson already gathered is not added again.
    if (std::find(r.begin(), r.end(), k) != r.end()) continue;
    r.push_back(k);
    if (acumular) return;
  }
}

// Blank lines before the last written one count, since they take up room: with only the first and
// third lines written the result is 3.
int LineasTextoLibre(const TTextoLibre& t) {
  int n = 0;
  for (int i = 0; i < 5; ++i)
    if (t.Lineas[i][0]) n = i + 1;
  return n;
}

int MaxLineasCelda(int tipo, const TEntidad* entidades, bool acumular) {
  const int n = NumEntidades(entidades);
  const bool aula = entidades && entidades == Aulas;
  std::vector<int32_t> r;
  // Gathers the lessons of one cell in a shared vector that is emptied on each call. Both returns
  // have to be int, or the lambda's return type could not be deduced.
  auto lecciones = [&](int32_t e, int32_t slot, int f) {
    r.clear();
    const int32_t* ocup = Ocupacion(&entidades[e]);
    if (!ocup || slot < 0 || slot >= PosicionesSemana) return 0;
    for (int capa = 0; capa < (aula ? CapasAula : NumMarcos); ++capa) {
      // The occupancy is one run of PosicionesSemana entries per layer: layer 2, slot 5 lies at 2
      // * PosicionesSemana + 5.
      const int32_t x = ocup[capa * PosicionesSemana + slot];
      // For a classroom the layers are not frames, so the frame is taken from the lesson; for
      // other entities the layer number is the frame.
      if (x < 0 || x >= MaxSesiones || (aula ? Sesiones[x].Marco != f : capa != f)) continue;
      LeccionesAnillo(tipo, e, x, slot, acumular, r);
    }
    return static_cast<int>(r.size());
  };
  int maximo = 0;
  for (int32_t e = 0; e < n; ++e)
    for (int32_t slot = 0; slot < PosicionesSemana; ++slot)
      for (int f = 0; f < NumMarcos; ++f) maximo = std::max(maximo, lecciones(e, slot, f));
  // The loop above covered the lessons of every cell; here only the cells with free text are
  // counted again, with its lines added.
  for (int32_t i = 0; TextosLibres && i < MaxTextosLibres; ++i) {
    const TTextoLibre& t = TextosLibres[i];
    if (t.Posicion < 0) continue;
    const int32_t e = aula ? t.Aula : entidades == Profes ? t.Prof : t.Grupo;
    if (e < 0 || e >= n) continue;
    // Without frames in use, every free text counts in frame 0.
    const int f = UsarMarcos ? MarcoTextoLibre(t) : 0;
    maximo = std::max(maximo, lecciones(e, t.Posicion, f) + LineasTextoLibre(t));
  }
  return maximo;
}

int LineasVisibles(const TContenidoCelda& contenido, int caben) {
  const int n = contenido.Lineas();
  if (n <= caben) return n;
  // With 5 lines and room for 3, two are shown and the third place is left for the notice. Room
  // for 0 or 1 shows none.
  return std::max(0, caben - 1);
}

std::string TextoMasLecciones(int ocultas) { return "+" + std::to_string(ocultas); }

std::string TituloLeccionesSinSitio() {
  return Traducir("SClasesSinSitio", "Clases que no caben en su celda:");
}

std::string EntradaLeccionSinSitio(int dia, int marco, int desde, int hasta, const std::string& leccion) {
  // A day outside 0..MaxDias-1 gives an empty name instead of a read outside NombresDias.
  std::string d = dia >= 0 && dia < MaxDias ? SinBlancosFinal(TextoCampo(NombresDias[dia])) : "";
  return d + " " + TextoTramoMarco(marco, desde, hasta) + ": " + leccion;
}
