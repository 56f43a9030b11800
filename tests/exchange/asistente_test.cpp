// The merge wizard through the real main window, as a user walks it: the
// sample school open, "Combinar horarios" from the menu, two files chosen,
// the pages walked, the merged timetable in the windows; and a refused merge
// that leaves the open timetable with its windows and tables.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ServiciosPrograma.h"
#include "exchange/AsistenteFundir.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Dialogos.h"
#include "platform/qt/EtiquetaRecortada.h"
#include "platform/qt/UiQt.h"
#include "platform/ui/UiSinPantalla.h"
#include "solutions/Quitadas.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "tests/Esperas.h"
#include "tests/Puesto.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_asistente {

namespace fs = std::filesystem;

namespace {

TFormAsistenteFundirHorarios* AsistenteAbierto() {
  return dynamic_cast<TFormAsistenteFundirHorarios*>(QApplication::activeModalWidget());
}

class AsistenteFundir : public ::testing::Test {
 protected:
  void SetUp() override {
    AplicacionDePrueba("test_fundir_qt");
    DirPrograma = prog_.ruta();
    InstalarServiciosPrograma();
    escuela_ = CopiarEjemplo(prog_.ruta());
    resuelta_ = prog_.ruta() / "resuelta.DAT";
    fs::copy_file(MORBELAN_EJEMPLO_RESUELTO, resuelta_);
    ASSERT_NO_FATAL_FAILURE(CrearVentanaReal(prog_.ruta(), dm_, v_));
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    plat::HookAbrirArchivo = nullptr;
    v_.reset();
    dm_.reset();
    Servicios = TServiciosMain{};
    DirPrograma.clear();
    ArchivoDatos.clear();
  }

  // The two files the open dialog answers, in turn.
  void Elegir(fs::path a, fs::path b) {
    auto n = std::make_shared<int>(0);
    plat::HookAbrirArchivo = [a, b, n](const QString&, const QString&) {
      return QString::fromStdString(((*n)++ % 2 == 0 ? a : b).string());
    };
  }

  // Once the wizard shows, `paso` runs on it.
  void CuandoAsistente(std::function<void(TFormAsistenteFundirHorarios&)> paso) {
    CuandoHaya([] { return AsistenteAbierto() != nullptr; }, [paso] { paso(*AsistenteAbierto()); });
  }

