// Record events of the working tables: a new row reserves a model slot and
// gets its defaults, a deleted row frees its slot, and a deleted name leaves
// every subject line, assignment and session that used it.
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "model/K.h"
#include "model/Regenerar.h"
#include "platform/dbase/Dbase.h"
#include "platform/ui/Ui.h"
#include "storage/modulo.h"

using plat::dbase::Abort;
using plat::dbase::CitarFiltro;
using plat::dbase::TControlesDesactivados;
using plat::dbase::TDataSetState;
using plat::dbase::TValor;

namespace {

// First record whose id is free, or -1 (also when the array is not there).
template <class T>
int32_t PrimerLibre(const T* registros, int capacidad) {
  for (int i = 0; registros && i < capacidad; ++i)
    if (registros[i].Id == NINGUNO) return i;
  return -1;
}

// Highest record in use + 1.
template <class T>
int32_t Recontar(const T* registros, int capacidad) {
  for (int i = capacidad - 1; i >= 0; --i)
    if (registros[i].Id != NINGUNO) return i + 1;
  return 0;
}

// The free record a new row takes; when there is none the table goes back
// to its first row and the answer is -1.
template <class T>
int32_t HuecoParaFila(TTable& t, const T* registros, int capacidad) {
  const int32_t slot = PrimerLibre(registros, capacidad);
  if (slot < 0) t.First();
  return slot;
}

void MarcarCambios() { CambiosPestana = CambiosSinValidar = 1; }

// Sets AltaEnCurso for the running handler and clears it however it ends.
struct TFinAlta {
  TFinAlta(int32_t& a, int32_t valor) : alta(a) { alta = valor; }
  ~TFinAlta() { alta = -1; }
  TFinAlta(const TFinAlta&) = delete;
  TFinAlta& operator=(const TFinAlta&) = delete;
  int32_t& alta;
};

// The table in the order of its numbers. One already in it is left alone:
// changing the index posts the row being added, and a new line nobody
// typed into would then be stored.
void OrdenPorNumero(TTable& t) {
  if (plat::CompararSinMayusculas(t.IndexName(), "N") != 0) t.SetIndexName("N");
}

// A new row's order number and the model record it stands for.
void NumerarFila(TTable& t, int32_t n, int32_t slot) {
  t.FieldByName("N").SetAsInteger(n);
  t.FieldByName("ID").SetAsInteger(slot);
}

// The colours, weight and fill style every new subject name starts with.
void DefectosAsignatura(TTable& t, int32_t n) {
  t.FieldByName("POND").SetAsInteger(1);
  t.FieldByName("COLORFONDO").SetAsString(std::to_string(ColorIndice(n)));
  t.FieldByName("ESTILOFOND").SetAsInteger(4);
  t.FieldByName("COLORFUENT").SetAsString("0");
}

// The row's ID, or -1 when it is blank.
int32_t IdFila(TTable& t) {
  plat::dbase::TField& f = t.FieldByName("ID");
  if (f.IsNull()) return -1;
  const long v = f.AsInteger();
  return v < -1 || v > NINGUNO ? -1 : static_cast<int32_t>(v);
}

bool EnRango(int32_t id, int capacidad) { return id >= 0 && id < capacidad; }

// A department line as its new-record event leaves it: placeholder or
// no-subject mark, and nothing the user types (the number, slot, mark,
// department and the totals' THORAS are the program's).
bool LineaDepartSinTocar(TTable& t) {
  const std::string asig = t.FieldByName("ASIG").AsString();
  if (asig != "." && asig != "-") return false;
  for (int i = 0; i < t.FieldCount(); ++i) {
    plat::dbase::TField& f = t.Fields(i);
    const std::string n = f.FieldName();
    if (n == "N" || n == "N2" || n == "ID" || n == "MARCA" || n == "DEPART" || n == "ASIG" ||
        n == "THORAS")
      continue;
    std::string v = f.AsString();
    while (!v.empty() && v.back() == ' ') v.pop_back();
    if (!v.empty() && v != "0" && v != "F") return false;
  }
  return true;
}

// Text of a field of the current row of another table ("" when it has none).
std::string CampoActual(TTable& t, const char* campo) {
  if (!t.Active() || t.IsEmpty()) return {};
  return t.FieldByName(campo).AsString();
}

// Frees the model record of the row being deleted (zeroed, its ids cleared
// by `vaciar`) and recounts the records in use.
template <class T, class Vaciar>
void LiberarFila(TTable& t, T* registros, int capacidad, int32_t& cuenta, Vaciar vaciar) {
  const int32_t id = IdFila(t);
  if (registros && EnRango(id, capacidad)) {
    T& r = registros[id];
    std::memset(&r, 0, sizeof r);
    r.Id = NINGUNO;
    vaciar(r);
    cuenta = Recontar(registros, capacidad);
  }
  MarcarCambios();
}

// Only a row being inserted into a template table is checked for a stored key.
bool Insertando(TTable& t) { return t.Active() && t.State() == TDataSetState::dsInsert; }

std::string Recortado(std::string s) {
  const auto blanco = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blanco(s.back())) s.pop_back();
  std::size_t p = 0;
  while (p < s.size() && blanco(s[p])) ++p;
  return s.substr(p);
}

