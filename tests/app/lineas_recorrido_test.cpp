// The line commands and the grid titles as a user works them: the real
// main window opens the sample school, the subject-lines tab is shown,
// rows are picked with Ctrl and Shift, Editar › Cortar, Pegar, Duplicar
// línea and Recuperar línea are used from the menu, a title is clicked to
// sort, and the grid is read back as a user sees it.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dataentry/Orden.h"
#include "dialogs/PrefQt.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "generator/qt/generar.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "model/Nombres.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/RejillaMarcas.h"
#include "platform/text/Texto.h"
#include "platform/ui/LienzoGrabador.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Main.h"
#include "solutions/InfoSesion.h"
#include "solutions/Pintar.h"
#include "solutions/soluc.h"
#include "storage/ComandosArchivo.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/TempDir.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_lineas_recorrido {

namespace fs = std::filesystem;
using plat::TDBGrid;

namespace {

std::string Recortado(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The last number a message names ("... Línea nº 12" gives 12); -1 for none.
int UltimoNumero(const std::string& texto) {
  const std::size_t fin = texto.find_last_of("0123456789");
  if (fin == std::string::npos) return -1;
  std::size_t inicio = fin;
  while (inicio > 0 && std::isdigit(static_cast<unsigned char>(texto[inicio - 1]))) --inicio;
  return std::atoi(texto.substr(inicio, fin - inicio + 1).c_str());
}

// What a user typed into a line and what the preferences window gave it:
// every field a user sets, its preference code and its marks.
std::string LineaEntera(const TLineaAsig& l) {
  auto texto = [](const char* c, std::size_t n) { return std::string(c, strnlen(c, n)); };
  std::string r = texto(l.Asig, sizeof l.Asig) + "|" + texto(l.Grup, sizeof l.Grup) + "|" +
                  texto(l.Prof, sizeof l.Prof);
  for (const auto& a : l.Aula) r += "|" + texto(a, sizeof a);
  r += "|" + texto(l.Activ, sizeof l.Activ) + "|" + std::string(1, l.Edificio) + "|" +
       texto(l.NHoras, sizeof l.NHoras) + "|" + texto(l.Sesi, sizeof l.Sesi) + "|" +
       std::to_string(l.NAlum) + "|" + std::string(1, l.Tipo) + "|" + std::to_string(l.NCon) +
       "|" + std::to_string(l.NConFlex) + "|" + std::to_string(l.NivelCon) + "|" +
       texto(l.SesiCon, sizeof l.SesiCon) + "|" + texto(l.CodPref, sizeof l.CodPref) + "|" +
       std::to_string(l.Marca) + "|" + texto(l.CConcierto, sizeof l.CConcierto) + "|";
  // The marks as bytes: a NUL shows as "\0".
  for (char c : l.Marcas) r += c ? std::string(1, c) : std::string("\\0");
  return r;
}

int LineasEnUso() {
  int c = 0;
  for (int i = 0; i < MaxLineas; ++i) c += LineasAsig[i].Id != NINGUNO;
  return c;
}

class Lineas : public TRecorridoEjemplo {
 protected:
  Lineas() : TRecorridoEjemplo("test_lineas_recorrido") {}
  // A click on a row of the grid, in the cell of `campo`.
  void Clic(TDBGrid* g, int fila, const char* campo, Qt::KeyboardModifiers m = {}) {
    const QModelIndex i = g->Modelo()->index(fila, g->ColumnaDeCampo(campo));
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, m, g->visualRect(i).center());
    QApplication::processEvents();
  }
  void ClicTitulo(TDBGrid* g, const char* campo) {
    QHeaderView* h = g->horizontalHeader();
    const int c = g->ColumnaDeCampo(campo);
    g->scrollTo(g->Modelo()->index(0, c));
    const QPoint p(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
  }
  // Keys to whatever holds the keyboard, as a user presses them.
  static void Tecla(int tecla, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyClick(w, static_cast<Qt::Key>(tecla), m);
    QApplication::processEvents();
  }
  // The first error row of `tabla` that names a record, double-clicked
  // where the user sees it; its text, empty when there is none.
  bool Activa(const char* item) const { return v_->Item(item)->isEnabled(); }
  void Menu(const char* item) {
    ASSERT_TRUE(Activa(item)) << item;
    v_->Item(item)->trigger();
    QApplication::processEvents();
  }
  // The rows as the grid shows them: subject, group, teacher.
  static std::vector<std::string> Filas(TDBGrid* g) {
    std::vector<std::string> r;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f)
      r.push_back(g->Modelo()->Texto(f, "ASIG") + "|" + g->Modelo()->Texto(f, "GRUP") + "|" +
                  g->Modelo()->Texto(f, "PROF"));
    return r;
  }
  static QString Titulo(TDBGrid* g, const char* campo) {
    return g->Modelo()->headerData(g->ColumnaDeCampo(campo), Qt::Horizontal).toString();
  }
  // Generar › Todas las sesiones, the run and Salir in the generation
  // window, as a user does. Call under ASSERT_NO_FATAL_FAILURE.
  void GenerarConVentana() {
    QAction* generar = v_->Item("MPonerTodas");
    ASSERT_TRUE(generar && generar->isEnabled());
    bool corrida = false;
    const TCuandoHaya ventana([] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
      TFormGenerar& f = *FormGenerar;
      f.activateWindow();
      if (EsperarHasta([&f] { return QApplication::activeWindow() == &f; }, "the generation window to become active"))
        QTest::mouseClick(f.BGenerar, Qt::LeftButton);
      // The run is over when Salir shows again.
      corrida = EsperarHasta([&f] { return f.BSalir->isVisible(); }, "the run to end, Salir shown again");
      QTest::mouseClick(f.BSalir, Qt::LeftButton);
    });
    generar->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(corrida);
    ASSERT_EQ(FormGenerar, nullptr);
    QApplication::setActiveWindow(v_.get());
  }
  // The timetable's frame on its teacher tab. Call under ASSERT_NO_FATAL_FAILURE.
  static void HorarioEnProfesor(TMarcoSoluc*& soluc) {
    soluc = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(soluc, nullptr);
    soluc->PageControl->setCurrentWidget(soluc->TabProfe);
    QApplication::processEvents();
  }
  // Every lesson placed, then the timetable on its teacher tab.
  void HorarioColocado(TMarcoSoluc*& soluc) {
    ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
    QApplication::processEvents();
    QApplication::setActiveWindow(v_.get());
    ASSERT_EQ(SesionesSinColocar(), 0);
    HorarioEnProfesor(soluc);
  }
  struct TEntradaHorario {
    const char* nombre;
    std::function<void()> entrar;
  };
  // The user's ways into the timetable: a click on a lesson of its grid or
  // on its current tab.
  static std::vector<TEntradaHorario> EntradasHorario(TMarcoSoluc* s) {
    plat::RejillaDibujo* r = s->DrawGridProf;
    QTabBar* b = s->PageControl->tabBar();
    const plat::TRect c = r->CellRect(1, 1);
    const QPoint leccion(c.Left + 8, c.Top + 8);
    return {{"a lesson in its grid", [r, leccion] { QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, leccion); }},
            {"its current tab", [s, b] {
               QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(s->PageControl->indexOf(s->TabProfe)).center());
             }}};
  }
  // How a user leaves a cell he typed into before he goes elsewhere.
  enum class Salida { Nada, Tab, Enter, Clic, Escape };
  struct TSalida {
    const char* nombre;
    Salida salida;
  };
  static constexpr TSalida Salidas[] = {{"left open", Salida::Nada},
                                       {"Tab", Salida::Tab},
                                       {"Enter", Salida::Enter},
                                       {"a click on another cell", Salida::Clic},
                                       {"Escape", Salida::Escape}};
  // Leaves the cell of row `fila` of `g` as `s` says.
  void Salir(TDBGrid* g, int fila, Salida s) {
    switch (s) {
      case Salida::Nada: break;
      case Salida::Tab: Tecla(Qt::Key_Tab); break;
      case Salida::Enter: Tecla(Qt::Key_Return); break;
      case Salida::Clic: Clic(g, fila, "ASIG"); break;
      case Salida::Escape: Tecla(Qt::Key_Escape); break;
    }
  }
  // Where each line's lessons stand (-1 unplaced), whatever order the
  // sessions are built in again as the timetable is entered.
  static std::vector<std::tuple<int32_t, int32_t, int32_t>> Lecciones() {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> v;
    for (int32_t s = 0; Sesiones && s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea >= 0) v.emplace_back(Sesiones[s].Linea, Sesiones[s].Posicion, Sesiones[s].Duracion);
    std::sort(v.begin(), v.end());
    return v;
  }
  static QColor ColorTituloRejilla(TDBGrid* g, const char* campo) {
    return g->Modelo()
        ->headerData(g->ColumnaDeCampo(campo), Qt::Horizontal, Qt::ForegroundRole)
        .value<QColor>();
  }
};

// Ctrl+R belongs to the data grids: pressed in the timetable after a line
// was suppressed it brings nothing back and changes nothing; back in the
// lines grid it recovers the line. After Ctrl+S and after Ctrl+R the
// preferences window shows the line the grid has current.
TEST_F(Lineas, CtrlRRecoversOnlyInTheGridAndThePreferencesFollowTheCurrentLine) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  const int filas = g->Modelo()->rowCount();
  ASSERT_GE(filas, 4);
  const auto prefEnLaActual = [&](const char* paso) {
    SCOPED_TRACE(paso);
    TFormPref* pref = VentanaPref();
    ASSERT_NE(pref, nullptr);
    ASSERT_TRUE(pref->isVisible());
    const long id = t.FieldByName("ID").AsInteger();
    ASSERT_GE(id, 0);
    ASSERT_LT(id, MaxLineas);
    EXPECT_EQ(pref->Editor.LineaPref, &LineasAsig[id]);
    EXPECT_EQ(Recortado(pref->Editor.AbrevAsig), Recortado(t.FieldByName("ASIG").AsString()));
  };
  Clic(g, 2, "NHORAS");
  prefEnLaActual("a line picked");
  const int enUso = LineasEnUso();
  ASSERT_TRUE(QApplication::focusWidget() == g || g->isAncestorOf(QApplication::focusWidget()));
  Tecla(Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(g->Modelo()->rowCount(), filas - 1);
  ASSERT_EQ(LineasEnUso(), enUso - 1);
  prefEnLaActual("after Ctrl+S");

  // Into the timetable by a click on its grid, its current tab or the
  // teacher's name, then Ctrl+R there.
  auto* soluc = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(soluc, nullptr);
  soluc->PageControl->setCurrentWidget(soluc->TabProfe);
  QApplication::processEvents();
  plat::RejillaDibujo* rejilla = soluc->DrawGridProf;
  QTabBar* barra = soluc->PageControl->tabBar();
  const plat::TRect celda = rejilla->CellRect(1, 1);
  const struct {
    const char* nombre;
    QWidget* donde;
    QPoint punto;
  } entradas[] = {
      {"its grid", rejilla->viewport(), QPoint(celda.Left + 5, celda.Top + 3)},
      {"its current tab", barra, barra->tabRect(soluc->PageControl->indexOf(soluc->TabProfe)).center()},
      {"the teacher's name", soluc->DBTProf, QPoint(4, soluc->DBTProf->height() / 2)},
  };
  for (const auto& e : entradas) {
    SCOPED_TRACE(e.nombre);
    Clic(g, 1, "NHORAS");
    ASSERT_TRUE(QApplication::focusWidget() == g || g->isAncestorOf(QApplication::focusWidget()));
    QTest::mouseClick(e.donde, Qt::LeftButton, {}, e.punto);
    QApplication::processEvents();
    ASSERT_TRUE(soluc->isAncestorOf(QApplication::focusWidget()));
    Tecla(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(g->Modelo()->rowCount(), filas - 1);
    EXPECT_EQ(LineasEnUso(), enUso - 1);
    EXPECT_TRUE(soluc->isAncestorOf(QApplication::focusWidget()));
  }

  // Back in the lines grid the suppressed line is still there to recover.
  Clic(g, 1, "NHORAS");
  prefEnLaActual("back in the lines");
  ASSERT_TRUE(QApplication::focusWidget() == g || g->isAncestorOf(QApplication::focusWidget()));
  Tecla(Qt::Key_R, Qt::ControlModifier);
  EXPECT_EQ(g->Modelo()->rowCount(), filas);
  EXPECT_EQ(LineasEnUso(), enUso);
  prefEnLaActual("after Ctrl+R");
}

}  // namespace

