/*
 * Shows and edits the time-slot preferences of a subject line, teacher, group and classroom, each
 * in a panel with a text field and a grid of marks. The data lives in Editor: the grids ask it for
 * their cells, typed marks reach it through Tecla, and a field's text is handed to it when the
 * focus leaves. CargarPreferencias reloads Editor and fills the panels again. Entering a field or
 * grid records its area in Editor.ZonaActiva, on which the clipboard and wizard buttons act. The
 * area number also indexes Paneles, Rejillas and Campos, so their orders must agree.
 */
#include "dialogs/PrefQt.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/PrefAsistQt.h"
#include "hosting/Marcos.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Nombrado.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/RejillaMarcas.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/modulo.h"

namespace {

using plat::Nombrado;

QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
QString W(const std::string& win1252) { return QString::fromStdString(plat::Win1252AUtf8(win1252)); }
std::string DeQt(const QString& t) { return plat::Utf8AWin1252(t.toStdString()); }

// Red is in the lowest byte and blue in the third: 0x0000FF gives (255, 0, 0), pure red. Passing
// the value straight to QColor would swap red and blue.
QColor Color(uint32_t v) {
  return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF),
                static_cast<int>((v >> 16) & 0xFF));
}

// The field's text as the model keeps it: the renderer's line breaks are
// shown as lines.
QString TextoCampo(const std::string& t) {
  QString s = W(t);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

}  // namespace

// Gives null when there is no window and also when FormPref holds a widget of another class, so
// callers must test the result.
TFormPref* VentanaPref() { return dynamic_cast<TFormPref*>(FormPref); }

// ------------------------------------------------------------ legend

TLeyendaPref::TLeyendaPref(QWidget* padre) : QWidget(padre) { setFixedSize(82, 18); }

void TLeyendaPref::paintEvent(QPaintEvent*) {
  QPainter p(this);
  static const char marcas[] = ".pxzado123456789";
  const int ancho = 11;
  // A chip is drawn while it fits, with 4 pixels of tolerance. At width 82 the limit is 86, so 7
  // chips (77) fit and an eighth (88) does not; at 186 the limit is 190 and all 16 (176) fit.
  for (int i = 0; marcas[i] && (i + 1) * ancho <= width() + 4; ++i) {
    const TColoresMarca c = ColoresMarca(marcas[i]);
    // drawRect paints one pixel beyond the rectangle's width, so neighbouring chips share a border
    // line.
    const QRect r(i * ancho + 1, 1, ancho, height() - 2);
    p.fillRect(r, Color(c.Fondo));
    p.setPen(QColor(128, 128, 128));
    p.drawRect(r);
    p.setPen(Color(c.Texto));
    p.drawText(r, Qt::AlignCenter, QString(QLatin1Char(marcas[i])));
  }
}

// ------------------------------------------------------------ the window

