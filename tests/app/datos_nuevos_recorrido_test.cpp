// A school typed in from nothing and the data frame around it, through the
// real main window at 1280 x 800 with a fresh program folder: the error
// list and the generation commands as the checks run, a teacher deleted
// while teaching, room for every field, and the shipped curriculum
// templates for a new group.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <iterator>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "dataentry/Datos.h"
#include "dialogs/AnadirGrupoQt.h"
#include "generator/Choques.h"
#include "dialogs/Plantillas.h"
#include "dialogs/PlantillasQt.h"
#include "dialogs/paragenQt.h"
#include "model/K.h"
#include "model/Regenerar.h"
#include "model/Ajustes.h"
#include "model/Soluc2.h"
#include "platform/dbase/Tabla.h"
#include "platform/files/Archivos.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/ComandosArchivo.h"
#include "shell/Main.h"
#include "storage/modulo.h"
#include "solutions/Quitadas.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_datos_nuevos_recorrido {

namespace {

namespace fs = std::filesystem;
using plat::TBotonNavegador;

std::string Texto(const QString& q) { return plat::Utf8AWin1252(q.toStdString()); }
// Source text (UTF-8) as the tables hold it.
std::string W(const char* utf8) { return plat::Utf8AWin1252(utf8); }

// The rows of the error list as the user reads them.
std::vector<std::string> ListaErrores() {
  std::vector<std::string> r;
  plat::dbase::TTable& t = DataMod->TablaErrores;
  if (!t.Active()) return r;
  const int campo = t.FindField("TEXTO")->Index();
  for (int f = 0; f < t.RecordCount(); ++f) {
    std::string x = t.TextoFila(f, campo);
    while (!x.empty() && x.back() == ' ') x.pop_back();
    if (!x.empty()) r.push_back(x);
  }
  return r;
}

// With MORBELAN_FOTOS naming a folder, a picture of `w` for a person to look at.
void Foto(QWidget* w, const char* nombre) {
  const char* carpeta = std::getenv("MORBELAN_FOTOS");
  if (!carpeta || !*carpeta || !w) return;
  w->grab().save(QString::fromUtf8(carpeta) + QLatin1Char('/') + QString::fromUtf8(nombre) +
                 QStringLiteral(".png"));
}

int Veces(const std::vector<std::string>& v, const std::string& prefijo) {
  int n = 0;
  for (const std::string& x : v) n += x.rfind(prefijo, 0) == 0 ? 1 : 0;
  return n;
}

class DatosNuevos : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_datos_nuevos_recorrido");
    DirPrograma = prog_.ruta();
    // What start-up does with a program folder it has never seen.
    std::string error;
    ASSERT_TRUE(plat::PrepararDirPrograma(prog_.ruta(), &error)) << error;
    InstalarServiciosPrograma();
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    v_->resize(1280, 800);
    v_->show();
    ASSERT_TRUE(espera::Expuesta(v_.get()));
    // Keys and focus go where they go for a user: into the active window.
    v_->activateWindow();
    ASSERT_TRUE(espera::Activa(v_.get()));
  }
  void TearDown() override {
    marco_ = nullptr;
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    SesionesQuitadasRegenerar = nullptr;
    DirPrograma.clear();
    ArchivoDatos.clear();
    DatosCargados = 0;
  }

  // Archivos > Nuevo horario, the general parameters accepted as offered.
  void Nuevo() {
    CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); },
               [] { QTest::mouseClick(FormParaGen->BOK, Qt::LeftButton); });
    v_->Item("MNuevosDatos")->trigger();
    QApplication::processEvents();
    marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    ASSERT_NE(marco_, nullptr);
    // The dialog gone, the main window is the one the keys go to again.
    v_->activateWindow();
    ASSERT_TRUE(espera::Activa(v_.get()));
  }
  // A click on the tab's caption.
  void Pestana(TPestana p) {
    QTabBar* barra = marco_->PageControl->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(static_cast<int>(p)).center());
    QApplication::processEvents();
    ASSERT_EQ(marco_->PageControl->currentIndex(), static_cast<int>(p));
  }
  void Pulsar(plat::TDBNavigator* n, TBotonNavegador b) {
    QToolButton* boton = n->Boton(b);
    ASSERT_TRUE(boton->isEnabled());
    QTest::mouseClick(boton, Qt::LeftButton);
    QApplication::processEvents();
  }
  // Clicks into the edit, selects what it holds, types `texto` and leaves
  // with Tab.
  static void Escribir(QLineEdit* e, const QString& texto) {
    QTest::mouseClick(e, Qt::LeftButton);
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
    QApplication::processEvents();
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
  TMarcoDatos* marco_ = nullptr;
};

