/*
 * Keeps the working state of a four-area preferences editor and carries its edits into the model.
 * CargarEntidadPref and CargarLineaPref copy a record's text and marks into the inputs, and
 * CargarPreferencias paints the text on a grid and combines it with the marks into the grid that
 * Celda reads. From there an edit takes one of two paths: Teclear changes marks and EscribirMarcas
 * stores them, while ConfirmarTexto normalises text and EscribirCodigo stores its code. Entities
 * are found again by abbreviation at each write, but the subject line is held by pointer. Whatever
 * changes a text or pastes marks has to end in CargarPreferencias, which also redoes the counts.
 */
#include "dialogs/Pref.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "model/Capacidad.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Preferencias.h"
#include "platform/text/Texto.h"

// Set by Copiar, and so by Cortar; Pegar and PegarEn do nothing while it is 0. The copied text and
// marks themselves belong to the editor object.
int32_t HayCopiaPref = 0;
// Teclear sets it to 1 for each key it takes and back to 0 when a space only steps to the next
// mark, so that repeated spaces stay on the same cell.
int32_t AvancePref = 0;

namespace {

// The marks of the week in use, as the model's grids are written.
int MarcasEnUso() { return std::clamp(PosicionesEnUso(), 0, PosicionesSemana); }

// Null means the area has no entity array, as with the subject line; callers use that to tell the
// line apart.
TEntidad* ArrayDe(int area) {
  return area == AreaProf ? Profes : area == AreaGrup ? Grupos : area == AreaAula ? Aulas : nullptr;
}

// The text's grid: the items painted on a neutral grid, positional marks
// included.
void RejillaDeTexto(char* rejilla, const std::string& texto) {
  std::memset(rejilla, '.', PosicionesSemana);
  char codigo[TamCodigoPreferencias];
  TextoAPreferencias(codigo, std::string_view(texto));
  AplicarPreferencias(rejilla, codigo, 1);
}

bool EsDigitoMarca(char c) { return c >= '1' && c <= '9'; }

// What a grid of the area keeps of pasted marks: a digit only in a
// classroom's grid.
void MarcasParaArea(int area, char* destino, const char* origen) {
  for (int k = 0; k < PosicionesSemana; ++k) {
    const char m = origen[k];
    destino[k] = MarcaAceptada(area, m) ? m : '.';
  }
}

std::string Recortar(const char* campo, std::size_t tam) {
  return std::string(plat::TextoCampo(campo, tam));
}

}  // namespace

// The letters follow the values of TAreaPref, which serve as the index, so both must change
// together.
char LetraArea(int area) {
  static const char letras[NumAreasPref] = {'s', 'p', 'g', 'a'};
  return area >= 0 && area < NumAreasPref ? letras[area] : 0;
}

// A zero letter gives -1, which equals no area, and that is how Teclear refuses keys while no area
// is active.
int AreaDeLetra(char zona) {
  for (int a = 0; a < NumAreasPref; ++a)
    if (zona != 0 && LetraArea(a) == zona) return a;
  return -1;
}

// ------------------------------------------------------------ inputs

void TEntradaPref::Vaciar() {
  // The mark arrays have no initialisers of their own, so the constructor depends on this call to
  // fill them.
  ZonaActiva = 0;
  LineaPref = nullptr;
  for (int a = 0; a < NumAreasPref; ++a) {
    Abrev(a).clear();
    Texto(a).clear();
    std::memset(Marcas(a), '.', PosicionesSemana);
  }
}

