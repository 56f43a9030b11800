#include "generator/Modos.h"

#include <string>
#include <utility>

#include "generator/Anfitrion.h"
#include "generator/Busqueda.h"
#include "generator/Colocacion.h"
#include "generator/Comun.h"
#include "generator/Hueco.h"
#include "generator/Reglas.h"
#include "model/Ajustes.h"
#include "model/CacheBusqueda.h"
#include "model/Claves.h"
#include "model/Colocar.h"
#include "model/Condiciones.h"
#include "model/MarcasBusqueda.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/NumerarSinComprobaciones.h"
#include "model/Organizar.h"
#include "model/Regenerar.h"
#include "platform/ui/Ui.h"

using namespace gen;

int32_t RunsTerminados = 0;
std::vector<int32_t> AnillosPuestosAMano;

namespace {

enum class Fin { Completo, Parado, SinFin };

bool EsModo(const char* m) { return ModoGenerar == m; }

int32_t InicioAnillo(const TSesion& s) {
  return s.Posicion - (s.ColumnaBloque + s.PosicionLeccion) * Paso();
}

void Aviso(const char* clave, const char* texto, int icono) {
  Traducir(clave, texto);
  anfitrion().Preguntar(BufferMensaje, TitulosMensaje[0], icono);
}

// Steps 6 to 10 of a loop after ColocarSesion; false leaves the loop.
bool TrasColocar(Fin& fin, bool repaso, bool moviendo) {
  if (repaso && ConfGenerar.Repaso > 0) {
    if (ConfGenerar.ParadaUsuario) {
      ConfGenerar.ParadaUsuario = 0;
      fin = Fin::SinFin;
      return false;
    }
    SesionGenerar = SesionAnteriorConexion(SesionReanudar);
    EstadoGenerar = GEN_EN_MARCHA;
    return true;
  }
  if (EstadoGenerar == GEN_PARADA && ConfGenerar.ParadaUsuario) {
    // Stopped by the user, not given up: the window keeps naming the
    // session, and Generar tries it again instead of passing over it.
    SesionGenerar = SesionReanudar = UltimaIntentada;
    UltimaIntentada = -1;
    fin = Fin::Parado;
    return false;
  }
  if (EstadoGenerar == GEN_PARADA) {
    NoPuedoColocar(UltimaIntentada);
    SesionGenerar = SesionAnteriorConexion(UltimaIntentada);
    if (moviendo) SesionReanudar = SesionGenerar;
    fin = Fin::Parado;
    return false;
  }
  if (EstadoGenerar == GEN_SALTAR && SesionGenerar > 0) {
    SesionGenerar = SesionAnteriorConexion(SesionGenerar);
    if (moviendo) SesionReanudar = SesionGenerar;
    EstadoGenerar = GEN_EN_MARCHA;
    return true;
  }
  if (EstadoGenerar == GEN_FIN) {
    SesionGenerar = SesionAnteriorConexion(UltimaIntentada);
    fin = Fin::SinFin;
    return false;
  }
  SesionGenerar = SesionAnteriorConexion(SesionGenerar);
  return true;
}

// What a placing loop does with a session: try it, or skip it below its
// ring or one index down.
enum class Filtro { Probar, SaltarAnillo, SaltarUno };

// Steps SesionGenerar down past the sessions with no line; an index past the
// tables starts again from the last session. Marks the session found as the
// one to resume from; false when none is left.
bool SiguienteConLinea() {
  while (SesionGenerar >= 0) {
    while (SesionGenerar >= 0 && SesOk(SesionGenerar) && Sesiones[SesionGenerar].Linea == NINGUNO)
      --SesionGenerar;
    if (SesionGenerar < 0) return false;
    if (SesOk(SesionGenerar)) {
      SesionReanudar = SesionGenerar;
      return true;
    }
    SesionGenerar = UltimaSesion;
  }
  return false;
}

template <class F>
Fin BuclePoner(F&& filtro, bool repaso) {
  ConfGenerar.Colocando = 1;
  EstadoGenerar = GEN_EN_MARCHA;
  Fin fin = Fin::Completo;
  while (SiguienteConLinea()) {
    const Filtro f = filtro(SesionGenerar);
    if (f == Filtro::SaltarAnillo) {
      SesionGenerar = SesionAnteriorConexion(SesionGenerar);
      continue;
    }
    if (f == Filtro::SaltarUno) {
      --SesionGenerar;
      continue;
    }
    // A session equal to the last one tried, which stayed unplaced, is not
    // tried again: that one included, so that a resumed run goes on below
    // the session that stopped it instead of failing on it for ever.
    if (UltimaIntentada >= 0 && SesOk(UltimaIntentada) &&
        ConexionesEquivalentes(UltimaIntentada, SesionGenerar) &&
        Sesiones[UltimaIntentada].Posicion < 0) {
      SesionGenerar = SesionAnteriorConexion(SesionGenerar);
      continue;
    }
    UltimaIntentada = SesionGenerar;
    MostrarProgreso(SesionGenerar);
    ColocarSesion(SesionGenerar, -1);
    if (!TrasColocar(fin, repaso, false)) return fin;
  }
  return fin;
}

// Moves a placed session; a move that finds no better place leaves it
// where it was, with its teachers, classrooms and flags.
void PasoMover(int32_t s) {
  MostrarProgreso(s);
  const int32_t vuelta = InicioAnillo(Sesiones[s]);
  std::vector<std::pair<int32_t, uint8_t>> flags;
  RecorrerAnillo(s, [&](int32_t x) {
    TSesion& m = Sesiones[x];
    m.AulaElegidaPrevia = m.AulaElegida;
    m.ProfElegidoPrevio = m.ProfElegido;
    flags.emplace_back(x, m.Flags);
    return true;
  });
  QuitarSesion(s);
  ColocarSesion(s, vuelta);
  if (Sesiones[s].Posicion < 0) {
    RecorrerAnillo(s, [](int32_t x) {
      TSesion& m = Sesiones[x];
      m.AulaElegida = m.AulaElegidaPrevia;
      m.ProfElegido = m.ProfElegidoPrevio;
      return true;
    });
    PonerSesion(s, vuelta);
    // The saved flags may carry the last search's marks, cleared meanwhile.
    for (const auto& [x, f] : flags) {
      Sesiones[x].Flags = f;
      marcas::AnotarSiLleva(x);
    }
  }
}

template <class F>
Fin BucleMover(F&& candidata, bool conRepaso) {
  ConfGenerar.Colocando = 0;
  EstadoGenerar = GEN_EN_MARCHA;
  Fin fin = Fin::Completo;
  while (SiguienteConLinea()) {
    if (!candidata(SesionGenerar)) {
      --SesionGenerar;
      continue;
    }
    UltimaIntentada = SesionGenerar;
    PasoMover(SesionGenerar);
    if (!TrasColocar(fin, conRepaso, true)) return fin;
  }
  return fin;
}

// The rings the hand change placed, held fixed while a PonerDesplazadas
// pass places the displaced ones: the search would otherwise move them away
// to make room, even back to where they came from. Their flags are given
// back before the run's end writes its backup copy.
class TAnillosSujetos {
 public:
  TAnillosSujetos() {
    for (int32_t s : AnillosPuestosAMano) {
      if (!SesOk(s) || Sesiones[s].Posicion < 0) continue;
      RecorrerAnillo(s, [this](int32_t x) {
        flags_.emplace_back(x, Sesiones[x].Flags);
        Sesiones[x].Flags |= SES_FIJA;
      }, UltimaSesion);
    }
  }
  ~TAnillosSujetos() { Soltar(); }
  TAnillosSujetos(const TAnillosSujetos&) = delete;
  TAnillosSujetos& operator=(const TAnillosSujetos&) = delete;
  void Soltar() {
    for (auto it = flags_.rbegin(); it != flags_.rend(); ++it) {
      Sesiones[it->first].Flags = it->second;
      marcas::AnotarSiLleva(it->first);
    }
    flags_.clear();
  }

