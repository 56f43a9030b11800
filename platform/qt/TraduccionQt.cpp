/*
 * Loads Qt's Spanish catalogue and installs it, returning a translator only when both steps
 * succeed.
 */
#include "platform/qt/TraduccionQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace plat {

QTranslator* CargarTraduccionesQt(QCoreApplication& app) {
  auto* t = new QTranslator(&app);
  if (!t->load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
               QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(t)) {
    // Deleted here, or the failed translator would stay until the application ends.
    delete t;
    return nullptr;
  }
  return t;
}

}  // namespace plat
