// The report lists of a solution on the small editing school: which
// sessions each list holds and what its rows say, the free hours and the
// teacher figures, the tables written and read back by dbfread, the titles,
// the hidden columns and the sorting.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "model/K.h"
#include "platform/text/Texto.h"
#include "solutions/Informes.h"
#include "storage/Configuracion.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/Dbfread.h"
#include "tests/EscuelaEdicion.h"
#include "tests/TempDir.h"

namespace {

using edicion::EscuelaEdicion;

// The lines of the school: MAT 0, LEN 1, HIS 2, ING 3, REL 4, VAL 5.
class Informes : public EscuelaEdicion {
 protected:
  void SetUp() override {
    EscuelaEdicion::SetUp();
    for (int d = 0; d < MaxDias; ++d) plat::CopiarCampo(NombresDias[d], "D" + std::to_string(d));
    OrdenInformes.clear();
  }
  void TearDown() override {
    UsarConexFlex = 0;
    OrdenInformes.clear();
    EscuelaEdicion::TearDown();
  }

  // The solution the lists are read on:
  //   MAT #0 Mon 1st fixed; MAT #1 unplaced, reassigned to P3
  //   LEN    Tue 1st marked
  //   HIS    Mon 3rd-4th (two one-hour pieces)
  //   ING    Wed 2nd on an undesired hour of P3
  //   REL+VAL Thu 1st, a prohibited hour of G1
  void Resolver() {
    Colocar(0, 0, 0, 0);
    Sesiones[SesionDe(0, 0)].Flags |= SES_FIJA;
    Sesiones[SesionDe(0, 1)].ProfAsignado = 2;
    Colocar(1, 0, 1, 0);
    Sesiones[SesionDe(1, 0)].Flags |= SES_MARCADA;
    Colocar(2, 0, 0, 2);
    Profes[2].Marcas[Hora(2, 1)] = 'p';
    Colocar(3, 0, 2, 1);
    Grupos[0].Marcas[Hora(3, 0)] = 'x';
    Colocar(4, 0, 3, 0);
    SinChoques();
  }

