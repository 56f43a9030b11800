// The data grids as a user keys them on the solved sample school in the
// real main window: an error of a line mended where it was typed leaves the
// list at once and gives the timetable back; Tab at the end of the lines
// goes on to a new line; an edit under the lines' filter keeps every line's
// number its own; no line appears that nobody typed; Enter moves on in the
// department planning; a line deleted and typed again is saved with its
// marks; Down in Depart. opens a line that one Esc gives up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dataentry/Datos.h"
#include "dialogs/PrefQt.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "hosting/Marcos.h"
#include "model/Globales.h"
#include "platform/files/Archivos.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/RejillaDibujo.h"
#include "platform/qt/RejillaMarcas.h"
#include "platform/text/Texto.h"
#include "solutions/soluc.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/Teclado.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_rejillas5_recorrido {

namespace {

namespace fs = std::filesystem;
using plat::TDBGrid;
using plat::dbase::TTable;

std::string Recortado(std::string v) {
  while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.pop_back();
  return v;
}

std::string Celda(TDBGrid* g, int fila, const std::string& campo) {
  return Recortado(plat::Win1252AUtf8(g->Modelo()->Texto(fila, campo)));
}

// The subject-line records of a saved timetable file, read at the offsets
// the stored layout gives: the header's thirty numbers, then the blocks of
// subject names (136 bytes), groups, teachers and classrooms (628 each) and
// the subject lines (532 each).
std::vector<std::string> LineasGuardadas(const fs::path& archivo) {
  std::string d;
  if (!plat::LeerArchivo(archivo, d)) return {};
  std::istringstream cabecera(d);
  std::string palabra;
  cabecera >> palabra;
  long v[30] = {};
  for (long& x : v) cabecera >> x;
  if (!cabecera || palabra != "TALVEX-VV.00E") return {};
  const std::size_t inicio = static_cast<std::size_t>(cabecera.tellg()) + 1;
  const std::size_t lineas = inicio + 136 * static_cast<std::size_t>(v[2]) +
                             628 * static_cast<std::size_t>(v[3] + v[4] + v[5]);
  std::vector<std::string> r;
  for (long i = 0; i < v[6]; ++i) {
    const std::size_t p = lineas + 532 * static_cast<std::size_t>(i);
    if (p + 532 > d.size()) return {};
    r.push_back(d.substr(p, 532));
  }
  return r;
}

class Rejillas5 : public TRecorridoEjemplo {
 public:
  using TRecorridoEjemplo::ClicPestana;
  using TRecorridoEjemplo::marco_;

 protected:
  Rejillas5() : TRecorridoEjemplo("test_rejillas5_recorrido") { resuelto_ = true; }
  void SetUp() override {
    // A case walked again starts from the school as shipped.
    fs::remove(prog_.ruta() / "instituto.DAT");
    ASSERT_NO_FATAL_FAILURE(TRecorridoEjemplo::SetUp());
    QApplication::setActiveWindow(v_.get());
    soluc_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(soluc_, nullptr);
    ASSERT_EQ(SesionesSinColocar(), 0);
    ASSERT_NO_FATAL_FAILURE(Sano());
    // Every message box read and answered with Enter.
    cajas_.emplace();
  }
  void TearDown() override {
    cajas_.reset();
    soluc_ = nullptr;
    TRecorridoEjemplo::TearDown();
  }

  // The timetable after a command: no lesson clashes, none stands on a mark
  // that forbids it, none was taken out (the solved school has them all
  // placed, and nothing here is meant to remove one).
  static void Sano() {
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
    EXPECT_EQ(SesionesSinColocar(), 0);
  }