// Anything that is not one of the three entity areas falls through to the subject line,
// out-of-range numbers included. The public editing methods therefore check the range before they
// use this result.
std::string& TEntradaPref::Abrev(int area) {
  return area == AreaProf ? AbrevProf : area == AreaGrup ? AbrevGrup : area == AreaAula ? AbrevAula : AbrevAsig;
}
const std::string& TEntradaPref::Abrev(int area) const {
  // The cast only lends the choice made by the other overload; nothing is written through it.
  return const_cast<TEntradaPref*>(this)->Abrev(area);
}
std::string& TEntradaPref::Texto(int area) {
  return area == AreaProf ? TextoProf : area == AreaGrup ? TextoGrup : area == AreaAula ? TextoAula : TextoAsig;
}
const std::string& TEntradaPref::Texto(int area) const {
  return const_cast<TEntradaPref*>(this)->Texto(area);
}
char* TEntradaPref::Marcas(int area) {
  return area == AreaProf ? MarcasProf : area == AreaGrup ? MarcasGrup : area == AreaAula ? MarcasAula : MarcasLinea;
}
const char* TEntradaPref::Marcas(int area) const {
  return const_cast<TEntradaPref*>(this)->Marcas(area);
}

namespace {

std::string TextoDeCodigo(const char* codigo) {
  char texto[TamTextoPreferencias];
  PreferenciasATexto(codigo, texto, sizeof texto);
  return std::string(plat::TextoCampo(texto, sizeof texto));
}

}  // namespace

// Copies the entity into the inputs, so later edits reach the model only through EscribirMarcas
// and EscribirCodigo. A failed search returns before `e` is touched: the area is then empty only
// if the caller had emptied it. Search results below 0 or from INDETERMINADO upwards are not array
// indices.
bool CargarEntidadPref(TEntradaPref& e, int area, const std::string& abrev) {
  TEntidad* arr = ArrayDe(area);
  if (!arr || abrev.empty()) return false;
  const int32_t k = BuscarEntidad(arr, abrev.c_str(), -1);
  if (k < 0 || k >= INDETERMINADO) return false;
  e.Abrev(area) = Recortar(arr[k].Abrev, sizeof arr[k].Abrev);
  e.Texto(area) = TextoDeCodigo(arr[k].CodPref);
  std::memset(e.Marcas(area), '.', PosicionesSemana);
  // Only the marks of the week in use are taken; the neutral fill above covers the rest of the
  // array.
  std::memcpy(e.Marcas(area), arr[k].Marcas, static_cast<std::size_t>(MarcasEnUso()));
  return true;
}

void CargarLineaPref(TEntradaPref& e, TLineaAsig& l, const std::string& abrevAsig) {
  e.AbrevAsig = abrevAsig;
  e.TextoAsig = TextoDeCodigo(l.CodPref);
  std::memset(e.MarcasLinea, '.', PosicionesSemana);
  std::memcpy(e.MarcasLinea, l.Marcas, static_cast<std::size_t>(MarcasEnUso()));
  // The line is referenced, not copied or owned. Edits are written through this pointer, so the
  // record must stay in place as long as these inputs are used.
  e.LineaPref = &l;
}

// ------------------------------------------------------------ cells

int PosicionCeldaPref(int hora, int columna) {
  // Slots run day by day, two per hour, so the result depends on NumHoras. With 6 hours, hour 2
  // and column 5 are day 2, second half: 2 * 12 + 4 + 1 = 29.
  const int dia = columna / 2;
  const int media = columna % 2;
  return dia * (2 * NumHoras) + 2 * hora + media;
}

bool ColumnaVisiblePref(int columna) {
  // With 5 days the columns are 0 to 9; with half hours off only 0, 2, 4, 6 and 8 remain.
  if (columna < 0 || columna >= 2 * std::clamp<int>(NumDias, 0, MaxDias)) return false;
  return MediasHoras || columna % 2 == 0;
}

const char* TituloColumnaPref(int columna) {
  // Even columns hold the first letter of each day, so with half hours off the visible headings
  // still read L, M, X, J, V, S, D.
  static const char* const titulos[2 * MaxDias] = {"L", "u", "M", "a", "X", "i", "J",
                                                   "u", "V", "i", "S", "a", "D", "o"};
  return columna >= 0 && columna < 2 * MaxDias ? titulos[columna] : "";
}

