// Hand moves on the solved sample school that displace lessons of several
// classrooms (GIM*, LAB*, TALLER*), then a data change that rebuilds the
// sessions, then Deshacer to the first move and Rehacer to the last and
// back: after every step no clash, no lesson placed without a classroom,
// none on a mark that forbids it, and the lessons as the step gives them
// back (starts, classrooms, fixed and marked flags), or a refusal that
// changed nothing.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "model/Ajustes.h"
#include "model/Anillo.h"
#include "model/Cadenas.h"
#include "model/Memoria.h"
#include "model/Probar.h"
#include "model/Regenerar.h"
#include "platform/text/Texto.h"
#include "solutions/Deshacer.h"
#include "solutions/PonerEditada.h"
#include "solutions/Vista.h"
#include "storage/Archivo.h"
#include "tests/Lecciones.h"
#include "tests/MarcasProhibidas.h"
#include "tests/generator/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace gentest::prueba_deshacer_datos {
namespace {

std::string Texto(const char* campo, std::size_t n) { return std::string(plat::TextoCampo(campo, n)); }

// The line's classroom patterns.
std::vector<std::string> Patrones(int32_t l) {
  std::vector<std::string> r;
  for (const auto& a : LineasAsig[l].Aula)
    if (a[0]) r.push_back(Texto(a, sizeof a));
  return r;
}

// A placed lesson alone in its ring and block, neither fixed nor in a
// connection: one a hand move may displace, or drag.
bool Suelta(int32_t s) {
  const TSesion& x = Sesiones[s];
  return Real(x) && x.Posicion >= 0 && x.ColumnaBloque == 0 && x.PosicionLeccion == 0 && x.AnchoLeccion <= 1 &&
         !(x.Flags & SES_FIJA) && UltimaSesionConexion(s) == s && x.NCon == NINGUNO && x.NConFlex == NINGUNO;
}

// No lesson but `salvo` in the cells [slot, slot + n) of entity e's grid.
bool Libre(TEntidad* e, int32_t slot, int32_t n, int32_t salvo) {
  for (int c = 0; c < CapasOcupacion(e); ++c)
    for (int32_t k = 0; k < n; ++k) {
      const int32_t x = Ocupacion(e)[c * PosicionesSemana + slot + k];
      if (x >= 0 && x != salvo) return false;
    }
  return true;
}

// What the user reads of a lesson, with its flags: by line id, so that a
// rebuild's renumbering of the records does not count. The lines in
// `soloInicio` (edited by the data change) are compared by start only.
std::multiset<std::string> Estado(const std::set<int32_t>& soloInicio = {}) {
  std::multiset<std::string> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x) || x.Posicion < 0) continue;
    const int32_t id = LineasAsig[x.Linea].Id;
    std::string e = std::to_string(id) + "|" + std::to_string(x.Posicion) + "|" + std::to_string(x.Duracion);
    if (!soloInicio.count(id))
      e += "|" + Abrev(Grupos, NumGrupos, GrupoSesion(&x)) + "|" + Abrev(Profes, NumProfes, ProfesorSesion(&x)) +
           "|" + Abrev(Aulas, NumAulas, AulaSesion(&x)) + "|" + std::to_string(x.Flags & SES_FLAGS_GUARDADOS);
    r.insert(e);
  }
  return r;
}
// A state read again with the lines in `soloInicio` by start only.
std::multiset<std::string> Recortar(const std::multiset<std::string>& e, const std::set<int32_t>& soloInicio) {
  std::multiset<std::string> r;
  for (const std::string& x : e) {
    const int32_t id = std::atoi(x.c_str());
    if (!soloInicio.count(id)) {
      r.insert(x);
      continue;
    }
    const std::size_t a = x.find('|'), b = x.find('|', a + 1), c = x.find('|', b + 1);
    r.insert(x.substr(0, c == std::string::npos ? x.size() : c));
  }
  return r;
}

