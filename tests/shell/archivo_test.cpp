// The timetable file: the product's writer against a test-side writer that
// lays every field at its documented offset, round trips through the
// reader, the checks that refuse damaged files without touching the model,
// the atomic write, the companion comment file and the recent files.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "storage/Historia.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "model/EscuelaEscrita.h"
#include "tests/SesionesApiladas.h"
#include "tests/TempDir.h"
#include "tests/Puesto.h"
#include "tests/shell/EscritorDat.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_archivo {

namespace {

namespace fs = std::filesystem;
using namespace escuela;
using bytes::I32;
using bytes::PonerI16;
using bytes::PonerI32;

// Everything the file carries, part by part: f(part, bytes, size) for each
// stretch of the model, a part's stretches in order.
template <class F>
void Partes(F&& f) {
  // Whole arrays go in up to their capacity, not up to their counts, so a stray write into a free
  // record shows up as a difference too.
  f("nomasig", NomAsig, sizeof(TNomAsig) * MaxNomAsig);
  f("grupos", Grupos, sizeof(TEntidad) * MaxGrupos);
  f("profes", Profes, sizeof(TEntidad) * MaxProfes);
  f("aulas", Aulas, sizeof(TEntidad) * MaxAulas);
  f("lineas", LineasAsig, sizeof(TLineaAsig) * MaxLineas);
  f("asigprof", FilasAsigProf, sizeof(TAsigProf) * MaxAsigProf);
  f("depart", LineasDepart, sizeof(TLineaDepart) * MaxLineasDepart);
  f("conciertos", Conciertos, sizeof(TConcierto) * MaxConciertos);
  // Sessions go in only up to UltimaSesion, so this part changes length with the number of
  // sessions. DiferenciaConElModelo therefore compares sizes as well as bytes.
  f("sesiones", Sesiones, sizeof(TSesion) * (UltimaSesion + 1));
  f("textos", TextosLibres, sizeof(TTextoLibre) * MaxTextosLibres);
  f("comentarios", Comentarios, sizeof(TComentario) * MaxComentarios);
  // Both notes share one part: bytes 0 to 1199 are NotasDatos and 1200 to 2399 NotasSolucion. A
  // reported offset of 1205 is byte 5 of the second.
  f("notas", NotasDatos, 1200);
  f("notas", NotasSolucion, 1200);
  // The order teachers, groups, classrooms fixes the offsets inside the part, and a test below
  // computes one from it. A layer has 280 cells, room for the largest week the reader takes: 7
  // days x 20 hours x 2 half hours.
  f("ocupacion", OcupacionProfes, sizeof(int32_t) * MaxProfes * NumMarcos * 280);
  f("ocupacion", OcupacionGrupos, sizeof(int32_t) * MaxGrupos * NumMarcos * 280);
  f("ocupacion", OcupacionAulas, sizeof(int32_t) * MaxAulas * CapasAula * 280);
  for (int n = 0; n < MaxConexiones; ++n) {
    const TConexion& c = Conexiones[n];
    // Sixteen bytes are read from ColorFondo on, and eight from Filas, so these fields must stay
    // next to each other in TConexion. A field put between them would shift what is compared.
    f("conexiones", &c.ColorFondo, 4 * 4);
    f("conexiones", &c.Filas, 8);
    // The cells themselves are taken, not the address, so a matrix allocated anew with equal cells
    // compares equal. There is one row more than Filas says: Filas 2 with 30 columns gives 3 x 30
    // = 90 cells. A connection without a matrix adds nothing here.
    if (const TCeldaConexion* m = MatrizDe(Conexiones[n]))
      f("conexiones", m, sizeof(TCeldaConexion) * (c.Filas + 1) * c.Columnas);
  }
  // The loose counters and options are gathered in a local array, so the pointer passed to f is
  // good only during the call; f has to use or copy the bytes at once.
  const int32_t semana[] = {NumDias, NumHoras, Cortes[0], Cortes[1], Cortes[2], Cortes[3],
                            Cortes[4], Cortes[5], MaxHorasDia, MinHorasDia, MediasHoras,
                            SesionesEnMitad, UsarPrGrAs, UsarProfIndet, UsarAulaIndet,
                            UsarAulasAlter, UsarConexFlex, UsarMacrosPref, UsarMarcos,
                            UsarNombresAsig, UsarConcierto, NoNuevosNombres, NumNomAsig,
                            NumGrupos, NumProfes, NumAulas, NumLineas, NumAsigProf,
                            NumLineasDepart, NumConciertos, NumTextosLibres, UltimaSesion};
  f("semana", semana, sizeof semana);
}

using Fotografia = std::map<std::string, std::string>;

// The model's bytes, part by part.
Fotografia Foto() {
  // A first walk only adds up the sizes, so the second can append into strings reserved once. The
  // model must not change between the two walks.
  std::map<std::string, std::size_t> tamanos;
  Partes([&](const char* parte, const void*, std::size_t n) { tamanos[parte] += n; });
  Fotografia f;
  for (const auto& [parte, n] : tamanos) f[parte].reserve(n);
  Partes([&](const char* parte, const void* p, std::size_t n) {
    f[parte].append(static_cast<const char*>(p), n);
  });
  return f;
}

// The first part and offset where the model now differs from a photo, for a
// readable failure; "" when it is the same. The model is compared where it
// stands: a second copy of its tens of megabytes for every check made the
// damaged-file cases slow.
std::string DiferenciaConElModelo(const Fotografia& antes) {
  // Bytes walked so far in each part. During the walk it gives the offset of the current stretch
  // inside the photo; at the end it holds the part's full size in the model.
  std::map<std::string, std::size_t> tamanos;
  std::string parteDistinta;
  std::size_t byte = 0;
  Partes([&](const char* parte, const void* p, std::size_t n) {
    std::size_t& desde = tamanos[parte];
    if (parteDistinta.empty()) {
      const std::string& x = antes.at(parte);
      const char* y = static_cast<const char*>(p);
      // How much of this stretch the photo still covers, zero once the photo has run out. With a
      // photo of 1040 bytes and a stretch of 1144 it is 1040, and being less than 1144 that is
      // already a difference.
      const std::size_t comunes = desde < x.size() ? std::min(n, x.size() - desde) : 0;
      if (comunes < n || (comunes > 0 && std::memcmp(x.data() + desde, y, comunes) != 0)) {
        // memcmp only tells that the bytes differ; this finds where. If the common bytes are all
        // equal, i stops at the photo's end, which is then the reported offset.
        std::size_t i = 0;
        while (i < comunes && x[desde + i] == y[i]) ++i;
        parteDistinta = parte;
        byte = desde + i;
      }
    }
    // Advanced even after a difference was found: the message quotes the part's full size in the
    // model, so the walk has to finish counting.
    desde += n;
  });
  // Here every stretch agreed with the photo, but the photo may go on longer, as when the model
  // now has fewer sessions. The difference then lies where the shorter of the two ends.
  if (parteDistinta.empty())
    for (const auto& [parte, x] : antes)
      if (tamanos.at(parte) != x.size()) {
        parteDistinta = parte;
        byte = std::min(tamanos.at(parte), x.size());
        break;
      }
  if (parteDistinta.empty()) return "";
  return parteDistinta + " at byte " + std::to_string(byte) + " (sizes " +
         std::to_string(antes.at(parteDistinta).size()) + ", " +
         std::to_string(tamanos.at(parteDistinta)) + ")";
}

// Gives "" for equal strings. When one is the beginning of the other, they differ at the shorter
// length: "abc" against "abcd" gives "byte 3 of 3 / 4".
std::string PrimeraDiferencia(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return "";
  return "byte " + std::to_string(i) + " of " + std::to_string(a.size()) + " / " +
         std::to_string(b.size());
}

// The result of the read is not reported, so a caller notices a failure only through the contents
// it gets.
std::string Leer(const fs::path& p) {
  std::string s;
  plat::LeerArchivo(p, s);
  return s;
}

// A fatal assertion leaves only the function it stands in: if the write fails, the test is marked
// failed but its next lines still run.
void Escribir(const fs::path& p, const std::string& s) { ASSERT_TRUE(plat::EscribirArchivo(p, s)); }

// The model lives in globals, so each test starts and ends by putting them back. The fixture
// shares its name with the test-side writer, which is why that one is called as dat::Archivo.
class Archivo : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tables must exist before anything below touches them. When this assertion fails, gtest
    // skips the test body but still runs TearDown.
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    CargarTitulosMensaje();
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    PeriodosPorDefecto();
    // Several tests take an empty slot in the recent files as proof that a refused or copied file
    // was not listed, which holds only if the list starts empty.
    ArchivoDatos.clear();
    std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
    DatosCargados = SolucionCargada = DatosModificados = SolucionModificada = 0;
    ClavesPendientes = SesionesAlDia = 0;
  }
  void TearDown() override {
    LiberarTrabajoNumerar();
    LiberarMemoria();
    std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
    // The options are globals that a loaded file or the building of sessions can switch on; left
    // set, they would change the next test's timetable.
    MediasHoras = SesionesEnMitad = UsarPrGrAs = UsarProfIndet = UsarAulaIndet = UsarAulasAlter =
        UsarConexFlex = UsarMacrosPref = UsarMarcos = UsarNombresAsig = UsarConcierto =
            NoNuevosNombres = 0;
    for (int32_t& c : Cortes) c = 0;
    DatosCargados = SolucionCargada = DatosModificados = SolucionModificada = 0;
    ClavesPendientes = SesionesAlDia = 0;
    ArchivoDatos.clear();
  }

  static void Construir() {
    ASSERT_TRUE(ApilarSesiones());
  }

  // Places the ring of `s` at the first whole-hour slot that takes it.
  static int32_t Colocar(int32_t s) {
    // Positions count half hours, so whole hours start on even ones and the step is 2. PonerSesion
    // answers 1 when the ring was placed; if no slot takes it the result is -1, which callers
    // assert against.
    for (int32_t p = 0; p < PosicionesEnUso(); p += 2)
      if (PonerSesion(s, p) == 1) return p;
    return -1;
  }

  // Five days of six hours: names, groups, teachers and classrooms with
  // every kind of field filled, a two-hour subject, alternative classrooms,
  // a connection with a placeholder, an undetermined teacher, a teacher
  // assignment, a department line, a concert type, free texts, comments and
  // notes; every ring but the last placed, one of them fixed and marked.
  void EscuelaCompleta() {
    // 5 days x 6 hours x 2 half hours give the 60 positions, 0 to 59, that later tests count with.
    NumDias = 5;
    NumHoras = 6;
    Cortes[0] = 3;
    MaxHorasDia = 5;
    MinHorasDia = 1;
    NoNuevosNombres = UsarNombresAsig = UsarConcierto = UsarPrGrAs = UsarMacrosPref = 1;
    // Each subject gets its own background, and the font the complement of that same value before
    // it steps on: MAT has 0x102030 and 0xEFDFCF, LEN 0x102031 and 0xEFDFCE. A record stored in
    // the wrong place is thus noticed.
    int32_t color = 0x00102030;
    for (const char* a : {"MAT", "LEN", "REL", "ETI", "ALT"}) {
      TNomAsig& n = NomAsig[escuela::Asig(a, 3)];
      // The last two bytes are above 0x7F, so a conversion of the text on its way to or from the
      // file would show as a difference.
      plat::CopiarCampo(n.Nombre, std::string("Asignatura ") + a + " \xE1\xF1");
      plat::CopiarCampo(n.Abrev8, std::string(a) + "-LARGA");
      plat::CopiarCampo(n.DeNivel, "ESO");
      plat::CopiarCampo(n.DeCurso, "1");
      n.ColorFondo = color;
      n.EstiloFondo = 3;
      n.ColorFuente = color++ ^ 0xFFFFFF;
    }
    for (const char* g : {"1A", "1B", "1C"}) {
      TEntidad& e = Grupos[Grupo(g)];
      plat::CopiarCampo(e.G.Turno, "M");
      plat::CopiarCampo(e.G.Nivel, "ESO");
      plat::CopiarCampo(e.G.Curso, "1");
      // Pointer arithmetic: it skips the course digit, so "1A" leaves "A" for the group's letter.
      plat::CopiarCampo(e.G.Grupo, g + 1);
      plat::CopiarCampo(e.G.Tutor, "ANA");
      plat::CopiarCampo(e.Descrip, "Primero");
      e.MaxAlum = 28;
    }
    for (const char* p : {"ANA", "BEA", "P1", "P2", "P3"}) {
      TEntidad& e = Profes[Prof(p)];
      plat::CopiarCampo(e.Nombre, std::string("Profesora ") + p);
      plat::CopiarCampo(e.Depart, "CIENCIAS");
      plat::CopiarCampo(e.Email, std::string(p) + "@example.org");
      e.MinHDia = 1;
    }
    // Records are numbered in the order they were created, so index 1 is BEA here. The fixed
    // indices used further down depend on the order of these loops.
    plat::CopiarCampo(Profes[1].CodPref, "Lp01");
    Profes[1].Marcas[3] = 'p';
    Profes[1].Marcas[4] = 'x';
    for (const char* a : {"A1", "A2", "LAB"}) {
      TEntidad& e = Aulas[Aula(a)];
      plat::CopiarCampo(e.Nombre, std::string("Aula ") + a);
      plat::CopiarCampo(e.Edificio, "B");
      e.MaxAlum = 30;
    }
    std::memset(Aulas[0].Marcas, '2', PosicionesSemana);  // holds two lessons at once

    // The order of these calls gives the line numbers used below: 0 is MAT 1A, 1 is LEN 1B, 5 is
    // MAT 1C. The two texts are the weekly hours and the lesson lengths: "4" and "22" make two
    // lessons of two hours.
    Linea("MAT", "1A", "ANA", {"A1"}, "4", "22");
    Linea("LEN", "1B", "BEA", {"A1", "A2"}, "2", "11");
    Linea("REL", "1A", "P1", {}, "2", "2", 5, "2");
    Linea("ETI", "1B", "P2", {}, "2", "2", 5, "2");
    Linea("ALT", "1C", "P3", {}, "1", "1", 5, "1");
    Linea("MAT", "1C", "*", {"LAB"}, "2", "11").NAlum = 20;
    plat::CopiarCampo(LineasAsig[0].CodPref, "Lx02");
    LineasAsig[0].Marcas[7] = 'x';
    // The same code as the concert type filled in below, so that the line refers to one that
    // exists.
    plat::CopiarCampo(LineasAsig[1].CConcierto, "C1");
    LineasAsig[1].Marca = 1;

    TAsigProf& f = FilasAsigProf[0];
    // A row is in use only while its Id equals its own index; the reader frees a row whose Id says
    // otherwise, as a later test shows.
    f.Id = 0;
    f.IdAsig = 0;
    plat::CopiarCampo(f.Asig, "MAT");
    plat::CopiarCampo(f.Nivel, "ESO");
    plat::CopiarCampo(f.Curso, "1");
    f.IdProf[0] = 0;
    plat::CopiarCampo(f.Prof[0], "ANA");
    f.NGr[0] = 1;
    NumAsigProf = 1;

    TLineaDepart& d = LineasDepart[0];
    d.Id = 0;
    plat::CopiarCampo(d.Depart, "CIENCIAS");
    d.IdAsig = 0;
    plat::CopiarCampo(d.Asig, "MAT");
    plat::CopiarCampo(d.Nivel, "ESO");
    plat::CopiarCampo(d.Curso, "1");
    plat::CopiarCampo(d.NHoras, "4");
    plat::CopiarCampo(d.Sesi, "22");
    d.NGrupos = 2;
    // Two groups of four hours each: 2 x 4 = 8.
    d.THoras = 8;
    plat::CopiarCampo(d.Gr[0], "1A 1B");
    NumLineasDepart = 1;

    Conciertos[0].Id = 0;
    plat::CopiarCampo(Conciertos[0].CodConc, "C1");
    plat::CopiarCampo(Conciertos[0].DescConc, "Concierto uno");
    NumConciertos = 1;

    // Sessions are built from the lines, so every line has to be in place by now. The two
    // assertions after it hold because LEN 1B names two classrooms and MAT 1C has "*" for a
    // teacher; nothing in this function sets those options.
    Construir();
    ASSERT_EQ(UsarAulasAlter, 1);
    ASSERT_EQ(UsarProfIndet, 1);
    for (int32_t s = 0; s <= UltimaSesion; ++s) {
      if (Sesiones[s].Linea == 1) Sesiones[s].AulaElegida = 0;  // shares A1 with MAT
      // MAT 1C gets teacher 0, the one named in the assignment row for MAT, so the recount below
      // finds one group taken there. Both choices are made before placing, because they decide
      // whose cells the session occupies.
      if (Sesiones[s].Linea == 5) Sesiones[s].ProfElegido = 0;
    }
    // The ring of the last session stays out of the timetable on purpose, to give the tests an
    // unplaced session whose index they know.
    const int32_t sinColocar = UltimaSesion;
    // Placing one session places its whole ring, so the other members no longer stand at -1 when
    // the loop reaches them and are skipped.
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Posicion == -1 && !MismaConexion(s, sinColocar)) {
        ASSERT_GE(Colocar(s), 0) << s;
      }
    // AnotarProfIndeterminado adds to these counts session by session, so they must be zero before
    // the walk over all sessions or groups would count twice.
    for (int r = 0; r < MaxAsigProf; ++r) std::memset(FilasAsigProf[r].GruposTomados, 0, 10);
    for (int32_t s = 0; s <= UltimaSesion; ++s) AnotarProfIndeterminado(s);
    ASSERT_EQ(FilasAsigProf[0].GruposTomados[0], 1);
    // 3 is the pair of bits, fixed and marked, that the file keeps. They are set only on placed
    // sessions, since the reader clears them on unplaced ones.
    for (int32_t s = 0; s <= UltimaSesion; ++s)
      if (Sesiones[s].Linea == 0 && Sesiones[s].Posicion >= 0) Sesiones[s].Flags = 3;

    // Positions 20, 22 and 24, one for each of the first three teachers. Only the last names a
    // classroom, so both an empty and a filled reference pass through the file.
    for (int i = 0; i < 3; ++i) {
      TTextoLibre& t = TextosLibres[i];
      t.Posicion = static_cast<int16_t>(20 + 2 * i);
      t.Prof = i;
      t.Grupo = NINGUNO;
      t.Aula = i == 2 ? 2 : NINGUNO;
      plat::CopiarCampo(t.Lineas[0], "REUNION " + std::to_string(i));
      plat::CopiarCampo(t.Lineas[3], "Sala");
    }
    const struct {
      const TEntidad* arr;
      int32_t i;
      const char* texto;
    } comentarios[] = {{Profes, 0, "Tutora de 1A"}, {Grupos, 1, "Grupo bilingüe"},
                       {Aulas, 2, "Laboratorio con gas"}};
    for (const auto& c : comentarios) {
      // The buffer is a global reused for each comment. Clearing it first keeps the tail of an
      // earlier text out of the record, where the comparison of whole records would see it.
      std::memset(BufferComentario, 0, TamComentario);
      // The source is UTF-8 while the model keeps Windows-1252, so the u with diaeresis, two bytes
      // here, must become one.
      plat::CopiarCampo(BufferComentario, TamComentario, plat::Utf8AWin1252(c.texto));
      ASSERT_EQ(GuardarComentario(c.arr, c.i), 1);
    }
    plat::CopiarCampo(NotasDatos, 1200, "Datos del curso");
    plat::CopiarCampo(NotasSolucion, 1200, plat::Utf8AWin1252("Primera solución"));
    NumTextosLibres = 3;
    ClavesPendientes = 0;
  }

  // Resets the model to another small timetable, so that a load is seen to
  // replace it and a refused load to keep it.
  static void OtroModelo() {
    InicializarDatos();
    InicializarSolucion(1);
    // A week of 6 x 7 instead of 5 x 6, so a load that failed to restore the header values would
    // show in the "semana" part.
    NumDias = 6;
    NumHoras = 7;
    escuela::Asig("FIS");
    Prof("ZOE");
    NumTextosLibres = 0;
  }

  fs::path Ruta(const std::string& nombre) const { return dir_ / nombre; }

  // Takes the place of the screen: messages pile up in mensajes, which tests clear or index, and
  // answers to questions are given beforehand with Responder.
  plat::UiDePrueba ui_;
  TempDir dir_;
};

