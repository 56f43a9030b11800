#include "exchange/ImportarIntercambio.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "exchange/TablasIntercambio.h"
#include "model/Cadenas.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Preferencias.h"
#include "model/Tipos.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "storage/Configuracion.h"

namespace intercambio {

namespace {

const std::string kPuntos(200, '.');

// ---------------------------------------------------------------- reading

std::string Recortado(std::string s) {
  const std::size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : s.substr(i);
}

// A number read from a numeric or a text field; `vacio` when blank. A
// value that is no number is refused naming the table and the field.
double Numero(TTable& t, const char* campo, bool* vacio = nullptr) {
  const std::string s = Recortado(Texto(t, campo));
  if (vacio) *vacio = s.empty();
  if (s.empty()) return 0;
  double v = 0;
  if (!plat::LeerNumero(s, v) || !std::isfinite(v))
    throw EDatabaseError("El campo " + std::string(campo) + " de la tabla " + t.TableName +
                         " tiene el valor '" + s + "', que no es un número.");
  return v;
}

// A whole number written as text ("MARCO"); `vacio` when blank.
long Entero(TTable& t, const char* campo, bool* vacio = nullptr) {
  const std::string s = Recortado(Texto(t, campo));
  if (vacio) *vacio = s.empty();
  if (s.empty()) return 0;
  char* fin = nullptr;
  const long v = std::strtol(s.c_str(), &fin, 10);
  if (*fin != '\0')
    throw EDatabaseError("El campo " + std::string(campo) + " de la tabla " + t.TableName +
                         " tiene el valor '" + s + "', que no es un número entero.");
  return v;
}

// A text field whose value is a whole number, or not.
bool EsEntero(const std::string& texto, long& v) {
  const std::string s = Recortado(texto);
  if (s.empty()) return false;
  char* fin = nullptr;
  v = std::strtol(s.c_str(), &fin, 10);
  return *fin == '\0';
}

void Textos(TTable& t, std::initializer_list<const char*> campos) {
  for (const char* c : campos) Exigir(t, c, TClase::Texto);
}
// Number fields: numeric, or text holding numbers (checked row by row).
void Numeros(TTable& t, std::initializer_list<const char*> campos) {
  for (const char* c : campos) {
    plat::dbase::TField& f = Exigir(t, c, TClase::Cualquiera);
    if (f.TipoDbase() != 'N' && f.TipoDbase() != 'F' && f.TipoDbase() != 'C')
      throw EDatabaseError("El campo " + std::string(c) + " de la tabla " + t.TableName +
                           " no es numérico.");
  }
}
bool NumeroOpcional(TTable& t, const char* campo) {
  if (!t.FindField(campo)) return false;
  Numeros(t, {campo});
  return true;
}

void Capacidad(TTable& t, int maximo, const char* que) {
  if (t.RecordCount() > maximo)
    throw EDatabaseError("La tabla " + t.TableName + " tiene " + std::to_string(t.RecordCount()) +
                         " filas; el programa admite " + std::to_string(maximo) + " " + que + ".");
}

// Opens `archivo` of `carpeta` when it is there.
bool Abrir(TTable& t, const fs::path& carpeta, const char* archivo) {
  if (TablaALeer(carpeta, archivo).empty()) return false;
  AbrirTabla(t, carpeta, archivo);
  return true;
}

// ---------------------------------------------------------------- writing

// A working table of the program folder, emptied and open.
void Vaciar(TTable& w, const fs::path& dir, const char* archivo) {
  w.Close();
  w.DatabaseName = dir.string();
  w.TableName = archivo;
  w.SetIndexName("");
  w.EmptyTable();
  w.Open();
}

void P(TTable& w, const char* campo, const std::string& v) { w.FieldByName(campo).SetAsString(v); }
void P(TTable& w, const char* campo, long v) { w.FieldByName(campo).SetAsInteger(v); }

std::string Izquierda(const std::string& s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }

std::string TextoNumero(double v) { return plat::NumeroCifras(v, 6); }

fs::path Ktemp(const fs::path& dir) { return plat::DirKtemp(dir); }

// Copies each row of `e` into the working table `archivo`, emptied first:
// row i is numbered N = paso * (i + 1), ID = i, and `fila(i)` fills the
// rest. Gives the number of rows.
template <typename F>
int Copiar(TTable& e, TTable& w, const fs::path& dir, const char* archivo, long paso, F&& fila) {
  Vaciar(w, dir, archivo);
  int i = 0;
  for (e.First(); !e.Eof(); e.Next(), ++i) {
    w.Append();
    P(w, "N", paso * (i + 1));
    P(w, "ID", i);
    fila(i);
    w.Post();
  }
  w.Close();
  return i;
}

// The look a subject name starts with: the colour of its place, plain
// text, weight 1.
void AspectoPorDefecto(TTable& w, int i) {
  P(w, "COLORFONDO", std::to_string(ColorIndice(i)));
  P(w, "COLORFUENT", "0");
  P(w, "ESTILOFOND", 5);
  P(w, "POND", 1);
}

void CuadrosLibres(TTable& w) {
  P(w, "CUAD1", kPuntos);
  P(w, "CUAD2", kPuntos);
}

// MAXALUM rounded; a blank leaves the field empty.
void MaxAlumnos(TTable& e, TTable& w) {
  bool vacio = false;
  const double v = Numero(e, "MAXALUM", &vacio);
  if (!vacio) P(w, "MAXALUM", std::lround(v));
}

// The whole hours of a subject line and its sessions (at most `ancho`); a
// line of no hours gets one session of one hour.
void HorasYSesiones(TTable& e, TTable& w, const char* horas, const char* sesiones,
                    std::size_t ancho = 14) {
  const double h = std::trunc(Numero(e, horas));
  if (h >= 1) {
    P(w, "NHORAS", TextoNumero(h));
    P(w, "SESI", Izquierda(Texto(e, sesiones), ancho));
  } else {
    P(w, "NHORAS", "1");
    P(w, "SESI", "1");
  }
}

// A framework field: 0 or 1 when given.
void CeroOUno(TTable& t, const char* campo) {
  if (const long m = Entero(t, campo); m != 0 && m != 1)
    throw EDatabaseError("El campo " + std::string(campo) + " de la tabla " + t.TableName +
                         " tiene el valor " + std::to_string(m) + "; debe ser 0 o 1.");
}

// ---------------------------------------------------------------- names

void ComprobarAsigNomt(TTable& t) {
  Textos(t, {"NOMBRE", "COD", "CODLARGO"});
  Opcional(t, "DENIVEL", TClase::Texto);
  Opcional(t, "DECURSO", TClase::Texto);
  Opcional(t, "ESTAREA", TClase::Logico);
  Capacidad(t, MaxNomAsig, "nombres de asignatura");
}

void ComprobarGrupost(TTable& t) {
  Textos(t, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"});
  const bool marco = Opcional(t, "MARCO", TClase::Texto) != nullptr;
  const bool maxalum = NumeroOpcional(t, "MAXALUM");
  Opcional(t, "DESCRIP", TClase::Texto);
  Opcional(t, "TUTOR", TClase::Texto);
  Capacidad(t, MaxGrupos, "grupos");
  for (t.First(); !t.Eof(); t.Next()) {
    if (marco) CeroOUno(t, "MARCO");
    if (maxalum) Numero(t, "MAXALUM");
  }
}

void ComprobarProft(TTable& t) {
  Textos(t, {"ABREV", "NOMBRE", "DEPART", "EMAIL"});
  Capacidad(t, MaxProfes, "profesores");
}

void ComprobarAulat(TTable& t) {
  Textos(t, {"ABREV", "NOMBRE", "EDIFICIO"});
  const bool maxalum = NumeroOpcional(t, "MAXALUM");
  Capacidad(t, MaxAulas, "aulas");
  for (t.First(); maxalum && !t.Eof(); t.Next()) Numero(t, "MAXALUM");
}

}  // namespace

void ComprobarNombres(const fs::path& dir) {
  const fs::path k = Ktemp(dir);
  TTable t;
  if (Abrir(t, k, "AsigNomt.DBF")) ComprobarAsigNomt(t);
  if (Abrir(t, k, "GRUPOST.DBF")) ComprobarGrupost(t);
  if (Abrir(t, k, "proft.DBF")) ComprobarProft(t);
  if (Abrir(t, k, "AULAT.DBF")) ComprobarAulat(t);
}

void ImportarNombres(const fs::path& dir, TResumenImportar& r) {
  ComprobarNombres(dir);
  const fs::path k = Ktemp(dir);
  TTable e, w;
  if (Abrir(e, k, "AsigNomt.DBF")) {
    const bool denivel = e.FindField("DENIVEL"), decurso = e.FindField("DECURSO"),
               estarea = e.FindField("ESTAREA");
    r.nombres = Copiar(e, w, dir, "Nomasg.dbf", 1, [&](int i) {
      P(w, "NOMBRE", Texto(e, "NOMBRE"));
      P(w, "ABREV", Texto(e, "COD"));
      P(w, "ABREV8", Texto(e, "CODLARGO"));
      AspectoPorDefecto(w, i);
      P(w, "ACTIV", 0);
      if (denivel) P(w, "DENIVEL", Texto(e, "DENIVEL"));
      if (decurso) P(w, "DECURSO", Texto(e, "DECURSO"));
      if (estarea && e.FieldByName("ESTAREA").AsBoolean()) P(w, "ACTIV", 1);
    });
  }
  if (Abrir(e, k, "GRUPOST.DBF")) {
    const bool marco = e.FindField("MARCO"), maxalum = e.FindField("MAXALUM"),
               descrip = e.FindField("DESCRIP"), tutor = e.FindField("TUTOR");
    r.grupos = Copiar(e, w, dir, "grup.DBF", 10, [&](int) {
      for (const char* c : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}) P(w, c, Texto(e, c));
      P(w, "BANDAH", std::to_string(marco ? Entero(e, "MARCO") : 0));
      if (maxalum) MaxAlumnos(e, w);
      CuadrosLibres(w);
      if (descrip) P(w, "DESCRIP", Texto(e, "DESCRIP"));
      if (tutor) P(w, "TUTOR", Texto(e, "TUTOR"));
    });
  }
  if (Abrir(e, k, "proft.DBF")) {
    r.profes = Copiar(e, w, dir, "prof.dbf", 10, [&](int) {
      for (const char* c : {"ABREV", "NOMBRE", "DEPART", "EMAIL"}) P(w, c, Texto(e, c));
      P(w, "MAXHDIA", 5);
      P(w, "MINHDIA", 2);
      CuadrosLibres(w);
    });
  }
  if (Abrir(e, k, "AULAT.DBF")) {
    const bool maxalum = e.FindField("MAXALUM");
    r.aulas = Copiar(e, w, dir, "aula.DBF", 10, [&](int) {
      for (const char* c : {"ABREV", "NOMBRE", "EDIFICIO"}) P(w, c, Texto(e, c));
      if (maxalum) MaxAlumnos(e, w);
      CuadrosLibres(w);
    });
  }
}

// ---------------------------------------------------------------- exchange folder

namespace {

void ComprobarAsigt(TTable& t) {
  Textos(t, {"CASIG", "CPROF", "CGRUP", "CAULA", "SESIONES"});
  Numeros(t, {"HORAS"});
  for (const char* c : {"CTAREA", "NCONEX", "CORIGEN"}) Opcional(t, c, TClase::Texto);
  Capacidad(t, MaxLineas, "líneas de asignatura");
  for (t.First(); !t.Eof(); t.Next()) Numero(t, "HORAS");
}

// The rows of DIASHORAST whose DIA is "1" and MARCO "0": the hours per day.
int HorasDiasHoras(TTable& t) {
  int n = 0;
  for (t.First(); !t.Eof(); t.Next()) n += Texto(t, "DIA") == "1" && Texto(t, "MARCO") == "0";
  return n;
}

void ComprobarDiasHoras(TTable& t) {
  Textos(t, {"DIA", "TEXTODIA", "MARCO", "HORA", "HORADESDE", "MINUTOS"});
  Opcional(t, "TEXTOHOR", TClase::Texto);
  if (const int n = HorasDiasHoras(t); n > MaxHoras)
    throw EDatabaseError("La tabla " + t.TableName + " describe " + std::to_string(n) +
                         " horas en el día 1; el programa admite " + std::to_string(MaxHoras) + ".");
}

// A length-prefixed period text of at most 10 characters.
void PonerPrefijado(char* destino, uint8_t& longitud, std::size_t ancho, const std::string& v) {
  const std::size_t n = std::min<std::size_t>({v.size(), 10, ancho});
  std::memset(destino, 0, ancho);
  std::memcpy(destino, v.data(), n);
  longitud = static_cast<uint8_t>(n);
}

void LeerDiasHoras(TTable& t, TResumenImportar& r) {
  if (t.IsEmpty()) {
    NumHoras = 6;
    NumDias = 5;
    return;
  }
  const int paso = MediasHoras ? 1 : 2;
  bool dos = false;
  for (t.First(); !t.Eof(); t.Next()) dos = dos || Texto(t, "MARCO") == "1";
  UsarMarcos = dos ? 1 : 0;
  r.dosMarcos = dos;
  for (t.First(); !t.Eof(); t.Next()) {
    long j = 0;
    const std::string nombre = Texto(t, "TEXTODIA");
    if (!EsEntero(Texto(t, "DIA"), j) || j < 1 || j > MaxDias || nombre.empty()) continue;
    plat::CopiarCampo(NombresDias[j - 1], Izquierda(nombre, 20));
  }
  // Without a row for the first day of framework 0 the hours stay as they
  // were: a day of no hours would leave nothing to place.
  if (const int n = HorasDiasHoras(t); n > 0) NumHoras = n;
  const bool textoHor = t.FindField("TEXTOHOR");
  for (int m = 0; m < NumMarcos; ++m) {
    const std::string marco = std::to_string(m);
    for (t.First(); !t.Eof(); t.Next()) {
      long k = 0;
      if (Texto(t, "MARCO") != marco || !EsEntero(Texto(t, "HORA"), k) || k < 1) continue;
      const long p = (k - 1) * paso;
      if (p >= NumHoras * 2 || p >= PosicionesDia) continue;
      TFranjaMarco& f = FranjasMarco[m][p];
      if (textoHor) {
        const std::string texto = Texto(t, "TEXTOHOR");
        if (!texto.empty()) plat::CopiarCampo(f.Texto, Izquierda(texto, 20));
      }
      if (const std::string v = Texto(t, "HORADESDE"); !v.empty())
        PonerPrefijado(f.Inicio, f.LongInicio, sizeof f.Inicio, v);
      if (const std::string v = Texto(t, "MINUTOS"); !v.empty())
        PonerPrefijado(f.Duracion, f.LongDuracion, sizeof f.Duracion, v);
    }
  }
}

}  // namespace

void ComprobarGestion(const fs::path& dir) {
  ComprobarNombres(dir);
  const fs::path k = Ktemp(dir);
  TTable t;
  if (Abrir(t, k, "ASIGT.DBF")) ComprobarAsigt(t);
  if (Abrir(t, k, "ORIGENES_C.DBF")) {
    Textos(t, {"C_ORIHOR", "D_ORIHOR"});
    Capacidad(t, MaxConciertos, "tipos de concierto");
  }
  if (Abrir(t, k, "DIASHORAST.DBF")) ComprobarDiasHoras(t);
}

void ImportarGestion(const fs::path& dir, TResumenImportar& r) {
  ComprobarGestion(dir);
  MediasHoras = 0;
  ImportarNombres(dir, r);
  const fs::path k = Ktemp(dir);
  TTable e, w;
  if (Abrir(e, k, "ASIGT.DBF")) {
    const bool tarea = e.FindField("CTAREA"), nconex = e.FindField("NCONEX"),
               corigen = e.FindField("CORIGEN");
    r.lineas = Copiar(e, w, dir, "asig.dbf", 1, [&](int) {
      P(w, "ASIG", Texto(e, "CASIG"));
      P(w, "PROF", Texto(e, "CPROF"));
      P(w, "GRUP", Texto(e, "CGRUP"));
      P(w, "AULA0", Texto(e, "CAULA"));
      P(w, "ACTIV", tarea ? Texto(e, "CTAREA") : std::string());
      P(w, "NALUM", "0");
      HorasYSesiones(e, w, "HORAS", "SESIONES");
      P(w, "NCON", nconex ? Texto(e, "NCONEX") : std::string());
      if (!Texto(w, "NCON").empty()) P(w, "SESICON", Texto(w, "SESI"));
      if (corigen) P(w, "CCONCIERTO", Texto(e, "CORIGEN"));
    });
  }
  if (Abrir(e, k, "ORIGENES_C.DBF")) {
    r.conciertos = Copiar(e, w, dir, "Concierto.dbf", 1, [&](int) {
      P(w, "CODCONC", Texto(e, "C_ORIHOR"));
      P(w, "DESCCONC", Texto(e, "D_ORIHOR"));
    });
  }
  if (Abrir(e, k, "DIASHORAST.DBF")) LeerDiasHoras(e, r);
}

// ---------------------------------------------------------------- group organiser

namespace {

struct TOrganizador {
  TTable tip, conex, grupos, horas;
};

// Opens the organiser's tables and checks them; false without TIPGRUP.
bool AbrirOrganizador(const fs::path& k, TOrganizador& o) {
  if (!Abrir(o.tip, k, "TIPGRUP.DBF")) return false;
  for (auto [t, archivo] : {std::pair{&o.conex, "CONEX.DBF"}, {&o.grupos, "GRUPOST.DBF"},
                            {&o.horas, "ASIGCURT.DBF"}})
    if (!Abrir(*t, k, archivo))
      throw EDatabaseError("Falta la tabla " + std::string(archivo) +
                           " en la carpeta de intercambio " + k.string() + ".");
  Textos(o.tip, {"TNCG", "TNC"});
  for (int i = 1; i <= 20; ++i)
    for (const char* c : {"ASIG", "CON", "DIV"}) Exigir(o.tip, c + std::to_string(i), TClase::Texto);
  Textos(o.conex, {"TNCCON"});
  Numeros(o.conex, {"NCON"});
  Textos(o.grupos, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"});
  Textos(o.horas, {"NIVEL", "CURSO", "ASIG"});
  Numeros(o.horas, {"HORAS"});
  for (o.horas.First(); !o.horas.Eof(); o.horas.Next()) Numero(o.horas, "HORAS");
  for (o.conex.First(); !o.conex.Eof(); o.conex.Next()) Numero(o.conex, "NCON");
  return true;
}

std::string CodigoGrupo(TTable& g) {
  return Texto(g, "TURNO") + Texto(g, "NIVEL") + Texto(g, "CURSO") + Texto(g, "GRUPO");
}

// Walks the lines the organiser's tables make, in order: the TIPGRUP row,
// the group row and the entry k (1..20) of each.
template <typename F>
void LineasOrganizador(TOrganizador& o, F&& linea) {
  std::set<std::string> hechas;
  for (o.tip.First(); !o.tip.Eof(); o.tip.Next()) {
    const std::string tncg = Texto(o.tip, "TNCG");
    for (o.grupos.First(); !o.grupos.Eof(); o.grupos.Next()) {
      if (CodigoGrupo(o.grupos) != tncg) continue;
      for (int k = 1; k <= 20; ++k) {
        const std::string n = std::to_string(k);
        const std::string asig = Texto(o.tip, ("ASIG" + n).c_str());
        if (asig.empty()) continue;
        if (!hechas.insert(tncg + asig + Texto(o.tip, ("DIV" + n).c_str())).second) continue;
        linea(k, asig);
      }
    }
  }
}

}  // namespace

void ComprobarGrupos(const fs::path& dir) {
  ComprobarNombres(dir);
  TOrganizador o;
  if (!AbrirOrganizador(Ktemp(dir), o)) return;
  int lineas = 0;
  LineasOrganizador(o, [&](int, const std::string&) { ++lineas; });
  if (lineas > MaxLineas)
    throw EDatabaseError("La tabla TIPGRUP da " + std::to_string(lineas) +
                         " líneas de asignatura; el programa admite " + std::to_string(MaxLineas) +
                         ".");
}

void ImportarGrupos(const fs::path& dir, TResumenImportar& r) {
  ComprobarGrupos(dir);
  MediasHoras = 0;
  ImportarNombres(dir, r);
  TOrganizador o;
  if (!AbrirOrganizador(Ktemp(dir), o)) return;
  // Connection numbers 1, 2, 3 ... in key order; "@" repeats the one before.
  o.conex.SetIndexName("TNCCON");
  std::map<std::string, long> numeros;
  long contador = 0;
  for (o.conex.First(); !o.conex.Eof(); o.conex.Next()) {
    const std::string clave = Texto(o.conex, "TNCCON");
    if (clave != "@") ++contador;
    if (contador > 999) break;
    o.conex.Edit();
    P(o.conex, "NCON", contador);
    o.conex.Post();
  }
  // The first row of a key in key order answers its look-up.
  for (o.conex.First(); !o.conex.Eof(); o.conex.Next()) {
    bool vacio = false;
    const double v = Numero(o.conex, "NCON", &vacio);
    numeros.emplace(Texto(o.conex, "TNCCON"), vacio ? -1 : std::lround(v));
  }
  o.conex.Close();
  TTable w;
  Vaciar(w, dir, "asig.dbf");
  int lineas = 0;
  LineasOrganizador(o, [&](int k, const std::string& asig) {
    const std::string n = std::to_string(k);
    w.Append();
    P(w, "N", lineas + 1);
    P(w, "ID", lineas);
    P(w, "ASIG", asig);
    P(w, "PROF", "");
    P(w, "GRUP", Texto(o.grupos, "ABREV"));
    P(w, "AULA0", "");
    P(w, "NALUM", "0");
    for (o.horas.First(); !o.horas.Eof(); o.horas.Next()) {
      if (Texto(o.horas, "NIVEL") != Texto(o.grupos, "NIVEL") ||
          Texto(o.horas, "CURSO") != Texto(o.grupos, "CURSO") || Texto(o.horas, "ASIG") != asig)
        continue;
      const double h = Numero(o.horas, "HORAS");
      P(w, "NHORAS", TextoNumero(h));
      const long entero = h > 0 ? static_cast<long>(h) : 0;
      std::string sesi;
      if (h > NumDias) {
        sesi.assign(static_cast<std::size_t>(std::min<long>(entero / 2, 14)), '2');
        if (entero % 2) sesi += '1';
      } else {
        sesi.assign(static_cast<std::size_t>(std::min<long>(entero, 14)), '1');
      }
      P(w, "SESI", sesi);
      const std::string con = Texto(o.tip, ("CON" + n).c_str());
      if (!con.empty()) {
        const auto it = numeros.find(Texto(o.tip, "TNC") + con);
        if (it != numeros.end() && it->second >= 0) {
          P(w, "NCON", std::to_string(it->second));
          P(w, "SESICON", sesi);
        }
      }
      break;
    }
    w.Post();
    ++lineas;
  });
  w.Close();
  r.lineas = lineas;
}

// ---------------------------------------------------------------- older tables

namespace {

fs::path Import(const fs::path& dir) { return plat::BuscarArchivo(dir, "Import"); }

// Subject-line fields of the program's own layout that the older tables
// lack: read when a table has them.
constexpr const char* kCamposAsigPropios[] = {"AULA1", "AULA2",    "AULA3",     "AULA4",
                                              "ACTIV", "NALUM",    "NIVELCON",  "CCONCIERTO"};

void Cuadros(TTable& e, TTable& w, bool siempre) {
  for (const char* c : {"CUAD1", "CUAD2"}) {
    if (siempre || e.FindField(c)) P(w, c, Texto(e, c));
    if (Texto(w, c).empty()) P(w, c, kPuntos);
  }
}

void NumerosDeFilas(TTable& t, std::initializer_list<const char*> campos) {
  for (t.First(); !t.Eof(); t.Next())
    for (const char* c : campos) Numero(t, c);
}

// Hours as the program's own tables write a line of half hours: digits
// ending in "½".
bool HorasConMedia(const std::string& texto) {
  const std::string s = Recortado(texto);
  if (s.empty() || static_cast<unsigned char>(s.back()) != 0xBD) return false;
  return std::all_of(s.begin(), s.end() - 1, [](char c) { return c >= '0' && c <= '9'; });
}

void HorasDeFilas(TTable& t) {
  for (t.First(); !t.Eof(); t.Next())
    if (!HorasConMedia(Texto(t, "NHORAS"))) Numero(t, "NHORAS");
}

// The permitted-hours grid of a row: CUAD1 holds the first 200 half hours
// of the week, CUAD2 the rest.
std::string TextoMarcas(TTable& t) {
  std::string m = t.FindField("CUAD1") ? Texto(t, "CUAD1") : std::string();
  const std::string resto = t.FindField("CUAD2") ? Texto(t, "CUAD2") : std::string();
  if (!resto.empty()) {
    m.resize(200, '.');
    m += resto;
  }
  return m;
}

bool SinMarcas(const std::string& m) { return m.find_first_not_of(". ") == std::string::npos; }

// A half hour is free (".", or blank in a hand-made table), undesired "p",
// prohibited "x" or "z", or the obligatory "o", start "a" or end "d" of an
// interval; a classroom's digit says how many classes fit in it at once.
bool MarcaLeible(char m, bool aula) {
  if (m == ' ' || (m != '\0' && std::strchr(".pxzoad", m))) return true;
  return aula && m >= '0' && m <= '9';
}

// A row by its number and, where the table has one, its abbreviation.
std::string Fila(TTable& t, int fila) {
  std::string s = std::to_string(fila);
  if (t.FindField("ABREV")) s += " (" + Texto(t, "ABREV") + ")";
  return s;
}

// A text of the program's language with its values (UTF-8).
std::string TextoIdioma(const char* clave, const char* porDefecto, std::initializer_list<std::string_view> valores) {
  return plat::Formatear(plat::Win1252AUtf8(Traducir(clave, porDefecto)), valores);
}

void MarcasLeibles(TTable& t, bool aula) {
  int fila = 1;
  for (t.First(); !t.Eof(); t.Next(), ++fila) {
    const std::string m = TextoMarcas(t);
    for (std::size_t p = 0; p < m.size(); ++p) {
      if (MarcaLeible(m[p], aula)) continue;
      throw EDatabaseError(TextoIdioma("SMarcaDeHorasNoValida",
                                 "El campo %s de la tabla %s tiene en la fila %s la marca '%s', que no es "
                                 "una marca de horas.",
                                 {p < 200 ? "CUAD1" : "CUAD2", t.TableName, Fila(t, fila), std::string(1, m[p])}));
    }
  }
}

// The grid is laid out day after day in the week of the general
// parameters, and read so: marks past the week's last half hour would be
// lost, and a table whose every row holds a grid of one other length (the
// program's own tables write each grid whole) was written for another week
// and would put its marks on other hours. Either is refused before anything
// is written.
void MarcasEnLaSemana(TTable& t) {
  const std::size_t n = static_cast<std::size_t>(std::clamp(PosicionesEnUso(), 0, PosicionesSemana));
  // `fila` empty: every row.
  const auto refusar = [&](const std::string& fila, std::size_t largo) {
    const std::string semana[] = {std::to_string(largo), std::to_string(n), std::to_string(NumDias),
                                  std::to_string(NumHoras)};
    if (fila.empty())
      throw EDatabaseError(TextoIdioma("SMarcasDeOtraSemana",
                                 "Las marcas de horas (CUAD1 y CUAD2) de cada fila de la tabla %s ocupan %s "
                                 "medias horas y la semana del horario tiene %s (%s días de %s horas). "
                                 "Indique en los parámetros generales los días y las horas del horario del "
                                 "que vienen las tablas.",
                                 {t.TableName, semana[0], semana[1], semana[2], semana[3]}));
    throw EDatabaseError(TextoIdioma("SMarcasFueraDeLaSemana",
                               "Las marcas de horas (CUAD1 y CUAD2) de la fila %s de la tabla %s ocupan %s "
                               "medias horas y la semana del horario tiene %s (%s días de %s horas). "
                               "Indique en los parámetros generales los días y las horas del horario del "
                               "que vienen las tablas.",
                               {fila, t.TableName, semana[0], semana[1], semana[2], semana[3]}));
  };
  std::size_t comun = 0;
  bool todas = !t.IsEmpty(), conMarcas = false;
  int fila = 1;
  for (t.First(); !t.Eof(); t.Next(), ++fila) {
    const std::string m = TextoMarcas(t);
    if (m.size() > n && !SinMarcas(m.substr(n))) refusar(Fila(t, fila), m.size());
    conMarcas = conMarcas || !SinMarcas(m);
    todas = todas && !m.empty() && (comun == 0 || m.size() == comun);
    comun = m.size();
  }
  if (todas && conMarcas && comun != n) refusar("", comun);
}

// The data frame takes from the tables what they show; the preference code
// and the permitted-hours grid live in the model, in the slot the row's ID
// names, and are put there from the row.
template <class R>
void PreferenciasAlModelo(TTable& e, R* registros, int i, int capacidad) {
  if (!registros || i < 0 || i >= capacidad) return;
  R& r = registros[i];
  TextoAPreferencias(r.CodPref, std::string_view(Texto(e, "PREF")));
  if (r.CodPref[0] != '\0') UsarMacrosPref = 1;
  const std::string m = TextoMarcas(e);
  const std::size_t n = static_cast<std::size_t>(std::clamp(PosicionesEnUso(), 0, PosicionesSemana));
  std::memset(r.Marcas, '.', sizeof r.Marcas);
  for (std::size_t p = 0; p < n && p < m.size(); ++p) r.Marcas[p] = m[p] == ' ' ? '.' : m[p];
}

}  // namespace

void ComprobarAntiguas(const fs::path& dir) {
  const fs::path im = Import(dir);
  TTable t;
  if (Abrir(t, im, "ASIG.DBF")) {
    Textos(t, {"ASIG", "PROF", "GRUP", "SESI", "SESICON", "TIPO", "NCON", "EDIFICIO", "PREF"});
    // The program's own export names the first classroom AULA0.
    if (!Opcional(t, "AULA", TClase::Texto)) Exigir(t, "AULA0", TClase::Texto);
    Numeros(t, {"NHORAS"});
    for (const char* c : {"NCONFLEX", "CUAD1", "CUAD2", "CORIGEN"}) Opcional(t, c, TClase::Texto);
    for (const char* c : kCamposAsigPropios) Opcional(t, c, TClase::Texto);
    Capacidad(t, MaxLineas, "líneas de asignatura");
    HorasDeFilas(t);
    MarcasLeibles(t, false);
  }
  if (Abrir(t, im, "NOMASG.DBF")) {
    Textos(t, {"NOMBRE", "ABREV", "ABREV8"});
    for (const char* c : {"DENIVEL", "DECURSO", "COLORFUENT", "COLORFONDO"})
      Opcional(t, c, TClase::Texto);
    for (const char* c : {"POND", "ACTIV", "ESTILOFOND"}) NumeroOpcional(t, c);
    Capacidad(t, MaxNomAsig, "nombres de asignatura");
    for (t.First(); !t.Eof(); t.Next())
      for (const char* c : {"POND", "ACTIV", "ESTILOFOND"})
        if (t.FindField(c)) Numero(t, c);
  }
  if (Abrir(t, im, "GRUP.DBF")) {
    Textos(t, {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO", "PREF", "CUAD1", "CUAD2"});
    Numeros(t, {"MAXALUM"});
    for (const char* c : {"DESCRIP", "TUTOR", "BANDAH"}) Opcional(t, c, TClase::Texto);
    Capacidad(t, MaxGrupos, "grupos");
    NumerosDeFilas(t, {"MAXALUM"});
    for (t.First(); t.FindField("BANDAH") && !t.Eof(); t.Next()) CeroOUno(t, "BANDAH");
    MarcasLeibles(t, false);
  }
  if (Abrir(t, im, "PROF.DBF")) {
    Textos(t, {"ABREV", "NOMBRE", "DEPART", "PREF", "CUAD1", "CUAD2"});
    Opcional(t, "EMAIL", TClase::Texto);
    Numeros(t, {"MAXHDIA", "MINHDIA"});
    Capacidad(t, MaxProfes, "profesores");
    NumerosDeFilas(t, {"MAXHDIA", "MINHDIA"});
    MarcasLeibles(t, false);
  }
  if (Abrir(t, im, "aula.dbf")) {
    Textos(t, {"ABREV", "NOMBRE", "EDIFICIO", "PREF", "CUAD1", "CUAD2"});
    Numeros(t, {"MAXALUM"});
    Capacidad(t, MaxAulas, "aulas");
    NumerosDeFilas(t, {"MAXALUM"});
    MarcasLeibles(t, true);
  }
}

void ImportarAntiguas(const fs::path& dir, TResumenImportar& r) {
  ComprobarAntiguas(dir);
  MediasHoras = 0;
  const fs::path im = Import(dir);
  TTable e, w;
  // The week is the one the general parameters were just given.
  for (const char* archivo : {"ASIG.DBF", "GRUP.DBF", "PROF.DBF", "aula.dbf"})
    if (Abrir(e, im, archivo)) MarcasEnLaSemana(e);
  auto entero = [&](const char* c) { return std::lround(Numero(e, c)); };
  if (Abrir(e, im, "ASIG.DBF")) {
    const bool flex = e.FindField("NCONFLEX"), origen = e.FindField("CORIGEN");
    const char* aula = e.FindField("AULA") ? "AULA" : "AULA0";
    // The older tables held 14 sessions; the program's own (AULA0) hold
    // what a line does, hours of half hours among them.
    const std::size_t sesiones = e.FindField("AULA") ? 14 : 28;
    r.lineas = Copiar(e, w, dir, "asig.dbf", 1, [&](int i) {
      for (const char* c : {"ASIG", "PROF", "GRUP"}) P(w, c, Texto(e, c));
      P(w, "AULA0", Texto(e, aula));
      P(w, "NALUM", "0");
      if (HorasConMedia(Texto(e, "NHORAS"))) {
        P(w, "NHORAS", Recortado(Texto(e, "NHORAS")));
        P(w, "SESI", Izquierda(Texto(e, "SESI"), sesiones));
      } else {
        HorasYSesiones(e, w, "NHORAS", "SESI", sesiones);
      }
      P(w, "TIPO", Texto(e, "TIPO"));
      P(w, "NCON", Texto(e, "NCON"));
      P(w, "SESICON", Izquierda(Texto(e, "SESICON"), sesiones));
      if (flex) P(w, "NCONFLEX", Texto(e, "NCONFLEX"));
      P(w, "EDIFICIO", Texto(e, "EDIFICIO"));
      P(w, "PREF", Texto(e, "PREF"));
      Cuadros(e, w, false);
      if (origen) P(w, "CCONCIERTO", Texto(e, "CORIGEN"));
      // What the program's own tables carry besides.
      for (const char* c : kCamposAsigPropios)
        if (e.FindField(c) && !(origen && std::string(c) == "CCONCIERTO")) P(w, c, Texto(e, c));
      PreferenciasAlModelo(e, LineasAsig, i, MaxLineas);
    });
  }
  if (Abrir(e, im, "NOMASG.DBF")) {
    r.nombres = Copiar(e, w, dir, "Nomasg.dbf", 1, [&](int i) {
      for (const char* c : {"NOMBRE", "ABREV", "ABREV8"}) P(w, c, Texto(e, c));
      AspectoPorDefecto(w, i);
      // The weighting, colours, level and course the program's own tables
      // carry are kept; a blank leaves the default.
      for (const char* c : {"POND", "ACTIV", "ESTILOFOND", "COLORFONDO", "COLORFUENT", "DENIVEL",
                            "DECURSO"})
        if (e.FindField(c) && !Recortado(Texto(e, c)).empty()) P(w, c, Recortado(Texto(e, c)));
    });
  }
  if (Abrir(e, im, "GRUP.DBF")) {
    const bool descrip = e.FindField("DESCRIP");
    r.grupos = Copiar(e, w, dir, "grup.DBF", 10, [&](int i) {
      for (const char* c : {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}) P(w, c, Texto(e, c));
      P(w, "MAXALUM", entero("MAXALUM"));
      P(w, "PREF", Texto(e, "PREF"));
      Cuadros(e, w, true);
      if (descrip) P(w, "DESCRIP", Texto(e, "DESCRIP"));
      for (const char* c : {"TUTOR", "BANDAH"})
        if (e.FindField(c)) P(w, c, Recortado(Texto(e, c)));
      PreferenciasAlModelo(e, Grupos, i, MaxGrupos);
    });
  }
  if (Abrir(e, im, "PROF.DBF")) {
    const bool propia = e.FindField("EMAIL") != nullptr;
    r.profes = Copiar(e, w, dir, "prof.dbf", 10, [&](int i) {
      for (const char* c : {"ABREV", "NOMBRE", "DEPART"}) P(w, c, Texto(e, c));
      // In the older tables 0 meant "not given"; the program's own tables
      // (they carry EMAIL) mean what they say.
      const long maxh = entero("MAXHDIA"), minh = entero("MINHDIA");
      P(w, "MAXHDIA", maxh == 0 && !propia ? 5 : maxh);
      P(w, "MINHDIA", minh == 0 && !propia ? 2 : minh);
      P(w, "PREF", Texto(e, "PREF"));
      Cuadros(e, w, true);
      if (e.FindField("EMAIL")) P(w, "EMAIL", Texto(e, "EMAIL"));
      PreferenciasAlModelo(e, Profes, i, MaxProfes);
    });
  }
  if (Abrir(e, im, "aula.dbf")) {
    r.aulas = Copiar(e, w, dir, "aula.DBF", 10, [&](int i) {
      for (const char* c : {"ABREV", "NOMBRE", "EDIFICIO"}) P(w, c, Texto(e, c));
      P(w, "MAXALUM", entero("MAXALUM"));
      P(w, "PREF", Texto(e, "PREF"));
      Cuadros(e, w, true);
      PreferenciasAlModelo(e, Aulas, i, MaxAulas);
    });
  }
}

// ---------------------------------------------------------------- anything there

fs::path CarpetaDeImportacion(const fs::path& dir, int rutina) {
  return rutina == 1 ? Import(dir) : Ktemp(dir);
}

bool HayQueImportar(const fs::path& dir, int rutina) {
  static const char* const gestion[] = {"AsigNomt.DBF", "GRUPOST.DBF",    "proft.DBF",
                                        "AULAT.DBF",    "ASIGT.DBF",      "ORIGENES_C.DBF",
                                        "DIASHORAST.DBF"};
  static const char* const antiguas[] = {"ASIG.DBF", "NOMASG.DBF", "GRUP.DBF", "PROF.DBF",
                                         "aula.dbf"};
  static const char* const grupos[] = {"TIPGRUP.DBF", "AsigNomt.DBF", "GRUPOST.DBF", "proft.DBF",
                                       "AULAT.DBF"};
  const fs::path carpeta = CarpetaDeImportacion(dir, rutina);
  auto alguna = [&](auto& tablas) {
    for (const char* archivo : tablas) {
      TTable t;
      if (Abrir(t, carpeta, archivo) && !t.IsEmpty()) return true;
    }
    return false;
  };
  return rutina == 1 ? alguna(antiguas) : rutina == 2 ? alguna(grupos) : alguna(gestion);
}

}  // namespace intercambio