bool MarcaAceptada(int area, char marca) {
  // strchr also finds the terminating zero of the string, hence the separate test that keeps a
  // zero mark out.
  if (std::strchr(".pxzado", marca) && marca != 0) return true;
  return area == AreaAula && EsDigitoMarca(marca);
}

TColoresMarca ColoresMarca(char marca) {
  constexpr uint32_t negro = 0x000000, blanco = 0xFFFFFF;
  // Red goes in the lowest byte: rgb(255, 0, 0) is 0x0000FF, not 0xFF0000.
  auto rgb = [](uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); };
  switch (marca) {
    case '.': return {rgb(255, 255, 245), negro};
    case 'p': return {rgb(128, 128, 128), blanco};
    case 'x': return {rgb(255, 0, 0), blanco};
    case 'z': return {rgb(128, 0, 128), blanco};
    case 'a': return {rgb(255, 255, 0), negro};
    case 'd': return {rgb(0, 255, 255), negro};
    case 'o': return {rgb(0, 0, 128), blanco};
    default:
      if (EsDigitoMarca(marca)) return {rgb(0, 0, 0), blanco};
      return {rgb(192, 192, 192), negro};
  }
}

std::string LineaRecuento(double total, double real, double disponible) {
  // The labels are joined as strings because their translations vary in length; only the numbers
  // pass through the fixed buffer, 12.5 giving ":12.5 ".
  char b[64];
  std::string s = Traducir("STot", "Tot");
  std::snprintf(b, sizeof b, ":%3.1f ", total);
  s += b;
  s += Traducir("SReal", "Real");
  std::snprintf(b, sizeof b, ":%3.1f ", real);
  s += b;
  s += Traducir("SDisp", "Disp");
  std::snprintf(b, sizeof b, ":%3.1f ", disponible);
  s += b;
  return s;
}

namespace {

// The text as the area keeps it, before it is read.
std::string TextoDelArea(int area, std::string texto) {
  // Both rules replace characters one for one, so the length and every later position stay the
  // same and the character limit falls at the same place.
  if (area != AreaLinea) {
    // Entities carry no "Alt" item.
    for (std::size_t p = 0; p + 3 <= texto.size(); ++p)
      if (std::tolower(static_cast<unsigned char>(texto[p])) == 'a' &&
          std::tolower(static_cast<unsigned char>(texto[p + 1])) == 'l' &&
          std::tolower(static_cast<unsigned char>(texto[p + 2])) == 't')
        texto.replace(p, 3, "---");
  }
  if (area == AreaAula) {
    // A classroom's capacity is in its marks: items of a digit kind go.
    const std::size_t fin = std::min<std::size_t>(texto.size(), TamTextoPreferencias);
    // Starts at 1 because the digit is looked for just before the parenthesis. In "L5(1,3)" the
    // parenthesis at 2 follows a digit, so positions 0 to 2 are blanked and "   1,3)" is left.
    for (std::size_t p = 1; p < fin; ++p)
      if (texto[p] == '(' && EsDigitoMarca(texto[p - 1])) {
        texto[p] = texto[p - 1] = ' ';
        if (p >= 2) texto[p - 2] = ' ';
      }
  }
  return texto;
}

}  // namespace

// Compares the items written with the items the parser returns. "L(1,3),Mp(2,4)" has two opening
// parentheses, so at least two items must come back; fewer means that something was lost.
bool TextoPrefLeidoEntero(int area, std::string texto) {
  texto = TextoDelArea(area, std::move(texto));
  const std::size_t fin = std::min<std::size_t>(texto.size(), TamTextoPreferencias);
  // Past the limit only blanks and line breaks are tolerated, since nothing there is read.
  if (texto.find_first_not_of(" \r\n\t", fin) != std::string::npos) return false;
  // Each item opens one parenthesis (an either-or pair two, and reads as
  // two items); "Alt" is one more, spelt as the reading finds it.
  int escritos = 0;
  for (std::size_t p = 0; p < fin; ++p) {
    if (texto[p] == '(') ++escritos;
    // An "Alt" cut by the limit is not counted, because all three letters must lie before `fin`.
    for (const char* alt : {"Alt", "alt", "ALT"})
      if (texto.compare(p, 3, alt) == 0 && p + 3 <= fin) ++escritos;
  }
  char codigo[TamCodigoPreferencias];
  TextoAPreferencias(codigo, std::string_view(texto));
  // Each item takes four bytes of the code, and a zero in its second byte ends the list.
  int leidos = 0;
  while (leidos < ItemsPreferencia && codigo[4 * leidos + 1] != 0) ++leidos;
  return leidos >= escritos;
}