TEST_F(Lineas, CortarPegarDuplicarYRecuperarDesdeElMenuEditar) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  ASSERT_EQ(marco_->GrillaActual, g);
  const int filas = g->Modelo()->rowCount();
  ASSERT_GE(filas, 6);
  const int lineas = LineasEnUso();
  // Nothing selected: cut and copy wait; the row commands are offered.
  EXPECT_FALSE(Activa("MCortar"));
  EXPECT_FALSE(v_->Boton("SpeedButtonCorta")->isEnabled());
  EXPECT_TRUE(Activa("MDuplicarLinea"));
  EXPECT_TRUE(Activa("MFiltro"));

  // Ctrl on two rows, Shift on a third below them: three rows picked.
  Clic(g, 1, "NHORAS", Qt::ControlModifier);
  Clic(g, 2, "NHORAS", Qt::ControlModifier);
  Clic(g, 3, "NHORAS", Qt::ShiftModifier);
  ASSERT_EQ(g->SelectedList().size(), 3u);
  EXPECT_TRUE(Activa("MCortar"));
  EXPECT_TRUE(Activa("MCopiar"));
  EXPECT_TRUE(v_->Boton("SpeedButtonCorta")->isEnabled());
  // Picked rows show blue with white text, but for their number.
  const plat::TColoresCelda azul = g->ColoresCelda(2, g->ColumnaDeCampo("GRUP"));
  EXPECT_EQ(azul.fondo, FondoSeleccion);
  EXPECT_EQ(azul.fuente, FuenteSeleccion);
  EXPECT_NE(g->ColoresCelda(2, g->ColumnaDeCampo("N")).fondo, FondoSeleccion);
  EXPECT_NE(g->ColoresCelda(5, g->ColumnaDeCampo("GRUP")).fondo, FondoSeleccion);

  const std::vector<std::string> antes = Filas(g);
  const std::vector<std::string> cortadas(antes.begin() + 1, antes.begin() + 4);
  Menu("MCortar");
  EXPECT_EQ(g->Modelo()->rowCount(), filas - 3);
  EXPECT_EQ(LineasEnUso(), lineas - 3);
  EXPECT_TRUE(g->SelectedList().empty());
  EXPECT_FALSE(Activa("MCortar"));
  EXPECT_TRUE(Activa("MPegar"));
  EXPECT_TRUE(v_->Boton("SpeedButtonPega")->isEnabled());

  Menu("MPegar");
  EXPECT_EQ(g->Modelo()->rowCount(), filas);
  EXPECT_EQ(LineasEnUso(), lineas);
  std::vector<std::string> despues = Filas(g);
  for (const std::string& c : cortadas)
    EXPECT_NE(std::find(despues.begin(), despues.end(), c), despues.end()) << c;
  EXPECT_TRUE(fs::exists(prog_.ruta() / "Deposito.dbf"));

  // Duplicate the current row: it shows twice; recover adds a third.
  Clic(g, 0, "EDIFICIO");
  const std::string fila = Filas(g)[static_cast<std::size_t>(g->Modelo()->FilaActual())];
  Menu("MDuplicarLinea");
  EXPECT_EQ(g->Modelo()->rowCount(), filas + 1);
  EXPECT_TRUE(Activa("MRecuperarLinea"));
  Menu("MRecuperarLinea");
  EXPECT_EQ(g->Modelo()->rowCount(), filas + 2);
  despues = Filas(g);
  EXPECT_EQ(std::count(despues.begin(), despues.end(), fila),
            std::count(antes.begin(), antes.end(), fila) + 2);
  EXPECT_EQ(LineasEnUso(), lineas + 2);
  // Every row its own model line.
  std::set<long> ids;
  TTable& t = DataMod->TablaAsig;
  for (t.First(); !t.Eof(); t.Next()) EXPECT_TRUE(ids.insert(t.FieldByName("ID").AsInteger()).second);

  // Showing another tab takes every line command away until that tab
  // offers its own; paste and recover do not follow the user there.
  Pestana(TPestana::Coment);
  for (const char* i : {"MCortar", "MCopiar", "MPegar", "MBorrar", "MInsertar", "MSuprimirLinea",
                        "MRecuperarLinea", "MDuplicarLinea", "MReplicarLineaProfes", "MFiltro"})
    EXPECT_FALSE(Activa(i)) << i;
  for (const char* b : {"SpeedButtonCorta", "SpeedButtonCopia", "SpeedButtonPega", "SpeedButtonFiltro"})
    EXPECT_FALSE(v_->Boton(b)->isEnabled()) << b;
  Pestana(TPestana::NomAsg);
  EXPECT_TRUE(Activa("MSuprimirLinea"));
  EXPECT_FALSE(Activa("MPegar"));
}

// Ctrl+S removes the current line only while a line grid holds the
// keyboard; the menu item removes it wherever the keyboard is.
TEST_F(Lineas, CtrlSSuprimeUnaLineaSoloDesdeUnaRejillaDeDatos) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
  QApplication::processEvents();
  auto* sol = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(sol, nullptr);
  ASSERT_TRUE(g->isVisible());
  ASSERT_TRUE(sol->DrawGridProf->isVisible());
  QApplication::setActiveWindow(v_.get());
  const int filas = g->Modelo()->rowCount();
  const int lineas = LineasEnUso();
  const auto ctrlS = [] {
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClick(foco, Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
  };
  // The menu shows the key beside the item.
  EXPECT_EQ(v_->Item("MSuprimirLinea")->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));

  // The timetable takes the keyboard by a click on a lesson, or handed
  // over while the data tool bar stays: Ctrl+S pressed twice removes nothing.
  plat::RejillaDibujo* h = sol->DrawGridProf;
  for (const bool clic : {true, false}) {
    SCOPED_TRACE(clic ? "click" : "handed over");
    Clic(g, 1, "NHORAS");
    if (clic) {
      const QPoint celda(h->CellRect(1, 1).Left + 8, h->CellRect(1, 1).Top + 8);
      QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, celda);
    } else {
      h->setFocus(Qt::OtherFocusReason);
    }
    QApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget() == h || h->isAncestorOf(QApplication::focusWidget()));
    ASSERT_NO_FATAL_FAILURE(ctrlS());
    ASSERT_NO_FATAL_FAILURE(ctrlS());
    EXPECT_EQ(LineasEnUso(), lineas);
    EXPECT_EQ(g->Modelo()->rowCount(), filas);
    EXPECT_FALSE(Activa("MRecuperarLinea"));
  }

  // Chosen from the menu with the timetable holding the keyboard, the item
  // removes the grid's current line, and the timetable of its teacher no
  // longer shows its lessons; brought back, they show again.
  const std::string prof = g->Modelo()->Texto(1, "PROF");
  const std::string grupo = g->Modelo()->Texto(1, "GRUP");
  const int32_t id = DataMod->TablaAsig.FieldByName("ID").AsInteger();
  int colocadas = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    colocadas += Sesiones[s].Linea == id && Sesiones[s].Posicion >= 0;
  ASSERT_GT(colocadas, 0);
  ASSERT_TRUE(sol->SincronizarCon(1, prof));
  // The cells of the teacher's timetable that name the line's group.
  const auto delGrupo = [&] {
    plat::LienzoGrabador grabado;
    const auto pintar = h->OnDrawCell;
    h->OnDrawCell = [&](plat::RejillaDibujo& r, int c, int f, const plat::TRect& rect,
                        plat::TGridDrawState st) {
      pintar(r, c, f, rect, st);
      grabado.Font = r.Font;
      PintarCelda(sol->Vista, grabado, c, f, rect);
    };
    h->Repaint();
    QApplication::processEvents();
    h->OnDrawCell = pintar;
    int n = 0;
    for (const auto& t : grabado.De(plat::LienzoGrabador::Op::TextRect))
      n += t.texto == plat::Win1252AUtf8(grupo);
    return n;
  };
  const int antes = delGrupo();
  ASSERT_GE(antes, colocadas);
  Menu("MSuprimirLinea");
  EXPECT_EQ(LineasEnUso(), lineas - 1);
  EXPECT_EQ(g->Modelo()->rowCount(), filas - 1);
  EXPECT_EQ(delGrupo(), antes - colocadas);
  Menu("MRecuperarLinea");
  EXPECT_EQ(LineasEnUso(), lineas);
  EXPECT_EQ(delGrupo(), antes);
  Clic(g, 1, "NHORAS");
  Menu("MSuprimirLinea");
  EXPECT_EQ(LineasEnUso(), lineas - 1);

  // A row of the lines grid holds the keyboard: Ctrl+S removes that line.
  Clic(g, 2, "NHORAS");
  ASSERT_TRUE(QApplication::focusWidget() == g || g->isAncestorOf(QApplication::focusWidget()));
  ASSERT_NO_FATAL_FAILURE(ctrlS());
  EXPECT_EQ(LineasEnUso(), lineas - 2);
  EXPECT_EQ(g->Modelo()->rowCount(), filas - 2);
  EXPECT_TRUE(Activa("MRecuperarLinea"));
}

TEST_F(Lineas, UnClicEnElTituloOrdenaYLoPoneEnRojo) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  EXPECT_EQ(ColorTituloRejilla(g, "ASIG"), QColor(Qt::red));  // sorted by subject at first
  ClicTitulo(g, "PROF");
  EXPECT_EQ(OrdenAsig, "PROF");
  EXPECT_EQ(Titulo(g, "PROF"), QStringLiteral("Prof.\n(abr)"));
  EXPECT_EQ(ColorTituloRejilla(g, "PROF"), QColor(Qt::red));
  EXPECT_EQ(ColorTituloRejilla(g, "ASIG"), QColor(Qt::black));
  std::vector<std::string> profes;
  for (int f = 0; f < g->Modelo()->rowCount(); ++f) profes.push_back(g->Modelo()->Texto(f, "PROF"));
  EXPECT_TRUE(std::is_sorted(profes.begin(), profes.end()));
  EXPECT_EQ(g->Modelo()->Texto(0, "N"), "1");
  // Again: by number, still red; then a group click takes the teacher's
  // second line away.
  ClicTitulo(g, "PROF");
  EXPECT_EQ(OrdenAsig, "PROFN");
  EXPECT_EQ(Titulo(g, "PROF"), QStringLiteral("Prof.\n(num)"));
  EXPECT_EQ(ColorTituloRejilla(g, "PROF"), QColor(Qt::red));
  ClicTitulo(g, "GRUP");
  EXPECT_EQ(OrdenAsig, "GRUP");
  EXPECT_EQ(Titulo(g, "PROF"), QStringLiteral("Prof."));
  EXPECT_EQ(Titulo(g, "GRUP"), QStringLiteral("Grupo\n(abr)"));
  // N never sorts.
  ClicTitulo(g, "N");
  EXPECT_EQ(OrdenAsig, "GRUP");

  // MARCA: Cancel keeps the marks, OK clears them, the order stays.
  TTable& t = DataMod->TablaAsig;
  t.First();
  t.Edit();
  t.FieldByName("MARCA").SetAsBoolean(true);
  t.Post();
  const auto marcadas = [&] {
    int c = 0;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) c += g->Modelo()->Texto(f, "MARCA") == "T";
    return c;
  };
  ASSERT_EQ(marcadas(), 1);
  ui_.respuestas.push_back(plat::IDCANCEL);
  ClicTitulo(g, "MARCA");
  EXPECT_EQ(marcadas(), 1);
  EXPECT_EQ(ui_.mensajes.back().flags, 33);
  ui_.respuestas.push_back(plat::IDOK);
  ClicTitulo(g, "MARCA");
  EXPECT_EQ(marcadas(), 0);
  EXPECT_EQ(OrdenAsig, "GRUP");
}

// The filter dialog as a user works it: clicks on its choices and buttons,
// keys typed into its value box.
template <class W>
W* HijoFiltro(QWidget* d, const char* nombre) {
  return d ? d->findChild<W*>(QString::fromLatin1(nombre)) : nullptr;
}
void PulsarEnFiltro(QWidget* d, const char* nombre) {
  auto* b = HijoFiltro<QAbstractButton>(d, nombre);
  ASSERT_NE(b, nullptr) << nombre;
  // Near the left edge: a radio button takes clicks on its mark and text only.
  QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(std::min(10, b->width() / 2), b->height() / 2));
  QApplication::processEvents();
}
void TeclearEnFiltro(QWidget* d, const char* nombre, const QString& texto) {
  auto* e = HijoFiltro<QLineEdit>(d, nombre);
  ASSERT_NE(e, nullptr) << nombre;
  QTest::mouseClick(e, Qt::LeftButton);
  QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(e, Qt::Key_Delete);
  QTest::keyClicks(e, texto);
}

