// A generation run as one step of the undo history: the whole timetable of
// before the run comes back with one undo, the hand changes made before it
// stay undoable behind it, and redo brings back what the run made.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/Ajustes.h"
#include "model/Colocar.h"
#include "model/DeshacerGeneracion.h"
#include "model/MarcasCambiadas.h"
#include "model/Probar.h"
#include "solutions/Deshacer.h"
#include "tests/EscuelaEdicion.h"

namespace {

using edicion::EscuelaEdicion;

class DeshacerGeneracionTest : public EscuelaEdicion {
 protected:
  void TearDown() override {
    ConfGenerar = TConfGenerar{};
    EscuelaEdicion::TearDown();
  }
  // A move of ring s to `slot` by hand, recorded as one step.
  static void Mover(int32_t s, int32_t slot) {
    const int32_t antes = Sesiones[s].Posicion;
    QuitarSesion(s);
    ASSERT_EQ(PonerSesion(s, slot), 1);
    ASSERT_GT(EmpezarCambio(1), 0);
    AnotarCambio(2, s, -1, slot, antes);
    CerrarCambio();
  }
  // What a place-all run does first: every session built anew, unplaced,
  // the free texts gone.
  static void Reconstruir() {
    InicializarSolucion(1);
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClaves(), 1);
    ASSERT_EQ(NumerarSinComprobaciones(), 1);
    ASSERT_EQ(Apilar(), 1);
  }
  // Every session's start, classroom and teacher, and the free texts'
  // slots.
  static std::vector<std::array<int32_t, 3>> Estado() {
    std::vector<std::array<int32_t, 3>> e;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      e.push_back({Sesiones[s].Posicion, AulaSesion(&Sesiones[s]), ProfesorSesion(&Sesiones[s])});
    for (int i = 0; i < 3; ++i) e.push_back({TextosLibres[i].Posicion, TextosLibres[i].Prof, 0});
    return e;
  }
  // A run that moves line 3's lesson to `slot`, recorded as a generation.
  static bool Generacion(int32_t slot) {
    TGeneracionDeshacible g;
    QuitarSesion(SesionDe(3));
    EXPECT_EQ(PonerSesion(SesionDe(3), slot), 1);
    return g.Anotar();
  }
  void Botones(bool deshacer, bool rehacer) {
    EXPECT_EQ(ui_.botonDeshacer, deshacer);
    EXPECT_EQ(ui_.botonRehacer, rehacer);
    EXPECT_EQ(HayDeshacer(), deshacer);
    EXPECT_EQ(HayRehacer(), rehacer);
  }
  bool Dicho(const std::string& texto) const {
    for (const auto& m : ui_.mensajes)
      if (m.texto.find(texto) != std::string::npos) return true;
    return false;
  }
};

// A hand move, then a run that builds every session anew and places them
// elsewhere (the free text placed before gone with it): one undo gives back
// the timetable of before the run, free text included, the next one takes
// back the hand move; redo does both again.
TEST_F(DeshacerGeneracionTest, ARunIsOneStepAfterTheHandChangesBeforeIt) {
  Colocar(0, 0, 0, 0);
  Colocar(1, 0, 0, 1);
  Colocar(3, 0, 1, 0);
  VaciarTextoLibre(TextosLibres[0]);
  TextosLibres[0].Posicion = static_cast<int16_t>(Hora(4, 5));
  TextosLibres[0].Prof = 2;
  NumTextosLibres = 1;
  const auto inicial = Estado();
  Mover(SesionDe(3), Hora(2, 2));
  const auto trasMover = Estado();
  {
    TGeneracionDeshacible g;
    ASSERT_NO_FATAL_FAILURE(Reconstruir());
    Colocar(0, 0, 3, 0);
    Colocar(0, 1, 4, 0);
    Colocar(2, 0, 1, 2);
    ASSERT_TRUE(g.Anotar());
  }
  const auto generado = Estado();
  ASSERT_NE(generado, trasMover);
  Botones(true, false);

  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Estado(), trasMover);
  EXPECT_EQ(NumTextosLibres, 1);
  SinChoques();
  Botones(true, true);
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Estado(), inicial);
  SinChoques();
  Botones(false, true);
  ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Estado(), trasMover);
  ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Estado(), generado);
  SinChoques();
  Botones(true, false);
  // Undone again, and a hand change then: the run can no longer be redone.
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Estado(), trasMover);
  Mover(SesionDe(1), Hora(3, 3));
  Botones(true, false);
  EXPECT_EQ(RehacerPaso(), 0);
}

