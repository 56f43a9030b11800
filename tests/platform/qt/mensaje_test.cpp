// The program's message boxes as a user meets them: shown by the real
// interface, read and closed with Enter.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <string>

#include "platform/qt/UiQt.h"
#include "platform/ui/Ui.h"
#include "tests/platform/qt/Entorno.h"

namespace {

// The window manager writes the program's name after a window's title in
// the box's own bar: a box narrower than both cut them ("Atenc…arios").
TEST(MensajeQt, LaCajaDejaSitioParaSuTituloEntero) {
  QApplication& app = Aplicacion();
  const QString nombrePrevio = app.applicationDisplayName();
  app.setApplicationDisplayName(QStringLiteral("Morbelan. Generador de horarios "));
  plat::UiQt ui;
  plat::Ui* previa = plat::InstalarUi(&ui);
  const struct {
    const char* titulo;
    const char* texto;
    int botones;
    int esperado;
  } casos[] = {
      {"Atención", "Hecho.", plat::MB_OK | plat::MB_ICONERROR, plat::IDOK},
      {"Advertencia", "¿Seguro?", plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDYES},
      {"Información", "", plat::MB_OK, plat::IDOK},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.titulo);
    int ancho = 0, necesario = 0;
    QString titulo;
    // Read once the box shows, then closed with Enter from inside its loop.
    QTimer reloj;
    reloj.setInterval(5);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
      auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!caja || !caja->isVisible() || ancho) return;
      titulo = caja->windowTitle();
      const QString enLaBarra = titulo + QStringLiteral(" \u2014 ") + QApplication::applicationDisplayName();
      necesario = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(enLaBarra);
      ancho = caja->frameGeometry().width();
      QTest::keyClick(caja, Qt::Key_Return);
    });
    reloj.start();
    EXPECT_EQ(ui.Mensaje(c.texto, c.titulo, c.botones), c.esperado);
    reloj.stop();
    EXPECT_EQ(titulo.toStdString(), c.titulo);
    EXPECT_GE(ancho, necesario);
  }
  plat::InstalarUi(previa);
  app.setApplicationDisplayName(nombrePrevio);
}

}  // namespace
