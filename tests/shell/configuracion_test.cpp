// The settings files, checked against images laid out by the test at the
// documented offsets.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "model/Ajustes.h"
#include "model/K.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/Menus.h"
#include "storage/Archivo.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"
#include "storage/Historia.h"
#include "storage/Principal.h"
#include "tests/TempDir.h"
#include "tests/printing/Bytes.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_configuracion {

namespace {

namespace fs = std::filesystem;
using namespace bytes;

// The two layouts share every offset up to 110998, where the timetable file stops. The global file
// goes on from there: six history entries of 260 bytes reach 112558, two mail texts of 1600 reach
// 115758, six account fields of 100 reach 116358, then come the password, port, flags and style.
// The last is a 16-bit number at 116458, which gives 116460 in all.
constexpr std::size_t kDatos = 110998;
constexpr std::size_t kGlobal = 116460;

// Everything a settings file holds, as the test lays it out.
struct Valores {
  // The values differ from the program's defaults nearly throughout, so a check that passes after
  // reading shows that the file was read and not that a default was left standing. A test changes
  // one field in its own copy and lays out the whole image again.
  std::string cabecera = "TALVEX-VV.00E";
  std::string respaldo = "COPIA";
  double intervalo = 15.5;
  int estructura[10] = {6, 8, 2, 4, 6, 0, 0, 0, 7, 1};  // days, hours, cuts 1..6, max, min
  int elegidos[6] = {1, 2, 3, 4, 0, 1};  // in the stored kind order 1, 2, 3, 5, 4, 6
  std::string dirDatos = "/srv/horarios/";
  // The first stored word is the one for the timetable, which memory keeps last: TIMETABLE lands
  // in PalabrasImpresion[3] and the other three move up to 0, 1 and 2.
  std::string palabras[4] = {"TIMETABLE", "TEACHER", "CLASS", "ROOM"};  // stored order
  std::string idioma = "Catala";
  std::string plantilla = "eso-lomce";
  std::string dias[7] = {"DILLUNS", "DIMARTS", "DIMECRES", "DIJOUS",
                         "DIVENDRES", "DISSABTE", "DIUMENGE"};
  // This struct takes colour, face, size and style in that order, while the program's TFuente
  // takes the colour last. The two initialisers can't be copied from one to the other.
  Fuente global{0x00112233, "Verdana", 11, 3};
  int reorganizar = 0;
  int anchoPanel = 320;
  int altoPanel = 210;
  int splits[2] = {300, 610};
  int pesos[5] = {60, 25, 15, 8, 40};  // HUECOS, PROHIB, PREFER, PONDER, ALTER
  int sincro = 0;
  // A history the tidying leaves as it is.
  std::string historia[6] = {"", "", "", "", "/srv/horarios/IES.DAT", "/srv/horarios/IES.DAT"};
  std::string correoTextos[2] = {"Hola profes", "Hola admin"};
  std::string correoDatos[6] = {"Horario", "Horarios del centro", "admin@example.org",
                                "jefe@example.org", "smtp.example.org", "jefe"};
  std::string clave = "secreta";
  std::string puerto = "587";
  char gmail = '1';
  char segura = '0';
  int estilo = 3;
};

// Gives each of the 80 periods its own label, E0 to E79, so a period read from the wrong place
// shows up. Framework 1, position 17 gives 40 + 17, hence E57. No label passes three characters,
// which leaves room for the terminator in the 4-byte field.
std::string EtiquetaFranja(int f, int p) { return "E" + std::to_string(f * 40 + p % 100); }

// The image of one file, every offset as documented.
std::string Imagen(const Valores& v, int modo) {
  // Starts from zeros, so gaps and the tails of short texts have known contents. The byte-for-byte
  // comparison with the program's writer depends on that: the two bytes at 110980, for one, are
  // not laid by any line here and must come out as zero there too.
  std::string s(modo == 1 ? kGlobal : kDatos, '\0');
  PonerTexto(s, 0, v.cabecera, 13);
  for (int i = 0; i < 30; ++i) {
    const std::size_t o = 20 + kBloqueModelo * i;
    PonerI32(s, o + 0, 1 + i % 10);    // lines
    PonerI32(s, o + 4, 24);
    // Running from 100 to 129, this width tells which file block a model in memory came from. The
    // tests on block order rest on it.
    PonerI32(s, o + 8, 100 + i);       // band width marks the block
    PonerI32(s, o + 12, 40);
    PonerI32(s, o + 16, 700);
    for (int k = 0; k < 10; ++k) PonerTexto(s, o + 20 + 5 * k, k == 0 ? "As4" : ".", 5);
    for (int k = 0; k < 20; ++k) PonerTexto(s, o + 70 + 5 * k, k == 2 ? "Tit" : ".", 5);
    PonerI32(s, o + 652, 1);
    PonerI32(s, o + 656, 6);
    s[o + 660] = 1;
    s[o + 662] = 1;
    PonerI32(s, o + 676, 7);
    PonerF32(s, o + 684, 210.0f);
    PonerF32(s, o + 688, 297.0f);
    PonerI32(s, o + 692, 1);
    for (int k = 0; k < 4; ++k) PonerF32(s, o + 696 + 4 * k, 10.0f + k);
    // Each font's face names its block and its record, so F8-14 is record 14 of block 8, and a
    // swapped slot can be read off the failure. Record 5 is stored with colour 0 to cover black;
    // the others carry 0x100 plus the block number. Styles run through 0 to 15.
    for (int k = 0; k < 34; ++k)
      PonerFuente(s, o + kImagenModelo + 64 * k,
                  Fuente{k == 5 ? 0 : 0x100 + i, "F" + std::to_string(i) + "-" + std::to_string(k),
                         8 + k % 5, k % 16});
  }
  PonerTexto(s, 93980, v.respaldo, 256);
  PonerF64(s, 94236, v.intervalo);
  // Ten 16-bit numbers fill 94244 to 94263, directly before the chosen models at 94264. One entry
  // more or less would shift what the reader finds in each later field.
  for (int i = 0; i < 10; ++i) PonerI16(s, 94244 + 2 * i, v.estructura[i]);
  for (int i = 0; i < 6; ++i) PonerI16(s, 94264 + 2 * i, v.elegidos[i]);
  PonerTexto(s, 94276, v.dirDatos, 81);
  for (int i = 0; i < 4; ++i) PonerTexto(s, 94357 + 21 * i, v.palabras[i], 21);
  PonerTexto(s, 94441, v.idioma, 41);
  PonerTexto(s, 94482, v.plantilla, 41);
  for (int d = 0; d < 7; ++d) PonerTexto(s, 94523 + 21 * d, v.dias[d], 21);
  for (int f = 0; f < 2; ++f)
    for (int p = 0; p < 40; ++p) {
      // Periods are records of 56 bytes, the 40 of framework 0 first and then the 40 of framework
      // 1. Framework 1, position 17 is record 57, at 94670 + 3192 = 97862. The 80 records end at
      // 99150, where the day and hour texts begin.
      const std::size_t o = 94670 + 56 * (40 * f + p);
      PonerTexto(s, o, EtiquetaFranja(f, p), 4);
      PonerTexto(s, o + 4, "Periodo " + std::to_string(p), 21);
      // The single bytes at 25 and 36 hold the lengths of the texts that follow them: 5 for a
      // start such as 08:00, 2 for the duration 45.
      s[o + 25] = 5;
      PonerTexto(s, o + 26, f ? "09:15" : "08:00", 10);
      s[o + 36] = 2;
      PonerTexto(s, o + 37, "45", 11);
      // The start again, in minutes from midnight: 09:15 is 9 * 60 + 15 = 555 and 08:00 is 480. It
      // has to agree with the text written above.
      PonerI32(s, o + 48, f ? 555 : 480);
      PonerI32(s, o + 52, 45);
    }
  // Position varies fastest, then day, then framework. Each text spells its own indices, so 1/3/25
  // belongs to entry (7 + 3) * 40 + 25 = 425, at 99150 + 21 * 425 = 108075.
  for (int f = 0; f < 2; ++f)
    for (int d = 0; d < 7; ++d)
      for (int p = 0; p < 40; ++p)
        PonerTexto(s, 99150 + 21 * ((f * 7 + d) * 40 + p),
                   std::to_string(f) + "/" + std::to_string(d) + "/" + std::to_string(p), 21);
  PonerFuente(s, 110910, v.global);
  PonerI16(s, 110974, v.reorganizar);
  PonerI16(s, 110976, v.anchoPanel);
  PonerI16(s, 110978, v.altoPanel);
  PonerI16(s, 110982, v.splits[0]);
  PonerI16(s, 110984, v.splits[1]);
  for (int i = 0; i < 5; ++i) PonerI16(s, 110986 + 2 * i, v.pesos[i]);
  s[110996] = static_cast<char>(v.sincro);
  // Only mode 1 has these fields. In mode 2 the string is kDatos bytes long, and the offsets below
  // lie at or past its end.
  if (modo == 1) {
    for (int i = 0; i < 6; ++i) PonerTexto(s, 110998 + 260 * i, v.historia[i], 260);
    PonerTexto(s, 112558, v.correoTextos[0], 1600);
    PonerTexto(s, 114158, v.correoTextos[1], 1600);
    for (int i = 0; i < 6; ++i) PonerTexto(s, 115758 + 100 * i, v.correoDatos[i], 100);
    PonerTexto(s, 116358, v.clave, 80);
    PonerTexto(s, 116438, v.puerto, 9);
    s[116447] = v.gmail;
    s[116448] = v.segura;
    PonerI16(s, 116458, v.estilo);
  }
  return s;
}

// The stream is a temporary, destroyed at the end of the statement, so the data is flushed and the
// file closed before the caller's next line reads it. An existing file is truncated first.
void Escribir(const fs::path& ruta, const std::string& datos) {
  std::ofstream(ruta, std::ios::binary).write(datos.data(), static_cast<std::streamsize>(datos.size()));
}

// Binary mode keeps each byte as stored. A file that can't be opened gives an empty string and no
// error, so a test that needs the file to exist has to check that separately.
std::string Leer(const fs::path& ruta) {
  std::ifstream f(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The settings live in globals that outlast a test, so each test gets them allocated and set to
// the defaults before it starts. The temporary folder and the fake user interface are members and
// therefore new for each test: no file or message carries over.
class Configuracion : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes the test framework skip the test body, which would otherwise work
    // on settings that were not allocated. The defaults are set second because they are written
    // into that memory.
    ASSERT_EQ(ReservarMemoria(), 1);
    ConfiguracionPorDefecto(CONFIG_GLOBAL);
  }
  void TearDown() override { LiberarMemoria(); }

  fs::path Global() const { return dir_ / "MORBELAN.CFG"; }
  fs::path DeDatos() const { return dir_ / "IES.CFG"; }

  TempDir dir_;
  // Stands in for the screen and keeps the messages shown in a list, so tests can count them and
  // look at their text without a window.
  plat::UiDePrueba ui_;
};

// ---- defaults ----

TEST_F(Configuracion, WithoutAGlobalFileTheDefaultsStand) {
  // A missing global file is an ordinary first start: it has its own result, separate from a
  // refused file, and shows no message.
  EXPECT_EQ(LeerConfiguracion(CONFIG_GLOBAL, Global()), LecturaConfig::SinArchivo);
  EXPECT_TRUE(ui_.mensajes.empty());
  EXPECT_STREQ(NombreRespaldo, "RESPALDO");
  EXPECT_DOUBLE_EQ(IntervaloRespaldo, 10.0);
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(NumHoras, 6);
  for (int32_t c : Cortes) EXPECT_EQ(c, 0);
  EXPECT_EQ(MaxHorasDia, 5);
  EXPECT_EQ(MinHorasDia, 2);
  EXPECT_STREQ(PalabrasImpresion[0], "PROFESOR");
  EXPECT_STREQ(PalabrasImpresion[1], "GRUPO");
  EXPECT_STREQ(PalabrasImpresion[2], "AULA");
  EXPECT_STREQ(PalabrasImpresion[3], "HORARIO");
  EXPECT_STREQ(NombreIdioma, "Castellano");
  EXPECT_STREQ(NombresDias[2], "MIERCOLES");
  EXPECT_STREQ(NombresDias[6], "DOMINGO");
  EXPECT_EQ(ReorganizacionAutomatica, 1);
  EXPECT_EQ(EstadoSincro, 1);
  EXPECT_EQ(PosicionesSplitPlanti[0], 450);
  EXPECT_EQ(PosicionesSplitPlanti[1], 540);
  const int32_t pesos[5] = {50, 20, 10, 5, 50};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PesosConfGen[i], pesos[i]);
  for (int32_t e : ModeloElegido) EXPECT_EQ(e, 0);
  EXPECT_EQ(ModeloCelda(HORARIO_GRUPO, 4)->AnchoLinea, 136);
  for (const auto& h : HistoriaArchivos) EXPECT_STREQ(h, "");
  // Appending an empty path adds a trailing separator, and paths with and without one compare as
  // different. So this also checks that the default data folder ends in a separator.
  EXPECT_EQ(fs::path(DirDatos), fs::current_path() / "");
  // The panels stay nearly closed: both are below the window's size.
  EXPECT_EQ(AnchoPanelInfo, 5);
  EXPECT_EQ(AltoPanelSol, 5);
  AjustarPanelesConfiguracion(1280, 900);
  EXPECT_EQ(AnchoPanelInfo, 5);
  EXPECT_EQ(AltoPanelSol, 5);
  EXPECT_EQ(AltoPanelSolGuardado, 5);
}

