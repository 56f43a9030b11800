// Find and replace on a column of a table, without a window: the match
// options, the search in both directions without wrap-around, and the
// replacements.
#include <gtest/gtest.h>

#include "dialogs/Buscar.h"
#include "platform/text/Texto.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_buscar {

using plat::dbase::TFieldDef;
using plat::dbase::TIndexDef;
using plat::dbase::TTable;

namespace {

class Buscar : public ::testing::Test {
 protected:
  // A table of names (N, NOMBRE) in the given order.
  void Tabla(std::initializer_list<const char*> nombres, bool indiceNombre = false) {
    t.DatabaseName = dir.ruta().string();
    t.TableName = "nombres.dbf";
    t.FieldDefs = {TFieldDef{"N", plat::dbase::TFieldType::ftInteger, 0, 5, 0},
                   TFieldDef{"NOMBRE", plat::dbase::TFieldType::ftString, 10}};
    t.IndexDefs = {TIndexDef{"NOMBRE", "NOMBRE"}};
    t.CreateTable();
    t.Open();
    int n = 0;
    for (const char* s : nombres) {
      ASSERT_TRUE(t.Append());
      t.FieldByName("N").SetAsInteger(++n);
      t.FieldByName("NOMBRE").SetAsString(s);
      ASSERT_TRUE(t.Post());
    }
    if (indiceNombre) t.SetIndexName("NOMBRE");
    t.First();
  }
  std::string Nombre() {
    std::string s = t.FieldByName("NOMBRE").AsString();
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::vector<std::string> Todos() {
    std::vector<std::string> r;
    for (t.First(); !t.Eof(); t.Next()) r.push_back(Nombre());
    return r;
  }
  TempDir dir;
  TTable t;
};

}  // namespace

TEST(Coincide, AnaAnaJuana) {
  struct Caso {
    bool mayoMin, palabra;
    bool ana1, ana2, juana;
  } casos[] = {{true, false, true, true, true},
               {false, false, false, true, true},
               {true, true, true, true, false},
               {false, true, false, true, false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.mayoMin) + std::to_string(c.palabra));
    EXPECT_EQ(Coincide("Ana", "ana", c.mayoMin, c.palabra), c.ana1);
    EXPECT_EQ(Coincide("ana", "ana", c.mayoMin, c.palabra), c.ana2);
    EXPECT_EQ(Coincide("Juana", "ana", c.mayoMin, c.palabra), c.juana);
  }
  // Accented capitals match their small letters; padding is not part of the cell.
  EXPECT_TRUE(Coincide(plat::Utf8AWin1252("ÁNGEL   "), plat::Utf8AWin1252("ángel"), true, true));
  EXPECT_FALSE(Coincide(plat::Utf8AWin1252("ÁNGEL"), plat::Utf8AWin1252("ángel"), false, false));
  // An empty text occurs nowhere; whole-cell it matches only an empty cell.
  EXPECT_FALSE(Coincide("Ana", "", true, false));
  EXPECT_FALSE(Coincide("", "", true, false));
  EXPECT_TRUE(Coincide("   ", "", true, true));
  EXPECT_FALSE(Coincide("Ana", "", true, true));
}

TEST_F(Buscar, HaciaElFinalSinVolverAlPrincipio) {
  Tabla({"Ana", "Luis", "ana", "Pedro", "Juana"});
  TOpcionesBuscar o;
  o.texto = "ana";
  // The current row matches but is skipped.
  ASSERT_TRUE(BuscarSiguiente(t, "NOMBRE", o));
  EXPECT_EQ(t.RecNo(), 3);
  ASSERT_TRUE(BuscarSiguiente(t, "NOMBRE", o));
  EXPECT_EQ(t.RecNo(), 5);
  // At the end: nothing, and again nothing (no wrap-around).
  EXPECT_FALSE(BuscarSiguiente(t, "NOMBRE", o));
  EXPECT_EQ(t.RecNo(), 5);
  EXPECT_FALSE(BuscarSiguiente(t, "NOMBRE", o));
  // Backwards from the end.
  o.haciaAtras = true;
  ASSERT_TRUE(BuscarSiguiente(t, "NOMBRE", o));
  EXPECT_EQ(t.RecNo(), 3);
  ASSERT_TRUE(BuscarSiguiente(t, "NOMBRE", o));
  EXPECT_EQ(t.RecNo(), 1);
  EXPECT_FALSE(BuscarSiguiente(t, "NOMBRE", o));
  EXPECT_EQ(t.RecNo(), 1);
  // Nothing found forwards leaves the cursor on the last row.
  o.haciaAtras = false;
  o.texto = "zzz";
  EXPECT_FALSE(BuscarSiguiente(t, "NOMBRE", o));
  EXPECT_EQ(t.RecNo(), 5);
}

