// exportar and importar: the exchange with the school-management systems
// end to end, headless. exportar plays the converter of the program's own
// exchange files: it leaves the converter's empty name and day tables in
// the exchange folder before the export completes them, and writes ASIGT
// from the exported subject lines afterwards, so that importar can read the
// school back. importar --old reads the folder Import instead, as the
// program's own exchange files of 2001 and before are read, and says which
// fields of its tables did not reach the school it imported.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "bench/Comandos.h"
#include "dataentry/Nucleo.h"
#include "exchange/ExportarTablas.h"
#include "exchange/ImportarIntercambio.h"
#include "exchange/TablasIntercambio.h"
#include "model/K.h"
#include "model/Preferencias.h"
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

// ------------------------------------------------------------ what came back

using intercambio::Texto;

// A number of a table; false for a blank.
bool NumeroDe(TTable& t, const char* campo, double& v) {
  std::string s = Texto(t, campo);
  s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
  return !s.empty() && plat::LeerNumero(s, v);
}

// One field of a row of Import against the record the row became (slot i):
// true when its value came back.
using TIgual = std::function<bool(TTable&, const char* campo, int i)>;

// A text against the record's text `de(i)`.
template <class F>
TIgual Igual(F de) {
  return [de](TTable& t, const char* c, int i) { return Texto(t, c) == std::string(de(i)); };
}
// A one-character field.
template <class F>
TIgual Letra(F de) {
  return [de](TTable& t, const char* c, int i) {
    const std::string s = Texto(t, c);
    return (s.empty() ? '\0' : s[0]) == de(i);
  };
}
// A whole number; a blank counts as `blanco`, or as any value when the
// import leaves the record's default for it (`blanco` below 0).
template <class F>
TIgual Entero(F de, long blanco) {
  return [de, blanco](TTable& t, const char* c, int i) {
    double v = 0;
    if (!NumeroDe(t, c, v)) return blanco < 0 || de(i) == blanco;
    return std::lround(v) == static_cast<long>(de(i));
  };
}
// A number of 1..maximo, none when blank or outside.
template <class F>
TIgual Numerado(F de, int maximo) {
  return [de, maximo](TTable& t, const char* c, int i) {
    double v = 0;
    const bool hay = NumeroDe(t, c, v) && v >= 1 && v <= maximo;
    const long x = de(i);
    return hay == (x >= 1 && x <= maximo) && (!hay || std::lround(v) == x);
  };
}
// The preference text, read as the program reads it, against the code.
TIgual Pref(std::function<const char*(int)> codigo) {
  return [codigo](TTable& t, const char* c, int i) {
    char leido[TamCodigoPreferencias] = {};
    TextoAPreferencias(leido, std::string_view(Texto(t, c)));
    return std::memcmp(leido, codigo(i), sizeof leido) == 0;
  };
}
// CUAD1 holds the first 200 half hours of the week, CUAD2 the rest; a blank
// or a missing half hour is a free one.
TIgual Cuad(std::function<const char*(int)> marcas, int desde) {
  return [marcas, desde](TTable& t, const char* c, int i) {
    const int n = std::clamp(PosicionesEnUso(), 0, PosicionesSemana);
    const int hasta = desde == 0 ? std::min(n, 200) : n;
    std::string texto = Texto(t, c);
    std::replace(texto.begin(), texto.end(), ' ', '.');
    if (desde >= hasta) return texto.find_first_not_of('.') == std::string::npos;
    texto.resize(static_cast<std::size_t>(hasta - desde), '.');
    return texto == std::string(marcas(i) + desde, static_cast<std::size_t>(hasta - desde));
  };
}

struct TTablaVuelta {
  const char* nombre;  // as the import names it
  const char* archivo;
  int capacidad;
  std::vector<std::pair<const char*, TIgual>> campos;
};

std::string_view T(const char* campo, std::size_t ancho) { return plat::TextoCampo(campo, ancho); }
#define TXT(expr) [](int i) { return T((expr), sizeof(expr)); }