TEST_F(Lineas, ElFiltroAvisaYCitaSuValor) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  const int filas = g->Modelo()->rowCount();
  const std::string grupo = g->Modelo()->Texto(0, "GRUP");
  ASSERT_FALSE(grupo.empty());
  // The dialog: a group typed into the first field's value, then OK.
  CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [&] {
    QWidget* d = QApplication::activeModalWidget();
    TeclearEnFiltro(d, "EValor", QString::fromStdString(plat::Win1252AUtf8(grupo)));
    PulsarEnFiltro(d, "BOK");
  });
  Menu("MFiltro");
  EXPECT_EQ(ui_.mensajes.back().texto, "Filtro activado");
  EXPECT_EQ(ui_.mensajes.back().flags, 48);
  EXPECT_FALSE(marco_->Panel6->isVisible());
  EXPECT_LT(g->Modelo()->rowCount(), filas);
  for (int f = 0; f < g->Modelo()->rowCount(); ++f)
    EXPECT_EQ(g->Modelo()->Texto(f, "GRUP").rfind(grupo, 0), 0u);
  // Emptied: every line again, and the quick-filter bar back.
  CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [] {
    QWidget* d = QApplication::activeModalWidget();
    PulsarEnFiltro(d, "BLimpiar");
    PulsarEnFiltro(d, "BOK");
  });
  Menu("MFiltro");
  EXPECT_EQ(ui_.mensajes.back().texto, "Filtro desactivado");
  EXPECT_TRUE(marco_->Panel6->isVisible());
  EXPECT_EQ(g->Modelo()->rowCount(), filas);
}

// The filter dialog, opened from the tool bar, lists its fields in the
// order of the subject-line table's fields ("Lógico", as it opens): the
// building, offered fourth, comes last. A filter set there shows the
// grid's filter button in its corner, "Filtro activado"; a click on it
// opens the dialog again, and once the filter is emptied there the button
// goes.
TEST_F(Lineas, ElFiltroOrdenaSusCamposComoLaTablaYSuBotonLoReabre) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  auto* boton = g->findChild<QToolButton*>(QStringLiteral("DBGridAsigIButton"));
  EXPECT_TRUE(boton && !boton->isVisible() && !boton->isEnabled());
  const int filas = g->Modelo()->rowCount();
  TTable& t = DataMod->TablaAsig;
  // The lists as "|"-joined text, readable when they differ.
  std::string esperada;
  for (const char* campo : {"GRUP", "PROF", "ACTIV", "NALUM", "NHORAS", "SESI", "TIPO", "NCON",
                            "SESICON", "NCONFLEX", "NIVELCON", "EDIFICIO"}) {
    std::string x = t.FieldByName(campo).DisplayLabel();
    std::replace(x.begin(), x.end(), '~', ' ');
    esperada += plat::Win1252AUtf8(x) + "|";
  }
  const std::string grupo = g->Modelo()->Texto(0, "GRUP");
  std::string vista;
  bool logico = false;
  CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [&] {
    QWidget* d = QApplication::activeModalWidget();
    logico = HijoFiltro<QRadioButton>(d, "RBLogico")->isChecked();
    auto* lista = HijoFiltro<QListWidget>(d, "LBCampos");
    for (int i = 0; lista && i < lista->count(); ++i)
      vista += lista->item(i)->text().toStdString() + "|";
    TeclearEnFiltro(d, "EValor", QString::fromStdString(plat::Win1252AUtf8(grupo)));
    PulsarEnFiltro(d, "BOK");
  });
  Clic(g, 0, "ASIG");
  ASSERT_TRUE(v_->Boton("SpeedButtonFiltro")->isEnabled());
  QTest::mouseClick(v_->Boton("SpeedButtonFiltro"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(logico);
  EXPECT_EQ(vista, esperada);
  EXPECT_EQ(ui_.mensajes.back().texto, "Filtro activado");
  EXPECT_LT(g->Modelo()->rowCount(), filas);
  ASSERT_NE(boton, nullptr);
  EXPECT_TRUE(boton->isVisible());
  EXPECT_TRUE(boton->isEnabled());
  EXPECT_EQ(boton->toolTip(), QStringLiteral("Filtro activado"));
  // In the grid's corner, above the row marks.
  EXPECT_EQ(boton->parentWidget(), g);
  EXPECT_LE(boton->geometry().right(), g->verticalHeader()->geometry().right() + 1);
  EXPECT_LE(boton->geometry().bottom(), g->horizontalHeader()->geometry().bottom() + 1);

  bool abierto = false;
  CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [&] {
    abierto = true;
    QWidget* d = QApplication::activeModalWidget();
    PulsarEnFiltro(d, "BLimpiar");
    PulsarEnFiltro(d, "BOK");
  });
  QTest::mouseClick(boton, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(abierto);
  EXPECT_EQ(ui_.mensajes.back().texto, "Filtro desactivado");
  EXPECT_EQ(g->Modelo()->rowCount(), filas);
  EXPECT_FALSE(boton->isVisible());
  EXPECT_FALSE(boton->isEnabled());
}

// Two groups asked for exactly, joined by "or", typed in small letters;
// a value that cannot be read is explained and kept; the conditions come
// back in the dialog and stay on the lines when the tab is left and shown
// again.
TEST_F(Lineas, ElFiltroEntiendeOrExactoYMayusculasYGuardaSusCondiciones) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  const int filas = g->Modelo()->rowCount();
  const std::string g0 = g->Modelo()->Texto(0, "GRUP");
  std::string g1;
  for (int f = 0; f < filas && g1.empty(); ++f) {
    const std::string x = g->Modelo()->Texto(f, "GRUP");
    if (x.rfind(g0, 0) != 0 && g0.rfind(x, 0) != 0) g1 = x;
  }
  ASSERT_FALSE(g1.empty());
  int esperadas = 0;
  for (int f = 0; f < filas; ++f) {
    const std::string x = g->Modelo()->Texto(f, "GRUP");
    esperadas += x == g0 || x == g1;
  }
  const QString valor = QString::fromStdString(plat::Win1252AUtf8(g0)).toLower() +
                        QStringLiteral(" or ") +
                        QString::fromStdString(plat::Win1252AUtf8(g1)).toLower();
  bool seguiaAbierto = false;
  CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [&] {
    QWidget* d = QApplication::activeModalWidget();
    PulsarEnFiltro(d, "RBExacta");
    TeclearEnFiltro(d, "EValor", valor);
    // The teachers' field, chosen with the keys, gets a word without a term.
    auto* lista = HijoFiltro<QListWidget>(d, "LBCampos");
    ASSERT_NE(lista, nullptr);
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                      lista->visualItemRect(lista->item(0)).center());
    QTest::keyClick(lista, Qt::Key_Down);
    ASSERT_EQ(lista->currentItem()->text(), QStringLiteral("Prof."));
    TeclearEnFiltro(d, "EValor", QStringLiteral("ANA or"));
    PulsarEnFiltro(d, "BOK");
    seguiaAbierto = QApplication::activeModalWidget() == d;
    EXPECT_EQ(HijoFiltro<QLineEdit>(d, "EValor")->text(), QStringLiteral("ANA or"));
    PulsarEnFiltro(d, "BLimpiar");
    PulsarEnFiltro(d, "BOK");
  });
  Menu("MFiltro");
  EXPECT_TRUE(seguiaAbierto);
  ASSERT_GE(ui_.mensajes.size(), 2u);
  EXPECT_EQ(ui_.mensajes[ui_.mensajes.size() - 2].texto,
            "En Prof. falta un valor despu\xC3\xA9s de \xC2\xAB" "or\xC2\xBB.");
  EXPECT_EQ(ui_.mensajes.back().texto, "Filtro activado");
  auto comprobar = [&] {
    EXPECT_EQ(g->Modelo()->rowCount(), esperadas);
    bool vistoG0 = false, vistoG1 = false;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) {
      const std::string x = g->Modelo()->Texto(f, "GRUP");
      EXPECT_TRUE(x == g0 || x == g1) << x;
      vistoG0 = vistoG0 || x == g0;
      vistoG1 = vistoG1 || x == g1;
    }
    EXPECT_TRUE(vistoG0);
    EXPECT_TRUE(vistoG1);
  };
  comprobar();
  // Opened again: what was asked is there; only the searched field listed.
  QString visto;
  bool exacta = false;
  int buscados = -1;
  CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [&] {
    QWidget* d = QApplication::activeModalWidget();
    visto = HijoFiltro<QLineEdit>(d, "EValor")->text();
    exacta = HijoFiltro<QRadioButton>(d, "RBExacta")->isChecked();
    PulsarEnFiltro(d, "RBBuscados");
    buscados = HijoFiltro<QListWidget>(d, "LBCampos")->count();
    PulsarEnFiltro(d, "BCancelar");
  });
  Menu("MFiltro");
  EXPECT_EQ(visto, valor);
  EXPECT_TRUE(exacta);
  EXPECT_EQ(buscados, 1);
  comprobar();
  // Leaving the tab reads the lines again; the filter stays with them.
  Pestana(TPestana::Profes);
  Pestana(TPestana::Asig);
  comprobar();
  // A new search empties every field.
  CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [] {
    QWidget* d = QApplication::activeModalWidget();
    PulsarEnFiltro(d, "BOtraBusqueda");
    PulsarEnFiltro(d, "BOK");
  });
  Menu("MFiltro");
  EXPECT_EQ(ui_.mensajes.back().texto, "Filtro desactivado");
  EXPECT_EQ(g->Modelo()->rowCount(), filas);
}

// The summary: without a condition the user is told none was given; with
// one it lists the field, how it matches and the value.
TEST_F(Lineas, ElResumenDelFiltroMuestraLoPedido) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  const int filas = g->Modelo()->rowCount();
  std::string sinCriterio;
  QStringList fila;
  CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [&] {
    QWidget* d = QApplication::activeModalWidget();
    PulsarEnFiltro(d, "BResumen");
    sinCriterio = ui_.mensajes.empty() ? std::string() : ui_.mensajes.back().texto;
    PulsarEnFiltro(d, "RBCualquiera");
    TeclearEnFiltro(d, "EValor", QStringLiteral("ESO"));
    CuandoHaya(
        [] {
          QWidget* r = QApplication::activeModalWidget();
          return r && r->objectName() == QStringLiteral("ResumenFiltro");
        },
        [&fila] {
          QWidget* r = QApplication::activeModalWidget();
          auto* t = r->findChild<QTableWidget*>(QStringLiteral("TablaResumen"));
          if (t && t->rowCount() == 1)
            for (int c = 0; c < t->columnCount(); ++c) fila << t->item(0, c)->text();
          PulsarEnFiltro(r, "BOK");
        });
    PulsarEnFiltro(d, "BResumen");
    PulsarEnFiltro(d, "BCancelar");
  });
  Menu("MFiltro");
  EXPECT_EQ(sinCriterio, "No ha seleccionado ning\xC3\xBAn criterio de b\xC3\xBAsqueda");
  EXPECT_EQ(fila, (QStringList{QStringLiteral("Grupo"), QStringLiteral("Parcial cualquier lugar"),
                               QStringLiteral("ESO")}));
  // Cancelled: nothing filtered.
  EXPECT_EQ(ui_.mensajes.back().texto, "Filtro desactivado");
  EXPECT_EQ(g->Modelo()->rowCount(), filas);
}

// The add-from-template windows are built: their buttons are enabled. Find
// is offered on the subject lines.
TEST_F(Lineas, PlantillasYBuscarEstanActivos) {
  EXPECT_TRUE(marco_->BAnadirProfes->isEnabled());
  EXPECT_TRUE(marco_->BAnadirGrupo->isEnabled());
  EXPECT_TRUE(marco_->BAnadirAulas->isEnabled());
  Pestana(TPestana::Asig);
  EXPECT_TRUE(Activa("MBuscar"));
  EXPECT_TRUE(v_->Boton("SpeedButtonBusca")->isEnabled());
}

