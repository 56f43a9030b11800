/*
 * Builds and drives the side panel that shows the current lesson or free text and lets the user
 * reassign, place or remove it. The selection lives in globals: SesionActual and TextoActual are
 * what is picked, SesionEditada and TextoEditado what is stored. Most handlers change these and
 * then call Actualiza, which works out the lesson to show and refills both tabs, the list of
 * unplaced lessons and the distribution grid. Because Actualiza overwrites the boxes, handlers
 * that use what the user typed read it first. MostrarPanelSesion creates the panel when it is
 * needed, and RefrescarPanelSesion updates one that exists.
 */
#include "solutions/InfoSesion.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "hosting/Marcos.h"
#include "model/Disgregar.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Soluc2.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"
#include "solutions/BuscarSesion.h"
#include "solutions/Geometria.h"
#include "solutions/PonerEditada.h"
#include "solutions/soluc.h"
#include "storage/modulo.h"

namespace {

// Literals in this code are UTF-8, while texts from the model are Windows-1252. W and T keep the
// two apart; swapping them would garble accented letters.
QString W(const char* utf8) { return plat::QDeUtf8(utf8); }
QString T(const std::string& win1252) { return plat::QDeUtf8(plat::Win1252AUtf8(win1252)); }

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto) {
  auto* l = new QLabel(W(texto), padre);
  l->setObjectName(QString::fromLatin1(nombre));
  return l;
}

