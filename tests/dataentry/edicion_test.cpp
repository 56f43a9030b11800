// Editing the data headless: renames carried into every line and
// assignment, the cells completed as the cursor leaves them, where an error
// row leads, the connections filter and the error pane's height.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "dataentry/Celdas.h"
#include "dataentry/Comun.h"
#include "dataentry/Conexiones.h"
#include "dataentry/Errores.h"
#include "dataentry/FiltroAsig.h"
#include "dataentry/Renombrar.h"
#include "checks/Error.h"
#include "dataentry/Titulos.h"
#include "model/Mensajes.h"
#include "platform/dbase/Filtro.h"
#include "tests/TempDir.h"
#include "tests/dataentry/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_edicion {

using namespace dtest;
using plat::dbase::TDataSetState;

namespace {

const std::string Medio = "\xBD";

std::string Repetir(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

// The texts of a field in every row of `t`, in its order.
std::vector<std::string> Columna(TTable& t, const char* campo) {
  std::vector<std::string> r;
  for (t.First(); !t.Eof(); t.Next()) r.push_back(Campo(t, campo));
  return r;
}

}  // namespace

// ------------------------------------------------------------ default sessions

TEST(SesionesPorDefecto, DeLasHoras) {
  const struct {
    std::string horas, sesiones;
  } casos[] = {{"4", "1111"},
               {"3", "111"},
               {"2" + Medio, "11" + Medio},
               {"14", Repetir('1', 14)},
               {"14" + Medio, Repetir('2', 7) + Medio},
               {"15", Repetir('2', 7) + "1"},
               {"15" + Medio, Repetir('2', 7) + "1" + Medio},
               {"16", Repetir('2', 8)},
               {"28", Repetir('2', 14)},
               {"29", ""},
               {"0", ""},
               {"", ""},
               {Medio, Medio}};
  for (const auto& c : casos) EXPECT_EQ(SesionesPorDefecto(c.horas), c.sesiones) << c.horas;
}

class Celdas : public Datos {
 protected:
  void SetUp() override {
    Datos::SetUp();
    Escuela();
    n->Crear(false);
    t.Open();
    t.Append();
    // The data module's new-record event may have posted the row already.
    if (t.State() == TDataSetState::dsBrowse) t.Edit();
  }
  TTable& t = dm.TablaAsig;
};

TEST_F(Celdas, ElMarcadorPasaAGuionYLasSesionesEsperanAlSiguienteMovimiento) {
  t.FieldByName("NHORAS").SetAsString("4");
  ASSERT_EQ(Campo(t, "ASIG"), ".");
  EXPECT_EQ(CompletarFila(t, false), TCompletado::SinAsignatura);
  EXPECT_EQ(Campo(t, "ASIG"), "-");
  EXPECT_EQ(Campo(t, "SESI"), "");
  EXPECT_EQ(CompletarFila(t, false), TCompletado::Sesiones);
  EXPECT_EQ(Campo(t, "SESI"), "1111");
  EXPECT_NE(t.State(), TDataSetState::dsBrowse);  // the grid posts it
}

TEST_F(Celdas, UnaSesionTecleadaAntesNoSeReemplazaYNadaCambiaMientrasSeEscribe) {
  t.FieldByName("ASIG").SetAsString("MAT");
  t.FieldByName("SESI").SetAsString("22");
  t.FieldByName("NHORAS").SetAsString("4");
  EXPECT_EQ(CompletarFila(t, false), TCompletado::Nada);
  EXPECT_EQ(Campo(t, "SESI"), "22");
  t.FieldByName("SESI").SetAsString("");
  t.FieldByName("ASIG").SetAsString(".");
  {
    TEscribiendoTablas guarda;
    EXPECT_EQ(CompletarFila(t, false), TCompletado::Nada);
  }
  EXPECT_EQ(Campo(t, "ASIG"), ".");
  EXPECT_EQ(Campo(t, "SESI"), "");
}

TEST_F(Celdas, LaFilaDeAsignacionesSeGrabaConElGuion) {
  t.Cancel();
  TTable& a = dm.TablaAsigProf;
  Fila(a, {{"N", "1"}, {"ID", "0"}, {"ASIG", "."}});
  a.Open();
  a.First();
  EXPECT_EQ(CompletarFila(a, true), TCompletado::SinAsignatura);
  EXPECT_EQ(a.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Campo(a, "ASIG"), "-");
}

// A new row's placeholder is marked only when a cell of that row is left,
// not as the cursor comes into it; a new row nobody typed into is given up
// when it is posted, and one typed into is posted.
TEST_F(Celdas, UnaFilaNuevaSinTeclearSeDejaYSuMarcadorEsperaAQueSeSalgaDeSuCelda) {
  t.Cancel();
  // In the numbers' order, as the grid shows the lines: adding a row does
  // not post it.
  t.SetIndexName("N");
  ASSERT_TRUE(t.Append());
  ASSERT_EQ(t.State(), TDataSetState::dsInsert);
  ASSERT_EQ(Campo(t, "ASIG"), ".");
  EXPECT_EQ(CompletarFila(t, false, true), TCompletado::Nada);
  EXPECT_EQ(Campo(t, "ASIG"), ".");
  EXPECT_FALSE(t.Modified());
  const int filas = t.RecordCount();
  EXPECT_TRUE(DejarLineaIntacta(t));
  EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(t.RecordCount(), filas);
  ASSERT_TRUE(t.Append());
  t.FieldByName("ASIG").SetAsString("MAT");
  EXPECT_FALSE(DejarLineaIntacta(t));
  EXPECT_TRUE(datos::PostearPendiente(t));
  EXPECT_EQ(t.RecordCount(), filas + 1);
}

// The sessions a row gets as it is posted, however it is left: a new row
// or one whose hours or sessions changed in this edit gets the default
// sessions; a row only renumbered keeps what it was stored with, typed
// sessions stay, and nothing changes while the frame writes tables.
TEST_F(Celdas, LasSesionesPorDefectoLlegaAlPostearLaFila) {
  t.Cancel();
  Fila(t, {{"N", "901"}, {"ID", "901"}, {"ASIG", "MAT"}, {"NHORAS", "3"}, {"SESI", ""}});
  Fila(t, {{"N", "902"}, {"ID", "902"}, {"ASIG", "LEN"}, {"NHORAS", "2"}, {"SESI", "11"}});
  struct Caso {
    const char* nombre;
    bool nueva;        // a row being added, else the stored row of that ID
    int id;
    Campos cambios;
    bool escribiendo;  // under the frame's own writing guard
    bool escribe;
    std::string sesiones;
  };
  const Caso casos[] = {
      {"new row with hours", true, -1, {{"ASIG", "ING"}, {"NHORAS", "3"}}, false, true, "111"},
      {"hours changed", false, 901, {{"NHORAS", "4"}}, false, true, "1111"},
      {"only renumbered", false, 901, {{"N", "7"}}, false, false, ""},
      {"sessions emptied", false, 902, {{"SESI", ""}}, false, true, "11"},
      {"sessions typed", false, 901, {{"NHORAS", "4"}, {"SESI", "22"}}, false, false, "22"},
      {"more than 28 hours", true, -1, {{"ASIG", "ING"}, {"NHORAS", "30"}}, false, false, ""},
      {"the frame writing", false, 901, {{"NHORAS", "4"}}, true, false, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (c.nueva) {
      ASSERT_TRUE(t.Append());
      if (t.State() == TDataSetState::dsBrowse) t.Edit();
    } else {
      ASSERT_TRUE(Ir(t, "ID", std::to_string(c.id)));
      t.Edit();
    }
    for (const auto& [campo, valor] : c.cambios) t.FieldByName(campo).SetAsString(valor);
    bool escrita = false;
    if (c.escribiendo) {
      TEscribiendoTablas guarda;
      escrita = CompletarSesionesAlPostear(t);
    } else {
      escrita = CompletarSesionesAlPostear(t);
    }
    EXPECT_EQ(escrita, c.escribe);
    EXPECT_EQ(Campo(t, "SESI"), c.sesiones);
    t.Cancel();
  }
}

// ------------------------------------------------------------ renames

class Renombres : public Datos {
 protected:
  void SetUp() override {
    Datos::SetUp();
    Escuela();
    // A line with two classrooms, one of them A1, and one whose activity
    // is MAT.
    Linea("LEN", "1B", "BEA", {"GIM", "A1"}, "2", "11");
    plat::CopiarCampo(Linea("EF", "1A", "CAR", {"GIM"}, "2", "11").Activ, "MAT");
    Resolver();
    n->Crear(false);
    Fila(dm.TablaAsigProf, {{"N", "1"}, {"ID", "0"}, {"ASIG", "MAT"}, {"NIVEL", "1"},
                            {"CURSO", "A"}, {"PR1", "ANA"}, {"NGR1", "1"}, {"PR2", "BEA"},
                            {"NGR2", "1"}, {"PR3", "ANA"}, {"NGR3", "1"}});
    n->LeerTodasAsigProf();
  }
  // Types a new abbreviation into the row of `viejo` and posts it, as the
  // frame's grid or edit does.
  void Renombrar(TTable& t, const std::string& viejo, const std::string& nuevo) {
    datos::Abrir(t);
    ASSERT_TRUE(Ir(t, "ABREV", viejo));
    t.Edit();
    t.FieldByName("ABREV").SetAsString(nuevo);
    ASSERT_TRUE(t.Post());
    n->FilaEditada(t);
  }
};

TEST_F(Renombres, UnProfesorRenombradoLlegaALineasAsignacionesYSusTablas) {
  ASSERT_NO_FATAL_FAILURE(Renombrar(dm.TablaProf, "ANA", "ANX"));
  EXPECT_STREQ(LineasAsig[0].Prof, "ANX");
  EXPECT_STREQ(LineasAsig[1].Prof, "ANX");
  EXPECT_STREQ(LineasAsig[2].Prof, "BEA");
  EXPECT_EQ(LineasAsig[0].IdProf, 0);
  EXPECT_STREQ(FilasAsigProf[0].Prof[0], "ANX");
  EXPECT_STREQ(FilasAsigProf[0].Prof[1], "BEA");
  EXPECT_STREQ(FilasAsigProf[0].Prof[2], "ANX");
  dm.TablaAsig.SetIndexName("N");
  EXPECT_EQ(Columna(dm.TablaAsig, "PROF"),
            (std::vector<std::string>{"ANX", "ANX", "BEA", "CAR", "BEA", "CAR"}));
  datos::Abrir(dm.TablaAsigProf);
  dm.TablaAsigProf.First();
  EXPECT_EQ(Campo(dm.TablaAsigProf, "PR1"), "ANX");
  EXPECT_EQ(Campo(dm.TablaAsigProf, "PR3"), "ANX");
  EXPECT_EQ(Campo(dm.TablaAsigProf, "PR2"), "BEA");
  EXPECT_EQ(DatosModificados, 1);
}

TEST_F(Renombres, UnAulaRenombradaLlegaATodasLasPosicionesQueLaNombran) {
  ASSERT_NO_FATAL_FAILURE(Renombrar(dm.TablaAula, "A1", "A9"));
  EXPECT_STREQ(LineasAsig[0].Aula[0], "A9");
  EXPECT_STREQ(LineasAsig[2].Aula[0], "A9");
  // The line with two classrooms: the one renamed follows, the other stays.
  EXPECT_STREQ(LineasAsig[4].Aula[0], "GIM");
  EXPECT_STREQ(LineasAsig[4].Aula[1], "A9");
  EXPECT_STREQ(LineasAsig[3].Aula[0], "GIM");
  dm.TablaAsig.SetIndexName("N");
  EXPECT_EQ(Columna(dm.TablaAsig, "AULA1"),
            (std::vector<std::string>{"", "", "", "", "A9", ""}));
  EXPECT_EQ(Columna(dm.TablaAsig, "AULA0"),
            (std::vector<std::string>{"A9", "A9", "A9", "GIM", "GIM", "GIM"}));
}

// The line that holds the renamed classroom beside another one must follow
// it: left with the old name it would name a classroom that no longer
// exists, an error of the line check that stops every generation.
TEST_F(Renombres, UnAulaRenombradaNoDejaLineasConUnAulaQueYaNoExiste) {
  const auto errores = [this] {
    ::VaciarTablaErrores();
    ComprobarLinea(4);
    std::vector<std::string> r;
    TTable& e = dm.TablaErrores;
    for (e.First(); !e.Eof(); e.Next()) r.push_back(Campo(e, "TEXTO"));
    return r;
  };
  ASSERT_EQ(LineasAsig[4].IdAula, INDETERMINADO);
  ASSERT_NO_FATAL_FAILURE(Renombrar(dm.TablaAula, "A1", "A9"));
  EXPECT_STREQ(LineasAsig[4].Aula[1], "A9");
  EXPECT_TRUE(errores().empty());
  EXPECT_EQ(HayErrores, 0);
  // What keeping the old text would leave.
  plat::CopiarCampo(LineasAsig[4].Aula[1], "A1");
  const std::vector<std::string> e = errores();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0].rfind("Aula desconocida", 0), 0u) << e[0];
  EXPECT_EQ(HayErrores, 1);
}

