// Timetable files of old versions: fixtures laid byte by byte by the
// test-side writer at the old offsets, one per layout threshold, loaded into
// the current model, refused whole when damaged, and saved again as "V".

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <tuple>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/EscuelaEscrita.h"
#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "storage/SolucionAntigua.h"
#include "tests/SesionesApiladas.h"
#include "tests/TempDir.h"
#include "tests/shell/EscritorAntiguo.h"
#include "tests/shell/EscritorDat.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_antiguo {

namespace {

namespace fs = std::filesystem;
using namespace escuela;

std::string Txt(const char* campo, std::size_t ancho) {
  // The length is bounded by the field's width, so a text that fills its field without a
  // terminator is still read correctly.
  return std::string(campo, strnlen(campo, ancho));
}
template <std::size_t N>
std::string Txt(const char (&campo)[N]) {
  // The width comes from the array's type; a field reached through a pointer needs the other
  // overload.
  return Txt(campo, N);
}

std::string PrimeraDiferencia(const std::string& a, const std::string& b) {
  // An empty result means equal. When one string is the beginning of the other, the offset is the
  // shorter length: "abc" against "abcd" gives "byte 3 of 3 / 4".
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return "";
  return "byte " + std::to_string(i) + " of " + std::to_string(a.size()) + " / " +
         std::to_string(b.size());
}

// Where the binary part of a file with `enteros` header integers begins.
std::size_t InicioBinario(const std::string& s, int enteros = 30) {
  std::size_t p = 0;
  // One pass more than there are integers, because the version word comes first. The single space
  // after the last integer belongs to the header, hence p + 1.
  for (int i = 0; i <= enteros; ++i) {
    while (s[p] == ' ') ++p;
    while (s[p] != ' ') ++p;
  }
  return p + 1;
}

// The model lives in globals, so the fixture gives each test freshly reserved memory and clears
// flags, file name and history around it. Tests that loop over versions call TearDown and SetUp
// themselves between passes to get the same clean start.
class Antiguo : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first, and a failure ends the set-up, since the lines below work on the model.
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    CargarTitulosMensaje();
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    PeriodosPorDefecto();
    ArchivoDatos.clear();
    std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
    DatosCargados = SolucionCargada = DatosModificados = SolucionModificada = 0;
    ClavesPendientes = SesionesAlDia = 0;
  }
  void TearDown() override {
    LiberarTrabajoNumerar();
    LiberarMemoria();
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    // These options are plain globals that a loaded file may have set; left alone they would leak
    // into the next test.
    MediasHoras = SesionesEnMitad = UsarPrGrAs = UsarProfIndet = UsarAulaIndet = UsarAulasAlter =
        UsarConexFlex = UsarMacrosPref = UsarMarcos = UsarNombresAsig = UsarConcierto =
            NoNuevosNombres = 0;
    for (int32_t& c : Cortes) c = 0;
    DatosCargados = SolucionCargada = DatosModificados = SolucionModificada = 0;
    ClavesPendientes = SesionesAlDia = 0;
    ArchivoDatos.clear();
    // A load leaves the version of the file it read here, so an old letter would otherwise outlive
    // the test.
    VersionArchivo = VersionArchivoActual;
  }

  // A small school with every field an old layout may or may not carry,
  // its sessions built and placed, one of them in the second framework.
  void Escuela() {
    NumDias = 5;
    NumHoras = 6;
    MaxHorasDia = 5;
    MinHorasDia = 1;
    NoNuevosNombres = UsarNombresAsig = 1;
    for (const char* a : {"MAT", "LEN", "REL", "ETI", "TUT"}) {
      TNomAsig& n = NomAsig[escuela::Asig(a, 3)];
      plat::CopiarCampo(n.Nombre, std::string("Asignatura ") + a);
      plat::CopiarCampo(n.Abrev8, std::string(a) + "-L");
      plat::CopiarCampo(n.DeNivel, "ESO");
      plat::CopiarCampo(n.DeCurso, "1");
      n.Activ = 4;
    }
    for (const char* g : {"1A", "1B"}) {
      TEntidad& e = Grupos[Grupo(g, "ESO", "1")];
      // g + 1 skips the first character, so "1A" gives the group part "A".
      plat::CopiarCampo(e.G.Grupo, g + 1);
      plat::CopiarCampo(e.Descrip, "Primero");
      e.MaxAlum = 28;
      e.BandaH = 1;
    }
    for (const char* p : {"ANA", "BEA", "P1", "P2"}) {
      TEntidad& e = Profes[Prof(p)];
      plat::CopiarCampo(e.Nombre, std::string("Profesora ") + p);
      plat::CopiarCampo(e.Depart, "CIENCIAS");
      plat::CopiarCampo(e.Email, std::string(p) + "@example.org");
      e.MinHDia = 1;
    }
    Profes[1].Marcas[3] = 'p';
    for (const char* a : {"A1", "A2"}) plat::CopiarCampo(Aulas[Aula(a)].Nombre, a);
    TLineaAsig& mat = Linea("MAT", "1A", "ANA", {"A1"}, "3", "21");
    plat::CopiarCampo(mat.Activ, "TUT");
    // A mark on a line is expected back only from version "T"; the teacher's mark above survives
    // in all the versions tested with this school.
    mat.Marcas[7] = 'x';
    // Two classrooms on one line show where the layouts begin to carry more than the first.
    Linea("LEN", "1B", "BEA", {"A1", "A2"}, "2", "11");
    // REL and ETI share connection 5, which gives the test a connection matrix to look for after
    // loading.
    Linea("REL", "1A", "P1", {}, "2", "2", 5, "2");
    Linea("ETI", "1B", "P2", {}, "2", "2", 5, "2");

    TAsigProf& f = FilasAsigProf[0];
    f.Id = 0;
    f.IdAsig = 0;
    plat::CopiarCampo(f.Asig, "MAT");
    plat::CopiarCampo(f.Nivel, "ESO");
    f.IdProf[0] = 0;
    plat::CopiarCampo(f.Prof[0], "ANA");
    f.NGr[0] = 1;
    NumAsigProf = 1;
    TLineaDepart& d = LineasDepart[0];
    d.Id = 0;
    plat::CopiarCampo(d.Depart, "CIENCIAS");
    d.IdAsig = 1;
    plat::CopiarCampo(d.Asig, "LEN");
    plat::CopiarCampo(d.Gr[0], "1A 1B");
    NumLineasDepart = 1;
    Conciertos[0].Id = 0;
    plat::CopiarCampo(Conciertos[0].CodConc, "C1");
    NumConciertos = 1;
    UsarConcierto = 1;

    ASSERT_TRUE(ApilarSesiones());
    // Tries the start of each hour in turn, as two positions make one hour, and stops at the first
    // that PonerSesion accepts with 1. Sessions that already have a position are left alone.
    for (int32_t s = 0; s < UltimaSesion; ++s)  // the last stays unplaced
      if (Sesiones[s].Posicion < 0)
        for (int32_t p = 0; p < PosicionesEnUso(); p += 2)
          if (PonerSesion(s, p) == 1) break;
    // The second framework is set on the unplaced session, so the test sees the field carried even
    // without a position.
    Sesiones[UltimaSesion].Marco = 1;
    for (int i = 0; i < 2; ++i) {
      TTextoLibre& t = TextosLibres[i];
      // The two texts lie at positions 20 and 22. Their differing teacher and group indices reveal
      // a record read at the wrong place.
      t.Posicion = static_cast<int16_t>(20 + 2 * i);
      t.Prof = i;
      t.Grupo = i;
      t.Aula = NINGUNO;
      plat::CopiarCampo(t.Lineas[0], "REUNION " + std::to_string(i));
    }
    NumTextosLibres = 2;
    plat::CopiarCampo(NotasDatos, 1200, "Datos del curso");
    ClavesPendientes = 0;
  }

  static void OtroModelo() {
    // Puts a different school in place, with 6 days, 7 hours, subject FIS and teacher ZOE. After a
    // good load none of it may show; after a refused one it must still be there. It wipes the
    // globals, so write the file image first.
    InicializarDatos();
    InicializarSolucion(1);
    NumDias = 6;
    NumHoras = 7;
    escuela::Asig("FIS");
    Prof("ZOE");
    NumTextosLibres = 0;
    DatosCargados = 1;
  }

  fs::path Ruta(const std::string& nombre) const { return dir_ / nombre; }
  void Escribir(const fs::path& p, const std::string& s) {
    // A failed ASSERT here ends this helper, not the test that called it.
    ASSERT_TRUE(plat::EscribirArchivo(p, s));
  }

  plat::UiDePrueba ui_;
  TempDir dir_;
};

