// The language editors', the about box's and the wizards' rules without
// their windows.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "model/Ajustes.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "platform/ini/Ini.h"
#include "platform/text/Texto.h"
#include "shell/Asistentes.h"
#include "shell/CambioIdioma.h"
#include "shell/TeclasAcercade.h"
#include "storage/Configuracion.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_idiomas {

namespace {

// Writes the text byte for byte. Binary mode keeps a stream on Windows from turning "\n" into two
// bytes, and an escape such as \xF3 reaches the file as that one byte. The stream closes when the
// function returns, so the file is complete before a test opens it, and an existing file is
// replaced, which lets one test reuse a name.
void Escribir(const std::filesystem::path& ruta, const std::string& texto) {
  std::ofstream f(ruta, std::ios::binary);
  f << texto;
}

// ---------------------------------------------------------------- printed words

class PalabrasImpresas_ : public ::testing::Test {
 protected:
  // The file names only two words, so a test can tell a value that came from it, such as Dimarts,
  // from one it leaves out, such as Profesor or Domingo. It has to be on disk before AbrirIdioma
  // opens it.
  void SetUp() override {
    idioma_ = dir_ / "castellano.IDI";
    Escribir(idioma_, "[Otros]\nSHorario=Horario\nSMartes=Dimarts\n");
    AbrirIdioma(idioma_);
    TextosPorDefecto();
  }
  // Runs before the fixture's members are destroyed, so the language file is closed while its
  // folder still exists. The open language is global and would otherwise carry over into the next
  // test.
  void TearDown() override { CerrarIdioma(); }
  TempDir dir_;
  std::filesystem::path idioma_;
};

// The dialog's order is not the table's: textos[0] is PalabrasImpresion[3] and key SHorario, while
// textos[1] is PalabrasImpresion[0]. Of the 25 letters A to Y, the first 19, A to S, are kept both
// in memory and in the file.
TEST_F(PalabrasImpresas_, TwentyFiveTypedCharactersAreStoredAsNineteenInSectionOtros) {
  auto textos = CargarPalabrasImpresas();
  textos[0] = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25
  ASSERT_TRUE(GuardarPalabrasImpresas(textos));
  EXPECT_STREQ(PalabrasImpresion[3], "ABCDEFGHIJKLMNOPQRS");
  // A second reader on the same path shows that the words reached the disk and not only the
  // language file that is already open.
  const plat::TIniFile ini(idioma_, false);
  EXPECT_EQ(ini.ReadString("Otros", "SHorario", ""), "ABCDEFGHIJKLMNOPQRS");
  // Every word is written, the untouched ones with what the dialog showed.
  EXPECT_EQ(ini.ReadString("Otros", "SProfe", ""), "Profesor");
  EXPECT_EQ(ini.ReadString("Otros", "SDomingo", ""), "Domingo");
  // Reopening shows what the file holds.
  EXPECT_EQ(CargarPalabrasImpresas()[0], "ABCDEFGHIJKLMNOPQRS");
}

// Loading the words has a side effect: the value found under SMartes also overwrites the global
// day name. Here "Tuesday" in NombresDias[1] becomes "Dimarts", the same text that the dialog
// receives at index 5.
TEST_F(PalabrasImpresas_, TheLanguageFilesDayNameReplacesTheSettingsOne) {
  plat::CopiarCampo(NombresDias[1], "Tuesday");
  const auto textos = CargarPalabrasImpresas();
  EXPECT_EQ(textos[5], "Dimarts");
  EXPECT_STREQ(NombresDias[1], "Dimarts");
}

TEST_F(PalabrasImpresas_, CharactersBeyondWindows1252BecomeQuestionMarks) {
  auto textos = CargarPalabrasImpresas();
  // The texts arrive as UTF-8, three bytes for each of these two signs, and are stored one byte
  // per character: the euro sign becomes \x80 and the snowman a single question mark, so six
  // characters remain.
  textos[1] = "Prof\xE2\x82\xAC\xE2\x98\x83";  // euro sign (in 1252) and a snowman (not)
  ASSERT_TRUE(GuardarPalabrasImpresas(textos));
  EXPECT_STREQ(PalabrasImpresion[0], "Prof\x80?");
}

// ---------------------------------------------------------------- language files

TEST(ArchivosIdioma, TheListHoldsEveryIdiFileLowerCasedWithoutItsExtension) {
  TempDir dir;
  // The names vary in the case of the stem and of the extension. The .INI beside castellano.IDI
  // must not add a second "castellano" to the list.
  for (const char* n : {"Portugues.IDI", "castellano.IDI", "ingles.idi", "castellano.INI", "notas.txt"})
    Escribir(dir / n, "");
  // The comparison covers order too: "Portugues" is created first and listed last, so the result
  // is alphabetical and does not depend on the order in which the folder is read.
  EXPECT_EQ(ListarIdiomas(dir.ruta()), (std::vector<std::string>{"castellano", "ingles", "portugues"}));
  EXPECT_TRUE(ListarIdiomas(dir / "no-existe").empty());
}

// Editing goes through a list of key and value rows: read one section, change it, write it back.
// The other section must come through untouched.
TEST(ArchivosIdioma, ASectionIsWrittenWholeAndReadBack) {
  TempDir dir;
  const auto ruta = dir / "catala.IDI";
  Escribir(ruta, "[Menu]\nMArchivos=&Arxius\nMEditar=&Editar\n[Otros]\nSHorario=Horari\n");
  EXPECT_EQ(SeccionesIdioma(ruta), (std::vector<std::string>{"Menu", "Otros"}));
  TLineasIdioma l = LeerSeccionIdioma(ruta, "Menu");
  ASSERT_EQ(l.size(), 2u);
  l[1].second = "E&dició";
  // A row with an empty key has nothing to be stored under and is dropped in writing: three rows
  // go in and two come back.
  l.emplace_back("", "ignored");
  ASSERT_TRUE(EscribirSeccionIdioma(ruta, "Menu", l));
  EXPECT_EQ(LeerSeccionIdioma(ruta, "Menu"),
            (TLineasIdioma{{"MArchivos", "&Arxius"}, {"MEditar", "E&dició"}}));
  EXPECT_EQ(LeerSeccionIdioma(ruta, "Otros"), (TLineasIdioma{{"SHorario", "Horari"}}));
  // No section, or no row: nothing is written.
  EXPECT_TRUE(LeerSeccionIdioma(ruta, "NoHay").empty());
  // Both calls report success although they write nothing, so a caller cannot take a true result
  // as proof of a change. "Nueva" without rows is not created, and the count stays at two.
  ASSERT_TRUE(EscribirSeccionIdioma(ruta, "", l));
  ASSERT_TRUE(EscribirSeccionIdioma(ruta, "Nueva", {}));
  EXPECT_EQ(SeccionesIdioma(ruta).size(), 2u);
}

// The delivered texts are in the .INI of the same stem as the language. A missing key and a
// missing file both give an empty string, so the caller cannot tell the two apart.
TEST(ArchivosIdioma, ALineIsRestoredFromTheDeliveredCopyOrEmptied) {
  TempDir dir;
  Escribir(dir / "ingles.INI", "[Menu]\nMArchivos=&Files\n");
  EXPECT_EQ(LineaEntregada(dir.ruta(), "ingles", "Menu", "MArchivos"), "&Files");
  EXPECT_EQ(LineaEntregada(dir.ruta(), "ingles", "Menu", "MOtro"), "");
  EXPECT_EQ(LineaEntregada(dir.ruta(), "frances", "Menu", "MArchivos"), "");
}

TEST(ArchivosIdioma, SwitchingLanguageReadsTheNewFileAndItsTexts) {
  TempDir dir;
  Escribir(dir / "ingles.IDI",
           "[Otros]\nSAtencion=Warning\nSInformacion=Information\nSLunes=Monday\nSHorario=Timetable\n");
  CambiarIdiomaActual(dir.ruta(), "ingles");
  // The reread comes after the switch because it fills the global captions, day names and printed
  // words from whichever language file is current.
  ReleerTextosIdioma();
  EXPECT_STREQ(NombreIdioma, "ingles");
  EXPECT_STREQ(TitulosMensaje[0], "Warning");
  EXPECT_STREQ(TitulosMensaje[2], "Information");
  EXPECT_STREQ(NombresDias[0], "Monday");
  EXPECT_STREQ(PalabrasImpresion[3], "Timetable");
  // There is no fixture here, so the test itself closes the file before its folder is destroyed.
  CerrarIdioma();
}

// The third caption is read under "SInformacion"; the accented key counts
// only where the other one is missing.
TEST(ArchivosIdioma, TheThirdCaptionPrefersTheKeyWithoutAccent) {
  TempDir dir;
  const struct {
    const char* otros;
    const char* titulo;
  } casos[] = {
      {"SInformacion=Info A\nSInformaci\xF3n=Info B\n", "Info A"},
      {"SInformaci\xF3n=Info B\n", "Info B"},
      {"", "Informaci\xF3n"},
  };
  // The three cases share one path and nothing closes the file between them, so AbrirIdioma has to
  // drop the earlier content when it is called again. The last case has neither key and must fall
  // back to the built-in caption, not keep "Info B".
  for (const auto& c : casos) {
    Escribir(dir / "x.IDI", std::string("[Otros]\n") + c.otros);
    AbrirIdioma(dir / "x.IDI");
    CargarTitulosMensaje();
    EXPECT_STREQ(TitulosMensaje[2], c.titulo) << c.otros;
  }
  CerrarIdioma();
}

// ---------------------------------------------------------------- about box

TEST(Acercade, TheHiddenWordTypedFirstShowsThePictureOnce) {
  VaciarTeclasAcercade();
  const std::string palabra = "oml\xEDn";
  bool visto = false;
  // The call stands to the left of ||, so every character is delivered even after visto has become
  // true. With the operands swapped, the keys after a match would be skipped.
  for (char c : palabra) visto = PulsarTeclaAcercade(c) || visto;
  EXPECT_TRUE(visto);
  // After the match the buffer reads as empty while the count stays at 5. The second typing of the
  // word starts from this state and shows nothing.
  EXPECT_EQ(NumTeclasAcercade, 5);
  EXPECT_EQ(TeclasAcercade[0], '\0');
  visto = false;
  for (char c : palabra) visto = PulsarTeclaAcercade(c) || visto;
  EXPECT_FALSE(visto);
}

// Three near misses: a character before the word, a capital O, and a plain i where the word has
// \xED. The comparison starts at the first key typed and is exact for each byte. The buffer is
// global, so each case empties it first.
TEST(Acercade, AnotherCharacterFirstOrAnotherCaseShowsNothing) {
  for (const std::string& s : {std::string("xoml\xEDn"), std::string("Oml\xEDn"), std::string("omlin")}) {
    VaciarTeclasAcercade();
    bool visto = false;
    for (char c : s) visto = PulsarTeclaAcercade(c) || visto;
    EXPECT_FALSE(visto) << s;
  }
}

TEST(Acercade, TheKeyBufferNeverHoldsMoreThanNineteenCharacters) {
  VaciarTeclasAcercade();
  for (int i = 0; i < 40; ++i) PulsarTeclaAcercade('a');
  // Of the 40 keys, 19 are kept and the rest ignored, which leaves index 19 for the terminating
  // zero.
  EXPECT_EQ(NumTeclasAcercade, 19);
  EXPECT_EQ(std::strlen(TeclasAcercade), 19u);
  EXPECT_EQ(TeclasAcercade[19], '\0');
}

TEST(Acercade, TheIdentifierComesFromEitherRegistryKey) {
  const struct {
    const char* archivo;  // null: no registry file
    const char* texto;
  } casos[] = {
      {nullptr, "Vigilarmento: "},
      {"[HKEY_CURRENT_USER\\SOFTWARE\\Qurex19]\nIdCentroVG=C-101\n", "Vigilarmento: C-101"},
      {"[HKEY_CURRENT_USER\\SOFTWARE\\Wow6432Node\\Qurex19]\nIdCentroVG=W-7\n", "Vigilarmento: W-7"},
      // The first key present without the value: the second is not read.
      {"[HKEY_CURRENT_USER\\SOFTWARE\\Qurex19]\nOtro=1\n"
       "[HKEY_CURRENT_USER\\SOFTWARE\\Wow6432Node\\Qurex19]\nIdCentroVG=W-7\n",
       "Vigilarmento: "},
  };
  for (const auto& c : casos) {
    // A new folder for each case, so that the case without a registry file does not find the one
    // written by another case.
    TempDir dir;
    if (c.archivo) Escribir(dir / "Registro.ini", c.archivo);
    EXPECT_EQ(TextoIdVigilarmento(dir.ruta()), c.texto);
  }
}

TEST(Acercade, TheCentreNameIsTheInstallationsSetting) {
  TempDir dir;
  Escribir(dir / "Registro.ini", "[HKEY_CURRENT_USER\\SOFTWARE\\Morbelan]\nNombreCentro=IES Ribera\n");
  LeerNombreCentro(dir.ruta());
  EXPECT_STREQ(NombreCentro, "IES Ribera");
  TempDir vacio;
  // A folder without the setting must clear the name read before, or one installation would show
  // the centre of another.
  LeerNombreCentro(vacio.ruta());
  EXPECT_STREQ(NombreCentro, "");
}

// ---------------------------------------------------------------- wizards

TEST(AsistenteEntrarDatos, StepsStayWithinOneToTen) {
  const struct {
    int paso, dir, esperado;
  } casos[] = {{1, -1, 1}, {1, +1, 2}, {10, +1, 10}, {10, -1, 9}, {5, +1, 6}};
  for (const auto& c : casos) EXPECT_EQ(PasoMovido(c.paso, c.dir, 10), c.esperado);
  // Steps are counted from 1 but the table from 0: step 1 is entry 0 and step 10 is entry 9.
  EXPECT_STREQ(PasosEntrarDatos[0].Pestana, "TabNomAsg");
  EXPECT_STREQ(PasosEntrarDatos[9].Clave, "LTextoAulas2");
  EXPECT_EQ(PasosEntrarDatos[5].Ayuda, 1038);
}

TEST(AsistenteEntrarDatos, TheWindowIsKeptOnTheScreenWhenDragged) {
  const struct {
    int x, y, dx, dy, ex, ey;
  } casos[] = {
      {700, 600, 50, 10, 750, 610},     // inside
      {700, 600, 400, 0, 1280 - 518, 600},  // beyond the right edge: flush with it
      {10, 10, -50, -30, 0, 0},         // above and left
      {700, 600, 0, 500, 700, 800 - 69},
  };
  // The last four arguments are the window's size, 518 by 69, and the screen's, 1280 by 800. The
  // largest x is therefore 1280 - 518 = 762, so 700 + 400 = 1100 is brought back to 762. Likewise
  // 600 + 500 is brought back to 731, and 10 - 50 to 0.
  for (const auto& c : casos) {
    const TPosicion p = MoverDentro(c.x, c.y, c.dx, c.dy, 518, 69, 1280, 800);
    EXPECT_EQ(p.x, c.ex);
    EXPECT_EQ(p.y, c.ey);
  }
}

TEST(AsistenteEntrarDatos, TheOptionalTabsFollowTheirOptions) {
  // The options are global, so their values are kept here and put back at the end for the tests
  // that follow.
  const int32_t antes[3] = {UsarPrGrAs, UsarProfIndet, UsarConcierto};
  for (int v : {0, 1}) {
    UsarPrGrAs = UsarProfIndet = UsarConcierto = v;
    const auto p = PestanasAsistente();
    EXPECT_STREQ(p[5].Nombre, "TabPGA");
    EXPECT_EQ(p[5].Visible, v == 1);
    EXPECT_EQ(p[7].Visible, v == 1);
    EXPECT_EQ(p[11].Visible, v == 1);
    EXPECT_TRUE(p[0].Visible && p[6].Visible && p[10].Visible);
  }
  UsarPrGrAs = antes[0];
  UsarProfIndet = antes[1];
  UsarConcierto = antes[2];
}

class AsistenteGenerar_ : public ::testing::Test {
 protected:
  // Posicion -1 means not placed, so each test starts with all 20 sessions unplaced and places
  // those it needs. The captions B0 to B6 are seven because the choice to place everything gets no
  // completed text.
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    // 20 sessions of lines 0..19; SesionEditada and SesionActual none.
    UltimaSesion = 19;
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      Sesiones[s] = TSesion{};
      Sesiones[s].Linea = s;
      Sesiones[s].Posicion = -1;
      Sesiones[s].Siguiente = s;
    }
    SesionEditada = SesionActual = -1;
    for (int i = 0; i < 7; ++i) base_[static_cast<std::size_t>(i)] = "B" + std::to_string(i);
  }
  void TearDown() override { LiberarMemoria(); }
  // Places the sessions from desde up to, but not including, hasta: Colocar(0, 8) places 0 to 7
  // and leaves 12 of the 20. The position only has to be different from -1, and the session's own
  // number serves.
  void Colocar(int desde, int hasta) {
    for (int s = desde; s < hasta; ++s) Sesiones[s].Posicion = s;
  }
  TTextosBase base_;
};

