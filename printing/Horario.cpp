#include "printing/Horario.h"
#include "printing/AjusteCelda.h"
#include "printing/InformeComun.h"
#include "printing/TextoCelda.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <filesystem>
#include <limits>
#include <map>

#include "model/K.h"
#include "model/Soluc2.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/Configuracion.h"
#include "storage/Tablas.h"
#include "storage/modulo.h"

using namespace plat::informe;
using plat::TextoCampo;

int32_t ContadorHorarios = 0;
int32_t SoloHorarioActual = 0;
int32_t HorarioDesde = 0, HorarioHasta = 0;
char ListaAbrevHorarios[TamListaHorarios] = {};
char DepartamentoHorarios[TamListaHorarios] = {};
char AbrevHorarioActual[20] = {};
int32_t ImpresionEnColor = 0;
TModeloCelda* ModeloImpresion = nullptr;
TFormHorario* FormHorario = nullptr;

void ReiniciarSeleccionHorarios() {
  ContadorHorarios = SoloHorarioActual = HorarioDesde = HorarioHasta = 0;
  ListaAbrevHorarios[0] = DepartamentoHorarios[0] = 0;
}

bool PonerListaAbrevHorarios(std::string_view escrita) {
  return CopiarSeleccion(ListaAbrevHorarios, ListaEntreComas(escrita));
}

bool PonerDepartamentoHorarios(std::string_view escrito) {
  return CopiarSeleccion(DepartamentoHorarios, SinBlancosFinal(escrito));
}

TEntidad* EntidadesTipo(int tipo) {
  switch (tipo) {
    case HORARIO_PROF: case HORARIO_PROFES: return Profes;
    case HORARIO_GRUPO: case HORARIO_GRUPOS: return Grupos;
    case HORARIO_AULA: case HORARIO_AULAS: return Aulas;
    default: return nullptr;
  }
}

namespace {

constexpr TColor kPlata = plat::RGB(192, 192, 192);

std::string TextoHora(int n, int q) { return TextoHoraMarco(n, q); }
int LeerEntero(std::string_view t) { return LeerEnteroTexto(t); }

}  // namespace

// ---- the form -----------------------------------------------------------------

TFormHorario::TFormHorario(const std::string& dirPrograma) : datos_(Tabla) {
  FormHorario = this;
  QR.ReportTitle = "Horarios";
  // A selection that matches no timetable gives no page rather than a
  // blank one.
  QR.PrintIfEmpty = false;
  QR.Options.FirstPageHeader = true;
  QR.Options.LastPageFooter = true;
  DetailBand = QR.CrearBanda(TQRBandType::rbDetail);
  DetailBand->Name = "DetailBand";
  SubDetailBand = QR.CrearSubDetail();
  SubDetailBand->Name = "SubDetailBand";
  SubDetailBand->PrintIfEmpty = true;
  QRSubDetail1 = QR.CrearPie(SubDetailBand);
  QRSubDetail1->Name = "QRSubDetail1";
  QRSubDetail1->Height = 17;
  QR.DataSet = &datos_;

  auto etiqueta = [&](const char* nombre, const char* texto, double x, double y) {
    auto* l = QR.Crear<TQRLabel>(DetailBand);
    l->Name = nombre;
    l->Caption = texto;
    l->SetBounds(x, y, 100, 17);
    return l;
  };
  TFuente arial = FuenteInforme();
  LabTitulo = etiqueta("LabTitulo", "", 70, 20);
  LabTitulo->SetFont(arial);
  LabCentro = etiqueta("LabCentro", "", 190, 0);
  LabCentro->SetFont(TFuente{"Arial", 10, plat::fsBold, plat::clBlack});
  LabMorbelan = etiqueta("LabMorbelan", "Morbelan E19", 80, 1);
  LabMorbelan->SetFont(TFuente{"Arial", 8, 0, plat::clBlack});
  LabTutor = etiqueta("LabTutor", "tutor", 70, 60);
  LabDepart = etiqueta("LabDepart", "depart", 70, 60);
  LabFecha = etiqueta("LabFecha", "Fecha", 360, 20);
  LabFecha->SetFont(TFuente{"Arial", 10, plat::fsBold, plat::clBlack});
  QRSysData1 = QR.Crear<TQRSysData>(DetailBand);
  QRSysData1->Name = "QRSysData1";
  QRSysData1->Data = TQRSysDataType::qrsPageNumber;
  QRSysData1->Text = "P.: ";
  QRSysData1->SetBounds(270, 20, 80, 17);
  QRSysData2 = QR.Crear<TQRSysData>(DetailBand);
  QRSysData2->Name = "QRSysData2";
  QRSysData2->Data = TQRSysDataType::qrsDetailNo;
  QRSysData2->Text = "N\xBA ";
  QRSysData2->SetBounds(70, 40, 50, 17);
  ExprAbrev = QR.Crear<TQRDBText>(DetailBand);
  ExprAbrev->Name = "ExprAbrev";
  ExprAbrev->DataSet = &datos_;
  ExprAbrev->DataField = "ABREV";
  ExprNombre = QR.Crear<TQRDBText>(DetailBand);
  ExprNombre->Name = "ExprNombre";
  ExprNombre->DataSet = &datos_;
  ExprNombre->DataField = "NOMBRE";
  ExprTNCG = QR.Crear<TQRExpr>(DetailBand);
  ExprTNCG->Name = "ExprTNCG";
  ExprTNCG->Expression = [this] {
    return UnirPartesGrupo({datos_.Campo("TURNO"), datos_.Campo("NIVEL"), datos_.Campo("CURSO"),
                            datos_.Campo("GRUPO")});
  };
  for (int i = 0; i < 4; ++i) {
    QRImages[i] = QR.Crear<TQRImage>(DetailBand);
    QRImages[i]->Name = "QRImage" + std::to_string(i + 1);
    QRImages[i]->Stretch = true;
  }
  MemoComent = QR.Crear<TQRMemo>(SubDetailBand);
  MemoComent->Name = "MemoComent";
  MemoComent->SetFont(arial);
  MemoComent->Enabled = false;

  QR.BeforePrint = [this](TQuickRep* q, bool& p) { QRBeforePrint(q, p); };
  QR.AfterPreview = [this](TQuickRep* q) { QRAfterPreview(q); };
  QR.AfterPrint = [this](TQuickRep* q) { QRAfterPrint(q); };
  DetailBand->BeforePrint = [this](TQRBand* b, bool& p) { DetailBandBeforePrint(b, p); };
  SubDetailBand->OnNeedData = [this](TQRSubDetail* b, bool& m) { SubDetailBandNeedData(b, m); };
  SubDetailBand->BeforePrint = [this](TQRBand* b, bool& p) { SubDetailBandBeforePrint(b, p); };

  // Page set-up. The model's width and height already describe the page
  // as printed, so the report stays portrait.
  modelo_ = ModeloImpresion;
  if (modelo_) {
    const TModeloCelda& m = *modelo_;
    QR.Page.Columns = m.Columnas < 1 ? 1 : m.Columnas;
    QR.Page.ColumnSpace = m.Columnas > 1 ? 5.0 : 0.0;
    PonerHojaDelModelo(QR.Page, m);
  }
  ErrorLogo = CargarLogosHorario(QRImages, dirPrograma);
  ComentarioImpreso = false;
  LineaLeyenda = 0;
}

TFormHorario::~TFormHorario() {
  Tabla.Close();
  tablaTutores_.Close();
  if (FormHorario == this) FormHorario = nullptr;
}

void TFormHorario::PrepararTipo(int tipo, const TMarcoImpresion& marco, const std::string& indice) {
  Tipo = tipo;
  Marco = marco;
  Entidades = EntidadesTipo(tipo);
  const char* archivo = tipo == HORARIO_PROF ? "PROF.DBF" : tipo == HORARIO_GRUPO ? "GRUP.DBF"
                                                                                  : "AULA.DBF";
  PrepararTablaTalvex(Tabla, archivo, indice);
  if (tipo == HORARIO_GRUPO) ExprNombre->DataField = "DESCRIP";
  const char* abrev = marco.AbrevActual.c_str();
  plat::CopiarCampo(AbrevHorarioActual, abrev);
}

// With two time frames a teacher or classroom prints the frames its
// solution frame shows; without them, every frame.
bool TFormHorario::MarcoVisible(int n) const {
  return !UsarMarcos || VerMarcoImpreso(Marco, Tipo, n);
}

int TFormHorario::Paso() const { return MediasHoras ? 1 : 2; }

int32_t TFormHorario::Fila(const int32_t (&t)[NumMarcos][PosicionesDia], int n, int q) const {
  if (n < 0 || n >= NumMarcos || q < 0 || q >= PosicionesDia) return -1;
  return t[n][q];
}

TQRLabel* TFormHorario::CrearEtiquetaInforme(const std::string& texto, double izq, double arriba,
                                             double ancho, double alto, int banda,
                                             double derecha) {
  TQRLabel* l = CrearEtiquetaRejilla(QR, banda == 1 ? DetailBand : SubDetailBand, texto, izq,
                                     arriba, ancho, alto);
  if (derecha < izq) {
    l->Enabled = false;
    l->Width = 0;
  } else if (derecha < izq + ancho) {
    l->Width = derecha - izq;
  }
  return l;
}

TQRShape* TFormHorario::CrearMarcoCelda(double izq, double arriba, double ancho, double alto,
                                        TColor color, plat::TBrushStyle estilo) {
  return CrearMarcoRejilla(QR, DetailBand, modelo_, izq, arriba, ancho, alto, color, estilo);
}

// ---- the page builder -------------------------------------------------------------

