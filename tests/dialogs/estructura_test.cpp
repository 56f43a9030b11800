// Inserting and deleting an hour or a day with a placed solution: start
// slots, grids, marks, the first preference window, cuts, free texts and
// pinned cells follow the change; what starts in a deleted hour or day goes.
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dialogs/ModifEstructHorario.h"
#include "storage/Archivo.h"
#include "model/Anillo.h"
#include "model/Regenerar.h"
#include "tests/MarcasProhibidas.h"
#include "tests/Puesto.h"
#include "tests/dialogs/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_estructura {

namespace {

using namespace dlgtest;
using TC = TCambioEstructura;

constexpr int kNinguno = -1;

// The lessons left unplaced, each by its first unit: the removed-sessions
// list names lessons (in half hours a lesson of an hour is two units).
std::vector<int32_t> LeccionesSinColocar() {
  std::vector<int32_t> r;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea != NINGUNO && Sesiones[s].Posicion < 0 && Sesiones[s].PosicionLeccion == 0) r.push_back(s);
  return r;
}

struct Item {
  char dia, tipo;
  int primera, ultima;  // positions; for 'B' and 'T' the stored characters
};

std::string Codigo(std::initializer_list<Item> items) {
  std::string c;
  for (const Item& i : items) {
    const bool ventana = i.tipo != 'B' && i.dia != 'T';
    c += {i.dia, i.tipo, static_cast<char>(ventana ? '0' + i.primera : i.primera),
          static_cast<char>(ventana ? '0' + i.ultima : i.ultima)};
  }
  return c;
}

// A mark that names its cell: the day and the position of the day.
char Marca(int d, int p) { return static_cast<char>('A' + d * 3 + p % 7); }

// Where the test expects an old cell (d, p) of a grid after the change;
// false when it goes (both halves of a deleted hour).
bool Destino(TC c, int a, int& d, int& p) {
  const int C = 2 * a;
  switch (c) {
    case TC::InsertarHora: p += p >= C ? 2 : 0; return true;
    case TC::EliminarHora:
      if (p == C || p == C + 1) return false;
      p -= p > C ? 2 : 0;
      return true;
    case TC::InsertarDia: d += d >= a ? 1 : 0; return true;
    case TC::EliminarDia:
      if (d == a) return false;
      d -= d > a ? 1 : 0;
      return true;
  }
  return false;
}

// Where an item starting at old cell (d, p) goes: a start in the second
// half of a deleted hour moves to the second half of the hour before.
bool DestinoInicio(TC c, int a, int& d, int& p) {
  if (c != TC::EliminarHora) return Destino(c, a, d, p);
  const int C = 2 * a;
  if (p == C) return false;
  p -= p > C ? 2 : 0;
  return p >= 0;
}

struct Caso {
  const char* nombre;
  TC cambio;
  int indice;
  int dias, horas;          // the week after
  int32_t corte;            // the first cut after (3 before)
  std::string codigo;       // the preference code after
};

const std::string kCodigo = Codigo({{'@', 'x', 4, 9}, {'A', 'p', 0, 5}, {'C', 'z', 3, 4},
                                    {'E', 'I', 2, 4}, {'E', 'i', 8, 10}, {'T', '@', '@', '@'},
                                    {'@', 'B', '2', '@'}});

// Only the first window of a group's or teacher's code moves, and only
// with an hour; the subject line's code is left as typed.
std::string Primera(int f, int l) {
  return Codigo({{'@', 'x', f, l}, {'A', 'p', 0, 5}, {'C', 'z', 3, 4}, {'E', 'I', 2, 4},
                 {'E', 'i', 8, 10}, {'T', '@', '@', '@'}, {'@', 'B', '2', '@'}});
}

const Caso kCasos[] = {
    {"insert at 1", TC::InsertarHora, 0, 5, 7, 4, Primera(6, 11)},
    {"insert at 3, inside lessons", TC::InsertarHora, 2, 5, 7, 4, Primera(6, 11)},
    {"insert at 5, inside the window", TC::InsertarHora, 4, 5, 7, 3, Primera(4, 11)},
    {"insert at 7, the end of the day", TC::InsertarHora, 6, 5, 7, 3, kCodigo},
    {"delete 1", TC::EliminarHora, 0, 5, 5, 2, Primera(2, 7)},
    {"delete 2", TC::EliminarHora, 1, 5, 5, 2, Primera(2, 7)},
    {"delete 5, inside the window", TC::EliminarHora, 4, 5, 5, 3, Primera(4, 8)},
    {"delete 6", TC::EliminarHora, 5, 5, 5, 3, kCodigo},
    {"insert day 3", TC::InsertarDia, 2, 6, 6, 3, kCodigo},
    {"insert day 1", TC::InsertarDia, 0, 6, 6, 3, kCodigo},
    {"delete day 5", TC::EliminarDia, 4, 4, 6, 3, kCodigo},
    {"delete day 1", TC::EliminarDia, 0, 4, 6, 3, kCodigo},
};

