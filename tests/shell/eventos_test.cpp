// Record events of the working tables: defaults and slots of new rows,
// freeing of deleted rows, the questions and cascades of deleted names, and
// the duplicate checks of the template tables.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "model/K.h"
#include "platform/dbase/Dbase.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_eventos {

using namespace plat::dbase;

namespace {

// The data frame as the events see it: scripted filters and tab, and a
// record of what it was asked to do. Reading a row fills the model record
// the way the frame's readers do (id, N and abbreviation are enough here).
struct MarcoFalso : TEnlaceMarcoDatos {
  // A filter missing from the map reads as empty text, which the events take as no filter.
  std::map<TFiltroMarco, std::string> filtros;
  TPestanaMarco pestana = TPestanaMarco::Otra;
  std::string lflex;
  std::vector<std::string> llamadas;
  // Starts at -2 so that a refresh that never came can be told from one that saw -1, the value
  // AltaEnCurso has when no new row is under way.
  int32_t altaAlActualizar = -2;

  std::string TextoFiltro(TFiltroMarco f) const override {
    auto it = filtros.find(f);
    return it == filtros.end() ? std::string() : it->second;
  }
  TPestanaMarco PestanaActiva() const override { return pestana; }
  std::string TextoLFlex() const override { return lflex; }
  // Copies AltaEnCurso at the moment of the call, because by the time the test looks the event has
  // already finished.
  void ActualizarPreferencias() override {
    llamadas.push_back("ActualizarPreferencias");
    altaAlActualizar = DataMod->AltaEnCurso;
  }
  // Reads the row the table stands on into the given slot. The count only grows and follows the
  // highest slot: reading slot 4 makes it at least 5, while reading slot 0 afterwards leaves it
  // alone.
  static void Leer(TTable& t, TEntidad* arr, int32_t slot, int32_t& num) {
    arr[slot].Id = slot;
    arr[slot].N = static_cast<int32_t>(t.FieldByName("N").AsInteger());
    plat::CopiarCampo(arr[slot].Abrev, t.FieldByName("ABREV").AsString());
    if (num < slot + 1) num = slot + 1;
  }
  // The slot is part of the logged text, so a test can check which record was read and not just
  // that one was.
  void LeerProf(int32_t s) override {
    llamadas.push_back("LeerProf " + std::to_string(s));
    Leer(DataMod->TablaProf, Profes, s, NumProfes);
  }
  void LeerGrup(int32_t s) override {
    llamadas.push_back("LeerGrup " + std::to_string(s));
    Leer(DataMod->TablaGrup, Grupos, s, NumGrupos);
  }
  void LeerAula(int32_t s) override {
    llamadas.push_back("LeerAula " + std::to_string(s));
    Leer(DataMod->TablaAula, Aulas, s, NumAulas);
  }
  // The rewrite closes the subject-line objects, as the frame's does.
  void GrabarAsig() override {
    llamadas.push_back("GrabarAsig");
    DataMod->TablaAsigEstruct.Close();
  }
  void GrabarAsigProf() override { llamadas.push_back("GrabarAsigProf"); }
  void TotalesDepart() override { llamadas.push_back("TotalesDepart"); }
  bool Llamado(const std::string& s) const {
    return std::find(llamadas.begin(), llamadas.end(), s) != llamadas.end();
  }
};

// A byte image of the model, to show that a refused event changed nothing.
std::string Modelo() {
  // Two images are equal only if no copied byte changed. Of the larger arrays just the front is
  // copied, for instance 50 lines and 50 sessions, so tests that compare images should keep their
  // data in the low slots.
  std::string m;
  auto anadir = [&m](const void* p, std::size_t n) {
    m.append(static_cast<const char*>(p), n);
  };
  anadir(NomAsig, sizeof(TNomAsig) * MaxNomAsig);
  anadir(Profes, sizeof(TEntidad) * MaxProfes);
  anadir(Grupos, sizeof(TEntidad) * MaxGrupos);
  anadir(Aulas, sizeof(TEntidad) * MaxAulas);
  anadir(LineasAsig, sizeof(TLineaAsig) * 50);
  anadir(Sesiones, sizeof(TSesion) * 50);
  anadir(FilasAsigProf, sizeof(TAsigProf) * 50);
  anadir(OcupacionProfes, sizeof(int32_t) * 4 * NumMarcos * PosicionesSemana);
  anadir(OcupacionGrupos, sizeof(int32_t) * 4 * NumMarcos * PosicionesSemana);
  anadir(OcupacionAulas, sizeof(int32_t) * 4 * CapasAula * PosicionesSemana);
  // The counts are added too, since a wrong count with untouched records would not show in the
  // arrays.
  for (int32_t n : {NumNomAsig, NumProfes, NumGrupos, NumAulas, NumLineas, NumAsigProf,
                    UltimaSesion})
    anadir(&n, sizeof n);
  return m;
}

// Runs the record events of a real data module on tables in a temporary folder, with a false frame
// and scripted message boxes around it. Tests fill the model and the tables through the helpers,
// trigger an event with Append, Post or Delete, and then look at the row, the model, the frame's
// log and the two change counters.
class Eventos : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    CargarTitulosMensaje();
    // The former link is kept so that TearDown can put it back.
    previo_ = InstalarEnlaceMarcoDatos(&marco);
    ASSERT_TRUE(ReiniciarTablas(dm, dir.ruta()));
    // Cleared last, so that the counters show only what the test itself causes.
    CambiosPestana = CambiosSinValidar = 0;
  }
  // The tables are closed while the frame is still linked, and the link is restored before marco
  // is destroyed; otherwise the global would point to a dead object in the next test.
  void TearDown() override {
    dm.CerrarTablas();
    InstalarEnlaceMarcoDatos(previo_);
    LiberarMemoria();
    NoNuevosNombres = 0;
    CambiosPestana = CambiosSinValidar = 0;
    SolucionModificada = 0;
  }

  // A row written by code: no event defaults.
  void Fila(TTable& t, std::initializer_list<std::pair<const char*, std::string>> v) {
    // While this flag is set the working tables' new-row events leave the row alone, so it holds
    // just the fields given here. It is lowered after Post so that later rows made by the test get
    // their defaults.
    dm.RellenandoTablas = 1;
    ASSERT_TRUE(t.Append());
    for (const auto& [campo, valor] : v) t.FieldByName(campo).SetAsString(valor);
    ASSERT_TRUE(t.Post());
    dm.RellenandoTablas = 0;
  }
  // An entity in the model and in its table.
  void Entidad(TTable& t, TEntidad* arr, int32_t& num, int32_t id, const char* abrev) {
    // Model and table must agree on slot and N: id 0 gets N 10 and id 1 gets N 20, the same
    // spacing the events use for new teachers.
    arr[id].Id = id;
    arr[id].N = (id + 1) * 10;
    plat::CopiarCampo(arr[id].Abrev, abrev);
    if (num < id + 1) num = id + 1;
    Fila(t, {{"N", std::to_string((id + 1) * 10)}, {"ID", std::to_string(id)}, {"ABREV", abrev}});
  }
  // A subject line in the model (its table row is not needed by the events).
  static void Linea(int32_t i, int32_t asig, int32_t grupo, int32_t prof, int32_t aula) {
    // The names are fixed texts that need not match any entity; the events find uses through the
    // Id fields. A test sees a cleared name by its text turning to "-" or blank.
    TLineaAsig& l = LineasAsig[i];
    l.Id = i;
    l.IdAsig = asig;
    l.IdGrupo = grupo;
    l.IdProf = prof;
    l.IdAula = aula;
    plat::CopiarCampo(l.Asig, "MAT");
    plat::CopiarCampo(l.Grup, "G");
    plat::CopiarCampo(l.Prof, "P");
    plat::CopiarCampo(l.Aula[0], "A");
    if (NumLineas < i + 1) NumLineas = i + 1;
  }
  // A one-hour unit of its own ring.
  static void Unidad(int32_t s, int32_t linea, int32_t grupo, int32_t prof, int32_t aula) {
    // Pointing Siguiente at itself closes a ring of one, so the unit is a lesson on its own. It
    // starts unplaced, at -1. UltimaSesion is the highest index in use and not a count.
    TSesion& x = Sesiones[s];
    x.Linea = linea;
    x.Asig = 0;
    x.Grupo = grupo;
    x.Prof = prof;
    x.Aula = aula;
    x.Duracion = 2;
    x.Posicion = -1;
    x.Siguiente = s;
    if (s > UltimaSesion) UltimaSesion = s;
  }
  // Positions the table on the row whose ABREV is `abrev`.
  static void IrA(TTable& t, const std::string& abrev) {
    // Stops with the table on the first match, where the following Delete acts. Running off the
    // end is reported as a failure, because otherwise the wrong row would be deleted.
    for (t.First(); !t.Eof(); t.Next())
      if (t.FieldByName("ABREV").AsString() == abrev) return;
    FAIL() << abrev;
  }

  // The declaration order matters: dm is built from dir's path, so dir must come first, and
  // members are destroyed in reverse, so dm goes before the frame and the folder.
  TempDir dir;
  plat::UiDePrueba ui;
  MarcoFalso marco;
  TDataMod dm{dir.ruta()};
  TEnlaceMarcoDatos* previo_ = nullptr;
};

