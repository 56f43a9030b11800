#include "exchange/ExportarTablas.h"

#include <cctype>
#include <cstdio>
#include <set>
#include <system_error>
#include <vector>

#include "exchange/TablasIntercambio.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "storage/Configuracion.h"
#include "storage/Reinicio.h"
#include "storage/Tablas.h"

namespace intercambio {

namespace {

using plat::dbase::TField;

std::string Campo(const char* c, std::size_t ancho) { return std::string(plat::TextoCampo(c, ancho)); }

bool Real(int32_t x, int32_t cuantos) { return x >= 0 && x < INDETERMINADO && x < cuantos; }

std::string Abrev(const TEntidad* e, int32_t x, int32_t cuantos) {
  return Real(x, cuantos) ? Campo(e[x].Abrev, sizeof e[x].Abrev) : std::string();
}

// The start and the duration texts of a period, as stored (length-prefixed).
std::string Inicio(const TFranjaMarco& f) {
  return std::string(f.Inicio, std::min<std::size_t>(f.LongInicio, sizeof f.Inicio));
}
std::string Duracion(const TFranjaMarco& f) {
  return std::string(f.Duracion, std::min<std::size_t>(f.LongDuracion, sizeof f.Duracion - 1));
}

// Leading digits of a text after its blanks; false when there are none.
bool Entero(const std::string& s, std::size_t& i, int& valor) {
  while (i < s.size() && s[i] == ' ') ++i;
  if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  valor = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && valor < 100000)
    valor = valor * 10 + (s[i++] - '0');
  return true;
}

// Minutes of a time of day "H:MM" or "HH:MM[:SS]"; -1 when it is not one.
int MinutosDelDia(const std::string& s) {
  std::size_t i = 0;
  int h = 0, m = 0, seg = 0;
  if (!Entero(s, i, h) || i >= s.size() || s[i] != ':') return -1;
  ++i;
  if (!Entero(s, i, m)) return -1;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!Entero(s, i, seg)) return -1;
  }
  while (i < s.size() && s[i] == ' ') ++i;
  if (i != s.size() || h > 23 || m > 59 || seg > 59) return -1;
  return h * 60 + m;
}

std::string ConCero(std::string s) { return s.size() < 5 ? "0" + s : s; }

// The fields a solution table must have, with the widths the rows need.
void ComprobarSoluc(TTable& t, bool conTarea) {
  for (auto [campo, ancho] : {std::pair{"ASIG", 10}, {"PROF", 10}, {"CODGRUPO", 10},
                              {"TURNO", 1}, {"NIVEL", 5}, {"CURSO", 3}, {"GRUPO", 1},
                              {"AULA", 10}, {"MARCO", 1}})
    Exigir(t, campo, TClase::Texto, ancho);
  if (conTarea) {
    Exigir(t, "TAREA", TClase::Texto, 10);
    Exigir(t, "CCONCIERTO", TClase::Texto, 10);
  }
  for (const char* c : {"DIA", "HORA", "SESIONES", "NALUM"}) Exigir(t, c, TClase::Numero);
}

void PonerSiHay(TTable& t, const char* campo, const std::string& v) {
  if (!v.empty()) t.FieldByName(campo).SetAsString(v);
}

