/*
 * Asks in two panels what to place or move and how hard to try, then starts the generation. Paso
 * drives it all: MostrarPaso shows the panel of step 1 or 2, and step 3 has no panel but hides the
 * dialog, calls Servicios.Generar and ends it. Captions for step 1 are rebuilt from
 * TextosBaseAsistente, which must be taken after translation and before the first showing. Each
 * activation of the window outside a run goes back to step 1.
 */
#include "shell/AsistenteGenerar.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "hosting/Marcos.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/qt/Ayuda.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/TraducirForma.h"
#include "platform/text/Texto.h"
#include "shell/Main.h"

TFormAsistenteGenerar* FormAsistenteGenerar = nullptr;
// Captions of choices 1 to 7 as they read before any counts are put in, in Windows-1252; entry i
// belongs to Elecciones[i + 1].
TTextosBase TextosBaseAsistente;

namespace {

QString Q(const std::string& win1252) { return plat::QDeUtf8(plat::Win1252AUtf8(win1252)); }

std::string W(const QString& q) { return plat::Utf8AWin1252(q.toStdString()); }

}  // namespace

TFormAsistenteGenerar::TFormAsistenteGenerar(QWidget* propietario)
    : QDialog(propietario, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("FormAsistenteGenerar");
  setWindowTitle(QStringLiteral("Asistente para generar horarios"));
  setProperty("helpContext", 10046);
  setFixedSize(515, 247);
  setStyleSheet(QStringLiteral("TFormAsistenteGenerar { border: 2px solid palette(dark); }"));
  auto* raiz = new QVBoxLayout(this);
  raiz->setContentsMargins(8, 8, 8, 8);

  // Radio buttons with the same parent exclude one another, so the parent passed here decides the
  // group: the choice in Panel1 and the one in Panel2 are independent.
  auto radio = [](QWidget* padre, QVBoxLayout* l, const char* nombre, const char* texto) {
    auto* r = new QRadioButton(QString::fromUtf8(texto), padre);
    r->setObjectName(nombre);
    l->addWidget(r);
    return r;
  };
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  auto* v1 = new QVBoxLayout(Panel1);
  v1->setContentsMargins(0, 0, 0, 0);
  v1->setSpacing(2);
  RBPonerTodas = radio(Panel1, v1, "RBPonerTodas", "Poner todas las sesiones.");
  RBPonerNoColocadas = radio(Panel1, v1, "RBPonerNoColocadas", "Poner las sesiones no colocadas.");
  RBPonerEditada = radio(Panel1, v1, "RBPonerEditada", "Poner sesión editada.");
  RBPonerActual = radio(Panel1, v1, "RBPonerActual", "Poner sesión actual (de lista de no colocadas)");
  RBMoverNoCondic =
      radio(Panel1, v1, "RBMoverNoCondic", "Mover las sesiones que no cumplen las condiciones.");
  RBMoverMarcadas = radio(Panel1, v1, "RBMoverMarcadas", "Mover las sesiones marcadas.");
  RBMoverEditada = radio(Panel1, v1, "RBMoverEditada", "Mover sesión editada.");
  RBMoverActual = radio(Panel1, v1, "RBMoverActual", "Mover sesión actual.");
  // The position in this list is the number of the choice: MostrarPaso compares it with the RB_
  // constants and hands it to ModoEleccion, so the order must match theirs.
  Elecciones = {RBPonerTodas,    RBPonerNoColocadas, RBPonerEditada, RBPonerActual,
                RBMoverNoCondic, RBMoverMarcadas,    RBMoverEditada, RBMoverActual};
  RBPonerNoColocadas->setChecked(true);
  v1->addStretch(1);

  Panel2 = new QWidget(this);
  Panel2->setObjectName("Panel2");
  auto* v2 = new QVBoxLayout(Panel2);
  v2->setContentsMargins(0, 0, 0, 0);
  RBPrueba = radio(Panel2, v2, "RBPrueba",
                   "Hacer un generación rápida para comprobar incompatibilidades.");
  RBMedia1 = radio(Panel2, v2, "RBMedia1", "Generar a potencia media y condiciones normales.");
  RBMedia2 = radio(Panel2, v2, "RBMedia2", "Generar a potencia media y condiciones fuertes.");
  RBAlta = radio(Panel2, v2, "RBAlta", "Generar a potencia alta y condiciones fuertes.");
  RBMedia1->setChecked(true);
  CBMostrarCambios = new QCheckBox(QStringLiteral("Mostrar cambios."), Panel2);
  CBMostrarCambios->setObjectName("CBMostrarCambios");
  v2->addSpacing(8);
  v2->addWidget(CBMostrarCambios);
  v2->addStretch(1);
  raiz->addWidget(Panel1, 1);
  raiz->addWidget(Panel2, 1);

  PanelAbajo = new QWidget(this);
  PanelAbajo->setObjectName("PanelAbajo");
  auto* h = new QHBoxLayout(PanelAbajo);
  h->setContentsMargins(0, 0, 0, 0);
  LTitulo = new QLabel(QStringLiteral("Asistente para generar horarios"), PanelAbajo);
  LTitulo->setObjectName("LTitulo");
  QFont f = LTitulo->font();
  f.setBold(true);
  LTitulo->setFont(f);
  LTitulo->setWordWrap(true);
  h->addWidget(LTitulo, 1);
  auto boton = [&](const char* nombre, const char* texto) {
    auto* b = new QPushButton(QString::fromUtf8(texto), PanelAbajo);
    b->setObjectName(nombre);
    // In a dialog push buttons are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    h->addWidget(b);
    return b;
  };
  BAnterior = boton("BAnterior", "&Anterior");
  BSiguiente = boton("BSiguiente", "&Siguiente");
  BAyuda = boton("BAyuda", "A&yuda");
  BCerrar = boton("BCerrar", "&Cerrar");
  raiz->addWidget(PanelAbajo);

  connect(BAnterior, &QPushButton::clicked, this, [this] { BAnteriorClick(); });
  connect(BSiguiente, &QPushButton::clicked, this, [this] { BSiguienteClick(); });
  connect(BAyuda, &QPushButton::clicked, this, [this] {
    if (!plat::AbrirAyudaDe(DirPrograma, this))
      Mensaje(Traducir("SNoAyuda", "No se encuentra la ayuda del programa."), TitulosMensaje[2],
              plat::MB_OK | plat::MB_ICONINFORMATION);
  });
  connect(BCerrar, &QPushButton::clicked, this, [this] { BCerrarClick(); });
  TomarTextosBase();
  // Both panels stay hidden until the Show event reaches FormActivate, which picks the step.
  Panel1->hide();
  Panel2->hide();
  FormAsistenteGenerar = this;
}

