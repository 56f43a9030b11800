/*
 * Moves the generator's conditions between three forms: a two-level tree of nodes and choices
 * shown to the user, the window's controls, and the global settings the search reads. The tree is
 * parsed from text, titled in the current language, marked from the settings by AjustesAArbol and
 * read back by ArbolAAjustes, which LeerConfiguracion calls while it brings the other controls
 * into range. Nodes are recognised by an unchanging key and choices by their position, so captions
 * can be translated freely. The wizard's presets only alter controls and marks, and reach the
 * settings at the next LeerConfiguracion. The rest keeps the table of weight rows and the list of
 * group ids in table order.
 */
#include "generator/ConfGen.h"

#include <algorithm>
#include <map>
#include <cstring>

#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/dbase/Tabla.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"

namespace {

namespace C = condicion;

// The keys are a handful of constants, read before every session of a run:
// each is converted once.
bool Es(const TNodoCondicion& n, const char* claveUtf8) {
  // The map compares addresses, not text, so claveUtf8 must be a constant that keeps its contents
  // for the whole run. The conversion is needed because Clave is held in Windows-1252.
  static std::map<const char*, std::string> convertidas;
  auto it = convertidas.find(claveUtf8);
  if (it == convertidas.end()) it = convertidas.emplace(claveUtf8, plat::Utf8AWin1252(claveUtf8)).first;
  return n.Clave == it->second;
}

// Keys of the captions: of the node and of its retitled choices (null: the
// tree file's caption stays).
struct TTitulos {
  // Key that finds the node; it also serves as the default for the node's caption.
  const char* clave;
  const char* tituloNodo;
  // Translation keys by choice position, with the fallback texts in the same positions of
  // defectos.
  const char* hijos[4];
  const char* defectos[4];
};

// Alternancia has no choice keys, so its captions with the number of days stay as the tree gives
// them; the same holds for the first choice of PonderacionAlta.
const TTitulos kTitulos[] = {
    {C::Ponderacion, "SGenParPonder", {"SNo", "SSi", "SObl"}, {"No", "Si", "Obligatoria"}},
    {C::Alternancia, "SGenParAltern", {}, {}},
    {C::Contiguidad, "SGenParContig", {"SNo", "SSi", "SObl"}, {"No", "Si", "Obligatoria"}},
    {C::Preferencias, "SGenParPrefer", {"SNo", "SSi", "SObl"}, {"No", "Si", "Obligatoria"}},
    {C::Prohibiciones, "SGenParProhib", {"SNo", "SSi"}, {"No", "Si"}},
    {C::MostrarCambios, "SGenParMostrCamb", {"SNo", "SSi"}, {"No", "Si"}},
    {C::PonderacionAlta,
     "SGenParAsigPondeAlta",
     {nullptr, "SPrincipio", "SFinal", "SAlternas"},
     {nullptr, "Principio", "Final", "Alternas"}},
    {C::MitadHora, "SGenParSesionMitadHora", {"SNo", "SSi"}, {"No", "Si"}},
    {C::EdificioCortes, "SGenParCambioEdifCortes", {"SNo", "SSi"}, {"No", "Si"}},
    {C::MinimoSesiones, "SGenMinSesProf", {"SNo", "SSi"}, {"No", "Si"}},
};

// The order of the choices is their meaning: AjustesAArbol and ArbolAAjustes work with positions,
// so inserting or swapping a choice here means changing both. The node names must match the
// condicion keys.
constexpr char kArbol[] =
    "# Condiciones de la generación: cada condición y, sangradas, sus opciones.\n"
    "Ponderación\n  No\n  Si\n  Obligatoria\n"
    "Alternancia\n  No\n  Si\n  Obligatoria (2 días)\n  Obligatoria (3 días)\n"
    "Contigüidad\n  No\n  Si\n  Obligatoria\n"
    "Preferencias\n  No\n  Si\n  Obligatoria\n"
    "Prohibiciones\n  No\n  Si\n"
    "Mostrar Cambios\n  No\n  Si\n"
    "Asig. con ponderación alta\n  Indiferente\n  Principio\n  Final\n  Alternas\n"
    "Sesiones en mitad de una hora\n  No\n  Si\n"
    "Cambio de edificio solo en cortes\n  No\n  Si\n"
    "Mínimo de sesiones por profesor\n  No\n  Si\n";

int8_t I8(int v) { return static_cast<int8_t>(v); }

// A checked choice within the node's children, else -1.
int Elegido(const TNodoCondicion& n) {
  // With -1, ArbolAAjustes leaves the node's setting as it was, except for Contiguidad in review
  // mode 2.
  return n.Marcado >= 0 && n.Marcado < static_cast<int>(n.Hijos.size()) ? n.Marcado : -1;
}

// A choice the node does not have clears the mark but keeps the icons, unlike MarcarHijo, which
// then leaves the node untouched.
void Poner(TNodoCondicion& n, int hijo, int imagen, int imagenSel) {
  if (hijo < 0 || hijo >= static_cast<int>(n.Hijos.size())) {
    n.Marcado = -1;
    return;
  }
  n.Marcado = hijo;
  n.Imagen = imagen;
  n.ImagenSel = imagenSel;
}

}  // namespace