// The image of the current model with one header value changed.
std::string ConCabecera(const std::string& imagen, int indice, const std::string& valor) {
  // The blocks are located in the image as given. The new value may be longer or shorter than the
  // old one, so everything after the header is copied from the old offset, not from one in the
  // result.
  const dat::Bloques b = dat::Situar(imagen);
  std::vector<std::string> palabras;
  std::size_t p = 0;
  // The signature and thirty integers. Runs of blanks are skipped when reading and become a single
  // blank when the header is put together again.
  for (int i = 0; i < 31; ++i) {
    while (imagen[p] == ' ') ++p;
    const std::size_t inicio = p;
    while (imagen[p] != ' ') ++p;
    palabras.push_back(imagen.substr(inicio, p - inicio));
  }
  // indice counts the integers from 0, and the 1 steps over the signature. Index 0 with "8" turns
  // "TALVEX-VV.00E 5 6" into "TALVEX-VV.00E 8 6".
  palabras[indice + 1] = valor;
  std::string s = palabras[0];
  for (int i = 1; i <= 30; ++i) s += " " + palabras[i];
  // b.cabecera already lies past the blank that closes the header, so that blank is written back
  // here.
  return s + " " + imagen.substr(b.cabecera);
}

// An exact-sized heap copy: a read past its end is caught by the sanitizer.
struct Exacto {
  // An empty image still gets one byte, so the pointer is never null, while n stays 0 and the view
  // shows nothing of it.
  explicit Exacto(std::string_view s) : p(new char[s.size() ? s.size() : 1]), n(s.size()) {
    std::memcpy(p.get(), s.data(), n);
  }
  // The view points into this object's memory, so the object must outlive it. A temporary used
  // inside a single call is enough, as it lasts until the full expression ends.
  std::string_view vista() const { return {p.get(), n}; }
  std::unique_ptr<char[]> p;
  std::size_t n;
};

}  // namespace

