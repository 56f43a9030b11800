// Writes the Spanish language file, castellano.IDI, and its restore copy
// castellano.INI from every key the program looks up, each with its
// built-in text: the run-time texts found in the sources (Traducir,
// TraducirSeccion and the key tables beside them) and the components of the
// windows, made offscreen and walked as TraducirFormulario walks them.
//
//   morbelan-claves <source folder> <output folder>

#include <QApplication>
#include <QDialog>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "app/ServiciosPrograma.h"
#include "app/VentanasPrograma.h"
#include "model/AlTraducir.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Textos.h"
#include "platform/ui/UiSinPantalla.h"
#include "shell/AsistenteEntrarDatos.h"
#include "shell/Asistentes.h"
#include "shell/Traduccion.h"

namespace fs = std::filesystem;

namespace {

// section -> key -> text (UTF-8), sections and keys in the order found.
struct TClaves {
  std::vector<std::string> orden;
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> secciones;
  void Poner(const std::string& seccion, const std::string& clave, const std::string& texto) {
    if (seccion.empty() || clave.empty()) return;
    // The file cannot keep a blank at either end of a text (readers trim
    // them), and a text without a letter (a count, "1 -") has nothing to
    // translate: those keep their built-in text.
    if (texto.empty() || texto.front() == ' ' || texto.back() == ' ') return;
    if (std::none_of(texto.begin(), texto.end(),
                     [](unsigned char c) { return std::isalpha(c) || c >= 0x80; }))
      return;
    auto [it, nueva] = secciones.try_emplace(seccion);
    if (nueva) orden.push_back(seccion);
    for (const auto& [k, v] : it->second)
      if (k == clave) return;  // the first default found stands
    it->second.emplace_back(clave, texto);
  }
};

// A C string literal's contents as the language file holds it: escapes
// resolved, a line break as the two characters backslash and n.
std::string Literal(const std::string& s) {
  std::string r;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      r += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'n') r += "\\n";
    else if (c == 't') r += ' ';
    else if (c == 'x') {
      std::size_t j = i + 1;
      unsigned v = 0;
      while (j < s.size() && std::isxdigit(static_cast<unsigned char>(s[j])))
        v = v * 16 + static_cast<unsigned>(std::stoi(std::string(1, s[j++]), nullptr, 16));
      // Windows-1252 byte in the source: back to UTF-8 like the rest.
      r += plat::Win1252AUtf8(std::string(1, static_cast<char>(v)));
      i = j - 1;
    } else
      r += c;
  }
  return r;
}

// A text written as adjacent literals, blanks and comments between: each
// one's escapes resolved on its own, as the compiler does, then joined.
std::string Literales(const std::string& s) {
  std::string r;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '"') {
      std::size_t j = i + 1;
      while (j < s.size() && s[j] != '"') j += s[j] == '\\' ? 2 : 1;
      r += Literal(s.substr(i + 1, j - i - 1));
      i = j + 1;
    } else if (s.compare(i, 2, "//") == 0) {
      i = s.find('\n', i);
    } else if (s.compare(i, 2, "/*") == 0) {
      i = s.find("*/", i + 2);
      if (i != std::string::npos) i += 2;
    } else
      ++i;
  }
  return r;
}

// A line break as the file writes it: backslash and n.
std::string ConSaltosEscritos(std::string t) {
  for (std::size_t p = 0; (p = t.find('\n', p)) != std::string::npos; p += 2) t.replace(p, 1, "\\n");
  return t;
}

