// The export and exchange tables, read back by dbfread field by field.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <ctime>
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cerrno>
#include <fstream>
#include <map>
#include <vector>

#include <sys/resource.h>

#include "exchange/ExportarTablas.h"
#include "platform/files/Archivos.h"
#include "tests/LocaleDelProceso.h"
#include "tests/MatarEscritura.h"
#include "tests/exchange/Escuela.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_exportar {

namespace {

using namespace prueba;
using intercambio::Exportar;
using intercambio::Exportar2;

class Exportacion : public ProgramaConEscuela {
 protected:
  int32_t mat = 0, len = 0, g1 = 0, p1 = 0, p2 = 0, a1 = 0;
  fs::path ktemp;

  void SetUp() override {
    ProgramaConEscuela::SetUp();
    mat = escuela::Asig("MAT");
    len = escuela::Asig("LEN");
    g1 = escuela::Grupo("1A", "ESO", "1");
    plat::CopiarCampo(Grupos[g1].G.Turno, "M");
    plat::CopiarCampo(Grupos[g1].G.Grupo, "A");
    p1 = escuela::Prof("P1");
    p2 = escuela::Prof("P2");
    a1 = escuela::Aula("A1");
    TLineaAsig& l = escuela::Linea("MAT", "1A", "P1", {"A1"}, "4", "1111");
    plat::CopiarCampo(l.Activ, "TAR");
    plat::CopiarCampo(l.CConcierto, "C1");
    escuela::Linea("LEN", "1A", "P2", {"A1"}, "2", "2");
    ktemp = dir / "ktemp";
  }

  std::map<std::string, std::string> Fila(const fs::path& t, std::size_t i) {
    const auto f = Filas(t);
    return i < f.size() ? f[i] : std::map<std::string, std::string>{};
  }
};

TEST_F(Exportacion, ExportFolderHoldsCopiesOfTheWorkingTablesWithoutTheAsteriskRows) {
  CrearTablaCon(dir, "prof.dbf", {C("ABREV", 10), C("NOMBRE", 80)},
                {{{"ABREV", "P1"}}, {{"ABREV", "*"}}, {{"ABREV", "P2"}}, {{"ABREV", "**"}}});
  CrearTablaCon(dir, "aula.DBF", {C("ABREV", 10)}, {{{"ABREV", "*"}}, {{"ABREV", "A1"}}});
  std::ofstream(dir / "asig.mdx") << "indice";
  std::ofstream(dir / "otra.dbf") << "no";
  std::string error;
  ASSERT_TRUE(Exportar(dir, &error)) << error;
  const fs::path exp = dir / "Export";
  for (const char* f : {"Nomasg.dbf", "grup.DBF", "asig.dbf", "asig.mdx", "prof.dbf", "aula.DBF",
                        "soluc.DBF"})
    EXPECT_TRUE(fs::exists(exp / f)) << f;
  EXPECT_FALSE(fs::exists(exp / "otra.dbf"));
  std::string a, b;
  ASSERT_TRUE(plat::LeerArchivo(dir / "asig.dbf", a));
  ASSERT_TRUE(plat::LeerArchivo(exp / "asig.dbf", b));
  EXPECT_EQ(a, b);
  auto prof = Filas(exp / "prof.dbf");
  ASSERT_EQ(prof.size(), 3u);
  EXPECT_EQ(prof[0]["ABREV"], J("P1"));
  EXPECT_EQ(prof[1]["ABREV"], J("P2"));
  EXPECT_EQ(prof[2]["ABREV"], J("**"));
  auto aula = Filas(exp / "aula.DBF");
  ASSERT_EQ(aula.size(), 1u);
  EXPECT_EQ(aula[0]["ABREV"], J("A1"));
  // The working tables themselves keep their rows.
  EXPECT_EQ(Filas(dir / "prof.dbf").size(), 4u);
}

// One session, the row it gives by the whole-hour rule.
struct CasoHora {
  const char* nombre;
  int pos, medias;
  int dia;
  const char* hora;
  const char* sesiones;
};

TEST_F(Exportacion, SolutionRowsFollowTheWholeHourRule) {
  const CasoHora casos[] = {
      {"first slot, one hour", 0, 2, 1, "1.0", "1.0"},
      {"second half of the first hour", 1, 2, 1, "1.5", "1.0"},
      {"third hour of Tuesday, two hours", 12 + 4, 4, 2, "3.0", "2.0"},
      {"last half of Friday, one half", 4 * 12 + 11, 1, 5, "6.5", "0.5"},
      {"unplaced, an hour and a half", -1, 3, 0, "0.0", "1.5"},
  };
  for (const CasoHora& c : casos) NuevaSesion(0, mat, g1, p1, a1, c.pos, c.medias);
  // A placeholder member of a connection gives no row.
  NuevaSesion(NINGUNO, mat, g1, p1, a1, 0, 2);
  std::string error;
  ASSERT_TRUE(Exportar(dir, &error)) << error;
  const auto filas = Filas(dir / "Export" / "soluc.DBF");
  ASSERT_EQ(filas.size(), std::size(casos));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(casos[i].nombre);
    auto f = filas[i];
    EXPECT_EQ(f["ASIG"], J("MAT"));
    EXPECT_EQ(f["PROF"], J("P1"));
    EXPECT_EQ(f["CODGRUPO"], J("1A"));
    EXPECT_EQ(f["TURNO"], J("M"));
    EXPECT_EQ(f["NIVEL"], J("ESO"));
    EXPECT_EQ(f["CURSO"], J("1"));
    EXPECT_EQ(f["GRUPO"], J("A"));
    EXPECT_EQ(f["AULA"], J("A1"));
    EXPECT_EQ(f["TAREA"], J(""));  // the export folder gets no activity
    EXPECT_EQ(f["DIA"], std::to_string(casos[i].dia) + ".0");
    EXPECT_EQ(f["HORA"], casos[i].hora);
    EXPECT_EQ(f["SESIONES"], casos[i].sesiones);
    EXPECT_EQ(f["MARCO"], J("0"));
  }
}

