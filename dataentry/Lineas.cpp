// Subject lines between asig.dbf and the model, and the key rule of the
// subject-line grids.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "checks/Error.h"
#include "dataentry/Comun.h"
#include "dataentry/Lectura.h"
#include "dataentry/Nucleo.h"
#include "model/K.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"

using plat::dbase::TControlesDesactivados;
using plat::dbase::TDataSetState;
using plat::dbase::TPosicionGuardada;

namespace {

// Tells TLecturaEnBloque which slots may take a row with a repeated ID. It is meaningful during a
// bulk read because LeerTodasAsig has just cleared every slot.
bool LineaLibre(int32_t k) { return LineasAsig[k].Id == NINGUNO; }

// A zero character becomes an empty string, not a string holding a zero byte; LeerAsig turns the
// empty field back into zero.
std::string Caracter(char c) { return c ? std::string(1, c) : std::string(); }

std::string Formato03(int32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%03d", static_cast<int>(v));
  return b;
}

// The record of a slot cleared for a read: its preferences survive.
void VaciarLinea(TLineaAsig& l) {
  // The memset below wipes the whole record, so what must survive is copied out first and put back
  // after it.
  char pref[sizeof l.CodPref];
  char marcas[sizeof l.Marcas];
  std::memcpy(pref, l.CodPref, sizeof pref);
  std::memcpy(marcas, l.Marcas, sizeof marcas);
  std::memset(&l, 0, sizeof l);
  std::memcpy(l.CodPref, pref, sizeof pref);
  std::memcpy(l.Marcas, marcas, sizeof marcas);
  // Zero is a valid index, so the references cannot stay as memset left them: each is set to
  // NINGUNO.
  l.Id = l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = NINGUNO;
  l.NCon = l.NConFlex = l.NivelCon = static_cast<int16_t>(NINGUNO);
}

// An id of `arr` found exactly (a pattern match does not count).
int32_t Exacto(const TEntidad* arr, int capacidad, const char* nombre) {
  const int32_t r = BuscarEntidad(arr, nombre, -1);
  return r >= 0 && r < capacidad ? r : NINGUNO;
}

// Gives the entity's number N, not its index. A missing array, an index out of range or a free
// slot gives NINGUNO.
int32_t NumeroN(const TEntidad* arr, int capacidad, int32_t id) {
  return arr && id >= 0 && id < capacidad && arr[id].Id != NINGUNO ? arr[id].N : NINGUNO;
}

// Out-of-range values are rejected, not clipped: with a limit of 999, both 0 and 1000 give
// NINGUNO. The test is made on the long, before narrowing, so a large number cannot wrap into the
// valid range.
int16_t EnRango(long v, long hasta) {
  return static_cast<int16_t>(v >= 1 && v <= hasta ? v : NINGUNO);
}

}  // namespace

// ------------------------------------------------------------ model to table