  static std::vector<std::string> Asignaturas(const std::vector<TFilaInforme>& f) {
    std::vector<std::string> r;
    for (const TFilaInforme& x : f) r.push_back(x.Asig + "@" + x.DiaHora);
    return r;
  }
};

TEST_F(Informes, EveryListHoldsTheSessionsOfItsTest) {
  Resolver();
  const struct {
    const char* informe;
    std::vector<std::string> filas;
  } casos[] = {
      {"sincolocar", {"MAT@......."}},
      {"colocadas", {"MAT@D0 (1.0)", "LEN@D1 (1.0)", "HIS@D0 (3.0)", "ING@D2 (2.0)", "REL@D3 (1.0)",
                     "VAL@D3 (1.0)"}},
      {"fijas", {"MAT@D0 (1.0)"}},
      {"marcadas", {"LEN@D1 (1.0)"}},
      {"libres", {"MAT@......."}},
      {"noprohib", {"REL@D3 (1.0)"}},
      {"nopref", {"ING@D2 (2.0)"}},
      {"otra", {}},
  };
  for (const auto& c : casos) {
    const std::vector<TFilaInforme> f = FilasInforme(c.informe);
    std::vector<std::string> vistas = Asignaturas(f);
    std::vector<std::string> esperadas = c.filas;
    std::sort(vistas.begin(), vistas.end());
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(vistas, esperadas) << c.informe;
    // Row numbers run from 1 in session order.
    for (std::size_t i = 0; i < f.size(); ++i) {
      EXPECT_EQ(f[i].Num, static_cast<int32_t>(i) + 1) << c.informe;
      if (i) {
        EXPECT_LT(f[i - 1].Posicion, f[i].Posicion) << c.informe;
      }
    }
  }
}

TEST_F(Informes, ARowSaysWhatItsSessionIs) {
  Resolver();
  const std::vector<TFilaInforme> f = FilasInforme("colocadas");
  std::map<std::string, TFilaInforme> por;
  for (const TFilaInforme& x : f) por[x.Asig] = x;
  // The two-hour lesson is one row, for its first piece.
  const TFilaInforme& his = por["HIS"];
  EXPECT_EQ(his.Posicion, SesionDe(2, 0));
  EXPECT_EQ(his.Sesion, "2.0");
  EXPECT_EQ(his.Prof, "P2");
  EXPECT_EQ(his.Grup, "G1");
  EXPECT_EQ(his.Aula, "A1");
  EXPECT_EQ(por["MAT"].Sesion, "1.0");
  EXPECT_EQ(por["REL"].Con, "3");
  EXPECT_EQ(por["VAL"].Con, "3");
  EXPECT_EQ(por["MAT"].Con, "");
  EXPECT_EQ(por["MAT"].ConFlex, "");
  const TFilaInforme r = FilasInforme("libres").at(0);
  EXPECT_EQ(r.ProfR, "P3");
  EXPECT_EQ(r.Prof, "P1");
  EXPECT_EQ(r.DiaHora, ".......");
  // A session that starts half an hour into the period.
  Sesiones[SesionDe(3, 0)].Posicion = Hora(2, 1) + 1;
  EXPECT_EQ(FilaInforme(SesionDe(3, 0), 1).DiaHora, "D2 (2.5)");
}

TEST_F(Informes, AnUndeterminedTeacherShowsTheResolvedOneOrNothing) {
  TSesion& m = Sesiones[SesionDe(3, 0)];
  m.Prof = INDETERMINADO;
  m.ProfElegido = NINGUNO;
  EXPECT_EQ(FilaInforme(SesionDe(3, 0), 1).Prof, "");
  m.ProfElegido = 1;
  EXPECT_EQ(FilaInforme(SesionDe(3, 0), 1).Prof, "P2");
  m.Aula = INDETERMINADO;
  m.AulaElegida = NINGUNO;
  EXPECT_EQ(FilaInforme(SesionDe(3, 0), 1).Aula, "");
}

TEST_F(Informes, UnplacedSessionsStayOutOfThePlacedLists) {
  // Nothing placed; every flag and mark that would list a placed one set.
  for (int32_t s = 0; s <= UltimaSesion; ++s) Sesiones[s].Flags |= SES_FIJA | SES_MARCADA;
  for (int k = 0; k < PosicionesSemana; ++k) Grupos[0].Marcas[k] = Grupos[1].Marcas[k] = 'x';
  for (const char* l : {"colocadas", "fijas", "marcadas", "noprohib", "nopref", "noalter"})
    EXPECT_TRUE(FilasInforme(l).empty()) << l;
  EXPECT_EQ(FilasInforme("sincolocar").size(), 7u);  // MAT twice, HIS once, REL and VAL apart
}

TEST_F(Informes, PlaceholdersHaveNoRowAndRingMembersOneEach) {
  std::set<int32_t> listadas;
  for (const TFilaInforme& f : FilasInforme("sincolocar")) listadas.insert(f.Posicion);
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    if (Sesiones[s].Linea == NINGUNO) {
      EXPECT_EQ(listadas.count(s), 0u) << s;
    }
  }
  EXPECT_EQ(listadas.count(SesionDe(4, 0)), 1u);
  EXPECT_EQ(listadas.count(SesionDe(5, 0)), 1u);
}

TEST_F(Informes, ALineOfOnlyLaterPiecesListsEveryPiece) {
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == 2) Sesiones[s].PosicionLeccion = 1;
  int n = 0;
  for (const TFilaInforme& f : FilasInforme("sincolocar")) n += f.Asig == "HIS";
  EXPECT_EQ(n, 2);
}

TEST_F(Informes, AnEmptySolutionGivesEmptyLists) {
  UltimaSesion = -1;
  for (const char* l : NombresInformesSesiones) EXPECT_TRUE(FilasInforme(l).empty()) << l;
}

// The same school in half hours: the two-hour lesson is four pieces.
class InformesMediasHoras : public Informes {
 protected:
  void SetUp() override {
    MediasHoras = 1;
    Informes::SetUp();
  }
};

TEST_F(InformesMediasHoras, ATwoHourLessonOfHalfHourPiecesIsOneRow) {
  int piezas = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) piezas += Sesiones[s].Linea == 2;
  ASSERT_EQ(piezas, 4);
  Colocar(2, 0, 1, 2);
  std::vector<TFilaInforme> his;
  for (const TFilaInforme& f : FilasInforme("colocadas"))
    if (f.Asig == "HIS") his.push_back(f);
  ASSERT_EQ(his.size(), 1u);
  EXPECT_EQ(his[0].Sesion, "2.0");
  EXPECT_EQ(his[0].DiaHora, "D1 (3.0)");
}

