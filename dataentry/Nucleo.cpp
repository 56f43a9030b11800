/*
 * Gives the data frame its common ground: tab names, sort orders, field access that tolerates
 * missing fields, and the link through which table events reach the frame. Constructing a
 * TNucleoDatos installs its TEnlace and remembers the link that was there; calls on the link are
 * then forwarded to the object, and its answers about tab and order follow PestanaActual.
 * Destruction puts the remembered link back. SlotPropio decides which model slot a row reads into,
 * and renumbers the row when its ID is repeated.
 */
#include "dataentry/Nucleo.h"

#include <cstring>

#include "dataentry/Celdas.h"
#include "dataentry/Comun.h"
#include "model/K.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/modulo.h"

// ------------------------------------------------------------ tabs and orders

namespace {
// Indexed by the value of TPestana, so the names must stay in the order of the enumeration.
const char* const NombresPestanas[NumPestanas] = {
    "TabNomAsg", "TabProfes", "TabGrupos",   "TabAulas",  "TabDepart", "TabPGA",
    "TabAsig",   "TabAsigProf", "TabConex", "TabResPref", "TabComent", "TabConcierto"};
}  // namespace

const char* NombrePestana(TPestana p) {
  const int i = static_cast<int>(p);
  // Ninguna is 12, one past the last name, and gives an empty text.
  return i >= 0 && i < NumPestanas ? NombresPestanas[i] : "";
}

TPestana PestanaDeNombre(std::string_view nombre) {
  for (int i = 0; i < NumPestanas; ++i)
    if (nombre == NombresPestanas[i]) return static_cast<TPestana>(i);
  return TPestana::Ninguna;
}

std::string OrdenNomAsg = "ABREV", OrdenAsigProf = "ASIG", OrdenAsig = "ASIG",
            OrdenEstructProf = "ASIG", OrdenEstructGrup = "ASIG", OrdenEstructAula = "ASIG",
            OrdenConex = "ASIG", OrdenAsigDepart = "ASIG";

void ReiniciarOrdenes() {
  // Repeats the initial values of the definitions above; a change in one place is needed in the
  // other.
  OrdenNomAsg = "ABREV";
  OrdenAsigProf = OrdenAsig = OrdenEstructProf = OrdenEstructGrup = OrdenEstructAula =
      OrdenConex = OrdenAsigDepart = "ASIG";
}

// References, not copies: a write through either name changes the same variable.
int32_t& DatosSinComprobar = CambiosSinValidar;
int32_t& LineasModificadas = CambiosPestana;

// ------------------------------------------------------------ small helpers

long DigitosIniciales(std::string_view texto) {
  long v = 0;
  for (char c : texto) {
    if (c < '0' || c > '9') break;
    // Tested before multiplying, so v stays below 1000000010 and fits a 32-bit long. "12345678901"
    // stops after nine digits and gives 123456789.
    if (v > 100000000) break;  // far beyond every field's range
    v = v * 10 + (c - '0');
  }
  return v;
}

int32_t IdDeFila(TTable& t) {
  plat::dbase::TField* f = t.FindField("ID");
  if (!f || f->IsNull()) return -1;
  try {
    // Read as a double so that the range is tested before the conversion to 32 bits. A fraction is
    // dropped: 3.7 gives 3.
    const double v = f->AsFloat();
    if (v < 0 || v > 1e9) return -1;
    return static_cast<int32_t>(v);
  } catch (const plat::dbase::EDatabaseError&) {
    return -1;
  }
}

