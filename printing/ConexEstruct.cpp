/*
 * Builds two printed listings of the school's structure and the commands that preview them: one of
 * connections, one of teachers, groups or classrooms, each with its lessons beneath. Each form
 * places its headings and fields on the bands, asks for the paper, and then fits the widths to it.
 * Rows come from chained data sources in which the current row of one table selects the rows of
 * the next. The print commands create the form, check its Tag, preview the report and turn a
 * database error into a message and a false result.
 */
#include "printing/ConexEstruct.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>

#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "printing/InformeComun.h"
#include "storage/Configuracion.h"
#include "storage/Tablas.h"
#include "storage/modulo.h"

using namespace plat::informe;
namespace fs = std::filesystem;
using plat::dbase::TTable;

namespace {

std::string T(const char* clave, const char* porDefecto) {
  char buffer[128];
  return Traducir(clave, porDefecto, buffer);
}

TFuente Arial(int32_t puntos, bool negrita = false) {
  TFuente f{"Arial", puntos};
  if (negrita) f.Estilo = plat::fsBold;
  return f;
}

// A heading at its place in the design; AnchosHastaLaSiguiente gives it its
// width.
TQRLabel* Encabezado(TQuickRep& qr, TQRBand* banda, const char* nombre, double izquierda,
                   double arriba, const std::string& texto) {
  auto* l = qr.Crear<TQRLabel>(banda);
  l->Name = nombre;
  l->AutoSize = false;
  l->SetBounds(izquierda, arriba, 0, 14);
  l->SetFont(Arial(8));
  l->Caption = texto;
  return l;
}

// An object laid out without a width reaches the next object on its row (or
// the band's edge): a text longer than its column is cut there instead of
// running over the next one.
void AnchosHastaLaSiguiente(TQRBand* banda) {
  const double borde = banda->Width();
  for (TQRPrintable* o : banda->Controls()) {
    // A width of 0 marks an object still to be laid out; one given a width by its creator keeps
    // it.
    if (o->Width > 0) continue;
    // An object beyond the band's edge gets a provisional 150, so that its width stays positive
    // until RecortarAlPapel deals with it.
    double siguiente = std::max(borde, o->Left + 150);
    for (const TQRPrintable* x : banda->Controls())
      if (x != o && x->Top == o->Top && x->Left > o->Left) siguiente = std::min(siguiente, x->Left);
    // One pixel is left between neighbours: a heading at 38 followed by one at 122 becomes 83
    // wide.
    o->Width = siguiente - o->Left - 1;
  }
}

// The objects a paper cannot hold (from the band's right edge on) are left
// out and the others cut at the edge, rather than printed into the margin
// or off the sheet.
void RecortarAlPapel(TQRBand* banda) {
  // Must run after AnchosHastaLaSiguiente, as it needs the final widths. On a band 700 wide, an
  // object at 640 with a width of 100 is cut to 60, and one at 762 is switched off.
  const double ancho = banda->Width();
  for (TQRPrintable* o : banda->Controls()) {
    if (o->Left >= ancho) o->Enabled = false;
    else if (o->Left + o->Width > ancho) o->Width = ancho - o->Left;
  }
}

// The header shared by both reports, under their names: title, centre,
// date, time, product label and logo.
struct TCabeceraPropia {
  TQRLabel* titulo;
  TQRLabel* centro;
  TQRSysData* fecha;
  TQRSysData* hora;
};

// Takes over the title, centre, date and logo objects that the base form already has, renaming and
// moving them; only the time is created here. The texts start 12 pixels to the right of the logo,
// so a logo 65 wide puts them at 77.
TCabeceraPropia CabeceraPropia(TFormListaBase& f, const char* nombreTitulo, double alto,
                               double anchoLogo, double altoLogo, double xFecha, double xHora) {
  TQuickRep& qr = f.QR;
  f.BandaTitulo->Name = "TitleBand1";
  f.BandaTitulo->Height = alto;
  f.BandaDetalle->Name = "QRBand1";
  f.QRImage1->SetBounds(2, 2, anchoLogo, altoLogo);
  f.LabelTitulo->Name = nombreTitulo;
  f.LabelTitulo->SetBounds(anchoLogo + 12, 18, 400, 16);
  f.LabelCentro->Name = "QRLabel3";
  f.LabelCentro->SetBounds(anchoLogo + 12, 36, 400, 16);
  f.QRSysData1->Name = "QRExpr12";
  f.QRSysData1->Data = TQRSysDataType::qrsDate;
  f.QRSysData1->SetBounds(xFecha, 2, 75, 16);
  auto* hora = qr.Crear<TQRSysData>(f.BandaTitulo);
  hora->Name = "QRExpr13";
  hora->Data = TQRSysDataType::qrsTime;
  hora->SetBounds(xHora, 2, 65, 16);
  hora->SetFont(Arial(8));
  f.QRLabel7->SetBounds(xFecha + 150, 2, 120, 16);
  return {f.LabelTitulo, f.LabelCentro, f.QRSysData1, hora};
}

// A field of the detail's current row, as an expression prints it.
TQRExpr* Expresion(TQuickRep& qr, TQRBand* banda, const char* nombre, double izquierda,
                   const TConjuntoDatos& datos, const char* campo) {
  auto* e = qr.Crear<TQRExpr>(banda);
  e->Name = nombre;
  e->AutoSize = false;
  e->SetBounds(izquierda, 4, 0, 14);
  e->SetFont(Arial(8));
  // The field is read when the report evaluates the expression, not here. The field name is
  // copied, but the data source is held by reference and must outlive the printing.
  e->Expression = [&datos, c = std::string(campo)] { return datos.Campo(c); };
  return e;
}

}  // namespace