// The pointer goes into the tree's own storage, so adding nodes invalidates it. Null when the tree
// text has no such node, which callers must expect.
TNodoCondicion* NodoCondicion(TArbolCondiciones& a, const char* claveUtf8) {
  for (TNodoCondicion& n : a)
    if (Es(n, claveUtf8)) return &n;
  return nullptr;
}

// Any indentation makes a line a choice of the last node read; deeper levels do not exist.
TArbolCondiciones LeerArbolCondiciones(std::string_view texto) {
  TArbolCondiciones a;
  std::size_t i = 0;
  while (i < texto.size()) {
    std::size_t fin = texto.find('\n', i);
    // A last line without a newline runs to the end of the text, and i then passes the size and
    // ends the loop.
    if (fin == std::string_view::npos) fin = texto.size();
    std::string_view linea = texto.substr(i, fin - i);
    i = fin + 1;
    // Trimming the end first turns a line of blanks into an empty one, so front() below is not
    // called on nothing.
    while (!linea.empty() && (linea.back() == '\r' || linea.back() == ' ' || linea.back() == '\t'))
      linea.remove_suffix(1);
    // A '#' starts a comment only in the first column.
    if (linea.empty() || linea.front() == '#') continue;
    // Taken before the indentation is stripped, as nothing else tells a choice from a node.
    const bool hijo = linea.front() == ' ' || linea.front() == '\t';
    while (!linea.empty() && (linea.front() == ' ' || linea.front() == '\t')) linea.remove_prefix(1);
    if (linea.empty()) continue;
    const std::string t = plat::Utf8AWin1252(linea);
    if (hijo) {
      if (!a.empty()) a.back().Hijos.push_back(t);  // a choice before any node is dropped
    } else {
      TNodoCondicion n;
      // Both start out equal; TitularArbol later replaces only Titulo, so lookups by Clave keep
      // working in every language.
      n.Clave = n.Titulo = t;
      a.push_back(std::move(n));
    }
  }
  return a;
}

// The argument is ignored: both kinds of placement share the same built-in tree.
std::string_view ArbolCondicionesPorDefecto(bool) { return kArbol; }

// When the mode's file cannot be read the built-in tree is used, so a tree always comes back.
TArbolCondiciones CargarArbolCondiciones(const std::filesystem::path& dir, bool avanzada) {
  std::string datos;
  const auto ruta = plat::BuscarArchivo(dir, avanzada ? "nodos2.tvw" : "nodos1.tvw");
  if (!plat::LeerArchivo(ruta, datos)) return LeerArbolCondiciones(ArbolCondicionesPorDefecto(avanzada));
  return LeerArbolCondiciones(datos);
}

// Changes captions only, and skips nodes or choices that the loaded tree lacks. The one buffer
// serves every translation, so each result has to be stored before the next call.
void TitularArbol(TArbolCondiciones& a) {
  char buffer[200];
  for (const TTitulos& t : kTitulos) {
    TNodoCondicion* n = NodoCondicion(a, t.clave);
    if (!n) continue;
    // The caption's default is the key itself.
    n->Titulo = Traducir(t.tituloNodo, t.clave, buffer);
    for (int k = 0; k < 4 && k < static_cast<int>(n->Hijos.size()); ++k)
      if (t.hijos[k]) n->Hijos[k] = Traducir(t.hijos[k], t.defectos[k], buffer);
  }
}

// The icons of PonderacionAlta begin at 3, so its choice 2 shows icon 5; elsewhere icon and choice
// have the same number.
int ImagenHijo(const TNodoCondicion& n, int hijo) {
  return Es(n, C::PonderacionAlta) ? hijo + 3 : hijo;
}

void MarcarHijo(TNodoCondicion& n, int hijo) {
  if (hijo < 0 || hijo >= static_cast<int>(n.Hijos.size())) return;
  n.Marcado = hijo;
  n.Imagen = n.ImagenSel = ImagenHijo(n, hijo);
}

