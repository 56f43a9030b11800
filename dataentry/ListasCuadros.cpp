/*
 * Prints tables that are wider than a page by splitting their columns into stretches and printing
 * all the rows of one stretch before the next begins on a new page. The forms derived from
 * TFormListaTramos collect widths and headings in their constructors and then call Montar, which
 * lays out the columns and hooks the report's callbacks. While the report runs, Siguiente advances
 * Fila and Tramo, and the bands place the columns of that stretch and ask the derived form for
 * each text. One set of labels serves all the stretches. The print functions build a form and
 * preview it only when its Tag is 1.
 */
#include "dataentry/ListasCuadros.h"

#include <algorithm>
#include <cmath>

#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/text/Texto.h"
#include "storage/modulo.h"

using namespace plat::informe;
namespace fs = std::filesystem;

// Fixed columns are placed once and keep stretch 0; the others start after them and go back to
// that point whenever the band is full. With widths 50, 40, 40 and 40, x0 0, a band of 130 and one
// fixed column, they land at 0, 50, 90 and, in stretch 1, 50 again.
std::vector<TColumnaLista> RepartirColumnas(const std::vector<double>& anchos, double x0,
                                            double anchoBanda, int fijas) {
  std::vector<TColumnaLista> r(anchos.size());
  const std::size_t nFijas = std::min(anchos.size(), static_cast<std::size_t>(std::max(fijas, 0)));
  double x = x0;
  for (std::size_t i = 0; i < nFijas; ++i) {
    r[i] = {x, anchos[i], 0};
    // Positions advance by the whole part of the width: a column 40.7 wide moves the next one by
    // 40.
    x += std::trunc(anchos[i]);
  }
  const double inicio = x;
  int tramo = 0;
  bool enTramo = false;
  for (std::size_t i = nFijas; i < anchos.size(); ++i) {
    // The flag keeps stretch 0 from being left empty when its first column is already wider than
    // the room; such a column is placed anyway.
    if (enTramo && x + anchos[i] > anchoBanda) {
      ++tramo;
      x = inicio;
    }
    r[i] = {x, anchos[i], tramo};
    x += std::trunc(anchos[i]);
    enTramo = true;
  }
  return r;
}

// ---- the shared part ------------------------------------------------------------

TFormListaTramos::TFormListaTramos(const fs::path& dirPrograma, double altoTitulo)
    : TFormListaBase(dirPrograma, altoTitulo) {}

// Gives the column indexes of a stretch, fixed ones first. The position in this result is also the
// index of the label in Cabeceras and Celdas, so both the headings and the texts must go through
// it.
std::vector<int> TFormListaTramos::ColumnasDeTramo(int t) const {
  std::vector<int> r;
  const int n = static_cast<int>(Columnas.size());
  for (int i = 0; i < n && i < Fijas; ++i) r.push_back(i);
  for (int i = Fijas; i < n; ++i)
    if (Columnas[static_cast<std::size_t>(i)].Tramo == t) r.push_back(i);
  return r;
}

