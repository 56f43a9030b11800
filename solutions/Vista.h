#pragma once
// What a solution frame shows, as the grid geometry, the painters, the
// figures and the hand-editing logic read it. The Qt frame owns one and
// keeps it current; tests build one by hand around a plain grid geometry.

#include <cstdint>

#include "model/Globales.h"
#include "model/Tipos.h"
#include "platform/ui/Lienzo.h"
#include "platform/ui/Rejilla.h"
#include "storage/Celda.h"

struct TVistaHorario {
  // 1 teacher, 2 group, 3 classroom, 4 teachers, 5 groups, 6 classrooms.
  int32_t TipoHorario = HORARIO_PROF;
  // Profes, Grupos or Aulas, and the index of the entity shown (in an
  // overview, the entity of the current row).
  TEntidad* Entidades = nullptr;
  int32_t EntidadActual = 0;
  // Periods shown by the layout model in use.
  int32_t HorasVisibles = 0;
  TModeloCelda* ModeloActual = nullptr;
  plat::GeometriaRejilla* RejillaActual = nullptr;
  int32_t NumColumnas = 0, NumFilas = 0;
  // Pixel height of the grid font.
  int32_t AltoLetra = 0;
  // The active page is one of the six timetable tabs.
  bool PestanaHorario = true;
  // The "Ver Marcos" boxes of the teacher and classroom tabs.
  bool VerMarco0Prof = true, VerMarco1Prof = true;
  bool VerMarco0Aula = true, VerMarco1Aula = true;

  bool EsResumen() const { return TipoHorario >= HORARIO_PROFES && TipoHorario <= HORARIO_AULAS; }
  bool EsProf() const { return Entidades && Entidades == Profes; }
  bool EsGrupo() const { return Entidades && Entidades == Grupos; }
  bool EsAula() const { return Entidades && Entidades == Aulas; }
  // Box f of the kind shown (groups have none: always shown).
  bool VerMarco(int f) const;
};

// Step of the shown positions: 1 with half hours, else 2.
int PasoPosiciones();
// Where the block of a placed session record starts; -1 unplaced. A block
// that would start on the day before keeps the member's own start.
int32_t InicioBloque(const TSesion& m);
// Framework f is laid out: in use, and framework 1 only with two frameworks.
bool MarcoActivo(int f);
// The screen font of a layout model's "other texts".
plat::TFont FuenteRejilla(const TModeloCelda& m);
