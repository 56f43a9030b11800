// Department planning headless: the lines' reading and totals, subject
// lines made from department lines and back, and the department folder's
// tables (read back with python3-dbfread).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "dataentry/Departamentos.h"
#include "dataentry/Nucleo.h"
#include "platform/files/Archivos.h"
#include "tests/Dbfread.h"
#include "tests/LocaleDelProceso.h"
#include "tests/dataentry/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_departamentos {

using namespace dtest;
namespace fs = std::filesystem;

namespace {

// One teacher slot of a department line: abbreviation, number of groups, and the letters of those
// groups. Empty letters mean the teacher takes whatever groups the others have not listed.
struct Prof_ {
  const char* pr;
  int ngr;
  const char* gr;
};

// Fixture with subject MAT, groups 1A, 1B and 1C, and teachers T1 to T3 of MATEMATICAS. The tests
// write positions by hand, counting from 0 in this order (group 1C is 2, teacher T3 is 2), so
// adding an entity ahead of these shifts them.
class Depart : public Datos {
 protected:
  void SetUp() override {
    Datos::SetUp();
    mat = Asig("MAT");
    for (const char* l : {"A", "B", "C"}) {
      const int32_t g = Grupo(std::string("1") + l, "ESO", "1");
      // The department lists name a group by its letter alone, as in "A,B", while subject lines
      // use the full "1A", so both texts have to be set.
      plat::CopiarCampo(Grupos[g].G.Grupo, l);
    }
    for (const char* p : {"T1", "T2", "T3"}) {
      const int32_t t = Prof(p);
      plat::CopiarCampo(Profes[t].Depart, "MATEMATICAS");
    }
    VaciarTablaErrores();
  }

  // A department line in slot `k`, row `fila`, of MATEMATICAS.
  TLineaDepart& LineaD(int k, const char* grupos, int ngrupos, std::vector<Prof_> profes,
                       const char* nhoras = "4", const char* sesi = "211", char tipo = 0,
                       bool indet = false) {
    // The reference is to the global slot itself, so a test can still change fields such as Depart
    // or Curso after the call, as long as it does so before saving or creating.
    TLineaDepart& l = LineasDepart[k];
    std::memset(&l, 0, sizeof l);
    l.Id = k;
    l.Marca = 1;
    plat::CopiarCampo(l.Depart, "MATEMATICAS");
    plat::CopiarCampo(l.Asig, "MAT");
    l.IdAsig = mat;
    plat::CopiarCampo(l.Nivel, "ESO");
    plat::CopiarCampo(l.Curso, "1");
    plat::CopiarCampo(l.NHoras, nhoras);
    plat::CopiarCampo(l.Sesi, sesi);
    l.Tipo = tipo;
    l.NGrupos = ngrupos;
    plat::CopiarCampo(l.Grupos, grupos);
    l.ProfIndet = indet ? 1 : 0;
    // The memset left 0 here, and 0 is the index of T1. Unused slots must therefore be set to
    // NINGUNO, or they would look like further entries of that teacher.
    for (int32_t& p : l.IdProf) p = NINGUNO;
    for (std::size_t j = 0; j < profes.size(); ++j) {
      plat::CopiarCampo(l.Prof[j], profes[j].pr);
      const int32_t p = BuscarEntidad(Profes, profes[j].pr, -1);
      // Only a result inside the teachers' array is kept as an index. An unknown name or a pattern
      // such as "T*" ends as NINGUNO, while its text and group count are still stored.
      l.IdProf[j] = p >= 0 && p < MaxProfes ? p : NINGUNO;
      l.NGr[j] = profes[j].ngr;
      plat::CopiarCampo(l.Gr[j], profes[j].gr);
    }
    // Slots count from 0 and table rows from 1, so slot 0 belongs to row 1.
    FilaLineaDepart[k] = k + 1;
    // The count only grows here: refilling slot 0 after slot 1 leaves it at 2, so the later line
    // stays in range.
    NumLineasDepart = std::max(NumLineasDepart, k + 1);
    return l;
  }

  // Group abbreviation -> teacher text of the subject lines of MAT.
  static std::map<std::string, std::string> Creadas() {
    std::map<std::string, std::string> r;
    // The whole array is scanned because a free slot is known by its Id, not by its position.
    // Index 0 is MAT, the first subject made in SetUp. Two lines of the same group would collapse
    // into one entry, so duplicates have to be counted apart.
    for (int i = 0; i < MaxLineas; ++i)
      if (LineasAsig[i].Id != NINGUNO && LineasAsig[i].IdAsig == 0)
        r[LineasAsig[i].Grup] = LineasAsig[i].Prof;
    return r;
  }
  // Walks the error table from its first row and leaves the cursor at the end. Rows with no text
  // are skipped and do not count in the size.
  std::vector<std::string> Errores() {
    std::vector<std::string> r;
    TTable& e = dm.TablaErrores;
    for (e.First(); !e.Eof(); e.Next()) {
      const std::string t = Campo(e, "TEXTO");
      if (!t.empty()) r.push_back(t);
    }
    return r;
  }
  // The stored texts are in Windows-1252 and this source is UTF-8, so the wanted part is converted
  // first. Without that, any text with "º" or an accent would never match.
  bool HayError(const std::string& parte) {
    for (const std::string& e : Errores())
      if (e.find(plat::Utf8AWin1252(parte)) != std::string::npos) return true;
    return false;
  }

