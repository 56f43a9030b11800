#include "tests/generator/Fixture.h"

using namespace gentest;

namespace {

TEST_F(Generador, PlaceAllPlacesTheSmallSchoolWithoutClashes) {
  EscuelaPequena();
  ConfGenerar.Potencia = 3;
  ASSERT_EQ(GenerarSinVentana("PonerTodas"), 1);
  SemillaAleatoria(7);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesSinColocar(), 0);
  EXPECT_GT(UltimaSesion, 40);
}

}  // namespace
