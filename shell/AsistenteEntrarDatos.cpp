/*
 * Leads the user through the table PasosEntrarDatos by keeping a step number in Paso and redrawing
 * from it: MostrarPaso hides the wizard's tabs in the data frame, then shows the one the step
 * names, with its text and help number. Opening rearranges the main window's layout, tool bar and
 * menu, and closeEvent puts them back once. The work on the tabs is skipped while no timetable is
 * loaded. The window has no frame, so an event filter on its two labels lets the user drag it.
 */
#include "shell/AsistenteEntrarDatos.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "hosting/Marcos.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/qt/Ayuda.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/TraducirForma.h"
#include "platform/text/Texto.h"
#include "shell/Asistentes.h"
#include "shell/Main.h"
#include "storage/modulo.h"

TFormAsistenteEntrarDatos* FormAsistenteEntrarDatos = nullptr;

namespace {

// The whole primary screen, not just the part free of task bars; 1280 x 800 stands in when Qt
// reports no screen.
QSize Pantalla() {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? s->geometry().size() : QSize(1280, 800);
}

// Record events ignore what the tab changes trigger meanwhile.
struct Rellenando {
  // The destructor writes 0 instead of the earlier value, so these scopes must not be nested: the
  // inner one would end the protection of the outer.
  Rellenando() {
    if (DataMod) DataMod->RellenandoTablas = 1;
  }
  ~Rellenando() {
    if (DataMod) DataMod->RellenandoTablas = 0;
  }
};

}  // namespace

