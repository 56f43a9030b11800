// The line commands over the current table and the deposit, the Pr/Gr/As
// buffer, the filter notices and the generation commands' state.
#include "dataentry/Comandos.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "dataentry/Comun.h"
#include "model/Claves.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "model/Regenerar.h"
#include "model/SupresionDeshacer.h"
#include "platform/dbase/Dbase.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/modulo.h"

using plat::dbase::TBookmark;
using plat::dbase::TControlesDesactivados;
using plat::dbase::TDataSetState;
using plat::dbase::TFieldDef;
using plat::dbase::TFieldType;

namespace {

// The lowest free index, or -1 when every record is taken.
int32_t PrimerLibre(bool (*libre)(int32_t), int capacidad) {
  for (int32_t k = 0; k < capacidad; ++k)
    if (libre(k)) return k;
  return -1;
}

// These tests read the model arrays without a null check, so the array must exist before
// InsertarFila or DuplicarLinea uses its test.
bool NomAsigLibreC(int32_t k) { return NomAsig[k].Id == NINGUNO; }
bool LineaLibreC(int32_t k) { return LineasAsig[k].Id == NINGUNO; }
bool AsigProfLibreC(int32_t k) { return FilasAsigProf[k].Id == NINGUNO; }
bool DepartLibreC(int32_t k) { return LineasDepart[k].Id == NINGUNO; }
bool ConciertoLibreC(int32_t k) { return Conciertos[k].Id == NINGUNO; }

// Both line tables stand for records of LineasAsig, so the commands treat them alike. DataMod must
// exist.
bool EsLineas(const TTable* t) {
  return t == &DataMod->TablaAsig || t == &DataMod->TablaAsigEstruct;
}

// Every row of `t` to the deposit row by row, by position: the texts the
// engine stores, so nothing is lost between two tables of one structure.
void CopiarCampos(TTable& desde, TTable& hacia) {
  // The shorter of the two field lists sets the limit, so neither table is read or written past
  // its last field.
  const int n = std::min(desde.FieldCount(), hacia.FieldCount());
  for (int i = 0; i < n; ++i) hacia.Fields(i).SetAsString(desde.Fields(i).AsString());
}

// Sets EscribiendoTablas and lifts it however the command ends; the
// display of the table resumes the same way.
struct TEscritura {
  explicit TEscritura(TTable& t) : controles(t) {}
  // Members are destroyed in reverse order, so the display resumes while the writing flag is still
  // up. Swapping the two would let the grid wake with the flag already down.
  TEscribiendoTablas guarda;
  TControlesDesactivados controles;
};

}  // namespace

// The reason is joined to a Windows-1252 text, so it must come in that encoding; InsertarFila
// converts it from UTF-8 beforehand.
std::string TextoFilaRechazada(const std::string& motivo) {
  std::string t = Traducir("SFilaRechazada",
                           "La tabla ha rechazado la fila; no se ha insertado ni ninguna de las "
                           "que la seguían.");
  if (!motivo.empty()) t += "\n" + motivo;
  return t;
}

std::string TextoLineaSuprimida(bool recuperable) {
  return recuperable ? Traducir("SLineaSuprimida", "Línea suprimida: Ctrl+R la recupera.")
                     : Traducir("SLineaSuprimidaSinRecuperar", "Línea suprimida.");
}

std::string TextoSinHueco() {
  return Traducir("SSinHuecoFila",
                  "No queda sitio para más filas en esta tabla. Las filas que no caben no se han "
                  "insertado.");
}

// Looks through the sessions, the subject lines (as subject or as activity) and the teacher
// assignments. UltimaSesion is itself a valid index, hence the <=, while the other two limits are
// one past the end. An array that is not there counts as no use.
bool NomAsigUsada(int32_t id) {
  if (id < 0 || id >= NINGUNO) return false;
  for (int32_t s = 0; Sesiones && s <= UltimaSesion && s < MaxSesiones; ++s)
    if (Sesiones[s].Asig == id) return true;
  for (int32_t i = 0; LineasAsig && i < NumLineas && i < MaxLineas; ++i)
    if (LineasAsig[i].IdAsig == id || LineasAsig[i].IdActiv == id) return true;
  for (int32_t i = 0; FilasAsigProf && i < NumAsigProf && i < MaxAsigProf; ++i)
    if (FilasAsigProf[i].IdAsig == id) return true;
  return false;
}

// Adds `paso` to every N from `desde` on: with 3 and 1, the rows 1, 2, 3, 4 become 1, 2, 4, 5 and
// number 3 is free. A row whose post is refused keeps its old number. Nothing happens unless the
// table is in browse state.
void DesplazarNumeros(TTable& t, long desde, long paso) {
  if (!t.Active() || t.State() != TDataSetState::dsBrowse || !t.FindField("N")) return;
  const int campo = t.FieldByName("N").Index();
  // The rows are chosen before any moves in the order.
  std::vector<std::pair<TBookmark, long>> filas;
  for (int f = 0; f < t.RecordCount(); ++f) {
    const long v = std::atol(t.TextoFila(f, campo).c_str());
    if (v >= desde) filas.emplace_back(t.BookmarkFila(f), v);
  }
  if (filas.empty()) return;
  // The cursor is put back on this row at the end, or on the first one if the row can no longer be
  // reached.
  const TBookmark actual = t.GetBookmark();
  TEscritura escritura(t);
  for (const auto& [fila, v] : filas) {
    if (!t.GotoBookmark(fila)) continue;
    t.Edit();
    try {
      t.FieldByName("N").SetAsInteger(v + paso);
      if (!t.Post()) t.Cancel();
    } catch (const plat::dbase::EDatabaseError&) {
      t.Cancel();
    }
  }
  if (!t.GotoBookmark(actual) && !t.IsEmpty()) t.First();
}

