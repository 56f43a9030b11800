/*
 * Edits one cell layout model in place: its values are copied into widgets, the user drags element
 * labels on a band, and the widgets are copied back. MostrarModeloCelda loads and
 * GuardarModeloCelda stores; both convert through FactorZoom, so a store has to come before the
 * zoom or the model pointer changes. The size controller reports clicks and drags, which turn into
 * the selected element's number and slot shared by the delete and font handlers. A label's hidden
 * state marks its slot as free. ConfigurarCeldaDialogo runs the whole cycle: build, translate,
 * show modally, delete.
 */
#include "printing/qt/ConfCelda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

#include "model/K.h"
#include "platform/qt/ControlTamano.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Giro.h"
#include "platform/text/Texto.h"
#include "printing/SelecImp.h"
#include "printing/qt/DialogosComun.h"

// Set by the constructor and cleared by the destructor, so it is non-null just while a dialog
// exists.
TFormConfCelda* FormConfCelda = nullptr;
std::function<void(TFormConfCelda&)> AlMostrarConfCelda;

using dialogos_impresion::DeWin;
using dialogos_impresion::PonerFuente;

namespace {

// An unused slot is stored as a lone '.', with zeros to the end of the field so that nothing of
// the earlier code remains.
void VaciarCodigo(char (&c)[TamCodigo]) {
  std::memset(c, 0, TamCodigo);
  c[0] = '.';
}

}  // namespace

