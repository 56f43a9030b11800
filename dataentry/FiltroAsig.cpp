/*
 * Builds the filter texts for the assignment grid and the activity lists, and applies the latter
 * to their tables. The quick filter joins the filled boxes into one condition. For the activity
 * lists, the level and course are looked up once from the group and kept in the caller's state,
 * where the later button presses find them. The button's tag, also held by the caller, decides
 * which of two filters the next press applies.
 */
#include "dataentry/FiltroAsig.h"

#include <charconv>
#include <cstdio>

#include "model/K.h"
#include "platform/dbase/Filtro.h"
#include "platform/dbase/Tabla.h"

using plat::dbase::CitarFiltro;

namespace {

// True for an empty text as well, since no character other than a blank is found.
bool SoloBlancos(std::string_view t) { return t.find_first_not_of(' ') == std::string_view::npos; }

// Returns a view into the given text, so it must not outlive that text.
std::string_view SinBlancos(std::string_view t) {
  const std::size_t a = t.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

}  // namespace

// Blank boxes add no condition, so with all of them blank the result is empty. The four text boxes
// are quoted as typed, without trimming; just the connection is trimmed.
std::string FiltroRapido(const TCajasFiltro& cajas) {
  std::string e;
  const auto anadir = [&e](const char* campo, std::string_view valor) {
    if (!e.empty()) e += " AND ";
    e += campo;
    e += '=';
    e += CitarFiltro(valor);
  };
  const struct {
    const char* campo;
    const std::string& texto;
  } campos[] = {{"ASIG", cajas.asig}, {"PROF", cajas.prof}, {"GRUP", cajas.grup},
                {"AULA0", cajas.aula}};
  for (const auto& c : campos)
    if (!SoloBlancos(c.texto)) anadir(c.campo, c.texto);
  const std::string_view conex = SinBlancos(cajas.conex);
  int n = 0;
  // The whole text must be a number from 1 to 999. For "12a" the conversion stops before the end,
  // and the box is ignored instead of filtering by 12.
  const auto [fin, ec] = std::from_chars(conex.data(), conex.data() + conex.size(), n);
  if (!conex.empty() && ec == std::errc() && fin == conex.data() + conex.size() && n >= 1 &&
      n <= 999) {
    char texto[8];
    // The number is padded to three digits to compare with a text field: 7 becomes "007".
    std::snprintf(texto, sizeof texto, "%03d", n);
    // A connection with a nonzero Tipo is looked for in NCONFLEX, the others in NCON.
    const bool flexible = Conexiones && Conexiones[n].Tipo != 0;
    anadir(flexible ? "NCONFLEX" : "NCON", texto);
  }
  return e;
}

// Tag 0 also admits activities with no course of their own; any other tag demands the exact
// course.
std::string FiltroNivelCurso(std::string_view nivel, std::string_view curso, int tag) {
  if (tag == 0)
    return "DENIVEL=" + CitarFiltro(nivel) + " AND (DECURSO='' OR DECURSO=" + CitarFiltro(curso) +
           ")";
  return "DENIVEL=" + CitarFiltro(nivel) + " AND DECURSO=" + CitarFiltro(curso);
}

std::string FiltroMatIB(std::string_view nivel, std::string_view curso) {
  return "NIVEL=" + CitarFiltro(nivel) + " AND CURSO=" + CitarFiltro(curso);
}

bool ActividadUsada(int id) {
  if (!LineasAsig || id < 0) return false;
  for (int32_t k = 0; k < NumLineas && k < MaxLineas; ++k)
    if (LineasAsig[k].Id != NINGUNO && LineasAsig[k].IdActiv == id) return true;
  return false;
}

namespace {

// Copies the trimmed view into a string of its own, so the result does not depend on the text it
// was cut from.
std::string Recortado(plat::dbase::TTable& t, int fila, int campo) {
  return std::string(SinBlancos(t.TextoFila(fila, campo)));
}

void Filtrar(plat::dbase::TTable& t, const std::string& filtro) {
  t.SetFiltered(false);
  t.SetFilter(filtro);
  t.SetFiltered(true);
}

}  // namespace

// Takes the first row whose abbreviation equals the group, blanks at both ends aside. When it
// returns false, nivel and curso keep their values.
bool NivelCursoDeGrupo(plat::dbase::TTable& grupos, std::string_view grupo, std::string& nivel,
                       std::string& curso) {
  if (!grupos.Active() || !grupos.FindField("ABREV") || !grupos.FindField("NIVEL") ||
      !grupos.FindField("CURSO"))
    return false;
  const int a = grupos.FindField("ABREV")->Index(), n = grupos.FindField("NIVEL")->Index(),
            c = grupos.FindField("CURSO")->Index();
  for (int f = 0; f < grupos.RecordCount(); ++f)
    if (Recortado(grupos, f, a) == SinBlancos(grupo)) {
      nivel = Recortado(grupos, f, n);
      curso = Recortado(grupos, f, c);
      return true;
    }
  return false;
}

// Chooses the list to show for the group: matIB filtered by level and course when it is open, has
// rows and both values are known, otherwise nombres. Null means there is no group or no file.
plat::dbase::TTable* ListaNomAsig(TEstadoNomAsg& e, bool hayArchivo, plat::dbase::TTable& nombres,
                                  plat::dbase::TTable* matIB, plat::dbase::TTable& grupos) {
  if (e.grupo.empty() || !hayArchivo) return nullptr;
  nombres.SetFiltered(false);
  if (!matIB || !matIB->Active()) return &nombres;
  // Its filter is removed before the test for emptiness, so that rows hidden by an earlier filter
  // still count.
  matIB->SetFiltered(false);
  if (matIB->IsEmpty()) return &nombres;
  if (e.nivel.empty() || e.curso.empty()) NivelCursoDeGrupo(grupos, e.grupo, e.nivel, e.curso);
  if (!e.nivel.empty() && !e.curso.empty()) {
    Filtrar(*matIB, FiltroMatIB(e.nivel, e.curso));
    return matIB;
  }
  Filtrar(nombres, FiltroActividades);
  return &nombres;
}

// Successive presses alternate: tag 0 applies the wide filter and becomes 1, then tag 1 applies
// the exact course and returns to 0. Other tags do nothing.
void PulsarNivelCurso(plat::dbase::TTable& lista, TEstadoNomAsg& e, int& tag,
                      plat::dbase::TTable& grupos) {
  if (tag != 0 && tag != 1) return;
  if (e.nivel.empty() || e.curso.empty()) NivelCursoDeGrupo(grupos, e.grupo, e.nivel, e.curso);
  Filtrar(lista, FiltroNivelCurso(e.nivel, e.curso, tag));
  tag = tag == 0 ? 1 : 0;
}

void PulsarTodo(plat::dbase::TTable& lista, int& tag) {
  lista.SetFiltered(false);
  lista.SetFilter("");
  // After showing everything, the next press of the level and course button starts again with the
  // wide filter.
  tag = 0;
}