QLabel* Valor(QWidget* padre, const char* nombre, bool recuadro = false) {
  auto* l = new QLabel(padre);
  l->setObjectName(QString::fromLatin1(nombre));
  if (recuadro) l->setFrameShape(QFrame::StyledPanel);
  return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto, const char* ayuda) {
  auto* b = new QPushButton(W(texto), padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setToolTip(W(ayuda));
  // Inside a dialog Qt may let Enter press an auto-default button; this switches that off.
  b->setAutoDefault(false);
  return b;
}

// The list table may be null, as happens when the panel is built without DataMod. Rows are keyed
// by ABREV, and typing stops at 10 characters, the same limit Resuelto applies.
plat::TDBLookupCombo* Busqueda(QWidget* padre, const char* nombre, plat::dbase::TTable* lista,
                               std::vector<std::string> campos) {
  auto* c = new plat::TDBLookupCombo(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  c->SetListaTabla(lista);
  c->campoClave = "ABREV";
  for (auto& f : campos) c->columnas.push_back(plat::TColumnaDB{f, f == "NOMBRE" ? 30 : 6, "", true, ""});
  c->dialogo = true;
  c->buscarPor = true;
  c->setMaxLength(10);
  return c;
}

// Brings a typed name to the same form Asignado gives a stored index: both turn INDETERMINADO and
// above into NINGUNO, so BPonerClick can compare the two directly. An empty box and a text of more
// than 10 characters also give NINGUNO.
int32_t Resuelto(const TEntidad* t, const std::string& texto) {
  if (texto.empty() || texto.size() > 10) return NINGUNO;
  const int32_t x = BuscarEntidad(t, texto.c_str(), -1);
  return x >= INDETERMINADO ? NINGUNO : x;
}
int32_t Asignado(int32_t x) { return x >= 0 && x < INDETERMINADO ? x : NINGUNO; }

// The footer's titles while nothing is stored, in the language in use.
QString TextoSinAlmacenar() {
  return T(TraducirSeccion("InfoSesion", "LSesEditada", "Asig  Prof Grupo Aula Conex Día Hora",
                           nullptr, 0));
}

}  // namespace

// Null when there is no panel or the global holds a form of another type, so callers test the
// result.
TFormInfoSesion* PanelInfoSesion() { return dynamic_cast<TFormInfoSesion*>(FormInfoSesion); }
TMarcoSoluc* MarcoPanel() { return dynamic_cast<TMarcoSoluc*>(MarcoSoluc); }

// The table is opened on first use, and a line already present is not added again. An empty line
// is ignored.
void AnadirHistoriaTextos(const std::string& linea) {
  if (!DataMod || linea.empty()) return;
  plat::dbase::TTable& t = DataMod->TablaTextosCelda;
  try {
    if (!t.Active()) t.Open();
    if (t.FindKey({linea})) return;
    t.Append();
    t.FieldByName("TEXTO").SetAsString(linea);
    t.Post();
  } catch (const std::exception&) {
    // The history is a convenience: a missing table loses no text.
  }
}

TFormInfoSesion::TFormInfoSesion(QWidget* propietario) : QWidget(propietario) {
  // The global is set at once; the destructor releases it.
  FormInfoSesion = this;
  setObjectName(QStringLiteral("FormInfoSesion"));
  TDataMod* dm = DataMod;
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(2, 2, 2, 2);
  labHoras = Valor(this, "labHoras", true);
  labHoras->setWordWrap(true);
  raiz->addWidget(labHoras);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  raiz->addWidget(PageControl, 1);

  // ---- Session tab
  TabSesion = new QWidget;
  TabSesion->setObjectName(QStringLiteral("TabSesion"));
  PageControl->addTab(TabSesion, W("Sesión"));
  auto* s = new QVBoxLayout(TabSesion);
  s->setContentsMargins(2, 2, 2, 2);
  auto* g = new QGridLayout;
  s->addLayout(g);
  LAsig = Etiqueta(TabSesion, "LAsig", "Asig:");
  LProf = Etiqueta(TabSesion, "LProf", "Prof:");
  LGrupo = Etiqueta(TabSesion, "LGrupo", "Grupo:");
  LAula = Etiqueta(TabSesion, "LAula", "Aula:");
  LConex = Etiqueta(TabSesion, "LConex", "Conex:");
  LConFlex = Etiqueta(TabSesion, "LConFlex", "Conex. flex:");
  LMarco = Etiqueta(TabSesion, "LMarco", "Marco:");
  LReasignar = Etiqueta(TabSesion, "LReasignar", "Reasignar a:");
  labNomAsg = Valor(TabSesion, "labNomAsg");
  labProf = Valor(TabSesion, "labProf");
  labGrup = Valor(TabSesion, "labGrup");
  labAula = Valor(TabSesion, "labAula");
  QFont negrita = labNomAsg->font();
  negrita.setBold(true);
  // The lesson's current values stand out in bold red from the captions and from the boxes for
  // reassigning.
  for (QLabel* l : {labNomAsg, labProf, labGrup, labAula}) {
    l->setFont(negrita);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
  }
  labConex = Valor(TabSesion, "labConex");
  labConexFlex = Valor(TabSesion, "labConexFlex");
  labBanda = Valor(TabSesion, "labBanda");
  labProfVar = Valor(TabSesion, "labProfVar", true);
  labAulaVar = Valor(TabSesion, "labAulaVar", true);
  labses = Valor(TabSesion, "labses", true);
  labdh = Valor(TabSesion, "labdh", true);
  wwDBLookupComboDlgProfesLib = Busqueda(TabSesion, "wwDBLookupComboDlgProfesLib",
                                         dm ? &dm->TablaProfList : nullptr, {"ABREV", "NOMBRE"});
  wwDBLookupComboDlgGruposLib =
      Busqueda(TabSesion, "wwDBLookupComboDlgGruposLib", dm ? &dm->TablaGrupList : nullptr,
               {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "DESCRIP"});
  wwDBLookupComboDlgGruposLib->buscarPor = false;
  // This list reads TablaSTOcup, which wwDBLookupComboDlgAulasLibEnter refills for the current
  // lesson when the box is entered. The classroom box of the free-text tab uses the plain
  // TablaAulaList instead.
  wwDBLookupComboDlgAulasLib = Busqueda(TabSesion, "wwDBLookupComboDlgAulasLib",
                                        dm ? &dm->TablaSTOcup : nullptr, {"ABREV", "OCUP", "NOMBRE"});
  g->addWidget(LAsig, 0, 0);
  g->addWidget(labNomAsg, 0, 1);
  g->addWidget(LReasignar, 0, 2);
  g->addWidget(LProf, 1, 0);
  g->addWidget(labProf, 1, 1);
  g->addWidget(wwDBLookupComboDlgProfesLib, 1, 2);
  g->addWidget(labProfVar, 1, 3);
  g->addWidget(LGrupo, 2, 0);
  g->addWidget(labGrup, 2, 1);
  g->addWidget(wwDBLookupComboDlgGruposLib, 2, 2);
  g->addWidget(LAula, 3, 0);
  g->addWidget(labAula, 3, 1);
  g->addWidget(wwDBLookupComboDlgAulasLib, 3, 2);
  g->addWidget(labAulaVar, 3, 3);
  g->addWidget(LConex, 4, 0);
  g->addWidget(labConex, 4, 1);
  g->addWidget(LConFlex, 4, 2);
  g->addWidget(labConexFlex, 4, 3);
  g->addWidget(LMarco, 5, 0);
  g->addWidget(labBanda, 5, 1);
  g->addWidget(labses, 6, 0, 1, 4);
  g->addWidget(labdh, 7, 0, 1, 4);
  g->setColumnStretch(2, 1);

  LSesSinColocar = Etiqueta(TabSesion, "LSesSinColocar", "Sesiones sin colocar");
  s->addWidget(LSesSinColocar);
  // The ten columns have to agree with the titles in TitulosSinColocar and the texts in
  // RellenarSinColocar.
  DBGridSinColocar = new QTableWidget(0, 10, TabSesion);
  DBGridSinColocar->setObjectName(QStringLiteral("DBGridSinColocar"));
  TitulosSinColocar();
  DBGridSinColocar->verticalHeader()->hide();
  DBGridSinColocar->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridSinColocar->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridSinColocar->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGridSinColocar->horizontalHeader()->setDefaultSectionSize(40);
  DBGridSinColocar->verticalHeader()->setDefaultSectionSize(18);
  DBGridSinColocar->setMinimumHeight(90);
  s->addWidget(DBGridSinColocar, 1);

  auto* botones = new QGridLayout;
  s->addLayout(botones);
  BLimpiar = Boton(TabSesion, "BLimpiar", "&Limpiar", "Limpiar  sesiones actual y editada");
  BBuscaSesion = Boton(TabSesion, "BBuscaSesion", "&Buscar", "Buscar sesión");
  BDisgregar = Boton(TabSesion, "BDisgregar", "&Disgregar", "Disgregar sesión  múltiple");
  BCopiar = Boton(TabSesion, "BCopiar", "&Copiar", "Copiar sesión");
  BQuitar = Boton(TabSesion, "BQuitar", "&Quitar", "Quitar/Cortar sesión actual");
  BPoner = Boton(TabSesion, "BPoner", "&Poner", "Poner/Pegar sesión actual");
  int k = 0;
  for (QPushButton* b : {BLimpiar, BBuscaSesion, BDisgregar, BCopiar, BQuitar, BPoner}) {
    // Two rows of three: the fifth button has k = 4 and lands in row 1, column 1.
    botones->addWidget(b, k / 3, k % 3);
    ++k;
  }
  LDistribucion = Etiqueta(TabSesion, "LDistribucion", "Distribución de las sesiones");
  s->addWidget(LDistribucion);
  DGConex = new plat::RejillaDibujo(TabSesion);
  DGConex->setObjectName(QStringLiteral("DGConex"));
  // With no fixed rows or columns, the cell numbers handed to the drawing and mouse code start at
  // the first cell of the distribution.
  DGConex->SetFixedCols(0);
  DGConex->SetFixedRows(0);
  DGConex->SetGridLineWidth(2);
  DGConex->SetDefaultColWidth(14);
  DGConex->SetDefaultRowHeight(14);
  DGConex->Font.Name = "Arial";
  DGConex->Font.Height = -9;
  DGConex->setMinimumHeight(60);
  s->addWidget(DGConex);
  // Drawing reads Conex and the shown lesson at the moment of painting, so after a change it is
  // enough to invalidate the grid.
  DGConex->OnDrawCell = [this](plat::RejillaDibujo& r, int c, int f, const plat::TRect& rect,
                               plat::TGridDrawState) {
    r.Canvas().Font = r.Font;
    PintarCeldaDistribucion(r.Canvas(), CeldaDistribucion(Conex, Estado.SesionMostrada, c, f), rect,
                            false);
  };
  DGConex->OnMouseDown = [this](plat::RejillaDibujo& r, plat::TMouseButton, plat::TShiftState,
                                int x, int y) {
    int c, f;
    r.MouseToCell(x, y, c, f);
    // A press outside the cells leaves a negative column or row and selects nothing.
    if (c >= 0 && f >= 0) DGConexSelectCell(c, f);
  };
  DGConex->OnDblClick = [this](plat::RejillaDibujo&) { DGConexDblClick(); };

  // ---- Free-text tab
  TabTextoLibre = new QWidget;
  TabTextoLibre->setObjectName(QStringLiteral("TabTextoLibre"));
  PageControl->addTab(TabTextoLibre, W("Texto libre"));
  auto* t = new QGridLayout(TabTextoLibre);
  for (int i = 0; i < 5; ++i) {
    auto* c = new plat::TDBLookupCombo(TabTextoLibre);
    c->setObjectName(QStringLiteral("DBLookupComboDlgTexto%1").arg(i + 1));
    c->SetListaTabla(dm ? &dm->TablaTextosCelda : nullptr);
    c->campoClave = "TEXTO";
    // The fifth line holds one character less than the other four.
    c->setMaxLength(i == 4 ? 24 : 25);
    // Leaving a box hands its text to SalirLineaTexto along with the function that adds lines to
    // the history. The line number i is captured by value because the loop variable is gone by
    // then.
    c->OnExit = [this, i](plat::TDBLookupCombo& x) {
      SalirLineaTexto(i, x.Texto(), AnadirHistoriaTextos);
    };
    DBLookupComboDlgTexto[i] = c;
    t->addWidget(new QLabel(QString::number(i + 1), TabTextoLibre), i, 0);
    t->addWidget(c, i, 1, 1, 2);
  }
  LPonerestos = Etiqueta(TabTextoLibre, "LPonerestos", "Poner estos textos en:");
  t->addWidget(LPonerestos, 5, 0, 1, 3);
  wwDBLookupComboDlgProfesTexto = Busqueda(TabTextoLibre, "wwDBLookupComboDlgProfesTexto",
                                           dm ? &dm->TablaProfList : nullptr, {"ABREV", "NOMBRE"});
  wwDBLookupComboDlgGruposTexto =
      Busqueda(TabTextoLibre, "wwDBLookupComboDlgGruposTexto", dm ? &dm->TablaGrupList : nullptr,
               {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"});
  wwDBLookupComboDlgAulasTexto = Busqueda(TabTextoLibre, "wwDBLookupComboDlgAulasTexto",
                                          dm ? &dm->TablaAulaList : nullptr, {"ABREV", "NOMBRE"});
  t->addWidget(Etiqueta(TabTextoLibre, "LProfTexto", "Profesor:"), 6, 0);
  t->addWidget(wwDBLookupComboDlgProfesTexto, 6, 1);
  t->addWidget(Etiqueta(TabTextoLibre, "LGrupoTexto", "Grupo:"), 7, 0);
  t->addWidget(wwDBLookupComboDlgGruposTexto, 7, 1);
  t->addWidget(Etiqueta(TabTextoLibre, "LAulaTexto", "Aula:"), 8, 0);
  t->addWidget(wwDBLookupComboDlgAulasTexto, 8, 1);
  LMarcoTexto = Etiqueta(TabTextoLibre, "LMarcoTexto", "Marco:");
  wwDBComboBoxMarcoTexto = new QComboBox(TabTextoLibre);
  wwDBComboBoxMarcoTexto->setObjectName(QStringLiteral("wwDBComboBoxMarcoTexto"));
  wwDBComboBoxMarcoTexto->addItems({QStringLiteral("0"), QStringLiteral("1")});
  t->addWidget(LMarcoTexto, 9, 0);
  t->addWidget(wwDBComboBoxMarcoTexto, 9, 1);
  // Decided once, while the panel is built: the framework choice appears only when two frameworks
  // are in use.
  const bool dos = UsarMarcos != 0;
  LMarcoTexto->setVisible(dos);
  wwDBComboBoxMarcoTexto->setVisible(dos);
  auto* bt = new QHBoxLayout;
  BCopiarTexto = Boton(TabTextoLibre, "BCopiarTexto", "&Copiar", "Copiar sesión");
  BLimpiarTexto = Boton(TabTextoLibre, "BLimpiarTexto", "&Limpiar", "Limpiar textos actual y editado");
  BPonerTexto = Boton(TabTextoLibre, "BPonerTexto", "&Poner", "Poner/Pegar texto");
  BQuitarTexto = Boton(TabTextoLibre, "BQuitarTexto", "&Quitar", "Quitar texto actual");
  for (QPushButton* b : {BCopiarTexto, BLimpiarTexto, BPonerTexto, BQuitarTexto}) bt->addWidget(b);
  t->addLayout(bt, 10, 0, 1, 3);
  t->setRowStretch(11, 1);

  // ---- footer
  auto* pie = new QGridLayout;
  raiz->addLayout(pie);
  LTitSesEditada = Etiqueta(this, "LTitSesEditada", "Sesión almacenada");
  LSesEditada = Etiqueta(this, "LSesEditada", "Asig  Prof Grupo Aula Conex Día Hora");
  LSesEditada->setFrameShape(QFrame::StyledPanel);
  LSesEditada->setMinimumHeight(34);
  BEditar = Boton(this, "BEditar", "&Editar", "Copiar a sesión editada");
  pie->addWidget(LTitSesEditada, 0, 0);
  pie->addWidget(BEditar, 0, 1);
  pie->addWidget(LSesEditada, 1, 0, 1, 2);
  pie->setColumnStretch(0, 1);

  connect(BLimpiar, &QPushButton::clicked, this, [this] { BLimpiarClick(); });
  connect(BBuscaSesion, &QPushButton::clicked, this, [this] { BBuscaSesionClick(); });
  connect(BDisgregar, &QPushButton::clicked, this, [this] { BDisgregarClick(); });
  connect(BCopiar, &QPushButton::clicked, this, [this] { BCopiarClick(); });
  connect(BQuitar, &QPushButton::clicked, this, [this] { BQuitarClick(); });
  connect(BPoner, &QPushButton::clicked, this, [this] { BPonerClick(); });
  connect(BEditar, &QPushButton::clicked, this, [this] { BEditarClick(); });
  connect(BCopiarTexto, &QPushButton::clicked, this, [this] { BCopiarTextoClick(); });
  connect(BLimpiarTexto, &QPushButton::clicked, this, [this] { BLimpiarTextoClick(); });
  connect(BPonerTexto, &QPushButton::clicked, this, [this] { BPonerTextoClick(); });
  connect(BQuitarTexto, &QPushButton::clicked, this, [this] { BQuitarTextoClick(); });
  // Follows the current row, however it changes. Filling the table would also raise this signal,
  // which is why RellenarSinColocar blocks it.
  connect(DBGridSinColocar, &QTableWidget::currentCellChanged, this,
          [this](int fila, int, int, int) { FilaSinColocar(fila); });
  // A click on the list lets the next refresh rebuild it; moving with the
  // keys keeps it.
  connect(DBGridSinColocar, &QTableWidget::cellClicked, this,
          [this](int fila, int) {
            // FilaSinColocar switches the rebuilding of the list off, so the flag has to be set
            // after the call, not before.
            FilaSinColocar(fila);
            Estado.RehacerSinColocar = true;
          });
  connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) {
    // Covers a change of tab made by the user; Actualiza blocks this signal when it picks the tab
    // itself.
    if (PageControl->widget(i) == TabTextoLibre && !Estado.RellenandoSinColocar) MostrarTexto();
  });
  // Entering a box makes the current lesson the stored one. With no current lesson the stored one
  // is left alone.
  const auto entrar = [](plat::TDBLookupCombo&) {
    if (SesionActual >= 0) SesionEditada = SesionActual;
  };
  wwDBLookupComboDlgProfesLib->OnEnter = entrar;
  wwDBLookupComboDlgGruposLib->OnEnter = entrar;
  wwDBLookupComboDlgAulasLib->OnEnter = [this](plat::TDBLookupCombo&) {
    wwDBLookupComboDlgAulasLibEnter();
  };
  // Lets code outside the panel write the footer. The function holds a pointer to this panel, so
  // the destructor must clear it.
  PanelSesionEditada = [this](const std::string& t) { LSesEditada->setText(T(t)); };
  Estado.RellenandoSinColocar = Estado.PreparandoConex = false;
  Estado.RehacerSinColocar = true;
  // The distribution stays hidden until PrepararConex finds something to show.
  DGConex->hide();
  // The width the user gave the side panel wins over what the contents ask.
  setMinimumWidth(120);
}

TFormInfoSesion::~TFormInfoSesion() {
  // The callback captured this panel and must not outlive it. The global is cleared only if it
  // still points here, so another panel registered in the meantime is kept.
  PanelSesionEditada = nullptr;
  if (FormInfoSesion == this) FormInfoSesion = nullptr;
}

void TFormInfoSesion::TraduceTitulos() {
  const auto tit = [](const char* c, const char* d) { return plat::Win1252AUtf8(Traducir(c, d)); };
  // The same kind of list appears on both tabs, so the two boxes share one title.
  for (auto* c : {wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgGruposTexto})
    c->titulo = tit("SListaGrup", "Lista de grupos");
  for (auto* c : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgProfesTexto})
    c->titulo = tit("SListaProf", "Lista de profesores");
  for (auto* c : {wwDBLookupComboDlgAulasLib, wwDBLookupComboDlgAulasTexto})
    c->titulo = tit("SListaAulas", "Lista de aulas");
  for (auto* c : DBLookupComboDlgTexto) c->titulo = tit("STexto", "Texto");
  TitulosSinColocar();
  // Written by the panel itself while nothing is stored: the language's text.
  if (SesionEditada < 0 && TextoEditado < 0) LSesEditada->setText(TextoSinAlmacenar());
}