void TNucleoDatos::GrabarAsig() {
  if (!DataMod || !LineasAsig) return;
  TEscribiendoTablas guarda;
  TTable& t = DataMod->TablaAsig;
  // Pending edits of both tables are posted before anything is closed; if either is refused, the
  // file stays untouched.
  if (!datos::PostearPendiente(t) || !datos::PostearPendiente(DataMod->TablaAsigEstruct)) return;
  const bool editSes = DataMod->TablaAsigEditSes.Active();
  // The tables are closed so that the program itself does not hold the file while it is created
  // anew. TablaAsigEditSes is reopened at the end if it was open, but TablaAsigEstruct is still
  // closed on return.
  t.Close();
  DataMod->TablaAsigEstruct.Close();
  DataMod->TablaAsigEditSes.Close();
  try {
    CrearTablaAsig(DataMod->DirPrograma());
  } catch (const plat::dbase::EDatabaseError&) {
    // Held open elsewhere: emptying keeps the same structure.
    DataMod->VaciarTabla(t);
  }
  t.Open();
  {
    TControlesDesactivados controles(t);
    datos::TMascarasApartadas mascaras(t);
    int32_t n = 0;
    for (int32_t i = 0; i < NumLineas && i < MaxLineas; ++i) {
      const TLineaAsig& l = LineasAsig[i];
      if (l.Id < 0 || l.Id >= MaxLineas) continue;
      if (DatosLineas) DatosLineas[i].N = i + 1;
      t.Append();
      // N runs without gaps while ID keeps the model slot: with only slots 0 and 2 filled, the
      // rows get N 1 and 2 with ID 0 and 2. LeerTodasAsig relies on ID to put each row back in its
      // slot.
      datos::PonerNumero(t, "N", ++n);
      datos::PonerNumero(t, "ID", i);
      datos::Poner(t, "ASIG", plat::TextoCampo(l.Asig));
      const bool conNombre = NomAsig && l.IdAsig >= 0 && l.IdAsig < MaxNomAsig &&
                             NomAsig[l.IdAsig].Id != NINGUNO;
      datos::Poner(t, "NOMASIG", conNombre ? plat::TextoCampo(NomAsig[l.IdAsig].Nombre) : "");
      datos::Poner(t, "GRUP", plat::TextoCampo(l.Grup));
      datos::Poner(t, "PROF", plat::TextoCampo(l.Prof));
      int llenas = 0;
      bool comodin = false;
      for (int k = 0; k < 5; ++k) {
        const std::string_view a = plat::TextoCampo(l.Aula[k]);
        datos::Poner(t, ("AULA" + std::to_string(k)).c_str(), a);
        if (!a.empty()) ++llenas;
        if (a.find('*') != std::string_view::npos) comodin = true;
      }
      datos::Poner(t, "ACTIV", plat::TextoCampo(l.Activ));
      datos::Poner(t, "NALUM", l.NAlum ? std::to_string(l.NAlum) : std::string());
      datos::Poner(t, "NHORAS", plat::TextoCampo(l.NHoras));
      datos::Poner(t, "SESI", plat::TextoCampo(l.Sesi));
      datos::Poner(t, "TIPO", Caracter(l.Tipo));
      // Connections are stored padded, 7 as "007", which is the form the quick filter compares
      // with. A number outside 1 to 999 is stored blank.
      datos::Poner(t, "NCON", l.NCon >= 1 && l.NCon <= 999 ? Formato03(l.NCon) : "");
      datos::Poner(t, "SESICON", plat::TextoCampo(l.SesiCon));
      datos::Poner(t, "NCONFLEX", l.NConFlex >= 1 && l.NConFlex <= 999 ? Formato03(l.NConFlex) : "");
      datos::Poner(t, "NIVELCON",
                   l.NivelCon >= 1 && l.NivelCon <= 20 ? std::to_string(l.NivelCon) : "");
      datos::Poner(t, "EDIFICIO", Caracter(l.Edificio));
      char pref[TamTextoPreferencias] = {};
      PreferenciasATexto(l.CodPref, pref, sizeof pref);
      datos::Poner(t, "PREF", plat::TextoCampo(pref));
      // Only the positions in use are written, and the string is built by length because the marks
      // are not read as terminated text. The first 200 go to CUAD1 and the rest to CUAD2: 240
      // positions give 200 and 40.
      const int marcas = std::clamp(PosicionesEnUso(), 0, PosicionesSemana);
      const std::string todas(l.Marcas, static_cast<std::size_t>(marcas));
      datos::Poner(t, "CUAD1", todas.substr(0, std::min<std::size_t>(200, todas.size())));
      datos::Poner(t, "CUAD2", todas.size() > 200 ? todas.substr(200) : std::string());
      datos::PonerNumero(t, "PROFN", l.Prof[0] == '*' ? INDETERMINADO
                                                      : NumeroN(Profes, MaxProfes, l.IdProf));
      datos::PonerNumero(t, "GRUPN", NumeroN(Grupos, MaxGrupos, l.IdGrupo));
      // No classroom gives NINGUNO and a single plain one gives its number. Two or more, or any
      // text with an asterisk, name no single room and give INDETERMINADO.
      int32_t aulan = NINGUNO;
      if (llenas >= 2 || comodin)
        aulan = INDETERMINADO;
      else if (llenas == 1)
        aulan = NumeroN(Aulas, MaxAulas, Exacto(Aulas, MaxAulas, l.Aula[0]));
      datos::PonerNumero(t, "AULAN", aulan);
      if (plat::dbase::TField* f = t.FindField("MARCA")) f->SetAsBoolean(l.Marca != 0);
      datos::Poner(t, "CCONCIERTO", plat::TextoCampo(l.CConcierto));
      t.Post();
    }
  }
  t.First();
  if (editSes) DataMod->TablaAsigEditSes.Open();
}

// ------------------------------------------------------------ table to model