  int32_t mat = -1;
};

using Asignados = std::map<std::string, std::string>;

}  // namespace

// ------------------------------------------------------------ totals and the model

TEST_F(Depart, UnaLineaDeDosHorasYMediaParaTresGruposSuma7Y5SiempreYElModeloGuarda7) {
  // The byte BD is "½" in Windows-1252: 2½ hours for 3 groups give 7.5. LineaD leaves THoras at 0,
  // so the table's total cannot have been copied from the model.
  LineaD(0, "", 3, {{"T1", 3, ""}}, "2\xBD", "11\xBD");
  n->GrabarAsigDepart();
  TTable& t = dm.TablaAsigDepart;
  // Each round saves what was just read. The model's whole-number field drops the half, and a save
  // that trusted it would write 7 from the second round on.
  for (int vuelta = 0; vuelta < 3; ++vuelta) {
    t.First();
    EXPECT_DOUBLE_EQ(t.FieldByName("THORAS").AsFloat(), 7.5) << vuelta;
    EXPECT_DOUBLE_EQ(TotalesLineasDepart(t), 7.5);
    EXPECT_EQ(TextoHoras(TotalesLineasDepart(t)), "7.5");
    n->LeerLineasDepart();
    EXPECT_EQ(LineasDepart[0].THoras, 7);
    n->GrabarAsigDepart();
  }
  EXPECT_EQ(TextoHoras(40), "40");
  EXPECT_EQ(TextoHoras(0), "0");
}

// The total reads the same whatever the process locale (Qt sets it from
// the user's environment): a Spanish one writes a decimal comma.
TEST(DepartTotal, ElTotalNoDependeDelLocaleDelProceso) {
  LocaleDelProceso locale("es_ES.UTF-8");
  if (!locale.activo()) GTEST_SKIP() << "es_ES.UTF-8 cannot be set on this machine";
  // Besides the decimal mark, the values cover a whole number without decimals, two decimals, and
  // a leading zero below one.
  const struct {
    double horas;
    const char* texto;
  } casos[] = {{0, "0"}, {40, "40"}, {7.5, "7.5"}, {37.25, "37.25"}, {0.5, "0.5"}};
  for (const auto& c : casos) EXPECT_EQ(TextoHoras(c.horas), c.texto) << c.horas;
}

TEST_F(Depart, UnaFilaNuevaConPuntoNoLlegaAlModeloYUnProfesorDesconocidoNoIndexa) {
  LineaD(0, "", 3, {{"T1", 2, "A,B"}, {"ZZ", 1, "C"}, {"T*", 1, ""}});
  n->GrabarAsigDepart();
  TTable& t = dm.TablaAsigDepart;
  // This row goes only into the table. Had it been loaded, its ID would place it in slot 5 and
  // raise the line count, which is what the next two checks look at.
  Fila(t, {{"N", "2"}, {"ID", "5"}, {"ASIG", "."}, {"DEPART", "MATEMATICAS"}});
  n->LeerLineasDepart();
  EXPECT_EQ(LineasDepart[5].Id, NINGUNO);
  EXPECT_EQ(NumLineasDepart, 1);
  EXPECT_EQ(LineasDepart[0].IdProf[0], 0);
  // "ZZ" names no teacher and "T*" only a pattern: neither is a slot, and
  // the groups typed for them stay for the next save.
  EXPECT_EQ(LineasDepart[0].IdProf[1], NINGUNO);
  EXPECT_EQ(LineasDepart[0].IdProf[2], NINGUNO);
  EXPECT_EQ(LineasDepart[0].NGr[1], 1);
  EXPECT_STREQ(LineasDepart[0].Gr[1], "C");
  EXPECT_EQ(FilaLineaDepart[0], 1);
}

// The apostrophe in the name must not break the filter expression. Two departments with one row
// each make a filter that lets everything or nothing through show up as a count other than 1.
TEST_F(Depart, ElFiltroDeUnDepartamentoConApostrofoLoEncuentra) {
  LineaD(0, "", 3, {{"T1", 3, ""}});
  plat::CopiarCampo(LineasDepart[0].Depart, "L'ART");
  LineaD(1, "", 3, {{"T1", 3, ""}});
  n->GrabarAsigDepart();
  TTable& t = dm.TablaAsigDepart;
  t.SetFilter(FiltroDepart("L'ART"));
  t.SetFiltered(true);
  EXPECT_EQ(t.RecordCount(), 1);
  // Filtering is already on, so the new expression has to take effect without switching it off and
  // on again.
  t.SetFilter(FiltroDepart("MATEMATICAS"));
  EXPECT_EQ(t.RecordCount(), 1);
}

// ------------------------------------------------------------ creating subject lines