 private:
  std::vector<std::pair<int32_t, uint8_t>> flags_;
};

void ActuarComoParar() {
  PararClick();
}

// The end of a single-session mode whose session stayed where it was: a
// session given up is reported, and the timer does not try it again; one
// the user stopped is not reported as one that cannot go.
void ParadaEditada(int32_t s) {
  const bool porUsuario = ConfGenerar.ParadaUsuario != 0;
  ConfGenerar.ParadaUsuario = 1;
  if (!porUsuario) NoPuedoColocar(s);
}

}  // namespace

int32_t SesionesSinColocar() {
  int32_t n = 0;
  for (int32_t s = 0; s <= UltimaSesion && s < MaxSesiones; ++s)
    if (EsReal(Sesiones[s]) && Sesiones[s].Posicion < 0) ++n;
  return n;
}

void EntrarGenerar(const char* modo) {
  ReiniciarTablasMinimo();
  SemillaAleatoria();
  ModoGenerar = modo ? modo : "";
  UltimaIntentada = -1;
  PreguntarComprobaciones = EsModo("PonerTodas") ? 1 : 0;
  VaciarIncidencias();
}

void IniciarVentanaGenerar() {
  EstadoGenerar = GEN_EN_MARCHA;
  NodosBusqueda = 0;
  ConfGenerar.Repaso = 0;
  SesionGenerar = SesionReanudar = UltimaSesion;
  anfitrion().BotonesEnMarcha(false);
}