// Marks in each node the choice that matches the current settings; values that match no choice
// leave the node unmarked.
void AjustesAArbol(TArbolCondiciones& a) {
  const TConfGenerar& c = ConfGenerar;
  for (TNodoCondicion& n : a) {
    auto mismo = [&](int h) { Poner(n, h, h, h); };
    if (Es(n, C::Ponderacion)) {
      // The sum gives the choice: 0 + 0 is No, 1 + 0 is Si and 1 + 1 is Obligatoria. Preferencias
      // works the same way.
      mismo(c.PonderacionDesde + c.PonderacionHasta);
    } else if (Es(n, C::Preferencias)) {
      mismo(c.PreferenciasDesde + c.PreferenciasHasta);
    } else if (Es(n, C::Alternancia)) {
      // Levels go up to 3 here, so the pair is compared as a whole instead of adding it up.
      const int d = c.AlternanciaDesde, h = c.AlternanciaHasta;
      int hijo = -1;
      if (d == 0 && h == 0) hijo = 0;
      else if (d == 2 && h == 0) hijo = 1;
      else if (d == 2 && h == 2) hijo = 2;
      else if (d == 3 && h == 3) hijo = 3;
      Poner(n, hijo, hijo, d + h);
    } else if (Es(n, C::Contiguidad)) {
      // Pairs outside these three, such as the 2 and 1 that ArbolAAjustes can set, unmark the
      // node; ArbolAAjustes then skips it and the pair survives.
      const int d = c.ContiguidadDesde, h = c.ContiguidadHasta;
      int hijo = -1;
      if (d == 0 && h == 0) hijo = 0;
      else if (d == 2 && h == 0) hijo = 1;
      else if (d == 2 && h == 2) hijo = 2;
      mismo(hijo);
    } else if (Es(n, C::Prohibiciones)) {
      mismo(c.Prohibiciones);
    } else if (Es(n, C::MostrarCambios)) {
      mismo(c.MostrarCambios);
    } else if (Es(n, C::MitadHora)) {
      mismo(SesionesMitadHora);
    } else if (Es(n, C::EdificioCortes)) {
      mismo(c.CambioEdificioSoloCortes);
    } else if (Es(n, C::MinimoSesiones)) {
      mismo(c.MinimoSesionesProf);
    } else if (Es(n, C::PonderacionAlta)) {
      // strchr also finds the terminating zero, so the *p test is what rejects a zero character.
      const char* p = std::strchr("?PFA", c.PosicionPonderacionAlta);
      const int hijo = p && *p ? static_cast<int>(p - "?PFA") : -1;
      Poner(n, hijo, hijo + 3, hijo + 3);
    }
  }
}

// Turns marks into settings, mostly as from/to levels that ColocarClasico walks downwards,
// relaxing the condition one level at a time. Settings whose node is missing or has an unusable
// mark keep their value. The tree is not const because the half-hour node may be reset at the end.
void ArbolAAjustes(TArbolCondiciones& a) {
  TConfGenerar& c = ConfGenerar;
  for (TNodoCondicion& n : a) {
    const int k = Elegido(n);
    // Review mode 2 overrides the tree, and is tested before the mark so that it also applies to
    // an unmarked node. The ladder then tries level 2 and level 1 but never 0.
    if (Es(n, C::Contiguidad) && c.Repaso == 2) {
      c.ContiguidadDesde = 2;
      c.ContiguidadHasta = 1;
      continue;
    }
    if (k < 0) continue;
    if (Es(n, C::Ponderacion) || Es(n, C::Preferencias)) {
      if (k > 2) continue;
      // Choice 1 gives 1 down to 0, so the ladder first tries with the condition and then without
      // it; choice 2 gives 1 and 1, which never drops it.
      const int8_t desde = I8(k > 0 ? 1 : 0), hasta = I8(k == 2 ? 1 : 0);
      if (Es(n, C::Ponderacion)) {
        c.PonderacionDesde = desde;
        c.PonderacionHasta = hasta;
      } else {
        c.PreferenciasDesde = desde;
        c.PreferenciasHasta = hasta;
      }
    } else if (Es(n, C::Alternancia)) {
      // From and to level by choice: 2 down to 0 can be relaxed completely, while 2, 2 and 3, 3
      // hold their level throughout.
      static constexpr int8_t niveles[4][2] = {{0, 0}, {2, 0}, {2, 2}, {3, 3}};
      if (k > 3) continue;
      c.AlternanciaDesde = niveles[k][0];
      c.AlternanciaHasta = niveles[k][1];
    } else if (Es(n, C::Contiguidad)) {
      if (k == 0) {
        c.ContiguidadDesde = 0;
        c.ContiguidadHasta = 0;
      } else if (k == 1) {
        c.ContiguidadDesde = 2;
        // In a mode whose name contains "Mover" the ladder stops at level 1 instead of giving the
        // condition up.
        c.ContiguidadHasta = I8(ModoGenerar.find("Mover") != std::string::npos ? 1 : 0);
      } else if (k == 2) {
        c.ContiguidadDesde = 2;
        c.ContiguidadHasta = 2;
      }
    } else if (k <= 1 && Es(n, C::Prohibiciones)) {
      c.Prohibiciones = I8(k);
    } else if (k <= 1 && Es(n, C::MostrarCambios)) {
      c.MostrarCambios = I8(k);
    } else if (k <= 1 && Es(n, C::MitadHora)) {
      SesionesMitadHora = k;
    } else if (k <= 1 && Es(n, C::EdificioCortes)) {
      c.CambioEdificioSoloCortes = I8(k);
    } else if (k <= 1 && Es(n, C::MinimoSesiones)) {
      c.MinimoSesionesProf = I8(k);
    } else if (k <= 3 && Es(n, C::PonderacionAlta)) {
      c.PosicionPonderacionAlta = "?PFA"[k];
    }
  }
  // Whole-hour timetables have no half-hour starts.
  if (!MediasHoras) {
    // The setting is forced even when the tree has no such node; where it has one, the mark
    // follows so that window and setting agree.
    SesionesMitadHora = 0;
    if (TNodoCondicion* n = NodoCondicion(a, C::MitadHora)) MarcarHijo(*n, 0);
  }
}