class Estructura : public Parametros {
 protected:
  // The small school placed, every grid and code named, free texts and a
  // pinned cell at known slots.
  void Preparar(int mediasHoras, bool primeraHoraLibre = true) {
    MediasHoras = mediasHoras;
    EscuelaPequena();
    ASSERT_EQ(GenerarSinVentana("PonerTodas", 7), 1);
    ASSERT_EQ(SesionesSinColocar(), 0);
    if (mediasHoras) {
      ASSERT_NO_FATAL_FAILURE(LeccionEnMediaHora(primeraHoraLibre));
    }
    SolucionCargada = 1;
    const int porDia = NumHoras * 2;
    for (TEntidad* e : {&Grupos[0], &Profes[1], &Aulas[4]})
      for (int d = 0; d < NumDias; ++d)
        for (int p = 0; p < porDia; ++p) e->Marcas[d * porDia + p] = Marca(d, p);
    for (int d = 0; d < NumDias; ++d)
      for (int p = 0; p < porDia; ++p) LineasAsig[2].Marcas[d * porDia + p] = Marca(d, p);
    for (char* c : {Profes[1].CodPref, Grupos[0].CodPref, LineasAsig[2].CodPref}) {
      std::memset(c, 0, TamCodigoPreferencias);
      std::memcpy(c, kCodigo.data(), kCodigo.size());
    }
    // Free texts at Monday 0, 2, 3, Wednesday 5, Friday 11.
    for (int p : {0, 2, 3, 2 * porDia + 5, 4 * porDia + 11}) {
      TTextoLibre& t = TextosLibres[textos_.size()];
      t.Posicion = static_cast<int16_t>(p);
      plat::CopiarCampo(t.Lineas[0], "nota");
      textos_.push_back(p);
    }
    TConexion& cx = Conexiones[3];
    ASSERT_NE(MatrizDe(cx), nullptr);
    pin_ = &MatrizDe(cx)[0];
    ASSERT_NE(pin_->Linea, NINGUNO);
    pin_->NCon = static_cast<int16_t>(NINGUNO);
    pin_->Fijada = 3 * porDia + 7;
    DatosModificados = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      antes_.push_back(Sesiones[s]);
      prohibidaAntes_.push_back(Sesiones[s].Posicion >= 0 &&
                                UnidadProhibida(s, Sesiones[s].Posicion));
    }
  }

  // Whether record s's unit, were it at `slot`, would stand on a mark that
  // forbids it, as the prohibited-hours report judges a cell.
  bool UnidadProhibida(int32_t s, int32_t slot) const {
    TSesion unidad = s < static_cast<int32_t>(antes_.size()) ? antes_[s] : Sesiones[s];
    if (unidad.Linea == NINGUNO) return false;
    unidad.Posicion = slot;
    unidad.ColumnaBloque = unidad.PosicionLeccion = 0;
    unidad.AnchoLeccion = 1;
    const int32_t r = ComprobarCelda(&unidad, slot);
    return r == -1 || r == -2 || r == -3 || r == -7;
  }

  // With half hours the one-hour lesson of line 0 goes to Tuesday 3..4:
  // it starts in the second half of the second hour. The first hour of that
  // day is emptied unless told otherwise, so that the lesson has room there
  // when the second hour is deleted.
  void LeccionEnMediaHora(bool primeraHoraLibre) {
    const int32_t s = SesionDe(0);
    ASSERT_EQ(Sesiones[s].AnchoLeccion, 2);
    QuitarSesion(s);
    for (int d = 1; d < NumDias; ++d) {
      const int32_t dia = d * NumHoras * 2;
      if (!PonerSesion(s, dia + 3)) continue;
      for (int32_t x = 0; primeraHoraLibre && x <= UltimaSesion; ++x)
        if (Sesiones[x].Linea != NINGUNO && Sesiones[x].Posicion >= dia &&
            Sesiones[x].Posicion < dia + 2)
          QuitarSesion(x);
      dia_ = d;
      return;
    }
    FAIL() << "no free Tuesday..Friday at position 3";
  }
  int dia_ = -1;  // the day of that lesson

  // The members of s's ring as the records were before the change.
  std::vector<int32_t> AnilloAntes(int32_t s) const {
    std::vector<int32_t> v;
    int32_t x = s;
    do {
      v.push_back(x);
      x = antes_[x].Siguiente;
    } while (x != s && x >= 0 && x < static_cast<int32_t>(antes_.size()) && v.size() < antes_.size());
    return v;
  }

  // Old (d, p) of a start slot.
  int Dia(int32_t slot) const { return slot / (6 * 2); }
  int Pos(int32_t slot) const { return slot % (6 * 2); }

  void Comprobar(const Caso& c) {
    const int porDia = c.horas * 2;
    EXPECT_EQ(NumDias, c.dias);
    EXPECT_EQ(NumHoras, c.horas);
    EXPECT_EQ(Cortes[0], c.corte);
    EXPECT_EQ(DatosModificados, 1);
    // Sessions: moved with their cell, or unplaced with their whole ring
    // when any of its members lay in what was deleted. Regeneration may
    // hand a slot to another record of the same line: slots are compared
    // line by line.
    std::vector<bool> ringGone(antes_.size(), false);
    for (int32_t s = 0; s < static_cast<int32_t>(antes_.size()); ++s) {
      if (antes_[s].Posicion < 0 || antes_[s].Linea == NINGUNO) continue;
      int d = Dia(antes_[s].Posicion), p = Pos(antes_[s].Posicion);
      // A unit brought onto a window of a code that forbids it goes too
      // (the codes' later windows and day letters stay as typed).
      if (!DestinoInicio(c.cambio, c.indice, d, p) ||
          (!prohibidaAntes_[s] && UnidadProhibida(s, d * porDia + p)))
        for (int32_t x : AnilloAntes(s)) ringGone[x] = true;
    }
    std::map<int32_t, std::multiset<int32_t>> esperadas, halladas;
    fuera_ = 0;
    for (int32_t s = 0; s < static_cast<int32_t>(antes_.size()); ++s) {
      if (antes_[s].Linea == NINGUNO) continue;
      int d = Dia(antes_[s].Posicion), p = Pos(antes_[s].Posicion);
      const bool sigue = antes_[s].Posicion >= 0 && !ringGone[s];
      if (sigue) {
        EXPECT_TRUE(DestinoInicio(c.cambio, c.indice, d, p));
      }
      esperadas[antes_[s].Linea].insert(sigue ? d * porDia + p : kNinguno);
      fuera_ += sigue ? 0 : 1;
    }
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      const TSesion& m = Sesiones[s];
      if (m.Linea == NINGUNO) continue;
      halladas[m.Linea].insert(m.Posicion);
      // Its occupancy moved with it.
      const int32_t g = GrupoSesion(&m);
      if (g >= 0 && m.Posicion >= 0) {
        EXPECT_EQ(Ocupacion(&Grupos[g])[m.Marco * PosicionesSemana + m.Posicion], s);
      }
    }
    EXPECT_EQ(halladas, esperadas);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    // Marks of entities and of a subject line.
    const char* const rejillas[] = {Grupos[0].Marcas, Profes[1].Marcas, Aulas[4].Marcas,
                                   LineasAsig[2].Marcas};
    for (const char* marcas : rejillas) {
      std::string esperadas(c.dias * porDia, '.');
      for (int d = 0; d < 5; ++d)
        for (int p = 0; p < 12; ++p) {
          int d2 = d, p2 = p;
          if (Destino(c.cambio, c.indice, d2, p2)) esperadas[d2 * porDia + p2] = Marca(d, p);
        }
      EXPECT_EQ(std::string(marcas, c.dias * porDia), esperadas);
    }
    for (const char* codigo : {Profes[1].CodPref, Grupos[0].CodPref})
      EXPECT_EQ(std::string(codigo, strnlen(codigo, TamCodigoPreferencias)), c.codigo);
    const char* linea = LineasAsig[2].CodPref;
    EXPECT_EQ(std::string(linea, strnlen(linea, TamCodigoPreferencias)), kCodigo);
    // Free texts.
    for (std::size_t i = 0; i < textos_.size(); ++i) {
      int d = Dia(textos_[i]), p = Pos(textos_[i]);
      const int esperado = DestinoInicio(c.cambio, c.indice, d, p) ? d * porDia + p : -1;
      EXPECT_EQ(TextosLibres[i].Posicion, esperado) << "free text " << i;
    }
  }

  // A fresh fixture for the next case of a table.
  void Reiniciar() {
    TearDown();
    dm = std::make_unique<TDataMod>(dir.ruta());
    SetUp();
    antes_.clear();
    prohibidaAntes_.clear();
    textos_.clear();
  }

  std::vector<TSesion> antes_;
  std::vector<bool> prohibidaAntes_;
  int fuera_ = 0;  // records Comprobar expects unplaced
  std::vector<int> textos_;
  TCeldaConexion* pin_ = nullptr;
};

