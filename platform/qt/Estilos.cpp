/*
 * Keeps names and sheets in two parallel lists, where an empty sheet marks a Qt style. Cargar
 * fills both in step and Aplicar reads them by one index, so an index holds only until the next
 * Cargar.
 */
#include "platform/qt/Estilos.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QStyle>
#include <QStyleFactory>

namespace plat {

void TGestorEstilos::Cargar(const std::filesystem::path& carpeta) {
  nombres_.clear();
  hojas_.clear();
  for (const QString& k : QStyleFactory::keys()) {
    nombres_ << k;
    hojas_ << QString();
  }
  std::error_code ec;
  std::vector<std::filesystem::path> archivos;
  if (std::filesystem::is_directory(carpeta, ec))
    for (const auto& e : std::filesystem::directory_iterator(carpeta, ec)) {
      std::string ext = e.path().extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) {
        return static_cast<char>(std::tolower(c));
      });
      if (ext == ".qss" && e.is_regular_file(ec)) archivos.push_back(e.path());
    }
  // Directory order is unspecified; sorting keeps the indices steady.
  std::sort(archivos.begin(), archivos.end());
  for (const auto& a : archivos) {
    QFile f(QString::fromStdString(a.string()));
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QString hoja = QString::fromUtf8(f.readAll()).trimmed();
    // Aplicar would take an empty sheet for a Qt style of that name.
    if (hoja.isEmpty()) continue;
    nombres_ << QString::fromStdString(a.stem().string());
    hojas_ << hoja;
  }
}

bool TGestorEstilos::Aplicar(int indice) {
  if (indice < 0 || indice >= nombres_.size()) return false;
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return false;
  const QString& hoja = hojas_[indice];
  // Created before anything changes, so a failure leaves the present style.
  QStyle* estilo = QStyleFactory::create(hoja.isEmpty() ? nombres_[indice] : QStringLiteral("Fusion"));
  if (!estilo) return false;
  QApplication::setStyle(estilo);
  // For a Qt style this is empty and clears the sheet applied before.
  app->setStyleSheet(hoja);
  actual_ = nombres_[indice];
  return true;
}

}  // namespace plat