TEST_F(Exportacion, SolutionRowsNameTheAssignedThenOwnThenResolvedEntity) {
  TSesion& mano = NuevaSesion(0, mat, g1, p1, a1, 0, 2);
  mano.ProfAsignado = p2;
  TSesion& indet = NuevaSesion(0, mat, g1, INDETERMINADO, a1, 0, 2);
  indet.ProfElegido = p2;
  TSesion& nadie = NuevaSesion(0, len, NINGUNO, INDETERMINADO, INDETERMINADO, 0, 2);
  nadie.ProfElegido = INDETERMINADO;
  nadie.AulaElegida = NINGUNO;
  nadie.Alumnos = 17;
  nadie.Marco = 1;
  std::string error;
  ASSERT_TRUE(Exportar(dir, &error)) << error;
  const auto f = Filas(dir / "Export" / "soluc.DBF");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].at("PROF"), J("P2"));
  EXPECT_EQ(f[1].at("PROF"), J("P2"));
  EXPECT_EQ(f[2].at("PROF"), J(""));
  EXPECT_EQ(f[2].at("ASIG"), J("LEN"));
  EXPECT_EQ(f[2].at("CODGRUPO"), J(""));
  EXPECT_EQ(f[2].at("NIVEL"), J(""));
  EXPECT_EQ(f[2].at("AULA"), J(""));
  EXPECT_EQ(f[2].at("NALUM"), "17.0");
  EXPECT_EQ(f[2].at("MARCO"), J("1"));
}

// A session in a block, the SESIONES the half-hour rule gives it (0: no row).
struct CasoMedia {
  const char* nombre;
  int pos, k, n;
  const char* sesiones;
};

TEST_F(Exportacion, ExchangeSolutionFollowsTheHalfHourRuleAndDropsRowsUnderAnHour) {
  MediasHoras = 1;
  const CasoMedia casos[] = {
      {"alone", 3, 0, 1, "1.0"},
      {"first of its block at the half", 1, 0, 3, "1.0"},
      {"last of its block on the hour", 4, 2, 3, "1.0"},
      {"inside its block on the hour", 2, 1, 3, "2.0"},
      {"inside its block at the half", 3, 1, 3, nullptr},
  };
  for (const CasoMedia& c : casos) {
    TSesion& s = NuevaSesion(0, mat, g1, p1, a1, c.pos, 2);
    s.PosicionLeccion = static_cast<int16_t>(c.k);
    s.AnchoLeccion = static_cast<int16_t>(c.n);
  }
  std::string error;
  ASSERT_TRUE(Exportar2(dir, &error)) << error;
  const auto filas = Filas(ktemp / "SOLUC.DBF");
  std::size_t i = 0;
  for (const CasoMedia& c : casos) {
    SCOPED_TRACE(c.nombre);
    if (!c.sesiones) continue;
    ASSERT_LT(i, filas.size());
    auto f = filas[i++];
    EXPECT_EQ(f["SESIONES"], c.sesiones);
    EXPECT_EQ(f["TAREA"], J("TAR"));
    EXPECT_EQ(f["CCONCIERTO"], J("C1"));
  }
  EXPECT_EQ(i, filas.size());
}

