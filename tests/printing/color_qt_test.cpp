// The colour dialog and the subject-name colour window on a table row, as
// a user works them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

#include "model/K.h"
#include "platform/dbase/Tabla.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/qt/Color.h"
#include "tests/Esperas.h"
#include "tests/printing/TablaColores.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_color_qt {

using plat::dbase::TTable;

namespace {

class DialogoColor : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    CargarTitulosMensaje();
    tabla_colores::Crear(t_, dir_.ruta());
  }
  void TearDown() override {
    HookOtrosColores = nullptr;
    LiberarMemoria();
  }
  void Fila(const char* fondo, const char* letra, long estilo) {
    tabla_colores::Fila(t_, fondo, letra, estilo);
  }
  std::string Campos() {
    return t_.FieldByName("COLORFONDO").AsString() + "/" + t_.FieldByName("COLORFUENT").AsString() +
           "/" + std::to_string(t_.FieldByName("ESTILOFOND").AsInteger());
  }
  // Runs `accion` on the dialog once it shows.
  static void AlAbrir(std::function<void(TFormColor&)> accion) {
    CuandoHaya([] { return FormColor && FormColor->isVisible(); },
               [accion] { accion(*FormColor); });
  }
  // Watches, for the life of the returned timer, for a dialog that should
  // not open; closes it and records it.
  static std::unique_ptr<QTimer> Vigilar(bool& abierto) {
    auto t = std::make_unique<QTimer>();
    t->setInterval(2);
    QObject::connect(t.get(), &QTimer::timeout, [&abierto] {
      if (!FormColor || !FormColor->isVisible()) return;
      abierto = true;
      FormColor->reject();
    });
    t->start();
    return t;
  }
  static void DobleClic(QListWidget* l, int fila) {
    l->setCurrentRow(fila);
    const QRect r = l->visualItemRect(l->item(fila));
    // A double click comes after the press of its first click.
    QTest::mousePress(l->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseRelease(l->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, r.center());
  }

  TempDir dir_;
  TTable t_;
  plat::UiDePrueba ui_;
};

}  // namespace

TEST_F(DialogoColor, EmptyFieldsOpenBlackBlackSolidAndOkWritesZeroes) {
  Fila("", "", 0);
  t_.FieldByName("ESTILOFOND");
  bool visto = false;
  AlAbrir([&](TFormColor& f) {
    visto = true;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Título"));
    EXPECT_EQ(f.ColorFondo, 0);
    EXPECT_EQ(f.ColorLetra, 0);
    EXPECT_EQ(f.Estilo, 0);
    EXPECT_EQ(f.CLBFondo->currentRow(), 1);  // black
    EXPECT_EQ(f.CLBLetra->currentRow(), 1);
    EXPECT_EQ(f.LBEstilo->count(), 8);
    EXPECT_EQ(f.LBEstilo->currentRow(), 0);
    EXPECT_EQ(f.LBEstilo->item(0)->text(), QStringLiteral("Sólido"));
    EXPECT_EQ(f.ShapeMuestra->Fondo(), 0);
    QTest::mouseClick(f.BOK, Qt::LeftButton);
  });
  const std::optional<TColoresFila> c = EditarColoresFila(t_, nullptr, QStringLiteral("Título"));
  EXPECT_TRUE(visto);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(*c, (TColoresFila{0, 0, 0}));
  EXPECT_EQ(Campos(), "0/0/0");
}

TEST_F(DialogoColor, ChoicesChangeTheSamplesAndOkWritesThem) {
  Fila("255", "0", 0);
  AlAbrir([&](TFormColor& f) {
    EXPECT_EQ(f.ColorFondo, 255);
    EXPECT_EQ(f.CLBFondo->currentRow(), -1);  // not one of the list
    // A single click only moves the selection.
    f.CLBFondo->setCurrentRow(6);
    EXPECT_EQ(f.ColorFondo, 255);
    DobleClic(f.CLBFondo, 10);
    EXPECT_EQ(f.ColorFondo, ColorLista(10));
    EXPECT_EQ(f.ShapeMuestra->Fondo(), ColorLista(10));
    EXPECT_EQ(f.ShapeMuestraSolido->Fondo(), ColorLista(10));
    DobleClic(f.CLBLetra, 0);
    EXPECT_EQ(f.ColorLetra, plat::clWhite);
    EXPECT_EQ(f.ShapeMuestra->Letra(), plat::clWhite);
    EXPECT_EQ(f.ShapeMuestraSolido->Letra(), plat::clWhite);
    // A style changes the left sample only.
    f.LBEstilo->setCurrentRow(5);
    EXPECT_EQ(f.Estilo, 5);
    EXPECT_EQ(f.ShapeMuestra->Estilo(), 5);
    EXPECT_EQ(f.ShapeMuestraSolido->Estilo(), plat::bsSolid);
    // Other colours: a cancel changes nothing, a choice sets the background.
    HookOtrosColores = [](plat::TColor) { return std::optional<plat::TColor>{}; };
    QTest::mouseClick(f.BOtrosColores, Qt::LeftButton);
    EXPECT_EQ(f.ColorFondo, ColorLista(10));
    HookOtrosColores = [](plat::TColor inicial) {
      EXPECT_EQ(inicial, ColorLista(10));
      return std::optional<plat::TColor>{0x123456};
    };
    QTest::mouseClick(f.BOtrosColores, Qt::LeftButton);
    EXPECT_EQ(f.ColorFondo, 0x123456);
    EXPECT_EQ(f.ColorLetra, plat::clWhite);
    EXPECT_EQ(f.ShapeMuestraSolido->Fondo(), 0x123456);
    QTest::mouseClick(f.BOK, Qt::LeftButton);
  });
  ASSERT_TRUE(EditarColoresFila(t_, nullptr, QStringLiteral("x")).has_value());
  EXPECT_EQ(Campos(), std::to_string(0x123456) + "/16777215/5");
}

