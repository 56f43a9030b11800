#pragma once
// The single-timetable report: one teacher, group or classroom per detail
// band, its page header from the layout model, a grid whose rows follow the
// clock times of the time frames, the cell texts, and the comment and
// subject legend under each timetable. The report objects are created once
// from the layout model; each record of the working table then only
// captions, moves, enables and disables them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Tipos.h"
#include "platform/dbase/Tabla.h"
#include "platform/informe/DatosTabla.h"
#include "platform/informe/QuickRep.h"
#include "printing/AjusteCelda.h"
#include "printing/InformeComun.h"
#include "storage/Celda.h"

// What a print takes from the solution frame that asks for it: the
// frame's timetable kind, the kind of its active tab (1..6 as the kinds,
// 0 for a report tab), the abbreviation of the timetable it shows and its
// "Ver Marcos" boxes.
struct TMarcoImpresion {
  int TipoHorario = 0;
  int Pestana = 0;
  std::string AbrevActual;  // Windows-1252
  bool VerMarco0Prof = true, VerMarco1Prof = true;
  bool VerMarco0Aula = true, VerMarco1Aula = true;
  // An overview tab: its rows in the frame's order (entity indices).
  std::vector<int32_t> Filas;
};

// Selection of the printed timetables, set by the print entries and read
// while the report runs.
inline constexpr std::size_t TamListaHorarios = 100;
extern int32_t ContadorHorarios;
extern int32_t SoloHorarioActual;
extern int32_t HorarioDesde, HorarioHasta;
extern char ListaAbrevHorarios[TamListaHorarios];
extern char DepartamentoHorarios[TamListaHorarios];
extern char AbrevHorarioActual[20];
// Print in colour: bit 1 of the printed model's BitsColor.
extern int32_t ImpresionEnColor;
// The layout model of the report being built.
extern TModeloCelda* ModeloImpresion;

// Clears the selection state (the counter, the current-only flag, the
// range, the list and the department).
void ReiniciarSeleccionHorarios();
// Sets ListaAbrevHorarios from a typed list: trailing blanks removed and,
// when not empty, framed by commas. False, the list left empty, when the
// framed list does not fit.
bool PonerListaAbrevHorarios(std::string_view escrita);
// Sets DepartamentoHorarios from a typed department, trailing blanks
// removed; false, left empty, when it does not fit.
bool PonerDepartamentoHorarios(std::string_view escrito);

// The entity array of kinds 1..3 (and 4..6); null for any other value.
TEntidad* EntidadesTipo(int tipo);

namespace informe = plat::informe;

// One cell of the timetable being printed: whether it shows something, the
// last position it is merged over, its free text (-1 none) and what it
// holds.
struct TCeldaHorario {
  bool Escribe = false;
  int Fin = 0;
  int32_t Texto = -1;
  TContenidoCelda Contenido;
};

class TFormHorario : public TObjetosRejilla {
 public:
  // FormCreate: page set-up from ModeloImpresion and the logos found in
  // `dirPrograma`. A logo that cannot be read leaves ErrorLogo set.
  explicit TFormHorario(const std::string& dirPrograma = {});
  ~TFormHorario();
  TFormHorario(const TFormHorario&) = delete;
  TFormHorario& operator=(const TFormHorario&) = delete;

  // Per-kind set-up: the working table of the kind ("PROF.DBF", "GRUP.DBF"
  // or "AULA.DBF" of database Talvex) in the order of `indice`.
  void PrepararTipo(int tipo, const TMarcoImpresion& marco, const std::string& indice);
  // Builds every report object from the model (the table open).
  void ConstruirPaginaHorario(TModeloCelda& modelo);

  // Fills cell line `linea` of (day, position) with session `sesion` (-1:
  // the empty-cell mark): 1 filled, -1 not a session of the printed
  // entity, -2 stop filling the cell.
  int32_t TextoCeldaImpresa(int32_t sesion, int dia, int linea, int pos);
  // Rows one after the other, each as high as the lines its fullest cell
  // needs, at most `tope` ("Ajustar celdas en altura").
  void AjustarAlturasHorario(int tope);
  // The legend of the printed entity; 0 when the model asks for none.
  int ConstruirLeyenda();

  // Events.
  void QRBeforePrint(informe::TQuickRep* qr, bool& imprimir);
  void DetailBandBeforePrint(informe::TQRBand* banda, bool& imprimir);
  void SubDetailBandNeedData(informe::TQRSubDetail* banda, bool& mas);
  void SubDetailBandBeforePrint(informe::TQRBand* banda, bool& imprimir);
  void QRAfterPreview(informe::TQuickRep* qr);
  // What the preview tells of the run: cells narrowed, timetables reduced
  // or with their rows fitted, lessons left out of their cells.
  void QRAfterPrint(informe::TQuickRep* qr);

