/*
 * Prints the weekly timetables of teachers, groups or classrooms as one grid, a row per entity and
 * a column per period. CalcularEjeTiempo turns the periods' minutes into pixel positions, and
 * ConstruirPaginaHorarios creates from them a fixed set of labels and frames that later rows
 * reuse. While the report runs, QRNeedData steps through the rows and, when the week is wider than
 * the page, through them again for each further part. DetailBandBeforePrint moves, fills and
 * enables the objects for the current row, and lessons that find no line are listed below it. Row
 * selection and model travel in globals that must be set before the form is made; PrepararTipo
 * must run before ConstruirPaginaHorarios, and both before Prepare.
 */
#include "printing/Horarios.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <strings.h>

#include "model/Colocar.h"
#include "model/Mensajes.h"
#include "model/K.h"
#include "model/Marcos.h"
#include "model/Preferencias.h"
#include "model/Soluc2.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "printing/InformeComun.h"
#include "printing/TextoCelda.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"

using namespace plat::informe;
using plat::TextoCampo;

// The form's constructor takes the sheet from this model and CrearResumen dereferences it, so it
// must be set first. ExportarHorariosPdf sets it by itself and leaves it set.
TModeloCelda* ModeloHorarios = nullptr;
int32_t ImpresionEnColorHorarios = 0;
// An inclusive range of row numbers counted from 1. It takes effect when both ends are at least 1.
int32_t DesdeHorarios = 0, HastaHorarios = 0;
// Kept with a comma on both sides of each abbreviation, because FilaSeleccionada looks for ",X,".
char AbrevHorarios[TamListaHorarios] = {};
char DepartHorarios[TamListaHorarios] = {};
// Number of the row being considered within the current part. Rows left out by the selection count
// too.
int32_t ContadorFilas = 0;
TFormHorarios* FormHorarios = nullptr;

namespace {

constexpr TColor kPlata = plat::RGB(192, 192, 192);

}  // namespace

// Emptying the first character is enough, since both lists are read as C strings.
void ReiniciarSeleccionResumen() {
  DesdeHorarios = HastaHorarios = ContadorFilas = 0;
  AbrevHorarios[0] = DepartHorarios[0] = 0;
}

bool PonerAbrevHorarios(std::string_view escrita) {
  return CopiarSeleccion(AbrevHorarios, ListaEntreComas(escrita));
}

// Trailing blanks go, as FilaSeleccionada also takes them off the entity's department before
// comparing.
bool PonerDepartHorarios(std::string_view escrito) {
  return CopiarSeleccion(DepartHorarios, SinBlancosFinal(escrito));
}

// The first filter that is set decides alone: row range, then abbreviations, then department,
// which counts for teachers. With none set the row prints.
bool FilaSeleccionada(int tipo, const TEntidad& e, int32_t contador) {
  if (DesdeHorarios >= 1 && HastaHorarios >= 1)
    return DesdeHorarios <= contador && contador <= HastaHorarios;
  if (AbrevHorarios[0]) {
    // The commas stop partial matches: "AB" is not found in ",ABC,". This comparison heeds case;
    // the department's below does not.
    const std::string buscado = "," + std::string(TextoCampo(e.Abrev)) + ",";
    return std::strstr(AbrevHorarios, buscado.c_str()) != nullptr;
  }
  if (tipo == HORARIO_PROFES && DepartHorarios[0])
    return strcasecmp(SinBlancosFinal(TextoCampo(e.Depart)).c_str(), DepartHorarios) == 0;
  return true;
}

// ---- the time axis -----------------------------------------------------------------

void CalcularEjeTiempo(TModeloCelda& m, double anchoColumna, TEjeTiempo& eje) {
  // The limits are written back into the model, so later loops over m.HoraDesde and m.HoraHasta
  // use the clipped hours.
  if (m.HoraHasta > NumHoras) m.HoraHasta = NumHoras;
  if (m.HoraDesde < 1) m.HoraDesde = 1;
  // -1 marks a position that is not a column; code that walks the axis relies on it.
  for (auto& f : eje.XPosicion) std::fill(std::begin(f), std::end(f), -1);
  for (auto& f : eje.AnchoPosicion) std::fill(std::begin(f), std::end(f), -1);
  eje.Paso = MediasHoras ? 1 : 2;
  // Positions count half hours from 0. Hours 3 to 8 start at position 4 and make 6 periods, walked
  // in steps of 2, or of 1 with half hours.
  eje.PrimeraPos = 2 * (m.HoraDesde - 1);
  eje.Periodos = std::max(0, m.HoraHasta - m.HoraDesde + 1);
  // A usual period is one column wide, so that its elements print whole.
  eje.PixelesPorMinuto = static_cast<float>(anchoColumna / MinutosCelda());
  for (int f = 0; f < NumMarcos; ++f) eje.Participa[f] = MarcoParticipa(f);
  const int s = eje.Paso;
  const float ppm = eje.PixelesPorMinuto;
  const int p0 = std::min(eje.PrimeraPos, PosicionesDia - 1);
  // The start of the first visible period in frame 0 becomes pixel 0, so both frames are measured
  // from the same point.
  const int32_t origen = PixelesDeMinutos(ppm, FranjasMarco[0][p0].InicioMin);
  int32_t finAnterior = 0;
  const int dias = std::clamp(NumDias, 0, MaxDias);
  for (int d = 0; d < dias; ++d) {
    int32_t finDia = 0;
    for (int p = eje.PrimeraPos; p < 2 * m.HoraHasta && p < PosicionesDia; p += s) {
      const int i = eje.Indice(d, p);
      if (i < 0 || i >= IndicesEje) continue;
      for (int f = 0; f < NumMarcos; ++f) {
        if (!eje.Participa[f]) continue;
        // At 2 pixels a minute, with an origin at minute 480, a period starting at minute 540
        // lands on 1080 - 960 = 120. On later days the end of the previous day and ten minutes
        // more are added. The small 1e-3 keeps a product a hair under a whole number from losing a
        // pixel when truncated.
        int32_t x = static_cast<int32_t>(FranjasMarco[f][p].InicioMin * ppm + finAnterior + 1e-3) - origen;
        if (d > 0) x = static_cast<int32_t>(x + 10 * ppm);
        eje.XPosicion[f][i] = x;
        eje.AnchoPosicion[f][i] = PixelesDeMinutos(ppm, FranjasMarco[f][p].DuracionMin);
        // The day ends where its latest frame ends, so the next day cannot overlap either of them.
        finDia = std::max(finDia, x + eje.AnchoPosicion[f][i]);
      }
    }
    finAnterior = finDia;
  }
  // Long breaks shrink by whole hours; the ten minutes between days stay.
  const int32_t hora = static_cast<int32_t>(ppm * 60);
  // With under a pixel per hour there is nothing to take away, and a zero scale would be a divisor
  // below.
  if (hora <= 0) return;
  for (int i = 0; i + s < IndicesEje; i += s) {
    int32_t hueco = 100000;
    bool medido = false;
    for (int f = 0; f < NumMarcos; ++f) {
      if (eje.XPosicion[f][i] < 0 || eje.XPosicion[f][i + s] < 0 || !eje.Participa[f]) continue;
      // The narrowest gap among the frames decides, so that closing it cannot make columns overlap
      // in another frame.
      hueco = std::min(hueco, eje.XPosicion[f][i + s] - eje.XPosicion[f][i] - eje.AnchoPosicion[f][i]);
      medido = true;
    }
    if (!medido) continue;
    // At 2 pixels a minute, a gap of 300 pixels holds two whole hours, so what follows moves left
    // by 240 and 60 remain. As hora is truncated, the shift cannot exceed the gap.
    const int32_t n = static_cast<int32_t>(hueco / (ppm * 60.0));
    if (n <= 0) continue;
    // Both frames move by the same amount, which keeps them aligned with each other.
    for (int f = 0; f < NumMarcos; ++f)
      for (int j = i + s; j < IndicesEje; j += s)
        if (eje.XPosicion[f][j] >= 0) eje.XPosicion[f][j] -= n * hora;
  }
}