TEST_F(Configuracion, DefaultPeriodTexts) {
  // Even positions are whole hours of 60 minutes and odd ones halves of 30, labelled p / 2 + 1
  // with a half sign, byte BD in Latin-1, on the odd ones. In framework 0, position p starts at 30
  // * p minutes: 39 gives 1170, or 19:30. In framework 1 an even p starts 30 minutes later than
  // that and an odd p 15 minutes later: 1 gives 45 and 39 gives 1185, or 19:45.
  PeriodosPorDefecto();
  struct {
    int f, p;
    const char* etiqueta;
    const char* inicio;
    const char* duracion;
  } casos[] = {{0, 0, "1", "00:00", "60"},   {0, 1, "1\xBD", "00:30", "30"},
               {0, 2, "2", "01:00", "60"},   {0, 39, "20\xBD", "19:30", "30"},
               {1, 0, "1", "00:30", "60"},   {1, 1, "1\xBD", "00:45", "30"},
               {1, 38, "20", "19:30", "60"}, {1, 39, "20\xBD", "19:45", "30"}};
  for (const auto& c : casos) {
    const TFranjaMarco& fr = FranjasMarco[c.f][c.p];
    EXPECT_STREQ(fr.Etiqueta, c.etiqueta);
    EXPECT_STREQ(fr.Texto, "");
    EXPECT_STREQ(fr.Inicio, c.inicio);
    EXPECT_EQ(fr.LongInicio, 5);
    EXPECT_STREQ(fr.Duracion, c.duracion);
    EXPECT_EQ(fr.LongDuracion, 2);
  }
  // The default text joins the day counted from 1 and the period's label: day 6, position 39 gives
  // 7, a dash and 20 with the half sign.
  EXPECT_STREQ(TextosDiaHora[0][0][0], "1-1");
  EXPECT_STREQ(TextosDiaHora[1][2][1], "3-1\xBD");
  EXPECT_STREQ(TextosDiaHora[0][6][39], "7-20\xBD");
}

