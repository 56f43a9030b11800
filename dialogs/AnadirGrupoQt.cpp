/*
 * Runs the add-group dialog on top of TAsistenteGrupo: the widgets gather the template, course,
 * shift, group letter and abbreviation, and the assistant does the work on the tables. Choosing a
 * template loads its courses; choosing a course or typing the group letter computes the
 * abbreviation, and a change of abbreviation rebuilds both subject lists. The arrows move subjects
 * between the optional list, which is copied into a plain table widget after each change, and
 * TablaAsigTemp, which the grid shows directly. Creating the group hands the typed data to the
 * assistant and refreshes the list of groups. MostrarFormAnadirGrupo is the entry point and needs
 * DataMod to exist.
 */
#include "dialogs/AnadirGrupoQt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/Plantillas.h"
#include "model/Mensajes.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/Nombrado.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/TraducirForma.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/modulo.h"

// Points at the running dialog only while MostrarFormAnadirGrupo is inside its call; null before
// and after. The dialog lives on that function's stack, so the pointer must not be kept or
// deleted.
TFormAnadirGrupo* FormAnadirGrupo = nullptr;

namespace {

using plat::TColumnaDB;
using plat::dbase::TTable;

// Q is for literals of this source, which are UTF-8; text from the assistant and the tables goes
// through QW instead.
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
// Windows-1252 to Qt, by way of UTF-8: "ñ" is the single byte F1 in the model and C3 B1 in UTF-8,
// so passing model text to Q would garble it.
QString QW(const std::string& w) { return plat::QDeUtf8(plat::Win1252AUtf8(w)); }
// The way back: whatever is read from an edit box must pass here before it reaches the assistant.
std::string WQ(const QString& q) { return plat::Utf8AWin1252(q.toStdString()); }

using plat::Nombrado;

TColumnaDB Col(const char* campo, int ancho, const char* titulo, bool soloLectura = false) {
  return plat::ColumnaUtf8(campo, ancho, titulo, soloLectura);
}

// Besides the grid colours, the callback sets the font of each cell it is called for to black,
// whatever row or state the cell has.
void Negro(plat::TDBGrid* g) {
  g->SetColores(0xF0F0F0, plat::clWhite);
  g->OnCalcCellColors = [](plat::TDBGrid&, const plat::TCeldaDB&, plat::TColoresCelda& c) {
    c.fuente = plat::clBlack;
  };
}

QToolButton* Flecha(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = Nombrado(new QToolButton(padre), nombre);
  b->setText(QString::fromUtf8(texto));
  b->setMinimumWidth(34);
  return b;
}

}  // namespace

