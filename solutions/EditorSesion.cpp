/*
 * Holds the decisions behind the session editor without touching a widget: it reads and writes the
 * global lesson, line and free-text tables. TextosSesionEditada carries the description between
 * calls: ElegirLineaEditor writes it, while LineaElegidaEditor and OtraSesionEditor read it.
 * LineasEditor produces the line indices that LineaElegidaEditor then searches. SesionEditada and
 * TextoEditado keep the stored choice, so a call that changes them affects the next one.
 */
#include "solutions/EditorSesion.h"

#include <cstring>

#include "model/Anillo.h"
#include "model/Condiciones.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

namespace {

// UltimaSesion is the last index in use, so it is accepted, whereas MaxSesiones is a size and is
// not.
bool Valida(int32_t s) { return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion; }
bool LineaValida(int32_t l) { return LineasAsig && l >= 0 && l < NumLineas && l < MaxLineas; }
bool Conexion(int32_t n) { return n > 0 && n < MaxConexiones; }
// A real entity index; negatives, INDETERMINADO and anything above it do not count as a choice.
bool Id(int32_t x) { return x >= 0 && x < INDETERMINADO; }

std::string Campo(const char* c, std::size_t n) { return std::string(plat::TextoCampo(c, n)); }
template <std::size_t N>
std::string Campo(const char (&c)[N]) {
  return Campo(c, N);
}

}  // namespace

std::vector<int32_t> LineasEditor(int32_t s, int32_t& conexion) {
  conexion = NINGUNO;
  std::vector<int32_t> v;
  if (!Valida(s) || !LineaValida(Sesiones[s].Linea)) return v;
  const TLineaAsig& l = LineasAsig[Sesiones[s].Linea];
  // The flexible connection wins over the plain one. With NConFlex 4 and NCon 7, conexion is 4 and
  // the list holds the lines whose NConFlex is 4; their NCon is not looked at.
  if (Conexion(l.NConFlex)) conexion = l.NConFlex;
  else if (Conexion(l.NCon)) conexion = l.NCon;
  if (conexion == NINGUNO) return {Sesiones[s].Linea};
  for (int32_t i = 0; i < NumLineas && i < MaxLineas; ++i) {
    const TLineaAsig& x = LineasAsig[i];
    // A line whose Id is NINGUNO has been taken out of the data, but its slot still lies within
    // the range.
    if (x.Id == NINGUNO) continue;
    if (Conexion(l.NConFlex) ? x.NConFlex == conexion : x.NCon == conexion) v.push_back(i);
  }
  return v;
}

// Indexes LineasAsig unchecked, so the rows must be valid line indices such as those LineasEditor
// returns.
int LineaElegidaEditor(const std::vector<int32_t>& lineas) {
  if (lineas.empty()) return -1;
  const TTextosSesionEditada& t = TextosSesionEditada;
  const std::string asig = Campo(t.Asig), grupo = Campo(t.Grupo), prof = Campo(t.Prof),
                    aula = Campo(t.Aula);
  for (std::size_t k = 0; k < lineas.size(); ++k) {
    const TLineaAsig& l = LineasAsig[lineas[k]];
    const std::string p = Campo(l.Prof), a = Campo(l.Aula[0]);
    if (Campo(l.Asig) == asig && Campo(l.Grup) == grupo && (p == "*" || p == prof) &&
        (a == "*" || a == aula))
      return static_cast<int>(k);
  }
  return static_cast<int>(lineas.size()) - 1;
}

int32_t ElegirLineaEditor(int32_t linea) {
  if (!LineaValida(linea)) return -1;
  const TLineaAsig& l = LineasAsig[linea];
  TTextosSesionEditada& t = TextosSesionEditada;
  plat::CopiarCampo(t.Asig, Campo(l.Asig));
  plat::CopiarCampo(t.Prof, Campo(l.Prof));
  plat::CopiarCampo(t.Grupo, Campo(l.Grup));
  plat::CopiarCampo(t.Aula, Campo(l.Aula[0]));
  const std::string sesi = Campo(l.Sesi);
  plat::CopiarCampo(t.Duracion, sesi.substr(0, 1));
  // A blank type becomes an empty string, so it reads as no type.
  t.Tipo[0] = l.Tipo == ' ' ? '\0' : l.Tipo;
  t.Tipo[1] = '\0';
  // The line's own lesson: its first unit, unplaced ones first.
  int32_t encontrada = -1;
  for (int32_t s = 0; s <= UltimaSesion && s < MaxSesiones; ++s) {
    const TSesion& m = Sesiones[s];
    if (m.Linea != linea || m.PosicionLeccion != 0) continue;
    // The first hit is kept until an unplaced one replaces a placed one. With lessons 3 (placed),
    // 8 and 9 (unplaced), 8 replaces 3 and 9 changes nothing.
    if (encontrada < 0 || (m.Posicion < 0 && Sesiones[encontrada].Posicion >= 0)) encontrada = s;
  }
  if (encontrada >= 0) {
    SesionEditada = encontrada;
    ElegirSesionEditada(encontrada);
  }
  return encontrada;
}

