#include "generator/qt/generar.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "platform/ui/Ui.h"
#include <chrono>
#include <cstdio>
#include <ctime>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "generator/Hueco.h"
#include "generator/Modos.h"
#include "hosting/AlDia.h"
#include "generator/qt/Incidencias.h"
#include "generator/qt/IntroBoton.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/VerCamb.h"
#include "hosting/Marcos.h"
#include "model/DeshacerGeneracion.h"
#include "model/K.h"
#include "model/Regenerar.h"
#include "platform/dbase/Tabla.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Giro.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/text/Texto.h"
#include "storage/Archivo.h"
#include "storage/Principal.h"
#include "storage/modulo.h"

TFormGenerar* FormGenerar = nullptr;
int32_t PrimerClick = 0;
std::function<int(QWidget*)> MostrarConfGenAv2;

namespace {

constexpr const char* Seccion = "Generar";

QString W(const std::string& win1252) { return plat::QDeUtf8(plat::Win1252AUtf8(win1252)); }

double Reloj() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The coarse clock: a few nanoseconds to read against tens for Reloj, and
// behind it by at most its resolution plus a margin.
double RelojGrueso() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double RetrasoGrueso() {
  static const double retraso = [] {
    timespec r{};
    if (clock_getres(CLOCK_MONOTONIC_COARSE, &r) != 0) return 1e9;  // never trusted
    return static_cast<double>(r.tv_sec) + static_cast<double>(r.tv_nsec) * 1e-9 + 0.001;
  }();
  return retraso;
}

// The icon of a condition: one colour per choice image.
QIcon Icono(int imagen) {
  static const QColor colores[] = {Qt::lightGray, Qt::green,      Qt::darkGreen, Qt::blue,
                                   Qt::cyan,      Qt::darkYellow, Qt::magenta};
  QPixmap p(12, 12);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setBrush(colores[(imagen % 7 + 7) % 7]);
  g.setPen(Qt::black);
  g.drawEllipse(1, 1, 10, 10);
  return QIcon(p);
}

plat::dbase::TTable* TablaConfGen() { return DataMod ? &DataMod->TablaConfGen : nullptr; }

// The power numbers, each centred under its tick of the slider, wherever
// the layout puts the slider.
class TNumerosPotencia : public QWidget {
 public:
  TNumerosPotencia(QSlider* slider, QWidget* padre) : QWidget(padre), slider_(slider) {
    for (int v = slider->minimum(); v <= slider->maximum(); ++v) {
      auto* l = new QLabel(QString::number(v), this);
      l->setObjectName(QStringLiteral("LNumeroPotencia%1").arg(v));
      l->setAlignment(Qt::AlignCenter);
      etiquetas_.push_back(l);
    }
    setMinimumHeight(fontMetrics().height() + 2);
    slider->installEventFilter(this);
  }
  QLabel* Etiqueta(int v) const {
    const int i = v - slider_->minimum();
    return i >= 0 && i < static_cast<int>(etiquetas_.size()) ? etiquetas_[static_cast<std::size_t>(i)]
                                                              : nullptr;
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    Colocar();
  }
  void showEvent(QShowEvent* e) override {
    QWidget::showEvent(e);
    Colocar();
  }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == slider_ && (e->type() == QEvent::Resize || e->type() == QEvent::Move ||
                         e->type() == QEvent::StyleChange))
      Colocar();
    return QWidget::eventFilter(o, e);
  }

 private:
  // The centre of the handle at value v is where the style draws v's tick.
  int XMarca(int v) const {
    QStyleOptionSlider o;
    o.initFrom(slider_);
    o.orientation = slider_->orientation();
    o.minimum = slider_->minimum();
    o.maximum = slider_->maximum();
    o.sliderPosition = o.sliderValue = v;
    o.singleStep = slider_->singleStep();
    o.pageStep = slider_->pageStep();
    o.tickPosition = slider_->tickPosition();
    o.tickInterval = slider_->tickInterval();
    o.upsideDown = slider_->invertedAppearance() != (o.direction == Qt::RightToLeft);
    o.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    const QRect h =
        slider_->style()->subControlRect(QStyle::CC_Slider, &o, QStyle::SC_SliderHandle, slider_);
    const QPoint centro = slider_->mapTo(window(), h.center());
    return mapFrom(window(), centro).x();
  }
  void Colocar() {
    const QFontMetrics fm(font());
    for (int v = slider_->minimum(); v <= slider_->maximum(); ++v) {
      QLabel* l = Etiqueta(v);
      const int ancho = fm.horizontalAdvance(l->text()) + 8;
      l->setGeometry(XMarca(v) - ancho / 2, 0, ancho, height());
    }
  }

  QSlider* slider_;
  std::vector<QLabel*> etiquetas_;
};

// The row of the window's buttons. A run swaps Generar and Salir for Parar
// and Saltar Sesión: the row places the buttons shown itself, as a row
// layout would, so a swap never lays the whole window out again. Its size
// is that of the widest pair, whichever buttons show. The buttons sit on a
// page of their own, which a swap hides while it changes them.
class TFilaBotones : public QWidget {
 public:
  explicit TFilaBotones(QWidget* padre) : QWidget(padre), pagina_(new QWidget(this)) {
    pagina_->setObjectName("PaginaBotones");
    pagina_->installEventFilter(this);
  }
  // The buttons' parent.
  QWidget* Pagina() const { return pagina_; }
  void Anadir(QPushButton* b) { botones_.push_back(b); }
  QSize sizeHint() const override {
    const auto suma = [this](std::initializer_list<std::size_t> cuales) {
      QSize t;
      for (std::size_t i : cuales) {
        if (i >= botones_.size()) continue;
        const QSize h = botones_[i]->sizeHint();
        t = QSize(t.width() + h.width() + (t.width() > 0 ? Espacio() : 0), std::max(t.height(), h.height()));
      }
      return t;
    };
    return suma({0, 3}).expandedTo(suma({1, 2}));
  }
  QSize minimumSizeHint() const override { return sizeHint(); }
  // Places the buttons shown, the space shared out evenly.
  void Colocar() {
    pagina_->setGeometry(rect());
    std::vector<QPushButton*> vistos;
    for (QPushButton* b : botones_)
      if (!b->isHidden()) vistos.push_back(b);
    const int n = static_cast<int>(vistos.size());
    if (n == 0) return;
    const int libre = width() - Espacio() * (n - 1);
    int x = 0;
    for (int i = 0; i < n; ++i) {
      const int ancho = i == n - 1 ? width() - x : libre / n;
      vistos[static_cast<std::size_t>(i)]->setGeometry(x, 0, ancho, height());
      x += ancho + Espacio();
    }
  }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::LayoutRequest) return QWidget::event(e);
    Medir();
    return true;
  }
  // A button's new text asks its page to lay it out again.
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == pagina_ && e->type() == QEvent::LayoutRequest) Medir();
    return QWidget::eventFilter(o, e);
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    Colocar();
  }

 private:
  void Medir() {
    // A new text may change what the row needs; a swap does not.
    const QSize h = sizeHint();
    if (h != medida_) {
      medida_ = h;
      updateGeometry();
    }
    Colocar();
  }
  int Espacio() const {
    const int e = style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
    return e >= 0 ? e : 6;
  }
  QWidget* pagina_;
  std::vector<QPushButton*> botones_;
  QSize medida_;
};

