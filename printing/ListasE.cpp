/*
 * Builds and previews one of three table reports, laying out a heading and a data cell for each
 * printed field. ImprimirListaE constructs a TFormListasE, and the constructor asks for the paper,
 * prepares the page and then walks the fields from left to right. For each field the free
 * functions decide whether it is an hour, whether it is skipped, how wide it is and what its
 * heading says. The page must be prepared before the columns, because their positions use the H
 * and L measured there.
 */
#include "printing/ListasE.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/text/Texto.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"

using namespace plat::informe;
namespace fs = std::filesystem;

namespace {

// A letter's position is its day number, so "X" gives 2. The same number indexes NombresDias, so
// both must keep the same order.
constexpr const char* LetrasDias = "LMXJVSD";

struct TTituloListaE {
  const char *clave, *porDefecto;
};

TTituloListaE TituloListaE(TTablaListaE t) {
  switch (t) {
    case TTablaListaE::InfoProf: return {"SInfoProf", "Informe de horarios de profesores"};
    case TTablaListaE::ProfDisp: return {"SProfDisp", "Disponibilidad de horas de profesores"};
    case TTablaListaE::AulasDisp: return {"SAulasDisp", "Disponibilidad de horas de aulas"};
  }
  return {"SInfoProf", "Informe de horarios de profesores"};
}

// Tests for "not InfoProf", so a value added to the enum would count as an availability list.
bool Disponibilidad(TTablaListaE t) { return t != TTablaListaE::InfoProf; }

}  // namespace

// On false, `cual` keeps the value the caller gave it.
bool ListaEDePestana(const std::string& pestana, TTablaListaE& cual) {
  if (pestana == "TabInfHorProf") cual = TTablaListaE::InfoProf;
  else if (pestana == "TabProfDisp") cual = TTablaListaE::ProfDisp;
  else if (pestana == "TabAulasDisp") cual = TTablaListaE::AulasDisp;
  else return false;
  return true;
}

plat::dbase::TTable& TablaListaE(TDataMod& dm, TTablaListaE cual) {
  switch (cual) {
    case TTablaListaE::ProfDisp: return dm.TablaProfDisp;
    case TTablaListaE::AulasDisp: return dm.TablaAulasDisp;
    case TTablaListaE::InfoProf: break;
  }
  return dm.TablaInfoProf;
}

// "X12" gives day 2 and hour 12. The outputs are written only after every check has passed, so a
// false result leaves them unchanged.
bool CampoHoraListaE(const std::string& campo, int& dia, int& hora) {
  if (campo.size() < 2 || campo.size() > 3) return false;
  const char* p = std::strchr(LetrasDias, campo[0]);
  // strchr also finds the closing zero of the string, so a zero first character would otherwise
  // pass as day 7.
  if (!p || campo[0] == 0) return false;
  int h = 0;
  for (std::size_t i = 1; i < campo.size(); ++i) {
    if (campo[i] < '0' || campo[i] > '9') return false;
    h = h * 10 + (campo[i] - '0');
  }
  if (h < 1 || h > MaxHoras) return false;
  dia = static_cast<int>(p - LetrasDias);
  hora = h;
  return true;
}

// With 5 days and 6 hours, "V6" is printed, while "V7" and "S1" are left out.
bool HoraOmitidaListaE(int dia, int hora) {
  // Monday is left out only by the hour.
  return hora > NumHoras || (dia > 0 && dia >= NumDias);
}

int AnchoCampoListaE(TTablaListaE cual, int j, const plat::dbase::TField& campo) {
  int k = campo.DisplayWidth();
  int d, h;
  if (cual == TTablaListaE::InfoProf && j > 2) k = 8;
  if (Disponibilidad(cual) && j > 2 && CampoHoraListaE(campo.FieldName(), d, h)) k = 10;
  return std::min(k, 20);
}