void TFormListaTramos::Montar(const std::vector<double>& anchos, std::vector<std::string> titulos,
                              double x0, int fijas, int primeraFila, int ultimaFila) {
  // Fijas is settled before anything else because ColumnasDeTramo, used below, depends on it.
  Fijas = std::max(0, std::min(fijas, static_cast<int>(anchos.size())));
  Columnas = RepartirColumnas(anchos, x0, BandaDetalle->Width(), Fijas);
  Titulos = std::move(titulos);
  Titulos.resize(Columnas.size());
  Tramos = 0;
  for (const TColumnaLista& c : Columnas) Tramos = std::max(Tramos, c.Tramo + 1);
  std::size_t huecos = 0;
  // Labels are created for the widest stretch and reused by the rest. With one fixed column and
  // stretches of two and one more, there are three labels, and the third is disabled in the second
  // stretch.
  for (int t = 0; t < Tramos; ++t) huecos = std::max(huecos, ColumnasDeTramo(t).size());
  for (std::size_t k = 0; k < huecos; ++k) {
    double x = 0;
    TQRLabel* cab = Cabecera(x, 0, "");
    cab->Name = "Cabecera" + std::to_string(k);
    Cabeceras.push_back(cab);
    auto* celda = QR.Crear<TQRLabel>(BandaDetalle);
    celda->Name = "Celda" + std::to_string(k);
    celda->AutoSize = false;
    celda->WordWrap = false;
    celda->SetBounds(0, 2, 0, H);
    Celdas.push_back(celda);
  }
  PrimeraFila = primeraFila;
  UltimaFila = ultimaFila;
  // Siguiente advances before a row is printed, so the start is one row before the first.
  Fila = PrimeraFila - 1;
  Tramo = 0;
  PonerTramo(0);
  // Every run (the preview, each printing from it) starts from the first
  // row of the first page across.
  QR.BeforePrint = [this](TQuickRep*, bool&) {
    Fila = PrimeraFila - 1;
    Tramo = 0;
    PonerTramo(0);
  };
  QR.OnNeedData = [this](TQuickRep*, bool& mas) { mas = Siguiente(); };
  // The headings of a new page print before its first row, so the stretch has to be placed here
  // too; otherwise they would still be those of the previous stretch.
  BandaTitulo->BeforePrint = [this](TQRBand*, bool&) { PonerTramo(Tramo); };
  BandaDetalle->BeforePrint = [this](TQRBand*, bool&) {
    PonerTramo(Tramo);
    // Lets the derived form set labels of its own for this row, as TFormListasc does with the row
    // heading.
    AntesDeFila();
    const std::vector<int> cols = ColumnasDeTramo(Tramo);
    for (std::size_t k = 0; k < cols.size() && k < Celdas.size(); ++k)
      Celdas[k]->Caption = TextoCelda(Fila, cols[k]);
  };
}

void TFormListaTramos::PonerTramo(int t) {
  // The work is skipped when the stretch is already in place, so Columnas and Titulos must not
  // change once it is.
  if (t == tramoPuesto_) return;
  tramoPuesto_ = t;
  const std::vector<int> cols = ColumnasDeTramo(t);
  for (std::size_t k = 0; k < Cabeceras.size(); ++k) {
    TQRLabel* cab = Cabeceras[k];
    TQRLabel* celda = Celdas[k];
    const bool usado = k < cols.size();
    cab->Enabled = celda->Enabled = usado;
    if (!usado) continue;
    const TColumnaLista& c = Columnas[static_cast<std::size_t>(cols[k])];
    cab->Left = celda->Left = c.Left;
    cab->Width = celda->Width = c.Width;
    cab->Caption = Titulos[static_cast<std::size_t>(cols[k])];
    // The text of the previous stretch is removed; the detail band writes the new one before it
    // prints.
    celda->Caption.clear();
  }
}

// With rows 1 to 3 and two stretches, the calls give rows 1, 2, 3, then a new page and 1, 2, 3
// again, then false. An empty range gives false at once.
bool TFormListaTramos::Siguiente() {
  if (UltimaFila < PrimeraFila) return false;
  if (Fila < UltimaFila) {
    ++Fila;
    return true;
  }
  // The next columns start a page of their own, from the first row again.
  if (Tramo + 1 < Tramos) {
    ++Tramo;
    // Not one less, as at the start: this same call already delivers the row.
    Fila = PrimeraFila;
    QR.NewPage();
    return true;
  }
  return false;
}

// ---- the preference count ----------------------------------------------------------

std::string TRejillaLista::Celda(int columna, int fila) const {
  // A row can hold fewer cells than the grid has columns; the ones it lacks read as empty.
  if (fila < 0 || fila >= Filas() || columna < 0) return {};
  const auto& f = Celdas[static_cast<std::size_t>(fila)];
  return columna < static_cast<int>(f.size()) ? f[static_cast<std::size_t>(columna)] : std::string();
}