// What differs between two states, for a failure's message.
std::string Diferencia(const std::multiset<std::string>& ahora, const std::multiset<std::string>& esperado) {
  std::multiset<std::string> sobra, falta;
  std::set_difference(ahora.begin(), ahora.end(), esperado.begin(), esperado.end(), std::inserter(sobra, sobra.end()));
  std::set_difference(esperado.begin(), esperado.end(), ahora.begin(), ahora.end(), std::inserter(falta, falta.end()));
  std::string r;
  const auto [a, b] = std::mismatch(ahora.begin(), ahora.end(), esperado.begin(), esperado.end());
  if (a != ahora.end() && b != esperado.end()) r += "\n  first unequal: [" + *a + "] [" + *b + "] " + std::to_string(a->size()) + " " + std::to_string(b->size());
  for (const std::string& x : sobra) r += "\n  not expected: " + x;
  for (const std::string& x : falta) r += "\n  missing:      " + x;
  return r;
}

// The placed lessons that must stand in a classroom chosen among their
// line's and stand in none, or in one their line does not offer.
std::vector<std::string> SinSuAula() {
  std::vector<std::string> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s) {
    const TSesion& x = Sesiones[s];
    if (!Real(x) || x.Posicion < 0 || x.Aula != INDETERMINADO || (x.AulaAsignada >= 0 && x.AulaAsignada < INDETERMINADO))
      continue;
    const int32_t a = AulaSesion(&x);
    bool suya = false;
    if (a >= 0 && a < NumAulas)
      for (const std::string& p : Patrones(x.Linea))
        suya = suya || CompararComodin(p.c_str(), Texto(Aulas[a].Abrev, sizeof Aulas[a].Abrev).c_str(), 0);
    if (!suya) r.push_back(TextoSesion(x) + " at " + std::to_string(x.Posicion));
  }
  return r;
}

struct TMovida {
  int32_t arrastrada = -1, desplazada = -1, destino = -1;
  int32_t lineaArrastrada = -1, lineaDesplazada = -1;  // ids
};

class DeshacerTrasDatos : public Generador {
 protected:
  void SetUp() override {
    Generador::SetUp();
    ASSERT_TRUE(CargarArchivoDatos(MORBELAN_EJEMPLO_RESUELTO));
    SolucionCargada = 1;
    ReorganizacionAutomatica = 0;
    VerCambiosMano = [](TVerCambios&) { return 200; };
    ASSERT_EQ(ComprobarSinChoques(), 0);
    ASSERT_EQ(SinSuAula(), std::vector<std::string>{});
  }
  void TearDown() override {
    VerCambiosMano = nullptr;
    SesionAColocar = -1;
    Generador::TearDown();
  }

  // A lesson of a line whose patterns start with `prefijo`, displaced by a
  // lesson of its group dragged onto its hour from another day; none of
  // the lines in `evitar` (ids).
  static TMovida Buscar(const std::string& prefijo, const std::set<int32_t>& evitar) {
    const int32_t porDia = 2 * NumHoras;
    for (int32_t x = 0; x <= UltimaSesion; ++x) {
      if (!Suelta(x) || Sesiones[x].Aula != INDETERMINADO || evitar.count(LineasAsig[Sesiones[x].Linea].Id)) continue;
      const std::vector<std::string> p = Patrones(Sesiones[x].Linea);
      if (p.empty() || p[0].rfind(prefijo, 0) != 0) continue;
      const TSesion& d = Sesiones[x];
      for (int32_t s = 0; s <= UltimaSesion; ++s) {
        const TSesion& m = Sesiones[s];
        if (!Suelta(s) || m.Linea == d.Linea || evitar.count(LineasAsig[m.Linea].Id) || m.Duracion != d.Duracion ||
            GrupoSesion(&m) != GrupoSesion(&d) || m.Posicion / porDia == d.Posicion / porDia ||
            m.Aula == INDETERMINADO || ComprobarCelda(&m, d.Posicion) != 1)
          continue;
        const int32_t prof = ProfesorSesion(&m), aula = AulaSesion(&m);
        if (prof < 0 || !Libre(&Profes[prof], d.Posicion, m.Duracion, x)) continue;
        if (aula >= 0 && !Libre(&Aulas[aula], d.Posicion, m.Duracion, x)) continue;
        return {s, x, d.Posicion, LineasAsig[m.Linea].Id, LineasAsig[d.Linea].Id};
      }
    }
    return {};
  }

