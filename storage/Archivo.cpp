#include "storage/Archivo.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <tuple>
#include <vector>

#include <sys/stat.h>

#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/AjusteSemana.h"
#include "storage/Configuracion.h"
#include "storage/Historia.h"
#include "storage/modulo.h"
#include "storage/ArchivoInterno.h"
#include "storage/CabeceraArchivo.h"

static_assert(std::endian::native == std::endian::little,
              "the timetable file holds little-endian record images");

namespace fs = std::filesystem;
using namespace archivo;

std::string ArchivoDatos;
char CabeceraArchivo[32] = "TALVEX-VV.00E";

namespace {

// Names of the blocks in the messages about a damaged file.
const char* NombreBloque(int b) {
  static const char* const claves[] = {
      "",           "SBloqueNomAsig",  "SBloqueGrupos",     "SBloqueProfes",
      "SBloqueAulas", "SBloqueLineas", "SBloqueAsigProf",   "SBloqueDepart",
      "SBloqueConciertos", "SBloqueConexiones", "SBloqueMatrices", "SBloqueNotasDatos",
      "SBloqueSesiones", "SBloqueNotasSoluc", "SBloqueTextos",  "SBloqueComentarios"};
  static const char* const textos[] = {"",
                                       "asignaturas",
                                       "grupos",
                                       "profesores",
                                       "aulas",
                                       "líneas de asignaturas",
                                       "asignaciones de profesores",
                                       "líneas de departamento",
                                       "tipos de concierto",
                                       "conexiones",
                                       "matrices de conexión",
                                       "notas de datos",
                                       "sesiones",
                                       "notas de la solución",
                                       "textos libres",
                                       "comentarios"};
  static char buffer[80];
  if (b <= 0 || b >= NUM_BLOQUES) return "";
  Traducir(claves[b], textos[b], buffer);
  return buffer;
}


}  // namespace

