/*
 * Lets the user choose the background colour, text colour and fill style of a table row, with
 * samples that follow the choice. The editing function reads the row's colours, copies them into
 * the dialog's public fields, runs it modally and writes them back only when OK closed it. Those
 * fields are the working state: the lists and the colour dialog change them, and the samples are
 * repainted from them. The embedded panel for subject names opens the same editor through its
 * button and shows the accepted result.
 */
#include "printing/qt/Color.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/dbase/Tabla.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Nombrado.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/modulo.h"

// Points to the dialog most recently built while it lives; its destructor clears the pointer only
// if no later dialog has taken it over.
TFormColor* FormColor = nullptr;
// When set, it stands in for Qt's colour dialog. It receives the current background, and an empty
// result means that no colour was chosen.
std::function<std::optional<plat::TColor>(plat::TColor)> HookOtrosColores;

namespace {

QString W(std::string_view win1252) { return plat::QDeUtf8(plat::Win1252AUtf8(win1252)); }

using plat::Nombrado;

// Fills the list so that the row number equals the colour's index in ColorLista, which the
// double-click handlers rely on to turn a row back into a colour.
QListWidget* ListaColores(QWidget* padre, const char* nombre) {
  auto* l = Nombrado(new QListWidget(padre), nombre);
  l->setIconSize(QSize(28, 12));
  for (int i = 0; i < NumColoresLista; ++i) {
    QPixmap p(28, 12);
    p.fill(plat::ColorQt(ColorLista(i)));
    // A one-pixel outline covers one pixel more than the given width and height, so 27 by 11
    // frames the 28 by 12 icon exactly. The temporary painter ends with this statement, before the
    // pixmap is copied into the icon.
    QPainter(&p).drawRect(0, 0, 27, 11);
    // Passing the list as parent both appends the item and gives the list its ownership.
    auto* it = new QListWidgetItem(QIcon(p), QString::number(i), l);
    it->setData(Qt::UserRole, ColorLista(i));
  }
  l->setFixedWidth(96);
  return l;
}

void Seleccionar(QListWidget* l, plat::TColor c) {
  const int i = IndiceColorLista(c);
  if (i >= 0)
    l->setCurrentRow(i);
  else
    // Set through the view, not the selection model: the view then knows no
    // row is meant and does not take the first one (white) on getting the
    // focus, which would show a colour that is not the row's.
    l->setCurrentIndex(QModelIndex());
}

}  // namespace

// ---------------------------------------------------------------- sample

TMuestraColor::TMuestraColor(QWidget* padre, int puntos) : QWidget(padre) {
  QFont f = font();
  f.setFamily(plat::FamiliaQt("Arial"));
  f.setPointSize(puntos);
  setFont(f);
  setMinimumSize(60, 30);
}

// Stores the three values and asks for a repaint, which Qt carries out later through paintEvent;
// nothing is drawn here.
void TMuestraColor::Poner(plat::TColor fondo, plat::TColor letra, int estilo) {
  fondo_ = fondo;
  letra_ = letra;
  estilo_ = estilo;
  update();
}

void TMuestraColor::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The outline reaches one pixel past the rectangle's size, so the rectangle is shrunk to keep
  // the right and bottom borders inside the widget.
  const QRect r = rect().adjusted(0, 0, -1, -1);
  p.setPen(plat::LapizQt(plat::TPen{plat::clBlack, 1, plat::psSolid}));
  p.setBrush(plat::BrochaQt(plat::TBrush{fondo_, plat::EstiloBrocha(estilo_)}));
  p.drawRect(r);
  // The black pen served the border; the text needs the letter colour, so the pen is changed
  // between the two drawings.
  p.setPen(plat::ColorQt(letra_));
  p.drawText(r, Qt::AlignCenter, QStringLiteral("Texto"));
}

// ---------------------------------------------------------------- dialog

