// Qt's standard buttons speak Spanish once the start-up loads Qt's own
// translations.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "platform/qt/ConversionQt.h"
#include "platform/qt/TraduccionQt.h"
#include "platform/ui/Textos.h"
#include "tests/platform/qt/Entorno.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_traduccion {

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

// The texts the program installs: a language's captions and component texts.
class TextosDePrueba : public plat::Textos {
 public:
  std::string Titulo(int i) override { return i == 0 ? "Attention" : plat::Textos::Titulo(i); }
  std::string Seccion(const char* seccion, const char* clave, const char* porDefecto) override {
    if (std::string(seccion) == "FormConfCelda" && std::string(clave) == "LAyuda")
      return "First line.\\nSecond line.";
    return plat::Textos::Seccion(seccion, clave, porDefecto);
  }
};

// A component's text from the installed texts: the language file writes a
// line break as backslash and n, the component shows the break; a key the
// texts lack keeps the built-in text, and so does every key once the
// program's texts are gone.
TEST(TraduccionQt, AFormTextTakesTheInstalledTextsAndTheirLineBreaks) {
  {
    TextosDePrueba textos;
    plat::Textos* const previos = plat::InstalarTextos(&textos);
    EXPECT_EQ(plat::TextoForm("FormConfCelda", "LAyuda", "Uno.\nDos."), QStringLiteral("First line.\nSecond line."));
    EXPECT_EQ(plat::TextoForm("FormConfCelda", "Caption", "Configuración"), QString::fromUtf8("Configuración"));
    EXPECT_EQ(plat::textos().Titulo(0), "Attention");
    plat::InstalarTextos(previos);
  }
  EXPECT_EQ(plat::TextoForm("FormConfCelda", "LAyuda", "Uno.\nDos."), QStringLiteral("Uno.\nDos."));
  EXPECT_EQ(plat::textos().Titulo(0), "Atenci\xF3n");
  EXPECT_EQ(plat::textos().Titulo(2), "Informaci\xF3n");
}

}  // namespace

}  // namespace prueba_traduccion