  // A click on a lesson hour of the teacher's timetable on show.
  void ClicHorario() {
    plat::RejillaDibujo& h = *soluc_->DrawGridProf;
    const plat::TRect c = h.CellRect(1, 1);
    QTest::mouseClick(h.viewport(), Qt::LeftButton, {}, QPoint(c.Left + 8, c.Top + 8));
    QApplication::processEvents();
  }
  // The findings of the error list, its titles aside.
  std::vector<std::string> Listados() const {
    std::vector<std::string> r;
    TDBGrid* e = marco_->gridErrores;
    for (int f = 0; e && e->Modelo() && f < e->Modelo()->rowCount(); ++f)
      if (Recortado(e->Modelo()->Texto(f, "LINEA")) != "-1" && !Recortado(e->Modelo()->Texto(f, "TEXTO")).empty())
        r.push_back(plat::Win1252AUtf8(Recortado(e->Modelo()->Texto(f, "TEXTO"))));
    return r;
  }
  // The number N of every row of the subject-line file, by ID, whatever
  // view or filter the grids have on it.
  static std::map<std::string, long> NumerosPorId() {
    std::map<std::string, long> r;
    TTable t;
    t.DatabaseName = "Talvex";
    t.TableName = DataMod->TablaAsig.TableName;
    t.FieldDefs = DataMod->TablaAsig.FieldDefs;
    t.IndexDefs = DataMod->TablaAsig.IndexDefs;
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      r[Recortado(t.FieldByName("ID").AsString())] = t.FieldByName("N").AsInteger();
    t.Close();
    return r;
  }
  static std::multiset<long> NumerosLineas() {
    std::multiset<long> r;
    for (const auto& [id, n] : NumerosPorId()) r.insert(n);
    return r;
  }
  // 1, 2, ... n: every line its own number.
  static std::multiset<long> UnoCadaUno(long n) {
    std::multiset<long> r;
    for (long i = 1; i <= n; ++i) r.insert(i);
    return r;
  }
  static long NumLineasEnTabla() { return static_cast<long>(NumerosPorId().size()); }
  static long NumeroDeLinea(const std::string& id) {
    const auto n = NumerosPorId();
    const auto i = n.find(id);
    return i == n.end() ? -1 : i->second;
  }

  TMarcoSoluc* soluc_ = nullptr;
  // Made once the application is there: its timer needs the event loop.
  std::optional<TCajas> cajas_;
};

// ------------------------------------------------------------ a mended error

// A classroom no one knows typed into a line, then the timetable clicked:
// the error list takes the timetable's place. The classroom typed right
// again, however the cell is left (Tab, Enter, a click on another row):
// the error leaves the list, the timetable is back at its height, and the
// classroom panel beside the lines counts the classroom's hours again.
TEST_F(Rejillas5, AMendedClassroomLeavesTheListAndGivesTheTimetableBack) {
  const struct {
    const char* nombre;
    std::function<void(Rejillas5&, TDBGrid*, int fila)> salir;
  } salidas[] = {
      {"Tab", [](Rejillas5&, TDBGrid*, int) { Tecla(Qt::Key_Tab); }},
      {"Enter", [](Rejillas5&, TDBGrid*, int) { Tecla(Qt::Key_Return); }},
      {"another row clicked", [](Rejillas5&, TDBGrid* g, int fila) { ClicCelda(g, fila + 2, "ASIG"); }},
  };
  for (const auto& c : salidas) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    ClicTab(soluc_->PageControl, soluc_->TabProfe);
    ClicPestana(TPestana::Asig);
    TDBGrid* g = marco_->DBGridAsig;
    int fila = -1;
    for (int f = 0; f < g->Modelo()->rowCount() && fila < 0; ++f)
      if (!Celda(g, f, "AULA0").empty() && Celda(g, f, "AULA1").empty()) fila = f;
    ASSERT_GE(fila, 0);
    const std::string aula = Celda(g, fila, "AULA0");
    const int alto = v_->PanelSol->height();
    ASSERT_GT(alto, 50);
    ClicCelda(g, fila, "AULA0");
    QLabel* panelAula = VentanaPref() ? VentanaPref()->stRecuentoAula : nullptr;
    ASSERT_NE(panelAula, nullptr);
    const QString cuenta = panelAula->text();
    ASSERT_FALSE(cuenta.isEmpty());

    Teclear("AULAX");
    Tecla(Qt::Key_Tab);
    ClicHorario();
    ASSERT_TRUE(HayErrores);
    ASSERT_EQ(Listados().size(), 1u);
    ASSERT_LT(v_->PanelSol->height(), 50) << "the list takes the timetable's place";

    ClicCelda(g, fila, "AULA0");
    Teclear(aula);
    c.salir(*this, g, fila);
    QApplication::processEvents();
    EXPECT_EQ(Listados(), std::vector<std::string>{});
    EXPECT_FALSE(HayErrores);
    EXPECT_EQ(v_->PanelSol->height(), alto) << "the timetable is back";
    // The classroom looked at again, without leaving the line.
    ClicCelda(g, fila, "AULA0");
    EXPECT_EQ(panelAula->text(), cuenta);
    ClicHorario();
    Sano();
  }
}

