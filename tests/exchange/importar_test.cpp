// The imports of the exchange tables, from fixture tables our engine wrote.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/ImportarIntercambio.h"
#include "exchange/TablasIntercambio.h"
#include "model/Cadenas.h"
#include "platform/files/Archivos.h"
#include "tests/exchange/Escuela.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_importar {

namespace {

using namespace prueba;
using namespace intercambio;
using plat::dbase::EDatabaseError;
using Filas_t = std::vector<std::map<std::string, std::string>>;

// Fixture for the imports: a test writes source tables into `k`, or into dir/Import, runs an
// import on `dir` and reads back the working tables written there. The imports get `dir` alone and
// find the subfolder themselves, so a table written elsewhere counts as missing.
class Importacion : public ProgramaConEscuela {
 protected:
  fs::path k;
  // Handed to each import the tests run; a test checks its counts and flags beside the tables
  // themselves.
  TResumenImportar r;
  void SetUp() override {
    // The base must run first: `dir`, used on the next line, is not set up here.
    ProgramaConEscuela::SetUp();
    k = dir / "ktemp";
    fs::create_directories(k);
  }
  // Writes ASIGT.DBF, the source of the subject lines. SESIONES is 40 wide, well over the 14
  // sessions that are kept, so a test can give a distribution that has to be cut.
  void Asigt(const std::vector<std::map<std::string, std::string>>& filas, bool conOpcionales) {
    std::vector<TFieldDef> c = {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10),
                                N("HORAS"), C("SESIONES", 40)};
    // Without the flag the three columns are absent from the table, not merely blank, which is a
    // case of its own for the import.
    if (conOpcionales)
      for (TFieldDef f : {C("CTAREA", 10), C("NCONEX", 3), C("CORIGEN", 10)}) c.push_back(f);
    CrearTablaCon(k, "ASIGT.DBF", c, filas);
  }
  // Writes DIASHORAST.DBF, the days and hours. The columns are text, numbers included, which lets
  // a test give a day "x" or an hour "-1".
  void DiasHoras(const std::vector<std::map<std::string, std::string>>& filas) {
    CrearTablaCon(k, "DIASHORAST.DBF",
                  {C("DIA", 2), C("TEXTODIA", 30), C("MARCO", 1), C("HORA", 3),
                   C("TEXTOHOR", 30), C("HORADESDE", 12), C("MINUTOS", 12)},
                  filas);
  }
};

// Runs the four name tables through ImportarNombres and checks both what is copied and what is
// filled in where the source has no column or value.
TEST_F(Importacion, NameTablesReplaceTheWorkingTablesWithTheirDefaults) {
  std::vector<std::map<std::string, std::string>> nombres;
  // 25 rows take the indexes past the 23 colours, so row 23 must get the colour of row 0. Row 1 is
  // the one with ESTAREA true, which must come out as ACTIV 1 against the 0 of row 0.
  for (int i = 0; i < 25; ++i)
    nombres.push_back({{"NOMBRE", "Asignatura " + std::to_string(i)},
                       {"COD", "A" + std::to_string(i)},
                       {"CODLARGO", "L" + std::to_string(i)},
                       {"ESTAREA", i == 1 ? "T" : "F"}});
  CrearTablaCon(k, "AsigNomt.DBF",
                {C("NOMBRE", 80), C("COD", 10), C("CODLARGO", 10), L("ESTAREA")}, nombres);
  // The three rows give MARCO left out, "1" and "0". Left out must read as framework 0, since
  // BANDAH is expected to be "0" for 1A and "1" for 1B.
  CrearTablaCon(k, "GRUPOST.DBF",
                {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1),
                 C("MARCO", 1), C("TUTOR", 10)},
                {{{"ABREV", "1A"}, {"NIVEL", "ESO"}, {"TUTOR", "P1"}},
                 {{"ABREV", "1B"}, {"MARCO", "1"}},
                 {{"ABREV", "1C"}, {"MARCO", "0"}}});
  // The name is in lower case here and proft.DBF in other tests; the import has to find the table
  // under both spellings.
  CrearTablaCon(k, "proft.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), C("EMAIL", 60)},
                {{{"ABREV", "P1"}, {"EMAIL", "p@x"}}, {{"ABREV", "P2"}}});
  // No MAXALUM: the classrooms keep it empty.
  CrearTablaCon(k, "AULAT.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1)},
                {{{"ABREV", "A1"}, {"EDIFICIO", "B"}}});
  ImportarNombres(dir, r);
  EXPECT_EQ(r.nombres, 25);
  // Filas gives each row as text: these numbers come with a decimal, as "1.0", character fields in
  // the form J builds, and a number with no value as "null".
  Filas_t n = Filas(dir / "Nomasg.dbf");
  ASSERT_EQ(n.size(), 25u);
  // The subject names start with N 1 and ID 0, while the groups further down count N in tens.
  EXPECT_EQ(n[0]["N"], "1.0");
  EXPECT_EQ(n[0]["ID"], "0.0");
  EXPECT_EQ(n[0]["ABREV"], J("A0"));
  EXPECT_EQ(n[0]["ABREV8"], J("L0"));
  EXPECT_EQ(n[0]["ESTILOFOND"], "5.0");
  EXPECT_EQ(n[0]["POND"], "1.0");
  EXPECT_EQ(n[0]["ACTIV"], "0.0");
  EXPECT_EQ(n[1]["ACTIV"], "1.0");
  // The colour follows from the row's position, not from anything in the source table, and is
  // stored as text.
  EXPECT_EQ(n[2]["COLORFONDO"], J(std::to_string(ColorIndice(2))));
  EXPECT_EQ(n[23]["COLORFONDO"], n[0]["COLORFONDO"]);  // the colours go round 23
  Filas_t g = Filas(dir / "grup.DBF");
  ASSERT_EQ(g.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // N goes up in tens from 10 and ID in ones from 0: the third group has N 30 and ID 2.
    EXPECT_EQ(g[i]["N"], std::to_string(10 * i + 10) + ".0");
    EXPECT_EQ(g[i]["ID"], std::to_string(i) + ".0");
    // The source has no hour marks, so both halves of the grid are filled with 200 dots, the blank
    // mark, rather than left empty.
    EXPECT_EQ(g[i]["CUAD1"], J(std::string(200, '.')));
    EXPECT_EQ(g[i]["CUAD2"], J(std::string(200, '.')));
  }
  EXPECT_EQ(g[0]["BANDAH"], J("0"));
  EXPECT_EQ(g[1]["BANDAH"], J("1"));
  EXPECT_EQ(g[0]["NIVEL"], J("ESO"));
  EXPECT_EQ(g[0]["TUTOR"], J("P1"));
  Filas_t p = Filas(dir / "prof.dbf");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]["EMAIL"], J("p@x"));
  // Teachers count N in tens as the groups do, and with no daily limits in the source they get a
  // maximum of 5 hours and a minimum of 2.
  EXPECT_EQ(p[1]["N"], "20.0");
  EXPECT_EQ(p[1]["MAXHDIA"], "5.0");
  EXPECT_EQ(p[1]["MINHDIA"], "2.0");
  Filas_t a = Filas(dir / "aula.DBF");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0]["EDIFICIO"], J("B"));
  EXPECT_EQ(a[0]["MAXALUM"], "null");
}

