// The overviews of the solved sample school as a user prints them, through
// the real main window: Imprimir on the teachers', groups' and classrooms'
// overview tabs, the set-up dialog accepted, the preview saved as a PDF,
// and the PDF read back with poppler (pages, text on each row, pictures).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "model/K.h"
#include "platform/qt/Informes.h"
#include "platform/qt/RejillaDibujo.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/Horarios.h"
#include "printing/qt/ConfCelda.h"
#include "printing/qt/SelecClip.h"
#include "printing/qt/SelecImprimir.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "storage/ComandosArchivo.h"
#include "shell/Main.h"
#include "hosting/Marcos.h"
#include "storage/modulo.h"
#include "solutions/Geometria.h"
#include "solutions/soluc.h"
#include "tests/Pdf.h"
#include "tests/TempDir.h"
#include "tests/app/EjemploResuelto.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_horarios_recorrido {

namespace {

namespace fs = std::filesystem;

std::string Utf8(std::string_view win) { return plat::Win1252AUtf8(std::string(win)); }

class RecorridoHorarios : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_horarios_recorrido");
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
    plat::informe::InstalarMotorInformes(nullptr);
    AlMostrarSelecImprimir = nullptr;
    AlMostrarConfCelda = nullptr;
    AlMostrarSelecClip = nullptr;
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  // The user shows timetable tab `tab` and clicks into it: the focus comes
  // from the data side into the solution frame, which becomes the active one.
  void Activar(QWidget* tab) {
    marco_->PageControl->setCurrentWidget(tab);
    QApplication::processEvents();
    QWidget* rejilla = marco_->Rejilla(marco_->Vista.TipoHorario);
    rejilla->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (v_->PanelSBSoluc->isHidden()) emit qApp->focusChanged(v_.get(), rejilla);
    QApplication::processEvents();
  }

  // Imprimir on overview tab `tab`: the dialog answered by `responder`,
  // the preview saved to `pdf`. Whether the preview came up.
  bool Imprimir(QWidget* tab, const fs::path& pdf,
                std::function<void(TFormSelecImprimir&)> responder = nullptr) {
    Activar(tab);
    AlMostrarSelecImprimir = [responder](TFormSelecImprimir& d) {
      titulo_ = d.windowTitle().toStdString();
      if (responder) responder(d);
      d.BOK->click();
    };
    bool vista = false;
    motor_->AlAbrirVista = [&](plat::TQRPreview& v) {
      vista = true;
      v.GuardarPdf(QString::fromStdString(pdf.string()));
      v.close();
    };
    QAction* imprimir = v_->Item("MImprimir");
    EXPECT_TRUE(imprimir && imprimir->isEnabled());
    if (imprimir) imprimir->trigger();
    return vista;
  }

  // The preview that comes up is saved to `pdf` and left with Escape;
  // `vista` hears that it came.
  void GuardarVista(const fs::path& pdf, bool& vista) {
    motor_->AlAbrirVista = [&pdf, &vista](plat::TQRPreview& v) {
      vista = true;
      EXPECT_TRUE(v.GuardarPdf(QString::fromStdString(pdf.string())));
      QTest::keyClick(&v, Qt::Key_Escape);
    };
  }

  // The lines of the PDF's text, each given to the row whose label opens it
  // (following lines with an empty label column stay with that row).
  static std::map<std::string, std::string> Bloques(const std::string& texto,
                                                    const std::set<std::string>& etiquetas) {
    std::map<std::string, std::string> r;
    std::istringstream in(texto);
    std::string linea, actual;
    while (std::getline(in, linea)) {
      if (linea.empty() || linea[0] == ' ' || linea[0] == '\f') {
        if (linea.find_first_not_of(" \f") == std::string::npos) continue;
        if (!actual.empty() && linea[0] == ' ') r[actual] += linea + "\n";
        continue;
      }
      actual.clear();
      for (const std::string& e : etiquetas)
        if (linea.rfind(e + " ", 0) == 0 || linea == e)
          if (e.size() > actual.size()) actual = e;
      if (!actual.empty()) r[actual] += linea + "\n";
    }
    return r;
  }