TOrigenParte OrigenParte(const TEjeTiempo& eje, bool primera,
                         const int32_t (&finAnterior)[NumMarcos]) {
  // Returned as it stands when no frame has a column left; callers recognise that by a negative X.
  TOrigenParte o;
  int32_t inicio[NumMarcos];
  // Each frame goes on one step after its own last printed column: with a step of 2 and index 8
  // printed, it starts at 10.
  for (int f = 0; f < NumMarcos; ++f) inicio[f] = primera ? 0 : finAnterior[f] + eje.Paso;
  // The frame whose next column starts first sets the origin; a frame with
  // nothing left does not.
  int elegido = -1;
  for (int f = 0; f < NumMarcos; ++f) {
    if (!eje.Hay(f, inicio[f])) continue;
    if (f == 1 && !(UsarMarcos && eje.Participa[1])) continue;
    if (elegido < 0 || eje.XPosicion[f][inicio[f]] < eje.XPosicion[elegido][inicio[elegido]])
      elegido = f;
  }
  if (elegido < 0) return o;
  o.X = eje.XPosicion[elegido][inicio[elegido]];
  o.Indice = inicio[elegido];
  return o;
}

// Moves a position on the week's axis to the page: axis 740, part origin 720 and a label column of
// 100 give 120.
int32_t XEnPagina(const TEjeTiempo& eje, const TOrigenParte& o, int f, int i, double anchoNombre) {
  return static_cast<int32_t>(eje.XPosicion[f][i] + anchoNombre - o.X);
}

// A column counts when it lies whole between the row labels and the band's right edge; those of
// earlier parts fall left of the labels and fail. In a band of 700, a column at 580 with width 120
// ends at 699 and fits, one at 590 does not.
bool ColumnaEnPagina(const TEjeTiempo& eje, const TOrigenParte& o, int f, int i,
                     double anchoNombre, double anchoBanda) {
  if (o.X < 0 || !eje.Hay(f, i)) return false;
  const int32_t x = XEnPagina(eje, o, f, i, anchoNombre);
  return x >= static_cast<int32_t>(anchoNombre) && x + eje.AnchoPosicion[f][i] - 1 <= anchoBanda;
}

// ---- the form ----------------------------------------------------------------------

TFormHorarios::TFormHorarios(const std::string& dirPrograma) {
  // The callbacks set below capture this, so the form must stay at the same address while its
  // report is in use.
  FormHorarios = this;
  for (auto& capa : CeldasFila) std::fill(std::begin(capa), std::end(capa), -1);
  QR.ReportTitle = "Horarios";
  QR.PrintIfEmpty = false;
  QR.Options.FirstPageHeader = true;
  QR.Options.LastPageFooter = true;
  HeaderBand = QR.CrearBanda(TQRBandType::rbPageHeader);
  HeaderBand->Name = "HeaderBand";
  HeaderBand->Height = 90;
  DetailBand = QR.CrearBanda(TQRBandType::rbDetail);
  DetailBand->Name = "DetailBand";
  DetailBand->Height = 44;
  SubDetailSinSitio = QR.CrearSubDetail();
  SubDetailSinSitio->Name = "SubDetailSinSitio";
  SubDetailSinSitio->PrintIfEmpty = false;
  EtiquetaSinSitio = QR.Crear<TQRLabel>(SubDetailSinSitio);
  EtiquetaSinSitio->Name = "EtiquetaSinSitio";
  SubDetailSinSitio->OnNeedData = [this](TQRSubDetail* b, bool& m) { SubDetailSinSitioNeedData(b, m); };
  SubDetailSinSitio->BeforePrint = [this](TQRBand* b, bool& p) { SubDetailSinSitioBeforePrint(b, p); };
  QR.AfterPrint = [this](TQuickRep* q) { QRAfterPrint(q); };

  auto etiqueta = [&](const char* nombre, const char* texto, double x, double y) {
    auto* l = QR.Crear<TQRLabel>(HeaderBand);
    l->Name = nombre;
    l->Caption = texto;
    l->SetBounds(x, y, 100, 17);
    return l;
  };
  QRSysData1 = QR.Crear<TQRSysData>(HeaderBand);
  QRSysData1->Name = "QRSysData1";
  QRSysData1->Data = TQRSysDataType::qrsPageNumber;
  QRSysData1->Text = "P.: ";
  QRSysData1->SetFont(FuenteInforme());
  QRSysData1->SetBounds(270, 20, 80, 17);
  LabTitulo = etiqueta("LabTitulo", "Horario de los profesores", 70, 20);
  LabCentro = etiqueta("LabCentro", "", 190, 0);
  LabMorbelan = etiqueta("LabMorbelan", "Morbelan E19", 80, 1);
  LabMorbelan->SetFont(TFuente{"Arial", 8, 0, plat::clBlack});
  for (int i = 0; i < 4; ++i) {
    QRImages[i] = QR.Crear<TQRImage>(HeaderBand);
    QRImages[i]->Name = "QRImage" + std::to_string(i + 1);
    QRImages[i]->Stretch = true;
    QRImages[i]->SetBounds(0, 0, 65, 73);
  }
  LabFecha = etiqueta("LabFecha", "Fecha", 360, 20);
  LabFecha->SetFont(TFuente{"Arial", 10, plat::fsBold, plat::clBlack});
  LabNombreST = QR.Crear<TQRLabel>(DetailBand);
  LabNombreST->Name = "LabNombreST";
  LabNombreST->Transparent = false;
  LabNombreST->Color = kPlata;
  LabNombreST->AutoSize = false;

  QR.BeforePrint = [this](TQuickRep* q, bool& p) { QRBeforePrint(q, p); };
  QR.OnNeedData = [this](TQuickRep* q, bool& m) { QRNeedData(q, m); };
  QR.OnStartPage = [this](TQuickRep*) { CabeceraPaginaHorarios(); };
  // Places the headings again just before the band prints. Repeating the call does no harm, as it
  // first turns the labels off and then works them out from the current part.
  HeaderBand->BeforePrint = [this](TQRBand*, bool& p) {
    p = true;
    CabeceraPaginaHorarios();
  };
  DetailBand->BeforePrint = [this](TQRBand* b, bool& p) { DetailBandBeforePrint(b, p); };

  // Page set-up: width and length already describe the page as printed.
  modelo_ = ModeloHorarios;
  if (modelo_) {
    PonerHojaDelModelo(QR.Page, *modelo_);
    QR.Page.Columns = 1;
  }
  // A message here makes CrearResumen give up before building the page.
  ErrorLogo = CargarLogosHorario(QRImages, dirPrograma);
}

TFormHorarios::~TFormHorarios() {
  if (FormHorarios == this) FormHorarios = nullptr;
}

// Keeps the caller's order and repeats, and drops indices outside the entity table, so later code
// can index Entidades with these rows directly. The table set here is what ConstruirPaginaHorarios
// measures the row labels from.
void TFormHorarios::PrepararTipo(int tipo, std::vector<int32_t> filas, const TMarcoImpresion& marco) {
  Tipo = tipo;
  Entidades = EntidadesTipo(tipo);
  Marco = marco;
  FilasTodos.clear();
  const int n = NumEntidades(Entidades);
  for (int32_t e : filas)
    if (e >= 0 && e < n) FilasTodos.push_back(e);
}

std::string TFormHorarios::TextoFila(int32_t e) const {
  return EtiquetaFilaResumen(Entidades, e);
}

TQRLabel* TFormHorarios::CrearEtiquetaHorarios(const std::string& texto, double izq, double arriba,
                                               double ancho, double alto) {
  return CrearEtiquetaRejilla(QR, DetailBand, texto, izq, arriba, ancho, alto);
}

TQRShape* TFormHorarios::CrearMarcoCeldaHorarios(double izq, double arriba, double ancho,
                                                 double alto, TColor color,
                                                 plat::TBrushStyle estilo) {
  return CrearMarcoRejilla(QR, DetailBand, modelo_, izq, arriba, ancho, alto, color, estilo);
}

// ---- the page builder ------------------------------------------------------------------

