#pragma once
// The Pr/Gr/As matrix: the model's subject lines laid out with one kind of
// entity (teachers, groups or subjects) in the rows, another in the
// columns, and in each cell the third entity of the line of that row and
// column. The entity lists, the cell map, the panel's values, the cycling
// through the lines of a cell, the new line, the moved line and the cell
// colours; no window. The frame's matrix shows what this holds.

#include <cstdint>
#include <string>
#include <vector>

#include "dataentry/Comandos.h"
#include "model/Tipos.h"
#include "platform/dbase/Tabla.h"

// An entity of a list: its model slot and its abbreviation (Windows-1252).
struct TEntradaPGA {
  int32_t id = NINGUNO;
  std::string abrev;
};

// The entities of one kind in the order of their table.
struct TListaPGA {
  std::vector<TEntradaPGA> entradas;
  // Rows of the table the list could not hold.
  int sobrantes = 0;
  int Cuenta() const { return static_cast<int>(entradas.size()); }
};

// The lists of the three kinds, as the matrix was built last; the printed
// matrix reads them too.
extern TListaPGA ListaAsigPGA, ListaProfPGA, ListaGrupPGA;

inline constexpr int MaxListaAsigPGA = 2000;
inline constexpr int MaxListaEntidadPGA = 1000;
// Rows and columns 1..999 hold lines.
inline constexpr int MaxFilasPGA = 999;
// Entries of the cell map; the headings count.
inline constexpr int TamCeldasPGA = 100003;
inline constexpr int MaxEntradasPGA = 100002;

// A list from the rows of `t` in its current order, the cursor left where
// it was: each row whose ID is below `capacidad` (the model's), up to
// `maximo` entries.
void LeerListaPGA(plat::dbase::TTable& t, TListaPGA& lista, int capacidad, int maximo);

// What the panel shows of a cell (Windows-1252 texts).
struct TPanelPGA {
  bool vacia = true;
  std::string asig, prof, grup, aula, activ;
  std::string nalum, edificio, nhoras, sesi, tipo, ncon, nconflex, nivelcon, sesicon;
};

// A cell's colours (Windows colour values).
struct TColoresPGA {
  uint32_t fondo = 0;
  uint32_t fuente = 0;
};

class TCuadroPGA {
 public:
  TCuadroPGA();

  TTipoPGA tipoFila = TTipoPGA::Profesor;
  TTipoPGA tipoColumna = TTipoPGA::Grupo;
  // Row and column counts with the headings.
  int filas = 1;
  int columnas = 1;
  // Index (r - 1) * W + c, W = columns - 1; 29999 an empty cell.
  std::vector<int16_t> CeldasPGA;
  int filaRecordada = 1, columnaRecordada = 1;
  int filaOrigen = 0, columnaOrigen = 0;
  bool arrastrando = false;
  bool guardaClic = false;
  // The abbreviation of the third entity chosen for an empty cell.
  std::string terceraEntidad;
  TLineaAsig bufferArrastre{};
  // Why the matrix shows less than the data hold; empty when it shows all.
  std::string aviso;

  static const TListaPGA& Lista(TTipoPGA t);
  // The kind neither in the rows nor in the columns.
  TTipoPGA Tercera() const;

  // Row and column counts from the lists, limited to what the map holds,
  // the map filled and the third-entity buffer emptied.
  void Montar();
  void LlenarCeldasPGA();
  // 29999 for an empty cell or one outside the matrix.
  int32_t AsigDeCelda(int fila, int columna) const;
  // Stored only when row and column are 1..999 and inside the matrix.
  void PonerAsigEnCelda(int32_t linea, int fila, int columna);

  // Entity of row `fila` (column `columna`); NINGUNO outside the list.
  int32_t EntidadFila(int fila) const;
  int32_t EntidadColumna(int columna) const;
  std::string AbrevFila(int fila) const;
  std::string AbrevColumna(int columna) const;

  // The text shown in a cell, headings included.
  std::string TextoCelda(int fila, int columna) const;
  TColoresPGA ColoresCelda(int fila, int columna, int filaActiva, int columnaActiva) const;
  // Lines whose two shown abbreviations are those of the cell.
  int LineasDeCelda(int fila, int columna) const;

  // The cell as the line buffer's commands see it.
  TCeldaPGA Celda(int fila, int columna) const;
  TPanelPGA Panel(int fila, int columna) const;

  // Algorithm of "Otra Asig.": the next line of the same two entities
  // becomes the cell's, or none.
  void OtraAsigCelda(int fila, int columna);
  // "Nueva Asig.": the remembered cell shows no line. False when it was empty.
  bool NuevaAsig();
  // The panel committed into a cell. False when it needed a new line and no
  // slot was free (nothing written).
  bool ConfirmarPanel(int fila, int columna, const TPanelPGA& p);
  // The line of the drag origin moved to the cell, in its own slot; false
  // when nothing moved (the origin itself, a heading, an empty origin).
  bool Soltar(int fila, int columna);
  // The resolved row and column entities of line `linea` made those of the
  // cell, with their abbreviations; the third kept.
  void ColocarEnCelda(int32_t linea, int fila, int columna);

  // The kind of a row (column) button; false when refused (the other
  // group shows it).
  bool ElegirFilas(TTipoPGA t);
  bool ElegirColumnas(TTipoPGA t);

 private:
  int Indice(int fila, int columna) const { return (fila - 1) * (columnas - 1) + columna; }
  bool Dentro(int fila, int columna) const;
  // The abbreviations of the cell's two entities, from its line or the lists.
  void AbrevsCelda(int fila, int columna, std::string& deFila, std::string& deColumna) const;
};

// A kind's abbreviation field of a line.
std::string AbrevLinea(const TLineaAsig& l, TTipoPGA t);
// The model index of a kind's entity named `abrev`; NINGUNO when none.
int32_t BuscarPorTipo(TTipoPGA t, const std::string& abrev);