  // Pages the report should hold: each part prints every row, as many per
  // page as fit under the header.
  static int PaginasEsperadas(int tipo, int filas, int partes) {
    ModeloHorarios = ModeloEnUso(tipo);
    TFormHorarios f;
    f.PrepararTipo(tipo, FilasPorDefecto(tipo), TMarcoImpresion{});
    f.ConstruirPaginaHorarios(*ModeloHorarios);
    const double alto = f.QR.PaperLengthPx() - plat::informe::MmAPixeles(ModeloHorarios->MargenSup) -
                        plat::informe::MmAPixeles(ModeloHorarios->MargenInf) - f.HeaderBand->Height;
    const int porPagina = static_cast<int>(alto / f.DetailBand->Height);
    return partes * ((filas + porPagina - 1) / porPagina);
  }

  // The overview PDF of `tipo` as pdfinfo and pdftoppm see it: the pages the
  // same report makes and the rows need, every one of them rendered. Its parts.
  int ComprobarPaginas(int tipo, const fs::path& pdf) {
    SCOPED_TRACE(pdf.filename().string());
    const pdf::InfoPdf info = pdf::LeerInfo(pdf);
    TResultadoResumen r;
    EXPECT_TRUE(ExportarHorariosPdf(tipo, FilasPorDefecto(tipo),
                                    (prog_.ruta() / "otra.pdf").string(), &r));
    EXPECT_GT(info.paginas, 0);
    EXPECT_EQ(info.paginas, r.Paginas);
    EXPECT_EQ(info.paginas, PaginasEsperadas(tipo, NumListaEntidades, r.Partes));
    const fs::path png = prog_.ruta() / ("png" + std::to_string(tipo));
    EXPECT_EQ(pdf::PaginasDibujadas(pdf, png), info.paginas);
    return r.Partes;
  }

  static inline std::string titulo_;
  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoSoluc* marco_ = nullptr;
  plat::TMotorInformesQt* motor_ = nullptr;
};

}  // namespace

TEST_F(RecorridoHorarios, TheTeachersOverviewHoldsEveryTeachersSubjectsOnTheirRow) {
  const fs::path pdf = prog_.ruta() / "profes.pdf";
  ASSERT_TRUE(Imprimir(marco_->TabProfes, pdf));
  EXPECT_EQ(titulo_, "Imprimir Horario Profesores");
  EXPECT_GT(ComprobarPaginas(HORARIO_PROFES, pdf), 1);  // a week of this school is wider than A4

  // Every teacher's row holds the subject of each of their placed sessions.
  const std::string texto = pdf::Texto(pdf);
  std::set<std::string> nombres;
  for (int i = 0; i < NumListaEntidades; ++i)
    nombres.insert(Utf8(plat::TextoCampo(Profes[ListaEntidades[i]].Nombre)));
  const auto bloques = Bloques(texto, nombres);
  int revisados = 0;
  for (int i = 0; i < NumListaEntidades; ++i) {
    const int32_t p = ListaEntidades[i];
    const std::string nombre = Utf8(plat::TextoCampo(Profes[p].Nombre));
    std::set<std::string> asignaturas;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Posicion >= 0 && ProfesorSesion(&Sesiones[s]) == p && Sesiones[s].Asig >= 0 &&
          Sesiones[s].Asig < NumNomAsig && Sesiones[s].Marco == 0)
        asignaturas.insert(Utf8(plat::TextoCampo(NomAsig[Sesiones[s].Asig].Abrev)));
    if (asignaturas.empty()) continue;
    ASSERT_TRUE(bloques.count(nombre)) << nombre;
    for (const std::string& a : asignaturas)
      EXPECT_NE(bloques.at(nombre).find(a), std::string::npos) << nombre << ": " << a;
    ++revisados;
  }
  EXPECT_GT(revisados, 10);
}

