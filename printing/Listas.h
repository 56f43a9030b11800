#pragma once
// The list reports: one frame shared by every list (logo, paper question,
// page set-up, header, columns laid out at run time) and the generic list
// of a working table (TFormListas), one column per printable field.
// A report is made in one go; its caller previews it when Tag is 1 and then
// destroys it.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dbase/Tabla.h"
#include "platform/informe/DatosTabla.h"
#include "platform/informe/QuickRep.h"

namespace informe = plat::informe;

// The reports' logo: logomb.jpg, else logomb.bmp, from the program folder,
// into `imagen`. A damaged file is left out and its error kept in `error`.
void CargarLogoInforme(informe::TQRImage& imagen, const std::filesystem::path& dirPrograma,
                       std::filesystem::path& archivo, std::string& error);

// Keeps a table's grid still while a report walks the table, and brings the
// grid back, on the record it showed and with its controls, once the report
// goes. A report holds it after what reads the table, so that it goes first.
class TTablaRetenida {
 public:
  explicit TTablaRetenida(plat::dbase::TTable& tabla);
  ~TTablaRetenida();
  // A copy would bring the grid back twice.
  TTablaRetenida(const TTablaRetenida&) = delete;

 private:
  plat::dbase::TTable& tabla_;
  plat::dbase::TBookmark marca_;
};

// The paper dialog's answer. It always opens on A4 portrait.
struct TPapelLista {
  int Papel = 0;     // 0 A4, 1 A3
  int Orienta = 0;   // 0 portrait, 1 landscape
};
// Asks the paper (TFormConfImp); false when cancelled. Installed by the
// program's windows; unset, a report is cancelled.
extern std::function<bool(TPapelLista& papel)> PreguntarPapelLista;

// The frame of the list reports.
class TFormListaBase {
 public:
  // `altoTitulo`: the page-header band's height in pixels.
  TFormListaBase(const std::filesystem::path& dirPrograma, double altoTitulo);
  virtual ~TFormListaBase() = default;
  TFormListaBase(const TFormListaBase&) = delete;
  TFormListaBase& operator=(const TFormListaBase&) = delete;

  informe::TQuickRep QR;
  informe::TQRBand* BandaTitulo = nullptr;
  informe::TQRBand* BandaDetalle = nullptr;
  informe::TQRImage* QRImage1 = nullptr;
  informe::TQRLabel* LabelTitulo = nullptr;
  informe::TQRLabel* LabelCentro = nullptr;
  informe::TQRSysData* QRSysData1 = nullptr;
  informe::TQRLabel* QRLabel7 = nullptr;
  int Tag = 0;  // 1: the paper dialog was confirmed
  // The logo file read, empty when none; a file that could not be read is
  // left out and named here.
  std::filesystem::path ArchivoLogo;
  std::string ErrorLogo;
  // Text height and letter width for the layout (report pixels).
  double H = 0, L = 0;

  // logomb.jpg, else logomb.bmp, from the program folder.
  void CargarLogo(const std::filesystem::path& dirPrograma);
  // Asks the paper and applies it (also when cancelled); sets Tag.
  void PreguntarPapel();
  // Font, metrics (L less 2 when `menosDos`), centre name and title.
  void PrepararPagina(const char* claveTitulo, const char* tituloPorDefecto, bool menosDos);
  // A run-time column at `x`: its heading at the header band's bottom and
  // its cell on the detail band; x moves on by the width.
  informe::TQRLabel* Cabecera(double& x, double ancho, const std::string& textoWin1252);
};

// The working tables the generic list prints, as the print command chooses.
enum class TTablaLista { Incidencias, Errores, NomAsg, Asig, Prof, Grup, Aula, AsigProf };

// The heading of a field: its display label with the first "~" removed, or
// the translated text of the fields that have one (Windows-1252).
std::string CabeceraCampoLista(const plat::dbase::TField& campo);
// Fields of the table that are not printed.
bool CampoOmitidoLista(TTablaLista tabla, const std::string& campo, bool aulasAlternativas);
// Width in letters of a printed field.
int AnchoCampoLista(TTablaLista tabla, const plat::dbase::TField& campo);

class TFormListas : public TFormListaBase {
 public:
  TFormListas(TTablaLista cual, plat::dbase::TTable& tabla, const std::filesystem::path& dirPrograma,
              bool aulasAlternativas);

  TTablaLista Cual;
  plat::dbase::TTable& Tabla;
  std::unique_ptr<informe::TDatosTabla> Datos;
  std::vector<informe::TQRLabel*> Cabeceras;
  std::vector<informe::TQRDBText*> Celdas;
  // The columns' share of their letter widths: below 1 when the table is
  // wider than the printable width.
  double Escala = 1;

 private:
  std::optional<TTablaRetenida> retenida_;
};

// The print command's protocol: the report made, previewed when the paper
// was confirmed, destroyed. False when nothing was shown.
bool ImprimirLista(TTablaLista cual, plat::dbase::TTable& tabla);