// The order is that of the texts RellenarSinColocar writes; a title moved here needs its column
// moved there. It runs at construction and again whenever the language's titles are applied.
void TFormInfoSesion::TitulosSinColocar() {
  const auto tit = [](const char* c, const char* d) { return T(Traducir(c, d)); };
  DBGridSinColocar->setHorizontalHeaderLabels(
      {tit("SNum", "Nº"), tit("SAsig", "Asig"), tit("SProf", "Prof"), tit("SGrupo", "Grupo"),
       tit("SAula", "Aula"), tit("SSes", "Ses"), tit("STipo", "Tipo"), tit("SConAbrev", "Con"),
       tit("SConF", "ConF"), tit("SNivC", "NivC")});
}

// The texts exactly as typed: names are neither trimmed nor checked here.
TCajasReasignar TFormInfoSesion::Cajas() const {
  return {wwDBLookupComboDlgProfesLib->Texto(), wwDBLookupComboDlgGruposLib->Texto(),
          wwDBLookupComboDlgAulasLib->Texto()};
}

TCajasTexto TFormInfoSesion::CajasTexto() const {
  TCajasTexto c;
  for (int i = 0; i < 5; ++i) c.Lineas[i] = DBLookupComboDlgTexto[i]->Texto();
  c.Prof = wwDBLookupComboDlgProfesTexto->Texto();
  c.Grupo = wwDBLookupComboDlgGruposTexto->Texto();
  c.Aula = wwDBLookupComboDlgAulasTexto->Texto();
  // The entries are "0" and "1" in that order, so the index is the framework number itself.
  c.Marco = wwDBComboBoxMarcoTexto->currentIndex();
  return c;
}