TEST_F(Exportacion, ExchangeSolutionByTheWholeHourRuleDropsHalfHourSessions) {
  NuevaSesion(0, mat, g1, p1, a1, 0, 1);
  NuevaSesion(0, mat, g1, p1, a1, -1, 2);
  NuevaSesion(0, mat, g1, p1, a1, 2, 3);
  std::string error;
  ASSERT_TRUE(Exportar2(dir, &error)) << error;
  const auto f = Filas(ktemp / "SOLUC.DBF");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].at("DIA"), "0.0");
  EXPECT_EQ(f[0].at("HORA"), "0.0");
  EXPECT_EQ(f[0].at("SESIONES"), "1.0");
  EXPECT_EQ(f[1].at("SESIONES"), "1.5");
}

TEST_F(Exportacion, NameTablesGetEachMissingNameOnceByExactCase) {
  CrearTablaCon(dir, "grup.DBF",
                {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1)},
                {{{"ABREV", "1A"}, {"NIVEL", "ESO"}}, {{"ABREV", "1B"}}, {{"ABREV", "1A"}}});
  CrearTablaCon(dir, "prof.dbf",
                {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), C("EMAIL", 100)},
                {{{"ABREV", "P1"}, {"NOMBRE", "Ana"}, {"EMAIL", "a@b"}}, {{"ABREV", "*"}}});
  CrearTablaCon(dir, "aula.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1)},
                {{{"ABREV", "*"}}, {{"ABREV", "A1"}, {"EDIFICIO", "B"}}});
  fs::create_directories(ktemp);
  CrearTablaCon(ktemp, "GRUPOST.DBF",
                {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1)},
                {{{"ABREV", "1a"}}, {{"ABREV", "1B"}, {"NIVEL", "OLD"}}});
  // A converter's teacher table without EMAIL.
  CrearTablaCon(ktemp, "proft.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40)}, {});
  CrearTablaCon(ktemp, "AULAT.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1)}, {});
  std::string error;
  ASSERT_TRUE(Exportar2(dir, &error)) << error;
  const auto g = Filas(ktemp / "GRUPOST.DBF");
  ASSERT_EQ(g.size(), 3u);
  EXPECT_EQ(g[1].at("NIVEL"), J("OLD"));  // existing rows stay
  EXPECT_EQ(g[2].at("ABREV"), J("1A"));
  EXPECT_EQ(g[2].at("NIVEL"), J("ESO"));
  const auto p = Filas(ktemp / "proft.DBF");
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].at("NOMBRE"), J("Ana"));
  EXPECT_EQ(p[0].count("EMAIL"), 0u);
  const auto a = Filas(ktemp / "AULAT.DBF");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].at("EDIFICIO"), J("B"));
  // A name table the converter did not leave is not made.
  EXPECT_FALSE(fs::exists(ktemp / "AsigNomt.DBF"));
}

// The options, the rows of marcos and the hours of DiasHorast.
struct CasoMarcos {
  const char* nombre;
  int medias, dos;
  std::vector<std::string> horas;  // HORA of the marcos rows, in order
  int horasDia;                    // HORA of DiasHorast runs 1 .. this
};

TEST_F(Exportacion, FrameworksAndDayHoursFollowTheHalfHourOption) {
  NumHoras = 2;
  NumDias = 1;
  Franja(0, 0, "1", "8:00", "60");
  Franja(0, 1, "1b", "8:30", "30");
  Franja(0, 2, "2", "9:00", "60");
  Franja(0, 3, "2b", "9:30", "30");
  Franja(1, 0, "X", "10:00", "45");
  Franja(1, 2, "Y", "11:00", "45");
  const CasoMarcos casos[] = {
      {"whole hours, one framework", 0, 0, {"1", "2"}, 2},
      {"half hours, one framework", 1, 0, {"1", "1b", "2", "2b"}, 4},
      {"whole hours, two frameworks", 0, 1, {"1", "2", "X", "Y"}, 2},
  };
  for (const CasoMarcos& c : casos) {
    SCOPED_TRACE(c.nombre);
    MediasHoras = c.medias;
    UsarMarcos = c.dos;
    fs::create_directories(ktemp);
    CrearTablaCon(ktemp, "DiasHorast.DBF",
                  {C("DIA", 2), C("HORA", 2), C("DIHO", 4), C("TEXTODIA", 20),
                   C("HORADESDE", 8), C("HORAHASTA", 8), C("MINUTOS", 4)},
                  {});
    std::string error;
    ASSERT_TRUE(Exportar2(dir, &error)) << error;
    const auto m = Filas(ktemp / "marcos.dbf");
    ASSERT_EQ(m.size(), c.horas.size());
    for (std::size_t i = 0; i < m.size(); ++i) EXPECT_EQ(m[i].at("HORA"), J(c.horas[i]));
    EXPECT_EQ(m[0].at("INICIO"), J("8:00"));
    EXPECT_EQ(m[0].at("MINUTOS"), "60.0");
    EXPECT_EQ(m.back().at("MARCO"), c.dos ? "1.0" : "0.0");
    // The program folder's copy is the filled table.
    EXPECT_EQ(Filas(dir / "marcos.dbf").size(), c.horas.size());
    const auto d = Filas(ktemp / "DiasHorast.DBF");
    ASSERT_EQ(d.size(), static_cast<std::size_t>(c.horasDia));
    for (int h = 0; h < c.horasDia; ++h) {
      EXPECT_EQ(d[h].at("HORA"), J(std::to_string(h + 1)));
      EXPECT_EQ(d[h].at("DIHO"), J("1" + std::to_string(h + 1)));
      EXPECT_EQ(d[h].at("TEXTODIA"), J("LUNES"));
    }
  }
}