// Ctrl+S takes the current line away at once, and the status bar says so
// and how to bring it back; Ctrl+R brings it back whole: a Nº no other row
// has, the same fields, preference code and marks in the model, and the
// same marks in the table once the tab is left.
TEST_F(Lineas, UnaLineaSuprimidaConCtrlSVuelveEnteraConCtrlR) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  const int filas = g->Modelo()->rowCount();
  ASSERT_GE(filas, 4);
  // The third line gets marks of its own in the docked preferences window.
  Clic(g, 2, "ASIG");
  TFormPref* pref = VentanaPref();
  ASSERT_NE(pref, nullptr);
  ASSERT_TRUE(pref->gridPref->isVisible());
  for (const auto& [fila, columna, marca] : {std::tuple{0, 0, 'x'}, std::tuple{1, 2, 'p'}}) {
    QTest::mouseClick(pref->gridPref, Qt::LeftButton, {},
                      pref->gridPref->RectCelda(fila, columna).center());
    QTest::keyClick(pref->gridPref, marca);
    QApplication::processEvents();
  }
  Clic(g, 2, "NHORAS");
  const long id = t.FieldByName("ID").AsInteger();
  ASSERT_GE(id, 0);
  ASSERT_LT(id, MaxLineas);
  const std::string antes = LineaEntera(LineasAsig[id]);
  ASSERT_NE(antes.find('x'), std::string::npos);
  const std::string cuad1 = Recortado(t.FieldByName("CUAD1").AsString());

  // Ctrl+S in the grid: the line is gone, and the user is told.
  ASSERT_TRUE(QApplication::focusWidget() == g || g->isAncestorOf(QApplication::focusWidget()));
  Tecla(Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(g->Modelo()->rowCount(), filas - 1);
  EXPECT_EQ(LineasAsig[id].Id, NINGUNO);
  const std::string estado = ui_.estado[0];
  EXPECT_NE(estado.find("Línea suprimida"), std::string::npos) << estado;
  EXPECT_NE(estado.find("Ctrl+R"), std::string::npos) << estado;

  // Ctrl+R: back, whole, with a number of its own.
  Tecla(Qt::Key_R, Qt::ControlModifier);
  ASSERT_EQ(g->Modelo()->rowCount(), filas);
  std::set<std::string> numeros;
  long recuperada = -1;
  for (int f = 0; f < g->Modelo()->rowCount(); ++f) {
    EXPECT_TRUE(numeros.insert(g->Modelo()->Texto(f, "N")).second)
        << "Nº " << g->Modelo()->Texto(f, "N") << " twice";
  }
  for (t.First(); !t.Eof(); t.Next()) {
    const long k = t.FieldByName("ID").AsInteger();
    if (k >= 0 && k < MaxLineas && LineaEntera(LineasAsig[k]) == antes) recuperada = k;
  }
  ASSERT_GE(recuperada, 0) << "no line came back as it was:\n" << antes;
  // Away and back: the table is written from the model again.
  ClicPestana(TPestana::Coment);
  ClicPestana(TPestana::Asig);
  for (t.First(); !t.Eof() && t.FieldByName("ID").AsInteger() != recuperada; t.Next()) {
  }
  ASSERT_FALSE(t.Eof());
  const std::string cuad1Despues = t.FieldByName("CUAD1").AsString();
  EXPECT_EQ(cuad1Despues.find('\0'), std::string::npos);
  EXPECT_EQ(Recortado(cuad1Despues), cuad1);
  EXPECT_EQ(LineaEntera(LineasAsig[recuperada]), antes);
}

// With the lines filtered by a teacher, a line mended wrongly is named by
// the error list with the number it shows once the list is reached, and a
// double click on the error leads to that very line.
TEST_F(Lineas, ConUnFiltroElErrorYSuSaltoNombranLaMismaLinea) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  const int filas = g->Modelo()->rowCount();
  ASSERT_GT(filas, 10);
  // The teacher of the last line: his lines are not the first ones.
  const std::string prof = Recortado(g->Modelo()->Texto(filas - 1, "PROF"));
  ASSERT_FALSE(prof.empty());
  // Down on the last line starts one the user leaves untyped for the
  // filter box: it is not stored as an empty line in error.
  Clic(g, filas - 1, "ASIG");
  Tecla(Qt::Key_Down);
  ASSERT_EQ(g->Modelo()->rowCount(), filas + 1);
  QLineEdit* caja = marco_->CBProfFiltro->lineEdit();
  ASSERT_NE(caja, nullptr);
  QTest::mouseClick(caja, Qt::LeftButton);
  QTest::keyClicks(caja, QString::fromStdString(plat::Win1252AUtf8(prof)));
  QApplication::processEvents();
  ASSERT_TRUE(t.Filtered());
  ASSERT_EQ(t.RecordCount(), g->Modelo()->rowCount());
  for (int f = 0; f < g->Modelo()->rowCount(); ++f)
    ASSERT_EQ(Recortado(g->Modelo()->Texto(f, "PROF")), prof) << "row " << f;
  const int vistas = g->Modelo()->rowCount();
  ASSERT_GT(vistas, 0);
  ASSERT_LT(vistas, filas);
  // The last line in view of two hours or more gets a single session.
  int fila = vistas - 1;
  while (fila >= 0 && std::atoi(g->Modelo()->Texto(fila, "NHORAS").c_str()) < 2) --fila;
  ASSERT_GE(fila, 0);
  Clic(g, fila, "SESI");
  const long id = t.FieldByName("ID").AsInteger();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
  Tecla(Qt::Key_Return);
  // Leaving the tab checks the lines.
  ClicPestana(TPestana::Coment);
  QApplication::processEvents();
  const std::string error = DobleClicError(marco_->gridErrores, "ASIG").value_or("");
  ASSERT_FALSE(error.empty());
  const int nombrada = UltimoNumero(error);
  ASSERT_GT(nombrada, 0) << error;
  EXPECT_EQ(marco_->PestanaActiva(), "TabAsig");
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), id) << error;
  EXPECT_EQ(Recortado(t.FieldByName("SESI").AsString()), "1");
  EXPECT_EQ(t.FieldByName("N").AsInteger(), nombrada) << error;
  const int actual = g->Modelo()->FilaActual();
  ASSERT_GE(actual, 0);
  EXPECT_EQ(g->Modelo()->Texto(actual, "N"), std::to_string(nombrada)) << error;
}

// The quick filter bar says what filters the lines: after a line in error
// is reached with a double click, from another tab or on the lines tab
// itself, the teacher in its box means his lines alone, and a box left
// blank or a bar hidden means every line.
TEST_F(Lineas, LaBarraDelFiltroDiceLoQueFiltraTrasElSaltoAUnError) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  const int filas = g->Modelo()->rowCount();
  ASSERT_GT(filas, 10);
  const std::string prof = Recortado(g->Modelo()->Texto(filas - 1, "PROF"));
  ASSERT_FALSE(prof.empty());
  int suyas = 0;
  for (int f = 0; f < filas; ++f) suyas += Recortado(g->Modelo()->Texto(f, "PROF")) == prof;
  ASSERT_LT(suyas, filas);
  const auto coherentes = [&](const char* paso) {
    SCOPED_TRACE(paso);
    QApplication::processEvents();
    const bool dice = marco_->Panel6->isVisible() && Recortado(marco_->TextoFiltro(TFiltroMarco::Prof)) == prof;
    EXPECT_EQ(t.Filtered(), dice) << "bar " << marco_->Panel6->isVisible() << " box ["
                                  << marco_->TextoFiltro(TFiltroMarco::Prof) << "]";
    int vistas = 0;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) vistas += Recortado(g->Modelo()->Texto(f, "PROF")) == prof;
    if (dice)
      EXPECT_EQ(vistas, g->Modelo()->rowCount());
    else
      EXPECT_EQ(g->Modelo()->rowCount(), filas);
  };
  QLineEdit* caja = marco_->CBProfFiltro->lineEdit();
  ASSERT_NE(caja, nullptr);
  QTest::mouseClick(caja, Qt::LeftButton);
  QTest::keyClicks(caja, QString::fromStdString(plat::Win1252AUtf8(prof)));
  coherentes("filtered");
  ASSERT_TRUE(t.Filtered());
  // A line the filter shows, of two hours or more, given a single session.
  int enError = g->Modelo()->rowCount() - 1;
  while (enError >= 0 && std::atoi(g->Modelo()->Texto(enError, "NHORAS").c_str()) < 2) --enError;
  ASSERT_GE(enError, 0);
  Clic(g, enError, "SESI");
  const long id = t.FieldByName("ID").AsInteger();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
  Tecla(Qt::Key_Return);
  ClicPestana(TPestana::Coment);
  ASSERT_TRUE(HayErrores);
  ASSERT_FALSE(DobleClicError(marco_->gridErrores, "ASIG").value_or("").empty());
  ASSERT_EQ(marco_->PestanaActiva(), "TabAsig");
  ASSERT_EQ(t.FieldByName("ID").AsInteger(), id);
  coherentes("reached from another tab");
  ASSERT_FALSE(DobleClicError(marco_->gridErrores, "ASIG").value_or("").empty());
  ASSERT_EQ(t.FieldByName("ID").AsInteger(), id);
  coherentes("reached on the lines tab");
}

// The user leaves the lines grid on a row other than the first for the
// timetable, by its grid or its current tab, and comes back by the lines
// tab or by a click on that row: the grid, its table and the docked
// preferences window stay on the line he left, on the school as opened
// (the timetable builds its lessons as it is entered) and once every lesson
// is placed, and the timetable keeps every lesson where it was.
TEST_F(Lineas, LaFilaActualSigueAlIrAlHorarioYVolver) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  ASSERT_GT(g->Modelo()->rowCount(), 8);
  const auto enLaFila = [&](int fila, long id) {
    EXPECT_EQ(g->Modelo()->FilaActual(), fila);
    EXPECT_EQ(t.FieldByName("ID").AsInteger(), id);
    TFormPref* pref = VentanaPref();
    ASSERT_NE(pref, nullptr);
    EXPECT_TRUE(pref->isVisible());
    EXPECT_EQ(pref->Editor.LineaPref, &LineasAsig[id]);
  };
  const char* const vueltas[] = {"the lines tab", "a click on the row"};
  for (const bool colocado : {false, true}) {
    SCOPED_TRACE(colocado ? "every lesson placed" : "as opened");
    TMarcoSoluc* soluc = nullptr;
    if (colocado)
      ASSERT_NO_FATAL_FAILURE(HorarioColocado(soluc));
    else
      ASSERT_NO_FATAL_FAILURE(HorarioEnProfesor(soluc));
    for (const auto& e : EntradasHorario(soluc))
      for (const char* vuelta : vueltas) {
        SCOPED_TRACE(std::string(e.nombre) + ", back by " + vuelta);
        Clic(g, 6, "NHORAS");
        const long id = t.FieldByName("ID").AsInteger();
        ASSERT_GE(id, 0);
        ASSERT_LT(id, MaxLineas);
        ASSERT_NO_FATAL_FAILURE(enLaFila(6, id));
        const auto antes = Lecciones();
        e.entrar();
        QApplication::processEvents();
        ASSERT_TRUE(soluc->isAncestorOf(QApplication::focusWidget()));
        {
          SCOPED_TRACE("in the timetable");
          EXPECT_EQ(g->Modelo()->FilaActual(), 6);
          EXPECT_EQ(t.FieldByName("ID").AsInteger(), id);
        }
        if (std::string(vuelta) == "the lines tab")
          ClicPestana(TPestana::Asig);
        else
          Clic(g, 6, "ASIG");
        EXPECT_TRUE(marco_->isAncestorOf(QApplication::focusWidget()));
        ASSERT_NO_FATAL_FAILURE(enLaFila(6, id));
        std::string informe;
        EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
        EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
        // The school as opened has its lessons built as the timetable is
        // entered; placed, none moves or goes.
        if (colocado) {
          EXPECT_EQ(Lecciones(), antes);
          EXPECT_EQ(SesionesSinColocar(), 0);
        }
      }
  }
}

// A number typed into a cell of the lines grid, the cell left by Tab,
// Enter, a click on another cell, or not left at all, then the timetable
// entered by its grid or its tab: the number is in the table and the line
// when the user comes back, on the row he left, with the preferences of
// that line. Escape takes the typing back instead.
TEST_F(Lineas, LoTecleadoEnUnaCeldaLlegaAlHorario) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  ASSERT_GT(g->Modelo()->rowCount(), 8);
  TMarcoSoluc* soluc = nullptr;
  ASSERT_NO_FATAL_FAILURE(HorarioColocado(soluc));
  int numero = 20;
  for (const auto& e : EntradasHorario(soluc))
    for (const auto& s : Salidas) {
      SCOPED_TRACE(std::string(e.nombre) + " after " + s.nombre);
      Clic(g, 6, "NALUM");
      const long id = t.FieldByName("ID").AsInteger();
      ASSERT_GE(id, 0);
      ASSERT_LT(id, MaxLineas);
      const std::string antes = Recortado(t.FieldByName("NALUM").AsString());
      const std::string tecleado = std::to_string(++numero);
      ASSERT_NE(tecleado, antes);
      QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(tecleado));
      QApplication::processEvents();
      Salir(g, 6, s.salida);
      const std::string esperado = s.salida == Salida::Escape ? antes : tecleado;
      e.entrar();
      QApplication::processEvents();
      ASSERT_TRUE(soluc->isAncestorOf(QApplication::focusWidget()));
      EXPECT_EQ(g->Modelo()->FilaActual(), 6);
      EXPECT_EQ(t.FieldByName("ID").AsInteger(), id);
      EXPECT_EQ(Recortado(t.FieldByName("NALUM").AsString()), esperado);
      EXPECT_EQ(std::to_string(LineasAsig[id].NAlum), esperado);
      ClicPestana(TPestana::Asig);
      EXPECT_TRUE(marco_->isAncestorOf(QApplication::focusWidget()));
      EXPECT_EQ(g->Modelo()->FilaActual(), 6);
      EXPECT_EQ(g->Modelo()->Texto(6, "NALUM"), esperado);
      TFormPref* pref = VentanaPref();
      ASSERT_NE(pref, nullptr);
      EXPECT_TRUE(pref->isVisible());
      EXPECT_EQ(pref->Editor.LineaPref, &LineasAsig[id]);
      std::string informe;
      EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
      EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
      EXPECT_EQ(SesionesSinColocar(), 0);
    }
}

