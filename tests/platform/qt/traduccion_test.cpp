// Qt's standard buttons speak Spanish once the start-up loads Qt's own
// translations.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "platform/qt/TraduccionQt.h"
#include "tests/platform/qt/Entorno.h"

namespace {

QString SinAcelerador(QString s) { return s.remove(QLatin1Char('&')); }

TEST(TraduccionQt, TheStandardButtonsReadInSpanish) {
  Aplicacion();
  const QString qm =
      QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_es.qm");
  // tools/deps.sh installs it: without it every Qt dialog speaks English.
  ASSERT_TRUE(QFileInfo::exists(qm)) << qm.toStdString()
                                     << " is missing: install qt6-translations-l10n";
  QTranslator* t = plat::CargarTraduccionesQt(*qApp);
  ASSERT_NE(t, nullptr);
  {
    QMessageBox caja;
    caja.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(SinAcelerador(caja.button(QMessageBox::Yes)->text()), QStringLiteral("Sí"));
    EXPECT_EQ(SinAcelerador(caja.button(QMessageBox::No)->text()), QStringLiteral("No"));
    EXPECT_EQ(SinAcelerador(caja.button(QMessageBox::Cancel)->text()), QStringLiteral("Cancelar"));
  }
  // The other tests of this program read Qt's English texts.
  QCoreApplication::removeTranslator(t);
  delete t;
  QMessageBox caja;
  caja.setStandardButtons(QMessageBox::Yes);
  EXPECT_EQ(SinAcelerador(caja.button(QMessageBox::Yes)->text()), QStringLiteral("Yes"));
}

}  // namespace
