/*
 * Turns a named case into the hash of a generated timetable, and reads and writes the table of
 * such cases. HuellaCaso drives the rest: it resets the globals, reserves memory, builds the
 * school, runs the generator, prepares and runs a second mode if one is asked for, checks for
 * clashes, then writes and hashes the file. The school and the timetable live in program globals,
 * so cases must run one after another. Preparar picks sessions by fixed steps, not by chance, so
 * equal timetables give equal second runs.
 */
#include "bench/Determinismo.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>

#include "bench/EscuelaCruzada.h"
#include "bench/EscuelaDificil.h"
#include "bench/EscuelaParecidos.h"
#include "bench/EscuelasEjemplo.h"
#include "bench/Sha256.h"
#include "generator/Anfitrion.h"
#include "generator/Avanzado.h"
#include "generator/Busqueda.h"
#include "generator/Choques.h"
#include "generator/Colocacion.h"
#include "generator/Evaluadores.h"
#include "generator/Modos.h"
#include "model/Ajustes.h"
#include "model/Colocar.h"
#include "model/K.h"
#include "model/Organizar.h"
#include "printing/TextoCelda.h"
#include "storage/Archivo.h"
#include "storage/Celda.h"

const char* const ModosDeterminismo[8] = {
    "PonerTodas",    "PonerNoColocadas", "PonerAsigMarcadas", "PonerDesplazadas",
    "PonerEditada",  "MoverNoCondic",    "MoverMarcadas",     "MoverEditada"};

bool ConstruirEscuela(const std::string& nombre) {
  if (nombre == "medium") {
    EscuelaMediana();
    return true;
  }
  if (nombre == "hard") {
    EscuelaDificil();
    return true;
  }
  if (nombre == "large") {
    EscuelaGrande();
    return true;
  }
  if (nombre == "siete") {
    EscuelaPequena(7, false);
    return true;
  }
  if (nombre == "medias") {
    EscuelaPequena(6, true);
    return true;
  }
  // The two parsers return false for a name that is not of their shape, which leaves it to the
  // tests below.
  TFormaCruzada forma;
  if (LeerNombreCruzada(nombre, &forma)) return EscuelaCruzada(forma);
  if (uint32_t semilla = 0; LeerNombreParecidos(nombre, &semilla)) {
    EscuelaParecidos(semilla);
    return true;
  }
  if (nombre.rfind("full", 0) == 0) {
    // With no digits after the prefix atoi gives 0, which the lower bound refuses; full12 gives
    // 12.
    const int n = std::atoi(nombre.c_str() + 4);
    if (n < 1 || n > 400) return false;
    EscuelaCompleta(n);
    return true;
  }
  return false;
}

void ReiniciarGlobales() {
  std::memset(MiembrosConexion, 0, sizeof MiembrosConexion);
  // The data's option flags, which the name resolution sets and nothing
  // clears; the file's header holds them.
  for (int32_t* f : {&MediasHoras, &SesionesEnMitad, &UsarPrGrAs, &UsarProfIndet, &UsarAulaIndet,
                     &UsarAulasAlter, &UsarConexFlex, &UsarMacrosPref, &UsarMarcos,
                     &UsarNombresAsig, &UsarConcierto, &NoNuevosNombres})
    *f = 0;
  MaxHorasDia = 5;
  MinHorasDia = 2;
  HayErrores = 0;
  SolucionCargada = 0;
  SolucionModificada = 0;
  for (int32_t& c : Cortes) c = 0;
  ConfGenerar = TConfGenerar{};
  MaxCombinaciones = 20;
  for (int k = 0; k < NUM_PESOS; ++k) PesosConfGen[k] = PesosConfGenPorDefecto[k];
  ColocarAvanzadoPtr = ColocarAvanzado;
  ValorarCombinacionPtr = ValorarCombinacion;
  // -1 stands for none, since 0 is a valid session index.
  SesionAColocar = -1;
  SesionEditadaPoner = SesionEditadaMover = -1;
  for (int32_t& d : SesionesDesplazadas) d = -1;
}

void CodigosDeCincoLetras() {
  constexpr TRectangulo asignatura{4, 4, 44, 20}, profesor{48, 4, 88, 20};
  for (TModeloCelda& m : ModelosCelda) {
    int as = -1, pr = -1;
    for (int k = 0; k < RanurasCelda; ++k) {
      const int e = NumeroElementoCelda(m.CodigosCelda[k]);
      if (e == EL_AS4 && m.RectCelda[k] == asignatura) as = k;
      if (e == EL_PR4 && m.RectCelda[k] == profesor) pr = k;
    }
    // Only a model with both fields at exactly these places is changed. The subject shrinks from
    // 40 to 32 units (4 to 36) and the teacher grows from 40 to 48 (40 to 88), keeping the gap of
    // 4 between them.
    if (as < 0 || pr < 0) continue;
    m.RectCelda[as].Derecha = 36;
    m.RectCelda[pr].Izquierda = 40;
  }
}

