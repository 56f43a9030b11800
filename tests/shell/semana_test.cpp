// A timetable's settings fitted to its week: the clock times of its periods
// and the hour ranges of its layout models when it is opened without its
// settings file, with one that is refused or one made for a shorter week,
// and when its week grows; and one settings file per timetable whatever the
// case of its extension.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "model/EscuelaEscrita.h"
#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/AjusteSemana.h"
#include "storage/Archivo.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"
#include "tests/PeriodosSanos.h"
#include "tests/TempDir.h"

// Its own names, apart from the other tests compiled beside it.
namespace prueba_semana {

namespace {

namespace fs = std::filesystem;

std::string Leer(const fs::path& p) {
  std::string s;
  plat::LeerArchivo(p, s);
  return s;
}

using periodos::FaltaDeSemana;
using periodos::Inicio;

void PonerFranja(int f, int p, const char* inicio, const char* dura) {
  TFranjaMarco& fr = FranjasMarco[f][p];
  plat::CopiarCampo(fr.Inicio, inicio);
  fr.LongInicio = static_cast<uint8_t>(std::strlen(inicio));
  plat::CopiarCampo(fr.Duracion, dura);
  fr.LongDuracion = static_cast<uint8_t>(std::strlen(dura));
  fr.InicioMin = Inicio(f, p);
  fr.DuracionMin = std::atoi(dura);
}

// A school's own day: 55-minute hours from 08:30 with a break of 25
// minutes after the third, framework 1 ten minutes later. Its half hours
// (positions 2k + 1) as the school set them: none (`Enteras`: the built-in
// texts stay), two halves of 27 and 28 minutes (`Medias`), or a second
// half of 27 inside each whole hour (`EnterasConMedias`, the sample's).
enum class Dia { Enteras, Medias, EnterasConMedias };
void DiaPropio(int horas, Dia dia) {
  int32_t a = 8 * 60 + 30;
  for (int h = 0; h < horas; ++h) {
    if (h == 3) a += 25;
    char b[16];
    for (int f = 0; f < NumMarcos; ++f) {
      const int32_t x = a + 10 * f;
      std::snprintf(b, sizeof b, "%02d:%02d", x / 60, x % 60);
      PonerFranja(f, 2 * h, b, dia == Dia::Medias ? "27" : "55");
      if (dia == Dia::Enteras) continue;
      const int32_t y = x + (dia == Dia::Medias ? 27 : 28);
      std::snprintf(b, sizeof b, "%02d:%02d", y / 60, y % 60);
      PonerFranja(f, 2 * h + 1, b, dia == Dia::Medias ? "28" : "27");
    }
    a += 55;
  }
}

class Semana : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    CargarTitulosMensaje();
    // The settings the program starts with.
    ConfiguracionPorDefecto(CONFIG_GLOBAL);
    MediasHoras = 0;
    ArchivoDatos.clear();
  }
  void TearDown() override {
    LiberarMemoria();
    MediasHoras = 0;
    DatosCargados = SolucionCargada = DatosModificados = SolucionModificada = 0;
    ArchivoDatos.clear();
    std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
  }

  // A small school of `horas` hours a day written as `nombre`, with no
  // settings file beside it; the model is then reset to another week.
  fs::path Escuela(const std::string& nombre, int horas, int medias) {
    InicializarDatos();
    InicializarSolucion(1);
    NumDias = 5;
    NumHoras = horas;
    MediasHoras = medias;
    CalcularIntervalosDia();
    escuela::Asig("MAT");
    escuela::Grupo("1A");
    escuela::Prof("ANA");
    escuela::Linea("MAT", "1A", "ANA", {}, "4", "1111");
    const fs::path ruta = dir_ / nombre;
    std::string error;
    EXPECT_TRUE(EscribirArchivoDatos(ruta, &error)) << error;
    InicializarDatos();
    NumHoras = 6;
    MediasHoras = 0;
    return ruta;
  }

  plat::UiDePrueba ui_;
  TempDir dir_;
};

}  // namespace

