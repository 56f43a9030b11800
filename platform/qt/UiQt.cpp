#include "platform/qt/UiQt.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"

namespace plat {

void UiQt::Conectar(QWidget* ventana, std::vector<QLabel*> paneles, QProgressBar* medidor) {
  ventana_ = ventana;
  paneles_ = std::move(paneles);
  medidor_ = medidor;
}

QWidget* UiQt::PadreDeMensaje() const {
  // The window that asked: a modal dialog or wizard, else the active window,
  // else the main window. A box under a modal window freezes the program.
  if (QWidget* m = QApplication::activeModalWidget()) return m;
  if (QWidget* a = QApplication::activeWindow()) return a;
  return ventana_;
}

namespace {

// Above a window that stays on top, the box must stay on top too.
void EncimaDelPadre(QWidget& w) {
  const QWidget* padre = w.parentWidget();
  if (padre && padre->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    w.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

// A closed box gives the keyboard back to the window that asked and to the
// widget that held it there, as on Windows. Without a window manager (and
// offscreen) nothing else would: the next key would reach no widget.
void DevolverTeclado(QWidget* ventana, QWidget* foco) {
  if (!ventana || !ventana->isVisible()) return;
  if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != ventana) return;
  if (foco && foco->window() == ventana && foco->isVisible()) foco->setFocus(Qt::ActiveWindowFocusReason);
  ventana->activateWindow();
  if (QApplication::activeWindow() != ventana) QApplication::setActiveWindow(ventana);
}

// The window manager writes the program's name after the title in the
// box's own bar. Qt sizes the box for the title alone, so a short message
// cut both ("Atenc…arios"). The room the bar needs, with its buttons, as
// Qt leaves beside the title alone.
int SitioParaElTitulo(const QMessageBox& caja) {
  QString enLaBarra = caja.windowTitle();
  const QString programa = QGuiApplication::applicationDisplayName();
  if (!programa.isEmpty() && programa != enLaBarra) enLaBarra += QStringLiteral(" \u2014 ") + programa;
  return QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(enLaBarra) + 50;
}

// The box widened for its bar each time Qt has sized it for its text (on
// showing, and again on every layout pass). A minimum width on Qt's label
// instead stood for the text's own width in Qt's sizing: a longer text was
// left unwrapped and cut at the box's right edge.
class Caja : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  bool event(QEvent* e) override {
    const bool r = QMessageBox::event(e);
    const QEvent::Type t = e->type();
    if (isVisible() && (t == QEvent::LayoutRequest || t == QEvent::FontChange || t == QEvent::StyleChange))
      Ajustar();
    return r;
  }

  void showEvent(QShowEvent* e) override {
    const bool movida = testAttribute(Qt::WA_Moved);
    QMessageBox::showEvent(e);
    if (!Ajustar() || movida || e->spontaneous()) return;
    // Qt centred it at its former size.
    adjustPosition(parentWidget());
    setAttribute(Qt::WA_Moved, false);
  }

 private:
  // The text wrapped at the width the box gets, never wider than the
  // screen; the height its lines need. A text too tall for the screen (a
  // long list of lessons) is first given the screen's width, then a scroll
  // bar: cut at the screen's edge, its last rows and the buttons were out
  // of reach. True if the size changed.
  bool Ajustar() {
    auto* etiqueta = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!etiqueta || !layout()) return false;
    int ancho = std::max(width(), SitioParaElTitulo(*this));
    const QScreen* s = screen();
    const QRect hueco = s ? s->availableGeometry() : QRect();
    if (s) ancho = std::min(ancho, hueco.width());
    etiqueta->setWordWrap(true);
    int alto = Alto(ancho);
    if (s && !area_) {
      // Room left for the window manager's frame around the box.
      const int altoMaximo = hueco.height() - std::max(48, hueco.height() / 10);
      if (alto > altoMaximo) {
        ancho = std::max(ancho, hueco.width() * 9 / 10);
        alto = Alto(ancho);
      }
      if (alto > altoMaximo) {
        Desplazable(*etiqueta);
        alto = altoMaximo;
      }
    } else if (area_) {
      alto = height();
    }
    // As Qt after its own sizing: a pending layout pass would size it again.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    if (QSize(ancho, alto) == size()) return false;
    setFixedSize(ancho, alto);
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    return true;
  }