// The tree is not filled here: its marks come from AjustesAArbol.
void ControlesDeAjustes(TControlesGenerar& c) {
  c.Potencia = ConfGenerar.Potencia;
  c.Minutos = ConfGenerar.MinutosPorSesion;
  c.Combinaciones = MaxCombinaciones;
  c.Segundos = ConfGenerar.SegundosParada;
  c.Avanzada = ConfGenerar.GeneracionAvanzada != 0;
}

// Corrected minutes, combinations and the advanced flag are written back to the controls, so they
// show what will be used. Potencia is limited to 1..6 only in the setting, and review passes use 1
// whatever the control says.
void LeerConfiguracion(TControlesGenerar& c) {
  TConfGenerar& g = ConfGenerar;
  g.Potencia = I8(g.Repaso ? 1 : std::clamp(c.Potencia, 1, 6));
  // Has to come before the MostrarCambios test below, which reads the value set here.
  ArbolAAjustes(c.Arbol);
  c.Minutos = std::clamp(c.Minutos, 0, 59);
  g.MinutosPorSesion = c.Minutos;
  // 0 is the box's "Sin límite": kept, not turned into 20 behind the user.
  if (c.Combinaciones < 0 || c.Combinaciones > 200) c.Combinaciones = 20;
  MaxCombinaciones = c.Combinaciones;
  g.SegundosParada = std::max(c.Segundos, 0);
  // Showing the changes needs the advanced placement.
  if (g.MostrarCambios) c.Avanzada = true;
  g.GeneracionAvanzada = c.Avanzada ? 1 : 0;
}

// ---------------------------------------------------------------- the wizard

const TPresetAsistente& PresetAsistente(int opcion) {
  static const TPresetAsistente presets[4] = {
      {true, 1, 0, -1, 3, false, {100, 0, 0, 0, 0}, "Mínimo de huecos (100,0,0,0,0)"},
      {false, 1, 0, 0, 2, true, {100, 100, 0, 0, 0},
       "Mínimo de huecos y prohibiciones (100,100,0,0,0)"},
      {false, 0, 0, 0, 4, true, {100, 80, 50, 50, 100},
       "Mínimo de huecos intentando respetar las prohibiciones y teniendo en cuenta las "
       "preferencias con alternancia y ponderación (100,80,50,100,50)"},
      {false, 0, 0, 0, 6, true, {100, 100, 25, 25, 100},
       "Mínimo de huecos respetando las prohibiciones y teniendo en cuenta las preferencias "
       "con alternancia y ponderación (100,100,25,100,25)"},
  };
  // An option outside 0..3 takes the nearest preset instead of reading past the table.
  return presets[std::clamp(opcion, 0, 3)];
}

