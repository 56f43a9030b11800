#pragma once
// The language editors' work without their windows: the printed words and
// day names, the language files of the program folder, their sections and
// lines, the delivered copy a line is restored from, and the switch to
// another language.

#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// ---- printed words (section "Otros")

struct TPalabraImpresa {
  const char* Edit;     // its edit in TFormCambioIdioma
  const char* Clave;    // key in section "Otros"
  const char* Defecto;  // built-in text (UTF-8)
  char* Campo;          // 21-byte field of PalabrasImpresion or NombresDias
};
inline constexpr int NumPalabrasImpresas = 11;
// Timetable, teacher, group, classroom, then Monday to Sunday.
std::array<TPalabraImpresa, NumPalabrasImpresas> PalabrasImpresas();

// Each word looked up in the language file, cut to 20 characters into its
// field; the texts the edits show (Windows-1252).
std::array<std::string, NumPalabrasImpresas> CargarPalabrasImpresas();
// The edits' texts (UTF-8) into the fields, at most 19 characters (above
// 255 "?"), each written to the language file. False when a write failed.
bool GuardarPalabrasImpresas(const std::array<std::string, NumPalabrasImpresas>& textosUtf8);

// ---- the language files

// <dir>/<nombre>.IDI, the name's case kept and the file found whatever its case.
std::filesystem::path RutaIdiomaDe(const std::filesystem::path& dir, const std::string& nombre);
// Every *.IDI of `dir`, lower-cased and without its extension, in name order.
std::vector<std::string> ListarIdiomas(const std::filesystem::path& dir);
std::vector<std::string> SeccionesIdioma(const std::filesystem::path& ruta);
using TLineasIdioma = std::vector<std::pair<std::string, std::string>>;
// The lines (key, text) of a section; none when it does not exist.
TLineasIdioma LeerSeccionIdioma(const std::filesystem::path& ruta, const std::string& seccion);
// Every line whose key is not empty written to the section, changed or not.
// False, with nothing lost of the previous file, when it could not be written.
bool EscribirSeccionIdioma(const std::filesystem::path& ruta, const std::string& seccion,
                           const TLineasIdioma& lineas);
// The text of a key in the delivered copy <dir>/<idioma>.INI; empty when
// the copy, the section or the key is missing.
std::string LineaEntregada(const std::filesystem::path& dir, const std::string& idioma,
                           const std::string& seccion, const std::string& clave);

// NombreIdioma = `nombre` (Windows-1252, cut to 40), and the language file
// of `dir` opened for Traducir in place of the previous one.
void CambiarIdiomaActual(const std::filesystem::path& dir, const std::string& nombre);
// The message captions, the day names and the printed words looked up
// again in the language file now open.
void ReleerTextosIdioma();
