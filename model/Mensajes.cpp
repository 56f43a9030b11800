/*
 * Finds run-time texts by section and key in the open language file, falls back to the caller's
 * UTF-8 default, and shows message boxes. Lookups go through TraducirSeccion, which tells
 * AlTraducir first, then reads the file, then fills the caller's buffer. The open file, its
 * version and the cached captions are shared globals. Texts stay in Windows-1252 until Mensaje
 * converts them to UTF-8.
 */
#include "model/Mensajes.h"

#include <memory>

#include "platform/ini/Ini.h"
#include "platform/text/Texto.h"
#include "platform/ui/Textos.h"
#include "platform/ui/Ui.h"
#include "model/AlTraducir.h"

char BufferMensaje[TamBufferMensaje] = {};
char TextoMensaje[TamBufferMensaje] = {};
char TitulosMensaje[3][TamTituloMensaje] = {};
std::function<void(const char*, const char*, const char*)> AlTraducir;

namespace {
std::unique_ptr<plat::TIniFile> g_idioma;
unsigned g_version = 0;

// Copies into the buffer and turns each backslash-n into blank + line feed,
// which keeps the length.
void CopiarConSaltos(char* buffer, std::size_t tam, const std::string& texto) {
  plat::CopiarCampo(buffer, tam, texto);
  // The test of p[1] keeps the pair inside the text, so a lone backslash at the end, or one cut
  // from its n, stays as it is.
  for (char* p = buffer; *p && p[1]; ++p) {
    if (p[0] == '\\' && p[1] == 'n') {
      p[0] = ' ';
      p[1] = '\n';
      ++p;
    }
  }
}

class TextosIdioma : public plat::Textos {
 public:
  std::string Titulo(int i) override {
    if (i < 0 || i >= 3) return {};
    // An empty caption loads all three at once; later calls read the cached copies.
    if (TitulosMensaje[i][0] == '\0') CargarTitulosMensaje();
    return TitulosMensaje[i];
  }
  std::string Seccion(const char* seccion, const char* clave, const char* porDefecto) override {
    char buffer[256];
    return TraducirSeccion(seccion, clave, porDefecto, buffer);
  }
};
}  // namespace

plat::Textos& TextosDelIdioma() {
  static TextosIdioma t;
  return t;
}

plat::TIniFile* IniIdioma() { return g_idioma.get(); }

unsigned VersionIdioma() { return g_version; }

void AbrirIdioma(const std::filesystem::path& ruta) {
  // The previous file object is destroyed here, so pointers taken earlier from IniIdioma must not
  // be used afterwards.
  g_idioma = std::make_unique<plat::TIniFile>(ruta, false);
  ++g_version;
  plat::InstalarTextos(&TextosDelIdioma());
}

void CerrarIdioma() {
  g_idioma.reset();
  ++g_version;
}

std::string TraducirSeccion(const char* seccion, const char* clave, const char* porDefecto,
                            char* buffer, std::size_t tam) {
  // The listener hears the lookup even with no file open, and gets "" instead of a null default.
  if (AlTraducir && seccion && clave) AlTraducir(seccion, clave, porDefecto ? porDefecto : "");
  std::string texto;
  if (g_idioma) texto = g_idioma->ReadString(seccion, clave, "");
  // An empty value in the file counts as missing. Only the default needs converting; file text is
  // taken as read.
  if (texto.empty()) texto = plat::Utf8AWin1252(porDefecto ? porDefecto : "");
  if (buffer && tam > 0) CopiarConSaltos(buffer, tam, texto);
  return texto;
}

std::string Traducir(const char* clave, const char* porDefecto, char* buffer, std::size_t tam) {
  return TraducirSeccion("Otros", clave, porDefecto, buffer, tam);
}

void CargarTitulosMensaje() {
  Traducir("SAtencion", "Atención", TitulosMensaje[0]);
  Traducir("SAdvertencia", "Advertencia", TitulosMensaje[1]);
  // Two keys have named this caption; the one without accent wins.
  if (g_idioma && !g_idioma->ReadString("Otros", "SInformacion", "").empty())
    Traducir("SInformacion", "Información", TitulosMensaje[2]);
  else
    Traducir("SInformaci\xF3n", "Información", TitulosMensaje[2]);
}

int Mensaje(std::string_view texto, std::string_view titulo, int flags) {
  return plat::ui().Mensaje(plat::Win1252AUtf8(texto), plat::Win1252AUtf8(titulo), flags);
}

void MemoriaInsuficiente(const char* lugar) {
  Traducir("SMemoriaInsuf", "MEMORIA INSUFICIENTE ");
  std::string texto(BufferMensaje);
  texto += lugar;
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Mensaje(texto, TitulosMensaje[0], plat::MB_ICONWARNING);
}