std::string CabeceraCampoListaE(TTablaListaE cual, const plat::dbase::TField& campo) {
  const std::string& n = campo.FieldName();
  char buffer[128];
  if (n == "NOMPROF" || n == "NOMAULA") return Traducir("SNombre", "Nombre", buffer);
  std::string t = campo.DisplayLabel();
  const auto tilde = t.find('~');
  int d, h;
  if (Disponibilidad(cual) && CampoHoraListaE(n, d, h)) {
    // The number is the label's text after "~", or the hour from the field name when the label has
    // none.
    const std::string numero = tilde == std::string::npos ? std::to_string(h) : t.substr(tilde + 1);
    if (h != 1) return numero;
    return std::string(plat::TextoCampo(NombresDias[d])) + "\r\n" + numero;
  }
  if (cual == TTablaListaE::InfoProf && tilde != std::string::npos) t.erase(tilde, 1);
  return t;
}

TFormListasE::TFormListasE(TTablaListaE cual, plat::dbase::TTable& tabla, const fs::path& dirPrograma)
    : TFormListaBase(dirPrograma, 100), Cual(cual), Tabla(tabla) {
  const bool disp = Disponibilidad(cual);
  // One rule under every row of the hour grid.
  if (disp) BandaDetalle->Frame.DrawBottom = true;
  PreguntarPapel();
  const TTituloListaE titulo = TituloListaE(cual);
  PrepararPagina(titulo.clave, titulo.porDefecto, false);
  // Comes after PrepararPagina, which sets a font of its own; H and L keep the values measured
  // there.
  if (disp) QR.SetFont(TFuente{"Arial", 8});
  Datos = std::make_unique<TDatosTabla>(tabla);
  QR.DataSet = Datos.get();
  if (!tabla.Active()) return;
  double x = 5;
  const double alto = BandaTitulo->Height;
  for (int j = 0; j < tabla.FieldCount(); ++j) {
    const plat::dbase::TField& campo = tabla.Fields(j);
    int dia = 0, hora = 0;
    const bool esHora = disp && j > 2 && CampoHoraListaE(campo.FieldName(), dia, hora);
    // x does not move for a skipped hour, so the next printed column closes the gap.
    if (esHora && HoraOmitidaListaE(dia, hora)) continue;
    const double ancho = AnchoCampoListaE(cual, j, campo) * L;
    auto* cab = QR.Crear<TQRLabel>(BandaTitulo);
    cab->AutoSize = false;
    cab->WordWrap = false;
    cab->Caption = CabeceraCampoListaE(cual, campo);
    auto* celda = QR.Crear<TQRDBText>(BandaDetalle);
    celda->AutoSize = false;
    celda->DataSet = Datos.get();
    celda->DataField = campo.FieldName();
    if (esHora) {
      TFuente f = QR.Font();
      f.Tamano = 4;
      cab->SetFont(f);
      const double h = QR.TextHeight(f);
      // The day's name over its first hour, on a line of its own.
      if (hora == 1) cab->SetBounds(x, alto - 2 * h - 2, 100, 2 * h);
      else cab->SetBounds(x, alto - h - 2, 10, h);
      f.Tamano = 6;
      celda->SetFont(f);
      // A cell no wider than the step: each holds one letter and none
      // reaches under the next.
      celda->SetBounds(x, 2, PasoHora, QR.TextHeight(f));
      x += PasoHora;
    } else {
      cab->SetBounds(x, alto - H - 2, ancho, H);
      celda->SetBounds(x, 2, ancho, H);
      // Dropping the fraction keeps each left edge on a whole pixel: a width of 52.5 moves x by
      // 52.
      x += std::trunc(ancho);
    }
    Cabeceras.push_back(cab);
    Celdas.push_back(celda);
  }
  // The frame's grid does not follow the report through the rows.
  retenida_.emplace(tabla);
}

bool ImprimirListaE(TTablaListaE cual, plat::dbase::TTable& tabla) {
  // Without a data module the program folder is an empty path.
  const fs::path dir = DataMod ? DataMod->DirPrograma() : fs::path();
  TFormListasE f(cual, tabla, dir);
  // The constructor has already asked for the paper and built the report, so cancelling only skips
  // the preview.
  if (f.Tag != 1) return false;
  f.QR.Preview();
  return true;
}