TFormListasb::TFormListasb(const TRejillaLista* rejilla, const fs::path& dirPrograma)
    : TFormListaTramos(dirPrograma, 99), Rejilla(rejilla) {
  PreguntarPapel();
  PrepararPagina("SRecPref", "Recuento de preferencias", false);
  if (!Rejilla) {
    LabelTitulo->Caption.clear();
    QR.ReportTitle.clear();
  }
  int ultima = -1;
  std::vector<double> anchos;
  std::vector<std::string> titulos;
  if (Rejilla) {
    // The last row printed is the last one with a title in column 0; blank titles before it still
    // print. If only row 0 has one, the range 1 to 0 is empty and no rows are printed.
    for (int f = 0; f < Rejilla->Filas(); ++f)
      if (!Rejilla->Celda(0, f).empty()) ultima = f;
    for (int c = 0; c < Rejilla->Columnas(); ++c) {
      // A hidden column (0 wide) still takes 3 pixels, but shows nothing:
      // a sliver of its text would print as a stray mark.
      anchos.push_back(std::max(Rejilla->AnchoColumna[static_cast<std::size_t>(c)], 3));
      titulos.push_back(Oculta(c) ? std::string() : Rejilla->Celda(c, 0));
    }
  }
  // Row 0 is the headings; the row titles of column 0 go on every page
  // across.
  Montar(anchos, std::move(titulos), 5, 1, 1, ultima);
}

bool TFormListasb::Oculta(int columna) const {
  return Rejilla && columna >= 0 && columna < Rejilla->Columnas() &&
         Rejilla->AnchoColumna[static_cast<std::size_t>(columna)] <= 0;
}

std::string TFormListasb::TextoCelda(int fila, int columna) const {
  return Rejilla && !Oculta(columna) ? Rejilla->Celda(columna, fila) : std::string();
}

// ---- the Pr/Gr/As cross table ------------------------------------------------------

TTituloCuadro TituloCuadroLista(TTipoPGA filas, TTipoPGA columnas) {
  using T = TTipoPGA;
  if (filas == T::Profesor && columnas == T::Grupo)
    return {"SAsigProfGrup", "Cuadro de asignaturas por profesor y grupo"};
  if (filas == T::Profesor && columnas == T::Asignatura)
    return {"SGrupProfAsig", "Cuadro de grupos por profesor y asignatura"};
  if (filas == T::Grupo && columnas == T::Profesor)
    return {"SAsigGrupProf", "Cuadro de asignaturas por grupo y profesor"};
  if (filas == T::Grupo && columnas == T::Asignatura)
    return {"SProfGrupAsig", "Cuadro de profesores por grupo y asignatura"};
  if (filas == T::Asignatura && columnas == T::Profesor)
    return {"SGrupAsigProf", "Cuadro de grupos por asignatura y profesor"};
  // Serves subject by group, and also any pair not listed above.
  return {"SProfAsigGrup", "Cuadro de profesores por asignatura y grupo"};
}

namespace {

int32_t IdDeLinea(const TLineaAsig& l, TTipoPGA t) {
  switch (t) {
    case TTipoPGA::Profesor: return l.IdProf;
    case TTipoPGA::Grupo: return l.IdGrupo;
    case TTipoPGA::Asignatura: return l.IdAsig;
  }
  return NINGUNO;
}

int Capacidad(TTipoPGA t) {
  return t == TTipoPGA::Asignatura ? MaxNomAsig : t == TTipoPGA::Profesor ? MaxProfes : MaxGrupos;
}

// Position in the list by model index (the first entry wins), -1 when absent.
std::vector<int> Posiciones(const TListaPGA& lista, TTipoPGA t) {
  // Sized by the model's capacity and not by the list, so it can be indexed directly with an id
  // already checked against Capacidad.
  std::vector<int> p(static_cast<std::size_t>(Capacidad(t)), -1);
  for (int k = 0; k < lista.Cuenta(); ++k) {
    const int32_t id = lista.entradas[static_cast<std::size_t>(k)].id;
    if (id >= 0 && id < Capacidad(t) && p[static_cast<std::size_t>(id)] < 0)
      p[static_cast<std::size_t>(id)] = k;
  }
  return p;
}

}  // namespace

