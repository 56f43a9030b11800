// The frame's layout: the error splitter, the twelve tabs with their
// panels, grids, columns, in-cell editors, lookups and navigators, and the
// popup menus that share their commands with the main window.
#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "dataentry/Datos.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/Comandos.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/Nombrado.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/Separador.h"
#include "storage/modulo.h"

using plat::TColumnaDB;
using plat::TDBGrid;
using plat::TDBLookupCombo;
using plat::TEditorCelda;

namespace {

// The literals of this source are UTF-8, while the grid columns carry their titles as Windows-1252
// bytes: W converts for those and Q makes the QString that Qt's own widgets take. A title such as
// "Nº" passed to Col without W would keep two bytes for its second character; titles in plain
// ASCII need no conversion.
std::string W(const char* utf8) { return plat::Utf8AWin1252(utf8); }
QString Q(const char* utf8) { return QString::fromUtf8(utf8); }

// The last two arguments are for the few columns that need them: `soloLectura` for a value the
// user reads but does not type, and `grupo` for columns that repeat, such as PR1, NGR1 and GR1,
// which all pass "1".
TColumnaDB Col(const std::string& campo, int ancho, std::string titulo, bool soloLectura = false,
               std::string grupo = {}) {
  return TColumnaDB{campo, ancho, std::move(titulo), soloLectura, std::move(grupo)};
}

constexpr plat::TColor Gris = 0xF0F0F0;  // RGB(240,240,240)

using plat::Nombrado;

// A department button, disabled until EnlazarDepart connects it to its
// command: a frame built without that never offers a button that does nothing.
QPushButton* SinEnlazar(QPushButton* b) {
  b->setEnabled(false);
  return b;
}

// The colour comes with red in its lowest byte, then green, then blue, so the bytes are taken out
// one at a time for QColor. For tab 0, 0xC8C8FF gives red 255, green 200 and blue 200; passing the
// number straight to QColor would swap red and blue.
QWidget* PanelColor(QWidget* padre, const char* nombre, int alto, uint32_t color) {
  auto* p = Nombrado(new QWidget(padre), nombre);
  // At least the height given, more when the fonts need it: a squashed
  // edit cannot be read.
  p->setMinimumHeight(alto);
  p->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // A plain child widget paints the Window colour of its palette only with this on; otherwise its
  // parent's background shows through and the tab's colour set below would not be seen.
  p->setAutoFillBackground(true);
  QPalette pal = p->palette();
  pal.setColor(QPalette::Window,
               QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                      static_cast<int>((color >> 16) & 0xFF)));
  p->setPalette(pal);
  return p;
}

// A tab's header band: when the frame is narrower than its controls it
// scrolls sideways instead of widening the window past the screen.
class TBanda : public QScrollArea {
 public:
  // Takes a panel that already has its layout and controls, which is why the tabs wrap the panel
  // last: a layout added after setWidget could leave the panel unseen. setWidget also makes the
  // scroll area the panel's owner. As the widget is resizable, the panel stretches across a wide
  // band and scrolls only below its own minimum width. No vertical bar is needed because Alto()
  // asks for the panel's whole height.
  TBanda(QWidget* panel, QWidget* padre) : QScrollArea(padre) {
    setObjectName(panel->objectName() + QStringLiteral("Banda"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setWidget(panel);
  }
  QSize sizeHint() const override { return {widget()->sizeHint().width(), Alto()}; }
  // The frame keeps room for the band's controls (up to a limit past which
  // it scrolls): squeezed below that, edits become unreadable slivers.
  QSize minimumSizeHint() const override {
    // The band asks for no more than the limit, whatever the panel needs: a panel with a minimum
    // width of 500 keeps 500 and never scrolls, while one of 900 lets the frame shrink to 760 and
    // scrolls the remaining 140 sideways.
    return {std::min(widget()->minimumSizeHint().width(), kAnchoMaximoBanda), Alto()};
  }
  static constexpr int kAnchoMaximoBanda = 760;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QScrollArea::resizeEvent(e);
    // The height wanted depends on the width, since the horizontal bar comes and goes with it, so
    // a resize may call for a new layout. The comparison ends the cycle: once the layout has given
    // the height Alto() returns, no further request is made.
    if (Alto() != height()) updateGeometry();
  }
  // Tab into a control of the band leaves the band where it is: scrolled
  // to follow the keyboard, it would carry the tab's headings (the name of
  // what is shown, its counts) out of sight. The user scrolls it.
  bool focusNextPrevChild(bool siguiente) override { return QWidget::focusNextPrevChild(siguiente); }

 private:
  // The panel's height is the larger of the minimum given to PanelColor and what its controls
  // need: 98 against controls of 110 gives 110. When the panel is wider than the band, the height
  // of the horizontal bar is added, because the bar would otherwise cover the bottom of the
  // controls.
  int Alto() const {
    const QWidget* p = widget();
    int alto = std::max(p->minimumHeight(), p->minimumSizeHint().height());
    if (p->minimumSizeHint().width() > width()) alto += horizontalScrollBar()->sizeHint().height();
    return alto;
  }
};

// The starting point of the frame's grids: first column fixed, grey beside white, Enter moving to
// the next cell. Callers change what differs by calling the same setters afterwards, as the error
// grid does with its colours and fixed columns and the connections grid with Enter, so those calls
// must stay after this one.
TDBGrid* Rejilla(QWidget* padre, const char* nombre, TTable& t, std::vector<TColumnaDB> cols,
                 int lineasTitulo, bool centradas) {
  auto* g = Nombrado(new TDBGrid(padre), nombre);
  g->SetTabla(&t);
  g->SetColumnas(std::move(cols));
  g->SetLineasTitulo(lineasTitulo);
  g->SetAlineacionTitulos(centradas ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
  g->SetColumnasFijas(1);
  g->SetColores(Gris, plat::clWhite);
  g->SetEnterSiguienteCelda(true);
  return g;
}

// A data edit bound to a field: a lookup combo without a list.
TDBLookupCombo* Edicion(QWidget* padre, const char* nombre, TTable& t, const char* campo,
                        QFormLayout* f, const char* etiqueta, const char* nombreEtiqueta) {
  auto* e = Nombrado(new TDBLookupCombo(padre), nombre);
  e->SetCampo(&t, campo);
  // Wide enough to read what the field usually holds.
  static const std::map<std::string, int> caracteres = {
      {"N", 5},      {"ABREV", 8},   {"NOMBRE", 18}, {"EMAIL", 18},   {"DEPART", 14},
      {"MINHDIA", 3}, {"MAXHDIA", 3}, {"MAXALUM", 4}, {"TUTOR", 8},    {"TURNO", 2},
      {"NIVEL", 5},  {"CURSO", 3},   {"GRUPO", 2},   {"DESCRIP", 16}, {"EDIFICIO", 3}};
  // The width is the character count times the font's average width, plus 16 pixels for the frame:
  // NOMBRE in a font averaging 7 pixels gives 18 x 7 + 16 = 142. A field missing from the table
  // gets 8 characters, so a new field works without an entry but may be cut short.
  const auto c = caracteres.find(campo);
  e->setMinimumWidth(e->fontMetrics().averageCharWidth() * (c == caracteres.end() ? 8 : c->second) +
                     16);
  auto* l = Nombrado(new QLabel(Q(etiqueta), padre), nombreEtiqueta);
  l->setBuddy(e);
  f->addRow(l, e);
  return e;
}

// Makes a lookup that serves as a cell editor of the grids, so it goes into no layout and is bound
// to no field here. `dialogo` also turns completion on: the two settings go together, and a combo
// made without the dialog has neither.
TDBLookupCombo* Busqueda(QWidget* padre, const char* nombre, TTable* lista, const char* clave,
                         std::vector<TColumnaDB> columnas, const char* titulo, bool dialogo) {
  auto* c = Nombrado(new TDBLookupCombo(padre), nombre);
  c->SetListaTabla(lista);
  c->campoClave = clave;
  c->columnas = std::move(columnas);
  c->titulo = titulo;
  c->dialogo = dialogo;
  c->completar = dialogo;
  // Without this the combo would appear with its tab, in the top left corner over whatever is
  // there, since no layout places it.
  c->hide();
  return c;
}

// The subject lines and the connection lines have the same fields in the same order; `asig`
// changes only titles and widths. DefinirRejillaLineas attaches its editors by these field names,
// so a field renamed here must be renamed there too.
std::vector<TColumnaDB> ColumnasLineas(bool asig) {
  auto c = [](const char* campo, int ancho, const char* titulo) {
    return Col(campo, ancho, W(titulo));
  };
  // An abbreviation holds at most 10 characters: its columns are no wider,
  // so that every column of the lines fits a 1280-pixel screen beside the
  // preferences, each as wide as its title.
  constexpr int abrev = 10;
  return {c("N", asig ? 4 : 3, asig ? "N" : "Nº"),
          c("MARCA", 5, "Marca"),
          c("ASIG", abrev, asig ? "Asig." : "Asig"),
          // The name of the subject the line names: shown, never typed (a
          // text typed here would be written over by the subject's name).
          Col("NOMASIG", 40, W("Nombre de asignatura"), true),
          c("GRUP", abrev, "Grupo"),
          c("PROF", abrev, "Prof."),
          c("AULA0", abrev, "Aula1"),
          c("AULA1", abrev, "Aula2"),
          c("AULA2", abrev, "Aula3"),
          c("AULA3", abrev, "Aula4"),
          c("AULA4", abrev, "Aula5"),
          c("ACTIV", abrev, "Activ."),
          c("EDIFICIO", 3, "Edif"),
          c("NALUM", 4, "Nº~Alum"),
          c("NHORAS", asig ? 3 : 4, "Nº~Hor"),
          c("SESI", 8, "Sesiones"),
          c("TIPO", 4, asig ? "Tipo~Hora" : "Tip"),
          c("NCON", asig ? 4 : 5, asig ? "Nº~Con" : "Nº~Conex"),
          c("SESICON", 8, "Sesiones~Conexión"),
          c("NCONFLEX", 4, "Nº~CFlex"),
          c("NIVELCON", 4, "Nivel~CFlex"),
          c("CCONCIERTO", 10, asig ? "Cod. ~Concierto" : "Cod.~Concierto")};
}

// Tabs painted in their own colours, as the page control owner-draws them.
// Every tab stays in sight: the tabs share the bar's width, snug around
// their captions, rather than scrolling out of it (a tab out of sight could
// be current with nothing to show it), and a caption is cut only when the
// bar is too narrow for all of them. The wheel passes over the tabs an
// option hides.
class TBarraPestanas : public QTabBar {
 public:
  explicit TBarraPestanas(QWidget* padre) : QTabBar(padre) {
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideRight);
    setExpanding(false);
  }
  // The next tab shown from `desde` in direction `paso`, round the ends
  // when `vuelta`; -1 when there is none.
  int Siguiente(int desde, int paso, bool vuelta) const {
    const int n = count();
    // The search starts one step away from `desde`. With `vuelta` the last step, k = n, comes back
    // to `desde` itself, so a lone visible tab returns its own index and not -1. Without `vuelta`
    // the first index past either end stops the search. An empty bar skips the loop.
    for (int k = 1; k <= n; ++k) {
      int i = desde + paso * k;
      // The remainder keeps the sign of its left side in C++, hence the second addition. With 12
      // tabs, going back from 0 gives i = -1, then -1 + 12 = 11, the last tab; going on from 11
      // gives 12, then 0.
      if (vuelta) i = ((i % n) + n) % n;
      if (i < 0 || i >= n) return -1;
      if (isTabVisible(i) && isTabEnabled(i)) return i;
    }
    return -1;
  }

 protected:
  QFont Fuente(int i) const {
    QFont f = font();
    f.setBold(i == currentIndex());
    return f;
  }
  QSize tabSizeHint(int i) const override {
    // Each tab is measured in bold although only the current one is painted so. Measured with
    // Fuente(i), a tab would widen when chosen and the tabs after it would shift under the mouse.
    QFont negrita = font();
    negrita.setBold(true);
    return QSize(QFontMetrics(negrita).horizontalAdvance(tabText(i)) + 14,
                 QTabBar::tabSizeHint(i).height());
  }
  QSize minimumTabSizeHint(int i) const override {
    QFont negrita = font();
    negrita.setBold(true);
    // When the bar is too narrow a tab may shrink to three letters and an ellipsis: "Coment."
    // becomes "Com…". The minimum is taken against the full width because a very short caption
    // could be narrower than its own cut form.
    const QString corto = tabText(i).left(3) + QChar(0x2026);
    return QSize(std::min(tabSizeHint(i).width(), QFontMetrics(negrita).horizontalAdvance(corto) + 10),
                 tabSizeHint(i).height());
  }
  void wheelEvent(QWheelEvent* e) override {
    // A wheel or touchpad that only moves sideways reports its turn in x, so that is read when y
    // is zero. A positive turn goes to the tab on the left, a negative one to the right, and with
    // `vuelta` false the wheel stops at the ends.
    const int delta = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->angleDelta().x();
    if (delta == 0) return QTabBar::wheelEvent(e);
    const int i = Siguiente(currentIndex(), delta > 0 ? -1 : 1, false);
    if (i >= 0) setCurrentIndex(i);
    // Accepted even when there was no tab to move to, so that at either end the turn is not passed
    // on to the widget around the bar.
    e->accept();
  }
  // The base class is not called, so everything seen of a tab is drawn here: a filled rectangle in
  // its own colour, outlined in that same colour, and the caption in black. The current tab is
  // told apart by its bold font alone.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    for (int i = 0; i < count(); ++i) {
      if (!isTabVisible(i)) continue;
      QRect r = tabRect(i);
      r.adjust(0, 3, 0, -1);
      const uint32_t c = ColorPestana(i);
      const QColor color(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                         static_cast<int>((c >> 16) & 0xFF));
      p.setPen(color);
      p.setBrush(color);
      p.drawRoundedRect(r, 2, 2);
      p.setPen(Qt::black);
      const QFont f = Fuente(i);
      p.setFont(f);
      // The caption is cut here because the bar's own eliding belongs to the painting this method
      // replaces. It is measured in the font it is drawn with, leaving 2 pixels on each side, so
      // the bold caption of the current tab is cut by its real width.
      const QString texto = QFontMetrics(f).elidedText(tabText(i), Qt::ElideRight, r.width() - 4);
      p.drawText(r, Qt::AlignCenter, texto);
    }
  }
};