void TFormHorarios::ConstruirPaginaHorarios(TModeloCelda& m) {
  // Kept because the print callbacks read the model later: m has to stay alive until the report
  // has been prepared.
  modelo_ = &m;
  TFuente* fuentes = FuentesDe(m);
  // A model without fonts of its own falls back to the template font for each slot.
  auto fuente = [&](int ranura) { return fuentes ? fuentes[ranura] : FuentePlantilla(); };
  TFuente informe = fuente(FUENTE_OTROS);
  // Black unless colour printing is on and the model is not a draft.
  if (!ImpresionEnColorHorarios || m.Borrador) informe.Color = plat::clBlack;
  QR.SetFont(informe);
  LabNombreST->SetFont(informe);

  const int lineas = std::clamp<int>(m.LineasCelda, 1, LineasCeldaMax);
  // Each field as wide and high as the longest text it prints.
  LineaCelda = AjustarLineaCelda(
      m, MedirTextosCelda(m, Tipo == HORARIO_PROFES && m.AcumularGrupos, QR));
  AltoNombre = QR.TextHeight(fuente(FUENTE_COLUMNA0)) + 2;
  AltoCabeceraFila = QR.TextHeight(fuente(FUENTE_FILA0)) + 2;
  AltoFila = AltoFilaLineas(lineas);
  AnchoColumna = LineaCelda.Ancho + 4;
  // The row labels' column: as wide as the widest, but no more than half
  // the page, so that a long name does not leave the week no room; a label
  // wider than that shrinks to the legible floor, then goes on over the
  // lines of its row. Never narrower than the longest word of a label at
  // the floor.
  const double W = DetailBand->Width();
  double ancho = 10, palabra = 0;
  TFuente sueloNombre = LabNombreST->Font();
  sueloNombre.Tamano = std::min(sueloNombre.Tamano, PuntosLegibles);
  familiaFilas_.clear();
  // Measures the labels of the whole table, not just the rows chosen, so the column keeps its
  // width whatever the selection. The same labels become the family used to tell shortened names
  // apart.
  for (int e = 0; e < NumEntidades(Entidades); ++e) {
    if (Entidades[e].Id == NINGUNO) continue;
    const std::string t = TextoFila(e);
    familiaFilas_.push_back(t);
    ancho = std::max(ancho, QR.TextWidth(fuente(FUENTE_COLUMNA0), t));
    std::size_t i = 0;
    while (i < t.size()) {
      std::size_t j = t.find(' ', i);
      if (j == std::string::npos) j = t.size();
      palabra = std::max(palabra, QR.TextWidth(sueloNombre, t.substr(i, j - i)));
      i = j + 1;
    }
  }
  // With W = 700, a widest label of 420 and a longest word of 90, the column is min(430, 350) =
  // 350. A single word of 380 would raise it to 390.
  AnchoNombre = std::trunc(std::max(std::min(ancho + 10, std::trunc(W / 2)), std::ceil(palabra) + 10));
  AnchoDisponible = W - AnchoNombre;
  // A column wider than the page narrows to it: it loses its empty end,
  // then its fields and fonts shrink, the fonts down to the legible floor.
  EscalaAncho = EscalaLetra = 1;
  if (AnchoColumna > AnchoDisponible) {
    const TEscalaAncho escala = EscalaAnchoCelda(m, LineaCelda, std::trunc(AnchoDisponible));
    EscalaAncho = escala.Campos;
    EscalaLetra = escala.Letra;
    // Narrowed before the time axis is computed, because the axis takes its pixels per minute from
    // this width.
    AnchoColumna = std::max(1.0, std::trunc(AnchoDisponible));
  }
  // Objects for as many lines as the fullest cell needs.
  VaciarRejilla(
      std::max(lineas, MaxLineasCelda(Tipo, Entidades, Tipo == HORARIO_PROFES && m.AcumularGrupos)));

  // From here on the model's hours are clipped to the valid range, and Eje tells which frames take
  // part.
  CalcularEjeTiempo(m, AnchoColumna, Eje);

  LabNombreST->SetBounds(0, 2, AnchoNombre - 4, AltoNombre);
  LabNombreST->Transparent = false;
  LabNombreST->Color = m.Borrador ? plat::clWhite : kPlata;

  const bool dosMarcos = Eje.Participa[1];
  // Room below the page elements for the rows of headings: three label heights for teachers, four
  // for groups and classrooms.
  HeaderBand->Height = std::trunc(m.AltoCabecera + AltoCabeceraFila * (Tipo == HORARIO_PROFES ? 3 : 4));
  DetailBand->Height = std::trunc(AltoFila + 3);

  // Page elements.
  const TObjetoPagina elementos[] = {
      {"ZQV", LabMorbelan, false}, {"Cen", LabCentro, false},   {"Tit", LabTitulo, false},
      {"Pag", QRSysData1, false},  {"Fech", LabFecha, false},   {"Log1", QRImages[0], true},
      {"Log2", QRImages[1], true}, {"Log3", QRImages[2], true}, {"Log4", QRImages[3], true}};
  // A header laid out wider than the page is narrowed to it, its texts
  // laid out in their rows, whole at the legible floor where the page
  // allows, the centre's name going on over lines; the header grows with
  // it.
  const double anchoCabecera = HeaderBand->Width();
  ColocarElementosPagina(QR, m, elementos, anchoCabecera);
  LabCentro->Caption = NombreCentro;
  // Index of the word that closes the title: 0 for teachers, 1 for groups, 2 for classrooms.
  const int palabraTitulo = Tipo == HORARIO_GRUPOS ? 1 : Tipo == HORARIO_AULAS ? 2 : 0;
  LabTitulo->Caption = std::string(TextoCampo(PalabrasImpresion[3])) + " x " +
                       std::string(TextoCampo(PalabrasImpresion[palabraTitulo]));
  LabFecha->Caption = FechaHoraImpresion();
  // Runs after the captions are set because it measures them. The page number is measured as if it
  // were "999", so three digits fit.
  const TCabeceraDispuesta dispuesta = DisponerCabecera(
      QR,
      {{LabMorbelan, LabMorbelan->Caption, false},
       {LabCentro, LabCentro->Caption, true},
       {LabTitulo, LabTitulo->Caption, false},
       {QRSysData1, QRSysData1->Text + "999", false},
       {LabFecha, LabFecha->Caption, false}},
      anchoCabecera);
  // The header must have its final height before the headings are created, as they are placed
  // upwards from its bottom edge.
  HeaderBand->Height += std::ceil(dispuesta.crece);
  // What one page needs at the legible floor: the labels' column and a
  // period's column whose heading reads whole; a header whole; a row under
  // it.
  {
    TFuente sueloFila0 = fuente(FUENTE_FILA0);
    sueloFila0.Tamano = std::min(sueloFila0.Tamano, PuntosLegibles);
    double periodo = 0;
    const int dias = std::clamp(NumDias, 0, MaxDias);
    for (int d = 0; d < dias; ++d)
      periodo = std::max(periodo, QR.TextWidth(sueloFila0, " " + std::string(TextoCampo(NombresDias[d]))));
    for (int f = 0; f < NumMarcos; ++f)
      for (int p = 0; p < 2 * NumHoras && p < PosicionesDia; p += Eje.Paso)
        if (MarcoParticipa(f)) periodo = std::max(periodo, QR.TextWidth(sueloFila0, TextoHoraMarco(f, p)));
    // With a label column of 350 and a widest heading of 60 the sheet needs 414 pixels; a header
    // that could not be laid out whole may raise that. HojaSuficiente compares both needs with the
    // real page.
    NecesitaAncho = std::max(AnchoNombre + std::ceil(periodo) + 4, dispuesta.entera ? 0.0 : dispuesta.necesita);
    NecesitaAlto = HeaderBand->Height + AltoFilaLineas(1) + 3;
  }
  // A row grows to the lines its fullest cell needs, as far as a page below
  // its header holds.
  const double pagina = QR.PaperLengthPx() - MmAPixeles(QR.Page.TopMargin) -
                        MmAPixeles(QR.Page.BottomMargin) - HeaderBand->Height;
  // At least one line, even if the page is too low for it; HojaSuficiente turns that sheet down
  // afterwards.
  LineasPagina = 1;
  while (LineasPagina < LineasObjetos() && AltoFilaLineas(LineasPagina + 1) + 3 <= pagina)
    ++LineasPagina;

  // Header labels, one per index of the axis; moved and captioned per page.
  const double H = HeaderBand->Height, hr = AltoCabeceraFila;
  // The label is created on the detail band, like the cells', then moved to the header. It stays
  // off until CabeceraPaginaHorarios finds its column on the page.
  auto cabecera = [&](double izq, double arriba, double ancho) {
    TQRLabel* l = CrearEtiquetaHorarios("", izq, arriba, ancho, hr - 4);
    l->SetParent(HeaderBand);
    l->Transparent = false;
    l->Color = m.Borrador ? plat::clWhite : kPlata;
    l->Enabled = false;
    return l;
  };
  // A null entry means the index has no heading, and CabeceraPaginaHorarios skips it.
  EtiquetasDia.fill(nullptr);
  for (auto& f : EtiquetasPeriodo) f.fill(nullptr);
  const int dias = std::clamp(NumDias, 0, MaxDias);
  const int s = Eje.Paso;
  for (int d = 0; d < dias; ++d) {
    for (int p = Eje.PrimeraPos; p < 2 * m.HoraHasta && p < PosicionesDia; p += s) {
      const int i = Eje.Indice(d, p);
      if (i < 0 || i >= IndicesEje) continue;
      // The day's name follows the column of frame 0 where there is one, else that of frame 1.
      const int f0 = Eje.Hay(0, i) ? 0 : 1;
      if (!Eje.Hay(f0, i)) continue;
      // Counted from the bottom: with two frames, H = 140 and hr = 18, the day goes at 84, the
      // hours of frame 0 at 102 and those of frame 1 at 120. With one frame there are two rows, at
      // 102 and 120.
      EtiquetasDia[i] = cabecera(Eje.XPosicion[f0][i] + AnchoNombre,
                                 H - (dosMarcos ? 3 : 2) * hr - 2, AnchoDisponible);
      for (int f = 0; f < NumMarcos; ++f) {
        if (!Eje.Hay(f, i)) continue;
        TQRLabel* l = cabecera(Eje.XPosicion[f][i] + AnchoNombre,
                               dosMarcos ? H - (2 - f) * hr - 2 : H - hr - 2, AnchoColumna - 4);
        if (f == 1 && ImpresionEnColorHorarios && !m.Borrador) l->SetFontColor(plat::clMaroon);
        EtiquetasPeriodo[f][i] = l;
      }
    }
  }

  // Cell objects.
  const int ultimaRanura = UltimaRanuraCelda(m);
  for (int d = 0; d < dias; ++d) {
    for (int p = Eje.PrimeraPos; p < 2 * m.HoraHasta && p < PosicionesDia; p += s) {
      const int i = Eje.Indice(d, p);
      for (int f = 0; f < NumMarcos; ++f) {
        if (!Eje.Hay(f, i)) continue;
        const double X = Eje.XPosicion[f][i] + AnchoNombre;
        // Frames and labels get a provisional place here; ColocarCelda sets their real bounds for
        // each row.
        MarcoCelda(f, d, p) = CrearMarcoCeldaHorarios(X, 1, Eje.AnchoPosicion[f][i] - 1, AltoFila - 1,
                                                      plat::clWhite, plat::bsSolid);
        for (int l = 0; l < LineasObjetos(); ++l) {
          for (int k = 0; k <= ultimaRanura; ++k) {
            const TRectangulo& r = LineaCelda.Rect[k];
            TQRLabel* e = CrearEtiquetaHorarios("", X, 2, std::trunc((r.Derecha - r.Izquierda) * EscalaAncho),
                                                r.Abajo - r.Arriba);
            e->SetFont(FuenteEscalada(fuente(k), EscalaLetra));
            e->Enabled = false;
            EtiquetaCelda(f, d, p, l, k) = e;
          }
          // One label more per line, in the slot after the last element, as wide as the cell
          // rather than as a field.
          TQRLabel* libre = CrearEtiquetaHorarios("", X, 2, AnchoColumna - 7, LineaCelda.Alto - 1);
          libre->Enabled = false;
          EtiquetaCelda(f, d, p, l, RanurasCelda) = libre;
          TQRShape* fondo = CrearMarcoCeldaHorarios(X, 2, AnchoColumna - 7, LineaCelda.Alto - 1,
                                                    plat::clWhite, plat::bsSolid);
          fondo->Pen.Style = plat::psClear;
          // The line's fill must lie behind its labels or it would cover their text.
          fondo->SendToBack();
          MarcoLinea(f, d, p, l) = fondo;
        }
      }
    }
  }
}

