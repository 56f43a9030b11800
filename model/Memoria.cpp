#include "model/Memoria.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "model/Anillo.h"
#include "model/CacheBusqueda.h"
#include "model/Cadenas.h"
#include "model/Globales.h"
#include "model/MarcasCambiadas.h"
#include "model/NumeroHorario.h"
#include "model/Regenerar.h"
#include "platform/files/Archivos.h"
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

// The tables a reset writes whole, each from a record that is the same for
// every index, are mapped copy-on-write from memory of their own that holds
// that record repeated over whole pages. A page nobody writes is never a page
// of this process: a small school owns the few pages it writes, not the
// capacity of the largest. A reset maps the pattern again, which drops the
// written pages instead of writing every record.
struct TPatron {
  void* p;
  std::size_t usados;  // the table's records
  std::size_t bytes;   // the same in whole pages
  int molde;           // its pattern in g_moldes
};
TPatron g_patrones[16];
int g_numPatrones = 0;

// A pattern: `trozo` bytes, whole pages of whole records, in memory of its
// own. Tables of the same record share one.
struct TMolde {
  int fd = -1;
  std::size_t trozo = 0, tam = 0;
  unsigned char registro[1024];
  int usos = 0;
};
TMolde g_moldes[16];
static_assert(sizeof(TEntidad) <= 1024 && sizeof(TLineaDepart) <= 1024 && sizeof(TLineaAsig) <= 1024);

TPatron* BuscarPatron(const void* p) {
  for (int i = 0; p && i < g_numPatrones; ++i)
    if (g_patrones[i].p == p) return &g_patrones[i];
  return nullptr;
}

#if defined(__linux__)
bool MapearPatron(const TPatron& t) {
  const TMolde& m = g_moldes[t.molde];
  auto* base = static_cast<char*>(t.p);
  for (std::size_t d = 0; d < t.bytes; d += m.trozo) {
    const std::size_t n = std::min(m.trozo, t.bytes - d);
    if (mmap(base + d, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_FIXED, m.fd, 0) == MAP_FAILED)
      return false;
  }
  return true;
}

// The record repeated over `trozo` bytes of the file, written in pieces
// from a small buffer of the record repeated: the piece for offset d starts
// at d's place within a record.
bool EscribirMolde(int fd, std::size_t trozo, const void* registro, std::size_t tam) {
  alignas(64) unsigned char buf[64 << 10];
  if (2 * tam > sizeof buf) return false;
  std::memcpy(buf, registro, tam);
  for (std::size_t hecho = tam; hecho < sizeof buf; hecho *= 2)
    std::memcpy(buf + hecho, buf, std::min(hecho, sizeof buf - hecho));
  const std::size_t pieza = sizeof buf - tam;
  for (std::size_t d = 0; d < trozo;) {
    const std::size_t n = std::min(pieza, trozo - d);
    const ssize_t w = pwrite(fd, buf + d % tam, n, static_cast<off_t>(d));
    if (w <= 0) return false;
    d += static_cast<std::size_t>(w);
  }
  return true;
}

// The pattern of that record, made once; -1 when the system has no room.
int BuscarMolde(const void* registro, std::size_t tam) {
  int libre = -1;
  for (int i = 0; i < 16; ++i) {
    const TMolde& m = g_moldes[i];
    if (m.fd >= 0 && m.tam == tam && std::memcmp(m.registro, registro, tam) == 0) return i;
    if (m.fd < 0 && libre < 0) libre = i;
  }
  if (libre < 0 || tam > sizeof g_moldes[0].registro) return -1;
  const std::size_t periodo = std::lcm(tam, kPagina);
  // A few hundred kilobytes of pattern keep the mappings few.
  const std::size_t trozo = periodo * std::max<std::size_t>(1, (std::size_t{256} << 10) / periodo);
  const int fd = memfd_create("morbelan-tabla", MFD_CLOEXEC);
  if (fd < 0) return -1;
  // Written through the file, not through a mapping of it: its pages are
  // filled as they are given, with no fault, no page table and no unmapping
  // (on a virtual machine each of those is a trap to the host).
  if (!EscribirMolde(fd, trozo, registro, tam)) {
    close(fd);
    return -1;
  }
  TMolde& nuevo = g_moldes[libre];
  nuevo.fd = fd;
  nuevo.trozo = trozo;
  nuevo.tam = tam;
  nuevo.usos = 0;
  std::memcpy(nuevo.registro, registro, tam);
  return libre;
}

