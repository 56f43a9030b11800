// The data changed in the data frame reach the timetable before anything
// reads it, as a user meets it on the solved sample school in the real main
// window: Salvar right after Reemplazar todo, or after a line suppressed and
// recovered, writes a timetable that follows the data; a hand move with
// automatic reorganisation off after an hours change is still undone in one
// step once the generator has placed the lesson it displaced; a drop on a
// forbidden hour is undone and redone; a lesson of several classrooms a
// drop displaced comes back in its classroom when the drop is undone after
// a data change.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/BuscarQt.h"
#include "dialogs/PrefQt.h"
#include "dialogs/paragenQt.h"
#include "generator/Anfitrion.h"
#include "hosting/AlDia.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/VerCamb.h"
#include "generator/qt/generar.h"
#include "model/Ajustes.h"
#include "model/Colocar.h"
#include "model/CondicionesCambiadas.h"
#include "model/Memoria.h"
#include "model/Probar.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "solutions/Geometria.h"
#include "solutions/Quitadas.h"
#include "solutions/Vista.h"
#include "solutions/soluc.h"
#include "storage/Principal.h"
#include "tests/Esperas.h"
#include "tests/Lecciones.h"
#include "tests/MarcasProhibidas.h"
#include "tests/SesionesSinAula.h"
#include "tests/app/Desplazar.h"
#include "tests/app/QuitadasLeidas.h"
#include "tests/app/RecorridoEjemplo.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_aldia_recorrido {

namespace {

using plat::TDBGrid;
using plat::dbase::TTable;
namespace fs = std::filesystem;

// A cell's text without the blanks that pad it.
std::string SinBlancos(std::string v) {
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

// The lines whose sessions do not add up to their hours, or that a session
// names while the line is gone: what a stale timetable shows.
std::vector<std::string> LineasDescuadradas() {
  std::map<int32_t, int> medias;
  std::vector<std::string> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x)) continue;
    if (x.Linea >= NumLineas || LineasAsig[x.Linea].Id < 0 || LineasAsig[x.Linea].Id >= MaxLineas ||
        !LineasAsig[x.Linea].Asig[0])
      r.push_back("a session of freed line " + std::to_string(x.Linea));
    else
      medias[x.Linea] += x.Duracion;
  }
  // Session lengths are half hours, whatever the unit.
  for (int32_t l = 0; l < NumLineas; ++l) {
    const TLineaAsig& a = LineasAsig[l];
    if (a.Id < 0 || a.Id >= MaxLineas || !a.Asig[0]) continue;
    const int horas = std::atoi(std::string(plat::TextoCampo(a.NHoras)).c_str());
    if (medias[l] != horas * 2)
      r.push_back("line " + std::to_string(a.Id) + ": " + std::to_string(medias[l]) + " half hours for " +
                  std::to_string(horas) + " hours");
  }
  return r;
}

// The lesson cells of the timetable grid on show.
class Rejilla {
 public:
  explicit Rejilla(plat::RejillaDibujo& g) : g_(g) {}
  QPoint En(int32_t dia, int32_t pos) const {
    return {g_.CellRect(dia + 1, 1).Left + 5, g_.RowHeights(0) + PosPixel[0][pos] - OrigenPixel + 6};
  }
  bool Visible(int32_t dia, int32_t pos) const {
    const QPoint p = En(dia, pos);
    return p.x() + 20 < g_.viewport()->width() && p.y() + 10 < g_.viewport()->height();
  }
  QWidget* Viewport() const { return g_.viewport(); }
  void Arrastrar(int32_t d0, int32_t p0, int32_t d1, int32_t p1) const {
    QTest::mousePress(g_.viewport(), Qt::LeftButton, {}, En(d0, p0));
    QTest::mouseMove(g_.viewport(), En(d1, p1));
    QTest::mouseRelease(g_.viewport(), Qt::LeftButton, {}, En(d1, p1));
    QApplication::processEvents();
  }

 private:
  plat::RejillaDibujo& g_;
};

class AlDia : public TRecorridoEjemplo {
 protected:
  AlDia() : TRecorridoEjemplo("test_aldia_recorrido") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MostrarVentana());
    // The undo buttons follow the history once the window is there.
    uiDeshacer_.emplace();
    ReproducirSonido = [](const std::filesystem::path&) {};
    InstalarAnfitrionVentanas();
    TMarcoSoluc::GenerarModo = [](const char* modo) { Generar(modo); };
    uiDeshacer_->v = v_.get();
    archivo_ = CopiarEjemploResuelto(prog_.ruta());
    ReorganizacionAutomatica = 1;
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
    soluc_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(soluc_, nullptr);
    ASSERT_EQ(SesionesSinColocar(), 0);
    // What holds of the sample as shipped, so that the checks below speak
    // of the change.
    ASSERT_EQ(ComprobarSinChoques(), 0);
    ASSERT_TRUE(SesionesEnMarcaProhibida().empty());
    ASSERT_EQ(LineasDescuadradas(), std::vector<std::string>{});
  }
  void TearDown() override {
    vigia_.reset();
    soluc_ = nullptr;
    TMarcoSoluc::GenerarModo = nullptr;
    InstalarAnfitrionPrograma(nullptr);
    ReproducirSonido = nullptr;
    uiDeshacer_.reset();
    TRecorridoEjemplo::TearDown();
  }

  void Clic(TDBGrid* g, int fila, const char* campo) {
    const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    QApplication::processEvents();
  }
  static void Tecla(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, static_cast<Qt::Key>(tecla), m);
    QApplication::processEvents();
  }
  // The teacher of the line whose ID is `id` typed over with `codigo` in
  // the lines grid, Tab, then Archivos > Salvar horario.
  void TeclearProfesorYSalvar(long id, const std::string& codigo) {
    ClicPestana(TPestana::Asig);
    TDBGrid* g = marco_->DBGridAsig;
    int fila = -1;
    for (int f = 0; f < g->Modelo()->rowCount() && fila < 0; ++f)
      if (std::atol(g->Modelo()->Texto(f, "ID").c_str()) == id) fila = f;
    ASSERT_GE(fila, 0);
    Clic(g, fila, "PROF");
    QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(plat::Win1252AUtf8(codigo)));
    ASSERT_NO_FATAL_FAILURE(Tecla(Qt::Key_Tab));
    ASSERT_NO_FATAL_FAILURE(Salvar());
  }
  // Archivos > Salvar horario, as picked from the menu.
  void Salvar() {
    QAction* a = v_->Item("MSalvarDatos");
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled());
    a->trigger();
    QApplication::processEvents();
  }
  // What every change must leave: no clash, nothing on a forbidding mark,
  // and every lesson placed before and not now listed (by its line: the
  // change may have renamed its teacher).
  // `salvo`: a line whose lesson the user displaced (the run may leave it
  // unplaced: the generation window says so).
  void Sano(const std::map<int32_t, int>& puestasAntes, int32_t salvo = -1) {
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
    const std::map<int32_t, int> ahora = PuestasPorLinea();
    bool perdida = false;
    for (const auto& [linea, n] : puestasAntes) {
      const auto it = ahora.find(linea);
      const int quedan = it == ahora.end() ? 0 : it->second;
      // A line the user suppressed takes its lessons with it.
      bool existe = false;
      for (int32_t l = 0; l < NumLineas && !existe; ++l) existe = LineasAsig[l].Id == linea && LineasAsig[l].Asig[0];
      if (quedan >= n || linea == salvo || !existe) continue;
      perdida = true;
      int listadas = 0;
      for (int32_t s = 0; s <= UltimaSesion; ++s)
        if (Real(Sesiones[s]) && LineasAsig[Sesiones[s].Linea].Id == linea && Sesiones[s].Posicion < 0)
          listadas += static_cast<int>(quitadas_.listadas.count(TextoSesion(Sesiones[s])));
      EXPECT_GE(listadas, n - quedan) << "line " << linea << " lost lessons unlisted";
    }
    if (perdida) {
      EXPECT_GE(quitadas_.mostradas, 1);
    }
  }
  // The file saved opened again, without reorganising on the way in: what
  // it holds is what the window showed when it was saved, and sound.
  void ReabrirYComparar(const std::multiset<std::string>& mostrada) {
    ReorganizacionAutomatica = 0;
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    EXPECT_EQ(Foto(), mostrada);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(LineasDescuadradas(), std::vector<std::string>{});
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
  }

  // The group timetable on show, on a group where a drop displaces a lesson
  // of several classrooms (the dragged one has a classroom of its own) and
  // `vale` holds of the move.
  void DesplazarConAulas(const Rejilla& r, int32_t& grupo, TDesplazamiento& m,
                         const std::function<bool(const TDesplazamiento&)>& vale = {}) {
    QTabBar* pestanas = soluc_->PageControl->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {},
                      pestanas->tabRect(soluc_->PageControl->indexOf(soluc_->TabGrupo)).center());
    QApplication::processEvents();
    ASSERT_EQ(soluc_->PageControl->currentWidget(), soluc_->TabGrupo);
    const auto conAulas = [](int32_t x) { return Sesiones[x].Aula == INDETERMINADO && AulaSesion(&Sesiones[x]) >= 0; };
    const auto sirve = [&] {
      return m.otra >= 0 && conAulas(m.otra) && Sesiones[m.sesion].Aula != INDETERMINADO && (!vale || vale(m));
    };
    grupo = -1;
    for (int32_t gr = 0; gr < NumGrupos && grupo < 0; ++gr) {
      if (!Grupos[gr].Abrev[0] || !soluc_->SincronizarCon(2, std::string(plat::TextoCampo(Grupos[gr].Abrev))))
        continue;
      QApplication::processEvents();
      std::set<std::string> asignaturas;
      for (int32_t s = 0; s <= UltimaSesion; ++s)
        if (Real(Sesiones[s]) && GrupoSesion(&Sesiones[s]) == gr && Sesiones[s].Asig >= 0 &&
            Sesiones[s].Asig < NumNomAsig)
          asignaturas.insert(std::string(plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev)));
      for (const std::string& a : asignaturas) {
        for (bool mismoDia : {false, true}) {
          m = BuscarDesplazamiento(gr, a, conAulas, mismoDia, [&r](int32_t d, int32_t p) { return r.Visible(d, p); });
          if (sirve()) break;
        }
        if (sirve()) {
          grupo = gr;
          break;
        }
      }
    }
    ASSERT_GE(grupo, 0) << "no drop displacing a lesson of several classrooms";
  }
  // A line's fields given `campos` in its row of the lines grid, posted as
  // the grid posts an edited row, the user back on the row.
  void EditarLinea(long id, const std::vector<std::pair<std::string, std::string>>& campos) {
    ClicPestana(TPestana::Asig);
    TDBGrid* g = marco_->DBGridAsig;
    TTable& asig = DataMod->TablaAsig;
    for (asig.First(); !asig.Eof() && asig.FieldByName("ID").AsInteger() != id;) asig.Next();
    ASSERT_FALSE(asig.Eof());
    asig.Edit();
    for (const auto& [campo, valor] : campos) asig.FieldByName(campo).SetAsString(valor);
    asig.Post();
    QApplication::processEvents();
    for (int k = 0; k < g->Modelo()->rowCount(); ++k)
      if (std::atol(g->Modelo()->Texto(k, "ID").c_str()) == id) Clic(g, k, "ASIG");
  }

  std::optional<UiConDeshacer> uiDeshacer_;
  std::unique_ptr<QObject> vigia_ = std::make_unique<QObject>();
  TMarcoSoluc* soluc_ = nullptr;
  TQuitadasLeidas quitadas_;
};