// ---------------------------------------------------------------- versions "H" to "S"

TEST_F(Antiguo, EveryThresholdOfTheVersionsHToSLoadsWhatItsLayoutCarries) {
  // "T" is run along with the older letters as the far side of the last threshold.
  for (const char v : std::string("HIJKLMNOPQRST")) {
    SCOPED_TRACE(std::string("version ") + v);
    Escuela();
    // Kept aside because OtroModelo wipes the sessions before the file is loaded.
    std::vector<int32_t> posiciones;
    for (int32_t s = 0; s <= UltimaSesion; ++s) posiciones.push_back(Sesiones[s].Posicion);
    const int32_t ultima = UltimaSesion;
    // "T" is written with the current layout and differs in its letter alone; the older versions
    // have a writer of their own. Both read the globals, so this must precede OtroModelo.
    std::string archivo = v == 'T' ? dat::Archivo() : antiguo::ArchivoHS(v);
    archivo[8] = v;
    OtroModelo();
    Escribir(Ruta("IES.DAT"), archivo);
    ui_.mensajes.clear();
    ASSERT_EQ(LeerArchivoDatos(Ruta("IES.DAT").string()), 1)
        << (ui_.mensajes.empty() ? "" : ui_.mensajes[0].texto);
    EXPECT_EQ(VersionArchivo, v);
    EXPECT_EQ(SolucionCargada, 1);
    EXPECT_EQ(NumDias, 5);
    EXPECT_EQ(NumNomAsig, 5);
    EXPECT_EQ(NoNuevosNombres, 1);
    EXPECT_EQ(UsarNombresAsig, 1);
    EXPECT_EQ(UsarConcierto, v >= 'T');
    EXPECT_EQ(NumConciertos, v >= 'T' ? 1 : 0);

    EXPECT_EQ(Txt(NomAsig[1].Nombre), "Asignatura LEN");
    EXPECT_EQ(Txt(NomAsig[1].Abrev), "LEN");
    EXPECT_EQ(Txt(NomAsig[1].Abrev8), "LEN-L");
    EXPECT_EQ(NomAsig[1].Pond, 3);
    // The comparisons on v in these checks mark the first version that carries a field; below it
    // the expected value is the default a load gives.
    EXPECT_EQ(NomAsig[1].Activ, v >= 'K' ? 4 : 0);
    EXPECT_EQ(Txt(NomAsig[1].DeNivel), v >= 'P' ? "ESO" : "");
    EXPECT_EQ(NomAsig[1].ColorFondo, ColorIndice(2));

    EXPECT_EQ(Txt(Grupos[1].G.Nivel), "ESO");
    EXPECT_EQ(Txt(Grupos[1].G.Grupo), "B");
    EXPECT_EQ(Txt(Grupos[1].Abrev), "1B");
    EXPECT_EQ(Grupos[1].MaxAlum, 28);
    EXPECT_EQ(Grupos[1].BandaH, v >= 'K' ? 1 : 0);
    EXPECT_EQ(Txt(Profes[1].Nombre), "Profesora BEA");
    EXPECT_EQ(Txt(Profes[1].Depart), "CIENCIAS");
    EXPECT_EQ(Profes[1].Marcas[3], 'p');
    EXPECT_EQ(Txt(Profes[1].Email), v >= 'S' ? "BEA@example.org" : "");

    EXPECT_EQ(NumLineas, 4);
    EXPECT_EQ(Txt(LineasAsig[0].Asig), "MAT");
    EXPECT_EQ(Txt(LineasAsig[0].Activ), v >= 'K' ? "TUT" : "");
    // The activity's name is stored from "K" on, yet before "T" its id comes back as none.
    if (v < 'T') {
      EXPECT_EQ(LineasAsig[0].IdActiv, NINGUNO);
    }
    EXPECT_EQ(LineasAsig[0].Marcas[7], v >= 'T' ? 'x' : '.');
    EXPECT_EQ(Txt(LineasAsig[0].Sesi), "21");
    EXPECT_EQ(Txt(LineasAsig[1].Aula[1]), v >= 'M' ? "A2" : "");
    // With both classrooms read the line has no single one, so the id is INDETERMINADO. Before "M"
    // only "A1" arrives, and the id is its index, 0.
    EXPECT_EQ(LineasAsig[1].IdAula, v >= 'M' ? INDETERMINADO : 0);
    EXPECT_EQ(LineasAsig[2].NCon, 5);
    if (v < 'T') {
      EXPECT_EQ(LineasAsig[0].IdAsig, 0);  // resolved again from the names
      EXPECT_EQ(LineasAsig[1].IdGrupo, 0);
    }

    EXPECT_EQ(NumAsigProf, 1);
    EXPECT_EQ(Txt(FilasAsigProf[0].Prof[0]), "ANA");
    EXPECT_EQ(FilasAsigProf[0].NGr[0], 1);
    EXPECT_EQ(NumLineasDepart, v >= 'L' ? 1 : 0);
    if (v >= 'L') {
      EXPECT_EQ(Txt(LineasDepart[0].Depart), "CIENCIAS");
      EXPECT_EQ(Txt(LineasDepart[0].Asig), "LEN");
      EXPECT_EQ(Txt(LineasDepart[0].Gr[0]), "1A 1B");
    }
    // The matrix of the connection shared by REL and ETI comes back from "K" on.
    EXPECT_EQ(MatrizDe(Conexiones[5]) != nullptr, v >= 'K');

    ASSERT_EQ(UltimaSesion, ultima);
    // Covers the unplaced last session too, whose -1 has to survive the trip.
    for (int32_t s = 0; s <= UltimaSesion; ++s) EXPECT_EQ(Sesiones[s].Posicion, posiciones[s]) << s;
    EXPECT_EQ(Sesiones[UltimaSesion].Marco, v >= 'R' ? 1 : 0);
    EXPECT_EQ(NumTextosLibres, 2);
    EXPECT_EQ(TextosLibres[1].Prof, 1);
    EXPECT_EQ(TextosLibres[1].Grupo, 1);
    EXPECT_EQ(TextosLibres[1].Aula, NINGUNO);
    EXPECT_EQ(Txt(TextosLibres[1].Lineas[0]), "REUNION 1");
    EXPECT_EQ(Txt(NotasDatos, 1200), "Datos del curso");

    // Saved again it is a current file that reads back the same (the
    // names are not resolved in between).
    ClavesPendientes = 0;
    // The image is compared with the one made after reading it back, so a field that is written
    // but not read, or read differently, shows as a differing byte.
    const std::string v1 = ImagenArchivoDatos();
    EXPECT_EQ(v1.rfind("TALVEX-VV.00E ", 0), 0u);
    ASSERT_TRUE(CargarImagenArchivoDatos(v1));
    EXPECT_EQ(PrimeraDiferencia(ImagenArchivoDatos(), v1), "");
    // The next pass builds its school from reserved and cleared memory. After the last pass SetUp
    // leaves the state that the framework's own TearDown expects to release.
    TearDown();
    SetUp();
  }
}