// ---- connection numbers --------------------------------------------------------

int NumeroConexionInforme(std::string_view abrev) {
  while (!abrev.empty() && abrev.front() == ' ') abrev.remove_prefix(1);
  while (!abrev.empty() && abrev.back() == ' ') abrev.remove_suffix(1);
  long long n = 0;
  // from_chars stops at the first character it cannot use, so the end reached is compared with the
  // end of the text: "12a" gives -1 rather than 12. It takes no plus sign either.
  const auto [fin, ec] = std::from_chars(abrev.data(), abrev.data() + abrev.size(), n);
  if (abrev.empty() || ec != std::errc() || fin != abrev.data() + abrev.size()) return -1;
  return n >= 1 && n < MaxConexiones ? static_cast<int>(n) : -1;
}

bool ConexionFlexibleInforme(std::string_view abrev) {
  const int n = NumeroConexionInforme(abrev);
  // The test n > 0 comes first, so that the -1 of a text that is no connection number is not used
  // as an index.
  return n > 0 && Conexiones && Conexiones[n].Tipo != CONEX_ORDINARIA;
}

// ---- the connections report -------------------------------------------------------

TFormConexPrint::TFormConexPrint(const fs::path& dirPrograma) : TFormListaBase(dirPrograma, 76) {
  const TCabeceraPropia c = CabeceraPropia(*this, "QRLabel1", 76, 65, 73, 300, 1580);
  TitleBand1 = BandaTitulo;
  QRLabel1 = c.titulo;
  QRLabel3 = c.centro;
  QRExpr12 = c.fecha;
  QRExpr13 = c.hora;
  // The time stands outside the band in the design: it never prints.
  QRExpr13->Enabled = false;
  QRBand1 = BandaDetalle;
  QRBand1->Height = 55;
  QRBand1->Frame.DrawBottom = true;

  // The tables are only prepared here; AbrirTablas opens them, so that its caller can catch a
  // failure with the form already built.
  PrepararTablaTalvex(Table1, "conex.DBF", "ABREV");
  PrepararTablaTalvex(Table2, "asig.DBF", "NCON");
  DataSource1 = std::make_unique<TDatosTabla>(Table1);
  // The member rows follow the ABREV of the current connection. The detail source refers to
  // *DataSource1, which therefore has to exist first.
  DataSource2 = std::make_unique<TDatosDetalle>(Table2, *DataSource1, "ABREV");
  QR.DataSet = DataSource1.get();

  // The paper is asked for before the columns are laid out, because the two width passes at the
  // end read the width of the bands.
  PreguntarPapel();

  // It has no caption yet: QRBand1BeforePrint writes one for each connection. Its width will run
  // up to the number at 148 on the same row, that is 148 - 6 - 1 = 141.
  QRLabel2 = QR.Crear<TQRLabel>(QRBand1);
  QRLabel2->Name = "QRLabel2";
  QRLabel2->AutoSize = false;
  QRLabel2->SetBounds(6, 8, 0, 16);
  QRLabel2->SetFont(Arial(9, true));
  QRDBText1 = QR.Crear<TQRDBText>(QRBand1);
  QRDBText1->Name = "QRDBText1";
  QRDBText1->AutoSize = false;
  QRDBText1->SetBounds(148, 8, 0, 16);
  QRDBText1->SetFont(Arial(9, true));
  QRDBText1->DataSet = DataSource1.get();
  QRDBText1->DataField = "ABREV";

  // Texts: translated, or the design's.
  QRLabel1->Caption = T("SConexiones", "Conexiónes");
  QR.ReportTitle = QRLabel1->Caption;
  const double y = 36;
  QRLabel13 = Encabezado(QR, QRBand1, "QRLabel13", 3, y, T("SNum", "Nº"));
  QRLabel13->AutoSize = false;
  // The right-aligned number needs a fixed width: it ends at 3 + 32 = 35, just before the next
  // heading at 38. Being above 0, the width is left alone by AnchosHastaLaSiguiente.
  QRLabel13->Width = 32;
  QRLabel13->Alignment = TAlignment::taRightJustify;
  QRLabel14 = Encabezado(QR, QRBand1, "QRLabel14", 38, y, T("SAsig", "Asig"));
  QRLabel15 = Encabezado(QR, QRBand1, "QRLabel15", 122, y, T("SGrup", "Grup"));
  QRLabel16 = Encabezado(QR, QRBand1, "QRLabel16", 204, y, T("SProf", "Prof"));
  QRLabel17 = Encabezado(QR, QRBand1, "QRLabel17", 293, y, T("SAula", "Aula"));
  QRLabel18 = Encabezado(QR, QRBand1, "QRLabel18", 378, y, "NALUM");
  QRLabel19 = Encabezado(QR, QRBand1, "QRLabel19", 407, y, "N\xBAH");
  QRLabel20 = Encabezado(QR, QRBand1, "QRLabel20", 430, y, T("SSesiones", "Sesiones"));
  QRLabel21 = Encabezado(QR, QRBand1, "QRLabel21", 507, y, "TIPO");
  QRLabel22 = Encabezado(QR, QRBand1, "QRLabel22", 518, y, T("SCon", "Con"));
  QRLabel4 = Encabezado(QR, QRBand1, "QRLabel4", 549, y, T("SCon", "Con") + T("SFlex", "Flex"));
  QRLabel5 = Encabezado(QR, QRBand1, "QRLabel5", 593, y, T("SNiv", "Niv") + T("SCon", "Con"));
  QRLabel23 = Encabezado(QR, QRBand1, "QRLabel23", 640, y, T("SSesiones", "Sesiones"));

  QRSubDetail1 = QR.CrearSubDetail();
  QRSubDetail1->Name = "QRSubDetail1";
  QRSubDetail1->Height = 25;
  QRSubDetail1->DataSet = DataSource2.get();
  QRSubDetail1->PrintIfEmpty = false;
  const TDatosDetalle& d = *DataSource2;
  TQRExpr* n = Expresion(QR, QRSubDetail1, "QRExpr1", 1, d, "N");
  n->AutoSize = false;
  n->Width = 32;
  n->Alignment = TAlignment::taRightJustify;
  Expresion(QR, QRSubDetail1, "QRExpr2", 38, d, "ASIG");
  Expresion(QR, QRSubDetail1, "QRExpr3", 122, d, "GRUP");
  Expresion(QR, QRSubDetail1, "QRExpr4", 207, d, "PROF");
  AULAS = QR.Crear<TQRDBText>(QRSubDetail1);
  AULAS->Name = "AULAS";
  AULAS->AutoSize = false;
  AULAS->SetBounds(292, 4, 0, 14);
  AULAS->SetFont(Arial(8));
  AULAS->DataSet = DataSource2.get();
  // Only the first classroom of a lesson has a column in this report.
  AULAS->DataField = "AULA0";
  Expresion(QR, QRSubDetail1, "QRExpr5", 377, d, "NALUM");
  Expresion(QR, QRSubDetail1, "QRExpr6", 408, d, "NHORAS");
  Expresion(QR, QRSubDetail1, "QRExpr7", 432, d, "SESI");
  Expresion(QR, QRSubDetail1, "QRExpr8", 504, d, "TIPO");
  Expresion(QR, QRSubDetail1, "QRExpr9", 517, d, "NCON");
  Expresion(QR, QRSubDetail1, "QRExpr10", 550, d, "NCONFLEX");
  Expresion(QR, QRSubDetail1, "QRExpr11", 593, d, "NIVELCON");
  Expresion(QR, QRSubDetail1, "QRExpr14", 638, d, "SESICON");
  // Both bands go through the same two passes in this order, as trimming depends on the widths
  // just given.
  for (TQRBand* b : {static_cast<TQRBand*>(QRBand1), static_cast<TQRBand*>(QRSubDetail1)}) {
    AnchosHastaLaSiguiente(b);
    RecortarAlPapel(b);
  }

  // The handlers capture `this`, so the form has to stay at its address for as long as the report
  // can print.
  QR.BeforePrint = [this](TQuickRep* q, bool& p) { QRBeforePrint(q, p); };
  QRBand1->BeforePrint = [this](TQRBand* b, bool& p) { QRBand1BeforePrint(b, p); };
}