// Builds the widgets, connects them and loads the model last, because MostrarModeloCelda writes to
// nearly every widget made here. The object names are more than labels: TraducirConfCelda uses
// them as keys into the language file, so renaming one loses its translation.
TFormConfCelda::TFormConfCelda(int tipo, TModeloCelda** modelo, bool resumen, QWidget* owner)
    : QDialog(owner), Tipo(tipo), Modelo(modelo), Resumen(resumen) {
  FormConfCelda = this;
  setObjectName("FormConfCelda");
  setWindowTitle(QString::fromUtf8("Configuración de celda de"));
  auto* raiz = new QHBoxLayout(this);
  auto* izquierda = new QVBoxLayout;
  raiz->addLayout(izquierda, 1);

  // The band of one cell line.
  auto* arriba = new QHBoxLayout;
  ScrollBox = new QScrollArea(this);
  ScrollBox->setObjectName("ScrollBox");
  ScrollBox->setMinimumSize(420, 110);
  auto* lienzo = new QWidget;
  lienzo->resize(420, 110);
  ScrollBox->setWidget(lienzo);
  PanelCelda = new TPanelCelda(lienzo);
  // The same 100 that SizeCtrl1MouseDown stores in NumeroElementoActual for a click outside the
  // labels; it lies above the element numbers, so the two cannot be confused.
  PanelCelda->Marca = 100;
  PanelCelda->AlPintar = [this] { PanelCeldaPaint(); };
  {
    QPalette p = PanelCelda->palette();
    p.setColor(QPalette::Window, QColor(166, 202, 240));
    PanelCelda->setPalette(p);
  }
  arriba->addWidget(ScrollBox, 1);
  auto* ayuda = new QLabel(QString::fromUtf8(
      "Pulsar en los botones para seleccionar un elemento.\n"
      "A continuación hacer click en la banda azul para situar el elemento.\n"
      "Los elementos se pueden cambiar de posición y redimensionar.\n"
      "Se pueden usar un máximo de 10.\n"
      "La banda azul indica el tamaño de cada línea de una celda.\n"
      "También se puede redimensionar."), this);
  ayuda->setObjectName("LAyuda");
  arriba->addWidget(ayuda);
  izquierda->addLayout(arriba);
  SizeCtrl1 = new plat::TSizeCtrl(this);

  // The 21 element buttons, three columns of seven.
  auto* grupo = new QGroupBox(this);
  grupo->setObjectName("GBElementos");
  auto* rejilla = new QGridLayout(grupo);
  for (int n = 0; n < NumElementosCelda; ++n) {
    auto* b = new QPushButton(QString::fromUtf8(CodigoElementoCelda[n].Boton), grupo);
    b->setObjectName(QString("BElemento%1").arg(n + 1));
    b->setCheckable(true);
    // BElementoClick indexes both the buttons and the code table with numero - 1, so entry n of
    // the table has to carry the number n + 1.
    const int numero = CodigoElementoCelda[n].Numero;
    connect(b, &QPushButton::clicked, this, [this, numero] { BElementoClick(numero); });
    // Fills column by column: n = 8 goes to row 1, column 1.
    rejilla->addWidget(b, n % 7, n / 7);
    BotonesElemento[n] = b;
  }
  izquierda->addWidget(grupo);

  // Grid, zoom and fonts.
  auto* herramientas = new QHBoxLayout;
  const auto ajuste = dialogos_impresion::CrearControlesRejilla(this);
  CBAjustarRejilla = ajuste.ajustar;
  QLabel* lRejilla = ajuste.etiqueta;
  EdTamRejilla = ajuste.tamano;
  auto* lZoom = new QLabel("Zoom", this);
  lZoom->setObjectName("LZoom");
  BZoom = new QPushButton(QString::fromUtf8("x2"), this);
  BZoom->setObjectName("BZoom");
  for (QWidget* w : std::initializer_list<QWidget*>{CBAjustarRejilla, lRejilla, EdTamRejilla, lZoom, BZoom})
    herramientas->addWidget(w);
  herramientas->addStretch();
  izquierda->addLayout(herramientas);

  auto* fuentes = new QHBoxLayout;
  const auto letra = dialogos_impresion::CrearControlesFuente(this);
  FontCombo = letra.nombre;
  FontSizeCombo = letra.tamano;
  BFuente = new QPushButton(QString::fromUtf8("&Fuente"), this);
  BFuente->setObjectName("BFuente");
  BBorrar = new QPushButton(QString::fromUtf8("&Borrar elemento"), this);
  BBorrar->setObjectName("BBorrar");
  BDefecto = new QPushButton(QString::fromUtf8("&Valores por defecto (modelo &pequeño)"), this);
  BDefecto->setObjectName("BDefecto");
  BOK = new QPushButton(QString::fromUtf8("&OK"), this);
  BOK->setObjectName("BOK");
  for (QWidget* w : std::initializer_list<QWidget*>{FontCombo, FontSizeCombo, BFuente, BBorrar, BDefecto, BOK})
    fuentes->addWidget(w);
  izquierda->addLayout(fuentes);

  // Right panel: models, lines, periods and flags.
  auto* derecha = new QVBoxLayout;
  raiz->addLayout(derecha);
  auto* modelos = new QGroupBox(QString::fromUtf8("Modelos de celdas"), this);
  modelos->setObjectName("RGModelos");
  auto* lm = new QVBoxLayout(modelos);
  for (int n = 0; n < ModelosPorTipo; ++n) {
    RBModelos[n] = new QRadioButton(QString("Modelo %1").arg(n + 1), modelos);
    RBModelos[n]->setObjectName(QString("RBModelo%1").arg(n + 1));
    connect(RBModelos[n], &QRadioButton::clicked, this, [this, n] { RBModeloClick(n + 1); });
    lm->addWidget(RBModelos[n]);
  }
  derecha->addWidget(modelos);
  auto* numeros = new QGridLayout;
  auto fila = [&](const char* nombre, const char* texto, QSpinBox*& s, const char* nombreSpin, int f) {
    auto* l = new QLabel(QString::fromUtf8(texto), this);
    l->setObjectName(nombre);
    s = new plat::TGiro(this);
    s->setObjectName(nombreSpin);
    numeros->addWidget(l, f, 0);
    numeros->addWidget(s, f, 1);
  };
  fila("LNLin", "Número de líneas:", SpinNLin, "SpinNLin", 0);
  fila("LDesde", "Mostrar desde hora:", SpinDesde, "SpinDesde", 1);
  fila("LHasta", "hasta hora:", SpinHasta, "SpinHasta", 2);
  derecha->addLayout(numeros);
  auto caja = [&](const char* nombre, const char* texto) {
    auto* c = new QCheckBox(QString::fromUtf8(texto), this);
    c->setObjectName(nombre);
    derecha->addWidget(c);
    return c;
  };
  CBColor = caja("CBColor", "Ver en color");
  CBAcumularGrupos = caja("CBAcumularGrupos", "Acumular grupos en una sola línea");
  CBRepEnCadaCelda = caja("CBRepEnCadaCelda", "Escribir en todas las celdas (en sesiones múltiples)");
  CBOcultarColumnaHoras = caja("CBOcultarColumnaHoras", "Ocultar la primera columna (horas)");
  BFuenteOtros = new QPushButton(QString::fromUtf8("&Fuente de otros textos"), this);
  BFuenteOtros->setObjectName("BFuenteOtros");
  derecha->addWidget(BFuenteOtros);
  derecha->addStretch();
  CBDibujarLineas = caja("CBDibujarLineas", "");
  CBBorrador = caja("CBBorrador", "");
  CBComentarios = caja("CBComentarios", "");
  CBListaAsig = caja("CBListaAsig", "");
  CBUnoPorHoja = caja("CBUnoPorHoja", "");
  for (QCheckBox* c : {CBDibujarLineas, CBBorrador, CBComentarios, CBListaAsig, CBUnoPorHoja})
    c->hide();

  connect(BZoom, &QPushButton::clicked, this, [this] { BZoomClick(); });
  connect(BDefecto, &QPushButton::clicked, this, [this] { BDefectoClick(); });
  connect(BBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
  connect(BFuente, &QPushButton::clicked, this, [this] { BFuenteClick(); });
  connect(BFuenteOtros, &QPushButton::clicked, this, [this] { BFuenteOtrosClick(); });
  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  connect(FontCombo, &QFontComboBox::currentFontChanged, this, [this] { FontComboChange(); });
  connect(FontSizeCombo, &QComboBox::currentTextChanged, this, [this] { FontSizeComboChange(); });
  connect(CBAjustarRejilla, &QCheckBox::toggled, this, [this] { PanelCelda->update(); });
  // The plain value set here lasts until the repaint, when PanelCeldaPaint replaces it with the
  // zoomed step, or with 1 if snapping is off.
  connect(EdTamRejilla, &QSpinBox::valueChanged, this, [this](int v) {
    SizeCtrl1->SetGridSize(v);
    PanelCelda->update();
  });
  SizeCtrl1->OnMouseDown = [this](QWidget* w, QPoint p) { SizeCtrl1MouseDown(w, p); };
  SizeCtrl1->OnTargetChange = [this] { SizeCtrl1TargetChange(); };
  // Kept for SizeCtrl1EndSizeMove, which passes the last key on when it fits the element to the
  // grid.
  SizeCtrl1->OnKeyDown = [this](int t) { UltimaTecla = static_cast<int16_t>(t); };
  SizeCtrl1->OnEndSizeMove = [this](plat::TSizeCtrl::TSCState e) {
    // Any state other than ready and moving is handled as a resize.
    if (e != plat::TSizeCtrl::TSCState::scsReady)
      SizeCtrl1EndSizeMove(e == plat::TSizeCtrl::TSCState::scsMoving);
  };

  // Opening.
  FactorZoom = 1;
  // Nothing is pending or selected yet. These values are set before the first load, which creates
  // the labels and registers them with the size controller.
  ElementoPendiente = -1;
  NumeroElementoActual = -1;
  MostrarModeloCelda(true);
  SizeCtrl1->SetEnabled(true);
  MarcarModeloElegido();
  SizeCtrl1->SetGridSize(5);
}

// Checks the button of the model in force for this kind; an unknown kind or an index out of range
// falls back to the first. For kind 3 with ModeloElegido[2] equal to 4, "Modelo 5" is checked.
// setChecked does not emit clicked, so RBModeloClick is not entered from here.
void TFormConfCelda::MarcarModeloElegido() {
  const int elegido = Tipo >= 1 && Tipo <= NumTiposHorario ? ModeloElegido[Tipo - 1] : 0;
  RBModelos[elegido >= 0 && elegido < ModelosPorTipo ? elegido : 0]->setChecked(true);
}

TFormConfCelda::~TFormConfCelda() {
  // Done while the band and labels still exist: Qt deletes the child widgets after this body, in
  // the base class destructor.
  SizeCtrl1->SetEnabled(false);
  // Another dialog opened meanwhile may have taken over the global, and then it must keep it.
  if (FormConfCelda == this) FormConfCelda = nullptr;
}

// Loads the model into the widgets at the current zoom, discarding whatever they held, so callers
// wanting to keep the edits call GuardarModeloCelda first. `crear` makes new labels; later calls
// pass false and reuse the existing ones. With a null model the widgets stay as they are.
void TFormConfCelda::MostrarModeloCelda(bool crear) {
  if (!Modelo || !*Modelo) return;
  const TModeloCelda& m = **Modelo;
  const TFuente* fuentes = FuentesDe(m);
  // A model for which FuentesDe gives null shows the template font in each slot.
  auto fuente = [&](int r) { return fuentes ? fuentes[r] : FuentePlantilla(); };
  {
    const QSignalBlocker b1(SpinNLin), b2(SpinDesde), b3(SpinHasta);
    // The range comes before the value because QSpinBox clamps setValue to the range it has at
    // that moment. The same holds for the two hour boxes; with no hours defined both are limited
    // to 1.
    SpinNLin->setRange(1, LineasCeldaMax);
    SpinNLin->setValue(m.LineasCelda);
    SpinDesde->setRange(1, std::max(1, NumHoras));
    SpinHasta->setRange(1, std::max(1, NumHoras));
    SpinDesde->setValue(m.HoraDesde);
    SpinHasta->setValue(m.HoraHasta);
  }
  CBColor->setChecked(m.BitsColor & 1);
  CBAcumularGrupos->setChecked(m.AcumularGrupos);
  CBRepEnCadaCelda->setChecked(m.RepetirEnCeldas);
  CBOcultarColumnaHoras->setChecked(m.OcultarColumnaHoras);
  CBDibujarLineas->setChecked(m.DibujarLineas);
  CBBorrador->setChecked(m.Borrador);
  CBComentarios->setChecked(m.AnadirComentarios);
  CBListaAsig->setChecked(m.AnadirListaAsig);
  CBUnoPorHoja->setChecked(m.UnoPorHoja);
  // A box hidden here still receives its flag above and gives it back on saving, so the model
  // keeps it.
  CBAcumularGrupos->setVisible(Tipo == HORARIO_PROF || Tipo == HORARIO_PROFES);
  CBOcultarColumnaHoras->setVisible(!Resumen);
  {
    // FontComboChange and FontSizeComboChange write into the selected element's font. Without the
    // blockers, showing the button's font here would overwrite that element.
    const QSignalBlocker b1(FontCombo), b2(FontSizeCombo);
    FontCombo->setCurrentFont(BFuente->font());
    FontSizeCombo->setEditText(QString::number(BFuente->font().pointSize()));
  }
  PanelCelda->move(2, 2);
  // A stored size below 10 counts as not set and becomes 150 by 25, which the next save writes to
  // the model. At zoom 2 a height of 25 shows as 50.
  PanelCelda->resize(Zoom(m.AnchoLinea < 10 ? 150 : m.AnchoLinea), Zoom(m.AltoLinea < 10 ? 25 : m.AltoLinea));
  // The canvas follows the band so that the scroll area can reach the whole of it at zoom 2.
  PanelCelda->parentWidget()->resize(PanelCelda->width() + 10, PanelCelda->height() + 10);
  FuenteOtros = fuente(FUENTE_OTROS);
  PonerFuente(BFuenteOtros, FuenteOtros);
  for (int i = 0; i < RanurasCelda; ++i) {
    if (crear || !ElementosCelda[i]) {
      ElementosCelda[i] = new TEtiquetaElemento(PanelCelda);
      ElementosCelda[i]->setObjectName(QString("ElementoCelda%1").arg(i));
    }
    TEtiquetaElemento* l = ElementosCelda[i];
    // Reused labels may still be registered from the previous load; RegistrarElementos registers
    // again those that end up shown.
    SizeCtrl1->UnRegisterControl(l);
    l->Fuente = fuente(FUENTE_OTROS);
    l->Numero = 0;
    l->hide();
    l->AjustarATexto = true;
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    // Element numbers start at 1, hence numero - 1 in the table. A code that yields no positive
    // number leaves the label hidden with Numero 0, that is, a free slot.
    const int numero = NumeroElementoCelda(m.CodigosCelda[i]);
    if (numero > 0) {
      l->Numero = numero;
      l->setText(QString::fromUtf8(CodigoElementoCelda[numero - 1].Muestra));
    }
    l->Fuente = fuente(i);
    PonerFuente(l, l->Fuente);
    const TRectangulo& r = m.RectCelda[i];
    // The model holds corners at zoom 1, while setGeometry wants a width and a height. Corners 10,
    // 5, 60, 20 at zoom 2 give position 20, 10 and size 100 by 30.
    l->setGeometry(Zoom(r.Izquierda), Zoom(r.Arriba), Zoom(r.Derecha - r.Izquierda),
                   Zoom(r.Abajo - r.Arriba));
    if (l->Numero != 0) {
      l->show();
      l->AjustarATexto = false;
    }
    l->raise();
  }
  RegistrarElementos();
  PanelCelda->update();
}

// Tests isHidden rather than isVisible: the constructor calls this before the dialog is on screen,
// when isVisible would be false for every label.
void TFormConfCelda::RegistrarElementos() {
  SizeCtrl1->RegisterControl(PanelCelda);
  for (TEtiquetaElemento* l : ElementosCelda)
    if (l && !l->isHidden()) SizeCtrl1->RegisterControl(l);
    else if (l) SizeCtrl1->UnRegisterControl(l);
}

// Writes the widgets into the model that *Modelo points to now, dividing by the current
// FactorZoom. The division truncates, so a width of 101 at zoom 2 is stored as 50. The values of
// the number boxes are taken as they stand; the callers run ComprobarGiros first.
void TFormConfCelda::GuardarModeloCelda() {
  if (!Modelo || !*Modelo) return;
  TModeloCelda& m = **Modelo;
  m.LineasCelda = SpinNLin->value();
  m.AltoLinea = SinZoom(PanelCelda->height());
  m.AnchoLinea = SinZoom(PanelCelda->width());
  m.HoraDesde = SpinDesde->value();
  m.HoraHasta = SpinHasta->value();
  m.DibujarLineas = CBDibujarLineas->isChecked();
  m.Borrador = CBBorrador->isChecked();
  m.AnadirComentarios = CBComentarios->isChecked();
  m.AnadirListaAsig = CBListaAsig->isChecked();
  m.RepetirEnCeldas = CBRepEnCadaCelda->isChecked();
  m.OcultarColumnaHoras = CBOcultarColumnaHoras->isChecked();
  m.UnoPorHoja = CBUnoPorHoja->isChecked();
  m.AcumularGrupos = CBAcumularGrupos->isChecked();
  // Bit 0 is the box and bit 1 is carried over from the model: 3 with the box cleared becomes 2,
  // and 2 with it checked becomes 3. Higher bits are dropped.
  m.BitsColor = static_cast<uint8_t>((m.BitsColor & 2) | (CBColor->isChecked() ? 1 : 0));
  TFuente* fuentes = FuentesDe(m);
  // Must precede the loop, which copies this entry into the free slots.
  if (fuentes) fuentes[FUENTE_OTROS] = FuenteOtros;
  PanelCelda->resize(SinZoom(PanelCelda->width()), SinZoom(PanelCelda->height()));
  for (int i = 0; i < RanurasCelda; ++i) {
    TEtiquetaElemento* l = ElementosCelda[i];
    if (!l) continue;
    if (!l->isHidden()) {
      // A shown label with a number outside the table leaves the stored code untouched.
      if (l->Numero >= 1 && l->Numero <= NumElementosCelda) {
        std::memset(m.CodigosCelda[i], 0, TamCodigo);
        plat::CopiarCampo(m.CodigosCelda[i], CodigoElementoCelda[l->Numero - 1].Codigo);
      }
      const QRect g = l->geometry();
      m.RectCelda[i] = {SinZoom(g.x()), SinZoom(g.y()), SinZoom(g.x() + g.width()),
                        SinZoom(g.y() + g.height())};
      if (fuentes) fuentes[i] = l->Fuente;
    } else {
      // A free slot loses its code and takes the common font, but its rectangle in the model stays
      // as it was.
      VaciarCodigo(m.CodigosCelda[i]);
      if (fuentes) fuentes[i] = fuentes[FUENTE_OTROS];
    }
  }
  // Returns the band to the zoomed form of what was stored, so an odd pixel at zoom 2 also goes
  // from the screen: 101 is saved as 50 and comes back as 100.
  PanelCelda->resize(Zoom(m.AnchoLinea), Zoom(m.AltoLinea));
}

// Cancels a pending placement and the selection. Number 0 is outside the element range, so the
// delete and font handlers do nothing until another element is clicked.
void TFormConfCelda::FormClick() {
  ElementoPendiente = -1;
  NumeroElementoActual = 0;
  PanelCelda->unsetCursor();
  for (QPushButton* b : BotonesElemento) b->setChecked(false);
}

void TFormConfCelda::mousePressEvent(QMouseEvent* e) {
  FormClick();
  QDialog::mousePressEvent(e);
}

// First half of adding an element: reserves the first free slot and prepares its label, which
// stays hidden until SizeCtrl1MouseDown places it. Because it is still hidden, pressing a second
// button reuses the same slot: with slots 0 to 2 in use, both presses prepare slot 3 and the later
// element wins.
void TFormConfCelda::BElementoClick(int numero) {
  int j = 0;
  while (j < RanurasCelda && ElementosCelda[j] && !ElementosCelda[j]->isHidden()) ++j;
  if (j >= RanurasCelda || !ElementosCelda[j]) {
    // With no slot free, this also clears the check mark that the click has just put on the
    // button.
    FormClick();
    return;
  }
  for (QPushButton* b : BotonesElemento) b->setChecked(false);
  // Forced on because a click toggles a checkable button: pressing the same one twice would
  // otherwise leave it unchecked while its element is pending.
  BotonesElemento[numero - 1]->setChecked(true);
  TEtiquetaElemento* l = ElementosCelda[j];
  l->Numero = numero;
  l->setText(QString::fromUtf8(CodigoElementoCelda[numero - 1].Muestra));
  l->adjustSize();
  ElementoPendiente = j;
  PanelCelda->setCursor(Qt::DragMoveCursor);
}

// Records what was clicked and, if an element is pending, places it at that point. Placing ends in
// FormClick, which resets the number to 0, so a newly placed element is not selected and the font
// boxes below are left alone; it takes another click to select it.
void TFormConfCelda::SizeCtrl1MouseDown(QWidget* control, QPoint punto) {
  auto* etiqueta = dynamic_cast<TEtiquetaElemento*>(control);
  NumeroElementoActual = etiqueta ? etiqueta->Numero : 100;
  if (ElementoPendiente >= 0 && ElementoPendiente < RanurasCelda) {
    TEtiquetaElemento* l = ElementosCelda[ElementoPendiente];
    // The point is relative to the clicked control. Mapping it to the band puts the new label
    // under the cursor even when the click landed on another label.
    const QPoint p = control == PanelCelda ? punto : control->mapTo(PanelCelda, punto);
    l->move(p);
    // adjustSize gave the label its size at zoom 1, so it is scaled once here to match its
    // neighbours.
    l->resize(Zoom(l->width()), Zoom(l->height()));
    l->show();
    l->AjustarATexto = false;
    SizeCtrl1->RegisterControl(l);
    FormClick();
    PanelCelda->setFocus();
  }
  if (NumeroElementoActual >= 1 && NumeroElementoActual <= NumElementosCelda) {
    for (TEtiquetaElemento* l : ElementosCelda) {
      if (!l || l->isHidden() || l->Numero != NumeroElementoActual) continue;
      dialogos_impresion::MostrarFuente(FontCombo, FontSizeCombo, l->Fuente);
      break;
    }
  }
}

// Turns the selected number into a slot index. The band's 100 matches no label and leaves the
// previous index standing, so the index means something only while the number is in the element
// range; the handlers test the number before using it.
void TFormConfCelda::SizeCtrl1TargetChange() {
  for (int j = 0; j < RanurasCelda; ++j)
    if (ElementosCelda[j] && ElementosCelda[j]->Numero == NumeroElementoActual) {
      IndiceElementoActual = j;
      return;
    }
}

void TFormConfCelda::RedibujarBordes() {
  PanelCelda->update();
  for (TEtiquetaElemento* l : ElementosCelda)
    if (l && !l->isHidden()) l->update();
}

void TFormConfCelda::SizeCtrl1EndSizeMove(bool moviendo) {
  const int G = SizeCtrl1->GridSize();
  // A step of 1 is what PanelCeldaPaint sets when snapping is off, so there is nothing to align.
  if (G <= 1) return;
  if (NumeroElementoActual == 100) {
    if (PanelCelda->x() < 0 || PanelCelda->y() < 0)
      PanelCelda->move(std::max(0, PanelCelda->x()), std::max(0, PanelCelda->y()));
  } else if (NumeroElementoActual >= 1 && NumeroElementoActual <= NumElementosCelda &&
             IndiceElementoActual >= 0 && IndiceElementoActual < RanurasCelda) {
    TEtiquetaElemento* L = ElementosCelda[IndiceElementoActual];
    if (!L) return;
    dialogos_impresion::AjustarALaRejilla(L, moviendo, G, UltimaTecla, PanelCelda);
  }
  RedibujarBordes();
}

// Runs on each repaint of the band and is where the box, the step and the zoom come together, so
// changing one of them just needs an update. A step of 5 becomes 10 at zoom 2, which keeps the
// grid at the same model positions; with the box cleared the controller gets 1.
void TFormConfCelda::PanelCeldaPaint() {
  const int G = static_cast<int>(EdTamRejilla->value() * FactorZoom);
  PanelCelda->Rejilla = G;
  PanelCelda->Puntos = CBAjustarRejilla->isChecked();
  SizeCtrl1->SetGridSize(PanelCelda->Puntos ? G : 1);
}

// A number refused stays in its box for correction: the model it belongs to
// is neither stored with the old value nor replaced on the screen.
void TFormConfCelda::RBModeloClick(int n) {
  if (!plat::ComprobarGiros(this)) {
    // The click has already moved the mark to the new button; this puts it back on the model still
    // being edited.
    MarcarModeloElegido();
    return;
  }
  // Stored before the pointer changes, since the widgets still describe the old model. Those edits
  // stay in it even if the dialog is later closed without OK.
  GuardarModeloCelda();
  const int numero = n >= 1 && n <= ModelosPorTipo ? n - 1 : 0;
  if (Tipo >= 1 && Tipo <= NumTiposHorario) {
    ModeloElegido[Tipo - 1] = numero;
    // Repoints the caller's own pointer, so the switch takes effect there at once.
    if (Modelo) *Modelo = ModeloCelda(Tipo, numero);
  }
  MostrarModeloCelda(false);
}

void TFormConfCelda::BZoomClick() {
  if (!plat::ComprobarGiros(this)) return;
  // Has to use the old factor: a label at x 20 in zoom 1 is stored as 20 and then shown at 40.
  // Stored after the switch, it would become 10.
  GuardarModeloCelda();
  PanelCelda->update();
  FactorZoom = FactorZoom == 1 ? 2 : 1;
  MostrarModeloCelda(false);
}

void TFormConfCelda::BDefectoClick() {
  // Takes the number from the checked button, or the first model if none is checked. Unlike the
  // zoom and model switches, nothing is saved beforehand, so unsaved changes on the screen are
  // dropped by the reload.
  int numero = 0;
  for (int n = 0; n < ModelosPorTipo; ++n)
    if (RBModelos[n]->isChecked()) numero = n;
  ModelosCeldaPorDefecto(Tipo, numero, 1);
  FactorZoom = 1;
  MostrarModeloCelda(false);
}

void TFormConfCelda::BBorrarClick() {
  if (NumeroElementoActual < 1 || NumeroElementoActual > NumElementosCelda || !Modelo || !*Modelo)
    return;
  TEtiquetaElemento* l = ElementosCelda[IndiceElementoActual];
  if (!l) return;
  SizeCtrl1->UnRegisterControl(l);
  l->hide();
  // Emptied in the model straight away, without waiting for a save. Hiding the label is what frees
  // the slot for BElementoClick.
  VaciarCodigo((*Modelo)->CodigosCelda[IndiceElementoActual]);
  PanelCelda->setFocus();
}

void TFormConfCelda::BFuenteClick() {
  if (NumeroElementoActual < 1 || NumeroElementoActual > NumElementosCelda) return;
  TEtiquetaElemento* l = ElementosCelda[IndiceElementoActual];
  if (!l) return;
  // The choice stays in the label until GuardarModeloCelda copies it to the model; the two font
  // boxes are then brought into line with it.
  l->Fuente = TFormSelecImprimir::ElegirFuente(l->Fuente, this);
  PonerFuente(l, l->Fuente);
  dialogos_impresion::MostrarFuente(FontCombo, FontSizeCombo, l->Fuente);
}

void TFormConfCelda::BFuenteOtrosClick() {
  FuenteOtros = TFormSelecImprimir::ElegirFuente(FuenteOtros, this);
  PonerFuente(BFuenteOtros, FuenteOtros);
}

void TFormConfCelda::FontComboChange() {
  if (NumeroElementoActual < 1 || NumeroElementoActual > NumElementosCelda) return;
  TEtiquetaElemento* l = ElementosCelda[IndiceElementoActual];
  if (!l) return;
  // Replaces just the family; the size and other attributes of the element's font are kept.
  l->Fuente.Nombre = FontCombo->currentFont().family().toUtf8().toStdString();
  PonerFuente(l, l->Fuente);
}

void TFormConfCelda::FontSizeComboChange() {
  if (NumeroElementoActual < 1 || NumeroElementoActual > NumElementosCelda) return;
  TEtiquetaElemento* l = ElementosCelda[IndiceElementoActual];
  const int t = dialogos_impresion::TamanoFuenteTecleado(FontSizeCombo->currentText());
  // The signal comes with each change of the text, including half-typed or empty ones; a negative
  // result is ignored and the element keeps its size.
  if (!l || t < 0) return;
  l->Fuente.Tamano = t;
  PonerFuente(l, l->Fuente);
}

void TFormConfCelda::BOKClick() {
  // A refused number keeps the dialog open with nothing stored.
  if (!plat::ComprobarGiros(this)) return;
  GuardarModeloCelda();
  // Called after saving, so that the frame redraws from the new values, and before the dialog
  // closes. It may be empty, as it is assigned after construction.
  if (Refrescar) Refrescar();
  accept();
}

void TFormConfCelda::keyPressEvent(QKeyEvent* e) {
  if ((e->modifiers() & Qt::AltModifier) || e->key() == Qt::Key_Tab) RedibujarBordes();
  QDialog::keyPressEvent(e);
}

void TraducirConfCelda(TFormConfCelda& d, int tipo) {
  // Captions and texts of the named components from the language file.
  auto tr = [](const QString& nombre, const QString& actual) {
    const std::string n = nombre.toStdString(), t = actual.toUtf8().toStdString();
    return plat::TextoForm("FormConfCelda", n.c_str(), t.c_str());
  };
  const QString propio = tr("Caption", d.windowTitle());
  for (QObject* o : d.findChildren<QObject*>()) {
    // Unnamed children have no key in the language file. The element labels are skipped because
    // their text is the sample of the element they hold, not a caption.
    if (o->objectName().isEmpty() || dynamic_cast<TEtiquetaElemento*>(o)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(o)) b->setText(tr(o->objectName(), b->text()));
    else if (auto* l = qobject_cast<QLabel*>(o)) l->setText(tr(o->objectName(), l->text()));
    else if (auto* g = qobject_cast<QGroupBox*>(o)) g->setTitle(tr(o->objectName(), g->title()));
  }
  // One row per timetable kind, in the order of the kinds from 1: language key, its default, and
  // the Spanish word for the fallback caption.
  static const char* const palabras[][3] = {
      {"SProfe", "Profesor", "profesor"},     {"SGrupo", "Grupo", "grupo"},
      {"SAula", "Aula", "aula"},              {"SProfes", "Profesores", "profesores"},
      {"SGrupos", "Grupos", "grupos"},        {"SAulas", "Aulas", "aulas"}};
  if (tipo >= 1 && tipo <= NumTiposHorario) {
    const std::string w = Traducir(palabras[tipo - 1][0], palabras[tipo - 1][1]);
    // An empty translation gives the full Spanish caption, such as "Configuración de celda de
    // grupo" for kind 2; otherwise the translated word follows the translated caption. A kind out
    // of range leaves the title unchanged.
    d.setWindowTitle(w.empty() ? QString::fromUtf8("Configuración de celda de ") +
                                      QString::fromUtf8(palabras[tipo - 1][2])
                                : propio + " " + DeWin(w));
  }
}

void ConfigurarCeldaDialogo(int tipo, TModeloCelda** modelo, bool resumen, QWidget* owner,
                            std::function<void()> refrescar) {
  if (!modelo || !*modelo) return;
  auto* d = new TFormConfCelda(tipo, modelo, resumen, owner);
  d->Refrescar = std::move(refrescar);
  TraducirConfCelda(*d, tipo);
  // exec blocks, so the hook is queued beforehand and runs once its event loop starts. It is
  // tested again inside because it may have been cleared by then.
  if (AlMostrarConfCelda)
    QTimer::singleShot(0, d, [d] {
      if (AlMostrarConfCelda) AlMostrarConfCelda(*d);
    });
  d->exec();
  // The result of exec is not needed: BOKClick has already saved and refreshed. Deleting also
  // resets FormConfCelda.
  delete d;
}