TEST_F(Exportacion, DayHoursGetTheirTimesAsHoursAndMinutes) {
  NumHoras = 3;
  NumDias = 2;
  Franja(0, 0, "1", "8:30", "55", "Primera");
  Franja(0, 2, "2", "00:00", "60");
  Franja(0, 4, "3", "nada", "60");
  fs::create_directories(ktemp);
  // Day 1 is there, edited in place; day 2 is appended. No TEXTOHOR field.
  CrearTablaCon(ktemp, "DiasHorast.DBF",
                {C("DIA", 2), C("HORA", 2), C("DIHO", 4), C("TEXTODIA", 20), C("HORADESDE", 8),
                 C("HORAHASTA", 8), C("MINUTOS", 4)},
                {{{"DIA", "1"}, {"HORA", "1"}, {"HORAHASTA", "x"}},
                 {{"DIA", "1"}, {"HORA", "2"}, {"HORAHASTA", "keep"}},
                 {{"DIA", "1"}, {"HORA", "3"}}});
  std::string error;
  ASSERT_TRUE(Exportar2(dir, &error)) << error;
  const auto d = Filas(ktemp / "DiasHorast.DBF");
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(d[0].at("HORADESDE"), J("08:30"));
  EXPECT_EQ(d[0].at("HORAHASTA"), J("09:25"));
  EXPECT_EQ(d[0].at("MINUTOS"), J("55"));
  EXPECT_EQ(d[0].at("DIHO"), J(""));  // written on appended rows only
  EXPECT_EQ(d[1].at("HORAHASTA"), J("keep"));  // a zero start leaves it
  EXPECT_EQ(d[2].at("HORAHASTA"), J(""));      // so does a text that is no time
  EXPECT_EQ(d[3].at("DIA"), J("2"));
  EXPECT_EQ(d[3].at("TEXTODIA"), J("MARTES"));
  EXPECT_EQ(d[3].at("HORADESDE"), J("8:30"));  // appended rows keep the text as stored
  EXPECT_EQ(d[3].at("HORAHASTA"), J("09:25"));
  EXPECT_EQ(d[3].at("DIHO"), J("21"));
  // With TEXTOHOR the position texts are written on edited rows.
  CrearTablaCon(ktemp, "DiasHorast.DBF",
                {C("DIA", 2), C("HORA", 2), C("DIHO", 4), C("TEXTODIA", 20), C("TEXTOHOR", 20),
                 C("HORADESDE", 8), C("HORAHASTA", 8), C("MINUTOS", 4)},
                {{{"DIA", "1"}, {"HORA", "1"}}});
  ASSERT_TRUE(Exportar2(dir, &error)) << error;
  const auto t = Filas(ktemp / "DiasHorast.DBF");
  EXPECT_EQ(t[0].at("TEXTOHOR"), J("Primera"));
  EXPECT_EQ(t[1].at("TEXTOHOR"), J(""));
}

// 13:05 as the locale writes a time, and 1.5 as it writes a number.
std::string HoraLocal() {
  std::tm t{};
  t.tm_hour = 13;
  t.tm_min = 5;
  char b[64];
  return std::string(b, std::strftime(b, sizeof b, "%X", &t));
}
std::string NumeroLocal() {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", 1.5);
  return b;
}