// Tells a table with no rows from a table that is not there: the first clears its working table,
// the second leaves it alone.
TEST_F(Importacion, EmptyNameTableEmptiesItsWorkingTableAndMissingOnesAreSkipped) {
  // One old row in each working table makes the difference visible: X must go, because AsigNomt is
  // there with no rows, and Y must stay, because there is no proft table.
  CrearTablaCon(dir, "Nomasg.dbf", {C("ABREV", 10)}, {{{"ABREV", "X"}}});
  CrearTablaCon(dir, "prof.dbf", {C("ABREV", 10)}, {{{"ABREV", "Y"}}});
  CrearTablaCon(k, "AsigNomt.DBF", {C("NOMBRE", 80), C("COD", 10), C("CODLARGO", 10)}, {});
  ImportarNombres(dir, r);
  EXPECT_TRUE(Filas(dir / "Nomasg.dbf").empty());
  EXPECT_EQ(Filas(dir / "prof.dbf").size(), 1u);
}

// A name table that is not to be trusted, and the message it gets.
struct CasoRechazo {
  // Put in the trace of a failure, to tell which case of the loop it was.
  const char* nombre;
  const char* archivo;
  // The columns of the bad table. A case can be wrong in these alone, with no rows, since the
  // structure is checked as well as the values.
  std::vector<TFieldDef> campos;
  std::vector<std::map<std::string, std::string>> filas;
  // Looked for inside the exception's text, so a case may give just the beginning of a long
  // message.
  const char* mensaje;
};

// Each case's table put in an emptied `carpeta` after what `buena` writes
// there, then `importar`: refused with the case's message, and the working
// table `testigo` (one row written here) as it was.
void Rechazados(const std::vector<CasoRechazo>& casos, const fs::path& carpeta,
                const fs::path& testigo, const std::function<void()>& buena,
                const std::function<void()>& importar) {
  // The witness has to lie outside `carpeta`, which is emptied for each case. It is written once,
  // before the loop.
  CrearTablaCon(testigo.parent_path(), testigo.filename().string(), {C("ABREV", 10)},
                {{{"ABREV", "X"}}});
  std::string antes;
  // The whole file is kept, header included, so even a rewrite with the same rows shows if a byte
  // differs. Each case is compared with this first reading.
  ASSERT_TRUE(plat::LeerArchivo(testigo, antes));
  for (const CasoRechazo& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Without emptying the folder, the bad table of the case before would still be there and could
    // be the one refused.
    fs::remove_all(carpeta);
    fs::create_directories(carpeta);
    // A correct table goes in beside the bad one, so the import has something it could write if it
    // did not finish its checks first.
    buena();
    CrearTablaCon(carpeta, c.archivo, c.campos, c.filas);
    try {
      importar();
      // A non-fatal failure: the comparison of the witness below still runs, and then the
      // remaining cases.
      ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& e) {
      // Just EDatabaseError is caught. An exception of another type leaves the loop and fails the
      // whole test.
      EXPECT_NE(std::string(e.what()).find(c.mensaje), std::string::npos) << e.what();
    }
    // Read again after the refusal; this comparison is what shows that checking comes before
    // writing.
    std::string despues;
    ASSERT_TRUE(plat::LeerArchivo(testigo, despues));
    EXPECT_EQ(despues, antes);
  }
}

TEST_F(Importacion, UntrustedTablesAreRefusedBeforeAnyWorkingTableIsTouched) {
  // One case for each kind of refusal: a required column missing, a column of the wrong type, a
  // value out of range and a text that is no number. HORAS is a character column in the last one
  // so that it can hold "tres".
  const std::vector<CasoRechazo> casos = {
      {"proft without EMAIL", "proft.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40)}, {},
       "Falta el campo EMAIL en la tabla proft.DBF"},
      {"number for a name", "AULAT.DBF", {C("ABREV", 10), N("NOMBRE"), C("EDIFICIO", 1)}, {},
       "El campo NOMBRE de la tabla AULAT.DBF no es de texto"},
      {"framework 2", "GRUPOST.DBF",
       {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1), C("MARCO", 2)},
       {{{"ABREV", "1A"}, {"MARCO", "2"}}},
       "El campo MARCO de la tabla GRUPOST.DBF tiene el valor 2; debe ser 0 o 1"},
      {"hours that are no number", "ASIGT.DBF",
       {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10), C("HORAS", 4),
        C("SESIONES", 14)},
       {{{"CASIG", "MAT"}, {"HORAS", "tres"}}},
       "El campo HORAS de la tabla ASIGT.DBF tiene el valor 'tres', que no es un número"},
  };
  // The good table holds NUEVA and the witness is Nomasg.dbf, the table it would replace. Were the
  // names written before the other tables were checked, X would be gone from it.
  Rechazados(
      casos, k, dir / "Nomasg.dbf",
      [&] {
        CrearTablaCon(k, "AsigNomt.DBF", {C("NOMBRE", 80), C("COD", 10), C("CODLARGO", 10)},
                      {{{"COD", "NUEVA"}}});
      },
      [&] {
        // Set inside the callback so that each case starts from a day of 6 hours; an import can
        // change NumHoras, as the tests of the days and hours show.
        NumHoras = 6;
        ImportarGestion(dir, r);
      });
}

// A table shorter than its header says must be refused, not read up to where it ends.
TEST_F(Importacion, TruncatedTableIsRefusedNamingItsFile) {
  CrearTablaCon(k, "ASIGT.DBF",
                {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10), N("HORAS"),
                 C("SESIONES", 14)},
                {{{"CASIG", "MAT"}}, {{"CASIG", "LEN"}}});
  std::string bytes;
  ASSERT_TRUE(plat::LeerArchivo(k / "ASIGT.DBF", bytes));
  // A record here takes more than 50 bytes, so losing 30 cuts into the second one while the header
  // still announces two.
  bytes.resize(bytes.size() - 30);
  ASSERT_TRUE(plat::EscribirArchivo(k / "ASIGT.DBF", bytes));
  try {
    // The check is called on its own, without an import: the refusal must already come from here.
    ComprobarGestion(dir);
    ADD_FAILURE() << "accepted";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("ASIGT"), std::string::npos) << e.what();
  }
}

