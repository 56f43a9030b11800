/*
 * Turns the stored sessions and free texts of many old record layouts into the solution held in
 * memory. LeerImagen levels each session record into an Imagen, and LeerSesionAntigua then
 * resolves its names against the loaded data, which must therefore be present beforehand.
 * LeerSesiones and LeerTextos gather their results in a SolucionLeida, and CargarSolucionAntigua
 * replaces the global solution only when both have succeeded. EntrarSesiones finally writes the
 * session numbers into the grids of groups, teachers and classrooms.
 */
#include "storage/SolucionAntigua.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/ArchivoInterno.h"

namespace fs = std::filesystem;
using namespace archivo;

namespace {

// Copied as bytes because many offsets are odd (25 or 33, for example) and a cast pointer would be
// misaligned. The machine's own byte order applies.
int16_t I16(const char* q, std::size_t o) {
  int16_t v;
  std::memcpy(&v, q + o, sizeof v);
  return v;
}
uint8_t U8(const char* q, std::size_t o) { return static_cast<uint8_t>(q[o]); }

// A stored session of any old layout, as the layout of "E" on holds it.
struct Imagen {
  // Twelve zeroed bytes against the eleven at most that Texto copies, so a name that fills its
  // whole width in the file still ends in a zero.
  char textos[9][12] = {};  // subject, group, teacher, chosen teacher, classroom,
                            // chosen classroom, assigned group, teacher, classroom
  int16_t siguiente = 0;
  uint8_t flags = 0;
  int32_t inicio = 0;
  int32_t duracion = 0;
  int16_t alumnos = 0;
  char tipo = 0;
  int16_t ncon = static_cast<int16_t>(NINGUNO);
  int16_t columnaBloque = 0, posicionLeccion = 0, anchoLeccion = 1;
  int16_t idBloque = static_cast<int16_t>(NINGUNO);
  int16_t nivelCon = static_cast<int16_t>(NINGUNO), nconFlex = static_cast<int16_t>(NINGUNO);
  uint8_t aMano = 0, fila = 0, columna = 0, marco = 0;
  char marcaFlexible = 0;
};

// Must agree with the last offset LeerImagen reads: "D" ends with a two-byte value at 46 + 20,
// hence 68. Versions compare as characters, digits before letters. "O" is picked out by name
// because it sorts after "E" yet has a shorter record.
std::size_t TamSesion(char v) {
  if (v <= '8') return 33;
  if (v == '9') return 34;
  if (v == 'A') return 39;
  if (v <= 'C') return 48;
  if (v == 'D') return 68;
  if (v == 'O') return 122;
  return 132;
}

void Texto(Imagen& m, int k, const char* q, std::size_t o, std::size_t ancho) {
  std::memcpy(m.textos[k], q + o, std::min<std::size_t>(ancho, 11));
}

Imagen LeerImagen(char v, const char* q) {
  Imagen m;
  if (v <= '9') {
    // These records hold no chosen teacher, so slot 3 stays empty and later resolves to NINGUNO.
    // The two names after it move down one place, to offsets 15 and 20.
    for (int k : {0, 1, 2, 4, 5}) Texto(m, k, q, 5 * (k < 3 ? k : k - 1), 5);
    m.siguiente = I16(q, 25);
    m.flags = U8(q, 27);
    if (v <= '8') {
      // Whole hours: the start and the length double into half hours.
      m.inicio = U8(q, 28) == 255 ? -1 : 2 * U8(q, 28);
      m.duracion = 2 * U8(q, 29);
      m.alumnos = I16(q, 30);
      m.tipo = q[32];
    } else {
      m.inicio = I16(q, 28);
      m.duracion = U8(q, 30);
      m.alumnos = I16(q, 31);
      m.tipo = q[33];
    }
    return m;
  }
  if (v <= 'C') {
    for (int k = 0; k < 6; ++k) Texto(m, k, q, 5 * k, 5);
    m.siguiente = I16(q, 30);
    const std::size_t d = v == 'A' ? 0 : 1;  // "B" and "C" skip a byte after the link
    m.flags = U8(q, 32 + d);
    m.inicio = I16(q, 33 + d);
    m.duracion = U8(q, 35 + d);
    m.alumnos = I16(q, 36 + d);
    m.tipo = q[38 + d];
    if (v >= 'B') {
      m.ncon = I16(q, 40);
      m.posicionLeccion = I16(q, 42);
      m.idBloque = I16(q, 44);
    }
    return m;
  }
  if (v == 'D' || v == 'O') {
    const std::size_t t = v == 'D' ? 5 : 11;
    for (int k = 0; k < 9; ++k) Texto(m, k, q, t * k, t);
    // "D" and "O" differ only in the width of the names, so the other values hang from one base,
    // which skips a byte after them: 9 * 5 + 1 = 46 for "D", 9 * 11 + 1 = 100 for "O".
    const std::size_t b = 9 * t + 1;
    m.siguiente = I16(q, b);
    m.flags = U8(q, b + 3);
    m.inicio = I16(q, b + 4);
    m.duracion = U8(q, b + 6);
    m.alumnos = I16(q, b + 7);
    m.tipo = q[b + 10];
    m.ncon = I16(q, b + 12);
    m.posicionLeccion = I16(q, b + 14);
    m.idBloque = I16(q, b + 16);
    m.marcaFlexible = q[b + 19];
    m.nivelCon = I16(q, b + 20);
    return m;
  }
  for (int k = 0; k < 9; ++k) Texto(m, k, q, 11 * k, 11);
  m.siguiente = I16(q, 100);
  m.flags = U8(q, 102);
  m.inicio = I16(q, 104);
  m.duracion = U8(q, 106);
  m.alumnos = I16(q, 108);
  m.tipo = q[110];
  m.ncon = I16(q, 112);
  m.columnaBloque = I16(q, 114);
  m.posicionLeccion = I16(q, 116);
  m.anchoLeccion = I16(q, 118);
  m.idBloque = I16(q, 120);
  m.nivelCon = I16(q, 124);
  m.nconFlex = I16(q, 126);
  m.aMano = U8(q, 128);
  m.fila = U8(q, 129);
  m.columna = U8(q, 130);
  m.marco = U8(q, 131);
  return m;
}

// Rewrites a text in place from code page 850 to Windows-1252. strnlen bounds the read when there
// is no terminator; the zero fill and the limit of N - 1 leave one afterwards.
template <std::size_t N>
void DesdeOem(char (&campo)[N]) {
  const std::string t = plat::Cp850AWin1252(std::string_view(campo, strnlen(campo, N)));
  std::memset(campo, 0, N);
  std::memcpy(campo, t.data(), std::min(t.size(), N - 1));
}

// An entity named by its abbreviation, trailing blanks dropped.
int32_t Entidad(const TEntidad* arr, const char* texto) {
  std::string t(texto);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t.empty() ? NINGUNO : BuscarEntidad(arr, t.c_str(), -1);
}

// LeerSesionAntigua: one stored session of version `v` converted, its names
// looked up among the loaded data.
TSesion LeerSesionAntigua(char v, const char* q) {
  Imagen m = LeerImagen(v, q);
  // The conversion has to precede the searches below, or an accented name would not match the
  // loaded one. Slots 6 to 8 are empty in these versions and need none.
  if (v < 'B')
    for (int k = 0; k < 6; ++k) DesdeOem(m.textos[k]);
  if ((v >= 'B' && v <= 'D') || v == 'O')
    if (m.ncon < 1 || m.ncon > 999) m.ncon = static_cast<int16_t>(NINGUNO);
  TSesion s{};
  // The search uses ncon as the file gives it, so it must come before the "D" rule at the end,
  // which moves that number to NConFlex.
  s.Linea = v >= 'B' ? BuscarLineaAsigConexion(m.textos[0], m.textos[1], m.textos[2], m.ncon)
                     : BuscarLineaAsig(m.textos[0], m.textos[1], m.textos[2]);
  s.Asig = BuscarNomAsig(m.textos[0], -1);
  s.Grupo = Entidad(Grupos, m.textos[1]);
  s.Prof = Entidad(Profes, m.textos[2]);
  s.ProfElegido = s.ProfElegidoPrevio = Entidad(Profes, m.textos[3]);
  s.Aula = Entidad(Aulas, m.textos[4]);
  s.AulaElegida = s.AulaElegidaPrevia = Entidad(Aulas, m.textos[5]);
  s.GrupoAsignado = Entidad(Grupos, m.textos[6]);
  s.ProfAsignado = Entidad(Profes, m.textos[7]);
  s.AulaAsignada = Entidad(Aulas, m.textos[8]);
  s.Siguiente = m.siguiente;
  s.Flags = m.flags & SES_FLAGS_GUARDADOS;
  s.Posicion = m.inicio;
  // The limit matters for doubled whole hours: a stored 200 becomes 400 and is kept as 255, where
  // the bare cast would wrap it to 144.
  s.Duracion = static_cast<uint8_t>(std::min(m.duracion, 255));
  s.Alumnos = m.alumnos;
  s.Tipo = m.tipo;
  s.NCon = m.ncon;
  s.ColumnaBloque = m.columnaBloque;
  s.PosicionLeccion = m.posicionLeccion;
  s.AnchoLeccion = m.anchoLeccion;
  s.IdBloque = m.idBloque;
  s.NivelCon = m.nivelCon;
  s.NConFlex = m.nconFlex;
  s.PuestaAMano = m.aMano;
  s.FilaMatriz = m.fila;
  s.ColumnaMatriz = m.columna;
  s.Marco = m.marco;
  // These versions store no ncon, so it is taken from the line found. The range test keeps an
  // unsuccessful search from indexing LineasAsig.
  if (v < 'B' && s.Linea >= 0 && s.Linea < MaxLineas) s.NCon = LineasAsig[s.Linea].NCon;
  // "D" has one number and a letter that says where it belongs: 12 with "F" ends as NConFlex 12
  // and NCon NINGUNO.
  if (v == 'D' && m.marcaFlexible == 'F') {
    s.NConFlex = m.ncon;
    s.NCon = static_cast<int16_t>(NINGUNO);
  }
  return s;
}

ResultadoArchivo SesionMala(std::size_t i) {
  return Fallo(FalloArchivo::Danado,
               plat::Formatear(Traducir("SDanadoSesion",
                                        "La sesión %s no es válida o rompe su anillo de sesiones."),
                               {std::to_string(i)}));
}

ResultadoArchivo TextoMalo(std::size_t i) {
  return Fallo(FalloArchivo::Danado,
               plat::Formatear(Traducir("SDanadoTextoLibre", "El texto libre %s no es válido."),
                               {std::to_string(i)}));
}

struct SolucionLeida {
  std::vector<TSesion> sesiones;
  // Kept at exactly TamNotas bytes, because CargarSolucionAntigua copies that many out of it.
  std::string notas;
  std::vector<TTextoLibre> textos;
};

ResultadoArchivo LeerSesiones(std::string_view d, SolucionLeida& x) {
  std::size_t p = 0;
  char palabra[32];
  if (!LeerPalabraCabecera(d, p, palabra) || palabra[8] < '4')
    return Fallo(FalloArchivo::Incompatible);
  const char v = palabra[8];
  // The file stores the index of the last session, not a count: 9 announces ten sessions, and the
  // smallest solution, with 0, has one.
  int32_t ultima = 0;
  if (!LeerEnteros(d, p, &ultima, 1)) return CabeceraMala();
  if (ultima < 0) return ValorMalo(TextoCuenta().c_str(), ultima);
  if (ultima + 1 > MaxSesiones) return Fallo(FalloArchivo::NoCabe);
  const std::size_t n = static_cast<std::size_t>(ultima) + 1, tam = TamSesion(v);
  ++p;  // the separator
  // p is compared first because the unsigned subtraction would wrap past the end. Dividing the
  // rest by the record size avoids an overflowing product: 100 bytes hold three records of 33.
  if (p > d.size() || (d.size() - p) / tam < n) return Corto(B_SESIONES);
  if (d.size() - p - n * tam < TamNotas) return Corto(B_NOTASSOLUCION);
  // Counts the links that arrive at each session. With n links in range and no target repeated,
  // they form closed rings, so following Siguiente comes back to its start. Links 1, 0, 2 pass
  // (session 2 is a ring by itself); 1, 0, 0 are refused at session 2.
  std::vector<uint8_t> llegadas(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    TSesion s = LeerSesionAntigua(v, d.data() + p + i * tam);
    // Every link in range and every session reached from exactly one other.
    if (s.Siguiente < 0 || static_cast<std::size_t>(s.Siguiente) >= n ||
        llegadas[s.Siguiente]++ != 0 || s.Marco >= NumMarcos)
      return SesionMala(i);
    x.sesiones.push_back(s);
  }
  x.notas.assign(d.data() + p + n * tam, TamNotas);
  x.notas.back() = '\0';
  if (v < 'B') {
    const std::string t = plat::Cp850AWin1252(std::string_view(x.notas.c_str()));
    x.notas.assign(TamNotas, '\0');
    std::memcpy(x.notas.data(), t.data(), std::min(t.size(), TamNotas - 1));
  }
  return {};
}

// This file has its own header word, and its version comes from there, not from the solution file.
// A count above MaxTextosLibres is not refused: the records beyond the limit are ignored.
ResultadoArchivo LeerTextos(std::string_view d, SolucionLeida& x) {
  std::size_t p = 0;
  char palabra[32];
  if (!LeerPalabraCabecera(d, p, palabra)) return Fallo(FalloArchivo::Incompatible);
  const char v = palabra[8];
  int32_t cuenta = 0;
  if (!LeerEnteros(d, p, &cuenta, 1)) return CabeceraMala();
  if (cuenta < 0) return ValorMalo(TextoCuenta().c_str(), cuenta);
  const std::size_t n = static_cast<std::size_t>(std::min(cuenta, MaxTextosLibres));
  const std::size_t tam = v <= '8' ? 164 : v == 'A' ? 165 : 148;
  ++p;
  if (p > d.size() || (d.size() - p) / tam < n) return Corto(B_TEXTOS);
  for (std::size_t i = 0; i < n; ++i) {
    const char* q = d.data() + p + i * tam;
    TTextoLibre t{};
    std::size_t o;  // where the teacher's abbreviation begins
    std::size_t ancho;
    if (v <= '8' || v == 'A') {
      t.Posicion = U8(q, 0) == 255 ? -1 : U8(q, 0);
      o = v == 'A' ? 2 : 1;
      ancho = 11;
    } else {
      t.Posicion = I16(q, 0);
      o = 2;
      ancho = 5;
    }
    if (t.Posicion < -1 || t.Posicion >= PosicionesSemana) return TextoMalo(i);
    char nombres[3][12] = {};
    // Teacher, group and classroom lie one after another: with width 5 they begin at 2, 7 and 12.
    // The zeroed slots supply the terminators.
    for (int k = 0; k < 3; ++k) std::memcpy(nombres[k], q + o + ancho * k, ancho);
    t.Prof = BuscarEntidad(Profes, nombres[0], -1);
    t.Grupo = BuscarEntidad(Grupos, nombres[1], -1);
    t.Aula = BuscarEntidad(Aulas, nombres[2], -1);
    std::memcpy(t.Lineas, q + o + 3 * ancho, sizeof t.Lineas);
    for (auto& l : t.Lineas) {
      l[sizeof l - 1] = '\0';
      if (v < 'B') DesdeOem(l);
    }
    x.textos.push_back(t);
  }
  return {};
}

bool EnUso(int32_t id, int32_t num) { return id >= 0 && id < INDETERMINADO && id < num; }

// Enters the checked sessions into the grids, as the old reader did: the
// group's and teacher's cells whatever they held, the first free layer of
// the classroom or the session is taken off again.
void EntrarSesiones() {
  const int32_t total = UltimaSesion + 1;
  int ultimoMedidor = -1;
  TAnotadorIndeterminados indeterminados;
  for (int32_t i = 0; i < total; ++i) {
    TSesion& s = Sesiones[i];
    // A length of 1 is half an hour and needs the finer grid. Files in whole hours have doubled
    // lengths and do not set this.
    if (s.Duracion == 1) MediasHoras = 1;
    indeterminados.Anotar(i);
    // Widened before the product so that it cannot overflow. The bar moves once for each even
    // percentage: with 400 sessions, i = 4 gives 1 and is passed over, i = 8 gives 2 and is shown,
    // i = 9 repeats 2 and is not.
    const int medidor = static_cast<int>(static_cast<int64_t>(i) * 100 / total);
    if (medidor % 2 == 0 && medidor != ultimoMedidor) {
      plat::ui().Medidor(medidor, 100);
      ultimoMedidor = medidor;
    }
    // A session that starts outside the week stays unplaced (and so neither
    // fixed nor marked); one that runs past its end takes its ring with it.
    if (s.Posicion < 0 || s.Posicion >= PosicionesEnUso()) {
      s.Posicion = -1;
      s.Flags = 0;
      continue;
    }
    if (s.Posicion + s.Duracion > PosicionesEnUso()) {
      QuitarSesion(i);
      continue;
    }
    const int32_t g = EnUso(s.GrupoAsignado, NumGrupos) ? s.GrupoAsignado
                      : EnUso(s.Grupo, NumGrupos)       ? s.Grupo
                                                        : -1;
    int32_t pr = EnUso(s.ProfAsignado, NumProfes) ? s.ProfAsignado
                 : EnUso(s.Prof, NumProfes)       ? s.Prof
                                                  : -1;
    // The chosen teacher counts only when the session's own is INDETERMINADO and no assigned one
    // is usable. The classroom follows the same rule below.
    if (pr < 0 && s.Prof == INDETERMINADO && EnUso(s.ProfElegido, NumProfes)) pr = s.ProfElegido;
    int32_t a = EnUso(s.AulaAsignada, NumAulas) ? s.AulaAsignada
                : EnUso(s.Aula, NumAulas)       ? s.Aula
                                                : -1;
    if (a < 0 && s.Aula == INDETERMINADO && EnUso(s.AulaElegida, NumAulas)) a = s.AulaElegida;
    const int cap = a >= 0 ? std::min(CapacidadAula(Aulas[a].Marcas, s.Posicion, s.Duracion),
                                      CapasAula)
                           : 0;
    // In the group and teacher grids each frame has its own block of PosicionesSemana cells. The
    // classroom grid uses such blocks as layers for sessions sharing the room, so Marco plays no
    // part there.
    const int capa = s.Marco * PosicionesSemana;
    const int32_t inicio = s.Posicion;
    for (int32_t p = inicio; p < inicio + s.Duracion; ++p) {
      if (g >= 0) Ocupacion(&Grupos[g])[capa + p] = i;
      if (pr >= 0) Ocupacion(&Profes[pr])[capa + p] = i;
      if (a < 0) continue;
      int32_t* rejilla = Ocupacion(&Aulas[a]);
      int l = 0;
      while (l < cap && rejilla[l * PosicionesSemana + p] != VACIO) ++l;
      // The layer is sought afresh at each position, so a long session may lie in several. With
      // cap 2 and both layers taken, or with cap 0, the session is removed, and the break keeps
      // its number out of further cells.
      if (l == cap) {
        QuitarSesion(i);
        break;
      }
      rejilla[l * PosicionesSemana + p] = i;
    }
  }
}

}  // namespace