// Tables written under a locale whose time has AM/PM and one whose numbers
// take a decimal comma: times stay hours and minutes, numbers keep the point.
TEST_F(Exportacion, DayHoursAndNumbersAreTheSameWhateverTheProcessLocale) {
  struct Caso {
    const char* locale;
    bool (*distinto)();  // what makes this locale differ from "C"
  } casos[] = {
      {"en_US.UTF-8", [] { return HoraLocal() != "13:05:00"; }},
      {"de_DE.UTF-8", [] { return NumeroLocal() == "1,5"; }},
  };
  NumHoras = 2;
  NumDias = 2;
  Franja(0, 0, "1", "8:30", "55");
  Franja(0, 2, "2", "12:30", "35");
  NuevaSesion(0, mat, g1, p1, a1, 1, 3);  // second half of the first hour, an hour and a half
  int probados = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.locale);
    LocaleDelProceso locale(c.locale);
    if (!locale.activo()) continue;
    ASSERT_TRUE(c.distinto()) << HoraLocal() << " " << NumeroLocal();
    ++probados;
    fs::remove_all(ktemp);
    fs::create_directories(ktemp);
    // Day 1 is there and edited in place; day 2 is appended.
    CrearTablaCon(ktemp, "DiasHorast.DBF",
                  {C("DIA", 2), C("HORA", 2), C("DIHO", 4), C("TEXTODIA", 20), C("HORADESDE", 8),
                   C("HORAHASTA", 8), C("MINUTOS", 4)},
                  {{{"DIA", "1"}, {"HORA", "1"}}, {{"DIA", "1"}, {"HORA", "2"}}});
    std::string error;
    ASSERT_TRUE(Exportar2(dir, &error)) << error;
    std::setlocale(LC_ALL, "C");  // dbfread's numbers are read back by the test in "C"
    const auto d = Filas(ktemp / "DiasHorast.DBF");
    ASSERT_EQ(d.size(), 4u);
    for (std::size_t i = 0; i < d.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(d[i].at("HORAHASTA"), J(i % 2 ? "13:05" : "09:25"));
    }
    const auto m = Filas(ktemp / "marcos.dbf");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].at("MINUTOS"), "55.0");
    const auto s = Filas(ktemp / "SOLUC.DBF");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].at("HORA"), "1.5");
    EXPECT_EQ(s[0].at("SESIONES"), "1.5");
    // dbfread takes a decimal comma too: the bytes themselves keep the point.
    std::string bytes;
    ASSERT_TRUE(plat::LeerArchivo(ktemp / "SOLUC.DBF", bytes));
    EXPECT_EQ(bytes.find("1,5"), std::string::npos);
    EXPECT_NE(bytes.find("1.5"), std::string::npos);
  }
  if (probados == 0) GTEST_SKIP() << "no locale other than C can be set on this machine";
}

TEST(HoraHasta, IsHoursAndMinutesWhateverTheStartLooksLike) {
  const std::pair<std::pair<const char*, const char*>, const char*> casos[] = {
      {{"8:30", "55"}, "09:25"}, {{"08:30:00", "30"}, "09:00"}, {{"23:30", "45"}, "00:15"},
      {{"0:00", "55"}, ""},      {{"x", "55"}, ""},             {{"8:30", "x"}, "08:30"},
      {{"25:00", "5"}, ""},      {{"", "5"}, ""},
  };
  for (const auto& [e, s] : casos)
    EXPECT_EQ(intercambio::HoraHasta(e.first, e.second), s) << e.first << " " << e.second;
}

// A converter's table the export cannot trust, and the message it gets.
struct CasoRechazo {
  const char* nombre;
  std::vector<TFieldDef> campos;
  const char* mensaje;
};

TEST_F(Exportacion, ConverterTablesWithoutTheirFieldsAreRefusedByTableAndField) {
  const CasoRechazo casos[] = {
      {"no key", {C("NOMBRE", 80), C("DEPART", 40)}, "Falta el campo ABREV en la tabla proft.DBF"},
      {"number for text",
       {C("ABREV", 10), N("NOMBRE"), C("DEPART", 40)},
       "El campo NOMBRE de la tabla proft.DBF no es de texto"},
      {"too narrow",
       {C("ABREV", 10), C("NOMBRE", 20), C("DEPART", 40)},
       "El campo NOMBRE de la tabla proft.DBF tiene 20 caracteres; necesita 80"},
  };
  for (const CasoRechazo& c : casos) {
    SCOPED_TRACE(c.nombre);
    fs::create_directories(ktemp);
    CrearTablaCon(ktemp, "proft.DBF", c.campos, {});
    std::string error;
    EXPECT_FALSE(Exportar2(dir, &error));
    EXPECT_NE(error.find(c.mensaje), std::string::npos) << error;
  }
}