// The texts are read with atol, so a blank N counts as 0.
bool HayNumero(TTable& t, long n) {
  if (!t.Active() || !t.FindField("N")) return false;
  const int campo = t.FindField("N")->Index();
  for (int f = 0; f < t.RecordCount(); ++f)
    if (std::atol(t.TextoFila(f, campo).c_str()) == n) return true;
  return false;
}

// Gives the N of another row with the same abbreviation, or -1 when there is none or the table
// lacks a needed field. The table must stand on the row being checked, since its ID is what keeps
// that row from matching itself. Trailing blanks are ignored, upper and lower case are not.
long AbrevRepetida(TTable& t, std::string_view abrev) {
  while (!abrev.empty() && abrev.back() == ' ') abrev.remove_suffix(1);
  if (abrev.empty() || !t.Active() || !t.FindField("ABREV") || !t.FindField("ID") ||
      !t.FindField("N"))
    return -1;
  const long propio = t.FindField("ID")->AsInteger();
  const int cAbrev = t.FindField("ABREV")->Index();
  const int cId = t.FindField("ID")->Index();
  const int cN = t.FindField("N")->Index();
  for (int f = 0; f < t.RecordCount(); ++f) {
    if (std::atol(t.TextoFila(f, cId).c_str()) == propio) continue;
    std::string otra = t.TextoFila(f, cAbrev);
    while (!otra.empty() && otra.back() == ' ') otra.pop_back();
    if (otra == abrev) return std::atol(t.TextoFila(f, cN).c_str());
  }
  return -1;
}

// ------------------------------------------------------------ commands

TComandosLinea::TComandosLinea(TNucleoDatos& nucleo, TVistaComandos& vista)
    : n_(nucleo), v_(vista) {}

// An exception leaving a destructor would end the program, so a failed close is swallowed here.
TComandosLinea::~TComandosLinea() {
  if (deposito_ && deposito_->Active()) {
    try {
      deposito_->Close();
    } catch (const plat::dbase::EDatabaseError&) {
    }
  }
}

// Leaves the deposit open, empty and with the structure of the current table. Whatever it held
// before is lost, so commands call it only once they are sure to refill it. The file is created
// anew only when it is absent or its structure differs.
void TComandosLinea::CrearDeposito() {
  TTable* actual = n_.TablaActual;
  if (!actual || !actual->Active()) return;
  if (!deposito_) deposito_ = std::make_unique<TTable>();
  TTable& d = *deposito_;
  d.Close();
  d.DatabaseName = actual->DatabaseName;
  d.TableName = "Deposito.dbf";
  if (!d.Exists() || EstructuraDistinta()) {
    d.FieldDefs.clear();
    for (int i = 0; i < actual->FieldCount(); ++i) {
      plat::dbase::TField& f = actual->Fields(i);
      TFieldDef def;
      def.Name = f.FieldName();
      def.DataType = f.DataType();
      // Numbers keep the width of the field they come from, so that the
      // compatibility test can compare sizes.
      def.Size = f.Size();
      def.Precision = f.DataType() == TFieldType::ftString ? 0 : f.Size();
      d.FieldDefs.push_back(def);
    }
    d.IndexDefs.clear();
    d.CreateTable();
  }
  // The rows and lineasDeposito_ are emptied together: the two run in parallel, one record for
  // each row.
  if (DataMod) DataMod->VaciarTabla(d);
  d.Open();
  lineasDeposito_.clear();
}

// Compares field count, types and sizes, not names, because rows are copied by position. A closed
// deposit is looked at through a second table on the same file, so this const method leaves
// deposito_ as it found it. A current table that is not open counts as different.
bool TComandosLinea::EstructuraDistinta() const {
  if (!deposito_ || !n_.TablaActual) return false;
  TTable& d = *deposito_;
  TTable& t = *n_.TablaActual;
  if (!t.Active()) return true;
  std::optional<TTable> abierta;
  TTable* mirar = &d;
  if (!d.Active()) {
    if (!d.Exists()) return true;
    abierta.emplace();
    abierta->DatabaseName = d.DatabaseName;
    abierta->TableName = d.TableName;
    abierta->Open();
    mirar = &*abierta;
  }
  // The count is compared first so that the loop never asks the deposit for a field it does not
  // have.
  bool distinta = mirar->FieldCount() != t.FieldCount();
  for (int i = 0; !distinta && i < t.FieldCount(); ++i)
    distinta = mirar->Fields(i).TipoDbase() != t.Fields(i).TipoDbase() ||
               mirar->Fields(i).Size() != t.Fields(i).Size();
  return distinta;
}

// Appends the row `t` stands on, so the caller must place the cursor first. For the line tables
// the model record is kept as well, because the fields do not carry all of it.
void TComandosLinea::ADeposito(TTable& t) {
  TTable& d = *deposito_;
  d.Append();
  CopiarCampos(t, d);
  d.Post();
  if (!EsLineas(&t)) return;
  TLineaAsig l{};
  // A row without a valid record still pushes one, marked NINGUNO; leaving it out would pair the
  // later deposit rows with the wrong records.
  l.Id = NINGUNO;
  if (const int32_t id = IdDeFila(t); LineasAsig && id >= 0 && id < MaxLineas) l = LineasAsig[id];
  lineasDeposito_.push_back(l);
}

