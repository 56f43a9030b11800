// The program's message boxes as a user meets them: shown by the real
// interface, read and closed with Enter.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <string>

#include "platform/qt/UiQt.h"
#include "platform/ui/Ui.h"
#include "tests/Esperas.h"
#include "tests/platform/qt/Entorno.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_mensaje {

namespace {

// The real interface installed, under the program's name as the window
// manager writes it after a title.
class MensajeQt : public ::testing::Test {
 protected:
  void SetUp() override {
    QApplication& app = Aplicacion();
    nombrePrevio_ = app.applicationDisplayName();
    app.setApplicationDisplayName(QStringLiteral("Morbelan. Generador de horarios "));
    previa_ = plat::InstalarUi(&ui);
  }
  void TearDown() override {
    plat::InstalarUi(previa_);
    Aplicacion().setApplicationDisplayName(nombrePrevio_);
  }

  plat::UiQt ui;

 private:
  QString nombrePrevio_;
  plat::Ui* previa_ = nullptr;
};

// The window manager writes the program's name after a window's title in
// the box's own bar: a box narrower than both cut them ("Atenc…arios").
TEST_F(MensajeQt, LaCajaDejaSitioParaSuTituloEntero) {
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
    const TCuandoHaya leer([] { return espera::Modal<QMessageBox>() != nullptr; }, [&] {
      auto* caja = espera::Modal<QMessageBox>();
      titulo = caja->windowTitle();
      const QString enLaBarra = titulo + QStringLiteral(" \u2014 ") + QApplication::applicationDisplayName();
      necesario = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(enLaBarra);
      ancho = caja->frameGeometry().width();
      QTest::keyClick(caja, Qt::Key_Return);
    }, "the box");
    EXPECT_EQ(ui.Mensaje(c.texto, c.titulo, c.botones), c.esperado);
    EXPECT_EQ(titulo.toStdString(), c.titulo);
    EXPECT_GE(ancho, necesario);
  }
}

// Enter answers with the default button: the first one, or the second where
// a hasty Yes would lose something.
TEST_F(MensajeQt, EnterPulsaElBotonPorDefecto) {
  const struct {
    int flags, esperado;
  } casos[] = {
      {plat::MB_YESNO | plat::MB_ICONQUESTION, plat::IDYES},
      {plat::MB_YESNO | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2, plat::IDNO},
      {plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION | plat::MB_DEFBUTTON2, plat::IDNO},
      {plat::MB_OKCANCEL | plat::MB_DEFBUTTON2, plat::IDCANCEL},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.flags);
    bool visto = false;
    const TCuandoHaya responder([] { return espera::Modal<QMessageBox>() != nullptr; }, [&] {
      visto = true;
      QTest::keyClick(espera::Modal<QMessageBox>(), Qt::Key_Return);
    }, "the box");
    EXPECT_EQ(ui.Mensaje("¿Borrar el horario?", "Advertencia", c.flags), c.esperado);
    EXPECT_TRUE(visto);
  }
}

// Every box shows its whole text: wrapped where it is long, the box within
// the screen. A minimum width for the title once left a long text unwrapped
// and cut at the box's right edge.
TEST_F(MensajeQt, LaCajaMuestraTodoSuTexto) {
  // As long as the longest list a notice gives: a heading, 40 rows, the
  // rest counted.
  std::string kCuarentaFilas =
      "Con los cambios efectuados en los datos, estas sesiones no cumplen alguna condición; siguen en su "
      "sitio:\n\n";
  for (int i = 0; i < 40; ++i)
    kCuarentaFilas += "Lunes 08:00-09:00 MAT 2ºA PRG A2.0" + std::to_string(i % 10) +
                      ": el profesor está a la vez en el aula LABBIO\n";
  kCuarentaFilas += "... y 12 más";
  const struct {
    const char* caso;
    const char* titulo;
    const char* texto;
    int botones;
  } casos[] = {
      {"corto", "Atención", "Hecho.", plat::MB_OK | plat::MB_ICONERROR},
      {"pregunta", "Advertencia", "Archivo actual (instituto) ha sido modificado. ¿Salvar?",
       plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION},
      {"resumen", "Información",
       "Horarios combinados: 300 líneas y 750 sesiones, 750 colocadas y 0 sin colocar.",
       plat::MB_OK | plat::MB_ICONINFORMATION},
      {"largo", "Advertencia",
       "Los dos horarios ocupan las mismas horas del día (de la 1 a la 6). Una línea que esté en "
       "los dos quedará una sola vez, con las sesiones de ambos, y las sesiones que coincidan en "
       "un grupo, un profesor o un aula quedarán sin colocar. ¿Desea combinarlos así?",
       plat::MB_YESNO | plat::MB_ICONWARNING},
      {"varias lineas", "Atención",
       "No se puede abrir el archivo.\nCompruebe que existe, que tiene permiso para leerlo y, si "
       "está en una carpeta de la red, que la red responde.\n\nNada ha cambiado.",
       plat::MB_OK | plat::MB_ICONERROR},
      {"ruta", "Advertencia",
       "Los dos horarios son el mismo archivo (/home/jefatura/horarios/2026-2027/combinar.DAT). "
       "¿Desea combinarlo consigo mismo?",
       plat::MB_YESNO | plat::MB_ICONWARNING},
      {"sin icono", "Información", "Una línea sin icono que no cabe en el sitio del título de la caja.",
       plat::MB_OK},
      {"cuarenta filas", "Advertencia", kCuarentaFilas.c_str(), plat::MB_OK | plat::MB_ICONWARNING},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    bool vista = false;
    QString texto;
    QRect hueco, necesario, caja, pantalla;
    const TCuandoHaya leer([] { return espera::Modal<QMessageBox>() != nullptr; }, [&] {
      auto* m = espera::Modal<QMessageBox>();
      vista = true;
      auto* etiqueta = m->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
      if (etiqueta) {
        texto = etiqueta->text();
        hueco = etiqueta->contentsRect();
        // What the label draws in its room: wrapped only if it wraps.
        const int flags = Qt::AlignLeft | Qt::AlignTop | (etiqueta->wordWrap() ? Qt::TextWordWrap : 0);
        necesario = etiqueta->fontMetrics().boundingRect(QRect(0, 0, hueco.width(), 100000), flags, texto);
      }
      caja = m->frameGeometry();
      pantalla = m->screen()->availableGeometry();
      QTest::keyClick(m, Qt::Key_Return);
    }, "the box");
    ui.Mensaje(c.texto, c.titulo, c.botones);
    ASSERT_TRUE(vista);
    EXPECT_EQ(texto.toStdString(), c.texto);
    EXPECT_LE(necesario.width(), hueco.width()) << texto.toStdString();
    EXPECT_LE(necesario.height(), hueco.height()) << texto.toStdString();
    EXPECT_TRUE(pantalla.contains(caja)) << caja.x() << "," << caja.y() << " " << caja.width() << "x"
                                         << caja.height();
  }
}

}  // namespace

}  // namespace prueba_mensaje
