// The data frame's editing events: the grids' cell changes, the
// connections navigator, the error list's double-click and splitter, the
// entity navigators (moves, insert, search, delete confirmation) and the
// frame's answers to the data module and the checks.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QListWidget>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

#include "checks/Error.h"
#include "dataentry/Celdas.h"
#include "dataentry/Comun.h"
#include "dataentry/Conexiones.h"
#include "dataentry/Datos.h"
#include "dataentry/Errores.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "storage/modulo.h"

using plat::TBotonNavegador;
using plat::TDBGrid;
using plat::dbase::TDataSetState;

namespace {

// Box text arrives as Unicode, possibly padded with blanks. It is trimmed and turned into
// Windows-1252, the encoding used on the tables' side, so a box holding only blanks reads as
// empty.
std::string DeCaja(const QString& t) { return plat::Utf8AWin1252(t.trimmed().toStdString()); }

}  // namespace

// Gives the grids, navigators, error list and splitter their handlers. It is meant to run once:
// the entity tables' AfterScroll is wrapped around whatever was there before, so a second run
// would wrap its own wrapper and do the work twice for each scroll.
void TMarcoDatos::EnlazarEdicion() {
  DBGridAsig->OnCellChanged = [this](TDBGrid&) { DBGridAsigCellChanged(); };
  for (TDBGrid* g : {DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex})
    g->OnCellChanged = [this](TDBGrid&) { DBGridAsigEstructCellChanged(); };
  DBGridAsigDeProf->OnCellChanged = [this](TDBGrid&) { DBGridAsigDeProfCellChanged(); };
  DBGridAsigDepart->OnCellChanged = [this](TDBGrid&) { DBGridAsigDepartCellChanged(); };
  for (TDBGrid* g : RejillasLineas())
    g->OnFieldChanged = [this](TDBGrid& grid, plat::dbase::TField&) { PostearCorreccion(grid); };

  DataMod->TablaConex.AfterScroll = [this](TTable&) { DataSourceConexDataChange(); };
  gridErrores->OnDblClick = [this](TDBGrid&) { gridErroresDblClick(); };
  connect(SplitErrores, &QSplitter::splitterMoved, this, [this] { SplitErroresResize(); });

  const std::string confirmar =
      plat::Win1252AUtf8(Traducir("SwwBorrarRegistro", "¿Borrar registro actual?"));
  const struct {
    plat::TDBNavigator* nav;
    TPestana p;
  } navegadores[] = {{wwDBNavigator1, TPestana::Profes},
                     {wwDBNavigator2, TPestana::Grupos},
                     {wwDBNavigator3, TPestana::Aulas}};
  for (const auto& n : navegadores) {
    // The handlers outlive the local array, so they capture their own copy of the tab instead of a
    // reference into it.
    const TPestana p = n.p;
    n.nav->SetTextoConfirmarBorrado(confirmar);
    n.nav->OnClick = [this, p](plat::TDBNavigator&, TBotonNavegador b) {
      // Insert is taken out first because it has its own focus rule for each tab. The comparison
      // with nbLast relies on the enum listing the move buttons before the others. Search passes
      // through wwDBNavigatorClick only for teachers; the lookup itself comes through OnSearch.
      if (b == TBotonNavegador::nbInsert) {
        if (p == TPestana::Profes) wwDBNavigator1InsertClick();
        else if (p == TPestana::Grupos) wwNavButton7Click();
        else wwNavButton21Click();
      } else if (b <= TBotonNavegador::nbLast ||
                 (p == TPestana::Profes && b == TBotonNavegador::nbSearch)) {
        wwDBNavigatorClick(p);
      }
    };
    n.nav->OnSearch = [this, p](plat::TDBNavigator&) { BuscarEntidadNavegador(p); };
    // The edits follow the row reached, whatever moved the table.
    TTable& t = *n.nav->Tabla();
    // Any earlier handler of the table is kept and called first, so that what it updates is ready
    // before the edits are enabled or disabled for the new row.
    auto previo = t.AfterScroll;
    t.AfterScroll = [this, p, previo](TTable& x) {
      if (previo) previo(x);
      // Scrolls made before the frame is built, by code writing the tables, or on a tab that is
      // not the current one leave the edits alone.
      if (creado_ && !EscribiendoTablas() && PestanaActual == p) {
        HabilitarEdicionesEntidad(p);
        ActualizarPreferencias();
      }
    };
  }
  wwDBNavigatorConex->OnSearch = [this](plat::TDBNavigator&) {
    if (GrillaActual) GrillaActual->SetCampoSeleccionado("EDIFICIO");
    BuscarEnTabla(DataMod->TablaConex, DataMod->TablaConex, {{"ABREV", 40, "", false, ""}},
                  "SConexiones", "Conexiones");
  };
  wwDBNavigator4->OnSearch = [this](plat::TDBNavigator&) {
    BuscarEnTabla(DataMod->TablaDepart, DataMod->TablaDepart, {{"DEP", 40, "", false, ""}}, "",
                  "Buscar departamento");
  };

  // The tab page of the teacher assignments has its own entry.
  enfoqueEdicion_ = connect(qApp, &QApplication::focusChanged, this,
                            [this](QWidget* antes, QWidget* ahora) {
                              QWidget* tab = Tabs[static_cast<int>(TPestana::AsigProf)];
                              // It counts as an entry only when the focus comes from outside the
                              // page. Moving between two controls of the page does not, while
                              // coming from no widget at all (antes null) does.
                              if (ahora && tab->isAncestorOf(ahora) &&
                                  !(antes && tab->isAncestorOf(antes)))
                                TabAsigProfEnter();
                            });
}

