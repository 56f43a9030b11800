// What turning back gives back, as a user turns back in the real main
// window of a placed timetable: half hours switched on and off again, a
// correction that takes lessons out of a timetable in half hours, a hand
// move undone after the data under it changed. Each with the keys and
// clicks a user gives, and the file saved and opened again.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/paragenQt.h"
#include "generator/Anfitrion.h"
#include "generator/Choques.h"
#include "generator/qt/Sonido.h"
#include "generator/qt/VerCamb.h"
#include "generator/qt/generar.h"
#include "model/Colocar.h"
#include "model/Memoria.h"
#include "platform/qt/RejillaDB.h"
#include "solutions/Quitadas.h"
#include "solutions/soluc.h"
#include "storage/Configuracion.h"
#include "tests/Esperas.h"
#include "tests/Lecciones.h"
#include "tests/MarcasProhibidas.h"
#include "tests/SesionesSinAula.h"
#include "tests/app/EjemploResuelto.h"
#include "tests/app/QuitadasLeidas.h"
#include "tests/app/RecorridoEjemplo.h"
#include "tests/app/Teclado.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_vueltas_recorrido {

namespace {

using espera::TCuandoHaya;
using plat::TDBGrid;
namespace fs = std::filesystem;

// The periods the week lists (every whole hour, or every half hour) of
// framework 0, as start and length texts.
std::vector<std::pair<std::string, std::string>> Periodos() {
  std::vector<std::pair<std::string, std::string>> r;
  for (int p = 0; p < 2 * NumHoras; p += MediasHoras ? 1 : 2) {
    const TFranjaMarco& f = FranjasMarco[0][p];
    r.emplace_back(std::string(plat::TextoCampo(f.Inicio)), std::string(plat::TextoCampo(f.Duracion)));
  }
  return r;
}

class Vueltas : public TRecorridoEjemplo {
 protected:
  Vueltas() : TRecorridoEjemplo("test_vueltas_recorrido") {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MostrarVentana());
    uiDeshacer_.emplace();
    uiDeshacer_->v = v_.get();
    ReproducirSonido = [](const fs::path&) {};
    InstalarAnfitrionVentanas();
    TMarcoSoluc::GenerarModo = [](const char* modo) { Generar(modo); };
    // The solved sample with its settings file: its periods are 55 minutes.
    ASSERT_NO_FATAL_FAILURE(Abrir(CopiarEjemploResueltoConAjustes(prog_.ruta())));
  }
  void TearDown() override {
    vigia_.reset();
    TMarcoSoluc::GenerarModo = nullptr;
    InstalarAnfitrionPrograma(nullptr);
    ReproducirSonido = nullptr;
    uiDeshacer_.reset();
    TRecorridoEjemplo::TearDown();
  }
  void Abrir(const fs::path& archivo) {
    archivo_ = archivo;
    ReorganizacionAutomatica = 1;
    ASSERT_EQ(AbrirHorario(*v_, archivo_.string(), false), 1);
    QApplication::processEvents();
    ReorganizacionAutomatica = 1;
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
    ASSERT_NE(Soluc(), nullptr);
  }
  static TMarcoSoluc* Soluc() { return dynamic_cast<TMarcoSoluc*>(ListaMarcoSoluc[0]); }

  // Parámetros generales, "Usar medias horas" pressed with the space bar,
  // then Aceptar.
  void CambiarMediasHoras() {
    bool visto = false;
    const TCuandoHaya dialogo([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
      visto = true;
      TFormParaGen& f = *FormParaGen;
      f.CBMediasHoras->setFocus();
      QTest::keyClick(f.CBMediasHoras, Qt::Key_Space);
      QTest::mouseClick(f.BOK, Qt::LeftButton);
    });
    ASSERT_NO_FATAL_FAILURE(Menu("MParametrosGenerales"));
    ASSERT_TRUE(visto);
    Reactivar();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
  }
  // The start and length texts the dialog's periods grid lists, then
  // Cancelar.
  std::vector<std::pair<std::string, std::string>> PeriodosDelDialogo() {
    std::vector<std::pair<std::string, std::string>> r;
    const TCuandoHaya dialogo([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
      TDBGrid* g = FormParaGen->DBGridHorat1;
      const auto recortado = [](std::string v) {
        while (!v.empty() && v.back() == ' ') v.pop_back();
        return v;
      };
      for (int k = 0; k < g->Modelo()->rowCount(); ++k)
        r.emplace_back(recortado(g->Modelo()->Texto(k, "HORA")), recortado(g->Modelo()->Texto(k, "DURA")));
      QTest::mouseClick(FormParaGen->BCancelar, Qt::LeftButton);
    });
    Menu("MParametrosGenerales");
    Reactivar();
    return r;
  }
  // Archivos › Salvar horario, then the file opened again.
  void SalvarYAbrir() {
    ASSERT_NO_FATAL_FAILURE(Menu("MSalvarDatos"));
    ASSERT_NO_FATAL_FAILURE(Abrir(archivo_));
  }

  std::optional<UiConDeshacer> uiDeshacer_;
  std::unique_ptr<QObject> vigia_ = std::make_unique<QObject>();
  TQuitadasLeidas quitadas_;
};