bool TFormHorarios::HojaSuficiente() const {
  const double alto = QR.PaperLengthPx() - MmAPixeles(QR.Page.TopMargin) - MmAPixeles(QR.Page.BottomMargin);
  // Half a pixel of tolerance absorbs the rounding between millimetres and pixels.
  return NecesitaAncho <= DetailBand->Width() + 0.5 && NecesitaAlto <= alto + 0.5;
}

// The row's label: whole in its font, else shrunk to the legible floor,
// else at the floor over as many lines as it takes (the row as high as
// they are); a word wider than the column is cut, keeping what tells it
// from the other labels.
void TFormHorarios::EtiquetarFila() {
  TQRLabel* l = LabNombreST;
  const std::string t = TextoFila(Entidad);
  const TFuente f = QR.Font();
  // The one label serves all the rows, so what a long name left on it (smaller font, wrapping,
  // height) is undone first.
  l->ParentFont = false;
  l->SetFont(f);
  l->WordWrap = false;
  l->Caption = t;
  const double ancho = AnchoNombre - 4;
  l->SetBounds(0, 2, ancho, AltoNombre);
  AltoEtiquetaFila = AltoNombre;
  if (QR.TextWidth(f, t) <= ancho - 1) return;
  TFuente suelo = f;
  suelo.Tamano = std::min(f.Tamano, PuntosLegibles);
  if (QR.TextWidth(suelo, t) <= ancho - 1) return;  // the report shrinks it
  // Text is held in Windows-1252 but split as UTF-8, hence the conversion here and back again when
  // each line is measured.
  const std::vector<std::string> lineas = PartirTexto(QR.Metrica(), suelo, plat::Win1252AUtf8(t), ancho - 1);
  for (const std::string& x : lineas)
    if (QR.TextWidth(suelo, plat::Utf8AWin1252(x)) > ancho - 1) {
      // Wrapping cannot help a single word that is too wide, so the label stays on one line and is
      // shortened there.
      l->Caption = AjustarTexto(QR, f, t, ancho - 1, familiaFilas_).Texto;
      return;
    }
  l->SetFont(suelo);
  l->WordWrap = true;
  // Three lines of 12 pixels make 36. LlenarFila reads this height and makes the row at least 4
  // pixels higher.
  AltoEtiquetaFila = std::ceil(QR.TextHeight(suelo)) * static_cast<double>(lineas.size());
  l->Height = AltoEtiquetaFila;
}

// Worked out afresh on each call from PrimeraParte and FinParteAnterior, so changing those two
// moves headings and cells alike to the next part.
TOrigenParte TFormHorarios::Origen() const { return OrigenParte(Eje, PrimeraParte, FinParteAnterior); }