// Reemplazar todo gives every line of a teacher another teacher, busy at
// some of those hours; Salvar straight away, the timetable never clicked.
TEST_F(AlDia, SalvarRightAfterReplacingATeacherWritesTheTimetableOfTheNewData) {
  // A placed lesson of a line of its own, and another teacher busy then.
  int32_t sesion = -1, nuevo = -1;
  ASSERT_TRUE(LeccionConOtroProfesor(sesion, nuevo)) << "the sample has a lesson another teacher shares the hour of";
  const int32_t viejo = Sesiones[sesion].Prof;
  const std::string de(plat::TextoCampo(Profes[viejo].Abrev)), a(plat::TextoCampo(Profes[nuevo].Abrev));
  const std::map<int32_t, int> antes = PuestasPorLinea();
  LeerQuitadas(vigia_.get(), quitadas_);

  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  Clic(g, 0, "PROF");
  ASSERT_EQ(g->CampoSeleccionado(), "PROF");
  Tecla(Qt::Key_U, Qt::ControlModifier);
  auto* f = dynamic_cast<TFormBuscar*>(FormBuscar);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->isVisible());
  for (QLineEdit* e : {f->TextoBuscar, f->TextoReemplazar}) {
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
  }
  QTest::keyClicks(f->TextoBuscar, QString::fromStdString(plat::Win1252AUtf8(de)));
  QTest::keyClicks(f->TextoReemplazar, QString::fromStdString(plat::Win1252AUtf8(a)));
  if (!f->CBPalabraCompleta->isChecked()) QTest::mouseClick(f->CBPalabraCompleta, Qt::LeftButton);
  QTest::mouseClick(f->BReemplazaTodo, Qt::LeftButton);
  QApplication::processEvents();
  for (int k = 0; k < g->Modelo()->rowCount(); ++k)
    ASSERT_NE(plat::CompararSinMayusculas(SinBlancos(g->Modelo()->Texto(k, "PROF")), de), 0);
  // The find window closed with Esc: the user is back on the lines.
  QTest::keyClick(f, Qt::Key_Escape);
  QApplication::setActiveWindow(v_.get());
  QApplication::processEvents();
  EXPECT_FALSE(f->isVisible());
  // The user on a line further down: the rebuild leaves him there.
  Clic(g, 3, "ASIG");
  const std::string linea = DataMod->TablaAsig.FieldByName("ID").AsString();

  ASSERT_NO_FATAL_FAILURE(Salvar());
  EXPECT_EQ(DataMod->TablaAsig.FieldByName("ID").AsString(), linea);
  EXPECT_EQ(g->Modelo()->Texto(g->currentIndex().row(), "ID"), linea);
  // The lessons follow the data: none is the old teacher's any more.
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s])) {
      EXPECT_NE(Sesiones[s].Prof, viejo) << TextoSesion(Sesiones[s]);
    }
  EXPECT_EQ(LineasDescuadradas(), std::vector<std::string>{});
  Sano(antes);
  EXPECT_FALSE(HorarioModificado());
  ASSERT_NO_FATAL_FAILURE(ReabrirYComparar(Foto()));
}