TEST_F(Depart, CrearAsignaturasLosCasos) {
  // One department line and what CrearAsignaturasModelo must make of it. A null error means
  // success with exactly the lines in esperadas; otherwise nothing may be created.
  struct Caso {
    const char* nombre;
    // Empty or "X" stands for all the groups of the level and year, here A, B and C. Any other
    // list must have as many groups as ngrupos.
    const char* grupos;
    int ngrupos;
    std::vector<Prof_> profes;
    const char* nhoras;
    // One character per session, adding up to nhoras: "211" is 2+1+1 = 4, and "11½" is 2.5. "2211"
    // adds up to 6 against 3 hours and is refused.
    const char* sesi;
    // Both 0 and a blank mean no type; 'X' is refused.
    char tipo;
    // When set, the subject lines carry "*" instead of a teacher, and the quotas of the line go to
    // a row of FilasAsigProf.
    bool indet;
    bool existenteA;  // a line MAT / 1A with T3 already there
    Asignados esperadas;
    const char* error;  // part of the error text, or null
  };
  // In the first case T1 lists A and B and T2 lists nothing, so T2 gets the remaining C. In the
  // second T1 claims 2 groups but lists only A, which is an error rather than a guess. The literal
  // for a leading half is split in two because a hex escape would otherwise swallow the digits
  // that follow it.
  const std::vector<Caso> casos = {
      {"tres grupos", "", 3, {{"T1", 2, "A,B"}, {"T2", 1, ""}}, "4", "211", 0, false, false,
       {{"1A", "T1"}, {"1B", "T1"}, {"1C", "T2"}}, nullptr},
      {"profesor que no lista todos", "", 3, {{"T1", 2, "A"}, {"T2", 1, ""}}, "4", "211", 0, false,
       false, {}, "Nº de grupos erróneo en un profesor"},
      {"indeterminado", "", 3, {{"T1", 2, "A,B"}, {"T2", 1, ""}}, "4", "211", 0, true, false,
       {{"1A", "*"}, {"1B", "*"}, {"1C", "*"}}, nullptr},
      {"línea existente", "", 3, {{"T1", 2, "A,B"}, {"T2", 1, ""}}, "4", "211", 0, false, true,
       {{"1A", "T1"}, {"1B", "T1"}, {"1C", "T2"}}, nullptr},
      {"un grupo en dos profesores", "A,B", 2, {{"T1", 1, "A"}, {"T2", 1, "A"}}, "4", "211", 0,
       false, false, {}, "dos profesores"},
      {"media hora", "", 3, {{"T1", 3, ""}}, "2\xBD", "11\xBD", 0, false, false,
       {{"1A", "T1"}, {"1B", "T1"}, {"1C", "T1"}}, nullptr},
      {"media al principio", "", 3, {{"T1", 3, ""}}, "2\xBD", "\xBD" "11", 0, false, false, {},
       "Antes del '½'"},
      {"total distinto", "", 3, {{"T1", 3, ""}}, "3", "2211", 0, false, false, {},
       "Total de sesiones diferente"},
      {"tipo en blanco", "", 3, {{"T1", 3, ""}}, "4", "211", ' ', false, false,
       {{"1A", "T1"}, {"1B", "T1"}, {"1C", "T1"}}, nullptr},
      {"tipo X", "", 3, {{"T1", 3, ""}}, "4", "211", 'X', false, false, {}, "Tipo incorrecto"},
      {"grupos contra nº", "A,B", 3, {{"T1", 3, ""}}, "4", "211", 0, false, false, {},
       "Nº de grupos erróneo en línea"},
      {"grupo X como vacío", "X", 3, {{"T1", 3, ""}}, "4", "211", 0, false, false,
       {{"1A", "T1"}, {"1B", "T1"}, {"1C", "T1"}}, nullptr},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // SetUp runs once for the whole test, not once per case. Lines, quota rows and errors left by
    // one case would be taken as already existing by the next, so all of them are cleared here.
    for (int i = 0; i < MaxLineas; ++i) LineasAsig[i].Id = NINGUNO;
    NumLineas = 0;
    for (int i = 0; i < MaxAsigProf; ++i) FilasAsigProf[i].Id = NINGUNO;
    NumAsigProf = 0;
    VaciarTablaErrores();
    if (c.existenteA) {
      TLineaAsig& a = Linea("MAT", "1A", "T3", {}, "4", "211");
      // The indexes are set by hand to agree with the texts: group 0 is 1A and teacher 2 is T3.
      a.IdAsig = mat;
      a.IdGrupo = 0;
      a.IdProf = 2;
    }
    LineaD(0, c.grupos, c.ngrupos, c.profes, c.nhoras, c.sesi, c.tipo, c.indet);
    const TResultadoCrearAsig r = CrearAsignaturasModelo("MATEMATICAS");
    EXPECT_EQ(r.errores, c.error != nullptr);
    if (c.error) {
      EXPECT_TRUE(HayError(c.error));
      EXPECT_TRUE(HayError("Hay errores. No se han creado las asignaturas."));
      // No case combines an error with an existing line, so an empty map is the right result for
      // all of them.
      EXPECT_TRUE(Creadas().empty());
      continue;
    }
    EXPECT_EQ(Creadas(), c.esperadas);
    if (c.existenteA) {
      // The line of 1A is reused and goes from T3 to T1; only 1B and 1C are new.
      EXPECT_EQ(r.cambiadas, 1);
    }
    // Creadas keeps one entry per group and would hide a second line for 1A, so the lines of that
    // group are counted directly.
    int lineasA = 0;
    for (int i = 0; i < MaxLineas; ++i) lineasA += LineasAsig[i].Id != NINGUNO && LineasAsig[i].IdGrupo == 0;
    EXPECT_EQ(lineasA, 1);
    if (c.indet) {
      // The split of T1 with 2 groups and T2 with 1 is kept in a single quota row for the subject
      // and level, not one per group.
      ASSERT_EQ(NumAsigProf, 1);
      const TAsigProf& f = FilasAsigProf[0];
      EXPECT_STREQ(f.Asig, "MAT");
      EXPECT_STREQ(f.Nivel, "ESO");
      EXPECT_STREQ(f.Prof[0], "T1");
      EXPECT_EQ(f.NGr[0], 2);
      EXPECT_STREQ(f.Prof[1], "T2");
      EXPECT_EQ(f.NGr[1], 1);
    } else {
      EXPECT_EQ(NumAsigProf, 0);
    }
  }
  // "GRUPOS A,B with NGRUPOS 3" is reported once, its other checks skipped.
  VaciarTablaErrores();
  // T1's single group does not agree with the 3 either, but that must not add a second finding.
  LineaD(0, "A,B", 3, {{"T1", 1, ""}}, "4", "211");
  CrearAsignaturasModelo("MATEMATICAS");
  EXPECT_EQ(Errores().size(), 3u);  // section, the finding, the closing row
}

