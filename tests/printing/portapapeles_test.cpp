// The clipboard text of the timetable copies, byte for byte: markers,
// tabs, line feeds, fixed widths, dropped elements, half hours, the
// selection and the overview rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "printing/Portapapeles.h"
#include "storage/AjusteSemana.h"
#include "tests/printing/EscuelaImpresion.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_portapapeles {

using namespace escuela_impresion;

namespace {

class Portapapeles : public EscuelaImpresion {
 protected:
  // Slots As4 and Pr4 (and more codes given), one line, hours 1 and 2.
  TModeloCelda& Modelo(int tipo, std::vector<const char*> codigos = {"As4", "Pr4"}, int lineas = 1) {
    TModeloCelda& m = *ModeloEnUso(tipo);
    for (auto& c : m.CodigosCelda) plat::CopiarCampo(c, ".");
    for (std::size_t i = 0; i < codigos.size(); ++i) plat::CopiarCampo(m.CodigosCelda[i], codigos[i]);
    m.LineasCelda = lineas;
    m.HoraDesde = 1;
    m.HoraHasta = 2;
    return m;
  }
  static std::vector<int32_t> Todos(int n) {
    std::vector<int32_t> r;
    for (int i = 0; i < n; ++i) r.push_back(i);
    return r;
  }
  static std::string Celda(const std::string& a, const std::string& b) {
    return a + std::string(10 - a.size(), ' ') + " " + b + std::string(10 - b.size(), ' ') + "\t";
  }
};

}  // namespace

TEST_F(Portapapeles, AGroupTimetableWithMarkersReadsAsTheFormatSays) {
  const TModeloCelda& m = Modelo(HORARIO_GRUPO);
  TOpcionesClip o;
  o.Marcas = o.Ident = true;
  o.AbrevActual = "1A";
  o.SoloActual = true;
  // Monday first hour MAT by ANA; Tuesday's three-hour LEN by LUIS.
  const std::string lunes = Celda("MAT", "ANA"), martes = Celda("LEN", "LUIS");
  std::string fila1 = lunes + martes + "\t\t\t";
  fila1.back() = '\n';
  std::string fila2 = "\t" + martes + "\t\t\t";
  fila2.back() = '\n';
  const std::string esperado = "KINICIO\t\t\t\t\n1A\t\t\t\t\n" + fila1 + fila2 + "KFIN\t\t\t\t\n\t\t\t\t\n";
  EXPECT_EQ(TextoPortapapeles(HORARIO_GRUPO, Todos(NumGrupos), m, o), esperado);

  // Days and hours headings; the days line has its own leading empty cell.
  o.Marcas = o.Ident = false;
  o.Dias = true;
  plat::CopiarCampo(FranjasMarco[0][0].Texto, "1a");
  plat::CopiarCampo(FranjasMarco[0][2].Texto, "2a");
  std::string t = TextoPortapapeles(HORARIO_GRUPO, Todos(NumGrupos), m, o);
  // Without the hour column each day's name stands over its own column.
  EXPECT_EQ(t.substr(0, t.find('\n') + 1), "LUNES\tMARTES\tMIERCOLES\tJUEVES\tVIERNES\n");
  o.Horas = true;
  t = TextoPortapapeles(HORARIO_GRUPO, Todos(NumGrupos), m, o);
  EXPECT_NE(t.find("\n1a\t" + lunes), std::string::npos) << t;
  EXPECT_NE(t.find("\n2a\t\t" + martes), std::string::npos) << t;

  // No timetable shown: nothing to copy.
  o.AbrevActual.clear();
  EXPECT_EQ(TextoPortapapeles(HORARIO_GRUPO, Todos(NumGrupos), m, o), "");
}

