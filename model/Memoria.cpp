#include "model/Memoria.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "model/Anillo.h"
#include "model/CacheBusqueda.h"
#include "model/Cadenas.h"
#include "model/Globales.h"
#include "platform/ui/Ui.h"

namespace {

int g_fallarEnPaso = 0;
int g_paso = 0;

// The large tables are written whole at every reset: in huge pages their
// first writes fault a few times instead of thousands. Each is a mapping of
// its own that starts on a huge-page boundary, so its pages come from the
// system already cleared; its whole huge pages are asked for, the rest stays
// in small pages so that nothing past its end is cleared.
constexpr std::size_t kPaginaGrande = std::size_t{2} << 20, kPagina = 4096;

struct TMapeo {
  void* p;
  std::size_t bytes;
};
TMapeo g_mapeos[16];
int g_numMapeos = 0;

// A sanitized build keeps the tables on the heap, where an access past
// their end is reported.
void* ReservarCeros(std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE) && !defined(__SANITIZE_ADDRESS__)
  if (bytes >= kPaginaGrande && g_numMapeos < 16) {
    const std::size_t total = (bytes + kPagina - 1) / kPagina * kPagina;
    void* m = mmap(nullptr, total + kPaginaGrande, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    const auto base = reinterpret_cast<std::uintptr_t>(m);
    const std::uintptr_t a = (base + kPaginaGrande - 1) & ~(kPaginaGrande - 1);
    const std::size_t cabeza = a - base;
    if (cabeza > 0) munmap(m, cabeza);
    munmap(reinterpret_cast<char*>(a) + total, kPaginaGrande - cabeza);
    void* p = reinterpret_cast<void*>(a);
    madvise(p, bytes / kPaginaGrande * kPaginaGrande, MADV_HUGEPAGE);
    g_mapeos[g_numMapeos++] = {p, total};
    return p;
  }
#endif
  return std::calloc(1, bytes);
}

void LiberarBloque(void* p) {
  if (!p) return;
#if defined(__linux__)
  for (int i = 0; i < g_numMapeos; ++i)
    if (g_mapeos[i].p == p) {
      munmap(p, g_mapeos[i].bytes);
      g_mapeos[i] = g_mapeos[--g_numMapeos];
      return;
    }
#endif
  std::free(p);
}

template <class T>
bool Reservar(T*& p, std::size_t n) {
  ++g_paso;
  if (g_paso == g_fallarEnPaso) return false;
  p = static_cast<T*>(ReservarCeros(n * sizeof(T)));
  return p != nullptr;
}

template <class T>
void Liberar(T*& p) {
  LiberarBloque(p);
  p = nullptr;
}

// Every cell of an occupancy table empty: one fill of set bytes instead of
// millions of stores, which an instrumented build checks one by one.
static_assert(VACIO == -1, "an empty cell is all bits set");
void VaciarCeldas(int32_t* celdas, std::size_t n) {
  if (celdas) std::memset(celdas, 0xFF, n * sizeof(int32_t));
}

void ReiniciarEntidad(TEntidad& e, int capas) {
  int32_t* ocup = Ocupacion(&e);
  std::memset(&e, 0, sizeof e);
  e.Id = NINGUNO;
  std::memset(e.Marcas, '.', sizeof e.Marcas);
  VaciarCeldas(ocup, static_cast<std::size_t>(capas) * PosicionesSemana);
}

void ReiniciarFilaConProfes(int32_t& id, int32_t& asig, int32_t* prof) {
  id = NINGUNO;
  asig = NINGUNO;
  for (int k = 0; k < 10; ++k) prof[k] = NINGUNO;
}

void ReiniciarSesion(TSesion& s) {
  std::memset(&s, 0, sizeof s);
  int32_t* p = &s.Linea;
  for (int k = 0; k < 12; ++k) p[k] = NINGUNO;  // Linea .. AulaAsignada
  s.NCon = s.NConFlex = s.NivelCon = NINGUNO;
  s.FilaMatriz = s.ColumnaMatriz = SIN_FILA;
  s.AnchoLeccion = 1;
  s.IdBloque = NINGUNO;
}

}  // namespace

namespace prueba {
void FallarReservaEnPaso(int paso) { g_fallarEnPaso = paso; }
}  // namespace prueba