TEST_F(Antiguo, ASessionRunningPastTheEndOfTheWeekLoadsUnplacedWithItsRing) {
  Escuela();
  // A two-unit ring whose second unit is moved to the last hour of the
  // week: its length runs past the end.
  int32_t a = -1;
  // A session alone in its ring links to itself, so a link to another index marks a ring of
  // several. The last session is left out because the school keeps it unplaced.
  for (int32_t i = 0; i < UltimaSesion; ++i)
    if (Sesiones[i].Siguiente != i && Sesiones[i].Posicion >= 0) {
      a = i;
      break;
    }
  ASSERT_GE(a, 0);
  const int32_t b = Sesiones[a].Siguiente;
  Sesiones[b].Posicion = PosicionesEnUso() - 1;
  // One version from each writer, so both layouts meet the same overlong session.
  for (const char v : {'S', 'T'}) {
    SCOPED_TRACE(std::string("version ") + v);
    std::string archivo = v == 'T' ? dat::Archivo() : antiguo::ArchivoHS(v);
    archivo[8] = v;
    ASSERT_TRUE(CargarImagenArchivoDatos(archivo));
    EXPECT_EQ(Sesiones[a].Posicion, -1);
    EXPECT_EQ(Sesiones[b].Posicion, -1);
    // A cleared position is not enough: the occupancy grids of the groups must not name either
    // session at any position of the week.
    for (int p = 0; p < PosicionesSemana; ++p) {
      EXPECT_NE(Ocupacion(&Grupos[Sesiones[a].Grupo])[p], a);
      EXPECT_NE(Ocupacion(&Grupos[Sesiones[b].Grupo])[p], b);
    }
    // The load has just unplaced both sessions in the globals, and the next pass writes its file
    // from those same globals.
    Sesiones[a].Posicion = 0;  // placed again in the writer's model
    Sesiones[b].Posicion = PosicionesEnUso() - 1;
  }
}

TEST_F(Antiguo, AVersionHFreeTextNamingAVanishedTeacherGetsNone) {
  Escuela();
  std::string archivo = antiguo::ArchivoHS('H');
  // Matches the second free text, index 1, since the first ends in 0.
  const std::size_t texto = archivo.find("REUNION 1");
  ASSERT_NE(texto, std::string::npos);
  // The text starts 17 bytes into its record and the teacher's name 2 bytes in, in a field of 5.
  // Overwriting that name with "ZZZ" leaves the record's group as it was, which the checks below
  // confirm.
  bytes::PonerTexto(archivo, texto - 17 + 2, "ZZZ", 5);
  OtroModelo();
  ASSERT_TRUE(CargarImagenArchivoDatos(archivo));
  EXPECT_EQ(TextosLibres[1].Prof, NINGUNO);
  EXPECT_EQ(TextosLibres[1].Grupo, 1);
  // The untouched first text still finds its teacher, so one lost name does not spill over to its
  // neighbour.
  EXPECT_EQ(TextosLibres[0].Prof, 0);
}

TEST_F(Antiguo, AVersionKFileWithDepartmentLinesInItsHeaderLoadsNone) {
  Escuela();
  // Version "K" has no department block: the count of the header is no
  // promise of records, and the next block is read where it lies.
  const std::string archivo = antiguo::ArchivoHS('K');
  ASSERT_NE(archivo.find(" 1 1 0 1 "), std::string::npos);  // departments 1 in the header
  OtroModelo();
  ASSERT_TRUE(CargarImagenArchivoDatos(archivo));
  // The header says 1 but the layout decides: trusting the count would consume bytes of the
  // following block.
  EXPECT_EQ(NumLineasDepart, 0);
  EXPECT_EQ(Txt(FilasAsigProf[0].Prof[0]), "ANA");
}

TEST_F(Antiguo, DamagedOldFilesAreRefusedAndTheModelKept) {
  Escuela();
  const std::string j = antiguo::ArchivoHS('J');
  const std::string o = antiguo::ArchivoHS('O');
  struct Caso {
    const char* nombre;
    std::string datos;
    FalloArchivo fallo;
  };
  const auto cortar = [](const std::string& s, std::size_t n) { return s.substr(0, n); };
  // Replaces the header integer with the given zero-based index. Position 13 is the space after
  // the 13-character version word, and each step moves to the next separator, so index 2 lands on
  // the space before the third integer. The new value may differ in length, as the header is text.
  const auto conCuenta = [](const std::string& s, int indice, const std::string& valor) {
    std::size_t p = 13;
    for (int i = 0; i < indice; ++i) p = s.find(' ', p + 1);
    const std::size_t fin = s.find(' ', p + 1);
    return s.substr(0, p + 1) + valor + s.substr(fin);
  };
  // The cuts are measured in whole records. "Cut in its lines" skips 5 subjects of 72 bytes, 8
  // groups, teachers and classrooms of 432 and 2 lines of 156, then stops 10 bytes into the third
  // line. Counting from the end, 8 comments of 308 bytes and 2 free texts of 148 close the file.
  // Counts above the program's limits give NoCabe, while impossible values such as -1 groups or 8
  // days give Danado.
  const std::vector<Caso> casos = {
      {"J cut in its header", cortar(j, 40), FalloArchivo::Danado},
      {"J cut in its subject names", cortar(j, j.find("Asignatura ETI")), FalloArchivo::Danado},
      {"J cut in its lines", cortar(j, InicioBinario(j) + 5 * 72 + 8 * 432 + 2 * 156 + 10),
       FalloArchivo::Danado},
      {"J cut in its connections", cortar(j, j.size() - 9000), FalloArchivo::Danado},
      {"J cut in its sessions", cortar(j, j.size() - 2 * 148 - 8 * 308 - 1300),
       FalloArchivo::Danado},
      {"J cut in its free texts", cortar(j, j.size() - 8 * 308 - 10), FalloArchivo::Danado},
      {"O cut in its department lines", cortar(o, o.find("1A 1B") + 3), FalloArchivo::Danado},
      {"O with 4001 subject names", conCuenta(o, 2, "4001"), FalloArchivo::NoCabe},
      {"O with 20000 as its last session", conCuenta(o, 8, "20000"), FalloArchivo::NoCabe},
      {"O with -1 groups", conCuenta(o, 3, "-1"), FalloArchivo::Danado},
      {"O with 1001 department lines", conCuenta(o, 26, "1001"), FalloArchivo::NoCabe},
      {"O with 8 days", conCuenta(o, 0, "8"), FalloArchivo::Danado},
      {"J with a session ring out of range", [&] {
         std::string s = j;
         // The ring link of the first session (offset 52 of its record).
         const std::size_t sesiones = s.size() - 8 * 308 - 2 * 148 - 1200 -
                                      static_cast<std::size_t>(UltimaSesion + 1) * 100;
         // The start of the sessions was found from the end of the file: comments, free texts, the
         // 1200-byte note and UltimaSesion + 1 records of 100 bytes are taken off. UltimaSesion
         // must still be that of the written school, which holds because this runs before the
         // first OtroModelo.
         bytes::PonerI32(s, sesiones + 52, 50000);
         return s;
       }(), FalloArchivo::Danado},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    OtroModelo();
    // A path no test file has, so a refused load that still changed the current file name would be
    // noticed.
    ArchivoDatos = "/previo/IES.DAT";
    // The check on the bytes tells which kind of fault it is; the load from disk afterwards only
    // returns 0 and shows a message.
    EXPECT_EQ(ComprobarImagenArchivoDatos(c.datos).fallo, c.fallo);
    Escribir(Ruta("D.DAT"), c.datos);
    ui_.mensajes.clear();
    EXPECT_EQ(LeerArchivoDatos(Ruta("D.DAT").string()), 0);
    EXPECT_EQ(NumDias, 6);
    EXPECT_EQ(NumNomAsig, 1);
    EXPECT_EQ(Txt(Profes[0].Abrev), "ZOE");
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(ArchivoDatos, "/previo/IES.DAT");
    // Exactly one message: neither a silent refusal nor a second dialog.
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_EQ(ui_.mensajes[0].titulo, "Atención");
  }
}