TEST_F(Portapapeles, AMissingElementDropsItsBlankAndDurationIsWrittenWhole) {
  TModeloCelda& m = Modelo(HORARIO_GRUPO, {"As4", "Pr4", "Gr", "Dura", "HorD", "Con"});
  plat::CopiarCampo(FranjasMarco[0][0].Duracion, "55");
  // Monday's MAT of 1A without a teacher.
  const int32_t s = Ocupacion(&Grupos[G1A])[Slot(0, 0)];
  Sesiones[s].Prof = NINGUNO;
  LineasAsig[Sesiones[s].Linea].IdProf = NINGUNO;
  std::string t;
  ASSERT_EQ(TextoCeldaPortapapeles(HORARIO_GRUPO, G1A, m, s, 0, 0, 0, t), 1);
  EXPECT_EQ(t, "MAT        1A         [55m]    \t");
  // Line 1 of a cell with one session has no text.
  EXPECT_EQ(TextoCeldaPortapapeles(HORARIO_GRUPO, G1A, m, s, 1, 0, 0, t), 0);
  EXPECT_EQ(TextoCeldaClip(HORARIO_GRUPO, G1A, m, 0, 0, 1), "\t");
}

TEST_F(Portapapeles, TwoLinesWithHalfHoursSplitIntoTheTwoHalves) {
  MediasHoras = 1;
  const TModeloCelda& m = Modelo(HORARIO_GRUPO, {"As4", "Pr4"}, 3);
  TOpcionesClip o;
  o.Marcas = false;
  o.SoloActual = true;
  o.AbrevActual = "1A";
  const std::string t = TextoPortapapeles(HORARIO_GRUPO, Todos(NumGrupos), m, o);
  // Two hours of two lines for the first half and one for the second, and
  // the end line.
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 2 * 3 + 1);
  MediasHoras = 0;
}

TEST_F(Portapapeles, RangesAndListsChooseTheTimetables) {
  Entidad(Grupos, NumGrupos, "2A", "");
  Entidad(Grupos, NumGrupos, "2B", "");
  const TModeloCelda& m = Modelo(HORARIO_GRUPOS);
  struct Caso {
    int desde, hasta;
    const char* lista;
    std::vector<std::string> filas;
  } casos[] = {
      {3, 5, "", {"1C", "2A", "2B"}},
      {3, 0, "", {"1A", "1B", "1C", "2A", "2B"}},
      {0, 0, ",1A, 1B,", {"1A"}},
  };
  for (const Caso& c : casos) {
    TOpcionesClip o;
    o.Desde = c.desde;
    o.Hasta = c.hasta;
    o.Lista = c.lista;
    const std::string t = TextoPortapapeles(HORARIO_GRUPOS, Todos(NumGrupos), m, o);
    std::vector<std::string> filas;
    std::size_t i = 0;
    while (i < t.size()) {
      const std::size_t fin = t.find('\n', i);
      const std::string linea = t.substr(i, fin - i);
      if (!linea.empty() && linea[0] != '\t') filas.push_back(linea.substr(0, linea.find('\t')));
      i = fin + 1;
    }
    EXPECT_EQ(filas, c.filas) << c.desde << " " << c.lista;
  }
}

// The department chosen in the dialog selects teachers in both copies (as
// the print does: trailing blanks and letter case aside); groups ignore it.
TEST_F(Portapapeles, ADepartmentChoosesTheTeachersCopied) {
  plat::CopiarCampo(Profes[ANA].Depart, "Ciencias  ");
  plat::CopiarCampo(Profes[EVA].Depart, "Letras");
  plat::CopiarCampo(Profes[LUIS].Depart, "CIENCIAS");
  auto cuenta = [](const std::string& t, const std::string& s) {
    int n = 0;
    for (std::size_t i = t.find(s); i != std::string::npos; i = t.find(s, i + 1)) ++n;
    return n;
  };
  struct Caso {
    int tipo;
    const char* depart;
    int bloques;
  } casos[] = {{HORARIO_PROF, "ciencias", 2}, {HORARIO_PROF, "Letras", 1}, {HORARIO_PROF, "", 3},
               {HORARIO_PROF, "Musica", 0},   {HORARIO_GRUPO, "Letras", NumGrupos}};
  for (const Caso& c : casos) {
    const TModeloCelda& m = Modelo(c.tipo);
    TOpcionesClip o;
    o.AbrevActual = "X";
    o.Depart = c.depart;
    const int n = c.tipo == HORARIO_PROF ? NumProfes : NumGrupos;
    EXPECT_EQ(cuenta(TextoPortapapeles(c.tipo, Todos(n), m, o), "KINICIO"), c.bloques)
        << c.tipo << " " << c.depart;
  }
  const TModeloCelda& m = Modelo(HORARIO_PROFES);
  TOpcionesClip o;
  o.Depart = "LETRAS";
  const std::string t = TextoPortapapeles(HORARIO_PROFES, Todos(NumProfes), m, o);
  EXPECT_EQ(t.find(std::string(plat::TextoCampo(Profes[ANA].Nombre))), std::string::npos);
  EXPECT_NE(t.find(std::string(plat::TextoCampo(Profes[EVA].Nombre)) + "\t"), std::string::npos);
}