void TFormHorario::ConstruirPaginaHorario(TModeloCelda& m) {
  modelo_ = &m;
  AltoCabeceraHoja = m.AltoCabecera;
  TFuente* fuentes = FuentesDe(m);
  auto fuente = [&](int ranura) { return fuentes ? fuentes[ranura] : FuentePlantilla(); };
  // The period range, written back into the model.
  if (m.HoraHasta > NumHoras) m.HoraHasta = NumHoras;
  if (m.HoraDesde < 1) m.HoraDesde = 1;
  const int lineas = std::clamp<int>(m.LineasCelda, 1, LineasCeldaMax);

  TFuente informe = fuente(FUENTE_OTROS);
  if (!ImpresionEnColor || m.Borrador) informe.Color = plat::clBlack;
  QR.SetFont(informe);

  // What each field may be taken for, for a cut to keep apart.
  for (int k = 0; k < RanurasCelda; ++k)
    familias_[k] = RanuraVacia(m.CodigosCelda[k]) ? std::vector<std::string>{}
                                                  : FamiliaElemento(NumeroElementoCelda(m.CodigosCelda[k]));
  // Each field as wide and high as the longest text it prints.
  LineaCelda = AjustarLineaCelda(
      m, MedirTextosCelda(m, Tipo == HORARIO_PROF && m.AcumularGrupos, QR));
  AltoTextoListados = QR.TextHeight(fuente(FUENTE_LISTADOS)) + 2;
  AnchoLetraListados = QR.TextWidth(fuente(FUENTE_LISTADOS), "O");
  AltoFilaDias = QR.TextHeight(fuente(FUENTE_FILA0)) + 2;
  AltoCelda = lineas * LineaCelda.Alto + 4;
  AnchoCelda = LineaCelda.Ancho + 4;
  AnchoColumna = static_cast<int>(QR.ColumnWidthPx());
  const double W = AnchoColumna;
  // A usual period is one cell high, so that its last line prints.
  EscalaHorario = AltoCelda / MinutosCelda();

  const int s = Paso();
  const int posDia = std::min(PosicionesDia, 2 * NumHoras);
  for (auto& f : InicioBase) std::fill(std::begin(f), std::end(f), -1);
  for (auto& f : AltoBase) std::fill(std::begin(f), std::end(f), -1);
  double extra = 0;
  for (int n = 0; n < NumMarcos; ++n) {
    if (!MarcoParticipa(n)) continue;
    for (int q = 0; q < posDia; q += s) {
      InicioBase[n][q] = PixelesDeMinutos(EscalaHorario, FranjasMarco[n][q].InicioMin) + static_cast<int32_t>(extra);
      AltoBase[n][q] = PixelesDeMinutos(EscalaHorario, FranjasMarco[n][q].DuracionMin);
      if (AltoBase[n][q] < LineaCelda.Alto) {
        extra += LineaCelda.Alto - AltoBase[n][q];
        AltoBase[n][q] = LineaCelda.Alto;
      }
    }
  }
  // Breaks of whole hours common to every frame shrink below one hour.
  const int H = static_cast<int>(EscalaHorario * 60);
  for (int q = 0; q < posDia - s; q += s) {
    int hueco = 100000;
    for (int n = 0; n < NumMarcos; ++n)
      if (MarcoParticipa(n))
        hueco = std::min(hueco, InicioBase[n][q + s] - InicioBase[n][q] - AltoBase[n][q]);
    // Whole hours counted on the exact hour, not the truncated one: with a
    // scale of 52/55 a break of 1 h 59 min would count two.
    const int veces = H > 0 ? static_cast<int>(hueco / (EscalaHorario * 60)) : 0;
    if (veces >= 1)
      for (int n = 0; n < NumMarcos; ++n)
        if (MarcoParticipa(n))
          for (int r = q; r < posDia - s; r += s) InicioBase[n][r + s] -= veces * H;
  }
  std::copy(&InicioBase[0][0], &InicioBase[0][0] + NumMarcos * PosicionesDia, &InicioFila[0][0]);
  std::copy(&AltoBase[0][0], &AltoBase[0][0] + NumMarcos * PosicionesDia, &AltoFila[0][0]);

  // The hour column, as wide as its labels in their font.
  const int p0 = 2 * (m.HoraDesde - 1);
  double ancho[NumMarcos] = {10, 10};
  auto columnaHoras = [&](const TFuente& f) {
    for (int n = 0; n < NumMarcos; ++n) {
      ancho[n] = 10;
      if (!MarcoParticipa(n)) continue;
      for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s) {
        std::string t(TextoCampo(FranjasMarco[n][q].Texto));
        if (t.empty()) t = "00:00-00:00";
        ancho[n] = std::max(ancho[n], QR.TextWidth(f, t) + 1);
      }
    }
    AnchoColumnaHoras = ancho[0] + 4 + (MarcoParticipa(1) ? ancho[1] + 2 : 0);
    if (m.OcultarColumnaHoras) AnchoColumnaHoras = 0;
  };
  TFuente fuenteHoras = fuente(FUENTE_COLUMNA0), fuenteDias = fuente(FUENTE_FILA0);
  columnaHoras(fuenteHoras);
  // The day columns share the width the page column leaves. Cells with room
  // to spare widen, the elements keeping their places in proportion; cells
  // wider than their share narrow to it, their fonts with them down to the
  // legible floor, so that no day runs off the page. The headings shrink
  // with the cells, and the hour column with its labels.
  const int dias = std::clamp(NumDias, 1, MaxDias);
  auto repartir = [&] { return std::max(1.0, std::trunc((W - AnchoColumnaHoras - 2) / dias)); };
  double repartido = repartir();
  TEscalaAncho escala = EscalaAnchoCelda(m, LineaCelda, repartido);
  if (escala.Letra < 1) {
    // Cells too narrow even at the floor: the headings go down to it too.
    const double letra = escala.Campos < escala.Letra ? 0 : escala.Letra;
    fuenteHoras = FuenteEscalada(fuenteHoras, letra);
    fuenteDias = FuenteEscalada(fuenteDias, letra);
    columnaHoras(fuenteHoras);
    repartido = repartir();
    escala = EscalaAnchoCelda(m, LineaCelda, repartido);
  }
  EscalaAncho = escala.Campos;
  EscalaLetra = escala.Letra;
  AnchoCelda = repartido;
  // Objects for as many lines as the fullest cell needs; in cells narrowed
  // below their fields a lesson may take two.
  const int objetos = std::max(lineas, MaxLineasNecesarias());
  VaciarRejilla(EscalaAncho < 1 ? std::min(LineasObjetosMax, 2 * objetos) : objetos);

  // Header items.
  const TObjetoPagina elementos[] = {
      {"ZQV", LabMorbelan, false}, {"Cen", LabCentro, false},   {"Tit", LabTitulo, false},
      {"Pag", QRSysData1, false},  {"Num", QRSysData2, false},  {"Abr", ExprAbrev, false},
      {"Nom", ExprNombre, false},  {"TNCG", ExprTNCG, false},   {"Dep", LabDepart, false},
      {"Tut", LabTutor, false},    {"Log1", QRImages[0], true}, {"Log2", QRImages[1], true},
      {"Log3", QRImages[2], true}, {"Log4", QRImages[3], true}, {"Fech", LabFecha, false}};
  ColocarElementosPagina(QR, m, elementos, W);
  for (TQRPrintable* o : {static_cast<TQRPrintable*>(LabMorbelan), static_cast<TQRPrintable*>(LabCentro)})
    o->Width = std::max(0.0, W - o->Left);
  LabCentro->Caption = NombreCentro;
  const int palabra = Tipo == HORARIO_GRUPO ? 1 : Tipo == HORARIO_AULA ? 2 : 0;
  LabTitulo->Caption = std::string(TextoCampo(PalabrasImpresion[3])) + " - " +
                       std::string(TextoCampo(PalabrasImpresion[palabra]));
  LabFecha->Caption = FechaHoraImpresion();
  // The header laid out for the longest texts its records print: what one
  // timetable across needs, and whether this page gives it.
  {
    const std::vector<TTextoCabecera> textos = TextosCabecera(true);
    cabeceraBase_.Guardar(textos);
    const TCabeceraDispuesta c = DisponerCabecera(QR, textos, W, true);
    CabeceraEntera = c.entera;
    NecesitaAncho = c.entera ? 0 : c.necesita;
    cabeceraBase_.Restaurar();
  }
  NecesitaAlto = AltoMinimoRejilla();

  // Day names: whole; the report shrinks one that does not fit its column
  // and, at the legible floor, cuts it with a mark. One that cannot read
  // whole even at the floor has the page laid out with fewer timetables
  // across, or refused with one.
  const double arribaRejilla = AltoCabeceraHoja + 5 + AltoFilaDias;
  EtiquetasDias.clear();
  std::vector<std::string> nombresDias, textosHoras;
  for (int d = 0; d < NumDias && d < MaxDias; ++d)
    nombresDias.emplace_back(SinBlancosFinal(TextoCampo(NombresDias[d])));
  for (int n = 0; n < NumMarcos; ++n)
    for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s)
      if (MarcoParticipa(n)) textosHoras.push_back(TextoHora(n, q));
  DiasCortados = false;
  TFuente sueloDias = fuente(FUENTE_FILA0);
  sueloDias.Tamano = std::min(sueloDias.Tamano, PuntosLegibles);
  double anchoDia = 0;
  for (const std::string& nombre : nombresDias) anchoDia = std::max(anchoDia, QR.TextWidth(sueloDias, " " + nombre));
  DiasCortados = anchoDia > AnchoCelda - 3 + 0.5;
  {
    // One timetable across at the floor: the hour column, then each day as
    // wide as its name.
    TFuente sueloHoras = fuente(FUENTE_COLUMNA0);
    sueloHoras.Tamano = std::min(sueloHoras.Tamano, PuntosLegibles);
    double horas = 0;
    for (int n = 0; n < NumMarcos; ++n) {
      double w = 10;
      if (!MarcoParticipa(n)) continue;
      for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s)
        w = std::max(w, QR.TextWidth(sueloHoras, TextoHora(n, q)) + 1);
      horas += w + (n == 0 ? 4 : 2);
    }
    if (m.OcultarColumnaHoras) horas = 0;
    NecesitaAncho = std::max(NecesitaAncho, horas + 2 + dias * (std::ceil(anchoDia) + 4));
  }
  for (int d = 0; d < NumDias && d < MaxDias; ++d) {
    const std::string& nombre = nombresDias[static_cast<std::size_t>(d)];
    std::string t = " " + nombre;
    TFuente f = fuenteDias;
    // Shrunk with its leading blank; at the floor, cut so that it tells its
    // day from the others ("MI…", "MA…").
    while (QR.TextWidth(f, t) > AnchoCelda - 3 + 0.5 && f.Tamano > PuntosLegibles) --f.Tamano;
    if (QR.TextWidth(f, t) > AnchoCelda - 3 + 0.5) {
      const TTextoAjustado a = AjustarTexto(QR, f, nombre, AnchoCelda - 3 - QR.TextWidth(f, " "), nombresDias);
      f = a.Fuente;
      t = " " + a.Texto;
    }
    TQRLabel* l = CrearEtiquetaInforme(t, d * AnchoCelda + AnchoColumnaHoras + 2,
                                       AltoCabeceraHoja + 0.2 * AltoFilaDias, AnchoCelda - 3,
                                       AltoFilaDias, 1, W);
    l->SetFont(f);
    l->Transparent = false;
    l->Color = m.Borrador ? plat::clWhite : kPlata;
    EtiquetasDias.push_back(l);
  }
  if (ImpresionEnColor) {
    EtiquetaColorHoras = CrearEtiquetaInforme("", 1, arribaRejilla, AnchoColumnaHoras - 1, 0, 1, W);
    EtiquetaColorHoras->Transparent = false;
    EtiquetaColorHoras->Color = m.Borrador || m.OcultarColumnaHoras ? plat::clWhite : kPlata;
  }
  // Hour labels, placed with the rows of each timetable.
  for (auto& f : EtiquetasHora) std::fill(std::begin(f), std::end(f), nullptr);
  if (!m.OcultarColumnaHoras) {
    for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s) {
      for (int n = 0; n < NumMarcos; ++n) {
        if (!MarcoParticipa(n) || InicioBase[n][q] < 0) continue;
        // At the floor a label wider than the page leaves is cut so that it
        // tells its period from the others.
        const TTextoAjustado a = AjustarTexto(QR, fuenteHoras, TextoHora(n, q), ancho[n], textosHoras);
        TQRLabel* l = CrearEtiquetaInforme(a.Texto, n == 0 ? 2 : ancho[0] + 4, arribaRejilla, ancho[n],
                                           AltoFilaDias, 1, W);
        l->SetFont(a.Fuente);
        if (n == 1 && ImpresionEnColor && !m.Borrador) l->SetFontColor(plat::clMaroon);
        EtiquetasHora[n][q] = l;
      }
    }
  }

  // The cells: every object of the grid now, none while the report runs;
  // each timetable places them on its own rows.
  DesbordaBanda = false;
  const int ultimaRanura = UltimaRanuraCelda(m);
  for (int d = 0; d < NumDias && d < MaxDias; ++d) {
    for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s) {
      for (int n = 0; n < NumMarcos; ++n) {
        if (!MarcoParticipa(n) || InicioBase[n][q] < 0) continue;
        const double X = d * AnchoCelda + AnchoColumnaHoras + 2;
        MarcoCelda(n, d, q) = CrearMarcoCelda(X, arribaRejilla, AnchoCelda - 2, 1, plat::clWhite,
                                              plat::bsSolid);
        for (int c = 0; c < LineasObjetos(); ++c) {
          for (int k = 0; k <= ultimaRanura; ++k) {
            const TRectangulo& r = LineaCelda.Rect[k];
            TQRLabel* l = CrearEtiquetaInforme(
                "", X + std::trunc(r.Izquierda * EscalaAncho), arribaRejilla,
                std::trunc((r.Derecha - r.Izquierda) * EscalaAncho), r.Abajo - r.Arriba, 1, W);
            l->SetFont(fuente(k));
            l->Enabled = false;
            EtiquetaCelda(n, d, q, c, k) = l;
          }
          const double xl = d * AnchoCelda + AnchoColumnaHoras + 5;
          TQRLabel* libre = CrearEtiquetaInforme("", xl, arribaRejilla, AnchoCelda - 7,
                                                 LineaCelda.Alto - 1, 1, W);
          libre->Enabled = false;
          EtiquetaCelda(n, d, q, c, RanurasCelda) = libre;
          TQRShape* fondo = CrearMarcoCelda(xl, arribaRejilla, AnchoCelda - 7, LineaCelda.Alto - 1,
                                            plat::clWhite, plat::bsSolid);
          fondo->Pen.Style = plat::psClear;
          fondo->SendToBack();
          MarcoLinea(n, d, q, c) = fondo;
        }
      }
    }
  }
  // A timetable none of whose cells needs more room than the model gives.
  EscalaVertical = 1;
  escalaFuentes_ = -1;
  ColocarRejilla();

  // Legend labels on the sub-detail band.
  const double w = AnchoLetraListados;
  const double izq[4] = {0, 7 * w, 14 * w, 39 * w}, anchos[4] = {7 * w, 7 * w, 25 * w, 30 * w};
  for (int i = 0; i < 4; ++i) {
    TQRLabel* l = CrearEtiquetaInforme("", 0, 2, 5 * w, AltoTextoListados, 2, W);
    l->Left = izq[i];
    l->Width = anchos[i];
    if (W < l->Left) {
      l->Width = 0;
    } else if (W < l->Left + l->Width) {
      l->Width = W - l->Left;
    }
    l->Enabled = false;
    EtiquetasLeyenda[i] = l;
  }
  // The lines of the list of lessons left out of their cells.
  EtiquetaSinSitio = CrearEtiquetaInforme("", 0, 2, W, AltoTextoListados, 2, W);
  EtiquetaSinSitio->Enabled = false;
  FuenteSinSitio = EtiquetaSinSitio->Font();
  EtiquetaSinSitioSigue = CrearEtiquetaInforme("", 0, 2, W, AltoTextoListados, 2, W);
  EtiquetaSinSitioSigue->Enabled = false;
  for (auto& lista : ListasLeyenda) lista.clear();
  ListasCreadas = true;
}