  plat::UiDePrueba ui_;
  TempDir prog_;
  fs::path escuela_, resuelta_;
  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
};

TEST_F(AsistenteFundir, CombinesTwoTimetablesFromTheDataMenu) {
  ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
  DatosModificados = 0;
  Elegir(resuelta_, resuelta_);
  bool visto = false;
  std::string pagina2;
  CuandoAsistente([&](TFormAsistenteFundirHorarios& f) {
    visto = true;
    EXPECT_EQ(f.windowTitle().toStdString(), "Asistente para combinar horarios");
    EXPECT_TRUE(f.Panel1->isVisible());
    EXPECT_FALSE(f.BAnterior->isEnabled());  // nothing before the first page
    QTest::mouseClick(f.BHorario1, Qt::LeftButton);
    QTest::mouseClick(f.BHorario2, Qt::LeftButton);
    EXPECT_EQ(f.LHorario11->text().toStdString(), resuelta_.string());
    EXPECT_EQ(f.LHorario12->text().toStdString(), resuelta_.string());
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
    ASSERT_TRUE(f.Panel2->isVisible());
    EXPECT_EQ(f.LHorario21->text().toStdString(), "resuelta.DAT");
    pagina2 = (f.LnHoras1->text() + " " + f.EdCom1->text() + " " + f.LnHoras2->text() + " " +
               f.EdCom2->text() + " " + f.LComHor->text() + "-" + f.LFinHor->text())
                  .toStdString();
    // A first hour of 0 puts the previous one back; letters change nothing.
    f.EdCom2->selectAll();
    QTest::keyClicks(f.EdCom2, "0");
    EXPECT_EQ(f.EdCom2->text().toStdString(), "7");
    QTest::keyClicks(f.EdCom2, "x");
    EXPECT_EQ(f.LFinHor->text().toStdString(), "12");
    f.EdCom2->selectAll();
    QTest::keyClicks(f.EdCom2, "3");
    EXPECT_EQ(f.LFinHor->text().toStdString(), "8");
    // Back and on again: the page starts from the defaults.
    QTest::mouseClick(f.BAnterior, Qt::LeftButton);
    EXPECT_TRUE(f.Panel1->isVisible());
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
    EXPECT_EQ(f.EdCom2->text().toStdString(), "7");
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
  });
  v_->Item("MAsistenteCombinarHorarios2")->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(visto);
  EXPECT_EQ(pagina2, "6 1 6 7 1-12");
  // The one file chosen twice was asked about each time page 2 was reached,
  // and the default Yes went on; the hours one after the other are not
  // asked about. The merged timetable then says what it holds.
  ASSERT_EQ(ui_.mensajes.size(), 3u);
  for (int i = 0; i < 2; ++i)
    EXPECT_NE(ui_.mensajes[i].texto.find("son el mismo archivo (" + resuelta_.string() + ")"),
              std::string::npos)
        << ui_.mensajes[i].texto;
  // Copied without its settings: the merged day's clock is made up, and said.
  EXPECT_EQ(ui_.mensajes[2].texto,
            "Horarios combinados: 600 líneas y 1500 sesiones, 1500 colocadas y 0 sin colocar.\n12 horas no "
            "tenían horas de reloj en el archivo de configuración de su horario: se les han dado horas que "
            "siguen el día. Revíselas en Parámetros generales.");
  EXPECT_EQ(ui_.mensajes[2].titulo, "Información");

  // The merged timetable, unnamed and modified, in the windows.
  EXPECT_EQ(plat::NombreDe(ArchivoDatos), "anonimo.dat");
  EXPECT_NE(v_->windowTitle().toStdString().find("anonimo"), std::string::npos);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(NumHoras, 12);
  EXPECT_EQ(NumLineas, 600);
  EXPECT_EQ(UltimaSesion + 1, 1500);
  EXPECT_EQ(SesionesSinColocar(), 0);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  ASSERT_NE(MarcoDatos, nullptr);
  ASSERT_NE(ListaMarcoSoluc[0], nullptr);
  EXPECT_EQ(FilasTabla(DataMod->TablaAsig), 600);
  EXPECT_EQ(FilasTabla(DataMod->TablaProf), 55);
  // The merged data passes the data frame's checks.
  EXPECT_TRUE(MarcoDatos->ComprobarErrores());
  EXPECT_EQ(HayErrores, 0);
  EXPECT_EQ(v_->MenuActual(), v_->MenuDatos);
}

TEST_F(AsistenteFundir, ARefusedMergeKeepsTheOpenTimetableWithItsWindows) {
  ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
  const std::string archivo = ArchivoDatos;
  QWidget* datos = MarcoDatos;
  QWidget* soluc = ListaMarcoSoluc[0];
  ASSERT_NE(datos, nullptr);
  const std::string antes = ImagenArchivoDatos();
  // The second file cut short inside its sessions.
  std::string b;
  ASSERT_TRUE(plat::LeerArchivo(resuelta_, b));
  const fs::path corto = prog_.ruta() / "corto.DAT";
  ASSERT_TRUE(plat::EscribirArchivo(corto, b.substr(0, b.size() / 2)));
  Elegir(resuelta_, corto);
  bool otraEleccion = false;
  CuandoAsistente([&](TFormAsistenteFundirHorarios& f) {
    QTest::mouseClick(f.BHorario1, Qt::LeftButton);
    QTest::mouseClick(f.BHorario2, Qt::LeftButton);
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
    // Refused before anything changed: back at the choice of files.
    otraEleccion = f.isVisible() && f.Panel1->isVisible();
    QTest::mouseClick(f.BCerrar, Qt::LeftButton);
  });
  v_->Item("MAsistenteCombinarHorarios2")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(otraEleccion);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("corto.DAT"), std::string::npos);
  EXPECT_NE(ui_.mensajes[0].texto.find("dañado o incompleto"), std::string::npos);
  EXPECT_EQ(AsistenteAbierto(), nullptr);
  EXPECT_EQ(ArchivoDatos, archivo);
  EXPECT_EQ(MarcoDatos, datos);
  EXPECT_EQ(ListaMarcoSoluc[0], soluc);
  EXPECT_EQ(ImagenArchivoDatos(), antes);
  EXPECT_EQ(FilasTabla(DataMod->TablaAsig), 300);
  EXPECT_EQ(v_->MenuActual(), v_->MenuDatos);
}

