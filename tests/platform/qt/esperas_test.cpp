// The waits the window tests use: a box nobody answers, a window that never
// comes, a box made where the last one stood, each failing or answered as
// it must, never hanging.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMessageBox>

#include <chrono>
#include <new>
#include <string>
#include <vector>

#include "tests/Esperas.h"
#include "tests/platform/qt/Entorno.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_esperas {

namespace {

using namespace std::chrono_literals;

class Esperas : public ::testing::Test {
 protected:
  Esperas() { Aplicacion(); }

  // The failures `paso` reports, kept from the test's own.
  template <class F>
  static std::vector<std::string> Fallos(F paso) {
    ::testing::TestPartResultArray fallos;
    {
      const ::testing::ScopedFakeTestPartResultReporter r(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &fallos);
      paso();
    }
    std::vector<std::string> r;
    for (int i = 0; i < fallos.size(); ++i) r.push_back(fallos.GetTestPartResult(i).message());
    return r;
  }
  static bool Dice(const std::string& m, const std::string& t) { return m.find(t) != std::string::npos; }
};

// A box on screen that no one answers fails once its limit has passed, with
// the box's title and text and the step the walk was in, and is closed so
// that the code that showed it goes on.
TEST_F(Esperas, ABoxNobodyAnswersFailsNamingTheBoxAndTheStep) {
  const espera::TLimite corto(1s);
  QMessageBox caja(QMessageBox::Question, QStringLiteral("Morbelan"),
                   QStringLiteral("Archivo actual (instituto) ha sido modificado. ¿Salvar?"),
                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  QElapsedTimer reloj;
  reloj.start();
  const std::vector<std::string> fallos = Fallos([&] {
    SCOPED_TRACE("opening the school afresh");
    caja.exec();
  });
  EXPECT_GE(reloj.elapsed(), 1000);
  EXPECT_FALSE(caja.isVisible());
  ASSERT_EQ(fallos.size(), 1u);
  const std::string& m = fallos[0];
  EXPECT_TRUE(Dice(m, "QMessageBox «Morbelan» \"Archivo actual (instituto) ha sido modificado. ¿Salvar?\""))
      << m;
  EXPECT_TRUE(Dice(m, "opening the school afresh")) << m;
  EXPECT_TRUE(Dice(m, "nobody answered")) << m;
}

// A box that shows while the walk waits for another one names that wait too.
TEST_F(Esperas, ABoxNobodyAnswersNamesTheWaitThatLookedForAnother) {
  const espera::TLimite corto(1s);
  QMessageBox caja(QMessageBox::Information, QStringLiteral("Atención"), QStringLiteral("Hecho."));
  std::string texto;
  const std::vector<std::string> fallos = Fallos([&] {
    ResponderCaja("Horarios combinados", QMessageBox::NoButton, texto);
    caja.exec();
    espera::Ocioso(1500ms);
  });
  EXPECT_TRUE(texto.empty());
  ASSERT_FALSE(fallos.empty());
  bool nombrada = false;
  for (const std::string& m : fallos)
    nombrada = nombrada || (Dice(m, "\"Hecho.\"") && Dice(m, "a box saying \"Horarios combinados\""));
  EXPECT_TRUE(nombrada) << ::testing::PrintToString(fallos);
}

// A window that never comes: the one-shot wait and the wait in place both
// fail at their limit, where they were asked for, naming what they waited for.
TEST_F(Esperas, AWindowThatNeverComesFailsWhereItWasWaitedFor) {
  const espera::TLimite corto(1s);
  bool corrido = false;
  const std::vector<std::string> fallos = Fallos([&] {
    const TCuandoHaya w([] { return false; }, [&] { corrido = true; }, "the generation window");
    EXPECT_FALSE(EsperarHasta([] { return false; }, "the print dialog"));
    espera::Ocioso(100ms);
    EXPECT_TRUE(w.Hecha());
  });
  EXPECT_FALSE(corrido);
  ASSERT_EQ(fallos.size(), 2u) << ::testing::PrintToString(fallos);
  EXPECT_TRUE(Dice(fallos[0] + fallos[1], "for the generation window")) << fallos[0] << fallos[1];
  EXPECT_TRUE(Dice(fallos[0] + fallos[1], "for the print dialog")) << fallos[0] << fallos[1];
  EXPECT_TRUE(Dice(fallos[0] + fallos[1], "no box on screen")) << fallos[0] << fallos[1];
}

// A box made where the last one stood, as the allocator may place it, is a
// new box: answered with the next answer, not taken for the one answered.
TEST_F(Esperas, ANewBoxWhereTheLastOneStoodIsAnswered) {
  const espera::TLimite corto(5s);
  alignas(QMessageBox) unsigned char sitio[sizeof(QMessageBox)];
  TCajas cajas;
  cajas.respuestas = {QMessageBox::No, QMessageBox::Yes};
  std::vector<int> respuestas;
  const std::vector<std::string> fallos = Fallos([&] {
    for (const char* texto : {"¿Salvar?", "¿Salvar otra vez?"}) {
      auto* c = new (sitio) QMessageBox(QMessageBox::Question, QStringLiteral("Morbelan"), QString::fromUtf8(texto),
                                        QMessageBox::Yes | QMessageBox::No);
      respuestas.push_back(c->exec());
      c->~QMessageBox();
    }
  });
  EXPECT_TRUE(fallos.empty()) << ::testing::PrintToString(fallos);
  EXPECT_EQ(cajas.textos, (std::vector<std::string>{"¿Salvar?", "¿Salvar otra vez?"}));
  EXPECT_EQ(respuestas, (std::vector<int>{QMessageBox::No, QMessageBox::Yes}));
}

// A window a wait's callback is working in is not left unanswered, however
// long the callback takes.
TEST_F(Esperas, AWindowTheWalkIsWorkingInIsNotFailed) {
  const espera::TLimite corto(1s);
  QMessageBox caja(QMessageBox::Information, QStringLiteral("Atención"), QStringLiteral("Leída despacio."));
  bool leida = false;
  const std::vector<std::string> fallos = Fallos([&] {
    const TCuandoHaya leer([&] { return espera::Modal<QMessageBox>() == &caja; },
                           [&] {
                             espera::Ocioso(1500ms);
                             leida = true;
                             QTest::keyClick(&caja, Qt::Key_Return);
                           },
                           "the box read slowly");
    caja.exec();
  });
  EXPECT_TRUE(leida);
  EXPECT_TRUE(fallos.empty()) << ::testing::PrintToString(fallos);
}

}  // namespace

}  // namespace prueba_esperas