void TFormHorarios::CabeceraPaginaHorarios() {
  // Turned off first because a heading shown in the previous part may not belong to this one.
  for (TQRLabel* l : EtiquetasDia)
    if (l) l->Enabled = false;
  for (auto& f : EtiquetasPeriodo)
    for (TQRLabel* l : f)
      if (l) l->Enabled = false;
  if (!modelo_) return;
  const TOrigenParte o = Origen();
  if (o.X < 0) return;
  const double W = DetailBand->Width();
  const int dias = std::clamp(NumDias, 0, MaxDias);
  for (int d = 0; d < dias; ++d) {
    for (int p = Eje.PrimeraPos; p < 2 * modelo_->HoraHasta && p < PosicionesDia; p += Eje.Paso) {
      // Each column keeps its own labels, moved to where the part shows it.
      const int i = Eje.Indice(d, p);
      // Indices before the part's first column were printed in earlier parts.
      if (i < o.Indice || i >= IndicesEje) continue;
      const int f0 = Eje.Hay(0, i) ? 0 : 1;
      if (ColumnaEnPagina(Eje, o, f0, i, AnchoNombre, W) && EtiquetasDia[i]) {
        TQRLabel* l = EtiquetasDia[i];
        // The width is that of the period's own duration, less one pixel that separates it from
        // its neighbour.
        l->Width = Eje.AnchoPosicion[f0][i] - 1;
        l->Left = XEnPagina(Eje, o, f0, i, AnchoNombre);
        l->Enabled = true;
        l->Caption = " " + std::string(TextoCampo(NombresDias[d]));
      }
      for (int f = 0; f < NumMarcos; ++f) {
        if (!ColumnaEnPagina(Eje, o, f, i, AnchoNombre, W)) continue;
        if (TQRLabel* l = EtiquetasPeriodo[f][i]) {
          l->Width = Eje.AnchoPosicion[f][i] - 1;
          l->Left = XEnPagina(Eje, o, f, i, AnchoNombre);
          l->Enabled = true;
          l->Caption = TextoHoraMarco(f, p);
        }
        UltimaMostrada[f] = i;
      }
    }
  }
}

// ---- paging ----------------------------------------------------------------------

void TFormHorarios::QRAfterPrint(TQuickRep* qr) {
  // Gathers the notices for the user once the totals are known: more than one part, letters made
  // smaller, rows with lessons that did not fit. ConSinSitio counts printed rows, so a row that
  // overflows in two parts adds two.
  std::vector<std::string> avisos;
  if (Partes > 1)
    avisos.push_back(TextoConValores(
        Traducir("SSemanaEnPartes",
                 "La semana no cabe en el ancho de la página: se reparte en %1 partes, cada una con todas las filas y su cabecera."),
        {std::to_string(Partes)}));
  if (EscalaLetra < 1) avisos.push_back(AvisoCeldasEstrechadas(EscalaLetra));
  if (ConSinSitio > 0)
    avisos.push_back(TextoConValores(
        Traducir("SFilasSinSitio",
                 "Filas con clases que no caben en su celda (la celda dice cuántas, +N, y se listan bajo la fila): %1."),
        {std::to_string(ConSinSitio)}));
  qr->Aviso = UnirAvisos(avisos);
}

void TFormHorarios::QRBeforePrint(TQuickRep*, bool& imprimir) {
  imprimir = true;
  ConSinSitio = 0;
  ConContenido = false;
  // One before the first row, since QRNeedData advances before it looks. The resets let the same
  // form be printed again from the start.
  FilaActual = -1;
  ContadorFilas = 0;
  FinParteAnterior[0] = FinParteAnterior[1] = 0;
  UltimaMostrada[0] = UltimaMostrada[1] = 0;
  PrimeraParte = true;
  Partes = 1;
}

// Gives the last column the current part shows in each frame, -1 where it shows none, and returns
// false if the part has no column at all.
bool TFormHorarios::ColumnasDeParte(int32_t (&ultima)[NumMarcos]) const {
  ultima[0] = ultima[1] = -1;
  const TOrigenParte o = Origen();
  if (o.X < 0 || !modelo_) return false;
  const double W = DetailBand->Width();
  bool alguna = false;
  for (int i = 0; i < IndicesEje; ++i)
    for (int f = 0; f < NumMarcos; ++f)
      if (ColumnaEnPagina(Eje, o, f, i, AnchoNombre, W)) {
        ultima[f] = i;
        alguna = true;
      }
  return alguna;
}

// Goes through the rows and, when they run out, decides whether the week needs another part. If so
// it starts again at the first row, with the columns that follow those already printed.
void TFormHorarios::QRNeedData(TQuickRep*, bool& mas) {
  ++FilaActual;
  mas = FilaActual < static_cast<int32_t>(FilasTodos.size());
  if (mas) return;
  // The part's columns are worked out here, not taken from its header: a
  // part whose rows were all left out never began a page.
  int32_t ultima[NumMarcos];
  // Stopping when the part shows no column also prevents endless parts that never advance.
  if (FilasTodos.empty() || !ColumnasDeParte(ultima)) return;
  bool resta = false;
  for (int f = 0; f < NumMarcos; ++f) {
    // A frame that showed nothing stays where it was. In the first part that is -Paso, so that
    // adding the step gives index 0 again.
    if (ultima[f] < 0) ultima[f] = PrimeraParte ? -Eje.Paso : FinParteAnterior[f];
    resta |= Eje.Hay(f, ultima[f] + Eje.Paso);
  }
  if (!resta) return;
  FilaActual = 0;
  // Row numbers start again, so a range such as rows 3 to 5 picks the same rows in each part.
  ContadorFilas = 0;
  FinParteAnterior[0] = ultima[0];
  FinParteAnterior[1] = ultima[1];
  PrimeraParte = false;
  ++Partes;
  // Asked for after the part's state is updated, because the header of the new page reads it
  // through Origen().
  QR.NewPage();
  mas = true;
}

// ---- the rows ----------------------------------------------------------------------

bool TFormHorarios::EsDeEntidad(const TSesion& s) const { return SesionDeEntidad(Tipo, s, Entidad); }

bool TFormHorarios::VerMarco(int f) const { return VerMarcoImpreso(Marco, Tipo, f); }

void TFormHorarios::MarcasPreferencia() { MarcasPreferenciaEntidad(marcas_, Entidades, Entidad); }

// Out-of-range arguments give -1, the value for no session. LlenarFila counts on this when it
// looks at the position before the first one.
int32_t TFormHorarios::Celda(int capa, int d, int p) const {
  if (capa < 0 || capa >= CapasAula || d < 0 || d >= MaxDias || p < 0 || p >= PosicionesDia)
    return -1;
  return CeldasFila[capa][d * PosicionesDia + p];
}

void TFormHorarios::LlenarCeldasFila() {
  // Emptied first, as the positions the callback below does not write must not keep the previous
  // row's sessions.
  for (auto& capa : CeldasFila) std::fill(std::begin(capa), std::end(capa), -1);
  const int dias = std::clamp(NumDias, 0, MaxDias);
  for (int d = 0; d < dias; ++d)
    CeldasDelDia(&Entidades[Entidad], Tipo == HORARIO_AULAS, d,
                 [&](int capa, int q, int32_t x) { CeldasFila[capa][d * PosicionesDia + q] = x; });
}

// Places the cell's frame, labels and fills at page position x. It takes the height from the
// detail band, so LlenarFila must have set the row height before.
void TFormHorarios::ColocarCelda(int F, int d, int p, int32_t x, int32_t ancho) {
  TQRShape* celda = MarcoCelda(F, d, p);
  if (!celda) return;
  celda->Left = x;
  celda->Width = ancho;
  celda->Height = DetailBand->Height - 4;
  celda->Pen.Color = F == 1 ? plat::clMaroon : plat::clBlack;
  const double derecha = celda->Left + celda->Width, abajo = celda->Top + celda->Height;
  // Keeps the labels four pixels inside the cell's right and bottom edges. A label that starts
  // beyond them ends with size 0 rather than a negative one.
  auto recortar = [&](TQRPrintable* o) {
    if (o->Left + o->Width > derecha - 4) o->Width = std::max(0.0, derecha - 4 - o->Left);
    if (o->Top + o->Height > abajo - 4) o->Height = std::max(0.0, abajo - 4 - o->Top);
  };
  const int32_t al = LineaCelda.Alto;
  for (int l = 0; l < LineasObjetos(); ++l) {
    for (int k = 0; k < RanurasCelda; ++k) {
      TQRLabel* e = EtiquetaCelda(F, d, p, l, k);
      if (!e) continue;
      const TRectangulo& r = LineaCelda.Rect[k];
      e->SetBounds(std::trunc(r.Izquierda * EscalaAncho) + x, r.Arriba + al * l + 2,
                   std::trunc((r.Derecha - r.Izquierda) * EscalaAncho), r.Abajo - r.Arriba);
      recortar(e);
    }
    for (TQRPrintable* o : {static_cast<TQRPrintable*>(EtiquetaCelda(F, d, p, l, RanurasCelda)),
                            static_cast<TQRPrintable*>(MarcoLinea(F, d, p, l))}) {
      if (!o) continue;
      o->SetBounds(x + 2, al * l + 2, ancho - 4, al);
      if (o->Top + o->Height > abajo - 4) o->Height = std::max(0.0, abajo - 4 - o->Top);
    }
  }
}