ResultadoArchivo CargarSolucionAntigua(std::string_view solucion, std::string_view textos,
                                       bool hayTextos, bool* enTextos) {
  if (enTextos) *enTextos = false;
  // The names of the loaded data are resolved first: the sessions find their
  // lines through them.
  AsignaClaves();
  SolucionLeida x;
  if (ResultadoArchivo r = LeerSesiones(solucion, x); !r) return r;
  if (hayTextos)
    if (ResultadoArchivo r = LeerTextos(textos, x); !r) {
      if (enTextos) *enTextos = true;
      return r;
    }

  // From here on nothing can be refused. The order counts: whatever this call resets must be reset
  // before the new sessions arrive, and EntrarSesiones takes its total from UltimaSesion and its
  // data from Sesiones, so both are filled first.
  InicializarSolucion(1);
  UltimaSesion = static_cast<int32_t>(x.sesiones.size()) - 1;
  std::copy(x.sesiones.begin(), x.sesiones.end(), Sesiones);
  EntrarSesiones();
  std::memcpy(NotasSolucion, x.notas.data(), TamNotas);
  std::copy(x.textos.begin(), x.textos.end(), TextosLibres);
  NumTextosLibres = static_cast<int32_t>(x.textos.size());
  TablaTextosCelda();
  SolucionCargada = 1;
  SesionesAlDia = 0;
  SolucionModificada = 0;
  ClavesPendientes = 1;
  return {};
}

