// The settings file the bench writes beside a sample school belongs to that
// school: its week, clock times for every hour of it, and layout models
// that print every hour. A week longer than a new timetable's six hours
// kept the models' range at six, and the last hour printed nowhere.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/K.h"
#include "storage/AjusteSemana.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"
#include "tests/TempDir.h"
#include "tests/bench/Banco.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_ejemplo_configuracion {

namespace fs = std::filesystem;

namespace {

#ifdef MORBELAN_BENCH
class EjemploConfiguracion : public Banco, public ::testing::WithParamInterface<const char*> {};

TEST_P(EjemploConfiguracion, TheSettingsFileHasTheSchoolsWeekAndPrintsAllOfIt) {
  // The school's own week, as the bench builds it.
  ASSERT_TRUE(ConstruirEscuela(GetParam()));
  const int32_t horas = NumHoras;
  ASSERT_GT(horas, 0);
  TempDir dir;
  const fs::path datos = dir / "escuela.DAT";
  const std::string orden = std::string(MORBELAN_BENCH) + " ejemplo --school " + GetParam() + " --out '" +
                            datos.string() + "' >/dev/null 2>&1";
  const int estado = std::system(orden.c_str());
  ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << orden;
  ConfiguracionPorDefecto(CONFIG_DATOS);
  NumHoras = 0;
  ASSERT_EQ(LeerConfiguracion(CONFIG_DATOS, dir / "escuela.CFG"), LecturaConfig::Leida);
  EXPECT_EQ(NumHoras, horas);
  for (int i = 0; i < NumModelosCelda; ++i) {
    const TModeloCelda& m = ModelosCelda[i];
    EXPECT_EQ(m.HoraDesde, 1) << "modelo " << i;
    EXPECT_EQ(m.HoraHasta, horas) << "modelo " << i;
  }
  // Every hour has a clock time of its own, after the hour before it.
  for (int32_t h = 0; h < horas; ++h) {
    EXPECT_FALSE(PeriodoDeFabrica(0, 2 * h)) << "hora " << h + 1;
    if (h > 0) {
      EXPECT_GT(FranjasMarco[0][2 * h].InicioMin, FranjasMarco[0][2 * h - 2].InicioMin) << "hora " << h + 1;
    }
  }
}

// The sample's six hours, a week of seven, half hours.
INSTANTIATE_TEST_SUITE_P(Escuelas, EjemploConfiguracion, ::testing::Values("medium", "siete", "medias"));
#endif

}  // namespace

}  // namespace prueba_ejemplo_configuracion
