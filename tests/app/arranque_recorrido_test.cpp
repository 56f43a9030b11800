// The program's start on its program folder as app/main.cpp runs it, with
// the real main window: a second copy on a folder another copy holds is
// told who holds it and ends; a lock left by a copy that ended is taken
// without a word; what was missing or damaged in the folder is put back and
// said in one message once the window speaks the user's language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/Arranque.h"
#include "app/ServiciosPrograma.h"
#include "platform/files/Archivos.h"
#include "platform/files/Bloqueo.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/CarpetaPrograma.h"
#include "storage/Tablas.h"
#include "tests/ProcesoTerminado.h"
#include "tests/TempDir.h"
#include "tests/app/VentanaReal.h"

// Its own names, apart from the other walks compiled beside it.
namespace prueba_arranque_recorrido {

namespace fs = std::filesystem;

namespace {

std::string Leer(const fs::path& p) {
  std::string d;
  plat::LeerArchivo(p, d);
  return d;
}

bool Contiene(const std::string& texto, const std::string& parte) {
  return texto.find(parte) != std::string::npos;
}

class ArranqueRecorrido : public ::testing::Test {
 protected:
  ArranqueRecorrido() { AplicacionDePrueba("test_arranque_recorrido"); }
  void TearDown() override {
    Cerrar();
    plat::AnotarEscriturasEn({});
    Servicios = TServiciosMain{};
    DirPrograma.clear();
  }
  // The program's start on `prog` as main runs it, up to the window shown.
  // False when the start ended before the window.
  bool Arrancar(const fs::path& prog, TArranque& a) {
    DirPrograma = prog;
    if (!PrepararArranque(prog, a)) return false;
    InstalarServiciosPrograma();
    CrearVentanaReal(prog, dm_, v_);
    if (!v_) return false;
    AvisarRepuestos(prog, a);
    v_->resize(1280, 800);
    v_->show();
    QApplication::processEvents();
    return true;
  }
  void Cerrar() {
    v_.reset();
    dm_.reset();
  }

