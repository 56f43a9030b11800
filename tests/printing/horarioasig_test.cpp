// The subject timetable: the sheet horarioasig.dbf read back with
// python3-dbfread, the subject typed in the dialog, a table that cannot be
// written, and the report's page model.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "exchange/SelecAsig.h"
#include "model/Mensajes.h"
#include "platform/dbase/Tabla.h"
#include "printing/HorarioPorAsig.h"
#include "tests/Dbfread.h"
#include "tests/printing/EscuelaImpresion.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_horarioasig {

using namespace escuela_impresion;
using namespace plat::informe;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary, so that two readings can be compared byte for byte. A file that
// cannot be opened gives an empty string, so a caller that compares two readings must first check
// that the earlier one is not empty.
std::string Leer(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// The table as dbfread reads it: field lines, and per row its values (JSON
// texts, UTF-8).
struct TablaLeida {
  std::vector<std::string> campos;
  // Indexed by the row's place in the table, then keyed by the field's name. A field that dbfread
  // did not report has no key, and at() then throws instead of passing as empty.
  std::vector<std::map<std::string, std::string>> filas;
};

// Splits the reader's lines by their prefix. "F|" carries a field description, kept whole after
// the prefix; "R|" carries row number, field name and value. For R|4|DIA4|"x" the bars found are
// at 3 and 8, so the row is 4, the field DIA4 and the value "x" with its quotes. The value is
// everything after the third bar, so a bar inside it survives.
TablaLeida LeerTabla(const fs::path& p) {
  TablaLeida t;
  for (const std::string& l : dbfread::LeerConDbfread(p)) {
    if (l.rfind("F|", 0) == 0) {
      t.campos.push_back(l.substr(2));
      continue;
    }
    if (l.rfind("R|", 0) != 0) continue;
    const std::size_t a = l.find('|', 2), b = l.find('|', a + 1);
    const std::size_t fila = std::stoul(l.substr(2, a - 2));
    // The rows grow on demand, since a row is spread over several lines, one per field.
    if (t.filas.size() <= fila) t.filas.resize(fila + 1);
    t.filas[fila][l.substr(a + 1, b - a - 1)] = l.substr(b + 1);
  }
  return t;
}

// Copies the page's texts in the order the page gives them. Searching the result with std::find
// matches a whole text, so an entry that was cut or joined to its neighbour is not found.
std::vector<std::string> TextosPagina(const TPagina& p) {
  std::vector<std::string> r;
  for (const TTextoPagina* t : p.Textos()) r.push_back(t->Texto);
  return r;
}

class HorarioAsig : public EscuelaImpresion {
 protected:
  // Both are globals that tests of this fixture change. They are put back here so that a half-hour
  // or seven-day week does not reach the next test.
  void TearDown() override {
    MediasHoras = 0;
    NumDias = 5;
    EscuelaImpresion::TearDown();
  }
  fs::path Tabla() const { return dir_ / "horarioasig.dbf"; }
  // A unit of line `linea` standing at `slot` (the sheet only reads where
  // it starts).
  int32_t En(int linea, int32_t slot) {
    const int32_t s = Unidad(linea);
    Sesiones[s].Posicion = slot;
    // The index lets a test change the same session afterwards, to take away its teacher or its
    // place.
    return s;
  }
  // Writes the sheet into the test's folder and returns what the report needs from it. An error of
  // the table passes through as an exception, and a later call replaces the sheet, so a table read
  // before has to be read again.
  THorarioAsig Crear(int32_t asig) {
    THorarioAsig r;
    CrearHorarioAsig(asig, r);
    return r;
  }
};

TEST_F(HorarioAsig, WholeHoursGiveOneRowPerHourWithTheEntriesOfEachDay) {
  ASSERT_EQ(NumHoras, 6);
  const THorarioAsig r = Crear(MAT);
  EXPECT_EQ(r.NombreAsignatura, plat::Utf8AWin1252("Matemáticas"));
  EXPECT_EQ(r.Filas, 6);
  EXPECT_EQ(r.MaxEntradasCelda, 1);
  const TablaLeida t = LeerTabla(Tabla());
  // N, HORA and seven day fields: the sheet has a field for Saturday and Sunday even in a school
  // of five days.
  ASSERT_EQ(t.campos.size(), 9u);
  EXPECT_EQ(t.campos[0].substr(0, 4), "N|N|");
  EXPECT_EQ(t.campos[1], "HORA|C|30|0");
  // Seven characters cover the name and the type, as in "DIA1|M|"; the length that follows is left
  // out of the comparison.
  for (int d = 1; d <= 7; ++d) EXPECT_EQ(t.campos[1 + d].substr(0, 7), "DIA" + std::to_string(d) + "|M|");
  ASSERT_EQ(t.filas.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    // N counts half hours from 0 while HORA counts rows from 1. With whole hours the third row
    // therefore has N 4 and HORA 3. N is a number and comes without quotes; HORA is text and keeps
    // the quotes of its JSON form.
    EXPECT_EQ(t.filas[i].at("N"), std::to_string(2 * i)) << i;
    EXPECT_EQ(t.filas[i].at("HORA"), "\"" + std::to_string(i + 1) + "\"") << i;
  }
  // ANA's MAT: 1A on Monday at the first and third hours, 1B on Thursday at
  // the first; the other days empty.
  EXPECT_EQ(t.filas[0].at("DIA1"), "\"Ana Pérez (1A-A1)\\r\\n\"");
  EXPECT_EQ(t.filas[2].at("DIA1"), "\"Ana Pérez (1A-A1)\\r\\n\"");
  EXPECT_EQ(t.filas[0].at("DIA4"), "\"Ana Pérez (1B-A1)\\r\\n\"");
  for (const char* d : {"DIA2", "DIA3", "DIA5", "DIA6", "DIA7"})
    EXPECT_TRUE(t.filas[0].at(d) == "\"\"" || t.filas[0].at(d) == "null") << d << t.filas[0].at(d);
  // The second hour of Monday has no MAT. An empty memo may be read back as an empty text or as
  // null, and both count as an empty cell.
  EXPECT_TRUE(t.filas[1].at("DIA1") == "\"\"" || t.filas[1].at("DIA1") == "null");
}

// The entries of a cell are told apart by a line break after each one, the last included, and the
// fullest cell of the sheet sets MaxEntradasCelda, which later gives the report its row height.
TEST_F(HorarioAsig, TwoSessionsInOneCellFollowTheModelsOrderEachWithItsLineBreak) {
  // EF of the three groups stands on Friday at the third hour.
  THorarioAsig r = Crear(EF);
  EXPECT_EQ(r.MaxEntradasCelda, 3);
  TablaLeida t = LeerTabla(Tabla());
  ASSERT_EQ(t.filas.size(), 6u);
  EXPECT_EQ(t.filas[2].at("DIA5"),
            "\"Eva Ruiz (1A-GIM)\\r\\nEva Ruiz (1B-GIM)\\r\\nEva Ruiz (1C-GIM)\\r\\n\"");
  // Two of FIS on Wednesday at the second hour.
  En(2, Slot(2, 1));
  r = Crear(FIS);
  EXPECT_EQ(r.MaxEntradasCelda, 2);
  t = LeerTabla(Tabla());
  // Slot takes day and hour from 0, so Slot(2, 1) is DIA3 in row 1. The two lessons give the same
  // text and both are kept: equal entries are not merged.
  EXPECT_EQ(t.filas[1].at("DIA3"), "\"Ana Pérez (1B-LAB)\\r\\nAna Pérez (1B-LAB)\\r\\n\"");
}

// Tries the entry's text directly, without a table. An assigned teacher, group or classroom wins
// over the session's own; the chosen teacher or classroom is looked at when the session's own is
// INDETERMINADO. The space and the parentheses go with the group and classroom, so an entry
// without a teacher starts with a space, and one with neither group nor classroom is the bare
// name.
TEST_F(HorarioAsig, EntriesTakeTheAssignedThenTheOwnThenTheResolvedEntity) {
  const auto sesion = [](int32_t prof, int32_t profElegido, int32_t profAsignado, int32_t grupo,
                         int32_t grupoAsignado, int32_t aula, int32_t aulaElegida, int32_t aulaAsignada) {
    // The fields not listed below stay at zero. Zero is a real index here, classroom 0 being A1,
    // so a field meant to be empty has to be given NINGUNO.
    TSesion s{};
    s.Prof = prof;
    s.ProfElegido = profElegido;
    s.ProfAsignado = profAsignado;
    s.Grupo = grupo;
    s.GrupoAsignado = grupoAsignado;
    s.Aula = aula;
    s.AulaElegida = aulaElegida;
    s.AulaAsignada = aulaAsignada;
    return s;
  };
  const int32_t N = NINGUNO, I = INDETERMINADO;
  const struct {
    TSesion s;
    const char* entrada;
  } casos[] = {
      {sesion(ANA, N, N, G1A, N, 0, N, N), "Ana Pérez (1A-A1)"},
      // An undetermined teacher not resolved yet, without a classroom.
      {sesion(I, N, N, G1A, N, N, N, N), " (1A)"},
      {sesion(I, I, N, G1A, N, N, N, N), " (1A)"},
      // Resolved, and overridden by the assigned one.
      {sesion(I, LUIS, N, G1A, N, N, N, N), "Luis Gómez (1A)"},
      {sesion(ANA, LUIS, EVA, G1A, G1C, 0, N, N), "Eva Ruiz (1C-A1)"},
      // A resolved teacher counts only for an undetermined one.
      {sesion(ANA, LUIS, N, G1A, N, N, N, N), "Ana Pérez (1A)"},
      // Alternative classrooms: the one chosen, or the assigned one.
      {sesion(ANA, N, N, N, N, I, 1, N), "Ana Pérez (LAB)"},
      {sesion(ANA, N, N, N, N, I, 1, 2), "Ana Pérez (GIM)"},
      {sesion(ANA, N, N, N, N, I, N, N), "Ana Pérez"},
      {sesion(N, N, N, N, N, N, N, N), ""},
      // Indices that name no record are none.
      {sesion(500, N, N, 77, N, -3, N, N), ""},
      {sesion(-1, N, N, G1B, N, 999, N, N), " (1B)"},
  };
  int i = 0;
  for (const auto& c : casos)
    EXPECT_EQ(plat::Win1252AUtf8(EntradaHorarioAsig(c.s)), c.entrada) << "case " << i++;
}

// The lesson must still appear in the sheet when nobody has been settled for it. Slot(3, 4) is the
// fifth hour of Thursday, so the entry stands in row 4 under DIA4.
TEST_F(HorarioAsig, AnUnresolvedTeacherIsListedAsTheGroupInParentheses) {
  const int32_t s = En(1, Slot(3, 4));
  Sesiones[s].Prof = INDETERMINADO;
  Sesiones[s].Aula = NINGUNO;
  Crear(LEN);
  const TablaLeida t = LeerTabla(Tabla());
  ASSERT_EQ(t.filas.size(), 6u);
  EXPECT_EQ(t.filas[4].at("DIA4"), "\" (1A)\\r\\n\"");
}

TEST_F(HorarioAsig, HalfHoursGiveARowPerHalfHourAndWholeHoursSkipOddStarts) {
  const int32_t s = En(3, Slot(1, 2) + 1);  // MAT 1B, Tuesday, half past the third hour
  THorarioAsig r = Crear(MAT);
  TablaLeida t = LeerTabla(Tabla());
  ASSERT_EQ(t.filas.size(), 6u);
  // With whole hours the rows stand at even half hours, so a start at an odd one matches no row
  // and the lesson is left out instead of being moved to the hour before.
  for (const auto& f : t.filas)
    EXPECT_EQ(f.at("DIA2").find("1B"), std::string::npos) << f.at("DIA2");
  MediasHoras = 1;
  r = Crear(MAT);
  EXPECT_EQ(r.Filas, 12);
  t = LeerTabla(Tabla());
  ASSERT_EQ(t.filas.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(t.filas[i].at("N"), std::to_string(i));
    EXPECT_EQ(t.filas[i].at("HORA"), "\"" + std::to_string(i + 1) + "\"");
  }
  // Hour 2 counted from 0, plus the half, gives row 2 * 2 + 1 = 5; day 1 counted from 0 is DIA2.
  EXPECT_EQ(t.filas[5].at("DIA2"), "\"Ana Pérez (1B-A1)\\r\\n\"");
  EXPECT_EQ(t.filas[0].at("DIA1"), "\"Ana Pérez (1A-A1)\\r\\n\"");
  // The same Monday lesson stood in row 2 of the whole-hour sheet; two rows an hour put its third
  // hour in row 4.
  EXPECT_EQ(t.filas[4].at("DIA1"), "\"Ana Pérez (1A-A1)\\r\\n\"");
  // Unplaced, it is in no row.
  Sesiones[s].Posicion = -1;
  Crear(MAT);
  t = LeerTabla(Tabla());
  for (const auto& f : t.filas) EXPECT_EQ(f.at("DIA2").find("1B"), std::string::npos) << f.at("DIA2");
}

TEST_F(HorarioAsig, ASecondRunReplacesTheFirstAndASubjectWithoutSessionsLeavesEmptyRows) {
  Crear(EF);
  THorarioAsig r = Crear(LEN);
  EXPECT_EQ(r.MaxEntradasCelda, 1);
  TablaLeida t = LeerTabla(Tabla());
  ASSERT_EQ(t.filas.size(), 6u);
  // All the cells are joined into one text, so that an entry of the first subject left in any day
  // or row would be found.
  std::string todo;
  for (const auto& f : t.filas)
    for (const auto& [campo, valor] : f) todo += valor;
  EXPECT_EQ(todo.find("Eva Ruiz"), std::string::npos);
  EXPECT_NE(todo.find("Luis Gómez (1A-A1)"), std::string::npos);
  // A subject no session has.
  Asignatura("MUS", "Música", 0, 0, 0);
  // The subject just added is the last one. The sheet keeps its six rows when no session matches,
  // and a count of 0 is a valid result that the report must accept.
  r = Crear(NumNomAsig - 1);
  EXPECT_EQ(r.MaxEntradasCelda, 0);
  EXPECT_EQ(r.NombreAsignatura, plat::Utf8AWin1252("Música"));
  t = LeerTabla(Tabla());
  ASSERT_EQ(t.filas.size(), 6u);
  for (const auto& f : t.filas)
    for (int d = 1; d <= 7; ++d) {
      const std::string& v = f.at("DIA" + std::to_string(d));
      EXPECT_TRUE(v == "\"\"" || v == "null") << v;
    }
}

// The typed text has to equal the abbreviation in full. A longer text must be refused before it is
// cut to the field's ten characters, because the cut form could be the abbreviation of another
// subject.
TEST_F(HorarioAsig, ATypedSubjectNamesOnlyAnExactAbbreviationOfItsWidth) {
  Asignatura("MATEMATICA", "Matemática larga", 0, 0, 0);
  const int32_t larga = NumNomAsig - 1;
  const struct {
    std::u16string texto;
    int32_t asig;
  } casos[] = {
      {u"MAT", MAT},
      {u"EF", EF},
      {u"mat", NINGUNO},           // case counts
      {u"MA", NINGUNO},            // no prefix
      {u"", NINGUNO},
      {u"MATEMATICA", larga},      // ten characters: a whole abbreviation
      {u"MATEMATICAS", NINGUNO},   // eleven: cut it would name MATEMATICA
      {u"MATEMATICA\u0416", NINGUNO},
      {std::u16string(300, u'X'), NINGUNO},
  };
  for (const auto& c : casos)
    EXPECT_EQ(AsigDeTexto(c.texto), c.asig) << plat::Win1252AUtf8(std::string(c.texto.begin(), c.texto.end()));
}

// An empty text is turned away silently, an unknown one with a message, and neither may write the
// sheet or open a preview. The engine without a screen counts the previews and keeps the last
// document, which lets the good case be checked too.
TEST_F(HorarioAsig, ANameThatIsNoSubjectIsSaidAndBuildsNothing) {
  TMotorSinPantalla motor;
  InstalarMotorInformes(&motor);
  THorarioAsig r;
  EXPECT_EQ(ImprimirHorarioAsig(u"", r), TResultadoHorarioAsig::SinTexto);
  EXPECT_TRUE(ui_.mensajes.empty());
  for (const char16_t* t : {u"NADA", u"MATEMATICAS1"}) {
    // Emptied for each name, so that the count of one below belongs to this call.
    ui_.mensajes.clear();
    EXPECT_EQ(ImprimirHorarioAsig(t, r), TResultadoHorarioAsig::Desconocida);
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_EQ(ui_.mensajes[0].texto, "Asignatura desconocida.");
  }
  EXPECT_FALSE(fs::exists(Tabla()));
  EXPECT_EQ(motor.Vistas, 0);
  // A subject: the sheet is written and the report previewed.
  ui_.mensajes.clear();
  EXPECT_EQ(ImprimirHorarioAsig(u"MAT", r), TResultadoHorarioAsig::Mostrado);
  EXPECT_TRUE(ui_.mensajes.empty());
  EXPECT_EQ(motor.Vistas, 1);
  ASSERT_FALSE(motor.Ultimo.Paginas.empty());
  EXPECT_NE(motor.Ultimo.Paginas[0].BuscarTexto("HORARIO - Matemáticas"), nullptr);
  // The global form pointer must be null again once the preview has ended.
  EXPECT_EQ(FormHorarioPorAsig, nullptr);
  // The engine is a local of this test, so the installed pointer has to be dropped before it goes
  // out of scope.
  InstalarMotorInformes(nullptr);
}

// CrearHorarioAsig reports the failure by throwing, while ImprimirHorarioAsig turns it into
// NoEscrita and one message, without a preview. The table and its memo file are compared byte by
// byte, since the old sheet is usable only if both stay as they were.
TEST_F(HorarioAsig, ATableThatCannotBeWrittenIsSaidAndTheOneBeforeStaysWhole) {
  TMotorSinPantalla motor;
  InstalarMotorInformes(&motor);
  Crear(EF);
  const std::string dbf = Leer(Tabla()), dbt = Leer(dir_ / "horarioasig.dbt");
  ASSERT_FALSE(dbf.empty());
  ASSERT_FALSE(dbt.empty());
  // Read-only: refused also for root.
  ASSERT_EQ(::chmod(Tabla().c_str(), 0444), 0);
  EXPECT_THROW(Crear(MAT), plat::dbase::EDatabaseError);
  THorarioAsig r;
  EXPECT_EQ(ImprimirHorarioAsig(u"MAT", r), TResultadoHorarioAsig::NoEscrita);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  // Only the start of the message is compared: the text after the line break is left free.
  EXPECT_EQ(ui_.mensajes[0].texto.rfind(
                "No se puede escribir la tabla del horario de la asignatura (horarioasig.dbf).\n", 0),
            0u)
      << ui_.mensajes[0].texto;
  EXPECT_EQ(ui_.mensajes[0].titulo, plat::Win1252AUtf8(TitulosMensaje[0]));
  EXPECT_EQ(motor.Vistas, 0);
  EXPECT_EQ(Leer(Tabla()), dbf);
  EXPECT_EQ(Leer(dir_ / "horarioasig.dbt"), dbt);
  // A folder where the table should be.
  fs::remove(Tabla());
  fs::create_directory(Tabla());
  ui_.mensajes.clear();
  EXPECT_EQ(ImprimirHorarioAsig(u"MAT", r), TResultadoHorarioAsig::NoEscrita);
  EXPECT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(motor.Vistas, 0);
  InstalarMotorInformes(nullptr);
}

// ---- the report ------------------------------------------------------------

class InformeHorarioAsig : public HorarioAsig {
 protected:
  // The sheet is written first because the form opens the table in its constructor. The days are
  // passed apart from NumDias, so a test of a longer week sets both.
  std::unique_ptr<TFormHorarioPorAsig> Informe(int32_t asig, int dias = 5) {
    const THorarioAsig r = Crear(asig);
    return std::make_unique<TFormHorarioPorAsig>(r.NombreAsignatura, r.MaxEntradasCelda, dir_.ruta(),
                                                 dias);
  }
};

TEST_F(InformeHorarioAsig, HeaderTitleCentreDaysAndARowPerTableRow) {
  plat::CopiarCampo(NombresDias[0], "LUN");
  plat::CopiarCampo(NombresDias[4], "VIER");
  auto f = Informe(MAT);
  EXPECT_EQ(f->LabelTitulo->Caption, plat::Utf8AWin1252("HORARIO - Matemáticas"));
  EXPECT_EQ(f->LabelCentro->Caption, "IES Prueba");
  EXPECT_EQ(f->QRLabel7->Caption, "Morbelan E19");
  EXPECT_DOUBLE_EQ(f->BandaTitulo->Height, 75);
  EXPECT_EQ(f->QR.Page.Orientation, TPrinterOrientation::poLandscape);
  EXPECT_DOUBLE_EQ(f->QR.PaperWidthMm(), 297);
  EXPECT_DOUBLE_EQ(f->QR.PaperLengthMm(), 210);
  EXPECT_FALSE(f->QR.PrintIfEmpty);
  ASSERT_EQ(f->QRLabelDia.size(), 5u);
  EXPECT_EQ(f->QRLabelDia[0]->Caption, "LUN");
  EXPECT_EQ(f->QRLabelDia[1]->Caption, "MARTES");
  EXPECT_EQ(f->QRLabelDia[4]->Caption, "VIER");
  // Design widths: 72 for the hour, 192 per day, the last 3 narrower; all
  // within the sheet.
  EXPECT_DOUBLE_EQ(f->QRDBText1->Width, 72);
  EXPECT_EQ(f->QRDBText1->DataField, "Hora");
  ASSERT_EQ(f->QRDBTextDia.size(), 5u);
  for (int d = 0; d < 5; ++d) {
    EXPECT_EQ(f->QRDBTextDia[d]->DataField, "Dia" + std::to_string(d + 1));
    // The columns follow from the widths: day 0 starts at 72 and day 4 at 72 + 4 * 192 = 840, give
    // or take two pixels. The last may end at 840 + 189 = 1029 at most.
    EXPECT_NEAR(f->QRDBTextDia[d]->Left, 72 + 192 * d, 2);
    EXPECT_NEAR(f->QRLabelDia[d]->Left, f->QRDBTextDia[d]->Left, 2);
  }
  EXPECT_LE(f->QRDBTextDia[4]->Left + f->QRDBTextDia[4]->Width, 72 + 4 * 192 + 189);
  EXPECT_LE(72 + 5 * 192, f->QR.PrintableWidthPx());
  const TDocumento& d = f->QR.Prepare();
  ASSERT_EQ(d.Paginas.size(), 1u);
  const std::vector<std::string> t = TextosPagina(d.Paginas[0]);
  for (const char* s : {"HORARIO - Matemáticas", "IES Prueba", "LUN", "MARTES", "VIER", "1", "6",
                        "Ana Pérez (1A-A1)", "Ana Pérez (1B-A1)"})
    EXPECT_NE(std::find(t.begin(), t.end(), s), t.end()) << s;
  // One for each of the two Monday hours of 1A.
  EXPECT_EQ(std::count(t.begin(), t.end(), "Ana Pérez (1A-A1)"), 2);
}

TEST_F(InformeHorarioAsig, RowHeightsComeFromTheFullestCell) {
  const struct {
    int32_t asig;
    int entradas;
  } casos[] = {{MAT, 1}, {EF, 3}};
  for (const auto& c : casos) {
    auto f = Informe(c.asig);
    // Ten pixels per entry of the fullest cell plus one: 11 for MAT, 31 for EF. The texts take the
    // height without that extra pixel.
    EXPECT_DOUBLE_EQ(f->BandaDetalle->Height, 10 * c.entradas + 1);
    EXPECT_DOUBLE_EQ(f->QRDBText1->Height, 10 * c.entradas);
    for (const TQRDBText* t : f->QRDBTextDia) EXPECT_DOUBLE_EQ(t->Height, 10 * c.entradas);
    const TDocumento& d = f->QR.Prepare();
    ASSERT_EQ(d.Paginas.size(), 1u);
  }
  // Three entries in one cell: all three print inside its row.
  {
    auto f = Informe(EF);
    const TDocumento& d = f->QR.Prepare();
    const std::vector<std::string> t = TextosPagina(d.Paginas[0]);
    for (const char* s : {"Eva Ruiz (1A-GIM)", "Eva Ruiz (1B-GIM)", "Eva Ruiz (1C-GIM)"}) {
      const auto it = std::find(t.begin(), t.end(), s);
      ASSERT_NE(it, t.end()) << s;
    }
    for (const TTextoPagina* x : d.Paginas[0].Textos())
      if (x->Texto.rfind("Eva Ruiz", 0) == 0) {
        // The three lines must start inside the box of their cell, 3 * 10 = 30 pixels from its
        // top; a line starting lower would fall into the next row.
        EXPECT_GE(x->Y, x->Caja.Top);
        EXPECT_LT(x->Y, x->Caja.Top + 30);
      }
  }
  // No session placed: rows of one pixel, no text in them.
  Asignatura("MUS", "Música", 0, 0, 0);
  auto vacio = Informe(NumNomAsig - 1);
  // 10 * 0 + 1. The table still has its rows, so the page is made with its title.
  EXPECT_DOUBLE_EQ(vacio->BandaDetalle->Height, 1);
  const TDocumento& dv = vacio->QR.Prepare();
  ASSERT_EQ(dv.Paginas.size(), 1u);
  EXPECT_NE(dv.Paginas[0].BuscarTexto("HORARIO - Música"), nullptr);
}

TEST_F(InformeHorarioAsig, EveryDayOfTheWeekPrintsSaturdayAndSundayToo) {
  // A Saturday lesson and a Sunday one of MAT.
  En(0, Slot(5, 1));
  En(3, Slot(6, 3));
  plat::CopiarCampo(NombresDias[5], "SAB");
  plat::CopiarCampo(NombresDias[6], "DOM");
  for (int dias : {6, 7}) {
    NumDias = dias;
    auto f = Informe(MAT, dias);
    ASSERT_EQ(f->QRLabelDia.size(), static_cast<std::size_t>(dias));
    ASSERT_EQ(f->QRDBTextDia.size(), static_cast<std::size_t>(dias));
    EXPECT_EQ(f->QRLabelDia[5]->Caption, "SAB");
    const TQRDBText* ultimo = f->QRDBTextDia.back();
    // At 192 pixels a day, seven days would take 72 + 7 * 192 = 1416, so what matters here is that
    // the last column ends within the printable width.
    EXPECT_LE(ultimo->Left + ultimo->Width, f->QR.PrintableWidthPx());
    const TDocumento& d = f->QR.Prepare();
    ASSERT_EQ(d.Paginas.size(), 1u);
    const std::vector<std::string> t = TextosPagina(d.Paginas[0]);
    EXPECT_NE(std::find(t.begin(), t.end(), "SAB"), t.end());
    // Two on Monday and the one on Saturday, which both weeks show.
    EXPECT_EQ(std::count(t.begin(), t.end(), "Ana Pérez (1A-A1)"), 3) << dias;
    // Thursday's lesson, and Sunday's when the week has seven days. With six the Sunday lesson is
    // still in the sheet, under DIA7, but has no column in the report.
    EXPECT_EQ(std::count(t.begin(), t.end(), "Ana Pérez (1B-A1)"), dias == 7 ? 2 : 1) << dias;
    EXPECT_EQ(std::find(t.begin(), t.end(), "DOM") != t.end(), dias == 7);
  }
}

// The form is built anew at each step, with no logo, then a BMP, then both files, so the last step
// shows that the JPG is preferred. A missing logo leaves the picture empty and ErrorLogo empty
// too.
TEST_F(InformeHorarioAsig, LogoJpgBeforeBmpAndNoneWithoutError) {
  {
    auto f = Informe(MAT);
    EXPECT_TRUE(f->QRImage1->Picture.Empty());
    EXPECT_TRUE(f->ErrorLogo.empty());
  }
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before the next form looks for it.
  std::ofstream(dir_ / "logomb.bmp", std::ios::binary) << (std::string("BM") + std::string(40, '\0'));
  {
    auto f = Informe(MAT);
    ASSERT_FALSE(f->QRImage1->Picture.Empty());
    EXPECT_EQ(f->QRImage1->Picture.Imagen->Formato, "BMP");
  }
  std::ofstream(dir_ / "logomb.jpg", std::ios::binary) << std::string("\xFF\xD8\xFF\xE0" "jfif", 8);
  {
    auto f = Informe(MAT);
    ASSERT_FALSE(f->QRImage1->Picture.Empty());
    EXPECT_EQ(f->QRImage1->Picture.Imagen->Formato, "JPG");
    EXPECT_TRUE(f->QRImage1->Stretch);
  }
}

// The constructor opens the table, so without one it throws before there is a form to destroy.
TEST_F(InformeHorarioAsig, AMissingTableIsTheEnginesErrorAndTheTableClosesWithTheReport) {
  EXPECT_THROW(TFormHorarioPorAsig("x", 1, dir_.ruta(), 5), plat::dbase::EDatabaseError);
  auto f = Informe(MAT);
  EXPECT_TRUE(f->Table1.Active());
  EXPECT_EQ(f->Table1.IndexName(), "N");
  // Destroying the form is what closes the table. The sheet is then written again in the same
  // place, which must not fail.
  f.reset();
  // Closed: the next run may replace it.
  EXPECT_NO_THROW(Crear(EF));
}

}  // namespace

}  // namespace prueba_horarioasig
