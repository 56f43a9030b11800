#pragma once
// The line commands of the data frame: cut, copy, paste, erase, suppress,
// recover, duplicate and replicate over the rows of the current table
// through the scratch table deposito.dbf; the one-line buffer the Pr/Gr/As
// matrix cuts, copies and pastes through; the filter notices; and which
// menu commands the frame's activation enables. No window: the frame
// answers what the commands ask of it through TVistaComandos.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dataentry/CondicionFiltro.h"
#include "dataentry/Nucleo.h"
#include "model/Tipos.h"

// What the commands ask of the frame that shows the current grid.
class TVistaComandos {
 public:
  virtual ~TVistaComandos() = default;
  // A grid shows the current table.
  virtual bool HayRejilla() const = 0;
  // The rows selected in the current grid, in the order they were selected.
  virtual std::vector<plat::dbase::TBookmark> Seleccion() const = 0;
  virtual void VaciarSeleccion() = 0;
  // Enables or disables a command everywhere it is offered.
  virtual void Habilitar(const std::string& comando, bool v) = 0;
  virtual void DesactivarComandos() = 0;
  // Puts the grid's cursor in the EDIFICIO column.
  virtual void ColumnaEdificio() {}
  virtual void Repintar() {}
  // The connections grid is the current grid: its lines were resolved again
  // and the connection-distribution window is to be repainted.
  virtual bool RejillaConexiones() const { return false; }
  virtual void RepintarDistriConex() {}
  // A command could not insert every row: no free model record was left.
  virtual void SinHueco() {}
  // The table refused a row the command inserted (`motivo`, Windows-1252,
  // empty when the refusal said nothing): the command stopped there.
  virtual void FilaRechazada(const std::string& motivo) { (void)motivo; }
  // The status bar's first panel says `texto` (Windows-1252; empty clears it).
  virtual void Estado(const std::string& texto) { (void)texto; }
};

// What the status bar says once a row is suppressed: that it was, and how
// to bring it back when it can be (Windows-1252).
std::string TextoLineaSuprimida(bool recuperable);

// The text of the notice shown when no model record is left for a row.
std::string TextoSinHueco();
// The text of the notice shown when the table refused an inserted row.
std::string TextoFilaRechazada(const std::string& motivo);

// What inserting one row from the deposit came to.
enum class TInsercion { Hecha, SinHueco, Rechazada };

class TComandosLinea {
 public:
  TComandosLinea(TNucleoDatos& nucleo, TVistaComandos& vista);
  ~TComandosLinea();
  TComandosLinea(const TComandosLinea&) = delete;
  TComandosLinea& operator=(const TComandosLinea&) = delete;

  void Cortar();
  void Copiar();
  void Pegar();
  void Borrar();
  // `preguntar`: on the subject names, a name in use is deleted only when
  // the user says yes.
  void SuprimirLinea(bool preguntar);
  void RecuperarLinea();
  // The undo of a suppressed subject line, whatever grid is shown and with
  // the deposit left as it is: the row (texts by field position) and its
  // model record back into the subject lines, at the number it had; the
  // slot it took, -1 when none (the view told).
  int32_t ReponerLinea(const std::vector<std::string>& campos, const TLineaAsig& registro);
  // Its redo: the subject-line row of line `linea` deleted, its texts to
  // `campos`; false when no row shows it or the deletion was refused.
  bool QuitarLinea(int32_t linea, std::vector<std::string>* campos);
  // Suppress without asking, then recover twice: the row and its copy.
  void DuplicarLinea();
  // 1: the current subject line once for every other teacher; 2: group.
  void ReplicarLinea(int modo);

  // The deposit on the folder of the current table, emptied, with the
  // current table's structure.
  void CrearDeposito();
  // The deposit does not fit the current table (false without a deposit).
  bool EstructuraDistinta() const;
  // Null until the first command that fills it.
  TTable* Deposito() const { return deposito_.get(); }