void TNucleoDatos::LeerTodasAsig() {
  // Rebuilds the subject lines of the model from the table. Each check that can refuse comes
  // before the slots are cleared, so an early return leaves the model as it was.
  if (!DataMod || !LineasAsig || !datos::TablasLegibles()) return;
  TTable& t = DataMod->TablaAsig;
  datos::Abrir(t);
  if (!datos::PostearPendiente(t)) return;
  if (DataMod->TablaAsigEstruct.Active()) {
    if (!datos::PostearPendiente(DataMod->TablaAsigEstruct)) return;
    DataMod->TablaAsigEstruct.Refresh();
  }
  // An empty table is one the model has not been written to yet.
  if (t.IsEmpty()) return;
  std::optional<TPosicionGuardada> posicion;
  if (TablaActual == &t) posicion.emplace(t);
  // Each slot is cleared before the first row is read, so a slot left from the previous contents
  // neither survives nor looks taken to LineaLibre.
  for (int32_t k = 0; k < MaxLineas; ++k) VaciarLinea(LineasAsig[k]);
  {
    TControlesDesactivados controles(t);
    // Every row is read, whatever the filter shows; the filter comes back.
    const std::string filtro = t.Filter();
    const bool filtrada = t.Filtered();
    t.SetFiltered(false);
    DataMod->TablaAsigEstruct.Close();
    // LeerAsig reads from TablaActual, so it must point to this table during the walk; the
    // previous value is put back afterwards.
    TTable* actual = TablaActual;
    TablaActual = &t;
    NumLineas = 0;
    {
      // Rows with IDs 3, 3 and 0 read into slots 3, 0 and 1: the second takes the lowest free
      // slot, and the third then finds its own slot taken.
      TLecturaEnBloque lectura(t, MaxLineas, LineaLibre);
      for (t.First(); !t.Eof(); t.Next()) {
        const int32_t k = lectura.Slot();
        if (k >= 0) LeerAsig(k);
      }
    }
    ClavesPendientes = 1;
    AsignaClaves();
    // The filter found at entry is restored before FiltrarAsig, which may keep it or replace it
    // with the boxes' conditions.
    t.SetFilter(filtro);
    t.SetFiltered(filtrada);
    FiltrarAsig();
    TablaActual = actual == &DataMod->TablaAsigEstruct ? &t : actual;
    if (!TablaActual) TablaActual = &t;
  }
  posicion.reset();
  CrearListaProfIndet();
  AjustarPanelesMain();
  DataMod->TablaAsigEstruct.Open();
}

void TNucleoDatos::LeerAsig(int32_t id) {
  // Reads the current row of TablaActual into slot `id`; the caller must have placed the table on
  // that row.
  if (!DataMod || !LineasAsig || !TablaActual || !TablaActual->Active()) return;
  TTable& t = *TablaActual;
  // TablaActual can point to tables of other pages; the SESICON field is what marks one that holds
  // subject lines.
  if (!t.FindField("SESICON") || id < 0 || id >= MaxLineas) return;
  TLineaAsig& l = LineasAsig[id];
  const std::string asig = datos::Texto(t, "ASIG");
  if (DatosLineas) DatosLineas[id].N = static_cast<int32_t>(datos::Numero(t, "N"));
  VaciarLinea(l);
  plat::CopiarCampo(l.Asig, asig);
  l.Id = id;
  l.IdAsig = BuscarNomAsig(l.Asig, -1);
  plat::CopiarCampo(l.Grup, datos::Texto(t, "GRUP"));
  l.IdGrupo = Exacto(Grupos, MaxGrupos, l.Grup);
  plat::CopiarCampo(l.Prof, datos::Texto(t, "PROF"));
  l.IdProf = Exacto(Profes, MaxProfes, l.Prof);
  // A teacher starting with an asterisk is a pattern, so it overrides whatever the exact search
  // gave.
  if (l.Prof[0] == '*') l.IdProf = INDETERMINADO;
  for (int k = 0; k < 5; ++k)
    plat::CopiarCampo(l.Aula[k], datos::Texto(t, ("AULA" + std::to_string(k)).c_str()));
  // The record keeps ten characters of the code the table allows twenty for.
  plat::CopiarCampo(l.CConcierto, datos::Texto(t, "CCONCIERTO"));
  // The filled classrooms move up, keeping their order.
  for (bool movida = true; movida;) {
    movida = false;
    // Passes repeat until nothing moves. Blank, B, blank, C, blank becomes B, blank, C after the
    // first pass and B, C after the second; the third finds nothing to move and ends the loop.
    for (int k = 0; k < 4; ++k)
      if (l.Aula[k][0] == '\0' && l.Aula[k + 1][0] != '\0') {
        std::memcpy(l.Aula[k], l.Aula[k + 1], sizeof l.Aula[k]);
        std::memset(l.Aula[k + 1], 0, sizeof l.Aula[k + 1]);
        movida = true;
      }
  }
  int llenas = 0;
  for (const auto& a : l.Aula) llenas += a[0] != '\0';
  // The same rule as in GrabarAsig, but this keeps the classroom's index. The rooms have already
  // moved up, so a single one is in position 0.
  if (llenas == 0)
    l.IdAula = NINGUNO;
  else if (llenas >= 2 || std::strchr(l.Aula[0], '*'))
    l.IdAula = INDETERMINADO;
  else
    l.IdAula = Exacto(Aulas, MaxAulas, l.Aula[0]);
  plat::CopiarCampo(l.Activ, datos::Texto(t, "ACTIV"));
  l.IdActiv = BuscarNomAsig(l.Activ, -1);
  // On an empty string c_str()[0] is the terminating zero, so a blank field gives zero.
  l.Edificio = datos::Texto(t, "EDIFICIO").c_str()[0];
  // The count is capped before narrowing: 40000 is kept as 32767 and does not wrap to a negative
  // number.
  l.NAlum = static_cast<int16_t>(std::min<long>(DigitosIniciales(datos::Texto(t, "NALUM")), 32767));
  plat::CopiarCampo(l.NHoras, datos::Texto(t, "NHORAS"));
  plat::CopiarCampo(l.Sesi, datos::Texto(t, "SESI"));
  l.Tipo = datos::Texto(t, "TIPO").c_str()[0];
  l.NCon = EnRango(DigitosIniciales(datos::Texto(t, "NCON")), 999);
  l.NConFlex = EnRango(DigitosIniciales(datos::Texto(t, "NCONFLEX")), 999);
  l.NivelCon = EnRango(DigitosIniciales(datos::Texto(t, "NIVELCON")), 20);
  plat::CopiarCampo(l.SesiCon, datos::Texto(t, "SESICON"));
  if (plat::dbase::TField* f = t.FindField("MARCA")) l.Marca = f->AsBoolean() ? 1 : 0;
  // NumLineas is one past the highest slot read. It only grows here, which is why LeerTodasAsig
  // sets it to 0 before its walk.
  if (id >= NumLineas) NumLineas = id + 1;
  ClavesPendientes = 1;
  // The write-back runs under its own guard; the caller's guard, if any,
  // stays as the caller set it.
  EscribirNumerosAsig(id);
}