// ------------------------------------------------------------ Tab at the end

// The last visible column of a grid.
std::string UltimoCampo(TDBGrid* g) {
  int c = g->Modelo()->columnCount() - 1;
  while (c > 0 && g->isColumnHidden(c)) --c;
  return g->Modelo()->Columnas()[static_cast<std::size_t>(c)].campo;
}

// A connection number typed into the last line, then Tab to its last
// column and Tab again, in the lines and in a teacher's lines: the cursor
// goes on to a new line's subject, as Enter and Down go there, where it
// wrapped to line 1's number; what is typed next starts that line, and no
// line's number changes. Shift+Tab on the first cell stays there. The line
// left half typed is named in the error list when the tab is left.
TEST_F(Rejillas5, TabAtTheEndOfTheLinesGoesOnToANewLine) {
  const struct {
    const char* nombre;
    TPestana pestana;
    TDBGrid* TMarcoDatos::*rejilla;
  } casos[] = {{"Asignaturas", TPestana::Asig, &TMarcoDatos::DBGridAsig},
               {"a teacher's lines", TPestana::Profes, &TMarcoDatos::DBGridAsigProf}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    ClicPestana(c.pestana);
    TDBGrid* g = marco_->*c.rejilla;
    const int filas = g->Modelo()->rowCount();
    ASSERT_GT(filas, 1);
    const std::string primera = Celda(g, 0, "N");
    const std::string ultimo = UltimoCampo(g);
    ASSERT_NE(ultimo, "NCON");
    // Shift+Tab on the first cell of the first line.
    ClicCelda(g, 0, "N");
    Tecla(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(g->currentIndex().row(), 0);
    EXPECT_EQ(g->CampoSeleccionado(), "N");

    const std::string id = Celda(g, filas - 1, "ID");
    ClicCelda(g, filas - 1, "NCON");
    Teclear("9");
    // Its connected sessions not typed yet.
    ClicCelda(g, filas - 1, "SESICON");
    Tecla(Qt::Key_Backspace);
    if (ultimo != "SESICON") ClicCelda(g, filas - 1, ultimo);
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(g->Modelo()->rowCount(), filas + 1);
    EXPECT_EQ(g->currentIndex().row(), filas) << "on " << g->CampoSeleccionado();
    EXPECT_EQ(g->CampoSeleccionado(), "ASIG");
    Teclear("1");
    EXPECT_EQ(Celda(g, 0, "N"), primera);
    EXPECT_EQ(Celda(g, filas - 1, "NCON"), "009");
    EXPECT_EQ(Celda(g, filas - 1, "SESICON"), "");
    // The subject taken back, then the new line given up.
    Tecla(Qt::Key_Escape);
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(g->Modelo()->rowCount(), filas);
    ClicPestana(TPestana::Coment);
    EXPECT_EQ(NumerosLineas(), UnoCadaUno(NumLineasEnTabla()));
    const std::vector<std::string> listados = Listados();
    std::string conexion;
    for (const std::string& l : listados)
      if (l.find("Hay nº de conexión y no hay sesiones conectadas") != std::string::npos) conexion = l;
    EXPECT_NE(conexion.find("nº " + std::to_string(NumeroDeLinea(id))), std::string::npos) << conexion;
    Sano();
  }
}

// ------------------------------------------------------------ under the filter

// The lines filtered to a group with Ctrl+F, a line of it changed, the
// filter emptied again: every line keeps the number it had, each its own,
// while the filter is on and once it is off; and a save keeps the lines of
// each subject in the order the user saw them.
TEST_F(Rejillas5, AnEditUnderTheFilterKeepsEveryLinesNumber) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  const std::map<std::string, long> antes = NumerosPorId();
  ASSERT_EQ(NumerosLineas(), UnoCadaUno(NumLineasEnTabla()));
  // A group with lines of several subjects, not the first lines.
  std::string grupo;
  for (int f = g->Modelo()->rowCount() - 1; f > 0 && grupo.empty(); --f)
    if (Celda(g, f, "ASIG") != Celda(g, 0, "ASIG")) grupo = Celda(g, f, "GRUP");
  ASSERT_FALSE(grupo.empty());
  ClicCelda(g, 1, "PROF");
  ASSERT_NO_FATAL_FAILURE(FiltrarPorGrupo(grupo));
  ASSERT_TRUE(DataMod->TablaAsig.Filtered());
  const int filtradas = g->Modelo()->rowCount();
  ASSERT_GT(filtradas, 2);
  ASSERT_LT(filtradas, static_cast<int>(antes.size()));
  for (int f = 0; f < filtradas; ++f) {
    EXPECT_EQ(Celda(g, f, "GRUP"), grupo);
    EXPECT_EQ(std::atol(Celda(g, f, "N").c_str()), antes.at(Celda(g, f, "ID"))) << "row " << f;
  }
  // A line of the group given another number of pupils, and left.
  const int fila = filtradas / 2;
  const std::string id = Celda(g, fila, "ID");
  ClicCelda(g, fila, "NALUM");
  Teclear("27");
  ClicCelda(g, fila == 0 ? 1 : 0, "NALUM");
  EXPECT_EQ(NumerosPorId(), antes);
  ASSERT_NO_FATAL_FAILURE(FiltrarPorGrupo(""));
  ASSERT_FALSE(DataMod->TablaAsig.Filtered());
  EXPECT_EQ(NumerosPorId(), antes);
  int donde = -1;
  for (int f = 0; f < g->Modelo()->rowCount(); ++f)
    if (Celda(g, f, "ID") == id) donde = f;
  ASSERT_GE(donde, 0);
  EXPECT_EQ(Celda(g, donde, "NALUM"), "27");
  Menu("MSalvarDatos");
  EXPECT_EQ(NumerosPorId(), antes);
  Sano();
}

