// What an "x" forbids changed, and a generation undone, as a user meets them
// on the solved sample school in the real main window. An "x" set under a
// lesson while the generation in use only weighs it leaves the lesson where
// it is; once the generation window is left with the "x" forbidding
// (Generación avanzada unticked, or Prohibiciones set to Sí) the lesson is
// taken out and listed, and neither the timetable nor the saved file keeps
// it there. A generation run, one that stops on a lesson it cannot place
// after a data change included, is undone in one Deshacer, which puts back
// the timetable of before the run (with the data typed since brought to
// it, what they no longer hold listed), and Rehacer brings back the one the
// run made.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/BuscarQt.h"
#include "dialogs/PrefQt.h"
#include "dialogs/paragenQt.h"
#include "generator/Choques.h"
#include "generator/ConfGen.h"
#include "generator/Modos.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/VerCamb.h"
#include "generator/qt/generar.h"
#include "model/Ajustes.h"
#include "model/Anillo.h"
#include "model/Colocar.h"
#include "model/MarcasCambiadas.h"
#include "model/Probar.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/RejillaDB.h"
#include "platform/qt/RejillaMarcas.h"
#include "solutions/Quitadas.h"
#include "solutions/soluc.h"
#include "tests/Esperas.h"
#include "tests/Lecciones.h"
#include "tests/MarcasProhibidas.h"
#include "tests/app/QuitadasLeidas.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/Teclado.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_marcas_deshacer_recorrido {

namespace {

using plat::TDBGrid;

std::string SinBlancos(std::string v) {
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

// Where the placed lessons stand, whoever teaches them: line, start, length.
std::multiset<std::string> Sitios() {
  std::multiset<std::string> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (Real(x) && x.Posicion >= 0)
      r.insert(std::to_string(LineasAsig[x.Linea].Id) + "|" + std::to_string(x.Posicion) + "|" +
               std::to_string(x.Duracion));
  }
  return r;
}

// The first placed lesson of subject `asig`, group `grupo` and teacher
// `prof` (abbreviations as the data tabs show them, Windows-1252) outside
// any connection: its first record; -1 when there is none.
int32_t Leccion(const std::string& asig, const std::string& grupo, const std::string& prof) {
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (Real(x) && x.Posicion >= 0 && x.PosicionLeccion == 0 && x.NCon == NINGUNO &&
        std::string(plat::TextoCampo(NomAsig[x.Asig].Abrev)) == asig && Abrev(Grupos, NumGrupos, x.Grupo) == grupo &&
        Abrev(Profes, NumProfes, x.Prof) == prof)
      return s;
  }
  return -1;
}

// A message box's answer by what it asks: a place-all run's checks and its
// offer to save first are declined; everything else gets its default.
struct UiQueContesta : UiConDeshacer {
  int Mensaje(std::string_view texto, std::string_view titulo, int flags) override {
    if (texto.find("COMPROBACIONES") != std::string_view::npos || texto.find("Salvar?") != std::string_view::npos)
      Responder(plat::IDNO);
    return UiConDeshacer::Mensaje(texto, titulo, flags);
  }
};

class MarcasDeshacer : public TRecorridoEjemplo {
 public:
  // The walks' steps are tables of cases that act on the fixture.
  using TRecorridoEjemplo::ClicPestana;
  using TRecorridoEjemplo::marco_;
  using TRecorridoEjemplo::v_;