void TNucleoDatos::EscribirNumerosAsig(int32_t id) {
  if (!DataMod || !LineasAsig || DataMod->CargandoDepart || !TablaActual) return;
  if (id < 0 || id >= MaxLineas) return;
  TTable& t = *TablaActual;
  // An empty table is accepted only while a row is being inserted; in browse state there is no row
  // to write to.
  if (!t.Active() || (t.IsEmpty() && t.State() == TDataSetState::dsBrowse)) return;
  const TLineaAsig& l = LineasAsig[id];
  TEscribiendoTablas guarda;
  // A row already being edited or inserted keeps its state, so what was typed in its other fields
  // is not lost.
  if (t.State() == TDataSetState::dsBrowse) t.Edit();
  for (int k = 0; k < 5; ++k) {
    const std::string campo = "AULA" + std::to_string(k);
    // Classrooms differ from the row when LeerAsig moved them up or shortened them; unchanged
    // fields are left alone.
    if (datos::Texto(t, campo.c_str()) != plat::TextoCampo(l.Aula[k]))
      datos::Poner(t, campo.c_str(), plat::TextoCampo(l.Aula[k]));
  }
  datos::PonerNumero(t, "GRUPN", l.IdGrupo);
  datos::PonerNumero(t, "PROFN", l.IdProf);
  datos::PonerNumero(t, "AULAN", l.IdAula);
  // A number the model could not take keeps what was typed.
  const struct {
    const char* campo;
    int16_t valor;
  } conexiones[] = {{"NCON", l.NCon}, {"NCONFLEX", l.NConFlex}};
  for (const auto& c : conexiones) {
    // A typed "7" comes back as "007", while "1200" gave NINGUNO and stays as typed.
    if (c.valor == NINGUNO) continue;
    const std::string v = Formato03(c.valor);
    if (datos::Texto(t, c.campo) != v) datos::Poner(t, c.campo, v);
  }
  try {
    t.Post();
  } catch (const plat::dbase::EDatabaseError&) {
    // Refused by a mask: the row stays in editing with what was typed.
  }
}

// ------------------------------------------------------------ key rule

char32_t FiltrarTeclaAsig(std::string_view campo, char32_t c) {
  // Returns the character to insert, which may differ from the key pressed, or 0 to swallow the
  // key.
  constexpr char32_t Medio = 0xBD;  // the half sign
  // Backspace passes before the field is looked at; the digit-only fields would otherwise swallow
  // it.
  if (c == 8) return c;
  const bool digito = c >= U'0' && c <= U'9';
  if (campo == "NALUM" || campo == "NCON" || campo == "NCONFLEX") return digito ? c : 0;
  const bool horas = campo == "NHORAS", sesi = campo == "SESI", sesicon = campo == "SESICON";
  if (!horas && !sesi && !sesicon) return c;
  // The double quote is the key for the half sign in the hour and session fields. Besides digits,
  // the point is accepted in SESI and SESICON, and parentheses in SESICON only.
  if (c == U'"') return Medio;
  if (digito) return c;
  if ((sesi || sesicon) && c == U'.') return c;
  if (sesicon && (c == U'(' || c == U')')) return c;
  return 0;
}
