#pragma once
// The file commands of the main window (new, open, recent file, save, save
// as) and the two commands that throw the solution or the screens away
// (new solution, general parameters). They run against TVentanaPrincipal,
// which the main window implements and tests fake, so every path of these
// commands runs without a display.

#include <optional>
#include <string>
#include <string_view>

// What the commands ask of the main window.
class TVentanaPrincipal {
 public:
  virtual ~TVentanaPrincipal() = default;
  // Closes and frees every floating window and frame.
  virtual void CerrarVentanas() = 0;
  // Closes and frees the solution frames only.
  virtual void CerrarMarcosSoluc() = 0;
  // The working tables from their reference copies.
  virtual void ReiniciarTablas() = 0;
  // The general-parameters dialog shown modally: its modal result (1
  // accepted, 3 refused and to be shown again, else cancelled); none while
  // the program has no such dialog.
  virtual std::optional<int> MostrarParaGen() = 0;
  virtual void AbrirMarcoDatos(int a) = 0;
  virtual void NuevoMarcoSoluciones() = 0;
  // The separate solution file of a timetable file older than "H".
  virtual void AbrirSolucionSeparada() = 0;
  virtual void PonerTitulo() = 0;
  virtual void DeshabilitarDeshacer() = 0;
  // The side and solution panels of a new timetable.
  virtual void PanelesNuevoHorario() = 0;
  virtual void EnfocarMarcoDatos() = 0;
  // The settings of a timetable were read or set anew: the window shows
  // them (panel sizes, the "Sincro" box, the automatic-reorganising tick).
  virtual void ConfiguracionLeida() {}
  // The file dialogs (UTF-8 paths); an empty answer is a cancel.
  virtual std::string DialogoAbrir(const std::string& carpeta, const std::string& descripcion,
                                   const std::string& patron) = 0;
  virtual std::string DialogoSalvar(const std::string& carpeta, const std::string& descripcion,
                                    const std::string& patron, const std::string& archivo) = 0;
};

// Closes every window with the table checks suspended, then resets the
// working tables: what every command that replaces the timetable does first.
void CerrarYReiniciar(TVentanaPrincipal& v);

// Whether the new timetable was made: not when the question before it or
// its general parameters were cancelled, and the open timetable is then as
// it was, its windows open again.
bool FileNew(TVentanaPrincipal& v);
void FileOpen(TVentanaPrincipal& v);
// A recent file; `ruta` is the item's path (a leading "&" is dropped).
void MHistClick(TVentanaPrincipal& v, std::string ruta);
// Opens `ruta` (UTF-8) after the question: the windows and tables are closed
// and reset only once the file has passed the reader's checks, so a refused
// file keeps the open timetable, its windows and its tables. 1 loaded.
int AbrirHorario(TVentanaPrincipal& v, const std::string& ruta, bool escribirIni);
// The separate solution file of a timetable older than "H": closes the
// solution frames, asks for the file, checks its name against the
// timetable's and reads it; a solution frame opens when it was read.
void MAbrirSolClick(TVentanaPrincipal& v);
// Salvar horario and Salvar horario como; true when the timetable was
// written.
bool MSalvarDatosClick(TVentanaPrincipal& v);
bool MSalvarDatosComoClick(TVentanaPrincipal& v);
// A save of the user's to `ruta` (empty: the current file): the data are
// brought to the timetable (DatosAlHorarioAntesDeSalvar) and written; when they could not reach it, one message says what was
// saved and that the timetable follows once the errors are corrected.
// 1 written, 0 not.
int SalvarHorarioDelUsuario(TVentanaPrincipal& v, std::string_view ruta = {});
void NuevaSolucClick(TVentanaPrincipal& v);
void MParametrosGeneralesClick(TVentanaPrincipal& v);
