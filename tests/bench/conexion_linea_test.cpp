// A line of an option block (a connection of many lines) deleted by
// mistake on a school of crossing sub-groups, the timetable rebuilt, then
// the line put back and the timetable rebuilt again: the other lines of
// the connection keep their lessons where they were, and the line put back
// finds its own starts again.

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/EscuelaCruzada.h"
#include "bench/EscuelasEjemplo.h"
#include "generator/Anfitrion.h"
#include "generator/Choques.h"
#include "generator/Modos.h"
#include "model/Colocar.h"
#include "model/Memoria.h"
#include "model/Regenerar.h"
#include "tests/bench/Banco.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_conexion_linea {
namespace {

bool Real(const TSesion& m) { return m.Linea >= 0 && m.Linea < MaxLineas; }

// Each line's placed starts (sorted), by line id.
std::map<int32_t, std::vector<int32_t>> Inicios() {
  std::map<int32_t, std::vector<int32_t>> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s]) && Sesiones[s].Posicion >= 0) r[LineasAsig[Sesiones[s].Linea].Id].push_back(Sesiones[s].Posicion);
  for (auto& [l, v] : r) std::sort(v.begin(), v.end());
  return r;
}

class ConexionLinea : public Banco {
 protected:
  void SetUp() override {
    Banco::SetUp();
    ASSERT_TRUE(EscuelaCruzada(TFormaCruzada{30, 4, 1}));
    ASSERT_NE(OrganizarEscuela(), 0);
    SolucionCargada = 1;
    ReorganizacionAutomatica = 0;
    SesionesQuitadasRegenerar = [this](const std::vector<int32_t>& p) { listadas_ += static_cast<int>(p.size()); };
    // The generator's place-all run, as the bench's solved school.
    TAnfitrionSinPantalla anfitrion;
    InstalarAnfitrion(&anfitrion);
    GenerarSinVentana("PonerTodas", 1);
    InstalarAnfitrion(nullptr);
    std::string informe;
    ASSERT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  }
  void TearDown() override {
    SesionesQuitadasRegenerar = nullptr;
    Banco::TearDown();
  }
  int listadas_ = 0;
};

// The connection with the most lessons, all placed, and a line of it (not
// its first).
int32_t LineaDelBloqueMayor(int32_t* ncon) {
  std::map<int32_t, std::vector<int32_t>> lineas;
  std::set<int32_t> sueltas;  // connections with a lesson unplaced
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s]) && Sesiones[s].Posicion < 0) sueltas.insert(Sesiones[s].NCon);
  for (int32_t l = 0; l < NumLineas; ++l)
    if (LineasAsig[l].Id != NINGUNO && LineasAsig[l].NCon != NINGUNO && !sueltas.count(LineasAsig[l].NCon))
      lineas[LineasAsig[l].NCon].push_back(l);
  std::map<int32_t, int> lecciones;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Real(Sesiones[s])) ++lecciones[Sesiones[s].NCon];
  int mayor = 0;
  int32_t r = -1;
  for (const auto& [c, v] : lineas)
    if (lecciones[c] > mayor) {
      mayor = lecciones[c];
      r = v[v.size() / 2];
      *ncon = c;
    }
  return r;
}

TEST_F(ConexionLinea, ALineDeletedAndPutBackLeavesItsConnectionWhereItWas) {
  int32_t ncon = -1;
  const int32_t k = LineaDelBloqueMayor(&ncon);
  ASSERT_GE(k, 0);
  int lineasBloque = 0, leccionesBloque = 0;
  for (int32_t l = 0; l < NumLineas; ++l) lineasBloque += LineasAsig[l].NCon == ncon;
  const std::map<int32_t, std::vector<int32_t>> antes = Inicios();
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    leccionesBloque += Real(Sesiones[s]) && Sesiones[s].NCon == ncon && Sesiones[s].Posicion >= 0;
  ASSERT_GE(lineasBloque, 8);
  ASSERT_FALSE(antes.at(LineasAsig[k].Id).empty()) << "the line is placed";
  ASSERT_GT(leccionesBloque, lineasBloque);

  // Ctrl+S on the line: its slot is freed while the sessions still name it.
  const TLineaAsig linea = LineasAsig[k];
  LineaSuprimida(k);
  std::memset(&LineasAsig[k], 0, sizeof LineasAsig[k]);
  TLineaAsig& l = LineasAsig[k];
  l.Id = l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = NINGUNO;
  l.NCon = l.NConFlex = l.NivelCon = NINGUNO;
  SesionesAlDia = 0;
  ASSERT_EQ(Regenerar(), 1);
  std::string informe;
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  std::map<int32_t, std::vector<int32_t>> esperado = antes;
  esperado.erase(linea.Id);
  EXPECT_EQ(Inicios(), esperado) << "a lesson of another line moved or went";
  EXPECT_EQ(listadas_, 0);

  // Ctrl+R: the line is back in its slot.
  LineasAsig[k] = linea;
  SesionesAlDia = 0;
  ASSERT_EQ(Regenerar(), 1);
  EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  EXPECT_EQ(Inicios(), antes) << "the connection is not where it was";
  EXPECT_EQ(listadas_, 0);
}

}  // namespace
}  // namespace prueba_conexion_linea
