/*
 * Lays out and feeds the weekly grid report of one subject. The constructor builds a title band
 * and a detail band, binds one text box per field of horarioasig.dbf (the hour, then one per day)
 * and opens the table last, once the layout that reads it exists. While printing, each day box
 * passes its text through EntradasQueCaben, which shortens entries line by line to the column's
 * width. Table, data source and report are members that point to one another, so the form has to
 * outlive the printing.
 */
#include "printing/HorarioPorAsig.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "model/K.h"
#include "model/Tipos.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "printing/AjusteCelda.h"
#include "printing/Listas.h"
#include "storage/Configuracion.h"

using namespace plat::informe;
namespace fs = std::filesystem;

TFormHorarioPorAsig* FormHorarioPorAsig = nullptr;

namespace {

constexpr double kAltoTitulo = 75;
constexpr double kAnchoHora = 72;
constexpr double kAnchoDia = 192;  // the widest a day column gets

}  // namespace

// Works on one line at a time and puts back the line ends it found, so the number of entries, and
// with it the row height worked out from them, does not change. Empty text gives empty text.
std::string EntradasQueCaben(const TQuickRep& qr, const TFuente& f, const std::string& texto, double ancho) {
  std::string r;
  std::vector<std::string> familia;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t fin = texto.find('\n', i);
    const bool salto = fin != std::string::npos;
    if (!salto) fin = texto.size();
    std::string linea = texto.substr(i, fin - i);
    // The carriage return is set aside before measuring, so that it neither adds width nor hides
    // the closing parenthesis tested below.
    const bool retorno = !linea.empty() && linea.back() == '\r';
    if (retorno) linea.pop_back();
    if (qr.TextWidth(f, linea) > ancho) {
      // The last " (" is taken, so a name with parentheses of its own keeps them: "Ana (B) (1A
      // 12)" splits into "Ana (B)" and " (1A 12)".
      const std::size_t p = linea.rfind(" (");
      if (p != std::string::npos && linea.back() == ')') {
        // The group and classroom whole; the name cut keeping what tells it
        // from the other teachers' (teachers share surnames).
        const std::string cola = linea.substr(p);
        std::string nombre = linea.substr(0, p);
        while (!nombre.empty() && nombre.back() == ' ') nombre.pop_back();
        // Loaded at the first entry that is too wide and reused for the rest; text that fits never
        // asks for it.
        if (familia.empty()) familia = FamiliaElemento(EL_PR40);
        const std::string corte = CortarTexto(
            nombre, ancho - qr.TextWidth(f, cola), [&](const std::string& t) { return qr.TextWidth(f, t); }, familia);
        // A name that comes back unchanged still gets the ellipsis.
        linea = (corte == nombre ? nombre + PuntosSuspensivos : corte) + cola;
      } else {
        linea = TextoQueCabe(qr, f, linea, ancho);
      }
    }
    r += linea;
    if (retorno) r += '\r';
    if (salto) r += '\n';
    // Steps past the line break. Without one, i reaches the end of the text and the loop stops.
    i = fin + (salto ? 1 : 0);
  }
  return r;
}

