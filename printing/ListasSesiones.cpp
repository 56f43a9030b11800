#include "printing/ListasSesiones.h"

#include <algorithm>
#include <utility>

#include "model/Mensajes.h"
#include "printing/AjusteCelda.h"
#include "storage/modulo.h"

using namespace plat::informe;
namespace fs = std::filesystem;

namespace {

std::string T(const char* clave, const char* porDefecto) {
  char buffer[128];
  return Traducir(clave, porDefecto, buffer);
}

fs::path DirProgramaListas() { return DataMod ? DataMod->DirPrograma() : fs::path(); }

// The fixed columns of a session list, laid out for the 718 pixels of A4
// portrait; other papers keep them, and a field whose texts need more room
// takes it (AjustarColumnas). The day and hour cell starts 7 pixels left of
// its heading so that it ends at 718, not past the printable width.
struct TColumnaSesiones {
  const char* cabecera;  // component name
  double left, top, ancho, alto;  // alto 0: one line of text
  const char* campo;
  double leftDato, anchoDato;
};
const TColumnaSesiones ColumnasSesiones[14] = {
    {"QRLabel1", 0, 94, 44, 0, "NUM", 2, 41},
    {"QRLabel2", 44, 94, 53, 0, "ASIG", 43, 55},
    {"QRLabel3", 97, 94, 56, 0, "PROF", 97, 55},
    {"QRLabel4", 153, 80, 54, 31, "PROFR", 152, 55},
    {"QRLabel5", 207, 94, 55, 0, "GRUP", 207, 55},
    {"QRLabel6", 262, 80, 55, 31, "GRUPR", 262, 55},
    {"QRLabel8", 317, 94, 55, 0, "AULA", 317, 55},
    {"QRLabel9", 372, 78, 55, 35, "AULAR", 372, 55},
    {"QRLabel10", 427, 94, 48, 0, "SESION", 426, 41},
    {"QRLabel11", 475, 94, 48, 0, "TIPO", 474, 41},
    {"QRLabel12", 523, 94, 48, 0, "CON", 522, 41},
    {"QRLabel13", 571, 94, 48, 0, "CONFLEX", 573, 41},
    {"QRLabel14", 619, 94, 38, 0, "NIVELCON", 618, 28},
    {"QRLabel15", 657, 94, 61, 0, "DIAHORA", 647, 71},
};

// The headings, in column order (key / built-in text, parts joined).
std::array<std::string, 14> CabecerasSesiones() {
  const std::string reasig = " " + T("SReasig", "Reasig");
  return {T("SNum", "Nº"),
          T("SAsig", "Asig."),
          T("SProf", "Prof."),
          T("SProf", "Prof.") + reasig,
          T("SGrup", "Grup."),
          T("SGrup", "Grup.") + reasig,
          T("SAula", "Aula"),
          T("SAula", "Aula") + reasig,
          T("SSesiones", "Sesiones"),
          T("STipo", "Tipo"),
          T("SConexion", "Conexión"),
          T("SCon", "Con") + T("SFlex", "Flex"),
          T("SNivel", "Nivel"),
          T("SDia", "Dia") + " (" + T("SHora", "Hora") + ")"};
}

}  // namespace

bool TituloListaSesiones(const std::string& informe, const char*& clave, const char*& porDefecto) {
  static const struct {
    const char *informe, *clave, *porDefecto;
  } titulos[] = {
      {"sincolocar", "SSesSinColoc", "Sesiones sin colocar"},
      {"colocadas", "SSesColocadas", "Sesiones colocadas"},
      {"libres", "SSesReasig", "Sesiones reasignadas"},
      {"marcadas", "SSesMarcadas", "Sesiones marcadas"},
      {"fijas", "SSesFijadas", "Sesiones fijadas"},
      {"nopref", "SSesNoPref", "Sesiones que no cumplen preferencias"},
      {"noprohib", "SSesNoProhib", "Sesiones que no cumplen prohibiciones"},
      {"noalter", "SSesNoAlter", "Sesiones que no cumplen alternancia"},
  };
  for (const auto& t : titulos)
    if (informe == t.informe) {
      clave = t.clave;
      porDefecto = t.porDefecto;
      return true;
    }
  return false;
}

// ---- the session lists ----------------------------------------------------------

bool ColumnasParaTextos(std::vector<TColumnaDatos>& columnas, const std::vector<double>& necesario,
                        double borde) {
  const std::size_t n = std::min(columnas.size(), necesario.size());
  std::vector<TColumnaDatos> r(columnas.begin(), columnas.begin() + static_cast<std::ptrdiff_t>(n));
  // Pushed on by the text before, then drawn back from the edge.
  for (std::size_t i = 1; i < n; ++i) r[i].Left = std::max(r[i].Left, r[i - 1].Left + necesario[i - 1]);
  double limite = borde;
  for (std::size_t i = n; i-- > 0;) {
    r[i].Left = std::min(r[i].Left, limite - necesario[i]);
    limite = r[i].Left;
  }
  if (n > 0 && r[0].Left < 0) return false;
  for (std::size_t i = 0; i < n; ++i)
    r[i].Ancho = std::max(necesario[i], std::min(columnas[i].Ancho, borde - r[i].Left));
  std::copy(r.begin(), r.end(), columnas.begin());
  return true;
}

