/*
 * Turns canvas drawing calls into QPainter operations, through a painter lent by someone else or
 * one opened on demand over a device. Each drawing method asks Pintor() for the painter and gives
 * up quietly on null; Font, Pen and Brush are read at that moment. The canvas's own painter stays
 * open between calls, so Terminar has to run before its device is read, replaced or resized. The
 * bitmap at the end follows that rule around its picture.
 */
#include "platform/qt/LienzoQt.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QString>

namespace plat {

namespace {
QRect RectQt(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }
}  // namespace

QFont FuenteQt(const TFont& f) {
  QFont q(FamiliaQt(f.Name));
  q.setStyleHint(QFont::SansSerif);
  EstiloQt(q, f.Style);
  if (f.Height < 0) {
    q.setPixelSize(-f.Height);
  } else if (f.Height > 0) {
    // A positive height is the whole cell, leading included.
    q.setPixelSize(100);
    // Measures the cell at 100 pixels and scales in proportion: if it is 115 high there, a Height
    // of 23 gives 23 * 100 / 115 = 20 pixels. The floor of 1 is needed because Qt refuses a pixel
    // size of zero.
    const qreal celda = QFontMetricsF(q).height();
    q.setPixelSize(std::max(1, celda > 0 ? qRound(f.Height * 100 / celda) : f.Height));
  } else {
    q.setPixelSize(11);
  }
  return q;
}

LienzoQt::LienzoQt(QPaintDevice* dispositivo) : dispositivo_(dispositivo) {}

LienzoQt::LienzoQt(QPainter* pintor) : ajeno_(pintor) {}

LienzoQt::~LienzoQt() { Terminar(); }

void LienzoQt::Terminar() {
  if (propio_.isActive()) propio_.end();
}

void LienzoQt::SetDispositivo(QPaintDevice* dispositivo) {
  Terminar();
  dispositivo_ = dispositivo;
}

QImage* LienzoQt::Imagen() const {
  QPaintDevice* d = ajeno_ ? ajeno_->device() : dispositivo_;
  if (d && d->devType() == QInternal::Image) return static_cast<QImage*>(d);
  return nullptr;
}

QPainter* LienzoQt::Pintor() {
  // The notice goes out before anything is checked, so the owner hears of calls that end up
  // drawing nothing too.
  if (alPintar_) alPintar_();
  if (ajeno_) return ajeno_->isActive() ? ajeno_ : nullptr;
  if (!dispositivo_) return nullptr;
  if (!propio_.isActive()) {
    // An image of zero width or height is null and cannot be painted on.
    if (dispositivo_->devType() == QInternal::Image &&
        static_cast<QImage*>(dispositivo_)->isNull())
      return nullptr;
    if (!propio_.begin(dispositivo_)) return nullptr;
  }
  return &propio_;
}

const QFont& LienzoQt::FuenteActual() {
  // The flag forces the first conversion: an untouched Font could equal the empty cache while
  // fuenteQt_ is still unset.
  if (!hayFuente_ || !(fuenteCacheada_ == Font)) {
    fuenteQt_ = FuenteQt(Font);
    fuenteCacheada_ = Font;
    hayFuente_ = true;
  }
  return fuenteQt_;
}

void LienzoQt::HacerFillRect(const TRect& r) {
  QPainter* p = Pintor();
  if (!p || r.IsEmpty() || Brush.Style == bsClear) return;
  p->fillRect(RectQt(r), BrochaQt(Brush));
}

void LienzoQt::HacerRectangle(const TRect& r) {
  QPainter* p = Pintor();
  if (!p || r.IsEmpty()) return;
  p->setRenderHint(QPainter::Antialiasing, false);
  if (Brush.Style != bsClear) p->fillRect(RectQt(r), BrochaQt(Brush));
  if (Pen.Style == psClear) return;
  // The outline runs over the edge pixels: right and bottom are exclusive.
  QRect borde(r.Left, r.Top, r.Width() - 1, r.Height() - 1);
  // A pen is centred on its path, so half of a thick one would fall outside the frame; a width of
  // 4 pulls each side in by 2.
  if (Pen.Style == psInsideFrame && Pen.Width > 1) {
    const int d = Pen.Width / 2;
    borde.adjust(d, d, -d, -d);
  }
  p->setPen(LapizQt(Pen));
  p->setBrush(Qt::NoBrush);
  p->drawRect(borde);
}

void LienzoQt::HacerRoundRect(const TRect& r, int anchoEsquina, int altoEsquina) {
  QPainter* p = Pintor();
  if (!p || r.IsEmpty()) return;
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setPen(LapizQt(Pen));
  p->setBrush(BrochaQt(Brush));
  // The corner arguments are whole diameters and Qt takes radii: 10 becomes 5.
  p->drawRoundedRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1), anchoEsquina / 2.0,
                     altoEsquina / 2.0);
}

