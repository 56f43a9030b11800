/*
 * Turns a request for help into a page on screen. F1 arrives at an event filter on the
 * application, which finds the number of the widget asked about, looks it up in Ayuda/mapa.ini and
 * opens the page, or index.html when the number gives none that opens. One help window is created
 * on first use and then reused, moved under the window that asks. Service, texts and window are
 * file-level state, so InstalarAyuda must run before F1 or the context table work, while the texts
 * may be set before the window exists.
 */
#include "platform/qt/Ayuda.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <fstream>

#include "platform/files/Archivos.h"
#include "platform/qt/Dialogos.h"

namespace plat {

namespace {

TServicioAyuda servicio_;
// Null again once the window is destroyed, as happens when the window that owns it goes, so test
// it before use.
QPointer<TVentanaAyuda> ventana_;
TTextosAyuda textos_;

// No slash, backslash or colon gets through, so the name cannot lead to another folder; dots are
// allowed but not two together. An empty string passes, which lets "datos.html#" count as valid.
bool NombreValido(const std::string& p) {
  for (char c : p)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_' || c == '.'))
      return false;
  return p.find("..") == std::string::npos;
}

// A page of the map: a plain file of the help folder, maybe with a place in
// it ("datos.html#profesores").
bool PaginaValida(const std::string& p) {
  if (p.size() > 80) return false;
  const auto almohadilla = p.find('#');
  const std::string archivo = p.substr(0, almohadilla);
  // Six characters are the least: one before ".html". For "datos.html#profesores" the '#' is at 10
  // and archivo is "datos.html"; with no '#', substr(0, npos) takes the whole text.
  if (archivo.size() < 6 || archivo.compare(archivo.size() - 5, 5, ".html") != 0) return false;
  return NombreValido(archivo) &&
         (almohadilla == std::string::npos || NombreValido(p.substr(almohadilla + 1)));
}

std::string Recortar(std::string s) {
  const auto a = s.find_first_not_of(" \t\r");
  const auto b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

void Abrir(int contexto) {
  const std::filesystem::path dir =
      servicio_.dirPrograma ? servicio_.dirPrograma() : std::filesystem::path();
  if (!AbrirAyudaContexto(dir, contexto) && servicio_.sinAyuda) servicio_.sinAyuda();
}

// F1 anywhere in the program: the item under the cursor of an open menu, else
// the control the key went to, else the active window.
class TeclaAyuda : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // The keypad flag is masked out, so it takes a true modifier such as Shift or Ctrl to make
    // this another key, which goes on untouched.
    if (k->key() != Qt::Key_F1 || (k->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
      return false;
    if (auto* m = qobject_cast<QMenu*>(o)) {
      // Read while the menu is still open; an action without the property gives 0, the contents.
      // The menu closes before the help opens, since an open popup holds the keyboard and mouse.
      const int c = m->activeAction() ? m->activeAction()->property("ContextoAyuda").toInt() : 0;
      m->close();
      Abrir(c);
      return true;
    }
    // The widget the key went to: the one holding the keyboard.
    const QWidget* w = qobject_cast<QWidget*>(o);
    // Qt also delivers a key to objects that are not widgets, such as the QWindow behind a window,
    // and the filter sees those too; the focus widget then stands in.
    if (!w) w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    Abrir(w ? ContextoAyudaDe(w) : 0);
    return true;
  }
};

QPointer<TeclaAyuda> tecla_;

int ContextoPropio(const QWidget* w) {
  bool ok = false;
  const int c = w->property("helpContext").toInt(&ok);
  return ok ? c : 0;
}

}  // namespace

std::string PaginaAyuda(const std::filesystem::path& dirPrograma, int contexto) {
  if (contexto <= 0) return {};
  std::ifstream f(BuscarArchivo(dirPrograma / "Ayuda", "mapa.ini"));
  std::string linea;
  const std::string clave = std::to_string(contexto);
  while (std::getline(f, linea)) {
    if (linea.size() > 256) continue;
    const auto igual = linea.find('=');
    if (igual == std::string::npos) continue;
    // Keys compare as text, so "01031" does not match 1031. The first match decides: if its page
    // is not valid the result is empty and later lines are not tried.
    if (Recortar(linea.substr(0, igual)) != clave) continue;
    const std::string pagina = Recortar(linea.substr(igual + 1));
    return PaginaValida(pagina) ? pagina : std::string();
  }
  return {};
}

void InstalarAyuda(TServicioAyuda servicio) {
  servicio_ = std::move(servicio);
  // A second call replaces the service but adds no second filter. Called before the QApplication
  // exists, it stores the service and leaves F1 uninstalled.
  if (!tecla_ && qApp) {
    tecla_ = new TeclaAyuda(qApp);
    qApp->installEventFilter(tecla_);
  }
}

void QuitarAyuda() {
  delete tecla_;
  servicio_ = {};
  delete ventana_;
  textos_ = {};
}

int ContextoAyudaDe(const QWidget* w) {
  for (const QWidget* c = w; c; c = c->parentWidget()) {
    if (const int propio = ContextoPropio(c)) return propio;
    const std::string nombre = c->objectName().toStdString();
    if (nombre.empty()) continue;
    // A control named inside one of the windows around it.
    for (const QWidget* v = c->parentWidget(); v; v = v->parentWidget()) {
      // For "Edit1" in "Panel" in "FormX" the keys tried are "Panel/Edit1", "FormX/Edit1", then
      // "Edit1"; after that the search moves out to Panel itself.
      const auto it = servicio_.contextos.find(v->objectName().toStdString() + "/" + nombre);
      if (it != servicio_.contextos.end()) return it->second;
    }
    const auto it = servicio_.contextos.find(nombre);
    if (it != servicio_.contextos.end()) return it->second;
  }
  return 0;
}

bool AbrirAyudaContexto(const std::filesystem::path& dir, int contexto) {
  const std::string pagina = PaginaAyuda(dir, contexto);
  return (!pagina.empty() && AbrirAyuda(dir, pagina.c_str())) || AbrirAyuda(dir, "index.html");
}

bool AbrirAyudaDe(const std::filesystem::path& dir, const QWidget* w) {
  return AbrirAyudaContexto(dir, w ? ContextoAyudaDe(w) : 0);
}

namespace {

// Whether a window of the program other than the help stays on top of the
// others: one that says so, or a modal one.
bool HayVentanaEncima(const QWidget* ayuda) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == ayuda || !w->isVisible()) continue;
    if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) || w->isModal()) return true;
  }
  return false;
}

}  // namespace