TFormAsistenteEntrarDatos::TFormAsistenteEntrarDatos(QWidget* propietario)
    : QWidget(propietario, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("FormAsistenteEntrarDatos");
  setWindowTitle(QStringLiteral("Asistente entrar datos"));
  setProperty("helpContext", 1003);
  auto* marco = new QVBoxLayout(this);
  marco->setContentsMargins(2, 2, 2, 2);
  auto* panel = new QWidget(this);
  panel->setObjectName("Panel1");
  panel->setAutoFillBackground(true);
  auto* v = new QVBoxLayout(panel);
  v->setContentsMargins(6, 4, 6, 4);
  v->setSpacing(2);
  LTexto = new QLabel(panel);
  LTexto->setObjectName("LTexto");
  LTexto->setWordWrap(true);
  // The size is fixed because adjustSize runs once, before any step text is set; a long text wraps
  // inside this box and the window keeps its size from step to step.
  LTexto->setFixedSize(500, 33);
  // The step's text comes from its own key, set by MostrarPaso.
  LTexto->setProperty("noTraducir", true);
  v->addWidget(LTexto);
  auto* fila = new QHBoxLayout;
  LTitulo = new QLabel(QStringLiteral("Asistente para entrada de datos"), panel);
  LTitulo->setObjectName("LTitulo");
  QFont f = LTitulo->font();
  f.setBold(true);
  LTitulo->setFont(f);
  fila->addWidget(LTitulo, 1);
  auto boton = [&](const char* nombre, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), panel);
    b->setObjectName(nombre);
    fila->addWidget(b);
    return b;
  };
  BAnterior = boton("BAnterior", "&Anterior");
  BSiguiente = boton("BSiguiente", "&Siguiente");
  BAyuda = boton("BAyuda", "A&yuda");
  BCerrar = boton("BCerrar", "&Cerrar");
  v->addLayout(fila);
  marco->addWidget(panel);
  setStyleSheet(QStringLiteral("TFormAsistenteEntrarDatos { border: 2px solid palette(dark); }"));
  // Without a title bar these labels are the handles for moving the window; eventFilter picks up
  // their presses and releases.
  for (QLabel* l : {LTexto, LTitulo}) {
    l->installEventFilter(this);
    l->setCursor(Qt::SizeAllCursor);
  }
  connect(BAnterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
  connect(BSiguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
  connect(BAyuda, &QPushButton::clicked, this, [this] {
    if (!plat::AbrirAyudaDe(DirPrograma, this))
      Mensaje(Traducir("SNoAyuda", "No se encuentra la ayuda del programa."), TitulosMensaje[2],
              plat::MB_OK | plat::MB_ICONINFORMATION);
  });
  connect(BCerrar, &QPushButton::clicked, this, [this] { BCerrarClick(); });

  adjustSize();
  const QSize p = Pantalla();
  // Bottom right corner: on a 1280 x 800 screen a window 520 wide goes to x = 1280 - 520 - 10 =
  // 750, y = 800 - 150 = 650.
  move(p.width() - width() - 10, p.height() - 150);
  Paso = 1;
  PrepararMarcoDatos();
  MostrarPaso();
  if (MainForm && HayMarcoDatos()) MainForm->PonerAnchoPanelInfo(500);
  FormAsistenteEntrarDatos = this;
}

TFormAsistenteEntrarDatos::~TFormAsistenteEntrarDatos() {
  // WA_DeleteOnClose frees a closed wizard later, from the event loop, when a new one may already
  // have put itself here; the test keeps the old one from clearing the new one's pointer.
  if (FormAsistenteEntrarDatos == this) FormAsistenteEntrarDatos = nullptr;
}

// The data frame of a timetable: the hidden one made at start-up counts as none.
bool TFormAsistenteEntrarDatos::HayMarcoDatos() const { return MarcoDatos && DatosCargados; }

// Looked up by object name at each call, so no pointer is kept that could outlive the frame.
QTabWidget* TFormAsistenteEntrarDatos::Pestanas() const {
  return HayMarcoDatos() ? MarcoDatos->findChild<QTabWidget*>(QStringLiteral("PageControl")) : nullptr;
}

// A name that is not found, or whose widget is not itself a page, gives index -1 and is ignored.
// Hiding a tab leaves its page in the control, so the indexes of the others do not shift.
void TFormAsistenteEntrarDatos::VerPestana(const char* nombre, bool ver) {
  QTabWidget* t = Pestanas();
  if (!t) return;
  QWidget* w = t->findChild<QWidget*>(QString::fromLatin1(nombre));
  const int i = w ? t->indexOf(w) : -1;
  if (i >= 0) t->setTabVisible(i, ver);
}

void TFormAsistenteEntrarDatos::PrepararMarcoDatos() {
  if (!HayMarcoDatos() || !MainForm) return;
  {
    // The inner braces end the guard before the layout changes below, so it covers just the hiding
    // of the tabs.
    const Rellenando r;
    for (const TPestanaAsistente& p : PestanasAsistente()) VerPestana(p.Nombre, false);
  }
  MainForm->LayoutClick(MainForm->Boton("SBLayout2"));
  if (MainForm->SpeedBarInicio) MainForm->SpeedBarInicio->hide();
  MainForm->MostrarMenu(nullptr);
}

void TFormAsistenteEntrarDatos::RestaurarMarcoDatos() {
  if (!HayMarcoDatos() || !MainForm) return;
  {
    const Rellenando r;
    // Each tab returns to the visibility given in the table, not to the one it had before the
    // wizard opened.
    for (const TPestanaAsistente& p : PestanasAsistente()) VerPestana(p.Nombre, p.Visible);
  }
  if (QTabWidget* t = Pestanas())
    if (QWidget* w = t->findChild<QWidget*>(QStringLiteral("TabNomAsg"))) {
      w->setEnabled(true);
      t->setCurrentWidget(w);
    }
  MainForm->LayoutClick(MainForm->Boton("SBLayout1"));
  if (MainForm->SpeedBarInicio) MainForm->SpeedBarInicio->show();
  MainForm->MostrarMenu(MainForm->MenuDatos);
}

// Hiding all the wizard's tabs first means the tab of the step just left need not be remembered.
// Paso counts from 1 and the table from 0, so step 3 reads PasosEntrarDatos[2]; Paso must be in
// range before the call.
void TFormAsistenteEntrarDatos::MostrarPaso() {
  PrepararMarcoDatos();
  const TPasoEntrarDatos& p = PasosEntrarDatos[Paso - 1];
  LTexto->setText(plat::QDeUtf8(
      plat::Win1252AUtf8(TraducirSeccion("AsistenteEntrarDatos", p.Clave, p.Texto, BufferMensaje))));
  if (QTabWidget* t = Pestanas()) {
    // Unlike the hiding in PrepararMarcoDatos, this change of tab is not made under Rellenando.
    VerPestana(p.Pestana, true);
    if (QWidget* w = t->findChild<QWidget*>(QString::fromLatin1(p.Pestana))) t->setCurrentWidget(w);
  }
  setProperty("helpContext", p.Ayuda);
}

void TFormAsistenteEntrarDatos::BAnteriorClick() {
  const int n = PasoMovido(Paso, -1, NumPasosEntrarDatos);
  // PasoMovido answering the same step means there is nowhere to go, and the tabs are left
  // untouched.
  if (n == Paso) return;
  Paso = n;
  MostrarPaso();
}

void TFormAsistenteEntrarDatos::BSiguienteClick() {
  const int n = PasoMovido(Paso, +1, NumPasosEntrarDatos);
  if (n == Paso) return;
  Paso = n;
  MostrarPaso();
}

void TFormAsistenteEntrarDatos::BCerrarClick() { close(); }

// However it is closed, the main window gets its menu and panels back.
void TFormAsistenteEntrarDatos::closeEvent(QCloseEvent* e) {
  // A second close of the same wizard must not restore again, since a newer one may by then have
  // arranged the main window for itself.
  if (!restaurado_) {
    restaurado_ = true;
    if (MainForm) MainForm->PonerTitulo();
    RestaurarMarcoDatos();
  }
  QWidget::closeEvent(e);
}

void TFormAsistenteEntrarDatos::Draw3D1MouseDown(QPoint p) { PuntoPulsado = p; }

// The window moves once, on release, and does not follow the mouse. As it stands still meanwhile,
// both points share the label's origin and their difference is the shift: pressed at (20, 10) and
// released at (50, 5), it is asked to move by +30, -5.
void TFormAsistenteEntrarDatos::Draw3D1MouseUp(QPoint p) {
  const QSize s = Pantalla();
  const TPosicion n = MoverDentro(x(), y(), p.x() - PuntoPulsado.x(), p.y() - PuntoPulsado.y(),
                                  width(), height(), s.width(), s.height());
  move(n.x, n.y);
}

bool TFormAsistenteEntrarDatos::eventFilter(QObject* o, QEvent* e) {
  if (o == LTexto || o == LTitulo) {
    if (e->type() == QEvent::MouseButtonPress)
      Draw3D1MouseDown(static_cast<QMouseEvent*>(e)->position().toPoint());
    else if (e->type() == QEvent::MouseButtonRelease)
      Draw3D1MouseUp(static_cast<QMouseEvent*>(e)->position().toPoint());
  }
  // The events are only observed: the base class lets them go on to the labels.
  return QWidget::eventFilter(o, e);
}

int AbrirFormAsistenteEntrarDatos(QWidget* propietario) {
  // One wizard at a time; a closed one is freed.
  if (FormAsistenteEntrarDatos) FormAsistenteEntrarDatos->close();
  // Created after the old wizard's close, whose restoring would otherwise undo the layout this
  // constructor sets up.
  auto* f = new TFormAsistenteEntrarDatos(propietario);
  f->setAttribute(Qt::WA_DeleteOnClose);
  plat::TraducirForma(f);
  f->show();
  return 0;
}