void GenerarClick() {
  // The search's tables live for the whole run: only rebuilding the
  // sessions (which drops them) changes what they describe meanwhile.
  TBusquedaQuieta quieta;
  // Whatever changed the flags since the last run (hand changes, files,
  // undo), the run's first clearing sweeps them all once.
  marcas::Desbordar();
  ConfGenerar.MomentoParada = 0;
  ConfGenerar.ParadaUsuario = 0;
  PrimerosMensajesGenerar();
  anfitrion().BotonesEnMarcha(true);
  SesionGenerar = SesionReanudar;
  if (EstadoGenerar == GEN_EN_MARCHA) SesionGenerar = UltimaSesion;
  // A run starts with the window's settings read: the rebuild that opens it
  // takes out the lessons a mark forbids under them (an "x" forbids in the
  // classic generation, is weighed in the advanced one).
  if (EstadoGenerar == GEN_EN_MARCHA) anfitrion().LeerConfiguracion();
  if (EsModo("PonerTodas")) {
    if (EstadoGenerar == GEN_EN_MARCHA)
      EmpezarPonerTodas();
    else
      PonerTodas();
    return;
  }
  // The rings to place again are named by their numbers in the sessions the
  // hand change was made on, and so is its undo step: a rebuild would give
  // those numbers to other rings and empty the history.
  if (EstadoGenerar == GEN_EN_MARCHA && EsModo("PonerDesplazadas")) {
    ConfGenerar.Regenerando = 1;
  } else if (EstadoGenerar == GEN_EN_MARCHA) {
    if (!Reorganizar()) {
      anfitrion().CerrarVentana(false);
      return;
    }
    // The sessions were rebuilt: start from the new last one.
    SesionGenerar = UltimaSesion;
  }
  if (EsModo("PonerNoColocadas")) PonerNoColocadas();
  else if (EsModo("PonerAsigMarcadas")) PonerAsigMarcadas();
  else if (EsModo("PonerEditada")) PonerEditada(SesionEditadaPoner);
  else if (EsModo("PonerDesplazadas")) PonerDesplazadas();
  else if (EsModo("MoverNoCondic")) MoverNoCondic();
  else if (EsModo("MoverMarcadas")) MoverMarcadas();
  else if (EsModo("MoverEditada")) MoverEditada(SesionEditadaMover);
}

void PararClick() {
  ConfGenerar.MomentoParada = 0;
  ConfGenerar.ParadaUsuario = 1;
  anfitrion().BotonesEnMarcha(false);
  EstadoGenerar = GEN_PARADA;
}

void SaltarClick() {
  // The run goes on below the session: Parar and Saltar Sesión stay, and
  // Generar, which could start nothing meanwhile, stays hidden.
  EstadoGenerar = GEN_SALTAR;
}

void SalirClick() { SesionEditadaPoner = SesionEditadaMover = -1; }

void SalirTrasRun() {
  SalirClick();
  anfitrion().CerrarVentana(false);
}