TEST_F(Depart, UnErrorEnLaUltimaLineaNoCreaNadaYLosGruposLibresNoCuentan) {
  LineaD(0, "", 3, {{"T1", 3, ""}});
  // The first line is valid by itself. All lines have to be checked before any is created, or its
  // three subject lines would remain beside the error.
  LineaD(1, "", 3, {{"T1", 3, ""}}, "4", "211", 'X');
  EXPECT_TRUE(CrearAsignaturasModelo("MATEMATICAS").errores);
  EXPECT_TRUE(Creadas().empty());
  // A line with no level: free group records have an empty level and are
  // no groups of it.
  VaciarTablaErrores();
  LineasDepart[1].Id = NINGUNO;
  // Zero groups for both the line and T1 keep the group counts in agreement, so the unknown level
  // is what fails. Slot 1 was freed first to take its wrong type out of the result.
  TLineaDepart& l = LineaD(0, "", 0, {{"T1", 0, ""}});
  l.Nivel[0] = l.Curso[0] = '\0';
  EXPECT_TRUE(CrearAsignaturasModelo("MATEMATICAS").errores);
  EXPECT_TRUE(HayError("Nivel desconocido en línea nº 1"));
  // No active line: nothing, no error.
  VaciarTablaErrores();
  // Marca 0 makes the line inactive. Its empty level is then not even checked, which is why no
  // error comes back.
  LineasDepart[0].Marca = 0;
  const TResultadoCrearAsig r = CrearAsignaturasModelo("MATEMATICAS");
  EXPECT_FALSE(r.errores);
  EXPECT_EQ(r.preparadas, 0);
}

TEST_F(Depart, MasDeVeinteGruposSeInformanSinEscribirFuera) {
  // Makes the groups 2D to 2Y, two more than a list can take.
  for (int i = 0; i < 22; ++i) {
    const std::string letra(1, static_cast<char>('D' + i));
    const int32_t g = Grupo("2" + letra, "ESO", "2");
    plat::CopiarCampo(Grupos[g].G.Grupo, letra);
  }
  TLineaDepart& l = LineaD(0, "", 22, {{"T1", 22, ""}});
  plat::CopiarCampo(l.Curso, "2");
  int32_t out[MaxGruposLista];
  bool desborde = false;
  // The list names 22 groups. Reading stops at 20 and the flag tells that some were left out, so a
  // caller can report it instead of using a cut list.
  EXPECT_EQ(LeerListaGrupos("ESO", "2", out, "D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y",
                            &desborde),
            20);
  EXPECT_TRUE(desborde);
  EXPECT_TRUE(CrearAsignaturasModelo("MATEMATICAS").errores);
  EXPECT_TRUE(HayError("Más de 20 grupos"));
  // Letter D exists only in year 2, so it is skipped for year 1 and 2 groups remain.
  EXPECT_EQ(LeerListaGrupos("ESO", "1", out, "A,B,D"), 2);
  // An empty list reads as no groups here. That it means all the groups of the year is decided by
  // the code that creates the lines, not by this function.
  EXPECT_EQ(LeerListaGrupos("ESO", "1", out, ""), 0);
}

TEST_F(Depart, SinHuecoParaLasLineasSeAvisaYNoSeDiceTerminado) {
  n->Crear(false);
  LineaD(0, "", 3, {{"T1", 3, ""}});
  n->GrabarAsigDepart();
  // Every subject-line slot taken by another subject.
  for (int i = 0; i < MaxLineas; ++i) {
    // An Id other than NINGUNO marks the slot as taken, and having no subject keeps it from
    // matching MAT and being reused.
    LineasAsig[i].Id = i;
    LineasAsig[i].IdAsig = NINGUNO;
  }
  NumLineas = MaxLineas;
  const TResultadoCrearAsig r = CrearAsignaturasModelo("MATEMATICAS");
  // One line for each of the three groups found no slot.
  EXPECT_EQ(r.lineasSinHueco, 3);
  // Frees the slots again so that the command below has room for its three lines.
  for (int i = 0; i < MaxLineas; ++i) LineasAsig[i].Id = NINGUNO;
  NumLineas = 0;
  // Through the command: the lines written to asig.dbf and the end notice.
  ui.mensajes.clear();
  const TResultadoCrearAsig hecho = CrearAsignaturasDepart(*n, "MATEMATICAS");
  EXPECT_EQ(hecho.nuevas, 3);
  EXPECT_EQ(dm.TablaAsig.RecordCount(), 3);
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(ui.mensajes[0].texto, "Proceso terminado");
}

