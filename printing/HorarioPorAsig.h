#pragma once
// The subject timetable report: the week grid of one subject that the
// subject timetable sheet wrote to horarioasig.dbf, one printed row per row
// of the table, one column per day of the week.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dbase/Tabla.h"
#include "platform/informe/DatosTabla.h"
#include "platform/informe/QuickRep.h"

class TFormHorarioPorAsig {
 public:
  // Opens the table of `baseDatos` (EDatabaseError when it cannot); one day
  // column per day of `numDias` (1..7); rows ten pixels per entry of the
  // fullest cell.
  TFormHorarioPorAsig(const std::string& nombreAsignatura, int32_t maxEntradasCelda,
                      const std::filesystem::path& dirPrograma, int numDias,
                      const std::string& baseDatos = "Talvex");
  ~TFormHorarioPorAsig();
  TFormHorarioPorAsig(const TFormHorarioPorAsig&) = delete;
  TFormHorarioPorAsig& operator=(const TFormHorarioPorAsig&) = delete;

  plat::dbase::TTable Table1;
  std::unique_ptr<plat::informe::TDatosTabla> DataSource1;
  plat::informe::TQuickRep QR;
  plat::informe::TQRBand* BandaTitulo = nullptr;
  plat::informe::TQRBand* BandaDetalle = nullptr;
  plat::informe::TQRSysData* QRSysData1 = nullptr;
  plat::informe::TQRLabel* QRLabel7 = nullptr;
  plat::informe::TQRLabel* LabelTitulo = nullptr;
  plat::informe::TQRLabel* LabelCentro = nullptr;
  plat::informe::TQRImage* QRImage1 = nullptr;
  std::vector<plat::informe::TQRLabel*> QRLabelDia;  // one per day printed
  plat::informe::TQRDBText* QRDBText1 = nullptr;     // Hora
  std::vector<plat::informe::TQRDBText*> QRDBTextDia;  // Dia1, Dia2 ...
  // The logo file read, empty when none; a picture that could not be read
  // is left out and named here.
  std::filesystem::path ArchivoLogo;
  std::string ErrorLogo;

 private:
  void CargarLogo(const std::filesystem::path& dirPrograma);
};

// A day's text (Windows-1252 entries, one a line) as a column `ancho`
// pixels wide in font `f` holds it: each entry whole, or its teacher's
// name cut and marked with "…" (keeping what tells it from the other
// teachers' names) before the group and classroom in parentheses, which
// stay whole.
std::string EntradasQueCaben(const plat::informe::TQuickRep& qr, const plat::TFuente& f, const std::string& texto,
                             double ancho);

// The report while its preview shows, else null.
extern TFormHorarioPorAsig* FormHorarioPorAsig;
