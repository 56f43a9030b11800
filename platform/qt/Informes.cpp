/*
 * Puts a laid-out report on a PDF, a printer or a preview image, and measures text for its layout.
 * The three outputs share TPintorPaginas, which paints in page pixels, while the painter's scale
 * maps these to the device. A PDF goes through an atomic write that is confirmed after the
 * painting succeeds. The preview keeps a page index, a zoom and a fitting mode, and a change to
 * any of them ends in Mostrar, which renders the page anew. The engine ties this together: it
 * opens the preview, has the printer chosen and keeps the text of the last error.
 */
#include "platform/qt/Informes.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/files/Archivos.h"
#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Ui.h"

namespace plat {

using namespace informe;
namespace fs = std::filesystem;

namespace {

// Within this unnamed namespace the two-argument form hides the three-argument one, hence the
// `plat::` in the functions below.
QString TextoForm(const char* componente, const char* porDefecto) {
  return plat::TextoForm("QRPreview", componente, porDefecto);
}

QRectF RectQt(const TRectF& r) { return QRectF(r.Left, r.Top, r.Width, r.Height); }

// The page as a device page layout: the sheet upright, turned when wider.
QPageLayout Disposicion(const TDocumento& doc) {
  // The size is given upright and the orientation turns it: a 297 x 210 sheet becomes 210 x 297
  // with Landscape, 297 wide again. With no margins the origin is the corner of the sheet.
  const double a = std::min(doc.AnchoMm, doc.AltoMm), b = std::max(doc.AnchoMm, doc.AltoMm);
  QPageSize tam(QSizeF(a, b), QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  return QPageLayout(tam, doc.AnchoMm > doc.AltoMm ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The caller sets the layout of `disp` first and refuses an empty document, because begin()
// already opens the first page; newPage() is therefore asked for from the second page on. `error`
// may be null.
bool PintarDocumento(const TDocumento& doc, QPagedPaintDevice& disp, QPainter& p,
                     QString* error) {
  if (!p.begin(&disp)) {
    if (error) *error = plat::TextoForm("QRPreview", "SErrorDispositivo", "No se puede abrir el dispositivo de salida");
    return false;
  }
  const double dpi = disp.logicalDpiX();
  TPintorPaginas pintor(dpi);
  for (std::size_t i = 0; i < doc.Paginas.size(); ++i) {
    if (i > 0 && !disp.newPage()) {
      p.end();
      if (error) *error = plat::TextoForm("QRPreview", "SErrorPagina", "No se puede empezar una página nueva");
      return false;
    }
    // Reset first, or the scales would multiply from page to page. With 96 page pixels per inch, a
    // 1200 dpi device gets a factor of 12.5.
    p.resetTransform();
    p.scale(dpi / kPixelesPorPulgada, disp.logicalDpiY() / kPixelesPorPulgada);
    pintor.Pintar(p, doc.Paginas[i]);
  }
  return p.end();
}

// Why a PDF could not be written where the user asked: what the name and
// its folder tell, else the system's cause of the failed write (a full or
// read-only disk is said as such, never as a folder's permissions).
QString ErrorArchivo(const QString& archivo, int causa) {
  // The name and its folder are judged before `causa`, from the nearest fact outwards. `info` is
  // made after the failure, so it describes what is on the disk now.
  const QFileInfo info(archivo);
  const QString carpeta = QDir::toNativeSeparators(info.absolutePath());
  QString motivo;
  if (info.isDir()) {
    motivo = plat::TextoForm("QRPreview", "SEsCarpeta", "ese nombre es el de una carpeta");
  } else if (!QFileInfo(info.absolutePath()).exists()) {
    motivo = plat::TextoForm("QRPreview", "SSinCarpeta", "la carpeta %1 no existe").arg(carpeta);
  } else if (!QFileInfo(info.absolutePath()).isDir()) {
    motivo = plat::TextoForm("QRPreview", "SNoCarpeta", "%1 no es una carpeta").arg(carpeta);
  } else {
    switch (causa) {
      case ENOSPC:
      case EDQUOT:
      case EROFS:
      case EIO:
      case EFBIG:
      case ENAMETOOLONG:
      case ELOOP:
      case EMFILE:
      case ENFILE:
      case ENOMEM:
        motivo = QDeUtf8(CausaSistema(causa));
        break;
      default:
        // A file the user protected, in a folder that takes new files.
        if ((causa == EACCES || causa == EPERM) && info.exists() &&
            ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) == 0)
          motivo = QDeUtf8(CausaSistema(causa));
        else
          motivo = plat::TextoForm("QRPreview", "SSinPermiso",
                                   "no se puede escribir en la carpeta %1")
                       .arg(carpeta);
    }
  }
  QString texto = plat::TextoForm("QRPreview", "SErrorArchivo", "No se puede escribir el archivo ") +
                  QDir::toNativeSeparators(archivo) + QStringLiteral(": ") + motivo +
                  QStringLiteral(".");
  // Added when a regular file still stands under that name.
  if (info.isFile())
    texto += QStringLiteral(" ") +
             plat::TextoForm("Otros", "SPdfAnteriorConservado", "El archivo anterior se conserva.");
  return texto;
}

// What the PDF writer produces, handed to an atomic write as it comes: the
// file named is replaced only once the whole document is on the disk.
class TSalidaAtomica : public QIODevice {
 public:
  // Keeps a reference, so `w` must outlive this device. It opens itself and is ready for the PDF
  // writer at once.
  explicit TSalidaAtomica(EscrituraAtomica& w) : w_(w) { open(QIODevice::WriteOnly); }
  // Sequential tells Qt that there is no seeking: bytes are only appended.
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  // All or nothing: a write gives `n` or -1, never a partial count. The cause of a failure stays
  // in `w_`, where ExportarPdf asks for it.
  qint64 writeData(const char* datos, qint64 n) override {
    return w_.Escribir(datos, static_cast<std::size_t>(n)) ? n : -1;
  }

 private:
  EscrituraAtomica& w_;
};

}  // namespace

QFont FuenteQt(const TFuente& f, double dpiDispositivo) {
  QFont q(FamiliaQt(f.Nombre));
  const double puntos = f.Tamano > 0 ? f.Tamano : 8;
  q.setPointSizeF(puntos * kPixelesPorPulgada / dpiDispositivo);
  EstiloQt(q, f.Estilo);
  // Hinting would make widths depend on the device; reports lay out once.
  q.setHintingPreference(QFont::PreferNoHinting);
  return q;
}

// The single pixel is never painted here: the image lends its resolution to the font metrics. 3780
// dots per metre times 0.0254 is 96 per inch.
TMetricaQt::TMetricaQt() : referencia_(1, 1, QImage::Format_RGB32) {
  referencia_.setDotsPerMeterX(3780);  // 96 dpi
  referencia_.setDotsPerMeterY(3780);
}

// Fonts are measured at a large size and scaled: small sizes get advances
// rounded to whole pixels, which would make the layout depend on the size.
static constexpr int kTamanoMedida = 200;

// Passing kPixelesPorPulgada as the resolution makes FuenteQt's factor 1, so the font is exactly
// kTamanoMedida points.
static QFont FuenteDeMedida(const TFuente& f) {
  TFuente grande = f;
  grande.Tamano = kTamanoMedida;
  return FuenteQt(grande, kPixelesPorPulgada);
}

// Brings a measure back to the font's own size: for 10 points the factor is 0.05, so 1000 measured
// becomes 50. The fallback of 8 must match the one in FuenteQt, or text would be measured at one
// size and drawn at another.
static double Escala(const TFuente& f) { return (f.Tamano > 0 ? f.Tamano : 8) / double{kTamanoMedida}; }

double TMetricaQt::AnchoTexto(const TFuente& f, std::string_view utf8) const {
  QFontMetricsF m(FuenteDeMedida(f), &referencia_);
  return m.horizontalAdvance(QDeUtf8(utf8)) * Escala(f);
}

double TMetricaQt::AltoTexto(const TFuente& f) const {
  QFontMetricsF m(FuenteDeMedida(f), &referencia_);
  return m.height() * Escala(f);
}

// The text cut after the last whole character that ends inside the box: a
// character the box would hide in part is not written at all, so that what
// a PDF holds (searched, copied, read back) is what it shows.
static std::string TextoQueCabe(const TMetricaQt& m, const TTextoPagina& t) {
  std::string r = t.Texto;
  // The half pixel keeps a rounding difference from costing a text its last character. A text that
  // starts past this limit ends up empty.
  const double limite = t.Caja.Right() + 0.5;
  while (!r.empty() && t.X + m.AnchoTexto(t.Fuente, r) > limite) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to remove a whole character: "añ" is 61
    // C3 B1, so `n` goes from B1 to C3 and the cut leaves "a". At least one byte goes each round,
    // so the loop ends.
    std::size_t n = r.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(r[n]) & 0xC0) == 0x80) --n;
    r.erase(n);
  }
  return r;
}