double TFormHorarios::AltoFilaLineas(int lineas) const {
  // Every element of the last line whole, 4 pixels inside the cell.
  int32_t abajo = 0;
  for (int k = 0; k < RanurasCelda; ++k)
    if (modelo_ && !RanuraVacia(modelo_->CodigosCelda[k])) abajo = std::max(abajo, LineaCelda.Rect[k].Abajo);
  // The lowest field may reach below its line. With lines of 20 and a field ending at 22, three
  // lines need max(64, 40 + 22 + 6) = 68.
  return std::max<double>(lineas * LineaCelda.Alto + 4, LineaCelda.Alto * (lineas - 1) + abajo + 6);
}

// Reads the frame's current height, so it is meaningful after ColocarCelda has placed the cell. A
// cell without a frame has room for nothing.
int TFormHorarios::LineasQueCaben(int F, int d, int p) const {
  const TQRShape* celda = MarcoCelda(F, d, p);
  if (!celda) return 0;
  // A line whose elements the cell's edge would cut is no room for a lesson.
  const double abajo = celda->Top + celda->Height - 4;
  int c = 0;
  for (; c < LineasObjetos(); ++c) {
    const double arriba = LineaCelda.Alto * c + 2;
    bool cabe = arriba < abajo;
    for (int k = 0; k < RanurasCelda && cabe; ++k)
      if (EtiquetaCelda(F, d, p, c, k) && !RanuraVacia(modelo_->CodigosCelda[k]))
        cabe = LineaCelda.Rect[k].Abajo + LineaCelda.Alto * c + 2 <= abajo;
    if (!cabe) break;
  }
  return c;
}

TContextoElemento TFormHorarios::ContextoElemento(int dia, int linea, int pos) const {
  TContextoElemento c;
  c.Dia = dia;
  c.Linea = linea;
  c.Pos = pos;
  c.Acumular = Tipo == HORARIO_PROFES && modelo_ && modelo_->AcumularGrupos;
  c.Marcas = marcas_;
  // The slot's own length, and the next half hour's with half hours.
  c.Duracion = [pos] {
    int32_t n = LeerEnteroTexto(TextoCampo(FranjasMarco[0][pos].Duracion));
    if (MediasHoras && pos + 1 < PosicionesDia)
      n += LeerEnteroTexto(TextoCampo(FranjasMarco[0][pos + 1].Duracion));
    return n;
  };
  return c;
}

std::string TFormHorarios::TextoElementoFila(int codigo, int32_t sesion, int dia, int pos) const {
  return TextoElementoCelda(codigo, sesion, ContextoElemento(dia, 0, pos));
}

// Writes one session on one line of a cell and returns 1. It returns -1 for a session that is not
// the row's entity's, and -2 when the place is invalid or there is no session. A negative session
// writes the empty cell's preference mark. Cells must already be placed, as texts are fitted to
// the labels' trimmed widths.
int32_t TFormHorarios::TextoCeldaImpresaHorarios(int32_t sesion, int dia, int linea, int pos) {
  if (!modelo_ || dia < 0 || dia >= MaxDias || pos < 0 || pos >= PosicionesDia || linea < 0 ||
      linea >= LineasObjetos())
    return -2;
  const TModeloCelda& m = *modelo_;
  if (dia == NumDias - 1 && pos >= NumHoras * 2) return -2;
  if (Tipo == HORARIO_PROFES && m.AcumularGrupos && linea > 0) return -2;
  const TSesion* ses = sesion >= 0 && sesion < MaxSesiones ? &Sesiones[sesion] : nullptr;
  const int F = ses && ses->Marco < NumMarcos ? ses->Marco : 0;
  TQRShape* celda = MarcoCelda(F, dia, pos);
  const double derecha = celda ? celda->Left + celda->Width : 0;
  const double abajo = celda ? celda->Top + celda->Height : 0;
  // A label that starts outside the cell's frame is left off.
  auto cabe = [&](const TQRLabel* l) { return celda && l->Left < derecha && l->Top < abajo; };
  if (!ses) {
    if (TQRShape* fondo = MarcoLinea(0, dia, pos, 0)) {
      // Fill first, labels after: each is brought to the front in turn, and the other order would
      // hide the mark.
      fondo->Brush = {plat::clWhite, plat::bsSolid};
      fondo->Enabled = true;
      fondo->BringToFront();
    }
    for (int k = 0; k < RanurasCelda; ++k) {
      TQRLabel* l = EtiquetaCelda(0, dia, pos, 0, k);
      if (!l || NumeroElementoCelda(m.CodigosCelda[k]) != EL_PREF || !cabe(l)) continue;
      const int slot = dia * NumHoras * 2 + pos;
      l->SetFontColor(plat::clBlack);
      // The marks are indexed by day and half hour: with 12 hours a day, day 1 and position 3 read
      // entry 27.
      l->Caption = slot < PosicionesSemana ? std::string(1, marcas_[slot]) : "";
      l->Enabled = true;
      l->BringToFront();
    }
    return -2;
  }
  if (!EsDeEntidad(*ses)) return -1;
  const bool asig = ses->Asig >= 0 && ses->Asig < NumNomAsig;
  if (TQRShape* fondo = MarcoLinea(F, dia, pos, linea))
    MostrarFondoLinea(fondo, *ses, ImpresionEnColorHorarios && asig);
  const TContextoElemento c = ContextoElemento(dia, linea, pos);
  for (int k = 0; k < RanurasCelda; ++k) {
    TQRLabel* l = EtiquetaCelda(F, dia, pos, linea, k);
    // A slot whose code is shorter than two characters holds no element.
    if (!l || TextoCampo(m.CodigosCelda[k]).size() < 2 || !cabe(l)) continue;
    const int codigo = NumeroElementoCelda(m.CodigosCelda[k]);
    // A draft keeps the subject's fill but writes black, which must still
    // read on it.
    const bool fondo = ImpresionEnColorHorarios && asig;
    l->SetFontColor(fondo ? ColorLetraCelda(*ses, true, !m.Borrador) : plat::clBlack);
    if (codigo == EL_HORD) {
      l->Caption.clear();
    } else {
      // Too wide: shrunk to the legible floor, then cut keeping what tells
      // it from the school's other codes.
      auto f = familias_.find(codigo);
      // The codes of a kind are gathered once and kept for the whole report, as this runs for each
      // label of each lesson.
      if (f == familias_.end()) f = familias_.emplace(codigo, FamiliaElemento(codigo)).first;
      const TTextoAjustado a = AjustarTexto(QR, l->Font(), TextoElementoCelda(codigo, sesion, c), l->Width, f->second);
      if (a.Fuente.Tamano != l->Font().Tamano) {
        // Called before the font changes, while the label still has the one it was built with.
        Guardar(l);
        l->SetFont(a.Fuente);
      }
      l->Caption = a.Texto;
    }
    l->Enabled = true;
    l->BringToFront();
  }
  return 1;
}

