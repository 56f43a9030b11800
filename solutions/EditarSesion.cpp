/*
 * Builds a modal dialog with two tabs, one for a lesson and one for five lines of free text, and
 * passes what the user does to the shared editing functions. EditarSesionModal puts the lesson and
 * text indices in the globals SesionEditada and TextoEditado before exec; showing the dialog then
 * runs Actualiza, which copies SesionEditada into SesionMostrada and fills the tabs. Moving to
 * another lesson, or closing with Cerrar, first writes the reassignment boxes back through
 * Reasignar. The rows of the subject grid follow lineas_, which holds indices into LineasAsig, so
 * a row number is enough to find its line.
 */
#include "solutions/EditarSesion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "hosting/Marcos.h"
#include "model/Disgregar.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Soluc2.h"
#include "platform/qt/Ayuda.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "solutions/BuscarSesion.h"
#include "solutions/EditorSesion.h"
#include "solutions/PanelSesion.h"
#include "solutions/Reasignar.h"
#include "solutions/soluc.h"
#include "storage/Principal.h"
#include "storage/modulo.h"

// Set by the constructor and cleared by the destructor, so it is null while no editor exists.
TFormEditarSesion1* FormEditarSesion1 = nullptr;

namespace {

// For literals of this source, which are UTF-8; text from the model is Windows-1252 and goes
// through T instead.
QString W(const char* utf8) { return plat::QDeUtf8(utf8); }
QString T(const std::string& win1252) { return plat::QDeUtf8(plat::Win1252AUtf8(win1252)); }
QString TT(const char* clave, const char* porDefecto) { return T(Traducir(clave, porDefecto)); }

// Red is in the low byte and blue in the third: 0x0000FF gives pure red, 0xFF0000 pure blue.
// Passing the number straight to QColor would swap the two.
QColor Color(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QLabel* Valor(QWidget* padre, const char* nombre, bool recuadro = false) {
  auto* l = new QLabel(padre);
  l->setObjectName(QString::fromLatin1(nombre));
  if (recuadro) l->setFrameShape(QFrame::StyledPanel);
  return l;
}

// Auto-default is turned off because a QDialog otherwise lets Enter in an input field press one of
// its buttons.
QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  auto* b = new QPushButton(W(texto), padre);
  b->setObjectName(QString::fromLatin1(nombre));
  b->setAutoDefault(false);
  return b;
}

// `lista` is null when there is no data module. The field chosen also sets the length limit: 25
// characters for TEXTO, 10 for any other, such as the default ABREV.
plat::TDBLookupCombo* Busqueda(QWidget* padre, const char* nombre, plat::dbase::TTable* lista,
                               const char* campo = "ABREV") {
  auto* c = new plat::TDBLookupCombo(padre);
  c->setObjectName(QString::fromLatin1(nombre));
  c->SetListaTabla(lista);
  c->campoClave = campo;
  c->dialogo = true;
  c->setMaxLength(std::string(campo) == "TEXTO" ? 25 : 10);
  return c;
}

std::string Campo(const char* c, std::size_t n) { return std::string(plat::TextoCampo(c, n)); }
// Takes the array by reference so that N is its declared size; the caller cannot pass a wrong
// length for a fixed-width field.
template <std::size_t N>
std::string Campo(const char (&c)[N]) {
  return Campo(c, N);
}

// Zero, negatives and values from INDETERMINADO up give an empty text, 7 gives "7". Actualiza also
// relies on this: an empty text there means that the number must not be used as an index.
std::string Numero(int32_t n) { return n > 0 && n < INDETERMINADO ? std::to_string(n) : ""; }

}  // namespace