// Covers the ways out that do not close the tables themselves. After a normal preview this is a
// second close, so CerrarTablas must bear being called twice.
TFormConexPrint::~TFormConexPrint() { CerrarTablas(); }

void TFormConexPrint::AbrirTablas() {
  Table1.Open();
  Table2.Open();
}

void TFormConexPrint::CerrarTablas() {
  // The detail table is closed before the master whose row it follows, the reverse of opening.
  Table2.Close();
  Table1.Close();
}

void TFormConexPrint::QRBeforePrint(TQuickRep*, bool&) { QRLabel3->Caption = NombreCentro; }

void TFormConexPrint::QRBand1BeforePrint(TQRBand*, bool&) {
  // A number outside 1..999 has no entry in Conexiones: an ordinary one.
  const std::string abrev = DataSource1->Campo("ABREV");
  const bool flexible = ConexionFlexibleInforme(abrev);
  QRLabel2->Caption = flexible ? T("SConexionFlex", "Conexión flexible") + " n\xBA:"
                               : T("SConexion", "Conexión") + " n\xBA:";
  // The members of a flexible connection are found through NCONFLEX, those of an ordinary one
  // through NCON. The choice is made in the heading band, which prints before its member lines, so
  // they are read through the right index.
  const char* indice = flexible ? "NCONFLEX" : "NCON";
  // Setting an index drops the range the member lines follow.
  if (Table2.IndexName() != indice) Table2.SetIndexName(indice);
}