// A colour that is not in a list leaves the list without a row, also when
// the focus comes into it (opening, Tab, a shortcut): no white row shows
// chosen, and OK writes the colour the field had.
TEST_F(DialogoColor, AListWithoutTheColourTakesNoRowWithTheFocus) {
  Fila("255", "1193047", 0);
  AlAbrir([&](TFormColor& f) {
    for (Qt::FocusReason r : {Qt::ActiveWindowFocusReason, Qt::TabFocusReason,
                              Qt::BacktabFocusReason, Qt::ShortcutFocusReason,
                              Qt::OtherFocusReason}) {
      f.BOK->setFocus(Qt::OtherFocusReason);
      f.CLBFondo->setFocus(r);
      QApplication::processEvents();
      EXPECT_EQ(f.CLBFondo->currentRow(), -1) << r;
    }
    f.BOK->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(f.BOK, Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(f.CLBFondo->currentRow(), -1);
    EXPECT_EQ(f.CLBLetra->currentRow(), -1);
    EXPECT_EQ(f.ColorFondo, 255);
    QTest::mouseClick(f.BOK, Qt::LeftButton);
  });
  ASSERT_TRUE(EditarColoresFila(t_, nullptr, QStringLiteral("x")).has_value());
  EXPECT_EQ(Campos(), "255/1193047/0");
}

TEST_F(DialogoColor, CancelWritesNothing) {
  Fila("4210752", "65535", 3);
  AlAbrir([&](TFormColor& f) {
    DobleClic(f.CLBFondo, 2);
    f.LBEstilo->setCurrentRow(1);
    QTest::mouseClick(f.BCancelar, Qt::LeftButton);
  });
  EXPECT_FALSE(EditarColoresFila(t_, nullptr, QStringLiteral("x")).has_value());
  EXPECT_EQ(Campos(), "4210752/65535/3");
}

TEST_F(DialogoColor, AColourThatIsNotANumberIsReportedAndNoDialogOpens) {
  Fila("azul", "0", 2);
  bool abierto = false;
  const auto vigia = Vigilar(abierto);
  EXPECT_FALSE(EditarColoresFila(t_, nullptr, QStringLiteral("x")).has_value());
  EXPECT_FALSE(abierto);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("azul"), std::string::npos);
  EXPECT_EQ(ui_.mensajes[0].flags & plat::MB_ICONERROR, plat::MB_ICONERROR);
  EXPECT_EQ(Campos(), "azul/0/2");
}

TEST_F(DialogoColor, SubjectColourWindowSamplesFollowOkOnly) {
  TFormColorNomAsg w;
  w.Tabla = &t_;
  // An empty table: the button does nothing.
  bool abierto = false;
  {
    const auto vigia = Vigilar(abierto);
    QTest::mouseClick(w.BColor, Qt::LeftButton);
  }
  EXPECT_FALSE(abierto);
  EXPECT_EQ(w.ShapeMuestra->Estilo(), plat::bsDiagCross);

  Fila("", "", 0);
  AlAbrir([&](TFormColor& f) {
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Color de la asignatura en el horario"));
    DobleClic(f.CLBFondo, 18);
    f.LBEstilo->setCurrentRow(2);
    QTest::mouseClick(f.BCancelar, Qt::LeftButton);
  });
  QTest::mouseClick(w.BColor, Qt::LeftButton);
  EXPECT_EQ(w.ShapeMuestra->Estilo(), plat::bsDiagCross);
  EXPECT_EQ(Campos(), "//0");

  AlAbrir([&](TFormColor& f) {
    DobleClic(f.CLBFondo, 18);
    f.LBEstilo->setCurrentRow(2);
    QTest::mouseClick(f.BOK, Qt::LeftButton);
  });
  QTest::mouseClick(w.BColor, Qt::LeftButton);
  EXPECT_EQ(w.ShapeMuestra->Fondo(), ColorLista(18));
  EXPECT_EQ(w.ShapeMuestra->Estilo(), 2);
  EXPECT_EQ(w.ShapeMuestraSolido->Estilo(), plat::bsSolid);
  EXPECT_EQ(Campos(), std::to_string(ColorLista(18)) + "/0/2");
  EXPECT_EQ(FormColor, nullptr);
}

TEST_F(DialogoColor, SamplesPaintTheWindowsValuesTheTablesHold) {
  TMuestraColor m;
  m.resize(60, 30);
  // 0x00BBGGRR: the low byte is red.
  m.Poner(0x2020FF, plat::clBlack, plat::bsSolid);
  const QImage img = m.grab().toImage();
  EXPECT_EQ(img.pixelColor(4, 4), QColor(255, 32, 32));
  // A hatched style leaves gaps that are not the colour.
  m.Poner(0x2020FF, plat::clBlack, plat::bsHorizontal);
  const QImage rayado = m.grab().toImage();
  int rojos = 0;
  for (int y = 2; y < 28; ++y) rojos += rayado.pixelColor(4, y) == QColor(255, 32, 32);
  EXPECT_GT(rojos, 0);
  EXPECT_LT(rojos, 26);
}

}  // namespace prueba_color_qt
