// Curriculum templates, the add-group wizard and the classroom and teacher
// blocks, without a window: each on a temporary program folder with its
// working tables and a model.
#include <gtest/gtest.h>

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "dialogs/AnadirBloques.h"
#include "dialogs/AnadirGrupo.h"
#include "dialogs/Plantillas.h"
#include "model/Cadenas.h"
#include "model/K.h"
#include "model/Memoria.h"
#include "platform/dbase/Dbase.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Configuracion.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/Dbfread.h"
#include "storage/Tablas.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_plantillas {

using namespace plat::dbase;
namespace fs = std::filesystem;

namespace {

// The literals here are UTF-8, while text read from the tables and the program's messages is
// Windows-1252, so accented text has to pass through here before it is compared or stored. Plain
// ASCII comes out unchanged, which is why some comparisons do without it.
std::string W(const char* utf8) { return plat::Utf8AWin1252(utf8); }

// Shared fixture: each test gets its own program folder, a user interface without a window and a
// data module on that folder. The order of the members matters: dm is built from dir's path, so
// dir must be declared before it, and being destroyed in reverse order it also outlives it.
class Base : public ::testing::Test {
 protected:
  // The model's memory is reserved first, since the following calls work on the global model, and
  // the tables are rebuilt last. A failed ASSERT here is fatal, so the test body is then not run
  // on a half-prepared folder.
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    CargarTitulosMensaje();
    ASSERT_TRUE(ReiniciarTablas(dm, dir.ruta()));
    // The tests write their own rows into "general": it starts blank here,
    // without the subjects and courses the program ships in it.
    fs::remove_all(Plantillas() / "general");
    // With the folder gone, creating the missing tables makes the whole set again, this time with
    // no rows, so the tests can count and compare rows exactly.
    ASSERT_TRUE(CrearTablasQueFaltan(Plantillas() / "general", TBaseTabla::Plantilla));
  }
  // Tables are closed while the model still exists, and only then is its memory released. The
  // chosen template is a global that outlives the fixture, so it is blanked to keep one test's
  // choice out of the next.
  void TearDown() override {
    dm.CerrarTablas();
    LiberarMemoria();
    PlantillaElegida[0] = '\0';
  }
  // A row written as given, without the data module's events.
  static void Fila(TTable& t, std::initializer_list<std::pair<const char*, std::string>> v) {
    // The guard lasts until the function returns, so it covers the append, the field assignments
    // and the post. Values are given as text and each field converts its own. A failed ASSERT
    // leaves only this helper, not the calling test.
    TEscribiendoTablas e;
    ASSERT_TRUE(t.Append());
    for (const auto& [campo, valor] : v) t.FieldByName(campo).SetAsString(valor);
    ASSERT_TRUE(t.Post());
  }
  // Rows come in the order of the table's current index and within its current filter, so callers
  // can check order and filtering with one comparison. The walk moves the cursor to the end of the
  // table: whatever depends on the cursor's place must be checked before calling this.
  static std::vector<std::string> Columna(TTable& t, const char* campo) {
    std::vector<std::string> r;
    for (t.First(); !t.Eof(); t.Next()) r.push_back(t.FieldByName(campo).AsString());
    return r;
  }
  fs::path Plantillas() const { return dir.ruta() / "plantillas"; }

  TempDir dir;
  plat::UiDePrueba ui;
  TDataMod dm{dir.ruta()};
};

// ---------------------------------------------------------------- templates

using PlantillasTest = Base;

// Both the blank set directly under "plantillas" and the copy in "general" must hold the three
// tables. New templates are made from the first, so a table missing there would be missing in them
// too.
TEST_F(PlantillasTest, TheProgramMakesTheBlankSetAndTheGeneralTemplate) {
  for (const char* f : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.DBF"}) {
    EXPECT_TRUE(fs::exists(Plantillas() / f)) << f;
    EXPECT_TRUE(fs::exists(Plantillas() / "general" / f)) << f;
  }
  // A removed template folder comes back at the next start.
  fs::remove_all(Plantillas() / "general");
  // The preparation can be run again on a folder already in use: here it only has to bring back
  // "general", the rest being in place.
  ASSERT_TRUE(PrepararPlantillas(dir.ruta()));
  EXPECT_TRUE(fs::exists(Plantillas() / "general" / "NivCurPl.dbf"));
}

// Of everything placed in the folder only "eso" and "Bach" qualify, next to "general". The hidden
// folder, the one without write permission, the symbolic link and the plain file are each left out
// for a different reason.
TEST_F(PlantillasTest, OnlyPlainWritableVisibleFoldersAreTemplates) {
  for (const char* c : {"eso", "Bach", ".oculta", "solo"}) fs::create_directories(Plantillas() / c);
  fs::permissions(Plantillas() / "solo", fs::perms::owner_read | fs::perms::owner_exec);
  fs::create_directory_symlink(Plantillas() / "eso", Plantillas() / "enlace");
  std::ofstream(Plantillas() / "archivo.txt") << "x";
  const std::vector<std::string> l = ListarPlantillas(dir.ruta());
  EXPECT_EQ(l, (std::vector<std::string>{"Bach", "eso", "general"}));
  // Expected positions refer to the list Bach, eso, general. "ESO" finds position 1 because case
  // is ignored. A name that is gone, empty or not listed falls back to position 0, so a stale
  // setting still selects something.
  struct Caso {
    const char* guardada;
    int esperado;
  } casos[] = {{"ESO", 1}, {"general", 2}, {"borrada", 0}, {"", 0}, {"solo", 0}};
  for (const Caso& c : casos) EXPECT_EQ(ElegirPlantilla(l, c.guardada), c.esperado) << c.guardada;
  EXPECT_EQ(BuscarPlantilla(l, "es"), -1);  // part of a name is no name
  // With nothing to choose from there is no first entry to fall back to, so the result is -1 and
  // callers must be ready for it.
  EXPECT_EQ(ElegirPlantilla({}, "eso"), -1);
}

// Each refused name is tried twice, on the check alone and on the creation, which must return the
// same message. That keeps the creation from touching the disk with a name the check rejects.
TEST_F(PlantillasTest, NamesThatCannotBeTemplatesAreRefusedWithAMessage) {
  // The limit is tested on both sides: 40 characters pass and 41 do not. Separators, a leading dot
  // and control characters share one message, and so does a character with no Windows-1252 byte,
  // because the setting that keeps the name uses that encoding.
  struct Caso {
    std::string nombre;
    const char* mensaje;  // start of the message; null: accepted
  } casos[] = {
      {"", "Escriba el nombre"},
      {"   ", "Escriba el nombre"},
      {std::string(41, 'a'), "El nombre de la plantilla no puede tener m"},
      {std::string(40, 'a'), nullptr},
      {"Matemáticas", nullptr},
      {"a/b", "El nombre de la plantilla no puede empezar"},
      {"a\\b", "El nombre de la plantilla no puede empezar"},
      {"..", "El nombre de la plantilla no puede empezar"},
      {"../fuera", "El nombre de la plantilla no puede empezar"},
      {".oculta", "El nombre de la plantilla no puede empezar"},
      {"tab\tla", "El nombre de la plantilla no puede empezar"},
      {"\xE2\x82\xAC uro", nullptr},        // the euro sign has its Windows-1252 byte
      {"\xE4\xB8\xAD", "El nombre de la plantilla no puede empezar"},  // none here
  };
  for (const Caso& c : casos) {
    const std::string e = ErrorNombrePlantilla(c.nombre);
    if (!c.mensaje) {
      EXPECT_EQ(e, "") << c.nombre;
      // Accepted names are only checked, never created, which is why the list at the end may hold
      // nothing but "general".
      continue;
    }
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // "begins with". The same idiom is used for the other messages below.
    EXPECT_EQ(e.rfind(W(c.mensaje), 0), 0u) << c.nombre << ": " << e;
    std::string error;
    EXPECT_FALSE(CrearPlantilla(dir.ruta(), c.nombre, &error)) << c.nombre;
    EXPECT_EQ(error, e);
  }
  // "../fuera" counted from the templates folder would land here, directly in the program folder,
  // so its absence shows that nothing was made outside.
  EXPECT_FALSE(fs::exists(dir.ruta() / "fuera"));
  EXPECT_EQ(ListarPlantillas(dir.ruta()), std::vector<std::string>{"general"});
}