 protected:
  MarcasDeshacer() : TRecorridoEjemplo("test_marcas_deshacer_recorrido") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MostrarVentana());
    vigia_ = std::make_unique<QObject>();
    quitadas_ = {};
    ajustes_ = ConfGenerar;
    // The classic generation with its prohibitions, as a program starts.
    ConfGenerar.GeneracionAvanzada = 0;
    ConfGenerar.Prohibiciones = 1;
    ui_.emplace();
    ui_->v = v_.get();
    ReproducirSonido = [](const std::filesystem::path&) {};
    InstalarAnfitrionVentanas();
    TMarcoSoluc::GenerarModo = [](const char* modo) { Generar(modo); };
    // A case walked again starts from the school as shipped.
    std::filesystem::remove(prog_.ruta() / "instituto.DAT");
    archivo_ = CopiarEjemploResuelto(prog_.ruta());
    ReorganizacionAutomatica = 1;
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
    soluc_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
    ASSERT_NE(soluc_, nullptr);
    ASSERT_EQ(SesionesSinColocar(), 0);
    ASSERT_EQ(ComprobarSinChoques(), 0);
    ASSERT_TRUE(SesionesEnMarcaProhibida().empty());
    deshacer_ = v_->Boton("SpeedButtonUndo");
    rehacer_ = v_->Boton("SpeedButtonRedo");
    ASSERT_NE(deshacer_, nullptr);
    ASSERT_NE(rehacer_, nullptr);
    LeerQuitadas(vigia_.get(), quitadas_);
  }
  void TearDown() override {
    vigia_.reset();
    soluc_ = nullptr;
    ConfGenerar = ajustes_;
    TMarcoSoluc::GenerarModo = nullptr;
    InstalarAnfitrionPrograma(nullptr);
    ReproducirSonido = nullptr;
    ui_.reset();
    TRecorridoEjemplo::TearDown();
  }

  void ClicHorario() { ClicTab(soluc_->PageControl, soluc_->TabProfe); }
  void Pulsar(QToolButton* b) {
    ASSERT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  }

  // The menu item `item` opens the generation window; `enVentana` acts in
  // it, active, and must leave it with Salir.
  void EnVentana(const char* item, const std::function<void(TFormGenerar&)>& enVentana) {
    QAction* a = v_->Item(item);
    ASSERT_NE(a, nullptr);
    ASSERT_TRUE(a->isEnabled()) << item;
    bool abierta = false;
    const TCuandoHaya abrir(
        [] { return FormGenerar && FormGenerar->isVisible(); },
        [&] {
          abierta = true;
          TFormGenerar& f = *FormGenerar;
          f.activateWindow();
          if (EsperarHasta([&f] { return QApplication::activeWindow() == &f; }, "the generation window to become active"))
            enVentana(f);
          if (FormGenerar && FormGenerar->isVisible()) {
            ADD_FAILURE() << "the walk left the generation window open";
            FormGenerar->BSalir->click();
          }
        },
        std::string("the generation window from ") + item);
    a->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(abierta) << "the generation window never opened";
    EXPECT_EQ(FormGenerar, nullptr);
    // The window manager gives the main window its keyboard back.
    QApplication::setActiveWindow(v_.get());
    QApplication::processEvents();
  }
  // Choice `hijo` of the condition `clave` of the window's tree, picked
  // with the keyboard: the condition's row, Right to open it, Down to the
  // choice, Space to tick it.
  static void Condicion(TFormGenerar& f, const char* clave, int hijo) {
    QTreeWidget* t = f.TreeCondiciones;
    QTreeWidgetItem* nodo = nullptr;
    for (int i = 0; i < t->topLevelItemCount() && !nodo; ++i)
      if (t->topLevelItem(i)->data(0, Qt::UserRole).toString() == QString::fromLatin1(clave)) nodo = t->topLevelItem(i);
    ASSERT_NE(nodo, nullptr) << clave;
    t->scrollToItem(nodo);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(nodo).center());
    ASSERT_EQ(t->currentItem(), nodo);
    QTest::keyClick(t, Qt::Key_Right);
    for (int k = 0; k <= hijo; ++k) QTest::keyClick(t, Qt::Key_Down);
    ASSERT_EQ(t->currentItem(), nodo->child(hijo));
    if (nodo->child(hijo)->checkState(0) != Qt::Checked) QTest::keyClick(t, Qt::Key_Space);
    ASSERT_EQ(nodo->child(hijo)->checkState(0), Qt::Checked) << clave << " " << hijo;
  }
  // Generación avanzada ticked or not, with the keyboard.
  static void Avanzada(TFormGenerar& f, bool si) {
    if (f.CBGenAvanzada->isChecked() != si) {
      f.CBGenAvanzada->setFocus(Qt::TabFocusReason);
      QTest::keyClick(f.CBGenAvanzada, Qt::Key_Space);
    }
    ASSERT_EQ(f.CBGenAvanzada->isChecked(), si);
  }
  // An "x" typed on teacher k's hour `slot` in the preferences beside the
  // teachers tab, the teacher reached with its navigator.
  void MarcarX(int32_t k, int32_t slot) {
    ASSERT_NO_FATAL_FAILURE(IrAProfesor(k));
    TFormPref* f = VentanaPref();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->isVisible());
    const int32_t porDia = 2 * NumHoras, dia = slot / porDia, pos = slot % porDia;
    plat::TRejillaMarcas* marcas = f->gridPrefProf;
    QTest::mouseClick(marcas, Qt::LeftButton, {}, marcas->RectCelda(pos / 2, 2 * dia + pos % 2).center());
    QApplication::processEvents();
    QTest::keyClicks(marcas, QStringLiteral("x"));
    QApplication::processEvents();
    ASSERT_EQ(Profes[k].Marcas[slot], 'x');
  }
  // Whether a message since `desde` named `texto`.
  bool Dicho(std::size_t desde, const std::string& texto) const {
    for (std::size_t m = desde; m < ui_->mensajes.size(); ++m)
      if (ui_->mensajes[m].texto.find(plat::Win1252AUtf8(SinBlancos(texto))) != std::string::npos) return true;
    return false;
  }
  // No clash, nothing on a mark that forbids it, and every lesson placed in
  // `antes` that is not now listed in the removed-sessions window (by its
  // line: a data change may have renamed its teacher).
  void Sano(const std::map<int32_t, int>& antes) {
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
    const std::map<int32_t, int> ahora = PuestasPorLinea();
    for (const auto& [linea, n] : antes) {
      const auto it = ahora.find(linea);
      const int quedan = it == ahora.end() ? 0 : it->second;
      if (quedan >= n) continue;
      int listadas = 0;
      for (int32_t s = 0; s <= UltimaSesion; ++s)
        if (Real(Sesiones[s]) && LineasAsig[Sesiones[s].Linea].Id == linea && Sesiones[s].Posicion < 0)
          listadas += static_cast<int>(quitadas_.listadas.count(TextoSesion(Sesiones[s])));
      EXPECT_GE(listadas, n - quedan) << "line " << linea << " lost lessons unlisted";
    }
  }
  // Archivos › Salvar horario, then the file opened again without
  // reorganising on the way in: it holds what the window showed.
  void SalvarYReabrir() {
    const std::multiset<std::string> mostrada = Foto();
    ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatos"));
    ReorganizacionAutomatica = 0;
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    EXPECT_EQ(Foto(), mostrada);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
  }

  // MAT 4ºB's lesson of MAT01, where an "x" will be typed under it.
  struct TBajoLaX {
    int32_t profesor = -1, slot = -1;
    std::string texto;  // as the removed-sessions window lists it
    std::string linea;  // its line's id
    std::multiset<std::string> unidades;  // its placed units, as Sitios names them
  };
  static TBajoLaX BajoLaX() {
    TBajoLaX l;
    const int32_t s = Leccion("MAT", "4\xBA" "B", "MAT01");
    EXPECT_GE(s, 0) << "MAT 4ºB has a lesson of MAT01";
    if (s < 0) return l;
    EXPECT_FALSE(UnidadEnMarcaProhibida(Sesiones[s]));
    l.profesor = Sesiones[s].Prof;
    l.slot = Sesiones[s].Posicion;
    l.texto = TextoSesion(Sesiones[s]);
    l.linea = std::to_string(LineasAsig[Sesiones[s].Linea].Id);
    RecorrerAnillo(s, [&](int32_t x) {
      if (Real(Sesiones[x]) && Sesiones[x].Posicion >= 0)
        l.unidades.insert(std::to_string(LineasAsig[Sesiones[x].Linea].Id) + "|" +
                          std::to_string(Sesiones[x].Posicion) + "|" + std::to_string(Sesiones[x].Duracion));
    }, UltimaSesion);
    return l;
  }
  // The lesson under the x taken out and listed, nothing else moved from
  // `inicio`, and the timetable sound.
  void Quitada(const TBajoLaX& l, const std::multiset<std::string>& inicio) {
    std::multiset<std::string> esperado = inicio;
    for (const std::string& x : l.unidades) esperado.erase(esperado.find(x));
    EXPECT_EQ(Sitios(), esperado) << "the lesson under the x is taken out, nothing else";
    EXPECT_EQ(quitadas_.mostradas, 1);
    EXPECT_EQ(quitadas_.listadas.count(l.texto), 1u) << l.texto << " listed";
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
  }
  // The file opened again holds the x and no lesson under it.
  static void GuardadaSinLeccion(const TBajoLaX& l) {
    EXPECT_EQ(Profes[l.profesor].Marcas[l.slot], 'x') << "the x is saved";
    bool ahi = false;
    for (int32_t x = 0; x <= UltimaSesion; ++x)
      ahi |= Real(Sesiones[x]) && Sesiones[x].Posicion >= 0 &&
             std::to_string(LineasAsig[Sesiones[x].Linea].Id) == l.linea && Sesiones[x].Posicion == l.slot;
    EXPECT_FALSE(ahi) << "the saved file holds no lesson under the x";
  }

  std::optional<UiQueContesta> ui_;
  std::unique_ptr<QObject> vigia_;
  TMarcoSoluc* soluc_ = nullptr;
  QToolButton *deshacer_ = nullptr, *rehacer_ = nullptr;
  TConfGenerar ajustes_;
  TQuitadasLeidas quitadas_;
};

