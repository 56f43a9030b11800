/*
 * Finds placed lessons that have come to stand under a mark they were not judged against, unplaces
 * those it forbids and reports the others to the user. The held grids in g_fotoMarcas are the
 * shared state: AnotarMarcas fills them, and AplicarMarcasNuevas compares them slot by slot with
 * grids worked out now, then takes them again. AvisarMarcasNuevas turns the result into messages,
 * and TMarcasRetenidas keeps the baseline away from steps that would retake it.
 */
#include "model/MarcasCambiadas.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>

#include "model/Ajustes.h"
#include "model/Anillo.h"
#include "model/Colocar.h"
#include "model/CondicionesCambiadas.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Probar.h"
#include "model/Regenerar.h"
#include "model/Soluc2.h"
#include "platform/ui/Ui.h"

using TRejillaMarcas = std::array<char, PosicionesSemana>;

// One grid per entity or line, indexed by its id; while valida is false they are no baseline.
struct TFotoMarcas {
  bool valida = false;
  int32_t dias = 0, horas = 0, medias = 0;
  // Whether an "x" forbade under the generation settings of then: a lesson
  // an "x" only weighed forbids it once the settings say so.
  bool xProhibe = true;
  std::vector<TRejillaMarcas> grupos, profes, aulas, lineas;
};

namespace {

TFotoMarcas g_fotoMarcas;

bool LeccionReal(const TSesion& s) { return s.Linea >= 0 && s.Linea < MaxLineas; }

bool MismaSemana(const TFotoMarcas& f) {
  return f.dias == NumDias && f.horas == NumHoras && f.medias == MediasHoras;
}

// A negative count becomes 0 and one above the table size is cut to it, so loops stay within the
// table.
int32_t EnUsoMarcas(int32_t n, int32_t capacidad) { return std::clamp<int32_t>(n, 0, capacidad); }

std::vector<TRejillaMarcas> MarcasDeEntidades(const TEntidad* arr, int32_t n, int32_t capacidad) {
  std::vector<TRejillaMarcas> r(arr ? static_cast<std::size_t>(EnUsoMarcas(n, capacidad)) : 0);
  for (std::size_t i = 0; i < r.size(); ++i) MarcasEntidad(arr[i], r[i].data());
  return r;
}

// How much mark `c` holds a lesson back, with "x" forbidding or not: 2 it
// forbids it, 1 it is weighed (the lesson breaks a condition there), 0
// nothing.
int NivelMarca(char c, bool xProhibe) {
  // Marks compare by character code. A slot going from '.' to 'x' rises from 0 to 2 when "x"
  // forbids, or to 1 when it is weighed; an unchanged 'x' rises from 1 to 2 once the settings
  // forbid it.
  if (c < 'x') return 0;
  return c > 'x' || xProhibe ? 2 : 1;
}

// The marks of one kind now, worked out once each.
class TMarcasAhora {
 public:
  TMarcasAhora(const TEntidad* arr, int32_t n, int32_t capacidad) : arr_(arr), n_(EnUsoMarcas(n, capacidad)) {}
  const char* De(int32_t id) {
    if (!arr_ || id < 0 || id >= n_) return nullptr;
    // Storage is made whole at the first valid id and not resized later, so pointers already
    // returned stay good.
    if (rejillas_.empty()) rejillas_.resize(static_cast<std::size_t>(n_)), hechas_.assign(static_cast<std::size_t>(n_), 0);
    auto& r = rejillas_[static_cast<std::size_t>(id)];
    if (!hechas_[static_cast<std::size_t>(id)]) {
      if (arr_) MarcasEntidad(arr_[id], r.data());
      hechas_[static_cast<std::size_t>(id)] = 1;
    }
    return r.data();
  }

 private:
  const TEntidad* arr_;
  int32_t n_;
  std::vector<TRejillaMarcas> rejillas_;
  std::vector<char> hechas_;
};

class TMarcasLineasAhora {
 public:
  const char* De(int32_t l) {
    if (!LineasAsig || l < 0 || l >= MaxLineas) return nullptr;
    auto [it, nueva] = rejillas_.try_emplace(l);
    // The marks of a line are worked out only when it is first asked for. Map nodes do not move,
    // so pointers returned earlier survive later insertions.
    if (nueva) MarcasLinea(LineasAsig[l], it->second.data());
    return it->second.data();
  }

