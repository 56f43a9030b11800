// A line of an option block deleted by mistake, as a user meets it in the
// real main window on a school of crossing sub-groups solved by the bench:
// Ctrl+S on the line and a click on the timetable take out that line's
// lessons only, the other lines of the block keep theirs; Ctrl+R brings the
// line back and the next click on the timetable gives its lessons their
// old starts; the file saved holds the block as it was. Deshacer, in the
// timetable, takes the suppression back in one step: the line and its
// lessons where they were; Rehacer suppresses it again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "generator/Choques.h"
#include "platform/qt/RejillaDB.h"
#include "solutions/soluc.h"
#include "tests/Lecciones.h"
#include "tests/MarcasProhibidas.h"
#include "tests/app/QuitadasLeidas.h"
#include "tests/app/RecorridoEjemplo.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_conexion_recorrido {

namespace {

using plat::TDBGrid;

std::string SinBlancos(std::string v) {
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

// A line as the user reads it in the lines grid.
std::string Nombre(const TLineaAsig& l) {
  return std::string(plat::TextoCampo(l.Asig)) + "|" + std::string(plat::TextoCampo(l.Grup)) + "|" +
         std::string(plat::TextoCampo(l.Prof));
}

// Each line's placed starts (sorted), by what the line says.
std::map<std::string, std::vector<int32_t>> Inicios() {
  std::map<std::string, std::vector<int32_t>> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s]) && Sesiones[s].Posicion >= 0) r[Nombre(LineasAsig[Sesiones[s].Linea])].push_back(Sesiones[s].Posicion);
  for (auto& [l, v] : r) std::sort(v.begin(), v.end());
  return r;
}

// Every placed lesson unit as the user reads it: its line, start, length,
// classroom and fixed and marked flags.
std::multiset<std::string> Puestas() {
  std::multiset<std::string> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x) || x.Posicion < 0) continue;
    r.insert(Nombre(LineasAsig[x.Linea]) + "|" + std::to_string(x.Posicion) + "|" + std::to_string(x.Duracion) +
             "|" + Abrev(Aulas, NumAulas, AulaSesion(&x)) + "|" + std::to_string(x.Flags & SES_FLAGS_GUARDADOS));
  }
  return r;
}

// The placed lessons of several classrooms that stand in none.
std::vector<int32_t> SinAula() {
  std::vector<int32_t> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (Real(x) && x.Posicion >= 0 && x.Aula == INDETERMINADO && AulaSesion(&x) < 0) r.push_back(s);
  }
  return r;
}

class Conexion : public TRecorridoEjemplo {
 protected:
  Conexion() : TRecorridoEjemplo("test_conexion_recorrido") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MostrarVentana());
    ui_.emplace();
    ui_->v = v_.get();
    // The bench's school of crossing sub-groups, four classes a course,
    // after a place-all run.
    archivo_ = prog_.ruta() / "cruzado.DAT";
    const std::string orden = std::string(MORBELAN_BENCH) + " generar --school cruzado30-4 --seed 1 --out '" +
                              archivo_.string() + "' >/dev/null";
    ASSERT_EQ(std::system(orden.c_str()), 0);
    ReorganizacionAutomatica = 1;
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
    soluc_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(soluc_, nullptr);
    ASSERT_EQ(ComprobarSinChoques(), 0);
  }
  void TearDown() override {
    vigia_.reset();
    soluc_ = nullptr;
    ui_.reset();
    TRecorridoEjemplo::TearDown();
  }
  static void Tecla(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, static_cast<Qt::Key>(tecla), m);
    QApplication::processEvents();
  }
  void Clic(TDBGrid* g, int fila, const char* campo) {
    const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QApplication::processEvents();
  }
  // A click on a cell of the teachers' timetable: the frame is entered.
  void ClicHorario() {
    Reactivar();
    const plat::TRect c = soluc_->DrawGridProf->CellRect(1, 1);
    QTest::mouseClick(soluc_->DrawGridProf->viewport(), Qt::LeftButton, {}, QPoint(c.Left + 8, c.Top + 8));
    QApplication::processEvents();
  }
  // The messages shown since the last look, and none of them saying that
  // lessons were taken out.
  void SinQuitadas() {
    for (const auto& m : ui_->mensajes) EXPECT_EQ(m.texto.find("Se han quitado"), std::string::npos) << m.texto;
    ui_->mensajes.clear();
    EXPECT_EQ(quitadas_.mostradas, 0);
  }

  // No clash, no lesson on a mark that forbids it, none without its room.
  void Sano(const char* donde) {
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << donde << ": " << informe;
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty()) << donde;
    EXPECT_TRUE(SinAula().empty()) << donde;
  }
  // The row of the lines grid that shows `linea`; -1 none.
  static int Fila(TDBGrid* g, const std::string& linea) {
    for (int k = 0; k < g->Modelo()->rowCount(); ++k)
      if (SinBlancos(g->Modelo()->Texto(k, "ASIG")) + "|" + SinBlancos(g->Modelo()->Texto(k, "GRUP")) + "|" +
              SinBlancos(g->Modelo()->Texto(k, "PROF")) ==
          linea)
        return k;
    return -1;
  }

  std::optional<UiConDeshacer> ui_;
  std::unique_ptr<QObject> vigia_ = std::make_unique<QObject>();
  TMarcoSoluc* soluc_ = nullptr;
  TQuitadasLeidas quitadas_;
};