TEST_F(Portapapeles, TheTeachersOverviewOpensEachBlockWithTheName) {
  const TModeloCelda& m = Modelo(HORARIO_PROFES, {"As4", "Gr"}, 2);
  TOpcionesClip o;
  o.Dias = true;
  const std::string t = TextoPortapapeles(HORARIO_PROFES, Todos(NumProfes), m, o);
  EXPECT_EQ(t.substr(0, t.find('\n') + 1), "\tLUNES\t\tMARTES\t\tMIERCOLES\t\tJUEVES\t\tVIERNES\t\n");
  const std::string nombre = plat::Utf8AWin1252("Ana Pérez");
  const std::size_t a = t.find(nombre + "\t");
  ASSERT_NE(a, std::string::npos);
  // ANA's first line: Monday's first hour MAT 1A, Wednesday's second FIS
  // 1B, Thursday's first MAT 1B; her second line empty.
  EXPECT_EQ(t.substr(a, t.find('\n', a) - a + 1),
            nombre + "\t" + Celda("MAT", "1A") + "\t\t\t\t" + Celda("FIS", "1B") +
                Celda("MAT", "1B") + "\t\t\t\n");
  const std::size_t b = t.find('\n', a) + 1;
  EXPECT_EQ(t.substr(b, t.find('\n', b) - b + 1), std::string(11, '\t') + "\n");
  // A free text on an empty cell: its line l in cell line l.
  Modelo(HORARIO_PROFES, {"As4"}, 3);
  TModeloCelda& m3 = *ModeloEnUso(HORARIO_PROFES);
  m3.HoraHasta = 4;
  EXPECT_EQ(TextoCeldaClip(HORARIO_PROFES, LUIS, m3, 2, 6, 1), "Biblioteca\t");
  EXPECT_EQ(TextoCeldaClip(HORARIO_PROFES, LUIS, m3, 2, 6, 5), "\t");
}

TEST_F(Portapapeles, AConnectionGivesOneLinePerGroupOrOneGatheredLine) {
  TModeloCelda& m = Modelo(HORARIO_PROF, {"Gru", "NAI"}, 3);
  const int32_t s = Ocupacion(&Profes[EVA])[Slot(4, 2)];
  ASSERT_GE(s, 0);
  std::string t;
  std::vector<std::string> lineas;
  for (int l = 0; l < 3; ++l) {
    ASSERT_EQ(TextoCeldaPortapapeles(HORARIO_PROF, EVA, m, s, l, 4, 4, t), 1);
    lineas.push_back(t);
  }
  // In ring order from the member the teacher's grid holds (1C's).
  ASSERT_EQ(GrupoSesion(&Sesiones[s]), G1C);
  EXPECT_EQ(lineas, (std::vector<std::string>{"C  8  \t", "A  10 \t", "B  12 \t"}));
  m.AcumularGrupos = 1;
  ASSERT_EQ(TextoCeldaPortapapeles(HORARIO_PROF, EVA, m, s, 0, 4, 4, t), 1);
  EXPECT_EQ(t, "C,A,B      30 \t");
  EXPECT_EQ(TextoCeldaPortapapeles(HORARIO_PROF, EVA, m, s, 1, 4, 4, t), 0);
}

