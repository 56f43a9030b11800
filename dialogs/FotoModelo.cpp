/*
 * Saves the global timetable model into private storage and later writes it back over the same
 * globals. The constructor fills Datos from the scalars, fixed grids and tables; Restaurar goes
 * through the same set in the other direction. Most tables are overwritten in place, so their
 * arrays must still have at least the room they had when copied. The line data and the lists
 * hanging from connections are allocated again where needed, because the model may have freed or
 * resized them in between.
 */
#include "dialogs/FotoModelo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/K.h"
#include "model/MarcasBusqueda.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"

namespace {

// A null array or a count of zero or less gives an empty vector, which Devolver later takes as
// nothing to write.
template <class T>
std::vector<T> Copia(const T* p, int32_t n) {
  if (!p || n <= 0) return {};
  return std::vector<T>(p, p + n);
}
// Writes over the live array without allocating. A null target or an empty copy leaves the target
// as it is. The raw memcpy requires T to be trivially copyable.
template <class T>
void Devolver(T* p, const std::vector<T>& v) {
  if (p && !v.empty()) std::memcpy(static_cast<void*>(p), v.data(), v.size() * sizeof(T));
}

// One connection with its own copies of the two lists its record points to. The flags record
// whether each pointer was set, so that a null list comes back null.
struct Conexion {
  TConexion registro;
  std::vector<int32_t> miembros;
  std::vector<TCeldaConexion> matriz;
  bool conMiembros = false, conMatriz = false;
};

// Cells held by a matrix: one row more than Filas, plus one closing cell. With 3 rows and 4
// columns that is (3 + 1) * 4 + 1 = 17. Negative sizes count as 0, which still leaves one cell.
std::size_t CeldasMatriz(const TConexion& c) {
  const int filas = c.Filas > 0 ? c.Filas : 0, columnas = c.Columnas > 0 ? c.Columnas : 0;
  return static_cast<std::size_t>(filas + 1) * columnas + 1;
}

// With `listas` false the member pointers are not followed, and DevolverConexiones then leaves
// them null.
std::vector<Conexion> CopiarConexiones(TConexion* arr, bool listas) {
  std::vector<Conexion> v;
  if (!arr) return v;
  v.resize(MaxConexiones);
  for (int n = 0; n < MaxConexiones; ++n) {
    Conexion& c = v[n];
    c.registro = arr[n];
    if (const int32_t* m = MiembrosDe(arr[n]); listas && m) {
      c.conMiembros = true;
      // The list has one entry more than its count in MiembrosConexion: a count of 3 copies 4
      // entries, and a negative count copies 1.
      c.miembros.assign(m, m + (MiembrosConexion[n] > 0 ? MiembrosConexion[n] : 0) + 1);
    }
    if (const TCeldaConexion* x = MatrizDe(arr[n])) {
      c.conMatriz = true;
      c.matriz.assign(x, x + CeldasMatriz(arr[n]));
    }
  }
  return v;
}

void DevolverConexiones(TConexion* arr, const std::vector<Conexion>& v) {
  if (!arr || v.empty()) return;
  for (int n = 0; n < MaxConexiones; ++n) {
    // The live lists are freed before the record is overwritten; afterwards their pointers would
    // be lost.
    LiberarConexion(arr[n]);
    const Conexion& c = v[n];
    arr[n] = c.registro;
    // The saved record still holds the pointers of the moment of the copy, whose blocks may be
    // gone. They are cleared, and new blocks are allocated on each call, so the copy keeps its own
    // data for another restore.
    MiembrosDe(arr[n]) = nullptr;
    MatrizDe(arr[n]) = nullptr;
    if (c.conMiembros) {
      auto* m = static_cast<int32_t*>(std::malloc(c.miembros.size() * sizeof(int32_t)));
      if (m) std::memcpy(m, c.miembros.data(), c.miembros.size() * sizeof(int32_t));
      MiembrosDe(arr[n]) = m;
    }
    if (c.conMatriz) {
      auto* x = static_cast<TCeldaConexion*>(std::malloc(c.matriz.size() * sizeof(TCeldaConexion)));
      if (x) {
        std::memcpy(static_cast<void*>(x), c.matriz.data(), c.matriz.size() * sizeof(TCeldaConexion));
      } else {
        // Without memory for the matrix the sizes go to 0, so that loops over its rows and columns
        // do not touch the null pointer.
        arr[n].Filas = arr[n].Columnas = 0;
      }
      MatrizDe(arr[n]) = x;
    }
  }
}

}  // namespace