// The periods a week gets, case by case: from nothing (no settings of its
// own), a week grown past the hours it was made for, half hours switched on
// over whole hours, and what the user set that fits, which stays.
TEST_F(Semana, PeriodsGetASchoolDayThatFitsTheWeek) {
  struct Caso {
    const char* nombre;
    int horas, medias;
    int propias;         // hours the times were set for (-1: the built-in texts)
    Dia dia;             // how they were set
    bool mediasPropias;  // the times were set with half hours listed
    int horasAjuste;     // hours given to the fitting
    // Position 6 (the fourth hour) without half hours, position 3 (the
    // second half of the second hour) with them, after the fitting.
    const char* inicio;
    const char* dura;
  } casos[] = {
      {"built-in texts, 6 hours", 6, 0, -1, Dia::Enteras, false, 0, "11:00", "60"},
      {"built-in texts, 7 hours", 7, 0, -1, Dia::Enteras, false, 6, "11:00", "60"},
      {"built-in texts, half hours", 6, 1, -1, Dia::Enteras, false, 0, "09:30", "30"},
      {"built-in texts, 20 hours", 20, 0, -1, Dia::Enteras, false, 0, "10:24", "48"},
      {"built-in texts, 20 hours and halves", 20, 1, -1, Dia::Enteras, false, 0, "09:12", "24"},
      {"own day of 6 grown to 8", 8, 0, 6, Dia::Enteras, false, 6, "11:40", "55"},
      {"own whole hours, half hours switched on", 6, 1, 6, Dia::Enteras, false, 6, "09:52", "28"},
      {"own halves inside whole hours, switched on", 6, 1, 6, Dia::EnterasConMedias, false, 6, "09:53", "27"},
      {"own halves inside whole hours, read", 6, 1, 6, Dia::EnterasConMedias, true, 6, "09:53", "27"},
      {"own halves, grown to 7", 7, 1, 6, Dia::Medias, true, 6, "09:52", "28"},
      {"own halves kept as set", 6, 1, 6, Dia::Medias, true, 6, "09:52", "28"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    PeriodosPorDefecto();
    NumHoras = c.horas;
    MediasHoras = c.medias;
    if (c.propias > 0) DiaPropio(c.propias, c.dia);
    const TFranjaMarco tercera = FranjasMarco[0][4];
    AjustarPeriodosASemana(c.horasAjuste, c.mediasPropias);
    EXPECT_EQ(FaltaDeSemana(0), "");
    EXPECT_EQ(FaltaDeSemana(1), "");
    EXPECT_STREQ(FranjasMarco[0][0].Inicio, c.propias > 0 ? "08:30" : "08:00");
    // Framework 1 after framework 0, never before it.
    EXPECT_GE(Inicio(1, 0), Inicio(0, 0));
    const int p = c.medias ? 3 : 6;
    EXPECT_STREQ(FranjasMarco[0][p].Inicio, c.inicio) << p;
    EXPECT_STREQ(FranjasMarco[0][p].Duracion, c.dura) << p;
    // What the user set and fits is not touched.
    if (c.propias > 0 && (c.dia == Dia::Medias || !c.medias)) {
      EXPECT_EQ(std::memcmp(&tercera, &FranjasMarco[0][4], sizeof tercera), 0);
    }
  }
  // A grown day goes on after the user's last hour with hours as long.
  PeriodosPorDefecto();
  NumHoras = 8;
  MediasHoras = 0;
  DiaPropio(6, Dia::Enteras);
  AjustarPeriodosASemana(6, true);
  EXPECT_STREQ(FranjasMarco[0][12].Inicio, "14:25");
  EXPECT_STREQ(FranjasMarco[0][14].Inicio, "15:20");
  EXPECT_STREQ(FranjasMarco[0][14].Duracion, "55");
  // Times the user typed that overlap are the user's to correct: kept, and
  // the check says so.
  PonerFranja(0, 2, "09:00", "55");
  AjustarPeriodosASemana(8, true);
  EXPECT_STREQ(FranjasMarco[0][2].Inicio, "09:00");
  EXPECT_NE(FaltaDeSemana(0), "");
}

// Half hours switched on (the hours cut into their halves, or the school's
// own halves kept) and off again: every hour is as long as it was, also
// one lengthened while half hours were off, whose old halves no longer
// end with it. Before, switching off kept the first half alone.
TEST_F(Semana, HalfHoursOnAndOffGiveEveryHourItsLengthBack) {
  struct Caso {
    const char* nombre;
    Dia dia;
    int alargada;  // an hour lengthened by 5 minutes after the halves were set; -1 none
  } casos[] = {
      {"whole hours of the school's own", Dia::Enteras, -1},
      {"whole hours with their own halves inside", Dia::EnterasConMedias, -1},
      {"an hour lengthened after its halves were set", Dia::EnterasConMedias, 5},
      {"the hour before the break lengthened", Dia::EnterasConMedias, 2},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    PeriodosPorDefecto();
    NumHoras = 6;
    MediasHoras = 0;
    DiaPropio(6, c.dia);
    if (c.alargada >= 0)
      for (int f = 0; f < NumMarcos; ++f) {
        TFranjaMarco& fr = FranjasMarco[f][2 * c.alargada];
        PonerFranja(f, 2 * c.alargada, std::string(fr.Inicio).c_str(), "60");
      }
    TFranjaMarco antes[NumMarcos][6];
    for (int f = 0; f < NumMarcos; ++f)
      for (int h = 0; h < 6; ++h) antes[f][h] = FranjasMarco[f][2 * h];
    MediasHoras = 1;
    AjustarPeriodosASemana(6, false);
    EXPECT_EQ(FaltaDeSemana(0), "");
    MediasHoras = 0;
    JuntarMediasHoras();
    for (int f = 0; f < NumMarcos; ++f)
      for (int h = 0; h < 6; ++h) {
        EXPECT_STREQ(FranjasMarco[f][2 * h].Inicio, antes[f][h].Inicio) << f << " " << h;
        EXPECT_STREQ(FranjasMarco[f][2 * h].Duracion, antes[f][h].Duracion) << f << " " << h;
      }
    EXPECT_EQ(FaltaDeSemana(0), "");
    EXPECT_EQ(FaltaDeSemana(1), "");
  }
  // The other way round: a day set in half hours, switched off and on
  // again, gives every half back, also the halves of an hour with a break
  // between them (which the whole hour leaves out).
  for (const bool pausa : {false, true}) {
    SCOPED_TRACE(pausa ? "halves with a break between them" : "halves one after the other");
    PeriodosPorDefecto();
    NumHoras = 6;
    MediasHoras = 1;
    DiaPropio(6, Dia::Medias);
    if (pausa) PonerFranja(0, 8, std::string(FranjasMarco[0][8].Inicio).c_str(), "22");
    TFranjaMarco antes[PosicionesDia];
    std::copy(std::begin(FranjasMarco[0]), std::end(FranjasMarco[0]), antes);
    MediasHoras = 0;
    JuntarMediasHoras();
    EXPECT_STREQ(FranjasMarco[0][8].Duracion, pausa ? "22" : "55");
    MediasHoras = 1;
    AjustarPeriodosASemana(6, false);
    for (int p = 0; p < 12; ++p) {
      EXPECT_STREQ(FranjasMarco[0][p].Inicio, antes[p].Inicio) << p;
      EXPECT_STREQ(FranjasMarco[0][p].Duracion, antes[p].Duracion) << p;
    }
  }
}

TEST_F(Semana, LayoutModelsRunToTheLastHourUnlessNarrowedOnPurpose) {
  struct Caso {
    const char* nombre;
    int propias, horas, desde, hasta;
    int desdeEsperada, hastaEsperada;
  } casos[] = {
      {"no settings of its own", 0, 7, 2, 4, 1, 7},
      {"ran to the last of 6, now 7", 6, 7, 1, 6, 1, 7},
      {"narrowed to 5 of 6, now 7", 6, 7, 1, 5, 1, 5},
      {"narrowed at the start", 6, 7, 2, 6, 2, 7},
      {"ran to the last of 8, now 6", 8, 6, 1, 8, 1, 6},
      {"narrowed past the new week", 8, 6, 7, 8, 1, 6},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    NumHoras = c.horas;
    for (TModeloCelda& m : ModelosCelda) {
      m.HoraDesde = c.desde;
      m.HoraHasta = c.hasta;
    }
    AjustarModelosASemana(c.propias);
    for (const TModeloCelda& m : ModelosCelda) {
      EXPECT_EQ(m.HoraDesde, c.desdeEsperada);
      EXPECT_EQ(m.HoraHasta, c.hastaEsperada);
    }
  }
}

// A 5 x 7 school and a half-hour school opened as mailed (no settings file
// beside them), with a settings file that is refused, with one written for
// a week of six hours, and with one that narrowed a model on purpose. The
// timetable showed hours 1 to 6 only, overlapping half hours and a day at
// midnight.
TEST_F(Semana, ATimetableOpenedGetsModelsAndTimesForItsWeek) {
  enum class Cfg { Ninguno, Rechazado, DeSeisHoras, Estrechado };
  struct Caso {
    const char* nombre;
    int horas, medias;
    Cfg cfg;
    int hastaGrupo;  // the group model 0's last hour after the open
  } casos[] = {
      {"5 x 7 without settings", 7, 0, Cfg::Ninguno, 7},
      {"half hours without settings", 6, 1, Cfg::Ninguno, 6},
      {"5 x 7 with refused settings", 7, 0, Cfg::Rechazado, 7},
      {"5 x 7 with settings of a 6-hour week", 7, 0, Cfg::DeSeisHoras, 7},
      {"5 x 7 with a model narrowed to 5", 7, 0, Cfg::Estrechado, 5},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const fs::path dat = Escuela(std::string(c.nombre) + ".DAT", c.horas, c.medias);
    const fs::path cfg = dir_ / (std::string(c.nombre) + ".CFG");
    // The settings of the program's start: six hours, built-in times.
    ConfiguracionPorDefecto(CONFIG_GLOBAL);
    if (c.cfg == Cfg::Rechazado) {
      ASSERT_TRUE(plat::EscribirArchivo(cfg, "not a settings file"));
    }
    if (c.cfg == Cfg::DeSeisHoras || c.cfg == Cfg::Estrechado) {
      DiaPropio(6, Dia::Enteras);
      if (c.cfg == Cfg::Estrechado) ModeloCelda(HORARIO_GRUPO, 0)->HoraHasta = 5;
      ASSERT_TRUE(SalvarConfiguracion(CONFIG_DATOS, cfg));
      ConfiguracionPorDefecto(CONFIG_GLOBAL);
    }
    ui_.mensajes.clear();
    ASSERT_EQ(LeerArchivoDatos(dat.string()), 1);
    EXPECT_EQ(NumHoras, c.horas);
    EXPECT_EQ(ModeloCelda(HORARIO_GRUPO, 0)->HoraHasta, c.hastaGrupo);
    for (int tipo = HORARIO_PROF; tipo <= HORARIO_AULAS; ++tipo)
      for (int m = 0; m < ModelosPorTipo; ++m)
        if (tipo != HORARIO_GRUPO || m != 0) {
          EXPECT_EQ(ModeloCelda(tipo, m)->HoraDesde, 1);
          EXPECT_EQ(ModeloCelda(tipo, m)->HoraHasta, c.horas) << tipo << " " << m;
        }
    EXPECT_EQ(FaltaDeSemana(0), "");
    EXPECT_EQ(FaltaDeSemana(1), "");
    // The school's own times stay; the new seventh hour follows its sixth.
    if (c.cfg == Cfg::DeSeisHoras || c.cfg == Cfg::Estrechado) {
      EXPECT_STREQ(FranjasMarco[0][0].Inicio, "08:30");
      EXPECT_STREQ(FranjasMarco[0][12].Inicio, "14:25");
    } else {
      EXPECT_STREQ(FranjasMarco[0][0].Inicio, "08:00");
    }
    // The resolution the timetable goes through finds no overlap.
    ClavesPendientes = 1;
    PrepararMarcos();
    for (int p = 0; p + (c.medias ? 1 : 2) < 2 * NumHoras; p += c.medias ? 1 : 2)
      EXPECT_EQ(SolapeMarcos[0][0][p][p + (c.medias ? 1 : 2)], 0) << p;
    // A refused file was set aside and said so; nothing else was said.
    EXPECT_EQ(ui_.mensajes.size(), c.cfg == Cfg::Rechazado ? 1u : 0u);
  }
}

// On a case-sensitive disk a timetable may have both n.CFG and n.cfg: the
// reader takes the one written last, the save writes it and sets the other
// aside whole, saying so (never deleting it), and a save on a failing disk
// leaves both as they were.
TEST_F(Semana, OneSettingsFileWhateverTheCaseOfItsExtension) {
  const fs::path dat = Escuela("n.dat", 7, 0);
  ConfiguracionPorDefecto(CONFIG_GLOBAL);
  // Two settings files with different times: n.CFG older, n.cfg newer.
  DiaPropio(7, Dia::Enteras);
  ASSERT_TRUE(plat::EscribirArchivo(dir_ / "n.CFG", ImagenConfiguracion(CONFIG_DATOS)));
  PonerFranja(0, 0, "07:45", "50");
  ASSERT_TRUE(plat::EscribirArchivo(dir_ / "n.cfg", ImagenConfiguracion(CONFIG_DATOS)));
  const auto ahora = fs::file_time_type::clock::now();
  fs::last_write_time(dir_ / "n.CFG", ahora - std::chrono::hours(2));
  fs::last_write_time(dir_ / "n.cfg", ahora - std::chrono::hours(1));
  EXPECT_EQ(RutaConfiguracion(CONFIG_DATOS, {}, dat.string()), dir_ / "n.cfg");
  ConfiguracionPorDefecto(CONFIG_GLOBAL);
  ASSERT_EQ(LeerArchivoDatos(dat.string()), 1);
  EXPECT_STREQ(FranjasMarco[0][0].Inicio, "07:45");

  // Saved on a failing disk: nothing written, nothing removed.
  PonerFranja(0, 0, "08:05", "50");
  const std::string mayusculas = Leer(dir_ / "n.CFG"), minusculas = Leer(dir_ / "n.cfg");
  for (int err : {ENOSPC, EROFS, EACCES}) {
    SCOPED_TRACE(err);
    const plat::DiscoFallido disco(dir_.ruta(), err);
    SalvarArchivoDatos();
    EXPECT_EQ(Leer(dir_ / "n.CFG"), mayusculas);
    EXPECT_EQ(Leer(dir_ / "n.cfg"), minusculas);
  }

  // The settings file alone on a failing disk: refused, both kept.
  for (int err : {ENOSPC, EROFS}) {
    SCOPED_TRACE(err);
    const plat::DiscoFallido disco(dir_.ruta(), err);
    std::string causa;
    EXPECT_FALSE(SalvarConfiguracion(CONFIG_DATOS, RutaConfiguracion(CONFIG_DATOS, {}, dat.string()), &causa));
    EXPECT_FALSE(causa.empty());
    EXPECT_EQ(Leer(dir_ / "n.CFG"), mayusculas);
    EXPECT_EQ(Leer(dir_ / "n.cfg"), minusculas);
  }

  // Saved: one settings file, the one read, with the new times; the other
  // kept whole beside it under a name no reader takes, and the user told.
  ui_.mensajes.clear();
  ASSERT_EQ(SalvarArchivoDatos(), 1);
  ASSERT_EQ(ui_.mensajes.size(), 1u);
  EXPECT_NE(ui_.mensajes[0].texto.find("n.CFG.anterior"), std::string::npos) << ui_.mensajes[0].texto;
  EXPECT_EQ(plat::BuscarArchivos(dir_.ruta(), "n.cfg"), std::vector<fs::path>{dir_ / "n.cfg"});
  EXPECT_EQ(Leer(dir_ / "n.CFG.anterior"), mayusculas);
  ConfiguracionPorDefecto(CONFIG_GLOBAL);
  ASSERT_EQ(LeerArchivoDatos(dat.string()), 1);
  EXPECT_STREQ(FranjasMarco[0][0].Inicio, "08:05");

  // The older one newer than the other now (touched by hand): the reader
  // follows it, and the save leaves that one.
  ASSERT_TRUE(plat::EscribirArchivo(dir_ / "n.CFG", mayusculas));
  fs::last_write_time(dir_ / "n.cfg", fs::file_time_type::clock::now() - std::chrono::hours(1));
  EXPECT_EQ(RutaConfiguracion(CONFIG_DATOS, {}, dat.string()), dir_ / "n.CFG");
  ui_.mensajes.clear();
  const std::string anterior = Leer(dir_ / "n.cfg");
  ASSERT_EQ(SalvarArchivoDatos(), 1);
  EXPECT_EQ(plat::BuscarArchivos(dir_.ruta(), "N.CFG"), std::vector<fs::path>{dir_ / "n.CFG"});
  // The copy set aside before stays as it was.
  EXPECT_EQ(Leer(dir_ / "n.CFG.anterior"), mayusculas);
  EXPECT_EQ(Leer(dir_ / "n.cfg.anterior"), anterior);
  EXPECT_EQ(ui_.mensajes.size(), 1u);
}

}  // namespace prueba_semana