// Changes tab from code with the steps in a fixed order: the row pending in the table being left
// is posted while TablaActual still points to it, then the page changes, then the new tab is laid
// out. Asking for the tab already visible, or for none, does nothing.
void TMarcoDatos::MostrarPestanaPrograma(TPestana p) {
  if (p == TPestana::Ninguna || PestanaVisible() == p) return;
  if (TablaActual) datos::PostearPendiente(*TablaActual);
  {
    // The flag is up only while the page index changes, which marks the change as the program's
    // own. The closing brace restores its former value before MostrarPestanaActual runs.
    const QScopedValueRollback<bool> programa(cambiandoPestana_, true);
    PageControl->setCurrentIndex(static_cast<int>(p));
  }
  pestanaAnterior_ = static_cast<int>(p);
  PestanaActual = p;
  MostrarPestanaActual();
  if (principal_) principal_->PonerTitulo();
}

// ------------------------------------------------------------ cells

namespace {
// A new row nobody has typed into: the cursor moving in it leaves no cell,
// so that it is given up, not stored without subject, whatever leaves it.
bool Intacta(TTable& t) {
  return t.Active() && t.State() == TDataSetState::dsInsert && !t.Modified();
}
}  // namespace

// Tells whether the cursor has come to another row, by comparing grid, row id and insert state
// with those of the last call. From one column to the next on row 12 it gives false; on to row 13,
// or to the same row in another grid, true. It also stores the new cell, so asking twice for one
// event gives false the second time.
bool TMarcoDatos::EntradaEnFila(const TDBGrid* g, TTable& t) {
  // An empty table being inserted into does have a row, so its id is read; a closed or empty table
  // without an insertion counts as -1.
  const TCeldaVista ahora{g, t.Active() && (!t.IsEmpty() || t.State() == TDataSetState::dsInsert)
                                 ? IdDeFila(t)
                                 : -1,
                          t.Active() && t.State() == TDataSetState::dsInsert};
  const bool entrada = ahora.rejilla != ultimaCelda_.rejilla || ahora.id != ultimaCelda_.id ||
                       ahora.alta != ultimaCelda_.alta;
  ultimaCelda_ = ahora;
  return entrada;
}

void TMarcoDatos::DBGridAsigCellChanged() {
  if (EscribiendoTablas() || !TablaActual) return;
  TTable& t = *TablaActual;
  // EntradaEnFila must stay on the left of the ||. It records the cell as well as answering, and
  // with Intacta first a new row would skip that record and the next comparison would be made with
  // an old cell.
  const bool entrada = EntradaEnFila(DBGridAsig, t) || Intacta(t);
  if (&t == &DataMod->TablaAsig &&
      CompletarFila(t, false, entrada) == TCompletado::SinAsignatura)
    return;
  if (t.Active() && !t.IsEmpty()) DataMod->NuevoN = static_cast<int32_t>(datos::Numero(t, "N"));
  ActualizarPreferencias();
}

