#include "tests/printing/revision/RevisionImpresos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <variant>

#include "exchange/SelecAsig.h"
#include "model/Colocar.h"
#include "model/K.h"
#include "platform/text/Texto.h"
#include "printing/TextoCelda.h"
#include "storage/Configuracion.h"

namespace revision {

using informe::TDocumento;
using informe::TMetricaFuentes;
using informe::TPagina;
using informe::TRectF;
using informe::TTextoPagina;
using plat::TextoCampo;

// ---- figures -----------------------------------------------------------------------

TCifras& TCifras::operator+=(const TCifras& o) {
  comparadas += o.comparadas;
  faltan += o.faltan;
  cortadas += o.cortadas;
  fueraCelda += o.fueraCelda;
  fuera += o.fuera;
  ilegibles += o.ilegibles;
  paginas += o.paginas;
  blancas += o.blancas;
  pdfDistinto += o.pdfDistinto;
  for (const std::string& e : o.ejemplos) Anotar(e);
  return *this;
}

bool TCifras::Limpias() const {
  return faltan == 0 && cortadas == 0 && fueraCelda == 0 && fuera == 0 && ilegibles == 0 &&
         blancas == 0 && pdfDistinto == 0;
}

std::string TCifras::Json() const {
  char b[320];
  std::snprintf(b, sizeof b,
                "{\"compared\":%d,\"missing\":%d,\"cut\":%d,\"outside_cell\":%d,\"off_page\":%d,"
                "\"unreadable\":%d,\"pages\":%d,\"blank_pages\":%d,\"pdf_mismatch\":%d}",
                comparadas, faltan, cortadas, fueraCelda, fuera, ilegibles, paginas, blancas,
                pdfDistinto);
  return b;
}

void TCifras::Anotar(const std::string& texto) {
  if (ejemplos.size() < 12) ejemplos.push_back(texto);
}

// ---- texts -------------------------------------------------------------------------

namespace {

const std::string kPuntos = "\xE2\x80\xA6";  // "…"

std::string Recortar(std::string_view t) {
  std::size_t a = 0, b = t.size();
  while (a < b && (t[a] == ' ' || t[a] == '\t')) ++a;
  while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\t' || t[b - 1] == '\r')) --b;
  return std::string(t.substr(a, b - a));
}

// A model field as the pages write it: UTF-8, without its trailing blanks.
template <std::size_t N>
std::string Campo(const char (&c)[N]) {
  return Recortar(plat::Win1252AUtf8(TextoCampo(c)));
}

bool TerminaEnPuntos(const std::string& t) {
  return t.size() >= kPuntos.size() && t.compare(t.size() - kPuntos.size(), kPuntos.size(), kPuntos) == 0;
}

// The printed text without a closing "…".
std::string SinPuntos(const std::string& t) {
  return TerminaEnPuntos(t) ? Recortar(t.substr(0, t.size() - kPuntos.size())) : t;
}

// `impreso` shows the start of `esperado` and not all of it.
bool Parcial(const std::string& impreso, const std::string& esperado) {
  const std::string s = SinPuntos(impreso);
  return !s.empty() && s.size() < esperado.size() + (TerminaEnPuntos(impreso) ? 1 : 0) &&
         esperado.compare(0, s.size(), s) == 0 && (s != esperado || TerminaEnPuntos(impreso));
}

std::vector<std::string> Partir(const std::string& t, char sep) {
  std::vector<std::string> r;
  std::size_t i = 0;
  while (true) {
    const std::size_t j = t.find(sep, i);
    r.push_back(t.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return r;
}

std::string NombreDia(int d) { return Campo(NombresDias[d]); }

// The day whose name the printed heading starts (at least three letters,
// or the whole name): -1 when none.
int DiaDeCabecera(const std::string& limpio) {
  if (limpio.empty()) return -1;
  for (int d = 0; d < NumDias && d < MaxDias; ++d) {
    const std::string n = NombreDia(d);
    if (n.empty()) continue;
    const std::string s = SinPuntos(limpio);
    if (s.size() >= std::min<std::size_t>(3, n.size()) && s.size() <= n.size() &&
        n.compare(0, s.size(), s) == 0)
      return d;
  }
  return -1;
}

int Paso() { return MediasHoras ? 1 : 2; }

}  // namespace

// ---- lessons -------------------------------------------------------------------------

int TipoBase(int tipo) { return tipo > HORARIO_AULA ? tipo - 3 : tipo; }

std::string TLeccion::Describir() const {
  std::string r;
  for (const std::string& t : textos) r += (r.empty() ? "" : " ") + t;
  char b[64];
  std::snprintf(b, sizeof b, " [sesion %d, dia %d, pos %d]", sesion, dia + 1, pos);
  return r + b;
}

namespace {

TEntidad* Arreglo(int base) {
  return base == HORARIO_PROF ? Profes : base == HORARIO_GRUPO ? Grupos : Aulas;
}
int32_t Numero(int base) {
  return base == HORARIO_PROF ? NumProfes : base == HORARIO_GRUPO ? NumGrupos : NumAulas;
}

bool Valida(const TEntidad* arr, int32_t n, int32_t e) {
  return e >= 0 && e < n && arr[e].Id != NINGUNO;
}

// The texts that name the lesson in a cell of the model: subject, teacher,
// group and classroom elements, as the model records hold them.
void TextosIdentidad(const TSesion& s, const TModeloCelda& m, TLeccion& l) {
  const int32_t p = ProfesorSesion(&s), g = GrupoSesion(&s), a = AulaSesion(&s);
  const bool asig = s.Asig >= 0 && s.Asig < NumNomAsig;
  const bool prof = Valida(Profes, NumProfes, p), grupo = Valida(Grupos, NumGrupos, g),
             aula = Valida(Aulas, NumAulas, a);
  for (int k = 0; k < RanurasCelda; ++k) {
    std::string t;
    int w = 10;
    switch (NumeroElementoCelda(m.CodigosCelda[k])) {
      case EL_AS4: if (asig) t = Campo(NomAsig[s.Asig].Abrev); break;
      case EL_AS8: if (asig) t = Campo(NomAsig[s.Asig].Abrev8); w = 8; break;
      case EL_AS40: if (asig) t = Campo(NomAsig[s.Asig].Nombre); w = 40; break;
      case EL_PR4: if (prof) t = Campo(Profes[p].Abrev); break;
      case EL_PR40: if (prof) t = Campo(Profes[p].Nombre); w = 40; break;
      case EL_GR: if (grupo) t = Campo(Grupos[g].Abrev); break;
      case EL_GRU: if (grupo) t = Campo(Grupos[g].G.Grupo); w = 2; break;
      case EL_AU4: if (aula) t = Campo(Aulas[a].Abrev); break;
      case EL_AU40: if (aula) t = Campo(Aulas[a].Nombre); w = 40; break;
      default: break;
    }
    if (t.empty()) continue;
    l.textos.push_back(t);
    l.anchosCopia.push_back(w);
  }
}

bool EsReal(const TSesion& s) { return s.Linea >= 0 && s.Linea < NumLineas; }

}  // namespace

std::vector<TLeccion> Lecciones(int tipo, const TModeloCelda& m,
                                const std::vector<int32_t>& entidades) {
  std::vector<TLeccion> r;
  const int base = TipoBase(tipo);
  const TEntidad* arr = Arreglo(base);
  const int32_t n = Numero(base);
  const int porDia = NumHoras * 2;
  for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
    const TSesion& s = Sesiones[i];
    if (!EsReal(s) || s.Posicion < 0 || porDia <= 0) continue;
    const int32_t e = base == HORARIO_PROF ? ProfesorSesion(&s)
                      : base == HORARIO_GRUPO ? GrupoSesion(&s)
                                              : AulaSesion(&s);
    if (!Valida(arr, n, e)) continue;
    // Undetermined teachers and classrooms ("*") have no timetable of their own.
    if (!Campo(arr[e].Abrev).empty() && Campo(arr[e].Abrev)[0] == '*') continue;
    if (!entidades.empty() && std::find(entidades.begin(), entidades.end(), e) == entidades.end())
      continue;
    TLeccion l;
    l.sesion = i;
    l.entidad = e;
    l.dia = s.Posicion / porDia;
    l.pos = s.Posicion % porDia;
    TextosIdentidad(s, m, l);
    r.push_back(std::move(l));
  }
  return r;
}

TRectF AreaImprimible(const TDocumento& doc, double izq, double arriba, double der, double abajo) {
  using informe::MmAPixeles;
  return {MmAPixeles(izq), MmAPixeles(arriba), MmAPixeles(doc.AnchoMm - izq - der),
          MmAPixeles(doc.AltoMm - arriba - abajo)};
}

// ---- a page, indexed -------------------------------------------------------------------

namespace {

struct TRGB {
  double r = 1, g = 1, b = 1;
};
TRGB Rgb(plat::TColor c) {
  const plat::TColor x = plat::ColorToRGB(c, plat::clBlack);
  return {(x & 0xFF) / 255.0, ((x >> 8) & 0xFF) / 255.0, ((x >> 16) & 0xFF) / 255.0};
}
TRGB Mezcla(const TRGB& arriba, const TRGB& abajo, double a) {
  return {arriba.r * a + abajo.r * (1 - a), arriba.g * a + abajo.g * (1 - a),
          arriba.b * a + abajo.b * (1 - a)};
}
double Luminancia(const TRGB& c) {
  auto lineal = [](double x) { return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4); };
  return 0.2126 * lineal(c.r) + 0.7152 * lineal(c.g) + 0.0722 * lineal(c.b);
}
double Contraste(const TRGB& a, const TRGB& b) {
  const double la = Luminancia(a), lb = Luminancia(b);
  return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

bool Dentro(const TRectF& r, double x, double y, double tol = 0) {
  return x >= r.Left - tol && x <= r.Right() + tol && y >= r.Top - tol && y <= r.Bottom() + tol;
}
bool Contiene(const TRectF& fuera, const TRectF& r, double tol) {
  return r.Left >= fuera.Left - tol && r.Top >= fuera.Top - tol && r.Right() <= fuera.Right() + tol &&
         r.Bottom() <= fuera.Bottom() + tol;
}

struct TTextoIdx {
  const TTextoPagina* t = nullptr;
  int orden = 0;        // in the page's painting order
  std::string limpio;   // without the blanks around it
  TRectF tinta;         // what shows of it: the text's extent cut at its box
  bool entero = true;   // the whole text inside its box
};

// The elements that paint under a text: fills and rectangles.
struct TFondo {
  int orden = 0;
  TRectF caja;
  TRGB color;
  double cobertura = 1;  // 1 opaque; below 1 a hatch over what is under it
};

class TIndice {
 public:
  TIndice(const TPagina& p, const TMetricaFuentes& m) : pagina_(p) {
    for (int i = 0; i < static_cast<int>(p.Elementos.size()); ++i) {
      const auto& e = p.Elementos[static_cast<std::size_t>(i)];
      if (auto t = std::get_if<TTextoPagina>(&e)) {
        TTextoIdx x;
        x.t = t;
        x.orden = i;
        x.limpio = Recortar(t->Texto);
        const double w = m.AnchoTexto(t->Fuente, t->Texto), h = m.AltoTexto(t->Fuente);
        const double der = std::min(t->X + w, t->Caja.Right()), abajo = std::min(t->Y + h, t->Caja.Bottom());
        x.tinta = {t->X, t->Y, std::max(0.0, der - t->X), std::max(0.0, abajo - t->Y)};
        // Across, the painter leaves out a letter that passes the box by
        // more than half a pixel; down, a text keeps its letters while the
        // box holds their height above the descenders.
        x.entero = !TerminaEnPuntos(x.limpio) && t->X + w <= t->Caja.Right() + 0.5 &&
                   t->Caja.Bottom() - t->Y >= 0.8 * h - 0.5;
        textos.push_back(std::move(x));
      } else if (auto r = std::get_if<informe::TRectanguloPagina>(&e)) {
        rects_.push_back({i, r});
        const auto estilo = r->Brush.Style;
        if (estilo == plat::bsClear) continue;
        TFondo f{i, r->Caja, Rgb(r->Brush.Color), 1};
        if (estilo == plat::bsCross || estilo == plat::bsDiagCross) f.cobertura = CoberturaCruzado;
        else if (estilo != plat::bsSolid) f.cobertura = CoberturaRayado;
        fondos_.push_back(f);
      } else if (auto f = std::get_if<informe::TRellenoPagina>(&e)) {
        fondos_.push_back({i, f->Caja, Rgb(f->Color), 1});
      }
    }
    porY_.resize(textos.size());
    for (std::size_t i = 0; i < porY_.size(); ++i) porY_[i] = static_cast<int>(i);
    std::sort(porY_.begin(), porY_.end(), [&](int a, int b) { return textos[a].t->Y < textos[b].t->Y; });
    for (const TFondo& f : fondos_) {
      const int a = Cubeta(f.caja.Top), b = Cubeta(f.caja.Bottom());
      for (int k = a; k <= b; ++k) cubetas_[k].push_back(static_cast<int>(&f - fondos_.data()));
    }
  }

  std::vector<TTextoIdx> textos;

  // The texts whose top-left corner lies in `zona`.
  std::vector<int> TextosEn(const TRectF& zona, double tol = 1) const {
    std::vector<int> r;
    auto it = std::lower_bound(porY_.begin(), porY_.end(), zona.Top - tol,
                               [&](int i, double y) { return textos[i].t->Y < y; });
    for (; it != porY_.end() && textos[*it].t->Y <= zona.Bottom() + tol; ++it)
      if (Dentro(zona, textos[*it].t->X, textos[*it].t->Y, tol)) r.push_back(*it);
    return r;
  }

  // The colour that shows at (x, y) under the element painted `orden`-th.
  TRGB FondoEn(double x, double y, int orden) const {
    TRGB c;  // the paper
    auto it = cubetas_.find(Cubeta(y));
    if (it == cubetas_.end()) return c;
    std::vector<int> debajo;
    for (int i : it->second)
      if (fondos_[i].orden < orden && Dentro(fondos_[i].caja, x, y)) debajo.push_back(i);
    std::sort(debajo.begin(), debajo.end(), [&](int a, int b) { return fondos_[a].orden < fondos_[b].orden; });
    for (int i : debajo) c = Mezcla(fondos_[i].color, c, fondos_[i].cobertura);
    return c;
  }

  // The biggest rectangle over (x, y) whose left edge lies between izqMin
  // and izqMax: the frame of a cell, not the background of one of its lines.
  const informe::TRectanguloPagina* CeldaEn(double x, double y, double izqMin, double izqMax) const {
    const informe::TRectanguloPagina* r = nullptr;
    const double maximo = pagina_.Ancho * pagina_.Alto / 4;
    for (const auto& [orden, c] : rects_) {
      const TRectF& b = c->Caja;
      if (!Dentro(b, x, y) || b.Left < izqMin || b.Left > izqMax) continue;
      const double area = b.Width * b.Height;
      if (area <= 0 || area > maximo) continue;
      if (!r || area > r->Caja.Width * r->Caja.Height) r = c;
    }
    return r;
  }

 private:
  static int Cubeta(double y) { return static_cast<int>(std::floor(y / 32)); }
  const TPagina& pagina_;
  std::vector<int> porY_;
  std::vector<std::pair<int, const informe::TRectanguloPagina*>> rects_;
  std::vector<TFondo> fondos_;
  std::map<int, std::vector<int>> cubetas_;
};

bool PaginaEnBlanco(const TPagina& p) {
  for (const auto& e : p.Elementos)
    if (std::holds_alternative<TTextoPagina>(e)) return false;
  return true;
}

// ---- a cell ----------------------------------------------------------------------

// How one lesson came out.
struct TEstado {
  bool localizada = false;  // its cell was found on some page
  bool encontrada = false;
  bool cortada = false, fueraCelda = false, fuera = false, ilegible = false;
  std::string detalle;
  int Faltas() const { return !encontrada ? 100 : cortada + fueraCelda + fuera + ilegible; }
};

// The lessons of one cell, as units: a lesson over several positions of a
// merged cell shows once, so lessons with the same texts at different
// positions of the cell share one unit; at one position each needs its own.
struct TUnidad {
  std::vector<std::string> textos;
  std::vector<std::size_t> lecciones;  // into the report's lesson list
};

std::vector<TUnidad> Unidades(const std::vector<TLeccion>& todas, const std::vector<std::size_t>& enCelda) {
  std::vector<TUnidad> r;
  std::map<std::vector<std::string>, std::map<int, std::vector<std::size_t>>> grupos;
  std::vector<std::vector<std::string>> orden;
  for (std::size_t i : enCelda) {
    auto& g = grupos[todas[i].textos];
    if (g.empty()) orden.push_back(todas[i].textos);
    g[todas[i].pos].push_back(i);
  }
  for (const auto& textos : orden) {
    const auto& porPos = grupos[textos];
    std::size_t n = 0;
    for (const auto& [pos, v] : porPos) n = std::max(n, v.size());
    for (std::size_t k = 0; k < n; ++k) {
      TUnidad u{textos, {}};
      for (const auto& [pos, v] : porPos)
        if (k < v.size()) u.lecciones.push_back(v[k]);
      r.push_back(std::move(u));
    }
  }
  return r;
}

struct TContexto {
  const TIndice& idx;
  const TRectF& imprimible;
  std::vector<char>& usados;
};

// Whether the text reads: big enough, and standing out from what is under
// the middle of what shows of it.
bool Legible(const TIndice& idx, const TTextoIdx& x, std::string* porque) {
  if (x.t->Fuente.Tamano < PuntosMinimos) {
    if (porque) *porque = "de " + std::to_string(x.t->Fuente.Tamano) + " puntos";
    return false;
  }
  const TRGB fondo = idx.FondoEn(x.tinta.Left + x.tinta.Width / 2, x.tinta.Top + x.tinta.Height / 2, x.orden);
  const double c = Contraste(Rgb(x.t->Fuente.Color), fondo);
  if (c < ContrasteMinimo) {
    if (porque) {
      char b[64];
      std::snprintf(b, sizeof b, "contraste %.2f", c);
      *porque = b;
    }
    return false;
  }
  return true;
}

// Matches the units of a cell against the texts that start in it: the
// texts of one unit stand on one cell line (within `alto` pixels of the
// first one found) and each text names one unit. First the units whose
// texts are all there whole, then the others with what is left of them.
// The results go to `estados`.
void RevisarCelda(TContexto& c, const TRectF& celda, const std::vector<TLeccion>& todas,
                  const std::vector<std::size_t>& enCelda, std::vector<TEstado>& estados,
                  double alto = 1e9) {
  const std::vector<int> candidatos = c.idx.TextosEn(celda);
  std::vector<TUnidad> unidades = Unidades(todas, enCelda);
  // For each unit and text: the page text that shows it, and whether in part.
  std::vector<std::vector<int>> elegido(unidades.size());
  std::vector<std::vector<char>> parcial(unidades.size());
  for (std::size_t u = 0; u < unidades.size(); ++u) {
    elegido[u].assign(unidades[u].textos.size(), -1);
    parcial[u].assign(unidades[u].textos.size(), 0);
  }
  auto texto = [&](int i) -> const TTextoIdx& { return c.idx.textos[static_cast<std::size_t>(i)]; };
  // How text i shows `esperado`: 2 whole, 1 its start, 0 not at all.
  auto como = [&](int i, const std::string& esperado) {
    const std::string& t = texto(i).limpio;
    return t == esperado ? 2 : Parcial(t, esperado) ? 1 : 0;
  };
  for (int pase = 0; pase < 2; ++pase)
    for (std::size_t u = 0; u < unidades.size(); ++u) {
      const std::vector<std::string>& esperados = unidades[u].textos;
      if (esperados.empty() || elegido[u][0] >= 0 ||
          std::any_of(elegido[u].begin(), elegido[u].end(), [](int i) { return i >= 0; }))
        continue;
      // Each text that shows one of the unit's anchors a cell line; the
      // other texts are taken from the nearest ones on that line.
      std::vector<int> mejor;
      int puntos = 0;
      bool hecho = false;
      for (std::size_t k0 = 0; k0 < (pase == 0 ? 1 : esperados.size()) && !hecho; ++k0)
        for (int ancla : candidatos) {
          if (c.usados[static_cast<std::size_t>(ancla)] || como(ancla, esperados[k0]) < 2 - pase) continue;
          std::vector<int> toma(esperados.size(), -1);
          toma[k0] = ancla;
          int p = como(ancla, esperados[k0]);
          for (std::size_t k = 0; k < esperados.size(); ++k) {
            if (k == k0) continue;
            double cerca = alto;
            for (int i : candidatos) {
              const double dy = std::fabs(texto(i).t->Y - texto(ancla).t->Y);
              if (c.usados[static_cast<std::size_t>(i)] || dy >= cerca ||
                  std::find(toma.begin(), toma.end(), i) != toma.end() || como(i, esperados[k]) < 2 - pase)
                continue;
              toma[k] = i;
              cerca = dy;
            }
            if (toma[k] >= 0) p += como(toma[k], esperados[k]);
          }
          const bool completa = std::none_of(toma.begin(), toma.end(), [](int i) { return i < 0; });
          if ((pase == 0 && completa) || (pase == 1 && p > puntos)) {
            mejor = toma;
            puntos = p;
            hecho = pase == 0;
            if (hecho) break;
          }
        }
      if (mejor.empty() || (pase == 0 && mejor.size() != esperados.size())) continue;
      for (std::size_t k = 0; k < esperados.size(); ++k) {
        if (mejor[k] < 0) continue;
        elegido[u][k] = mejor[k];
        parcial[u][k] = como(mejor[k], esperados[k]) < 2;
        c.usados[static_cast<std::size_t>(mejor[k])] = 1;
      }
    }
  for (std::size_t u = 0; u < unidades.size(); ++u) {
    TEstado e;
    e.localizada = true;
    std::string porque;
    for (std::size_t k = 0; k < unidades[u].textos.size(); ++k) {
      const int i = elegido[u][k];
      if (i < 0) {
        e.cortada = true;
        porque += " falta '" + unidades[u].textos[k] + "'";
        continue;
      }
      e.encontrada = true;
      const TTextoIdx& x = c.idx.textos[static_cast<std::size_t>(i)];
      if (parcial[u][k] || !x.entero) {
        e.cortada = true;
        porque += " '" + x.limpio + "' cortado";
      }
      if (!Contiene(celda, x.tinta, 1)) {
        e.fueraCelda = true;
        porque += " '" + x.limpio + "' sale de su celda";
      }
      if (x.tinta.Vacio() || !Contiene(c.imprimible, x.tinta, 0.5)) {
        e.fuera = true;
        porque += " '" + x.limpio + "' fuera del área imprimible";
      }
      std::string ilegible;
      if (!Legible(c.idx, x, &ilegible)) {
        e.ilegible = true;
        porque += " '" + x.limpio + "' ilegible (" + ilegible + ")";
      }
    }
    if (!e.encontrada) porque = " no está en su celda";
    e.detalle = porque;
    for (std::size_t l : unidades[u].lecciones)
      if (!estados[l].localizada || e.Faltas() < estados[l].Faltas()) estados[l] = e;
  }
}

// Adds the lessons' states to the figures.
void Contar(const std::vector<TLeccion>& lecciones, const std::vector<TEstado>& estados,
            const std::string& informe, TCifras& c) {
  for (std::size_t i = 0; i < lecciones.size(); ++i) {
    const TEstado& e = estados[i];
    ++c.comparadas;
    if (!e.encontrada) {
      ++c.faltan;
      c.Anotar(informe + ": " + lecciones[i].Describir() +
               (e.localizada ? e.detalle : " sin su celda en ninguna página"));
      continue;
    }
    c.cortadas += e.cortada;
    c.fueraCelda += e.fueraCelda;
    c.fuera += e.fuera;
    c.ilegibles += e.ilegible;
    if (e.Faltas()) c.Anotar(informe + ": " + lecciones[i].Describir() + e.detalle);
  }
}

std::string Entidad(int base, int32_t e) {
  return Campo(Arreglo(base)[e].Abrev);
}

// The columns of a heading row: each day's left edge and width.
struct TColumna {
  double izq = 0, der = 0;
};

}  // namespace

// ---- single timetables -------------------------------------------------------------

namespace {

// The period each hour label names: its caption in either frame.
std::map<std::string, int> Periodos() {
  std::map<std::string, int> r;
  std::set<std::string> repetidos;
  for (int n = 0; n < NumMarcos; ++n)
    for (int q = 0; q < 2 * NumHoras && q < PosicionesDia; q += Paso()) {
      const std::string t = Recortar(plat::Win1252AUtf8(TextoHoraMarco(n, q)));
      if (t.empty()) continue;
      auto [it, nuevo] = r.emplace(t, q);
      if (!nuevo && it->second != q) repetidos.insert(t);
    }
  for (const std::string& t : repetidos) r.erase(t);
  return r;
}

// The period whose caption the printed label starts (cut captions count
// when they name one period alone); -1 none.
int PeriodoDe(const std::map<std::string, int>& periodos, const std::string& limpio) {
  if (auto it = periodos.find(limpio); it != periodos.end()) return it->second;
  const std::string s = SinPuntos(limpio);
  if (s.size() < 3) return -1;
  int r = -1;
  for (const auto& [t, q] : periodos)
    if (t.compare(0, s.size(), s) == 0) {
      if (r >= 0 && r != q) return -1;
      r = q;
    }
  return r;
}

struct TCabeceraDias {
  double y = 0;
  std::map<int, TColumna> dias;
  double izq() const { return dias.begin()->second.izq; }
  double der() const { return dias.rbegin()->second.der; }
};

// The rows of day names on the page, each cut where the days start again
// (several timetables side by side).
std::vector<TCabeceraDias> CabecerasDias(const TIndice& idx) {
  std::map<long, std::vector<std::pair<double, int>>> porY;
  std::map<long, std::vector<const TTextoIdx*>> textos;
  for (const TTextoIdx& x : idx.textos) {
    const int d = DiaDeCabecera(x.limpio);
    if (d < 0) continue;
    porY[std::lround(x.t->Y * 2)].push_back({x.t->X, d});
    textos[std::lround(x.t->Y * 2)].push_back(&x);
  }
  std::vector<TCabeceraDias> r;
  for (auto& [y2, v] : porY) {
    std::vector<const TTextoIdx*>& ts = textos[y2];
    std::sort(ts.begin(), ts.end(), [](auto a, auto b) { return a->t->X < b->t->X; });
    TCabeceraDias actual;
    actual.y = y2 / 2.0;
    int ultimo = -1;
    for (const TTextoIdx* x : ts) {
      const int d = DiaDeCabecera(x->limpio);
      if (d <= ultimo && !actual.dias.empty()) {
        r.push_back(actual);
        actual.dias.clear();
      }
      actual.dias[d] = {x->t->Caja.Left, x->t->Caja.Right()};
      ultimo = d;
    }
    if (!actual.dias.empty()) r.push_back(actual);
  }
  // A day's column runs to the next day's: the heading's box is the cell's
  // less its frame.
  for (TCabeceraDias& c : r) {
    std::vector<double> pasos;
    for (auto it = c.dias.begin(); std::next(it) != c.dias.end(); ++it) {
      auto sig = std::next(it);
      pasos.push_back((sig->second.izq - it->second.izq) / (sig->first - it->first));
    }
    if (pasos.empty()) {
      for (auto& [d, col] : c.dias) col.der += 1;
      continue;
    }
    std::sort(pasos.begin(), pasos.end());
    const double paso = pasos[pasos.size() / 2];
    for (auto& [d, col] : c.dias) col.der = col.izq + paso - 2;
  }
  return r;
}

}  // namespace

TCifras RevisarHorarios(const TDocumento& doc, int tipo, const TModeloCelda& m,
                        const TMetricaFuentes& metrica, const TRectF& imprimible,
                        const std::vector<int32_t>& entidades) {
  TCifras cifras;
  const int base = TipoBase(tipo);
  const std::vector<TLeccion> lecciones = Lecciones(base, m, entidades);
  std::vector<TEstado> estados(lecciones.size());
  std::map<int32_t, std::vector<std::size_t>> porEntidad;
  for (std::size_t i = 0; i < lecciones.size(); ++i) porEntidad[lecciones[i].entidad].push_back(i);
  std::map<std::string, std::vector<int32_t>> porAbrev;
  for (int32_t e = 0; e < Numero(base); ++e)
    if (Valida(Arreglo(base), Numero(base), e)) porAbrev[Entidad(base, e)].push_back(e);
  const std::map<std::string, int> periodos = Periodos();
  const double altoCabecera = m.AltoCabecera + 12;

  for (const TPagina& pagina : doc.Paginas) {
    ++cifras.paginas;
    if (PaginaEnBlanco(pagina)) {
      ++cifras.blancas;
      continue;
    }
    const TIndice idx(pagina, metrica);
    std::vector<char> usados(idx.textos.size(), 0);
    TContexto c{idx, imprimible, usados};
    std::vector<TCabeceraDias> cabeceras = CabecerasDias(idx);
    for (std::size_t h = 0; h < cabeceras.size(); ++h) {
      const TCabeceraDias& cab = cabeceras[h];
      // Its neighbours on the page: beside it, and below it.
      double izq = -1e9, abajo = 1e9;
      for (std::size_t o = 0; o < cabeceras.size(); ++o) {
        if (o == h) continue;
        const TCabeceraDias& x = cabeceras[o];
        if (std::fabs(x.y - cab.y) < 1 && x.der() < cab.izq()) izq = std::max(izq, x.der());
        if (x.y > cab.y + 1 && x.der() > cab.izq() && x.izq() < cab.der())
          abajo = std::min(abajo, x.y - altoCabecera);
      }
      // The timetable's code in the header above its day names.
      std::set<int32_t> quienes;
      for (int i : idx.TextosEn({izq, cab.y - altoCabecera, cab.der() - izq, altoCabecera - 1}, 0))
        if (auto it = porAbrev.find(idx.textos[static_cast<std::size_t>(i)].limpio); it != porAbrev.end())
          quienes.insert(it->second.begin(), it->second.end());
      if (quienes.size() != 1) continue;
      const int32_t e = *quienes.begin();
      auto le = porEntidad.find(e);
      if (le == porEntidad.end()) continue;
      // The periods by their labels beside the grid.
      std::map<int, double> filas;
      for (int i : idx.TextosEn({izq, cab.y + 1, cab.izq() - izq - 1, abajo - cab.y - 1}, 0)) {
        const int q = PeriodoDe(periodos, idx.textos[static_cast<std::size_t>(i)].limpio);
        if (q >= 0 && !filas.count(q)) filas[q] = idx.textos[static_cast<std::size_t>(i)].t->Y;
      }
      // Each lesson in the cell of its day and period: the frame drawn
      // there (a lesson over several periods has one frame), else the
      // column by the row.
      std::map<std::pair<double, double>, std::pair<TRectF, std::vector<std::size_t>>> celdas;
      for (std::size_t i : le->second) {
        const TLeccion& l = lecciones[i];
        auto col = cab.dias.find(l.dia);
        auto fila = filas.find(l.pos);
        if (col == cab.dias.end() || fila == filas.end()) continue;
        const double x = col->second.izq, y = fila->second;
        TRectF area{x, y, col->second.der - x, static_cast<double>(m.AltoLinea)};
        if (auto sig = filas.upper_bound(l.pos); sig != filas.end()) area.Height = sig->second - y;
        if (const auto* r = idx.CeldaEn(x + 1.5, y + 2, x - 1.5, x + 1.5)) area = r->Caja;
        auto& celda = celdas[{area.Left, area.Top}];
        celda.first = area;
        celda.second.push_back(i);
      }
      for (const auto& [clave, celda] : celdas)
        RevisarCelda(c, celda.first, lecciones, celda.second, estados, m.AltoLinea);
    }
  }
  static const char* const nombres[] = {"", "horario de profesor", "horario de grupo", "horario de aula"};
  Contar(lecciones, estados, nombres[base], cifras);
  return cifras;
}

// ---- overviews -------------------------------------------------------------------

TCifras RevisarResumen(const TDocumento& doc, int tipo, const TModeloCelda& m,
                       const TMetricaFuentes& metrica, const TRectF& imprimible) {
  TCifras cifras;
  const int base = TipoBase(tipo);
  const std::vector<TLeccion> lecciones = Lecciones(base, m);
  std::vector<TEstado> estados(lecciones.size());
  std::map<int32_t, std::vector<std::size_t>> porEntidad;
  for (std::size_t i = 0; i < lecciones.size(); ++i) porEntidad[lecciones[i].entidad].push_back(i);
  // A row is labelled by the teacher's name, or the code of a group or classroom.
  std::map<std::string, std::vector<int32_t>> porEtiqueta;
  for (int32_t e = 0; e < Numero(base); ++e)
    if (Valida(Arreglo(base), Numero(base), e))
      porEtiqueta[base == HORARIO_PROF ? Campo(Profes[e].Nombre) : Entidad(base, e)].push_back(e);
  const std::map<std::string, int> periodos = Periodos();
  const double altoFila = std::clamp<int>(m.LineasCelda, 1, LineasCeldaMax) * m.AltoLinea + 7;

  for (const TPagina& pagina : doc.Paginas) {
    ++cifras.paginas;
    if (PaginaEnBlanco(pagina)) {
      ++cifras.blancas;
      continue;
    }
    const TIndice idx(pagina, metrica);
    std::vector<char> usados(idx.textos.size(), 0);
    TContexto c{idx, imprimible, usados};
    // The rows: their labels at the left of the page.
    double izqFilas = 1e9;
    std::vector<std::pair<double, int32_t>> filas;
    for (const TTextoIdx& x : idx.textos)
      if (porEtiqueta.count(x.limpio)) izqFilas = std::min(izqFilas, x.t->X);
    for (const TTextoIdx& x : idx.textos) {
      auto it = porEtiqueta.find(x.limpio);
      if (it == porEtiqueta.end() || x.t->X > izqFilas + 1 || it->second.size() != 1) continue;
      filas.push_back({x.t->Y, it->second.front()});
    }
    std::sort(filas.begin(), filas.end());
    if (filas.empty()) continue;
    // The columns: a day's name over each, and its period under it.
    struct TCol {
      double izq, der;
      int dia, pos = -1;
    };
    std::vector<TCol> cols;
    for (const TTextoIdx& x : idx.textos) {
      if (x.t->Y >= filas.front().first - 2) continue;
      const int d = DiaDeCabecera(x.limpio);
      if (d >= 0 && x.t->X > izqFilas + 1) cols.push_back({x.t->Caja.Left, x.t->Caja.Right() + 1, d});
    }
    for (TCol& col : cols)
      for (const TTextoIdx& x : idx.textos)
        if (std::fabs(x.t->Caja.Left - col.izq) < 1.5 && x.t->Y < filas.front().first - 2 &&
            DiaDeCabecera(x.limpio) < 0) {
          col.pos = PeriodoDe(periodos, x.limpio);
          if (col.pos >= 0) break;
        }
    std::sort(cols.begin(), cols.end(), [](const TCol& a, const TCol& b) { return a.izq < b.izq; });
    // A period label cut past reading takes its place from a neighbour of its day.
    for (std::size_t i = 0; i < cols.size(); ++i) {
      if (cols[i].pos >= 0) continue;
      for (std::size_t j = 0; j < cols.size(); ++j)
        if (cols[j].pos >= 0 && cols[j].dia == cols[i].dia) {
          cols[i].pos = cols[j].pos + (static_cast<int>(i) - static_cast<int>(j)) * Paso();
          break;
        }
    }
    for (std::size_t f = 0; f < filas.size(); ++f) {
      const auto [y, e] = filas[f];
      auto le = porEntidad.find(e);
      if (le == porEntidad.end()) continue;
      const double arriba = y - 2;
      const double abajo = f + 1 < filas.size() ? std::min(filas[f + 1].first - 2, arriba + altoFila)
                                                : arriba + altoFila;
      std::map<std::pair<double, double>, std::pair<TRectF, std::vector<std::size_t>>> celdas;
      for (std::size_t i : le->second) {
        const TLeccion& l = lecciones[i];
        auto col = std::find_if(cols.begin(), cols.end(),
                                [&](const TCol& k) { return k.dia == l.dia && k.pos == l.pos; });
        if (col == cols.end()) continue;
        TRectF area{col->izq, arriba, col->der - col->izq, abajo - arriba};
        // A lesson over several periods: one frame from its first column.
        if (const auto* r = idx.CeldaEn(col->izq + 1.5, y + 1, izqFilas, col->izq + 1.5);
            r && r->Caja.Top >= arriba - 1 && r->Caja.Bottom() <= abajo + 1)
          area = r->Caja;
        auto& celda = celdas[{area.Left, area.Top}];
        celda.first = area;
        celda.second.push_back(i);
      }
      for (const auto& [clave, celda] : celdas)
        RevisarCelda(c, celda.first, lecciones, celda.second, estados, m.AltoLinea);
    }
  }
  static const char* const nombres[] = {"", "horarios de profesores", "horarios de grupos", "horarios de aulas"};
  Contar(lecciones, estados, nombres[base], cifras);
  return cifras;
}

// ---- the subject timetable ---------------------------------------------------------

TCifras RevisarHorarioAsig(const TDocumento& doc, int32_t asig, const TMetricaFuentes& metrica,
                           const TRectF& imprimible) {
  TCifras cifras;
  std::vector<TLeccion> lecciones;
  const int porDia = NumHoras * 2;
  for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones && porDia > 0; ++i) {
    const TSesion& s = Sesiones[i];
    if (!EsReal(s) || s.Posicion < 0 || s.Asig != asig) continue;
    TLeccion l;
    l.sesion = i;
    l.entidad = asig;
    l.dia = s.Posicion / porDia;
    l.pos = s.Posicion % porDia;
    // An entry of the sheet: the teacher's name, then the group and the
    // classroom in parentheses.
    l.textos = {Recortar(plat::Win1252AUtf8(EntradaHorarioAsig(s)))};
    lecciones.push_back(std::move(l));
  }
  std::vector<TEstado> estados(lecciones.size());
  for (const TPagina& pagina : doc.Paginas) {
    ++cifras.paginas;
    if (PaginaEnBlanco(pagina)) {
      ++cifras.blancas;
      continue;
    }
    const TIndice idx(pagina, metrica);
    std::vector<char> usados(idx.textos.size(), 0);
    TContexto c{idx, imprimible, usados};
    std::map<int, TColumna> dias;
    for (const TTextoIdx& x : idx.textos)
      for (int d = 0; d < NumDias && d < MaxDias; ++d)
        if (x.limpio == NombreDia(d) && !dias.count(d)) dias[d] = {x.t->Caja.Left - 2, x.t->Caja.Right() + 2};
    if (dias.empty()) continue;
    // The rows by their running number, in the column left of the days.
    std::map<int, TRectF> filas;
    for (const TTextoIdx& x : idx.textos) {
      if (x.t->X >= dias.begin()->second.izq || x.limpio.empty() ||
          x.limpio.find_first_not_of("0123456789") != std::string::npos)
        continue;
      const int n = std::atoi(x.limpio.c_str());
      if (n >= 1) filas[(n - 1) * Paso()] = x.t->Caja;
    }
    std::map<std::pair<int, int>, std::vector<std::size_t>> celdas;
    for (std::size_t i = 0; i < lecciones.size(); ++i)
      if (dias.count(lecciones[i].dia) && filas.count(lecciones[i].pos))
        celdas[{lecciones[i].dia, lecciones[i].pos}].push_back(i);
    for (const auto& [clave, v] : celdas) {
      const TColumna& col = dias[clave.first];
      const TRectF& fila = filas[clave.second];
      RevisarCelda(c, {col.izq, fila.Top, col.der - col.izq, fila.Height}, lecciones, v, estados);
    }
  }
  Contar(lecciones, estados, "horario de " + Campo(NomAsig[asig].Abrev), cifras);
  return cifras;
}

// ---- the placed sessions -------------------------------------------------------------

TCifras RevisarColocadas(const TDocumento& doc, const TMetricaFuentes& metrica, const TRectF& imprimible) {
  TCifras cifras;
  // One row per lesson: its first piece, or a piece whose line has none.
  std::set<int32_t> conPrimera;
  for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones; ++i)
    if (EsReal(Sesiones[i]) && Sesiones[i].PosicionLeccion == 0) conPrimera.insert(Sesiones[i].Linea);
  auto propia = [](const TEntidad* arr, int32_t n, int32_t p, int32_t r) {
    const int32_t e = p >= 0 && p < INDETERMINADO ? p : r;
    return Valida(arr, n, e) ? Campo(arr[e].Abrev) : std::string();
  };
  std::vector<TLeccion> lecciones;
  const int porDia = NumHoras * 2;
  for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones && porDia > 0; ++i) {
    const TSesion& s = Sesiones[i];
    if (!EsReal(s) || s.Posicion < 0) continue;
    if (s.PosicionLeccion > 0 && conPrimera.count(s.Linea)) continue;
    TLeccion l;
    l.sesion = i;
    l.dia = s.Posicion / porDia;
    l.pos = s.Posicion % porDia;
    char hora[32];
    std::snprintf(hora, sizeof hora, " (%1.1f)", (l.pos + 2) / 2.0);
    const bool a = s.Asig >= 0 && s.Asig < NumNomAsig;
    for (std::string t : {a ? Campo(NomAsig[s.Asig].Abrev) : std::string(),
                          propia(Profes, NumProfes, s.Prof, s.ProfElegido),
                          Valida(Grupos, NumGrupos, s.Grupo) ? Campo(Grupos[s.Grupo].Abrev) : std::string(),
                          propia(Aulas, NumAulas, s.Aula, s.AulaElegida), NombreDia(l.dia) + hora})
      if (!t.empty()) l.textos.push_back(t);
    lecciones.push_back(std::move(l));
  }
  std::vector<TEstado> estados(lecciones.size());
  // Lessons by their subject and group, to find their rows quickly.
  std::map<std::string, std::vector<std::size_t>> porTexto;
  for (std::size_t i = 0; i < lecciones.size(); ++i)
    for (const std::string& t : lecciones[i].textos) porTexto[t].push_back(i);
  for (const TPagina& pagina : doc.Paginas) {
    ++cifras.paginas;
    if (PaginaEnBlanco(pagina)) {
      ++cifras.blancas;
      continue;
    }
    const TIndice idx(pagina, metrica);
    std::vector<char> usados(idx.textos.size(), 0);
    TContexto c{idx, imprimible, usados};
    // A row: the texts of one detail band, its fields side by side.
    std::map<long, TRectF> bandas;
    for (const TTextoIdx& x : idx.textos) {
      TRectF& b = bandas[std::lround(x.t->Caja.Top * 2)];
      if (b.Width <= 0) b = x.t->Caja;
      const double der = std::max(b.Right(), x.t->Caja.Right()), abajo = std::max(b.Bottom(), x.t->Caja.Bottom());
      b.Left = std::min(b.Left, x.t->Caja.Left);
      b.Width = der - b.Left;
      b.Height = abajo - b.Top;
    }
    for (const auto& [y2, banda] : bandas) {
      // The lessons that could be this row: those named by its texts.
      std::set<std::string> enFila;
      for (int i : idx.TextosEn(banda, 0.5)) enFila.insert(idx.textos[static_cast<std::size_t>(i)].limpio);
      std::set<std::size_t> posibles;
      for (const std::string& t : enFila)
        if (auto it = porTexto.find(t); it != porTexto.end())
          for (std::size_t l : it->second)
            if (!estados[l].encontrada) posibles.insert(l);
      // The one whose texts the row holds most of.
      std::size_t mejor = lecciones.size();
      int aciertos = 0;
      for (std::size_t l : posibles) {
        int n = 0;
        for (const std::string& t : lecciones[l].textos) n += enFila.count(t) ? 1 : 0;
        if (n > aciertos) {
          aciertos = n;
          mejor = l;
        }
      }
      if (mejor == lecciones.size() || aciertos * 2 < static_cast<int>(lecciones[mejor].textos.size())) continue;
      RevisarCelda(c, banda, lecciones, {mejor}, estados);
    }
  }
  Contar(lecciones, estados, "sesiones colocadas", cifras);
  return cifras;
}