TFormPref::TFormPref(QWidget* propietario) : QWidget(propietario) {
  setObjectName(QStringLiteral("FormPref"));
  setWindowTitle(Q("Preferencias"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(2, 2, 2, 2);
  // Two rows of buttons: the docked window is narrow.
  auto* barra = new QGridLayout;
  BCortar = Nombrado(new QPushButton(Q("Cortar"), this), "BCortar");
  BCopiar = Nombrado(new QPushButton(Q("Copiar"), this), "BCopiar");
  BPegar = Nombrado(new QPushButton(Q("Pegar"), this), "BPegar");
  BPegarEn = Nombrado(new QPushButton(Q("Pegar en"), this), "BPegarEn");
  BAsistente = Nombrado(new QPushButton(Q("Asistente"), this), "BAsistente");
  // The buttons act on the grid or field that has the focus: they never
  // take it.
  int n = 0;
  for (QPushButton* b : {BCortar, BCopiar, BPegar, BPegarEn, BAsistente}) {
    // If a click moved the focus, the FocusOut of a text field would run Salir, which disables
    // Cortar, Copiar and Asistente before the click could reach them.
    b->setFocusPolicy(Qt::NoFocus);
    b->setEnabled(false);
    b->setMinimumWidth(0);
    // Three buttons to a row: the fourth, n = 3, starts row 1 at column 0. Column 3 stays empty
    // and takes the spare width.
    barra->addWidget(b, n / 3, n % 3);
    ++n;
  }
  barra->setColumnStretch(3, 1);
  raiz->addLayout(barra);
  ImagePref = Nombrado(new TLeyendaPref(this), "ImagePref");
  raiz->addWidget(ImagePref);

  ScrollBox1 = Nombrado(new QScrollArea(this), "ScrollBox1");
  ScrollBox1->setWidgetResizable(true);
  auto* contenido = new QWidget(ScrollBox1);
  auto* rejilla = new QGridLayout(contenido);
  rejilla->setContentsMargins(2, 2, 2, 2);
  const QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // One row of this table describes a panel: where to store each widget pointer, the object names,
  // and the place in the two by two grid. The loop index becomes the area number in the callbacks,
  // so the rows must keep the order of the areas.
  struct Hechura {
    QWidget** panel;
    QLabel** titulo;
    QLabel** cuenta;
    QPlainTextEdit** campo;
    plat::TRejillaMarcas** grid;
    const char *nPanel, *nTitulo, *nCuenta, *nCampo, *nGrid;
    int fila, columna;
  };
  const Hechura hechuras[NumAreasPref] = {
      {&PanelAsig, &LAsig, &stRecuento, &EditPref, &gridPref, "PanelAsig", "LAsig", "stRecuento",
       "EditPref", "gridPref", 0, 0},
      {&PanelProf, &LProf, &stRecuentoProf, &EditPrefProf, &gridPrefProf, "PanelProf", "LProf",
       "stRecuentoProf", "EditPrefProf", "gridPrefProf", 0, 1},
      {&PanelGrup, &LGrup, &stRecuentoGrup, &EditPrefGrup, &gridPrefGrup, "PanelGrup", "LGrup",
       "stRecuentoGrup", "EditPrefGrup", "gridPrefGrup", 1, 0},
      {&PanelAula, &LAula, &stRecuentoAula, &EditPrefAula, &gridPrefAula, "PanelAula", "LAula",
       "stRecuentoAula", "EditPrefAula", "gridPrefAula", 1, 1}};
  for (int a = 0; a < NumAreasPref; ++a) {
    const Hechura& h = hechuras[a];
    QWidget* panel = *h.panel = Nombrado(new QWidget(contenido), h.nPanel);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(2, 2, 2, 2);
    QLabel* titulo = *h.titulo = Nombrado(new QLabel(panel), h.nTitulo);
    QFont negrita = titulo->font();
    negrita.setBold(true);
    titulo->setFont(negrita);
    titulo->setWordWrap(true);
    // Room for two lines is kept from the start, so a title that wraps once does not push the grid
    // down.
    titulo->setMinimumHeight(2 * titulo->fontMetrics().height());
    v->addWidget(titulo);
    v->addWidget(*h.cuenta = Nombrado(new QLabel(panel), h.nCuenta));
    (*h.cuenta)->setWordWrap(true);
    QPlainTextEdit* campo = *h.campo = Nombrado(new QPlainTextEdit(panel), h.nCampo);
    campo->setFont(fija);
    campo->setTabChangesFocus(true);
    campo->setFixedHeight(3 * campo->fontMetrics().height() + 10);
    // Sends the field's events through eventFilter, which finds the area from the field's position
    // in Campos.
    campo->installEventFilter(this);
    v->addWidget(campo);
    plat::TRejillaMarcas* g = *h.grid = Nombrado(new plat::TRejillaMarcas(panel), h.nGrid);
    v->addWidget(g);
    v->addStretch(1);
    rejilla->addWidget(panel, h.fila, h.columna, Qt::AlignTop | Qt::AlignLeft);

    g->OnTituloColumna = [](int c) { return QString::fromLatin1(TituloColumnaPref(c)); };
    // The grid stores no marks of its own: text and colours are asked of Editor, so after a change
    // an update() is enough to show it. A mark of 0 is an empty cell.
    g->OnTextoCelda = [this, a](int f, int c) {
      const char m = Editor.Celda(a, f, c);
      return m ? QString(QLatin1Char(m)) : QString();
    };
    g->OnColores = [this, a](int f, int c, QColor& fondo, QColor& texto) {
      const TColoresMarca col = ColoresMarca(Editor.Celda(a, f, c));
      fondo = Color(col.Fondo);
      texto = Color(col.Texto);
    };
    g->OnTecla = [this, a](int f, int c, char32_t t) { Tecla(a, f, c, t); };
    g->OnEntrar = [this, a] { Entrar(a, true); };
    g->OnSalir = [this] { Salir(); };
    g->OnCeldaCambiada = [this, g] {
      gridPref->update();
      g->update();
    };
  }
  rejilla->setColumnStretch(2, 1);
  rejilla->setRowStretch(2, 1);
  ScrollBox1->setWidget(contenido);
  raiz->addWidget(ScrollBox1, 1);

  connect(BCortar, &QPushButton::clicked, this, [this] { BCortarClick(); });
  connect(BCopiar, &QPushButton::clicked, this, [this] { BCopiarClick(); });
  connect(BPegar, &QPushButton::clicked, this, [this] { BPegarClick(); });
  connect(BPegarEn, &QPushButton::clicked, this, [this] { BPegarEnClick(); });
  connect(BAsistente, &QPushButton::clicked, this, [this] { BAsistenteClick(); });

  Editor.ZonaActiva = 0;
  if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(this);
  // Read after the translation and kept apart, because CargarPreferencias builds the window title
  // from it. Taking the current title each time would add another ": " at every load.
  TituloPref = DeQt(windowTitle());
  AjustarRejillas();
  HayCopiaPref = 0;
  for (QWidget* p : Paneles()) p->hide();
}

TFormPref::~TFormPref() {
  if (FormPref == this) FormPref = nullptr;
}

// Sizes the grids from the current hours and days. The columns are hidden before the width is
// asked for, so that the hint counts the visible ones. With a hint of 120 the field gets the
// minimum of 150 and the panel 154, the extra 4 being its left and right margins.
void TFormPref::AjustarRejillas() {
  for (int a = 0; a < NumAreasPref; ++a) {
    plat::TRejillaMarcas* g = Rejillas()[static_cast<std::size_t>(a)];
    g->SetDimensiones(NumHoras, 2 * MaxDias);
    for (int c = 0; c < 2 * MaxDias; ++c) g->SetColumnaVisible(c, ColumnaVisiblePref(c));
    // Each panel is as wide as its grid, so that two fit side by side.
    const int ancho = std::max(g->sizeHint().width(), 150);
    Paneles()[static_cast<std::size_t>(a)]->setFixedWidth(ancho + 4);
    Campos()[static_cast<std::size_t>(a)]->setFixedWidth(ancho);
  }
  // The texts are typed only with the preference macros.
  for (QPlainTextEdit* e : Campos()) e->setVisible(UsarMacrosPref != 0);
  BAsistente->setVisible(UsarMacrosPref != 0);
  BPegar->setEnabled(false);
  BPegarEn->setEnabled(false);
}

void TFormPref::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  for (QPlainTextEdit* c : Campos()) c->setVisible(UsarMacrosPref != 0);
  BAsistente->setVisible(UsarMacrosPref != 0);
}

bool TFormPref::TextosAlDia() const { return versionIdioma_ == VersionIdioma(); }

// Hiding the panels can take the focus from a field, and its FocusOut would store the text and
// start another load from inside this one. cargando_ makes eventFilter stop before that. Panels of
// areas that Editor does not show stay hidden.
void TFormPref::CargarPreferencias() {
  cargando_ = true;
  versionIdioma_ = VersionIdioma();
  setWindowTitle(W(TituloPref + ": "));
  for (QWidget* p : Paneles()) p->hide();
  Editor.CargarPreferencias();
  for (int a = 0; a < NumAreasPref; ++a) {
    if (!Editor.AreaVisible(a)) continue;
    MostrarTexto(a);
    Rejillas()[static_cast<std::size_t>(a)]->update();
    Paneles()[static_cast<std::size_t>(a)]->show();
  }
  ActualizarRecuento();
  cargando_ = false;
}

void TFormPref::MostrarTexto(int area) {
  QPlainTextEdit* e = Campos()[static_cast<std::size_t>(area)];
  // Keeps the field from emitting its change signals for a text set by the program.
  const QSignalBlocker b(e);
  e->setPlainText(TextoCampo(Editor.Texto(area)));
}

void TFormPref::ActualizarRecuento() {
  const QLabel* titulos[NumAreasPref] = {LAsig, LProf, LGrup, LAula};
  const QLabel* cuentas[NumAreasPref] = {stRecuento, stRecuentoProf, stRecuentoGrup, stRecuentoAula};
  for (int a = 0; a < NumAreasPref; ++a) {
    const_cast<QLabel*>(titulos[a])->setText(W(Editor.Recuento.Titulo[a]));
    const_cast<QLabel*>(cuentas[a])->setText(W(Editor.Recuento.Cuenta[a]));
  }
  // A width of zero or less means no change, and the legend keeps the one it had.
  if (Editor.Recuento.AnchoLeyenda > 0) ImagePref->setFixedWidth(Editor.Recuento.AnchoLeyenda);
}

// The classroom area gets the width that also shows the digits.
void TFormPref::LeyendaPara(int area) { ImagePref->setFixedWidth(area == AreaAula ? 186 : 82); }

// Only an entry through a grid decides whether Pegar en is available: there must be a copy and the
// area must not be the subject line. Entry through a text field leaves that button as it was.
void TFormPref::Entrar(int area, bool rejilla) {
  Editor.ZonaActiva = LetraArea(area);
  LeyendaPara(area);
  for (QPushButton* b : {BCortar, BCopiar, BAsistente}) b->setEnabled(true);
  if (rejilla) BPegarEn->setEnabled(HayCopiaPref == 1 && area != AreaLinea);
}

// Leaves ZonaActiva and the two paste buttons alone, so a later paste still goes to the area
// entered last.
void TFormPref::Salir() {
  for (QPushButton* b : {BCortar, BCopiar, BAsistente}) b->setEnabled(false);
}

// Teclear tells whether the key was taken; only then does the cursor move, to the cell
// SiguienteCelda writes into f and c. The subject grid and the area's own grid are repainted in
// either case.
void TFormPref::Tecla(int area, int hora, int columna, char32_t tecla) {
  if (Editor.Teclear(area, hora, columna, tecla)) {
    int f = hora, c = columna;
    TEditorPref::SiguienteCelda(f, c);
    Rejillas()[static_cast<std::size_t>(area)]->SetCelda(f, c);
  }
  gridPref->update();
  Rejillas()[static_cast<std::size_t>(area)]->update();
}

// Returning true swallows the event; the other paths end in the base filter so that the field
// still handles it. Objects that are not one of the four fields go straight there.
bool TFormPref::eventFilter(QObject* o, QEvent* e) {
  const auto campos = Campos();
  const auto it = std::find(campos.begin(), campos.end(), o);
  if (it == campos.end()) return QWidget::eventFilter(o, e);
  const int area = static_cast<int>(it - campos.begin());
  QPlainTextEdit* campo = *it;
  switch (e->type()) {
    case QEvent::FocusIn: Entrar(area, false); break;
    case QEvent::FocusOut: {
      Salir();
      // The panel is being hidden by CargarPreferencias, so the text is neither checked nor
      // stored.
      if (cargando_) break;
      const std::string texto = DeQt(campo->toPlainText());
      if (!TextoPrefLeidoEntero(area, texto)) {
        // Read, it would lose items unsaid: kept as typed, not stored, and
        // said when the user leaves it (another window taking the keyboard
        // is no leaving).
        const auto razon = static_cast<QFocusEvent*>(e)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason)
          QTimer::singleShot(0, campo, [campo] {
            // The call is delayed until the focus change is over, since a message box and setFocus
            // inside it would interfere. By then the panel may have been hidden, and there is no
            // field to return to. Qt drops the call if the field has been destroyed.
            if (!campo->isVisible()) return;
            if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
            Mensaje(Traducir("SPrefNoLeida",
                             "No se entiende todo el texto: se leen como mucho 10 elementos en 80 caracteres, hasta el primero que no se entiende. Corríjalo para guardarlo."),
                    TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
            campo->setFocus(Qt::OtherFocusReason);
          });
        break;
      }
      // Editor takes the text first; the load that follows then shows marks, counts and text as it
      // now holds them.
      Editor.ConfirmarTexto(area, texto);
      CargarPreferencias();
      break;
    }
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      // A double quote types the half sign, so that 2½ can be written.
      if (k->text() == QStringLiteral("\"")) {
        // 0xBD is the code of ½. Returning true keeps the quote itself out of the text.
        campo->insertPlainText(QString(QChar(0xBD)));
        return true;
      }
      // At most 80 characters are typed.
      if (!k->text().isEmpty() && k->text()[0].isPrint() &&
          campo->toPlainText().size() >= 80 && !campo->textCursor().hasSelection())
        return true;
      break;
    }
    default: break;
  }
  return QWidget::eventFilter(o, e);
}

