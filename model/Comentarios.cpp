#include "model/Comentarios.h"

#include <cstring>

#include "model/Globales.h"

static_assert(MaxProfes == MaxGrupos && MaxGrupos == MaxAulas, "one capacity for every kind");

namespace {

// The kind letter of an entity array, 0 for any other pointer.
char TipoComentario(const TEntidad* entidades) {
  if (!entidades) return 0;
  if (entidades == Profes) return 'P';
  if (entidades == Grupos) return 'G';
  if (entidades == Aulas) return 'A';
  return 0;
}

int RegistrosUsados() {
  const int n = NumProfes + NumGrupos + NumAulas;
  return n < 0 ? 0 : (n > MaxComentarios ? MaxComentarios : n);
}

void Liberar(TComentario& c) {
  std::memset(&c, 0, sizeof c);
  c.IdEntidad = NINGUNO;
}

// The entity's kind and id; false when the arguments name no entity.
bool Entidad(const TEntidad* entidades, int32_t indice, char& tipo, int32_t& id) {
  tipo = TipoComentario(entidades);
  if (!tipo || !Comentarios || !BufferComentario || indice < 0 || indice >= MaxProfes)
    return false;
  id = entidades[indice].Id;
  return id >= 0 && id < MaxProfes;  // a free entity (29999) has no comment
}

// Whether a live entity of kind `tipo` has id `id`.
bool EntidadViva(char tipo, int32_t id) {
  const TEntidad* t = tipo == 'P' ? Profes : tipo == 'G' ? Grupos : tipo == 'A' ? Aulas : nullptr;
  const int32_t n = tipo == 'P' ? NumProfes : tipo == 'G' ? NumGrupos : NumAulas;
  for (int32_t i = 0; t && i < n && i < MaxProfes; ++i)
    if (t[i].Id == id) return true;
  return false;
}

// Frees the records of entities that are gone (deleted, or left by an old
// file); whether one was freed.
bool LiberarHuerfanos(int n) {
  bool alguno = false;
  for (int i = 0; i < n; ++i) {
    TComentario& c = Comentarios[i];
    if (c.IdEntidad != NINGUNO && !EntidadViva(c.Tipo, c.IdEntidad)) {
      Liberar(c);
      alguno = true;
    }
  }
  return alguno;
}

}  // namespace

int32_t BuscarComentario(const TEntidad* entidades, int32_t indice) {
  if (BufferComentario) std::memset(BufferComentario, 0, TamComentario);
  char tipo = 0;
  int32_t id = 0;
  if (!Entidad(entidades, indice, tipo, id)) return 0;
  int32_t encontrado = 0;
  const int n = RegistrosUsados();
  for (int i = 0; i < n; ++i) {
    TComentario& c = Comentarios[i];
    if (c.IdEntidad == NINGUNO) {
      Liberar(c);
    } else if (c.Tipo == tipo && c.IdEntidad == id) {
      if (encontrado) {
        Liberar(c);  // a duplicate left by an old file
      } else {
        std::memcpy(BufferComentario, c.Texto, TamComentario);
        BufferComentario[TamComentario - 1] = 0;
        encontrado = 1;
      }
    }
  }
  return encontrado;
}