  informe::TQuickRep QR;
  informe::TQRBand* DetailBand = nullptr;
  informe::TQRSubDetail* SubDetailBand = nullptr;
  informe::TQRBand* QRSubDetail1 = nullptr;
  plat::dbase::TTable Tabla;
  std::string ErrorLogo;

  // Header items.
  informe::TQRLabel *LabTitulo, *LabCentro, *LabMorbelan, *LabTutor, *LabDepart, *LabFecha;
  informe::TQRSysData *QRSysData1, *QRSysData2;
  informe::TQRDBText *ExprAbrev, *ExprNombre;
  informe::TQRExpr* ExprTNCG;
  std::array<informe::TQRImage*, 4> QRImages{};
  informe::TQRMemo* MemoComent = nullptr;
  std::array<informe::TQRLabel*, 4> EtiquetasLeyenda{};
  std::array<std::vector<std::string>, 4> ListasLeyenda;
  bool ListasCreadas = false;

  // Measures.
  double AltoFilaDias = 0, AltoTextoListados = 0, AnchoLetraListados = 0;
  double AltoCelda = 0, AnchoCelda = 0, AnchoColumnaHoras = 0;
  double EscalaHorario = 0;
  // The cell line laid out for its texts.
  TLineaAjustada LineaCelda;
  // The day columns' widening (above 1) or narrowing to the page column.
  double EscalaAncho = 1;
  // The cell fonts' scale of the narrowed columns (never under the floor).
  double EscalaLetra = 1;
  // The rows at the clock, as the builder lays them.
  int32_t InicioBase[NumMarcos][PosicionesDia]{};
  int32_t AltoBase[NumMarcos][PosicionesDia]{};
  // The rows of the timetable being printed.
  int32_t InicioFila[NumMarcos][PosicionesDia]{};
  int32_t AltoFila[NumMarcos][PosicionesDia]{};
  // Its scale to fit the page's height, and whether its rows no longer
  // follow the clock to fit it.
  double EscalaVertical = 1;
  bool AjusteFilas = false;
  TCeldaHorario Celdas[NumMarcos][MaxDias][PosicionesDia];
  // The lessons it could not show in their cells, listed under it (the
  // heading first), and the next line of that list.
  std::vector<std::string> SinSitio;
  int32_t LineaSinSitio = 0;
  informe::TQRLabel* EtiquetaSinSitio = nullptr;
  // A list that runs on into the next column or page is headed there again
  // with whose it is: the heading's line above the entry.
  informe::TQRLabel* EtiquetaSinSitioSigue = nullptr;
  std::string TituloSinSitioSigue;
  // The list's font as the model sets it: a line too long for the column
  // shrinks from it to the legible floor before it is cut.
  TFuente FuenteSinSitio;
  // This timetable's list: its font (the model's, or the legible floor when
  // the list would not fit the part of the sheet) and the height of a line.
  TFuente FuenteLista;
  double AltoLineaLista = 0;
  // The last list went on in a column or page of its own: the next
  // timetable starts a new one.
  bool ListaSiguio = false;
  // The run: the smallest scale a timetable took, how many fitted their
  // rows, how many left lessons out of their cells.
  double EscalaMenor = 1;
  int Ajustados = 0, ConSinSitio = 0;
  // The day names cannot read whole in their columns even at the legible
  // floor; and the page was laid out again with fewer timetables across
  // for that (the columns asked for, 0 when it was not).
  bool DiasCortados = false;
  int ColumnasPedidas = 0;
  // The header as high as this timetable's names make it.
  double AltoCabeceraHoja = 0;
  // What one timetable across needs at the legible floor, in pixels: the
  // width its day names and header take, the height of its grid with one
  // line a period; and whether the page gives it that.
  double NecesitaAncho = 0, NecesitaAlto = 0;
  bool CabeceraEntera = true;
  bool HojaSuficiente() const;
  bool DesbordaBanda = false;
  int AnchoColumna = 0;  // W: clip of every label

  // State of the run.
  int Tipo = 0;
  TEntidad* Entidades = nullptr;
  int32_t Entidad = -1;  // index of the printed entity
  TMarcoImpresion Marco;
  int32_t CeldasDia[CapasAula][PosicionesDia]{};
  bool HorarioImpreso = false, ComentarioImpreso = false;
  // Whether a printed timetable of the run shows a lesson or a free text.
  bool ConContenido = false;
  int32_t LineaLeyenda = 0, NumLineasLeyenda = 0;