TEST_F(Exportacion, TruncatedConverterTableIsRefusedAndLeftAsItWas) {
  fs::create_directories(ktemp);
  CrearTablaCon(ktemp, "AULAT.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1)},
                {{{"ABREV", "A9"}}});
  std::string bytes;
  ASSERT_TRUE(plat::LeerArchivo(ktemp / "AULAT.DBF", bytes));
  bytes.resize(bytes.size() - 20);
  ASSERT_TRUE(plat::EscribirArchivo(ktemp / "AULAT.DBF", bytes));
  std::string error;
  EXPECT_FALSE(Exportar2(dir, &error));
  EXPECT_NE(error.find("AULAT"), std::string::npos) << error;
  std::string despues;
  ASSERT_TRUE(plat::LeerArchivo(ktemp / "AULAT.DBF", despues));
  EXPECT_EQ(despues, bytes);
}

// A converter's table that is there but is no file cannot be completed:
// refused naming it, never skipped as a missing one.
TEST_F(Exportacion, ConverterTableThatIsAFolderIsRefusedNamingIt) {
  for (const char* tabla : {"proft.DBF", "DiasHorast.DBF"}) {
    SCOPED_TRACE(tabla);
    fs::remove_all(ktemp);
    fs::create_directories(ktemp / tabla / "dentro");
    std::string error;
    EXPECT_FALSE(Exportar2(dir, &error));
    EXPECT_NE(error.find(std::string(tabla) + ": no es un archivo"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(ktemp / tabla / "dentro"));
  }
}

TEST_F(Exportacion, ExchangeFolderIsMadeForTheOwnerOnly) {
  std::string error;
  ASSERT_TRUE(Exportar2(dir, &error)) << error;
  EXPECT_EQ(fs::status(ktemp).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(fs::exists(ktemp / "SOLUC.DBF"));
  EXPECT_TRUE(fs::exists(ktemp / "marcos.dbf"));
}

// A file where the export or exchange folder should be: the cause is said
// in Spanish, never in the system's English, and the file stays.
TEST_F(Exportacion, AFileWhereAFolderShouldBeIsSaidInSpanish) {
  const struct {
    const char* carpeta;
    bool (*exportar)(const fs::path&, std::string*, intercambio::TResumenExportar*);
    const char* inicio;
  } casos[] = {
      {"Export", &Exportar, "No se puede crear la carpeta "},
      {"ktemp", &Exportar2, "No se puede crear la carpeta de intercambio "},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.carpeta);
    std::ofstream(dir / c.carpeta) << "un archivo";
    std::string error;
    EXPECT_FALSE(c.exportar(dir, &error, nullptr));
    EXPECT_EQ(error, c.inicio + (dir / c.carpeta).string() + ": una parte de la ruta es un archivo, no una carpeta");
    EXPECT_TRUE(fs::is_regular_file(dir / c.carpeta));
    fs::remove(dir / c.carpeta);
  }
}

// Every file of the program folder, the export folder and the exchange
// folder, with its bytes.
std::map<std::string, std::string> Archivos(const fs::path& dir) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::string datos;
    EXPECT_TRUE(plat::LeerArchivo(e.path(), datos)) << e.path();
    r[fs::relative(e.path(), dir).string()] = datos;
  }
  return r;
}