void TFormListasd::AjustarColumnas() {
  std::vector<TColumnaDatos> guardadas;
  for (const TColumnaSesiones& c : ColumnasSesiones) guardadas.push_back({c.leftDato, c.anchoDato});
  // At the fields' own size, else at the smallest legible one; past that
  // the stored columns stay and cut what does not fit them.
  for (const int32_t puntos : {Celdas[0]->Font().Tamano, PuntosLegibles}) {
    TFuente f = Celdas[0]->Font();
    f.Tamano = std::min(f.Tamano, puntos);
    // One pixel between a text and the next column's.
    std::vector<double> necesario(Celdas.size(), 0);
    for (Tabla->First(); !Tabla->Eof(); Tabla->Next())
      for (std::size_t i = 0; i < Celdas.size(); ++i) {
        const std::string t = Datos->Campo(Celdas[i]->DataField);
        if (t.find_first_not_of(' ') != std::string::npos)
          necesario[i] = std::max(necesario[i], QR.TextWidth(f, t) + 1);
      }
    std::vector<TColumnaDatos> columnas = guardadas;
    if (!ColumnasParaTextos(columnas, necesario, QR.PrintableWidthPx())) continue;
    for (std::size_t i = 0; i < Celdas.size(); ++i) {
      const double mueve = columnas[i].Left - guardadas[i].Left;
      const double crece = columnas[i].Ancho - guardadas[i].Ancho;
      if (f.Tamano != Celdas[i]->Font().Tamano) Celdas[i]->SetFont(f);
      Celdas[i]->SetBounds(columnas[i].Left, Celdas[i]->Top, columnas[i].Ancho, Celdas[i]->Height);
      // The heading goes with its column, and never past the page.
      TQRLabel* c = Cabeceras[i];
      const double izq = c->Left + mueve;
      c->SetBounds(izq, c->Top, std::min(c->Width + std::max(0.0, crece), QR.PrintableWidthPx() - izq), c->Height);
    }
    return;
  }
}

TFormListasd::TFormListasd(const std::string& informe, plat::dbase::TTable* tabla, const fs::path& dirPrograma)
    : TFormListaBase(dirPrograma, 114), Informe(informe), Tabla(tabla) {
  const char *clave = nullptr, *porDefecto = nullptr;
  // Without a solution frame (or a list to print) the form stays empty.
  if (!Tabla || !TituloListaSesiones(informe, clave, porDefecto)) {
    Tabla = nullptr;
    return;
  }
  PreguntarPapel();
  PrepararPagina(clave, porDefecto, false);
  Datos = std::make_unique<TDatosTabla>(*Tabla);
  QR.DataSet = Datos.get();
  const std::array<std::string, 14> cabeceras = CabecerasSesiones();
  TFuente arial7{"Arial", 7};
  for (std::size_t i = 0; i < Celdas.size(); ++i) {
    const TColumnaSesiones& c = ColumnasSesiones[i];
    auto* l = QR.Crear<TQRLabel>(BandaTitulo);
    l->Name = c.cabecera;
    l->AutoSize = false;
    // The reassigned headings take two lines.
    l->WordWrap = c.alto > 0;
    l->SetBounds(c.left, c.top, c.ancho, c.alto > 0 ? c.alto : H);
    l->Caption = cabeceras[i];
    Cabeceras[i] = l;
    auto* d = QR.Crear<TQRDBText>(BandaDetalle);
    d->Name = "QRDBText" + std::to_string(i + 1);
    d->AutoSize = false;
    d->SetFont(arial7);
    d->SetBounds(c.leftDato, 0, c.anchoDato, BandaDetalle->Height);
    d->DataSet = Datos.get();
    d->DataField = c.campo;
    Celdas[i] = d;
  }
  if (Tabla->Active()) {
    // The frame's grid (and the session panel behind it) does not follow
    // the report through the rows.
    retenida_.emplace(*Tabla);
    AjustarColumnas();
  }
}

bool ImprimirListasd(const std::string& informe, plat::dbase::TTable* tabla) {
  TFormListasd f(informe, tabla, DirProgramaListas());
  if (f.Tag != 1) return false;
  f.QR.Preview();
  return true;
}

// ---- the removed sessions -------------------------------------------------------

TFormListasf::TFormListasf(std::vector<std::string> lineas, const std::string& titulos,
                           const fs::path& dirPrograma)
    : TFormListaBase(dirPrograma, 99), Lineas(std::move(lineas)) {
  PreguntarPapel();
  PrepararPagina("SSesQuitadas", "Lista de sesiones quitadas", false);
  // Every line up to the last one with text: a long list loses none.
  LineasAImprimir = Lineas.size();
  while (LineasAImprimir > 0 && Lineas[LineasAImprimir - 1].empty()) --LineasAImprimir;
  Titulos = QR.Crear<TQRLabel>(BandaTitulo);
  Titulos->Name = "Titulos";
  Titulos->AutoSize = false;
  Titulos->WordWrap = false;
  Titulos->SetBounds(5, BandaTitulo->Height - H - 2, 500, H);
  Titulos->Caption = titulos;
  Celda = QR.Crear<TQRLabel>(BandaDetalle);
  Celda->Name = "Celda";
  Celda->AutoSize = false;
  Celda->WordWrap = false;
  Celda->SetBounds(5, 2, 500, H);
  // Each run of the report (the preview, a print from it) starts again.
  QR.BeforePrint = [this](TQuickRep*, bool&) { Contador = 0; };
  QR.OnNeedData = [this](TQuickRep*, bool& mas) {
    mas = Contador < LineasAImprimir;
    if (mas) ++Contador;
  };
  BandaDetalle->BeforePrint = [this](TQRBand*, bool&) {
    const bool hay = Contador > 0 && Contador <= Lineas.size();
    Celda->Caption = std::to_string(Contador) + " - " + (hay ? Lineas[Contador - 1] : std::string());
  };
}

bool ImprimirListasf(const std::vector<std::string>& lineas, const std::string& titulos) {
  TFormListasf f(lineas, titulos, DirProgramaListas());
  if (f.Tag != 1) return false;
  f.QR.Preview();
  return true;
}