TEST_F(Buscar, ReemplazarCambiaLaFilaActualSinBuscar) {
  Tabla({"Luis", "Juana", "Pedro"});
  TOpcionesBuscar o;
  o.texto = "Juan";
  ASSERT_TRUE(BuscarSiguiente(t, "NOMBRE", o));
  // The whole cell takes the replacement, not only the part that matched.
  EXPECT_TRUE(Reemplazar(t, "NOMBRE", "Pedro"));
  EXPECT_EQ(Nombre(), "Pedro");
  EXPECT_EQ(t.State(), plat::dbase::TDataSetState::dsBrowse);
  // The row the cursor stands on is replaced whatever it holds: after a
  // search that found nothing that is the last row.
  EXPECT_FALSE(BuscarSiguiente(t, "NOMBRE", o));
  ASSERT_EQ(t.RecNo(), 3);
  EXPECT_TRUE(Reemplazar(t, "NOMBRE", "Marta"));
  t.First();
  EXPECT_TRUE(Reemplazar(t, "NOMBRE", "Ana"));
  EXPECT_EQ(Todos(), (std::vector<std::string>{"Ana", "Pedro", "Marta"}));
}

TEST_F(Buscar, ReemplazarSinFilasNoEscribeNada) {
  Tabla({});
  EXPECT_FALSE(Reemplazar(t, "NOMBRE", "Pedro"));
  EXPECT_TRUE(t.IsEmpty());
}

TEST_F(Buscar, ReemplazarTodoCambiaCadaCoincidenciaUnaVez) {
  Tabla({"Ana", "Mariana", "Luis", "ana"});
  t.SetRecNo(3);
  TOpcionesBuscar o;
  o.texto = "ana";
  // Every match, the rows above the cursor and the current one too; the
  // replacement still holds the text, and each row is replaced once.
  EXPECT_EQ(ReemplazarTodo(t, "NOMBRE", o, "Anastasia"), 3);
  EXPECT_EQ(Todos(), (std::vector<std::string>{"Anastasia", "Anastasia", "Luis", "Anastasia"}));
  // The direction does not narrow it; the cursor ends on the row replaced.
  t.Last();
  o.haciaAtras = true;
  o.texto = "Luis";
  EXPECT_EQ(ReemplazarTodo(t, "NOMBRE", o, "Lucas"), 1);
  EXPECT_EQ(Nombre(), "Lucas");
  // None left: nothing changes and the cursor stays.
  EXPECT_EQ(ReemplazarTodo(t, "NOMBRE", o, "Lucas"), 0);
  EXPECT_EQ(Nombre(), "Lucas");
  EXPECT_EQ(t.State(), plat::dbase::TDataSetState::dsBrowse);
}

TEST_F(Buscar, ReemplazarTodoEnUnaTablaOrdenadaPorLaColumna) {
  // The replaced rows move in the order; each is still replaced once and
  // none is skipped.
  Tabla({"A", "B1", "B2", "C", "D"}, true);
  TOpcionesBuscar o;
  o.texto = "B";
  EXPECT_EQ(ReemplazarTodo(t, "NOMBRE", o, "AB"), 2);
  EXPECT_EQ(Todos(), (std::vector<std::string>{"A", "AB", "AB", "C", "D"}));
  t.First();
  o.texto = "A";
  EXPECT_EQ(ReemplazarTodo(t, "NOMBRE", o, "ZA"), 3);
  EXPECT_EQ(Todos(), (std::vector<std::string>{"C", "D", "ZA", "ZA", "ZA"}));
}

// A value the field cannot hold is told apart before any row takes it:
// by the field's mask, its width, or what its presentation refuses.
TEST_F(Buscar, UnValorQueElCampoNoAdmiteSeDiceAntes) {
  Tabla({"Ana"});
  t.Presentacion("NOMBRE").validar = [](std::string_view v) {
    return v == "13" ? std::string("trece no") : std::string();
  };
  const struct {
    const char* mascara;
    const char* valor;
    const char* motivo;  // empty: accepted
  } casos[] = {{"#[#][#]", "12", ""},
               {"#[#][#]", "1a", "Valor no v\xE1lido para el campo: NOMBRE"},
               {"", "", ""},
               {"", "12345678901", "No cabe en el campo; caracteres como mucho: 10"},
               {"", "13", "trece no"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.mascara) + " " + c.valor);
    t.Presentacion("NOMBRE").mascara = c.mascara;
    EXPECT_EQ(RechazoValor(t, "NOMBRE", c.valor), c.motivo);
  }
  EXPECT_EQ(Todos(), (std::vector<std::string>{"Ana"}));
}

}  // namespace prueba_buscar