std::vector<TTextoCabecera> TFormHorario::TextosCabecera(bool largos) {
  // A record's fields; or, for the report, the longest of every record.
  auto campo = [&](const std::string& nombre) {
    if (!largos) return SinBlancosFinal(datos_.Campo(nombre));
    std::string r;
    for (int32_t e = 0; Entidades && e < NumEntidades(Entidades); ++e) {
      const TEntidad& x = Entidades[e];
      if (x.Id == NINGUNO) continue;
      std::string t;
      if (nombre == "ABREV") t = TextoCampo(x.Abrev);
      else if (nombre == "NOMBRE") t = TextoCampo(x.Nombre);
      else if (nombre == "DESCRIP") t = TextoCampo(x.Descrip);
      t = SinBlancosFinal(t);
      if (QR.TextWidth(QR.Font(), t) > QR.TextWidth(QR.Font(), r)) r = t;
    }
    return r;
  };
  const int registros = std::max(1, NumEntidades(Entidades));
  std::vector<TTextoCabecera> r = {
      {LabMorbelan, LabMorbelan->Caption, false},
      {LabCentro, LabCentro->Caption, true},
      {LabTitulo, LabTitulo->Caption, false},
      {QRSysData1, QRSysData1->Text + std::to_string(std::max(999, QR.PageNumber())), false},
      {QRSysData2, QRSysData2->Text + std::to_string(largos ? registros : std::max(1, ContadorHorarios)), false},
      {ExprAbrev, campo("ABREV"), false},
      {ExprNombre, campo(ExprNombre->DataField), true},
      {ExprTNCG, largos ? std::string() : ExprTNCG->Expression(), true},
      {LabDepart, largos ? std::string() : LabDepart->Caption, true},
      {LabTutor, largos ? std::string() : LabTutor->Caption, true},
      {LabFecha, LabFecha->Caption, false}};
  return r;
}

// This timetable's header from the report's: its names may take more lines.
void TFormHorario::DisponerCabeceraHorario() {
  cabeceraBase_.Restaurar();
  const TCabeceraDispuesta c = DisponerCabecera(QR, TextosCabecera(false), AnchoColumna, true);
  AltoCabeceraHoja = modelo_->AltoCabecera + std::ceil(c.crece);
}

double TFormHorario::AltoMinimoRejilla() const {
  // Rows of one line each, two frames keeping the clock, squeezed until a
  // field's box no longer holds its text at the legible floor.
  const TModeloCelda& m = *modelo_;
  const TFuente* f = FuentesDe(m);
  double minima = 0;
  for (int k = 0; k < RanurasCelda; ++k) {
    if (RanuraVacia(m.CodigosCelda[k])) continue;
    TFuente x = f ? f[k] : FuentePlantilla();
    x.Tamano = std::min(x.Tamano, PuntosLegibles);
    const double caja = LineaCelda.Rect[k].Abajo - LineaCelda.Rect[k].Arriba;
    if (caja > 0) minima = std::max(minima, 0.8 * QR.TextHeight(x) / caja);
  }
  minima = std::clamp(minima, 0.05, 1.0);
  const int s = Paso();
  double rejilla = 0;
  if (!UsarMarcos) {
    for (int q = 2 * (m.HoraDesde - 1); q < 2 * m.HoraHasta && q < PosicionesDia; q += s)
      rejilla += std::max(LineaCelda.Alto + 4, AltoParaLineas(1) + 1);
  } else {
    int32_t inicio = 1 << 30, fin = 0;
    for (int n = 0; n < NumMarcos; ++n)
      for (int q = 2 * (m.HoraDesde - 1); q < 2 * m.HoraHasta && q < PosicionesDia; q += s)
        if (MarcoParticipa(n) && InicioBase[n][q] >= 0) {
          inicio = std::min(inicio, InicioBase[n][q]);
          fin = std::max(fin, InicioBase[n][q] + AltoBase[n][q]);
        }
    rejilla = std::max(0, fin - inicio);
  }
  return m.AltoCabecera + AltoFilaDias + 20 + rejilla * minima;
}

bool TFormHorario::HojaSuficiente() const {
  const double alto = QR.PaperLengthPx() - MmAPixeles(QR.Page.TopMargin) - MmAPixeles(QR.Page.BottomMargin);
  return !DiasCortados && CabeceraEntera && NecesitaAlto <= alto + 0.5;
}

// ---- cell texts -------------------------------------------------------------------

// The preference mark of every slot of the printed entity.
void TFormHorario::MarcasPreferencia() { MarcasPreferenciaEntidad(marcas_, Entidades, Entidad); }

bool TFormHorario::EsDeEntidad(const TSesion& s) const { return SesionDeEntidad(Tipo, s, Entidad); }

int32_t TFormHorario::DuracionMinutos(int32_t sesion, int dia, int pos) const {
  const TSesion& ses = Sesiones[sesion];
  const int F = ses.Marco < NumMarcos ? ses.Marco : 0;
  // The walk starts at the session's own cell even when the grid keeps
  // another member of its ring there.
  int q = pos;
  const int paso = MediasHoras ? 1 : 2;
  int32_t total = 0;
  for (; q < NumHoras * 2 && q < PosicionesDia; q += paso) {
    if (!CeldasIgualesEntidad(sesion, CeldasDia[F][q], ses.Posicion, dia * NumHoras * 2 + q,
                              Entidades, Entidad))
      break;
    total += LeerEntero(TextoCampo(FranjasMarco[0][q].Duracion));
  }
  return total;
}

std::string TFormHorario::TextoElemento(int codigo, int32_t sesion, int dia, int linea,
                                        int pos) const {
  TContextoElemento c;
  c.Dia = dia;
  c.Linea = linea;
  c.Pos = pos;
  c.Acumular = Tipo == HORARIO_PROF && modelo_ && modelo_->AcumularGrupos;
  c.Marcas = marcas_;
  c.Duracion = [&] { return DuracionMinutos(sesion, dia, pos); };
  return TextoElementoCelda(codigo, sesion, c);
}

