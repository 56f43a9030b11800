// The subject lines' quick filter, the subject-name lookups narrowed by
// level and course, and the guard on used activities.
#include <QComboBox>

#include "checks/Error.h"
#include "dataentry/Comun.h"
#include "dataentry/Datos.h"
#include "dataentry/FiltroAsig.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/qt/BuscaDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/Principal.h"
#include "storage/modulo.h"

namespace {

// A box's text as typed, blanks included.
std::string Tecleado(const QComboBox* c) {
  // Table text is Windows-1252 while the box holds Unicode, so the text is converted before it is
  // compared; a box not built yet counts as blank.
  return c ? plat::Utf8AWin1252(c->currentText().toStdString()) : std::string();
}

}  // namespace

// Hooks the filter boxes and the lookups to their handlers. The two buttons of the first lookup
// share the combo's Tag and EstadoNomAsg, both reset when the lookup is entered, so a press works
// from what that entry left.
void TMarcoDatos::EnlazarFiltroAsig() {
  for (QComboBox* c : {CBAsigFiltro, CBProfFiltro, CBGrupFiltro, CBAulaFiltro, CBConexFiltro})
    connect(c, &QComboBox::editTextChanged, this, [this] { CBFiltroChange(); });
  wwDBLookupComboDlgNomAsg->OnEnter = [this](plat::TDBLookupCombo& c) {
    wwDBLookupComboDlgNomAsgEnter(c);
  };
  wwDBLookupComboDlgNomAsg->OnUserButton1Click = [](plat::TDBLookupCombo& c, TTable& lista) {
    PulsarTodo(lista, c.Tag);
  };
  wwDBLookupComboDlgNomAsg->OnUserButton2Click = [this](plat::TDBLookupCombo& c, TTable& lista) {
    PulsarNivelCurso(lista, EstadoNomAsg, c.Tag, DataMod->TablaGrupList);
  };
  wwDBLookupComboDlgNomAsg2->OnEnter = [this](plat::TDBLookupCombo& c) {
    wwDBLookupComboDlgNomAsg2Enter(c);
  };
  wwDBLookupComboDlgNomActiv->OnEnter = [](plat::TDBLookupCombo& c) {
    // The filter is switched off before its text is replaced and switched on again last, so the
    // rows are selected by the new expression only.
    if (TTable* l = c.ListaTabla()) {
      l->SetFiltered(false);
      l->SetFilter(FiltroActividades);
      l->SetFiltered(true);
    }
  };
  enlaceActiv_ = DataMod->TablaNomAsg.AnadirEnlace([this](TTable& t, plat::dbase::TField* f) {
    if (f && f->FieldName() == "ACTIV") DBGridNomAsgFieldChanged(t);
  });
}

// Works on a local table and hands it to TablaMatIB only at the end. A missing file, a missing
// field or a failed opening returns earlier and leaves TablaMatIB as it was.
void TMarcoDatos::AbrirMatIB() {
  const std::filesystem::path archivo =
      plat::BuscarArchivo(plat::DirKtemp(DirPrograma), "MATIB.DBF");
  if (!std::filesystem::exists(archivo)) return;
  auto t = std::make_unique<TTable>();
  t->DatabaseName = archivo.parent_path().string();
  t->TableName = archivo.filename().string();
  try {
    t->Open();
    for (const char* campo : {"ABREV", "NIVEL", "CURSO"})
      if (!t->FindField(campo)) return;
    // The index only gives the order of the list, so a file without it is still accepted.
    try {
      t->SetIndexName("ABREV");
    } catch (const plat::dbase::EDatabaseError&) {
    }
  } catch (const plat::dbase::EDatabaseError&) {
    // A damaged file offers no narrowing.
    return;
  }
  TablaMatIB = std::move(t);
}

// Looks at the disk on each call and says nothing about TablaMatIB: a file that exists but could
// not be opened gives true together with a null table. ListaNomAsig treats that case differently
// from having no file at all.
bool TMarcoDatos::HayArchivoMatIB() const {
  return std::filesystem::exists(plat::BuscarArchivo(plat::DirKtemp(DirPrograma), "MATIB.DBF"));
}

void TMarcoDatos::FiltrarAsig() {
  if (!DataMod || !CBAsigFiltro) return;
  TTable& t = DataMod->TablaAsig;
  if (!t.Active()) return;
  const std::string e =
      FiltroRapido({Tecleado(CBAsigFiltro), Tecleado(CBProfFiltro), Tecleado(CBGrupFiltro),
                    Tecleado(CBAulaFiltro), Tecleado(CBConexFiltro)});
  // Without a condition the filter dialog's own filter stays.
  if (e.empty()) {
    // Rows are shown in full only when the dialog has no conditions either; otherwise clearing the
    // last box would also drop the dialog's filter.
    if (CondicionesFiltro.empty()) t.SetFiltered(false);
    return;
  }
  // The boxes and the dialog never filter together: the dialog's conditions, its record callback
  // and its menu mark are all dropped before the boxes' expression goes in.
  t.SetFiltered(false);
  CondicionesFiltro.clear();
  MostrarBotonFiltro();
  t.OnFilterRecord = nullptr;
  HabilitarComando("MFiltro", false);
  t.SetFilter(e);
  t.SetFiltered(true);
}