// ------------------------------------------------------------ department lines from subject lines

TEST_F(Depart, ReconstruirYEnviarLosCasos) {
  // The lines made here take positions 0 to 4 in order: T1 in 1A and 1B, T2 in 1C, T2 in 1C with
  // other sessions, and the "*" line. The later calls select the last one by its index, so the
  // order matters.
  for (const char* g : {"1A", "1B"}) {
    TLineaAsig& a = Linea("MAT", g, "T1", {}, "3", "111");
    a.IdAsig = mat;
    a.IdGrupo = BuscarEntidad(Grupos, g, -1);
    a.IdProf = 0;
  }
  TLineaAsig& c = Linea("MAT", "1C", "T2", {}, "3", "111");
  c.IdAsig = mat;
  c.IdGrupo = 2;
  c.IdProf = 1;
  TLineaAsig& otra = Linea("MAT", "1C", "T2", {}, "3", "21");  // other sessions
  otra.IdAsig = mat;
  otra.IdGrupo = 2;
  otra.IdProf = 1;
  TLineaAsig& indet = Linea("MAT", "1A", "*", {}, "3", "3");
  indet.IdAsig = mat;
  indet.IdGrupo = 0;
  indet.IdProf = INDETERMINADO;

  // Form that rebuilds a department: no target and no chosen lines, just the department as last
  // argument. The first three lines share subject, hours and sessions and become one department
  // line; the fourth has sessions "21" and makes a second one.
  TResultadoLineasDepart r = CrearLineasDepartModelo("", {}, "MATEMATICAS");
  EXPECT_EQ(r.nuevas, 2);
  const TLineaDepart& d = LineasDepart[0];
  // Rebuilt lines start inactive, so they produce no subject lines until someone marks them.
  EXPECT_EQ(d.Marca, 0);
  EXPECT_STREQ(d.Depart, "MATEMATICAS");
  EXPECT_EQ(d.NGrupos, 3);
  EXPECT_STREQ(d.Grupos, "A,B,C");
  EXPECT_STREQ(d.Prof[0], "T1");
  EXPECT_EQ(d.NGr[0], 2);
  EXPECT_STREQ(d.Gr[0], "A,B");
  EXPECT_STREQ(d.Prof[1], "T2");
  EXPECT_EQ(d.NGr[1], 1);
  EXPECT_STREQ(d.Gr[1], "C");
  // 3 hours for 3 groups.
  EXPECT_EQ(d.THoras, 9);
  EXPECT_STREQ(LineasDepart[1].Sesi, "21");
  EXPECT_EQ(NumLineasDepart, 2);
  // Twice: nothing more; the "*" line is not rebuilt.
  r = CrearLineasDepartModelo("", {}, "MATEMATICAS");
  EXPECT_EQ(r.nuevas + r.gruposAnadidos, 0);
  EXPECT_EQ(NumLineasDepart, 2);
  // Sent, the "*" line makes its own line (other sessions) with "*".
  r = CrearLineasDepartModelo("LENGUA", {4}, "");
  EXPECT_EQ(r.nuevas, 1);
  EXPECT_STREQ(LineasDepart[2].Prof[0], "*");
  EXPECT_STREQ(LineasDepart[2].Depart, "LENGUA");
  r = CrearLineasDepartModelo("LENGUA", {4}, "");
  EXPECT_EQ(r.nuevas + r.gruposAnadidos, 0);
}

TEST_F(Depart, UnProfesorMasAllaDeLosDiezSeInforma) {
  // Eleven groups, 1D to 1N, each with its own teacher and the same hours and sessions, so they
  // all join in one department line that has room for ten teachers.
  for (int i = 0; i < 11; ++i) {
    const std::string letra(1, static_cast<char>('D' + i));
    const int32_t g = Grupo("1" + letra, "ESO", "1");
    plat::CopiarCampo(Grupos[g].G.Grupo, letra);
    const int32_t p = Prof("P" + std::to_string(i));
    TLineaAsig& a = Linea("MAT", "1" + letra, "P" + std::to_string(i), {}, "2", "11");
    a.IdAsig = mat;
    a.IdGrupo = g;
    a.IdProf = p;
  }
  std::vector<int32_t> todas;
  for (int i = 0; i < NumLineas; ++i) todas.push_back(i);
  n->Crear(false);
  ui.mensajes.clear();
  const TResultadoLineasDepart r = CrearLineasDepart(*n, "MATEMATICAS", todas, "");
  EXPECT_EQ(r.nuevas, 1);
  ASSERT_EQ(r.profesSinSitio.size(), 1u);
  EXPECT_EQ(r.profesSinSitio[0], "P10 (MAT ESO 1)");
  // The group of the teacher left out still counts: 11 groups but only ten teachers, which is why
  // the user has to be told.
  EXPECT_EQ(LineasDepart[0].NGrupos, 11);
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_NE(ui.mensajes[0].texto.find("P10 (MAT ESO 1)"), std::string::npos);
  EXPECT_EQ(dm.TablaAsigDepart.RecordCount(), 1);
}

// ------------------------------------------------------------ the department folder