  // The drag as the timetable makes it: the press takes the lesson out
  // (the pending change's first move), the drop places it; the change
  // viewer answers Poner.
  static int32_t Arrastrar(const TMovida& m) {
    BorrarCombinaciones(1);
    TCombinacion& c = Combinaciones[CombinacionTrabajo];
    c.Movimientos[c.NumMovimientos++] = {UltimaSesionConexion(m.arrastrada), -1, InicioBloque(Sesiones[m.arrastrada])};
    SesionEditada = m.arrastrada;
    GuardarEleccionesPrevias();
    QuitarSesion(m.arrastrada);
    const int32_t porDia = 2 * NumHoras;
    return PonerSesionEditada(m.destino / porDia, m.destino % porDia);
  }
};

// A data change: what it did to the lines (ids edited, compared by start
// only from then on).
struct TCambioDatos {
  const char* nombre;
  std::set<int32_t> (*cambiar)(const std::vector<TMovida>& movidas);
};

int32_t Slot(int32_t id) {
  for (int32_t l = 0; l < NumLineas; ++l)
    if (LineasAsig[l].Id == id) return l;
  return -1;
}

// A line of one classroom, no connection, placed, none of the moves', of
// another group than theirs.
int32_t LineaAjena(const std::vector<TMovida>& movidas, int saltar = 0) {
  std::set<int32_t> grupos, lineas;
  for (const TMovida& m : movidas) {
    lineas.insert(m.lineaArrastrada);
    lineas.insert(m.lineaDesplazada);
    grupos.insert(LineasAsig[Slot(m.lineaArrastrada)].IdGrupo);
  }
  for (int32_t l = 0; l < NumLineas; ++l) {
    const TLineaAsig& a = LineasAsig[l];
    if (a.Id == NINGUNO || !a.Asig[0] || lineas.count(a.Id) || grupos.count(a.IdGrupo) || a.NCon != NINGUNO ||
        a.NConFlex != NINGUNO || a.Aula[1][0] || a.Aula[0][0] == '*' || a.Prof[0] == '*' || a.IdAula == INDETERMINADO)
      continue;
    bool puesta = false;
    for (int32_t s = 0; s <= UltimaSesion && !puesta; ++s) puesta = Sesiones[s].Linea == l && Sesiones[s].Posicion >= 0;
    if (puesta && saltar-- == 0) return l;
  }
  ADD_FAILURE() << "no line apart from the moves";
  return 0;
}