// ---------------------------------------------------------------- new teachers, groups, classrooms

TEST_F(Eventos, FirstTeacherGetsN10AndTheDefaultsOfANewTimetable) {
  // Append alone does the whole job for a teacher: the event fills in the defaults, posts the row,
  // has the frame read it into the model and refreshes the preferences.
  TTable& t = dm.TablaProf;
  t.Open();
  ASSERT_TRUE(t.Append());
  EXPECT_EQ(t.State(), TDataSetState::dsBrowse);  // posted by the event
  EXPECT_EQ(t.RecordCount(), 1);
  // An empty model gives N 10 and slot 0; the abbreviation starts as the text of N, so the row has
  // a name before the user types one.
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 10);
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 0);
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), "10");
  EXPECT_EQ(t.FieldByName("MAXHDIA").AsInteger(), 5);
  EXPECT_EQ(t.FieldByName("MINHDIA").AsInteger(), 2);
  // Both grids start with 200 dots; the dot is also the mark a freed teacher's cells go back to.
  EXPECT_EQ(t.FieldByName("CUAD1").AsString(), std::string(200, '.'));
  EXPECT_EQ(t.FieldByName("CUAD2").AsString(), std::string(200, '.'));
  // The preferences window is refreshed once the model holds the teacher,
  // the new row stored: it shows his grid at once.
  EXPECT_EQ(marco.altaAlActualizar, -1);
  // The reading comes first, because the preferences window takes the teacher from the model.
  EXPECT_EQ(marco.llamadas, (std::vector<std::string>{"LeerProf 0", "ActualizarPreferencias"}));
  EXPECT_EQ(dm.AltaEnCurso, -1);
  EXPECT_EQ(CambiosPestana, 1);
  EXPECT_EQ(CambiosSinValidar, 1);
  EXPECT_EQ(NumProfes, 1);

  ASSERT_TRUE(t.Append());
  // The next N is the highest one plus ten, 10 + 10 = 20, while the slot goes up by just one.
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 20);
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), 1);
}

TEST_F(Eventos, NewGroupsAndClassroomsGetTheirOwnDefaults) {
  dm.TablaGrup.Open();
  ASSERT_TRUE(dm.TablaGrup.Append());
  EXPECT_EQ(dm.TablaGrup.FieldByName("BANDAH").AsString(), "0");
  EXPECT_EQ(dm.TablaGrup.FieldByName("MAXALUM").AsInteger(), 0);
  // The zero must really be stored: a blank field is not enough.
  EXPECT_FALSE(dm.TablaGrup.FieldByName("MAXALUM").IsNull());
  EXPECT_TRUE(marco.Llamado("LeerGrup 0"));

  // Classroom slots follow the highest N in use, not the row count.
  Aulas[3].Id = 3;
  // Only slot 3 is taken and its N is 70, so the new classroom gets N 70 + 10 = 80 but goes into
  // slot 0, the first free one.
  Aulas[3].N = 70;
  dm.TablaAula.Open();
  ASSERT_TRUE(dm.TablaAula.Append());
  EXPECT_EQ(dm.TablaAula.FieldByName("N").AsInteger(), 80);
  EXPECT_EQ(dm.TablaAula.FieldByName("ID").AsInteger(), 0);
  EXPECT_EQ(dm.TablaAula.FieldByName("ABREV").AsString(), "80");
  // Classrooms have no BANDAH field, so the default given to groups must not be attempted on them.
  EXPECT_TRUE(dm.TablaAula.FindField("BANDAH") == nullptr);
  EXPECT_TRUE(marco.Llamado("LeerAula 0"));
}