TEST_F(Informes, AlternationListsCountTheDaysOfTheWeek) {
  // MAT twice a week: with five days alternation applies (2 <= 2 <= 3).
  Colocar(0, 0, 0, 0);
  Colocar(0, 1, 1, 0);
  TDatosLinea datos[16] = {};
  TDatosLinea* antes = DatosLineas;
  DatosLineas = datos;
  for (int l = 0; l < 6; ++l) datos[l].NumSesiones = l == 0 ? 2 : 1;
  const struct {
    int dias;
    bool listada;
  } casos[] = {{5, true}, {4, true}, {3, false}, {2, false}};
  for (const auto& c : casos) {
    NumDias = c.dias;
    bool hay = false;
    for (const TFilaInforme& f : FilasInforme("noalter")) hay |= f.Asig == "MAT";
    EXPECT_EQ(hay, c.listada) << c.dias << " days";
  }
  // Days apart, alternation is kept.
  NumDias = 5;
  QuitarSesion(SesionDe(0, 1));
  Colocar(0, 1, 2, 0);
  EXPECT_TRUE(FilasInforme("noalter").empty());
  DatosLineas = antes;
}

TEST_F(Informes, AClassroomIsBusyInAnyOfItsTenLayers) {
  Colocar(3, 0, 0, 0);  // ING in A3, layer 0
  // A lesson that sits only in the seventh layer of A2 on Tuesday's 2nd hour.
  Ocupacion(&Aulas[1])[6 * PosicionesSemana + Hora(1, 1)] = SesionDe(1, 0);
  const std::vector<TFilaDisponible> f = FilasDisponibles(Aulas);
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[1].Abrev, "A2");
  EXPECT_EQ(f[1].Num, 2);
  EXPECT_FALSE(f[1].Libre[1][1]);
  EXPECT_TRUE(f[1].Libre[1][0]);
  EXPECT_FALSE(f[2].Libre[0][0]);
  // Days and hours past the week stay empty.
  EXPECT_FALSE(f[0].Libre[5][0]);
  EXPECT_FALSE(f[0].Libre[0][6]);
  EXPECT_TRUE(f[0].Libre[4][5]);
}

TEST_F(Informes, ATeacherIsBusyInEitherFrameworkAndForAHalfHour) {
  Ocupacion(&Profes[0])[PosicionesSemana + Hora(0, 3)] = SesionDe(0, 0);  // framework 1
  Ocupacion(&Profes[0])[Hora(0, 4) + 1] = SesionDe(0, 1);                // second half
  Profes[1].Id = NINGUNO;  // deleted: no row, the others keep their numbers
  const std::vector<TFilaDisponible> f = FilasDisponibles(Profes);
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[1].Num, 3);
  EXPECT_FALSE(f[0].Libre[0][3]);
  EXPECT_FALSE(f[0].Libre[0][4]);
  EXPECT_TRUE(f[0].Libre[0][5]);
}

TEST_F(Informes, MaxMinCountsEachLessonOncePerDayInHalfHours) {
  Colocar(2, 0, 0, 0);  // HIS, two hours, P2 on Monday
  Colocar(4, 0, 1, 0);  // REL, P2 on Tuesday
  const struct {
    int maxDia, minDia;
    const char* esperado;
  } casos[] = {
      {2, 0, "Si / Si"},  // two hours on Monday, two allowed
      {1, 0, "No / Si"},  // over the maximum
      {0, 0, "Si / Si"},  // no maximum set
      {2, 1, "Si / No"},  // days without a lesson fall below the minimum
  };
  for (const auto& c : casos) {
    Profes[1].MaxHDia = c.maxDia;
    Profes[1].MinHDia = c.minDia;
    const std::vector<TFilaInfoProf> f = FilasInfoProf();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[1].MaxMin, c.esperado) << c.maxDia << "/" << c.minDia;
  }
  EXPECT_EQ(HorasDiaProfesor(1), (std::vector<int>{4, 2, 0, 0, 0}));
  const TFilaInfoProf p2 = FilasInfoProf()[1];
  EXPECT_DOUBLE_EQ(p2.Puestas, 3.0);
  EXPECT_DOUBLE_EQ(p2.Permanencia, 3.0);
  EXPECT_DOUBLE_EQ(p2.HDispExt, 5 * 6 - 3);
  // A "G" lesson counts for the figures, not for the daily sums.
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == 4) Sesiones[s].Tipo = 'G';
  EXPECT_EQ(HorasDiaProfesor(1), (std::vector<int>{4, 0, 0, 0, 0}));
  // P3 teaches VAL of the ring; without it, nothing.
  EXPECT_DOUBLE_EQ(FilasInfoProf()[2].Puestas, 1);
  EXPECT_DOUBLE_EQ(FilasInfoProf()[2].HDispExt, 29);
  QuitarSesion(SesionDe(4, 0));
  const TFilaInfoProf p3 = FilasInfoProf()[2];
  EXPECT_DOUBLE_EQ(p3.Puestas, 0);
  EXPECT_DOUBLE_EQ(p3.Huecos, 0);
  EXPECT_DOUBLE_EQ(p3.Permanencia, 0);
  EXPECT_DOUBLE_EQ(p3.HDispExt, 30);
}

