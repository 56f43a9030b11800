#include "tests/printing/revision/RevisionImpresos.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>

#include "exchange/SelecAsig.h"
#include "model/K.h"
#include "printing/AjusteCelda.h"
#include "printing/TextoCelda.h"
#include "storage/Configuracion.h"
#include "tests/printing/revision/PaginaLeida.h"

// The checks of the lists (the subject timetable, the placed sessions), of
// the clipboard copies and of a PDF read back.

namespace revision {

using informe::TDocumento;
using informe::TMetricaFuentes;
using informe::TPagina;
using informe::TRectF;
using informe::TTextoPagina;
using namespace lectura;

// ---- the lists of what full cells could not show ------------------------------------

namespace {

// The code a heading of the list names: what stands before its name and
// its title (the title's first word at least: a narrow column cuts the
// rest); empty for a heading that names nobody.
std::string CodigoDeTitulo(const std::string& limpio, const std::string& titulo) {
  const std::string inicio = " - " + titulo.substr(0, titulo.find(' '));
  const std::size_t t = limpio.rfind(inicio);
  if (t == std::string::npos || t == 0) return {};
  std::string r = limpio.substr(0, t);
  if (const std::size_t k = r.find(" ("); k != std::string::npos) r.erase(k);
  return Recortar(r);
}

}  // namespace

void lectura::ContarListasLejos(const TDocumento& doc, int base, const std::vector<TRejillaVista>& rejillas,
                       const std::vector<TLeccion>& lecciones, const std::vector<TEstado>& estados,
                       const std::string& informe, TCifras& cifras) {
  // The list's title without its closing colon: a heading holds it.
  std::string titulo = Recortar(plat::Win1252AUtf8(TituloLeccionesSinSitio()));
  if (!titulo.empty() && titulo.back() == ':') titulo = Recortar(titulo.substr(0, titulo.size() - 1));
  if (titulo.empty()) return;
  // The headings that name a timetable, by page: where, and whose.
  struct TTitulo {
    double x, y;
    std::string codigo;
  };
  std::map<int, std::vector<TTitulo>> titulos;
  for (std::size_t n = 0; n < doc.Paginas.size(); ++n)
    for (const TTextoPagina* t : doc.Paginas[n].Textos()) {
      const std::string codigo = CodigoDeTitulo(Recortar(t->Texto), titulo);
      if (!codigo.empty()) titulos[static_cast<int>(n)].push_back({t->X, t->Y, codigo});
    }
  // A timetable's part of the sheet: its column from its grid down to the
  // next grid there. A list that goes on past it may take a column (or a
  // page) of its own, under a heading that names it, where no other
  // timetable stands: cut apart, the sheet still gives each person all of
  // theirs and nothing of another's.
  auto enColumna = [](const TRejillaVista& r, double x) { return x >= r.izq - 6 && x <= r.der; };
  for (std::size_t i = 0; i < lecciones.size() && i < estados.size(); ++i) {
    const TEstado& e = estados[i];
    if (!e.listada || e.paginaLista < 0) continue;
    const std::string propio = Entidad(base, lecciones[i].entidad);
    // The nearest grid above the line in its column.
    const TRejillaVista* arriba = nullptr;
    for (const TRejillaVista& r : rejillas)
      if (r.pagina == e.paginaLista && enColumna(r, e.xLista) && r.y < e.yLista && (!arriba || r.y > arriba->y))
        arriba = &r;
    std::string fallo;
    if (arriba) {
      if (Entidad(base, arriba->entidad) != propio) fallo = " junto al horario de " + Entidad(base, arriba->entidad);
    } else {
      // At the top of a column: one of its own, headed by its name.
      for (const TRejillaVista& r : rejillas)
        if (r.pagina == e.paginaLista && enColumna(r, e.xLista) && Entidad(base, r.entidad) != propio) {
          fallo = " en la columna del horario de " + Entidad(base, r.entidad);
          break;
        }
      if (fallo.empty()) {
        double y = -1e9;
        std::string dueno;
        if (auto it = titulos.find(e.paginaLista); it != titulos.end())
          for (const TTitulo& t : it->second)
            if (std::fabs(t.x - e.xLista) < 2 && t.y < e.yLista && t.y > y) {
              y = t.y;
              dueno = t.codigo;
            }
        if (dueno != propio) fallo = dueno.empty() ? " sin nada que la una a su horario" : " bajo la lista de " + dueno;
      }
      if (fallo.empty()) ++cifras.listasAparte;
    }
    if (fallo.empty()) continue;
    ++cifras.listasLejos;
    cifras.Anotar("lists_away", informe + " " + propio + ": " + lecciones[i].Describir() + " listada en la página " +
                                    std::to_string(e.paginaLista + 1) + fallo);
  }
}

// ---- the subject timetable ---------------------------------------------------------

namespace {

// The entries of one cell of the subject timetable, each one line of text:
// the teacher's name, then the group and classroom in parentheses. An
// entry shows whole, or with its name cut and marked ("…") before the
// whole parentheses (cut, counted as such); one that loses its group or
// classroom no longer says which class it is and is missing.
void RevisarEntradasAsig(TContexto& c, const TRectF& celda, const std::vector<TLeccion>& todas,
                         const std::vector<std::size_t>& enCelda, std::vector<TEstado>& estados) {
  const std::string puntos = "\xE2\x80\xA6";
  const std::vector<int> candidatos = c.idx.TextosEn(celda);
  // 2 whole, 1 the name cut and marked before the whole parentheses (its
  // start, or its start and end around the mark), 0 not it.
  auto como = [&](const std::string& t, const std::string& entrada) {
    if (t == entrada) return 2;
    const std::size_t p = entrada.rfind(" (");
    if (p == std::string::npos || entrada.back() != ')') return 0;
    const std::string cola = entrada.substr(p), nombre = entrada.substr(0, p);
    if (t.size() < cola.size() + puntos.size() || t.compare(t.size() - cola.size(), cola.size(), cola) != 0)
      return 0;
    const std::string antes = Recortar(t.substr(0, t.size() - cola.size()));
    return Marcado(antes) && Parcial(antes, nombre) ? 1 : 0;
  };
  // What the cut name of an entry could stand for among the teachers' names.
  auto ambigua = [&](const std::string& t, const std::string& entrada) {
    const std::size_t p = entrada.rfind(" (");
    const std::size_t q = t.rfind(" (");
    if (p == std::string::npos || q == std::string::npos || !c.familias) return false;
    const auto f = c.familias->find(EL_PR40);
    return f != c.familias->end() && Coincidencias(Recortar(t.substr(0, q)), f->second) > 1;
  };
  for (int minimo = 2; minimo >= 0; --minimo)
    for (std::size_t i : enCelda) {
      TEstado& e = estados[i];
      if (e.encontrada) continue;
      const std::string& entrada = todas[i].textos.front();
      for (int k : candidatos) {
        if (c.usados[static_cast<std::size_t>(k)]) continue;
        const TTextoIdx& x = c.idx.textos[static_cast<std::size_t>(k)];
        const int n = como(x.limpio, entrada);
        // A text its box cuts shows its start: the parentheses go first.
        const bool parte = minimo == 0 && (Parcial(x.limpio, entrada) || (n > 0 && !x.entero));
        if ((n < std::max(minimo, 1) || !x.entero) && !parte) continue;
        c.usados[static_cast<std::size_t>(k)] = 1;
        e = TEstado{};
        e.localizada = true;
        if (parte) {
          e.detalle = " pierde su grupo y aula: '" + x.limpio + "'";
          break;
        }
        e.encontrada = true;
        ExaminarTexto(x, n == 1, &celda, &c.idx, c.imprimible, e);
        if (n == 1 && ambigua(x.limpio, entrada)) {
          e.ambigua = true;
          e.detalle += " '" + x.limpio + "' se lee como otro profesor";
        }
        break;
      }
      if (!e.localizada) {
        e.localizada = true;
        e.detalle = " no está en su celda";
      }
    }
}

}  // namespace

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
  const std::map<int, std::vector<std::string>> familias = Familias();
  LeerPaginas(doc, metrica, imprimible, cifras, [&](TContexto& c) {
    const TIndice& idx = c.idx;
    c.familias = &familias;
    std::map<int, TColumna> dias;
    for (const TTextoIdx& x : idx.textos)
      for (int d = 0; d < NumDias && d < MaxDias; ++d)
        if (x.limpio == NombreDia(d) && !dias.count(d)) dias[d] = {x.t->Caja.Left - 2, x.t->Caja.Right() + 2};
    if (dias.empty()) return;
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
      RevisarEntradasAsig(c, {col.izq, fila.Top, col.der - col.izq, fila.Height}, lecciones, v, estados);
    }
  });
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
  LeerPaginas(doc, metrica, imprimible, cifras, [&](TContexto& c) {
    const TIndice& idx = c.idx;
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
  });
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
  const std::string inicio = Recortar(plat::TextoCampo(f.Inicio));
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

