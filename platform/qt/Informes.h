#pragma once
// The report engine's painters and its preview window: report pages drawn
// on a PDF (QPdfWriter, PDF 1.4, deflated streams), on a printer (QPrinter)
// and on a QImage for the preview. Report pixels are 1/96 inch on every
// device; Arial and MS Sans Serif print as Liberation Sans.

#include <functional>
#include <string>
#include <unordered_map>

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QString>

#include "platform/informe/QuickRep.h"
#include "platform/qt/ConversionQt.h"

class QAction;
class QPainter;
class QPrinter;
class QLabel;
class QScrollArea;

namespace plat {

// A report font for a device of the given logical resolution whose painter
// is scaled from report pixels to device pixels.
QFont FuenteQt(const TFuente& f, double dpiDispositivo);

class TMetricaQt : public informe::TMetricaFuentes {
 public:
  TMetricaQt();
  double AnchoTexto(const TFuente& f, std::string_view utf8) const override;
  double AltoTexto(const TFuente& f) const override;

 private:
  QImage referencia_;  // a 96 dpi device to measure on
};

// Paints pages with a painter whose coordinates are report pixels; the
// decoded pictures are kept for the pages that follow.
class TPintorPaginas {
 public:
  explicit TPintorPaginas(double dpiDispositivo) : dpi_(dpiDispositivo) {}
  void Pintar(QPainter& p, const informe::TPagina& pagina);

 private:
  const QImage& Imagen(const informe::TImagen& img);
  double dpi_;
  TMetricaQt metrica_;
  std::unordered_map<const informe::TImagen*, QImage> imagenes_;
};

// A PDF of the document, written through a temporary file so that a failure
// leaves the previous file whole. False (and the reason in error) when it
// could not be written or the document has no pages.
bool ExportarPdf(const informe::TDocumento& doc, const QString& archivo, QString* error = nullptr);
// Prints every page of the document on the printer as it is set up.
bool ImprimirDocumento(const informe::TDocumento& doc, QPrinter& impresora,
                       QString* error = nullptr);
// One page as a picture, zoom 1 = 96 pixels per inch.
QImage RenderizarPagina(const informe::TPagina& pagina, double zoom);

// The modal preview: maximised, the page at the view's whole width, with
// page navigation, zoom (the page's width, the whole page, steps), print
// and save as PDF.
class TQRPreview : public QDialog {
 public:
  TQRPreview(const informe::TDocumento& doc, QWidget* parent = nullptr);

  int NumPaginas() const { return static_cast<int>(doc_.Paginas.size()); }
  int PaginaActual() const { return pagina_; }  // 0-based
  void IrAPagina(int n);                         // clamped to the pages
  double Zoom() const { return zoom_; }
  // The zoom follows the view (page width or whole page) as it resizes.
  bool ZoomAjustado() const { return ajuste_ != Ajuste::Libre; }
  static constexpr double kZoomMinimo = 0.1, kZoomMaximo = 8;
  void PonerZoom(double z);  // kZoomMinimo .. kZoomMaximo
  void AjustarAlAncho();     // the page's width fills the view (the opening zoom)
  void AjustarAPagina();     // the whole page in view
  const QImage& Imagen() const { return imagen_; }
  const informe::TDocumento& Documento() const { return doc_; }
  // The line that tells how the report laid its pages out (hidden when it
  // says nothing).
  const QLabel* Aviso() const { return aviso_; }

  // Commands of the tool bar; GuardarPdf and the printer hook let them be
  // driven without dialogs.
  bool GuardarPdf(const QString& archivo);  // a message on failure
  void GuardarComo();                       // asks the file name
  void Imprimir();                          // asks the printer

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Mostrar();
  void ActualizarBotones();
  double ZoomParaAjustar() const;

  const informe::TDocumento& doc_;
  int pagina_ = 0;
  double zoom_ = 1;
  enum class Ajuste { Ancho, Pagina, Libre } ajuste_ = Ajuste::Ancho;
  QImage imagen_;
  QScrollArea* area_ = nullptr;
  QLabel* lienzo_ = nullptr;
  QLabel* estado_ = nullptr;
  QLabel* aviso_ = nullptr;
  QAction *primera_, *anterior_, *siguiente_, *ultima_, *ampliar_, *reducir_, *zoom100_, *ancho_,
      *pagina_entera_;
};

// The engine the application installs (InstalarInformesQt).
class TMotorInformesQt : public informe::TMotorInformes {
 public:
  const informe::TMetricaFuentes& Metrica() const override { return metrica_; }
  void Previsualizar(informe::TQuickRep& informe) override;
  bool Imprimir(const informe::TDocumento& doc) override;
  bool ExportarPdf(const informe::TDocumento& doc, const std::string& archivo) override;
  const QString& UltimoError() const { return error_; }

  // Called once the preview shows (tests drive and close it from here).
  std::function<void(TQRPreview&)> AlAbrirVista;
  // Sets up the printer; false cancels. Default: the print dialog.
  std::function<bool(QPrinter&)> ElegirImpresora;

 private:
  TMetricaQt metrica_;
  QString error_;
};

// Installs the Qt engine as the report engine of the program and returns it.
TMotorInformesQt& InstalarInformesQt();

}  // namespace plat
