/*
 * Keeps the action and the handler of a command in two maps under the same name, so either can be
 * replaced without the other. Definir has to run before a menu is filled, because a name still
 * unknown then is left out of that menu.
 */
#include "platform/qt/Comandos.h"

#include <QAction>
#include <QMenu>

namespace plat {

QAction* TComandos::Definir(const std::string& nombre, const QString& texto,
                            const QKeySequence& atajo, std::function<void()> alPulsar) {
  // The handler is stored before the action is looked up, so a redefinition keeps the existing
  // QAction and the menus holding it.
  manejadores_[nombre] = std::move(alPulsar);
  auto it = acciones_.find(nombre);
  if (it != acciones_.end()) {
    it->second->setText(texto);
    it->second->setShortcut(atajo);
    return it->second;
  }
  auto* a = new QAction(texto, this);
  a->setObjectName(QString::fromStdString(nombre));
  a->setShortcut(atajo);
  // Captures the name, not the handler, so a trigger runs the latest one defined; an empty handler
  // does nothing.
  connect(a, &QAction::triggered, this, [this, nombre] {
    auto m = manejadores_.find(nombre);
    if (m != manejadores_.end() && m->second) m->second();
  });
  acciones_.emplace(nombre, a);
  return a;
}

QAction* TComandos::Accion(const std::string& nombre) const {
  auto it = acciones_.find(nombre);
  return it == acciones_.end() ? nullptr : it->second;
}

void TComandos::Habilitar(const std::string& nombre, bool v) {
  if (QAction* a = Accion(nombre)) a->setEnabled(v);
}

bool TComandos::Habilitado(const std::string& nombre) const {
  QAction* a = Accion(nombre);
  return a && a->isEnabled();
}

void TComandos::AnadirA(QMenu* menu, const std::vector<std::string>& nombres) {
  for (const std::string& n : nombres) {
    if (n == "-") {
      menu->addSeparator();
    } else if (QAction* a = Accion(n)) {
      menu->addAction(a);
    }
  }
}

QMenu* TComandos::CrearMenu(const std::vector<std::string>& nombres, QWidget* padre) {
  auto* menu = new QMenu(padre);
  AnadirA(menu, nombres);
  return menu;
}

}  // namespace plat