void AplicarPresetAsistente(TControlesGenerar& c, int opcion, bool mostrarCambios) {
  auto marcar = [&](const char* clave, int hijo) {
    if (TNodoCondicion* n = NodoCondicion(c.Arbol, clave)) MarcarHijo(*n, hijo);
  };
  c.Avanzada = opcion != ASIST_PRUEBA;
  marcar(C::MostrarCambios, mostrarCambios ? 1 : 0);
  marcar(C::PonderacionAlta, 0);
  marcar(C::MitadHora, 0);
  marcar(C::EdificioCortes, 0);
  marcar(C::MinimoSesiones, 1);
  const TPresetAsistente& p = PresetAsistente(opcion);
  // Presets without this flag leave the user's marks on these five conditions as they are.
  if (p.condicionesNo)
    for (const char* k : {C::Ponderacion, C::Alternancia, C::Contiguidad, C::Preferencias,
                          C::Prohibiciones})
      marcar(k, 0);
  c.Minutos = p.minutos;
  c.Segundos = p.segundos;
  // A negative number in the preset keeps the combinations already in the control.
  if (p.combinaciones >= 0) c.Combinaciones = p.combinaciones;
  c.Potencia = p.potencia;
  // Not final when mostrarCambios is marked: LeerConfiguracion then switches the advanced
  // placement on again.
  c.Avanzada = p.avanzada;
}

// ---------------------------------------------------------------- weight rows

namespace {

using plat::dbase::TTable;

// The stored columns in PesosConfGen order.
constexpr const char* kColumnas[NUM_PESOS] = {"HUECOS", "PROHIB", "PREFER", "PONDER", "ALTER"};

bool EnFila(TTable& t) { return t.Active() && !t.IsEmpty() && !t.Eof(); }

}  // namespace

// On false PesosConfGen keeps its previous weights.
bool LeerPesosFila(TTable& t) {
  if (!t.Active() || t.IsEmpty() || t.RecNo() <= 0) return false;
  for (int k = 0; k < NUM_PESOS; ++k)
    PesosConfGen[k] = static_cast<int32_t>(t.FieldByName(kColumnas[k]).AsInteger());
  return true;
}

// On success the table stays on the matching row, which SituarFilaPesos relies on; all the weights
// must be equal.
bool BuscarFilaPesos(TTable& t, const int32_t pesos[NUM_PESOS]) {
  if (!t.Active()) return false;
  t.First();
  for (; EnFila(t); t.Next()) {
    bool iguales = true;
    for (int k = 0; k < NUM_PESOS && iguales; ++k)
      iguales = t.FieldByName(kColumnas[k]).AsInteger() == pesos[k];
    if (iguales) return true;
  }
  return false;
}

void SituarFilaPesos(TTable& t, const int32_t pesos[NUM_PESOS],
                     std::string_view descripcionWin1252) {
  // A closed table would make the search below answer false and lead to a duplicate row, so it is
  // opened first.
  if (!t.Active()) t.Open();
  // Only the weights identify a row: an existing one is reused even if its description differs.
  if (BuscarFilaPesos(t, pesos)) return;
  t.Append();
  plat::dbase::TField& d = t.FieldByName("DESCRIP");
  // Cutting by bytes cannot split a character, as Windows-1252 uses one byte for each.
  d.SetAsString(descripcionWin1252.substr(0, static_cast<std::size_t>(std::max(d.Size(), 0))));
  for (int k = 0; k < NUM_PESOS; ++k) t.FieldByName(kColumnas[k]).SetAsInteger(pesos[k]);
  t.Post();
}

// ---------------------------------------------------------------- group order

int32_t OrdenGrupos[MaxGrupos];
// Entries of OrdenGrupos in use; RellenarOrdenGrupos sets the ones after them to -1.
int32_t NumOrdenGrupos = 0;

// Takes the ids in the order the table delivers its rows, so a different sorting gives a different
// list. A closed table leaves the list empty.
void RellenarOrdenGrupos(TTable& grupos) {
  std::fill(std::begin(OrdenGrupos), std::end(OrdenGrupos), -1);
  NumOrdenGrupos = 0;
  if (!grupos.Active()) return;
  const plat::dbase::TBookmark marca = grupos.GetBookmark();
  for (grupos.First(); !grupos.Eof() && !grupos.IsEmpty(); grupos.Next()) {
    const long id = grupos.FieldByName("ID").AsInteger();
    // Unusable ids are skipped without leaving a gap; the check on the count protects the array
    // should ids repeat.
    if (id >= 0 && id < MaxGrupos && NumOrdenGrupos < MaxGrupos) OrdenGrupos[NumOrdenGrupos++] = static_cast<int32_t>(id);
  }
  // Puts the table back on the row it was on before the walk.
  grupos.GotoBookmark(marca);
}