// A placed line suppressed with Ctrl+S (and recovered with Ctrl+R), another
// data tab looked at, then Salvar: the file names no line slot the
// suppression freed, and every line has its sessions.
TEST_F(AlDia, SalvarAfterALineSuppressedWritesTheSessionsOfTheLines) {
  const struct {
    const char* paso;
    bool recuperar;
  } casos[] = {{"suppressed", false}, {"suppressed and recovered", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.paso);
    ClicPestana(TPestana::Asig);
    TDBGrid* g = marco_->DBGridAsig;
    const int filas = g->Modelo()->rowCount();
    ASSERT_GE(filas, 3);
    const std::map<int32_t, int> antes = PuestasPorLinea();
    LeerQuitadas(vigia_.get(), quitadas_);
    Clic(g, 1, "NHORAS");
    ASSERT_GT(std::atoi(g->Modelo()->Texto(1, "NHORAS").c_str()), 0);
    Tecla(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(g->Modelo()->rowCount(), filas - 1);
    if (c.recuperar) {
      Tecla(Qt::Key_R, Qt::ControlModifier);
      ASSERT_EQ(g->Modelo()->rowCount(), filas);
    }
    // A look at the teachers' tab on the way, the timetable never clicked.
    ClicPestana(TPestana::Profes);

    ASSERT_NO_FATAL_FAILURE(Salvar());
    EXPECT_EQ(LineasDescuadradas(), std::vector<std::string>{});
    Sano(antes);
    ASSERT_NO_FATAL_FAILURE(ReabrirYComparar(Foto()));
    // The next case starts from the file as saved, reorganising as before.
    ReorganizacionAutomatica = 1;
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
  }
}

// A placed line suppressed with Ctrl+S, then the same file picked again
// from Archivos' recent files and "¿Salvar?" answered Sí: what is written
// before the file is read back follows the data, as Salvar does.
TEST_F(AlDia, YesToSaveOnLeavingWritesTheTimetableOfTheNewData) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  const int filas = g->Modelo()->rowCount();
  ASSERT_GE(filas, 3);
  const std::map<int32_t, int> antes = PuestasPorLinea();
  LeerQuitadas(vigia_.get(), quitadas_);
  Clic(g, 1, "NHORAS");
  ASSERT_GT(std::atoi(g->Modelo()->Texto(1, "NHORAS").c_str()), 0);
  Tecla(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(g->Modelo()->rowCount(), filas - 1);
  ClicPestana(TPestana::Profes);

  QAction* reciente = nullptr;
  for (const char* h : {"MHist1", "MHist2", "MHist3", "MHist4", "MHist5"})
    if (QAction* a = v_->Item(h); a && a->isVisible() &&
        std::filesystem::path(a->data().toString().toStdString()) == archivo_)
      reciente = a;
  ASSERT_NE(reciente, nullptr) << "the open file is among the recent files";
  // The question comes through the program's message seam, answered Sí.
  const std::size_t mensajes = uiDeshacer_->mensajes.size();
  uiDeshacer_->Responder(plat::IDYES);
  reciente->trigger();
  QApplication::processEvents();
  bool preguntado = false;
  for (std::size_t k = mensajes; k < uiDeshacer_->mensajes.size(); ++k)
    preguntado |= uiDeshacer_->mensajes[k].texto.find("ha sido modificado") != std::string::npos &&
                  uiDeshacer_->mensajes[k].respuesta == plat::IDYES;
  EXPECT_TRUE(preguntado);
  // The file read back is the one written on the way out.
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(LineasDescuadradas(), std::vector<std::string>{});
  EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
  marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco_, nullptr);
  EXPECT_EQ(marco_->DBGridAsig->Modelo()->rowCount(), filas - 1);
  Sano(antes);
}

// On a teacher's, group's or classroom's lines, one more hour typed into a
// line, then a command that brings the data to the timetable first: Salvar,
// Salvar como, the generation window and back. The grid still shows that
// one's lines only, the user is on the same line and the preferences
// describe it; Ctrl+S takes away exactly that line and Ctrl+R brings it
// back; the timetable has no clash, nothing on a forbidding mark and
// nothing lost unlisted.
TEST_F(AlDia, AnEntitysLinesKeepTheirViewWhenTheDataAreBroughtToTheTimetable) {
  const fs::path como = prog_.ruta() / ("COMO" + archivo_.extension().string());
  plat::HookSalvarArchivo = [&](const QString&, const QString&) { return QString::fromStdString(como.string()); };
  const auto sinGancho = qScopeGuard([] { plat::HookSalvarArchivo = nullptr; });
  TTable& v = DataMod->TablaAsigEstruct;
  const auto menu = [&](const char* item) {
    QAction* a = v_->Item(item);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled()) << item;
    a->trigger();
    QApplication::processEvents();
  };
  // Generar › Todas las sesiones, the run and Salir, as a user does; what
  // the window said it left unplaced.
  int sinColocarDicho = -1;
  const auto generar = [&] {
    QAction* a = v_->Item("MPonerTodas");
    ASSERT_TRUE(a && a->isEnabled());
    bool corrida = false;
    const TCuandoHaya ventana([] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
      TFormGenerar& f = *FormGenerar;
      f.activateWindow();
      if (EsperarHasta([&f] { return QApplication::activeWindow() == &f; }, "the generation window to become active"))
        QTest::mouseClick(f.BGenerar, Qt::LeftButton);
      corrida = EsperarHasta([&f] { return f.BSalir->isVisible(); }, "the run to end, Salir shown again");
      sinColocarDicho = f.labSinColSes->text().toInt();
      QTest::mouseClick(f.BSalir, Qt::LeftButton);
    });
    a->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(corrida);
    ASSERT_EQ(FormGenerar, nullptr);
    QApplication::setActiveWindow(v_.get());
  };
  const std::vector<TEntidadConLineas> entidades = EntidadesConLineas();
  const struct {
    const char* nombre;
    std::function<void()> orden;
    bool dejaLosDatos;  // the user comes back to the lines with a click
  } caminos[] = {
      {"Salvar", [&] { menu("MSalvarDatos"); }, false},
      {"Salvar como", [&] { menu("MSalvarDatosComo"); }, false},
      {"Generar and back", [&] { generar(); }, true},
  };
  for (const auto& en : entidades) {
    SCOPED_TRACE(en.nombre);
    TDBGrid* g = en.rejilla;
    ClicPestana(en.pestana);
    QTest::mouseClick(en.navegador->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_GE(g->Modelo()->rowCount(), 2);
    for (std::size_t k = 0; k < std::size(caminos); ++k) {
      const auto& c = caminos[k];
      SCOPED_TRACE(c.nombre);
      const std::string entidad = SinBlancos(en.entidad->FieldByName("ABREV").AsString());
      const int fila = static_cast<int>(k) % g->Modelo()->rowCount();
      const std::map<int32_t, int> antes = PuestasPorLinea();
      LeerQuitadas(vigia_.get(), quitadas_);
      // One more hour on a line of the one shown: the sessions are out of date.
      Clic(g, fila, "NHORAS");
      const long id = v.FieldByName("ID").AsInteger();
      ASSERT_GE(id, 0);
      ASSERT_LT(id, MaxLineas);
      const int horas = std::atoi(g->Modelo()->Texto(fila, "NHORAS").c_str());
      ASSERT_GT(horas, 0);
      QTest::keyClicks(QApplication::focusWidget(), QString::number(horas + 1));
      Tecla(Qt::Key_Tab);
      // The sessions as one-hour lessons, as many as the hours.
      Clic(g, fila, "SESI");
      for (int h = 0; h <= horas; ++h) Tecla(Qt::Key_1);
      Tecla(Qt::Key_Tab);
      // A run asked for checks it need not make.
      if (c.dejaLosDatos) uiDeshacer_->Responder(plat::IDNO);
      ASSERT_NO_FATAL_FAILURE(c.orden());
      // The generation window leaves the data on Nombres de asig: the user
      // comes back by the tab.
      if (c.dejaLosDatos) ClicPestana(en.pestana);
      EXPECT_FALSE(SesionesDesfasadas());
      EXPECT_EQ(LineasDescuadradas(), std::vector<std::string>{});
      // A run places every lesson afresh and its window says what it left.
      if (c.dejaLosDatos)
        EXPECT_EQ(SesionesSinColocar(), sinColocarDicho);
      else
        Sano(antes);
      // The grid shows that one's lines only.
      EXPECT_EQ(SinBlancos(en.entidad->FieldByName("ABREV").AsString()), entidad);
      int donde = -1;
      for (int f = 0; f < g->Modelo()->rowCount(); ++f) {
        EXPECT_EQ(SinBlancos(g->Modelo()->Texto(f, en.campo)), entidad) << "row " << f;
        if (std::atol(g->Modelo()->Texto(f, "ID").c_str()) == id) donde = f;
      }
      ASSERT_GE(donde, 0) << "the line typed into is shown";
      EXPECT_EQ(std::atoi(g->Modelo()->Texto(donde, "NHORAS").c_str()), horas + 1);
      if (c.dejaLosDatos) {
        Clic(g, donde, "NHORAS");
      }
      // The user is on the same line, and the panel describes it.
      EXPECT_EQ(v.FieldByName("ID").AsInteger(), id);
      EXPECT_EQ(g->currentIndex().row(), donde);
      TFormPref* pref = VentanaPref();
      ASSERT_NE(pref, nullptr);
      ASSERT_TRUE(pref->isVisible());
      EXPECT_EQ(SinBlancos(pref->Editor.*en.abrev), entidad);
      EXPECT_EQ(pref->Editor.LineaPref, &LineasAsig[id]);
      // Ctrl+S takes away that line and no other; Ctrl+R brings it back.
      const int filas = g->Modelo()->rowCount();
      std::set<int32_t> otras;
      for (int32_t l = 0; l < MaxLineas; ++l)
        if (LineasAsig[l].Id != NINGUNO && l != id) otras.insert(l);
      Tecla(Qt::Key_S, Qt::ControlModifier);
      EXPECT_EQ(g->Modelo()->rowCount(), filas - 1);
      EXPECT_EQ(LineasAsig[id].Id, NINGUNO) << "the line the user was on";
      for (int32_t l : otras) EXPECT_NE(LineasAsig[l].Id, NINGUNO) << "line " << l;
      Tecla(Qt::Key_R, Qt::ControlModifier);
      EXPECT_EQ(g->Modelo()->rowCount(), filas);
      for (int f = 0; f < g->Modelo()->rowCount(); ++f)
        EXPECT_EQ(SinBlancos(g->Modelo()->Texto(f, en.campo)), entidad) << "row " << f << " after Ctrl+R";
      // The timetable follows again before the next road.
      ASSERT_NO_FATAL_FAILURE(menu("MSalvarDatos"));
      EXPECT_EQ(LineasDescuadradas(), std::vector<std::string>{});
      std::string informe;
      EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
      EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
    }
    ClicPestana(TPestana::Coment);
  }
}