void TFormInfoSesion::Actualiza() {
  // Comes first because the tab choice, the cleared texts and the painting of the distribution
  // depend on it.
  Estado.SesionMostrada = CalcularSesionMostrada();
  if (TextoActual >= 0 || TextoEditado >= 0) MostrarTexto();
  if (Estado.SesionMostrada >= 0) {
    TTextosSesionEditada& t = TextosSesionEditada;
    // A zero in the first character empties each field as a C string. It is done before
    // MostrarSesion chooses the stored lesson again.
    for (char* c : {t.Asig, t.Grupo, t.Prof, t.Aula, t.Duracion, t.Tipo, t.Posicion}) c[0] = '\0';
  }
  MostrarSesion();
  // The text tab is chosen only when there is a text and no lesson to show; with neither, the
  // session tab comes up.
  const bool sesion = Estado.SesionMostrada >= 0 || (TextoActual < 0 && TextoEditado < 0);
  {
    // Without the blocker, switching the tab would raise currentChanged and run MostrarTexto
    // again.
    const QSignalBlocker b(PageControl);
    PageControl->setCurrentWidget(sesion ? TabSesion : TabTextoLibre);
  }
  // The list follows every refresh, with or without a current session: a
  // list left from before would show lessons placed since, or miss some.
  if (Estado.RehacerSinColocar) {
    TMarcoSoluc* m = MarcoPanel();
    // Unplaced lessons are listed only beside a timetable; on the other tabs the list and its
    // caption are hidden.
    const bool horario = m && m->Vista.PestanaHorario;
    if (horario) RellenarSinColocar();
    DBGridSinColocar->setVisible(horario);
    LSesSinColocar->setVisible(horario);
  }
  // The distribution belongs to the current lesson, so with none it is hidden, even if a stored
  // lesson is being shown.
  if (SesionActual < 0) {
    DGConex->hide();
    return;
  }
  PrepararConex();
}

