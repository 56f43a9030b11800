/*
 * Turns the presentation values of a table row into numbers and back, and supplies the fixed
 * colour and style lists. LeerColoresFila passes each colour field through ValorColorCampo and
 * hands over the three values only once both colours are valid; EscribirColoresFila stores them as
 * text again. The list functions work on constant tables and check their index before use.
 */
#include "printing/Color.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "model/Mensajes.h"
#include "platform/dbase/Tabla.h"
#include "platform/text/Texto.h"

const char* const HexColoresLista[NumColoresLista] = {
    "ffffff", "000000", "ff2020", "ff4040", "ff6060", "ff8080", "00ff00", "00df00", "00bf00",
    "009f00", "2020ff", "4040ff", "6060ff", "8080ff", "ffff00", "ffff40", "ffff80", "ffffc0",
    "00ffff", "40ffff", "80ffff", "c0ffff", "ff00ff", "ff40ff", "ff80ff", "ffc0ff"};

plat::TColor ColorLista(int i) {
  if (i < 0 || i >= NumColoresLista) return plat::clBlack;
  const unsigned long v = std::strtoul(HexColoresLista[i], nullptr, 16);
  // The shifts leave the higher digits in place: for "ff2020" the second argument is 0xff20, so
  // plat::RGB has to keep only the low byte of each.
  return plat::RGB(static_cast<int>(v >> 16), static_cast<int>(v >> 8), static_cast<int>(v));
}

int IndiceColorLista(plat::TColor c) {
  for (int i = 0; i < NumColoresLista; ++i)
    if (ColorLista(i) == c) return i;
  return -1;
}

std::string TextoEstiloFondo(int estilo) {
  static const struct {
    const char* clave;
    const char* texto;
  } estilos[NumEstilosFondo] = {
      {"SSolido", "Sólido"},     {"SLimpio", "Limpio"},
      {"SHorizontal", "Horizontal"}, {"SVertical", "Vertical"},
      {"SDiagonal", "Diagonal"}, {"SDiagonalInv", "Diagonal inversa"},
      {"SCruz", "Cruz"},         {"SCruzDiagonal", "Cruz diagonal"}};
  if (estilo < 0 || estilo >= NumEstilosFondo) return {};
  char buffer[100];
  // The result becomes a std::string of its own before the local buffer goes away.
  return Traducir(estilos[estilo].clave, estilos[estilo].texto, buffer);
}

std::optional<int32_t> ValorColorCampo(std::string_view texto, bool& error) {
  error = false;
  while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t')) texto.remove_suffix(1);
  while (!texto.empty() && (texto.front() == ' ' || texto.front() == '\t')) texto.remove_prefix(1);
  if (texto.empty()) return std::nullopt;
  // One leading sign is allowed, but a sign without digits is an error.
  std::size_t i = (texto[0] == '-' || texto[0] == '+') ? 1 : 0;
  if (i == texto.size()) {
    error = true;
    return std::nullopt;
  }
  for (std::size_t k = i; k < texto.size(); ++k)
    if (texto[k] < '0' || texto[k] > '9') {
      error = true;
      return std::nullopt;
    }
  // strtoll needs a terminated text, which a string_view does not promise.
  const std::string s(texto);
  // strtoll sets errno only on failure, so an old ERANGE must be cleared first. "3000000000" fits
  // a long long but is still refused by the int32_t bounds.
  errno = 0;
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (errno == ERANGE || v < std::numeric_limits<int32_t>::min() ||
      v > std::numeric_limits<int32_t>::max()) {
    error = true;
    return std::nullopt;
  }
  return static_cast<int32_t>(v);
}

bool LeerColoresFila(plat::dbase::TTable& t, TColoresFila& c, std::string& mensaje) {
  // Works on a copy, so that a bad second colour does not leave the first one changed in `c`.
  TColoresFila leido = c;
  for (auto [campo, destino] : {std::pair{"COLORFONDO", &leido.Fondo}, std::pair{"COLORFUENT", &leido.Letra}}) {
    const std::string texto = t.FieldByName(campo).AsString();
    bool error = false;
    const std::optional<int32_t> v = ValorColorCampo(texto, error);
    if (error) {
      mensaje = "'" + texto + "'" + plat::Utf8AWin1252(" no es un valor entero válido");
      return false;
    }
    if (v) *destino = *v;
  }
  const long estilo = t.FieldByName("ESTILOFOND").AsInteger();
  // The style lists only know 0..7.
  leido.Estilo = estilo >= 0 && estilo < NumEstilosFondo ? static_cast<int32_t>(estilo) : 0;
  c = leido;
  return true;
}

void EscribirColoresFila(plat::dbase::TTable& t, const TColoresFila& c) {
  t.Edit();
  t.FieldByName("COLORFONDO").SetAsString(std::to_string(c.Fondo));
  t.FieldByName("ESTILOFOND").SetAsString(std::to_string(c.Estilo));
  t.FieldByName("COLORFUENT").SetAsString(std::to_string(c.Letra));
  t.Post();
}