int32_t TFormHorario::TextoCeldaImpresa(int32_t sesion, int dia, int linea, int pos) {
  if (!modelo_ || dia < 0 || dia >= MaxDias || pos < 0 || pos >= PosicionesDia || linea < 0 ||
      linea >= LineasObjetos())
    return -2;
  const TModeloCelda& m = *modelo_;
  const TSesion* ses = sesion >= 0 && sesion < MaxSesiones ? &Sesiones[sesion] : nullptr;
  const int F = ses && ses->Marco < NumMarcos ? ses->Marco : 0;
  if (Tipo == HORARIO_PROF && m.AcumularGrupos && linea > 0) return -2;

  auto recortar = [&](TQRShape* fondo, TQRShape* celda) {
    if (!fondo || !celda) return;
    const double fondoCelda = celda->Top + celda->Height;
    if (fondoCelda < fondo->Top + fondo->Height) fondo->Height = fondoCelda - fondo->Top - 4;
  };
  if (!ses) {
    TQRShape* fondo = MarcoLinea(0, dia, pos, linea);
    if (fondo) {
      fondo->Brush = {plat::clWhite, plat::bsSolid};
      fondo->Enabled = true;
      fondo->BringToFront();
      recortar(fondo, MarcoCelda(0, dia, pos));
    }
    if (linea == 0) {
      for (int k = 0; k < RanurasCelda; ++k) {
        TQRLabel* l = EtiquetaCelda(0, dia, pos, 0, k);
        if (!l || NumeroElementoCelda(m.CodigosCelda[k]) != EL_PREF) continue;
        l->SetFontColor(plat::clBlack);
        l->Enabled = true;
        l->BringToFront();
        const int slot = dia * NumHoras * 2 + pos;
        l->Caption = slot < PosicionesSemana ? std::string(1, marcas_[slot]) : "";
      }
    }
    return -2;
  }
  if (!EsDeEntidad(*ses)) return -1;
  // What this lesson changes, put back if it cannot show as itself.
  const std::size_t guardadas = Guardadas();

  const bool color = ImpresionEnColor && !m.Borrador && ses->Asig >= 0 && ses->Asig < NumNomAsig;
  TQRShape* celda = MarcoCelda(F, dia, pos);
  if (TQRShape* fondo = MarcoLinea(F, dia, pos, linea)) {
    MostrarFondoLinea(fondo, *ses, color);
    recortar(fondo, celda);
  }
  // The line's texts first: a field may take the room its empty
  // neighbours leave.
  TQRLabel* etiquetas[RanurasCelda] = {};
  std::string textos[RanurasCelda];
  for (int k = 0; k < RanurasCelda; ++k) {
    TQRLabel* l = EtiquetaCelda(F, dia, pos, linea, k);
    if (!l || TextoCampo(m.CodigosCelda[k]).size() < 2) continue;
    if (celda) {
      const double abajo = celda->Top + celda->Height, derecha = celda->Left + celda->Width;
      if (!(l->Top < abajo && l->Left < derecha && l->Top + l->Height < abajo)) continue;
    }
    etiquetas[k] = l;
    textos[k] = TextoElemento(NumeroElementoCelda(m.CodigosCelda[k]), sesion, dia, linea, pos);
  }
  const plat::TColor tinta = color ? ColorLetraCelda(*ses, true, true) : plat::clBlack;
  // In the order they stand, left to right.
  int orden[RanurasCelda];
  int n = 0;
  for (int k = 0; k < RanurasCelda; ++k) {
    TQRLabel* l = etiquetas[k];
    if (!l) continue;
    l->Caption.clear();
    l->Enabled = true;
    l->BringToFront();
    l->SetFontColor(tinta);
    if (!textos[k].empty()) orden[n++] = k;
  }
  const double borde = celda ? celda->Left + celda->Width - 2 : 1e9;
  auto necesita = [&](int k) { return QR.TextWidth(etiquetas[k]->Font(), textos[k]) + 1; };
  // What a text needs at the legible floor, cut to what tells it from the
  // school's others: the least its field may keep.
  auto necesitaMinimo = [&](int k) {
    TFuente f = etiquetas[k]->Font();
    f.Tamano = std::min(f.Tamano, PuntosLegibles);
    return std::ceil(AnchoMinimoDistinto(QR, f, textos[k], familias_[k]) + 0.5);
  };
  const std::vector<std::vector<int>> filas = FilasDeCampos(etiquetas, orden, n);
  auto disponer = [&](const std::vector<int>& fila) {
    // A text too wide for its field: the row's fields are laid again left
    // to right, each where it stands or packed after the one before,
    // taking the room of its empty neighbours and what it needs while the
    // fields after it keep at least what tells their texts apart at the
    // floor; then a text shrinks, and only then is it cut, keeping what
    // tells it from the school's others.
    const std::size_t m = fila.size();
    std::vector<double> minimo(m), reserva(m + 1, 0);
    for (std::size_t a = 0; a < m; ++a) minimo[a] = necesitaMinimo(fila[a]);
    // Two pixels between fields and one lost to whole pixels.
    for (std::size_t a = m; a-- > 0;) reserva[a] = reserva[a + 1] + minimo[a] + 3;
    double x = -1e9;
    for (std::size_t a = 0; a < m; ++a) {
      TQRLabel* l = etiquetas[fila[a]];
      const double izq = a == 0 ? l->Left : x;
      const double sigIzq = a + 1 < m ? etiquetas[fila[a + 1]]->Left : borde;
      double ancho;
      if (a + 1 == m) {
        ancho = borde - izq;
      } else if (necesita(fila[a]) <= sigIzq - izq - 1) {
        ancho = sigIzq - izq - 1;
      } else {
        ancho = std::max(minimo[a], std::min(necesita(fila[a]), borde - reserva[a + 1] - izq));
      }
      // Never past the cell's edge, a pixel left for each field after it.
      ancho = std::max(1.0, std::floor(std::min(ancho, borde - izq - 2.0 * static_cast<double>(m - a - 1))));
      if (izq != l->Left || ancho != l->Width) {
        Guardar(l);
        l->Left = izq;
        l->Width = ancho;
      }
      x = std::ceil(izq + std::min(ancho, necesita(fila[a])) + 2);
      const TTextoAjustado t = AjustarTexto(QR, l->Font(), textos[fila[a]], l->Width, familias_[fila[a]]);
      if (t.Fuente.Tamano != l->Font().Tamano) {
        Guardar(l);
        l->SetFont(t.Fuente);
      }
      l->Caption = t.Texto;
    }
  };
  for (const std::vector<int>& fila : filas) {
    bool cabe = true;
    for (int k : fila) cabe = cabe && necesita(k) <= etiquetas[k]->Width;
    if (cabe) {
      for (int k : fila) etiquetas[k]->Caption = textos[k];
      continue;
    }
    // The row's texts do not fit whole even at the legible floor, and the
    // cell has a line to spare: the fields that do not fit go on under the
    // others rather than being cut.
    const std::size_t corte = CorteFila(fila, etiquetas, textos, borde);
    const double izq0 = etiquetas[fila.front()]->Left;
    if (corte < fila.size() && LineasSobrantes > 0 && linea + 1 < LineasObjetos() && !bajada_) {
      double alto = 0;
      for (int k : fila) alto = std::max(alto, etiquetas[k]->Height);
      const std::vector<int> primera(fila.begin(), fila.begin() + static_cast<std::ptrdiff_t>(corte));
      const std::vector<int> segunda(fila.begin() + static_cast<std::ptrdiff_t>(corte), fila.end());
      for (int k : segunda) {
        TQRLabel* l = etiquetas[k];
        Guardar(l);
        l->Top += alto;
        l->Left = izq0;
        l->Width = std::max(1.0, borde - izq0);
      }
      if (TQRShape* fondo = MarcoLinea(F, dia, pos, linea + 1)) {
        MostrarFondoLinea(fondo, *ses, color);
        recortar(fondo, celda);
      }
      // Over the spare line's background.
      for (int k : segunda) etiquetas[k]->BringToFront();
      bajada_ = true;
      disponer(primera);
      disponer(segunda);
      continue;
    }
    disponer(fila);
  }
  // A text that reaches the next field of its line reads as one word with
  // it ("MACSIIMAT08"): it keeps a space's width clear, smaller, while that
  // still shows it whole.
  for (const std::vector<int>& fila : filas) {
    for (std::size_t a = 0; a + 1 < fila.size(); ++a) {
      TQRLabel* l = etiquetas[fila[a]];
      const TQRLabel* sig = etiquetas[fila[a + 1]];
      if (l->Caption != textos[fila[a]] || sig->Caption.empty() || sig->Top != l->Top) continue;
      const double hueco = sig->Left - l->Left - QR.TextWidth(l->Font(), l->Caption);
      const double espacio = QR.TextWidth(l->Font(), " ");
      if (hueco >= espacio || l->Font().Tamano <= PuntosLegibles) continue;
      const TTextoAjustado b =
          AjustarTexto(QR, l->Font(), l->Caption, sig->Left - l->Left - espacio, familias_[fila[a]]);
      if (b.Texto != l->Caption) continue;
      Guardar(l);
      l->SetFont(b.Fuente);
    }
  }
  // A code cut narrower than what tells it from the school's others would
  // read as another: the lesson is not shown here but listed, when its
  // list line shows it whole (going on over lines, so each word must fit
  // the column), and a lesson after it may take the line.
  auto listable = [&] {
    TFuente f = FuenteSinSitio;
    f.Tamano = std::min(f.Tamano, PuntosLegibles);
    const int fin = F < NumMarcos && dia < MaxDias ? Celdas[F][dia][pos].Fin : pos;
    const std::string entrada = EntradaLeccionSinSitio(dia, F, pos, FinLeccionEnCelda(sesion, dia, pos, fin),
                                                       LineaDeTextos(m, [&](int codigo) {
      return codigo == EL_PREF ? std::string() : TextoElemento(codigo, sesion, dia, 0, pos);
    }));
    for (std::size_t i = 0; i < entrada.size();) {
      const std::size_t j = std::min(entrada.find(' ', i), entrada.size());
      if (QR.TextWidth(f, entrada.substr(i, j - i)) + 1 > QR.ColumnWidthPx()) return false;
      i = j + 1;
    }
    return true;
  };
  // So is a text squeezed to a box narrower than even its mark: the
  // report would print the mark over the field beside it.
  for (int a = 0; a < n; ++a) {
    const int k = orden[a];
    const TQRLabel* l = etiquetas[k];
    const bool desborda = !l->Caption.empty() && QR.TextWidth(l->Font(), l->Caption) > l->Width + 0.5;
    if (!desborda) {
      if (familias_[k].empty() || l->Caption == textos[k]) continue;
      TFuente f = l->Font();
      f.Tamano = std::min(f.Tamano, PuntosLegibles);
      if (AnchoMinimoDistinto(QR, f, textos[k], familias_[k]) <= l->Width) continue;
    }
    if (!listable()) break;
    Restaurar(guardadas);
    ApagarLinea(F, dia, pos, linea);
    if (bajada_) ApagarLinea(F, dia, pos, linea + 1);
    bajada_ = false;
    return -3;
  }
  if (bajada_) {
    bajada_ = false;
    --LineasSobrantes;
    return 2;
  }
  return 1;
}

std::vector<std::vector<int>> TFormHorario::FilasDeCampos(TQRLabel* const* etiquetas, int* orden, int n) {
  std::stable_sort(orden, orden + n, [&](int a, int b) { return etiquetas[a]->Left < etiquetas[b]->Left; });
  std::vector<std::vector<int>> filas;
  for (int a = 0; a < n; ++a) {
    const TQRLabel* l = etiquetas[orden[a]];
    std::vector<int>* fila = nullptr;
    for (auto& f : filas) {
      const TQRLabel* o = etiquetas[f.front()];
      if (o->Top < l->Top + l->Height && l->Top < o->Top + o->Height) fila = &f;
    }
    if (fila) fila->push_back(orden[a]);
    else filas.push_back({orden[a]});
  }
  return filas;
}