TEST_F(Eventos, RowsWrittenByCodeGetNoDefaultsAndReserveNothing) {
  dm.TablaProf.Open();
  dm.RellenandoTablas = 1;
  // Both flags are set together to show which one wins: protection refuses the user's new rows but
  // must not stop the frame from filling its tables.
  NoNuevosNombres = 1;  // the frame still writes its tables
  ASSERT_TRUE(dm.TablaProf.Append());
  // Still inserting, with N blank: the event returned without setting or posting anything.
  EXPECT_EQ(dm.TablaProf.State(), TDataSetState::dsInsert);
  EXPECT_TRUE(dm.TablaProf.FieldByName("N").IsNull());
  dm.TablaProf.FieldByName("ABREV").SetAsString("P");
  ASSERT_TRUE(dm.TablaProf.Post());
  EXPECT_TRUE(marco.llamadas.empty());
  EXPECT_EQ(CambiosSinValidar, 0);
}

// With names protected, new and deleted subject names, teachers, groups and
// classrooms are refused without a word; subject lines are not protected.
TEST_F(Eventos, ProtectedNamesRefuseNewAndDeletedRowsSilently) {
  dm.TablaProf.Open();
  dm.TablaNomAsg.Open();
  dm.TablaAula.Open();
  // Fila raises RellenandoTablas, but the classroom is added before protection anyway, so that
  // there is a row whose deletion can be refused.
  Entidad(dm.TablaAula, Aulas, NumAulas, 0, "A1");
  NoNuevosNombres = 1;
  // Taken after the set-up, so any difference comes from the refused events.
  const std::string antes = Modelo();
  EXPECT_FALSE(dm.TablaProf.Append());
  EXPECT_FALSE(dm.TablaNomAsg.Append());
  EXPECT_EQ(dm.TablaProf.RecordCount(), 0);
  EXPECT_EQ(dm.TablaNomAsg.RecordCount(), 0);
  dm.TablaAula.First();
  EXPECT_FALSE(dm.TablaAula.Delete());
  EXPECT_EQ(dm.TablaAula.RecordCount(), 1);
  EXPECT_EQ(Modelo(), antes);
  EXPECT_TRUE(ui.mensajes.empty());

  dm.TablaAsig.Open();
  ASSERT_TRUE(dm.TablaAsig.Append());
  ASSERT_TRUE(dm.TablaAsig.Post());
  ASSERT_EQ(dm.TablaAsig.RecordCount(), 1);
  dm.TablaAsig.First();
  EXPECT_TRUE(dm.TablaAsig.Delete());
  EXPECT_EQ(dm.TablaAsig.RecordCount(), 0);
}

