// The random journey through the real main window (tests/paseo): a few of
// its seeds on the sample school and on a generated school, and the cut
// journeys that found the faults it was built to find, each replayed from
// the start. Long runs are the bench's (morbelan-bench paseo).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/Ajustes.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"
#include "tests/paseo/Paseo.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_paseo_recorrido {

namespace {

namespace fs = std::filesystem;

// The journey, what each step did, and where it failed.
std::string Informe(const std::vector<paseo::TPaso>& r, const std::vector<std::string>& hechos,
                    const paseo::TFallo& f) {
  std::string t = "journey " + paseo::TextoRecorrido(r) + "\n";
  for (std::size_t i = 0; i < hechos.size(); ++i)
    t += "  " + std::to_string(i + 1) + " " + paseo::NombreTipo(r[i].tipo) + ": " + hechos[i] + "\n";
  if (f.paso >= 0) t += "fails after step " + std::to_string(f.paso + 1) + " (" + f.clase + "): " + f.texto;
  return t;
}

class Paseo : public ::testing::Test {
 protected:
  Paseo() { AplicacionDePrueba("test_paseo_recorrido"); }

  // The journey `r` from `archivo` passes every check after every step.
  static void Pasa(const fs::path& archivo, const std::vector<paseo::TPaso>& r) {
    paseo::TCuentas cuentas;
    std::vector<std::string> hechos;
    const paseo::TFallo f = paseo::Recorrer(archivo, r, cuentas, &hechos);
    EXPECT_LT(f.paso, 0) << Informe(r, hechos, f);
    EXPECT_EQ(cuentas.pasos, static_cast<int>(r.size()));
    EXPECT_GT(cuentas.aplicados, 0) << "no step found anything to do";
  }
  static fs::path Resuelto() {
    return fs::path(MORBELAN_EJEMPLO).parent_path() / "instituto-ejemplo-resuelto.DAT";
  }

  // The small generated school of the seeds below, solved.
  fs::path Siete() { return Generada("siete"); }
  // A school of the bench's generator, solved.
  fs::path Generada(const std::string& escuela) {
    const fs::path archivo = dir_.ruta() / (escuela + "-resuelto.DAT");
    if (fs::exists(archivo)) return archivo;
    const std::string orden = std::string(MORBELAN_BENCH) + " ejemplo --school " + escuela + " --out '" +
                              (dir_.ruta() / (escuela + ".DAT")).string() + "' --solved '" + archivo.string() +
                              "' >/dev/null";
    EXPECT_EQ(std::system(orden.c_str()), 0);
    return archivo;
  }
  // A school of the bench's generator that only power 5 places whole.
  fs::path GeneradaPotencia5(const std::string& escuela) {
    const fs::path archivo = dir_.ruta() / (escuela + "-potencia5.DAT");
    if (fs::exists(archivo)) return archivo;
    const std::string orden = std::string(MORBELAN_BENCH) + " generar --school " + escuela +
                              " --power 5 --seed 1 --out '" + archivo.string() + "' >/dev/null";
    EXPECT_EQ(std::system(orden.c_str()), 0);
    return archivo;
  }