TEST_F(AsistenteFundir, NextWithoutFilesSaysSoTwiceAndStaysForAChoice) {
  plat::HookAbrirArchivo = [](const QString&, const QString&) { return QString(); };
  bool otraEleccion = false;
  CuandoAsistente([&](TFormAsistenteFundirHorarios& f) {
    // A cancelled choice leaves the file empty.
    QTest::mouseClick(f.BHorario1, Qt::LeftButton);
    EXPECT_TRUE(f.LHorario11->text().isEmpty());
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
    otraEleccion = f.isVisible() && f.Panel1->isVisible() && !f.Panel2->isVisible();
    QTest::mouseClick(f.BCerrar, Qt::LeftButton);
  });
  v_->Item("MAsistenteCombinarHorarios1")->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(otraEleccion);
  EXPECT_EQ(AsistenteAbierto(), nullptr);
  ASSERT_EQ(ui_.mensajes.size(), 2u);
  EXPECT_EQ(ui_.mensajes[0].texto, "Imposible abrir archivo. ()");
  EXPECT_EQ(DatosCargados, 0);
  EXPECT_EQ(v_->MenuActual(), v_->MenuInicio);
}

TEST_F(AsistenteFundir, HelpAndCloseDoWhatTheySay) {
  int ayudas = 0;
  {
    const TPuesto ayuda(plat::HookAbrirAyuda, [&ayudas](const QString&) { ++ayudas; });
    fs::create_directories(prog_.ruta() / "Ayuda");
    ASSERT_TRUE(plat::EscribirArchivo(prog_.ruta() / "Ayuda" / "index.html", "<html></html>"));
    CuandoAsistente([](TFormAsistenteFundirHorarios& f) {
      QTest::mouseClick(f.BAyuda, Qt::LeftButton);
      QTest::mouseClick(f.BCerrar, Qt::LeftButton);
    });
    v_->Item("MAsistenteCombinarHorarios1")->trigger();
    QApplication::processEvents();
  }
  EXPECT_EQ(ayudas, 1);
  EXPECT_EQ(AsistenteAbierto(), nullptr);
  EXPECT_EQ(DatosCargados, 0);
}

// A file that is no timetable is named in its refusal; the wizard stays at
// its first page, and another file chosen there is merged.
TEST_F(AsistenteFundir, ARefusedFileIsNamedAndAnotherCanBeChosen) {
  ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
  DatosModificados = 0;
  const fs::path notas = prog_.ruta() / "notas.DAT";
  ASSERT_TRUE(plat::EscribirArchivo(notas, "esto no es un horario\n"));
  Elegir(resuelta_, notas);
  bool primeraPagina = false, segundaPagina = false;
  CuandoAsistente([&](TFormAsistenteFundirHorarios& f) {
    QTest::mouseClick(f.BHorario1, Qt::LeftButton);
    QTest::mouseClick(f.BHorario2, Qt::LeftButton);
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
    primeraPagina = f.isVisible() && f.Panel1->isVisible() && !f.BAnterior->isEnabled();
    // The user picks the school itself as the second file.
    plat::HookAbrirArchivo = [this](const QString&, const QString&) {
      return QString::fromStdString(escuela_.string());
    };
    QTest::mouseClick(f.BHorario2, Qt::LeftButton);
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
    segundaPagina = f.Panel2->isVisible();
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
  });
  v_->Item("MAsistenteCombinarHorarios2")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(ui_.mensajes.size(), 2u);
  EXPECT_EQ(ui_.mensajes[0].texto, "Archivo incompatible. (" + notas.string() + ")");
  EXPECT_EQ(ui_.mensajes[1].texto.rfind("Horarios combinados: 600 líneas", 0), 0u);
  EXPECT_TRUE(primeraPagina);
  EXPECT_TRUE(segundaPagina);
  EXPECT_EQ(AsistenteAbierto(), nullptr);
  EXPECT_EQ(plat::NombreDe(ArchivoDatos), "anonimo.dat");
  EXPECT_EQ(NumLineas, 600);
}

