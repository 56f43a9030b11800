// The data frame's logic headless: the frame's creation in both directions,
// the readers and writers of every kind, the tab commit, the complete check
// and reload, renumbering, the structure filters and the key rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dataentry/Nucleo.h"
#include "platform/dbase/Filtro.h"
#include "tests/dataentry/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_dataentry {

using namespace dtest;
using plat::dbase::TDataSetState;

// ------------------------------------------------------------ creation and round trips

TEST_F(Datos, CrearDesdeModeloEscribeTodasLasTablasYDejaNombresActivos) {
  Escuela();
  n->Crear(false);
  EXPECT_EQ(dm.TablaNomAsg.RecordCount(), 3);
  EXPECT_EQ(dm.TablaProf.RecordCount(), 3);
  EXPECT_EQ(dm.TablaGrup.RecordCount(), 2);
  EXPECT_EQ(dm.TablaAula.RecordCount(), 2);
  EXPECT_EQ(dm.TablaAsig.RecordCount(), 4);
  EXPECT_EQ(n->PestanaActual, TPestana::NomAsg);
  EXPECT_EQ(n->TablaActual, &dm.TablaNomAsg);
  EXPECT_EQ(MarcoDatosListo, 1);
  ASSERT_TRUE(Ir(dm.TablaAsig, "ASIG", "LEN"));
  EXPECT_EQ(Campo(dm.TablaAsig, "PROF"), "BEA");
  EXPECT_EQ(Campo(dm.TablaAsig, "NOMASIG"), "");
}

// Goes out and back: Crear(false) writes the tables from the model and TablasAMemoria reads them
// again. The copies are taken in between, so they hold the model as it stood just before the
// reload.
TEST_F(Datos, LaRecargaDejaElModeloComoEstabaYPasaLaComprobacion) {
  Escuela();
  std::strcpy(NomAsig[0].Nombre, "Matemáticas");
  n->Crear(false);
  std::vector<TLineaAsig> antes(LineasAsig, LineasAsig + 4);
  std::vector<TEntidad> profes(Profes, Profes + 3);
  n->TablasAMemoria();
  EXPECT_EQ(NumLineas, 4);
  EXPECT_EQ(NumProfes, 3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(LineasAsig[i].Asig, antes[i].Asig);
    EXPECT_STREQ(LineasAsig[i].Grup, antes[i].Grup);
    EXPECT_EQ(LineasAsig[i].IdAsig, antes[i].IdAsig);
    EXPECT_EQ(LineasAsig[i].IdProf, antes[i].IdProf);
    EXPECT_EQ(LineasAsig[i].IdAula, antes[i].IdAula);
    EXPECT_STREQ(LineasAsig[i].Sesi, antes[i].Sesi);
  }
  for (int i = 0; i < 3; ++i) EXPECT_STREQ(Profes[i].Abrev, profes[i].Abrev);
  EXPECT_STREQ(NomAsig[0].Nombre, "Matemáticas");
  // Cleared first, so the 1 expected below can come only from the check. In the core
  // ComprobarErrores answers 0 for clean data; a clean run also marks the data as modified and
  // takes down DatosSinComprobar.
  DatosModificados = 0;
  EXPECT_EQ(n->ComprobarErrores(), 0);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(DatosSinComprobar, 0);
}

TEST_F(Datos, CrearDesdeTablasLeeElModeloYReescribeAsig) {
  Fila(dm.TablaNomAsg, {{"N", "1"}, {"ID", "0"}, {"ABREV", "MAT"}, {"POND", "2"}});
  // DEPART holds two blanks. They reach the model as "-", and depart.dbf gets its one row from
  // that same "-".
  Fila(dm.TablaProf, {{"N", "10"}, {"ID", "0"}, {"ABREV", "ANA"}, {"DEPART", "  "}});
  Fila(dm.TablaGrup, {{"N", "1"}, {"ID", "0"}, {"ABREV", "1A"}, {"NIVEL", "1"}, {"CURSO", "A"}});
  Fila(dm.TablaAula, {{"N", "1"}, {"ID", "0"}, {"ABREV", "A1"}});
  Fila(dm.TablaAsig, {{"N", "1"}, {"ID", "0"}, {"ASIG", "MAT"}, {"GRUP", "1A"}, {"PROF", "ANA"},
                      {"AULA0", "A1"}, {"NHORAS", "2"}, {"SESI", "11"}, {"NCON", "5"}});
  // With true the tables are the source. The line's abbreviations are resolved against the lists
  // just read, so MAT and ANA, each in slot 0, give IdAsig 0 and IdProf 0.
  n->Crear(true);
  EXPECT_EQ(NumNomAsig, 1);
  EXPECT_EQ(NomAsig[0].Pond, 2);
  EXPECT_EQ(NumLineas, 1);
  EXPECT_EQ(LineasAsig[0].IdAsig, 0);
  EXPECT_EQ(LineasAsig[0].IdProf, 0);
  EXPECT_EQ(LineasAsig[0].NCon, 5);
  EXPECT_STREQ(Profes[0].Depart, "-");
  dm.TablaDepart.Open();
  EXPECT_EQ(dm.TablaDepart.RecordCount(), 1);
  EXPECT_EQ(Campo(dm.TablaDepart, "DEP"), "-");
  // asig.dbf was rewritten from the model: the connection reads 005.
  dm.TablaAsig.First();
  EXPECT_EQ(Campo(dm.TablaAsig, "NCON"), "005");
}

