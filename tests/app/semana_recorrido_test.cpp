// A timetable whose settings do not fit its week, as a head of studies
// meets it in the real main window: a 5 x 7 school and a half-hour school
// mailed without their settings file and opened through Archivos, and the
// sample school's week grown through Parámetros generales (an hour
// inserted, half hours switched on). The timetable tab shows every hour
// beside its own clock times, a school day with no overlap, and the printed
// timetable holds every hour too. The 5 x 7 school showed and printed hours
// 1 to 6 only, the half-hour school "Superposición de hora 1 con hora 2 en
// marco 0", and both a day from midnight.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QListWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dialogs/ModifEstructHorario.h"
#include "dialogs/ModifEstructHorarioQt.h"
#include "dialogs/paragenQt.h"
#include "generator/Anfitrion.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "hosting/Marcos.h"
#include "model/K.h"
#include "platform/qt/Informes.h"
#include "platform/qt/RejillaDibujo.h"
#include "platform/qt/Dialogos.h"
#include "platform/text/Texto.h"
#include "platform/ui/LienzoGrabador.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/TextoCelda.h"
#include "printing/qt/SelecImprimir.h"
#include "solutions/Pintar.h"
#include "solutions/Quitadas.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/modulo.h"
#include "tests/Esperas.h"
#include "tests/MarcasProhibidas.h"
#include "tests/Pdf.h"
#include "tests/PeriodosSanos.h"
#include "tests/TempDir.h"
#include "tests/app/EjemploResuelto.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_semana_recorrido {

namespace {

namespace fs = std::filesystem;

std::string Utf8(std::string_view win) { return plat::Win1252AUtf8(std::string(win)); }

class SemanaRecorrido : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_semana_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    motor_ = &plat::InstalarInformesQt();
    CopiarEjemploResueltoConAjustes(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    ContarQuitadas();
  }
  void TearDown() override {
    quitadas_.reset();
    v_.reset();
    dm_.reset();
    plat::informe::InstalarMotorInformes(nullptr);
    plat::HookAbrirArchivo = nullptr;
    AlMostrarSelecImprimir = nullptr;
    Servicios = TServiciosMain{};
    MostrarEstructuraHorario = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  // The schools a colleague mails, each a timetable file alone: the solved
  // sample with an hour inserted before its first (five days of seven
  // hours, the seventh full), and the sample with half hours, generated.
  // Made from the shipped files, before anything is opened; the lessons
  // each holds placed.
  void Escribir(const fs::path& siete, const fs::path& medias, int32_t& colocadasSiete,
                int32_t& colocadasMedias) {
    std::string error;
    ASSERT_TRUE(CargarArchivoDatos(prog_.ruta() / "resuelto.DAT"));
    InsertarHora(0);
    ASSERT_EQ(NumHoras, 7);
    colocadasSiete = Colocadas();
    ASSERT_TRUE(EscribirArchivoDatos(siete, &error)) << error;
    ASSERT_TRUE(CargarArchivoDatos(MORBELAN_EJEMPLO));
    MediasHoras = 1;
    {
      TAnfitrionSinPantalla sin;
      InstalarAnfitrion(&sin);
      GenerarSinVentana("PonerTodas", 1);
      InstalarAnfitrion(nullptr);
    }
    colocadasMedias = Colocadas();
    ASSERT_GT(colocadasMedias, 0);
    ASSERT_TRUE(EscribirArchivoDatos(medias, &error)) << error;
    InicializarDatos();
    InicializarSolucion(1);
  }

  // Archivos › Abrir horario, the file chosen in the dialog; a timetable
  // left modified is not saved.
  void Abrir(const fs::path& archivo) {
    plat::HookAbrirArchivo = [archivo](const QString&, const QString&) {
      return QString::fromStdString(archivo.string());
    };
    if (DatosModificados || SolucionModificada) ui_.Responder(plat::IDNO);
    QAction* a = v_->Item(DatosCargados ? "MAbrirDatos" : "MAbrirDatos0");
    ASSERT_NE(a, nullptr);
    a->trigger();
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
  }

  // A list of lessons taken out, whenever it shows, is counted and closed:
  // a lesson may go only with its list.
  void ContarQuitadas() {
    quitadas_ = std::make_unique<TCadaVez>(
        [] { return FormQuitadas && FormQuitadas->isVisible() && !FormQuitadas->property("visto").toBool(); },
        [this] {
          FormQuitadas->setProperty("visto", true);
          listadas_ += FormQuitadas->ListBoxQuitadas->count();
          QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
        });
  }

  // What the frame paints on tab `tab` from its first row to its last: the
  // grid is walked with the keys (Ctrl+Home, then Page Down until the last
  // row is in sight).
  std::vector<std::string> Pintado(QWidget* tab) {
    marco_->PageControl->setCurrentWidget(tab);
    QApplication::processEvents();
    plat::RejillaDibujo& g = *marco_->Rejilla(marco_->Vista.TipoHorario);
    plat::LienzoGrabador grabado;
    const auto pintar = g.OnDrawCell;
    g.OnDrawCell = [&](plat::RejillaDibujo& s, int c, int f, const plat::TRect& r, plat::TGridDrawState st) {
      pintar(s, c, f, r, st);
      grabado.Font = s.Font;
      PintarCelda(marco_->Vista, grabado, c, f, r);
    };
    g.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&g, Qt::Key_Home, Qt::ControlModifier);
    g.Repaint();
    QApplication::processEvents();
    for (int k = 0; k < 10; ++k) {
      QTest::keyClick(&g, Qt::Key_PageDown);
      g.Repaint();
      QApplication::processEvents();
    }
    g.OnDrawCell = pintar;
    return grabado.Textos();
  }

