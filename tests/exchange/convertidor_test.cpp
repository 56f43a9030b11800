// The converter hand-shake without a window: the items, where converters
// are looked up, their arguments, the INI key and the wait.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <tuple>

#include "exchange/Convertidor.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_convertidor {

namespace {

namespace fs = std::filesystem;
using namespace intercambio;

// The sizes are asserted before anything else because the loops below index both lists up to these
// counts; a shorter list would be read past its end.
TEST(Convertidor, ItemsRunTheirConverterOrNone) {
  ASSERT_EQ(ItemsImportar().size(), 26u);
  ASSERT_EQ(ItemsExportar().size(), 28u);
  // Both sides are booleans, so the check fails either way: an item without a program that the
  // predicate does not know, or one with a program that it denies.
  for (int i = 0; i < 26; ++i)
    EXPECT_EQ(ItemsImportar()[i].programa == nullptr, ImportarSinConvertidor(i)) << i;
  for (int i = 0; i < 28; ++i)
    EXPECT_EQ(ItemsExportar()[i].programa == nullptr, ExportarSinConvertidor(i)) << i;
  // One system has index 6 here and 5 in the export list, because the import list holds a group
  // organizer at place 2 that the export list lacks.
  EXPECT_STREQ(ItemsImportar()[6].programa, "Pelduria.exe");
  EXPECT_TRUE(ItemsImportar()[6].desdePelduria);
  EXPECT_STREQ(ItemsExportar()[5].etiqueta, "IES 2000");
  EXPECT_TRUE(ItemsExportar()[5].desdePelduria);
  EXPECT_STREQ(ItemsExportar()[27].programa, "TransTalvexXML.exe");
  EXPECT_STREQ(ItemsImportar()[25].programa, "TransTalvexRaices.exe");
}

// Every system of the two lists: its place in the import list and in the
// export list (-1 where it is not listed) and its converter. The wizards
// keep the chosen place, so a system must not move.
struct Sistema {
  const char* etiqueta;
  int importar, exportar;
  // Null where the system has no converter program.
  const char* programa;
};

TEST(Convertidor, EachSystemKeepsItsPlaceAndItsConverterInBothLists) {
  // The two places of a row drift apart as one list gains an item: import is one ahead from
  // "Nuvara" on, "Educa" brings them level at "Yedra" (14 and 14), and "SGD" puts export one ahead
  // from "Itaca" on.
  const Sistema sistemas[] = {
      {"Archivos de intercambio Morbelan", 0, 0, nullptr},
      {"Archivos de intercambio Morbelan (año 2001 y anteriores)", 1, 1, nullptr},
      {"Organizador de grupos Morbelan", 2, -1, nullptr},
      {"Nuvara", 3, 2, nullptr},
      {"Delphos", 4, 3, "TransTalvexDelphos.exe"},
      {"Gescen", 5, 4, "TransTalvexValencia.exe"},
      {"IES 2000", 6, 5, "Pelduria.exe"},
      {"Saga", 7, 6, "TransTalvexSaga.exe"},
      {"Sauce", 8, 7, "TransTalvexSauce.exe"},
      {"Séneca", 9, 8, "TransTalvexSeneca.exe"},
      {"Sice", 10, 9, "TransTalvexSice.exe"},
      {"Rayuela", 11, 10, "TransTalvexRayuela.exe"},
      {"DAE", 12, 11, "TransTalvexDAE.exe"},
      {"GestIB Web", 13, 12, "TransTalvexIB.exe"},
      {"Educa", -1, 13, "TransTalvexEduca.exe"},
      {"Yedra", 14, 14, "TransTalvexYedra.exe"},
      {"SGD", -1, 15, nullptr},
      {"Itaca", 15, 16, "TransTalvexItaca.exe"},
      {"Pincel-Ekade", 16, 17, "TransTalvexPeKade.exe"},
      {"Racima", 17, 18, "TransTalvexRacima.exe"},
      {"Xade", 18, 19, "TransTalvexXadeCSV.exe"},
      {"Alborán", 19, 20, "TransTalvexAlboran.exe"},
      {"Ombrelia", 20, 21, nullptr},
      {"Gescola", 21, 22, "TransTalvexGescola.exe"},
      {"Gestión Aula", 22, 23, "TransTalvexGestAula.exe"},
      {"SIGAD", 23, 24, "TransTalvexSIGAD.exe"},
      {"Planificación (SAFA A.)", 24, 25, "TransTalvexPlanif.exe"},
      {"Raíces", 25, 26, "TransTalvexRaices.exe"},
      {"Archivo XML", -1, 27, "TransTalvexXML.exe"},
  };
  // These count the rows that have a place in each list. The 29 rows give 26 for import (three are
  // -1) and 28 for export (one is -1), so an item added to a list without a row here fails at the
  // end.
  std::size_t enImportar = 0, enExportar = 0;
  for (const Sistema& s : sistemas) {
    SCOPED_TRACE(s.etiqueta);
    // The tuples carry pointers, so the copies bound here still reach the real lists and the
    // counters declared outside the loop.
    for (auto [lista, lugar, cuenta] : {std::tuple{&ItemsImportar(), s.importar, &enImportar},
                                        std::tuple{&ItemsExportar(), s.exportar, &enExportar}}) {
      // Must come before the casts below: -1 turned into an unsigned index would be a huge number.
      if (lugar < 0) continue;
      ++*cuenta;
      ASSERT_LT(static_cast<std::size_t>(lugar), lista->size());
      const TItemGestion& it = (*lista)[static_cast<std::size_t>(lugar)];
      EXPECT_STREQ(it.etiqueta, s.etiqueta);
      // Null is turned into an empty string on both sides, so two absent programs compare equal.
      EXPECT_STREQ(it.programa ? it.programa : "", s.programa ? s.programa : "");
      // Only the converter of its own folder starts there.
      EXPECT_EQ(it.desdePelduria, std::string(s.etiqueta) == "IES 2000");
    }
  }
  EXPECT_EQ(enImportar, ItemsImportar().size());
  EXPECT_EQ(enExportar, ItemsExportar().size());
}

// Creates an executable script at the path, with its parent folders.
void Ejecutable(const fs::path& p) {
  fs::create_directories(p.parent_path());
  // The temporary stream is closed at the end of this statement, so the file exists, fully
  // written, when its mode is changed.
  std::ofstream(p) << "#!/bin/sh\n";
  ::chmod(p.c_str(), 0755);
}

TEST(Convertidor, IsLookedUpInTheConvertersFolderThenOnPathNeverInTheCurrentFolder) {
  TempDir t;
  const fs::path prog = t / "prog", bin = t / "bin";
  Ejecutable(prog / "convertidores" / "TransTalvexSaga.exe");
  Ejecutable(bin / "TransTalvexSaga.exe");
  Ejecutable(bin / "TransTalvexSauce");  // installed without ".exe"
  std::ofstream(bin / "TransTalvexSice.exe") << "not executable";
  // The relative entry comes first, so the lookups below must pass over it and still reach the
  // absolute one.
  const std::string path = "relativo:" + bin.string();
  EXPECT_EQ(BuscarConvertidor(prog, "TransTalvexSaga.exe", path),
            prog / "convertidores" / "TransTalvexSaga.exe");
  EXPECT_EQ(BuscarConvertidor(prog, "TransTalvexSauce.exe", path), bin / "TransTalvexSauce");
  // An empty path means not found: the file is in a PATH folder, but without execute permission.
  EXPECT_EQ(BuscarConvertidor(prog, "TransTalvexSice.exe", path), fs::path());
  // Joined to the PATH folder, this name would lead back to an executable that exists; the empty
  // result shows that a name with folder parts is refused.
  EXPECT_EQ(BuscarConvertidor(prog, "../bin/TransTalvexSaga.exe", path), fs::path());
  // The current folder, named by an empty or relative PATH entry, is not searched.
  const fs::path antes = fs::current_path();
  // This folder holds an executable that would match, so the empty result below can only come from
  // skipping the current folder.
  fs::current_path(bin);
  EXPECT_EQ(BuscarConvertidor(prog, "TransTalvexSauce.exe", ":.:relativo"), fs::path());
  // The current folder belongs to the whole process, so it is put back for the tests that run
  // afterwards.
  fs::current_path(antes);
}

TEST(Convertidor, ArgumentsAreTheDirectionAndEightHexDigits) {
  EXPECT_EQ(ArgumentosConvertidor("exportar", 0x1A2B),
            (std::vector<std::string>{"exportar", "00001A2B"}));
  // Only the low 32 bits are kept: of 123456789ABC the leading 1234 is dropped.
  EXPECT_EQ(ArgumentosConvertidor("importar", 0x123456789ABCull),
            (std::vector<std::string>{"importar", "56789ABC"}));
}

TEST(Convertidor, ResultKeyReadsZeroUntilWritten) {
  TempDir t;
  EXPECT_EQ(LeerTransformado(t.ruta()), 0);
  // The odd letter case of the file name is part of the test: the key must be found all the same.
  std::ofstream(t / "morbelan.INI") << "[Path]\nPath=/x\n[Transformadores]\nTransformado=-1\n";
  EXPECT_EQ(LeerTransformado(t.ruta()), -1);
  ASSERT_TRUE(PonerTransformado(t.ruta(), 0));
  EXPECT_EQ(LeerTransformado(t.ruta()), 0);
  std::ifstream in(t / "morbelan.INI");
  const std::string todo((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(todo.find("Path=/x"), std::string::npos);  // the other keys stay
}

// A scripted converter: the value it shows at each read, and whether it runs.
struct Guion {
  // Must hold at least one value, since the last index is computed as size minus one.
  std::vector<int> valores;  // read in turn; the last one repeats
  int vivoHasta = 1 << 30;   // reads while it runs
  int cancelarEn = -1;       // the read at which "Cerrar" is pressed
  int lecturas = 0, atendidas = 0;
  // The callbacks capture this object, so it must outlive the returned value and stay where it is.
  TEspera Espera() {
    TEspera e;
    e.leer = [this] {
      const int v = valores[std::min<std::size_t>(lecturas, valores.size() - 1)];
      ++lecturas;
      return v;
    };
    // Life is measured in reads: with vivoHasta 1 the converter runs until the first read and has
    // ended after it.
    e.vivo = [this] { return lecturas < vivoHasta; };
    e.cancelada = [this] { return cancelarEn >= 0 && lecturas >= cancelarEn; };
    e.atender = [this] { ++atendidas; };
    return e;
  }
};

TEST(Convertidor, WaitEndsOnTheValueTheUserTheConvertersEndOrTheTimeOut) {
  struct Caso {
    const char* nombre;
    Guion g;
    std::chrono::milliseconds limite;
    TFinEspera fin;
    int valor;
  };
  // In the third case the converter is gone after reading 0, and the 1 appears only at the second
  // read, so the wait must read once more after the end before giving up. The one-hour limits keep
  // the time-out out of every case but the last.
  Caso casos[] = {
      {"writes 1 at the third read", {{0, 0, 1}}, std::chrono::hours(1), TFinEspera::Resultado, 1},
      {"writes -1", {{0, -1}}, std::chrono::hours(1), TFinEspera::Resultado, -1},
      {"writes 1 and ends at once", {{0, 1}, 1}, std::chrono::hours(1), TFinEspera::Resultado, 1},
      {"ends without a value", {{0}, 3}, std::chrono::hours(1), TFinEspera::SinResultado, 0},
      {"Cerrar", {{0}, 1 << 30, 4}, std::chrono::hours(1), TFinEspera::Cancelada, 0},
      {"hangs", {{0}}, std::chrono::milliseconds(30), TFinEspera::TiempoAgotado, 0},
  };
  for (Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    TEspera e = c.g.Espera();
    e.limite = c.limite;
    // A value that no case expects, so the check below proves that the wait stores 0 even when it
    // ends without a result.
    int valor = 99;
    EXPECT_EQ(EsperarConvertidor(e, &valor), c.fin);
    EXPECT_EQ(valor, c.valor);
    // The message loop ran before every read.
    EXPECT_GE(c.g.atendidas, c.g.lecturas);
  }
}

TEST(Convertidor, UsersAreToldWhyAConverterGaveNothing) {
  EXPECT_EQ(MensajeConvertidor(TFinEspera::Resultado, 1, "X"), "");
  EXPECT_EQ(MensajeConvertidor(TFinEspera::Cancelada, 0, "X"), "");
  // A result of -1 ends the wait like a success does, but it needs a message, as do the two
  // endings without a value.
  for (auto [fin, valor] : {std::pair{TFinEspera::Resultado, -1}, {TFinEspera::SinResultado, 0},
                            {TFinEspera::TiempoAgotado, 0}})
    EXPECT_NE(MensajeConvertidor(fin, valor, "TransTalvexSaga.exe").find("TransTalvexSaga.exe"),
              std::string::npos);
  EXPECT_NE(MensajeSinConvertidor("Pelduria.exe", "/p").find("/p/convertidores"),
            std::string::npos);
}

}  // namespace

}  // namespace prueba_convertidor