// ---------------------------------------------------------------- versions "2" to "G"

class Antiguo2G : public Antiguo {
 protected:
  // The data of a file before "H": names with accents (page 850 before
  // "B"), groups whose parts an old file derives from their abbreviation,
  // a teacher without a department, a teacher assignment with an unknown
  // teacher, a line that a version-"D" file marks flexible.
  void Datos() {
    NumDias = 5;
    NumHoras = 6;
    Cortes[0] = 2;
    Cortes[4] = 2;
    Cortes[2] = 4;
    MaxHorasDia = 5;
    MinHorasDia = 2;
    TNomAsig& mat = NomAsig[escuela::Asig("MAT", 3)];
    // The model holds its texts in Windows-1252, so the UTF-8 literal is converted on the way in
    // and back again where it is compared.
    plat::CopiarCampo(mat.Nombre, plat::Utf8AWin1252("Matemáticas"));
    plat::CopiarCampo(mat.Abrev8, "MAT-L");
    mat.ColorFondo = 0x123456;
    mat.EstiloFondo = 2;
    mat.ColorFuente = 0x654321;
    escuela::Asig("LEN", 3);
    for (const char* g : {"ES2B", "12A"}) {
      TEntidad& e = Grupos[Grupo(g)];
      // 7 is expected back from version "C" on; the earlier ones give 20.
      e.N = 7;
      e.MaxAlum = 28;
    }
    // The parts a file from "A" on stores; older ones derive them.
    plat::CopiarCampo(Grupos[0].G.Nivel, "ES");
    plat::CopiarCampo(Grupos[0].G.Curso, "2");
    plat::CopiarCampo(Grupos[0].G.Grupo, "B");
    // The stored parts of "12A" differ on purpose from those derived from its name, 1, 2 and A, so
    // the test can tell which source was used. For "ES2B" both agree.
    plat::CopiarCampo(Grupos[1].G.Nivel, "ESO");
    plat::CopiarCampo(Grupos[1].G.Curso, "1");
    plat::CopiarCampo(Grupos[1].G.Grupo, "A");
    // Both halves of the first hour carry the same mark, so it survives even where a version keeps
    // no separate half hours.
    Grupos[0].Marcas[0] = 'x';
    Grupos[0].Marcas[1] = 'x';
    Grupos[0].Marcas[3] = 'p';  // the second half of hour 2: lost before "9"
    TEntidad& ana = Profes[Prof("ANA", 5)];
    ana.MinHDia = 1;
    plat::CopiarCampo(ana.Nombre, plat::Utf8AWin1252("Ana Muñoz"));
    plat::CopiarCampo(ana.Depart, "LENGUA");
    // "A" and "B" give the whole text back, "C" and later only its first code, "Lp01", and the
    // versions before "A" nothing.
    plat::CopiarCampo(ana.CodPref, "Lp01Mx02");
    Prof("BEA", 4);
    TEntidad& a1 = Aulas[Aula("A1")];
    plat::CopiarCampo(a1.Nombre, "Aula uno");
    // Five characters against a shorter field: from "C" on "EDIF" comes back.
    plat::CopiarCampo(a1.Edificio, "EDIFB");
    TLineaAsig& l0 = Linea("MAT", "ES2B", "ANA", {"A1"}, "3", "21", 12, "21");
    l0.NConFlex = 12;
    l0.NAlum = 20;
    l0.Tipo = 'T';
    l0.NivelCon = 2;
    Linea("LEN", "12A", "BEA", {}, "2", "11").NAlum = 25;
    // Version "9" returns this as "Cx01", with the day 3 written as the third letter; from "A" on
    // it returns unchanged.
    plat::CopiarCampo(LineasAsig[1].CodPref, "3x01");
    // Only names are filled in here, no ids, so the ids checked after loading must have been found
    // from the names.
    TAsigProf& f = FilasAsigProf[0];
    plat::CopiarCampo(f.Asig, "MAT");
    plat::CopiarCampo(f.Nivel, "ESO");
    plat::CopiarCampo(f.Curso, "1");
    plat::CopiarCampo(f.Prof[0], "ANA");
    f.NGr[0] = 2;
    // Set to 1 so that the 0 expected after loading cannot be a value that was simply never
    // touched.
    f.GruposTomados[0] = 1;
    plat::CopiarCampo(f.Prof[1], "ZZZ");
    f.NGr[1] = 3;
    NumAsigProf = 1;
    plat::CopiarCampo(NotasDatos, 1200, plat::Utf8AWin1252("Año 1990"));
    Conexiones[12].ColorFondo = 0x00ABCDEF;
    Conexiones[12].EstiloFondo = 7;
    Conexiones[12].ColorFuente = 0x00FEDCBA;
  }
};

