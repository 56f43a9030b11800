// Teachers, groups and classrooms between their tables and the model, and
// the filter that shows one entity's lines in the structure grid.
#include <cstring>
#include <string>

#include "checks/Error.h"
#include "dataentry/Comun.h"
#include "dataentry/Lectura.h"
#include "dataentry/Nucleo.h"
#include "model/K.h"
#include "platform/dbase/Filtro.h"
#include "storage/modulo.h"

using plat::dbase::CitarFiltro;
using plat::dbase::TControlesDesactivados;
using plat::dbase::TPosicionGuardada;

namespace {

// Selects one of the parallel sets of array, count, capacity and tables, so that writing and
// reading share one body for the three kinds. The selectors below test Prof and Grup and take the
// remaining case as Aula.
enum class TTipo { Prof, Grup, Aula };

// The free-slot tests have one signature, so LeerTodos can pass whichever applies as a plain
// function pointer. A slot is free while its Id is NINGUNO.
bool ProfLibre(int32_t k) { return Profes[k].Id == NINGUNO; }
bool GrupLibre(int32_t k) { return Grupos[k].Id == NINGUNO; }
bool AulaLibre(int32_t k) { return Aulas[k].Id == NINGUNO; }

// The array pointer can be null, so Grabar, Leer and LeerTodos test it before using a slot.
TEntidad* Arr(TTipo t) { return t == TTipo::Prof ? Profes : (t == TTipo::Grup ? Grupos : Aulas); }
// Returns a reference because LeerTodos resets the count through it and Leer raises it.
int32_t& Num(TTipo t) {
  return t == TTipo::Prof ? NumProfes : (t == TTipo::Grup ? NumGrupos : NumAulas);
}
int Capacidad(TTipo t) {
  return t == TTipo::Prof ? MaxProfes : (t == TTipo::Grup ? MaxGrupos : MaxAulas);
}
// Dereferences DataMod, as Lista does, so callers must have checked that it is set.
TTable& Tabla(TTipo t) {
  return t == TTipo::Prof ? DataMod->TablaProf
                          : (t == TTipo::Grup ? DataMod->TablaGrup : DataMod->TablaAula);
}
// A second table on the same kind of entity: Grabar closes it during the rewrite, and LeerTodos
// refreshes it when it is open.
TTable& Lista(TTipo t) {
  return t == TTipo::Prof ? DataMod->TablaProfList
                          : (t == TTipo::Grup ? DataMod->TablaGrupList : DataMod->TablaAulaList);
}

// The permitted marks of the week in use: the first 200 into CUAD1, the
// rest into CUAD2.
void EscribirCuadros(TTable& t, const char* marcas) {
  // The clamp keeps a negative count from turning into a huge size in the cast. With 250 positions
  // in use CUAD1 takes 200 marks and CUAD2 the other 50; with 180 CUAD2 is written empty, which
  // clears what it held.
  const int n = std::clamp(PosicionesEnUso(), 0, PosicionesSemana);
  const std::string todas(marcas, static_cast<std::size_t>(n));
  datos::Poner(t, "CUAD1", todas.substr(0, std::min<std::size_t>(200, todas.size())));
  datos::Poner(t, "CUAD2", todas.size() > 200 ? todas.substr(200) : std::string());
}

// Sets fields of the current record without posting, so it has to run between the Append and the
// Post of Grabar.
void EscribirPreferencias(TTable& t, const TEntidad& e) {
  char pref[TamTextoPreferencias] = {};
  PreferenciasATexto(e.CodPref, pref, sizeof pref);
  datos::Poner(t, "PREF", plat::TextoCampo(pref));
  EscribirCuadros(t, e.Marcas);
}

// Rewrites the whole table from the model: the old rows are dropped and one is appended for each
// used slot. Without a data module or an array it returns before touching the table, so the rows
// on disk stay.
void Grabar(TTipo tipo) {
  if (!DataMod || !Arr(tipo)) return;
  TTable& t = Tabla(tipo);
  // The list stays closed through the rewrite and is opened again at the end, when the new rows
  // are posted.
  Lista(tipo).Close();
  datos::Vaciar(t);
  t.Open();
  {
    // Both guards last until the end of this block, so they are released before the table goes to
    // its first row and the list reopens.
    TControlesDesactivados controles(t);
    TEscribiendoTablas guarda;
    const TEntidad* arr = Arr(tipo);
    for (int32_t k = 0; k < Num(tipo) && k < Capacidad(tipo); ++k) {
      const TEntidad& e = arr[k];
      // A slot whose Id is out of range is passed over, which leaves gaps in the written IDs. The
      // ID stored is the slot index k, not e.Id, so the row points back to its place in the array.
      if (e.Id < 0 || e.Id >= Capacidad(tipo)) continue;
      t.Append();
      datos::PonerNumero(t, "N", e.N);
      datos::PonerNumero(t, "ID", k);
      datos::Poner(t, "ABREV", plat::TextoCampo(e.Abrev));
      switch (tipo) {
        case TTipo::Prof:
          datos::Poner(t, "NOMBRE", plat::TextoCampo(e.Nombre));
          datos::PonerNumero(t, "MAXHDIA", e.MaxHDia);
          datos::PonerNumero(t, "MINHDIA", e.MinHDia);
          datos::Poner(t, "DEPART", plat::TextoCampo(e.Depart));
          datos::Poner(t, "EMAIL", plat::TextoCampo(e.Email));
          break;
        case TTipo::Grup:
          datos::Poner(t, "TURNO", plat::TextoCampo(e.G.Turno));
          datos::Poner(t, "NIVEL", plat::TextoCampo(e.G.Nivel));
          datos::Poner(t, "CURSO", plat::TextoCampo(e.G.Curso));
          datos::Poner(t, "GRUPO", plat::TextoCampo(e.G.Grupo));
          datos::Poner(t, "TUTOR", plat::TextoCampo(e.G.Tutor));
          datos::PonerNumero(t, "MAXALUM", e.MaxAlum);
          datos::Poner(t, "DESCRIP", plat::TextoCampo(e.Descrip));
          // The framework goes to the table as text; Leer turns it back into a number from its
          // leading digits.
          datos::Poner(t, "BANDAH", std::to_string(e.BandaH));
          break;
        case TTipo::Aula:
          datos::Poner(t, "NOMBRE", plat::TextoCampo(e.Nombre));
          datos::Poner(t, "EDIFICIO", plat::TextoCampo(e.Edificio));
          datos::PonerNumero(t, "MAXALUM", e.MaxAlum);
          break;
      }
      EscribirPreferencias(t, e);
      t.Post();
    }
    const bool pseudo = tipo == TTipo::Prof ? UsarProfIndet != 0
                        : tipo == TTipo::Aula ? (UsarAulaIndet || UsarAulasAlter)
                                              : false;
    // The extra row stands for the undetermined teacher or classroom and matches no array slot: N
    // is 0, ID is INDETERMINADO and the abbreviation is "*", which FiltroEstructura treats apart
    // for classrooms. Groups have no such row.
    if (pseudo) {
      t.Append();
      datos::PonerNumero(t, "N", 0);
      datos::PonerNumero(t, "ID", INDETERMINADO);
      datos::Poner(t, "ABREV", "*");
      datos::Poner(t, "NOMBRE", tipo == TTipo::Prof ? "***Asig. con Prof. indeterminado***"
                                                    : "***Asig. con Aula indeterminada***");
      t.Post();
    }
  }
  t.First();
  Lista(tipo).Open();
}

// Copies the current row of the table into slot k. The caller must already have placed the table
// on the wanted row; a k outside the capacity or a closed table leaves the slot as it was.
void Leer(TTipo tipo, int32_t k) {
  if (!DataMod || !Arr(tipo) || k < 0 || k >= Capacidad(tipo)) return;
  TTable& t = Tabla(tipo);
  if (!t.Active()) return;
  TEntidad& e = Arr(tipo)[k];
  plat::CopiarCampo(e.Abrev, datos::Texto(t, "ABREV"));
  e.N = static_cast<int32_t>(datos::Numero(t, "N"));
  // The slot index replaces whatever ID the row carries, and it also marks the slot as used, since
  // a free one holds NINGUNO.
  e.Id = k;
  switch (tipo) {
    case TTipo::Prof:
      plat::CopiarCampo(e.Nombre, datos::Texto(t, "NOMBRE"));
      plat::CopiarCampo(e.Depart, datos::Texto(t, "DEPART"));
      plat::CopiarCampo(e.Email, datos::Texto(t, "EMAIL"));
      e.MaxHDia = static_cast<int32_t>(datos::Numero(t, "MAXHDIA"));
      e.MinHDia = static_cast<int32_t>(datos::Numero(t, "MINHDIA"));
      break;
    case TTipo::Grup: {
      // No name is read for a group, so the 41 bytes are cleared to keep an earlier name from
      // surviving in the slot.
      std::memset(e.Nombre, 0, 41);
      plat::CopiarCampo(e.G.Turno, datos::Texto(t, "TURNO"));
      plat::CopiarCampo(e.G.Nivel, datos::Texto(t, "NIVEL"));
      plat::CopiarCampo(e.G.Curso, datos::Texto(t, "CURSO"));
      plat::CopiarCampo(e.G.Grupo, datos::Texto(t, "GRUPO"));
      plat::CopiarCampo(e.G.Tutor, datos::Texto(t, "TUTOR"));
      plat::CopiarCampo(e.Descrip, datos::Texto(t, "DESCRIP"));
      e.MaxAlum = static_cast<int32_t>(datos::Numero(t, "MAXALUM"));
      // The framework indexes the model's per-framework arrays: only 0 or 1.
      e.BandaH = DigitosIniciales(datos::Texto(t, "BANDAH")) == 1 ? 1 : 0;
      break;
    }
    case TTipo::Aula:
      std::memset(e.Nombre, 0, 41);
      plat::CopiarCampo(e.Nombre, datos::Texto(t, "NOMBRE"));
      plat::CopiarCampo(e.Edificio, datos::Texto(t, "EDIFICIO"));
      e.MaxAlum = static_cast<int32_t>(datos::Numero(t, "MAXALUM"));
      break;
  }
  // The occupancy grid lives beside the array and outlasts the read, so a
  // slot read again keeps its placements.
  if (Num(tipo) < k + 1) Num(tipo) = k + 1;
}

// Reloads the entities of one kind from their table, then checks them and adjusts the main panels.
// It stops before changing the model if the tables cannot be read or a pending edit cannot be
// posted.
void LeerTodos(TTipo tipo, TNucleoDatos& n) {
  if (!DataMod || !Arr(tipo) || !datos::TablasLegibles()) return;
  TTable& t = Tabla(tipo);
  datos::Abrir(t);
  // The edit in progress must be posted first, so that the loop reads it with the other rows.
  if (!datos::PostearPendiente(t)) return;
  if (Lista(tipo).Active()) Lista(tipo).Refresh();
  {
    // The loop moves the cursor through the whole table; the guards keep the user's row and the
    // attached controls out of that until the block ends.
    TPosicionGuardada posicion(t);
    TControlesDesactivados controles(t);
    // The count starts again at zero and Leer raises it to the highest slot read plus one: slots
    // 0, 1 and 4 give 5, so free slots can lie below the count.
    Num(tipo) = 0;
    bool (*libre)(int32_t) =
        tipo == TTipo::Prof ? ProfLibre : (tipo == TTipo::Grup ? GrupLibre : AulaLibre);
    TLecturaEnBloque lectura(t, Capacidad(tipo), libre);
    for (t.First(); !t.Eof(); t.Next()) {
      // The slot comes from the block reader, not from the row's order here; a negative one means
      // the row is not loaded.
      const int32_t k = lectura.Slot();
      if (k >= 0) Leer(tipo, k);
    }
  }
  ComprobarEntidades(tipo == TTipo::Prof ? "Prof" : (tipo == TTipo::Grup ? "Grup" : "Aula"), -1);
  n.AjustarPanelesMain();
}

}  // namespace

