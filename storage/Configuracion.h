#pragma once
// The settings files: the global MORBELAN.CFG in the program folder and
// <name>.CFG beside each timetable file. They keep the working environment
// that is not school data: layout models and fonts, autosave settings,
// printed words and day names, period texts, panel sizes, generation
// weights and, in the global copy only, the recent files, the e-mail
// settings and the window style. TMainForm::LeerConfiguracion and
// TMainForm::SalvarConfiguracion call these.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "model/Tipos.h"
#include "storage/Celda.h"

// The settings kept here (the week, the periods, ReorganizacionAutomatica
// and DatosCorreo are the model's; the weights the generator's; the layout
// models printing's).
extern char NombreRespaldo[256];
extern double IntervaloRespaldo;  // minutes, 1..100000
extern char DirDatos[81];
// 0 teacher, 1 group, 2 classroom, 3 timetable title.
extern char PalabrasImpresion[4][21];
extern char NombreIdioma[41];
// The centre's (school's) name that every report header prints; a setting
// of the installation, empty until it is given, and kept in no file.
extern char NombreCentro[101];
extern char PlantillaElegida[41];
extern char NombresDias[MaxDias][21];
extern char TextosDiaHora[NumMarcos][MaxDias][PosicionesDia][21];
extern TFuente FuenteGlobal;
extern int32_t AnchoPanelInfo, AltoPanelSol, AltoPanelSolGuardado;
extern int32_t PosicionesSplitPlanti[2];
// The state of the main window's "Sincro" box.
extern int32_t EstadoSincro;
// Entries 0..4 the recent files; entry 5 is kept with them. An entry holds
// any path the system takes; the settings file stores 260 bytes of each, and
// a longer path goes to section "Historia" of Morbelan.ini beside it.
inline constexpr int NumHistoriaArchivos = 6;
inline constexpr std::size_t TamRutaHistoria = 4096;
extern char HistoriaArchivos[NumHistoriaArchivos][TamRutaHistoria];
extern int32_t EstiloElegido;

enum : int { CONFIG_GLOBAL = 1, CONFIG_DATOS = 2 };
inline constexpr std::size_t TamConfigDatos = 110998;
inline constexpr std::size_t TamConfigGlobal = 116460;
inline constexpr const char* NombreConfigGlobal = "MORBELAN.CFG";

// The file of a mode: MORBELAN.CFG in the program folder (mode 1), or the
// timetable file's name with the extension ".CFG" (mode 2). An existing
// file is found whatever the case of its name; of several (n.CFG and n.cfg
// on a case-sensitive disk) the one written last. The reader, the writer
// and the cloud store all take this one.
std::filesystem::path RutaConfiguracion(int modo, const std::filesystem::path& dirPrograma,
                                        std::string_view archivoDatos);
// Removes the files beside `ruta` named as it is but for the case, in a
// folder the program fills itself (the cloud's).
void QuitarOtrasConfiguraciones(const std::filesystem::path& ruta);
// Sets aside the files beside `ruta` named as it is but for the case
// ("<name>.anterior"), and says so: what is left under the name is one
// settings file per timetable, and the user's file is never deleted. Every
// write of a settings file ends with it.
void ApartarOtrasConfiguraciones(const std::filesystem::path& ruta);

// Default period texts of both frameworks into FranjasMarco and TextosDiaHora.
void PeriodosPorDefecto();
// The printed words (PROFESOR, GRUPO, AULA, HORARIO) and the day names.
void TextosPorDefecto();
// The defaults a read starts from. Mode 1: every setting but
// PlantillaElegida, FuenteGlobal, DatosCorreo and EstiloElegido, the layout
// models, the language name and the emptied recent files. Mode 2: the same
// for what a file beside a timetable carries (neither the language, nor
// the data folder, nor the recent files, which only the global file holds).
void ConfiguracionPorDefecto(int modo);

enum class LecturaConfig {
  Leida,      // the file was read
  SinArchivo, // missing or unreadable: mode 1 keeps the defaults, mode 2 what was there
  Apartada,   // unknown header, short file: renamed aside, the defaults of the mode loaded
};

// Reads the settings file of the mode at `ruta`. Mode 1 loads the defaults
// first. A file that cannot be used is renamed aside (never deleted) and
// reported; values out of their range are brought into it.
LecturaConfig LeerConfiguracion(int modo, const std::filesystem::path& ruta);
// The same from the bytes of a file (no file is set aside); false when
// they cannot be used, with nothing changed beyond the defaults of mode 1.
bool LeerImagenConfiguracion(int modo, std::string_view datos);

// The periods of a timetable's settings file (its bytes) and the hours a
// day of the week they were set for (0 when out of range), read without
// changing any setting; false when the bytes are no such file.
bool LeerPeriodosConfiguracion(std::string_view datos, TFranjaMarco (&franjas)[NumMarcos][PosicionesDia],
                               char (&textos)[NumMarcos][MaxDias][PosicionesDia][21], int32_t* horas = nullptr);

// Writes the settings file of the mode to a temporary file renamed over
// `ruta`: on failure the previous file stays whole, the failure is shown
// and the answer is false.
bool SalvarConfiguracion(int modo, const std::filesystem::path& ruta);
// The same without a message: on failure `causa` says why (UTF-8), for a
// caller that reports it with what it wrote besides.
bool SalvarConfiguracion(int modo, const std::filesystem::path& ruta, std::string* causa);
// The bytes SalvarConfiguracion writes.
std::string ImagenConfiguracion(int modo);
// What of a settings file beside a timetable (its bytes) the user can have
// changed: the bytes with blanks where the program writes on its own the
// data folder, the language name (neither is read back from this file),
// the day names (the language file's, taken on every activation), the
// panel and splitter sizes of the windows, the minutes derived from the
// period texts and whatever follows a text's end. Two files that give the
// same answer hold the same settings for the user; the global file's own
// fields are left out.
std::string ConfiguracionDelUsuario(std::string_view imagen);

// The recent-file tidying done after the history is read.
void OrdenarHistoriaArchivos();

// The panel sizes the main window applies after a read: a width that is not
// above 0 or not below the window's becomes the window's width minus 500; a
// height likewise becomes half the window's height (also the saved height).
void AjustarPanelesConfiguracion(int anchoVentana, int altoVentana);