// ---------------------------------------------------------------- writer and round trip

TEST_F(Archivo, ProductWriterLaysTheBytesOfTheTestWriter) {
  EscuelaCompleta();
  const std::string producto = ImagenArchivoDatos();
  const std::string prueba = dat::Archivo();
  // Two writers that share no layout code must agree on every byte; a round trip alone would miss
  // an error made alike by the product's writer and its reader.
  EXPECT_EQ(PrimeraDiferencia(producto, prueba), "");
  // Read off the school above: 5 days, 6 hours, 5 subject names, 3 groups, 5 teachers, 3
  // classrooms and 6 lines, followed by further integers.
  EXPECT_EQ(producto.rfind("TALVEX-VV.00E 5 6 5 3 5 3 6 1 ", 0), 0u) << producto.substr(0, 80);
}

// The comparison the checks below rely on finds one changed byte, in the
// middle of a part made of several stretches, and at a part's end.
TEST_F(Archivo, TheModelComparisonFindsOneChangedByte) {
  EscuelaCompleta();
  const auto antes = Foto();
  EXPECT_EQ(DiferenciaConElModelo(antes), "");
  const std::size_t ocupacion = antes.at("ocupacion").size();
  // The classrooms come third in the part, after the teachers' and the groups' cells, so byte 5 of
  // OcupacionAulas lies this many bytes further on.
  const std::size_t previos = sizeof(int32_t) * (MaxProfes + MaxGrupos) * NumMarcos * 280;
  reinterpret_cast<char*>(OcupacionAulas)[5] ^= 1;
  EXPECT_EQ(DiferenciaConElModelo(antes), "ocupacion at byte " + std::to_string(previos + 5) +
                                              " (sizes " + std::to_string(ocupacion) + ", " +
                                              std::to_string(ocupacion) + ")");
  // The same XOR again restores the byte, so the next check sees one difference and not two.
  reinterpret_cast<char*>(OcupacionAulas)[5] ^= 1;
  const std::size_t notas = antes.at("notas").size();
  // The very last byte of the part, offset 2399 of 2400, which a comparison one byte short would
  // miss.
  NotasSolucion[1199] ^= 1;
  EXPECT_EQ(DiferenciaConElModelo(antes), "notas at byte " + std::to_string(notas - 1) +
                                              " (sizes " + std::to_string(notas) + ", " +
                                              std::to_string(notas) + ")");
  NotasSolucion[1199] ^= 1;
  EXPECT_EQ(DiferenciaConElModelo(antes), "");
}

TEST_F(Archivo, SaveAndLoadGiveBackTheSameTimetable) {
  EscuelaCompleta();
  const auto antes = Foto();
  ArchivoDatos = Ruta("IES.DAT").string();
  DatosModificados = SolucionModificada = 1;
  ASSERT_EQ(SalvarArchivoDatos(), 1);
  EXPECT_EQ(DatosModificados, 0);
  EXPECT_EQ(SolucionModificada, 0);
  EXPECT_TRUE(fs::exists(Ruta("IES.CFG")));  // the settings beside it
  // Slot 4 holds the newest of the recent files.
  EXPECT_EQ(plat::TextoCampo(HistoriaArchivos[4]), ArchivoDatos);
  EXPECT_EQ(PrimeraDiferencia(Leer(ArchivoDatos), dat::Archivo()), "");
  EXPECT_EQ(DiferenciaConElModelo(antes), "");  // saving changed nothing

  OtroModelo();
  // Emptied so that the name found after the load can only have come from the load itself.
  ArchivoDatos.clear();
  ASSERT_EQ(LeerArchivoDatos(Ruta("IES.DAT").string()), 1);
  EXPECT_TRUE(ui_.mensajes.empty());
  EXPECT_EQ(DiferenciaConElModelo(antes), "");
  EXPECT_EQ(ArchivoDatos, Ruta("IES.DAT").string());
  EXPECT_EQ(VersionArchivo, 'V');
  EXPECT_EQ(DatosCargados, 1);
  EXPECT_EQ(SolucionCargada, 1);
  EXPECT_EQ(SesionesAlDia, 0);
  EXPECT_EQ(ClavesPendientes, 1);
  EXPECT_EQ(plat::TextoCampo(DirDatos), dir_.ruta().string());
  EXPECT_EQ(ui_.nivelReloj, 0);
}

TEST_F(Archivo, FilesOfTheTestWriterLoad) {
  EscuelaCompleta();
  const auto antes = Foto();
  const std::string imagen = dat::Archivo();
  OtroModelo();
  // Loads from memory, with no file and no messages; the reason for a refusal comes back in the
  // result.
  const ResultadoArchivo r = CargarImagenArchivoDatos(imagen);
  ASSERT_TRUE(r) << r.detalle;
  EXPECT_EQ(DiferenciaConElModelo(antes), "");
  // The classroom that holds two lessons at once got its second layer back.
  bool segundaCapa = false;
  // Each layer of a classroom has PosicionesSemana cells, so the second lesson held at position p
  // stands at PosicionesSemana + p. A free cell is negative.
  for (int p = 0; p < 60; ++p) segundaCapa |= Ocupacion(&Aulas[0])[PosicionesSemana + p] >= 0;
  EXPECT_TRUE(segundaCapa);
}

// Religion for 1A and ethics for 1B taught at once in connection 7, a week
// of five days of six hours; `lecciones` their lessons' lengths.
bool ReligionYEtica(const char* horas, const char* lecciones) {
  NumDias = 5;
  NumHoras = 6;
  escuela::Asig("REL");
  escuela::Asig("ETI");
  Grupo("1A");
  Grupo("1B");
  Prof("P1");
  Prof("P2");
  Linea("REL", "1A", "P1", {}, horas, lecciones, 7, lecciones);
  Linea("ETI", "1B", "P2", {}, horas, lecciones, 7, lecciones);
  return Resolver() == 1;
}

TEST_F(Archivo, ConnectionMatrixIsStoredTrimmedAndExpandedAgain) {
  ASSERT_TRUE(ReligionYEtica("5", "11111"));
  // One column for each hour of the week, 5 x 6, while half hours are off.
  ASSERT_EQ(Conexiones[7].Columnas, 30);
  const int32_t filas = Conexiones[7].Filas;
  ASSERT_GT(filas, 0);
  // A copy, because the load below replaces the matrix and the pointer would no longer lead to
  // these cells.
  std::vector<TCeldaConexion> celdas(MatrizDe(Conexiones[7]),
                                     MatrizDe(Conexiones[7]) + (filas + 1) * 30);

  const std::string imagen = ImagenArchivoDatos();
  const dat::Bloques b = dat::Situar(imagen);
  // Each connection has a 32-byte record with its rows at byte 24 and its columns at byte 28. The
  // file says 5 where the model has 30 columns, and each row is stored as 5 + 1 = 6 cells of 24
  // bytes. With Filas 1 the block measures 24 x 2 x 6 = 288 bytes.
  EXPECT_EQ(I32(imagen, b.conexiones + 32 * 7 + 24), filas);
  EXPECT_EQ(I32(imagen, b.conexiones + 32 * 7 + 28), 5);
  EXPECT_EQ(b.notasDatos - b.matrices, 24u * (filas + 1) * 6);  // runs of 6 cells
  // The trimming concerns the image only; writing it must leave the model's matrix at full width.
  EXPECT_EQ(Conexiones[7].Columnas, 30);

  OtroModelo();
  ASSERT_TRUE(CargarImagenArchivoDatos(imagen));
  EXPECT_EQ(Conexiones[7].Columnas, 30);
  EXPECT_EQ(Conexiones[7].Filas, filas);
  ASSERT_NE(MatrizDe(Conexiones[7]), nullptr);
  EXPECT_EQ(std::memcmp(MatrizDe(Conexiones[7]), celdas.data(),
                        celdas.size() * sizeof(TCeldaConexion)),
            0);
}