void LienzoQt::HacerLineTo(TPoint desde, TPoint hasta) {
  QPainter* p = Pintor();
  if (!p || Pen.Style == psClear || desde == hasta) return;
  p->setRenderHint(QPainter::Antialiasing, false);
  // Flat caps end an aliased line one pixel short of its end point, as the
  // Windows line does.
  p->setPen(LapizQt(Pen));
  p->drawLine(QPoint(desde.X, desde.Y), QPoint(hasta.X, hasta.Y));
}

void LienzoQt::Texto(QPainter* p, int x, int y, std::string_view texto) {
  const QFont& f = FuenteActual();
  p->setFont(f);
  p->setPen(ColorQt(Font.Color, clWindowText));
  // drawText places the baseline, while y is the top of the cell: y 30 with an ascent of 12 draws
  // at 42.
  p->drawText(QPoint(x, y + QFontMetrics(f).ascent()), QDeUtf8(texto));
}

void LienzoQt::HacerTextOut(int x, int y, std::string_view texto) {
  QPainter* p = Pintor();
  if (!p) return;
  if (Brush.Style != bsClear)
    p->fillRect(QRect(x, y, MedirAncho(texto), MedirAlto(texto)), BrochaQt(Brush));
  Texto(p, x, y, texto);
}

void LienzoQt::HacerTextRect(const TRect& r, int x, int y, std::string_view texto) {
  QPainter* p = Pintor();
  if (!p || r.IsEmpty()) return;
  p->save();
  // Narrows a clip already in force instead of widening it; restore() brings it back, along with
  // the pen and font that Texto changes.
  p->setClipRect(RectQt(r), p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  if (Brush.Style != bsClear) p->fillRect(RectQt(r), BrochaQt(Brush));
  Texto(p, x, y, texto);
  p->restore();
}

int LienzoQt::MedirAncho(std::string_view texto) {
  return QFontMetrics(FuenteActual()).horizontalAdvance(QDeUtf8(texto));
}

int LienzoQt::MedirAlto(std::string_view) { return QFontMetrics(FuenteActual()).height(); }

void LienzoQt::HacerCopyRect(const TRect& destino, Lienzo& origen, const TRect& rectOrigen) {
  QPainter* p = Pintor();
  auto* o = dynamic_cast<LienzoQt*>(&origen);
  QImage* imagen = o ? o->Imagen() : nullptr;
  if (!p || !imagen || destino.IsEmpty() || rectOrigen.IsEmpty()) return;
  const qreal dpr = imagen->devicePixelRatio();
  // The rectangle is in logical units but copy() counts stored pixels: at a ratio of 2, Left 10
  // and width 20 become 20 and 40.
  const QRect fuente(qRound(rectOrigen.Left * dpr), qRound(rectOrigen.Top * dpr),
                     qRound(rectOrigen.Width() * dpr), qRound(rectOrigen.Height() * dpr));
  // A copy first: source and target may be the same picture.
  const QImage trozo = imagen->copy(fuente);
  p->drawImage(QRectF(destino.Left, destino.Top, destino.Width(), destino.Height()), trozo);
}

// The canvas keeps the address of imagen_, which is declared first and so outlives it: the painter
// closes before the picture is destroyed.
Bitmap::Bitmap(int ancho, int alto) : lienzo_(&imagen_) { SetSize(ancho, alto); }

void Bitmap::SetSize(int ancho, int alto) {
  // The painter must be closed before imagen_ is replaced under it. The old picture is kept from
  // the top left corner, cut to the new size.
  lienzo_.Terminar();
  QImage nueva(std::max(0, ancho), std::max(0, alto), QImage::Format_RGB32);
  nueva.fill(Qt::white);
  if (!imagen_.isNull() && !nueva.isNull()) {
    QPainter p(&nueva);
    p.drawImage(0, 0, imagen_);
  }
  imagen_ = nueva;
}

const QImage& Bitmap::Imagen() {
  lienzo_.Terminar();
  return imagen_;
}

}  // namespace plat