std::string NormalizarTextoPref(int area, std::string texto) {
  // The result is rendered from the parsed code alone, so anything the parser did not take is
  // absent from it.
  texto = TextoDelArea(area, std::move(texto));
  char codigo[TamCodigoPreferencias];
  TextoAPreferencias(codigo, std::string_view(texto));
  char normal[TamTextoPreferencias];
  PreferenciasATexto(codigo, normal, sizeof normal);
  return Recortar(normal, sizeof normal);
}

// ------------------------------------------------------------ the editor

TEditorPref::TEditorPref() {
  // The base constructor has already cleared the inputs; these arrays have no initialisers and
  // would otherwise hold arbitrary characters until the first load.
  std::memset(CopiaMarcas, '.', sizeof CopiaMarcas);
  std::memset(rejTexto_, '.', sizeof rejTexto_);
  std::memset(rejMostrada_, '.', sizeof rejMostrada_);
  std::memset(rejTecleada_, '.', sizeof rejTecleada_);
}

bool TEditorPref::AreaVisible(int area) const {
  const std::string& a = Abrev(area);
  if (a.empty()) return false;
  return !((area == AreaProf || area == AreaAula) && a[0] == '*');
}

// Searches on every call, so no pointer into the entity arrays is kept between edits. Null also
// covers the subject line, which has no array.
TEntidad* TEditorPref::EntidadDe(int area) const {
  TEntidad* arr = ArrayDe(area);
  if (!arr) return nullptr;
  const int32_t k = BuscarEntidad(arr, Abrev(area).c_str(), -1);
  return k >= 0 && k < INDETERMINADO ? &arr[k] : nullptr;
}

// Starts the line's shown grid from `base` and lets PreferenciasLinea work over it; without a
// line, `base` is all that shows. `base` must hold a full week, since all its positions are
// copied.
void TEditorPref::FundirLinea(const char* base) {
  std::memcpy(rejMostrada_[AreaLinea], base, PosicionesSemana);
  if (LineaPref) PreferenciasLinea(*LineaPref, rejMostrada_[AreaLinea], 2);
}

void TEditorPref::CargarPreferencias() {
  if (!AbrevAsig.empty()) {
    RejillaDeTexto(rejTexto_[AreaLinea], TextoAsig);
    // Typed marks for the line live in a grid of their own, because its shown grid is a merge and
    // not what the user typed.
    std::memset(rejTecleada_, '.', sizeof rejTecleada_);
    std::memset(rejMostrada_[AreaLinea], '.', PosicionesSemana);
    if (LineaPref) PreferenciasLinea(*LineaPref, rejMostrada_[AreaLinea], 2);
  }
  for (int a : {AreaGrup, AreaProf, AreaAula}) {
    // An area that is not shown keeps its former grids; Teclear refuses it by the same test.
    if (!AreaVisible(a)) continue;
    RejillaDeTexto(rejTexto_[a], Texto(a));
    const char* propias = Marcas(a);
    for (int k = 0; k < PosicionesSemana; ++k)
      rejMostrada_[a][k] = rejTexto_[a][k] == '.' ? propias[k] : rejTexto_[a][k];
  }
  // Must come last: the subject's available hours are counted from the merged grid built above.
  ActualizarRecuento();
}