void LiberarEntidad(TEntidad& e) {
  int32_t* ocup = Ocupacion(&e);
  const int capas = CapasOcupacion(&e);
  std::memset(&e, 0, sizeof e);
  e.Id = NINGUNO;
  std::memset(e.Marcas, '.', sizeof e.Marcas);
  if (ocup)
    for (int k = 0; k < capas * PosicionesSemana; ++k) ocup[k] = VACIO;
}

// The teachers (0), groups (1) or classrooms (2): their array, its
// capacity and the count in use.
TEntidad* Entidades(int tipo) { return tipo == 0 ? Profes : (tipo == 1 ? Grupos : Aulas); }
int CapacidadEntidades(int tipo) {
  return tipo == 0 ? MaxProfes : (tipo == 1 ? MaxGrupos : MaxAulas);
}
int32_t& CuentaEntidades(int tipo) {
  return tipo == 0 ? NumProfes : (tipo == 1 ? NumGrupos : NumAulas);
}

int32_t UltimaSesionValida() { return UltimaSesion < MaxSesiones ? UltimaSesion : MaxSesiones - 1; }

// The session fields that name a teacher, a group or a classroom, in the
// order they are tested and cleared.
std::vector<int32_t*> CamposSesion(TSesion& s, int tipo) {
  switch (tipo) {
    case 0: return {&s.Prof, &s.ProfElegido, &s.ProfElegidoPrevio, &s.ProfAsignado};
    case 1: return {&s.Grupo, &s.GrupoAsignado};
    default: return {&s.Aula, &s.AulaElegida, &s.AulaElegidaPrevia, &s.AulaAsignada};
  }
}

int32_t& IdLinea(TLineaAsig& l, int tipo) {
  return tipo == 0 ? l.IdProf : (tipo == 1 ? l.IdGrupo : l.IdAula);
}
char* TextoLinea(TLineaAsig& l, int tipo) {
  return tipo == 0 ? l.Prof : (tipo == 1 ? l.Grup : l.Aula[0]);
}

// The template tables refuse a new row whose key is stored already.
bool ClaveGuardada(const char* tabla, const char* indice, const std::string& clave,
                   const std::string& filtro = {}) {
  TTable b;
  b.DatabaseName = "TalvexPl";
  b.TableName = tabla;
  b.Open();
  if (!filtro.empty()) {
    b.SetFilter(filtro);
    b.SetFiltered(true);
  }
  b.SetIndexName(indice);
  const bool hallada = b.FindKey({TValor(clave)});
  b.Close();
  return hallada;
}

[[noreturn]] void RechazarDuplicado(const char* clave, const char* texto) {
  Mensaje(Traducir(clave, texto), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
  Abort();
}

}  // namespace

// ------------------------------------------------------------ subject names