bool MostrarPaginaAyuda(const QString& pagina) {
  const qsizetype almohadilla = pagina.indexOf(QLatin1Char('#'));
  if (!QFileInfo::exists(almohadilla < 0 ? pagina : pagina.left(almohadilla))) return false;
  // The window belongs to the window the help was asked from, so that a
  // modal dialog does not block it.
  QWidget* dueno = QApplication::activeModalWidget();
  if (!dueno) dueno = QApplication::activeWindow();
  // Asked from the help window itself, it keeps its present owner; a window cannot be its own
  // parent.
  if (ventana_ && dueno == ventana_) dueno = ventana_->parentWidget();
  // A wizard, a modal window or a floating timetable that stays on top
  // would otherwise cover the help asked from it.
  const Qt::WindowFlags banderas =
      Qt::Window | (HayVentanaEncima(ventana_) ? Qt::WindowStaysOnTopHint : Qt::WindowFlags());
  if (!ventana_) {
    ventana_ = new TVentanaAyuda(dueno);
    ventana_->setWindowFlags(banderas);
  } else if (ventana_->parentWidget() != dueno || ventana_->windowFlags() != banderas) {
    // Changing parent or flags hides the window and may move it, so its place is kept and
    // restored, and Mostrar shows it again.
    const QRect donde = ventana_->geometry();
    ventana_->setParent(dueno, banderas);
    ventana_->setGeometry(donde);
  }
  ventana_->Mostrar(pagina);
  return true;
}

TVentanaAyuda* VentanaAyuda() { return ventana_; }

void PonerTextosAyuda(const TTextosAyuda& textos) {
  textos_ = textos;
  if (ventana_) ventana_->PonerTextos(textos_);
}

TVentanaAyuda::TVentanaAyuda(QWidget* padre) : QWidget(padre, Qt::Window) {
  setObjectName(QStringLiteral("FormAyuda"));
  resize(760, 600);
  auto* v = new QVBoxLayout(this);
  auto* fila = new QHBoxLayout;
  BContenidos = new QPushButton(this);
  BContenidos->setObjectName(QStringLiteral("BContenidos"));
  BAtras = new QPushButton(this);
  BAtras->setObjectName(QStringLiteral("BAtras"));
  BCerrar = new QPushButton(this);
  BCerrar->setObjectName(QStringLiteral("BCerrar"));
  PonerTextos(textos_);
  fila->addWidget(BContenidos);
  fila->addWidget(BAtras);
  fila->addStretch(1);
  fila->addWidget(BCerrar);
  Texto = new QTextBrowser(this);
  Texto->setObjectName(QStringLiteral("Texto"));
  Texto->setOpenExternalLinks(true);
  v->addLayout(fila);
  v->addWidget(Texto, 1);
  BAtras->setEnabled(false);
  connect(Texto, &QTextBrowser::backwardAvailable, BAtras, &QWidget::setEnabled);
  connect(BAtras, &QPushButton::clicked, Texto, &QTextBrowser::backward);
  connect(BContenidos, &QPushButton::clicked, this, [this] {
    Texto->setSource(QUrl::fromLocalFile(
        QFileInfo(Pagina()).dir().filePath(QStringLiteral("index.html"))));
  });
  connect(BCerrar, &QPushButton::clicked, this, &QWidget::close);
}

void TVentanaAyuda::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TVentanaAyuda::Mostrar(const QString& pagina) {
  const qsizetype almohadilla = pagina.indexOf(QLatin1Char('#'));
  // fromLocalFile would take '#' as part of the file name, so the place goes in apart, as the
  // fragment.
  QUrl url = QUrl::fromLocalFile(almohadilla < 0 ? pagina : pagina.left(almohadilla));
  if (almohadilla >= 0) url.setFragment(pagina.mid(almohadilla + 1));
  Texto->setSource(url);
  show();
  raise();
  activateWindow();
  Texto->setFocus(Qt::OtherFocusReason);
}

QString TVentanaAyuda::Pagina() const { return Texto->source().toLocalFile(); }

void TVentanaAyuda::PonerTextos(const TTextosAyuda& textos) {
  setWindowTitle(textos.titulo);
  BContenidos->setText(textos.contenidos);
  BAtras->setText(textos.atras);
  BCerrar->setText(textos.cerrar);
}

}  // namespace plat