// Decodes a picture once per painter, however many pages repeat it. The key is the address, so a
// TImagen must stay in place and unchanged while the painter is in use. One that cannot be decoded
// is kept as a null image and not tried again.
const QImage& TPintorPaginas::Imagen(const TImagen& img) {
  auto it = imagenes_.find(&img);
  if (it == imagenes_.end()) {
    QImage q;
    q.loadFromData(img.Datos.data(), static_cast<int>(img.Datos.size()));
    it = imagenes_.emplace(&img, std::move(q)).first;
  }
  return it->second;
}

// Elements are painted in list order, so a later one covers an earlier one. Positions are page
// pixels; the caller has already scaled `p`.
void TPintorPaginas::Pintar(QPainter& p, const TPagina& pagina) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // Fill patterns grow with the painter's scale; without this their dots and lines would stay in
  // device pixels and look far finer on a 1200 dpi page than on the screen.
  p.setRenderHint(QPainter::NonCosmeticBrushPatterns, true);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  for (const TElementoPagina& e : pagina.Elementos) {
    if (auto t = std::get_if<TTextoPagina>(&e)) {
      p.save();
      p.setClipRect(RectQt(t->Caja), Qt::IntersectClip);
      p.setFont(FuenteQt(t->Fuente, dpi_));
      p.setPen(ColorQt(t->Fuente.Color));
      // The huge rectangle only anchors the text at X, Y. The limits come from the clip and from
      // TextoQueCabe.
      p.drawText(QRectF(t->X, t->Y, 100000, 10000),
                 Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                 QDeUtf8(TextoQueCabe(metrica_, *t)));
      p.restore();
    } else if (auto r = std::get_if<TRectanguloPagina>(&e)) {
      if (r->Brush.Style != TBrushStyle::bsClear) p.fillRect(RectQt(r->Caja), BrochaQt(r->Brush));
      if (r->Pen.Style != TPenStyle::psClear) {
        // A stroke is centred on its path, so the path moves in by half the width to keep the
        // border inside the box. For Left 10, Width 100 and a pen of 2, the path runs from 11 to
        // 109 and the ink from 10 to 110. A box smaller than its pen is held at size 0.
        const double w = std::max(1, r->Pen.Width);
        p.setPen(LapizQt(r->Pen));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(r->Caja.Left + w / 2, r->Caja.Top + w / 2, std::max(0.0, r->Caja.Width - w),
                          std::max(0.0, r->Caja.Height - w)));
      }
    } else if (auto f = std::get_if<TRellenoPagina>(&e)) {
      p.fillRect(RectQt(f->Caja), ColorQt(f->Color));
    } else if (auto l = std::get_if<TLineaPagina>(&e)) {
      p.setPen(LapizQt(l->Pen));
      p.drawLine(QPointF(l->X1, l->Y1), QPointF(l->X2, l->Y2));
    } else if (auto i = std::get_if<TImagenPagina>(&e)) {
      if (!i->Imagen) continue;
      const QImage& img = Imagen(*i->Imagen);
      // A picture that could not be decoded leaves its place empty and the rest of the page goes
      // on.
      if (img.isNull()) continue;
      if (i->Stretch) {
        p.drawImage(RectQt(i->Caja), img);
      } else {
        // Unstretched, a picture pixel takes one page pixel from the box's top left corner, and
        // what passes the box is clipped.
        p.save();
        p.setClipRect(RectQt(i->Caja), Qt::IntersectClip);
        p.drawImage(QRectF(i->Caja.Left, i->Caja.Top, img.width(), img.height()), img);
        p.restore();
      }
    }
  }
}