void TDataMod::TablaNomAsgNewRecord(TTable& t) {
  if (RellenandoTablas == 1) return;
  if (NoNuevosNombres) Abort();
  const int32_t slot = HuecoParaFila(t, NomAsig, MaxNomAsig);
  if (slot < 0) return;
  TFinAlta fin{AltaEnCurso, 1};
  NuevoN = t.RecordCount() + 1;
  NumerarFila(t, NuevoN, slot);
  DefectosAsignatura(t, NuevoN);
  CambiosPestana = 1;
}

void TDataMod::TablaNomAsgBeforeDelete(TTable& t) {
  if (NoNuevosNombres) Abort();
  const int32_t id = IdFila(t);
  CambiosPestana = 1;
  if (!NomAsig || !EnRango(id, MaxNomAsig)) return;
  std::memset(&NomAsig[id], 0, sizeof(TNomAsig));
  NomAsig[id].Id = NINGUNO;
  NumNomAsig = Recontar(NomAsig, MaxNomAsig);
  for (int i = 0; i < NumLineas && i < MaxLineas; ++i) {
    TLineaAsig& l = LineasAsig[i];
    if (l.IdAsig == id) {
      plat::CopiarCampo(l.Asig, "-");
      l.IdAsig = NINGUNO;
    }
    if (l.IdActiv == id) {
      plat::CopiarCampo(l.Activ, "-");
      l.IdActiv = NINGUNO;
    }
  }
  EnlaceMarcoDatos().GrabarAsig();
  for (int i = 0; i < NumAsigProf && i < MaxAsigProf; ++i) {
    TAsigProf& f = FilasAsigProf[i];
    if (f.IdAsig == id) {
      plat::CopiarCampo(f.Asig, "-");
      f.IdAsig = NINGUNO;
    }
  }
  EnlaceMarcoDatos().GrabarAsigProf();
  if (Sesiones)
    for (int s = 0; s <= UltimaSesionValida(); ++s)
      if (Sesiones[s].Asig == id) Sesiones[s].Asig = NINGUNO;
}

// ------------------------------------------------------------ teachers, groups, classrooms

void TDataMod::NuevaEntidad(TTable& t, TipoEntidad tipo) {
  if (RellenandoTablas == 1) return;
  if (NoNuevosNombres) Abort();
  TEntidad* arr = Entidades(static_cast<int>(tipo));
  const int cap = CapacidadEntidades(static_cast<int>(tipo));
  const int32_t slot = HuecoParaFila(t, arr, t.RecordCount() < cap ? cap : 0);
  if (slot < 0) return;
  TFinAlta fin{AltaEnCurso, slot};
  int32_t maxN = 0;
  for (int i = 0; i < cap; ++i)
    if (arr[i].Id != NINGUNO && arr[i].N > maxN) maxN = arr[i].N;
  const int32_t n = maxN + 10;
  NumerarFila(t, n, slot);
  t.FieldByName("ABREV").SetAsString(std::to_string(n));
  if (tipo == TipoEntidad::Prof) {
    t.FieldByName("MAXHDIA").SetAsInteger(MaxHorasDia);
    t.FieldByName("MINHDIA").SetAsInteger(MinHorasDia);
  } else {
    t.FieldByName("MAXALUM").SetAsInteger(0);
  }
  const std::string permitido(200, '.');
  t.FieldByName("CUAD1").SetAsString(permitido);
  t.FieldByName("CUAD2").SetAsString(permitido);
  if (tipo == TipoEntidad::Grup) t.FieldByName("BANDAH").SetAsString("0");
  t.Post();
  AltaEnCurso = -1;
  MarcarCambios();
  switch (tipo) {
    case TipoEntidad::Prof: EnlaceMarcoDatos().LeerProf(slot); break;
    case TipoEntidad::Grup: EnlaceMarcoDatos().LeerGrup(slot); break;
    case TipoEntidad::Aula: EnlaceMarcoDatos().LeerAula(slot); break;
  }
  // The preferences window shows the new one's grid once the model holds
  // him: before, his abbreviation names nobody and the grid stays away.
  EnlaceMarcoDatos().ActualizarPreferencias();
}

