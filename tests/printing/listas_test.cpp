// The list reports' frame (paper question, logo, header, run-time columns)
// and the generic list of a working table, on the printed school's tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "model/Mensajes.h"
#include "printing/Listas.h"
#include "tests/printing/EscuelaListas.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_listas {

using namespace escuela_impresion;
using namespace plat::informe;
namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes exactly as given, with no change of line endings. The stream is a
// temporary that closes at the end of the statement, so the file is complete before a form looks
// for it.
void Escribir(const fs::path& p, const std::string& datos) {
  std::ofstream(p, std::ios::binary) << datos;
}
const std::string Jpeg("\xFF\xD8\xFF\xE0" "jfif", 8);
// The zeros are added as a counted string because a plain literal would be cut at the first of
// them.
const std::string Bmp = std::string("BM") + std::string(40, '\0');

std::vector<std::string> Captions(const std::vector<TQRLabel*>& ls) {
  std::vector<std::string> r;
  for (const TQRLabel* l : ls) r.push_back(plat::Win1252AUtf8(l->Caption));
  return r;
}

std::vector<std::string> TextosPagina(const TPagina& p) {
  std::vector<std::string> r;
  for (const TTextoPagina* t : p.Textos()) r.push_back(t->Texto);
  return r;
}

// Only the teachers and the subject lines are opened for every test; a test that needs another
// table has to open it itself.
class Listas : public EscuelaListas {
 protected:
  void SetUp() override {
    EscuelaListas::SetUp();
    dm_->TablaProf.Open();
    dm_->TablaAsig.Open();
  }
  void TearDown() override {
    CerrarIdioma();
    EscuelaListas::TearDown();
  }
};

TEST_F(Listas, TeachersListHasItsTitleCentreColumnsAndRows) {
  TFormListas f(TTablaLista::Prof, dm_->TablaProf, dir_.ruta(), false);
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(f.LabelTitulo->Caption, "Lista de profesores");
  EXPECT_EQ(f.LabelCentro->Caption, "IES Prueba");
  EXPECT_EQ(f.QRLabel7->Caption, "Morbelan E19");
  EXPECT_DOUBLE_EQ(f.BandaTitulo->Height, 99);
  EXPECT_TRUE(f.BandaTitulo->Frame.DrawBottom);
  // ID, N, CUAD1, CUAD2 and PREF are internal.
  for (const std::string& c : Captions(f.Cabeceras))
    EXPECT_TRUE(c != "ID" && c != "N" && c != "CUAD1" && c != "CUAD2" && c != "PREF") << c;
  ASSERT_GE(f.Celdas.size(), 2u);
  ASSERT_EQ(f.Celdas.size(), f.Cabeceras.size());
  // The size stands for "not found", so the assertion after the loop stops the test before this
  // index is used on the columns.
  std::size_t abrev = f.Celdas.size();
  for (std::size_t i = 0; i < f.Celdas.size(); ++i)
    if (f.Celdas[i]->DataField == "ABREV") abrev = i;
  ASSERT_LT(abrev, f.Celdas.size());
  EXPECT_EQ(plat::Win1252AUtf8(f.Cabeceras[abrev]->Caption), "Abrev");
  // The abbreviation is 12 letters of "O" less 2, the others their display
  // width, all narrowed alike when the table is wider than the page (the
  // teachers' 80-letter name is, on A4 portrait); headings sit on the band's
  // bottom line, each column starting where the last ended.
  const double L = f.QR.TextWidth(FuenteGlobal, "O") - 2;
  // L is measured in the full display font even when the table is narrowed. The reduction is kept
  // apart in Escala, and every width is letters * L * Escala.
  EXPECT_DOUBLE_EQ(f.L, L);
  EXPECT_GT(f.Escala, 0.5);
  EXPECT_LE(f.Escala, 1);
  EXPECT_DOUBLE_EQ(f.Cabeceras[abrev]->Width, 12 * L * f.Escala);
  EXPECT_DOUBLE_EQ(f.Cabeceras[0]->Left, 5);
  EXPECT_DOUBLE_EQ(f.Cabeceras[0]->Width,
                   std::max(dm_->TablaProf.FieldByName(f.Celdas[0]->DataField).DisplayWidth(), 3) * L * f.Escala);
  // The next column starts after the whole pixels of the width before it: a width of 34.6 would
  // put it at 5 + 34 = 39. Cells and headings share that left edge.
  EXPECT_DOUBLE_EQ(f.Cabeceras[1]->Left, 5 + std::trunc(f.Cabeceras[0]->Width));
  EXPECT_DOUBLE_EQ(f.Celdas[1]->Left, f.Cabeceras[1]->Left);
  // H is measured in the report's own font, which may already have been reduced, whereas L comes
  // from the full one.
  EXPECT_DOUBLE_EQ(f.H, f.QR.TextHeight(f.QR.Font()));
  EXPECT_DOUBLE_EQ(f.Cabeceras[0]->Top, 99 - f.H - 2);
  EXPECT_EQ(f.QR.Font().Nombre, FuenteGlobal.Nombre);
  EXPECT_LE(f.QR.Font().Tamano, FuenteGlobal.Tamano);
  const TDocumento& d = f.QR.Prepare();
  ASSERT_EQ(d.Paginas.size(), 1u);
  const std::vector<std::string> t = TextosPagina(d.Paginas[0]);
  for (const char* s : {"Lista de profesores", "IES Prueba", "Abrev", "Nombre", "ANA", "Ana Pérez",
                        "LUIS", "Luis Gómez", "EVA"})
    EXPECT_NE(std::find(t.begin(), t.end(), s), t.end()) << s;
}