bool ExportarPdf(const TDocumento& doc, const QString& archivo, QString* error) {
  if (doc.Paginas.empty()) {
    if (error) *error = plat::TextoForm("QRPreview", "SSinPaginas", "El informe no tiene páginas");
    return false;
  }
  EscrituraAtomica escritura(fs::path(QFile::encodeName(archivo).toStdString()));
  if (!escritura.Abierta()) {
    if (error) *error = ErrorArchivo(archivo, escritura.CodigoError());
    return false;
  }
  {
    // The inner block makes the painter, the writer and this device end, in that order, before
    // Confirmar, so that nothing is still to be written when the file is put in place.
    TSalidaAtomica salida(escritura);
    QPdfWriter pdf(&salida);
    pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
    // Resolution and layout come before PintarDocumento, which opens the first page and takes its
    // scale from the device.
    pdf.setResolution(1200);
    pdf.setCreator(QStringLiteral("Morbelan"));
    pdf.setTitle(QDeUtf8(doc.Titulo));
    pdf.setPageLayout(Disposicion(doc));
    QPainter p;
    // Returning here skips Confirmar, so an unfinished document does not replace the file.
    if (!PintarDocumento(doc, pdf, p, error)) return false;
  }
  if (!escritura.Confirmar()) {
    if (error) *error = ErrorArchivo(archivo, escritura.CodigoError());
    return false;
  }
  return true;
}

