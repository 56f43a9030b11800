#pragma once
// Plain helpers of the data-aware widgets: texts between the tables'
// Windows-1252 bytes and Qt, column titles and widths in characters.

#include <string>
#include <string_view>

#include <QString>

class QFontMetrics;

namespace plat {

QString QDeWin1252(std::string_view s);
std::string Win1252DeQ(const QString& s);

// A column title as the header shows it: "~" starts the second line.
QString TituloEnLineas(std::string_view titulo);
// Lines a title takes (1 or 2).
int LineasTitulo(std::string_view titulo);
// What the user reads when a typed value does not fit its field (a picture
// mask, a number field): the message names the field by the title the user
// sees (Windows-1252, "~" and "&" and a final ":" dropped). UTF-8.
std::string TextoCaracterInvalido(std::string_view titulo);

// A typed or pasted text without control characters: a run of them inside
// the text (a tab, a line break) becomes one space, those at its ends go.
QString TextoSinControles(const QString& texto);
std::string TextoSinControles(std::string_view win1252);

// Width of a column of `caracteres` characters, each `anchoCaracter` pixels
// wide, plus the cell's margins; at least the margins.
int AnchoEnPixeles(int caracteres, int anchoCaracter, int margen = 6);
// The same with the width of a digit of the grid's font.
int AnchoEnPixeles(int caracteres, const QFontMetrics& fm);

}  // namespace plat