  int Alto(int ancho) {
    layout()->activate();
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(ancho)
                                         : layout()->totalMinimumSize().height();
  }

  // Qt's label moved into a scroll area in its place of the box's grid.
  void Desplazable(QLabel& etiqueta) {
    auto* rejilla = qobject_cast<QGridLayout*>(layout());
    if (!rejilla) return;
    const int i = rejilla->indexOf(&etiqueta);
    if (i < 0) return;
    int fila = 0, columna = 0, filas = 0, columnas = 0;
    rejilla->getItemPosition(i, &fila, &columna, &filas, &columnas);
    rejilla->removeWidget(&etiqueta);
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setWidgetResizable(true);
    area_->setWidget(&etiqueta);
    rejilla->addWidget(area_, fila, columna, filas, columnas);
  }

  QScrollArea* area_ = nullptr;
};

}  // namespace

int UiQt::Mensaje(std::string_view texto, std::string_view titulo, int flags) {
  QWidget* padre = PadreDeMensaje();
  const QPointer<QWidget> ventana = padre ? padre->window() : nullptr;
  const QPointer<QWidget> foco = QApplication::focusWidget();
  // Owned by the window that asked, which may go while the box waits: the
  // box is then gone with it, never deleted twice.
  QPointer<QMessageBox> caja = new Caja(padre);
  EncimaDelPadre(*caja);
  caja->setWindowTitle(QDeUtf8(titulo));
  caja->setText(QDeUtf8(texto));
  switch (flags & 0xF0) {
    case MB_ICONSTOP: caja->setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: caja->setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: caja->setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: caja->setIcon(QMessageBox::Information); break;
    default: break;
  }
  QMessageBox::StandardButtons botones;
  switch (flags & 0x0F) {
    case MB_OKCANCEL: botones = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MB_YESNOCANCEL: botones = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MB_YESNO: botones = QMessageBox::Yes | QMessageBox::No; break;
    default: botones = QMessageBox::Ok; break;
  }
  caja->setStandardButtons(botones);
  // As on Windows, the first button is the default one, unless the second is asked for.
  if ((flags & MB_DEFBUTTON2) && botones.testFlag(QMessageBox::No))
    caja->setDefaultButton(QMessageBox::No);
  else if ((flags & MB_DEFBUTTON2) && botones.testFlag(QMessageBox::Cancel))
    caja->setDefaultButton(QMessageBox::Cancel);
  else
    caja->setDefaultButton(botones.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok);
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int r = caja->exec();
  QApplication::restoreOverrideCursor();
  delete caja.data();
  DevolverTeclado(ventana, foco);
  switch (r) {
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return (flags & 0x0F) == MB_OKCANCEL && r != QMessageBox::Ok ? IDCANCEL : IDOK;
  }
}

void UiQt::TextoEstado(int panel, std::string_view texto) {
  if (panel < 0 || static_cast<std::size_t>(panel) >= paneles_.size() || !paneles_[panel]) return;
  QLabel* l = paneles_[panel];
  l->setText(QDeUtf8(texto));
  // A panel with a title says in its tool tip what its text is, whole.
  const QString titulo = l->property("titulo").toString();
  if (!titulo.isEmpty()) l->setToolTip(texto.empty() ? QString() : titulo + QStringLiteral(":\n") + l->text());
}

void UiQt::Medidor(int posicion, int total) {
  if (!medidor_) return;
  medidor_->setVisible(total > 0);
  medidor_->setRange(0, total > 0 ? total : 1);
  medidor_->setValue(posicion);
}