TEST_F(Antiguo2G, EveryOldSequenceLoadsItsDataConverted) {
  struct Caso {
    char v, sub;
  };
  // Pairs of version letter and sub-version; "5" appears with both sub-versions, as the letter
  // alone does not identify the file.
  for (const Caso c : {Caso{'2', '0'}, Caso{'4', '0'}, Caso{'5', '0'}, Caso{'5', '1'},
                       Caso{'8', '0'}, Caso{'9', '0'}, Caso{'A', '0'}, Caso{'B', '1'},
                       Caso{'C', '0'}, Caso{'D', '0'}, Caso{'E', '0'}, Caso{'G', '0'}}) {
    const char v = c.v;
    SCOPED_TRACE(std::string("version ") + v + " sub-version " + c.sub);
    Datos();
    // Written while the globals still hold this school; OtroModelo replaces it right after.
    const std::string archivo = antiguo::Archivo2G(v, c.sub);
    OtroModelo();
    UsarMarcos = 1;  // kept: these versions do not store it
    Escribir(Ruta("VIEJO.DAT"), archivo);
    ui_.mensajes.clear();
    ASSERT_EQ(LeerArchivoDatos(Ruta("VIEJO.DAT").string()), 1)
        << (ui_.mensajes.empty() ? "" : ui_.mensajes[0].texto);
    EXPECT_EQ(VersionArchivo, v);
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(SolucionCargada, 0);
    EXPECT_EQ(UsarMarcos, 1);
    EXPECT_EQ(NumDias, 5);
    EXPECT_EQ(NumHoras, 6);
    EXPECT_EQ(Cortes[0], 2);  // 44 = 2 + 21 x 2
    EXPECT_EQ(Cortes[4], 2);
    EXPECT_EQ(Cortes[2], 4);
    EXPECT_EQ(MaxHorasDia, 5);
    // These data files carry no sessions: the last index is 0 and that one session is unplaced.
    EXPECT_EQ(UltimaSesion, 0);
    EXPECT_EQ(Sesiones[0].Posicion, -1);

    EXPECT_EQ(plat::Win1252AUtf8(Txt(NomAsig[0].Nombre)), "Matemáticas");
    EXPECT_EQ(Txt(NomAsig[0].Abrev), "MAT");
    // The weight is stored from "5" on; older files give 1.
    EXPECT_EQ(NomAsig[0].Pond, v >= '5' ? 3 : 1);
    EXPECT_EQ(Txt(NomAsig[0].Abrev8), v >= 'C' ? "MAT-L" : "");
    EXPECT_EQ(NomAsig[0].ColorFondo, v >= 'D' ? 0x123456 : ColorIndice(0));
    EXPECT_EQ(NomAsig[0].EstiloFondo, v >= 'D' ? 2 : 4);
    // From "D" on the colour the writer had is stored. Before that a subject takes the colour of
    // its own index, 0 and 1 in the two checks here.
    EXPECT_EQ(NomAsig[1].ColorFondo, v >= 'D' ? ColorIndice(2) : ColorIndice(1));

    // ES2B and 12A: derived before "9", stored from "A" on.
    EXPECT_EQ(Txt(Grupos[0].G.Nivel), "ES");
    EXPECT_EQ(Txt(Grupos[0].G.Curso), "2");
    EXPECT_EQ(Txt(Grupos[0].G.Grupo), "B");
    // Up to "8" the name is split, "12A" into 1, 2 and A; later versions give the stored ESO, 1
    // and A.
    EXPECT_EQ(Txt(Grupos[1].G.Nivel), v <= '8' ? "1" : "ESO");
    EXPECT_EQ(Txt(Grupos[1].G.Curso), v <= '8' ? "2" : "1");
    EXPECT_EQ(Txt(Grupos[1].G.Grupo), "A");
    EXPECT_EQ(Grupos[0].Marcas[0], 'x');
    EXPECT_EQ(Grupos[0].Marcas[1], 'x');
    // Before "9" the mark on a single half hour is lost and reads as '.'.
    EXPECT_EQ(Grupos[0].Marcas[3], v >= '9' ? 'p' : '.');
    EXPECT_EQ(Grupos[0].Marcas[2], '.');
    EXPECT_EQ(Grupos[1].N, v >= 'C' ? 7 : 20);
    EXPECT_EQ(Grupos[0].MaxAlum, 28);

    EXPECT_EQ(plat::Win1252AUtf8(Txt(Profes[0].Nombre)), "Ana Muñoz");
    EXPECT_EQ(Profes[0].MaxHDia, v == '2' ? 5 : 5);
    // Version "2" has no limits per teacher, so both take the school's 5 and 2. BEA's own maximum
    // of 4 below is what tells the two cases apart.
    EXPECT_EQ(Profes[0].MinHDia, v == '2' ? 2 : 1);
    EXPECT_EQ(Profes[1].MaxHDia, v == '2' ? 5 : 4);
    EXPECT_EQ(Txt(Profes[0].CodPref), v >= 'C' ? "Lp01" : v >= 'A' ? "Lp01Mx02" : "");
    EXPECT_EQ(Txt(Profes[0].Depart), v >= 'C' ? "LENGUA" : "-");
    EXPECT_EQ(Txt(Profes[1].Depart), "-");
    EXPECT_EQ(Txt(Aulas[0].Edificio), v >= 'C' ? "EDIF" : "");
    EXPECT_EQ(Txt(Aulas[0].Nombre), "Aula uno");

    const TLineaAsig& l0 = LineasAsig[0];
    EXPECT_EQ(Txt(l0.Asig), "MAT");
    EXPECT_EQ(Txt(l0.Aula[0]), "A1");
    EXPECT_EQ(l0.IdAsig, 0);
    EXPECT_EQ(l0.IdGrupo, 0);
    EXPECT_EQ(l0.IdProf, 0);
    EXPECT_EQ(l0.IdAula, 0);
    EXPECT_EQ(LineasAsig[1].IdAula, NINGUNO);
    EXPECT_EQ(Txt(l0.NHoras), "3");
    EXPECT_EQ(Txt(l0.Sesi), "21");
    EXPECT_EQ(Txt(l0.SesiCon), "21");
    EXPECT_EQ(l0.NAlum, 20);
    EXPECT_EQ(l0.Tipo, 'T');
    // In a "D" file the line belongs to a flexible connection alone, so the plain number is none
    // and 12 stands in NConFlex. From "E" on both numbers are stored.
    EXPECT_EQ(l0.NCon, v == 'D' ? NINGUNO : 12);
    EXPECT_EQ(l0.NConFlex, v >= 'D' ? 12 : NINGUNO);
    EXPECT_EQ(l0.NivelCon, v >= 'D' ? 2 : NINGUNO);
    EXPECT_EQ(UsarConexFlex, v >= 'D');
    EXPECT_EQ(Txt(LineasAsig[1].CodPref), v == '9' ? "Cx01" : v >= '9' ? "3x01" : "");
    // Only a teacher's code asks for the macros: stored from "A" on.
    EXPECT_EQ(UsarMacrosPref, v >= 'A' ? 1 : 0);

    EXPECT_EQ(NumAsigProf, v >= 'A' ? 1 : 0);
    if (v >= 'A') {
      const TAsigProf& f = FilasAsigProf[0];
      EXPECT_EQ(f.IdAsig, 0);
      EXPECT_EQ(Txt(f.Asig), "MAT");
      EXPECT_EQ(Txt(f.Nivel), "ESO");
      EXPECT_EQ(f.IdProf[0], 0);
      EXPECT_EQ(f.NGr[0], 2);
      EXPECT_EQ(f.GruposTomados[0], 0);  // counted from the sessions, as a current file's
      // An unknown teacher's slot loses its name as well as its id.
      EXPECT_EQ(f.IdProf[1], NINGUNO);  // ZZZ is no teacher
      EXPECT_EQ(Txt(f.Prof[1]), "");
    }
    EXPECT_EQ(plat::Win1252AUtf8(Txt(NotasDatos, 1200)), v >= '4' ? "Año 1990" : "");
    // Older files store no connection colours, and connection 12 takes the colour of its own
    // index.
    EXPECT_EQ(Conexiones[12].ColorFondo, v >= 'D' ? 0x00ABCDEF : ColorIndice(12));
    EXPECT_EQ(Conexiones[12].EstiloFondo, v >= 'D' ? 7 : 5);
    EXPECT_EQ(Conexiones[12].Filas, 0);

    ClavesPendientes = 0;
    const std::string v1 = ImagenArchivoDatos();
    EXPECT_EQ(v1.rfind("TALVEX-VV.00E ", 0), 0u);
    ASSERT_TRUE(CargarImagenArchivoDatos(v1));
    // A current file asks for the macros from a line's code as well, and
    // the save already said so: read back, it saves to the same bytes.
    EXPECT_EQ(UsarMacrosPref, v >= '9' ? 1 : 0);
    EXPECT_EQ(PrimeraDiferencia(ImagenArchivoDatos(), v1), "");
    TearDown();
    SetUp();
  }
}