namespace datos {

std::string Texto(TTable& t, const char* campo) {
  plat::dbase::TField* f = t.FindField(campo);
  if (!f) return {};
  // Padding at the end is removed; leading blanks stay.
  std::string s = f->AsString();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

long Numero(TTable& t, const char* campo) {
  plat::dbase::TField* f = t.FindField(campo);
  if (!f || f->IsNull()) return 0;
  try {
    return f->AsInteger();
  } catch (const plat::dbase::EDatabaseError&) {
    // A field whose content is no integer still counts by its leading digits, so "12a" gives 12
    // and "a1" gives 0.
    return DigitosIniciales(f->AsString());
  }
}

void Poner(TTable& t, const char* campo, std::string_view valor) {
  // A field the table does not have is skipped without an error.
  if (plat::dbase::TField* f = t.FindField(campo)) f->SetAsString(valor);
}

void PonerNumero(TTable& t, const char* campo, long valor) {
  if (plat::dbase::TField* f = t.FindField(campo)) f->SetAsInteger(valor);
}

bool PostearPendiente(TTable& t) {
  if (!t.Active()) return true;
  // True means that nothing is left pending, so a closed or browsing table counts as done.
  if (t.State() != plat::dbase::TDataSetState::dsEdit &&
      t.State() != plat::dbase::TDataSetState::dsInsert)
    return true;
  // The four line tables ask DejarLineaIntacta first; when it accepts, the row is settled and Post
  // is not called.
  if (DataMod &&
      (&t == &DataMod->TablaAsig || &t == &DataMod->TablaAsigEstruct ||
       &t == &DataMod->TablaAsigDepart || &t == &DataMod->TablaAsigProf) &&
      DejarLineaIntacta(t))
    return true;
  try {
    // An event that refuses the row says why itself.
    return t.Post();
  } catch (const plat::dbase::EDatabaseError& e) {
    // The typed value stays in the row, for the user to correct.
    Mensaje(plat::Utf8AWin1252(e.what()) + "\n" +
                Traducir("SEdicionPendiente", "La edición sigue abierta para que pueda corregirla."),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
    return false;
  }
}

void Abrir(TTable& t) {
  if (!t.Active()) t.Open();
}

void Indice(TTable& t, const std::string& indice) {
  try {
    t.SetIndexName(indice);
  } catch (const plat::dbase::EDatabaseError&) {
    // An index that cannot be set falls back to order N. An error in this second call reaches the
    // caller.
    t.SetIndexName("N");
  }
}

// True without a data module as well, so callers test DataMod themselves.
bool TablasLegibles() { return !DataMod || DataMod->TablasConHorario; }

void Vaciar(TTable& t) {
  t.Close();
  if (DataMod) DataMod->VaciarTabla(t);
}

// Takes the edit masks off for as long as the object lives. Only masks with text are remembered,
// and a closed table has none to set aside.
TMascarasApartadas::TMascarasApartadas(TTable& t) : t_(t) {
  for (int i = 0; t.Active() && i < t.FieldCount(); ++i) {
    plat::dbase::TField& f = t.Fields(i);
    const std::string m = f.EditMask();
    if (m.empty()) continue;
    mascaras_[f.FieldName()] = m;
    f.SetEditMask("");
  }
}

TMascarasApartadas::~TMascarasApartadas() {
  // Put back by field name through the table, so no field pointer is held in the meantime.
  for (const auto& [campo, m] : mascaras_) t_.Presentacion(campo).mascara = m;
}

}  // namespace datos

// ------------------------------------------------------------ the link the events use

class TNucleoDatos::TEnlace : public TEnlaceMarcoDatos {
 public:
  explicit TEnlace(TNucleoDatos& n) : n_(n) {}
  TPestanaMarco PestanaActiva() const override {
    switch (n_.PestanaActual) {
      case TPestana::Profes: return TPestanaMarco::Profes;
      case TPestana::Grupos: return TPestanaMarco::Grupos;
      case TPestana::Aulas: return TPestanaMarco::Aulas;
      case TPestana::Conex: return TPestanaMarco::Conex;
      // The events tell just these four tabs apart; the rest are one case.
      default: return TPestanaMarco::Otra;
    }
  }
  void ActualizarPreferencias() override { n_.ActualizarPreferencias(); }
  void LeerProf(int32_t k) override { n_.LeerProf(k); }
  void LeerGrup(int32_t k) override { n_.LeerGrup(k); }
  void LeerAula(int32_t k) override { n_.LeerAula(k); }
  void GrabarAsig() override { n_.GrabarAsig(); }
  void GrabarAsigProf() override { n_.GrabarAsigProf(); }
  std::string OrdenAsig() const override {
    switch (n_.PestanaActual) {
      case TPestana::Profes: return OrdenEstructProf;
      case TPestana::Grupos: return OrdenEstructGrup;
      case TPestana::Aulas: return OrdenEstructAula;
      case TPestana::Conex: return OrdenConex;
      // The qualifier is needed: inside this class the plain name is the method, which hides the
      // global order.
      default: return ::OrdenAsig;
    }
  }
  plat::dbase::TTable* TablaActual() const override { return n_.TablaActual; }
  void AjustarPaneles() override { n_.AjustarPanelesMain(); }
  std::string TextoFiltro(TFiltroMarco f) const override { return n_.TextoFiltro(f); }
  std::string TextoLFlex() const override { return n_.TextoLFlex(); }
  void MostrarPanelFiltro(bool v) override { n_.MostrarPanelFiltro(v); }
  void HabilitarFiltros(bool v) override { n_.HabilitarFiltros(v); }
  void VaciarCajasFiltro() override { n_.VaciarCajasFiltro(); }
  void ReiniciarDialogoFiltro() override { n_.ReiniciarDialogoFiltro(); }
  void MostrarPestanaAsig() override { n_.MostrarPestanaAsig(); }
  void MostrarPestanaAsigProf() override { n_.MostrarPestanaAsigProf(); }
  void TotalesDepart() override { n_.TotalesDepart(); }

 private:
  TNucleoDatos& n_;
};

TNucleoDatos::TNucleoDatos() : enlace_(std::make_unique<TEnlace>(*this)) {
  // The link stores a reference to this object, so it has to be withdrawn before the object goes.
  previo_ = InstalarEnlaceMarcoDatos(enlace_.get());
}

TNucleoDatos::~TNucleoDatos() {
  // Only our own link is taken away; one installed after it stays.
  if (&EnlaceMarcoDatos() == enlace_.get()) InstalarEnlaceMarcoDatos(previo_);
}

// Returns `id` when no other row holds it. Otherwise the row moves: with two rows of ID 2, a
// capacity of 5 and slots 0 and 1 taken, it gets 3 if that slot is free.
int32_t TNucleoDatos::SlotPropio(TTable& t, int32_t id, int capacidad, bool (*libre)(int32_t)) {
  if (id < 0 || id >= capacidad) return -1;
  // The bookmark tells the row apart from the others, so its own ID is not taken for a repetition.
  const plat::dbase::TBookmark propia = t.GetBookmark();
  const auto repetidaEn = [&propia, id](TTable& filas) {
    // Without an ID field the loop never runs and nothing counts as repeated.
    const int campo = filas.FindField("ID") ? filas.FindField("ID")->Index() : -1;
    for (int f = 0; campo >= 0 && f < filas.RecordCount(); ++f) {
      if (filas.BookmarkFila(f) == propia) continue;
      const std::string texto = filas.TextoFila(f, campo);
      std::size_t p = 0;
      while (p < texto.size() && texto[p] == ' ') ++p;
      // DigitosIniciales also gives 0 for a text without digits; the digit test keeps a row with
      // "abc" from counting as ID 0.
      if (p < texto.size() && DigitosIniciales(texto.substr(p)) == id &&
          texto[p] >= '0' && texto[p] <= '9')
        return true;
    }
    return false;
  };
  bool repetida = false;
  if (t.VeTodas()) {
    // Its own rows are all of them: a second cursor would write the whole
    // file out again on closing, once per row a renumbering posts.
    repetida = repetidaEn(t);
  } else {
    // This table does not show all its rows, and a repetition may be among the hidden ones, so a
    // second cursor looks through the file.
    TTable otra;
    otra.DatabaseName = t.DatabaseName;
    otra.TableName = t.TableName;
    try {
      otra.Open();
      repetida = repetidaEn(otra);
      otra.Close();
    } catch (const plat::dbase::EDatabaseError&) {
      // When the file cannot be searched, the ID is taken as it is.
      return id;
    }
  }
  if (!repetida) return id;
  for (int32_t k = 0; k < capacidad; ++k) {
    if (k == id || !libre(k)) continue;
    // A browsing row is opened, changed and posted here. In an edit already under way just the
    // field changes, and the post is left to whoever began it.
    const bool editando = t.State() != plat::dbase::TDataSetState::dsBrowse;
    TEscribiendoTablas guarda;
    if (!editando) t.Edit();
    t.FieldByName("ID").SetAsInteger(k);
    if (!editando) datos::PostearPendiente(t);
    return k;
  }
  return -1;
}