void UiQt::RelojArena(bool activo) {
  if (activo)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

void UiQt::ProcesarMensajes() { QCoreApplication::processEvents(); }

void UiQt::BotonesDeshacer(bool deshacer, bool rehacer) {
  if (botones_) botones_(deshacer, rehacer);
}

}  // namespace plat

namespace plat {

bool UiQt::ElegirAula(const DialogoAula& datos, RespuestaAula& respuesta) {
  const char* F = "TFormSelecAula";
  QDialog d(PadreDeMensaje());
  EncimaDelPadre(d);
  d.setObjectName(F);
  d.setWindowTitle(TextoForm("TFormSelecAula", "Caption", "Seleccionar aula"));
  auto* labAulaActual = new QLabel(QDeUtf8(datos.aulaActual), &d);
  auto* labAulasDisp = new QLabel(QDeUtf8(datos.aulasDisponibles), &d);
  auto* CBCualquiera = new QCheckBox(TextoForm("TFormSelecAula", "CBCualquiera", "Cualquiera de las disponibles."), &d);
  auto* LAula = new QLabel(TextoForm("TFormSelecAula", "LAula", "Aula:"), &d);
  auto* CBAula = new QComboBox(&d);
  auto* LEscriba = new QLabel(TextoForm("TFormSelecAula", "LEscriba", "Seleccione un aula de la lista anterior"), &d);
  auto* BOK = new QPushButton(TextoForm("TFormSelecAula", "BOK", "OK"), &d);
  auto* BCancelar = new QPushButton(TextoForm("TFormSelecAula", "BCancelar", "Cancelar"), &d);
  labAulaActual->setObjectName("labAulaActual");
  labAulasDisp->setObjectName("labAulasDisp");
  CBCualquiera->setObjectName("CBCualquiera");
  LAula->setObjectName("LAula");
  CBAula->setObjectName("CBAula");
  LEscriba->setObjectName("LEscriba");
  BOK->setObjectName("BOK");
  BCancelar->setObjectName("BCancelar");
  labAulaActual->setWordWrap(true);
  labAulasDisp->setWordWrap(true);
  for (const std::string& a : datos.aulas) CBAula->addItem(QDeUtf8(a));
  if (CBAula->count() > 0) CBAula->setCurrentIndex(0);
  CBCualquiera->setChecked(datos.cualquiera);

  auto* lineaAula = new QHBoxLayout;
  lineaAula->addWidget(LAula);
  lineaAula->addWidget(CBAula, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  auto* columna = new QVBoxLayout(&d);
  columna->addWidget(labAulaActual);
  columna->addWidget(labAulasDisp);
  columna->addWidget(CBCualquiera);
  columna->addLayout(lineaAula);
  columna->addWidget(LEscriba);
  columna->addLayout(botones);

  // The list is for picking by hand: shown only while the box is clear.
  auto mostrar = [=, &datos] {
    const bool elegir = !datos.soloCancelar && !CBCualquiera->isChecked();
    LAula->setVisible(elegir);
    CBAula->setVisible(elegir);
    LEscriba->setVisible(elegir);
  };
  QObject::connect(CBCualquiera, &QCheckBox::toggled, &d, mostrar);
  mostrar();
  BOK->setVisible(!datos.soloCancelar);
  BOK->setDefault(!datos.soloCancelar);
  QObject::connect(BOK, &QPushButton::clicked, &d, [&d] { d.done(IDOK); });
  QObject::connect(BCancelar, &QPushButton::clicked, &d, [&d] { d.done(IDCANCEL); });

  QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int r = d.exec();
  QApplication::restoreOverrideCursor();
  if (r != IDOK) return false;
  respuesta.aula = CBAula->currentText().trimmed().toStdString();
  respuesta.cualquiera = CBCualquiera->isChecked();
  return true;
}

}  // namespace plat