// An export on a disk that fails under the export folder, the exchange
// folder or the whole program folder, full, read-only or without the right
// to make files: it says it failed and why, and the folder it was writing
// is as the last export left it, every file of it, the program's own
// tables whole.
TEST_F(Exportacion, AnExportOnAFailingDiskSaysWhyAndLosesNothing) {
  // A converter's tables to complete, and a first export to keep.
  fs::create_directories(ktemp);
  CrearTablaCon(ktemp, "proft.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40)},
                {{{"ABREV", "P9"}}});
  CrearTablaCon(ktemp, "DiasHorast.DBF",
                {C("DIA", 2), C("HORA", 2), C("DIHO", 4), C("TEXTODIA", 20), C("HORADESDE", 8),
                 C("HORAHASTA", 8), C("MINUTOS", 4)},
                {});
  std::string error;
  ASSERT_TRUE(Exportar(dir, &error) && Exportar2(dir, &error)) << error;
  // What the next export would write differs: one more teacher, in the
  // model and in the working table the converter's names are completed
  // from, and a line of his.
  escuela::Prof("P3");
  escuela::Linea("LEN", "1A", "P3", {"A1"}, "1", "1");
  {
    TTable t;
    t.DatabaseName = dir.string();
    t.TableName = "prof.dbf";
    t.Open();
    t.Append();
    t.FieldByName("ABREV").SetAsString("P3");
    t.Post();
    t.Close();
  }
  const struct {
    const char* caso;
    int err;
    const char* causa;
  } errores[] = {
      {"full", ENOSPC, "el disco está lleno"},
      {"read-only", EROFS, "el disco es de solo lectura"},
      {"no right to make files", EACCES, "no tiene permiso para ello"},
  };
  struct TFallo {
    std::string caso;
    fs::path ruta;  // under which every write fails
    std::string bajo;  // the files it holds, by their name under the program folder
    int err;
    const char* causa;
  };
  std::vector<TFallo> fallos;
  for (const char* carpeta : {"Export", "ktemp", ""})
    for (const auto& e : errores)
      fallos.push_back({std::string(carpeta[0] ? carpeta : "the program folder") + ", " + e.caso,
                        carpeta[0] ? dir / carpeta : dir, carpeta[0] ? std::string(carpeta) + "/" : "",
                        e.err, e.causa});
  // Each file an export writes, read-only on its own: the write that reaches
  // it stops the export, whatever came before.
  const std::map<std::string, std::string> exportado = Archivos(dir);
  for (const auto& [nombre, datos] : exportado)
    if (nombre.rfind("Export/", 0) == 0 || nombre.rfind("ktemp/", 0) == 0 || nombre == "marcos.dbf")
      fallos.push_back({nombre + ", read-only", dir / nombre, nombre, EROFS, "el disco es de solo lectura"});
  // The export's own files are among them, each folder's.
  for (const char* carpeta : {"Export/", "ktemp/"})
    ASSERT_TRUE(std::any_of(fallos.begin(), fallos.end(),
                            [carpeta](const TFallo& f) { return f.bajo.rfind(carpeta, 0) == 0 && f.bajo != carpeta; }))
        << carpeta;
  for (const TFallo& f : fallos) {
    SCOPED_TRACE(f.caso);
    const std::map<std::string, std::string> antes = Archivos(dir);
    error.clear();
    bool hecho = false;
    {
      plat::DiscoFallido disco(f.ruta, f.err);
      hecho = Exportar(dir, &error) && Exportar2(dir, &error);
    }
    EXPECT_FALSE(hecho);
    EXPECT_NE(error.find(f.causa), std::string::npos) << error;
    if (!f.bajo.empty() && f.bajo.back() != '/') {
      EXPECT_NE(error.find(f.ruta.filename().string()), std::string::npos) << error;
    }
    // The folder the failure stopped is the last export's, whole: none of
    // its files new beside old ones (the exchange folder is written after
    // the export folder, and the framework table of the program folder
    // with it).
    const std::string entera = f.bajo.empty() ? "" : f.bajo.rfind("Export", 0) == 0 ? "Export/" : "ktemp/";
    const std::map<std::string, std::string> despues = Archivos(dir);
    for (const auto& [nombre, datos] : antes) {
      ASSERT_TRUE(despues.count(nombre)) << nombre;
      if (nombre.rfind(f.bajo, 0) == 0 || nombre.rfind(entera, 0) == 0) {
        EXPECT_TRUE(despues.at(nombre) == datos) << nombre << " changed";
      }
    }
    for (const auto& [nombre, datos] : despues) EXPECT_TRUE(antes.count(nombre)) << nombre << " left behind";
    // Back to the last export, for the next case.
    for (const auto& [nombre, datos] : antes) ASSERT_TRUE(plat::EscribirArchivo(dir / nombre, datos));
  }
}