TEST_F(Renombres, UnaAsignaturaRenombradaLlegaAAsigActivYAsignaciones) {
  ASSERT_NO_FATAL_FAILURE(Renombrar(dm.TablaNomAsg, "MAT", "MTX"));
  EXPECT_STREQ(LineasAsig[0].Asig, "MTX");
  EXPECT_STREQ(LineasAsig[1].Asig, "MTX");
  EXPECT_STREQ(LineasAsig[5].Asig, "EF");
  EXPECT_STREQ(LineasAsig[5].Activ, "MTX");
  EXPECT_STREQ(FilasAsigProf[0].Asig, "MTX");
  EXPECT_EQ(LineasAsig[0].IdAsig, 0);
  dm.TablaAsig.SetIndexName("N");
  EXPECT_EQ(Columna(dm.TablaAsig, "ACTIV"),
            (std::vector<std::string>{"", "", "", "", "", "MTX"}));
}

TEST_F(Renombres, UnGrupoRenombradoYLoQueNoEsRenombre) {
  ASSERT_NO_FATAL_FAILURE(Renombrar(dm.TablaGrup, "1A", "1X"));
  EXPECT_STREQ(LineasAsig[0].Grup, "1X");
  EXPECT_STREQ(LineasAsig[1].Grup, "1B");
  EXPECT_STREQ(LineasAsig[2].Grup, "1X");
  // Another field of the row, or the same abbreviation: nothing rewritten.
  const TCambiosRenombre c = RenombrarEnModelo(TTipoNombre::Grup, 0, "1X");
  EXPECT_FALSE(c.lineas || c.asigProf || c.depart);
  EXPECT_FALSE(RenombrarEnModelo(TTipoNombre::Prof, 1, "").lineas);
  // An abbreviation erased leaves the lines their name.
  ASSERT_NO_FATAL_FAILURE(Renombrar(dm.TablaProf, "BEA", ""));
  EXPECT_STREQ(LineasAsig[2].Prof, "BEA");
}

