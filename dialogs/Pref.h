#pragma once
// The time-slot preferences editor without its window: the four areas
// (subject line, teacher, group, classroom) with their texts and marks, the
// grids the window shows, the typing rules, the text commit, the window's
// clipboard and the titles and counts. The window TFormPref is a thin view
// over one TEditorPref; everything here is tested headless.
//
// A line or entity has two preference sources: its code (edited as text)
// and its own marks grid (edited cell by cell). Neither is derived from the
// other: a cell shows the text's mark where the text sets the half hour and
// the record's own mark elsewhere, and typing changes only the own marks,
// only where the text leaves the half hour neutral.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/Tipos.h"

// The four areas of the window; ZonaActiva names them by letter.
enum TAreaPref : int { AreaLinea = 0, AreaProf = 1, AreaGrup = 2, AreaAula = 3 };
inline constexpr int NumAreasPref = 4;
// "s", "p", "g", "a"; 0 for none.
char LetraArea(int area);
// -1 for none or an unknown letter.
int AreaDeLetra(char zona);

// The record state the data frame fills before each refresh. Texts and
// abbreviations are Windows-1252.
struct TEntradaPref {
  char ZonaActiva = 0;
  TLineaAsig* LineaPref = nullptr;
  std::string AbrevAsig, AbrevProf, AbrevGrup, AbrevAula;
  std::string TextoAsig, TextoProf, TextoGrup, TextoAula;
  char MarcasLinea[PosicionesSemana], MarcasProf[PosicionesSemana],
      MarcasGrup[PosicionesSemana], MarcasAula[PosicionesSemana];

  TEntradaPref() { Vaciar(); }
  // No area, no line, empty names and texts, every mark ".".
  void Vaciar();
  std::string& Abrev(int area);
  const std::string& Abrev(int area) const;
  std::string& Texto(int area);
  const std::string& Texto(int area) const;
  char* Marcas(int area);
  const char* Marcas(int area) const;
};

// Loads an area from the model: the entity of that kind whose abbreviation
// is exactly `abrev` (a pattern or an unknown name leaves the area empty and
// answers false).
bool CargarEntidadPref(TEntradaPref& e, int area, const std::string& abrev);
// Loads the subject line `l` (shown under the subject `abrevAsig`): its
// text, its grid and the line itself.
void CargarLineaPref(TEntradaPref& e, TLineaAsig& l, const std::string& abrevAsig);

// Once something was copied or cut in the window that exists (0 in every
// new window); 1 while a typed key is to move the cursor on.
extern int32_t HayCopiaPref;
extern int32_t AvancePref;

// The slot of the cell at hour `hora` and column `columna` (both from 0):
// columns are two per day, first and second half of the hour.
int PosicionCeldaPref(int hora, int columna);
// Columns shown for the week in use: 2 x NumDias, every second one hidden
// with the half-hour option off.
bool ColumnaVisiblePref(int columna);
// "L","u","M","a", ...: the two letters of each day's short name.
const char* TituloColumnaPref(int columna);
// Whether `marca` is one the area's grid accepts.
bool MarcaAceptada(int area, char marca);
// Background and text colours of a mark (Windows colour values).
struct TColoresMarca {
  uint32_t Fondo;
  uint32_t Texto;
};
TColoresMarca ColoresMarca(char marca);

// Title and count line of each area, and the legend width the counts leave.
struct TRecuentoPref {
  std::string Titulo[NumAreasPref];
  std::string Cuenta[NumAreasPref];
  int AnchoLeyenda = 0;
};

// The count line "Tot:%3.1f Real:%3.1f Disp:%3.1f " of three values.
std::string LineaRecuento(double total, double real, double disponible);

class TEditorPref : public TEntradaPref {
 public:
  TEditorPref();

  // The working grids of every area from the inputs (CargarPreferencias),
  // then the counts.
  void CargarPreferencias();
  // Titles and count lines (ActualizarRecuento).
  void ActualizarRecuento();
  // An area is shown when its abbreviation is filled (teacher and
  // classroom: and does not begin with "*").
  bool AreaVisible(int area) const;
  // The mark the area's grid shows at a cell.
  char Celda(int area, int hora, int columna) const;

  // A key typed into the area's cell (the key press, then the end of the
  // cell edit): returns true when the cursor is to move on. With no active
  // area, or outside the week, nothing changes.
  bool Teclear(int area, int hora, int columna, char32_t tecla);
  // The next usable cell of the row, or column 0 of the next row.
  static void SiguienteCelda(int& hora, int& columna);

  // The area's field is left with `texto` (Windows-1252): normalised, put
  // into the model's code, and everything reloaded.
  void ConfirmarTexto(int area, std::string texto);
  // The window's clipboard.
  void Copiar(int area);
  void Cortar(int area);
  void Pegar(int area);
  // Paste into the entities of the area's kind named by `abrevs`; returns
  // how many were found and written. Not for the subject line.
  int PegarEn(int area, const std::vector<std::string>& abrevs);
  // A wizard result for the area: cut to 99 characters, then committed.
  void AplicarAsistente(int area, std::string texto);

  std::string CopiaTexto;
  char CopiaMarcas[PosicionesSemana];
  TRecuentoPref Recuento;

 private:
  // Writes the area's marks grid into the model and recomputes the merged
  // grid (what a cell edit does after the typing rule).
  void EscribirMarcas(int area);
  // The text into the model's code of the line or entity.
  void EscribirCodigo(int area);
  // The entity of an area, or null when its name finds none.
  TEntidad* EntidadDe(int area) const;
  void FundirLinea(const char* base);

  char rejTexto_[NumAreasPref][PosicionesSemana];
  char rejMostrada_[NumAreasPref][PosicionesSemana];  // the line's: its merged grid
  char rejTecleada_[PosicionesSemana];
};

// The text as the field leaves it: for teachers, groups and classrooms every
// "Alt" (any case) becomes "---"; for classrooms the items of a digit kind
// within the first 80 characters are blanked; then parsed and rendered.
std::string NormalizarTextoPref(int area, std::string texto);
// Whether that reading keeps every item written in the text: none past the
// tenth or past its 80 characters, none from the first it cannot read on
// (the area's own rules aside: an entity's "Alt", a classroom's capacity).
bool TextoPrefLeidoEntero(int area, std::string texto);
