/*
 * Turns a row of the checks' error table into a place in the data frame, and sums up the errors
 * for the user. Constant tables map the name of the checked table to a tab and the item number to
 * a column, and the tab in turn gives the table to move in. The row number is inverted to a record
 * ID through the model's arrays of row numbers, and the table is then searched for that ID, with
 * the plain position as fallback. The summary reads the error table directly and needs none of
 * those steps.
 */
#include "dataentry/Errores.h"

#include <algorithm>

#include "dataentry/Comun.h"
#include "dataentry/Departamentos.h"
#include "model/K.h"
#include "storage/EnlaceMarcoDatos.h"
#include "storage/modulo.h"

namespace {

// One table and item pair with its column. A pair that is not listed leaves the column unselected.
struct TCampoItem {
  const char* tabla;
  int32_t item;
  const char* campo;
};

// The field each check means by its ITEM, table by table.
constexpr TCampoItem CamposItem[] = {
    {"NOMASG", 0, "ABREV"},   {"NOMASG", 2, "POND"},      {"ASIG", 0, "ASIG"},
    {"ASIG", 1, "GRUP"},      {"ASIG", 2, "PROF"},        {"ASIG", 3, "AULA0"},
    {"ASIG", 4, "NHORAS"},    {"ASIG", 5, "SESI"},        {"ASIG", 6, "TIPO"},
    {"ASIG", 8, "NCON"},      {"ASIGPROF", 0, "ASIG"},    {"ASIGPROF", 1, "NIVEL"},
    {"ASIGPROF", 2, "CURSO"}, {"CONCIERTO", 0, "CODCONC"},
    {"DEPART", 0, "ASIG"},    {"DEPART", 1, "NIVEL"},     {"DEPART", 2, "CURSO"},
    {"DEPART", 5, "NHORAS"},  {"DEPART", 6, "SESI"},      {"DEPART", 8, "GRUPOS"}};

// Ties a table name used by the checks to its tab. A table missing here gets no column either,
// because DestinoError returns before looking at CamposItem.
struct TTablaError {
  const char* tabla;
  TPestana pestana;
};
constexpr TTablaError Tablas[] = {
    {"NOMASG", TPestana::NomAsg}, {"ASIG", TPestana::Asig},       {"ASIGPROF", TPestana::AsigProf},
    {"GRUPOS", TPestana::Grupos}, {"PROFES", TPestana::Profes},   {"AULAS", TPestana::Aulas},
    {"DEPART", TPestana::Depart}, {"CONCIERTO", TPestana::Concierto}};

// The slot whose 1-based row number is `fila`; -1 when none.
int32_t SlotDeFila(const int32_t* filas, int32_t capacidad, int32_t fila) {
  // Rows count from 1, so zero or less cannot name a slot. The array is indexed by slot and holds
  // row numbers, hence the linear search.
  if (fila < 1) return -1;
  for (int32_t k = 0; k < capacidad; ++k)
    if (filas[k] == fila) return k;
  return -1;
}

}  // namespace

// For example "ASIG" with item 3 gives the Asig tab and column AULA0, while "GRUPOS" gives its tab
// with an empty column, as no item is listed for it.
TDestinoError DestinoError(std::string_view tabla, int32_t item) {
  TDestinoError d;
  if (tabla == "MARCOSHORARIOS") {
    d.marcos = true;
    return d;
  }
  for (const TTablaError& t : Tablas)
    if (tabla == t.tabla) d.pestana = t.pestana;
  if (d.pestana == TPestana::Ninguna) return d;
  for (const TCampoItem& c : CamposItem)
    if (tabla == c.tabla && item == c.item) d.campo = c.campo;
  return d;
}

plat::dbase::TTable* TablaDeError(std::string_view tabla) {
  if (!DataMod) return nullptr;
  // Item -1 matches no entry of CamposItem, so just the tab is resolved.
  switch (DestinoError(tabla, -1).pestana) {
    case TPestana::NomAsg: return &DataMod->TablaNomAsg;
    case TPestana::Asig: return &DataMod->TablaAsig;
    case TPestana::AsigProf: return &DataMod->TablaAsigProf;
    case TPestana::Grupos: return &DataMod->TablaGrup;
    case TPestana::Profes: return &DataMod->TablaProf;
    case TPestana::Aulas: return &DataMod->TablaAula;
    // The Depart tab edits the department's lines in TablaAsigDepart, not the list of departments
    // in TablaDepart.
    case TPestana::Depart: return &DataMod->TablaAsigDepart;
    case TPestana::Concierto: return &DataMod->TablaConcierto;
    default: return nullptr;
  }
}