// ------------------------------------------------------------ error rows

TEST(DestinoError, CadaTablaEItemLlevanASuPestanaYCampo) {
  const struct {
    const char* tabla;
    int32_t item;
    TPestana pestana;
    const char* campo;
  } casos[] = {{"NOMASG", 0, TPestana::NomAsg, "ABREV"},   {"NOMASG", 2, TPestana::NomAsg, "POND"},
               {"NOMASG", -1, TPestana::NomAsg, ""},       {"ASIG", 0, TPestana::Asig, "ASIG"},
               {"ASIG", 1, TPestana::Asig, "GRUP"},        {"ASIG", 2, TPestana::Asig, "PROF"},
               {"ASIG", 3, TPestana::Asig, "AULA0"},       {"ASIG", 4, TPestana::Asig, "NHORAS"},
               {"ASIG", 5, TPestana::Asig, "SESI"},        {"ASIG", 6, TPestana::Asig, "TIPO"},
               {"ASIG", 8, TPestana::Asig, "NCON"},        {"ASIGPROF", 0, TPestana::AsigProf, "ASIG"},
               {"ASIGPROF", 1, TPestana::AsigProf, "NIVEL"},
               {"ASIGPROF", 2, TPestana::AsigProf, "CURSO"},
               {"GRUPOS", -1, TPestana::Grupos, ""},       {"PROFES", -1, TPestana::Profes, ""},
               {"AULAS", -1, TPestana::Aulas, ""},         {"DEPART", -1, TPestana::Depart, ""},
               {"CONCIERTO", 0, TPestana::Concierto, "CODCONC"},
               {"", -1, TPestana::Ninguna, ""},            {"asig", 0, TPestana::Ninguna, ""},
               {"ASIG ", 0, TPestana::Ninguna, ""}};
  for (const auto& c : casos) {
    const TDestinoError d = DestinoError(c.tabla, c.item);
    EXPECT_EQ(d.pestana, c.pestana) << c.tabla << " " << c.item;
    EXPECT_EQ(d.campo, c.campo) << c.tabla << " " << c.item;
    EXPECT_FALSE(d.marcos);
  }
  EXPECT_TRUE(DestinoError("MARCOSHORARIOS", -1).marcos);
}

