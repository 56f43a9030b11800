// The timetable-structure dialog offscreen: its lists follow the week, a
// button is enabled only where its operation changes something, each
// button runs its operation on the chosen item and closes with 1, Cancel
// and Escape close with 2 and change nothing.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "dialogs/ModifEstructHorarioQt.h"
#include "tests/dialogs/AplicacionQt.h"
#include "tests/dialogs/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_estructuraQt {

namespace {

using namespace dlgtest;

class FormEstructura : public Parametros {
 protected:
  // The constructor runs before SetUp, so the application object exists before a test builds its
  // first widget; later calls get the same object.
  FormEstructura() { Aplicacion(); }
  void SetUp() override {
    Parametros::SetUp();
    EscuelaPequena();
    ASSERT_EQ(GenerarSinVentana("PonerTodas", 7), 1);
    SolucionCargada = 1;
    // Cleared last, after the school is built and solved, so that the 1 expected after a click
    // comes from the operation itself.
    DatosModificados = 0;
  }
};

// The fixture's week of 6 hours and 5 days gives 7 and 6 items; the extra one stands for the place
// after the last hour or day, where only an insertion makes sense.
TEST_F(FormEstructura, TheListsHoldOneItemMoreThanTheWeek) {
  TFormModifEstructHorario f;
  EXPECT_EQ(FormModifEstructHorario, &f);
  EXPECT_EQ(f.objectName(), "FormModifEstructHorario");
  EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Modificar la estructura del horario"));
  ASSERT_EQ(f.CBHora->count(), 7);
  ASSERT_EQ(f.CBDia->count(), 6);
  EXPECT_EQ(f.CBHora->itemText(0), "1");
  EXPECT_EQ(f.CBHora->itemText(6), "7");
  EXPECT_EQ(f.CBHora->currentIndex(), 0);
  EXPECT_EQ(f.CBDia->currentIndex(), 0);
}

TEST_F(FormEstructura, AButtonIsEnabledOnlyWhereItChangesSomething) {
  const struct {
    const char* nombre;
    // The week comes first, then zero-based list indexes: with 6 hours, index 6 is the extra item
    // "7", which can be inserted at but not deleted.
    int dias, horas, hora, dia;
    bool insertarHora, eliminarHora, insertarDia, eliminarDia;
  } casos[] = {
      {"the first items", 5, 6, 0, 0, true, true, true, true},
      {"the items after the last", 5, 6, 6, 5, true, false, true, false},
      {"20 hours, 7 days", 7, 20, 3, 3, false, true, false, true},
      {"the only hour and day", 1, 1, 0, 0, true, false, true, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The week is set before the form is constructed, so that its lists and buttons start from
    // this case's limits.
    NumDias = c.dias;
    NumHoras = c.horas;
    TFormModifEstructHorario f;
    f.CBHora->setCurrentIndex(c.hora);
    f.CBDia->setCurrentIndex(c.dia);
    EXPECT_EQ(f.BInsertarHora->isEnabled(), c.insertarHora);
    EXPECT_EQ(f.BEliminarHora->isEnabled(), c.eliminarHora);
    EXPECT_EQ(f.BInsertarDia->isEnabled(), c.insertarDia);
    EXPECT_EQ(f.BEliminarDia->isEnabled(), c.eliminarDia);
  }
  NumDias = 5;
  NumHoras = 6;
}

TEST_F(FormEstructura, EachButtonRunsItsOperationOnTheChosenItem) {
  const struct {
    const char* nombre;
    // Pointers to members let one table name the widgets before any form exists; each pass applies
    // them to its own form.
    QPushButton* TFormModifEstructHorario::*boton;
    QComboBox* TFormModifEstructHorario::*lista;
    // The item is a zero-based index, so "delete hour 2" selects 1; the other two are the week
    // expected afterwards, starting from 5 days and 6 hours.
    int item, dias, horas;
  } casos[] = {
      {"insert hour 7", &TFormModifEstructHorario::BInsertarHora,
       &TFormModifEstructHorario::CBHora, 6, 5, 7},
      {"delete hour 2", &TFormModifEstructHorario::BEliminarHora,
       &TFormModifEstructHorario::CBHora, 1, 5, 5},
      {"insert day 1", &TFormModifEstructHorario::BInsertarDia, &TFormModifEstructHorario::CBDia,
       0, 6, 6},
      {"delete day 5", &TFormModifEstructHorario::BEliminarDia, &TFormModifEstructHorario::CBDia,
       4, 4, 6},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each operation alters the week and the solution, so every case starts afresh. TearDown
    // releases dm and SetUp dereferences it, hence the new module between them; the last pass
    // leaves a fixture for the framework's own TearDown.
    TearDown();
    dm = std::make_unique<TDataMod>(dir.ruta());
    SetUp();
    TFormModifEstructHorario f;
    // Shown first, so that being invisible after the click proves the form closed.
    f.show();
    (f.*c.lista)->setCurrentIndex(c.item);
    (f.*c.boton)->click();
    EXPECT_EQ(f.result(), PARAGEN_ACEPTADO);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(NumDias, c.dias);
    EXPECT_EQ(NumHoras, c.horas);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(SesionesAlDia, 1);  // regenerated
    EXPECT_EQ(ComprobarSinChoques(), 0);
  }
}

TEST_F(FormEstructura, CancelAndEscapeChangeNothing) {
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "Cancelar");
    // Taken before the form exists, so the comparison also covers what constructing it, showing it
    // and choosing an item might write.
    const std::string antes = Imagen();
    TFormModifEstructHorario f;
    f.show();
    f.CBHora->setCurrentIndex(2);
    if (escape)
      QTest::keyClick(&f, Qt::Key_Escape);
    else
      f.BCancelar->click();
    EXPECT_EQ(f.result(), PARAGEN_RECHAZADO);
    EXPECT_EQ(Imagen(), antes);
  }
}

}  // namespace

}  // namespace prueba_estructuraQt