// Creates and connects the widgets but loads no lesson, since the caller sets the context only
// after construction. TraduceTitulos comes last because it writes to the grid and the lookup
// boxes, which must exist by then.
TFormEditarSesion1::TFormEditarSesion1(QWidget* propietario) : QDialog(propietario) {
  FormEditarSesion1 = this;
  setObjectName(QStringLiteral("FormEditarSesion1"));
  setWindowTitle(QStringLiteral("Editar"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  TDataMod* dm = DataMod;
  auto* raiz = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  raiz->addWidget(PageControl);

  TabSesion = new QWidget;
  TabSesion->setObjectName(QStringLiteral("TabSesion"));
  PageControl->addTab(TabSesion, W("Sesión"));
  auto* s = new QVBoxLayout(TabSesion);
  auto* g = new QGridLayout;
  s->addLayout(g);
  const auto etiqueta = [this](const char* nombre, const char* texto) {
    auto* l = new QLabel(W(texto), TabSesion);
    l->setObjectName(QString::fromLatin1(nombre));
    return l;
  };
  labNomAsg = Valor(TabSesion, "labNomAsg");
  labProf = Valor(TabSesion, "labProf");
  labGrup = Valor(TabSesion, "labGrup");
  labAula = Valor(TabSesion, "labAula");
  labSesion = Valor(TabSesion, "labSesion");
  labTipo = Valor(TabSesion, "labTipo");
  labProfVar = Valor(TabSesion, "labProfVar", true);
  labAulaVar = Valor(TabSesion, "labAulaVar", true);
  labses = Valor(TabSesion, "labses", true);
  labdh = Valor(TabSesion, "labdh", true);
  wwDBLookupComboDlgProfesLib =
      Busqueda(TabSesion, "wwDBLookupComboDlgProfesLib", dm ? &dm->TablaProfList : nullptr);
  wwDBLookupComboDlgGruposLib =
      Busqueda(TabSesion, "wwDBLookupComboDlgGruposLib", dm ? &dm->TablaGrupList : nullptr);
  wwDBLookupComboDlgAulasLib =
      Busqueda(TabSesion, "wwDBLookupComboDlgAulasLib", dm ? &dm->TablaAulaList : nullptr);
  g->addWidget(etiqueta("LAsig", "Asig:"), 0, 0);
  g->addWidget(labNomAsg, 0, 1);
  g->addWidget(etiqueta("LReasignar", "Reasignar a:"), 0, 2);
  g->addWidget(etiqueta("LProf", "Prof:"), 1, 0);
  g->addWidget(labProf, 1, 1);
  g->addWidget(wwDBLookupComboDlgProfesLib, 1, 2);
  g->addWidget(labProfVar, 1, 3);
  g->addWidget(etiqueta("LGrupo", "Grupo:"), 2, 0);
  g->addWidget(labGrup, 2, 1);
  g->addWidget(wwDBLookupComboDlgGruposLib, 2, 2);
  g->addWidget(etiqueta("LAula", "Aula:"), 3, 0);
  g->addWidget(labAula, 3, 1);
  g->addWidget(wwDBLookupComboDlgAulasLib, 3, 2);
  g->addWidget(labAulaVar, 3, 3);
  g->addWidget(etiqueta("LSesion", "Sesión:"), 4, 0);
  g->addWidget(labSesion, 4, 1);
  g->addWidget(etiqueta("LTipo", "Tipo:"), 5, 0);
  g->addWidget(labTipo, 5, 1);
  g->addWidget(labses, 6, 0, 1, 4);
  g->addWidget(labdh, 7, 0, 1, 4);
  g->setColumnStretch(2, 1);

  // The 13 columns are tied by position to the titles in TraduceTitulos and to the texts in
  // Actualiza, which also picks columns 0, 9 and 11 by number for colouring. A column added or
  // moved here has to change in all three places.
  DBGridAsig = new QTableWidget(0, 13, TabSesion);
  DBGridAsig->setObjectName(QStringLiteral("DBGridAsig"));
  DBGridAsig->verticalHeader()->hide();
  DBGridAsig->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridAsig->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridAsig->setSelectionMode(QAbstractItemView::SingleSelection);
  // Two-line titles such as "Sesiones / Conexión" are shown whole.
  DBGridAsig->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  DBGridAsig->setMinimumSize(700, 140);
  s->addWidget(DBGridAsig, 1);
  s->addWidget(etiqueta("LDistribucion", "Distribución de las sesiones"));
  DGConex = new plat::RejillaDibujo(TabSesion);
  DGConex->setObjectName(QStringLiteral("DGConex"));
  DGConex->SetFixedCols(0);
  DGConex->SetFixedRows(0);
  DGConex->SetGridLineWidth(2);
  DGConex->SetDefaultColWidth(9);
  DGConex->SetDefaultRowHeight(9);
  DGConex->setMinimumHeight(50);
  // Conex and SesionMostrada are read at paint time, not captured by value, so after a change of
  // lesson an Invalidate is enough to move the highlight.
  DGConex->OnDrawCell = [this](plat::RejillaDibujo& r, int c, int f, const plat::TRect& rect,
                               plat::TGridDrawState) {
    PintarCeldaDistribucion(r.Canvas(), CeldaDistribucion(Conex, SesionMostrada, c, f), rect, true);
  };
  s->addWidget(DGConex);
  auto* b = new QHBoxLayout;
  BOtraSesion = Boton(TabSesion, "BOtraSesion", "&Otra Sesión");
  BLimpiar = Boton(TabSesion, "BLimpiar", "&Limpiar Sesión");
  BBuscaSesion = Boton(TabSesion, "BBuscaSesion", "&Buscar Sesión");
  BCerrar = Boton(TabSesion, "BCerrar", "&Cerrar");
  BDisgregar = Boton(TabSesion, "BDisgregar", "&Disgregar Sesiónes");
  BAyuda = Boton(TabSesion, "BAyuda", "&Ayuda");
  connect(BAyuda, &QPushButton::clicked, this, [this] {
    if (!plat::AbrirAyudaDe(DirPrograma, this))
      Mensaje(Traducir("SNoAyuda", "No se encuentra la ayuda del programa."), TitulosMensaje[2],
              plat::MB_OK | plat::MB_ICONINFORMATION);
  });
  for (QPushButton* x : {BOtraSesion, BLimpiar, BBuscaSesion, BCerrar, BDisgregar, BAyuda})
    b->addWidget(x);
  s->addLayout(b);

  TabTextoLibre = new QWidget;
  TabTextoLibre->setObjectName(QStringLiteral("TabTextoLibre"));
  PageControl->addTab(TabTextoLibre, W("Texto libre"));
  auto* t = new QGridLayout(TabTextoLibre);
  for (int i = 0; i < 5; ++i) {
    auto* c = Busqueda(TabTextoLibre, "", dm ? &dm->TablaTextosCelda : nullptr, "TEXTO");
    c->setObjectName(QStringLiteral("wwDBLookupComboDlgTexto%1").arg(i + 1));
    // The fifth line takes one character less than the others, overriding the 25 that Busqueda
    // sets for TEXTO.
    c->setMaxLength(i == 4 ? 24 : 25);
    // Leaving a box adds its text to the list of texts, so that it can be picked the next time.
    // Empty text is skipped, and so is one FindKey already finds, which keeps duplicates out.
    // DataMod is read again here because the handler runs long after construction.
    c->OnExit = [](plat::TDBLookupCombo& x) {
      const std::string linea = x.Texto();
      if (linea.empty() || !DataMod) return;
      plat::dbase::TTable& h = DataMod->TablaTextosCelda;
      // Growing the list is only a convenience: if the table throws, the typed text stays in the
      // box and can still be accepted with OK.
      try {
        if (!h.Active()) h.Open();
        if (h.FindKey({linea})) return;
        h.Append();
        h.FieldByName("TEXTO").SetAsString(linea);
        h.Post();
      } catch (const std::exception&) {
      }
    };
    wwDBLookupComboDlgTexto[i] = c;
    t->addWidget(new QLabel(QString::number(i + 1), TabTextoLibre), i, 0);
    t->addWidget(c, i, 1);
  }
  auto* poner = new QLabel(W("Poner estos textos en:"), TabTextoLibre);
  poner->setObjectName(QStringLiteral("LPonerestos"));
  t->addWidget(poner, 5, 0, 1, 2);
  wwDBLookupComboDlgProfesTexto =
      Busqueda(TabTextoLibre, "wwDBLookupComboDlgProfesTexto", dm ? &dm->TablaProfList : nullptr);
  wwDBLookupComboDlgGruposTexto =
      Busqueda(TabTextoLibre, "wwDBLookupComboDlgGruposTexto", dm ? &dm->TablaGrupList : nullptr);
  wwDBLookupComboDlgAulasTexto =
      Busqueda(TabTextoLibre, "wwDBLookupComboDlgAulasTexto", dm ? &dm->TablaAulaList : nullptr);
  t->addWidget(new QLabel(W("Profesor:"), TabTextoLibre), 6, 0);
  t->addWidget(wwDBLookupComboDlgProfesTexto, 6, 1);
  t->addWidget(new QLabel(W("Grupo:"), TabTextoLibre), 7, 0);
  t->addWidget(wwDBLookupComboDlgGruposTexto, 7, 1);
  t->addWidget(new QLabel(W("Aula:"), TabTextoLibre), 8, 0);
  t->addWidget(wwDBLookupComboDlgAulasTexto, 8, 1);
  auto* ok = new QHBoxLayout;
  BOKTextos = Boton(TabTextoLibre, "BOKTextos", "&OK");
  BCancelarTextos = Boton(TabTextoLibre, "BCancelarTextos", "&Cancelar");
  ok->addStretch();
  ok->addWidget(BOKTextos);
  ok->addWidget(BCancelarTextos);
  t->addLayout(ok, 9, 0, 1, 2);
  t->setRowStretch(10, 1);

  connect(BOtraSesion, &QPushButton::clicked, this, [this] { BOtraSesionClick(); });
  connect(BLimpiar, &QPushButton::clicked, this, [this] { BLimpiarClick(); });
  connect(BBuscaSesion, &QPushButton::clicked, this, [this] { BOtraAsigClick(); });
  connect(BCerrar, &QPushButton::clicked, this, [this] { BCerrarClick(); });
  connect(BDisgregar, &QPushButton::clicked, this, [this] { BDisgregarClick(); });
  connect(BOKTextos, &QPushButton::clicked, this, [this] { BOKTextosClick(); });
  // Leaves without collecting the boxes, so what was typed in them is not passed to
  // OKTextosEditor.
  connect(BCancelarTextos, &QPushButton::clicked, this, [this] { done(2); });
  // Qt sends this signal for changes made by code too, not only for clicks; FilaAsig filters those
  // out with CargandoEditor.
  connect(DBGridAsig, &QTableWidget::currentCellChanged, this,
          [this](int fila, int, int, int) { FilaAsig(fila); });
  TraduceTitulos();
}

// The pointer is cleared only if it is still this dialog's, so destroying an older editor does not
// unregister a newer one.
TFormEditarSesion1::~TFormEditarSesion1() {
  if (FormEditarSesion1 == this) FormEditarSesion1 = nullptr;
}

// Loading waits until here because EditarSesionModal sets the lesson, the text, the entity and the
// cell between construction and exec.
void TFormEditarSesion1::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Actualiza();
  TraduceTitulos();
}

// UsarConexFlex is read on each call, so the two flexible connection columns appear or vanish with
// the setting the next time the titles are translated.
void TFormEditarSesion1::TraduceTitulos() {
  const bool flex = UsarConexFlex != 0;
  const QString titulos[13] = {
      TT("SAsig", "Asig."), TT("SGrupo", "Grupo"), TT("SProf", "Prof."), TT("SAula", "Aula"),
      TT("SEdif", "Edif"), TT("SNalum", "Nº~Alum"), TT("SNHor", "Nº~Hor"),
      TT("SSesiones", "Sesiones"), TT("STipo", "Tipo"), TT("SConex", "Conex"),
      TT("SSesiones", "Sesiones") + QStringLiteral("~") + TT("SConexion", "Conexión"),
      flex ? TT("SConex", "Conex") + QStringLiteral("~") + TT("SFlex", "Flex") : QString(),
      flex ? TT("SNivel", "Nivel") + QStringLiteral("~") + TT("SCon", "Con") + TT("SFlex", "Flex")
           : QString()};
  QStringList l;
  // A tilde in a title marks the line break: "Nivel~ConFlex" is shown as Nivel above ConFlex.
  for (const QString& x : titulos) l << QString(x).replace(QLatin1Char('~'), QLatin1Char('\n'));
  DBGridAsig->setHorizontalHeaderLabels(l);
  DBGridAsig->setColumnHidden(11, !flex);
  DBGridAsig->setColumnHidden(12, !flex);
  const auto tit = [](const char* c, const char* d) { return plat::Win1252AUtf8(Traducir(c, d)); };
  for (auto* c : {wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgGruposTexto})
    c->titulo = tit("SListaGrup", "Lista de grupos");
  for (auto* c : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgProfesTexto})
    c->titulo = tit("SListaProf", "Lista de profesores");
  for (auto* c : {wwDBLookupComboDlgAulasLib, wwDBLookupComboDlgAulasTexto})
    c->titulo = tit("SListaAulas", "Lista de aulas");
  for (auto* c : wwDBLookupComboDlgTexto) c->titulo = tit("STexto", "Texto");
}