// Prepares one row. The list of unplaced lessons is emptied before the early returns, so a skipped
// row cannot show those of the row before.
void TFormHorarios::DetailBandBeforePrint(TQRBand*, bool& imprimir) {
  imprimir = false;
  SinSitio.clear();
  LineaSinSitio = 0;
  // Counted before the selection is tested, so that the range refers to positions in the full list
  // of rows.
  ++ContadorFilas;
  if (!modelo_ || !Entidades || FilaActual < 0 || FilaActual >= static_cast<int32_t>(FilasTodos.size()))
    return;
  // A part without a column to show prints no row.
  int32_t ultima[NumMarcos];
  if (!ColumnasDeParte(ultima)) return;
  Entidad = FilasTodos[FilaActual];
  if (!FilaSeleccionada(Tipo, Entidades[Entidad], ContadorFilas)) return;
  imprimir = true;
  // The order matters: the label gives the minimum row height, the old cells are turned off, and
  // marks and sessions are loaded before LlenarFila reads them.
  EtiquetarFila();
  ApagarRejilla();
  MarcasPreferencia();
  LlenarCeldasFila();
  LlenarFila();
  ConSinSitio += SinSitio.empty() ? 0 : 1;
}

void TFormHorarios::SubDetailSinSitioNeedData(TQRSubDetail*, bool& mas) {
  // Only tests for a pending line; SubDetailSinSitioBeforePrint is what moves on to the next one.
  mas = LineaSinSitio < static_cast<int32_t>(SinSitio.size());
}

void TFormHorarios::SubDetailSinSitioBeforePrint(TQRBand* banda, bool& imprimir) {
  imprimir = LineaSinSitio < static_cast<int32_t>(SinSitio.size());
  if (!imprimir) return;
  // Whole, over more lines where the page is narrow: it names a lesson
  // that shows nowhere else. The band holds its lines whole, at a page's
  // foot as elsewhere.
  const double alto = std::ceil(AltoNombre);
  // Starts where the grid does, clear of the column of row labels.
  EtiquetaSinSitio->SetBounds(AnchoNombre, 0, std::max(0.0, banda->Width() - AnchoNombre), alto);
  banda->Height =
      alto * EscribirLineaLista(EtiquetaSinSitio, QR.Font(), SinSitio[LineaSinSitio++], EtiquetaSinSitio->Width, alto);
}

void TFormHorarios::LlenarFila() {
  // Goes over the row twice: first to find the fullest cell and fix the row's height, then to
  // place and write the cells, which depend on that height.
  const TModeloCelda& m = *modelo_;
  const TOrigenParte o = Origen();
  const double W = DetailBand->Width();
  const int32_t anchoNombre = static_cast<int32_t>(AnchoNombre);
  const int s = Eje.Paso;
  const bool dosMarcos = Eje.Participa[1];
  const bool acumular = Tipo == HORARIO_PROFES && m.AcumularGrupos;
  const int dias = std::clamp(NumDias, 0, MaxDias);
  auto slot = [](int d, int q) { return d * NumHoras * 2 + q; };
  // Place of a session within its lesson: 0 opens it, larger values continue it, -1 stands for no
  // session.
  auto leccion = [](int32_t x) { return x >= 0 ? Sesiones[x].PosicionLeccion : int16_t(-1); };
  // The free text of a cell written in frame F, -1 none.
  auto textoDe = [&](int F, int d, int p) {
    const int32_t I = BuscarTextoLibre(d, p, Entidades, Entidad);
    // When frames are not in use, free text belongs to frame 0.
    const int J = I >= 0 && UsarMarcos ? MarcoTextoLibre(TextosLibres[I]) : 0;
    if (I < 0 || J != F || (dosMarcos && Tipo != HORARIO_GRUPOS && !VerMarco(J))) return -1;
    return I;
  };
  // The lessons of a cell, each ring walked once, and its free text.
  auto contenido = [&](int F, int d, int p) {
    TContenidoCelda c;
    if (Tipo == HORARIO_GRUPOS) {
      const int32_t h = Celda(F, d, p);
      if (h >= 0 && Sesiones[h].Marco == F)
        LeccionesAnillo(Tipo, Entidad, h, slot(d, p), acumular, c.Sesiones);
    } else {
      for (int v = 0; v < CapasAula; ++v) {
        const int32_t h = Celda(v, d, p);
        if (h < 0) continue;
        if (dosMarcos ? (VerMarco(F) && Sesiones[h].Marco != F) : Sesiones[h].Marco != F) continue;
        if (dosMarcos && !VerMarco(Sesiones[h].Marco)) continue;
        LeccionesAnillo(Tipo, Entidad, h, slot(d, p), acumular, c.Sesiones);
      }
    }
    if (const int32_t t = textoDe(F, d, p); t >= 0) c.LineasTexto = LineasTextoLibre(TextosLibres[t]);
    return c;
  };
  // The row as high as its fullest cell needs, as far as a page holds.
  int lineas = std::clamp<int>(m.LineasCelda, 1, LineasCeldaMax);
  for (int d = 0; d < dias; ++d)
    for (int p = Eje.PrimeraPos; p < 2 * m.HoraHasta && p < PosicionesDia; p += s)
      for (int F = 0; F < NumMarcos; ++F)
        if (Eje.Hay(F, Eje.Indice(d, p))) lineas = std::max(lineas, contenido(F, d, p).Lineas());
  // Limited to what a page holds; lessons beyond that go to the list under the row.
  lineas = std::clamp(lineas, 1, std::max(1, LineasPagina));
  // Set before any cell is placed, since ColocarCelda copies it. The row label may need more
  // height than the lessons.
  DetailBand->Height = std::max(std::trunc(AltoFilaLineas(lineas) + 3), std::ceil(AltoEtiquetaFila + 4));
  for (int d = 0; d < dias; ++d) {
    for (int p = Eje.PrimeraPos; p < 2 * m.HoraHasta && p < PosicionesDia; p += s) {
      const int i = Eje.Indice(d, p);
      for (int F = 0; F < NumMarcos; ++F) {
        if (!Eje.Hay(F, i)) continue;
        const int32_t I = textoDe(F, d, p);
        const bool textoAqui = I >= 0;
        // The session of the cell.
        int32_t K = Celda(F, d, p);
        if (dosMarcos && Tipo == HORARIO_AULAS) {
          K = -1;
          if (VerMarco(F))
            for (int capa = 0; capa < CapasAula && K < 0; ++capa) {
              const int32_t x = Celda(capa, d, p);
              if (x >= 0 && Sesiones[x].Marco == F) K = x;
            }
        } else if (dosMarcos && Tipo == HORARIO_PROFES) {
          K = VerMarco(F) ? Celda(F, d, p) : -1;
        } else if (Tipo == HORARIO_AULAS) {
          K = Celda(0, d, p);
        }
        const int32_t x = XEnPagina(Eje, o, F, i, AnchoNombre);
        // Left of the label column are the periods printed in earlier parts; beyond W, those of
        // later ones.
        if (x < anchoNombre || x > W) continue;
        int32_t ancho = Eje.AnchoPosicion[F][i] - 1;
        int fin = p;  // the last position the cell stands over
        // A classroom's cell widens where all its layers go on.
        auto sigue = [&](int a, int b) {
          return Tipo != HORARIO_AULAS ||
                 AulaSigue([&](int capa, int q) { return Celda(capa, d, q); }, F, dosMarcos, a, b, slot(d, a),
                           slot(d, b), Entidad);
        };
        if (!m.RepetirEnCeldas && K >= 0) {
          // A cell is opened at the start of a lesson, and also at the first column of the page,
          // so that a lesson cut by the change of part goes on in the next.
          if (leccion(K) == 0 || x == anchoNombre) {
            // Widened over the following positions of the same lesson, as
            // far as the page goes.
            for (int q = p; q + s < 2 * m.HoraHasta && q + s < PosicionesDia; q += s) {
              const int32_t a = Celda(F, d, q), b = Celda(F, d, q + s);
              // Widening stops at an empty position, a new lesson, different contents or, for
              // classrooms, a layer that does not go on.
              if (b < 0 || leccion(b) == 0 ||
                  !CeldasIgualesEntidad(a, b, slot(d, p), slot(d, q + s), Entidades, Entidad) ||
                  !sigue(q, q + s))
                break;
              const int j = Eje.Indice(d, q + s);
              if (!Eje.Hay(F, j)) break;
              const int32_t derecha = XEnPagina(Eje, o, F, j, AnchoNombre) + Eje.AnchoPosicion[F][j] - 1;
              if (derecha > W) break;
              // From the first column's left edge to the last one's right edge, breaks between
              // them included. Three equal positions 4, 6 and 8 make one cell with fin = 8.
              ancho = derecha - x;
              fin = q + s;
            }
          } else if (leccion(K) > 0 &&
                     CeldasIgualesEntidad(K, Celda(F, d, p - s), slot(d, p), slot(d, p - s),
                                          Entidades, Entidad) &&
                     sigue(p - s, p)) {
            continue;  // inside the widened cell of an earlier position
          }
        }
        // A cell that would cross the right edge is not printed in this part.
        if (x + ancho > W) continue;
        ColocarCelda(F, d, p, x, ancho);
        // The empty-cell mark, unless a frame-1 cell of the row overlaps it.
        if (F == 0) {
          bool marca = true;
          if (dosMarcos) {
            for (int R = Eje.PrimeraPos; R < 2 * m.HoraHasta && R < PosicionesDia && marca; R += s) {
              // Only periods of frame 1 that overlap this one in time can take away its mark.
              if (!SolapanPosiciones(0, p, 1, R)) continue;
              int32_t otra = -1;
              if (Tipo == HORARIO_AULAS) {
                for (int capa = 0; capa < CapasAula && otra < 0; ++capa) {
                  const int32_t y = Celda(capa, d, R);
                  if (y >= 0 && VerMarco(Sesiones[y].Marco)) otra = y;
                }
              } else if (Tipo == HORARIO_PROFES) {
                otra = Marco.VerMarco1Prof ? Celda(1, d, R) : -1;
              } else {
                otra = Celda(1, d, R);
              }
              const int32_t t = BuscarTextoLibre(d, R, Entidades, Entidad);
              const bool texto1 = t >= 0 && MarcoTextoLibre(TextosLibres[t]) == 1 &&
                                  (Tipo == HORARIO_GRUPOS || VerMarco(1));
              if (otra >= 0 || texto1) marca = false;
            }
          }
          if (marca) {
            // The frame is turned on even with no lesson, so an empty period still shows as a box
            // with its preference mark.
            if (TQRShape* c = MarcoCelda(0, d, p)) c->Enabled = true;
            TextoCeldaImpresaHorarios(-1, d, 0, p);
          }
        }
        if (K < 0 && !textoAqui) continue;
        // MostrarHorariosResumen uses this after Prepare to tell a report with something in it
        // from an empty grid.
        ConContenido = true;
        if (TQRShape* c = MarcoCelda(F, d, p)) c->Enabled = true;
        // The sessions, one per cell line, then the free text below them;
        // what finds no line is counted on the last one and listed.
        EscribirCelda(
            F, d, p, fin, contenido(F, d, p), LineasQueCaben(F, d, p), textoAqui ? &TextosLibres[I] : nullptr,
            [&](int32_t k, int linea) { return TextoCeldaImpresaHorarios(k, d, linea, p); },
            [&](int32_t k) {
              // The list under the row uses the model's own elements, less the preference mark and
              // EL_HORD, which come back empty.
              return LineaDeTextos(m, [&](int codigo) {
                return codigo == EL_PREF || codigo == EL_HORD ? std::string() : TextoElementoFila(codigo, k, d, p);
              });
            },
            SinSitio);
      }
    }
  }
}