// Answers 0 outside the grid, which differs from the neutral mark ".".
char TEditorPref::Celda(int area, int hora, int columna) const {
  if (area < 0 || area >= NumAreasPref || hora < 0 || hora >= NumHoras || columna < 0 ||
      columna >= 2 * MaxDias)
    return 0;
  const int s = PosicionCeldaPref(hora, columna);
  return s >= 0 && s < PosicionesSemana ? rejMostrada_[area][s] : 0;
}

void TEditorPref::SiguienteCelda(int& hora, int& columna) {
  // With 5 days the last column is 9, or 8 when half hours are off. From there the cursor drops to
  // column 0 of the next hour, and in the last hour it stays where it is.
  const int ultima = MediasHoras ? 2 * NumDias - 1 : 2 * NumDias - 2;
  if (columna >= ultima) {
    if (hora + 1 < NumHoras) {
      ++hora;
      columna = 0;
    }
    return;
  }
  columna += MediasHoras ? 1 : 2;
}

bool TEditorPref::Teclear(int area, int hora, int columna, char32_t tecla) {
  // Only the active area takes keys, so a key meant for another area's grid changes nothing.
  if (AreaDeLetra(ZonaActiva) != area || !AreaVisible(area)) return false;
  if (hora < 0 || hora >= NumHoras || !ColumnaVisiblePref(columna)) return false;
  DatosModificados = 1;
  AvancePref = 1;
  const int s = PosicionCeldaPref(hora, columna);
  // An entity's key goes straight into its shown grid. The line's goes into rejTecleada_, as
  // EscribirMarcas rebuilds the line's shown grid afterwards.
  char* escrita = area == AreaLinea ? rejTecleada_ : rejMostrada_[area];
  const char actual = escrita[s];
  // Enter only moves the cursor; the mark stays as it was.
  if (tecla == U'\r' || tecla == U'\n') return true;
  // A key beyond ASCII becomes "?", which no area accepts, and so ends as the neutral mark.
  char marca = tecla < 0x80 ? static_cast<char>(tecla) : '?';
  if (marca == ' ') {
    static const char ciclo[] = ".pxzado123456789";
    // Only classrooms go on to the digits. After "o" a classroom's cell steps to "1", and any
    // other area's returns to "."; in a classroom "9" is the one that returns.
    const char* fin = area == AreaAula ? ciclo + 16 : ciclo + 7;
    const char* p = actual ? std::strchr(ciclo, actual) : nullptr;
    // A current mark outside the cycle leaves the space as it is; it is then not accepted, becomes
    // "." and the cursor moves on.
    if (p && p < fin) {
      marca = p + 1 < fin ? p[1] : '.';
      AvancePref = 0;
    }
  }
  if (std::strchr("PXZADO", marca) && marca != 0) marca = static_cast<char>(marca - 'A' + 'a');
  // A key the area does not accept clears the cell instead of being ignored.
  if (!MarcaAceptada(area, marca)) marca = '.';
  escrita[s] = marca;

  // The end of the cell edit: only where the text leaves the half hour
  // neutral does the record's own mark change.
  char* propias = Marcas(area);
  const bool libre = rejTexto_[area][s] == '.';
  if (libre) {
    propias[s] = marca;
    // With half hours off only the first half of each hour has a visible column, so the second
    // half, the next slot, must receive the same mark.
    if (!MediasHoras && s + 1 < PosicionesSemana) {
      propias[s + 1] = marca;
      if (area != AreaLinea) rejMostrada_[area][s + 1] = marca;
    }
  } else {
    // The text governs this half hour: the key is undone in the working grid and the record's own
    // mark is not touched.
    escrita[s] = rejTexto_[area][s];
  }
  EscribirMarcas(area);
  return AvancePref == 1;
}