// A version-"9" file carries codes on its lines only: the macros stay off,
// and the line's code is kept, still shuts its hour and is saved.
TEST_F(Antiguo2G, AVersion9FileWithCodesOnlyOnItsLinesLeavesTheMacrosOff) {
  NumDias = 5;
  NumHoras = 6;
  escuela::Asig("MAT", 3);
  Grupo("1A");
  Prof("ANA");
  Linea("MAT", "1A", "ANA", {}, "2", "11");
  plat::CopiarCampo(LineasAsig[0].CodPref, "3x01");  // the third day, first half hour
  const std::string archivo = antiguo::Archivo2G('9');
  OtroModelo();
  UsarMacrosPref = 1;  // the timetable open before
  Escribir(Ruta("V9.DAT"), archivo);
  ASSERT_EQ(LeerArchivoDatos(Ruta("V9.DAT").string()), 1);
  EXPECT_EQ(UsarMacrosPref, 0);
  ASSERT_EQ(Txt(LineasAsig[0].CodPref), "Cx01");
  // The grid starts full of '.', so any 'x' found afterwards was put there by the line's code.
  char rejilla[PosicionesSemana];
  std::memset(rejilla, '.', sizeof rejilla);
  PreferenciasLinea(LineasAsig[0], rejilla, 0);
  // Six hours make twelve half hours a day, so the third day starts at 2 x 12 = 24. The code shuts
  // that half hour alone: the second half of the same hour stays open, and so does the first day.
  EXPECT_EQ(rejilla[2 * 12], 'x');
  EXPECT_EQ(rejilla[2 * 12 + 1], '.');
  EXPECT_EQ(rejilla[0], '.');

  // Saved, the file holds the option the line's code gives when it is read
  // again, and the window shows it from the save on: reopened, nothing the
  // save wrote changes.
  ClavesPendientes = 0;
  // The save takes its path from this global, so it overwrites the version "9" file with a current
  // one.
  ArchivoDatos = Ruta("V9.DAT").string();
  ASSERT_EQ(SalvarArchivoDatos(), 1);
  // The save itself turns the option on, before anything is read back.
  EXPECT_EQ(UsarMacrosPref, 1);
  std::string guardado;
  ASSERT_TRUE(plat::LeerArchivo(Ruta("V9.DAT"), guardado));
  OtroModelo();
  ASSERT_TRUE(CargarImagenArchivoDatos(guardado));
  EXPECT_EQ(UsarMacrosPref, 1);
  EXPECT_EQ(Txt(LineasAsig[0].CodPref), "Cx01");
  ClavesPendientes = 0;
  EXPECT_EQ(PrimeraDiferencia(ImagenArchivoDatos(), guardado), "");
}

TEST_F(Antiguo2G, AVersion9GroupTakesItsPartsFromItsOldNameArea) {
  Datos();
  std::string archivo = antiguo::Archivo2G('9');
  OtroModelo();
  ASSERT_TRUE(CargarImagenArchivoDatos(archivo));
  // "1A" then, from the seventh byte, "ESO".
  EXPECT_EQ(Txt(Grupos[1].G.Nivel), "ESO");
  EXPECT_EQ(Txt(Grupos[1].G.Curso), "1");
  EXPECT_EQ(Txt(Grupos[1].G.Grupo), "A");
}

TEST_F(Antiguo2G, DamagedOldDataFilesAreRefusedAndTheModelKept) {
  Datos();
  const std::string a = antiguo::Archivo2G('A');
  const std::string e = antiguo::Archivo2G('E');
  // A version "A" header has fifteen integers, not the thirty of later files.
  const std::size_t inicio = InicioBinario(a, 15);
  const auto cortar = [](const std::string& s, std::size_t n) { return s.substr(0, n); };
  // Same replacement as for the later headers. In this older header index 0 holds the days, 1 the
  // hours, 8 the teachers, 9 the classrooms, 10 the lines and 11 a cut.
  const auto conValor = [](const std::string& s, int indice, const std::string& valor) {
    std::size_t p = 13;
    for (int i = 0; i < indice; ++i) p = s.find(' ', p + 1);
    const std::size_t fin = s.find(' ', p + 1);
    return s.substr(0, p + 1) + valor + s.substr(fin);
  };
  struct Caso {
    const char* nombre;
    std::string datos;
    FalloArchivo fallo;
  };
  // Offsets again count records: 2 subjects of 47 bytes and 2 groups of 98 precede the group
  // marks, while at the end of an "A" file come 85 bytes of teacher assignment and the 1200-byte
  // comment. An unknown version letter gives Incompatible, which is neither damage nor size.
  const std::vector<Caso> casos = {
      {"A cut in its header", cortar(a, 30), FalloArchivo::Danado},
      {"A with nothing after its header", cortar(a, inicio), FalloArchivo::Danado},
      {"A cut in its group marks", cortar(a, inicio + 2 * 47 + 2 * 98 + 30),
       FalloArchivo::Danado},
      {"A cut in its lines", cortar(a, a.size() - 85 - 1200 - 50), FalloArchivo::Danado},
      {"A cut in its teacher assignments", cortar(a, a.size() - 1200 - 3), FalloArchivo::Danado},
      {"A cut in its data comment", cortar(a, a.size() - 5), FalloArchivo::Danado},
      {"E cut in its connections", cortar(e, e.size() - 16), FalloArchivo::Danado},
      {"A with 0 days", conValor(a, 0, "0"), FalloArchivo::Danado},
      {"A with 21 hours", conValor(a, 1, "21"), FalloArchivo::Danado},
      {"A with a cut of 25 hours", conValor(a, 11, "25"), FalloArchivo::Danado},
      {"A with 10001 lines", conValor(a, 10, "10001"), FalloArchivo::NoCabe},
      {"A with 1001 teachers", conValor(a, 8, "1001"), FalloArchivo::NoCabe},
      {"A with -2 classrooms", conValor(a, 9, "-2"), FalloArchivo::Danado},
      {"1 is no version", "TALVEX-V1" + a.substr(9), FalloArchivo::Incompatible},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    OtroModelo();
    ArchivoDatos = "/previo/IES.DAT";
    EXPECT_EQ(ComprobarImagenArchivoDatos(c.datos).fallo, c.fallo);
    Escribir(Ruta("D.DAT"), c.datos);
    ui_.mensajes.clear();
    EXPECT_EQ(LeerArchivoDatos(Ruta("D.DAT").string()), 0);
    EXPECT_EQ(NumDias, 6);
    EXPECT_EQ(Txt(Profes[0].Abrev), "ZOE");
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(ArchivoDatos, "/previo/IES.DAT");
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_EQ(ui_.mensajes[0].titulo, "Atención");
  }
}

// ---------------------------------------------------------------- separate solution files