// EAbort is the silent way of refusing a deletion and becomes false here. Other exceptions go on
// to the caller.
bool TComandosLinea::BorrarFila(TTable& t) {
  try {
    return t.Delete();
  } catch (const plat::dbase::EAbort&) {
    return false;
  }
}

// Inserts the deposit's current row, not all of them; the caller moves through the deposit.
// `ajustar`, if given, changes the copy after its fields are filled and before it is read into the
// model.
TInsercion TComandosLinea::InsertarDesdeDeposito(TTable& t, const std::string& n,
                                           const std::function<void(TTable&)>& ajustar) {
  TTable& d = *deposito_;
  // The number is written into the deposit row itself, so the copy that follows carries it.
  if (d.State() == TDataSetState::dsBrowse && !d.IsEmpty()) d.Edit();
  if (d.State() != TDataSetState::dsBrowse) {
    datos::Poner(d, "N", n);
    d.Post();
  }
  // The table holds only a picture of the preferences: they come back
  // from the line the deposit row was taken from.
  const TLineaAsig* origen = nullptr;
  // RecNo counts from 1, the vector from 0. The counts must also agree: if they differ, position k
  // may belong to another row, and the line goes in without its old preferences.
  const int k = d.RecNo() - 1;
  if (EsLineas(&t) && k >= 0 && static_cast<std::size_t>(k) < lineasDeposito_.size() &&
      lineasDeposito_.size() == static_cast<std::size_t>(d.RecordCount()) &&
      lineasDeposito_[static_cast<std::size_t>(k)].Id != NINGUNO)
    origen = &lineasDeposito_[static_cast<std::size_t>(k)];
  return InsertarFila(
      t,
      [&](TTable& x) {
        CopiarCampos(d, x);
        if (ajustar) ajustar(x);
      },
      origen);
}

// Takes a model slot, inserts and fills the row, reads it into the slot and then posts it. If the
// post is refused the insertion is cancelled and the slot given back, so table and model stay in
// step. A table without model records uses slot -1 and skips those parts. `slotHecho` is written
// only on success.
TInsercion TComandosLinea::InsertarFila(TTable& t, const std::function<void(TTable&)>& copiar,
                                        const TLineaAsig* origen, int32_t* slotHecho, int32_t preferido) {
  // The model record the row will stand for, taken before the row is
  // inserted: a row that cannot have one is not inserted.
  bool (*libre)(int32_t) = nullptr;
  int capacidad = 0;
  if (&t == &DataMod->TablaNomAsg) {
    libre = NomAsigLibreC;
    capacidad = MaxNomAsig;
  } else if (EsLineas(&t)) {
    libre = LineaLibreC;
    capacidad = MaxLineas;
  } else if (&t == &DataMod->TablaAsigProf) {
    libre = AsigProfLibreC;
    capacidad = MaxAsigProf;
  } else if (&t == &DataMod->TablaAsigDepart) {
    libre = DepartLibreC;
    capacidad = MaxLineasDepart;
  } else if (&t == &DataMod->TablaConcierto) {
    libre = ConciertoLibreC;
    capacidad = MaxConciertos;
  }
  // `preferido` wins when it is in range and free; otherwise the first free slot is taken. With
  // slot 7 preferred but in use and 2 the lowest free one, the row gets 2.
  const int32_t slot = !libre                                                      ? -1
                       : preferido >= 0 && preferido < capacidad && libre(preferido) ? preferido
                                                                                     : PrimerLibre(libre, capacidad);
  if (libre && slot < 0) return TInsercion::SinHueco;

  t.Insert();
  copiar(t);
  // The copied fields bring the ID of the record they came from, so it is replaced with the new
  // slot; otherwise two rows would claim one record.
  if (slot >= 0) datos::PonerNumero(t, "ID", slot);
  // A stored text the table's masks would refuse still comes back whole.
  datos::TMascarasApartadas mascaras(t);
  // The row is read while it is being inserted: a filter that hides it
  // once posted cannot make the reader take another row.
  if (slot >= 0) {
    if (&t == &DataMod->TablaNomAsg) {
      n_.LeerNomAsig(slot);
    } else if (EsLineas(&t)) {
      // Two tables share the LeerAsig reader, so TablaActual names the one being filled while it
      // runs and is then put back.
      TTable* actual = n_.TablaActual;
      n_.TablaActual = &t;
      n_.LeerAsig(slot);
      n_.TablaActual = actual;
      if (origen) {
        std::memcpy(LineasAsig[slot].CodPref, origen->CodPref, sizeof origen->CodPref);
        std::memcpy(LineasAsig[slot].Marcas, origen->Marcas, sizeof origen->Marcas);
      }
    } else if (&t == &DataMod->TablaAsigProf) {
      n_.LeerAsigProf(slot);
    } else if (&t == &DataMod->TablaAsigDepart) {
      n_.LeerAsigDepart(slot);
    } else if (&t == &DataMod->TablaConcierto) {
      n_.LeerConcierto(slot);
    }
  }
  bool posteada = true;
  std::string motivo;
  // Reading may have left the row already out of editing; only one still pending is posted.
  if (t.State() != TDataSetState::dsBrowse) {
    try {
      posteada = t.Post();
    } catch (const plat::dbase::EDatabaseError& e) {
      posteada = false;
      motivo = plat::Utf8AWin1252(e.what());
    }
  }
  if (!posteada) {
    // Refused: the record read for it is free again.
    t.Cancel();
    if (slot >= 0) {
      // Setting Id to NINGUNO is enough for the free tests above. A subject line is cleared whole,
      // so its slot also loses the preferences just copied into it.
      if (&t == &DataMod->TablaNomAsg) NomAsig[slot].Id = NINGUNO;
      else if (EsLineas(&t)) LiberarLineaModelo(LineasAsig[slot]);
      else if (&t == &DataMod->TablaAsigProf) FilasAsigProf[slot].Id = NINGUNO;
      else if (&t == &DataMod->TablaAsigDepart) LineasDepart[slot].Id = NINGUNO;
      else if (&t == &DataMod->TablaConcierto) Conciertos[slot].Id = NINGUNO;
    }
    v_.FilaRechazada(motivo);
    return TInsercion::Rechazada;
  }
  if (slotHecho) *slotHecho = slot;
  return TInsercion::Hecha;
}