// Only the letter after the last dot changes, keeping its case for "r": IES.R01 gives IES.T01 and
// ies.r01 gives ies.t01. A name without an extension, or ending in the dot, gives an empty path,
// as does a result that is not a regular file.
fs::path RutaTextosSolucion(const fs::path& solucion) {
  std::string nombre = solucion.filename().string();
  const std::size_t punto = nombre.rfind('.');
  if (punto == std::string::npos || punto + 1 >= nombre.size()) return {};
  nombre[punto + 1] = nombre[punto + 1] == 'r' ? 't' : 'T';
  const fs::path carpeta = solucion.has_parent_path() ? solucion.parent_path() : fs::path(".");
  const fs::path t = plat::BuscarArchivo(carpeta, nombre);
  std::error_code ec;
  return fs::is_regular_file(t, ec) ? t : fs::path();
}

std::string ComprobarNombreSolucion(std::string_view solucion, std::string_view archivoDatos) {
  if (plat::CompararSinMayusculas(plat::NombreSinExtension(solucion),
                                  plat::NombreSinExtension(archivoDatos)) != 0)
    return Traducir("SIgualNombre",
                    "El nombre del fichero 'solución', debe ser el mismo que el del fichero "
                    "'datos'.");
  const std::string ext = plat::ExtensionDe(solucion);
  if (ext.size() < 2 || (ext[1] != 'R' && ext[1] != 'r'))
    return Traducir("SPriLetraR", "La primera letra de la extensión debe ser 'R'");
  return {};
}

