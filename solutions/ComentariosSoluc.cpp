/*
 * Moves the comments of a solution and of its teachers, groups or classrooms between the model's
 * buffers and a tab. CargarComentarios gives the texts to show, PartesCambiadas compares them with
 * the edited ones, and its bits tell GuardarComentarios what to write. Individual comments pass
 * through the single BufferComentario, so it has to be loaded or filled anew for each entity.
 */
#include "solutions/ComentariosSoluc.h"

#include <cstring>

#include "model/Cadenas.h"
#include "model/Comentarios.h"
#include "model/Globales.h"
#include "platform/text/Texto.h"

namespace {

constexpr int TamNotas = 1200;

int32_t NumDe(const TEntidad* t) {
  // Tested first, because a null t would equal a table that is itself null. Unknown tables count
  // 0, so loops over them do nothing.
  if (!t) return 0;
  if (t == Profes) return NumProfes;
  if (t == Grupos) return NumGrupos;
  if (t == Aulas) return NumAulas;
  return 0;
}

std::string SinSaltoFinal(std::string s) {
  // Removes one line end at most, "\n" or "\r\n"; blank lines before it stay.
  if (!s.empty() && s.back() == '\n') s.pop_back();
  if (!s.empty() && s.back() == '\r') s.pop_back();
  return s;
}

}  // namespace

TComentariosPestana CargarComentarios(const TEntidad* tabla, int32_t e) {
  TComentariosPestana c;
  for (const TEntidad* t : {Profes, Grupos, Aulas})
    for (int32_t i = 0; t && i < NumDe(t) && i < MaxProfes; ++i) BuscarComentario(t, i);
  if (NotasSolucion) c.Solucion = SinSaltoFinal(std::string(plat::TextoCampo(NotasSolucion, TamNotas)));
  if (tabla && e >= 0 && e < NumDe(tabla) && e < MaxProfes) {
    // Looked up after the loop so that the buffer holds this entity's comment and not that of the
    // last one visited.
    BuscarComentario(tabla, e);
    if (BufferComentario)
      c.Individual = SinSaltoFinal(std::string(plat::TextoCampo(BufferComentario, TamComentario)));
    c.Aplicar = std::string(plat::TextoCampo(tabla[e].Abrev));
  }
  return c;
}

int PartesCambiadas(const TComentariosPestana& mostrados, const TComentariosPestana& ahora) {
  // A changed Aplicar counts as an individual change even with the same text, since it selects
  // other entities.
  return (ahora.Solucion != mostrados.Solucion ? ComentarioSolucion : 0) |
         (ahora.Individual != mostrados.Individual || ahora.Aplicar != mostrados.Aplicar
              ? ComentarioIndividual
              : 0);
}

int GuardarComentarios(const TEntidad* tabla, const TComentariosPestana& c,
                       std::vector<std::string>* sinGuardar, int partes) {
  if (NotasSolucion && (partes & ComentarioSolucion)) {
    std::memset(NotasSolucion, 0, TamNotas);
    // LargoComentarioSolucion must not exceed TamNotas: memcpy checks nothing.
    const std::string s = c.Solucion.substr(0, LargoComentarioSolucion);
    std::memcpy(NotasSolucion, s.data(), s.size());
  }
  if (!BufferComentario || !(partes & ComentarioIndividual)) return 0;
  const std::string patron = c.Aplicar.substr(0, 10);
  const std::string texto = c.Individual.substr(0, LargoComentarioIndividual);
  int n = 0;
  // An empty pattern saves to nobody.
  for (int32_t i = 0; !patron.empty() && i < NumDe(tabla) && i < MaxProfes; ++i) {
    if (tabla[i].Id == NINGUNO) continue;
    if (CompararComodin(patron.c_str(), tabla[i].Abrev, 0) != 1) continue;
    // GuardarComentario reads the buffer: it is written for every entity.
    std::memset(BufferComentario, 0, TamComentario);
    std::memcpy(BufferComentario, texto.data(), texto.size());
    // Only successful saves are counted; the abbreviations of the others go to sinGuardar when the
    // caller passes one.
    if (GuardarComentario(tabla, i)) ++n;
    else if (sinGuardar) sinGuardar->emplace_back(plat::TextoCampo(tabla[i].Abrev));
  }
  return n;
}
