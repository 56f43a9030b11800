// Writes on a failing disk, walked in the real main window on the solved
// sample school: a teacher's timetable printed to a PDF file from the print
// dialog and saved as a PDF from the preview over an older PDF, on a full
// and on a read-only disk (the older file stays, the message box says why
// and is closed by Enter), then on the good disk; and the autosave, which
// waits while a dialog is open and tells a failing disk once.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/Archivos.h"
#include "platform/qt/Informes.h"
#include "platform/qt/TraduccionQt.h"
#include "platform/qt/UiQt.h"
#include "printing/qt/SelecImprimir.h"
#include "shell/respaldo.h"
#include "solutions/soluc.h"
#include "storage/Archivo.h"
#include "storage/Principal.h"
#include "tests/Esperas.h"
#include "tests/Pdf.h"
#include "tests/app/RecorridoEjemplo.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_escrituras_recorrido {

namespace fs = std::filesystem;

namespace {

std::string S(const QString& q) { return q.toStdString(); }

std::string Leer(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> Archivos(const fs::path& carpeta) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(carpeta)) r.push_back(e.path().filename().string());
  std::sort(r.begin(), r.end());
  return r;
}

using espera::Modal;
using espera::Ocioso;

// The key pressed where the keyboard is in the active modal window.
void Tecla(QWidget* ventana, Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
  QWidget* foco = QApplication::focusWidget();
  QTest::keyClick(foco && foco->window() == ventana ? foco : ventana, tecla, mod);
}

// Ctrl and a key, as the window the user is in receives it (its shortcuts
// answer it).
void Atajo(QWidget* ventana, Qt::Key tecla) {
  QTest::keyClick(ventana->windowHandle(), tecla, Qt::ControlModifier);
}

// Enter in a file name typed whole: the list of names the field suggests
// as it is typed is closed with Escape first, as a user leaves it.
void Confirmar(QLineEdit* nombre) {
  if (QWidget* lista = QApplication::activePopupWidget()) QTest::keyClick(lista, Qt::Key_Escape);
  QTest::keyClick(nombre, Qt::Key_Return);
}

// Every message box the program tells something in while it watches (a
// question, with its Yes button, is left to whoever answers it).
struct TAvisos : TCajas {
  TAvisos() : TCajas([](QMessageBox& c) { return c.button(QMessageBox::Yes) == nullptr; }) {}
};

class Escrituras : public TRecorridoEjemplo {
 protected:
  Escrituras() : TRecorridoEjemplo("test_escrituras_recorrido") { resuelto_ = true; }
  void SetUp() override {
    static const bool traducido = [] {
      plat::CargarTraduccionesQt(AplicacionDePrueba("test_escrituras_recorrido"));
      return true;
    }();
    (void)traducido;
    motor_ = &plat::InstalarInformesQt();
    ASSERT_NO_FATAL_FAILURE(TRecorridoEjemplo::SetUp());
    previa_ = plat::InstalarUi(&pantalla_);
  }
  void TearDown() override {
    plat::InstalarUi(previa_);
    plat::informe::InstalarMotorInformes(nullptr);
    TRecorridoEjemplo::TearDown();
  }

  // The teacher tab of the solution frame, clicked into as a user does.
  void PestanaProfesor() {
    auto* soluc = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
    ASSERT_NE(soluc, nullptr);
    soluc->PageControl->setCurrentWidget(soluc->TabProfe);
    QApplication::processEvents();
    QWidget* rejilla = soluc->Rejilla(soluc->Vista.TipoHorario);
    rejilla->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (v_->PanelSBSoluc->isHidden()) emit qApp->focusChanged(v_.get(), rejilla);
    QApplication::processEvents();
  }

  plat::UiQt pantalla_;
  plat::Ui* previa_ = nullptr;
  plat::TMotorInformesQt* motor_ = nullptr;
};