  std::unique_ptr<TDataMod> dm_;
  std::unique_ptr<TMainForm> v_;
};

TEST_F(ArranqueRecorrido, ASecondCopyIsToldWhoHoldsTheFolderAndEnds) {
  TempDir prog;
  plat::UiDePrueba ui;
  TArranque primera;
  ASSERT_TRUE(Arrancar(prog.ruta(), primera));
  EXPECT_TRUE(ui.mensajes.empty());

  TArranque segunda;
  EXPECT_FALSE(PrepararArranque(prog.ruta(), segunda));
  EXPECT_EQ(segunda.bloqueo, nullptr);
  ASSERT_EQ(ui.mensajes.size(), 1u);
  const std::string& texto = ui.mensajes[0].texto;
  const plat::TTitularBloqueo yo = plat::TitularActual();
  char hoy[16];
  const std::time_t ahora = std::time(nullptr);
  std::strftime(hoy, sizeof hoy, "%d/%m/%Y", std::localtime(&ahora));
  for (const std::string& parte :
       {prog.ruta().string(), yo.usuario, yo.equipo, std::to_string(::getpid()), std::string(hoy),
        std::string("esta copia se cierra")})
    EXPECT_TRUE(Contiene(texto, parte)) << parte << " in: " << texto;

  // Once the first copy has ended, the next start takes the folder.
  Cerrar();
  primera.bloqueo.reset();
  TArranque tercera;
  EXPECT_TRUE(PrepararArranque(prog.ruta(), tercera));
  EXPECT_EQ(ui.mensajes.size(), 1u);
}

TEST_F(ArranqueRecorrido, ALockLeftByACopyThatEndedIsTakenWithoutAWord) {
  TempDir prog;
  {
    TArranque antes;
    plat::UiDePrueba ui;
    ASSERT_TRUE(PrepararArranque(prog.ruta(), antes));
  }
  plat::TTitularBloqueo t = plat::TitularActual();
  t.proceso = ProcesoTerminado();
  std::ofstream(prog / "Morbelan.lock", std::ios::binary) << plat::TextoTitular(t);

  plat::UiDePrueba ui;
  TArranque a;
  ASSERT_TRUE(Arrancar(prog.ruta(), a));
  EXPECT_TRUE(ui.mensajes.empty()) << ui.mensajes[0].texto;
  ASSERT_NE(a.bloqueo, nullptr);
  EXPECT_TRUE(a.bloqueo->TomadoDeOtro());
  EXPECT_EQ(plat::LeerTitular(Leer(prog / "Morbelan.lock")).proceso, static_cast<long>(::getpid()));
}

TEST_F(ArranqueRecorrido, WhatWasMissingOrDamagedIsPutBackAndSaidOnce) {
  TempDir prog;
  // A first start makes everything and says nothing.
  {
    plat::UiDePrueba ui;
    TArranque a;
    ASSERT_TRUE(Arrancar(prog.ruta(), a));
    Cerrar();
    EXPECT_TRUE(ui.mensajes.empty()) << ui.mensajes[0].texto;
  }
  ASSERT_TRUE(fs::exists(prog / "ingles.IDI"));
  const std::string ini = "[Path]\nPath=/home/jefe/horarios\n[Transformadores]\nTransformado=1\n\x01\x02\x03 ruido";
  std::ofstream(prog / "Morbelan.ini", std::ios::binary) << ini;
  fs::remove(prog / "ingles.IDI");
  fs::remove(plat::BuscarArchivo(prog.ruta(), "DBRefer/prof.dbf"));
  fs::remove(plat::BuscarArchivo(prog.ruta(), "DBRefer/grup.DBF"));
  fs::remove_all(plat::BuscarArchivo(prog.ruta(), "plantillas/general"));

  plat::UiDePrueba ui;
  {
    TArranque a;
    ASSERT_TRUE(Arrancar(prog.ruta(), a));
    ASSERT_EQ(ui.mensajes.size(), 1u);
    const std::string& texto = ui.mensajes[0].texto;
    for (const char* parte :
         {"Se ha repuesto lo que faltaba o estaba dañado en la carpeta del programa",
          "Morbelan.ini estaba dañado (la línea 5 no es ni una sección ni un valor)", "Morbelan.ini.dañado",
          "Faltaba ingles.IDI: se ha copiado de la instalación.", "DBRefer", "prof.dbf", "grup.DBF",
          "plantillas/general"})
      EXPECT_TRUE(Contiene(texto, parte)) << parte << " in: " << texto;
    EXPECT_TRUE(Contiene(texto, prog.ruta().string())) << texto;
    Cerrar();
  }
  // Put back, and nothing of the user's lost: the damaged file stands aside.
  EXPECT_EQ(Leer(prog / "Morbelan.ini.dañado"), ini);
  EXPECT_FALSE(fs::exists(prog / "Morbelan.ini"));
  EXPECT_TRUE(fs::exists(prog / "ingles.IDI"));
  EXPECT_TRUE(fs::exists(plat::BuscarArchivo(prog.ruta(), "DBRefer/prof.dbf")));
  EXPECT_TRUE(fs::exists(plat::BuscarArchivo(prog.ruta(), "plantillas/general/NomAsgpl.dbf")));

  // A sound folder says nothing.
  TArranque otra;
  ASSERT_TRUE(Arrancar(prog.ruta(), otra));
  EXPECT_EQ(ui.mensajes.size(), 1u);
}

// A first start on a disk that takes nothing more: the one message says
// which folder could not be prepared, why, and that the program closes
// leaving it as it was; nothing half-made stays behind, the folder the
// start would have made included.
TEST_F(ArranqueRecorrido, AFirstStartOnAFullDiskSaysWhyAndLeavesTheFolderAsItWas) {
  TempDir base;
  fs::create_directories(base / "vacia");
  for (const fs::path& prog : {base / "nueva" / "morbelan", base / "vacia"}) {
    SCOPED_TRACE(prog.string());
    plat::UiDePrueba ui;
    {
      const plat::DiscoFallido disco(base.ruta(), ENOSPC);
      TArranque a;
      EXPECT_FALSE(Arrancar(prog, a));
      EXPECT_EQ(a.bloqueo, nullptr);
    }
    ASSERT_EQ(ui.mensajes.size(), 1u);
    const std::string& texto = ui.mensajes[0].texto;
    for (const std::string& parte :
         {"No se ha podido preparar la carpeta del programa " + prog.string() + ":", std::string("el disco está lleno"),
          std::string("Morbelan no puede trabajar sin ella y se cierra; la carpeta se ha dejado como estaba."),
          std::string("MORBELAN_HOME")})
      EXPECT_TRUE(Contiene(texto, parte)) << parte << " in: " << texto;
    EXPECT_EQ(ui.mensajes[0].titulo, "Morbelan");
    EXPECT_EQ(ui.mensajes[0].flags & 0xF0, plat::MB_ICONSTOP);
  }
  EXPECT_FALSE(fs::exists(base / "nueva"));
  EXPECT_TRUE(CarpetaVacia(base / "vacia"));
  EXPECT_TRUE(fs::is_directory(base / "vacia"));

  // A disk full as a small file system is: folders and names are still
  // made, no byte is written (a file-size limit of 0 plays it). The folders
  // the start made go too.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit antes{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &antes), 0);
  for (const fs::path& prog : {base / "nueva" / "morbelan", base / "vacia"}) {
    SCOPED_TRACE(prog.string());
    plat::UiDePrueba ui;
    bool arrancado = true;
    {
      TArranque a;
      rlimit lleno = antes;
      lleno.rlim_cur = 0;
      ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lleno), 0);
      arrancado = PrepararArranque(prog, a);
      ::setrlimit(RLIMIT_FSIZE, &antes);
      EXPECT_EQ(a.bloqueo, nullptr);
    }
    EXPECT_FALSE(arrancado);
    ASSERT_EQ(ui.mensajes.size(), 1u);
    EXPECT_TRUE(Contiene(ui.mensajes[0].texto, "la carpeta se ha dejado como estaba")) << ui.mensajes[0].texto;
  }
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_FALSE(fs::exists(base / "nueva"));
  EXPECT_TRUE(CarpetaVacia(base / "vacia"));
}