// The lines the copy gives each cell of the timetables of kind `base`
// (entity, then slot of the week): one per lesson that covers the period
// (a teacher's gathered groups one line), else those of its free text up
// to its last written one.
std::map<int32_t, std::map<int, int>> LineasCeldas(int base, const TModeloCelda& m) {
  std::map<int32_t, std::map<int, int>> r;
  const TEntidad* arr = Arreglo(base);
  const int32_t n = Numero(base);
  for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
    const TSesion& s = Sesiones[i];
    if (!EsReal(s) || s.Posicion < 0) continue;
    const int32_t e = base == HORARIO_PROF ? ProfesorSesion(&s)
                      : base == HORARIO_GRUPO ? GrupoSesion(&s)
                                              : AulaSesion(&s);
    if (!Valida(arr, n, e)) continue;
    for (int q = s.Posicion; q < s.Posicion + std::max<int>(1, s.Duracion); ++q) ++r[e][q];
  }
  if (base == HORARIO_PROF && m.AcumularGrupos)
    for (auto& [e, celdas] : r)
      for (auto& [q, lineas] : celdas) lineas = std::min(lineas, 1);
  for (int32_t i = 0; TextosLibres && i < MaxTextosLibres; ++i) {
    const TTextoLibre& t = TextosLibres[i];
    if (t.Posicion < 0) continue;
    const int32_t id = base == HORARIO_PROF ? t.Prof : base == HORARIO_GRUPO ? t.Grupo : t.Aula;
    int escritas = 0;
    for (int l = 0; l < 5; ++l)
      if (t.Lineas[l][0]) escritas = l + 1;
    for (int32_t e = 0; e < n; ++e)
      if (Valida(arr, n, e) && arr[e].Id == id && r[e][t.Posicion] == 0) r[e][t.Posicion] = escritas;
  }
  return r;
}

}  // namespace