// Automatic reorganisation off, a line's hours changed, then in the group
// timetable a drag that displaces a lesson, "Poner desplazadas (Generar)"
// and the run: one Deshacer puts back the timetable the user had.
// The half hours each line's placed lessons cover, by line id: the same
// whatever the unit of the session records.
std::map<long, std::vector<int32_t>> MediasPorLinea() {
  std::map<long, std::vector<int32_t>> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x) || x.Posicion < 0) continue;
    for (int b = 0; b < x.Duracion; ++b) r[LineasAsig[x.Linea].Id].push_back(x.Posicion + b);
  }
  for (auto& [l, v] : r) std::sort(v.begin(), v.end());
  return r;
}

// "Usar medias horas" ticked in Parámetros generales on the solved sample:
// every lesson stays where it was, now as half-hour units; then one more
// hour typed on a line (and one more one-hour session), Salvar: only that
// line's new lesson is unplaced, every other line keeps every half hour,
// nothing clashes, stands on a forbidding mark or lacks its classroom, and
// the saved file holds the same. Before, the OK kept one-hour records and
// this change took out every lesson of the school.
TEST_F(AlDia, HalfHoursSwitchedOnKeepTheTimetableThroughAnHoursChange) {
  const std::map<long, std::vector<int32_t>> inicial = MediasPorLinea();
  const std::map<int32_t, int> puestas = PuestasPorLinea();
  LeerQuitadas(vigia_.get(), quitadas_);
  bool visto = false;
  const TCuandoHaya dialogo([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
    visto = true;
    TFormParaGen& f = *FormParaGen;
    f.CBMediasHoras->setFocus();
    QTest::keyClick(f.CBMediasHoras, Qt::Key_Space);
    ASSERT_TRUE(f.CBMediasHoras->isChecked());
    QTest::mouseClick(f.BOK, Qt::LeftButton);
  });
  ASSERT_NO_FATAL_FAILURE(Menu("MParametrosGenerales"));
  ASSERT_TRUE(visto);
  marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco_, nullptr);
  ASSERT_EQ(MediasHoras, 1);
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s])) {
      ASSERT_EQ(Sesiones[s].Duracion, 1) << TextoSesion(Sesiones[s]);
    }
  EXPECT_EQ(MediasPorLinea(), inicial);
  EXPECT_EQ(SesionesSinColocar(), 0);
  EXPECT_EQ(quitadas_.mostradas, 0);
  for (const auto& m : uiDeshacer_->mensajes)
    EXPECT_EQ(m.texto.find("Se han quitado"), std::string::npos) << m.texto;
  EXPECT_EQ(LineasDescuadradas(), std::vector<std::string>{});
  EXPECT_FALSE(SesionesDesfasadas());

  // One more hour on a line of one-hour lessons, typed in the lines grid.
  Reactivar();
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  const int fila = FilaDeSesionesDeUnaHora(g);
  ASSERT_GE(fila, 0) << "a line of one-hour sessions";
  const long id = std::atol(g->Modelo()->Texto(fila, "ID").c_str());
  const int horas = std::atoi(g->Modelo()->Texto(fila, "NHORAS").c_str());
  Clic(g, fila, "NHORAS");
  QTest::keyClicks(QApplication::focusWidget(), QString::number(horas + 1));
  Tecla(Qt::Key_Tab);
  Clic(g, fila, "SESI");
  for (int h = 0; h <= horas; ++h) Tecla(Qt::Key_1);
  Tecla(Qt::Key_Tab);

  ASSERT_NO_FATAL_FAILURE(Salvar());
  ASSERT_EQ(std::atoi(std::string(plat::TextoCampo(LineasAsig[id].NHoras)).c_str()), horas + 1);
  EXPECT_EQ(LineasDescuadradas(), std::vector<std::string>{});
  const std::map<long, std::vector<int32_t>> despues = MediasPorLinea();
  int movidas = 0;  // lines the change did not touch that lost or moved a half hour
  for (const auto& [l, v] : inicial) {
    const auto it = despues.find(l);
    const std::vector<int32_t> d = it == despues.end() ? std::vector<int32_t>{} : it->second;
    if (l == id) {
      EXPECT_EQ(d, v) << "the edited line keeps its lessons";
    } else if (d != v) {
      ++movidas;
    }
  }
  EXPECT_EQ(movidas, 0);
  // Only the new hour waits to be placed.
  EXPECT_EQ(SesionesSinColocar(), 2);
  EXPECT_EQ(quitadas_.mostradas, 0);
  EXPECT_EQ(SesionesSinAula(), std::vector<int32_t>{});
  Sano(puestas);
  ASSERT_NO_FATAL_FAILURE(ReabrirYComparar(Foto()));
  EXPECT_EQ(MediasHoras, 1);
  EXPECT_EQ(MediasPorLinea(), despues);
  EXPECT_EQ(SesionesSinAula(), std::vector<int32_t>{});
}

