#pragma once
// The model's global arrays, counts, week and options. Arrays are allocated
// once by ReservarMemoria and reset in place.

#include <cstdint>

#include "model/Tipos.h"

// Arrays.
extern TNomAsig* NomAsig;
extern TEntidad* Grupos;
extern TEntidad* Profes;
extern TEntidad* Aulas;
extern TLineaAsig* LineasAsig;
extern TDatosLinea* DatosLineas;  // allocated by the organiser
extern TSesion* Sesiones;
extern TAsigProf* FilasAsigProf;
extern TLineaDepart* LineasDepart;
extern TConcierto* Conciertos;
extern TConexion* Conexiones;
extern TConexion* ConexionesPrevias;
extern TTextoLibre* TextosLibres;
extern TComentario* Comentarios;
extern TEntidad* EntidadAuxiliar;  // scratch entity; only its marks are reset
extern char* NotasDatos;           // 1,200 bytes
extern char* NotasSolucion;        // 1,200 bytes
extern char* BufferComentario;     // 300 bytes
extern TDatosCorreo* DatosCorreo;
extern TCombinacion* Combinaciones;
extern THistoriaDeshacer* HistoriaDeshacer;
extern TFranjaMarco FranjasMarco[NumMarcos][PosicionesDia];
extern int8_t MiembrosConexion[MaxConexiones];
extern int32_t MarcoHorarioEnUso[NumMarcos];
extern TIntervalosDia IntervalosDia;
// [framework f1][framework f2][position p1][position p2]: 1 when the two
// periods overlap in clock time.
extern uint8_t SolapeMarcos[NumMarcos][NumMarcos][PosicionesDia][PosicionesDia];

// Occupancy grids live beside the entity arrays, one block per kind: layer l,
// slot s of entity i is element (i * layers + l) * 280 + s.
extern int32_t* OcupacionProfes;  // MaxProfes * NumMarcos * 280
extern int32_t* OcupacionGrupos;  // MaxGrupos * NumMarcos * 280
extern int32_t* OcupacionAulas;   // MaxAulas * CapasAula * 280

// The occupancy grid of an entity of Profes, Grupos or Aulas (layer 0 first),
// or null for any other record (the scratch entity has none). Inline: the
// generator's checks ask it for every candidate.
inline int32_t* Ocupacion(const TEntidad* e) {
  if (!e) return nullptr;
  if (Profes && OcupacionProfes && e >= Profes && e < Profes + MaxProfes)
    return OcupacionProfes + (e - Profes) * NumMarcos * PosicionesSemana;
  if (Grupos && OcupacionGrupos && e >= Grupos && e < Grupos + MaxGrupos)
    return OcupacionGrupos + (e - Grupos) * NumMarcos * PosicionesSemana;
  if (Aulas && OcupacionAulas && e >= Aulas && e < Aulas + MaxAulas)
    return OcupacionAulas + (e - Aulas) * CapasAula * PosicionesSemana;
  return nullptr;
}
// The same for a caller that knows the kind and holds a valid index
// (0 <= id < MaxGrupos, MaxProfes or MaxAulas): no range tests.
inline int32_t* OcupacionGrupo(int32_t g) {
  return Grupos && OcupacionGrupos ? OcupacionGrupos + g * NumMarcos * PosicionesSemana : nullptr;
}
inline int32_t* OcupacionProf(int32_t t) {
  return Profes && OcupacionProfes ? OcupacionProfes + t * NumMarcos * PosicionesSemana : nullptr;
}
inline int32_t* OcupacionAula(int32_t a) {
  return Aulas && OcupacionAulas ? OcupacionAulas + a * CapasAula * PosicionesSemana : nullptr;
}
// Layers of that grid: NumMarcos, CapasAula, or 0.
int CapasOcupacion(const TEntidad* e);

// What a connection's two pointer slots point to, for both Conexiones and
// ConexionesPrevias (null for any other record).
int32_t*& MiembrosDe(TConexion& c);
TCeldaConexion*& MatrizDe(TConexion& c);
// Frees the member list and the matrix of a connection record.
void LiberarConexion(TConexion& c);

// Counts in use.
extern int32_t NumNomAsig, NumGrupos, NumProfes, NumAulas, NumLineas, NumAsigProf,
    NumLineasDepart, NumConciertos, NumTextosLibres, UltimaSesion, NumCombinaciones;

// The week.
extern int32_t NumDias, NumHoras, Cortes[6], MaxHorasDia, MinHorasDia;
// Options.
extern int32_t MediasHoras, SesionesEnMitad, UsarPrGrAs, UsarProfIndet, UsarAulaIndet,
    UsarAulasAlter, UsarConexFlex, UsarMacrosPref, UsarMarcos, UsarNombresAsig, UsarConcierto,
    NoNuevosNombres;

// State of the loaded timetable (kept by the shell, read by the model).
extern int32_t DatosCargados, SolucionCargada, DatosModificados, SolucionModificada, HayErrores;
// Flags shared across the model, the generator and the frames.
extern int32_t ClavesPendientes, SesionesAlDia, MarcoDatosListo, PreguntarComprobaciones,
    ErroresAsig, ReorganizacionAutomatica, ConexionARehacer;
// Selection state of solution editing (-1 none): the session and free text
// the session panel shows (SesionActual, TextoActual) and the stored ones
// that copy and cut take and the next paste places (SesionEditada,
// TextoEditado).
extern int32_t SesionActual, TextoActual, SesionEditada, TextoEditado;
// The session a hand command is placing; below 0 while a free text is.
extern int32_t SesionAColocar;
// Copy of the free text picked for moving or pasting; its slot is -1 when none.
extern TTextoLibre TextoLibreEditado;

// Format version letter of the loaded timetable file ('2'..'9', 'A'..'V',
// in character order); regeneration matches the old one-record sessions
// of files before 'E' by their own rules.
inline constexpr char VersionArchivoActual = 'V';
extern char VersionArchivo;

// Positions of a day (NumHoras x 2) and of the week in use.
inline int PosicionesPorDia() { return NumHoras * 2; }
inline int PosicionesEnUso() { return NumDias * NumHoras * 2; }

// Rebuilds IntervalosDia from Cortes and NumHoras.
void CalcularIntervalosDia();