bool ImprimirDocumento(const TDocumento& doc, QPrinter& impresora, QString* error) {
  if (doc.Paginas.empty()) {
    if (error) *error = plat::TextoForm("QRPreview", "SSinPaginas", "El informe no tiene páginas");
    return false;
  }
  // Full page puts the origin at the paper's corner instead of the printable area's, as the page
  // coordinates expect. The layout is set here even if a dialog changed it, so the paper follows
  // the document.
  impresora.setFullPage(true);
  impresora.setPageLayout(Disposicion(doc));
  if (impresora.docName().isEmpty()) impresora.setDocName(QDeUtf8(doc.Titulo));
  QPainter p;
  return PintarDocumento(doc, impresora, p, error);
}

QImage RenderizarPagina(const TPagina& pagina, double zoom) {
  // Rounded up so that a last partial pixel is not lost: 793.7 wide at zoom 0.5 is 396.85 and
  // gives 397. The floor of 1 keeps the image valid for a page without size.
  const int w = std::max(1, static_cast<int>(std::ceil(pagina.Ancho * zoom)));
  const int h = std::max(1, static_cast<int>(std::ceil(pagina.Alto * zoom)));
  QImage img(w, h, QImage::Format_RGB32);
  img.setDotsPerMeterX(3780);
  img.setDotsPerMeterY(3780);
  img.fill(Qt::white);
  QPainter p(&img);
  p.scale(zoom, zoom);
  // At this resolution FuenteQt leaves point sizes as they are, so the zoom alone enlarges the
  // text.
  TPintorPaginas(kPixelesPorPulgada).Pintar(p, pagina);
  return img;
}

// ---- preview -----------------------------------------------------------------

