/*
 * Shows proposed timetable changes in a modal window and turns the user's answer into a result for
 * the generator. Mode 2 pages through the stored combinations, while mode 1 presents the findings
 * of a single hand change. The host creates the window, and the global VerCambios fills it, runs
 * it and deletes it. The page number is a global that the lists, cost labels and cell painting all
 * read, so a page change sets it first and then rebuilds the small timetables. Placing those
 * timetables is a separate step, repeated whenever the available width may have changed.
 */
#include "generator/qt/VerCamb.h"

#include <algorithm>
#include <cstring>

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "generator/Avanzado.h"
#include "generator/qt/IntroBoton.h"
#include "generator/qt/Sonido.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/RejillaDibujo.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/Configuracion.h"

// The window that the global VerCambios will run. The constructor does not set it; the host's
// method does, and the destructor clears it.
TFormVerCambios* FormVerCambios = nullptr;
// Zero-based record on show. It is kept outside the window because the result is worked out from
// it after the window has been deleted.
int32_t PaginaCambios = 0;

namespace {

QString W(const std::string& win1252) { return plat::QDeUtf8(plat::Win1252AUtf8(win1252)); }

// Turns a kind from 1 to 3 into an array index from 0 to 2. A kind outside that range is pulled to
// the nearest one, so 7 gives the classrooms' index 2.
int Indice(int tipo) { return std::clamp<int>(tipo, VISTA_PROF, VISTA_AULA) - 1; }

}  // namespace

TFormVerCambios::TFormVerCambios(QWidget* propietario) : QDialog(propietario) {
  setObjectName("FormVerCambios");
  Construir();
}

TFormVerCambios::~TFormVerCambios() {
  if (FormVerCambios == this) FormVerCambios = nullptr;
}