// Reloads everything from SesionEditada. A caller that changes only SesionMostrada loses that
// change here, so the lesson to show must be in SesionEditada before the call.
void TFormEditarSesion1::Actualiza() {
  // Stays set while the grid is filled and its row selected, otherwise FilaAsig would take those
  // changes for the user's choice. Both ways out of the method must reset it, or row clicks would
  // stay ignored.
  CargandoEditor = true;
  SesionMostrada = SesionEditada;
  if (TextoActual >= 0 || TextoEditado >= 0) MostrarTexto();
  if (SesionMostrada >= 0) {
    TTextosSesionEditada& t = TextosSesionEditada;
    // The shared texts are emptied first so that a field the next selection leaves unfilled shows
    // blank, not the previous lesson's value.
    for (char* c : {t.Asig, t.Grupo, t.Prof, t.Aula, t.Duracion, t.Tipo, t.Posicion}) c[0] = '\0';
    MostrarSesion();
  }
  const bool sesion = SesionMostrada >= 0 || (TextoActual < 0 && TextoEditado < 0);
  PageControl->setCurrentWidget(sesion ? TabSesion : TabTextoLibre);
  lineas_.clear();
  // Without a lesson the free text tab wins, even over the lesson tab chosen just above when there
  // is no text either. MostrarTexto then takes a new record if TextoEditado names none.
  if (SesionMostrada < 0) {
    DBGridAsig->setRowCount(0);
    DGConex->hide();
    PageControl->setCurrentWidget(TabTextoLibre);
    MostrarTexto();
    wwDBLookupComboDlgTexto[0]->setFocus();
    CargandoEditor = false;
    return;
  }
  ReflejarConexiones(SesionMostrada);
  // Starts as NINGUNO and is passed by reference, so LineasEditor can report the connection; the
  // value then goes into the measuring of the distribution grid and decides the height of its
  // first row.
  int32_t conexion = NINGUNO;
  lineas_ = LineasEditor(SesionMostrada, conexion);
  DBGridAsig->setRowCount(static_cast<int>(lineas_.size()));
  for (int i = 0; i < static_cast<int>(lineas_.size()); ++i) {
    const TLineaAsig& l = LineasAsig[lineas_[i]];
    // Same order as the column titles. A zero building or type character becomes an empty text,
    // since a string holding a NUL character would not be empty.
    const std::string c[13] = {Campo(l.Asig), Campo(l.Grup), Campo(l.Prof), Campo(l.Aula[0]),
                               l.Edificio ? std::string(1, l.Edificio) : std::string(),
                               std::to_string(l.NAlum), Campo(l.NHoras), Campo(l.Sesi),
                               l.Tipo ? std::string(1, l.Tipo) : std::string(), Numero(l.NCon),
                               Campo(l.SesiCon), Numero(l.NConFlex), Numero(l.NivelCon)};
    for (int k = 0; k < 13; ++k) {
      auto* item = new QTableWidgetItem(T(c[k]));
      // The subject and connection columns in their colours.
      if (k == 0) {
        const int32_t a = BuscarNomAsig(Campo(l.Asig).c_str(), -1);
        // The search can answer -1, so the result is checked at both ends before it indexes
        // NomAsig; a subject not found keeps the default colours.
        if (a >= 0 && a < INDETERMINADO && a < NumNomAsig) {
          item->setBackground(Color(NomAsig[a].ColorFondo));
          item->setForeground(Color(NomAsig[a].ColorFuente));
        }
      } else if ((k == 9 || k == 11) && !c[k].empty() && Conexiones) {
        // The text is not empty here, so Numero accepted the value and n lies above 0 and below
        // INDETERMINADO.
        const int32_t n = k == 9 ? l.NCon : l.NConFlex;
        item->setBackground(Color(Conexiones[n].ColorFondo));
        item->setForeground(Color(Conexiones[n].ColorFuente));
      }
      DBGridAsig->setItem(i, k, item);
    }
  }
  Conex = MedirRejillaConex(SesionMostrada, conexion);
  DGConex->setVisible(Conex.Visible);
  if (Conex.Visible) {
    DGConex->SetColCount(Conex.Columnas);
    DGConex->SetRowCount(Conex.Filas);
    for (int r = 0; r < Conex.Filas; ++r) DGConex->SetRowHeights(r, 9);
    // Must follow the loop, which sets every row to 9. With a connection and four rows the heights
    // end as 3, 9, 9, 9.
    if (conexion != NINGUNO) DGConex->SetRowHeights(0, 3);
  }
  const int fila = LineaElegidaEditor(lineas_);
  // Done while CargandoEditor is still set, so selecting the row does not choose the lesson again.
  if (fila >= 0) DBGridAsig->setCurrentCell(fila, 0);
  DGConex->Invalidate();
  CargandoEditor = false;
}

