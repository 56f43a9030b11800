// The bench's built-in schools are valid data: each, written and opened
// again as the program opens a timetable, passes the data checks the data
// frame runs.

#include <filesystem>
#include <string>

#include "dataentry/Nucleo.h"
#include "model/K.h"
#include "platform/text/Texto.h"
#include "storage/Archivo.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/TempDir.h"
#include "tests/bench/Banco.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_escuelas_validas {

namespace fs = std::filesystem;

namespace {

class EscuelaValida : public Banco, public ::testing::WithParamInterface<const char*> {};

TEST_P(EscuelaValida, OpensWithoutDataErrors) {
  TempDir dir;
  ASSERT_TRUE(ConstruirEscuela(GetParam()));
  const fs::path archivo = dir / "escuela.DAT";
  std::string error;
  ASSERT_TRUE(EscribirArchivoDatos(archivo, &error)) << error;
  // Opened as the program opens a file: a fresh model read from it, the
  // working tables rebuilt from the model, every check run.
  ReiniciarGlobales();
  ASSERT_EQ(ReservarMemoria(), 1);
  InicializarSolucion(1);
  ASSERT_TRUE(static_cast<bool>(CargarArchivoDatos(archivo)));
  TDataMod dm(dir.ruta());
  ASSERT_TRUE(ReiniciarTablas(dm, dir.ruta(), &error)) << error;
  MarcoDatosListo = 1;
  DatosCargados = 1;
  {
    TNucleoDatos n;
    n.Crear(false);
    EXPECT_EQ(n.ComprobarErrores(), 0);
  }
  std::string errores;
  TTable& t = dm.TablaErrores;
  if (!t.Active()) t.Open();
  for (t.First(); !t.Eof(); t.Next())
    if (t.FieldByName("LINEA").AsInteger() >= 0)
      errores += plat::Win1252AUtf8(t.FieldByName("TEXTO").AsString()) + "\n";
  EXPECT_EQ(errores, "");
  EXPECT_EQ(HayErrores, 0);
  dm.CerrarTablas();
  MarcoDatosListo = 0;
  DatosCargados = 0;
}

INSTANTIATE_TEST_SUITE_P(Escuelas, EscuelaValida,
                         ::testing::Values("medium", "hard", "large", "siete", "medias", "full40",
                                           "cruzado30-4", "parecidos", "parecidos-2"));


}  // namespace

}  // namespace prueba_escuelas_validas