// ---- reading a file laid out by the test ----

TEST_F(Configuracion, GlobalFileFieldsComeFromTheirOffsets) {
  const Valores v;
  Escribir(Global(), Imagen(v, 1));
  // Fatal on purpose of what follows: had the file been refused, memory would hold the defaults
  // and each check below would fail for that one cause.
  ASSERT_EQ(LeerConfiguracion(CONFIG_GLOBAL, Global()), LecturaConfig::Leida);
  EXPECT_TRUE(ui_.mensajes.empty());
  EXPECT_STREQ(NombreRespaldo, "COPIA");
  EXPECT_DOUBLE_EQ(IntervaloRespaldo, 15.5);
  EXPECT_EQ(NumDias, 6);
  EXPECT_EQ(NumHoras, 8);
  EXPECT_EQ(Cortes[0], 2);
  EXPECT_EQ(Cortes[2], 6);
  EXPECT_EQ(MaxHorasDia, 7);
  EXPECT_EQ(MinHorasDia, 1);
  // Stored kind order 1, 2, 3, 5, 4, 6.
  const int32_t elegidos[6] = {1, 2, 3, 0, 4, 1};
  // Stored slot 3 belongs to kind 5 and slot 4 to kind 4, so the stored 4 and 0 trade places: 1,
  // 2, 3, 4, 0, 1 in the file becomes 1, 2, 3, 0, 4, 1 by kind.
  for (int k = 0; k < 6; ++k) EXPECT_EQ(ModeloElegido[k], elegidos[k]) << "kind " << k + 1;
  EXPECT_STREQ(DirDatos, "/srv/horarios/");
  EXPECT_STREQ(PalabrasImpresion[0], "TEACHER");
  EXPECT_STREQ(PalabrasImpresion[1], "CLASS");
  EXPECT_STREQ(PalabrasImpresion[2], "ROOM");
  EXPECT_STREQ(PalabrasImpresion[3], "TIMETABLE");
  EXPECT_STREQ(NombreIdioma, "Catala");
  EXPECT_STREQ(PlantillaElegida, "eso-lomce");
  EXPECT_STREQ(NombresDias[4], "DIVENDRES");
  EXPECT_STREQ(FranjasMarco[1][17].Etiqueta, EtiquetaFranja(1, 17).c_str());
  EXPECT_STREQ(FranjasMarco[1][17].Texto, "Periodo 17");
  EXPECT_STREQ(FranjasMarco[1][17].Inicio, "09:15");
  EXPECT_EQ(FranjasMarco[1][17].InicioMin, 555);
  EXPECT_STREQ(TextosDiaHora[1][3][25], "1/3/25");
  EXPECT_EQ(FuenteGlobal, (TFuente{"Verdana", 11, 3, 0x00112233}));
  EXPECT_EQ(ReorganizacionAutomatica, 0);
  EXPECT_EQ(AnchoPanelInfo, 320);
  EXPECT_EQ(AltoPanelSol, 210);
  // The file has one height for this panel, and both variables take it. They have to leave the
  // read equal.
  EXPECT_EQ(AltoPanelSolGuardado, 210);
  EXPECT_EQ(PosicionesSplitPlanti[0], 300);
  EXPECT_EQ(PosicionesSplitPlanti[1], 610);
  const int32_t pesos[5] = {60, 25, 15, 8, 40};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(PesosConfGen[i], pesos[i]);
  EXPECT_EQ(PesosConfGen[PESO_PONDER], 8);
  EXPECT_EQ(EstadoSincro, 0);
  EXPECT_STREQ(HistoriaArchivos[4], "/srv/horarios/IES.DAT");
  EXPECT_STREQ(DatosCorreo->Textos[1], "Hola admin");
  EXPECT_STREQ(DatosCorreo->Datos[4], "smtp.example.org");
  // Entry 6 packs the end of the account block as the file does from 116358: the password at 0,
  // the port at 80 and the two flags at 89 and 90. Changing the width of one of them moves the
  // others.
  EXPECT_STREQ(DatosCorreo->Datos[6], "secreta");
  EXPECT_STREQ(DatosCorreo->Datos[6] + 80, "587");
  EXPECT_EQ(DatosCorreo->Datos[6][89], '1');
  EXPECT_EQ(DatosCorreo->Datos[6][90], '0');
  EXPECT_EQ(EstiloElegido, 3);
}

TEST_F(Configuracion, ModelsComeInFileOrderWithTheirFonts) {
  Escribir(Global(), Imagen(Valores{}, 1));
  ASSERT_EQ(LeerConfiguracion(CONFIG_GLOBAL, Global()), LecturaConfig::Leida);
  for (int i = 0; i < 30; ++i) {
    // The file stores the first model of all six blocks, then the second of all six, and so on,
    // while memory keeps the five models of a block together. File block 8 is model 1 of block 2,
    // so it lands at index 5 * 2 + 1 = 11.
    const int bloque = i % 6, m = i / 6;
    const TModeloCelda& mod = ModelosCelda[5 * bloque + m];
    EXPECT_EQ(mod.AnchoLinea, 100 + i) << "file block " << i;
    EXPECT_EQ(mod.LineasCelda, 1 + i % 10);
    const TFuente* f = FuentesDe(mod);
    // Slot 32 is the first record, slot 0 the fifth, slot 11 the fifteenth.
    EXPECT_EQ(f[FUENTE_OTROS].Nombre, "F" + std::to_string(i) + "-0");
    EXPECT_EQ(f[0].Nombre, "F" + std::to_string(i) + "-4");
    EXPECT_EQ(f[FuentePagina(0)].Nombre, "F" + std::to_string(i) + "-14");
    // Record 5 (slot 1) is black: it stays black, not the default font.
    EXPECT_EQ(f[1].Color, ColorNegro);
    EXPECT_EQ(f[1].Nombre, "F" + std::to_string(i) + "-5");
  }
  // Kinds map onto blocks: group block 0, teacher block 2.
  EXPECT_EQ(ModeloCelda(HORARIO_GRUPO, 0)->AnchoLinea, 100);
  EXPECT_EQ(ModeloCelda(HORARIO_PROF, 1)->AnchoLinea, 100 + 6 + 2);
}

