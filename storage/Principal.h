#pragma once
// What the main window decides without a window: the autosave clock, the
// questions before leaving a timetable, the caption, the program INI's data
// folder, the panel sizes of the layout commands, the display-font size
// box, the print dispatch and the translation section of a form. The
// TMainForm members call these, and tests run them headless.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The writable program folder (set once at start-up).
extern std::filesystem::path DirPrograma;

// ---------------------------------------------------------------- autosave

// Times in seconds since 1970: the second of the last idle tick and of the
// last automatic save.
struct TClock {
  int64_t UltimoTic = 0;
  int64_t UltimoSalvado = 0;
  // A failed copy has been told and no copy has been written since.
  bool FalloAvisado = false;
};

void IniciarReloj(TClock& reloj, int64_t ahora);

// <folder of the current timetable file, else the program folder>/<NombreRespaldo>.DAT
std::filesystem::path RutaRespaldo();

enum class ResultadoAutoSalvar {
  MismoSegundo,  // a second idle tick within the same second
  SinDatos,      // no timetable loaded
  Reiniciando,   // a timetable is being reset: nothing written, the clock kept
  NoToca,        // the interval has not passed
  Omitida,       // the generator window is open: no copy, but the clock moved on
  Escrita,
  Fallida,  // the write failed (reported by the writer)
};

// Runs on every idle tick with the current time: at most once a second,
// and when a timetable is loaded and more than IntervaloRespaldo minutes
// have passed since the last automatic save, writes the autosave copy. The
// copy leaves the modified flags, the recent files and the settings alone;
// it never asks, and never runs while a timetable is being reset. A failed
// copy is told once: the next ones fail quietly until one is written, and
// a failure after that is told again.
ResultadoAutoSalvar AutoSalvar(TClock& reloj, int64_t ahora, bool generadorAbierto);

// ---------------------------------------------------------------- the current file

// The name part of ArchivoDatos (no folder, no extension), Windows-1252.
std::string NombreArchivoActual();

// "Archivo actual (%s) ha sido modificado. ¿Salvar?" with the current name.
std::string TextoArchivoModificado();

// The timetable differs from its files: the data or the solution changed,
// a data table holds an edit not yet posted, or the settings kept beside
// it differ from what its settings file holds (ConfiguracionModificada).
// Never while no timetable is loaded.
bool HorarioModificado();

// How the data stand when a save of the user's is about to write them.
enum class TDatosAlSalvar {
  NoSalvar,   // a value refused where it is typed: nothing may be written
  AlDia,      // the timetable follows the data
  ConErrores  // the data could not reach the timetable: they are written with
              // the timetable as it stood, rebuilt once they reach it
};
// Brings what the data frame holds to the timetable before a save of the
// user's writes it (installed by the main window). Empty: nothing to bring.
extern std::function<TDatosAlSalvar()> DatosAlHorarioAntesDeSalvar;

class TVentanaPrincipal;

// The question before leaving a modified timetable (new, open, recent
// file): asked only when HorarioModificado; Yes saves the current file as
// a save of the user's (SalvarHorarioDelUsuario). False when the user
// cancelled the command or the save did not happen (the user has been told
// why): the timetable stays.
bool PreguntarSalvarModificado(TVentanaPrincipal& v);

// The question on closing the main window: asked whenever a timetable file
// is current and loaded, unless the user has just saved it and nothing changed since.
// True when the window may close; a save answered Yes that did not happen
// keeps it open.
bool PuedeCerrarVentana(TVentanaPrincipal& v);

// "Morbelan  " and the current file without its extension (UTF-8). The
// path keeps its case: Linux file names are case-sensitive, so Centro.DAT and
// centro.dat may be two timetables in one folder, and a lower-cased caption
// would show both as the same file.
std::string TextoTitulo(std::string_view archivo);

// ---------------------------------------------------------------- program INI

// Section "Path", key "Path" of Morbelan.ini in the program folder: the
// folder last used to open or save. Default: the program folder.
std::string LeerRutaIni();
bool EscribirRutaIni(std::string_view carpeta);

// ---------------------------------------------------------------- layout

enum class BotonLayout { DatosYSolucion, SoloDatos, SoloSolucion };
// The new height of the solution panel, or none when the button is ignored
// (solution only while errors are shown).
std::optional<int> AltoLayout(BotonLayout boton, int altoVentana, int altoBarra, bool hayErrores);

// ---------------------------------------------------------------- display font

// The size box's text as a decimal integer; 0 when it is not a number.
int TamanoDeTexto(std::string_view texto);

// ---------------------------------------------------------------- printing

// What the print command prints, chosen by the active frame and tab.
enum class TInforme {
  Ninguno,
  Listas,       // TFormListas: the active table, the error list or the incidences
  ConexPrint,   // TFormConexPrint
  EstructPr,    // TFormEstructPr
  Listasb,      // preference summary
  Listasc,      // Pr/Gr/As cross table
  Listasd,      // sessions of a solution list
  ListasE,      // teacher information and availability
  Horario,      // ImprimirHorario
  Horarios,     // ImprimirHorarios
};

struct TContextoImpresion {
  bool incidenciasActiva = false;  // the incidences window is the active form
  bool barraDatos = false;         // PanelSBDatos visible (and a data frame exists)
  bool barraSoluc = false;         // PanelSBSoluc visible (and a solution frame exists)
  bool erroresConFoco = false;     // the data frame's error grid has the focus
  std::string pestanaDatos;        // objectName of the data frame's active tab
  std::string pestanaSoluc;        // ... of the solution frame's active page
  std::string pestanaOtros;        // ... of its inner "Otros informes" page
};

struct TEleccionImpresion {
  TInforme informe = TInforme::Ninguno;
  // The teachers, groups or classrooms tab: "¿Incluir lista de asignaturas?"
  // decides between EstructPr (yes) and Listas (no).
  bool preguntarAsignaturas = false;
  // The data frame's side window is refreshed after the report.
  bool refrescarPreferencias = false;
};

TEleccionImpresion ElegirImpresion(const TContextoImpresion& c);

// ---------------------------------------------------------------- translation

// The language-file section of a form by its component name: cut at the
// first "_", without a leading "Form" or "Marco", "Soluc" read as
// "Soluciones", "MainForm" as "Menu". Empty: the form is not translated.
std::string SeccionFormulario(std::string_view nombre);

// The generation wizard's Tag by the component that opened it: 2 from the
// unplaced-sessions list, 3 from the grid or the placed-sessions lists, 1
// otherwise (exact names).
int TagDeAsistenteGenerar(std::string_view nombreSender);
