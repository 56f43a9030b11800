// A subject line suppressed on the solved sample school, the sessions
// rebuilt: the suppression is one undo step. Deshacer gives the line back
// and its lessons their starts, classrooms and flags, Rehacer takes it out
// again; a lesson whose hour was taken since by a change that wrote no step
// stays out and is listed, the others come back. The data side (the
// frame's rows) is stood in for by the model's lines: the window journey
// drives the real one.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "model/Claves.h"
#include "model/Memoria.h"
#include "model/Probar.h"
#include "model/Regenerar.h"
#include "model/SupresionDeshacer.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "solutions/Deshacer.h"
#include "storage/Archivo.h"
#include "tests/Lecciones.h"
#include "tests/MarcasProhibidas.h"
#include "tests/generator/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace gentest::prueba_deshacer_supresion {
namespace {

std::string Texto(const char* campo, std::size_t n) { return std::string(plat::TextoCampo(campo, n)); }

// A line as the user reads it: its slot may change when it comes back.
std::string Nombre(const TLineaAsig& l) {
  return Texto(l.Asig, sizeof l.Asig) + "|" + Texto(l.Grup, sizeof l.Grup) + "|" + Texto(l.Prof, sizeof l.Prof);
}

// Every placed lesson unit: its line, start, length, group, teacher,
// classroom and fixed and marked flags.
std::multiset<std::string> Estado() {
  std::multiset<std::string> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x) || x.Posicion < 0) continue;
    r.insert(Nombre(LineasAsig[x.Linea]) + "|" + std::to_string(x.Posicion) + "|" + std::to_string(x.Duracion) +
             "|" + Abrev(Grupos, NumGrupos, GrupoSesion(&x)) + "|" + Abrev(Profes, NumProfes, ProfesorSesion(&x)) +
             "|" + Abrev(Aulas, NumAulas, AulaSesion(&x)) + "|" + std::to_string(x.Flags & SES_FLAGS_GUARDADOS));
  }
  return r;
}

std::multiset<std::string> SinLinea(const std::multiset<std::string>& e, const std::string& linea) {
  std::multiset<std::string> r;
  for (const std::string& x : e)
    if (x.rfind(linea + "|", 0) != 0) r.insert(x);
  return r;
}

// The placed lessons that must stand in a classroom chosen among their
// line's and stand in none.
int SinAula() {
  int n = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    n += Real(x) && x.Posicion >= 0 && x.Aula == INDETERMINADO && AulaSesion(&x) < 0;
  }
  return n;
}

// A line as the data module frees it.
void Liberar(int32_t k) {
  LineaSuprimida(k);
  TLineaAsig& l = LineasAsig[k];
  std::memset(&l, 0, sizeof l);
  l.Id = l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = NINGUNO;
  l.NCon = l.NConFlex = l.NivelCon = NINGUNO;
}

// The placed lessons of slot k, each alone in its ring.
std::vector<int32_t> Lecciones(int32_t k) {
  std::vector<int32_t> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == k && Sesiones[s].Posicion >= 0) r.push_back(s);
  return r;
}

// A line of no connection, all its lessons placed (two or more), each one
// unit alone in its ring, whose classroom is chosen among several
// (`varias`) or is one.
int32_t Linea(bool varias) {
  for (int32_t l = 0; l < NumLineas; ++l) {
    const TLineaAsig& a = LineasAsig[l];
    if (a.Id == NINGUNO || !a.Asig[0] || a.NCon != NINGUNO || a.NConFlex != NINGUNO || a.Prof[0] == '*') continue;
    if (varias != (a.IdAula == INDETERMINADO)) continue;
    int puestas = 0, sueltas = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea == l)
        (Sesiones[s].Posicion >= 0 && UltimaSesionConexion(s) == s && Sesiones[s].AnchoLeccion <= 1 ? puestas
                                                                                                      : sueltas) += 1;
    if (puestas >= 2 && sueltas == 0) return l;
  }
  return -1;
}