void TMarcoDatos::DBGridAsigEstructCellChanged() {
  if (EscribiendoTablas() || TablaActual != &DataMod->TablaAsigEstruct) return;
  // The same order matters here: EntradaEnFila first, so the cell is recorded even for an
  // untouched new row. The four structure grids share this handler, and GrillaActual tells which
  // of them is meant.
  CompletarFila(*TablaActual, false,
                EntradaEnFila(GrillaActual, *TablaActual) || Intacta(*TablaActual));
  ActualizarPreferencias();
}

void TMarcoDatos::DBGridAsigDeProfCellChanged() {
  if (EscribiendoTablas() || TablaActual != &DataMod->TablaAsigProf) return;
  // A new row nobody typed into gets no '-': Down on the last row starts
  // one, and it is given up when left instead of stored empty.
  CompletarFila(*TablaActual, true, Intacta(*TablaActual));
}

void TMarcoDatos::DBGridAsigDepartCellChanged() {
  if (EscribiendoTablas() || TablaActual != &DataMod->TablaAsigDepart) return;
  TTable& t = *TablaActual;
  if (CompletarFilaDepart(t, [] { EnlaceMarcoDatos().TotalesDepart(); }) == TCompletado::Nada)
    return;
  // The sessions written (and the row posted) while the table's events were
  // held: the model takes the row as shown, or a save would store the line
  // without them.
  DatosModificados = 1;
  DatosSinComprobar = 1;
  LineasModificadas = 1;
  const int32_t id = IdDeFila(t);
  // Only ids from 0 to MaxLineasDepart - 1 are read into the model; a row without a valid id is
  // left out.
  if (id >= 0 && id < MaxLineasDepart) LeerAsigDepart(id);
}

// ------------------------------------------------------------ connections

void TMarcoDatos::FiltrarConexion() {
  TTable& c = DataMod->TablaConex;
  TTable& v = DataMod->TablaAsigEstruct;
  datos::Abrir(v);
  const std::string abrev = c.Active() && !c.IsEmpty() ? datos::Texto(c, "ABREV") : std::string();
  const bool flexible = ConexionFlexible(abrev);
  // The label is more than display: TextoLFlex reads it back, so changing either of these texts
  // changes what its callers receive.
  if (LFlex) LFlex->setText(flexible ? QStringLiteral("flexible") : QStringLiteral("Flex"));
  if (auto* l = findChild<QLabel*>(QStringLiteral("DBTextConex")))
    l->setText(QString::fromStdString(plat::Win1252AUtf8(abrev)));
  v.SetFiltered(false);
  // With no connection the filter still names a value, because an empty one would let the lines of
  // all connections through. The filter is off while its text is replaced and goes on again with
  // the new one.
  v.SetFilter(abrev.empty() ? std::string("NCON='####'") : FiltroConexion(abrev, flexible));
  v.SetFiltered(true);
}

void TMarcoDatos::DataSourceConexDataChange() {
  TTable& c = DataMod->TablaConex;
  // A scroll of the connections matters only while their grid is the current one. Loads, table
  // writes and a line being added also move this table, and refiltering the lines in the middle of
  // them would disturb the work under way.
  if (GrillaActual != DBGridConex || !TablaEntidad || EscribiendoTablas() ||
      DataMod->CargandoDepart || DataMod->AltaEnCurso >= 0 || !c.Active() || c.IsEmpty())
    return;
  FiltrarConexion();
  TTable& v = DataMod->TablaAsigEstruct;
  datos::Indice(v, OrdenConex);
  v.First();
  // The filter and the order are set before this, so the numbering follows the lines of the chosen
  // connection as they are shown; with none there is nothing to number.
  if (!v.IsEmpty()) Renumerar();
  DBGridAsigEstructExit();
}

// ------------------------------------------------------------ the error list