TEST_F(Configuracion, ProductWriterLaysTheSameBytesAsTheTest) {
  const Valores v;
  const std::string global = Imagen(v, 1);
  // Reading and writing are checked against an image made without the program's writer. A reader
  // and a writer that shared the same wrong offset would still agree with each other, but not with
  // these bytes.
  ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, global));
  const std::string escrito = ImagenConfiguracion(CONFIG_GLOBAL);
  ASSERT_EQ(escrito.size(), kGlobal);
  // The e-mail password read from the file is used but never written back:
  // its 80 bytes go out empty, the rest of the account block as it was.
  std::string esperado = global;
  // Replaces 80 bytes by 80 zeros, so the length and all later offsets stay as they were.
  esperado.replace(116358, 80, 80, '\0');
  // Makes sure the source image does hold a password at that offset. With zeros there already, the
  // comparison below would pass even if the writer let the password through.
  EXPECT_NE(global.substr(116358, 7), std::string(7, '\0'));
  EXPECT_TRUE(escrito == esperado);
  // Runs only when the images differ and stops at the first differing byte, whose offset leads to
  // the field in the layout. Comparing inside EXPECT_TRUE keeps two strings of over 116,000 bytes
  // out of the failure text.
  for (std::size_t i = 0; i < kGlobal && escrito != esperado; ++i)
    if (escrito[i] != esperado[i]) {
      ADD_FAILURE() << "first difference at offset " << i;
      break;
    }
  // The file beside a timetable is the same up to where it stops.
  const std::string datos = ImagenConfiguracion(CONFIG_DATOS);
  ASSERT_EQ(datos.size(), kDatos);
  EXPECT_TRUE(datos == Imagen(v, 2));
}

TEST_F(Configuracion, RoundTripOfBothFiles) {
  Escribir(Global(), Imagen(Valores{}, 1));
  ASSERT_EQ(LeerConfiguracion(CONFIG_GLOBAL, Global()), LecturaConfig::Leida);
  // Changes the program makes while it runs.
  FuentesDe(*ModeloCelda(HORARIO_AULA, 2))[7] = {"Courier New", 13, ESTILO_CURSIVA, ColorNegro};
  // 17.75 and the 2.5 below are exact in binary floating point, so they come back from the file
  // equal, with no tolerance needed.
  ModeloCelda(HORARIO_GRUPOS, 3)->MargenInf = 17.75f;
  FuenteGlobal = {"Liberation Sans", 9, 0, ColorNegro};
  // Entries 4 and 5 alike: a list the tidying after reading leaves alone.
  std::strcpy(HistoriaArchivos[4], "/srv/otros/B.DAT");
  std::strcpy(HistoriaArchivos[5], "/srv/otros/B.DAT");
  IntervaloRespaldo = 2.5;
  EstiloElegido = 7;
  // Taken before saving, as the reference for both reads. The writer leaves the password blank, so
  // the reference and the images made after reading agree although the password itself does not
  // survive the save.
  const std::string antes = ImagenConfiguracion(CONFIG_GLOBAL);

  ASSERT_TRUE(SalvarConfiguracion(CONFIG_GLOBAL, Global()));
  ASSERT_TRUE(SalvarConfiguracion(CONFIG_DATOS, DeDatos()));
  EXPECT_EQ(fs::file_size(Global()), kGlobal);
  EXPECT_EQ(fs::file_size(DeDatos()), kDatos);
  // Wipes memory, so the changed values found after the read can only have come from the file.
  ConfiguracionPorDefecto(CONFIG_GLOBAL);
  ASSERT_EQ(LeerConfiguracion(CONFIG_GLOBAL, Global()), LecturaConfig::Leida);
  EXPECT_EQ(FuentesDe(*ModeloCelda(HORARIO_AULA, 2))[7],
            (TFuente{"Courier New", 13, ESTILO_CURSIVA, ColorNegro}));
  EXPECT_EQ(FuenteGlobal, (TFuente{"Liberation Sans", 9, 0, ColorNegro}));
  EXPECT_STREQ(HistoriaArchivos[4], "/srv/otros/B.DAT");
  EXPECT_TRUE(ImagenConfiguracion(CONFIG_GLOBAL) == antes);

  ConfiguracionPorDefecto(CONFIG_GLOBAL);
  // A mark in a field the timetable file lacks: if reading that file touched the history, the mark
  // would be gone at the end of the test.
  std::strcpy(HistoriaArchivos[0], "kept");
  ASSERT_EQ(LeerConfiguracion(CONFIG_DATOS, DeDatos()), LecturaConfig::Leida);
  // What the file beside a timetable carries comes back; the data folder and
  // the language stay those in memory.
  std::string esperado = antes.substr(0, kDatos);
  PonerTexto(esperado, 94276, DirDatos, 81);
  PonerTexto(esperado, 94441, "Castellano", 41);
  EXPECT_TRUE(ImagenConfiguracion(CONFIG_DATOS) == esperado);
  EXPECT_STREQ(HistoriaArchivos[0], "kept");
}

// What of a settings file the user can change is told from what the
// program writes on its own; two files alike but for the latter hold the
// same settings. In memory, ConfiguracionModificada follows the same line.
TEST_F(Configuracion, WhatTheUserCanChangeIsToldFromWhatTheProgramRewrites) {
  const std::size_t franja = 94670;  // framework 0, position 0
  // Each case edits one thing in a copy of the same image, and the flag says whether that counts
  // as the user's change. The start text sits at 26 in its period, so 08:00 ends at 31 and the
  // byte at 33 lies behind the terminator. The minutes at 48 can be worked out from that text. A
  // font's size lies 56 bytes into its record, hence 110910 + 56.
  const struct {
    const char* nombre;
    std::function<void(std::string&)> cambio;
    bool delUsuario;
  } casos[] = {
      {"the data folder", [](std::string& s) { PonerTexto(s, 94276, "/otra/carpeta/", 81); }, false},
      {"the language name", [](std::string& s) { PonerTexto(s, 94441, "Castellano", 41); }, false},
      {"the day names in another case", [](std::string& s) { PonerTexto(s, 94523, "Dilluns", 21); }, false},
      {"the panel sizes", [](std::string& s) { PonerI16(s, 110976, 500); PonerI16(s, 110978, 90); }, false},
      {"the template splitters", [](std::string& s) { PonerI16(s, 110984, 123); }, false},
      {"the minutes derived from a period", [=](std::string& s) { PonerI32(s, franja + 48, 999); }, false},
      {"a byte after a period start's end", [=](std::string& s) { s[franja + 26 + 7] = 'x'; }, false},
      {"a period's start", [=](std::string& s) { PonerTexto(s, franja + 26, "08:30", 10); }, true},
      {"a period's duration", [=](std::string& s) { PonerTexto(s, franja + 37, "50", 11); }, true},
      {"a period's text", [=](std::string& s) { PonerTexto(s, franja + 4, "Recreo", 21); }, true},
      {"a day-hour text", [](std::string& s) { PonerTexto(s, 99150, "L1", 21); }, true},
      {"a printed word", [](std::string& s) { PonerTexto(s, 94357, "HORARIO", 21); }, true},
      {"a layout model", [](std::string& s) { PonerI32(s, 20, 9); }, true},
      {"a layout model's font", [](std::string& s) { PonerI32(s, 20 + kImagenModelo, 0x445566); }, true},
      {"the chosen model", [](std::string& s) { PonerI16(s, 94264, 3); }, true},
      {"the backup name", [](std::string& s) { PonerTexto(s, 93980, "OTRA", 256); }, true},
      {"the display font", [](std::string& s) { PonerI32(s, 110910 + 56, 14); }, true},
      {"a generation weight", [](std::string& s) { PonerI16(s, 110986, 61); }, true},
  };
  const std::string base = Imagen(Valores{}, 2);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    std::string s = base;
    c.cambio(s);
    // Guards the cases marked false: an edit that wrote the value already there would leave the
    // images equal and prove nothing.
    ASSERT_NE(s, base);
    // Compares the outcome with the flag, so one line covers both kinds of case: differing for the
    // user's settings, equal for the rest.
    EXPECT_EQ(ConfiguracionDelUsuario(s) != ConfiguracionDelUsuario(base), c.delUsuario);
  }
  // The global file's own fields are no setting of a timetable.
  EXPECT_TRUE(ConfiguracionDelUsuario(Imagen(Valores{}, 1)) == ConfiguracionDelUsuario(base));

  // In memory: taken, changed, changed back.
  DatosCargados = 1;
  TomarConfiguracionSalvada();
  EXPECT_FALSE(ConfiguracionModificada());
  std::strcpy(NombresDias[0], "Lunes");
  std::strcpy(DirDatos, "/otra/carpeta");
  AltoPanelSol = 333;
  FranjasMarco[0][0].InicioMin += 7;
  EXPECT_FALSE(ConfiguracionModificada());
  // Copied after the minutes were moved by 7, so putting it back restores the start text but keeps
  // the altered minutes. The settings still count as unmodified, since the minutes do not enter
  // the comparison.
  const TFranjaMarco antes = FranjasMarco[0][0];
  std::strcpy(FranjasMarco[0][0].Inicio, "08:35");
  EXPECT_TRUE(ConfiguracionModificada());
  FranjasMarco[0][0] = antes;
  EXPECT_FALSE(ConfiguracionModificada());
  std::strcpy(PalabrasImpresion[0], "DOCENTE");
  EXPECT_TRUE(ConfiguracionModificada());
  // Nothing loaded, nothing to lose.
  DatosCargados = 0;
  EXPECT_FALSE(ConfiguracionModificada());
  // The reference copy is a global too, so it is emptied here and does not pass into the next
  // test.
  ConfigSalvada.clear();
}

