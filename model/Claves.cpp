#include "model/Claves.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "model/Conexiones.h"
#include "model/Globales.h"
#include "model/Marcos.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

namespace {

constexpr int MaxElementos = 14;  // elements of a session text kept per line

bool g_fallarDatosLineas = false;
bool g_fallarLista = false;

template <std::size_t N>
std::string Campo(const char (&campo)[N]) {
  return std::string(plat::TextoCampo(campo));
}

// A connection number a line can name: 1..999.
bool NumeroConexion(int32_t n) { return n >= 1 && n < MaxConexiones; }

int32_t LineasEnUso() { return std::clamp<int32_t>(NumLineas, 0, MaxLineas); }

// Status text and hour-glass for the length of a resolution.
class Trabajando {
 public:
  Trabajando() {
    plat::ui().TextoEstado(0, plat::Win1252AUtf8(Traducir("STrabajando", " - Trabajando . . .")));
  }
  ~Trabajando() { plat::ui().TextoEstado(0, ""); }
  Trabajando(const Trabajando&) = delete;
  Trabajando& operator=(const Trabajando&) = delete;

 private:
  plat::CursorEspera reloj_;
};

void ResolverNombres(TLineaAsig& l) {
  l.IdAsig = BuscarNomAsig(Campo(l.Asig).c_str(), -1);
  l.IdGrupo = BuscarEntidad(Grupos, Campo(l.Grup).c_str(), -1);
  l.IdProf = BuscarEntidad(Profes, Campo(l.Prof).c_str(), -1);
  int aulas = 0;
  for (const auto& a : l.Aula)
    if (a[0] != '\0') ++aulas;
  // Only the first text names a single classroom; two or more are a choice.
  l.IdAula = aulas >= 2 ? INDETERMINADO : BuscarEntidad(Aulas, Campo(l.Aula[0]).c_str(), -1);

  if (aulas >= 2) UsarAulasAlter = 1;
  if (l.IdAula == INDETERMINADO) UsarAulaIndet = 1;
  if (l.IdProf == INDETERMINADO) UsarProfIndet = 1;
  if (NumeroConexion(l.NConFlex)) UsarConexFlex = 1;
}

// The elements of a session text, at most MaxElementos, zero-terminated.
template <std::size_t N>
int Elementos(const char (&texto)[N], uint8_t (&destino)[MaxElementos + 1]) {
  std::memset(destino, 0, sizeof destino);
  int n = 0;
  for (uint8_t e; n < MaxElementos && (e = CaracterSesion(texto, n)) != 0; ++n) destino[n] = e;
  return n;
}

// The first teacher-assignment row for the line's subject and its group's
// level and course.
int32_t FilaAsigProfDe(const TLineaAsig& l) {
  if (plat::TextoCampo(l.Prof) != "*" || l.IdGrupo < 0 || l.IdGrupo >= MaxGrupos || !FilasAsigProf)
    return NINGUNO;
  const TEntidad& g = Grupos[l.IdGrupo];
  const int32_t n = std::clamp<int32_t>(NumAsigProf, 0, MaxAsigProf);
  for (int32_t r = 0; r < n; ++r) {
    const TAsigProf& f = FilasAsigProf[r];
    if (f.Id != NINGUNO && f.IdAsig == l.IdAsig &&
        plat::TextoCampo(f.Nivel) == plat::TextoCampo(g.G.Nivel) &&
        plat::TextoCampo(f.Curso) == plat::TextoCampo(g.G.Curso))
      return r;
  }
  return NINGUNO;
}

void DerivarDatosLinea(int32_t i) {
  const TLineaAsig& l = LineasAsig[i];
  TDatosLinea& d = DatosLineas[i];
  d.FilaAsigProf = FilaAsigProfDe(l);
  d.NumSesiones = Elementos(l.Sesi, d.Longitudes);
  const int con = Elementos(l.SesiCon, d.EntradasCon);
  d.NumSesionesCon = 0;
  d.NumBloquesCon = 0;
  bool enGrupo = false;
  for (int k = 0; k < con; ++k) {
    const uint8_t e = d.EntradasCon[k];
    if (!EsMarcadorSesion(e)) ++d.NumSesionesCon;
    if (e == '(') {
      if (!enGrupo) ++d.NumBloquesCon;
      enGrupo = true;
    } else if (e == ')') {
      enGrupo = false;
    } else if (!enGrupo && e >= 1 && e <= 19) {
      ++d.NumBloquesCon;
    }
  }
  d.MarcaFlex = 0;
  d.Marco = 0;
  if (UsarMarcos && l.IdGrupo >= 0 && l.IdGrupo < MaxGrupos) {
    const int32_t b = Grupos[l.IdGrupo].BandaH;
    d.Marco = static_cast<uint8_t>(b >= 0 && b < NumMarcos ? b : 0);
  }
}

// Sessions of the subject for the group: all lines with the line's subject
// and group, then, for a member of an ordinary connection, its connected
// sessions counted once among the members of that subject and group.
void SesionesAsigGrupo(int32_t n) {
  // One pass keyed by subject and group: comparing every pair of 10,000
  // lines would triple the time of a resolution.
  std::unordered_map<int64_t, int32_t> suma;
  auto clave = [](const TLineaAsig& l) {
    return (static_cast<int64_t>(l.IdAsig) << 32) | static_cast<uint32_t>(l.IdGrupo);
  };
  auto conGrupo = [](const TLineaAsig& l) { return l.IdGrupo >= 0 && l.IdGrupo < MaxGrupos; };
  for (int32_t i = 0; i < n; ++i)
    if (conGrupo(LineasAsig[i])) suma[clave(LineasAsig[i])] += DatosLineas[i].NumSesiones;
  for (int32_t i = 0; i < n; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (!conGrupo(l)) continue;
    DatosLineas[i].SesionesAsigGrupo = suma[clave(l)];
    if (!NumeroConexion(l.NCon)) continue;
    const int32_t* lista = MiembrosDe(Conexiones[l.NCon]);
    if (!lista) continue;
    int32_t maxCon = 0, fuera = 0;
    for (int k = 0; k < MiembrosConexion[l.NCon] && lista[k] >= 0; ++k) {
      const int32_t m = lista[k];
      if (m >= MaxLineas || LineasAsig[m].IdAsig != l.IdAsig || LineasAsig[m].IdGrupo != l.IdGrupo)
        continue;
      maxCon = std::max(maxCon, DatosLineas[m].NumSesionesCon);
      fuera += DatosLineas[m].NumSesiones - DatosLineas[m].NumSesionesCon;
    }
    DatosLineas[i].SesionesAsigGrupo = maxCon + fuera;
  }
}

void LiberarPrevias() {
  for (int c = 0; c < MaxConexiones; ++c) {
    TConexion& pv = ConexionesPrevias[c];
    LiberarConexion(pv);
    pv.Filas = pv.Columnas = 0;
    pv.Tipo = 0;
  }
}

// Copies every connection (not its member list) so that the layouts can
// keep their previous arrangement. False when a matrix cannot be copied.
bool CopiarAPrevias() {
  for (int c = 0; c < MaxConexiones; ++c) {
    const TConexion& cx = Conexiones[c];
    TConexion& pv = ConexionesPrevias[c];
    LiberarConexion(pv);
    pv.ColorFondo = cx.ColorFondo;
    pv.EstiloFondo = cx.EstiloFondo;
    pv.ColorFuente = cx.ColorFuente;
    pv.Tipo = cx.Tipo;
    pv.Filas = cx.Filas;
    pv.Columnas = cx.Columnas;
    const TCeldaConexion* m = MatrizDe(Conexiones[c]);
    if (cx.Filas <= 0 || cx.Columnas <= 0 || !m) continue;
    const std::size_t usadas = static_cast<std::size_t>(cx.Filas + 1) * cx.Columnas;
    auto* copia = static_cast<TCeldaConexion*>(std::malloc((usadas + 1) * sizeof(TCeldaConexion)));
    if (!copia) return false;
    for (std::size_t k = 0; k <= usadas; ++k) InicializarCeldaConexion(copia[k]);
    std::memcpy(copia, m, usadas * sizeof(TCeldaConexion));
    MatrizDe(pv) = copia;
  }
  return true;
}

void MensajeDemasiadosMiembros(int32_t n) {
  // The translated text may hold anything: only its first "%d" is replaced.
  std::string texto =
      Traducir("SDemasAsigConect", "Demasiadas asignaturas conectadas (mas de 100) en conexión %d");
  const std::size_t p = texto.find("%d");
  if (p != std::string::npos) texto.replace(p, 2, std::to_string(n));
  plat::CopiarCampo(TextoMensaje, texto);
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Mensaje(TextoMensaje, TitulosMensaje[0], plat::MB_ICONERROR);
}

// Members of every connection number: lines naming it in NCON or NCONFLEX.
// -1 when all are within the limit, else the first connection over it.
int32_t ContarMiembros(int32_t n, int32_t (&cuenta)[MaxConexiones]) {
  std::fill(std::begin(cuenta), std::end(cuenta), 0);
  auto contar = [&](int32_t c) { return ++cuenta[c] > MaxMiembrosConexion; };
  for (int32_t i = 0; i < n; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (NumeroConexion(l.NCon) && !NumeroConexion(l.NConFlex) && contar(l.NCon)) return l.NCon;
  }
  for (int32_t i = 0; i < n; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (NumeroConexion(l.NConFlex) && contar(l.NConFlex)) return l.NConFlex;
  }
  for (int32_t i = 0; i < n; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (NumeroConexion(l.NCon) && NumeroConexion(l.NConFlex) && contar(l.NCon)) return l.NCon;
  }
  return -1;
}

int32_t* ReservarLista(int32_t miembros) {
  if (g_fallarLista) {
    g_fallarLista = false;
    return nullptr;
  }
  auto* lista = static_cast<int32_t*>(std::malloc((miembros + 1) * sizeof(int32_t)));
  if (lista) std::fill(lista, lista + miembros + 1, -1);
  return lista;
}

// Rebuilds every member list and kind. False when a list cannot be
// allocated.
bool ConstruirListas(int32_t n) {
  int32_t tipoPrevio[MaxConexiones];
  for (int c = 0; c < MaxConexiones; ++c) {
    tipoPrevio[c] = ConexionesPrevias[c].Tipo;
    TConexion& cx = Conexiones[c];
    cx.Filas = cx.Columnas = 0;
    cx.Tipo = 0;
    LiberarConexion(cx);
  }
  for (int c = 0; c < MaxConexiones; ++c) {
    if (MiembrosConexion[c] <= 0) continue;
    int32_t* lista = ReservarLista(MiembrosConexion[c]);
    if (!lista) return false;
    MiembrosDe(Conexiones[c]) = lista;
  }
  int32_t puestos[MaxConexiones] = {};
  auto anotar = [&](int32_t c, int32_t linea) {
    if (puestos[c] < MiembrosConexion[c]) MiembrosDe(Conexiones[c])[puestos[c]++] = linea;
  };
  for (int32_t i = 0; i < n; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (NumeroConexion(l.NCon)) {
      anotar(l.NCon, i);
      Conexiones[l.NCon].Tipo = CONEX_ORDINARIA;
    }
    if (NumeroConexion(l.NConFlex)) {
      anotar(l.NConFlex, i);
      Conexiones[l.NConFlex].Tipo =
          tipoPrevio[l.NConFlex] == CONEX_FLEXIBLE_FIJA ? CONEX_FLEXIBLE_FIJA : CONEX_FLEXIBLE;
    }
  }
  return true;
}

// A matrix or list could not be allocated: the per-line data goes, so the
// next resolution starts afresh.
int32_t FalloMemoriaMatriz(bool avisar) {
  if (avisar) MemoriaInsuficiente("EN ASIGNACLAV 2");
  LiberarDatosLineas();
  LiberarPrevias();
  return 0;
}

}  // namespace