TEST_F(Datos, UnErrorLlevaAlRegistroQueLaComprobacionConto) {
  Escuela();
  NomAsig[2].Pond = 9;  // EF, the first name in the order by name
  n->Crear(false);
  // The check counts in the table's order of the moment: by name.
  dm.TablaNomAsg.SetIndexName("ABREV");
  ::VaciarTablaErrores();
  ComprobarNomAsig();
  TTable& e = dm.TablaErrores;
  std::vector<std::pair<std::string, int32_t>> filas;
  for (e.First(); !e.Eof(); e.Next())
    if (datos::Numero(e, "LINEA") >= 0)
      filas.emplace_back(Campo(e, "TABLA"), static_cast<int32_t>(datos::Numero(e, "LINEA")));
  ASSERT_EQ(filas.size(), 1u);
  EXPECT_EQ(filas[0].second, 0);
  const int32_t id = IdDeError("NOMASG", filas[0].second);
  EXPECT_EQ(id, 2);
  // Found by its ID whatever the order now; a heading row stays first, a
  // position past the end lands last.
  TTable& t = dm.TablaNomAsg;
  t.SetIndexName("N");
  ASSERT_TRUE(IrARegistroError(t, id, filas[0].second));
  EXPECT_EQ(Campo(t, "ABREV"), "EF");
  ASSERT_TRUE(IrARegistroError(t, -1, -1));
  EXPECT_EQ(t.RecNo(), 1);
  ASSERT_TRUE(IrARegistroError(t, -1, 99));
  EXPECT_EQ(t.RecNo(), t.RecordCount());
  EXPECT_EQ(IdDeError("NOMASG", -1), -1);
  EXPECT_EQ(IdDeError("NOMASG", 50), -1);
}