// A converter's table that is there but cannot be read as a table: refused
// naming it, never taken for a missing table that is skipped.
TEST_F(Importacion, TableThatCannotBeOpenedIsRefusedNamingItsFile) {
  // Each case is a function that puts something unreadable at the table's path; the three differ
  // in how far opening gets: not a file, no bytes, and bytes that are no header.
  const struct {
    const char* nombre;
    std::function<void(const fs::path&)> hacer;
  } casos[] = {
      {"a folder of its name", [](const fs::path& t) { fs::create_directories(t / "dentro"); }},
      {"an empty file", [](const fs::path& t) { ASSERT_TRUE(plat::EscribirArchivo(t, "")); }},
      {"a header that is no table",
       [](const fs::path& t) { ASSERT_TRUE(plat::EscribirArchivo(t, std::string(40, 'x'))); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The folder is emptied so that what the case makes is the one thing in it and no leftover can
    // cause the refusal.
    fs::remove_all(k);
    fs::create_directories(k);
    c.hacer(k / "ASIGT.DBF");
    // The check runs first and the import second, on the same broken table: both must refuse it,
    // and neither may pass it over as missing.
    for (bool importar : {false, true}) {
      try {
        if (importar)
          ImportarGestion(dir, r);
        else
          ComprobarGestion(dir);
        ADD_FAILURE() << "accepted";
      } catch (const EDatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("ASIGT.DBF"), std::string::npos) << e.what();
      }
    }
  }
}

// An ASIGT row and the subject line it gives.
struct CasoLinea {
  const char* nombre;
  std::map<std::string, std::string> fila;
  // The expected values are text because asig.dbf keeps hours, sessions and connection in
  // character fields. An empty `ncon` stands for no connection.
  const char* nhoras;
  const char* sesi;
  const char* ncon;
  const char* sesicon;
};

// Checks how HORAS, SESIONES and NCONEX become NHORAS, SESI, NCON and SESICON, with one source row
// per case in a single import.
TEST_F(Importacion, SubjectLinesTakeTheirHoursSessionsAndConnections) {
  // Hours of zero or left empty make a line of one hour in one session, and the "22" given is
  // dropped. A fraction is cut, not rounded: 3.7 gives 3. Twenty sessions are cut to 14 characters
  // while NHORAS stays at 20. With connection 7 the sessions are copied to SESICON.
  const std::vector<CasoLinea> casos = {
      {"no hours", {{"HORAS", "0"}, {"SESIONES", "22"}}, "1", "1", "", ""},
      {"empty hours", {{"SESIONES", "22"}}, "1", "1", "", ""},
      {"3.7 hours", {{"HORAS", "3.7"}, {"SESIONES", "111"}}, "3", "111", "", ""},
      {"long distribution cut to 14",
       {{"HORAS", "20"}, {"SESIONES", "11111111111111111111"}}, "20", "11111111111111", "", ""},
      {"connected", {{"HORAS", "2"}, {"SESIONES", "2"}, {"NCONEX", "7"}}, "2", "2", "7", "2"},
  };
  std::vector<std::map<std::string, std::string>> filas;
  for (const CasoLinea& c : casos) {
    // A copy, because the cases are constant; the fields that are the same for each row are added
    // to it here.
    auto f = c.fila;
    f["CASIG"] = "MAT";
    f["CPROF"] = "P1";
    f["CGRUP"] = "1A";
    f["CAULA"] = "A1";
    f["CTAREA"] = "T";
    f["CORIGEN"] = "OR";
    filas.push_back(f);
  }
  Asigt(filas, true);
  // The origins become Concierto.dbf, and the CORIGEN of a line becomes its CCONCIERTO, which is
  // the code that joins the two tables.
  CrearTablaCon(k, "ORIGENES_C.DBF", {C("C_ORIHOR", 10), C("D_ORIHOR", 40)},
                {{{"C_ORIHOR", "OR"}, {"D_ORIHOR", "Origen"}}});
  ImportarGestion(dir, r);
  Filas_t a = Filas(dir / "asig.dbf");
  ASSERT_EQ(a.size(), casos.size());
  for (std::size_t i = 0; i < casos.size(); ++i) {
    SCOPED_TRACE(casos[i].nombre);
    // In asig.dbf N goes up in ones from 1, unlike the tens of the groups and teachers, and reads
    // back without decimals. The rows keep the order of the source, which is what lets `i` index
    // both lists.
    EXPECT_EQ(a[i]["N"], std::to_string(i + 1));
    EXPECT_EQ(a[i]["ID"], std::to_string(i));
    EXPECT_EQ(a[i]["ASIG"], J("MAT"));
    EXPECT_EQ(a[i]["PROF"], J("P1"));
    EXPECT_EQ(a[i]["GRUP"], J("1A"));
    EXPECT_EQ(a[i]["AULA0"], J("A1"));
    EXPECT_EQ(a[i]["ACTIV"], J("T"));
    EXPECT_EQ(a[i]["NALUM"], J("0"));
    // From here on the values depend on the case; those above are the same for each line.
    EXPECT_EQ(a[i]["NHORAS"], J(casos[i].nhoras));
    EXPECT_EQ(a[i]["SESI"], J(casos[i].sesi));
    EXPECT_EQ(a[i]["NCON"], J(casos[i].ncon));
    EXPECT_EQ(a[i]["SESICON"], J(casos[i].sesicon));
    EXPECT_EQ(a[i]["CCONCIERTO"], J("OR"));
  }
  Filas_t c = Filas(dir / "Concierto.dbf");
  ASSERT_EQ(c.size(), 1u);
  EXPECT_EQ(c[0]["CODCONC"], J("OR"));
  EXPECT_EQ(c[0]["DESCCONC"], J("Origen"));
}

// With the three optional columns absent the import must go through and leave the fields they feed
// empty.
TEST_F(Importacion, SubjectLinesWithoutTheOptionalFieldsHaveNoActivityNorConnection) {
  Asigt({{{"CASIG", "MAT"}, {"HORAS", "2"}, {"SESIONES", "11"}}}, false);
  ImportarGestion(dir, r);
  Filas_t a = Filas(dir / "asig.dbf");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0]["ACTIV"], J(""));
  EXPECT_EQ(a[0]["NCON"], J(""));
  EXPECT_EQ(a[0]["SESICON"], J(""));
  EXPECT_EQ(a[0]["CCONCIERTO"], J(""));
}

TEST_F(Importacion, EmptyDaysAndHoursGiveSixHoursAndFiveDays) {
  // Both start away from the expected 6 and 5, so the test can pass only if the import sets them.
  NumHoras = 9;
  NumDias = 3;
  // The table is there but has no rows; that is what brings the default week, both for the hours
  // and for the days.
  DiasHoras({});
  ImportarGestion(dir, r);
  EXPECT_EQ(NumHoras, 6);
  EXPECT_EQ(NumDias, 5);
}