TEST_F(RecorridoHorarios, TheGroupAndClassroomOverviewsPrintEveryRowAndASelection) {
  struct Caso {
    QWidget* tab;
    int tipo;
    const char* titulo;
  } casos[] = {{marco_->TabGrupos, HORARIO_GRUPOS, "Imprimir Horario Grupos"},
               {marco_->TabAulas, HORARIO_AULAS, "Imprimir Horario Aulas"}};
  for (const Caso& c : casos) {
    const fs::path pdf = prog_.ruta() / (std::to_string(c.tipo) + ".pdf");
    ASSERT_TRUE(Imprimir(c.tab, pdf));
    EXPECT_EQ(titulo_, c.titulo);
    ComprobarPaginas(c.tipo, pdf);
    const std::string texto = pdf::Texto(pdf);
    std::set<std::string> abrevs;
    TEntidad* arr = EntidadesTipo(c.tipo);
    for (int i = 0; i < NumListaEntidades; ++i)
      abrevs.insert(Utf8(plat::TextoCampo(arr[ListaEntidades[i]].Abrev)));
    const auto bloques = Bloques(texto, abrevs);
    for (const std::string& a : abrevs) EXPECT_TRUE(bloques.count(a)) << a;
  }
  // Only two groups typed in the dialog: only their rows.
  const std::string a = Utf8(plat::TextoCampo(Grupos[FilasPorDefecto(HORARIO_GRUPOS)[0]].Abrev));
  const std::string b = Utf8(plat::TextoCampo(Grupos[FilasPorDefecto(HORARIO_GRUPOS)[2]].Abrev));
  const fs::path pdf = prog_.ruta() / "dos.pdf";
  ASSERT_TRUE(Imprimir(marco_->TabGrupos, pdf, [&](TFormSelecImprimir& d) {
    d.EdAbrevHorarios->setText(QString::fromStdString(a + "," + b));
  }));
  std::set<std::string> abrevs;
  for (int32_t g : FilasPorDefecto(HORARIO_GRUPOS)) abrevs.insert(Utf8(plat::TextoCampo(Grupos[g].Abrev)));
  const auto bloques = Bloques(pdf::Texto(pdf), abrevs);
  EXPECT_EQ(bloques.size(), 2u);
  EXPECT_TRUE(bloques.count(a) && bloques.count(b));
}

// Imprimir on the groups' overview, typed as a user types: a list too long
// for its field is refused with the dialog still open, the list kept and
// the cursor in it; a list that names no group closes the dialog, says that
// nothing is selected and brings the dialog back on the list; two real
// groups then print. Copiar refuses the same long list in its own dialog,
// kept there too, and Escape leaves the clipboard as it was.
TEST_F(RecorridoHorarios, ARefusedOrEmptySelectionGoesBackToItsFieldToBeMended) {
  const std::string a = Utf8(plat::TextoCampo(Grupos[FilasPorDefecto(HORARIO_GRUPOS)[0]].Abrev));
  const std::string b = Utf8(plat::TextoCampo(Grupos[FilasPorDefecto(HORARIO_GRUPOS)[2]].Abrev));
  const QString larga(120, 'A');
  Activar(marco_->TabGrupos);

  auto teclear = [](QLineEdit* e, const QString& texto) {
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
  };
  int vistas = 0;
  std::vector<std::string> pasos;
  AlMostrarSelecImprimir = [&](TFormSelecImprimir& d) {
    if (++vistas == 1) {
      teclear(d.EdAbrevHorarios, larga);
      pasos.push_back(std::string(d.isVisible() ? "abierto" : "cerrado") + "," +
                      (d.focusWidget() == d.EdAbrevHorarios ? "en la lista" : "fuera") + "," +
                      std::to_string(d.EdAbrevHorarios->text().size()));
      teclear(d.EdAbrevHorarios, "9Z");
      return;
    }
    pasos.push_back(std::string(d.focusWidget() == d.EdAbrevHorarios ? "en la lista" : "fuera") + "," +
                    d.EdAbrevHorarios->text().toStdString());
    teclear(d.EdAbrevHorarios, QString::fromStdString(a + "," + b));
  };
  const fs::path pdf = prog_.ruta() / "dos.pdf";
  bool vista = false;
  GuardarVista(pdf, vista);
  v_->Item("MImprimir")->trigger();
  EXPECT_EQ(vistas, 2);
  EXPECT_EQ(pasos, (std::vector<std::string>{"abierto,en la lista,120", "en la lista,9Z"}));
  ASSERT_EQ(ui_.mensajes.size(), 2u);
  EXPECT_NE(ui_.mensajes[0].texto.find("demasiado larga"), std::string::npos);
  EXPECT_NE(ui_.mensajes[1].texto.find("Ningún horario cumple la selección"), std::string::npos)
      << ui_.mensajes[1].texto;
  ASSERT_TRUE(vista);
  std::set<std::string> abrevs;
  for (int32_t g : FilasPorDefecto(HORARIO_GRUPOS)) abrevs.insert(Utf8(plat::TextoCampo(Grupos[g].Abrev)));
  const auto bloques = Bloques(pdf::Texto(pdf), abrevs);
  EXPECT_EQ(bloques.size(), 2u);
  EXPECT_TRUE(bloques.count(a) && bloques.count(b));

  ui_.mensajes.clear();
  QGuiApplication::clipboard()->setText("antes");
  std::string copia;
  AlMostrarSelecClip = [&](TFormSelecClip& d) {
    teclear(d.EdAbrevHorarios, larga);
    copia = std::string(d.isVisible() ? "abierto" : "cerrado") + "," +
            (d.focusWidget() == d.EdAbrevHorarios ? "en la lista" : "fuera") + "," +
            std::to_string(d.EdAbrevHorarios->text().size());
    QTest::keyClick(&d, Qt::Key_Escape);
  };
  v_->Boton("SpeedButtonCopiaClip")->click();
  AlMostrarSelecClip = nullptr;
  EXPECT_EQ(copia, "abierto,en la lista,120");
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("demasiado larga"), std::string::npos);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "antes");
}