// ---- the structure report ------------------------------------------------------------

namespace {

// One row per tab: the table listed, the index of asig.DBF that leads to its lessons, the key and
// default text of the title, and whether the name is put together from the fields of a group.
struct TEstructura {
  const char *pestana, *archivo, *detalle, *clave, *titulo;
  bool grupos;
};

// The pointer returned leads into a static table and stays valid; an unknown tab gives null.
const TEstructura* Estructura(const std::string& pestana) {
  static const TEstructura tabla[] = {
      {"TabProfes", "Prof.dbf", "PROF", "SListaProf", "Lista de profesores", false},
      {"TabGrupos", "Grup.dbf", "GRUP", "SListaGrup", "Lista de grupos", true},
      {"TabAulas", "Aula.dbf", "AULA0", "SListaAulas", "Lista de aulas", false},
  };
  for (const TEstructura& e : tabla)
    if (pestana == e.pestana) return &e;
  return nullptr;
}

}  // namespace

TFormEstructPr::TFormEstructPr(const std::string& pestana, const std::string& indice,
                               const fs::path& dirPrograma)
    : TFormListaBase(dirPrograma, 59) {
  const TCabeceraPropia c = CabeceraPropia(*this, "LabelTitulo", 59, 54, 55, 341, 418);
  TitleBand1 = BandaTitulo;
  QRLabel3 = c.centro;
  QRExpr12 = c.fecha;
  QRExpr13 = c.hora;
  QRBand1 = BandaDetalle;
  QRBand1->Height = 45;
  QRBand1->Frame.DrawTop = true;
  QRBand1->Frame.DrawBottom = true;

  // As in the connections report, the paper comes before the layout that depends on the band
  // widths.
  PreguntarPapel();

  const TEstructura* e = Estructura(pestana);
  // For an unknown tab the form is still built, but its tables are neither prepared nor opened,
  // and ImprimirEstructura turns it down through Valida().
  valida_ = e != nullptr;
  if (e) {
    LabelTitulo->Caption = T(e->clave, e->titulo);
    PrepararTablaTalvex(Table1, e->archivo, indice);
    PrepararTablaTalvex(Table2, "asig.DBF", e->detalle);
    PrepararTablaTalvex(Table3, "NomAsg.DBF", "ABREV");
  }
  QR.ReportTitle = LabelTitulo->Caption;
  DataSource1 = std::make_unique<TDatosTabla>(Table1);
  // Two links in a chain: the current entity selects its lessons by ABREV, and the current lesson
  // selects its subject in NomAsg.DBF by ASIG, which supplies the full name printed on the line.
  DataSource2 = std::make_unique<TDatosDetalle>(Table2, *DataSource1, "ABREV");
  DataSource3 = std::make_unique<TDatosDetalle>(Table3, *DataSource2, "ASIG");
  QR.DataSet = DataSource1.get();

  QRExprAbrev = QR.Crear<TQRDBText>(QRBand1);
  QRExprAbrev->Name = "QRExprAbrev";
  QRExprAbrev->AutoSize = false;
  QRExprAbrev->SetBounds(8, 6, 0, 16);
  QRExprAbrev->SetFont(Arial(9, true));
  QRExprAbrev->DataSet = DataSource1.get();
  QRExprAbrev->DataField = "ABREV";
  QRExprNombre = QR.Crear<TQRExpr>(QRBand1);
  QRExprNombre->Name = "QRExprNombre";
  QRExprNombre->SetBounds(128, 6, 255, 16);
  QRExprNombre->SetFont(Arial(9, true));
  // The expressions below capture this reference, which stands for the object DataSource1 owns, so
  // they remain usable after the constructor has returned.
  const TDatosTabla& o = *DataSource1;
  // A group is shown by its shift, level, course and group fields, two blanks apart; the other
  // entities print NOMBRE.
  if (e && e->grupos) {
    QRExprNombre->Expression = [&o] {
      return o.Campo("TURNO") + "  " + o.Campo("NIVEL") + "  " + o.Campo("CURSO") + "  " +
             o.Campo("GRUPO");
    };
  } else {
    QRExprNombre->Expression = [&o] { return o.Campo("NOMBRE"); };
  }

  const double y = 27;
  QRLabel13 = Encabezado(QR, QRBand1, "QRLabel13", 3, y, T("SNum", "Nº"));
  QRLabel13->AutoSize = false;
  QRLabel13->Width = 28;
  QRLabel13->Alignment = TAlignment::taRightJustify;
  QRLabel14 = Encabezado(QR, QRBand1, "QRLabel14", 35, y, T("SAsig", "Asig."));
  QRLabel15 = Encabezado(QR, QRBand1, "QRLabel15", 229, y, T("SGrupo", "Grupo"));
  QRLabel16 = Encabezado(QR, QRBand1, "QRLabel16", 326, y, T("SProf", "Prof."));
  QRLabel17 = Encabezado(QR, QRBand1, "QRLabel17", 428, y, T("SAula", "Aula"));
  QRLabel19 = Encabezado(QR, QRBand1, "QRLabel19", 614, y, "N\xBAH");
  QRLabel20 = Encabezado(QR, QRBand1, "QRLabel20", 639, y, T("SSesiones", "Sesiones"));
  QRLabel18 = Encabezado(QR, QRBand1, "QRLabel18", 762, y, "NALUM");
  QRLabel21 = Encabezado(QR, QRBand1, "QRLabel21", 787, y, "TIPO");
  QRLabel22 = Encabezado(QR, QRBand1, "QRLabel22", 801, y, "NCon");
  QRLabel1 = Encabezado(QR, QRBand1, "QRLabel1", 834, y, "NConFlex");
  QRLabel2 = Encabezado(QR, QRBand1, "QRLabel2", 879, y, T("SNivel", "Nivel"));
  QRLabel23 = Encabezado(QR, QRBand1, "QRLabel23", 925, y, T("SSesiones", "Sesiones") + T("SCon", "Con"));

  QRSubDetail1 = QR.CrearSubDetail();
  QRSubDetail1->Name = "QRSubDetail1";
  QRSubDetail1->Height = 24;
  QRSubDetail1->DataSet = DataSource2.get();
  QRSubDetail1->PrintIfEmpty = false;
  QRDBText1 = QR.Crear<TQRDBText>(QRSubDetail1);
  QRDBText1->Name = "QRDBText1";
  // The fixed width ends the subject name at 227, short of the group column at 229.
  QRDBText1->SetBounds(2, 4, 225, 14);
  QRDBText1->SetFont(Arial(8));
  QRDBText1->DataSet = DataSource3.get();
  QRDBText1->DataField = "NOMBRE";
  const TDatosDetalle& d = *DataSource2;
  Expresion(QR, QRSubDetail1, "QRExpr1", 229, d, "GRUP");
  Expresion(QR, QRSubDetail1, "QRExpr2", 327, d, "PROF");
  QRExprAulas = QR.Crear<TQRExpr>(QRSubDetail1);
  QRExprAulas->Name = "QRExprAulas";
  // The classrooms end at 429 + 180 = 609, before the next field at 616, so a long list is held
  // within its own column.
  QRExprAulas->SetBounds(429, 4, 180, 14);
  QRExprAulas->SetFont(Arial(8));
  QRExprAulas->Expression = [&d] {
    // Only the blanks at the end are removed. If AULA0 is "A1", AULA3 is "B2" and the others are
    // empty, the three separators in between remain: "A1   B2".
    std::string t = d.Campo("AULA0");
    for (const char* a : {"AULA1", "AULA2", "AULA3", "AULA4"}) t += " " + d.Campo(a);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  };
  Expresion(QR, QRSubDetail1, "QRExpr3", 616, d, "NHORAS");
  Expresion(QR, QRSubDetail1, "QRExpr4", 638, d, "SESI");
  Expresion(QR, QRSubDetail1, "QRExpr5", 761, d, "NALUM");
  Expresion(QR, QRSubDetail1, "QRExpr6", 787, d, "TIPO");
  Expresion(QR, QRSubDetail1, "QRExpr7", 802, d, "NCON");
  Expresion(QR, QRSubDetail1, "QRExpr8", 835, d, "NCONFLEX");
  Expresion(QR, QRSubDetail1, "QRExpr9", 880, d, "NIVELCON");
  Expresion(QR, QRSubDetail1, "QRExpr10", 925, d, "SESICON");
  for (TQRBand* b : {static_cast<TQRBand*>(QRBand1), static_cast<TQRBand*>(QRSubDetail1)}) {
    AnchosHastaLaSiguiente(b);
    RecortarAlPapel(b);
  }

  QR.BeforePrint = [this](TQuickRep* q, bool& p) { QRBeforePrint(q, p); };
  // Opening comes last, the master before its details. It may throw, which is why
  // ImprimirEstructura creates the form inside its try block.
  if (valida_) {
    Table1.Open();
    Table2.Open();
    Table3.Open();
  }
}

