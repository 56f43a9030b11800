#pragma once
// The report: its bands and objects, its page set-up, its events and the
// band runner that turns them into pages (Prepare). Preview, Print and the
// PDF export go through the installed report engine: platform/qt installs
// the real one; without it the headless engine keeps what it was given.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/informe/Controles.h"
#include "platform/informe/Pagina.h"

namespace plat::informe {

enum class TPrinterOrientation { poPortrait, poLandscape };
// Paper sizes; every other size is qrpCustom with its Width and Length.
enum class TQRPaperSize { qrpA3, qrpA4, qrpA5, qrpB5, qrpLetter, qrpLegal, qrpCustom };

// Page set-up in millimetres. Width and Length describe the sheet upright;
// landscape turns it.
struct TQRPage {
  TQRPaperSize PaperSize = TQRPaperSize::qrpA4;
  double Width = 210, Length = 297;  // used by qrpCustom
  TPrinterOrientation Orientation = TPrinterOrientation::poPortrait;
  double TopMargin = 10, BottomMargin = 10, LeftMargin = 10, RightMargin = 10;
  int Columns = 1;
  double ColumnSpace = 0;
};

struct TQROptions {
  bool FirstPageHeader = true;  // the page header also prints on the first page
  bool LastPageFooter = true;   // the page footer also prints on the last page
};

// Where ExportToFilter writes a PDF.
struct TQRPDFDocumentFilter {
  std::string FileName;  // UTF-8 path
};

class TQuickRep;

// What shows, prints and saves prepared reports.
class TMotorInformes {
 public:
  virtual ~TMotorInformes() = default;
  virtual const TMetricaFuentes& Metrica() const = 0;
  // Shows the prepared report modally; the user prints or saves from it.
  virtual void Previsualizar(TQuickRep& informe) = 0;
  // Prints on a printer the engine chooses; false when nothing printed.
  virtual bool Imprimir(const TDocumento& doc) = 0;
  // Writes the PDF file (the previous file stays whole on failure).
  virtual bool ExportarPdf(const TDocumento& doc, const std::string& archivo) = 0;
};

// The headless engine: fixed font metrics; it keeps the last document it was
// asked to show, print or export and reports printing and export as not done.
class TMotorSinPantalla : public TMotorInformes {
 public:
  const TMetricaFuentes& Metrica() const override { return metrica_; }
  void Previsualizar(TQuickRep& informe) override;
  bool Imprimir(const TDocumento& doc) override;
  bool ExportarPdf(const TDocumento& doc, const std::string& archivo) override;

  int Vistas = 0, Impresiones = 0, Exportaciones = 0;
  TDocumento Ultimo;
  std::string UltimoArchivo;

 private:
  TMetricaFija metrica_;
};

TMotorInformes& motorInformes();
// Null brings back the headless engine.
void InstalarMotorInformes(TMotorInformes* motor);

class TQuickRep {
 public:
  TQuickRep();
  ~TQuickRep();
  TQuickRep(const TQuickRep&) = delete;
  TQuickRep& operator=(const TQuickRep&) = delete;

  std::string ReportTitle;  // Windows-1252
  TQRPage Page;
  TQROptions Options;
  bool PrintIfEmpty = true;  // off: a run without any printed detail gives no page
  TConjuntoDatos* DataSet = nullptr;

  // Events, with the report engine's arguments.
  std::function<void(TQuickRep* Sender, bool& PrintReport)> BeforePrint;
  std::function<void(TQuickRep* Sender, bool& MoreData)> OnNeedData;  // without DataSet
  std::function<void(TQuickRep* Sender)> OnStartPage;
  std::function<void(TQuickRep* Sender)> OnEndPage;
  std::function<void(TQuickRep* Sender)> AfterPreview;
  // After every run of the report, before its pages are kept.
  std::function<void(TQuickRep* Sender)> AfterPrint;
  // The note the run leaves for the preview (Windows-1252): set from the
  // events, kept with the pages.
  std::string Aviso;

  // The report font: objects with ParentFont follow it.
  const TFuente& Font() const { return font_; }
  void SetFont(const TFuente& f);