// ---------------------------------------------------------------- the general parameters

// Every number box of Parámetros generales, as a new school offers them,
// given a number past its range and left with Tab: said with the range, kept
// as typed with the keyboard; typed right again, OK stores what was typed
// right. Qt dropped the key that went past the range: "Número de horas" 25
// became 2 without a word, and OK cut the day to two hours.
TEST_F(DatosNuevos, ANumberPastItsRangeIsSaidAndKeptWhereTyped) {
  const struct {
    const char *caja, *tecleado, *dicho, *bueno;
  } casos[] = {{"EdDias", "9", "Escriba un número de 1 a 7.", "5"},
               {"EdHoras", "25", "Escriba un número de 1 a 20.", "7"},
               {"EdCorte1", "21", "Escriba un número de 0 a 20.", "3"},
               {"EdCorte2", "30", "Escriba un número de 0 a 20.", "0"},
               {"EdCorte3", "99", "Escriba un número de 0 a 20.", "0"},
               {"EdCorte4", "21", "Escriba un número de 0 a 20.", "0"},
               {"EdCorte5", "21", "Escriba un número de 0 a 20.", "0"},
               {"EdCorte6", "21", "Escriba un número de 0 a 20.", "0"},
               {"EdMaxHoras", "30", "Escriba un número de 0 a 20.", "6"},
               {"EdMinHoras", "99", "Escriba un número de 0 a 20.", "1"}};
  struct Visto {
    std::size_t mensajes = 0;
    std::string dicho;
    bool enLaCaja = false;
    QString texto;
  };
  std::vector<Visto> vistos;
  bool abierto = false;
  CuandoHaya([] { return FormParaGen && FormParaGen->isVisible(); }, [&] {
    abierto = true;
    TFormParaGen* f = FormParaGen;
    QApplication::setActiveWindow(f);
    for (const auto& c : casos) {
      Visto v;
      auto* caja = f->findChild<QSpinBox*>(c.caja);
      if (!caja) {
        vistos.push_back(v);
        continue;
      }
      QLineEdit* linea = caja->findChild<QLineEdit*>();
      const std::size_t antes = ui_.mensajes.size();
      QTest::mouseClick(linea, Qt::LeftButton);
      QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(caja, QString::fromLatin1(c.tecleado));
      QTest::keyClick(caja, Qt::Key_Tab);
      QApplication::processEvents();
      v.mensajes = ui_.mensajes.size() - antes;
      v.dicho = v.mensajes ? ui_.mensajes.back().texto : std::string();
      v.enLaCaja = QApplication::focusWidget() == caja;
      v.texto = linea->text();
      vistos.push_back(v);
      // Mended where it was kept.
      QTest::mouseClick(linea, Qt::LeftButton);
      QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(caja, QString::fromLatin1(c.bueno));
      QTest::keyClick(caja, Qt::Key_Tab);
      QApplication::processEvents();
    }
    QTest::mouseClick(f->BOK, Qt::LeftButton);
  });
  v_->Item("MNuevosDatos")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(abierto);
  ASSERT_EQ(vistos.size(), std::size(casos));
  for (std::size_t k = 0; k < vistos.size(); ++k) {
    SCOPED_TRACE(casos[k].caja);
    EXPECT_EQ(vistos[k].mensajes, 1u);
    EXPECT_NE(vistos[k].dicho.find(casos[k].dicho), std::string::npos) << vistos[k].dicho;
    EXPECT_TRUE(vistos[k].enLaCaja);
    EXPECT_EQ(vistos[k].texto, QString::fromLatin1(casos[k].tecleado));
  }
  EXPECT_EQ(FormParaGen, nullptr);
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(NumHoras, 7);
  EXPECT_EQ(std::vector<int32_t>(Cortes, Cortes + 6), (std::vector<int32_t>{3, 0, 0, 0, 0, 0}));
  EXPECT_EQ(MaxHorasDia, 6);
  EXPECT_EQ(MinHorasDia, 1);
}