void TMarcoDatos::gridErroresDblClick() {
  // Takes the user from an error to its cause. Errors about the time frames open their dialog and
  // are then checked again; the others go to the tab, row and column named by TABLA, LINEA and
  // ITEM, which are read first because later steps may move or refill the list.
  TTable& e = DataMod->TablaErrores;
  if (!e.Active() || e.IsEmpty()) return;
  const std::string tabla = datos::Texto(e, "TABLA");
  const int32_t linea = static_cast<int32_t>(datos::Numero(e, "LINEA"));
  const int32_t item = static_cast<int32_t>(datos::Numero(e, "ITEM"));
  const TDestinoError d = DestinoError(tabla, item);
  if (d.marcos) {
    if (principal_) {
      // The dialog is opened again as long as it answers 3; any other answer, or none, ends the
      // loop.
      std::optional<int> r = principal_->MostrarParaGen();
      while (r && *r == 3) r = principal_->MostrarParaGen();
    }
    ::VaciarTablaErrores();
    ClavesPendientes = 1;
    AsignaClaves();
    ComprobarMarcosHorarios();
    RepintarErrores();
    AjustarPanelesMain();
    return;
  }
  TTable* t = TablaDeError(tabla);
  if (d.pestana != TPestana::Ninguna && t) {
    const int32_t id = IdDeError(tabla, linea);
    if (d.pestana == TPestana::Asig) {
      const bool activa = PestanaVisible() == TPestana::Asig;
      // From another tab the lines are shown whole, in their order; on the
      // tab itself a line the filter hides is brought into view the same way.
      bool oculta = false;
      if (activa && id >= 0 && t->Active() && t->Filtered()) {
        // The line is taken as hidden until the scan meets its id, which also stops the loop. The
        // scan moves the table's cursor, but IrARegistroError places it again further down.
        oculta = true;
        for (t->First(); !t->Eof() && oculta; t->Next()) oculta = IdDeFila(*t) != id;
      }
      if (!activa || oculta) {
        VaciarCajasFiltro();
        ReiniciarDialogoFiltro();
        datos::Abrir(*t);
        // If the pending row cannot be posted, the jump is given up and the user stays on the
        // present tab.
        if (!datos::PostearPendiente(*t)) return;
        t->SetFiltered(false);
        datos::Indice(*t, OrdenAsig);
        // Renumerar takes no table and works on TablaActual, so the lines are lent to it for this
        // call. The old value must come back before the tab changes, as MostrarPestanaPrograma
        // posts the pending row of TablaActual, the table being left.
        TTable* actual = TablaActual;
        TablaActual = t;
        Renumerar();
        TablaActual = actual;
      }
    }
    // The tab may be hidden, so it is made visible before it is selected.
    PageControl->setTabVisible(static_cast<int>(d.pestana), true);
    MostrarPestanaPrograma(d.pestana);
    TDBGrid* g = d.pestana == TPestana::NomAsg      ? DBGridNomAsg
                 : d.pestana == TPestana::Asig      ? DBGridAsig
                 : d.pestana == TPestana::AsigProf  ? DBGridAsigDeProf
                 : d.pestana == TPestana::Depart    ? DBGridAsigDepart
                 : d.pestana == TPestana::Concierto ? DBGridConcierto
                                                    : nullptr;
    // The focus first: the frame taking it lays the panels out, which
    // renumbers the table and puts it on its first row; and the grid parks
    // on its own column as it takes it.
    if (g) g->setFocus(Qt::OtherFocusReason);
    datos::Abrir(*t);
    IrARegistroError(*t, id, linea);
    if (t->ControlsDisabled()) t->EnableControls();
    // A field that has no column in the grid gives a negative index, and the cursor then stays on
    // the column it has.
    if (g && !d.campo.empty() && g->ColumnaDeCampo(d.campo) >= 0) g->SetCampoSeleccionado(d.campo);
  }
  MostrarPreferencias();
}

void TMarcoDatos::SplitErroresResize() {
  if (!SplitErrores || !HayErrores) return;
  const int p = PosicionSplitErrores();
  // The leading :: picks the free function of this name, which computes the position from the
  // present one and the frame's height, and not the member that reads it. The splitter is moved
  // only when the two differ.
  const int nueva = ::PosicionSplitErrores(p, height(), true, true);
  if (nueva != p) MoverSplitErrores(nueva);
}

// ------------------------------------------------------------ entity navigators

void TMarcoDatos::HabilitarEdicionesEntidad(TPestana p) {
  TTable& t = p == TPestana::Profes   ? DataMod->TablaProf
              : p == TPestana::Grupos ? DataMod->TablaGrup
                                      : DataMod->TablaAula;
  if (p == TPestana::Grupos || !t.Active()) return;
  // The row abbreviated '*' is locked; a row being inserted is not. The abbreviation has a second
  // lock: with NoNuevosNombres set, an ordinary teacher can still have number and name edited, but
  // not the abbreviation. Groups have no such row and return above.
  const bool indet = !t.IsEmpty() && t.State() != TDataSetState::dsInsert &&
                     datos::Texto(t, "ABREV") == "*";
  const std::vector<QWidget*> ediciones =
      p == TPestana::Profes
          ? std::vector<QWidget*>{wwDBEditNumProf, wwDBEditNomProf, wwDBEditMaxHProf,
                                  wwDBEditMinHProf, wwDBLookupDepartProf, wwDBEditemailProf}
          : std::vector<QWidget*>{wwDBEditNumAula, wwDBEditNomAula, wwDBEditMaxAAula,
                                  wwDBEditEdif};
  for (QWidget* w : ediciones) w->setEnabled(!indet);
  (p == TPestana::Profes ? wwDBEditAbrevProf : wwDBEditAbrevAula)
      ->setEnabled(!indet && !NoNuevosNombres);
}

