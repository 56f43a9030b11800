/*
 * Prints a database table as a list: a page header with logo, title, centre and date, and under it
 * a row per record with one column for each field that is not left out. The base form builds the
 * two bands and the header's fixed elements, and the derived form adds the column headings and the
 * data cells. Its constructor needs its order: the paper is chosen first, then the title and the
 * measures H and L are set, and only then can the columns be fitted to the printable width. The
 * answer to the paper question travels in Tag, which ImprimirLista reads before it shows the
 * preview.
 */
#include "printing/Listas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"

using namespace plat::informe;
namespace fs = std::filesystem;

// Left unset, it counts as a refusal: PreguntarPapel then puts 0 in Tag and ImprimirLista returns
// false without a preview.
std::function<bool(TPapelLista&)> PreguntarPapelLista;

// ---- the frame ----------------------------------------------------------------

TFormListaBase::TFormListaBase(const fs::path& dirPrograma, double altoTitulo) {
  QR.Page.TopMargin = QR.Page.BottomMargin = QR.Page.LeftMargin = QR.Page.RightMargin = 10;
  QR.Page.Columns = 1;
  QR.Options.FirstPageHeader = true;
  QR.Options.LastPageFooter = true;
  // A table without rows prints no page carrying only the header.
  QR.PrintIfEmpty = false;
  BandaTitulo = QR.CrearBanda(TQRBandType::rbPageHeader);
  BandaTitulo->Name = "BandaTitulo";
  BandaTitulo->Height = altoTitulo;
  BandaTitulo->Frame.DrawBottom = true;
  BandaDetalle = QR.CrearBanda(TQRBandType::rbDetail);
  BandaDetalle->Name = "BandaDetalle";
  BandaDetalle->Height = 20;

  TFuente arial{"Arial", 8};
  QRImage1 = QR.Crear<TQRImage>(BandaTitulo);
  QRImage1->Name = "QRImage1";
  // The logo ends at pixel 4 + 72 = 76 of the band. The headings stand at the band's foot, so in
  // the generic list's band of 99 a text height H up to 21 keeps them clear of it (99 - 21 - 2 =
  // 76).
  QRImage1->SetBounds(4, 4, 65, 72);
  QRImage1->Stretch = true;
  LabelTitulo = QR.Crear<TQRLabel>(BandaTitulo);
  LabelTitulo->Name = "LabelTitulo";
  LabelTitulo->SetBounds(80, 18, 400, 16);
  TFuente negrita = arial;
  negrita.Estilo = plat::fsBold;
  LabelTitulo->SetFont(negrita);
  LabelCentro = QR.Crear<TQRLabel>(BandaTitulo);
  LabelCentro->Name = "LabelCentro";
  LabelCentro->SetBounds(80, 36, 400, 16);
  LabelCentro->SetFont(arial);
  QRSysData1 = QR.Crear<TQRSysData>(BandaTitulo);
  QRSysData1->Name = "QRSysData1";
  QRSysData1->Data = TQRSysDataType::qrsDateTime;
  QRSysData1->SetBounds(300, 2, 160, 16);
  QRSysData1->SetFont(arial);
  QRLabel7 = QR.Crear<TQRLabel>(BandaTitulo);
  QRLabel7->Name = "QRLabel7";
  QRLabel7->Caption = "Morbelan E19";
  QRLabel7->SetBounds(470, 2, 120, 16);
  QRLabel7->SetFont(arial);
  // Comes after QRImage1 is created, since CargarLogo dereferences it.
  CargarLogo(dirPrograma);
}

// Holds the table for as long as the object lives: its row is marked here and returned to in the
// destructor, with the linked controls switched off in between.
TTablaRetenida::TTablaRetenida(plat::dbase::TTable& tabla) : tabla_(tabla) {
  tabla_.DisableControls();
  marca_ = tabla_.GetBookmark();
}

// The row is restored before the controls are switched on again, so they do not show the jump. A
// table closed meanwhile, or a mark no longer valid, skips the move, but the controls are enabled
// in either case.
TTablaRetenida::~TTablaRetenida() {
  if (tabla_.Active() && tabla_.BookmarkValid(marca_)) tabla_.GotoBookmark(marca_);
  tabla_.EnableControls();
}

