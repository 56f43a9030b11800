#pragma once
// Picture masks checked when a row is posted, in the picture language of the
// data grids: # digit, ? letter, & letter, @ any character, ! any character,
// ; the next character literally, [..] optional, {a,b} one of the
// alternatives (inside brackets the commas separate alternatives too), *n
// the next item n times, * the next item any number of times; any other
// character stands for itself. Masks and values are Windows-1252 bytes.

#include <string>
#include <string_view>

#include "platform/dbase/Dbf.h"

namespace plat::dbase {

// True when the whole of `valor` matches `mascara`. An empty value always
// passes (a blank field is not checked). Throws EDatabaseError when the mask
// itself is malformed.
bool CumpleMascara(std::string_view mascara, std::string_view valor);

}  // namespace plat::dbase