TEST_F(AsistenteGenerar_, NoPlacedSessionGoesStraightToPlaceAll) {
  EXPECT_TRUE(CalcularPaso1(base_).SoloPonerTodas);
  // Placeholders do not count as placed.
  Sesiones[0].Linea = 29999;
  Sesiones[0].Posicion = 3;
  EXPECT_TRUE(CalcularPaso1(base_).SoloPonerTodas);
}

TEST_F(AsistenteGenerar_, CountsAndDescriptionsCompleteTheCaptions) {
  Colocar(0, 8);  // 12 unplaced
  Sesiones[2].Flags = SES_MARCADA;
  Sesiones[3].Flags = SES_MARCADA | SES_FIJA;
  // The current session is unplaced, so it can be placed but not moved; the edited one is placed,
  // so it can be moved but not placed. Sessions 2 and 3 both count as marked, although 3 is fixed
  // as well.
  SesionActual = 15;   // unplaced
  SesionEditada = 4;   // placed
  const TPaso1 p = CalcularPaso1(base_);
  EXPECT_FALSE(p.SoloPonerTodas);
  EXPECT_EQ(p.Texto[RB_PONER_NO_COLOCADAS], "B0 (12)");
  EXPECT_EQ(p.Texto[RB_MOVER_MARCADAS], "B4 (2)");
  EXPECT_EQ(p.Texto[RB_PONER_ACTUAL], "B2 (" + TextoSesion(Sesiones[15]) + ")");
  EXPECT_TRUE(p.Habilitada[RB_PONER_ACTUAL]);
  EXPECT_EQ(p.Texto[RB_MOVER_EDITADA], "B5 (" + TextoSesion(Sesiones[4]) + ")");
  EXPECT_TRUE(p.Habilitada[RB_MOVER_EDITADA]);
  EXPECT_FALSE(p.Habilitada[RB_PONER_EDITADA]);
  EXPECT_FALSE(p.Habilitada[RB_MOVER_ACTUAL]);
  EXPECT_TRUE(p.Texto[RB_PONER_TODAS].empty());
  EXPECT_TRUE(p.Habilitada[RB_PONER_TODAS] && p.Habilitada[RB_MOVER_NO_CONDIC]);
}

