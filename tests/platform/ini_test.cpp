/*
 * Checks how TIniFile reads, changes and saves ini files, and how TRegistro reads one that may be
 * in either of two encodings. The tests put known bytes in a temporary folder, open them through
 * the class and compare what the read methods return. Where a save should succeed, the file is
 * opened again afterwards, so the result comes from disk and not from the memory of the object
 * that wrote it.
 */
#include "platform/ini/Ini.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/Archivos.h"
#include "platform/ini/Registro.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_ini {

using namespace plat;

namespace {
// Binary mode keeps "\r\n" and the 8-bit characters as given. The stream is a temporary, flushed
// and closed when the statement ends, so a reader opened next finds the whole text.
void Escribir(const std::filesystem::path& p, const std::string& datos) {
  std::ofstream(p, std::ios::binary) << datos;
}
}  // namespace

TEST(Ini, MissingFileIsEmptyAndGivesDefaults) {
  TempDir d;
  TIniFile ini(d / "none.ini");
  EXPECT_FALSE(ini.Existe());
  EXPECT_EQ(ini.ReadString("Otros", "SNada", "def"), "def");
  EXPECT_EQ(ini.ReadInteger("Path", "N", 7), 7);
  EXPECT_FALSE(ini.SectionExists("Otros"));
}

TEST(Ini, CaseInsensitiveAndRawEightBitValues) {
  TempDir d;
  Escribir(d / "c.IDI",
           "[Otros]\r\nSAtencion=Atenci\xF3n\r\nSLinea=uno\\ndos\r\nSVacio=\r\n"
           "SComillas=\"  con blancos  \"\r\n[TFormGenerar]\r\nBGenerar=&Generar\r\n");
  TIniFile ini(d / "c.IDI");
  EXPECT_TRUE(ini.Existe());
  EXPECT_EQ(ini.ReadString("otros", "satencion", ""), "Atenci\xF3n");
  EXPECT_EQ(ini.ReadString("OTROS", "SLinea", ""), "uno\\ndos");  // two characters kept
  // An empty value counts as present, so the default "x" does not replace it.
  EXPECT_EQ(ini.ReadString("Otros", "SVacio", "x"), "");
  EXPECT_TRUE(ini.ValueExists("Otros", "SVacio"));
  // The enclosing quotes are dropped, and the blanks inside them stay.
  EXPECT_EQ(ini.ReadString("Otros", "SComillas", ""), "  con blancos  ");
  EXPECT_EQ(ini.ReadString("tformgenerar", "BGENERAR", ""), "&Generar");
}

TEST(Ini, OrderOfSectionsAndKeysIsKept) {
  TempDir d;
  Escribir(d / "o.ini", "[Zeta]\nb=1\na=2\nc=3\n[Alfa]\nx=1\n");
  TIniFile ini(d / "o.ini");
  // File order, not alphabetical order: Zeta comes before Alfa.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Zeta", "Alfa"}));
  EXPECT_EQ(ini.ReadSection("zeta"), (std::vector<std::string>{"b", "a", "c"}));
}

TEST(Ini, WritesAreSavedAndReadBack) {
  TempDir d;
  {
    // The block destroys this object before the file is read, so the checks below depend on what
    // was saved.
    TIniFile ini(d / "Morbelan.ini");
    ASSERT_TRUE(ini.WriteString("Path", "Path", "/home/u/hor\xE1rios"));
    ASSERT_TRUE(ini.WriteInteger("Transformadores", "Transformado", 1));
  }
  std::string datos;
  ASSERT_TRUE(LeerArchivo(d / "Morbelan.ini", datos));
  EXPECT_NE(datos.find("Path=/home/u/hor\xE1rios"), std::string::npos);  // no blanks around '='
  TIniFile ini(d / "Morbelan.ini");
  EXPECT_EQ(ini.ReadString("path", "path", ""), "/home/u/hor\xE1rios");
  EXPECT_EQ(ini.ReadInteger("Transformadores", "Transformado", 0), 1);
  EXPECT_TRUE(ini.DeleteKey("Path", "Path"));
  EXPECT_FALSE(ini.ValueExists("Path", "Path"));
  EXPECT_TRUE(ini.EraseSection("Transformadores"));
  EXPECT_FALSE(ini.SectionExists("Transformadores"));
}