// Moves the selected rows into a fresh deposit. A pending edit is posted first, and if that fails
// nothing is cut and the old deposit survives.
void TComandosLinea::Cortar() {
  if (!v_.HayRejilla() || !n_.TablaActual || !n_.TablaActual->Active()) return;
  TTable& t = *n_.TablaActual;
  if (t.IsEmpty()) {
    v_.DesactivarComandos();
    v_.Habilitar("MPegar", false);
    return;
  }
  if (!datos::PostearPendiente(t)) return;
  CrearDeposito();
  const TBookmark actual = t.GetBookmark();
  {
    TEscritura escritura(t);
    for (const TBookmark& b : v_.Seleccion()) {
      if (!t.GotoBookmark(b)) continue;
      // The copy comes before the deletion, after which the cursor no longer stands on this row.
      ADeposito(t);
      // A row the data module keeps is not cut: it leaves the deposit too.
      if (!BorrarFila(t)) {
        // ADeposito has just appended the row, so it is the last one; its record is dropped with
        // it to keep the two lists in step.
        deposito_->Last();
        deposito_->Delete();
        if (EsLineas(&t) && !lineasDeposito_.empty()) lineasDeposito_.pop_back();
      }
    }
    v_.VaciarSeleccion();
    if (!t.IsEmpty() && !t.GotoBookmark(actual)) t.First();
  }
  v_.Repintar();
  v_.Habilitar("MPegar", true);
  for (const char* c : {"MCortar", "MCopiar", "MRecuperarLinea", "MEnviaraDepart"})
    v_.Habilitar(c, false);
  DatosModificados = 1;
}

// Fills the deposit like Cortar but leaves the table as it was, so the data are not marked as
// modified and the cursor returns to its row.
void TComandosLinea::Copiar() {
  if (!v_.HayRejilla() || !n_.TablaActual || !n_.TablaActual->Active()) return;
  TTable& t = *n_.TablaActual;
  if (!datos::PostearPendiente(t)) return;
  CrearDeposito();
  {
    plat::dbase::TPosicionGuardada posicion(t);
    TControlesDesactivados controles(t);
    for (const TBookmark& b : v_.Seleccion())
      if (t.GotoBookmark(b)) ADeposito(t);
  }
  v_.Habilitar("MPegar", true);
  v_.Habilitar("MRecuperarLinea", false);
}

// Inserts the deposit rows in order and stops at the first that fails; those already in stay. The
// deposit is not emptied, so the same rows can be pasted again.
void TComandosLinea::Pegar() {
  if (!v_.HayRejilla() || !n_.TablaActual || !n_.TablaActual->Active() || !deposito_ ||
      EstructuraDistinta())
    return;
  TTable& t = *n_.TablaActual;
  if (!datos::PostearPendiente(t)) return;
  TTable& d = *deposito_;
  if (!d.Active()) d.Open();
  // All the pasted rows get the number of the current row, and NumerarInsertadas sorts out the
  // repeats afterwards. An empty table has no number to give.
  const std::string n = t.IsEmpty() ? std::string() : datos::Texto(t, "N");
  bool faltan = false;
  TBookmark primera;
  {
    TEscritura escritura(t);
    for (d.First(); !d.Eof(); d.Next()) {
      const TInsercion r = InsertarDesdeDeposito(t, n);
      if (r == TInsercion::Hecha) {
        // An id of 0 marks a bookmark not set yet, so only the first inserted row is remembered;
        // the cursor ends on it.
        if (primera.id == 0) primera = t.GetBookmark();
        continue;
      }
      // Only a lack of room is reported at the end: InsertarFila has already told the view about a
      // refused row.
      faltan = r == TInsercion::SinHueco;
      break;
    }
  }
  if (primera.id != 0) NumerarInsertadas(t, primera);
  v_.Habilitar("MPegar", true);
  v_.Repintar();
  DatosModificados = 1;
  if (faltan) v_.SinHueco();
}

// Deletes the selected rows without copying them to the deposit, so RecuperarLinea cannot bring
// them back.
void TComandosLinea::Borrar() {
  if (!v_.HayRejilla() || !n_.TablaActual || !n_.TablaActual->Active()) return;
  TTable& t = *n_.TablaActual;
  if (t.IsEmpty()) {
    v_.DesactivarComandos();
    return;
  }
  if (!datos::PostearPendiente(t)) return;
  // Taken by value before any deletion, because the last bookmark is still needed after the view's
  // selection is emptied.
  const std::vector<TBookmark> seleccion = v_.Seleccion();
  {
    TControlesDesactivados controles(t);
    for (const TBookmark& b : seleccion)
      if (t.GotoBookmark(b)) BorrarFila(t);
    v_.VaciarSeleccion();
    if (!t.IsEmpty() && (seleccion.empty() || !t.GotoBookmark(seleccion.back()))) t.First();
  }
  for (const char* c : {"MCortar", "MCopiar", "MPegar", "MRecuperarLinea", "MEnviaraDepart"})
    v_.Habilitar(c, false);
  if (!t.IsEmpty())
    DatosModificados = 1;
  else
    v_.DesactivarComandos();
}