// A placing choice needs an unplaced session, so all but "place all" are off. No session is
// marked, so moving the marked ones is off too, while the edited session 3 is placed and can still
// be moved.
TEST_F(AsistenteGenerar_, WithEverySessionPlacedOnlyTheMovesAndPlaceAllRemain) {
  Colocar(0, 20);
  SesionEditada = 3;
  const TPaso1 p = CalcularPaso1(base_);
  EXPECT_FALSE(p.Habilitada[RB_PONER_NO_COLOCADAS]);
  EXPECT_FALSE(p.Habilitada[RB_PONER_EDITADA]);
  EXPECT_FALSE(p.Habilitada[RB_PONER_ACTUAL]);
  EXPECT_FALSE(p.Habilitada[RB_MOVER_MARCADAS]);
  EXPECT_TRUE(p.Habilitada[RB_MOVER_EDITADA]);
  EXPECT_TRUE(p.Habilitada[RB_PONER_TODAS]);
}

TEST(AsistenteGenerar, EachChoiceRunsItsMode) {
  const char* modos[] = {"PonerTodas",    "PonerNoColocadas", "PonerEditada", "PonerEditada",
                         "MoverNoCondic", "MoverMarcadas",    "MoverEditada", "MoverEditada"};
  // Eight choices share six modes: the edited and the current session run the same one, both for
  // placing and for moving. An index outside the list gives an empty name.
  for (int i = 0; i < NUM_ELECCIONES; ++i) EXPECT_STREQ(ModoEleccion(i), modos[i]);
  EXPECT_STREQ(ModoEleccion(-1), "");
}

}  // namespace

}  // namespace prueba_idiomas