namespace {

// The copied text as a spreadsheet takes it: rows at line feeds, cells at
// tabs, the blanks of the fixed widths around a cell's text dropped.
using Rejilla = std::vector<std::vector<std::string>>;
Rejilla ComoRejilla(const std::string& t) {
  Rejilla r;
  std::size_t i = 0;
  while (i < t.size()) {
    const std::size_t fin = std::min(t.find('\n', i), t.size());
    std::vector<std::string> fila;
    std::size_t j = i;
    for (;;) {
      const std::size_t tab = std::min(t.find('\t', j), fin);
      std::string c = t.substr(j, tab - j);
      while (!c.empty() && c.back() == ' ') c.pop_back();
      fila.push_back(c);
      if (tab >= fin) break;
      j = tab + 1;
    }
    r.push_back(fila);
    i = fin + 1;
  }
  return r;
}

std::string En(const Rejilla& r, std::size_t f, std::size_t c) {
  return f < r.size() && c < r[f].size() ? r[f][c] : std::string();
}

// The clock times of the periods from position p to position q of the day.
std::string Horas(int p, int q) {
  char b[32];
  const int a = FranjasMarco[0][p].InicioMin, e = FranjasMarco[0][q].InicioMin + FranjasMarco[0][q].DuracionMin;
  std::snprintf(b, sizeof b, "%02d:%02d-%02d:%02d", a / 60, a % 60, e / 60, e % 60);
  return b;
}

}  // namespace

// Every combination of the options, single timetables and overviews, with
// and without half hours: the copy read as a grid puts each lesson under
// its own day's heading and beside its own period's clock times. The day
// headings stood one column to the right of their lessons when the hour
// column was not asked for, and the hour column was empty.
TEST_F(Portapapeles, EveryLessonStandsUnderItsDayAndBesideItsPeriodInEveryCombination) {
  struct Clase {
    int tipo;
    int32_t entidad;
  } clases[] = {{HORARIO_GRUPO, G1A}, {HORARIO_PROF, ANA}, {HORARIO_GRUPOS, G1B}, {HORARIO_PROFES, EVA}};
  int comprobadas = 0;
  for (int medias = 0; medias < 2; ++medias) {
    MediasHoras = medias;
    AjustarPeriodosASemana(0, false);
    PrepararMarcos();
    for (const Clase& k : clases) {
      const bool resumen = k.tipo >= HORARIO_PROFES;
      // Every lesson of the fixture is alone in its cell.
      const TModeloCelda& m = Modelo(k.tipo, {"As4", "Pr4"}, medias ? 2 : 1);
      ModeloEnUso(k.tipo)->HoraHasta = NumHoras;
      // One line for each half.
      const int L1 = 1, porHora = medias ? 2 : 1;
      TEntidad* arr = k.tipo == HORARIO_GRUPO || k.tipo == HORARIO_GRUPOS ? Grupos : Profes;
      const int n = arr == Grupos ? NumGrupos : NumProfes;
      const std::string abrev(plat::TextoCampo(arr[k.entidad].Abrev));
      for (int opciones = 0; opciones < (resumen ? 4 : 16); ++opciones) {
        TOpcionesClip o;
        o.Dias = opciones & 1;
        o.Horas = opciones & 2;
        o.Marcas = opciones & 4;
        o.Ident = opciones & 8;
        o.SoloActual = !resumen;
        o.AbrevActual = abrev;
        SCOPED_TRACE(::testing::Message() << "kind " << k.tipo << " half hours " << medias << " days "
                                          << o.Dias << " hours " << o.Horas << " markers " << o.Marcas
                                          << " id " << o.Ident);
        const Rejilla r = ComoRejilla(TextoPortapapeles(k.tipo, Todos(n), m, o));
        // Where the headings are and where the timetable's rows start.
        const std::size_t filaDias = resumen ? 0 : (o.Marcas ? 1 : 0) + (o.Ident ? 1 : 0);
        const std::size_t filaHoras = o.Dias ? 1 : 0;  // overview only
        std::size_t primera = filaDias + (o.Dias ? 1 : 0);
        if (resumen) {
          primera = r.size();
          const std::string etiqueta = k.tipo == HORARIO_PROFES ? std::string(plat::TextoCampo(arr[k.entidad].Nombre)) : abrev;
          for (std::size_t f = 0; f < r.size(); ++f)
            if (En(r, f, 0) == etiqueta) primera = f;
          ASSERT_LT(primera, r.size());
        }
        const std::size_t col0 = resumen || o.Horas ? 1 : 0;
        for (int d = 0; d < NumDias; ++d)
          for (int p = 0; p < 2 * NumHoras; p += medias ? 1 : 2) {
            const int32_t x = Ocupacion(&arr[k.entidad])[d * NumHoras * 2 + p];
            if (x < 0) continue;
            const int h = p / 2, mitad = p % 2;
            // The column: the day's heading names it, else the day's place.
            std::size_t c = resumen ? col0 + d * NumHoras + h : col0 + d;
            if (o.Dias) {
              const std::string dia(plat::TextoCampo(NombresDias[d]));
              const std::vector<std::string> titulos = filaDias < r.size() ? r[filaDias] : std::vector<std::string>{};
              const auto j = std::find(titulos.begin(), titulos.end(), dia);
              ASSERT_NE(j, titulos.end()) << dia << " has no heading";
              c = static_cast<std::size_t>(j - titulos.begin()) + (resumen ? h : 0);
            }
            // The row: the period's clock times name it, else its place.
            std::size_t f = primera + (resumen ? mitad * L1 : h * porHora + mitad * L1);
            if (o.Horas && resumen) {
              EXPECT_EQ(En(r, filaHoras, c), Horas(2 * h, 2 * h + medias)) << "column " << c;
            } else if (o.Horas) {
              const std::string horas = Horas(p, p);
              std::size_t hallada = r.size();
              for (std::size_t j = primera; j < r.size(); ++j)
                if (En(r, j, 0) == horas) hallada = j;
              ASSERT_LT(hallada, r.size()) << horas << " names no row";
              f = hallada;
            }
            const std::string celda = En(r, f, c);
            EXPECT_EQ(celda.substr(0, celda.find(' ')), std::string(plat::TextoCampo(NomAsig[Sesiones[x].Asig].Abrev)))
                << "day " << d << " position " << p << " row " << f << " column " << c;
            ++comprobadas;
          }
      }
    }
  }
  MediasHoras = 0;
  EXPECT_GT(comprobadas, 0);
}

