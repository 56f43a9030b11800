/*
 * Turns a report's bands and records into a document of pages and hands it to the installed
 * engine. Prepare steps through the data set or OnNeedData and sends the flowing bands through
 * ImprimirBanda, which settles breaks and overflow before ColocarBanda draws on the last page of
 * doc_. Ejecucion holds the cursor and limits of one run, while requests for a break wait in flags
 * of the report, so events can raise them at any point. Page header, footer and title skip
 * ImprimirBanda and are placed directly. Preview and ExportToFilter reuse a prepared document;
 * Print runs the report again.
 */
#include "platform/informe/QuickRep.h"

#include <algorithm>
#include <utility>

#include "platform/text/Texto.h"

namespace plat::informe {

// ---- engines ---------------------------------------------------------------

void TMotorSinPantalla::Previsualizar(TQuickRep& informe) {
  ++Vistas;
  Ultimo = informe.QRPrinter();
}

bool TMotorSinPantalla::Imprimir(const TDocumento& doc) {
  ++Impresiones;
  Ultimo = doc;
  return false;
}

bool TMotorSinPantalla::ExportarPdf(const TDocumento& doc, const std::string& archivo) {
  ++Exportaciones;
  Ultimo = doc;
  UltimoArchivo = archivo;
  return false;
}

namespace {
TMotorSinPantalla& MotorSinPantalla() {
  static TMotorSinPantalla m;
  return m;
}
// Not owned: an installed engine must stay alive until another one, or null, takes its place.
TMotorInformes* motorActual = nullptr;
}  // namespace

TMotorInformes& motorInformes() { return motorActual ? *motorActual : MotorSinPantalla(); }
void InstalarMotorInformes(TMotorInformes* motor) { motorActual = motor; }

// ---- report: objects and measures -------------------------------------------

TQuickRep::TQuickRep() = default;
TQuickRep::~TQuickRep() {
  // Objects point into the bands; drop them first.
  objetos_.clear();
}

void TQuickRep::SetFont(const TFuente& f) { font_ = f; }

// Gives the first band of the kind. Group headers and footers can repeat, so those are reached
// through their sub-detail instead.
TQRBand* TQuickRep::Banda(TQRBandType tipo) const {
  for (const auto& b : bandas_)
    if (b->BandType == tipo) return b.get();
  return nullptr;
}

TQRBand* TQuickRep::CrearBanda(TQRBandType tipo) {
  if (tipo == TQRBandType::rbSubDetail) return CrearSubDetail();
  // Each sub-detail may have its own header and footer, so these kinds get a new band on every
  // call; the others return the existing one.
  if (tipo != TQRBandType::rbGroupHeader && tipo != TQRBandType::rbGroupFooter) {
    if (TQRBand* b = Banda(tipo)) return b;
  }
  bandas_.push_back(std::unique_ptr<TQRBand>(new TQRBand(*this, tipo)));
  return bandas_.back().get();
}

TQRSubDetail* TQuickRep::CrearSubDetail() {
  auto* s = new TQRSubDetail(*this);
  bandas_.push_back(std::unique_ptr<TQRBand>(s));
  // bandas_ owns the band; this second list only keeps the creation order in which Prepare runs
  // the sub-details.
  subdetalles_.push_back(s);
  return s;
}

TQRBand* TQuickRep::CrearCabecera(TQRSubDetail* sub) {
  bandas_.push_back(std::unique_ptr<TQRBand>(new TQRBand(*this, TQRBandType::rbGroupHeader)));
  return sub->HeaderBand = bandas_.back().get();
}

TQRBand* TQuickRep::CrearPie(TQRSubDetail* sub) {
  bandas_.push_back(std::unique_ptr<TQRBand>(new TQRBand(*this, TQRBandType::rbGroupFooter)));
  return sub->FooterBand = bandas_.back().get();
}

void TQuickRep::Adoptar(std::unique_ptr<TQRPrintable> p, TQRBand* banda) {
  // Rising numbers make later objects paint over earlier ones on the same band.
  p->orden_ = SiguienteOrden();
  p->font_ = font_;
  p->SetParent(banda);
  objetos_.push_back(std::move(p));
}

void TQuickRep::Liberar(TQRPrintable* objeto) {
  if (!objeto) return;
  // Detached while it is still alive, since the erase below destroys it.
  objeto->SetParent(nullptr);
  std::erase_if(objetos_, [&](const auto& p) { return p.get() == objeto; });
}

namespace {
struct Medida {
  double ancho, alto;
};
Medida MedidaPapel(const TQRPage& p) {
  switch (p.PaperSize) {
    case TQRPaperSize::qrpA3: return {297, 420};
    case TQRPaperSize::qrpA4: return {210, 297};
    case TQRPaperSize::qrpA5: return {148, 210};
    case TQRPaperSize::qrpB5: return {176, 250};
    case TQRPaperSize::qrpLetter: return {215.9, 279.4};
    case TQRPaperSize::qrpLegal: return {215.9, 355.6};
    case TQRPaperSize::qrpCustom: break;
  }
  return {p.Width, p.Length};
}
}  // namespace

double TQuickRep::PaperWidthMm() const {
  Medida m = MedidaPapel(Page);
  // Landscape swaps the upright measures: A4 becomes 297 wide and 210 long. The margins do not
  // turn with the sheet.
  return Page.Orientation == TPrinterOrientation::poLandscape ? m.alto : m.ancho;
}
double TQuickRep::PaperLengthMm() const {
  Medida m = MedidaPapel(Page);
  return Page.Orientation == TPrinterOrientation::poLandscape ? m.ancho : m.alto;
}
double TQuickRep::PaperWidthPx() const { return MmAPixeles(PaperWidthMm()); }
double TQuickRep::PaperLengthPx() const { return MmAPixeles(PaperLengthMm()); }
double TQuickRep::PrintableWidthPx() const {
  return MmAPixeles(PaperWidthMm() - Page.LeftMargin - Page.RightMargin);
}
double TQuickRep::ColumnWidthPx() const {
  const int n = Columns();
  // n columns have n - 1 gaps: 190 mm printable with 2 columns and 10 mm between them gives 90 mm
  // each. Columns() is at least 1, so the division holds.
  return (PrintableWidthPx() - ColumnSpacePx() * (n - 1)) / n;
}

const TMetricaFuentes& TQuickRep::Metrica() const {
  return metrica_ ? *metrica_ : motorInformes().Metrica();
}
double TQuickRep::TextWidth(const TFuente& f, std::string_view texto) const {
  // The metrics expect UTF-8. Raw Windows-1252 bytes from 0x80 to 0xBF would look like
  // continuation bytes to TMetricaFija and go uncounted.
  return Metrica().AnchoTexto(f, Win1252AUtf8(texto));
}
double TQuickRep::TextHeight(const TFuente& f) const { return Metrica().AltoTexto(f); }

// Only raises a flag. ImprimirBanda reads it after the band's BeforePrint, so a request made there
// breaks before that same band.
void TQuickRep::NewPage() { pedirPagina_ = true; }
void TQuickRep::NewColumn() { pedirColumna_ = true; }

// ---- the band runner --------------------------------------------------------

struct TQuickRep::Ejecucion {
  const TMetricaFuentes& m;
  double y = 0;             // top of the next band
  double topeColumnas = 0;  // where the columns of this page start
  double limite = 0;        // bottom of the area the flowing bands may use
  int columna = 0;
  // These tell whether a break has anything to leave behind. The page header sets neither and the
  // title sets only the first.
  bool bandasEnPagina = false, bandasEnColumna = false;
  int detallesImpresos = 0;
};

// A band that would put nothing on the page.
static bool BandaVacia(const TQRBand& b) {
  // An opaque background or a single frame side already shows. Any enabled object counts too, even
  // one whose text is empty.
  if (!b.Transparent || b.Frame.DrawTop || b.Frame.DrawBottom || b.Frame.DrawLeft ||
      b.Frame.DrawRight)
    return false;
  return std::none_of(b.Controls().begin(), b.Controls().end(),
                      [](const TQRPrintable* o) { return o->Enabled; });
}

static bool Fija(TQRBandType t) {
  return t == TQRBandType::rbPageHeader || t == TQRBandType::rbPageFooter ||
         t == TQRBandType::rbTitle;
}

void TQuickRep::ColocarBanda(Ejecucion& e, TQRBand* b, double x, double y, double ancho) {
  TContextoImpresion c{doc_.Paginas.back(), e.m, *this, x, y};
  const double alto = std::max(0.0, b->Height);
  // Elements paint in the order they are added, so the background goes first, then the objects,
  // and the frame last on top.
  if (!b->Transparent && ancho > 0 && alto > 0)
    c.Pagina.Elementos.push_back(TRellenoPagina{{x, y, ancho, alto}, b->Color});
  std::vector<const TQRPrintable*> activos;
  for (const TQRPrintable* o : b->controles_)
    if (o->Enabled) activos.push_back(o);
  // Sorts a copy, leaving the band's own list as it was; objects with equal numbers keep their
  // order there.
  std::stable_sort(activos.begin(), activos.end(),
                   [](const TQRPrintable* a, const TQRPrintable* o) { return a->orden_ < o->orden_; });
  for (const TQRPrintable* o : activos) o->Print(c);
  PintarMarco(c.Pagina, b->Frame, TRectF{x, y, ancho, alto});
}

void TQuickRep::EmpezarPagina(Ejecucion& e) {
  doc_.Paginas.push_back(TPagina{PaperWidthPx(), PaperLengthPx(), {}});
  // Raised before OnStartPage and the header's events, so PageNumber() already gives the new page
  // in them.
  ++numeroPagina_;
  e.columna = 0;
  e.bandasEnPagina = e.bandasEnColumna = false;
  e.y = MmAPixeles(Page.TopMargin);
  TQRBand* pie = Banda(TQRBandType::rbPageFooter);
  // The footer's space is reserved here, even if the footer is later refused, so its height must
  // be settled before the page starts. On A4 with a 10 mm bottom margin and a 40 px footer, the
  // limit is 1122.5 - 37.8 - 40 = 1044.7 px.
  e.limite = PaperLengthPx() - MmAPixeles(Page.BottomMargin) -
             (pie && pie->Enabled ? std::max(0.0, pie->Height) : 0.0);
  if (OnStartPage) OnStartPage(this);
  TQRBand* cab = Banda(TQRBandType::rbPageHeader);
  if (cab && cab->Enabled && (numeroPagina_ > 1 || Options.FirstPageHeader)) {
    bool imprimir = true;
    if (cab->BeforePrint) cab->BeforePrint(cab, imprimir);
    if (imprimir) {
      ColocarBanda(e, cab, MmAPixeles(Page.LeftMargin), e.y, cab->Width());
      e.y += std::max(0.0, cab->Height);
    }
    if (cab->AfterPrint) cab->AfterPrint(cab, imprimir);
  }
  // Later columns of the page start here, below the header; the title moves it further down on the
  // first page.
  e.topeColumnas = e.y;
}

void TQuickRep::TerminarPagina(Ejecucion& e, bool ultima) {
  TQRBand* pie = Banda(TQRBandType::rbPageFooter);
  if (pie && pie->Enabled && (!ultima || Options.LastPageFooter)) {
    bool imprimir = true;
    if (pie->BeforePrint) pie->BeforePrint(pie, imprimir);
    if (imprimir) {
      // Measured up from the bottom margin, not from the cursor, so the footer stands at the same
      // place however full the page is.
      const double y = PaperLengthPx() - MmAPixeles(Page.BottomMargin) - std::max(0.0, pie->Height);
      ColocarBanda(e, pie, MmAPixeles(Page.LeftMargin), y, pie->Width());
    }
    if (pie->AfterPrint) pie->AfterPrint(pie, imprimir);
  }
  if (OnEndPage) OnEndPage(this);
}

void TQuickRep::SiguienteColumna(Ejecucion& e) {
  // With 2 columns, column 0 moves to column 1 on the same page, and column 1 closes the page and
  // opens a new one.
  if (e.columna + 1 < Columns()) {
    ++e.columna;
    e.y = e.topeColumnas;
    e.bandasEnColumna = false;
  } else {
    TerminarPagina(e, false);
    EmpezarPagina(e);
  }
}

bool TQuickRep::ImprimirBanda(Ejecucion& e, TQRBand* b) {
  if (!b || !b->Enabled) return false;
  bool imprimir = true;
  // Runs before Height and the break flags are read, so the event may resize the band or ask for a
  // break.
  if (b->BeforePrint) b->BeforePrint(b, imprimir);
  if (!imprimir) {
    // A refused band leaves pending breaks untouched for the next band that prints.
    if (b->AfterPrint) b->AfterPrint(b, false);
    return false;
  }
  if (b->ForceNewPage) pedirPagina_ = true;
  if (b->ForceNewColumn) pedirColumna_ = true;
  // A break asked while nothing stands on the page (or column) yet is
  // already satisfied: no empty page is left behind.
  if (pedirPagina_) {
    // A new page also starts a new column, so one page break answers both requests.
    pedirPagina_ = pedirColumna_ = false;
    if (e.bandasEnPagina) {
      TerminarPagina(e, false);
      EmpezarPagina(e);
    }
  }
  if (pedirColumna_) {
    pedirColumna_ = false;
    if (e.bandasEnColumna) SiguienteColumna(e);
  }
  const double alto = std::max(0.0, b->Height);
  // A band ending exactly on the limit fits: with a limit of 1000 and y at 980, a height of 20
  // stays and 30 moves on.
  if (e.y + alto > e.limite && e.bandasEnColumna) {
    // A band that shows nothing (a spacer) is not worth a page of its own:
    // it would be a blank one.
    if (BandaVacia(*b)) {
      if (b->AfterPrint) b->AfterPrint(b, false);
      return false;
    }
    // A band taller than the whole area prints cut at the page's bottom on
    // a page of its own rather than asking for pages forever.
    SiguienteColumna(e);
  }
  // With columns of 90 mm and 10 mm between them, column 1 starts 100 mm right of the left margin.
  const double x = MmAPixeles(Page.LeftMargin) +
                   (Fija(b->BandType) ? 0 : e.columna * (ColumnWidthPx() + ColumnSpacePx()));
  ColocarBanda(e, b, x, e.y, b->Width());
  e.y += alto;
  e.bandasEnColumna = e.bandasEnPagina = true;
  if (b->AfterPrint) b->AfterPrint(b, true);
  return true;
}

double TQuickRep::AvailableSpace() const {
  if (!ejecucion_) return 0;
  const Ejecucion& e = *ejecucion_;
  // Follows ImprimirBanda: a pending break counts only if something stands on the page or column,
  // since otherwise it will be ignored and the next band continues at y.
  if ((pedirPagina_ && e.bandasEnPagina) || (pedirColumna_ && e.bandasEnColumna))
    return std::max(0.0, e.limite - e.topeColumnas);
  return std::max(0.0, e.limite - e.y);
}

// Prints the sub-detail's rows for the current master record. Rows print even when the master band
// did not; maestroImpreso only decides whether an empty sub-detail shows its header and footer.
void TQuickRep::EjecutarSubDetail(Ejecucion& e, TQRSubDetail* s, bool maestroImpreso) {
  if (!s->Enabled) return;
  bool primero = true;
  auto mas = [&] {
    if (s->DataSet) {
      if (primero) s->DataSet->First();
      else s->DataSet->Next();
      primero = false;
      return !s->DataSet->Eof();
    }
    // Without a data set the handler must set its flag on each call to get another row; leaving it
    // alone ends the loop.
    bool m = false;
    if (s->OnNeedData) s->OnNeedData(s, m);
    return m;
  };
  // The first row is fetched before the header prints, because the header depends on there being
  // one.
  bool hay = mas();
  const bool marco = hay || (s->PrintIfEmpty && maestroImpreso);
  if (marco) ImprimirBanda(e, s->HeaderBand);
  while (hay) {
    if (ImprimirBanda(e, s)) ++e.detallesImpresos;
    hay = mas();
  }
  if (marco) ImprimirBanda(e, s->FooterBand);
}

const TDocumento& TQuickRep::Prepare() {
  // Clears the running flag on every way out, including an exception thrown by an event.
  struct EnMarcha {
    bool& b;
    explicit EnMarcha(bool& x) : b(x) { b = true; }
    ~EnMarcha() { b = false; }
  } enMarcha(enMarcha_);

  // Empties the same object that earlier calls returned by reference, so callers holding one see
  // the new run.
  doc_ = TDocumento{};
  doc_.Titulo = Win1252AUtf8(ReportTitle);
  doc_.AnchoMm = PaperWidthMm();
  doc_.AltoMm = PaperLengthMm();
  doc_.Apaisado = Page.Orientation == TPrinterOrientation::poLandscape;
  preparado_ = false;
  pedirPagina_ = pedirColumna_ = false;
  numeroPagina_ = numeroRegistro_ = 0;
  fecha_ = std::time(nullptr);

  bool imprimir = true;
  if (BeforePrint) BeforePrint(this, imprimir);
  if (!imprimir) {
    // A cancelled run counts as prepared with no pages, so Preview does not run the report a
    // second time.
    preparado_ = true;
    return doc_;
  }

  Ejecucion e{Metrica()};
  // Publishes the run for AvailableSpace() before the first page event. Declared after e, it is
  // destroyed first, so the pointer does not outlive the run.
  struct EnCurso {
    const Ejecucion*& p;
    EnCurso(const Ejecucion*& x, const Ejecucion& e) : p(x) { p = &e; }
    ~EnCurso() { p = nullptr; }
  } enCurso(ejecucion_, e);
  EmpezarPagina(e);
  if (TQRBand* t = Banda(TQRBandType::rbTitle); t && t->Enabled) {
    bool imp = true;
    if (t->BeforePrint) t->BeforePrint(t, imp);
    if (imp) {
      ColocarBanda(e, t, MmAPixeles(Page.LeftMargin), e.y, t->Width());
      e.y += std::max(0.0, t->Height);
      // The title takes its height from every column of the first page, not just the first one.
      e.topeColumnas = e.y;
      e.bandasEnPagina = true;
    }
    if (t->AfterPrint) t->AfterPrint(t, imp);
  }

  TQRBand* detalle = Banda(TQRBandType::rbDetail);
  bool primero = true;
  auto mas = [&] {
    if (DataSet) {
      if (primero) DataSet->First();
      else DataSet->Next();
      primero = false;
      return !DataSet->Eof();
    }
    bool m = false;
    if (OnNeedData) OnNeedData(this, m);
    return m;
  };
  while (mas()) {
    // Counts records read, whether or not their detail band prints.
    ++numeroRegistro_;
    const bool impreso = ImprimirBanda(e, detalle);
    if (impreso) ++e.detallesImpresos;
    // A report without a detail band passes true, so its empty sub-details can still show their
    // header and footer.
    for (TQRSubDetail* s : subdetalles_) EjecutarSubDetail(e, s, detalle ? impreso : true);
  }
  // A break asked after the last band has nothing to separate.
  pedirPagina_ = pedirColumna_ = false;
  ImprimirBanda(e, Banda(TQRBandType::rbSummary));
  TerminarPagina(e, true);
  // Sub-detail rows count as printed details here too. The pages go only after the footer and
  // OnEndPage have run.
  if (!PrintIfEmpty && e.detallesImpresos == 0) doc_.Paginas.clear();
  // Notes written earlier in the run are dropped here, so only what AfterPrint sets reaches the
  // document.
  Aviso.clear();
  if (AfterPrint) AfterPrint(this);
  doc_.Aviso = Win1252AUtf8(Aviso);
  preparado_ = true;
  return doc_;
}

void TQuickRep::Preview() {
  // Changing bands or data does not clear preparado_; call Prepare() again to show such changes.
  if (!preparado_) Prepare();
  motorInformes().Previsualizar(*this);
  if (AfterPreview) AfterPreview(this);
}

bool TQuickRep::Print() {
  Prepare();
  return motorInformes().Imprimir(doc_);
}

bool TQuickRep::ExportToFilter(const TQRPDFDocumentFilter& filtro) {
  if (!preparado_) Prepare();
  return motorInformes().ExportarPdf(doc_, filtro.FileName);
}

}  // namespace plat::informe