// ---- the clipboard ---------------------------------------------------------------------

namespace {

// The caption of an hour names it: its period's text or its start time.
bool NombraHora(const std::string& leyenda, int p) {
  if (leyenda.empty() || p < 0 || p >= PosicionesDia) return false;
  const TFranjaMarco& f = FranjasMarco[0][p];
  const std::string texto = Recortar(plat::Win1252AUtf8(TextoHoraMarco(0, p)));
  const std::string inicio = Recortar(TextoCampo(f.Inicio));
  return leyenda == texto || leyenda == Campo(f.Texto) ||
         (!inicio.empty() && leyenda.find(inicio) != std::string::npos);
}

// The lines of a cell (one per session) against its lessons: a line names
// a lesson when it holds all its texts; a text cut to its field's width
// counts as cut.
void RevisarLineasClip(const std::vector<std::string>& lineas, const std::vector<TLeccion>& todas,
                       const std::vector<std::size_t>& enCelda, std::vector<TEstado>& estados) {
  std::vector<char> usada(lineas.size(), 0);
  for (int pase = 0; pase < 2; ++pase)
    for (std::size_t i : enCelda) {
      if (estados[i].encontrada) continue;
      const TLeccion& l = todas[i];
      for (std::size_t k = 0; k < lineas.size(); ++k) {
        if (usada[k]) continue;
        // Whole, or cut to the width of its field.
        int enteros = 0, partes = 0;
        for (std::size_t x = 0; x < l.textos.size(); ++x) {
          const std::string& t = l.textos[x];
          const std::string t1252 = plat::Utf8AWin1252(t);
          const std::size_t w = x < l.anchosCopia.size() ? static_cast<std::size_t>(l.anchosCopia[x]) : 0;
          if (lineas[k].find(t) != std::string::npos) ++enteros;
          else if (w > 0 && t1252.size() > w && lineas[k].find(plat::Win1252AUtf8(t1252.substr(0, w))) != std::string::npos)
            ++partes;
        }
        const int todos = static_cast<int>(l.textos.size());
        const bool vale = todos > 0 && (pase == 0 ? enteros == todos : enteros + partes == todos);
        if (!vale) continue;
        usada[k] = 1;
        TEstado& e = estados[i];
        e.localizada = e.encontrada = true;
        e.cortada = pase == 1;
        if (e.cortada) e.detalle = " cortada: '" + lineas[k] + "'";
        break;
      }
    }
  for (std::size_t i : enCelda)
    if (!estados[i].encontrada) {
      estados[i].localizada = true;
      estados[i].detalle = " no está bajo su día y su hora";
    }
}

}  // namespace