namespace {

// Gathers one row of the table dump as field name to value. Each dump line has the form R, row,
// field and value separated by bars, and text values keep their quotes, so MAT is compared as a
// quoted text.
std::map<std::string, std::string> FilaDbf(const std::vector<std::string>& lineas, int fila) {
  std::map<std::string, std::string> r;
  // The closing bar keeps row 1 from also matching rows 10 to 19.
  const std::string prefijo = "R|" + std::to_string(fila) + "|";
  for (const std::string& l : lineas)
    if (l.rfind(prefijo, 0) == 0) {
      const std::string resto = l.substr(prefijo.size());
      const auto bar = resto.find('|');
      // Only the first bar separates; any further one belongs to the value.
      r[resto.substr(0, bar)] = resto.substr(bar + 1);
    }
  return r;
}
// Rows are numbered from 0 without gaps, so the first row with no fields gives the count.
int FilasDbf(const std::vector<std::string>& lineas) {
  int n = 0;
  while (!FilaDbf(lineas, n).empty()) ++n;
  return n;
}

}  // namespace

// Adds seven saved department lines, a table filtered to MATEMATICAS, and two folders: carpeta is
// the program's own department folder, destino the user's, which does not exist until something
// creates it.
class CarpetaDepart : public Depart {
 protected:
  void SetUp() override {
    Depart::SetUp();
    n->Crear(false);
    // Four active lines and two inactive ones of MATEMATICAS, one of another.
    LineaD(0, "", 3, {{"T3", 1, ""}, {"T1", 2, ""}}, "2\xBD", "11\xBD");
    for (int k = 1; k < 6; ++k) {
      TLineaDepart& l = LineaD(k, "", 3, {{"T1", 3, ""}});
      // Only the text changes. No subject has these abbreviations, so the export has no full name
      // to use for them.
      plat::CopiarCampo(l.Asig, "AS" + std::to_string(k));
      if (k >= 4) l.Marca = 0;
    }
    plat::CopiarCampo(LineaD(6, "", 3, {}).Depart, "LENGUA");
    n->GrabarAsigDepart();
    TTable& t = dm.TablaAsigDepart;
    // The filter stays on for the tests, and the commands that receive this table work on the rows
    // it lets through. It is set after saving, with all seven rows already written.
    t.SetFilter(FiltroDepart("MATEMATICAS"));
    t.SetFiltered(true);
    carpeta = CarpetaDepartamentos();
    destino = dir.ruta() / "destino";
  }
  fs::path carpeta, destino;
};

TEST_F(CarpetaDepart, ExportarEscribeLasCuatroTablasYLasCopia) {
  // The destination is passed as a function, which lets a test stand in for the user's choice of
  // folder.
  ASSERT_TRUE(ExportarDepart("MATEMATICAS", dm.TablaAsigDepart, [&] { return destino; }));
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(ui.mensajes.back().texto, "Proceso terminado");
  const auto asig = dbfread::LeerConDbfread(destino / "asigdepart.dbf");
  const auto profe = dbfread::LeerConDbfread(destino / "profe.dbf");
  const auto deprof = dbfread::LeerConDbfread(destino / "asigdeprof.dbf");
  const auto dep = dbfread::LeerConDbfread(destino / "depart.dbf");
  ASSERT_FALSE(asig.empty());
  EXPECT_EQ(FilasDbf(asig), 4);
  EXPECT_EQ(FilasDbf(profe), 3);
  // One row for each pair of active line and teacher: 4 lines by 3 teachers. The two inactive
  // lines and the one of LENGUA add none.
  EXPECT_EQ(FilasDbf(deprof), 12);
  EXPECT_EQ(FilasDbf(dep), 1);
  std::map<std::string, std::string> primera;
  for (int f = 0; f < 4; ++f)
    if (FilaDbf(asig, f)["ASIG"] == "\"MAT\"") primera = FilaDbf(asig, f);
  EXPECT_EQ(std::stod(primera["NHORAS"]), 2.5);
  EXPECT_EQ(std::stod(primera["THORAS"]), 7.5);
  // No subject name: the text is made from the abbreviation.
  EXPECT_EQ(FilaDbf(asig, 3)["ASIGTEXT"].substr(0, 5), "\"AS3 ");
  EXPECT_EQ(FilaDbf(dep, 0)["DEPART"], "\"MATEMATICAS\"");
  EXPECT_EQ(FilaDbf(profe, 0)["CUAD1"], "\"" + std::string(200, '.') + "\"");
}

TEST_F(CarpetaDepart, ExportarOImportarEnLaPropiaCarpetaSeRechazaYNoVaciaNada) {
  // The same folder written in other letter case must be recognised as the program's own. Copying
  // it onto itself could empty the tables, so the file size is checked after each refusal.
  fs::path otraCaja = carpeta.parent_path() / "DEPARTAMENTOS";
  EXPECT_FALSE(ExportarDepart("MATEMATICAS", dm.TablaAsigDepart, [&] { return otraCaja; }));
  ASSERT_FALSE(ui.mensajes.empty());
  EXPECT_EQ(ui.mensajes.back().texto, "No se puede exportar a esta carpeta.");
  EXPECT_GT(fs::file_size(plat::BuscarArchivo(carpeta, "AsigDeProf.dbf")), 100u);
  ui.mensajes.clear();
  // The import returns -1 when it is refused or fails, 0 when the folder holds nothing of the
  // department, and a positive number when data was taken.
  EXPECT_EQ(ImportarDepart(*n, "MATEMATICAS", dm.TablaAsigDepart, carpeta), -1);
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(ui.mensajes[0].texto, "No se puede importar desde esta carpeta.");
  EXPECT_GT(fs::file_size(plat::BuscarArchivo(carpeta, "AsigDeProf.dbf")), 100u);
  // A folder without the teachers' table has nothing to import.
  fs::create_directories(destino);
  ui.mensajes.clear();
  EXPECT_EQ(ImportarDepart(*n, "MATEMATICAS", dm.TablaAsigDepart, destino), -1);
  EXPECT_EQ(ui.mensajes.back().texto, "No hay datos para importar");
}