const TCambioDatos kCambios[] = {
    {"nothing changed", [](const std::vector<TMovida>&) { return std::set<int32_t>{}; }},
    {"a line's hours grown by one",
     [](const std::vector<TMovida>& m) {
       TLineaAsig& l = LineasAsig[LineaAjena(m)];
       const int h = std::atoi(Texto(l.NHoras, sizeof l.NHoras).c_str());
       plat::CopiarCampo(l.NHoras, std::to_string(h + 1));
       plat::CopiarCampo(l.Sesi, std::string(Texto(l.Sesi, sizeof l.Sesi)) + "1");
       return std::set<int32_t>{l.Id};
     }},
    {"a line's classroom replaced",
     [](const std::vector<TMovida>& m) {
       TLineaAsig& l = LineasAsig[LineaAjena(m)];
       const std::string antes = Texto(l.Aula[0], sizeof l.Aula[0]);
       for (int32_t a = 0; a < NumAulas; ++a)
         if (Aulas[a].Id != NINGUNO && Texto(Aulas[a].Abrev, sizeof Aulas[a].Abrev) != antes &&
             Texto(Aulas[a].Abrev, sizeof Aulas[a].Abrev).find('*') == std::string::npos) {
           plat::CopiarCampo(l.Aula[0], Texto(Aulas[a].Abrev, sizeof Aulas[a].Abrev));
           break;
         }
       return std::set<int32_t>{l.Id};
     }},
    {"a line's teacher replaced",
     [](const std::vector<TMovida>& m) {
       TLineaAsig& l = LineasAsig[LineaAjena(m)];
       const TLineaAsig& otra = LineasAsig[LineaAjena(m, 1)];
       plat::CopiarCampo(l.Prof, Texto(otra.Prof, sizeof otra.Prof));
       return std::set<int32_t>{l.Id};
     }},
    {"a line deleted",
     [](const std::vector<TMovida>& m) {
       const int32_t k = LineaAjena(m);
       const int32_t id = LineasAsig[k].Id;
       LineaSuprimida(k);
       TLineaAsig& l = LineasAsig[k];
       std::memset(&l, 0, sizeof l);
       l.Id = l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = NINGUNO;
       l.NCon = l.NConFlex = l.NivelCon = NINGUNO;
       while (NumLineas > 0 && LineasAsig[NumLineas - 1].Id == NINGUNO) --NumLineas;
       return std::set<int32_t>{id};
     }},
    // The room the first displaced lesson stood in is no longer its line's:
    // putting it back takes another of its line's, or refuses.
    {"the displaced lesson's classroom no longer its line's",
     [](const std::vector<TMovida>& m) {
       TLineaAsig& l = LineasAsig[Slot(m[0].lineaDesplazada)];
       const std::string patron = Texto(l.Aula[0], sizeof l.Aula[0]);
       // GIM* becomes the other rooms of the pattern, one by one.
       std::vector<std::string> resto;
       for (int32_t s = 0; s <= UltimaSesion; ++s)
         if (LineasAsig[Sesiones[s].Linea].Id == m[0].lineaDesplazada && Sesiones[s].Posicion < 0) {
           const int32_t quitada = Sesiones[s].AulaElegida;
           for (int32_t a = 0; a < NumAulas; ++a) {
             const std::string ab = Texto(Aulas[a].Abrev, sizeof Aulas[a].Abrev);
             if (a != quitada && Aulas[a].Id != NINGUNO && CompararComodin(patron.c_str(), ab.c_str(), 0) &&
                 resto.size() < 5)
               resto.push_back(ab);
           }
           break;
         }
       for (auto& a : l.Aula) std::memset(a, 0, sizeof a);
       for (std::size_t i = 0; i < resto.size(); ++i) plat::CopiarCampo(l.Aula[i], resto[i]);
       return std::set<int32_t>{l.Id};
     }},
};