TFormHorarioPorAsig::TFormHorarioPorAsig(const std::string& nombreAsignatura,
                                         int32_t maxEntradasCelda, const fs::path& dirPrograma,
                                         int numDias, const std::string& baseDatos) {
  // At least one day, since the column width below is divided by this number.
  numDias = std::clamp(numDias, 1, MaxDias);
  maxEntradasCelda = std::max(maxEntradasCelda, 0);
  QR.Page.Orientation = TPrinterOrientation::poLandscape;
  QR.Page.PaperSize = TQRPaperSize::qrpA4;
  QR.Page.TopMargin = QR.Page.BottomMargin = QR.Page.LeftMargin = QR.Page.RightMargin = 10;
  QR.Page.Columns = 1;
  QR.Options.FirstPageHeader = true;
  QR.Options.LastPageFooter = true;
  QR.PrintIfEmpty = false;

  const TFuente arial{"Arial", 10};
  TFuente negrita = arial;
  negrita.Estilo = plat::fsBold;
  BandaTitulo = QR.CrearBanda(TQRBandType::rbPageHeader);
  BandaTitulo->Name = "BandaTitulo";
  BandaTitulo->Height = kAltoTitulo;
  BandaTitulo->Frame.DrawBottom = true;
  QRImage1 = QR.Crear<TQRImage>(BandaTitulo);
  QRImage1->Name = "QRImage1";
  QRImage1->SetBounds(4, 1, 65, 73);
  QRImage1->Stretch = true;
  QRSysData1 = QR.Crear<TQRSysData>(BandaTitulo);
  QRSysData1->Name = "QRSysData1";
  QRSysData1->Data = TQRSysDataType::qrsDateTime;
  QRSysData1->SetBounds(420, 2, 180, 18);
  QRSysData1->SetFont(arial);
  QRLabel7 = QR.Crear<TQRLabel>(BandaTitulo);
  QRLabel7->Name = "QRLabel7";
  QRLabel7->Caption = "Morbelan E19";
  QRLabel7->SetBounds(620, 2, 140, 18);
  QRLabel7->SetFont(arial);
  LabelTitulo = QR.Crear<TQRLabel>(BandaTitulo);
  LabelTitulo->Name = "LabelTitulo";
  LabelTitulo->SetBounds(80, 20, 600, 18);
  LabelTitulo->SetFont(negrita);
  LabelCentro = QR.Crear<TQRLabel>(BandaTitulo);
  LabelCentro->Name = "LabelCentro";
  LabelCentro->SetBounds(80, 38, 600, 18);
  LabelCentro->SetFont(arial);

  // Every row has the height of the fullest cell, ten pixels per entry.
  BandaDetalle = QR.CrearBanda(TQRBandType::rbDetail);
  BandaDetalle->Name = "BandaDetalle";
  // Five entries give a band of 51 pixels and text boxes of 50; none gives a band of 1.
  BandaDetalle->Height = 10.0 * maxEntradasCelda + 1;
  BandaDetalle->Frame.DrawTop = BandaDetalle->Frame.DrawBottom = true;
  BandaDetalle->Frame.DrawLeft = BandaDetalle->Frame.DrawRight = true;
  const double altoTexto = 10.0 * maxEntradasCelda;

  // A school of six or seven days gets narrower columns so that every day
  // fits the sheet.
  const double libre = QR.PrintableWidthPx() - kAnchoHora;
  // With 900 pixels free, five days get 180 each; four could have 225 but stop at 192.
  const double ancho = std::min(kAnchoDia, std::floor(libre / numDias));

  Table1.DatabaseName = baseDatos;
  Table1.TableName = "horarioasig.dbf";
  // Declared after Table1 and before QR in the class, so it is destroyed after the report that
  // points to it and before the table it reads.
  DataSource1 = std::make_unique<TDatosTabla>(Table1);
  QR.DataSet = DataSource1.get();

  QRDBText1 = QR.Crear<TQRDBText>(BandaDetalle);
  QRDBText1->Name = "QRDBText1";
  QRDBText1->SetBounds(0, 0, kAnchoHora, altoTexto);
  QRDBText1->SetFont(TFuente{"Arial", 8});
  QRDBText1->Frame.DrawRight = true;
  QRDBText1->DataSet = DataSource1.get();
  QRDBText1->DataField = "Hora";
  // Puts the day names at the foot of the title band, two pixels above its bottom edge.
  const double abajo = kAltoTitulo - QR.TextHeight(arial) - 2;
  for (int d = 0; d < numDias; ++d) {
    const double x = kAnchoHora + d * ancho;
    const bool ultimo = d == numDias - 1;
    auto* l = QR.Crear<TQRLabel>(BandaTitulo);
    l->Name = "QRLabelDia" + std::to_string(d + 1);
    l->SetBounds(x + 2, abajo, ancho - 4, QR.TextHeight(arial));
    l->SetFont(arial);
    l->Caption = std::string(plat::TextoCampo(NombresDias[d]));
    QRLabelDia.push_back(l);
    auto* t = QR.Crear<TQRDBText>(BandaDetalle);
    t->Name = "QRDBText" + std::to_string(d + 2);
    // The last column ends three pixels earlier and draws no right line, as the band's own frame
    // closes the row there. A 192 pixel column gives boxes of 190, and 187 for the last.
    t->SetBounds(x + 2, 0, (ultimo ? ancho - 3 : ancho) - 2, altoTexto);
    t->SetFont(TFuente{"Arial", 6});
    t->Frame.DrawRight = !ultimo;
    t->DataSet = DataSource1.get();
    t->DataField = "Dia" + std::to_string(d + 1);
    // The entries print at the legible floor already: a long teacher's
    // name is cut instead, never the group and classroom after it.
    t->OnPrint = [this](const TQRDBText* x, std::string& valor) {
      valor = EntradasQueCaben(QR, x->Font(), valor, x->Width);
    };
    QRDBTextDia.push_back(t);
  }

  LabelCentro->Caption = NombreCentro;
  LabelTitulo->Caption = std::string(plat::TextoCampo(PalabrasImpresion[3])) + " - " + nombreAsignatura;
  QR.ReportTitle = LabelTitulo->Caption;

  // If this throws, the destructor does not run, but the members already built are released.
  Table1.Open();
  Table1.SetIndexName("N");
  CargarLogo(dirPrograma);
}

// Clears the global only if it points to this form. An exception must not leave a destructor, as
// that would end the program, so a failed close is swallowed.
TFormHorarioPorAsig::~TFormHorarioPorAsig() {
  if (FormHorarioPorAsig == this) FormHorarioPorAsig = nullptr;
  try {
    Table1.Close();
  } catch (...) {
    // Nothing of the table was changed: there is nothing to lose.
  }
}

void TFormHorarioPorAsig::CargarLogo(const fs::path& dirPrograma) {
  CargarLogoInforme(*QRImage1, dirPrograma, ArchivoLogo, ErrorLogo);
}