// True when no number box of `ventana` the user can type into shows what it
// cannot hold.
bool GirosEnRango(const QWidget& ventana) {
  const auto giros = ventana.findChildren<plat::TGiro*>();
  return std::all_of(giros.begin(), giros.end(), [&ventana](const plat::TGiro* g) {
    return g->hasAcceptableInput() || !g->isVisibleTo(&ventana) || !g->isEnabled() || g->isReadOnly();
  });
}

}  // namespace

// ---------------------------------------------------------------- clocks

void TRelojGenerar::Iniciar(double ahora) {
  acumulado_ = 0;
  inicio_ = ahora;
  enMarcha_ = true;
}

void TRelojGenerar::Parar(double ahora) {
  if (enMarcha_) acumulado_ += ahora - inicio_;
  enMarcha_ = false;
}

void TRelojGenerar::Seguir(double ahora) {
  if (enMarcha_) return;
  inicio_ = ahora;
  enMarcha_ = true;
}

double TRelojGenerar::Lectura(double ahora) const {
  return acumulado_ + (enMarcha_ ? ahora - inicio_ : 0);
}

void TRelojGenerar::Mostrar(double ahora) {
  if (!etiqueta_) return;
  const long s = static_cast<long>(Lectura(ahora));
  char b[32];
  std::snprintf(b, sizeof b, "%02ld:%02ld:%02ld", (s / 3600) % 24, (s / 60) % 60, s % 60);
  etiqueta_->setText(QString::fromLatin1(b));
}

// ---------------------------------------------------------------- the window

TFormGenerar::TFormGenerar(QWidget* propietario)
    : QDialog(propietario), relojTotal_(nullptr), relojSesion_(nullptr) {
  setObjectName("FormGenerar");
  Ahora = Reloj;
  Construir();
  relojTotal_ = TRelojGenerar(OvcClockTotal);
  relojSesion_ = TRelojGenerar(OvcClockSesion);
  FormGenerar = this;
  InstalarAnfitrion(this);
  FormCreate();
}

TFormGenerar::~TFormGenerar() {
  if (!cerrada_) FormClose();
  InstalarAnfitrion(nullptr);
  if (FormGenerar == this) FormGenerar = nullptr;
}