// "Usar medias horas" ticked, Aceptar; unticked, Aceptar: every period is
// as long as it was, in the model, in the dialog's grid and in the files
// saved and read again; the lessons stand where they stood. Before, every
// period stayed half as long, a gap after each.
TEST_F(Vueltas, HalfHoursOnAndOffGiveEveryPeriodItsLengthBack) {
  struct TEscuela {
    const char* nombre;
    std::function<fs::path()> archivo;
  };
  const TEscuela escuelas[] = {
      {"the sample school", [this] { return archivo_; }},
      {"a generated school of seven hours a day",
       [this] {
         const fs::path a = prog_.ruta() / "siete-resuelto.DAT";
         const std::string orden = std::string(MORBELAN_BENCH) + " ejemplo --school siete --out '" +
                                   (prog_.ruta() / "siete.DAT").string() + "' --solved '" + a.string() +
                                   "' >/dev/null";
         EXPECT_EQ(std::system(orden.c_str()), 0);
         return a;
       }},
  };
  for (const TEscuela& e : escuelas) {
    SCOPED_TRACE(e.nombre);
    const fs::path archivo = e.archivo();
    if (archivo != archivo_) {
      ASSERT_NO_FATAL_FAILURE(Abrir(archivo));
    }
    ASSERT_EQ(MediasHoras, 0);
    const auto antes = Periodos();
    const std::multiset<std::string> lecciones = Foto(true);
    ASSERT_FALSE(lecciones.empty());

    ASSERT_NO_FATAL_FAILURE(CambiarMediasHoras());
    ASSERT_EQ(MediasHoras, 1);
    EXPECT_EQ(Periodos().size(), 2 * antes.size());
    ASSERT_NO_FATAL_FAILURE(CambiarMediasHoras());
    ASSERT_EQ(MediasHoras, 0);

    EXPECT_EQ(Periodos(), antes);
    EXPECT_EQ(PeriodosDelDialogo(), antes);
    EXPECT_EQ(Foto(true), lecciones);
    ASSERT_NO_FATAL_FAILURE(SalvarYAbrir());
    EXPECT_EQ(MediasHoras, 0);
    EXPECT_EQ(Periodos(), antes) << "as the settings file saved holds them";
    EXPECT_EQ(Foto(true), lecciones);
  }
}

// With half hours on, a line's teacher typed over with one who teaches at
// some of its hours, then a click into the timetable: "Sesiones quitadas"
// lists each lesson taken out once (not once per half hour), and the
// notice counts as many. The lessons stay unplaced in the file saved.
TEST_F(Vueltas, TheRemovedSessionsListEachHalfHourLessonOnce) {
  ASSERT_NO_FATAL_FAILURE(CambiarMediasHoras());
  ASSERT_EQ(MediasHoras, 1);
  // A line alone in its ring with a lesson at an hour another teacher
  // teaches.
  int32_t sesion = -1, otro = -1;
  ASSERT_TRUE(LeccionConOtroProfesor(sesion, otro)) << "a lesson at an hour another teacher teaches";
  const long id = LineasAsig[Sesiones[sesion].Linea].Id;
  const std::string codigo(plat::TextoCampo(Profes[otro].Abrev));
  LeerQuitadas(vigia_.get(), quitadas_);
  uiDeshacer_->mensajes.clear();

  ClicPestana(TPestana::Asig);
  TDBGrid* g = marco_->DBGridAsig;
  int fila = -1;
  for (int k = 0; k < g->Modelo()->rowCount() && fila < 0; ++k)
    if (std::atol(g->Modelo()->Texto(k, "ID").c_str()) == id) fila = k;
  ASSERT_GE(fila, 0);
  ClicCelda(g, fila, "PROF");
  QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(plat::Win1252AUtf8(codigo)));
  Tecla(Qt::Key_Tab);
  TMarcoSoluc* s = Soluc();
  ClicTab(s->PageControl, s->TabGrupo);
  QWidget* rejilla = s->DrawGridGrup->viewport();
  QTest::mouseClick(rejilla, Qt::LeftButton, {}, QPoint(rejilla->width() - 5, rejilla->height() - 5));
  QApplication::processEvents();

  // The line's lessons taken out, by their first half hour.
  std::multiset<std::string> quitadas;
  for (int32_t x = 0; x <= UltimaSesion; ++x)
    if (Real(Sesiones[x]) && LineasAsig[Sesiones[x].Linea].Id == id && Sesiones[x].Posicion < 0 &&
        Sesiones[x].PosicionLeccion == 0)
      quitadas.insert(TextoSesion(Sesiones[x]));
  ASSERT_FALSE(quitadas.empty()) << "the new teacher teaches at one of its lessons";
  EXPECT_EQ(quitadas_.mostradas, 1);
  EXPECT_EQ(quitadas_.listadas, quitadas);
  std::string aviso;
  for (const auto& m : uiDeshacer_->mensajes)
    if (m.texto.find("Sesiones quitadas:") != std::string::npos) aviso = m.texto;
  EXPECT_NE(aviso.find("Sesiones quitadas: " + std::to_string(quitadas.size()) + "."), std::string::npos) << aviso;
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_TRUE(SesionesEnMarcaProhibida().empty());

  const std::multiset<std::string> mostrada = Foto();
  ASSERT_NO_FATAL_FAILURE(SalvarYAbrir());
  EXPECT_EQ(MediasHoras, 1);
  EXPECT_EQ(Foto(), mostrada);
}

}  // namespace

}  // namespace prueba_vueltas_recorrido
