// horarios: the overview of a solved timetable file as a PDF (and as the
// clipboard text), with what the report held and how long it took.

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/Comandos.h"
#include "model/K.h"
#include "model/Marcos.h"
#include "platform/files/Archivos.h"
#include "platform/informe/QuickRep.h"
#include "platform/qt/Informes.h"
#include "platform/text/Texto.h"
#include "printing/Horarios.h"
#include "printing/Portapapeles.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"

namespace {

int Error(const std::string& texto) {
  std::fprintf(stderr, "morbelan-bench horarios: %s\n", texto.c_str());
  return 1;
}

std::string Leer(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

}  // namespace

int ComandoHorarios(int argc, char** argv) {
  std::string entrada, pdf, texto, clase;
  for (int i = 0; i < argc; ++i) {
    const bool valor = i + 1 < argc;
    if (std::strcmp(argv[i], "--in") == 0 && valor) entrada = argv[++i];
    else if (std::strcmp(argv[i], "--pdf") == 0 && valor) pdf = argv[++i];
    else if (std::strcmp(argv[i], "--texto") == 0 && valor) texto = argv[++i];
    else if (std::strcmp(argv[i], "--kind") == 0 && valor) clase = argv[++i];
    else return Error(std::string("unexpected argument: ") + argv[i]);
  }
  const int tipo = clase == "profes" ? HORARIO_PROFES : clase == "grupos" ? HORARIO_GRUPOS
                 : clase == "aulas"  ? HORARIO_AULAS : 0;
  if (entrada.empty() || pdf.empty() || tipo == 0)
    return Error("usage: horarios --in A.DAT --kind profes|grupos|aulas --pdf OUT.pdf [--texto OUT.txt]");
  // The report engine measures and draws with Qt's fonts.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int qargc = 1;
  static char nombre[] = "morbelan-bench";
  static char* qargv[] = {nombre, nullptr};
  QGuiApplication app(qargc, qargv);
  const plat::TMotorInformesQt& motor = plat::InstalarInformesQt();
  if (!ReservarMemoria()) return Error("the model could not be allocated");
  InicializarSolucion(1);
  ConfiguracionPorDefecto(CONFIG_GLOBAL);
  const auto t0 = std::chrono::steady_clock::now();
  const ResultadoArchivo r = CargarArchivoDatos(entrada);
  if (!r) {
    LiberarMemoria();
    return Error(plat::Win1252AUtf8(TextoFalloArchivo(r, entrada)));
  }
  // The layout models travel in the settings file beside the timetable.
  const std::filesystem::path cfg = RutaConfiguracion(CONFIG_DATOS, {}, entrada);
  std::error_code ec;
  if (std::filesystem::exists(cfg, ec)) LeerImagenConfiguracion(CONFIG_DATOS, Leer(cfg));
  PrepararMarcos();
  const std::vector<int32_t> filas = FilasPorDefecto(tipo);
  TResultadoResumen res;
  if (!ExportarHorariosPdf(tipo, filas, pdf, &res)) {
    LiberarMemoria();
    return Error(motor.UltimoError().isEmpty() ? pdf + ": the PDF could not be written"
                                               : motor.UltimoError().toStdString());
  }
  std::size_t bytes = 0;
  if (!texto.empty()) {
    TOpcionesClip o;
    o.Dias = o.Horas = true;
    const std::string t = TextoPortapapeles(tipo, filas, *ModeloEnUso(tipo), o);
    // Written whole or not at all, and a disk that fails while it is
    // written is a failure, not a result.
    std::string error;
    if (!plat::EscribirArchivo(texto, t, &error)) {
      LiberarMemoria();
      return Error(error);
    }
    bytes = t.size();
  }
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  std::printf("{\"rows\":%d,\"parts\":%d,\"pages\":%d,\"text_bytes\":%zu,\"ms\":%.3f}\n", res.Filas,
              res.Partes, res.Paginas, bytes, ms);
  LiberarMemoria();
  return 0;
}