// A teacher nobody has typed into a line, the cell left by Tab, Enter, a
// click on another cell or not at all, then the timetable clicked, on a
// lesson, dragging a lesson, on its current tab or on another: the checks
// keep the user in the data, in the lines grid on his row with the
// preferences of that line beside it, the typed teacher there to mend, and
// the timetable as it was, on the tab it was.
TEST_F(Lineas, ConErroresElHorarioNoSeEntraYLaFilaSigueEnLasLineas) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  ASSERT_GT(g->Modelo()->rowCount(), 8);
  TMarcoSoluc* soluc = nullptr;
  ASSERT_NO_FATAL_FAILURE(HorarioColocado(soluc));
  plat::RejillaDibujo* rejilla = soluc->DrawGridProf;
  QTabBar* barra = soluc->PageControl->tabBar();
  const plat::TRect c11 = rejilla->CellRect(1, 1), c23 = rejilla->CellRect(2, 3);
  const QPoint leccion(c11.Left + 8, c11.Top + 8), otra(c23.Left + 8, c23.Top + 8);
  // Besides the usual ways in, a drag and another tab.
  std::vector<TEntradaHorario> entradas = EntradasHorario(soluc);
  entradas.push_back({"a lesson dragged", [&] {
                        QTest::mousePress(rejilla->viewport(), Qt::LeftButton, {}, leccion);
                        QTest::mouseMove(rejilla->viewport(), (leccion + otra) / 2);
                        QTest::mouseMove(rejilla->viewport(), otra);
                        QTest::mouseRelease(rejilla->viewport(), Qt::LeftButton, {}, otra);
                      }});
  entradas.push_back({"another of its tabs", [&] {
                        QTest::mouseClick(barra, Qt::LeftButton, {},
                                          barra->tabRect(soluc->PageControl->indexOf(soluc->TabGrupo)).center());
                      }});
  for (const auto& e : entradas)
    for (const auto& s : Salidas) {
      // Escape takes the wrong teacher back: nothing to refuse.
      if (s.salida == Salida::Escape) continue;
      SCOPED_TRACE(std::string(e.nombre) + " after " + s.nombre);
      Clic(g, 6, "PROF");
      const long id = t.FieldByName("ID").AsInteger();
      ASSERT_GE(id, 0);
      ASSERT_LT(id, MaxLineas);
      const std::string antes = Recortado(t.FieldByName("PROF").AsString());
      const auto lecciones = Lecciones();
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZZZ9"));
      QApplication::processEvents();
      Salir(g, 6, s.salida);
      e.entrar();
      QApplication::processEvents();
      EXPECT_TRUE(HayErrores);
      QWidget* foco = QApplication::focusWidget();
      EXPECT_TRUE(foco == g || g->isAncestorOf(foco)) << (foco ? foco->metaObject()->className() : "none");
      EXPECT_EQ(g->Modelo()->FilaActual(), 6);
      EXPECT_EQ(t.FieldByName("ID").AsInteger(), id);
      EXPECT_EQ(Recortado(g->Modelo()->Texto(6, "PROF")), "ZZZ9");
      TFormPref* pref = VentanaPref();
      ASSERT_NE(pref, nullptr);
      EXPECT_TRUE(pref->isVisible());
      EXPECT_EQ(pref->Editor.LineaPref, &LineasAsig[id]);
      EXPECT_FALSE(FormInfoSesion && FormInfoSesion->isVisible());
      EXPECT_TRUE(v_->PanelSBDatos->isVisible());
      EXPECT_EQ(soluc->PageControl->currentWidget(), soluc->TabProfe);
      EXPECT_EQ(Lecciones(), lecciones);
      std::string informe;
      EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
      EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});

      // Mended, the line checks clean again.
      Clic(g, 6, "PROF");
      QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(antes));
      Tecla(Qt::Key_Return);
      ClicPestana(TPestana::Coment);
      ClicPestana(TPestana::Asig);
      ASSERT_FALSE(HayErrores);
      ASSERT_EQ(Recortado(std::string(LineasAsig[id].Prof, strnlen(LineasAsig[id].Prof, sizeof LineasAsig[id].Prof))),
                antes);
      QApplication::setActiveWindow(v_.get());
    }
}

// Enter in the cells of numbers and sessions moves on to the next cell with
// the value written, as it does in the lookups; in the last cell of a line
// it goes on to the next line's subject.
TEST_F(Lineas, EnterEnNumerosYSesionesPasaALaCeldaSiguiente) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  ASSERT_GT(g->Modelo()->rowCount(), 3);
  // The column after `c` that a user sees.
  const auto siguiente = [g](int c) {
    for (++c; c < g->Modelo()->columnCount() && g->isColumnHidden(c); ++c) {
    }
    return c;
  };
  const struct {
    const char* campo;
    const char* valor;
  } casos[] = {{"NALUM", "25"}, {"NHORAS", "3"}, {"SESI", "12"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    Clic(g, 1, c.campo);
    // Each key to whatever holds the keyboard: the first opens the editor.
    for (const char* k = c.valor; *k; ++k) {
      QTest::keyClick(QApplication::focusWidget(), *k);
      QApplication::processEvents();
    }
    Tecla(Qt::Key_Return);
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_EQ(g->currentIndex().column(), siguiente(g->ColumnaDeCampo(c.campo)));
    EXPECT_EQ(Recortado(g->Modelo()->Texto(1, c.campo)), c.valor);
  }
  // The last cell in sight: on to the next line, in its subject.
  int ultima = g->Modelo()->columnCount() - 1;
  while (ultima > 0 && g->isColumnHidden(ultima)) --ultima;
  const QModelIndex fin = g->Modelo()->index(1, ultima);
  g->scrollTo(fin);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(fin).center());
  QApplication::processEvents();
  Tecla(Qt::Key_Return);
  EXPECT_EQ(g->currentIndex().row(), 2);
  EXPECT_EQ(g->CampoSeleccionado(), "ASIG");
  // What was typed reached the line.
  ClicPestana(TPestana::Coment);
  ClicPestana(TPestana::Asig);
  EXPECT_EQ(Recortado(g->Modelo()->Texto(1, "NALUM")), "25");
  EXPECT_EQ(Recortado(g->Modelo()->Texto(1, "NHORAS")), "3");
  EXPECT_EQ(Recortado(g->Modelo()->Texto(1, "SESI")), "12");
}

// Ctrl+R right after Ctrl+S puts the line back where it was, with its
// number; the lines around it keep theirs. The first, a middle and the
// last line alike.
TEST_F(Lineas, CtrlRDevuelveLaLineaASuSitioConSuNumero) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  const int filas = g->Modelo()->rowCount();
  ASSERT_GE(filas, 4);
  const auto numeros = [g] {
    std::vector<std::string> r;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) r.push_back(Recortado(g->Modelo()->Texto(f, "N")));
    return r;
  };
  for (const int fila : {0, filas / 2, filas - 1}) {
    SCOPED_TRACE("row " + std::to_string(fila));
    Clic(g, fila, "NHORAS");
    const std::vector<std::string> antes = Filas(g), nAntes = numeros();
    Tecla(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(g->Modelo()->rowCount(), filas - 1);
    Tecla(Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(g->Modelo()->rowCount(), filas);
    EXPECT_EQ(Filas(g), antes);
    EXPECT_EQ(numeros(), nAntes);
    EXPECT_EQ(g->currentIndex().row(), fila);
    // Away and back: the same lines, each with a number of its own. (Sorted
    // by a column again, lines of one key stand in the file's order.)
    ClicPestana(TPestana::Coment);
    ClicPestana(TPestana::Asig);
    std::vector<std::string> despues = Filas(g), esperadas = antes;
    std::sort(despues.begin(), despues.end());
    std::sort(esperadas.begin(), esperadas.end());
    EXPECT_EQ(despues, esperadas);
    EXPECT_EQ(numeros(), nAntes);
  }
}

// Insert on the subject names: the new row stands before the current one
// with that row's number, and the rows from there on move one down, so no
// two show one number; given up, the numbers close again. An abbreviation
// another subject has is refused where it is typed, kept for correction.
TEST_F(Lineas, NombresDeAsigInsertarNoRepiteNumeroNiAbreviatura) {
  ClicPestana(TPestana::NomAsg);
  TDBGrid* g = marco_->DBGridNomAsg;
  const int filas = g->Modelo()->rowCount();
  ASSERT_GE(filas, 4);
  const auto numeros = [g] {
    std::vector<std::string> r;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) r.push_back(Recortado(g->Modelo()->Texto(f, "N")));
    return r;
  };
  const auto seguidos = [](int n) {
    std::vector<std::string> r;
    for (int k = 1; k <= n; ++k) r.push_back(std::to_string(k));
    return r;
  };
  ASSERT_EQ(numeros(), seguidos(filas));
  const std::string otra = Recortado(g->Modelo()->Texto(0, "ABREV"));
  const std::string tercera = Recortado(g->Modelo()->Texto(2, "ABREV"));

  // Insert, then given up with Esc: the numbers as they were.
  Clic(g, 2, "NOMBRE");
  Tecla(Qt::Key_Insert);
  ASSERT_EQ(g->Modelo()->rowCount(), filas + 1);
  EXPECT_EQ(g->currentIndex().row(), 2);
  EXPECT_EQ(numeros(), seguidos(filas + 1));
  Tecla(Qt::Key_Escape);
  Tecla(Qt::Key_Escape);
  QApplication::processEvents();
  ASSERT_EQ(g->Modelo()->rowCount(), filas);
  EXPECT_EQ(numeros(), seguidos(filas));
  EXPECT_EQ(Recortado(g->Modelo()->Texto(2, "ABREV")), tercera);

  // Insert, and the first subject's abbreviation typed: refused and kept.
  Clic(g, 2, "NOMBRE");
  Tecla(Qt::Key_Insert);
  EXPECT_EQ(numeros(), seguidos(filas + 1));
  ASSERT_EQ(g->CampoSeleccionado(), "ABREV");
  ui_.mensajes.clear();
  QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(plat::Win1252AUtf8(otra)));
  Tecla(Qt::Key_Return);
  ASSERT_FALSE(ui_.mensajes.empty());
  EXPECT_NE(ui_.mensajes.back().texto.find("Abreviatura repetida en n"), std::string::npos)
      << ui_.mensajes.back().texto;
  EXPECT_EQ(UltimoNumero(ui_.mensajes.back().texto), 1);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text().toStdString(), plat::Win1252AUtf8(otra));
  EXPECT_EQ(g->CampoSeleccionado(), "ABREV");
  // Corrected, it goes in.
  QTest::keyClicks(editor, QStringLiteral("QZQ"));
  Tecla(Qt::Key_Return);
  EXPECT_EQ(Recortado(g->Modelo()->Texto(2, "ABREV")), "QZQ");
  ClicPestana(TPestana::Coment);
  ClicPestana(TPestana::NomAsg);
  EXPECT_EQ(g->Modelo()->rowCount(), filas + 1);
  EXPECT_EQ(numeros(), seguidos(filas + 1));
  int repetidas = 0;
  for (int32_t k = 0; k < NumNomAsig; ++k)
    repetidas += NomAsig[k].Id != NINGUNO && std::string(NomAsig[k].Abrev) == otra;
  EXPECT_EQ(repetidas, 1);
  EXPECT_NE(BuscarNomAsig("QZQ", -1), NINGUNO);
}