// Runs that record no step: one that changed nothing the user sees, one
// made for a hand change that records it with itself (the displaced
// lessons placed again after a paste), one without a timetable loaded.
// The hand move before them stays the one undo takes back.
TEST_F(DeshacerGeneracionTest, SomeRunsRecordNoStep) {
  const struct {
    const char* nombre;
    std::function<void()> antes;
    bool mueve;
  } casos[] = {
      {"nothing changed", [] {}, false},
      {"within a hand change", [] {}, true},
      {"no timetable loaded", [] { SolucionCargada = 0; }, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    TearDown();
    SetUp();
    Colocar(3, 0, 1, 0);
    Mover(SesionDe(3), Hora(2, 2));
    const auto trasMover = Estado();
    c.antes();
    {
      std::optional<TGeneracionEnCambio> enCambio;
      if (std::string(c.nombre) == "within a hand change") enCambio.emplace();
      TGeneracionDeshacible g;
      if (c.mueve) {
        QuitarSesion(SesionDe(3));
        ASSERT_EQ(PonerSesion(SesionDe(3), Hora(4, 4)), 1);
      }
      EXPECT_FALSE(g.Anotar());
    }
    SolucionCargada = 1;
    EXPECT_EQ(HistoriaDeshacer->Posicion, 1);
    EXPECT_FALSE(EsPasoGeneracion(1));
    if (!c.mueve) {
      EXPECT_EQ(Estado(), trasMover);
    }
  }
}

// The week's hours changed since the run: its timetable cannot come back,
// the user is told and nothing changes; with the hours as they were, it
// can. The same for redo.
TEST_F(DeshacerGeneracionTest, AnotherWeekRefusesTheStep) {
  Colocar(3, 0, 1, 0);
  const auto antes = Estado();
  ASSERT_TRUE(Generacion(Hora(2, 2)));
  const auto despues = Estado();
  NumHoras = 7;
  EXPECT_EQ(DeshacerPaso(), 0);
  EXPECT_TRUE(Dicho("No se puede deshacer la generaci"));
  EXPECT_EQ(Estado(), despues);
  Botones(true, false);
  NumHoras = 6;
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Estado(), antes);
  ui_.mensajes.clear();
  NumHoras = 7;
  EXPECT_EQ(RehacerPaso(), 0);
  EXPECT_TRUE(Dicho("No se puede rehacer la generaci"));
  EXPECT_EQ(Estado(), antes);
  NumHoras = 6;
  ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Estado(), despues);
  SinChoques();
}

// Ten runs in a row: the timetables of the last eight are kept, so eight
// undos go back run by run and the ninth has nothing left; redo goes
// forward to the last one.
TEST_F(DeshacerGeneracionTest, OnlyTheLastRunsComeBack) {
  Colocar(3, 0, 0, 0);
  std::vector<std::vector<std::array<int32_t, 3>>> estados{Estado()};
  for (int k = 1; k <= 10; ++k) {
    ASSERT_TRUE(Generacion(Hora(k % 5, k / 5 + 1)));
    estados.push_back(Estado());
  }
  int deshechas = 0;
  while (HayDeshacer() && deshechas < 20) {
    ASSERT_EQ(DeshacerPaso(), 1);
    ++deshechas;
    EXPECT_EQ(Estado(), estados[estados.size() - 1 - static_cast<std::size_t>(deshechas)]);
    SinChoques();
  }
  EXPECT_EQ(deshechas, 8);
  Botones(false, true);
  for (int k = 0; k < 8; ++k) ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Estado(), estados.back());
  Botones(true, false);
}

// An "x" set, under the classic generation, where a lesson stood before
// the run: undoing the run gives back the marks the lessons of then were
// judged against, so the look that follows takes the lesson out.
TEST_F(DeshacerGeneracionTest, AMarkSetSinceTheRunForbidsTheTimetableGivenBack) {
  ConfGenerar.Prohibiciones = 1;
  ConfGenerar.GeneracionAvanzada = 0;
  Colocar(3, 0, 1, 0);
  AnotarMarcas();
  ASSERT_TRUE(Generacion(Hora(2, 2)));
  const int32_t p = Sesiones[SesionDe(3)].Prof;
  Profes[p].Marcas[Hora(1, 0)] = 'x';
  EXPECT_FALSE(MarcasAlHorario()) << "nothing stands under it now";
  ASSERT_EQ(DeshacerPaso(), 1);
  ASSERT_EQ(Sesiones[SesionDe(3)].Posicion, Hora(1, 0));
  EXPECT_TRUE(MarcasAlHorario());
  EXPECT_EQ(Sesiones[SesionDe(3)].Posicion, -1);
  SinChoques();
}

}  // namespace