TCifras RevisarPortapapeles(const std::string& textoWin1252, int tipo, const TModeloCelda& m,
                            const TOpcionesClip& o, const std::vector<int32_t>& orden) {
  TCifras cifras;
  const int base = TipoBase(tipo);
  const bool resumen = tipo > HORARIO_AULA;
  const std::vector<TLeccion> lecciones = Lecciones(base, m);
  std::vector<TEstado> estados(lecciones.size());
  std::map<int32_t, std::vector<std::size_t>> porEntidad;
  for (std::size_t i = 0; i < lecciones.size(); ++i) porEntidad[lecciones[i].entidad].push_back(i);
  std::vector<std::string> lineas = Partir(plat::Win1252AUtf8(textoWin1252), '\n');
  if (!lineas.empty() && lineas.back().empty()) lineas.pop_back();
  std::vector<std::vector<std::string>> celdas;
  for (const std::string& l : lineas) {
    celdas.push_back(Partir(l, '\t'));
    for (std::string& c : celdas.back()) c = Recortar(c);
  }
  const int L = std::clamp<int>(m.LineasCelda, 1, LineasCeldaMax);
  const int L1 = MediasHoras ? (L + 1) / 2 : L, L2 = MediasHoras ? L / 2 : 0;
  const int desde = std::max(1, m.HoraDesde);
  auto celdaVacia = [](const std::vector<std::string>& c, std::size_t desdeCol) {
    for (std::size_t j = desdeCol; j < c.size(); ++j)
      if (!c[j].empty()) return false;
    return true;
  };
  // The columns under each day's heading.
  auto diasDe = [&](const std::vector<std::string>& cab) {
    std::map<std::size_t, int> r;
    for (std::size_t j = 0; j < cab.size(); ++j)
      for (int d = 0; d < NumDias && d < MaxDias; ++d)
        if (!cab[j].empty() && cab[j] == NombreDia(d)) r[j] = d;
    return r;
  };
  if (!resumen) {
    // A line that names a timetable: its code alone.
    std::set<std::string> codigos;
    for (int32_t e : orden)
      if (Valida(Arreglo(base), Numero(base), e)) codigos.insert(Entidad(base, e));
    auto nombra = [&](std::size_t i) { return codigos.count(celdas[i][0]) && celdaVacia(celdas[i], 1); };
    std::size_t i = 0;
    for (int32_t e : orden) {
      if (!Valida(Arreglo(base), Numero(base), e)) continue;
      const std::string abrev = Entidad(base, e);
      // The block of the timetable: its code, the day names, then its hours
      // up to the next timetable's code.
      std::size_t j = i;
      while (j < celdas.size() && !(celdas[j][0] == abrev && nombra(j))) ++j;
      if (j >= celdas.size()) continue;
      i = j + 1;
      std::map<std::size_t, int> dias;
      if (o.Dias && i < celdas.size()) dias = diasDe(celdas[i++]);
      std::vector<std::size_t> bloque;
      while (i < celdas.size() && !nombra(i)) bloque.push_back(i++);
      auto le = porEntidad.find(e);
      if (le == porEntidad.end()) continue;
      std::map<std::pair<int, int>, std::vector<std::size_t>> porCelda;
      for (std::size_t l : le->second) porCelda[{lecciones[l].dia, lecciones[l].pos}].push_back(l);
      for (const auto& [clave, v] : porCelda) {
        const auto [d, p] = clave;
        const int k = p / 2 + 1, media = p % 2;
        const int fila0 = (k - desde) * (L1 + L2) + (media ? L1 : 0);
        std::vector<std::string> textos;
        bool hora = k >= desde && fila0 + (media ? L2 : L1) <= static_cast<int>(bloque.size());
        if (hora && o.Horas) hora = NombraHora(celdas[bloque[static_cast<std::size_t>(fila0)]][0], p);
        for (const auto& [j, dia] : dias)
          if (dia == d && hora)
            for (int r = 0; r < (media ? L2 : L1); ++r) {
              const auto& c = celdas[bloque[static_cast<std::size_t>(fila0 + r)]];
              if (j < c.size()) textos.push_back(c[j]);
            }
        RevisarLineasClip(textos, lecciones, v, estados);
      }
    }
  } else {
    std::size_t i = 0;
    // Columns of the heading: the day each starts, and the hour of each.
    std::map<std::size_t, int> inicioDia;
    if (o.Dias && i < celdas.size()) inicioDia = diasDe(celdas[i++]);
    std::vector<std::string> leyendas;
    if (o.Horas && i < celdas.size()) leyendas = celdas[i++];
    auto columna = [&](int d, int k) -> std::size_t {
      for (auto it = inicioDia.begin(); it != inicioDia.end(); ++it) {
        if (it->second != d) continue;
        const std::size_t j = it->first + static_cast<std::size_t>(k - desde);
        auto sig = std::next(it);
        if (sig != inicioDia.end() && j >= sig->first) return 0;
        return j;
      }
      return 0;
    };
    std::map<std::string, int32_t> porEtiqueta;
    for (int32_t e : orden)
      if (Valida(Arreglo(base), Numero(base), e))
        porEtiqueta[base == HORARIO_PROF ? Campo(Profes[e].Nombre) : Entidad(base, e)] = e;
    while (i < celdas.size()) {
      auto it = porEtiqueta.find(celdas[i][0]);
      if (it == porEtiqueta.end()) {
        ++i;
        continue;
      }
      std::vector<std::size_t> bloque{i++};
      while (i < celdas.size() && celdas[i][0].empty()) bloque.push_back(i++);
      auto le = porEntidad.find(it->second);
      if (le == porEntidad.end()) continue;
      std::map<std::pair<int, int>, std::vector<std::size_t>> porCelda;
      for (std::size_t l : le->second) porCelda[{lecciones[l].dia, lecciones[l].pos}].push_back(l);
      for (const auto& [clave, v] : porCelda) {
        const auto [d, p] = clave;
        const int k = p / 2 + 1, media = p % 2;
        const std::size_t j = k >= desde ? columna(d, k) : 0;
        std::vector<std::string> textos;
        bool bien = j > 0;
        if (bien && o.Horas) bien = j < leyendas.size() && NombraHora(leyendas[j], 2 * (k - 1));
        for (int r = 0; bien && r < (media ? L2 : L1); ++r) {
          const std::size_t f = static_cast<std::size_t>((media ? L1 : 0) + r);
          if (f < bloque.size() && j < celdas[bloque[f]].size()) textos.push_back(celdas[bloque[f]][j]);
        }
        RevisarLineasClip(textos, lecciones, v, estados);
      }
    }
  }
  static const char* const nombres[] = {"", "copia de profesores", "copia de grupos", "copia de aulas"};
  Contar(lecciones, estados, nombres[base], cifras);
  return cifras;
}