void TMarcoDatos::wwDBNavigatorClick(TPestana p) {
  if (!TablaEntidad || !TablaEntidad->FindField("ABREV")) return;
  // The navigator moves after this: the focus follows the row it reaches.
  QTimer::singleShot(0, this, [this, p] {
    // The call runs in a later turn of the event loop, when the user may already be on another
    // tab; the focus must not be pulled there.
    if (PestanaActual != p) return;
    HabilitarEdicionesEntidad(p);
    TTable& t = *TablaEntidad;
    if (!t.Active() || t.IsEmpty() || datos::Texto(t, "ABREV") == "*") return;
    QWidget* foco = nullptr;
    // With NoNuevosNombres set the abbreviation box is disabled and could not take the focus, so
    // the number box gets it.
    if (p == TPestana::Profes) foco = NoNuevosNombres ? wwDBEditNumProf : wwDBEditAbrevProf;
    else if (p == TPestana::Grupos) foco = NoNuevosNombres ? wwDBEditNumGrup : wwDBEditAbrevGrup;
    else foco = NoNuevosNombres ? wwDBEditNumAula : wwDBEditAbrevAula;
    foco->setFocus(Qt::OtherFocusReason);
  });
}

void TMarcoDatos::wwDBNavigator1InsertClick() {
  // The box still shows the row being left. On the '*' row the number box is disabled, so the
  // focus is not sent to it.
  if (wwDBEditAbrevProf->text() != QStringLiteral("*")) wwDBEditNumProf->setFocus();
}

void TMarcoDatos::wwNavButton7Click() { wwDBEditNumGrup->setFocus(); }

void TMarcoDatos::wwNavButton21Click() {
  if (wwDBEditAbrevAula->text() != QStringLiteral("*")) wwDBEditNumAula->setFocus();
}

// Lets the user pick a row of lista and moves tabla to it. True means that tabla stands on the
// chosen row; a refused post, a cancelled dialog or a row not found gives false. When the two
// tables differ, both need the ABREV field.
bool TMarcoDatos::BuscarEnTabla(TTable& tabla, TTable& lista, std::vector<plat::TColumnaDB> columnas,
                                const char* clave, const char* titulo) {
  datos::Abrir(lista);
  if (!datos::PostearPendiente(tabla)) return false;
  plat::TDBLookupDialog d(lista, std::move(columnas), this);
  // An empty key means the title has no translation entry, so the given text is used. Both
  // branches yield Windows-1252, which the next line turns back for Qt.
  const std::string t = clave[0] ? Traducir(clave, titulo) : plat::Utf8AWin1252(titulo);
  d.setWindowTitle(QString::fromStdString(plat::Win1252AUtf8(t)));
  if (d.exec() != QDialog::Accepted) return false;
  // A bookmark is good only for the table it came from. With a separate list, the row is found
  // there first and its ABREV is then looked for in tabla from the top; if no row has it, tabla is
  // left on its first row.
  if (&lista == &tabla) return tabla.GotoBookmark(d.Elegida());
  if (!lista.GotoBookmark(d.Elegida())) return false;
  const std::string abrev = datos::Texto(lista, "ABREV");
  for (tabla.First(); !tabla.Eof(); tabla.Next())
    if (datos::Texto(tabla, "ABREV") == abrev) return true;
  tabla.First();
  return false;
}