// The find window says in words which column it searches, and follows the
// column the user moves to.
TEST_F(Lineas, BuscarDiceEnQueColumnaBusca) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  Clic(g, 0, "SESI");
  Tecla(Qt::Key_U, Qt::ControlModifier);
  ASSERT_TRUE(FormBuscar && FormBuscar->isVisible());
  auto* columna = FormBuscar->findChild<QLabel*>(QStringLiteral("LColumna"));
  ASSERT_NE(columna, nullptr);
  EXPECT_TRUE(columna->isVisible());
  EXPECT_TRUE(columna->text().endsWith(QStringLiteral("Sesiones"))) << columna->text().toStdString();
  EXPECT_GE(columna->width(), columna->sizeHint().width());
  EXPECT_GE(FormBuscar->width(),
            FormBuscar->fontMetrics().horizontalAdvance(FormBuscar->windowTitle()));
  QApplication::setActiveWindow(v_.get());
  Clic(g, 0, "PROF");
  EXPECT_TRUE(columna->text().endsWith(QStringLiteral("Prof."))) << columna->text().toStdString();
  FormBuscar->hide();
}

// However the lines grid is scrolled by keys, the fixed Nº column shows
// each row's number on the row's own height.
TEST_F(Lineas, ElNumeroSigueASuFilaAlDesplazarConTeclas) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  auto* fija = g->findChild<QTableView*>(QStringLiteral("columnasFijas"));
  ASSERT_NE(fija, nullptr);
  ASSERT_GT(g->Modelo()->rowCount(), 20);
  const int colN = g->ColumnaDeCampo("N");
  ASSERT_EQ(colN, 0);
  const int colAsig = g->ColumnaDeCampo("ASIG");
  // Every row in sight stands at the same height in both views.
  const auto enPaso = [&] {
    QApplication::processEvents();
    // Editing a cell of Nº, the grid shows the column itself.
    if (g->currentIndex().column() == colN && !fija->isVisible()) return;
    ASSERT_TRUE(fija->isVisible());
    int vistas = 0;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) {
      const QRect r = g->visualRect(g->Modelo()->index(f, colAsig));
      if (!r.intersects(g->viewport()->rect())) continue;
      ++vistas;
      const QRect n = fija->visualRect(g->Modelo()->index(f, colN));
      EXPECT_EQ(fija->viewport()->mapTo(g, n.topLeft()).y(), g->viewport()->mapTo(g, r.topLeft()).y())
          << "row " << f;
    }
    EXPECT_GT(vistas, 0);
  };
  const struct {
    const char* nombre;
    std::function<void()> mover;
  } casos[] = {
      {"Ctrl+End", [&] { Tecla(Qt::Key_End, Qt::ControlModifier); }},
      {"Ctrl+Home", [&] { Tecla(Qt::Key_Home, Qt::ControlModifier); }},
      {"PageDown", [&] { Tecla(Qt::Key_PageDown); }},
      {"PageDown again", [&] { Tecla(Qt::Key_PageDown); }},
      {"PageUp", [&] { Tecla(Qt::Key_PageUp); }},
      {"Down past the rows in sight",
       [&] {
         Clic(g, 0, "ASIG");
         const int enVista = g->viewport()->height() / g->rowHeight(0);
         for (int i = 0; i < enVista + 3; ++i) Tecla(Qt::Key_Down);
       }},
      {"Down past the last row, a new row", [&] {
         Tecla(Qt::Key_End, Qt::ControlModifier);
         Tecla(Qt::Key_Down);
       }},
      {"the new row given up", [&] { Tecla(Qt::Key_Escape); Tecla(Qt::Key_Escape); }},
  };
  Clic(g, 0, "ASIG");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.mover();
    ASSERT_NO_FATAL_FAILURE(enPaso());
  }
}

// The preferences beside the lines describe the row the grid has current,
// however the user got there.
TEST_F(Lineas, LasPreferenciasSiguenALaFilaActualComoSeLlegue) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  ASSERT_GT(g->Modelo()->rowCount(), 30);
  const auto enLaActual = [&] {
    QApplication::processEvents();
    const int fila = g->currentIndex().row();
    ASSERT_GE(fila, 0);
    EXPECT_EQ(g->Modelo()->FilaActual(), fila);
    const long id = t.FieldByName("ID").AsInteger();
    ASSERT_GE(id, 0);
    ASSERT_LT(id, MaxLineas);
    TFormPref* pref = VentanaPref();
    ASSERT_NE(pref, nullptr);
    EXPECT_TRUE(pref->isVisible());
    EXPECT_EQ(pref->Editor.LineaPref, &LineasAsig[id]) << "row " << fila;
    const QString asig = QString::fromStdString(plat::Win1252AUtf8(Recortado(g->Modelo()->Texto(fila, "ASIG"))));
    EXPECT_TRUE(pref->LAsig->text().contains(asig))
        << pref->LAsig->text().toStdString() << " / " << asig.toStdString();
  };
  const struct {
    const char* nombre;
    std::function<void()> mover;
  } casos[] = {
      {"a click", [&] { Clic(g, 5, "NHORAS"); }},
      {"Down", [&] { Tecla(Qt::Key_Down); }},
      {"Up", [&] { Tecla(Qt::Key_Up); }},
      {"Up again", [&] { Tecla(Qt::Key_Up); }},
      {"PageDown", [&] { Tecla(Qt::Key_PageDown); }},
      {"PageUp", [&] { Tecla(Qt::Key_PageUp); }},
      {"Ctrl+End", [&] { Tecla(Qt::Key_End, Qt::ControlModifier); }},
      {"Ctrl+Home", [&] { Tecla(Qt::Key_Home, Qt::ControlModifier); }},
      {"a click on another row", [&] { Clic(g, 12, "ASIG"); }},
      {"Ctrl+S", [&] { Tecla(Qt::Key_S, Qt::ControlModifier); }},
      {"Ctrl+R", [&] { Tecla(Qt::Key_R, Qt::ControlModifier); }},
      {"Down after Ctrl+R", [&] { Tecla(Qt::Key_Down); }},
      {"a filter on a group",
       [&] {
         const std::string grupo = Recortado(g->Modelo()->Texto(20, "GRUP"));
         CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [&] {
           QWidget* d = QApplication::activeModalWidget();
           TeclearEnFiltro(d, "EValor", QString::fromStdString(plat::Win1252AUtf8(grupo)));
           PulsarEnFiltro(d, "BOK");
         });
         Menu("MFiltro");
       }},
      {"Down in the filtered lines",
       [&] {
         QApplication::setActiveWindow(v_.get());
         Clic(g, 0, "NHORAS");
         Tecla(Qt::Key_Down);
       }},
      {"the filter emptied",
       [&] {
         CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [] {
           QWidget* d = QApplication::activeModalWidget();
           PulsarEnFiltro(d, "BLimpiar");
           PulsarEnFiltro(d, "BOK");
         });
         Menu("MFiltro");
       }},
      {"Down after the filter",
       [&] {
         QApplication::setActiveWindow(v_.get());
         Clic(g, 3, "NHORAS");
         Tecla(Qt::Key_Down);
       }},
      {"a group typed in the quick filter",
       [&] {
         QComboBox* cb = marco_->CBGrupFiltro;
         ASSERT_NE(cb, nullptr);
         const std::string grupo = Recortado(g->Modelo()->Texto(25, "GRUP"));
         cb->setFocus();
         QTest::keyClicks(cb, QString::fromStdString(plat::Win1252AUtf8(grupo)));
         QApplication::processEvents();
       }},
      {"the quick filter emptied",
       [&] {
         QComboBox* cb = marco_->CBGrupFiltro;
         cb->clearEditText();
         QApplication::processEvents();
       }},
      {"Insert given up with Escape",
       [&] {
         Clic(g, 8, "ASIG");
         Tecla(Qt::Key_Insert);
         Tecla(Qt::Key_Escape);
         Tecla(Qt::Key_Escape);
       }},
      {"a subject changed in the row",
       [&] {
         Clic(g, 9, "ASIG");
         QTest::keyClicks(QApplication::focusWidget(),
                          QString::fromStdString(plat::Win1252AUtf8(Recortado(g->Modelo()->Texto(2, "ASIG")))));
         Tecla(Qt::Key_Tab);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.mover();
    ASSERT_NO_FATAL_FAILURE(enLaActual());
  }
}

// A wrong teacher typed into a line is listed when the lines are left;
// mended, the list follows at the next leaving, whether by another tab or
// by the timetable (entered at once), and a Salvar como does not bring the
// error back.
TEST_F(Lineas, UnErrorCorregidoDejaLaListaAlSalirDeLasLineas) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  ASSERT_GT(g->Modelo()->rowCount(), 8);
  TMarcoSoluc* soluc = nullptr;
  ASSERT_NO_FATAL_FAILURE(HorarioColocado(soluc));
  // The findings the error list shows, its titles aside.
  const auto listados = [&] {
    std::vector<std::string> r;
    TDBGrid* e = marco_->gridErrores;
    for (int f = 0; e && e->Modelo() && f < e->Modelo()->rowCount(); ++f)
      if (Recortado(e->Modelo()->Texto(f, "LINEA")) != "-1" && !Recortado(e->Modelo()->Texto(f, "TEXTO")).empty())
        r.push_back(Recortado(e->Modelo()->Texto(f, "TEXTO")));
    return r;
  };
  const plat::TRect c11 = soluc->DrawGridProf->CellRect(1, 1);
  const struct {
    const char* nombre;
    std::function<void()> salir;
  } salidas[] = {
      {"another tab", [&] { ClicPestana(TPestana::Coment); }},
      {"a lesson of the timetable",
       [&] {
         QTest::mouseClick(soluc->DrawGridProf->viewport(), Qt::LeftButton, {},
                           QPoint(c11.Left + 8, c11.Top + 8));
       }},
      {"the timetable's tab",
       [&] {
         QTabBar* b = soluc->PageControl->tabBar();
         QTest::mouseClick(b, Qt::LeftButton, {}, b->tabRect(soluc->PageControl->indexOf(soluc->TabProfe)).center());
       }},
      {"Salvar como", [&] { Menu("MSalvarDatosComo"); }},
      {"Salvar como after the timetable refused", [&] { Menu("MSalvarDatosComo"); }},
      {"the error's double click, then another tab", [&] { ClicPestana(TPestana::Coment); }},
  };
  const fs::path salvado = prog_.ruta() / ("CORREGIDO" + archivo_.extension().string());
  plat::HookSalvarArchivo = [&](const QString&, const QString&) {
    return QString::fromStdString(salvado.string());
  };
  const auto sinGancho = qScopeGuard([] { plat::HookSalvarArchivo = nullptr; });
  // Each key to whatever holds the keyboard when it is pressed: the first
  // one may open the cell's editor, which takes the rest.
  const auto teclear = [](const QString& texto) {
    for (const QChar c : texto) {
      QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
      QApplication::processEvents();
    }
  };
  for (const auto& s : salidas) {
    SCOPED_TRACE(s.nombre);
    ClicPestana(TPestana::Asig);
    Clic(g, 6, "PROF");
    const std::string antes = Recortado(t.FieldByName("PROF").AsString());
    const auto lecciones = Lecciones();
    teclear(QStringLiteral("ZZZ9"));
    Tecla(Qt::Key_Tab);
    // Salvar como is tried once the error is listed.
    if (std::string(s.nombre) == "Salvar como")
      ClicPestana(TPestana::Coment);
    else if (std::string(s.nombre) == "Salvar como after the timetable refused")
      QTest::mouseClick(soluc->DrawGridProf->viewport(), Qt::LeftButton, {}, QPoint(c11.Left + 8, c11.Top + 8));
    else
      s.salir();
    QApplication::processEvents();
    ASSERT_TRUE(HayErrores);
    ASSERT_EQ(listados().size(), 1u);
    if (std::string(s.nombre).rfind("the error's double click", 0) == 0) {
      ASSERT_FALSE(DobleClicError(marco_->gridErrores, "ASIG").value_or("").empty());
      QApplication::processEvents();
      ASSERT_EQ(marco_->PestanaActiva(), "TabAsig");
      ASSERT_EQ(g->Modelo()->FilaActual(), 6);
    } else {
      ClicPestana(TPestana::Asig);
    }
    Clic(g, 6, "PROF");
    teclear(QString::fromStdString(antes));
    Tecla(Qt::Key_Tab);
    // The line has its teacher back: the timetable follows the data as before.
    ASSERT_EQ(Recortado(t.FieldByName("PROF").AsString()), antes);
    s.salir();
    QApplication::processEvents();
    EXPECT_FALSE(HayErrores);
    EXPECT_EQ(listados(), std::vector<std::string>{});
    if (std::string(s.nombre) == "a lesson of the timetable" || std::string(s.nombre) == "the timetable's tab") {
      EXPECT_TRUE(soluc->isAncestorOf(QApplication::focusWidget()));
    }
    EXPECT_EQ(Lecciones(), lecciones);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
    QApplication::setActiveWindow(v_.get());
  }
  Menu("MSalvarDatosComo");
  ASSERT_TRUE(fs::exists(salvado));
  EXPECT_FALSE(HayErrores);
  EXPECT_EQ(listados(), std::vector<std::string>{});
}