TEST_F(CarpetaDepart, ImportarTomaLasCuotasYLasDisponibilidades) {
  NumDias = 7;
  NumHoras = 20;
  ASSERT_TRUE(ExportarDepart("MATEMATICAS", dm.TablaAsigDepart, [&] { return destino; }));
  // What the department program would write back.
  {
    TTable t;
    t.DatabaseName = destino.string();
    t.TableName = "asigdeprof";
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
      const std::string prof = Campo(t, "PROF"), asig = Campo(t, "ASIG");
      // Pairs not named below are written back with 0 groups, and 0 must leave the quota alone: T3
      // keeps its 1 group in MAT, and T1 stays in AS1.
      long ngr = 0;
      if (asig == "MAT" && prof == "T1") ngr = 1;  // T1 is PR2 already
      if (asig == "MAT" && prof == "T2") ngr = 1;  // takes the first empty slot
      if (asig == "AS1" && prof == "T3") ngr = 0;  // never removes anyone
      t.Edit();
      t.FieldByName("NGRUPOSPRO").SetAsInteger(ngr);
      ASSERT_TRUE(t.Post());
    }
    t.Close();
    TTable p;
    p.DatabaseName = destino.string();
    p.TableName = "profe";
    p.Open();
    for (p.First(); !p.Eof(); p.Next()) {
      p.Edit();
      // A teacher's marks are split over two fields, 200 characters in CUAD1 and 80 in CUAD2.
      // Different letters show that each part lands in its own place in Marcas.
      p.FieldByName("CUAD1").SetAsString(std::string(200, 'x'));
      p.FieldByName("CUAD2").SetAsString(std::string(80, 'p'));
      ASSERT_TRUE(p.Post());
    }
    // A row for a teacher the model does not know indexes nothing.
    p.Append();
    p.FieldByName("ABREV").SetAsString("T*");
    p.FieldByName("DEPART").SetAsString("MATEMATICAS");
    ASSERT_TRUE(p.Post());
    p.Close();
  }
  ui.mensajes.clear();
  EXPECT_GT(ImportarDepart(*n, "MATEMATICAS", dm.TablaAsigDepart, destino), 0);
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(ui.mensajes[0].texto, "Proceso terminado");
  EXPECT_STREQ(LineasDepart[0].Prof[0], "T3");
  EXPECT_EQ(LineasDepart[0].NGr[0], 1);  // no row for T3: kept
  EXPECT_STREQ(LineasDepart[0].Prof[1], "T1");
  EXPECT_EQ(LineasDepart[0].NGr[1], 1);  // replaced
  EXPECT_STREQ(LineasDepart[0].Prof[2], "T2");  // the first empty slot
  EXPECT_EQ(LineasDepart[0].NGr[2], 1);
  EXPECT_STREQ(LineasDepart[1].Prof[0], "T1");
  EXPECT_STREQ(LineasDepart[1].Prof[1], "");
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(std::string(Profes[k].Marcas, 200), std::string(200, 'x'));
    EXPECT_EQ(std::string(Profes[k].Marcas + 200, 80), std::string(80, 'p'));
  }
  // Another department's data: copied, but nothing of it is this one's.
  ui.mensajes.clear();
  EXPECT_EQ(ImportarDepart(*n, "LENGUA", dm.TablaAsigDepart, destino), 0);
  EXPECT_EQ(ui.mensajes.back().texto, "No hay datos de este departamento.");
}

TEST_F(CarpetaDepart, ActivarTodasSoloTocaElDepartamentoFiltrado) {
  MarcarLineasDepart(*n, dm.TablaAsigDepart, true);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(LineasDepart[k].Marca, 1) << k;
  // Changed only in memory, not in the table. Reading the lines again must bring back 1, which
  // proves that clearing the filtered department did not write the row of LENGUA.
  LineasDepart[6].Marca = 0;
  MarcarLineasDepart(*n, dm.TablaAsigDepart, false);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(LineasDepart[k].Marca, 0) << k;
  n->LeerLineasDepart();
  EXPECT_EQ(LineasDepart[6].Marca, 1);
}

// Los archivos de una carpeta con sus bytes.
std::map<std::string, std::string> Contenido(const fs::path& d) {
  std::map<std::string, std::string> r;
  for (const auto& e : fs::directory_iterator(d)) {
    std::string datos;
    plat::LeerArchivo(e.path(), datos);
    r[e.path().filename().string()] = datos;
  }
  return r;
}

