#pragma once
// Window styles: the Qt styles of the platform and the style sheets of the
// program folder's Estilos/ (*.qss, each applied over the Fusion style).

#include <filesystem>

#include <QString>
#include <QStringList>

namespace plat {

class TGestorEstilos {
 public:
  // Loads every readable, non-empty style sheet of `carpeta`; a file that
  // cannot be used is skipped. The names are the Qt styles first, then the
  // sheets by file name without extension.
  void Cargar(const std::filesystem::path& carpeta);
  const QStringList& Nombres() const { return nombres_; }
  // Applies the style at `indice`; false (nothing changed) outside the list.
  bool Aplicar(int indice);
  QString Actual() const { return actual_; }

 private:
  QStringList nombres_;
  QStringList hojas_;  // one per name: the sheet's text, empty for a Qt style
  QString actual_;
};

}  // namespace plat