int ReservarMemoria() {
  LiberarMemoria();
  g_paso = 0;
  const bool ok =
      Reservar(LineasAsig, MaxLineas + ReservaExtra) &&
      Reservar(Sesiones, MaxSesiones + ReservaExtra) &&
      Reservar(FilasAsigProf, MaxAsigProf + ReservaExtra) &&
      Reservar(LineasDepart, MaxLineasDepart + ReservaExtra) &&
      Reservar(Conciertos, MaxConciertos + ReservaExtra) &&
      Reservar(NomAsig, MaxNomAsig + ReservaExtra) &&
      Reservar(Profes, MaxProfes) &&
      Reservar(OcupacionProfes, std::size_t{MaxProfes} * NumMarcos * PosicionesSemana) &&
      Reservar(Grupos, MaxGrupos) &&
      Reservar(OcupacionGrupos, std::size_t{MaxGrupos} * NumMarcos * PosicionesSemana) &&
      Reservar(Aulas, MaxAulas) &&
      Reservar(OcupacionAulas, std::size_t{MaxAulas} * CapasAula * PosicionesSemana) &&
      Reservar(TextosLibres, MaxTextosLibres) && Reservar(EntidadAuxiliar, 1) &&
      Reservar(NotasDatos, 1200) && Reservar(NotasSolucion, 1200) &&
      Reservar(BufferComentario, 300) && Reservar(Comentarios, MaxComentarios) &&
      Reservar(DatosCorreo, 1) && Reservar(Combinaciones, NumCombinacionesStore) &&
      Reservar(Conexiones, MaxConexiones + 2) &&
      Reservar(ConexionesPrevias, MaxConexiones + 2) && Reservar(HistoriaDeshacer, 1);
  if (!ok) {
    LiberarMemoria();
    return 0;
  }
  NumDias = 5;
  NumHoras = 6;
  for (int32_t& c : Cortes) c = 0;
  MaxHorasDia = 5;
  MinHorasDia = 2;
  InicializarDatos();
  return 1;
}

void LiberarMemoria() {
  for (TConexion* arr : {Conexiones, ConexionesPrevias})
    if (arr)
      for (int n = 0; n < MaxConexiones + 2; ++n) LiberarConexion(arr[n]);
  Liberar(LineasAsig);
  Liberar(Sesiones);
  Liberar(FilasAsigProf);
  Liberar(LineasDepart);
  Liberar(Conciertos);
  Liberar(NomAsig);
  Liberar(OcupacionProfes);
  Liberar(Profes);
  Liberar(OcupacionGrupos);
  Liberar(Grupos);
  Liberar(OcupacionAulas);
  Liberar(Aulas);
  Liberar(TextosLibres);
  Liberar(EntidadAuxiliar);
  Liberar(NotasDatos);
  Liberar(NotasSolucion);
  Liberar(BufferComentario);
  Liberar(Comentarios);
  Liberar(DatosCorreo);
  Liberar(Combinaciones);
  Liberar(Conexiones);
  Liberar(ConexionesPrevias);
  Liberar(HistoriaDeshacer);
  Liberar(DatosLineas);
}