class TPaginas : public QTabWidget {
 public:
  // QTabWidget keeps setTabBar protected, which is what this subclass is for. The bar has to be in
  // place before the first page is added, so it is set in the constructor. `barra_` keeps the
  // bar's real type, through which the shortcuts reach Siguiente; the widget owns it.
  explicit TPaginas(QWidget* padre) : QTabWidget(padre), barra_(new TBarraPestanas(this)) {
    setTabBar(barra_);
  }
  TBarraPestanas* Barra() const { return barra_; }

 private:
  TBarraPestanas* barra_;
};

}  // namespace

// ------------------------------------------------------------ tab colours

uint32_t ColorPestana(int i) {
  // One row for each tab, in the order of TPestana, written as red, green and blue. The result
  // packs red lowest: {255, 200, 200} gives 0xC8C8FF. The bar, the header panels and the tab data
  // all ask here, so a colour changes in one place. If NumPestanas grew without a new row, the
  // extra tab would come out black.
  static const uint32_t rgb[NumPestanas][3] = {
      {255, 200, 200}, {200, 255, 200}, {200, 255, 255}, {230, 200, 255},
      {255, 230, 200}, {230, 255, 200}, {255, 255, 200}, {255, 200, 255},
      {200, 230, 255}, {200, 255, 230}, {200, 200, 255}, {255, 200, 230}};
  // An index outside the table gives white, so a caller may pass -1 for "no tab".
  if (i < 0 || i >= NumPestanas) return 0xFFFFFF;
  return rgb[i][0] | (rgb[i][1] << 8) | (rgb[i][2] << 16);
}

int IndicePestanaCorregido(int visible) {
  // Turns a position counted among the shown tabs into the index in Tabs. Each test adds one for a
  // tab left out, and the lower tab must be tested first: with both options off, visible 6 becomes
  // 7 at the first test and 8 at the second, the connections tab. In the other order it would end
  // at 7, a tab that is not shown. The result is not checked against NumPestanas.
  int i = visible;
  if (!UsarPrGrAs && i >= 5) ++i;
  if (!UsarProfIndet && i >= 7) ++i;
  return i;
}

// ------------------------------------------------------------ layout

