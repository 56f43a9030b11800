// The frame's captions in the language in use and the layout the options
// ask for.
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "dataentry/Datos.h"
#include "dataentry/Orden.h"
#include "dataentry/Titulos.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/text/Texto.h"
#include "storage/modulo.h"

using plat::TDBGrid;

namespace {

// Hands the titles to the grid as pairs of field and title, all in one call. A null grid is passed
// over, so callers need not check.
void Titular(TDBGrid* g, const std::vector<TTitulo>& titulos) {
  if (!g) return;
  std::vector<std::pair<std::string, std::string>> v;
  v.reserve(titulos.size());
  for (const TTitulo& t : titulos) v.emplace_back(t.campo, t.titulo);
  g->SetTitulosColumnas(v);
}

// Sets the labels on the table's fields, not on a grid. A title whose field the table lacks is
// skipped, which lets one list serve tables with different fields.
void Etiquetar(TTable& t, const std::vector<TTitulo>& titulos) {
  for (const TTitulo& x : titulos)
    if (plat::dbase::TField* f = t.FindField(x.campo.c_str())) f->SetDisplayLabel(x.titulo);
}

}  // namespace

// The grids that show subject lines and so share titles and optional columns. The pointers are
// read at each call and may be null; whoever walks the list has to allow for it.
std::vector<TDBGrid*> TMarcoDatos::RejillasLineas() const {
  return {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex};
}

// Can be run again at any time: texts and options are read afresh and each tab is set to shown or
// hidden. The order matters where a later step refines an earlier one, as the sort marks do with
// the plain titles.
void TMarcoDatos::CambiarIdioma() {
  if (!DataMod || !PageControl) return;
  TEscribiendoTablas guarda;
  // Titles, widths and hidden columns below lay each grid out once.
  const QList<TDBGrid*> rejillas = findChildren<TDBGrid*>();
  // Declared after guarda and so destroyed before it: the grids are released while the guard still
  // stands.
  const TDBGrid::TColumnasAplazadas aplazadas({rejillas.begin(), rejillas.end()});
  // Components are found by name and class; an entry with no lookup combo of that name is skipped.
  for (const TTituloDialogo& d : TitulosDialogos())
    if (auto* c = findChild<plat::TDBLookupCombo*>(QString::fromLatin1(d.componente)))
      c->titulo = plat::Win1252AUtf8(d.titulo);

  Titular(DBGridNomAsg, TitulosNomAsig());
  if (DBGridNomAsg) DBGridNomAsg->SetAnchoColumna("N", 4);
  for (TTable* t : {&DataMod->TablaNomAsgList, &DataMod->TablaGrupList, &DataMod->TablaProfList,
                    &DataMod->TablaAulaList})
    Etiquetar(*t, EtiquetasListas());

  // One snapshot serves the titles, the tabs and the name lock below; AjustarColumnas takes its
  // own.
  const TOpcionesMarco o = TOpcionesMarco::Actuales();
  const std::vector<TTitulo> lineas = TitulosLineas(o.concierto);
  for (TTable* t : {&DataMod->TablaAsig, &DataMod->TablaAsigEstruct}) Etiquetar(*t, lineas);
  for (TDBGrid* g : RejillasLineas()) Titular(g, lineas);
  Titular(DBGridAsigDeProf, TitulosAsigProf());
  Titular(DBGridAsigDepart, TitulosAsigDepart());
  Titular(DBGridProfesDepart, TitulosProfesDepart());
  if (o.concierto) {
    Titular(DBGridConcierto, TitulosConcierto());
    Etiquetar(DataMod->TablaConcierto, TitulosConcierto());
    if (DBGridConcierto) DBGridConcierto->viewport()->update();
  }
  // The current lines grid keeps the mark of its order.
  if (GrillaActual && EsTablaLineas(GrillaActual->Tabla()))
    if (const std::string* orden = OrdenDePestana(PestanaActual)) {
      // Must follow the general titles set above, which would otherwise wipe the mark out. Only
      // the three columns whose title depends on the order are replaced.
      const TTitulosLineas t = TitulosOrdenLineas(*orden, o.aulasAlter);
      GrillaActual->SetTitulosColumnas({{"PROF", t.prof}, {"GRUP", t.grup}, {"AULA0", t.aula0}});
    }

  for (int i = 0; i < NumPestanas; ++i) {
    const std::vector<int> visibles = PestanasVisibles(o);
    // Sets both states, so a tab hidden under earlier options comes back. With concierto off,
    // index 11 is missing from the list and that tab is hidden.
    PageControl->setTabVisible(
        i, std::find(visibles.begin(), visibles.end(), i) != visibles.end());
  }
  if (LBAsigProf) LBAsigProf->setVisible(o.profIndet);
  AjustarColumnas();
  AplicarBloqueoNombres(o.bloqueoNombres);
  const std::string confirmar =
      plat::Win1252AUtf8(Traducir("SwwBorrarRegistro", "¿Borrar registro actual?"));
  for (plat::TDBNavigator* n : {wwDBNavigator1, wwDBNavigator2, wwDBNavigator3})
    if (n) n->SetTextoConfirmarBorrado(confirmar);
  // The lookup dialogs every list opens speak the language too.
  plat::TTextosBusqueda busqueda;
  busqueda.buscarPor = plat::Win1252AUtf8(Traducir("SwwBuscarPor", "Buscar &por"));
  busqueda.buscarCar = plat::Win1252AUtf8(Traducir("SwwBuscarCar", "&Buscar caracteres"));
  // Both button texts go through BufferMensaje, so each is converted and stored before the next
  // lookup uses it.
  busqueda.ok = plat::Win1252AUtf8(TraducirSeccion("TFormSelecAula", "BOK", "OK", BufferMensaje));
  busqueda.cancelar =
      plat::Win1252AUtf8(TraducirSeccion("TFormSelecAula", "BCancelar", "Cancelar", BufferMensaje));
  busqueda.noCoinciden =
      plat::Win1252AUtf8(Traducir("SwwNoCoinciden", "No se han encontrado coincidencias"));
  plat::EstablecerTextosBusqueda(busqueda);
}