TQRPreview::TQRPreview(const TDocumento& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
  setObjectName(QStringLiteral("QRPreview"));
  setWindowTitle(doc.Titulo.empty() ? plat::TextoForm("QRPreview", "Caption", "Vista previa") : QDeUtf8(doc.Titulo));
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  auto* barra = new QToolBar(this);
  barra->setObjectName(QStringLiteral("BarraVista"));
  // Each button has its keys, shown in its tool tip; the page keys work
  // wherever the keyboard is in the window.
  auto accion = [&](const char* nombre, const char* texto, QList<QKeySequence> teclas, auto&& f) {
    QAction* a = barra->addAction(TextoForm(nombre, texto));
    // One name is both the key of the translated text and the object name, so renaming a button
    // also changes the text it looks up.
    a->setObjectName(QString::fromLatin1(nombre));
    a->setShortcuts(teclas);
    a->setShortcutContext(Qt::WindowShortcut);
    if (!teclas.isEmpty())
      a->setToolTip(a->text() + QStringLiteral(" (") +
                    teclas.front().toString(QKeySequence::NativeText) + QStringLiteral(")"));
    connect(a, &QAction::triggered, this, f);
    return a;
  };
  ancho_ = accion("BAncho", "Ancho de página", {}, [this] { AjustarAlAncho(); });
  pagina_entera_ = accion("BAjustar", "Ajustar a la página", {}, [this] { AjustarAPagina(); });
  zoom100_ = accion("BZoom100", "100 %", {Qt::CTRL | Qt::Key_0}, [this] { PonerZoom(1); });
  // Ctrl and = also enlarges, for keyboards where + is the shifted = key. Enlarging and reducing
  // use the same factor, so one step undoes the other while no bound is met.
  ampliar_ = accion("BAmpliar", "Ampliar", {QKeySequence::ZoomIn, Qt::CTRL | Qt::Key_Equal},
                    [this] { PonerZoom(zoom_ * 1.25); });
  reducir_ = accion("BReducir", "Reducir", {QKeySequence::ZoomOut}, [this] { PonerZoom(zoom_ / 1.25); });
  barra->addSeparator();
  primera_ = accion("BPrimera", "Primera", {Qt::CTRL | Qt::Key_Home}, [this] { IrAPagina(0); });
  // No range check is needed here or in the next action: IrAPagina clamps the number.
  anterior_ = accion("BAnterior", "Anterior", {Qt::Key_PageUp}, [this] { IrAPagina(pagina_ - 1); });
  siguiente_ = accion("BSiguiente", "Siguiente", {Qt::Key_PageDown}, [this] { IrAPagina(pagina_ + 1); });
  ultima_ = accion("BUltima", "Última", {Qt::CTRL | Qt::Key_End}, [this] { IrAPagina(NumPaginas() - 1); });
  barra->addSeparator();
  accion("BImprimir", "Imprimir", {QKeySequence::Print}, [this] { Imprimir(); });
  accion("BGuardar", "Guardar como PDF", {QKeySequence::Save}, [this] { GuardarComo(); });
  accion("BCerrar", "Cerrar", {Qt::Key_Escape}, [this] { accept(); });
  capa->addWidget(barra);
  area_ = new QScrollArea(this);
  area_->setAlignment(Qt::AlignCenter);
  area_->setBackgroundRole(QPalette::Dark);
  // Made without a parent; setWidget gives it to the scroll area, which deletes it.
  lienzo_ = new QLabel;
  lienzo_->setObjectName(QStringLiteral("Lienzo"));
  area_->setWidget(lienzo_);
  capa->addWidget(area_, 1);
  // What the report says of how it laid its pages out, under the page.
  aviso_ = new QLabel(QDeUtf8(doc.Aviso), this);
  aviso_->setObjectName(QStringLiteral("LAviso"));
  aviso_->setWordWrap(true);
  aviso_->setVisible(!doc.Aviso.empty());
  capa->addWidget(aviso_);
  estado_ = new QLabel(this);
  estado_->setObjectName(QStringLiteral("LPagina"));
  capa->addWidget(estado_);
  // Where no window manager maximises (a bare X server), the window still
  // takes the whole screen.
  if (QScreen* pantalla = parent ? parent->screen() : QGuiApplication::primaryScreen())
    setGeometry(pantalla->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  // The view has not been laid out yet, so a fitted zoom is provisional here; resizeEvent and
  // showEvent work it out again.
  Mostrar();
}

double TQRPreview::ZoomParaAjustar() const {
  if (doc_.Paginas.empty()) return 1;
  const TPagina& p = doc_.Paginas[static_cast<std::size_t>(pagina_)];
  // The view without scroll bars: fitting decides whether they show.
  const QSize v = area_->size() - QSize(2 * area_->frameWidth(), 2 * area_->frameWidth());
  // A page without size or a view still under 20 pixels keeps the present zoom, which also avoids
  // dividing by zero or fitting to nothing.
  if (p.Ancho <= 0 || p.Alto <= 0 || v.width() < 20 || v.height() < 20) return zoom_;
  // The 8 pixels leave some air round the page, and the smaller ratio makes both sides fit. A view
  // of 1008 x 608 and a page of 800 x 1100 give min(1.25, 0.545) = 0.545.
  const double pagina = std::min((v.width() - 8) / p.Ancho, (v.height() - 8) / p.Alto);
  if (ajuste_ == Ajuste::Pagina) return std::clamp(pagina, kZoomMinimo, kZoomMaximo);
  // The page's width; a page taller than the view brings the vertical bar.
  double ancho = (v.width() - 8) / p.Ancho;
  // Filling the width makes the page taller than the view, so the bar's room is taken off first;
  // otherwise the bar would hide part of the width and bring a horizontal one. In the same
  // example, a bar of 16 gives 984 / 800 = 1.23.
  if (ancho > pagina) {
    const int barra = area_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
    ancho = (v.width() - barra - 8) / p.Ancho;
  }
  return std::clamp(ancho, kZoomMinimo, kZoomMaximo);
}

// The zoom is settled before rendering, and the buttons come last because they read it. An empty
// document leaves a null image and blank labels.
void TQRPreview::Mostrar() {
  if (doc_.Paginas.empty()) {
    imagen_ = QImage();
    lienzo_->clear();
    estado_->clear();
    ActualizarBotones();
    return;
  }
  if (ajuste_ != Ajuste::Libre) zoom_ = ZoomParaAjustar();
  imagen_ = RenderizarPagina(doc_.Paginas[static_cast<std::size_t>(pagina_)], zoom_);
  lienzo_->setPixmap(QPixmap::fromImage(imagen_));
  // The scroll area does not resize its widget by default, so the label takes the image's size
  // here; the scroll range follows from it.
  lienzo_->resize(imagen_.size());
  estado_->setText(plat::TextoForm("QRPreview", "LPagina", "Página") + QStringLiteral(" %1 / %2")
                                                        .arg(pagina_ + 1)
                                                        .arg(NumPaginas()));
  ActualizarBotones();
}

// A button that would change nothing (the page already shown, the zoom at
// its bound or already chosen) is disabled.
void TQRPreview::ActualizarBotones() {
  primera_->setEnabled(pagina_ > 0);
  anterior_->setEnabled(pagina_ > 0);
  siguiente_->setEnabled(pagina_ + 1 < NumPaginas());
  ultima_->setEnabled(pagina_ + 1 < NumPaginas());
  // Comparing with the bounds is exact because std::clamp returns the bound itself.
  ampliar_->setEnabled(zoom_ < kZoomMaximo);
  reducir_->setEnabled(zoom_ > kZoomMinimo);
  // Stays enabled under a fitting mode even at zoom 1, since pressing it still changes the mode.
  zoom100_->setEnabled(ajuste_ != Ajuste::Libre || zoom_ != 1);
  ancho_->setEnabled(ajuste_ != Ajuste::Ancho);
  pagina_entera_->setEnabled(ajuste_ != Ajuste::Pagina);
}

void TQRPreview::IrAPagina(int n) {
  // Of 10 pages, -1 becomes 0 and 10 becomes 9. The inner max keeps the upper bound at 0 for an
  // empty document, as std::clamp needs bounds in order.
  const int nuevo = std::clamp(n, 0, std::max(0, NumPaginas() - 1));
  // The null image lets a page through that has not been rendered yet, even if its number is the
  // current one.
  if (nuevo == pagina_ && !imagen_.isNull()) return;
  pagina_ = nuevo;
  Mostrar();
}

void TQRPreview::PonerZoom(double z) {
  // Leaving the fitting mode keeps a later resize from replacing the chosen zoom.
  ajuste_ = Ajuste::Libre;
  zoom_ = std::clamp(z, kZoomMinimo, kZoomMaximo);
  Mostrar();
}

void TQRPreview::AjustarAPagina() {
  ajuste_ = Ajuste::Pagina;
  Mostrar();
}

void TQRPreview::AjustarAlAncho() {
  ajuste_ = Ajuste::Ancho;
  Mostrar();
}

void TQRPreview::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // A free zoom does not depend on the window's size, so nothing is rendered again for it.
  if (ajuste_ != Ajuste::Libre) Mostrar();
}