std::size_t TFormHorario::CorteFila(const std::vector<int>& fila, TQRLabel* const* etiquetas,
                                    const std::string* textos, double borde) const {
  double suma = 0;
  const double izq0 = etiquetas[fila.front()]->Left;
  for (std::size_t a = 0; a < fila.size(); ++a) {
    TFuente f = etiquetas[fila[a]]->Font();
    f.Tamano = std::min(f.Tamano, PuntosLegibles);
    suma += std::ceil(QR.TextWidth(f, textos[fila[a]]) + 1) + 3;
    if (izq0 + suma > borde + 3) return std::max<std::size_t>(a, 1);
  }
  return fila.size();
}

int TFormHorario::LineasLeccion(int32_t sesion, int n, int d, int q) const {
  const TModeloCelda& m = *modelo_;
  const TQRShape* celda = MarcoCelda(n, d, q);
  if (!celda || sesion < 0 || LineasObjetos() < 2) return 1;
  TQRLabel* etiquetas[RanurasCelda] = {};
  std::string textos[RanurasCelda];
  int orden[RanurasCelda];
  int k = 0;
  for (int r = 0; r < RanurasCelda; ++r) {
    const TQRLabel* l = EtiquetaCelda(n, d, q, 0, r);
    if (!l || TextoCampo(m.CodigosCelda[r]).size() < 2) continue;
    textos[r] = TextoElemento(NumeroElementoCelda(m.CodigosCelda[r]), sesion, d, 0, q);
    if (textos[r].empty()) continue;
    etiquetas[r] = const_cast<TQRLabel*>(l);
    orden[k++] = r;
  }
  const double borde = celda->Left + celda->Width - 2;
  for (const std::vector<int>& fila : FilasDeCampos(etiquetas, orden, k))
    if (CorteFila(fila, etiquetas, textos, borde) < fila.size()) return 2;
  return 1;
}

// ---- the detail band ------------------------------------------------------------------

void TFormHorario::QRBeforePrint(TQuickRep*, bool& imprimir) {
  ContadorHorarios = 0;
  LineaLeyenda = 0;
  ConContenido = false;
  EscalaMenor = 1;
  Ajustados = ConSinSitio = 0;
  ListaSiguio = false;
  imprimir = true;
}

void TFormHorario::QRAfterPrint(TQuickRep* qr) {
  std::vector<std::string> avisos;
  if (EscalaLetra < 1) avisos.push_back(AvisoCeldasEstrechadas(EscalaLetra));
  if (EscalaMenor < 1)
    avisos.push_back(TextoConValores(
        Traducir("SHorariosReducidos", "Los horarios más altos que la página se reducen para caber en ella (hasta el %1 %)."),
        {std::to_string(static_cast<int>(std::round(100 * EscalaMenor)))}));
  if (Ajustados > 0)
    avisos.push_back(TextoConValores(
        Traducir("SFilasAjustadas", "Horarios con las filas ajustadas a sus clases para caber en la página: %1."),
        {std::to_string(Ajustados)}));
  if (ColumnasPedidas > 0)
    avisos.push_back(TextoConValores(
        Traducir("SMenosHorariosPorHoja",
                 "Con %1 horarios a lo ancho de una hoja de %2 mm los días o la cabecera no caben enteros: se imprimen %3 a lo ancho."),
        {std::to_string(ColumnasPedidas), std::to_string(static_cast<int>(std::lround(QR.PaperWidthMm()))),
         std::to_string(QR.Columns())}));
  if (ConSinSitio > 0)
    avisos.push_back(TextoConValores(
        Traducir("SHorariosSinSitio",
                 "Horarios con clases que no caben en su celda (la celda dice cuántas, +N, y se listan bajo el horario): %1."),
        {std::to_string(ConSinSitio)}));
  qr->Aviso = UnirAvisos(avisos);
}

void TFormHorario::LlenarCeldasDia(int d) {
  for (auto& capa : CeldasDia) std::fill(std::begin(capa), std::end(capa), -1);
  CeldasDelDia(Entidades ? &Entidades[Entidad] : nullptr, Tipo == HORARIO_AULA, d,
               [&](int capa, int q, int32_t x) { CeldasDia[capa][q] = x; });
}

int32_t TFormHorario::TextoLibreEn(int d, int q) const {
  if (!TextosLibres || !Entidades || Entidad < 0) return -1;
  const int32_t slot = d * 2 * NumHoras + q;
  const int32_t id = Entidades[Entidad].Id;
  for (int32_t i = 0; i < MaxTextosLibres; ++i) {
    const TTextoLibre& t = TextosLibres[i];
    if (t.Posicion != slot) continue;
    const int32_t e = Tipo == HORARIO_PROF ? t.Prof : Tipo == HORARIO_GRUPO ? t.Grupo : t.Aula;
    if (e == id) return i;
  }
  return -1;
}

// The frame a free text was written in, as the solution frames read it.
int TFormHorario::MarcoTextoLibre(int32_t t) const {
  if (!UsarMarcos || t < 0) return 0;
  return ::MarcoTextoLibre(TextosLibres[t]);
}

// ---- the rows of each timetable -----------------------------------------------------

int32_t TFormHorario::BaseRejilla() const {
  const int n0 = MarcoParticipa(0) ? 0 : 1;
  return std::max(0, Fila(InicioFila, n0, 2 * (modelo_->HoraDesde - 1)));
}

void TFormHorario::ColocarObjetosCelda(int n, int d, int q) {
  const TModeloCelda& m = *modelo_;
  const double arribaRejilla = AltoCabeceraHoja + 5 + AltoFilaDias;
  TQRShape* celda = MarcoCelda(n, d, q);
  if (!celda || InicioFila[n][q] < 0) return;
  const double T = std::trunc(arribaRejilla + InicioFila[n][q] - BaseRejilla());
  celda->Top = T;
  celda->Height = AltoFila[n][q] - 1;
  if (T + celda->Height > DetailBand->Height) DesbordaBanda = true;
  const double sv = EscalaVertical;
  const double alto = LineaCelda.Alto * sv;
  const bool fuentes = escalaFuentes_ != EscalaLetra * sv;
  const TFuente* f = FuentesDe(m);
  for (int c = 0; c < LineasObjetos(); ++c) {
    const double y = T + 2 + std::floor(c * alto);
    for (int k = 0; k < RanurasCelda; ++k)
      if (TQRLabel* l = EtiquetaCelda(n, d, q, c, k)) {
        const TRectangulo& r = LineaCelda.Rect[k];
        l->Top = y + std::trunc(r.Arriba * sv);
        l->Height = std::max(1.0, std::trunc((r.Abajo - r.Arriba) * sv));
        if (fuentes) l->SetFont(FuenteEscalada(f ? f[k] : FuentePlantilla(), EscalaLetra * sv));
      }
    if (TQRLabel* l = EtiquetaCelda(n, d, q, c, RanurasCelda)) {
      l->Top = y;
      l->Height = std::max(1.0, std::trunc(alto) - 1);
      if (fuentes) l->SetFont(FuenteEscalada(QR.Font(), EscalaLetra * sv));
    }
    if (TQRShape* x = MarcoLinea(n, d, q, c)) {
      x->Top = y;
      x->Height = std::max(1.0, std::trunc(alto) - 1);
    }
  }
}

void TFormHorario::ColocarRejilla() {
  const TModeloCelda& m = *modelo_;
  const int s = Paso();
  const int p0 = 2 * (m.HoraDesde - 1);
  const int32_t base = BaseRejilla();
  // The grid ends with its lowest row.
  int32_t fin = base;
  for (int n = 0; n < NumMarcos; ++n)
    for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s)
      if (MarcoParticipa(n) && InicioFila[n][q] >= 0) fin = std::max(fin, InicioFila[n][q] + AltoFila[n][q]);
  const double rejilla = fin - base;
  DetailBand->Height = std::trunc(AltoCabeceraHoja + AltoFilaDias + rejilla + 20);
  for (TQRLabel* l : EtiquetasDias) l->Top = AltoCabeceraHoja + 0.2 * AltoFilaDias;
  if (EtiquetaColorHoras) EtiquetaColorHoras->Height = rejilla;
  const double arribaRejilla = AltoCabeceraHoja + 5 + AltoFilaDias;
  for (int n = 0; n < NumMarcos; ++n)
    for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s)
      if (TQRLabel* l = EtiquetasHora[n][q]) {
        // The rows' own difference first: the first row's label stands
        // exactly at the grid's top, which a group's frame compares it with.
        const double t = arribaRejilla + (InicioFila[n][q] - base);
        l->Top = t;
        l->Enabled = t >= arribaRejilla && InicioFila[n][q] >= 0;
      }
  DesbordaBanda = false;
  for (int d = 0; d < NumDias && d < MaxDias; ++d)
    for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s)
      for (int n = 0; n < NumMarcos; ++n) ColocarObjetosCelda(n, d, q);
  escalaFuentes_ = EscalaLetra * EscalaVertical;
}

void TFormHorario::AnalizarCeldas() {
  const TModeloCelda& m = *modelo_;
  const int s = Paso();
  const int p0 = 2 * (m.HoraDesde - 1);
  const bool acumular = Tipo == HORARIO_PROF && m.AcumularGrupos;
  for (auto& f : Celdas)
    for (auto& dia : f)
      for (auto& c : dia) c = TCeldaHorario{};
  const int n0 = MarcoParticipa(0) ? 0 : 1;
  const int32_t base = std::max(0, Fila(InicioBase, n0, p0));
  const TEntidad* tipo = Entidades;
  auto leccion = [](int32_t x) { return x >= 0 ? Sesiones[x].PosicionLeccion : int16_t(-1); };
  for (int d = 0; d < NumDias && d < MaxDias; ++d) {
    LlenarCeldasDia(d);
    auto slot = [&](int q) { return d * NumHoras * 2 + q; };
    for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s) {
      for (int n = 0; n < NumMarcos; ++n) {
        if (!MarcoParticipa(n) || InicioBase[n][q] < 0) continue;
        const int32_t F = TextoLibreEn(d, q);
        const int marcoF = F >= 0 ? MarcoTextoLibre(F) : -1;
        int32_t I = CeldasDia[n][q];
        if (UsarMarcos && Tipo == HORARIO_PROF) {
          I = MarcoVisible(n) ? CeldasDia[n][q] : -1;
        } else if (UsarMarcos && Tipo == HORARIO_AULA) {
          I = -1;
          if (MarcoVisible(n))
            for (int capa = 0; capa < CapasAula && I < 0; ++capa)
              if (CeldasDia[capa][q] >= 0 && Sesiones[CeldasDia[capa][q]].Marco == n)
                I = CeldasDia[capa][q];
        }
        if (UsarMarcos && Tipo != HORARIO_GRUPO && I < 0 && F >= 0 && !MarcoVisible(marcoF)) continue;
        if (I < 0 && (F < 0 || marcoF != n)) continue;
        // A frame-1 row that starts above the grid's first row.
        if (InicioBase[n][q] < base) continue;
        TCeldaHorario& c = Celdas[n][d][q];
        c.Fin = q;
        // A classroom's cell merges where all its layers go on.
        auto sigue = [&](int a, int b) {
          return Tipo != HORARIO_AULA ||
                 AulaSigue([&](int capa, int x) { return CeldasDia[capa][x]; }, n, UsarMarcos, a, b, slot(a),
                           slot(b), Entidad);
        };
        if (!m.RepetirEnCeldas && I >= 0) {
          // A lesson that starts before the first shown period is merged
          // from there, so that its shown part keeps its texts.
          if (leccion(I) == 0 || q == p0) {
            int r = q;
            while (r + s < 2 * NumHoras && r + s < PosicionesDia && CeldasDia[n][r + s] >= 0 &&
                   CeldasIgualesEntidad(CeldasDia[n][r], CeldasDia[n][r + s], slot(q), slot(r + s),
                                        tipo, Entidad) &&
                   leccion(CeldasDia[n][r + s]) != 0 && sigue(r, r + s))
              r += s;
            if (InicioBase[n][r] >= 0) c.Fin = r;
          } else if (q - s >= 0 &&
                     CeldasIgualesEntidad(I, CeldasDia[n][q - s], slot(q), slot(q - s), tipo,
                                          Entidad) &&
                     sigue(q - s, q)) {
            continue;
          }
        }
        c.Escribe = true;
        c.Texto = F >= 0 && marcoF == n ? F : -1;
        if (Tipo == HORARIO_AULA && I >= 0) {
          for (int capa = 0; capa < CapasAula; ++capa) {
            const int32_t x = CeldasDia[capa][q];
            if (x >= 0 && Sesiones[x].Marco == n)
              LeccionesAnillo(Tipo, Entidad, x, slot(q), acumular, c.Contenido.Sesiones);
          }
        } else if (I >= 0) {
          LeccionesAnillo(Tipo, Entidad, I, slot(q), acumular, c.Contenido.Sesiones);
        }
        if (c.Texto >= 0) c.Contenido.LineasTexto = LineasTextoLibre(TextosLibres[c.Texto]);
        // A lesson whose fields cannot stand on one line of a cell this
        // narrow asks its row for a second rather than going to the list.
        for (int32_t k : c.Contenido.Sesiones) c.Contenido.LineasBajadas += LineasLeccion(k, n, d, q) - 1;
      }
    }
  }
}