TEST_F(Listas, PaperFromTheDialogAlwaysOpenedOnA4Portrait) {
  for (const CasoPapel& c : kCasosPapel) {
    respuesta = {c.papel, c.orienta};
    TFormListas f(TTablaLista::Prof, dm_->TablaProf, dir_.ruta(), false);
    EXPECT_DOUBLE_EQ(f.QR.PaperWidthMm(), c.ancho) << c.papel << c.orienta;
    EXPECT_DOUBLE_EQ(f.QR.PaperLengthMm(), c.alto) << c.papel << c.orienta;
    EXPECT_DOUBLE_EQ(f.QR.Page.LeftMargin, 10);
    EXPECT_DOUBLE_EQ(f.QR.Page.TopMargin, 10);
  }
  // The dialog was answered with other papers in the loop, yet each new question must open on A4
  // portrait again.
  for (const TPapelLista& p : abiertoEn) {
    EXPECT_EQ(p.Papel, 0);
    EXPECT_EQ(p.Orienta, 0);
  }
  // Cancel: tag 0, the choice applied all the same, and no preview.
  confirmar = false;
  respuesta = {1, 1};
  {
    TFormListas f(TTablaLista::Prof, dm_->TablaProf, dir_.ruta(), false);
    EXPECT_EQ(f.Tag, 0);
    // The width of A3 landscape shows that the answer reaches the page even when the dialog is
    // cancelled, so Tag and not the paper tells whether to go on.
    EXPECT_DOUBLE_EQ(f.QR.PaperWidthMm(), 420);
  }
  TMotorSinPantalla motor;
  // The engine counts the previews. It is a local object behind a global pointer, so it is removed
  // before the test leaves this scope.
  InstalarMotorInformes(&motor);
  EXPECT_FALSE(ImprimirLista(TTablaLista::Prof, dm_->TablaProf));
  EXPECT_EQ(motor.Vistas, 0);
  confirmar = true;
  EXPECT_TRUE(ImprimirLista(TTablaLista::Prof, dm_->TablaProf));
  EXPECT_EQ(motor.Vistas, 1);
  InstalarMotorInformes(nullptr);
  // Without a dialog nothing is shown.
  PreguntarPapelLista = nullptr;
  // With no function to ask for the paper the form ends as if the question had been cancelled,
  // with Tag 0.
  TFormListas f(TTablaLista::Prof, dm_->TablaProf, dir_.ruta(), false);
  EXPECT_EQ(f.Tag, 0);
}