void TQRPreview::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  if (ajuste_ != Ajuste::Libre) Mostrar();
}

// Writes the whole document, not just the page in view. On false the user has already been told
// why.
bool TQRPreview::GuardarPdf(const QString& archivo) {
  QString error;
  if (plat::ExportarPdf(doc_, archivo, &error)) return true;
  ui().Mensaje(error.toStdString(), windowTitle().toStdString(), MB_OK | MB_ICONERROR);
  return false;
}

void TQRPreview::GuardarComo() {
  // The dialog adds ".pdf" itself, so that it asks before replacing the
  // file that will really be written.
  QFileDialog d(this, plat::TextoForm("QRPreview", "SGuardar", "Guardar como PDF"), QString(),
                QStringLiteral("PDF (*.pdf)"));
  d.setObjectName(QStringLiteral("DialogoGuardarPdf"));
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setDefaultSuffix(QStringLiteral("pdf"));
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return;
  GuardarPdf(d.selectedFiles().front());
}

void TQRPreview::Imprimir() { motorInformes().Imprimir(doc_); }

// ---- engine ------------------------------------------------------------------

void TMotorInformesQt::Previsualizar(TQuickRep& informe) {
  const TDocumento& doc = informe.QRPrinter();
  if (doc.Paginas.empty()) {
    // An empty report is said, not shown as a blank window.
    const QString texto = TextoForm("SNadaQueImprimir", "El informe no tiene nada que imprimir.");
    ui().Mensaje(texto.toStdString(), (doc.Titulo.empty() ? TextoForm("Caption", "Vista previa") : QDeUtf8(doc.Titulo)).toStdString(),
                 MB_OK | MB_ICONINFORMATION);
    return;
  }
  TQRPreview vista(doc, QApplication::activeWindow());
  // exec() does not return until the preview closes, so the callback waits on a zero timer that
  // fires once the dialog's own loop runs. With `vista` as context the call is dropped if the
  // dialog is gone by then.
  if (AlAbrirVista) QTimer::singleShot(0, &vista, [this, &vista] { AlAbrirVista(vista); });
  vista.exec();
}