// Deletes the current row and keeps it as the only one in the deposit, which is what
// RecuperarLinea puts back. With `preguntar` false the warning about a subject name in use is
// skipped, as DuplicarLinea needs: its row returns at once.
void TComandosLinea::SuprimirLinea(bool preguntar) {
  if (!v_.HayRejilla() || !n_.TablaActual || !n_.TablaActual->Active()) return;
  TTable& t = *n_.TablaActual;
  if (t.State() == TDataSetState::dsInsert) {
    // A row not stored yet is only given up.
    t.Cancel();
    return;
  }
  if (t.IsEmpty()) {
    v_.DesactivarComandos();
    v_.Habilitar("MRecuperarLinea", false);
    return;
  }
  if (!datos::PostearPendiente(t)) return;
  if (EsLineas(&t)) v_.ColumnaEdificio();
  if (&t == &DataMod->TablaNomAsg && preguntar && NomAsigUsada(IdDeFila(t))) {
    const std::string texto = Traducir(
        "SAsigUsada",
        "Hay asignaturas que usan este nombre. Si lo borra, será eliminado de ellas. Puede "
        "cambiar la abreviatura. ¿Borrar?");
    if (Mensaje(texto, plat::Utf8AWin1252("Atención"), plat::MB_YESNO | plat::MB_ICONQUESTION) !=
        plat::IDYES)
      return;
  }
  CrearDeposito();
  bool borrada = false;
  // A subject line's row and record, for the undo step its lessons' going
  // becomes once the timetable follows.
  int32_t linea = -1;
  TLineaAsig registro{};
  std::vector<std::string> campos;
  {
    TEscritura escritura(t);
    ADeposito(t);
    if (EsLineas(&t) && !lineasDeposito_.empty()) {
      // The id, the record and the texts are gathered before the deletion; afterwards the cursor
      // is on another row.
      linea = IdDeFila(t);
      registro = lineasDeposito_.back();
      for (int i = 0; i < deposito_->FieldCount(); ++i) campos.push_back(deposito_->Fields(i).AsString());
    }
    borrada = BorrarFila(t);
    v_.VaciarSeleccion();
  }
  // Only a line that really went, and that had a model record, is handed on for undoing.
  if (borrada && linea >= 0 && registro.Id != NINGUNO) SupresionPendiente(linea, registro, std::move(campos));
  if (!borrada) {
    // Nothing was suppressed: nothing is there to recover.
    DataMod->VaciarTabla(*deposito_);
    deposito_->Open();
    lineasDeposito_.clear();
    v_.Repintar();
    return;
  }
  if (v_.RejillaConexiones()) {
    AsignaClaves();
    v_.RepintarDistriConex();
  }
  v_.Repintar();
  // Recovery is not offered for a subject name, although its row is in the deposit and
  // DuplicarLinea makes use of it.
  const bool recuperable = &t != &DataMod->TablaNomAsg;
  if (recuperable) v_.Habilitar("MRecuperarLinea", true);
  DatosModificados = 1;
  DatosSinComprobar = 1;
  // Ctrl+S is also many a program's key for saving: the user is told.
  v_.Estado(TextoLineaSuprimida(recuperable));
}

// Puts back the first row of the deposit and leaves it there, so a second call inserts a second
// copy; DuplicarLinea is built on this.
void TComandosLinea::RecuperarLinea() {
  if (!v_.HayRejilla() || !n_.TablaActual || !n_.TablaActual->Active() || !deposito_ ||
      EstructuraDistinta())
    return;
  TTable& t = *n_.TablaActual;
  if (!datos::PostearPendiente(t)) return;
  TTable& d = *deposito_;
  if (!d.Active()) d.Open();
  if (d.IsEmpty()) return;
  std::string n = t.IsEmpty() ? std::string() : datos::Texto(t, "N");
  d.First();
  // A table in its numbers' order takes the row back at the number it had,
  // the rows from there on moving one down: where it was, not after the
  // row that took its place.
  const bool porNumero = t.FindField("N") && d.FindField("N") &&
                         plat::CompararSinMayusculas(t.IndexName(), "N") == 0;
  // With rows 1, 2 and 4 left and 3 in the deposit, row 4 moves to 5 and the row goes in as 3. A
  // number that is zero or blank moves nothing, and the row takes that of the current one.
  if (const long suyo = porNumero ? std::atol(datos::Texto(d, "N").c_str()) : 0; suyo > 0) {
    DesplazarNumeros(t, suyo, 1);
    n = std::to_string(suyo);
  }
  TInsercion insertada = TInsercion::Hecha;
  TBookmark fila;
  // The slot the row left, when it was a subject line.
  const long deja = EsLineas(&t) && d.FindField("ID") ? std::atol(datos::Texto(d, "ID").c_str()) : -1;
  {
    TEscritura escritura(t);
    d.First();
    insertada = InsertarDesdeDeposito(t, n);
    if (insertada == TInsercion::Hecha) fila = t.GetBookmark();
  }
  // Back before the timetable followed: its suppression is no step.
  if (insertada == TInsercion::Hecha && deja >= 0) SupresionRecuperada(static_cast<int32_t>(deja));
  if (insertada == TInsercion::Hecha) NumerarInsertadas(t, fila);
  // The keys are assigned again only while the connections grid is in view, since the regained
  // line may belong to a connection.
  if (v_.RejillaConexiones()) {
    AsignaClaves();
    v_.RepintarDistriConex();
  }
  v_.Repintar();
  if (insertada != TInsercion::Hecha) {
    if (insertada == TInsercion::SinHueco) v_.SinHueco();
    return;
  }
  DatosModificados = 1;
  DatosSinComprobar = 1;
  v_.Estado("");
}