TEST_F(Listas, LogoJpgBeforeBmpNoneWithoutErrorADamagedOneLeftOut) {
  {
    TFormListas f(TTablaLista::Prof, dm_->TablaProf, dir_.ruta(), false);
    EXPECT_TRUE(f.QRImage1->Picture.Empty());
    // Having no logo in the folder is an ordinary case: the image stays empty and no error is
    // noted.
    EXPECT_TRUE(f.ErrorLogo.empty());
  }
  Escribir(dir_ / "logomb.bmp", Bmp);
  {
    TFormListas f(TTablaLista::Prof, dm_->TablaProf, dir_.ruta(), false);
    ASSERT_FALSE(f.QRImage1->Picture.Empty());
    EXPECT_EQ(f.QRImage1->Picture.Imagen->Formato, "BMP");
  }
  // The BMP is still in the folder, so this shows which of the two wins, and the capital letters
  // show that the name is found whatever its case.
  Escribir(dir_ / "LOGOMB.JPG", Jpeg);
  {
    TFormListas f(TTablaLista::Prof, dm_->TablaProf, dir_.ruta(), false);
    ASSERT_FALSE(f.QRImage1->Picture.Empty());
    EXPECT_EQ(f.QRImage1->Picture.Imagen->Formato, "JPG");
    EXPECT_DOUBLE_EQ(f.QRImage1->Left, 4);
    EXPECT_TRUE(f.QRImage1->Stretch);
  }
  // This overwrites the JPG while the good BMP stays beside it. The image must end up empty: a
  // damaged JPG is not replaced by the BMP, it leaves a message in ErrorLogo and the list prints
  // without a logo.
  Escribir(dir_ / "LOGOMB.JPG", "no es una imagen");
  TFormListas f(TTablaLista::Prof, dm_->TablaProf, dir_.ruta(), false);
  EXPECT_TRUE(f.QRImage1->Picture.Empty());
  EXPECT_FALSE(f.ErrorLogo.empty());
  EXPECT_FALSE(f.QR.Prepare().Paginas.empty());
}

TEST_F(Listas, AnEmptyTablePrintsNoPage) {
  ASSERT_EQ(dm_->TablaAsig.RecordCount(), 0);
  TFormListas f(TTablaLista::Asig, dm_->TablaAsig, dir_.ruta(), false);
  EXPECT_EQ(f.Tag, 1);
  // The columns are built from the table's fields and not from its records, so the headings exist
  // even though no row will print.
  EXPECT_FALSE(f.Cabeceras.empty());
  EXPECT_TRUE(f.QR.Prepare().Paginas.empty());
}

TEST_F(Listas, TheTableComesBackOnItsRecordWithItsControls) {
  plat::dbase::TTable& t = dm_->TablaProf;
  t.First();
  t.Next();
  // The second record is remembered by its content. The form gets a block of its own because the
  // table is given back, on its record and with its controls, when the form is destroyed.
  const std::string abrev = t.FieldByName("ABREV").AsString();
  {
    TFormListas f(TTablaLista::Prof, t, dir_.ruta(), false);
    EXPECT_TRUE(t.ControlsDisabled());
    f.QR.Prepare();
  }
  EXPECT_FALSE(t.ControlsDisabled());
  EXPECT_EQ(t.FieldByName("ABREV").AsString(), abrev);
}

TEST_F(Listas, SubjectLineHeadingsRoomsAndLeftOutFields) {
  std::vector<std::string> sin, con;
  {
    TFormListas f(TTablaLista::Asig, dm_->TablaAsig, dir_.ruta(), false);
    sin = Captions(f.Cabeceras);
  }
  {
    TFormListas f(TTablaLista::Asig, dm_->TablaAsig, dir_.ruta(), true);
    con = Captions(f.Cabeceras);
  }
  // Counting instead of searching also catches a heading that appears twice.
  auto cuenta = [](const std::vector<std::string>& v, const std::string& s) {
    return std::count(v.begin(), v.end(), s);
  };
  EXPECT_EQ(cuenta(sin, "Aula1"), 1);
  for (const char* a : {"Aula2", "Aula3", "Aula4", "Aula5"}) EXPECT_EQ(cuenta(sin, a), 0) << a;
  for (const char* a : {"Aula1", "Aula2", "Aula3", "Aula4", "Aula5"}) EXPECT_EQ(cuenta(con, a), 1) << a;
  for (const char* c : {"PREF", "ID", "N2", "PROFN", "GRUPN", "AULAN", "CUAD1", "CUAD2"}) {
    EXPECT_EQ(cuenta(con, c), 0) << c;
    // The same names are checked against the rule itself, because a field can carry a heading
    // different from its name and its absence from the captions alone would prove little.
    EXPECT_TRUE(CampoOmitidoLista(TTablaLista::Asig, c, true)) << c;
  }
  // The table of left-out fields, per table.
  const struct {
    // The rule depends on the table as well as on the field: ID is left out of the subject lines
    // but kept in the list of errors.
    TTablaLista t;
    const char* campo;
    bool fuera;
  } casos[] = {
      {TTablaLista::Incidencias, "NASIG", true},  {TTablaLista::Incidencias, "TEXTO", false},
      {TTablaLista::NomAsg, "COLORFONDO", true},  {TTablaLista::NomAsg, "ABREV", false},
      {TTablaLista::AsigProf, "N2", true},        {TTablaLista::AsigProf, "PROF", false},
      {TTablaLista::Grup, "CUAD2", true},         {TTablaLista::Aula, "EDIFICIO", false},
      {TTablaLista::Errores, "ID", false},        {TTablaLista::Asig, "AULA3", false},
  };
  for (const auto& c : casos) EXPECT_EQ(CampoOmitidoLista(c.t, c.campo, true), c.fuera) << c.campo;
  // The same field is kept in the cases above, where the alternative rooms are asked for, so the
  // last argument alone decides it. AULA0 is not one of those rooms and stays in both lists.
  EXPECT_TRUE(CampoOmitidoLista(TTablaLista::Asig, "AULA3", false));
  EXPECT_FALSE(CampoOmitidoLista(TTablaLista::Asig, "AULA0", false));
}