void TMarcoDatos::BuscarEntidadNavegador(TPestana p) {
  // The dialog works on a second table of the same entity, so browsing in it does not scroll the
  // table behind the edits. Only the final choice moves that one.
  if (p == TPestana::Profes)
    BuscarEnTabla(DataMod->TablaProf, DataMod->TablaProfList,
                  {{"ABREV", 10, "", false, ""}, {"NOMBRE", 60, "", false, ""}}, "SListaProf",
                  "Lista de profesores");
  else if (p == TPestana::Grupos)
    BuscarEnTabla(DataMod->TablaGrup, DataMod->TablaGrupList,
                  {{"ABREV", 10, "", false, ""}, {"TURNO", 1, "", false, ""},
                   {"NIVEL", 5, "", false, ""}, {"CURSO", 3, "", false, ""},
                   {"GRUPO", 1, "", false, ""}, {"DESCRIP", 80, "", false, ""}},
                  "SListaGrup", "Lista de grupos");
  else
    BuscarEnTabla(DataMod->TablaAula, DataMod->TablaAulaList,
                  {{"ABREV", 10, "", false, ""}, {"NOMBRE", 60, "", false, ""}}, "SListaAulas",
                  "Lista de aulas");
}

void TMarcoDatos::TabAsigProfEnter() {
  if (TablaActual && TablaActual->Active()) {
    // Whatever filter an earlier view left on the table is switched off and emptied, so the
    // assignments are entered with all their lines.
    TablaActual->SetFiltered(false);
    TablaActual->SetFilter("");
  }
}

// ------------------------------------------------------------ what the checks and events ask

std::string TMarcoDatos::TextoFiltro(TFiltroMarco f) const {
  QComboBox* c = f == TFiltroMarco::Asig   ? CBAsigFiltro
                 : f == TFiltroMarco::Prof ? CBProfFiltro
                 : f == TFiltroMarco::Grup ? CBGrupFiltro
                 : f == TFiltroMarco::Aula ? CBAulaFiltro
                                           : CBConexFiltro;
  return c ? DeCaja(c->currentText()) : std::string();
}

std::string TMarcoDatos::TextoLFlex() const { return LFlex ? DeCaja(LFlex->text()) : std::string(); }

void TMarcoDatos::MostrarPanelFiltro(bool v) {
  if (Panel6) Panel6->setVisible(v);
}

void TMarcoDatos::HabilitarFiltros(bool v) { HabilitarComando("MFiltro", v); }

void TMarcoDatos::VaciarCajasFiltro() {
  for (QComboBox* c : {CBAsigFiltro, CBProfFiltro, CBGrupFiltro, CBAulaFiltro, CBConexFiltro}) {
    // Each box is silenced while it is emptied; otherwise clearing the five would send a text
    // change for each one and could start the filtering with some boxes still full.
    const QSignalBlocker b(c);
    c->setEditText(QString());
  }
}

void TMarcoDatos::ReiniciarDialogoFiltro() {
  TTable& t = DataMod->TablaAsig;
  // The list is emptied before the button and the table are brought up to date, so both see no
  // conditions. The button is refreshed even when the table is closed.
  CondicionesFiltro.clear();
  MostrarBotonFiltro();
  if (!t.Active()) return;
  AplicarCondicionesFiltro(t, CondicionesFiltro);
}

void TMarcoDatos::MostrarPestanaAsig() {
  // A check run while the user changes tabs commits the tab being left;
  // the tab chosen stays (the lines' errors are in the list).
  if (PestanaVisible() != PestanaActual || PestanaActual == TPestana::Asig) return;
  // Not in the middle of the check that asks: once it is over.
  QTimer::singleShot(0, this, [this] {
    // Both conditions are tested again because the tab may have changed between the request and
    // this turn of the event loop.
    if (PestanaVisible() == PestanaActual && PestanaActual != TPestana::Asig)
      MostrarPestanaPrograma(TPestana::Asig);
  });
}

void TMarcoDatos::MostrarPestanaAsigProf() {
  const int i = static_cast<int>(TPestana::AsigProf);
  if (!PageControl->isTabVisible(i)) PageControl->setTabVisible(i, true);
  // isHidden tells whether the label itself was hidden. isVisible would also be false whenever its
  // page is not the one on show.
  if (LBAsigProf && LBAsigProf->isHidden() && UsarProfIndet) LBAsigProf->setVisible(true);
}

void TMarcoDatos::RellenarConexFiltro() {
  // Clearing the list also clears the typed text, so it is kept and put back, with signals blocked
  // so that refilling does not look like a new choice. The blank first item lets the user choose
  // no connection.
  const QString texto = CBConexFiltro->currentText();
  const QSignalBlocker b(CBConexFiltro);
  CBConexFiltro->clear();
  CBConexFiltro->addItem(QString());
  for (const std::string& c : ConexionesConMiembros()) CBConexFiltro->addItem(QString::fromStdString(c));
  CBConexFiltro->setEditText(texto);
}
