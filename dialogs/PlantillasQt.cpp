/*
 * Shows and edits the curriculum templates, keeping grids, combos and colour samples in step with
 * the template tables of the data module. The constructor binds the controls, hooks the table
 * events and opens the remembered template; the destructor undoes this and closes the tables.
 * TablaActivaPl, set as the pages change, decides which table the line commands and the
 * renumbering act on. Moving through the levels and courses filters the subjects to the current
 * course. The tables belong to DataMod, which must exist before the window is built.
 */
#include "dialogs/PlantillasQt.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/Plantillas.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/Nombrado.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/TraducirForma.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "printing/qt/Color.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"

// Not null only while MostrarMarcoPlanti is running its dialog; it does not own the window.
TMarcoPlanti* MarcoPlanti = nullptr;
// Static, so it outlives each window. It points into DataMod and owns nothing.
plat::dbase::TTable* TMarcoPlanti::TablaActivaPl = nullptr;

namespace {

using plat::TColumnaDB;
using plat::dbase::TDataSetState;
using plat::dbase::TTable;

// For literals, which are UTF-8. Texts from Traducir are Windows-1252 and need Win1252AUtf8 before
// they reach Qt.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

using plat::Nombrado;

TColumnaDB Col(const char* campo, int ancho, const char* titulo, bool soloLectura = false) {
  return plat::ColumnaUtf8(campo, ancho, titulo, soloLectura);
}

constexpr plat::TColor Gris = 0xF0F0F0;

// Every cell's text black, on light grey with white alternate rows.
void Negro(plat::TDBGrid* g) {
  g->SetColores(Gris, plat::clWhite);
  // Only the text colour is set, so the backgrounds given by SetColores stay.
  g->OnCalcCellColors = [](plat::TDBGrid&, const plat::TCeldaDB&, plat::TColoresCelda& c) {
    c.fuente = plat::clBlack;
  };
}

// A typed double quote enters the half sign.
void TeclaMedioEnRejilla(plat::TDBGrid* g) {
  g->OnKeyPress = [](plat::TDBGrid&, QChar& c) {
    if (c == QLatin1Char('"')) c = QChar(0x00BD);
  };
}

// An absent or unreadable colour clears hay, and the 0 returned then means nothing. Callers must
// test hay before using the value.
int32_t ColorDeCampo(TTable& t, const char* campo, bool& hay) {
  bool error = false;
  const auto v = ValorColorCampo(t.FieldByName(campo).AsString(), error);
  hay = v.has_value() && !error;
  return hay ? *v : 0;
}

}  // namespace