struct TFotoModelo::Datos {
  int32_t enteros[64];
  TIntervalosDia intervalos;
  TFranjaMarco franjas[NumMarcos][PosicionesDia];
  char textosDiaHora[NumMarcos][MaxDias][PosicionesDia][21];
  uint8_t solape[NumMarcos][NumMarcos][PosicionesDia][PosicionesDia];
  int32_t marcoEnUso[NumMarcos];
  int8_t miembros[MaxConexiones];
  // Of each cell model just these two bounds are kept; its other fields are neither copied nor
  // restored.
  int32_t horaDesde[NumModelosCelda], horaHasta[NumModelosCelda];
  int32_t numGrupos, numProfes, numAulas, numLineas, numAsigProf, ultimaSesion;
  std::vector<TEntidad> grupos, profes, aulas;
  std::vector<int32_t> ocupGrupos, ocupProfes, ocupAulas;
  std::vector<TLineaAsig> lineas;
  std::vector<TAsigProf> asigProf;
  std::vector<TDatosLinea> datosLineas;
  // Tells an array that was absent from one that was present, since Restaurar frees the live one
  // in the first case.
  bool conDatosLineas = false;
  std::vector<TSesion> sesiones;
  std::vector<TTextoLibre> textos;
  std::vector<Conexion> conexiones, previas;
  std::vector<THistoriaDeshacer> historia;
};

namespace {
// Every scalar of the week, the options and the flags, in one list.
int32_t* const Escalares[] = {
    &NumDias, &NumHoras, &Cortes[0], &Cortes[1], &Cortes[2], &Cortes[3], &Cortes[4], &Cortes[5],
    &MaxHorasDia, &MinHorasDia, &MediasHoras, &SesionesEnMitad, &UsarPrGrAs, &UsarProfIndet,
    &UsarAulaIndet, &UsarAulasAlter, &UsarConexFlex, &UsarMacrosPref, &UsarMarcos,
    &UsarNombresAsig, &UsarConcierto, &NoNuevosNombres, &DatosModificados, &SolucionModificada,
    &SolucionCargada, &HayErrores, &ClavesPendientes, &SesionesAlDia, &ErroresAsig,
    &ConexionARehacer, &ContadorBloques, &NumTextosLibres};
// Both loops use the position in this list as the index into Datos::enteros, so a scalar added
// above is saved and restored with no other change. The assertion keeps the list within that
// array.
constexpr int NumEscalares = sizeof Escalares / sizeof Escalares[0];
static_assert(NumEscalares <= 64);
}  // namespace

