/*
 * Replaces the visible texts of a form with those of its section in the language file. The form's
 * descendants are first gathered into a flat list, then each one's class decides which text is
 * looked up and set. Each lookup goes through one lambda, which falls back on the current text, so
 * a missing key changes nothing.
 */
#include "shell/Traduccion.h"

#include <string>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>

#include "platform/ini/Ini.h"
#include "platform/text/Texto.h"
#include "storage/Principal.h"

namespace {

// The components the form owns: its descendants, without going into a
// hosted form.
void Recoger(QObject* o, QList<QObject*>& r) {
  for (QObject* h : o->children()) {
    // Skipping before both the append and the recursion leaves out the hosted form and everything
    // inside it.
    if (h->property("formulario").toBool()) continue;
    r.append(h);
    Recoger(h, r);
  }
}

// The tab widget a page belongs to.
QTabWidget* PestanasDe(QWidget* pagina) {
  // The search climbs through all ancestors because Qt puts a stack widget between a page and its
  // QTabWidget.
  for (QObject* p = pagina->parent(); p; p = p->parent())
    if (auto* t = qobject_cast<QTabWidget*>(p)) return t;
  return nullptr;
}

}  // namespace

std::function<void(const std::string&, const std::string&, const QString&)> AlBuscarTextoFormulario;

void TraducirFormularioQt(QWidget* forma, const std::filesystem::path& archivoIdioma) {
  if (!forma) return;
  const std::string nombre = forma->objectName().toStdString();
  const std::string seccion = SeccionFormulario(nombre);
  if (seccion.empty()) return;
  const plat::TIniFile ini(archivoIdioma, false);
  // A key present with an empty value blanks the text.
  const auto texto = [&](const std::string& clave, const QString& actual, bool* hay = nullptr) {
    // Called before the key is checked, so absent keys are reported too.
    if (AlBuscarTextoFormulario) AlBuscarTextoFormulario(seccion, clave, actual);
    const bool existe = ini.ValueExists(seccion, clave);
    if (hay) *hay = existe;
    if (!existe) return actual;
    return QString::fromStdString(plat::Win1252AUtf8(ini.ReadString(seccion, clave, "")));
  };
  forma->setWindowTitle(texto(nombre, forma->windowTitle()));

  QList<QObject*> componentes;
  Recoger(forma, componentes);
  for (auto it = componentes.crbegin(); it != componentes.crend(); ++it) {
    QObject* c = *it;
    const std::string n = c->objectName().toStdString();
    if (n.empty() || c->property("historia").toBool() || c->property("noTraducir").toBool())
      continue;
    // The order of the casts matters: labels, buttons, group boxes and menus are also QWidgets, so
    // the QWidget branch must stay last.
    if (auto* l = qobject_cast<QLabel*>(c)) {
      l->setText(texto(n, l->text()));
    } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
      if (qobject_cast<QToolButton*>(c)) continue;  // speed buttons keep their pictures
      b->setText(texto(n, b->text()));
    } else if (auto* g = qobject_cast<QGroupBox*>(c)) {
      g->setTitle(texto(n, g->title()));
    } else if (auto* m = qobject_cast<QMenu*>(c)) {
      m->setTitle(texto(n, m->title()));
    } else if (auto* a = qobject_cast<QAction*>(c)) {
      if (!a->isSeparator()) a->setText(texto(n, a->text()));
    } else if (auto* w = qobject_cast<QWidget*>(c)) {
      // A tab page: its caption is the tab's text.
      if (QTabWidget* t = PestanasDe(w)) {
        // A widget deeper inside a page finds the same QTabWidget, but indexOf gives -1 for it and
        // the caption is left alone.
        const int i = t->indexOf(w);
        if (i >= 0) t->setTabText(i, texto(n, t->tabText(i)));
      }
    }
  }
}
