/*
 * Translates the platform's text, colours, fonts, pens and brushes into their Qt counterparts.
 * Each function is a stateless mapping, and those taking a TColor resolve it through ColorQt, so a
 * colour comes out the same in a pen as in a brush.
 */
#include "platform/qt/ConversionQt.h"

#include <algorithm>

#include <QFont>

#include "platform/text/Texto.h"
#include "platform/ui/Textos.h"

namespace plat {

QString QDeUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QColor ColorQt(TColor c, TColor porDefecto) {
  const TColor rgb = ColorToRGB(c, porDefecto);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// The text goes from Windows-1252 to UTF-8 before the line breaks are put in, so a stored A\nB
// shows as two lines.
QString TextoForm(const char* seccion, const char* componente, const char* porDefecto) {
  // The file writes a line break as backslash and n.
  return QDeUtf8(Win1252AUtf8(textos().Seccion(seccion, componente, porDefecto)))
      .replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

// The alpha of the colour is dropped.
TColor ValorWindows(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Matching ignores case, so "ARIAL" gives Liberation Sans; a name not listed is returned with its
// own capitals. An empty name counts as sans serif.
QString FamiliaQt(std::string_view nombre) {
  const QString n = QDeUtf8(nombre).toLower();
  if (n.isEmpty() || n == "arial" || n == "ms sans serif" || n == "microsoft sans serif" ||
      n == "tahoma" || n == "segoe ui" || n == "verdana" || n == "helvetica")
    return QStringLiteral("Liberation Sans");
  if (n == "times new roman" || n == "times" || n == "ms serif")
    return QStringLiteral("Liberation Serif");
  if (n == "courier new" || n == "courier") return QStringLiteral("Liberation Mono");
  return QDeUtf8(nombre);
}

// Sets all four attributes either way, so a style missing from the flags is cleared from the font.
void EstiloQt(QFont& fuente, unsigned estilo) {
  fuente.setBold(estilo & fsBold);
  fuente.setItalic(estilo & fsItalic);
  fuente.setUnderline(estilo & fsUnderline);
  fuente.setStrikeOut(estilo & fsStrikeOut);
}

QPen LapizQt(const TPen& pen) {
  Qt::PenStyle estilo = Qt::SolidLine;
  switch (pen.Style) {
    case psSolid:
    case psInsideFrame: estilo = Qt::SolidLine; break;
    case psDash: estilo = Qt::DashLine; break;
    case psDot: estilo = Qt::DotLine; break;
    case psDashDot: estilo = Qt::DashDotLine; break;
    case psDashDotDot: estilo = Qt::DashDotDotLine; break;
    case psClear: estilo = Qt::NoPen; break;
  }
  // A width of 0 would be a cosmetic pen in Qt, one pixel wide at any scale; at least 1 keeps the
  // line scaling with the painter.
  return QPen(ColorQt(pen.Color, clWindowText), std::max(1, pen.Width), estilo, Qt::FlatCap,
              Qt::MiterJoin);
}

QBrush BrochaQt(const TBrush& brocha) {
  const QColor c = ColorQt(brocha.Color);
  switch (brocha.Style) {
    case bsSolid: return QBrush(c, Qt::SolidPattern);
    case bsClear: return QBrush(Qt::NoBrush);
    case bsHorizontal: return QBrush(c, Qt::HorPattern);
    case bsVertical: return QBrush(c, Qt::VerPattern);
    case bsFDiagonal: return QBrush(c, Qt::FDiagPattern);
    case bsBDiagonal: return QBrush(c, Qt::BDiagPattern);
    case bsCross: return QBrush(c, Qt::CrossPattern);
    case bsDiagCross: return QBrush(c, Qt::DiagCrossPattern);
  }
  // Reached only by a style value outside the cases above, which is painted solid.
  return QBrush(c);
}

}  // namespace plat
