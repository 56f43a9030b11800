#pragma once
// File names made from the model's texts.

#include <string>
#include <string_view>

namespace plat {

// The file name a text of the model (Windows-1252) gives, as the file system
// takes it: UTF-8, separators and NULs as "_", never "." or ".." or empty.
// Every file named after a name or abbreviation is named through it, so the
// name written and the name looked for are one.
std::string NombreArchivoDeTexto(std::string_view texto1252);

}  // namespace plat