// In the preview, Ctrl+P, "Imprimir a archivo (PDF)" chosen in the print
// dialog, the file's name typed, Enter, and Yes to replacing the file;
// then Ctrl+S, the name typed in the save dialog, Enter, Yes again. Each
// attempt on a full and on a read-only disk keeps the older PDF whole,
// leaves no temporary file and says why in a box closed by Enter; on the
// good disk both write a whole PDF and say nothing.
TEST_F(Escrituras, APdfOnAFailingDiskKeepsTheOlderFileAndSaysWhy) {
  const fs::path carpeta = prog_ / "pdf";
  fs::create_directories(carpeta);
  const fs::path pdf = carpeta / "profesores.pdf";
  const std::string anterior = "%PDF-1.4 el horario de ayer\n";
  std::optional<plat::DiscoFallido> disco;

  struct Intento {
    std::string camino;
    bool vistaAbierta = false, dialogo = false, pregunta = false;
    std::vector<std::string> mensajes;
  };

  // One attempt along `camino`, "imprimir" or "guardar", from an open preview.
  const auto intentar = [&](plat::TQRPreview& vista, const std::string& camino, Intento& r) {
    r.camino = camino;
    // Yes to replacing the file, in the print dialog's or the save
    // dialog's question, read as the box asking it.
    CuandoHaya([] { return Modal<QMessageBox>() && Modal<QMessageBox>()->button(QMessageBox::Yes); },
               [&r] {
                 QMessageBox* c = Modal<QMessageBox>();
                 r.pregunta = true;
                 QTest::mouseClick(c->button(QMessageBox::Yes), Qt::LeftButton);
               },
               "the question about replacing the file");
    if (camino == "imprimir") {
      CuandoHaya([] { return Modal<QPrintDialog>() != nullptr; }, [&] {
        auto* d = Modal<QPrintDialog>();
        r.dialogo = true;
        auto* impresoras = d->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("filename"));
        if (!impresoras || !nombre) {
          ADD_FAILURE() << "the print dialog has no printer list or file name";
          return d->reject();
        }
        impresoras->setFocus(Qt::TabFocusReason);
        QTest::keyClick(impresoras, Qt::Key_End);
        EXPECT_EQ(S(impresoras->currentText()), "Imprimir a archivo (PDF)");
        QTest::mouseClick(nombre, Qt::LeftButton);
        QTest::keyClick(nombre, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(nombre, QString::fromStdString(pdf.string()));
        Confirmar(nombre);
      }, "the print dialog");
      Atajo(&vista, Qt::Key_P);
    } else {
      CuandoHaya([] { return Modal<QFileDialog>() != nullptr; }, [&] {
        auto* d = Modal<QFileDialog>();
        r.dialogo = true;
        auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nombre) {
          ADD_FAILURE() << "the save dialog has no file name";
          return d->reject();
        }
        // The name pasted whole (typed, the field's suggestions would take
        // the keys meant for it).
        nombre->setFocus(Qt::TabFocusReason);
        nombre->setText(QString::fromStdString(pdf.string()));
        Confirmar(nombre);
      }, "the save dialog");
      Atajo(&vista, Qt::Key_S);
    }
  };

  const struct {
    const char* nombre;
    int err;
    const char* motivo;
  } discos[] = {{"Full", ENOSPC, "el disco está lleno"},
                {"ReadOnly", EROFS, "el disco es de solo lectura"},
                {"Good", 0, nullptr}};
  TAvisos cajas;
  CuandoHaya([] { return FormSelecImprimir && Modal<QDialog>() == FormSelecImprimir; },
             [] { Tecla(FormSelecImprimir, Qt::Key_Return); });
  CuandoHaya([] { return Modal<plat::TQRPreview>() != nullptr; }, [&] {
    auto* vista = Modal<plat::TQRPreview>();
    // The preview is left with Escape also when a check stops the walk.
    const struct Salir {
      plat::TQRPreview* v;
      ~Salir() { Tecla(v, Qt::Key_Escape); }
    } salir{vista};
    for (const auto& d : discos) {
      for (const char* camino : {"imprimir", "guardar"}) {
        SCOPED_TRACE(std::string(d.nombre) + " " + camino);
        if (d.err) {
          std::ofstream(pdf, std::ios::binary) << anterior;
          disco.emplace(carpeta, d.err);
        }
        // Without a window manager a closed dialog leaves no window active:
        // the preview is brought back as one would bring it back.
        vista->activateWindow();
        EXPECT_TRUE(espera::Activa(vista));
        const std::size_t antes = cajas.textos.size();
        Intento r;
        intentar(*vista, camino, r);
        disco.reset();
        r.mensajes.assign(cajas.textos.begin() + static_cast<std::ptrdiff_t>(antes), cajas.textos.end());
        EXPECT_TRUE(r.dialogo);
        EXPECT_TRUE(r.pregunta);
        EXPECT_EQ(Archivos(carpeta), std::vector<std::string>{"profesores.pdf"});
        if (d.err) {
          EXPECT_EQ(Leer(pdf), anterior);
          ASSERT_EQ(r.mensajes.size(), 1u);
          EXPECT_NE(r.mensajes[0].find("No se puede escribir el archivo " + pdf.string() + ": " +
                                       d.motivo + ". El archivo anterior se conserva."),
                    std::string::npos)
              << r.mensajes[0];
          EXPECT_EQ(r.mensajes[0].find("carpeta"), std::string::npos) << r.mensajes[0];
        } else {
          EXPECT_TRUE(r.mensajes.empty());
          EXPECT_EQ(pdf::LeerInfo(pdf).paginas, vista->NumPaginas());
          const std::string texto = pdf::Texto(pdf);
          EXPECT_NE(texto.find(plat::Win1252AUtf8(std::string(plat::TextoCampo(Profes[0].Abrev)))),
                    std::string::npos)
              << texto.substr(0, 400);
          std::ofstream(pdf, std::ios::binary) << anterior;
        }
        // Back in the preview, which the keyboard is in again.
        EXPECT_EQ(Modal<plat::TQRPreview>(), vista);
      }
    }
  });
  ASSERT_NO_FATAL_FAILURE(PestanaProfesor());
  v_->Item("MImprimir")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(cajas.textos.size(), 4u);
}