// Covers a filled table of days and hours: which globals it sets, which it leaves, where texts are
// cut and which rows give no period.
TEST_F(Importacion, DaysAndHoursGiveTheNamesHoursAndPeriodsOfBothFrameworks) {
  // Starts at 1 so that the 0 expected below must come from the import.
  MediasHoras = 1;
  NumDias = 3;
  std::vector<std::map<std::string, std::string>> filas;
  // Five days of seven hours in framework 0. Hour h starts at 7 + h, so hour 1 is 8:00 and hour 7
  // is 14:00. The name of day 3 is longer than the 20 characters kept, and only the first hour has
  // a text.
  for (int d = 1; d <= 5; ++d)
    for (int h = 1; h <= 7; ++h)
      filas.push_back({{"DIA", std::to_string(d)},
                       {"HORA", std::to_string(h)},
                       {"MARCO", "0"},
                       {"TEXTODIA", d == 3 ? "Miercoles largo de verdad" : "D" + std::to_string(d)},
                       {"TEXTOHOR", h == 1 ? "Primera" : ""},
                       {"HORADESDE", std::to_string(7 + h) + ":00"},
                       {"MINUTOS", "55"}});
  // The one row of framework 1: it is enough to turn on both frameworks. Its day "x" is no number,
  // so "nadie" must not replace a day's name, yet its hour still counts. Its start has 11
  // characters and 10 are kept.
  filas.push_back({{"DIA", "x"}, {"HORA", "1"}, {"MARCO", "1"}, {"TEXTODIA", "nadie"},
                   {"HORADESDE", "10:00:00:00"}, {"MINUTOS", "45"}});
  // Hour h goes to index 2(h - 1), so hour 0 would fall at -2, before the first period. The row
  // must be passed over: no period below starts at 3:00.
  filas.push_back({{"DIA", "2"}, {"HORA", "0"}, {"MARCO", "0"}, {"HORADESDE", "3:00"}});
  // The same for a negative hour, which would fall further back, at -4.
  filas.push_back({{"DIA", "2"}, {"HORA", "-1"}, {"MARCO", "0"}, {"HORADESDE", "3:00"}});
  DiasHoras(filas);
  ImportarGestion(dir, r);
  EXPECT_EQ(MediasHoras, 0);
  // The highest hour in the rows, in place of the 6 that an empty table gives.
  EXPECT_EQ(NumHoras, 7);
  EXPECT_EQ(NumDias, 3);  // the days are the user's to set
  EXPECT_TRUE(r.dosMarcos);
  EXPECT_EQ(UsarMarcos, 1);
  EXPECT_STREQ(NombresDias[0], "D1");
  EXPECT_STREQ(NombresDias[2], "Miercoles largo de v");
  // There are two half-hour places for each of the 7 hours, so 14. The period sits in the even
  // one: place 6 is the fourth hour, 8 + 3, which is 11:00. The odd ones must have no start.
  for (int p = 0; p < 14; ++p) {
    SCOPED_TRACE(p);
    const TFranjaMarco& f = FranjasMarco[0][p];
    if (p % 2) {
      EXPECT_EQ(f.LongInicio, 0);
      continue;
    }
    const std::string inicio = std::to_string(8 + p / 2) + ":00";
    // Start and duration are read by their stored length, not up to a terminating zero, and the
    // lengths must therefore be right too.
    EXPECT_EQ(std::string(f.Inicio, f.LongInicio), inicio);
    EXPECT_EQ(std::string(f.Duracion, f.LongDuracion), "55");
  }
  EXPECT_STREQ(FranjasMarco[0][0].Texto, "Primera");
  EXPECT_EQ(std::string(FranjasMarco[1][0].Inicio, FranjasMarco[1][0].LongInicio), "10:00:00:0");
}

// The group organiser's tables for two groups of ESO 1 (TNC "E1") and one
// of ESO 2 (TNC "E2").
class Organizador : public Importacion {
 protected:
  // Sets up everything the organiser's import needs except TIPGRUP.DBF, which each test adds with
  // Tipos because its absence is a case too.
  void SetUp() override {
    // Makes `k`, where the tables below are written.
    Importacion::SetUp();
    NumDias = 5;
    // TURNO, NIVEL, CURSO and GRUPO joined give the key by which TIPGRUP names a group: M, ESO, 1
    // and A make MESO1A.
    CrearTablaCon(k, "GRUPOST.DBF",
                  {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1)},
                  {{{"ABREV", "1A"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"}},
                   {{"ABREV", "1B"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "B"}},
                   {{"ABREV", "2A"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "2"}, {"GRUPO", "A"}}});
    // Weekly hours by level and course. REL is there for course 2 and not for course 1, so the
    // same subject has hours in 2A and none in 1A.
    CrearTablaCon(k, "ASIGCURT.DBF", {C("NIVEL", 5), C("CURSO", 3), C("ASIG", 10), N("HORAS")},
                  {{{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "MAT"}, {"HORAS", "4"}},
                   {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "LEN"}, {"HORAS", "6"}},
                   {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "ING"}, {"HORAS", "7"}},
                   {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "EF"}, {"HORAS", "5"}},
                   {{"NIVEL", "ESO"}, {"CURSO", "1"}, {"ASIG", "TUT"}, {"HORAS", "40"}},
                   {{"NIVEL", "ESO"}, {"CURSO", "2"}, {"ASIG", "REL"}, {"HORAS", "1"}}});
    // The keys are a TNC followed by a connection letter, E1 and A making E1A. They are out of
    // order and without NCON on purpose: the import has to number them.
    CrearTablaCon(k, "CONEX.DBF", {C("TNCCON", 12), N("NCON")},
                  {{{"TNCCON", "E2A"}}, {{"TNCCON", "E1A"}}, {{"TNCCON", "@"}}, {{"TNCCON", "E1B"}}});
  }
  // Writes TIPGRUP.DBF: a group key, its TNC, and twenty places of three columns each (ASIG1,
  // CON1, DIV1 and so on). A place that a row does not name is left blank.
  void Tipos(const std::vector<std::map<std::string, std::string>>& filas) {
    std::vector<TFieldDef> c = {C("TNCG", 10), C("TNC", 4)};
    for (int i = 1; i <= 20; ++i)
      for (const char* n : {"ASIG", "CON", "DIV"})
        c.push_back(C((n + std::to_string(i)).c_str(), 10));
    CrearTablaCon(k, "TIPGRUP.DBF", c, filas);
  }
};