// A teacher's lines in Profesores are numbered 1, 2, ... in the order shown,
// however the user moves among teachers and rows: a row added with Down on
// the last line or with Insert takes its place's number, one given up
// leaves the others as they were, and the number stays after the lines are
// sorted elsewhere, a line is suppressed and recovered, or the tab is left.
TEST_F(Lineas, LasLineasDeUnProfesorSeNumeranDesdeUno) {
  ClicPestana(TPestana::Profes);
  TDBGrid* g = marco_->DBGridAsigProf;
  plat::TDBNavigator* nav = marco_->wwDBNavigator1;
  const auto numeros = [g] {
    std::vector<std::string> r;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) r.push_back(Recortado(g->Modelo()->Texto(f, "N")));
    return r;
  };
  const auto seguidos = [](int n) {
    std::vector<std::string> r;
    for (int k = 1; k <= n; ++k) r.push_back(std::to_string(k));
    return r;
  };
  const auto pulsar = [&](plat::TBotonNavegador b) {
    QTest::mouseClick(nav->Boton(b), Qt::LeftButton);
    QApplication::processEvents();
  };
  const struct {
    const char* nombre;
    std::function<void()> paso;
  } casos[] = {
      {"the tab shown", [] {}},
      {"the next teacher", [&] { pulsar(plat::TBotonNavegador::nbNext); }},
      {"ten teachers on", [&] { pulsar(plat::TBotonNavegador::nbNextPage); }},
      {"the last teacher", [&] { pulsar(plat::TBotonNavegador::nbLast); }},
      {"the first teacher", [&] { pulsar(plat::TBotonNavegador::nbFirst); }},
      {"Down on the last line",
       [&] {
         pulsar(plat::TBotonNavegador::nbNext);
         Clic(g, g->Modelo()->rowCount() - 1, "NHORAS");
         Tecla(Qt::Key_Down);
       }},
      {"the new row given up", [&] { Clic(g, 0, "NHORAS"); }},
      {"Insert on the second line", [&] {
         Clic(g, 1, "NHORAS");
         Tecla(Qt::Key_Insert);
       }},
      {"Insert given up", [&] { Tecla(Qt::Key_Escape); Tecla(Qt::Key_Escape); }},
      {"a cell typed and left",
       [&] {
         Clic(g, 1, "NALUM");
         QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("21"));
         Tecla(Qt::Key_Tab);
         Tecla(Qt::Key_Down);
       }},
      {"Ctrl+S", [&] {
         Clic(g, 1, "NHORAS");
         Tecla(Qt::Key_S, Qt::ControlModifier);
       }},
      {"Ctrl+R", [&] { Tecla(Qt::Key_R, Qt::ControlModifier); }},
      {"the lines sorted by subject", [&] {
         ClicPestana(TPestana::Asig);
         ClicTitulo(marco_->DBGridAsig, "ASIG");
         ClicPestana(TPestana::Profes);
       }},
      {"the next teacher after the sort", [&] { pulsar(plat::TBotonNavegador::nbNext); }},
      {"another tab and back", [&] {
         ClicPestana(TPestana::Coment);
         ClicPestana(TPestana::Profes);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.paso();
    QApplication::processEvents();
    ASSERT_GT(g->Modelo()->rowCount(), 0);
    EXPECT_EQ(numeros(), seguidos(g->Modelo()->rowCount()));
  }
}

// Down in Nombres de asig, from any column and after any edit, keeps the
// current cell and the abbreviation, the key the lines use, in sight.
TEST_F(Lineas, NombresDeAsigBajarDejaLaAbreviaturaALaVista) {
  ClicPestana(TPestana::NomAsg);
  TDBGrid* g = marco_->DBGridNomAsg;
  ASSERT_GT(g->Modelo()->rowCount(), 8);
  auto* fija = g->findChild<QTableView*>(QStringLiteral("columnasFijas"));
  const int colAbrev = g->ColumnaDeCampo("ABREV");
  // A cell is in sight when the user sees it whole: in the fixed columns,
  // or in the grid's viewport and not under them.
  const auto aLaVista = [&](const QModelIndex& i) {
    if (fija && fija->isVisible() && !fija->isColumnHidden(i.column())) {
      const QRect r = fija->visualRect(i);
      return r.isValid() && r.left() >= 0 && r.right() <= fija->viewport()->width();
    }
    int tapado = 0;
    if (fija && fija->isVisible())
      for (int c = 0; c < g->Modelo()->columnCount(); ++c)
        if (!fija->isColumnHidden(c)) tapado += fija->columnWidth(c);
    const QRect r = g->visualRect(i);
    return r.isValid() && r.left() >= tapado && r.right() <= g->viewport()->width();
  };
  const struct {
    const char* nombre;
    std::function<void()> paso;
  } casos[] = {
      {"Down from Abrev", [&] { Clic(g, 0, "ABREV"); Tecla(Qt::Key_Down); Tecla(Qt::Key_Down); }},
      {"Down from the last column", [&] { Clic(g, 1, "DECURSO"); Tecla(Qt::Key_Down); Tecla(Qt::Key_Down); }},
      {"Down after a name typed", [&] {
         Clic(g, 2, "NOMBRE");
         Tecla(Qt::Key_End);
         QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("s"));
         Tecla(Qt::Key_Down);
       }},
      {"Down after a level column", [&] { Clic(g, 3, "DENIVEL"); Tecla(Qt::Key_Down); }},
      {"Down past the last row", [&] {
         Clic(g, g->Modelo()->rowCount() - 1, "POND");
         Tecla(Qt::Key_Down);
       }},
      {"the new row given up", [&] { Tecla(Qt::Key_Escape); Tecla(Qt::Key_Escape); }},
      {"Insert, then Down", [&] {
         Clic(g, 4, "NOMBRE");
         Tecla(Qt::Key_Insert);
         Tecla(Qt::Key_Escape);
         Tecla(Qt::Key_Escape);
         Clic(g, 4, "DECURSO");
         Tecla(Qt::Key_Down);
       }},
      {"a column widened, then Down", [&] {
         g->setColumnWidth(g->ColumnaDeCampo("NOMBRE"), g->columnWidth(g->ColumnaDeCampo("NOMBRE")) + 300);
         Clic(g, 2, "DECURSO");
         Tecla(Qt::Key_Down);
       }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    c.paso();
    QApplication::processEvents();
    const QModelIndex actual = g->currentIndex();
    ASSERT_TRUE(actual.isValid());
    EXPECT_TRUE(aLaVista(actual)) << "the current cell";
    EXPECT_TRUE(aLaVista(g->Modelo()->index(actual.row(), colAbrev))) << "the abbreviation";
  }
}

// Ctrl+End and Ctrl+Home go to the last and first line in the column the
// cursor is in: the lines grid does not scroll sideways to a corner cell.
TEST_F(Lineas, CtrlFinVaALaUltimaLineaSinDesplazarDeLado) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  const int filas = g->Modelo()->rowCount();
  ASSERT_GT(filas, 20);
  QScrollBar* lado = g->horizontalScrollBar();
  const struct {
    const char* campo;
    int tecla;
    int fila;
  } casos[] = {{"ASIG", Qt::Key_End, filas - 1}, {"ASIG", Qt::Key_Home, 0},
               {"NHORAS", Qt::Key_End, filas - 1}, {"EDIFICIO", Qt::Key_End, filas - 1},
               {"EDIFICIO", Qt::Key_Home, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.campo) + (c.tecla == Qt::Key_End ? " Ctrl+End" : " Ctrl+Home"));
    Clic(g, c.fila == 0 ? filas - 1 : 0, c.campo);
    const int antes = lado->value();
    Tecla(c.tecla, Qt::ControlModifier);
    EXPECT_EQ(g->currentIndex().row(), c.fila);
    EXPECT_EQ(g->CampoSeleccionado(), c.campo);
    EXPECT_EQ(lado->value(), antes);
  }
}