// False with an empty `error_` means that there were no pages or that the user cancelled; a failed
// output leaves its text there and has been shown.
bool TMotorInformesQt::Imprimir(const TDocumento& doc) {
  error_.clear();
  if (doc.Paginas.empty()) return false;
  QPrinter impresora(QPrinter::HighResolution);
  // Layout and page range are set first so that the dialog opens with the document's own.
  impresora.setPageLayout(Disposicion(doc));
  impresora.setFromTo(1, static_cast<int>(doc.Paginas.size()));
  bool elegida;
  // When set, this answers in place of the dialog: it may adjust the printer, and false cancels.
  if (ElegirImpresora) {
    elegida = ElegirImpresora(impresora);
  } else {
    QPrintDialog dialogo(&impresora, QApplication::activeWindow());
    elegida = dialogo.exec() == QDialog::Accepted;
  }
  if (!elegida) return false;
  // Printing to a PDF file is a save like "Guardar como PDF": Qt's own PDF
  // printer writes over the file as it goes and says nothing when the disk
  // fails, which would leave neither the old file nor a whole new one.
  if (impresora.outputFormat() == QPrinter::PdfFormat && !impresora.outputFileName().isEmpty()) {
    if (plat::ExportarPdf(doc, impresora.outputFileName(), &error_)) return true;
    ui().Mensaje(error_.toStdString(), QDeUtf8(doc.Titulo).toStdString(), MB_OK | MB_ICONERROR);
    return false;
  }
  if (ImprimirDocumento(doc, impresora, &error_)) return true;
  ui().Mensaje(error_.toStdString(), QDeUtf8(doc.Titulo).toStdString(), MB_OK | MB_ICONERROR);
  return false;
}

// Shows no message, unlike Imprimir: the caller gets false and the reason stays in `error_`.
bool TMotorInformesQt::ExportarPdf(const TDocumento& doc, const std::string& archivo) {
  error_.clear();
  // A name that is not UTF-8 would be written under another name than the
  // one its caller looks for afterwards.
  if (!EsUtf8Valido(archivo)) {
    // Latin-1 gives a character for any byte, so even a name that is not valid UTF-8 can be put in
    // the message.
    error_ = TextoForm("QRPreview", "SErrorArchivo", "No se puede escribir el archivo ") +
             QString::fromLatin1(archivo.data(), static_cast<qsizetype>(archivo.size()));
    return false;
  }
  return plat::ExportarPdf(doc, QDeUtf8(archivo), &error_);
}

// The static engine lives until the program ends, so the installed pointer stays good. Calling
// again installs the same object, with the callbacks already set on it.
TMotorInformesQt& InstalarInformesQt() {
  static TMotorInformesQt motor;
  InstalarMotorInformes(&motor);
  return motor;
}

}  // namespace plat
