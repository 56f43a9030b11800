// The teachers' timetables of the solved sample school printed as a user
// asks for them through the real main window: Conf. celda on the teacher
// tab, "Modelo 2" (subject, group, room) with five lines, Imprimir with the
// sheet upright, then across, then in colour; each preview's pages read
// back lesson by lesson: every lesson of every teacher whole, inside the
// printable area and readable on what lies under it, no blank page, and
// the preview saying how it fitted the timetables to the page.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "model/K.h"
#include "platform/informe/Pagina.h"
#include "platform/qt/Informes.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/TextoCelda.h"
#include "printing/qt/ConfCelda.h"
#include "printing/qt/SelecImprimir.h"
#include "shell/Main.h"
#include "solutions/soluc.h"
#include "storage/ComandosArchivo.h"
#include "storage/Configuracion.h"
#include "tests/TempDir.h"
#include "tests/app/EjemploResuelto.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_celdas_recorrido {

namespace {

namespace fs = std::filesystem;
using namespace plat::informe;

// What the pages of one print held, lesson by lesson.
struct TLectura {
  int lecciones = 0, faltan = 0, cortadas = 0, ilegibles = 0, fuera = 0, paginas = 0, vacias = 0;
};

class RecorridoCeldas : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_celdas_recorrido");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    motor_ = &plat::InstalarInformesQt();
    CopiarEjemploResueltoConAjustes(prog_.ruta());
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    ASSERT_EQ(AbrirHorario(*v_, (prog_.ruta() / "resuelto.DAT").string(), false), 1);
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
    ASSERT_NE(marco_, nullptr);
  }
  void TearDown() override {
    marco_ = nullptr;
    v_.reset();
    dm_.reset();
    InstalarMotorInformes(nullptr);
    AlMostrarSelecImprimir = nullptr;
    AlMostrarConfCelda = nullptr;
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  // The teacher tab shown and clicked into.
  void TabProfesor() {
    marco_->PageControl->setCurrentWidget(marco_->TabProfe);
    QApplication::processEvents();
    QWidget* rejilla = marco_->Rejilla(HORARIO_PROF);
    QTest::mouseClick(rejilla, Qt::LeftButton, {}, QPoint(5, 5));
    rejilla->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (v_->PanelSBSoluc->isHidden()) emit qApp->focusChanged(v_.get(), rejilla);
    QApplication::processEvents();
  }

  // Imprimir, the set-up dialog answered by `responder` and accepted; the
  // preview's document read by `leer`. Whether the preview came up.
  bool Imprimir(std::function<void(TFormSelecImprimir&)> responder,
                std::function<void(plat::TQRPreview&)> leer) {
    AlMostrarSelecImprimir = [responder](TFormSelecImprimir& d) {
      responder(d);
      QTest::mouseClick(d.BOK, Qt::LeftButton);
    };
    bool vista = false;
    motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
      vista = true;
      leer(v);
      QTest::keyClick(&v, Qt::Key_Escape);
    };
    QAction* imprimir = v_->Item("MImprimir");
    EXPECT_TRUE(imprimir && imprimir->isEnabled());
    if (imprimir) imprimir->trigger();
    AlMostrarSelecImprimir = nullptr;
    motor_->AlAbrirVista = nullptr;
    return vista;
  }

  // Each teacher's page (found by the name its header prints) against the
  // lessons of that teacher: the subject, group and room of each, whole in
  // their boxes, inside the printable area, readable on what lies under
  // them.
  TLectura Leer(const TDocumento& d, const TModeloCelda& m) {
    TLectura r;
    const double margen = MmAPixeles(10);
    const TMetricaFuentes& metrica = motor_->Metrica();
    std::map<int32_t, std::map<std::string, int>> hallados;
    for (const TPagina& p : d.Paginas) {
      ++r.paginas;
      if (p.Textos().empty()) ++r.vacias;
      int32_t profesor = -1;
      for (const TTextoPagina* t : p.Textos())
        for (int32_t e = 0; e < NumProfes && profesor < 0; ++e)
          if (t->Texto == plat::Win1252AUtf8(std::string(plat::TextoCampo(Profes[e].Nombre)))) profesor = e;
      for (std::size_t i = 0; i < p.Elementos.size(); ++i) {
        const auto* t = std::get_if<TTextoPagina>(&p.Elementos[i]);
        if (!t) continue;
        const double w = metrica.AnchoTexto(t->Fuente, t->Texto);
        if (t->X + w > t->Caja.Right() + 0.5 || t->Texto.find("\u2026") != std::string::npos)
          ++r.cortadas;
        if (t->Caja.Left < margen - 0.5 || t->X + w > p.Ancho - margen + 0.5 ||
            t->Y + metrica.AltoTexto(t->Fuente) > p.Alto - margen + 0.5)
          ++r.fuera;
        // What lies under it: the last fill painted before it there.
        plat::TColor bajo = plat::clWhite;
        for (std::size_t j = 0; j < i; ++j)
          if (const auto* f = std::get_if<TRectanguloPagina>(&p.Elementos[j]);
              f && f->Brush.Style != plat::bsClear && t->X + 1 >= f->Caja.Left &&
              t->X + 1 < f->Caja.Right() && t->Y + 1 >= f->Caja.Top && t->Y + 1 < f->Caja.Bottom())
            bajo = plat::ColorBajoTexto(f->Brush.Color, f->Brush.Style);
          else if (const auto* g = std::get_if<TRellenoPagina>(&p.Elementos[j]);
                   g && t->X + 1 >= g->Caja.Left && t->X + 1 < g->Caja.Right() &&
                   t->Y + 1 >= g->Caja.Top && t->Y + 1 < g->Caja.Bottom())
            bajo = g->Color;
        if (plat::ContrasteColores(bajo, t->Fuente.Color) < plat::ContrasteLegible) ++r.ilegibles;
        if (profesor >= 0) ++hallados[profesor][t->Texto];
      }
    }
    for (int32_t e = 0; e < NumProfes; ++e) {
      for (int32_t k = 0; k <= UltimaSesion; ++k) {
        const TSesion& s = Sesiones[k];
        if (!SesionReal(s) || s.Posicion < 0 || ProfesorSesion(&s) != e || s.PosicionLeccion != 0) continue;
        ++r.lecciones;
        TContextoElemento c;
        c.Dia = s.Posicion / (2 * NumHoras);
        c.Pos = s.Posicion % (2 * NumHoras);
        std::vector<std::string> textos;
        for (int ranura = 0; ranura < RanurasCelda; ++ranura) {
          const int codigo = NumeroElementoCelda(m.CodigosCelda[ranura]);
          if (codigo == EL_AS4 || codigo == EL_GR || codigo == EL_AU4)
            textos.push_back(plat::Win1252AUtf8(TextoElementoCelda(codigo, k, c)));
        }
        bool esta = true;
        for (const std::string& t : textos) esta = esta && (t.empty() || hallados[e][t] > 0);
        if (!esta) {
          ++r.faltan;
          continue;
        }
        for (const std::string& t : textos)
          if (!t.empty()) --hallados[e][t];
      }
    }
    return r;
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
  plat::TMotorInformesQt* motor_ = nullptr;
};

}  // namespace