TEST_F(Datos, SinProfesoresDepartTieneUnaFilaGuion) {
  n->Crear(true);
  dm.TablaDepart.Open();
  ASSERT_EQ(dm.TablaDepart.RecordCount(), 1);
  EXPECT_EQ(Campo(dm.TablaDepart, "DEP"), "-");
}

// ------------------------------------------------------------ subject names and concert types

TEST_F(Datos, NombreConColorBlancoRecibeElColorDeSuHueco) {
  Asig("MAT");
  Asig("LEN");
  // The three values are ones GrabarNomAsig replaces: white gives way to ColorIndice(1), the
  // colour of slot 1, while style 9 and a font colour one past the 24-bit range fall to 0. The
  // correction is made in the model as well as in the row, so both agree after the write.
  NomAsig[1].ColorFondo = 16777215;
  NomAsig[1].EstiloFondo = 9;
  NomAsig[1].ColorFuente = 0x1000000;
  n->GrabarNomAsig();
  EXPECT_EQ(NomAsig[1].ColorFondo, ColorIndice(1));
  EXPECT_EQ(NomAsig[1].EstiloFondo, 0);
  EXPECT_EQ(NomAsig[1].ColorFuente, 0);
  ASSERT_TRUE(Ir(dm.TablaNomAsg, "ABREV", "LEN"));
  EXPECT_EQ(Campo(dm.TablaNomAsg, "COLORFONDO"), std::to_string(ColorIndice(1)));
}

TEST_F(Datos, NombreUsadoComoActividadSeLeeConActiv1) {
  Escuela();
  plat::CopiarCampo(LineasAsig[0].Activ, "EF");
  LineasAsig[0].IdActiv = 2;  // as the line reader resolves it
  n->GrabarNomAsig();
  n->LeerTodasNomAsig();
  EXPECT_EQ(NomAsig[2].Activ, 1);
  EXPECT_EQ(NomAsig[0].Activ, 0);
}

TEST_F(Datos, ConciertosFueraDeCapacidadSeSaltanYLosCodigosSeRecortan) {
  // The ID of a row is its slot in Conciertos. 150 lies beyond the capacity and is skipped without
  // stopping the read, so the next row still arrives in slot 3.
  Fila(dm.TablaConcierto, {{"N", "1"}, {"ID", "150"}, {"CODCONC", "FUERA"}});
  Fila(dm.TablaConcierto,
       {{"N", "2"}, {"ID", "3"}, {"CODCONC", "ABCDEFGHIJKLMNOPQRST"}, {"DESCCONC", "Largo"}});
  n->LeerConciertos();
  // The count is the highest slot in use plus one, not the number of rows: a single row read into
  // slot 3 gives 4, with slots 0 to 2 left as NINGUNO.
  EXPECT_EQ(NumConciertos, 4);
  EXPECT_STREQ(Conciertos[3].CodConc, "ABCDEFGHIJ");
  EXPECT_STREQ(Conciertos[3].DescConc, "Largo");
  for (int k = 0; k < MaxConciertos; ++k)
    if (k != 3) {
      EXPECT_EQ(Conciertos[k].Id, NINGUNO) << k;
    }
}

TEST_F(Datos, NivCurListaNivelesYParesSinRepetirMayusculas) {
  struct Caso {
    int modo;
    std::vector<std::pair<std::string, std::string>> filas;
  };
  // Both modes start with a blank row. Mode 1 also gives each level a row with no course ahead of
  // its pairs, while mode 2 lists the pairs alone. G4 differs from G3 only in capitals, so ESO/1
  // adds nothing and the spelling met first stays.
  const Caso casos[] = {
      {1, {{"", ""}, {"1", ""}, {"1", "A"}, {"1", "B"}, {"eso", ""}, {"eso", "1"}}},
      {2, {{"", ""}, {"1", "A"}, {"1", "B"}, {"eso", "1"}}},
  };
  Fila(dm.TablaGrup, {{"N", "1"}, {"ID", "0"}, {"ABREV", "G1"}, {"NIVEL", "1"}, {"CURSO", "A"}});
  Fila(dm.TablaGrup, {{"N", "2"}, {"ID", "1"}, {"ABREV", "G2"}, {"NIVEL", "1"}, {"CURSO", "B"}});
  Fila(dm.TablaGrup, {{"N", "3"}, {"ID", "2"}, {"ABREV", "G3"}, {"NIVEL", "eso"}, {"CURSO", "1"}});
  Fila(dm.TablaGrup, {{"N", "4"}, {"ID", "3"}, {"ABREV", "G4"}, {"NIVEL", "ESO"}, {"CURSO", "1"}});
  for (const Caso& c : casos) {
    // The second pass runs over the list left by the first, so CrearNivCur has to replace the old
    // rows, not add to them.
    n->CrearNivCur(c.modo);
    TTable& t = dm.TablaNivCur;
    t.SetIndexName("");
    std::vector<std::pair<std::string, std::string>> filas;
    for (t.First(); !t.Eof(); t.Next()) filas.emplace_back(Campo(t, "NIVEL"), Campo(t, "CURSO"));
    EXPECT_EQ(filas, c.filas) << "modo " << c.modo;
  }
}