// A line's teacher typed over with another teacher, free at all its
// lessons, who then teaches past his daily maximum on some day: Salvar
// keeps the lessons where they are and a message names each lesson of that
// line on such a day, one row with its day and hour. Before, nothing was
// said.
TEST_F(AlDia, ATeacherTypedOverPastHisDailyMaximumNamesEachLesson) {
  // The line and the teacher: every lesson of the line placed, no
  // connection; the teacher free and not forbidden at all of them, within
  // his maximum every day now and past it on some day with them.
  struct Eleccion {
    int32_t linea = -1, prof = -1;
    std::set<int> dias;  // the days he goes past it
  } e;
  const TCargasDiarias cargas = CargasDiarias();
  for (int32_t l = 0; l < NumLineas && e.linea < 0; ++l) {
    const TLineaAsig& a = LineasAsig[l];
    if (a.Id == NINGUNO || a.NCon != NINGUNO || a.NConFlex != NINGUNO || a.IdProf < 0 || a.IdProf >= NumProfes)
      continue;
    std::map<int, int> medias;  // by day
    std::vector<int32_t> celdas;
    bool todas = true;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      if (x.Linea != l) continue;
      if (x.Posicion < 0 || x.Tipo == 'G') todas = false;
      for (int b = 0; b < x.Duracion; ++b) celdas.push_back(x.Posicion + b);
      medias[x.Posicion / (NumHoras * 2)] += x.Duracion;
    }
    if (!todas || celdas.empty()) continue;
    for (int32_t p = 0; p < NumProfes && e.linea < 0; ++p) {
      const TEntidad& t = Profes[p];
      if (p == a.IdProf || t.Id == NINGUNO || !t.Abrev[0] || t.MaxHDia <= 0) continue;
      bool libre = true;
      for (int32_t c : celdas)
        for (int m = 0; m < NumMarcos; ++m)
          libre = libre && Ocupacion(&Profes[p])[m * PosicionesSemana + c] < 0 && t.Marcas[c] < 'p';
      if (!libre) continue;
      std::set<int> dias;
      bool dentro = true;
      for (const auto& [d, n] : medias) {
        const auto it = cargas.find({p, d});
        const int antes = it == cargas.end() ? 0 : it->second;
        dentro = dentro && antes <= 2 * t.MaxHDia;
        if (antes + n > 2 * t.MaxHDia) dias.insert(d);
      }
      if (dentro && !dias.empty() && std::string(plat::TextoCampo(t.CodPref)).empty()) e = {l, p, dias};
    }
  }
  ASSERT_GE(e.linea, 0) << "the sample has a line another teacher could take past his maximum";
  const std::string codigo(plat::TextoCampo(Profes[e.prof].Abrev));
  const std::map<long, std::vector<int32_t>> inicial = MediasPorLinea();
  const std::map<int32_t, int> puestas = PuestasPorLinea();
  const long id = LineasAsig[e.linea].Id;
  LeerQuitadas(vigia_.get(), quitadas_);

  uiDeshacer_->mensajes.clear();
  ASSERT_NO_FATAL_FAILURE(TeclearProfesorYSalvar(id, codigo));
  ASSERT_EQ(std::string(plat::TextoCampo(LineasAsig[e.linea].Prof)), codigo);
  std::vector<int32_t> nombradas;  // the line's lessons on those days, rebuilt
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == e.linea && Sesiones[s].PosicionLeccion == 0 &&
        e.dias.count(Sesiones[s].Posicion / (NumHoras * 2)))
      nombradas.push_back(s);
  ASSERT_FALSE(nombradas.empty());

  std::string aviso;
  for (const auto& m : uiDeshacer_->mensajes)
    if (m.texto.find("estas sesiones no cumplen alguna condición") != std::string::npos) aviso = m.texto;
  std::string dicho;
  for (const auto& m : uiDeshacer_->mensajes) dicho += m.texto + "|";
  ASSERT_FALSE(aviso.empty()) << "nothing said: " << dicho;
  int filas = 0;
  for (std::size_t i = aviso.find("máximo de horas diarias"); i != std::string::npos;
       i = aviso.find("máximo de horas diarias", i + 1))
    ++filas;
  EXPECT_EQ(filas, static_cast<int>(nombradas.size())) << aviso;
  for (int32_t s : nombradas)
    EXPECT_NE(aviso.find(plat::Win1252AUtf8(TextoLeccion(s))), std::string::npos) << aviso;
  // The lessons stay where they were, the teacher's now.
  EXPECT_EQ(MediasPorLinea(), inicial);
  EXPECT_EQ(quitadas_.mostradas, 0);
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == e.linea) {
      EXPECT_EQ(Sesiones[s].Prof, e.prof);
    }
  Sano(puestas);
  EXPECT_EQ(SesionesSinAula(), std::vector<int32_t>{});
  ASSERT_NO_FATAL_FAILURE(ReabrirYComparar(Foto()));
  EXPECT_EQ(std::string(plat::TextoCampo(LineasAsig[e.linea].Prof)), codigo);
}

// Religion's teacher of a level typed over values' teacher in one group's
// values line: the two lines are one connection, taught at once, so he is
// now in AREL and AVAL at the same hours. Salvar keeps every lesson where
// it was and a message names each lesson of that line, one row with its
// day and hour and the other classroom; the saved file holds the teacher
// and the lessons. Generar then warns of the connection in the error list
// when the checks are asked for. Before, nothing was said anywhere.
TEST_F(AlDia, ATeacherTypedOverInAConnectionIsNotInTwoClassroomsUnsaid) {
  // The values line and its level's religion teacher, in another room of
  // the same connection.
  int32_t linea = -1;
  std::string profesor, otraAula;
  for (int32_t l = 0; l < NumLineas && linea < 0; ++l) {
    const TLineaAsig& a = LineasAsig[l];
    if (a.Id == NINGUNO || a.NCon == NINGUNO || SinBlancos(std::string(plat::TextoCampo(a.Asig))) != "VAL")
      continue;
    for (int32_t k = 0; k < NumLineas && linea < 0; ++k) {
      const TLineaAsig& r = LineasAsig[k];
      if (r.Id == NINGUNO || r.NCon != a.NCon || SinBlancos(std::string(plat::TextoCampo(r.Asig))) != "REL" ||
          r.IdAula == a.IdAula)
        continue;
      linea = l;
      profesor = plat::TextoCampo(r.Prof);
      otraAula = plat::TextoCampo(Aulas[r.IdAula].Abrev);
    }
  }
  ASSERT_GE(linea, 0) << "the sample has religion and values connected by level";
  ASSERT_TRUE(SitiosDobles().empty()) << "nobody is in two places in the sample as shipped";
  std::vector<int32_t> lecciones;  // the line's lessons, by their first unit
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == linea && Sesiones[s].PosicionLeccion == 0) {
      ASSERT_GE(Sesiones[s].Posicion, 0);
      lecciones.push_back(s);
    }
  ASSERT_FALSE(lecciones.empty());
  const std::map<long, std::vector<int32_t>> inicial = MediasPorLinea();
  const std::map<int32_t, int> puestas = PuestasPorLinea();
  const long id = LineasAsig[linea].Id;
  LeerQuitadas(vigia_.get(), quitadas_);

  uiDeshacer_->mensajes.clear();
  ASSERT_NO_FATAL_FAILURE(TeclearProfesorYSalvar(id, profesor));
  ASSERT_EQ(std::string(plat::TextoCampo(LineasAsig[linea].Prof)), profesor);

  std::string aviso, dicho;
  for (const auto& m : uiDeshacer_->mensajes) {
    dicho += m.texto + "|";
    if (m.texto.find("estas sesiones no cumplen alguna condición") != std::string::npos) aviso = m.texto;
  }
  ASSERT_FALSE(aviso.empty()) << "nothing said: " << dicho;
  const std::string motivo = "el profesor está a la vez en el aula " + otraAula;
  int filas = 0;
  for (std::size_t i = aviso.find(motivo); i != std::string::npos; i = aviso.find(motivo, i + 1)) ++filas;
  EXPECT_EQ(filas, static_cast<int>(lecciones.size())) << aviso;
  // Taught at once with religion, the values lessons add no hour to his day.
  EXPECT_EQ(aviso.find("máximo de horas diarias"), std::string::npos) << aviso;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == linea && Sesiones[s].PosicionLeccion == 0) {
      EXPECT_NE(aviso.find(plat::Win1252AUtf8(TextoLeccion(s)) + ": " + motivo), std::string::npos) << aviso;
    }
  // The lessons stay where they were, the teacher's now.
  EXPECT_EQ(MediasPorLinea(), inicial);
  EXPECT_EQ(quitadas_.mostradas, 0);
  Sano(puestas);
  EXPECT_EQ(SesionesSinAula(), std::vector<int32_t>{});
  ASSERT_NO_FATAL_FAILURE(ReabrirYComparar(Foto()));
  EXPECT_EQ(std::string(plat::TextoCampo(LineasAsig[linea].Prof)), profesor);
  EXPECT_EQ(MediasPorLinea(), inicial);

  // Generar › Todas las sesiones, Generar, Sí to the checks: the warning
  // names the connection at the line, in the error list.
  QAction* todas = v_->Item("MPonerTodas");
  ASSERT_TRUE(todas && todas->isEnabled());
  bool pulsado = false;
  {
    const TCuandoHaya ventana([] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
      pulsado = true;
      QTest::mouseClick(FormGenerar->BGenerar, Qt::LeftButton);
    });
    todas->trigger();
    QApplication::processEvents();
  }
  ASSERT_TRUE(pulsado);
  EXPECT_TRUE(EsperarHasta([] { return FormGenerar == nullptr; }, "the generation window to close"));
  QApplication::setActiveWindow(v_.get());
  // Opening made the data frame again.
  auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco, nullptr);
  std::vector<std::string> errores;
  QAbstractItemModel* mo = marco->gridErrores->model();
  for (int f = 0; f < mo->rowCount(); ++f)
    errores.push_back(mo->data(mo->index(f, 0)).toString().toStdString());
  const std::string conexion = "Revise la conexión nº " + std::to_string(LineasAsig[linea].NCon) +
                               ". Asigs.en conexión tienen igual profesor y distinto aula.";
  EXPECT_TRUE(std::any_of(errores.begin(), errores.end(),
                          [&](const std::string& t) { return t.rfind(conexion, 0) == 0; }))
      << ::testing::PrintToString(errores);
}