int TFormHorario::MaxLineasNecesarias() const {
  return MaxLineasCelda(Tipo, Entidades, Tipo == HORARIO_PROF && modelo_->AcumularGrupos);
}

int32_t TFormHorario::AltoParaLineas(int lineas) const {
  // The lowest box of a line: an element's, or the free text's.
  int32_t abajo = LineaCelda.Alto - 1;
  for (int k = 0; k < RanurasCelda; ++k)
    if (!RanuraVacia(modelo_->CodigosCelda[k])) abajo = std::max(abajo, LineaCelda.Rect[k].Abajo);
  return std::max(lineas * LineaCelda.Alto + 3, 3 + (lineas - 1) * LineaCelda.Alto + abajo);
}

// Rows one after the other, each as high as the lines its fullest cell
// needs (at most `tope`), no longer following the clock.
void TFormHorario::AjustarAlturasHorario(int tope) {
  const TModeloCelda& m = *modelo_;
  for (auto& f : InicioFila[0]) f = -1;
  for (auto& f : AltoFila[0]) f = -1;
  const int s = Paso();
  int32_t A = 0;
  for (int q = 0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s) {
    int necesarias = 1;
    for (int d = 0; d < NumDias && d < MaxDias; ++d)
      necesarias = std::max(necesarias, Celdas[0][d][q].Contenido.LineasPedidas());
    const int lineas = std::min(necesarias, tope);
    InicioFila[0][q] = A;
    AltoFila[0][q] = std::max(lineas * LineaCelda.Alto + 4, AltoParaLineas(lineas) + 1);
    A += AltoFila[0][q];
  }
}

bool TFormHorario::DisponerFilas(double reserva) {
  const TModeloCelda& m = *modelo_;
  const int s = Paso();
  const int p0 = 2 * (m.HoraDesde - 1);
  // At the clock, a row growing by what its cells need beyond their room:
  // every row from its bottom on moves down by it.
  std::vector<std::pair<int32_t, int32_t>> crece;
  for (int n = 0; n < NumMarcos; ++n)
    for (int d = 0; d < NumDias && d < MaxDias; ++d)
      for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s) {
        const TCeldaHorario& c = Celdas[n][d][q];
        const int lineas = std::min(c.Contenido.LineasPedidas(), LineasObjetos());
        if (!c.Escribe || lineas == 0) continue;
        const int32_t abajo = InicioBase[n][c.Fin] + AltoBase[n][c.Fin];
        const int32_t falta = AltoParaLineas(lineas) - (abajo - InicioBase[n][q] - 1);
        if (falta > 0) crece.emplace_back(abajo, falta);
      }
  auto mover = [&](int32_t y) {
    int32_t r = y;
    // Cells ending at one height grow together: the most any needs.
    std::map<int32_t, int32_t> porAltura;
    for (const auto& [a, g] : crece)
      if (a <= y) porAltura[a] = std::max(porAltura[a], g);
    for (const auto& x : porAltura) r += x.second;
    return r;
  };
  for (int n = 0; n < NumMarcos; ++n)
    for (int q = 0; q < PosicionesDia; ++q) {
      InicioFila[n][q] = AltoFila[n][q] = -1;
      if (InicioBase[n][q] < 0) continue;
      InicioFila[n][q] = mover(InicioBase[n][q]);
      AltoFila[n][q] = mover(InicioBase[n][q] + AltoBase[n][q]) - InicioFila[n][q];
    }
  const bool unMarco = !UsarMarcos;
  if (unMarco && m.AjustarAltura) AjustarAlturasHorario(LineasObjetos());

  // The page's height: a timetable taller than it is made lower, first by
  // its scale down to the legible floor, then (one frame) by rows that no
  // longer follow the clock, and only then by rows that hold fewer lines
  // than their cells need, the others shown as "+N" and listed.
  EscalaVertical = 1;
  AjusteFilas = false;
  const double sitio = QR.PaperLengthPx() - MmAPixeles(QR.Page.TopMargin) -
                       MmAPixeles(QR.Page.BottomMargin) - (AltoCabeceraHoja + AltoFilaDias + 20) - reserva;
  auto extension = [&] {
    const int32_t base = BaseRejilla();
    int32_t fin = base;
    for (int n = 0; n < NumMarcos; ++n)
      for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s)
        if (MarcoParticipa(n) && InicioFila[n][q] >= 0) fin = std::max(fin, InicioFila[n][q] + AltoFila[n][q]);
    return static_cast<double>(fin - base);
  };
  const double minima = std::min(1.0, EscalaMinimaLegible(m) / EscalaLetra);
  double G = extension();
  if (G > sitio && sitio > 0) {
    double sv = sitio / G;
    if (sv < minima && unMarco && !m.AjustarAltura) {
      AjustarAlturasHorario(LineasObjetos());
      AjusteFilas = true;
      G = extension();
      sv = std::min(1.0, sitio / G);
    }
    if (sv < minima && unMarco) {
      // The most lines a row may hold so that the rows fit at the floor.
      int tope = LineasObjetos();
      while (tope > 1) {
        AjustarAlturasHorario(tope);
        if (extension() * minima <= sitio) break;
        --tope;
      }
      AjustarAlturasHorario(tope);
      AjusteFilas = true;
      G = extension();
      sv = std::min(1.0, sitio / G);
    }
    // Two frames keep the clock: such a timetable is only scaled.
    EscalaVertical = sv;
  }
  // Room left for the list is never paid for with print below the floor,
  // nor with a grid taller than the page (room for it there is none).
  const bool legible = reserva <= 0 || (sitio > 0 && EscalaVertical >= minima - 1e-9);
  if (EscalaVertical < 1) {
    for (int n = 0; n < NumMarcos; ++n)
      for (int q = 0; q < PosicionesDia; ++q) {
        if (InicioFila[n][q] < 0) continue;
        const int32_t fin = static_cast<int32_t>((InicioFila[n][q] + AltoFila[n][q]) * EscalaVertical);
        InicioFila[n][q] = static_cast<int32_t>(InicioFila[n][q] * EscalaVertical);
        AltoFila[n][q] = fin - InicioFila[n][q];
      }
  }
  return legible;
}

int TFormHorario::LineasQueCaben(int n, int d, int q) const {
  const TModeloCelda& m = *modelo_;
  const TQRShape* celda = MarcoCelda(n, d, q);
  if (!celda) return 0;
  const double abajo = celda->Top + celda->Height;
  int c = 0;
  for (; c < LineasObjetos(); ++c) {
    bool cabe = true;
    for (int k = 0; k < RanurasCelda && cabe; ++k) {
      const TQRLabel* l = EtiquetaCelda(n, d, q, c, k);
      if (l && !RanuraVacia(m.CodigosCelda[k])) cabe = l->Top < abajo && l->Top + l->Height < abajo;
    }
    const TQRLabel* libre = EtiquetaCelda(n, d, q, c, RanurasCelda);
    if (libre) cabe = cabe && libre->Top + libre->Height <= abajo;
    if (!cabe) break;
  }
  return c;
}

void TFormHorario::LlenarCeldas(int d) {
  const TModeloCelda& m = *modelo_;
  const int s = Paso();
  const int p0 = 2 * (m.HoraDesde - 1);
  for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s) {
    for (int n = 0; n < NumMarcos; ++n) {
      const TCeldaHorario& c = Celdas[n][d][q];
      TQRShape* celda = MarcoCelda(n, d, q);
      if (!c.Escribe || !celda) continue;
      celda->Pen.Color = n == 1 ? plat::clMaroon : plat::clBlack;
      if (c.Fin != q && InicioFila[n][c.Fin] >= 0)
        celda->Height = InicioFila[n][c.Fin] + AltoFila[n][c.Fin] - InicioFila[n][q] - 1;
      celda->Enabled = ConContenido = true;
      // What finds no line is counted on the cell's last one and listed
      // under the timetable.
      const int caben = LineasQueCaben(n, d, q);
      // Lines the cell has beyond what it holds: a lesson whose texts do
      // not fit one line may go on on one of them.
      LineasSobrantes = std::max(0, caben - c.Contenido.Lineas());
      EscribirCelda(
          n, d, q, c.Fin, c.Contenido, caben, c.Texto >= 0 ? &TextosLibres[c.Texto] : nullptr,
          [&](int32_t k, int linea) { return TextoCeldaImpresa(k, d, linea, q); },
          [&](int32_t k) {
            return LineaDeTextos(m, [&](int codigo) {
              return codigo == EL_PREF ? std::string() : TextoElemento(codigo, k, d, 0, q);
            });
          },
          SinSitio);
    }
  }
}