 private:
  std::map<int32_t, TRejillaMarcas> rejillas_;
};

// A message's text with the escapes of the language files ("\\n") made
// line breaks, as the message buffer holds it.
std::string TextoConSaltos(const char* clave, const char* porDefecto) {
  Traducir(clave, porDefecto);
  return BufferMensaje;
}

const char* MarcasAntes(const std::vector<TRejillaMarcas>& v, int32_t id) {
  // An id past the held grids, such as a teacher added since, gives nullptr, and the comparison
  // then skips that grid.
  return id >= 0 && id < static_cast<int32_t>(v.size()) ? v[static_cast<std::size_t>(id)].data()
                                                         : nullptr;
}

}  // namespace

bool MarcaProhibeEnAjustes(char c) {
  if (c > 'x') return true;
  if (c < 'x') return false;
  return ConfGenerar.Prohibiciones != 0 && ConfGenerar.GeneracionAvanzada == 0;
}

void AnotarMarcas() {
  // The new grids are built aside and moved in at the end, so a failed allocation leaves the held
  // ones as they were.
  TFotoMarcas f;
  f.valida = true;
  f.dias = NumDias;
  f.horas = NumHoras;
  f.medias = MediasHoras;
  f.xProhibe = MarcaProhibeEnAjustes('x');
  f.grupos = MarcasDeEntidades(Grupos, NumGrupos, MaxGrupos);
  f.profes = MarcasDeEntidades(Profes, NumProfes, MaxProfes);
  f.aulas = MarcasDeEntidades(Aulas, NumAulas, MaxAulas);
  if (LineasAsig) {
    f.lineas.resize(static_cast<std::size_t>(EnUsoMarcas(NumLineas, MaxLineas)));
    for (std::size_t l = 0; l < f.lineas.size(); ++l) MarcasLinea(LineasAsig[l], f.lineas[l].data());
  }
  g_fotoMarcas = std::move(f);
}

void OlvidarMarcas() { g_fotoMarcas = TFotoMarcas{}; }

void RenovarMarcas() {
  if (g_fotoMarcas.valida) AnotarMarcas();
}

TMarcasNuevas AplicarMarcasNuevas() {
  TMarcasNuevas r;
  // Without a usable baseline the current marks become one, and the empty result means that
  // nothing was judged.
  if (!Sesiones || !g_fotoMarcas.valida || !MismaSemana(g_fotoMarcas)) {
    AnotarMarcas();
    return r;
  }
  TMarcasAhora grupos(Grupos, NumGrupos, MaxGrupos), profes(Profes, NumProfes, MaxProfes),
      aulas(Aulas, NumAulas, MaxAulas);
  TMarcasLineasAhora lineas;
  // The settings may have changed since as the marks may: each side is
  // judged by its own.
  const bool xAhora = MarcaProhibeEnAjustes('x'), xAntes = g_fotoMarcas.xProhibe;
  // Lessons to take out are only collected in the first pass, so each is judged before any removal
  // changes positions.
  std::vector<int32_t> quitar;
  for (int32_t s = 0; s <= UltimaSesion && s < MaxSesiones; ++s) {
    const TSesion& m = Sesiones[s];
    if (!LeccionReal(m) || m.Posicion < 0 || m.Posicion >= PosicionesSemana) continue;
    // A duration below 1 counts as one slot, and the end is cut at the grid's size. Position 10
    // with duration 2 looks at slots 10 and 11.
    const int hasta = std::min<int>(m.Posicion + std::max<int>(m.Duracion, 1), PosicionesSemana);
    int nivel = 0;
    bool marcaNueva = false;  // a forbidding mark that was not there
    const auto mirar = [&](const char* ahora, const char* antes) {
      if (!ahora || !antes) return;
      for (int p = m.Posicion; p < hasta; ++p) {
        const int a = NivelMarca(ahora[p], xAhora);
        // Only a rise in level counts: a forbidding 'x' replaced by 'z' goes from 2 to 2 and
        // leaves the lesson alone.
        if (a > NivelMarca(antes[p], xAntes)) {
          nivel = std::max(nivel, a);
          // The same character at a higher level means that the settings changed, not the mark;
          // this decides the reason given to the user.
          if (a == 2 && ahora[p] != antes[p]) marcaNueva = true;
        }
      }
    };
    mirar(lineas.De(m.Linea), MarcasAntes(g_fotoMarcas.lineas, m.Linea));
    mirar(grupos.De(GrupoSesion(&m)), MarcasAntes(g_fotoMarcas.grupos, GrupoSesion(&m)));
    mirar(profes.De(ProfesorSesion(&m)), MarcasAntes(g_fotoMarcas.profes, ProfesorSesion(&m)));
    mirar(aulas.De(AulaSesion(&m)), MarcasAntes(g_fotoMarcas.aulas, AulaSesion(&m)));
    // A fixed lesson is never displaced by a check: it stays, named.
    if (nivel == 2 && (m.Flags & 1) == 0) {
      quitar.push_back(s);
      (marcaNueva ? r.porMarcas : r.porAjustes) = true;
    }
    else if (nivel > 0)
      r.ponderadas.push_back(s);
  }
  for (int32_t s : quitar) {
    // Taking out one lesson can unplace others of its ring that are also in the list; their turn
    // is then skipped.
    if (Sesiones[s].Posicion < 0) continue;
    QuitarSesionCelda(nullptr, 0, 0, 0, s);
    RecorrerAnillo(
        s,
        [&r](int32_t x) {
          if (LeccionReal(Sesiones[x])) r.quitadas.push_back(x);
        },
        UltimaSesion);
  }
  std::sort(r.quitadas.begin(), r.quitadas.end());
  r.quitadas.erase(std::unique(r.quitadas.begin(), r.quitadas.end()), r.quitadas.end());
  // A weighed lesson of a ring taken out for another member went with it.
  std::erase_if(r.ponderadas, [](int32_t s) { return Sesiones[s].Posicion < 0; });
  // The marks just judged become the baseline, so a lesson left in place is not named again for
  // the same mark at the next call.
  AnotarMarcas();
  return r;
}

