#pragma once
// The general parameters: days, hours, cuts of the day, daily limits of the
// teachers, the option switches and the two time frameworks. The dialog
// (TFormParaGen, dialogs_qt) holds what the user types in a TEntradaParaGen
// and hands it to AceptarParametros on OK; everything here works without a
// display.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/Tipos.h"
#include "platform/dbase/Tabla.h"

// Modal results of the dialog.
enum : int {
  PARAGEN_ACEPTADO = 1,   // stored; or the structure dialog changed the week
  PARAGEN_RECHAZADO = 2,  // half hours still in use, or the removal declined
  PARAGEN_REPETIR = 3,    // cuts with a gap or overlapping periods: shown again
  PARAGEN_CANCELADO = 6,
};

constexpr int TamCodigoDiaHora = 21;

// The texts of both time frameworks as the grids edit them.
struct TMarcosTexto {
  TFranjaMarco Franjas[NumMarcos][PosicionesDia];
  char DiaHora[NumMarcos][MaxDias][PosicionesDia][TamCodigoDiaHora];
};

// Everything the dialog edits.
struct TEntradaParaGen {
  int32_t Dias = 5, Horas = 6;
  int32_t Cortes[6] = {};
  int32_t MaxHoras = 0, MinHoras = 0;
  int32_t MediasHoras = 0, PrGrAs = 0, ProfIndet = 0, AulaIndet = 0, AulasAlter = 0,
          ConexFlex = 0, MacrosPref = 0, DosMarcos = 0, NombresAsig = 0, Concierto = 0,
          NoNuevosNombres = 0;
  TMarcosTexto Marcos{};
};

// The values in force in the model (and in the period texts of the
// settings).
TEntradaParaGen EntradaDelModelo();

// ---- The four temporary tables of the time frameworks ----------------------

// "horat1.dbf" / "horat2.dbf" (N, TEXTO, HORA, DURA) and "diashoras1.dbf" /
// "diashoras2.dbf" (N and one column per day), framework 0 then 1.
extern const char* const ArchivosHorat[NumMarcos];
extern const char* const ArchivosDiasHoras[NumMarcos];
extern const char* const CamposDias[MaxDias];
// Picture masks of the start time and the duration.
constexpr const char* MascaraHora = "#[#]:#[#]";
constexpr const char* MascaraDura = "#[#][#]";

// Rows listed for a day of `horas` hours: every half hour with the
// half-hour option, else the whole hours only.
int FilasMarco(int32_t horas, int32_t mediasHoras);
// Position of the day that row r stands for.
int PosicionFila(int r, int32_t mediasHoras);

// Deletes the four tables (.dbf and .mdx) in `carpeta` and creates them
// empty. Throws plat::dbase::EDatabaseError when one cannot be written.
void CrearTablasMarcos(const std::filesystem::path& carpeta);

// The four table objects of the dialog, opened on `carpeta`.
struct TTablasMarcos {
  plat::dbase::TTable Horat[NumMarcos];
  plat::dbase::TTable DiasHoras[NumMarcos];
  void Preparar(const std::filesystem::path& carpeta);
  void Cerrar();
};

// Empties and refills the tables from `m`, one row per listed position of a
// day of `horas` hours; sets the titles and masks of the fields.
void CargarTablasMarcos(TTablasMarcos& t, const TMarcosTexto& m, int32_t horas,
                        int32_t mediasHoras);
// Reads the tables back into `m`: row r gives position PosicionFila(r);
// TEXTO always replaces the text, HORA and DURA only when not empty; each
// day column replaces its day-hour code. A table with fewer rows than
// positions gives its last row again for the rest; an empty table leaves
// its framework as it was.
void GuardarTablasMarcos(TTablasMarcos& t, TMarcosTexto& m, int32_t horas,
                         int32_t mediasHoras);

// A start time as the mask takes it ("8:05", "08:05") in minutes of the
// day; -1 when it is none.
int MinutosHora(std::string_view hora);
// Why a typed start time cannot be held, as the user is told it (UTF-8);
// empty for a time of the day or a blank.
std::string HoraRechazada(std::string_view hora);
// After the start time of row `fila` of a "horat" table changed from
// `antes` to what the row holds now (posted), every later row moves by as
// much, so the day keeps its spacing; a later row without a valid time, or
// that would leave the day, stays as it is. The table ends on row `fila`.
void DesplazarHorasSiguientes(plat::dbase::TTable& horat, int fila, const std::string& antes);

// ---- Checks and steps of OK --------------------------------------------------

// Cuts accumulated to the left: no positive cut after a cut of 0.
bool CortesAcumulados(const int32_t (&cortes)[6]);
// The option may be switched off: no group in use belongs to framework 1.
bool PuedeQuitarseDosMarcos();

// What OK did, for the caller and the tests.
struct TResultadoParaGen {
  int resultado = PARAGEN_ACEPTADO;
  std::vector<int32_t> quitadas;  // sessions removed by a change of the week
};

// OK: stores and checks everything in order, each step into the model at
// once. A refusal (2 or 3), after its message, keeps what the steps before
// it stored (frameworks, cuts, limits, options, classrooms, a new week),
// except that half hours stay on while the data use them; the entry, with
// the options the data force, is then what the dialog shows again. `e` is
// updated with what the data forced.
TResultadoParaGen AceptarParametros(TEntradaParaGen& e);

// The text of every row of the error table, each followed by a line break;
// when the table cannot be read, a last line says so and why.
std::string TextoTablaErrores();