// The fields the import of the older tables names, table by table, with
// those the program's own tables carry besides: for each table, the ones
// whose value in some row is not what the imported school holds.
std::vector<std::pair<std::string, std::vector<std::string>>> CamposQueNoVolvieron(const fs::path& import) {
  const auto L = [](int i) -> TLineaAsig& { return LineasAsig[i]; };
  const auto A = [](int i) -> TNomAsig& { return NomAsig[i]; };
  std::vector<TTablaVuelta> tablas = {
      {"ASIG", "ASIG.DBF", MaxLineas,
       {{"ASIG", Igual(TXT(LineasAsig[i].Asig))},
        {"PROF", Igual(TXT(LineasAsig[i].Prof))},
        {"GRUP", Igual(TXT(LineasAsig[i].Grup))},
        {"AULA", Igual(TXT(LineasAsig[i].Aula[0]))},
        {"AULA0", Igual(TXT(LineasAsig[i].Aula[0]))},
        {"NHORAS", Igual(TXT(LineasAsig[i].NHoras))},
        {"SESI", Igual(TXT(LineasAsig[i].Sesi))},
        {"SESICON", Igual(TXT(LineasAsig[i].SesiCon))},
        {"TIPO", Letra([L](int i) { return L(i).Tipo; })},
        {"NCON", Numerado([L](int i) { return L(i).NCon; }, 999)},
        {"EDIFICIO", Letra([L](int i) { return L(i).Edificio; })},
        {"PREF", Pref([L](int i) { return L(i).CodPref; })},
        {"NCONFLEX", Numerado([L](int i) { return L(i).NConFlex; }, 999)},
        {"CUAD1", Cuad([L](int i) { return L(i).Marcas; }, 0)},
        {"CUAD2", Cuad([L](int i) { return L(i).Marcas; }, 200)},
        {"CORIGEN", Igual(TXT(LineasAsig[i].CConcierto))},
        {"AULA1", Igual(TXT(LineasAsig[i].Aula[1]))},
        {"AULA2", Igual(TXT(LineasAsig[i].Aula[2]))},
        {"AULA3", Igual(TXT(LineasAsig[i].Aula[3]))},
        {"AULA4", Igual(TXT(LineasAsig[i].Aula[4]))},
        {"ACTIV", Igual(TXT(LineasAsig[i].Activ))},
        {"NALUM", Entero([L](int i) { return L(i).NAlum; }, 0)},
        {"NIVELCON", Numerado([L](int i) { return L(i).NivelCon; }, 20)},
        {"CCONCIERTO", Igual(TXT(LineasAsig[i].CConcierto))}}},
      {"NOMASG", "NOMASG.DBF", MaxNomAsig,
       {{"NOMBRE", Igual(TXT(NomAsig[i].Nombre))},
        {"ABREV", Igual(TXT(NomAsig[i].Abrev))},
        {"ABREV8", Igual(TXT(NomAsig[i].Abrev8))},
        {"POND", Entero([A](int i) { return A(i).Pond; }, -1)},
        {"ACTIV", Entero([A](int i) { return A(i).Activ; }, -1)},
        {"ESTILOFOND", Entero([A](int i) { return A(i).EstiloFondo; }, -1)},
        {"COLORFONDO", Entero([A](int i) { return A(i).ColorFondo; }, -1)},
        {"COLORFUENT", Entero([A](int i) { return A(i).ColorFuente; }, -1)},
        {"DENIVEL", Igual(TXT(NomAsig[i].DeNivel))},
        {"DECURSO", Igual(TXT(NomAsig[i].DeCurso))}}},
  };
  // Teachers, groups and classrooms share their record and these fields.
  const auto entidad = [](const char* nombre, const char* archivo, int capacidad, TEntidad* arr,
                          std::vector<std::pair<const char*, TIgual>> propios) {
    const auto E = [arr](int i) -> TEntidad& { return arr[i]; };
    TTablaVuelta t{nombre, archivo, capacidad,
                   {{"ABREV", Igual([E](int i) { return T(E(i).Abrev, sizeof E(i).Abrev); })},
                    {"PREF", Pref([E](int i) { return E(i).CodPref; })},
                    {"CUAD1", Cuad([E](int i) { return E(i).Marcas; }, 0)},
                    {"CUAD2", Cuad([E](int i) { return E(i).Marcas; }, 200)}}};
    t.campos.insert(t.campos.end(), propios.begin(), propios.end());
    return t;
  };
  const auto G = [](int i) -> TEntidad& { return Grupos[i]; };
  const auto P = [](int i) -> TEntidad& { return Profes[i]; };
  const auto U = [](int i) -> TEntidad& { return Aulas[i]; };
  tablas.push_back(entidad("GRUP", "GRUP.DBF", MaxGrupos, Grupos,
                           {{"TURNO", Igual(TXT(Grupos[i].G.Turno))},
                            {"NIVEL", Igual(TXT(Grupos[i].G.Nivel))},
                            {"CURSO", Igual(TXT(Grupos[i].G.Curso))},
                            {"GRUPO", Igual(TXT(Grupos[i].G.Grupo))},
                            {"MAXALUM", Entero([G](int i) { return G(i).MaxAlum; }, 0)},
                            {"DESCRIP", Igual(TXT(Grupos[i].Descrip))},
                            {"TUTOR", Igual(TXT(Grupos[i].G.Tutor))},
                            {"BANDAH", Entero([G](int i) { return G(i).BandaH; }, 0)}}));
  tablas.push_back(entidad("PROF", "PROF.DBF", MaxProfes, Profes,
                           {{"NOMBRE", Igual(TXT(Profes[i].Nombre))},
                            {"DEPART", Igual(TXT(Profes[i].Depart))},
                            {"MAXHDIA", Entero([P](int i) { return P(i).MaxHDia; }, 0)},
                            {"MINHDIA", Entero([P](int i) { return P(i).MinHDia; }, 0)},
                            {"EMAIL", Igual(TXT(Profes[i].Email))}}));
  tablas.push_back(entidad("AULA", "aula.dbf", MaxAulas, Aulas,
                           {{"NOMBRE", Igual(TXT(Aulas[i].Nombre))},
                            {"EDIFICIO", Igual(TXT(Aulas[i].Edificio))},
                            {"MAXALUM", Entero([U](int i) { return U(i).MaxAlum; }, 0)}}));
  std::vector<std::pair<std::string, std::vector<std::string>>> r;
  for (const TTablaVuelta& d : tablas) {
    std::vector<std::string> perdidos;
    if (!intercambio::TablaALeer(import, d.archivo).empty()) {
      TTable t;
      intercambio::AbrirTabla(t, import, d.archivo);
      for (const auto& [campo, igual] : d.campos) {
        if (!t.FindField(campo)) continue;
        int i = 0;
        bool volvio = true;
        for (t.First(); volvio && !t.Eof(); t.Next(), ++i) volvio = i < d.capacidad && igual(t, campo, i);
        if (!volvio) perdidos.push_back(campo);
      }
    }
    r.emplace_back(d.nombre, std::move(perdidos));
  }
  return r;
}
#undef TXT