void TNucleoDatos::GrabarProf() { Grabar(TTipo::Prof); }
void TNucleoDatos::GrabarGrup() { Grabar(TTipo::Grup); }
void TNucleoDatos::GrabarAula() { Grabar(TTipo::Aula); }
void TNucleoDatos::LeerTodosProf() { LeerTodos(TTipo::Prof, *this); }
void TNucleoDatos::LeerTodosGrup() { LeerTodos(TTipo::Grup, *this); }
void TNucleoDatos::LeerTodasAula() { LeerTodos(TTipo::Aula, *this); }
void TNucleoDatos::LeerProf(int32_t k) { Leer(TTipo::Prof, k); }
void TNucleoDatos::LeerGrup(int32_t k) { Leer(TTipo::Grup, k); }
void TNucleoDatos::LeerAula(int32_t k) { Leer(TTipo::Aula, k); }

// ------------------------------------------------------------ departments

void TNucleoDatos::ConciliarDepartamentos() {
  // Makes sure the department of each used teacher has a row in the department table. It walks the
  // full capacity and skips free slots instead of relying on NumProfes.
  if (!DataMod || !Profes) return;
  TTable& d = DataMod->TablaDepart;
  // Opened once here, so AsegurarDepartamento finds the table active and leaves it open from one
  // teacher to the next.
  datos::Abrir(d);
  datos::Indice(d, "DEP");
  for (int32_t k = 0; k < MaxProfes; ++k) {
    TEntidad& p = Profes[k];
    if (p.Id == NINGUNO) continue;
    std::string dep(plat::TextoCampo(p.Depart));
    // A blank department becomes "-" in the model as well as in the table, so the two agree.
    if (dep.find_first_not_of(' ') == std::string::npos) {
      dep = "-";
      plat::CopiarCampo(p.Depart, dep);
    }
    AsegurarDepartamento(dep);
  }
  // With no teachers at all the table still gets its "-" row.
  if (d.IsEmpty()) AsegurarDepartamento("-");
  d.Close();
}