// A sheet too small to print a timetable on legibly: Imprimir on a
// teacher's timetable, C10 picked in the paper list with the keys and OK.
// Nothing is previewed; the message says why, with what the sheet leaves
// and the legible floor; the dialog comes back on the paper list. A4
// picked there prints; the paper chosen last is the one saved.
TEST_F(RecorridoHorarios, ASheetTooSmallIsRefusedSayingWhyAndTheDialogComesBackOnThePaper) {
  Activar(marco_->TabProfe);
  int vistas = 0;
  std::vector<std::string> pasos;
  AlMostrarSelecImprimir = [&](TFormSelecImprimir& d) {
    QComboBox* papel = d.CBTamPapel;
    if (++vistas == 2) pasos.push_back(QApplication::focusWidget() == papel ? "en el papel" : "fuera");
    papel->setFocus();
    QTest::keyClick(papel, Qt::Key_Home);
    for (int i = 0; i < (vistas == 1 ? 35 : 7); ++i) QTest::keyClick(papel, Qt::Key_Down);
    pasos.push_back(d.EditAncho->text().toStdString() + "x" + d.EditAlto->text().toStdString());
    QTest::mouseClick(d.BOK, Qt::LeftButton);
  };
  const fs::path pdf = prog_.ruta() / "a4.pdf";
  bool vista = false;
  GuardarVista(pdf, vista);
  v_->Item("MImprimir")->trigger();
  EXPECT_EQ(vistas, 2);
  EXPECT_EQ(pasos, (std::vector<std::string>{"28x40", "en el papel", "210x297"}));
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  const std::string& dicho = ui_.mensajes[0].texto;
  EXPECT_NE(dicho.find("demasiado pequeña"), std::string::npos) << dicho;
  EXPECT_NE(dicho.find("6 puntos"), std::string::npos) << dicho;
  EXPECT_NE(dicho.find("8 x 20 mm"), std::string::npos) << dicho;
  ASSERT_TRUE(vista);
  EXPECT_GT(pdf::LeerInfo(pdf).paginas, 0);

  // Salvar: the settings file keeps the paper printed on.
  QAction* salvar = v_->Item("MSalvarDatos");
  ASSERT_TRUE(salvar && salvar->isEnabled());
  salvar->trigger();
  QApplication::processEvents();
  TModeloCelda& m = *ModeloEnUso(HORARIO_PROF);
  m.IndicePapel = -5;
  m.AnchoPapel = 1;
  ASSERT_EQ(LeerConfiguracion(CONFIG_DATOS, prog_.ruta() / "resuelto.CFG"), LecturaConfig::Leida);
  EXPECT_EQ(ModeloEnUso(HORARIO_PROF)->IndicePapel, 7);
  EXPECT_FLOAT_EQ(ModeloEnUso(HORARIO_PROF)->AnchoPapel, 210.0f);
}