void TFormGenerar::Construir() {
  setWindowTitle(QStringLiteral("Generar"));
  setWindowFlag(Qt::FramelessWindowHint, true);
  resize(753, 535);
  auto etiqueta = [this](const char* nombre, const char* texto) {
    auto* l = new QLabel(plat::QDeUtf8(texto), this);
    l->setObjectName(nombre);
    return l;
  };
  auto boton = [this](const char* nombre, const char* texto) {
    auto* b = new QPushButton(plat::QDeUtf8(texto), this);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    return b;
  };
  auto giro = [this](const char* nombre, int maximo, int paso) {
    auto* s = new plat::TGiro(this);
    s->setObjectName(nombre);
    s->setRange(0, maximo);
    s->setSingleStep(paso);
    return s;
  };

  auto* raiz = new QHBoxLayout(this);
  auto* izquierda = new QVBoxLayout;
  raiz->addLayout(izquierda, 1);
  TreeCondiciones = new QTreeWidget(this);
  TreeCondiciones->setObjectName("TreeCondiciones");
  TreeCondiciones->setHeaderHidden(true);
  TreeCondiciones->setFixedHeight(144);
  izquierda->addWidget(TreeCondiciones);

  LPotencia = etiqueta("LPotencia", "Potencia:");
  TrackBarPotencia = new QSlider(Qt::Horizontal, this);
  TrackBarPotencia->setObjectName("TrackBarPotencia");
  TrackBarPotencia->setRange(1, 6);
  TrackBarPotencia->setSingleStep(1);
  TrackBarPotencia->setPageStep(1);
  TrackBarPotencia->setTickPosition(QSlider::TicksBelow);
  TrackBarPotencia->setValue(2);
  LNumerosPotencia = new TNumerosPotencia(TrackBarPotencia, this);
  LNumerosPotencia->setObjectName("LNumerosPotencia");
  izquierda->addWidget(LPotencia);
  izquierda->addWidget(TrackBarPotencia);
  izquierda->addWidget(LNumerosPotencia);

  auto* limites = new QGridLayout;
  LTiempoMaxSesion = etiqueta("LTiempoMaxSesion", "Tiempo máximo por sesión (en minutos):");
  EdTiempoMaxSesion = giro("EdTiempoMaxSesion", 1000, 1);
  LSinLimite = etiqueta("LSinLimite", "( 0 - Sin límite de tiempo)");
  LTiempoParada = etiqueta("LTiempoParada", "Tiempo de parada (en segundos):");
  EdTiempoParada = giro("EdTiempoParada", 1000, 1);
  EdTiempoParada->setValue(10);
  LMaxCombi = etiqueta("LMaxCombi", "Número  máximo  de combinaciones:");
  EdMaxCombi = giro("EdMaxCombi", 200, 10);
  LSinLimite2 = etiqueta("LSinLimite2", "( 0 - Sin límite)");
  limites->addWidget(LTiempoMaxSesion, 0, 0);
  limites->addWidget(EdTiempoMaxSesion, 0, 1);
  limites->addWidget(LSinLimite, 1, 0, 1, 2);
  limites->addWidget(LTiempoParada, 2, 0);
  limites->addWidget(EdTiempoParada, 2, 1);
  limites->addWidget(LMaxCombi, 3, 0);
  limites->addWidget(EdMaxCombi, 3, 1);
  limites->addWidget(LSinLimite2, 4, 0, 1, 2);
  izquierda->addLayout(limites);

  CBGenAvanzada = new QCheckBox(QStringLiteral("Generación avanzada"), this);
  CBGenAvanzada->setObjectName("CBGenAvanzada");
  CBGenAvanzada->setChecked(true);
  izquierda->addWidget(CBGenAvanzada);
  BConfGenAv = boton("BConfGenAv", "Modificar &configuraciones");
  izquierda->addWidget(BConfGenAv);
  wwDBEditConfGen = new QLineEdit(this);
  wwDBEditConfGen->setObjectName("wwDBEditConfGen");
  wwDBEditConfGen->setReadOnly(true);
  izquierda->addWidget(wwDBEditConfGen);
  wwDBNavigatorConfGen = new plat::TDBNavigator(this);
  wwDBNavigatorConfGen->setObjectName("wwDBNavigatorConfGen");
  wwDBNavigatorConfGen->SetBotones({plat::TBotonNavegador::nbFirst, plat::TBotonNavegador::nbPrior,
                                    plat::TBotonNavegador::nbNext, plat::TBotonNavegador::nbLast});
  izquierda->addWidget(wwDBNavigatorConfGen);
  izquierda->addStretch(1);

  auto* derecha = new QVBoxLayout;
  raiz->addLayout(derecha, 2);
  fcLabel2 = etiqueta("fcLabel2", "MORBELAN E-19");
  QFont grande = fcLabel2->font();
  grande.setBold(true);
  grande.setPointSize(14);
  fcLabel2->setFont(grande);
  fcLabel2->setAlignment(Qt::AlignCenter);
  derecha->addWidget(fcLabel2);
  labTextoGen = etiqueta("labTextoGen", "");
  QFont texto(QStringLiteral("Liberation Sans"));
  texto.setPointSize(16);
  labTextoGen->setFont(texto);
  labTextoGen->setAlignment(Qt::AlignCenter);
  labTextoGen->setWordWrap(true);
  // What a run writes in its labels never moves the rest of the window: a
  // new text repaints the label alone.
  labTextoGen->setFixedHeight(std::max(110, QFontMetrics(texto).lineSpacing() * 5 + 8));
  derecha->addWidget(labTextoGen);

  auto* cuentas = new QGridLayout;
  LTotSes = etiqueta("LTotSes", "Total:");
  LActSes = etiqueta("LActSes", "Actual:");
  LSinColSes = etiqueta("LSinColSes", "Sin colocar:");
  LMemDisp = etiqueta("LMemDisp", "Memoria ocupada:");
  LCombEncontradas = etiqueta("LCombEncontradas", "Combinaciones encontradas:");
  labTotSes = etiqueta("labTotSes", "");
  labActSes = etiqueta("labActSes", "");
  labSinColSes = etiqueta("labSinColSes", "");
  labMemDisp = etiqueta("labMemDisp", "");
  labCombEncontradas = etiqueta("labCombEncontradas", "");
  QLabel* nombres[] = {LTotSes, LActSes, LSinColSes, LMemDisp, LCombEncontradas};
  QLabel* valores[] = {labTotSes, labActSes, labSinColSes, labMemDisp, labCombEncontradas};
  const int anchoCifras = fontMetrics().horizontalAdvance(QStringLiteral("000000000"));
  for (int i = 0; i < 5; ++i) {
    cuentas->addWidget(nombres[i], i, 0);
    cuentas->addWidget(valores[i], i, 1);
    valores[i]->setFixedWidth(anchoCifras);
  }
  LPot = etiqueta("LPot", "Potencia:");
  LPond = etiqueta("LPond", "Ponderación:");
  LAlter = etiqueta("LAlter", "Alternancia:");
  LContig = etiqueta("LContig", "Contigüidad:");
  LPrefer = etiqueta("LPrefer", "Preferencias:");
  LProhib = etiqueta("LProhib", "Prohibiciones:");
  labPot = etiqueta("labPot", "");
  labPond = etiqueta("labPond", "");
  labAlter = etiqueta("labAlter", "");
  labContig = etiqueta("labContig", "");
  labPrefer = etiqueta("labPrefer", "");
  labProhib = etiqueta("labProhib", "");
  QLabel* niveles[] = {LPot, LPond, LAlter, LContig, LPrefer, LProhib};
  QLabel* valoresNiveles[] = {labPot, labPond, labAlter, labContig, labPrefer, labProhib};
  for (int i = 0; i < 6; ++i) {
    cuentas->addWidget(niveles[i], i, 2);
    cuentas->addWidget(valoresNiveles[i], i, 3);
    valoresNiveles[i]->setFixedWidth(anchoCifras / 3);
  }
  derecha->addLayout(cuentas);

  auto* relojes = new QGridLayout;
  LClockTotal = etiqueta("LClockTotal", "Tiempo total");
  LClockSesion = etiqueta("LClockSesion", "Tiempo sesión actual");
  OvcClockTotal = etiqueta("OvcClockTotal", "00:00:00");
  OvcClockSesion = etiqueta("OvcClockSesion", "00:00:00");
  QFont digitos(QStringLiteral("Liberation Mono"));
  digitos.setPointSize(14);
  OvcClockTotal->setFont(digitos);
  OvcClockSesion->setFont(digitos);
  for (QLabel* l : {OvcClockTotal, OvcClockSesion})
    l->setFixedSize(QFontMetrics(digitos).horizontalAdvance(QStringLiteral("00:00:00")) + 8,
                    QFontMetrics(digitos).height() + 4);
  relojes->addWidget(LClockTotal, 0, 0);
  relojes->addWidget(LClockSesion, 0, 1);
  relojes->addWidget(OvcClockTotal, 1, 0);
  relojes->addWidget(OvcClockSesion, 1, 1);
  derecha->addLayout(relojes);
  derecha->addStretch(1);

  auto* fila = new TFilaBotones(this);
  fila->setObjectName("FilaBotones");
  fila->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto botonFila = [fila](const char* nombre, const char* texto) {
    auto* b = new QPushButton(plat::QDeUtf8(texto), fila->Pagina());
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    fila->Anadir(b);
    return b;
  };
  BGenerar = botonFila("BGenerar", "&Generar");
  BParar = botonFila("BParar", "&Parar");
  BSigSes = botonFila("BSigSes", "S&altar Sesión");
  BSalir = botonFila("BSalir", "&Salir");
  filaBotones_ = fila;
  derecha->addWidget(fila);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(1000);

  // A run starts with what the boxes show, never with the value Qt would
  // put back behind a number out of range.
  connect(BGenerar, &QPushButton::clicked, this, [this] {
    if (plat::ComprobarGiros(this)) BGenerarClick();
  });
  connect(BParar, &QPushButton::clicked, this, [this] { BPararClick(); });
  connect(BSigSes, &QPushButton::clicked, this, [this] { BSigSesClick(); });
  connect(BSalir, &QPushButton::clicked, this, [this] { BSalirClick(); });
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(CBGenAvanzada, &QCheckBox::clicked, this, [this] { CBGenAvanzadaClick(); });
  connect(BConfGenAv, &QPushButton::clicked, this, [this] { BConfGenAvClick(); });
  connect(TreeCondiciones, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* i, int) {
    ControlCambiado();
    if (!mostrandoArbol_ && i->parent()) TreeCondicionesToggleCheckbox(i);
  });
  // A change of any control is read before the next session.
  connect(TrackBarPotencia, &QSlider::valueChanged, this, [this] { ControlCambiado(); });
  for (QSpinBox* e : {EdTiempoMaxSesion, EdTiempoParada, EdMaxCombi})
    connect(e, &QSpinBox::valueChanged, this, [this] { ControlCambiado(); });
  connect(CBGenAvanzada, &QCheckBox::toggled, this, [this] { ControlCambiado(); });
}

