#pragma once
// The overview report: one row per teacher, group or classroom, one column
// per half-hour position of the week on a clock-time axis. A week wider
// than the paper is cut into page parts: every row with the first part's
// columns, then on a new page every row again with the next part's.
// The objects are created once; each row only moves, fills and enables
// them.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "model/Tipos.h"
#include "platform/informe/QuickRep.h"
#include "printing/AjusteCelda.h"
#include "printing/Horario.h"
#include "printing/InformeComun.h"
#include "storage/Celda.h"

// The overview print state, set by each print of an overview.
extern TModeloCelda* ModeloHorarios;
extern int32_t ImpresionEnColorHorarios;
extern int32_t DesdeHorarios, HastaHorarios;
extern char AbrevHorarios[TamListaHorarios];
extern char DepartHorarios[TamListaHorarios];
extern int32_t ContadorFilas;

// Clears the selection (range, list, department, row counter).
void ReiniciarSeleccionResumen();
// The typed list, trailing blanks removed and framed by commas when not
// empty; false, the list left empty, when it does not fit its field.
bool PonerAbrevHorarios(std::string_view escrita);
// The typed department, trailing blanks removed; false, left empty, when
// it does not fit.
bool PonerDepartHorarios(std::string_view escrito);

// Whether the row counted `contador` of entity e of the kind prints under
// the selection: a range of both ends wins, then the list, then (teachers
// only) the department, letter case ignored.
bool FilaSeleccionada(int tipo, const TEntidad& e, int32_t contador);

// ---- the time axis -------------------------------------------------------------

inline constexpr int IndicesEje = PosicionesSemana;  // 7 days x 40 positions

struct TEjeTiempo {
  // x offset from the grid's start and width of the column of frame f at
  // index i; -1 where no column exists.
  int32_t XPosicion[NumMarcos][IndicesEje];
  int32_t AnchoPosicion[NumMarcos][IndicesEje];
  float PixelesPorMinuto = 0;
  int Paso = 2;          // 1 with half hours, else 2
  int PrimeraPos = 0;    // half-hour position where the grid starts
  int Periodos = 0;      // periods shown
  bool Participa[NumMarcos] = {true, false};

  int Indice(int dia, int pos) const { return dia * Periodos * 2 + (pos - PrimeraPos); }
  bool Hay(int f, int i) const {
    return f >= 0 && f < NumMarcos && i >= 0 && i < IndicesEje && XPosicion[f][i] >= 0 &&
           Participa[f];
  }
};

// Clamps the model's period range in place and lays the columns on the
// clock: `anchoColumna` pixels per hour (per half hour with half hours),
// ten minutes between days, empty stretches of whole hours squeezed out.
void CalcularEjeTiempo(TModeloCelda& m, double anchoColumna, TEjeTiempo& eje);

// Where a page part begins: its x origin and index origin; x below 0 when
// no position is left.
struct TOrigenParte {
  int32_t X = -1;
  int32_t Indice = 0;
};
TOrigenParte OrigenParte(const TEjeTiempo& eje, bool primera, const int32_t (&finAnterior)[NumMarcos]);
// The page x of column (f, i) in a part, and whether it lies on the page.
int32_t XEnPagina(const TEjeTiempo& eje, const TOrigenParte& o, int f, int i, double anchoNombre);
bool ColumnaEnPagina(const TEjeTiempo& eje, const TOrigenParte& o, int f, int i,
                     double anchoNombre, double anchoBanda);

// ---- the report ------------------------------------------------------------------

namespace informe = plat::informe;

class TFormHorarios : public TObjetosRejilla {
 public:
  // FormCreate: page set-up from ModeloHorarios and the logos found in
  // `dirPrograma` (.jpg before .bmp). A logo that cannot be read leaves
  // ErrorLogo set.
  explicit TFormHorarios(const std::string& dirPrograma = {});
  ~TFormHorarios();
  TFormHorarios(const TFormHorarios&) = delete;
  TFormHorarios& operator=(const TFormHorarios&) = delete;

  // Kind 4..6, the rows in overview order (indices into the kind's array)
  // and the frame's boxes.
  void PrepararTipo(int tipo, std::vector<int32_t> filas, const TMarcoImpresion& marco);
  void ConstruirPaginaHorarios(TModeloCelda& m);
  void CabeceraPaginaHorarios();
  int32_t TextoCeldaImpresaHorarios(int32_t sesion, int dia, int linea, int pos);

  // Events.
  void QRBeforePrint(informe::TQuickRep* qr, bool& imprimir);
  void QRNeedData(informe::TQuickRep* qr, bool& mas);
  void DetailBandBeforePrint(informe::TQRBand* banda, bool& imprimir);
  // The lessons a row could not show in their cells, listed under it.
  void SubDetailSinSitioNeedData(informe::TQRSubDetail* banda, bool& mas);
  void SubDetailSinSitioBeforePrint(informe::TQRBand* banda, bool& imprimir);
  // What the preview tells of the run: parts, narrowed columns, lessons
  // left out of their cells.
  void QRAfterPrint(informe::TQuickRep* qr);

