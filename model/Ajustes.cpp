/*
 * Defines the storage behind a generation run's settings and state, and holds two helpers of its
 * own. One lays a session out as fixed-width text, preferring what was assigned to it over what it
 * asked for. The other draws from a single shared random engine, so the sequence depends on the
 * seed and on the number of draws made since.
 */
#include "model/Ajustes.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>

TConfGenerar ConfGenerar;
int32_t MaxCombinaciones = 20;
int32_t PesosConfGen[NUM_PESOS] = {50, 20, 10, 5, 50};

int32_t EstadoGenerar = GEN_EN_MARCHA;
int32_t SesionGenerar = 0;
int32_t SesionReanudar = 0;
int32_t UltimaIntentada = -1;
int32_t SesionEditadaPoner = -1;
int32_t SesionEditadaMover = -1;
// Entries left out of this list would start at 0 instead of the free mark -1, so a larger
// MaxDesplazadas needs more of them here.
int32_t SesionesDesplazadas[MaxDesplazadas] = {
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
std::string ModoGenerar;
uint8_t NivelMinimoSesiones = 0;
// Both tables start as zeros, which read as computed values, so ReiniciarTablasMinimo has to run
// before they are consulted.
int32_t HorasClaseMinimo[MaxProfes];
int32_t DiasBloqueadosMinimo[MaxProfes];

void ReiniciarTablasMinimo() {
  for (int i = 0; i < MaxProfes; ++i) HorasClaseMinimo[i] = DiasBloqueadosMinimo[i] = -1;
}

namespace {

// Built on first use with mt19937's standard default seed, so a program that never seeds it draws
// the same sequence every time.
std::mt19937& Generador() {
  static std::mt19937 g(5489u);
  return g;
}

// Copies a field's text into the line at `col`, at most `ancho` bytes, no
// terminator.
void Escribir(char* out, int col, int ancho, const char* campo, std::size_t tam) {
  // The search for the end stops at tam, so a field that fills its array without a terminator is
  // not overrun.
  const std::size_t n = strnlen(campo, tam);
  std::memcpy(out + col, campo, n < static_cast<std::size_t>(ancho) ? n : ancho);
}

template <std::size_t N>
void EscribirAbrev(char* out, int col, const char (&abrev)[N]) {
  Escribir(out, col, 11, abrev, N);
}

}  // namespace

char* TextoSesion(const TSesion& s, char* out) {
  if (s.Linea == NINGUNO) {
    out[0] = 0;
    return out;
  }
  std::memset(out, ' ', TamTextoSesion);
  // The four zero bytes after column 55 end the string, so out needs room for TamTextoSesion
  // bytes.
  std::memset(out + TamTextoSesion - 4, 0, 4);
  if (NomAsig && s.Asig >= 0 && s.Asig < MaxNomAsig) EscribirAbrev(out, 0, NomAsig[s.Asig].Abrev);
  // Takes the first usable index in the order assigned, own, chosen; -1 leaves the column blank.
  auto entidad = [](int32_t asignado, int32_t propio, int32_t elegido, int capacidad) {
    if (asignado >= 0 && asignado <= 29997 && asignado < capacidad) return asignado;
    if (propio >= 0 && propio < INDETERMINADO && propio < capacidad) return propio;
    if (elegido >= 0 && elegido < INDETERMINADO && elegido < capacidad) return elegido;
    return -1;
  };
  const int32_t g = entidad(s.GrupoAsignado, s.Grupo, -1, MaxGrupos);
  const int32_t p = entidad(s.ProfAsignado, s.Prof, s.ProfElegido, MaxProfes);
  const int32_t a = entidad(s.AulaAsignada, s.Aula, s.AulaElegida, MaxAulas);
  if (g >= 0 && Grupos) EscribirAbrev(out, 11, Grupos[g].Abrev);
  if (p >= 0 && Profes) EscribirAbrev(out, 22, Profes[p].Abrev);
  if (a >= 0 && Aulas) EscribirAbrev(out, 33, Aulas[a].Abrev);
  const int u = 2 - (MediasHoras ? 1 : 0);
  // Counted in units of 1/u hour: with u = 2, a Duracion of 3 prints 1.5, while a Duracion of 2 at
  // position 1 of a width of 3 gives (3 - 1) * 2 = 4 and prints 2.0.
  const int v = u < s.Duracion ? s.Duracion : (s.AnchoLeccion - s.PosicionLeccion) * u;
  char tmp[32];
  if (v > 0) {
    std::snprintf(tmp, sizeof tmp, "%1.1f", static_cast<double>(v) / u);
    Escribir(out, 44, 6, tmp, sizeof tmp);
  }
  // A zero written here would end the string before the connection number.
  if (s.Tipo != 0) out[50] = s.Tipo;
  const int32_t c = s.NConFlex != NINGUNO ? s.NConFlex : s.NCon;
  if (c != NINGUNO) {
    std::snprintf(tmp, sizeof tmp, "%d", static_cast<int>(c));
    Escribir(out, 53, 3, tmp, sizeof tmp);
  }
  return out;
}

std::string TextoSesion(const TSesion& s) {
  char buffer[TamTextoSesion];
  return TextoSesion(s, buffer);
}

void SemillaAleatoria() { Generador().seed(static_cast<uint32_t>(std::time(nullptr))); }

void SemillaAleatoria(uint32_t semilla) { Generador().seed(semilla); }

int Aleatorio(int n) {
  if (n <= 0) return 0;
  return static_cast<int>(Generador()() % static_cast<uint32_t>(n));
}

void DescartarAleatorios(int n) {
  // Aleatorio takes exactly one engine output per draw; if that changed, this skip would no longer
  // keep step with it.
  if (n > 0) Generador().discard(static_cast<unsigned long long>(n));
}
