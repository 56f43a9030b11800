// The program's own exchange tables both ways: the sample school exported,
// its tables put into Import as another copy of the program receives them,
// and imported back through the older-tables routine gives the same school.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dataentry/Nucleo.h"
#include "exchange/ExportarTablas.h"
#include "exchange/ImportarIntercambio.h"
#include "model/K.h"
#include "model/Preferencias.h"
#include "platform/files/Archivos.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/TempDir.h"
#include "tests/exchange/EscuelaComparada.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_propias {

namespace {

namespace fs = std::filesystem;

// The tables of `desde` copied into `hasta` under their own names, over the
// files of any case that were there.
void CopiarTablas(const fs::path& desde, const fs::path& hasta) {
  for (const auto& e : fs::directory_iterator(desde)) {
    const std::string nombre = e.path().filename().string();
    if (const fs::path viejo = plat::BuscarArchivo(hasta, nombre); fs::exists(viejo))
      fs::remove(viejo);
    fs::copy_file(e.path(), hasta / nombre);
  }
}

TEST(TablasPropias, TheSampleSchoolExportedAndImportedBackIsTheSameSchool) {
  TempDir tmp;
  const fs::path dir = tmp.ruta();
  plat::UiDePrueba ui;
  plat::InstalarUi(&ui);
  ASSERT_EQ(ReservarMemoria(), 1);
  InicializarSolucion(1);
  {
    TDataMod dm(dir);
    ASSERT_TRUE(CargarArchivoDatos(MORBELAN_EJEMPLO));
    std::string error;
    ASSERT_TRUE(ReiniciarTablas(dm, dir, &error)) << error;
    // The sample school marks hours but types no preferences: a teacher, a
    // group, a classroom and a subject line are given some, and the group
    // and the line marks of their own.
    const char* textos[] = {"Lx(1,3),Mp(5,6)", "@z(2,3)\r\nAlt", "2(1,4)", "Xo(3,4),JI(1,2)V(4,5)"};
    char* codigos[] = {Profes[0].CodPref, Grupos[1].CodPref, Aulas[2].CodPref, LineasAsig[3].CodPref};
    for (int k = 0; k < 4; ++k) {
      TextoAPreferencias(codigos[k], std::string_view(textos[k]));
      ASSERT_NE(codigos[k][0], '\0') << textos[k];
    }
    std::memcpy(Grupos[1].Marcas + 12, "xxpp", 4);
    std::memcpy(LineasAsig[3].Marcas + 30, "zz", 2);
    MarcoDatosListo = 1;
    {
      TNucleoDatos n;
      n.Crear(false);
    }
    dm.CerrarTablas();
    // The school as the file holds it: the marks and preference codes live
    // in the model beside the tables, so a baseline read back from the
    // tables alone would have lost them already.
    const std::vector<std::string> antes = prueba::EscuelaIntercambiada();
    ASSERT_GT(antes.size(), 400u);

    ASSERT_TRUE(intercambio::Exportar(dir, &error)) << error;
    ASSERT_TRUE(intercambio::Exportar2(dir, &error)) << error;
    CopiarTablas(dir / "Export", dir / "Import");

    // What the import command does: the reset, then the older tables.
    ASSERT_TRUE(ReiniciarTablas(dm, dir, &error)) << error;
    InicializarDatos();
    InicializarSolucion(1);
    intercambio::TResumenImportar r;
    ASSERT_NO_THROW(intercambio::ComprobarAntiguas(dir));
    ASSERT_TRUE(intercambio::HayQueImportar(dir, 1));
    intercambio::ImportarAntiguas(dir, r);
    NoNuevosNombres = 1;
    DatosCargados = 1;
    {
      TNucleoDatos n;
      n.Crear(true);
    }
    dm.CerrarTablas();
    EXPECT_EQ(r.lineas, NumLineas);
    prueba::EsperarLaMismaEscuela(antes, prueba::EscuelaIntercambiada());
  }
  MarcoDatosListo = 0;
  DatosCargados = 0;
  NoNuevosNombres = 0;
  LiberarMemoria();
  plat::InstalarUi(nullptr);
}

}  // namespace

}  // namespace prueba_propias