TFormColor::TFormColor(QWidget* propietario) : QDialog(propietario) {
  FormColor = this;
  setObjectName(QStringLiteral("FormColor"));
  setWindowTitle(QStringLiteral("Color de la asignatura en el horario"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  auto* raiz = new QGridLayout(this);

  auto* gFondo = Nombrado(new QGroupBox(QStringLiteral("Fondo"), this), "GBFondo");
  (new QVBoxLayout(gFondo))->addWidget(CLBFondo = ListaColores(gFondo, "CLBFondo"));
  auto* gLetra = Nombrado(new QGroupBox(QStringLiteral("Letra"), this), "GBLetra");
  (new QVBoxLayout(gLetra))->addWidget(CLBLetra = ListaColores(gLetra, "CLBLetra"));
  auto* gEstilo =
      Nombrado(new QGroupBox(QStringLiteral("Estilo (Sólo al imprimir)"), this), "GBEstilo");
  (new QVBoxLayout(gEstilo))->addWidget(LBEstilo = Nombrado(new QListWidget(gEstilo), "LBEstilo"));
  auto* gMuestra = Nombrado(new QGroupBox(QStringLiteral("Muestra"), this), "GBMuestra");
  auto* hm = new QHBoxLayout(gMuestra);
  hm->addWidget(ShapeMuestra = Nombrado(new TMuestraColor(gMuestra), "ShapeMuestra"));
  hm->addWidget(ShapeMuestraSolido = Nombrado(new TMuestraColor(gMuestra), "ShapeMuestraSolido"));

  BOtrosColores = Nombrado(new QPushButton(QStringLiteral("Otros Colores"), this), "BOtrosColores");
  BOK = Nombrado(new QPushButton(QStringLiteral("OK"), this), "BOK");
  BCancelar = Nombrado(new QPushButton(QStringLiteral("Cancelar"), this), "BCancelar");
  BOK->setDefault(true);

  raiz->addWidget(gFondo, 0, 0, 3, 1);
  raiz->addWidget(gLetra, 0, 1, 3, 1);
  raiz->addWidget(gEstilo, 0, 2);
  raiz->addWidget(gMuestra, 1, 2);
  raiz->addWidget(BOtrosColores, 2, 2);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  raiz->addLayout(botones, 3, 0, 1, 3);

  // A colour takes effect on a double click, so moving through the colour lists changes nothing.
  // The style follows the current row at once, by mouse or keyboard.
  connect(CLBFondo, &QListWidget::itemDoubleClicked, this, [this] { CLBFondoDblClick(); });
  connect(CLBLetra, &QListWidget::itemDoubleClicked, this, [this] { CLBLetraDblClick(); });
  connect(LBEstilo, &QListWidget::currentRowChanged, this, [this] { LBEstiloClick(); });
  connect(BOtrosColores, &QPushButton::clicked, this, [this] { BOtrosColoresClick(); });
  // EditarColoresFila accepts only the result 1. Cancelar gives 2, and closing the window by other
  // means gives Qt's rejected result 0, so both leave the row as it was.
  connect(BOK, &QPushButton::clicked, this, [this] { done(1); });
  connect(BCancelar, &QPushButton::clicked, this, [this] { done(2); });
  setFixedSize(sizeHint().expandedTo(QSize(400, 330)));
}

TFormColor::~TFormColor() {
  if (FormColor == this) FormColor = nullptr;
}

// Loads the controls from the public fields each time the dialog is shown, so a caller must set
// those fields before exec.
void TFormColor::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  FormActivate();
}

void TFormColor::PonerMuestras() {
  ShapeMuestra->Poner(ColorFondo, ColorLetra, Estilo);
  // The second sample uses a solid fill whatever the style, because the style applies to printing
  // only.
  ShapeMuestraSolido->Poner(ColorFondo, ColorLetra, plat::bsSolid);
}

void TFormColor::FormActivate() {
  PonerMuestras();
  Seleccionar(CLBFondo, ColorFondo);
  Seleccionar(CLBLetra, ColorLetra);
  const int32_t estilo = Estilo;
  {
    // Rebuilding the list changes its current row, which would run LBEstiloClick and overwrite
    // Estilo. The signals stay blocked until the end of this block.
    const QSignalBlocker b(LBEstilo);
    LBEstilo->clear();
    for (int i = 0; i < NumEstilosFondo; ++i) LBEstilo->addItem(W(TextoEstiloFondo(i)));
    // A style outside the list selects no row, and Estilo keeps its value unless the user picks
    // another one.
    LBEstilo->setCurrentRow(estilo >= 0 && estilo < NumEstilosFondo ? estilo : -1);
  }
}

void TFormColor::CLBFondoDblClick() {
  // With no current row the index is -1, which is no entry of the colour list.
  if (CLBFondo->currentRow() < 0) return;
  ColorFondo = ColorLista(CLBFondo->currentRow());
  PonerMuestras();
}

void TFormColor::CLBLetraDblClick() {
  if (CLBLetra->currentRow() < 0) return;
  ColorLetra = ColorLista(CLBLetra->currentRow());
  PonerMuestras();
}

void TFormColor::LBEstiloClick() {
  if (LBEstilo->currentRow() < 0) return;
  Estilo = LBEstilo->currentRow();
  PonerMuestras();
}

void TFormColor::BOtrosColoresClick() {
  std::optional<plat::TColor> c;
  if (HookOtrosColores) {
    c = HookOtrosColores(ColorFondo);
  } else {
    // Qt returns an invalid colour when its dialog is cancelled; c then stays empty and the
    // background is left alone.
    const QColor q = QColorDialog::getColor(plat::ColorQt(ColorFondo), this);
    if (q.isValid()) c = plat::ValorWindows(q);
  }
  if (!c) return;
  ColorFondo = *c;
  // Marks the matching row, or clears the selection when the colour is not in the list, so that
  // the list does not point to the previous colour.
  Seleccionar(CLBFondo, ColorFondo);
  PonerMuestras();
}

// Runs one complete edit on the table's current row. The result is empty when the table is closed
// or has no rows, when the colours cannot be read, or when the user does not press OK; in those
// cases nothing is written.
std::optional<TColoresFila> EditarColoresFila(plat::dbase::TTable& t, QWidget* propietario,
                                              const QString& titulo) {
  if (!t.Active() || t.IsEmpty()) return std::nullopt;
  TColoresFila c;
  std::string mensaje;
  if (!LeerColoresFila(t, c, mensaje)) {
    Mensaje(mensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    return std::nullopt;
  }
  // The dialog lives on the stack, so it is destroyed on return, after its fields have been copied
  // out.
  TFormColor f(propietario);
  if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(&f);
  // Set after the translation of the form, so that the caller's title is the one that stands.
  f.setWindowTitle(titulo);
  f.ColorFondo = c.Fondo;
  f.ColorLetra = c.Letra;
  f.Estilo = c.Estilo;
  if (f.exec() != 1) return std::nullopt;
  c = TColoresFila{f.ColorFondo, f.ColorLetra, f.Estilo};
  EscribirColoresFila(t, c);
  return c;
}

// ---------------------------------------------------------------- subject names

TFormColorNomAsg::TFormColorNomAsg(QWidget* propietario) : QWidget(propietario) {
  setObjectName(QStringLiteral("FormColorNomAsg"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(0, 0, 0, 0);
  Panel1 = Nombrado(new QWidget(this), "Panel1");
  // A plain child widget does not paint its own background unless this is on, and the palette
  // colour set below would not show.
  Panel1->setAutoFillBackground(true);
  QPalette pal = Panel1->palette();
  pal.setColor(QPalette::Window, plat::ColorQt(plat::RGB(240, 240, 240)));
  Panel1->setPalette(pal);
  auto* h = new QHBoxLayout(Panel1);
  BColor = Nombrado(new QPushButton(QStringLiteral("Color"), Panel1), "BColor");
  ShapeMuestra = Nombrado(new TMuestraColor(Panel1, 10), "ShapeMuestra");
  ShapeMuestraSolido = Nombrado(new TMuestraColor(Panel1, 10), "ShapeMuestraSolido");
  // Starting colours, shown until an edit is accepted; the hatched sample beside the solid one
  // shows the difference a style makes.
  ShapeMuestra->Poner(plat::clWhite, plat::clBlack, plat::bsDiagCross);
  ShapeMuestraSolido->Poner(plat::clWhite, plat::clBlack, plat::bsSolid);
  h->addWidget(BColor);
  h->addWidget(ShapeMuestra);
  h->addWidget(ShapeMuestraSolido);
  h->addStretch();
  raiz->addWidget(Panel1);
  raiz->addStretch();
  connect(BColor, &QPushButton::clicked, this, [this] { BColorClick(); });
}

TFormColorNomAsg::~TFormColorNomAsg() {
  if (FormColorNomAsg == this) FormColorNomAsg = nullptr;
}

void TFormColorNomAsg::PonerMuestras(const TColoresFila& c) {
  ShapeMuestra->Poner(c.Fondo, c.Letra, c.Estilo);
  ShapeMuestraSolido->Poner(c.Fondo, c.Letra, plat::bsSolid);
}

// Edits the current row of the table assigned to the panel or, without one, of the data module's
// subject names table. With neither available the button does nothing.
void TFormColorNomAsg::BColorClick() {
  plat::dbase::TTable* t = Tabla ? Tabla : (DataMod ? &DataMod->TablaNomAsg : nullptr);
  if (!t) return;
  char buffer[200];
  const QString titulo = W(Traducir("SColorAsigHor", "Color de la asignatura en el horario", buffer));
  // The samples change only after an accepted edit; a cancelled one leaves the previous colours on
  // show.
  if (const std::optional<TColoresFila> c = EditarColoresFila(*t, this, titulo)) PonerMuestras(*c);
}
