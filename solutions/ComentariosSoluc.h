#pragma once
// The comments tab without a window: the private comment of the solution
// and the comment of one teacher, group or classroom, loaded into the two
// memos and written back, the individual one to every entity of the kind
// whose abbreviation matches the "Aplicar a:" pattern.

#include <cstdint>
#include <string>
#include <vector>

#include "model/Tipos.h"

// Characters each memo keeps.
constexpr int LargoComentarioSolucion = 1190;
constexpr int LargoComentarioIndividual = 299;

// What the tab shows, Windows-1252.
struct TComentariosPestana {
  std::string Solucion, Individual, Aplicar;
};

// Tidies the comment records (one per entity, none for a deleted one) and
// loads the solution comment and the comment of entity e of `tabla`, with
// its abbreviation as the pattern. A last line break is dropped.
TComentariosPestana CargarComentarios(const TEntidad* tabla, int32_t e);

// Which memos go back.
enum TPartesComentario : int { ComentarioSolucion = 1, ComentarioIndividual = 2, ComentariosTodos = 3 };

// Writes the memos back: the solution comment whole (at most 1,190
// characters), the individual comment (at most 299) to every entity of
// `tabla` matching the pattern (at most 10 characters); an empty memo
// clears their comments. Answers how many entities received it; the
// abbreviations of those that could not (no record free) go to `sinGuardar`.
int GuardarComentarios(const TEntidad* tabla, const TComentariosPestana& c,
                       std::vector<std::string>* sinGuardar = nullptr, int partes = ComentariosTodos);

// The parts the user changed since the tab showed `mostrados` (both as the
// memos give them back): the solution comment when its memo changed, the
// individual one when its memo or the pattern did. What is only looked at
// is never written back: the memos do not show every stored text as it is
// (a last line break, CR LF, a text longer than they take).
int PartesCambiadas(const TComentariosPestana& mostrados, const TComentariosPestana& ahora);