TEST_F(AlDia, ADisplacedMoveAfterAnHoursChangeIsUndoneInOneStep) {
  QToolButton* deshacer = v_->Boton("SpeedButtonUndo");
  ASSERT_NE(deshacer, nullptr);
  QAction* auto_ = v_->Item("MReorganizarAutomat");
  ASSERT_NE(auto_, nullptr);
  auto_->trigger();
  ASSERT_EQ(ReorganizacionAutomatica, 0);

  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  // A line of one-hour sessions: one hour more, and one session more.
  const int fila = FilaDeSesionesDeUnaHora(g);
  ASSERT_GE(fila, 0) << "a line of one-hour sessions";
  const int horas = std::atoi(g->Modelo()->Texto(fila, "NHORAS").c_str());
  const std::string grupoLinea = SinBlancos(g->Modelo()->Texto(fila, "GRUP"));
  // The row given its new hours and sessions and posted, as the grid posts
  // an edited row; the user is back on the grid.
  const long id = std::atol(g->Modelo()->Texto(fila, "ID").c_str());
  TTable& asig = DataMod->TablaAsig;
  for (asig.First(); !asig.Eof() && asig.FieldByName("ID").AsInteger() != id;) asig.Next();
  ASSERT_FALSE(asig.Eof());
  asig.Edit();
  asig.FieldByName("NHORAS").SetAsString(std::to_string(horas + 1));
  asig.FieldByName("SESI").SetAsString(std::string(static_cast<std::size_t>(horas + 1), '1'));
  asig.Post();
  QApplication::processEvents();
  Clic(g, fila, "NHORAS");
  ASSERT_EQ(std::atoi(g->Modelo()->Texto(fila, "NHORAS").c_str()), horas + 1);
  ASSERT_EQ(SinBlancos(g->Modelo()->Texto(fila, "SESI")), std::string(static_cast<std::size_t>(horas + 1), '1'));

  // Into the group timetable: nothing is rebuilt on the way.
  QTabBar* pestanas = soluc_->PageControl->tabBar();
  QTest::mouseClick(pestanas, Qt::LeftButton, {},
                    pestanas->tabRect(soluc_->PageControl->indexOf(soluc_->TabGrupo)).center());
  QApplication::processEvents();
  ASSERT_EQ(soluc_->PageControl->currentWidget(), soluc_->TabGrupo);
  // A group of another line, and one of its lessons that may be dropped on
  // a taken hour, the lesson there displaced.
  const Rejilla r(*soluc_->DrawGridGrup);
  int32_t grupo = -1;
  TDesplazamiento m;
  for (int32_t gr = 0; gr < NumGrupos && m.otra < 0; ++gr) {
    if (!Grupos[gr].Abrev[0] || plat::CompararSinMayusculas(plat::TextoCampo(Grupos[gr].Abrev), grupoLinea) == 0 ||
        !soluc_->SincronizarCon(2, std::string(plat::TextoCampo(Grupos[gr].Abrev))))
      continue;
    QApplication::processEvents();
    std::set<std::string> asignaturas;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Real(Sesiones[s]) && GrupoSesion(&Sesiones[s]) == gr && Sesiones[s].Asig >= 0 && Sesiones[s].Asig < NumNomAsig)
        asignaturas.insert(std::string(plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev)));
    for (const std::string& a : asignaturas) {
      m = BuscarDesplazamiento(gr, a, [](int32_t) { return false; }, false,
                               [&r](int32_t d, int32_t p) { return r.Visible(d, p); });
      if (m.otra >= 0) {
        grupo = gr;
        break;
      }
    }
  }
  ASSERT_GE(m.otra, 0) << "no hour to drop a lesson on";
  const int32_t desplazada = LineasAsig[Sesiones[m.otra].Linea].Id;
  const std::multiset<std::string> antes = Foto(true);
  const std::map<int32_t, int> puestasAntes = PuestasPorLinea();
  ASSERT_FALSE(deshacer->isEnabled());
  LeerQuitadas(vigia_.get(), quitadas_);

  bool visor = false, generada = false, abierta = false;
  const int32_t runs = RunsTerminados;
  CuandoHaya(vigia_.get(), [] { return FormVerCambios && FormVerCambios->isVisible(); }, [&] {
    visor = true;
    QTest::mouseClick(FormVerCambios->BPonerDesplazadas, Qt::LeftButton);
  });
  CuandoHaya(vigia_.get(), [] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
    // The sessions were brought up to date on the way: the lesson the user
    // displaced waits for the run, nothing else went unsaid.
    abierta = true;
    Sano(puestasAntes, desplazada);
    QTest::mouseClick(FormGenerar->BGenerar, Qt::LeftButton);
    const auto runAcabado = [runs] { return FormGenerar && RunsTerminados > runs && FormGenerar->BSalir->isVisible(); };
    CuandoHaya(vigia_.get(), runAcabado, [&] {
      generada = true;
      QTest::mouseClick(FormGenerar->BSalir, Qt::LeftButton);
    });
  });
  r.Arrastrar(m.dia, m.pos, m.diaOtra, m.posOtra);
  ASSERT_TRUE(visor);
  ASSERT_TRUE(abierta);
  ASSERT_TRUE(generada);
  // The data reached the timetable: the grown line has its new hour.
  EXPECT_EQ(LineasDescuadradas(), std::vector<std::string>{});
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
  // The dragged lesson stands where the user dropped it; the displaced
  // one was placed again.
  const int32_t ahi = SesionCeldaMarco(Grupos, grupo, m.diaOtra, m.posOtra, 0);
  ASSERT_GE(ahi, 0);
  EXPECT_EQ(TextoSesion(Sesiones[ahi]), TextoSesion(Sesiones[m.sesion]));

  // One Deshacer: every lesson placed before the move is back where it was.
  ASSERT_TRUE(deshacer->isEnabled());
  QTest::mouseClick(deshacer, Qt::LeftButton);
  QApplication::processEvents();
  std::multiset<std::string> ahora = Foto(true), faltan;
  std::set_difference(antes.begin(), antes.end(), ahora.begin(), ahora.end(),
                      std::inserter(faltan, faltan.end()));
  EXPECT_TRUE(faltan.empty()) << *faltan.begin();
  EXPECT_EQ(ahora, antes);
  EXPECT_FALSE(deshacer->isEnabled());
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
}