// Adds the department if it is absent and returns the name to use, "-" for a blank one. A database
// error is swallowed and the name is returned all the same, so the result does not prove that the
// row exists.
std::string TNucleoDatos::AsegurarDepartamento(std::string depart) {
  if (depart.find_first_not_of(' ') == std::string::npos) depart = "-";
  if (!DataMod) return depart;
  TTable& d = DataMod->TablaDepart;
  // Remembers whether the caller had the table open, so that it is closed again only if it was
  // opened here.
  const bool abierta = d.Active();
  try {
    datos::Abrir(d);
    datos::Indice(d, "DEP");
    // The key search runs on the index chosen just above, so the index must be set before it.
    if (!d.FindKey({plat::dbase::TValor(depart)})) {
      d.Append();
      datos::Poner(d, "DEP", depart);
      d.Post();
    }
  } catch (const plat::dbase::EDatabaseError&) {
  }
  if (!abierta) d.Close();
  return depart;
}

// ------------------------------------------------------------ the structure filter

std::string FiltroEstructura(TPestana tipo, std::string_view abrev, bool vacia) {
  // For an entity without lines the filter compares with '####', a value meant to match nothing;
  // an empty filter would show all lines instead. Other tabs give an empty text.
  switch (tipo) {
    case TPestana::Profes:
      return vacia ? "PROF='####'" : "PROF=" + CitarFiltro(abrev);
    case TPestana::Grupos:
      return vacia ? "GRUP='####'" : "GRUP=" + CitarFiltro(abrev);
    case TPestana::Aulas: {
      if (vacia) return "AULA0='####'";
      // The undetermined classroom is found by the number in AULAN, not by its abbreviation.
      if (abrev == "*") return "AULAN='29998'";
      // A line with this classroom and no other, in whichever position.
      const std::string a = CitarFiltro(abrev);
      std::string f;
      // Builds five alternatives, one per position. For A1 the first asks for AULA0='A1' with
      // AULA1 to AULA4 empty, the second for AULA1='A1' with the others empty, and so on; a line
      // with both A1 and B2 meets none of them.
      for (int k = 0; k < 5; ++k) {
        f += "(";
        for (int j = 0; j < 5; ++j) {
          if (j) f += " AND ";
          f += "(AULA" + std::to_string(j) + "=" + (j == k ? a : std::string("''")) + ")";
        }
        f += ")";
        if (k < 4) f += " OR ";
      }
      return f;
    }
    default: return {};
  }
}

// Shows in the structure grid the lines of the entity under the cursor of the given tab. Tabs
// other than teachers, groups and classrooms leave the current filter alone.
void TNucleoDatos::FiltrarEstructura(TPestana tipo) {
  if (!DataMod) return;
  TTable* ent = tipo == TPestana::Profes   ? &DataMod->TablaProf
                : tipo == TPestana::Grupos ? &DataMod->TablaGrup
                : tipo == TPestana::Aulas  ? &DataMod->TablaAula
                                           : nullptr;
  if (!ent) return;
  TTable& v = DataMod->TablaAsigEstruct;
  datos::Abrir(v);
  // A pending line is posted before the filter can hide it; if that fails, the old filter stays.
  if (!datos::PostearPendiente(v)) return;
  // A row being added has no lines yet.
  const bool vacia = !ent->Active() || ent->IsEmpty() ||
                     ent->State() == plat::dbase::TDataSetState::dsInsert;
  const std::string abrev = vacia ? std::string() : datos::Texto(*ent, "ABREV");
  v.SetFiltered(false);
  v.SetFilter(FiltroEstructura(tipo, abrev, vacia));
  v.SetFiltered(true);
}