// bytes of table, cleared, whose resets give every record of `tam` bytes as
// `registro`; nullptr when the system gives no such mapping (the caller
// falls back).
void* ReservarPatron(std::size_t bytes, const void* registro, std::size_t tam) {
  if (g_numPatrones == 16 || tam == 0) return nullptr;
  const int molde = BuscarMolde(registro, tam);
  if (molde < 0) return nullptr;
  const std::size_t total = (bytes + kPagina - 1) / kPagina * kPagina;
  // Cleared until its first reset, as the heap gave it; one page past the
  // end stays unmapped, so a write past the table faults.
  void* p = mmap(nullptr, total + kPagina, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                 -1, 0);
  if (p != MAP_FAILED && mprotect(p, total, PROT_READ | PROT_WRITE) != 0) {
    munmap(p, total + kPagina);
    p = MAP_FAILED;
  }
  if (p == MAP_FAILED) {
    if (g_moldes[molde].usos == 0) {
      close(g_moldes[molde].fd);
      g_moldes[molde].fd = -1;
    }
    return nullptr;
  }
  ++g_moldes[molde].usos;
  g_patrones[g_numPatrones++] = {p, bytes, total, molde};
  return p;
}
#endif

// Puts the first `bytes` of a pattern-mapped table back in its reset state,
// keeping what lies past them; false for a table that is not one.
bool RestaurarPatron(const void* p, std::size_t bytes) {
#if defined(__linux__)
  TPatron* t = BuscarPatron(p);
  if (!t) return false;
  // What past the reset holds is kept: a few spare records at most.
  char resto[4096];
  const std::size_t guardar = bytes < t->usados ? t->usados - bytes : 0;
  if (guardar > sizeof resto) return false;
  if (guardar) std::memcpy(resto, static_cast<const char*>(p) + bytes, guardar);
  if (!MapearPatron(*t)) {
    // The old pages are gone and the pattern could not take their place.
    std::fputs("morbelan: no se puede restablecer una tabla de la memoria\n", stderr);
    std::abort();
  }
  if (guardar) std::memcpy(static_cast<char*>(t->p) + bytes, resto, guardar);
  return true;
#else
  (void)p;
  (void)bytes;
  return false;
#endif
}

bool LiberarPatron(void* p) {
#if defined(__linux__)
  TPatron* t = BuscarPatron(p);
  if (!t) return false;
  munmap(t->p, t->bytes + kPagina);
  TMolde& m = g_moldes[t->molde];
  if (--m.usos == 0) {
    close(m.fd);
    m.fd = -1;
  }
  *t = g_patrones[--g_numPatrones];
  return true;
#else
  (void)p;
  return false;
#endif
}

template <class T>
bool Reservar(T*& p, std::size_t n) {
  ++g_paso;
  if (g_paso == g_fallarEnPaso) return false;
  p = static_cast<T*>(ReservarCeros(n * sizeof(T)));
  return p != nullptr;
}

// The same for a table that resets put back to `modelo` record by record:
// cleared as ever, and pattern-mapped where the system allows.
template <class T>
bool Reservar(T*& p, std::size_t n, const T& modelo) {
  ++g_paso;
  if (g_paso == g_fallarEnPaso) return false;
#if defined(__linux__)
  p = static_cast<T*>(ReservarPatron(n * sizeof(T), &modelo, sizeof(T)));
  if (p) return true;
#else
  (void)modelo;
#endif
  p = static_cast<T*>(ReservarCeros(n * sizeof(T)));
  return p != nullptr;
}

template <class T>
void Liberar(T*& p) {
  if (!LiberarPatron(p)) LiberarBloque(p);
  p = nullptr;
}

// Every cell of an occupancy table empty: the pattern mapped again, else one
// fill of set bytes instead of millions of stores, which an instrumented
// build checks one by one.
static_assert(VACIO == -1, "an empty cell is all bits set");
void VaciarOcupacion(int32_t* celdas, std::size_t n) {
  if (celdas && !RestaurarPatron(celdas, n * sizeof(int32_t)))
    std::memset(celdas, 0xFF, n * sizeof(int32_t));
}

void ReiniciarRegistroEntidad(TEntidad& e) {
  std::memset(&e, 0, sizeof e);
  e.Id = NINGUNO;
  std::memset(e.Marcas, '.', sizeof e.Marcas);
}

// The records of one kind of entity and their occupancy grids.
void ReiniciarEntidades(TEntidad* tabla, int32_t* rejillas, int n, int capas) {
  const std::size_t celdas = std::size_t(n) * capas * PosicionesSemana;
  if (!tabla || !RestaurarPatron(tabla, n * sizeof(TEntidad)))
    for (int i = 0; tabla && i < n; ++i) ReiniciarRegistroEntidad(tabla[i]);
  VaciarOcupacion(rejillas, celdas);
}