TEST_F(Conexion, ALineOfAnOptionBlockDeletedAndRecoveredLeavesTheBlockWhereItWas) {
  // The connection with the most lessons, all placed, and a line of it.
  std::set<int32_t> sueltas;
  std::map<int32_t, int> lecciones;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s])) {
      ++lecciones[Sesiones[s].NCon];
      if (Sesiones[s].Posicion < 0) sueltas.insert(Sesiones[s].NCon);
    }
  int32_t ncon = -1;
  for (const auto& [c, n] : lecciones)
    if (c != NINGUNO && !sueltas.count(c) && (ncon < 0 || n > lecciones[ncon])) ncon = c;
  ASSERT_GE(ncon, 0);
  std::vector<std::string> lineas;
  for (int32_t l = 0; l < NumLineas; ++l)
    if (LineasAsig[l].Id != NINGUNO && LineasAsig[l].NCon == ncon) lineas.push_back(Nombre(LineasAsig[l]));
  ASSERT_GE(lineas.size(), 8u);
  const std::string borrada = lineas[lineas.size() / 2];
  const std::map<std::string, std::vector<int32_t>> antes = Inicios();
  ASSERT_EQ(antes.count(borrada), 1u);

  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  int fila = -1;
  for (int k = 0; k < g->Modelo()->rowCount() && fila < 0; ++k)
    if (SinBlancos(g->Modelo()->Texto(k, "ASIG")) + "|" + SinBlancos(g->Modelo()->Texto(k, "GRUP")) + "|" +
            SinBlancos(g->Modelo()->Texto(k, "PROF")) ==
        borrada)
      fila = k;
  ASSERT_GE(fila, 0) << borrada;
  const int filas = g->Modelo()->rowCount();
  LeerQuitadas(vigia_.get(), quitadas_);

  // Ctrl+S on the line, then the timetable.
  Clic(g, fila, "NHORAS");
  Tecla(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(g->Modelo()->rowCount(), filas - 1);
  ClicHorario();
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  std::map<std::string, std::vector<int32_t>> esperado = antes;
  esperado.erase(borrada);
  EXPECT_EQ(Inicios(), esperado) << "a lesson of another line moved or went";
  SinQuitadas();

  // Ctrl+R in the lines grid brings it back; the timetable again.
  ClicPestana(TPestana::Asig);
  Clic(g, std::min(fila, g->Modelo()->rowCount() - 1), "NHORAS");
  Tecla(Qt::Key_R, Qt::ControlModifier);
  ASSERT_EQ(g->Modelo()->rowCount(), filas);
  ClicHorario();
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(Inicios(), antes) << "the block is not where it was";
  SinQuitadas();

  // Saved and opened again: the block as it was.
  QAction* salvar = v_->Item("MSalvarDatos");
  ASSERT_NE(salvar, nullptr);
  salvar->trigger();
  QApplication::processEvents();
  ReorganizacionAutomatica = 0;
  ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
  QApplication::processEvents();
  EXPECT_EQ(Inicios(), antes);
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
}

