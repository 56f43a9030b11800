// The frame's spine without its window: creation in either direction, the
// commit of a tab, the complete reload and check, the renumbering, the sort
// buttons and the reading of rows the user posted.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "checks/Error.h"
#include "checks/ErrorComun.h"
#include "dataentry/Comun.h"
#include "dataentry/Conexiones.h"
#include "dataentry/Nucleo.h"
#include "dataentry/Renombrar.h"
#include "model/K.h"
#include "model/MarcasCambiadas.h"
#include "platform/ui/Ui.h"
#include "storage/Archivo.h"
#include "storage/modulo.h"

using plat::dbase::TControlesDesactivados;
using plat::dbase::TDataSetState;

namespace {

void Trabajando(bool si) {
  plat::ui().TextoEstado(
      0, si ? plat::Win1252AUtf8(Traducir("STrabajando", " - Trabajando . . .")) : std::string());
}

// TablaAsig closed and opened again after the structure view's pending edit.
void ReabrirAsig() {
  if (!datos::PostearPendiente(DataMod->TablaAsigEstruct)) return;
  DataMod->TablaAsig.Close();
  DataMod->TablaAsig.Open();
}

bool NomAsigLibre(int32_t k) { return NomAsig[k].Id == NINGUNO; }
bool ConciertoLibre(int32_t k) { return Conciertos[k].Id == NINGUNO; }
bool ProfLibre(int32_t k) { return Profes[k].Id == NINGUNO; }
bool GrupLibre(int32_t k) { return Grupos[k].Id == NINGUNO; }
bool AulaLibre(int32_t k) { return Aulas[k].Id == NINGUNO; }
bool LineaLibre(int32_t k) { return LineasAsig[k].Id == NINGUNO; }
bool AsigProfLibre(int32_t k) { return FilasAsigProf[k].Id == NINGUNO; }
bool DepartLibre(int32_t k) { return LineasDepart[k].Id == NINGUNO; }

// The abbreviation slot k holds before the row is read into it; empty for
// a free slot (a new row renames nothing).
template <typename T>
std::string AbrevAnterior(const T* arr, int32_t k, int capacidad) {
  if (!arr || k < 0 || k >= capacidad || arr[k].Id == NINGUNO) return {};
  return std::string(plat::TextoCampo(arr[k].Abrev));
}

// The last failure to fill the tables told: an open that meets it again
// does not say it twice.
std::string avisoSinHorario;

// The subject names and the concert types into the model, first of every
// load: each from its own table.
void LeerNombresYConciertos(TNucleoDatos& n) {
  n.TablaActual = &DataMod->TablaNomAsg;
  n.TablaEntidad = nullptr;
  n.LeerTodasNomAsig();
  n.TablaActual = &DataMod->TablaConcierto;
  n.LeerConciertos();
}

}  // namespace

// ------------------------------------------------------------ creation