  // Labels of the grid beside the cells; null where none was created.
  informe::TQRLabel* EtiquetasHora[NumMarcos][PosicionesDia]{};
  informe::TQRLabel* EtiquetaColorHoras = nullptr;
  std::vector<informe::TQRLabel*> EtiquetasDias;

  // The objects the builder creates, for the cell texts and the tests.
  informe::TQRLabel* CrearEtiquetaInforme(const std::string& texto, double izq, double arriba,
                                          double ancho, double alto, int banda, double derecha);
  informe::TQRShape* CrearMarcoCelda(double izq, double arriba, double ancho, double alto,
                                     plat::TColor color, plat::TBrushStyle estilo);

 private:
  bool MarcoVisible(int n) const;
  int Paso() const;
  int32_t Fila(const int32_t (&t)[NumMarcos][PosicionesDia], int n, int q) const;
  void MarcasPreferencia();
  void LlenarCeldasDia(int d);
  int32_t BaseRejilla() const;
  void ColocarObjetosCelda(int n, int d, int q);
  void ColocarRejilla();
  void AnalizarCeldas();
  int32_t AltoParaLineas(int lineas) const;
  // The rows at the clock, or fitted to the page less `reserva` pixels;
  // false when that room would take the grid below the legible floor.
  bool DisponerFilas(double reserva = 0);
  // Lays the printed timetable out, its grid leaving `reserva` pixels of
  // the page, and fills its cells and list: the height of its part
  // (infinite when the grid cannot leave that room).
  double DisponerHorario(double reserva);
  // The height of the printed timetable's part of the sheet: its grid,
  // then its list, comment, legend and the space after them.
  double AltoParte() const;
  int LineasQueCaben(int n, int d, int q) const;
  int MaxLineasNecesarias() const;
  int32_t TextoLibreEn(int d, int q) const;
  int MarcoTextoLibre(int32_t t) const;
  bool EsDeEntidad(const TSesion& s) const;
  void LlenarCeldas(int d);
  void MarcarVacias(int d);
  int32_t DuracionMinutos(int32_t sesion, int dia, int pos) const;
  std::string TextoElemento(int codigo, int32_t sesion, int dia, int linea, int pos) const;
  std::string DuenoSinSitio() const;
  // The header's texts as this record prints them; `largos`: the longest
  // any record prints, for the layout of the report.
  std::vector<TTextoCabecera> TextosCabecera(bool largos);
  void DisponerCabeceraHorario();
  double AltoMinimoRejilla() const;
  // The fields of a cell line in rows (those that share their height), each
  // left to right: `orden` the `n` slots with a text, sorted by their left.
  static std::vector<std::vector<int>> FilasDeCampos(informe::TQRLabel* const* etiquetas, int* orden, int n);
  // Of a row of fields whose texts do not fit whole up to `borde` even at
  // the legible floor, the first that goes on on a spare line; the row's
  // size when they fit.
  std::size_t CorteFila(const std::vector<int>& fila, informe::TQRLabel* const* etiquetas,
                        const std::string* textos, double borde) const;
  // The lines session `sesion` takes in cell (n, d, q): two when a row of
  // its fields goes on on a spare line.
  int LineasLeccion(int32_t sesion, int n, int d, int q) const;

  TModeloCelda* modelo_ = nullptr;
  double escalaFuentes_ = -1;  // the cell fonts' scale last placed
  // Lines of the cell being written beyond what it holds, and whether the
  // line being written went on on one of them.
  int LineasSobrantes = 0;
  bool bajada_ = false;
  // The texts of the school each cell slot may print, which a cut keeps apart.
  std::vector<std::string> familias_[RanurasCelda];
  informe::TDatosTabla datos_;
  TCabeceraBase cabeceraBase_;
  plat::dbase::TTable tablaTutores_;
  char marcas_[PosicionesSemana]{};
};

// The one report while it lives; null otherwise.
extern TFormHorario* FormHorario;

// Builds the report of kind 1..3 on its working table, in the order of the
// data module's table of the kind, and previews it modally: the print
// entry's work once the selection and ModeloImpresion are set. A report
// with nothing to show is not previewed: the user is told why. Fallo after
// a message when the table or a logo cannot be read.
TVistaHorarios MostrarHorarios(int tipo, const TMarcoImpresion& marco);

// Renders the timetables of kind 1..3 whose abbreviations `lista` holds
// (framed by commas, empty for all) into the PDF file `archivo`, without
// dialog or preview, in the colours the kind's chosen model asks for.
// False (and nothing written) for another kind, a list longer than the
// selection holds, or a file that could not be written.
bool ExportarHorarioPdf(int tipo, const char* lista, const std::string& archivo);