void InicializarDatos() {
  for (int i = 0; i < MaxNomAsig + ReservaExtra; ++i) {
    std::memset(&NomAsig[i], 0, sizeof(TNomAsig));
    NomAsig[i].Id = NINGUNO;
  }
  for (int i = 0; i < MaxProfes; ++i) ReiniciarEntidad(Profes[i], NumMarcos);
  for (int i = 0; i < MaxGrupos; ++i) ReiniciarEntidad(Grupos[i], NumMarcos);
  for (int i = 0; i < MaxAulas; ++i) ReiniciarEntidad(Aulas[i], CapasAula);
  for (int i = 0; i < MaxAsigProf + ReservaExtra; ++i) {
    TAsigProf& f = FilasAsigProf[i];
    std::memset(&f, 0, sizeof f);
    ReiniciarFilaConProfes(f.Id, f.IdAsig, f.IdProf);
  }
  for (int i = 0; i < MaxLineasDepart + ReservaExtra; ++i) {
    TLineaDepart& d = LineasDepart[i];
    std::memset(&d, 0, sizeof d);
    ReiniciarFilaConProfes(d.Id, d.IdAsig, d.IdProf);
  }
  for (int i = 0; i < MaxConciertos + ReservaExtra; ++i) {
    std::memset(&Conciertos[i], 0, sizeof(TConcierto));
    Conciertos[i].Id = NINGUNO;
  }
  std::memset(EntidadAuxiliar->Marcas, '.', PosicionesSemana);
  for (int i = 0; i < MaxLineas + ReservaExtra; ++i) {
    TLineaAsig& l = LineasAsig[i];
    std::memset(&l, 0, sizeof l);
    l.Id = l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = NINGUNO;
    l.NCon = l.NConFlex = l.NivelCon = NINGUNO;
    std::memset(l.Marcas, '.', PosicionesSemana);
  }
  std::memset(NotasSolucion, 0, 1200);
  std::memset(NotasDatos, 0, 1200);
  for (int i = 0; i < MaxProfes + MaxGrupos + MaxAulas; ++i) {
    std::memset(&Comentarios[i], 0, sizeof(TComentario));
    Comentarios[i].IdEntidad = NINGUNO;
  }
  VaciarHistoriaDeshacer();
  InicializarColores();
  for (int n = 0; n < MaxConexiones; ++n) {
    LiberarConexion(Conexiones[n]);
    LiberarConexion(ConexionesPrevias[n]);
    std::memset(&Conexiones[n], 0, sizeof(TConexion));
    Conexiones[n].ColorFondo = ColorIndice(n);
    Conexiones[n].EstiloFondo = 5;
    Conexiones[n].ColorFuente = 0;
  }
  NumConciertos = NumTextosLibres = NumAulas = NumProfes = NumGrupos = 0;
  NumAsigProf = NumLineas = NumNomAsig = NumLineasDepart = 0;
  MarcoHorarioEnUso[0] = MarcoHorarioEnUso[1] = 0;
}

void InicializarSolucion(int32_t liberarTextos) {
  VaciarCeldas(OcupacionProfes, std::size_t{MaxProfes} * NumMarcos * PosicionesSemana);
  VaciarCeldas(OcupacionGrupos, std::size_t{MaxGrupos} * NumMarcos * PosicionesSemana);
  VaciarCeldas(OcupacionAulas, std::size_t{MaxAulas} * CapasAula * PosicionesSemana);
  for (int i = 0; i < MaxSesiones; ++i) ReiniciarSesion(Sesiones[i]);
  UltimaSesion = 0;
  for (int i = 0; i < MaxAsigProf + ReservaExtra; ++i)
    std::memset(FilasAsigProf[i].GruposTomados, 0, sizeof FilasAsigProf[i].GruposTomados);
  if (liberarTextos == 1)
    for (int i = 0; i < MaxTextosLibres; ++i) VaciarTextoLibre(TextosLibres[i]);
  LimpiarDatosLineas();
  // A stored index would name whatever session or text now has it.
  SesionActual = TextoActual = SesionEditada = TextoEditado = -1;
  VaciarTextoLibre(TextoLibreEditado);
  // Every recorded step names sessions of the solution just reset.
  VaciarHistoriaDeshacer();
}

void VaciarHistoriaDeshacer() {
  if (!HistoriaDeshacer) return;
  for (TPasoDeshacer& p : HistoriaDeshacer->Pasos) {
    std::memset(&p, 0, sizeof p);
    p.Paso = -1;
  }
  HistoriaDeshacer->SiguientePaso = 1;
  HistoriaDeshacer->Posicion = 0;
  plat::ui().BotonesDeshacer(false, false);
}

void LimpiarDatosLineas() {
  if (DatosLineas) std::memset(DatosLineas, 0, sizeof(TDatosLinea) * MaxLineas);
}

