#include "solutions/PonerEditada.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "generator/Anfitrion.h"
#include "generator/Avanzado.h"
#include "generator/Modos.h"
#include "generator/VerCamb.h"
#include "model/Ajustes.h"
#include "model/Anillo.h"
#include "model/Colocar.h"
#include "model/Condiciones.h"
#include "model/DeshacerGeneracion.h"
#include "model/Globales.h"
#include "model/Memoria.h"
#include "model/Mensajes.h"
#include "model/Soluc2.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "solutions/Deshacer.h"

std::function<int(TVerCambios& v)> VerCambiosMano;

namespace {

constexpr int TamLista = 40;

// The last placement that answered 6: its undo step, which the run placing
// the displaced rings completes (0 none), and the ring it placed (-1 none,
// or a free text).
int32_t g_pasoDesplazadas = 0;
int32_t g_puestaDesplazadas = -1;

bool SesionValida(int32_t s) {
  return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion;
}

bool LineasVacias(const TTextoLibre& t) {
  for (const auto& l : t.Lineas)
    if (l[0] != 0) return false;
  return true;
}

// The first unplaced lesson identical to s: same connection, else same line.
int32_t Identica(int32_t s) {
  const TSesion& e = Sesiones[s];
  for (int32_t q = 0; q <= UltimaSesion && q < MaxSesiones; ++q) {
    const TSesion& m = Sesiones[q];
    if (m.Posicion >= 0 || m.Linea == NINGUNO) continue;
    if (e.NCon != NINGUNO ? m.NCon == e.NCon : m.Linea == e.Linea) return q;
  }
  return -1;
}

// Records the pending change, made, as one undo step with the classrooms
// and teachers it chose (`antes`: the choices before it); its number, 0
// when nothing was recorded.
int32_t Anotar(const TElecciones& antes) {
  if (!Combinaciones) return 0;
  const TCombinacion& c = Combinaciones[CombinacionTrabajo];
  const int n = std::clamp(c.NumMovimientos, 0, MaxMovimientos);
  int entradas = 0;
  for (int i = 0; i < n; ++i)
    entradas += c.Movimientos[i].Sesion >= 0 && c.Movimientos[i].Sesion < MaxSesiones;
  int32_t paso = 0;
  if (entradas > 0 && EmpezarCambio(entradas)) {
    const int32_t tipo = VistaSolucActual().TipoHorario;
    for (int i = 0; i < n; ++i) {
      const TMovimiento& m = c.Movimientos[i];
      if (m.Sesion >= 0 && m.Sesion < MaxSesiones)
        paso = AnotarCambio(tipo, m.Sesion, -1, m.PosNueva, m.PosAnterior);
    }
    if (paso > 0 && !AnotarElecciones(antes)) paso = 0;
  }
  CerrarCambio();
  return paso;
}

bool MismoId(int32_t a, int32_t b) { return a >= 0 && a < INDETERMINADO && a == b; }

// The free texts the check announced as removed: at the target, of the
// teacher, group or classroom of the text being placed.
void QuitarTextosAnunciados(int32_t t) {
  const TTextoLibre& n = TextoLibreEditado;
  for (int i = 0; i < MaxTextosLibres; ++i) {
    TTextoLibre& o = TextosLibres[i];
    if (o.Posicion == -1 || o.Posicion != t) continue;
    if (MismoId(o.Prof, n.Prof) || MismoId(o.Grupo, n.Grupo) || MismoId(o.Aula, n.Aula))
      VaciarTextoLibre(o);
  }
}

void PonerTexto(int32_t t) {
  if (!TextosLibres) return;
  QuitarTextosAnunciados(t);
  const int32_t i = NuevoTextoLibre();
  if (i < 0) {
    // The translated text may hold anything: only its first "%d" is replaced.
    std::string texto =
        Traducir("SLimTextLib", "Se ha alcanzado el límite de textos libres disponible (%d)");
    const std::size_t p = texto.find("%d");
    if (p != std::string::npos) texto.replace(p, 2, std::to_string(MaxTextosLibres));
    Mensaje(texto, TitulosMensaje[0], plat::MB_ICONERROR);
    return;
  }
  TTextoLibre& x = TextosLibres[i];
  x = TextoLibreEditado;
  x.Posicion = static_cast<int16_t>(t);
  x.Prof = x.Grupo = x.Aula = NINGUNO;
  const TVistaSoluc v = VistaSolucActual();
  const bool valida = v.Entidades && v.Entidad >= 0 && v.Entidad < MaxProfes;
  const int32_t id = valida ? v.Entidades[v.Entidad].Id : NINGUNO;
  if (id >= 0 && id < INDETERMINADO) {
    if (v.Entidades == Profes) x.Prof = id;
    if (v.Entidades == Grupos) x.Grupo = id;
    if (v.Entidades == Aulas) x.Aula = id;
  }
  if ((x.Prof == NINGUNO && x.Grupo == NINGUNO && x.Aula == NINGUNO) || LineasVacias(x)) {
    VaciarTextoLibre(x);
    return;
  }
  SolucionModificada = 1;
}

}  // namespace