// Puts a deleted line back into TablaAsig, whatever table is current, and returns its slot or -1.
// `campos` needs one text per field in the table's own order, as SuprimirLinea and QuitarLinea
// collect them; a different count is refused.
int32_t TComandosLinea::ReponerLinea(const std::vector<std::string>& campos, const TLineaAsig& registro) {
  if (!DataMod) return -1;
  TTable& t = DataMod->TablaAsig;
  if (!t.Active() || static_cast<int>(campos.size()) != t.FieldCount() || !datos::PostearPendiente(t)) return -1;
  // At the number it had, the rows from there on one down, as Ctrl+R puts it.
  const plat::dbase::TField* campoN = t.FindField("N");
  // The current row's number serves when the table is not in N order or the line had no number of
  // its own.
  std::string n = t.IsEmpty() || !campoN ? std::string() : datos::Texto(t, "N");
  if (campoN && plat::CompararSinMayusculas(t.IndexName(), "N") == 0)
    if (const long suyo = std::atol(campos[static_cast<std::size_t>(campoN->Index())].c_str()); suyo > 0) {
      DesplazarNumeros(t, suyo, 1);
      n = std::to_string(suyo);
    }
  int32_t slot = -1;
  TInsercion insertada = TInsercion::Hecha;
  TBookmark fila;
  {
    TEscritura escritura(t);
    // `registro` serves twice: its preferences are copied into the new record, and its Id is the
    // slot to try first.
    insertada = InsertarFila(
        t,
        [&](TTable& x) {
          for (int i = 0; i < x.FieldCount(); ++i) x.Fields(i).SetAsString(campos[static_cast<std::size_t>(i)]);
          if (x.FindField("N") && !n.empty()) datos::Poner(x, "N", n);
        },
        // Back in the record it left, when nothing took it since: the
        // undo gives back the data as they were.
        &registro, &slot, registro.Id);
    if (insertada == TInsercion::Hecha) fila = t.GetBookmark();
  }
  if (insertada == TInsercion::Hecha) NumerarInsertadas(t, fila);
  v_.Repintar();
  if (insertada != TInsercion::Hecha) {
    if (insertada == TInsercion::SinHueco) v_.SinHueco();
    return -1;
  }
  // The row the deposit holds is back: Ctrl+R would make it twice.
  if (const plat::dbase::TField* id = t.FindField("ID"); id && deposito_ && deposito_->Active() &&
                                                          !deposito_->IsEmpty() && deposito_->FindField("ID")) {
    deposito_->First();
    // The deposit still carries the ID the line had when it was deleted, so it is compared with
    // `campos` and not with the new slot.
    if (deposito_->FieldByName("ID").AsString() == campos[static_cast<std::size_t>(id->Index())]) {
      v_.Habilitar("MRecuperarLinea", false);
      v_.Estado("");
    }
  }
  DatosModificados = 1;
  DatosSinComprobar = 1;
  return slot;
}

// Deletes the line with this ID from TablaAsig without touching the deposit. The row is searched
// for by its stored text, so the cursor does not move until it is found. `campos`, if given,
// receives the field texts in the order ReponerLinea expects, and is filled before the deletion is
// known to succeed.
bool TComandosLinea::QuitarLinea(int32_t linea, std::vector<std::string>* campos) {
  if (!DataMod || linea < 0) return false;
  TTable& t = DataMod->TablaAsig;
  if (!t.Active() || !t.FindField("ID") || !datos::PostearPendiente(t)) return false;
  const int cId = t.FindField("ID")->Index();
  std::optional<TBookmark> fila;
  for (int f = 0; f < t.RecordCount() && !fila; ++f)
    if (std::atol(t.TextoFila(f, cId).c_str()) == linea) fila = t.BookmarkFila(f);
  if (!fila) return false;
  bool borrada = false;
  {
    TEscritura escritura(t);
    if (!t.GotoBookmark(*fila)) return false;
    if (campos) {
      campos->clear();
      for (int i = 0; i < t.FieldCount(); ++i) campos->push_back(t.Fields(i).AsString());
    }
    borrada = BorrarFila(t);
  }
  v_.Repintar();
  if (!borrada) return false;
  DatosModificados = 1;
  DatosSinComprobar = 1;
  return true;
}

// Renumerar works on TablaActual, so that pointer is switched to `t` for the call and then
// restored. The cursor ends on `fila`, or on the first row if it cannot be reached.
void TComandosLinea::NumerarInsertadas(TTable& t, const TBookmark& fila) {
  // Only a table shown in its numbers' order is numbered (not the concert
  // types, ordered by code).
  if (!t.Active() || !t.FindField("N") || plat::CompararSinMayusculas(t.IndexName(), "N") != 0)
    return;
  TTable* actual = n_.TablaActual;
  n_.TablaActual = &t;
  n_.Renumerar();
  n_.TablaActual = actual;
  if (!t.GotoBookmark(fila) && !t.IsEmpty()) t.First();
}