// The timetable made by the generation window, a teacher's lines shown and
// the timetable clicked: the commit and the rebuild renumber the whole
// table, and the lines still read 1, 2, ... (they showed the lines grid's
// numbers). Clicking the timetable moves no lesson.
TEST_F(Lineas, LasLineasDeUnProfesorSiguenDesdeUnoTrasElHorario) {
  QAction* generar = v_->Item("MPonerTodas");
  ASSERT_TRUE(generar && generar->isEnabled());
  bool corrida = false;
  const TCuandoHaya ventana([] { return FormGenerar && FormGenerar->isVisible(); }, [&] {
    TFormGenerar& f = *FormGenerar;
    f.activateWindow();
    if (EsperarHasta([&f] { return QApplication::activeWindow() == &f; }, "the generation window to become active"))
      QTest::mouseClick(f.BGenerar, Qt::LeftButton);
    // The run is over when Salir shows again.
    corrida = EsperarHasta([&f] { return f.BSalir->isVisible(); }, "the run to end, Salir shown again");
    QTest::mouseClick(f.BSalir, Qt::LeftButton);
  });
  generar->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(corrida);
  ASSERT_EQ(FormGenerar, nullptr);
  QApplication::setActiveWindow(v_.get());
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
  auto* soluc = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(soluc, nullptr);

  ClicPestana(TPestana::Profes);
  TDBGrid* g = marco_->DBGridAsigProf;
  QTest::mouseClick(marco_->wwDBNavigator1->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_GT(g->Modelo()->rowCount(), 1);
  const auto numeros = [g] {
    std::vector<std::string> r;
    for (int f = 0; f < g->Modelo()->rowCount(); ++f) r.push_back(Recortado(g->Modelo()->Texto(f, "N")));
    return r;
  };
  std::vector<std::string> seguidos;
  for (int k = 1; k <= g->Modelo()->rowCount(); ++k) seguidos.push_back(std::to_string(k));
  Clic(g, 0, "NHORAS");
  EXPECT_EQ(numeros(), seguidos);
  const auto lecciones = Lecciones();
  const plat::TRect c = soluc->DrawGridProf->CellRect(1, 1);
  QTest::mouseClick(soluc->DrawGridProf->viewport(), Qt::LeftButton, {}, QPoint(c.Left + 8, c.Top + 8));
  QApplication::processEvents();
  EXPECT_EQ(numeros(), seguidos) << "the timetable clicked";
  Clic(g, g->Modelo()->rowCount() - 1, "NHORAS");
  EXPECT_EQ(numeros(), seguidos) << "the lines clicked again";
  EXPECT_EQ(Lecciones(), lecciones);
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
}

// Beside the lines of a teacher, a group or a classroom the preferences
// describe that one and, while the user is in the grid, the line the grid
// has current, however he got there: back from the generation window by
// the tab, the next one, keys and clicks in the grid, the timetable clicked
// and back by a line or by the tab, a cell typed before, another tab and
// back. Ctrl+S then takes away the line he is on, no line of the whole
// table he does not see, and Ctrl+R brings it back.
TEST_F(Lineas, LasPreferenciasDeUnaEntidadSiguenASuLineaPorTodosLosCaminos) {
  ClicPestana(TPestana::Profes);
  ASSERT_NO_FATAL_FAILURE(GenerarConVentana());
  auto* soluc = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(soluc, nullptr);
  TTable& v = DataMod->TablaAsigEstruct;
  const plat::TRect c = soluc->DrawGridProf->CellRect(1, 1);
  const auto horario = [&] {
    QTest::mouseClick(soluc->DrawGridProf->viewport(), Qt::LeftButton, {}, QPoint(c.Left + 8, c.Top + 8));
    QApplication::processEvents();
  };
  const std::vector<TEntidadConLineas> entidades = EntidadesConLineas();
  // Ctrl+S on row 1 of `g` once the timetable was clicked and the row
  // again, then Ctrl+R.
  const auto suprimirYRecuperar = [&](TDBGrid* g) {
    SCOPED_TRACE("Ctrl+S after the timetable and back");
    horario();
    Clic(g, 1, "NHORAS");
    const int filas = g->Modelo()->rowCount();
    const long id = v.FieldByName("ID").AsInteger();
    ASSERT_GE(id, 0);
    ASSERT_LT(id, MaxLineas);
    const int enUso = LineasEnUso();
    Tecla(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(g->Modelo()->rowCount(), filas - 1);
    EXPECT_EQ(LineasEnUso(), enUso - 1);
    EXPECT_EQ(LineasAsig[id].Id, NINGUNO) << "the line the user was on";
    Tecla(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(g->Modelo()->rowCount(), filas);
    EXPECT_EQ(LineasEnUso(), enUso);
  };
  const auto lecciones = Lecciones();
  for (const auto& en : entidades) {
    SCOPED_TRACE(en.nombre);
    TDBGrid* g = en.rejilla;
    const auto siguiente = [&] {
      QTest::mouseClick(en.navegador->Boton(plat::TBotonNavegador::nbNext), Qt::LeftButton);
      QApplication::processEvents();
    };
    const auto describe = [&] {
      QApplication::processEvents();
      TFormPref* pref = VentanaPref();
      ASSERT_NE(pref, nullptr);
      // In the timetable its session panel may stand in PanelInfo instead.
      if (!marco_->isAncestorOf(QApplication::focusWidget()) && !pref->isVisible()) return;
      // The undetermined classroom has no preferences to show.
      if (Recortado(en.entidad->FieldByName("ABREV").AsString()) == "*") {
        EXPECT_FALSE(pref->isVisible());
        return;
      }
      ASSERT_TRUE(pref->isVisible());
      const std::string entidad = Recortado(en.entidad->FieldByName("ABREV").AsString());
      EXPECT_EQ(Recortado(pref->Editor.*en.abrev), entidad);
      // The grid shows that one's lines only (and a row being added).
      for (int f = 0; f < g->Modelo()->rowCount(); ++f) {
        if (g->Modelo()->FilaInsertada(f)) continue;
        EXPECT_EQ(Recortado(g->Modelo()->Texto(f, en.campo)), entidad) << "row " << f;
      }
      QWidget* foco = QApplication::focusWidget();
      const bool enRejilla = foco && (foco == g || g->isAncestorOf(foco));
      // A row being added has no line to show until it is typed into.
      const bool nueva = v.State() == plat::dbase::TDataSetState::dsInsert;
      if ((!enRejilla || nueva) && !pref->Editor.LineaPref) return;
      const int fila = g->currentIndex().row();
      ASSERT_GE(fila, 0);
      EXPECT_EQ(g->Modelo()->FilaActual(), fila);
      const long id = v.FieldByName("ID").AsInteger();
      ASSERT_GE(id, 0);
      ASSERT_LT(id, MaxLineas);
      EXPECT_EQ(pref->Editor.LineaPref, &LineasAsig[id]) << "row " << fila;
      const std::string asig = Recortado(g->Modelo()->Texto(fila, "ASIG"));
      EXPECT_EQ(Recortado(pref->Editor.AbrevAsig), asig);
      EXPECT_TRUE(pref->LAsig->text().contains(QString::fromStdString(plat::Win1252AUtf8(asig))))
          << pref->LAsig->text().toStdString();
      EXPECT_EQ(Recortado(pref->Editor.AbrevGrup), Recortado(g->Modelo()->Texto(fila, "GRUP")));
      EXPECT_EQ(Recortado(pref->Editor.AbrevProf), Recortado(g->Modelo()->Texto(fila, "PROF")));
    };
    const struct {
      const char* nombre;
      std::function<void()> paso;
    } casos[] = {
        {"the tab clicked", [&] { ClicPestana(en.pestana); }},
        {"the next one", [&] { siguiente(); }},
        {"a line clicked", [&] { Clic(g, 1, "NHORAS"); }},
        {"Down", [&] { Tecla(Qt::Key_Down); }},
        {"the timetable clicked", [&] { horario(); }},
        {"back by a line", [&] { Clic(g, 1, "NHORAS"); }},
        {"the timetable, back by another line", [&] {
           horario();
           Clic(g, 0, "ASIG");
         }},
        {"the timetable, back by the tab", [&] {
           horario();
           ClicPestana(en.pestana);
         }},
        {"a cell typed, the timetable, back by the line", [&] {
           Clic(g, 1, "NALUM");
           QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("21"));
           horario();
           Clic(g, 1, "NHORAS");
         }},
        {"Up after the timetable", [&] { Tecla(Qt::Key_Up); }},
        {"Down past the last line", [&] {
           Clic(g, g->Modelo()->rowCount() - 1, "NHORAS");
           Tecla(Qt::Key_Down);
         }},
        {"the new row given up", [&] { Tecla(Qt::Key_Escape); Tecla(Qt::Key_Escape); }},
        {"another tab and back", [&] {
           ClicPestana(TPestana::Coment);
           ClicPestana(en.pestana);
           Clic(g, 1, "NHORAS");
         }},
    };
    for (const auto& cs : casos) {
      SCOPED_TRACE(cs.nombre);
      cs.paso();
      ASSERT_NO_FATAL_FAILURE(describe());
    }
    ASSERT_NO_FATAL_FAILURE(suprimirYRecuperar(g));
    ClicPestana(TPestana::Coment);
  }
  {
    SCOPED_TRACE("a connection");
    ClicPestana(TPestana::Conex);
    ASSERT_GT(marco_->DBGridConex->Modelo()->rowCount(), 1);
    ASSERT_NO_FATAL_FAILURE(suprimirYRecuperar(marco_->DBGridConex));
  }
  EXPECT_EQ(Lecciones(), lecciones);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
}

// At 1280 x 800, with the panels the sample school opens with, every column
// of every lines grid is in sight whole, none narrower than its title:
// nothing is left to scroll sideways to.
TEST_F(Lineas, LasColumnasDeLasLineasCabenEn1280x800) {
  ASSERT_EQ(v_->width(), 1280);
  const struct {
    TPestana pestana;
    TDBGrid* rejilla;
  } casos[] = {{TPestana::Asig, marco_->DBGridAsig},
               {TPestana::Profes, marco_->DBGridAsigProf},
               {TPestana::Grupos, marco_->DBGridAsigGrup},
               {TPestana::Aulas, marco_->DBGridAsigAula},
               {TPestana::Conex, marco_->DBGridConex}};
  for (const auto& c : casos) {
    ClicPestana(c.pestana);
    TDBGrid* g = c.rejilla;
    SCOPED_TRACE(g->objectName().toStdString());
    ASSERT_TRUE(g->isVisible());
    EXPECT_EQ(g->horizontalScrollBar()->maximum(), 0);
    int ancho = 0;
    for (int col = 0; col < g->Modelo()->columnCount(); ++col) {
      if (g->isColumnHidden(col)) continue;
      const std::string campo = g->Modelo()->Columnas()[static_cast<std::size_t>(col)].campo;
      EXPECT_GE(g->columnWidth(col), g->horizontalHeader()->sectionSizeHint(col)) << campo << " under its title";
      ancho += g->columnWidth(col);
    }
    EXPECT_LE(ancho, g->viewport()->width());
  }
}

// With the lines filtered by a teacher on the quick filter bar, a name
// nobody has typed into a lookup cell of a line the filter shows, the tab
// then left, is kept as it is without a filter: the line holds the typed
// name, the error list names it, a double click leads to it, and typing
// the old name back checks clean. The timetable is left as it was.
TEST_F(Lineas, UnNombreDesconocidoTecleadoBajoUnFiltroSeGuardaYSeLista) {
  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  const int filas = g->Modelo()->rowCount();
  ASSERT_GT(filas, 10);
  // The teacher of the last line: his lines are not the first ones.
  const std::string prof = Recortado(g->Modelo()->Texto(filas - 1, "PROF"));
  ASSERT_FALSE(prof.empty());
  const auto enLinea = [](long id, const std::string& campo) {
    const TLineaAsig& l = LineasAsig[id];
    auto texto = [](const char* c, std::size_t n) { return std::string(c, strnlen(c, n)); };
    if (campo == "PROF") return texto(l.Prof, sizeof l.Prof);
    if (campo == "GRUP") return texto(l.Grup, sizeof l.Grup);
    if (campo == "ASIG") return texto(l.Asig, sizeof l.Asig);
    return texto(l.Aula[0], sizeof l.Aula[0]);
  };
  const auto lecciones = Lecciones();
  for (const char* campo : {"PROF", "GRUP", "AULA0", "ASIG"})
    for (const auto& salida : Salidas) {
      // Escape takes the typing back: nothing to keep.
      if (salida.salida == Salida::Escape) continue;
      const Salida s = salida.salida;
      SCOPED_TRACE(std::string(campo) + " after " + salida.nombre);
      ASSERT_FALSE(HayErrores);
      QLineEdit* caja = marco_->CBProfFiltro->lineEdit();
      ASSERT_NE(caja, nullptr);
      ASSERT_TRUE(caja->isVisible());
      QTest::mouseClick(caja, Qt::LeftButton);
      caja->selectAll();
      QTest::keyClicks(caja, QString::fromStdString(plat::Win1252AUtf8(prof)));
      QApplication::processEvents();
      ASSERT_TRUE(t.Filtered());
      const int vistas = g->Modelo()->rowCount();
      ASSERT_GT(vistas, 1);
      ASSERT_LT(vistas, filas);
      const int fila = vistas - 1;
      Clic(g, fila, campo);
      const long id = t.FieldByName("ID").AsInteger();
      ASSERT_GE(id, 0);
      ASSERT_LT(id, MaxLineas);
      const std::string antes = Recortado(t.FieldByName(campo).AsString());
      ASSERT_NE(antes, "ZZZ9");
      QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZZZ9"));
      QApplication::processEvents();
      Salir(g, fila, s);
      ClicPestana(TPestana::Coment);
      QApplication::processEvents();
      EXPECT_TRUE(HayErrores);
      EXPECT_EQ(Recortado(enLinea(id, campo)), "ZZZ9");
      const std::string error = DobleClicError(marco_->gridErrores, "ASIG").value_or("");
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(marco_->PestanaActiva(), "TabAsig");
      ASSERT_EQ(t.FieldByName("ID").AsInteger(), id) << error;
      EXPECT_EQ(Recortado(t.FieldByName(campo).AsString()), "ZZZ9");
      const int actual = g->Modelo()->FilaActual();
      ASSERT_GE(actual, 0);
      EXPECT_EQ(Recortado(g->Modelo()->Texto(actual, campo)), "ZZZ9");
      std::string informe;
      EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
      EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
      EXPECT_EQ(Lecciones(), lecciones);

      // Put back on the row the double click reached (the lookup picks
      // from its list while an old name is typed back), the line checks
      // clean again.
      t.Edit();
      t.FieldByName(campo).SetAsString(antes);
      ASSERT_TRUE(t.Post());
      ClicPestana(TPestana::Coment);
      ClicPestana(TPestana::Asig);
      ASSERT_FALSE(HayErrores);
      ASSERT_EQ(Recortado(enLinea(id, campo)), antes);
      EXPECT_EQ(Lecciones(), lecciones);
    }
}

// The same under Filtro's own filter: a group nobody has typed, Enter, the
// tab left, is kept in its line and listed; the timetable stays as it was.
TEST_F(Lineas, UnGrupoDesconocidoBajoElFiltroDelDialogoSeGuardaYSeLista) {
  Pestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  TTable& t = DataMod->TablaAsig;
  const int filas = g->Modelo()->rowCount();
  const std::string grupo = Recortado(g->Modelo()->Texto(0, "GRUP"));
  ASSERT_FALSE(grupo.empty());
  CuandoHaya([] { return QApplication::activeModalWidget() != nullptr; }, [&] {
    QWidget* d = QApplication::activeModalWidget();
    TeclearEnFiltro(d, "EValor", QString::fromStdString(plat::Win1252AUtf8(grupo)));
    PulsarEnFiltro(d, "BOK");
  });
  Menu("MFiltro");
  ASSERT_TRUE(t.Filtered());
  const int vistas = g->Modelo()->rowCount();
  ASSERT_GT(vistas, 0);
  ASSERT_LT(vistas, filas);
  const auto lecciones = Lecciones();
  // The dialog gone, the main window has the keys again.
  QApplication::setActiveWindow(v_.get());
  Clic(g, vistas - 1, "GRUP");
  const long id = t.FieldByName("ID").AsInteger();
  ASSERT_GE(id, 0);
  ASSERT_LT(id, MaxLineas);
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ZZZ9"));
  Tecla(Qt::Key_Return);
  ClicPestana(TPestana::Coment);
  EXPECT_TRUE(HayErrores);
  EXPECT_EQ(Recortado(std::string(LineasAsig[id].Grup, strnlen(LineasAsig[id].Grup, sizeof LineasAsig[id].Grup))),
            "ZZZ9");
  const std::string error = DobleClicError(marco_->gridErrores, "ASIG").value_or("");
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(t.FieldByName("ID").AsInteger(), id) << error;
  EXPECT_EQ(Recortado(t.FieldByName("GRUP").AsString()), "ZZZ9");
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
  EXPECT_EQ(Lecciones(), lecciones);
}

}  // namespace prueba_lineas_recorrido