// Creating a template doubles as repairing it: an existing folder is completed, not overwritten,
// so asking for a name already in use must not lose the rows typed into it.
TEST_F(PlantillasTest, CreatingCopiesTheBlankSetAndLaterOnlyWhatIsMissing) {
  std::string error;
  ASSERT_TRUE(CrearPlantilla(dir.ruta(), "eso", &error)) << error;
  for (const char* f : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.DBF"})
    EXPECT_TRUE(fs::exists(Plantillas() / "eso" / f)) << f;
  // A subject typed into it survives creating the name again (another case).
  ASSERT_TRUE(AbrirPlantilla(dm, "eso", &error)) << error;
  Fila(dm.TablaNomAsgPl, {{"N", "1"}, {"ABREV", "MAT"}, {"NOMBRE", "Matemáticas"}});
  // The tables are closed before the file is removed and the other is read from outside, so that
  // the row is looked for in the file itself and not in an open table.
  CerrarTablasPlantilla(dm);
  fs::remove(Plantillas() / "eso" / "NivCurPl.dbf");
  // "ESO" must resolve to the existing "eso". On a case-sensitive file system a plain creation
  // would leave two folders that differ only in case, hence the check that "ESO" does not exist.
  ASSERT_TRUE(CrearPlantilla(dir.ruta(), "ESO", &error)) << error;
  EXPECT_FALSE(fs::exists(Plantillas() / "ESO"));
  EXPECT_TRUE(fs::exists(Plantillas() / "eso" / "NivCurPl.dbf"));
  // The reader returns one line per value, as R, row counted from 0, field and value.
  // "R|0|ABREV|"MAT"" is thus the first row's abbreviation, still there after the second creation.
  const auto filas = dbfread::LeerConDbfread(Plantillas() / "eso" / "NomAsgpl.dbf");
  EXPECT_NE(std::find(filas.begin(), filas.end(), "R|0|ABREV|\"MAT\""), filas.end());
}

TEST_F(PlantillasTest, AFolderThatCannotBeMadeIsReported) {
  // A plain file already holds the name, so no directory can be made there. The name itself is
  // valid, which means the failure comes from the disk and not from the name check.
  std::ofstream(Plantillas() / "ocupado") << "un archivo";
  std::string error;
  EXPECT_FALSE(CrearPlantilla(dir.ruta(), "ocupado", &error));
  EXPECT_EQ(error.rfind("No se ha podido crear la plantilla: ", 0), 0u) << error;
}

// A copy that fails while a template is made is reported with the file it
// concerns; the copies that can be made are made. Permissions do not stop
// root, so there a folder standing where a table goes makes the copy fail.
TEST_F(PlantillasTest, ACopyThatFailsIsReportedAndTheOthersAreMade) {
  const bool root = ::geteuid() == 0;
  // Each case breaks the copy at a different point: a folder where one table goes (the other two
  // are copied), a destination without write permission (none is copied) and a source that cannot
  // be read (the other two are copied).
  struct Caso {
    const char* nombre;
    bool soloSinRoot;
    void (*preparar)(const fs::path& plantillas, const fs::path& carpeta);
    const char* mencionado;  // in the message
    int copiadas;            // of the three tables
  } casos[] = {
      {"carpeta", false,
       [](const fs::path&, const fs::path& c) { fs::create_directories(c / "NivCurPl.dbf"); },
       "NivCurPl.dbf", 2},
      {"solo", true,
       [](const fs::path&, const fs::path& c) {
         fs::create_directories(c);
         fs::permissions(c, fs::perms::owner_read | fs::perms::owner_exec);
       },
       "AsigCurPl.DBF", 0},  // the first one tried
      {"ilegible", true,
       [](const fs::path& p, const fs::path&) {
         fs::permissions(p / "AsigCurPl.DBF", fs::perms::none);
       },
       "AsigCurPl.DBF", 2},
  };
  int probados = 0;
  for (const Caso& c : casos) {
    // Root ignores the permission bits, so the cases that rely on them would succeed and prove
    // nothing.
    if (c.soloSinRoot && root) continue;
    ++probados;
    const fs::path carpeta = Plantillas() / c.nombre;
    c.preparar(Plantillas(), carpeta);
    std::string error;
    EXPECT_FALSE(CrearPlantilla(dir.ruta(), c.nombre, &error)) << c.nombre;
    EXPECT_EQ(error.rfind("No se ha podido crear la plantilla: ", 0), 0u) << c.nombre << ": " << error;
    EXPECT_NE(error.find(c.mencionado), std::string::npos) << c.nombre << ": " << error;
    int copiadas = 0;
    // Only regular files count. In the first case a folder named NivCurPl.dbf exists, and a plain
    // existence check would give 3 instead of 2.
    for (const char* f : {"NomAsgpl.dbf", "NivCurPl.dbf", "AsigCurPl.DBF"})
      copiadas += fs::is_regular_file(carpeta / f);
    EXPECT_EQ(copiadas, c.copiadas) << c.nombre;
    // Permissions are given back inside the loop: the next case needs to read the blank set again,
    // and the temporary folder could not be emptied while one of its folders is write-protected.
    fs::permissions(carpeta, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(Plantillas() / "AsigCurPl.DBF", fs::perms::owner_read | fs::perms::owner_write,
                    fs::perm_options::add);
  }
  // The first case does not depend on permissions, so at least one runs even as root. The check
  // guards against a table of cases that are all skipped.
  EXPECT_GE(probados, 1);
}

// The whole key has to match: "ESO" is the beginning of two courses and still finds neither.
// Callers can rely on the cursor after a failure, since a failed search does not leave it on a
// near match or at the end.
TEST_F(PlantillasTest, TheCourseSearchGoesToTheCourseOfTheKey) {
  std::string error;
  ASSERT_TRUE(AbrirPlantilla(dm, "general", &error)) << error;
  for (const char* k : {"BAC1", "ESO1", "ESO2"}) Fila(dm.TablaNivCurPl, {{"NIVCUR", k}});
  TTable& t = dm.TablaNivCurPl;
  t.First();
  EXPECT_TRUE(IrACurso(t, "ESO1"));
  EXPECT_EQ(t.FieldByName("NIVCUR").AsString(), "ESO1");
  // A key with no course leaves the cursor where it was.
  EXPECT_FALSE(IrACurso(t, "ESO"));
  EXPECT_EQ(t.FieldByName("NIVCUR").AsString(), "ESO1");
  EXPECT_FALSE(IrACurso(t, ""));
  CerrarTablasPlantilla(dm);
}

// Opening does three things together: it completes the folder's tables, points the database alias
// at it and opens the five template tables. The checks cover both ways of asking for the folder,
// through the component and through the alias name.
TEST_F(PlantillasTest, OpeningPointsTheTemplateDatabaseAtTheFolder) {
  fs::create_directories(Plantillas() / "vacia");
  std::string error;
  ASSERT_TRUE(AbrirPlantilla(dm, "vacia", &error)) << error;
  EXPECT_EQ(dm.DatabasePlanti.Path(), Plantillas() / "vacia");
  EXPECT_EQ(CarpetaBaseDatos("TalvexPl"), Plantillas() / "vacia");
  for (TTable* t : {&dm.TablaNomAsgPl, &dm.TablaNomAsgPlList, &dm.TablaNivCurPl,
                    &dm.TablaNivCurPlList, &dm.TablaAsigCurPl})
    EXPECT_TRUE(t->Active()) << t->TableName;
  // The folder lacked its tables: they were made empty.
  EXPECT_TRUE(fs::exists(Plantillas() / "vacia" / "AsigCurPl.DBF"));
  // The second opening is made with the first template still open, so it must move the already
  // open tables to the new folder by itself.
  ASSERT_TRUE(AbrirPlantilla(dm, "general", &error));
  EXPECT_EQ(dm.DatabasePlanti.Path(), Plantillas() / "general");
  EXPECT_EQ(dm.TablaNomAsgPl.Archivo().parent_path(), Plantillas() / "general");
}

// Two rows share the number 5 after the insertion, and renumbering has to settle the tie in favour
// of the older one. A5 stays 5, the new row becomes 6, and A6 and A7 move on to 7 and 8.
TEST_F(PlantillasTest, ARowInsertedAtFiveIsNumberedAfterTheOldFive) {
  ASSERT_TRUE(AbrirPlantilla(dm, "general"));
  TTable& t = dm.TablaNomAsgPl;
  t.SetIndexName("N");
  for (int i = 1; i <= 7; ++i)
    Fila(t, {{"N", std::to_string(i)}, {"ABREV", "A" + std::to_string(i)}});
  t.First();
  // From the first row, four steps lead to the row numbered 5.
  t.MoveBy(4);
  ASSERT_EQ(t.FieldByName("N").AsInteger(), 5);
  // This insertion does not go through Fila, so the data module's events are active. NuevoN must
  // be set before Insert for the new row to come up with that number.
  dm.NuevoN = 5;
  ASSERT_TRUE(t.Insert());
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 5);
  t.FieldByName("ABREV").SetAsString("NUE");
  ASSERT_TRUE(t.Post());
  RenumerarPlantilla(t);
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "NUE");  // the cursor stays on it
  EXPECT_EQ(Columna(t, "ABREV"),
            (std::vector<std::string>{"A1", "A2", "A3", "A4", "A5", "NUE", "A6", "A7"}));
  EXPECT_EQ(Columna(t, "N"),
            (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

// Renumbering sees only the rows that pass the filter. For ESO1 the numbers 2 and 7 become 1 and
// 2, so FRA goes before MAT, while the row of ESO2 keeps its 3 even though its number lies between
// them.
TEST_F(PlantillasTest, TheSubjectsOfACourseAreNumberedAmongThemselves) {
  ASSERT_TRUE(AbrirPlantilla(dm, "general"));
  TTable& a = dm.TablaAsigCurPl;
  Fila(a, {{"N", "7"}, {"NIVCUR", "ESO1"}, {"ABREV", "MAT"}});
  Fila(a, {{"N", "3"}, {"NIVCUR", "ESO2"}, {"ABREV", "LEN"}});
  Fila(a, {{"N", "2"}, {"NIVCUR", "ESO1"}, {"ABREV", "FRA"}});
  FiltrarCursoPlantilla(a, "ESO1");
  RenumerarPlantilla(a);
  EXPECT_EQ(Columna(a, "ABREV"), (std::vector<std::string>{"FRA", "MAT"}));
  EXPECT_EQ(Columna(a, "N"), (std::vector<std::string>{"1", "2"}));
  FiltrarCursoPlantilla(a, "ESO2");
  EXPECT_EQ(Columna(a, "N"), (std::vector<std::string>{"3"}));
}

// The name goes in as UTF-8 and is kept as Windows-1252, one byte per character, so 40 characters
// need 40 bytes plus the terminator. The longest name the check accepts has to come back whole.
TEST_F(PlantillasTest, TheChosenNameIsKeptInItsFortyCharacterSetting) {
  GuardarPlantillaElegida("Matemáticas");
  EXPECT_EQ(std::string(PlantillaElegida), W("Matemáticas"));
  EXPECT_EQ(PlantillaElegidaUtf8(), "Matemáticas");
  GuardarPlantillaElegida(std::string(40, 'x'));
  EXPECT_EQ(std::string(PlantillaElegida), std::string(40, 'x'));
  // The double quote key stands for the half sign used in the sessions text, as in "½½11". Other
  // keys, such as the 4, pass through unchanged.
  EXPECT_EQ(TeclaMedio(U'"'), U'\u00BD');
  EXPECT_EQ(TeclaMedio(U'4'), U'4');
}

// ---------------------------------------------------------------- add group

class Grupo : public Base {
 protected:
  // Builds a small curriculum: ESO1 has two subjects of block C and two of block O, and MUS is
  // also in ESO2 with other hours, so that a search by subject alone would be noticed. The
  // template must be open before its rows are written.
  void SetUp() override {
    Base::SetUp();
    ASSERT_TRUE(AbrirPlantilla(dm, "general"));
    Fila(dm.TablaNomAsgPl, {{"N", "1"}, {"ABREV", "MAT"}, {"ABREV8", "MATEM"},
                            {"NOMBRE", W("Matemáticas")}, {"POND", "2"}});
    Fila(dm.TablaNomAsgPl, {{"N", "2"}, {"ABREV", "LEN"}, {"NOMBRE", "Lengua"}});
    Fila(dm.TablaNomAsgPl, {{"N", "3"}, {"ABREV", "FRA"}, {"NOMBRE", W("Francés")}});
    Fila(dm.TablaNomAsgPl, {{"N", "4"}, {"ABREV", "MUS"}, {"ABREV8", "MUSICA"},
                            {"NOMBRE", W("Música")}, {"POND", "3"}});
    Fila(dm.TablaNivCurPl, {{"NIVCUR", "ESO1"}, {"NIVEL", "ESO"}, {"CURSO", "1"}});
    Fila(dm.TablaNivCurPl, {{"NIVCUR", "ESO2"}, {"NIVEL", "ESO"}, {"CURSO", "2"}});
    Curso("ESO1", "MAT", "C", "4", "1111");
    Curso("ESO1", "LEN", "C", "3", "111");
    Curso("ESO1", "FRA", "O", "2", "11");
    Curso("ESO1", "MUS", "O", "2", W("½½11"));
    Curso("ESO2", "MUS", "O", "3", "111");
    // The timetable's own tables are opened before Nombre is called, since it appends to one of
    // them. TablaAsigTemp is the working list that the wizard fills and the tests read.
    for (TTable* t : {&dm.TablaNomAsg, &dm.TablaGrup, &dm.TablaAsig, &dm.TablaAsigTemp}) t->Open();
    // The timetable knows MAT and LEN.
    Nombre(0, "MAT");
    Nombre(1, "LEN");
  }
  // Adds a subject to a course. The expectations below show the role of the block: in a new group
  // "C" subjects start in the list and "O" subjects are offered as optional.
  void Curso(const char* nivcur, const char* abrev, const char* bloque, const char* horas,
             const std::string& sesiones) {
    Fila(dm.TablaAsigCurPl, {{"NIVCUR", nivcur}, {"ABREV", abrev}, {"BLOQUE", bloque},
                             {"NHORAS", horas}, {"SESIONES", sesiones}});
  }
  // A name lives in two places that must agree: slot k of the model and the row whose ID is k. N
  // is the position in the table and starts at 1, so slot 0 goes with N 1.
  void Nombre(int32_t k, const char* abrev) {
    NomAsig[k].Id = k;
    plat::CopiarCampo(NomAsig[k].Abrev, abrev);
    Fila(dm.TablaNomAsg, {{"N", std::to_string(k + 1)}, {"ID", std::to_string(k)}, {"ABREV", abrev}});
  }
  std::vector<std::string> Optativas() const {
    std::vector<std::string> r;
    // The array has a fixed number of rows, and a blank abbreviation marks an unused one. Those
    // are skipped so that only real offers are compared.
    for (const TOptativa& o : a.Optativas)
      if (!o.abrev.empty()) r.push_back(o.abrev + "|" + o.nombre);
    return r;
  }
  // Lines of the group's list as ASIG|NHORAS|SESI.
  std::vector<std::string> Lista() {
    std::vector<std::string> r;
    TTable& t = dm.TablaAsigTemp;
    for (t.First(); !t.Eof(); t.Next())
      r.push_back(t.FieldByName("ASIG").AsString() + "|" + t.FieldByName("NHORAS").AsString() +
                  "|" + t.FieldByName("SESI").AsString());
    return r;
  }
  // Both fields have to be set before the lists are filled, because the abbreviation decides
  // whether the group exists and the course decides which subjects are offered. Calling it again
  // discards what was moved before.
  void Elegir(const std::string& abrev, const std::string& nivcur = "ESO1") {
    a.AbrevGrupo = abrev;
    a.NivCurGrupo = nivcur;
    a.MostrarAsignaturas();
  }
  // Lines of asig.dbf of a group, as ASIG|ID.
  std::vector<std::string> Lineas(const std::string& grupo) {
    std::vector<std::string> r;
    TTable& t = dm.TablaAsig;
    // The wizard may have written the table by another route, so it is read again before being
    // looked at.
    t.Refresh();
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName("GRUP").AsString() == grupo)
        r.push_back(t.FieldByName("ASIG").AsString() + "|" + t.FieldByName("ID").AsString());
    // Sorted so that the comparison does not depend on the order of the table; expected lists are
    // therefore alphabetical and not in order of creation.
    std::sort(r.begin(), r.end());
    return r;
  }
  // Returns the model slot recorded for the group, or -1 when no row has that abbreviation. The
  // two cannot be confused, as slots start at 0.
  long IdGrupo(const std::string& abrev) {
    TTable& t = dm.TablaGrup;
    t.Refresh();
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName("ABREV").AsString() == abrev) return t.FieldByName("ID").AsInteger();
    return -1;
  }
  // Holds on to the data module of the base class, which is already built when this member is
  // initialised.
  TAsistenteGrupo a{dm};
};

// Blanks are trimmed before the first character is taken, so " ESO" gives E and a shift of two
// spaces gives nothing. Only one character counts: course "12" contributes 1, and Bach, 12 and B
// give B1B.
TEST_F(Grupo, TheAbbreviationTakesTheFirstCharacterOfEachPart) {
  struct Caso {
    const char *turno, *nivel, *curso, *grupo, *abrev;
  } casos[] = {{"", "ESO", "1", "A", "E1A"},     {"M", "ESO", "1", "A", "ME1A"},
               {"", "Bach", "12", "B", "B1B"},   {"", "ESO", "1", "", "E1"},
               {"  ", " ESO", "1", "A", "E1A"}};
  for (const Caso& c : casos)
    EXPECT_EQ(TAsistenteGrupo::Abreviatura(c.turno, c.nivel, c.curso, c.grupo), c.abrev);
  const auto cursos = a.Cursos();
  ASSERT_EQ(cursos.size(), 2u);
  EXPECT_EQ(cursos[1].nivcur, "ESO2");
}

TEST_F(Grupo, ANewGroupListsItsCommonSubjectsAndOffersTheOthers) {
  Elegir("E1A");
  EXPECT_EQ(Lista(), (std::vector<std::string>{"MAT|4|1111", "LEN|3|111"}));
  EXPECT_EQ(dm.TablaAsigTemp.FieldByName("PROF").AsString(), "");
  EXPECT_EQ(Optativas(), (std::vector<std::string>{W("FRA|Francés"), W("MUS|Música")}));
  // Music moves with the hours of this course, not those of ESO2.
  ASSERT_TRUE(a.MoverADerecha(1));
  EXPECT_EQ(Lista().back(), W("MUS|2|½½11"));
  EXPECT_EQ(Optativas(), (std::vector<std::string>{W("FRA|Francés")}));
  EXPECT_FALSE(a.MoverADerecha(5));  // an empty row moves nothing
  // An empty abbreviation shows nothing.
  Elegir("");
  EXPECT_TRUE(Lista().empty());
  EXPECT_TRUE(Optativas().empty());
}

TEST_F(Grupo, CreatingWritesTheGroupItsLinesAndTheMissingNames) {
  Elegir("E1A");
  a.MoverTodoADerecha();
  EXPECT_TRUE(Optativas().empty());
  ASSERT_TRUE(a.CrearGrupo({"E1A", "", "A", "ESO", "1"}));
  EXPECT_EQ(IdGrupo("E1A"), 0);
  EXPECT_EQ(Lineas("E1A"), (std::vector<std::string>{"FRA|2", "LEN|1", "MAT|0", "MUS|3"}));
  // FRA and MUS were missing: named from the template, style 4, text black,
  // the background of their slot; then every name renumbered by abbreviation.
  TTable& n = dm.TablaNomAsg;
  n.Refresh();
  n.SetIndexName("N");
  // The order now comes from N, which proves the renumbering: FRA was added third but comes first
  // alphabetically.
  EXPECT_EQ(Columna(n, "ABREV"), (std::vector<std::string>{"FRA", "LEN", "MAT", "MUS"}));
  for (n.First(); !n.Eof(); n.Next()) {
    if (n.FieldByName("ABREV").AsString() != "MUS") continue;
    EXPECT_EQ(n.FieldByName("ID").AsInteger(), 3);
    EXPECT_EQ(n.FieldByName("NOMBRE").AsString(), W("Música"));
    EXPECT_EQ(n.FieldByName("ABREV8").AsString(), "MUSICA");
    EXPECT_EQ(n.FieldByName("POND").AsInteger(), 3);
    EXPECT_EQ(n.FieldByName("ESTILOFOND").AsInteger(), 4);
    EXPECT_EQ(n.FieldByName("COLORFUENT").AsString(), "0");
    // The background is derived from the slot: MUS is in slot 3 and so gets colour index 3,
    // whatever its place in the alphabetical order.
    EXPECT_EQ(n.FieldByName("COLORFONDO").AsString(), std::to_string(ColorIndice(3)));
  }
  // Everything is closed first so that the outside reader sees the finished files.
  dm.CerrarTablas();
  // What another reader finds in the files.
  const auto grup = dbfread::LeerConDbfread(plat::BuscarArchivo(dir.ruta(), "grup.DBF"));
  EXPECT_NE(std::find(grup.begin(), grup.end(), "R|0|ABREV|\"E1A\""), grup.end());
  EXPECT_NE(std::find(grup.begin(), grup.end(), "R|0|NIVEL|\"ESO\""), grup.end());
  const auto asig = dbfread::LeerConDbfread(plat::BuscarArchivo(dir.ruta(), "asig.dbf"));
  // This reader hands text back as UTF-8, so the literal is compared as it stands, without W. Row
  // 3 is the fourth line, the one for MUS.
  EXPECT_NE(std::find(asig.begin(), asig.end(), "R|3|SESI|\"½½11\""), asig.end());
}

// Creating the same group twice keeps its row and its slot 0 but replaces its lines: MAT and LEN
// move from slots 0 and 1 to 2 and 3. Code that keeps a line number across a creation would point
// at the wrong slot.
TEST_F(Grupo, CreatingAgainReplacesTheLinesAndANewGroupTakesAnotherSlot) {
  Elegir("E1A");
  ASSERT_TRUE(a.CrearGrupo({"E1A", "", "A", "ESO", "1"}));
  ASSERT_TRUE(a.CrearGrupo({"E1A", "", "A", "ESO", "1"}));
  EXPECT_EQ(Lineas("E1A"), (std::vector<std::string>{"LEN|3", "MAT|2"}));
  EXPECT_EQ(dm.TablaGrup.RecordCount(), 1);
  Elegir("E1B");
  ASSERT_TRUE(a.CrearGrupo({"E1B", "", "B", "ESO", "1"}));
  EXPECT_EQ(IdGrupo("E1A"), 0);
  EXPECT_EQ(IdGrupo("E1B"), 1);
  // Deleting E1B in "Grupos creados" frees its slot and its lines.
  TTable grupos;
  grupos.DatabaseName = dm.TablaGrup.DatabaseName;
  grupos.TableName = dm.TablaGrup.TableName;
  grupos.SetIndexName("N");
  // A second table object on the same file has its own events, so the wizard's handler must be
  // attached here. It is what frees the group's slot and removes its lines; deleting the row alone
  // would leave both behind.
  grupos.BeforeDelete = [this](TTable& t) { a.AntesBorrarGrupo(t); };
  grupos.Open();
  grupos.Last();
  ASSERT_EQ(grupos.FieldByName("ABREV").AsString(), "E1B");
  ASSERT_TRUE(grupos.Delete());
  grupos.Close();
  EXPECT_TRUE(Lineas("E1B").empty());
  // E1C receives slot 1, the one E1B gave back, and not 2.
  Elegir("E1C");
  ASSERT_TRUE(a.CrearGrupo({"E1C", "", "C", "ESO", "1"}));
  EXPECT_EQ(IdGrupo("E1C"), 1);
}

TEST_F(Grupo, AnExistingGroupShowsItsLinesAndRebuildsThemKeepingWhatTheListHides) {
  // The model slot and the table row are filled in by hand with the same number, as they would be
  // for a group already loaded.
  Grupos[4].Id = 4;
  Fila(dm.TablaGrup, {{"N", "10"}, {"ID", "4"}, {"ABREV", "E1A"}, {"NIVEL", "ESO"}, {"CURSO", "1"}});
  LineasAsig[7].Id = 7;
  Fila(dm.TablaAsig, {{"N", "1"}, {"ID", "7"}, {"ASIG", "MAT"}, {"GRUP", "E1A"}, {"PROF", "P1"},
                      {"AULA0", "A1"}, {"AULA1", "A2"}, {"ACTIV", "TUT"}, {"TIPO", "1"},
                      {"NCON", "3"}, {"NHORAS", "5"}, {"MARCA", "T"}, {"CCONCIERTO", "X"}});
  Elegir("E1A");
  ASSERT_EQ(dm.TablaAsigTemp.RecordCount(), 1);
  dm.TablaAsigTemp.First();
  // The values shown are the group's own and not the template's: the line has 5 hours, whereas the
  // course gives MAT 4.
  for (const auto& [campo, valor] :
       std::map<std::string, std::string>{{"PROF", "P1"}, {"AULA0", "A1"}, {"TIPO", "1"},
                                          {"NCON", "3"}, {"NHORAS", "5"}})
    EXPECT_EQ(dm.TablaAsigTemp.FieldByName(campo).AsString(), valor) << campo;
  // Common subjects the group lacks are offered too.
  EXPECT_EQ(Optativas(), (std::vector<std::string>{"LEN|Lengua", W("FRA|Francés"), W("MUS|Música")}));
  ASSERT_TRUE(a.CrearGrupo({"E1A", "", "A", "ESO", "1"}));
  EXPECT_EQ(dm.TablaGrup.RecordCount(), 1);
  EXPECT_EQ(LineasAsig[7].Id, NINGUNO);  // the old line was freed through the data module
  TTable& t = dm.TablaAsig;
  t.Refresh();
  // One line still: MAT was rebuilt in place of the old one, and the subjects that were only
  // offered were not added.
  ASSERT_EQ(t.RecordCount(), 1);
  t.First();
  // Except for the teacher, these are fields not checked in the working list above. They have to
  // be carried over from the old line, or confirming a group without changes would lose them.
  for (const auto& [campo, valor] : std::map<std::string, std::string>{
           {"PROF", "P1"}, {"AULA1", "A2"}, {"ACTIV", "TUT"}, {"MARCA", "T"}, {"CCONCIERTO", "X"}})
    EXPECT_EQ(t.FieldByName(campo).AsString(), valor) << campo;
}

TEST_F(Grupo, MovingBackStopsAtAFullListAndPassesLinesWithoutASubject) {
  Elegir("E1A");
  // A line typed without a subject.
  Fila(dm.TablaAsigTemp, {{"N", "9"}, {"NHORAS", "1"}});
  dm.TablaAsigTemp.SetIndexName("N");
  // The line without a subject has nothing to give back, so it is passed over and stays. The loop
  // must go on past it, and the call still counts as a success: the two optional subjects plus MAT
  // and LEN make 4.
  ASSERT_TRUE(a.MoverTodoAIzquierda());
  EXPECT_EQ(Lista(), (std::vector<std::string>{"|1|"}));
  EXPECT_EQ(Optativas().size(), 4u);
  // A full list: the subject stays in the group and the user is told.
  Elegir("E1A");
  // Every row is occupied with an invented subject, which leaves nowhere to put the one coming
  // back.
  for (int i = 0; i < FilasOptativas; ++i)
    a.Optativas[static_cast<std::size_t>(i)] = {"X" + std::to_string(i), ""};
  // The single move works on the current row of the list, so the cursor is placed on a subject
  // first.
  dm.TablaAsigTemp.First();
  std::string aviso;
  EXPECT_FALSE(a.MoverAIzquierda(&aviso));
  EXPECT_EQ(aviso.rfind(W("La lista de optativas está llena"), 0), 0u);
  EXPECT_EQ(Lista().size(), 2u);
  // Moving everything has to stop as well when no row is free, with both lines still in the group.
  // Removing a line before finding it a place would lose the subject.
  EXPECT_FALSE(a.MoverTodoAIzquierda(&aviso));
  EXPECT_EQ(Lista().size(), 2u);
}

// Covers three refusals in order: an abbreviation made of blanks, no free group slot and too few
// line slots. The first two must leave the group table without a row.
TEST_F(Grupo, RefusalsAndMissingSlotsAreReported) {
  Elegir("");
  std::string aviso;
  EXPECT_FALSE(a.CrearGrupo({"  ", "", "", "ESO", "1"}, &aviso));
  EXPECT_EQ(aviso, "Escriba la abreviatura del grupo.");
  EXPECT_EQ(dm.TablaGrup.RecordCount(), 0);
  // A slot counts as taken when its Id is not NINGUNO, so filling them all simulates a full model
  // without writing any row.
  for (int32_t i = 0; i < MaxGrupos; ++i) Grupos[i].Id = i;
  Elegir("E1A");
  EXPECT_FALSE(a.CrearGrupo({"E1A", "", "A", "ESO", "1"}, &aviso));
  EXPECT_EQ(aviso.rfind("No quedan huecos libres", 0), 0u);
  EXPECT_EQ(dm.TablaGrup.RecordCount(), 0);
  // One free line slot for two lines: the first is written, the rest reported.
  Grupos[5].Id = NINGUNO;
  // Only slot 9 is free. MAT takes it and LEN finds none, so the result is false although part of
  // the group has been written: a false here does not mean that nothing changed.
  for (int32_t i = 0; i < MaxLineas; ++i) LineasAsig[i].Id = i == 9 ? NINGUNO : i;
  aviso.clear();
  EXPECT_FALSE(a.CrearGrupo({"E1A", "", "A", "ESO", "1"}, &aviso));
  EXPECT_EQ(aviso.rfind("No quedan huecos libres", 0), 0u);
  EXPECT_EQ(Lineas("E1A"), (std::vector<std::string>{"MAT|9"}));
}

// A template table that cannot be read leaves the lists empty and says
// which table and why, instead of passing for an empty template.
TEST_F(Grupo, ATemplateTableThatCannotBeReadIsNamed) {
  // Closed first: an open table keeps the file's rows in memory.
  for (TTable* t : {&dm.TablaNomAsgPl, &dm.TablaNomAsgPlList, &dm.TablaNivCurPl,
                    &dm.TablaNivCurPlList, &dm.TablaAsigCurPl})
    t->Close();
  // Replaces the contents of a table with text that is no table. The name is looked up ignoring
  // case, and false is returned when no file matches, so the ASSERT around each call catches a
  // file that was never damaged.
  auto danar = [](const char* nombre) {
    for (const auto& f : fs::directory_iterator(CarpetaBaseDatos("TalvexPl")))
      if (strcasecmp(f.path().filename().string().c_str(), nombre) == 0) {
        std::ofstream(f.path(), std::ios::binary | std::ios::trunc) << "no es una tabla";
        return true;
      }
    return false;
  };
  std::string aviso;
  ASSERT_TRUE(danar("NomAsgpl.dbf"));
  a.AbrevGrupo = "E1A";
  a.NivCurGrupo = "ESO1";
  a.MostrarAsignaturas(&aviso);
  EXPECT_NE(aviso.find("NomAsgpl.dbf"), std::string::npos) << aviso;
  EXPECT_EQ(aviso.rfind("No se puede leer la tabla", 0), 0u) << aviso;

  ASSERT_TRUE(danar("AsigCurPl.DBF"));
  // The message is cleared between calls, so each check can only be met by what the latest call
  // reported.
  aviso.clear();
  a.MostrarAsignaturas(&aviso);
  EXPECT_NE(aviso.find("AsigCurPl.DBF"), std::string::npos) << aviso;
  EXPECT_TRUE(Optativas().empty());
  aviso.clear();
  EXPECT_FALSE(a.MoverADerecha(0, &aviso));
  aviso.clear();
  // The row is filled in by hand because the damaged tables offer nothing. Without it the move
  // would stop at the empty row, as in the call above, and never reach the table of course
  // subjects.
  a.Optativas[0] = {"FRA", "x"};
  EXPECT_FALSE(a.MoverADerecha(0, &aviso));
  EXPECT_NE(aviso.find("AsigCurPl.DBF"), std::string::npos) << aviso;

  ASSERT_TRUE(danar("NivCurPl.dbf"));
  aviso.clear();
  // An empty list of courses alone could also mean an empty template; the message is what tells
  // the two apart.
  EXPECT_TRUE(a.Cursos(&aviso).empty());
  EXPECT_NE(aviso.find("NivCurPl.dbf"), std::string::npos) << aviso;
}

// The starting group is recognised by several signs together: abbreviation "10", no level and no
// lines. Each of the last three cases breaks just one of them, and that is enough to keep the
// group.
TEST_F(Grupo, OnlyTheUntouchedStartingGroupIsDeletedOnOpening) {
  struct Caso {
    std::vector<std::pair<const char*, std::string>> campos;
    bool linea;
    bool borrado;
  } casos[] = {
      {{{"N", "10"}, {"ID", "0"}, {"ABREV", "10"}}, false, true},
      {{{"N", "10"}, {"ID", "0"}, {"ABREV", "10"}, {"NIVEL", "ESO"}}, false, false},
      {{{"N", "10"}, {"ID", "0"}, {"ABREV", "10"}}, true, false},
      {{{"N", "10"}, {"ID", "0"}, {"ABREV", "1A"}}, false, false},
  };
  for (const Caso& c : casos) {
    // The cases share one fixture, so both tables are emptied for each. They are closed around the
    // emptying and opened again before any row is added.
    dm.TablaGrup.Close();
    dm.VaciarTabla(dm.TablaGrup);
    dm.TablaGrup.Open();
    dm.TablaAsig.Close();
    dm.VaciarTabla(dm.TablaAsig);
    dm.TablaAsig.Open();
    {
      // Does by hand what Fila does, because the fields come in a vector and Fila takes an
      // initializer list. The block ends the guard before the deletion under test, which then runs
      // with the events active.
      TEscribiendoTablas e;
      ASSERT_TRUE(dm.TablaGrup.Append());
      for (const auto& [campo, valor] : c.campos) dm.TablaGrup.FieldByName(campo).SetAsString(valor);
      ASSERT_TRUE(dm.TablaGrup.Post());
    }
    if (c.linea) Fila(dm.TablaAsig, {{"N", "1"}, {"ID", "0"}, {"ASIG", "MAT"}, {"GRUP", "10"}});
    EXPECT_EQ(a.BorrarGrupoInicial(), c.borrado);
    EXPECT_EQ(dm.TablaGrup.RecordCount(), c.borrado ? 0 : 1);
  }
}

// ---------------------------------------------------------------- blocks

class Bloques : public Base {
 protected:
  // The real tables of rooms, teachers and departments must be open before a list is prepared from
  // them or written back to them.
  void SetUp() override {
    Base::SetUp();
    for (TTable* t : {&dm.TablaAula, &dm.TablaProf, &dm.TablaDepart}) t->Open();
  }
  // Fills the model slot and the row together. N goes in steps of ten from the slot, so slot 0 has
  // N 10 and slot 2 has N 30.
  void Aula(int32_t id, const char* abrev, const char* nombre) {
    Aulas[id].Id = id;
    Fila(dm.TablaAula, {{"N", std::to_string((id + 1) * 10)}, {"ID", std::to_string(id)},
                        {"ABREV", abrev}, {"NOMBRE", nombre}});
  }
  // Reads the working list of the dialog and not the real table; the two differ until the blocks
  // are accepted.
  std::vector<std::string> Lista(TTipoBloque tipo) {
    TTable& t = TablaListaBloques(dm, tipo);
    std::vector<std::string> r;
    for (t.First(); !t.Eof(); t.Next())
      r.push_back(t.FieldByName("ABREV").AsString() + "|" + t.FieldByName("NOMBRE").AsString());
    return r;
  }
  // The whole file as raw bytes, so that a comparison detects any write, even one that leaves the
  // values equal.
  static std::string Bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
};

TEST_F(Bloques, FreeNumbersAreFilledFirstAndBlocksNeverRepeatAnAbbreviation) {
  Aula(0, "Au01", "Aula 1");
  Aula(1, "Au02", "Aula 2");
  Aula(2, "Au04", "Aula 4");
  PrepararListaBloques(dm, TTipoBloque::Aulas);
  TBloque b;
  b.nombre = "Aula";
  b.abrev = "Au";
  b.numero = 3;
  b.edificio = "B";
  b.maxAlum = 30;
  // With 01, 02 and 04 taken, three new rooms get 03, 05 and 06. The result is the number of rows
  // added, and each name carries the same number as its abbreviation.
  EXPECT_EQ(AnadirBloque(dm, TTipoBloque::Aulas, b), 3);
  EXPECT_EQ(Lista(TTipoBloque::Aulas),
            (std::vector<std::string>{"Au01|Aula 1", "Au02|Aula 2", "Au03|Aula 3", "Au04|Aula 4",
                                      "Au05|Aula 5", "Au06|Aula 6"}));
  b.numero = 2;
  b.abrev = "Lab";
  // Numbering is separate for each prefix, so "Lab" starts at 01 although "Au" has reached 06. The
  // repeated call goes on with 03 and 04 instead of producing duplicates.
  EXPECT_EQ(AnadirBloque(dm, TTipoBloque::Aulas, b), 2);
  EXPECT_EQ(AnadirBloque(dm, TTipoBloque::Aulas, b), 2);
  const auto l = Lista(TTipoBloque::Aulas);
  for (const char* x : {"Lab01|Aula 1", "Lab02|Aula 2", "Lab03|Aula 3", "Lab04|Aula 4"})
    EXPECT_NE(std::find(l.begin(), l.end(), x), l.end()) << x;
  b.numero = 0;
  EXPECT_EQ(AnadirBloque(dm, TTipoBloque::Aulas, b), 0);
  EXPECT_EQ(Lista(TTipoBloque::Aulas).size(), 10u);
  // Two digits are a minimum and not a limit: 100 is written in full.
  EXPECT_EQ(AbrevBloque("Au", 100), "Au100");
}

TEST_F(Bloques, OkWritesNewRowsIntoFreeSlotsAndCancelLeavesTheTableAsItWas) {
  Aula(0, "Au01", "Aula 1");
  Aulas[1].Id = 1;  // a slot the model holds without a row
  // The row just added must be on disk before the bytes are taken, or a later flush would look
  // like a change made by the dialog.
  dm.TablaAula.FlushBuffers();
  const fs::path archivo = plat::BuscarArchivo(dir.ruta(), "aula.DBF");
  const std::string antes = Bytes(archivo);
  PrepararListaBloques(dm, TTipoBloque::Aulas);
  TBloque b;
  b.nombre = "Aula";
  b.abrev = "Au";
  b.numero = 2;
  b.edificio = "B";
  b.maxAlum = 30;
  // Adds to the working list only, which is what makes Cancel possible without undoing anything.
  AnadirBloque(dm, TTipoBloque::Aulas, b);
  // Cancel: nothing more is done; the real table is untouched.
  dm.TablaAula.FlushBuffers();
  EXPECT_EQ(Bytes(archivo), antes);
  std::string aviso;
  ASSERT_TRUE(AceptarBloques(dm, TTipoBloque::Aulas, &aviso)) << aviso;
  dm.CerrarTablas();
  const auto filas = dbfread::LeerConDbfread(archivo);
  // ID and N are independent. Slot 1 is held by the model, so the new rooms get IDs 2 and 3, while
  // N simply goes on in tens after the existing 10, with 20 and 30.
  for (const char* x : {"R|1|ABREV|\"Au02\"", "R|1|ID|2.0", "R|1|N|20.0", "R|2|ABREV|\"Au03\"",
                        "R|2|ID|3.0", "R|2|N|30.0", "R|2|EDIFICIO|\"B\"", "R|2|MAXALUM|30.0"})
    EXPECT_NE(std::find(filas.begin(), filas.end(), x), filas.end())
        << x << "\n" << ::testing::PrintToString(filas);
}

TEST_F(Bloques, TheGridRefusesARepeatedAbbreviationButLetsOneOfTheTableUpdateIt) {
  Aula(0, "Au01", "Aula 1");
  Aula(1, "Au02", "Aula 2");
  PrepararListaBloques(dm, TTipoBloque::Aulas);
  TTable& l = dm.TablaAulaTemp;
  // An abbreviation is compared with the other rows of the list. Au01 is therefore refused in a
  // new row but accepted when the row that already has it is edited.
  struct Caso {
    const char* abrev;
    bool nueva;
    const char* mensaje;
  } casos[] = {{"Au01", true, "Esa abreviatura ya existe."},  // the list holds it
               {"", true, "Escriba la abreviatura."},
               {"Au09", true, ""},
               {"Au01", false, ""}};  // the copied row keeps its own
  for (const Caso& c : casos) {
    if (c.nueva) {
      ASSERT_TRUE(l.Append());
    } else {
      l.First();
      l.Edit();
    }
    l.FieldByName("ABREV").SetAsString(c.abrev);
    EXPECT_EQ(ErrorFilaBloques(l), c.mensaje) << c.abrev;
    // Only the accepted new row is posted. The others are cancelled, so they neither stay in the
    // list nor affect the next case.
    if (std::string(c.mensaje).empty() && c.nueva) {
      ASSERT_TRUE(l.Post());
    } else {
      l.Cancel();
    }
  }
  // Au09 is now in the list: typing it again is refused too.
  ASSERT_TRUE(l.Append());
  l.FieldByName("ABREV").SetAsString("Au09");
  EXPECT_EQ(ErrorFilaBloques(l), "Esa abreviatura ya existe.");
  l.Cancel();
  // Au02 taken out of the list and typed again with another name: the row
  // goes, and OK writes its values over the real Au02 (no new room).
  for (l.First(); !l.Eof() && l.FieldByName("ABREV").AsString() != "Au02";) l.Next();
  ASSERT_FALSE(l.Eof());
  ASSERT_TRUE(l.Delete());
  ASSERT_TRUE(l.Append());
  l.FieldByName("ABREV").SetAsString("Au02");
  l.FieldByName("NOMBRE").SetAsString("Laboratorio");
  EXPECT_EQ(ErrorFilaBloques(l), "");
  ASSERT_TRUE(l.Post());
  std::string aviso;
  ASSERT_TRUE(AceptarBloques(dm, TTipoBloque::Aulas, &aviso)) << aviso;
  EXPECT_EQ(Columna(dm.TablaAula, "ABREV"), (std::vector<std::string>{"Au01", "Au02", "Au09"}));
  EXPECT_EQ(Columna(dm.TablaAula, "NOMBRE"),
            (std::vector<std::string>{"Aula 1", "Laboratorio", ""}));
  // Au02 keeps ID 1, so lines that refer to that room still find it. Au09 is the only new room and
  // takes the next free slot, 2.
  EXPECT_EQ(Columna(dm.TablaAula, "ID"), (std::vector<std::string>{"0", "1", "2"}));
}

// A table that holds an abbreviation twice (an error the checks list):
// opened and confirmed, each room keeps its own values.
TEST_F(Bloques, OkKeepsBothRowsOfAnAbbreviationTheTableHoldsTwice) {
  Aula(0, "Au01", "Aula 1");
  Aula(1, "Au01", "Laboratorio");
  Aula(2, "Au02", "Aula 2");
  PrepararListaBloques(dm, TTipoBloque::Aulas);
  std::string aviso;
  ASSERT_TRUE(AceptarBloques(dm, TTipoBloque::Aulas, &aviso)) << aviso;
  // A multiset ignores the order but counts repeats: if one room's values were written over the
  // other's, the same entry would appear twice and the comparison would fail.
  std::multiset<std::string> filas;
  for (dm.TablaAula.First(); !dm.TablaAula.Eof(); dm.TablaAula.Next())
    filas.insert(dm.TablaAula.FieldByName("ABREV").AsString() + "|" +
                 dm.TablaAula.FieldByName("NOMBRE").AsString());
  EXPECT_EQ(filas, (std::multiset<std::string>{"Au01|Aula 1", "Au01|Laboratorio", "Au02|Aula 2"}));
}

// The lone unnamed row a new timetable starts with goes when the dialog
// opens, through the data module's deletion: Cancel (nothing more done)
// does not bring it back; a row in use goes only when the user agrees,
// who is then told the lines left without it.
TEST_F(Bloques, TheLoneStartingRowGoesOnOpening) {
  // The four cases are an unnamed row not in use, a named one, and an unnamed one in use with each
  // answer. Only a missing name makes the row a candidate; a named room stays without any question
  // being asked.
  struct Caso {
    const char* nombre;
    bool usada;
    int respuesta;  // to the question, when asked
    bool borrada;
  } casos[] = {{"", false, 0, true},
               {"Gimnasio", false, 0, false},
               {"", true, plat::IDNO, false},
               {"", true, plat::IDYES, true}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.nombre) + (c.usada ? " used" : "") + " " +
                 std::to_string(c.respuesta));
    dm.TablaAula.Close();
    dm.VaciarTabla(dm.TablaAula);
    dm.TablaAula.Open();
    Aulas[0].Id = 0;
    plat::CopiarCampo(Aulas[0].Abrev, "10");
    Fila(dm.TablaAula, {{"N", "10"}, {"ID", "0"}, {"ABREV", "10"}, {"NOMBRE", c.nombre}});
    NumLineas = c.usada ? 1 : 0;
    LineasAsig[0].Id = c.usada ? 0 : NINGUNO;
    LineasAsig[0].IdAula = c.usada ? 0 : NINGUNO;
    ui.mensajes.clear();
    // An answer is queued only when a question is expected, so none is left waiting for the next
    // case.
    if (c.respuesta) ui.Responder(c.respuesta);
    PrepararListaBloques(dm, TTipoBloque::Aulas);
    const bool sinAula = c.usada && c.borrada;
    // No message when the row is not in use, one question when the answer is no, and two messages
    // when it is yes: the question and then the list of lines left without a room.
    EXPECT_EQ(ui.mensajes.size(), (c.respuesta ? 1u : 0u) + (sinAula ? 1u : 0u));
    if (sinAula && !ui.mensajes.empty()) {
      EXPECT_EQ(ui.mensajes.back().texto.rfind("Estas l\xC3\xADneas se quedan sin aula:", 0), 0u)
          << ui.mensajes.back().texto;
    }
    EXPECT_EQ(dm.TablaAula.RecordCount(), c.borrada ? 0 : 1);
    EXPECT_EQ(Lista(TTipoBloque::Aulas).size(), c.borrada ? 0u : 1u);
    // The deletion has to free the model slot as well as the row, otherwise the number could not
    // be given to a new room.
    EXPECT_EQ(Aulas[0].Id, c.borrada ? NINGUNO : 0);
  }
  // The invented line is taken out of the global model before the fixture closes.
  NumLineas = 0;
  LineasAsig[0].Id = NINGUNO;
}