int32_t PonerSesionEditada(int32_t dia, int32_t pos) {
  // The choices before the change, which its undo gives back (a drag's,
  // before the press took the lesson out): taken first, so that none kept
  // for this change is left for another.
  const TElecciones eleccionesAntes = EleccionesPrevias();
  g_pasoDesplazadas = 0;
  g_puestaDesplazadas = -1;
  const int32_t t = dia * 2 * NumHoras + pos;
  int32_t s = SesionEditada;
  if (s < 0 && TextoLibreEditado.Posicion < 0) return 1;
  if (s >= 0 && !SesionValida(s)) return 1;
  if (s >= 0 && Sesiones[s].Posicion >= 0) {
    const int32_t q = Identica(s);
    if (q < 0) {
      Traducir("STodasColoc",
               "Todas las sesiones idénticas a la editada\\n o de la misma conexión están "
               "colocadas");
      Mensaje(BufferMensaje, TitulosMensaje[0], plat::MB_ICONWARNING);
      return 0;
    }
    s = q;
  }
  if (s >= 0)
    RecorrerAnillo(
        s, [](int32_t x) { Sesiones[x].AulaElegida = NINGUNO; }, UltimaSesion);
  SesionEditada = s;
  // A target outside the week is refused by the check (no room there).
  const bool dentro = dia >= 0 && dia < NumDias && pos >= 0 && pos < 2 * NumHoras;

  plat::ui().TextoEstado(0, plat::Win1252AUtf8(Traducir("STrabajando", " - Trabajando . . .")));
  int32_t respuesta = 0, imposible = 0, aviso = 0;
  int32_t lista[TamLista];
  std::fill(lista, lista + TamLista, -1);
  {
    plat::CursorEspera reloj;
    TVerCambios visor;
    CambiosEnCurso = &visor;
    for (int32_t k = 0; k <= UltimaSesion && k < MaxSesiones; ++k)
      Sesiones[k].Flags &= static_cast<uint8_t>(~SES_EN_BUSQUEDA);
    SesionAColocar = s;
    if (dentro) {
      CompruebaColocacion(visor, t, imposible, aviso, lista);
    } else {
      AnadeMensaje(visor, Traducir("SParteNoCabe", "Parte de la sesión no cabe."));
      imposible = 1;
    }
    if (imposible) {
      AnadeMensaje(visor, Traducir("SImposibleColocar", "¡¡¡Imposible colocar la sesión!!!"));
      visor.Imposible = 1;
    }
    if (imposible || aviso) {
      ListarDesplazadas(visor);
      respuesta = VerCambiosMano ? VerCambiosMano(visor) : anfitrion().VerCambios(1);
    }
    CambiosEnCurso = nullptr;
  }
  plat::ui().TextoEstado(0, "");
  if (imposible || respuesta == 2) return 2;

  for (int k = 0; k < MaxConflictos && k < TamLista; ++k)
    if (lista[k] >= 0) QuitarSesion(lista[k]);
  if (s >= 0) {
    PonerSesion(s, t);
    OcuparCupoAnillo(s);
    SolucionModificada = 1;
  } else {
    PonerTexto(t);
  }
  const int32_t paso = Anotar(eleccionesAntes);
  if (respuesta == 6) {
    g_pasoDesplazadas = paso;
    g_puestaDesplazadas = s;
  }
  return respuesta;
}

void GenerarDesplazadas(const std::function<void(const char*)>& generar,
                        const std::function<bool(std::vector<int32_t>&)>& alDia) {
  const int32_t paso = std::exchange(g_pasoDesplazadas, 0);
  int32_t puesta = std::exchange(g_puestaDesplazadas, -1);
  if (!generar) return;
  // Rebuilt before the starts are taken, or the run's own rebuild would
  // rename the rings the step names.
  if (alDia) {
    std::vector<int32_t> nuevaDe;
    if (!alDia(nuevaDe)) return;
    if (!nuevaDe.empty() && puesta >= 0)
      puesta = static_cast<std::size_t>(puesta) < nuevaDe.size() ? nuevaDe[static_cast<std::size_t>(puesta)] : -1;
  }
  const std::vector<int32_t> antes = IniciosBloque();
  const TElecciones eleccionesAntes = EleccionesActuales();
  // The user put that ring there: the run places the displaced ones around it.
  AnillosPuestosAMano.clear();
  if (puesta >= 0) AnillosPuestosAMano.push_back(puesta);
  {
    // The run is undone with the paste, in its step.
    std::optional<TGeneracionEnCambio> enCambio;
    if (paso > 0) enCambio.emplace();
    generar("PonerDesplazadas");
  }
  AnillosPuestosAMano.clear();
  if (paso > 0) CompletarCambio(paso, antes, eleccionesAntes);
}