TEST_F(Datos, ElegirLaPrimeraFilaDeNivCurVaciaNivelYCurso) {
  Fila(dm.TablaGrup, {{"N", "1"}, {"ID", "0"}, {"ABREV", "G1"}, {"NIVEL", "1"}, {"CURSO", "A"}});
  n->CrearNivCur(1);
  Fila(dm.TablaNomAsg, {{"N", "1"}, {"ID", "0"}, {"ABREV", "MAT"}, {"DENIVEL", "X"},
                        {"DECURSO", "Y"}});
  dm.TablaNomAsg.Open();
  TTable& lista = dm.TablaNivCur;
  lista.SetIndexName("");
  lista.First();
  // The current row of the list is copied into the two named fields. The first row is the blank
  // one, so choosing it wipes X and Y; the last row, 1/A, fills them again further down.
  TNucleoDatos::NivCurCerrado(lista, dm.TablaNomAsg, true, "DENIVEL", "DECURSO");
  EXPECT_EQ(Campo(dm.TablaNomAsg, "DENIVEL"), "");
  EXPECT_EQ(Campo(dm.TablaNomAsg, "DECURSO"), "");
  lista.Last();
  TNucleoDatos::NivCurCerrado(lista, dm.TablaNomAsg, true, "DENIVEL", "DECURSO");
  EXPECT_EQ(Campo(dm.TablaNomAsg, "DENIVEL"), "1");
  EXPECT_EQ(Campo(dm.TablaNomAsg, "DECURSO"), "A");
  // A lookup closed without a choice copies nothing.
  lista.First();
  TNucleoDatos::NivCurCerrado(lista, dm.TablaNomAsg, false, "DENIVEL", "DECURSO");
  EXPECT_EQ(Campo(dm.TablaNomAsg, "DENIVEL"), "1");
}

// ------------------------------------------------------------ teachers, groups, classrooms

TEST_F(Datos, ProfesorIndeterminadoVaPrimeroYNoCambiaElModelo) {
  UsarProfIndet = 1;
  Escuela();
  // Four entries are kept though there are three teachers: the extra one shows that reading the
  // "*" row back neither takes a slot after the last teacher nor raises NumProfes.
  std::vector<TEntidad> antes(Profes, Profes + 4);
  n->GrabarProf();
  dm.TablaProf.First();
  EXPECT_EQ(Campo(dm.TablaProf, "ABREV"), "*");
  EXPECT_EQ(IdDeFila(dm.TablaProf), INDETERMINADO);
  n->LeerTodosProf();
  EXPECT_EQ(NumProfes, 3);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(std::memcmp(&Profes[i], &antes[i], sizeof(TEntidad)), 0) << i;
}

TEST_F(Datos, CuadrosSeRepartenEntreCuad1YCuad2) {
  struct Caso {
    int dias, horas;
    std::size_t c1, c2;
  };
  // A cell of the week takes two characters, and CUAD1 holds 200 before the rest goes to CUAD2. 5
  // days of 6 hours are 30 cells, 60 characters, all in CUAD1; 7 days of 20 hours are 140 cells,
  // 280 characters, split into 200 and 80.
  for (const Caso c : {Caso{5, 6, 60, 0}, Caso{7, 20, 200, 80}}) {
    NumDias = c.dias;
    NumHoras = c.horas;
    InicializarDatos();
    Prof("ANA");
    n->GrabarProf();
    dm.TablaProf.First();
    EXPECT_EQ(Campo(dm.TablaProf, "CUAD1").size(), c.c1) << c.dias;
    EXPECT_EQ(Campo(dm.TablaProf, "CUAD2").size(), c.c2) << c.dias;
    Linea("MAT", "1A", "ANA", {}, "1", "1");
    n->GrabarAsig();
    dm.TablaAsig.First();
    EXPECT_EQ(Campo(dm.TablaAsig, "CUAD1").size(), c.c1);
    EXPECT_EQ(Campo(dm.TablaAsig, "CUAD2").size(), c.c2);
  }
}

TEST_F(Datos, ReleerUnProfesorConservaSuOcupacion) {
  Escuela();
  n->GrabarProf();
  int32_t* ocup = Ocupacion(&Profes[1]);
  ocup[7] = 42;
  // The cursor is put on BEA's row before her slot, 1, is read again, so that row and slot belong
  // to the same teacher.
  ASSERT_TRUE(Ir(dm.TablaProf, "ABREV", "BEA"));
  n->LeerProf(1);
  // The occupation is asked for again instead of using the old pointer, so the check looks at what
  // the teacher holds after the read.
  EXPECT_EQ(Ocupacion(&Profes[1])[7], 42);
  n->LeerProf(MaxProfes);  // outside the capacity: nothing
  EXPECT_EQ(NumProfes, 3);
}

TEST_F(Datos, GrupoConMarcoRaroQuedaEnElMarco0) {
  struct Caso {
    const char* texto;
    int32_t banda;
  };
  // Of these texts only "1" selects another frame. Blank, a letter and the number 7 all end as 0,
  // so a bad field cannot leave BandaH with an index that has no frame.
  for (const Caso c : {Caso{"1", 1}, Caso{"0", 0}, Caso{"", 0}, Caso{"x", 0}, Caso{"7", 0}}) {
    dm.TablaGrup.Close();
    dm.VaciarTabla(dm.TablaGrup);
    Fila(dm.TablaGrup, {{"N", "1"}, {"ID", "0"}, {"ABREV", "1A"}, {"BANDAH", c.texto}});
    n->LeerTodosGrup();
    EXPECT_EQ(Grupos[0].BandaH, c.banda) << c.texto;
  }
}