TEST_F(Configuracion, FileBesideATimetableSkipsTheGlobalOnlyFields) {
  Valores v;
  v.dirDatos = "/elsewhere/";
  v.idioma = "Euskera";
  // The image holds a folder and a language at their offsets even in this mode, so the test shows
  // that they are ignored and not merely absent.
  Escribir(DeDatos(), Imagen(v, 2));
  std::strcpy(HistoriaArchivos[2], "/a/x.dat");
  std::strcpy(DatosCorreo->Datos[0], "asunto");
  // Neither the default nor the 3 the test image would give, so finding 5 afterwards means the
  // style was left alone.
  EstiloElegido = 5;
  const std::string dir = DirDatos;
  ASSERT_EQ(LeerConfiguracion(CONFIG_DATOS, DeDatos()), LecturaConfig::Leida);
  EXPECT_EQ(std::string(DirDatos), dir);
  EXPECT_STREQ(NombreIdioma, "Castellano");
  EXPECT_STREQ(HistoriaArchivos[2], "/a/x.dat");
  EXPECT_STREQ(DatosCorreo->Datos[0], "asunto");
  EXPECT_EQ(EstiloElegido, 5);
  // What the file does carry is taken.
  EXPECT_STREQ(NombreRespaldo, "COPIA");
  EXPECT_STREQ(PlantillaElegida, "eso-lomce");
  EXPECT_EQ(PesosConfGen[PESO_HUECOS], 60);
}

TEST_F(Configuracion, MissingFileBesideATimetableKeepsTheSettings) {
  ModeloCelda(HORARIO_PROF, 0)->LineasCelda = 7;
  std::strcpy(NombreRespaldo, "PREVIO");
  // A missing file leaves the current settings in force, whereas a refused one puts the defaults
  // in place of those the file would have carried. Callers tell the two apart by the result.
  EXPECT_EQ(LeerConfiguracion(CONFIG_DATOS, DeDatos()), LecturaConfig::SinArchivo);
  EXPECT_EQ(ModeloCelda(HORARIO_PROF, 0)->LineasCelda, 7);
  EXPECT_STREQ(NombreRespaldo, "PREVIO");
  // Saving that timetable then writes them beside it.
  ASSERT_TRUE(SalvarConfiguracion(CONFIG_DATOS, DeDatos()));
  // Set to another value in between, so that the 7 found below must come from the file just
  // written.
  ModeloCelda(HORARIO_PROF, 0)->LineasCelda = 2;
  ASSERT_EQ(LeerConfiguracion(CONFIG_DATOS, DeDatos()), LecturaConfig::Leida);
  EXPECT_EQ(ModeloCelda(HORARIO_PROF, 0)->LineasCelda, 7);
}

// ---- headers and damaged files ----

TEST_F(Configuracion, OlderKnownHeadersReadLikeTheCurrentOne) {
  // The layout is the same for each; only the header text changes. The middle one is shorter than
  // the 13-byte field, the rest of which stays zero.
  for (const char* cabecera : {"TALVEX-VS.00E", "TALVEX-VT", "TALVEX-VU.00E"}) {
    Valores v;
    v.cabecera = cabecera;
    Escribir(Global(), Imagen(v, 1));
    EXPECT_EQ(LeerConfiguracion(CONFIG_GLOBAL, Global()), LecturaConfig::Leida) << cabecera;
    EXPECT_STREQ(NombreRespaldo, "COPIA");
  }
}

// One refused file: the mode says which of the two it plays, and the length cuts the image to that
// many bytes. The first field becomes part of the test's name, so it must be unique and made of
// letters, digits and underscores.
struct CasoRechazo {
  const char* que;
  int modo;
  std::string cabecera;
  std::size_t longitud;  // 0: whole
};

// Inherits the fixture as well, so the allocation and the defaults are renewed for each parameter.
class Rechazo : public Configuracion, public ::testing::WithParamInterface<CasoRechazo> {};

TEST_P(Rechazo, FileIsSetAsideNotDeletedAndDefaultsUsed) {
  const CasoRechazo& c = GetParam();
  Valores v;
  v.cabecera = c.cabecera;
  std::string imagen = Imagen(v, c.modo);
  if (c.longitud) imagen.resize(c.longitud);
  const fs::path ruta = c.modo == 1 ? Global() : DeDatos();
  Escribir(ruta, imagen);
  // Settings a file beside a timetable does not carry survive its refusal.
  std::strcpy(NombreIdioma, "Galego");
  std::strcpy(HistoriaArchivos[4], "/srv/a.dat");
  ModeloCelda(HORARIO_AULAS, 1)->LineasCelda = 9;
  PesosConfGen[PESO_ALTER] = 1;

  EXPECT_EQ(LeerConfiguracion(c.modo, ruta), LecturaConfig::Apartada);
  EXPECT_FALSE(fs::exists(ruta));
  // The suffix is added to the whole name without a separator, giving MORBELAN.CFG.rechazado
  // beside the original.
  fs::path aparte = ruta;
  aparte += ".rechazado";
  ASSERT_TRUE(fs::exists(aparte));
  // The file set aside must be byte for byte what was refused, so that its owner can still recover
  // it.
  EXPECT_EQ(Leer(aparte), imagen);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find(".rechazado"), std::string::npos);
  // The defaults of the mode.
  EXPECT_STREQ(NombreRespaldo, "RESPALDO");
  // Models and weights belong to both files, so both modes reset them: the 9 and the 1 set above
  // give way to 2 and 50. Language and history are reset only when the global file is the one
  // refused.
  EXPECT_EQ(ModeloCelda(HORARIO_AULAS, 1)->LineasCelda, 2);
  EXPECT_EQ(PesosConfGen[PESO_ALTER], 50);
  if (c.modo == 1) {
    EXPECT_STREQ(NombreIdioma, "Castellano");
    EXPECT_STREQ(HistoriaArchivos[4], "");
  } else {
    EXPECT_STREQ(NombreIdioma, "Galego");
    EXPECT_STREQ(HistoriaArchivos[4], "/srv/a.dat");
  }
}