// Ctrl+S on a line and a click on the timetable, then Deshacer in the
// timetable: the line is back in the grid and every lesson of it where it
// stood, with its classroom; Rehacer suppresses it again, Deshacer gives it
// back once more. A line of the largest option block and a line of a
// class lesson in the lines grid, a line in a teacher's lines; the file saved holds the timetable as it was.
TEST_F(Conexion, ALineSuppressedByMistakeIsTakenBackByDeshacer) {
  QToolButton* deshacer = v_->Boton("SpeedButtonUndo");
  QToolButton* rehacer = v_->Boton("SpeedButtonRedo");
  ASSERT_NE(deshacer, nullptr);
  ASSERT_NE(rehacer, nullptr);
  QAction* recuperar = v_->Item("MRecuperarLinea");
  ASSERT_NE(recuperar, nullptr);
  // The connections whose lessons are all placed.
  std::set<int32_t> sueltas;
  std::map<int32_t, int> lecciones;
  std::map<std::string, int32_t> conexionDe;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s])) {
      ++lecciones[Sesiones[s].NCon];
      if (Sesiones[s].Posicion < 0) sueltas.insert(Sesiones[s].NCon);
    }
  int32_t ncon = -1;
  for (const auto& [c, n] : lecciones)
    if (c != NINGUNO && !sueltas.count(c) && (ncon < 0 || n > lecciones[ncon])) ncon = c;
  ASSERT_GE(ncon, 0);
  std::vector<std::string> deBloque, deClase;
  const std::map<std::string, std::vector<int32_t>> inicial = Inicios();
  std::map<int32_t, int> lineasDe;
  for (int32_t l = 0; l < NumLineas; ++l)
    if (LineasAsig[l].Id != NINGUNO) ++lineasDe[LineasAsig[l].NCon];
  for (int32_t l = 0; l < NumLineas; ++l) {
    const TLineaAsig& a = LineasAsig[l];
    if (a.Id == NINGUNO) continue;
    if (a.NCon == ncon) deBloque.push_back(Nombre(a));
  }
  // A line of the smallest connection all placed (a class lesson of four
  // sub-groups), of several lessons.
  int32_t pequena = -1;
  for (const auto& [c, n] : lineasDe)
    if (c != NINGUNO && c != ncon && n > 1 && !sueltas.count(c) && (pequena < 0 || n < lineasDe[pequena]))
      pequena = c;
  for (int32_t l = 0; l < NumLineas; ++l)
    if (LineasAsig[l].Id != NINGUNO && LineasAsig[l].NCon == pequena && inicial.count(Nombre(LineasAsig[l])) &&
        inicial.at(Nombre(LineasAsig[l])).size() > 1)
      deClase.push_back(Nombre(LineasAsig[l]));
  ASSERT_GE(deBloque.size(), 8u);
  ASSERT_FALSE(deClase.empty());
  // In the lines grid, and in a teacher's lines on the teachers' tab (the
  // line on its second row).
  const struct {
    const char* caso;
    TPestana pestana;
    TDBGrid* rejilla;
    std::string linea;
  } casos[] = {{"a line of an option block", TPestana::Asig, marco_->DBGridAsig, deBloque[deBloque.size() / 2]},
               {"a line of a class lesson", TPestana::Asig, marco_->DBGridAsig, deClase.front()},
               {"a teacher's line", TPestana::Profes, marco_->DBGridAsigProf, ""}};

  LeerQuitadas(vigia_.get(), quitadas_);
  const std::multiset<std::string> puestas = Puestas();
  for (const auto& c : casos) {
    ClicPestana(c.pestana);
    TDBGrid* g = c.rejilla;
    const int filas = g->Modelo()->rowCount();
    ASSERT_GT(filas, 1);
    const std::string linea = c.linea.empty() ? SinBlancos(g->Modelo()->Texto(1, "ASIG")) + "|" +
                                                    SinBlancos(g->Modelo()->Texto(1, "GRUP")) + "|" +
                                                    SinBlancos(g->Modelo()->Texto(1, "PROF"))
                                              : c.linea;
    SCOPED_TRACE(c.caso + std::string(": ") + linea);
    const std::map<std::string, std::vector<int32_t>> antes = Inicios();
    ASSERT_EQ(antes.count(linea), 1u);
    std::map<std::string, std::vector<int32_t>> sinLinea = antes;
    sinLinea.erase(linea);

    // Ctrl+S on the line, then the timetable.
    const int fila = Fila(g, linea);
    ASSERT_GE(fila, 0);
    Clic(g, fila, "NHORAS");
    Tecla(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(g->Modelo()->rowCount(), filas - 1);
    ClicHorario();
    Sano("suppressed");
    EXPECT_EQ(Inicios(), sinLinea);
    SinQuitadas();

    // Deshacer: the line and its lessons back where they were; Ctrl+R
    // has nothing left to bring back.
    ASSERT_TRUE(deshacer->isEnabled()) << "the suppression is not an undo step";
    QTest::mouseClick(deshacer, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(g->Modelo()->rowCount(), filas);
    EXPECT_GE(Fila(g, linea), 0);
    EXPECT_FALSE(recuperar->isEnabled());
    Sano("undone");
    EXPECT_EQ(Inicios(), antes);
    EXPECT_EQ(Puestas(), puestas);
    SinQuitadas();
    EXPECT_TRUE(rehacer->isEnabled());

    // Rehacer suppresses it again; Deshacer gives it back again.
    QTest::mouseClick(rehacer, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(g->Modelo()->rowCount(), filas - 1);
    EXPECT_LT(Fila(g, linea), 0);
    Sano("redone");
    EXPECT_EQ(Inicios(), sinLinea);
    SinQuitadas();
    ASSERT_TRUE(deshacer->isEnabled());
    QTest::mouseClick(deshacer, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(g->Modelo()->rowCount(), filas);
    Sano("undone again");
    EXPECT_EQ(Inicios(), antes);
    EXPECT_EQ(Puestas(), puestas);
    SinQuitadas();
  }

  // Saved and opened again: the timetable as it was.
  QAction* salvar = v_->Item("MSalvarDatos");
  ASSERT_NE(salvar, nullptr);
  salvar->trigger();
  QApplication::processEvents();
  ReorganizacionAutomatica = 0;
  ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
  QApplication::processEvents();
  EXPECT_EQ(Inicios(), inicial);
  EXPECT_EQ(Puestas(), puestas);
  Sano("reopened");
}

}  // namespace

}  // namespace prueba_conexion_recorrido