TEST_F(Datos, FiltroDeEstructuraCitaLaAbreviatura) {
  struct Caso {
    TPestana tipo;
    const char* abrev;
    bool vacia;
    std::string filtro;
  };
  // The abbreviation goes in as a quoted literal with its own quotes doubled, so O'N becomes
  // 'O''N'. An empty entity table gives '####', which leaves the view without lines. Classroom "*"
  // is looked up by number, because a line with several classrooms is marked by 29998 in AULAN and
  // not by a "*" in AULA0.
  const Caso casos[] = {
      {TPestana::Profes, "ANA", false, "PROF='ANA'"},
      {TPestana::Profes, "*", false, "PROF='*'"},
      {TPestana::Profes, "", true, "PROF='####'"},
      {TPestana::Profes, "O'N", false, "PROF='O''N'"},
      {TPestana::Grupos, "1A", false, "GRUP='1A'"},
      {TPestana::Grupos, "", true, "GRUP='####'"},
      {TPestana::Aulas, "*", false, "AULAN='29998'"},
      {TPestana::Aulas, "", true, "AULA0='####'"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(FiltroEstructura(c.tipo, c.abrev, c.vacia), c.filtro) << c.abrev;
  // Every quote of the text is doubled and the whole stays one literal; the three quotes at its
  // end are the doubled last one and the closing one. Only the literal is searched for, whatever
  // other conditions the filter carries.
  EXPECT_NE(FiltroEstructura(TPestana::Aulas, "X' OR AULA0<>'", false).find("'X'' OR AULA0<>'''"),
            std::string::npos);
}

TEST_F(Datos, LaVistaDeEstructuraMuestraLasLineasDeLaEntidad) {
  UsarProfIndet = UsarAulasAlter = 1;
  Escuela();
  Prof("O'N");
  Linea("LEN", "1B", "O'N", {"A1", "GIM"}, "1", "1");
  Linea("EF", "1A", "*", {}, "2", "11");
  // This teacher's text has quotes and an OR of its own. If the line slipped into another view, a
  // second MAT/1A would show up there, since the lists are compared with their repetitions.
  Linea("MAT", "1A", "X' OR PROF<>'", {}, "1", "1");
  Resolver();
  n->Crear(false);
  TTable& v = dm.TablaAsigEstruct;
  // The filter is built from the current row of the entity table, so that table is moved to the
  // abbreviation before FiltrarEstructura. The lines are sorted afterwards to keep the comparison
  // free of the view's own order.
  auto lineas = [&](TPestana tipo, const std::string& abrev) {
    TTable& ent = tipo == TPestana::Profes ? dm.TablaProf : dm.TablaAula;
    EXPECT_TRUE(Ir(ent, "ABREV", abrev)) << abrev;
    n->FiltrarEstructura(tipo);
    std::vector<std::string> r;
    for (v.First(); !v.Eof(); v.Next()) r.push_back(Campo(v, "ASIG") + "/" + Campo(v, "GRUP"));
    std::sort(r.begin(), r.end());
    return r;
  };
  EXPECT_EQ(lineas(TPestana::Profes, "ANA"), (std::vector<std::string>{"MAT/1A", "MAT/1B"}));
  EXPECT_EQ(lineas(TPestana::Profes, "*"), (std::vector<std::string>{"EF/1A"}));
  // A quote in the abbreviation is a character of it, not of the filter.
  EXPECT_EQ(lineas(TPestana::Profes, "O'N"), (std::vector<std::string>{"LEN/1B"}));
  // Two classrooms: shown under neither, but under "*".
  EXPECT_EQ(lineas(TPestana::Aulas, "A1"),
            (std::vector<std::string>{"LEN/1A", "MAT/1A", "MAT/1B"}));
  EXPECT_EQ(lineas(TPestana::Aulas, "*"), (std::vector<std::string>{"LEN/1B"}));
  // With no teacher left there is no abbreviation to filter by. The view must come out empty, not
  // keep the lines of the teacher shown before.
  dm.TablaProf.Close();
  dm.VaciarTabla(dm.TablaProf);
  dm.TablaProf.Open();
  n->FiltrarEstructura(TPestana::Profes);
  EXPECT_TRUE(v.IsEmpty());
}

TEST_F(Datos, DepartamentosEnBlancoODesconocidosEntranEnDepart) {
  dm.TablaDepart.Open();
  // Four calls end in two rows: blanks and "-" share the row "-", and Ciencias is added by its
  // first call and found by the second.
  EXPECT_EQ(n->AsegurarDepartamento("   "), "-");
  EXPECT_EQ(n->AsegurarDepartamento("-"), "-");
  EXPECT_EQ(n->AsegurarDepartamento("Ciencias"), "Ciencias");
  EXPECT_EQ(n->AsegurarDepartamento("Ciencias"), "Ciencias");
  EXPECT_EQ(dm.TablaDepart.RecordCount(), 2);
}

// ------------------------------------------------------------ subject lines

class Lineas : public Datos {
 protected:
  void SetUp() override {
    Datos::SetUp();
    Escuela();
    n->Crear(false);
    n->TablaActual = &dm.TablaAsig;
    dm.TablaAsig.SetIndexName("N");
  }
  // Types a row into the first line and reads it back.
  void Escribir(Campos v) {
    // The row is left in edit state on purpose: LeerAsig posts it, and writes back the normalised
    // values. Fields not listed keep what an earlier call left, so a test that writes twice has to
    // blank the ones it no longer wants.
    TTable& t = dm.TablaAsig;
    t.First();
    t.Edit();
    for (const auto& [campo, valor] : v) t.FieldByName(campo).SetAsString(valor);
    n->LeerAsig(IdDeFila(t));
  }
};

TEST_F(Lineas, NumerosDeConexionEnElModeloYEnLaRejilla) {
  Escribir({{"NCON", "5"}});
  EXPECT_EQ(LineasAsig[0].NCon, 5);
  EXPECT_EQ(Campo(dm.TablaAsig, "NCON"), "005");
  EXPECT_EQ(dm.TablaAsig.State(), TDataSetState::dsBrowse);
  // A connection of 000 means none: NINGUNO in the model, while the cell goes on showing 000.
  // Level 25 is not accepted and also becomes NINGUNO, which GrabarAsig then writes as a blank; 12
  // is padded to 012.
  Escribir({{"NCON", "000"}, {"NIVELCON", "25"}, {"NCONFLEX", "12"}});
  EXPECT_EQ(LineasAsig[0].NCon, NINGUNO);
  EXPECT_EQ(Campo(dm.TablaAsig, "NCON"), "000");
  EXPECT_EQ(LineasAsig[0].NivelCon, NINGUNO);
  EXPECT_EQ(LineasAsig[0].NConFlex, 12);
  EXPECT_EQ(Campo(dm.TablaAsig, "NCONFLEX"), "012");
  n->GrabarAsig();
  dm.TablaAsig.First();
  EXPECT_EQ(Campo(dm.TablaAsig, "NIVELCON"), "");
}

TEST_F(Lineas, AulasSeCompactanYVariasDan29998) {
  // The gaps close up in order: blank, A1, blank, GIM, blank becomes A1, GIM and three blanks, in
  // the model and in the row. Two classrooms have no single slot to point to, so IdAula and AULAN
  // take INDETERMINADO.
  Escribir({{"AULA0", ""}, {"AULA1", "A1"}, {"AULA2", ""}, {"AULA3", "GIM"}, {"AULA4", ""}});
  const TLineaAsig& l = LineasAsig[0];
  EXPECT_STREQ(l.Aula[0], "A1");
  EXPECT_STREQ(l.Aula[1], "GIM");
  EXPECT_STREQ(l.Aula[2], "");
  EXPECT_EQ(l.IdAula, INDETERMINADO);
  EXPECT_EQ(Campo(dm.TablaAsig, "AULA0"), "A1");
  EXPECT_EQ(Campo(dm.TablaAsig, "AULA1"), "GIM");
  EXPECT_EQ(Campo(dm.TablaAsig, "AULA3"), "");
  EXPECT_EQ(dm.TablaAsig.FieldByName("AULAN").AsInteger(), INDETERMINADO);
  // A classroom pattern counts as undetermined even when it stands alone, unlike a teacher pattern
  // such as AN*, which resolves to NINGUNO. AULA1 is blanked because the previous call left GIM
  // there.
  Escribir({{"AULA0", "A1*"}, {"AULA1", ""}, {"AULA3", ""}});
  EXPECT_EQ(LineasAsig[0].IdAula, INDETERMINADO);
  Escribir({{"AULA0", "GIM"}});
  EXPECT_EQ(LineasAsig[0].IdAula, 1);
}

TEST_F(Lineas, ProfesorIndeterminadoYPatrones) {
  Escribir({{"PROF", "*"}});
  EXPECT_EQ(LineasAsig[0].IdProf, INDETERMINADO);
  EXPECT_EQ(dm.TablaAsig.FieldByName("PROFN").AsInteger(), INDETERMINADO);
  // Only the bare "*" is the undetermined teacher. A pattern names nobody, so it resolves to
  // NINGUNO, and GrabarAsig carries that same value into PROFN.
  Escribir({{"PROF", "AN*"}});
  EXPECT_EQ(LineasAsig[0].IdProf, NINGUNO);
  n->GrabarAsig();
  dm.TablaAsig.First();
  EXPECT_EQ(dm.TablaAsig.FieldByName("PROFN").AsInteger(), NINGUNO);
}

TEST_F(Lineas, CodigoDeConciertoSeAcotaAlCampo) {
  // Twenty letters are cut to the ten the model keeps. NALUM goes in the same row to show that the
  // long code does not disturb another field.
  Escribir({{"CCONCIERTO", "ABCDEFGHIJKLMNOPQRST"}, {"NALUM", "12"}});
  EXPECT_STREQ(LineasAsig[0].CConcierto, "ABCDEFGHIJ");
  EXPECT_EQ(LineasAsig[0].NAlum, 12);
}

TEST_F(Lineas, GrabarAsigNumeraSinHuecosYConservaLosIds) {
  // Freeing slot 1 leaves a hole in the model. The rows are numbered 1, 2, 3 without it, but the
  // IDs stay 0, 2, 3, because an ID is the line's slot and must go on pointing to the same line.
  LineasAsig[1].Id = NINGUNO;
  n->GrabarAsig();
  std::vector<std::pair<long, long>> filas;
  TTable& t = dm.TablaAsig;
  t.SetIndexName("N");
  for (t.First(); !t.Eof(); t.Next())
    filas.emplace_back(t.FieldByName("N").AsInteger(), t.FieldByName("ID").AsInteger());
  EXPECT_EQ(filas, (std::vector<std::pair<long, long>>{{1, 0}, {2, 2}, {3, 3}}));
}

TEST_F(Lineas, RecargarUnaTablaVaciaNoTocaElModelo) {
  // An empty table is not taken as an order to delete the lines. The comparison is byte by byte,
  // so it also covers what the fields of the table do not show.
  std::vector<TLineaAsig> antes(LineasAsig, LineasAsig + 4);
  dm.TablaAsig.Close();
  dm.VaciarTabla(dm.TablaAsig);
  n->LeerTodasAsig();
  EXPECT_EQ(NumLineas, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::memcmp(&LineasAsig[i], &antes[i], sizeof(TLineaAsig)), 0);
}

TEST_F(Lineas, LasPreferenciasDeUnaLineaSobrevivenALaRecarga) {
  // Both values are put in the model alone, with no write to the table, so a reload that built the
  // line afresh from its row would lose them. The code is four bytes with no terminator, hence
  // memcmp.
  std::memcpy(LineasAsig[2].CodPref, "L1-2", 4);
  LineasAsig[2].Marcas[3] = 'x';
  n->LeerTodasAsig();
  EXPECT_EQ(std::memcmp(LineasAsig[2].CodPref, "L1-2", 4), 0);
  EXPECT_EQ(LineasAsig[2].Marcas[3], 'x');
}

TEST_F(Lineas, LeerNoQuitaLaGuardaDeQuienLlama) {
  // LeerAsig writes to the row too, turning 7 into 007. When it ends, the writing state has to be
  // as the caller left it, not simply switched off, or the caller's later writes would go
  // unguarded.
  TEscribiendoTablas guarda;
  Escribir({{"NCON", "7"}});
  EXPECT_TRUE(EscribiendoTablas());
  EXPECT_EQ(LineasAsig[0].NCon, 7);
}

TEST_F(Lineas, DosFilasConElMismoIdTienenLineasDistintas) {
  Fila(dm.TablaAsig, {{"N", "5"}, {"ID", "1"}, {"ASIG", "EF"}, {"GRUP", "1A"}, {"PROF", "CAR"},
                      {"NHORAS", "1"}, {"SESI", "1"}});
  // Two rows claim ID 1. The MAT line already there keeps slot 1 and the EF row moves to 4, the
  // first free one, with its new ID written back to the table; otherwise one line would overwrite
  // the other.
  n->LeerTodasAsig();
  EXPECT_EQ(NumLineas, 5);
  std::vector<long> ids;
  TTable& t = dm.TablaAsig;
  for (t.First(); !t.Eof(); t.Next()) ids.push_back(t.FieldByName("ID").AsInteger());
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<long>{0, 1, 2, 3, 4}));
  int ef1a = 0;
  for (int i = 0; i < NumLineas; ++i)
    if (std::strcmp(LineasAsig[i].Asig, "EF") == 0 && std::strcmp(LineasAsig[i].Grup, "1A") == 0)
      ++ef1a;
  EXPECT_EQ(ef1a, 1);
  EXPECT_STREQ(LineasAsig[1].Asig, "MAT");
}