 private:
  // Appends the current row of `t` to the deposit.
  void ADeposito(TTable& t);
  // Inserts the current deposit row into `t` with its own model record;
  // `ajustar` changes the new row before it is read. Nothing is inserted
  // when no record was free or the table refused the row (the view is told
  // of the refusal).
  TInsercion InsertarDesdeDeposito(TTable& t, const std::string& n,
                             const std::function<void(TTable&)>& ajustar = {});
  // Inserts into `t` a row `copiar` fills, with its own model record (its
  // slot to `slot`: `preferido` when it is free, else the first free one);
  // a subject line takes its preference code and marks from `origen` when
  // given.
  TInsercion InsertarFila(TTable& t, const std::function<void(TTable&)>& copiar, const TLineaAsig* origen,
                          int32_t* slot = nullptr, int32_t preferido = -1);
  // Deletes the current row of `t`; false when the data module refused.
  bool BorrarFila(TTable& t);
  // Rows inserted from the deposit each get a number of their own: the
  // table is renumbered in its order and the cursor goes back to `fila`.
  void NumerarInsertadas(TTable& t, const plat::dbase::TBookmark& fila);

  TNucleoDatos& n_;
  TVistaComandos& v_;
  std::unique_ptr<TTable> deposito_;
  // The model records of the subject lines put into the deposit, row by
  // row: the preference code and marks the table only shows come back
  // from here.
  std::vector<TLineaAsig> lineasDeposito_;
};

// Every row of `t` numbered `desde` or more has its N moved by `paso`; the
// cursor stays on its row. Nothing while a row is being edited.
void DesplazarNumeros(TTable& t, long desde, long paso);
// Some row of `t` is numbered `n`.
bool HayNumero(TTable& t, long n);

// The number N of another row of `t` (not the current one, told by its ID)
// whose ABREV is `abrev` (Windows-1252, trailing blanks ignored); -1 when
// none.
long AbrevRepetida(TTable& t, std::string_view abrev);

// A subject name is in use by a session, a line (as subject or activity) or
// a teacher assignment.
bool NomAsigUsada(int32_t id);

// ------------------------------------------------------------ the Pr/Gr/As buffer

// The entity kinds of the matrix's rows and columns.
enum class TTipoPGA : char { Profesor = 'P', Grupo = 'G', Asignatura = 'A' };

// One cell of the matrix: its row and column (1-based; 0 or less is no
// cell), the line it shows (29999 none) and the entities of its row and
// column.
struct TCeldaPGA {
  int fila = 0;
  int columna = 0;
  int32_t linea = NINGUNO;
  TTipoPGA tipoFila = TTipoPGA::Profesor;
  std::string abrevFila;
  TTipoPGA tipoColumna = TTipoPGA::Grupo;
  std::string abrevColumna;
};

// What a matrix command did, for the matrix to show.
struct TResultadoPGA {
  bool celdaVaciada = false;   // 29999 goes into the cell
  int32_t lineaNueva = -1;     // the line pasted into the cell
  bool habilitarPegar = false;
  bool modificados = false;    // DatosModificados is to be set
  bool sinHueco = false;       // no free line was left
};

// The one subject line the matrix's cut and copy hold.
class TBufferPGA {
 public:
  TBufferPGA();
  bool Vacio() const { return LineaCopiada.Asig[0] == '\0'; }
  TResultadoPGA Cortar(const TCeldaPGA& c);
  TResultadoPGA Copiar(const TCeldaPGA& c);
  TResultadoPGA Pegar(const TCeldaPGA& c);
  TResultadoPGA Borrar(const TCeldaPGA& c);

  TLineaAsig LineaCopiada{};

 private:
  // The slot of the line cut, until it is pasted: the first paste puts it
  // back there, so that the timetable keeps its lessons; -1 none.
  int32_t cortada_ = -1;
  int64_t marcaCortada_ = 0;
};

// A line cleared as a freed record: zero, with every index 29999.
void LiberarLineaModelo(TLineaAsig& l);
// The first free line slot for a new line of the matrix, a slot a cut line
// may come back to last; -1 when none.
int32_t PrimeraLineaLibre();

// ------------------------------------------------------------ filter notices

// The subject-line filter dialog closed with `condiciones` conditions: the
// notice, the filter button's caption, whether the button is enabled and
// whether the quick-filter bar shows.
struct TAvisoFiltro {
  std::string texto;
  bool botonActivo = false;
  bool barraVisible = true;
};
TAvisoFiltro AvisoFiltro(int condiciones);


// ------------------------------------------------------------ menu rules

// The generation and move commands as a solution and the errors stand:
// name and enabled state, in the order the frame sets them.
std::vector<std::pair<std::string, bool>> ComandosGenerar(bool solucionCargada, bool hayErrores);
// What activating the frame sets: the move commands follow the solution,
// the wizard and place-all are always offered.
std::vector<std::pair<std::string, bool>> ComandosActivacion(bool solucionCargada);