// The order of the steps matters. Controls are bound and table events hooked before the first
// Abrir, so its cursor moves already reach the handlers. The combo's signals are connected only
// afterwards, so filling the list does not open anything by itself.
TMarcoPlanti::TMarcoPlanti(QWidget* propietario) : QDialog(propietario) {
  setObjectName(QStringLiteral("MarcoPlanti"));
  setWindowTitle(Q("Configuración de plantillas"));
  auto* raiz = new QVBoxLayout(this);

  auto* arriba = new QHBoxLayout;
  LPlantilla = Nombrado(new QLabel(Q("Plantilla actual:"), this), "LPlantilla");
  cbPlantillas = Nombrado(new QComboBox(this), "cbPlantillas");
  cbPlantillas->setEditable(true);
  // Typed text can select a template but is never added as an item; otherwise the combo's indices
  // would stop matching those of lista_.
  cbPlantillas->setInsertPolicy(QComboBox::NoInsert);
  cbPlantillas->setMinimumWidth(260);
  BCrearPlantilla = Nombrado(new QPushButton(Q("&Crear Plantilla"), this), "BCrearPlantilla");
  BSalir = Nombrado(new QPushButton(Q("&Salir"), this), "BSalir");
  arriba->addWidget(LPlantilla);
  arriba->addWidget(cbPlantillas);
  arriba->addWidget(BCrearPlantilla);
  arriba->addStretch(1);
  arriba->addWidget(BSalir);
  raiz->addLayout(arriba);

  PageControl = Nombrado(new QTabWidget(this), "PageControl");
  raiz->addWidget(PageControl, 1);
  // Dereferenced without a test: MostrarMarcoPlanti makes sure it exists before building the
  // window.
  TDataMod& dm = *DataMod;
  // Kept between openings, but only as a table of the data module there is.
  if (TablaActivaPl != &dm.TablaNomAsgPl && TablaActivaPl != &dm.TablaAsigCurPl)
    TablaActivaPl = nullptr;

  // Subject names.
  TabNomAsg = Nombrado(new QWidget, "TabNomAsg");
  // addTab takes ownership of the page, which is why it is created without a parent.
  PageControl->addTab(TabNomAsg, Q("Nombres de asignaturas"));
  auto* lNom = new QVBoxLayout(TabNomAsg);
  SplitNomAsgPl = Nombrado(new QSplitter(Qt::Horizontal, TabNomAsg), "SplitNomAsgPl");
  lNom->addWidget(SplitNomAsgPl);
  DBGridNomAsgPl = Nombrado(new plat::TDBGrid(SplitNomAsgPl), "DBGridNomAsgPl");
  DBGridNomAsgPl->SetTabla(&dm.TablaNomAsgPl);
  DBGridNomAsgPl->SetColumnas({Col("N", 4, "Nº"), Col("ABREV", 6, "Abrev."),
                               Col("ABREV8", 9, "Abrev. 2"), Col("NOMBRE", 28, "Nombre"),
                               Col("POND", 6, "Pond.")});
  DBGridNomAsgPl->SetColumnasFijas(1);
  DBGridNomAsgPl->SetEditorCampo("POND", plat::TEditorCelda::Giro(1, 5, 1));
  Negro(DBGridNomAsgPl);
  auto* derecha = new QWidget(SplitNomAsgPl);
  auto* lDer = new QVBoxLayout(derecha);
  BColorAsig = Nombrado(new QPushButton(Q("Color"), derecha), "BColorAsig");
  ShapeMuestra = Nombrado(new TMuestraColor(derecha), "ShapeMuestra");
  ShapeMuestraSolido = Nombrado(new TMuestraColor(derecha), "ShapeMuestraSolido");
  // Blank until a subject name gives them its colours.
  VaciarMuestras();
  lDer->addWidget(BColorAsig);
  lDer->addWidget(ShapeMuestra);
  lDer->addWidget(ShapeMuestraSolido);
  lDer->addStretch(1);

  // Levels and courses.
  TabCursos = Nombrado(new QWidget, "TabCursos");
  PageControl->addTab(TabCursos, Q("Cursos"));
  auto* lCur = new QVBoxLayout(TabCursos);
  auto* panel = new QHBoxLayout;
  NavegadorNivCur = Nombrado(new plat::TDBNavigator(TabCursos), "wwDBNavigator1");
  using B = plat::TBotonNavegador;
  NavegadorNivCur->SetBotones({B::nbFirst, B::nbPriorPage, B::nbPrior, B::nbNext, B::nbNextPage,
                               B::nbLast, B::nbInsert, B::nbDelete, B::nbSetMark, B::nbGotoMark,
                               B::nbSearch});
  NavegadorNivCur->SetHints({"Primero", "Retroceder 10 ", "Anterior", "Siguiente", "Avanzar 10 ",
                             "Último", "Insertar nuevo", "Borrar", "Marcar", "Ir a marca",
                             "Buscar"});
  NavegadorNivCur->SetTabla(&dm.TablaNivCurPl);
  NavegadorNivCur->OnSearch = [this](plat::TDBNavigator&) { BuscarCurso(); };
  panel->addWidget(NavegadorNivCur);
  auto* formulario = new QFormLayout;
  LNivel = Nombrado(new QLabel(Q("Nivel:"), TabCursos), "LNivel");
  LCurso = Nombrado(new QLabel(Q("Curso:"), TabCursos), "LCurso");
  EditNivel = Nombrado(new plat::TDBLookupCombo(TabCursos), "EditNivel");
  EditCurso = Nombrado(new plat::TDBLookupCombo(TabCursos), "EditCurso");
  // Both combos edit the current row of the same table the navigator moves through, so they follow
  // it from course to course.
  EditNivel->SetCampo(&dm.TablaNivCurPl, "NIVEL");
  EditCurso->SetCampo(&dm.TablaNivCurPl, "CURSO");
  EditNivel->setMaxLength(5);
  EditCurso->setMaxLength(3);
  formulario->addRow(LNivel, EditNivel);
  formulario->addRow(LCurso, EditCurso);
  panel->addLayout(formulario);
  panel->addStretch(1);
  lCur->addLayout(panel);
  SplitCursosPl = Nombrado(new QSplitter(Qt::Horizontal, TabCursos), "SplitCursosPl");
  lCur->addWidget(SplitCursosPl, 1);
  DBGridAsigCurPl = Nombrado(new plat::TDBGrid(SplitCursosPl), "DBGridAsigCurPl");
  DBGridAsigCurPl->SetTabla(&dm.TablaAsigCurPl);
  DBGridAsigCurPl->SetColumnas({Col("N", 4, "Nº"), Col("ABREV", 6, "Asig."),
                                Col("NOMBRE", 30, "Nombre", true), Col("BLOQUE", 4, "Com~Opt"),
                                Col("NHORAS", 4, "Nº~Hor"), Col("SESIONES", 14, "Sesiones")});
  DBGridAsigCurPl->SetLineasTitulo(2);
  DBGridAsigCurPl->SetColumnasFijas(1);
  wwDBLookupComboDlgNomAsg = Nombrado(new plat::TDBLookupCombo(TabCursos), "wwDBLookupComboDlgNomAsg");
  // The lookup reads TablaNomAsgPlList, a table object apart from the one in the names grid, so
  // searching here does not move that grid's cursor.
  wwDBLookupComboDlgNomAsg->SetListaTabla(&dm.TablaNomAsgPlList);
  wwDBLookupComboDlgNomAsg->campoClave = "ABREV";
  wwDBLookupComboDlgNomAsg->columnas = {Col("ABREV", 6, "Abrev"), Col("NOMBRE", 34, "Nombre")};
  wwDBLookupComboDlgNomAsg->titulo = "Lista de nombres de asignaturas";
  wwDBLookupComboDlgNomAsg->dialogo = true;
  wwDBLookupComboDlgNomAsg->completar = true;
  // Hidden because it has no place in the layout; the subjects grid uses it as the cell editor of
  // ABREV.
  wwDBLookupComboDlgNomAsg->hide();
  DBGridAsigCurPl->SetEditorCampo("ABREV", plat::TEditorCelda::Busqueda(wwDBLookupComboDlgNomAsg));
  DBGridAsigCurPl->SetEditorCampo("BLOQUE", plat::TEditorCelda::Lista({"C", "O"}, true));
  // Supplies the read-only NOMBRE column by looking up the row's ABREV in the list of names. Rows
  // are read by position, so the list's cursor stays put. The comparison is exact and the first
  // match wins; a blank or unknown abbreviation, or a closed list, gives an empty name. The field
  // asked for is ignored, so any other calculated column would show the name too.
  DBGridAsigCurPl->Modelo()->CampoCalculado = [](const plat::TModeloTabla& m, int fila,
                                                 const std::string&) {
    const std::string abrev = m.Texto(fila, "ABREV");
    if (abrev.empty() || !DataMod || !DataMod->TablaNomAsgPlList.Active()) return std::string();
    TTable& l = DataMod->TablaNomAsgPlList;
    for (int i = 0; i < l.RecordCount(); ++i)
      if (l.TextoFila(i, l.FieldByName("ABREV").Index()) == abrev)
        return l.TextoFila(i, l.FieldByName("NOMBRE").Index());
    return std::string();
  };
  Negro(DBGridAsigCurPl);
  TeclaMedioEnRejilla(DBGridAsigCurPl);
  // An empty second pane: a splitter needs one to show a handle, and PonerDivisor gives out two
  // sizes.
  new QWidget(SplitCursosPl);

  // The line commands of both grids.
  PopupMenu = Nombrado(new QMenu(this), "PopupMenu1");
  MInsertar = PopupMenu->addAction(Q("&Insertar línea"));
  MInsertar->setObjectName(QStringLiteral("MInsertar"));
  MInsertar->setShortcut(QKeySequence(Qt::Key_Insert));
  MSuprimirLinea = PopupMenu->addAction(Q("&Suprimir línea"));
  MSuprimirLinea->setObjectName(QStringLiteral("MSuprimirLinea"));
  MSuprimirLinea->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  // Adding the actions to the dialog makes Insert and Ctrl+S work from any of its controls,
  // without opening the popup menu.
  for (QAction* a : {MInsertar, MSuprimirLinea}) {
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
  }
  DBGridNomAsgPl->SetPopupMenu(PopupMenu);
  DBGridAsigCurPl->SetPopupMenu(PopupMenu);

  // The same result MostrarMarcoPlanti gives when there is no data module.
  connect(BSalir, &QPushButton::clicked, this, [this] { done(2); });
  connect(BCrearPlantilla, &QPushButton::clicked, this, [this] { BCrearPlantillaClick(); });
  connect(BColorAsig, &QPushButton::clicked, this, [this] { BColorAsigClick(); });
  connect(MInsertar, &QAction::triggered, this, [this] { MInsertarClick(); });
  connect(MSuprimirLinea, &QAction::triggered, this, [this] { MSuprimirLineaClick(); });
  // Index 0 is the names page because it is added first; changing the order of the addTab calls
  // would break this test.
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) {
    if (i == 0) {
      TabNomAsgShow();
      TabNomAsgEnter();
    } else {
      TabCursosShow();
    }
  });
  DBGridNomAsgPl->OnCellChanged = [this](plat::TDBGrid&) { DBGridPlCellChanged(); };
  DBGridAsigCurPl->OnCellChanged = [this](plat::TDBGrid&) { DBGridPlCellChanged(); };
  DBGridAsigCurPl->OnEnter = [this](plat::TDBGrid&) { DBGridAsigCurPlEnter(); };
  // The handle is kept because FormDestroy needs it to remove the link; left in place, it would
  // call into a destroyed window.
  enlaceNomAsg_ = dm.TablaNomAsgPl.AnadirEnlace(
      [this](TTable&, plat::dbase::TField*) { DataSourceNomAsgPlDataChange(); });
  // The subjects follow the course chosen here, filtered and ordered by N.
  desplazadoPrevio_ = dm.TablaNivCurPl.AfterScroll;
  dm.TablaNivCurPl.AfterScroll = [this](TTable&) { DatSourceNivCurPlDataChange(); };

  // The template folders, and the template to open.
  std::string error;
  if (!PrepararPlantillas(dm.DirPrograma(), &error)) AvisarError(error);
  lista_ = ListarPlantillas(dm.DirPrograma());
  {
    const QSignalBlocker b(cbPlantillas);
    for (const std::string& n : lista_) cbPlantillas->addItem(plat::QDeUtf8(n));
  }
  // A remembered template that no longer exists falls back to the first in the list; -1 means
  // there are none, and the tables are closed.
  const int i = ElegirPlantilla(lista_, PlantillaElegidaUtf8());
  if (i >= 0) {
    {
      const QSignalBlocker b(cbPlantillas);
      cbPlantillas->setCurrentIndex(i);
      cbPlantillas->setEditText(plat::QDeUtf8(lista_[static_cast<std::size_t>(i)]));
    }
    Abrir(lista_[static_cast<std::size_t>(i)]);
  } else {
    CerrarTablasPlantilla(dm);
  }
  // One choice can raise both signals. After a successful opening the second call finds the
  // template already open and returns.
  connect(cbPlantillas, &QComboBox::editTextChanged, this, [this] { cbPlantillasChange(); });
  connect(cbPlantillas, &QComboBox::currentIndexChanged, this, [this] { cbPlantillasChange(); });
  plat::TraducirForma(this);
  // Runs after the general translation so that the titles set here are the ones that remain.
  TitulosPlantilla();
  resize(1000, 620);
  FormCreate();
}