TEST_F(Estructura, EveryChangeMovesTheSolutionAndTheGridsWithTheirCells) {
  for (int medias : {0, 1}) {
    for (const Caso& c : kCasos) {
      SCOPED_TRACE(std::string(c.nombre) + (medias ? ", half hours" : ""));
      Reiniciar();
      ASSERT_NO_FATAL_FAILURE(Preparar(medias));
      const int32_t pinAntes = pin_->Fijada;
      ASSERT_TRUE(CambiarEstructura(c.cambio, c.indice));
      ASSERT_NO_FATAL_FAILURE(Comprobar(c));
      int d = Dia(pinAntes), p = Pos(pinAntes);
      EXPECT_EQ(MatrizDe(Conexiones[3])[0].Fijada,
                DestinoInicio(c.cambio, c.indice, d, p) ? d * c.horas * 2 + p : -1);
    }
  }
}

// Deleting the second hour: the lesson that started in its second half
// (position 3) now starts at position 1 with its second unit at 2; when
// that place is taken the lesson goes and is listed, never laid over
// another one.
TEST_F(Estructura, ALessonStartingInTheDeletedHoursSecondHalfMovesToTheHourBefore) {
  for (bool libre : {true, false}) {
    SCOPED_TRACE(libre ? "room there" : "the place taken");
    Reiniciar();
    ASSERT_NO_FATAL_FAILURE(Preparar(1, libre));
    const int32_t s = SesionDe(0);
    const int32_t t = Sesiones[s].Siguiente;
    ASSERT_NE(t, s);
    const int32_t primera = Sesiones[s].Posicion < Sesiones[t].Posicion ? s : t;
    const int32_t segunda = primera == s ? t : s;
    ASSERT_EQ(Sesiones[primera].Posicion, dia_ * 12 + 3);
    bool ocupada = false;
    for (int32_t x = 0; x <= UltimaSesion; ++x)
      ocupada = ocupada || (Sesiones[x].Linea != NINGUNO && Sesiones[x].Posicion >= dia_ * 12 &&
                            Sesiones[x].Posicion < dia_ * 12 + 2 &&
                            (GrupoSesion(&Sesiones[x]) == GrupoSesion(&Sesiones[s]) ||
                             ProfesorSesion(&Sesiones[x]) == ProfesorSesion(&Sesiones[s])));
    ASSERT_EQ(ocupada, !libre);
    std::vector<int32_t> quitadas;
    ASSERT_TRUE(CambiarEstructura(TC::EliminarHora, 1, &quitadas));
    const bool listada = std::find(quitadas.begin(), quitadas.end(), s) != quitadas.end();
    if (libre) {
      EXPECT_EQ(Sesiones[primera].Posicion, dia_ * 10 + 1);
      EXPECT_EQ(Sesiones[segunda].Posicion, dia_ * 10 + 2);
      EXPECT_FALSE(listada);
    } else {
      EXPECT_EQ(Sesiones[primera].Posicion, -1);
      EXPECT_EQ(Sesiones[segunda].Posicion, -1);
      EXPECT_TRUE(listada);
    }
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  }
}