class SolucionSeparada : public Antiguo {
 protected:
  // Two lines placed hour by hour (the last session left unplaced), two
  // free texts and a solution note with letters outside ASCII.
  void Escuela() {
    // Hides the Escuela of the base fixture, so the tests of this class get this smaller school
    // without connections.
    NumDias = 5;
    NumHoras = 6;
    MaxHorasDia = 5;
    MinHorasDia = 1;
    escuela::Asig("MAT");
    escuela::Asig("LEN");
    Grupo("1A");
    Grupo("1B");
    Prof("ANA");
    Prof("BEA");
    Aula("A1");
    Aula("A2");
    // Four hours split as 2 + 1 + 1, against 1 + 1 for the second line; the single-hour sessions
    // are the ones the edge-case test looks for.
    Linea("MAT", "1A", "ANA", {"A1"}, "4", "211").NAlum = 20;
    Linea("LEN", "1B", "BEA", {"A2"}, "2", "11");
    ASSERT_TRUE(ApilarSesiones());
    for (int32_t s = 0; s < UltimaSesion; ++s)
      if (Sesiones[s].Posicion < 0)
        for (int32_t p = 0; p < PosicionesEnUso(); p += 2)
          if (PonerSesion(s, p) == 1) break;
    for (int i = 0; i < 2; ++i) {
      TTextoLibre& t = TextosLibres[i];
      t.Posicion = static_cast<int16_t>(20 + 2 * i);
      t.Prof = i;
      // No group but a classroom, the reverse of the base fixture's texts, so both kinds of empty
      // reference get tested.
      t.Grupo = NINGUNO;
      t.Aula = i;
      plat::CopiarCampo(t.Lineas[0], plat::Utf8AWin1252("Reunión " + std::to_string(i)));
    }
    NumTextosLibres = 2;
    plat::CopiarCampo(NotasSolucion, 1200, plat::Utf8AWin1252("Solución de año"));
  }
  // The data file of version `v` (at most "G") and its solution files of
  // version `vs` beside it, under the names given; the model is then reset.
  void Escribir3(char v, char vs, const std::string& dat, const std::string& r,
                 const std::string& t) {
    // All the files are written from the globals as they stand, so this has to run before
    // OtroModelo.
    Escribir(Ruta(dat), antiguo::Archivo2G(v));
    Escribir(Ruta(r), antiguo::Solucion(vs));
    // An empty name leaves the free-text file out altogether.
    if (!t.empty()) Escribir(Ruta(t), antiguo::TextosSolucion(vs));
  }
  // A copy of the sessions as parallel vectors, where element i belongs to session i. Whole
  // vectors can then be compared in one check, and a differing number of sessions fails as well.
  struct Foto {
    std::vector<int32_t> linea, asig, grupo, prof, aula, posicion, siguiente;
    std::vector<int> duracion, flags;
  };
  static Foto Sesiones_() {
    Foto f;
    for (int32_t i = 0; i <= UltimaSesion; ++i) {
      const TSesion& s = Sesiones[i];
      f.linea.push_back(s.Linea);
      f.asig.push_back(s.Asig);
      f.grupo.push_back(s.Grupo);
      f.prof.push_back(s.Prof);
      f.aula.push_back(s.Aula);
      f.posicion.push_back(s.Posicion);
      f.siguiente.push_back(s.Siguiente);
      f.duracion.push_back(s.Duracion);
      f.flags.push_back(s.Flags);
    }
    return f;
  }
  static void Igual(const Foto& a, const Foto& b) {
    EXPECT_EQ(a.linea, b.linea);
    EXPECT_EQ(a.asig, b.asig);
    EXPECT_EQ(a.grupo, b.grupo);
    EXPECT_EQ(a.prof, b.prof);
    EXPECT_EQ(a.aula, b.aula);
    EXPECT_EQ(a.posicion, b.posicion);
    EXPECT_EQ(a.siguiente, b.siguiente);
    EXPECT_EQ(a.duracion, b.duracion);
  }
};

TEST_F(SolucionSeparada, EveryOldLayoutOfTheSolutionLoadsItsSessionsAndFreeTexts) {
  for (const char vs : std::string("4589ABCDOEG")) {
    SCOPED_TRACE(std::string("solution version ") + vs);
    Escuela();
    const Foto antes = Sesiones_();
    // Solution layout "O" has no data version of its own here and is paired with a "G" data file;
    // the others use the same letter for both.
    const char v = vs == 'O' ? 'G' : vs;
    Escribir3(v, vs, "IES.DAT", "IES.R01", "IES.T01");
    OtroModelo();
    ui_.mensajes.clear();
    ASSERT_EQ(LeerArchivoDatos(Ruta("IES.DAT").string()), 1);
    // The data file alone brings no solution; it has to be loaded first, because the separate
    // file's sessions refer to its lines.
    EXPECT_EQ(SolucionCargada, 0);
    ASSERT_EQ(LeerSolucionAntigua(Ruta("IES.R01").string()), 1)
        << (ui_.mensajes.empty() ? "" : ui_.mensajes[0].texto);
    EXPECT_TRUE(ui_.mensajes.empty());
    EXPECT_EQ(SolucionCargada, 1);
    EXPECT_EQ(SolucionModificada, 0);
    EXPECT_EQ(SesionesAlDia, 0);
    EXPECT_EQ(ClavesPendientes, 1);
    Igual(Sesiones_(), antes);
    EXPECT_EQ(Sesiones[UltimaSesion].Posicion, -1);  // 255 before "9"
    for (int32_t i = 0; i <= UltimaSesion; ++i) {
      const TSesion& s = Sesiones[i];
      if (s.Posicion < 0) continue;
      // A grid cell holds the number of the session that occupies it. The teacher is checked one
      // position later, as a session lasts at least the two halves of an hour.
      EXPECT_EQ(Ocupacion(&Grupos[s.Grupo])[s.Posicion], i);
      EXPECT_EQ(Ocupacion(&Profes[s.Prof])[s.Posicion + 1], i);
      EXPECT_EQ(Ocupacion(&Aulas[s.Aula])[s.Posicion], i);
    }
    EXPECT_EQ(plat::Win1252AUtf8(Txt(NotasSolucion, 1200)), "Solución de año");
    ASSERT_EQ(NumTextosLibres, 2);
    EXPECT_EQ(TextosLibres[1].Posicion, 22);
    EXPECT_EQ(TextosLibres[1].Prof, 1);
    EXPECT_EQ(TextosLibres[1].Grupo, NINGUNO);
    EXPECT_EQ(TextosLibres[1].Aula, 1);
    EXPECT_EQ(plat::Win1252AUtf8(Txt(TextosLibres[1].Lineas[0])), "Reunión 1");
    TearDown();
    SetUp();
  }
}

TEST_F(SolucionSeparada, ThePickedFileMustShareTheTimetablesNameAndBeginItsExtensionWithR) {
  const struct {
    const char* elegido;
    const char* mensaje;
  } casos[] = {
      {"/d/IES.R01", ""},
      {"/d/ies.r01", ""},
      {"/otra/Ies.R99", ""},
      {"/d/IES.S01", "La primera letra de la extensión debe ser 'R'"},
      {"/d/IES", "La primera letra de la extensión debe ser 'R'"},
      {"/d/OTRO.R01", "El nombre del fichero 'solución', debe ser el mismo que el del fichero "
                      "'datos'."},
  };
  // An empty message means accepted. The folder and the case of the letters do not count, so
  // "/otra/Ies.R99" goes with "/d/IES.DAT", but a missing extension is refused like a wrong one.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.elegido);
    EXPECT_EQ(plat::Win1252AUtf8(ComprobarNombreSolucion(c.elegido, "/d/IES.DAT")), c.mensaje);
  }
}