void TFormHorario::MarcarVacias(int d) {
  const TModeloCelda& m = *modelo_;
  const int s = Paso();
  const int p0 = 2 * (m.HoraDesde - 1);
  if (Tipo == HORARIO_GRUPO) {
    const int propio = UsarMarcos && Grupos[Entidad].BandaH == 1 ? 1 : 0;
    // Those of the group's frame that stand beside the grid.
    const double arribaRejilla = AltoCabeceraHoja + 5 + AltoFilaDias;
    if (!m.OcultarColumnaHoras)
      for (int n = 0; n < NumMarcos; ++n)
        for (auto* l : EtiquetasHora[n])
          if (l) l->Enabled = n == propio && l->Top >= arribaRejilla;
    if (!MarcoParticipa(propio)) return;
    for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s) {
      const int32_t F = TextoLibreEn(d, q);
      if (CeldasDia[propio][q] >= 0 || (F >= 0 && MarcoTextoLibre(F) == propio)) continue;
      if (TQRShape* c = MarcoCelda(propio, d, q)) {
        c->Enabled = true;
        c->Pen.Color = propio == 1 ? plat::clMaroon : plat::clBlack;
      }
    }
    return;
  }
  if (!MarcoParticipa(0)) return;
  for (int q = p0; q < 2 * m.HoraHasta && q < PosicionesDia; q += s) {
    bool vacia;
    if (Tipo == HORARIO_PROF) {
      vacia = !(CeldasDia[0][q] >= 0 && MarcoVisible(0));
    } else {
      vacia = true;
      for (int capa = 0; capa < CapasAula; ++capa) {
        const int32_t x = CeldasDia[capa][q];
        if (x >= 0 && (!UsarMarcos || MarcoVisible(Sesiones[x].Marco))) vacia = false;
      }
    }
    if (!vacia) continue;
    const int32_t F = TextoLibreEn(d, q);
    if (F >= 0 && MarcoVisible(MarcoTextoLibre(F))) continue;
    if (Tipo == HORARIO_PROF && UsarMarcos && MarcoParticipa(1) && MarcoVisible(1)) {
      bool solapa = false;
      for (int r = p0; r < 2 * m.HoraHasta && r < PosicionesDia && !solapa; r += s)
        solapa = CeldasDia[1][r] >= 0 && SolapanPosiciones(0, q, 1, r);
      if (solapa) continue;
    }
    if (TQRShape* c = MarcoCelda(0, d, q)) {
      c->Enabled = true;
      c->Pen.Color = plat::clBlack;
    }
    TextoCeldaImpresa(-1, d, 0, q);
  }
}

void TFormHorario::DetailBandBeforePrint(TQRBand*, bool& imprimir) {
  HorarioImpreso = false;
  if (!modelo_ || !Entidades) {
    imprimir = false;
    return;
  }
  TModeloCelda& m = *modelo_;
  const std::string abrev = SinBlancosFinal(datos_.Campo("ABREV"));
  const int32_t e = BuscarEntidad(Entidades, abrev.c_str(), -1);
  const bool comodin = !abrev.empty() && abrev[0] == '*';
  if ((e < 0 || e >= NumEntidades(Entidades)) && !comodin) {
    imprimir = false;
    return;
  }
  ++ContadorHorarios;
  HorarioImpreso = true;
  LineaLeyenda = 0;
  ComentarioImpreso = false;
  bool sale;
  if (comodin) {
    sale = false;
  } else if (SoloHorarioActual) {
    sale = abrev == AbrevHorarioActual;
  } else if (HorarioDesde > 0 && HorarioHasta > 0) {
    sale = HorarioDesde <= ContadorHorarios && ContadorHorarios <= HorarioHasta;
  } else if (ListaAbrevHorarios[0]) {
    sale = std::strstr(ListaAbrevHorarios, ("," + abrev + ",").c_str()) != nullptr;
  } else if (Marco.Pestana == HORARIO_PROF && DepartamentoHorarios[0]) {
    sale = strcasecmp(SinBlancosFinal(datos_.Campo("DEPART")).c_str(), DepartamentoHorarios) == 0;
  } else {
    sale = true;
  }
  if (!sale || e < 0 || e >= NumEntidades(Entidades)) {
    imprimir = false;
    HorarioImpreso = false;
    return;
  }
  Entidad = e;
  MarcasPreferencia();
  NumLineasLeyenda = ConstruirLeyenda();
  SinSitio.clear();
  LineaSinSitio = 0;

  if (Tipo == HORARIO_PROF) {
    LabDepart->Caption = TraducirSeccion("Datos", "LDeparProf", "Departamento:", BufferMensaje) +
                         " " + SinBlancosFinal(datos_.Campo("DEPART"));
  } else if (Tipo == HORARIO_GRUPO) {
    const std::string palabra = Traducir("STutor", "Tutor:");
    const std::string tutor = SinBlancosFinal(datos_.Campo("TUTOR"));
    LabTutor->Caption = palabra + " " + tutor;
    if (!tablaTutores_.Active()) {
      tablaTutores_.DatabaseName = "Talvex";
      tablaTutores_.TableName = "Prof";
      if (const TDefTabla* d = DefinicionTabla("prof.dbf")) {
        tablaTutores_.FieldDefs = d->campos;
        tablaTutores_.IndexDefs = d->indices;
      }
      try {
        tablaTutores_.SetIndexName("ABREV");
        tablaTutores_.Open();
      } catch (const std::exception&) {
        tablaTutores_.Close();
      }
    }
    if (tablaTutores_.Active() && !tutor.empty() && tablaTutores_.FindKey({tutor}))
      LabTutor->Caption = palabra + " " + SinBlancosFinal(tablaTutores_.FieldByName("NOMBRE").AsString());
  }
  // The header with this timetable's names, the grid under it.
  DisponerCabeceraHorario();
  // The timetable and what goes under it (its list of the lessons its
  // cells could not show, its comment, its legend) stand in one part of
  // the sheet, a column, so that cut apart each person has all of theirs:
  // laid out as the page allows, then, where that leaves more than a
  // column, with the list at the legible floor and the grid leaving the
  // list its room (its rows lower, more lessons listed) while that makes
  // the part shorter. What a column cannot hold even so goes on in a
  // column or on a page of its own. A list line's band holds its text
  // whole: a band a fraction short left the last line at a page's foot a
  // fraction below the printable area.
  FuenteLista = FuenteSinSitio;
  AltoLineaLista = std::ceil(AltoTextoListados);
  const double columna =
      QR.PaperLengthPx() - MmAPixeles(QR.Page.TopMargin) - MmAPixeles(QR.Page.BottomMargin);
  double parte = DisponerHorario(0);
  if (parte > columna && !SinSitio.empty() && FuenteLista.Tamano > PuntosLegibles) {
    FuenteLista.Tamano = PuntosLegibles;
    AltoLineaLista = std::ceil(QR.TextHeight(FuenteLista) + 2);
    parte = AltoParte();
  }
  double reserva = 0, mejor = parte, reservaMejor = 0;
  for (int vuelta = 0; vuelta < 4 && parte > columna && !SinSitio.empty(); ++vuelta) {
    const double lista = AltoParte() - DetailBand->Height;
    if (lista <= reserva + 0.5) break;
    reserva = lista;
    parte = DisponerHorario(reserva);
    if (parte < mejor - 0.5) {
      mejor = parte;
      reservaMejor = reserva;
    }
    if (std::isinf(parte)) break;
  }
  if (reserva != reservaMejor) parte = DisponerHorario(reservaMejor);
  if (EscalaVertical < 1) EscalaMenor = std::min(EscalaMenor, EscalaVertical);
  Ajustados += AjusteFilas ? 1 : 0;
  ConSinSitio += SinSitio.empty() ? 0 : 1;
  if (!SinSitio.empty()) {
    // The list names its timetable: cut apart, two timetables on a sheet
    // must not hand one's lessons to the other. Its code always; its name
    // while the heading still fits the column whole.
    std::string titulo = SinBlancosFinal(TituloLeccionesSinSitio());
    std::string sigue = titulo;
    if (!sigue.empty() && sigue.back() == ':') sigue.pop_back();
    sigue = SinBlancosFinal(sigue) + " (" + Traducir("SSigueSinSitio", "sigue") + "):";
    const std::string abrev = Entidad >= 0 ? SinBlancosFinal(TextoCampo(Entidades[Entidad].Abrev)) : "";
    const std::string dueno = DuenoSinSitio();
    const double ancho = QR.ColumnWidthPx();
    auto cabe = [&](const std::string& t) {
      const std::string largo = dueno + " - " + t;
      return QR.TextWidth(FuenteLista, largo) <= ancho ? largo : abrev + " - " + t;
    };
    SinSitio.front() = cabe(titulo);
    TituloSinSitioSigue = cabe(sigue);
  }
  // A part that does not fit under what the column holds already starts a
  // new one; so does the one after a list that went on in a column of its
  // own.
  if ((m.UnoPorHoja && ContadorHorarios > 1) || DesbordaBanda || ListaSiguio ||
      parte > QR.AvailableSpace() + 0.5) {
    if (QR.Columns() > 1) QR.NewColumn();
    else QR.NewPage();
  }
  ListaSiguio = false;
}

double TFormHorario::DisponerHorario(double reserva) {
  SinSitio.clear();
  LineaSinSitio = 0;
  ApagarRejilla();
  // The rows this timetable needs, on the page.
  AnalizarCeldas();
  const bool legible = DisponerFilas(reserva);
  ColocarRejilla();
  for (int d = 0; d < NumDias && d < MaxDias; ++d) {
    LlenarCeldasDia(d);
    LlenarCeldas(d);
  }
  for (int d = 0; d < NumDias && d < MaxDias; ++d) {
    LlenarCeldasDia(d);
    MarcarVacias(d);
  }
  return legible ? AltoParte() : std::numeric_limits<double>::infinity();
}

double TFormHorario::AltoParte() const {
  // The bands the sub-detail prints after the grid, then its footer.
  // A list line as long as the column is wide goes on over lines.
  double alto = DetailBand->Height;
  for (const std::string& t : SinSitio) alto += AltoLineaLista * LineasLista(QR, FuenteLista, t, QR.ColumnWidthPx());
  if (modelo_ && modelo_->AnadirComentarios) alto += std::trunc(6 * AltoTextoListados + 4);
  if (modelo_ && modelo_->AnadirListaAsig) alto += NumLineasLeyenda * std::trunc(AltoTextoListados);
  if (QRSubDetail1) alto += std::max(0.0, QRSubDetail1->Height);
  return alto;
}

// The printed timetable as its list of lessons left out names it: its code,
// and its name (a group's description) when it has one.
std::string TFormHorario::DuenoSinSitio() const {
  if (!Entidades || Entidad < 0 || Entidad >= NumEntidades(Entidades)) return {};
  const TEntidad& x = Entidades[Entidad];
  const std::string abrev = SinBlancosFinal(TextoCampo(x.Abrev));
  const std::string nombre = SinBlancosFinal(Tipo == HORARIO_GRUPO ? TextoCampo(x.Descrip) : TextoCampo(x.Nombre));
  return nombre.empty() || nombre == abrev ? abrev : abrev + " (" + nombre + ")";
}

// ---- comments and legend ---------------------------------------------------------------