// With half hours the lesson at Tuesday 3..4 straddles the hour inserted at
// "3": it is split, its first unit keeps its slot and the second moves on.
TEST_F(Estructura, ALessonAcrossTheInsertedHourIsSplitFirst) {
  ASSERT_NO_FATAL_FAILURE(Preparar(1));
  const int32_t s = SesionDe(0);
  const int32_t t = Sesiones[s].Siguiente;
  ASSERT_NE(t, s);
  const int dia = Sesiones[s].Posicion / 12;
  ASSERT_EQ(Sesiones[s].Posicion % 12 + Sesiones[t].Posicion % 12, 3 + 4);
  ASSERT_TRUE(CambiarEstructura(TC::InsertarHora, 2));
  for (int32_t x : {s, t}) {
    EXPECT_EQ(Sesiones[x].Siguiente, x);
    EXPECT_EQ(Sesiones[x].AnchoLeccion, 1);
    EXPECT_EQ(Sesiones[x].PuestaAMano, 1);
  }
  const int32_t primera = Sesiones[s].Posicion % 14 == 3 ? s : t;
  EXPECT_EQ(Sesiones[primera].Posicion, dia * 14 + 3);
  EXPECT_EQ(Sesiones[primera == s ? t : s].Posicion, dia * 14 + 6);
  // Only lessons across the new hour were split (with every block of
  // their connection); one that starts at it moves whole.
  std::vector<bool> cruza(antes_.size(), false);
  std::set<int> conexiones;
  for (int32_t x = 0; x < static_cast<int32_t>(antes_.size()); ++x) {
    if (antes_[x].Posicion < 0 || antes_[x].Linea == NINGUNO) continue;
    bool antesDe = false, despues = false;
    for (int32_t y : AnilloAntes(x))
      if (antes_[y].Linea != NINGUNO) (antes_[y].Posicion % 12 < 4 ? antesDe : despues) = true;
    cruza[x] = antesDe && despues;
    if (cruza[x] && antes_[x].NCon != NINGUNO) conexiones.insert(antes_[x].NCon);
  }
  for (int32_t x = 0; x < static_cast<int32_t>(antes_.size()); ++x) {
    if (antes_[x].Linea == NINGUNO) continue;
    const bool partida = cruza[x] || conexiones.count(antes_[x].NCon) > 0;
    EXPECT_EQ(Sesiones[x].PuestaAMano, partida ? 1 : 0) << x;
    if (!partida) {
      EXPECT_EQ(Sesiones[x].Siguiente, antes_[x].Siguiente) << x;
    }
  }
}