TEST_F(Lineas, UnaFilaEditadaConIdAjenoTomaSuPropioHueco) {
  // A row copied with another row's ID, as a paste would leave it.
  Fila(dm.TablaAsig, {{"N", "5"}, {"ID", "2"}, {"ASIG", "EF"}, {"GRUP", "1A"}, {"PROF", "CAR"},
                      {"NHORAS", "1"}, {"SESI", "1"}});
  TTable& t = dm.TablaAsig;
  ASSERT_TRUE(Ir(t, "N", "5"));
  // ID 2 belongs to the LEN row, so the edited row must be given slot 4 before it is read; reading
  // it into slot 2 would replace LEN with EF.
  n->FilaEditada(t);
  EXPECT_EQ(IdDeFila(t), 4);
  EXPECT_STREQ(LineasAsig[4].Asig, "EF");
  EXPECT_STREQ(LineasAsig[2].Asig, "LEN");
  EXPECT_EQ(NumLineas, 5);
}

// The same with the row alone in view: the rows a filter hides still hold
// their IDs.
TEST_F(Lineas, UnaFilaFiltradaConIdAjenoTomaSuPropioHueco) {
  Fila(dm.TablaAsig, {{"N", "5"}, {"ID", "2"}, {"ASIG", "EF"}, {"GRUP", "1A"}, {"PROF", "CAR"},
                      {"NHORAS", "1"}, {"SESI", "1"}});
  TTable& t = dm.TablaAsig;
  t.OnFilterRecord = [](TTable& f) { return f.FieldByName("N").AsInteger() == 5; };
  t.SetFiltered(true);
  ASSERT_EQ(t.RecordCount(), 1);
  n->FilaEditada(t);
  // Looking at the visible rows alone, ID 2 would seem to have no other owner. Getting 4 shows
  // that the hidden rows were counted, and it is checked while the filter still keeps this row
  // current.
  EXPECT_EQ(IdDeFila(t), 4);
  t.SetFiltered(false);
  t.OnFilterRecord = nullptr;
  EXPECT_STREQ(LineasAsig[4].Asig, "EF");
  EXPECT_STREQ(LineasAsig[2].Asig, "LEN");
  EXPECT_EQ(NumLineas, 5);
}