// The same file as both timetables is asked about; No goes back to the
// choice with the open timetable untouched.
TEST_F(AsistenteFundir, TheSameFileTwiceIsAskedAbout) {
  ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
  DatosModificados = 0;
  const std::string antes = ImagenArchivoDatos();
  // Once by its path, once through a link: still one file.
  const fs::path enlace = prog_.ruta() / "enlace.DAT";
  fs::create_symlink(resuelta_, enlace);
  Elegir(resuelta_, enlace);
  ui_.Responder(plat::IDNO);
  bool primeraPagina = false;
  CuandoAsistente([&](TFormAsistenteFundirHorarios& f) {
    QTest::mouseClick(f.BHorario1, Qt::LeftButton);
    QTest::mouseClick(f.BHorario2, Qt::LeftButton);
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
    primeraPagina = f.isVisible() && f.Panel1->isVisible();
    QTest::mouseClick(f.BCerrar, Qt::LeftButton);
  });
  v_->Item("MAsistenteCombinarHorarios2")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].flags & 0x0F, plat::MB_YESNO);
  EXPECT_NE(ui_.mensajes[0].texto.find("son el mismo archivo"), std::string::npos);
  EXPECT_TRUE(primeraPagina);
  EXPECT_EQ(ImagenArchivoDatos(), antes);
  // Two different files are not asked about.
  EXPECT_FALSE(MismoArchivoFundir(resuelta_.string(), escuela_.string()));
  EXPECT_FALSE(MismoArchivoFundir("", ""));
  EXPECT_TRUE(MismoArchivoFundir(resuelta_.string(), (prog_.ruta() / "." / "resuelta.DAT").string()));
}

// A first hour left empty or not a number is asked for on the second page:
// Siguiente stays there with what was typed, the cursor in the box; nothing
// is merged, and Escape then leaves the open timetable as it was.
TEST_F(AsistenteFundir, AFirstHourThatIsNoNumberIsAskedForAndNothingIsMerged) {
  ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
  DatosModificados = 0;
  const std::string archivo = ArchivoDatos;
  const std::string antes = ImagenArchivoDatos();
  const int lineas = NumLineas;
  const struct {
    const char* caso;
    bool segundo;  // the box of the second file
    const char* tecleado;
  } casos[] = {
      {"first hour emptied", false, ""},
      {"letters", true, "x"},
      {"a number with a letter after it", true, "7x"},
      {"a sign alone", false, "-"},
  };
  Elegir(resuelta_, escuela_);
  struct TVisto {
    bool pagina2 = false, foco = false;
    std::string texto;
  };
  std::vector<TVisto> vistos;
  CuandoAsistente([&](TFormAsistenteFundirHorarios& f) {
    QTest::mouseClick(f.BHorario1, Qt::LeftButton);
    QTest::mouseClick(f.BHorario2, Qt::LeftButton);
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
    for (const auto& c : casos) {
      QLineEdit* e = c.segundo ? f.EdCom2 : f.EdCom1;
      e->setFocus();
      e->selectAll();
      QTest::keyClick(e, Qt::Key_Backspace);
      QTest::keyClicks(e, c.tecleado);
      f.BCerrar->setFocus();  // the box left, as a click elsewhere does
      QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
      vistos.push_back({f.isVisible() && f.Panel2->isVisible(), f.focusWidget() == e,
                        e->text().toStdString()});
      // Put right for the next case.
      e->selectAll();
      QTest::keyClicks(e, c.segundo ? "7" : "1");
    }
    QTest::keyClick(&f, Qt::Key_Escape);
  });
  v_->Item("MAsistenteCombinarHorarios2")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(vistos.size(), std::size(casos));
  ASSERT_EQ(ui_.mensajes.size(), std::size(casos));
  for (std::size_t i = 0; i < std::size(casos); ++i) {
    SCOPED_TRACE(casos[i].caso);
    EXPECT_TRUE(vistos[i].pagina2);
    EXPECT_TRUE(vistos[i].foco);
    EXPECT_EQ(vistos[i].texto, casos[i].tecleado);  // kept for correction
    const std::string quien = casos[i].segundo ? "instituto.DAT" : "resuelta.DAT";
    EXPECT_EQ(ui_.mensajes[i].texto,
              "Escriba la hora de comienzo del horario " + quien + ": un número mayor que 0.");
  }
  EXPECT_EQ(AsistenteAbierto(), nullptr);
  EXPECT_EQ(ArchivoDatos, archivo);
  EXPECT_EQ(NumLineas, lineas);
  EXPECT_EQ(ImagenArchivoDatos(), antes);
  EXPECT_EQ(v_->MenuActual(), v_->MenuDatos);
}