// MAT 4ºB's lesson of MAT01: an "x" typed under it while the generation in
// use only weighs an "x" (Generación avanzada ticked, or the classic one
// with Prohibiciones No, both set in the generation window and left with
// Salir), the timetable clicked: the lesson stays and is named. Then the
// generation window opened again and left with the "x" forbidding: the
// lesson is taken out and listed at once, no other lesson moves, and the
// timetable clicked and saved keep it so, in memory and in the file.
TEST_F(MarcasDeshacer, ALessonUnderAnXGoesWhenTheSettingsMakeTheXForbid) {
  const struct {
    const char* nombre;
    std::function<void(TFormGenerar&)> pondera, prohibe;
  } casos[] = {
      {"Generación avanzada unticked", [](TFormGenerar& f) { Avanzada(f, true); },
       [](TFormGenerar& f) { Avanzada(f, false); }},
      {"Prohibiciones set to Sí",
       [](TFormGenerar& f) {
         Avanzada(f, false);
         Condicion(f, "Prohibiciones", 0);
       },
       [](TFormGenerar& f) { Condicion(f, "Prohibiciones", 1); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    const auto salir = [](TFormGenerar& f) { QTest::mouseClick(f.BSalir, Qt::LeftButton); };
    ASSERT_NO_FATAL_FAILURE(EnVentana("MPonerNoColocadas", [&](TFormGenerar& f) {
      c.pondera(f);
      salir(f);
    }));
    ASSERT_FALSE(MarcaProhibeEnAjustes('x')) << "the settings left weigh an x";
    EXPECT_EQ(quitadas_.mostradas, 0);

    TBajoLaX l;
    ASSERT_NO_FATAL_FAILURE(l = BajoLaX());
    const int32_t k = l.profesor, slot = l.slot;
    const std::string& texto = l.texto;
    const std::multiset<std::string> inicio = Sitios();

    ASSERT_NO_FATAL_FAILURE(MarcarX(k, slot));
    std::size_t mensajes = ui_->mensajes.size();
    ClicHorario();
    {
      SCOPED_TRACE("the x weighed, the timetable clicked");
      EXPECT_EQ(Sitios(), inicio) << "no lesson moves";
      EXPECT_TRUE(Dicho(mensajes, texto)) << "no message names " << texto;
      EXPECT_EQ(quitadas_.mostradas, 0);
    }

    mensajes = ui_->mensajes.size();
    ASSERT_NO_FATAL_FAILURE(EnVentana("MPonerNoColocadas", [&](TFormGenerar& f) {
      c.prohibe(f);
      salir(f);
    }));
    ASSERT_TRUE(MarcaProhibeEnAjustes('x')) << "the settings left forbid an x";
    {
      SCOPED_TRACE("the window left with the x forbidding");
      Quitada(l, inicio);
      // The notice says the settings took it out: no data changed.
      std::string aviso;
      for (std::size_t i = mensajes; i < ui_->mensajes.size(); ++i)
        if (ui_->mensajes[i].texto.find("Se han quitado algunas sesiones") != std::string::npos)
          aviso = ui_->mensajes[i].texto;
      EXPECT_NE(aviso.find("ajustes de generación"), std::string::npos) << aviso;
      EXPECT_EQ(aviso.find("cambios efectuados en los datos"), std::string::npos) << aviso;
      EXPECT_NE(aviso.find("Sesiones quitadas: 1."), std::string::npos) << aviso;
    }
    const std::multiset<std::string> dejado = Sitios();
    for (const auto& despues : {std::function<void()>([this] { ClicHorario(); }),
                                std::function<void()>([this] { ASSERT_NO_FATAL_FAILURE(Menu("MReorganizarSistema")); })}) {
      despues();
      EXPECT_EQ(Sitios(), dejado);
      EXPECT_EQ(quitadas_.mostradas, 1) << "nothing else taken out";
    }
    ASSERT_NO_FATAL_FAILURE(SalvarYReabrir());
    GuardadaSinLeccion(l);
  }
}

// An "x" typed under MAT 4ºB's lesson of MAT01 (the classic generation: it
// forbids), the timetable not clicked, then Datos › Parámetros generales
// accepted, which builds the windows anew: the lesson is taken out and
// listed before they take the marks, and the saved file keeps it so.
TEST_F(MarcasDeshacer, AnXTypedBeforeTheGeneralParametersIsNotTakenSilently) {
  TBajoLaX l;
  ASSERT_NO_FATAL_FAILURE(l = BajoLaX());
  const std::multiset<std::string> inicio = Sitios();
  ASSERT_NO_FATAL_FAILURE(MarcarX(l.profesor, l.slot));
  bool aceptado = false;
  const TCuandoHaya parametros(
      [] { return espera::Modal<TFormParaGen>() != nullptr; },
      [&] {
        aceptado = true;
        QTest::mouseClick(espera::Modal<TFormParaGen>()->BOK, Qt::LeftButton);
      },
      "the general parameters");
  ASSERT_NO_FATAL_FAILURE(Menu("MParametrosGenerales"));
  ASSERT_TRUE(aceptado) << "the general parameters never showed";
  soluc_ = dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]);
  ASSERT_NE(soluc_, nullptr);
  Quitada(l, inicio);
  ClicHorario();
  EXPECT_EQ(quitadas_.mostradas, 1) << "nothing else taken out";
  ASSERT_NO_FATAL_FAILURE(SalvarYReabrir());
  GuardadaSinLeccion(l);
}