class DeshacerSupresion : public Generador {
 protected:
  void SetUp() override {
    Generador::SetUp();
    ASSERT_TRUE(CargarArchivoDatos(MORBELAN_EJEMPLO_RESUELTO));
    SolucionCargada = 1;
    ReorganizacionAutomatica = 0;
    VaciarHistoriaDeshacer();
    ASSERT_EQ(ComprobarSinChoques(), 0);
    ASSERT_EQ(SinAula(), 0);
    // The data frame as the program installs it, on the model's lines.
    LineasDeshacer.reponer = [](const std::vector<std::string>&, const TLineaAsig& registro) {
      for (int32_t k = 0; k < MaxLineas; ++k)
        if (LineasAsig[k].Id == NINGUNO) {
          LineasAsig[k] = registro;
          LineasAsig[k].Id = k;
          NumLineas = std::max(NumLineas, k + 1);
          return k;
        }
      return -1;
    };
    LineasDeshacer.quitar = [](int32_t linea, std::vector<std::string>* campos) {
      if (campos) *campos = {"fila"};
      Liberar(linea);
      return true;
    };
    LineasDeshacer.alHorario = [] { return Regenerar() == 1; };
    SesionesQuitadasRegenerar = [this](const std::vector<int32_t>& v) {
      for (int32_t s : v) listadas_.push_back(Nombre(LineasAsig[Sesiones[s].Linea]));
    };
  }
  void TearDown() override {
    LineasDeshacer = {};
    SesionesQuitadasRegenerar = nullptr;
    Generador::TearDown();
  }
  // Ctrl+S on slot k and the rebuild that follows.
  static void Suprimir(int32_t k) {
    SupresionPendiente(k, LineasAsig[k], {"fila"});
    Liberar(k);
    ASSERT_EQ(Regenerar(), 1);
  }
  void Sano() {
    EXPECT_EQ(ComprobarSinChoques(), 0);
    EXPECT_TRUE(SesionesEnMarcaProhibida().empty());
    EXPECT_EQ(SinAula(), 0);
  }
  // Whether some message shown since `desde` says `texto`.
  bool Dicho(std::size_t desde, const std::string& texto) const {
    for (std::size_t k = desde; k < ui_.mensajes.size(); ++k)
      if (ui_.mensajes[k].texto.find(texto) != std::string::npos) return true;
    return false;
  }
  plat::UiDePrueba ui_;
  std::vector<std::string> listadas_;
};

TEST_F(DeshacerSupresion, UndoGivesTheLineAndItsLessonsBackAndRedoTakesThemOutAgain) {
  const int32_t k = Linea(true);
  ASSERT_GE(k, 0) << "a line of several classrooms";
  const std::string linea = Nombre(LineasAsig[k]);
  // One of its lessons fixed: the flag comes back with it.
  Sesiones[Lecciones(k).front()].Flags |= SES_FIJA;
  const std::multiset<std::string> antes = Estado();
  ASSERT_NO_FATAL_FAILURE(Suprimir(k));
  EXPECT_EQ(Estado(), SinLinea(antes, linea));
  ASSERT_TRUE(HayDeshacer()) << "the suppression is no undo step";
  EXPECT_FALSE(DeshacerEsGeneracion());
  // Deshacer, Rehacer, Deshacer: each step gives back what it took.
  const struct {
    const char* paso;
    int (*hacer)();
    bool conLinea;
  } pasos[] = {{"Deshacer", DeshacerPaso, true}, {"Rehacer", RehacerPaso, false}, {"Deshacer again", DeshacerPaso, true}};
  for (const auto& p : pasos) {
    SCOPED_TRACE(p.paso);
    ASSERT_EQ(p.hacer(), 1);
    EXPECT_EQ(Estado(), p.conLinea ? antes : SinLinea(antes, linea));
    Sano();
    EXPECT_EQ(HayRehacer(), p.conLinea);
  }
  EXPECT_TRUE(listadas_.empty());
  // It was the one step.
  EXPECT_FALSE(HayDeshacer());
}

TEST_F(DeshacerSupresion, ALessonWhoseHourWasTakenSinceStaysOutAndIsListed) {
  const int32_t k = Linea(false);
  ASSERT_GE(k, 0) << "a line of one classroom";
  const std::string linea = Nombre(LineasAsig[k]);
  const int32_t grupo = LineasAsig[k].IdGrupo;
  const int32_t duracion = Sesiones[Lecciones(k).front()].Duracion;
  const std::multiset<std::string> antes = Estado();
  ASSERT_NO_FATAL_FAILURE(Suprimir(k));
  // A lesson of the same group moved by a change that wrote no step (a
  // permutation) into one of the hours the line left.
  int32_t movida = -1, hora = -1;
  std::vector<int32_t> horas;
  for (const std::string& x : antes)
    if (x.rfind(linea + "|", 0) == 0) horas.push_back(std::atoi(x.c_str() + linea.size() + 1));
  for (int32_t s = 0; s <= UltimaSesion && movida < 0; ++s) {
    const TSesion& m = Sesiones[s];
    if (!Real(m) || m.Posicion < 0 || GrupoSesion(&m) != grupo || m.NCon != NINGUNO || UltimaSesionConexion(s) != s ||
        m.Duracion != duracion || (m.Flags & SES_FIJA))
      continue;
    for (int32_t h : horas) {
      const int32_t desde = m.Posicion;
      QuitarSesion(s);
      if (ComprobarCelda(&Sesiones[s], h) == 1 && PonerSesion(s, h)) {
        movida = s;
        hora = h;
        break;
      }
      PonerSesion(s, desde);
    }
  }
  ASSERT_GE(movida, 0) << "no lesson of the group fits an hour the line left";
  const std::multiset<std::string> permutado = Estado();
  Sano();
  ASSERT_EQ(DeshacerPaso(), 1);
  Sano();
  // The line is back with every lesson but the one whose hour is taken.
  std::multiset<std::string> esperado = permutado;
  for (const std::string& x : antes)
    if (x.rfind(linea + "|", 0) == 0 && std::atoi(x.c_str() + linea.size() + 1) != hora) esperado.insert(x);
  EXPECT_EQ(Estado(), esperado);
  EXPECT_EQ(listadas_, std::vector<std::string>{linea});
  EXPECT_TRUE(Dicho(0, "ya no caben donde estaban"));
  // Rehacer takes out what came back; the moved lesson stays.
  ASSERT_EQ(RehacerPaso(), 1);
  EXPECT_EQ(Estado(), permutado);
  Sano();
}