// In the teacher timetable a lesson dropped on an hour its marks forbid
// (the viewer warns; Poner), then moved on to a free hour: Deshacer twice
// takes it back to the forbidden hour and then home; Rehacer twice does
// both moves again.
TEST_F(AlDia, ADropOnAForbiddenHourIsUndoneAndRedone) {
  QToolButton* deshacer = v_->Boton("SpeedButtonUndo");
  QToolButton* rehacer = v_->Boton("SpeedButtonRedo");
  ASSERT_NE(deshacer, nullptr);
  ASSERT_NE(rehacer, nullptr);
  QTabBar* pestanas = soluc_->PageControl->tabBar();
  QTest::mouseClick(pestanas, Qt::LeftButton, {},
                    pestanas->tabRect(soluc_->PageControl->indexOf(soluc_->TabProfe)).center());
  QApplication::processEvents();
  const Rejilla r(*soluc_->DrawGridProf);
  const int32_t porDia = 2 * NumHoras;
  // Whether lesson s alone could stand at `slot`: the group's, teacher's
  // and classroom's cells free of anything but s.
  const auto libre = [](int32_t s, int32_t slot) {
    const TSesion& m = Sesiones[s];
    TEntidad* e[3] = {&Grupos[GrupoSesion(&m)], &Profes[ProfesorSesion(&m)],
                      AulaSesion(&m) >= 0 && AulaSesion(&m) < NumAulas ? &Aulas[AulaSesion(&m)] : nullptr};
    for (TEntidad* x : e) {
      if (!x) continue;
      for (int c = 0; c < CapasOcupacion(x); ++c)
        for (int32_t k = 0; k < m.Duracion; ++k) {
          const int32_t o = Ocupacion(x)[c * PosicionesSemana + slot + k];
          if (o >= 0 && o != s) return false;
        }
    }
    return true;
  };
  struct Caso {
    int32_t prof = -1, s = -1, a = -1, b = -1, c = -1;
  } k;
  for (int32_t p = 0; p < NumProfes && k.s < 0; ++p) {
    if (!Profes[p].Abrev[0] || !soluc_->SincronizarCon(1, std::string(plat::TextoCampo(Profes[p].Abrev))))
      continue;
    QApplication::processEvents();
    for (int32_t s = 0; s <= UltimaSesion && k.s < 0; ++s) {
      const TSesion& m = Sesiones[s];
      if (!Real(m) || m.Posicion < 0 || ProfesorSesion(&m) != p || m.ColumnaBloque || m.PosicionLeccion ||
          (m.Flags & SES_FIJA) || UltimaSesionConexion(s) != s || m.NCon != NINGUNO ||
          GrupoSesion(&m) < 0 || GrupoSesion(&m) >= NumGrupos || !r.Visible(m.Posicion / porDia, m.Posicion % porDia))
        continue;
      int32_t b = -1, c = -1;
      for (int32_t t = 0; t + m.Duracion <= PosicionesEnUso() && (b < 0 || c < 0); t += 2) {
        if (t / porDia != (t + m.Duracion - 1) / porDia || !r.Visible(t / porDia, t % porDia) ||
            t == m.Posicion || !libre(s, t))
          continue;
        const int32_t v = ComprobarCelda(&m, t);
        if (b < 0 && (v == -1 || v == -2 || v == -3 || v == -7)) b = t;
        else if (c < 0 && v == 1) c = t;
      }
      if (b >= 0 && c >= 0) k = {p, s, m.Posicion, b, c};
    }
  }
  ASSERT_GE(k.s, 0) << "a lesson with a forbidden free hour and a free allowed one";
  const std::string leccion = TextoSesion(Sesiones[k.s]);
  const auto en = [&](int32_t slot) { return SesionCeldaMarco(Profes, k.prof, slot / porDia, slot % porDia, 0); };
  const auto mover = [&](int32_t desde, int32_t hasta) {
    CuandoHaya(vigia_.get(), [] { return FormVerCambios && FormVerCambios->isVisible(); },
               [] { QTest::mouseClick(FormVerCambios->BPoner, Qt::LeftButton); });
    r.Arrastrar(desde / porDia, desde % porDia, hasta / porDia, hasta % porDia);
    vigia_ = std::make_unique<QObject>();
  };
  mover(k.a, k.b);
  ASSERT_EQ(Sesiones[k.s].Posicion, k.b);
  mover(k.b, k.c);
  ASSERT_EQ(Sesiones[k.s].Posicion, k.c);
  ASSERT_TRUE(deshacer->isEnabled());

  const struct {
    const char* paso;
    QToolButton* boton;
    int32_t donde;
  } pasos[] = {{"Deshacer to the forbidden hour", deshacer, k.b},
               {"Deshacer home", deshacer, k.a},
               {"Rehacer onto the forbidden hour", rehacer, k.b},
               {"Rehacer to the free hour", rehacer, k.c}};
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.paso);
    const std::size_t mensajes = uiDeshacer_->mensajes.size();
    ASSERT_TRUE(p.boton->isEnabled());
    QTest::mouseClick(p.boton, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(uiDeshacer_->mensajes.size(), mensajes);
    EXPECT_EQ(Sesiones[k.s].Posicion, p.donde);
    EXPECT_EQ(en(p.donde), k.s);
    EXPECT_EQ(TextoSesion(Sesiones[k.s]), leccion);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    // Only the lesson the user put there stands on a forbidding mark.
    const std::vector<int32_t> marcadas = SesionesEnMarcaProhibida();
    for (int32_t x : marcadas) EXPECT_TRUE(x == k.s && p.donde == k.b) << TextoSesion(Sesiones[x]);
  }
}


// The placed lessons with their classrooms, as Foto(true), and which of
// them are fixed or marked.
std::pair<std::multiset<std::string>, std::multiset<std::string>> Leido() {
  std::multiset<std::string> banderas;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (Real(x) && x.Posicion >= 0 && (x.Flags & SES_FLAGS_GUARDADOS))
      banderas.insert(std::to_string(LineasAsig[x.Linea].Id) + "|" + std::to_string(x.Posicion) + "|" +
                      std::to_string(x.Flags & SES_FLAGS_GUARDADOS));
  }
  return {Foto(true), banderas};
}

// The placed lessons of several classrooms that stand in none.
std::vector<std::string> SinAula() {
  std::vector<std::string> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (Real(x) && x.Posicion >= 0 && x.Aula == INDETERMINADO && AulaSesion(&x) < 0)
      r.push_back(TextoSesion(x));
  }
  return r;
}

// In a group's timetable a lesson dropped on the hour of a lesson of
// several classrooms (a gym's, a lab's), Poner: that lesson goes out. A
// line of another group then gets one hour more and the timetable is
// clicked, which rebuilds it. Deshacer puts the lesson back in its
// classroom, Rehacer takes it out again, Deshacer once more; every step
// gives back the lessons, their classrooms and marks as they were, and the
// file saved holds no lesson placed without its classroom.
TEST_F(AlDia, AnUndoAfterADataChangeGivesTheDisplacedLessonItsClassroomBack) {
  QToolButton* deshacer = v_->Boton("SpeedButtonUndo");
  QToolButton* rehacer = v_->Boton("SpeedButtonRedo");
  ASSERT_NE(deshacer, nullptr);
  ASSERT_NE(rehacer, nullptr);
  ASSERT_EQ(ReorganizacionAutomatica, 1);
  const Rejilla r(*soluc_->DrawGridGrup);
  int32_t grupo = -1;
  TDesplazamiento m;
  ASSERT_NO_FATAL_FAILURE(DesplazarConAulas(r, grupo, m));
  const int32_t idDesplazada = LineasAsig[Sesiones[m.otra].Linea].Id;
  const std::string aulaDesplazada(plat::TextoCampo(Aulas[AulaSesion(&Sesiones[m.otra])].Abrev));
  const auto antes = Leido();
  ASSERT_FALSE(deshacer->isEnabled());

  CuandoHaya(vigia_.get(), [] { return FormVerCambios && FormVerCambios->isVisible(); },
             [] { QTest::mouseClick(FormVerCambios->BPoner, Qt::LeftButton); });
  r.Arrastrar(m.dia, m.pos, m.diaOtra, m.posOtra);
  vigia_ = std::make_unique<QObject>();
  ASSERT_LT(Sesiones[m.otra].Posicion, 0) << "the lesson was not displaced";
  const auto movida = Leido();
  ASSERT_TRUE(deshacer->isEnabled());

  // One hour more for a line of another group, typed into its row.
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  const std::string abrevGrupo(plat::TextoCampo(Grupos[grupo].Abrev));
  int fila = -1;
  for (int k = 0; k < g->Modelo()->rowCount() && fila < 0; ++k) {
    const int h = std::atoi(g->Modelo()->Texto(k, "NHORAS").c_str());
    if (h > 0 && h < 5 && SinBlancos(g->Modelo()->Texto(k, "SESI")) == std::string(static_cast<std::size_t>(h), '1') &&
        plat::CompararSinMayusculas(SinBlancos(g->Modelo()->Texto(k, "GRUP")), abrevGrupo) != 0)
      fila = k;
  }
  ASSERT_GE(fila, 0) << "a line of one-hour sessions of another group";
  const int horas = std::atoi(g->Modelo()->Texto(fila, "NHORAS").c_str());
  const long id = std::atol(g->Modelo()->Texto(fila, "ID").c_str());
  TTable& asig = DataMod->TablaAsig;
  for (asig.First(); !asig.Eof() && asig.FieldByName("ID").AsInteger() != id;) asig.Next();
  ASSERT_FALSE(asig.Eof());
  asig.Edit();
  asig.FieldByName("NHORAS").SetAsString(std::to_string(horas + 1));
  asig.FieldByName("SESI").SetAsString(std::string(static_cast<std::size_t>(horas + 1), '1'));
  asig.Post();
  QApplication::processEvents();
  Clic(g, fila, "NHORAS");
  ASSERT_FALSE(LineasDescuadradas().empty()) << "the timetable followed the data before it was clicked";

  // A click on the timetable brings the data to it.
  Reactivar();
  QTest::mouseClick(r.Viewport(), Qt::LeftButton, {}, r.En(m.diaOtra, m.posOtra));
  QApplication::processEvents();
  ASSERT_EQ(LineasDescuadradas(), std::vector<std::string>{});
  EXPECT_EQ(Leido(), movida) << "the rebuild moved a lesson";
  ASSERT_TRUE(deshacer->isEnabled());

  const struct {
    const char* paso;
    QToolButton* boton;
    const std::pair<std::multiset<std::string>, std::multiset<std::string>>* estado;
  } pasos[] = {{"Deshacer", deshacer, &antes}, {"Rehacer", rehacer, &movida}, {"Deshacer again", deshacer, &antes}};
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.paso);
    ASSERT_TRUE(p.boton->isEnabled());
    QTest::mouseClick(p.boton, Qt::LeftButton);
    QApplication::processEvents();
    const auto ahora = Leido();
    EXPECT_EQ(ahora.first, p.estado->first);
    EXPECT_EQ(ahora.second, p.estado->second);
    EXPECT_EQ(SinAula(), std::vector<std::string>{});
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
  }
  // The lesson back in its own classroom, in the grid of that classroom.
  int32_t vuelta = -1;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s]) && LineasAsig[Sesiones[s].Linea].Id == idDesplazada &&
        Sesiones[s].Posicion == m.diaOtra * 2 * NumHoras + m.posOtra)
      vuelta = s;
  ASSERT_GE(vuelta, 0);
  const int32_t aula = AulaSesion(&Sesiones[vuelta]);
  ASSERT_GE(aula, 0);
  EXPECT_EQ(std::string(plat::TextoCampo(Aulas[aula].Abrev)), aulaDesplazada);
  EXPECT_TRUE(MismaConexion(Ocupacion(&Aulas[aula])[Sesiones[vuelta].Posicion], vuelta));

  ASSERT_NO_FATAL_FAILURE(Salvar());
  const std::multiset<std::string> mostrada = Foto();
  ASSERT_NO_FATAL_FAILURE(ReabrirYComparar(mostrada));
  EXPECT_EQ(SinAula(), std::vector<std::string>{});
}