TEST(TeclasAsig, ReglaPorColumna) {
  struct Caso {
    const char* campo;
    char32_t tecla, resultado;
  };
  // A result of 0 swallows the key. The double quote stands for a half, 0xBD, in the two columns
  // that take hours, though the sign typed directly in NHORAS is dropped. SESI takes the point but
  // not brackets, SESICON takes brackets, and ASIG lets text through. Code 8, the backspace,
  // passes, or cells could not be corrected.
  const Caso casos[] = {
      {"NALUM", U'7', U'7'},   {"NALUM", U'a', 0},      {"NCON", U'.', 0},
      {"NCONFLEX", U'3', U'3'}, {"NHORAS", U'"', 0xBD}, {"NHORAS", U' ', 0},
      {"NHORAS", U'.', 0},     {"SESI", U'.', U'.'},    {"SESI", U'"', 0xBD},
      {"SESI", U'(', 0},       {"SESICON", U'(', U'('}, {"SESICON", U')', U')'},
      {"SESICON", U'x', 0},    {"ASIG", U'x', U'x'},    {"NALUM", 8, 8},
      {"SESI", 8, 8},          {"NHORAS", 0x2153, 0},   {"NHORAS", 0xBD, 0},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(FiltrarTeclaAsig(c.campo, c.tecla), c.resultado)
        << c.campo << " " << static_cast<uint32_t>(c.tecla);
}

// ------------------------------------------------------------ teacher assignments

TEST_F(Datos, AsignacionesDeProfesorDeIdaYVuelta) {
  Escuela();
  n->Crear(false);
  // Four cases in one row: "*" is wiped along with its 4 groups; AN* stays as text but resolves to
  // nobody and loses its 3; BEA resolves to slot 1 and keeps her 2; CAR has 0 groups. PR1 to PR4
  // go to positions 0 to 3.
  Fila(dm.TablaAsigProf, {{"N", "1"}, {"ID", "0"}, {"ASIG", "MAT"}, {"NIVEL", "1"}, {"CURSO", "A"},
                          {"PR1", "*"}, {"NGR1", "4"}, {"PR2", "AN*"}, {"NGR2", "3"},
                          {"PR3", "BEA"}, {"NGR3", "2"}, {"PR4", "CAR"}, {"NGR4", "0"}});
  // A row whose subject is "." is not taken as an assignment: it is not counted, and its slot
  // stays at NINGUNO.
  Fila(dm.TablaAsigProf, {{"N", "2"}, {"ID", "1"}, {"ASIG", "."}});
  n->LeerTodasAsigProf();
  const TAsigProf& f = FilasAsigProf[0];
  EXPECT_EQ(NumAsigProf, 1);
  EXPECT_EQ(FilasAsigProf[1].Id, NINGUNO);
  EXPECT_STREQ(f.Prof[0], "");
  EXPECT_EQ(f.IdProf[0], NINGUNO);
  EXPECT_EQ(f.NGr[0], 0);
  EXPECT_STREQ(f.Prof[1], "AN*");
  EXPECT_EQ(f.IdProf[1], NINGUNO);
  EXPECT_EQ(f.NGr[1], 0);
  EXPECT_EQ(f.IdProf[2], 1);
  EXPECT_EQ(f.NGr[2], 2);
  EXPECT_EQ(f.IdAsig, 0);
  // Written back from the model, a count of zero becomes a blank cell, so the 0 typed in NGR4 does
  // not return, and the "." row is gone from the table.
  n->GrabarAsigProf();
  TTable& t = dm.TablaAsigProf;
  ASSERT_EQ(t.RecordCount(), 1);
  t.First();
  EXPECT_EQ(Campo(t, "NGR3"), "2");
  EXPECT_EQ(Campo(t, "NGR4"), "");
}

TEST_F(Datos, ListaDeAsignacionesDeUnProfesor) {
  Escuela();
  // This undetermined line supplies the hours of the list: 2 groups of EF at 4 hours make 8.0. MAT
  // for 1A has a line too, but with ANA as its teacher, so it adds nothing and shows 0.0.
  Linea("EF", "1A", "*", {}, "4", "22");
  Resolver();
  for (int e = 0; e < 2; ++e) {
    TAsigProf& f = FilasAsigProf[e];
    f.Id = e;
    plat::CopiarCampo(f.Asig, e == 0 ? "EF" : "MAT");
    plat::CopiarCampo(f.Nivel, "1");
    plat::CopiarCampo(f.Curso, "A");
    // BEA goes in the second position and the first is left empty, so the search has to go past an
    // empty position.
    plat::CopiarCampo(f.Prof[1], "BEA");
    f.NGr[1] = e == 0 ? 2 : 1;
  }
  NumAsigProf = 2;
  const std::vector<std::string> l = TNucleoDatos::ListaAsigProfDeProfesor("BEA");
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0], "2 grups de EF niv 1 cur A (8.0 h)");
  EXPECT_EQ(l[1], "1 grups de MAT niv 1 cur A (0.0 h)");
  EXPECT_TRUE(TNucleoDatos::ListaAsigProfDeProfesor("ANA").empty());
}

