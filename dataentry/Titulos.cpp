/*
 * Turns the timetable's options and the translated texts of section "Otros" into plain lists that
 * a frame can apply to its tabs, grids, fields and dialogs. It touches no component itself:
 * TMarcoDatos::CambiarIdioma asks for the lists and puts them in place. The option functions work
 * on a TOpcionesMarco passed in, so one snapshot gives tabs and columns that agree. The title
 * functions look their texts up again at each call and keep nothing between calls, so they must be
 * called again after a change of language.
 */
#include "dataentry/Titulos.h"

#include <algorithm>

#include "model/K.h"
#include "model/Mensajes.h"

namespace {

// A text of section "Otros" as it stands, of any length.
std::string T(const char* clave, const char* porDefecto) {
  return TraducirSeccion("Otros", clave, porDefecto, nullptr, 0);
}

// A text's key with the wording to fall back on. Both point to string literals, so the table in
// TitulosDialogos can be built without looking up a text it has not reached yet.
struct TClave {
  const char* clave;
  const char* porDefecto;
};

}  // namespace

// Copies the global switches, with nonzero read as true. The result is a snapshot: a switch
// changed afterwards shows only in a new call, so callers take a fresh one whenever they lay the
// frame out.
TOpcionesMarco TOpcionesMarco::Actuales() {
  TOpcionesMarco o;
  o.prGrAs = UsarPrGrAs != 0;
  o.profIndet = UsarProfIndet != 0;
  o.aulasAlter = UsarAulasAlter != 0;
  o.conexFlex = UsarConexFlex != 0;
  o.nombresAsig = UsarNombresAsig != 0;
  o.concierto = UsarConcierto != 0;
  o.bloqueoNombres = NoNuevosNombres != 0;
  return o;
}

// Starts from the fixed indexes 0 to 11 and drops those whose option is off: 5 without prGrAs, 7
// without profIndet, 11 without concierto. With the three off the result is 0, 1, 2, 3, 4, 6, 8,
// 9, 10. The indexes are not renumbered, so a caller can compare them directly with the tab's own
// position.
std::vector<int> PestanasVisibles(const TOpcionesMarco& o) {
  std::vector<int> r;
  for (int i = 0; i < 12; ++i) {
    if ((i == 5 && !o.prGrAs) || (i == 7 && !o.profIndet) || (i == 11 && !o.concierto)) continue;
    r.push_back(i);
  }
  return r;
}

// AULA0 is left out on purpose of this list: only AULA1 to AULA4 depend on aulasAlter, so the
// first classroom column stays whatever the options say. A column added here is also followed by
// ColumnaLineaVisible and AjustarColumnas.
std::vector<std::pair<std::string, bool>> ColumnasOpcionales(const TOpcionesMarco& o) {
  return {{"NOMASIG", o.nombresAsig}, {"AULA1", o.aulasAlter}, {"AULA2", o.aulasAlter},
          {"AULA3", o.aulasAlter},    {"AULA4", o.aulasAlter}, {"NCONFLEX", o.conexFlex},
          {"NIVELCON", o.conexFlex},  {"CCONCIERTO", o.concierto}};
}

// Searches the optional columns by exact name. With conexFlex off, "NCONFLEX" gives false, while
// "ASIG" is not in the list and falls through to true; so does a misspelt name.
bool ColumnaLineaVisible(const TOpcionesMarco& o, const std::string& campo) {
  for (const auto& [c, v] : ColumnasOpcionales(o))
    if (c == campo) return v;
  return true;
}

// Gives the titles of optional columns even when their option is off, since hiding them is the
// work of AjustarColumnas; only CCONCIERTO is left out. That makes 21 entries, or 22 with the
// concert code.
std::vector<TTitulo> TitulosLineas(bool concierto) {
  const std::string flex = T("SFlex", "Flex");
  const std::string aula = T("SAula", "Aula");
  std::vector<TTitulo> r = {{"N", T("SNum", "Nº")},
                            {"MARCA", T("SMarca", "Marca")},
                            {"ASIG", T("SAsig", "Asig.")},
                            {"NOMASIG", T("SNomAsig", "Nombre de asignatura")},
                            {"GRUP", T("SGrupo", "Grupo")},
                            {"PROF", T("SProf", "Prof.")}};
  // The fields count from 0 and the titles from 1: AULA0 is shown as "Aula1" and AULA4 as "Aula5"
  // with the default text.
  for (int k = 0; k < 5; ++k) r.push_back({"AULA" + std::to_string(k), aula + std::to_string(k + 1)});
  // Some titles are put together from texts translated separately, with "~" between the two lines.
  // By default NIVELCON reads "Nivel~CFlex": the break comes before the "C", and flex follows it
  // with no space.
  const std::vector<TTitulo> resto = {
      {"ACTIV", T("SActiv", "Activ.")},
      {"EDIFICIO", T("SEdif", "Edif")},
      {"NALUM", T("SNalum", "Nº~Alum")},
      {"NHORAS", T("SNHor", "Nº~Hor")},
      {"SESI", T("SSesiones", "Sesiones")},
      {"TIPO", T("STipo", "Tipo")},
      {"NCON", T("SConex", "Conex")},
      {"SESICON", T("SSesiones", "Sesiones") + "~" + T("SConexion", "Conexión")},
      {"NCONFLEX", T("SConex", "Conex") + "~" + flex},
      {"NIVELCON", T("SNivel", "Nivel") + "~" + T("SCon", "C") + flex}};
  r.insert(r.end(), resto.begin(), resto.end());
  if (concierto) r.push_back({"CCONCIERTO", T("SCodConcierto", "Cod.~Concierto")});
  return r;
}

