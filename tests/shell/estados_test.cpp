// Saved states beside the timetable file: finding a free number, listing,
// deleting, saving a copy and going back to one, run against a fake main
// window; and the backup name's checks.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Configuracion.h"
#include "storage/EstadosGuardados.h"
#include "storage/Principal.h"
#include "tests/TempDir.h"
#include "tests/shell/VentanaFalsa.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_estados {

namespace fs = std::filesystem;

namespace {

// Every test begins with a small timetable already saved as IES.DAT in a temporary folder, so
// state files can be placed beside a real data file.
class Estados : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    CargarTitulosMensaje();
    PeriodosPorDefecto();
    DirPrograma = prog_.ruta();
    std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
    // These flags are globals that outlive a test, so they are cleared before the school is built
    // and again in TearDown.
    DatosCargados = SolucionCargada = DatosModificados = SolucionModificada = 0;
    MarcoDatosListo = 1;
    EscuelaPequena();
    ies_ = (dir_ / "IES.DAT").string();
    // SalvarArchivoDatos takes no path: it writes to ArchivoDatos, which therefore has to be set
    // before the save below.
    ArchivoDatos = ies_;
    DatosCargados = 1;
    ASSERT_EQ(SalvarArchivoDatos(), 1);
  }
  void TearDown() override {
    LiberarMemoria();
    ArchivoDatos.clear();
    DatosCargados = SolucionCargada = DatosModificados = SolucionModificada = 0;
    DirPrograma.clear();
  }
  void Tocar(const std::string& nombre, const std::string& datos = "x") {
    ASSERT_TRUE(plat::EscribirArchivo(dir_ / nombre, datos));
  }
  // Keeps the order in which ListarEstados returns the states, so comparing vectors checks the
  // sorting as well as the contents.
  std::vector<int> Numeros() {
    std::vector<TEstadoGuardado> e;
    EXPECT_TRUE(ListarEstados(ArchivoDatos, e));
    std::vector<int> n;
    for (const auto& x : e) n.push_back(x.numero);
    return n;
  }

  TempDir prog_, dir_;
  plat::UiDePrueba ui_;
  std::string ies_;
};

TEST_F(Estados, WhatCountsAsAStateOfThisTimetable) {
  // Letter case does not matter and three digits are accepted. KOM, K and K1A fail because digits
  // alone must follow the K; the others have another base name or another extension.
  for (const char* n : {"IES.K01", "ies.k02", "Ies.K04", "IES.K100", "IES.KOM", "IES.K", "IES.K1A",
                        "OTRO.K03", "IES.R01", "IESX.K05", "IES.K07.BAK"})
    Tocar(n);
  fs::create_directory(dir_ / "IES.K09");  // a folder is no state
  EXPECT_EQ(Numeros(), (std::vector<int>{1, 2, 4, 100}));
  // 100 is listed but takes no number from 1 to 99.
  EXPECT_EQ(NumeroEstadoLibre(ArchivoDatos), 3);
  EXPECT_EQ(RutaEstado(ArchivoDatos, 3), (dir_ / "IES.K03").string());
  // A folder that does not exist gives -1 and not 1, so a caller can tell it from an empty list of
  // states.
  EXPECT_EQ(NumeroEstadoLibre((dir_ / "no-existe" / "IES.DAT").string()), -1);
}

TEST_F(Estados, TheListShowsNumberAndLocalTime) {
  TEstadoGuardado e;
  e.numero = 5;
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so month 6 is July.
  t.tm_year = 2019 - 1900;
  t.tm_mon = 6;
  t.tm_mday = 2;
  t.tm_hour = 10;
  t.tm_min = 31;
  t.tm_sec = 5;
  // With -1 mktime works out summer time by itself, so the expected text holds in whichever time
  // zone the test runs.
  t.tm_isdst = -1;
  e.fecha = std::mktime(&t);
  EXPECT_EQ(LineaEstado(e), "05   2019-07-02  10:31:05");
}