TFotoModelo::TFotoModelo() : d_(std::make_unique<Datos>()) {
  Datos& d = *d_;
  for (int i = 0; i < NumEscalares; ++i) d.enteros[i] = *Escalares[i];
  d.intervalos = IntervalosDia;
  std::memcpy(d.franjas, FranjasMarco, sizeof d.franjas);
  std::memcpy(d.textosDiaHora, TextosDiaHora, sizeof d.textosDiaHora);
  std::memcpy(d.solape, SolapeMarcos, sizeof d.solape);
  std::memcpy(d.marcoEnUso, MarcoHorarioEnUso, sizeof d.marcoEnUso);
  std::memcpy(d.miembros, MiembrosConexion, sizeof d.miembros);
  for (int i = 0; i < NumModelosCelda; ++i) {
    d.horaDesde[i] = ModelosCelda[i].HoraDesde;
    d.horaHasta[i] = ModelosCelda[i].HoraHasta;
  }
  d.numGrupos = NumGrupos;
  d.numProfes = NumProfes;
  d.numAulas = NumAulas;
  d.numLineas = NumLineas;
  d.numAsigProf = NumAsigProf;
  d.ultimaSesion = UltimaSesion;
  // Counts are cut to the table's maximum before copying, while the counts themselves are saved
  // uncut.
  d.grupos = Copia(Grupos, std::min(NumGrupos, MaxGrupos));
  d.profes = Copia(Profes, std::min(NumProfes, MaxProfes));
  d.aulas = Copia(Aulas, std::min(NumAulas, MaxAulas));
  d.ocupGrupos = Copia(OcupacionGrupos, std::min(NumGrupos, MaxGrupos) * NumMarcos * PosicionesSemana);
  d.ocupProfes = Copia(OcupacionProfes, std::min(NumProfes, MaxProfes) * NumMarcos * PosicionesSemana);
  // Classrooms have CapasAula layers of occupancy each, where groups and teachers have one per
  // time framework.
  d.ocupAulas = Copia(OcupacionAulas, std::min(NumAulas, MaxAulas) * CapasAula * PosicionesSemana);
  d.lineas = Copia(LineasAsig, std::min(NumLineas, MaxLineas));
  d.asigProf = Copia(FilasAsigProf, std::min(NumAsigProf, MaxAsigProf));
  d.conDatosLineas = DatosLineas != nullptr;
  // Copied at full capacity whatever NumLineas says, the same size Restaurar allocates.
  d.datosLineas = Copia(DatosLineas, MaxLineas + ReservaExtra);
  // UltimaSesion is an index, not a count: 41 copies 42 sessions, and -1 copies none.
  d.sesiones = Copia(Sesiones, std::min(UltimaSesion + 1, MaxSesiones));
  d.textos = Copia(TextosLibres, MaxTextosLibres);
  d.conexiones = CopiarConexiones(Conexiones, true);
  d.previas = CopiarConexiones(ConexionesPrevias, false);
  d.historia = Copia(HistoriaDeshacer, 1);
}

// Defined here because unique_ptr can destroy Datos only where the type is complete.
TFotoModelo::~TFotoModelo() = default;

// Reads the copy without consuming it. Rows added to a table since the copy are not erased, but
// they fall beyond the restored count.
void TFotoModelo::Restaurar() const {
  const Datos& d = *d_;
  for (int i = 0; i < NumEscalares; ++i) *Escalares[i] = d.enteros[i];
  IntervalosDia = d.intervalos;
  std::memcpy(FranjasMarco, d.franjas, sizeof d.franjas);
  std::memcpy(TextosDiaHora, d.textosDiaHora, sizeof d.textosDiaHora);
  std::memcpy(SolapeMarcos, d.solape, sizeof d.solape);
  std::memcpy(MarcoHorarioEnUso, d.marcoEnUso, sizeof d.marcoEnUso);
  std::memcpy(MiembrosConexion, d.miembros, sizeof d.miembros);
  for (int i = 0; i < NumModelosCelda; ++i) {
    ModelosCelda[i].HoraDesde = d.horaDesde[i];
    ModelosCelda[i].HoraHasta = d.horaHasta[i];
  }
  NumGrupos = d.numGrupos;
  NumProfes = d.numProfes;
  NumAulas = d.numAulas;
  NumLineas = d.numLineas;
  NumAsigProf = d.numAsigProf;
  UltimaSesion = d.ultimaSesion;
  Devolver(Grupos, d.grupos);
  Devolver(Profes, d.profes);
  Devolver(Aulas, d.aulas);
  Devolver(OcupacionGrupos, d.ocupGrupos);
  Devolver(OcupacionProfes, d.ocupProfes);
  Devolver(OcupacionAulas, d.ocupAulas);
  Devolver(LineasAsig, d.lineas);
  Devolver(FilasAsigProf, d.asigProf);
  if (!d.conDatosLineas) {
    LiberarDatosLineas();
  } else {
    // An array still in place is reused. If the allocation fails, Devolver skips the null pointer.
    if (!DatosLineas)
      DatosLineas =
          static_cast<TDatosLinea*>(std::calloc(MaxLineas + ReservaExtra, sizeof(TDatosLinea)));
    Devolver(DatosLineas, d.datosLineas);
  }
  Devolver(Sesiones, d.sesiones);
  // The copy's flags may carry search marks cleared since it was taken.
  marcas::Desbordar();
  Devolver(TextosLibres, d.textos);
  DevolverConexiones(Conexiones, d.conexiones);
  DevolverConexiones(ConexionesPrevias, d.previas);
  Devolver(HistoriaDeshacer, d.historia);
}
