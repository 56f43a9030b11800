// Subject names and concert types between their tables and the model, and
// the level/course table the lookups offer.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "checks/Error.h"
#include "dataentry/Comun.h"
#include "dataentry/Lectura.h"
#include "dataentry/Nucleo.h"
#include "model/K.h"
#include "storage/Tablas.h"
#include "storage/modulo.h"

using plat::dbase::TControlesDesactivados;
using plat::dbase::TPosicionGuardada;

namespace {

// A slot is free by its Id alone. Zeroed memory would read as slot 0 in use, so the readers set Id
// to NINGUNO after each memset and hand this test to TLecturaEnBloque.
bool NomAsigLibre(int32_t k) { return NomAsig[k].Id == NINGUNO; }
bool ConciertoLibre(int32_t k) { return Conciertos[k].Id == NINGUNO; }

// A colour or style text as the number it holds; `defecto` when it holds none.
int32_t EnteroTexto(const std::string& t, int32_t defecto) {
  // Skips blanks, takes one sign, then digits up to the first other character: " -12x" gives -12,
  // while "x12" and a lone "-" give `defecto`.
  std::size_t p = 0;
  while (p < t.size() && t[p] == ' ') ++p;
  bool negativo = false;
  if (p < t.size() && (t[p] == '-' || t[p] == '+')) negativo = t[p++] == '-';
  if (p >= t.size() || t[p] < '0' || t[p] > '9') return defecto;
  long long v = 0;
  for (; p < t.size() && t[p] >= '0' && t[p] <= '9'; ++p) {
    v = v * 10 + (t[p] - '0');
    // Tested after each digit, so v cannot overflow. The limit is on the magnitude: 2147483647 is
    // kept, 2147483648 gives `defecto` with either sign.
    if (v > 0x7fffffffLL) return defecto;
  }
  return static_cast<int32_t>(negativo ? -v : v);
}

}  // namespace

// ------------------------------------------------------------ subject names

void TNucleoDatos::GrabarNomAsig() {
  // Replaces the whole table with the model's used slots; rows that were only in the table are
  // gone afterwards.
  if (!DataMod || !NomAsig) return;
  TTable& t = DataMod->TablaNomAsg;
  DataMod->TablaNomAsgList.Close();
  // Vaciar closes the table before emptying it, so it has to be opened again before the first
  // Append.
  datos::Vaciar(t);
  t.Open();
  {
    TControlesDesactivados controles(t);
    TEscribiendoTablas guarda;
    int32_t n = 0;
    for (int32_t k = 0; k < NumNomAsig && k < MaxNomAsig; ++k) {
      TNomAsig& a = NomAsig[k];
      // A free slot writes no row but still counts in k. With slots 0 and 2 used, the rows are N
      // 1, ID 0 and N 2, ID 2.
      if (a.Id < 0 || a.Id >= MaxNomAsig) continue;
      // `a` is a reference, so values over the limits are corrected in the model as well as in the
      // row written.
      if (a.ColorFondo >= 0xFFFFFF) a.ColorFondo = ColorIndice(k);
      if (a.EstiloFondo >= 8) a.EstiloFondo = 0;
      if (a.ColorFuente >= 0xFFFFFF) a.ColorFuente = 0;
      t.Append();
      datos::PonerNumero(t, "N", ++n);
      // The slot, not what the record says: a read puts the row back there.
      datos::PonerNumero(t, "ID", k);
      datos::Poner(t, "NOMBRE", plat::TextoCampo(a.Nombre));
      datos::Poner(t, "ABREV", plat::TextoCampo(a.Abrev));
      datos::Poner(t, "ABREV8", plat::TextoCampo(a.Abrev8));
      datos::PonerNumero(t, "POND", a.Pond);
      datos::PonerNumero(t, "ACTIV", a.Activ);
      // Both colours are stored as decimal text, which LeerNomAsig turns back into numbers with
      // EnteroTexto.
      datos::Poner(t, "COLORFONDO", std::to_string(a.ColorFondo));
      datos::PonerNumero(t, "ESTILOFOND", a.EstiloFondo);
      datos::Poner(t, "COLORFUENT", std::to_string(a.ColorFuente));
      datos::Poner(t, "DENIVEL", plat::TextoCampo(a.DeNivel));
      datos::Poner(t, "DECURSO", plat::TextoCampo(a.DeCurso));
      t.Post();
    }
  }
  t.First();
  DataMod->TablaNomAsgList.Open();
}

