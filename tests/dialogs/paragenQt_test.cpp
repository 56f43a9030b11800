// The general parameters form offscreen: its controls load from the model,
// the week fields follow the solution, Cancel leaves the model alone, OK
// stores what was typed, the two-frameworks box takes effect at its click
// and cannot be cleared while a group uses the second framework, and a
// refused OK keeps what it stored and brings a fresh dialog back showing
// what was typed.
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <cstdint>

#include "dialogs/paragenQt.h"
#include "platform/qt/RejillaDB.h"
#include "tests/Esperas.h"
#include "tests/dialogs/AplicacionQt.h"
#include "tests/dialogs/Fixture.h"
#include "tests/Puesto.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_paragenQt {

namespace {

using namespace dlgtest;

class Formulario : public Parametros {
 protected:
  Formulario() { Aplicacion(); }
  // Runs `accion` on the dialog once it is shown modally (on another one
  // than the dialog of serial `salvo`, when one is given).
  static void AlAbrir(std::function<void(TFormParaGen&)> accion, std::uint64_t salvo = 0) {
    const auto abierto = [salvo]() -> TFormParaGen* {
      auto* f = espera::Modal<TFormParaGen>();
      if (!f && FormParaGen && FormParaGen->isVisible()) f = FormParaGen;
      return f && espera::Serie(f) != salvo ? f : nullptr;
    };
    CuandoHaya([abierto] { return abierto() != nullptr; }, [abierto, accion] { accion(*abierto()); },
               "the general parameters dialog");
  }
};

TEST_F(Formulario, ControlsShowTheModelAndTheWeekFollowsTheSolution) {
  Cortes[0] = 3;
  MaxHorasDia = 5;
  UsarPrGrAs = 1;
  for (int solucion : {0, 1}) {
    SolucionCargada = solucion;
    TFormParaGen f;
    EXPECT_EQ(f.objectName(), "FormParaGen");
    EXPECT_EQ(f.EdDias->value(), 5);
    EXPECT_EQ(f.EdHoras->value(), 6);
    EXPECT_EQ(f.EdCorte[0]->value(), 3);
    EXPECT_EQ(f.EdMaxHoras->value(), 5);
    EXPECT_TRUE(f.CBPrGrAs->isChecked());
    EXPECT_EQ(f.EdDias->isEnabled(), solucion == 0);
    EXPECT_EQ(f.EdHoras->isEnabled(), solucion == 0);
    EXPECT_EQ(f.EdHoras->maximum(), 20);
    EXPECT_EQ(f.EdDias->maximum(), 7);
    EXPECT_FALSE(f.PageControl1->isTabVisible(1));
    EXPECT_EQ(FormParaGen, &f);
  }
  SolucionCargada = 0;
  EXPECT_EQ(FormParaGen, nullptr);
}

TEST_F(Formulario, TheGridsListTheHoursOfTheDay) {
  for (int medias : {0, 1}) {
    MediasHoras = medias;
    TFormParaGen f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.DBGridHorat1->Modelo()->rowCount(), medias ? 12 : 6);
    EXPECT_EQ(f.DBGridDiasHoras2->Modelo()->rowCount(), medias ? 12 : 6);
    EXPECT_EQ(f.DBGridHorat1->Modelo()->TituloColumna(3), plat::Utf8AWin1252("Duración"));
    f.BCancelarClick();
  }
  MediasHoras = 0;
}

TEST_F(Formulario, CancelAndEscapeLeaveTheModelAlone) {
  Grupo("G1");
  const std::string antes = Imagen();
  for (bool escape : {false, true}) {
    TFormParaGen f;
    f.show();
    f.EdCorte[0]->setValue(4);
    f.CBUsarConcierto->click();  // ticks the option in the dialog only
    if (escape)
      QTest::keyClick(&f, Qt::Key_Escape);
    else
      f.BCancelar->click();
    EXPECT_EQ(f.result(), PARAGEN_CANCELADO);
    EXPECT_EQ(Imagen(), antes);
  }
}

// The two-frameworks box sets the option at its click, with the "Marco 1"
// tab; neither Cancel nor Escape takes it back, and the next dialog shows it.
TEST_F(Formulario, TheTwoFrameworksBoxTakesEffectAtItsClickAndCancelKeepsIt) {
  Grupo("G1");
  for (bool escape : {false, true}) {
    for (int32_t antes : {0, 1}) {
      SCOPED_TRACE(std::string(escape ? "Escape" : "Cancelar") + (antes ? ", on" : ", off"));
      UsarMarcos = antes;
      DatosModificados = 0;
      TFormParaGen f;
      f.show();
      QApplication::processEvents();
      ASSERT_EQ(f.CBUsarBandas->isChecked(), antes == 1);
      f.CBUsarBandas->setFocus();
      QTest::keyClick(f.CBUsarBandas, Qt::Key_Space);
      EXPECT_EQ(UsarMarcos, 1 - antes);
      EXPECT_EQ(DatosModificados, 1);
      EXPECT_EQ(f.PageControl1->isTabVisible(1), antes == 0);
      if (escape)
        QTest::keyClick(&f, Qt::Key_Escape);
      else
        QTest::mouseClick(f.BCancelar, Qt::LeftButton);
      EXPECT_EQ(f.result(), PARAGEN_CANCELADO);
      EXPECT_EQ(UsarMarcos, 1 - antes);
      TFormParaGen otra;
      EXPECT_EQ(otra.CBUsarBandas->isChecked(), antes == 0);
      EXPECT_EQ(otra.PageControl1->isTabVisible(1), antes == 0);
    }
  }
  UsarMarcos = 0;
}

