#pragma once
// One action per command: the popup menus of the data screens and the main
// window's menus add the same QAction, so a command has one caption, one
// shortcut, one handler and one enabled state wherever it is offered.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QKeySequence>
#include <QObject>

class QAction;
class QMenu;
class QWidget;

namespace plat {

class TComandos : public QObject {
  Q_OBJECT

 public:
  explicit TComandos(QObject* padre = nullptr) : QObject(padre) {}

  // Defines (or redefines the handler of) the command `nombre`; the action's
  // objectName is the name, its text UTF-8 with "&" marking the accelerator.
  QAction* Definir(const std::string& nombre, const QString& texto, const QKeySequence& atajo,
                   std::function<void()> alPulsar);
  // Null when the command was never defined.
  QAction* Accion(const std::string& nombre) const;
  void Habilitar(const std::string& nombre, bool v);
  bool Habilitado(const std::string& nombre) const;
  // A menu of the named commands in order; "-" is a separator. Unknown
  // names are skipped.
  QMenu* CrearMenu(const std::vector<std::string>& nombres, QWidget* padre);
  void AnadirA(QMenu* menu, const std::vector<std::string>& nombres);

 private:
  std::map<std::string, QAction*> acciones_;
  std::map<std::string, std::function<void()>> manejadores_;
};

}  // namespace plat