bool ReanudarParada(double relojTotal, double esperado) {
  const TConfGenerar& c = ConfGenerar;
  if (c.ParadaUsuario != 0 || c.MomentoParada == 0) return false;
  if (esperado >= 0 && !(relojTotal - c.MomentoParada > esperado)) return false;
  ConfGenerar.MomentoParada = 0;
  EstadoGenerar = GEN_PARADA;
  return true;
}

void EmpezarPonerTodas() {
  if (SolucionModificada) {
    Traducir("SSolucActModif", "Solución actual ha sido modificada. ¿Salvar?");
    const int r = anfitrion().Preguntar(BufferMensaje, TitulosMensaje[1],
                                        plat::MB_YESNOCANCEL | plat::MB_ICONWARNING);
    if (r == plat::IDYES) anfitrion().SalvarDatos();
    if (r == plat::IDCANCEL) {
      anfitrion().BotonesEnMarcha(false);
      return;
    }
  }
  ConfGenerar.Regenerando = 0;
  ConfGenerar.Repaso = 0;
  SolucionCargada = 1;
  anfitrion().PonerTitulo();
  if (MediasHoras) {
    ConfGenerar.ContiguidadDesde = 2;
    ConfGenerar.ContiguidadHasta = 0;
  }
  ClavesPendientes = 1;
  InicializarSolucion(1);
  if (!AsignaClaves()) return;
  if (!FuncionNumerar()) {
    anfitrion().CerrarVentana(true);
    return;
  }
  if (!Apilar()) {
    anfitrion().CerrarVentana(false);
    return;
  }
  SesionesAlDia = 1;
  SesionGenerar = UltimaSesion;
  PonerTodas();
  ClavesPendientes = 1;
}

void PonerTodas() {
  const Fin fin = BuclePoner(
      [](int32_t s) {
        const TSesion& m = Sesiones[s];
        return (m.Flags & SES_FIJA) || m.Posicion >= 0 ? Filtro::SaltarAnillo : Filtro::Probar;
      },
      false);
  if (fin != Fin::Completo) return;
  Repasar();
  FinGenerar();
}

void PonerNoColocadas() {
  const Fin fin = BuclePoner(
      [](int32_t s) {
        const TSesion& m = Sesiones[s];
        return (m.Flags & SES_FIJA) || m.Posicion >= 0 ? Filtro::SaltarAnillo : Filtro::Probar;
      },
      true);
  if (fin == Fin::Completo && ConfGenerar.Repaso == 0) FinGenerar();
}

void PonerAsigMarcadas() {
  const Fin fin = BuclePoner(
      [](int32_t s) {
        const TSesion& m = Sesiones[s];
        if ((m.Flags & SES_FIJA) || m.Posicion >= 0) return Filtro::SaltarAnillo;
        if (LineasAsig[m.Linea].Marca == 0) return Filtro::SaltarUno;
        return Filtro::Probar;
      },
      true);
  if (fin == Fin::Completo && ConfGenerar.Repaso == 0) FinGenerar();
}

void PonerDesplazadas() {
  // A change that leaves no lesson to place again: the run ends at once,
  // not standing with Parar shown and Salir hidden while nothing runs.
  if (SesionesDesplazadas[0] == -1) {
    FinGenerar();
    return;
  }
  TAnillosSujetos sujetos;
  const Fin fin = BuclePoner(
      [](int32_t s) {
        if (Sesiones[s].Posicion >= 0) return Filtro::SaltarAnillo;
        // The loop meets a ring at its top member: any member listed counts.
        for (int i = 0; i < MaxDesplazadasLeidas; ++i)
          if (SesionesDesplazadas[i] >= 0 && MismaConexion(SesionesDesplazadas[i], s))
            return Filtro::Probar;
        return Filtro::SaltarAnillo;
      },
      false);
  sujetos.Soltar();
  if (fin == Fin::Completo) FinGenerar();
}