// ---------------------------------------------------------------- the checks

// A group typed with its abbreviation alone. Ordering the groups runs their
// check: the faults are listed once and generation is greyed with a fault
// named in the command's hint. Adding a group from a template reads the
// groups again: the section is still listed once. The group completed and
// the groups ordered again, the list is clear and generation is back.
TEST_F(DatosNuevos, TheErrorListAndTheGenerationCommandsFollowTheChecks) {
  ASSERT_NO_FATAL_FAILURE(Nuevo());
  QAction* poner = v_->Item("MPonerTodas");
  QAction* asistente = v_->Item("MAsistenteGenerar");
  ASSERT_TRUE(poner && asistente);
  const QString hintPropio = poner->statusTip();

  ASSERT_NO_FATAL_FAILURE(Pestana(TPestana::Grupos));
  ASSERT_NO_FATAL_FAILURE(Pulsar(marco_->wwDBNavigator2, TBotonNavegador::nbInsert));
  Escribir(marco_->wwDBEditAbrevGrup, QStringLiteral("1A"));
  auto ordenar = [this](const char* boton) {
    auto* b = marco_->findChild<QPushButton*>(QString::fromLatin1(boton));
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
  };
  ASSERT_NO_FATAL_FAILURE(ordenar("BAbrevGrup"));
  std::vector<std::string> lista = ListaErrores();
  EXPECT_EQ(Veces(lista, "EN GRUPOS"), 1) << ::testing::PrintToString(lista);
  EXPECT_EQ(Veces(lista, W("Grupo nº 1 sin nivel")), 1) << ::testing::PrintToString(lista);
  const std::size_t filas = lista.size();
  EXPECT_FALSE(poner->isEnabled());
  EXPECT_FALSE(asistente->isEnabled());
  // The greyed commands say why.
  EXPECT_NE(Texto(poner->statusTip()).find(W("Grupo nº 1 sin nivel")), std::string::npos)
      << poner->statusTip().toStdString();
  EXPECT_NE(Texto(asistente->toolTip()).find(W("Grupo nº 1 sin nivel")), std::string::npos);

  // The groups read again by the add dialog: one section, the same findings.
  bool abierto = false;
  CuandoHaya([] { return FormAnadirGrupo && FormAnadirGrupo->isVisible(); }, [&] {
    abierto = true;
    QTest::mouseClick(FormAnadirGrupo->BSalir, Qt::LeftButton);
  });
  QTest::mouseClick(marco_->BAnadirGrupo, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(abierto);
  v_->activateWindow();
  ASSERT_TRUE(espera::Activa(v_.get()));
  lista = ListaErrores();
  EXPECT_EQ(Veces(lista, "EN GRUPOS"), 1) << ::testing::PrintToString(lista);
  EXPECT_EQ(Veces(lista, W("Grupo nº 1 sin nivel")), 1) << ::testing::PrintToString(lista);
  EXPECT_EQ(lista.size(), filas) << ::testing::PrintToString(lista);
  EXPECT_FALSE(poner->isEnabled());

  // The group completed.
  Escribir(marco_->wwDBEditNivelGrup, QStringLiteral("ESO"));
  Escribir(marco_->wwDBEditCursoGrup, QStringLiteral("1"));
  Escribir(marco_->wwDBEditGrupoGrup, QStringLiteral("A"));
  ASSERT_NO_FATAL_FAILURE(ordenar("BNumGrup"));
  lista = ListaErrores();
  EXPECT_EQ(Veces(lista, W("Grupo nº 1")), 0) << ::testing::PrintToString(lista);
  EXPECT_EQ(HayErrores, 0);
  EXPECT_TRUE(poner->isEnabled());
  EXPECT_TRUE(asistente->isEnabled());
  EXPECT_EQ(poner->statusTip(), hintPropio);
  EXPECT_FALSE(asistente->toolTip().contains(QStringLiteral("errores")));
}

// ---------------------------------------------------------------- a damaged template

// The template's subjects of the courses cannot be read: opening says the
// template cannot be opened, and typing the group letter says which table
// and why, once however many keys follow; the lists stay empty.
TEST_F(DatosNuevos, AddingAGroupFromATemplateThatCannotBeReadSaysWhy) {
  ASSERT_NO_FATAL_FAILURE(Nuevo());
  ASSERT_NO_FATAL_FAILURE(Pestana(TPestana::Grupos));
  bool danada = false;
  std::error_code ec;
  for (const auto& a : fs::directory_iterator(plat::dbase::CarpetaBaseDatos("TalvexPl"), ec))
    if (plat::CompararSinMayusculas(a.path().filename().string(), "AsigCurPl.DBF") == 0) {
      std::FILE* x = std::fopen(a.path().c_str(), "wb");
      if (x) {
        std::fputs("no es una tabla", x);
        std::fclose(x);
        danada = true;
      }
    }
  ASSERT_TRUE(danada) << plat::dbase::CarpetaBaseDatos("TalvexPl");
  ui_.mensajes.clear();
  bool abierto = false;
  std::vector<std::string> optativas;
  CuandoHaya([] { return FormAnadirGrupo && FormAnadirGrupo->isVisible(); }, [&] {
    abierto = true;
    TFormAnadirGrupo& f = *FormAnadirGrupo;
    QTest::mouseClick(f.EdGrupo, Qt::LeftButton);
    QTest::keyClicks(f.EdGrupo, "A");
    QTest::keyClick(f.EdGrupo, Qt::Key_Backspace);
    QTest::keyClicks(f.EdGrupo, "B");
    for (int r = 0; r < 3; ++r) optativas.push_back(f.SGOptativas->item(r, 0)->text().toStdString());
    QTest::mouseClick(f.BSalir, Qt::LeftButton);
  });
  QTest::mouseClick(marco_->BAnadirGrupo, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_TRUE(abierto);
  int abrir = 0, leer = 0;
  std::string todos;
  for (const auto& m : ui_.mensajes) {
    todos += m.texto + "\n";
    if (m.texto.rfind("No se puede abrir la plantilla:", 0) == 0) ++abrir;
    if (m.texto.rfind("No se puede leer la tabla AsigCurPl.DBF de la plantilla: ", 0) == 0) ++leer;
  }
  EXPECT_EQ(abrir, 1) << todos;
  EXPECT_EQ(leer, 1) << todos;
  EXPECT_EQ(optativas, (std::vector<std::string>{"", "", ""}));
}

// ---------------------------------------------------------------- deleting a teacher

// A teacher who teaches placed lessons is deleted with the navigator and
// "Sí": the lessons that leave the timetable are listed in the removed-
// sessions window, as after a reorganisation.
TEST_F(DatosNuevos, ADeletedTeachersLessonsAreListedAsRemoved) {
  const fs::path archivo = CopiarEjemplo(prog_.ruta());
  ASSERT_EQ(AbrirHorario(*v_, archivo.string(), false), 1);
  ASSERT_NO_FATAL_FAILURE(ColocarTodasSinVentana(*v_));
  QApplication::processEvents();
  marco_ = dynamic_cast<TMarcoDatos*>(MarcoDatos);
  ASSERT_NE(marco_, nullptr);
  ASSERT_NO_FATAL_FAILURE(Pestana(TPestana::Profes));

  // The navigator walks to a teacher with placed lessons.
  auto colocadasDe = [](int32_t prof) {
    int n = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas && Sesiones[s].Prof == prof &&
          Sesiones[s].Posicion >= 0)
        ++n;
    return n;
  };
  auto actual = [] {
    plat::dbase::TTable& t = DataMod->TablaProf;
    return static_cast<int32_t>(t.FieldByName("ID").AsInteger());
  };
  for (int i = 0; i < 20 && (actual() >= MaxProfes || colocadasDe(actual()) == 0); ++i)
    ASSERT_NO_FATAL_FAILURE(Pulsar(marco_->wwDBNavigator1, TBotonNavegador::nbNext));
  const int32_t prof = actual();
  ASSERT_LT(prof, MaxProfes);
  ASSERT_GT(colocadasDe(prof), 0);
  std::vector<char> antes;
  for (int32_t s = 0; s <= UltimaSesion; ++s) antes.push_back(Sesiones[s].Posicion >= 0);
  // The lines the teacher teaches, as the user will be told them.
  std::vector<int32_t> suyas;
  std::vector<std::string> nombradas;
  for (int32_t l = 0; l < MaxLineas; ++l)
    if (LineasAsig[l].Id != NINGUNO && LineasAsig[l].IdProf == prof) {
      suyas.push_back(l);
      std::string n(plat::TextoCampo(LineasAsig[l].Asig));
      for (const char* otro : {LineasAsig[l].Grup, LineasAsig[l].Aula[0]})
        if (*otro) n += " " + std::string(plat::TextoCampo(otro, sizeof LineasAsig[l].Grup));
      nombradas.push_back(plat::Win1252AUtf8(n));
    }
  ASSERT_FALSE(suyas.empty());

  std::vector<std::string> listado;
  std::string titulo;
  CuandoHaya([] { return FormQuitadas && FormQuitadas->isVisible(); }, [&] {
    titulo = FormQuitadas->windowTitle().toStdString();
    for (int i = 0; i < FormQuitadas->ListBoxQuitadas->count(); ++i)
      listado.push_back(Texto(FormQuitadas->ListBoxQuitadas->item(i)->text()));
    QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
  });
  ui_.mensajes.clear();
  // The questions are answered yes (the scripted default of a yes/no box).
  ASSERT_NO_FATAL_FAILURE(Pulsar(marco_->wwDBNavigator1, TBotonNavegador::nbDelete));
  QApplication::processEvents();

  EXPECT_EQ(Profes[prof].Id, NINGUNO);
  std::vector<std::string> esperado;
  for (int32_t s = 0; s < static_cast<int32_t>(antes.size()); ++s)
    if (antes[static_cast<std::size_t>(s)] && Sesiones[s].Posicion < 0 && Sesiones[s].Linea >= 0 &&
        Sesiones[s].Linea < MaxLineas)
      esperado.push_back(TextoSesion(Sesiones[s]));
  ASSERT_FALSE(esperado.empty());
  EXPECT_EQ(listado, esperado);
  EXPECT_EQ(titulo, "Sesiones quitadas");
  // One message tells both: the lessons removed and the lines left without
  // a teacher, each named, so that they can be given another.
  std::string aviso;
  for (const auto& m : ui_.mensajes)
    if (m.texto.find("Se han quitado algunas sesiones") != std::string::npos) aviso = m.texto;
  ASSERT_FALSE(aviso.empty());
  const std::size_t lista = aviso.find("Estas l\xC3\xADneas se quedan sin profesor:");
  ASSERT_NE(lista, std::string::npos) << aviso;
  for (const std::string& n : nombradas) EXPECT_NE(aviso.find("\n" + n, lista), std::string::npos) << n;
  for (int32_t l : suyas) {
    EXPECT_EQ(std::string(plat::TextoCampo(LineasAsig[l].Prof)), "") << l;
    EXPECT_EQ(LineasAsig[l].IdProf, NINGUNO) << l;
  }
  EXPECT_EQ(FormQuitadas, nullptr);
  // What stays placed clashes nowhere.
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
}

// ---------------------------------------------------------------- room on screen

// At 1280 x 800 with a new timetable, every field of the teachers, groups
// and classrooms tabs is wide enough to read and shows the start of its
// text, every navigator button lies on the screen, and the bar between the
// data and the side panel can be seen.
TEST_F(DatosNuevos, EveryFieldCanBeReadAndEveryButtonReachedAt1280x800) {
  ASSERT_NO_FATAL_FAILURE(Nuevo());
  const QRect pantalla(QPoint(0, 0), v_->size());
  const QString largo = QStringLiteral("Antonio Fernandez de la Vega");
  struct Caso {
    TPestana pestana;
    plat::TDBNavigator* nav;
    plat::TDBLookupCombo* largo;  // the field a long text is typed into
  };
  const std::vector<Caso> casos = {
      {TPestana::Profes, marco_->wwDBNavigator1, marco_->wwDBEditNomProf},
      {TPestana::Grupos, marco_->wwDBNavigator2, marco_->wwDBEditDescripGrup},
      {TPestana::Aulas, marco_->wwDBNavigator3, marco_->wwDBEditNomAula},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.pestana));
    ASSERT_NO_FATAL_FAILURE(Pestana(c.pestana));
    // Every navigator button lies inside the window, the insert one first.
    for (int b = 0; b < plat::NumBotonesNavegador; ++b) {
      QToolButton* boton = c.nav->Boton(static_cast<TBotonNavegador>(b));
      if (!boton->isVisibleTo(c.nav)) continue;
      const QRect r(boton->mapTo(v_.get(), QPoint(0, 0)), boton->size());
      EXPECT_TRUE(pantalla.contains(r)) << "button " << b;
      EXPECT_FALSE(boton->visibleRegion().isEmpty()) << "button " << b;
    }
    ASSERT_NO_FATAL_FAILURE(Pulsar(c.nav, TBotonNavegador::nbInsert));
    Escribir(c.largo, largo);
    Foto(v_.get(), ("pestana-" + std::to_string(static_cast<int>(c.pestana))).c_str());
    // The start of a long text is what shows.
    EXPECT_EQ(c.largo->cursorPosition(), 0);
    EXPECT_FALSE(c.largo->hasFocus());
    // Readable: each field shows at least a few characters of text.
    QWidget* panel = c.nav->parentWidget();
    for (plat::TDBLookupCombo* e : panel->findChildren<plat::TDBLookupCombo*>()) {
      if (!e->isVisibleTo(panel)) continue;
      const int minimo = e->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 10;
      EXPECT_GE(e->width(), minimo) << e->objectName().toStdString();
      const QRect r(e->mapTo(v_.get(), QPoint(0, 0)), e->size());
      EXPECT_TRUE(pantalla.contains(r)) << e->objectName().toStdString();
      EXPECT_FALSE(e->visibleRegion().isEmpty()) << e->objectName().toStdString();
    }
    EXPECT_GE(c.largo->width(), c.largo->fontMetrics().horizontalAdvance(QStringLiteral("Antonio F")));
  }
  // The bar that gives the room back is there to be seen: it is drawn in
  // more than one colour and is wide enough to grab.
  QSplitter* split = v_->findChild<QSplitter*>(QStringLiteral("SplitVert"));
  ASSERT_NE(split, nullptr);
  EXPECT_GE(split->handleWidth(), 5);
  QSplitterHandle* asa = split->handle(1);
  ASSERT_NE(asa, nullptr);
  EXPECT_TRUE(asa->isVisible());
  const QImage imagen = asa->grab().toImage();
  std::set<QRgb> colores;
  for (int y = 0; y < imagen.height(); ++y)
    for (int x = 0; x < imagen.width(); ++x) colores.insert(imagen.pixel(x, y));
  EXPECT_GE(colores.size(), 2u);
}