void TMarcoDatos::CrearComponentes() {
  // The steps below depend on each other: the pages must exist before the editors, which are
  // children of one of them; the editors before the grids that take them; and the grids before the
  // menus and keys that are attached to them at the end.
  setWindowTitle(Q("Datos"));
  resize(1118, 833);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  SplitErrores = Nombrado(new plat::TSeparador(Qt::Vertical, this), "SplitErrores");
  raiz->addWidget(SplitErrores);
  auto* spl1 = Nombrado(new QWidget(SplitErrores), "SPL1SplitErrores");
  auto* spl2 = Nombrado(new QWidget(SplitErrores), "SPL2SplitErrores");
  auto* l1 = new QVBoxLayout(spl1);
  auto* l2 = new QVBoxLayout(spl2);
  l1->setContentsMargins(0, 0, 0, 0);
  l2->setContentsMargins(0, 0, 0, 0);
  SplitErrores->addWidget(spl1);
  SplitErrores->addWidget(spl2);
  // The tabs above and the errors below start with about half each: 415 and 418 add up to the
  // height of 833 given to the frame.
  SplitErrores->setSizes({415, 418});

  auto* paginas = new TPaginas(spl1);
  PageControl = Nombrado(paginas, "PageControl");
  l1->addWidget(PageControl);
  // Ctrl+Tab and Ctrl+Shift+Tab go round the tabs shown, wherever the
  // keyboard is in the frame (a grid's editor included).
  const struct {
    QList<QKeySequence> teclas;
    int paso;
  } rondas[] = {{{QKeySequence(Qt::CTRL | Qt::Key_Tab)}, 1},
                {{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                  QKeySequence(Qt::CTRL | Qt::Key_Backtab)},
                 -1}};
  for (const auto& r : rondas) {
    auto* atajo = new QShortcut(this);
    // Going forward has one key sequence and going back has three, because Shift+Tab can arrive as
    // Tab with Shift or as Backtab, with or without Shift still reported. With only one of them
    // the shortcut could stay silent on some systems.
    atajo->setKeys(r.teclas);
    atajo->setContext(Qt::WidgetWithChildrenShortcut);
    // Copied because `rondas` is local and the connected function runs long after it has gone.
    const int paso = r.paso;
    connect(atajo, &QShortcut::activated, this, [paginas, paso] {
      const int i = paginas->Barra()->Siguiente(paginas->currentIndex(), paso, true);
      if (i < 0) return;
      // Changing the page runs whatever is connected to the change, and that may leave another tab
      // current. The focus is therefore moved only if the tab asked for is still the current one.
      paginas->setCurrentIndex(i);
      // The keyboard stays on the tabs for the next press, as on a page
      // control, whatever the page left held it.
      if (paginas->currentIndex() == i) paginas->tabBar()->setFocus(Qt::ShortcutFocusReason);
    });
  }
  struct DefPestana {
    const char* caption;
    const char* hint;
  };
  const DefPestana defs[NumPestanas] = {
      {"Nombres de asig", ""}, {"Profes.", "Datos de los profesores"},
      {"Grupos", ""},          {"Aulas", ""},
      {"Depart.", ""},         {"Pr/Gr/As", "Cuadro de Profesores frente a grupos"},
      {"Asignaturas", ""},     {"Asig. de prof.", ""},
      {"Conex.", ""},          {"Resumen de pref.", ""},
      {"Coment.", ""},         {"Tipos Concierto", ""}};
  // The index of `defs`, of Tabs and of ColorPestana is the numeric value of TPestana, and the
  // rest of the method uses it directly, as in Tabs[4] for departments. A tab added in the middle
  // would shift all of these. Pages an option leaves out are built here as well.
  for (int i = 0; i < NumPestanas; ++i) {
    Tabs[i] = Nombrado(new QWidget(PageControl), NombrePestana(static_cast<TPestana>(i)));
    Tabs[i]->setToolTip(Q(defs[i].hint));
    Tabs[i]->setProperty("caption", Q(defs[i].caption));
    auto* l = new QVBoxLayout(Tabs[i]);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    PageControl->addTab(Tabs[i], Q(defs[i].caption));
    const uint32_t c = ColorPestana(i);
    PageControl->tabBar()->setTabData(i, static_cast<uint>(c));
  }

  DataMod->TablaErrores.Presentacion("TEXTO").titulo = ".";
  gridErrores = Rejilla(spl2, "gridErrores", DataMod->TablaErrores, {Col("TEXTO", 150, ".")}, 1, false);
  // From here the settings given by Rejilla are changed for a list that is only read: no fixed
  // column, as TEXTO is the only one and would itself be the fixed one, and whole rows selected,
  // several at a time.
  gridErrores->SetSoloLectura(true);
  gridErrores->SetColumnasFijas(0);
  gridErrores->SetSeleccionMultiple(true);
  gridErrores->SetColores(Gris, 0xC5F2FE);  // RGB(254,242,197)
  gridErrores->setSelectionBehavior(QAbstractItemView::SelectRows);
  l2->addWidget(gridErrores);

  // Has to come after the loop that makes Tabs, since the editors are children of Tabs[6], and
  // before the first grid that names one: TEditorCelda::Busqueda receives the pointer as it stands
  // at that moment, and here DBGridNomAsg already takes two of them.
  CrearEditores();

  // Tab 0: subject names.
  {
    auto c = [](const char* campo, int ancho, const char* titulo) {
      return Col(campo, ancho, W(titulo));
    };
    DBGridNomAsg = Rejilla(Tabs[0], "DBGridNomAsg", DataMod->TablaNomAsg,
                           {c("N", 4, "Nº"), c("ABREV", 12, "Abrev."), c("ABREV8", 12, "Abrev. 2"),
                            c("NOMBRE", 80, "Nombre"), c("POND", 5, "Pond."),
                            c("ACTIV", 5, "Activ."), c("DENIVEL", 10, "de Nivel"),
                            c("DECURSO", 10, "de Curso")},
                           1, false);
    DBGridNomAsg->SetCasillasUnClic(true);
    // A new subject is typed from its abbreviation; Nº follows by itself.
    DBGridNomAsg->SetCampoAlta("ABREV");
    DBGridNomAsg->SetEditorCampo("ACTIV", TEditorCelda::Casilla("1", "0"));
    DBGridNomAsg->SetEditorCampo("POND", TEditorCelda::Giro(1, 5));
    DBGridNomAsg->SetEditorCampo("DENIVEL", TEditorCelda::Busqueda(wwDBLookupComboDlgNivCurNiv));
    DBGridNomAsg->SetEditorCampo("DECURSO", TEditorCelda::Busqueda(wwDBLookupComboDlgNivCurCur));
    Tabs[0]->layout()->addWidget(DBGridNomAsg);
  }
  // The three tabs share one builder, which fills the tab's page with the header band and its grid
  // of lines.
  for (TPestana p : {TPestana::Profes, TPestana::Grupos, TPestana::Aulas}) CrearPestanaEntidad(p);

  // Tab 4: departments.
  {
    Panel4 = PanelColor(Tabs[4], "Panel4", 98, ColorPestana(4));
    auto* h = new QHBoxLayout(Panel4);
    h->setContentsMargins(4, 2, 4, 2);
    // The headings with the navigator below them, so the buttons and the
    // department's teachers share the rest of the width.
    auto* izquierda = new QVBoxLayout;
    izquierda->setSpacing(2);
    h->addLayout(izquierda);
    auto* f = new QFormLayout;
    f->setVerticalSpacing(2);
    izquierda->addLayout(f);
    f->addRow(Nombrado(new QLabel(Q("Departamento:"), Panel4), "LDepartDepart"),
              Nombrado(new QLabel(Panel4), "LDepartDepart2"));
    f->addRow(Nombrado(new QLabel(Q("Nº de profesores:"), Panel4), "LNumProfDepart"),
              Nombrado(new QLabel(Q("0"), Panel4), "LNumProfDepart2"));
    f->addRow(Nombrado(new QLabel(Q("Total horas:"), Panel4), "LTotalHorasDepart"),
              Nombrado(new QLabel(Q("0"), Panel4), "LTotalHorasDepart2"));
    wwDBNavigator4 = Nombrado(new plat::TDBNavigator(Panel4), "wwDBNavigator4");
    using B = plat::TBotonNavegador;
    // This navigator moves, marks and searches but has no insert or delete button, unlike those of
    // the teachers, groups and classrooms. The hints that follow are nine texts for nine buttons
    // in the same order, so a button added here needs its text at the same place.
    wwDBNavigator4->SetBotones({B::nbFirst, B::nbPriorPage, B::nbPrior, B::nbNext, B::nbNextPage,
                                B::nbLast, B::nbSetMark, B::nbGotoMark, B::nbSearch});
    wwDBNavigator4->SetHints({"Primera conexión", "Retroceder 10 conexiones", "Conexión anterior",
                              "Conexión siguiente", "Avanzar 10 conexiones", "Última conexión",
                              "Marcar conexión actual", "Ir a conexión marcada",
                              "Buscar conexión"});
    wwDBNavigator4->SetTabla(&DataMod->TablaDepart);
    izquierda->addWidget(wwDBNavigator4, 0, Qt::AlignLeft);
    izquierda->addStretch(1);
    // Two columns of buttons: in one row they would widen the window past
    // the screen.
    auto* botones = new QGridLayout;
    botones->setVerticalSpacing(2);
    h->addLayout(botones);
    int b = 0;
    for (auto [n, t] : {std::pair{"BCrearAsignaturas", "Crear Asignaturas desde aquí"},
                        std::pair{"BReconstruirDepart", "Reconstruir líneas desde Asignaturas"},
                        std::pair{"BMarcarDepart", "Activar todas"},
                        std::pair{"BDesmarcarDepart", "Desactivar todas"},
                        std::pair{"BExportarDepart", "Exportar hacia TalvexDep"},
                        std::pair{"BImportarDepart", "Importar desde TalvexDep"}}) {
      // The counter fills the grid from left to right: buttons 0 and 1 go in the first row and 4
      // and 5, export and import, in the third. The order of the list therefore keeps each command
      // beside its counterpart.
      botones->addWidget(SinEnlazar(Nombrado(new QPushButton(Q(t), Panel4), n)), b / 2, b % 2);
      ++b;
    }
    // The grid shows TablaProfList, the very table the teacher lookups list from, so narrowing it
    // to one department's teachers also narrows what those lookups offer while it lasts.
    DBGridProfesDepart = Rejilla(Panel4, "DBGridProfesDepart", DataMod->TablaProfList,
                                 {Col("NOMBRE", 20, "Profesor")}, 1, false);
    DBGridProfesDepart->SetSoloLectura(true);
    DBGridProfesDepart->SetColores(Gris, 0xF8FFDB);  // RGB(219,255,248)
    // The teachers take what the headings and buttons leave.
    h->addWidget(DBGridProfesDepart, 1);
    // THORAS is the one read-only column here, because TotalesLineasDepart writes it from the
    // hours and the groups; a total typed by hand would be replaced the next time the totals are
    // worked out.
    std::vector<TColumnaDB> cols = {Col("N", 3, W("Nº")),          Col("MARCA", 2, "Ac~tiva"),
                                    Col("ASIG", 12, "Asig."),      Col("NIVEL", 5, "Nivel"),
                                    Col("CURSO", 3, "Cur"),        Col("NHORAS", 2, "Num~Horas"),
                                    Col("SESI", 8, "Sesiones"),    Col("TIPO", 4, "Tip"),
                                    Col("NGRUPOS", 2, "Num~grupos"),
                                    Col("THORAS", 4, "Total~horas", true),
                                    Col("GRUPOS", 20, "Grupos~(separados por comas)"),
                                    Col("PROFINDET", 2, "Prof~indet")};
    // Ten sets of three columns, teacher, number of groups and group letters, with the set's
    // number both in the field name and as the column group: n = 3 gives PR3, NGR3 and GR3 under
    // "3". The loop further down that gives the PR columns their editor must run over the same
    // numbers.
    for (int n = 1; n <= 10; ++n) {
      const std::string s = std::to_string(n);
      cols.push_back(Col("PR" + s, 12, "Prof.", false, s));
      cols.push_back(Col("NGR" + s, 2, "NGr", false, s));
      cols.push_back(Col("GR" + s, 8, "Grupos", false, s));
    }
    DBGridAsigDepart =
        Rejilla(Tabs[4], "DBGridAsigDepart", DataMod->TablaAsigDepart, cols, 2, true);
    // A line is typed from its subject; Nº is each line's place among the
    // department's lines, never typed. Enter writes a cell and moves on, as
    // in the lines: subject, level, course and hours are typed with Enter
    // between them.
    DBGridAsigDepart->SetCampoAlta("ASIG");
    DBGridAsigDepart->SetCampoPosicion("N");
    DBGridAsigDepart->SetEditorCampo("MARCA", TEditorCelda::Casilla());
    DBGridAsigDepart->SetEditorCampo("PROFINDET", TEditorCelda::Casilla());
    DBGridAsigDepart->SetEditorCampo("ASIG", TEditorCelda::Busqueda(wwDBLookupComboDlgNomAsg2));
    DBGridAsigDepart->SetEditorCampo("TIPO", TEditorCelda::Lista({" ", "G", "B"}, false));
    for (int n = 1; n <= 10; ++n)
      DBGridAsigDepart->SetEditorCampo("PR" + std::to_string(n),
                                       TEditorCelda::Busqueda(wwDBLookupComboDlgProfes3));
    Tabs[4]->layout()->addWidget(new TBanda(Panel4, Tabs[4]));
    Tabs[4]->layout()->addWidget(DBGridAsigDepart);
  }

  // Tab 5: the Pr/Gr/As matrix (CuadroPGAQt.cpp).
  CrearPestanaPGA();

  // Tab 6: subject lines with the quick-filter bar.
  {
    Panel6 = PanelColor(Tabs[6], "Panel6", 26, ColorPestana(6));
    auto* h = new QHBoxLayout(Panel6);
    h->setContentsMargins(2, 0, 2, 0);
    auto* lf = Nombrado(new QLabel(Q("Filtro-->"), Panel6), "LFiltro");
    QFont negrita = lf->font();
    negrita.setBold(true);
    lf->setFont(negrita);
    h->addWidget(lf);
    const struct {
      const char* etiqueta;
      const char* nombreEtiqueta;
      const char* nombre;
      QComboBox** combo;
    } filtros[] = {{"Asig:", "LAsigFiltro", "CBAsigFiltro", &CBAsigFiltro},
                   {"Grupo:", "LGrupoFiltro", "CBGrupFiltro", &CBGrupFiltro},
                   {"Prof:", "LProfFiltro", "CBProfFiltro", &CBProfFiltro},
                   {"Aula:", "LAulaFiltro", "CBAulaFiltro", &CBAulaFiltro},
                   {"Conex:", "LConexFiltro", "CBConexFiltro", &CBConexFiltro}};
    // The table holds the address of each member, so the loop can make the combo and leave it in
    // the member the rest of the frame uses. Being editable, a combo accepts typed text as well as
    // a choice from its list.
    for (const auto& f : filtros) {
      h->addWidget(Nombrado(new QLabel(Q(f.etiqueta), Panel6), f.nombreEtiqueta));
      *f.combo = Nombrado(new QComboBox(Panel6), f.nombre);
      (*f.combo)->setEditable(true);
      h->addWidget(*f.combo);
    }
    h->addStretch(1);
    DBGridAsig = Rejilla(Tabs[6], "DBGridAsig", DataMod->TablaAsig, ColumnasLineas(true), 2, true);
    DefinirRejillaLineas(DBGridAsig, true);
    // The grid's corner tells a filter of the dialog is on, and opens it.
    DBGridAsigIButton = Nombrado(DBGridAsig->BotonEsquina(), "DBGridAsigIButton");
    DBGridAsigIButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    DBGridAsigIButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    DBGridAsigIButton->setToolTip(Q("Filtro desactivado"));
    // While it is disabled a click does nothing, so the corner leads to the dialog only after
    // something enables the button. The MFiltro command defined below calls the same CambiarFiltro
    // and does not depend on the button's state.
    DBGridAsigIButton->setEnabled(false);
    connect(DBGridAsigIButton, &QToolButton::clicked, this, [this] { CambiarFiltro(); });
    Tabs[6]->layout()->addWidget(new TBanda(Panel6, Tabs[6]));
    Tabs[6]->layout()->addWidget(DBGridAsig);
  }

  // Tab 7: teacher assignments.
  {
    std::vector<TColumnaDB> cols = {Col("N", 3, W("Nº")), Col("ASIG", 12, "Asig"),
                                    Col("NIVEL", 7, "Nivel"), Col("CURSO", 5, "Cur")};
    // The same ten numbered sets as in the departments grid but without a column for the group
    // letters: n = 1 gives only PR1 and NGR1. The editor loop below relies on these names.
    for (int n = 1; n <= 10; ++n) {
      const std::string s = std::to_string(n);
      cols.push_back(Col("PR" + s, 12, "Prof", false, s));
      cols.push_back(Col("NGR" + s, 3, "NGr", false, s));
    }
    DBGridAsigDeProf =
        Rejilla(Tabs[7], "DBGridAsigDeProf", DataMod->TablaAsigProf, cols, 2, false);
    // A new row is typed from its subject, not from its number.
    DBGridAsigDeProf->SetCampoAlta("ASIG");
    DBGridAsigDeProf->SetEditorCampo("ASIG", TEditorCelda::Busqueda(wwDBLookupComboDlgNomAsg));
    DBGridAsigDeProf->SetEditorCampo("NIVEL", TEditorCelda::Busqueda(wwDBLookupComboDlgNivCurNiv2));
    DBGridAsigDeProf->SetEditorCampo("CURSO", TEditorCelda::Busqueda(wwDBLookupComboDlgNivCurCur2));
    for (int n = 1; n <= 10; ++n)
      DBGridAsigDeProf->SetEditorCampo("PR" + std::to_string(n),
                                       TEditorCelda::Busqueda(wwDBLookupComboDlgProfes2));
    Tabs[7]->layout()->addWidget(DBGridAsigDeProf);
  }

  // Tab 8: connections.
  {
    Panel7 = PanelColor(Tabs[8], "Panel7", 28, ColorPestana(8));
    auto* h = new QHBoxLayout(Panel7);
    h->setContentsMargins(2, 0, 2, 0);
    wwDBNavigatorConex = Nombrado(new plat::TDBNavigator(Panel7), "wwDBNavigatorConex");
    using B = plat::TBotonNavegador;
    wwDBNavigatorConex->SetBotones({B::nbFirst, B::nbPriorPage, B::nbPrior, B::nbNext,
                                    B::nbNextPage, B::nbLast, B::nbSetMark, B::nbGotoMark,
                                    B::nbSearch});
    wwDBNavigatorConex->SetHints({"Primera conexión", "Retroceder 10 conexiones",
                                  "Conexión anterior", "Conexión siguiente",
                                  "Avanzar 10 conexiones", "Última conexión",
                                  "Marcar conexión actual", "Ir a conexión marcada",
                                  "Buscar conexión"});
    // The navigator goes through TablaConex, one connection at a time, while the grid under it
    // shows TablaAsigEstruct, so its buttons do not move the grid's row by themselves.
    wwDBNavigatorConex->SetTabla(&DataMod->TablaConex);
    h->addWidget(wwDBNavigatorConex);
    h->addWidget(Nombrado(new QLabel(Q("Nº de Conexión:"), Panel7), "LNConexion"));
    h->addWidget(Nombrado(new QLabel(Panel7), "DBTextConex"));
    LFlex = Nombrado(new QLabel(Q("Flex"), Panel7), "LFlex");
    h->addWidget(LFlex);
    h->addStretch(1);
    // This grid and those of the teachers, groups and classrooms tabs all show TablaAsigEstruct.
    // What one of them does to the table's filter, order or current row is therefore seen by the
    // others, and the table has to be set up for the tab in view.
    DBGridConex =
        Rejilla(Tabs[8], "DBGridConex", DataMod->TablaAsigEstruct, ColumnasLineas(false), 2, true);
    DefinirRejillaLineas(DBGridConex, false);
    DBGridConex->SetCampoPosicion("N");
    // Undoes the setting given by Rejilla: in this grid Enter does not carry the cursor to the
    // next cell. It must follow the call that made the grid.
    DBGridConex->SetEnterSiguienteCelda(false);
    Tabs[8]->layout()->addWidget(new TBanda(Panel7, Tabs[8]));
    Tabs[8]->layout()->addWidget(DBGridConex);
  }

  // Tab 9: preference summary.
  {
    Panel8 = PanelColor(Tabs[9], "Panel8", 57, ColorPestana(9));
    auto* h = new QHBoxLayout(Panel8);
    // The four patterns the summary matches, each over its list.
    auto patron = [&](const char* nombre, TTable* lista, const char* etiqueta) {
      // Unlike the edits made by Edicion, these combos get a list but no field, so choosing a
      // value changes no record: the text stays in the combo as a pattern. An empty one is a valid
      // state, since nothing here fills them.
      auto* c = Nombrado(new TDBLookupCombo(Panel8), nombre);
      c->SetListaTabla(lista);
      c->campoClave = "ABREV";
      c->columnas = {Col("ABREV", 10, W("Abrev"))};
      c->setMaximumWidth(90);
      h->addWidget(Nombrado(new QLabel(Q(etiqueta), Panel8),
                            (std::string("L") + nombre).c_str()));
      h->addWidget(c);
      return c;
    };
    wwDBLookupComboDlgNomAsg1 =
        patron("wwDBLookupComboDlgNomAsg1", &DataMod->TablaNomAsgList, "Asig.");
    wwDBLookupComboDlgGrupos1 = patron("wwDBLookupComboDlgGrupos1", &DataMod->TablaGrupList, "Grupo");
    wwDBLookupComboDlgProfes1 = patron("wwDBLookupComboDlgProfes1", &DataMod->TablaProfList, "Prof.");
    wwDBLookupComboDlgAulas1 = patron("wwDBLookupComboDlgAulas1", &DataMod->TablaAulaList, "Aula");
    h->addSpacing(12);
    h->addWidget(Nombrado(new QLabel(Q("Preferencias de:"), Panel8), "LPreferde"));
    // The numbers follow the order of the list, 1 for subjects, 2 for groups, 3 for teachers and 4
    // for classrooms, and are all that BResPrefClick receives to tell the buttons apart. The
    // variable goes on changing, so each connection captures its value; by reference they would
    // share one variable that ends with the method.
    int tag = 1;
    for (auto [n, t] : {std::pair{"BPrefAsig", "Asignaturas"}, std::pair{"BPrefGrup", "Grupos"},
                        std::pair{"BPrefProf", "Profesores"}, std::pair{"BPrefAula", "Aulas"}}) {
      auto* b = Nombrado(new QPushButton(Q(t), Panel8), n);
      connect(b, &QPushButton::clicked, this, [this, tag] { BResPrefClick(tag); });
      h->addWidget(b);
      ++tag;
    }
    h->addStretch(1);
    SGResPref = Nombrado(new QTableWidget(20, 15, Tabs[9]), "SGResPref");
    SGResPref->verticalHeader()->setDefaultSectionSize(18);
    Tabs[9]->layout()->addWidget(new TBanda(Panel8, Tabs[9]));
    Tabs[9]->layout()->addWidget(SGResPref);
  }

  // Tab 10: comments.
  {
    auto* l = Nombrado(
        new QLabel(Q("Comentarios generales privados a este archivo de datos"), Tabs[10]),
        "LComentarios");
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: navy; background: rgb(200,200,255);"));
    MemoComent = Nombrado(new QPlainTextEdit(Tabs[10]), "MemoComent");
    MemoComent->setTabChangesFocus(false);
    // At most the characters a save keeps; what the user types replaces
    // the model's notes, what is only shown does not.
    connect(MemoComent, &QPlainTextEdit::textChanged, this, [this] {
      // The flag is up while the program itself fills the memo. Without the test, showing the
      // notes of a file would count as the user having typed them.
      if (!mostrandoNotas_) NotasTecleadas();
      const QString t = MemoComent->toPlainText();
      if (t.size() <= static_cast<int>(LargoNotasDatos)) return;
      // Setting the text would emit textChanged again and enter this handler a second time; the
      // blocker lasts until the handler ends. Replacing the text also sends the cursor to the
      // start, hence the move to the end after it, and clears the undo history. A text of exactly
      // LargoNotasDatos characters has already returned above.
      const QSignalBlocker b(MemoComent);
      MemoComent->setPlainText(t.left(static_cast<int>(LargoNotasDatos)));
      MemoComent->moveCursor(QTextCursor::End);
    });
    Tabs[10]->layout()->addWidget(l);
    Tabs[10]->layout()->addWidget(MemoComent);
  }

  // Tab 11: concert types.
  DBGridConcierto = Rejilla(Tabs[11], "DBGridConcierto", DataMod->TablaConcierto,
                            {Col("N", 5, W("Nº")), Col("CODCONC", 20, W("Código")),
                             Col("DESCCONC", 50, W("Descripción"))},
                            1, false);
  // A new row is typed from its code, not from the number the grid keeps.
  DBGridConcierto->SetCampoAlta("CODCONC");
  Tabs[11]->layout()->addWidget(DBGridConcierto);

  // Popup menus: the main window's actions where there is one.
  Comandos = principal_ && principal_->Comandos ? principal_->Comandos
                                                : new plat::TComandos(this);
  // MCortar stands for the whole set: if the shared commands already have it, none of these is
  // defined and the main window's own are used. A command added to this list therefore reaches
  // only a frame that defines its own set, and the main window has to define it as well.
  if (!Comandos->Accion("MCortar")) {
    const struct {
      const char* nombre;
      const char* texto;
      const char* atajo;
    } items[] = {{"MCortar", "Cor&tar", "Ctrl+X"},
                 {"MCopiar", "&Copiar", "Ctrl+C"},
                 {"MPegar", "&Pegar", "Ctrl+V"},
                 {"MBorrar", "&Borrar", "Ctrl+Del"},
                 {"MInsertar", "&Insertar línea", "Ins"},
                 {"MSuprimirLinea", "&Suprimir línea", "Ctrl+S"},
                 {"MRecuperarLinea", "&Recuperar línea", "Ctrl+R"},
                 {"MDuplicarLinea", "Duplicar línea", "Ctrl+D"},
                 {"MReplicarLineaProfes", "En todos los profesores", ""},
                 {"MReplicarLineaGrupos", "En todos los grupos", ""},
                 {"MFiltro", "&Filtro", "Ctrl+F"},
                 {"MBuscar", "B&uscar", "Ctrl+U"},
                 {"MEnviaraDepart", "&Enviar selección a Departamentos", ""}};
    for (const auto& it : items) {
      const std::string n = it.nombre;
      // A single function serves all the commands and finds its work by comparing the name, which
      // it holds as its own copy. A name must be spelled the same in the list, in the comparison
      // and in the menus below. An empty key text gives an empty sequence, that is, a command
      // without a key.
      Comandos->Definir(n, Q(it.texto), QKeySequence(Q(it.atajo)), [this, n] {
        if (n == "MInsertar") InsertarLinea();
        if (n == "MSuprimirLinea") SuprimirLinea(1);
        if (n == "MDuplicarLinea") MDuplicarLineaClick(nullptr);
        if (n == "MCortar") Cortar();
        if (n == "MCopiar") Copiar();
        if (n == "MPegar") Pegar();
        if (n == "MBorrar") Borrar();
        if (n == "MRecuperarLinea") RecuperarLinea();
        if (n == "MReplicarLineaProfes") ReplicarLinea(1);
        if (n == "MReplicarLineaGrupos") ReplicarLinea(2);
        if (n == "MFiltro") CambiarFiltro();
        if (n == "MEnviaraDepart") MEnviaraDepartClick(nullptr);
      });
    }
  }
  // Ctrl+S removes the current line and Ctrl+D ("Duplicar línea" of the
  // grids' menu) duplicates it: the keys act only while one of these grids
  // (or its cell editor) holds the keyboard, never from a timetable, where
  // Ctrl+D lays out the cell, or from a field shown beside them.
  for (const auto& [nombre, tecla] : {std::pair<const char*, QKeyCombination>{"MSuprimirLinea", Qt::CTRL | Qt::Key_S},
                                      {"MDuplicarLinea", Qt::CTRL | Qt::Key_D}})
    if (QAction* a = Comandos->Accion(nombre)) {
      // This also applies when the action belongs to the main window: its key and the reach of the
      // key are replaced there too, since the action is the same object. A missing action gives
      // null and is passed over.
      a->setShortcut(QKeySequence(tecla));
      a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
      // With this context the key works only in the widgets the action was added to and in their
      // children, so a grid left out of the list would ignore it. The list is the one that
      // receives PopupMenu1 below; the read-only grids of errors and of the department's teachers
      // are in neither.
      for (TDBGrid* g : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula,
                         DBGridAsigDepart, DBGridAsig, DBGridAsigDeProf, DBGridConex, DBGridConcierto})
        g->addAction(a);
    }
  PopupMenu1 = Comandos->CrearMenu({"MCortar", "MCopiar", "MPegar", "MBorrar", "MInsertar",
                                    "MSuprimirLinea", "MRecuperarLinea", "MDuplicarLinea",
                                    "MReplicarLineaProfes", "MReplicarLineaGrupos", "-",
                                    "MFiltro", "MBuscar", "-", "MEnviaraDepart"},
                                   this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // The shorter menu is for the teacher and group matrix, where commands that insert, remove or
  // duplicate a line have nothing to act on.
  PopupMenu2 = Comandos->CrearMenu({"MCortar", "MCopiar", "MPegar", "MBorrar"}, this);
  PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
  for (TDBGrid* g : {DBGridNomAsg, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula,
                     DBGridAsigDepart, DBGridAsig, DBGridAsigDeProf, DBGridConex, DBGridConcierto})
    g->SetPopupMenu(PopupMenu1);
  // The matrix is not one of the TDBGrid grids and has no SetPopupMenu call here, so Qt is asked
  // to signal the request and the menu is opened by hand. The point arrives in the widget's
  // coordinates and popup wants those of the screen. OvcTablePGA must exist by now, so
  // CrearPestanaPGA has to run earlier.
  OvcTablePGA->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(OvcTablePGA, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu2->popup(OvcTablePGA->mapToGlobal(p)); });
}