// Resets the n records of a table whole to `modelo`: by mapping the pattern
// again where the table has one.
template <class T, class F>
void ReiniciarTabla(T* tabla, std::size_t n, F reiniciar) {
  if (!tabla) return;
  if (RestaurarPatron(tabla, n * sizeof(T))) return;
  for (std::size_t i = 0; i < n; ++i) reiniciar(tabla[i]);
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

void ReiniciarNomAsig(TNomAsig& n) {
  std::memset(&n, 0, sizeof n);
  n.Id = NINGUNO;
}

void ReiniciarAsigProf(TAsigProf& f) {
  std::memset(&f, 0, sizeof f);
  ReiniciarFilaConProfes(f.Id, f.IdAsig, f.IdProf);
}

void ReiniciarLineaDepart(TLineaDepart& d) {
  std::memset(&d, 0, sizeof d);
  ReiniciarFilaConProfes(d.Id, d.IdAsig, d.IdProf);
}

void ReiniciarComentario(TComentario& c) {
  std::memset(&c, 0, sizeof c);
  c.IdEntidad = NINGUNO;
}

void ReiniciarLinea(TLineaAsig& l) {
  std::memset(&l, 0, sizeof l);
  l.Id = l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = NINGUNO;
  l.NCon = l.NConFlex = l.NivelCon = NINGUNO;
  std::memset(l.Marcas, '.', PosicionesSemana);
}

}  // namespace

namespace prueba {
void FallarReservaEnPaso(int paso) { g_fallarEnPaso = paso; }
}  // namespace prueba