std::vector<TTitulo> TitulosNomAsig() {
  return {{"N", T("SNum", "Nº")},
          {"ABREV", T("SAbrev", "Abrev")},
          {"ABREV8", T("SAbrevLarga", "Abrev.larga")},
          {"NOMBRE", T("SNombre", "Nombre")},
          {"POND", T("SPond", "Pond.")},
          {"DENIVEL", T("SDeNivel", "de Nivel")},
          {"ACTIV", T("SActiv", "Activ.")},
          {"DECURSO", T("SDeCurso", "de Curso")}};
}

std::vector<TTitulo> EtiquetasListas() {
  return {{"ABREV", T("SAbrev", "Abrev")}, {"NOMBRE", T("SNombre", "Nombre")}};
}

std::vector<TTitulo> TitulosAsigProf() {
  return {{"N", T("SNum", "Nº")},
          {"ASIG", T("SAsig", "Asig.")},
          {"NIVEL", T("SNivel", "Nivel")},
          {"CURSO", T("SCurso", "Curso")}};
}

std::vector<TTitulo> TitulosAsigDepart() {
  std::vector<TTitulo> r = {{"N", T("SNum", "Nº")},
                            {"MARCA", T("SActiva", "Act~iva")},
                            {"ASIG", T("SAsig", "Asig.")},
                            {"NIVEL", T("SNivel", "Nivel")},
                            {"CURSO", T("SCurso", "Curso")},
                            {"NHORAS", T("SNHor", "Nº~Hor")},
                            {"SESI", T("SSesiones", "Sesiones")},
                            {"TIPO", T("STipo", "Tipo")},
                            {"NGRUPOS", T("SNumGrup", "Num~grupos")},
                            {"GRUPOS", T("SGruposSepComas", "Grupos~(separados por comas)")},
                            {"PROFINDET", T("SProfIndet", "Prof~indet")}};
  const std::string prof = T("SProf", "Prof."), grupos = T("SGrupos", "Grupos");
  // PR1 to PR10 share one title, and so do GR1 to GR10 below; only the field name tells the
  // columns apart. These numbers start at 1, unlike those of the AULA fields.
  for (int k = 1; k <= 10; ++k) r.push_back({"PR" + std::to_string(k), prof});
  for (int k = 1; k <= 10; ++k) r.push_back({"GR" + std::to_string(k), grupos});
  return r;
}

std::vector<TTitulo> TitulosProfesDepart() { return {{"NOMBRE", T("SProfe", "Profesor")}}; }

std::vector<TTitulo> TitulosConcierto() {
  return {{"CODCONC", T("SCodigo", "Código")}, {"DESCCONC", T("SDescripcion", "Descripción")}};
}

// Several components open a list with the same caption, so the table groups them by text and the
// result flattens it to one entry per component. The names are string literals, which outlive the
// local table, so the pointers returned stay valid.
std::vector<TTituloDialogo> TitulosDialogos() {
  const struct {
    std::vector<const char*> componentes;
    TClave texto;
  } tabla[] = {
      {{"wwDBLookupComboDlgNomAsg", "wwDBLookupComboDlgNomAsg1", "wwDBLookupComboDlgAsig2"},
       {"SListaNomAsig", "Lista de nombres de asignaturas"}},
      {{"wwDBLookupComboDlgGrupos", "wwSearchDialogGrup", "wwDBLookupComboDlgGrupos1",
        "wwDBLookupComboDlgGrup2"},
       {"SListaGrup", "Lista de grupos"}},
      {{"wwDBLookupComboDlgProfes", "wwSearchDialogProf", "wwDBLookupComboDlgProfes1",
        "wwDBLookupComboDlgProf2", "wwDBLookupComboDlgProfes3", "wwDBLookupComboDlgProfes4"},
       {"SListaProf", "Lista de profesores"}},
      {{"wwDBLookupComboDlgAulas00", "wwDBLookupComboDlgAulas01", "wwDBLookupComboDlgAulas02",
        "wwDBLookupComboDlgAulas03", "wwDBLookupComboDlgAulas04", "wwSearchDialogAula",
        "wwDBLookupComboDlgAulas1", "wwDBLookupComboDlgAulas2"},
       {"SListaAulas", "Lista de aulas"}},
      {{"wwDBLookupComboDlgNivCurNiv", "wwDBLookupComboDlgNivCurCur",
        "wwDBLookupComboDlgNivCurNiv2", "wwDBLookupComboDlgNivCurCur2"},
       {"SListaNivCur", "Lista de Niveles y Cursos"}},
      {{"wwSearchDialogConex"}, {"SConexiones", "Conexiones"}},
      {{"wwDBLookupComboDlgNomActiv", "wwDBLookupComboDlgNomActiv2"},
       {"SListaActiv", "Lista de actividades"}}};
  std::vector<TTituloDialogo> r;
  for (const auto& fila : tabla) {
    // Looked up once per group and copied to each of its components.
    const std::string texto = T(fila.texto.clave, fila.texto.porDefecto);
    for (const char* c : fila.componentes) r.push_back({c, texto});
  }
  return r;
}
