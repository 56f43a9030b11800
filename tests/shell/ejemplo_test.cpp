// The sample school shipped in resources stays readable by the program.
#include <gtest/gtest.h>

#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Archivo.h"

TEST(Ejemplo, TheSampleSchoolLoads) {
  plat::UiDePrueba ui;
  ASSERT_EQ(ReservarMemoria(), 1);
  InicializarSolucion(1);
  const ResultadoArchivo r = CargarArchivoDatos(MORBELAN_EJEMPLO);
  EXPECT_TRUE(r) << TextoFalloArchivo(r, MORBELAN_EJEMPLO);
  EXPECT_EQ(NumGrupos, 25);
  EXPECT_EQ(NumProfes, 55);
  EXPECT_EQ(NumAulas, 35);
  EXPECT_EQ(Cortes[0], 3);
  EXPECT_GT(NumLineas, 0);
  LiberarMemoria();
}