// Follows the lines from TIPGRUP to asig.dbf, with the hours of ASIGCURT and the connection
// numbers of CONEX.
TEST_F(Organizador, WeeklyHoursBecomeSessionsAndConnectionsShareTheirNumberByPrefix) {
  // The first row has MAT three times: DIV6 makes a separate line, the plain repeat makes none.
  // The third row names 1A again and adds just REL. NINGUNO is the key of no group and gives no
  // line. That leaves 7 + 1 + 1 + 1 = 10 lines.
  Tipos({{{"TNCG", "MESO1A"}, {"TNC", "E1"}, {"ASIG1", "MAT"}, {"CON1", "A"}, {"ASIG2", "LEN"},
          {"ASIG3", "ING"}, {"ASIG4", "EF"}, {"ASIG5", "TUT"}, {"ASIG6", "MAT"}, {"DIV6", "2"},
          {"ASIG7", "MAT"}, {"ASIG8", "NADA"}},
         {{"TNCG", "MESO1B"}, {"TNC", "E1"}, {"ASIG1", "MAT"}, {"CON1", "A"}},
         {{"TNCG", "MESO1A"}, {"TNC", "E1"}, {"ASIG1", "MAT"}, {"ASIG2", "REL"}},
         {{"TNCG", "MESO2A"}, {"TNC", "E2"}, {"ASIG1", "REL"}, {"CON1", "A"}},
         {{"TNCG", "NINGUNO"}, {"TNC", "E1"}, {"ASIG1", "MAT"}}});
  ImportarGrupos(dir, r);
  // CONEX numbered in key order: E1A 1, E1B 2, E2A 3; "@" repeats nothing before it.
  Filas_t c = Filas(k / "CONEX.DBF");
  ASSERT_EQ(c.size(), 4u);
  // The rows stay where they were in the file and only NCON is filled in: the first row, E2A, gets
  // the highest number.
  EXPECT_EQ(c[0]["NCON"], "3.0");
  EXPECT_EQ(c[1]["NCON"], "1.0");
  EXPECT_EQ(c[2]["NCON"], "0.0");
  EXPECT_EQ(c[3]["NCON"], "2.0");
  struct Esperada {
    const char *asig, *grup, *nhoras, *sesi, *ncon;
  };
  // With 5 days in the week, 4 and 5 hours come out as single sessions, while 6 gives 222 and 7
  // gives 2221. TUT has 40 hours, which would be twenty sessions of 2: SESI keeps 14 of them and
  // NHORAS still says 40.
  const Esperada esperadas[] = {
      {"MAT", "1A", "4", "1111", "1"},
      {"LEN", "1A", "6", "222", ""},
      {"ING", "1A", "7", "2221", ""},
      {"EF", "1A", "5", "11111", ""},
      {"TUT", "1A", "40", "22222222222222", ""},
      {"MAT", "1A", "4", "1111", ""},  // another division
      {"NADA", "1A", "", "", ""},      // no hours for it
      {"MAT", "1B", "4", "1111", "1"},  // the same prefix shares the connection
      {"REL", "1A", "", "", ""},        // only the new pair of the repeated group
      {"REL", "2A", "1", "1", "3"},
  };
  Filas_t a = Filas(dir / "asig.dbf");
  // Fatal, because the loop below indexes `esperadas` by the rows of the table.
  ASSERT_EQ(a.size(), std::size(esperadas));
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a[i]["N"], std::to_string(i + 1));
    EXPECT_EQ(a[i]["ASIG"], J(esperadas[i].asig));
    EXPECT_EQ(a[i]["GRUP"], J(esperadas[i].grup));
    EXPECT_EQ(a[i]["PROF"], J(""));
    EXPECT_EQ(a[i]["NHORAS"], J(esperadas[i].nhoras));
    EXPECT_EQ(a[i]["SESI"], J(esperadas[i].sesi));
    EXPECT_EQ(a[i]["NCON"], J(esperadas[i].ncon));
    // A line with a connection repeats its sessions in SESICON and one without leaves it empty;
    // the dereference asks whether the expected number has a first character.
    EXPECT_EQ(a[i]["SESICON"], J(*esperadas[i].ncon ? esperadas[i].sesi : ""));
  }
  EXPECT_EQ(r.lineas, 10);
}

// The two tables are treated differently when missing: without TIPGRUP the import goes on and
// makes no lines, but once TIPGRUP is there CONEX is required.
TEST_F(Organizador, WithoutTipgrupNoLineIsMadeAndWithoutConexTheImportIsRefused) {
  CrearTablaCon(dir, "asig.dbf", {C("ASIG", 10)}, {{{"ASIG", "VIEJA"}}});
  ImportarGrupos(dir, r);
  EXPECT_EQ(Filas(dir / "asig.dbf").size(), 1u);
  EXPECT_EQ(Filas(dir / "grup.DBF").size(), 3u);  // the names still come
  // The row names no connection, and still CONEX must be there.
  Tipos({{{"TNCG", "MESO1A"}, {"TNC", "E1"}, {"ASIG1", "MAT"}}});
  fs::remove(k / "CONEX.DBF");
  try {
    ImportarGrupos(dir, r);
    ADD_FAILURE() << "accepted";
  } catch (const EDatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("Falta la tabla CONEX.DBF"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Filas(dir / "asig.dbf").size(), 1u);
}

// ImportarAntiguas takes its tables from dir/Import. These lack the columns added later, so the
// test fixes what each of those fields gets in the working table.
TEST_F(Importacion, OlderImportTablesWithoutTheNewerFieldsAreRead) {
  const fs::path im = dir / "Import";
  fs::create_directories(im);
  // The classroom column is AULA, not AULA0, which marks the older layout with its limit of 14
  // sessions. The second row has 16 in SESICON to pass that limit.
  CrearTablaCon(im, "Asig.dbf",
                {C("ASIG", 10), C("PROF", 10), C("GRUP", 10), C("AULA", 10), C("NHORAS", 3),
                 C("SESI", 28), C("TIPO", 1), C("NCON", 3), C("SESICON", 28), C("EDIFICIO", 1),
                 C("PREF", 80)},
                {{{"ASIG", "MAT"}, {"NHORAS", "0"}, {"SESI", "22"}},
                 {{"ASIG", "LEN"}, {"NHORAS", "3"}, {"SESI", "111"}, {"NCON", "4"},
                  {"SESICON", "1111111111111111"}}});
  // P1 has both daily limits at 0, which means none set and gives 5 and 2; P2's 4 and 1 must be
  // kept. There is no EMAIL column, and the table is read all the same.
  CrearTablaCon(im, "PROF.DBF",
                {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), C("PREF", 80), C("CUAD1", 200),
                 C("CUAD2", 200), N("MAXHDIA"), N("MINHDIA")},
                {{{"ABREV", "P1"}, {"MAXHDIA", "0"}, {"MINHDIA", "0"}, {"CUAD1", "x"}},
                 {{"ABREV", "P2"}, {"MAXHDIA", "4"}, {"MINHDIA", "1"}}});
  CrearTablaCon(im, "NOMASG.DBF", {C("NOMBRE", 80), C("ABREV", 10), C("ABREV8", 10)},
                {{{"ABREV", "MAT"}}, {{"ABREV", "LEN"}}});
  // There is no classroom table in Import, so this row must outlive the import.
  CrearTablaCon(dir, "aula.DBF", {C("ABREV", 10)}, {{{"ABREV", "SIGUE"}}});
  ImportarAntiguas(dir, r);
  Filas_t a = Filas(dir / "asig.dbf");
  ASSERT_EQ(a.size(), 2u);
  // The rule for zero hours holds on this route as well: one hour in one session, whatever SESI
  // said.
  EXPECT_EQ(a[0]["NHORAS"], J("1"));
  EXPECT_EQ(a[0]["SESI"], J("1"));
  EXPECT_EQ(a[1]["NHORAS"], J("3"));
  EXPECT_EQ(a[1]["NCON"], J("4"));
  EXPECT_EQ(a[1]["SESICON"], J("11111111111111"));
  EXPECT_EQ(a[1]["NCONFLEX"], J(""));
  EXPECT_EQ(a[1]["CCONCIERTO"], J(""));
  // Marks are filled with dots only where there are none. P1's CUAD1 below stays the single "x" it
  // was given and is not padded to 200.
  EXPECT_EQ(a[1]["CUAD1"], J(std::string(200, '.')));
  EXPECT_EQ(a[1]["CUAD2"], J(std::string(200, '.')));
  Filas_t p = Filas(dir / "prof.dbf");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0]["MAXHDIA"], "5.0");
  EXPECT_EQ(p[0]["MINHDIA"], "2.0");
  EXPECT_EQ(p[0]["CUAD1"], J("x"));
  EXPECT_EQ(p[0]["CUAD2"], J(std::string(200, '.')));
  EXPECT_EQ(p[1]["MAXHDIA"], "4.0");
  EXPECT_EQ(p[1]["MINHDIA"], "1.0");
  EXPECT_EQ(p[1]["N"], "20.0");
  Filas_t n = Filas(dir / "Nomasg.dbf");
  ASSERT_EQ(n.size(), 2u);
  EXPECT_EQ(n[1]["COLORFONDO"], J(std::to_string(ColorIndice(1))));
  // Without the classroom table the classrooms stay as they were.
  Filas_t au = Filas(dir / "aula.DBF");
  ASSERT_EQ(au.size(), 1u);
  EXPECT_EQ(au[0]["ABREV"], J("SIGUE"));
}