// Length 0 already means the whole image, so the case called empty is cut to one byte. The cases
// one byte short show that the full layout is required, down to the last byte of the style in the
// global file. The last case has a valid header and a full timetable layout, but as a global file
// it stops 5462 bytes early.
INSTANTIATE_TEST_SUITE_P(
    Casos, Rechazo,
    ::testing::Values(CasoRechazo{"version_R", 1, "TALVEX-VR.00E", 0},
                      CasoRechazo{"lower_case", 1, "talvex-vv.00e", 0},
                      CasoRechazo{"garbage", 2, "XXXXXXXXXXXXX", 0},
                      CasoRechazo{"empty", 1, "TALVEX-VV.00E", 1},
                      CasoRechazo{"header_only", 2, "TALVEX-VV.00E", 20},
                      CasoRechazo{"cut_in_models", 2, "TALVEX-VV.00E", 50000},
                      CasoRechazo{"one_byte_short", 2, "TALVEX-VV.00E", kDatos - 1},
                      CasoRechazo{"global_without_style", 1, "TALVEX-VV.00E", kGlobal - 1},
                      CasoRechazo{"timetable_copy_as_global", 1, "TALVEX-VV.00E", kDatos}),
    [](const auto& info) { return std::string(info.param.que); });

TEST_F(Configuracion, SetAsideNeverOverwritesAnEarlierOne) {
  Valores v;
  v.cabecera = "TALVEX-VA";
  Escribir(Global(), "older");
  fs::path primero = Global();
  primero += ".rechazado";
  Escribir(primero, "first");
  // The name .rechazado is already taken when this file is refused, so the program has to find
  // another and goes on to .rechazado1.
  Escribir(Global(), Imagen(v, 1));
  EXPECT_EQ(LeerConfiguracion(CONFIG_GLOBAL, Global()), LecturaConfig::Apartada);
  EXPECT_EQ(Leer(primero), "first");
  fs::path segundo = Global();
  segundo += ".rechazado1";
  EXPECT_EQ(Leer(segundo), Imagen(v, 1));
}

TEST_F(Configuracion, LongerFileIsReadUpToItsLayout) {
  // Only a minimum length is demanded: the 5000 bytes behind the layout are neither read as
  // settings nor a reason for refusal.
  std::string imagen = Imagen(Valores{}, 2) + std::string(5000, 'z');
  Escribir(DeDatos(), imagen);
  EXPECT_EQ(LeerConfiguracion(CONFIG_DATOS, DeDatos()), LecturaConfig::Leida);
  EXPECT_STREQ(NombreRespaldo, "COPIA");
}

// ---- values brought into range ----

struct CasoIntervalo {
  double guardado;
  double leido;
};

// Feeds one stored interval at a time through a complete image and the normal reader, so the
// clamping is tested where it takes effect.
class Intervalo : public Configuracion, public ::testing::WithParamInterface<CasoIntervalo> {};

TEST_P(Intervalo, ClampedToItsRange) {
  Valores v;
  v.intervalo = GetParam().guardado;
  ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, Imagen(v, 1)));
  EXPECT_DOUBLE_EQ(IntervaloRespaldo, GetParam().leido);
}

// The range is 1 to 100000 with both ends allowed. Infinity is cut to the upper end like a large
// number. NaN compares false with both limits, so clamping alone would let it through; it has to
// come out as the default, 10.
INSTANTIATE_TEST_SUITE_P(Casos, Intervalo,
                         ::testing::Values(CasoIntervalo{0.5, 1.0}, CasoIntervalo{250000, 100000},
                                           CasoIntervalo{-3, 1.0}, CasoIntervalo{1, 1},
                                           CasoIntervalo{100000, 100000}, CasoIntervalo{42, 42},
                                           CasoIntervalo{std::numeric_limits<double>::quiet_NaN(), 10},
                                           CasoIntervalo{std::numeric_limits<double>::infinity(),
                                                         100000}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Configuracion, BackupNameMustBeAPlainName) {
  for (const char* nombre : {"", "../fuera", "C:\\COPIAS\\X", "sub/dir"}) {
    Valores v;
    v.respaldo = nombre;
    ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, Imagen(v, 1)));
    EXPECT_STREQ(NombreRespaldo, "RESPALDO") << nombre;
  }
  Valores v;
  v.respaldo = std::string(300, 'R');  // fills the field with no terminator
  ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, Imagen(v, 1)));
  // The field has 256 bytes and all of them hold a letter. The last one gives way to the
  // terminator, which leaves 255.
  EXPECT_EQ(std::string(NombreRespaldo), std::string(255, 'R'));
}

TEST_F(Configuracion, UnknownLanguageBecomesCastellanoAndReadingGoesOn) {
  Valores v;
  v.idioma = "portugues";
  ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, Imagen(v, 1)));
  // The fallback is written in lower case, unlike the default Castellano set before the test, so
  // this tells a replaced name from one that was never touched.
  EXPECT_STREQ(NombreIdioma, "castellano");
  // These fields lie behind the language in the file. Finding them filled shows that an unknown
  // language does not cut the read short.
  EXPECT_STREQ(PlantillaElegida, "eso-lomce");
  EXPECT_EQ(PesosConfGen[PESO_ALTER], 40);
  EXPECT_EQ(EstiloElegido, 3);
  // Names of known languages are accepted whatever their case and kept as the file spells them,
  // not brought to one spelling.
  for (const char* idioma : {"GALEGO", "Ingles", "valencia", "frances"}) {
    v.idioma = idioma;
    ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, Imagen(v, 1)));
    EXPECT_STREQ(NombreIdioma, idioma);
  }
}

// A language file the user made is kept after a restart when it is in the
// program folder; a name that would reach another folder never is.
TEST_F(Configuracion, ALanguageFileInTheProgramFolderIsKeptAndOnlyAPlainName) {
  // The program folder is a global used to look for language files, so the test points it at its
  // own folder and puts the old value back at the end.
  const fs::path antes = DirPrograma;
  DirPrograma = dir_.ruta();
  Escribir(dir_ / "Portugues.IDI", "[Otros]\r\nSHorario=Hor\xE1rio\r\n");
  fs::create_directories(dir_ / "sub");
  // This file does exist, so sub/otro is refused for being a path and not for want of a file. The
  // entries with a backslash or a drive letter likewise name Portugues, which is there.
  Escribir(dir_ / "sub" / "otro.IDI", "[Otros]\r\n");
  // Neither this name, which only begins like a language file, nor the folder made next may pass
  // for Carpeta.IDI.
  Escribir(dir_ / "Carpeta.IDI.bak", "");
  fs::create_directories(dir_ / "Carpeta.IDI");
  const struct {
    const char *escrito, *leido;
  } casos[] = {
      {"Portugues", "Portugues"},      // the user's file
      {"portugues", "portugues"},      // found whatever the case
      {"klingon", "castellano"},       // no such file
      {"sub/otro", "castellano"},      // a path, not a name
      {"..\\Portugues", "castellano"},
      {"C:Portugues", "castellano"},
      {"..", "castellano"},
      {"Carpeta", "castellano"},       // a folder is no language file
      {"Ingles", "Ingles"},            // shipped, file or not
  };
  Valores v;
  for (const auto& c : casos) {
    v.idioma = c.escrito;
    ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, Imagen(v, 1)));
    EXPECT_STREQ(NombreIdioma, c.leido) << c.escrito;
  }
  DirPrograma = antes;
}