// What a label draws: a plain one its whole text, cut at its edge.
QString Dibujado(const QLabel* l) {
  if (const auto* r = dynamic_cast<const plat::EtiquetaRecortada*>(l)) return r->TextoVisible();
  return l->text();
}

// The chosen files are readable on both pages: the path whole where it
// fits, else shortened in the middle with the file's name still at its end;
// the whole path in the tool tip, the wizard within the screen. The one file
// chosen twice is asked about in a real box over the first page, its files
// in sight and the question whole, answered with Enter.
TEST_F(AsistenteFundir, TheChosenFilesCanBeRead) {
  plat::UiQt pantallaReal;
  plat::Ui* previa = plat::InstalarUi(&pantallaReal);
  struct Devolver {
    plat::Ui* ui;
    ~Devolver() { plat::InstalarUi(ui); }
  } devolver{previa};
  const struct {
    const char* caso;
    fs::path carpeta;
    const char* nombre;
  } casos[] = {
      {"corta", "", "combinar.DAT"},
      {"larga",
       fs::path("horarios del curso 2026-2027") / "segunda evaluación revisada por la jefatura de estudios" /
           "copias de seguridad del equipo directivo",
       "horario-2027.DAT"},
  };
  ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const fs::path carpeta = prog_.ruta() / c.carpeta;
    fs::create_directories(carpeta);
    const fs::path archivo = carpeta / c.nombre;
    fs::copy_file(resuelta_, archivo, fs::copy_options::overwrite_existing);
    const QString ruta = QString::fromStdString(archivo.string());
    const QString nombre = QString::fromUtf8(c.nombre);
    const std::string r = ruta.toStdString(), n = nombre.toStdString();
    Elegir(archivo, archivo);
    struct TVista {
      QString texto, dibujado, ayuda;
      int ancho = 0, hueco = 0;
      bool visible = false;
    };
    const auto ver = [](const QLabel* l) {
      const QString d = Dibujado(l);
      return TVista{l->text(),           d, l->toolTip(), l->fontMetrics().horizontalAdvance(d),
                    l->contentsRect().width(), l->isVisible()};
    };
    TVista pagina1[2], pagina2[2], bajoLaCaja[2];
    bool caja = false;
    QString pregunta;
    QRect textoPregunta, huecoPregunta, asistente, marcoCaja, pantalla;
    CuandoAsistente([&](TFormAsistenteFundirHorarios& f) {
      QTest::mouseClick(f.BHorario1, Qt::LeftButton);
      QTest::mouseClick(f.BHorario2, Qt::LeftButton);
      QApplication::processEvents();
      pagina1[0] = ver(f.LHorario11);
      pagina1[1] = ver(f.LHorario12);
      CuandoHaya([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                 [&] {
                   auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                   caja = true;
                   bajoLaCaja[0] = ver(f.LHorario11);
                   bajoLaCaja[1] = ver(f.LHorario12);
                   if (auto* l = m->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                     pregunta = l->text();
                     huecoPregunta = l->contentsRect();
                     textoPregunta = l->fontMetrics().boundingRect(
                         QRect(0, 0, huecoPregunta.width(), 100000),
                         Qt::AlignLeft | Qt::AlignTop | (l->wordWrap() ? Qt::TextWordWrap : 0), pregunta);
                   }
                   marcoCaja = m->frameGeometry();
                   QTest::keyClick(m, Qt::Key_Return);  // yes
                 });
      QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
      QApplication::processEvents();
      pagina2[0] = ver(f.LHorario21);
      pagina2[1] = ver(f.LHorario22);
      asistente = f.frameGeometry();
      pantalla = f.screen()->availableGeometry();
      QTest::mouseClick(f.BCerrar, Qt::LeftButton);
    });
    v_->Item("MAsistenteCombinarHorarios2")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(AsistenteAbierto(), nullptr);
    for (const TVista& v : pagina1) {
      EXPECT_EQ(v.texto.toStdString(), r);  // what the merge reads
      EXPECT_LE(v.ancho, v.hueco) << v.dibujado.toStdString();
      EXPECT_TRUE(v.dibujado == ruta || v.dibujado.contains(QChar(0x2026))) << v.dibujado.toStdString();
      EXPECT_TRUE(v.dibujado.endsWith(QLatin1Char('/') + nombre)) << v.dibujado.toStdString();
      EXPECT_EQ(v.ayuda.toStdString(), r);
    }
    ASSERT_TRUE(caja);
    for (const TVista& v : bajoLaCaja) {
      EXPECT_TRUE(v.visible);
      EXPECT_EQ(v.dibujado, pagina1[0].dibujado);
    }
    EXPECT_NE(pregunta.toStdString().find("(" + r + ")"), std::string::npos) << pregunta.toStdString();
    EXPECT_LE(textoPregunta.width(), huecoPregunta.width());
    EXPECT_LE(textoPregunta.height(), huecoPregunta.height());
    EXPECT_TRUE(pantalla.contains(marcoCaja));
    for (const TVista& v : pagina2) {
      EXPECT_TRUE(v.visible);
      EXPECT_EQ(v.dibujado.toStdString(), n);
      EXPECT_LE(v.ancho, v.hueco);
      EXPECT_EQ(v.ayuda.toStdString(), r);
    }
    EXPECT_TRUE(pantalla.contains(asistente));
  }
}