// The program's own subject lines (their first classroom in AULA0) come
// back whole: hours of half hours, and distributions of more than the 14
// sessions the older tables (AULA) held, which keep their 14.
TEST_F(Importacion, OwnSubjectLinesKeepTheirHalfHoursAndWholeDistributions) {
  // Twenty sessions fit the 28 characters of SESI, so when they are cut to 14 it is by the
  // import's rule and not by the column.
  const std::string veinte(20, '1'), catorce(14, '1');
  // In the texts below, "1\xBD" "1" is written as two literals because a hexadecimal escape takes
  // in every hexadecimal digit after it: in one literal the last 1 would become part of the
  // escape.
  const struct {
    // `aula` is the name given to the classroom column, the one difference between the last two
    // cases: with AULA0 the twenty sessions are kept, with AULA fourteen are.
    const char *caso, *aula, *nhoras, *sesi;
    std::string horasLeidas, sesiLeida;
  } casos[] = {
      {"own, two and a half hours", "AULA0", "2\xBD", "1\xBD" "1", "2\xBD", "1\xBD" "1"},
      {"own, half an hour", "AULA0", "\xBD", "\xBD", "\xBD", "\xBD"},
      {"own, twenty sessions", "AULA0", "20", veinte.c_str(), "20", veinte},
      {"older, twenty sessions", "AULA", "20", veinte.c_str(), "20", catorce},
  };
  const fs::path im = dir / "Import";
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    fs::remove_all(im);
    fs::create_directories(im);
    // The distribution goes into SESI and SESICON alike, so the two fields are tested against the
    // same limit.
    CrearTablaCon(im, "ASIG.DBF",
                  {C("ASIG", 10), C("PROF", 10), C("GRUP", 10), C(c.aula, 10), C("NHORAS", 3),
                   C("SESI", 28), C("TIPO", 1), C("NCON", 3), C("SESICON", 28), C("EDIFICIO", 1),
                   C("PREF", 80)},
                  {{{"ASIG", "MAT"}, {"NHORAS", c.nhoras}, {"SESI", c.sesi}, {"NCON", "1"},
                    {"SESICON", c.sesi}}});
    try {
      ImportarAntiguas(dir, r);
    } catch (const EDatabaseError& e) {
      // Noted without stopping, so a refusal in one case does not hide the results of the others.
      ADD_FAILURE() << e.what();
      continue;
    }
    // The table is opened here and read with Texto, to compare the field values directly. It goes
    // out of scope at the end of each turn, before the next import writes asig.dbf again.
    TTable t;
    intercambio::AbrirTabla(t, dir, "asig.dbf");
    t.First();
    // Reading the fields means nothing without a record, so an empty table ends the test here.
    ASSERT_FALSE(t.Eof());
    EXPECT_EQ(intercambio::Texto(t, "NHORAS"), c.horasLeidas);
    EXPECT_EQ(intercambio::Texto(t, "SESI"), c.sesiLeida);
    EXPECT_EQ(intercambio::Texto(t, "SESICON"), c.sesiLeida);
  }
}

// The older tables that are not to be trusted, and the message each gets.
TEST_F(Importacion, UntrustedOlderTablesAreRefusedBeforeAnyWorkingTableIsTouched) {
  // The week counted here comes from the fixture, as this test sets neither days nor hours:
  // another week would change the messages. 1B has its mark at half hour 70 of 60. In the
  // classroom case each row is 50 long, blank marks included, which is refused although no mark
  // lies outside the week.
  const std::vector<CasoRechazo> casos = {
      {"framework 3", "GRUP.DBF",
       {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1), C("PREF", 80),
        C("CUAD1", 200), C("CUAD2", 200), N("MAXALUM"), C("BANDAH", 1)},
       {{{"ABREV", "1A"}, {"BANDAH", "1"}}, {{"ABREV", "1B"}, {"BANDAH", "3"}}},
       "El campo BANDAH de la tabla GRUP.DBF tiene el valor 3; debe ser 0 o 1."},
      {"framework that is no number", "GRUP.DBF",
       {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1), C("PREF", 80),
        C("CUAD1", 200), C("CUAD2", 200), N("MAXALUM"), C("BANDAH", 1)},
       {{{"ABREV", "1A"}, {"BANDAH", "x"}}},
       "El campo BANDAH de la tabla GRUP.DBF tiene el valor 'x', que no es un número entero."},
      {"hours that are no number", "ASIG.DBF",
       {C("ASIG", 10), C("PROF", 10), C("GRUP", 10), C("AULA", 10), C("NHORAS", 3), C("SESI", 28),
        C("TIPO", 1), C("NCON", 3), C("SESICON", 28), C("EDIFICIO", 1), C("PREF", 80)},
       {{{"ASIG", "MAT"}, {"NHORAS", "dos"}}},
       "El campo NHORAS de la tabla ASIG.DBF tiene el valor 'dos', que no es un número."},
      // The week is 5 days of 6 hours: 60 half hours.
      {"a mark that is no mark", "PROF.DBF",
       {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), C("PREF", 80), C("CUAD1", 200),
        C("CUAD2", 200), N("MAXHDIA"), N("MINHDIA")},
       {{{"ABREV", "P1"}, {"CUAD1", "..x"}}, {{"ABREV", "P2"}, {"CUAD1", "x?"}}},
       "El campo CUAD1 de la tabla PROF.DBF tiene en la fila 2 (P2) la marca '?', que no es una "
       "marca de horas."},
      {"marks past the last hour of the week", "GRUP.DBF",
       {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1), C("PREF", 80),
        C("CUAD1", 200), C("CUAD2", 200), N("MAXALUM")},
       {{{"ABREV", "1A"}, {"CUAD1", "x"}},
        {{"ABREV", "1B"}, {"CUAD1", "............................................................"
                                    ".........x"}}},
       "Las marcas de horas (CUAD1 y CUAD2) de la fila 2 (1B) de la tabla GRUP.DBF ocupan 70 "
       "medias horas y la semana del horario tiene 60 (5 días de 6 horas)."},
      {"every grid written for a shorter week", "aula.dbf",
       {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1), C("PREF", 80), C("CUAD1", 200),
        C("CUAD2", 200), N("MAXALUM")},
       {{{"ABREV", "A1"}, {"CUAD1", "22222222222222222222222222222222222222222222222222"}},
        {{"ABREV", "A2"}, {"CUAD1", ".................................................."}}},
       "Las marcas de horas (CUAD1 y CUAD2) de cada fila de la tabla aula.dbf ocupan 50 medias "
       "horas y la semana del horario tiene 60"},
  };
  const fs::path im = dir / "Import";
  // The same loop as for the exchange tables, now over dir/Import and with grup.DBF as the
  // witness.
  Rechazados(
      casos, im, dir / "grup.DBF",
      [&] {
        CrearTablaCon(im, "NOMASG.DBF", {C("NOMBRE", 80), C("ABREV", 10), C("ABREV8", 10)},
                      {{{"ABREV", "NUEVA"}}});
      },
      [&] { ImportarAntiguas(dir, r); });
}