  // Imprimir on the group tab for the group shown, the preview saved as a
  // PDF; its text.
  std::string Imprimir(const fs::path& pdf) {
    marco_->PageControl->setCurrentWidget(marco_->TabGrupo);
    QApplication::processEvents();
    QWidget* rejilla = marco_->Rejilla(marco_->Vista.TipoHorario);
    rejilla->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (v_->PanelSBSoluc->isHidden()) emit qApp->focusChanged(v_.get(), rejilla);
    QApplication::processEvents();
    int veces = 0;
    AlMostrarSelecImprimir = [&veces, this](TFormSelecImprimir& d) {
      if (veces++ > 0) {
        std::string dicho;
        for (const auto& m : ui_.mensajes) dicho += m.texto + "\n";
        ADD_FAILURE() << "the print dialog came back:\n" << dicho;
        d.reject();
        return;
      }
      d.CBHorActual->setChecked(true);
      d.BOK->click();
    };
    bool vista = false;
    motor_->AlAbrirVista = [&](plat::TQRPreview& p) {
      vista = true;
      p.GuardarPdf(QString::fromStdString(pdf.string()));
      p.close();
    };
    QAction* imprimir = v_->Item("MImprimir");
    EXPECT_TRUE(imprimir && imprimir->isEnabled());
    if (imprimir) imprimir->trigger();
    QApplication::processEvents();
    AlMostrarSelecImprimir = nullptr;
    motor_->AlAbrirVista = nullptr;
    EXPECT_TRUE(vista) << "no preview";
    return vista ? pdf::Texto(pdf) : std::string();
  }

