#pragma once
// Reassigning a lesson to another teacher, group or classroom from the
// session panel's three boxes (the editor's, for unplaced lessons). The
// rule walks the lesson's ring and asks one question per clash; a placed
// lesson whose effective teacher, group or classroom changes leaves the
// grids and is placed again through the move check, so the occupancy grids
// always match the sessions.

#include <cstdint>
#include <string>
#include <vector>

// What the boxes hold, Windows-1252 as typed.
struct TCajasReasignar {
  std::string Prof, Grupo, Aula;
};

// The texts the panel shows as S's teacher, group and classroom: the own
// entity, or the resolved one of an undetermined teacher or of alternative
// classrooms; empty when none.
std::string TextoProfSesion(int32_t s);
std::string TextoGrupoSesion(int32_t s);
std::string TextoAulaSesion(int32_t s);
// The boxes as MostrarSesion fills them: S's assignments, empty for none.
TCajasReasignar CajasDeSesion(int32_t s);

// The rule on S's assignments only (the grids are not touched): a box equal
// to S's own entity removes that reassignment; otherwise the named entity
// becomes the assignment of S and of the units of its lesson (for the
// classroom also of the ring members taught by the same teacher). A No to a
// clash question ends it, leaving that box and the later ones unapplied.
// False when a No ended it.
bool ReglaReasignar(int32_t s, const TCajasReasignar& c);

// The boxes applied to S wherever it is. Unplaced (or `soloSinColocar` on a
// placed one, which keeps its assignments): the rule alone, result -1.
// Placed and nothing effective changes: the rule alone, -1. Otherwise the
// ring leaves the grids and is placed again at its block start through the
// hand placement: its result (0 or 6 placed, 2 refused: the ring's former
// assignments and place restored).
int ReasignarSesion(int32_t s, const TCajasReasignar& c, bool soloSinColocar = false);

// The panel's Poner with changed boxes: nothing for an unplaced S (-1);
// else as ReasignarSesion on a placed one, even when nothing would change.
int ReasignarEnSitio(int32_t s, const TCajasReasignar& c);

// The classrooms free for S over `span` half hours from `inicio`: one entry
// per classroom in use (array order), its id or -1 when busy. Returns the
// number of classrooms considered.
int32_t AulasLibres(int32_t s, int32_t inicio, int32_t span, std::vector<int32_t>& lista);

// One row of the classroom box's list, free ones first.
struct TFilaAula {
  int32_t N, Id;
  bool Ocupada;
  std::string Abrev, Nombre;  // Windows-1252
};
// The classroom list for S: start = S's slot when placed, else `inicioCelda`;
// span from S to the end of its lesson.
std::vector<TFilaAula> ListaAulasLibres(int32_t s, int32_t inicioCelda);