void Fuentes(const fs::path& raiz, TClaves& claves) {
  // Blanks and comments, as between two arguments or two adjacent literals.
  const std::string sep = R"re((?:\s|//[^\n]*\n|/\*(?:[^*]|\*+[^*/])*\*+/)*)re";
  const std::string uno = R"re("(?:[^"\\]|\\.)*")re";
  // A text: one literal or several adjacent ones.
  const std::string lit = "(" + uno + "(?:" + sep + uno + ")*)";
  const std::string abre = "\\(" + sep, coma = sep + "," + sep;
  const std::regex traducir("Traducir" + abre + lit + coma + lit);
  const std::regex seccion("TraducirSeccion" + abre + lit + coma + lit + coma + lit);
  const std::regex textoForm("TextoForm" + abre + lit + coma + lit + coma + lit);
  // Key tables: a message key beside its text. The text is only looked at,
  // so that in a list of keys each one is tried with the next.
  const std::regex par("\"(S[A-Z][A-Za-z0-9_]*)\"(?=" + coma + lit + ")");
  // A list of keys, field names in capitals, icon names: no key and text.
  const std::regex noTexto("S[A-Z][A-Za-z0-9_]*|[a-z]+(-[a-z]+)+|.*\\.exe|.*\\|.*");
  // The error list's titles.
  const std::regex titulo("Titulo" + abre + lit + coma + lit);
  const std::regex mayusculas("[A-Z]+");
  for (const char* carpeta : {"model", "storage", "checks", "hosting", "shell", "generator",
                              "dataentry", "dialogs", "solutions", "printing", "exchange",
                              "platform", "app"}) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(raiz / carpeta, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream f(it->path(), std::ios::binary);
      std::stringstream ss;
      ss << f.rdbuf();
      const std::string t = ss.str();
      for (std::sregex_iterator m(t.begin(), t.end(), traducir), fin; m != fin; ++m)
        claves.Poner("Otros", Literales((*m)[1]), Literales((*m)[2]));
      for (std::sregex_iterator m(t.begin(), t.end(), titulo), fin; m != fin; ++m)
        claves.Poner("Otros", Literales((*m)[1]), Literales((*m)[2]));
      for (std::sregex_iterator m(t.begin(), t.end(), seccion), fin; m != fin; ++m)
        claves.Poner(Literales((*m)[1]), Literales((*m)[2]), Literales((*m)[3]));
      for (std::sregex_iterator m(t.begin(), t.end(), textoForm), fin; m != fin; ++m)
        claves.Poner(Literales((*m)[1]), Literales((*m)[2]), Literales((*m)[3]));
      for (std::sregex_iterator m(t.begin(), t.end(), par), fin; m != fin; ++m) {
        const std::string clave = (*m)[1], texto = Literales((*m)[2]);
        if (std::regex_match(texto, noTexto) || std::regex_match(clave, mayusculas)) continue;
        claves.Poner("Otros", clave, texto);
      }
    }
  }
}

void Formularios(const fs::path& dir, TClaves& claves) {
  AlBuscarTextoFormulario = [&claves](const std::string& s, const std::string& k, const QString& actual) {
    // A text set at run time (a count, a name) is no default.
    if (actual.isEmpty()) return;
    QString t = actual;
    t.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    claves.Poner(s, k, t.toStdString());
  };
  const fs::path nada = dir / "ninguno.IDI";
  auto walk = [&](QWidget* w) { TraducirFormularioQt(w, nada); };
  DirPrograma = dir;
  InstalarServiciosPrograma();
  // Lookups the windows make while they are built (captions naming a kind,
  // texts read through a variable) are keys too.
  // A key read only as a fallback of another (the accented "SInformación")
  // is not one to write.
  AlTraducir = [&claves](const char* s, const char* k, const char* texto) {
    if (std::all_of(k, k + std::strlen(k), [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
      claves.Poner(s, k, ConSaltosEscritos(texto));
  };
  auto dm = std::make_unique<TDataMod>(dir);
  auto v = std::make_unique<TMainForm>();
  if (!v->Creado()) return;
  v->CrearMarcoDatosInicial();
  for (const TVentanaPrograma& e : VentanasPrograma()) {
    const std::shared_ptr<QWidget> w = e.Crear(*v);
    if (w && !e.SeTraduceSola) walk(w.get());
  }
  // The steps' texts, looked up by a key of the table.
  for (const TPasoEntrarDatos& p : PasosEntrarDatos) claves.Poner("AsistenteEntrarDatos", p.Clave, p.Texto);
  AlTraducir = nullptr;
  AlBuscarTextoFormulario = nullptr;
  v.reset();
  dm.reset();
  Servicios = TServiciosMain{};
}

bool EscribirIdioma(const fs::path& ruta, const TClaves& claves) {
  std::string t;
  for (const std::string& s : claves.orden) {
    t += "[" + s + "]\r\n";
    for (const auto& [k, v] : claves.secciones.at(s)) t += k + "=" + v + "\r\n";
    t += "\r\n";
  }
  const fs::path tmp = ruta.string() + ".tmp";
  {
    std::ofstream f(tmp, std::ios::binary);
    f << plat::Utf8AWin1252(t);
    if (!f) return false;
  }
  std::error_code ec;
  fs::rename(tmp, ruta, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "uso: morbelan-claves <carpeta de fuentes> <carpeta de salida>\n";
    return 2;
  }
  const fs::path fuentes = argv[1], salida = argv[2];
  QApplication app(argc, argv);
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  // The platform's own lookups are heard too.
  plat::InstalarTextos(&TextosDelIdioma());
  TClaves claves;
  Fuentes(fuentes, claves);
  // The windows are made in a folder of their own, emptied afterwards.
  const fs::path trabajo = salida / "claves-trabajo";
  std::error_code ec;
  fs::remove_all(trabajo, ec);
  fs::create_directories(trabajo, ec);
  Formularios(trabajo, claves);
  fs::remove_all(trabajo, ec);
  plat::InstalarUi(nullptr);
  plat::InstalarTextos(nullptr);
  fs::create_directories(salida, ec);
  if (!EscribirIdioma(salida / "castellano.IDI", claves) || !EscribirIdioma(salida / "castellano.INI", claves)) {
    std::cerr << "morbelan-claves: no se puede escribir en " << salida << "\n";
    return 1;
  }
  return 0;
}