// A teacher's lines shown (the tab, then the next teachers) and the school
// saved from there: the lines of the whole list keep their numbers, each
// its own, the teacher's as the others.
TEST_F(Rejillas5, ATeachersLinesShownKeepEveryLinesNumber) {
  ClicPestana(TPestana::Asig);
  const std::map<std::string, long> antes = NumerosPorId();
  ClicPestana(TPestana::Profes);
  for (int i = 0; i < 3; ++i) {
    QTest::mouseClick(marco_->wwDBNavigator1->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_GT(marco_->DBGridAsigProf->Modelo()->rowCount(), 1);
    EXPECT_EQ(NumerosPorId(), antes) << "teacher " << i + 1;
  }
  Menu("MSalvarDatos");
  EXPECT_EQ(NumerosPorId(), antes);
  ClicPestana(TPestana::Asig);
  EXPECT_EQ(NumerosPorId(), antes);
  Sano();
}

// ------------------------------------------------------------ no line nobody typed

// A mark typed into the preferences of a teacher with no lines (a teacher
// new to the school: straight after he is typed, after a click into his
// empty lines, or come back to from another tab), then Ctrl+Tab, Grupos and
// Asignaturas: the lines are those there were, with their numbers; none
// without subject stands among them.
TEST_F(Rejillas5, AMarkOfATeacherWithoutLinesAddsNoLine) {
  const struct {
    const char* nombre;
    std::function<void(Rejillas5&)> antes;
  } casos[] = {
      {"straight after he is typed", [](Rejillas5&) {}},
      {"after a click into his empty lines",
       [](Rejillas5& t) {
         TDBGrid* g = t.marco_->DBGridAsigProf;
         QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(g->columnWidth(0) / 2, 10));
         QApplication::processEvents();
       }},
      {"come back to from another tab",
       [](Rejillas5& t) {
         t.ClicPestana(TPestana::Grupos);
         t.ClicPestana(TPestana::Profes);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    ClicPestana(TPestana::Asig);
    const std::map<std::string, long> antes = NumerosPorId();
    const int32_t lineas = NumLineas;
    ClicPestana(TPestana::Profes);
    // A teacher new to the school, typed after the navigator's "+": no line
    // names him yet.
    QTest::mouseClick(marco_->wwDBNavigator1->Boton(plat::TBotonNavegador::nbInsert), Qt::LeftButton);
    QApplication::processEvents();
    QTest::mouseClick(marco_->wwDBEditAbrevProf, Qt::LeftButton);
    QApplication::processEvents();
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Teclear("ZZ9");
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Recortado(DataMod->TablaProf.FieldByName("ABREV").AsString()), "ZZ9");
    c.antes(*this);
    ASSERT_EQ(Recortado(DataMod->TablaProf.FieldByName("ABREV").AsString()), "ZZ9");
    TFormPref* pref = VentanaPref();
    ASSERT_NE(pref, nullptr);
    ASSERT_TRUE(pref->isVisible());
    plat::TRejillaMarcas* marcas = pref->gridPrefProf;
    QTest::mouseClick(marcas, Qt::LeftButton, {}, marcas->RectCelda(0, 0).center());
    QApplication::processEvents();
    Teclear("p");
    Tecla(Qt::Key_Tab, Qt::ControlModifier);
    ClicPestana(TPestana::Grupos);
    ClicPestana(TPestana::Asig);
    TDBGrid* g = marco_->DBGridAsig;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) {
      EXPECT_NE(Celda(g, f, "ASIG"), ".") << "row " << f;
      EXPECT_NE(Celda(g, f, "ASIG"), "-") << "row " << f;
    }
    EXPECT_EQ(NumerosPorId(), antes);
    EXPECT_EQ(NumLineas, lineas);
    Sano();
  }
}