void TDataMod::BorrarEntidad(TTable& t, TipoEntidad tipo) {
  if (NoNuevosNombres) Abort();
  const int32_t id = IdFila(t);
  if (tipo != TipoEntidad::Grup && id == INDETERMINADO && t.FieldByName("ABREV").AsString() == "*")
    Abort();
  const int k = static_cast<int>(tipo);
  TEntidad* arr = Entidades(k);
  const int cap = CapacidadEntidades(k);
  if (!arr || !EnRango(id, cap)) {
    // A row that names no model record: nothing of the model to free.
    MarcarCambios();
    return;
  }

  // Usage test, stopping at the first use.
  bool usada = false;
  for (int s = 0; Sesiones && s <= UltimaSesionValida() && !usada; ++s)
    for (int32_t* c : CamposSesion(Sesiones[s], k))
      if (*c == id) usada = true;
  for (int i = 0; i < NumLineas && i < MaxLineas && !usada; ++i)
    if (IdLinea(LineasAsig[i], k) == id) usada = true;
  if (tipo == TipoEntidad::Prof)
    for (int i = 0; i < NumAsigProf && i < MaxAsigProf && !usada; ++i)
      for (int32_t p : FilasAsigProf[i].IdProf)
        if (p == id) usada = true;

  if (usada) {
    const std::string texto = Traducir(
        "SAsigUsada",
        "Hay asignaturas que usan este nombre. Si lo borra, será eliminado de ellas. Puede "
        "cambiar la abreviatura. ¿Borrar?");
    if (Mensaje(texto, plat::Utf8AWin1252("Atención"), plat::MB_YESNO | plat::MB_ICONQUESTION) !=
        plat::IDYES)
      Abort();
  }

  LiberarEntidad(arr[id]);
  CuentaEntidades(k) = Recontar(arr, cap);
  MarcarCambios();
  if (!usada) return;

  // The lines left without it are named, so that the user can give them
  // another before they are placed without one.
  std::string sinEntidad;
  int sinEntidadN = 0;
  for (int i = 0; i < NumLineas && i < MaxLineas; ++i) {
    TLineaAsig& l = LineasAsig[i];
    if (IdLinea(l, k) != id) continue;
    TextoLinea(l, k)[0] = '\0';
    IdLinea(l, k) = NINGUNO;
    constexpr int MaxNombradas = 20;
    if (++sinEntidadN <= MaxNombradas) {
      std::string linea = std::string(plat::TextoCampo(l.Asig));
      for (const char* otro : {l.Grup, l.Prof, l.Aula[0]})
        if (*otro) linea += " " + std::string(plat::TextoCampo(otro, sizeof l.Grup));
      sinEntidad += "\n" + linea;
    } else if (sinEntidadN == MaxNombradas + 1) {
      sinEntidad += "\n...";
    }
  }
  NumLineas = Recontar(LineasAsig, MaxLineas);
  EnlaceMarcoDatos().GrabarAsig();
  if (!TablaAsigEstruct.Active() && TablaAsigEstruct.Exists()) TablaAsigEstruct.Open();
  if (tipo == TipoEntidad::Prof) {
    for (int i = 0; i < NumAsigProf && i < MaxAsigProf; ++i) {
      TAsigProf& f = FilasAsigProf[i];
      for (int p = 0; p < 10; ++p)
        if (f.IdProf[p] == id) {
          f.Prof[p][0] = '\0';
          f.IdProf[p] = NINGUNO;
        }
    }
    EnlaceMarcoDatos().GrabarAsigProf();
  }
  // What was placed before: the lessons the deletion takes out of the
  // timetable are reported as a reorganisation reports its losses.
  std::vector<char> colocadaAntes;
  for (int s = 0; Sesiones && s <= UltimaSesionValida(); ++s)
    colocadaAntes.push_back(Sesiones[s].Posicion >= 0 ? 1 : 0);
  for (int s = 0; Sesiones && s <= UltimaSesionValida(); ++s)
    for (int32_t* c : CamposSesion(Sesiones[s], k))
      if (*c == id) {
        *c = NINGUNO;
        QuitarSesion(s);
      }
  std::vector<int32_t> quitadas;
  for (int s = 0; s < static_cast<int>(colocadaAntes.size()); ++s)
    if (colocadaAntes[s] && Sesiones[s].Posicion < 0 && Sesiones[s].Linea >= 0 &&
        Sesiones[s].Linea < MaxLineas)
      quitadas.push_back(s);
  quitadas = LeccionesDe(quitadas);
  std::string aviso;
  if (sinEntidadN > 0) {
    static const char* const claves[3][2] = {
        {"SLineasSinProf", "Estas líneas se quedan sin profesor:"},
        {"SLineasSinGrupo", "Estas líneas se quedan sin grupo:"},
        {"SLineasSinAula", "Estas líneas se quedan sin aula:"}};
    aviso = Traducir(claves[k][0], claves[k][1]) + sinEntidad;
  }
  if (!quitadas.empty()) {
    SolucionModificada = 1;
    aviso = TextoQuitadas(quitadas.size()) + (aviso.empty() ? "" : "\n\n" + aviso);
  }
  if (aviso.empty()) return;
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Mensaje(aviso, TitulosMensaje[0], plat::MB_ICONWARNING);
  if (!quitadas.empty() && SesionesQuitadasRegenerar) SesionesQuitadasRegenerar(quitadas);
}

