#pragma once
// Telling UTF-8 text from the 8-bit texts of the stored files.

#include <string_view>

namespace plat {

// Whether the bytes are well-formed UTF-8 (plain ASCII included).
bool EsUtf8Valido(std::string_view s);

}  // namespace plat