TEST(SplitErrores, RegladeLos50YLos150) {
  const struct {
    int posicion, alto;
    bool errores, splitter;
    int esperada;
  } casos[] = {{580, 600, true, false, 450},  {500, 600, true, false, 500},
               {551, 600, true, true, 450},   {550, 600, true, true, 550},
               {580, 600, false, false, 600}, {300, 600, false, true, 300},
               {90, 100, true, false, 0}};
  for (const auto& c : casos)
    EXPECT_EQ(PosicionSplitErrores(c.posicion, c.alto, c.errores, c.splitter), c.esperada)
        << c.posicion << " " << c.alto;
}

// ------------------------------------------------------------ connections

TEST_F(Datos, ElFiltroDeConexionCitaElValorYSigueAlTipo) {
  Escuela();
  LineasAsig[0].NCon = 5;
  LineasAsig[3].NConFlex = 12;
  Resolver();
  Conexiones[12].Tipo = 1;
  EXPECT_EQ(FiltroConexion("005", false), "NCON='005'");
  EXPECT_EQ(FiltroConexion("012", true), "NCONFLEX='012'");
  EXPECT_EQ(FiltroConexion("0'5", false), "NCON='0''5'");
  EXPECT_TRUE(ConexionFlexible("012"));
  EXPECT_FALSE(ConexionFlexible("005"));
  EXPECT_FALSE(ConexionFlexible("x"));
  const std::vector<std::string> c = ConexionesConMiembros();
  EXPECT_NE(std::find(c.begin(), c.end(), "005"), c.end());
  EXPECT_EQ(std::find(c.begin(), c.end(), "004"), c.end());
  // The filter of the structure view shows exactly the lines of 5.
  n->Crear(false);
  TTable& v = dm.TablaAsigEstruct;
  datos::Abrir(v);
  v.SetFilter(FiltroConexion("005", false));
  v.SetFiltered(true);
  EXPECT_EQ(Columna(v, "ASIG"), (std::vector<std::string>{"MAT"}));
}

// A line of a flexible connection, posted: the connection's matrix is built
// again, the request to lay it out afresh is used up, and the grid shows
// the subject's name; a line in no flexible connection keeps its NOMASIG.
TEST_F(Datos, UnaLineaDeConexionFlexibleRehaceSuMatrizYMuestraElNombre) {
  Escuela();
  const int32_t ef = BuscarNomAsig("EF", -1);
  ASSERT_GE(ef, 0);
  plat::CopiarCampo(NomAsig[ef].Nombre, "Educacion fisica");
  LineasAsig[2].NConFlex = 12;
  LineasAsig[3].NConFlex = 12;
  Resolver();
  Conexiones[12].Tipo = 1;
  n->Crear(false);
  TTable& t = dm.TablaAsig;
  datos::Abrir(t);
  const auto irA = [&t](int32_t id) {
    for (t.First(); !t.Eof(); t.Next())
      if (datos::Numero(t, "ID") == id) return true;
    return false;
  };
  ASSERT_TRUE(irA(3));
  ConexionARehacer = NINGUNO;
  EXPECT_EQ(RehacerConexionDeLinea(t, 3, true), 12);
  EXPECT_EQ(ConexionARehacer, NINGUNO);
  EXPECT_EQ(MiembrosConexion[12], 2);
  EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Campo(t, "NOMASIG"), "Educacion fisica");

  ASSERT_TRUE(irA(0));
  t.Edit();
  t.FieldByName("NOMASIG").SetAsString("sin tocar");
  t.Post();
  EXPECT_EQ(RehacerConexionDeLinea(t, 0, true), -1);
  EXPECT_EQ(Campo(t, "NOMASIG"), "sin tocar");
  // An unknown subject leaves the name empty.
  ASSERT_TRUE(irA(3));
  plat::CopiarCampo(LineasAsig[3].Asig, "XX");
  EXPECT_EQ(RehacerConexionDeLinea(t, 3, false), 12);
  EXPECT_EQ(Campo(t, "NOMASIG"), "");
}