void TNucleoDatos::LeerTodasNomAsig() {
  if (!DataMod || !NomAsig || !datos::TablasLegibles()) return;
  TTable& t = DataMod->TablaNomAsg;
  datos::Abrir(t);
  // A refused edit ends the reload here, before any slot is cleared, so the model keeps what it
  // held.
  if (!datos::PostearPendiente(t)) return;
  if (DataMod->TablaNomAsgList.Active()) DataMod->TablaNomAsgList.Refresh();
  {
    TPosicionGuardada posicion(t);
    // All slots are cleared, not just the first NumNomAsig: a row may land in any of them, and
    // NomAsigLibre must not find a leftover from the earlier load.
    for (int32_t k = 0; k < MaxNomAsig; ++k) {
      std::memset(&NomAsig[k], 0, sizeof(TNomAsig));
      NomAsig[k].Id = NINGUNO;
    }
    TControlesDesactivados controles(t);
    TablaActual = &t;
    // Starts at zero because LeerNomAsig only ever raises it.
    NumNomAsig = 0;
    TLecturaEnBloque lectura(t, MaxNomAsig, NomAsigLibre);
    for (t.First(); !t.Eof(); t.Next()) {
      const int32_t k = lectura.Slot();
      // A negative slot means there is no place for the row; it is passed over and the reading
      // goes on.
      if (k >= 0) LeerNomAsig(k);
    }
  }
  // The check waits until every row is in the model.
  ComprobarNomAsig();
  AjustarPanelesMain();
}

void TNucleoDatos::LeerNomAsig(int32_t k) {
  if (!DataMod || !NomAsig || k < 0 || k >= MaxNomAsig) return;
  TTable& t = DataMod->TablaNomAsg;
  // An empty table is refused only while browsing. When the first row is being inserted there is
  // already a current row to read.
  if (!t.Active() || (t.IsEmpty() && t.State() == plat::dbase::TDataSetState::dsBrowse)) return;
  TNomAsig& a = NomAsig[k];
  std::memset(&a, 0, sizeof a);
  a.Id = NINGUNO;
  plat::CopiarCampo(a.Abrev, datos::Texto(t, "ABREV"));
  a.Id = k;
  plat::CopiarCampo(a.Nombre, datos::Texto(t, "NOMBRE"));
  plat::CopiarCampo(a.Abrev8, datos::Texto(t, "ABREV8"));
  // Only the low eight bits are kept: 255 stays 255, 300 becomes 44.
  a.Pond = static_cast<uint8_t>(datos::Numero(t, "POND") & 0xFF);
  a.Activ = static_cast<int32_t>(datos::Numero(t, "ACTIV"));
  // One subject line that uses this name forces Activ to 1 whatever the row says. Without such a
  // line the stored number stands. The lines therefore have to be in memory for this to have an
  // effect.
  for (int32_t i = 0; i < NumLineas && i < MaxLineas; ++i) {
    const TLineaAsig* l = LineaAsig(i);
    if (l && l->Id != NINGUNO && l->IdActiv == k) {
      a.Activ = 1;
      break;
    }
  }
  // A text that holds no number falls back on the colour of the slot, the same one GrabarNomAsig
  // gives to a value over the limit.
  a.ColorFondo = EnteroTexto(datos::Texto(t, "COLORFONDO"), ColorIndice(k));
  a.EstiloFondo = static_cast<int32_t>(datos::Numero(t, "ESTILOFOND"));
  a.ColorFuente = EnteroTexto(datos::Texto(t, "COLORFUENT"), 0);
  plat::CopiarCampo(a.DeNivel, datos::Texto(t, "DENIVEL"));
  plat::CopiarCampo(a.DeCurso, datos::Texto(t, "DECURSO"));
  // The count is one past the highest slot read, not the number of names: a row in slot 4 makes it
  // 5 even when slots 0 to 3 are free. Loops up to it must test Id.
  if (NumNomAsig < k + 1) NumNomAsig = k + 1;
}

// ------------------------------------------------------------ concert types

void TNucleoDatos::GrabarConciertos() {
  if (!DataMod || !Conciertos) return;
  TTable& t = DataMod->TablaConcierto;
  datos::Vaciar(t);
  t.Open();
  {
    TControlesDesactivados controles(t);
    TEscribiendoTablas guarda;
    int32_t n = 0;
    for (int32_t k = 0; k < NumConciertos && k < MaxConciertos; ++k) {
      const TConcierto& c = Conciertos[k];
      // As with the subject names, free slots are skipped, N runs without gaps and ID is the slot.
      if (c.Id < 0 || c.Id >= MaxConciertos) continue;
      t.Append();
      datos::PonerNumero(t, "N", ++n);
      datos::PonerNumero(t, "ID", k);
      datos::Poner(t, "CODCONC", plat::TextoCampo(c.CodConc));
      datos::Poner(t, "DESCCONC", plat::TextoCampo(c.DescConc));
      t.Post();
    }
  }
  t.First();
}