// Builds the teachers, groups or classrooms tab: the common frame first, then a switch that adds
// each one's fields and calls `pie`, then the sort buttons, the navigator and the grid from what
// `pie` left in `botones` and `anadir`. Both start null and are used without a test, so every case
// must call it. Any other value of `p` would be built as classrooms.
void TMarcoDatos::CrearPestanaEntidad(TPestana p) {
  const int i = static_cast<int>(p);
  QWidget* tab = Tabs[i];
  TTable& t = p == TPestana::Profes   ? DataMod->TablaProf
              : p == TPestana::Grupos ? DataMod->TablaGrup
                                      : DataMod->TablaAula;
  const char* nombrePanel = p == TPestana::Profes ? "Panel1" : (p == TPestana::Grupos ? "Panel2" : "Panel3");
  QWidget* panel = PanelColor(tab, nombrePanel, p == TPestana::Aulas ? 109 : 110, ColorPestana(i));
  // The record's fields and the sort buttons above, the navigator and the
  // add button below: the frame stays narrow enough to share the window
  // with the side panel.
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(4, 2, 4, 2);
  v->setSpacing(2);
  auto* h = new QHBoxLayout;
  v->addLayout(h);
  auto* pieNav = new QHBoxLayout;
  v->addLayout(pieNav);
  auto* f1 = new QFormLayout;
  auto* f2 = new QFormLayout;
  auto* f3 = new QFormLayout;
  // Three columns of fields, of which only the groups tab fills the third; for teachers and
  // classrooms it stays empty.
  for (QFormLayout* f : {f1, f2, f3}) {
    f->setVerticalSpacing(2);
    h->addLayout(f);
  }
  // The sort buttons two by two under their label, so the band stays low.
  auto* orden = new QGridLayout;
  orden->setVerticalSpacing(2);
  h->addLayout(orden);
  using B = plat::TBotonNavegador;
  auto* nav = new plat::TDBNavigator(panel);
  // The data module refuses to delete anything while names are locked, and
  // the undetermined teacher or classroom ("*") ever.
  nav->PuedeBorrar = [p](TTable& x) {
    // Locked names refuse every deletion. Otherwise a group may go whatever its abbreviation, and
    // a teacher or classroom only if it is not "*". The answer is worked out on each call, so a
    // lock set later takes effect, and `p` is captured by value because the function outlives this
    // method.
    return !NoNuevosNombres &&
           (p == TPestana::Grupos || x.FieldByName("ABREV").AsString() != "*");
  };
  nav->SetTabla(&t);
  nav->SetBotones({B::nbFirst, B::nbPriorPage, B::nbPrior, B::nbNext, B::nbNextPage, B::nbLast,
                   B::nbInsert, B::nbDelete, B::nbSetMark, B::nbGotoMark, B::nbSearch});
  // Points at one of the static lists below, which outlive the call. Each pair is the button's
  // name and the number that both places it and goes to the click handler.
  const std::vector<std::pair<const char*, int>>* botones = nullptr;
  static const std::vector<std::pair<const char*, int>> bProf = {
      {"BNumProf", 1}, {"BAbrevProf", 2}, {"BNombreProf", 3}, {"BDepartProf", 4}};
  static const std::vector<std::pair<const char*, int>> bGrup = {
      {"BNumGrup", 1}, {"BAbrevGrup", 2}, {"BGrupGrup", 3}};
  // The numbers are not the same from tab to tab: here 2 is the name and 3 the abbreviation, while
  // for teachers it is the other way round. Each handler must read them by its own list.
  static const std::vector<std::pair<const char*, int>> bAula = {
      {"BNumAula", 1}, {"BNomAula", 2}, {"BAbrevAula", 3}, {"BEdifAula", 4}};
  QPushButton* anadir = nullptr;
  // What every entity tab ends with: the navigator's hints, the sort
  // buttons, the add-from-template button and the sort label.
  auto pie = [&](const std::vector<std::string>& hints,
                 const std::vector<std::pair<const char*, int>>& ordenes, const char* textoAnadir,
                 const char* nombreAnadir, const char* nombreOrden) {
    nav->SetHints(hints);
    botones = &ordenes;
    anadir = Nombrado(new QPushButton(Q(textoAnadir), panel), nombreAnadir);
    // The label takes the whole first row, across both columns, which is why the buttons are
    // placed from row 1 on.
    orden->addWidget(Nombrado(new QLabel(Q("Ordenar por:"), panel), nombreOrden), 0, 0, 1, 2);
    return anadir;
  };
  switch (p) {
    case TPestana::Profes:
      Panel1 = panel;
      wwDBEditNumProf = Edicion(panel, "wwDBEditNumProf", t, "N", f1, "Número:", "LNumProf");
      wwDBEditAbrevProf =
          Edicion(panel, "wwDBEditAbrevProf", t, "ABREV", f1, "Abreviatura:", "LAbrevProf");
      wwDBEditNomProf = Edicion(panel, "wwDBEditNomProf", t, "NOMBRE", f1, "Nombre:", "LNombreProf");
      wwDBEditemailProf = Edicion(panel, "wwDBEditemailProf", t, "EMAIL", f1, "email:", "LEmailProf");
      wwDBLookupDepartProf =
          Edicion(panel, "wwDBLookupDepartProf", t, "DEPART", f2, "Departamento:", "LDeparProf");
      // Edicion makes an edit without a list; giving it one turns it into a lookup. The two names
      // differ on purpose of the tables: the list's key is DEP, the teacher's field is DEPART.
      wwDBLookupDepartProf->SetListaTabla(&DataMod->TablaDepart);
      wwDBLookupDepartProf->campoClave = "DEP";
      wwDBEditMinHProf =
          Edicion(panel, "wwDBEditMinHProf", t, "MINHDIA", f2, "Min. horas día:", "LMinHorasDiaProf");
      wwDBEditMaxHProf =
          Edicion(panel, "wwDBEditMaxHProf", t, "MAXHDIA", f2, "Max. horas día:", "LMaxHorasDiaProf");
      LBAsigProf = Nombrado(new QListWidget(panel), "LBAsigProf");
      h->addWidget(LBAsigProf);
      wwDBNavigator1 = Nombrado(nav, "wwDBNavigator1");
      BAnadirProfes =
          pie({"Ir a primer registro", "Ir 10 registros atrás", "Ir al registro anterior",
               "Ir a siguiente registro", "Ir 10 registros adelante", "Ir a último registro",
               "Insertar registro nuevo", "Borrar registro actual", "Marcar registro actual",
               "Ir a la marca", "Buscar en la tabla"},
              bProf, "Añadir profesores (desde plantilla)", "BAnadirProfes", "LOrdenarProf");
      break;
    case TPestana::Grupos:
      Panel2 = panel;
      wwDBEditAbrevGrup =
          Edicion(panel, "wwDBEditAbrevGrup", t, "ABREV", f1, "Abreviatura:", "LAbrevGrup");
      wwDBEditNumGrup = Edicion(panel, "wwDBEditNumGrup", t, "N", f1, "Número:", "LNumGrup");
      wwDBEditNumAlumGrup =
          Edicion(panel, "wwDBEditNumAlumGrup", t, "MAXALUM", f1, "Nº de alumnos:", "LNumAlumGrup");
      wwDBLookupComboDlgProfes4 =
          Edicion(panel, "wwDBLookupComboDlgProfes4", t, "TUTOR", f1, "Tutor:", "LTutor");
      wwDBLookupComboDlgProfes4->SetListaTabla(&DataMod->TablaProfList);
      wwDBLookupComboDlgProfes4->campoClave = "ABREV";
      wwDBLookupComboDlgProfes4->dialogo = true;
      wwDBEditTurnoGrup = Edicion(panel, "wwDBEditTurnoGrup", t, "TURNO", f2, "Turno:", "LTurnoGrup");
      wwDBEditNivelGrup = Edicion(panel, "wwDBEditNivelGrup", t, "NIVEL", f2, "Nivel:", "LNivelGrup");
      wwDBEditCursoGrup = Edicion(panel, "wwDBEditCursoGrup", t, "CURSO", f2, "Curso:", "LCursoGrup");
      wwDBEditGrupoGrup = Edicion(panel, "wwDBEditGrupoGrup", t, "GRUPO", f3, "Grupo:", "LGrupGrup");
      wwDBEditDescripGrup =
          Edicion(panel, "wwDBEditDescripGrup", t, "DESCRIP", f3, "Descripción:", "LDescripGrup");
      wwDBComboBandah = Nombrado(new QComboBox(panel), "wwDBComboBandah");
      wwDBComboBandah->addItems({QStringLiteral("0"), QStringLiteral("1")});
      f3->addRow(Nombrado(new QLabel(Q("Marco:"), panel), "LGrupMarco"), wwDBComboBandah);
      // The combo above is a plain one, bound to no field, unlike the edits made by Edicion. Its
      // link to the group is set up separately, once it exists and holds its two values.
      EnlazarMarcoGrupo();
      wwDBNavigator2 = Nombrado(nav, "wwDBNavigator2");
      BAnadirGrupo =
          pie({"Primer grupo", "Retroceder 10 grupos", "Grupo anterior", "Grupo siguiente",
               "Avanzar 10 grupos", "Último grupo", "Insertar nuevo grupo", "Borrar grupo",
               "Marcar grupo actual", "Ir a grupo marcado", "Buscar grupo"},
              bGrup, "Añadir Grupo (desde plantilla)", "BAnadirGrupo", "LOrdenarGrup");
      break;
    default:
      Panel3 = panel;
      wwDBEditAbrevAula =
          Edicion(panel, "wwDBEditAbrevAula", t, "ABREV", f1, "Abreviatura:", "LAbrevAula");
      wwDBEditNumAula = Edicion(panel, "wwDBEditNumAula", t, "N", f1, "Número:", "LNumAula");
      wwDBEditNomAula = Edicion(panel, "wwDBEditNomAula", t, "NOMBRE", f1, "Nombre:", "LNomAula");
      wwDBEditMaxAAula =
          Edicion(panel, "wwDBEditMaxAAula", t, "MAXALUM", f2, "Max. alumnos", "LMaxAulmAula");
      wwDBEditEdif = Edicion(panel, "wwDBEditEdif", t, "EDIFICIO", f2, "Edificio:", "LEdifAula");
      wwDBNavigator3 = Nombrado(nav, "wwDBNavigator3");
      BAnadirAulas = pie({"Primer aula", "Retroceder 10 aulas", "Aula anterior", "Aula siguiente",
                          "Avanzar 10 aulas", "Última aula", "Insertar nueva aula", "Borrar aula",
                          "Marcar aula actual", "Ir a aula marcada", "Buscar aula"},
                         bAula, "Añadir aulas (desde plantilla)", "BAnadirAulas", "LOrdenarAula");
      break;
  }
  // Read with at(), which throws for a name it does not hold, so a button added to one of the
  // lists above needs its caption here or the frame fails to build.
  static const std::map<std::string, const char*> textos = {
      {"BNumProf", "Número"}, {"BAbrevProf", "Abrev."},  {"BNombreProf", "Nombre"},
      {"BDepartProf", "Depart."}, {"BNumGrup", "Número"}, {"BAbrevGrup", "Abrev."},
      {"BGrupGrup", "Grupo"}, {"BNumAula", "Número"},   {"BNomAula", "Nombre"},
      {"BAbrevAula", "Abrev."}, {"BEdifAula", "Edificio"}};
  for (const auto& [nombre, tag] : *botones) {
    auto* b = Nombrado(new QPushButton(Q(textos.at(nombre)), panel), nombre);
    b->setCheckable(true);
    // Qt applies this among the checkable buttons of the same parent, so pressing one sort button
    // releases the others of its panel without touching the other tabs. Number 1 starts pressed:
    // the order by number.
    b->setAutoExclusive(true);
    b->setChecked(tag == 1);
    // A named copy, because a structured binding such as `tag` cannot be captured by a lambda
    // before C++20.
    const int etiqueta = tag;
    connect(b, &QPushButton::clicked, this, [this, p, etiqueta] {
      if (p == TPestana::Profes) BOrdenarProfClick(etiqueta);
      else if (p == TPestana::Grupos) BOrdenarGruposClick(etiqueta);
      else BOrdenarAulasClick(etiqueta);
    });
    // Two to a row under the label: numbers 1 and 2 go to row 1, columns 0 and 1, and 3 and 4 to
    // row 2. The groups tab has three and leaves the last place free.
    orden->addWidget(b, 1 + (tag - 1) / 2, (tag - 1) % 2);
  }
  pieNav->addWidget(nav);
  pieNav->addWidget(anadir);
  pieNav->addStretch(1);
  EnlazarAnadir(p, anadir);
  const char* nombreGrid = p == TPestana::Profes   ? "DBGridAsigProf"
                           : p == TPestana::Grupos ? "DBGridAsigGrup"
                                                   : "DBGridAsigAula";
  TDBGrid* g = Rejilla(tab, nombreGrid, DataMod->TablaAsigEstruct, ColumnasLineas(false), 2, true);
  DefinirRejillaLineas(g, false);
  // The lines of one teacher, group or classroom are numbered 1, 2, ... in
  // the order shown, whatever numbers the whole table got meanwhile (a
  // commit or a check renumbers it while the tab stays up).
  g->SetCampoPosicion("N");
  (p == TPestana::Profes ? DBGridAsigProf : p == TPestana::Grupos ? DBGridAsigGrup : DBGridAsigAula) = g;
  tab->layout()->addWidget(new TBanda(panel, tab));
  tab->layout()->addWidget(g);
}