TEST_F(SolucionSeparada, OldReaderEdgeCases) {
  // A classroom that takes one lesson at a time, asked for two.
  Escuela();
  // Looks for one placed session of each line that is alone in its ring, so that moving it drags
  // no other session along.
  int32_t a = -1, b = -1;
  for (int32_t i = 0; i < UltimaSesion; ++i) {
    const TSesion& s = Sesiones[i];
    if (s.Siguiente != i || s.Posicion < 0) continue;
    if (s.Linea == 0 && a < 0) a = i;
    if (s.Linea == 1 && b < 0) b = i;
  }
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // The session with the lower number is taken first and keeps the place, so the expectations
  // depend on the order of the indices and not on which line each belongs to.
  const int32_t primera = std::min(a, b), segunda = std::max(a, b);
  // Group and teacher of the two lines differ, so after this move the classroom is the only thing
  // they compete for.
  Sesiones[b].Aula = 0;
  Sesiones[b].Posicion = Sesiones[a].Posicion;
  const int32_t donde = Sesiones[a].Posicion;
  // The last session runs past the end of the week.
  Sesiones[UltimaSesion].Posicion = PosicionesEnUso() - 1;
  // The last argument is empty, so no free-text file lies beside the solution.
  Escribir3('E', 'E', "IES.DAT", "IES.R01", "");
  OtroModelo();
  ASSERT_EQ(LeerArchivoDatos(Ruta("IES.DAT").string()), 1);
  ASSERT_EQ(LeerSolucionAntigua(Ruta("IES.R01").string()), 1);
  EXPECT_EQ(Sesiones[primera].Posicion, donde);
  EXPECT_EQ(Sesiones[segunda].Posicion, -1);
  // Losing the classroom undoes the whole placement: the group and teacher grids must be free
  // again, where -1 marks a free cell.
  EXPECT_EQ(Ocupacion(&Grupos[Sesiones[segunda].Grupo])[donde], -1);
  EXPECT_EQ(Ocupacion(&Profes[Sesiones[segunda].Prof])[donde], -1);
  EXPECT_EQ(Ocupacion(&Aulas[0])[donde], primera);
  EXPECT_EQ(Sesiones[UltimaSesion].Posicion, -1);
  for (int p = 0; p < PosicionesSemana; ++p)
    EXPECT_NE(Ocupacion(&Grupos[Sesiones[UltimaSesion].Grupo])[p], UltimaSesion);
  // No free-text file: no free texts.
  EXPECT_EQ(NumTextosLibres, 0);
}

TEST_F(SolucionSeparada, ADamagedSolutionIsRefusedAndTheLoadedOneKept) {
  Escuela();
  Escribir3('E', 'E', "IES.DAT", "IES.R01", "IES.T01");
  const std::string sol = antiguo::Solucion('E');
  const std::string txt = antiguo::TextosSolucion('E');
  // The header is the 13-character word, a space, the last session's number from 14 on and another
  // space; the records start after it.
  const std::size_t registros = sol.find(' ', 14) + 1;
  OtroModelo();
  ASSERT_EQ(LeerArchivoDatos(Ruta("IES.DAT").string()), 1);
  ASSERT_EQ(LeerSolucionAntigua(Ruta("IES.R01").string()), 1);
  const Foto cargada = Sesiones_();
  // Replaces just the number, leaving the word and the records untouched.
  const auto conUltima = [&](const std::string& valor) {
    return sol.substr(0, 14) + valor + sol.substr(sol.find(' ', 14));
  };
  const auto conEnlace = [&](int valor) {
    std::string s = sol;
    // Overwrites the two-byte link found 100 bytes into the records. 500 lies beyond the sessions
    // of this school, while 1 is a valid session that another link already names, so the rings no
    // longer close.
    bytes::PonerI16(s, registros + 100, valor);
    return s;
  };
  std::string textoFuera = txt;
  // The first field after the free texts' header is the position of the first text.
  bytes::PonerI16(textoFuera, txt.find(' ', 14) + 1, 400);
  struct Caso {
    const char* nombre;
    std::string solucion, textos;
    FalloArchivo fallo;
  };
  // Two cases damage only the free texts: the sessions are sound there, yet the solution has to be
  // refused as a whole.
  const std::vector<Caso> casos = {
      {"cut in the sessions", sol.substr(0, registros + 200), txt, FalloArchivo::Danado},
      {"without its note", sol.substr(0, sol.size() - 10), txt, FalloArchivo::Danado},
      {"a ring link out of range", conEnlace(500), txt, FalloArchivo::Danado},
      {"two links to one session", conEnlace(1), txt, FalloArchivo::Danado},
      {"20000 as its last session", conUltima("20000"), txt, FalloArchivo::NoCabe},
      {"-1 as its last session", conUltima("-1"), txt, FalloArchivo::Danado},
      {"version 3", "TALVEX-V3" + sol.substr(9), txt, FalloArchivo::Incompatible},
      {"a foreign header", "OTRO" + sol, txt, FalloArchivo::Incompatible},
      {"free texts cut short", sol, txt.substr(0, txt.size() - 20), FalloArchivo::Danado},
      {"a free text outside every week", sol, textoFuera, FalloArchivo::Danado},
  };
  // The good solution is loaded once before the loop and not again, so what one refused file left
  // behind would also fail the cases after it.
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Escribir(Ruta("IES.R01"), c.solucion);
    Escribir(Ruta("IES.T01"), c.textos);
    ui_.mensajes.clear();
    EXPECT_EQ(LeerSolucionAntigua(Ruta("IES.R01").string()), 0);
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_EQ(ui_.mensajes[0].titulo, "Atención");
    Igual(Sesiones_(), cargada);
    EXPECT_EQ(NumTextosLibres, 2);
    EXPECT_EQ(SolucionCargada, 1);
    // Called on the bytes directly, since the load from disk returns 0 without saying which fault
    // it was.
    EXPECT_EQ(CargarSolucionAntigua(c.solucion, c.textos, true).fallo, c.fallo);
  }
}

#ifdef MORBELAN_BENCH
TEST_F(SolucionSeparada, BenchReadsEveryVersionAndTheSolutionBesideAnOldOne) {
  Escuela();
  const int32_t sesiones = UltimaSesion + 1;
  Escribir3('D', 'D', "IES.DAT", "IES.R01", "IES.T01");
  Escribir(Ruta("NUEVO.DAT"), antiguo::ArchivoHS('M'));
  // Runs the bench program through the shell with its output sent to files, then returns the exit
  // code and what it printed; a process that did not exit normally gives -1. The paths stand in
  // single quotes so that spaces do not split them.
  const auto correr = [this](const std::string& entrada) {
    const std::string orden = std::string(MORBELAN_BENCH) + " archivo --in '" +
                              Ruta(entrada).string() + "' --out '" + Ruta("B.DAT").string() +
                              "' >'" + Ruta("salida").string() + "' 2>'" +
                              Ruta("errores").string() + "'";
    const int estado = std::system(orden.c_str());
    std::string salida;
    plat::LeerArchivo(Ruta("salida"), salida);
    return std::make_pair(WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, salida);
  };
  auto [estado, json] = correr("IES.DAT");
  ASSERT_EQ(estado, 0);
  // The data file of version "D" holds no sessions, so this count can come only from the solution
  // beside it.
  EXPECT_NE(json.find("\"sessions\":" + std::to_string(sesiones) + ",\"version\":\"D\"}"),
            std::string::npos)
      << json;
  std::string escrito;
  plat::LeerArchivo(Ruta("B.DAT"), escrito);
  EXPECT_EQ(escrito.rfind("TALVEX-VV.00E ", 0), 0u);
  // Assigns to the names bound above. The "M" file carries its sessions itself and has no solution
  // file beside it.
  std::tie(estado, json) = correr("NUEVO.DAT");
  ASSERT_EQ(estado, 0);
  EXPECT_NE(json.find(",\"version\":\"M\"}"), std::string::npos) << json;
}
#endif

}  // namespace

}  // namespace prueba_antiguo