// ------------------------------------------------------------ renumbering and commits

TEST_F(Datos, RenumerarSigueElOrdenActualYDejaElOrdenN) {
  Fila(dm.TablaProf, {{"N", "10"}, {"ID", "0"}, {"ABREV", "C"}, {"NOMBRE", "Zoe"}});
  Fila(dm.TablaProf, {{"N", "20"}, {"ID", "1"}, {"ABREV", "A"}, {"NOMBRE", "Ana"}});
  Fila(dm.TablaProf, {{"N", "30"}, {"ID", "2"}, {"ABREV", "B"}, {"NOMBRE", "Luis"}});
  TTable& t = dm.TablaProf;
  t.Open();
  t.SetIndexName("NOMBRE");
  n->TablaActual = nullptr;
  n->Renumerar();  // no current table: nothing
  EXPECT_EQ(t.IndexName(), "NOMBRE");
  n->TablaActual = &t;
  // The rows take 1, 2, 3 in the order in view, by name: Ana had 20, Luis 30 and Zoe 10. Moving to
  // index N afterwards keeps that same order on screen.
  n->Renumerar();
  EXPECT_EQ(t.IndexName(), "N");
  std::vector<std::string> orden;
  for (t.First(); !t.Eof(); t.Next())
    orden.push_back(Campo(t, "N") + Campo(t, "NOMBRE"));
  EXPECT_EQ(orden, (std::vector<std::string>{"1Ana", "2Luis", "3Zoe"}));
}

