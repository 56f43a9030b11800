/*
 * Checks how translated texts are looked up in a language file and shown in message boxes. Most
 * tests write a small .IDI file, open it, ask for keys with a built-in default and compare the
 * returned string with the copy left in BufferMensaje or in the caller's array. The open language,
 * that buffer and the caption table are global, so what one test leaves there can reach the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "model/AlTraducir.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "platform/ui/Textos.h"
#include "platform/ui/UiSinPantalla.h"
#include "tests/TempDir.h"
#include "tests/Puesto.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_mensajes {

namespace {
class Idioma : public ::testing::Test {
 protected:
  void Abrir(const std::string& contenido) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before AbrirIdioma reads it.
    std::ofstream(dir_ / "ingles.IDI", std::ios::binary) << contenido;
    AbrirIdioma(dir_ / "ingles.IDI");
  }
  void TearDown() override { CerrarIdioma(); }
  TempDir dir_;
  plat::UiDePrueba ui_;
};
}  // namespace

TEST_F(Idioma, MissingFileGivesTheDefaults) {
  EXPECT_EQ(Traducir("SNoHayAsig", "No hay asignaturas para colocar."),
            "No hay asignaturas para colocar.");
  EXPECT_STREQ(BufferMensaje, "No hay asignaturas para colocar.");
  AbrirIdioma(dir_ / "none.IDI");
  EXPECT_EQ(Traducir("SAtencion", "Atención"), "Atenci\xF3n");  // Windows-1252 result
}

TEST_F(Idioma, FoundEmptyAndMissingKeys) {
  Abrir("[Otros]\nSNoHayAsig=No subjects to place.\nSVacia=\n[TFormGenerar]\nSPaso=Step 1\n");
  EXPECT_EQ(Traducir("SNoHayAsig", "No hay asignaturas para colocar."), "No subjects to place.");
  // A key with an empty value counts as missing, so the default is returned.
  EXPECT_EQ(Traducir("SVacia", "Por defecto"), "Por defecto");
  EXPECT_EQ(Traducir("SNoEsta", "Otro"), "Otro");
  char buf[40];
  EXPECT_EQ(TraducirSeccion("TFormGenerar", "SPaso", "Paso 1", buf), "Step 1");
  EXPECT_STREQ(buf, "Step 1");
  // SPaso exists only under TFormGenerar: a lookup does not go on to another section.
  EXPECT_EQ(TraducirSeccion("Otros", "SPaso", "Paso 1", buf), "Paso 1");
}

TEST_F(Idioma, BackslashNBecomesBlankAndLineFeedInTheBufferOnly) {
  const char* def = "Se ha encontrado alguna asignatura.\\n No se puede cambiar.";
  const std::string r = Traducir("SMediasHoras", def);
  EXPECT_EQ(r, def);
  EXPECT_STREQ(BufferMensaje, "Se ha encontrado alguna asignatura. \n No se puede cambiar.");
  // A backslash and an n give way to a blank and a line feed, two characters for two, so the
  // length is unchanged.
  EXPECT_EQ(std::strlen(BufferMensaje), r.size());

  Abrir("[Otros]\nSDos=uno\\ndos\n");
  EXPECT_EQ(Traducir("SDos", "x"), "uno\\ndos");
  EXPECT_STREQ(BufferMensaje, "uno \ndos");
}

TEST_F(Idioma, LongTextsAreCutToTheBuffer) {
  Abrir("[Otros]\nSLargo=" + std::string(700, 'x') + "\n");
  EXPECT_EQ(Traducir("SLargo", "d").size(), 700u);
  // The returned string keeps all 700 characters; only the copy is cut, with one place left for
  // the terminator. The arrays below follow the same rule: 21 places hold 20 characters.
  EXPECT_EQ(std::strlen(BufferMensaje), 499u);
  char titulo[TamTituloMensaje];
  Traducir("SLargo", "d", titulo);
  EXPECT_EQ(std::strlen(titulo), 49u);
  char dia[21];
  Traducir("SLargo", "d", dia);
  EXPECT_EQ(std::strlen(dia), 20u);
}

TEST_F(Idioma, CaptionsAndMessageBox) {
  Abrir("[Otros]\nSInformacion=Information\n");
  CargarTitulosMensaje();
  EXPECT_STREQ(TitulosMensaje[0], "Atenci\xF3n");
  EXPECT_STREQ(TitulosMensaje[1], "Advertencia");
  EXPECT_STREQ(TitulosMensaje[2], "Information");
  // The answer is queued before the box opens, and Mensaje returns it as 7.
  ui_.Responder(plat::IDNO);
  EXPECT_EQ(Mensaje("\xBFGuardar?", TitulosMensaje[1], 36), 7);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "¿Guardar?");  // shown as UTF-8
  EXPECT_EQ(ui_.mensajes[0].flags, 36);
}

TEST_F(Idioma, OutOfMemoryMessage) {
  CargarTitulosMensaje();
  MemoriaInsuficiente("EN APILA");
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "MEMORIA INSUFICIENTE EN APILA");
  EXPECT_EQ(ui_.mensajes[0].titulo, "Atención");
  EXPECT_EQ(ui_.mensajes[0].flags, 48);
}

// Opening a language installs it for the platform's windows: their captions
// and component texts come from the file, with the built-in text where it
// has none, and every lookup is heard like the model's own.
TEST_F(Idioma, APlatformWindowSpeaksTheLanguageOpened) {
  // Taking out the installed provider first shows that Abrir puts its own in; the old one goes
  // back at the end.
  plat::Textos* const previos = plat::InstalarTextos(nullptr);
  Abrir("[Otros]\nSAtencion=Attention\n[FormConfCelda]\nLAyuda=First line.\\nSecond line.\n");
  TitulosMensaje[0][0] = '\0';  // looked up afresh, as after a language change
  plat::Textos& t = plat::textos();
  EXPECT_EQ(&t, &TextosDelIdioma());
  EXPECT_EQ(t.Titulo(0), "Attention");
  EXPECT_EQ(t.Titulo(1), "Advertencia");
  EXPECT_EQ(t.Titulo(3), "");
  EXPECT_EQ(t.Seccion("FormConfCelda", "LAyuda", "Uno."), "First line.\\nSecond line.");
  EXPECT_EQ(t.Seccion("FormConfCelda", "Caption", "Configuración"), "Configuraci\xF3n");
  std::vector<std::string> oidas;
  {
    const TPuesto traducir(AlTraducir, [&](const char* s, const char* k, const char*) {
      oidas.push_back(std::string(s) + "/" + k);
    });
    // The file has no Caption key, yet the lookup is still heard.
    t.Seccion("FormConfCelda", "Caption", "Configuración");
  }
  EXPECT_EQ(oidas, std::vector<std::string>{"FormConfCelda/Caption"});
  CerrarIdioma();
  // The reference taken before closing stays usable and now gives the default.
  EXPECT_EQ(t.Seccion("FormConfCelda", "LAyuda", "Uno."), "Uno.");
  TitulosMensaje[0][0] = '\0';
  plat::InstalarTextos(previos);
}

}  // namespace prueba_mensajes