TEST_F(Configuracion, OutOfRangeStructureAndChosenModelsAreNotTaken) {
  Valores v;
  v.estructura[0] = 9;   // days
  v.estructura[1] = 0;   // hours
  v.estructura[3] = 21;  // a cut
  v.estructura[8] = 50;  // max hours a day
  v.elegidos[0] = 5;
  v.elegidos[3] = 65535;
  ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, Imagen(v, 1)));
  // Each bad number falls back by itself to its default: 9 days to 5, 0 hours to 6, cut 21 to 0, a
  // maximum of 50 to 5. Its neighbours, the first cut of 2 and the minimum of 1, are still taken
  // from the file.
  EXPECT_EQ(NumDias, 5);
  EXPECT_EQ(NumHoras, 6);
  EXPECT_EQ(Cortes[1], 0);
  EXPECT_EQ(Cortes[0], 2);
  EXPECT_EQ(MaxHorasDia, 5);
  EXPECT_EQ(MinHorasDia, 1);
  // Each kind has five models, numbered 0 to 4, so 5 is the first number out of range and becomes
  // 0. The 65535 stored in slot 3 covers the far end of the 16-bit field.
  EXPECT_EQ(ModeloElegido[HORARIO_PROF - 1], 0);
  EXPECT_EQ(ModeloElegido[HORARIO_GRUPOS - 1], 0);
  EXPECT_EQ(ModeloElegido[HORARIO_GRUPO - 1], 2);
}

TEST_F(Configuracion, WeightsAndPanelsReadAsTheirLowSixteenBits) {
  Valores v;
  v.pesos[0] = 40000;
  v.anchoPanel = 0;
  ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, Imagen(v, 1)));
  // Above 32767 the top bit is set, so the field must be read as unsigned; as a signed number
  // 40000 would come out as -25536.
  EXPECT_EQ(PesosConfGen[PESO_HUECOS], 40000);
  PesosConfGen[PESO_PROHIB] = 70000;  // more than the field holds
  const std::string s = ImagenConfiguracion(CONFIG_GLOBAL);
  EXPECT_EQ(U16(s, 110986), 40000);
  // Only the low 16 bits fit in the field: 70000 - 65536 = 4464 is what the file holds.
  EXPECT_EQ(U16(s, 110988), 70000 & 0xFFFF);
}

TEST_F(Configuracion, DisplayFontStoredBlackReadsBlack) {
  Valores v;
  v.global = Fuente{0, "Tahoma", 9, 1};
  ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, Imagen(v, 1)));
  EXPECT_EQ(FuenteGlobal, (TFuente{"Tahoma", 9, 1, ColorNegro}));
  // An empty face or an impossible size keeps what the font had.
  v.global = Fuente{0x0000FF, "", 0, 0x12};
  ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, Imagen(v, 1)));
  // The second read follows the first with no reset between, which is why Tahoma and 9 remain.
  // Colour and style are judged separately and still taken: of style 0x12 only the low four bits
  // stay, giving 2.
  EXPECT_EQ(FuenteGlobal, (TFuente{"Tahoma", 9, 2, 0x0000FF}));
}

TEST_F(Configuracion, UnterminatedTextsStayWithinTheirFields) {
  std::string s = Imagen(Valores{}, 1);
  for (std::size_t i = 0; i < 81; ++i) s[94276 + i] = 'd';
  for (std::size_t i = 0; i < 21; ++i) s[94523 + i] = 'L';
  for (std::size_t i = 0; i < 260; ++i) s[110998 + 260 * 5 + i] = 'h';
  const std::size_t franja = 94670 + 56 * 3;
  // Fills the whole record, its length bytes and minutes included. The character 9 is 57 as a
  // byte, far more than the fields hold, so the lengths have to be limited on reading and not
  // trusted as stored.
  for (std::size_t i = 0; i < 56; ++i) s[franja + i] = '9';
  for (std::size_t i = 0; i < 1600; ++i) s[112558 + i] = 't';
  ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, s));
  EXPECT_EQ(std::string(DirDatos), std::string(80, 'd'));
  EXPECT_EQ(std::string(NombresDias[0]), std::string(20, 'L'));
  // Entry 5 of the file ends up in entry 4 through the tidying. All 260 characters survive, so an
  // entry in memory has to be longer than its field in the file to hold the terminator as well.
  EXPECT_EQ(std::string(HistoriaArchivos[4]), std::string(260, 'h'));
  const TFranjaMarco& f = FranjasMarco[0][3];
  EXPECT_EQ(std::strlen(f.Etiqueta), 3u);
  EXPECT_EQ(std::strlen(f.Texto), 20u);
  EXPECT_EQ(std::strlen(f.Inicio), 9u);
  EXPECT_LE(f.LongInicio, 9);
  EXPECT_LE(f.LongDuracion, 10);
  EXPECT_LE(f.InicioMin, 24 * 60);
  EXPECT_EQ(std::strlen(DatosCorreo->Textos[0]), 1599u);
}

// ---- the recent files ----