void AvisarMarcasNuevas(const TMarcasNuevas& m, bool quitadasDichas) {
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  // quitadasDichas silences only this part; the lessons left in place are still announced below.
  if (!m.quitadas.empty() && !quitadasDichas) {
    const TMotivoQuitadas motivo = !m.porAjustes  ? TMotivoQuitadas::Datos
                                   : !m.porMarcas ? TMotivoQuitadas::Ajustes
                                                  : TMotivoQuitadas::DatosYAjustes;
    const std::vector<int32_t> lecciones = LeccionesDe(m.quitadas);
    std::string texto = TextoQuitadas(lecciones.size(), motivo);
    if (ReorganizacionAutomatica)
      texto += "\n\n" + TextoConSaltos("STengaEnCuenta", "Tenga en cuenta que está activada la reorganización automática.");
    Mensaje(texto, TitulosMensaje[0], plat::MB_ICONWARNING);
    if (SesionesQuitadasRegenerar) SesionesQuitadasRegenerar(lecciones);
  }
  if (m.ponderadas.empty()) return;
  std::string texto = TextoConSaltos(
      "SMarcasPonderadas",
      "Hay sesiones colocadas en horas que una marca puesta después prohíbe. La generación en uso "
      "pondera esa marca (o la sesión está fija): siguen en su sitio y figuran en Otros informes, "
      "\"No cumplen prohib.\":\\n\\n");
  // One row per lesson, with its day and hour: two lessons of one line are
  // two rows, the units of one lesson one.
  std::vector<std::string> vistas;
  std::vector<int32_t> lecciones;
  constexpr std::size_t kMaximo = 15;
  for (int32_t s : m.ponderadas) {
    const int32_t rep = condiciones_detalle::Representante(s);
    if (std::find(lecciones.begin(), lecciones.end(), rep) != lecciones.end()) continue;
    lecciones.push_back(rep);
    const std::string t = TextoLeccion(rep);
    if (!t.empty()) vistas.push_back(t);
  }
  for (std::size_t k = 0; k < vistas.size() && k < kMaximo; ++k) texto += vistas[k] + "\n";
  // With 17 rows, the first 15 are shown and the dots stand for the other two.
  if (vistas.size() > kMaximo) texto += "...\n";
  Mensaje(texto, TitulosMensaje[0], plat::MB_ICONWARNING);
}

bool MarcasAlHorario() {
  const TMarcasNuevas m = AplicarMarcasNuevas();
  AvisarMarcasNuevas(m);
  return !m.Vacias();
}

std::shared_ptr<const TFotoMarcas> CopiarMarcas() { return std::make_shared<const TFotoMarcas>(g_fotoMarcas); }

void DevolverMarcas(const std::shared_ptr<const TFotoMarcas>& f) { g_fotoMarcas = f ? *f : TFotoMarcas{}; }

// Moving empties the vectors but leaves valida as it was, so the global is reset explicitly. With
// valida false, a RenovarMarcas in the meantime does nothing.
TMarcasRetenidas::TMarcasRetenidas() : foto_(new TFotoMarcas(std::move(g_fotoMarcas))) { g_fotoMarcas = TFotoMarcas{}; }

TMarcasRetenidas::~TMarcasRetenidas() {
  Devolver();
}

void TMarcasRetenidas::Devolver() {
  // After the first call foto_ is null, so the destructor does not put the marks back a second
  // time.
  if (!foto_) return;
  g_fotoMarcas = std::move(*foto_);
  delete foto_;
  foto_ = nullptr;
}