TFormEstructPr::~TFormEstructPr() {
  // Closes in the reverse of the opening order, the deepest detail first.
  Table3.Close();
  Table2.Close();
  Table1.Close();
}

void TFormEstructPr::QRBeforePrint(TQuickRep*, bool&) { QRLabel3->Caption = NombreCentro; }

// ---- the print command ------------------------------------------------------------

namespace {

// Gives an empty path while there is no data module.
fs::path CarpetaPrograma() { return DataMod ? DataMod->DirPrograma() : fs::path(); }

void AvisarError(const std::exception& e) {
  // The exception text is converted from UTF-8, as the message box takes Windows-1252.
  Mensaje(plat::Utf8AWin1252(e.what()), TitulosMensaje[0], plat::MB_ICONSTOP);
}

}  // namespace

bool ImprimirConexiones() {
  TFormConexPrint f(CarpetaPrograma());
  // Any Tag other than 1 ends the command before a table is opened.
  if (f.Tag != 1) return false;
  // Only the opening is guarded here; a database error raised while building the form or during
  // the preview goes on to the caller.
  try {
    f.AbrirTablas();
  } catch (const plat::dbase::EDatabaseError& e) {
    AvisarError(e);
    return false;
  }
  f.QR.Preview();
  f.CerrarTablas();
  return true;
}

bool ImprimirEstructura(const std::string& pestana) {
  if (!DataMod) return false;
  // The report takes the index in use on the matching table of the data module, so it lists the
  // rows in that same order. An unknown tab leaves this empty, and the form then reports itself as
  // not valid.
  std::string indice;
  if (pestana == "TabProfes") indice = DataMod->TablaProf.IndexName();
  if (pestana == "TabGrupos") indice = DataMod->TablaGrup.IndexName();
  if (pestana == "TabAulas") indice = DataMod->TablaAula.IndexName();
  try {
    TFormEstructPr f(pestana, indice, CarpetaPrograma());
    // By now the constructor has already opened the tables of a valid form; leaving the block
    // destroys the form, and its destructor closes them on each of these returns.
    if (f.Tag != 1 || !f.Valida()) return false;
    f.QR.Preview();
    return true;
  } catch (const plat::dbase::EDatabaseError& e) {
    AvisarError(e);
    return false;
  }
}