TEST_F(RecorridoCeldas, ModelTwoWithFiveLinesPrintsEveryLessonWholeOnThePage) {
  TabProfesor();
  // Conf. celda: "Modelo 2", five lines.
  std::string titulo;
  AlMostrarConfCelda = [&](TFormConfCelda& d) {
    titulo = d.windowTitle().toStdString();
    // On its indicator: the button may stretch past its caption.
    QTest::mouseClick(d.RBModelos[1], Qt::LeftButton, {}, QPoint(6, d.RBModelos[1]->height() / 2));
    EXPECT_TRUE(d.RBModelos[1]->isChecked());
    d.SpinNLin->setFocus();
    d.SpinNLin->selectAll();
    QTest::keyClicks(d.SpinNLin, "5");
    QTest::keyClick(d.SpinNLin, Qt::Key_Tab);
    EXPECT_EQ(d.SpinNLin->value(), 5);
    QTest::mouseClick(d.BOK, Qt::LeftButton);
  };
  QToolButton* conf = v_->Boton("SpeedButtonConfCelda");
  ASSERT_TRUE(conf && conf->isEnabled() && conf->isVisible());
  QTest::mouseClick(conf, Qt::LeftButton);
  AlMostrarConfCelda = nullptr;
  EXPECT_EQ(titulo, "Configuración de celda de Profesor");
  const TModeloCelda& m = *ModeloEnUso(HORARIO_PROF);
  ASSERT_EQ(ModeloElegido[HORARIO_PROF - 1], 1);
  ASSERT_EQ(m.LineasCelda, 5);
  int profesores = 0;
  for (int32_t e = 0; e < NumProfes; ++e)
    profesores += Profes[e].Id != NINGUNO && plat::TextoCampo(Profes[e].Abrev) != "*";

  struct Caso {
    const char* nombre;
    bool apaisado, color;
    const char* aviso;  // what the preview says of the fit
  } casos[] = {{"upright", false, false, "Las celdas se estrechan"},
               {"across", true, false, "Los horarios más altos que la página se reducen"},
               {"in colour", false, true, "Las celdas se estrechan"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TLectura l;
    std::string aviso;
    bool avisoVisible = false;
    ASSERT_TRUE(Imprimir(
        [&](TFormSelecImprimir& d) {
          QRadioButton* orienta = c.apaisado ? d.RBApaisado : d.RBVertical;
          QTest::mouseClick(orienta, Qt::LeftButton, {}, QPoint(6, orienta->height() / 2));
          EXPECT_TRUE(orienta->isChecked());
          if (d.CBColor->isChecked() != c.color)
            QTest::mouseClick(d.CBColor, Qt::LeftButton, {}, QPoint(6, d.CBColor->height() / 2));
          EXPECT_EQ(d.CBColor->isChecked(), c.color);
        },
        [&](plat::TQRPreview& v) {
          l = Leer(v.Documento(), m);
          aviso = v.Aviso()->text().toStdString();
          avisoVisible = v.Aviso()->isVisibleTo(&v);
          EXPECT_EQ(v.Documento().Apaisado || v.Documento().AnchoMm > v.Documento().AltoMm, c.apaisado);
        }));
    EXPECT_EQ(l.lecciones, 750);
    EXPECT_EQ(l.faltan, 0);
    EXPECT_EQ(l.cortadas, 0);
    EXPECT_EQ(l.fuera, 0);
    EXPECT_EQ(l.ilegibles, 0);
    EXPECT_EQ(l.vacias, 0);
    EXPECT_EQ(l.paginas, profesores);  // one page a teacher, none blank
    EXPECT_TRUE(avisoVisible);
    EXPECT_NE(aviso.find(c.aviso), std::string::npos) << aviso;
  }
}

}  // namespace prueba_celdas_recorrido