TMarcoPlanti::~TMarcoPlanti() { FormDestroy(); }

void TMarcoPlanti::FormCreate() {
  // The names page is already current, so this raises no signal and the page's two handlers are
  // called by hand below.
  PageControl->setCurrentWidget(TabNomAsg);
  // A saved width under 200 is replaced by the default: 120 becomes 450, while 300 is kept.
  posicionNomAsg_ = PosicionesSplitPlanti[0] < 200 ? 450 : PosicionesSplitPlanti[0];
  posicionCursos_ = PosicionesSplitPlanti[1] < 200 ? 540 : PosicionesSplitPlanti[1];
  TabNomAsgShow();
  TabNomAsgEnter();
}

// Detaches the controls and hooks first, then settles pending rows and closes, so that nothing in
// the dying window reacts to those last changes. Without a data module there is nothing to detach
// from or save.
void TMarcoPlanti::FormDestroy() {
  if (!DataMod) return;
  const QList<int> a = SplitNomAsgPl->sizes();
  const QList<int> b = SplitCursosPl->sizes();
  // A splitter that was never placed has no meaningful sizes, so the width loaded at the start is
  // written back. If the courses page was never opened, its 540 or saved value survives.
  PosicionesSplitPlanti[0] = divisorNomAsg_ && !a.isEmpty() && a[0] > 0 ? a[0] : posicionNomAsg_;
  PosicionesSplitPlanti[1] = divisorCursos_ && !b.isEmpty() && b[0] > 0 ? b[0] : posicionCursos_;
  TDataMod& dm = *DataMod;
  DBGridNomAsgPl->SetTabla(nullptr);
  DBGridAsigCurPl->SetTabla(nullptr);
  NavegadorNivCur->SetTabla(nullptr);
  EditNivel->SetCampo(nullptr, {});
  EditCurso->SetCampo(nullptr, {});
  if (enlaceNomAsg_) dm.TablaNomAsgPl.QuitarEnlace(enlaceNomAsg_);
  enlaceNomAsg_ = 0;
  dm.TablaNivCurPl.AfterScroll = desplazadoPrevio_;
  // A row still being edited is posted; if the post is refused or throws, the edit is discarded so
  // that closing can go on.
  for (TTable* t : {&dm.TablaNomAsgPl, &dm.TablaNivCurPl, &dm.TablaAsigCurPl})
    if (t->Active() && t->State() != TDataSetState::dsBrowse) {
      try {
        if (!t->Post()) t->Cancel();
      } catch (const std::exception&) {
        t->Cancel();
      }
    }
  // The table object outlives the window, so the course filter is switched off before it is left.
  dm.TablaAsigCurPl.SetFiltered(false);
  CerrarTablasPlantilla(dm);
}