int TFormHorario::ConstruirLeyenda() {
  if (!modelo_ || !modelo_->AnadirListaAsig) return 0;
  for (auto& l : ListasLeyenda) l.clear();
  std::vector<int32_t> listadas;
  auto texto = [](const auto& campo) { return std::string(TextoCampo(campo)); };
  for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones; ++i) {
    if (listadas.size() >= 200) continue;
    const TSesion& s = Sesiones[i];
    if (s.Linea == NINGUNO || s.Linea < 0 || s.Linea >= NumLineas) continue;
    if (!EsDeEntidad(s)) continue;
    const int32_t p = ProfesorSesion(&s), g = GrupoSesion(&s);
    bool repetida = false;
    for (int32_t k : listadas) {
      const TSesion& o = Sesiones[k];
      if (o.Linea == s.Linea ||
          (o.Asig == s.Asig && (o.ProfAsignado == p || o.ProfElegido == p || o.Prof == p) &&
           (o.GrupoAsignado == g || o.Grupo == g))) {
        repetida = true;
        break;
      }
    }
    if (repetida) continue;
    listadas.push_back(i);
    const bool asig = s.Asig >= 0 && s.Asig < NumNomAsig;
    ListasLeyenda[0].push_back(asig ? texto(NomAsig[s.Asig].Abrev) : "");
    ListasLeyenda[1].push_back(asig ? texto(NomAsig[s.Asig].Nombre) : "");
    ListasLeyenda[2].push_back(Tipo != HORARIO_GRUPO && g >= 0 && g < NumGrupos ? texto(Grupos[g].Abrev) : "");
    ListasLeyenda[3].push_back(Tipo != HORARIO_PROF && p >= 0 && p < NumProfes ? texto(Profes[p].Nombre) : "");
  }
  return static_cast<int>(listadas.size());
}

void TFormHorario::SubDetailBandNeedData(TQRSubDetail*, bool& mas) {
  mas = false;
  if (!HorarioImpreso || !modelo_) return;
  mas = LineaSinSitio < static_cast<int32_t>(SinSitio.size()) ||
        (modelo_->AnadirComentarios && !ComentarioImpreso) ||
        (modelo_->AnadirListaAsig && LineaLeyenda < NumLineasLeyenda);
}

void TFormHorario::SubDetailBandBeforePrint(TQRBand* banda, bool& imprimir) {
  imprimir = true;
  MemoComent->Enabled = false;
  for (auto* l : EtiquetasLeyenda)
    if (l) l->Enabled = false;
  if (EtiquetaSinSitio) EtiquetaSinSitio->Enabled = false;
  if (EtiquetaSinSitioSigue) EtiquetaSinSitioSigue->Enabled = false;
  if (!modelo_) return;
  if (LineaSinSitio < static_cast<int32_t>(SinSitio.size())) {
    // The lessons the cells could not show come first, right under the grid.
    const double alto = AltoLineaLista;
    const double ancho = banda->Width();
    // A line too long for the column would lose the codes that name the
    // lesson: it shrinks to the legible floor, then goes on over lines.
    auto altoDe = [&](const std::string& t) { return alto * LineasLista(QR, FuenteLista, t, ancho); };
    auto escribir = [&](TQRLabel* l, const std::string& t) {
      return alto * EscribirLineaLista(l, FuenteLista, t, ancho, alto);
    };
    EtiquetaSinSitio->Top = 2;
    banda->Height = 0;
    // An entry the column has no room for goes on in the next one, under
    // the list's heading again; the heading itself never stays behind
    // without its first entry.
    const bool titulo = LineaSinSitio == 0 && SinSitio.size() > 1 &&
                        QR.AvailableSpace() < altoDe(SinSitio[0]) + altoDe(SinSitio[1]);
    if (titulo || (LineaSinSitio > 0 && QR.AvailableSpace() < altoDe(SinSitio[LineaSinSitio]))) {
      // The list goes on in a column of its own: the next timetable starts
      // after it.
      ListaSiguio = true;
      EtiquetaSinSitioSigue->Top = 2;
      banda->Height = escribir(EtiquetaSinSitioSigue, titulo ? SinSitio[LineaSinSitio++] : TituloSinSitioSigue);
      EtiquetaSinSitioSigue->Enabled = true;
      EtiquetaSinSitio->Top = 2 + banda->Height;
    }
    banda->Height += escribir(EtiquetaSinSitio, SinSitio[LineaSinSitio++]);
    EtiquetaSinSitio->Enabled = true;
  } else if (modelo_->AnadirComentarios && !ComentarioImpreso) {
    ComentarioImpreso = true;
    banda->Height = std::trunc(6 * AltoTextoListados + 4);
    MemoComent->Enabled = true;
    MemoComent->SetBounds(0, 2, DetailBand->Width(), std::trunc(6 * AltoTextoListados));
    BufferComentario[0] = 0;
    if (Entidad >= 0) BuscarComentario(Entidades, Entidad);
    std::string t(TextoCampo(BufferComentario, TamComentario));
    t = SinBlancosFinal(t);
    if (t.empty()) t = " ";
    MemoComent->Lines.assign(1, t);
    const double ancho = std::trunc((QR.PrintableWidthPx() - QR.ColumnSpacePx() * (QR.Columns() - 1)) /
                                    QR.Columns());
    if (ancho < MemoComent->Left) MemoComent->Width = 0;
    else if (ancho < MemoComent->Left + MemoComent->Width) MemoComent->Width = ancho - MemoComent->Left;
  } else if (modelo_->AnadirListaAsig && LineaLeyenda < NumLineasLeyenda) {
    banda->Height = std::trunc(AltoTextoListados);
    const int cortes[4] = {10, 10, 40, 40};
    const int columna[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
      TQRLabel* l = EtiquetasLeyenda[i];
      if (!l) continue;
      l->Enabled = true;
      const auto& lista = ListasLeyenda[columna[i]];
      l->Caption = LineaLeyenda < static_cast<int32_t>(lista.size())
                       ? lista[LineaLeyenda].substr(0, cortes[i])
                       : std::string();
    }
    ++LineaLeyenda;
  }
}

void TFormHorario::QRAfterPreview(TQuickRep*) {
  if (EtiquetaColorHoras) {
    QR.Liberar(EtiquetaColorHoras);
    EtiquetaColorHoras = nullptr;
  }
  for (auto& l : ListasLeyenda) l.clear();
  ListasCreadas = false;
}

// ---- the entries ---------------------------------------------------------------------

namespace {

std::string IndiceTabla(int tipo) {
  if (!DataMod) return {};
  switch (tipo) {
    case HORARIO_PROF: return DataMod->TablaProf.IndexName();
    case HORARIO_GRUPO: return DataMod->TablaGrup.IndexName();
    case HORARIO_AULA: return DataMod->TablaAula.IndexName();
    default: return {};
  }
}

// Creates the report of the kind, opens its table and builds its page;
// null after a message when something cannot be read, or with
// RechazoImpresion saying why when the sheet is too small for one
// timetable across. Timetables side by side on a sheet too narrow for
// their day names or header to read whole are laid out with fewer across,
// each still whole (`columnas`: how many, 0 as the model asks).
std::unique_ptr<TFormHorario> CrearInforme(int tipo, const TMarcoImpresion& marco, int columnas = 0) {
  const std::string dir = DataMod ? DataMod->DirPrograma().string() : std::string();
  auto form = std::make_unique<TFormHorario>(dir);
  if (!form->ErrorLogo.empty()) {
    Mensaje(plat::Utf8AWin1252(form->ErrorLogo), TitulosMensaje[0], 0x10);
    return nullptr;
  }
  form->Tabla.Close();
  form->PrepararTipo(tipo, marco, IndiceTabla(tipo));
  try {
    form->Tabla.Open();
  } catch (const std::exception& e) {
    Mensaje(plat::Utf8AWin1252(e.what()), TitulosMensaje[0], 0x10);
    return nullptr;
  }
  if (columnas > 0) {
    form->ColumnasPedidas = form->QR.Columns();
    form->QR.Page.Columns = columnas;
    form->QR.Page.ColumnSpace = columnas > 1 ? 5.0 : 0.0;
  }
  plat::ui().RelojArena(true);
  form->ConstruirPaginaHorario(*ModeloImpresion);
  plat::ui().RelojArena(false);
  if (!form->HojaSuficiente()) {
    const int c = form->QR.Columns();
    const bool ancho = form->DiasCortados || !form->CabeceraEntera;
    const int pedidas = form->ColumnasPedidas > 0 ? form->ColumnasPedidas : c;
    if (ancho && c > 1) {
      form->Tabla.Close();
      form.reset();
      auto menos = CrearInforme(tipo, marco, c - 1);
      if (menos && menos->ColumnasPedidas > 0) menos->ColumnasPedidas = pedidas;
      return menos;
    }
    const double alto = form->QR.PaperLengthPx() - MmAPixeles(form->QR.Page.TopMargin) -
                        MmAPixeles(form->QR.Page.BottomMargin);
    RechazarImpresion(MotivoHojaPequena(PixelesAMm(form->QR.ColumnWidthPx()), PixelesAMm(alto),
                                        ancho ? PixelesAMm(form->NecesitaAncho) : 0,
                                        PixelesAMm(form->NecesitaAlto)));
    form->Tabla.Close();
    return nullptr;
  }
  return form;
}

}  // namespace

TVistaHorarios MostrarHorarios(int tipo, const TMarcoImpresion& marco) {
  RechazarImpresion({});
  if (tipo < HORARIO_PROF || tipo > HORARIO_AULA || !ModeloImpresion) return TVistaHorarios::Fallo;
  auto form = CrearInforme(tipo, marco);
  if (!form) return RechazoImpresion().empty() ? TVistaHorarios::Fallo : TVistaHorarios::Rechazada;
  const TDocumento& doc = form->QR.Prepare();
  const TVistaHorarios r = ContenidoVista(doc, form->ConContenido);
  if (r == TVistaHorarios::Mostrada) form->QR.Preview();
  form->Tabla.Close();
  return r;
}

bool ExportarHorarioPdf(int tipo, const char* lista, const std::string& archivo) {
  RechazarImpresion({});
  ContadorHorarios = SoloHorarioActual = HorarioDesde = HorarioHasta = 0;
  DepartamentoHorarios[0] = 0;
  if (!CopiarSeleccion(ListaAbrevHorarios, lista ? std::string_view(lista) : std::string_view()))
    return false;
  if (tipo < HORARIO_PROF || tipo > HORARIO_AULA) return false;
  ModeloImpresion = ModeloEnUso(tipo);
  if (!ModeloImpresion) return false;
  // The colours are those the model asks for, whatever the last print used.
  ImpresionEnColor = (ModeloImpresion->BitsColor & 2) ? 1 : 0;
  TMarcoImpresion marco;
  marco.TipoHorario = marco.Pestana = tipo;
  auto form = CrearInforme(tipo, marco);
  if (!form) return false;
  form->QR.Prepare();
  const bool ok = form->QR.ExportToFilter(TQRPDFDocumentFilter{archivo});
  form->Tabla.Close();
  return ok;
}