int32_t IdDeError(std::string_view tabla, int32_t linea) {
  if (linea < 0) return -1;
  if (tabla == "NOMASG") return SlotDeFila(FilaNomAsig, MaxNomAsig, linea + 1);
  if (tabla == "ASIGPROF") return SlotDeFila(FilaAsigProf, MaxAsigProf, linea + 1);
  if (tabla == "DEPART") return SlotDeFila(FilaLineaDepart, MaxLineasDepart, linea + 1);
  if (tabla == "GRUPOS") return SlotDeFila(FilaGrupo, MaxGrupos, linea + 1);
  // The undetermined teacher or classroom row stands first and is counted.
  if (tabla == "PROFES") return SlotDeFila(FilaProf, MaxProfes, linea + (UsarProfIndet ? 0 : 1));
  if (tabla == "AULAS")
    return SlotDeFila(FilaAula, MaxAulas, linea + ((UsarAulaIndet || UsarAulasAlter) ? 0 : 1));
  // The concert check names its records by slot.
  if (tabla == "CONCIERTO") return linea < MaxConciertos ? linea : -1;
  // Assignment lines keep their number in DatosLineas, beside the slot array. Free slots are
  // skipped because their number must not count as a match.
  if (tabla == "ASIG" && LineasAsig && DatosLineas) {
    for (int32_t i = 0; i < MaxLineas; ++i)
      if (LineasAsig[i].Id != NINGUNO && DatosLineas[i].N == linea + 1) return i;
    return -1;
  }
  return -1;
}

bool IrARegistroError(plat::dbase::TTable& t, int32_t id, int32_t linea) {
  if (!t.Active() || t.IsEmpty()) return false;
  // A pending edit that cannot be posted also gives false, and the cursor is not moved.
  if (!datos::PostearPendiente(t)) return false;
  if (id >= 0) {
    const plat::dbase::TBookmark antes = t.GetBookmark();
    for (t.First(); !t.Eof(); t.Next())
      if (IdDeFila(t) == id) return true;
    t.GotoBookmark(antes);
  }
  t.First();
  if (linea > 0) t.MoveBy(linea);
  return true;
}

int PosicionSplitErrores(int posicion, int alto, bool errores, bool splitter) {
  // For a height of 600, a splitter at 580 leaves 20 pixels and moves to 450, while one at 500
  // stays. In a frame 100 high, 80 would move to -50 and is held at 0.
  if (!errores) return splitter ? posicion : alto;
  return posicion > alto - 50 ? std::max(alto - 150, 0) : posicion;
}

// Reads the error table by row number and text instead of stepping through it with First and Next.
// A closed table or a missing column gives an empty text, the same as no findings.
std::string MotivoSinGenerar(int cuantos) {
  if (!DataMod) return {};
  plat::dbase::TTable& t = DataMod->TablaErrores;
  if (!t.Active()) return {};
  plat::dbase::TField* texto = t.FindField("TEXTO");
  plat::dbase::TField* tabla = t.FindField("TABLA");
  plat::dbase::TField* linea = t.FindField("LINEA");
  if (!texto || !tabla || !linea) return {};
  auto recortado = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  std::string hallazgos, seccion;
  int n = 0, total = 0;
  for (int f = 0; f < t.RecordCount(); ++f) {
    const std::string x = recortado(t.TextoFila(f, texto->Index()));
    const std::string tab = recortado(t.TextoFila(f, tabla->Index()));
    std::string l = recortado(t.TextoFila(f, linea->Index()));
    // Leading blanks go so that the first character can be tested below. For an all-blank text the
    // search returns npos, and the minimum limits the erase to the size.
    l.erase(0, std::min(l.find_first_not_of(' '), l.size()));
    if (x.empty()) continue;
    // A LINEA such as "12" names a row and makes a finding; "-1" or an empty one makes a section
    // heading, whose title is put before the findings that follow.
    const bool fila = !l.empty() && l[0] != '-';
    // The time frameworks' findings name no row and still block.
    if (!fila && tab != "MARCOSHORARIOS") {
      seccion = x;
      continue;
    }
    // The total goes on counting after the quota is filled, so with 5 findings and a limit of 3
    // the text quotes three and ends in "; ...".
    ++total;
    if (n >= cuantos) continue;
    if (n++ > 0) hallazgos += "; ";
    if (!seccion.empty()) hallazgos += seccion + " ";
    hallazgos += x;
  }
  if (total == 0) return {};
  std::string r = Traducir("SNoGenerarErrores", "No se puede generar: hay errores en los datos") +
                  " (" + hallazgos + (total > n ? "; ..." : "") + "). ";
  r += Traducir("SCorregirErrores",
                "Corríjalos: se comprueban de nuevo al cambiar de pestaña.");
  return r;
}