// An inserted hour splits only the lessons it would tear: a two-hour lesson
// that starts at the new hour moves on whole and stays one lesson; one that
// runs across it is split, its first hour staying and its second moving on.
TEST_F(Estructura, AnInsertedHourSplitsOnlyTheLessonsItWouldTear) {
  const struct {
    const char* nombre;
    int hora;  // the hour inserted, counted from the lesson's first
    bool partida;
  } casos[] = {{"at the lesson's first hour", 0, false}, {"at its second hour", 1, true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Reiniciar();
    EscuelaPequena();
    ASSERT_EQ(GenerarSinVentana("PonerTodas", 7), 1);
    SolucionCargada = 1;
    // The two-hour lesson of EF G1 (line 3): a ring of two units.
    const int32_t a = SesionDe(3), b = SesionDe(3, 1);
    ASSERT_EQ(Sesiones[a].Siguiente, b);
    ASSERT_EQ(Sesiones[a].AnchoLeccion, 2);
    const int32_t inicio = std::min(Sesiones[a].Posicion, Sesiones[b].Posicion);
    const int d = inicio / 12, p = inicio % 12;
    int llamadas = 0;
    {
      const TPuesto regenerar(SesionesQuitadasRegenerar, [&](const std::vector<int32_t>&) { ++llamadas; });
      InsertarHora(p / 2 + c.hora);
    }
    EXPECT_EQ(llamadas, 0);
    EXPECT_EQ(SesionesSinColocar(), 0);
    const int32_t x = SesionDe(3), y = SesionDe(3, 1);
    std::multiset<int32_t> lugares{Sesiones[x].Posicion, Sesiones[y].Posicion};
    const int32_t primera = d * 14 + p + (c.partida ? 0 : 2);
    EXPECT_EQ(lugares, (std::multiset<int32_t>{primera, d * 14 + p + 4}));
    for (int32_t z : {x, y}) {
      EXPECT_EQ(Sesiones[z].PuestaAMano, c.partida ? 1 : 0);
      EXPECT_EQ(Sesiones[z].AnchoLeccion, c.partida ? 1 : 2);
    }
    EXPECT_EQ(Sesiones[x].Siguiente, c.partida ? x : y);
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
  }
}

// The first window of a code follows the cells it covers: with a deleted
// hour, a bound inside that hour stops at it, so the window neither spreads
// over the hour before nor lets go of cells it still covers.
TEST_F(Estructura, TheFirstWindowKeepsTheCellsItCovered) {
  const struct {
    const char* nombre;
    TC cambio;
    int indice;
    int f, l;    // before
    int f2, l2;  // after
  } casos[] = {
      {"delete 3, the window begins with it", TC::EliminarHora, 2, 4, 8, 4, 6},
      {"delete 3, the window begins in its second half", TC::EliminarHora, 2, 5, 8, 4, 6},
      {"delete 3, the window ends where it begins", TC::EliminarHora, 2, 0, 4, 0, 4},
      {"delete 3, the window ends in its first half", TC::EliminarHora, 2, 0, 5, 0, 4},
      {"delete 3, the window ends with it", TC::EliminarHora, 2, 0, 6, 0, 4},
      {"delete 3, the window across it", TC::EliminarHora, 2, 2, 9, 2, 7},
      {"delete 3, the window after it", TC::EliminarHora, 2, 6, 10, 4, 8},
      {"delete 1, the window in it", TC::EliminarHora, 0, 0, 2, 0, 0},
      {"insert 3, the window begins there", TC::InsertarHora, 2, 4, 8, 6, 10},
      {"insert 3, the window ends there", TC::InsertarHora, 2, 0, 4, 0, 4},
      {"insert 3, the window across it", TC::InsertarHora, 2, 0, 5, 0, 7},
  };
  EscuelaPequena();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    NumDias = 5;
    NumHoras = 6;
    const std::string antes = Codigo({{'@', 'x', c.f, c.l}, {'C', 'x', 4, 8}});
    std::memset(Profes[0].CodPref, 0, TamCodigoPreferencias);
    std::memcpy(Profes[0].CodPref, antes.data(), antes.size());
    ASSERT_TRUE(CambiarEstructura(c.cambio, c.indice));
    EXPECT_EQ(std::string(Profes[0].CodPref, strnlen(Profes[0].CodPref, TamCodigoPreferencias)),
              Codigo({{'@', 'x', c.f2, c.l2}, {'C', 'x', 4, 8}}));
  }
}

TEST_F(Estructura, ChangesPastTheLimitsLeaveEverythingAlone) {
  const struct {
    const char* nombre;
    int dias, horas;
    TC cambio;
    int indice;
  } casos[] = {
      {"20 hours, insert", 5, 20, TC::InsertarHora, 0},
      {"7 days, insert", 7, 6, TC::InsertarDia, 3},
      {"delete 7 of 6 hours", 5, 6, TC::EliminarHora, 6},
      {"delete day 6 of 5", 5, 6, TC::EliminarDia, 5},
      {"the only hour", 5, 1, TC::EliminarHora, 0},
      {"the only day", 1, 6, TC::EliminarDia, 0},
      {"insert past the item after the last hour", 5, 6, TC::InsertarHora, 7},
      {"a negative index", 5, 6, TC::InsertarDia, -1},
  };
  ASSERT_NO_FATAL_FAILURE(Preparar(0));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    NumDias = c.dias;
    NumHoras = c.horas;
    DatosModificados = 0;
    const std::string antes = Imagen();
    EXPECT_FALSE(CambiarEstructura(c.cambio, c.indice));
    EXPECT_EQ(Imagen(), antes);
  }
}