// Refreshes the labels, boxes and buttons but not the subject grid, which lets FilaAsig call it
// without disturbing the row just selected. The labels come from the shared TextosSesionEditada,
// the boxes and button states from SesionMostrada.
void TFormEditarSesion1::MostrarSesion() {
  if (SesionEditada >= 0) ElegirSesionEditada(SesionEditada);
  else if (TextoEditado >= 0) ElegirTextoEditado(TextoEditado);
  const TTextosSesionEditada& t = TextosSesionEditada;
  // UltimaSesion is itself a valid index: if it is 40, lesson 40 is shown and 41 is not. After
  // BLimpiarClick the index is -1, which blanks the status lines and disables the boxes and the
  // split.
  const bool hay = SesionMostrada >= 0 && SesionMostrada <= UltimaSesion;
  labNomAsg->setText(T(Campo(t.Asig)));
  labProf->setText(T(Campo(t.Prof)));
  labGrup->setText(T(Campo(t.Grupo)));
  labAula->setText(T(Campo(t.Aula)));
  labSesion->setText(T(Campo(t.Duracion)));
  labTipo->setText(T(Campo(t.Tipo)));
  labProfVar->setText(T(Campo(t.MarcaProf)));
  labAulaVar->setText(T(Campo(t.PatronAula)));
  const TCajasReasignar c = CajasDeSesion(SesionMostrada);
  wwDBLookupComboDlgProfesLib->SetTexto(c.Prof);
  wwDBLookupComboDlgGruposLib->SetTexto(c.Grupo);
  wwDBLookupComboDlgAulasLib->SetTexto(c.Aula);
  // A negative position means the lesson is not placed; only then can teacher, group and room be
  // reassigned, so a placed lesson shows the boxes disabled.
  const bool libre = hay && Sesiones[SesionMostrada].Posicion < 0;
  for (auto* x : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
    x->setEnabled(libre);
  if (hay) {
    const TSesion& m = Sesiones[SesionMostrada];
    labses->setText(TT(m.PuestaAMano ? "SSesActDisg" : "SSesAct",
                       m.PuestaAMano ? "Sesión actual disgregada - Duración :"
                                     : "Sesión actual - Duración :") +
                    QStringLiteral(" ") + T(Campo(t.Duracion)));
    labdh->setText(T(Campo(t.Posicion)));
    // Only a lesson wider than 1 can be split, and only outside a flexible connection. Width 2
    // with NConFlex 0 enables the button if editing is allowed; width 1, or NConFlex 3, disables
    // it.
    BDisgregar->setEnabled(m.AnchoLeccion > 1 && !(m.NConFlex > 0 && m.NConFlex < INDETERMINADO) &&
                           EdicionPermitida());
  } else {
    labses->clear();
    labdh->clear();
    BDisgregar->setEnabled(false);
  }
}

// An index outside 0..MaxTextosLibres-1 is replaced by a new record. If none can be had, the user
// is told and the boxes keep their contents. A record taken here and left without a position is
// dropped from TextoEditado by EditarSesionModal after the dialog closes.
void TFormEditarSesion1::MostrarTexto() {
  if (TextoEditado < 0 || TextoEditado >= MaxTextosLibres) {
    TextoEditado = NuevoTextoLibre();
    if (TextoEditado < 0) {
      AvisoLimiteTextos();
      return;
    }
  }
  const TCajasTexto c = CajasDeTexto(TextoEditado, EntidadesEditor, EntidadEditor);
  for (int i = 0; i < 5; ++i) wwDBLookupComboDlgTexto[i]->SetTexto(c.Lineas[i]);
  wwDBLookupComboDlgProfesTexto->SetTexto(c.Prof);
  wwDBLookupComboDlgGruposTexto->SetTexto(c.Grupo);
  wwDBLookupComboDlgAulasTexto->SetTexto(c.Aula);
}

// Works on SesionMostrada and the current box texts, so it has to run before either is changed for
// another lesson.
void TFormEditarSesion1::Reasignar() {
  ReasignarSesion(SesionMostrada,
                  {wwDBLookupComboDlgProfesLib->Texto(), wwDBLookupComboDlgGruposLib->Texto(),
                   wwDBLookupComboDlgAulasLib->Texto()},
                  true);
}

void TFormEditarSesion1::BOtraSesionClick() {
  // Goes first because Actualiza refills the boxes, and the names typed for the lesson being left
  // would be lost.
  Reasignar();
  SesionMostrada = OtraSesionEditor(SesionMostrada);
  Actualiza();
}

void TFormEditarSesion1::BOtraAsigClick() {
  const int32_t encontrada = BuscarSesionConDialogo(this, SesionMostrada < 0 ? 0 : SesionMostrada);
  // A cancelled search returns before Reasignar, so nothing is written and the dialog stays as it
  // was.
  if (encontrada < 0) return;
  Reasignar();
  SesionMostrada = SesionTrasBuscar(SesionMostrada, encontrada);
  // Both indices are set because Actualiza copies SesionEditada over SesionMostrada; without this
  // line the refresh would return to the earlier lesson.
  SesionEditada = SesionMostrada;
  Actualiza();
}

void TFormEditarSesion1::BLimpiarClick() {
  TEstadoPanel p;
  // Clearing the panel is done on a local state that is thrown away, and SesionActual is restored
  // afterwards, so emptying the dialog does not change the current lesson outside it.
  const int32_t actual = SesionActual;
  LimpiarPanel(p);
  SesionActual = actual;
  SesionMostrada = -1;
  ElegirSesionEditada(-1);
  MostrarSesion();
  DBGridAsig->hide();
  DGConex->hide();
}

void TFormEditarSesion1::BCerrarClick() {
  Reasignar();
  // Comes after Reasignar so that the editor is closed with the reassignment already handed over.
  CerrarEditor(SesionMostrada);
  done(2);
}

void TFormEditarSesion1::BDisgregarClick() {
  if (SesionMostrada < 0) return;
  Disgregar(SesionMostrada);
  // The split can alter the lesson and its lines, so the whole dialog is read again, not just the
  // labels.
  Actualiza();
  DGConex->Invalidate();
}

// Accepts the texts for the cell the editor was opened on. The dialog ends with 1 here, and with 2
// from Cancelar or Cerrar.
void TFormEditarSesion1::BOKTextosClick() {
  TCajasTexto c;
  for (int i = 0; i < 5; ++i) c.Lineas[i] = wwDBLookupComboDlgTexto[i]->Texto();
  c.Prof = wwDBLookupComboDlgProfesTexto->Texto();
  c.Grupo = wwDBLookupComboDlgGruposTexto->Texto();
  c.Aula = wwDBLookupComboDlgAulasTexto->Texto();
  // A refused name keeps the dialog open with what was typed.
  if (OKTextosEditor(DiaEditor, PosEditor, c) != 0) return;
  done(1);
}

void TFormEditarSesion1::FilaAsig(int fila) {
  if (CargandoEditor || fila < 0 || fila >= static_cast<int>(lineas_.size())) return;
  SesionMostrada = ElegirLineaEditor(lineas_[fila]);
  MostrarSesion();
  DGConex->Invalidate();
}

// The order matters: the globals and the context fields must be set before exec, because showing
// the dialog reads them at once. The dialog lives on the stack and exec returns only when it
// closes.
void EditarSesionModal(TMarcoSoluc& m, int32_t s, int32_t t, int dia, int pos) {
  TFormEditarSesion1 f(&m);
  if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(&f);
  SesionEditada = s;
  TextoEditado = t;
  f.EntidadesEditor = m.Vista.Entidades;
  f.EntidadEditor = m.Vista.EntidadActual;
  f.DiaEditor = dia;
  f.PosEditor = pos;
  // The result code is not used; what the user did is already in the shared data when this
  // returns.
  f.exec();
  // A fresh record the editor took and never filled stores nothing.
  if (TextoEditado >= 0 && TextoEditado < MaxTextosLibres && TextosLibres[TextoEditado].Posicion < 0)
    TextoEditado = -1;
}