// Empties the solution table `archivo` of `carpeta` and writes one row per
// session; rows under one hour are left out when `sinMedias` holds.
int EscribirSoluc(const fs::path& carpeta, const char* archivo, bool conTarea, bool mediasHoras,
                  bool sinMedias) {
  if (TablaALeer(carpeta, archivo).empty())
    throw EDatabaseError("No existe la tabla " + (carpeta / archivo).string() + ".");
  TTable t;
  AbrirTabla(t, carpeta, archivo);
  ComprobarSoluc(t, conTarea);
  t.Close();
  t.EmptyTable();
  t.Open();
  int filas = 0;
  for (int i = 0; i <= UltimaSesion; ++i) {
    TFilaSolucion f;
    if (!FilaSolucion(i, mediasHoras, f)) continue;
    if (sinMedias && f.sesiones < 1) continue;
    t.Append();
    PonerSiHay(t, "ASIG", f.asig);
    PonerSiHay(t, "PROF", f.prof);
    PonerSiHay(t, "CODGRUPO", f.codgrupo);
    PonerSiHay(t, "TURNO", f.turno);
    PonerSiHay(t, "NIVEL", f.nivel);
    PonerSiHay(t, "CURSO", f.curso);
    PonerSiHay(t, "GRUPO", f.grupo);
    PonerSiHay(t, "AULA", f.aula);
    if (conTarea) {
      PonerSiHay(t, "TAREA", f.tarea);
      PonerSiHay(t, "CCONCIERTO", f.cconcierto);
    }
    t.FieldByName("DIA").SetAsInteger(f.dia);
    t.FieldByName("HORA").SetAsFloat(f.hora);
    t.FieldByName("SESIONES").SetAsFloat(f.sesiones);
    t.FieldByName("NALUM").SetAsInteger(f.nalum);
    t.FieldByName("MARCO").SetAsString(std::string(1, f.marco));
    t.Post();
    ++filas;
  }
  t.Close();
  return filas;
}

// Copies a table of the program folder into `destino` under `nombre`.
void CopiarTablaA(const fs::path& origen, const std::string& archivo, const fs::path& destino,
                  const std::string& nombre) {
  plat::dbase::CopiarTabla(origen.string(), archivo, destino.string(), nombre);
}

// Deletes the rows of `archivo` whose ABREV is exactly "*".
void QuitarAsterisco(const fs::path& carpeta, const char* archivo) {
  if (TablaALeer(carpeta, archivo).empty()) return;
  TTable t;
  AbrirTabla(t, carpeta, archivo);
  Exigir(t, "ABREV", TClase::Texto);
  t.First();
  while (!t.Eof()) {
    if (Texto(t, "ABREV") == "*")
      t.Delete();
    else
      t.Next();
  }
  t.Close();
}

// One field of a converter's name table and the program field it takes.
struct TCopiaCampo {
  const char* destino;
  const char* origen;
  int ancho;
  bool opcional;
};

struct TTablaNombres {
  const char* intercambio;
  const char* clave;
  const char* programa;
  bool sinAsterisco;
  std::vector<TCopiaCampo> campos;
};

int CompletarNombres(const fs::path& ktemp, const fs::path& dir, const TTablaNombres& d) {
  if (TablaALeer(ktemp, d.intercambio).empty()) return -1;
  TTable e, p;
  AbrirTabla(e, ktemp, d.intercambio);
  AbrirTabla(p, dir, d.programa);
  Exigir(e, d.clave, TClase::Texto);
  Exigir(p, "ABREV", TClase::Texto);
  std::vector<const TCopiaCampo*> campos;
  for (const TCopiaCampo& c : d.campos) {
    Exigir(p, c.origen, TClase::Texto);
    if (c.opcional ? Opcional(e, c.destino, TClase::Texto, c.ancho) != nullptr
                   : (Exigir(e, c.destino, TClase::Texto, c.ancho), true))
      campos.push_back(&c);
  }
  // The keys already there, and those appended: each name once, by exact case.
  std::set<std::string> claves;
  for (e.First(); !e.Eof(); e.Next()) claves.insert(Texto(e, d.clave));
  int filas = 0;
  for (p.First(); !p.Eof(); p.Next()) {
    const std::string abrev = Texto(p, "ABREV");
    if (d.sinAsterisco && abrev == "*") continue;
    if (!claves.insert(abrev).second) continue;
    e.Append();
    for (const TCopiaCampo* c : campos) e.FieldByName(c->destino).SetAsString(Texto(p, c->origen));
    e.Post();
    ++filas;
  }
  e.Close();
  p.Close();
  return filas;
}