// A lesson split in the timetable has its matrix cells follow it, and a
// rebuild from the lines lays them out whole again: the image without the
// sessions, which tells whether the data changed, reads both the same, while
// a cell given to another line still reads as a change.
TEST_F(Archivo, CellsFollowingTheirSessionsLeaveTheDataImageAlone) {
  ASSERT_TRUE(ReligionYEtica("3", "21"));
  ASSERT_GT(Conexiones[7].Filas, 0);
  TCeldaConexion* m = MatrizDe(Conexiones[7]);
  ASSERT_NE(m, nullptr);
  // "21" puts the two-hour lesson first, so cells 0 and 1 belong together: width 2 in the first,
  // place 1 in the second. The cases below rely on this start.
  ASSERT_EQ(m[0].AnchoLeccion, 2);
  ASSERT_EQ(m[1].PosLeccion, 1);
  const std::vector<TCeldaConexion> celdas(m, m + 2);
  // With false the image leaves out the sessions, and two such images are compared to tell whether
  // the data changed.
  const std::string datos = ImagenArchivoDatos(false);
  const std::string completa = ImagenArchivoDatos();
  // Each case alters at most the first two cells, which is all that is restored afterwards. esDato
  // tells whether the change has to count as a change of the data.
  const struct {
    const char* que;
    void (*cambio)(TCeldaConexion*);
    bool esDato;
  } casos[] = {
      {"the lesson split: each cell a lesson of its own",
       [](TCeldaConexion* c) {
         for (int k = 0; k < 2; ++k) c[k].PosLeccion = 0, c[k].AnchoLeccion = 1;
       },
       false},
      {"where the session stands, and which it is", [](TCeldaConexion* c) { c[0].Fijada = 12, c[0].Reservado = 3; },
       false},
      {"the first cell given to no line", [](TCeldaConexion* c) { c[0].Linea = NINGUNO; }, true},
      {"the lesson's length", [](TCeldaConexion* c) { c[1].Duracion = 1; }, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.que);
    c.cambio(m);
    EXPECT_EQ(ImagenArchivoDatos(false) != datos, c.esDato);
    // What the file keeps is every cell as it stands.
    EXPECT_NE(ImagenArchivoDatos(), completa);
    std::copy(celdas.begin(), celdas.end(), m);
    // Confirms that the cells were fully put back, so the next case starts from the same matrix.
    EXPECT_EQ(ImagenArchivoDatos(), completa);
  }
}

// ---------------------------------------------------------------- header words, versions and edge cases

TEST_F(Archivo, HeaderWordsAndVersions) {
  EscuelaCompleta();
  const std::string imagen = ImagenArchivoDatos();
  const auto antes = Foto();
  const struct {
    const char* palabra;
    FalloArchivo fallo;
  } casos[] = {
      {"talvex-vv.00e", FalloArchivo::Ninguno},
      {"TALVEX-VW.00E", FalloArchivo::Ninguno},  // a later letter: current layouts
      {"TALVEX-VU.00E", FalloArchivo::Ninguno},
      {"TALVEX-VT.00E", FalloArchivo::Ninguno},
      {"TALVEX-V1.00E", FalloArchivo::Incompatible},
      {"TALVEX-X", FalloArchivo::Incompatible},
      {"TALVEZ-VV.00E", FalloArchivo::Incompatible},
      {"TALVEX-VV.00E-UNA-PALABRA-DEMASIADO-LARGA", FalloArchivo::Incompatible},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.palabra);
    // The signature "TALVEX-VV.00E" has 13 characters. Some of the words put in its place have
    // another length, which moves every later offset, so the reader has to find the blocks from
    // the words of the header.
    const std::string datos = c.palabra + imagen.substr(13);
    EXPECT_EQ(ComprobarImagenArchivoDatos(datos).fallo, c.fallo);
    const std::string ruta = Ruta("V.DAT").string();
    Escribir(ruta, datos);
    ui_.mensajes.clear();
    const int leido = LeerArchivoDatos(ruta);
    EXPECT_EQ(leido, c.fallo == FalloArchivo::Ninguno ? 1 : 0);
    if (leido) {
      EXPECT_EQ(std::string(CabeceraArchivo), c.palabra);
      // The letter at index 8 is the version, kept as written: the lower-case signature is
      // accepted and gives 'v'.
      EXPECT_EQ(VersionArchivo, c.palabra[8]);
      // One photo serves all cases, because an accepted load puts back this same timetable and a
      // refused one leaves it alone.
      EXPECT_EQ(DiferenciaConElModelo(antes), "");
    } else {
      ASSERT_EQ(ui_.mensajes.size(), 1u);
      EXPECT_EQ(ui_.mensajes[0].titulo, "Atención");
    }
  }
  Escribir(Ruta("1.DAT"), "TALVEX-V1.00E" + imagen.substr(13));
  EXPECT_EQ(LeerArchivoDatos(Ruta("1.DAT").string()), 0);
  // The file refused is named.
  EXPECT_EQ(ui_.mensajes.back().texto, "Archivo incompatible. (" + Ruta("1.DAT").string() + ")");
}

// An older file checked against the current layouts alone is named, with
// what to do to use it: opening converts it, and saving writes the current
// layout.
TEST_F(Archivo, AnOlderVersionCheckedSaysHowToUseIt) {
  EscuelaCompleta();
  const std::string datos = "TALVEX-V9.00E" + ImagenArchivoDatos().substr(13);
  ImagenComprobada imagen;
  // This form of the check takes an ImagenComprobada to fill and accepts the current layouts
  // alone. It tells VersionAntigua for version 9 from Incompatible, the answer a version 1 file
  // gets above.
  const ResultadoArchivo r = ComprobarImagenArchivoDatos(datos, imagen);
  ASSERT_EQ(r.fallo, FalloArchivo::VersionAntigua);
  const std::string ruta = Ruta("VIEJO.DAT").string();
  // The text comes in Windows-1252 and is turned into UTF-8 to compare with the literals of this
  // source.
  EXPECT_EQ(plat::Win1252AUtf8(TextoFalloArchivo(r, ruta)),
            "El archivo " + ruta +
                " es de una versión anterior (9): ábralo y sálvelo con esta versión para usarlo "
                "aquí.");
}

TEST_F(Archivo, CountsAboveCapacityDoNotFitAndChangeNothing) {
  EscuelaCompleta();
  const std::string imagen = ImagenArchivoDatos();
  const auto antes = Foto();
  // The loaded flag and the file name are not part of the photo, so they get values of their own
  // here and are compared separately after each refusal.
  DatosCargados = 1;
  ArchivoDatos = "/previo/IES.DAT";
  const struct {
    int indice;
    const char* valor;
  } casos[] = {{2, "4001"}, {3, "1001"}, {6, "10001"}, {8, "20000"}, {9, "3001"},
               {26, "1001"}, {27, "101"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.indice);
    // Capacity has to be judged before size: these images do not hold the bytes for the larger
    // counts either, and judged by size they would be called damaged. 10001 lines do not fit,
    // while the 9000 of a case further down fit the model but not the file.
    Escribir(Ruta("G.DAT"), ConCabecera(imagen, c.indice, c.valor));
    ui_.mensajes.clear();
    EXPECT_EQ(LeerArchivoDatos(Ruta("G.DAT").string()), 0);
    ASSERT_EQ(ui_.mensajes.size(), 1u);
    EXPECT_EQ(ui_.mensajes[0].texto, "Este archivo no cabe en la memoria.");
    EXPECT_EQ(DiferenciaConElModelo(antes), "");
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(ArchivoDatos, "/previo/IES.DAT");
  }
}

TEST_F(Archivo, SavingAsAnonimoAsksFirst) {
  EscuelaCompleta();
  ArchivoDatos = Ruta("ANONIMO.DAT").string();
  DatosModificados = 1;
  // The answer has to be queued before the call, because the question is asked and answered inside
  // the save.
  ui_.Responder(plat::IDNO);
  EXPECT_EQ(SalvarArchivoDatos(), 0);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].titulo, "Advertencia");
  EXPECT_EQ(ui_.mensajes[0].flags, plat::MB_YESNO | plat::MB_ICONQUESTION);
  // Answering no leaves no file and keeps the modified flag, so the work still counts as unsaved.
  EXPECT_FALSE(fs::exists(ArchivoDatos));
  EXPECT_EQ(DatosModificados, 1);

  ui_.Responder(plat::IDYES);
  EXPECT_EQ(SalvarArchivoDatos(), 1);
  EXPECT_TRUE(fs::exists(ArchivoDatos));
  EXPECT_EQ(DatosModificados, 0);
}

TEST_F(Archivo, FreeTextsInUseAreStoredCompactAndCounted) {
  NumDias = 5;
  NumHoras = 6;
  Prof("ANA");
  // Slots 1, 3 and 4 stay free between those in use. Each text carries its slot number as position
  // and in its wording, so it can be recognised after moving.
  for (int i : {0, 2, 5}) {
    TextosLibres[i].Posicion = static_cast<int16_t>(i);
    TextosLibres[i].Prof = 0;
    TextosLibres[i].Grupo = TextosLibres[i].Aula = NINGUNO;
    plat::CopiarCampo(TextosLibres[i].Lineas[0], "T" + std::to_string(i));
  }
  // Six, as index 5 is the last in use: before the save the count covers the gaps too.
  NumTextosLibres = 6;
  ArchivoDatos = Ruta("T.DAT").string();
  ASSERT_EQ(SalvarArchivoDatos(), 1);
  EXPECT_EQ(NumTextosLibres, 3);  // recounted
  const std::string imagen = Leer(ArchivoDatos);
  // Index 9 of the header is the count of free texts. Writing "3" over it leaves the image as it
  // was, so it already said 3.
  EXPECT_TRUE(ConCabecera(imagen, 9, "3") == imagen);

  OtroModelo();
  ASSERT_EQ(LeerArchivoDatos(ArchivoDatos), 1);
  EXPECT_EQ(NumTextosLibres, 3);
  const int esperado[] = {0, 2, 5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TextosLibres[i].Posicion, esperado[i]);
    EXPECT_EQ(plat::TextoCampo(TextosLibres[i].Lineas[0]), "T" + std::to_string(esperado[i]));
  }
  // The slots past the three loaded texts must be free, which Posicion -1 marks.
  for (int i = 3; i < MaxTextosLibres; ++i) EXPECT_EQ(TextosLibres[i].Posicion, -1) << i;
}

