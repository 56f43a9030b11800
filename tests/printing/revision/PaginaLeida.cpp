#include "tests/printing/revision/PaginaLeida.h"

#include <algorithm>
#include <regex>
#include <cmath>
#include <cstdio>
#include <set>
#include <tuple>
#include <variant>

#include "printing/AjusteCelda.h"
#include "printing/TextoCelda.h"
#include "storage/Configuracion.h"

namespace revision::lectura {

// ---- texts -------------------------------------------------------------------------

namespace {

const std::string kPuntos = "\xE2\x80\xA6";  // "…"

// The start and the end a printed text shows of a longer one: around its
// "…", or all of it as the start.
std::pair<std::string, std::string> Extremos(const std::string& impreso) {
  const std::size_t i = impreso.find(kPuntos);
  if (i == std::string::npos) return {impreso, {}};
  return {Recortar(impreso.substr(0, i)), Recortar(impreso.substr(i + kPuntos.size()))};
}

bool Muestra(const std::string& cabeza, const std::string& cola, const std::string& c) {
  return c.size() >= cabeza.size() + cola.size() && c.compare(0, cabeza.size(), cabeza) == 0 &&
         c.compare(c.size() - cola.size(), cola.size(), cola) == 0;
}

}  // namespace

std::string SinPuntos(const std::string& t) {
  return TerminaEnPuntos(t) ? Recortar(t.substr(0, t.size() - kPuntos.size())) : t;
}

bool Marcado(const std::string& t) { return t.find(kPuntos) != std::string::npos; }

int Coincidencias(const std::string& impreso, const std::vector<std::string>& familia) {
  const auto [cabeza, cola] = Extremos(impreso);
  int n = 0;
  for (const std::string& c : familia) n += Muestra(cabeza, cola, c);
  return n;
}

std::string Recortar(std::string_view t) {
  std::size_t a = 0, b = t.size();
  while (a < b && (t[a] == ' ' || t[a] == '\t')) ++a;
  while (b > a && (t[b - 1] == ' ' || t[b - 1] == '\t' || t[b - 1] == '\r')) --b;
  return std::string(t.substr(a, b - a));
}

bool TerminaEnPuntos(const std::string& t) {
  return t.size() >= kPuntos.size() && t.compare(t.size() - kPuntos.size(), kPuntos.size(), kPuntos) == 0;
}

// `impreso` shows the start of `esperado` and not all of it.
bool Parcial(const std::string& impreso, const std::string& esperado) {
  // The mark alone: something was there.
  if (impreso == kPuntos) return !esperado.empty();
  if (Marcado(impreso) && !TerminaEnPuntos(impreso)) {
    const auto [cabeza, cola] = Extremos(impreso);
    return (!cabeza.empty() || !cola.empty()) && cabeza.size() + cola.size() < esperado.size() &&
           Muestra(cabeza, cola, esperado);
  }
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

TEntidad* Arreglo(int base) {
  return base == HORARIO_PROF ? Profes : base == HORARIO_GRUPO ? Grupos : Aulas;
}
int32_t Numero(int base) {
  return base == HORARIO_PROF ? NumProfes : base == HORARIO_GRUPO ? NumGrupos : NumAulas;
}

bool Valida(const TEntidad* arr, int32_t n, int32_t e) {
  return e >= 0 && e < n && arr[e].Id != NINGUNO;
}

std::string Entidad(int base, int32_t e) { return Campo(Arreglo(base)[e].Abrev); }

std::string EtiquetaFila(int base, int32_t e) {
  const std::string nombre = base == HORARIO_PROF ? Campo(Profes[e].Nombre) : std::string();
  return nombre.empty() ? Entidad(base, e) : nombre;
}

bool EsReal(const TSesion& s) { return s.Linea >= 0 && s.Linea < NumLineas; }

// ---- a page, indexed -------------------------------------------------------------------

namespace {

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

// Whether the text reads: big enough, and standing out from what is under
// the middle of what shows of it (`idx`: its page; null: the paper).
bool Legible(const TIndice* idx, const TTextoIdx& x, std::string* porque) {
  if (x.t->Fuente.Tamano < PuntosMinimos) {
    if (porque) *porque = "de " + std::to_string(x.t->Fuente.Tamano) + " puntos";
    return false;
  }
  const TRGB fondo =
      idx ? idx->FondoEn(x.tinta.Left + x.tinta.Width / 2, x.tinta.Top + x.tinta.Height / 2, x.orden) : TRGB{};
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

}  // namespace

TTextoIdx LeerTexto(const TTextoPagina& t, int orden, const TMetricaFuentes& m) {
  TTextoIdx x;
  x.t = &t;
  x.orden = orden;
  x.limpio = Recortar(t.Texto);
  const double w = m.AnchoTexto(t.Fuente, t.Texto), h = m.AltoTexto(t.Fuente);
  const double der = std::min(t.X + w, t.Caja.Right()), abajo = std::min(t.Y + h, t.Caja.Bottom());
  x.tinta = {t.X, t.Y, std::max(0.0, der - t.X), std::max(0.0, abajo - t.Y)};
  // Across, the painter leaves out a letter that passes the box by more
  // than half a pixel; down, a text keeps its letters while the box holds
  // their height above the descenders.
  x.recortado = !(t.X + w <= t.Caja.Right() + 0.5 && t.Caja.Bottom() - t.Y >= 0.8 * h - 0.5);
  x.entero = !TerminaEnPuntos(x.limpio) && !x.recortado;
  x.visible = x.limpio;
  if (x.recortado) {
    // Whole letters up to the box's edge (a line too low shows none).
    x.visible.clear();
    if (t.Caja.Bottom() - t.Y >= 0.8 * h - 0.5) {
      std::size_t n = 0;
      const std::string& texto = t.Texto;
      while (n < texto.size()) {
        std::size_t sig = n + 1;
        while (sig < texto.size() && (static_cast<unsigned char>(texto[sig]) & 0xC0) == 0x80) ++sig;
        if (t.X + m.AnchoTexto(t.Fuente, texto.substr(0, sig)) > t.Caja.Right() + 0.5) break;
        n = sig;
      }
      x.visible = Recortar(texto.substr(0, n));
    }
  }
  return x;
}

TIndice::TIndice(const TPagina& p, const TMetricaFuentes& m) : pagina_(p) {
  for (int i = 0; i < static_cast<int>(p.Elementos.size()); ++i) {
    const auto& e = p.Elementos[static_cast<std::size_t>(i)];
    if (auto t = std::get_if<TTextoPagina>(&e)) {
      textos.push_back(LeerTexto(*t, i, m));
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

std::vector<int> TIndice::TextosEn(const TRectF& zona, double tol) const {
  std::vector<int> r;
  auto it = std::lower_bound(porY_.begin(), porY_.end(), zona.Top - tol,
                             [&](int i, double y) { return textos[i].t->Y < y; });
  for (; it != porY_.end() && textos[*it].t->Y <= zona.Bottom() + tol; ++it)
    if (Dentro(zona, textos[*it].t->X, textos[*it].t->Y, tol)) r.push_back(*it);
  return r;
}
TRGB TIndice::FondoEn(double x, double y, int orden) const {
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
const informe::TRectanguloPagina* TIndice::CeldaEn(double x, double y, double izqMin, double izqMax) const {
  const informe::TRectanguloPagina* r = nullptr;
  // Not a frame round the whole page; on a small sheet one cell of many
  // lines takes a good part of it.
  const double maximo = pagina_.Ancho * pagina_.Alto * 0.9;
  for (const auto& [orden, c] : rects_) {
    const TRectF& b = c->Caja;
    if (!Dentro(b, x, y) || b.Left < izqMin || b.Left > izqMax) continue;
    const double area = b.Width * b.Height;
    if (area <= 0 || area > maximo) continue;
    if (!r || area > r->Caja.Width * r->Caja.Height) r = c;
  }
  return r;
}

bool TIndice::Rellena(const TRectF& caja) const {
  for (const TFondo& f : fondos_)
    if (std::fabs(f.caja.Left - caja.Left) < 0.5 && std::fabs(f.caja.Top - caja.Top) < 0.5 &&
        std::fabs(f.caja.Width - caja.Width) < 0.5 && std::fabs(f.caja.Height - caja.Height) < 0.5)
      return true;
  return false;
}

int TIndice::Cubeta(double y) { return static_cast<int>(std::floor(y / 32)); }

bool PaginaEnBlanco(const TPagina& p) {
  for (const auto& e : p.Elementos)
    if (std::holds_alternative<TTextoPagina>(e)) return false;
  return true;
}

// ---- a cell ----------------------------------------------------------------------

namespace {

// How a text that shows a lesson's text came out: in part only, cut at its
// box, out of its cell (when known), off the printable area, unreadable.
void Examinar(const TTextoIdx& x, bool parcial, const TRectF* celda, const TIndice* idx,
              const TRectF& imprimible, TEstado& e, const std::vector<std::string>* familia = nullptr) {
  if (parcial || !x.entero) {
    e.cortada = true;
    e.detalle += " '" + x.limpio + "' cortado";
    if (x.recortado || !Marcado(x.limpio)) {
      e.sinMarca = true;
      e.detalle += " sin marca";
    }
    if (familia) {
      const int n = Coincidencias(x.recortado ? x.visible : x.limpio, *familia);
      if (n > 1) {
        e.ambigua = true;
        e.detalle += " (se lee como " + std::to_string(n) + ")";
      }
    }
  }
  if (celda && !Contiene(*celda, x.tinta, 1)) {
    e.fueraCelda = true;
    e.detalle += " '" + x.limpio + "' sale de su celda";
  }
  if (x.tinta.Vacio() || !Contiene(imprimible, x.tinta, 0.5)) {
    e.fuera = true;
    e.detalle += " '" + x.limpio + "' fuera del área imprimible";
  }
  std::string ilegible;
  if (!Legible(idx, x, &ilegible)) {
    e.ilegible = true;
    e.detalle += " '" + x.limpio + "' ilegible (" + ilegible + ")";
  }
}

// The line of the list under the timetable (below the cell on its page, or
// on a later page) that names the unit's day, the period text `periodo`
// (its span) and its texts.
TListada* BuscarListada(TContexto& c, const TRectF& celda, const std::vector<TLeccion>& todas,
                        const TUnidad& u, const std::string& periodo) {
  if (u.lecciones.empty()) return nullptr;
  const TLeccion& l = todas[u.lecciones.front()];
  const std::string inicio = NombreDia(l.dia) + " " + periodo + ":";
  // Two timetables side by side may list the same shared lesson: the
  // line nearest its own cell is taken, on its page and in its column
  // before a later column or page.
  TListada* mejor = nullptr;
  double distancia = 0;
  const std::string suyo = c.base > 0 ? Entidad(c.base, l.entidad) : std::string();
  for (TListada& x : *c.listadas) {
    if (x.usada) continue;
    if (!suyo.empty() && !x.titulo.empty() && x.titulo.rfind(suyo + " - ", 0) != 0 &&
        x.titulo.rfind(suyo + " (", 0) != 0)
      continue;
    // Under the timetable: below the cell, in a later column of its page,
    // or on a page after it when the timetable goes on over pages.
    if (x.pagina < c.pagina ||
        (x.pagina == c.pagina && x.texto.t->Y <= celda.Top && x.texto.t->X <= celda.Right()))
      continue;
    const std::string& t = x.texto.limpio;
    if (t.rfind(inicio, 0) != 0) continue;
    std::size_t en = inicio.size();
    bool todos = true;
    for (const std::string& texto : u.textos) {
      en = t.find(texto, en);
      if (en == std::string::npos) {
        todos = false;
        break;
      }
      en += texto.size();
    }
    if (!todos) continue;
    const bool despues = x.pagina > c.pagina || x.texto.t->X > celda.Right();
    const double d = (x.pagina - c.pagina) * 1e7 + (despues ? 1e6 : 0) + std::fabs(celda.Left - x.texto.t->X) +
                     std::fabs(x.texto.t->Y - celda.Top) * 1e-3;
    if (!mejor || d < distancia) {
      mejor = &x;
      distancia = d;
    }
  }
  return mejor;
}

// The period text of a span of the lesson's framework.
std::string Tramo(const TLeccion& l, int desde, int hasta) {
  const TSesion& s = Sesiones[l.sesion];
  return Recortar(plat::Win1252AUtf8(TextoTramoMarco(s.Marco == 1 ? 1 : 0, desde, hasta)));
}

}  // namespace

void ExaminarTexto(const TTextoIdx& x, bool parcial, const TRectF* celda, const TIndice* idx,
                   const TRectF& imprimible, TEstado& e) {
  Examinar(x, parcial, celda, idx, imprimible, e);
}

std::vector<TListada> Listadas(const informe::TDocumento& doc, const TMetricaFuentes& m) {
  std::vector<TListada> r;
  // The list's heading: "<whose> - Clases que no caben en su celda:", perhaps
  // cut with a mark.
  std::string tema = Recortar(plat::Win1252AUtf8(TituloLeccionesSinSitio()));
  if (!tema.empty() && tema.back() == ':') tema.pop_back();
  auto esTitulo = [&](const std::string& limpio) {
    const std::size_t en = limpio.find(" - ");
    if (en == std::string::npos || tema.empty()) return false;
    const std::string cabeza = SinPuntos(limpio.substr(en + 3));
    return cabeza.size() >= 5 && (cabeza.rfind(tema, 0) == 0 || tema.rfind(cabeza, 0) == 0);
  };
  for (std::size_t n = 0; n < doc.Paginas.size(); ++n) {
    const auto& elementos = doc.Paginas[n].Elementos;
    // A line that goes on over more lines is one text: the lines of one
    // box, read in turn (the first gives its place).
    std::map<std::tuple<double, double, double, double>, std::vector<std::size_t>> porCaja;
    for (std::size_t i = 0; i < elementos.size(); ++i)
      if (const auto* t = std::get_if<TTextoPagina>(&elementos[i]))
        porCaja[{t->Caja.Left, t->Caja.Top, t->Caja.Width, t->Caja.Height}].push_back(i);
    std::vector<TTextoIdx> lineas;
    for (auto& [caja, is] : porCaja) {
      auto texto = [&](std::size_t i) { return std::get_if<TTextoPagina>(&elementos[i]); };
      std::sort(is.begin(), is.end(), [&](std::size_t a, std::size_t b) { return texto(a)->Y < texto(b)->Y; });
      TTextoIdx x = LeerTexto(*texto(is.front()), static_cast<int>(is.front()), m);
      for (std::size_t k = 1; k < is.size(); ++k) {
        const TTextoIdx y = LeerTexto(*texto(is[k]), static_cast<int>(is[k]), m);
        x.limpio += " " + y.limpio;
        x.visible += " " + y.visible;
        x.recortado = x.recortado || y.recortado;
        x.entero = x.entero && y.entero;
        const double der = std::max(x.tinta.Right(), y.tinta.Right()), abajo = std::max(x.tinta.Bottom(), y.tinta.Bottom());
        x.tinta = {std::min(x.tinta.Left, y.tinta.Left), x.tinta.Top, 0, 0};
        x.tinta.Width = der - x.tinta.Left;
        x.tinta.Height = abajo - x.tinta.Top;
      }
      x.entero = x.entero && !TerminaEnPuntos(x.limpio) && !Marcado(x.limpio);
      lineas.push_back(std::move(x));
    }
    std::sort(lineas.begin(), lineas.end(), [](const TTextoIdx& a, const TTextoIdx& b) { return a.orden < b.orden; });
    std::vector<const TTextoIdx*> titulos;
    for (const TTextoIdx& x : lineas)
      if (esTitulo(x.limpio)) titulos.push_back(&x);
    for (const TTextoIdx& x : lineas) {
      if (x.limpio.find(": ") == std::string::npos) continue;
      for (int d = 0; d < NumDias && d < MaxDias; ++d)
        if (x.limpio.rfind(NombreDia(d) + " ", 0) == 0) {
          TListada l;
          l.pagina = static_cast<int>(n);
          l.texto = x;
          const TTextoIdx* arriba = nullptr;
          for (const TTextoIdx* y : titulos)
            if (std::fabs(y->t->X - x.t->X) < 2 && y->t->Y < x.t->Y && (!arriba || y->t->Y > arriba->t->Y)) arriba = y;
          if (arriba) l.titulo = arriba->limpio;
          r.push_back(std::move(l));
          break;
        }
    }
  }
  return r;
}

// First the lessons whose texts are all there whole, then the others with
// what is left of them.
void RevisarCelda(TContexto& c, const TRectF& celda, const std::vector<TLeccion>& todas,
                  const std::vector<std::size_t>& enCelda, std::vector<TEstado>& estados,
                  double alto) {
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
  // A first pass takes only whole texts standing as the model lays the line
  // out: on the anchor's baseline, or on the next row of texts below it
  // (above it) when the model puts the field on a lower (higher) row. In a cell whose lines were
  // squeezed closer than the model's line height, a text of the line above
  // is as near as one of its own line, and a lesson matched first would
  // take its neighbour's texts. Texts cut with their mark come after whole
  // ones, and a lesson that shows only some of its texts after every one
  // that shows all of them: it would take a neighbour's cut texts (its
  // subject and its room, the group another's).
  for (int pase = -1; pase < 3; ++pase)
    for (std::size_t u = 0; u < unidades.size(); ++u) {
      const std::vector<std::string>& esperados = unidades[u].textos;
      if (esperados.empty() || elegido[u][0] >= 0 ||
          std::any_of(elegido[u].begin(), elegido[u].end(), [](int i) { return i >= 0; }))
        continue;
      // Each text that shows one of the unit's anchors a cell line; the
      // other texts are taken from the nearest ones on that line. The line
      // that shows most of the unit wins, and of those the straightest.
      std::vector<int> mejor;
      int puntos = 0;
      const std::vector<int>* filas =
          unidades[u].lecciones.empty() ? nullptr : &todas[unidades[u].lecciones.front()].filas;
      auto fila = [&](std::size_t k) { return filas && k < filas->size() ? (*filas)[k] : 0; };
      const std::vector<int>* columnas =
          unidades[u].lecciones.empty() ? nullptr : &todas[unidades[u].lecciones.front()].columnas;
      auto columna = [&](std::size_t k) { return columnas && k < columnas->size() ? (*columnas)[k] : 0; };
      const int minimo = pase <= 0 ? 2 : 1;
      const bool todos = pase <= 1;  // every text of the unit there
      const double lejos = pase < 0 ? 1.5 : alto;
      double torcida = lejos;
      for (std::size_t k0 = 0; k0 < (pase <= 0 ? 1 : esperados.size()); ++k0)
        for (int ancla : candidatos) {
          if (c.usados[static_cast<std::size_t>(ancla)] || como(ancla, esperados[k0]) < minimo) continue;
          std::vector<int> toma(esperados.size(), -1);
          toma[k0] = ancla;
          int p = como(ancla, esperados[k0]);
          double desvio = 0;
          for (std::size_t k = 0; k < esperados.size(); ++k) {
            if (k == k0) continue;
            const int fuera = fila(k) - fila(k0);
            double cerca = pase < 0 && fuera != 0 ? alto : lejos;
            for (int i : candidatos) {
              const double d = texto(i).t->Y - texto(ancla).t->Y, dy = std::fabs(d);
              if (pase < 0 && fuera != 0) {
                // On the next row of texts that way, none standing between.
                if (fuera > 0 ? d < 1.5 : d > -1.5) continue;
                const double y0 = texto(ancla).t->Y, y1 = texto(i).t->Y;
                if (std::any_of(candidatos.begin(), candidatos.end(), [&](int j) {
                      const double y = texto(j).t->Y;
                      return std::min(y0, y1) + 1.5 < y && y < std::max(y0, y1) - 1.5;
                    }))
                  continue;
              }
              if (c.usados[static_cast<std::size_t>(i)] || dy >= cerca ||
                  std::find(toma.begin(), toma.end(), i) != toma.end() || como(i, esperados[k]) < minimo)
                continue;
              toma[k] = i;
              cerca = dy;
            }
            if (toma[k] >= 0) {
              p += como(toma[k], esperados[k]);
              desvio = std::max(desvio, cerca);
            }
          }
          // Two cut texts may each read as either of two fields ('T…' and
          // 'T…1' for a subject and a room): on one baseline they stand in
          // the order of their fields, left to right.
          for (std::size_t k = 0; k < toma.size(); ++k)
            for (std::size_t j = 0; j < toma.size(); ++j) {
              if (toma[k] < 0 || toma[j] < 0 || fila(k) != fila(j) || columna(k) >= columna(j)) continue;
              const TTextoPagina& a = *texto(toma[k]).t;
              const TTextoPagina& b = *texto(toma[j]).t;
              if (std::fabs(a.Y - b.Y) >= 1.5 || a.X <= b.X) continue;
              const int antes = como(toma[k], esperados[k]) + como(toma[j], esperados[j]);
              if (como(toma[j], esperados[k]) < minimo || como(toma[k], esperados[j]) < minimo) continue;
              p += como(toma[j], esperados[k]) + como(toma[k], esperados[j]) - antes;
              std::swap(toma[k], toma[j]);
            }
          const bool completa = std::none_of(toma.begin(), toma.end(), [](int i) { return i < 0; });
          if (todos && !completa) continue;
          if (p > puntos || (p == puntos && desvio < torcida)) {
            mejor = toma;
            puntos = p;
            torcida = desvio;
          }
        }
      if (mejor.empty() || (todos && mejor.size() != esperados.size())) continue;
      for (std::size_t k = 0; k < esperados.size(); ++k) {
        if (mejor[k] < 0) continue;
        elegido[u][k] = mejor[k];
        parcial[u][k] = como(mejor[k], esperados[k]) < 2;
        c.usados[static_cast<std::size_t>(mejor[k])] = 1;
      }
    }
  std::vector<TEstado> resultados(unidades.size());
  int sinVer = 0;
  for (std::size_t u = 0; u < unidades.size(); ++u) {
    TEstado& e = resultados[u];
    e.localizada = true;
    for (std::size_t k = 0; k < unidades[u].textos.size(); ++k) {
      const int i = elegido[u][k];
      if (i < 0) {
        e.cortada = true;
        e.detalle += " falta '" + unidades[u].textos[k] + "'";
        continue;
      }
      e.encontrada = true;
      const TTextoIdx& x = c.idx.textos[static_cast<std::size_t>(i)];
      const std::vector<std::string>* familia = nullptr;
      if (c.familias && !unidades[u].lecciones.empty()) {
        const TLeccion& l = todas[unidades[u].lecciones.front()];
        if (k < l.elementos.size())
          if (auto f = c.familias->find(l.elementos[k]); f != c.familias->end()) familia = &f->second;
      }
      Examinar(x, parcial[u][k], &celda, &c.idx, c.imprimible, e, familia);
    }
    if (!e.encontrada) {
      e.detalle = " no está en su celda";
      ++sinVer;
    }
  }
  // The lessons the cell could not show: it must say how many more it holds.
  int mas = 0;
  static const std::regex signo(R"(\+(\d+))");
  for (int i : candidatos) {
    std::smatch m;
    const std::string& t = c.idx.textos[static_cast<std::size_t>(i)].limpio;
    if (!c.usados[static_cast<std::size_t>(i)] && std::regex_match(t, m, signo)) mas = std::max(mas, std::stoi(m[1]));
  }
  // A lesson the list names for part of its span only: its own state.
  std::vector<std::pair<std::size_t, TEstado>> propios;
  for (std::size_t u = 0; u < unidades.size() && c.listadas; ++u) {
    if (resultados[u].encontrada) continue;
    // The cell must say it holds more; the list then names each of those
    // it left out (a count short of them still sends the reader there).
    if (mas == 0) {
      resultados[u].detalle = " no está en su celda";
      continue;
    }
    // The unit's periods in the cell: its line gives their whole span,
    // from the first one's start to the last one's end.
    std::vector<int> posiciones;
    for (std::size_t k : unidades[u].lecciones) posiciones.push_back(todas[k].pos);
    std::sort(posiciones.begin(), posiciones.end());
    posiciones.erase(std::unique(posiciones.begin(), posiciones.end()), posiciones.end());
    const TLeccion& primera = todas[unidades[u].lecciones.front()];
    // The line with the whole span; else one that gives the first periods only.
    TListada* l = nullptr;
    int hasta = posiciones.back();
    for (auto p = posiciones.rbegin(); p != posiciones.rend() && !l; ++p) {
      hasta = *p;
      l = BuscarListada(c, celda, todas, unidades[u], Tramo(primera, posiciones.front(), hasta));
    }
    if (!l) {
      resultados[u].detalle = " no está en su celda ni en la lista de las que no caben (la celda dice +" +
                              std::to_string(mas) + " de " + std::to_string(sinVer) + ")";
      continue;
    }
    TEstado& e = resultados[u];
    e = TEstado{};
    e.localizada = e.encontrada = e.listada = true;
    e.detalle = " listada:";
    l->usada = true;
    e.paginaLista = l->pagina;
    e.xLista = l->texto.t->X;
    e.yLista = l->texto.t->Y;
    const bool mismaPagina = l->pagina == c.pagina;
    Examinar(l->texto, false, nullptr, mismaPagina ? &c.idx : nullptr, c.imprimible, e);
    // The list is the only place that names the lesson: a line of it cut
    // could stand for another.
    if (!l->texto.entero) {
      e.ambigua = true;
      e.detalle += " (su línea de la lista, cortada)";
    }
    if (hasta == posiciones.back()) continue;
    for (std::size_t k : unidades[u].lecciones) {
      if (todas[k].pos <= hasta) continue;
      TEstado corto;
      corto.localizada = true;
      corto.tramoCorto = true;
      corto.detalle = " su lista dice '" + l->texto.limpio + "' y no su tramo entero " +
                      Tramo(primera, posiciones.front(), posiciones.back());
      propios.push_back({k, corto});
    }
  }
  for (std::size_t u = 0; u < unidades.size(); ++u)
    for (std::size_t l : unidades[u].lecciones)
      if (!estados[l].localizada || resultados[u].Faltas() < estados[l].Faltas()) estados[l] = resultados[u];
  for (const auto& [l, e] : propios)
    if (!estados[l].encontrada || estados[l].listada) estados[l] = e;
}

void Contar(const std::vector<TLeccion>& lecciones, const std::vector<TEstado>& estados,
            const std::string& informe, TCifras& c) {
  for (std::size_t i = 0; i < lecciones.size(); ++i) {
    const TEstado& e = estados[i];
    ++c.comparadas;
    const std::string quien = informe + ": " + lecciones[i].Describir();
    if (e.tramoCorto) {
      ++c.tramosCortos;
      c.Anotar("short_spans", quien + e.detalle);
      continue;
    }
    if (!e.encontrada) {
      ++c.faltan;
      c.Anotar("missing", quien + (e.localizada ? e.detalle : " sin su celda en ninguna página"));
      continue;
    }
    c.cortadas += e.cortada;
    c.fueraCelda += e.fueraCelda;
    c.fuera += e.fuera;
    c.ilegibles += e.ilegible;
    c.listadas += e.listada;
    c.sinMarca += e.sinMarca;
    c.ambiguas += e.ambigua;
    if (!e.Faltas()) continue;
    const std::string dicho = quien + e.detalle;
    if (e.fueraCelda) c.Anotar("outside_cell", dicho);
    if (e.fuera) c.Anotar("off_page", dicho);
    if (e.ilegible) c.Anotar("unreadable", dicho);
    if (e.sinMarca) c.Anotar("unmarked", dicho);
    if (e.ambigua) c.Anotar("ambiguous", dicho);
    if (e.cortada && !e.sinMarca && !e.ambigua) c.Anotar("cut", dicho);
  }
}

}  // namespace revision::lectura
