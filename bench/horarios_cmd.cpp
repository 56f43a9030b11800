// horarios: every report kind of a timetable file made headless as the
// program makes it (single timetables, overviews, the subject timetable, the
// placed sessions, the clipboard copies, the teachers' e-mail), written as
// PDFs and texts, each read back lesson by lesson: one JSON line of figures
// per setting and kind.

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/Comandos.h"
#include "bench/TextoJson.h"
#include "platform/files/Archivos.h"
#include "platform/qt/Informes.h"
#include "tests/TempDir.h"
#include "tests/printing/revision/InformesRevisados.h"

namespace fs = std::filesystem;

namespace {

// Gives back 1 so that a check can report and leave in a single return statement.
int Error(const std::string& texto) {
  std::fprintf(stderr, "morbelan-bench horarios: %s\n", texto.c_str());
  return 1;
}

// Splits a list at its commas and drops the empty pieces: "a,,b" gives "a" and "b", and an empty
// text gives an empty list.
std::vector<std::string> Lista(const std::string& t) {
  std::vector<std::string> r;
  std::size_t i = 0;
  // The bound includes the size itself: after a trailing comma i equals t.size(), where substr is
  // still valid and gives an empty piece.
  while (i <= t.size()) {
    const std::size_t j = t.find(',', i);
    const std::string x = t.substr(i, j == std::string::npos ? std::string::npos : j - i);
    if (!x.empty()) r.push_back(x);
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return r;
}

std::string Unidos(const std::vector<std::string>& v) {
  std::string r;
  for (const std::string& x : v) r += (r.empty() ? "" : "|") + x;
  return r;
}

// The pdftotext of the PATH, empty when there is none.
std::string BuscarPdftotext() {
  // getenv gives a null pointer when PATH is not set, and a std::string cannot be built from one.
  const char* path = std::getenv("PATH");
  const std::string todos = path ? path : "";
  std::size_t i = 0;
  while (i <= todos.size()) {
    const std::size_t j = todos.find(':', i);
    const fs::path p = fs::path(todos.substr(i, j == std::string::npos ? std::string::npos : j - i)) / "pdftotext";
    // With an error_code the test does not throw on a folder that is missing or cannot be read,
    // and the search goes on to the next entry.
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p.string();
    if (j == std::string::npos) break;
    i = j + 1;
  }
  return {};
}

}  // namespace

int ComandoHorarios(int argc, char** argv) {
  std::string entrada, cfg, salida, informes, ajustes = "defecto";
  bool ejemplos = false;
  for (int i = 0; i < argc; ++i) {
    const bool valor = i + 1 < argc;
    // This option takes no value, so it is handled ahead of the chain below, where each option
    // needs a following argument.
    if (std::strcmp(argv[i], "--examples") == 0) {
      ejemplos = true;
      continue;
    }
    if (std::strcmp(argv[i], "--in") == 0 && valor) entrada = argv[++i];
    else if (std::strcmp(argv[i], "--cfg") == 0 && valor) cfg = argv[++i];
    else if (std::strcmp(argv[i], "--out") == 0 && valor) salida = argv[++i];
    else if (std::strcmp(argv[i], "--kind") == 0 && valor) informes = argv[++i];
    else if (std::strcmp(argv[i], "--setting") == 0 && valor) ajustes = argv[++i];
    else return Error(std::string("unexpected argument: ") + argv[i]);
  }
  // The names come from the same lists the revision code offers, so the usage text follows them
  // when a kind, setting or paper is added.
  const std::string uso = "usage: horarios --in A.DAT [--cfg B.CFG] --out FOLDER [--kind K[,K...]] "
                          "[--setting S[,S...]] [--examples]; kinds " + Unidos(revision::NombresInformes()) +
                          " (default all), settings " + Unidos(revision::NombresAjustes()) +
                          ", a layout cC-PAPER-mM-lL[-bB][-fF] (columns 1..3, paper " +
                          Unidos(revision::NombresPapel()) +
                          ", cell model 1..5, lines 1..10, margins B mm, every font F points) or tabla (every "
                          "layout of the table)";
  if (entrada.empty() || salida.empty()) return Error(uso);
  // Without --kind every kind is made. Names are checked here, before any folder is created or Qt
  // is started, so a typing error costs nothing.
  std::vector<std::string> tipos = informes.empty() ? revision::NombresInformes() : Lista(informes);
  for (const std::string& t : tipos)
    if (!revision::EsInforme(t)) return Error("unknown kind " + t + "; " + uso);
  // A setting is one of the named ones, a layout ("c2-octavilla-m4-l3":
  // columns, paper, cell model, lines) or "tabla", every layout of the table.
  struct TElegido {
    // Tells which of the two holds the choice: d when true, ajuste when false. The loop over the
    // kinds picks the overload of Ajustar by it.
    bool disposicion = false;
    revision::TAjuste ajuste = revision::TAjuste::Defecto;
    revision::TDisposicion d;
    std::string nombre;
  };
  std::vector<TElegido> elegidos;
  for (const std::string& a : Lista(ajustes)) {
    TElegido x;
    if (a == "tabla") {
      // One word expands into an entry for each layout of the table. The empty second value is the
      // named setting, which is not read for a layout.
      for (const revision::TDisposicion& d : revision::TablaDisposiciones())
        elegidos.push_back({true, {}, d, revision::NombreDisposicion(d)});
      continue;
    }
    // Named settings are tried before layouts. The name kept is the one made from the parsed
    // value, not the text typed, and it serves as both folder name and JSON field.
    if (revision::AjusteDeNombre(a, x.ajuste)) {
      x.nombre = revision::NombreAjuste(x.ajuste);
    } else if (revision::DisposicionDeNombre(a, x.d)) {
      x.disposicion = true;
      x.nombre = revision::NombreDisposicion(x.d);
    } else {
      return Error("unknown setting " + a + "; " + uso);
    }
    elegidos.push_back(x);
  }
  std::error_code ec;
  if (!fs::is_regular_file(entrada, ec)) return Error(entrada + ": no such file");
  if (!cfg.empty() && !fs::is_regular_file(cfg, ec)) return Error(cfg + ": no such file");
  fs::create_directories(salida, ec);
  // The check is on the result rather than on the creation: a folder that was already there is as
  // good as a new one, while a plain file of that name is refused.
  if (!fs::is_directory(salida, ec)) return Error(salida + ": not a folder that can be made");

  // The report engine measures and draws with Qt's fonts.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both need
  // storage that outlasts it.
  static int qargc = 1;
  static char nombre[] = "morbelan-bench";
  static char* qargv[] = {nombre, nullptr};
  QGuiApplication app(qargc, qargv);
  plat::TMotorInformesQt& motor = plat::InstalarInformesQt();

  // A settings file given: the timetable is opened from a copy beside it,
  // under one name, so that the file given is the one read and nothing
  // beside the timetable is touched.
  TempDir tmp;
  fs::path dat = entrada;
  if (!cfg.empty()) {
    dat = tmp.ruta() / "horario.DAT";
    fs::copy_file(entrada, dat, ec);
    // The second copy runs only if the first one succeeded, since it would otherwise overwrite the
    // first error in ec. The single check below then covers both.
    if (!ec) fs::copy_file(cfg, tmp.ruta() / "horario.CFG", ec);
    if (ec) return Error("the timetable could not be copied beside its settings: " + ec.message());
  }
  const fs::path programa = tmp.ruta() / "programa";
  fs::create_directories(programa, ec);
  const std::string pdftotext = BuscarPdftotext();
  if (pdftotext.empty())
    std::fprintf(stderr, "morbelan-bench horarios: no pdftotext on the PATH: the PDFs are not read back\n");
  revision::TRevision r(programa, motor);
  std::string error;
  if (!r.Abrir(dat, &error)) return Error(error);
  // Taken from the file given, not from dat, which is called horario.DAT whenever --cfg is used.
  const std::string escuela = fs::path(entrada).filename().string();
  for (const TElegido& a : elegidos) {
    const fs::path carpeta = fs::path(salida) / a.nombre;
    fs::create_directories(carpeta, ec);
    if (ec) return Error(carpeta.string() + ": " + ec.message());
    for (const std::string& t : tipos) {
      // The setting is applied again before each kind, so that every report starts from it and not
      // from what the previous one left. This falls outside the measured time.
      if (a.disposicion) r.Ajustar(a.d);
      else r.Ajustar(a.ajuste);
      const auto t0 = std::chrono::steady_clock::now();
      revision::TRevision::TOpciones o;
      o.pdftotext = pdftotext;
      const revision::TCifras c = r.Revisar(t, carpeta, o, &error);
      // Failure is judged by the text in error, not by the figures. It is still empty at the start
      // of each round, because a non-empty one ends the command.
      if (!error.empty()) return Error(t + ": " + error);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
      std::string json = c.Json();
      // The figures come as a JSON object of their own. Dropping its last brace here and skipping
      // the first with the + 1 below lets its fields join the outer object: {"a":1} becomes "a":1.
      // Json() therefore has to end in its brace and hold at least one field.
      json.pop_back();
      std::printf("{\"school\":\"%s\",\"setting\":\"%s\",\"kind\":\"%s\",%s,\"ms\":%.1f}\n",
                  TextoJson(escuela).c_str(), a.nombre.c_str(), t.c_str(), json.c_str() + 1, ms);
      // Each line goes out at once, so the figures already made are kept if a later report stops
      // the run.
      std::fflush(stdout);
      // Examples go to stderr, which leaves stdout with nothing but JSON lines.
      if (ejemplos)
        for (const std::string& e : c.Ejemplos(false))
          std::fprintf(stderr, "%s %s: %s\n", a.nombre.c_str(), t.c_str(), e.c_str());
    }
  }
  return 0;
}