TEST_F(Estructura, CutsFollowTheHourBoundaryTheyStandFor) {
  const struct {
    const char* nombre;
    TC cambio;
    int indice;
    std::array<int32_t, 6> antes, despues;
  } casos[] = {
      {"insert at 1", TC::InsertarHora, 0, {3, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 0, 0}},
      {"insert at 4, at the cut", TC::InsertarHora, 3, {3, 5, 0, 0, 0, 0}, {4, 6, 0, 0, 0, 0}},
      {"insert at 5", TC::InsertarHora, 4, {3, 5, 0, 0, 0, 0}, {3, 6, 0, 0, 0, 0}},
      // The first interval is gone: the later cut closes up to the left.
      {"delete 1", TC::EliminarHora, 0, {1, 3, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}},
      // The hour after the cut goes: the morning keeps its three hours.
      {"delete 4, after the cut", TC::EliminarHora, 3, {3, 0, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0}},
      {"delete 3, before the cut", TC::EliminarHora, 2, {3, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}},
      {"a day leaves the cuts alone", TC::EliminarDia, 1, {3, 5, 0, 0, 0, 0}, {3, 5, 0, 0, 0, 0}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    NumDias = 5;
    NumHoras = 6;
    std::copy(c.antes.begin(), c.antes.end(), Cortes);
    ASSERT_TRUE(CambiarEstructura(c.cambio, c.indice));
    EXPECT_EQ(std::vector<int32_t>(Cortes, Cortes + 6),
              std::vector<int32_t>(c.despues.begin(), c.despues.end()));
    EXPECT_TRUE(CortesAcumulados(Cortes));
    // The blocks of the day follow the cuts and the new day.
    EXPECT_EQ(IntervalosDia.Limite[IntervalosDia.Num], NumHoras * 2);
  }
}

// The operations regenerate: the rebuilt sessions keep their moved slots.
TEST_F(Estructura, TheOperationsRegenerateTheSessionsAtTheirMovedSlots) {
  const struct {
    const char* nombre;
    void (*operacion)(int32_t);
    int indice;
    Caso caso;
  } casos[] = {
      {"InsertarHora", InsertarHora, 0, kCasos[0]},
      {"EliminarHora", EliminarHora, 1, kCasos[5]},
      {"InsertarDia", InsertarDia, 2, kCasos[8]},
      {"EliminarDia", EliminarDia, 4, kCasos[10]},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Reiniciar();
    ASSERT_NO_FATAL_FAILURE(Preparar(0));
    std::vector<int32_t> listadas;
    int llamadas = 0;
    {
      const TPuesto regenerar(SesionesQuitadasRegenerar, [&](const std::vector<int32_t>& v) {
        ++llamadas;
        listadas = v;
      });
      c.operacion(c.indice);
    }
    EXPECT_EQ(SesionesAlDia, 1);  // rebuilt from the lines
    ASSERT_EQ(UltimaSesion + 1, static_cast<int32_t>(antes_.size()));
    ASSERT_NO_FATAL_FAILURE(Comprobar(c.caso));
    // Everything was placed before: what the deleted hour or day took is
    // listed for the user, like any other loss of a regeneration.
    std::vector<int32_t> sinColocar;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea != NINGUNO && Sesiones[s].Posicion < 0) sinColocar.push_back(s);
    // A deletion always takes some; an insertion only what it brought onto
    // a window of a code that forbids it.
    const bool elimina = c.caso.cambio == TC::EliminarHora || c.caso.cambio == TC::EliminarDia;
    EXPECT_EQ(static_cast<int>(sinColocar.size()), fuera_);
    if (elimina) {
      EXPECT_FALSE(sinColocar.empty());
    }
    EXPECT_EQ(llamadas, sinColocar.empty() ? 0 : 1);
    EXPECT_EQ(listadas, LeccionesSinColocar());
  }
}

// Prohibitions of every kind on the small school: marks of a teacher, a
// group and a classroom and of a subject line's grid; with codes, windows
// of teachers', a group's, a classroom's and a subject line's codes, first
// items and later ones, on every day or on one day, one of them on half
// hours.
void Prohibiciones(bool codigos) {
  const int porDia = NumHoras * 2;
  const auto marcar = [porDia](char* marcas, int d, int desde, int hasta, char m) {
    for (int p = desde; p < hasta; ++p) marcas[d * porDia + p] = m;
  };
  marcar(Profes[0].Marcas, 0, 0, 2, 'x');    // P1 Monday, first hour
  marcar(Grupos[3].Marcas, 4, 10, 12, 'x');  // G4 Friday, last hour
  marcar(Aulas[2].Marcas, 2, 4, 6, 'z');     // A3 Wednesday, third hour
  marcar(LineasAsig[4].Marcas, 1, 2, 4, 'x');  // MAT G2 Tuesday, second hour
  if (!codigos) return;
  const auto poner = [](char* codigo, const std::string& c) {
    std::memset(codigo, 0, TamCodigoPreferencias);
    std::memcpy(codigo, c.data(), c.size());
  };
  poner(Profes[4].CodPref, Codigo({{'@', 'x', 10, 12}, {'C', 'x', 0, 4}, {'E', 'z', 4, 6}}));
  poner(Profes[5].CodPref, Codigo({{'@', 'p', 0, 2}, {'B', 'x', 6, 10}}));
  poner(Profes[2].CodPref, Codigo({{'A', 'p', 0, 1}, {'B', 'x', 3, 5}}));
  poner(Grupos[0].CodPref, Codigo({{'D', 'x', 0, 2}, {'@', 'x', 8, 10}}));
  poner(Aulas[1].CodPref, Codigo({{'@', 'p', 0, 0}, {'A', 'x', 4, 8}}));
  poner(LineasAsig[9].CodPref, Codigo({{'E', 'x', 0, 4}, {'@', 'x', 6, 8}}));  // LEN G3
  UsarMacrosPref = 1;
}