// The block itself carries no daily hours: the new rows take the general limits, 6 and 2 here,
// while the department comes from the block.
TEST_F(Bloques, TeachersTakeTheirDepartmentAndTheGeneralDailyHours) {
  MaxHorasDia = 6;
  MinHorasDia = 2;
  PrepararListaBloques(dm, TTipoBloque::Profes);
  TBloque b;
  b.depart = W("Matemáticas");
  b.nombre = W("Profesor Matemáticas");
  b.abrev = "Ma";
  b.numero = 2;
  EXPECT_EQ(AnadirBloque(dm, TTipoBloque::Profes, b), 2);
  TTable& l = dm.TablaProfTemp;
  l.First();
  EXPECT_EQ(l.FieldByName("ABREV").AsString(), "Ma01");
  EXPECT_EQ(l.FieldByName("NOMBRE").AsString(), W("Profesor Matemáticas 1"));
  EXPECT_EQ(l.FieldByName("DEPART").AsString(), W("Matemáticas"));
  EXPECT_EQ(l.FieldByName("MAXHDIA").AsInteger(), 6);
  EXPECT_EQ(l.FieldByName("MINHDIA").AsInteger(), 2);
  ASSERT_TRUE(AceptarBloques(dm, TTipoBloque::Profes));
  EXPECT_EQ(Columna(dm.TablaProf, "ABREV"), (std::vector<std::string>{"Ma01", "Ma02"}));
  // OK writes the teachers only: the department is recorded as each row is
  // posted (by the dialog), not here.
  dm.TablaDepart.Refresh();
  EXPECT_FALSE(dm.TablaDepart.FindKey({TValor(W("Matemáticas"))}));
}