void TEditorPref::EscribirMarcas(int area) {
  // Marks beyond the week in use are left untouched in the model record.
  const int n = MarcasEnUso();
  if (area == AreaLinea) {
    if (!LineaPref) {
      // Nothing to write: the window alone shows what was typed.
      for (int k = 0; k < PosicionesSemana; ++k)
        rejMostrada_[AreaLinea][k] =
            rejTexto_[AreaLinea][k] == '.' ? MarcasLinea[k] : rejTexto_[AreaLinea][k];
      return;
    }
    std::memcpy(LineaPref->Marcas, MarcasLinea, static_cast<std::size_t>(n));
    // Follows the copy into the line because PreferenciasLinea is given the model's record, not
    // the editor's marks.
    FundirLinea(rejTexto_[AreaLinea]);
    return;
  }
  if (TEntidad* e = EntidadDe(area)) std::memcpy(e->Marcas, Marcas(area), static_cast<std::size_t>(n));
  // An entity's edit refreshes the line's merge as well, this time starting from the line's own
  // marks. It comes after the entity has been written, since the merge sees the model and not the
  // inputs.
  if (LineaPref) FundirLinea(LineaPref->Marcas);
}

void TEditorPref::EscribirCodigo(int area) {
  char* codigo = nullptr;
  if (area == AreaLinea) {
    if (LineaPref) codigo = LineaPref->CodPref;
  } else if (TEntidad* e = EntidadDe(area)) {
    codigo = e->CodPref;
  }
  // No line, or a name that finds no entity, leaves the model as it is.
  if (!codigo) return;
  char nuevo[TamCodigoPreferencias];
  TextoAPreferencias(nuevo, std::string_view(Texto(area)));
  // Leaving a field without a real change gives the same code, and then the data are not flagged
  // as modified.
  if (std::memcmp(nuevo, codigo, TamCodigoPreferencias) != 0) {
    std::memcpy(codigo, nuevo, TamCodigoPreferencias);
    DatosModificados = 1;
  }
}

void TEditorPref::ConfirmarTexto(int area, std::string texto) {
  if (area < 0 || area >= NumAreasPref) return;
  // The stored text is the normalised one, and the code and the reloaded grids are both derived
  // from it, so this step comes first.
  Texto(area) = NormalizarTextoPref(area, std::move(texto));
  EscribirCodigo(area);
  CargarPreferencias();
}

void TEditorPref::Copiar(int area) {
  if (area < 0 || area >= NumAreasPref) return;
  HayCopiaPref = 1;
  // Takes the area's own marks, not the shown grid, so marks coming from the text travel only in
  // CopiaTexto.
  std::memcpy(CopiaMarcas, Marcas(area), PosicionesSemana);
  CopiaTexto = Texto(area);
}

void TEditorPref::Cortar(int area) {
  if (area < 0 || area >= NumAreasPref) return;
  // The copy has to precede the clearing, or the clipboard would receive the empty area.
  Copiar(area);
  std::memset(Marcas(area), '.', PosicionesSemana);
  Texto(area).clear();
  EscribirCodigo(area);
  EscribirMarcas(area);
  DatosModificados = 1;
  // EscribirMarcas still works with the grid of the old text; this reload repaints it from the
  // emptied one.
  CargarPreferencias();
}

void TEditorPref::Pegar(int area) {
  if (area < 0 || area >= NumAreasPref || !HayCopiaPref) return;
  // The marks are filtered by the rules of the receiving area: a "3" copied from a classroom
  // becomes "." in a teacher's grid.
  MarcasParaArea(area, Marcas(area), CopiaMarcas);
  Texto(area) = NormalizarTextoPref(area, CopiaTexto);
  EscribirCodigo(area);
  EscribirMarcas(area);
  DatosModificados = 1;
  CargarPreferencias();
}