TEST_F(DeshacerTrasDatos, EveryUndoAndRedoAfterADataChangeGivesBackTheLessonsWhole) {
  int pasos = 0, rechazos = 0, sinRestaurar = 0, sinAula = 0, quitadas = 0;
  for (const TCambioDatos& cambio : kCambios) {
    SCOPED_TRACE(cambio.nombre);
    if (&cambio != &kCambios[0]) {
      ASSERT_TRUE(CargarArchivoDatos(MORBELAN_EJEMPLO_RESUELTO));
      SolucionCargada = 1;
    }
    // Three moves, each displacing a lesson of several classrooms, of
    // three groups, teachers and classrooms apart; the lessons dragged and
    // two of those displaced marked first (Marcar, which no undo step takes
    // back) so that their flags are seen to come back.
    std::vector<TMovida> movidas;
    std::set<int32_t> usadas;
    for (const char* prefijo : {"GIM", "LAB", "TALLER"}) {
      const TMovida m = Buscar(prefijo, usadas);
      if (m.arrastrada < 0) {
        ADD_FAILURE() << "no move displacing a lesson of " << prefijo;
        continue;
      }
      // Whatever either lesson touches keeps the later moves' lessons away.
      for (int32_t x : {m.arrastrada, m.desplazada}) {
        const TSesion& q = Sesiones[x];
        for (int32_t y = 0; y <= UltimaSesion; ++y) {
          const TSesion& r = Sesiones[y];
          if (Real(r) && (GrupoSesion(&r) == GrupoSesion(&q) || ProfesorSesion(&r) == ProfesorSesion(&q) ||
                          (AulaSesion(&q) >= 0 && AulaSesion(&r) == AulaSesion(&q))))
            usadas.insert(LineasAsig[r.Linea].Id);
        }
      }
      // The GIM lesson displaced as it stands, the others marked.
      if (std::string(prefijo) != "GIM") Sesiones[m.desplazada].Flags |= SES_MARCADA;
      Sesiones[m.arrastrada].Flags |= SES_MARCADA;
      movidas.push_back(m);
    }
    std::vector<std::multiset<std::string>> estados{Estado()};
    for (const TMovida& m : movidas) {
      ASSERT_GE(AulaSesion(&Sesiones[m.desplazada]), 0);
      ASSERT_EQ(Arrastrar(m), 200);
      ASSERT_LT(Sesiones[m.desplazada].Posicion, 0) << "the lesson was not displaced";
      ASSERT_EQ(Sesiones[m.arrastrada].Posicion, m.destino);
      estados.push_back(Estado());
    }
    ASSERT_EQ(movidas.size(), 3u);
    ASSERT_EQ(HistoriaDeshacer->Posicion, 3);

    // The data change, brought to the timetable as a click on it does.
    const std::multiset<std::string> antesCambio = Estado();
    const std::set<int32_t> editadas = cambio.cambiar(movidas);
    SesionesAlDia = 0;
    ASSERT_EQ(Regenerar(), 1);
    // What the change took out of lines it did not edit is out of every
    // state it gives back.
    const std::multiset<std::string> tras = Estado(editadas);
    std::multiset<std::string> perdidas;
    const std::multiset<std::string> esperadoTras = Recortar(antesCambio, editadas);
    std::set_difference(esperadoTras.begin(), esperadoTras.end(), tras.begin(), tras.end(),
                        std::inserter(perdidas, perdidas.end()));
    for (const std::string& x : perdidas) quitadas += !editadas.count(std::atoi(x.c_str()));
    const auto esperado = [&](std::size_t k) {
      std::multiset<std::string> r, e = Recortar(estados[k], editadas);
      std::set_difference(e.begin(), e.end(), perdidas.begin(), perdidas.end(), std::inserter(r, r.end()));
      return r;
    };
    ASSERT_TRUE(tras == esperado(3)) << Diferencia(tras, esperado(3));

    const auto comprobar = [&](const char* que, std::size_t k, bool hecho, const std::multiset<std::string>& previo) {
      SCOPED_TRACE(std::string(que) + " to state " + std::to_string(k));
      ++pasos;
      std::string informe;
      EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
      EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
      const std::vector<std::string> sin = SinSuAula();
      sinAula += static_cast<int>(sin.size());
      EXPECT_EQ(sin, std::vector<std::string>{});
      const std::multiset<std::string> ahora = Estado(editadas);
      if (hecho) {
        const std::multiset<std::string> e = esperado(k);
        sinRestaurar += ahora != e;
        EXPECT_TRUE(ahora == e) << Diferencia(ahora, e);
      } else {
        // A refusal says why and changes nothing.
        ++rechazos;
        EXPECT_TRUE(ahora == previo) << Diferencia(ahora, previo);
        EXPECT_FALSE(ui_.mensajes.empty());
        ui_.mensajes.clear();
      }
    };
    // Deshacer to the start, Rehacer to the end, Deshacer to the start again.
    std::size_t k = 3;
    for (int vuelta = 0; vuelta < 3; ++vuelta) {
      const bool atras = vuelta != 1;
      for (int i = 0; i < 3; ++i) {
        const std::multiset<std::string> previo = Estado(editadas);
        const int hecho = atras ? DeshacerPaso() : RehacerPaso();
        if (hecho) k = atras ? k - 1 : k + 1;
        comprobar(atras ? "Deshacer" : "Rehacer", k, hecho != 0, previo);
        if (!hecho) break;
      }
    }
  }
  // The counts the note gives (goal 0 each but the refusals).
  std::printf("[ cifras ] steps %d, refused %d, not restored %d, placed without a classroom %d, "
              "lessons of untouched lines taken out %d\n",
              pasos, rechazos, sinRestaurar, sinAula, quitadas);
  EXPECT_EQ(sinRestaurar, 0);
  EXPECT_EQ(sinAula, 0);
  EXPECT_EQ(quitadas, 0);
}

}  // namespace
}  // namespace gentest::prueba_deshacer_datos