  informe::TQuickRep QR;
  informe::TQRBand* HeaderBand = nullptr;
  informe::TQRBand* DetailBand = nullptr;
  informe::TQRSubDetail* SubDetailSinSitio = nullptr;
  informe::TQRLabel* EtiquetaSinSitio = nullptr;
  informe::TQRSysData* QRSysData1 = nullptr;
  informe::TQRLabel *LabTitulo = nullptr, *LabCentro = nullptr, *LabMorbelan = nullptr,
                    *LabFecha = nullptr, *LabNombreST = nullptr;
  std::array<informe::TQRImage*, 4> QRImages{};
  std::string ErrorLogo;

  // Measures.
  double AltoNombre = 0, AltoCabeceraFila = 0, AltoFila = 0, AnchoColumna = 0, AnchoNombre = 0;
  double AnchoDisponible = 0;
  // The cell line laid out for its texts, its narrowing to the page
  // (1: none) and its fonts' scale.
  TLineaAjustada LineaCelda;
  double EscalaAncho = 1, EscalaLetra = 1;
  // The most lines a row may take on a page.
  int LineasPagina = 1;
  // What a page needs at the legible floor, in pixels: the width of the
  // labels' column and one period's, or of the header; the height of the
  // header and one row. And whether the page gives it.
  double NecesitaAncho = 0, NecesitaAlto = 0;
  bool HojaSuficiente() const;
  // The row label's height, over as many lines as its name takes.
  double AltoEtiquetaFila = 0;
  TEjeTiempo Eje{};
  // The lessons of the row being printed that found no line in their
  // cells (the heading first), the next one to list, and the rows of the
  // run that had any.
  std::vector<std::string> SinSitio;
  int32_t LineaSinSitio = 0;
  int ConSinSitio = 0;

  // Paging.
  std::vector<int32_t> FilasTodos;
  int32_t FilaActual = -1;
  int32_t UltimaMostrada[NumMarcos] = {0, 0};
  int32_t FinParteAnterior[NumMarcos] = {0, 0};
  bool PrimeraParte = true;
  int Partes = 0;  // page parts begun by the last run
  // The entity of the row being printed, and its cell sessions.
  int32_t Entidad = -1;
  // Whether a printed row of the run shows a lesson or a free text.
  bool ConContenido = false;
  int32_t CeldasFila[CapasAula][MaxDias * PosicionesDia];

  int Tipo = 0;
  TEntidad* Entidades = nullptr;
  TMarcoImpresion Marco;

  // Header labels of each column index, the period labels per frame.
  std::array<informe::TQRLabel*, IndicesEje> EtiquetasDia{};
  std::array<std::array<informe::TQRLabel*, IndicesEje>, NumMarcos> EtiquetasPeriodo{};

  // The origin of the part being printed.
  TOrigenParte Origen() const;
  // The last index each frame shows in the part being printed (-1 none);
  // false when it shows no column.
  bool ColumnasDeParte(int32_t (&ultima)[NumMarcos]) const;

 private:
  // The texts of the school each cell element may print, which a cut
  // keeps apart; filled as the elements are first written.
  std::map<int, std::vector<std::string>> familias_;
  // Every row label, which a cut one keeps apart.
  std::vector<std::string> familiaFilas_;
  void EtiquetarFila();
  informe::TQRLabel* CrearEtiquetaHorarios(const std::string& texto, double izq, double arriba,
                                           double ancho, double alto);
  informe::TQRShape* CrearMarcoCeldaHorarios(double izq, double arriba, double ancho, double alto,
                                             plat::TColor color, plat::TBrushStyle estilo);
  std::string TextoFila(int32_t e) const;
  bool EsDeEntidad(const TSesion& s) const;
  bool VerMarco(int f) const;
  void MarcasPreferencia();
  void LlenarCeldasFila();
  int32_t Celda(int capa, int d, int p) const;
  void ColocarCelda(int F, int d, int p, int32_t x, int32_t ancho);
  // The height of a row whose cells hold `lineas` lines, every element of
  // the last one whole.
  double AltoFilaLineas(int lineas) const;
  int LineasQueCaben(int F, int d, int p) const;
  TContextoElemento ContextoElemento(int dia, int linea, int pos) const;
  std::string TextoElementoFila(int codigo, int32_t sesion, int dia, int pos) const;
  void LlenarFila();

  TModeloCelda* modelo_ = nullptr;
  char marcas_[PosicionesSemana]{};
};

extern TFormHorarios* FormHorarios;

// The rows of an overview of kind 4..6 in the model's order, the "*"
// teachers and classrooms and the deleted entities left out.
std::vector<int32_t> FilasPorDefecto(int tipo);

// Builds the overview of kind 4..6 over `filas` with ModeloHorarios and the
// selection set, and previews it modally; an overview with nothing to
// show is not previewed: the user is told why. Fallo after a message when
// a logo cannot be read.
TVistaHorarios MostrarHorariosResumen(int tipo, std::vector<int32_t> filas, const TMarcoImpresion& marco);

// Writes the overview of kind 4..6 with the kind's chosen model over `filas`
// into the PDF `archivo`, without dialog or preview, every row selected.
// False for another kind or a file that could not be written. `paginas`
// and `partes` receive what the report held.
struct TResultadoResumen {
  int Filas = 0, Partes = 0, Paginas = 0;
};
bool ExportarHorariosPdf(int tipo, const std::vector<int32_t>& filas, const std::string& archivo,
                         TResultadoResumen* resultado = nullptr);
