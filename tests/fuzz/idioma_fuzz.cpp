// The language file and INI files: every section and key looked up through
// Traducir, and the message formatter given the translated texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "checks/ErrorComun.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/ini/Ini.h"
#include "tests/fuzz/Comun.h"

namespace {

// Built-in texts of every shape the program formats, with their values.
void Formatear() {
  using comprobar::Formato;
  Formato("1", "L\xC3\xADnea %d de %s", 3, "MAT");
  Formato("SErrSinNomAsig", "Sin abreviatura en l\xC3\xADnea n\xC2\xBA %d", 3);
  Formato("SErrSimGrupIncorr",
          "Suma de grupos en l\xC3\xADnea %d incorrecto (puestos: %d; en asignaturas:%d)", 1, 2, 3);
  Formato("SNota", "Nota %5.2f", 7.5);
  Formato("SPorcentaje", "%d%% de %s", 3, "MAT");
  Formato("SDanadoSesion", "La sesi\xC3\xB3n %s no es v\xC3\xA1lida.", "12");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Ui();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  fuzz::OlvidarUi();
  const std::string_view datos(reinterpret_cast<const char*>(d), n);
  const fs::path ruta = fuzz::Carpeta() / "idioma.IDI";
  fuzz::Escribir(ruta, datos);

  AbrirIdioma(ruta);
  CargarTitulosMensaje();
  Formatear();
  if (plat::TIniFile* ini = IniIdioma()) {
    int vistas = 0;
    for (const std::string& s : ini->ReadSections()) {
      for (const std::string& k : ini->ReadSection(s)) {
        if (++vistas > 200) break;
        char corto[12];
        TraducirSeccion(s.c_str(), k.c_str(), "Por defecto %d", corto);
        Traducir(k.c_str(), "%s y %d", BufferMensaje);
        comprobar::Formato(k.c_str(), "%s y %d", "uno", 2);
        comprobar::Formato(k.c_str(), "%d: %s", 2, "uno");
        (void)ini->ReadInteger(s, k, 0);
        (void)ini->ReadBool(s, k, false);
      }
    }
  }
  CerrarIdioma();

  // The same bytes as a program INI written back and read again.
  {
    plat::TIniFile ini(ruta, false);
    ini.WriteString("Morbelan", "Clave", "valor");
    ini.UpdateFile();
  }
  plat::TIniFile otra(ruta, false);
  if (otra.ReadString("Morbelan", "Clave", "") != "valor") fuzz::Roto("an INI lost a key");
  return 0;
}
