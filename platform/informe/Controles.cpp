/*
 * Turns report objects into page elements. An object's Print adds the band origin held in the
 * context to its own Left and Top, then appends to the page's element list: fill first, content
 * next, frame last, except for shapes, which append a single element and use neither fill nor
 * frame. Texts arrive as Windows-1252 and are converted to UTF-8 before they are measured,
 * wrapped, shrunk or cut. Printing is const: it works on copies of the font and box, so an object
 * can be printed again on other rows and pages.
 */
#include "platform/informe/Controles.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/informe/QuickRep.h"
#include "platform/text/Texto.h"

namespace plat::informe {

const TFuente& TQRPrintable::Font() const { return ParentFont ? informe_.Font() : font_; }

void TQRPrintable::SetFont(const TFuente& f) {
  font_ = f;
  ParentFont = false;
}

// Starts from the font in effect, so only the colour changes; going through SetFont also detaches
// the object from later changes of the report's font.
void TQRPrintable::SetFontColor(TColor c) {
  TFuente f = Font();
  f.Color = c;
  SetFont(f);
}

// Keeps both sides of the link in step: the object leaves the old band's list before it joins the
// new one. A null band leaves it on none, and the same band again keeps its place in the list.
void TQRPrintable::SetParent(TQRBand* banda) {
  if (banda == parent_) return;
  if (parent_) std::erase(parent_->controles_, this);
  parent_ = banda;
  if (banda) banda->controles_.push_back(this);
}

void TQRPrintable::BringToFront() { orden_ = informe_.SiguienteOrden(); }
void TQRPrintable::SendToBack() { orden_ = informe_.OrdenAtras(); }

TRectF TQRPrintable::CajaEnPagina(const TContextoImpresion& c) const {
  return {c.X + Left, c.Y + Top, Width, Height};
}

void TQRPrintable::PrintFondo(TContextoImpresion& c) const {
  if (Transparent) return;
  TRectF caja = CajaEnPagina(c);
  if (!caja.Vacio()) c.Pagina.Elementos.push_back(TRellenoPagina{caja, Color});
}

void PintarMarco(TPagina& pagina, const TQRFrame& f, const TRectF& r) {
  if (!(f.DrawTop || f.DrawBottom || f.DrawLeft || f.DrawRight)) return;
  if (f.Style == TPenStyle::psClear) return;
  const TPen pen{f.Color, f.Width, f.Style};
  auto linea = [&](double x1, double y1, double x2, double y2) {
    pagina.Elementos.push_back(TLineaPagina{x1, y1, x2, y2, pen});
  };
  if (f.DrawTop) linea(r.Left, r.Top, r.Right(), r.Top);
  if (f.DrawBottom) linea(r.Left, r.Bottom(), r.Right(), r.Bottom());
  if (f.DrawLeft) linea(r.Left, r.Top, r.Left, r.Bottom());
  if (f.DrawRight) linea(r.Right(), r.Top, r.Right(), r.Bottom());
}

void TQRPrintable::PrintMarco(TContextoImpresion& c) const {
  PintarMarco(c.Pagina, Frame, CajaEnPagina(c));
}

// A word wider than the box stands on a line of its own and is cut by it.
std::vector<std::string> PartirTexto(const TMetricaFuentes& m, const TFuente& f, const std::string& linea,
                                     double ancho) {
  // Greedy filling: with 10 units per character and ancho 70, "uno dos tres" gives "uno dos"
  // (exactly 70 still fits) and "tres".
  std::vector<std::string> r;
  std::string actual;
  std::size_t i = 0;
  while (i < linea.size()) {
    std::size_t fin = linea.find(' ', i);
    if (fin == std::string::npos) fin = linea.size();
    std::string palabra = linea.substr(i, fin - i);
    // Of two blanks in a row the second yields an empty word: within a line it keeps the blank, at
    // the start of a line it vanishes.
    std::string prueba = actual.empty() ? palabra : actual + " " + palabra;
    if (!actual.empty() && m.AnchoTexto(f, prueba) > ancho) {
      r.push_back(actual);
      actual = palabra;
    } else {
      actual = std::move(prueba);
    }
    i = fin + 1;
  }
  // Pushed even when empty, so an empty text still gives one line and keeps its height in the
  // layout.
  r.push_back(actual);
  return r;
}

// A line wider than its box: its font shrunk a point at a time down to the
// legible floor (a font already under it kept), then, if it still does not
// fit, cut and closed by "…", so that nothing is lost without a mark.
static void Encajar(const TMetricaFuentes& m, TFuente& f, std::vector<std::string>& lineas, double ancho) {
  auto anchoMayor = [&](const TFuente& x) {
    double w = 0;
    for (const auto& l : lineas) w = std::max(w, m.AnchoTexto(x, l));
    return w;
  };
  // Half a unit of excess is tolerated here and in each later test. The font shrinks for all the
  // lines together, and the caller draws with the reduced one.
  if (ancho <= 0 || anchoMayor(f) <= ancho + 0.5) return;
  while (f.Tamano > kPuntosLegibles && anchoMayor(f) > ancho + 0.5) --f.Tamano;
  static const std::string puntos = "\xE2\x80\xA6";
  for (auto& l : lineas) {
    if (m.AnchoTexto(f, l) <= ancho + 0.5) continue;
    std::string r = l;
    while (!r.empty()) {
      // Steps back over UTF-8 continuation bytes so that a whole character goes: from "añ" (61 C3
      // B1) n moves from 2 to 1 and "a" is left.
      std::size_t n = r.size() - 1;
      while (n > 0 && (static_cast<unsigned char>(r[n]) & 0xC0) == 0x80) --n;
      r.erase(n);
      while (!r.empty() && r.back() == ' ') r.pop_back();
      if (m.AnchoTexto(f, r + puntos) <= ancho + 0.5) break;
    }
    // When not even one character fits beside the mark, r is empty and the mark stands alone.
    l = r + puntos;
  }
}

void TQRPrintable::PrintTexto(TContextoImpresion& c, const std::vector<std::string>& lineas,
                              TAlignment a, bool wordWrap, bool autoSize) const {
  TFuente f = Font();
  const TMetricaFuentes& m = c.Metrica;
  std::vector<std::string> utf;
  for (const std::string& l : lineas) {
    std::size_t i = 0;
    // The test is <= so that an empty entry still yields an empty line, and a text ending in a
    // line break yields one more after it.
    while (i <= l.size()) {
      std::size_t fin = l.find('\n', i);
      if (fin == std::string::npos) fin = l.size();
      std::string trozo = l.substr(i, fin - i);
      if (!trozo.empty() && trozo.back() == '\r') trozo.pop_back();
      trozo = Win1252AUtf8(trozo);
      if (wordWrap && Width > 0) {
        for (auto& p : PartirTexto(m, f, trozo, Width)) utf.push_back(std::move(p));
      } else {
        utf.push_back(std::move(trozo));
      }
      i = fin + 1;
    }
  }
  TRectF caja = CajaEnPagina(c);
  // Only text that neither wraps nor sizes itself is shrunk or cut. f is a local copy, so the
  // object's own font stays as set.
  if (!wordWrap && !autoSize) Encajar(m, f, utf, caja.Width);
  if (autoSize) {
    double w = 0;
    for (const auto& l : utf) w = std::max(w, m.AnchoTexto(f, l));
    // The width becomes that of the widest line, smaller or larger than before, while the height
    // can only grow. Left stays fixed, so right and centre alignment work within the new width.
    caja.Width = w;
    caja.Height = std::max(caja.Height, m.AltoTexto(f) * static_cast<double>(utf.size()));
  }
  if (caja.Vacio()) return;
  const double alto = m.AltoTexto(f);
  double y = caja.Top;
  for (const auto& l : utf) {
    // A line is kept if it starts above the bottom edge, even if it runs past it: in a box 30 high
    // with lines of 12, those at 0, 12 and 24 are added and the one at 36 is not.
    if (y >= caja.Bottom()) break;
    if (!l.empty()) {
      double x = caja.Left;
      if (a != TAlignment::taLeftJustify) {
        const double w = m.AnchoTexto(f, l);
        // For a box at 100 with width 80 and a text of 30, right alignment gives 150 and centring
        // 125.
        x = a == TAlignment::taRightJustify ? caja.Right() - w : caja.Left + (caja.Width - w) / 2;
      }
      c.Pagina.Elementos.push_back(TTextoPagina{caja, x, y, l, f});
    }
    y += alto;
  }
}

void TQRPrintable::Print(TContextoImpresion& c) const {
  PrintFondo(c);
  PrintMarco(c);
}

void TQRLabel::Print(TContextoImpresion& c) const {
  PrintFondo(c);
  PrintTexto(c, {Caption}, Alignment, WordWrap, AutoSize);
  PrintMarco(c);
}

void TQRMemo::Print(TContextoImpresion& c) const {
  PrintFondo(c);
  PrintTexto(c, Lines, Alignment, WordWrap, false);
  PrintMarco(c);
}

void TQRDBText::Print(TContextoImpresion& c) const {
  PrintFondo(c);
  // Without a current row the text is left out, but fill and frame still print. The handler edits
  // a local string, not the row.
  if (DataSet && !DataSet->Eof()) {
    std::string valor = DataSet->Campo(DataField);
    if (OnPrint) OnPrint(this, valor);
    PrintTexto(c, {valor}, Alignment, WordWrap, AutoSize);
  }
  PrintMarco(c);
}

void TQRExpr::Print(TContextoImpresion& c) const {
  PrintFondo(c);
  if (Expression) PrintTexto(c, {Expression()}, Alignment, WordWrap, AutoSize);
  PrintMarco(c);
}

std::string TQRSysData::Valor() const {
  const TQuickRep& qr = Report();
  // Formats the report's run time, not the clock at printing, in the local time zone.
  auto fecha = [&](const char* formato) {
    std::time_t t = qr.FechaEjecucion();
    std::tm tm{};
    localtime_r(&t, &tm);
    char b[64];
    std::size_t n = std::strftime(b, sizeof b, formato, &tm);
    return std::string(b, n);
  };
  switch (Data) {
    case TQRSysDataType::qrsPageNumber: return std::to_string(qr.PageNumber());
    case TQRSysDataType::qrsDetailNo: return std::to_string(qr.RecordNumber());
    case TQRSysDataType::qrsDateTime: return fecha("%d/%m/%Y %H:%M:%S");
    case TQRSysDataType::qrsDate: return fecha("%d/%m/%Y");
    case TQRSysDataType::qrsTime: return fecha("%H:%M:%S");
    case TQRSysDataType::qrsReportTitle: return qr.ReportTitle;
  }
  return {};
}

void TQRSysData::Print(TContextoImpresion& c) const {
  PrintFondo(c);
  PrintTexto(c, {Text + Valor()}, Alignment, false, AutoSize);
  PrintMarco(c);
}

// The box only positions the shape: lines run through its middle, so Top 20 and Height 10 put a
// horizontal line at 25.
void TQRShape::Print(TContextoImpresion& c) const {
  const TRectF r = CajaEnPagina(c);
  switch (Shape) {
    case TQRShapeType::qrsRectangle:
      if (Pen.Style == TPenStyle::psClear && Brush.Style == TBrushStyle::bsClear) return;
      // A side of zero is accepted; only negative ones are refused.
      if (r.Width < 0 || r.Height < 0) return;
      c.Pagina.Elementos.push_back(TRectanguloPagina{r, Pen, Brush});
      return;
    case TQRShapeType::qrsHorLine:
      if (Pen.Style == TPenStyle::psClear) return;
      c.Pagina.Elementos.push_back(
          TLineaPagina{r.Left, r.Top + r.Height / 2, r.Right(), r.Top + r.Height / 2, Pen});
      return;
    case TQRShapeType::qrsVertLine:
      if (Pen.Style == TPenStyle::psClear) return;
      c.Pagina.Elementos.push_back(
          TLineaPagina{r.Left + r.Width / 2, r.Top, r.Left + r.Width / 2, r.Bottom(), Pen});
      return;
  }
}

void TQRPicture::LoadFromFile(const std::filesystem::path& archivo) {
  std::ifstream in(archivo, std::ios::binary);
  if (!in) throw EInvalidGraphic("No se puede abrir la imagen " + archivo.string());
  auto img = std::make_shared<TImagen>();
  img->Datos.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) throw EInvalidGraphic("No se puede leer la imagen " + archivo.string());
  // The format is judged from the bytes, not the file's extension.
  img->Formato = FormatoImagen(img->Datos);
  if (img->Formato.empty())
    throw EInvalidGraphic("Formato de imagen desconocido: " + archivo.string());
  // Assigned last, so a load that throws leaves the earlier picture in place.
  Imagen = std::move(img);
}

void TQRImage::Print(TContextoImpresion& c) const {
  PrintFondo(c);
  const TRectF r = CajaEnPagina(c);
  if (Picture.Imagen && !r.Vacio())
    c.Pagina.Elementos.push_back(TImagenPagina{r, Picture.Imagen, Stretch});
  PrintMarco(c);
}

double TQRBand::Width() const {
  switch (BandType) {
    case TQRBandType::rbPageHeader:
    case TQRBandType::rbPageFooter:
    case TQRBandType::rbTitle: return informe_.PrintableWidthPx();
    // Details, sub-details, group bands and the summary all take one column.
    default: return informe_.ColumnWidthPx();
  }
}

}  // namespace plat::informe
