/*
 * Moves texts between the language files, the global fields used for printing and the editors. The
 * printed words go through PalabrasImpresas, whose rows point straight at those fields, and
 * through the open language file that IniIdioma returns. The section functions open a file of
 * their own by path instead, so EscribirSeccionIdioma reopens the shared one when both are the
 * same file. After CambiarIdiomaActual has opened another language, ReleerTextosIdioma brings the
 * loaded texts up to date.
 */
#include "shell/CambioIdioma.h"

#include <algorithm>
#include <cstring>

#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/ini/Ini.h"
#include "platform/text/Texto.h"
#include "storage/Configuracion.h"

namespace fs = std::filesystem;

// The array is a copy but Campo points to the global fields, so writing through it changes them
// for the whole program. The row order is also the index of the texts loaded and saved; the
// PalabrasImpresion indexes follow a different one (3, 0, 1, 2).
std::array<TPalabraImpresa, NumPalabrasImpresas> PalabrasImpresas() {
  return {{{"EdHorario", "SHorario", "Horario", PalabrasImpresion[3]},
           {"EdProf", "SProfe", "Profesor", PalabrasImpresion[0]},
           {"EdGrup", "SGrupo", "Grupo", PalabrasImpresion[1]},
           {"EdAula", "SAula", "Aula", PalabrasImpresion[2]},
           {"EDia1", "SLunes", "Lunes", NombresDias[0]},
           {"EDia2", "SMartes", "Martes", NombresDias[1]},
           {"EDia3", "SMiercoles", "Miercoles", NombresDias[2]},
           {"EDia4", "SJueves", "Jueves", NombresDias[3]},
           {"EDia5", "SViernes", "Viernes", NombresDias[4]},
           {"EDia6", "SSabado", "Sabado", NombresDias[5]},
           {"EDia7", "SDomingo", "Domingo", NombresDias[6]}}};
}

// Loading has a side effect: the global fields are overwritten with what the language file says
// before their contents are returned.
std::array<std::string, NumPalabrasImpresas> CargarPalabrasImpresas() {
  std::array<std::string, NumPalabrasImpresas> r;
  const auto tabla = PalabrasImpresas();
  for (int i = 0; i < NumPalabrasImpresas; ++i) {
    const TPalabraImpresa& p = tabla[static_cast<std::size_t>(i)];
    // 20 characters and the terminator.
    Traducir(p.Clave, p.Defecto, p.Campo, 21);
    r[static_cast<std::size_t>(i)] = p.Campo;
  }
  return r;
}

bool GuardarPalabrasImpresas(const std::array<std::string, NumPalabrasImpresas>& textos) {
  const auto tabla = PalabrasImpresas();
  bool ok = true;
  for (int i = 0; i < NumPalabrasImpresas; ++i) {
    const TPalabraImpresa& p = tabla[static_cast<std::size_t>(i)];
    // UnicodeACharN of size 20: at most 19 characters.
    plat::CopiarCampo(p.Campo, 20, plat::Utf8AWin1252(textos[static_cast<std::size_t>(i)]));
    // The field has 21 bytes, so index 20 is its last one and the text ends inside it whatever was
    // copied.
    p.Campo[20] = '\0';
    // The write stands before `&& ok` so that it still runs after an earlier failure; the other
    // way round, one failed word would skip the rest.
    if (plat::TIniFile* ini = IniIdioma()) ok = ini->WriteString("Otros", p.Clave, p.Campo) && ok;
  }
  if (plat::TIniFile* ini = IniIdioma()) ok = ini->UpdateFile() && ok;
  return ok;
}

fs::path RutaIdiomaDe(const fs::path& dir, const std::string& nombre) {
  return plat::BuscarArchivo(dir, nombre + ".IDI");
}

std::vector<std::string> ListarIdiomas(const fs::path& dir) {
  std::vector<std::string> r;
  std::error_code ec;
  // The error code keeps the iterator from throwing: a folder that is missing or cannot be read
  // ends the loop and gives an empty list.
  for (fs::directory_iterator it(dir, ec), fin; !ec && it != fin; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string n = it->path().filename().string();
    // Four characters or fewer leave no name in front of the extension.
    if (n.size() <= 4) continue;
    std::string ext = n.substr(n.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".idi") continue;
    n.resize(n.size() - 4);
    // Lower-casing comes before the sort, so case does not affect the order: "B.IDI" and "a.idi"
    // give "a", "b".
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    r.push_back(n);
  }
  std::sort(r.begin(), r.end());
  return r;
}

std::vector<std::string> SeccionesIdioma(const fs::path& ruta) {
  return plat::TIniFile(ruta, false).ReadSections();
}

TLineasIdioma LeerSeccionIdioma(const fs::path& ruta, const std::string& seccion) {
  TLineasIdioma r;
  const plat::TIniFile ini(ruta, false);
  for (const std::string& clave : ini.ReadSection(seccion))
    r.emplace_back(clave, ini.ReadString(seccion, clave, ""));
  return r;
}

bool EscribirSeccionIdioma(const fs::path& ruta, const std::string& seccion,
                           const TLineasIdioma& lineas) {
  if (seccion.empty()) return true;
  bool hay = false;
  // A section without a name, or lines whose keys are all empty, count as success and leave the
  // file untouched.
  for (const auto& l : lineas) hay = hay || !l.first.empty();
  if (!hay) return true;
  plat::TIniFile ini(ruta, false);
  for (const auto& [clave, texto] : lineas)
    if (!clave.empty()) ini.WriteString(seccion, clave, texto);
  if (!ini.UpdateFile()) return false;
  // Traducir reads the language file through its own copy: it sees the
  // change from now on, and a later write through it keeps it.
  if (plat::TIniFile* abierto = IniIdioma(); abierto && abierto->FileName() == ruta) AbrirIdioma(ruta);
  return true;
}

std::string LineaEntregada(const fs::path& dir, const std::string& idioma,
                           const std::string& seccion, const std::string& clave) {
  const plat::TIniFile ini(plat::BuscarArchivo(dir, idioma + ".INI"), false);
  return ini.ReadString(seccion, clave, "");
}

// The path is built from NombreIdioma after the copy, so a name that had to be cut opens the file
// of the cut name, and the setting and the open file agree.
void CambiarIdiomaActual(const fs::path& dir, const std::string& nombre) {
  CerrarIdioma();
  plat::CopiarCampo(NombreIdioma, nombre);
  AbrirIdioma(RutaIdiomaDe(dir, std::string(plat::TextoCampo(NombreIdioma))));
}

// Has to run after the new file is open, since Traducir looks the words up there. The fields are
// refilled in place, so pointers to them stay good.
void ReleerTextosIdioma() {
  CargarTitulosMensaje();
  const auto tabla = PalabrasImpresas();
  for (const TPalabraImpresa& p : tabla) Traducir(p.Clave, p.Defecto, p.Campo, 21);
}