TEST_F(Configuracion, HistoryIsTidiedAfterReading) {
  Valores v;
  // The last entry, a.dat, decides. Its older copies go, A.DAT among them because case is ignored,
  // and the rest move down one place: b.dat from 1 to 0 and c.dat from 4 to 3. Then a.dat stands
  // in both 4 and 5. Empty entries in between are not closed up.
  const char* entradas[6] = {"a.dat", "b.dat", "", "A.DAT", "c.dat", "a.dat"};
  for (int i = 0; i < 6; ++i) v.historia[i] = entradas[i];
  ASSERT_TRUE(LeerImagenConfiguracion(CONFIG_GLOBAL, Imagen(v, 1)));
  const char* esperadas[6] = {"b.dat", "", "", "c.dat", "a.dat", "a.dat"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(HistoriaArchivos[i], esperadas[i]) << "entry " << i;
}

// A timetable under a path of any length the system takes stays in the
// recent files, through the global file and back, and that file keeps its
// layout: a path that fits an entry is stored there, a longer one leaves its
// entry empty (never a path cut short) and is kept beside it in Morbelan.ini.
// A short path in the same place afterwards takes the long one's key away.
TEST_F(Configuracion, RecentFilesKeepAPathOfAnyLength) {
  constexpr std::size_t kEntrada = 110998 + 260 * 4;  // the newest entry
  // The lengths lie on both sides of 260, the size of an entry in the file: 259 still fits with
  // its terminator, 260 does not.
  for (std::size_t largo : {255u, 259u, 260u, 264u, 265u, 300u, 1000u, 4000u}) {
    SCOPED_TRACE(largo);
    ConfiguracionPorDefecto(CONFIG_GLOBAL);
    std::string ruta = "/srv/";
    // The size is read before the text is appended, while it is still 5. For 255 that makes 246
    // letters, and 5 + 246 + 4 gives 255 again.
    ruta += std::string(largo - ruta.size() - 4, 'h') + ".DAT";
    ASSERT_EQ(ruta.size(), largo);
    ActualizarHistoriaArchivos(ruta);
    ASSERT_EQ(std::string(HistoriaArchivos[4]), ruta);
    ASSERT_TRUE(SalvarConfiguracion(CONFIG_GLOBAL, Global()));
    const std::string imagen = Leer(Global());
    ASSERT_EQ(imagen.size(), kGlobal);
    // Compares the full 260 bytes, so remains of an earlier path behind a shorter one would be
    // noticed too. From 260 on, the whole entry must be zero.
    EXPECT_EQ(imagen.substr(kEntrada, 260), largo < 260 ? ruta + std::string(260 - largo, '\0')
                                                          : std::string(260, '\0'));
    ConfiguracionPorDefecto(CONFIG_GLOBAL);
    ASSERT_EQ(LeerConfiguracion(CONFIG_GLOBAL, Global()), LecturaConfig::Leida);
    EXPECT_EQ(EntradasHistoria(), std::vector<std::string>{ruta});
    EXPECT_EQ(fs::exists(dir_ / "Morbelan.ini"), largo >= 260);
    // Removed so that the next length starts without it and the check on its existence means
    // something. Removing a file that is not there is no error.
    fs::remove(dir_ / "Morbelan.ini");
  }
  // The long path's key goes when a short path takes its entry.
  ConfiguracionPorDefecto(CONFIG_GLOBAL);
  const std::string larga = "/srv/" + std::string(400, 'x') + ".DAT";
  ActualizarHistoriaArchivos(larga);
  ASSERT_TRUE(SalvarConfiguracion(CONFIG_GLOBAL, Global()));
  // Clears the history in memory only; the key of the long path is still on disk. The next save
  // has to remove it, or the old path would return at the next read.
  std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
  ActualizarHistoriaArchivos("/srv/corto.DAT");
  ASSERT_TRUE(SalvarConfiguracion(CONFIG_GLOBAL, Global()));
  ConfiguracionPorDefecto(CONFIG_GLOBAL);
  ASSERT_EQ(LeerConfiguracion(CONFIG_GLOBAL, Global()), LecturaConfig::Leida);
  EXPECT_EQ(EntradasHistoria(), std::vector<std::string>{"/srv/corto.DAT"});
  EXPECT_EQ(Leer(dir_ / "Morbelan.ini").find("xxx"), std::string::npos);
}

// ---- panels ----

TEST_F(Configuracion, PanelSizesOutsideTheWindowAreReplaced) {
  struct {
    int ancho, alto;       // stored
    int ventanaAncho, ventanaAlto;
    // A size is kept when it is above 0 and below the window's. Otherwise the width becomes the
    // window's less 500, never under 0: 1280 gives 780, and 400 gives 0 and not -100. The height
    // becomes half the window's, rounded down: 901 gives 450.
    int anchoLeido, altoLeido;
  } casos[] = {{1280, 400, 1280, 900, 780, 400},
               {0, 900, 1280, 900, 780, 450},
               {300, 0, 1280, 901, 300, 450},
               {1279, 899, 1280, 900, 1279, 899},
               {600, 300, 400, 300, 0, 150}};
  for (const auto& c : casos) {
    AnchoPanelInfo = c.ancho;
    AltoPanelSol = AltoPanelSolGuardado = c.alto;
    AjustarPanelesConfiguracion(c.ventanaAncho, c.ventanaAlto);
    EXPECT_EQ(AnchoPanelInfo, c.anchoLeido);
    EXPECT_EQ(AltoPanelSol, c.altoLeido);
    EXPECT_EQ(AltoPanelSolGuardado, c.altoLeido);
  }
}

// ---- paths and writing ----

TEST_F(Configuracion, PathsOfTheTwoFiles) {
  EXPECT_EQ(RutaConfiguracion(CONFIG_GLOBAL, dir_.ruta(), ""), dir_ / "MORBELAN.CFG");
  EXPECT_EQ(RutaConfiguracion(CONFIG_DATOS, "", (dir_ / "IES.DAT").string()), dir_ / "IES.CFG");
  // Only the last extension is exchanged, so a dot inside the name stays.
  EXPECT_EQ(RutaConfiguracion(CONFIG_DATOS, "", (dir_ / "centro.v2.dat").string()),
            dir_ / "centro.v2.CFG");
  // Existing files are found whatever the case of their names.
  Escribir(dir_ / "morbelan.cfg", "x");
  Escribir(dir_ / "ies.cfg", "x");
  EXPECT_EQ(RutaConfiguracion(CONFIG_GLOBAL, dir_.ruta(), ""), dir_ / "morbelan.cfg");
  EXPECT_EQ(RutaConfiguracion(CONFIG_DATOS, "", (dir_ / "IES.DAT").string()), dir_ / "ies.cfg");
}

TEST_F(Configuracion, FailedWriteKeepsThePreviousFileAndIsReported) {
  ASSERT_TRUE(SalvarConfiguracion(CONFIG_GLOBAL, Global()));
  const std::string previo = Leer(Global());
  std::strcpy(NombreRespaldo, "NUEVO");

  // A file-size limit below the file's size makes the write fail midway.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit antes{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
  rlimit limite = antes;
  // Only the soft limit is lowered, which an ordinary process may raise again up to the hard one.
  // With 4096 bytes the write starts and then fails long before the 116460 it needs.
  limite.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  // The result is kept and the limit restored before anything is checked, because the limit holds
  // for the whole process and would also hit other files written meanwhile.
  const bool escrito = SalvarConfiguracion(CONFIG_GLOBAL, Global());
  setrlimit(RLIMIT_FSIZE, &antes);

  EXPECT_FALSE(escrito);
  // The old contents must be there in full. A writer that truncated the target before writing
  // would leave at most the first 4096 bytes.
  EXPECT_EQ(Leer(Global()), previo);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("MORBELAN.CFG"), std::string::npos);
  int ficheros = 0;
  for (const auto& e : fs::directory_iterator(dir_.ruta())) (void)e, ++ficheros;
  EXPECT_EQ(ficheros, 1);  // no temporary left behind

  // A folder that does not exist.
  EXPECT_FALSE(SalvarConfiguracion(CONFIG_DATOS, dir_ / "none" / "IES.CFG"));
  EXPECT_EQ(ui_.mensajes.size(), 2u);
}

TEST_F(Configuracion, InvalidModeDoesNothing) {
  EXPECT_FALSE(SalvarConfiguracion(3, Global()));
  EXPECT_FALSE(fs::exists(Global()));
  Escribir(Global(), Imagen(Valores{}, 1));
  // The file is there and valid, yet mode 0 gives the same result as a missing file and leaves the
  // defaults alone. The file is not set aside as a refused one would be.
  EXPECT_EQ(LeerConfiguracion(0, Global()), LecturaConfig::SinArchivo);
  EXPECT_STREQ(NombreRespaldo, "RESPALDO");
}

}  // namespace

}  // namespace prueba_configuracion