  // Bands. One of each kind except sub-details, which print in creation order
  // after every detail band.
  TQRBand* CrearBanda(TQRBandType tipo);
  TQRSubDetail* CrearSubDetail();
  // A header or footer band for a sub-detail.
  TQRBand* CrearCabecera(TQRSubDetail* sub);
  TQRBand* CrearPie(TQRSubDetail* sub);
  TQRBand* Banda(TQRBandType tipo) const;
  const std::vector<TQRSubDetail*>& SubDetails() const { return subdetalles_; }

  // Objects, owned by the report, placed on a band.
  template <class T>
  T* Crear(TQRBand* banda) {
    auto p = std::unique_ptr<T>(new T(*this));
    T* r = p.get();
    Adoptar(std::move(p), banda);
    return r;
  }
  void Liberar(TQRPrintable* objeto);

  // Page measures in report pixels.
  double PaperWidthPx() const;   // the sheet as printed
  double PaperLengthPx() const;
  double PrintableWidthPx() const;   // paper width - both side margins
  double ColumnWidthPx() const;      // (printable - spaces) / columns
  double ColumnSpacePx() const { return MmAPixeles(Page.ColumnSpace); }
  int Columns() const { return Page.Columns < 1 ? 1 : Page.Columns; }
  // The sheet in millimetres, orientation applied.
  double PaperWidthMm() const;
  double PaperLengthMm() const;

  // Text measuring with the engine's metrics (Windows-1252 text).
  const TMetricaFuentes& Metrica() const;
  void UsarMetrica(const TMetricaFuentes* m) { metrica_ = m; }  // null: the engine's
  double TextWidth(const TFuente& f, std::string_view texto) const;
  double TextHeight(const TFuente& f) const;

  // Called from events while the report runs: the next band starts a new
  // page or column. Ignored while the page (or column) holds no band yet, so
  // no empty page is ever left behind.
  void NewPage();
  void NewColumn();
  // While the report runs: the pixels left under the last band in the
  // current column, as the next band will find them (a break asked for
  // gives it a whole new column). 0 when the report is not running.
  double AvailableSpace() const;

  // State of the run.
  int PageNumber() const { return numeroPagina_; }
  int RecordNumber() const { return numeroRegistro_; }
  std::time_t FechaEjecucion() const { return fecha_; }
  bool Running() const { return enMarcha_; }

  // Runs the report and keeps its pages.
  const TDocumento& Prepare();
  bool Prepared() const { return preparado_; }
  const TDocumento& QRPrinter() const { return doc_; }

  // Shows the report modally (run now when it was not prepared), then
  // AfterPreview.
  void Preview();
  bool Print();
  // Writes the prepared report (prepared now when it was not).
  bool ExportToFilter(const TQRPDFDocumentFilter& filtro);

 private:
  friend class TQRPrintable;
  void Adoptar(std::unique_ptr<TQRPrintable> p, TQRBand* banda);
  int64_t SiguienteOrden() { return ++ordenMax_; }
  int64_t OrdenAtras() { return --ordenMin_; }

  // The runner.
  struct Ejecucion;
  bool ImprimirBanda(Ejecucion& e, TQRBand* b);
  void ColocarBanda(Ejecucion& e, TQRBand* b, double x, double y, double ancho);
  void EmpezarPagina(Ejecucion& e);
  void TerminarPagina(Ejecucion& e, bool ultima);
  void SiguienteColumna(Ejecucion& e);
  void EjecutarSubDetail(Ejecucion& e, TQRSubDetail* s, bool maestroImpreso);

  TFuente font_ = FuenteInforme();
  const TMetricaFuentes* metrica_ = nullptr;
  std::vector<std::unique_ptr<TQRPrintable>> objetos_;
  std::vector<std::unique_ptr<TQRBand>> bandas_;
  std::vector<TQRSubDetail*> subdetalles_;
  int64_t ordenMax_ = 0, ordenMin_ = 0;

  TDocumento doc_;
  bool preparado_ = false;
  bool enMarcha_ = false;
  bool pedirPagina_ = false, pedirColumna_ = false;
  const Ejecucion* ejecucion_ = nullptr;  // the run under way
  int numeroPagina_ = 0, numeroRegistro_ = 0;
  std::time_t fecha_ = 0;
};

}  // namespace plat::informe