TCifras RevisarPortapapeles(const std::string& textoWin1252, int tipo, const TModeloCelda& m,
                            const TOpcionesClip& o, const std::vector<int32_t>& orden) {
  TCifras cifras;
  const int base = TipoBase(tipo);
  const bool resumen = tipo > HORARIO_AULA;
  const std::vector<TLeccion> lecciones = Lecciones(base, m);
  std::vector<TEstado> estados(lecciones.size());
  // The lessons of a timetable by their cell (day and position).
  std::map<int32_t, std::map<std::pair<int, int>, std::vector<std::size_t>>> porCeldas;
  for (std::size_t i = 0; i < lecciones.size(); ++i)
    porCeldas[lecciones[i].entidad][{lecciones[i].dia, lecciones[i].pos}].push_back(i);
  std::vector<std::string> lineas = Partir(plat::Win1252AUtf8(textoWin1252), '\n');
  if (!lineas.empty() && lineas.back().empty()) lineas.pop_back();
  std::vector<std::vector<std::string>> celdas;
  for (const std::string& l : lineas) {
    celdas.push_back(Partir(l, '\t'));
    for (std::string& c : celdas.back()) c = Recortar(c);
  }
  const int L = std::clamp<int>(m.LineasCelda, 1, LineasCeldaMax);
  const int L1 = MediasHoras ? (L + 1) / 2 : L, L2 = MediasHoras ? L / 2 : 0;
  const int desde = std::max(1, m.HoraDesde), hasta = std::min<int>(m.HoraHasta, NumHoras);
  const int mitades = MediasHoras ? 2 : 1, porDia = NumHoras * 2;
  // A period takes the lines of the model, or those of its fullest cell.
  std::map<int32_t, std::map<int, int>> lineasCeldas = LineasCeldas(base, m);
  auto lineasPeriodo = [&](int32_t e, int p) {
    int r = p % 2 ? L2 : L1;
    for (int d = 0; d < NumDias && d < MaxDias; ++d) r = std::max(r, lineasCeldas[e][d * porDia + p]);
    return r;
  };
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
      // The first line and the lines of each period, hour after hour.
      std::map<int, std::pair<int, int>> filas;
      int fila = 0;
      for (int k = desde; k <= hasta; ++k)
        for (int media = 0; media < mitades; ++media) {
          const int p = 2 * (k - 1) + media, n = lineasPeriodo(e, p);
          filas[p] = {fila, n};
          fila += n;
        }
      for (const auto& [clave, v] : porCeldas[e]) {
        const auto [d, p] = clave;
        const auto f = filas.find(p);
        const int fila0 = f == filas.end() ? 0 : f->second.first, n = f == filas.end() ? 0 : f->second.second;
        std::vector<std::string> textos;
        bool hora = n > 0 && fila0 + n <= static_cast<int>(bloque.size());
        if (hora && o.Horas) hora = NombraHora(celdas[bloque[static_cast<std::size_t>(fila0)]][0], p);
        for (const auto& [j, dia] : dias)
          if (dia == d && hora)
            for (int r = 0; r < n; ++r) {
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
        porEtiqueta[EtiquetaFila(base, e)] = e;
    while (i < celdas.size()) {
      auto it = porEtiqueta.find(celdas[i][0]);
      if (it == porEtiqueta.end()) {
        ++i;
        continue;
      }
      std::vector<std::size_t> bloque{i++};
      while (i < celdas.size() && celdas[i][0].empty()) bloque.push_back(i++);
      // The row's lines for each half: those of its fullest cell.
      int lineas[2] = {L1, L2};
      for (int media = 0; media < mitades; ++media)
        for (int k = desde; k <= hasta; ++k)
          lineas[media] = std::max(lineas[media], lineasPeriodo(it->second, 2 * (k - 1) + media));
      for (const auto& [clave, v] : porCeldas[it->second]) {
        const auto [d, p] = clave;
        const int k = p / 2 + 1, media = p % 2;
        const std::size_t j = k >= desde ? columna(d, k) : 0;
        std::vector<std::string> textos;
        bool bien = j > 0;
        if (bien && o.Horas) bien = j < leyendas.size() && NombraHora(leyendas[j], 2 * (k - 1));
        for (int r = 0; bien && r < lineas[media]; ++r) {
          const std::size_t f = static_cast<std::size_t>((media ? lineas[0] : 0) + r);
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