void TDataMod::TablaProfNewRecord(TTable& t) { NuevaEntidad(t, TipoEntidad::Prof); }
void TDataMod::TablaGrupNewRecord(TTable& t) { NuevaEntidad(t, TipoEntidad::Grup); }
void TDataMod::TablaAulaNewRecord(TTable& t) { NuevaEntidad(t, TipoEntidad::Aula); }
void TDataMod::TablaProfBeforeDelete(TTable& t) { BorrarEntidad(t, TipoEntidad::Prof); }
void TDataMod::TablaGrupBeforeDelete(TTable& t) { BorrarEntidad(t, TipoEntidad::Grup); }
void TDataMod::TablaAulaBeforeDelete(TTable& t) { BorrarEntidad(t, TipoEntidad::Aula); }

// ------------------------------------------------------------ subject lines

void TDataMod::NuevaLinea(TTable& t, bool vista) {
  if (RellenandoTablas == 1) return;
  std::optional<TControlesDesactivados> controles;
  if (vista) controles.emplace(t);
  const int32_t slot = HuecoParaFila(t, LineasAsig, MaxLineas);
  if (slot < 0) return;
  TFinAlta fin{AltaEnCurso, slot};
  if (!vista) NuevoN = t.RecordCount() + 1;
  NumerarFila(t, NuevoN, slot);
  t.FieldByName("ASIG").SetAsString(".");
  TEnlaceMarcoDatos& marco = EnlaceMarcoDatos();
  if (!vista) {
    // The new line lands inside the filter in force.
    const struct {
      TFiltroMarco filtro;
      const char* campo;
    } filtros[] = {{TFiltroMarco::Asig, "ASIG"},
                   {TFiltroMarco::Prof, "PROF"},
                   {TFiltroMarco::Grup, "GRUP"},
                   {TFiltroMarco::Aula, "AULA0"}};
    for (const auto& f : filtros) {
      const std::string texto = Recortado(marco.TextoFiltro(f.filtro));
      if (!texto.empty()) t.FieldByName(f.campo).SetAsString(texto);
    }
    const std::string conex = Recortado(marco.TextoFiltro(TFiltroMarco::Conex));
    int n = 0;
    const auto [resto, ec] = std::from_chars(conex.data(), conex.data() + conex.size(), n);
    // A text that is not a whole number sets nothing.
    if (!conex.empty() && ec == std::errc() && resto == conex.data() + conex.size() && n >= 1 &&
        n <= 999) {
      const bool flexible = Conexiones && Conexiones[n].Tipo != 0;
      t.FieldByName(flexible ? "NCONFLEX" : "NCON").SetAsString(std::to_string(n));
    }
    if (NuevoN > 1) OrdenPorNumero(t);
  } else {
    switch (marco.PestanaActiva()) {
      case TPestanaMarco::Profes:
        t.FieldByName("PROF").SetAsString(CampoActual(TablaProf, "ABREV"));
        break;
      case TPestanaMarco::Grupos:
        t.FieldByName("GRUP").SetAsString(CampoActual(TablaGrup, "ABREV"));
        break;
      case TPestanaMarco::Aulas: {
        const std::string aula = CampoActual(TablaAula, "ABREV");
        t.FieldByName("AULA0").SetAsString(aula);
        for (const char* c : {"AULA1", "AULA2", "AULA3", "AULA4"}) t.FieldByName(c).SetAsString("");
        if (aula == "*") t.FieldByName("AULAN").SetAsInteger(INDETERMINADO);
        break;
      }
      case TPestanaMarco::Conex: {
        const bool flexible =
            plat::CompararSinMayusculas(marco.TextoLFlex(), "flexible") == 0;
        t.FieldByName(flexible ? "NCONFLEX" : "NCON")
            .SetAsString(CampoActual(TablaConex, "ABREV"));
        break;
      }
      case TPestanaMarco::Otra: break;
    }
    // The view of a teacher, group or classroom with no lines has no order
    // to keep: changing it would store the new line before anything is
    // typed into it.
    if (!t.IsEmpty()) OrdenPorNumero(t);
  }
  MarcarCambios();
}