// What a user saw of the message box the wizard raised.
struct TCajaVista {
  bool vista = false, sobreElAsistente = false, encima = false, visible = false, aceptarPorDefecto = false;
  std::string texto;
};

// Once a message box shows, notes where it stands and answers it with Enter,
// as a user does.
void ResponderCajaConEnter(QWidget* asistente, TCajaVista& v) {
  CuandoHaya([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
             [asistente, &v] {
               auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
               v.vista = true;
               v.texto = caja->text().toStdString();
               v.visible = caja->isVisible();
               // Its window belongs to the wizard's, so it stacks above it.
               v.sobreElAsistente = caja->parentWidget() && caja->parentWidget()->window() == asistente &&
                                    caja->windowHandle() &&
                                    caja->windowHandle()->transientParent() == asistente->windowHandle();
               v.encima = caja->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
               // Enter answers the first button, as on Windows.
               v.aceptarPorDefecto = caja->defaultButton() == caja->button(QMessageBox::Ok);
               QWidget* foco = QApplication::focusWidget();
               QTest::keyClick(foco && foco->window() == caja ? foco : caja, Qt::Key_Return);
             });
}

// The wizard stays on top of the main window: a refusal it raises shows
// above it, not hidden under it, and Enter answers it.
TEST_F(AsistenteFundir, ARefusalShowsAboveTheWizardAndEnterAnswersIt) {
  plat::UiQt pantalla;
  plat::Ui* previa = plat::InstalarUi(&pantalla);
  ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
  DatosModificados = 0;
  const fs::path notas = prog_.ruta() / "notas.DAT";
  ASSERT_TRUE(plat::EscribirArchivo(notas, "esto no es un horario\n"));
  Elegir(resuelta_, notas);
  TCajaVista caja;
  bool respondida = false;
  CuandoAsistente([&](TFormAsistenteFundirHorarios& f) {
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::mouseClick(f.BHorario1, Qt::LeftButton);
    QTest::mouseClick(f.BHorario2, Qt::LeftButton);
    ResponderCajaConEnter(&f, caja);
    QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
    // Back from the box: no other box waits.
    respondida = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) == nullptr;
    if (f.isVisible()) QTest::mouseClick(f.BCerrar, Qt::LeftButton);
  });
  v_->Item("MAsistenteCombinarHorarios2")->trigger();
  QApplication::processEvents();
  plat::InstalarUi(previa);
  ASSERT_TRUE(caja.vista);
  EXPECT_TRUE(caja.visible);
  EXPECT_TRUE(caja.sobreElAsistente);
  EXPECT_TRUE(caja.encima);
  EXPECT_TRUE(caja.aceptarPorDefecto);
  EXPECT_NE(caja.texto.find("Archivo incompatible."), std::string::npos) << caja.texto;
  EXPECT_TRUE(respondida);
  EXPECT_EQ(AsistenteAbierto(), nullptr);
  EXPECT_EQ(v_->MenuActual(), v_->MenuDatos);  // the open timetable kept
}