// The ".jpg" is tried before the ".bmp". With no folder or neither file it returns with `archivo`
// and `error` untouched; `archivo` is set only once the image has loaded, and `error` only when
// its content cannot be read.
void CargarLogoInforme(informe::TQRImage& imagen, const fs::path& dirPrograma, fs::path& archivo,
                       std::string& error) {
  if (dirPrograma.empty()) return;
  std::error_code ec;
  fs::path ruta = plat::BuscarArchivo(dirPrograma, "logomb.jpg");
  if (!fs::is_regular_file(ruta, ec)) ruta = plat::BuscarArchivo(dirPrograma, "logomb.bmp");
  if (!fs::is_regular_file(ruta, ec)) return;
  try {
    imagen.Picture.LoadFromFile(ruta);
    archivo = ruta;
  } catch (const EInvalidGraphic& e) {
    // A damaged logo does not stop the report: it prints without one.
    imagen.Picture.Clear();
    error = e.what();
  }
}

void TFormListaBase::CargarLogo(const fs::path& dirPrograma) {
  CargarLogoInforme(*QRImage1, dirPrograma, ArchivoLogo, ErrorLogo);
}

// A refusal does not stop here: the page still gets a size from `p`, because the constructor goes
// on to measure and lay out columns on it.
void TFormListaBase::PreguntarPapel() {
  TPapelLista p;  // always A4 portrait to start with
  const bool ok = PreguntarPapelLista && PreguntarPapelLista(p);
  Tag = ok ? 1 : 0;
  QR.Page.Orientation = p.Orienta == 1 ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait;
  QR.Page.PaperSize = p.Papel == 1 ? TQRPaperSize::qrpA3 : TQRPaperSize::qrpA4;
  // Width and Length are those of the upright sheet, in millimetres, even for landscape; the turn
  // is given by Orientation alone. Any paper code other than 1 gives A4.
  if (p.Papel == 1) {
    QR.Page.Width = 297;
    QR.Page.Length = 420;
  } else {
    QR.Page.Width = 210;
    QR.Page.Length = 297;
  }
}

// Sets H, the line height, and L, the pixels allowed per character, which Cabecera and the column
// widths depend on. With `menosDos`, an "O" 9 pixels wide gives L = 7, so a field of 12 characters
// takes 84 pixels.
void TFormListaBase::PrepararPagina(const char* claveTitulo, const char* tituloPorDefecto, bool menosDos) {
  QR.SetFont(FuenteGlobal);
  H = QR.TextHeight(FuenteGlobal);
  L = QR.TextWidth(FuenteGlobal, "O") - (menosDos ? 2 : 0);
  LabelCentro->Caption = NombreCentro;
  char buffer[256];
  LabelTitulo->Caption = Traducir(claveTitulo, tituloPorDefecto, buffer);
  QR.ReportTitle = LabelTitulo->Caption;
}

// Adds a heading at the foot of the title band and moves `x` on to the next column. The step is
// truncated while the label keeps its full width: 84.7 advances 84, so a whole `x` stays whole and
// the columns never run past the sum of their widths.
TQRLabel* TFormListaBase::Cabecera(double& x, double ancho, const std::string& texto) {
  auto* l = QR.Crear<TQRLabel>(BandaTitulo);
  l->AutoSize = false;
  l->WordWrap = false;
  l->SetBounds(x, BandaTitulo->Height - H - 2, ancho, H);
  l->Caption = texto;
  x += std::trunc(ancho);
  return l;
}

// ---- the generic list ------------------------------------------------------------