// Every record each import writes, byte for byte (the header's date aside),
// for tables with all their optional fields and for tables without them.
std::string Registros(const fs::path& tabla) {
  std::string datos;
  // The fixed part of a dBASE header takes 32 bytes, and the offsets read below lie within it. A
  // missing or shorter file leaves a "none" line in the text, so it shows up in the comparison.
  if (!plat::LeerArchivo(tabla, datos) || datos.size() < 32) return tabla.filename().string() + ": none\n";
  // Reads two bytes, low one first. The cast to unsigned char matters: a byte of 0x80 or more in a
  // signed char would be extended and set all the higher bits. Bytes 2C 01 give 44 + 256 = 300.
  const auto u16 = [&](std::size_t i) {
    return static_cast<std::size_t>(static_cast<unsigned char>(datos[i])) |
           static_cast<std::size_t>(static_cast<unsigned char>(datos[i + 1])) << 8;
  };
  // From the header: the record count in four bytes at 4, the header's length at 8 and a record's
  // length at 10. The shift binds tighter than the bar, so the upper half is moved before the two
  // are joined.
  const std::size_t n = u16(4) | u16(6) << 16, cabecera = u16(8), largo = u16(10);
  std::string r = tabla.filename().string() + ": " + std::to_string(n) + " records of " +
                  std::to_string(largo) + "\n";
  // The second condition stops at the last whole record when the file is shorter than its header
  // says. Each record is taken with its leading deletion flag, so that is compared as well.
  for (std::size_t i = 0; i < n && cabecera + (i + 1) * largo <= datos.size(); ++i)
    r += "[" + datos.substr(cabecera + i * largo, largo) + "]\n";
  return r;
}