// Conf. celda on the teachers' overview: one more line per cell makes every
// row of the grid taller, and the printed overview follows the same model.
TEST_F(RecorridoHorarios, TheCellLayoutDialogChangesTheCellsOfTheGrid) {
  marco_->PageControl->setCurrentWidget(marco_->TabProfes);
  QApplication::processEvents();
  QWidget* rejilla = marco_->Rejilla(HORARIO_PROFES);
  rejilla->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  if (v_->PanelSBSoluc->isHidden()) emit qApp->focusChanged(v_.get(), rejilla);
  QApplication::processEvents();
  plat::RejillaDibujo& g = *marco_->Rejilla(HORARIO_PROFES);
  TModeloCelda* m = marco_->Vista.ModeloActual;
  ASSERT_NE(m, nullptr);
  const int lineas = m->LineasCelda;
  EXPECT_EQ(g.RowHeights(1), lineas * m->AltoLinea - 1);
  std::string titulo;
  AlMostrarConfCelda = [&](TFormConfCelda& d) {
    titulo = d.windowTitle().toStdString();
    EXPECT_TRUE(d.CBOcultarColumnaHoras->isHidden());  // an overview has no hour column
    d.SpinNLin->setValue(lineas + 1);
    d.BOK->click();
  };
  QToolButton* boton = v_->Boton("SpeedButtonConfCelda");
  ASSERT_TRUE(boton && boton->isEnabled() && boton->isVisible());
  boton->click();
  AlMostrarConfCelda = nullptr;
  EXPECT_EQ(titulo, "Configuración de celda de Profesores");
  EXPECT_EQ(m->LineasCelda, lineas + 1);
  EXPECT_EQ(g.RowHeights(1), (lineas + 1) * m->AltoLinea - 1);
  for (int r = 1; r < g.RowCount(); ++r) EXPECT_EQ(g.RowHeights(r), g.RowHeights(1)) << r;
}