namespace archivo {

ResultadoArchivo Fallo(FalloArchivo f, std::string detalle) {
  ResultadoArchivo r;
  r.fallo = f;
  r.detalle = std::move(detalle);
  return r;
}

ResultadoArchivo Corto(int bloque) {
  return Fallo(
      FalloArchivo::Danado,
      plat::Formatear(
          Traducir("SDanadoCorto", "El archivo termina antes de lo que anuncia su cabecera (%s)."),
          {NombreBloque(bloque)}));
}

ResultadoArchivo ValorMalo(const char* que, int32_t valor) {
  return Fallo(
      FalloArchivo::Danado,
      plat::Formatear(Traducir("SDanadoValor", "La cabecera da %s = %s, fuera de su rango."),
                      {que, std::to_string(valor)}));
}

ResultadoArchivo CabeceraMala() {
  return Fallo(FalloArchivo::Danado,
               Traducir("SDanadoCabecera", "La cabecera del archivo no es válida."));
}

std::string TextoCuenta() { return Traducir("SDanadoCuenta", "un número de registros"); }

namespace {
bool Blanco(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

bool LeerPalabraCabecera(std::string_view d, std::size_t& p, char (&palabra)[32]) {
  p = 0;
  while (p < d.size() && Blanco(d[p])) ++p;
  const std::size_t inicio = p;
  while (p < d.size() && !Blanco(d[p])) ++p;
  const std::string_view w = d.substr(inicio, p - inicio);
  // A word longer than its field is no header of ours.
  if (w.size() > sizeof palabra - 1 || w.size() < 9 ||
      plat::CompararSinMayusculas(w.substr(0, 8), "TALVEX-V") != 0 || w[8] < '2')
    return false;
  std::memset(palabra, 0, sizeof palabra);
  std::memcpy(palabra, w.data(), w.size());
  return true;
}

bool LeerEnteros(std::string_view d, std::size_t& p, int32_t* v, int n) {
  for (int k = 0; k < n; ++k) {
    while (p < d.size() && Blanco(d[p])) ++p;
    bool negativo = false;
    if (p < d.size() && (d[p] == '-' || d[p] == '+')) negativo = d[p++] == '-';
    const std::size_t cifras = p;
    int64_t x = 0;
    while (p < d.size() && d[p] >= '0' && d[p] <= '9') {
      x = x * 10 + (d[p++] - '0');
      if (x > INT32_MAX) return false;
    }
    if (p == cifras) return false;
    v[k] = static_cast<int32_t>(negativo ? -x : x);
  }
  return true;
}

}  // namespace archivo

namespace {

ResultadoArchivo RegistroMalo(int bloque, std::size_t i) {
  return Fallo(FalloArchivo::Danado,
               plat::Formatear(Traducir("SDanadoRegistro", "El registro %s de %s no es válido."),
                               {std::to_string(i), NombreBloque(bloque)}));
}


// ---------------------------------------------------------------- text fields

template <std::size_t N>
void Terminar(char (&c)[N]) {
  c[N - 1] = '\0';
}

// A damaged field without its terminator is cut to its width, so no later
// reader runs past it.
void TerminarTextos(TNomAsig& r) {
  Terminar(r.Nombre);
  Terminar(r.Abrev);
  Terminar(r.Abrev8);
  Terminar(r.DeNivel);
  Terminar(r.DeCurso);
}
void TerminarTextos(TEntidad& r, bool grupo) {
  if (grupo) {
    Terminar(r.G.Turno);
    Terminar(r.G.Nivel);
    Terminar(r.G.Curso);
    Terminar(r.G.Grupo);
    Terminar(r.G.Tutor);
  }
  Terminar(r.Nombre);
  Terminar(r.Abrev);
  Terminar(r.Depart);
  Terminar(r.CodPref);
  Terminar(r.Email);
}
void TerminarTextos(TLineaAsig& r) {
  Terminar(r.Asig);
  Terminar(r.Grup);
  Terminar(r.Prof);
  for (auto& a : r.Aula) Terminar(a);
  Terminar(r.Activ);
  Terminar(r.NHoras);
  Terminar(r.Sesi);
  Terminar(r.SesiCon);
  Terminar(r.CodPref);
  Terminar(r.CConcierto);
}
void TerminarTextos(TAsigProf& r) {
  Terminar(r.Asig);
  Terminar(r.Nivel);
  Terminar(r.Curso);
  for (auto& p : r.Prof) Terminar(p);
}
void TerminarTextos(TLineaDepart& r) {
  Terminar(r.Depart);
  Terminar(r.Asig);
  Terminar(r.Nivel);
  Terminar(r.Curso);
  Terminar(r.NHoras);
  Terminar(r.Sesi);
  Terminar(r.Grupos);
  for (auto& p : r.Prof) Terminar(p);
  for (auto& g : r.Gr) Terminar(g);
}
void TerminarTextos(TConcierto& r) {
  Terminar(r.CodConc);
  Terminar(r.DescConc);
}
void TerminarTextos(TTextoLibre& r) {
  for (auto& l : r.Lineas) Terminar(l);
}
void TerminarTextos(TComentario& r) { Terminar(r.Texto); }

template <class T>
T Registro(std::string_view d, std::size_t o) {
  T r;
  std::memcpy(&r, d.data() + o, sizeof r);
  return r;
}

bool TieneMediaHora(const char* campo, std::size_t ancho) {
  for (std::size_t i = 0; i < ancho && campo[i] != '\0'; ++i)
    if (static_cast<unsigned char>(campo[i]) == MEDIA_HORA) return true;
  return false;
}

// A subject line in use whose texts speak of half hours.
bool LineaConMediasHoras(const TLineaAsig& l) {
  if (l.Asig[0] == '\0') return false;  // freed while loading
  return TieneMediaHora(l.NHoras, sizeof l.NHoras) || TieneMediaHora(l.Sesi, sizeof l.Sesi) ||
         TieneMediaHora(l.SesiCon, sizeof l.SesiCon);
}

// An id that may index an array of `capacidad` records, or a sentinel.
bool IdValido(int32_t id, int capacidad) {
  return (id >= 0 && id < capacidad) || id == NINGUNO || id == INDETERMINADO;
}

int32_t ColumnasSemana(int32_t dias, int32_t horas, int32_t medias) {
  return dias * horas * (medias ? 2 : 1);
}

// ---------------------------------------------------------------- the header

struct Cabecera {
  char palabra[32] = {};
  char version = 0;
  int32_t v[NumEnterosCabecera] = {};
  std::size_t inicioBinario = 0;
};

ResultadoArchivo LeerCabecera(std::string_view d, Cabecera& c) {
  std::size_t p = 0;
  if (!LeerPalabraCabecera(d, p, c.palabra)) return Fallo(FalloArchivo::Incompatible);
  c.version = c.palabra[8];
  if (c.version < VersionMinimaLeida) {
    ResultadoArchivo r = Fallo(FalloArchivo::VersionAntigua);
    r.version = c.version;
    return r;
  }
  if (!LeerEnteros(d, p, c.v, NumEnterosCabecera)) return CabeceraMala();
  // The binary part begins after the single blank that follows the last digit.
  if (p >= d.size()) return Corto(B_NOMASIG);
  c.inicioBinario = p + 1;
  return {};
}

// Ranges of the week and the counts. The counts above their capacity are
// "does not fit"; anything else out of its range is damage.
ResultadoArchivo ComprobarCabecera(const Cabecera& c) {
  const int32_t* v = c.v;
  struct Cuenta {
    int indice;
    int32_t capacidad;
  };
  const Cuenta cuentas[] = {{H_NOMASIG, MaxNomAsig},   {H_GRUPOS, MaxGrupos},
                            {H_PROFES, MaxProfes},     {H_AULAS, MaxAulas},
                            {H_LINEAS, MaxLineas},     {H_ASIGPROF, MaxAsigProf},
                            {H_ULTIMASESION, MaxSesiones - 1}, {H_TEXTOS, MaxTextosLibres},
                            {H_DEPART, MaxLineasDepart}, {H_CONCIERTOS, MaxConciertos}};
  for (const Cuenta& k : cuentas) {
    if (v[k.indice] < 0) return ValorMalo(TextoCuenta().c_str(), v[k.indice]);
    if (v[k.indice] > k.capacidad) return Fallo(FalloArchivo::NoCabe);
  }
  if (v[H_DIAS] < 1 || v[H_DIAS] > MaxDias)
    return ValorMalo(Traducir("SDanadoDias", "el número de días").c_str(), v[H_DIAS]);
  if (v[H_HORAS] < 1 || v[H_HORAS] > MaxHoras)
    return ValorMalo(Traducir("SDanadoHoras", "el número de horas").c_str(), v[H_HORAS]);
  for (int k = 0; k < 6; ++k)
    if (v[H_CORTE1 + k] < 0 || v[H_CORTE1 + k] > MaxHoras)
      return ValorMalo(Traducir("SDanadoCorte", "un corte del día").c_str(), v[H_CORTE1 + k]);
  for (int k : {H_MAXHORAS, H_MINHORAS})
    if (v[k] < 0 || v[k] > MaxHoras)
      return ValorMalo(Traducir("SDanadoLimite", "un límite de horas al día").c_str(), v[k]);
  return {};
}

// ---------------------------------------------------------------- checking the blocks

// Where every block of a checked image begins, and what loading needs to know.
struct Plan {
  Cabecera cab;
  int32_t medias = 0;    // MediasHoras once the lines have been read
  int32_t columnas = 0;  // W: columns of every matrix in memory
  std::size_t ofs[NUM_BLOQUES] = {};
  bool conComentarios = false;
};

ResultadoArchivo Comprobar(std::string_view d, Plan& plan) {
  if (ResultadoArchivo r = LeerCabecera(d, plan.cab); !r) return r;
  if (ResultadoArchivo r = ComprobarCabecera(plan.cab); !r) return r;
  const int32_t* v = plan.cab.v;
  std::size_t pos = plan.cab.inicioBinario;
  // Takes the next block of `n` records of `tam` bytes.
  const auto tomar = [&](int bloque, std::size_t n, std::size_t tam) {
    if (d.size() - pos < n * tam) return false;
    plan.ofs[bloque] = pos;
    pos += n * tam;
    return true;
  };

  if (!tomar(B_NOMASIG, v[H_NOMASIG], sizeof(TNomAsig))) return Corto(B_NOMASIG);
  for (int32_t i = 0; i < v[H_NOMASIG]; ++i) {
    const auto r = Registro<TNomAsig>(d, plan.ofs[B_NOMASIG] + i * sizeof(TNomAsig));
    if (!IdValido(r.Id, MaxNomAsig)) return RegistroMalo(B_NOMASIG, i);
  }
  const struct {
    int bloque, cabecera, capacidad;
  } entidades[] = {{B_GRUPOS, H_GRUPOS, MaxGrupos},
                   {B_PROFES, H_PROFES, MaxProfes},
                   {B_AULAS, H_AULAS, MaxAulas}};
  for (const auto& e : entidades) {
    if (!tomar(e.bloque, v[e.cabecera], sizeof(TEntidad))) return Corto(e.bloque);
    for (int32_t i = 0; i < v[e.cabecera]; ++i) {
      const auto r = Registro<TEntidad>(d, plan.ofs[e.bloque] + i * sizeof(TEntidad));
      if (!IdValido(r.Id, e.capacidad)) return RegistroMalo(e.bloque, i);
    }
  }

  plan.medias = v[H_MEDIAS] != 0;
  if (!tomar(B_LINEAS, v[H_LINEAS], sizeof(TLineaAsig))) return Corto(B_LINEAS);
  for (int32_t i = 0; i < v[H_LINEAS]; ++i) {
    const auto r = Registro<TLineaAsig>(d, plan.ofs[B_LINEAS] + i * sizeof(TLineaAsig));
    if (r.Asig[0] == '\0') continue;  // freed while loading
    if (!IdValido(r.Id, MaxLineas) || !IdValido(r.IdAsig, MaxNomAsig) ||
        !IdValido(r.IdGrupo, MaxGrupos) || !IdValido(r.IdProf, MaxProfes) ||
        !IdValido(r.IdActiv, MaxNomAsig))
      return RegistroMalo(B_LINEAS, i);
    if (LineaConMediasHoras(r)) plan.medias = 1;
  }
  plan.columnas = ColumnasSemana(v[H_DIAS], v[H_HORAS], plan.medias);

  if (!tomar(B_ASIGPROF, v[H_ASIGPROF], sizeof(TAsigProf))) return Corto(B_ASIGPROF);
  if (!tomar(B_DEPART, v[H_DEPART], sizeof(TLineaDepart))) return Corto(B_DEPART);
  if (!tomar(B_CONCIERTOS, v[H_CONCIERTOS], sizeof(TConcierto))) return Corto(B_CONCIERTOS);

  if (!tomar(B_CONEXIONES, MaxConexiones, sizeof(TConexion))) return Corto(B_CONEXIONES);
  std::size_t celdas = 0;
  for (int n = 0; n < MaxConexiones; ++n) {
    const auto cx = Registro<TConexion>(d, plan.ofs[B_CONEXIONES] + n * sizeof(TConexion));
    if (cx.Filas < 0 || cx.Columnas < 0 || cx.Filas > MaxMiembrosConexion ||
        (cx.Filas > 0 && cx.Columnas > plan.columnas))
      return Fallo(FalloArchivo::Danado,
                   plat::Formatear(Traducir("SDanadoConexion",
                                            "La matriz de la conexión %s no cabe en la semana."),
                                   {std::to_string(n)}));
    if (cx.Filas > 0 && cx.Columnas > 0)
      celdas += static_cast<std::size_t>(cx.Filas + 1) * (cx.Columnas + 1);
  }
  if (!tomar(B_MATRICES, celdas, sizeof(TCeldaConexion))) return Corto(B_MATRICES);
  for (std::size_t i = 0; i < celdas; ++i) {
    const auto c = Registro<TCeldaConexion>(d, plan.ofs[B_MATRICES] + i * sizeof(TCeldaConexion));
    if (!IdValido(c.Linea, MaxLineas)) return RegistroMalo(B_MATRICES, i);
  }

  if (!tomar(B_NOTASDATOS, 1, TamNotas)) return Corto(B_NOTASDATOS);
  const int32_t sesiones = v[H_ULTIMASESION] + 1;
  if (!tomar(B_SESIONES, sesiones, sizeof(TSesion))) return Corto(B_SESIONES);
  // Every link in range and every session reached from exactly one other:
  // then every ring walk comes back to where it started.
  std::vector<uint8_t> llegadas(sesiones, 0);
  for (int32_t i = 0; i < sesiones; ++i) {
    const auto s = Registro<TSesion>(d, plan.ofs[B_SESIONES] + i * sizeof(TSesion));
    if (!IdValido(s.Linea, MaxLineas) || !IdValido(s.Asig, MaxNomAsig) ||
        !IdValido(s.Grupo, MaxGrupos) || !IdValido(s.GrupoAsignado, MaxGrupos) ||
        !IdValido(s.Prof, MaxProfes) || !IdValido(s.ProfElegido, MaxProfes) ||
        !IdValido(s.ProfElegidoPrevio, MaxProfes) || !IdValido(s.ProfAsignado, MaxProfes) ||
        !IdValido(s.Aula, MaxAulas) || !IdValido(s.AulaElegida, MaxAulas) ||
        !IdValido(s.AulaElegidaPrevia, MaxAulas) || !IdValido(s.AulaAsignada, MaxAulas) ||
        !IdValido(s.FilaAsigProf, MaxAsigProf) || s.Marco >= NumMarcos ||
        s.Siguiente < 0 || s.Siguiente >= sesiones || llegadas[s.Siguiente]++ != 0)
      return Fallo(
          FalloArchivo::Danado,
          plat::Formatear(
              Traducir("SDanadoSesion", "La sesión %s no es válida o rompe su anillo de sesiones."),
              {std::to_string(i)}));
  }
  if (!tomar(B_NOTASSOLUCION, 1, TamNotas)) return Corto(B_NOTASSOLUCION);
  if (!tomar(B_TEXTOS, v[H_TEXTOS], sizeof(TTextoLibre))) return Corto(B_TEXTOS);
  for (int32_t i = 0; i < v[H_TEXTOS]; ++i) {
    const auto t = Registro<TTextoLibre>(d, plan.ofs[B_TEXTOS] + i * sizeof(TTextoLibre));
    if (t.Posicion < -1 || t.Posicion >= PosicionesSemana || !IdValido(t.Prof, MaxProfes) ||
        !IdValido(t.Grupo, MaxGrupos) || !IdValido(t.Aula, MaxAulas))
      return RegistroMalo(B_TEXTOS, i);
  }
  // A file that ends right after its free texts keeps the companion's
  // comments; one that ends inside the comments is cut short.
  const std::size_t comentarios =
      static_cast<std::size_t>(v[H_PROFES]) + v[H_GRUPOS] + v[H_AULAS];
  if (pos < d.size()) {
    if (!tomar(B_COMENTARIOS, comentarios, sizeof(TComentario))) return Corto(B_COMENTARIOS);
    plan.conComentarios = true;
  }
  return {};
}

// The matrices of a checked image, allocated and filled before the model is
// reset: cell r x W + c of connection n. False when one cannot be allocated
// (the others are then freed).
bool PrepararMatrices(std::string_view d, const Plan& plan, std::vector<TCeldaConexion*>& m) {
  m.assign(MaxConexiones, nullptr);
  const int32_t w = plan.columnas;
  std::size_t pos = plan.ofs[B_MATRICES];
  for (int n = 0; n < MaxConexiones; ++n) {
    const auto cx = Registro<TConexion>(d, plan.ofs[B_CONEXIONES] + n * sizeof(TConexion));
    if (cx.Filas <= 0 || cx.Columnas <= 0) continue;
    const std::size_t total = static_cast<std::size_t>(cx.Filas + 1) * w + 1;
    auto* celdas = static_cast<TCeldaConexion*>(std::malloc(total * sizeof(TCeldaConexion)));
    if (!celdas) {
      for (TCeldaConexion*& x : m) {
        std::free(x);
        x = nullptr;
      }
      return false;
    }
    for (std::size_t i = 0; i < total; ++i) InicializarCeldaConexion(celdas[i]);
    // Run r holds stored columns + 1 cells; the last run's extra cell is the
    // matrix's spare one.
    const std::size_t corrida = static_cast<std::size_t>(cx.Columnas) + 1;
    for (int r = 0; r <= cx.Filas; ++r) {
      std::memcpy(celdas + static_cast<std::size_t>(r) * w, d.data() + pos,
                  corrida * sizeof(TCeldaConexion));
      pos += corrida * sizeof(TCeldaConexion);
    }
    m[n] = celdas;
  }
  return true;
}

// ---------------------------------------------------------------- loading

void VaciarAsigProf(TAsigProf& f) {
  std::memset(&f, 0, sizeof f);
  f.Id = f.IdAsig = NINGUNO;
  for (int32_t& p : f.IdProf) p = NINGUNO;
}
void VaciarLineaDepart(TLineaDepart& l) {
  std::memset(&l, 0, sizeof l);
  l.Id = l.IdAsig = NINGUNO;
  for (int32_t& p : l.IdProf) p = NINGUNO;
}
void VaciarLineaAsig(TLineaAsig& l) {
  std::memset(&l, 0, sizeof l);
  l.Id = l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = NINGUNO;
  l.NCon = l.NConFlex = l.NivelCon = static_cast<int16_t>(NINGUNO);
}

// Records whose id is neither their own index nor free are freed; the count
// becomes the highest record in use + 1.
template <class T, class Vaciar>
int32_t Depurar(T* arr, int capacidad, Vaciar vaciar) {
  int32_t cuenta = 0;
  for (int i = 0; i < capacidad; ++i) {
    if (arr[i].Id != i && arr[i].Id != NINGUNO) vaciar(arr[i]);
    if (arr[i].Id != NINGUNO) cuenta = i + 1;
  }
  return cuenta;
}

bool MarcaValida(char m, bool aula) {
  if (std::strchr(".pxzoad", m) && m != '\0') return true;
  return aula && m >= '0' && m <= '9';
}

// Refills a working table from the model under the write guard. The working
// tables are the editing surface: a table that cannot be written does not
// undo a load that has succeeded.
template <class F>
void RellenarTabla(TTable& t, F&& rellenar) {
  TEscribiendoTablas guarda;
  // A table a window holds open stays open for it.
  const bool abierta = t.Active();
  try {
    t.Open();
    rellenar();
  } catch (const std::exception&) {
  }
  if (!abierta) t.Close();
}

// Every department of a teacher is a row of the department table; an empty
// one becomes "-".
void TablaDepartamentos() {
  for (int32_t i = 0; i < NumProfes; ++i) {
    TEntidad& p = Profes[i];
    if (p.Id == NINGUNO) continue;
    std::string_view dep = plat::TextoCampo(p.Depart);
    while (!dep.empty() && dep.front() == ' ') dep.remove_prefix(1);
    while (!dep.empty() && dep.back() == ' ') dep.remove_suffix(1);
    if (dep.empty()) {
      std::memset(p.Depart, 0, sizeof p.Depart);
      plat::CopiarCampo(p.Depart, "-");
    }
  }
  if (!DataMod) return;
  TTable& t = DataMod->TablaDepart;
  RellenarTabla(t, [&t] {
    const auto anadir = [&t](std::string_view dep) {
      if (t.FindKey({std::string(dep)})) return;
      t.Append();
      t.FieldByName("DEP").SetAsString(dep);
      t.Post();
    };
    for (int32_t i = 0; i < NumProfes; ++i) {
      const TEntidad& p = Profes[i];
      if (p.Id == NINGUNO) continue;
      anadir(plat::TextoCampo(p.Depart));
    }
    if (t.IsEmpty()) anadir("-");
  });
}

bool EnUso(int32_t id, const TEntidad* arr, int capacidad) {
  return id >= 0 && id < INDETERMINADO && id < capacidad && arr[id].Id != NINGUNO;
}

// The ring of every session, named by its first member: one walk of each
// ring, so a cell test costs nothing however long the ring (walking the ring
// again for every occupied cell made a long ring load in quadratic time).
std::vector<int32_t> Anillos(int32_t total) {
  std::vector<int32_t> anillo(static_cast<std::size_t>(total), -1);
  for (int32_t i = 0; i < total; ++i) {
    if (anillo[i] >= 0) continue;
    int32_t x = i;
    for (int32_t n = 0; n < total && x >= 0 && x < total && anillo[x] < 0; ++n) {
      anillo[x] = i;
      x = Sesiones[x].Siguiente;
    }
  }
  return anillo;
}

// Enters placed session i in the classroom grid at slot p: false when no
// layer takes it.
bool EntrarAula(int32_t i, int32_t a, int32_t p, int cap, const std::vector<int32_t>& anillo) {
  auto mismoAnillo = [&](int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && static_cast<std::size_t>(x) < anillo.size() &&
           static_cast<std::size_t>(y) < anillo.size() && anillo[x] == anillo[y];
  };
  int32_t* rejilla = Ocupacion(&Aulas[a]);
  const TSesion& s = Sesiones[i];
  auto celda = [&](int l) -> int32_t& { return rejilla[l * PosicionesSemana + p]; };
  const int d = p % PosicionesPorDia();
  if (UsarMarcos && SolapeMarcos[0][1][d][d] == 0) {
    int cuenta[NumMarcos] = {0, 0};
    for (int l = 0; l < CapasAula; ++l) {
      const int32_t x = celda(l);
      if (x >= 0 && x < MaxSesiones && Sesiones[x].Marco < NumMarcos) ++cuenta[Sesiones[x].Marco];
    }
    for (int l = 0; l < CapasAula; ++l) {
      const int32_t x = celda(l);
      // A ring takes one place in the room however many of its members meet
      // there, as the rebuild counts it: its second member is no excess.
      if (mismoAnillo(x, i)) return true;
      if (x == VACIO && cuenta[s.Marco] < cap) {
        celda(l) = i;
        return true;
      }
    }
    return false;
  }
  for (int l = 0; l < cap && l < CapasAula; ++l) {
    const int32_t x = celda(l);
    if (x != VACIO && mismoAnillo(x, i)) return true;
    if (x == VACIO) {
      celda(l) = i;
      return true;
    }
  }
  return false;
}

// Rebuilds the occupancy grids from the placed sessions.
void PasadaSesiones() {
  // The groups taken are counted afresh: the stored counts would be added twice.
  for (int r = 0; r < MaxAsigProf; ++r) std::memset(FilasAsigProf[r].GruposTomados, 0, 10);
  const int32_t total = UltimaSesion + 1;
  const std::vector<int32_t> anillo = Anillos(total);
  int ultimoMedidor = -1;
  TAnotadorIndeterminados indeterminados;
  for (int32_t i = 0; i < total; ++i) {
    TSesion& s = Sesiones[i];
    // A start outside the week in use leaves the session unplaced, and an
    // unplaced session is neither fixed nor marked.
    if (s.Posicion >= PosicionesEnUso()) s.Posicion = -1;
    if (s.Posicion < 0) s.Flags = 0;
    if (s.Duracion == 1) MediasHoras = 1;
    indeterminados.Anotar(i);
    const int medidor = static_cast<int>(static_cast<int64_t>(i) * 100 / total);
    if (medidor % 2 == 0 && medidor != ultimoMedidor) {
      plat::ui().Medidor(medidor, 100);
      ultimoMedidor = medidor;
    }
    const int32_t inicio = s.Posicion;
    if (inicio < 0 || inicio >= PosicionesEnUso()) {
      s.Posicion = -1;
      continue;
    }
    // A session that runs past the end of the week has no place in it: its
    // whole ring is left unplaced rather than cut at the week's end.
    if (inicio + s.Duracion > PosicionesEnUso()) {
      QuitarSesion(i);
      continue;
    }
    const int32_t g = EnUso(s.GrupoAsignado, Grupos, MaxGrupos) ? s.GrupoAsignado
                      : EnUso(s.Grupo, Grupos, MaxGrupos)       ? s.Grupo
                                                                : -1;
    int32_t pr = EnUso(s.ProfAsignado, Profes, MaxProfes) ? s.ProfAsignado
                 : EnUso(s.Prof, Profes, MaxProfes)       ? s.Prof
                                                          : -1;
    if (pr < 0 && s.Prof == INDETERMINADO && EnUso(s.ProfElegido, Profes, MaxProfes))
      pr = s.ProfElegido;
    int32_t a = EnUso(s.AulaAsignada, Aulas, MaxAulas) ? s.AulaAsignada
                : EnUso(s.Aula, Aulas, MaxAulas)       ? s.Aula
                                                       : -1;
    if (a < 0 && s.Aula == INDETERMINADO && EnUso(s.AulaElegida, Aulas, MaxAulas))
      a = s.AulaElegida;
    const int cap = a >= 0 ? CapacidadAula(Aulas[a].Marcas, inicio, s.Duracion) : 0;
    const int capa = s.Marco * PosicionesSemana;
    for (int32_t p = inicio; p < inicio + s.Duracion; ++p) {
      if (g >= 0) Ocupacion(&Grupos[g])[capa + p] = i;
      if (pr >= 0) Ocupacion(&Profes[pr])[capa + p] = i;
      if (a >= 0 && !EntrarAula(i, a, p, cap, anillo)) {
        QuitarSesion(i);
        break;
      }
    }
  }
}

// Reads the blocks of a checked image into the freshly reset model.
void Aplicar(std::string_view d, const Plan& plan, std::vector<TCeldaConexion*>& matrices,
             const fs::path& ruta) {
  const int32_t* v = plan.cab.v;
  MediasHoras = SesionesEnMitad = UsarPrGrAs = UsarProfIndet = UsarAulasAlter = UsarAulaIndet =
      UsarConexFlex = UsarMacrosPref = NoNuevosNombres = UsarNombresAsig = UsarConcierto =
          UsarMarcos = 0;
  NumDias = v[H_DIAS];
  NumHoras = v[H_HORAS];
  NumNomAsig = v[H_NOMASIG];
  NumGrupos = v[H_GRUPOS];
  NumProfes = v[H_PROFES];
  NumAulas = v[H_AULAS];
  NumLineas = v[H_LINEAS];
  NumAsigProf = v[H_ASIGPROF];
  UltimaSesion = v[H_ULTIMASESION];
  NumTextosLibres = v[H_TEXTOS];
  for (int k = 0; k < 6; ++k) Cortes[k] = v[H_CORTE1 + k];
  MaxHorasDia = v[H_MAXHORAS];
  MinHorasDia = v[H_MINHORAS];
  MediasHoras = v[H_MEDIAS] != 0;
  SesionesEnMitad = v[H_ENMITAD] != 0;
  UsarPrGrAs = v[H_PRGRAS] != 0;
  UsarProfIndet = v[H_PROFINDET] != 0;
  UsarAulaIndet = v[H_AULAINDET] != 0;
  UsarConexFlex = v[H_CONEXFLEX] != 0;
  UsarMacrosPref = v[H_MACROS] != 0;
  const int32_t empaquetadas = v[H_EMPAQUETADAS];
  NoNuevosNombres = (empaquetadas & 1) != 0;
  UsarAulasAlter = (empaquetadas & 2) != 0;
  UsarMarcos = (empaquetadas & 4) != 0;
  UsarNombresAsig = (empaquetadas & 8) != 0;
  UsarConcierto = (empaquetadas & 16) != 0;
  NumLineasDepart = v[H_DEPART];
  NumConciertos = v[H_CONCIERTOS];
  CalcularIntervalosDia();
  std::memcpy(CabeceraArchivo, plan.cab.palabra, sizeof CabeceraArchivo);
  VersionArchivo = plan.cab.version;

  // The tables are taken for writing in one call each, not a trap per page.
  plat::TomarParaEscribir(NomAsig, NumNomAsig * sizeof(TNomAsig));
  plat::TomarParaEscribir(LineasAsig, NumLineas * sizeof(TLineaAsig));
  plat::TomarParaEscribir(FilasAsigProf, NumAsigProf * sizeof(TAsigProf));
  plat::TomarParaEscribir(LineasDepart, NumLineasDepart * sizeof(TLineaDepart));
  plat::TomarParaEscribir(Sesiones, (UltimaSesion + 1) * sizeof(TSesion));
  plat::TomarParaEscribir(TextosLibres, NumTextosLibres * sizeof(TTextoLibre));
  std::memcpy(NomAsig, d.data() + plan.ofs[B_NOMASIG], NumNomAsig * sizeof(TNomAsig));
  for (int32_t i = 0; i < NumNomAsig; ++i) TerminarTextos(NomAsig[i]);
  const struct {
    TEntidad* arr;
    int32_t num;
    int bloque;
  } entidades[] = {{Grupos, NumGrupos, B_GRUPOS},
                   {Profes, NumProfes, B_PROFES},
                   {Aulas, NumAulas, B_AULAS}};
  for (const auto& e : entidades) {
    plat::TomarParaEscribir(e.arr, e.num * sizeof(TEntidad));
    for (int32_t i = 0; i < e.num; ++i) {
      const uint32_t puntero = e.arr[i].PtrOcupacion;
      std::memcpy(&e.arr[i], d.data() + plan.ofs[e.bloque] + i * sizeof(TEntidad),
                  sizeof(TEntidad));
      e.arr[i].PtrOcupacion = puntero;
      TerminarTextos(e.arr[i], e.arr == Grupos);
      for (int p = 0; p < PosicionesEnUso(); ++p)
        if (!MarcaValida(e.arr[i].Marcas[p], e.arr == Aulas)) e.arr[i].Marcas[p] = '.';
    }
  }
  TablaDepartamentos();

  std::memcpy(LineasAsig, d.data() + plan.ofs[B_LINEAS], NumLineas * sizeof(TLineaAsig));
  for (int32_t i = 0; i < NumLineas; ++i) {
    TLineaAsig& l = LineasAsig[i];
    TerminarTextos(l);
    if (l.Asig[0] == '\0') VaciarLineaAsig(l);
    int aulas = 0;
    for (const auto& a : l.Aula) aulas += a[0] != '\0';
    l.IdAula = aulas > 1 ? INDETERMINADO : BuscarEntidad(Aulas, l.Aula[0], -1);
    if (aulas > 1) UsarAulasAlter = 1;
    if (l.IdAula == INDETERMINADO) UsarAulaIndet = 1;
    if (l.IdProf == INDETERMINADO) UsarProfIndet = 1;
    if (l.NConFlex < INDETERMINADO) UsarConexFlex = 1;
    if (LineaConMediasHoras(l)) MediasHoras = 1;
    if (l.CodPref[0] != '\0') UsarMacrosPref = 1;
  }
  for (const auto& e : entidades)
    for (int32_t i = 0; i < e.num; ++i)
      if (e.arr[i].CodPref[0] != '\0') UsarMacrosPref = 1;

  std::memcpy(FilasAsigProf, d.data() + plan.ofs[B_ASIGPROF], NumAsigProf * sizeof(TAsigProf));
  for (int32_t i = 0; i < NumAsigProf; ++i) TerminarTextos(FilasAsigProf[i]);
  NumAsigProf = Depurar(FilasAsigProf, MaxAsigProf, VaciarAsigProf);
  std::memcpy(LineasDepart, d.data() + plan.ofs[B_DEPART], NumLineasDepart * sizeof(TLineaDepart));
  for (int32_t i = 0; i < NumLineasDepart; ++i) TerminarTextos(LineasDepart[i]);
  NumLineasDepart = Depurar(LineasDepart, MaxLineasDepart, VaciarLineaDepart);
  std::memcpy(Conciertos, d.data() + plan.ofs[B_CONCIERTOS], NumConciertos * sizeof(TConcierto));
  for (int32_t i = 0; i < NumConciertos; ++i) TerminarTextos(Conciertos[i]);
  NumConciertos = Depurar(Conciertos, MaxConciertos, [](TConcierto& c) {
    std::memset(&c, 0, sizeof c);
    c.Id = NINGUNO;
  });
  for (int i = 0; i < MaxLineasDepart; ++i)
    if (LineasDepart[i].Depart[0] == '\0' && LineasDepart[i].Id != NINGUNO)
      VaciarLineaDepart(LineasDepart[i]);
  NumLineasDepart = Depurar(LineasDepart, MaxLineasDepart, VaciarLineaDepart);

  const int32_t w = ColumnasSemana(NumDias, NumHoras, MediasHoras);
  for (int n = 0; n < MaxConexiones; ++n) {
    TConexion& cx = Conexiones[n];
    std::memcpy(&cx, d.data() + plan.ofs[B_CONEXIONES] + n * sizeof(TConexion), sizeof cx);
    cx.PtrMiembros = cx.PtrMatriz = 0;
    if (matrices[n]) {
      MatrizDe(cx) = matrices[n];
      matrices[n] = nullptr;
      cx.Columnas = w;
    }
  }

  std::memcpy(NotasDatos, d.data() + plan.ofs[B_NOTASDATOS], TamNotas);
  NotasDatos[TamNotas - 1] = '\0';
  std::memcpy(Sesiones, d.data() + plan.ofs[B_SESIONES], (UltimaSesion + 1) * sizeof(TSesion));
  // Masked: no session read carries a search mark to note (model/MarcasBusqueda.h).
  for (int32_t i = 0; i <= UltimaSesion; ++i) Sesiones[i].Flags &= SES_FLAGS_GUARDADOS;
  AsignaClaves();
  PasadaSesiones();

  std::memcpy(NotasSolucion, d.data() + plan.ofs[B_NOTASSOLUCION], TamNotas);
  NotasSolucion[TamNotas - 1] = '\0';
  std::memcpy(TextosLibres, d.data() + plan.ofs[B_TEXTOS], NumTextosLibres * sizeof(TTextoLibre));
  for (int32_t i = 0; i < NumTextosLibres; ++i) TerminarTextos(TextosLibres[i]);
  TablaTextosCelda();

  if (!ruta.empty()) LeerComentariosCompanero(RutaComentariosCompanero(ruta.string()));
  if (plan.conComentarios) {
    const int32_t n = NumProfes + NumGrupos + NumAulas;
    std::memcpy(Comentarios, d.data() + plan.ofs[B_COMENTARIOS], n * sizeof(TComentario));
    for (int32_t i = 0; i < n; ++i) TerminarTextos(Comentarios[i]);
  }
}

ResultadoArchivo Cargar(std::string_view d, const fs::path& ruta,
                        const std::function<void()>& antesDeReiniciar) {
  // An old version is laid out anew and then checked as a current file.
  ConversionAntigua antigua;
  const bool esAntigua = EsVersionAntigua(d);
  if (esAntigua) {
    if (ResultadoArchivo r = ConvertirArchivoAntiguo(d, antigua); !r) return r;
    d = antigua.imagen;
  }
  Plan plan;
  if (ResultadoArchivo r = Comprobar(d, plan); !r) return r;
  std::vector<TCeldaConexion*> matrices;
  if (!PrepararMatrices(d, plan, matrices)) return Fallo(FalloArchivo::Memoria);
  if (antesDeReiniciar) antesDeReiniciar();
  InicializarDatos();
  InicializarSolucion(1);
  // Files before "H" have no companion comment file of their own.
  Aplicar(d, plan, matrices, esAntigua && !antigua.conSolucion ? fs::path() : ruta);
  ResultadoArchivo r;
  r.version = plan.cab.version;
  if (esAntigua) {
    if (antigua.despues) antigua.despues();
    std::memcpy(CabeceraArchivo, antigua.palabra, sizeof CabeceraArchivo);
    VersionArchivo = r.version = antigua.version;
  }
  return r;
}

void Estado(std::string_view texto) { plat::ui().TextoEstado(0, texto); }

std::string Trabajando(std::string_view ruta) {
  return plat::Win1252AUtf8(Traducir("STrabajando", " - Trabajando . . .")) + ": " +
         std::string(ruta);
}

}  // namespace

// The lines of the free texts are offered again when texts are typed.
void archivo::TablaTextosCelda() {
  if (!DataMod) return;
  TTable& t = DataMod->TablaTextosCelda;
  RellenarTabla(t, [&t] {
    for (int32_t i = 0; i < NumTextosLibres; ++i) {
      const TTextoLibre& x = TextosLibres[i];
      if (x.Posicion == -1) continue;
      for (const auto& linea : x.Lineas) {
        const std::string_view texto = plat::TextoCampo(linea);
        if (texto.empty() || t.FindKey({std::string(texto)})) continue;
        t.Append();
        t.FieldByName("TEXTO").SetAsString(texto);
        t.Post();
      }
    }
  });
}

// ---------------------------------------------------------------- writing

namespace {

// Whether a preference code of a line, teacher, group or classroom switches
// the macros on when the file is read (the reader's rule): a file holds no
// "off" beside such a code, so the header says what reading it will give.
bool CodigosPidenMacros() {
  const auto limitar = [](int32_t n, int32_t capacidad) { return std::clamp(n, 0, capacidad); };
  for (int32_t i = 0; i < limitar(NumLineas, MaxLineas); ++i)
    if (LineasAsig[i].Asig[0] != '\0' && LineasAsig[i].CodPref[0] != '\0') return true;
  for (const auto& [arr, num, capacidad] : {std::tuple{Grupos, NumGrupos, MaxGrupos},
                                            std::tuple{Profes, NumProfes, MaxProfes},
                                            std::tuple{Aulas, NumAulas, MaxAulas}})
    for (int32_t i = 0; i < limitar(num, capacidad); ++i)
      if (arr[i].CodPref[0] != '\0') return true;
  return false;
}

}  // namespace

std::string ImagenArchivoDatos(bool conSesiones) {
  const auto limitar = [](int32_t n, int32_t capacidad) { return std::clamp(n, 0, capacidad); };
  const int32_t numNomAsig = limitar(NumNomAsig, MaxNomAsig);
  const int32_t numGrupos = limitar(NumGrupos, MaxGrupos);
  const int32_t numProfes = limitar(NumProfes, MaxProfes);
  const int32_t numAulas = limitar(NumAulas, MaxAulas);
  const int32_t numLineas = limitar(NumLineas, MaxLineas);
  const int32_t numAsigProf = limitar(NumAsigProf, MaxAsigProf);
  const int32_t ultima = conSesiones ? limitar(UltimaSesion, MaxSesiones - 1) : -1;
  const int32_t numDepart = limitar(NumLineasDepart, MaxLineasDepart);
  const int32_t numConciertos = limitar(NumConciertos, MaxConciertos);
  int32_t textos = 0;
  for (int i = 0; i < MaxTextosLibres; ++i) textos += TextosLibres[i].Posicion != -1;
  // Columns of the week: a matrix wider than it is stored cut to it, so the
  // reader always takes what is written.
  const int32_t semana = ColumnasSemana(NumDias, NumHoras, MediasHoras);

  // The connections, each with its stored column count: 1 + the last column
  // where a participant row holds a real line. Worked out first: their
  // matrices are part of the image's size.
  std::vector<int32_t> guardadas(MaxConexiones, 0);
  std::vector<TConexion> conexiones(MaxConexiones);
  std::size_t bytesMatrices = 0;
  for (int n = 0; n < MaxConexiones; ++n) {
    TConexion cx = Conexiones[n];
    const TCeldaConexion* m = MatrizDe(Conexiones[n]);
    cx.PtrMiembros = cx.PtrMatriz = 0;
    if (cx.Filas > 0 && cx.Columnas > 0 && m) {
      const int32_t ancho = std::min(cx.Columnas, semana);
      int32_t usadas = 1;
      for (int32_t r = 0; r < cx.Filas; ++r)
        for (int32_t c = 0; c < ancho; ++c) {
          const int32_t l = m[static_cast<std::size_t>(r) * cx.Columnas + c].Linea;
          if (l >= 0 && l < MaxLineas) usadas = std::max(usadas, c + 1);
        }
      cx.Columnas = guardadas[n] = usadas;
      bytesMatrices += std::size_t(cx.Filas + 1) * std::size_t(usadas + 1) * sizeof(TCeldaConexion);
    } else {
      // Without a matrix nothing follows, and the reader must expect nothing.
      cx.Filas = cx.Columnas = 0;
    }
    std::memcpy(&conexiones[n], &cx, sizeof cx);
  }

  std::string s;
  // The whole image in one buffer, not grown by doubling.
  s.reserve(256 + 2 * TamNotas + bytesMatrices + numNomAsig * sizeof(TNomAsig) +
            std::size_t(numGrupos + numProfes + numAulas) * (sizeof(TEntidad) + sizeof(TComentario)) +
            numLineas * sizeof(TLineaAsig) + numAsigProf * sizeof(TAsigProf) +
            numDepart * sizeof(TLineaDepart) + numConciertos * sizeof(TConcierto) +
            MaxConexiones * sizeof(TConexion) + std::size_t(ultima + 1) * sizeof(TSesion) +
            textos * sizeof(TTextoLibre));
  plat::TomarParaEscribir(s.data(), s.capacity());
  s = FirmaArchivoDatos;
  const int32_t enteros[NumEnterosCabecera] = {
      NumDias,    NumHoras,  numNomAsig, numGrupos,     numProfes,      numAulas,
      numLineas,  numAsigProf, std::max(ultima, 0), textos,        Cortes[0],      Cortes[1],
      Cortes[2],  Cortes[3], Cortes[4],  Cortes[5],     MaxHorasDia,    MinHorasDia,
      MediasHoras, SesionesEnMitad, UsarPrGrAs, UsarProfIndet, UsarAulaIndet, UsarConexFlex,
      UsarMacrosPref || CodigosPidenMacros() ? 1 : 0,
      (NoNuevosNombres ? 1 : 0) + (UsarAulasAlter ? 2 : 0) + (UsarMarcos ? 4 : 0) +
          (UsarNombresAsig ? 8 : 0) + (UsarConcierto ? 16 : 0),
      numDepart,  numConciertos, 0, 0};
  for (int32_t e : enteros) s += " " + std::to_string(e);
  s += ' ';

  const auto bloque = [&s](const void* p, std::size_t n) {
    s.append(static_cast<const char*>(p), n);
  };
  bloque(NomAsig, numNomAsig * sizeof(TNomAsig));
  for (const auto& [arr, num] : {std::pair{Grupos, numGrupos}, std::pair{Profes, numProfes},
                                 std::pair{Aulas, numAulas}}) {
    for (int32_t i = 0; i < num; ++i) {
      TEntidad e = arr[i];
      e.PtrOcupacion = 0;
      bloque(&e, sizeof e);
    }
  }
  if (conSesiones) {
    bloque(LineasAsig, numLineas * sizeof(TLineaAsig));
    bloque(FilasAsigProf, numAsigProf * sizeof(TAsigProf));
    bloque(LineasDepart, numDepart * sizeof(TLineaDepart));
  } else {
    // The keys resolved from the names, and what building sessions took,
    // follow from the rest: left out.
    for (int32_t i = 0; i < numLineas; ++i) {
      TLineaAsig l = LineasAsig[i];
      l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = NINGUNO;
      bloque(&l, sizeof l);
    }
    for (int32_t i = 0; i < numAsigProf; ++i) {
      TAsigProf f = FilasAsigProf[i];
      f.IdAsig = NINGUNO;
      std::fill(std::begin(f.IdProf), std::end(f.IdProf), NINGUNO);
      std::fill(std::begin(f.GruposTomados), std::end(f.GruposTomados), 0);
      bloque(&f, sizeof f);
    }
    for (int32_t i = 0; i < numDepart; ++i) {
      TLineaDepart d = LineasDepart[i];
      d.IdAsig = NINGUNO;
      bloque(&d, sizeof d);
    }
  }
  bloque(Conciertos, numConciertos * sizeof(TConcierto));

  for (const TConexion& cx : conexiones) bloque(&cx, sizeof cx);
  std::vector<TCeldaConexion> fila;
  for (int n = 0; n < MaxConexiones; ++n) {
    if (guardadas[n] == 0) continue;
    const TConexion& cx = Conexiones[n];
    const TCeldaConexion* m = MatrizDe(Conexiones[n]);
    for (int32_t r = 0; r <= cx.Filas; ++r) {
      const TCeldaConexion* celdas = m + static_cast<std::size_t>(r) * cx.Columnas;
      if (!conSesiones) {
        // Where each cell's session stands, and which it is, follow from
        // the sessions (the timetable windows write them as they show it);
        // so does a lesson's width when the timetable split it, while the
        // lines' own layout is kept in their text: a rebuild from the lines
        // and the next replay of the sessions only flip them.
        fila.assign(celdas, celdas + guardadas[n] + 1);
        for (TCeldaConexion& c : fila) c.Fijada = c.Reservado = c.PosLeccion = c.AnchoLeccion = -1;
        celdas = fila.data();
      }
      bloque(celdas, (guardadas[n] + 1) * sizeof(TCeldaConexion));
    }
  }

  const std::string notasVacias(TamNotas, '\0');
  bloque(NotasDatos ? NotasDatos : notasVacias.data(), TamNotas);
  for (int32_t i = 0; i <= ultima; ++i) {
    TSesion x = Sesiones[i];
    x.Flags &= SES_FLAGS_GUARDADOS;
    bloque(&x, sizeof x);
  }
  bloque(NotasSolucion ? NotasSolucion : notasVacias.data(), TamNotas);
  for (int i = 0; i < MaxTextosLibres; ++i)
    if (TextosLibres[i].Posicion != -1) bloque(&TextosLibres[i], sizeof(TTextoLibre));
  const int32_t comentarios = std::min(numProfes + numGrupos + numAulas, MaxComentarios);
  bloque(Comentarios, comentarios * sizeof(TComentario));
  return s;
}

bool EscribirArchivoDatos(const fs::path& ruta, std::string* error) {
  const std::string imagen = ImagenArchivoDatos();
  plat::EscrituraAtomica w(ruta);
  if (w.Abierta() && w.Escribir(imagen) && w.Confirmar()) return true;
  if (error) *error = w.Error();
  return false;
}

// ---------------------------------------------------------------- reading

ResultadoArchivo ComprobarImagenArchivoDatos(std::string_view datos) {
  ConversionAntigua antigua;
  if (EsVersionAntigua(datos)) {
    if (ResultadoArchivo r = ConvertirArchivoAntiguo(datos, antigua); !r) return r;
    datos = antigua.imagen;
  }
  Plan plan;
  ResultadoArchivo r = Comprobar(datos, plan);
  if (r) r.version = antigua.version ? antigua.version : plan.cab.version;
  return r;
}

ResultadoArchivo CargarImagenArchivoDatos(std::string_view datos, const fs::path& ruta) {
  return Cargar(datos, ruta, {});
}

ResultadoArchivo CargarArchivoDatos(const fs::path& ruta) {
  std::string datos;
  if (!plat::LeerArchivo(ruta, datos)) return Fallo(FalloArchivo::NoAbre);
  return Cargar(datos, ruta, {});
}

fs::path RutaComentariosCompanero(std::string_view archivoDatos) {
  const std::string carpeta = plat::CarpetaDe(archivoDatos);
  return plat::BuscarArchivo(carpeta.empty() ? fs::path(".") : fs::path(carpeta),
                             plat::NombreSinExtension(archivoDatos) + ".KOM");
}

int LeerComentariosCompanero(const fs::path& rutaKom) {
  constexpr std::size_t kCabecera = 14, kRegistro = 316;
  std::error_code ec;
  if (!fs::is_regular_file(rutaKom, ec)) return 0;
  std::string d;
  if (!plat::LeerArchivo(rutaKom, d) || d.size() <= kCabecera) return 0;
  int j = 0;
  for (std::size_t pos = kCabecera; pos < d.size() && j < MaxComentarios; pos += kRegistro, ++j) {
    char r[kRegistro] = {};
    std::memcpy(r, d.data() + pos, std::min(kRegistro, d.size() - pos));
    const char tipo = r[0];
    if (tipo != 'P' && tipo != 'G' && tipo != 'A' && tipo != '\xFF') break;
    TComentario& c = Comentarios[j];
    c.Tipo = tipo;
    r[5] = '\0';  // the abbreviation ends within its five bytes
    if (tipo != '\xFF') {
      const TEntidad* arr = tipo == 'P' ? Profes : tipo == 'G' ? Grupos : Aulas;
      c.IdEntidad = BuscarEntidad(arr, r + 1, -1);
    }
    std::memset(c.Texto, 0, sizeof c.Texto);
    plat::CopiarCampo(c.Texto, plat::TextoCampo(r + 6, kRegistro - 6));
  }
  return j;
}

std::string TextoFalloArchivo(const ResultadoArchivo& r, std::string_view ruta) {
  const std::string archivo = plat::Utf8AWin1252(ruta);
  switch (r.fallo) {
    case FalloArchivo::Ninguno:
      return {};
    case FalloArchivo::Memoria:
      return "MEMORIA INSUFICIENTE EN LEERDATOS";
    case FalloArchivo::NoAbre:
      return Traducir("SImposibleAbrir", "Imposible abrir archivo.");
    case FalloArchivo::Incompatible:
      return Traducir("SArchivNoComp", "Archivo incompatible.") + " (" + archivo + ")";
    case FalloArchivo::NoCabe:
      return Traducir("SArchivNoCabe", "Este archivo no cabe en la memoria.");
    case FalloArchivo::VersionAntigua:
      // Only a check against the current layouts gives it: opening converts
      // an older file first.
      return plat::Formatear(Traducir("SVersionNoLeida",
                                      "El archivo %s es de una versión anterior (%s): ábralo y "
                                      "sálvelo con esta versión para usarlo aquí."),
                             {archivo, std::string(1, r.version)});
    case FalloArchivo::Danado:
      return plat::Formatear(Traducir("SArchivDanado",
                                      "El archivo %s está dañado o incompleto y no se ha abierto."),
                             {archivo}) +
             "\n" + r.detalle;
  }
  return {};
}

void AvisarFalloArchivo(const ResultadoArchivo& r, std::string_view ruta) {
  if (r.fallo == FalloArchivo::Ninguno) return;
  if (r.fallo == FalloArchivo::Memoria) {
    MemoriaInsuficiente("EN LEERDATOS");
    return;
  }
  Mensaje(TextoFalloArchivo(r, ruta), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
}

int LeerArchivoDatosVersionH(std::string_view ruta,
                             const std::function<void()>& antesDeReiniciar) {
  const std::string archivo = ruta.empty() ? ArchivoDatos : std::string(ruta);
  // Taken before the read: a write that comes in between is noticed by the
  // next save, never taken for what was read.
  const THuellaArchivo huella = HuellaEnDisco(archivo);
  std::string datos;
  if (archivo.empty() || !plat::LeerArchivo(archivo, datos)) {
    AvisarFalloArchivo(Fallo(FalloArchivo::NoAbre), archivo);
    return 0;
  }
  plat::CursorEspera reloj;
  Estado(Trabajando(archivo));
  // Everything that changes state waits until the file has been checked.
  int32_t horasConfiguracion = 0;
  const ResultadoArchivo r = Cargar(datos, archivo, [&archivo, &antesDeReiniciar, &horasConfiguracion] {
    if (antesDeReiniciar) antesDeReiniciar();
    horasConfiguracion = LeerConfiguracionDeHorario(archivo);
    ArchivoDatos = archivo;
    ArchivoSalvado.clear();
    HayErrores = 0;
    ActualizarHistoriaArchivos(ArchivoDatos);
  });
  if (!r) {
    Estado("");
    AvisarFalloArchivo(r, archivo);
    return 0;
  }
  DatosCargados = 1;
  // Settings made for another week, or none: the periods and the layout
  // models take this timetable's week.
  AjustarConfiguracionASemana(horasConfiguracion, true);
  // Before "H" the solution lies in a separate file.
  SolucionCargada = r.version >= 'H';
  SolucionModificada = 0;
  DatosModificados = 0;
  // The file just read is the user's file as it stands on disk: quitting
  // before any change has nothing to ask.
  ArchivoSalvado = ArchivoDatos;
  ImagenSalvada = ImagenArchivoDatos(false);
  TomarConfiguracionSalvada();
  HuellaSalvada = huella;
  SesionesAlDia = 0;
  ClavesPendientes = 1;
  std::string carpeta = plat::CarpetaDe(ArchivoDatos);
  while (carpeta.size() > 1 && carpeta.back() == '/') carpeta.pop_back();
  if (carpeta.size() < sizeof DirDatos) {
    std::memset(DirDatos, 0, sizeof DirDatos);
    plat::CopiarCampo(DirDatos, carpeta);
  }
  plat::ui().Medidor(0, 100);
  Estado("");
  return 1;
}

int LeerArchivoDatos(std::string_view ruta, const std::function<void()>& antesDeReiniciar) {
  return LeerArchivoDatosVersionH(ruta, antesDeReiniciar);
}

std::string ArchivoSalvado;
std::string ImagenSalvada;
std::string ConfigSalvada;
THuellaArchivo HuellaSalvada;

void TomarConfiguracionSalvada() { ConfigSalvada = ConfiguracionDelUsuario(ImagenConfiguracion(CONFIG_DATOS)); }

bool ConfiguracionModificada() {
  if (!DatosCargados || ConfigSalvada.empty()) return false;
  return ConfigSalvada != ConfiguracionDelUsuario(ImagenConfiguracion(CONFIG_DATOS));
}

bool SalvarConfiguracionDelHorario() {
  if (ArchivoDatos.empty()) return false;
  if (!SalvarConfiguracion(CONFIG_DATOS, RutaConfiguracion(CONFIG_DATOS, {}, ArchivoDatos))) return false;
  TomarConfiguracionSalvada();
  return true;
}

THuellaArchivo HuellaEnDisco(const std::string& ruta) {
  struct stat st {};
  if (ruta.empty() || ::stat(ruta.c_str(), &st) != 0) return {};
  return {ruta,
          static_cast<uint64_t>(st.st_dev),
          static_cast<uint64_t>(st.st_ino),
          static_cast<uint64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec),
          static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

bool CambiadoEnDisco(const std::string& ruta) {
  if (ruta.empty() || HuellaSalvada.ruta != ruta) return false;
  const THuellaArchivo ahora = HuellaEnDisco(ruta);
  return !ahora.ruta.empty() && !(ahora == HuellaSalvada);
}

bool EsArchivoAbiertoSinOtroEscritor(const std::string& ruta) {
  if (ruta.empty() || ArchivoDatos.empty() || HuellaSalvada.ruta != ArchivoDatos) return false;
  std::error_code ec;
  if (!fs::equivalent(ruta, ArchivoDatos, ec)) return false;
  return HuellaEnDisco(ArchivoDatos) == HuellaSalvada;
}

void AnotarHorarioEscrito(const THuellaArchivo& huella) {
  if (huella.ruta.empty() || ArchivoDatos.empty()) return;
  std::error_code ec;
  if (!fs::equivalent(huella.ruta, ArchivoDatos, ec)) return;
  HuellaSalvada = huella;
  HuellaSalvada.ruta = ArchivoDatos;
  SolucionModificada = 0;
  DatosModificados = 0;
  ArchivoSalvado = ArchivoDatos;
  ImagenSalvada = ImagenArchivoDatos(false);
  TomarConfiguracionSalvada();
}

void TomarImagenSalvada() {
  if (ArchivoSalvado.empty() || ArchivoSalvado != ArchivoDatos) return;
  ImagenSalvada = ImagenArchivoDatos(false);
  TomarConfiguracionSalvada();
}

std::function<void()> VolcarEdicionesPendientes;

int ReiniciosEnCurso = 0;

namespace {

// Never the settings of a timetable: they differ from it until written.
const std::string ConfigSinEscribir = "sin escribir";

// The folder of a path without its trailing separator.
std::string CarpetaSinSeparador(std::string_view ruta) {
  std::string c = plat::CarpetaDe(ruta);
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  return c.empty() ? std::string(".") : c;
}

// Why the timetable could not be written to `destino`, naming it once.
// `habia`: a file stood there before, and it is whole still.
std::string TextoFalloSalvar(const plat::EscrituraAtomica& w, const std::string& destino, bool abierta,
                             bool habia) {
  const std::string causa = plat::Utf8AWin1252(w.Causa());
  std::string t;
  if (!abierta && w.FalloAlCrear()) {
    // The file itself may be writable: the folder is what refuses.
    t = plat::Formatear(
        Traducir("SSalvarCarpeta",
                 "No se ha podido salvar %s: en la carpeta %s no se pueden crear archivos (%s), y el "
                 "horario se escribe primero en un archivo nuevo a su lado para no arriesgar el "
                 "anterior. Sálvelo en otra carpeta con Salvar horario como."),
        {plat::Utf8AWin1252(plat::NombreDe(destino)), plat::Utf8AWin1252(CarpetaSinSeparador(destino)),
         causa});
  } else if (!abierta) {
    t = plat::Formatear(Traducir("SNoSeSalva", "No se ha podido salvar el archivo %s: %s."),
                        {plat::Utf8AWin1252(destino), causa});
  } else {
    t = plat::Formatear(habia ? Traducir("SErrorEscritura",
                                         "No se ha podido escribir el archivo %s; el archivo "
                                         "anterior se conserva.")
                              : Traducir("SErrorEscrituraNuevo",
                                         "No se ha podido escribir el archivo %s; no se ha creado."),
                        {plat::Utf8AWin1252(destino)}) +
        "\n" + causa;
    return t;
  }
  if (habia) t += " " + Traducir("SAnteriorSeConserva", "El archivo anterior se conserva.");
  return t;
}

}  // namespace

bool PreguntarSalvarAnonimo(const std::string& destino) {
  if (plat::CompararSinMayusculas(plat::NombreDe(destino), "anonimo.dat") != 0) return true;
  const std::string pregunta = plat::Formatear(
      Traducir("SGuardaAnonimo",
               "Es recomendable guardar el archivo con un nombre distinto de ANONIMO. ¿Salvar?"),
      {plat::Utf8AWin1252(plat::NombreSinExtension(destino))});
  return Mensaje(pregunta, TitulosMensaje[1], plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES;
}

namespace {

// `actual`: `destino` is, or becomes on success, the current file.
int Salvar(const std::string& destino, bool actual, bool preguntar, std::string* fallo) {
  const auto avisar = [fallo](const std::string& texto) {
    if (fallo) *fallo = texto;
    else Mensaje(texto, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
  };
  if (VolcarEdicionesPendientes) VolcarEdicionesPendientes();
  if (preguntar && !PreguntarSalvarAnonimo(destino)) return 0;
  if (destino.empty()) {
    avisar(TextoFalloArchivo(Fallo(FalloArchivo::NoAbre), destino));
    return 0;
  }
  plat::CursorEspera reloj;
  Estado(Trabajando(destino));
  NumTextosLibres = 0;
  for (int i = 0; i < MaxTextosLibres; ++i) NumTextosLibres += TextosLibres[i].Posicion != -1;
  for (int32_t i = 0; i <= std::min(UltimaSesion, MaxSesiones - 1); ++i)
    Sesiones[i].Flags &= SES_FLAGS_GUARDADOS;
  // The option as the file will give it back, shown from now on.
  if (CodigosPidenMacros()) UsarMacrosPref = 1;

  const std::string imagen = ImagenArchivoDatos();
  std::error_code ec;
  const bool habia = fs::exists(destino, ec);
  plat::EscrituraAtomica w(destino);
  const bool abierta = w.Abierta();
  if (!abierta || !w.Escribir(imagen)) {
    Estado("");
    avisar(TextoFalloSalvar(w, destino, abierta, habia));
    return 0;
  }
  // The current file's settings go with it: written aside too, and put in
  // place first, so that its name never stands without them. One that
  // cannot be written leaves the timetable to be saved alone, and said.
  const fs::path cfg = actual ? RutaConfiguracion(CONFIG_DATOS, {}, destino) : fs::path();
  std::optional<plat::EscrituraAtomica> wc;
  std::string causaCfg;
  if (actual) {
    wc.emplace(cfg);
    if (!(wc->Abierta() && wc->Escribir(ImagenConfiguracion(CONFIG_DATOS)))) {
      causaCfg = wc->Causa();
      wc.reset();
    }
  }
  if (wc && !plat::ConfirmarJuntas({&*wc, &w}) && !wc->Confirmada() && w.Error().empty()) {
    // The settings failed on their last step: the timetable goes alone.
    causaCfg = wc->Causa();
    wc.reset();
  }
  if (!wc) w.Confirmar();
  if (!w.Confirmada()) {
    Estado("");
    avisar(TextoFalloSalvar(w, destino, abierta, habia));
    return 0;
  }
  if (wc && !wc->Confirmada()) causaCfg = wc->Causa();
  Estado("");
  if (!actual) return 1;  // a copy: the current file is still as it was on disk
  // The settings file of another name than the one last written holds
  // nothing known until it is written too.
  const bool mismoArchivo = ArchivoSalvado == destino;
  ArchivoDatos = destino;
  HuellaSalvada = HuellaEnDisco(destino);
  SolucionModificada = 0;
  DatosModificados = 0;
  ArchivoSalvado = ArchivoDatos;
  ImagenSalvada = ImagenArchivoDatos(false);
  ActualizarHistoriaArchivos(ArchivoDatos);
  if (causaCfg.empty()) {
    // Written whole: no older copy under another case of the name is left
    // for a reader to take instead.
    ApartarOtrasConfiguraciones(cfg);
    TomarConfiguracionSalvada();
  } else {
    // The timetable is on disk: what failed is its settings only, and
    // leaving still asks about them.
    if (!mismoArchivo) ConfigSalvada = ConfigSinEscribir;
    Mensaje(plat::Formatear(Traducir("SConfigNoSalvada",
                                     "El horario se ha salvado en %s, pero no su archivo de "
                                     "configuración %s (%s): el horario se abrirá con la "
                                     "configuración que haya entonces."),
                            {plat::Utf8AWin1252(ArchivoDatos), plat::Utf8AWin1252(cfg.filename().string()),
                             plat::Utf8AWin1252(causaCfg)}),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
  }
  return 1;
}

}  // namespace

int SalvarArchivoDatos(std::string_view ruta, bool preguntar, std::string* fallo) {
  const std::string destino = ruta.empty() ? ArchivoDatos : std::string(ruta);
  return Salvar(destino, !ArchivoDatos.empty() && destino == ArchivoDatos, preguntar, fallo);
}

int SalvarArchivoDatosComo(std::string_view nuevo) { return Salvar(std::string(nuevo), true, true, nullptr); }

// ---------------------------------------------------------------- for the merging loader

ResultadoArchivo ComprobarImagenArchivoDatos(std::string_view datos, ImagenComprobada& imagen) {
  Plan plan;
  ResultadoArchivo r = Comprobar(datos, plan);
  if (!r) return r;
  r.version = plan.cab.version;
  imagen = ImagenComprobada{};
  std::memcpy(imagen.palabra, plan.cab.palabra, sizeof imagen.palabra);
  imagen.version = plan.cab.version;
  std::memcpy(imagen.enteros, plan.cab.v, sizeof imagen.enteros);
  imagen.nomAsig = plan.ofs[B_NOMASIG];
  imagen.grupos = plan.ofs[B_GRUPOS];
  imagen.profes = plan.ofs[B_PROFES];
  imagen.aulas = plan.ofs[B_AULAS];
  imagen.lineas = plan.ofs[B_LINEAS];
  imagen.asigProf = plan.ofs[B_ASIGPROF];
  imagen.depart = plan.ofs[B_DEPART];
  imagen.conciertos = plan.ofs[B_CONCIERTOS];
  imagen.conexiones = plan.ofs[B_CONEXIONES];
  imagen.matrices = plan.ofs[B_MATRICES];
  imagen.notasDatos = plan.ofs[B_NOTASDATOS];
  imagen.sesiones = plan.ofs[B_SESIONES];
  imagen.notasSolucion = plan.ofs[B_NOTASSOLUCION];
  imagen.textos = plan.ofs[B_TEXTOS];
  return r;
}

void TerminarTextosRegistro(TNomAsig& r) { TerminarTextos(r); }
void TerminarTextosRegistro(TEntidad& r, bool grupo) { TerminarTextos(r, grupo); }
void TerminarTextosRegistro(TLineaAsig& r) { TerminarTextos(r); }
void TerminarTextosRegistro(TAsigProf& r) { TerminarTextos(r); }
void TerminarTextosRegistro(TLineaDepart& r) { TerminarTextos(r); }
void TerminarTextosRegistro(TConcierto& r) { TerminarTextos(r); }
void TerminarTextosRegistro(TTextoLibre& r) { TerminarTextos(r); }
bool MarcaPermitidaValida(char m, bool aula) { return MarcaValida(m, aula); }

void CompletarTablasDepartYTextos() {
  TablaDepartamentos();
  TablaTextosCelda();
}
