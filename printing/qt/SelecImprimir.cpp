/*
 * Runs the print command: a dialog edits the page set-up and the page header of a cell model, and
 * the accepted settings feed a preview of the timetables. The dialog works straight on the model
 * in use: FormCreate loads the model into the controls, GuardarModeloPagina writes them back, and
 * the font handlers call it after each change. Header elements are labels in fixed slots on
 * PanelCelda, moved and resized by SizeCtrl1, whose callbacks keep track of the current element.
 * ImprimirHorario and ImprimirHorarios share ImprimirConDialogo, which shows the same dialog again
 * while the selection yields nothing to print or the sheet is refused.
 */
#include "printing/qt/SelecImprimir.h"
#include "printing/Horarios.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "model/K.h"
#include "platform/qt/ControlTamano.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Giro.h"
#include "platform/qt/TraducirForma.h"
#include "platform/text/Texto.h"
#include "printing/SelecImp.h"
#include "printing/qt/DialogosComun.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"

using plat::QDeUtf8;
using dialogos_impresion::AWin;
using dialogos_impresion::DeWin;
using dialogos_impresion::DigitosIniciales;
using dialogos_impresion::FuenteQt;
using dialogos_impresion::PonerFuente;

TFormSelecImprimir* FormSelecImprimir = nullptr;
std::function<void(TFormSelecImprimir&)> AlMostrarSelecImprimir;

namespace {

// The section under which this form's own texts are looked up for translation.
const char* kSeccion = "SelecImprimir";

TFuente DeQFont(const QFont& q, plat::TColor color) {
  TFuente f;
  f.Nombre = q.family().toUtf8().toStdString();
  // Qt reports -1 points for a font sized in pixels; such a font is stored as 10. The colour comes
  // from the caller because a QFont has none.
  f.Tamano = q.pointSize() > 0 ? q.pointSize() : 10;
  unsigned e = 0;
  if (q.bold()) e |= plat::fsBold;
  if (q.italic()) e |= plat::fsItalic;
  if (q.underline()) e |= plat::fsUnderline;
  if (q.strikeOut()) e |= plat::fsStrikeOut;
  f.Estilo = static_cast<uint8_t>(e);
  f.Color = color;
  return f;
}

}  // namespace

QString TextoDecimal(double v) {
  char b[64];
  // Narrowed to float, the type of the model's fields, so that the shortest text that reads back
  // to the same value is written: 29.7 shows as "29.7" and not with the digits a float gains when
  // widened to double.
  auto r = std::to_chars(b, b + sizeof b, static_cast<float>(v));
  QString t = QString::fromLatin1(b, static_cast<int>(r.ptr - b));
  // Shown with the system's decimal sign; LeerDecimal takes a comma or a point, so the text can be
  // read back under either.
  return t.replace('.', QLocale::system().decimalPoint());
}

QString TextoModeloCelda(const QString& traducido, int modelo) {
  QString t = traducido.trimmed();
  // A number after the last colon is the form's own, not part of the words.
  const int dos = static_cast<int>(t.lastIndexOf(':'));
  // "Modelo de celda: 1" with model 3 loses ": 1" and becomes "Modelo de celda: 3". An empty tail
  // is cut as well, while a colon followed by words is kept as part of the text.
  if (dos >= 0) {
    const QString cola = t.mid(dos + 1).trimmed();
    bool numero = false;
    cola.toInt(&numero);
    if (numero || cola.isEmpty()) t = t.left(dos).trimmed();
  }
  // French sets a space before the colon; the caption keeps its own.
  const QString separador = traducido.contains(QStringLiteral(" :")) ? QStringLiteral(" : ") : QStringLiteral(": ");
  return t + separador + QString::number(modelo);
}

// Accepts a comma or a point as decimal sign but no thousands separator: "1.234,5" turns into
// "1.234.5" and fails. Empty text fails too, and so do infinities and NaN, which the conversion
// itself can let through. `valor` is changed only on success.
bool LeerDecimal(const QString& texto, double& valor) {
  QString t = texto.trimmed();
  t.replace(',', '.');
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v)) return false;
  valor = v;
  return true;
}

namespace {

// Columns typed as a decimal are cut toward zero (2.9 is 2), within the
// range the settings file reads back.
int32_t ColumnasDe(double v) { return static_cast<int32_t>(std::clamp(std::trunc(v), 1.0, 100.0)); }

}  // namespace

// Held in a replaceable function, so the font can be chosen without opening the system's dialog.
// Cancelling returns the font passed in, which lets the callers assign the result without a check.
std::function<TFuente(const TFuente&, QWidget*)> TFormSelecImprimir::ElegirFuente =
    [](const TFuente& f, QWidget* padre) {
      bool ok = false;
      const QFont q = QFontDialog::getFont(&ok, FuenteQt(f), padre);
      return ok ? DeQFont(q, f.Color) : f;
    };

// ---- page area ---------------------------------------------------------------

TPanelCelda::TPanelCelda(QWidget* padre) : QWidget(padre) {
  setObjectName("PanelCelda");
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(183, 255, 255));
  setPalette(p);
  // A click gives the panel the keyboard focus, but Tab passes it by.
  setFocusPolicy(Qt::ClickFocus);
}

void TPanelCelda::paintEvent(QPaintEvent*) {
  // Runs before the test because PanelCeldaPaint refreshes Puntos and Rejilla from the controls;
  // in the other order the dots would show the previous setting.
  if (AlPintar) AlPintar();
  // A step of 0 would never end the loops below, and a step of 1 would paint the panel solid.
  if (!Puntos || Rejilla < 2) return;
  QPainter p(this);
  p.setPen(QColor(128, 128, 128));
  for (int x = 0; x < width(); x += Rejilla)
    for (int y = 0; y < height(); y += Rejilla) p.drawPoint(x, y);
}

// ---- the dialog --------------------------------------------------------------

