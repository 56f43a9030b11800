// The program's own exchange tables both ways: the sample school exported,
// its tables put into Import as another copy of the program receives them,
// and imported back through the older-tables routine gives the same school.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataentry/Nucleo.h"
#include "exchange/ExportarTablas.h"
#include "exchange/ImportarIntercambio.h"
#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string T(const char* s) { return std::string(s); }
std::string N(long v) { return std::to_string(v); }

// Everything of the school the exchange tables carry, one text per record,
// sorted: the order of the records is the tables' own business.
std::vector<std::string> Escuela() {
  std::vector<std::string> v;
  for (int i = 0; i < NumNomAsig; ++i) {
    const TNomAsig& a = NomAsig[i];
    if (a.Id == NINGUNO) continue;
    v.push_back("asignatura " + T(a.Abrev) + "|" + a.Nombre + "|" + a.Abrev8 + "|pond " +
                N(a.Pond) + "|fondo " + N(a.ColorFondo) + "|letra " + N(a.ColorFuente) +
                "|estilo " + N(a.EstiloFondo) + "|activ " + N(a.Activ) + "|" + a.DeNivel + "|" +
                a.DeCurso);
  }
  for (int i = 0; i < NumProfes; ++i) {
    const TEntidad& p = Profes[i];
    // The undetermined teacher is no teacher of the school's tables.
    if (p.Id == NINGUNO || T(p.Abrev) == "*") continue;
    v.push_back("profesor " + T(p.Abrev) + "|" + p.Nombre + "|" + p.Depart + "|max " +
                N(p.MaxHDia) + "|min " + N(p.MinHDia) + "|" + p.Email + "|" + p.CodPref + "|" +
                std::string(p.Marcas, sizeof p.Marcas));
  }
  for (int i = 0; i < NumGrupos; ++i) {
    const TEntidad& g = Grupos[i];
    if (g.Id == NINGUNO) continue;
    v.push_back("grupo " + T(g.Abrev) + "|" + g.G.Turno + "|" + g.G.Nivel + "|" + g.G.Curso +
                "|" + g.G.Grupo + "|tutor " + g.G.Tutor + "|alumnos " + N(g.MaxAlum) + "|" +
                g.Descrip + "|marco " + N(g.BandaH) + "|" + g.CodPref + "|" +
                std::string(g.Marcas, sizeof g.Marcas));
  }
  for (int i = 0; i < NumAulas; ++i) {
    const TEntidad& a = Aulas[i];
    if (a.Id == NINGUNO || T(a.Abrev) == "*") continue;
    v.push_back("aula " + T(a.Abrev) + "|" + a.Nombre + "|" + a.Edificio + "|alumnos " +
                N(a.MaxAlum) + "|" + a.CodPref + "|" + std::string(a.Marcas, sizeof a.Marcas));
  }
  for (int i = 0; i < NumLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == NINGUNO) continue;
    std::string s = "linea " + T(l.Asig) + "|" + l.Grup + "|" + l.Prof;
    for (const auto& a : l.Aula) s += "|" + T(a);
    s += "|activ " + T(l.Activ) + "|horas " + l.NHoras + "|" + l.Sesi + "|con " + N(l.NCon) +
         "|" + l.SesiCon + "|flex " + N(l.NConFlex) + "|nivel " + N(l.NivelCon) + "|tipo " +
         std::string(1, l.Tipo ? l.Tipo : ' ') + "|alumnos " + N(l.NAlum) + "|edif " +
         std::string(1, l.Edificio ? l.Edificio : ' ') + "|" + l.CodPref + "|" +
         l.CConcierto;
    v.push_back(s);
  }
  std::sort(v.begin(), v.end());
  return v;
}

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
    MarcoDatosListo = 1;
    {
      TNucleoDatos n;
      n.Crear(false);
    }
    dm.CerrarTablas();
    // The school as the data frame holds it: read back from its own tables,
    // which rebuild what the file keeps beside them.
    InicializarDatos();
    InicializarSolucion(1);
    {
      TNucleoDatos n;
      n.Crear(true);
    }
    dm.CerrarTablas();
    const std::vector<std::string> antes = Escuela();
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
    const std::vector<std::string> despues = Escuela();
    EXPECT_EQ(despues.size(), antes.size());
    // Named one by one, so that a difference says what was lost.
    std::vector<std::string> perdidos, nuevos;
    std::set_difference(antes.begin(), antes.end(), despues.begin(), despues.end(),
                        std::back_inserter(perdidos));
    std::set_difference(despues.begin(), despues.end(), antes.begin(), antes.end(),
                        std::back_inserter(nuevos));
    for (std::size_t i = 0; i < std::min<std::size_t>(perdidos.size(), 5); ++i)
      ADD_FAILURE() << "lost: " << perdidos[i];
    for (std::size_t i = 0; i < std::min<std::size_t>(nuevos.size(), 5); ++i)
      ADD_FAILURE() << "came back as: " << nuevos[i];
    EXPECT_TRUE(perdidos.empty());
  }
  MarcoDatosListo = 0;
  DatosCargados = 0;
  NoNuevosNombres = 0;
  LiberarMemoria();
  plat::InstalarUi(nullptr);
}

}  // namespace
