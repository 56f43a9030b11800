#pragma once
// The teacher figures and the two availability lists of a solution frame
// printed on the list frame: columns built from the table's fields, the
// availability's 140 hour fields turned into a narrow grid of the days and
// hours of the week, each day named above its first hour, a rule under
// every row.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "printing/Listas.h"

class TDataMod;

// The three tables of the frame's other reports.
enum class TTablaListaE { InfoProf, ProfDisp, AulasDisp };

// The table of a shown tab ("TabInfHorProf", "TabProfDisp", "TabAulasDisp");
// false for any other tab.
bool ListaEDePestana(const std::string& pestana, TTablaListaE& cual);
plat::dbase::TTable& TablaListaE(TDataMod& dm, TTablaListaE cual);

// An hour field's day (0 Monday .. 6 Sunday) and hour (from 1) from its
// name ("L1" .. "D20"); false for any other field.
bool CampoHoraListaE(const std::string& campo, int& dia, int& hora);
// The hour field lies outside the week's days or hours and is not printed.
bool HoraOmitidaListaE(int dia, int hora);
// Width in letters of field j (from 0) of the table.
int AnchoCampoListaE(TTablaListaE cual, int j, const plat::dbase::TField& campo);
// The heading of a field (Windows-1252): the label with its first "~"
// removed, the translated "Nombre" for the names; on an hour field the
// hour number, under the day's name on the day's first hour.
std::string CabeceraCampoListaE(TTablaListaE cual, const plat::dbase::TField& campo);

class TFormListasE : public TFormListaBase {
 public:
  TFormListasE(TTablaListaE cual, plat::dbase::TTable& tabla, const std::filesystem::path& dirPrograma);

  // Hour columns stand this many pixels apart.
  static constexpr double PasoHora = 8;

  TTablaListaE Cual;
  plat::dbase::TTable& Tabla;
  std::unique_ptr<plat::informe::TDatosTabla> Datos;
  std::vector<plat::informe::TQRLabel*> Cabeceras;
  std::vector<plat::informe::TQRDBText*> Celdas;

 private:
  std::optional<TTablaRetenida> retenida_;
};

// The print command's protocol: made, previewed when the paper was
// confirmed, destroyed. False when nothing was shown.
bool ImprimirListaE(TTablaListaE cual, plat::dbase::TTable& tabla);