// Dereferences DataMod at once, so the caller must have checked it. The order matters: widgets
// first, then tables and templates, and the signals last, so that filling the controls here does
// not run the handlers. The first template load is therefore called by hand.
TFormAnadirGrupo::TFormAnadirGrupo(QWidget* propietario)
    : QDialog(propietario), Asistente(*DataMod) {
  setObjectName(QStringLiteral("FormAnadirGrupo"));
  setWindowTitle(Q("Añadir grupo"));
  TDataMod& dm = *DataMod;
  auto* raiz = new QVBoxLayout(this);

  auto* arriba = new QGridLayout;
  LPlantilla = Nombrado(new QLabel(Q("Plantilla actual:"), this), "LPlantilla");
  cbPlantillas = Nombrado(new QComboBox(this), "cbPlantillas");
  LNivelCurso = Nombrado(new QLabel(Q("Nivel/Curso:"), this), "LNivelCurso");
  wwDBLookupComboNivCur = Nombrado(new QComboBox(this), "wwDBLookupComboNivCur");
  wwDBLookupComboNivCur->setMinimumWidth(110);
  lnivelcur = Nombrado(new QLabel(Q("----"), this), "lnivelcur");
  LTurno = Nombrado(new QLabel(Q("Turno:"), this), "LTurno");
  LGrupo = Nombrado(new QLabel(Q("Grupo:"), this), "LGrupo");
  LAbrev = Nombrado(new QLabel(Q("Abreviatura:"), this), "LAbrev");
  EdTurno = Nombrado(new QLineEdit(this), "EdTurno");
  EdGrupo = Nombrado(new QLineEdit(this), "EdGrupo");
  EdAbrev = Nombrado(new QLineEdit(this), "EdAbrev");
  EdTurno->setMaxLength(1);
  EdGrupo->setMaxLength(1);
  EdAbrev->setMaxLength(10);
  BCrearGrupo = Nombrado(new QPushButton(Q("3 - Crear grupo"), this), "BCrearGrupo");
  BSalir = Nombrado(new QPushButton(Q("&Salir"), this), "BSalir");
  arriba->addWidget(LPlantilla, 0, 0);
  arriba->addWidget(cbPlantillas, 0, 1);
  arriba->addWidget(LNivelCurso, 0, 2);
  arriba->addWidget(wwDBLookupComboNivCur, 0, 3);
  arriba->addWidget(lnivelcur, 0, 4);
  arriba->addWidget(BCrearGrupo, 0, 6);
  arriba->addWidget(BSalir, 0, 7);
  arriba->addWidget(LTurno, 1, 0);
  arriba->addWidget(EdTurno, 1, 1);
  arriba->addWidget(LGrupo, 1, 2);
  arriba->addWidget(EdGrupo, 1, 3);
  arriba->addWidget(LAbrev, 1, 4);
  arriba->addWidget(EdAbrev, 1, 5);
  arriba->setColumnStretch(5, 1);
  raiz->addLayout(arriba);
  LExplica = Nombrado(
      new QLabel(Q("1-Seleccione plantilla y Nivel/Curso      2-Escriba turno(opcional) grupo y "
                   "abrev. Se mostrarán las asig optativas a la izquierda y las comunes a la "
                   "derecha. Ahora puede añadir las asig. optativas. 3-Pulse crear grupo"),
                 this),
      "LExplica");
  LExplica->setWordWrap(true);
  raiz->addWidget(LExplica);

  auto* abajo = new QHBoxLayout;
  auto* colOpt = new QVBoxLayout;
  LOptativas = Nombrado(new QLabel(Q("Optativas"), this), "LOptativas");
  SGOptativas = Nombrado(new QTableWidget(FilasOptativas, 2, this), "SGOptativas");
  SGOptativas->horizontalHeader()->hide();
  SGOptativas->verticalHeader()->hide();
  SGOptativas->setColumnWidth(0, 40);
  SGOptativas->setColumnWidth(1, 180);
  SGOptativas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGOptativas->setSelectionBehavior(QAbstractItemView::SelectRows);
  SGOptativas->setSelectionMode(QAbstractItemView::SingleSelection);
  SGOptativas->setFixedWidth(245);
  // QTableWidget gives a null item for a cell never set, and MostrarOptativas writes through
  // item() without a test, so all 100 x 2 = 200 items are created here.
  for (int f = 0; f < FilasOptativas; ++f) {
    SGOptativas->setRowHeight(f, 20);
    for (int c = 0; c < 2; ++c) SGOptativas->setItem(f, c, new QTableWidgetItem);
  }
  colOpt->addWidget(LOptativas);
  colOpt->addWidget(SGOptativas, 1);
  abajo->addLayout(colOpt);
  auto* flechas = new QVBoxLayout;
  flechas->addStretch(1);
  SBDer = Flecha(this, "SBDer", ">");
  SBDerTodo = Flecha(this, "SBDerTodo", ">>");
  SBIzq = Flecha(this, "SBIzq", "<");
  SIzqTodo = Flecha(this, "SIzqTodo", "<<");
  for (QToolButton* b : {SBDer, SBDerTodo, SBIzq, SIzqTodo}) flechas->addWidget(b);
  flechas->addStretch(1);
  abajo->addLayout(flechas);

  auto* colAsig = new QVBoxLayout;
  LAsigGrupo = Nombrado(new QLabel(Q("Asignaturas del grupo"), this), "LAsigGrupo");
  if (!dm.TablaAsigTemp.Active()) dm.TablaAsigTemp.Open();
  // These tables are opened only when closed and when their file exists; a table already open
  // keeps its state.
  for (TTable* t : {&dm.TablaNomAsgList, &dm.TablaProfList, &dm.TablaNomAsg, &dm.TablaGrup,
                    &dm.TablaAsig})
    if (!t->Active() && t->Exists()) t->Open();
  DBGridAsigGrup = Nombrado(new plat::TDBGrid(this), "DBGridAsigGrup");
  DBGridAsigGrup->SetTabla(&dm.TablaAsigTemp);
  DBGridAsigGrup->SetColumnas({Col("ASIG", 10, "Asig"), Col("PROF", 10, "Prof"),
                               Col("NHORAS", 6, "nº Horas"), Col("SESI", 14, "Sesiones")});
  DBGridAsigGrup->SetLineasTitulo(2);
  DBGridAsigGrup->SetPermitirInsertar(true);
  // Lines are typed while being added; the listed ones are moved, not edited.
  DBGridAsigGrup->SetSoloAltas(true);
  // The two lookup combos start hidden: they serve as cell editors of the ASIG and PROF columns,
  // assigned below, and not as controls of the layout.
  wwDBLookupComboAsig = Nombrado(new plat::TDBLookupCombo(this), "wwDBLookupComboAsig");
  wwDBLookupComboAsig->SetListaTabla(&dm.TablaNomAsgList);
  wwDBLookupComboAsig->campoClave = "ABREV";
  wwDBLookupComboAsig->columnas = {Col("ABREV", 10, "Abrev"), Col("NOMBRE", 30, "Nombre")};
  wwDBLookupComboAsig->hide();
  wwDBLookupComboProf = Nombrado(new plat::TDBLookupCombo(this), "wwDBLookupComboProf");
  wwDBLookupComboProf->SetListaTabla(&dm.TablaProfList);
  wwDBLookupComboProf->campoClave = "ABREV";
  wwDBLookupComboProf->columnas = {Col("ABREV", 10, "Abrev"), Col("NOMBRE", 30, "Nombre")};
  wwDBLookupComboProf->hide();
  DBGridAsigGrup->SetEditorCampo("ASIG", plat::TEditorCelda::Busqueda(wwDBLookupComboAsig));
  DBGridAsigGrup->SetEditorCampo("PROF", plat::TEditorCelda::Busqueda(wwDBLookupComboProf));
  // The key is changed through the reference: a typed double quote goes into the cell as U+00BD,
  // the one-half sign.
  DBGridAsigGrup->OnKeyPress = [](plat::TDBGrid&, QChar& c) {
    if (c == QLatin1Char('"')) c = QChar(0x00BD);
  };
  Negro(DBGridAsigGrup);
  wwDBNavigator1 = Nombrado(new plat::TDBNavigator(this), "wwDBNavigator1");
  using B = plat::TBotonNavegador;
  wwDBNavigator1->SetBotones({B::nbFirst, B::nbPrior, B::nbNext, B::nbLast, B::nbInsert, B::nbDelete});
  wwDBNavigator1->SetTabla(&dm.TablaAsigTemp);
  colAsig->addWidget(LAsigGrupo);
  colAsig->addWidget(DBGridAsigGrup, 1);
  colAsig->addWidget(wwDBNavigator1);
  abajo->addLayout(colAsig, 1);

  auto* colGrup = new QVBoxLayout;
  LGruposCreados = Nombrado(new QLabel(Q("Grupos creados"), this), "LGruposCreados");
  // A second table over the same file as TablaGrup, with its own cursor and index, so that moving
  // through this list does not move the data module's table. The price is that it must be
  // refreshed after the group table is changed through the data module.
  TablaGrup2.DatabaseName = dm.TablaGrup.DatabaseName;
  TablaGrup2.TableName = dm.TablaGrup.TableName;
  TablaGrup2.FieldDefs = dm.TablaGrup.FieldDefs;
  TablaGrup2.IndexDefs = dm.TablaGrup.IndexDefs;
  TablaGrup2.SetIndexName("N");
  // Deleting a row from this list goes through the assistant first, so the group's lines are
  // handled along with it; without this hook only the group row would go.
  TablaGrup2.BeforeDelete = [this](TTable& t) { Asistente.AntesBorrarGrupo(t); };
  wwDBGridGrupos = Nombrado(new plat::TDBGrid(this), "wwDBGridGrupos");
  wwDBGridGrupos->SetSoloLectura(true);
  Negro(wwDBGridGrupos);
  wwDBNavigator2 = Nombrado(new plat::TDBNavigator(this), "wwDBNavigator2");
  // No insert button: in this dialog groups are added through BCrearGrupo, which also writes their
  // lines.
  wwDBNavigator2->SetBotones({B::nbFirst, B::nbPrior, B::nbNext, B::nbLast, B::nbDelete});
  wwDBNavigator2->SetTextoConfirmarBorrado(
      plat::Win1252AUtf8(Traducir("SwwBorrarRegistro", "¿Borrar registro actual?")));
  colGrup->addWidget(LGruposCreados);
  colGrup->addWidget(wwDBGridGrupos, 1);
  colGrup->addWidget(wwDBNavigator2);
  abajo->addLayout(colGrup);
  raiz->addLayout(abajo, 1);

  // The templates, and the one opened.
  std::string error;
  // A failure here is only reported; the dialog goes on with whatever templates can be listed.
  if (!PrepararPlantillas(dm.DirPrograma(), &error)) Avisar(error);
  plantillas_ = ListarPlantillas(dm.DirPrograma());
  cargando_ = true;
  // The combo is filled in the order of plantillas_, and cbPlantillasChange uses the combo index
  // to look up the name there: neither may be sorted or filtered alone.
  for (const std::string& n : plantillas_) cbPlantillas->addItem(plat::QDeUtf8(n));
  const int i = ElegirPlantilla(plantillas_, PlantillaElegidaUtf8());
  if (i >= 0) cbPlantillas->setCurrentIndex(i);
  cargando_ = false;
  cbPlantillasChange();
  // If the table cannot be opened the dialog still comes up; the later uses of TablaGrup2 test
  // Active() for this reason.
  try {
    if (TablaGrup2.Exists()) TablaGrup2.Open();
  } catch (const std::exception& e) {
    Avisar(e.what());
  }
  wwDBGridGrupos->SetTabla(&TablaGrup2);
  wwDBGridGrupos->SetColumnas({Col("ABREV", 8, "Abrev"), Col("TURNO", 2, "T"),
                               Col("NIVEL", 5, "Nivel"), Col("CURSO", 5, "Curso"),
                               Col("GRUPO", 5, "Grupo")});
  wwDBNavigator2->SetTabla(&TablaGrup2);

  connect(cbPlantillas, &QComboBox::currentIndexChanged, this, [this] { cbPlantillasChange(); });
  connect(wwDBLookupComboNivCur, &QComboBox::currentIndexChanged, this,
          [this] { wwDBLookupComboNivCurChange(); });
  // textEdited fires only for typing, not for setText. That lets wwDBGridGruposRowChanged fill
  // this box without recomputing the abbreviation over the one stored for the group. EdAbrev uses
  // textChanged because its handler must run in both cases. EdTurno has no handler; its text is
  // read when the abbreviation is next computed.
  connect(EdGrupo, &QLineEdit::textEdited, this, [this] { EdGrupoChange(); });
  connect(EdAbrev, &QLineEdit::textChanged, this, [this] { EdAbrevChange(); });
  connect(SBDer, &QToolButton::clicked, this, [this] { SBDerClick(); });
  connect(SBDerTodo, &QToolButton::clicked, this, [this] { SBDerTodoClick(); });
  connect(SBIzq, &QToolButton::clicked, this, [this] { SBIzqClick(); });
  connect(SIzqTodo, &QToolButton::clicked, this, [this] { SIzqTodoClick(); });
  connect(BCrearGrupo, &QPushButton::clicked, this, [this] { BCrearGrupoClick(); });
  // The 2 becomes the result of exec(), the same value MostrarFormAnadirGrupo returns when there
  // is no data module.
  connect(BSalir, &QPushButton::clicked, this, [this] { done(2); });
  // Hooked after the table is attached, so opening and attaching it above cannot overwrite the
  // edit boxes.
  wwDBGridGrupos->OnCellChanged = [this](plat::TDBGrid&) { wwDBGridGruposRowChanged(); };
  resize(1100, 640);
}