// Two generations after a data change, left with Salir: Generar › Poner ›
// Todas at power 3 after CIE03's lines were given to CIE01 with Reemplazar
// todo (the timetable not clicked), which stops on a lesson of CIE01 it
// cannot place; and Sesiones no colocadas after a line was given one hour
// more, which places it. Deshacer puts back the timetable of before the
// run, the data typed since brought to it and what they no longer hold
// listed; Rehacer the one the run made; Deshacer again the one of before,
// which Salvar writes.
TEST_F(MarcasDeshacer, AGenerationIsUndoneWholeAndRedone) {
  const struct {
    const char* nombre;
    const char* item;
    std::function<void(MarcasDeshacer&)> cambio;
    // The run stops on a lesson it cannot place: the window says so.
    bool parada;
  } casos[] = {
      {"Todas after Reemplazar todo CIE03 by CIE01", "MPonerTodas",
       [](MarcasDeshacer& t) {
         t.ClicPestana(TPestana::Asig);
         TDBGrid* g = t.marco_->DBGridAsig;
         ClicCelda(g, 0, "PROF");
         ASSERT_EQ(g->CampoSeleccionado(), "PROF");
         Tecla(Qt::Key_U, Qt::ControlModifier);
         auto* f = dynamic_cast<TFormBuscar*>(FormBuscar);
         ASSERT_NE(f, nullptr);
         ASSERT_TRUE(f->isVisible());
         for (QLineEdit* e : {f->TextoBuscar, f->TextoReemplazar}) {
           e->selectAll();
           QTest::keyClick(e, Qt::Key_Delete);
         }
         QTest::keyClicks(f->TextoBuscar, QStringLiteral("CIE03"));
         QTest::keyClicks(f->TextoReemplazar, QStringLiteral("CIE01"));
         if (!f->CBPalabraCompleta->isChecked()) QTest::mouseClick(f->CBPalabraCompleta, Qt::LeftButton);
         QTest::mouseClick(f->BReemplazaTodo, Qt::LeftButton);
         QApplication::processEvents();
         for (int k = 0; k < g->Modelo()->rowCount(); ++k)
           ASSERT_NE(SinBlancos(g->Modelo()->Texto(k, "PROF")), "CIE03");
         QTest::keyClick(f, Qt::Key_Escape);
         QApplication::setActiveWindow(t.v_.get());
         QApplication::processEvents();
       },
       true},
      {"Sesiones no colocadas after a line's hours grew", "MPonerNoColocadas",
       [](MarcasDeshacer& t) {
         t.ClicPestana(TPestana::Asig);
         TDBGrid* g = t.marco_->DBGridAsig;
         const int fila = FilaDeSesionesDeUnaHora(g);
         ASSERT_GE(fila, 0);
         const int h = std::atoi(g->Modelo()->Texto(fila, "NHORAS").c_str());
         for (const auto& [campo, valor] : {std::pair<const char*, std::string>{"NHORAS", std::to_string(h + 1)},
                                            {"SESI", std::string(static_cast<std::size_t>(h + 1), '1')}}) {
           ClicCelda(g, fila, campo);
           Teclear(valor);
           Tecla(Qt::Key_Tab);
         }
         ClicCelda(g, fila == 0 ? 1 : 0, "ASIG");
       },
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    const std::map<int32_t, int> puestas = PuestasPorLinea();
    const std::multiset<std::string> sitios = Sitios();
    ASSERT_NO_FATAL_FAILURE(c.cambio(*this));

    const int32_t terminados = RunsTerminados;
    int dichas = -1;
    ASSERT_NO_FATAL_FAILURE(EnVentana(c.item, [&](TFormGenerar& f) {
      // The stop after a lesson that cannot go waits for the user.
      f.EdTiempoParada->setFocus(Qt::TabFocusReason);
      QTest::keyClick(f.EdTiempoParada, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(f.EdTiempoParada, QStringLiteral("1000"));
      QTest::keyClick(f.EdTiempoParada, Qt::Key_Tab);
      f.TrackBarPotencia->setFocus(Qt::TabFocusReason);
      QTest::keyClick(f.TrackBarPotencia, Qt::Key_Home);
      QTest::keyClick(f.TrackBarPotencia, Qt::Key_Right);
      QTest::keyClick(f.TrackBarPotencia, Qt::Key_Right);
      EXPECT_EQ(f.TrackBarPotencia->value(), 3);
      EXPECT_EQ(f.EdTiempoParada->value(), 1000);
      // The clock seeds the run: a fixed seed makes it the same every time.
      SemillaAleatoria(20261213u);
      QTest::mouseClick(f.BGenerar, Qt::LeftButton);
      const bool quieta = EsperarHasta(
          [&] {
            return f.BSalir->isVisible() && !f.BParar->isVisible() &&
                   (RunsTerminados > terminados || EstadoGenerar == GEN_PARADA);
          },
          "the run to end or stop, Salir shown again");
      EXPECT_TRUE(quieta) << "the run never ended nor stopped";
      if (c.parada) {
        EXPECT_EQ(RunsTerminados, terminados) << "the run stops short";
        EXPECT_TRUE(f.labTextoGen->text().contains(QStringLiteral("NO PUEDO COLOCAR")))
            << f.labTextoGen->text().toStdString();
      } else {
        EXPECT_GT(RunsTerminados, terminados) << "the run ends";
      }
      dichas = f.labSinColSes->text().toInt();
      QTest::mouseClick(f.BSalir, Qt::LeftButton);
    }));
    {
      SCOPED_TRACE("after the run");
      std::string informe;
      EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
      EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
      EXPECT_EQ(dichas, SesionesSinColocar()) << "the window told what is left to place";
      if (c.parada) {
        EXPECT_GT(SesionesSinColocar(), 0);
      }
    }
    const std::multiset<std::string> hecho = Foto();
    ASSERT_TRUE(deshacer_->isEnabled()) << "the run can be undone";
    EXPECT_FALSE(rehacer_->isEnabled());
    const int mostradas = quitadas_.mostradas;

    ASSERT_NO_FATAL_FAILURE(Pulsar(deshacer_));
    std::multiset<std::string> deshecho;
    {
      SCOPED_TRACE("Deshacer");
      // Where the lessons stood before the run, less what the data typed
      // since no longer hold, listed.
      std::multiset<std::string> quedan = Sitios(), esperado = sitios;
      for (const std::string& x : quedan) {
        const auto it = esperado.find(x);
        EXPECT_NE(it, esperado.end()) << x << " stands where no lesson stood before the run";
        if (it != esperado.end()) esperado.erase(it);
      }
      if (!esperado.empty()) {
        EXPECT_GT(quitadas_.mostradas, mostradas) << esperado.size() << " lessons gone unlisted";
      }
      Sano(puestas);
      EXPECT_EQ(static_cast<int32_t>(Foto().size()), static_cast<int32_t>(hecho.size()));
      if (!c.parada) {
        EXPECT_EQ(Sitios(), sitios) << "the timetable of before the run, the new hour unplaced";
        EXPECT_GT(SesionesSinColocar(), 0);
      }
      EXPECT_FALSE(deshacer_->isEnabled());
      EXPECT_TRUE(rehacer_->isEnabled());
      deshecho = Foto();
    }
    ASSERT_NO_FATAL_FAILURE(Pulsar(rehacer_));
    {
      SCOPED_TRACE("Rehacer");
      EXPECT_EQ(Foto(), hecho) << "the timetable the run made";
      EXPECT_TRUE(deshacer_->isEnabled());
      EXPECT_FALSE(rehacer_->isEnabled());
      std::string informe;
      EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
      EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
    }
    ASSERT_NO_FATAL_FAILURE(Pulsar(deshacer_));
    {
      SCOPED_TRACE("Deshacer again");
      EXPECT_EQ(Foto(), deshecho);
      Sano(puestas);
    }
    ASSERT_NO_FATAL_FAILURE(SalvarYReabrir());
  }
}

}  // namespace

}  // namespace prueba_marcas_deshacer_recorrido