TEST(Ini, DeferredWritesWaitForUpdateFile) {
  TempDir d;
  // With false as second argument a write stays in memory until UpdateFile puts it on disk.
  TIniFile ini(d / "m.ini", false);
  ini.WriteString("A", "k", "v");
  EXPECT_FALSE(std::filesystem::exists(d / "m.ini"));
  ASSERT_TRUE(ini.UpdateFile());
  EXPECT_EQ(TIniFile(d / "m.ini").ReadString("A", "k", ""), "v");
}

TEST(Ini, FailedSaveIsReported) {
  TempDir d;
  // The folder "missing" is not there and a save does not create it, so WriteString, which saves
  // at once here, returns false.
  TIniFile ini(d.ruta() / "missing" / "x.ini");
  EXPECT_FALSE(ini.WriteString("A", "k", "v"));
  EXPECT_FALSE(ini.Error().empty());
}

TEST(Ini, IntegersAndBooleans) {
  TempDir d;
  Escribir(d / "n.ini", "[S]\na=12\nb=-3\nc=x1\nd=0x10\ne=0\n");
  TIniFile ini(d / "n.ini");
  EXPECT_EQ(ini.ReadInteger("S", "a", 0), 12);
  EXPECT_EQ(ini.ReadInteger("S", "b", 0), -3);
  // "x1" is not a number, so the default 5 comes back, while "0x10" below is read as hexadecimal
  // 16.
  EXPECT_EQ(ini.ReadInteger("S", "c", 5), 5);
  EXPECT_EQ(ini.ReadInteger("S", "d", 0), 16);
  // Both defaults are the opposite of the expected result, so falling back to them would fail the
  // test.
  EXPECT_FALSE(ini.ReadBool("S", "e", true));
  EXPECT_TRUE(ini.ReadBool("S", "a", false));
}

// A file written by a Linux editor (UTF-8) and one of Windows (Windows-1252)
// give the same texts: the program's 8-bit ones for its values, UTF-8 for
// the services.
TEST(Registro, UnArchivoUtf8OWindows1252) {
  const struct {
    const char* caso;
    // The literals below are split before the "a" because it is a hexadecimal digit and would
    // otherwise be taken into the escape.
    std::string nombre, clave;  // as the file holds them
    bool utf8;
    std::string nombre1252, claveUtf8;  // as the program takes them
  } casos[] = {
      {"utf-8", "IES R\xC3\xADo Prueba", "contrase\xC3\xB1" "a", true, "IES R\xEDo Prueba",
       "contrase\xC3\xB1" "a"},
      {"windows-1252", "IES R\xEDo Prueba", "contrase\xF1" "a", false, "IES R\xEDo Prueba",
       "contrase\xC3\xB1" "a"},
      {"ascii", "IES Rio Prueba", "clave", true, "IES Rio Prueba", "clave"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TempDir d;
    Escribir(d / "Registro.ini", "[HKEY_CURRENT_USER\\SOFTWARE\\Morbelan]\nNombreCentro=" + c.nombre +
                                     "\n[Web]\nUrl=http://h\nUsuario=u\nClave=" + c.clave + "\n");
    const TRegistro r(d.ruta());
    // Plain ASCII is valid UTF-8 and counts as such. A lone \xED followed by "o" is not, which
    // marks the Windows-1252 file.
    EXPECT_EQ(r.EsUtf8(), c.utf8);
    // The root and the key, joined as they stand, give the section name written above.
    EXPECT_EQ(r.ReadString("HKEY_CURRENT_USER", "\\SOFTWARE\\Morbelan", "NombreCentro"), c.nombre1252);
    EXPECT_EQ(ServicioRegistro(d.ruta(), "Web").clave, c.claveUtf8);
  }
}

}  // namespace prueba_ini