void PonerEditada(int32_t s) {
  ConfGenerar.Colocando = 1;
  if (s < 0 || !SesOk(s)) {
    Aviso("SNoSesEdit", "No hay sesión editada", plat::MB_ICONWARNING);
    ActuarComoParar();
    return;
  }
  if (Sesiones[s].Posicion >= 0) {
    int32_t otra = -1;
    for (int32_t x = 0; x <= UltimaSesion && otra < 0; ++x)
      if (Sesiones[x].Linea == Sesiones[s].Linea && Sesiones[x].Posicion < 0) otra = x;
    if (otra < 0) {
      Aviso("SSesEditColoc", "La sesión editada ya está colocada", plat::MB_ICONWARNING);
      ActuarComoParar();
      return;
    }
    s = otra;
  }
  EstadoGenerar = GEN_EN_MARCHA;
  MostrarProgreso(s);
  ColocarSesion(s, -1);
  if (EstadoGenerar == GEN_PARADA) {
    ParadaEditada(s);
  } else {
    FinGenerar();
  }
}

void MoverNoCondic() {
  const Fin fin = BucleMover(
      [](int32_t s) {
        const TSesion& m = Sesiones[s];
        if (m.Posicion < 0 || (m.Flags & SES_FIJA)) return false;
        const TConfGenerar& c = ConfGenerar;
        const int32_t slot = InicioAnillo(m);
        if (ComprobarPreferencias(m, slot, c.PreferenciasDesde) == 2) return false;
        if (c.GeneracionAvanzada && ColocarAvanzadoPtr) return true;
        const bool cumple = ComprobarPonderacion(m, slot, c.PonderacionDesde) != 0 &&
                            ComprobarAlternancia(m, slot, c.AlternanciaHasta) >= c.AlternanciaHasta &&
                            ComprobarContiguidad(m, slot, 100) != 0 &&
                            ComprobarPreferencias(m, slot, c.PreferenciasDesde) != 0 &&
                            ComprobarMinimoSesiones(-1, &m, slot, c.MinimoSesionesProf) != 0;
        return !cumple;
      },
      true);
  if (fin == Fin::Completo && ConfGenerar.Repaso == 0) FinGenerar();
}

void MoverMarcadas() {
  const Fin fin = BucleMover(
      [](int32_t s) { return (Sesiones[s].Flags & SES_MARCADA) != 0 && Sesiones[s].Posicion >= 0; },
      false);
  if (fin == Fin::Completo) FinGenerar();
}

void MoverEditada(int32_t s) {
  ConfGenerar.Colocando = 0;
  if (s < 0 || !SesOk(s)) {
    Aviso("SNoSesEdit", "No hay sesión editada", plat::MB_ICONWARNING);
    ActuarComoParar();
    return;
  }
  if (Sesiones[s].Posicion < 0) {
    Aviso("SSesEditnoColoc", "La sesión editada no está colocada", plat::MB_ICONWARNING);
    ActuarComoParar();
    return;
  }
  EstadoGenerar = GEN_EN_MARCHA;
  PasoMover(s);
  if (EstadoGenerar == GEN_PARADA) {
    ParadaEditada(s);
  } else {
    FinGenerar();
  }
}

void Repasar() {
  if (SesionesSinColocar() > UltimaSesion / 10) return;
  TConfGenerar& c = ConfGenerar;
  const int8_t potencia = c.Potencia;
  anfitrion().BotonesRepaso();
  SesionGenerar = UltimaSesion;
  c.Repaso = 1;
  c.Potencia = 1;
  PonerNoColocadas();
  c.Repaso = 0;

  anfitrion().BotonesRepaso();
  const int32_t avanzada = c.GeneracionAvanzada;
  const int8_t desde = c.ContiguidadDesde, hasta = c.ContiguidadHasta;
  const std::string modo = ModoGenerar;
  c.Potencia = 1;
  SesionGenerar = UltimaSesion;
  c.Repaso = 2;
  ModoGenerar = "MoverNoCondic";
  // What the window's settings give during the second pass.
  c.ContiguidadDesde = 2;
  c.ContiguidadHasta = 1;
  MoverNoCondic();
  c.Repaso = 0;
  ModoGenerar = modo;
  c.ContiguidadDesde = desde;
  c.ContiguidadHasta = hasta;
  c.GeneracionAvanzada = avanzada;
  c.Potencia = potencia;
}