// The grids and navigators are child widgets, destroyed by the QWidget base after this object's
// own members, TablaGrup2 among them. They are detached first so that none is left pointing at a
// table already gone.
TFormAnadirGrupo::~TFormAnadirGrupo() {
  wwDBGridGrupos->SetTabla(nullptr);
  wwDBNavigator2->SetTabla(nullptr);
  DBGridAsigGrup->SetTabla(nullptr);
  wwDBNavigator1->SetTabla(nullptr);
  // TablaAsigTemp belongs to the data module and outlives the dialog: a line still being typed is
  // dropped here, or the table would stay in insert or edit state for its next user.
  if (DataMod && DataMod->TablaAsigTemp.Active() &&
      DataMod->TablaAsigTemp.State() != plat::dbase::TDataSetState::dsBrowse)
    DataMod->TablaAsigTemp.Cancel();
  TablaGrup2.Close();
}

// Expects Windows-1252 text. The message titles are loaded on first need, which an empty first
// title shows.
void TFormAnadirGrupo::Avisar(const std::string& texto) {
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Mensaje(texto, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
}

// Runs after construction and translation, so the column titles set here are the final ones. The
// initial group is deleted through the data module, hence the refresh of TablaGrup2, a separate
// cursor. The lists are emptied last, so the dialog opens with none of the lines left in
// TablaAsigTemp.
void TFormAnadirGrupo::FormCreate() {
  TitulosAnadirGrupo();
  Asistente.BorrarGrupoInicial();
  if (TablaGrup2.Active()) TablaGrup2.Refresh();
  Asistente.VaciarListas();
  MostrarOptativas();
}

void TFormAnadirGrupo::cbPlantillasChange() {
  if (cargando_) return;
  const int i = cbPlantillas->currentIndex();
  // Cleared before trying to open: if that fails, the course combo and the lists end up empty
  // instead of showing the previous template's. Clearing avisoPlantilla_ lets a fault be told
  // again for the new template.
  cursos_.clear();
  avisoPlantilla_.clear();
  if (i >= 0 && i < static_cast<int>(plantillas_.size())) {
    std::string error;
    const std::string& nombre = plantillas_[static_cast<std::size_t>(i)];
    if (AbrirPlantilla(*DataMod, nombre, &error)) {
      // Remembered only once it has opened, so a template that fails does not replace the last
      // good choice.
      GuardarPlantillaElegida(nombre);
      std::string aviso;
      cursos_ = Asistente.Cursos(&aviso);
      if (!aviso.empty()) Avisar(aviso);
    } else {
      // The reason comes as UTF-8 and is converted, because the rest of the message is
      // Windows-1252.
      Avisar(Traducir("SPlantillaNoAbierta", "No se puede abrir la plantilla:") + " " +
             plat::Utf8AWin1252(error));
    }
  }
  {
    // Clearing and refilling would emit currentIndexChanged at each step and rebuild the lists for
    // courses half loaded. With the signal blocked, the label stays at "----" and the lists stay
    // empty until the user acts.
    const QSignalBlocker b(wwDBLookupComboNivCur);
    wwDBLookupComboNivCur->clear();
    for (const TCursoPlantilla& c : cursos_) wwDBLookupComboNivCur->addItem(QW(c.nivcur));
    wwDBLookupComboNivCur->setCurrentIndex(cursos_.empty() ? -1 : 0);
  }
  lnivelcur->setText(Q("----"));
  Asistente.VaciarListas();
  MostrarOptativas();
}

// The combo row is the index into cursos_; with 3 courses only 0 to 2 pass, and -1, no selection,
// is ignored. The new course changes the abbreviation, so it goes on to EdGrupoChange, which leads
// to the lists.
void TFormAnadirGrupo::wwDBLookupComboNivCurChange() {
  const int i = wwDBLookupComboNivCur->currentIndex();
  if (i < 0 || i >= static_cast<int>(cursos_.size())) return;
  const TCursoPlantilla& c = cursos_[static_cast<std::size_t>(i)];
  lnivelcur->setText(QW(c.nivel + " " + c.curso));
  EdGrupoChange();
}

// Computes the abbreviation from shift, course and group letter, replacing whatever was typed in
// EdAbrev. With no course selected, level and course go in empty.
void TFormAnadirGrupo::EdGrupoChange() {
  const int i = wwDBLookupComboNivCur->currentIndex();
  std::string nivel, curso;
  if (i >= 0 && i < static_cast<int>(cursos_.size())) {
    nivel = cursos_[static_cast<std::size_t>(i)].nivel;
    curso = cursos_[static_cast<std::size_t>(i)].curso;
  }
  const QString abrev = QW(TAsistenteGrupo::Abreviatura(WQ(EdTurno->text()), nivel, curso,
                                                        WQ(EdGrupo->text())));
  // setText emits textChanged only when the text differs. The course may have changed while the
  // abbreviation stayed the same, so in that case the handler is called directly; otherwise the
  // lists would still be those of the old course.
  if (EdAbrev->text() == abrev)
    EdAbrevChange();
  else
    EdAbrev->setText(abrev);
}

// The one place where the assistant learns the group and course, and where both lists are rebuilt;
// the other handlers get here through EdAbrev.
void TFormAnadirGrupo::EdAbrevChange() {
  const int i = wwDBLookupComboNivCur->currentIndex();
  Asistente.AbrevGrupo = WQ(EdAbrev->text());
  // Level and course joined without a space: level "ESO" and course "1" give "ESO1", while the
  // label shows "ESO 1". Empty when no course is selected.
  Asistente.NivCurGrupo = i >= 0 && i < static_cast<int>(cursos_.size())
                              ? cursos_[static_cast<std::size_t>(i)].nivel +
                                    cursos_[static_cast<std::size_t>(i)].curso
                              : std::string();
  std::string aviso;
  Asistente.MostrarAsignaturas(&aviso);
  MostrarOptativas();
  // Typing the group runs this at each key: the same fault is told once
  // for the template chosen.
  if (!aviso.empty() && aviso != avisoPlantilla_) {
    Avisar(aviso);
    avisoPlantilla_ = aviso;
  }
}

// Loads the group under the cursor into the edit boxes, and through EdAbrev its lines into the
// lists. With no groups it returns early and leaves what was typed.
void TFormAnadirGrupo::wwDBGridGruposRowChanged() {
  if (!TablaGrup2.Active() || TablaGrup2.IsEmpty()) return;
  const std::string abrev = TablaGrup2.FieldByName("ABREV").AsString();
  const std::string turno = TablaGrup2.FieldByName("TURNO").AsString();
  const std::string grupo = TablaGrup2.FieldByName("GRUPO").AsString();
  EdTurno->setText(QW(turno));
  EdGrupo->setText(QW(grupo));
  // Same case as in EdGrupoChange: an unchanged text emits no signal, so the lists are rebuilt by
  // a direct call.
  if (EdAbrev->text() == QW(abrev))
    EdAbrevChange();
  else
    EdAbrev->setText(QW(abrev));
}

// Copies the assistant's array into the widget, which holds no data of its own; it must be called
// after each change of Optativas. Rows past the end of the list are written too, which clears old
// text. The selection returns to the first row.
void TFormAnadirGrupo::MostrarOptativas() {
  for (int f = 0; f < FilasOptativas; ++f) {
    const TOptativa& o = Asistente.Optativas[static_cast<std::size_t>(f)];
    SGOptativas->item(f, 0)->setText(QW(o.abrev));
    SGOptativas->item(f, 1)->setText(QW(o.nombre));
  }
  SGOptativas->setCurrentCell(0, 0);
}

void TFormAnadirGrupo::SBDerClick() {
  const int f = SGOptativas->currentRow();
  std::string aviso;
  // currentRow() is -1 when nothing is selected; row 0 is taken then. The table is redrawn only if
  // something moved, so a refused move keeps the selection.
  if (Asistente.MoverADerecha(f < 0 ? 0 : f, &aviso)) MostrarOptativas();
  if (!aviso.empty()) Avisar(aviso);
}

void TFormAnadirGrupo::SBDerTodoClick() {
  std::string aviso;
  Asistente.MoverTodoADerecha(&aviso);
  MostrarOptativas();
  if (!aviso.empty()) Avisar(aviso);
}

void TFormAnadirGrupo::SBIzqClick() {
  // A line still being typed in the grid has to be posted first, since the assistant works on the
  // table and not on the grid's editor. If the post is refused, nothing is moved.
  if (!DBGridAsigGrup->Post()) return;
  std::string aviso;
  if (!Asistente.MoverAIzquierda(&aviso)) Avisar(aviso);
  MostrarOptativas();
}

void TFormAnadirGrupo::SIzqTodoClick() {
  if (!DBGridAsigGrup->Post()) return;
  std::string aviso;
  // The list is redrawn after a failure as well: lines moved before it filled up are already in
  // the array.
  if (!Asistente.MoverTodoAIzquierda(&aviso)) Avisar(aviso);
  MostrarOptativas();
}

// Posts the pending line, gathers the boxes and the selected course, and lets the assistant write
// the group. Level and course stay empty when no course is selected.
void TFormAnadirGrupo::BCrearGrupoClick() {
  if (!DBGridAsigGrup->Post()) return;
  const int i = wwDBLookupComboNivCur->currentIndex();
  TAsistenteGrupo::TDatosGrupo d;
  d.abrev = WQ(EdAbrev->text());
  d.turno = WQ(EdTurno->text());
  d.grupo = WQ(EdGrupo->text());
  if (i >= 0 && i < static_cast<int>(cursos_.size())) {
    d.nivel = cursos_[static_cast<std::size_t>(i)].nivel;
    d.curso = cursos_[static_cast<std::size_t>(i)].curso;
  }
  std::string aviso;
  // Stays false if CrearGrupo throws, since the assignment is then never reached; the exception's
  // text is shown like an ordinary refusal.
  bool bien = false;
  {
    // The inner block ends the wait cursor before the message is shown.
    plat::CursorEspera espera;
    try {
      bien = Asistente.CrearGrupo(d, &aviso);
    } catch (const std::exception& e) {
      aviso = e.what();
    }
  }
  if (!bien && !aviso.empty()) Avisar(aviso);
  // Refreshed on failure too, because the assistant may have written the group row before it
  // stopped.
  if (TablaGrup2.Active()) TablaGrup2.Refresh();
}

// Titles are set by field name, so they do not depend on the column order given in the
// constructor; TURNO keeps the one set there.
void TFormAnadirGrupo::TitulosAnadirGrupo() {
  auto t = [](const char* clave, const char* def) { return Traducir(clave, def); };
  DBGridAsigGrup->SetTituloColumna("ASIG", t("SAsig", "Asig."));
  DBGridAsigGrup->SetTituloColumna("PROF", t("SProf", "Prof."));
  DBGridAsigGrup->SetTituloColumna("NHORAS", t("SNHor", "Nº~Hor"));
  DBGridAsigGrup->SetTituloColumna("SESI", t("SSesiones", "Sesiones"));
  wwDBGridGrupos->SetTituloColumna("ABREV", t("SAbrev", "Abrev"));
  wwDBGridGrupos->SetTituloColumna("NIVEL", t("SNivel", "Nivel"));
  wwDBGridGrupos->SetTituloColumna("CURSO", t("SCurso", "Curso"));
  wwDBGridGrupos->SetTituloColumna("GRUPO", t("SGrupo", "Grupo"));
}

// Runs the dialog modally and returns its result. The pointer is set before translation and
// FormCreate, and FormCreate comes after TraducirForma so that its column titles are applied last.
int MostrarFormAnadirGrupo(QWidget* propietario) {
  if (!DataMod) return 2;
  TFormAnadirGrupo f(propietario);
  FormAnadirGrupo = &f;
  plat::TraducirForma(&f);
  f.FormCreate();
  const int r = f.exec();
  FormAnadirGrupo = nullptr;
  return r;
}