int ReservarMemoria() {
  LiberarMemoria();
  g_paso = 0;
  TLineaAsig linea;
  ReiniciarLinea(linea);
  TSesion sesion;
  ReiniciarSesion(sesion);
  TAsigProf fila;
  ReiniciarAsigProf(fila);
  TLineaDepart depart;
  ReiniciarLineaDepart(depart);
  TNomAsig nombre;
  ReiniciarNomAsig(nombre);
  TEntidad entidad;
  ReiniciarRegistroEntidad(entidad);
  const int32_t vacio = VACIO;
  TComentario comentario;
  ReiniciarComentario(comentario);
  TTextoLibre texto;
  VaciarTextoLibre(texto);
  const bool ok =
      Reservar(LineasAsig, MaxLineas + ReservaExtra, linea) &&
      Reservar(Sesiones, MaxSesiones + ReservaExtra, sesion) &&
      Reservar(FilasAsigProf, MaxAsigProf + ReservaExtra, fila) &&
      Reservar(LineasDepart, MaxLineasDepart + ReservaExtra, depart) &&
      Reservar(Conciertos, MaxConciertos + ReservaExtra) &&
      Reservar(NomAsig, MaxNomAsig + ReservaExtra, nombre) &&
      Reservar(Profes, MaxProfes, entidad) &&
      Reservar(OcupacionProfes, std::size_t{MaxProfes} * NumMarcos * PosicionesSemana, vacio) &&
      Reservar(Grupos, MaxGrupos, entidad) &&
      Reservar(OcupacionGrupos, std::size_t{MaxGrupos} * NumMarcos * PosicionesSemana, vacio) &&
      Reservar(Aulas, MaxAulas, entidad) &&
      Reservar(OcupacionAulas, std::size_t{MaxAulas} * CapasAula * PosicionesSemana, vacio) &&
      Reservar(TextosLibres, MaxTextosLibres, texto) && Reservar(EntidadAuxiliar, 1) &&
      Reservar(NotasDatos, 1200) && Reservar(NotasSolucion, 1200) &&
      Reservar(BufferComentario, 300) && Reservar(Comentarios, MaxComentarios, comentario) &&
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

uint32_t NumeroHorario = 0;

void InicializarDatos() {
  ++NumeroHorario;
  ReiniciarTabla(NomAsig, MaxNomAsig + ReservaExtra, ReiniciarNomAsig);
  ReiniciarEntidades(Profes, OcupacionProfes, MaxProfes, NumMarcos);
  ReiniciarEntidades(Grupos, OcupacionGrupos, MaxGrupos, NumMarcos);
  ReiniciarEntidades(Aulas, OcupacionAulas, MaxAulas, CapasAula);
  ReiniciarTabla(FilasAsigProf, MaxAsigProf + ReservaExtra, ReiniciarAsigProf);
  ReiniciarTabla(LineasDepart, MaxLineasDepart + ReservaExtra, ReiniciarLineaDepart);
  for (int i = 0; i < MaxConciertos + ReservaExtra; ++i) {
    std::memset(&Conciertos[i], 0, sizeof(TConcierto));
    Conciertos[i].Id = NINGUNO;
  }
  std::memset(EntidadAuxiliar->Marcas, '.', PosicionesSemana);
  ReiniciarTabla(LineasAsig, MaxLineas + ReservaExtra, ReiniciarLinea);
  std::memset(NotasSolucion, 0, 1200);
  std::memset(NotasDatos, 0, 1200);
  ReiniciarTabla(Comentarios, MaxProfes + MaxGrupos + MaxAulas, ReiniciarComentario);
  VaciarHistoriaDeshacer();
  OlvidarMarcas();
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
  OlvidarLineasSuprimidas();
}

void InicializarSolucion(int32_t liberarTextos) {
  const int32_t sesionesAntes = std::clamp(UltimaSesion + 1, 0, MaxSesiones);
  VaciarOcupacion(OcupacionProfes, std::size_t{MaxProfes} * NumMarcos * PosicionesSemana);
  VaciarOcupacion(OcupacionGrupos, std::size_t{MaxGrupos} * NumMarcos * PosicionesSemana);
  VaciarOcupacion(OcupacionAulas, std::size_t{MaxAulas} * CapasAula * PosicionesSemana);
  ReiniciarTabla(Sesiones, MaxSesiones, ReiniciarSesion);
  // The school's own part of the grids and about as many sessions as it had
  // are what the next solution writes.
  const auto entidades = [](int32_t n, int32_t cap) { return std::size_t(std::clamp(n, 0, cap)); };
  plat::TomarParaEscribir(OcupacionProfes, entidades(NumProfes, MaxProfes) * NumMarcos * PosicionesSemana *
                                         sizeof(int32_t));
  plat::TomarParaEscribir(OcupacionGrupos, entidades(NumGrupos, MaxGrupos) * NumMarcos * PosicionesSemana *
                                         sizeof(int32_t));
  plat::TomarParaEscribir(OcupacionAulas,
                    entidades(NumAulas, MaxAulas) * CapasAula * PosicionesSemana * sizeof(int32_t));
  plat::TomarParaEscribir(Sesiones, std::size_t(sesionesAntes) * sizeof(TSesion));
  UltimaSesion = 0;
  // Only rows that took a group are written: a write to a row still in its
  // reset state would copy its page for nothing.
  static constexpr uint8_t kNinguno[sizeof FilasAsigProf[0].GruposTomados] = {};
  for (int i = 0; i < MaxAsigProf + ReservaExtra; ++i)
    if (std::memcmp(FilasAsigProf[i].GruposTomados, kNinguno, sizeof kNinguno) != 0)
      std::memset(FilasAsigProf[i].GruposTomados, 0, sizeof kNinguno);
  if (liberarTextos == 1) ReiniciarTabla(TextosLibres, MaxTextosLibres, VaciarTextoLibre);
  LimpiarDatosLineas();
  // A stored index would name whatever session or text now has it.
  SesionActual = TextoActual = SesionEditada = TextoEditado = -1;
  VaciarTextoLibre(TextoLibreEditado);
  // Every recorded step names sessions of the solution just reset.
  VaciarHistoriaDeshacer();
  // No session names a line any more.
  OlvidarLineasSuprimidas();
  // Nor stands under a mark.
  RenovarMarcas();
}

void VaciarHistoriaDeshacer() {
  if (!HistoriaDeshacer) return;
  for (TPasoDeshacer& p : HistoriaDeshacer->Pasos) {
    std::memset(&p, 0, sizeof p);
    p.Paso = -1;
  }
  for (TEleccionDeshacer& e : HistoriaDeshacer->Elecciones) {
    std::memset(&e, 0, sizeof e);
    e.Paso = -1;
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
    const TSesion& m = Sesiones[i];
    if (m.Posicion == -1 || porDia <= 0) continue;
    // A half-hour unit is judged by the lesson it belongs to: the second
    // half of a lesson that starts on the hour lies on a half hour.
    const bool unidadMedia = m.Duracion == 1 && m.Linea >= 0 && m.Linea < MaxLineas;
    const int32_t inicio = unidadMedia ? m.Posicion - std::max<int>(0, m.PosicionLeccion) : m.Posicion;
    if (inicio % porDia % 2 != 0 || (unidadMedia && m.AnchoLeccion % 2 != 0)) return 2;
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