// ------------------------------------------------------------ department planning

// A department's line typed with Enter between its cells, from the empty
// grid: each value lands in its own column, as in the lines grid.
TEST_F(Rejillas5, EnterMovesOnInTheDepartmentPlanning) {
  ClicPestana(TPestana::Depart);
  TDBGrid* g = marco_->DBGridAsigDepart;
  ASSERT_EQ(g->Modelo()->rowCount(), 0) << "the sample's first department has lines";
  const std::string asig(plat::TextoCampo(NomAsig[0].Abrev));
  // A click into the grid with no line starts one at its subject.
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(g->columnWidth(0) / 2, 10));
  QApplication::processEvents();
  for (const std::string& v : {asig, std::string("ESO"), std::string("1"), std::string("3")}) {
    Teclear(v);
    Tecla(Qt::Key_Return);
  }
  ASSERT_GE(g->Modelo()->rowCount(), 1);
  EXPECT_EQ(Celda(g, 0, "ASIG"), asig);
  EXPECT_EQ(Celda(g, 0, "NIVEL"), "ESO");
  EXPECT_EQ(Celda(g, 0, "CURSO"), "1");
  EXPECT_EQ(Celda(g, 0, "NHORAS"), "3");
  EXPECT_EQ(g->CampoSeleccionado(), "SESI");
  // Down on the last line opens a new one; a single Esc gives it up.
  Tecla(Qt::Key_Down);
  EXPECT_EQ(g->Modelo()->rowCount(), 2);
  Tecla(Qt::Key_Escape);
  EXPECT_EQ(g->Modelo()->rowCount(), 1);
  ClicPestana(TPestana::Asig);
  ClicPestana(TPestana::Depart);
  ASSERT_EQ(g->Modelo()->rowCount(), 1);
  EXPECT_EQ(Celda(g, 0, "ASIG"), asig);
  EXPECT_EQ(Celda(g, 0, "NHORAS"), "3");
  Sano();
}

