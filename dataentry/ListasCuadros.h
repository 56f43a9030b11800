#pragma once
// The reports of the data frame's views that are no tables: the preference
// count (TFormListasb, the summary grid as it stands) and the Pr/Gr/As
// cross table (TFormListasc). They carry no data set: the report asks for
// rows one by one and the detail labels are filled before each row.
// A view wider than the page goes on in pages across: every row of the
// columns that fit, then every row of the next columns on a new page, the
// row titles repeated; labels exist only for the columns of one page.

#include <filesystem>
#include <string>
#include <vector>

#include "dataentry/CuadroPGA.h"
#include "printing/Listas.h"

// Where a column is printed: its left edge and width on the band and the
// page across it falls on.
struct TColumnaLista {
  double Left = 0, Width = 0;
  int Tramo = 0;
};

// Lays columns out from `x0` on a band `anchoBanda` wide: the first `fijas`
// columns stand on every page across, the others follow them while they
// fit; a column that does not fit starts the next page across at the same
// place (a page across always takes at least one). Each column moves the
// running edge on by its width truncated to a whole pixel.
std::vector<TColumnaLista> RepartirColumnas(const std::vector<double>& anchos, double x0,
                                            double anchoBanda, int fijas);

// The shared part: labels per slot of a page across, the row counter and
// the page across being printed.
class TFormListaTramos : public TFormListaBase {
 public:
  TFormListaTramos(const std::filesystem::path& dirPrograma, double altoTitulo);

  // Laid-out columns and their headings (Windows-1252).
  std::vector<TColumnaLista> Columnas;
  std::vector<std::string> Titulos;
  int Fijas = 0;
  int Tramos = 0;  // pages across; 0 without columns
  // The heading and cell labels of one page across, made as many as its
  // widest page across needs.
  std::vector<informe::TQRLabel*> Cabeceras;
  std::vector<informe::TQRLabel*> Celdas;
  // Rows PrimeraFila..UltimaFila print; the counter starts before them.
  int PrimeraFila = 0, UltimaFila = -1;
  int Fila = 0;
  int Tramo = 0;

  // Columns of page across `t`: the fixed ones, then the page's own.
  std::vector<int> ColumnasDeTramo(int t) const;

 protected:
  // Lays the columns out and makes the labels; hooks the report's events.
  void Montar(const std::vector<double>& anchos, std::vector<std::string> titulos, double x0,
              int fijas, int primeraFila, int ultimaFila);
  // The text of cell `columna` of row `fila` (Windows-1252).
  virtual std::string TextoCelda(int fila, int columna) const = 0;
  virtual void AntesDeFila() {}

 private:
  void PonerTramo(int t);
  bool Siguiente();
  int tramoPuesto_ = -1;
};

// The grid of the preference summary as the screen shows it: cells by row
// then column (Windows-1252) and each column's width in screen pixels (0
// for a hidden one).
struct TRejillaLista {
  std::vector<std::vector<std::string>> Celdas;
  std::vector<int> AnchoColumna;
  int Filas() const { return static_cast<int>(Celdas.size()); }
  int Columnas() const { return static_cast<int>(AnchoColumna.size()); }
  std::string Celda(int columna, int fila) const;
};

class TFormListasb : public TFormListaTramos {
 public:
  // `rejilla` null: no grid to print (nothing but the frame).
  TFormListasb(const TRejillaLista* rejilla, const std::filesystem::path& dirPrograma);
  const TRejillaLista* Rejilla;
  // A column the screen hides.
  bool Oculta(int columna) const;

 protected:
  std::string TextoCelda(int fila, int columna) const override;
};

class TFormListasc : public TFormListaTramos {
 public:
  TFormListasc(const TCuadroPGA& cuadro, const std::filesystem::path& dirPrograma);
  // The row-heading label of the detail band.
  informe::TQRLabel* CabeceraFila = nullptr;
  int NumFilas = 0, NumColumnas = 0;
  // The subject line of a cell (row and column from 0); 29999 when empty.
  int32_t Linea(int fila, int columna) const;

 protected:
  std::string TextoCelda(int fila, int columna) const override;
  void AntesDeFila() override;

 private:
  // What a cell of line `linea` shows: the third kind's abbreviation.
  std::string TextoLinea(int32_t linea) const;
  TTipoPGA filas_, columnas_;
  std::vector<std::string> abrevFilas_;
  std::vector<int16_t> lineas_;
};

// The title of the cross table by its row and column kinds.
struct TTituloCuadro {
  const char *clave, *porDefecto;
};
TTituloCuadro TituloCuadroLista(TTipoPGA filas, TTipoPGA columnas);

// The print command's protocol for each: made, previewed when the paper
// was confirmed, destroyed. False when nothing was shown.
bool ImprimirListasb(const TRejillaLista* rejilla);
bool ImprimirListasc(const TCuadroPGA& cuadro);
