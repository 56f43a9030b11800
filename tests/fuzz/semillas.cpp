// Writes the seed corpora of the fuzz targets under the folder given
// (tests/fuzz/corpus), from fixtures built the way the tests build them:
// a small school through the model's own functions, tables and memo files
// laid byte by byte, and the shortest inputs that showed each fault.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/EscuelaEscrita.h"
#include "model/K.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "tests/fuzz/EscuelaFuzz.h"
#include "tests/platform/dbase/TablaPrueba.h"
#include "tests/shell/EscritorAntiguo.h"

namespace fs = std::filesystem;

namespace {

fs::path g_raiz;

void Semilla(const char* objetivo, const std::string& nombre, const std::string& datos) {
  const fs::path dir = g_raiz / objetivo;
  fs::create_directories(dir);
  std::ofstream(dir / nombre, std::ios::binary) << datos;
}

void Archivos() {
  EscuelaFuzz();
  const std::string imagen = ImagenArchivoDatos();
  for (char v : {'T', 'U', 'V', 'W'}) {
    std::string d = imagen;
    d[8] = v;
    Semilla("fuzz_archivo", std::string("escuela-") + v + ".DAT", d);
  }
  // A fixed session stored outside the week.
  EscuelaFuzz();
  Sesiones[UltimaSesion].Posicion = PosicionesEnUso();
  Sesiones[UltimaSesion].Flags = SES_FIJA | SES_MARCADA;
  Semilla("fuzz_archivo", "fijada-fuera-de-la-semana.DAT", ImagenArchivoDatos());
  // One ring of many sessions through a whole day of one classroom.
  EscuelaFuzz();
  TSesion modelo = Sesiones[0];
  modelo.Posicion = 0;
  modelo.Duracion = 12;
  const int32_t n = 200;
  for (int32_t i = 0; i < n; ++i) {
    Sesiones[i] = modelo;
    Sesiones[i].Siguiente = (i + 1) % n;
  }
  UltimaSesion = n - 1;
  Semilla("fuzz_archivo", "anillo-largo-en-un-aula.DAT", ImagenArchivoDatos());
  // Every old layout of the timetable file, from the same school.
  EscuelaFuzz();
  for (char v : std::string("HIKLMOPRS"))
    Semilla("fuzz_archivo", std::string("escuela-") + v + ".DAT", antiguo::ArchivoHS(v));
  for (const auto& [v, sub] : {std::pair{'2', '0'}, {'5', '0'}, {'5', '1'}, {'8', '0'},
                               {'9', '0'}, {'A', '0'}, {'B', '0'}, {'C', '0'}, {'D', '0'},
                               {'E', '0'}}) {
    Semilla("fuzz_archivo", std::string("escuela-") + v + sub + ".DAT",
            antiguo::Archivo2G(v, sub));
  }
  // A version-9 file whose only preference code is a line's: the old reader
  // leaves the macros off, the current one switches them on from the code,
  // and what is saved must read back to itself.
  EscuelaFuzz();
  plat::CopiarCampo(LineasAsig[0].CodPref, "3x01");
  Semilla("fuzz_archivo", "codigo-solo-en-linea-90.DAT", antiguo::Archivo2G('9', '0'));
  // The separate solution of the oldest versions, with and without its
  // free-text file.
  for (char v : std::string("489ABDOE"))
    Semilla("fuzz_solucion", std::string("escuela-") + v + ".R01",
            antiguo::Solucion(v) + "|T01|" + antiguo::TextosSolucion(v));
  Semilla("fuzz_solucion", "sin-textos.R01", antiguo::Solucion('E'));
}

void Configuraciones() {
  ConfiguracionPorDefecto(CONFIG_GLOBAL);
  const std::string global = ImagenConfiguracion(CONFIG_GLOBAL);
  ConfiguracionPorDefecto(CONFIG_DATOS);
  const std::string datos = ImagenConfiguracion(CONFIG_DATOS);
  Semilla("fuzz_configuracion", "MORBELAN.CFG", global);
  Semilla("fuzz_configuracion", "escuela.CFG", datos);
  Semilla("fuzz_configuracion", "corta.CFG", global.substr(0, 64));
  Semilla("fuzz_horario", "MORBELAN.CFG", global);
}

// ---------------------------------------------------------------- dBase

// The seeds' tables were last written in 2024.
std::string Tabla(unsigned char version, const std::vector<CampoPrueba>& campos,
                  const std::vector<std::string>& filas) {
  return TablaIndependiente(version, campos, filas, {124, 1, 31});
}

std::string Memos(bool dbase4, const std::vector<std::string>& memos) {
  std::string d(512, '\0');
  if (dbase4) U16(d, 20, 512);
  for (const std::string& m : memos) {
    std::string b;
    if (dbase4) {
      b.assign(8, '\0');
      b[0] = b[1] = '\xFF';
      b[2] = 8;
      U32(b, 4, static_cast<std::uint32_t>(m.size() + 8));
      b += m;
    } else {
      b = m + "\x1A\x1A";
    }
    b.resize((b.size() + 511) / 512 * 512, '\0');
    d += b;
  }
  U32(d, 0, static_cast<std::uint32_t>(d.size() / 512));
  return d;
}

void Tablas() {
  const std::vector<CampoPrueba> campos = {{"ABREV", 'C', 10, 0}, {"N", 'N', 6, 0},
                                           {"POND", 'N', 8, 2},   {"MARCA", 'L', 1, 0},
                                           {"FECHA", 'D', 8, 0},  {"NOTAS", 'M', 10, 0}};
  const std::vector<std::string> filas = {
      " Espa\xF1ol       12    1.50T20240131         1",
      "*BORRADA       99    0.00F20240101           ",
      " VACIA                                       ",
      " OTRA         -3   -2.25F19991231         2"};
  for (bool dbase4 : {false, true})
    Semilla("fuzz_dbase", dbase4 ? "memos-dbase4" : "memos-dbase3",
            Tabla(dbase4 ? 0x8B : 0x83, campos, filas) + "|DBT|" +
                Memos(dbase4, {"Primera nota\r\ncon dos l\xEDneas", "Segunda"}));
  Semilla("fuzz_dbase", "sin-memos",
          Tabla(0x03, {{"ID", 'N', 11, 0}, {"NOMBRE", 'C', 40, 0}, {"F", 'F', 20, 4}},
                {"          1Ana                                        3.5000",
                 "          2Luis                                       0.0000"}));
  // A date field shorter than a date, last in the record.
  Semilla("fuzz_dbase", "fecha-corta",
          Tabla(0x03, {{"ABREV", 'C', 4, 0}, {"FECHA", 'D', 3, 0}}, {" MAT 202"}));
  // Many records pointing at one memo.
  std::vector<std::string> muchas;
  for (int i = 0; i < 40; ++i) muchas.push_back(" " + std::to_string(1000 + i) + "           1");
  Semilla("fuzz_dbase", "un-memo-para-todos",
          Tabla(0x83, {{"CLAVE", 'C', 4, 0}, {"NOTAS", 'M', 10, 0}}, muchas) + "|DBT|" +
              Memos(false, {std::string(2000, 'x')}));
}

void Idiomas() {
  Semilla("fuzz_idioma", "ingles.IDI",
          "[Otros]\r\nSAtencion=Attention\r\nSAdvertencia=Warning\r\n1=Line %d of %s\r\n"
          "SNota=Mark %5.2f\r\nSPorcentaje=%d%% of %s\r\nSLarga=uno\\ndos\r\n"
          "[TFormGenerar]\r\nSPaso=Step 1\r\n");
  Semilla("fuzz_idioma", "conversion-mala.IDI", "[Otros]\n1=%..d%s\n");
  Semilla("fuzz_idioma", "anchura-enorme.IDI", "[Otros]\n1=%999999999d%s\n");
  Semilla("fuzz_idioma", "otro-orden.IDI", "[Otros]\n1=%s de %d\nSErrSinNomAsig=%s\n");
}

void Preferencias() {
  for (const char* t : {"Lx(1,3),p(5,6),Alt", "5p(0,6),Alt,Gx(1,2)", "3B(2),B(4),LB(7)",
                        "@z(0,2)", "Ma(1,2),Jd(3,4),Vo(5,6)", "2x(0,1)", "7p(19,20)",
                        "Alt,x(0,1),", "Lx(1½,3½)"}) {
    std::string s = "\x05\x06";
    s += plat::Utf8AWin1252(t);
    std::string nombre = t;
    for (char& c : nombre)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    Semilla("fuzz_preferencias", nombre, s);
  }
  Semilla("fuzz_preferencias", "codigo", std::string("\x05\x06") + "Lx13Mp56T@@@");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_semillas CORPUS_FOLDER\n");
    return 2;
  }
  g_raiz = argv[1];
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  if (ReservarMemoria() != 1) return 1;
  Archivos();
  Configuraciones();
  Tablas();
  Idiomas();
  Preferencias();
  LiberarMemoria();
  return 0;
}
