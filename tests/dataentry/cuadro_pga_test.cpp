// The Pr/Gr/As matrix without a window: the lists read from the tables,
// the cell map, the cell texts and colours, "Otra Asig.", "Nueva Asig.",
// the panel's commit, the moved line, the kinds and the view's limits.
#include <gtest/gtest.h>

#include <functional>

#include "dataentry/CuadroPGA.h"
#include "model/Regenerar.h"
#include "tests/dataentry/Fixture.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_cuadro_pga {

using namespace dtest;

namespace {

class Cuadro : public Datos {
 public:
  void SetUp() override {
    Datos::SetUp();
    Escuela();
    n->Crear(false);
    Leer();
    q.Montar();
  }
  void Leer() {
    LeerListaPGA(dm.TablaNomAsg, ListaAsigPGA, MaxNomAsig, MaxListaAsigPGA);
    LeerListaPGA(dm.TablaProf, ListaProfPGA, MaxProfes, MaxListaEntidadPGA);
    LeerListaPGA(dm.TablaGrup, ListaGrupPGA, MaxGrupos, MaxListaEntidadPGA);
  }
  // Row of a row entity, column of a column entity (1-based; 0 none).
  int Fila(const std::string& abrev) const {
    for (int f = 1; f < q.filas; ++f)
      if (q.TextoCelda(f, 0) == abrev) return f;
    return 0;
  }
  int Columna(const std::string& abrev) const {
    for (int c = 1; c < q.columnas; ++c)
      if (q.TextoCelda(0, c) == abrev) return c;
    return 0;
  }
  void Recordar(int f, int c) {
    q.filaRecordada = f;
    q.columnaRecordada = c;
  }
  TCuadroPGA q;
};

int LineasEnUso() {
  int c = 0;
  for (int i = 0; i < MaxLineas; ++i) c += LineasAsig[i].Id != NINGUNO;
  return c;
}

}  // namespace

TEST_F(Cuadro, ListasEnElOrdenDeSusTablasSinMoverElCursor) {
  dm.TablaProf.Open();
  dm.TablaProf.Last();
  const std::string antes = Campo(dm.TablaProf, "ABREV");
  LeerListaPGA(dm.TablaProf, ListaProfPGA, MaxProfes, MaxListaEntidadPGA);
  EXPECT_EQ(Campo(dm.TablaProf, "ABREV"), antes);
  // The "*" teacher's row (ID 29998) stays out.
  ASSERT_EQ(ListaProfPGA.Cuenta(), 3);
  EXPECT_EQ(ListaProfPGA.entradas[0].abrev, "ANA");
  EXPECT_EQ(ListaProfPGA.entradas[2].abrev, "CAR");
  EXPECT_EQ(ListaProfPGA.entradas[1].id, 1);
  // A list shorter than its table counts what it left out.
  LeerListaPGA(dm.TablaProf, ListaProfPGA, MaxProfes, 2);
  EXPECT_EQ(ListaProfPGA.Cuenta(), 2);
  EXPECT_EQ(ListaProfPGA.sobrantes, 1);
}

TEST_F(Cuadro, MapaDeCeldasProfesoresPorGrupos) {
  EXPECT_EQ(q.filas, 4);
  EXPECT_EQ(q.columnas, 3);
  EXPECT_TRUE(q.aviso.empty());
  EXPECT_EQ(q.TextoCelda(0, 0), "");
  EXPECT_EQ(q.TextoCelda(0, 1), "1A");
  EXPECT_EQ(q.TextoCelda(2, 0), "BEA");
  // Teachers x groups: the subject in each cell.
  struct Caso {
    const char* prof;
    const char* grup;
    const char* texto;
    int32_t linea;
  } casos[] = {{"ANA", "1A", "MAT", 0}, {"ANA", "1B", "MAT", 1}, {"BEA", "1A", "LEN", 2},
               {"CAR", "1B", "EF", 3},  {"BEA", "1B", "", NINGUNO}, {"CAR", "1A", "", NINGUNO}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.prof) + " " + c.grup);
    EXPECT_EQ(q.AsigDeCelda(Fila(c.prof), Columna(c.grup)), c.linea);
    EXPECT_EQ(q.TextoCelda(Fila(c.prof), Columna(c.grup)), c.texto);
  }
  // Outside the matrix, and the headings, hold no line.
  EXPECT_EQ(q.AsigDeCelda(0, 1), NINGUNO);
  EXPECT_EQ(q.AsigDeCelda(4, 1), NINGUNO);
  EXPECT_EQ(q.AsigDeCelda(1, 3), NINGUNO);
  q.PonerAsigEnCelda(2, 1, 1000);
  q.PonerAsigEnCelda(2, 0, 1);
  EXPECT_EQ(q.AsigDeCelda(1, 1), 0);
}