void TFormVerCambios::Construir() {
  setWindowTitle(QStringLiteral("Cambios"));
  resize(1000, 700);
  auto boton = [this](const char* nombre, const char* texto) {
    auto* b = new QPushButton(plat::QDeUtf8(texto), this);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    return b;
  };
  auto etiqueta = [this](const char* nombre, const char* texto) {
    auto* l = new QLabel(plat::QDeUtf8(texto), this);
    l->setObjectName(nombre);
    return l;
  };
  auto* raiz = new QVBoxLayout(this);
  PanelArriba = new QWidget(this);
  PanelArriba->setObjectName("PanelArriba");
  auto* arriba = new QHBoxLayout(PanelArriba);
  arriba->setContentsMargins(0, 0, 0, 0);
  BPoner = boton("BPoner", "&Poner");
  BNoPoner = boton("BNoPoner", "&No poner");
  BAlto = boton("BAlto", "&Alto");
  BPonerDesplazadas = boton("BPonerDesplazadas", "Poner desplazadas (&Generar)");
  BPrimera = boton("BPrimera", "&Primera");
  BAnterior = boton("BAnterior", "&Anterior");
  BSiguiente = boton("BSiguiente", "&Siguiente");
  BUltima = boton("BUltima", "&Última");
  BSalvarEstado = boton("BSalvarEstado", "Salvar &estado actual");
  LCombinaciones = etiqueta("LCombinaciones", "Combinaciones:");
  LActual = etiqueta("LActual", "Actual:");
  for (QWidget* w : std::initializer_list<QWidget*>{BPoner, BNoPoner, BAlto, BPonerDesplazadas,
                                                     BPrimera, BAnterior, BSiguiente, BUltima,
                                                     LCombinaciones, LActual, BSalvarEstado})
    arriba->addWidget(w);
  arriba->addStretch(1);
  raiz->addWidget(PanelArriba);

  PanelCostes = new QWidget(this);
  PanelCostes->setObjectName("PanelCostes");
  auto* costes = new QGridLayout(PanelCostes);
  costes->setContentsMargins(0, 0, 0, 0);
  LPropuesta = etiqueta("LPropuesta", "Propuesta");
  LEstadoActual = etiqueta("LEstadoActual", "Estado actual");
  LHuecos = etiqueta("LHuecos", "Huecos en Profesores");
  LMedia = etiqueta("LMedia", "Media");
  LOtras = etiqueta("LOtras", "Otras condiciones no respetadas");
  LProhib = etiqueta("LProhib", "x");
  LNoPref = etiqueta("LNoPref", "p");
  LPonderacion = etiqueta("LPonderacion", "Ponderación:");
  LAlternas = etiqueta("LAlternas", "Alternas:");
  LValoracion = etiqueta("LValoracion", "Valoración ");
  LTotal = etiqueta("LTotal", "Total");
  // The four arrays run in step: entry i of each stands for the same cost and goes to column i +
  // 1, under its heading. The total, entry 6, thus lands in column 7; a new cost needs its place
  // in all four.
  QLabel** prop[] = {&labHuecosProp, &labMediaProp, &labProhibProp, &labNoPrefProp,
                     &labPondProp,   &labAlterProp, &labTotalProp};
  QLabel** act[] = {&labHuecosAct, &labMediaAct, &labProhibAct, &labNoPrefAct,
                    &labPondAct,   &labAlterAct, &labTotalAct};
  const char* nombresProp[] = {"labHuecosProp", "labMediaProp", "labProhibProp", "labNoPrefProp",
                               "labPondProp",   "labAlterProp", "labTotalProp"};
  const char* nombresAct[] = {"labHuecosAct", "labMediaAct", "labProhibAct", "labNoPrefAct",
                              "labPondAct",   "labAlterAct", "labTotalAct"};
  for (int i = 0; i < 7; ++i) {
    *prop[i] = etiqueta(nombresProp[i], "");
    *act[i] = etiqueta(nombresAct[i], "");
  }
  costes->addWidget(LHuecos, 0, 1);
  costes->addWidget(LMedia, 0, 2);
  costes->addWidget(LOtras, 0, 3, 1, 2);
  costes->addWidget(LProhib, 1, 3);
  costes->addWidget(LNoPref, 1, 4);
  costes->addWidget(LPonderacion, 0, 5);
  costes->addWidget(LAlternas, 0, 6);
  costes->addWidget(LValoracion, 0, 7);
  costes->addWidget(LTotal, 1, 7);
  costes->addWidget(LPropuesta, 2, 0);
  costes->addWidget(LEstadoActual, 3, 0);
  for (int i = 0; i < 7; ++i) {
    const int col = i < 4 ? i + 1 : i + 1;
    costes->addWidget(*prop[i], 2, col);
    costes->addWidget(*act[i], 3, col);
  }
  raiz->addWidget(PanelCostes);

  auto* abajo = SplitAbajo = new QSplitter(Qt::Horizontal, this);
  abajo->setObjectName("SplitAbajo");
  auto* izquierda = new QSplitter(Qt::Vertical, abajo);
  StringGridCambios = new QTableWidget(50, 10, izquierda);
  StringGridCambios->setObjectName("StringGridCambios");
  StringGridCambios->horizontalHeader()->hide();
  StringGridCambios->verticalHeader()->hide();
  StringGridCambios->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The viewer opens with the keyboard here: Tab goes on to the buttons
  // instead of walking the cells of a list that cannot be edited.
  StringGridCambios->setTabKeyNavigation(false);
  const int anchos[10] = {30, 63, 60, 59, 53, 25, 26, 25, 92, 87};
  for (int c = 0; c < 10; ++c) StringGridCambios->setColumnWidth(c, anchos[c]);
  ListBox = new QListWidget(izquierda);
  ListBox->setObjectName("ListBox");
  PageControl1 = new QTabWidget(abajo);
  PageControl1->setObjectName("PageControl1");
  auto pestana = [this](const char* nombre, const char* texto) {
    auto* s = new QScrollArea(PageControl1);
    s->setObjectName(nombre);
    s->setWidgetResizable(false);
    // The content widget has no layout, so the timetables are placed by hand and Colocar must give
    // it a size; the 10 by 10 here only serves until then.
    auto* contenido = new QWidget;
    contenido->resize(10, 10);
    s->setWidget(contenido);
    PageControl1->addTab(s, plat::QDeUtf8(texto));
    return s;
  };
  ScrollProfes = pestana("TabProfesores", "Profesores");
  ScrollGrupos = pestana("TabGrupos", "Grupos");
  ScrollAulas = pestana("TabAulas", "Aulas");
  abajo->setStretchFactor(1, 1);
  raiz->addWidget(abajo, 1);

  // These numbers are the modal results that ResultadoVerCambios receives, with 1 as the one that
  // accepts. The paging and save buttons call methods instead and leave the window open.
  connect(BPoner, &QPushButton::clicked, this, [this] { done(1); });
  connect(BNoPoner, &QPushButton::clicked, this, [this] { done(2); });
  connect(BAlto, &QPushButton::clicked, this, [this] { done(3); });
  connect(BPonerDesplazadas, &QPushButton::clicked, this, [this] { done(6); });
  connect(BPrimera, &QPushButton::clicked, this, [this] { BPrimeraClick(); });
  connect(BAnterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
  connect(BSiguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
  connect(BUltima, &QPushButton::clicked, this, [this] { BUltimaClick(); });
  connect(BSalvarEstado, &QPushButton::clicked, this, [this] { BSalvarEstadoClick(); });
}

const std::vector<plat::RejillaDibujo*>& TFormVerCambios::Rejillas(int tipo) const {
  return rejillas_[Indice(tipo)];
}

// ---------------------------------------------------------------- pages

void TFormVerCambios::IrA(int pagina) {
  // Has to come before the refresh, since Actualiza and the later painting take the record from
  // this global and not from a parameter.
  PaginaCambios = pagina;
  Actualiza();
  Colocar();
}

void TFormVerCambios::BPrimeraClick() { IrA(0); }
void TFormVerCambios::BAnteriorClick() {
  if (PaginaCambios > 0) IrA(PaginaCambios - 1);
}
void TFormVerCambios::BSiguienteClick() {
  if (PaginaCambios < NumCombinaciones - 1) IrA(PaginaCambios + 1);
}
// With no combinations the count minus one would be -1; the floor of 0 keeps the page a valid
// number.
void TFormVerCambios::BUltimaClick() { IrA(std::max(NumCombinaciones - 1, 0)); }

void TFormVerCambios::BSalvarEstadoClick() {
  if (VentanaAnfitriona()) VentanaAnfitriona()->Ejecutar("MSalvarestadoactualClick", BSalvarEstado);
}

void TFormVerCambios::LlenarPagina() {
  // Clearing starts at row 1, because row 0 holds the headings that VerCambios writes once.
  // Without it, a page with 4 moves shown after one with 9 would keep five old rows.
  for (int f = 1; f < StringGridCambios->rowCount(); ++f)
    for (int c = 0; c < 10; ++c) StringGridCambios->setItem(f, c, nullptr);
  // The caption is stored without its number, so each page builds the label afresh instead of
  // adding to the last one. Page 0 is shown as 1.
  LActual->setText(captionActual_ + QStringLiteral(" ") + QString::number(PaginaCambios + 1));
  const TCostesCambio p = CostesCambio(PaginaCambios);
  // The second row of costs comes from the record of the current state, so it serves as the
  // yardstick for whichever page is on show.
  const TCostesCambio a = CostesCambio(CombinacionActual);
  const std::pair<QLabel*, const std::string*> valores[] = {
      {labHuecosProp, &p.Huecos},      {labMediaProp, &p.Media},   {labProhibProp, &p.Prohibidas},
      {labNoPrefProp, &p.NoPreferidas}, {labPondProp, &p.Ponderacion},
      {labAlterProp, &p.Alternancia},  {labTotalProp, &p.Total},  {labHuecosAct, &a.Huecos},
      {labMediaAct, &a.Media},         {labProhibAct, &a.Prohibidas},
      {labNoPrefAct, &a.NoPreferidas}, {labPondAct, &a.Ponderacion},
      {labAlterAct, &a.Alternancia},   {labTotalAct, &a.Total}};
  for (const auto& [l, t] : valores) l->setText(W(*t));
  const std::vector<TFilaCambio> filas = FilasCambio(PaginaCambios);
  // The list grows for a change of more than its rows.
  if (static_cast<int>(filas.size()) + 1 > StringGridCambios->rowCount())
    StringGridCambios->setRowCount(static_cast<int>(filas.size()) + 1);
  // Move f goes to row f + 1, below the headings. A change of 60 moves has therefore made the list
  // 61 rows long by now, and it stays that long for later pages.
  for (std::size_t f = 0; f < filas.size(); ++f)
    for (int c = 0; c < 10; ++c)
      StringGridCambios->setItem(static_cast<int>(f) + 1, c, new QTableWidgetItem(W(filas[f][c])));
}

void TFormVerCambios::Actualiza() {
  LlenarPagina();
  QScrollArea* cajas[3] = {ScrollProfes, ScrollGrupos, ScrollAulas};
  // The pages stay hidden while their timetables are destroyed and rebuilt, so the half-built
  // state is not painted.
  for (QScrollArea* s : cajas) s->hide();
  for (int k = 0; k < 3; ++k) {
    // Deleting a child widget also removes it from its parent. The vectors are emptied straight
    // afterwards, because Colocar and Rejillas would otherwise meet dangling pointers.
    for (plat::RejillaDibujo* g : rejillas_[k]) delete g;
    for (QLabel* l : titulos_[k]) delete l;
    rejillas_[k].clear();
    titulos_[k].clear();
  }
  const TEntidadesCambio e = EntidadesCambio(PaginaCambios);
  entidades_[0] = e.Profes;
  entidades_[1] = e.Grupos;
  entidades_[2] = e.Aulas;
  const TMedidasMiniHorario m = MedidasMiniHorario();
  for (int k = 0; k < 3; ++k) {
    QWidget* contenido = cajas[k]->widget();
    for (int32_t x : entidades_[k]) {
      auto* g = new plat::RejillaDibujo(contenido);
      g->setObjectName(QStringLiteral("Rejilla%1").arg((k + 1) * 1000 + x));
      // The tag packs kind and entity into one number: group 5 gets 2005, which Dibujar splits
      // back into 2 and 5. This holds only for entities below 1000, as 1000 more would read as the
      // next kind.
      g->setProperty("tag", (k + 1) * 1000 + x);
      g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      g->SetColCount(NumDias + 1);
      g->SetRowCount(NumHoras + 1);
      g->SetFixedCols(1);
      g->SetFixedRows(1);
      g->SetDefaultColWidth(m.AnchoColumna);
      g->SetColWidths(0, m.AnchoColumna0);
      g->SetDefaultRowHeight(m.AltoFila);
      g->SetRowHeights(0, m.AltoFila0);
      g->SetColor(plat::clWhite);
      g->Font.Name = "Arial";
      g->Font.SetSize(7);
      g->setFixedSize(m.Ancho, m.Alto);
      // The handler keeps only the window pointer; page, kind and entity are looked up at paint
      // time from the global and the tag.
      g->OnDrawCell = [this](plat::RejillaDibujo& r, int c, int f, const plat::TRect&,
                             plat::TGridDrawState) { Dibujar(r, c, f); };
      auto* t = new QLabel(W(TituloMiniHorario(k + 1, x)), contenido);
      QFont fuente(QStringLiteral("Liberation Sans"));
      fuente.setPointSize(8);
      t->setFont(fuente);
      t->setStyleSheet(QStringLiteral("color: blue"));
      t->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      t->setFixedSize(m.Ancho, 16);
      rejillas_[k].push_back(g);
      titulos_[k].push_back(t);
      g->show();
      t->show();
    }
  }
  Colocar();
  for (QScrollArea* s : cajas) s->show();
}

void TFormVerCambios::Colocar() {
  const TMedidasMiniHorario m = MedidasMiniHorario();
  QScrollArea* cajas[3] = {ScrollProfes, ScrollGrupos, ScrollAulas};
  for (int k = 0; k < 3; ++k) {
    // Takes the wider of the viewport and the tab control, so a page whose viewport is still
    // narrower flows its timetables in the control's width.
    const int ancho = std::max(cajas[k]->viewport()->width(), PageControl1->width());
    int alto = 20;
    for (std::size_t i = 0; i < rejillas_[k].size(); ++i) {
      const TLugarMiniHorario l = LugarMiniHorario(static_cast<int>(i), ancho, m);
      rejillas_[k][i]->move(l.Izquierda, l.Arriba);
      titulos_[k][i]->move(l.Izquierda, l.ArribaTitulo);
      // The content must reach below the lowest timetable or the scroll area would cut it off: one
      // placed at 200 with a height of 150 asks for 355.
      alto = std::max(alto, l.Arriba + m.Alto + 5);
    }
    cajas[k]->widget()->resize(std::max(ancho - 20, 10), alto);
  }
}

// Paints one cell of a small timetable as it will look after the change. Row 0 and column 0 are
// headings; any other cell covers two consecutive half-hour positions, drawn separately only when
// half hours are in use.
void TFormVerCambios::Dibujar(plat::RejillaDibujo& g, int col, int fila) {
  plat::Lienzo& c = g.Canvas();
  const int tag = g.property("tag").toInt();
  const int tipo = tag / 1000, e = tag % 1000;
  const plat::TRect r = g.CellRect(col, fila);
  c.Font = g.Font;
  c.Font.Color = plat::clBlack;
  c.Brush.Style = plat::bsSolid;
  if (fila == 0 || col == 0) {
    c.Brush.Color = plat::clBtnFace;
    c.FillRect(r);
    std::string texto;
    // Both headings check their index against the table they read. Rows stand for whole hours
    // while the labels are stored per half hour, so row 3 takes label 4.
    if (fila == 0 && col > 0 && col - 1 < MaxDias)
      texto = std::string(plat::TextoCampo(NombresDias[col - 1])).substr(0, 4);
    else if (col == 0 && fila > 0 && (fila - 1) * 2 < PosicionesDia)
      texto = std::string(plat::TextoCampo(FranjasMarco[0][(fila - 1) * 2].Etiqueta));
    c.Brush.Style = plat::bsClear;
    c.TextOut(r.Left + 3, r.Top + 1, plat::Win1252AUtf8(texto));
    return;
  }
  // Positions run day by day, two per hour. With 6 hours a day, column 2 and row 3 give 1 * 12 + 2
  // * 2 = 16, and the lower half of that cell is 17.
  const int32_t pos0 = (col - 1) * NumHoras * 2 + (fila - 1) * 2;
  // Without half hours only the first position of the pair is read, and it fills the whole cell.
  const int mitades = MediasHoras ? 2 : 1;
  int32_t anterior = -1;
  for (int h = 0; h < mitades; ++h) {
    const int32_t pos = pos0 + h;
    plat::TRect parte = r;
    if (mitades == 2) {
      const int medio = r.Top + r.Height() / 2;
      if (h == 0) parte.Bottom = medio;
      else parte.Top = medio;
    }
    const TContenidoPosicion x = ContenidoPosicion(PaginaCambios, tipo, e, pos);
    c.Brush.Style = plat::bsSolid;
    // The fill shows what the change does at this position, and falls back to the grid's own
    // colour where it does nothing. It comes before the text, which is drawn with a clear brush on
    // top.
    c.Brush.Color = ColorCambio(MarcaCambio(PaginaCambios, tipo, e, pos), g.Color());
    c.FillRect(parte);
    c.Brush.Style = plat::bsClear;
    if (x.Marca && x.Marca != '.') c.TextOut(parte.Left + 2, parte.Top, std::string(1, x.Marca));
    bool escribir = x.Sesion >= 0 || x.TextoLibre;
    if (h == 1) {
      // A session that runs through both halves is written once and has no line across it. Two
      // empty halves do not count as equal, so the dividing line is drawn between them; a free
      // text is written in both halves regardless.
      const bool iguales = x.Sesion >= 0 && anterior >= 0 &&
                           CeldasIguales(anterior, x.Sesion, pos0, pos) != 0;
      escribir = escribir && (!iguales || x.TextoLibre);
      if (!iguales) {
        c.Pen.Color = plat::clGray;
        c.MoveTo(parte.Left, parte.Top);
        c.LineTo(parte.Right, parte.Top);
      }
    }
    if (escribir) c.TextOut(parte.Left + 8, parte.Top, plat::Win1252AUtf8(x.Texto));
    anterior = x.Sesion;
  }
  c.Brush.Style = plat::bsSolid;
}

// ---------------------------------------------------------------- activation

void TFormVerCambios::FormActivate() {
  if (modo_ == 1) {
    BAlto->hide();
    for (QPushButton* b : {BPrimera, BAnterior, BSiguiente, BUltima}) b->hide();
    BPonerDesplazadas->hide();
    // Placing the displaced sessions is offered only when the working combination has more than
    // two moves and the change is possible. The pointer is tested first, as the combination store
    // may not exist.
    if (Combinaciones && Combinaciones[CombinacionTrabajo].NumMovimientos > 2 && !Datos.Imposible)
      BPonerDesplazadas->show();
    LCombinaciones->hide();
    LActual->hide();
  } else {
    BPonerDesplazadas->hide();
    LCombinaciones->show();
    LActual->show();
  }
  Colocar();
}

void TFormVerCambios::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // The order matters: the mode's buttons are hidden first so that the minimum size is right when
  // the window takes the screen, and the splitter is measured only after that.
  FormActivate();
  AjustarAPantalla();
  // The messages of a hand move get the room their lines need, up to half
  // of the width.
  if (!ListBox->isHidden()) {
    int texto = 0;
    for (int i = 0; i < ListBox->count(); ++i)
      texto = std::max(texto, ListBox->fontMetrics().horizontalAdvance(ListBox->item(i)->text()));
    const int total = SplitAbajo->width();
    // The 24 leaves some room beside the longest line. In a splitter 1000 wide the list gets from
    // 300 to 500: text of 350 with a frame of 1 gives 376, while text of 700 is held at 500.
    const int ancho = std::clamp(texto + 2 * ListBox->frameWidth() + 24, total * 3 / 10, total / 2);
    SplitAbajo->setSizes({ancho, total - ancho});
  }
  // The small timetables flow in the width the pages have now.
  Colocar();
}

// The viewer takes the screen's free area: its fixed size may not fit, and
// without a window manager nobody else would size it.
void TFormVerCambios::AjustarAPantalla() {
  // Prefers the parent's screen, so the viewer opens where the program is, and falls back to the
  // primary one.
  QScreen* s = parentWidget() ? parentWidget()->screen() : screen();
  if (!s) s = QGuiApplication::primaryScreen();
  // The buttons this mode hides no longer count in the minimum.
  if (layout()) layout()->activate();
  if (s) setGeometry(s->availableGeometry());
}

void TFormVerCambios::keyPressEvent(QKeyEvent* e) {
  // Enter on a focused button is consumed here; other keys go on to QDialog, which closes the
  // window on Escape.
  if (!IntroEnBoton(this, e)) QDialog::keyPressEvent(e);
}

void TFormVerCambios::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Colocar();
}