// Makes the lookups before any grid exists and leaves each in its member, from which the tabs pass
// them to their grids. All are children of tab 6, which owns them, although grids of other tabs
// use them as well.
void TMarcoDatos::CrearEditores() {
  QWidget* tab = Tabs[6];
  auto ca = [](const char* campo, int ancho, const char* titulo = "") {
    return Col(campo, ancho, W(titulo));
  };
  // One object edits the subject in all the line grids and in the teacher assignments, so a
  // setting changed here changes in six grids at once. The departments grid has its own, without
  // the dialog.
  wwDBLookupComboDlgNomAsg = Busqueda(
      tab, "wwDBLookupComboDlgNomAsg", &DataMod->TablaNomAsgList, "ABREV",
      {ca("ABREV", 10, "Abrev."), ca("ABREV8", 10, "Abrev. larga"), ca("NOMBRE", 50, "Nombre")},
      "Nombres de asignaturas", true);
  wwDBLookupComboDlgNomAsg->buscarPor = true;
  wwDBLookupComboDlgNomAsg->botonUsuario1 = "Todo";
  wwDBLookupComboDlgNomAsg->botonUsuario2 = "Niv<--->NivCur";
  wwDBLookupComboDlgGrupos =
      Busqueda(tab, "wwDBLookupComboDlgGrupos", &DataMod->TablaGrupList, "ABREV",
               {ca("ABREV", 4, "ABREV"), ca("TURNO", 1, "TURNO"), ca("NIVEL", 5, "NIVEL"),
                ca("CURSO", 3, "CURSO"), ca("GRUPO", 1, "GRUPO"), ca("DESCRIP", 40, "DESCRIP")},
               "Grupos", true);
  wwDBLookupComboDlgProfes =
      Busqueda(tab, "wwDBLookupComboDlgProfes", &DataMod->TablaProfList, "ABREV",
               {ca("ABREV", 4, "ABREV"), ca("NOMBRE", 40, "NOMBRE")}, "Profesores", true);
  wwDBLookupComboDlgProfes->buscarPor = true;
  // One combo for each classroom column, numbered from 0 like the fields: k = 0 is named with the
  // ending 00 and edits AULA0, whose title on the screen is Aula1.
  for (int k = 0; k < 5; ++k) {
    const std::string nombre = "wwDBLookupComboDlgAulas0" + std::to_string(k);
    wwDBLookupComboDlgAulas[k] =
        Busqueda(tab, nombre.c_str(), &DataMod->TablaAulaList, "ABREV",
                 {ca("ABREV", 4, "ABREV"), ca("NOMBRE", 40, "NOMBRE")}, "Aulas", true);
    wwDBLookupComboDlgAulas[k]->buscarPor = true;
  }
  // Activities are chosen from the same list as the subjects, TablaNomAsgList; only the title and
  // the columns shown are different.
  wwDBLookupComboDlgNomActiv =
      Busqueda(tab, "wwDBLookupComboDlgNomActiv", &DataMod->TablaNomAsgList, "ABREV",
               {ca("ABREV", 4, "ABREV"), ca("NOMBRE", 40, "NOMBRE")}, "Actividades", true);
  wwDBLookupComboDlgConcierto =
      Busqueda(tab, "wwDBLookupComboDlgConcierto", &DataMod->TablaConcierto, "CODCONC",
               {ca("CODCONC", 10, "Cod"), ca("DESCCONC", 50, "Desc")}, "Tipos de concierto", true);
  const std::vector<TColumnaDB> nivcur = {ca("NIVEL", 5, "NIVEL"), ca("CURSO", 3, "CURSO")};
  // The four level and course lookups differ only in this data: `clave` is the column of the list
  // the combo takes, `nivel` and `curso` the two fields of the edited table, and `asigProf`
  // chooses between the teacher assignments and the subject names as that table.
  struct DefNivCur {
    TDBLookupCombo** combo;
    const char* nombre;
    const char* clave;
    const char* titulo;
    const char* nivel;
    const char* curso;
    bool asigProf;
  };
  const DefNivCur defs[] = {
      {&wwDBLookupComboDlgNivCurNiv, "wwDBLookupComboDlgNivCurNiv", "NIVEL",
       "Lista de Niveles y Cursos", "DENIVEL", "DECURSO", false},
      {&wwDBLookupComboDlgNivCurCur, "wwDBLookupComboDlgNivCurCur", "CURSO",
       "Lista de NIveles y Cursos", "DENIVEL", "DECURSO", false},
      {&wwDBLookupComboDlgNivCurNiv2, "wwDBLookupComboDlgNivCurNiv2", "NIVEL", "Lookup", "NIVEL",
       "CURSO", true},
      {&wwDBLookupComboDlgNivCurCur2, "wwDBLookupComboDlgNivCurCur2", "CURSO", "Lookup", "NIVEL",
       "CURSO", true}};
  for (const DefNivCur& d : defs) {
    *d.combo = Busqueda(tab, d.nombre, &DataMod->TablaNivCur, d.clave, nivcur, d.titulo, false);
    (*d.combo)->soloLista = true;
    // Copied out of the row, because `defs` ends with this method and the function below is called
    // whenever a list closes.
    const std::string nivel = d.nivel, curso = d.curso;
    const bool asigProf = d.asigProf;
    (*d.combo)->OnCloseUp = [this, nivel, curso, asigProf](TDBLookupCombo&, TTable& lista,
                                                          bool modificado) {
      // Whichever of the two combos was opened, the row chosen holds a level and a course
      // together, so both field names are handed over and not just the one being edited.
      // `modificado` goes along so that closing the list without a choice can be told from making
      // one.
      NivCurCerrado(lista, asigProf ? DataMod->TablaAsigProf : DataMod->TablaNomAsg, modificado,
                    nivel.c_str(), curso.c_str());
    };
  }
  wwDBLookupComboDlgProfes2 =
      Busqueda(tab, "wwDBLookupComboDlgProfes2", &DataMod->TablaProfList, "ABREV",
               {ca("ABREV", 4, "ABREV"), ca("NOMBRE", 40, "NOMBRE")}, "Profesores", true);
  wwDBLookupComboDlgProfes2->buscarPor = true;
  // For the departments grid: no dialog and, through Busqueda, no completion either, unlike the
  // lookup of the same list used by the line grids. The teachers' one below is made the same way.
  wwDBLookupComboDlgNomAsg2 = Busqueda(
      tab, "wwDBLookupComboDlgNomAsg2", &DataMod->TablaNomAsgList, "ABREV",
      {ca("ABREV", 10, "Abrev"), ca("ABREV8", 10, "Abrev. larga"), ca("NOMBRE", 40, "Nombre")},
      "Lookup", false);
  wwDBLookupComboDlgProfes3 =
      Busqueda(tab, "wwDBLookupComboDlgProfes3", &DataMod->TablaProfList, "ABREV",
               {ca("ABREV", 4, "ABREV"), ca("NOMBRE", 40, "NOMBRE")}, "Lookup", false);
}