TEST_F(Estados, SavingWritesTheNextFreeNumberAsACopy) {
  Tocar("IES.K01");
  Tocar("IES.K02");
  Tocar("IES.K04");
  DatosModificados = SolucionModificada = 1;
  // 1, 2 and 4 are taken, so the gap at 3 is filled first; with 3 written, the second save below
  // goes past 4 to 5.
  ASSERT_EQ(SalvarEstadoActual(), 3);
  EXPECT_TRUE(ui_.mensajes.empty());
  std::string estado, actual;
  ASSERT_TRUE(plat::LeerArchivo(dir_ / "IES.K03", estado));
  EXPECT_EQ(estado, ImagenArchivoDatos());
  // The current file stays current and still needs saving.
  EXPECT_EQ(ArchivoDatos, ies_);
  EXPECT_EQ(DatosModificados, 1);
  EXPECT_EQ(SolucionModificada, 1);
  ASSERT_EQ(SalvarEstadoActual(), 5);
}

TEST_F(Estados, NinetyNineStatesAreTheLimit) {
  // Names below 10 are padded to two digits, K01 to K09, as the program writes them.
  for (int n = 1; n <= 99; ++n) Tocar("IES.K" + std::string(n < 10 ? "0" : "") + std::to_string(n));
  // Zero means that no state was saved; K100 must not appear even though the listing would accept
  // it.
  EXPECT_EQ(SalvarEstadoActual(), 0);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].texto,
            "Se ha alcanzado el limite de estados  \nDeben ser borrados algunos de los existentes");
  EXPECT_EQ(ui_.mensajes[0].titulo, "Atención");
  EXPECT_FALSE(fs::exists(dir_ / "IES.K100"));
}

TEST_F(Estados, AFailedWriteIsReported) {
  // A folder by the name of the first free state: it cannot be written over.
  fs::create_directory(dir_ / "IES.K01");
  DatosModificados = 1;
  EXPECT_EQ(SalvarEstadoActual(), 0);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_EQ(ui_.mensajes[0].titulo, "Atención");
  EXPECT_NE(ui_.mensajes[0].texto.find("IES.K01"), std::string::npos) << ui_.mensajes[0].texto;
  EXPECT_TRUE(fs::is_directory(dir_ / "IES.K01"));
  EXPECT_EQ(DatosModificados, 1);
}

TEST_F(Estados, DeletingOneOrAll) {
  for (const char* n : {"IES.K01", "ies.k02", "IES.K100", "IES.KOM", "OTRO.K03"}) Tocar(n);
  EXPECT_EQ(BorrarEstados(ArchivoDatos, 2), 1);
  EXPECT_EQ(Numeros(), (std::vector<int>{1, 100}));
  // Neither 0 nor an unused number deletes anything; only -1 stands for all the states, here the
  // remaining 1 and 100.
  EXPECT_EQ(BorrarEstados(ArchivoDatos, 0), 0);
  EXPECT_EQ(BorrarEstados(ArchivoDatos, 7), 0);
  EXPECT_EQ(BorrarEstados(ArchivoDatos, -1), 2);
  EXPECT_TRUE(Numeros().empty());
  EXPECT_TRUE(fs::exists(dir_ / "IES.KOM"));
  EXPECT_TRUE(fs::exists(dir_ / "OTRO.K03"));
}