// Every way the week changes, on a solved school that keeps clear of its
// prohibitions: the windows of the codes stay where they were typed while
// the lessons move, so a lesson may be brought onto one. None ends on a
// mark that forbids it, none clashes, and every lesson the change took out
// is listed.
TEST_F(Estructura, NoChangeLeavesALessonOnAMarkThatForbidsIt) {
  const struct {
    const char* nombre;
    void (*operacion)(int32_t);
    int indice;
  } cambios[] = {
      {"insert hour 1", InsertarHora, 0},  {"insert hour 3", InsertarHora, 2},
      {"insert hour 7", InsertarHora, 6},  {"delete hour 1", EliminarHora, 0},
      {"delete hour 2", EliminarHora, 1},  {"delete hour 6", EliminarHora, 5},
      {"insert day 1", InsertarDia, 0},    {"insert day 2", InsertarDia, 1},
      {"insert day 6", InsertarDia, 5},    {"delete day 1", EliminarDia, 0},
      {"delete day 3", EliminarDia, 2},    {"delete day 5", EliminarDia, 4},
  };
  for (bool codigos : {false, true})
    for (int medias : {0, 1}) {
      Reiniciar();
      MediasHoras = medias;
      EscuelaPequena();
      Prohibiciones(codigos);
      ASSERT_EQ(GenerarSinVentana("PonerTodas", 7), 1);
      ASSERT_EQ(SesionesSinColocar(), 0);
      ASSERT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
      // Solved once; every change starts from the school as saved.
      const std::string resuelta = ImagenArchivoDatos();
      for (const auto& c : cambios) {
        SCOPED_TRACE(std::string(c.nombre) + (medias ? ", half hours" : "") +
                     (codigos ? ", codes" : ", marks only"));
        ASSERT_TRUE(CargarImagenArchivoDatos(resuelta));
        ASSERT_EQ(SesionesSinColocar(), 0);
        ASSERT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
        SolucionCargada = 1;
        std::vector<int32_t> listadas;
        {
          const TPuesto regenerar(SesionesQuitadasRegenerar, [&](const std::vector<int32_t>& v) { listadas = v; });
          c.operacion(c.indice);
        }
        EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
        std::string informe;
        EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
        EXPECT_EQ(listadas, LeccionesSinColocar());
      }
    }
}

#ifdef MORBELAN_BENCH
std::string Leer(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream t;
  t << f.rdbuf();
  return t.str();
}

// The bench's regeneration of `entrada` into `salida`, its output and errors
// in the files "salida" and "errores" of `carpeta`: the exit status.
int CorrerBench(const std::filesystem::path& carpeta, const std::filesystem::path& entrada,
                const std::filesystem::path& salida, const std::string& opciones) {
  const std::string orden = std::string(MORBELAN_BENCH) + " regenerar --in '" + entrada.string() +
                            "' --out '" + salida.string() + "' " + opciones + " >'" +
                            (carpeta / "salida").string() + "' 2>'" +
                            (carpeta / "errores").string() + "'";
  const int estado = std::system(orden.c_str());
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// A number of the bench's JSON line, -1 when the key is missing.
int32_t CampoJson(const std::string& json, const std::string& clave) {
  const std::size_t i = json.find("\"" + clave + "\":");
  return i == std::string::npos ? -1 : std::atoi(json.c_str() + i + clave.size() + 3);
}

// The bench command runs a change and the regeneration on a file and counts
// the placed sessions lost, by comparing before and after itself.
TEST_F(Estructura, BenchRegeneratesAFileAndCountsWhatWasLost) {
  ASSERT_NO_FATAL_FAILURE(Preparar(0));
  // Without the codes, given after the run, no lesson stands where a moved
  // window forbids it: what each change loses is known beforehand.
  for (char* c : {Profes[1].CodPref, Grupos[0].CodPref, LineasAsig[2].CodPref})
    std::memset(c, 0, TamCodigoPreferencias);
  const std::filesystem::path a = dir.ruta() / "A.DAT", b = dir.ruta() / "B.DAT";
  std::string error;
  ASSERT_TRUE(EscribirArchivoDatos(a, &error)) << error;
  int32_t total = 0, viernes = 0;
  for (const TSesion& m : antes_) {
    if (m.Linea == NINGUNO) continue;
    ++total;
    viernes += m.Posicion >= 4 * 12 ? 1 : 0;
  }
  ASSERT_GT(viernes, 0);
  const auto correr = [&](const std::filesystem::path& entrada, const std::string& opciones) {
    return CorrerBench(dir.ruta(), entrada, b, opciones);
  };
  const std::string n = std::to_string(total);
  const struct {
    const char* opciones;
    int32_t colocadas;
  } casos[] = {{"", total}, {"--insert-hour 1", total}, {"--insert-day 3", total},
               {"--delete-day 5", total - viernes}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.opciones);
    ASSERT_EQ(correr(a, c.opciones), 0) << Leer(dir.ruta() / "errores");
    const std::string json = Leer(dir.ruta() / "salida");
    EXPECT_EQ(json.rfind("{\"sessions_before\":" + n + ",\"placed_before\":" + n +
                             ",\"sessions_after\":" + n + ",\"placed_after\":" +
                             std::to_string(c.colocadas) + ",\"lost\":" +
                             std::to_string(total - c.colocadas) + ",\"ms\":",
                         0),
              0u)
        << json;
    EXPECT_EQ(json.back(), '\n');
    EXPECT_TRUE(std::filesystem::exists(b));
  }
  // Half hours switched on first, as the general parameters' OK does: every
  // lesson stays placed through the switch and the change after it, in
  // half-hour units, and the file written holds them so.
  int32_t medias = 0;
  for (const TSesion& m : antes_)
    if (m.Linea != NINGUNO && m.Posicion >= 0) medias += m.Duracion;
  for (const char* opciones : {"--half-hours", "--half-hours --insert-hour 1", "--insert-day 3 --half-hours"}) {
    SCOPED_TRACE(opciones);
    ASSERT_EQ(correr(a, opciones), 0) << Leer(dir.ruta() / "errores");
    const std::string json = Leer(dir.ruta() / "salida");
    EXPECT_EQ(CampoJson(json, "sessions_before"), medias) << json;
    EXPECT_EQ(CampoJson(json, "placed_before"), medias) << json;
    EXPECT_EQ(CampoJson(json, "placed_after"), medias) << json;
    EXPECT_EQ(CampoJson(json, "lost"), 0) << json;
    EXPECT_EQ(CampoJson(json, "half_hours_placed_before_switch"), medias) << json;
    EXPECT_EQ(CampoJson(json, "half_hours_placed_after_switch"), medias) << json;
    InicializarSolucion(1);
    ASSERT_TRUE(CargarArchivoDatos(b));
    EXPECT_EQ(MediasHoras, 1);
    int32_t colocadas = 0;
    for (int32_t x = 0; x <= UltimaSesion; ++x)
      if (Sesiones[x].Linea != NINGUNO) {
        EXPECT_EQ(Sesiones[x].Duracion, 1) << x;
        colocadas += Sesiones[x].Posicion >= 0 ? 1 : 0;
      }
    EXPECT_EQ(colocadas, medias);
  }
  // A damaged file, a change past the week and a wrong option: a message,
  // no JSON, exit 1.
  std::ofstream(dir.ruta() / "X.DAT") << "TALVEX-VV.00E 5 6 1";
  const struct {
    std::filesystem::path entrada;
    const char* opciones;
    const char* mensaje;
  } malos[] = {{dir.ruta() / "X.DAT", "", "regenerar:"},
               {a, "--delete-hour 7", "--delete-hour 7"},
               {a, "--insert-hour 0", "--insert-hour"},
               {a, "--insert-day 1 --delete-day 2", "one change"},
               {a, "--shift 1", "unexpected argument"}};
  for (const auto& m : malos) {
    SCOPED_TRACE(m.opciones);
    EXPECT_EQ(correr(m.entrada, m.opciones), 1);
    EXPECT_EQ(Leer(dir.ruta() / "salida"), "");
    EXPECT_NE(Leer(dir.ruta() / "errores").find(m.mensaje), std::string::npos)
        << Leer(dir.ruta() / "errores");
  }
}