int UsaMediasHoras() {
  const auto tieneMedia = [](const char* campo, std::size_t ancho) {
    return std::memchr(campo, MEDIA_HORA, ::strnlen(campo, ancho)) != nullptr;
  };
  for (int i = 0; i < NumLineas && i < MaxLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (tieneMedia(l.NHoras, sizeof l.NHoras) || tieneMedia(l.Sesi, sizeof l.Sesi) ||
        tieneMedia(l.SesiCon, sizeof l.SesiCon))
      return 1;
  }
  if (!SolucionCargada) return 0;
  const int porDia = PosicionesPorDia();
  for (int i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
    const int32_t p = Sesiones[i].Posicion;
    if (p != -1 && porDia > 0 && p % porDia % 2 != 0) return 2;
  }
  DepurarTextosLibres();
  for (int i = 0; i < MaxTextosLibres; ++i) {
    const int32_t p = TextosLibres[i].Posicion;
    if (p != -1 && porDia > 0 && p % porDia % 2 != 0) return 3;
  }
  return 0;
}

TLineaAsig* LineaAsig(int32_t i) {
  return (LineasAsig && i >= 0 && i < MaxLineas) ? &LineasAsig[i] : nullptr;
}

TSesion* Sesion(int32_t i) {
  return (Sesiones && i >= 0 && i < MaxSesiones) ? &Sesiones[i] : nullptr;
}

TDatosLinea* DatosLinea(int32_t i) {
  return (DatosLineas && i >= 0 && i < MaxLineas) ? &DatosLineas[i] : nullptr;
}

TTextoLibre* TextoLibre(int32_t i) {
  return (TextosLibres && i >= 0 && i < MaxTextosLibres) ? &TextosLibres[i] : nullptr;
}

TCeldaConexion* CeldaConexion(int32_t n, int32_t fila, int32_t columna) {
  if (!Conexiones || n < 0 || n >= MaxConexiones) return nullptr;
  TConexion& c = Conexiones[n];
  TCeldaConexion* m = MatrizDe(c);
  if (!m || fila < 0 || columna < 0 || fila > c.Filas || columna >= c.Columnas) return nullptr;
  return &m[fila * c.Columnas + columna];
}

int32_t UltimaSesionConexion(int32_t s) {
  if (!Sesiones || s < 0 || s >= MaxSesiones) return -1;
  int32_t ultima = s;
  RecorrerAnillo(s, [&](int32_t x) {
    if (Sesiones[x].Linea >= 0 && Sesiones[x].Linea < MaxLineas) ultima = x;
  });
  return ultima;
}

int32_t PrimeraSesionConexion(int32_t s) {
  if (!Sesiones || s < 0 || s >= MaxSesiones) return -1;
  if (cache::Activa()) {
    const int32_t p = cache::Primera(s);
    if (p != -2) return p;
  }
  int32_t primera = s;
  int mejor = 1000;
  RecorrerAnillo(s, [&](int32_t x) {
    const TSesion& q = Sesiones[x];
    if (q.Linea < 0 || q.Linea >= MaxLineas) return;
    const int col = q.ColumnaBloque + q.PosicionLeccion;
    if (col < mejor) {
      mejor = col;
      primera = x;
    }
  });
  cache::GuardarPrimera(s, primera);
  return primera;
}

void VaciarTextoLibre(TTextoLibre& t) {
  std::memset(&t, 0, sizeof t);
  t.Prof = t.Grupo = t.Aula = NINGUNO;
  t.Posicion = -1;
}

void DepurarTextosLibres() {
  if (!TextosLibres) return;
  const int semana = PosicionesEnUso();
  for (int i = 0; i < MaxTextosLibres; ++i) {
    TTextoLibre& t = TextosLibres[i];
    if (t.Posicion == -1) continue;
    bool liberar = t.Posicion < -1 || t.Posicion >= semana;
    const struct {
      int32_t id;
      TEntidad* arr;
      int cap;
    } ents[3] = {{t.Prof, Profes, MaxProfes}, {t.Grupo, Grupos, MaxGrupos}, {t.Aula, Aulas, MaxAulas}};
    for (const auto& e : ents) {
      if (liberar) break;
      // Ids at or above the capacity (29998 included) name no grid.
      if (e.id < 0 || e.id >= e.cap || !e.arr) continue;
      const int32_t* ocup = Ocupacion(&e.arr[e.id]);
      if (ocup && ocup[t.Posicion] != VACIO) liberar = true;
    }
    if (liberar) {
      VaciarTextoLibre(t);
      SolucionModificada = 1;
    }
  }
}