namespace {

struct TTituloLista {
  const char *clave, *porDefecto;
};

TTituloLista TituloLista(TTablaLista t) {
  switch (t) {
    case TTablaLista::Incidencias: return {"SListaInciden", "Lista de incidencias"};
    case TTablaLista::Errores: return {"SListaErrores", "Errores"};
    case TTablaLista::NomAsg: return {"SListaNomAsig", "Lista de nombres de asignaturas"};
    case TTablaLista::Asig: return {"SListaAsig", "Lista de asignaturas"};
    case TTablaLista::Prof: return {"SListaProf", "Lista de profesores"};
    case TTablaLista::Grup: return {"SListaGrup", "Lista de grupos"};
    case TTablaLista::Aula: return {"SListaAulas", "Lista de aulas"};
    case TTablaLista::AsigProf: return {"SListaAsigProf", "Lista de asignaturas de profesores"};
  }
  // Reached only by a value that none of the cases names; it takes the title of the subject list.
  return {"SListaAsig", "Lista de asignaturas"};
}

bool Entre(const std::string& c, std::initializer_list<const char*> nombres) {
  return std::any_of(nombres.begin(), nombres.end(), [&](const char* n) { return c == n; });
}

// The text becomes a string of its own while `buffer` is still alive, so callers can keep or join
// it.
std::string T(const char* clave, const char* porDefecto) {
  char buffer[128];
  return Traducir(clave, porDefecto, buffer);
}

}  // namespace

// Names are compared exactly, case included. In the subject lines AULA1 to AULA4 go only when
// alternative classrooms are not in use; AULA0 stays in both cases.
bool CampoOmitidoLista(TTablaLista tabla, const std::string& c, bool aulasAlternativas) {
  switch (tabla) {
    case TTablaLista::Incidencias: return c == "NASIG";
    case TTablaLista::NomAsg: return Entre(c, {"COLORFUENT", "COLORFONDO", "ESTILOFOND", "ID", "N2"});
    case TTablaLista::AsigProf: return Entre(c, {"N2", "ID"});
    case TTablaLista::Asig:
      if (!aulasAlternativas && Entre(c, {"AULA1", "AULA2", "AULA3", "AULA4"})) return true;
      return Entre(c, {"PREF", "ID", "N2", "PROFN", "GRUPN", "AULAN", "CUAD1", "CUAD2"});
    case TTablaLista::Prof:
    case TTablaLista::Grup:
    case TTablaLista::Aula: return Entre(c, {"ID", "N", "CUAD1", "CUAD2", "PREF"});
    case TTablaLista::Errores: return false;
  }
  return false;
}

// The width is in characters, not pixels. The 12 and the 7 replace the field's own width whether
// it was wider or narrower, while 6 and 3 are minimums: a DENIVEL of 2 gives 6, a field of 1 gives
// 3.
int AnchoCampoLista(TTablaLista tabla, const plat::dbase::TField& campo) {
  int w = campo.DisplayWidth();
  if (tabla == TTablaLista::Prof || tabla == TTablaLista::Grup || tabla == TTablaLista::Aula) {
    if (campo.FieldName() == "ABREV") w = 12;
    if (campo.FieldName() == "NIVEL") w = 7;
  }
  // Level and course are narrower than their headings.
  if (tabla == TTablaLista::NomAsg && (campo.FieldName() == "DENIVEL" || campo.FieldName() == "DECURSO"))
    w = std::max(w, 6);
  return std::max(w, 3);
}

// A field that matches no rule below keeps its display label, less the first '~'.
std::string CabeceraCampoLista(const plat::dbase::TField& campo) {
  std::string t = campo.DisplayLabel();
  if (const auto p = t.find('~'); p != std::string::npos) t.erase(p, 1);
  const std::string& n = campo.FieldName();
  static const struct {
    const char *campo, *clave, *porDefecto;
  } simples[] = {
      {"N", "SNum", "Nº"},           {"ABREV", "SAbrev", "Abrev"},   {"ABREV8", "SAbrevLarga", "Abrev.2"},
      {"NOMBRE", "SNombre", "Nombre"}, {"POND", "SPond", "Pond."},     {"ASIG", "SAsig", "Asig."},
      {"GRUP", "SGrupo", "Grupo"},   {"PROF", "SProf", "Prof."},     {"ACTIV", "SActiv", "Activ"},
      {"NALUM", "SAlum", "Alum"},    {"NHORAS", "SHoras", "Horas"},  {"SESI", "SSesiones", "Sesiones"},
      {"TIPO", "STipo", "Tipo"},     {"NCON", "SConex", "Conex"},    {"NIVEL", "SNivel", "Nivel"},
      {"EDIFICIO", "SEdif", "Edif"}, {"CURSO", "SCurso", "Curso"},
      {"DENIVEL", "SNivel", "Nivel"}, {"DECURSO", "SCurso", "Curso"},
  };
  for (const auto& s : simples)
    if (n == s.campo) return T(s.clave, s.porDefecto);
  // The fields count from 0 and the headings from 1: AULA0 reads "Aula1" and AULA4 "Aula5". The
  // limit of '4' keeps the sum a single digit.
  if (n.size() == 5 && n.compare(0, 4, "AULA") == 0 && n[4] >= '0' && n[4] <= '4')
    return T("SAula", "Aula") + std::string(1, static_cast<char>(n[4] + 1));
  if (n == "SESICON") return T("SSesiones", "Sesiones") + T("SCon", "Con");
  if (n == "NCONFLEX") return T("SConex", "Conex") + T("SFlex", "Flex");
  if (n == "NIVELCON") return T("SNivel", "Nivel") + T("SCon", "Con") + T("SFlex", "Flex");
  return t;
}

