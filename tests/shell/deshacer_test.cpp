#include <gtest/gtest.h>

#include "shell/ComandosDeshacer.h"
#include "solutions/Deshacer.h"
#include "tests/EscuelaEdicion.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_deshacer {

namespace {

class Botones : public edicion::EscuelaEdicion {
 protected:
  // Moves lesson s to `slot` and records it as one change.
  static void Mover(int32_t s, int32_t slot) {
    const int32_t antes = Sesiones[s].Posicion;
    QuitarSesion(s);
    ASSERT_EQ(PonerSesion(s, slot), 1);
    ASSERT_GT(EmpezarCambio(1), 0);
    AnotarCambio(1, s, -1, slot, antes);
    CerrarCambio();
  }
  int refrescos_ = 0;
  std::function<void()> refrescar_ = [this] { ++refrescos_; };
};

TEST_F(Botones, UndoAndRedoReplayAndRefreshTheFrame) {
  const int32_t s = SesionDe(3);
  Mover(s, Hora(0, 0));
  Mover(s, Hora(1, 0));
  SpeedButtonUndo(refrescar_);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(0, 0));
  EXPECT_TRUE(ui_.botonDeshacer);
  EXPECT_TRUE(ui_.botonRehacer);
  SpeedButtonUndo(refrescar_);
  EXPECT_EQ(Sesiones[s].Posicion, -1);
  EXPECT_FALSE(ui_.botonDeshacer);
  SpeedButtonRedo(refrescar_);
  SpeedButtonRedo(refrescar_);
  EXPECT_EQ(Sesiones[s].Posicion, Hora(1, 0));
  EXPECT_TRUE(ui_.botonDeshacer);
  EXPECT_FALSE(ui_.botonRehacer);
  EXPECT_EQ(refrescos_, 4);
  SinChoques();
}

TEST_F(Botones, NothingToReplayStillRefreshesAndSetsTheButtons) {
  ui_.botonDeshacer = ui_.botonRehacer = true;
  SpeedButtonRedo(refrescar_);
  SpeedButtonUndo(refrescar_);
  EXPECT_EQ(refrescos_, 2);
  EXPECT_FALSE(ui_.botonDeshacer);
  EXPECT_FALSE(ui_.botonRehacer);
  // Without a solution frame there is nothing to refresh.
  Mover(SesionDe(1), Hora(2, 2));
  SpeedButtonUndo(nullptr);
  EXPECT_EQ(Sesiones[SesionDe(1)].Posicion, -1);
}

}  // namespace

}  // namespace prueba_deshacer