  // The week in force as the user meets it: every period listed a school
  // day; the timetable tab of a group lays out and paints every one beside
  // its clock times, with the lessons of the last hour when it has some;
  // the printed group timetable the same; no overlap said, no lesson
  // clashing, and of the `colocadas` lessons placed before none lost
  // without its list.
  void ComprobarSemana(int horas, int medias, int32_t colocadas) {
    ASSERT_NE(marco_, nullptr) << "no timetable shown";
    EXPECT_EQ(NumHoras, horas);
    EXPECT_EQ(MediasHoras, medias);
    EXPECT_EQ(periodos::FaltaDeSemana(0), "");
    const int paso = medias ? 1 : 2;
    std::vector<std::string> horasDia;
    for (int p = 0; p < 2 * NumHoras; p += paso) horasDia.push_back(TextoHoraMarco(0, p));
    for (const std::string& h : horasDia) EXPECT_EQ(h.rfind("00:", 0), std::string::npos) << h;
    EXPECT_EQ(std::set<std::string>(horasDia.begin(), horasDia.end()).size(), horasDia.size());

    const std::vector<std::string> textos = Pintado(marco_->TabGrupo);
    const TVistaHorario& v = marco_->Vista;
    ASSERT_NE(v.ModeloActual, nullptr);
    EXPECT_EQ(v.ModeloActual->HoraDesde, 1);
    EXPECT_EQ(v.ModeloActual->HoraHasta, NumHoras);
    EXPECT_EQ(v.HorasVisibles, NumHoras);
    for (const std::string& h : horasDia)
      EXPECT_NE(std::find(textos.begin(), textos.end(), h), textos.end()) << h << " not shown";
    // The lessons of the last hour of the group shown.
    const int32_t g = v.EntidadActual;
    std::set<std::string> ultimas;
    for (int d = 0; d < NumDias; ++d) {
      const int32_t s = Ocupacion(&Grupos[g])[d * NumHoras * 2 + 2 * (NumHoras - 1)];
      if (s >= 0 && Sesiones[s].Asig >= 0 && Sesiones[s].Asig < NumNomAsig)
        ultimas.insert(std::string(plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev)));
    }
    EXPECT_EQ(ultimas.empty(), colocadas == 0) << "lessons in the group's last hour";
    for (const std::string& a : ultimas)
      EXPECT_NE(std::find_if(textos.begin(), textos.end(), [&](const std::string& t) { return t.rfind(a, 0) == 0; }),
                textos.end())
          << a << " of the last hour not shown";

    const std::string impreso = Imprimir(prog_.ruta() / ("grupo" + std::to_string(++impresos_) + ".pdf"));
    for (const std::string& h : horasDia) EXPECT_NE(impreso.find(h), std::string::npos) << h << " not printed";
    for (const std::string& a : ultimas) EXPECT_NE(impreso.find(Utf8(a)), std::string::npos) << a << " not printed";

    for (const auto& m : ui_.mensajes)
      EXPECT_EQ(m.texto.find("Superposici"), std::string::npos) << m.texto;
    int32_t n = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion >= 0) ++n;
    EXPECT_EQ(n + listadas_, colocadas);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
  }

  static int32_t Colocadas() {
    int32_t n = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Posicion >= 0) ++n;
    return n;
  }

  // Parámetros generales, handled by `hacer` when it shows; shown again
  // (after a refusal) it is cancelled and the refusal named.
  void ParametrosGenerales(std::function<void(TFormParaGen&)> hacer) {
    int veces = 0;
    const TCuandoHaya dialogo([] { return FormParaGen && FormParaGen->isVisible() && !FormParaGen->property("visto").toBool(); },
                              [&] {
                                FormParaGen->setProperty("visto", true);
                                if (veces++ == 0) {
                                  hacer(*FormParaGen);
                                  return;
                                }
                                ADD_FAILURE() << "Parámetros generales came back";
                                QTest::mouseClick(FormParaGen->BCancelar, Qt::LeftButton);
                              });
    QAction* menu = v_->Item("MParametrosGenerales");
    ASSERT_TRUE(menu && menu->isEnabled());
    menu->trigger();
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
    EXPECT_EQ(veces, 1);
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
  plat::TMotorInformesQt* motor_ = nullptr;
  int impresos_ = 0;
  std::unique_ptr<TCadaVez> quitadas_;
  int listadas_ = 0;
};

}  // namespace