// Suppresses the row and recovers it twice: the first call gives back the original, the second
// adds the copy. This way the copy passes through the same steps as any recovered row.
void TComandosLinea::DuplicarLinea() {
  if (!v_.HayRejilla() || !n_.TablaActual || !n_.TablaActual->Active()) return;
  TTable& t = *n_.TablaActual;
  if (!datos::PostearPendiente(t)) return;
  if (t.IsEmpty()) return;
  // Only a free record for the copy lets the row be taken away first.
  const int32_t libres = [&] {
    int c = 0;
    if (&t == &DataMod->TablaNomAsg)
      for (int32_t k = 0; k < MaxNomAsig && c < 1; ++k) c += NomAsigLibreC(k);
    else if (EsLineas(&t))
      for (int32_t k = 0; k < MaxLineas && c < 1; ++k) c += LineaLibreC(k);
    else if (&t == &DataMod->TablaAsigProf)
      for (int32_t k = 0; k < MaxAsigProf && c < 1; ++k) c += AsigProfLibreC(k);
    else if (&t == &DataMod->TablaAsigDepart)
      for (int32_t k = 0; k < MaxLineasDepart && c < 1; ++k) c += DepartLibreC(k);
    else if (&t == &DataMod->TablaConcierto)
      for (int32_t k = 0; k < MaxConciertos && c < 1; ++k) c += ConciertoLibreC(k);
    else
      c = 1;
    return c;
  }();
  if (libres < 1) {
    v_.SinHueco();
    return;
  }
  const std::size_t antes = static_cast<std::size_t>(t.RecordCount());
  SuprimirLinea(false);
  // The same number of rows means the deletion was refused; recovering now would add rows nobody
  // asked for.
  if (static_cast<std::size_t>(t.RecordCount()) == antes) return;
  RecuperarLinea();
  RecuperarLinea();
}

// Copies the current line once for every other teacher (modo 1) or group (modo 2), changing only
// that field besides N and ID. Any other modo does nothing.
void TComandosLinea::ReplicarLinea(int modo) {
  if (!v_.HayRejilla() || n_.TablaActual != &DataMod->TablaAsig || !n_.TablaActual->Active())
    return;
  TTable& t = *n_.TablaActual;
  if (!datos::PostearPendiente(t)) return;
  if (t.IsEmpty() || (modo != 1 && modo != 2)) return;
  const TBookmark actual = t.GetBookmark();
  CrearDeposito();
  TEntidad* arr = modo == 1 ? Profes : Grupos;
  const int32_t cuenta = modo == 1 ? NumProfes : NumGrupos;
  const int capacidad = modo == 1 ? MaxProfes : MaxGrupos;
  const char* campo = modo == 1 ? "PROF" : "GRUP";
  bool faltan = false;
  {
    TControlesDesactivados controles(t);
    ADeposito(t);
    const std::string propio = datos::Texto(t, campo);
    const std::string n = datos::Texto(t, "N");
    TEscribiendoTablas guarda;
    for (int32_t i = 0; arr && i < cuenta && i < capacidad; ++i) {
      // Ids from INDETERMINADO up do not stand for a real teacher or group and get no copy.
      if (arr[i].Id >= INDETERMINADO) continue;
      const std::string abrev(plat::TextoCampo(arr[i].Abrev));
      // The line's own teacher or group already has it; a copy would be a duplicate.
      if (abrev == propio) continue;
      deposito_->First();
      // The first failure ends the run, and the copies already made stay in the table.
      const TInsercion r =
          InsertarDesdeDeposito(t, n, [&](TTable& x) { datos::Poner(x, campo, abrev); });
      if (r == TInsercion::Hecha) continue;
      faltan = r == TInsercion::SinHueco;
      break;
    }
    t.GotoBookmark(actual);
  }
  v_.Repintar();
  DatosModificados = 1;
  DatosSinComprobar = 1;
  if (faltan) v_.SinHueco();
}

// ------------------------------------------------------------ the Pr/Gr/As buffer

void LiberarLineaModelo(TLineaAsig& l) {
  std::memset(&l, 0, sizeof l);
  // Zero would be a valid index, so the ids are set to NINGUNO after the zero fill; Id is the one
  // that marks the slot as free.
  l.Id = l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = NINGUNO;
  l.NCon = l.NConFlex = l.NivelCon = static_cast<int16_t>(NINGUNO);
  // Neutral marks, as a line's that never had any: a line typed into the
  // slot keeps them.
  std::memset(l.Marcas, '.', sizeof l.Marcas);
}

// The first round leaves out the slots LineaPorReponer reports, so that a line waiting to return
// can find its own place. Only when no other is free does the second round take one of those. -1
// means the array is full or absent.
int32_t PrimeraLineaLibre() {
  if (!LineasAsig) return -1;
  for (int vuelta = 0; vuelta < 2; ++vuelta)
    for (int32_t i = 0; i < MaxLineas; ++i)
      if (LineasAsig[i].Id == NINGUNO && (vuelta == 1 || !LineaPorReponer(i))) return i;
  return -1;
}

TBufferPGA::TBufferPGA() { std::memset(&LineaCopiada, 0, sizeof LineaCopiada); }

namespace {
// Rows and columns of the grid count from 1 here; a cell in row 0 or column 0 holds no line.
bool CeldaValida(const TCeldaPGA& c) { return c.fila >= 1 && c.columna >= 1; }
bool LineaValida(int32_t l) {
  return LineasAsig && l >= 0 && l < MaxLineas && LineasAsig[l].Id != NINGUNO;
}
void PonerAbrev(TLineaAsig& l, TTipoPGA tipo, const std::string& abrev) {
  switch (tipo) {
    case TTipoPGA::Profesor: plat::CopiarCampo(l.Prof, abrev); break;
    case TTipoPGA::Grupo: plat::CopiarCampo(l.Grup, abrev); break;
    case TTipoPGA::Asignatura: plat::CopiarCampo(l.Asig, abrev); break;
  }
}
}  // namespace