TEST_F(Datos, DejarAulasNoReescribeConexYProfesSi) {
  Escuela();
  // The connection number has to be in the line before Resolver and Crear, which is how connection
  // 3 comes to have its row in the table.
  LineasAsig[0].NCon = 3;
  Resolver();
  n->Crear(false);
  TTable& c = dm.TablaConex;
  ASSERT_EQ(c.RecordCount(), 1);
  {
    TEscribiendoTablas g;
    c.First();
    c.Edit();
    // A mark made only in the table, different from the model's colour. If it is still there, the
    // table was not rewritten; once the model's colour is back, it was. The guard ends with the
    // block, before GuardarPestana runs.
    c.FieldByName("COLORFONDO").SetAsString("1");
    c.Post();
  }
  n->GuardarPestana(TPestana::Aulas);
  c.First();
  EXPECT_EQ(Campo(c, "COLORFONDO"), "1");
  n->GuardarPestana(TPestana::Profes);
  c.First();
  EXPECT_EQ(Campo(c, "COLORFONDO"), std::to_string(Conexiones[3].ColorFondo));
}

TEST_F(Datos, DejarComentariosGuardaComoMucho1189Caracteres) {
  n->PonerComentarios(std::string(1500, 'c'));
  // Text put in the memo does not count as typed until this call. Without it GuardarPestana would
  // keep the notes of the model and the cut to 1189 would not happen.
  n->NotasTecleadas();
  n->GuardarPestana(TPestana::Coment);
  EXPECT_EQ(std::strlen(NotasDatos), 1189u);
}

// Notes only shown are the model's, whatever the memo makes of them: the
// tab left, the data reloaded, they stay byte for byte; typed ones replace
// them once.
TEST_F(Datos, LosComentariosSoloMostradosNoSeReescriben) {
  // 1197 bytes, above the 1189 kept from typed notes, and ending in a line break that the memo
  // drops. Any rewrite from the memo would therefore change them.
  const std::string guardadas = std::string(1195, 'n') + "\r\n";
  std::memset(NotasDatos, 0, TamNotasDatos);
  std::memcpy(NotasDatos, guardadas.data(), guardadas.size());
  n->PonerComentarios("");
  n->MostrarNotas();
  EXPECT_EQ(n->TextoComentarios(), std::string(1195, 'n'));
  EXPECT_FALSE(n->NotasPendientes());
  n->GuardarPestana(TPestana::Coment);
  n->TablasAMemoria();
  EXPECT_EQ(std::string(NotasDatos), guardadas);
  n->PonerComentarios("nuevas");
  n->NotasTecleadas();
  n->GuardarPestana(TPestana::Coment);
  EXPECT_STREQ(NotasDatos, "nuevas");
  EXPECT_FALSE(n->NotasPendientes());
}

TEST_F(Datos, UnCommitLimpioBorraLasMarcasDeCambio) {
  Escuela();
  n->Crear(false);
  // Each flag starts at the opposite of what a clean commit leaves, so none of the checks can pass
  // by having been right already. SesionesAlDia falls to 0 because sessions made from the old
  // lines no longer count as current.
  DatosSinComprobar = LineasModificadas = 1;
  SesionesAlDia = 1;
  DatosModificados = 0;
  ::VaciarTablaErrores();
  n->GuardarPestana(TPestana::Asig);
  EXPECT_EQ(HayErrores, 0);
  EXPECT_EQ(DatosSinComprobar, 0);
  EXPECT_EQ(LineasModificadas, 0);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(SesionesAlDia, 0);
}

TEST_F(Datos, UnCommitConErroresLosDeja) {
  Escuela();
  // No teacher has this abbreviation, so the line stays unresolved and the commit finds an error.
  // DatosSinComprobar then keeps its 1, and the complete check also answers 1.
  plat::CopiarCampo(LineasAsig[0].Prof, "NADIE");
  Resolver();
  n->Crear(false);
  DatosSinComprobar = 1;
  ::VaciarTablaErrores();
  n->GuardarPestana(TPestana::Asig);
  EXPECT_EQ(HayErrores, 1);
  EXPECT_EQ(DatosSinComprobar, 1);
  EXPECT_EQ(n->ComprobarErrores(), 1);
}

TEST_F(Datos, TablasAMemoriaDejaLaTablaActual) {
  Escuela();
  n->Crear(false);
  // The reload works through several tables, so a table other than the one Crear leaves current is
  // chosen, to show that it is still the current one afterwards.
  n->TablaActual = &dm.TablaAsigProf;
  n->TablasAMemoria();
  EXPECT_EQ(n->TablaActual, &dm.TablaAsigProf);
}

TEST_F(Datos, OrdenarProfesoresNoCambiaN) {
  Escuela();
  n->Crear(false);
  // Sorting only changes the index, in the teacher table and in its lookup list together. Unlike
  // Renumerar, it leaves N alone, so the third teacher still has 3.
  n->OrdenarEntidad(TPestana::Profes, "NOMBRE");
  EXPECT_EQ(dm.TablaProf.IndexName(), "NOMBRE");
  EXPECT_EQ(dm.TablaProfList.IndexName(), "NOMBRE");
  EXPECT_EQ(Profes[2].N, 3);
}

}  // namespace prueba_dataentry
