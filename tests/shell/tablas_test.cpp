// The working tables: their layouts on disk (read back by dbfread), the data
// module's table objects, the reset from the reference copies, the
// subject-line table and the file copy.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "model/K.h"
#include "platform/dbase/Dbase.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/Dbfread.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_tablas {

using namespace plat::dbase;

namespace {

using dbfread::LeerConDbfread;

// Keeps the dump's field lines and strips their "F|" mark, so "F|N|N|6|0" becomes "N|N|6|0".
// Record lines (R|...) drop out, so the result is the same for an empty table and a filled one, in
// the order of the fields on disk.
std::vector<std::string> Campos(const std::vector<std::string>& lineas) {
  std::vector<std::string> r;
  for (const std::string& l : lineas)
    if (l.rfind("F|", 0) == 0) r.push_back(l.substr(2));
  return r;
}

// Read in binary, so that comparing two results compares the files byte for byte. A file that
// cannot be opened reads as an empty string, the same as an empty file: where that matters, check
// that it exists too.
std::string Leer(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// Replaces whatever the file held. The stream closes on return, so the data is on disk before the
// caller's next step.
void Escribir(const fs::path& p, const std::string& datos) {
  std::ofstream f(p, std::ios::binary);
  f << datos;
}

// A row written by code (no new-record defaults).
void Fila(TDataMod& dm, TTable& t, std::initializer_list<std::pair<const char*, std::string>> v) {
  // The flag stays raised from the append to the post. An ASSERT that fails in here returns from
  // Fila alone: the calling test goes on to its next line.
  dm.RellenandoTablas = 1;
  ASSERT_TRUE(t.Append());
  // Values go in as text whatever the field's type, numeric ones included: {"N", "10"}.
  for (const auto& [campo, valor] : v) t.FieldByName(campo).SetAsString(valor);
  ASSERT_TRUE(t.Post());
  dm.RellenandoTablas = 0;
}

// Each test gets its own temporary folder, with a data module on it and the tables already reset.
// The order of the members counts: dm is built from dir.ruta(), so dir must be declared first, and
// destruction in reverse order lets dm go while the folder object still lives.
class Tablas : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test runs on a folder that is only
  // half filled.
  void SetUp() override { ASSERT_TRUE(ReiniciarTablas(dm, dir.ruta())); }
  fs::path Ruta(const std::string& nombre) { return plat::BuscarArchivo(dir.ruta(), nombre); }
  TempDir dir;
  plat::UiDePrueba ui;
  TDataMod dm{dir.ruta()};
};

// ---------------------------------------------------------------- layouts

TEST_F(Tablas, FreshFolderGetsEveryWorkingTableAndItsReferenceCopy) {
  int n = 0;
  for (const TDefTabla& d : DefinicionesTablas()) {
    // Template tables are defined in the same list but live under plantillas/general, so they are
    // neither looked for here nor counted.
    if (d.base != TBaseTabla::Programa) continue;
    ++n;
    // With an error code the file query answers false where it would otherwise throw, so a problem
    // with one table is reported by name and the loop goes on.
    std::error_code ec;
    EXPECT_TRUE(fs::is_regular_file(dir.ruta() / "DBRefer" / d.archivo, ec)) << d.archivo;
    EXPECT_TRUE(fs::is_regular_file(dir.ruta() / d.archivo, ec)) << d.archivo;
    // Reference copy and working table are the same empty table.
    EXPECT_EQ(Leer(dir.ruta() / d.archivo), Leer(dir.ruta() / "DBRefer" / d.archivo)) << d.archivo;
  }
  // Guards against a loop that checks too little: were the definitions list empty, the
  // expectations above would pass without running. Adding a program table means raising this
  // number.
  EXPECT_EQ(n, 32);
}

// The layouts as written in the table definitions of the data module,
// checked byte for byte by an independent reader.
struct CasoLayout {
  // Spelled exactly as on disk ("grup.DBF", "prof.dbf"), because the test joins it to the folder
  // path as it stands.
  const char* archivo;
  // One entry per field, in file order, as name|type|width|decimals: "N|N|20|4" is a numeric field
  // called N, 20 wide with 4 decimals.
  std::vector<std::string> campos;
};

// gtest finds this by argument lookup and prints the file name for a failing case instead of the
// raw bytes of the struct.
void PrintTo(const CasoLayout& c, std::ostream* os) { *os << c.archivo; }

// Tablas already derives from testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class Layouts : public Tablas, public ::testing::WithParamInterface<CasoLayout> {};

// SetUp runs for each case, so each layout is read from a freshly made reference copy.
TEST_P(Layouts, DbfreadSeesTheFieldsAndSizes) {
  const CasoLayout& c = GetParam();
  const std::vector<std::string> lineas = LeerConDbfread(dir.ruta() / "DBRefer" / c.archivo);
  // Stops here when the reader gave nothing, so that an unreadable file is not reported as a wrong
  // list of fields.
  ASSERT_FALSE(lineas.empty()) << "dbfread could not read " << c.archivo;
  EXPECT_EQ(Campos(lineas), c.campos);
  // Empty: no R lines.
  EXPECT_EQ(lineas.size(), c.campos.size());
}


// The tables with long runs of numbered fields are not listed here; the next test checks them by
// field count and a few positions.
INSTANTIATE_TEST_SUITE_P(
    Tablas, Layouts,
    ::testing::Values(
        CasoLayout{"asig.dbf",
                   {"N|N|6|0",        "N2|N|6|0",       "ID|N|6|0",        "ASIG|C|10|0",
                    "NOMASIG|C|80|0", "GRUP|C|10|0",    "PROF|C|10|0",     "AULA0|C|10|0",
                    "AULA1|C|10|0",   "AULA2|C|10|0",   "AULA3|C|10|0",    "AULA4|C|10|0",
                    "ACTIV|C|10|0",   "NALUM|C|4|0",    "NHORAS|C|3|0",    "SESI|C|28|0",
                    "TIPO|C|1|0",     "NCON|C|3|0",     "SESICON|C|28|0",  "NCONFLEX|C|3|0",
                    "NIVELCON|C|2|0", "EDIFICIO|C|1|0", "PREF|C|80|0",     "PROFN|N|6|0",
                    "GRUPN|N|6|0",    "AULAN|N|6|0",    "CUAD1|C|200|0",   "CUAD2|C|200|0",
                    "MARCA|L|1|0",    "CCONCIERTO|C|20|0"}},
        CasoLayout{"prof.dbf",
                   {"N|N|20|4", "ID|N|20|4", "NOMBRE|C|80|0", "ABREV|C|10|0", "MAXHDIA|N|20|4",
                    "MINHDIA|N|20|4", "DEPART|C|40|0", "PREF|C|80|0", "CUAD1|C|200|0",
                    "CUAD2|C|200|0", "EMAIL|C|100|0"}},
        CasoLayout{"proftemp.dbf",
                   {"N|N|20|4", "ID|N|20|4", "NOMBRE|C|80|0", "ABREV|C|10|0", "MAXHDIA|N|20|4",
                    "MINHDIA|N|20|4", "DEPART|C|40|0", "PREF|C|80|0", "CUAD1|C|200|0",
                    "CUAD2|C|200|0"}},
        CasoLayout{"grup.DBF",
                   {"N|N|20|4", "ID|N|20|4", "ABREV|C|10|0", "TURNO|C|1|0", "NIVEL|C|5|0",
                    "CURSO|C|3|0", "GRUPO|C|1|0", "MAXALUM|N|20|4", "DESCRIP|C|80|0",
                    "TUTOR|C|10|0", "PREF|C|80|0", "CUAD1|C|200|0", "CUAD2|C|200|0",
                    "BANDAH|C|1|0"}},
        CasoLayout{"gruptemp.dbf",
                   {"N|N|20|4", "ID|N|20|4", "ABREV|C|4|0", "TURNO|C|1|0", "NIVEL|C|5|0",
                    "CURSO|C|3|0", "GRUPO|C|1|0", "MAXALUM|N|20|4", "PREF|C|80|0",
                    "CUAD1|C|200|0", "CUAD2|C|200|0"}},
        CasoLayout{"aula.DBF",
                   {"N|N|20|4", "ID|N|20|4", "ABREV|C|10|0", "NOMBRE|C|80|0", "MAXALUM|N|20|4",
                    "EDIFICIO|C|1|0", "PREF|C|80|0", "CUAD1|C|200|0", "CUAD2|C|200|0"}},
        CasoLayout{"Nomasg.dbf",
                   {"N|N|20|4", "N2|N|20|4", "ID|N|20|4", "ABREV|C|10|0", "ABREV8|C|10|0",
                    "NOMBRE|C|80|0", "POND|N|20|4", "ACTIV|N|20|4", "DENIVEL|C|5|0",
                    "DECURSO|C|3|0", "COLORFUENT|C|10|0", "COLORFONDO|C|10|0",
                    "ESTILOFOND|N|20|4"}},
        CasoLayout{"errores.dbf",
                   {"TEXTO|C|150|0", "TABLA|C|20|0", "LINEA|N|20|4", "ITEM|N|20|4"}},
        CasoLayout{"NivCur.DBF", {"N|N|6|0", "NIVEL|C|5|0", "CURSO|C|3|0"}},
        CasoLayout{"Concierto.dbf",
                   {"N|N|20|4", "N2|N|20|4", "ID|N|20|4", "CODCONC|C|20|0", "DESCCONC|C|50|0"}},
        CasoLayout{"conex.dbf",
                   {"ABREV|C|4|0", "COLORFUENT|C|10|0", "COLORFONDO|C|10|0", "ESTILOFOND|N|20|4"}},
        CasoLayout{"Depart.dbf", {"DEP|C|40|0", "NPROFES|N|20|4", "THORAS|N|20|4", "CLAVE|C|20|0"}},
        CasoLayout{"textocel.dbf", {"TEXTO|C|25|0"}},
        CasoLayout{"soluc.DBF",
                   {"ASIG|C|10|0", "PROF|C|10|0", "CODGRUPO|C|10|0", "TURNO|C|1|0",
                    "NIVEL|C|5|0", "CURSO|C|3|0", "GRUPO|C|1|0", "AULA|C|10|0", "TAREA|C|10|0",
                    "CCONCIERTO|C|10|0", "DIA|N|20|4", "HORA|N|20|4", "SESIONES|N|20|4",
                    "NALUM|N|20|4", "MARCO|C|1|0"}},
        CasoLayout{"marcos.dbf",
                   {"HORA|C|4|0", "INICIO|C|10|0", "MINUTOS|N|20|4", "MARCO|N|20|4"}},
        CasoLayout{"Coloc.DBF",
                   {"POSICION|N|20|4", "NUM|N|20|4", "ASIG|C|10|0", "ASIGL|C|10|0",
                    "PROF|C|10|0", "PROFR|C|10|0", "GRUP|C|10|0", "GRUPR|C|10|0", "AULA|C|10|0",
                    "AULAR|C|10|0", "SESION|C|3|0", "TIPO|C|1|0", "CON|C|3|0", "CONFLEX|C|3|0",
                    "NIVELCON|C|2|0", "DIAHORA|C|15|0"}},
        CasoLayout{"infoprof.DBF",
                   {"NUM|N|20|4", "PROF|C|10|0", "NOMPROF|C|40|0", "PUESTAS|N|20|4",
                    "SINPONER|N|20|4", "HUECOS|N|20|4", "PERMANEN|N|20|4", "HDISPEXT|N|20|4",
                    "MAXMIN|C|10|0"}},
        CasoLayout{"stocup.DBF",
                   {"N|N|20|4", "ID|N|20|4", "OCUP|C|4|0", "ABREV|C|4|0", "NOMBRE|C|40|0"}},
        CasoLayout{"confgen.DBF",
                   {"DESCRIP|C|160|0", "HUECOS|N|20|4", "PROHIB|N|20|4", "PREFER|N|20|4",
                    "ALTER|N|20|4", "PONDER|N|20|4"}}),
    [](const auto& i) {
      // gtest accepts only letters, digits and underscores in a case name, so the extension is
      // cut: "Nomasg.dbf" gives "Nomasg". Names must also be unique, so two files that differ only
      // after the dot cannot both be listed.
      std::string n = i.param.archivo;
      return n.substr(0, n.find('.'));
    });

TEST_F(Tablas, TeacherAssignmentsAvailabilityAndProposalsHaveTheirRepeatedFields) {
  std::vector<std::string> asigProf = Campos(LeerConDbfread(Ruta("AsigProf.DBF")));
  // Six leading fields, then ten pairs PRk, NGRk. Pair k starts at index 6 + 2(k - 1): PR1 is at
  // 6, and NGR10 at 6 + 18 + 1 = 25, the last of the 26.
  ASSERT_EQ(asigProf.size(), 26u);
  EXPECT_EQ(asigProf[6], "PR1|C|10|0");
  EXPECT_EQ(asigProf[7], "NGR1|C|2|0");
  EXPECT_EQ(asigProf[25], "NGR10|C|2|0");

  std::vector<std::string> prof = Campos(LeerConDbfread(Ruta("profdisp.DBF")));
  // Three leading fields and then 140 from L1 (index 3) to D20 (index 142), which is seven runs of
  // twenty.
  ASSERT_EQ(prof.size(), 143u);
  EXPECT_EQ(prof[3], "L1|C|1|0");
  EXPECT_EQ(prof[142], "D20|C|1|0");
  std::vector<std::string> aulas = Campos(LeerConDbfread(Ruta("aulasdisp.DBF")));
  ASSERT_EQ(aulas.size(), 143u);
  EXPECT_EQ(aulas[1], "AULA|C|10|0");
  EXPECT_EQ(aulas[2], "NOMAULA|C|80|0");

  std::vector<std::string> depart = Campos(LeerConDbfread(Ruta("AsigDepart.DBF")));
  ASSERT_EQ(depart.size(), 44u);
  EXPECT_EQ(depart[2], "MARCA|L|1|0");
  EXPECT_EQ(depart[13], "PROFINDET|L|1|0");

  std::vector<std::string> temp = Campos(LeerConDbfread(Ruta("asigtemp.dbf")));
  // As many fields as asig.dbf, but not the same layout: N and AULAN are 20 wide with 4 decimals
  // here against 6 and 0 there, and the last field is CONCIERTO, not CCONCIERTO.
  ASSERT_EQ(temp.size(), 30u);
  EXPECT_EQ(temp[0], "N|N|20|4");
  EXPECT_EQ(temp[25], "AULAN|N|20|4");
  EXPECT_EQ(temp[29], "CONCIERTO|C|20|0");
}

// Every index tag of every table can be chosen, and every one of the 42
// objects opens on its file with its own index.
TEST_F(Tablas, EveryTableObjectOpensWithItsIndexAndEveryTagOrders) {
  std::string error;
  // A blank template, without the courses the program ships in "general".
  fs::remove_all(dir.ruta() / "plantillas" / "general");
  // The template objects are among those opened below and must be found empty, so their folder is
  // built again with blank tables.
  ASSERT_TRUE(CrearTablasQueFaltan(dir.ruta() / "plantillas" / "general", TBaseTabla::Plantilla,
                                   &error))
      << error;
  const std::vector<TTable*> tablas = dm.Tablas();
  ASSERT_EQ(tablas.size(), 42u);
  // A set of the pointers shows that no object is listed twice, which the size of the vector alone
  // would not.
  std::set<TTable*> distintas(tablas.begin(), tablas.end());
  EXPECT_EQ(distintas.size(), 42u);
  for (TTable* t : tablas) {
    ASSERT_NO_THROW(t->Open()) << t->TableName;
    EXPECT_TRUE(t->IsEmpty()) << t->TableName;
  }
  // The index belongs to the object, as set in the data module. TablaErrores has none, which reads
  // as an empty name.
  EXPECT_EQ(dm.TablaAsig.IndexName(), "ASIG");
  EXPECT_EQ(dm.TablaAsigEstruct.IndexName(), "PROF");
  EXPECT_EQ(dm.TablaErrores.IndexName(), "");
  dm.CerrarTablas();
  for (TTable* t : tablas) EXPECT_FALSE(t->Active());

  for (const TDefTabla& d : DefinicionesTablas()) {
    // A table object made outside the data module: it needs its folder, file name and index
    // definitions set before Open. DatabaseName takes a plain folder path here.
    TTable t;
    t.DatabaseName = d.base == TBaseTabla::Programa
                         ? dir.ruta().string()
                         : (dir.ruta() / "plantillas" / "general").string();
    t.TableName = d.archivo;
    t.IndexDefs = d.indices;
    t.Open();
    for (const TIndexDef& x : d.indices) EXPECT_NO_THROW(t.SetIndexName(x.Name)) << d.archivo;
  }
}

TEST_F(Tablas, GroupsOrderByTurnLevelCourseAndGroup) {
  dm.TablaGrup.Open();
  // The rows are chosen so that the orders disagree: B comes first by N and by level (1ESO before
  // 2ESO), A only by turn (M before T). Finding A first under TNCG therefore shows that the turn
  // leads the key.
  Fila(dm, dm.TablaGrup, {{"N", "1"}, {"ABREV", "B"}, {"TURNO", "T"}, {"NIVEL", "1ESO"},
                          {"CURSO", "A"}, {"GRUPO", "1"}});
  Fila(dm, dm.TablaGrup, {{"N", "2"}, {"ABREV", "A"}, {"TURNO", "M"}, {"NIVEL", "2ESO"},
                          {"CURSO", "A"}, {"GRUPO", "1"}});
  dm.TablaGrup.SetIndexName("TNCG");
  dm.TablaGrup.First();
  EXPECT_EQ(dm.TablaGrup.FieldByName("ABREV").AsString(), "A");
  // The lookup object on the same file orders by abbreviation.
  dm.TablaGrupList.Open();
  // The rows were posted through TablaGrup; this second object on the file must see them and come
  // to A before B by its own index.
  dm.TablaGrupList.First();
  EXPECT_EQ(dm.TablaGrupList.FieldByName("ABREV").AsString(), "A");
}

TEST_F(Tablas, DatabasesPointAtTheProgramTemplateAndDepartmentFolders) {
  EXPECT_EQ(dm.Database.DatabaseName, "Talvex");
  EXPECT_EQ(dm.Database.DriverName, "STANDARD");
  EXPECT_EQ(dm.Database.Params, std::vector<std::string>{"Path=" + dir.ruta().string()});
  EXPECT_EQ(dm.DatabasePlanti.Path(), dir.ruta() / "plantillas" / "general");
  EXPECT_EQ(dm.DatabaseDepart.Path(), dir.ruta() / "Departamentos");
  EXPECT_TRUE(dm.Database.Connected() && dm.DatabasePlanti.Connected() &&
              dm.DatabaseDepart.Connected());
  // The alias resolves through a free function, with no data module passed, and must give the same
  // folder as DatabasePlanti.
  EXPECT_EQ(CarpetaBaseDatos("TalvexPl"), dir.ruta() / "plantillas" / "general");
  // Building the fixture's dm sets the global pointer that other code uses to reach the data
  // module.
  EXPECT_EQ(DataMod, &dm);
  EXPECT_EQ(dm.RellenandoTablas, 0);
  // Idle is -1 for this one, while the flags around it rest at 0.
  EXPECT_EQ(dm.AltaEnCurso, -1);
  EXPECT_EQ(dm.Comprobando, 0);
  EXPECT_EQ(dm.Sincronizando, 0);
}

TEST_F(Tablas, TitlesHiddenFieldsAndMasks) {
  // Texts are single-byte: \xBA is the ordinal sign and, further down, \xBD is the one-half sign.
  EXPECT_EQ(dm.TablaNomAsg.Presentacion("N").titulo, "N\xBA");
  EXPECT_FALSE(dm.TablaNomAsg.Presentacion("COLORFONDO").visible);
  EXPECT_EQ(dm.TablaAsig.Presentacion("CCONCIERTO").titulo, "Cod. ~Concierto");
  EXPECT_EQ(dm.TablaAsigEstruct.Presentacion("CCONCIERTO").titulo, "Cod.~Concierto");
  EXPECT_EQ(dm.TablaAsigEstruct.Presentacion("NOMASIG").titulo, "Nombre de asignatura");
  EXPECT_FALSE(dm.TablaAsigEstruct.Presentacion("CUAD2").visible);
  EXPECT_EQ(dm.TablaProfDisp.Presentacion("L1").titulo, "L~1");
  EXPECT_EQ(dm.TablaAulasDisp.Presentacion("NUM").titulo, "N\xBA");
  EXPECT_FALSE(dm.TablaAsigTemp.Presentacion("GRUP").visible);
  EXPECT_TRUE(dm.TablaAsigTemp.Presentacion("SESI").visible);
  EXPECT_EQ(dm.TablaAsig.Presentacion("NHORAS").mascara, "*3[#,\xBD]");
  EXPECT_EQ(dm.TablaAsigEditSes.Presentacion("NIVELCON").mascara, "{ ,#}");

  dm.TablaAsig.Open();
  // Raised by hand, and for both rows below, because Post is what is being tested and Fila would
  // assert that it succeeds.
  dm.RellenandoTablas = 1;
  ASSERT_TRUE(dm.TablaAsig.Append());
  dm.TablaAsig.FieldByName("NHORAS").SetAsString("2\xBD");
  dm.TablaAsig.FieldByName("SESI").SetAsString("1\xBD.1");
  EXPECT_TRUE(dm.TablaAsig.Post());
  ASSERT_TRUE(dm.TablaAsig.Append());
  dm.TablaAsig.FieldByName("NALUM").SetAsString("12a");
  // The mask is checked when the record is posted, not when the field is set: "12a" goes into
  // NALUM without complaint and Post throws.
  EXPECT_THROW(dm.TablaAsig.Post(), EMascaraInvalida);
  // The refused record is still pending after the throw. Cancel drops it, and the count stays at
  // the one good row.
  dm.TablaAsig.Cancel();
  EXPECT_EQ(dm.TablaAsig.RecordCount(), 1);
}

TEST_F(Tablas, EmptyingATableKeepsItsStructureAndTags) {
  dm.TablaProf.Open();
  Fila(dm, dm.TablaProf, {{"N", "10"}, {"ABREV", "P1"}});
  Fila(dm, dm.TablaProf, {{"N", "20"}, {"ABREV", "P2"}});
  // Closed so that the outside reader sees the finished file, and so that the first emptying below
  // runs on a closed table; the second one runs on an open table.
  dm.TablaProf.Close();
  const std::vector<std::string> antes = Campos(LeerConDbfread(Ruta("prof.dbf")));
  dm.VaciarTabla(dm.TablaProf);
  EXPECT_EQ(Campos(LeerConDbfread(Ruta("prof.dbf"))), antes);
  dm.TablaProf.Open();
  EXPECT_TRUE(dm.TablaProf.IsEmpty());
  Fila(dm, dm.TablaProf, {{"N", "10"}, {"ABREV", "P3"}, {"EMAIL", "a@b"}});
  // Choosing a tag on the refilled table shows that the index outlived the emptying, and the new
  // row can still be read through it.
  dm.TablaProf.SetIndexName("DEPART");
  EXPECT_EQ(dm.TablaProf.FieldByName("EMAIL").AsString(), "a@b");
  // Emptying an open table clears every object on the file.
  dm.TablaProfList.Open();
  dm.VaciarTabla(dm.TablaProf);
  EXPECT_TRUE(dm.TablaProfList.IsEmpty());
}

TEST_F(Tablas, EmptyingAMissingTableReportsTheEngineError) {
  fs::remove(Ruta("soluc.DBF"));
  // Emptying does not make up for the absent file by creating a new one: the engine's error
  // reaches the caller.
  EXPECT_THROW(dm.VaciarTabla(dm.TablaSoluc), EDatabaseError);
}

// ---------------------------------------------------------------- reset

TEST_F(Tablas, ResetReplacesChangedTablesAndLeavesOthersAlone) {
  dm.TablaProf.Open();
  Fila(dm, dm.TablaProf, {{"N", "10"}, {"ABREV", "P1"}});  // left open and unsaved
  // Has no counterpart in DBRefer, so the reset must not touch it.
  Escribir(dir.ruta() / "otra.dbf", "not ours");
  // Not in the table definitions and not even a table: the reset copies what it finds in DBRefer,
  // index files included, byte for byte.
  Escribir(dir.ruta() / "DBRefer" / "extra.dbf", "extra reference");
  Escribir(dir.ruta() / "DBRefer" / "extra.MDX", "index");
  ASSERT_TRUE(ReiniciarTablas(dm, dir.ruta()));
  // The reset closes the open objects itself; callers have to open again whatever they go on
  // using.
  EXPECT_FALSE(dm.TablaProf.Active());
  dm.TablaProf.Open();
  EXPECT_TRUE(dm.TablaProf.IsEmpty());
  EXPECT_EQ(Leer(dir.ruta() / "otra.dbf"), "not ours");
  EXPECT_EQ(Leer(dir.ruta() / "extra.dbf"), "extra reference");
  EXPECT_EQ(Leer(dir.ruta() / "extra.MDX"), "index");
}

TEST_F(Tablas, ResetRecreatesAMissingReferenceCopy) {
  fs::remove(dir.ruta() / "DBRefer" / "grup.DBF");
  dm.TablaGrup.Open();
  // This row would survive if the reset skipped a table for want of its reference copy. It must
  // make the copy first and then put it over the working table.
  Fila(dm, dm.TablaGrup, {{"N", "10"}, {"ABREV", "G"}});
  dm.TablaGrup.Close();
  ASSERT_TRUE(ReiniciarTablas(dm, dir.ruta()));
  EXPECT_TRUE(fs::exists(dir.ruta() / "DBRefer" / "grup.DBF"));
  dm.TablaGrup.Open();
  EXPECT_TRUE(dm.TablaGrup.IsEmpty());
}

TEST_F(Tablas, ImportGetsTheMainTablesAndAnExchangeSubjectLineTable) {
  const fs::path import = dir.ruta() / "Import";
  for (const char* n : {"Nomasg.dbf", "prof.dbf", "grup.DBF", "aula.DBF"}) {
    EXPECT_EQ(Leer(import / n), Leer(dir.ruta() / n)) << n;
  }
  EXPECT_FALSE(fs::exists(import / "AsigProf.DBF"));
  // The exchange table has 15 fields, not the 30 of the working one: a single AULA in place of
  // AULA0 to AULA4, and TIPOCON, which the working layout lacks.
  const std::vector<std::string> campos = Campos(LeerConDbfread(import / "asig.dbf"));
  EXPECT_EQ(campos, (std::vector<std::string>{
                        "N|N|6|0", "ASIG|C|10|0", "GRUP|C|10|0", "PROF|C|10|0", "AULA|C|10|0",
                        "NALUM|C|4|0", "NHORAS|C|3|0", "SESI|C|28|0", "TIPO|C|1|0", "NCON|C|3|0",
                        "SESICON|C|28|0", "TIPOCON|C|1|0", "NIVELCON|C|2|0", "EDIFICIO|C|1|0",
                        "PREF|C|80|0"}));
  TTable t;
  t.DatabaseName = import.string();
  // The name without extension, and in other capitals, must find asig.dbf. No index definitions
  // are given, so the tags have to come from what was stored with the table.
  t.TableName = "Asig";
  t.Open();
  for (const char* tag : {"N", "ASIG", "GRUP", "PROF", "AULA", "NCON", "EDIFICIO"})
    EXPECT_NO_THROW(t.SetIndexName(tag));
}

// Three cases, told apart by TIPOCON and by rows. With TIPOCON the table is kept; without it and
// empty, it is replaced by a new exchange table; without it but holding rows, it is kept as it is.
TEST_F(Tablas, AnExchangeTableInImportKeepsItsRowsAnOldOneIsReplaced) {
  const fs::path import = dir.ruta() / "Import";
  {
    // Lives in its own block so that it is destroyed before the reset works on the file.
    TTable t;
    t.DatabaseName = import.string();
    t.TableName = "Asig";
    t.Open();
    ASSERT_TRUE(t.Append());
    t.FieldByName("ASIG").SetAsString("MAT");
    ASSERT_TRUE(t.Post());
  }
  // Rows of the existing main tables in Import are kept too.
  Escribir(import / "prof.dbf", "converter's teachers");
  ASSERT_TRUE(ReiniciarTablas(dm, dir.ruta()));
  EXPECT_EQ(Leer(import / "prof.dbf"), "converter's teachers");
  // 15 field lines plus 15 value lines, one for each field of the single row.
  EXPECT_EQ(LeerConDbfread(import / "asig.dbf").size(), 15u + 15u);

  // An asig.dbf without TIPOCON (the working layout) is replaced, empty.
  fs::remove(import / "asig.dbf");
  // copy_file refuses to write over an existing file by default, hence the removal just before.
  fs::copy_file(dir.ruta() / "DBRefer" / "asig.dbf", import / "asig.dbf");
  ASSERT_TRUE(ReiniciarTablas(dm, dir.ruta()));
  const std::vector<std::string> l = LeerConDbfread(import / "asig.dbf");
  EXPECT_EQ(l.size(), 15u);
  // TIPOCON is the twelfth field of the exchange layout, so index 11; the 15 lines above leave no
  // room for a record.
  EXPECT_EQ(l[11], "F|TIPOCON|C|1|0");

  // One without TIPOCON that holds subject lines waits to be imported: it
  // is left as it is.
  fs::remove(import / "asig.dbf");
  fs::copy_file(dir.ruta() / "DBRefer" / "asig.dbf", import / "asig.dbf");
  {
    TTable t;
    t.DatabaseName = import.string();
    t.TableName = "asig.dbf";
    t.Open();
    ASSERT_TRUE(t.Append());
    t.FieldByName("ASIG").SetAsString("LEN");
    // AULA0 exists in the working layout and not in the exchange one, so this row could not be
    // kept by switching layouts.
    t.FieldByName("AULA0").SetAsString("A1");
    ASSERT_TRUE(t.Post());
  }
  const std::string guardada = Leer(import / "asig.dbf");
  ASSERT_TRUE(ReiniciarTablas(dm, dir.ruta()));
  EXPECT_EQ(Leer(import / "asig.dbf"), guardada);
}

TEST_F(Tablas, NamesInCapitalsAreMatchedWithoutRegardToCase) {
  // Removed so that the reset has to fill Import again, now from a working table named in
  // capitals.
  fs::remove_all(dir.ruta() / "Import");
  fs::rename(dir.ruta() / "asig.dbf", dir.ruta() / "ASIG.DBF");
  ASSERT_TRUE(ReiniciarTablas(dm, dir.ruta()));
  // The reference copy went over ASIG.DBF, not beside it.
  EXPECT_FALSE(fs::exists(dir.ruta() / "asig.dbf"));
  EXPECT_TRUE(fs::exists(dir.ruta() / "ASIG.DBF"));
  EXPECT_TRUE(fs::exists(dir.ruta() / "Import" / "ASIG.DBF"));
  // Counts names that match whatever their case: where the file system tells capitals apart, a
  // second asig.dbf beside ASIG.DBF would make this 2.
  int asig = 0;
  for (const auto& e : fs::directory_iterator(dir.ruta() / "Import"))
    if (plat::CompararSinMayusculas(e.path().filename().string(), "asig.dbf") == 0) ++asig;
  EXPECT_EQ(asig, 1);
}

TEST_F(Tablas, AFailedCopyIsReportedAndTheRestStillDone) {
  // A folder in the way of a working table: its copy cannot be written.
  fs::remove(dir.ruta() / "conex.dbf");
  fs::create_directory(dir.ruta() / "conex.dbf");
  dm.TablaProf.Open();
  // A row in another table, to show further down that the reset went on in spite of the failure:
  // it must be gone.
  Fila(dm, dm.TablaProf, {{"N", "10"}, {"ABREV", "P1"}});
  std::string error;
  EXPECT_FALSE(ReiniciarTablas(dm, dir.ruta(), &error));
  EXPECT_NE(error.find("conex"), std::string::npos) << error;
  dm.TablaProf.Open();
  EXPECT_TRUE(dm.TablaProf.IsEmpty());
}

// ---------------------------------------------------------------- asig.dbf

TEST_F(Tablas, CreatingTheSubjectLineTableEmptiesItWhateverItHeld) {
  dm.TablaAsig.Open();
  Fila(dm, dm.TablaAsig, {{"N", "1"}, {"ASIG", "MAT"}});
  dm.TablaAsig.Close();
  // An index left from an earlier table would not match the new empty one, so creating the table
  // has to remove it.
  Escribir(dir.ruta() / "asig.mdx", "old index");
  CrearTablaAsig(dir.ruta());
  EXPECT_FALSE(fs::exists(dir.ruta() / "asig.mdx"));
  const std::vector<std::string> l = LeerConDbfread(dir.ruta() / "asig.dbf");
  // One line for each of the 30 fields and none for records.
  EXPECT_EQ(l.size(), 30u);
  dm.TablaAsig.Open();
  EXPECT_TRUE(dm.TablaAsig.IsEmpty());
  for (const char* tag : {"N", "N2", "ID", "ASIG", "NOMASIG", "GRUP", "PROF", "AULA0", "AULA1",
                          "AULA2", "AULA3", "AULA4", "ACTIV", "NCON", "NCONFLEX", "NIVELCON",
                          "EDIFICIO", "PROFN", "GRUPN", "AULAN"})
    EXPECT_NO_THROW(dm.TablaAsig.SetIndexName(tag));
  // The same twenty tags as tried above: a tag added to the definition has to be added to that
  // list too.
  EXPECT_EQ(DefinicionAsig().indices.size(), 20u);
  dm.TablaAsig.Close();
  EXPECT_FALSE(dm.TablaAsigEstruct.Active());
}

TEST_F(Tablas, CreatingTheSubjectLineTableWhileItIsOpenFailsAndKeepsTheLines) {
  dm.TablaAsigEditSes.Open();
  Fila(dm, dm.TablaAsigEditSes, {{"N", "1"}, {"ASIG", "MAT"}});
  // An open object on the file blocks the creation, which must fail before it has changed
  // anything.
  EXPECT_THROW(CrearTablaAsig(dir.ruta()), EDatabaseError);
  dm.TablaAsigEditSes.Close();
  const std::vector<std::string> l = LeerConDbfread(dir.ruta() / "asig.dbf");
  // The dump writes a value as R|record|field|value, with records counted from 0 and text in
  // quotes.
  EXPECT_NE(std::find(l.begin(), l.end(), "R|0|ASIG|\"MAT\""), l.end());
}

// ---------------------------------------------------------------- file copy

TEST(CopiarArchivo, CopiesEveryByteAndReplacesTheDestination) {
  TempDir dir;
  // The length is given because the text holds a zero byte, at which a plain C string would end
  // after "a". The \r\n would show any line-end conversion.
  const std::string datos("a\0b\xBD\r\n", 6);
  Escribir(dir / "origen", datos);
  // Longer than the source, so that a copy which failed to cut the old file short would leave a
  // tail behind.
  Escribir(dir / "destino", "a much longer previous content");
  // The destination comes first, then the source. The result is 1 when copied and 0 when not.
  EXPECT_EQ(CopiarArchivo(dir / "destino", dir / "origen"), 1);
  EXPECT_EQ(Leer(dir / "destino"), datos);
}

TEST(CopiarArchivo, AFailedCopyIsReportedAndLeavesTheDestinationWhole) {
  TempDir dir;
  Escribir(dir / "destino", "previous");
  std::string error;
  // The source has to be found unreadable before the destination is opened for writing, or its old
  // content would be lost.
  EXPECT_EQ(CopiarArchivo(dir / "destino", dir / "no-such-file", &error), 0);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Leer(dir / "destino"), "previous");