// A second export on a nearly full disk: the smaller tables still fit and
// the next does not (asig.dbf), or every copy fits and the solution table
// written last does not. The message names the file where the user finds
// it and says why in Spanish; the export folder is the previous export,
// every file of it, the user's own file among them, and nothing is left
// aside.
TEST_F(Exportacion, AFailedExportLeavesThePreviousExportFolderWhole) {
  CrearTablaCon(dir, "nomasg.dbf", {C("ABREV", 10), C("NOMBRE", 80)}, {{{"ABREV", "MAT"}}});
  std::vector<std::map<std::string, std::string>> lineas;
  for (int i = 0; i < 200; ++i) lineas.push_back({{"ASIG", "MAT"}, {"NOTA", std::string(150, 'x')}});
  CrearTablaCon(dir, "asig.dbf", {C("ASIG", 10), C("NOTA", 200)}, lineas);
  std::string error;
  ASSERT_TRUE(Exportar(dir, &error)) << error;
  Escribir(dir / "Export" / "notas del centro.txt", "the user's");
  const std::map<std::string, std::string> previa = Archivos(dir / "Export");
  // What the next export writes differs in every table.
  CrearTablaCon(dir, "nomasg.dbf", {C("ABREV", 10), C("NOMBRE", 80)}, {{{"ABREV", "MAT"}}, {{"ABREV", "LEN"}}});
  lineas.push_back({{"ASIG", "LEN"}});
  CrearTablaCon(dir, "asig.dbf", {C("ASIG", 10), C("NOTA", 200)}, lineas);
  for (int i = 0; i < 400; ++i) NuevaSesion(0, mat, g1, p1, a1, i % 30, 2);
  std::uintmax_t mayorCopia = 0;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename() != "asig.dbf") mayorCopia = std::max(mayorCopia, e.file_size());
  const std::uintmax_t asig = fs::file_size(dir / "asig.dbf");
  ASSERT_LT(mayorCopia, asig);
  const struct {
    const char* caso;
    rlim_t limite;
    std::string archivo;
  } casos[] = {
      {"fails at asig.dbf", asig - 1, "asig.dbf"},
      {"fails at the solution table, written last", asig + 1, "soluc.dbf"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    error.clear();
    bool hecho = false;
    {
      // A file-size limit: the disk takes each file up to that size.
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit antes{};
      ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
      rlimit lleno = antes;
      lleno.rlim_cur = c.limite;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lleno), 0);
      hecho = Exportar(dir, &error);
      ::setrlimit(RLIMIT_FSIZE, &antes);
      std::signal(SIGXFSZ, SIG_DFL);
    }
    EXPECT_FALSE(hecho);
    // The table's name as the program folder has it, in whatever case.
    const auto minusculas = [](std::string t) {
      std::transform(t.begin(), t.end(), t.begin(), [](unsigned char x) { return std::tolower(x); });
      return t;
    };
    EXPECT_NE(minusculas(error).find(minusculas((dir / "Export" / c.archivo).string() + ": el archivo es demasiado grande")),
              std::string::npos)
        << error;
    const std::map<std::string, std::string> ahora = Archivos(dir / "Export");
    for (const auto& [nombre, datos] : previa) EXPECT_TRUE(ahora.count(nombre) && ahora.at(nombre) == datos) << nombre;
    for (const auto& [nombre, datos] : ahora) EXPECT_TRUE(previa.count(nombre)) << nombre << " is new";
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_NE(e.path().filename().string()[0], '.') << e.path() << " left aside";
  }
  // With room again, the new export replaces it, the user's file kept.
  ASSERT_TRUE(Exportar(dir, &error)) << error;
  EXPECT_EQ(Leer(dir / "Export" / "notas del centro.txt"), "the user's");
  EXPECT_EQ(Filas(dir / "Export" / "nomasg.dbf").size(), 2u);
  EXPECT_EQ(Filas(dir / "Export" / "Soluc.dbf").size(), 400u);
}

// An export killed between any two of its steps: the export folder is the
// previous export whole or the new one whole, the user's file in it either
// way, and the next start leaves nothing aside.
TEST_F(Exportacion, AnExportKilledAtAnyStepLeavesTheOldExportOrTheNewOne) {
  std::string error;
  ASSERT_TRUE(Exportar(dir, &error)) << error;
  Escribir(dir / "Export" / "notas del centro.txt", "the user's");
  const std::map<std::string, std::string> previa = Archivos(dir / "Export");
  CrearTablaCon(dir, "nomasg.dbf", {C("ABREV", 10), C("NOMBRE", 80)}, {{{"ABREV", "MAT"}}, {{"ABREV", "LEN"}}});
  NuevaSesion(0, mat, g1, p1, a1, 3, 2);
  TempDir prog;
  const matar::Registro registro(prog / "Morbelan.escrituras");
  std::vector<std::map<std::string, std::string>> vistas;
  const auto preparar = [&] {
    // Each try from the previous export.
    fs::remove_all(dir / "Export");
    fs::create_directories(dir / "Export");
    for (const auto& [nombre, datos] : previa) Escribir(dir / "Export" / nombre, datos);
  };
  const auto comprobar = [&](bool) {
    plat::RecuperarEscrituras(registro.ruta);
    vistas.push_back(Archivos(dir / "Export"));
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_NE(e.path().filename().string()[0], '.') << e.path() << " left aside";
  };
  const int matadas = matar::MatarEnCadaPaso(preparar, [&] { Exportar(dir, &error); }, comprobar);
  ASSERT_FALSE(vistas.empty());
  const std::map<std::string, std::string> nueva = vistas.back();
  EXPECT_FALSE(nueva == previa);
  EXPECT_EQ(nueva.at("notas del centro.txt"), "the user's");
  int viejas = 0;
  for (const auto& v : vistas) {
    EXPECT_TRUE(v == previa || v == nueva);
    viejas += v == previa;
  }
  // Killed before the folder was put in place, and after.
  EXPECT_GT(viejas, 0);
  EXPECT_LT(viejas, matadas);
}

}  // namespace

}  // namespace prueba_exportar