// Copiar on the group tab and on the teachers' overview: the options
// dialog, then the clipboard holds the timetables as tab-separated text.
TEST_F(RecorridoHorarios, CopiarLeavesTheTimetablesOnTheClipboard) {
  auto activar = [&](QWidget* tab, int tipo) {
    marco_->PageControl->setCurrentWidget(tab);
    QApplication::processEvents();
    QWidget* rejilla = marco_->Rejilla(tipo);
    rejilla->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (v_->PanelSBSoluc->isHidden()) emit qApp->focusChanged(v_.get(), rejilla);
    QApplication::processEvents();
  };
  auto copiar = [&](std::function<void(TFormSelecClip&)> responder) {
    QGuiApplication::clipboard()->setText("antes");
    std::string titulo;
    AlMostrarSelecClip = [&](TFormSelecClip& d) {
      titulo = d.windowTitle().toStdString();
      responder(d);
      d.BOK->click();
    };
    QToolButton* boton = v_->Boton("SpeedButtonCopiaClip");
    EXPECT_TRUE(boton && boton->isEnabled() && boton->isVisible());
    if (boton) boton->click();
    AlMostrarSelecClip = nullptr;
    return std::make_pair(titulo, plat::Utf8AWin1252(QGuiApplication::clipboard()->text().toUtf8().toStdString()));
  };
  auto cuenta = [](const std::string& t, const std::string& s) {
    int n = 0;
    for (std::size_t i = t.find(s); i != std::string::npos; i = t.find(s, i + 1)) ++n;
    return n;
  };
  const std::string fin = std::string(NumDias - 1, '\t') + "\n";

  activar(marco_->TabGrupo, HORARIO_GRUPO);
  auto [titulo, todos] = copiar([](TFormSelecClip& d) { EXPECT_TRUE(d.CBMarcas->isChecked()); });
  EXPECT_EQ(titulo, "Selección de grupos");
  EXPECT_EQ(cuenta(todos, "KINICIO" + fin), NumGrupos);
  EXPECT_EQ(cuenta(todos, "KFIN" + fin), NumGrupos);
  const std::string cola = "KFIN" + fin + fin;  // the last block, then the end line
  EXPECT_EQ(todos.compare(todos.size() - cola.size(), cola.size(), cola), 0);
  EXPECT_EQ(todos.find('\r'), std::string::npos);

  // Only the group shown, with its identifier ticked after the markers.
  const std::string actual(plat::TextoCampo(Grupos[marco_->Vista.EntidadActual].Abrev));
  auto [t2, uno] = copiar([](TFormSelecClip& d) {
    d.CBHorActual->setChecked(true);
    d.CBIdent->setChecked(true);
  });
  EXPECT_EQ(uno.rfind("KINICIO" + fin + actual + fin, 0), 0u) << uno.substr(0, 80);
  EXPECT_EQ(cuenta(uno, "KINICIO"), 1);

  // The teachers' overview with long elements: well beyond 100,000 bytes,
  // every teacher's block whole.
  activar(marco_->TabProfes, HORARIO_PROFES);
  TModeloCelda* m = ModeloEnUso(HORARIO_PROFES);
  plat::CopiarCampo(m->CodigosCelda[0], "As40");
  plat::CopiarCampo(m->CodigosCelda[1], "Pr40");
  plat::CopiarCampo(m->CodigosCelda[2], "Dep");
  plat::CopiarCampo(m->CodigosCelda[3], "Au40");
  auto [t3, resumen] = copiar([](TFormSelecClip& d) {
    EXPECT_TRUE(d.CBMarcas->isHidden());
    d.CBDias->setChecked(true);
  });
  EXPECT_EQ(t3, "Selección de horarios de profesores");
  EXPECT_GT(resumen.size(), 100000u);
  EXPECT_EQ(resumen.find("KINICIO"), std::string::npos);
  EXPECT_EQ(resumen.rfind("\t" + std::string(plat::TextoCampo(NombresDias[0])) + "\t", 0), 0u);
  for (int32_t p = 0; p < NumProfes; ++p) {
    if (Profes[p].Id == NINGUNO) continue;
    const std::string nombre(plat::TextoCampo(Profes[p].Nombre));
    EXPECT_NE(resumen.find("\n" + nombre + "\t"), std::string::npos) << nombre;
  }
  EXPECT_EQ(resumen.back(), '\n');

  // Cancel leaves the clipboard as it was.
  QGuiApplication::clipboard()->setText("antes");
  AlMostrarSelecClip = [](TFormSelecClip& d) { d.BCancelar->click(); };
  v_->Boton("SpeedButtonCopiaClip")->click();
  AlMostrarSelecClip = nullptr;
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "antes");
}