TEST_F(Eventos, NoFreeSlotDiscardsTheNewRow) {
  // A slot counts as taken when its Id is set, so filling the Ids is enough to leave no room;
  // NumProfes is not touched.
  for (int i = 0; i < MaxProfes; ++i) Profes[i].Id = i;
  dm.TablaProf.Open();
  Fila(dm.TablaProf, {{"N", "1"}, {"ABREV", "P"}});
  EXPECT_FALSE(dm.TablaProf.Append());
  // The half-made row is gone and the table is browsing again, with only the earlier row left and
  // no new row under way.
  EXPECT_EQ(dm.TablaProf.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(dm.TablaProf.RecordCount(), 1);
  EXPECT_EQ(dm.AltaEnCurso, -1);

  for (int i = 0; i < MaxLineas; ++i) LineasAsig[i].Id = i;
  dm.TablaAsig.Open();
  EXPECT_FALSE(dm.TablaAsig.Append());
  EXPECT_EQ(dm.TablaAsig.RecordCount(), 0);
  // Neither failed attempt may count as a change.
  EXPECT_EQ(CambiosSinValidar, 0);
}

// ---------------------------------------------------------------- other new rows

TEST_F(Eventos, NewSubjectNameReservesItsSlotAndTakesItsColour) {
  // Slot 0 is taken, so the new name gets slot 1. Its N goes up by one, from 1 to 2, and not by
  // ten as for teachers, and the background colour is picked by that N.
  NomAsig[0].Id = 0;
  dm.TablaNomAsg.Open();
  Fila(dm.TablaNomAsg, {{"N", "1"}, {"ID", "0"}, {"ABREV", "MAT"}});
  ASSERT_TRUE(dm.TablaNomAsg.Append());
  // Unlike a new teacher, the row is not posted by the event; it waits for the user to type.
  EXPECT_EQ(dm.TablaNomAsg.State(), TDataSetState::dsInsert);
  EXPECT_EQ(dm.NuevoN, 2);
  EXPECT_EQ(dm.TablaNomAsg.FieldByName("N").AsInteger(), 2);
  EXPECT_EQ(dm.TablaNomAsg.FieldByName("ID").AsInteger(), 1);
  EXPECT_EQ(dm.TablaNomAsg.FieldByName("POND").AsInteger(), 1);
  EXPECT_EQ(dm.TablaNomAsg.FieldByName("COLORFONDO").AsString(), std::to_string(ColorIndice(2)));
  EXPECT_EQ(dm.TablaNomAsg.FieldByName("ESTILOFOND").AsInteger(), 4);
  EXPECT_EQ(dm.TablaNomAsg.FieldByName("COLORFUENT").AsString(), "0");
  EXPECT_EQ(CambiosPestana, 1);
  // An unposted subject name marks the tab as changed but leaves nothing to validate yet.
  EXPECT_EQ(CambiosSinValidar, 0);
  EXPECT_EQ(dm.AltaEnCurso, -1);
  // Untouched defaults are not an edit: moving away drops the row.
  dm.TablaNomAsg.First();
  EXPECT_EQ(dm.TablaNomAsg.RecordCount(), 1);
}

struct CasoFiltro {
  const char* nombre;
  std::map<TFiltroMarco, std::string> filtros;
  // Type given to connection 12 before the append: with 1 the number goes to NCONFLEX and with 0
  // to NCON.
  int32_t tipoConexion12;
  // Fields left out are expected blank, except ASIG, which is expected to hold its default ".".
  std::map<std::string, std::string> esperado;  // field -> text ("" blank)
};

// GoogleTest finds this by overload and prints the case name instead of the bytes of the struct.
void PrintTo(const CasoFiltro& c, std::ostream* os) { *os << c.nombre; }

class FiltrosLinea : public Eventos, public ::testing::WithParamInterface<CasoFiltro> {};

TEST_P(FiltrosLinea, ANewLineLandsInsideTheFilterInForce) {
  const CasoFiltro& c = GetParam();
  // Filters and connection type have to be in place before Append, since the event reads them
  // while the row is being made.
  marco.filtros = c.filtros;
  Conexiones[12].Tipo = c.tipoConexion12;
  dm.TablaAsig.Open();
  ASSERT_TRUE(dm.TablaAsig.Append());
  EXPECT_EQ(dm.TablaAsig.FieldByName("ID").AsInteger(), 0);
  EXPECT_EQ(dm.TablaAsig.FieldByName("N").AsInteger(), 1);
  for (const char* campo : {"ASIG", "PROF", "GRUP", "AULA0", "NCON", "NCONFLEX"}) {
    auto it = c.esperado.find(campo);
    // Comparing through std::string compares the text; two char pointers would compare addresses.
    const std::string esperado = it == c.esperado.end() ? (campo == std::string("ASIG") ? "." : "")
                                                        : it->second;
    EXPECT_EQ(dm.TablaAsig.FieldByName(campo).AsString(), esperado) << campo;
  }
  EXPECT_EQ(CambiosPestana, 1);
  EXPECT_EQ(CambiosSinValidar, 1);
}

// Blank filter text sets nothing, and spaces around a number are dropped, so " 12 " becomes 12.
// Connections 0, 1000 and 12a are no usable numbers and leave both connection fields blank. The
// case names become part of the test names, so they must hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Eventos, FiltrosLinea,
    ::testing::Values(
        CasoFiltro{"Teacher", {{TFiltroMarco::Prof, "PEPE"}}, 0, {{"PROF", "PEPE"}}},
        CasoFiltro{"BlanksSetNothing", {{TFiltroMarco::Prof, "   "}}, 0, {}},
        CasoFiltro{"Classroom", {{TFiltroMarco::Aula, "A1"}}, 0, {{"AULA0", "A1"}}},
        CasoFiltro{"SubjectAndGroup",
                   {{TFiltroMarco::Asig, "MAT"}, {TFiltroMarco::Grup, "1A"}},
                   0,
                   {{"ASIG", "MAT"}, {"GRUP", "1A"}}},
        CasoFiltro{"FlexibleConnection", {{TFiltroMarco::Conex, "12"}}, 1, {{"NCONFLEX", "12"}}},
        CasoFiltro{"OrdinaryConnection", {{TFiltroMarco::Conex, " 12 "}}, 0, {{"NCON", "12"}}},
        CasoFiltro{"ConnectionZero", {{TFiltroMarco::Conex, "0"}}, 1, {}},
        CasoFiltro{"Connection1000", {{TFiltroMarco::Conex, "1000"}}, 1, {}},
        CasoFiltro{"ConnectionNotANumber", {{TFiltroMarco::Conex, "12a"}}, 1, {}}),
    [](const auto& i) { return std::string(i.param.nombre); });

// With one line already stored, the append also moves the table to the index by N. That change of
// order posts the pending row, so the defaults have to be set before it.
TEST_F(Eventos, ASecondNewLineIsPostedWhenTheTableTurnsToRowOrder) {
  dm.TablaAsig.Open();
  Fila(dm.TablaAsig, {{"N", "1"}, {"ID", "0"}, {"ASIG", "MAT"}});
  LineasAsig[0].Id = 0;
  ASSERT_TRUE(dm.TablaAsig.Append());
  EXPECT_EQ(dm.NuevoN, 2);
  EXPECT_EQ(dm.TablaAsig.IndexName(), "N");
  // Changing the order posts the pending row with its defaults.
  EXPECT_EQ(dm.TablaAsig.RecordCount(), 2);
  // The table still stands on the new row after the reordering: slot 0 was taken, so the line got
  // ID 1.
  EXPECT_EQ(dm.TablaAsig.FieldByName("ID").AsInteger(), 1);
  EXPECT_EQ(dm.AltaEnCurso, -1);
}

// What the frame shows when a line is added in the structure view: the tab, the text telling
// flexible connections apart, and the fields the new line should receive.
struct CasoVista {
  const char* nombre;
  TPestanaMarco pestana;
  std::string lflex;
  std::map<std::string, std::string> esperado;
};

void PrintTo(const CasoVista& c, std::ostream* os) { *os << c.nombre; }

class VistaLinea : public Eventos, public ::testing::WithParamInterface<CasoVista> {};

TEST_P(VistaLinea, ANewLineOfTheShownEntityNamesIt) {
  const CasoVista& c = GetParam();
  dm.TablaProf.Open();
  dm.TablaAula.Open();
  dm.TablaConex.Open();
  // Each table is left on the row just written, and that current row is the entity whose name the
  // new line takes.
  Fila(dm.TablaProf, {{"N", "10"}, {"ABREV", "PEPE"}});
  Fila(dm.TablaAula, {{"N", "0"}, {"ID", "29998"}, {"ABREV", "*"}});
  Fila(dm.TablaConex, {{"ABREV", "7"}});
  marco.pestana = c.pestana;
  marco.lflex = c.lflex;
  // The view uses the N already prepared here and must not advance it, as the check after the loop
  // confirms.
  dm.NuevoN = 4;
  TTable& t = dm.TablaAsigEstruct;
  t.Open();
  int cambios = 0;
  t.OnDataChange = [&cambios](TTable&, TField*) { ++cambios; };
  // Kept to compare after the append, since an empty view must not switch to another index.
  const std::string orden = t.IndexName();
  ASSERT_TRUE(t.Append());
  // A view with no lines has no order to keep: the new line waits, not
  // stored, until something is typed into it.
  EXPECT_EQ(t.IndexName(), orden);
  EXPECT_EQ(t.State(), TDataSetState::dsInsert);
  EXPECT_EQ(t.RecordCount(), 0);
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 4);
  EXPECT_EQ(t.FieldByName("ASIG").AsString(), ".");
  for (const char* campo : {"PROF", "AULA0", "AULAN", "NCON", "NCONFLEX"}) {
    auto it = c.esperado.find(campo);
    EXPECT_EQ(t.FieldByName(campo).AsString(), it == c.esperado.end() ? "" : it->second)
        << campo;
  }
  EXPECT_EQ(dm.NuevoN, 4);
  // If the event switches the controls off while it works, they must be on again when it ends.
  EXPECT_FALSE(t.ControlsDisabled());
}