  TempDir dir_;
};

// The seeds run on the solved sample school.
TEST_F(Paseo, AFewSeedsOnTheSampleSchool) {
  for (uint64_t semilla : {1, 2}) {
    SCOPED_TRACE("seed " + std::to_string(semilla));
    Pasa(Resuelto(), paseo::Recorrido(semilla, 20));
  }
}

// The seeds run on a small generated school: a week of seven hours, an
// option block taught to a whole group at once, religion for a level.
TEST_F(Paseo, AFewSeedsOnAGeneratedSchool) {
  const fs::path archivo = Siete();
  ASSERT_TRUE(fs::exists(archivo));
  for (uint64_t semilla : {1, 2}) {
    SCOPED_TRACE("seed " + std::to_string(semilla));
    Pasa(archivo, paseo::Recorrido(semilla, 20));
  }
}

// Each fault the journey found by itself, cut to its fewest steps: the
// journey passes now.
TEST_F(Paseo, TheCutJourneysOfTheFaultsFoundPass) {
  const struct {
    const char* falta;
    const char* recorrido;
    bool siete = false;  // on the generated school of seven hours, not the sample one
    const char* escuela = nullptr;  // or on this generated school
    bool potencia5 = false;         // placed whole at power 5, not by `ejemplo --solved`
  } casos[] = {
      {"half hours on and off leave every period half an hour long",
       "Interruptor:1138712233,Interruptor:1138712233"},
      {"each half-hour lesson listed twice among the removed sessions",
       "Interruptor:3425116890,ProfLinea:749666448"},
      {"a data comment typed, then a generation run, erased",
       "Timbre:2342272467,Comentar:2631233551,Timbre:2229327914,Generar:1824270364"},
      {"a generation undone after a line's classrooms changed puts a lesson back in one it lost",
       "Generar:3611557632,AulaLinea:862156252,Deshacer:3864358092"},
      {"a teacher told of in two classrooms, his hours moved by a new first hour, then another line corrected",
       "AulaLinea:506160117,Estructura:820152422,HorasLinea:826038819"},
      {"a lesson taught with another line by one teacher placed in that line's room, which its own line "
       "does not name",
       "AulaLinea:4106605510,AulaLinea:2484654875,Generar:2121948560"},
      {"a lesson taken out after a ring check handed it another room leaves its old room's cells",
       "Interruptor:3205620365,AulaLinea:113423528,MirarComentarios:3917705512,Estructura:1379703639,"
       "GrupoLinea:3298082158,Generar:3611557632",
       true},
      {"advanced generation unticked takes out, and lists, a lesson on an \"x\" it had placed",
       "Interruptor:1207390729,Generar:703848200,QuitarEntidad:54460467,Interruptor:1207390729"},
      {"a two-hour lesson of a connection split by a new hour, the data checked, then a hand move reads as a "
       "change of the connection's data",
       "Estructura:1379259121,MirarComentarios:29766230,MoverMano:3795478928", false, "parecidos-1"},
      {"a line fixed in a room unlike its partners', its lessons then placed with one teacher in two rooms",
       "DuplicarLinea:641537669,Generar:2043488745,AulaLinea:2633178354,Generar:2981371489", true},
      {"the same on a school of look-alike lines",
       "Generar:3314185544,AulaLinea:2412556207,Generar:3886156013", false, "parecidos-1"},
      {"a line of an hour and a half whose lessons have no records yet, then any correction, reads as lessons "
       "of an untouched line taken out",
       "DuplicarLinea:1704308039,Generar:460250137,AulaLinea:502137711", false, "hard", true},
      {"a line's suppression undone after its group was renamed is refused, and leaves its connection a row "
       "longer",
       "SuprimirLinea:449284283,RenombrarEntidad:3519197925,Deshacer:237578606", false, "medias"},
      {"a teacher told of in two classrooms, then renamed, reads as a new one nobody told of",
       "SuprimirLinea:881729077,ProfLinea:910076466,RenombrarEntidad:697021843", false, "medias"},
      {"a teacher typed over in one line of a connection, after a new hour split its lessons, takes out his "
       "lesson of an untouched line instead of the changed one",
       "Estructura:1187233405,MoverMano:2478659497,ProfLinea:1827018775", false, "parecidos-2"},
      {"a suppressed line of a connection brought back by Deshacer brings the connection's lessons back with "
       "its own",
       "SuprimirLinea:2904536015,QuitarEntidad:2149595674,Deshacer:253921538", false, "medias"},
      {"a hand move on a group timetable scrolled down pressed the hours column, not the lesson chosen",
       "Fijar:4198402630,Interruptor:3860060555,MoverMano:3295879418", false, "hard", true},
      {"an hour deleted while the data have errors takes its lessons out without a word or a list",
       "AulaLinea:79196027,QuitarEntidad:1568899731,Estructura:3249569569", false, "medias"},
      {"advanced generation unticked after a run takes out the lessons it placed on \"x\"; ticked again, they "
       "stay out, as the user was told",
       "Interruptor:3111346702,Generar:3842896607,Interruptor:3111346702,Interruptor:3111346702", false, "medium"},
      {"a line suppressed, its teacher deleted, then the suppression undone: refused for the data's errors, yet "
       "the connection's layout changed",
       "SuprimirLinea:3601548044,QuitarEntidad:873935656,Deshacer:1099589036", false, "medium"},
      {"the same with the line's classroom deleted, on the school of seven hours",
       "SuprimirLinea:2721414057,QuitarEntidad:2809594488,Deshacer:3987395004", true},
      {"a hand move that leaves no lesson to place again, then Poner desplazadas: the window stood with Parar "
       "shown and nothing running",
       "InsertarLinea:119381646,MoverMano:1419993381,AulaLinea:2855307384,QuitarEntidad:1986468487,"
       "MoverMano:3846928017,SuprimirLinea:2361873693,MoverMano:4200154531,GrupoLinea:3635905893,"
       "MoverMano:383891763",
       true},
      {"time frameworks switched on, then saved and reopened: the lessons of rings sharing a room lost",
       "Interruptor:2771132951,Reabrir:3168362827", false, "parecidos-1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.falta);
    std::vector<paseo::TPaso> r;
    ASSERT_TRUE(paseo::LeerRecorrido(c.recorrido, r));
    Pasa(c.potencia5 ? GeneradaPotencia5(c.escuela)
         : c.escuela ? Generada(c.escuela)
         : c.siete   ? Siete()
                     : Resuelto(),
         r);
  }
}

// A journey starts from the generation settings of a program just started,
// whatever the journey before it in the process left: a cut journey
// replayed alone is the one that failed.
TEST_F(Paseo, AJourneyStartsFromTheSettingsOfAProgramJustStarted) {
  std::vector<paseo::TPaso> marcar, despues;
  ASSERT_TRUE(paseo::LeerRecorrido("Interruptor:3111346702", marcar));
  ASSERT_TRUE(paseo::LeerRecorrido("Generar:3842896607,Interruptor:3111346702", despues));
  paseo::TCuentas cuentas;
  std::vector<std::string> hechos;
  ASSERT_LT(paseo::Recorrer(Resuelto(), marcar, cuentas, &hechos).paso, 0);
  ASSERT_EQ(hechos, std::vector<std::string>{"Generación avanzada marcada"});
  EXPECT_EQ(ConfGenerar.GeneracionAvanzada, 1);
  hechos.clear();
  EXPECT_LT(paseo::Recorrer(Resuelto(), despues, cuentas, &hechos).paso, 0);
  ASSERT_EQ(hechos.size(), 2u);
  EXPECT_EQ(hechos[1], "Generación avanzada marcada");
}

}  // namespace

}  // namespace prueba_paseo_recorrido