// Fields take their visibility unconditionally, grids only on a difference. A column hidden (true)
// that should be visible (true) compares equal and is changed; one already shown (false against
// true) is left alone. A grid without the column answers -1 and is skipped.
void TMarcoDatos::AjustarColumnas() {
  if (!DataMod) return;
  const TOpcionesMarco o = TOpcionesMarco::Actuales();
  for (const auto& [campo, visible] : ColumnasOpcionales(o)) {
    for (TTable* t : {&DataMod->TablaAsig, &DataMod->TablaAsigEstruct})
      if (plat::dbase::TField* f = t->FindField(campo.c_str())) f->SetVisible(visible);
    // Only a change re-applies the columns (this runs on every press).
    for (TDBGrid* g : RejillasLineas())
      if (const int c = g ? g->ColumnaDeCampo(campo) : -1; c >= 0 && g->isColumnHidden(c) == visible)
        g->SetColumnaVisible(campo, visible);
  }
}

// Locks or frees the ways to add, delete or rename a name. The abbreviation matters most, because
// FilaEditada renames it wherever it is used once a row is posted. The grid's other columns are
// not restricted here.
void TMarcoDatos::AplicarBloqueoNombres(bool bloqueo) {
  if (DBGridNomAsg) {
    DBGridNomAsg->SetPermitirInsertar(!bloqueo);
    DBGridNomAsg->SetPermitirBorrar(!bloqueo);
    // Nº and the abbreviation, the key the lines name a subject by, stay
    // in sight however far the grid scrolls.
    DBGridNomAsg->SetColumnasFijas(2);
    if (bloqueo) DBGridNomAsg->SetColumnaSoloLectura("N", true);
    DBGridNomAsg->SetColumnaSoloLectura("ABREV", bloqueo);
  }
  // Runs only when locking; with bloqueo false the three editors keep the state they had.
  if (bloqueo) {
    DesactivarComandos();
    for (QWidget* w : {static_cast<QWidget*>(wwDBEditAbrevProf),
                       static_cast<QWidget*>(wwDBEditAbrevGrup),
                       static_cast<QWidget*>(wwDBEditAbrevAula)})
      if (w) w->setEnabled(false);
  }
  using B = plat::TBotonNavegador;
  // The buttons are hidden rather than disabled, and shown again when the lock is off. The
  // navigators' other buttons are not touched.
  for (plat::TDBNavigator* n : {wwDBNavigator1, wwDBNavigator2, wwDBNavigator3})
    if (n)
      for (B b : {B::nbInsert, B::nbDelete})
        if (QToolButton* boton = n->Boton(b)) boton->setVisible(!bloqueo);
}