void TDataMod::BorrarLinea(TTable& t) {
  // The sessions of the timetable still name the slot until they are rebuilt.
  if (const int32_t id = IdFila(t); LineasAsig && EnRango(id, MaxLineas) && LineasAsig[id].Id != NINGUNO)
    LineaSuprimida(id);
  LiberarFila(t, LineasAsig, MaxLineas, NumLineas, [](TLineaAsig& l) {
    l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = NINGUNO;
    // A freed line names no activity either, so a later subject deletion
    // cannot mistake it for a user of subject 0.
    l.IdActiv = NINGUNO;
    l.NCon = l.NConFlex = l.NivelCon = NINGUNO;
    // Its marks are neutral, as a line's that never had any: a line typed
    // into the slot keeps them, and they are stored as they are.
    std::memset(l.Marcas, '.', sizeof l.Marcas);
  });
}

void TDataMod::TablaAsigNewRecord(TTable& t) { NuevaLinea(t, false); }
void TDataMod::TablaAsigEstructNewRecord(TTable& t) { NuevaLinea(t, true); }
void TDataMod::TablaAsigBeforeDelete(TTable& t) { BorrarLinea(t); }
void TDataMod::TablaAsigEstructBeforeDelete(TTable& t) { BorrarLinea(t); }

// ------------------------------------------------------------ assignments, departments, concerts

void TDataMod::TablaAsigProfNewRecord(TTable& t) {
  if (RellenandoTablas == 1) return;
  if (TablaNomAsgList.Active()) TablaNomAsgList.First();
  const int32_t slot = HuecoParaFila(t, FilasAsigProf, MaxAsigProf);
  if (slot < 0) return;
  TFinAlta fin{AltaEnCurso, slot};
  NuevoN = t.RecordCount() + 1;
  NumerarFila(t, NuevoN, slot);
  t.FieldByName("ASIG").SetAsString(".");
  MarcarCambios();
}

void TDataMod::TablaAsigProfBeforeDelete(TTable& t) {
  LiberarFila(t, FilasAsigProf, MaxAsigProf, NumAsigProf, [](TAsigProf& f) {
    f.IdAsig = NINGUNO;
    for (int32_t& p : f.IdProf) p = NINGUNO;
  });
}

// A line still untouched that was stored is the new line the user asks
// for: another one would leave it behind as an empty line.
void TDataMod::TablaAsigDepartBeforeInsert(TTable& t) {
  if (RellenandoTablas == 1 || CargandoDepart) return;
  if (t.IsEmpty()) return;
  if (LineaDepartSinTocar(t)) Abort();
}