  Escribir(dir / "origen", "data");
  // Cleared so that the next check sees the text of the second failure and not what the first one
  // left.
  error.clear();
  EXPECT_EQ(CopiarArchivo(dir / "no-such-folder" / "destino", dir / "origen", &error), 0);
  EXPECT_FALSE(error.empty());
  // A folder is not a file to copy.
  fs::create_directory(dir / "carpeta");
  // The error text is optional: here the result alone tells of the failure, and no empty
  // destination may be left behind.
  EXPECT_EQ(CopiarArchivo(dir / "otro", dir / "carpeta"), 0);
  EXPECT_FALSE(fs::exists(dir / "otro"));
}

// ---------------------------------------------------------------- templates

TEST_F(Tablas, TemplateSubjectsFollowTheirLevelAndShowTheirName) {
  // A blank template, without the courses the program ships in "general".
  fs::remove_all(dir.ruta() / "plantillas" / "general");
  ASSERT_TRUE(CrearTablasQueFaltan(dir.ruta() / "plantillas" / "general", TBaseTabla::Plantilla));
  dm.TablaNomAsgPl.Open();
  dm.TablaNivCurPl.Open();
  dm.TablaAsigCurPl.Open();
  Fila(dm, dm.TablaNomAsgPl, {{"N", "1"}, {"ABREV", "MAT"}, {"NOMBRE", "Matem\xE1ticas"}});
  Fila(dm, dm.TablaNivCurPl, {{"NIVCUR", "1ESOA"}, {"NIVEL", "1ESO"}, {"CURSO", "A"}});
  Fila(dm, dm.TablaNivCurPl, {{"NIVCUR", "2ESOB"}, {"NIVEL", "2ESO"}, {"CURSO", "B"}});
  dm.NuevoN = 1;
  // One subject for 1ESOA and two for 2ESOB. LEN is left out of the names table on purpose, for
  // the last check.
  Fila(dm, dm.TablaAsigCurPl, {{"N", "1"}, {"NIVCUR", "1ESOA"}, {"ABREV", "MAT"}});
  Fila(dm, dm.TablaAsigCurPl, {{"N", "2"}, {"NIVCUR", "2ESOB"}, {"ABREV", "LEN"}});
  Fila(dm, dm.TablaAsigCurPl, {{"N", "3"}, {"NIVCUR", "2ESOB"}, {"ABREV", "MAT"}});
  dm.TablaNivCurPl.First();
  // The subjects are limited to the current row of TablaNivCurPl: on 1ESOA only the first is
  // counted, and moving to 2ESOB makes it two without touching TablaAsigCurPl.
  EXPECT_EQ(dm.TablaAsigCurPl.RecordCount(), 1);
  EXPECT_EQ(dm.NombreAsigCurPl(), "Matem\xE1ticas");
  dm.TablaNivCurPl.Next();
  EXPECT_EQ(dm.TablaAsigCurPl.RecordCount(), 2);
  dm.TablaAsigCurPl.First();
  EXPECT_EQ(dm.TablaAsigCurPl.FieldByName("ABREV").AsString(), "LEN");
  // LEN has no row in TablaNomAsgPl, and a name that is not found gives an empty text, not an
  // error.
  EXPECT_EQ(dm.NombreAsigCurPl(), "");
}

}  // namespace

}  // namespace prueba_tablas