int EscribirMarcos(const fs::path& dir, const fs::path& ktemp) {
  const fs::path refer = plat::BuscarArchivo(dir, "DBRefer");
  if (TablaALeer(refer, "marcos.dbf").empty())
    throw EDatabaseError("No existe la tabla de referencia " + (refer / "marcos.dbf").string() +
                         ".");
  CopiarTablaA(refer, "marcos.dbf", ktemp, "marcos.dbf");
  TTable t;
  AbrirTabla(t, ktemp, "marcos.dbf");
  Exigir(t, "HORA", TClase::Texto, 3);
  Exigir(t, "INICIO", TClase::Texto, 10);
  Exigir(t, "MINUTOS", TClase::Numero);
  Exigir(t, "MARCO", TClase::Numero);
  const int paso = MediasHoras ? 1 : 2;
  int filas = 0;
  for (int m = 0; m < (UsarMarcos ? 2 : 1); ++m) {
    for (int p = 0; p < NumHoras * 2 && p < PosicionesDia; p += paso) {
      const TFranjaMarco& f = FranjasMarco[m][p];
      t.Append();
      t.FieldByName("HORA").SetAsString(Campo(f.Etiqueta, sizeof f.Etiqueta));
      t.FieldByName("INICIO").SetAsString(Inicio(f));
      const std::string d = Duracion(f);
      std::size_t i = 0;
      int minutos = 0;
      if (Entero(d, i, minutos)) t.FieldByName("MINUTOS").SetAsInteger(minutos);
      t.FieldByName("MARCO").SetAsInteger(m);
      t.Post();
      ++filas;
    }
  }
  t.Close();
  CopiarTablaA(ktemp, "marcos.dbf", dir, "marcos.dbf");
  return filas;
}

int CompletarDiasHoras(const fs::path& ktemp) {
  if (TablaALeer(ktemp, "DiasHorast.DBF").empty()) return -1;
  TTable t;
  AbrirTabla(t, ktemp, "DiasHorast.DBF");
  for (const char* c : {"DIA", "HORA", "DIHO", "HORADESDE", "HORAHASTA", "MINUTOS"})
    Exigir(t, c, TClase::Texto);
  Exigir(t, "TEXTODIA", TClase::Texto, 20);
  const bool textoHor = Opcional(t, "TEXTOHOR", TClase::Texto, 20) != nullptr;
  const int paso = MediasHoras ? 1 : 2;
  int filas = 0;
  for (int d = 0; d < NumDias && d < MaxDias; ++d) {
    for (int p = 0; p < NumHoras * 2 && p < PosicionesDia; p += paso) {
      const std::string dia = std::to_string(d + 1), hora = std::to_string(p / paso + 1);
      const TFranjaMarco& f = FranjasMarco[0][p];
      const std::string inicio = Inicio(f), duracion = Duracion(f);
      const std::string hasta = HoraHasta(inicio, duracion);
      const std::string nombreDia = Campo(NombresDias[d], sizeof NombresDias[d]);
      bool hallada = false;
      for (t.First(); !t.Eof(); t.Next()) {
        if (Texto(t, "DIA") != dia || Texto(t, "HORA") != hora) continue;
        hallada = true;
        t.Edit();
        t.FieldByName("TEXTODIA").SetAsString(nombreDia);
        if (textoHor) t.FieldByName("TEXTOHOR").SetAsString(Campo(f.Texto, sizeof f.Texto));
        t.FieldByName("HORADESDE").SetAsString(ConCero(inicio));
        if (!hasta.empty()) t.FieldByName("HORAHASTA").SetAsString(hasta);
        t.FieldByName("MINUTOS").SetAsString(duracion);
        t.Post();
      }
      if (hallada) continue;
      t.Append();
      t.FieldByName("DIA").SetAsString(dia);
      t.FieldByName("HORA").SetAsString(hora);
      t.FieldByName("DIHO").SetAsString(dia + hora);
      t.FieldByName("TEXTODIA").SetAsString(nombreDia);
      t.FieldByName("HORADESDE").SetAsString(inicio);
      if (!hasta.empty()) t.FieldByName("HORAHASTA").SetAsString(hasta);
      t.FieldByName("MINUTOS").SetAsString(duracion);
      t.Post();
      ++filas;
    }
  }
  t.Close();
  return filas;
}

void Fallo(std::string* error, const std::string& texto) {
  if (error) *error = texto;
}