void TNucleoDatos::LeerConciertos() {
  if (!DataMod || !Conciertos || !datos::TablasLegibles()) return;
  TTable& t = DataMod->TablaConcierto;
  datos::Abrir(t);
  // Left before the slots are cleared, so a row the user still has to correct does not cost the
  // loaded concert types.
  if (!datos::PostearPendiente(t)) return;
  {
    TPosicionGuardada posicion(t);
    for (int32_t k = 0; k < MaxConciertos; ++k) {
      std::memset(&Conciertos[k], 0, sizeof(TConcierto));
      Conciertos[k].Id = NINGUNO;
    }
    TControlesDesactivados controles(t);
    NumConciertos = 0;
    TLecturaEnBloque lectura(t, MaxConciertos, ConciertoLibre);
    for (t.First(); !t.Eof(); t.Next()) {
      const int32_t k = lectura.Slot();
      // Rows for which no slot is left are not loaded.
      if (k < 0) continue;
      LeerConcierto(k);
    }
  }
  ComprobarConciertos();
  AjustarPanelesMain();
}

void TNucleoDatos::LeerConcierto(int32_t k) {
  if (!DataMod || !Conciertos || k < 0 || k >= MaxConciertos) return;
  TTable& t = DataMod->TablaConcierto;
  // Reads whatever row the table stands on, so the caller has to place the cursor first.
  TConcierto& c = Conciertos[k];
  // The table allows 20 characters; the record keeps the first 10.
  plat::CopiarCampo(c.CodConc, datos::Texto(t, "CODCONC"));
  plat::CopiarCampo(c.DescConc, datos::Texto(t, "DESCCONC"));
  c.Id = k;
  if (NumConciertos < k + 1) NumConciertos = k + 1;
}

// ------------------------------------------------------------ levels and courses

void TNucleoDatos::CrearNivCur(int modo) {
  if (!DataMod) return;
  TTable& t = DataMod->TablaNivCur;
  t.Close();
  try {
    // An existing table is emptied and a missing one is created from its definition. A database
    // error in either step, or in the opening, ends the method without a message.
    if (t.Exists()) {
      DataMod->VaciarTabla(t);
    } else if (const TDefTabla* def = DefinicionTabla("NivCur.DBF")) {
      CrearTabla(DataMod->DirPrograma(), *def);
    }
    t.Open();
  } catch (const plat::dbase::EDatabaseError&) {
    return;
  }
  TEscribiendoTablas guarda;
  int32_t n = 0;
  auto fila = [&](const std::string& nivel, const std::string& curso) {
    t.Append();
    datos::PonerNumero(t, "N", ++n);
    datos::Poner(t, "NIVEL", nivel);
    datos::Poner(t, "CURSO", curso);
    t.Post();
  };
  // The first row is blank, which lets a lookup choose no level and no course.
  fila("", "");
  TTable& grupos = DataMod->TablaGrupList;
  try {
    datos::Abrir(grupos);
  } catch (const plat::dbase::EDatabaseError&) {
    // Without the groups the list keeps just the blank row.
    t.First();
    return;
  }
  // Level keys and level-with-course keys share this set. In mode 1 a group "ESO", "1" adds the
  // rows "ESO", "" and "ESO", "1"; a second such group adds nothing. A group with a level but no
  // course gives the same key twice, so its row is not doubled.
  std::set<std::string> claves;
  {
    TPosicionGuardada posicion(grupos);
    for (grupos.First(); !grupos.Eof(); grupos.Next()) {
      const std::string nivel = datos::Texto(grupos, "NIVEL");
      const std::string curso = datos::Texto(grupos, "CURSO");
      // Keys are compared in capitals, so "eso" and "ESO" are one level, shown as the first group
      // spells it.
      if (modo == 1 && claves.insert(plat::MayusculasWin1252(nivel)).second) fila(nivel, "");
      if (claves.insert(plat::MayusculasWin1252(nivel + curso)).second) fila(nivel, curso);
    }
  }
  t.First();
}

void TNucleoDatos::NivCurCerrado(TTable& lista, TTable& editada, bool modificado,
                                 const char* campoNivel, const char* campoCurso) {
  if (!modificado || !lista.Active() || !editada.Active()) return;
  // A browsing table must enter edit mode before its fields are set, and an empty one has no row
  // to edit. An edit or insertion already under way simply receives the values. Nothing is posted
  // here.
  if (editada.State() == plat::dbase::TDataSetState::dsBrowse) {
    if (editada.IsEmpty()) return;
    editada.Edit();
  }
  // Both fields come from the same list row, so level and course always match.
  datos::Poner(editada, campoNivel, datos::Texto(lista, "NIVEL"));
  datos::Poner(editada, campoCurso, datos::Texto(lista, "CURSO"));
}