int32_t OtraSesionEditor(int32_t mostrada) {
  const TTextosSesionEditada& t = TextosSesionEditada;
  if (!t.Asig[0] && !t.Grupo[0] && !t.Prof[0] && !t.Aula[0]) return mostrada;
  const int32_t inicio = mostrada < 0 ? 0 : mostrada;
  int32_t siguiente;
  // A valid lesson steps straight to its successor; otherwise the written texts must first find a
  // lesson to step from.
  if (Valida(mostrada)) {
    siguiente = SiguienteSesionIgual(mostrada);
  } else {
    const int32_t encontrada = BuscarSesionEscrita(inicio);
    if (encontrada >= 0) mostrada = encontrada;
    siguiente = SiguienteSesionIgual(encontrada >= 0 ? encontrada : inicio);
  }
  if (siguiente >= 0) mostrada = siguiente;
  SesionEditada = mostrada;
  if (mostrada >= 0) ElegirSesionEditada(mostrada);
  return mostrada;
}

void CerrarEditor(int32_t mostrada) {
  if (!Valida(mostrada)) return;
  std::vector<int32_t> anillo;
  // The ring is gathered before any member is changed, so the walk is over when
  // LiberarIndeterminados runs.
  RecorrerAnillo(mostrada, [&](int32_t x) { anillo.push_back(x); }, UltimaSesion);
  for (int32_t x : anillo) {
    TSesion& m = Sesiones[x];
    if (!LineaValida(m.Linea)) continue;
    if (m.ProfElegido < 0) m.ProfElegido = NINGUNO;
    if (m.Prof == INDETERMINADO && !Id(m.ProfElegido) && !Id(m.ProfAsignado))
      LiberarIndeterminados(x, 0);
  }
}

int OKTextosEditor(int32_t dia, int32_t pos, const TCajasTexto& c) {
  int32_t t = TextoEditado >= 0 && TextoEditado < MaxTextosLibres ? TextoEditado : NuevoTextoLibre();
  if (t < 0) {
    AvisoLimiteTextos();
    return 1;
  }
  const TEntidad* tablas[3] = {Profes, Grupos, Aulas};
  const std::string nombres[3] = {c.Prof, c.Grupo, c.Aula};
  const char* claves[3][2] = {{"SProfDesc", "Profesor desconocido"},
                              {"SGrupDesc", "Grupo desconocido"},
                              {"SAulaDesc", "Aula desconocido"}};
  int32_t ids[3] = {NINGUNO, NINGUNO, NINGUNO};
  for (int k = 0; k < 3; ++k) {
    // The cut to ten characters comes before the trim, so leading blanks count. "  ABC  " has its
    // first letter at 2 and its last at 4, which keeps 3 characters.
    std::string n = nombres[k].substr(0, 10);
    const auto a = n.find_first_not_of(' ');
    n = a == std::string::npos ? std::string() : n.substr(a, n.find_last_not_of(' ') - a + 1);
    if (n.empty()) continue;
    ids[k] = BuscarEntidad(tablas[k], n.c_str(), -1);
    if (!Id(ids[k])) {
      Mensaje(Traducir(claves[k][0], claves[k][1]), plat::Utf8AWin1252("Atención"),
              plat::MB_OK | plat::MB_ICONERROR);
      return 2;
    }
  }
  // The record's fields are written from here on, after the three names have passed, so an unknown
  // name leaves them as they were.
  TTextoLibre& r = TextosLibres[t];
  if (ids[0] == NINGUNO && ids[1] == NINGUNO && ids[2] == NINGUNO) {
    VaciarTextoLibre(r);
  } else {
    r.Posicion = static_cast<int16_t>(dia * PosicionesPorDia() + pos);
    for (int i = 0; i < 5; ++i) EscribirLineaTexto(r, i, c.Lineas[i]);
    r.Prof = ids[0];
    r.Grupo = ids[1];
    r.Aula = ids[2];
  }
  SolucionModificada = 1;
  TextoEditado = t;
  return 0;
}