namespace prueba {
void FallarReservaDatosLineas() { g_fallarDatosLineas = true; }
void FallarReservaListaMiembros() { g_fallarLista = true; }
}  // namespace prueba

int32_t AsignaClaves() {
  if (!ClavesPendientes) return 1;
  Trabajando trabajando;

  // Fresh from calloc the counts below are zero already: writing them would
  // take every page of the table for nothing.
  bool recienReservados = false;
  if (!DatosLineas && LineasAsig) {
    if (g_fallarDatosLineas)
      g_fallarDatosLineas = false;
    else
      DatosLineas =
          static_cast<TDatosLinea*>(std::calloc(MaxLineas + ReservaExtra, sizeof(TDatosLinea)));
    recienReservados = DatosLineas != nullptr;
  }
  if (!DatosLineas || !LineasAsig || !Conexiones || !ConexionesPrevias) {
    MemoriaInsuficiente("EN ASIGNACLAV 1");
    return 0;
  }

  const int32_t n = LineasEnUso();
  for (int32_t i = 0; i < n; ++i) ResolverNombres(LineasAsig[i]);

  for (int32_t i = 0; i < MaxLineas && !recienReservados; ++i) {
    TDatosLinea& d = DatosLineas[i];
    d.NumSesiones = d.NumSesionesCon = d.SesionesAsigGrupo = d.NumBloquesCon = 0;
    std::memset(d.Longitudes, 0, sizeof d.Longitudes);
    std::memset(d.EntradasCon, 0, sizeof d.EntradasCon);
    d.MarcaFlex = 0;
  }
  for (int32_t i = 0; i < n; ++i) DerivarDatosLinea(i);

  if (!CopiarAPrevias()) return FalloMemoriaMatriz(true);

  int32_t cuenta[MaxConexiones];
  const int32_t excedida = ContarMiembros(n, cuenta);
  if (excedida >= 0) {
    // The lists and matrices of the previous resolution stay as they were,
    // and so do their counts.
    LiberarPrevias();
    MensajeDemasiadosMiembros(excedida);
    LimpiarDatosLineas();
    return 0;
  }
  for (int c = 0; c < MaxConexiones; ++c) MiembrosConexion[c] = static_cast<int8_t>(cuenta[c]);

  if (!ConstruirListas(n)) return FalloMemoriaMatriz(true);

  SesionesAsigGrupo(n);

  for (int32_t c = 0; c < MaxConexiones && DatosLineas; ++c) ConstruirMatrizConexion(c);
  // A matrix that could not be allocated has been reported and has taken
  // the per-line data with it.
  if (!DatosLineas) return FalloMemoriaMatriz(false);
  for (int32_t c = 0; c < MaxConexiones; ++c) NumerarBloquesConexion(c);

  LiberarPrevias();
  PrepararMarcos();
  ClavesPendientes = 0;
  return 1;
}