// Runs the viewer in the given mode and deletes it afterwards, so the pointer must come from new.
// Without a window it answers 2, the number of the button that declines.
int VerCambios(int modo) {
  TFormVerCambios* f = FormVerCambios;
  if (!f) return 2;
  PaginaCambios = 0;
  char buffer[100];
  plat::ui().TextoEstado(0, plat::Win1252AUtf8(Traducir("STrabajando", " - Trabajando . . .", buffer)));
  plat::ui().RelojArena(true);
  // With the default player this blocks until both plays have ended, so the window appears only
  // after the sound.
  if (modo == 2) SonidoFin();
  f->modo_ = modo;
  if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(f);
  if (modo == 2) {
    // Read after the translation, so the numbers are added to the captions in the user's language.
    f->captionCombinaciones_ = f->LCombinaciones->text();
    f->captionActual_ = f->LActual->text();
    f->LCombinaciones->setText(f->captionCombinaciones_ + QStringLiteral(" ") +
                               QString::number(NumCombinaciones));
    const TFilaCambio cabecera = CabeceraCambios();
    for (int c = 0; c < 10; ++c) f->StringGridCambios->setItem(0, c, new QTableWidgetItem(W(cabecera[c])));
    f->ListBox->hide();
  } else {
    // A hand command's check wrote its findings there.
    if (CambiosEnCurso) f->Datos = *CambiosEnCurso;
    f->captionActual_ = f->LActual->text();
    f->LPropuesta->hide();
    for (QLabel* l : {f->labHuecosProp, f->labMediaProp, f->labProhibProp, f->labNoPrefProp,
                      f->labAlterProp, f->labPondProp, f->labTotalProp})
      l->hide();
    f->StringGridCambios->hide();
    for (int i = 0; i < f->Datos.NumMensajes && i < TVerCambios::MaxMensajes; ++i) {
      char linea[TVerCambios::LargoMensaje];
      // Each message is copied at its full fixed length and its last byte forced to zero, so a
      // text that fills the buffer loses one character instead of running on into the next
      // message.
      std::memcpy(linea, f->Datos.Mensajes[i], sizeof linea);
      linea[sizeof linea - 1] = 0;
      f->ListBox->addItem(W(linea));
    }
    if (f->Datos.Imposible) {
      f->BPoner->hide();
      f->BPonerDesplazadas->hide();
    }
    ListarDesplazadas(f->Datos);
    // Replaces the 0 set at the start and has to precede Actualiza, which draws whatever page is
    // set at that moment.
    PaginaCambios = f->Datos.Pagina;
  }
  f->Actualiza();
  // The viewer has no default button and opens with the keyboard on the
  // findings: a stray Enter or Space while reading them must not carry out
  // the change.
  if (modo == 2) f->StringGridCambios->setFocus();
  else f->ListBox->setFocus();
  // While the window waits for the user the arrow covers the hourglass asked for above; restoring
  // it afterwards undoes just this one override.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int r = f->exec();
  QApplication::restoreOverrideCursor();
  delete f;
  FormVerCambios = nullptr;
  plat::ui().TextoEstado(0, "");
  plat::ui().RelojArena(false);
  return ResultadoVerCambios(modo, r, PaginaCambios);
}

int TAnfitrionPrograma::VerCambios(int modo) {
  // Hands the window over: the global function deletes it on return. The leading colons below are
  // needed, as the plain name would call this method again.
  FormVerCambios = new TFormVerCambios(VentanaAnfitriona());
  return ::VerCambios(modo);
}

void InstalarAnfitrionVentanas() {
  // Static because the installer is given its address, which must stay valid after this function
  // returns.
  static TAnfitrionPrograma programa;
  InstalarAnfitrionPrograma(&programa);
}