// ------------------------------------------------------------ clipboard and wizard

void TFormPref::BCopiarClick() {
  // A negative area means that none has been entered yet, and the buttons then do nothing.
  const int a = AreaDeLetra(Editor.ZonaActiva);
  if (a < 0) return;
  Editor.Copiar(a);
  BPegar->setEnabled(true);
  BPegarEn->setEnabled(a != AreaLinea);
}

void TFormPref::BCortarClick() {
  const int a = AreaDeLetra(Editor.ZonaActiva);
  if (a < 0) return;
  Editor.Cortar(a);
  BPegar->setEnabled(true);
  BPegarEn->setEnabled(a != AreaLinea);
  // Cutting changes the preferences, so the panels are loaded again; copying leaves them as they
  // are.
  CargarPreferencias();
}

void TFormPref::BPegarClick() {
  const int a = AreaDeLetra(Editor.ZonaActiva);
  if (a < 0) return;
  Editor.Pegar(a);
  CargarPreferencias();
}

void TFormPref::BPegarEnClick() {
  const int a = AreaDeLetra(Editor.ZonaActiva);
  // Refuses both the lack of an area and the subject line, which has no list of destinations to
  // choose from.
  if (a <= AreaLinea || !HayCopiaPref) return;
  const std::vector<std::string> destinos = ElegirDestinos(a);
  if (!destinos.empty()) Editor.PegarEn(a, destinos);
}