QLabel* TFormGenerar::NumeroPotencia(int v) const {
  return static_cast<TNumerosPotencia*>(LNumerosPotencia)->Etiqueta(v);
}

void TFormGenerar::FormCreate() {
  for (QLabel* l : {labTextoGen, labTotSes, labActSes, labSinColSes, labMemDisp, labCombEncontradas,
                    labPond, labAlter, labContig, labPrefer, labProhib, labPot})
    l->clear();
  TControlesGenerar c;
  ControlesDeAjustes(c);
  PonerControles(c, false);
  CrearArbolCondiciones();
  // Switching the box runs its click handler, which reloads the tree of the mode.
  if (CBGenAvanzada->isChecked() != (ConfGenerar.GeneracionAvanzada != 0)) {
    CBGenAvanzada->setChecked(ConfGenerar.GeneracionAvanzada != 0);
    CBGenAvanzadaClick();
  }
  BParar->hide();
  BSigSes->hide();
  IniciarVentanaGenerar();
  // Both single-session modes act on the stored session: the frames' Mover
  // stores the cell's session before it asks for the run.
  SesionEditadaPoner = SesionEditadaMover = SesionEditada;
  Timer1->start();
  relojTotal_.Parar(T());
  relojSesion_.Parar(T());
  ProcesarMensajesGenerar();
  if (DataMod) {
    try {
      if (!DataMod->TablaGrup.Active()) DataMod->TablaGrup.Open();
      RellenarOrdenGrupos(DataMod->TablaGrup);
    } catch (const std::exception&) {
      RellenarOrdenGrupos(DataMod->TablaGrup);  // a missing table leaves the order empty
    }
  }
  if (plat::dbase::TTable* t = TablaConfGen()) {
    try {
      if (!t->Active()) {
        t->Open();
        abrioConfGen_ = true;
        // The row of the weights in force, when one has them: opening must
        // not replace the saved weights with the first row's.
        if (!BuscarFilaPesos(*t, PesosConfGen)) t->First();
      }
      wwDBNavigatorConfGen->SetTabla(t);
      enlaceConfGen_ = t->AnadirEnlace([this](plat::dbase::TTable&, plat::dbase::TField*) { MostrarConfGen(); });
      MostrarConfGen();
    } catch (const std::exception&) {
      wwDBNavigatorConfGen->SetTabla(nullptr);
    }
  }
  BConfGenAv->setEnabled(static_cast<bool>(MostrarConfGenAv2));
}

void TFormGenerar::MostrarConfGen() {
  ControlCambiado();
  plat::dbase::TTable* t = TablaConfGen();
  if (!t || !t->Active() || t->IsEmpty()) {
    wwDBEditConfGen->clear();
    return;
  }
  wwDBEditConfGen->setText(W(t->FieldByName("DESCRIP").AsString()));
}

void TFormGenerar::FormClose() {
  if (cerrada_) return;
  cerrada_ = true;
  LeerConfiguracion();
  Timer1->stop();
  relojTotal_.Parar(T());
  relojSesion_.Parar(T());
  ClavesPendientes = 1;
  if (plat::dbase::TTable* t = TablaConfGen()) {
    if (enlaceConfGen_) t->QuitarEnlace(enlaceConfGen_);
    enlaceConfGen_ = 0;
    wwDBNavigatorConfGen->SetTabla(nullptr);
    if (abrioConfGen_ && t->Active()) t->Close();
  }
  if (MarcoSoluc) MarcoSoluc->Refrescar();
}

void TFormGenerar::done(int r) {
  FormClose();
  QDialog::done(r);
}

void TFormGenerar::reject() { BSalirClick(); }

bool TFormGenerar::event(QEvent* e) {
  if (e->type() == QEvent::WindowBlocked) SostenerRelojes(true);
  if (e->type() == QEvent::WindowUnblocked) SostenerRelojes(false);
  return QDialog::event(e);
}

void TFormGenerar::SostenerRelojes(bool sostener) {
  const double ahora = T();
  if (sostener) {
    totalSostenido_ = totalSostenido_ || relojTotal_.EnMarcha();
    sesionSostenido_ = sesionSostenido_ || relojSesion_.EnMarcha();
    relojTotal_.Parar(ahora);
    relojSesion_.Parar(ahora);
    relojTotal_.Mostrar(ahora);
    relojSesion_.Mostrar(ahora);
    return;
  }
  if (totalSostenido_) relojTotal_.Seguir(ahora);
  if (sesionSostenido_) relojSesion_.Seguir(ahora);
  totalSostenido_ = sesionSostenido_ = false;
}

void TFormGenerar::closeEvent(QCloseEvent* e) {
  if (corriendo_) {
    // The run is on the stack: it stops first and the window closes after.
    e->ignore();
    BSalirClick();
    return;
  }
  QDialog::closeEvent(e);
}