void TNucleoDatos::Crear(bool desdeTablas) {
  if (!DataMod) return;
  DataMod->RellenandoTablas = 0;
  DataMod->CargandoDepart = 0;
  DataMod->Sincronizando = 0;
  TablaActual = nullptr;
  TablaEntidad = nullptr;
  MarcoDatosListo = 0;
  plat::CursorEspera espera;
  Trabajando(true);
  try {
    // The departments and the free texts' lines are not written by the
    // writers below: a reset of the working tables (the general parameters
    // accepted) must not leave them empty.
    if (!desdeTablas) CompletarTablasDepartYTextos();
    for (TTable* t : {&DataMod->TablaAsigProf, &DataMod->TablaConex, &DataMod->TablaDepart,
                      &DataMod->TablaConcierto})
      datos::Abrir(*t);
    DatosSinComprobar = LineasModificadas = 1;
    CodigoConexActual = "001";
    datos::Abrir(DataMod->TablaAsig);
    DataMod->TablaAsig.SetFiltered(false);
    DataMod->TablaAsig.SetFilter("");
    DataMod->TablaAsig.Close();

    if (desdeTablas) {
      // What an import left in them is the timetable to read.
      DataMod->TablasConHorario = true;
      for (TTable* t : {&DataMod->TablaNomAsg, &DataMod->TablaNomAsgList, &DataMod->TablaProf,
                        &DataMod->TablaProfList, &DataMod->TablaGrup, &DataMod->TablaGrupList,
                        &DataMod->TablaAula, &DataMod->TablaAulaList, &DataMod->TablaAsig,
                        &DataMod->TablaAsigEstruct, &DataMod->TablaAsigDepart,
                        &DataMod->TablaConcierto})
        datos::Abrir(*t);
      LeerNombresYConciertos(*this);
      TTable& vista = DataMod->TablaAsigEstruct;
      vista.SetFiltered(false);
      datos::Abrir(vista);
      TablaActual = &vista;
      TablaEntidad = &DataMod->TablaProf;
      LeerTodosProf();
      ConciliarDepartamentos();
      TablaEntidad = &DataMod->TablaGrup;
      LeerTodosGrup();
      TablaEntidad = &DataMod->TablaAula;
      LeerTodasAula();
      TablaEntidad = nullptr;
      LeerTodasAsig();
      ClavesPendientes = 1;
      AsignaClaves();
      // The activities are known only once the lines are resolved.
      LeerTodasNomAsig();
      LeerTodasAsig();
      ClavesPendientes = 1;
      AsignaClaves();
      GrabarAsig();
    } else {
      GrabarNomAsig();
      GrabarProf();
      GrabarGrup();
      GrabarAula();
      GrabarConex();
      GrabarAsig();
      GrabarAsigProf();
      GrabarAsigDepart();
      GrabarConciertos();
      DataMod->TablasConHorario = true;
      avisoSinHorario.clear();
    }
  } catch (const plat::dbase::EDatabaseError& e) {
    if (desdeTablas) {
      Mensaje(plat::Utf8AWin1252(e.what()), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
    } else {
      // Half filled, the tables must never be read back: the timetable stays
      // in memory as it was read, and the tabs stop offering them. The same
      // failure at the next open is not told again.
      DataMod->TablasConHorario = false;
      const std::string texto =
          plat::Formatear(Traducir("STablasSinHorario",
                                   "No se han podido llenar las tablas de trabajo de la carpeta del programa %s "
                                   "con los datos del horario (%s)."),
                          {plat::Utf8AWin1252(DataMod->DirPrograma().string()), plat::Utf8AWin1252(e.what())}) +
          "\n" +
          Traducir("STablasSinHorario2",
                   "El horario sigue en memoria tal como se leyó: se puede generar y salvar, pero las pestañas "
                   "de datos no lo muestran ni lo cambian hasta que se vuelva a abrir.");
      if (texto != avisoSinHorario) Mensaje(texto, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
      avisoSinHorario = texto;
      TablasSinHorario();
    }
  }
  ::VaciarTablaErrores();
  AjustarPanelesMain();
  Trabajando(false);
  PestanaActual = TPestana::NomAsg;
  TablaActual = &DataMod->TablaNomAsg;
  TablaEntidad = nullptr;
  datos::Abrir(DataMod->TablaNomAsg);
  // The lessons of the timetable just made, opened or imported stand under
  // these marks by the user's choice.
  AnotarMarcas();
  MarcoDatosListo = 1;
}

// ------------------------------------------------------------ leaving a tab

bool TNucleoDatos::LeerNotas() {
  if (!NotasDatos || !notasTecleadas_) return false;
  notasTecleadas_ = false;
  std::memset(NotasDatos, 0, TamNotasDatos);
  const std::string t = TextoComentarios();
  std::memcpy(NotasDatos, t.data(), std::min<std::size_t>(t.size(), LargoNotasDatos));
  return true;
}

void TNucleoDatos::MostrarNotas() {
  // What was typed and not yet kept is kept before the memo shows the model.
  LeerNotas();
  std::string t = NotasDatos ? std::string(plat::TextoCampo(NotasDatos, TamNotasDatos)) : "";
  // A last line break leaves no empty line behind.
  if (!t.empty() && t.back() == '\n') t.pop_back();
  if (!t.empty() && t.back() == '\r') t.pop_back();
  PonerComentarios(t);
  notasTecleadas_ = false;
}

bool TNucleoDatos::GuardarPestana(TPestana p) {
  if (!DataMod) return true;
  plat::CursorEspera espera;
  const int32_t errores = HayErrores;
  TTable& asig = DataMod->TablaAsig;
  TTable& vista = DataMod->TablaAsigEstruct;
  // A refused edit stays where the user typed it: nothing is committed.
  for (TTable* t : {&asig, &vista, &DataMod->TablaNomAsg, &DataMod->TablaAsigProf,
                    &DataMod->TablaConcierto, &DataMod->TablaAsigDepart})
    if (!datos::PostearPendiente(*t)) return false;
  // The lines of an entity or connection tab: the whole table renumbered in
  // the order that tab shows, names resolved, lines checked.
  // The checks of the subject lines once renumbered: names resolved, the
  // entities of `tipo` (null none) and the lines checked.
  auto comprobarLineas = [&](const char* tipo, bool conex) {
    AsignaClaves();
    if (tipo) ComprobarEntidades(tipo, -1);
    CrearListaProfIndet();
    ComprobarAsig();
    ComprobarAsigProf();
    if (conex) GrabarConex();
  };
  auto lineas = [&](const std::string& orden, const char* tipo, bool conex) {
    ReabrirAsig();
    TablaActual = &asig;
    datos::Indice(asig, orden);
    vista.Close();
    Renumerar();
    vista.Open();
    comprobarLineas(tipo, conex);
    // The tab goes on showing the lines of its teacher, group, classroom or
    // connection: the commands, the panel and the next renumbering act on
    // that view, not on the row the whole table was left on.
    TablaActual = &vista;
  };
  // A table of its own tab: its pending edit posted, opened in the tab's
  // order, renumbered when asked and its names resolved.
  auto tabla = [&](TTable& t, const std::string& orden, bool renumerar) {
    datos::PostearPendiente(t);
    TablaActual = &t;
    datos::Abrir(t);
    datos::Indice(t, orden);
    if (renumerar) Renumerar();
    AsignaClaves();
  };
  try {
    switch (p) {
      case TPestana::NomAsg:
        tabla(DataMod->TablaNomAsg, OrdenNomAsg, true);
        ComprobarNomAsig();
        break;
      case TPestana::Profes: lineas(OrdenEstructProf, "Prof", true); break;
      case TPestana::Grupos: lineas(OrdenEstructGrup, "Grup", true); break;
      case TPestana::Aulas: lineas(OrdenEstructAula, "Aula", false); break;
      case TPestana::PGA:
        GrabarAsig();
        TablaActual = &asig;
        datos::Indice(asig, OrdenAsig);
        Renumerar();
        comprobarLineas(nullptr, true);
        break;
      case TPestana::Depart:
        LeerLineasDepart();
        TablaActual = &DataMod->TablaAsigDepart;
        datos::Indice(*TablaActual, OrdenAsigDepart);
        Renumerar();
        break;
      case TPestana::Asig:
        datos::Abrir(asig);
        TablaActual = &asig;
        datos::Indice(asig, OrdenAsig);
        datos::PostearPendiente(vista);
        vista.Close();
        Renumerar();
        vista.Open();
        comprobarLineas(nullptr, true);
        break;
      case TPestana::AsigProf:
        tabla(DataMod->TablaAsigProf, OrdenAsigProf, true);
        ComprobarAsigProf();
        break;
      case TPestana::Conex: lineas(OrdenConex, nullptr, false); break;
      case TPestana::Coment: LeerNotas(); break;
      case TPestana::Concierto:
        tabla(DataMod->TablaConcierto, "CODCONC", false);
        ComprobarConciertos();
        break;
      case TPestana::ResPref:
      case TPestana::Ninguna: break;
    }
  } catch (const plat::dbase::EDatabaseError& e) {
    Mensaje(plat::Utf8AWin1252(e.what()), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
  }
  if (HayErrores == 0) {
    DatosSinComprobar = 0;
    DatosModificados = 1;
  }
  if (LineasModificadas || DatosSinComprobar) SesionesAlDia = 0;
  LineasModificadas = 0;
  RepintarErrores();
  if (HayErrores != errores) AjustarPanelesMain();
  return true;
}

// ------------------------------------------------------------ the complete check and reload

int32_t TNucleoDatos::ComprobarErrores() {
  // A check started from inside another (through a focus or cursor event)
  // answers what the running one will find.
  static bool enCurso = false;
  if (enCurso) return HayErrores;
  struct TEnCurso {
    TEnCurso() { enCurso = true; }
    ~TEnCurso() { enCurso = false; }
  } guarda;
  plat::CursorEspera espera;
  const int32_t antes = HayErrores;
  ::VaciarTablaErrores();
  int32_t algun = 0;
  const auto tras = [&algun] { algun |= HayErrores ? 1 : 0; };
  ComprobarNomAsig();
  tras();
  ComprobarEntidades("Prof", -1);
  tras();
  ComprobarEntidades("Grup", -1);
  tras();
  ComprobarEntidades("Aula", -1);
  tras();
  ComprobarAsig();
  tras();
  AsignaClaves();
  CrearListaProfIndet();
  ComprobarAsigProf();
  tras();
  ComprobarMarcosHorarios();
  tras();
  HayErrores = algun;
  if (HayErrores) {
    AjustarPanelesMain();
  } else {
    DatosSinComprobar = 0;
    DatosModificados = 1;
    // The errors mended: the timetable gets its height back.
    if (antes) AjustarPanelesMain();
  }
  RepintarErrores();
  return HayErrores;
}

void TNucleoDatos::TablasAMemoria() {
  if (!DataMod) return;
  plat::CursorEspera espera;
  TTable* actual = TablaActual;
  TTable* entidad = TablaEntidad;
  // The reading walks the teachers, groups and classrooms and unfilters the
  // lines' view: the tab on show gets its one, its lines and the line the
  // user is on back, or the commands and the panel act on another's line.
  TTable& lineas = DataMod->TablaAsigEstruct;
  const bool filtradas = lineas.Filtered();
  const std::string filtro = lineas.Filter();
  const int32_t linea = lineas.Active() && !lineas.IsEmpty() && lineas.State() == TDataSetState::dsBrowse
                            ? IdDeFila(lineas)
                            : -1;
  struct TEntidadGuardada {
    TTable* t;
    bool filtrada;
    std::unique_ptr<plat::dbase::TPosicionGuardada> fila;
  };
  std::vector<TEntidadGuardada> entidades;
  for (TTable* t : {&DataMod->TablaProf, &DataMod->TablaGrup, &DataMod->TablaAula})
    if (t->Active())
      entidades.push_back({t, t->Filtered(), std::make_unique<plat::dbase::TPosicionGuardada>(*t)});
  try {
    LeerNombresYConciertos(*this);
    TTable& vista = DataMod->TablaAsigEstruct;
    for (TTable* ent : {&DataMod->TablaProf, &DataMod->TablaGrup, &DataMod->TablaAula}) {
      vista.SetFiltered(false);
      datos::Abrir(vista);
      TablaActual = &vista;
      TablaEntidad = ent;
      ent->SetFiltered(false);
      if (ent == &DataMod->TablaProf)
        LeerTodosProf();
      else if (ent == &DataMod->TablaGrup)
        LeerTodosGrup();
      else
        LeerTodasAula();
    }
    datos::Abrir(DataMod->TablaAsig);
    TablaEntidad = nullptr;
    LeerTodasAsig();
    LeerTodasAsigProf();
    TablaActual = &DataMod->TablaAsigDepart;
    TablaEntidad = &DataMod->TablaDepart;
    LeerLineasDepart();
    LeerNotas();
  } catch (const plat::dbase::EDatabaseError& e) {
    Mensaje(plat::Utf8AWin1252(e.what()), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
  }
  TablaActual = actual;
  TablaEntidad = entidad;
  // A table's filter set again sends it to its first row: first the
  // filter, then the row.
  for (TEntidadGuardada& e : entidades) {
    if (e.t->Active() && e.t->Filtered() != e.filtrada) e.t->SetFiltered(e.filtrada);
    e.fila.reset();
  }
  if (!lineas.Active()) return;
  lineas.SetFiltered(false);
  lineas.SetFilter(filtro);
  lineas.SetFiltered(filtradas);
  if (linea < 0 || lineas.IsEmpty()) return;
  TControlesDesactivados controles(lineas);
  for (lineas.First(); !lineas.Eof(); lineas.Next())
    if (IdDeFila(lineas) == linea) return;
  lineas.First();
}

// ------------------------------------------------------------ renumbering

void TNucleoDatos::Renumerar() {
  if (!TablaActual || !TablaActual->Active()) return;
  TTable& t = *TablaActual;
  plat::CursorEspera espera;
  if (!datos::PostearPendiente(t)) return;
  TControlesDesactivados controles(t);
  // N is no model data: nothing reads the rows while they are renumbered.
  TEscribiendoTablas guarda;
  datos::TMascarasApartadas mascaras(t);
  // A subject line's number is its place in the whole list, whatever part
  // of it a filter or a teacher's, group's or classroom's view shows: the
  // lines hidden keep numbers of their own, and a save, which sorts lines
  // of one key by their numbers, keeps them where the user saw them.
  const bool todas = DataMod && (&t == &DataMod->TablaAsig || &t == &DataMod->TablaAsigEstruct) &&
                     t.Filtered();
  if (todas) t.SetFiltered(false);
  // The order as it stands, taken before any number changes it; rows of
  // one key keep the order of their numbers.
  const std::vector<plat::dbase::TBookmark> orden = comprobar::FilasEnOrden(t);
  const bool n2 = t.FindField("N2") != nullptr;
  long n = 0;
  for (const plat::dbase::TBookmark& b : orden) {
    if (!t.GotoBookmark(b)) continue;
    ++n;
    // A row already numbered so is left as it is.
    if (datos::Numero(t, "N") == n && (!n2 || datos::Numero(t, "N2") == n)) continue;
    t.Edit();
    if (n2) datos::PonerNumero(t, "N2", n);
    datos::PonerNumero(t, "N", n);
    datos::PostearPendiente(t);
  }
  if (todas) t.SetFiltered(true);
  datos::Indice(t, "N");
  t.First();
}

// ------------------------------------------------------------ sort buttons

void TNucleoDatos::OrdenarEntidad(TPestana tipo, const std::string& indice) {
  if (!DataMod) return;
  TTable *t = nullptr, *lista = nullptr, *temp = nullptr;
  switch (tipo) {
    case TPestana::Profes:
      t = &DataMod->TablaProf, lista = &DataMod->TablaProfList, temp = &DataMod->TablaProfTemp;
      break;
    case TPestana::Grupos:
      t = &DataMod->TablaGrup, lista = &DataMod->TablaGrupList, temp = &DataMod->TablaGrupTemp;
      break;
    case TPestana::Aulas:
      t = &DataMod->TablaAula, lista = &DataMod->TablaAulaList, temp = &DataMod->TablaAulaTemp;
      break;
    default: return;
  }
  DataMod->Sincronizando = 1;
  for (TTable* x : {t, lista, temp}) {
    if (!datos::PostearPendiente(*x)) {
      DataMod->Sincronizando = 0;
      return;
    }
    try {
      x->SetIndexName(indice);
    } catch (const plat::dbase::EDatabaseError&) {
    }
  }
  DataMod->Sincronizando = 0;
  ::VaciarTablaErrores();
  if (tipo == TPestana::Profes)
    LeerTodosProf();
  else if (tipo == TPestana::Grupos)
    LeerTodosGrup();
  else
    LeerTodasAula();
  AjustarPanelesMain();
}

// ------------------------------------------------------------ rows the user posted

void TNucleoDatos::FilaEditada(TTable& t) {
  if (!DataMod || EscribiendoTablas() || DataMod->CargandoDepart || DataMod->AltaEnCurso >= 0 ||
      !datos::TablasLegibles())
    return;
  if (!t.Active() || t.State() != TDataSetState::dsBrowse) return;
  const bool lineas = &t == &DataMod->TablaAsig;
  if (lineas || &t == &DataMod->TablaAsigEstruct) {
    // A line the filter no longer shows once posted (a teacher typed under
    // a teacher's filter) has left the view: it is read where it stands, or
    // the line would keep what it held and the typed value go unchecked.
    const plat::dbase::TBookmark posteada = t.UltimoPosteado();
    if (!t.VeTodas() && posteada.id != 0 && t.GetBookmark() != posteada) {
      TTable otra;
      otra.DatabaseName = t.DatabaseName;
      otra.TableName = t.TableName;
      try {
        otra.Open();
        if (otra.GotoBookmark(posteada)) LineaEditada(otra, lineas);
        otra.Close();
      } catch (const plat::dbase::EDatabaseError&) {
      }
      return;
    }
  }
  if (t.IsEmpty()) return;
  const int32_t id = IdDeFila(t);
  DatosModificados = 1;
  DatosSinComprobar = 1;
  // A name row: read into its slot, and the abbreviation it had renamed
  // wherever it is used.
  const auto nombre = [&](const auto* arr, int capacidad, bool (*libre)(int32_t),
                          void (TNucleoDatos::*leer)(int32_t), TTipoNombre tipo) {
    const int32_t k = SlotPropio(t, id, capacidad, libre);
    const std::string viejo = AbrevAnterior(arr, k, capacidad);
    if (k >= 0) (this->*leer)(k);
    ClavesPendientes = 1;
    Renombrar(tipo, k, viejo);
  };
  if (&t == &DataMod->TablaNomAsg) {
    nombre(NomAsig, MaxNomAsig, NomAsigLibre, &TNucleoDatos::LeerNomAsig, TTipoNombre::NomAsig);
  } else if (&t == &DataMod->TablaConcierto) {
    const int32_t k = SlotPropio(t, id, MaxConciertos, ConciertoLibre);
    if (k >= 0) LeerConcierto(k);
  } else if (&t == &DataMod->TablaProf) {
    nombre(Profes, MaxProfes, ProfLibre, &TNucleoDatos::LeerProf, TTipoNombre::Prof);
  } else if (&t == &DataMod->TablaGrup) {
    nombre(Grupos, MaxGrupos, GrupLibre, &TNucleoDatos::LeerGrup, TTipoNombre::Grup);
  } else if (&t == &DataMod->TablaAula) {
    nombre(Aulas, MaxAulas, AulaLibre, &TNucleoDatos::LeerAula, TTipoNombre::Aula);
  } else if (lineas || &t == &DataMod->TablaAsigEstruct) {
    LineaEditada(t, lineas);
  } else if (&t == &DataMod->TablaAsigProf) {
    LineasModificadas = 1;
    const int32_t k = SlotPropio(t, id, MaxAsigProf, AsigProfLibre);
    if (k >= 0) LeerAsigProf(k);
  } else if (&t == &DataMod->TablaAsigDepart) {
    LineasModificadas = 1;
    const int32_t k = SlotPropio(t, id, MaxLineasDepart, DepartLibre);
    if (k >= 0) LeerAsigDepart(k);
  }
}

// A subject line posted in `t`, on its row; `lineas` when `t` is the lines
// tab's own table, which lays the line's connection out afresh.
void TNucleoDatos::LineaEditada(TTable& t, bool lineas) {
  const int32_t id = IdDeFila(t);
  DatosModificados = 1;
  DatosSinComprobar = 1;
  LineasModificadas = 1;
  const int32_t k = SlotPropio(t, id, MaxLineas, LineaLibre);
  if (k < 0) return;
  TTable* actual = TablaActual;
  TablaActual = &t;
  LeerAsig(k);
  TablaActual = actual;
  // Only the subject-line tab lays the connection out afresh; the other
  // tabs keep its arrangement and the distribution window follows it.
  const int32_t n = RehacerConexionDeLinea(t, k, lineas);
  if (n >= 0 && !lineas) ConexionRehecha(n);
}