// The bench's week changes are the window's: on a solved school whose
// prohibitions come through marks and codes alike, the file they write
// holds no lesson on a mark that forbids it and no clash, and the lessons
// the change took out are counted as lost.
TEST_F(Estructura, BenchLeavesNoLessonOnAMarkThatForbidsIt) {
  // Every kind of change is checked in-process above; the bench runs the
  // one that moves the most lessons under the codes' later windows, and an
  // hour inserted and one deleted.
  const char* cambios[] = {"--insert-day 2", "--insert-hour 1", "--delete-hour 2"};
  const std::filesystem::path a = dir.ruta() / "A.DAT", b = dir.ruta() / "B.DAT";
  EscuelaPequena();
  Prohibiciones(true);
  ASSERT_EQ(GenerarSinVentana("PonerTodas", 7), 1);
  ASSERT_EQ(SesionesSinColocar(), 0);
  ASSERT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
  std::string error;
  ASSERT_TRUE(EscribirArchivoDatos(a, &error)) << error;
  int32_t perdidas = 0;
  for (const char* c : cambios) {
    SCOPED_TRACE(c);
    ASSERT_EQ(CorrerBench(dir.ruta(), a, b, c), 0) << Leer(dir.ruta() / "errores");
    const std::string json = Leer(dir.ruta() / "salida");
    const int32_t antes = CampoJson(json, "placed_before");
    const int32_t quedan = CampoJson(json, "placed_after");
    EXPECT_EQ(CampoJson(json, "lost"), antes - quedan) << json;
    if (std::string(c).rfind("--insert", 0) == 0) perdidas += antes - quedan;
    ASSERT_TRUE(CargarArchivoDatos(b));
    EXPECT_EQ(SesionesEnMarcaProhibida(), std::vector<int32_t>{});
    std::string informe;
    EXPECT_EQ(ComprobarSinChoques(&informe), 0) << informe;
    int32_t colocadas = 0;
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      colocadas += Sesiones[s].Linea >= 0 && Sesiones[s].Linea < MaxLineas &&
                   Sesiones[s].Posicion >= 0;
    EXPECT_EQ(colocadas, quedan);
  }
  // The insertions too take out what they bring onto a code's window.
  EXPECT_GT(perdidas, 0);
}
#endif

}  // namespace

}  // namespace prueba_estructura
