#pragma once
// The three presentation values of a subject name or a connection (the
// background colour, the text colour and the fill style used on paper) as
// the colour dialogs read and write them in a table row. Colours stay
// Windows colour values (0x00BBGGRR), as the tables and the model keep them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/Lienzo.h"

namespace plat::dbase {
class TTable;
}

// The colour lists' 26 entries: white, black and six hues (red, green,
// blue, yellow, cyan, magenta) of four shades from full to light. The
// entries are written as "rrggbb".
inline constexpr int NumColoresLista = 26;
extern const char* const HexColoresLista[NumColoresLista];
plat::TColor ColorLista(int i);
// The entry holding `c`, or -1.
int IndiceColorLista(plat::TColor c);

// The text of fill style 0..7 in the language file's words (Windows-1252).
inline constexpr int NumEstilosFondo = 8;
std::string TextoEstiloFondo(int estilo);

struct TColoresFila {
  int32_t Fondo = 0;   // COLORFONDO
  int32_t Letra = 0;   // COLORFUENT
  int32_t Estilo = 0;  // ESTILOFOND
  bool operator==(const TColoresFila&) const = default;
};

// The value of a colour field's decimal text: nullopt for an empty field
// (no colour set); `error` tells a text that is not a whole number.
std::optional<int32_t> ValorColorCampo(std::string_view texto, bool& error);

// Reads the current row's three fields over `c` (an empty colour field
// leaves its value). False, with the message for the user in `mensaje`,
// (Windows-1252) when a colour field is not a number; `c` is then unchanged.
bool LeerColoresFila(plat::dbase::TTable& t, TColoresFila& c, std::string& mensaje);
// Writes the three values as decimal text into the current row
// (COLORFONDO, ESTILOFOND, COLORFUENT, in this order) and posts it.
void EscribirColoresFila(plat::dbase::TTable& t, const TColoresFila& c);
