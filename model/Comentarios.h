#pragma once
// Comments of teachers, groups and classrooms, exchanged with the windows
// through BufferComentario; and the teacher-assignment row of a placed
// session whose undetermined teacher has been resolved.

#include <cstdint>
#include <unordered_map>

#include "model/Tipos.h"

constexpr int TamComentario = 300;

// `entidades` is Profes, Grupos or Aulas; `indice` the entity's slot.
// 1 when the entity has a comment (copied into BufferComentario), else 0 with
// BufferComentario empty. Frees duplicate records of the same entity.
int32_t BuscarComentario(const TEntidad* entidades, int32_t indice);
// Stores BufferComentario as the entity's comment; an empty buffer clears the
// comment the entity has. Records of entities that no longer exist are freed
// when no other is free. 1 when stored or cleared, 0 when nothing could be
// stored (no such entity, or every record searched is taken).
int32_t GuardarComentario(const TEntidad* entidades, int32_t indice);

// Links placed session s, whose teacher was undetermined, to the teacher-
// assignment row that allows its resolved teacher and counts one group for
// that teacher (once per subject line and teacher). The caller clears every
// row's groups-taken counts first and calls it for all sessions in order.
void AnotarProfIndeterminado(int32_t s);

// The same for a pass that calls it for the sessions in ascending order: the
// look-back for an earlier unit of the line and teacher reads a table of the
// sessions passed instead of every earlier session, so a whole pass stays
// linear in the number of sessions.
class TAnotadorIndeterminados {
 public:
  void Anotar(int32_t s);

 private:
  std::unordered_map<uint64_t, int32_t> primera_;  // (line, teacher) -> first session
  int32_t vistas_ = 0;                             // sessions entered in the table
};