// Fills `destino` aside (`llenar` writes into the folder it is given, true
// when done) and puts it in place whole: a program that reads the folder
// never finds two exports mixed, and a failure leaves the previous one as
// it was, and is told naming the files where the user finds them.
template <class F>
bool LlenarAparte(const fs::path& destino, std::string* error, F&& llenar) {
  plat::CarpetaAtomica carpeta(destino);
  if (!carpeta.Abierta()) {
    Fallo(error, "No se puede crear la carpeta " + carpeta.Error());
    return false;
  }
  const auto suNombre = [&carpeta](std::string t) {
    const std::string aparte = carpeta.Ruta().string(), suyo = carpeta.Destino().string();
    for (std::size_t p = t.find(aparte); p != std::string::npos; p = t.find(aparte, p + suyo.size()))
      t.replace(p, aparte.size(), suyo);
    return t;
  };
  try {
    std::string fallo;
    if (!llenar(carpeta.Ruta(), fallo)) {
      Fallo(error, suNombre(fallo));
      return false;
    }
  } catch (const EDatabaseError& e) {
    Fallo(error, suNombre(e.what()));
    return false;
  }
  if (!carpeta.Confirmar()) {
    Fallo(error, "No se puede crear la carpeta " + carpeta.Error());
    return false;
  }
  return true;
}

}  // namespace

bool FilaSolucion(int i, bool mediasHoras, TFilaSolucion& f) {
  const TSesion* s = Sesion(i);
  if (!s || s->Linea == NINGUNO) return false;
  f = TFilaSolucion{};
  if (s->Asig >= 0 && s->Asig < NumNomAsig)
    f.asig = Campo(NomAsig[s->Asig].Abrev, sizeof NomAsig[s->Asig].Abrev);
  for (int32_t x : {s->ProfAsignado, s->Prof, s->ProfElegido}) {
    if (!Real(x, NumProfes)) continue;
    f.prof = Abrev(Profes, x, NumProfes);
    break;
  }
  for (int32_t x : {s->GrupoAsignado, s->Grupo}) {
    if (!Real(x, NumGrupos)) continue;
    const TEntidad& g = Grupos[x];
    f.codgrupo = Abrev(Grupos, x, NumGrupos);
    f.turno = Campo(g.G.Turno, sizeof g.G.Turno);
    f.nivel = Campo(g.G.Nivel, sizeof g.G.Nivel);
    f.curso = Campo(g.G.Curso, sizeof g.G.Curso);
    f.grupo = Campo(g.G.Grupo, sizeof g.G.Grupo);
    break;
  }
  for (int32_t x : {s->AulaAsignada, s->Aula, s->AulaElegida}) {
    if (!Real(x, NumAulas)) continue;
    f.aula = Abrev(Aulas, x, NumAulas);
    break;
  }
  if (const TLineaAsig* l = LineaAsig(s->Linea)) {
    f.tarea = Campo(l->Activ, sizeof l->Activ);
    f.cconcierto = Campo(l->CConcierto, sizeof l->CConcierto);
  }
  const int porDia = NumHoras * 2;
  const bool colocada = s->Posicion >= 0 && porDia > 0;
  const int p = colocada ? s->Posicion % porDia : 0;
  if (colocada) {
    f.dia = s->Posicion / porDia + 1;
    f.hora = (p + 2) / 2.0;
  }
  if (!mediasHoras) {
    f.sesiones = s->Duracion / 2.0;
  } else {
    const bool enMedia = p % 2 == 1;
    const int k = s->PosicionLeccion, n = s->AnchoLeccion;
    if (n == 1 || (k == 0 && enMedia) || (k == n - 1 && !enMedia))
      f.sesiones = 1;
    else
      f.sesiones = enMedia ? 0 : 2;
  }
  f.nalum = s->Alumnos;
  f.marco = s->Marco == 1 ? '1' : '0';
  return true;
}

std::string HoraHasta(const std::string& inicio, const std::string& minutos) {
  const int desde = MinutosDelDia(inicio);
  if (desde <= 0) return {};
  std::size_t i = 0;
  int duracion = 0;
  if (!Entero(minutos, i, duracion)) duracion = 0;
  const int hasta = (desde + duracion) % (24 * 60);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", hasta / 60, hasta % 60);
  return buf;
}