TFormListasc::TFormListasc(const TCuadroPGA& cuadro, const fs::path& dirPrograma)
    : TFormListaTramos(dirPrograma, 95), filas_(cuadro.tipoFila), columnas_(cuadro.tipoColumna) {
  BandaDetalle->Frame.DrawBottom = true;
  PreguntarPapel();
  const TTituloCuadro titulo = TituloCuadroLista(filas_, columnas_);
  PrepararPagina(titulo.clave, titulo.porDefecto, false);

  const TListaPGA& lf = TCuadroPGA::Lista(filas_);
  const TListaPGA& lc = TCuadroPGA::Lista(columnas_);
  NumFilas = lf.Cuenta();
  NumColumnas = lc.Cuenta();
  for (int r = 0; r < NumFilas; ++r) abrevFilas_.push_back(cuadro.AbrevFila(r + 1));

  // Every row and column of the view's lists, also those beyond what the
  // matrix on screen can hold: the lines of each crossing, the highest
  // index winning as on screen; inside the matrix the cell shows what the
  // screen shows ("Otra Asig." and "Nueva Asig." included).
  lineas_.assign(static_cast<std::size_t>(NumFilas) * static_cast<std::size_t>(NumColumnas),
                 static_cast<int16_t>(NINGUNO));
  if (LineasAsig && NumFilas > 0 && NumColumnas > 0) {
    const std::vector<int> pf = Posiciones(lf, filas_), pc = Posiciones(lc, columnas_);
    // Later lines overwrite earlier ones, which is how the highest index wins. The matrix is
    // stored by rows: with 10 columns, row 2 and column 3 are element 23.
    for (int32_t i = 0; i < NumLineas && i < MaxLineas; ++i) {
      const TLineaAsig& l = LineasAsig[i];
      if (l.Id == NINGUNO) continue;
      const int32_t idf = IdDeLinea(l, filas_), idc = IdDeLinea(l, columnas_);
      if (idf < 0 || idf >= Capacidad(filas_) || idc < 0 || idc >= Capacidad(columnas_)) continue;
      const int f = pf[static_cast<std::size_t>(idf)], c = pc[static_cast<std::size_t>(idc)];
      if (f < 0 || c < 0) continue;
      lineas_[static_cast<std::size_t>(f) * static_cast<std::size_t>(NumColumnas) +
              static_cast<std::size_t>(c)] = static_cast<int16_t>(i);
    }
    // Row 0 and column 0 of the on-screen matrix are headings, hence the one less here and in the
    // indexes below. This pass comes second so that it overrides what the lines gave.
    const int vf = std::min(NumFilas, cuadro.filas - 1), vc = std::min(NumColumnas, cuadro.columnas - 1);
    for (int r = 1; r <= vf; ++r)
      for (int c = 1; c <= vc; ++c)
        lineas_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(NumColumnas) +
                static_cast<std::size_t>(c - 1)] = static_cast<int16_t>(cuadro.AsigDeCelda(r, c));
  }

  std::vector<std::string> titulos;
  for (int c = 0; c < NumColumnas; ++c) titulos.push_back(cuadro.AbrevColumna(c + 1));
  // Columns 4 letters wide, wider when an abbreviation needs it: a cut
  // heading ("MAT0" for MAT01 and MAT02) would not tell columns apart.
  auto ancho = [this](double texto) {
    // With L 7.5 the normal width is 30. A text of 33.2 does not fit, so it is rounded up to 34
    // and given 3 more of margin, 37 in all.
    const double base = std::trunc(4 * L);
    return texto <= 4 * L ? base : std::ceil(texto) + std::trunc(L / 2);
  };
  // All the columns share one width, taken from the longest heading or cell text.
  double mayor = 0;
  for (const std::string& t : titulos) mayor = std::max(mayor, QR.TextWidth(QR.Font(), t));
  for (int16_t l : lineas_)
    if (l >= 0 && l < MaxLineas) mayor = std::max(mayor, QR.TextWidth(QR.Font(), TextoLinea(l)));
  double mayorFila = 0;
  for (const std::string& t : abrevFilas_) mayorFila = std::max(mayorFila, QR.TextWidth(QR.Font(), t));
  const double anchoFila = ancho(mayorFila);

  // The row heading is a label of its own and not a fixed column, so Montar gets 0 fixed columns
  // and a start to the right of it.
  CabeceraFila = QR.Crear<TQRLabel>(BandaDetalle);
  CabeceraFila->Name = "CabeceraFila";
  CabeceraFila->AutoSize = false;
  CabeceraFila->WordWrap = false;
  CabeceraFila->SetBounds(0, 2, anchoFila, H);

  std::vector<double> anchos(static_cast<std::size_t>(NumColumnas), ancho(mayor));
  // The columns start at the heading's width plus the difference of the two rounded letter widths:
  // with L 7.5 and a heading of 37, at 37 + 37 - 30 = 44.
  Montar(anchos, std::move(titulos), std::trunc(5 * L) + anchoFila - std::trunc(4 * L), 0, 0,
         NumFilas - 1);
}