// A department typed into the teachers' copy: only that department's
// timetables reach the clipboard.
TEST_F(RecorridoHorarios, CopiarForOneDepartmentCopiesOnlyItsTeachers) {
  marco_->PageControl->setCurrentWidget(marco_->TabProfe);
  QApplication::processEvents();
  QWidget* rejilla = marco_->Rejilla(HORARIO_PROF);
  rejilla->setFocus(Qt::MouseFocusReason);
  QApplication::processEvents();
  if (v_->PanelSBSoluc->isHidden()) emit qApp->focusChanged(v_.get(), rejilla);
  QApplication::processEvents();
  auto sinBlancos = [](std::string t) {
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  std::string depart;
  int delDepart = 0, vivos = 0;
  for (int32_t p = 0; p < NumProfes; ++p) {
    if (Profes[p].Id == NINGUNO) continue;
    ++vivos;
    const std::string d = sinBlancos(std::string(plat::TextoCampo(Profes[p].Depart)));
    // Typed key by key: a name the keyboard writes without accents.
    const bool ascii = std::all_of(d.begin(), d.end(), [](char c) { return c >= ' ' && c < 127; });
    if (depart.empty() && !d.empty() && ascii) depart = d;
    if (!depart.empty() && d == depart) ++delDepart;
  }
  ASSERT_FALSE(depart.empty());
  ASSERT_LT(delDepart, vivos);
  const QString tecleado = QString::fromStdString(Utf8(depart));
  bool visible = false;
  AlMostrarSelecClip = [&](TFormSelecClip& d) {
    visible = d.EdDepart->isVisible() && d.EdDepart->isEnabled();
    d.EdDepart->setFocus();
    QTest::keyClicks(d.EdDepart, tecleado);
    QTest::mouseClick(d.BOK, Qt::LeftButton);
  };
  QGuiApplication::clipboard()->setText("antes");
  v_->Boton("SpeedButtonCopiaClip")->click();
  AlMostrarSelecClip = nullptr;
  const std::string t = plat::Utf8AWin1252(QGuiApplication::clipboard()->text().toUtf8().toStdString());
  EXPECT_TRUE(visible);
  int copiados = 0;
  for (std::size_t i = t.find("KINICIO"); i != std::string::npos; i = t.find("KINICIO", i + 1))
    ++copiados;
  EXPECT_EQ(copiados, delDepart) << depart;
}

// The groups' overview and the groups' own timetables printed from the
// window: on paper every teacher's five-character code reads whole on the
// row of each group it teaches (not CIE0 or MUS), and the two lessons a
// level takes at once (Religión and Valores) both print.
TEST_F(RecorridoHorarios, PrintedCodesAreWholeAndBothLessonsOfACellPrint) {
  const fs::path pdf = prog_.ruta() / "grupos.pdf";
  ASSERT_TRUE(Imprimir(marco_->TabGrupos, pdf));
  std::set<std::string> abrevs;
  for (int i = 0; i < NumListaEntidades; ++i)
    abrevs.insert(Utf8(plat::TextoCampo(Grupos[ListaEntidades[i]].Abrev)));
  const auto bloques = Bloques(pdf::Texto(pdf), abrevs);
  int revisados = 0;
  for (int i = 0; i < NumListaEntidades; ++i) {
    const int32_t g = ListaEntidades[i];
    const std::string abrev = Utf8(plat::TextoCampo(Grupos[g].Abrev));
    std::set<std::string> profesores;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      const TSesion& x = Sesiones[s];
      const int32_t p = ProfesorSesion(&x);
      if (x.Posicion >= 0 && GrupoSesion(&x) == g && x.Marco == 0 && p >= 0 && p < NumProfes)
        profesores.insert(Utf8(plat::TextoCampo(Profes[p].Abrev)));
    }
    if (profesores.empty()) continue;
    ASSERT_TRUE(bloques.count(abrev)) << abrev;
    for (const std::string& p : profesores)
      EXPECT_TRUE(std::regex_search(bloques.at(abrev), std::regex("(^|\\s)" + p + "(\\s|$)")))
          << abrev << ": " << p;
    ++revisados;
  }
  EXPECT_GT(revisados, 10);

  // The single timetables of the groups: each group's Religión and Valores
  // teachers, whose lessons share a cell.
  const fs::path uno = prog_.ruta() / "grupo.pdf";
  ASSERT_TRUE(Imprimir(marco_->TabGrupo, uno));
  const std::string texto = pdf::Texto(uno);
  for (const char* codigo : {"REL01", "REL02", "VAL01", "VAL02"})
    EXPECT_NE(texto.find(codigo), std::string::npos) << codigo;
  auto cuenta = [&](const std::string& s) {
    int n = 0;
    for (std::size_t k = texto.find(s); k != std::string::npos; k = texto.find(s, k + 1)) ++n;
    return n;
  };
  EXPECT_EQ(cuenta("REL0"), cuenta("VAL0"));
}

}  // namespace prueba_horarios_recorrido
