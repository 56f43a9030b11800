#pragma once
// The canvas drawn with QPainter, and a bitmap that carries one.

#include <QImage>
#include <QPainter>
#include <functional>

#include "platform/qt/ConversionQt.h"
#include "platform/ui/Lienzo.h"

class QPaintDevice;

namespace plat {

// The Qt font of a canvas font; the Windows faces map to the Liberation ones.
QFont FuenteQt(const TFont& f);

class LienzoQt : public Lienzo {
 public:
  // Draws on `dispositivo`, opening a painter of its own at the first call
  // and keeping it open until Terminar.
  explicit LienzoQt(QPaintDevice* dispositivo = nullptr);
  // Draws through a painter someone else opened and will close.
  explicit LienzoQt(QPainter* pintor);
  ~LienzoQt() override;
  LienzoQt(const LienzoQt&) = delete;
  LienzoQt& operator=(const LienzoQt&) = delete;

  // Closes its own painter, so the device can be read, resized or shown.
  void Terminar();
  // Draws on another device from now on (closing its own painter first).
  void SetDispositivo(QPaintDevice* dispositivo);
  // The device as an image, or null; CopyRect copies from it.
  QImage* Imagen() const;
  // Called before every drawing call (not before measuring), so the owner
  // of the device knows it changed.
  void SetAlPintar(std::function<void()> aviso) { alPintar_ = std::move(aviso); }

 protected:
  void HacerFillRect(const TRect& r) override;
  void HacerRectangle(const TRect& r) override;
  void HacerRoundRect(const TRect& r, int anchoEsquina, int altoEsquina) override;
  void HacerLineTo(TPoint desde, TPoint hasta) override;
  void HacerTextOut(int x, int y, std::string_view texto) override;
  void HacerTextRect(const TRect& r, int x, int y, std::string_view texto) override;
  int MedirAncho(std::string_view texto) override;
  int MedirAlto(std::string_view texto) override;
  void HacerCopyRect(const TRect& destino, Lienzo& origen, const TRect& rectOrigen) override;

 private:
  QPainter* Pintor();
  const QFont& FuenteActual();
  void Texto(QPainter* p, int x, int y, std::string_view texto);

  QPaintDevice* dispositivo_ = nullptr;
  QPainter propio_;
  QPainter* ajeno_ = nullptr;
  TFont fuenteCacheada_;
  QFont fuenteQt_;
  bool hayFuente_ = false;
  std::function<void()> alPintar_;
};

// An off-screen picture with a canvas, as the windows keep one to save and
// restore a few pixels of a grid.
class Bitmap {
 public:
  Bitmap(int ancho = 0, int alto = 0);
  int Width() const { return imagen_.width(); }
  int Height() const { return imagen_.height(); }
  // New pixels are white.
  void SetSize(int ancho, int alto);
  Lienzo& Canvas() { return lienzo_; }
  // The picture with every drawing call made so far.
  const QImage& Imagen();

 private:
  QImage imagen_;
  LienzoQt lienzo_;
};

}  // namespace plat