TEST_F(Formulario, OKStoresWhatWasTyped) {
  TFormParaGen f;
  f.show();
  QApplication::processEvents();
  f.EdHoras->setValue(7);
  f.EdCorte[0]->setValue(3);
  f.EdCorte[1]->setValue(5);
  f.CBUsarConcierto->setChecked(true);
  plat::dbase::TTable& h = *f.DBGridHorat1->Tabla();
  h.First();
  h.Edit();
  h.FieldByName("TEXTO").SetAsString("Entrada");
  h.Post();
  f.BOK->click();
  EXPECT_EQ(f.result(), PARAGEN_ACEPTADO) << Mensajes();
  EXPECT_EQ(NumHoras, 7);
  EXPECT_EQ(UsarConcierto, 1);
  EXPECT_EQ(IntervalosDia.Num, 3);
  EXPECT_STREQ(FranjasMarco[0][0].Texto, "Entrada");
}

TEST_F(Formulario, TwoFrameworksStayOnWhileAGroupUsesTheSecond) {
  Grupo("G1");
  Grupos[0].BandaH = 1;
  UsarMarcos = 1;
  TFormParaGen f;
  EXPECT_TRUE(f.CBUsarBandas->isChecked());
  EXPECT_TRUE(f.PageControl1->isTabVisible(1));
  f.CBUsarBandas->click();
  EXPECT_TRUE(f.CBUsarBandas->isChecked());
  EXPECT_TRUE(f.PageControl1->isTabVisible(1));
  UsarMarcos = 0;
}

TEST_F(Formulario, AMaskFailureTurnsTheGridYellow) {
  TFormParaGen f;
  f.show();
  QApplication::processEvents();
  plat::TDBGrid* g = f.DBGridHorat1;
  const QModelIndex i = g->Modelo()->index(0, 2);  // HORA
  g->setCurrentIndex(i);
  g->edit(i);
  QApplication::processEvents();
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "8h");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(g->ColoresCelda(0, 0).fondo, plat::clYellow);
  EXPECT_FALSE(ui_.mensajes.empty());
  f.BCancelarClick();
}

TEST_F(Formulario, ARefusedOKBringsAFreshDialogWithWhatWasTypedAndCancelKeepsWhatItStored) {
  std::vector<int> cortesVistos;
  AlAbrir([&](TFormParaGen& f) {
    f.EdCorte[0]->setValue(3);
    f.EdCorte[2]->setValue(5);  // a gap: refused with 3
    f.BOK->click();
    AlAbrir(
        [&](TFormParaGen& g) {
          cortesVistos = {g.EdCorte[0]->value(), g.EdCorte[1]->value(), g.EdCorte[2]->value()};
          g.BCancelar->click();
        },
        espera::Serie(&f));
  });
  EXPECT_EQ(MostrarParametrosGenerales(), PARAGEN_CANCELADO);
  EXPECT_EQ(cortesVistos, (std::vector<int>{3, 0, 5}));
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("Los cortes deben estar acumulados a la izquierda"),
            std::string::npos);
  // Cancel after the refusal leaves what OK stored before it.
  EXPECT_EQ(std::vector<int32_t>(Cortes, Cortes + 3), (std::vector<int32_t>{3, 0, 5}));
  EXPECT_EQ(DatosModificados, 1);
}

TEST_F(Formulario, TheStructureButtonWaitsForItsDialog) {
  {
    TFormParaGen f;
    EXPECT_FALSE(f.BEstructHor->isEnabled());
  }
  std::vector<int> respuestas = {3, 2};
  {
    const TPuesto estructura(MostrarEstructuraHorario, [&](QWidget*) {
      const int r = respuestas.front();
      respuestas.erase(respuestas.begin());
      if (r == 1) NumHoras = 7;  // what an inserted hour leaves
      return r;
    });
    {
      TFormParaGen f;
      f.show();
      ASSERT_TRUE(f.BEstructHor->isEnabled());
      f.BEstructHor->click();  // shown again after 3; cancelled: the dialog stays
      EXPECT_TRUE(respuestas.empty());
      EXPECT_TRUE(f.isVisible());
      respuestas = {1};
      f.BEstructHor->click();
      // The dialog stays on the new week, and even Cancelar then answers
      // that the week changed.
      EXPECT_TRUE(f.isVisible());
      EXPECT_EQ(f.EdHoras->value(), 7);
      for (const TModeloCelda& m : ModelosCelda) EXPECT_EQ(m.HoraHasta, 7);
      f.BCancelar->click();
      EXPECT_EQ(f.result(), PARAGEN_ACEPTADO);
    }
  }
}

}  // namespace

}  // namespace prueba_paragenQt