TEST_F(Cuadro, LasTresClasesEnFilasYColumnas) {
  // The subject in the rows, the groups in the columns: the teacher shows.
  EXPECT_FALSE(q.ElegirFilas(TTipoPGA::Grupo));  // groups are the columns
  EXPECT_EQ(q.tipoFila, TTipoPGA::Profesor);
  EXPECT_TRUE(q.ElegirFilas(TTipoPGA::Asignatura));
  q.Montar();
  EXPECT_EQ(q.Tercera(), TTipoPGA::Profesor);
  EXPECT_EQ(q.filas, 4);
  EXPECT_EQ(q.TextoCelda(Fila("MAT"), Columna("1B")), "ANA");
  EXPECT_EQ(q.TextoCelda(Fila("EF"), Columna("1B")), "CAR");
  // Teachers in the columns, subjects in the rows: the group shows.
  EXPECT_FALSE(q.ElegirColumnas(TTipoPGA::Asignatura));
  EXPECT_TRUE(q.ElegirColumnas(TTipoPGA::Profesor));
  q.Montar();
  EXPECT_EQ(q.Tercera(), TTipoPGA::Grupo);
  EXPECT_EQ(q.TextoCelda(Fila("LEN"), Columna("BEA")), "1A");
}

// The matrix's cases, one row each: what is done to the small school's
// matrix (teachers in rows, groups in columns) and what the cell then holds.
TEST_F(Cuadro, CasosDeLaMatriz) {
  struct Caso {
    const char* nombre;
    std::function<void(Cuadro&)> hacer;
  };
  const Caso casos[] = {
      {"two lines in a cell: the higher index shows, grey while remembered, Otra Asig. cycles",
       [](Cuadro& t) {
         Linea("LEN", "1A", "ANA", {"A1"}, "2", "11");  // line 4
         Resolver();
         t.q.Montar();
         const int f = t.Fila("ANA"), c = t.Columna("1A");
         EXPECT_EQ(t.q.AsigDeCelda(f, c), 4);
         EXPECT_EQ(t.q.TextoCelda(f, c), "LEN");
         EXPECT_EQ(t.q.LineasDeCelda(f, c), 2);
         t.Recordar(f, c);
         const TColoresPGA gris = t.q.ColoresCelda(f, c, 1, 2);
         EXPECT_EQ(gris.fondo, 0x808080u);
         EXPECT_EQ(gris.fuente, 0x00FFFFu);
         t.q.OtraAsigCelda(f, c);
         EXPECT_EQ(t.q.AsigDeCelda(f, c), 0);
         t.q.OtraAsigCelda(f, c);
         EXPECT_EQ(t.q.AsigDeCelda(f, c), 4);
       }},
      {"a cell with one line alternates between the line and empty",
       [](Cuadro& t) {
         const int f = t.Fila("BEA"), c = t.Columna("1A");
         t.q.OtraAsigCelda(f, c);
         EXPECT_EQ(t.q.AsigDeCelda(f, c), NINGUNO);
         EXPECT_TRUE(t.q.Panel(f, c).vacia);
         // The empty cell still names its two entities: grey while remembered.
         t.Recordar(f, c);
         EXPECT_EQ(t.q.ColoresCelda(f, c, f, c).fondo, 0x808080u);
         t.q.OtraAsigCelda(f, c);
         EXPECT_EQ(t.q.AsigDeCelda(f, c), 2);
       }},
      {"Nueva Asig. and a chosen subject make a new line in the first free slot",
       [](Cuadro& t) {
         LiberarLineaModelo(LineasAsig[1]);  // slot 1 is free
         t.q.Montar();
         const int f = t.Fila("ANA"), c = t.Columna("1A");
         t.Recordar(f, c);
         EXPECT_TRUE(t.q.NuevaAsig());
         EXPECT_EQ(t.q.AsigDeCelda(f, c), NINGUNO);
         EXPECT_EQ(LineasAsig[0].Id, 0);  // the line stays in the model
         const TPanelPGA vacio = t.q.Panel(f, c);
         EXPECT_EQ(vacio.prof, "ANA");
         EXPECT_EQ(vacio.grup, "1A");
         EXPECT_EQ(vacio.asig, "");
         t.q.terceraEntidad = "EF";
         TPanelPGA p = vacio;
         p.nhoras = "2";
         p.sesi = "11";
         p.aula = "GIM";
         ASSERT_TRUE(t.q.ConfirmarPanel(f, c, p));
         EXPECT_EQ(t.q.AsigDeCelda(f, c), 1);
         const TLineaAsig& l = LineasAsig[1];
         EXPECT_EQ(l.Id, 1);
         EXPECT_STREQ(l.Asig, "EF");
         EXPECT_STREQ(l.Prof, "ANA");
         EXPECT_STREQ(l.Grup, "1A");
         EXPECT_STREQ(l.Aula[0], "GIM");
         EXPECT_STREQ(l.NHoras, "2");
         EXPECT_EQ(t.q.TextoCelda(f, c), "EF");
         EXPECT_TRUE(t.q.terceraEntidad.empty());
         EXPECT_EQ(LineasEnUso(), 4);
       }},
      {"Nueva Asig. on an empty cell does nothing; a commit without a chosen entity makes nothing",
       [](Cuadro& t) {
         const int f = t.Fila("BEA"), c = t.Columna("1B");
         t.Recordar(f, c);
         EXPECT_FALSE(t.q.NuevaAsig());
         EXPECT_TRUE(t.q.ConfirmarPanel(f, c, t.q.Panel(f, c)));
         EXPECT_EQ(t.q.AsigDeCelda(f, c), NINGUNO);
         EXPECT_EQ(LineasEnUso(), 4);
       }},
      {"a drag moves the line: the row and column entities change, the rest stays",
       [](Cuadro& t) {
         LineasAsig[2].NAlum = 25;
         Linea("MAT", "1A", "BEA", {"A1"}, "1", "1");  // line 4, under line 2
         Resolver();
         t.q.Montar();
         t.q.filaOrigen = t.Fila("BEA");
         t.q.columnaOrigen = t.Columna("1A");
         // On the origin itself: nothing moves.
         EXPECT_FALSE(t.q.Soltar(t.q.filaOrigen, t.q.columnaOrigen));
         const int f = t.Fila("CAR"), c = t.Columna("1A");
         // Line 4 is shown (the higher index); it moves to CAR x 1A.
         ASSERT_TRUE(t.q.Soltar(f, c));
         const int32_t i = t.q.AsigDeCelda(f, c);
         EXPECT_EQ(i, 4) << "the moved line keeps its slot";
         EXPECT_STREQ(LineasAsig[i].Prof, "CAR");
         EXPECT_STREQ(LineasAsig[i].Grup, "1A");
         EXPECT_STREQ(LineasAsig[i].Asig, "MAT");
         EXPECT_EQ(t.q.TextoCelda(f, c), "MAT");
         // The origin shows its other line.
         EXPECT_EQ(t.q.AsigDeCelda(t.q.filaOrigen, t.q.columnaOrigen), 2);
         EXPECT_EQ(LineasEnUso(), 5);
         // Rebuilt, the line stays where it was put.
         t.q.Montar();
         EXPECT_EQ(t.q.AsigDeCelda(f, c), i);
       }},
      // The timetable's sessions name the line's slot: a free slot before
      // it must not take the line.
      {"a drag with a free slot before the line keeps the line in its slot",
       [](Cuadro& t) {
         LiberarLineaModelo(LineasAsig[0]);
         t.q.Montar();
         t.q.filaOrigen = t.Fila("CAR");
         t.q.columnaOrigen = t.Columna("1B");
         const int f = t.Fila("BEA"), c = t.Columna("1B");
         ASSERT_TRUE(t.q.Soltar(f, c));
         EXPECT_EQ(t.q.AsigDeCelda(f, c), 3);
         EXPECT_STREQ(LineasAsig[3].Prof, "BEA");
         EXPECT_STREQ(LineasAsig[3].Asig, "EF");
         EXPECT_EQ(LineasAsig[3].Id, 3);
         EXPECT_EQ(LineasAsig[0].Id, NINGUNO) << "the free slot stays free";
         EXPECT_EQ(LineasEnUso(), 3);
       }},
      {"a drag keeps the pupils and the connection of the line",
       [](Cuadro& t) {
         LineasAsig[3].NAlum = 18;
         LineasAsig[3].NCon = 4;
         t.q.filaOrigen = t.Fila("CAR");
         t.q.columnaOrigen = t.Columna("1B");
         ASSERT_TRUE(t.q.Soltar(t.Fila("BEA"), t.Columna("1B")));
         const int32_t i = t.q.AsigDeCelda(t.Fila("BEA"), t.Columna("1B"));
         EXPECT_EQ(LineasAsig[i].NAlum, 18);
         EXPECT_EQ(LineasAsig[i].NCon, 4);
         EXPECT_STREQ(LineasAsig[i].Aula[0], "GIM");
         EXPECT_EQ(t.q.AsigDeCelda(t.Fila("CAR"), t.Columna("1B")), NINGUNO);
       }},
      {"a line of the active cell's connection is black with white text",
       [](Cuadro& t) {
         LineasAsig[0].NCon = 5;
         LineasAsig[3].NCon = 5;
         LineasAsig[2].NCon = 6;
         const int fa = t.Fila("ANA"), ca = t.Columna("1A");
         t.Recordar(3, 2);
         const TColoresPGA otra = t.q.ColoresCelda(t.Fila("CAR"), t.Columna("1B"), fa, ca);
         EXPECT_EQ(otra.fondo, 0u);
         EXPECT_EQ(otra.fuente, 0xFFFFFFu);
         // Another connection: its own colours.
         const TColoresPGA seis = t.q.ColoresCelda(t.Fila("BEA"), t.Columna("1A"), fa, ca);
         EXPECT_EQ(seis.fondo, static_cast<uint32_t>(Conexiones[6].ColorFondo));
         // No connection: the subject's colours.
         const TColoresPGA mat = t.q.ColoresCelda(t.Fila("ANA"), t.Columna("1B"), fa, ca);
         EXPECT_EQ(mat.fondo, static_cast<uint32_t>(NomAsig[0].ColorFondo));
         // Empty cells and headings.
         EXPECT_EQ(t.q.ColoresCelda(t.Fila("BEA"), t.Columna("1B"), fa, ca).fondo, 0xF5FFFFu);
         EXPECT_EQ(t.q.ColoresCelda(0, 1, fa, ca).fondo, 0xF5FFFFu);
       }},
      {"connection numbers typed 0 or left empty are stored as 29999 and shown empty",
       [](Cuadro& t) {
         const int f = t.Fila("ANA"), c = t.Columna("1A");
         TPanelPGA p = t.q.Panel(f, c);
         p.ncon = "0";
         p.nconflex = "";
         p.nivelcon = "3";
         p.tipo = "G";
         p.edificio = "B";
         p.nalum = "27";
         ASSERT_TRUE(t.q.ConfirmarPanel(f, c, p));
         EXPECT_EQ(LineasAsig[0].NCon, static_cast<int16_t>(NINGUNO));
         EXPECT_EQ(LineasAsig[0].NConFlex, static_cast<int16_t>(NINGUNO));
         EXPECT_EQ(LineasAsig[0].NivelCon, 3);
         EXPECT_EQ(LineasAsig[0].Tipo, 'G');
         EXPECT_EQ(LineasAsig[0].Edificio, 'B');
         EXPECT_EQ(LineasAsig[0].NAlum, 27);
         const TPanelPGA v = t.q.Panel(f, c);
         EXPECT_EQ(v.ncon, "");
         EXPECT_EQ(v.nconflex, "");
         EXPECT_EQ(v.nivelcon, "3");
         EXPECT_EQ(v.nalum, "27");
       }},
      // The cut line is pasted back into its slot, where the timetable's
      // sessions name it: a line made meanwhile takes another.
      {"a new line made between a cut and its paste leaves the cut line's slot to it",
       [](Cuadro& t) {
         TBufferPGA b;
         ASSERT_TRUE(b.Cortar(t.q.Celda(t.Fila("BEA"), t.Columna("1A"))).celdaVaciada);
         const int f = t.Fila("BEA"), c = t.Columna("1B");
         t.q.terceraEntidad = "MAT";
         ASSERT_TRUE(t.q.ConfirmarPanel(f, c, t.q.Panel(f, c)));
         EXPECT_EQ(t.q.AsigDeCelda(f, c), 4);
         const TResultadoPGA r = b.Pegar(t.q.Celda(t.Fila("CAR"), t.Columna("1A")));
         EXPECT_EQ(r.lineaNueva, 2);
         EXPECT_STREQ(LineasAsig[2].Asig, "LEN");
         EXPECT_STREQ(LineasAsig[2].Prof, "CAR");
         EXPECT_FALSE(LineaSuprimidaPendiente(2));
       }},
      {"with no other slot free a new line takes the cut line's; its paste finds none",
       [](Cuadro& t) {
         TBufferPGA b;
         ASSERT_TRUE(b.Cortar(t.q.Celda(t.Fila("BEA"), t.Columna("1A"))).celdaVaciada);
         for (int i = 0; i < MaxLineas; ++i)
           if (i != 2 && LineasAsig[i].Id == NINGUNO) LineasAsig[i].Id = i;
         const int f = t.Fila("BEA"), c = t.Columna("1B");
         t.q.terceraEntidad = "MAT";
         ASSERT_TRUE(t.q.ConfirmarPanel(f, c, t.q.Panel(f, c)));
         EXPECT_EQ(t.q.AsigDeCelda(f, c), 2);
         EXPECT_TRUE(b.Pegar(t.q.Celda(t.Fila("CAR"), t.Columna("1A"))).sinHueco);
         EXPECT_TRUE(LineaSuprimidaPendiente(2)) << "the new line is not the cut one";
       }},
      {"a commit without a free line slot writes nothing",
       [](Cuadro& t) {
         for (int i = 0; i < MaxLineas; ++i)
           if (LineasAsig[i].Id == NINGUNO) LineasAsig[i].Id = i;
         const int f = t.Fila("BEA"), c = t.Columna("1B");
         t.q.terceraEntidad = "MAT";
         EXPECT_FALSE(t.q.ConfirmarPanel(f, c, t.q.Panel(f, c)));
         EXPECT_EQ(t.q.AsigDeCelda(f, c), NINGUNO);
       }},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // Each case on the small school as it was.
    LiberarMemoria();
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarDatos();
    Escuela();
    TCuadroPGA limpio;
    q = limpio;
    Leer();
    // The lists are read from the tables; the model is the school again.
    q.Montar();
    c.hacer(*this);
  }
}