namespace {

// Fixed sessions are left out, so Preparar neither removes nor marks one.
bool EsPrimeraColocada(int32_t s) {
  const TSesion& m = Sesiones[s];
  return m.Linea >= 0 && m.Linea < MaxLineas && m.Posicion >= 0 && m.PosicionLeccion == 0 &&
         m.ColumnaBloque == 0 && !(m.Flags & SES_FIJA);
}

// Every `paso`-th placed ring start from the top, at most `max`.
std::vector<int32_t> Elegidas(int paso, int max) {
  std::vector<int32_t> r;
  int k = 0;
  // The counter advances only on sessions that pass the test: a step of 7 takes the 1st, 8th and
  // 15th of them, whatever lies between.
  for (int32_t s = UltimaSesion; s >= 0 && static_cast<int>(r.size()) < max; --s)
    if (EsPrimeraColocada(s) && k++ % paso == 0) r.push_back(s);
  return r;
}

// Gives the mode something to do on the place-all run's timetable.
void Preparar(const std::string& modo) {
  if (modo == "PonerNoColocadas" || modo == "PonerAsigMarcadas" || modo == "PonerDesplazadas") {
    // The whole choice is made before the first removal, because removing a session while choosing
    // would shift the count.
    const std::vector<int32_t> quitar = Elegidas(7, 60);
    int i = 0;
    for (int32_t s : quitar) {
      QuitarSesion(s);
      if (modo == "PonerDesplazadas" && i < MaxDesplazadasLeidas) SesionesDesplazadas[i++] = s;
    }
    if (modo == "PonerAsigMarcadas")
      for (int32_t l = 0; l < NumLineas && l < MaxLineas; l += 2) LineasAsig[l].Marca = 1;
  } else if (modo == "PonerEditada") {
    // The last of up to three picks is used: with a step of 11, the 23rd ring start from the top,
    // or an earlier one in a small timetable.
    const std::vector<int32_t> e = Elegidas(11, 3);
    if (!e.empty()) {
      QuitarSesion(e.back());
      SesionEditadaPoner = e.back();
    }
  } else if (modo == "MoverMarcadas") {
    for (int32_t s : Elegidas(5, 80)) Sesiones[s].Flags |= SES_MARCADA;
  } else if (modo == "MoverEditada") {
    const std::vector<int32_t> e = Elegidas(13, 3);
    if (!e.empty()) SesionEditadaMover = e.back();
  }
}

}  // namespace

std::string HuellaCaso(const TCasoDeterminismo& caso, const std::string& archivo,
                       std::string* error) {
  // Serves as the one way out, for success too: it stores the message, frees what the case used
  // and returns the empty string. The host is uninstalled first because it is a local of this
  // function and must not stay reachable after the return.
  auto fallo = [&](const std::string& e) {
    if (error) *error = e;
    InstalarAnfitrion(nullptr);
    TerminarEvaluadores();
    LiberarTrabajoNumerar();
    LiberarMemoria();
    ReiniciarGlobales();
    return std::string();
  };
  ReiniciarGlobales();
  if (!ReservarMemoria()) return fallo("sin memoria");
  InicializarSolucion(1);
  if (!ConstruirEscuela(caso.escuela)) return fallo("escuela desconocida: " + caso.escuela);
  TAnfitrionSinPantalla host;
  InstalarAnfitrion(&host);
  ConfGenerar.Potencia = static_cast<int8_t>(caso.potencia);
  ConfGenerar.GeneracionAvanzada = caso.avanzada ? 1 : 0;
  HilosEvaluacion = caso.hilos;
  if (!GenerarSinVentana("PonerTodas", caso.semilla)) return fallo("PonerTodas sin fin");
  if (caso.modo != "PonerTodas") {
    Preparar(caso.modo);
    SolucionModificada = 0;
    GenerarSinVentana(caso.modo.c_str(), caso.semilla);
  }
  std::string informe;
  // Checked before writing, so a timetable with clashes never yields a hash.
  if (ComprobarSinChoques(&informe) != 0) return fallo("choques: " + informe);
  std::string e;
  if (!EscribirArchivoDatos(archivo, &e)) return fallo(archivo + ": " + e);
  // The hash covers the bytes read back from disk, in binary mode so that no line ending is
  // translated.
  std::ifstream f(archivo, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Called for its cleanup only; it also empties the error text. The bytes are a local copy, so
  // they outlive the freed memory.
  fallo("");
  return Sha256Hex(bytes.data(), bytes.size());
}

std::vector<TCasoDeterminismo> LeerTablaDeterminismo(const std::string& texto, std::string* error) {
  std::vector<TCasoDeterminismo> r;
  std::istringstream in(texto);
  std::string linea;
  int n = 0;
  while (std::getline(in, linea)) {
    ++n;
    const auto almohadilla = linea.find('#');
    if (almohadilla != std::string::npos) linea.resize(almohadilla);
    std::istringstream l(linea);
    TCasoDeterminismo c;
    std::string tipo;
    // A blank or comment-only line has no first word and is skipped, though it still counts in the
    // line number of an error.
    if (!(l >> c.escuela)) continue;
    if (!(l >> c.semilla >> c.modo >> c.potencia >> tipo >> c.hilos) ||
        (tipo != "classic" && tipo != "advanced")) {
      if (error) *error = "línea " + std::to_string(n) + " mal formada";
      // One bad line discards the cases already read, so a partial table is never returned.
      return {};
    }
    c.avanzada = tipo == "advanced";
    // The hash may be missing; the field then stays empty.
    l >> c.huella;
    r.push_back(c);
  }
  return r;
}

// Fields go out in the order LeerTablaDeterminismo reads them, so a line written here can be read
// back.
std::string LineaDeterminismo(const TCasoDeterminismo& c) {
  std::ostringstream o;
  o << c.escuela << ' ' << c.semilla << ' ' << c.modo << ' ' << c.potencia << ' '
    << (c.avanzada ? "advanced" : "classic") << ' ' << c.hilos << ' ' << c.huella;
  return o.str();
}