TEST_F(Estados, RecoveringAStateMakesItTheCurrentFile) {
  ASSERT_EQ(SalvarEstadoActual(), 1);
  // The timetable goes on and is saved with another line.
  escuela::Linea("LEN", "1A", "ANA", {"A1"}, "1", "1");
  ASSERT_EQ(SalvarArchivoDatos(), 1);
  // K05 first receives the three-line timetable, and the rename then replaces it with the two-line
  // K01. Finding two lines after the recovery proves that they came from the file and not from
  // memory.
  Tocar("IES.K05", ImagenArchivoDatos());
  std::string k01;
  ASSERT_TRUE(plat::LeerArchivo(dir_ / "IES.K01", k01));
  fs::rename(dir_ / "IES.K01", dir_ / "IES.K05");  // state 05 holds the older timetable
  VentanaFalsa v;
  ASSERT_EQ(RecuperarEstado(v, 5), 1);
  EXPECT_EQ(ArchivoDatos, (dir_ / "IES.K05").string());
  EXPECT_EQ(NumLineas, 2);
  // The order matters: the old windows are closed before the tables are reset, and the frames are
  // opened on the new data only after that.
  EXPECT_EQ(v.llamadas, (std::vector<std::string>{"CerrarVentanas", "ReiniciarTablas",
                                                  "AbrirMarcoDatos0", "NuevoMarcoSoluciones",
                                                  "PonerTitulo", "EnfocarMarcoDatos"}));
  // The next plain save writes the state's file.
  DatosModificados = 1;
  ASSERT_EQ(SalvarArchivoDatos(), 1);
  std::string k05;
  ASSERT_TRUE(plat::LeerArchivo(dir_ / "IES.K05", k05));
  EXPECT_EQ(k05, ImagenArchivoDatos());
}

TEST_F(Estados, ARecoveryThatCannotGoAheadKeepsEverything) {
  escuela::Linea("LEN", "1A", "ANA", {"A1"}, "1", "1");  // three lines, not in any state
  Tocar("IES.K02", "TALVEX-VV.00E 5 6 1");  // damaged
  struct Caso {
    const char* nombre;
    int numero;
    bool modificado;
    // Answers queued for the message boxes; empty where no question is expected because nothing is
    // unsaved.
    std::vector<int> respuestas;
    bool hacerFallarSalvar;
  };
  const std::vector<Caso> casos = {
      {"a state that vanished", 9, false, {}, false},
      {"a damaged state", 2, false, {}, false},
      {"Cancel to the question", 2, true, {plat::IDCANCEL}, false},
      {"Yes, but the save fails", 2, true, {plat::IDYES}, true},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    DatosModificados = c.modificado;
    ui_.mensajes.clear();
    for (int r : c.respuestas) ui_.Responder(r);
    // A path inside a missing folder makes the save asked for by Yes fail, which has to stop the
    // recovery before state 2 is read.
    if (c.hacerFallarSalvar) ArchivoDatos = (dir_ / "no-existe" / "IES.DAT").string();
    const std::string antes = ArchivoDatos;
    VentanaFalsa v;
    EXPECT_EQ(RecuperarEstado(v, c.numero), 0);
    // No call at all may reach the window, since closing it before the state is known to be good
    // would lose the user's work. The front() after << is evaluated only when the check fails, so
    // an empty list is not read.
    EXPECT_TRUE(v.llamadas.empty()) << v.llamadas.front();
    EXPECT_EQ(ArchivoDatos, antes);
    EXPECT_EQ(NumLineas, 3);
    EXPECT_EQ(DatosModificados, c.modificado ? 1 : 0);
    EXPECT_FALSE(ui_.mensajes.empty());
    // Puts the path back for the next case, as the failing save changed it.
    ArchivoDatos = ies_;
  }
}

TEST_F(Estados, TheBackupNameIsAFileNameOfAtMost255Characters) {
  const struct {
    std::string nombre;
    bool vale;
  } casos[] = {
      {"RESPALDO", true},           {std::string(255, 'a'), true}, {std::string(256, 'a'), false},
      {"copias/RESPALDO", false},   {"C:\\RESPALDO", false},       {"", false},
      {"respaldo del lunes", true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // ComprobarNombreRespaldo returns the text of the objection, so an empty string means that the
    // name is accepted.
    EXPECT_EQ(ComprobarNombreRespaldo(c.nombre).empty(), c.vale);
  }
}

}  // namespace

}  // namespace prueba_estados