// A step that cannot be replayed is refused with a message and changes
// nothing; it stays to be replayed once it can.
TEST_F(DeshacerSupresion, AStepThatCannotBeReplayedChangesNothing) {
  const int32_t k = Linea(false);
  ASSERT_GE(k, 0);
  const std::string linea = Nombre(LineasAsig[k]);
  const std::multiset<std::string> antes = Estado();
  ASSERT_NO_FATAL_FAILURE(Suprimir(k));
  const std::multiset<std::string> sinLinea = Estado();
  const auto reponer = LineasDeshacer.reponer;
  const auto alHorario = LineasDeshacer.alHorario;
  const auto lineas = [] {
    int n = 0;
    for (int32_t l = 0; l < MaxLineas; ++l) n += LineasAsig[l].Id != NINGUNO;
    return n;
  };
  const int enUso = lineas();
  const struct {
    const char* caso;
    bool sinFila;  // no line slot, or the table refused the row
    const char* dicho;
  } casos[] = {{"the row cannot come back", true, "No se puede deshacer la supresi"},
               // The data have errors: the frame told the user itself.
               {"the data cannot reach the timetable", false, nullptr}};
  const std::string datosSinLinea = ImagenArchivoDatos(false);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    if (c.sinFila) {
      LineasDeshacer.reponer = [](const std::vector<std::string>&, const TLineaAsig&) { return -1; };
    } else {
      // As the frame finds the errors: the names resolved and the
      // connections laid out with the line back, the errors noted.
      LineasDeshacer.alHorario = [] {
        ClavesPendientes = 1;
        AsignaClaves();
        HayErrores = 1;
        return false;
      };
    }
    const std::size_t desde = ui_.mensajes.size();
    EXPECT_EQ(DeshacerPaso(), 0);
    EXPECT_EQ(Estado(), sinLinea);
    EXPECT_EQ(HayErrores, 0);
    EXPECT_TRUE(ImagenArchivoDatos(false) == datosSinLinea) << "the data as the file would hold them";
    EXPECT_EQ(lineas(), enUso) << "the line stays out of the data";
    EXPECT_TRUE(HayDeshacer());
    EXPECT_FALSE(HayRehacer());
    if (c.dicho) {
      EXPECT_TRUE(Dicho(desde, c.dicho));
    }
    LineasDeshacer.reponer = reponer;
    LineasDeshacer.alHorario = alHorario;
  }
  ASSERT_EQ(DeshacerPaso(), 1);
  EXPECT_EQ(Estado(), antes);
  {
    SCOPED_TRACE("the data cannot reach the timetable: redo");
    const std::string datos = ImagenArchivoDatos(false);
    LineasDeshacer.alHorario = [] {
      ClavesPendientes = 1;
      AsignaClaves();
      HayErrores = 1;
      return false;
    };
    EXPECT_EQ(RehacerPaso(), 0);
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(HayErrores, 0);
    EXPECT_TRUE(ImagenArchivoDatos(false) == datos) << "the data as the file would hold them";
    EXPECT_TRUE(HayRehacer());
    LineasDeshacer.alHorario = alHorario;
  }
  // A line changed since is no longer the one the step suppresses.
  for (int32_t l = 0; l < MaxLineas; ++l)
    if (LineasAsig[l].Id != NINGUNO && Nombre(LineasAsig[l]) == linea) LineasAsig[l].IdGrupo = NINGUNO;
  const std::size_t desde = ui_.mensajes.size();
  EXPECT_EQ(RehacerPaso(), 0);
  EXPECT_TRUE(Dicho(desde, "No se puede rehacer la supresi"));
  EXPECT_EQ(lineas(), enUso + 1);
  EXPECT_TRUE(HayRehacer());
}

}  // namespace
}  // namespace gentest::prueba_deshacer_supresion