// Past the view's limits: more than 999 entities of a kind, more than
// 2,000 subject names, or more cells than the map holds. The view says so
// and stores nothing past them.
TEST_F(Cuadro, LimitesDeLaVista) {
  ListaProfPGA.entradas.clear();
  ListaGrupPGA.entradas.clear();
  for (int i = 0; i < 1000; ++i) {
    ListaProfPGA.entradas.push_back({i % 3, "P" + std::to_string(i)});
    ListaGrupPGA.entradas.push_back({i % 2, "G" + std::to_string(i)});
  }
  ListaProfPGA.sobrantes = ListaGrupPGA.sobrantes = 0;
  q.Montar();
  EXPECT_EQ(q.columnas - 1, 999);
  EXPECT_EQ((q.columnas) * (q.filas), 100000);
  EXPECT_LE(static_cast<long>(q.filas) * q.columnas, MaxEntradasPGA);
  EXPECT_FALSE(q.aviso.empty());
  EXPECT_NE(q.aviso.find("99 de 1000 filas"), std::string::npos) << q.aviso;
  EXPECT_NE(q.aviso.find("999 de 1000 columnas"), std::string::npos) << q.aviso;
  // The last cell of the map is the last one used; nothing past it.
  q.PonerAsigEnCelda(3, q.filas - 1, q.columnas - 1);
  EXPECT_EQ(q.AsigDeCelda(q.filas - 1, q.columnas - 1), 3);
  q.PonerAsigEnCelda(3, q.filas, 1);
  EXPECT_EQ(q.AsigDeCelda(q.filas, 1), NINGUNO);
  // A subject-name table longer than its list.
  Leer();
  ListaAsigPGA.sobrantes = 5;
  q.Montar();
  EXPECT_FALSE(q.aviso.empty());
  ListaAsigPGA.sobrantes = 0;
  q.Montar();
  EXPECT_TRUE(q.aviso.empty());
}

}  // namespace prueba_cuadro_pga