// ------------------------------------------------------------ a line typed again

// A line without marks of its own suppressed with Ctrl+S and typed again in
// a new row, then saved: in the file its record's 280 marks are the
// neutral ".", byte for byte, as the line had them, not NUL bytes.
TEST_F(Rejillas5, ALineTypedAgainIsSavedWithItsMarks) {
  const std::vector<std::string> enviadas = LineasGuardadas(archivo_);
  ASSERT_FALSE(enviadas.empty());
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  int fila = -1;
  for (int f = 0; f < g->Modelo()->rowCount() && fila < 0; ++f) {
    const long id = std::atol(Celda(g, f, "ID").c_str());
    if (id < 0 || id >= static_cast<long>(enviadas.size()) || !Celda(g, f, "NCON").empty()) continue;
    const std::string& r = enviadas[static_cast<std::size_t>(id)];
    if (r.substr(240, 280) == std::string(280, '.') && r[199] == '\0') fila = f;
  }
  ASSERT_GE(fila, 0) << "a line without marks of its own";
  const long id = std::atol(Celda(g, fila, "ID").c_str());
  const char* campos[] = {"ASIG", "GRUP", "PROF", "AULA0", "NHORAS", "SESI"};
  std::map<std::string, std::string> valores;
  for (const char* campo : campos) valores[campo] = Celda(g, fila, campo);
  ClicCelda(g, fila, "NHORAS");
  Tecla(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(LineasAsig[id].Id, NINGUNO);
  Tecla(Qt::Key_Insert);
  const int nueva = g->currentIndex().row();
  for (const char* campo : campos)
    if (!valores[campo].empty()) {
      ClicCelda(g, nueva, campo);
      Teclear(valores[campo]);
      Tecla(Qt::Key_Tab);
    }
  ClicCelda(g, nueva == 0 ? 1 : 0, "NHORAS");
  int donde = -1;
  for (int f = 0; f < g->Modelo()->rowCount(); ++f)
    if (Celda(g, f, "ASIG") == valores["ASIG"] && Celda(g, f, "GRUP") == valores["GRUP"] &&
        Celda(g, f, "PROF") == valores["PROF"])
      donde = f;
  ASSERT_GE(donde, 0);
  const long nuevoId = std::atol(Celda(g, donde, "ID").c_str());
  Menu("MSalvarDatos");
  const std::vector<std::string> guardadas = LineasGuardadas(archivo_);
  ASSERT_GT(guardadas.size(), static_cast<std::size_t>(nuevoId));
  const std::string& r = guardadas[static_cast<std::size_t>(nuevoId)];
  const int32_t id32 = static_cast<int32_t>(nuevoId);
  EXPECT_EQ(r.substr(0, 4), std::string(reinterpret_cast<const char*>(&id32), 4));
  EXPECT_EQ(r.substr(240, 280), enviadas[static_cast<std::size_t>(id)].substr(240, 280));
  EXPECT_EQ(r.substr(240, 280), std::string(280, '.'));
  EXPECT_EQ(r.substr(199, 41), std::string(41, '\0'));
  ClicHorario();
  Sano();
}

}  // namespace

}  // namespace prueba_rejillas5_recorrido
