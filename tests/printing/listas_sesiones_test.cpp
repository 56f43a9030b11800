// The printed session lists of a solution frame and the printed removed
// sessions, on the printed school: titles, the fourteen fixed columns,
// the rows of the report table in its order, paper sizes, the table left
// on its row, and every removed line however many there are.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "model/Mensajes.h"
#include "printing/ListasSesiones.h"
#include "solutions/Informes.h"
#include "tests/printing/EscuelaListas.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_listas_sesiones {

using namespace escuela_impresion;
using namespace plat::informe;
namespace fs = std::filesystem;

namespace {

// Captions and table fields hold Windows-1252 bytes while the expected texts here are UTF-8, so
// "Nº" would not match without this conversion.
std::string U(const std::string& win1252) { return plat::Win1252AUtf8(win1252); }

// The page's texts from top to bottom, left to right.
std::vector<const TTextoPagina*> Ordenados(const TPagina& p) {
  // The result holds pointers and not copies of the texts, so it must not be used once the
  // document behind the page is gone or prepared again.
  std::vector<const TTextoPagina*> t = p.Textos();
  // Positions are compared exactly, without a tolerance: texts on the same Y go by X, and texts
  // with both equal keep the order in which the page holds them.
  std::stable_sort(t.begin(), t.end(), [](const TTextoPagina* a, const TTextoPagina* b) {
    return a->Y != b->Y ? a->Y < b->Y : a->X < b->X;
  });
  return t;
}

// The texts printed in the box of a data text, page after page, top down.
std::vector<std::string> Columna(const TDocumento& d, double izquierda) {
  // A column's left edge is counted from the margin and a text's X from the edge of the paper, so
  // the 10 mm margin is added before comparing. The size 7 filter is needed as well: the "Prof."
  // heading and its cells both start at 97, and position alone would count the heading as a row.
  std::vector<std::string> r;
  for (const TPagina& p : d.Paginas)
    for (const TTextoPagina* t : Ordenados(p))
      if (t->Fuente.Tamano == 7 && std::abs(t->X - (MmAPixeles(10) + izquierda)) < 0.01)
        r.push_back(t->Texto);
  return r;
}

std::vector<std::string> CampoTabla(plat::dbase::TTable& t, const char* campo) {
  std::vector<std::string> r;
  // This moves the table's own cursor and leaves it at the end, so a test that cares about the
  // current row has to save it first. The rows come in whatever order the table has at that
  // moment.
  for (t.First(); !t.Eof(); t.Next()) {
    // The trailing spaces are stripped after the conversion, so a blank field comes back as an
    // empty string and callers can test it with empty().
    std::string v = U(t.FieldByName(campo).AsString());
    while (!v.empty() && v.back() == ' ') v.pop_back();
    r.push_back(v);
  }
  return r;
}

class ListasSesiones : public EscuelaListas {
 protected:
  void SetUp() override {
    EscuelaListas::SetUp();
  }
  // The language is closed even in tests that opened none, so the translated headings of one test
  // cannot reach the next.
  void TearDown() override {
    CerrarIdioma();
    EscuelaListas::TearDown();
  }
  // Fills the report's table from the current sessions and returns that same table, so sessions
  // must be changed before the call. A negative result is reported with EXPECT because an ASSERT
  // can only be used in a function that returns void.
  plat::dbase::TTable& Llenar(const char* informe) {
    EXPECT_GE(LlenarInforme(*dm_, informe), 0) << informe;
    return *TablaInforme(*dm_, informe);
  }
};

TEST_F(ListasSesiones, PlacedSessionsPrintTheirFourteenColumnsRowByRow) {
  plat::dbase::TTable& t = Llenar("colocadas");
  ASSERT_GT(t.RecordCount(), 5);
  // The logo has to be in the folder before the form is built, since the constructor is what looks
  // for it. The length 8 is the four signature bytes plus the four letters.
  std::ofstream(dir_ / "logomb.jpg", std::ios::binary) << std::string("\xFF\xD8\xFF\xE0" "jfif", 8);
  TFormListasd f("colocadas", &t, dir_.ruta());
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(f.ArchivoLogo.filename(), "logomb.jpg");
  EXPECT_EQ(f.LabelTitulo->Caption, "Sesiones colocadas");
  EXPECT_EQ(f.LabelCentro->Caption, "IES Prueba");
  EXPECT_DOUBLE_EQ(f.BandaTitulo->Height, 114);
  EXPECT_DOUBLE_EQ(f.BandaDetalle->Height, 20);
  // Row i describes both Cabeceras[i] and Celdas[i]. The heading names skip QRLabel7 while the
  // cell names run from 1 to 14 without a gap, so from the seventh row on the numbers differ:
  // QRLabel8 stands over QRDBText7. The last row holds the stored position 647 and width 71, which
  // this page does not keep.
  const struct {
    const char *nombre, *texto;
    double left, top;
    bool dosLineas;
    const char* campo;
    double leftDato, anchoDato;
  } columnas[14] = {
      {"QRLabel1", "Nº", 0, 94, false, "NUM", 2, 41},
      {"QRLabel2", "Asig.", 44, 94, false, "ASIG", 43, 55},
      {"QRLabel3", "Prof.", 97, 94, false, "PROF", 97, 55},
      {"QRLabel4", "Prof. Reasig", 153, 80, true, "PROFR", 152, 55},
      {"QRLabel5", "Grup.", 207, 94, false, "GRUP", 207, 55},
      {"QRLabel6", "Grup. Reasig", 262, 80, true, "GRUPR", 262, 55},
      {"QRLabel8", "Aula", 317, 94, false, "AULA", 317, 55},
      {"QRLabel9", "Aula Reasig", 372, 78, true, "AULAR", 372, 55},
      {"QRLabel10", "Sesiones", 427, 94, false, "SESION", 426, 41},
      {"QRLabel11", "Tipo", 475, 94, false, "TIPO", 474, 41},
      {"QRLabel12", "Conexión", 523, 94, false, "CON", 522, 41},
      {"QRLabel13", "ConFlex", 571, 94, false, "CONFLEX", 573, 41},
      {"QRLabel14", "Nivel", 619, 94, false, "NIVELCON", 618, 28},
      {"QRLabel15", "Dia (Hora)", 657, 94, false, "DIAHORA", 647, 71},
  };
  // The day and hour column as wide as its longest text ("MIERCOLES
  // (3.0)" here), drawn back from the page's edge with its heading; it cut
  // the text at its stored 71 pixels.
  double diaHora = 0;
  // CampoTabla returns UTF-8, so each value is turned back into Windows-1252 before it is measured
  // in the cells' own font, Arial 7.
  for (const std::string& v : CampoTabla(t, "DIAHORA"))
    diaHora = std::max(diaHora, f.QR.TextWidth({"Arial", 7}, plat::Utf8AWin1252(v)));
  // Without a text wider than the stored 71 pixels the checks below would pass on a column that
  // was never widened, so the test stops here.
  ASSERT_GT(diaHora, 71);
  const TQRDBText* dh = f.Celdas[13];
  EXPECT_GE(dh->Width, diaHora);
  EXPECT_DOUBLE_EQ(dh->Left + dh->Width, f.QR.PrintableWidthPx());
  // The stored heading starts 10 pixels to the right of its cells, 657 against 647, and that
  // distance must survive the move.
  EXPECT_DOUBLE_EQ(f.Cabeceras[13]->Left, dh->Left + 10);
  EXPECT_LE(f.Cabeceras[13]->Left + f.Cabeceras[13]->Width, f.QR.PrintableWidthPx());
  for (std::size_t i = 0; i < 14; ++i) {
    const auto& c = columnas[i];
    SCOPED_TRACE(c.nombre);
    const TQRLabel* l = f.Cabeceras[i];
    EXPECT_EQ(l->Name, c.nombre);
    EXPECT_EQ(U(l->Caption), c.texto);
    // The last column was moved to fit its texts and its geometry is checked above, so only its
    // name and caption are compared in this loop.
    if (i == 13) continue;
    EXPECT_DOUBLE_EQ(l->Left, c.left);
    EXPECT_DOUBLE_EQ(l->Top, c.top);
    EXPECT_EQ(l->WordWrap, c.dosLineas);
    if (c.dosLineas) {
      // Room for two lines of text: 31 pixels from a top of 80 end at 111, still inside the title
      // band's height of 114.
      EXPECT_GE(l->Height, 31);
    }
    const TQRDBText* d = f.Celdas[i];
    EXPECT_EQ(d->Name, "QRDBText" + std::to_string(i + 1));
    EXPECT_EQ(d->DataField, c.campo);
    if (i != 13) {
      EXPECT_DOUBLE_EQ(d->Left, c.leftDato);
      EXPECT_DOUBLE_EQ(d->Width, c.anchoDato);
    }
    EXPECT_DOUBLE_EQ(d->Top, 0);
    EXPECT_EQ(d->Font().Nombre, "Arial");
    EXPECT_EQ(d->Font().Tamano, 7);
    // The cells read through the data object the form owns, not from the table directly, so that
    // object has to live as long as the cells do.
    EXPECT_EQ(d->DataSet, f.Datos.get());
  }
  // POSICION and ASIGL are not printed.
  for (const TQRDBText* d : f.Celdas) EXPECT_TRUE(d->DataField != "POSICION" && d->DataField != "ASIGL");

  const TDocumento& doc = f.QR.Prepare();
  ASSERT_EQ(doc.Paginas.size(), 1u);
  const TPagina& p = doc.Paginas[0];
  EXPECT_NE(p.BuscarTexto("Sesiones colocadas"), nullptr);
  // The reassigned headings wrap: "Prof." over "Reasig".
  const double x4 = MmAPixeles(10) + 153;
  std::vector<std::string> cabecera4;
  for (const TTextoPagina* x : Ordenados(p))
    if (std::abs(x->X - x4) < 0.01) cabecera4.push_back(x->Texto);
  EXPECT_EQ(cabecera4, (std::vector<std::string>{"Prof.", "Reasig"}));
  // One row per record, in the table's order, every column from its field.
  for (std::size_t i = 0; i < 14; ++i) {
    if (i == 3 || i == 5 || i == 7 || i == 11 || i == 12) continue;  // empty in this school
    // Blank values are left out of the expected list, so this compares the order of the filled
    // cells only. That no row is missing is shown by the NUM column, counted after the loop.
    std::vector<std::string> esperado;
    for (const std::string& v : CampoTabla(t, columnas[i].campo))
      if (!v.empty()) esperado.push_back(v);
    // The position is taken from the live cell and not from the table above, because the last
    // column no longer stands at its stored 647.
    EXPECT_EQ(Columna(doc, f.Celdas[i]->Left), esperado) << columnas[i].campo;
  }
  EXPECT_EQ(Columna(doc, 2).size(), static_cast<std::size_t>(t.RecordCount()));
  EXPECT_NE(p.BuscarTexto("LUNES (1.0)"), nullptr);
}

TEST_F(ListasSesiones, EachListHasItsTitleAndAnyOtherNameMakesNoReport) {
  const struct {
    const char *informe, *titulo;
  } casos[] = {
      {"sincolocar", "Sesiones sin colocar"},
      {"colocadas", "Sesiones colocadas"},
      {"libres", "Sesiones reasignadas"},
      {"marcadas", "Sesiones marcadas"},
      {"fijas", "Sesiones fijadas"},
      {"nopref", "Sesiones que no cumplen preferencias"},
      {"noprohib", "Sesiones que no cumplen prohibiciones"},
      {"noalter", "Sesiones que no cumplen alternancia"},
  };
  for (const auto& c : casos) {
    TFormListasd f(c.informe, &Llenar(c.informe), dir_.ruta());
    EXPECT_EQ(f.Tag, 1) << c.informe;
    EXPECT_EQ(U(f.LabelTitulo->Caption), c.titulo);
  }
  // One paper question for each of the eight forms. The count is taken before the prints further
  // down, which ask again, and is compared once more after the names and the null table that must
  // not ask.
  EXPECT_EQ(abiertoEn.size(), 8u);
  // No solution frame, or a report that is no session list: an empty
  // form, no paper asked, no preview.
  TMotorSinPantalla motor;
  // The engine is a local object installed through a global pointer, so it has to be taken out
  // again before the test ends or the pointer would outlive it.
  InstalarMotorInformes(&motor);
  for (const char* otro : {"profdisp", "infoprof", ""}) {
    TFormListasd f(otro, &dm_->TablaColocadas, dir_.ruta());
    EXPECT_EQ(f.Tag, 0) << otro;
    EXPECT_EQ(f.Datos, nullptr);
    EXPECT_FALSE(ImprimirListasd(otro, &dm_->TablaColocadas));
  }
  TFormListasd sinMarco("fijas", nullptr, dir_.ruta());
  EXPECT_EQ(sinMarco.Tag, 0);
  // Without a table not even the headings are created, so code that uses the form must look at Tag
  // before it touches the columns.
  EXPECT_EQ(sinMarco.Cabeceras[0], nullptr);
  EXPECT_FALSE(ImprimirListasd("fijas", nullptr));
  EXPECT_EQ(abiertoEn.size(), 8u);
  EXPECT_EQ(motor.Vistas, 0);
  // Cancel: nothing shown; OK: the preview.
  confirmar = false;
  EXPECT_FALSE(ImprimirListasd("colocadas", &Llenar("colocadas")));
  EXPECT_EQ(motor.Vistas, 0);
  confirmar = true;
  // The table is still filled from the cancelled call above, so only the answer to the dialog
  // differs between the two prints.
  EXPECT_TRUE(ImprimirListasd("colocadas", &dm_->TablaColocadas));
  EXPECT_EQ(motor.Vistas, 1);
  EXPECT_FALSE(motor.Ultimo.Paginas.empty());
  InstalarMotorInformes(nullptr);
}

TEST_F(ListasSesiones, FixedSessionsInNumOrderAndAnEmptyListPrintsNoPage) {
  // Fix FIS 1B and MAT 1B.
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Linea == 2 || Sesiones[s].Linea == 3) Sesiones[s].Flags |= SES_FIJA;
  // The flags are set before this call because the rows are chosen when the table is filled; a
  // flag set later would not show in it.
  plat::dbase::TTable& t = Llenar("fijas");
  ASSERT_EQ(t.RecordCount(), 2);
  TFormListasd f("fijas", &t, dir_.ruta());
  EXPECT_EQ(f.LabelTitulo->Caption, "Sesiones fijadas");
  const TDocumento& d = f.QR.Prepare();
  ASSERT_EQ(d.Paginas.size(), 1u);
  // The positions 2, 43 and 207 are the stored left edges of the NUM, ASIG and GRUP cells, so
  // these three checks read the two rows column by column.
  EXPECT_EQ(Columna(d, 2), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(Columna(d, 43), (std::vector<std::string>{"FIS", "MAT"}));
  EXPECT_EQ(Columna(d, 207), (std::vector<std::string>{"1B", "1B"}));
  // Every session is placed: the unplaced list has no row and no page.
  plat::dbase::TTable& vacia = Llenar("sincolocar");
  ASSERT_EQ(vacia.RecordCount(), 0);
  TFormListasd g("sincolocar", &vacia, dir_.ruta());
  // Tag tells that the list exists and the paper was accepted, not that there is anything to
  // print: here it is 1 and the document still has no page.
  EXPECT_EQ(g.Tag, 1);
  EXPECT_TRUE(g.QR.Prepare().Paginas.empty());
}

TEST_F(ListasSesiones, PaperFromTheDialogKeepsTheFixedColumns) {
  plat::dbase::TTable& t = Llenar("colocadas");
  for (const CasoPapel& c : kCasosPapel) {
    // The answer must be in place before the form is built, since the constructor asks the
    // question and lays out the columns for the paper it gets.
    respuesta = {c.papel, c.orienta};
    TFormListasd f("colocadas", &t, dir_.ruta());
    SCOPED_TRACE(std::to_string(c.papel) + "/" + std::to_string(c.orienta));
    EXPECT_DOUBLE_EQ(f.QR.PaperWidthMm(), c.ancho);
    EXPECT_DOUBLE_EQ(f.QR.PaperLengthMm(), c.alto);
    // The day and hour column in its place where the page has room for
    // its texts, else drawn back from the edge; its heading with it.
    EXPECT_DOUBLE_EQ(f.Celdas[13]->Left, std::min(647.0, f.QR.PrintableWidthPx() - f.Celdas[13]->Width));
    EXPECT_DOUBLE_EQ(f.Cabeceras[13]->Left, f.Celdas[13]->Left + 10);
    // This column's box ends at 618 + 28 = 646, one pixel before the stored 647. When the last
    // column is drawn back by more than that it enters this box, which may happen because the
    // level is empty in this school, but the column itself must not move.
    EXPECT_DOUBLE_EQ(f.Celdas[12]->Left, 618);
    // Every heading and cell ends within the printable width.
    for (std::size_t i = 0; i < 14; ++i) {
      EXPECT_LE(f.Cabeceras[i]->Left + f.Cabeceras[i]->Width, f.QR.PrintableWidthPx()) << f.Cabeceras[i]->Name;
      EXPECT_LE(f.Celdas[i]->Left + f.Celdas[i]->Width, f.QR.PrintableWidthPx()) << f.Celdas[i]->Name;
    }
    const TDocumento& d = f.QR.Prepare();
    ASSERT_EQ(d.Paginas.size(), 1u);
    EXPECT_DOUBLE_EQ(d.AnchoMm, c.ancho);
  }
  // Each question opens on 0/0 although the form before it was answered with another paper: the
  // last choice is not carried over.
  for (const TPapelLista& p : abiertoEn) EXPECT_TRUE(p.Papel == 0 && p.Orienta == 0);
}

TEST_F(ListasSesiones, TheTableStaysOnItsRowAndFollowsItsGridAgain) {
  plat::dbase::TTable& t = Llenar("colocadas");
  t.First();
  t.MoveBy(3);
  // The fourth record, away from both ends, so that neither a return to the first row nor staying
  // at the last could pass for the right one.
  const int fila = t.RecNo();
  {
    TFormListasd f("colocadas", &t, dir_.ruta());
    EXPECT_TRUE(t.ControlsDisabled());
    f.QR.Prepare();
    // Printing leaves the table at its end while the form lives. The row and the controls come
    // back only when the form is destroyed, which is why it has a block of its own.
    EXPECT_TRUE(t.Eof());
  }
  EXPECT_FALSE(t.ControlsDisabled());
  EXPECT_EQ(t.RecNo(), fila);
}

TEST_F(ListasSesiones, ALanguageFileChangesTheThreeReassignedHeadingsTogether) {
  std::ofstream(dir_ / "prueba.IDI", std::ios::binary)
      << "[Otros]\r\nSReasig=Reassigned\r\nSCon=With\r\nSFlex=Flexible\r\nSDia=Day\r\nSHora=Hour\r\n"
         "SSesReasig=Reassigned sessions\r\n";
  // The captions are set while the form is built, so the language has to be open by then.
  AbrirIdioma(dir_ / "prueba.IDI");
  TFormListasd f("libres", &Llenar("libres"), dir_.ruta());
  EXPECT_EQ(f.LabelTitulo->Caption, "Reassigned sessions");
  // Only the second word has a key in this file, so "Prof." stays as it was and the translation is
  // joined to it with a space.
  EXPECT_EQ(f.Cabeceras[3]->Caption, "Prof. Reassigned");
  EXPECT_EQ(f.Cabeceras[5]->Caption, "Grup. Reassigned");
  EXPECT_EQ(f.Cabeceras[7]->Caption, "Aula Reassigned");
  // The two translated parts are joined with nothing between them, "With" and "Flexible", unlike
  // the reassigned headings.
  EXPECT_EQ(f.Cabeceras[11]->Caption, "WithFlexible");
  EXPECT_EQ(f.Cabeceras[13]->Caption, "Day (Hour)");
}

// ---- removed sessions --------------------------------------------------------

std::vector<std::string> Celdas(const TDocumento& d) {
  // The line of window titles starts at the same left edge of 5, so position does not tell it from
  // the rows. The " - " that follows each row's number does, and therefore the titles given in
  // these tests must not contain it.
  std::vector<std::string> r;
  for (const TPagina& p : d.Paginas)
    for (const TTextoPagina* t : Ordenados(p))
      if (std::abs(t->X - (MmAPixeles(10) + 5)) < 0.01 && t->Texto.find(" - ") != std::string::npos)
        r.push_back(t->Texto);
  return r;
}

TEST_F(ListasSesiones, OneRemovedSessionPrintsOneNumberedLineUnderTheWindowTitles) {
  const std::string titulos = "Asig.     Grupo     Prof.     Aula     Sesiones     Conex";
  // The lines are handed over in Windows-1252 and the page gives its texts in UTF-8, which is why
  // the expected line below is not converted.
  TFormListasf f({plat::Utf8AWin1252("MAT  1A  ANA  A1  1  Física")}, titulos, dir_.ruta());
  EXPECT_EQ(f.Tag, 1);
  EXPECT_EQ(f.LabelTitulo->Caption, "Lista de sesiones quitadas");
  EXPECT_DOUBLE_EQ(f.BandaTitulo->Height, 99);
  EXPECT_EQ(f.Titulos->Caption, titulos);
  EXPECT_DOUBLE_EQ(f.Titulos->Left, 5);
  EXPECT_DOUBLE_EQ(f.Titulos->Width, 500);
  // The titles are placed from the bottom of the band upwards: one text height, H, and 2 pixels to
  // spare above its lower edge at 99.
  EXPECT_DOUBLE_EQ(f.Titulos->Top, 99 - f.H - 2);
  EXPECT_DOUBLE_EQ(f.Celda->Left, 5);
  EXPECT_DOUBLE_EQ(f.Celda->Top, 2);
  EXPECT_DOUBLE_EQ(f.Celda->Width, 500);
  const TDocumento& d = f.QR.Prepare();
  ASSERT_EQ(d.Paginas.size(), 1u);
  EXPECT_NE(d.Paginas[0].BuscarTexto(titulos), nullptr);
  EXPECT_EQ(Celdas(d), (std::vector<std::string>{"1 - MAT  1A  ANA  A1  1  Física"}));
}

TEST_F(ListasSesiones, EveryRemovedLinePrintsHoweverManyThereAre) {
  // The lines with text, the empty ones added after them, and the lines that must print. Sizes of
  // 100 and 101 stand on either side of a round limit, and the last case has nothing but empty
  // lines.
  const struct {
    std::size_t lineas, vaciasAlFinal, esperadas;
  } casos[] = {{150, 0, 150}, {101, 3, 101}, {100, 0, 100}, {0, 4, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.lineas);
    std::vector<std::string> lineas;
    for (std::size_t i = 1; i <= c.lineas; ++i) lineas.push_back("Sesion " + std::to_string(i));
    // Growing the vector adds empty strings at its end: 101 lines become 104 entries, of which 101
    // are to be printed.
    lineas.resize(lineas.size() + c.vaciasAlFinal);
    TFormListasf f(lineas, "Asig.", dir_.ruta());
    EXPECT_EQ(f.LineasAImprimir, c.esperadas);
    const TDocumento& d = f.QR.Prepare();
    // These are copies of the texts, so they remain valid for the comparison after the report has
    // been prepared a second time.
    const std::vector<std::string> impresas = Celdas(d);
    ASSERT_EQ(impresas.size(), c.esperadas);
    if (c.esperadas == 0) {
      EXPECT_TRUE(d.Paginas.empty());
      continue;
    }
    for (std::size_t i = 0; i < impresas.size(); ++i)
      EXPECT_EQ(impresas[i], std::to_string(i + 1) + " - Sesion " + std::to_string(i + 1));
    if (c.esperadas > 100) {
      EXPECT_GT(d.Paginas.size(), 1u);
    }
    // A second run (printing from the preview) prints the same lines.
    EXPECT_EQ(Celdas(f.QR.Prepare()), impresas);
  }
  // An empty line among others still prints, with its number.
  TFormListasf f({"A", "", "C", ""}, "", dir_.ruta());
  EXPECT_EQ(f.LineasAImprimir, 3u);
  EXPECT_EQ(Celdas(f.QR.Prepare()), (std::vector<std::string>{"1 - A", "2 - ", "3 - C"}));
}

TEST_F(ListasSesiones, RemovedSessionsCancelledShowNothing) {
  TMotorSinPantalla motor;
  InstalarMotorInformes(&motor);
  confirmar = false;
  EXPECT_FALSE(ImprimirListasf({"A"}, "Asig."));
  EXPECT_EQ(motor.Vistas, 0);
  confirmar = true;
  // A3 landscape, so that the width of 420 checked below can only come from the dialog's answer
  // and not from the A4 portrait it opens on.
  respuesta = {1, 1};
  EXPECT_TRUE(ImprimirListasf({"A"}, "Asig."));
  EXPECT_EQ(motor.Vistas, 1);
  EXPECT_TRUE(motor.Ultimo.Apaisado);
  EXPECT_DOUBLE_EQ(motor.Ultimo.AnchoMm, 420);
  InstalarMotorInformes(nullptr);
}

}  // namespace