std::string Json(const std::vector<std::pair<std::string, std::vector<std::string>>>& v) {
  std::string s = "{";
  for (std::size_t k = 0; k < v.size(); ++k) {
    s += (k ? ",\"" : "\"") + v[k].first + "\":[";
    for (std::size_t j = 0; j < v[k].second.size(); ++j) s += (j ? ",\"" : "\"") + v[k].second[j] + "\"";
    s += "]";
  }
  return s + "}";
}

}  // namespace

namespace {

// What a run made under a folder, taken away again when it fails: the
// folder itself (and those above it) when it did not exist, else what was
// not in it before. What it held before stays.
class TArbolPrevio {
 public:
  explicit TArbolPrevio(const fs::path& dir) : dir_(dir) {
    std::error_code ec;
    for (fs::path p = dir; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
      primera_ = p;
      if (p == p.parent_path()) break;
    }
    if (primera_.empty())
      for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
           it.increment(ec))
        antes_.push_back(it->path());
    std::sort(antes_.begin(), antes_.end());
  }
  void Deshacer() const {
    std::error_code ec;
    if (!primera_.empty()) {
      fs::remove_all(primera_, ec);
      return;
    }
    std::vector<fs::path> nuevos;
    for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      if (std::binary_search(antes_.begin(), antes_.end(), it->path())) continue;
      nuevos.push_back(it->path());
      it.disable_recursion_pending();  // a new folder goes whole
    }
    for (const fs::path& p : nuevos) fs::remove_all(p, ec);
  }

 private:
  fs::path dir_, primera_;
  std::vector<fs::path> antes_;
};

}  // namespace