// Converts the clipboard once and writes it to each entity found. Only the model changes: the
// editor's inputs and grids are not reloaded here. Unknown names are skipped, and a name given
// twice counts twice.
int TEditorPref::PegarEn(int area, const std::vector<std::string>& abrevs) {
  TEntidad* arr = ArrayDe(area);
  if (!arr || !HayCopiaPref) return 0;
  char marcas[PosicionesSemana];
  MarcasParaArea(area, marcas, CopiaMarcas);
  char codigo[TamCodigoPreferencias];
  // The view points into a temporary string, which lives until the end of this statement; it must
  // not be stored for later use.
  TextoAPreferencias(codigo, std::string_view(NormalizarTextoPref(area, CopiaTexto)));
  const int n = MarcasEnUso();
  int hechas = 0;
  for (const std::string& a : abrevs) {
    const int32_t k = BuscarEntidad(arr, a.c_str(), -1);
    if (k < 0 || k >= INDETERMINADO) continue;
    std::memcpy(arr[k].CodPref, codigo, TamCodigoPreferencias);
    std::memcpy(arr[k].Marcas, marcas, static_cast<std::size_t>(n));
    ++hechas;
  }
  if (hechas) DatosModificados = 1;
  return hechas;
}

void TEditorPref::AplicarAsistente(int area, std::string texto) {
  if (area < 0 || area >= NumAreasPref) return;
  if (texto.size() > 99) texto.resize(99);
  ConfirmarTexto(area, std::move(texto));
}

// ------------------------------------------------------------ titles and counts