TEST_F(Listas, HeadingsLoseTheirTildeTakeTranslationsAndWidthsHaveAFloor) {
  plat::dbase::TTable& t = dm_->TablaProf;
  plat::dbase::TField& depart = t.FieldByName("DEPART");
  // Only the tilde goes; the space before it stays, which gives "Cod. Concierto".
  depart.SetDisplayLabel("Cod. ~Concierto");
  depart.SetDisplayWidth(1);
  EXPECT_EQ(CabeceraCampoLista(depart), "Cod. Concierto");
  // Widths of 1 and 2 are raised to 3 letters, and from there on the display width is taken as it
  // is, as with 25 below.
  EXPECT_EQ(AnchoCampoLista(TTablaLista::Prof, depart), 3);
  depart.SetDisplayWidth(2);
  EXPECT_EQ(AnchoCampoLista(TTablaLista::Prof, depart), 3);
  depart.SetDisplayWidth(25);
  EXPECT_EQ(AnchoCampoLista(TTablaLista::Prof, depart), 25);
  EXPECT_EQ(AnchoCampoLista(TTablaLista::Prof, t.FieldByName("ABREV")), 12);
  dm_->TablaGrup.Open();
  EXPECT_EQ(AnchoCampoLista(TTablaLista::Grup, dm_->TablaGrup.FieldByName("NIVEL")), 7);
  // With a language file that translates the parts, they run together.
  Escribir(dir_ / "prueba.IDI", "[Otros]\r\nSNivel=Level\r\nSCon=With\r\nSFlex=Flexible\r\nSListaAsig=Lines\r\n");
  // Opened before the form is built, since title and headings are translated in its constructor.
  AbrirIdioma(dir_ / "prueba.IDI");
  TFormListas f(TTablaLista::Asig, dm_->TablaAsig, dir_.ruta(), false);
  EXPECT_EQ(f.LabelTitulo->Caption, "Lines");
  const std::vector<std::string> c = Captions(f.Cabeceras);
  // The heading is put together from three separately translated parts, "Level", "With" and
  // "Flexible", with no space between them.
  EXPECT_NE(std::find(c.begin(), c.end(), "LevelWithFlexible"), c.end());
}

// The subject names' level and course are headed by words, in columns as
// wide as them: the field names, cut to their widths, ran together as
// "DENIVDE".
TEST_F(Listas, LevelAndCourseOfTheSubjectNamesAreHeadedWhole) {
  plat::dbase::TTable& t = dm_->TablaNomAsg;
  if (!t.Active()) t.Open();
  const struct {
    const char *campo, *cabecera;
  } casos[] = {{"DENIVEL", "Nivel"}, {"DECURSO", "Curso"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.campo);
    const plat::dbase::TField& campo = t.FieldByName(c.campo);
    EXPECT_EQ(CabeceraCampoLista(campo), c.cabecera);
    // One letter more than the heading, so that it does not touch the next column: "Nivel" has 5
    // letters and needs a width of at least 6.
    EXPECT_GE(AnchoCampoLista(TTablaLista::NomAsg, campo), static_cast<int>(std::strlen(c.cabecera)) + 1);
  }
  TFormListas f(TTablaLista::NomAsg, t, dir_.ruta(), false);
  const std::vector<std::string> cabeceras = Captions(f.Cabeceras);
  for (const auto& c : casos) EXPECT_NE(std::find(cabeceras.begin(), cabeceras.end(), c.cabecera), cabeceras.end());
  // Looks for the start of the field name and not the whole of it, so a heading cut to its column
  // would be caught too.
  for (const std::string& h : cabeceras) EXPECT_EQ(h.find("DENIV"), std::string::npos) << h;
}