void FinGenerar() {
  int32_t sinColocar = 0;
  for (int32_t s = 0; s <= UltimaSesion && s < MaxSesiones; ++s) {
    TSesion& m = Sesiones[s];
    if (!EsReal(m) || m.Posicion >= 0) continue;
    ++sinColocar;
    if (m.Aula == INDETERMINADO) m.AulaElegida = NINGUNO;
    if (m.Prof == INDETERMINADO) m.ProfElegido = NINGUNO;
  }
  TProgreso p;
  p.Total = UltimaSesion + 1;
  p.Actual = 0;
  p.SinColocar = sinColocar;
  p.Titulo = " \n* * *   F I N   * * * ";
  anfitrion().MostrarProgreso(p);
  ConfGenerar.MomentoParada = 0;
  anfitrion().ParoRelojes();
  SolucionCargada = 1;
  SolucionModificada = 1;
  anfitrion().FinDeRun();
  anfitrion().BotonesFin();
  ++RunsTerminados;
}

void MostrarProgreso(int32_t s) {
  if (!anfitrion().QuiereProgreso()) return;
  TProgreso p;
  p.Total = UltimaSesion + 1;
  p.Actual = s + 1;
  int32_t sin = 0;
  if (EsModo("PonerTodas") && ConfGenerar.Repaso == 0) {
    sin = s;
    for (int32_t x = s + 1; x <= UltimaSesion && x < MaxSesiones; ++x)
      if (EsReal(Sesiones[x]) && Sesiones[x].Posicion < 0) ++sin;
  } else {
    sin = SesionesSinColocar();
  }
  p.SinColocar = sin;
  if (ConfGenerar.Repaso == 1)
    Traducir("SRepasando1", "*\\n * *   R E P A S A N D O   1  * *\\n");
  else if (ConfGenerar.Repaso == 2)
    Traducir("SRepasando2", "*\\n * *   R E P A S A N D O   2  * *\\n");
  else if (ConfGenerar.Regenerando)
    Traducir("SRegenerando", "*\\n * *   R E G E N E R A N D O   * *\\n");
  else
    Traducir("Sgenerando", "*\\n * *     G E N E R A N D O     * *\\n");
  p.Titulo = BufferMensaje;
  p.Sesion = SesOk(s) ? TextoSesion(Sesiones[s]) : std::string();
  p.Titulo += "* " + p.Sesion + "  *\n*";
  anfitrion().MostrarProgreso(p);
}

int Reorganizar() {
  ConfGenerar.Regenerando = 1;
  if (!SolucionCargada) {
    Aviso("SNoHaySoluc", "No hay solución en memoria.", plat::MB_ICONWARNING);
    return 0;
  }
  if (NumLineas < 1) {
    Aviso("SNoHayAsig", "No hay asignaturas para colocar.", plat::MB_ICONERROR);
    return 0;
  }
  if (EsModo("PonerNoColocadas") || EsModo("PonerTodas")) {
    bool hay = false;
    for (int i = 0; i < MaxTextosLibres && TextosLibres && !hay; ++i)
      hay = TextosLibres[i].Posicion != -1;
    if (hay) {
      Traducir("SHayTextosLibres", "Esta solución contiene textos libres. ¿Conservarlos?");
      const int r = anfitrion().Preguntar(BufferMensaje, TitulosMensaje[1],
                                          plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
      if (r == plat::IDCANCEL) return 0;
      if (r == plat::IDNO)
        for (int i = 0; i < MaxTextosLibres; ++i) VaciarTextoLibre(TextosLibres[i]);
    }
  }
  const int32_t automatica = ReorganizacionAutomatica;
  ReorganizacionAutomatica = 0;
  const int r = Regenerar();
  ReorganizacionAutomatica = automatica;
  return r ? 1 : 0;
}

int GenerarSinVentana(const char* modo, int64_t semilla) {
  const int32_t antes = RunsTerminados;
  EntrarGenerar(modo);
  if (semilla >= 0) SemillaAleatoria(static_cast<uint32_t>(semilla));
  IniciarVentanaGenerar();
  GenerarClick();
  // The window's timer, without its wait. Every resume passes over the
  // session that stopped the run, so this ends.
  while (RunsTerminados == antes && ReanudarParada(0, -1)) GenerarClick();
  // What closing the window does.
  ClavesPendientes = 1;
  return RunsTerminados != antes ? 1 : 0;
}