// Splitter widths are known only once the window is shown. The courses page, if not current, gets
// its divider later from TabCursosShow.
void TMarcoPlanti::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  PonerDivisor(SplitNomAsgPl, posicionNomAsg_, divisorNomAsg_);
  if (PageControl->currentWidget() == TabCursos)
    PonerDivisor(SplitCursosPl, posicionCursos_, divisorCursos_);
}

// Places the divider once: puesto stops later calls from overriding what the user has dragged. If
// the splitter is hidden or has no width yet, puesto stays false and the next call tries again.
void TMarcoPlanti::PonerDivisor(QSplitter* s, int posicion, bool& puesto) {
  if (puesto || !s->isVisible()) return;
  // Runs the pending layout now, so that width() below is the real one.
  if (QLayout* l = s->parentWidget() ? s->parentWidget()->layout() : nullptr) l->activate();
  const int total = s->width() - s->handleWidth();
  if (total <= 0) return;
  // With a position of 450 and a total of 980 the panes get 450 and 530. The minimum of 1 matters
  // when the position exceeds the total, because a size of 0 would collapse the second pane.
  s->setSizes({posicion, std::max(total - posicion, 1)});
  puesto = true;
}

void TMarcoPlanti::AvisarError(const std::string& texto) {
  // An empty first title means the titles have not been loaded yet.
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Mensaje(texto, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
}

// Leaves the result in abierta_, which lets cbPlantillasChange retry a template that failed to
// open. On failure it returns before touching the tables, which AbrirPlantilla has left closed.
void TMarcoPlanti::Abrir(const std::string& nombre) {
  std::string error;
  abierta_ = AbrirPlantilla(*DataMod, nombre, &error);
  if (!abierta_) {
    AvisarError(Traducir("SPlantillaNoAbierta", "No se puede abrir la plantilla:") + " " +
                plat::Utf8AWin1252(error));
    return;
  }
  TDataMod& dm = *DataMod;
  // The index goes first so that First lands on the lowest N.
  dm.TablaNomAsgPl.SetIndexName("N");
  dm.TablaNomAsgPl.First();
  dm.TablaNivCurPl.First();
  // With no courses there is no row to read a key from, so the subjects are filtered on an empty
  // one.
  FiltrarCursoPlantilla(dm.TablaAsigCurPl,
                        dm.TablaNivCurPl.IsEmpty() ? std::string()
                                                   : dm.TablaNivCurPl.FieldByName("NIVCUR").AsString());
  DataSourceNomAsgPlDataChange();
}

// Runs on every keystroke as well as on a choice; text that is not yet a whole template name is
// ignored, so nothing opens while it is being typed.
void TMarcoPlanti::cbPlantillasChange() {
  const std::string texto = cbPlantillas->currentText().toStdString();
  const int i = BuscarPlantilla(lista_, texto);
  if (i < 0) return;
  // The combo completes its text as it loses the keyboard: naming the
  // template already open again leaves the user where they are.
  if (abierta_ && lista_[static_cast<std::size_t>(i)] == PlantillaElegidaUtf8()) return;
  Abrir(lista_[static_cast<std::size_t>(i)]);
  // Stored even when the opening failed, so the same name is tried again the next time the window
  // opens.
  GuardarPlantillaElegida(lista_[static_cast<std::size_t>(i)]);
  // Changing the page raises currentChanged, which does the work of TabNomAsgEnter. If the page is
  // already current there is no signal, hence the direct call.
  if (PageControl->currentWidget() != TabNomAsg)
    PageControl->setCurrentWidget(TabNomAsg);
  else
    TabNomAsgEnter();
}

void TMarcoPlanti::BCrearPlantillaClick() {
  bool ok = false;
  const QString texto = QInputDialog::getText(
      this, plat::QDeUtf8(plat::Win1252AUtf8(Traducir("SNombre", "Nombre"))), QString(),
      QLineEdit::Normal, QString(), &ok);
  if (!ok) return;
  const std::string nombre = texto.toStdString();
  std::string error;
  const std::string motivo = ErrorNombrePlantilla(nombre);
  if (!motivo.empty()) {
    AvisarError(motivo);
    return;
  }
  const bool creada = CrearPlantilla(DataMod->DirPrograma(), nombre, &error);
  // A failed creation may still have left a folder with some tables, so the list is read again in
  // either case and the template is opened if it now appears there.
  if (!creada) AvisarError(error);
  lista_ = ListarPlantillas(DataMod->DirPrograma());
  const int i = BuscarPlantilla(lista_, nombre);
  if (i < 0) return;
  {
    // Clearing and refilling would call cbPlantillasChange for each intermediate state. With the
    // signals blocked, the single call at the end sees the finished list.
    const QSignalBlocker b(cbPlantillas);
    cbPlantillas->clear();
    for (const std::string& n : lista_) cbPlantillas->addItem(plat::QDeUtf8(n));
    cbPlantillas->setCurrentIndex(i);
    cbPlantillas->setEditText(plat::QDeUtf8(lista_[static_cast<std::size_t>(i)]));
  }
  cbPlantillasChange();
}

// Renumbers whichever table is active, so callers must set TablaActivaPl first. The :: is required
// because this method hides the free function of the same name.
void TMarcoPlanti::RenumerarPlantilla() {
  if (!TablaActivaPl || !TablaActivaPl->Active()) return;
  plat::CursorEspera espera;
  ::RenumerarPlantilla(*TablaActivaPl);
}

void TMarcoPlanti::TabNomAsgShow() { TitulosPlantilla(); }

void TMarcoPlanti::TabNomAsgEnter() {
  // Set before the two calls below: both look at the active table, and the colour samples are not
  // updated for any other.
  TablaActivaPl = &DataMod->TablaNomAsgPl;
  RenumerarPlantilla();
  DataSourceNomAsgPlDataChange();
}

void TMarcoPlanti::TabCursosShow() {
  PonerDivisor(SplitCursosPl, posicionCursos_, divisorCursos_);
  TitulosPlantilla();
  TabCursosEnter();
}

// Makes the names table active for a moment so that it is renumbered, then writes it out and
// refreshes the lookup list, which lets the subjects grid find names just edited. The subjects
// table must become active before the last call, which renumbers the active table.
void TMarcoPlanti::TabCursosEnter() {
  TDataMod& dm = *DataMod;
  TablaActivaPl = &dm.TablaNomAsgPl;
  RenumerarPlantilla();
  if (dm.TablaNomAsgPl.Active()) {
    dm.TablaNomAsgPl.FlushBuffers();
    if (dm.TablaNomAsgPlList.Active()) dm.TablaNomAsgPlList.Refresh();
  }
  TablaActivaPl = &dm.TablaAsigCurPl;
  DatSourceNivCurPlDataChange();
}

// Filters the subjects to the current course and renumbers the active table. Since that may be the
// names table, a course's subjects are renumbered only while the courses page has made theirs
// active.
void TMarcoPlanti::DatSourceNivCurPlDataChange() {
  TDataMod& dm = *DataMod;
  if (!dm.TablaNivCurPl.Active() || !dm.TablaAsigCurPl.Active()) return;
  // A subject being edited is left alone: changing the filter and index would move the table under
  // it.
  if (dm.TablaAsigCurPl.State() != TDataSetState::dsBrowse) return;
  // The state is checked too, because the first course being inserted into an empty table already
  // has a key to read from its unposted row.
  const std::string nivcur = dm.TablaNivCurPl.IsEmpty() && dm.TablaNivCurPl.State() ==
                                                             TDataSetState::dsBrowse
                                 ? std::string()
                                 : dm.TablaNivCurPl.FieldByName("NIVCUR").AsString();
  FiltrarCursoPlantilla(dm.TablaAsigCurPl, nivcur);
  RenumerarPlantilla();
}

void TMarcoPlanti::VaciarMuestras() {
  for (TMuestraColor* m : {ShapeMuestra, ShapeMuestraSolido})
    m->Poner(plat::clWhite, plat::clWhite, plat::bsSolid);
}

void TMarcoPlanti::DataSourceNomAsgPlDataChange() {
  TTable& t = DataMod->TablaNomAsgPl;
  if (TablaActivaPl != &t || !t.Active()) return;
  // A first row still being inserted counts as a row, so its colours are shown before it is
  // posted.
  if (t.IsEmpty() && t.State() == TDataSetState::dsBrowse) {
    VaciarMuestras();
    return;
  }
  bool hayFondo = false, hayLetra = false;
  const int32_t fondo = ColorDeCampo(t, "COLORFONDO", hayFondo);
  const int32_t letra = ColorDeCampo(t, "COLORFUENT", hayLetra);
  const int estilo = static_cast<int>(t.FieldByName("ESTILOFOND").AsInteger());
  // A missing or invalid colour keeps the one the sample already shows. Styles outside 0 to 7
  // become 0, so 9 is drawn as 0.
  ShapeMuestra->Poner(hayFondo ? fondo : ShapeMuestra->Fondo(),
                      hayLetra ? letra : ShapeMuestra->Letra(), estilo >= 0 && estilo <= 7 ? estilo : 0);
  // The second sample ignores the row's style and shows the same colours on a solid background.
  ShapeMuestraSolido->Poner(hayFondo ? fondo : ShapeMuestraSolido->Fondo(),
                            hayLetra ? letra : ShapeMuestraSolido->Letra(), plat::bsSolid);
}

void TMarcoPlanti::DBGridPlCellChanged() {
  if (!TablaActivaPl || !TablaActivaPl->Active()) return;
  // Follows the current row's number, or 0 for an empty table, and MInsertarClick sets it again in
  // the same way just before inserting.
  DataMod->NuevoN = TablaActivaPl->IsEmpty() ? 0
                                            : static_cast<int32_t>(
                                                  TablaActivaPl->FieldByName("N").AsInteger());
}

// Entering the subjects posts a course still being edited, so that its row is stored before
// subjects are added under it. A blank level or course takes the focus back.
void TMarcoPlanti::DBGridAsigCurPlEnter() {
  if (EditNivel->text().isEmpty()) EditNivel->setFocus();
  if (EditCurso->text().isEmpty()) EditCurso->setFocus();
  TTable& c = DataMod->TablaNivCurPl;
  if (c.Active() && c.State() != TDataSetState::dsBrowse) {
    try {
      c.Post();
    } catch (const std::exception& e) {
      AvisarError(e.what());
    }
  }
}

void TMarcoPlanti::MInsertarClick() {
  TTable* t = TablaActivaPl;
  if (!t || !t->Active()) return;
  DataMod->NuevoN = t->IsEmpty() ? 0 : static_cast<int32_t>(t->FieldByName("N").AsInteger());
  // The grid must match the active table, or the line would go into a table the user is not
  // looking at.
  plat::TDBGrid* g = t == &DataMod->TablaNomAsgPl ? DBGridNomAsgPl : DBGridAsigCurPl;
  g->setFocus();
  g->InsertarFila(false);
}

void TMarcoPlanti::MSuprimirLineaClick() {
  TTable* t = TablaActivaPl;
  if (!t || !t->Active()) return;
  // A row being inserted is not stored yet, so it is cancelled instead of deleted.
  if (t->State() == TDataSetState::dsInsert) {
    t->Cancel();
    return;
  }
  if (t->IsEmpty()) return;
  t->Delete();
}

void TMarcoPlanti::BColorAsigClick() {
  TTable* t = TablaActivaPl;
  if (!t || !t->Active() || t->IsEmpty()) return;
  // Colours belong to subject names, so the button does nothing while the courses page is active.
  if (t != &DataMod->TablaNomAsgPl) return;
  const auto r = EditarColoresFila(
      *t, this,
      plat::QDeUtf8(plat::Win1252AUtf8(
          Traducir("SColorAsigHor", "Color de la asignatura en el horario"))));
  if (r) DataSourceNomAsgPlDataChange();
}

// The dialog browses TablaNivCurPlList, so the current course does not move while the user
// searches. The choice is carried over by its NIVCUR key rather than by bookmark, since the
// bookmark belongs to the other table. Moving there fires AfterScroll, which filters the subjects.
void TMarcoPlanti::BuscarCurso() {
  if (!DataMod) return;
  TDataMod& dm = *DataMod;
  TTable& lista = dm.TablaNivCurPlList;
  if (!lista.Active() || !dm.TablaNivCurPl.Active()) return;
  plat::TDBLookupDialog d(lista,
                          {{"NIVCUR", 8, "", false, ""}, {"NIVEL", 5, "", false, ""},
                           {"CURSO", 3, "", false, ""}},
                          this);
  d.setObjectName(QStringLiteral("wwSearchDialogNivCur"));
  d.SetBuscarPor(true);
  d.setWindowTitle(plat::QDeUtf8(plat::Win1252AUtf8(tituloBuscarCurso_)));
  if (d.exec() != QDialog::Accepted || !lista.GotoBookmark(d.Elegida())) return;
  IrACurso(dm.TablaNivCurPl, lista.FieldByName("NIVCUR").AsString());
}

// Called again each time a page is shown. Column titles take Windows-1252 as Traducir returns it,
// while the lookup dialog's own title is converted to UTF-8.
void TMarcoPlanti::TitulosPlantilla() {
  auto t = [](const char* clave, const char* def) { return Traducir(clave, def); };
  tituloBuscarCurso_ = t("SCurso", "Curso");
  wwDBLookupComboDlgNomAsg->titulo = plat::Win1252AUtf8(t("SListaNomAsig", "Lista de nombres de asignaturas"));
  DBGridNomAsgPl->SetTituloColumna("N", t("SNum", "Nº"));
  DBGridNomAsgPl->SetTituloColumna("ABREV", t("SAbrev", "Abrev"));
  DBGridNomAsgPl->SetTituloColumna("ABREV8", t("SAbrevLarga", "Abrev.larga"));
  DBGridNomAsgPl->SetTituloColumna("NOMBRE", t("SNombre", "Nombre"));
  DBGridNomAsgPl->SetTituloColumna("POND", t("SPond", "Pond."));
  DBGridAsigCurPl->SetTituloColumna("NOMBRE", t("SNombre", "Nombre"));
  DBGridAsigCurPl->SetTituloColumna("ABREV", t("SAsig", "Asig."));
  DBGridAsigCurPl->SetTituloColumna("NHORAS", t("SNHor", "Nº~Hor"));
  DBGridAsigCurPl->SetTituloColumna("SESIONES", t("SSesiones", "Sesiones"));
  // Col expects UTF-8, so the columns are rebuilt with plain literals and the translated
  // Windows-1252 titles are then assigned directly.
  wwDBLookupComboDlgNomAsg->columnas = {Col("ABREV", 6, "Abrev"), Col("NOMBRE", 34, "Nombre")};
  wwDBLookupComboDlgNomAsg->columnas[0].titulo = t("SAbrev", "Abrev");
  wwDBLookupComboDlgNomAsg->columnas[1].titulo = t("SNombre", "Nombre");
}

// Runs the window modally and returns its result. The dialog is a local, so its destructor posts
// pending rows and closes the tables before the caller continues.
int MostrarMarcoPlanti(QWidget* propietario) {
  if (!DataMod) return 2;
  TMarcoPlanti f(propietario);
  MarcoPlanti = &f;
  const int r = f.exec();
  MarcoPlanti = nullptr;
  return r;
}