// Una segunda exportación que no puede escribir una de las tablas (la
// tercera por orden) deja la carpeta de destino como la dejó la primera:
// ninguna tabla nueva junto a las viejas; el motivo, en castellano.
TEST_F(CarpetaDepart, UnaExportacionFallidaDejaLaCarpetaComoEstaba) {
  ASSERT_TRUE(ExportarDepart("MATEMATICAS", dm.TablaAsigDepart, [&] { return destino; }));
  // A file of the user's, unrelated to the export, which has to survive both the failed export and
  // the good one.
  plat::EscribirArchivo(destino / "notas.txt", "del departamento");
  const std::map<std::string, std::string> antes = Contenido(destino);
  // Lo que escribiría la siguiente difiere en cada tabla.
  LineasDepart[1].Marca = 0;
  plat::CopiarCampo(LineasDepart[0].Asig, "MAU");
  n->GrabarAsigDepart();
  ui.mensajes.clear();
  {
    // The simulated read-only error on depart.dbf lasts as long as this object. The braces end it
    // before the last export, which has to succeed.
    const plat::DiscoFallido disco(destino / "depart.dbf", EROFS);
    EXPECT_FALSE(ExportarDepart("MATEMATICAS", dm.TablaAsigDepart, [&] { return destino; }));
  }
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(ui.mensajes[0].texto, "No se han podido copiar los archivos.\n" +
                                      plat::Utf8AWin1252((destino / "depart.dbf").string()) +
                                      ": el disco es de solo lectura");
  // Compared inside EXPECT_TRUE so that a failure does not print the binary contents of the
  // tables.
  EXPECT_TRUE(Contenido(destino) == antes);
  ui.mensajes.clear();
  ASSERT_TRUE(ExportarDepart("MATEMATICAS", dm.TablaAsigDepart, [&] { return destino; }));
  // Four active lines less the one deactivated above.
  EXPECT_EQ(FilasDbf(dbfread::LeerConDbfread(destino / "asigdepart.dbf")), 3);
  EXPECT_EQ(Contenido(destino)["notas.txt"], "del departamento");
}

TEST_F(CarpetaDepart, UnErrorDelMotorOUnaCopiaFallidaSeInformanSinTerminado) {
  // A damaged teachers' table in the source: refused, lines as they were.
  fs::create_directories(destino);
  {
    std::ofstream f(destino / "AsigDeProf.dbf", std::ios::binary);
    f << "no es una tabla";
  }
  // A copy of the lines in use, compared byte by byte afterwards, so that even a partly applied
  // import would show.
  const std::vector<TLineaDepart> antes(LineasDepart, LineasDepart + NumLineasDepart);
  ui.mensajes.clear();
  EXPECT_EQ(ImportarDepart(*n, "MATEMATICAS", dm.TablaAsigDepart, destino), -1);
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_NE(ui.mensajes[0].texto, "Proceso terminado");
  EXPECT_EQ(ui.mensajes[0].flags & 0xF0, 0x10);
  for (std::size_t k = 0; k < antes.size(); ++k)
    EXPECT_EQ(std::memcmp(&LineasDepart[k], &antes[k], sizeof(TLineaDepart)), 0) << k;
  // A destination that cannot be made (a file stands in its way).
  {
    // A plain file where a folder is needed, so the folder below it cannot be created.
    std::ofstream f(dir.ruta() / "archivo", std::ios::binary);
    f << "x";
  }
  ui.mensajes.clear();
  EXPECT_FALSE(ExportarDepart("MATEMATICAS", dm.TablaAsigDepart,
                              [&] { return dir.ruta() / "archivo" / "dentro"; }));
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_NE(ui.mensajes[0].texto.find("No se han podido copiar"), std::string::npos);
  // Cancelled: the department folder was written, nothing said.
  ui.mensajes.clear();
  // An empty path means the user cancelled. The result is false as with a failure, but without a
  // message. The program's own folder is written before the destination is asked for, so its
  // tables exist anyway.
  EXPECT_FALSE(ExportarDepart("MATEMATICAS", dm.TablaAsigDepart, [] { return fs::path(); }));
  EXPECT_TRUE(ui.mensajes.empty());
  EXPECT_TRUE(fs::exists(plat::BuscarArchivo(carpeta, "asigdepart.dbf")));
}

TEST_F(Depart, MasDeQuinientasLineasPreparadasSeInformanYNoSeCreaNada) {
  for (int i = 0; i < 20; ++i) {
    const std::string letra(1, static_cast<char>('D' + i));
    const int32_t g = Grupo("3" + letra, "ESO", "3");
    plat::CopiarCampo(Grupos[g].G.Grupo, letra);
  }
  // 26 lines of 20 groups prepare 520 subject lines, over the limit of 500; 25 lines would reach
  // it exactly. Each line stays within the 20 groups allowed, so that other error does not get in
  // the way.
  for (int k = 0; k < 26; ++k) {
    TLineaDepart& l = LineaD(k, "", 20, {{"T1", 20, ""}});
    plat::CopiarCampo(l.Curso, "3");
    plat::CopiarCampo(l.Asig, "A" + std::to_string(k));
  }
  const TResultadoCrearAsig r = CrearAsignaturasModelo("MATEMATICAS");
  EXPECT_TRUE(r.errores);
  EXPECT_TRUE(HayError("Más de 500 asignaturas"));
  // The limit is met while preparing, before anything is created, so not even the first 500 are
  // kept.
  EXPECT_EQ(NumLineas, 0);
}

}  // namespace prueba_departamentos