// Only the table of the active tab supplies a name. For the "*" classroom both the abbreviation
// and its ID 29998 are written, and the text FLEXIBLE decides between NCONFLEX and NCON for the
// same connection 7.
INSTANTIATE_TEST_SUITE_P(
    Eventos, VistaLinea,
    ::testing::Values(
        CasoVista{"Teachers", TPestanaMarco::Profes, "", {{"PROF", "PEPE"}}},
        CasoVista{"SeveralClassrooms", TPestanaMarco::Aulas, "",
                  {{"AULA0", "*"}, {"AULAN", "29998"}}},
        CasoVista{"FlexibleConnection", TPestanaMarco::Conex, "FLEXIBLE", {{"NCONFLEX", "7"}}},
        CasoVista{"Connection", TPestanaMarco::Conex, "", {{"NCON", "7"}}},
        CasoVista{"OtherTab", TPestanaMarco::Otra, "", {}}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(Eventos, NewAssignmentDepartmentLineAndConcertType) {
  // The model has slot 0 taken while the table is empty, so the new row gets ID 1 but N 1: the two
  // numbers come from different places.
  FilasAsigProf[0].Id = 0;
  dm.TablaNomAsgList.Open();
  dm.TablaAsigProf.Open();
  ASSERT_TRUE(dm.TablaAsigProf.Append());
  EXPECT_EQ(dm.TablaAsigProf.FieldByName("ID").AsInteger(), 1);
  EXPECT_EQ(dm.TablaAsigProf.FieldByName("N").AsInteger(), 1);
  EXPECT_EQ(dm.TablaAsigProf.FieldByName("ASIG").AsString(), ".");
  EXPECT_EQ(CambiosSinValidar, 1);

  dm.TablaDepart.Open();
  // This department is the current row, and the new line below takes its DEPART from it.
  Fila(dm.TablaDepart, {{"DEP", "Ciencias"}});
  dm.TablaAsigDepart.Open();
  // Even when NuevoN stands at 0, the first department line is numbered 1.
  dm.NuevoN = 0;
  ASSERT_TRUE(dm.TablaAsigDepart.Append());
  // Its defaults set, not stored: untouched, it is given up when left.
  EXPECT_EQ(dm.TablaAsigDepart.State(), TDataSetState::dsInsert);
  // Defaults set by the event do not count as an edit; if they did, moving away below would store
  // an unwanted line.
  EXPECT_FALSE(dm.TablaAsigDepart.Modified());
  EXPECT_EQ(dm.TablaAsigDepart.FieldByName("N").AsInteger(), 1);
  EXPECT_TRUE(dm.TablaAsigDepart.FieldByName("MARCA").AsBoolean());
  EXPECT_EQ(dm.TablaAsigDepart.FieldByName("DEPART").AsString(), "Ciencias");
  EXPECT_EQ(dm.TablaAsigDepart.FieldByName("ASIG").AsString(), ".");
  dm.TablaAsigDepart.First();
  EXPECT_EQ(dm.TablaAsigDepart.RecordCount(), 0);

  Conciertos[0].Id = 0;
  NumConciertos = 1;
  dm.TablaConcierto.Open();
  // Cleared because the assignment row above has already counted a change; a new concert type must
  // leave both counters at zero.
  CambiosPestana = CambiosSinValidar = 0;
  ASSERT_TRUE(dm.TablaConcierto.Append());
  EXPECT_EQ(dm.TablaConcierto.FieldByName("ID").AsInteger(), 1);
  // The count goes up as soon as the slot is reserved, before the row is posted.
  EXPECT_EQ(NumConciertos, 2);
  EXPECT_EQ(CambiosPestana + CambiosSinValidar, 0);
}

// ---------------------------------------------------------------- deleting rows

TEST_F(Eventos, DeletingLinesAssignmentsAndDepartmentLinesFreesTheirRecords) {
  // Two lines in the model but a single row in the table, with ID 1: the event must free the slot
  // named by ID and not the one that matches the row's position.
  Linea(0, 0, 0, 0, 0);
  Linea(1, 0, 0, 0, 0);
  dm.TablaAsig.Open();
  Fila(dm.TablaAsig, {{"N", "2"}, {"ID", "1"}});
  dm.TablaAsig.First();
  ASSERT_TRUE(dm.TablaAsig.Delete());
  EXPECT_EQ(LineasAsig[1].Id, NINGUNO);
  EXPECT_EQ(LineasAsig[1].IdProf, NINGUNO);
  EXPECT_EQ(LineasAsig[1].NCon, NINGUNO);
  EXPECT_EQ(LineasAsig[1].Asig[0], '\0');
  // Slot 1 was the last one, so the count falls from 2 to 1; slot 0 is still in use.
  EXPECT_EQ(NumLineas, 1);
  EXPECT_EQ(CambiosSinValidar, 1);

  FilasAsigProf[0].Id = 0;
  // A teacher in the middle of the row, to show that the whole array of teachers is cleared and
  // not just the Id.
  FilasAsigProf[0].IdProf[3] = 7;
  NumAsigProf = 1;
  dm.TablaAsigProf.Open();
  Fila(dm.TablaAsigProf, {{"N", "1"}, {"ID", "0"}});
  ASSERT_TRUE(dm.TablaAsigProf.Delete());
  EXPECT_EQ(FilasAsigProf[0].Id, NINGUNO);
  EXPECT_EQ(FilasAsigProf[0].IdProf[3], NINGUNO);
  EXPECT_EQ(NumAsigProf, 0);

  LineasDepart[2].Id = 2;
  // Only slot 2 is used although the count is 3. Freeing it brings the count to 0 and not to 2,
  // because trailing free slots are skipped down to the last one in use.
  NumLineasDepart = 3;
  dm.TablaAsigDepart.Open();
  Fila(dm.TablaAsigDepart, {{"N", "1"}, {"ID", "2"}});
  ASSERT_TRUE(dm.TablaAsigDepart.Delete());
  EXPECT_EQ(LineasDepart[2].Id, NINGUNO);
  EXPECT_EQ(NumLineasDepart, 0);
  // The department totals are worked out again, since the deleted line no longer adds to them.
  EXPECT_TRUE(marco.Llamado("TotalesDepart"));
}

// The row leaves the table, but an ID that names no slot must not be used as an index, so the
// model stays byte for byte the same.
TEST_F(Eventos, ARowWithABadIdFreesNothing) {
  Linea(0, 0, 0, 0, 0);
  dm.TablaAsig.Open();
  Fila(dm.TablaAsig, {{"N", "1"}, {"ID", "29999"}});
  const std::string antes = Modelo();
  ASSERT_TRUE(dm.TablaAsig.Delete());
  EXPECT_EQ(Modelo(), antes);
}

TEST_F(Eventos, DeletingASubjectNameLeavesItsSessionsPlacedWithoutASubject) {
  NomAsig[0].Id = 0;
  NomAsig[1].Id = 1;
  NumNomAsig = 2;
  Grupos[0].Id = Profes[0].Id = Aulas[0].Id = 0;
  NumGrupos = NumProfes = NumAulas = 1;
  // Line, assignment and session all point to subject 1, one for each place the deletion has to
  // clean.
  Linea(0, 1, 0, 0, 0);
  LineasAsig[0].IdActiv = 1;
  plat::CopiarCampo(LineasAsig[0].Activ, "MAT");
  FilasAsigProf[0].Id = 0;
  FilasAsigProf[0].IdAsig = 1;
  NumAsigProf = 1;
  Unidad(0, 0, 0, 0, 0);
  Sesiones[0].Asig = 1;
  // Placed at 3 so that the test can tell losing the subject from losing the place.
  ASSERT_EQ(PonerSesion(0, 3), 1);
  dm.TablaNomAsg.Open();
  Fila(dm.TablaNomAsg, {{"N", "2"}, {"ID", "1"}, {"ABREV", "MAT"}});
  ASSERT_TRUE(dm.TablaNomAsg.Delete());
  // Subject names are deleted without asking, even in use, while teachers, groups and classrooms
  // in use bring up a question.
  EXPECT_TRUE(ui.mensajes.empty());
  EXPECT_EQ(NomAsig[1].Id, NINGUNO);
  EXPECT_EQ(NumNomAsig, 1);
  // The name turns into "-" and not into blank, both as subject and as activity, and the Ids go to
  // NINGUNO.
  EXPECT_STREQ(LineasAsig[0].Asig, "-");
  EXPECT_EQ(LineasAsig[0].IdAsig, NINGUNO);
  EXPECT_STREQ(LineasAsig[0].Activ, "-");
  EXPECT_EQ(LineasAsig[0].IdActiv, NINGUNO);
  EXPECT_STREQ(FilasAsigProf[0].Asig, "-");
  EXPECT_EQ(FilasAsigProf[0].IdAsig, NINGUNO);
  EXPECT_EQ(Sesiones[0].Asig, NINGUNO);
  // Teacher, group and classroom are still valid, so there is no reason to unplace the session.
  EXPECT_EQ(Sesiones[0].Posicion, 3);
  EXPECT_EQ(marco.llamadas, (std::vector<std::string>{"GrabarAsig", "GrabarAsigProf"}));
  EXPECT_EQ(CambiosPestana, 1);
}

TEST_F(Eventos, DeletingAnUnusedTeacherAsksNothing) {
  dm.TablaProf.Open();
  Entidad(dm.TablaProf, Profes, NumProfes, 0, "P0");
  Entidad(dm.TablaProf, Profes, NumProfes, 1, "P1");
  // A leftover cell of the teacher's own grid: freeing the slot must empty it, or the next teacher
  // put there would look busy at position 5.
  Ocupacion(&Profes[1])[5] = 42;
  IrA(dm.TablaProf, "P1");
  ASSERT_TRUE(dm.TablaProf.Delete());
  EXPECT_TRUE(ui.mensajes.empty());
  EXPECT_EQ(Profes[1].Id, NINGUNO);
  EXPECT_EQ(Profes[1].Marcas[0], '.');
  EXPECT_EQ(Ocupacion(&Profes[1])[5], VACIO);
  EXPECT_EQ(NumProfes, 1);
  EXPECT_EQ(CambiosSinValidar, 1);
  // With no line using the teacher there is nothing to rewrite, so the tables stay as they are.
  EXPECT_FALSE(marco.Llamado("GrabarAsig"));
}

TEST_F(Eventos, TheUndeterminedRowsCannotBeDeleted) {
  dm.TablaProf.Open();
  dm.TablaAula.Open();
  // The "*" rows have ID 29998, which stands for no model slot. Their deletion is refused before
  // any question is asked, and a refused Delete leaves the row in its table.
  Fila(dm.TablaProf, {{"N", "0"}, {"ID", "29998"}, {"ABREV", "*"}});
  Fila(dm.TablaAula, {{"N", "0"}, {"ID", "29998"}, {"ABREV", "*"}});
  const std::string antes = Modelo();
  EXPECT_FALSE(dm.TablaProf.Delete());
  EXPECT_FALSE(dm.TablaAula.Delete());
  EXPECT_EQ(dm.TablaProf.RecordCount(), 1);
  EXPECT_EQ(dm.TablaAula.RecordCount(), 1);
  EXPECT_TRUE(ui.mensajes.empty());
  EXPECT_EQ(Modelo(), antes);
}

TEST_F(Eventos, DeletingAUsedTeacherAsksAndNoChangesNothing) {
  dm.TablaProf.Open();
  Entidad(dm.TablaProf, Profes, NumProfes, 0, "P0");
  Entidad(dm.TablaProf, Profes, NumProfes, 1, "P1");
  FilasAsigProf[0].Id = 0;
  // One cell of one assignment is enough for the teacher to count as used.
  FilasAsigProf[0].IdProf[2] = 1;
  plat::CopiarCampo(FilasAsigProf[0].Prof[2], "P1");
  NumAsigProf = 1;
  // Closing the box with Cancel has to count as No. The table is set on P1 again each time so that
  // both rounds try the same row.
  for (int respuesta : {plat::IDNO, plat::IDCANCEL}) {
    IrA(dm.TablaProf, "P1");
    const std::string antes = Modelo();
    CambiosSinValidar = 0;
    // The answer is queued before Delete because the question is asked, and answered, inside that
    // call.
    ui.Responder(respuesta);
    EXPECT_FALSE(dm.TablaProf.Delete());
    EXPECT_EQ(dm.TablaProf.RecordCount(), 2);
    EXPECT_EQ(Modelo(), antes);
    EXPECT_EQ(CambiosSinValidar, 0);
  }
  ASSERT_EQ(ui.mensajes.size(), 2u);
  EXPECT_EQ(ui.mensajes[0].texto,
            "Hay asignaturas que usan este nombre. Si lo borra, será eliminado de ellas. Puede "
            "cambiar la abreviatura. ¿Borrar?");
  EXPECT_EQ(ui.mensajes[0].titulo, "Atención");
  EXPECT_EQ(ui.mensajes[0].flags, plat::MB_YESNO | plat::MB_ICONQUESTION);
}

TEST_F(Eventos, DeletingATeacherUsedInAnAssignmentBlanksItThere) {
  dm.TablaProf.Open();
  Entidad(dm.TablaProf, Profes, NumProfes, 0, "P0");
  FilasAsigProf[0].Id = 0;
  // The same teacher sits in two cells of one row, so the search must go on after the first match;
  // both Ids are checked below.
  FilasAsigProf[0].IdProf[2] = 0;
  FilasAsigProf[0].IdProf[5] = 0;
  plat::CopiarCampo(FilasAsigProf[0].Prof[2], "P0");
  NumAsigProf = 1;
  ui.Responder(plat::IDYES);
  ASSERT_TRUE(dm.TablaProf.Delete());
  EXPECT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(Profes[0].Id, NINGUNO);
  EXPECT_EQ(NumProfes, 0);
  EXPECT_EQ(FilasAsigProf[0].Id, 0);  // the row stays
  EXPECT_EQ(FilasAsigProf[0].IdProf[2], NINGUNO);
  EXPECT_EQ(FilasAsigProf[0].IdProf[5], NINGUNO);
  EXPECT_STREQ(FilasAsigProf[0].Prof[2], "");
  EXPECT_EQ(NumAsigProf, 1);
  // Both tables are rewritten from the model after an accepted deletion, so no row goes on showing
  // the removed name.
  EXPECT_EQ(marco.llamadas, (std::vector<std::string>{"GrabarAsig", "GrabarAsigProf"}));
}

TEST_F(Eventos, AClassroomUsedOnlyByTheLastSessionIsAsked) {
  dm.TablaAula.Open();
  Entidad(dm.TablaAula, Aulas, NumAulas, 0, "A0");
  // The last session in use is number 4 and its Aula is 2, so classroom 0 appears only in
  // AulaElegidaPrevia. A search that stopped before UltimaSesion, or that looked only at Aula,
  // would delete it without asking.
  Unidad(4, 0, 1, 1, 2);
  Sesiones[4].AulaElegidaPrevia = 0;
  ASSERT_EQ(UltimaSesion, 4);
  ui.Responder(plat::IDYES);
  ASSERT_TRUE(dm.TablaAula.Delete());
  EXPECT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(Sesiones[4].AulaElegidaPrevia, NINGUNO);
  // Only the reference to the deleted classroom is cleared; the session's other classroom stays.
  EXPECT_EQ(Sesiones[4].Aula, 2);
}

TEST_F(Eventos, DeletingAGroupUsedByPlacedSessionsUnplacesThem) {
  Grupos[0].Id = 0;
  Grupos[1].Id = 1;
  NumGrupos = 2;
  Profes[0].Id = Aulas[0].Id = 0;
  NumProfes = NumAulas = 1;
  Linea(0, 0, 1, 0, 0);
  Linea(1, 0, 0, 0, 0);
  Unidad(0, 0, 1, 0, 0);
  Unidad(1, 0, 1, 0, 0);
  // The ring runs 0 to 1 and back to 0, and each unit knows its place in the lesson and the
  // lesson's width of 2.
  Sesiones[0].Siguiente = 1;  // one lesson of two units
  Sesiones[1].Siguiente = 0;
  Sesiones[1].PosicionLeccion = 1;
  Sesiones[0].AnchoLeccion = Sesiones[1].AnchoLeccion = 2;
  Unidad(2, 1, 0, 0, 0);
  ASSERT_EQ(PonerSesion(0, 0), 1);
  // Position 10 keeps clear of the first lesson, as both use teacher 0 and classroom 0.
  ASSERT_EQ(PonerSesion(2, 10), 1);
  // An occupied cell holds the number of the session in it, so 0 here means session 0 and not an
  // empty cell.
  ASSERT_EQ(Ocupacion(&Profes[0])[0], 0);
  dm.TablaGrup.Open();
  Fila(dm.TablaGrup, {{"N", "20"}, {"ID", "1"}, {"ABREV", "G1"}});
  ui.Responder(plat::IDYES);
  ASSERT_TRUE(dm.TablaGrup.Delete());
  EXPECT_EQ(dm.TablaGrup.RecordCount(), 0);
  EXPECT_EQ(Grupos[1].Id, NINGUNO);
  EXPECT_EQ(NumGrupos, 1);
  EXPECT_EQ(LineasAsig[0].IdGrupo, NINGUNO);
  EXPECT_STREQ(LineasAsig[0].Grup, "");
  EXPECT_STREQ(LineasAsig[1].Grup, "G");
  EXPECT_EQ(NumLineas, 2);
  // Both units of the lesson must go, including unit 1, which was placed through the ring and not
  // by a call of its own.
  for (int s : {0, 1}) {
    EXPECT_EQ(Sesiones[s].Grupo, NINGUNO);
    EXPECT_EQ(Sesiones[s].Posicion, -1);
  }
  // The teacher's and classroom's cells of the removed lesson are free;
  // the other group's session stays placed.
  EXPECT_EQ(Ocupacion(&Profes[0])[0], VACIO);
  EXPECT_EQ(Sesiones[2].Posicion, 10);
  // Deleting a group rewrites only the subject lines; the assignment table is not written again as
  // it is for a teacher.
  EXPECT_EQ(marco.llamadas, (std::vector<std::string>{"GrabarAsig"}));
  // The false frame closes this table in GrabarAsig, so finding it open shows that the event
  // opened it again afterwards.
  EXPECT_TRUE(dm.TablaAsigEstruct.Active());
}

// ---------------------------------------------------------------- templates

class Plantillas : public Eventos {
 protected:
  void SetUp() override {
    // The common set-up must run first, since it prepares the folder and tables that are then
    // replaced.
    Eventos::SetUp();
    // The tests write their own rows: "general" starts blank here, without
    // the subjects and courses the program ships in it.
    fs::remove_all(dir.ruta() / "plantillas" / "general");
    ASSERT_TRUE(
        CrearTablasQueFaltan(dir.ruta() / "plantillas" / "general", TBaseTabla::Plantilla));
  }
};

TEST_F(Plantillas, ALevelAndCourseIsStoredOnceAndARepeatIsRefused) {
  TTable& t = dm.TablaNivCurPl;
  t.Open();
  ASSERT_TRUE(t.Append());
  t.FieldByName("NIVEL").SetAsString("1ESO");
  t.FieldByName("CURSO").SetAsString("A");
  ASSERT_TRUE(t.Post());
  // The event builds the key on posting by joining level and course, "1ESO" and "A", so the test
  // never writes NIVCUR itself.
  EXPECT_EQ(t.FieldByName("NIVCUR").AsString(), "1ESOA");
  ASSERT_TRUE(t.Append());
  t.FieldByName("NIVEL").SetAsString("1ESO");
  t.FieldByName("CURSO").SetAsString("A");
  const std::string antes = Modelo();
  // A refused Post keeps the row in insertion, so the user can correct the course without typing
  // it all again; the stored rows are not touched.
  EXPECT_FALSE(t.Post());
  EXPECT_EQ(t.State(), TDataSetState::dsInsert);
  EXPECT_EQ(t.RecordCount(), 1);
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(ui.mensajes[0].texto, "Este curso ya existe.");
  EXPECT_EQ(ui.mensajes[0].titulo, "Atención");
  EXPECT_EQ(ui.mensajes[0].flags, plat::MB_OK | plat::MB_ICONWARNING);
  EXPECT_EQ(Modelo(), antes);
  // Without a course nothing is looked up or set.
  t.FieldByName("CURSO").SetAsString("");
  EXPECT_TRUE(t.Post());
  EXPECT_EQ(ui.mensajes.size(), 1u);
  // Edits of stored rows pass unchecked.
  t.First();
  // The edited row keeps its own key, so a check that did not skip edits could find the row itself
  // and report it as a repeat.
  t.Edit();
  t.FieldByName("NIVEL").SetAsString("1ESO");
  EXPECT_TRUE(t.Post());
}

TEST_F(Plantillas, TemplateSubjectsAreUniqueAndTakeTheirDefaults) {
  TTable& t = dm.TablaNomAsgPl;
  t.Open();
  // The number prepared here goes into N and picks the colour as well, so both are expected to
  // follow from 3.
  dm.NuevoN = 3;
  dm.RellenandoTablas = 1;  // the template events run regardless
  ASSERT_TRUE(t.Append());
  dm.RellenandoTablas = 0;
  EXPECT_EQ(t.FieldByName("N").AsInteger(), 3);
  EXPECT_EQ(t.FieldByName("POND").AsInteger(), 1);
  EXPECT_EQ(t.FieldByName("COLORFONDO").AsString(), std::to_string(ColorIndice(3)));
  EXPECT_EQ(t.FieldByName("ESTILOFOND").AsInteger(), 4);
  t.FieldByName("ABREV").SetAsString("MAT");
  ASSERT_TRUE(t.Post());
  ASSERT_TRUE(t.Append());
  t.FieldByName("ABREV").SetAsString("MAT");
  // The abbreviation alone decides whether it is a repeat; the other fields may differ.
  EXPECT_FALSE(t.Post());
  ASSERT_EQ(ui.mensajes.size(), 1u);
  EXPECT_EQ(ui.mensajes[0].texto, "Esta asignatura ya existe.");
}

TEST_F(Plantillas, ASubjectOfALevelIsUniqueWithinThatLevelOnly) {
  dm.TablaNivCurPl.Open();
  Fila(dm.TablaNivCurPl, {{"NIVCUR", "1ESOA"}, {"NIVEL", "1ESO"}, {"CURSO", "A"}});
  Fila(dm.TablaNivCurPl, {{"NIVCUR", "2ESOB"}, {"NIVEL", "2ESO"}, {"CURSO", "B"}});
  TTable& t = dm.TablaAsigCurPl;
  t.Open();
  // The current row of the level table is the master: a new subject takes its NIVCUR from it, so
  // the table has to be placed before each Append.
  dm.TablaNivCurPl.First();
  dm.NuevoN = 1;
  ASSERT_TRUE(t.Append());
  EXPECT_EQ(t.FieldByName("NIVCUR").AsString(), "1ESOA");
  t.FieldByName("ABREV").SetAsString("MAT");
  ASSERT_TRUE(t.Post());
  ASSERT_TRUE(t.Append());
  t.FieldByName("ABREV").SetAsString("MAT");
  EXPECT_FALSE(t.Post());
  EXPECT_EQ(ui.mensajes.size(), 1u);
  // The refused row is still pending; it is dropped so that it does not interfere when the level
  // changes.
  t.Cancel();
  dm.TablaNivCurPl.Next();
  ASSERT_TRUE(t.Append());
  EXPECT_EQ(t.FieldByName("NIVCUR").AsString(), "2ESOB");
  t.FieldByName("ABREV").SetAsString("MAT");
  // The same MAT is accepted under 2ESOB because the check looks at level and abbreviation
  // together, and no second message appears.
  EXPECT_TRUE(t.Post());
  EXPECT_EQ(ui.mensajes.size(), 1u);
}

}  // namespace

}  // namespace prueba_eventos