int32_t GuardarComentario(const TEntidad* entidades, int32_t indice) {
  char tipo = 0;
  int32_t id = 0;
  if (!Entidad(entidades, indice, tipo, id)) return 0;
  BufferComentario[TamComentario - 1] = 0;
  const int n = RegistrosUsados();
  if (BufferComentario[0] == 0) {
    for (int i = 0; i < n; ++i)
      if (Comentarios[i].Tipo == tipo && Comentarios[i].IdEntidad == id) Liberar(Comentarios[i]);
    return 1;
  }
  TComentario* destino = nullptr;
  for (int i = 0; i < n && !destino; ++i)
    if (Comentarios[i].Tipo == tipo && Comentarios[i].IdEntidad == id) destino = &Comentarios[i];
  for (int i = 0; i < n && !destino; ++i)
    if (Comentarios[i].IdEntidad == NINGUNO) destino = &Comentarios[i];
  // Records of entities that no longer exist make room before a comment is refused.
  if (!destino && LiberarHuerfanos(n))
    for (int i = 0; i < n && !destino; ++i)
      if (Comentarios[i].IdEntidad == NINGUNO) destino = &Comentarios[i];
  if (!destino) return 0;
  destino->IdEntidad = id;
  destino->Tipo = tipo;
  std::memcpy(destino->Texto, BufferComentario, TamComentario);
  destino->Texto[TamComentario - 1] = 0;
  return 1;
}

namespace {

bool EsIndeterminadaColocada(int32_t s) {
  if (!Sesiones || !LineasAsig || !FilasAsigProf || s < 0 || s >= MaxSesiones) return false;
  const TSesion& ses = Sesiones[s];
  return ses.Posicion != -1 && ses.Linea >= 0 && ses.Linea < MaxLineas &&
         ses.ProfAsignado >= INDETERMINADO && ses.Prof >= INDETERMINADO;
}

// `anterior`: the first earlier session of the same line and chosen teacher,
// -1 when there is none.
void Enlazar(int32_t s, int32_t anterior) {
  TSesion& ses = Sesiones[s];
  // Another unit of the same line and teacher has counted the group already.
  if (anterior >= 0) {
    ses.FilaAsigProf = Sesiones[anterior].FilaAsigProf;
    return;
  }
  const TLineaAsig& l = LineasAsig[ses.Linea];
  if (std::strcmp(l.Prof, "*") != 0 || l.IdGrupo < 0 || l.IdGrupo >= MaxGrupos || !Grupos) return;
  const TNombreGrupo& g = Grupos[l.IdGrupo].G;
  const int filas = NumAsigProf < MaxAsigProf ? NumAsigProf : MaxAsigProf;
  for (int r = 0; r < filas; ++r) {
    TAsigProf& f = FilasAsigProf[r];
    if (f.Id == NINGUNO || f.IdAsig != l.IdAsig || std::strncmp(f.Nivel, g.Nivel, 5) != 0 ||
        std::strncmp(f.Curso, g.Curso, 3) != 0)
      continue;
    ses.FilaAsigProf = r;
    for (int k = 0; k < 10; ++k) {
      if (f.IdProf[k] >= 0 && f.IdProf[k] < MaxProfes && f.IdProf[k] == ses.ProfElegido) {
        if (f.GruposTomados[k] < 255) ++f.GruposTomados[k];
        break;
      }
    }
    return;
  }
}

uint64_t ClaveLineaProf(const TSesion& ses) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(ses.Linea)) << 32) |
         static_cast<uint32_t>(ses.ProfElegido);
}

}  // namespace

void AnotarProfIndeterminado(int32_t s) {
  if (!EsIndeterminadaColocada(s)) return;
  const TSesion& ses = Sesiones[s];
  int32_t anterior = -1;
  for (int32_t t = 0; t < s && anterior < 0; ++t)
    if (Sesiones[t].Linea == ses.Linea && Sesiones[t].ProfElegido == ses.ProfElegido) anterior = t;
  Enlazar(s, anterior);
}

void TAnotadorIndeterminados::Anotar(int32_t s) {
  if (!EsIndeterminadaColocada(s)) return;
  // Called out of order, the table holds later sessions too: look back by hand.
  if (s < vistas_) {
    AnotarProfIndeterminado(s);
    return;
  }
  for (; vistas_ < s; ++vistas_) primera_.try_emplace(ClaveLineaProf(Sesiones[vistas_]), vistas_);
  const auto it = primera_.find(ClaveLineaProf(Sesiones[s]));
  Enlazar(s, it == primera_.end() ? -1 : it->second);
}