TFormSelecImprimir::TFormSelecImprimir(const TMarcoImpresion& marco, QWidget* owner)
    : QDialog(owner), Marco(marco) {
  FormSelecImprimir = this;
  setObjectName("FormSelecImprimir");
  setWindowTitle(QString::fromUtf8("Imprimir"));
  auto* raiz = new QVBoxLayout(this);

  // Page-header editor.
  ScrollBox = new QScrollArea(this);
  ScrollBox->setMinimumHeight(140);
  auto* lienzo = new QWidget;
  lienzo->resize(760, 200);
  ScrollBox->setWidget(lienzo);
  PanelCelda = new TPanelCelda(lienzo);
  PanelCelda->AlPintar = [this] { PanelCeldaPaint(); };
  raiz->addWidget(ScrollBox);
  SizeCtrl1 = new plat::TSizeCtrl(this);

  auto* editor = new QHBoxLayout;
  auto* grupoBotones = new QGroupBox(this);
  grupoBotones->setObjectName("fcButtonGroup1");
  auto* rejillaBotones = new QGridLayout(grupoBotones);
  // Each row holds a reference to a member pointer, so the loop below fills in the dialog's own
  // buttons. The number identifies the element everywhere: in the cases of MostrarModeloPagina, in
  // the texts of BElementoClick and in the "numero" property.
  struct {
    QPushButton*& b;
    const char* nombre;
    const char* texto;
    int numero;
  } botones[] = {{BTitulo, "BTitulo", "Título", 3},        {BPagina, "BPagina", "Página", 4},
                 {BNumero, "BNumero", "Número", 5},        {BAbrev, "BAbrev", "Abreviatura", 6},
                 {BNombre, "BNombre", "Nombre", 7},        {BTNCG, "BTNCG", "Tur/Niv/Cur/Gru", 8},
                 {BDepartamento, "BDepartamento", "Departamento", 9},
                 {BTutor, "BTutor", "Tutor", 10},          {BFecha, "BFecha", "Fecha", 15},
                 {BLogo1, "BLogo1", "Logo1", 11},          {BLogo2, "BLogo2", "Logo2", 12},
                 {BLogo3, "BLogo3", "Logo3", 13},          {BLogo4, "BLogo4", "Logo4", 14}};
  int i = 0;
  for (auto& b : botones) {
    b.b = new QPushButton(QString::fromUtf8(b.texto), grupoBotones);
    b.b->setObjectName(b.nombre);
    b.b->setCheckable(true);
    b.b->setProperty("numero", b.numero);
    // Fills columns of five from top to bottom: the eighth button (i = 7) lands in row 2, column
    // 1.
    rejillaBotones->addWidget(b.b, i % 5, i / 5);
    // Copied out because the click comes long after this local table is gone.
    const int numero = b.numero;
    connect(b.b, &QPushButton::clicked, this, [this, numero] { BElementoClick(numero); });
    ++i;
  }
  editor->addWidget(grupoBotones);
  auto* fuentes = new QVBoxLayout;
  BFuente = new QPushButton(QString::fromUtf8("&Fuente"), this);
  BFuente->setObjectName("BFuente");
  const auto letra = dialogos_impresion::CrearControlesFuente(this);
  FontCombo = letra.nombre;
  FontSizeCombo = letra.tamano;
  BBorrar = new QPushButton(QString::fromUtf8("&Borrar elemento"), this);
  BBorrar->setObjectName("BBorrar");
  BDefecto = new QPushButton(QString::fromUtf8("&Volver a valores por defecto"), this);
  BDefecto->setObjectName("BDefecto");
  const auto ajuste = dialogos_impresion::CrearControlesRejilla(this);
  CBAjustarRejilla = ajuste.ajustar;
  QLabel* lRejilla = ajuste.etiqueta;
  EdTamRejilla = ajuste.tamano;
  for (QWidget* w : std::initializer_list<QWidget*>{BFuente, FontCombo, FontSizeCombo, BBorrar,
                                                    BDefecto, CBAjustarRejilla, lRejilla,
                                                    EdTamRejilla})
    fuentes->addWidget(w);
  editor->addLayout(fuentes);
  raiz->addLayout(editor);

  // Paper.
  auto* papel = new QGridLayout;
  auto etiqueta = [this](const char* nombre, const char* texto) {
    auto* l = new QLabel(QString::fromUtf8(texto), this);
    l->setObjectName(nombre);
    return l;
  };
  auto edicion = [this](const char* nombre, const char* texto) {
    auto* e = new QLineEdit(QString::fromUtf8(texto), this);
    e->setObjectName(nombre);
    return e;
  };
  // An edit with its label on its left, in cells (fila, col) and (fila, col + 1).
  auto rotulada = [&](QGridLayout* g, int fila, int col, const char* nombreEtiqueta,
                      const char* rotulo, const char* nombre, const char* texto) {
    QLineEdit* e = edicion(nombre, texto);
    g->addWidget(etiqueta(nombreEtiqueta, rotulo), fila, col);
    g->addWidget(e, fila, col + 1);
    return e;
  };
  CBTamPapel = new QComboBox(this);
  CBTamPapel->setObjectName("CBTamPapel");
  papel->addWidget(etiqueta("LTamPapel", "Tamaño del papel:"), 0, 0);
  papel->addWidget(CBTamPapel, 0, 1, 1, 3);
  RGOrienta = new QGroupBox(QString::fromUtf8("Orientación"), this);
  RGOrienta->setObjectName("RGOrienta");
  auto* orienta = new QHBoxLayout(RGOrienta);
  // The common parent makes the two exclude each other. Neither is ticked until FormCreate sets
  // the model's orientation.
  RBVertical = new QRadioButton(RGOrienta);
  RBApaisado = new QRadioButton(RGOrienta);
  RBVertical->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
  RBApaisado->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
  orienta->addWidget(RBVertical);
  orienta->addWidget(RBApaisado);
  papel->addWidget(RGOrienta, 1, 0, 1, 4);
  EditAncho = rotulada(papel, 2, 0, "LAncho", "Ancho:", "EditAncho", "");
  EditAlto = rotulada(papel, 2, 2, "LAlto", "Alto:", "EditAlto", "");
  // The texts given here and to the margins remain on view when there is no model, as FormCreate
  // then returns before filling the fields.
  EditColumnas = rotulada(papel, 3, 0, "LColumnas", "Columnas:", "EditColumnas", "1");
  auto* margenes = new QGroupBox(QString::fromUtf8("Márgenes"), this);
  margenes->setObjectName("GBMargenes");
  auto* lm = new QGridLayout(margenes);
  EditMargenSup = rotulada(lm, 0, 0, "LMargenSup", "Superior:", "EditMargenSup", "10");
  EditMargenInf = rotulada(lm, 0, 2, "LMargenInf", "Inferior:", "EditMargenInf", "10");
  EditMargenDer = rotulada(lm, 1, 0, "LMargenDer", "Derecho:", "EditMargenDer", "10");
  EditMargenIzq = rotulada(lm, 1, 2, "LMargenIzq", "Izquierdo:", "EditMargenIzq", "10");
  papel->addWidget(margenes, 4, 0, 1, 4);

  auto* opciones = new QVBoxLayout;
  auto casilla = [this, opciones](QCheckBox*& c, const char* nombre, const char* texto) {
    c = new QCheckBox(QString::fromUtf8(texto), this);
    c->setObjectName(nombre);
    opciones->addWidget(c);
  };
  casilla(CBLineas, "CBLineas", "Dibujar líneas");
  casilla(CBBorrador, "CBBorrador", "Borrador");
  casilla(CBColor, "CBColor", "Imprimir en color");
  casilla(CBComentarios, "CBComentarios", "Añadir comentarios");
  casilla(CBListaProf, "CBListaProf", "Añadir lista de asignaturas");
  casilla(CBUnoSolo, "CBUnoSolo", "Un solo horario en cada hoja");
  casilla(CBAjustarCeldas, "CBAjustarCeldas", "Ajustar celdas en altura");
  auto boton = [this, opciones](QPushButton*& b, const char* nombre, const char* texto) {
    b = new QPushButton(QString::fromUtf8(texto), this);
    b->setObjectName(nombre);
    opciones->addWidget(b);
  };
  boton(BFuenteFila0, "BFuenteFila0", "Fuente de la fila 0");
  boton(BFuenteColum0, "BFuenteColum0", "Fuente de la columna 0");
  boton(BFuenteListados, "BFuenteListados", "Fuente de los listados");

  auto* seleccion = new QGridLayout;
  CBHorActual = new QCheckBox(QString::fromUtf8("Imprimir solo horario actual"), this);
  CBHorActual->setObjectName("CBHorActual");
  seleccion->addWidget(CBHorActual, 0, 0, 1, 4);
  EdDesde = rotulada(seleccion, 1, 0, "LDesde", "Desde horario nº", "EdDesde", "");
  EdHasta = rotulada(seleccion, 1, 2, "LHasta", "hasta horario nº", "EdHasta", "");
  LabAbrev = etiqueta("LabAbrev", "Solo los siguientes horarios (abreviaturas separadas por comas)");
  EdAbrevHorarios = edicion("EdAbrevHorarios", "");
  seleccion->addWidget(LabAbrev, 2, 0, 1, 4);
  seleccion->addWidget(EdAbrevHorarios, 3, 0, 1, 4);
  LDepart = etiqueta("LDepart", "Departamento:");
  EdDepart = new QComboBox(this);
  EdDepart->setObjectName("EdDepart");
  EdDepart->setEditable(true);
  seleccion->addWidget(LDepart, 4, 0);
  seleccion->addWidget(EdDepart, 4, 1, 1, 3);
  LModeloCelda = etiqueta("LModeloCelda", "Modelo de celda: 1");
  seleccion->addWidget(LModeloCelda, 5, 0, 1, 4);
  BOK = new QPushButton(QString::fromUtf8("&Aceptar"), this);
  BOK->setObjectName("BOK");
  BOK->setDefault(true);
  seleccion->addWidget(BOK, 6, 3);

  auto* abajo = new QHBoxLayout;
  abajo->addLayout(papel);
  abajo->addLayout(opciones);
  abajo->addLayout(seleccion);
  raiz->addLayout(abajo);

  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  // `activated`, like `clicked` on the radio buttons, comes only from the user. Loading the list
  // and the orientation in FormCreate therefore does not overwrite the stored width and height
  // with the standard ones.
  connect(CBTamPapel, QOverload<int>::of(&QComboBox::activated), this, [this] { CBTamPapelChange(); });
  connect(RBVertical, &QRadioButton::clicked, this, [this] { CBTamPapelChange(); });
  connect(RBApaisado, &QRadioButton::clicked, this, [this] { CBTamPapelChange(); });
  connect(BFuenteFila0, &QPushButton::clicked, this, [this] { BFuenteFila0Click(); });
  connect(BFuenteColum0, &QPushButton::clicked, this, [this] { BFuenteColum0Click(); });
  connect(BFuenteListados, &QPushButton::clicked, this, [this] { BFuenteListadosClick(); });
  connect(BDefecto, &QPushButton::clicked, this, [this] { BDefectoClick(); });
  connect(BFuente, &QPushButton::clicked, this, [this] { BFuenteClick(); });
  // Unlike the signals above, these two also come from changes made in code, which is why the
  // current element's font is shown through MostrarFuente, with signals blocked.
  connect(FontCombo, &QFontComboBox::currentFontChanged, this, [this] { FontComboChange(); });
  connect(FontSizeCombo, &QComboBox::currentTextChanged, this, [this] { FontSizeComboChange(); });
  connect(BBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
  connect(EdTamRejilla, QOverload<int>::of(&QSpinBox::valueChanged), this,
          [this] { EdTamRejillaChange(); });
  connect(CBAjustarRejilla, &QCheckBox::toggled, PanelCelda, [this] { PanelCelda->update(); });
  SizeCtrl1->OnMouseDown = [this](QWidget* w, QPoint p) { SizeCtrl1MouseDown(w, p); };
  SizeCtrl1->OnTargetChange = [this] { SizeCtrl1TargetChange(); };
  SizeCtrl1->OnKeyDown = [this](int k) { SizeCtrl1KeyDown(k); };
  // The callback's state is reduced to moving or not; not moving means that the element was
  // resized.
  SizeCtrl1->OnEndSizeMove = [this](plat::TSizeCtrl::TSCState e) {
    SizeCtrl1EndSizeMove(e == plat::TSizeCtrl::TSCState::scsMoving);
  };
  // Comes last, since it uses nearly every control created above and the callbacks of SizeCtrl1.
  FormCreate();
}

TFormSelecImprimir::~TFormSelecImprimir() {
  FormDestroy();
  if (FormSelecImprimir == this) FormSelecImprimir = nullptr;
}

void TFormSelecImprimir::FormDestroy() {
  // Switched off while the widgets it handles still exist; as children of the dialog, they are
  // destroyed only after the destructor's body.
  if (SizeCtrl1) SizeCtrl1->SetEnabled(false);
}

int TFormSelecImprimir::Orientacion() const {
  // Gives -1 when neither button is ticked, so callers must be ready for a third value.
  return RBVertical->isChecked() ? 0 : RBApaisado->isChecked() ? 1 : -1;
}

void TFormSelecImprimir::PonerOrientacion(int i) {
  RBVertical->setChecked(i == 0);
  RBApaisado->setChecked(i == 1);
}

void TFormSelecImprimir::MostrarFuenteBoton(QPushButton* b, const TFuente& f) { PonerFuente(b, f); }

void TFormSelecImprimir::FormCreate() {
  // A pointer to the model in use and not a copy: what the dialog stores stays in the model even
  // when the dialog is later cancelled.
  ModeloEditado = ModeloEnUso(Marco.TipoHorario);
  NumeroElementoActual = -1;
  // Has to come before RegistrarElementos, which registers only the labels this call leaves
  // visible.
  MostrarModeloPagina(true);
  RegistrarElementos();
  SizeCtrl1->SetEnabled(true);
  ElementoPendiente = -1;
  LabAbrev->setVisible(true);
  EdAbrevHorarios->setVisible(true);
  const int p = Marco.Pestana;
  // The overview tabs do without the options that concern a single timetable.
  if (p >= HORARIO_PROFES && p <= HORARIO_AULAS)
    for (QWidget* w : std::initializer_list<QWidget*>{CBComentarios, CBListaProf, CBHorActual,
                                                      CBUnoSolo, CBAjustarCeldas})
      w->setVisible(false);
  EdDepart->setVisible(false);
  LDepart->setVisible(false);
  if (p == HORARIO_PROF || p == HORARIO_PROFES) {
    EdDepart->setVisible(true);
    LDepart->setVisible(true);
    dialogos_impresion::AnadirDepartamentos(EdDepart);
    // Filling the list selects its first department; an empty text means that none is asked for.
    EdDepart->setEditText(QString());
  }
  CBAjustarCeldas->setVisible(false);
  // Only the single timetable tabs offer the height adjustment, and only while UsarMarcos is off.
  if (p >= HORARIO_PROF && p <= HORARIO_AULA) CBAjustarCeldas->setVisible(!UsarMarcos);
  if (!ModeloEditado) return;
  const TModeloCelda& m = *ModeloEditado;
  CBLineas->setChecked(m.DibujarLineas);
  CBBorrador->setChecked(m.Borrador);
  // Bit value 2 is the colour choice of this dialog; bit value 1 is carried along untouched unless
  // the draft option is on.
  CBColor->setChecked(m.BitsColor & 2);
  CBComentarios->setChecked(m.AnadirComentarios);
  CBListaProf->setChecked(m.AnadirListaAsig);
  CBUnoSolo->setChecked(m.UnoPorHoja);
  CBAjustarCeldas->setChecked(m.AjustarAltura);
  CBTamPapel->clear();
  // Ends at the first entry of width 0 or after 100. No entry is skipped, so a position in the
  // list is also the index in TamPapel, which is what IndicePapel stores.
  for (int i = 0; i < 100 && TamPapel[i].Ancho != 0; ++i)
    CBTamPapel->addItem(DeWin(plat::TextoCampo(TamPapel[i].Nombre)));
  // A stored index outside the list selects nothing; the width and height fields still show the
  // model's own measures.
  CBTamPapel->setCurrentIndex(m.IndicePapel >= 0 && m.IndicePapel < CBTamPapel->count() ? m.IndicePapel : -1);
  PonerOrientacion(m.Orientacion);
  EditAncho->setText(TextoDecimal(m.AnchoPapel));
  EditAlto->setText(TextoDecimal(m.AltoPapel));
  EditMargenSup->setText(TextoDecimal(m.MargenSup));
  EditMargenIzq->setText(TextoDecimal(m.MargenIzq));
  EditMargenInf->setText(TextoDecimal(m.MargenInf));
  EditMargenDer->setText(TextoDecimal(m.MargenDer));
  EditColumnas->setText(QString::number(m.Columnas));
}

void TFormSelecImprimir::CBTamPapelChange() {
  double ancho, alto;
  // Without measures for the chosen paper the two fields keep what they had.
  if (!MedidasPapel(CBTamPapel->currentIndex(), Orientacion(), ancho, alto)) return;
  EditAncho->setText(TextoDecimal(ancho));
  EditAlto->setText(TextoDecimal(alto));
}

// Writes the whole dialog into the model, whichever control started it. Returns false without a
// model, and also when a number was refused; in that second case the options, fonts and header
// elements have been stored all the same, and only paper, margins and columns are left alone.
bool TFormSelecImprimir::GuardarModeloPagina() {
  if (!ModeloEditado) return false;
  TModeloCelda& m = *ModeloEditado;
  m.DibujarLineas = CBLineas->isChecked();
  m.Borrador = CBBorrador->isChecked();
  // Keeps bit 1 and sets bit 2 from the box: a stored 1 with the box ticked gives 3. A draft then
  // clears both bits, whatever the box says.
  m.BitsColor = static_cast<uint8_t>((m.BitsColor & 1) | (CBColor->isChecked() ? 2 : 0));
  if (m.Borrador) m.BitsColor = 0;
  m.AnadirComentarios = CBComentarios->isChecked();
  m.AnadirListaAsig = CBListaProf->isChecked();
  m.UnoPorHoja = CBUnoSolo->isChecked();
  m.AjustarAltura = CBAjustarCeldas->isChecked();
  m.IndicePapel = CBTamPapel->currentIndex();
  m.Orientacion = Orientacion();
  bool ok = true;
  // The paper, margins and columns are stored together or not at all: a
  // field that is not a number, or not one a sheet can have, leaves every
  // one of them as it was.
  QString motivo;
  if (CampoRechazado(motivo)) {
    Mensaje(AWin(motivo), TitulosMensaje[0], 0x10);
    ok = false;
  } else {
    double v;
    // Pairs each field with a reference to its place in the model. The results of LeerDecimal need
    // no check here because CampoRechazado has just read the same texts.
    const struct {
      QLineEdit* e;
      float& campo;
    } numeros[] = {{EditAncho, m.AnchoPapel},       {EditAlto, m.AltoPapel},
                   {EditMargenSup, m.MargenSup},   {EditMargenIzq, m.MargenIzq},
                   {EditMargenInf, m.MargenInf},   {EditMargenDer, m.MargenDer}};
    for (const auto& n : numeros) {
      LeerDecimal(n.e->text(), v);
      n.campo = static_cast<float>(v);
    }
    LeerDecimal(EditColumnas->text(), v);
    m.Columnas = ColumnasDe(v);
  }
  if (TFuente* f = FuentesDe(m)) {
    f[FUENTE_FILA0] = FuenteFila0;
    f[FUENTE_COLUMNA0] = FuenteColum0;
    f[FUENTE_LISTADOS] = FuenteListados;
  }
  m.AltoCabecera = PanelCelda->height();
  m.AnchoCabecera = PanelCelda->width();
  TFuente* fuentes = FuentesDe(m);
  for (int j = 0; j < RanurasPagina; ++j) {
    TEtiquetaElemento* l = ElementosPagina[j];
    if (!l) continue;
    if (!l->isHidden()) {
      // The table is indexed by number minus one. A visible label whose number lies outside the
      // range keeps its stored code.
      if (l->Numero >= 1 && l->Numero <= NumElementosPagina) {
        // The field is blanked first, so that nothing of a longer previous code stays behind a
        // shorter one.
        std::memset(m.CodigosPagina[j], 0, TamCodigo);
        plat::CopiarCampo(m.CodigosPagina[j], CodigoElementoPagina[l->Numero - 1].Codigo);
      }
      const QRect r = l->geometry();
      // Right and bottom are stored as start plus size, not as QRect::right(), which is one less.
      // MostrarModeloPagina gets the size back by subtracting: x 10 and width 65 are stored as 10
      // and 75, and 75 - 10 is 65 again.
      m.RectPagina[j] = {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
      if (fuentes) fuentes[FuentePagina(j)] = l->Fuente;
    } else {
      std::memset(m.CodigosPagina[j], 0, TamCodigo);
      // A lone point marks a slot without an element, the same mark BBorrarClick leaves.
      m.CodigosPagina[j][0] = '.';
      if (fuentes) fuentes[FuentePagina(j)] = fuentes[FUENTE_OTROS];
    }
  }
  return ok;
}

// Returns the first field at fault and puts the reason in `motivo`, or null when all seven hold
// together. It changes nothing, so GuardarModeloPagina can call it for the message and BOKClick
// again for the field.
QLineEdit* TFormSelecImprimir::CampoRechazado(QString& motivo) const {
  QLineEdit* const campos[] = {EditAncho,     EditAlto,      EditColumnas, EditMargenSup,
                               EditMargenIzq, EditMargenInf, EditMargenDer};
  double v[std::size(campos)];
  // Every field is read before a range is tested, because the margin checks compare several of
  // them.
  for (std::size_t i = 0; i < std::size(campos); ++i)
    if (!LeerDecimal(campos[i]->text(), v[i])) {
      motivo = "'" + campos[i]->text() + QString::fromUtf8("' no es un valor numérico válido");
      return campos[i];
    }
  auto fuera = [&](QLineEdit* e, const char* texto) {
    motivo = "'" + e->text() + "': " + QString::fromUtf8(texto);
    return e;
  };
  // Cut in the same way as ColumnasDe: 2.9 counts as 2 and 100.9 passes as 100, but 0.9 becomes 0
  // and is refused.
  const double ancho = v[0], alto = v[1], columnas = std::trunc(v[2]);
  const double sup = v[3], izq = v[4], inf = v[5], der = v[6];
  if (!(ancho > 0 && ancho <= LadoPapelMaximo))
    return fuera(EditAncho, "el ancho del papel ha de ser mayor que 0 y no pasar de 5000 mm");
  if (!(alto > 0 && alto <= LadoPapelMaximo))
    return fuera(EditAlto, "el alto del papel ha de ser mayor que 0 y no pasar de 5000 mm");
  if (columnas < 1 || columnas > 100)
    return fuera(EditColumnas, "el número de columnas ha de estar entre 1 y 100");
  for (std::size_t i = 3; i < std::size(campos); ++i)
    if (v[i] < 0) return fuera(campos[i], "un margen no puede ser negativo");
  // Margins that use up the whole sheet are refused too: on a width of 210, margins of 100 and 110
  // leave nothing. The cursor goes to the left margin, though either one can be at fault.
  if (izq + der >= ancho)
    return fuera(EditMargenIzq, "los márgenes izquierdo y derecho no dejan sitio en el ancho del papel");
  if (sup + inf >= alto)
    return fuera(EditMargenSup, "los márgenes superior e inferior no dejan sitio en el alto del papel");
  return nullptr;
}

// A field refused keeps the dialog open on it, so the user corrects it
// instead of printing with settings that were not stored.
void TFormSelecImprimir::BOKClick() {
  // The checks run in turn, and each that fails leaves the dialog open. The model is written only
  // once the earlier ones have passed.
  if (!plat::ComprobarGiros(this)) return;
  if (QWidget* malo = dialogos_impresion::SeleccionDemasiadoLarga(EdAbrevHorarios, EdDepart)) {
    dialogos_impresion::VolverAlCampo(malo);
    return;
  }
  // Without a model the store returns false as well, but there is nothing to correct then and the
  // dialog closes normally.
  if (!GuardarModeloPagina() && ModeloEditado) {
    QString motivo;
    if (QLineEdit* malo = CampoRechazado(motivo)) dialogos_impresion::VolverAlCampo(malo);
    return;
  }
  done(QDialog::Accepted);
}

// Saving after the choice stores the whole dialog and not just the font, so a wrong number in a
// paper field is reported at this point already. The other two font buttons work alike.
void TFormSelecImprimir::BFuenteFila0Click() {
  FuenteFila0 = ElegirFuente(FuenteFila0, this);
  MostrarFuenteBoton(BFuenteFila0, FuenteFila0);
  GuardarModeloPagina();
}
void TFormSelecImprimir::BFuenteColum0Click() {
  FuenteColum0 = ElegirFuente(FuenteColum0, this);
  MostrarFuenteBoton(BFuenteColum0, FuenteColum0);
  GuardarModeloPagina();
}
void TFormSelecImprimir::BFuenteListadosClick() {
  FuenteListados = ElegirFuente(FuenteListados, this);
  MostrarFuenteBoton(BFuenteListados, FuenteListados);
  GuardarModeloPagina();
}

void TFormSelecImprimir::BDefectoClick() {
  if (!ModeloEditado) return;
  ModeloCeldaPorDefecto(*ModeloEditado, 2);
  const int t = Marco.TipoHorario;
  // Set again from the kind of timetable, since the defaults have just been written over the whole
  // model.
  ModeloEditado->TablaEntidades = (t == HORARIO_PROF || t == HORARIO_PROFES)     ? TABLA_PROFES
                                  : (t == HORARIO_GRUPO || t == HORARIO_GRUPOS) ? TABLA_GRUPOS
                                  : (t == HORARIO_AULA || t == HORARIO_AULAS)   ? TABLA_AULAS
                                                                                : TABLA_NINGUNA;
  // The labels are unregistered before they are laid out anew, because the default header may show
  // other slots than the current one. Only those visible afterwards are registered again.
  QuitarRegistroElementos();
  MostrarModeloPagina(false);
  RegistrarElementos();
}

// ---- the page-header editor ------------------------------------------------------

void TFormSelecImprimir::MostrarModeloPagina(bool crear) {
  if (!ModeloEditado) return;
  const TModeloCelda& m = *ModeloEditado;
  const TFuente* fuentes = FuentesDe(m);
  // Falls back to the template font when the model has no fonts of its own.
  auto fuente = [&](int r) { return fuentes ? fuentes[r] : FuentePlantilla(); };
  PanelCelda->move(2, 2);
  // A stored side under 10 is taken as not set, and the panel opens with 650 by 100.
  PanelCelda->resize(m.AnchoCabecera < 10 ? 650 : m.AnchoCabecera,
                     m.AltoCabecera < 10 ? 100 : m.AltoCabecera);
  // The canvas grows with the panel, so that the scroll area can reach all of it.
  PanelCelda->parentWidget()->resize(PanelCelda->width() + 10, PanelCelda->height() + 10);
  FuenteFila0 = fuente(FUENTE_FILA0);
  FuenteColum0 = fuente(FUENTE_COLUMNA0);
  FuenteListados = fuente(FUENTE_LISTADOS);
  MostrarFuenteBoton(BFuenteFila0, FuenteFila0);
  MostrarFuenteBoton(BFuenteColum0, FuenteColum0);
  MostrarFuenteBoton(BFuenteListados, FuenteListados);

  const int p = Marco.Pestana;
  const bool uno = p >= HORARIO_PROF && p <= HORARIO_AULA;
  const bool todos = p >= HORARIO_PROFES && p <= HORARIO_AULAS;
  // Index of the word for teachers, groups or classrooms: tabs 1 to 3 give 0 to 2, and so do tabs
  // 4 to 6. It is -1 on another tab, and the title then stays empty.
  const int tipoPalabra = uno ? p - 1 : todos ? p - 4 : -1;
  auto palabra = [](int i) { return DeWin(plat::TextoCampo(PalabrasImpresion[i])); };
  for (int j = 0; j < RanurasPagina; ++j) {
    // FormCreate passes true to make the labels. The reset to defaults passes false and reuses
    // them, which keeps the pointers held in ElementosPagina valid.
    if (crear || !ElementosPagina[j]) {
      ElementosPagina[j] = new TEtiquetaElemento(PanelCelda);
      ElementosPagina[j]->setObjectName(QString("Elemento%1").arg(j));
      // What an element shows is the user's layout, not a text of the form.
      ElementosPagina[j]->setProperty("noTraducir", true);
    }
    TEtiquetaElemento* l = ElementosPagina[j];
    l->setParent(PanelCelda);
    l->Numero = 0;
    l->hide();
    l->AjustarATexto = true;
    l->setAutoFillBackground(false);
    l->Fuente = fuente(FUENTE_OTROS);
    PonerFuente(l, l->Fuente);
    l->setFrameStyle(QFrame::Box | QFrame::Plain);
    l->setToolTipDuration(-1);
    const std::string_view codigo = plat::TextoCampo(m.CodigosPagina[j]);
    QString texto;
    int numero = 0;
    // A code found in no entry leaves the number at 0, and the slot then stays hidden and free for
    // BElementoClick.
    for (const TElementoPagina& e : CodigoElementoPagina)
      if (codigo == e.Codigo) numero = e.Numero;
    // These are sample texts for placing the element, with dashes where a number will go. An
    // element that does not apply to the tab gets an empty text but is still shown, so its place
    // is not lost when the header is saved.
    switch (numero) {
      case 1: texto = "Morbelan"; break;
      case 2: texto = DeWin(plat::TextoCampo(NombreCentro)); break;
      case 3:
        if (tipoPalabra >= 0) texto = palabra(3) + (uno ? " - " : " x ") + palabra(tipoPalabra);
        break;
      case 4: texto = "Pag: --"; break;
      case 5: if (uno) texto = DeWin(Traducir("SNum", "Nº")) + ": --"; break;
      case 6: if (uno) texto = DeWin(Traducir("SAbrev", "Abrev")); break;
      case 7:
        if (uno) texto = DeWin(Traducir("SNombre", "Nombre")) + " " + palabra(tipoPalabra);
        break;
      case 8: if (p == HORARIO_GRUPO) texto = "Tur/Niv/Cur/Gru"; break;
      case 9:
        if (p == HORARIO_PROF)
          texto = DeWin(TraducirSeccion(kSeccion, "BDepartamento", "Departamento:", BufferMensaje));
        break;
      case 10: if (p == HORARIO_GRUPO) texto = DeWin(Traducir("STutor", "Tutor:")); break;
      case 11: case 12: case 13: case 14:
        texto = DeWin(Traducir("SLogo", "Logo")) + QString::number(numero - 10);
        l->setAutoFillBackground(true);
        {
          QPalette pal = l->palette();
          pal.setColor(QPalette::Window, QColor(128, 128, 128));
          l->setPalette(pal);
        }
        l->AjustarATexto = false;
        break;
      case 15: texto = DeWin(Traducir("SFecha", "Fecha")); break;
      default: break;
    }
    l->Numero = numero;
    l->setText(texto);
    l->Fuente = fuente(FuentePagina(j));
    PonerFuente(l, l->Fuente);
    const TRectangulo& r = m.RectPagina[j];
    // Placed after the text and font are set, so that the stored rectangle decides the final size.
    l->setGeometry(r.Izquierda, r.Arriba, r.Derecha - r.Izquierda, r.Abajo - r.Arriba);
    if (numero != 0) {
      l->show();
      l->AjustarATexto = false;
    }
  }
  PanelCelda->update();
  // Buttons are only ever switched off here, never on again; that suffices because the tab is
  // fixed for the dialog's life.
  auto apagar = [](std::initializer_list<QWidget*> ws) {
    for (QWidget* w : ws) w->setEnabled(false);
  };
  if (todos) apagar({BNumero, BNombre, BTNCG, BAbrev, BDepartamento, BTutor, BFuenteListados});
  if (p == HORARIO_GRUPO) apagar({BDepartamento});
  if (p == HORARIO_PROF) apagar({BTNCG});
  if (p == HORARIO_AULA) apagar({BTNCG, BDepartamento});
}

// Hidden labels are left out; they are registered when the user places them, in
// SizeCtrl1MouseDown.
void TFormSelecImprimir::RegistrarElementos() {
  SizeCtrl1->RegisterControl(PanelCelda);
  for (TEtiquetaElemento* l : ElementosPagina)
    if (l && !l->isHidden()) SizeCtrl1->RegisterControl(l);
}

void TFormSelecImprimir::QuitarRegistroElementos() {
  SizeCtrl1->UnRegisterControl(PanelCelda);
  for (TEtiquetaElemento* l : ElementosPagina)
    if (l) SizeCtrl1->UnRegisterControl(l);
}

QPushButton* TFormSelecImprimir::BotonElemento(int numero) const {
  for (QPushButton* b : {BTitulo, BPagina, BNumero, BAbrev, BNombre, BTNCG, BDepartamento, BTutor,
                         BFecha, BLogo1, BLogo2, BLogo3, BLogo4})
    if (b->property("numero").toInt() == numero) return b;
  // Reached for the numbers without a button, such as 1 and 2.
  return nullptr;
}

// Ends a placement, done or abandoned. It also resets the current element to 0, so a caller that
// still needs the number has to set it again.
void TFormSelecImprimir::CancelarColocacion() {
  ElementoPendiente = -1;
  NumeroElementoActual = 0;
  // Marca is the number that SizeCtrl1MouseDown takes for a click on the bare panel: 1 outside a
  // placement, 0 during one.
  PanelCelda->Marca = 1;
  PanelCelda->unsetCursor();
  for (QPushButton* b : {BTitulo, BPagina, BNumero, BAbrev, BNombre, BTNCG, BDepartamento, BTutor})
    b->setChecked(false);
}

void TFormSelecImprimir::BElementoClick(int numero) {
  // Radio-group style: the pressed button stays down alone.
  for (QPushButton* b : {BTitulo, BPagina, BNumero, BAbrev, BNombre, BTNCG, BDepartamento, BTutor,
                         BFecha, BLogo1, BLogo2, BLogo3, BLogo4})
    b->setChecked(b->property("numero").toInt() == numero);
  // Looks for the first hidden slot; with every slot on view there is no room and the placement is
  // dropped.
  int j = 0;
  while (j < RanurasPagina && ElementosPagina[j] && !ElementosPagina[j]->isHidden()) ++j;
  if (j >= RanurasPagina || !ElementosPagina[j]) {
    CancelarColocacion();
    return;
  }
  // Indexed by element number, so the order must follow the numbers given to the buttons. The
  // first three entries are empty because no button has those numbers.
  static const char* const textos[] = {"",      "",       "",     "Título", "Página",
                                       "Número", "Abrev", "Nombre", "Tur/Niv/Cur/Gru",
                                       "Departamento", "Tutor", "Logo1", "Logo2", "Logo3",
                                       "Logo4", "Fecha"};
  TEtiquetaElemento* l = ElementosPagina[j];
  l->Numero = numero;
  l->setText(QString::fromUtf8(textos[numero]));
  if (numero >= 11 && numero <= 14) {
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    l->setPalette(pal);
    l->AjustarATexto = false;
    // A logo has no text to take its size from, so it starts as a grey box of 65 by 75 that the
    // user can resize.
    l->resize(65, 75);
  } else {
    l->setAutoFillBackground(false);
    l->AjustarATexto = true;
    l->adjustSize();
  }
  // The label stays hidden until the next click on the panel places it. Pressing another button
  // before that finds the same slot and replaces the pending element.
  ElementoPendiente = j;
  PanelCelda->Marca = 0;
  PanelCelda->setCursor(Qt::DragMoveCursor);
}

void TFormSelecImprimir::SizeCtrl1MouseDown(QWidget* control, QPoint punto) {
  auto* etiqueta = dynamic_cast<TEtiquetaElemento*>(control);
  // A label gives its own number, and anything else counts as the panel.
  NumeroElementoActual = etiqueta ? etiqueta->Numero : PanelCelda->Marca;
  if (ElementoPendiente >= 0 && ElementoPendiente < RanurasPagina) {
    TEtiquetaElemento* l = ElementosPagina[ElementoPendiente];
    // The click may fall on another label, whose coordinates are its own; the new label is
    // positioned in those of the panel.
    const QPoint p = control == PanelCelda ? punto : control->mapTo(PanelCelda, punto);
    l->move(p);
    l->show();
    NumeroElementoActual = l->Numero;
    SizeCtrl1->RegisterControl(l);
    CancelarColocacion();
    // Set a second time because CancelarColocacion has just reset it to 0; without this line the
    // font controls below would not follow the new element.
    NumeroElementoActual = l->Numero;
    PanelCelda->setFocus();
  }
  if (NumeroElementoActual >= 0 && NumeroElementoActual <= 21) {
    for (TEtiquetaElemento* l : ElementosPagina) {
      if (!l || l->Numero != NumeroElementoActual) continue;
      // Shown with signals blocked, so that selecting an element does not save the model.
      dialogos_impresion::MostrarFuente(FontCombo, FontSizeCombo, l->Fuente);
      break;
    }
  }
}

void TFormSelecImprimir::SizeCtrl1TargetChange() {
  // Finds the slot by the number of the current element and takes the first match. With no match
  // the previous index stays, so the index is only as good as the last element found.
  for (int j = 0; j < RanurasPagina; ++j)
    if (ElementosPagina[j] && ElementosPagina[j]->Numero == NumeroElementoActual) {
      IndiceElementoActual = j;
      return;
    }
}

// Remembered for the snap to the grid, which takes the last key into account when a move or resize
// ends.
void TFormSelecImprimir::SizeCtrl1KeyDown(int tecla) { UltimaTecla = static_cast<int16_t>(tecla); }

void TFormSelecImprimir::RedibujarBordes() {
  PanelCelda->update();
  for (TEtiquetaElemento* l : ElementosPagina)
    if (l && !l->isHidden()) {
      // The frame is taken off and repainted at once, then put back for the next paint, which
      // forces the border to be drawn afresh.
      l->setFrameStyle(QFrame::NoFrame);
      l->repaint();
      l->setFrameStyle(QFrame::Box | QFrame::Plain);
      l->update();
    }
}

void TFormSelecImprimir::SizeCtrl1EndSizeMove(bool moviendo) {
  const int N = NumeroElementoActual;
  if (IndiceElementoActual < 0 || IndiceElementoActual >= RanurasPagina) return;
  TEtiquetaElemento* L = ElementosPagina[IndiceElementoActual];
  const int G = SizeCtrl1->GridSize();
  // Tested before the grid, so these two return to their stored place even with snapping off.
  if (N == 1 || N == 2) {
    // The product label and the centre's name stay where the model has them.
    if (!L || !ModeloEditado) return;
    if (const TFuente* f = FuentesDe(*ModeloEditado)) L->Fuente = f[FuentePagina(IndiceElementoActual)];
    PonerFuente(L, L->Fuente);
    const TRectangulo& r = ModeloEditado->RectPagina[IndiceElementoActual];
    L->setGeometry(r.Izquierda, r.Arriba, r.Derecha - r.Izquierda, r.Abajo - r.Arriba);
    if (L->Numero != 0) L->show();
    L->AjustarATexto = false;
    return;
  }
  // A grid of 1 is how PanelCeldaPaint says that snapping is off; the element then stays exactly
  // where it was dropped.
  if (G == 1) return;
  if (N == 100) {
    // The panel is only kept from leaving by the left or top: a position of (-4, 12) becomes (0,
    // 12).
    if (PanelCelda->x() < 0 || PanelCelda->y() < 0)
      PanelCelda->move(std::max(0, PanelCelda->x()), std::max(0, PanelCelda->y()));
  } else {
    if (N < 0 || N > 21 || !L) return;
    dialogos_impresion::AjustarALaRejilla(L, moviendo, G, UltimaTecla, PanelCelda);
  }
  RedibujarBordes();
}

void TFormSelecImprimir::BFuenteClick() {
  // Only numbers 1 to 15 stand for header elements; 0, the value after a cancelled placement,
  // changes nothing.
  if (NumeroElementoActual < 1 || NumeroElementoActual > 15) return;
  TEtiquetaElemento* l = ElementosPagina[IndiceElementoActual];
  if (!l) return;
  l->Fuente = ElegirFuente(l->Fuente, this);
  PonerFuente(l, l->Fuente);
  dialogos_impresion::MostrarFuente(FontCombo, FontSizeCombo, l->Fuente);
  GuardarModeloPagina();
}

void TFormSelecImprimir::FontComboChange() {
  if (NumeroElementoActual < 1 || NumeroElementoActual > 15) return;
  TEtiquetaElemento* l = ElementosPagina[IndiceElementoActual];
  if (!l) return;
  // Only the family changes; size, style and colour stay as the element had them. The label is
  // redrawn and the model saved at once.
  l->Fuente.Nombre = FontCombo->currentFont().family().toUtf8().toStdString();
  PonerFuente(l, l->Fuente);
  GuardarModeloPagina();
}

void TFormSelecImprimir::FontSizeComboChange() {
  if (NumeroElementoActual < 1 || NumeroElementoActual > 15) return;
  TEtiquetaElemento* l = ElementosPagina[IndiceElementoActual];
  // Runs at each keystroke in the editable list. A text without a usable size gives -1, and the
  // element keeps the size it had until a valid one is typed.
  const int t = dialogos_impresion::TamanoFuenteTecleado(FontSizeCombo->currentText());
  if (!l || t < 0) return;
  l->Fuente.Tamano = t;
  PonerFuente(l, l->Fuente);
  GuardarModeloPagina();
}

void TFormSelecImprimir::BBorrarClick() {
  if (NumeroElementoActual < 1 || NumeroElementoActual > 15 || !ModeloEditado) return;
  TEtiquetaElemento* l = ElementosPagina[IndiceElementoActual];
  if (!l) return;
  // Taken out of SizeCtrl1 before it is hidden. The hidden slot can then be used again by
  // BElementoClick.
  SizeCtrl1->UnRegisterControl(l);
  l->hide();
  std::memset(ModeloEditado->CodigosPagina[IndiceElementoActual], 0, TamCodigo);
  // The mark goes straight into the model, without saving the other controls.
  ModeloEditado->CodigosPagina[IndiceElementoActual][0] = '.';
}

void TFormSelecImprimir::PanelCeldaPaint() {
  const int G = EdTamRejilla->value();
  PanelCelda->Rejilla = G;
  PanelCelda->Puntos = CBAjustarRejilla->isChecked();
  // Called from the panel's own paint, so it must not ask for another repaint. Size 1 turns
  // snapping off.
  SizeCtrl1->SetGridSize(PanelCelda->Puntos ? G : 1);
}

void TFormSelecImprimir::EdTamRejillaChange() {
  SizeCtrl1->SetGridSize(EdTamRejilla->value());
  // The repaint also runs PanelCeldaPaint, which puts the grid back to 1 when snapping is switched
  // off.
  PanelCelda->update();
}

void TFormSelecImprimir::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Used once and cleared first, so a later show does not jump to the field again. The focus is
  // set after the base class has handled the event.
  if (QWidget* campo = CampoAlVolver) {
    CampoAlVolver = nullptr;
    dialogos_impresion::VolverAlCampo(campo);
  }
}

void TFormSelecImprimir::keyPressEvent(QKeyEvent* e) {
  if ((e->modifiers() & Qt::AltModifier) || e->key() == Qt::Key_Tab) RedibujarBordes();
  QDialog::keyPressEvent(e);
}

// ---- the print command --------------------------------------------------------------

namespace {

// The tests' hook, to run once the dialog shows.
void ArmarAlMostrar(TFormSelecImprimir* d) {
  // The timer belongs to the dialog and is dropped with it. It fires once, so each new exec() has
  // to be armed again.
  if (AlMostrarSelecImprimir)
    QTimer::singleShot(0, d, [d] {
      if (AlMostrarSelecImprimir) AlMostrarSelecImprimir(*d);
    });
}

// The set-up dialog of an entry on its kind's model, translated and
// captioned with the kind and the model number.
TFormSelecImprimir* DialogoImpresion(const TMarcoImpresion& marco, QWidget* owner, bool resumen) {
  auto* d = new TFormSelecImprimir(marco, owner);
  // Translated before the kind is added to the title, so that only the form's own caption is
  // looked up.
  plat::TraducirForma(d);
  const char* palabras[][2] = {{"SProfes", "Profesores"}, {"SGrupos", "Grupos"}, {"SAulas", "Aulas"}};
  const int t = marco.TipoHorario;
  if (t >= HORARIO_PROF && t <= HORARIO_AULAS) {
    // Tabs 1 to 3 and 4 to 6 share the three words: 5 gives (5 - 1) % 3 = 1, the groups.
    const auto& w = palabras[(t - 1) % 3];
    // The overviews say "Horario" before the kind.
    const QString horario = resumen ? DeWin(Traducir("SHorario", "Horario")) + " " : QString();
    d->setWindowTitle(d->windowTitle() + " " + horario + DeWin(Traducir(w[0], w[1])));
    // The chosen model is counted from 0 and shown from 1.
    d->LModeloCelda->setText(TextoModeloCelda(
        DeWin(TraducirSeccion(kSeccion, "LModeloCelda", "Modelo de celda", BufferMensaje)), ModeloElegido[t - 1] + 1));
  }
  ArmarAlMostrar(d);
  return d;
}

// Paper, orientation, margins and columns of the accepted dialog written
// into the model; false after the message of a field that is not a number.
bool EscribirPagina(TFormSelecImprimir& d, TModeloCelda& modelo) {
  auto fallo = [&](const QString& texto) {
    Mensaje(AWin("'" + texto + QString::fromUtf8("' no es un valor numérico válido")),
            TitulosMensaje[0], 0x10);
    return false;
  };
  modelo.Orientacion = d.Orientacion();
  struct {
    QLineEdit* e;
    float& campo;
  } numeros[] = {{d.EditAncho, modelo.AnchoPapel},     {d.EditAlto, modelo.AltoPapel},
                 {d.EditMargenIzq, modelo.MargenIzq}, {d.EditMargenSup, modelo.MargenSup},
                 {d.EditMargenDer, modelo.MargenDer}, {d.EditMargenInf, modelo.MargenInf}};
  // Written one at a time, so a field that fails leaves the ones before it already in the model.
  for (auto& n : numeros) {
    double v;
    if (!LeerDecimal(n.e->text(), v)) return fallo(n.e->text());
    n.campo = static_cast<float>(v);
  }
  double columnas;
  if (!LeerDecimal(d.EditColumnas->text(), columnas)) return fallo(d.EditColumnas->text());
  modelo.Columnas = ColumnasDe(columnas);
  return true;
}

// The selection field that chose the timetables, as the report applies
// them (only the current one, then a range of both ends, then the list,
// then the teachers' department); null when every timetable was asked for.
QWidget* CampoQueSelecciona(TFormSelecImprimir& d, bool resumen) {
  // The overviews hide this box, so it is not considered for them.
  if (!resumen && d.CBHorActual->isChecked()) return d.CBHorActual;
  // A range counts only with both ends above 0: "5" and an empty end choose nothing, and the next
  // field is looked at.
  if (DigitosIniciales(d.EdDesde->text()) > 0 && DigitosIniciales(d.EdHasta->text()) > 0)
    return d.EdDesde;
  if (!SinBlancosFinal(AWin(d.EdAbrevHorarios->text())).empty()) return d.EdAbrevHorarios;
  if (!d.EdDepart->isHidden() && !SinBlancosFinal(AWin(d.EdDepart->currentText())).empty())
    return d.EdDepart;
  return nullptr;
}

// The print of an entry: the set-up dialog until it is left or a report
// shows. On OK the page set-up goes into the model, `leer` takes the
// selection (false when a typed text does not fit it) and `mostrar` builds
// and previews the report. A selection that
// holds nothing to print is said and brings the dialog back, as typed, on
// the field that chose it; with every timetable asked for, it ends. A sheet
// too small to print on legibly is said and brings the dialog back on the
// paper.
void ImprimirConDialogo(const TMarcoImpresion& marco, QWidget* owner, bool resumen,
                        TModeloCelda& modelo, int32_t& enColor,
                        const std::function<bool(TFormSelecImprimir&)>& leer,
                        const std::function<TVistaHorarios()>& mostrar) {
  // Owned here, so every return below deletes the dialog. The same object is shown on each turn of
  // the loop, which is what keeps the typed texts.
  std::unique_ptr<TFormSelecImprimir> d(DialogoImpresion(marco, owner, resumen));
  for (;;) {
    if (d->exec() != QDialog::Accepted) return;
    // The colour bit was stored in the model when the dialog was accepted, and a draft has already
    // cleared it.
    enColor = (modelo.BitsColor & 2) ? 1 : 0;
    if (!EscribirPagina(*d, modelo)) return;
    if (!leer(*d)) {
      // Refused before OK; accepted otherwise, it is said here.
      dialogos_impresion::SeleccionDemasiadoLarga(d->EdAbrevHorarios, d->EdDepart);
      return;
    }
    d->hide();
    // Lets the screen repaint without the dialog before the report is built, which holds up the
    // event loop.
    QApplication::processEvents();
    const TVistaHorarios r = mostrar();
    if (r == TVistaHorarios::Mostrada || r == TVistaHorarios::Fallo) return;
    // A sheet too small: said, and the dialog back on the paper.
    QWidget* campo = r == TVistaHorarios::Rechazada ? d->CBTamPapel : CampoQueSelecciona(*d, resumen);
    // The second argument tells whether the dialog will come back after the message.
    AvisarNadaQueImprimir(r, campo != nullptr);
    if (!campo) return;
    // Picked up by showEvent when exec() shows the dialog again; focusing the field now, while the
    // dialog is hidden, would be too early.
    d->CampoAlVolver = campo;
    ArmarAlMostrar(d.get());
  }
}

}  // namespace

void ImprimirHorario(const TMarcoImpresion& marco, QWidget* owner) {
  // Comes before every early return, so that a selection from a previous print does not linger.
  ReiniciarSeleccionHorarios();
  const int tipo = marco.Pestana;
  if (tipo < HORARIO_PROF || tipo > HORARIO_AULA) return;
  TModeloCelda* modelo = ModeloEnUso(tipo);
  if (!modelo) return;
  ModeloImpresion = modelo;
  auto leer = [tipo](TFormSelecImprimir& d) {
    // Reset on every attempt: after an empty result the dialog comes back, and the new selection
    // must not mix with the previous one.
    ReiniciarSeleccionHorarios();
    SoloHorarioActual = d.CBHorActual->isChecked();
    HorarioDesde = DigitosIniciales(d.EdDesde->text());
    HorarioHasta = DigitosIniciales(d.EdHasta->text());
    // Stops at the first text that does not fit. The department is read for teachers only, as its
    // field is hidden for the other kinds.
    return PonerListaAbrevHorarios(AWin(d.EdAbrevHorarios->text())) &&
           (tipo != HORARIO_PROF || PonerDepartamentoHorarios(AWin(d.EdDepart->currentText())));
  };
  ImprimirConDialogo(marco, owner, false, *modelo, ImpresionEnColor, leer,
                     [tipo, &marco] { return MostrarHorarios(tipo, marco); });
}

void ImprimirHorarios(const TMarcoImpresion& marco, QWidget* owner) {
  // The overviews keep their own selection, model and colour flag, apart from those of
  // ImprimirHorario, but follow the same steps.
  ReiniciarSeleccionResumen();
  const int tipo = marco.Pestana;
  if (tipo < HORARIO_PROFES || tipo > HORARIO_AULAS) return;
  TModeloCelda* modelo = ModeloEnUso(tipo);
  if (!modelo) return;
  ModeloHorarios = modelo;
  auto leer = [tipo](TFormSelecImprimir& d) {
    ReiniciarSeleccionResumen();
    DesdeHorarios = DigitosIniciales(d.EdDesde->text());
    HastaHorarios = DigitosIniciales(d.EdHasta->text());
    return PonerAbrevHorarios(AWin(d.EdAbrevHorarios->text())) &&
           (tipo != HORARIO_PROFES || PonerDepartHorarios(AWin(d.EdDepart->currentText())));
  };
  ImprimirConDialogo(marco, owner, true, *modelo, ImpresionEnColorHorarios, leer, [tipo, &marco] {
    // Uses the rows the frame passes along, or the default ones for the tab when it passes none.
    return MostrarHorariosResumen(tipo, marco.Filas.empty() ? FilasPorDefecto(tipo) : marco.Filas,
                                  marco);
  });
}