int LeerSolucionAntigua(std::string_view ruta) {
  const std::string archivo(ruta);
  std::string solucion, textos;
  if (archivo.empty() || !plat::LeerArchivo(archivo, solucion)) {
    AvisarFalloArchivo(Fallo(FalloArchivo::NoAbre), archivo);
    return 0;
  }
  // An empty path is normal and loads the solution without free texts; a file that exists but
  // cannot be read refuses the whole solution.
  const fs::path rutaTextos = RutaTextosSolucion(archivo);
  if (!rutaTextos.empty() && !plat::LeerArchivo(rutaTextos, textos)) {
    AvisarFalloArchivo(Fallo(FalloArchivo::NoAbre), rutaTextos.string());
    return 0;
  }
  plat::CursorEspera reloj;
  plat::ui().TextoEstado(
      0, plat::Win1252AUtf8(Traducir("STrabajando", " - Trabajando . . .")) + ": " + archivo);
  bool enTextos = false;
  const ResultadoArchivo r =
      CargarSolucionAntigua(solucion, textos, !rutaTextos.empty(), &enTextos);
  plat::ui().Medidor(0, 100);
  plat::ui().TextoEstado(0, "");
  if (!r) {
    AvisarFalloArchivo(r, enTextos ? rutaTextos.string() : archivo);
    return 0;
  }
  return 1;
}