// ---- the PDF read back -------------------------------------------------------------------

TPaginasPdf LeerBbox(const std::string& html) {
  TPaginasPdf r;
  static const std::regex palabra(
      R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="([-\d.]+)" yMax="([-\d.]+)">([^<]*)</word>)re");
  std::size_t i = 0;
  while ((i = html.find("<page", i)) != std::string::npos) {
    const std::size_t fin = html.find("</page>", i);
    const std::string pagina = html.substr(i, fin == std::string::npos ? std::string::npos : fin - i);
    r.emplace_back();
    for (auto it = std::sregex_iterator(pagina.begin(), pagina.end(), palabra); it != std::sregex_iterator(); ++it) {
      std::string t = (*it)[5];
      for (const auto& [de, a] : {std::pair<std::string, std::string>{"&amp;", "&"}, {"&lt;", "<"},
                                  {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}})
        for (std::size_t k; (k = t.find(de)) != std::string::npos;) t.replace(k, de.size(), a);
      r.back().push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), t});
    }
    if (fin == std::string::npos) break;
    i = fin;
  }
  return r;
}

std::vector<std::string> CompararPdf(const TDocumento& doc, const TPaginasPdf& pdf,
                                     const TMetricaFuentes& metrica) {
  std::vector<std::string> distintos;
  constexpr double pt = 72.0 / informe::kPixelesPorPulgada;
  for (std::size_t n = 0; n < doc.Paginas.size(); ++n) {
    const TPagina& pagina = doc.Paginas[n];
    const std::vector<TPalabraPdf> vacia;
    const std::vector<TPalabraPdf>& palabras = n < pdf.size() ? pdf[n] : vacia;
    for (const TTextoPagina* t : pagina.Textos()) {
      // What the page shows of it: the letters that end inside its box.
      std::string visible = t->Texto;
      while (!visible.empty() && t->X + metrica.AnchoTexto(t->Fuente, visible) > t->Caja.Right() + 0.5) {
        std::size_t k = visible.size() - 1;
        while (k > 0 && (static_cast<unsigned char>(visible[k]) & 0xC0) == 0x80) --k;
        visible.erase(k);
      }
      if (t->Caja.Vacio() || t->Y >= t->Caja.Bottom()) visible.clear();
      // Off the paper nothing shows, on the page or in the PDF.
      const double der = t->X + metrica.AnchoTexto(t->Fuente, visible);
      if (t->X < 0 || t->Y < 0 || der > pagina.Ancho || t->Y + metrica.AltoTexto(t->Fuente) > pagina.Alto)
        continue;
      // Each word on the text's line, within what the text spans: the PDF's
      // glyph advances differ from the layout's by a little along a line.
      bool igual = true;
      const double x0 = t->X * pt - 2, x1 = (der + 0.05 * (der - t->X)) * pt + 2, y = t->Y * pt;
      for (const std::string& w : Partir(visible, ' ')) {
        if (w.empty()) continue;
        const bool esta = std::any_of(palabras.begin(), palabras.end(), [&](const TPalabraPdf& p) {
          return p.texto == w && p.x0 >= x0 && p.x1 <= x1 && p.y0 > y - 4 && p.y0 < y + 4 + t->Fuente.Tamano;
        });
        if (!esta) igual = false;
      }
      if (!igual) distintos.push_back("'" + visible + "' en la página " + std::to_string(n + 1));
    }
  }
  return distintos;
}

}  // namespace revision