// Columns given room for their texts, in report pixels (`necesario` 0: an
// empty column): they keep the stored layout while their texts fit it.
TEST(ColumnasParaTextos, EachColumnTakesTheRoomItsTextsNeedWithinThePage) {
  // In the third case the last column ends at the edge, 150 - 70 = 80, and the one before it at
  // 80, 80 - 45 = 35. The first keeps its width of 40 although the next now starts at 35, because
  // its texts need only 30: boxes may overlap, texts may not.
  struct Caso {
    const char* nombre;
    std::vector<TColumnaDatos> columnas;
    std::vector<double> necesario;
    double borde;
    bool cabe;
    std::vector<TColumnaDatos> resultado;
  } casos[] = {
      {"texts that fit keep the layout",
       {{0, 40}, {50, 40}, {100, 50}}, {30, 0, 50}, 150, true,
       {{0, 40}, {50, 40}, {100, 50}}},
      {"the last one, wider, drawn back into the room before it",
       {{0, 40}, {50, 40}, {100, 50}}, {30, 20, 60}, 150, true,
       {{0, 40}, {50, 40}, {90, 60}}},
      {"drawn back as far as the texts before it let it",
       {{0, 40}, {50, 40}, {100, 50}}, {30, 45, 70}, 150, true,
       {{0, 40}, {35, 45}, {80, 70}}},
      {"a wider text pushes the next column on",
       {{0, 40}, {50, 40}, {100, 50}}, {60, 20, 20}, 200, true,
       {{0, 60}, {60, 40}, {100, 50}}},
      {"a wider page: widened where it stands",
       {{0, 40}, {50, 40}, {100, 50}}, {30, 20, 60}, 300, true,
       {{0, 40}, {50, 40}, {100, 60}}},
      {"wider than the page side by side: left as they were",
       {{0, 40}, {50, 40}, {100, 50}}, {60, 60, 60}, 150, false,
       {{0, 40}, {50, 40}, {100, 50}}},
  };
  // The reference is not const because the function moves the columns in place; what is compared
  // afterwards is the same vector that was passed in.
  for (Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The result tells whether the texts fit side by side. In the last case they need 60 + 60 + 60
    // = 180 of 150, so it is false and the columns must come back untouched.
    EXPECT_EQ(ColumnasParaTextos(c.columnas, c.necesario, c.borde), c.cabe);
    ASSERT_EQ(c.columnas.size(), c.resultado.size());
    for (std::size_t i = 0; i < c.columnas.size(); ++i) {
      EXPECT_DOUBLE_EQ(c.columnas[i].Left, c.resultado[i].Left) << i;
      EXPECT_DOUBLE_EQ(c.columnas[i].Ancho, c.resultado[i].Ancho) << i;
    }
  }
}

}  // namespace prueba_listas_sesiones