TEST_F(Archivo, SessionFlagsKeepFixedAndMarkedOnly) {
  EscuelaCompleta();
  int32_t s = 0;
  while (Sesiones[s].Posicion < 0) ++s;
  // 7 sets one bit beyond fixed and marked; the file keeps 7 & 3 = 3.
  Sesiones[s].Flags = 7;
  const std::string imagen = ImagenArchivoDatos();
  EXPECT_EQ(Sesiones[s].Flags, 7);  // the image alone changes nothing
  // A session record takes 104 bytes, with the flags at byte 56, the ring link at 52 and the
  // position at 60.
  EXPECT_EQ(imagen[dat::Situar(imagen).sesiones + 104 * s + 56], 3);
  ArchivoDatos = Ruta("F.DAT").string();
  ASSERT_EQ(SalvarArchivoDatos(), 1);
  // Unlike building the image, saving also writes the reduced flags back into the model, so that
  // model and file agree.
  EXPECT_EQ(Sesiones[s].Flags, 3);
  OtroModelo();
  ASSERT_EQ(LeerArchivoDatos(ArchivoDatos), 1);
  EXPECT_EQ(Sesiones[s].Flags, 3);
}

TEST_F(Archivo, SessionStartingAtTheEndOfTheWeekLoadsUnplaced) {
  EscuelaCompleta();
  // EscuelaCompleta leaves the ring of the last session unplaced, so no other cell depends on the
  // position forged here.
  const int32_t s = UltimaSesion;  // unplaced, alone in its ring or not
  std::string imagen = ImagenArchivoDatos();
  const std::size_t o = dat::Situar(imagen).sesiones + 104 * s;
  PonerI32(imagen, o + 60, 60);  // NumDias x NumHoras x 2
  imagen[o + 56] = 3;
  ASSERT_TRUE(CargarImagenArchivoDatos(imagen));
  EXPECT_EQ(Sesiones[s].Posicion, -1);
  EXPECT_EQ(Sesiones[s].Flags, 0);  // unplaced: neither fixed nor marked
  // Every position of every layer is searched, past the 60 in use too: position 60 is a real cell
  // of the table and must not have been filled.
  for (int p = 0; p < PosicionesSemana; ++p)
    for (int l = 0; l < CapasAula; ++l) ASSERT_NE(Ocupacion(&Aulas[0])[l * 280 + p], s);
  // Opening then saving settles the file: a second round trip writes the
  // same bytes as the first.
  const std::string primera = ImagenArchivoDatos();
  ASSERT_TRUE(CargarImagenArchivoDatos(primera));
  EXPECT_EQ(PrimeraDiferencia(primera, ImagenArchivoDatos()), "");
}

// One ring of as many sessions as the model holds, all in one classroom
// through one whole day: every member shares the first one's cells. Loading
// it walked the ring again for every member and every cell.
TEST_F(Archivo, OneLongRingInOneClassroomLoadsWhole) {
  NumDias = 5;
  NumHoras = 6;
  Aula("A1");
  Aula("A2");
  Linea("MAT", "1A", "ANA", {"A1"}, "1", "1");
  Linea("LEN", "1B", "BEA", {"A1"}, "1", "1");
  Construir();
  // Both sessions serve as patterns and are copied before the loop below overwrites their slots.
  const TSesion otra = Sesiones[1];
  TSesion modelo = Sesiones[0];
  modelo.Posicion = 0;
  // Twelve half hours, the whole first day: positions 0 to 11.
  modelo.Duracion = 12;
  modelo.Flags = SES_FIJA;
  // One slot is kept back for the lesson of another ring, so ring and stranger together fill the
  // model to MaxSesiones.
  const int32_t n = MaxSesiones - 1;
  for (int32_t i = 0; i < n; ++i) {
    Sesiones[i] = modelo;
    // The remainder closes the ring: session n - 1 links back to 0.
    Sesiones[i].Siguiente = (i + 1) % n;
  }
  // A lesson of another ring at the same slot of the same one-lesson
  // classroom does not fit there.
  Sesiones[n] = otra;
  Sesiones[n].Siguiente = n;
  // Position 4 falls inside the ring's 0 to 11, in the same classroom.
  Sesiones[n].Posicion = 4;
  Sesiones[n].Duracion = 2;
  UltimaSesion = n;
  const std::string imagen = ImagenArchivoDatos();
  OtroModelo();
  ASSERT_TRUE(CargarImagenArchivoDatos(imagen));
  ASSERT_EQ(UltimaSesion, n);
  for (int32_t i = 0; i < n; ++i) {
    ASSERT_EQ(Sesiones[i].Posicion, 0) << i;
    ASSERT_EQ(Sesiones[i].Flags, SES_FIJA) << i;
  }
  const int32_t* aula = Ocupacion(&Aulas[0]);
  for (int p = 0; p < 12; ++p) {
    // The ring's first session stands in the cells for all of its members, and the second layer
    // stays empty since the ring takes one place.
    EXPECT_EQ(aula[p], 0) << p;
    EXPECT_EQ(aula[PosicionesSemana + p], VACIO) << p;
  }
  EXPECT_EQ(aula[12], VACIO);
  // The lesson that does not fit is taken out of the timetable and loses its flags, but its record
  // stays and the load succeeds.
  EXPECT_EQ(Sesiones[n].Posicion, -1);
  EXPECT_EQ(Sesiones[n].Flags, 0);
}

// With time frameworks on, a ring whose two lessons share a one-lesson
// classroom at one hour takes one place there, as the rebuild counts it:
// it loads placed, not taken out as over the room's capacity.
TEST_F(Archivo, ARingSharingAClassroomLoadsPlacedWithTimeFrameworks) {
  NumDias = 5;
  NumHoras = 6;
  Aula("A1");
  Linea("MAT", "1A", "ANA", {"A1"}, "1", "1");
  Linea("LEN", "1B", "BEA", {"A1"}, "1", "1");
  Construir();
  ASSERT_EQ(UltimaSesion, 1);
  for (int32_t i : {0, 1}) {
    // 1 - i links 0 to 1 and 1 to 0, joining the two lessons, each built from its own line, into
    // one ring.
    Sesiones[i].Siguiente = 1 - i;
    Sesiones[i].Posicion = 4;
  }
  UsarMarcos = 1;
  const std::string imagen = ImagenArchivoDatos();
  OtroModelo();
  ASSERT_TRUE(CargarImagenArchivoDatos(imagen));
  ASSERT_EQ(UsarMarcos, 1);
  EXPECT_EQ(Sesiones[0].Posicion, 4);
  EXPECT_EQ(Sesiones[1].Posicion, 4);
  // The shared hour is held once, under the ring's first session.
  EXPECT_EQ(Ocupacion(&Aulas[0])[4], 0);
}

TEST_F(Archivo, PlacedSessionInAProhibitedClassroomIsRemovedWhileLoading) {
  EscuelaCompleta();
  // A placed lesson of MAT 1A in classroom A1 (line 0, a ring of two units).
  int32_t s = 0;
  while (!(Sesiones[s].Linea == 0 && Sesiones[s].Posicion >= 0)) ++s;
  const int32_t p = Sesiones[s].Posicion;
  // The mark is set after the lesson was placed, so the image carries a contradiction that only
  // the load resolves.
  Aulas[0].Marcas[p] = 'z';
  ASSERT_TRUE(CargarImagenArchivoDatos(ImagenArchivoDatos()));
  const int32_t otra = Sesiones[s].Siguiente;
  EXPECT_EQ(Sesiones[s].Posicion, -1);
  EXPECT_EQ(Sesiones[otra].Posicion, -1);  // the whole ring
  EXPECT_EQ(Sesiones[s].Flags, 0);
  // The cells of group, teacher and classroom have to be freed together; one left behind would
  // block the hour for a lesson no longer there.
  for (int q = 0; q < 60; ++q) {
    EXPECT_NE(Ocupacion(&Grupos[0])[q], s);
    EXPECT_NE(Ocupacion(&Profes[0])[q], otra);
    EXPECT_NE(Ocupacion(&Aulas[0])[q], s);
  }
}

TEST_F(Archivo, LinesSwitchOnTheOptionsTheyNeed) {
  EscuelaCompleta();
  // The header is now written with these options off, so they can only come back on from what the
  // lines and records hold.
  UsarAulasAlter = UsarAulaIndet = UsarProfIndet = UsarMacrosPref = 0;
  ASSERT_TRUE(CargarImagenArchivoDatos(ImagenArchivoDatos()));
  EXPECT_EQ(UsarAulasAlter, 1);  // LEN 1B names A1 and A2
  EXPECT_EQ(UsarAulaIndet, 1);
  // With two possible classrooms the line has no single one, which INDETERMINADO stands for.
  EXPECT_EQ(LineasAsig[1].IdAula, INDETERMINADO);
  EXPECT_EQ(UsarProfIndet, 1);  // MAT 1C "*"
  EXPECT_EQ(UsarMacrosPref, 1);
  EXPECT_EQ(MediasHoras, 0);
}

TEST_F(Archivo, HalfSignInALineSwitchesHalfHoursOnAndWidensTheMatrices) {
  NumDias = 5;
  NumHoras = 6;
  escuela::Asig("REL");
  escuela::Asig("ETI");
  Grupo("1A");
  Grupo("1B");
  Linea("REL", "1A", "", {}, "2", "11", 3, "11");
  Linea("ETI", "1B", "", {}, "2", "11", 3, "11");
  ASSERT_EQ(Resolver(), 1);
  std::string imagen = ImagenArchivoDatos();
  // A line typed "1½" after the matrices were built.
  const std::size_t o = dat::Situar(imagen).lineas;
  // Overwrites the hours of the first line, at byte 125 of its record, with a 1 and the half sign,
  // 0xBD in Windows-1252.
  bytes::PonerTexto(imagen, o + 125, "1\xBD", 4);
  OtroModelo();
  ASSERT_TRUE(CargarImagenArchivoDatos(imagen));
  EXPECT_EQ(MediasHoras, 1);
  // 5 x 6 x 2: one column for each half hour, although the matrix was stored from a width of 30.
  EXPECT_EQ(Conexiones[3].Columnas, 60);
  ASSERT_NE(CeldaConexion(3, 0, 1), nullptr);
  EXPECT_EQ(CeldaConexion(3, 0, 1)->Linea, 0);
  EXPECT_EQ(CeldaConexion(3, 1, 0)->Linea, 1);  // rows start at r x 60
}