// A cell holding more than the model's lines: EVA's gymnastics of three
// groups at once on Friday's third hour (in her timetable, GIM's and the
// overviews), LUIS's three-line free text, half hours with one line. The
// hour (or the overview row) takes as many lines as its fullest cell, every
// lesson on a line of its own under its day and beside its period, every
// line with as many cells as the others. Only the model's lines were
// written, and the lessons beyond them dropped.
TEST_F(Portapapeles, EveryLessonOfAFullerCellReachesTheCopyAndTheRowsStayAligned) {
  struct Caso {
    const char* nombre;
    int tipo;
    int32_t entidad;
    int lineas;
    bool medias, acumular;
    int dia, pos;
    std::vector<std::string> textos;  // the cell's lines, in any order
    int lineasPeriodo;                // the lines its period (or row) takes
  } casos[] = {
      {"teacher", HORARIO_PROF, EVA, 1, false, false, 4, 4, {"A", "B", "C"}, 3},
      {"teacher, two lines", HORARIO_PROF, EVA, 2, false, false, 4, 4, {"A", "B", "C"}, 3},
      {"classroom", HORARIO_AULA, 2, 1, false, false, 4, 4, {"A", "B", "C"}, 3},
      {"free text", HORARIO_PROF, LUIS, 1, false, false, 2, 6, {"Biblioteca", "Guardia", "Patio"}, 3},
      {"second half hour", HORARIO_PROF, EVA, 1, true, false, 4, 5, {"A", "B", "C"}, 3},
      {"gathered groups", HORARIO_PROF, EVA, 1, false, true, 4, 4, {"C,A,B"}, 1},
      {"teachers overview", HORARIO_PROFES, EVA, 1, false, false, 4, 4, {"A", "B", "C"}, 3},
      {"classrooms overview", HORARIO_AULAS, 2, 2, false, false, 4, 4, {"A", "B", "C"}, 3},
      {"groups overview", HORARIO_GRUPOS, G1A, 2, false, false, 4, 4, {"A"}, 2},
      {"a lesson's second hour", HORARIO_GRUPO, G1A, 2, false, false, 1, 2, {"A"}, 2},
      {"overview, second half hour", HORARIO_PROFES, EVA, 1, true, false, 4, 5, {"A", "B", "C"}, 3},
  };
  // A case stops at its first broken expectation; the others still run.
  auto revisar = [&](const Caso& k) {
    MediasHoras = k.medias;
    AjustarPeriodosASemana(0, false);
    PrepararMarcos();
    TModeloCelda& m = Modelo(k.tipo, {"Gru"}, k.lineas);
    m.HoraHasta = NumHoras;
    m.AcumularGrupos = k.acumular;
    const bool resumen = k.tipo >= HORARIO_PROFES;
    TEntidad* arr = k.tipo == HORARIO_PROF || k.tipo == HORARIO_PROFES ? Profes
                    : k.tipo == HORARIO_GRUPO || k.tipo == HORARIO_GRUPOS ? Grupos
                                                                       : Aulas;
    const int n = arr == Profes ? NumProfes : arr == Grupos ? NumGrupos : NumAulas;
    TOpcionesClip o;
    o.Marcas = false;
    o.Dias = o.Horas = true;
    o.SoloActual = !resumen;
    o.AbrevActual = plat::TextoCampo(arr[k.entidad].Abrev);
    const Rejilla r = ComoRejilla(TextoPortapapeles(k.tipo, Todos(n), m, o));
    // The headings (days, and the overview's hours), then the timetable's
    // lines, each with as many cells as the first (a single copy ends with
    // its end line).
    const std::size_t datos = resumen ? 2 : 1, ultima = r.size() - (resumen ? 0 : 1);
    ASSERT_GT(ultima, datos);
    for (std::size_t f = datos; f < ultima; ++f) EXPECT_EQ(r[f].size(), r[datos].size()) << "line " << f;
    const std::string nombreDia(plat::TextoCampo(NombresDias[k.dia]));
    const std::size_t columnaDia = static_cast<std::size_t>(std::find(r[0].begin(), r[0].end(), nombreDia) - r[0].begin());
    ASSERT_LT(columnaDia, r[0].size()) << nombreDia;
    std::vector<std::string> lineas;
    if (resumen) {
      // The row of the timetable, from its label to the next one; the
      // column under its day's name, moved on by the hour.
      const std::string etiqueta(k.tipo == HORARIO_PROFES ? plat::TextoCampo(arr[k.entidad].Nombre)
                                                          : plat::TextoCampo(arr[k.entidad].Abrev));
      std::size_t f = 0;
      while (f < r.size() && En(r, f, 0) != etiqueta) ++f;
      ASSERT_LT(f, r.size()) << etiqueta;
      const std::size_t c = columnaDia + static_cast<std::size_t>(k.pos / 2);
      EXPECT_EQ(En(r, 1, c), Horas(k.pos - k.pos % 2, k.pos - k.pos % 2 + (k.medias ? 1 : 0)));
      std::size_t fin = f + 1;
      while (fin < r.size() && En(r, fin, 0).empty()) ++fin;
      // With half hours the first half's lines come first (as many as the
      // second's here).
      const std::size_t n = static_cast<std::size_t>(k.lineasPeriodo);
      EXPECT_EQ(fin - f, n * (k.medias ? 2 : 1));
      const std::size_t desde = f + (k.pos % 2 ? n : 0);
      for (std::size_t x = desde; x < desde + n; ++x) lineas.push_back(En(r, x, c));
    } else {
      // The period's lines: from the one its clock times name to the next
      // named one.
      std::size_t f = 0;
      while (f < r.size() && En(r, f, 0) != Horas(k.pos, k.pos)) ++f;
      ASSERT_LT(f, r.size()) << Horas(k.pos, k.pos) << " names no line";
      std::size_t fin = f + 1;
      while (fin < ultima && En(r, fin, 0).empty()) ++fin;
      for (std::size_t x = f; x < fin; ++x) lineas.push_back(En(r, x, columnaDia));
    }
    EXPECT_EQ(static_cast<int>(lineas.size()), k.lineasPeriodo);
    std::vector<std::string> escritas;
    for (const std::string& t : lineas)
      if (!t.empty()) escritas.push_back(t);
    std::sort(escritas.begin(), escritas.end());
    EXPECT_EQ(escritas, k.textos);
  };
  for (const Caso& k : casos) {
    SCOPED_TRACE(k.nombre);
    revisar(k);
  }
  MediasHoras = 0;
}

}  // namespace prueba_portapapeles