int32_t TFormListasc::Linea(int fila, int columna) const {
  if (fila < 0 || fila >= NumFilas || columna < 0 || columna >= NumColumnas) return NINGUNO;
  const int16_t v = lineas_[static_cast<std::size_t>(fila) * static_cast<std::size_t>(NumColumnas) +
                            static_cast<std::size_t>(columna)];
  // The matrix may hold values that are not a line index; they are all turned into NINGUNO, the
  // only empty value TextoCelda tests for.
  return v < 0 || v >= MaxLineas ? NINGUNO : v;
}

void TFormListasc::AntesDeFila() {
  CabeceraFila->Caption =
      Fila >= 0 && Fila < NumFilas ? abrevFilas_[static_cast<std::size_t>(Fila)] : std::string();
}

std::string TFormListasc::TextoCelda(int fila, int columna) const {
  const int32_t linea = Linea(fila, columna);
  return linea == NINGUNO ? std::string() : TextoLinea(linea);
}

std::string TFormListasc::TextoLinea(int32_t linea) const {
  if (!LineasAsig || linea < 0 || linea >= MaxLineas) return {};
  const TLineaAsig& l = LineasAsig[linea];
  // The third kind: neither in the rows nor in the columns.
  if (filas_ != TTipoPGA::Profesor && columnas_ != TTipoPGA::Profesor)
    return std::string(plat::TextoCampo(l.Prof));
  if (filas_ != TTipoPGA::Grupo && columnas_ != TTipoPGA::Grupo)
    return std::string(plat::TextoCampo(l.Grup));
  // Teacher and group are both on the axes, so the subject is what remains.
  return std::string(plat::TextoCampo(l.Asig));
}

// ---- the print command ---------------------------------------------------------

namespace {
fs::path DirInformes() { return DataMod ? DataMod->DirPrograma() : fs::path(); }
}  // namespace

bool ImprimirListasb(const TRejillaLista* rejilla) {
  // The report's callbacks hold the address of this local form, so nothing may use the report once
  // this function returns.
  TFormListasb f(rejilla, DirInformes());
  if (f.Tag != 1) return false;
  f.QR.Preview();
  return true;
}

bool ImprimirListasc(const TCuadroPGA& cuadro) {
  TFormListasc f(cuadro, DirInformes());
  // False tells the caller that nothing was previewed.
  if (f.Tag != 1) return false;
  f.QR.Preview();
  return true;
}