// Five calls leave two rows: the repeated department is recognised, and both the empty text and
// the one made of spaces are ignored. Callers can therefore pass on whatever a row holds without
// checking it.
TEST_F(Bloques, ADepartmentIsRecordedOnceAndABlankOneNever) {
  for (const char* d : {"Matemáticas", "Matemáticas", "", "   ", "Lengua"})
    AnotarDepartamento(dm, W(d));
  EXPECT_EQ(Columna(dm.TablaDepart, "DEP"), (std::vector<std::string>{"Lengua", W("Matemáticas")}));
}

TEST_F(Bloques, AFullTableIsReportedAndWhatFitsIsWritten) {
  // Leaves slot 500 as the only free one, with the table itself empty: it is the model's slots,
  // and not the number of rows, that decide whether there is room.
  for (int32_t i = 0; i < MaxAulas; ++i) Aulas[i].Id = i == 500 ? NINGUNO : i;
  PrepararListaBloques(dm, TTipoBloque::Aulas);
  TBloque b;
  b.nombre = "Aula";
  b.abrev = "Au";
  b.numero = 3;
  AnadirBloque(dm, TTipoBloque::Aulas, b);
  std::string aviso;
  // Of the three rooms one is written, with ID 500, and the result is false because the other two
  // did not fit. As with the groups, false can go together with a changed table.
  EXPECT_FALSE(AceptarBloques(dm, TTipoBloque::Aulas, &aviso));
  EXPECT_EQ(aviso.rfind(W("La tabla está llena"), 0), 0u);
  EXPECT_EQ(Columna(dm.TablaAula, "ID"), (std::vector<std::string>{"500"}));
}

}  // namespace

}  // namespace prueba_plantillas