// In a group's timetable a lesson dropped on the hour of a lesson of
// several classrooms, Poner: that lesson goes out. Its line then keeps only
// another of its classrooms, one free at that hour, and the timetable is
// clicked (its other lessons leave the classroom too). Deshacer puts the lesson back at its hour in the classroom its
// line names now, in that classroom's grid too, never in the one the user
// took it out of; the file saved says the same. Before, it went back to
// the classroom recorded when it was displaced.
TEST_F(AlDia, AnUndoAfterTheClassroomsChangedPutsTheLessonInOneItsLineStillNames) {
  QToolButton* deshacer = v_->Boton("SpeedButtonUndo");
  ASSERT_NE(deshacer, nullptr);
  const int32_t porDia = 2 * NumHoras;
  // The line's classrooms but `salvo` free over [slot, slot + n).
  const auto otrasLibres = [](int32_t linea, int32_t salvo, int32_t slot, int32_t n) {
    std::vector<int32_t> r;
    for (int32_t a = 0; a < NumAulas; ++a) {
      if (a == salvo || !AulaDeLinea(linea, a)) continue;
      bool libre = true;
      for (int c = 0; c < CapasOcupacion(&Aulas[a]); ++c)
        for (int32_t k = 0; k < n; ++k) libre = libre && Ocupacion(&Aulas[a])[c * PosicionesSemana + slot + k] < 0;
      if (libre) r.push_back(a);
    }
    return r;
  };
  // Another of the line's classrooms is free at the displaced lesson's
  // hour, and another lesson of the line stands in the same classroom (the
  // undo would offer that one first).
  const auto hayOtra = [&](const TDesplazamiento& x) {
    const TSesion& o = Sesiones[x.otra];
    const int32_t aula = AulaSesion(&o);
    bool hermana = false;
    for (int32_t s = 0; s <= UltimaSesion && !hermana; ++s)
      hermana = s != x.otra && Real(Sesiones[s]) && Sesiones[s].Linea == o.Linea && Sesiones[s].Posicion >= 0 &&
                AulaSesion(&Sesiones[s]) == aula;
    return hermana && !otrasLibres(o.Linea, aula, o.Posicion, std::max<int32_t>(o.Duracion, 1)).empty();
  };
  const Rejilla r(*soluc_->DrawGridGrup);
  int32_t grupo = -1;
  TDesplazamiento m;
  ASSERT_NO_FATAL_FAILURE(DesplazarConAulas(r, grupo, m, hayOtra));
  const TSesion& o = Sesiones[m.otra];
  const int32_t linea = o.Linea, vieja = AulaSesion(&o), slot = o.Posicion;
  const long id = LineasAsig[linea].Id;
  const int32_t nueva = otrasLibres(linea, vieja, slot, std::max<int32_t>(o.Duracion, 1)).front();
  const std::string codigoNueva(plat::TextoCampo(Aulas[nueva].Abrev));
  ASSERT_EQ(slot, m.diaOtra * porDia + m.posOtra);

  CuandoHaya(vigia_.get(), [] { return FormVerCambios && FormVerCambios->isVisible(); },
             [] { QTest::mouseClick(FormVerCambios->BPoner, Qt::LeftButton); });
  r.Arrastrar(m.dia, m.pos, m.diaOtra, m.posOtra);
  vigia_ = std::make_unique<QObject>();
  ASSERT_LT(Sesiones[m.otra].Posicion, 0) << "the lesson was not displaced";
  ASSERT_TRUE(deshacer->isEnabled());
  LeerQuitadas(vigia_.get(), quitadas_);

  // Only the other classroom for the displaced lesson's line.
  ASSERT_NO_FATAL_FAILURE(EditarLinea(
      id, {{"AULA0", codigoNueva}, {"AULA1", ""}, {"AULA2", ""}, {"AULA3", ""}, {"AULA4", ""}}));
  Reactivar();
  ClicTab(soluc_->PageControl, soluc_->TabGrupo);
  QTest::mouseClick(r.Viewport(), Qt::LeftButton, {}, r.En(m.diaOtra, m.posOtra));
  QApplication::processEvents();
  ASSERT_EQ(LineasDescuadradas(), std::vector<std::string>{});
  ASSERT_FALSE(AulaDeLinea(linea, vieja));
  ASSERT_TRUE(deshacer->isEnabled());

  QTest::mouseClick(deshacer, Qt::LeftButton);
  QApplication::processEvents();
  int32_t vuelta = -1;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s]) && LineasAsig[Sesiones[s].Linea].Id == id && Sesiones[s].Posicion == slot &&
        Sesiones[s].PosicionLeccion == 0)
      vuelta = s;
  ASSERT_GE(vuelta, 0) << "the lesson is back at its hour (removed: " << quitadas_.mostradas << ")";
  const int32_t aula = AulaSesion(&Sesiones[vuelta]);
  ASSERT_GE(aula, 0);
  EXPECT_EQ(std::string(plat::TextoCampo(Aulas[aula].Abrev)), codigoNueva);
  EXPECT_TRUE(MismaConexion(Ocupacion(&Aulas[aula])[slot], vuelta));
  for (int c = 0; c < CapasOcupacion(&Aulas[vieja]); ++c)
    EXPECT_FALSE(MismaConexion(Ocupacion(&Aulas[vieja])[c * PosicionesSemana + slot], vuelta))
        << "still in the classroom the user took its line out of";
  EXPECT_EQ(SinAula(), std::vector<std::string>{});
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_TRUE(SesionesEnMarcaProhibida().empty());

  ASSERT_NO_FATAL_FAILURE(Salvar());
  ASSERT_NO_FATAL_FAILURE(ReabrirYComparar(Foto()));
}

}  // namespace

}  // namespace prueba_aldia_recorrido
