#pragma once
// The Qt-free platform's values in Qt terms, for every painter and widget of
// platform/qt: UTF-8 texts, the forms' translated texts, Windows colour values, font faces, pens and
// brushes.

#include <string_view>

#include <QBrush>
#include <QColor>
#include <QPen>
#include <QString>

#include "platform/ui/Lienzo.h"

namespace plat {

QString QDeUtf8(std::string_view utf8);
// A component's text from a form's section of the language file.
QString TextoForm(const char* seccion, const char* componente, const char* porDefecto);

// The Qt colour of a Windows colour value (system colours, clNone and
// clDefault as ColorToRGB resolves them), and back to a plain value.
QColor ColorQt(TColor c, TColor porDefecto = clWindow);
TColor ValorWindows(const QColor& c);

// The family a Windows font face is drawn with: the desktop faces map to
// the metric-compatible Liberation ones; an empty face is Liberation Sans.
QString FamiliaQt(std::string_view nombre);
// Sets bold, italic, underline and strike-out from fs* style bits.
void EstiloQt(QFont& fuente, unsigned estilo);

// A pen for QPainter: a clear pen draws nothing; widths below 1 draw 1
// pixel; flat caps and mitred joins, as the Windows pens. Colours default
// to the window text.
QPen LapizQt(const TPen& pen);
// A brush for QPainter with its fill pattern; colours default to the window.
QBrush BrochaQt(const TBrush& brocha);

}  // namespace plat