// Gives a grid made with ColumnasLineas its editors and key handling, and needs CrearEditores to
// have run. It serves five grids: the subject lines with `asig` true, and the connections,
// teachers, groups and classrooms with false. The flag decides only what happens on entering and
// leaving the grid.
void TMarcoDatos::DefinirRejillaLineas(TDBGrid* g, bool asig) {
  // No title is cut: a column is at least as wide as its title.
  g->SetTitulosEnteros(true);
  // A line is typed from its subject: the grid's own Insert and the Down key
  // on the last row start there (the insert-line command picks its column).
  g->SetCampoAlta("ASIG");
  g->SetEditorCampo("ASIG", TEditorCelda::Busqueda(wwDBLookupComboDlgNomAsg));
  g->SetEditorCampo("GRUP", TEditorCelda::Busqueda(wwDBLookupComboDlgGrupos));
  g->SetEditorCampo("PROF", TEditorCelda::Busqueda(wwDBLookupComboDlgProfes));
  for (int k = 0; k < 5; ++k)
    g->SetEditorCampo("AULA" + std::to_string(k), TEditorCelda::Busqueda(wwDBLookupComboDlgAulas[k]));
  g->SetEditorCampo("ACTIV", TEditorCelda::Busqueda(wwDBLookupComboDlgNomActiv));
  g->SetEditorCampo("TIPO", TEditorCelda::Lista({" ", "G", "B"}, false));
  // Blank first, then 1 to 20, which makes 21 choices; the blank one is what a line without a
  // level shows.
  std::vector<std::string> niveles = {""};
  for (int n = 1; n <= 20; ++n) niveles.push_back(std::to_string(n));
  g->SetEditorCampo("NIVELCON", TEditorCelda::Lista(niveles, true));
  g->SetEditorCampo("MARCA", TEditorCelda::Casilla());
  g->SetEditorCampo("CCONCIERTO", TEditorCelda::Busqueda(wwDBLookupComboDlgConcierto));
  // The key is passed by reference and changed in place: FiltrarTeclaAsig receives the field the
  // cursor is in and returns the character to use, which may differ from the one typed, or 0,
  // which becomes a null character so that nothing is typed.
  g->OnKeyPress = [](TDBGrid& grid, QChar& c) {
    const char32_t r = FiltrarTeclaAsig(grid.CampoSeleccionado(), c.unicode());
    c = r ? QChar(static_cast<char16_t>(r)) : QChar();
  };
  if (asig) {
    // The column is moved only if this grid was already the current one when the keyboard came in;
    // arriving with another grid as GrillaActual leaves the selected column alone.
    g->OnEnter = [this](TDBGrid&) {
      if (GrillaActual == DBGridAsig) GrillaActual->SetCampoSeleccionado("EDIFICIO");
    };
  } else {
    // The four grids over TablaAsigEstruct share one pair of handlers, which receive no grid and
    // so have to find out from the frame's own state which of them is concerned.
    g->OnEnter = [this](TDBGrid&) { DBGridAsigEstructEnter(); };
    g->OnExit = [this](TDBGrid&) { DBGridAsigEstructExit(); };
  }
}
