#pragma once
// Small helpers shared by the generator's sources (not part of its API).

#include <cstdint>

#include "model/Anillo.h"
#include "model/Globales.h"
#include "model/Tipos.h"

namespace gen {

// Step of starts and scans: 1 with half hours, else 2.
inline int Paso() { return MediasHoras ? 1 : 2; }
inline int PorDia() { return NumHoras * 2; }

inline bool SesOk(int32_t x) { return Sesiones && x >= 0 && x < MaxSesiones && x <= UltimaSesion; }
inline bool EsReal(const TSesion& s) { return s.Linea >= 0 && s.Linea < MaxLineas; }
inline bool Real(int32_t x) { return SesOk(x) && EsReal(Sesiones[x]); }
// A real index into an entity array of `capacidad` records.
inline bool Id(int32_t x, int capacidad = MaxProfes) {
  return x >= 0 && x < capacidad && x < INDETERMINADO;
}
inline bool Movible(int32_t x) { return (Sesiones[x].Flags & (SES_FIJA | SES_EN_BUSQUEDA)) == 0; }

// Span length: the session's own length when above a step, else the rest of
// its lesson.
inline int Tramo(const TSesion& s) {
  const int u = Paso();
  if (s.Duracion > u) return s.Duracion;
  return (s.AnchoLeccion - s.PosicionLeccion) * u;
}
// The member's own start when its ring starts at `slot`.
inline int32_t InicioDesplazado(const TSesion& s, int32_t slot) {
  return slot + (s.ColumnaBloque + s.PosicionLeccion) * Paso();
}
// The start of the member's lesson when its ring starts at `slot`.
inline int32_t InicioLeccion(const TSesion& s, int32_t slot) {
  return slot + s.ColumnaBloque * Paso();
}

// Effective entities; -1 when none.
inline int32_t GrupoEf(const TSesion& s) {
  if (Id(s.GrupoAsignado, MaxGrupos)) return s.GrupoAsignado;
  if (Id(s.Grupo, MaxGrupos)) return s.Grupo;
  return -1;
}
inline int32_t ProfEf(const TSesion& s) {
  if (Id(s.ProfAsignado, MaxProfes)) return s.ProfAsignado;
  if (Id(s.Prof, MaxProfes)) return s.Prof;
  if (s.Prof == INDETERMINADO && Id(s.ProfElegido, MaxProfes)) return s.ProfElegido;
  return -1;
}
inline int32_t AulaEf(const TSesion& s) {
  if (Id(s.AulaAsignada, MaxAulas)) return s.AulaAsignada;
  if (Id(s.Aula, MaxAulas)) return s.Aula;
  if (s.Aula == INDETERMINADO && Id(s.AulaElegida, MaxAulas)) return s.AulaElegida;
  return -1;
}

// Occupancy cells of an entity's layer.
inline int32_t* Capa(const TEntidad* arr, int32_t id, int capa) {
  return Ocupacion(&arr[id]) + capa * PosicionesSemana;
}

// The mark at position `pos` of a grid once the mark items of `codigo` are
// applied over it (as AplicarPreferencias, one position only).
char MarcaConCodigo(const char* marcas, const char* codigo, int pos, bool conMarcasHorario);
// The mark at `pos` of a line's grid merged with its code in mode 0.
char MarcaLinea(const TLineaAsig& l, int pos);

// The stretches of a day between the cuts in use: ini/fin of up to 7.
int TramosDia(int* ini, int* fin);

}  // namespace gen