// ---------------------------------------------------------------- templates

// "Añadir Grupo (desde plantilla)" on a new timetable offers the template
// the program ships with its courses; Esc on the open course list closes
// the list only, and choosing a course shows its common subjects.
TEST_F(DatosNuevos, ANewSchoolGetsTheShippedTemplates) {
  ASSERT_NO_FATAL_FAILURE(Nuevo());
  ASSERT_NO_FATAL_FAILURE(Pestana(TPestana::Grupos));
  std::vector<std::string> plantillas, cursos;
  bool listaAbierta = false, listaCerrada = false, sigueAbierto = false;
  int asignaturas = -1;
  CuandoHaya([] { return FormAnadirGrupo && FormAnadirGrupo->isVisible(); }, [&] {
    TFormAnadirGrupo* f = FormAnadirGrupo;
    Foto(f, "anadir-grupo");
    for (int i = 0; i < f->cbPlantillas->count(); ++i)
      plantillas.push_back(f->cbPlantillas->itemText(i).toStdString());
    for (int i = 0; i < f->wwDBLookupComboNivCur->count(); ++i)
      cursos.push_back(f->wwDBLookupComboNivCur->itemText(i).toStdString());
    // The course list opened from the keyboard and closed with Esc.
    f->wwDBLookupComboNivCur->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->wwDBLookupComboNivCur, Qt::Key_Down, Qt::AltModifier);
    QApplication::processEvents();
    listaAbierta = f->wwDBLookupComboNivCur->view()->isVisible();
    QWidget* lista = QApplication::activePopupWidget();
    QTest::keyClick(lista ? lista : f->wwDBLookupComboNivCur->view(), Qt::Key_Escape);
    QApplication::processEvents();
    listaCerrada = !f->wwDBLookupComboNivCur->view()->isVisible();
    sigueAbierto = f->isVisible();
    // A course chosen from the keyboard and a group letter typed.
    f->wwDBLookupComboNivCur->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f->wwDBLookupComboNivCur, Qt::Key_Down);
    QTest::keyClicks(f->EdGrupo, QStringLiteral("A"));
    QApplication::processEvents();
    asignaturas = DataMod->TablaAsigTemp.Active() ? DataMod->TablaAsigTemp.RecordCount() : -1;
    QTest::mouseClick(f->BSalir, Qt::LeftButton);
  });
  QTest::mouseClick(marco_->BAnadirGrupo, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(plantillas, std::vector<std::string>{"general"});
  ASSERT_GE(cursos.size(), 6u) << ::testing::PrintToString(cursos);
  for (const char* c : {"ESO1", "ESO2", "ESO3", "ESO4", "BACH1", "BACH2"})
    EXPECT_NE(std::find(cursos.begin(), cursos.end(), c), cursos.end()) << c;
  EXPECT_TRUE(listaAbierta);
  EXPECT_TRUE(listaCerrada);
  EXPECT_TRUE(sigueAbierto);
  EXPECT_GT(asignaturas, 3);
}

}  // namespace