// ---------------------------------------------------------------- tables

class TablasInformes : public Informes {
 protected:
  void SetUp() override {
    Informes::SetUp();
    ASSERT_TRUE(ReiniciarTablas(dm_, dir_.ruta()));
  }
  TempDir dir_;
  TDataMod dm_{dir_.ruta()};
};

TEST_F(TablasInformes, TheTablesReadBackWithDbfread) {
  Resolver();
  EXPECT_EQ(LlenarInforme(dm_, "colocadas"), 6);
  EXPECT_EQ(LlenarInforme(dm_, "profdisp"), 3);
  EXPECT_EQ(LlenarInforme(dm_, "infoprof"), 3);
  EXPECT_EQ(LlenarInforme(dm_, "ninguno"), -1);
  EXPECT_EQ(LlenandoInforme, 0);
  for (TTable* t : {&dm_.TablaColocadas, &dm_.TablaProfDisp, &dm_.TablaInfoProf}) t->Close();

  const std::vector<std::string> l = dbfread::LeerConDbfread(dir_.ruta() / "Coloc.DBF");
  ASSERT_FALSE(l.empty());
  auto tiene = [&](const std::string& x) { return std::find(l.begin(), l.end(), x) != l.end(); };
  // The rows in session order; the two-hour lesson is the last one.
  const std::string his = std::to_string(SesionDe(2, 0));
  EXPECT_TRUE(tiene("R|5|ASIG|\"HIS\""));
  EXPECT_TRUE(tiene("R|5|SESION|\"2.0\""));
  EXPECT_TRUE(tiene("R|5|DIAHORA|\"D0 (3.0)\""));
  EXPECT_TRUE(tiene("R|5|NUM|6.0"));
  EXPECT_TRUE(tiene("R|5|POSICION|" + his + ".0"));
  EXPECT_TRUE(tiene("R|4|CON|\"3\""));
  EXPECT_FALSE(tiene("R|6|ASIG|\"MAT\""));

  const std::vector<std::string> d = dbfread::LeerConDbfread(dir_.ruta() / "profdisp.DBF");
  ASSERT_FALSE(d.empty());
  auto tieneD = [&](const std::string& x) { return std::find(d.begin(), d.end(), x) != d.end(); };
  EXPECT_TRUE(tieneD("R|0|PROF|\"P1\""));
  EXPECT_TRUE(tieneD("R|0|L1|\"\""));   // MAT on Monday's first hour
  EXPECT_TRUE(tieneD("R|0|L2|\"D\""));
  EXPECT_TRUE(tieneD("R|0|S1|\"\""));   // no sixth day
  const std::vector<std::string> i = dbfread::LeerConDbfread(dir_.ruta() / "infoprof.DBF");
  EXPECT_TRUE(std::find(i.begin(), i.end(), "R|1|MAXMIN|\"Si / Si\"") != i.end());
}