int ComandoExportar(int argc, char** argv) {
  std::string entrada, carpeta;
  if (!Argumentos(argc, argv, "--in", entrada, "--dir", carpeta))
    return Error("exportar", "uso: exportar --in A.DAT --dir D");
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  if (!ReservarMemoria()) return Error("exportar", "no hay memoria para el modelo");
  InicializarSolucion(1);
  int r = 0;
  std::error_code ec;
  const fs::path dir = fs::absolute(carpeta, ec);
  const ResultadoArchivo leido = CargarArchivoDatos(entrada);
  if (!leido) {
    r = Error("exportar", plat::Win1252AUtf8(TextoFalloArchivo(leido, entrada)));
  } else {
    // A run that fails leaves no half-made program folder behind.
    const TArbolPrevio previo(dir);
    try {
      fs::create_directories(dir, ec);
      if (ec) throw plat::dbase::EDatabaseError("No se puede crear la carpeta " + dir.string() + ": " +
                                                plat::CausaSistema(ec));
      TDataMod dm(dir);
      std::string error;
      if (!ReiniciarTablas(dm, dir, &error)) throw plat::dbase::EDatabaseError(error);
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
      const fs::path k = intercambio::CarpetaKtemp(dir);
      TablasConvertidor(k);
      if (!intercambio::Exportar(dir, &error, &a) || !intercambio::Exportar2(dir, &error, &b))
        throw plat::dbase::EDatabaseError(error);
      const int filas = Convertir(dir, k);
      std::printf("{\"tables\":%d,\"rows\":%d,\"ms\":%.3f}\n", a.tablas + b.tablas + 1,
                  a.filas + b.filas + filas,
                  std::chrono::duration<double, std::milli>(Reloj::now() - t0).count());
    } catch (const plat::dbase::EDatabaseError& e) {
      r = Error("exportar", e.what());
    } catch (const fs::filesystem_error& e) {
      r = Error("exportar", e.path1().string() + ": " + plat::CausaSistema(e.code()));
    } catch (const std::bad_alloc&) {
      r = Error("exportar", "no hay memoria para el modelo");
    }
    if (r != 0) previo.Deshacer();
  }
  LiberarMemoria();
  plat::InstalarUi(nullptr);
  return r;
}

int ComandoImportar(int argc, char** argv) {
  std::string carpeta, salida;
  // --old: the older exchange tables of D/Import, not the exchange folder.
  std::vector<char*> resto;
  bool antiguas = false;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--old") == 0)
      antiguas = true;
    else
      resto.push_back(argv[i]);
  }
  if (!Argumentos(static_cast<int>(resto.size()), resto.data(), "--dir", carpeta, "--out", salida))
    return Error("importar", "uso: importar --dir D [--old] --out B.DAT");
  plat::UiSinPantalla ui;
  plat::InstalarUi(&ui);
  if (!ReservarMemoria()) return Error("importar", "no hay memoria para el modelo");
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
      // The older tables carry no week: the general parameters are those of
      // a new timetable, as the parameters dialog shows them unchanged.
      if (antiguas) {
        TextosPorDefecto();
        PeriodosPorDefecto();
      }
      try {
        if (antiguas)
          intercambio::ImportarAntiguas(dir, res);
        else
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
        std::string vuelta;
        if (antiguas) {
          try {
            vuelta = ",\"not_back\":" + Json(CamposQueNoVolvieron(intercambio::CarpetaDeImportacion(dir, 1)));
          } catch (const plat::dbase::EDatabaseError& e) {
            r = Error("importar", e.what());
          }
        }
        if (r == 0 && (!EscribirArchivoDatos(salida, &error) ||
                       !SalvarConfiguracion(CONFIG_DATOS, RutaConfiguracion(CONFIG_DATOS, dir, salida))))
          r = Error("importar", salida + ": " + error);
        if (r == 0) {
          std::printf(
              "{\"subject_names\":%d,\"groups\":%d,\"teachers\":%d,\"classrooms\":%d,"
              "\"lines\":%d,\"errors\":%d%s,\"ms\":%.3f}\n",
              NumNomAsig, NumGrupos, NumProfes, NumAulas, NumLineas, errores, vuelta.c_str(), ms);
        }
      }
    }
  }
  LiberarMemoria();
  plat::InstalarUi(nullptr);
  return r;
}