bool Exportar(const fs::path& dir, std::string* error, TResumenExportar* resumen) {
  TResumenExportar r;
  const bool hecho = LlenarAparte(plat::BuscarArchivo(dir, "Export"), error, [&](const fs::path& exp, std::string& fallo) {
    std::error_code ec;
    static const char* const kNombres[] = {"nomasg", "prof", "grup", "aula", "asig", "soluc"};
    for (const auto& e : fs::directory_iterator(dir, ec)) {
      if (!e.is_regular_file(ec)) continue;
      const std::string nombre = e.path().filename().string();
      const std::string ext = plat::ExtensionDe(nombre);
      const std::string base = plat::NombreSinExtension(nombre);
      bool nuestro = false;
      for (const char* n : kNombres) nuestro = nuestro || plat::CompararSinMayusculas(base, n) == 0;
      if (!nuestro) continue;
      if (plat::CompararSinMayusculas(ext, ".dbf") == 0) {
        CopiarTablaA(dir, nombre, exp, nombre);
        ++r.tablas;
      } else if (plat::CompararSinMayusculas(ext, ".mdx") == 0) {
        if (!CopiarArchivo(exp / nombre, e.path(), &fallo)) return false;
      }
    }
    QuitarAsterisco(exp, "PROF.dbf");
    QuitarAsterisco(exp, "AULA.dbf");
    r.filas += EscribirSoluc(exp, "Soluc.dbf", false, false, false);
    return true;
  });
  if (hecho && resumen) *resumen = r;
  return hecho;
}

bool Exportar2(const fs::path& dir, std::string* error, TResumenExportar* resumen) {
  TResumenExportar r;
  fs::path carpeta;
  try {
    carpeta = CarpetaKtemp(dir);
  } catch (const EDatabaseError& e) {
    Fallo(error, e.what());
    return false;
  }
  // The converters read the exchange folder as a whole too.
  const bool hecho = LlenarAparte(carpeta, error, [&](const fs::path& ktemp, std::string& fallo) {
    const TTablaNombres nombres[] = {
        {"AsigNomt.DBF", "COD", "nomasg.dbf", false,
         {{"NOMBRE", "NOMBRE", 80, false}, {"COD", "ABREV", 10, false},
          {"CODLARGO", "ABREV8", 10, false}}},
        {"GRUPOST.DBF", "ABREV", "grup.dbf", false,
         {{"ABREV", "ABREV", 10, false}, {"TURNO", "TURNO", 1, false},
          {"NIVEL", "NIVEL", 5, false}, {"CURSO", "CURSO", 3, false},
          {"GRUPO", "GRUPO", 1, false}}},
        {"proft.DBF", "ABREV", "prof.dbf", true,
         {{"ABREV", "ABREV", 10, false}, {"NOMBRE", "NOMBRE", 80, false},
          {"DEPART", "DEPART", 40, false}, {"EMAIL", "EMAIL", 100, true}}},
        {"AULAT.DBF", "ABREV", "aula.dbf", true,
         {{"ABREV", "ABREV", 10, false}, {"NOMBRE", "NOMBRE", 80, false},
          {"EDIFICIO", "EDIFICIO", 1, false}}},
    };
    for (const TTablaNombres& d : nombres) {
      const int n = CompletarNombres(ktemp, dir, d);
      if (n < 0) continue;
      ++r.tablas;
      r.filas += n;
    }
    if (TablaALeer(dir, "soluc.dbf").empty())
      throw EDatabaseError("No existe la tabla " + (dir / "soluc.dbf").string() + ".");
    CopiarTablaA(dir, TablaALeer(dir, "soluc.dbf").filename().string(), ktemp, "SOLUC.DBF");
    if (const fs::path mdx = TablaALeer(dir, "soluc.mdx"); !mdx.empty())
      if (!CopiarArchivo(plat::BuscarArchivo(ktemp, "SOLUC.MDX"), mdx, &fallo)) return false;
    r.filas += EscribirSoluc(ktemp, "SOLUC.DBF", true, MediasHoras != 0, true);
    r.filas += EscribirMarcos(dir, ktemp);
    r.tablas += 2;
    if (const int n = CompletarDiasHoras(ktemp); n >= 0) {
      ++r.tablas;
      r.filas += n;
    }
    return true;
  });
  if (hecho && resumen) *resumen = r;
  return hecho;
}

}  // namespace intercambio