// A second timetable starting so late that the merged day would run past
// the last hour a day can have is asked about before anything is merged, as
// overlapping hours are: No keeps the wizard on its hours and the open
// timetable; Yes merges, the lessons past the day unplaced, counted and
// listed, one row each.
TEST_F(AsistenteFundir, ADayPastItsLastHourIsAskedAboutFirst) {
  ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
  const fs::path otra = prog_.ruta() / "otra.DAT";
  fs::copy_file(resuelta_, otra);
  const struct {
    const char* caso;
    int respuesta;
    bool combinado;
  } casos[] = {{"No", plat::IDNO, false}, {"Sí", plat::IDYES, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    DatosModificados = 0;
    const std::string archivo = ArchivoDatos, antes = ImagenArchivoDatos();
    Elegir(resuelta_, otra);
    ui_.mensajes.clear();
    bool enHoras = false;
    CuandoAsistente([&](TFormAsistenteFundirHorarios& f) {
      QTest::mouseClick(f.BHorario1, Qt::LeftButton);
      QTest::mouseClick(f.BHorario2, Qt::LeftButton);
      QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
      f.EdCom2->setFocus();
      f.EdCom2->selectAll();
      QTest::keyClicks(f.EdCom2, "18");
      ui_.Responder(c.respuesta);
      QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
      enHoras = f.isVisible() && f.Panel2->isVisible();
      if (enHoras) QTest::keyClick(&f, Qt::Key_Escape);
    });
    int listadas = -1;
    const TCuandoHaya lista([] { return FormQuitadas && FormQuitadas->isVisible(); }, [&listadas] {
      listadas = FormQuitadas->ListBoxQuitadas->count();
      QTest::mouseClick(FormQuitadas->BCancelar, Qt::LeftButton);
    }, "the removed-lessons window");
    v_->Item("MAsistenteCombinarHorarios2")->trigger();
    QApplication::processEvents();
    ASSERT_FALSE(ui_.mensajes.empty());
    EXPECT_NE(ui_.mensajes[0].texto.find("llegaría hasta la hora 23"), std::string::npos) << ui_.mensajes[0].texto;
    EXPECT_EQ(ui_.mensajes[0].flags & 0x0F, plat::MB_YESNO);
    EXPECT_EQ(enHoras, !c.combinado);
    if (!c.combinado) {
      EXPECT_EQ(ui_.mensajes.size(), 1u);
      EXPECT_EQ(ArchivoDatos, archivo);
      EXPECT_EQ(ImagenArchivoDatos(), antes);
      continue;
    }
    EXPECT_EQ(NumHoras, 20);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    const int32_t sinColocar = SesionesSinColocar();
    EXPECT_GT(sinColocar, 0);
    // The summary counts them, and the window lists each lesson once.
    ASSERT_EQ(ui_.mensajes.size(), 2u);
    EXPECT_NE(ui_.mensajes[1].texto.find(" y " + std::to_string(sinColocar) + " sin colocar."), std::string::npos)
        << ui_.mensajes[1].texto;
    int lecciones = 0;
    for (int32_t i = 0; i <= UltimaSesion; ++i)
      lecciones += Sesiones[i].Linea < INDETERMINADO && Sesiones[i].Posicion < 0 && Sesiones[i].PosicionLeccion == 0;
    EXPECT_EQ(listadas, lecciones);
    EXPECT_NE(ui_.mensajes[1].texto.find("Sesiones quitadas: " + std::to_string(lecciones) + "."), std::string::npos)
        << ui_.mensajes[1].texto;
  }
}

// A question whose "Sí" loses lessons or their hours answers No to Enter:
// first hours that overlap, and first hours that run past the last hour of
// a day. Enter on the real box keeps the wizard on its hours, and the open
// timetable as it was.
TEST_F(AsistenteFundir, EnterOnAQuestionThatLosesLessonsAnswersNo) {
  plat::UiQt pantallaReal;
  plat::Ui* previa = plat::InstalarUi(&pantallaReal);
  struct Devolver {
    plat::Ui* ui;
    ~Devolver() { plat::InstalarUi(ui); }
  } devolver{previa};
  ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
  const fs::path otra = prog_.ruta() / "otra.DAT";
  fs::copy_file(resuelta_, otra);
  const struct {
    const char* caso;
    const char* comienzo;  // of the second file; the first starts at 1
    const char* pregunta;
  } casos[] = {
      {"overlapping hours", "1", "ocupan las mismas horas del día (de la 1 a la 6)"},
      {"past the last hour", "18", "llegaría hasta la hora 23"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    DatosModificados = 0;
    const std::string archivo = ArchivoDatos, antes = ImagenArchivoDatos();
    Elegir(resuelta_, otra);
    std::string texto;
    bool caja = false, noPorDefecto = false, enHoras = false;
    // Boxes after the question (those of a merge that went ahead) are
    // answered too, and counted.
    TCajas otras([&caja](QMessageBox&) { return caja; });
    CuandoAsistente([&](TFormAsistenteFundirHorarios& f) {
      QTest::mouseClick(f.BHorario1, Qt::LeftButton);
      QTest::mouseClick(f.BHorario2, Qt::LeftButton);
      QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
      f.EdCom2->setFocus();
      f.EdCom2->selectAll();
      QTest::keyClicks(f.EdCom2, c.comienzo);
      CuandoHaya([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                 [&] {
                   auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                   caja = true;
                   texto = m->text().toStdString();
                   noPorDefecto = m->defaultButton() == m->button(QMessageBox::No);
                   QWidget* foco = QApplication::focusWidget();
                   QTest::keyClick(foco && foco->window() == m ? foco : m, Qt::Key_Return);
                 });
      QTest::mouseClick(f.BSiguiente, Qt::LeftButton);
      enHoras = f.isVisible() && f.Paso == 2 && f.Panel2->isVisible() && f.EdCom2->text() == QString::fromLatin1(c.comienzo);
      if (f.isVisible()) QTest::keyClick(&f, Qt::Key_Escape);
    });
    v_->Item("MAsistenteCombinarHorarios2")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(caja);
    EXPECT_EQ(otras.textos, std::vector<std::string>{});
    EXPECT_NE(texto.find(c.pregunta), std::string::npos) << texto;
    EXPECT_NE(texto.find("¿Desea combinarlos así?"), std::string::npos) << texto;
    EXPECT_TRUE(noPorDefecto);
    EXPECT_TRUE(enHoras);
    EXPECT_EQ(AsistenteAbierto(), nullptr);
    EXPECT_EQ(ArchivoDatos, archivo);
    EXPECT_TRUE(ImagenArchivoDatos() == antes);  // the open timetable as it was
    EXPECT_EQ(v_->MenuActual(), v_->MenuDatos);
  }
}

// The data menu's merge replaces the open timetable: "Cancelar" on its
// "¿Salvar?" keeps the timetable as it is, unsaved, and opens no wizard.
TEST_F(AsistenteFundir, CancelarOnTheSaveQuestionMergesNothing) {
  ASSERT_EQ(AbrirHorario(*v_, escuela_.string(), false), 1);
  const std::string archivo = ArchivoDatos, antes = ImagenArchivoDatos();
  const auto enDisco = fs::last_write_time(escuela_);
  DatosModificados = 1;
  bool visto = false;
  {
    const TCadaVez vigia([] { return AsistenteAbierto() != nullptr; },
                         [&visto] {
                           visto = true;
                           AsistenteAbierto()->reject();
                         });
    ui_.Responder(plat::IDCANCEL);
    v_->Item("MAsistenteCombinarHorarios2")->trigger();
    QApplication::processEvents();
  }
  EXPECT_FALSE(visto);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("ha sido modificado"), std::string::npos) << ui_.mensajes[0].texto;
  EXPECT_EQ(ui_.mensajes[0].flags & 0x0F, plat::MB_YESNOCANCEL);
  EXPECT_EQ(ArchivoDatos, archivo);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(ImagenArchivoDatos(), antes);
  EXPECT_EQ(fs::last_write_time(escuela_), enDisco);
  EXPECT_EQ(v_->MenuActual(), v_->MenuDatos);
}

}  // namespace

}  // namespace prueba_asistente