// Lets the user pick rows from the table of the given area and returns their abbreviations.
// Without a data module the result is empty, just as for a cancel, and BPegarEnClick then pastes
// nothing. A table that was closed is opened and left open.
std::vector<std::string> TFormPref::ElegirDestinos(int area) {
  if (!DataMod) return {};
  plat::dbase::TTable& lista = area == AreaProf   ? DataMod->TablaProfList
                               : area == AreaGrup ? DataMod->TablaGrupList
                                                  : DataMod->TablaAulaList;
  std::vector<plat::TColumnaDB> columnas;
  const char* clave = "";
  const char* titulo = "";
  if (area == AreaProf) {
    columnas = {{"ABREV", 10, "Abrev", false, ""},
                {"NOMBRE", 40, "Nombre", false, ""},
                {"DEPART", 20, "Departamento", false, ""}};
    clave = "SListaProf";
    titulo = "Lista de profesores";
  } else if (area == AreaGrup) {
    columnas = {{"ABREV", 10, "Abrev", false, ""}, {"TURNO", 1, "", false, ""},
                {"NIVEL", 5, "", false, ""},       {"CURSO", 3, "", false, ""},
                {"GRUPO", 1, "", false, ""}};
    clave = "SListaGrup";
    titulo = "Lista de grupos";
  } else {
    columnas = {{"ABREV", 10, "Abrev", false, ""}, {"NOMBRE", 40, "Nombre", false, ""}};
    clave = "SListaAulas";
    titulo = "Lista de aulas";
  }
  if (!lista.Active()) lista.Open();
  plat::TDBLookupDialog d(lista, std::move(columnas), this);
  d.setObjectName(QString::fromLatin1(area == AreaProf   ? "wwLookupDialogProfes"
                                      : area == AreaGrup ? "wwLookupDialogGrupos"
                                                         : "wwLookupDialogAulas"));
  d.setWindowTitle(W(Traducir(clave, titulo)));
  d.Lista()->SetSeleccionMultiple(true);
  if (d.exec() != QDialog::Accepted) return {};
  std::vector<plat::dbase::TBookmark> elegidas = d.Lista()->SelectedList();
  // With no rows marked, accepting the dialog means the single row it gives as chosen.
  if (elegidas.empty()) elegidas.push_back(d.Elegida());
  std::vector<std::string> abrevs;
  // Each bookmark moves the table to its row before the field is read; a row that can no longer be
  // reached is skipped. Trailing blanks are cut, so "AB   " is returned as "AB".
  for (const plat::dbase::TBookmark& b : elegidas)
    if (lista.GotoBookmark(b)) {
      std::string a = lista.FieldByName("ABREV").AsString();
      while (!a.empty() && a.back() == ' ') a.pop_back();
      abrevs.push_back(a);
    }
  return abrevs;
}

void TFormPref::BAsistenteClick() {
  // Taken before the dialog opens, so the result goes back to the same area whatever focus events
  // occur meanwhile. With no area the wizard still opens, but its result is discarded.
  const int a = AreaDeLetra(Editor.ZonaActiva);
  TFormPrefAsist f(this);
  if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(&f);
  if (a >= 0) f.PonerMuestra(Editor.Texto(a));
  if (f.exec() != 1 || a < 0) return;
  // The dialog only returns text; this is the step that gives it to Editor, and the load after it
  // brings the panels up to date.
  Editor.AplicarAsistente(a, f.Muestra());
  CargarPreferencias();
}