TEST_F(TablasInformes, PosicionLeadsToTheSessionAfterAnySort) {
  Resolver();
  ASSERT_EQ(LlenarInforme(dm_, "colocadas"), 6);
  TTable& t = dm_.TablaColocadas;
  for (const char* campo : {"ASIG", "PROF", "GRUP", "DIAHORA", "CON", "NUM"}) {
    ASSERT_TRUE(OrdenarInforme(dm_, "colocadas", campo)) << campo;
    EXPECT_EQ(t.IndexName(), campo);
    int n = 0;
    for (t.First(); !t.Eof(); t.Next(), ++n) {
      const int32_t s = static_cast<int32_t>(t.FieldByName("POSICION").AsInteger());
      const TFilaInforme f = FilaInforme(s, 0);
      EXPECT_EQ(t.FieldByName("ASIG").AsString(), f.Asig) << campo;
      EXPECT_EQ(t.FieldByName("DIAHORA").AsString(), f.DiaHora) << campo;
      EXPECT_EQ(t.FieldByName("PROF").AsString(), f.Prof) << campo;
    }
    EXPECT_EQ(n, 6);
  }
  // A new fill goes back to the order of the rows.
  ASSERT_EQ(LlenarInforme(dm_, "colocadas"), 6);
  EXPECT_EQ(t.IndexName(), "NUM");
}

TEST_F(TablasInformes, OneSortColumnForEveryReport) {
  const struct {
    const char* informe;
    const char* campo;
    bool ordena;
  } casos[] = {
      {"fijas", "GRUP", true},      {"profdisp", "S3", false},   {"profdisp", "L9", false},
      {"profdisp", "L8", true},     {"profdisp", "NOMPROF", true}, {"aulasdisp", "AULA", false},
      {"aulasdisp", "L1", false},   {"infoprof", "HUECOS", true}, {"", "NUM", false},
      {"colocadas", "ASIG", true},
  };
  for (const auto& c : casos) {
    const std::string antes = OrdenInformes;
    EXPECT_EQ(OrdenarInforme(dm_, c.informe, c.campo), c.ordena) << c.informe << " " << c.campo;
    if (!c.ordena) {
      EXPECT_EQ(OrdenInformes, antes);
    }
  }
  EXPECT_EQ(OrdenInformes, "TablaColocadasASIG");
  EXPECT_TRUE(TituloOrdenado("colocadas", "ASIG"));
  EXPECT_FALSE(TituloOrdenado("colocadas", "GRUP"));
  EXPECT_FALSE(TituloOrdenado("fijas", "GRUP"));
  ASSERT_TRUE(OrdenarInforme(dm_, "fijas", "GRUP"));
  EXPECT_EQ(OrdenInformes, "TablaFijasGRUP");
  EXPECT_TRUE(TituloOrdenado("fijas", "GRUP"));
  EXPECT_FALSE(TituloOrdenado("colocadas", "ASIG"));
}

TEST_F(TablasInformes, ColumnsFollowTheOptionsAndTheWeekEachTime) {
  TitulosTablasInformes(dm_);
  EXPECT_FALSE(dm_.TablaProfDisp.Presentacion("S1").visible);
  EXPECT_FALSE(dm_.TablaAulasDisp.Presentacion("L7").visible);
  EXPECT_TRUE(dm_.TablaProfDisp.Presentacion("V6").visible);
  EXPECT_FALSE(dm_.TablaFijas.Presentacion("CONFLEX").visible);
  EXPECT_FALSE(dm_.TablaColocadas.Presentacion("POSICION").visible);
  // A sixth day, a seventh hour and flexible connections bring them back.
  NumDias = 6;
  NumHoras = 7;
  UsarConexFlex = 1;
  TitulosTablasInformes(dm_);
  EXPECT_TRUE(dm_.TablaProfDisp.Presentacion("S1").visible);
  EXPECT_TRUE(dm_.TablaAulasDisp.Presentacion("L7").visible);
  EXPECT_FALSE(dm_.TablaAulasDisp.Presentacion("D1").visible);
  EXPECT_TRUE(dm_.TablaFijas.Presentacion("CONFLEX").visible);
  EXPECT_TRUE(dm_.TablaNoAlter.Presentacion("NIVELCON").visible);
  EXPECT_FALSE(dm_.TablaColocadas.Presentacion("POSICION").visible);
  // The titles, with their two lines.
  EXPECT_EQ(dm_.TablaFijas.Presentacion("PROFR").titulo, "Prof.~Reasig");
  EXPECT_EQ(dm_.TablaFijas.Presentacion("DIAHORA").titulo, "Dia (Hora)");
  EXPECT_EQ(dm_.TablaProfDisp.Presentacion("L1").titulo, "L~1");
  EXPECT_EQ(dm_.TablaInfoProf.Presentacion("MAXMIN").titulo, "Cumple Max/Min.Ses.Prof");
}

}  // namespace