TFormAsistenteGenerar::~TFormAsistenteGenerar() {
  if (FormAsistenteGenerar == this) FormAsistenteGenerar = nullptr;
}

// Must run before step 1 is first shown, because MostrarPaso writes completed captions into these
// same buttons. RBPonerTodas, at index 0, is left out: i = 0 takes RBPonerNoColocadas and i = 6
// takes RBMoverActual.
void TFormAsistenteGenerar::TomarTextosBase() {
  for (int i = 0; i < 7; ++i) TextosBaseAsistente[static_cast<std::size_t>(i)] = W(Elecciones[i + 1]->text());
}

// Shown, or active again after another window: step 1 again.
bool TFormAsistenteGenerar::event(QEvent* e) {
  const bool r = QDialog::event(e);
  // While the generation runs, ejecutando_ keeps window events from resetting Paso to 1 and
  // showing a panel again in the middle of step 3.
  if ((e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) && !ejecutando_) FormActivate();
  return r;
}

// Runs at every activation, so with Tag 2 or 3 the preset choice replaces whatever the user had
// marked; with other values the mark is kept.
void TFormAsistenteGenerar::FormActivate() {
  if (Tag == 2) RBPonerActual->setChecked(true);
  if (Tag == 3) RBMoverActual->setChecked(true);
  Paso = 1;
  MostrarPaso();
}

void TFormAsistenteGenerar::MostrarPaso() {
  Panel1->hide();
  Panel2->hide();
  if (Paso == 1) {
    // Worked out anew each time step 1 appears, and from the base texts, so counts are not added
    // to a caption that already has them.
    const TPaso1 p = CalcularPaso1(TextosBaseAsistente);
    Panel1->show();
    // With a single possible choice, step 1 is passed over; the inner call hides Panel1 again.
    // Going back from step 2 therefore sets Paso to 1 and lands on step 2 once more.
    if (p.SoloPonerTodas) {
      RBPonerTodas->setChecked(true);
      Paso = 2;
      MostrarPaso();
      return;
    }
    for (int i = 0; i < NUM_ELECCIONES; ++i) {
      // An empty text means the caption stays as it is.
      if (!p.Texto[i].empty()) Elecciones[i]->setText(Q(p.Texto[i]));
      Elecciones[i]->setEnabled(p.Habilitada[i]);
    }
    return;
  }
  if (Paso == 2) {
    Panel2->show();
    // A quick test run only makes sense on a whole timetable; once off it
    // stays off for this wizard.
    if (!RBPonerTodas->isChecked()) RBPrueba->setEnabled(false);
    return;
  }
  if (Paso == 3) {
    int eleccion = -1;
    for (int i = 0; i < NUM_ELECCIONES && eleccion < 0; ++i)
      if (Elecciones[i]->isChecked()) eleccion = i;
    // For the two choices about the current session, SesionEditada is replaced before the run
    // starts; the other choices leave it alone.
    if (eleccion == RB_PONER_ACTUAL || eleccion == RB_MOVER_ACTUAL) SesionEditada = SesionActual;
    ejecutando_ = true;
    // Its choices made, the wizard steps aside: what the run shows first
    // (the sessions a data change removed, its questions) would stand
    // under a window kept on top, and block it unseen.
    hide();
    // With no choice marked or no Generar service set, nothing runs, yet the dialog still ends
    // with 1. The mode is all that is passed; the marks in Panel2 are not part of the call.
    if (eleccion >= 0 && Servicios.Generar) Servicios.Generar(ModoEleccion(eleccion));
    ejecutando_ = false;
    // Hiding has already told the loop of exec to end, but it cannot return before this handler
    // does, so the 1 set here is the result the caller gets.
    done(1);
  }
}

void TFormAsistenteGenerar::BAnteriorClick() {
  if (Paso <= 1) return;
  --Paso;
  MostrarPaso();
}

// No upper limit is needed: step 3 runs and closes the dialog within this same call.
void TFormAsistenteGenerar::BSiguienteClick() {
  ++Paso;
  MostrarPaso();
}

// Distinct from the 1 of a finished run and from the 0 that QDialog gives when Esc rejects it.
void TFormAsistenteGenerar::BCerrarClick() { done(2); }

// Tag has to be set before exec, since showing the dialog already reads it in FormActivate. The
// dialog lives on this stack frame, so FormAsistenteGenerar is cleared on return.
int MostrarFormAsistenteGenerar(QWidget* propietario, int tag) {
  TFormAsistenteGenerar f(propietario);
  f.Tag = tag;
  plat::TraducirForma(&f);
  // The captions completed with counts are the translated ones.
  f.TomarTextosBase();
  return f.exec();
}
