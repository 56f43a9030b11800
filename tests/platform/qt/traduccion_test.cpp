// Qt's standard buttons speak Spanish once the start-up loads Qt's own
// translations.
#include <gtest/gtest.h>

#include <fstream>

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "model/Mensajes.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/TraduccionQt.h"
#include "tests/TempDir.h"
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

// A component's text from the language file: the file writes a line break
// as backslash and n, the component shows the break; a missing key keeps
// the built-in text.
TEST(TraduccionQt, AFormTextTakesTheFilesLineBreaks) {
  TempDir dir;
  {
    std::ofstream f(dir / "prueba.IDI", std::ios::binary);
    f << "[FormConfCelda]\r\nLAyuda=First line.\\nSecond line.\r\n";
  }
  AbrirIdioma(dir / "prueba.IDI");
  EXPECT_EQ(plat::TextoForm("FormConfCelda", "LAyuda", "Uno.\nDos."), QStringLiteral("First line.\nSecond line."));
  EXPECT_EQ(plat::TextoForm("FormConfCelda", "Caption", "Configuración"), QString::fromUtf8("Configuración"));
  CerrarIdioma();
  EXPECT_EQ(plat::TextoForm("FormConfCelda", "LAyuda", "Uno.\nDos."), QStringLiteral("Uno.\nDos."));
}

}  // namespace