TEST_F(Archivo, CountsOfAssignmentsDepartmentLinesAndConcertsAreRecounted) {
  EscuelaCompleta();
  std::string imagen = ImagenArchivoDatos();
  const dat::Bloques b = dat::Situar(imagen);
  // An assignment whose id is not its own index becomes free; a department
  // line without a department too.
  PonerI32(imagen, b.asigProf, 7);
  // The first byte of the department's name, so the name becomes empty while the rest of the
  // record stays filled.
  imagen[b.depart + 5] = '\0';
  ASSERT_TRUE(CargarImagenArchivoDatos(imagen));
  EXPECT_EQ(NumAsigProf, 0);
  EXPECT_EQ(FilasAsigProf[0].Id, NINGUNO);
  EXPECT_EQ(FilasAsigProf[0].IdProf[0], NINGUNO);
  EXPECT_EQ(NumLineasDepart, 0);
  EXPECT_EQ(LineasDepart[0].Id, NINGUNO);
  EXPECT_EQ(NumConciertos, 1);
}

// ---------------------------------------------------------------- damaged files

struct CasoDano {
  // Becomes the last part of the test's name, so gtest needs it unique and made of letters, digits
  // and underscores.
  const char* nombre;
  // Spoils the image in place. The blocks were located before the damage and give the offsets of
  // the sound image.
  std::function<void(std::string&, const dat::Bloques&)> danar;
  FalloArchivo fallo;
};

// gtest finds this through the parameter's namespace and prints the case's name in place of the
// object's raw bytes.
void PrintTo(const CasoDano& c, std::ostream* os) { *os << c.nombre; }

// Joins the fixture with the case as parameter: every case gets its own SetUp and TearDown, and so
// a fresh model.
class Danos : public Archivo, public ::testing::WithParamInterface<CasoDano> {};

TEST_P(Danos, AreRefusedWithAClearMessageAndTheModelKept) {
  EscuelaCompleta();
  std::string imagen = ImagenArchivoDatos();
  // Located before the damage, since a spoiled header could no longer be followed to the blocks.
  const dat::Bloques b = dat::Situar(imagen);
  GetParam().danar(imagen, b);
  DatosCargados = 1;
  ArchivoDatos = "/previo/IES.DAT";
  const auto antes = Foto();
  // Held for both calls below, which only get a view of it.
  const Exacto exacto(imagen);
  EXPECT_EQ(ComprobarImagenArchivoDatos(exacto.vista()).fallo, GetParam().fallo);
  EXPECT_EQ(CargarImagenArchivoDatos(exacto.vista()).fallo, GetParam().fallo);
  EXPECT_EQ(DiferenciaConElModelo(antes), "");

  Escribir(Ruta("D.DAT"), imagen);
  EXPECT_EQ(LeerArchivoDatos(Ruta("D.DAT").string()), 0);
  EXPECT_EQ(DiferenciaConElModelo(antes), "");
  EXPECT_EQ(DatosCargados, 1);
  EXPECT_EQ(ArchivoDatos, "/previo/IES.DAT");
  EXPECT_EQ(plat::TextoCampo(HistoriaArchivos[4]), "");  // not listed
  // One message only: the two calls on the image report through their result, and the one that
  // reads the file tells the user.
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].titulo, "Atención");
  // Only the damaged-file text is searched for the name; the text for a file that does not fit is
  // a fixed sentence without one.
  if (GetParam().fallo == FalloArchivo::Danado) {
    EXPECT_NE(ui_.mensajes[0].texto.find("D.DAT"), std::string::npos) << ui_.mensajes[0].texto;
  }
}

// n must not exceed the length, as resize would then add zeros instead of cutting.
void Cortar(std::string& s, std::size_t n) { s.resize(n); }

std::string Cab(const std::string& s, int i, const char* v) { return ConCabecera(s, i, v); }

// Three answers are told apart: an empty file has no signature and is incompatible, 4001 subject
// names do not fit, and the rest is damaged. Many cases stand right at a limit: blocks cut one
// byte short, 8 days against 7, 21 hours against 20.
INSTANTIATE_TEST_SUITE_P(
    Archivo, Danos,
    ::testing::Values(
        CasoDano{"Empty", [](std::string& s, auto&) { s.clear(); }, FalloArchivo::Incompatible},
        CasoDano{"HeaderCutInItsIntegers", [](std::string& s, auto&) { Cortar(s, 30); },
                 FalloArchivo::Danado},
        CasoDano{"HeaderWithoutItsBlank",
                 [](std::string& s, const dat::Bloques& b) { Cortar(s, b.cabecera - 1); },
                 FalloArchivo::Danado},
        CasoDano{"NothingAfterTheHeader",
                 [](std::string& s, const dat::Bloques& b) { Cortar(s, b.cabecera); },
                 FalloArchivo::Danado},
        CasoDano{"CutInTheSubjectNames",
                 [](std::string& s, const dat::Bloques& b) { Cortar(s, b.grupos - 1); },
                 FalloArchivo::Danado},
        CasoDano{"CutInTheClassrooms",
                 [](std::string& s, const dat::Bloques& b) { Cortar(s, b.lineas - 1); },
                 FalloArchivo::Danado},
        CasoDano{"CutInTheConnections",
                 [](std::string& s, const dat::Bloques& b) { Cortar(s, b.conexiones + 100); },
                 FalloArchivo::Danado},
        CasoDano{"CutInTheMatrices",
                 [](std::string& s, const dat::Bloques& b) { Cortar(s, b.notasDatos - 1); },
                 FalloArchivo::Danado},
        CasoDano{"CutInTheSessions",
                 [](std::string& s, const dat::Bloques& b) { Cortar(s, b.notasSolucion - 50); },
                 FalloArchivo::Danado},
        CasoDano{"CutInTheFreeTexts",
                 [](std::string& s, const dat::Bloques& b) { Cortar(s, b.comentarios - 1); },
                 FalloArchivo::Danado},
        CasoDano{"CutInTheComments",
                 [](std::string& s, const dat::Bloques& b) { Cortar(s, b.fin - 1); },
                 FalloArchivo::Danado},
        CasoDano{"MissingInteger", [](std::string& s, auto&) { s = Cab(s, 12, "x"); },
                 FalloArchivo::Danado},
        CasoDano{"IntegerTooLarge", [](std::string& s, auto&) { s = Cab(s, 0, "99999999999"); },
                 FalloArchivo::Danado},
        CasoDano{"NoDays", [](std::string& s, auto&) { s = Cab(s, 0, "0"); }, FalloArchivo::Danado},
        CasoDano{"EightDays", [](std::string& s, auto&) { s = Cab(s, 0, "8"); },
                 FalloArchivo::Danado},
        CasoDano{"TwentyOneHours", [](std::string& s, auto&) { s = Cab(s, 1, "21"); },
                 FalloArchivo::Danado},
        CasoDano{"CutAboveTwenty", [](std::string& s, auto&) { s = Cab(s, 12, "21"); },
                 FalloArchivo::Danado},
        CasoDano{"NegativeCut", [](std::string& s, auto&) { s = Cab(s, 10, "-1"); },
                 FalloArchivo::Danado},
        CasoDano{"MaximumHoursAboveTwenty", [](std::string& s, auto&) { s = Cab(s, 16, "21"); },
                 FalloArchivo::Danado},
        CasoDano{"NegativeCount", [](std::string& s, auto&) { s = Cab(s, 4, "-1"); },
                 FalloArchivo::Danado},
        CasoDano{"CountsMoreThanTheFileHolds", [](std::string& s, auto&) { s = Cab(s, 6, "9000"); },
                 FalloArchivo::Danado},
        CasoDano{"SubjectIdOutOfRange",
                 [](std::string& s, const dat::Bloques& b) { PonerI32(s, b.nomAsig + 136, 4000); },
                 FalloArchivo::Danado},
        CasoDano{"TeacherIdNegative",
                 [](std::string& s, const dat::Bloques& b) { PonerI32(s, b.profes, -2); },
                 FalloArchivo::Danado},
        CasoDano{"LineGroupOutOfRange",
                 [](std::string& s, const dat::Bloques& b) { PonerI32(s, b.lineas + 108, 1000); },
                 FalloArchivo::Danado},
        CasoDano{"MatrixWiderThanTheWeek",
                 [](std::string& s, const dat::Bloques& b) {
                   // One more than the 5 x 6 = 30 hours of the week.
                   PonerI32(s, b.conexiones + 32 * 5 + 28, 31);
                 },
                 FalloArchivo::Danado},
        CasoDano{"MatrixWithNegativeRows",
                 [](std::string& s, const dat::Bloques& b) {
                   PonerI32(s, b.conexiones + 32 * 9 + 24, -1);
                 },
                 FalloArchivo::Danado},
        CasoDano{"MatrixWithTooManyRows",
                 [](std::string& s, const dat::Bloques& b) {
                   // 101 rows are more than a matrix may have. The columns get a valid 1, so that
                   // it is the row count that is out of range.
                   PonerI32(s, b.conexiones + 32 * 9 + 24, 101);
                   PonerI32(s, b.conexiones + 32 * 9 + 28, 1);
                 },
                 FalloArchivo::Danado},
        CasoDano{"MatrixCellNamesNoLine",
                 [](std::string& s, const dat::Bloques& b) { PonerI32(s, b.matrices, 10000); },
                 FalloArchivo::Danado},
        CasoDano{"RingLinkPastTheLastSession",
                 [](std::string& s, const dat::Bloques& b) {
                   // The sessions end where the notes of the solution begin, so the block's size
                   // over 104 gives their number and one less the last index. With 1040 bytes that
                   // is 10 sessions, the last of them 9, and the link is set to 10.
                   const int32_t ultima = (b.notasSolucion - b.sesiones) / 104 - 1;
                   PonerI32(s, b.sesiones + 52, ultima + 1);
                 },
                 FalloArchivo::Danado},
        CasoDano{"RingThatDoesNotComeBack",
                 [](std::string& s, const dat::Bloques& b) {
                   // Session 1 joins the ring of session 0 without leaving its own.
                   PonerI32(s, b.sesiones + 104 + 52, I32(s, b.sesiones + 52));
                 },
                 FalloArchivo::Danado},
        CasoDano{"SessionGroupOutOfRange",
                 [](std::string& s, const dat::Bloques& b) { PonerI32(s, b.sesiones + 8, 5000); },
                 FalloArchivo::Danado},
        CasoDano{"SessionChosenClassroomNegative",
                 [](std::string& s, const dat::Bloques& b) { PonerI32(s, b.sesiones + 28, -7); },
                 FalloArchivo::Danado},
        CasoDano{"SessionFrameworkTwo",
                 [](std::string& s, const dat::Bloques& b) { s[b.sesiones + 100] = 2; },
                 FalloArchivo::Danado},
        CasoDano{"FreeTextOutsideEveryWeek",
                 [](std::string& s, const dat::Bloques& b) { PonerI16(s, b.textos, 300); },
                 FalloArchivo::Danado},
        CasoDano{"FreeTextTeacherOutOfRange",
                 [](std::string& s, const dat::Bloques& b) { PonerI32(s, b.textos + 4, 1000); },
                 FalloArchivo::Danado},
        CasoDano{"TooManySubjectNames", [](std::string& s, auto&) { s = Cab(s, 2, "4001"); },
                 FalloArchivo::NoCabe}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Archivo, EndingAfterTheFreeTextsOrWithExtraBytesIsAccepted) {
  EscuelaCompleta();
  const std::string imagen = ImagenArchivoDatos();
  const dat::Bloques b = dat::Situar(imagen);
  ASSERT_EQ(b.fin, imagen.size());
  // The comments block may be absent as a whole, but a cut inside it is refused by a case above.
  // The copy is exact so that a reader looking for comments past the end is caught.
  EXPECT_TRUE(ComprobarImagenArchivoDatos(Exacto(imagen.substr(0, b.comentarios)).vista()));
  EXPECT_TRUE(ComprobarImagenArchivoDatos(imagen + "extra"));
}

TEST_F(Archivo, FileThatCannotBeOpenedChangesNothing) {
  EscuelaCompleta();
  const auto antes = Foto();
  ArchivoDatos = "/previo/IES.DAT";
  EXPECT_EQ(LeerArchivoDatos(Ruta("NOEXISTE.DAT").string()), 0);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto, "Imposible abrir archivo.");
  EXPECT_EQ(ui_.mensajes[0].flags, plat::MB_OK | plat::MB_ICONERROR);
  EXPECT_EQ(DiferenciaConElModelo(antes), "");
  EXPECT_EQ(ArchivoDatos, "/previo/IES.DAT");
}

