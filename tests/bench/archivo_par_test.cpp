// The peer generator's input file written from the model: one activity per
// teacher of a ring, the ring's activities starting together, a subject
// once a day, daily maximum, prohibited hours, cuts and classrooms; and, on
// a real-shaped school, the same structure as the file the peer was given.

#include <cstring>
#include <string>

#include "bench/ArchivoPar.h"
#include "bench/EscuelaCruzada.h"
#include "model/EscuelaEscrita.h"
#include "platform/files/Archivos.h"
#include "storage/Archivo.h"
#include "tests/bench/Banco.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_archivo_par {

namespace {

int Veces(const std::string& texto, const std::string& que) {
  int n = 0;
  for (std::size_t p = texto.find(que); p != std::string::npos; p = texto.find(que, p + que.size()))
    ++n;
  return n;
}

// The element `que` of the file that holds `dentro`, whole.
std::string Elemento(const std::string& texto, const std::string& que, const std::string& dentro) {
  const std::string abre = "<" + que + ">", cierra = "</" + que + ">";
  for (std::size_t p = texto.find(abre); p != std::string::npos; p = texto.find(abre, p + 1)) {
    const std::size_t fin = texto.find(cierra, p);
    if (fin == std::string::npos) break;
    const std::string e = texto.substr(p, fin + cierra.size() - p);
    if (e.find(dentro) != std::string::npos) return e;
  }
  return {};
}

int32_t Libre(TEntidad* t, int32_t& num, const char* abrev) {
  const int32_t i = escuela::Entidad(t, num, abrev);
  std::memset(t[i].Marcas, '.', PosicionesSemana);
  return i;
}

TEST_F(Banco, UnaEscuelaPequenaConCadaReglaQueElParEntiende) {
  NumDias = 5;
  NumHoras = 6;
  for (int32_t& c : Cortes) c = 0;
  Cortes[0] = 3;
  CalcularIntervalosDia();
  escuela::Asig("MAT");
  escuela::Asig("R&D");
  escuela::Asig("EF");
  for (const char* g : {"G1", "G2", "G3"}) Libre(Grupos, NumGrupos, g);
  Grupos[1].Marcas[0] = Grupos[1].Marcas[1] = 'x';  // G2: Monday, first hour
  const int32_t t1 = Libre(Profes, NumProfes, "T1"), t2 = Libre(Profes, NumProfes, "T2");
  Profes[t1].MaxHDia = 4;
  Profes[t2].MaxHDia = 6;
  Profes[t1].Marcas[12 + 10] = 'z';  // T1: Tuesday, sixth hour
  Libre(Aulas, NumAulas, "A1");
  std::memset(Aulas[Libre(Aulas, NumAulas, "GIM")].Marcas, '2', PosicionesSemana);
  Libre(Aulas, NumAulas, "LAB1");
  Libre(Aulas, NumAulas, "LAB2");
  escuela::Linea("MAT", "G1", "T1", {"A1"}, "3", "111");
  escuela::Linea("R&D", "G1", "T2", {"LAB*"}, "2", "2");
  // One ring: T1 with G1 and G3, T2 with G2, in either place of the gym.
  escuela::Linea("EF", "G1", "T1", {"GIM"}, "1", "1", 1, "1");
  escuela::Linea("EF", "G3", "T1", {"GIM"}, "1", "1", 1, "1");
  escuela::Linea("EF", "G2", "T2", {"GIM"}, "1", "1", 1, "1");

  TResumenPar r;
  std::string error;
  const std::string t = TextoPar(&r, &error);
  ASSERT_FALSE(t.empty()) << error;
  EXPECT_TRUE(r.avisos.empty()) << r.avisos.front();
  EXPECT_EQ(r.actividades, 6);
  EXPECT_EQ(Veces(t, "<Activity>"), 6);
  EXPECT_EQ(Veces(t, "</Activity>"), 6);
  EXPECT_EQ(Veces(t, "<Number_of_Hours>6</Number_of_Hours>"), 1);
  // Names are escaped.
  EXPECT_EQ(Veces(t, "<Name>R&amp;D</Name>"), 1);
  EXPECT_EQ(Veces(t, "R&D"), 0);
  // The ring: T1 meets G1 and G3 in one activity, both start together.
  const std::string ef = Elemento(t, "Activity", "<Teacher>T1</Teacher>\n\t<Subject>EF</Subject>");
  EXPECT_NE(ef.find("<Students>G1</Students>\n\t<Students>G3</Students>"), std::string::npos) << ef;
  const std::string juntas = Elemento(t, "ConstraintActivitiesSameStartingTime", "");
  EXPECT_NE(juntas.find("<Number_of_Activities>2</Number_of_Activities>"), std::string::npos)
      << juntas;
  EXPECT_EQ(Veces(t, "<ConstraintActivitiesSameStartingTime>"), 1);
  // MAT's three lessons of G1 on three days; nothing else repeats.
  const std::string dias = Elemento(t, "ConstraintMinDaysBetweenActivities", "");
  EXPECT_NE(dias.find("<Number_of_Activities>3</Number_of_Activities>"), std::string::npos) << dias;
  EXPECT_EQ(Veces(t, "<ConstraintMinDaysBetweenActivities>"), 1);
  // T1 at most 4 hours a day and not on Tuesday's sixth hour; G2 not on
  // Monday's first; T2's maximum is the whole day and is not written.
  EXPECT_NE(Elemento(t, "ConstraintTeacherMaxHoursDaily", "<Teacher_Name>T1</Teacher_Name>")
                .find("<Maximum_Hours_Daily>4</Maximum_Hours_Daily>"),
            std::string::npos);
  EXPECT_EQ(Veces(t, "<ConstraintTeacherMaxHoursDaily>"), 1);
  const std::string t1No =
      Elemento(t, "ConstraintTeacherNotAvailableTimes", "<Teacher>T1</Teacher>");
  EXPECT_NE(t1No.find("<Day>Martes</Day>\n\t\t<Hour>6</Hour>"), std::string::npos) << t1No;
  EXPECT_EQ(Veces(t1No, "<Not_Available_Time>"), 1);
  const std::string g2No =
      Elemento(t, "ConstraintStudentsSetNotAvailableTimes", "<Students>G2</Students>");
  EXPECT_NE(g2No.find("<Day>Lunes</Day>\n\t\t<Hour>1</Hour>"), std::string::npos) << g2No;
  EXPECT_EQ(Veces(t, "<Not_Available_Time>"), 2);
  // The two-hour lesson starts where it does not cross the cut after the
  // third hour: hours 1, 2, 4 and 5 of every day.
  const std::string cortes = Elemento(t, "ConstraintActivitiesPreferredStartingTimes", "");
  EXPECT_NE(cortes.find("<Duration>2</Duration>"), std::string::npos) << cortes;
  EXPECT_NE(
      cortes.find("<Number_of_Preferred_Starting_Times>20</Number_of_Preferred_Starting_Times>"),
      std::string::npos);
  EXPECT_EQ(Veces(cortes, "<Preferred_Starting_Hour>3</Preferred_Starting_Hour>"), 0);
  EXPECT_EQ(Veces(cortes, "<Preferred_Starting_Hour>6</Preferred_Starting_Hour>"), 0);
  // Rooms: the gym is two places; MAT in A1, R&D in either lab.
  EXPECT_EQ(Veces(t, "<Room>\n"), 5);
  EXPECT_EQ(Veces(t, "<Name>GIM#1</Name>"), 1);
  EXPECT_EQ(Veces(t, "<Name>GIM#2</Name>"), 1);
  EXPECT_EQ(Veces(t, "<ConstraintActivityPreferredRoom>"), 3);
  EXPECT_EQ(
      Veces(t, "<Preferred_Room>LAB1</Preferred_Room>\n\t<Preferred_Room>LAB2</Preferred_Room>"),
      1);
  EXPECT_EQ(
      Veces(t, "<Preferred_Room>GIM#1</Preferred_Room>\n\t<Preferred_Room>GIM#2</Preferred_Room>"),
      2);
}

// A group that two rings split among their activities (religion or
// values, two options) is divided twice: each activity takes its part, and
// the parts of the two divisions meet in the subgroups, so the two rings
// can never share an hour; the whole group's lessons take the whole year.
TEST_F(Banco, UnGrupoRepartidoEntreOpcionesSeDivide) {
  NumDias = 5;
  NumHoras = 6;
  CalcularIntervalosDia();
  for (const char* a : {"MAT", "REL", "VAL", "FRA", "ALE"}) escuela::Asig(a);
  Libre(Grupos, NumGrupos, "G1");
  Libre(Grupos, NumGrupos, "G2");
  for (const char* p : {"T1", "T2", "T3"}) Libre(Profes, NumProfes, p);
  escuela::Linea("MAT", "G1", "T1", {}, "1", "1");
  escuela::Linea("REL", "G1", "T1", {}, "1", "1", 1, "1");
  escuela::Linea("VAL", "G1", "T2", {}, "1", "1", 1, "1");
  escuela::Linea("REL", "G2", "T1", {}, "1", "1", 1, "1");
  escuela::Linea("FRA", "G1", "T2", {}, "2", "11", 2, "11");
  escuela::Linea("ALE", "G1", "T3", {}, "2", "11", 2, "11");
  TResumenPar r;
  std::string error;
  const std::string t = TextoPar(&r, &error);
  ASSERT_FALSE(t.empty()) << error;
  // MAT; REL and VAL; FRA and ALE twice.
  EXPECT_EQ(r.actividades, 1 + 2 + 4);
  const std::string g1 = Elemento(t, "Year", "<Name>G1</Name>");
  EXPECT_EQ(Veces(g1, "<Group>"), 4) << g1;
  EXPECT_EQ(Veces(g1, "<Subgroup>"), 8) << g1;  // each part lists its two subgroups
  for (const char* parte : {"G1 REL", "G1 VAL", "G1 FRA", "G1 ALE"})
    EXPECT_EQ(Veces(g1, std::string("<Name>") + parte + "</Name>"), 1) << parte;
  // The part REL and the part FRA share one subgroup.
  const std::string rel = Elemento(g1, "Group", "<Name>G1 REL</Name>");
  const std::string fra = Elemento(g1, "Group", "<Name>G1 FRA</Name>");
  int comunes = 0;
  for (const char* sub : {"G1 1.1 2.1", "G1 1.1 2.2", "G1 1.2 2.1", "G1 1.2 2.2"})
    comunes += rel.find(sub) != std::string::npos && fra.find(sub) != std::string::npos;
  EXPECT_EQ(comunes, 1);
  // G2, all of it in religion, is taken whole beside G1's part.
  EXPECT_EQ(Elemento(t, "Year", "<Name>G2</Name>").find("<Group>"), std::string::npos);
  const std::string relAct = Elemento(t, "Activity", "<Subject>REL</Subject>");
  EXPECT_NE(relAct.find("<Students>G1 REL</Students>\n\t<Students>G2</Students>"),
            std::string::npos)
      << relAct;
  EXPECT_NE(Elemento(t, "Activity", "<Subject>MAT</Subject>").find("<Students>G1</Students>"),
            std::string::npos);
  EXPECT_EQ(Veces(t, "<Students>G1 FRA</Students>"), 2);
}

TEST_F(Banco, LoQueElParNoEntiendeSeAvisa) {
  NumDias = 5;
  NumHoras = 6;
  CalcularIntervalosDia();
  escuela::Asig("MAT");
  Libre(Grupos, NumGrupos, "G1");
  Libre(Profes, NumProfes, "T1");
  escuela::Linea("MAT", "G1", "T1", {}, "2", "11");
  LineasAsig[0].Marcas[0] = 'x';
  TResumenPar r;
  std::string error;
  ASSERT_FALSE(TextoPar(&r, &error).empty()) << error;
  EXPECT_EQ(r.actividades, 2);
  ASSERT_EQ(r.avisos.size(), 1u);
  EXPECT_NE(r.avisos[0].find("prohibited hours of subject lines"), std::string::npos);
}

// The file written from cruzado30.DAT holds what the peer's own copy of that
// school holds: the same activities, rings, once-a-day sets and rooms.
TEST_F(Banco, ElInstitutoCruzadoSaleComoLaCopiaDelPar) {
  const std::string carpeta = MORBELAN_ESCUELAS_BANCO;
  ASSERT_TRUE(CargarArchivoDatos(carpeta + "/cruzado30.DAT"));
  TResumenPar r;
  std::string error;
  const std::string t = TextoPar(&r, &error);
  ASSERT_FALSE(t.empty()) << error;
  EXPECT_TRUE(r.avisos.empty());
  std::string par;
  ASSERT_TRUE(plat::LeerArchivo(carpeta + "/cruzado30.fet", par));
  for (const char* e :
       {"<Activity>", "<Students>", "<ConstraintActivitiesSameStartingTime>",
        "<ConstraintMinDaysBetweenActivities>", "<Activity_Id>", "<Room>\n",
        "<ConstraintActivitiesPreferredStartingTimes>", "<Preferred_Starting_Time>"})
    EXPECT_EQ(Veces(t, e), Veces(par, e)) << e;
  EXPECT_EQ(r.actividades, 1188);
}

}  // namespace

}  // namespace prueba_archivo_par