// The backup settings dialog held open while three intervals pass: no copy
// is written inside it (a dialog's event loop is no idle time of the
// program); closed with Escape, the copy comes on the first idle moment.
TEST_F(Escrituras, NoAutosaveWhileADialogIsOpenAndOneAfterItCloses) {
  const fs::path copia = RutaRespaldo();
  ASSERT_EQ(copia.parent_path(), archivo_.parent_path());
  ASSERT_FALSE(fs::exists(copia));
  int64_t ahora = v_->RelojRespaldo->UltimoSalvado;
  v_->Ahora = [&ahora] { return ahora; };
  bool visto = false, escritaDentro = false;
  CuandoHaya([] { return Modal<TFormRespaldo>() != nullptr; }, [&] {
    auto* d = Modal<TFormRespaldo>();
    visto = true;
    for (int i = 0; i < 3; ++i) {
      ahora += 601;
      Ocioso();
      escritaDentro = escritaDentro || fs::exists(copia);
    }
    Tecla(d, Qt::Key_Escape);
  });
  v_->Item("MCopiaSeguridad")->trigger();
  EXPECT_TRUE(visto);
  EXPECT_FALSE(escritaDentro);
  EXPECT_FALSE(fs::exists(copia));
  Ocioso();
  ASSERT_TRUE(fs::exists(copia));
  EXPECT_EQ(Leer(copia), ImagenArchivoDatos());
}

// The autosave on a full and on a read-only disk, interval after interval,
// from a copy written on the good disk: one message box, left open for two more intervals without another one
// stacking on it, closed by Enter; the next failures are quiet; once the
// disk works the copy is written, and a new failure is told again, once.
// The older copy stays whole while the disk fails.
TEST_F(Escrituras, AFailingAutosaveIsToldOnceUntilACopyIsWritten) {
  const fs::path copia = RutaRespaldo();
  int64_t ahora = v_->RelojRespaldo->UltimoSalvado;
  v_->Ahora = [&ahora] { return ahora; };
  const struct {
    const char* nombre;
    int err;
    const char* motivo;
  } fallos[] = {{"Full", ENOSPC, "el disco está lleno"},
                {"ReadOnly", EROFS, "el disco es de solo lectura"}};
  for (const auto& f : fallos) {
    SCOPED_TRACE(f.nombre);
    { std::ofstream(copia, std::ios::binary) << "copia anterior"; }
    TAvisos cajas;
    std::optional<plat::DiscoFallido> disco;
    // The user reads the box for two intervals before closing it.
    cajas.alAbrir = [&] {
      for (int i = 0; i < 2; ++i) {
        ahora += 601;
        Ocioso();
      }
    };
    const struct Paso {
      bool falla;
      std::size_t cajas;
      bool escrita;
    } pasos[] = {{false, 0, true}, {true, 1, false}, {true, 1, false}, {true, 1, false},
                 {false, 1, true},  {true, 2, false}, {true, 2, false}};
    int n = 0;
    for (const Paso& p : pasos) {
      SCOPED_TRACE(++n);
      const std::string antes = Leer(copia);
      if (p.falla) disco.emplace(copia.parent_path(), f.err);
      ahora += 601;
      Ocioso();
      disco.reset();
      // A box still open is left to the next moment of idle time.
      for (int i = 0; i < 20 && QApplication::activeModalWidget(); ++i) Ocioso();
      EXPECT_EQ(cajas.textos.size(), p.cajas);
      EXPECT_EQ(Leer(copia), p.escrita ? ImagenArchivoDatos() : antes);
    }
    for (const std::string& t : cajas.textos) {
      EXPECT_NE(t.find(copia.string()), std::string::npos) << t;
      EXPECT_NE(t.find(f.motivo), std::string::npos) << t;
    }
    EXPECT_EQ(std::count_if(fs::directory_iterator(copia.parent_path()), {},
                            [](const fs::directory_entry& e) {
                              return e.path().filename().string().find(".tmp") != std::string::npos;
                            }),
              0);
  }
}

}  // namespace

}  // namespace prueba_escrituras_recorrido