TEST_F(SemanaRecorrido, ATimetableMailedWithoutItsSettingsShowsAndPrintsEveryHour) {
  const fs::path siete = prog_.ruta() / "cinco-por-siete.DAT", medias = prog_.ruta() / "medias-horas.DAT";
  int32_t colocadasSiete = 0, colocadasMedias = 0;
  ASSERT_NO_FATAL_FAILURE(Escribir(siete, medias, colocadasSiete, colocadasMedias));
  EXPECT_EQ(colocadasSiete, 750);
  const struct {
    fs::path archivo;
    int horas, medias;
    int32_t colocadas;
  } casos[] = {{siete, 7, 0, colocadasSiete}, {medias, 6, 1, colocadasMedias}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.archivo.filename().string());
    ASSERT_FALSE(fs::exists(fs::path(c.archivo).replace_extension(".CFG")));
    ui_.mensajes.clear();
    ASSERT_NO_FATAL_FAILURE(Abrir(c.archivo));
    ASSERT_EQ(DatosCargados, 1);
    ASSERT_NO_FATAL_FAILURE(ComprobarSemana(c.horas, c.medias, c.colocadas));
  }
}

TEST_F(SemanaRecorrido, AWeekGrownInTheGeneralParametersShowsAndPrintsEveryHour) {
  ASSERT_NO_FATAL_FAILURE(Abrir(prog_.ruta() / "resuelto.DAT"));
  ASSERT_NE(marco_, nullptr);
  ASSERT_EQ(NumHoras, 6);
  int32_t colocadas = Colocadas();

  // "Cambiar la estructura del horario": an hour inserted before the first,
  // chosen with the keys; the dialog left open on the new week is closed.
  ParametrosGenerales([](TFormParaGen& f) {
    CuandoHaya([] { return FormModifEstructHorario && FormModifEstructHorario->isVisible(); }, [] {
      TFormModifEstructHorario* e = FormModifEstructHorario;
      e->CBHora->setFocus();
      QTest::keyClick(e->CBHora, Qt::Key_Home);
      QTest::mouseClick(e->BInsertarHora, Qt::LeftButton);
      CuandoHaya([] { return FormParaGen && FormParaGen->isVisible() && !FormModifEstructHorario; },
                 [] { QTest::mouseClick(FormParaGen->BCancelar, Qt::LeftButton); });
    });
    QTest::mouseClick(f.BEstructHor, Qt::LeftButton);
  });
  {
    SCOPED_TRACE("an hour inserted");
    ASSERT_NO_FATAL_FAILURE(ComprobarSemana(7, 0, colocadas));
  }

  // The sample before its generation: "Usar medias horas" ticked and OK,
  // then its lessons placed. (Whole-hour lessons already placed do not stay
  // as they are when the units become half hours; that is not walked here.)
  fs::copy_file(MORBELAN_EJEMPLO, prog_.ruta() / "ejemplo.DAT");
  fs::copy_file(fs::path(MORBELAN_EJEMPLO).replace_extension(".CFG"), prog_.ruta() / "ejemplo.CFG");
  ASSERT_NO_FATAL_FAILURE(Abrir(prog_.ruta() / "ejemplo.DAT"));
  ASSERT_NE(marco_, nullptr);
  ASSERT_EQ(MediasHoras, 0);
  ParametrosGenerales([](TFormParaGen& f) {
    f.CBMediasHoras->setFocus();
    QTest::keyClick(f.CBMediasHoras, Qt::Key_Space);
    ASSERT_TRUE(f.CBMediasHoras->isChecked());
    QTest::mouseClick(f.BOK, Qt::LeftButton);
  });
  ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
  marco_ = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
  {
    SCOPED_TRACE("half hours switched on");
    ASSERT_NO_FATAL_FAILURE(ComprobarSemana(6, 1, Colocadas()));
  }
}

}  // namespace prueba_semana_recorrido