TEST_F(Archivo, UnterminatedTextsAreCutToTheirFields) {
  EscuelaCompleta();
  std::string imagen = ImagenArchivoDatos();
  const dat::Bloques b = dat::Situar(imagen);
  // The field has 11 bytes, and filling them all leaves no terminator. The reader must put one in
  // the last, which leaves 10 letters; the 300 bytes of the comment leave 299 likewise.
  std::memset(imagen.data() + b.nomAsig + 85, 'Q', 11);  // ABREV with no terminator
  std::memset(imagen.data() + b.comentarios + 8, 'C', 300);
  ASSERT_TRUE(CargarImagenArchivoDatos(imagen));
  EXPECT_EQ(plat::TextoCampo(NomAsig[0].Abrev), std::string(10, 'Q'));
  EXPECT_EQ(std::strlen(NomAsig[0].Abrev), 10u);
  EXPECT_EQ(std::strlen(Comentarios[0].Texto), 299u);
}

// ---------------------------------------------------------------- writing safely

TEST_F(Archivo, AFailedWriteKeepsThePreviousFileAndTheFlags) {
  EscuelaCompleta();
  ArchivoDatos = Ruta("IES.DAT").string();
  // A first save that succeeds, so there is an earlier file and its settings to be kept. The note
  // changed afterwards makes the second image differ from the first.
  ASSERT_EQ(SalvarArchivoDatos(), 1);
  const std::string previo = Leer(ArchivoDatos);
  const std::string cfg = Leer(Ruta("IES.CFG"));
  plat::CopiarCampo(NotasDatos, 1200, "Cambiado");
  DatosModificados = SolucionModificada = 1;
  // The good save listed the file; with the list emptied, an entry found later could only come
  // from the failed one.
  std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);

  // A file-size limit below the file's size makes the write fail midway.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit antes{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
  rlimit limite = antes;
  // Only the soft limit goes down, since an ordinary process cannot raise the hard one again. With
  // SIGXFSZ ignored, a write past 4096 bytes returns an error instead of ending the process.
  limite.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  const int escrito = SalvarArchivoDatos();
  // Put back before the expectations, because the limit holds for the whole process and would also
  // stop other files it writes.
  setrlimit(RLIMIT_FSIZE, &antes);

  EXPECT_EQ(escrito, 0);
  EXPECT_TRUE(Leer(ArchivoDatos) == previo);
  EXPECT_TRUE(Leer(Ruta("IES.CFG")) == cfg);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(SolucionModificada, 1);
  EXPECT_EQ(plat::TextoCampo(HistoriaArchivos[4]), "");
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("IES.DAT"), std::string::npos);
  EXPECT_EQ(ui_.mensajes[0].titulo, "Atención");
  int ficheros = 0;
  // Counts what is in the folder: IES.DAT and IES.CFG make the expected 2, and a leftover
  // temporary would make 3.
  for (const auto& e : fs::directory_iterator(dir_.ruta())) (void)e, ++ficheros;
  EXPECT_EQ(ficheros, 2);  // no temporary left behind

  // A folder that does not exist.
  EXPECT_EQ(SalvarArchivoDatos((dir_ / "none" / "IES.DAT").string()), 0);
  EXPECT_EQ(ui_.mensajes.size(), 2u);
  EXPECT_EQ(DatosModificados, 1);

  // A file the user made read-only is refused with the system's reason.
  ASSERT_EQ(::chmod(ArchivoDatos.c_str(), 0444), 0);
  EXPECT_EQ(SalvarArchivoDatos(), 0);
  ASSERT_EQ(ui_.mensajes.size(), 3u);
  EXPECT_EQ(ui_.mensajes[2].texto, "No se ha podido salvar el archivo " + ArchivoDatos +
                                       ": no tiene permiso para ello. El archivo anterior se conserva.");
  EXPECT_TRUE(Leer(ArchivoDatos) == previo);
  EXPECT_EQ(DatosModificados, 1);
}

// A copy (autosave, saved state, end of a run) is no save of the user's own
// file: the modified flags stay, so leaving still asks.
TEST_F(Archivo, SavingACopyKeepsTheCurrentFileCurrent) {
  EscuelaCompleta();
  ArchivoDatos = Ruta("IES.DAT").string();
  DatosModificados = 1;
  SolucionModificada = 1;
  // Given a path of its own, the save writes there and leaves alone what belongs to ArchivoDatos:
  // its settings file, its place among the recent files and the modified flags.
  ASSERT_EQ(SalvarArchivoDatos(Ruta("RESPALDO.DAT").string()), 1);
  EXPECT_TRUE(fs::exists(Ruta("RESPALDO.DAT")));
  EXPECT_FALSE(fs::exists(Ruta("IES.DAT")));
  EXPECT_FALSE(fs::exists(Ruta("IES.CFG")));
  EXPECT_EQ(plat::TextoCampo(HistoriaArchivos[4]), "");
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(SolucionModificada, 1);
  EXPECT_EQ(ArchivoDatos, Ruta("IES.DAT").string());
}

// ---------------------------------------------------------------- companion comments and tables

class Companero : public Archivo {
 protected:
  // A companion file: 14 bytes of head, then 316-byte records.
  static std::string Kom(std::initializer_list<std::tuple<char, const char*, const char*>> r) {
    std::string s(14, 'H');
    for (const auto& [tipo, abrev, texto] : r) {
      // All zeros to begin with, so the two copies below need no terminator of their own. The kind
      // is byte 0, the abbreviation starts at byte 1 and the text at byte 6, so a longer
      // abbreviation would run into the text.
      std::string x(316, '\0');
      x[0] = tipo;
      std::memcpy(&x[1], abrev, std::strlen(abrev));
      std::memcpy(&x[6], texto, std::strlen(texto));
      s += x;
    }
    return s;
  }
};

TEST_F(Companero, AnUnknownKindEndsTheRecords) {
  EscuelaCompleta();
  Escribir(Ruta("IES.KOM"), Kom({{'P', "BEA", "Jefa de estudios"},
                                 {'A', "LAB", "Sin gas"},
                                 {'X', "P1", "no se lee"},
                                 {'G', "1A", "tampoco"}}));
  InicializarDatos();
  // Five teachers first, so BEA gets index 5 instead of the 1 she had when the file was written.
  // That shows the comments are matched by abbreviation and not by number.
  for (int i = 0; i < 5; ++i) Prof(("X" + std::to_string(i)).c_str());
  Prof("BEA");
  Aula("LAB");
  // Reading stops at the kind 'X', so the valid record for 1A after it is not read either.
  EXPECT_EQ(LeerComentariosCompanero(Ruta("IES.KOM")), 2);
  EXPECT_EQ(Comentarios[0].Tipo, 'P');
  EXPECT_EQ(Comentarios[0].IdEntidad, 5);
  EXPECT_STREQ(Comentarios[0].Texto, "Jefa de estudios");
  EXPECT_EQ(Comentarios[1].Tipo, 'A');
  EXPECT_EQ(Comentarios[1].IdEntidad, 0);
  EXPECT_EQ(Comentarios[2].IdEntidad, NINGUNO);
}

