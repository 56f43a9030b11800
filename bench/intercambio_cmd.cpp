// exportar and importar: the exchange with the school-management systems
// end to end, headless. exportar plays the converter of the program's own
// exchange files: it leaves the converter's empty name and day tables in
// the exchange folder before the export completes them, and writes ASIGT
// from the exported subject lines afterwards, so that importar can read the
// school back.

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/Comandos.h"
#include "dataentry/Nucleo.h"
#include "exchange/ExportarTablas.h"
#include "exchange/ImportarIntercambio.h"
#include "exchange/TablasIntercambio.h"
#include "model/K.h"
#include "platform/dbase/Tabla.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"

namespace fs = std::filesystem;
using plat::dbase::TFieldDef;
using plat::dbase::TFieldType;
using plat::dbase::TTable;

namespace {

using Reloj = std::chrono::steady_clock;

int Error(const char* orden, const std::string& texto) {
  std::fprintf(stderr, "morbelan-bench %s: %s\n", orden, texto.c_str());
  return 1;
}

TFieldDef C(const char* n, int tam) { return {n, TFieldType::ftString, tam}; }
TFieldDef N(const char* n) { return {n, TFieldType::ftFloat}; }

void Crear(const fs::path& carpeta, const char* archivo, std::vector<TFieldDef> campos) {
  TTable t;
  t.DatabaseName = carpeta.string();
  t.TableName = archivo;
  t.FieldDefs = std::move(campos);
  t.CreateTable();
}

// The converter's tables before the export: the layouts it writes.
void TablasConvertidor(const fs::path& k) {
  Crear(k, "AsigNomt.DBF", {C("NOMBRE", 80), C("COD", 10), C("CODLARGO", 10)});
  Crear(k, "GRUPOST.DBF",
        {C("ABREV", 10), C("TURNO", 1), C("NIVEL", 5), C("CURSO", 3), C("GRUPO", 1)});
  Crear(k, "proft.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("DEPART", 40), C("EMAIL", 100)});
  Crear(k, "AULAT.DBF", {C("ABREV", 10), C("NOMBRE", 80), C("EDIFICIO", 1)});
  Crear(k, "DiasHorast.DBF",
        {C("DIA", 2), C("HORA", 2), C("DIHO", 4), C("TEXTODIA", 20), C("TEXTOHOR", 20),
         C("MARCO", 1), C("HORADESDE", 8), C("HORAHASTA", 8), C("MINUTOS", 4)});
}

// After the export: ASIGT from the exported subject lines, and the
// framework of each day-and-hour row.
int Convertir(const fs::path& dir, const fs::path& k) {
  Crear(k, "ASIGT.DBF",
        {C("CASIG", 10), C("CPROF", 10), C("CGRUP", 10), C("CAULA", 10), N("HORAS"),
         C("SESIONES", 28), C("CTAREA", 10), C("NCONEX", 3), C("CORIGEN", 20)});
  TTable a, t;
  intercambio::AbrirTabla(a, plat::BuscarArchivo(dir, "Export"), "asig.dbf");
  intercambio::AbrirTabla(t, k, "ASIGT.DBF");
  int filas = 0;
  for (a.First(); !a.Eof(); a.Next(), ++filas) {
    t.Append();
    for (auto [de, a2] : {std::pair{"ASIG", "CASIG"}, {"PROF", "CPROF"}, {"GRUP", "CGRUP"},
                          {"AULA0", "CAULA"}, {"SESI", "SESIONES"}, {"ACTIV", "CTAREA"},
                          {"NCON", "NCONEX"}, {"CCONCIERTO", "CORIGEN"}})
      t.FieldByName(a2).SetAsString(intercambio::Texto(a, de));
    t.FieldByName("HORAS").SetAsString(intercambio::Texto(a, "NHORAS"));
    t.Post();
  }
  t.Close();
  intercambio::AbrirTabla(t, k, "DiasHorast.DBF");
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    t.FieldByName("MARCO").SetAsString("0");
    t.Post();
  }
  t.Close();
  return filas;
}

bool Argumentos(int argc, char** argv, const char* a, std::string& va, const char* b,
                std::string& vb) {
  for (int i = 0; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], a) == 0)
      va = argv[i + 1];
    else if (std::strcmp(argv[i], b) == 0)
      vb = argv[i + 1];
    else
      return false;
  }
  return argc % 2 == 0 && !va.empty() && !vb.empty();
}

}  // namespace

