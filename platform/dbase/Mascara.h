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

// The value with the mask's fixed characters it leaves out filled in, as a
// picture fills them while the user types ("0800" for "#[#]:#[#]" is
// "08:00"): at most two, each where it first makes the whole value fit.
// A value that fits already, or that no such filling makes fit, comes back
// unchanged. Throws EDatabaseError when the mask is malformed.
std::string CompletarMascara(std::string_view mascara, std::string_view valor);

}  // namespace plat::dbase