void TMarcoDatos::CBFiltroChange() {
  // Box changes made while the window is being built or while the program writes the tables are
  // ignored, as are those on another page.
  if (!creado_ || EscribiendoTablas() || PestanaActual != TPestana::Asig) return;
  TTable& t = DataMod->TablaAsig;
  // A filter can hide the row being edited, so the row is posted first; if it is refused, the
  // filter is left alone.
  if (!datos::PostearPendiente(t)) return;
  // The commit's checks write their rows again.
  ::VaciarTablaErrores();
  GuardarPestana();
  // Errors found while committing the page stop here, so the rows they refer to are not filtered
  // away.
  if (ErroresAsig) return;
  FiltrarAsig();
  datos::Indice(t, OrdenAsig);
  Renumerar();
  if (t.Filtered() && CondicionesFiltro.empty()) HabilitarComando("MFiltro", false);
  // The rows were laid out again without a row change being heard.
  ActualizarPreferencias();
}

void TMarcoDatos::wwDBLookupComboDlgNomAsgEnter(plat::TDBLookupCombo& c) {
  c.Tag = 0;
  if (TTable* l = c.ListaTabla()) {
    l->SetFiltered(false);
    if (l->Active()) l->First();
  }
  c.botonUsuario1 = plat::Win1252AUtf8(Traducir("STodo", "Todo"));
  c.botonUsuario2 = plat::Win1252AUtf8(Traducir("SNivCur", "Niv<-->NivCur"));
  // Forgets the previous entry, so a level or course found for another group cannot narrow this
  // one.
  EstadoNomAsg = {};
  const auto grup = [](TTable& t) {
    return t.Active() && !t.IsEmpty() ? datos::Texto(t, "GRUP") : std::string();
  };
  switch (PestanaActual) {
    case TPestana::Grupos:
      if (wwDBEditAbrevGrup) EstadoNomAsg.grupo = wwDBEditAbrevGrup->Texto();
      break;
    case TPestana::Profes:
    case TPestana::Aulas: EstadoNomAsg.grupo = grup(DataMod->TablaAsigEstruct); break;
    case TPestana::Asig: EstadoNomAsg.grupo = grup(DataMod->TablaAsig); break;
    case TPestana::AsigProf:
      EstadoNomAsg.nivel = datos::Texto(DataMod->TablaAsigProf, "NIVEL");
      EstadoNomAsg.curso = datos::Texto(DataMod->TablaAsigProf, "CURSO");
      break;
    default: break;
  }
  // Without a group both button texts are emptied and the lookup keeps its own list, already
  // unfiltered above.
  if (EstadoNomAsg.grupo.empty()) {
    c.botonUsuario1.clear();
    c.botonUsuario2.clear();
    return;
  }
  if (TTable* l = ListaNomAsig(EstadoNomAsg, HayArchivoMatIB(), DataMod->TablaNomAsgList,
                               TablaMatIB.get(), DataMod->TablaGrupList))
    c.SetListaTabla(l);
}

void TMarcoDatos::wwDBLookupComboDlgNomAsg2Enter(plat::TDBLookupCombo& c) {
  if (TTable* l = c.ListaTabla()) l->SetFiltered(false);
  if (!HayArchivoMatIB()) return;
  TTable& nombres = DataMod->TablaNomAsgList;
  // The full list of names goes in first, so each early return below leaves a usable list.
  c.SetListaTabla(&nombres);
  nombres.SetFiltered(false);
  if (!TablaMatIB || !TablaMatIB->Active()) return;
  // The narrowing of an earlier entry is lifted before IsEmpty, which has to judge the whole file.
  TablaMatIB->SetFiltered(false);
  if (TablaMatIB->IsEmpty()) return;
  // The department line's own level and course.
  const std::string nivel = datos::Texto(DataMod->TablaAsigDepart, "NIVEL");
  const std::string curso = datos::Texto(DataMod->TablaAsigDepart, "CURSO");
  if (nivel.empty() || curso.empty()) {
    nombres.SetFilter(FiltroActividades);
    nombres.SetFiltered(true);
    return;
  }
  TablaMatIB->SetFilter(FiltroMatIB(nivel, curso));
  TablaMatIB->SetFiltered(true);
  c.SetListaTabla(TablaMatIB.get());
}

void TMarcoDatos::DBGridNomAsgFieldChanged(TTable& t) {
  if (EscribiendoTablas() || revisandoActividad_ || !t.Active()) return;
  // In browse state the value changed because another row was reached, not because somebody edited
  // it.
  if (t.State() == plat::dbase::TDataSetState::dsBrowse) return;
  if (datos::Texto(t, "ACTIV") != "0") return;
  const int32_t id = static_cast<int32_t>(datos::Numero(t, "ID"));
  if (!ActividadUsada(id)) return;
  // Setting the field notifies this same handler again; the flag makes that nested call return at
  // once.
  revisandoActividad_ = true;
  t.FieldByName("ACTIV").SetAsString("1");
  revisandoActividad_ = false;
  Mensaje("Actividad usada, no se puede desactivar", TitulosMensaje[0],
          plat::MB_OK | plat::MB_ICONWARNING);
}