int ComandoExportar(int argc, char** argv) {
  std::string entrada, carpeta;
  if (!Argumentos(argc, argv, "--in", entrada, "--dir", carpeta))
    return Error("exportar", "usage: exportar --in A.DAT --dir D");
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  if (!ReservarMemoria()) return Error("exportar", "the model could not be allocated");
  InicializarSolucion(1);
  int r = 0;
  {
    const fs::path dir = fs::absolute(carpeta);
    fs::create_directories(dir);
    TDataMod dm(dir);
    std::string error;
    const ResultadoArchivo leido = CargarArchivoDatos(entrada);
    if (!leido) {
      r = Error("exportar", plat::Win1252AUtf8(TextoFalloArchivo(leido, entrada)));
    } else if (!ReiniciarTablas(dm, dir, &error)) {
      r = Error("exportar", error);
    } else {
      // The periods and day names live in the settings file beside it.
      LeerConfiguracion(CONFIG_DATOS, RutaConfiguracion(CONFIG_DATOS, dir, entrada));
      const auto t0 = Reloj::now();
      MarcoDatosListo = 1;
      {
        TNucleoDatos n;
        n.Crear(false);
      }
      dm.CerrarTablas();
      intercambio::TResumenExportar a, b;
      int filas = 0;
      try {
        const fs::path k = intercambio::CarpetaKtemp(dir);
        TablasConvertidor(k);
        if (!intercambio::Exportar(dir, &error, &a) || !intercambio::Exportar2(dir, &error, &b))
          throw plat::dbase::EDatabaseError(error);
        filas = Convertir(dir, k);
      } catch (const plat::dbase::EDatabaseError& e) {
        r = Error("exportar", e.what());
      }
      if (r == 0)
        std::printf("{\"tables\":%d,\"rows\":%d,\"ms\":%.3f}\n", a.tablas + b.tablas + 1,
                    a.filas + b.filas + filas,
                    std::chrono::duration<double, std::milli>(Reloj::now() - t0).count());
    }
  }
  LiberarMemoria();
  plat::InstalarUi(nullptr);
  return r;
}

int ComandoImportar(int argc, char** argv) {
  std::string carpeta, salida;
  if (!Argumentos(argc, argv, "--dir", carpeta, "--out", salida))
    return Error("importar", "usage: importar --dir D --out B.DAT");
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  if (!ReservarMemoria()) return Error("importar", "the model could not be allocated");
  int r = 0;
  {
    const fs::path dir = fs::absolute(carpeta);
    TDataMod dm(dir);
    std::string error;
    if (!ReiniciarTablas(dm, dir, &error)) {
      r = Error("importar", error);
    } else {
      const auto t0 = Reloj::now();
      InicializarDatos();
      InicializarSolucion(1);
      intercambio::TResumenImportar res;
      try {
        intercambio::ImportarGestion(dir, res);
      } catch (const plat::dbase::EDatabaseError& e) {
        r = Error("importar", e.what());
      }
      if (r == 0) {
        NoNuevosNombres = 1;
        DatosCargados = 1;
        MarcoDatosListo = 1;
        CalcularIntervalosDia();
        int errores = 0;
        {
          TNucleoDatos n;
          n.Crear(true);
          n.ComprobarErrores();
          errores = HayErrores;
        }
        dm.CerrarTablas();
        const double ms = std::chrono::duration<double, std::milli>(Reloj::now() - t0).count();
        if (!EscribirArchivoDatos(salida, &error) ||
            !SalvarConfiguracion(CONFIG_DATOS, RutaConfiguracion(CONFIG_DATOS, dir, salida))) {
          r = Error("importar", salida + ": " + error);
        } else {
          std::printf(
              "{\"subject_names\":%d,\"groups\":%d,\"teachers\":%d,\"classrooms\":%d,"
              "\"lines\":%d,\"errors\":%d,\"ms\":%.3f}\n",
              NumNomAsig, NumGrupos, NumProfes, NumAulas, NumLineas, errores, ms);
        }
      }
    }
  }
  LiberarMemoria();
  plat::InstalarUi(nullptr);
  return r;
}
