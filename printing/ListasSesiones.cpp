#include "printing/ListasSesiones.h"

#include <utility>

#include "model/Mensajes.h"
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
// portrait; other papers keep them. The day and hour cell starts 7 pixels
// left of its heading so that it ends at 718, not past the printable width,
// and keeps room for "Miercoles (13.0)".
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