// ---- the entries ---------------------------------------------------------------------

std::vector<int32_t> FilasPorDefecto(int tipo) {
  std::vector<int32_t> r;
  TEntidad* arr = EntidadesTipo(tipo);
  const int n = NumEntidades(arr);
  for (int32_t e = 0; e < n; ++e) {
    if (arr[e].Id == NINGUNO) continue;
    if (tipo != HORARIO_GRUPOS && TextoCampo(arr[e].Abrev) == "*") continue;
    r.push_back(e);
  }
  return r;
}

namespace {

// Builds a form ready for Prepare. It returns null in two cases: a logo error, shown here, or a
// sheet too small, whose reason goes to RechazarImpresion so that the caller can tell them apart.
// ModeloHorarios must not be null.
std::unique_ptr<TFormHorarios> CrearResumen(int tipo, std::vector<int32_t> filas,
                                            const TMarcoImpresion& marco) {
  // Without a data module the folder is left empty.
  const std::string dir = DataMod ? DataMod->DirPrograma().string() : std::string();
  auto form = std::make_unique<TFormHorarios>(dir);
  if (!form->ErrorLogo.empty()) {
    Mensaje(plat::Utf8AWin1252(form->ErrorLogo), TitulosMensaje[0], 0x10);
    return nullptr;
  }
  // Before the page is built, because the width of the label column comes from the entities set
  // here.
  form->PrepararTipo(tipo, std::move(filas), marco);
  plat::ui().RelojArena(true);
  form->ConstruirPaginaHorarios(*ModeloHorarios);
  plat::ui().RelojArena(false);
  if (!form->HojaSuficiente()) {
    // Not one period of the week reads on the sheet beside the row labels.
    const TQuickRep& qr = form->QR;
    const double alto = qr.PaperLengthPx() - MmAPixeles(qr.Page.TopMargin) - MmAPixeles(qr.Page.BottomMargin);
    const double ancho = form->DetailBand->Width();
    RechazarImpresion(MotivoHojaPequena(PixelesAMm(ancho), PixelesAMm(alto), PixelesAMm(form->NecesitaAncho),
                                        PixelesAMm(form->NecesitaAlto)));
    return nullptr;
  }
  return form;
}

}  // namespace

TVistaHorarios MostrarHorariosResumen(int tipo, std::vector<int32_t> filas,
                                      const TMarcoImpresion& marco) {
  // Clears the reason of an earlier print; otherwise a logo failure below would be reported as a
  // refusal.
  RechazarImpresion({});
  if (tipo < HORARIO_PROFES || tipo > HORARIO_AULAS || !ModeloHorarios) return TVistaHorarios::Fallo;
  auto form = CrearResumen(tipo, std::move(filas), marco);
  if (!form) return RechazoImpresion().empty() ? TVistaHorarios::Fallo : TVistaHorarios::Rechazada;
  // The document belongs to the form's report and ConContenido is filled while it is prepared, so
  // this comes before the result is decided. The form itself lives until this function returns.
  const TDocumento& doc = form->QR.Prepare();
  const TVistaHorarios r = ContenidoVista(doc, form->ConContenido);
  if (r == TVistaHorarios::Mostrada) form->QR.Preview();
  return r;
}

bool ExportarHorariosPdf(int tipo, const std::vector<int32_t>& filas, const std::string& archivo,
                         TResultadoResumen* resultado) {
  RechazarImpresion({});
  if (tipo < HORARIO_PROFES || tipo > HORARIO_AULAS) return false;
  // The PDF prints the rows it is given, so a selection left by an earlier print must not filter
  // them.
  ReiniciarSeleccionResumen();
  ModeloHorarios = ModeloEnUso(tipo);
  if (!ModeloHorarios) return false;
  // Bit 2 of the model's colour bits turns colour on: a value of 3 gives 1, a value of 1 gives 0.
  ImpresionEnColorHorarios = (ModeloHorarios->BitsColor & 2) ? 1 : 0;
  TMarcoImpresion marco;
  marco.TipoHorario = marco.Pestana = tipo;
  auto form = CrearResumen(tipo, filas, marco);
  if (!form) return false;
  const TDocumento& doc = form->QR.Prepare();
  // Filled after Prepare, when parts and pages are known, and before the export, so the counts are
  // there even if writing the file fails. Filas counts the rows accepted by PrepararTipo.
  if (resultado) {
    resultado->Filas = static_cast<int>(form->FilasTodos.size());
    resultado->Partes = form->Partes;
    resultado->Paginas = static_cast<int>(doc.Paginas.size());
  }
  return form->QR.ExportToFilter(TQRPDFDocumentFilter{archivo});
}