// The department grid's cell change posts what it completes and goes on
// editing the row; the totals follow a changed row, under the guard.
TEST_F(Datos, LaFilaDeDepartamentoSeGrabaYSigueEnEdicion) {
  TTable& d = dm.TablaAsigDepart;
  Fila(d, {{"N", "1"}, {"ID", "0"}, {"ASIG", "MAT"}, {"NHORAS", "4"}});
  d.Open();
  d.First();
  int totales = 0;
  bool guardado = false;
  const auto contar = [&] {
    ++totales;
    guardado = EscribiendoTablas() != 0;
  };
  d.Edit();
  d.FieldByName("NHORAS").SetAsString("16");
  EXPECT_EQ(CompletarFilaDepart(d, contar), TCompletado::Sesiones);
  EXPECT_EQ(totales, 1);
  EXPECT_TRUE(guardado);
  EXPECT_FALSE(EscribiendoTablas());
  EXPECT_EQ(d.State(), TDataSetState::dsEdit);
  d.Cancel();  // what was posted stays
  EXPECT_EQ(Campo(d, "SESI"), Repetir('2', 8));
  EXPECT_EQ(Campo(d, "NHORAS"), "16");
  // Nothing changed since: no totals, nothing written.
  EXPECT_EQ(CompletarFilaDepart(d, contar), TCompletado::Nada);
  EXPECT_EQ(totales, 1);
  // The placeholder becomes "-" and is posted, without a new edit.
  d.Edit();
  d.FieldByName("ASIG").SetAsString(".");
  EXPECT_EQ(CompletarFilaDepart(d, contar), TCompletado::SinAsignatura);
  EXPECT_EQ(d.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(Campo(d, "ASIG"), "-");
  // While the frame writes tables, nothing happens.
  d.Edit();
  d.FieldByName("ASIG").SetAsString(".");
  {
    TEscribiendoTablas guarda;
    EXPECT_EQ(CompletarFilaDepart(d, contar), TCompletado::Nada);
  }
  EXPECT_EQ(Campo(d, "ASIG"), ".");
  d.Cancel();
}

// ------------------------------------------------------------ captions and options

TEST(OpcionesMarco, PestanasYColumnasSegunLasOpciones) {
  TOpcionesMarco nada;
  EXPECT_EQ(PestanasVisibles(nada), (std::vector<int>{0, 1, 2, 3, 4, 6, 8, 9, 10}));
  const std::vector<std::string> lineas = {"N",        "MARCA",   "ASIG",     "NOMASIG", "GRUP",
                                           "PROF",     "AULA0",   "AULA1",    "AULA2",   "AULA3",
                                           "AULA4",    "ACTIV",   "EDIFICIO", "NALUM",   "NHORAS",
                                           "SESI",     "TIPO",    "NCON",     "SESICON", "NCONFLEX",
                                           "NIVELCON", "CCONCIERTO"};
  const auto visibles = [&lineas](const TOpcionesMarco& o) {
    std::vector<std::string> r;
    for (const std::string& c : lineas)
      if (ColumnaLineaVisible(o, c)) r.push_back(c);
    return r;
  };
  EXPECT_EQ(visibles(nada),
            (std::vector<std::string>{"N", "MARCA", "ASIG", "GRUP", "PROF", "AULA0", "ACTIV",
                                      "EDIFICIO", "NALUM", "NHORAS", "SESI", "TIPO", "NCON",
                                      "SESICON"}));
  // Each option alone adds exactly its own.
  const struct {
    bool TOpcionesMarco::*opcion;
    std::vector<std::string> columnas;
    std::vector<int> pestanas;
  } casos[] = {
      {&TOpcionesMarco::nombresAsig, {"NOMASIG"}, {}},
      {&TOpcionesMarco::aulasAlter, {"AULA1", "AULA2", "AULA3", "AULA4"}, {}},
      {&TOpcionesMarco::conexFlex, {"NCONFLEX", "NIVELCON"}, {}},
      {&TOpcionesMarco::concierto, {"CCONCIERTO"}, {11}},
      {&TOpcionesMarco::prGrAs, {}, {5}},
      {&TOpcionesMarco::profIndet, {}, {7}},
  };
  for (const auto& c : casos) {
    TOpcionesMarco o;
    o.*c.opcion = true;
    std::vector<std::string> mas;
    for (const std::string& x : visibles(o))
      if (!ColumnaLineaVisible(nada, x)) mas.push_back(x);
    EXPECT_EQ(mas, c.columnas);
    std::vector<int> pestanas;
    for (int p : PestanasVisibles(o))
      if (p == 5 || p == 7 || p == 11) pestanas.push_back(p);
    EXPECT_EQ(pestanas, c.pestanas);
  }
}

TEST(TitulosLineas, LosCompuestosDeCualquierLargoYLasAulasNumeradas) {
  // Built-in texts.
  const auto titulo = [](const std::vector<TTitulo>& t, const std::string& campo) {
    for (const TTitulo& x : t)
      if (x.campo == campo) return x.titulo;
    return std::string("(ninguno)");
  };
  std::vector<TTitulo> t = TitulosLineas(false);
  EXPECT_EQ(titulo(t, "SESICON"), "Sesiones~Conexi\xF3n");
  EXPECT_EQ(titulo(t, "NCONFLEX"), "Conex~Flex");
  EXPECT_EQ(titulo(t, "NIVELCON"), "Nivel~CFlex");
  EXPECT_EQ(titulo(t, "AULA0"), "Aula1");
  EXPECT_EQ(titulo(t, "AULA4"), "Aula5");
  EXPECT_EQ(titulo(t, "CCONCIERTO"), "(ninguno)");
  EXPECT_EQ(titulo(TitulosLineas(true), "CCONCIERTO"), "Cod.~Concierto");
  // Translations far longer than any buffer are joined whole.
  TempDir dir;
  const std::string largo(700, 'x');
  {
    std::ofstream f(dir.ruta() / "largo.IDI", std::ios::binary);
    f << "[Otros]\r\nSSesiones=" << largo << "\r\nSConexion=" << largo << "\r\nSNivel=N\r\n"
      << "SCon=" << largo << "\r\nSFlex=F\r\nSAula=" << largo << "\r\n";
  }
  AbrirIdioma(dir.ruta() / "largo.IDI");
  t = TitulosLineas(false);
  CerrarIdioma();
  EXPECT_EQ(titulo(t, "SESICON"), largo + "~" + largo);
  EXPECT_EQ(titulo(t, "NIVELCON"), "N~" + largo + "F");
  EXPECT_EQ(titulo(t, "AULA2"), largo + "3");
}

// ------------------------------------------------------------ quick filter and lookups

TEST_F(Datos, ElFiltroRapidoDeLasCajas) {
  Escuela();
  LineasAsig[0].NConFlex = 12;
  LineasAsig[1].NCon = 7;
  Resolver();
  Conexiones[12].Tipo = 1;
  const struct {
    TCajasFiltro cajas;
    std::string filtro;
  } casos[] = {
      {{}, ""},
      {{"   ", " ", "", "  ", "  "}, ""},
      {{"MAT", "", "1A", "", "012"}, "ASIG='MAT' AND GRUP='1A' AND NCONFLEX='012'"},
      {{" MAT ", "", "", "", ""}, "ASIG=' MAT '"},
      {{"", "O'B", "", "A1", ""}, "PROF='O''B' AND AULA0='A1'"},
      {{"", "", "", "", "7"}, "NCON='007'"},
      {{"", "", "", "", " 007 "}, "NCON='007'"},
      {{"", "", "", "", "000"}, ""},
      {{"", "", "", "", "1000"}, ""},
      {{"", "", "", "", "7a"}, ""},
      {{"", "", "", "", "-5"}, ""},
      {{"EF", "", "", "", "x"}, "ASIG='EF'"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(FiltroRapido(c.cajas), c.filtro) << c.cajas.asig << "|" << c.cajas.conex;
}

TEST_F(Datos, UnaActividadUsadaPorUnaLinea) {
  Escuela();
  const int32_t ef = BuscarNomAsig("EF", -1), len = BuscarNomAsig("LEN", -1);
  LineasAsig[0].IdActiv = ef;
  EXPECT_TRUE(ActividadUsada(ef));
  // A name used only as a subject is no activity in use.
  EXPECT_FALSE(ActividadUsada(len));
  EXPECT_FALSE(ActividadUsada(-1));
}

class Busquedas : public Datos {
 protected:
  void SetUp() override {
    Datos::SetUp();
    Asig("MAT");
    Asig("MAT1");
    Asig("LEN");
    Asig("TUT");
    const auto nivel = [](const char* a, const char* n, const char* c, bool activ) {
      const int32_t k = BuscarNomAsig(a, -1);
      plat::CopiarCampo(NomAsig[k].DeNivel, n);
      plat::CopiarCampo(NomAsig[k].DeCurso, c);
      NomAsig[k].Activ = activ ? 1 : 0;
    };
    nivel("MAT", "ESO", "", false);
    nivel("MAT1", "ESO", "1", false);
    nivel("LEN", "ESO", "2", false);
    nivel("TUT", "", "", true);
    Grupo("1A", "ESO", "1");
    Resolver();
    n->Crear(false);
    datos::Abrir(dm.TablaNomAsgList);
    datos::Abrir(dm.TablaGrupList);
  }
  std::vector<std::string> Filas(TTable& t) { return Columna(t, "ABREV"); }
};

TEST_F(Busquedas, SinMatIBLaListaEsLaDeSiempreYElBotonEstrechaPorNivelYCurso) {
  TEstadoNomAsg e{"1A", "", ""};
  TTable& nombres = dm.TablaNomAsgList;
  EXPECT_EQ(ListaNomAsig(e, false, nombres, nullptr, dm.TablaGrupList), nullptr);
  EXPECT_EQ(Filas(nombres).size(), 4u);
  int tag = 0;
  const std::vector<std::string> nivel = {"MAT", "MAT1"}, exacto = {"MAT1"};
  PulsarNivelCurso(nombres, e, tag, dm.TablaGrupList);
  EXPECT_EQ(tag, 1);
  EXPECT_EQ(e.nivel, "ESO");
  EXPECT_EQ(Filas(nombres), nivel);
  PulsarNivelCurso(nombres, e, tag, dm.TablaGrupList);
  EXPECT_EQ(tag, 0);
  EXPECT_EQ(Filas(nombres), exacto);
  PulsarNivelCurso(nombres, e, tag, dm.TablaGrupList);
  EXPECT_EQ(Filas(nombres), nivel);
  PulsarTodo(nombres, tag);
  EXPECT_EQ(tag, 0);
  EXPECT_EQ(Filas(nombres).size(), 4u);
  // A group the list does not hold: empty level and course, so only the
  // names of no level pass.
  TEstadoNomAsg otro{"9Z", "", ""};
  PulsarNivelCurso(nombres, otro, tag, dm.TablaGrupList);
  EXPECT_EQ(Filas(nombres), (std::vector<std::string>{"TUT"}));
  // With the file but no table open: every name, unfiltered.
  EXPECT_EQ(ListaNomAsig(e, true, nombres, nullptr, dm.TablaGrupList), &nombres);
  EXPECT_EQ(Filas(nombres).size(), 4u);
}

TEST_F(Busquedas, ConMatIBLaListaEsLaDelNivelYCursoDelGrupo) {
  TTable mat;
  mat.DatabaseName = dir.ruta().string();
  mat.TableName = "MatIB.dbf";
  using plat::dbase::TFieldDef;
  const auto texto = [](const char* n, int ancho) {
    return TFieldDef{n, plat::dbase::TFieldType::ftString, ancho};
  };
  mat.FieldDefs = {texto("ABREV", 10), texto("ABREV8", 10), texto("NOMBRE", 40),
                   texto("NIVEL", 5), texto("CURSO", 3)};
  mat.CreateTable();
  mat.Open();
  for (auto [a, nv, c] : {std::tuple{"BIO", "ESO", "1"}, std::tuple{"FIS", "ESO", "2"},
                          std::tuple{"QUI", "BAC", "1"}, std::tuple{"O'K", "ESO", "1"}})
    Fila(mat, {{"ABREV", a}, {"NIVEL", nv}, {"CURSO", c}});
  mat.First();
  TEstadoNomAsg e{"1A", "", ""};
  TTable& nombres = dm.TablaNomAsgList;
  EXPECT_EQ(ListaNomAsig(e, true, nombres, &mat, dm.TablaGrupList), &mat);
  EXPECT_EQ(Filas(mat), (std::vector<std::string>{"BIO", "O'K"}));
  // A group without level: the activities of the names.
  TEstadoNomAsg sin{"9Z", "", ""};
  EXPECT_EQ(ListaNomAsig(sin, true, nombres, &mat, dm.TablaGrupList), &nombres);
  EXPECT_EQ(Filas(nombres), (std::vector<std::string>{"TUT"}));
  // A level with a quote is matched, not spliced.
  EXPECT_EQ(FiltroMatIB("E'S", "1"), "NIVEL='E''S' AND CURSO='1'");
}

}  // namespace prueba_edicion