void TEditorPref::ActualizarRecuento() {
  // Starting from empty values leaves no title or count behind for an area that has lost its name
  // or its entity.
  Recuento = TRecuentoPref{};
  // These sums are in half hours and are halved only when printed.
  int32_t totProf = 0, totGrup = 0, totAula = 0, realLinea = 0;
  for (int32_t i = 0; i < NumLineas && i < MaxLineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == NINGUNO) continue;
    const int32_t h = ValorSesiones(l.NHoras);
    const std::string prof = Recortar(l.Prof, sizeof l.Prof);
    const std::string grup = Recortar(l.Grup, sizeof l.Grup);
    if (!AbrevProf.empty() && prof == AbrevProf) totProf += h;
    if (!AbrevGrup.empty() && grup == AbrevGrup) totGrup += h;
    if (!AbrevAula.empty())
      for (const auto& aula : l.Aula)
        if (Recortar(aula, sizeof aula) == AbrevAula) {
          totAula += h;
          // A line that names the same classroom in several places is counted once.
          break;
        }
    // The subject's real hours need subject, teacher and group all to match, and empty names match
    // empty fields.
    if (!AbrevAsig.empty() && Recortar(l.Asig, sizeof l.Asig) == AbrevAsig && prof == AbrevProf &&
        grup == AbrevGrup)
      realLinea += h;
  }

  if (!AbrevProf.empty()) {
    // The last area with a name decides the width, so 186 survives only when there is a classroom
    // and no subject.
    Recuento.AnchoLeyenda = 82;
    if (TEntidad* e = EntidadDe(AreaProf)) {
      // The pointer comes from this same array, so the difference is the teacher's index.
      const int32_t p = static_cast<int32_t>(e - Profes);
      Recuento.Titulo[AreaProf] = Traducir("SProfe", "Profesor") + ":\n" +
                                  Recortar(e->Abrev, sizeof e->Abrev) + " >> " +
                                  Recortar(e->Nombre, sizeof e->Nombre);
      const int32_t real = HorasClaseProf(p);
      const int32_t disp = ContarHuecosPermitidos(e->Marcas, e->CodPref);
      // Adds to the lines' half hours those of the assignment rows, hours times number of groups.
      // Each partial sum is rounded down: 11.5 is kept as 11 before the next product is added.
      double total = totProf;
      for (int32_t r = 0; r < NumAsigProf && r < MaxAsigProf; ++r) {
        const TAsigProf& f = FilasAsigProf[r];
        if (f.Id == NINGUNO) continue;
        for (int k = 0; k < 10; ++k)
          if (Recortar(f.Prof[k], sizeof f.Prof[k]) == AbrevProf)
            total = std::floor(total + HorasAsigNivelCurso(f.Asig, f.Nivel, f.Curso) * f.NGr[k]);
      }
      Recuento.Cuenta[AreaProf] = LineaRecuento(total / 2, real / 2.0, disp / 2.0);
    }
  }
  if (!AbrevGrup.empty()) {
    Recuento.AnchoLeyenda = 82;
    if (TEntidad* e = EntidadDe(AreaGrup)) {
      const int32_t g = static_cast<int32_t>(e - Grupos);
      Recuento.Titulo[AreaGrup] = Traducir("SGrupo", "Grupo") + ":\n" +
                                  Recortar(e->Abrev, sizeof e->Abrev) + " >> " +
                                  Recortar(e->G.Turno, sizeof e->G.Turno) + " " +
                                  Recortar(e->G.Nivel, sizeof e->G.Nivel) + " " +
                                  Recortar(e->G.Curso, sizeof e->G.Curso) + " " +
                                  Recortar(e->G.Grupo, sizeof e->G.Grupo);
      Recuento.Cuenta[AreaGrup] = LineaRecuento(totGrup / 2.0, HorasClaseGrupo(g) / 2.0,
                                                ContarHuecosPermitidos(e->Marcas, e->CodPref) / 2.0);
    }
  }
  if (!AbrevAula.empty()) {
    Recuento.AnchoLeyenda = 186;
    if (TEntidad* e = EntidadDe(AreaAula)) {
      const int32_t a = static_cast<int32_t>(e - Aulas);
      Recuento.Titulo[AreaAula] = Traducir("SAula", "Aula") + ":\n" +
                                  Recortar(e->Abrev, sizeof e->Abrev) + " >> " +
                                  Recortar(e->Nombre, sizeof e->Nombre);
      Recuento.Cuenta[AreaAula] = LineaRecuento(totAula / 2.0, HorasClaseAula(a) / 2.0,
                                                ContarHuecosPermitidos(e->Marcas, e->CodPref) / 2.0);
    }
  }
  if (!AbrevAsig.empty()) {
    Recuento.AnchoLeyenda = 82;
    const int32_t n = BuscarNomAsig(AbrevAsig.c_str(), -1);
    // An unknown subject leaves the title empty, while the count below is still written.
    if (n >= 0 && n < NINGUNO && n < MaxNomAsig)
      Recuento.Titulo[AreaLinea] = Traducir("SAsignat", "Asignatura") + ":\n" + AbrevAsig +
                                   " >> " + Recortar(NomAsig[n].Nombre, sizeof NomAsig[n].Nombre);
    const double total = LineaPref ? ValorSesiones(LineaPref->NHoras) / 2.0 : 0.0;
    // Counted on the merged grid, with no code beside it.
    const double disp = ContarHuecosPermitidos(rejMostrada_[AreaLinea], nullptr) / 2.0;
    const int32_t ncon = LineaPref ? LineaPref->NCon : NINGUNO;
    if (ncon >= 1 && ncon < MaxConexiones && Conexiones) {
      // A connection's lessons are counted once, by its columns in use.
      const TConexion& c = Conexiones[ncon];
      // Highest column holding a valid line. With lines in columns 0 and 2 the count is 3, the gap
      // included; a connection with none counts 1. The figure is not halved.
      int ultima = -1;
      for (int32_t f = 0; f < c.Filas; ++f)
        for (int32_t col = 0; col < c.Columnas; ++col)
          if (const TCeldaConexion* celda = CeldaConexion(ncon, f, col))
            if (celda->Linea >= 0 && celda->Linea < MaxLineas) ultima = std::max(ultima, col);
      Recuento.Cuenta[AreaLinea] = LineaRecuento(total, ultima < 0 ? 1 : ultima + 1, disp);
    } else {
      Recuento.Cuenta[AreaLinea] = LineaRecuento(total, realLinea / 2.0, disp);
    }
  }
}