TEST_F(Companero, AFileEndingAfterItsFreeTextsKeepsTheCompanionComments) {
  EscuelaCompleta();
  const std::string imagen = ImagenArchivoDatos();
  const dat::Bloques b = dat::Situar(imagen);
  Escribir(Ruta("IES.DAT"), imagen.substr(0, b.comentarios));
  // The companion is found although its name is in lower case beside IES.DAT.
  Escribir(Ruta("ies.kom"), Kom({{'G', "1B", "Del archivo viejo"}, {'\xFF', "", "Libre"}}) +
                                std::string(5, 'P'));  // a short last record
  OtroModelo();
  ASSERT_EQ(LeerArchivoDatos(Ruta("IES.DAT").string()), 1);
  EXPECT_EQ(Comentarios[0].Tipo, 'G');
  EXPECT_EQ(Comentarios[0].IdEntidad, 1);
  EXPECT_STREQ(Comentarios[0].Texto, "Del archivo viejo");
  // A kind with no abbreviation: the comment belongs to no record and is kept with its text all
  // the same.
  EXPECT_EQ(Comentarios[1].Tipo, '\xFF');
  EXPECT_STREQ(Comentarios[1].Texto, "Libre");
  // The five bytes give the kind 'P' and the abbreviation "PPPP", which no teacher has. The record
  // is kept without an owner, whereas an unknown kind would have ended the reading.
  EXPECT_EQ(Comentarios[2].Tipo, 'P');  // the short record, padded with zeros
  EXPECT_EQ(Comentarios[2].IdEntidad, NINGUNO);

  // With its comments block the file's comments win.
  Escribir(Ruta("IES.DAT"), imagen);
  ASSERT_EQ(LeerArchivoDatos(Ruta("IES.DAT").string()), 1);
  EXPECT_EQ(Comentarios[0].Tipo, 'P');
  EXPECT_STREQ(Comentarios[0].Texto, "Tutora de 1A");
}

// Adds database tables on disk, in a folder inside the test's own directory, for the loads that
// also fill them.
class ConTablas : public Archivo {
 protected:
  void SetUp() override {
    // The model's memory comes first and the tables after it; TearDown goes the other way round.
    Archivo::SetUp();
    fs::create_directories(dir_.ruta() / "programa");
    dm_ = std::make_unique<TDataMod>(dir_.ruta() / "programa");
    ASSERT_TRUE(ReiniciarTablas(*dm_, dir_.ruta() / "programa"));
  }
  void TearDown() override {
    // The tables are closed before their owner is destroyed, and both before the directory that
    // holds their files goes with the fixture's members.
    dm_->CerrarTablas();
    dm_.reset();
    Archivo::TearDown();
  }
  // Collects one field of every row in the table's own order, opening the table for the walk and
  // closing it again.
  static std::vector<std::string> Filas(TTable& t, const char* campo) {
    std::vector<std::string> v;
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) v.push_back(t.FieldByName(campo).AsString());
    t.Close();
    return v;
  }
  std::unique_ptr<TDataMod> dm_;
};

TEST_F(ConTablas, DepartmentsAndFreeTextLinesFillTheirTables) {
  EscuelaCompleta();
  std::memset(Profes[2].Depart, 0, sizeof Profes[2].Depart);
  // A department of blanks counts as none, like an empty one, and both are loaded as "-".
  plat::CopiarCampo(Profes[3].Depart, "   ");
  plat::CopiarCampo(Profes[4].Depart, "LETRAS");
  Profes[4].Id = NINGUNO;  // a free record adds nothing
  ASSERT_TRUE(CargarImagenArchivoDatos(ImagenArchivoDatos()));
  EXPECT_STREQ(Profes[2].Depart, "-");
  EXPECT_STREQ(Profes[3].Depart, "-");
  // Each department appears once, though two teachers share CIENCIAS. LETRAS is absent because its
  // only record is free.
  EXPECT_EQ(Filas(dm_->TablaDepart, "DEP"), (std::vector<std::string>{"-", "CIENCIAS"}));
  // "Sala" stands in all three texts and gives one row.
  EXPECT_EQ(Filas(dm_->TablaTextosCelda, "TEXTO"),
            (std::vector<std::string>{"REUNION 0", "REUNION 1", "REUNION 2", "Sala"}));
  EXPECT_EQ(dm_->RellenandoTablas, 0);
}

TEST_F(ConTablas, AnEmptyTableGetsTheRowDash) {
  NumDias = 5;
  NumHoras = 6;
  ASSERT_TRUE(CargarImagenArchivoDatos(ImagenArchivoDatos()));
  EXPECT_EQ(Filas(dm_->TablaDepart, "DEP"), (std::vector<std::string>{"-"}));
}

// ---------------------------------------------------------------- recent files

TEST(Historia, RecentFilesMoveToTheTopAndDropTheOldest) {
  // This test has no fixture, so it clears the globals it reads by itself.
  std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
  std::memset(DirDatos, 0, sizeof DirDatos);
  int menus = 0;
  {
    // While this object lives, each request to rebuild the menus raises the counter, so the test
    // can count one for each update.
    const TPuesto rehacer(ReconstruirMenusHistoria, [&menus] { ++menus; });
    auto lista = [] {
      std::vector<std::string> v;
      for (int i = 0; i < 6; ++i) v.emplace_back(plat::TextoCampo(HistoriaArchivos[i]));
      return v;
    };
    // The newest goes into slot 4 and pushes the others down one, so after three files slots 0 and
    // 1 are still empty. Slot 5 stays empty throughout.
    for (const char* f : {"/d/A.DAT", "/d/B.DAT", "/d/C.DAT"}) ActualizarHistoriaArchivos(f);
    EXPECT_EQ(lista(), (std::vector<std::string>{"", "", "/d/A.DAT", "/d/B.DAT", "/d/C.DAT", ""}));
    EXPECT_STREQ(DirDatos, "/d");
    EXPECT_EQ(menus, 3);

    // The names are compared without regard to case, and the spelling already listed is kept.
    ActualizarHistoriaArchivos("/d/c.dat");  // already newest, whatever the case
    EXPECT_EQ(lista()[4], "/d/C.DAT");
    ActualizarHistoriaArchivos("/d/A.DAT");  // the oldest moves to the top
    EXPECT_EQ(lista(), (std::vector<std::string>{"", "", "/d/B.DAT", "/d/C.DAT", "/d/A.DAT", ""}));
    // D fills the last free place, E takes slot 0's last blank away and F pushes out B, by then
    // the oldest.
    for (const char* f : {"/e/D.DAT", "/e/E.DAT", "/e/F.DAT"}) ActualizarHistoriaArchivos(f);
    EXPECT_EQ(lista(), (std::vector<std::string>{"/d/C.DAT", "/d/A.DAT", "/e/D.DAT", "/e/E.DAT",
                                                 "/e/F.DAT", ""}));
    EXPECT_STREQ(DirDatos, "/e");

    const auto previa = lista();
    ActualizarHistoriaArchivos("/x/Nube/G.DAT");  // the cloud staging folder
    ActualizarHistoriaArchivos("/x/G.CFG");
    ActualizarHistoriaArchivos("");
    EXPECT_EQ(lista(), previa);
    // The empty name given just before is what cleared the folder; the list itself did not change.
    EXPECT_STREQ(DirDatos, "");  // no current file: no folder
    ActualizarHistoriaArchivos("/x/Nube/G.DAT");
    EXPECT_STREQ(DirDatos, "");  // the cloud folder never becomes the data folder
  }
}

// ---------------------------------------------------------------- the bench's file command

#ifdef MORBELAN_BENCH
TEST_F(Archivo, BenchLoadsAndSavesAFileAndRefusesADamagedOne) {
  // MORBELAN_BENCH is a string with the program to run, defined by the build; without it this test
  // is not compiled.
  EscuelaCompleta();
  ArchivoDatos = Ruta("A.DAT").string();
  ASSERT_EQ(SalvarArchivoDatos(), 1);
  const int32_t sesiones = UltimaSesion + 1;
  const auto correr = [this](const std::string& entrada) {
    // The command goes through a shell, hence the quotes round the paths. Both outputs go to
    // files, which the shell empties at each run, so an expected empty output cannot be taken for
    // an earlier one.
    const std::string orden = std::string(MORBELAN_BENCH) + " archivo --in '" + entrada +
                              "' --out '" + Ruta("B.DAT").string() + "' --repeat 2 >'" +
                              Ruta("salida").string() + "' 2>'" + Ruta("errores").string() + "'";
    const int estado = std::system(orden.c_str());
    // system returns a wait status, not the exit code. A program ended by a signal has no code and
    // gives -1, which neither expected value matches.
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  };
  ASSERT_EQ(correr(ArchivoDatos), 0) << Leer(Ruta("errores"));
  const std::string json = Leer(Ruta("salida"));
  EXPECT_EQ(json.rfind("{\"load_ms\":", 0), 0u) << json;
  EXPECT_NE(json.find(",\"save_ms\":"), std::string::npos) << json;
  const std::string tamano = std::to_string(fs::file_size(ArchivoDatos));
  EXPECT_NE(json.find(",\"bytes\":" + tamano + ",\"subject_names\":5,\"groups\":3,\"teachers\":5,"
                      "\"classrooms\":3,\"lines\":6,\"sessions\":" +
                      std::to_string(sesiones) + ",\"version\":\"V\"}\n"),
            std::string::npos)
      << json;
  EXPECT_TRUE(Leer(Ruta("B.DAT")) == Leer(ArchivoDatos));  // what was read is written again

  // The header stops after three of its thirty integers.
  Escribir(Ruta("X.DAT"), "TALVEX-VV.00E 5 6 1");
  EXPECT_EQ(correr(Ruta("X.DAT").string()), 1);
  EXPECT_EQ(Leer(Ruta("salida")), "");
  EXPECT_NE(Leer(Ruta("errores")).find("dañado"), std::string::npos) << Leer(Ruta("errores"));
}
#endif

}  // namespace prueba_archivo