// Morbelan.ini damaged twice: each one is set aside on its own, and said.
TEST_F(ArranqueRecorrido, EachDamagedIniIsKept) {
  TempDir prog;
  {
    plat::UiDePrueba ui;
    TArranque a;
    ASSERT_TRUE(Arrancar(prog.ruta(), a));
    Cerrar();
  }
  const std::string danados[] = {"[Path]\nPath=/home/jefe\n\x01 primero", "[Path]\nPath=/home/otro\n\x02 segundo"};
  const char* apartados[] = {"Morbelan.ini.dañado", "Morbelan.ini.dañado2"};
  for (int i = 0; i < 2; ++i) {
    std::ofstream(prog / "Morbelan.ini", std::ios::binary) << danados[i];
    plat::UiDePrueba ui;
    TArranque a;
    ASSERT_TRUE(Arrancar(prog.ruta(), a));
    Cerrar();
    ASSERT_EQ(ui.mensajes.size(), 1u);
    const std::string como = std::string("se ha apartado como ") + apartados[i] + " ";
    EXPECT_TRUE(Contiene(ui.mensajes[0].texto, como)) << ui.mensajes[0].texto;
  }
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Leer(prog / apartados[i]), danados[i]);
}

// A write of `destino` killed half-way by a real SIGKILL, as a copy of the
// program killed during a save leaves it: its temporary written, not
// renamed.
void EscrituraMatada(const fs::path& destino, const std::string& datos) {
  const pid_t hijo = ::fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    plat::EscrituraAtomica w(destino);
    w.Escribir(datos);
    ::kill(::getpid(), SIGKILL);
  }
  int estado = 0;
  ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFSIGNALED(estado));
}

// The hidden files of a folder named like temporaries.
std::vector<std::string> Temporales(const fs::path& dir) {
  std::vector<std::string> r;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n[0] == '.' && n.find(".tmp") != std::string::npos) r.push_back(n);
  }
  std::sort(r.begin(), r.end());
  return r;
}

// Saves killed half-way (the timetable saved to a new name in the user's
// folder, the settings and a working table in the program folder) leave
// their temporaries; the next start takes them away by the names they
// were noted under, and nothing else: files of other programs named like
// them, an hour old, in the timetable's folder and in the program folder,
// stay, and nothing is said.
TEST_F(ArranqueRecorrido, TheStartTakesAwayTheTemporariesOfKilledSavesAndNoOtherFiles) {
  TempDir prog, datos;
  {
    plat::UiDePrueba ui;
    TArranque a;
    ASSERT_TRUE(Arrancar(prog.ruta(), a));
    ASSERT_TRUE(plat::EscribirArchivo(datos / "horario.DAT", "saved"));
    ASSERT_NO_FATAL_FAILURE(EscrituraMatada(datos / "nuevo nombre.DAT", "half a timetable"));
    ASSERT_NO_FATAL_FAILURE(EscrituraMatada(prog / "MORBELAN.CFG", ImagenConfiguracion(CONFIG_GLOBAL)));
    ASSERT_NO_FATAL_FAILURE(
        EscrituraMatada(plat::BuscarArchivo(prog.ruta(), "DBRefer") / "prof.dbf", "half a table"));
    Cerrar();
  }
  const fs::path refer = plat::BuscarArchivo(prog.ruta(), "DBRefer");
  ASSERT_EQ(Temporales(datos.ruta()).size(), 1u);
  const std::string muerto = std::to_string(ProcesoTerminado());
  std::vector<std::string> ajenos = {".notas.txt.tmp20240101", ".x.tmp" + muerto + "-1",
                                     ".horario.DAT.tmp" + muerto + "-7", ".Morbelan.ini.tmp" + muerto + "-2",
                                     ".otro.DAT.tmp" + std::to_string(::getpid()) + "-8"};
  std::sort(ajenos.begin(), ajenos.end());
  for (const fs::path& d : {datos.ruta(), prog.ruta(), refer}) {
    for (const std::string& n : ajenos) {
      std::ofstream(d / n) << "another program's";
      fs::last_write_time(d / n, fs::last_write_time(d / n) - std::chrono::hours(1));
    }
  }
  plat::UiDePrueba ui;
  TArranque a;
  ASSERT_TRUE(Arrancar(prog.ruta(), a));
  for (const fs::path& d : {datos.ruta(), prog.ruta(), refer}) {
    EXPECT_EQ(Temporales(d), ajenos) << d;
    for (const std::string& n : ajenos) EXPECT_EQ(Leer(d / n), "another program's") << d / n;
  }
  EXPECT_EQ(Leer(datos / "horario.DAT"), "saved");
  EXPECT_FALSE(fs::exists(datos / "nuevo nombre.DAT"));
  EXPECT_TRUE(ui.mensajes.empty()) << ui.mensajes[0].texto;
}

}  // namespace

}  // namespace prueba_arranque_recorrido