void TDataMod::TablaAsigDepartNewRecord(TTable& t) {
  if (RellenandoTablas == 1) return;
  const int32_t slot = HuecoParaFila(t, LineasDepart, MaxLineasDepart);
  if (slot < 0) return;
  TFinAlta fin{AltaEnCurso, 1};
  if (NuevoN < 1) NuevoN = t.RecordCount() + 1;
  NumerarFila(t, NuevoN, slot);
  t.FieldByName("MARCA").SetAsBoolean(true);
  t.FieldByName("DEPART").SetAsString(CampoActual(TablaDepart, "DEP"));
  t.FieldByName("ASIG").SetAsString(".");
  // Not stored yet: a line nobody types into is given up however it is
  // left (Esc, another row, another tab), as in every other grid, instead
  // of staying behind as an empty line.
  MarcarCambios();
}

void TDataMod::TablaAsigDepartBeforeDelete(TTable& t) {
  LiberarFila(t, LineasDepart, MaxLineasDepart, NumLineasDepart, [](TLineaDepart& d) {
    d.IdAsig = NINGUNO;
    for (int32_t& p : d.IdProf) p = NINGUNO;
  });
}

void TDataMod::TablaAsigDepartAfterDelete(TTable&) { EnlaceMarcoDatos().TotalesDepart(); }

void TDataMod::TablaConciertoNewRecord(TTable& t) {
  if (RellenandoTablas == 1) return;
  const int32_t slot = HuecoParaFila(t, Conciertos, MaxConciertos);
  if (slot < 0) return;
  TFinAlta fin{AltaEnCurso, 1};
  NuevoN = t.RecordCount() + 1;
  NumerarFila(t, NuevoN, slot);
  if (slot >= NumConciertos) NumConciertos = slot + 1;
}

// ------------------------------------------------------------ curriculum templates

void TDataMod::TablaNomAsgPlNewRecord(TTable& t) {
  t.FieldByName("N").SetAsInteger(NuevoN);
  DefectosAsignatura(t, NuevoN);
}

void TDataMod::TablaAsigCurPlNewRecord(TTable& t) {
  t.FieldByName("N").SetAsInteger(NuevoN);
  t.FieldByName("NIVCUR").SetAsString(CampoActual(TablaNivCurPl, "NIVCUR"));
}

void TDataMod::TablaNivCurPlBeforePost(TTable& t) {
  if (!Insertando(t)) return;
  const std::string nivel = t.FieldByName("NIVEL").AsString();
  const std::string curso = t.FieldByName("CURSO").AsString();
  if (nivel.empty() || curso.empty()) return;
  const std::string clave = nivel + curso;
  if (ClaveGuardada("NivCurPl", "NIVCUR", clave))
    RechazarDuplicado("SCursoExist", "Este curso ya existe.");
  t.FieldByName("NIVCUR").SetAsString(clave);
}

void TDataMod::TablaNomAsgPlBeforePost(TTable& t) {
  if (!Insertando(t)) return;
  const std::string abrev = t.FieldByName("ABREV").AsString();
  if (!abrev.empty() && ClaveGuardada("NomAsgPl", "ABREV", abrev))
    RechazarDuplicado("SAsigExist", "Esta asignatura ya existe.");
}

void TDataMod::TablaAsigCurPlBeforePost(TTable& t) {
  if (!Insertando(t)) return;
  const std::string abrev = t.FieldByName("ABREV").AsString();
  if (abrev.empty()) return;
  const std::string filtro = "NIVCUR = " + CitarFiltro(CampoActual(TablaNivCurPl, "NIVCUR"));
  if (ClaveGuardada("AsigCurPl", "ABREV", abrev, filtro))
    RechazarDuplicado("SAsigExist", "Esta asignatura ya existe.");
}

void TDataMod::TablaNivCurPlBeforeDelete(TTable&) {}
void TDataMod::TablaGrupListBeforeDelete(TTable&) {}