// Every table's columns, headings and cells, end within the printable width
// on every paper the dialog offers, the A4 portrait it opens on included; a
// table that fits keeps its letter widths.
TEST_F(Listas, EveryColumnFitsThePrintableWidth) {
  const struct {
    const char* nombre;
    TTablaLista cual;
    plat::dbase::TTable* tabla;
    bool aulasAlternativas;
  } tablas[] = {
      {"subject names", TTablaLista::NomAsg, &dm_->TablaNomAsg, false},
      {"subject lines", TTablaLista::Asig, &dm_->TablaAsig, false},
      {"subject lines, alternative rooms", TTablaLista::Asig, &dm_->TablaAsig, true},
      {"teachers", TTablaLista::Prof, &dm_->TablaProf, false},
      {"groups", TTablaLista::Grup, &dm_->TablaGrup, false},
      {"classrooms", TTablaLista::Aula, &dm_->TablaAula, false},
      {"teacher assignments", TTablaLista::AsigProf, &dm_->TablaAsigProf, false},
      {"errors", TTablaLista::Errores, &dm_->TablaErrores, false},
  };
  // The four combinations of A4 or A3 with portrait or landscape; the first number is the paper
  // and the second the orientation, 1 being A3 and landscape.
  const TPapelLista papeles[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const auto& t : tablas) {
    if (!t.tabla->Active()) t.tabla->Open();
    for (const TPapelLista& p : papeles) {
      respuesta = p;
      TFormListas f(t.cual, *t.tabla, dir_.ruta(), t.aulasAlternativas);
      const std::string caso = std::string(t.nombre) + (p.Papel == 1 ? ", A3 " : ", A4 ") +
                               (p.Orienta == 1 ? "landscape" : "portrait");
      ASSERT_FALSE(f.Celdas.empty()) << caso;
      ASSERT_EQ(f.Celdas.size(), f.Cabeceras.size()) << caso;
      const double util = f.QR.PrintableWidthPx();
      double natural = 0;
      // The width the table would have without narrowing, added up from the columns that really
      // print. The test below adds the 5 pixels before the first column and 1 to spare at the
      // right: with 700 usable pixels a table of 694 keeps its size and one of 695 is narrowed.
      for (const TQRDBText* d : f.Celdas) natural += AnchoCampoLista(t.cual, t.tabla->FieldByName(d->DataField)) * f.L;
      // Only a table wider than the page is narrowed, and then its font too.
      if (5 + natural + 1 <= util) {
        EXPECT_DOUBLE_EQ(f.Escala, 1) << caso;
        EXPECT_EQ(f.QR.Font(), FuenteGlobal) << caso;
      } else {
        EXPECT_LT(f.Escala, 1) << caso;
        // A lower bound on the narrowing: no table here may need half its natural width or less,
        // even the widest on A4 portrait.
        EXPECT_GT(f.Escala, 0.5) << caso;
        EXPECT_LT(f.QR.Font().Tamano, FuenteGlobal.Tamano) << caso;
      }
      for (std::size_t i = 0; i < f.Celdas.size(); ++i) {
        const TQRLabel* c = f.Cabeceras[i];
        const TQRDBText* d = f.Celdas[i];
        EXPECT_LE(c->Left + c->Width, util) << caso << " " << plat::Win1252AUtf8(c->Caption);
        EXPECT_LE(d->Left + d->Width, util) << caso << " " << d->DataField;
        EXPECT_DOUBLE_EQ(d->Left, c->Left) << caso;
        EXPECT_DOUBLE_EQ(d->Width, c->Width) << caso;
        // The width is worked out again from the letters, so a column cut to fit the page on its
        // own, and not by the common scale, would fail here.
        EXPECT_DOUBLE_EQ(c->Width, AnchoCampoLista(t.cual, t.tabla->FieldByName(d->DataField)) * f.L * f.Escala)
            << caso << " " << d->DataField;
        EXPECT_DOUBLE_EQ(c->Top, f.BandaTitulo->Height - f.H - 2) << caso;
        if (i > 0) {
          // Dropping the fraction can only pull a column to the left, so the last one never ends
          // beyond 5 + natural * Escala and the limit on the right edge holds.
          EXPECT_DOUBLE_EQ(c->Left, f.Cabeceras[i - 1]->Left + std::trunc(f.Cabeceras[i - 1]->Width)) << caso;
        }
      }
    }
  }
}

}  // namespace

}  // namespace prueba_listas