void TFormInfoSesion::MostrarSesion() {
  if (SesionEditada >= 0) ElegirSesionEditada(SesionEditada);
  else if (TextoEditado < 0) LSesEditada->setText(TextoSinAlmacenar());
  // Asked for even with no current lesson. Framework, day and hour, and session are blanked
  // explicitly below in that case; the other labels take whatever the record holds.
  const TFichaSesion f = FichaSesion(SesionActual);
  labNomAsg->setText(T(f.Asig));
  labProf->setText(T(f.Prof));
  labGrup->setText(T(f.Grup));
  labAula->setText(T(f.Aula));
  labConex->setText(T(f.Conex));
  labConexFlex->setText(T(f.ConexFlex));
  labBanda->setText(SesionActual >= 0 ? T(f.Banda) : QString());
  labdh->setText(SesionActual >= 0 ? T(f.DiaHora) : QString());
  labses->setText(SesionActual >= 0 ? T(f.Ses) : QString());
  labProfVar->setText(T(f.ProfVar));
  labAulaVar->setText(T(f.AulaVar));
  wwDBLookupComboDlgProfesLib->SetTexto(f.Cajas.Prof);
  wwDBLookupComboDlgGruposLib->SetTexto(f.Cajas.Grupo);
  wwDBLookupComboDlgAulasLib->SetTexto(f.Cajas.Aula);
  TMarcoSoluc* m = MarcoPanel();
  const TControlesPanel c = ControlesPanel(m && m->Vista.PestanaHorario);
  // Buttons that alter the timetable, and the three boxes, need editing to be allowed as well as a
  // suitable selection. Clearing, copying and editing the selection depend on the selection alone.
  const bool edicion = EdicionPermitida();
  BLimpiar->setEnabled(c.Limpiar);
  BCopiar->setEnabled(c.Copiar);
  BQuitar->setEnabled(c.Quitar && edicion);
  BPoner->setEnabled(c.Poner && edicion);
  BDisgregar->setEnabled(c.Disgregar && edicion);
  BEditar->setEnabled(c.Editar);
  for (auto* x : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
    x->setEnabled(c.Cajas && edicion);
  PageControl->setTabEnabled(PageControl->indexOf(TabTextoLibre), c.TabTexto);
}

void TFormInfoSesion::MostrarTexto() {
  // The stored session stays the paste's input while a text is shown.
  if (TextoEditado >= 0 && SesionEditada < 0) ElegirTextoEditado(TextoEditado);
  // Boxes are emptied and buttons disabled first, so the early return below leaves a blank tab
  // rather than the previous text.
  for (auto* c : DBLookupComboDlgTexto) c->SetTexto({});
  for (auto* c : {wwDBLookupComboDlgProfesTexto, wwDBLookupComboDlgGruposTexto,
                  wwDBLookupComboDlgAulasTexto})
    c->SetTexto({});
  for (QPushButton* b : {BLimpiarTexto, BCopiarTexto, BPonerTexto, BQuitarTexto}) b->setEnabled(false);
  if (TextoParaMostrar() < 0) return;
  // The boxes are filled from the current text, not from the stored one. With only a stored text
  // they stay empty, and the block further down enables just the buttons that can use it.
  if (TextoActual >= 0 && TextoActual < MaxTextosLibres) {
    const TCajasTexto c = CajasDeTexto(TextoActual, Estado.EntidadesPanel, Estado.EntidadPanel);
    for (int i = 0; i < 5; ++i) DBLookupComboDlgTexto[i]->SetTexto(c.Lineas[i]);
    wwDBComboBoxMarcoTexto->setCurrentIndex(c.Marco);
    wwDBComboBoxMarcoTexto->setEnabled(c.MarcoHabilitado);
    wwDBLookupComboDlgProfesTexto->SetTexto(c.Prof);
    wwDBLookupComboDlgGruposTexto->SetTexto(c.Grupo);
    wwDBLookupComboDlgAulasTexto->SetTexto(c.Aula);
    BLimpiarTexto->setEnabled(true);
    BCopiarTexto->setEnabled(true);
    BPonerTexto->setEnabled(true);
    // Only a text that has a position in the timetable can be taken out of it.
    BQuitarTexto->setEnabled(TextosLibres[TextoActual].Posicion >= 0);
  }
  if (TextoEditado >= 0) {
    BEditar->setEnabled(true);
    BPonerTexto->setEnabled(true);
    BLimpiarTexto->setEnabled(true);
  }
  update();
}

// The leading :: is needed: the member has the same name as the free function and would otherwise
// hide it.
void TFormInfoSesion::GuardarLineasTexto() {
  ::GuardarLineasTexto(CajasTexto().Lineas, AnadirHistoriaTextos);
}

// The boxes are read before the lesson is reassigned, and so before the refresh in TrasColocar can
// refill them.
void TFormInfoSesion::Reasignar() {
  TrasColocar(ReasignarSesion(Estado.SesionMostrada, Cajas()));
}

// Common ending for placing and reassigning. A negative result means there is nothing to follow
// up, so the timetable is not redrawn; result 6 first runs the generation for displaced lessons,
// so the refresh shows its outcome.
void TFormInfoSesion::TrasColocar(int r) {
  if (r == 6) GenerarDesplazadas(TMarcoSoluc::GenerarModo, TMarcoSoluc::DatosAlHorario);
  if (r >= 0)
    if (TMarcoSoluc* m = MarcoPanel()) m->Refrescar();
}

void TFormInfoSesion::RellenarSinColocar() {
  // While this is set, FilaSinColocar ignores row changes and the tab handler does not refill the
  // text tab.
  Estado.RellenandoSinColocar = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // filas_ stays parallel to the table: row i on screen is filas_[i], and FilaSinColocar relies on
  // that to find the lesson. Reordering the rows on screen would break the link.
  filas_ = FilasSinColocar(Estado.EntidadesPanel, Estado.EntidadPanel);
  {
    const QSignalBlocker b(DBGridSinColocar);
    DBGridSinColocar->setRowCount(static_cast<int>(filas_.size()));
    for (int i = 0; i < static_cast<int>(filas_.size()); ++i) {
      const TFilaSinColocar& f = filas_[i];
      const std::string c[10] = {std::to_string(f.Num), f.Asig, f.Prof, f.Grup, f.Aula,
                                 f.Sesion, f.Tipo, f.Con, f.ConFlex, f.NivelCon};
      // The table takes ownership of the new items and deletes those they replace.
      for (int k = 0; k < 10; ++k) DBGridSinColocar->setItem(i, k, new QTableWidgetItem(T(c[k])));
    }
  }
  QApplication::restoreOverrideCursor();
  Estado.RellenandoSinColocar = false;
}

void TFormInfoSesion::PrepararConex() {
  // Keeps DGConexSelectCell from acting on a selection while the grid is being resized.
  Estado.PreparandoConex = true;
  ReflejarConexiones(SesionActual);
  // Kept in a member because painting and cell selection use the same measurements later.
  Conex = MedirRejillaConex(SesionActual, ConexionMostrada(SesionActual));
  if (!Conex.Visible) {
    DGConex->hide();
  } else {
    DGConex->SetColCount(Conex.Columnas);
    DGConex->SetRowCount(Conex.Filas);
    for (int r = 0; r < Conex.Filas; ++r) DGConex->SetRowHeights(r, 14);
    // With a connection the top row shrinks to 3 pixels. It must follow the loop, which gives
    // every row 14.
    if (Conex.Conexion != NINGUNO) DGConex->SetRowHeights(0, 3);
    DGConex->show();
    DGConex->Invalidate();
  }
  Estado.PreparandoConex = false;
}

void TFormInfoSesion::FilaSinColocar(int fila) {
  if (Estado.RellenandoSinColocar || fila < 0 || fila >= static_cast<int>(filas_.size())) return;
  // Set before Actualiza so that the list is not rebuilt under the row the user is moving through.
  // It stays off until a click or a refresh from the timetable turns it on again.
  Estado.RehacerSinColocar = false;
  // Posicion holds the lesson's index here, not a place in the timetable.
  SesionActual = SesionEditada = filas_[fila].Posicion;
  Actualiza();
}

// The lesson is stored and made the shown one before Reasignar, which acts on the shown lesson
// with the boxes as typed. Actualiza comes last because it refills those boxes.
void TFormInfoSesion::BCopiarClick() {
  SesionEditada = SesionActual;
  Estado.SesionMostrada = SesionActual;
  Reasignar();
  Actualiza();
}

void TFormInfoSesion::BQuitarClick() {
  TMarcoSoluc* m = MarcoPanel();
  // If nothing was removed, the panel and the timetable are left untouched.
  if (!m || !QuitarPanel(m->Vista)) return;
  m->Refrescar();
  // Assigned after the refresh, so the panel ends on the stored lesson whatever the refresh
  // selected.
  SesionActual = SesionEditada;
  Actualiza();
  if (VentanaAnfitriona()) VentanaAnfitriona()->HabilitarComandos();
}

// Places the current lesson in the grid's current cell. If the boxes still name what the lesson
// has assigned, it is simply placed; if one of them differs, the lesson is reassigned instead.
void TFormInfoSesion::BPonerClick() {
  TMarcoSoluc* m = MarcoPanel();
  int32_t d, p, e;
  if (!m || !CeldaActual(m->Vista, d, p, e)) return;
  Estado.DiaPanel = d;
  Estado.PosPanel = p;
  Estado.EntidadPanel = e;
  // With only a stored lesson, that one becomes current, and Actualiza loads its names into the
  // boxes before they are compared.
  if (SesionActual < 0 && SesionEditada >= 0) {
    SesionActual = SesionEditada;
    Actualiza();
  }
  if (SesionActual < 0) return;
  const TCajasReasignar c = Cajas();
  const TSesion& x = Sesiones[SesionActual];
  // Compared as entity indices, not as text. An empty box gives NINGUNO and so matches a lesson
  // with nothing assigned there, since Asignado turns a negative index into NINGUNO too.
  if (Resuelto(Profes, c.Prof) == Asignado(x.ProfAsignado) &&
      Resuelto(Grupos, c.Grupo) == Asignado(x.GrupoAsignado) &&
      Resuelto(Aulas, c.Aula) == Asignado(x.AulaAsignada)) {
    Estado.SesionMostrada = SesionActual;
    m->MPonerClick(nullptr);
    SesionActual = SesionEditada;
    Actualiza();
    return;
  }
  // Saved because the refresh in TrasColocar can change SesionActual.
  const int32_t s = SesionActual;
  const int r = ReasignarEnSitio(s, c);
  if (r < 0) {
    // An unplaced lesson takes the boxes as they are.
    Estado.SesionMostrada = s;
    Reasignar();
  }
  // After the Reasignar branch r is negative, so this call does nothing and the follow-up is not
  // done twice.
  TrasColocar(r);
  // The panel keeps the lesson just reassigned, not what the refresh picked.
  SesionActual = s;
  Actualiza();
}

// Calls MostrarSesion rather than Actualiza, so the tab in front and the list of unplaced lessons
// stay as they are.
void TFormInfoSesion::BLimpiarClick() {
  LimpiarPanel(Estado);
  ElegirSesionEditada(-1);
  MostrarSesion();
  DGConex->hide();
}

void TFormInfoSesion::BEditarClick() {
  // Lesson and text are both brought back from the stored pair, and Actualiza decides which of the
  // two tabs to show.
  SesionActual = SesionEditada;
  TextoActual = TextoEditado;
  Actualiza();
}

void TFormInfoSesion::BDisgregarClick() {
  Estado.SesionMostrada = SesionActual;
  Disgregar(SesionActual);
  // The stored measurements have not changed yet, but the cells are painted from the lessons as
  // they stand, so a repaint is asked for before the wider refresh.
  DGConex->Invalidate();
  if (TMarcoSoluc* m = MarcoPanel()) m->Refrescar();
  Actualiza();
}

void TFormInfoSesion::BBuscaSesionClick() {
  // The search starts at the lesson shown, or at 0 when there is none.
  const int32_t desde = Estado.SesionMostrada < 0 ? 0 : Estado.SesionMostrada;
  const int32_t encontrada = BuscarSesionConDialogo(this, desde);
  if (encontrada < 0) return;
  // Runs while SesionMostrada is still the lesson being left, so what was typed in the boxes goes
  // to that one and not to the lesson found. A cancelled or fruitless search has already returned
  // and changes nothing.
  Reasignar();
  Estado.SesionMostrada = SesionTrasBuscar(Estado.SesionMostrada, encontrada);
  SesionActual = SesionEditada = Estado.SesionMostrada;
  Actualiza();
}

void TFormInfoSesion::DGConexSelectCell(int col, int fila) {
  // The sign of the shown lesson is tested before it is used as an index. A lesson with no line
  // has no distribution to choose from.
  if (Estado.PreparandoConex || Estado.SesionMostrada < 0 ||
      Sesiones[Estado.SesionMostrada].Linea == NINGUNO)
    return;
  const int32_t s = SesionDeCeldaDistribucion(Conex, Estado.SesionMostrada, col, fila);
  // A cell that stands for no lesson leaves the selection as it was.
  if (s < 0) return;
  SesionActual = SesionEditada = s;
  Actualiza();
}

// Has the same effect as BCopiarClick: the current lesson is stored and reassigned with the typed
// boxes before they are refilled.
void TFormInfoSesion::DGConexDblClick() {
  SesionEditada = SesionActual;
  Estado.SesionMostrada = SesionActual;
  Reasignar();
  Actualiza();
}

// Rebuilds the classroom list each time the box is entered, since which rooms are occupied depends
// on the lesson and the selected cell.
void TFormInfoSesion::wwDBLookupComboDlgAulasLibEnter() {
  if (SesionActual < 0 || !DataMod) return;
  SesionEditada = SesionActual;
  // Stays -1 when no timetable model is at hand. Otherwise it is the week position: with 16
  // positions a day, day 2 and position 3 give 35.
  int32_t inicio = -1;
  if (TMarcoSoluc* m = MarcoPanel(); m && m->Vista.ModeloActual)
    inicio = m->Vista.ModeloActual->SelDia * PosicionesPorDia() + m->Vista.ModeloActual->SelPosicion;
  const auto filas = ListaAulasLibres(SesionActual, inicio);
  plat::dbase::TTable& t = DataMod->TablaSTOcup;
  try {
    // The table is closed before it is emptied and reopened on the OCUP index, so the rows appear
    // in that index's order and not in the order they are appended.
    t.Close();
    DataMod->VaciarTabla(t);
    t.SetIndexName("OCUP");
    t.Open();
    // Keeps attached controls from following the cursor through each appended row.
    t.DisableControls();
    for (const TFilaAula& f : filas) {
      t.Append();
      t.FieldByName("N").SetAsInteger(f.N);
      t.FieldByName("ID").SetAsInteger(f.Id);
      t.FieldByName("OCUP").SetAsString(f.Ocupada ? "X" : "");
      t.FieldByName("ABREV").SetAsString(f.Abrev);
      t.FieldByName("NOMBRE").SetAsString(f.Nombre);
      t.Post();
    }
    t.First();
    t.EnableControls();
  } catch (const std::exception&) {
    // Without the table the box still takes a typed classroom.
  }
}

void TFormInfoSesion::BCopiarTextoClick() {
  // Saved first, because Actualiza refills the boxes from the text records and typed lines would
  // be lost.
  GuardarLineasTexto();
  TextoEditado = TextoActual;
  Actualiza();
}

void TFormInfoSesion::BLimpiarTextoClick() {
  for (auto* c : DBLookupComboDlgTexto) c->SetTexto({});
  // Current and stored text are both dropped before MostrarTexto, which blanks the remaining boxes
  // and switches the buttons off.
  TextoEditado = TextoActual = -1;
  MostrarTexto();
}

void TFormInfoSesion::BPonerTextoClick() {
  TMarcoSoluc* m = MarcoPanel();
  int32_t d, p, e;
  // A null frame ends the test before m is used. d, p and e mean something only when CeldaActual
  // succeeds.
  if (!m || !CeldaActual(m->Vista, d, p, e)) return;
  Estado.DiaPanel = d;
  Estado.PosPanel = p;
  // The boxes are read here, before MostrarTexto empties and refills them.
  PonerTextoPanel(d, p, CajasTexto(), Estado.EntidadesPanel, Estado.EntidadPanel,
                  AnadirHistoriaTextos);
  MostrarTexto();
  m->Refrescar();
}

void TFormInfoSesion::BQuitarTextoClick() {
  TMarcoSoluc* m = MarcoPanel();
  // Without a frame, or when no text was taken out, neither the panel nor the timetable is
  // redrawn.
  if (!m || !QuitarTextoPanel(m->Vista)) return;
  Actualiza();
  m->Refrescar();
}

void MostrarPanelSesion(TMarcoSoluc& m, int32_t s, int32_t t) {
  // The other side forms give way to this panel. They may not have been created, hence the null
  // test.
  for (QWidget* w : {FormDistriConex, FormColorNomAsg, FormPref})
    if (w) w->hide();
  QWidget* pagina = m.PageControl->currentWidget();
  const bool sencilla = pagina == m.TabProfe || pagina == m.TabGrupo || pagina == m.TabAula;
  // The teacher figures and free hours have no session to show.
  QWidget* otra = m.PageControlOtros->currentWidget();
  const bool sinSesion = pagina == m.TabOtros && (otra == m.TabProfDisp || otra == m.TabInfHorProf);
  // A single timetable shows the panel even for an empty cell; the other tabs need a lesson. The
  // comments tab, the teacher figures and the free hours never show it.
  const bool mostrar = pagina != m.TabComent && !sinSesion && (s >= 0 || sencilla);
  // Set before the early returns, so the selection is right even when there is no host window or
  // the panel stays hidden.
  SesionActual = s;
  TextoActual = t;
  if (!VentanaAnfitriona() || !VentanaAnfitriona()->PanelInfo) return;
  if (!mostrar) {
    if (FormInfoSesion) FormInfoSesion->hide();
    return;
  }
  TFormInfoSesion* p = PanelInfoSesion();
  if (!p) {
    // Created on first need and then reused. The parent widget owns it.
    p = new TFormInfoSesion(VentanaAnfitriona()->PanelInfo);
    if (QLayout* l = VentanaAnfitriona()->PanelInfo->layout()) {
      l->setContentsMargins(0, 0, 0, 0);
      l->addWidget(p);
    }
  }
  VentanaAnfitriona()->TraducirFormulario(p);
  // Follows the form's general translation and sets the list titles and table headings from the
  // language's texts.
  p->TraduceTitulos();
  p->show();
  // A panel squeezed to its splitter's edge would hide what was picked; a
  // width the user chose stays.
  if (VentanaAnfitriona()->SplitVert && VentanaAnfitriona()->PanelInfo->width() < 50) {
    const int total = VentanaAnfitriona()->SplitVert->width();
    // A splitter 1000 pixels wide becomes 670 and 330. At 600 or less the sizes are left alone.
    if (total > 600) VentanaAnfitriona()->SplitVert->setSizes({total - 330, 330});
  }
  // The kind and entity must be in place before Actualiza, which passes them on to list unplaced
  // lessons and to fill the text boxes.
  p->Estado.EntidadesPanel = m.Vista.Entidades;
  p->Estado.EntidadPanel = m.Vista.EntidadActual;
  p->Actualiza();
}

// Brings an existing panel up to date and does nothing when there is none. The hours label is
// rewritten only when cifras asks for it. The list of unplaced lessons is marked for rebuilding,
// even if moving through it with the keys had switched that off.
void RefrescarPanelSesion(TMarcoSoluc& m, bool cifras) {
  TFormInfoSesion* p = PanelInfoSesion();
  if (!p) return;
  if (cifras) p->labHoras->setText(T(m.Cifras));
  p->Estado.EntidadesPanel = m.Vista.Entidades;
  p->Estado.EntidadPanel = m.Vista.EntidadActual;
  p->Estado.RehacerSinColocar = true;
  p->Actualiza();
}