// The layout is completed even when the paper was refused, so the caller must look at Tag. A
// closed table gets no columns.
TFormListas::TFormListas(TTablaLista cual, plat::dbase::TTable& tabla, const fs::path& dirPrograma,
                         bool aulasAlternativas)
    : TFormListaBase(dirPrograma, 99), Cual(cual), Tabla(tabla) {
  PreguntarPapel();
  const TTituloLista titulo = TituloLista(cual);
  PrepararPagina(titulo.clave, titulo.porDefecto, true);
  Datos = std::make_unique<TDatosTabla>(tabla);
  QR.DataSet = Datos.get();
  double x = 5;
  if (tabla.Active()) {
    // A table wider than the printable width (the subject lines on A4
    // portrait) has its columns narrowed in proportion and its font with
    // them, so that its last columns are not cut off the page.
    double total = 0;
    // This pass must leave out the same fields and use the same widths as the one that creates the
    // columns, or the scale would not fit them.
    for (int i = 0; i < tabla.FieldCount(); ++i) {
      const plat::dbase::TField& campo = tabla.Fields(i);
      if (!CampoOmitidoLista(cual, campo.FieldName(), aulasAlternativas)) total += AnchoCampoLista(cual, campo) * L;
    }
    const double disponible = QR.PrintableWidthPx() - x - 1;
    // For example, 1000 pixels of columns on 700 available give 0.7, and a font of 10 points
    // becomes 7. A font of 6 would come to 4 and is held at 5; one already of 4 stays at 4.
    Escala = total > disponible && total > 0 ? disponible / total : 1;
    if (Escala < 1) {
      TFuente menor = FuenteGlobal;
      // Never below 5 points, nor above the font it replaces.
      menor.Tamano = std::min(menor.Tamano, std::max<std::int32_t>(
                                                5, static_cast<std::int32_t>(std::floor(menor.Tamano * Escala))));
      QR.SetFont(menor);
      // Only the height is measured again. L stays that of the global font, since the widths below
      // are already multiplied by Escala.
      H = QR.TextHeight(menor);
    }
    for (int i = 0; i < tabla.FieldCount(); ++i) {
      const plat::dbase::TField& campo = tabla.Fields(i);
      if (CampoOmitidoLista(cual, campo.FieldName(), aulasAlternativas)) continue;
      const double ancho = AnchoCampoLista(cual, campo) * L * Escala;
      // Kept because Cabecera moves `x` on; the cell has to start where its heading does, not one
      // column further right.
      const double izquierda = x;
      Cabeceras.push_back(Cabecera(x, ancho, CabeceraCampoLista(campo)));
      auto* celda = QR.Crear<TQRDBText>(BandaDetalle);
      celda->AutoSize = false;
      celda->SetBounds(izquierda, 2, ancho, H);
      celda->DataSet = Datos.get();
      celda->DataField = campo.FieldName();
      Celdas.push_back(celda);
    }
    // The data frame's grid does not follow the report through the rows.
    retenida_.emplace(tabla);
  }
}

// False means only that the paper was not accepted. On either return the form is destroyed.
bool ImprimirLista(TTablaLista cual, plat::dbase::TTable& tabla) {
  // Without the data module the path is empty, and the list goes out without a logo.
  const fs::path dir = DataMod ? DataMod->DirPrograma() : fs::path();
  TFormListas f(cual, tabla, dir, UsarAulasAlter != 0);
  if (f.Tag != 1) return false;
  f.QR.Preview();
  return true;
}