// The buffer is emptied before the cell's line is checked, so copying an empty cell leaves nothing
// to paste. Forgetting cortada_ makes the next paste a new line instead of the return of one cut
// earlier.
TResultadoPGA TBufferPGA::Copiar(const TCeldaPGA& c) {
  TResultadoPGA r;
  if (!CeldaValida(c)) return r;
  std::memset(&LineaCopiada, 0, sizeof LineaCopiada);
  cortada_ = -1;
  if (!LineaValida(c.linea)) return r;
  LineaCopiada = LineasAsig[c.linea];
  r.habilitarPegar = true;
  return r;
}

TResultadoPGA TBufferPGA::Cortar(const TCeldaPGA& c) {
  // Copiar resets cortada_, so the slot can be noted only after it.
  TResultadoPGA r = Copiar(c);
  if (!r.habilitarPegar) return r;
  // The sessions of the timetable still name the slot until they are
  // rebuilt; they are the line's again if it is pasted back into it.
  marcaCortada_ = LineaApartada(c.linea);
  cortada_ = c.linea;
  LiberarLineaModelo(LineasAsig[c.linea]);
  r.celdaVaciada = true;
  r.modificados = true;
  return r;
}

// Puts the buffer's line in the cell. The cell's row and column overwrite two of its three
// abbreviations and the third stays: under group 1A in the row of teacher AB, the line keeps its
// subject.
TResultadoPGA TBufferPGA::Pegar(const TCeldaPGA& c) {
  TResultadoPGA r;
  if (!Vacio() && CeldaValida(c) && LineasAsig) {
    // The line cut goes back to its own slot while it is free: the same
    // line, moved; any other paste is a new line.
    int32_t i = cortada_ >= 0 && cortada_ < MaxLineas && LineasAsig[cortada_].Id == NINGUNO
                    ? cortada_
                    : -1;
    if (i >= 0) LineaRepuesta(i, marcaCortada_);
    // The return to the old slot happens once. The buffer stays full, so the next paste takes a
    // free slot and makes another line.
    cortada_ = -1;
    if (i < 0) i = PrimeraLineaLibre();
    if (i < 0) {
      r.sinHueco = true;
      return r;
    }
    // NumLineas must stay above the highest slot in use, or loops over the lines would miss this
    // one.
    if (NumLineas <= i) NumLineas = i + 1;
    TLineaAsig& l = LineasAsig[i];
    l = LineaCopiada;
    // The copied record still has the Id of the line it came from.
    l.Id = i;
    PonerAbrev(l, c.tipoColumna, c.abrevColumna);
    PonerAbrev(l, c.tipoFila, c.abrevFila);
    r.lineaNueva = i;
  }
  r.modificados = true;
  return r;
}

// Removes the cell's line and also empties the buffer, so nothing copied or cut before can be
// pasted afterwards.
TResultadoPGA TBufferPGA::Borrar(const TCeldaPGA& c) {
  TResultadoPGA r;
  if (!CeldaValida(c)) return r;
  std::memset(&LineaCopiada, 0, sizeof LineaCopiada);
  cortada_ = -1;
  if (LineaValida(c.linea)) {
    // Called while the record is still whole; the next line wipes it.
    LineaSuprimida(c.linea);
    LiberarLineaModelo(LineasAsig[c.linea]);
    r.celdaVaciada = true;
  }
  r.modificados = true;
  return r;
}

// ------------------------------------------------------------ filter

TAvisoFiltro AvisoFiltro(int condiciones) {
  TAvisoFiltro a;
  // A negative count is treated like zero. The button and the bar are always opposites: one is on
  // when the other is off.
  if (condiciones <= 0) {
    a.texto = Traducir("SFiltDesAct", "Filtro desactivado");
    a.botonActivo = false;
    a.barraVisible = true;
  } else {
    a.texto = Traducir("SFiltAct", "Filtro activado");
    a.botonActivo = true;
    a.barraVisible = false;
  }
  return a;
}

// ------------------------------------------------------------ menu rules

std::vector<std::pair<std::string, bool>> ComandosGenerar(bool solucionCargada, bool hayErrores) {
  // Moving or placing single lessons needs a loaded solution to work on as well as data without
  // errors; the second group below starts from the data and needs only the latter.
  const bool mover = solucionCargada && !hayErrores;
  std::vector<std::pair<std::string, bool>> r;
  for (const char* n : {"MMover", "MPonerNoColocadas", "MPonerEditada", "MMoverNoCondic",
                        "MMoverMarcadas", "MMoverEditada", "MReorganizarSistema", "MPonerActual"})
    r.emplace_back(n, mover);
  // Placing the marked subjects builds on the data as they stand: refused
  // with errors like a whole run.
  for (const char* n : {"MAsistenteGenerar", "MPonerTodas", "MPonerAsigMarcadas"})
    r.emplace_back(n, !hayErrores);
  return r;
}

// Unlike ComandosGenerar it takes no account of errors. MPonerAsigMarcadas is not in its list, so
// a caller applying the list leaves that command as it was.
std::vector<std::pair<std::string, bool>> ComandosActivacion(bool solucionCargada) {
  std::vector<std::pair<std::string, bool>> r;
  for (const char* n : {"MMover", "MPonerNoColocadas", "MPonerEditada", "MMoverNoCondic",
                        "MMoverMarcadas", "MMoverEditada", "MReorganizarSistema", "MPonerActual"})
    r.emplace_back(n, solucionCargada);
  for (const char* n : {"MAsistenteGenerar", "MPonerTodas"}) r.emplace_back(n, true);
  return r;
}