namespace {

// How much of `img` is solid black.
int RachaNegra(const QImage& img) {
  auto negro = [&img](int x, int y) {
    const QRgb c = img.pixel(x, y);
    return qRed(c) < 24 && qGreen(c) < 24 && qBlue(c) < 24;
  };
  // Pixels at the corner of a solid 6 x 6 black block: lines and letters
  // make none, a filled black shape makes many.
  int bloques = 0;
  for (int y = 0; y + 6 <= img.height(); ++y)
    for (int x = 0; x + 6 <= img.width(); ++x) {
      bool lleno = true;
      for (int dy = 0; dy < 6 && lleno; ++dy)
        for (int dx = 0; dx < 6 && lleno; ++dx) lleno = negro(x + dx, y + dy);
      bloques += lleno ? 1 : 0;
    }
  return bloques;
}

// "Configurar plantillas" on a new timetable, on the shipped template and
// on an empty one the user made: nothing of either tab is drawn as a black
// bar, and the shipped template lists its subject names.
TEST_F(DatosNuevos, TheTemplatesWindowDrawsNoBlackBars) {
  ASSERT_NO_FATAL_FAILURE(Nuevo());
  ASSERT_TRUE(CrearPlantilla(prog_.ruta(), "vacia"));
  struct Caso {
    const char* plantilla;
    bool conNombres;
  };
  for (const Caso& c : {Caso{"general", true}, Caso{"vacia", false}}) {
    SCOPED_TRACE(c.plantilla);
    GuardarPlantillaElegida(c.plantilla);
    std::vector<int> rachas;
    int nombres = -1;
    bool visto = false;
    CuandoHaya([] { return MarcoPlanti && MarcoPlanti->isVisible(); }, [&] {
      visto = true;
      TMarcoPlanti* f = MarcoPlanti;
      QApplication::processEvents();
      nombres = DataMod->TablaNomAsgPl.Active() ? DataMod->TablaNomAsgPl.RecordCount() : -1;
      for (int i = 0; i < f->PageControl->count(); ++i) {
        QTabBar* barra = f->PageControl->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
        QApplication::processEvents();
        Foto(f, (std::string("plantillas-") + c.plantilla + "-" + std::to_string(i)).c_str());
        rachas.push_back(RachaNegra(f->grab().toImage()));
      }
      QTest::mouseClick(f->BSalir, Qt::LeftButton);
    });
    v_->Item("MConfigurarPlantillas")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(visto);
    if (c.conNombres) EXPECT_GT(nombres, 10);
    else EXPECT_EQ(nombres, 0);
    ASSERT_EQ(rachas.size(), 2u);
    for (int r : rachas) EXPECT_LT(r, 20);
  }
}

}  // namespace

}  // namespace prueba_datos_nuevos_recorrido