// Four imports in a row over the same folder, each followed by a dump of the working tables, and
// the whole text compared with a stored one.
TEST_F(Importacion, EveryRouteWritesItsRecordsByteForByte) {
  std::string todo;
  // The order of the names is the order of the dump, and the stored text depends on it.
  const char* trabajo[] = {"Nomasg.dbf", "grup.DBF", "prof.dbf", "aula.DBF", "asig.dbf",
                           "Concierto.dbf"};
  // Dumps all six tables after each import, also those it did not write: these show the rows an
  // earlier step left. The last step has no classroom table, so it shows the classrooms of the
  // third.
  const auto volcar = [&](const char* caso) {
    todo += std::string("== ") + caso + "\n";
    for (const char* t : trabajo) todo += Registros(dir / t);
  };
  // Exchange tables with every optional field.
  CrearTablaCon(k, "AsigNomt.DBF",
                {C("NOMBRE", 80), C("COD", 10), C("CODLARGO", 10), C("DENIVEL", 20),
                 C("DECURSO", 20), L("ESTAREA")},
                {{{"NOMBRE", "Matemáticas"}, {"COD", "MAT"}, {"CODLARGO", "MATEM"},
                  {"DENIVEL", "ESO"}, {"DECURSO", "1"}, {"ESTAREA", "F"}},
                 {{"NOMBRE", "Guardia"}, {"COD", "GU"}, {"CODLARGO", "GUARD"}, {"ESTAREA", "T"}}});
  // The second row leaves nearly everything blank, so the dump fixes the defaults too, and 28.6
  // shows what becomes of a fraction in MAXALUM.
  CrearTablaCon(k, "GRUPOST.DBF",
                {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1),
                 C("MARCO", 1), N("MAXALUM"), C("DESCRIP", 40), C("TUTOR", 10)},
                {{{"ABREV", "1A"}, {"TURNO", "M"}, {"NIVEL", "ESO"}, {"CURSO", "1"}, {"GRUPO", "A"},
                  {"MARCO", "1"}, {"MAXALUM", "28.6"}, {"DESCRIP", "Primero A"}, {"TUTOR", "P1"}},
                 {{"ABREV", "1B"}, {"MARCO", ""}}});
  CrearTablaCon(k, "proft.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), C("EMAIL", 60)},
                {{{"ABREV", "P1"}, {"NOMBRE", "Ana"}, {"DEPART", "Ciencias"}, {"EMAIL", "a@b.es"}}});
  // MAXALUM is a character column here and a number in the groups; the leading space in " 30" is
  // there to be read as a number all the same.
  CrearTablaCon(k, "AULAT.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1), C("MAXALUM", 4)},
                {{{"ABREV", "A1"}, {"NOMBRE", "Aula 1"}, {"EDIFICIO", "B"}, {"MAXALUM", " 30"}},
                 {{"ABREV", "A2"}}});
  Asigt({{{"CASIG", "MAT"}, {"CPROF", "P1"}, {"CGRUP", "1A"}, {"CAULA", "A1"}, {"HORAS", "4"},
          {"SESIONES", "2211"}, {"CTAREA", "T"}, {"NCONEX", "3"}, {"CORIGEN", "OR"}},
         {{"CASIG", "GU"}, {"HORAS", "0"}, {"SESIONES", "1"}}},
        true);
  CrearTablaCon(k, "ORIGENES_C.DBF", {C("C_ORIHOR", 10), C("D_ORIHOR", 40)},
                {{{"C_ORIHOR", "OR"}, {"D_ORIHOR", "Origen"}}, {{"C_ORIHOR", "OT"}}});
  ImportarGestion(dir, r);
  volcar("exchange tables, every field");
  // The same without the optional fields.
  fs::remove_all(k);
  fs::create_directories(k);
  CrearTablaCon(k, "AsigNomt.DBF", {C("NOMBRE", 80), C("COD", 10), C("CODLARGO", 10)},
                {{{"NOMBRE", "Lengua"}, {"COD", "LEN"}, {"CODLARGO", "LENGU"}}});
  CrearTablaCon(k, "GRUPOST.DBF",
                {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1)},
                {{{"ABREV", "2A"}, {"NIVEL", "ESO"}, {"CURSO", "2"}}});
  CrearTablaCon(k, "AULAT.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1)},
                {{{"ABREV", "LAB"}}});
  Asigt({{{"CASIG", "LEN"}, {"CGRUP", "2A"}, {"HORAS", "3.5"}, {"SESIONES", "111"}}}, false);
  ImportarGestion(dir, r);
  volcar("exchange tables, no optional field");
  // The older tables, with the program's own fields besides, in a week of
  // 280 half hours, so that CUAD2 holds some.
  NumDias = 7;
  NumHoras = 20;
  const fs::path im = dir / "Import";
  fs::create_directories(im);
  // The older layout, with AULA, but with the newer columns added; NHORAS is a number here and
  // text in the other tables of this kind.
  std::vector<TFieldDef> asig = {C("ASIG", 10),   C("PROF", 10),     C("GRUP", 10),
                                 C("AULA", 10),   N("NHORAS"),       C("SESI", 28),
                                 C("TIPO", 1),    C("NCON", 3),      C("SESICON", 28),
                                 C("EDIFICIO", 1), C("PREF", 80),    C("NCONFLEX", 3),
                                 C("CUAD1", 200), C("CUAD2", 200),   C("CORIGEN", 10)};
  for (const char* c : {"AULA1", "AULA2", "AULA3", "AULA4", "ACTIV", "NALUM", "NIVELCON", "CCONCIERTO"})
    asig.push_back(C(c, 10));
  // CORIGEN and CCONCIERTO are both given, with different values, so the dump shows which of them
  // reaches the working table.
  CrearTablaCon(im, "ASIG.DBF", asig,
                {{{"ASIG", "MAT"}, {"PROF", "P1"}, {"GRUP", "1A"}, {"AULA", "A1"}, {"NHORAS", "4.9"},
                  {"SESI", "2211"}, {"TIPO", "N"}, {"NCON", "2"}, {"SESICON", "2211"},
                  {"EDIFICIO", "B"}, {"PREF", "x"}, {"NCONFLEX", "1"}, {"CUAD1", "xp"},
                  {"CORIGEN", "OR"}, {"AULA1", "A2"}, {"ACTIV", "T"}, {"NALUM", "25"},
                  {"NIVELCON", "1"}, {"CCONCIERTO", "NO"}},
                 {{"ASIG", "GU"}, {"NHORAS", "0"}}});
  // MAT brings its own weight, style and colours and GU brings none, so the dump holds values that
  // are kept beside values that are filled in.
  CrearTablaCon(im, "NOMASG.DBF",
                {C("NOMBRE", 80), C("ABREV", 10), C("ABREV8", 10), N("POND"), N("ACTIV"),
                 N("ESTILOFOND"), C("COLORFONDO", 10), C("COLORFUENT", 10), C("DENIVEL", 20),
                 C("DECURSO", 20)},
                {{{"NOMBRE", "Matemáticas"}, {"ABREV", "MAT"}, {"ABREV8", "MATEM"}, {"POND", "2"},
                  {"ACTIV", "1"}, {"ESTILOFOND", "3"}, {"COLORFONDO", " 12"}, {"COLORFUENT", "4"},
                  {"DENIVEL", "ESO"}, {"DECURSO", "1"}},
                 {{"ABREV", "GU"}}});
  CrearTablaCon(im, "GRUP.DBF",
                {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1),
                 C("PREF", 80), C("CUAD1", 200), C("CUAD2", 200), N("MAXALUM"), C("DESCRIP", 40),
                 C("TUTOR", 10), C("BANDAH", 1)},
                {{{"ABREV", "1A"}, {"MAXALUM", "27.5"}, {"PREF", "p"}, {"CUAD2", "pz"},
                  {"DESCRIP", "Primero"}, {"TUTOR", " P1"}, {"BANDAH", "1"}},
                 {{"ABREV", "1B"}}});
  CrearTablaCon(im, "PROF.DBF",
                {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), C("PREF", 80), C("CUAD1", 200),
                 C("CUAD2", 200), N("MAXHDIA"), N("MINHDIA"), C("EMAIL", 60)},
                {{{"ABREV", "P1"}, {"MAXHDIA", "0"}, {"MINHDIA", "0"}, {"EMAIL", "a@b.es"}},
                 {{"ABREV", "P2"}, {"MAXHDIA", "4"}, {"MINHDIA", "1"}}});
  CrearTablaCon(im, "aula.dbf",
                {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1), C("PREF", 80), C("CUAD1", 200),
                 C("CUAD2", 200), N("MAXALUM")},
                {{{"ABREV", "A1"}, {"MAXALUM", "30"}, {"CUAD1", "2"}}, {{"ABREV", "A2"}}});
  ImportarAntiguas(dir, r);
  volcar("older tables, the program's own fields besides");
  // The older tables as they were.
  fs::remove_all(im);
  fs::create_directories(im);
  // AULA0 without any of the newer columns: the other layout the route accepts.
  CrearTablaCon(im, "ASIG.DBF",
                {C("ASIG", 10), C("PROF", 10), C("GRUP", 10), C("AULA0", 10), C("NHORAS", 3),
                 C("SESI", 28), C("TIPO", 1), C("NCON", 3), C("SESICON", 28), C("EDIFICIO", 1),
                 C("PREF", 80)},
                {{{"ASIG", "LEN"}, {"AULA0", "A3"}, {"NHORAS", "3"}, {"SESI", "111"}}});
  CrearTablaCon(im, "PROF.DBF",
                {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), C("PREF", 80), C("CUAD1", 200),
                 C("CUAD2", 200), N("MAXHDIA"), N("MINHDIA")},
                {{{"ABREV", "P3"}, {"MAXHDIA", "0"}, {"MINHDIA", "0"}}});
  CrearTablaCon(im, "NOMASG.DBF", {C("NOMBRE", 80), C("ABREV", 10), C("ABREV8", 10)},
                {{{"ABREV", "LEN"}}});
  ImportarAntiguas(dir, r);
  volcar("older tables as they were");
  std::string esperado;
  // One comparison covers the four dumps. A change in any field's width, default or order shows
  // here, and the "==" headings in the text tell which import it came from.
  ASSERT_TRUE(plat::LeerArchivo(MORBELAN_GOLDEN "/importar_registros.txt", esperado));
  EXPECT_EQ(todo, esperado);
}

}  // namespace

}  // namespace prueba_importar