void TFormGenerar::keyPressEvent(QKeyEvent* e) {
  if (!IntroEnBoton(this, e)) QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------- buttons

void TFormGenerar::BGenerarClick() {
  // The buttons show again while a search still lets messages through; a
  // second run must not start inside the first.
  if (corriendo_) return;
  if (PrimerClick) {
    PrimerClick = 0;
    relojTotal_.Iniciar(T());
  }
  ++corriendo_;
  // The first paint of the run, the buttons just swapped included, waits
  // like the others.
  ultimoPintado_ = Reloj();
  pintado_ = false;
  // The run's first check turns the loop (its paints held like the others):
  // the buttons and keys answer from the start, not from the first interval.
  ultimosMensajes_ = -1;
  // Every run reads the window's settings afresh before its first session.
  lecturaGuardada_ = false;
  const int32_t terminados = RunsTerminados;
  {
    // The data frame, held still from the run's first paint (AquietarMarco),
    // paints again once, as the run left it, when the run stands still.
    struct TSoltarMarco {
      QPointer<QWidget>& marco;
      ~TSoltarMarco() {
        if (marco) marco->setUpdatesEnabled(true);
        marco = nullptr;
      }
    } soltar{marcoQuieto_};
    GenerarClick();
  }
  --corriendo_;
  // A run stopped before its end: the last progress counted every session
  // below the one being placed as unplaced, some of which were placed with
  // their rings; the window shows what is really left.
  if (RunsTerminados == terminados && totalProgreso_ > 0)
    PonerNumero(labSinColSes, SesionesSinColocar());
  // What the run left to show, shown now that it stands still; the
  // timetable behind too, which still showed the lessons as they were
  // before the run.
  Pintar(true);
  sesionVista_ = sesionEscrita_;
  if (MarcoSoluc && !cerrarPendiente_) MarcoSoluc->Refrescar();
  if (cerrarPendiente_) {
    cerrarPendiente_ = false;
    done(2);
  }
}

void TFormGenerar::BPararClick() { PararClick(); }

void TFormGenerar::BSigSesClick() {
  // The press skips the session the window names. When that one has ended
  // before the press is handled, nothing is skipped (never a later session
  // the user has not seen) and the window shows the one now placed.
  if (corriendo_ && sesionVista_ != sesionProgreso_) {
    Pintar(true);
    return;
  }
  SaltarClick();
}

void TFormGenerar::BSalirClick() {
  SalirClick();
  if (corriendo_) {
    PararClick();
    cerrarPendiente_ = true;
    return;
  }
  done(2);
}

void TFormGenerar::Timer1Timer() {
  const double ahora = T();
  relojTotal_.Mostrar(ahora);
  relojSesion_.Mostrar(ahora);
  const double t = ConfGenerar.Colocando == 0 ? 1.0 : ConfGenerar.SegundosParada;
  // The per-session limit acts only on a session being placed.
  if (ConfGenerar.MinutosPorSesion > 0 && corriendo_ && relojSesion_.EnMarcha() &&
      relojSesion_.Lectura(ahora) > ConfGenerar.MinutosPorSesion * 60.0)
    SaltarClick();  // the session clock is the current session's
  // A run stopped by itself waits while a box is being corrected, rather
  // than go on with the value the box no longer shows.
  if (!corriendo_ && GirosEnRango(*this) && ReanudarParada(relojTotal_.Lectura(ahora), t)) BGenerarClick();
}

// ---------------------------------------------------------------- settings

TControlesGenerar TFormGenerar::Controles() const {
  TControlesGenerar c;
  c.Potencia = TrackBarPotencia->value();
  c.Arbol = arbol_;
  c.Minutos = EdTiempoMaxSesion->value();
  c.Combinaciones = EdMaxCombi->value();
  c.Segundos = EdTiempoParada->value();
  c.Avanzada = CBGenAvanzada->isChecked();
  return c;
}

void TFormGenerar::PonerControles(const TControlesGenerar& c, bool conArbol) {
  TrackBarPotencia->setValue(c.Potencia);
  EdTiempoMaxSesion->setValue(c.Minutos);
  EdMaxCombi->setValue(c.Combinaciones);
  EdTiempoParada->setValue(c.Segundos);
  if (conArbol) {
    arbol_ = c.Arbol;
    MostrarArbol();
  }
}

void TFormGenerar::MostrarArbol() {
  mostrandoArbol_ = true;
  TreeCondiciones->clear();
  for (const TNodoCondicion& n : arbol_) {
    auto* nodo = new QTreeWidgetItem(TreeCondiciones, QStringList{W(n.Titulo)});
    nodo->setData(0, Qt::UserRole, W(n.Clave));
    nodo->setIcon(0, Icono(n.Imagen));
    for (std::size_t k = 0; k < n.Hijos.size(); ++k) {
      auto* h = new QTreeWidgetItem(nodo, QStringList{W(n.Hijos[k])});
      h->setFlags(h->flags() | Qt::ItemIsUserCheckable);
      h->setCheckState(0, static_cast<int>(k) == n.Marcado ? Qt::Checked : Qt::Unchecked);
    }
  }
  TreeCondiciones->collapseAll();
  mostrandoArbol_ = false;
}

void TFormGenerar::TreeCondicionesToggleCheckbox(QTreeWidgetItem* hijo) {
  QTreeWidgetItem* padre = hijo ? hijo->parent() : nullptr;
  if (!padre) return;
  const int i = TreeCondiciones->indexOfTopLevelItem(padre);
  const int k = padre->indexOfChild(hijo);
  if (i < 0 || i >= static_cast<int>(arbol_.size())) return;
  TNodoCondicion& n = arbol_[static_cast<std::size_t>(i)];
  if (hijo->checkState(0) == Qt::Checked) {
    MarcarHijo(n, k);
  } else if (n.Marcado == k) {
    n.Marcado = -1;  // cleared by hand: the node keeps its settings
  }
  // The choices are exclusive.
  mostrandoArbol_ = true;
  for (int j = 0; j < padre->childCount(); ++j)
    padre->child(j)->setCheckState(0, j == n.Marcado ? Qt::Checked : Qt::Unchecked);
  padre->setIcon(0, Icono(n.Imagen));
  mostrandoArbol_ = false;
}

void TFormGenerar::ModoAvanzado(bool avanzada) {
  for (QWidget* w : std::initializer_list<QWidget*>{BConfGenAv, LCombEncontradas, labCombEncontradas,
                                                     wwDBEditConfGen, wwDBNavigatorConfGen, LMaxCombi,
                                                     EdMaxCombi, LSinLimite2})
    w->setVisible(avanzada);
  TreeCondiciones->setFixedHeight(avanzada ? 144 : 177);
}

void TFormGenerar::CrearArbolCondiciones() {
  const bool avanzada = CBGenAvanzada->isChecked();
  ModoAvanzado(avanzada);
  arbol_ = CargarArbolCondiciones(DataMod ? DataMod->DirPrograma() : DirPrograma, avanzada);
  TitularArbol(arbol_);
  AjustesAArbol(arbol_);
  MostrarArbol();
}

void TFormGenerar::LeerConfiguracion() {
  // During a run the placement reads the settings before every session; the
  // controls are read again only when one of them changed since the last
  // reading, which gave these same settings.
  if (corriendo_ && !controlesCambiados_) {
    // Reading the same controls over what the last reading left writes
    // the same values again.
    if (LecturaVigente()) return;
    ::LeerConfiguracion(leidos_);
    if (hayPesosLeidos_) std::copy(pesosLeidos_, pesosLeidos_ + NUM_PESOS, PesosConfGen);
    GuardarLectura();
    return;
  }
  TControlesGenerar c = Controles();
  // What this reading puts back into the controls is no change of theirs.
  const bool leyendo = leyendo_;
  leyendo_ = true;
  struct Fin {
    bool& f;
    bool v;
    ~Fin() { f = v; }
  } fin{leyendo_, leyendo};
  // Collapsing lays the tree out again, even when nothing was open.
  for (int i = 0; i < TreeCondiciones->topLevelItemCount(); ++i) {
    if (!TreeCondiciones->topLevelItem(i)->isExpanded()) continue;
    TreeCondiciones->collapseAll();
    break;
  }
  const bool antes = c.Avanzada;
  ::LeerConfiguracion(c);
  PonerControles(c, false);
  arbol_ = c.Arbol;
  // Checking "Mitad de hora" back may have changed a choice.
  for (std::size_t i = 0; i < arbol_.size() && static_cast<int>(i) < TreeCondiciones->topLevelItemCount(); ++i) {
    QTreeWidgetItem* p = TreeCondiciones->topLevelItem(static_cast<int>(i));
    mostrandoArbol_ = true;
    for (int j = 0; j < p->childCount(); ++j)
      p->child(j)->setCheckState(0, j == arbol_[i].Marcado ? Qt::Checked : Qt::Unchecked);
    mostrandoArbol_ = false;
  }
  if (c.Avanzada && !antes) {
    CBGenAvanzada->setChecked(true);
    CBGenAvanzadaClick();
  }
  hayPesosLeidos_ = false;
  if (plat::dbase::TTable* t = TablaConfGen()) hayPesosLeidos_ = LeerPesosFila(*t);
  std::copy(PesosConfGen, PesosConfGen + NUM_PESOS, pesosLeidos_);
  leidos_ = std::move(c);
  // Switching to advanced mode rebuilt the tree: read it all next time.
  controlesCambiados_ = leidos_.Avanzada && !antes;
  if (corriendo_) GuardarLectura();
}

void TFormGenerar::GuardarLectura() {
  static_assert(std::is_trivially_copyable_v<TConfGenerar>);
  std::memcpy(static_cast<void*>(&confLeida_), &ConfGenerar, sizeof ConfGenerar);
  combinacionesLeidas_ = MaxCombinaciones;
  mitadHoraLeida_ = SesionesMitadHora;
  mediasHorasLeidas_ = MediasHoras;
  std::copy(PesosConfGen, PesosConfGen + NUM_PESOS, pesosVigentes_);
  modoLeido_ = ModoGenerar;
  lecturaGuardada_ = true;
}

bool TFormGenerar::LecturaVigente() const {
  return lecturaGuardada_ && std::memcmp(&confLeida_, &ConfGenerar, sizeof ConfGenerar) == 0 &&
         combinacionesLeidas_ == MaxCombinaciones && mitadHoraLeida_ == SesionesMitadHora &&
         mediasHorasLeidas_ == MediasHoras &&
         std::equal(PesosConfGen, PesosConfGen + NUM_PESOS, pesosVigentes_) &&
         modoLeido_ == ModoGenerar;
}

void TFormGenerar::CBGenAvanzadaClick() {
  if (!CBGenAvanzada->isChecked())
    ConfGenerar.MostrarCambios = 0;
  else
    LeerConfiguracion();
  CrearArbolCondiciones();
}

void TFormGenerar::BConfGenAvClick() {
  if (!MostrarConfGenAv2) return;
  MostrarConfGenAv2(this);
  if (plat::dbase::TTable* t = TablaConfGen()) LeerPesosFila(*t);
  MostrarConfGen();
}

void TFormGenerar::AjustarConfGen() {
  TVentanaAnfitriona* v = VentanaAnfitriona();
  TEleccionAsistente e;
  if (v && v->TomarEleccionAsistente(e.opcion, e.mostrarCambios)) AjustarConfGen(e);
}

void TFormGenerar::AjustarConfGen(const TEleccionAsistente& e) {
  TreeCondiciones->collapseAll();
  const bool avanzada = e.opcion != ASIST_PRUEBA;
  if (CBGenAvanzada->isChecked() != avanzada) {
    CBGenAvanzada->setChecked(avanzada);
    CBGenAvanzadaClick();
  }
  TControlesGenerar c = Controles();
  AplicarPresetAsistente(c, e.opcion, e.mostrarCambios);
  PonerControles(c, true);
  if (plat::dbase::TTable* t = TablaConfGen()) {
    try {
      const TPresetAsistente& p = PresetAsistente(e.opcion);
      if (!t->Active()) {
        t->Open();
        abrioConfGen_ = true;
      }
      SituarFilaPesos(*t, p.pesos, plat::Utf8AWin1252(p.descripcion));
      LeerPesosFila(*t);
      MostrarConfGen();
    } catch (const std::exception& ex) {
      Mensaje(ex.what(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    }
  }
}

// ---------------------------------------------------------------- the host

TFormGenerar::TPendiente& TFormGenerar::Pendiente(QLabel* etiqueta) {
  for (TPendiente& p : pendientes_)
    if (p.etiqueta == etiqueta) return p;
  TPendiente& p = pendientes_.emplace_back();
  p.etiqueta = etiqueta;
  return p;
}

void TFormGenerar::Poner(QLabel* etiqueta, const QString& texto) {
  TPendiente& p = Pendiente(etiqueta);
  p.tipo = TPendiente::Texto;
  p.texto = texto;
}

void TFormGenerar::PonerNumero(QLabel* etiqueta, int32_t numero) {
  TPendiente& p = Pendiente(etiqueta);
  p.tipo = TPendiente::Numero;
  p.numero = numero;
}

void TFormGenerar::PonerCrudo(QLabel* etiqueta, const std::string& win1252) {
  TPendiente& p = Pendiente(etiqueta);
  p.tipo = TPendiente::Crudo;
  p.crudo = win1252;
}

void TFormGenerar::Pintar(bool forzar) {
  const double ahora = Reloj();
  if (!forzar && ultimoPintado_ >= 0 && ahora - ultimoPintado_ < IntervaloPintado) return;
  ultimoPintado_ = ahora;
  pintado_ = true;
  if (memoria_ >= 0) {
    labMemDisp->setText(QString::number(memoria_ * 100));
    memoria_ = -1;
  }
  for (const TPendiente& p : pendientes_) {
    if (p.etiqueta == labTextoGen) sesionEscrita_ = sesionProgreso_;
    const QString texto = p.tipo == TPendiente::Numero ? QString::number(p.numero)
                          : p.tipo == TPendiente::Crudo ? W(p.crudo)
                                                        : p.texto;
    p.etiqueta->setText(texto);
  }
  pendientes_.clear();
  if (medidorTotal_ >= 0) {
    plat::ui().Medidor(medidorPosicion_, medidorTotal_);
    medidorPosicion_ = medidorTotal_ = -1;
  }
  relojTotal_.Mostrar(T());
  relojSesion_.Mostrar(T());
}

void TFormGenerar::ProcesarMensajes(int64_t memoriaBusqueda) {
  memoria_ = memoriaBusqueda;
  // The search asks on every second check of a ring, thousands of times a
  // second; running the message loop costs more than the check. Every
  // IntervaloMensajes is enough for the buttons and the timer to answer at
  // once.
  // Reading the exact clock at every ask costs more than the ask: the
  // coarse one is enough to space the turns, a few milliseconds either way,
  // unless its resolution is too coarse for the interval.
  const double ahora = RetrasoGrueso() < IntervaloMensajes ? RelojGrueso() : Reloj();
  if (ultimosMensajes_ >= 0 && ahora - ultimosMensajes_ < IntervaloMensajes) return;
  ultimosMensajes_ = ahora;
  Pintar(false);
  if (!pintado_) {
    TurnoSinPintar();
    return;
  }
  pintado_ = false;
  AquietarMarco();
  // What changed since the last paint is painted here, with the buttons
  // and the timer. A press handled here was made before this paint.
  QCoreApplication::processEvents();
  sesionVista_ = sesionEscrita_;
}

void TFormGenerar::AquietarMarco() {
  // The data frame lies behind this modal window and the run renumbers what
  // its grids show: painting it at every paint of the run would cost more
  // than the window's own labels. Only a run that paints holds it, since
  // holding it walks all its widgets, twice.
  if (!corriendo_ || marcoQuieto_ || !MarcoDatos || !MarcoDatos->updatesEnabled()) return;
  marcoQuieto_ = MarcoDatos;
  marcoQuieto_->setUpdatesEnabled(false);
}

void TFormGenerar::TurnoSinPintar() {
  // A paint of a window flushes it whole to the display: on an X server
  // the first one of a run costs more than a short run's search. The
  // paint requests of this turn are queued again, and a message box or
  // dialog opened from this turn paints as usual.
  nivelRetenido_ = QThread::currentThread()->loopLevel();
  retenerPintado_ = true;
  qApp->installEventFilter(this);
  QCoreApplication::processEvents();
  qApp->removeEventFilter(this);
  retenerPintado_ = false;
  for (const auto& [w, tipo] : retenidas_)
    if (w) QCoreApplication::postEvent(w, new QEvent(tipo), Qt::LowEventPriority);
  retenidas_.clear();
}

bool TFormGenerar::eventFilter(QObject* o, QEvent* e) {
  const QEvent::Type tipo = e->type();
  if (!retenerPintado_ || !o->isWidgetType() ||
      (tipo != QEvent::UpdateRequest && tipo != QEvent::LayoutRequest && tipo != QEvent::Timer) ||
      QThread::currentThread()->loopLevel() != nivelRetenido_)
    return QDialog::eventFilter(o, e);
  auto* w = static_cast<QWidget*>(o);
  // The data frame, behind this modal window, also waits to lay its grids
  // out again after what the run changed in them: its timers fire again
  // (a timer's event eaten leaves it running) and its layouts are asked
  // again, at the next paint or the run's end.
  if (tipo != QEvent::UpdateRequest && !(MarcoDatos && (w == MarcoDatos || MarcoDatos->isAncestorOf(w))))
    return QDialog::eventFilter(o, e);
  if (tipo != QEvent::Timer &&
      std::find_if(retenidas_.begin(), retenidas_.end(),
                   [&](const auto& r) { return r.first == w && r.second == tipo; }) == retenidas_.end())
    retenidas_.emplace_back(w, tipo);
  return true;
}

void TFormGenerar::MostrarProgreso(const TProgreso& p) {
  totalProgreso_ = p.Total;
  sesionProgreso_ = p.Actual - 1;
  PonerNumero(labTotSes, p.Total);
  PonerNumero(labActSes, p.Actual);
  PonerNumero(labCombEncontradas, 0);
  PonerNumero(labSinColSes, p.SinColocar);
  PonerCrudo(labTextoGen, p.Titulo);
  // The status bar's meter follows the sessions placed, painted with the labels.
  if (p.Total > 0) {
    medidorPosicion_ = std::clamp(p.Total - p.SinColocar, 0, p.Total);
    medidorTotal_ = p.Total;
  }
  Pintar(false);
}

void TFormGenerar::MostrarNiveles(const TNivelesRung& n) {
  // Asked for every session; the rung seldom changes between two.
  const auto igual = [](const TNivelesRung& a, const TNivelesRung& b) {
    return a.Potencia == b.Potencia && a.Ponderacion == b.Ponderacion && a.Alternancia == b.Alternancia &&
           a.Contiguidad == b.Contiguidad && a.Preferencias == b.Preferencias &&
           a.Prohibiciones == b.Prohibiciones;
  };
  if (hayNiveles_ && igual(n, niveles_)) return;
  hayNiveles_ = true;
  niveles_ = n;
  const auto sn = [](bool b) { return b ? QStringLiteral("S") : QStringLiteral("N"); };
  Poner(labPot, QString::number(n.Potencia));
  Poner(labPond, sn(n.Ponderacion));
  Poner(labAlter, sn(n.Alternancia));
  Poner(labContig, sn(n.Contiguidad));
  Poner(labPrefer, sn(n.Preferencias));
  Poner(labProhib, sn(n.Prohibiciones));
}

void TFormGenerar::MostrarNivelesAvanzada(int potencia) {
  hayNiveles_ = false;
  Poner(labPot, QString::number(potencia));
  for (QLabel* l : {labPond, labAlter, labContig, labPrefer, labProhib}) Poner(l, QString());
}

void TFormGenerar::MostrarCombinaciones(int32_t n) {
  Poner(labCombEncontradas, QString::number(n));
  Pintar(false);
}

void TFormGenerar::RelojSesion(bool enMarcha) {
  sesionSostenido_ = false;
  if (enMarcha)
    relojSesion_.Iniciar(T());
  else
    relojSesion_.Parar(T());
}

double TFormGenerar::RelojTotal() { return relojTotal_.Lectura(T()); }

void TFormGenerar::ParoRelojes() {
  totalSostenido_ = sesionSostenido_ = false;
  relojTotal_.Parar(T());
  relojSesion_.Parar(T());
  relojTotal_.Mostrar(T());
  relojSesion_.Mostrar(T());
}

void TFormGenerar::MostrarBotones(bool generar, bool parar, bool saltar, bool salir) {
  // The search asks before every session; most of the time nothing changes.
  if (BGenerar->isHidden() != generar && BParar->isHidden() != parar &&
      BSigSes->isHidden() != saltar && BSalir->isHidden() != salir)
    return;
  auto* fila = static_cast<TFilaBotones*>(filaBotones_);
  QPushButton* const orden[] = {BGenerar, BParar, BSigSes, BSalir};
  const bool ver[] = {generar, parar, saltar, salir};
  // A button shown under the pointer asks the display where the pointer
  // is, a round trip each: two or more buttons shown change behind the
  // row's page, hidden, and the page is shown once.
  QWidget* pagina = fila->Pagina();
  int mostrados = 0;
  for (int i = 0; i < 4; ++i) mostrados += ver[i] && orden[i]->isHidden();
  const bool porPagina = mostrados > 1 && pagina->isVisible();
  int foco = -1;
  for (int i = 0; i < 4; ++i)
    if (orden[i] == focusWidget()) foco = i;
  if (porPagina) pagina->hide();
  for (int i = 0; i < 4; ++i)
    if (!ver[i]) orden[i]->hide();
  for (int i = 0; i < 4; ++i)
    if (ver[i]) orden[i]->show();
  fila->Colocar();
  if (!porPagina) return;
  pagina->show();
  // The focus stays on the row: on the same button, or on the one shown in
  // its place (Generar and Parar, Salir and Saltar Sesión), or the first.
  if (foco < 0) return;
  constexpr int pareja[] = {1, 0, 3, 2};
  for (const int i : {foco, pareja[foco], 0, 1, 2, 3}) {
    if (orden[i]->isHidden()) continue;
    orden[i]->setFocus();
    break;
  }
}

void TFormGenerar::BotonesEnMarcha(bool enMarcha) { MostrarBotones(!enMarcha, enMarcha, enMarcha, !enMarcha); }

void TFormGenerar::BotonesRepaso() { MostrarBotones(false, true, false, false); }

void TFormGenerar::BotonesFin() { MostrarBotones(false, false, false, true); }

void TFormGenerar::MensajeGenerar(const std::string& texto) {
  sesionProgreso_ = -1;
  Poner(labTextoGen, W(texto));
  Pintar(true);
}

void TFormGenerar::Incidencia(int32_t nasig, const std::string& texto) {
  EscribirIncidencia(nasig, texto);
}

void TFormGenerar::SalvarDatos() {
  if (VentanaAnfitriona())
    VentanaAnfitriona()->MSalvarDatosClick(nullptr);
  else
    SalvarArchivoDatos();
}

void TFormGenerar::FinDeRun() {
  SonidoFin();
  Poner(labActSes, QStringLiteral("0"));
  Poner(labMemDisp, QStringLiteral("0"));
  // During the run the power label follows the ladder's rung; a finished
  // run shows the power it was asked for, and the meter its end.
  Poner(labPot, QString::number(TrackBarPotencia->value()));
  hayNiveles_ = false;
  const int total = totalProgreso_;
  medidorPosicion_ = medidorTotal_ = std::max(total, 1);
  Pintar(true);
  // The same copy the autosave writes. The writer reports a failure, and
  // the window keeps it: an unwritten copy is not a saved run.
  respaldo_ = SalvarArchivoDatos(RutaRespaldo().string()) == 1 ? 1 : 0;
}

void TFormGenerar::CerrarVentana(bool abrirDatos) {
  abrirDatos_ = abrirDatos_ || abrirDatos;
  if (corriendo_)
    cerrarPendiente_ = true;
  else
    done(2);
}

void TFormGenerar::PonerTitulo() {
  if (VentanaAnfitriona()) VentanaAnfitriona()->PonerTitulo();
}

int TFormGenerar::VerCambios(int modo) {
  FormVerCambios = new TFormVerCambios(this);
  const int r = ::VerCambios(modo);
  // The keys of the run go back to this window, whoever activates windows
  // (without a window manager, nobody would).
  if (isVisible()) activateWindow();
  return r;
}

// ---------------------------------------------------------------- the entry

namespace {

// Back from the generation window, the keyboard goes to the timetable just
// made: the data grid the run started from would take the keys meant for it.
// The timetable is then the view in use: its tool bar, menus and session
// panel, not the data frame's left in front.
void EnfocarHorario() {
  TMarcoSolucBase* m = MarcoSoluc ? MarcoSoluc : ListaMarcoSoluc[0];
  if (!m || !m->isVisible()) return;
  // Entering the frame moves the focus to its tabs: the grid takes it after.
  m->Activar();
  auto* paginas = m->findChild<QTabWidget*>(QStringLiteral("PageControl"));
  QWidget* pagina = paginas && paginas->currentWidget() ? paginas->currentWidget() : m;
  QWidget* destino = paginas;
  for (QAbstractScrollArea* g : pagina->findChildren<QAbstractScrollArea*>())
    if (g->isVisible() && g->focusPolicy() != Qt::NoFocus) {
      destino = g;
      break;
    }
  if (destino) destino->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void Generar(const char* modo) {
  PrimerClick = 1;
  if (MarcoDatos) MarcoDatos->TablasAMemoria();
  if (NumLineas <= 0) {
    Mensaje(Traducir("SNoHayAsig", "No hay asignaturas para colocar."), TitulosMensaje[0],
            plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  if (MarcoDatos && !MarcoDatos->ComprobarErrores()) {
    MarcoDatos->GeneracionRechazada();
    return;
  }
  EntrarGenerar(modo);
  if (MarcoDatos) {
    MarcoDatos->GrabarAsig();
    MarcoDatos->MostrarPestana("TabNomAsg");
  }
  // Sessions out of date with the data (a line's hours changed since the
  // last run) are rebuilt first, as the solution frame rebuilds them: the
  // window then counts what the data leave to place. A timetable the user
  // did not change is not rebuilt, so its hand changes stay undoable. A
  // place-all run builds them afresh anyway.
  if (ModoGenerar != "PonerTodas") RegenerarDesfasadas();
  // The timetable as the run is asked for: one Deshacer puts it back, when
  // the run changed it, however it ended.
  TGeneracionDeshacible deshacible;
  bool abrirDatos = false;
  {
    TFormGenerar f(VentanaAnfitriona());
    if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(&f);
    // What is left to place of the solution in hand, from the start, as
    // the status bar counts it for each entity (an hour added since the
    // last run included: the sessions were rebuilt for it above).
    if (SolucionCargada && ModoGenerar != "PonerTodas")
      f.labSinColSes->setText(QString::number(SesionesSinColocar()));
    f.AjustarConfGen();
    VaciarTablaIncidencias();
    f.exec();
    abrirDatos = f.AbrirDatosAlCerrar();
  }
  FormGenerar = nullptr;
  deshacible.Anotar();
  // The window may have changed what an "x" forbids (Generación avanzada,
  // Prohibiciones): a lesson that now stands on a mark forbidding it is
  // taken out and listed, a fixed one named.
  MarcasAlDia();
  if (abrirDatos && VentanaAnfitriona()) VentanaAnfitriona()->AbrirMarcoDatos(0);
  bool hayMarco = false;
  for (TMarcoSolucBase* m : ListaMarcoSoluc) hayMarco = hayMarco || m;
  if (HayErrores == 0 && !hayMarco && VentanaAnfitriona()) VentanaAnfitriona()->NuevoMarcoSoluciones();
  if (!abrirDatos && HayErrores == 0) EnfocarHorario();
  if (ContarIncidencias() > 0) MostrarIncidencias(VentanaAnfitriona());
}
