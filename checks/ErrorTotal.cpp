// The whole-timetable checks before organising, and their warnings.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "checks/Error.h"
#include "checks/ErrorComun.h"
#include "model/Capacidad.h"
#include "model/Claves.h"
#include "model/Conexiones.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "model/Organizar.h"
#include "model/Preferencias.h"
#include "platform/dbase/Tabla.h"
#include "platform/ui/Ui.h"
#include "storage/Configuracion.h"

using plat::dbase::TControlesDesactivados;
using namespace comprobar;

namespace {

// Advertencias compares this with k + 1: at 1, 2 or 3 that one summary is not allocated and the
// out-of-memory path runs; at 0 all three allocations are tried. It keeps its value until
// prueba::FallarResumenComprobaciones sets another.
int g_fallarResumen = 0;

// The clamp keeps every loop that uses this bound inside LineasAsig, whatever NumLineas holds.
int32_t LineasEnUso() { return std::clamp<int32_t>(NumLineas, 0, MaxLineas); }

// The grid a line is placed against: its marks merged with those of its
// teacher, group, classroom and connection.
void RejillaLinea(int32_t i, char* rejilla) {
  std::memset(rejilla, '.', PosicionesSemana);
  PreferenciasLinea(LineasAsig[i], rejilla, 0);
}

// Takes the hours from the work array when there is one and counts them afresh otherwise.
// HacerComprobaciones fills those arrays just before Advertencias runs, so both ways give the
// result of HorasClase.
int32_t HorasDe(const int32_t* horas, int tipo, int32_t i) {
  return horas ? horas[i] : HorasClase(tipo, i);
}

// A warning that names a row of an entity table.
void AvisoEntidad(const char* clave, const char* texto, const TEntidad& e, const char* tabla,
                  int32_t posicion) {
  std::string t = Texto(clave, texto);
  t += " ";
  t += Campo(e.Abrev);
  AnadirError(t.c_str(), tabla, posicion, -1);
}

void AvisoLinea(const char* clave, const char* texto, int32_t n) {
  std::string t = Texto(clave, texto) + " " + std::to_string(n + 1);
  AnadirError(t.c_str(), "ASIG", n, -1);
}

// Renumbers the subject lines in the order the user chose, through a table
// object of its own so that every row counts whatever filter the data frame
// has set; resolves the names and gives every line its row number. false
// when the resolution failed.
bool RenumerarAsigCompleta() {
  if (!DataMod) return true;
  TTable& vista = DataMod->TablaAsigEstruct;
  if (vista.Active()) {
    // An edit still pending in either of the data module's table objects has to be posted first:
    // the second object opened below reads the table, not the edit buffers of the others.
    TComprobando comprobando;
    PostearPendiente(vista);
  }
  TTable& asig = DataMod->TablaAsig;
  if (!asig.Active()) return true;
  {
    TComprobando comprobando;
    PostearPendiente(asig);
  }
  TTable temporal;
  temporal.DatabaseName = "Talvex";
  temporal.TableName = asig.TableName;
  temporal.FieldDefs = asig.FieldDefs;
  temporal.IndexDefs = asig.IndexDefs;
  try {
    temporal.Open();
  } catch (const plat::dbase::EDatabaseError&) {
    // Without the second table object the rows keep the numbers they had; only the names are
    // resolved, and that alone decides the result.
    return AsignaClaves() != 0;
  }
  // The order matters: RenumerarN leaves the table in the order N, and NumerarLineas then walks
  // that order to give each line its row number. When AsignaClaves fails in between, the rows are
  // already renumbered but the lines keep their earlier row numbers.
  RenumerarN(temporal, EnlaceMarcoDatos().OrdenAsig());
  if (!AsignaClaves()) return false;
  NumerarLineas(temporal);
  return true;
}

// The same on the subject-line table itself.
bool RenumerarAsigEnSitio() {
  // Here the flag covers the whole function, not just the posting, because the renumbering writes
  // through the data module's own table object.
  TComprobando comprobando;
  if (!DataMod) return true;
  TTable& vista = DataMod->TablaAsigEstruct;
  PostearPendiente(vista);
  TTable& asig = DataMod->TablaAsig;
  if (!asig.Active()) return true;
  PostearPendiente(asig);
  TControlesDesactivados controles(asig);
  RenumerarN(asig, EnlaceMarcoDatos().OrdenAsig());
  if (!AsignaClaves()) return false;
  NumerarLineas(asig);
  return true;
}

// Owns the three per-hour summaries: t[0] serves the groups, t[1] the teachers and t[2] the
// classrooms. The caller of Advertencias holds it, so every early return frees whatever was
// allocated; entries still null do no harm to delete[]. Pass it by reference, since a copy would
// free the same arrays again.
struct TResumenes {
  TResumenHora* t[3] = {};
  ~TResumenes() {
    for (TResumenHora* p : t) delete[] p;
  }
};

// The warnings: time too short for the teaching asked of it. 0 when the
// organising must stop for another reason than a finding.
int32_t Advertencias(TResumenes& resumenes) {
  plat::ui().TextoEstado(0, plat::Win1252AUtf8(Texto("STrabajando", " - Trabajando . . .")));
  plat::CursorEspera espera;
  Titulo("SADVERTENCIAS", "ADVERTENCIAS", "", "", 1);
  // Clearing this loses nothing, because HacerComprobaciones has already gathered the earlier
  // findings in its local `errores`. What it holds after the return speaks for the warnings alone.
  HayErrores = 0;

  // Time of the entities.
  struct TClase {
    TEntidad* arr;
    int32_t num;
    const int32_t* horas;
    double* cargas;
    int tipo;
    const char* clave;
    const char* texto;
    const char* tabla;
    int32_t (*posicion)(int32_t);
  };
  const TClase clases[] = {
      {Grupos, NumGrupos, HorasClaseGrupos, CargaGrupos, CLASE_GRUPO, "SHueHorGrup",
       "Nº de huecos menor que nº de horas de clase en grupo: ", "GRUPOS", PosicionGrupo},
      {Profes, NumProfes, HorasClaseProfes, CargaProfes, CLASE_PROF, "SHueHorProf",
       "Nº de huecos menor que nº de horas de clase en prof: ", "PROFES", PosicionProf},
      {Aulas, NumAulas, HorasClaseAulas, CargaAulas, CLASE_AULA, "SHueHorAula",
       "Nº de huecos menor que nº de horas de clase en aula: ", "AULAS", PosicionAula},
  };
  for (const TClase& c : clases) {
    const int32_t num = std::clamp<int32_t>(c.num, 0, 1000);
    for (int32_t e = 0; e < num; ++e) {
      const TEntidad& ent = c.arr[e];
      if (ent.Id == NINGUNO) continue;
      const int32_t horas = HorasDe(c.horas, c.tipo, e);
      const int32_t p = ContarHuecosPermitidos(ent.Marcas, ent.CodPref);
      // The load is the class hours over the permitted slots: 30 over 24 gives 1.25 and a warning,
      // 24 over 24 gives 1.0 and none. With no permitted slot the division is skipped, the stored
      // load stays as it was, and the warning is given even for zero hours.
      if (p > 0 && c.cargas) c.cargas[e] = static_cast<double>(horas) / p;
      if (p <= 0 || p < horas) AvisoEntidad(c.clave, c.texto, ent, c.tabla, c.posicion(e));
    }
  }

  if (!RenumerarAsigEnSitio()) return 0;

  // The lines.
  char rejilla[PosicionesSemana];
  const int dias = std::clamp(NumDias, 0, MaxDias);
  // Each hour has two half-hour slots, so day d begins at d * porDia in the grid. With 6 hours a
  // day, day 2 starts at position 24.
  const int porDia = std::clamp(NumHoras, 0, MaxHoras) * 2;
  const int32_t lineas = LineasEnUso();
  for (int32_t i = 0; i < lineas; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == NINGUNO) continue;
    RejillaLinea(i, rejilla);
    const int32_t h = ValorSesiones(l.NHoras);
    const int32_t n = PosicionLinea(i);
    // OrdenLineas can be indexed by line here because HacerComprobaciones has just set its entry i
    // to line i and counted Permitidas from the same merged grid. Once the array is sorted this
    // would no longer hold.
    const int32_t permitidas = (OrdenLineas && i < NumOrdenLineas)
                                   ? OrdenLineas[i].Permitidas
                                   : ContarHuecosPermitidos(rejilla, nullptr);
    if (permitidas < 1 || permitidas < h)
      AvisoLinea("SNumHueInsuf", "Nº de huecos insuficiente para asig. nº ", n);
    const TDatosLinea* datos = DatosLineas ? &DatosLineas[i] : nullptr;
    // A day counts as free as soon as one of its slots is below 'x', however short the opening.
    // With NumBloquesCon at 4 and open slots on only 3 days, the line is warned about.
    if (l.Tipo != 'B' && l.Tipo != 'G' && datos) {
      int libres = 0;
      for (int d = 0; d < dias; ++d) {
        bool libre = false;
        for (int k = 0; k < porDia && !libre; ++k)
          libre = static_cast<unsigned char>(rejilla[d * porDia + k]) < 'x';
        libres += libre ? 1 : 0;
      }
      if (libres < datos->NumBloquesCon)
        AvisoLinea("SNumDiasInsuf", "Nº de dias libres insuf. para las sesiones de asig nº ", n);
    }
    if (datos) {
      // Longitudes ends at its first zero and counts in half hours. Lengths 2, 3, 0 give a longest
      // session of 3, shown as 1.5 hours in the text. Starting from 1 means that a line with
      // nothing longer than one slot gets no warning here.
      int largo = 1;
      for (int k = 0; k < dias && k < 15 && datos->Longitudes[k] != 0; ++k)
        largo = std::max<int>(largo, datos->Longitudes[k]);
      bool cabe = false;
      for (int d = 0; d < dias && !cabe; ++d) {
        // The run starts again on each day and after each closed slot, so a session is never taken
        // to fit across a break or across midnight. Open slots 2 + 2 with a closed one between
        // them do not hold a session of 3.
        int seguidas = 0;
        for (int k = 0; k < porDia && !cabe; ++k) {
          seguidas = static_cast<unsigned char>(rejilla[d * porDia + k]) < 'x' ? seguidas + 1 : 0;
          cabe = seguidas >= largo;
        }
      }
      if (largo > 1 && !cabe) {
        char horas[32];
        std::snprintf(horas, sizeof horas, "%1.1f", largo / 2.0);
        // The return value is not needed: Formato leaves the text in TextoMensaje, which
        // AnadirError is given next.
        Formato("SNoCabeSes", "No cabe la sesión de %s horas de la asig. nº %d", horas, n + 1);
        AnadirError(TextoMensaje, "ASIG", n, -1);
      }
    }
    // Only lines with both a definite teacher and a definite classroom are compared. Looking back
    // at earlier lines alone reports each pair once, at the later line; a line that clashes with
    // two earlier ones gets two findings.
    if (Fijado(l.NCon) && l.IdAula < INDETERMINADO && l.IdProf < INDETERMINADO) {
      for (int32_t v = 0; v <= i; ++v) {
        const TLineaAsig& o = LineasAsig[v];
        if (v == i || o.Id == NINGUNO || o.IdAula >= INDETERMINADO || o.IdProf >= INDETERMINADO)
          continue;
        // The comparison of the two equalities skips pairs that share both teacher and classroom
        // and pairs that share neither. What remains shares exactly one of them, and the branch
        // below tells which.
        if (o.NCon != l.NCon || (o.IdProf == l.IdProf) == (o.IdAula == l.IdAula)) continue;
        if (o.IdAula == l.IdAula)
          Formato("SAsigMismaAulaDistProf",
                  "Revise la conexión nº %d. Asigs.en conexión tienen igual aula y distinto "
                  "profesor. Línea nº %d.",
                  l.NCon, n + 1);
        else
          // The lines of a connection are taught at once: one teacher
          // cannot be in two classrooms.
          Formato("SAsigMismoProfDistAula",
                  "Revise la conexión nº %d. Asigs.en conexión tienen igual profesor y distinto "
                  "aula. Línea nº %d.",
                  l.NCon, n + 1);
        AnadirError(TextoMensaje, "ASIG", n, -1);
      }
    }
  }

  // The per-hour summaries.
  for (int k = 0; k < 3; ++k) {
    // The trailing parentheses zero the whole array, and nothrow turns a failed allocation into
    // the null tested below. Returning 0 there stops the organising without a finding.
    if (g_fallarResumen != k + 1)
      resumenes.t[k] = new (std::nothrow) TResumenHora[MaxResumenHoras]();
    if (!resumenes.t[k]) {
      char lugar[24];
      std::snprintf(lugar, sizeof lugar, "EN PRUEBAS %d", k + 1);
      MemoriaInsuficiente(lugar);
      return 0;
    }
  }
  // With MediasHoras set, the hourly comparisons below are left out. The 1 means that the warnings
  // ran to their end, not that there were none.
  if (MediasHoras) return 1;
  const int horasDia = std::clamp(NumHoras, 0, MaxHoras);
  // An hour at which more groups may be in class than there are teachers
  // allowed to teach cannot give every one of those groups a lesson.
  ResumenPreferencias("*", "*", "*", "*", RESUMEN_GRUPOS, resumenes.t[0]);
  ResumenPreferencias("*", "*", "*", "*", RESUMEN_PROFES, resumenes.t[1]);
  for (int d = 0; d < dias; ++d) {
    for (int j = 0; j < horasDia; ++j) {
      const TResumenHora& g = resumenes.t[0][d * horasDia + j];
      const TResumenHora& p = resumenes.t[1][d * horasDia + j];
      if (g.Permitidas1 <= p.Permitidas1 && g.Permitidas2 <= p.Permitidas2) continue;
      Formato("SNGrupPermit", "Nº de grup. permit. menor nº de prof. permit. en %s hora: %2.1f",
              std::string(Campo(NombresDias[d])).c_str(), static_cast<double>(j + 1));
      AnadirError(TextoMensaje, "", -1, -1);
    }
  }
  // From here t[0] is filled again for each group, so the comparison of groups with teachers above
  // has to be finished first.
  TResumenHora* resumen = resumenes.t[0];
  const int32_t grupos = std::clamp<int32_t>(NumGrupos, 0, MaxGrupos);
  for (int32_t g = 0; g < grupos; ++g) {
    const TEntidad& e = Grupos[g];
    if (e.Id == NINGUNO) continue;
    const std::string abrev(Campo(e.Abrev));
    ResumenPreferencias("*", abrev.c_str(), "*", "*", RESUMEN_LINEAS, resumen);
    int32_t z = 0;
    for (int d = 0; d < dias; ++d) {
      for (int j = 0; j < horasDia; ++j) {
        const TResumenHora& r = resumen[d * horasDia + j];
        const int32_t a = r.Permitidas1, x = r.Prohibidas1;
        // An hour counts as its two half-hour slots once at least one line is permitted in it.
        // Twelve such hours give z = 24, which is warned about when the group has 25 to teach.
        if (a > 0) z += 2;
        // The summary has one entry per hour and the marks two, so the mark of the hour's first
        // half is read. With 6 hours a day, day 1 and j = 2 give position 1 * 6 * 2 + 2 * 2 = 16.
        const unsigned char propia = static_cast<unsigned char>(e.Marcas[d * horasDia * 2 + j * 2]);
        // An hour closed to the group itself is passed over, and so is one where no line is
        // prohibited, since the low number does not then come from preferences.
        if (propia < 'x' && a < 3 && x > 0) {
          Formato("SNAsigPermit",
                  "Nº de asig. permitidas ['.' o 'p'] en grupo %s, dia %s a hora: %2.1f es %d",
                  abrev.c_str(), std::string(Campo(NombresDias[d])).c_str(),
                  static_cast<double>(j + 1), a);
          AnadirError(TextoMensaje, "GRUPOS", PosicionGrupo(g), -1);
        }
      }
    }
    if (z < HorasDe(HorasClaseGrupos, CLASE_GRUPO, g))
      AvisoEntidad("SNHorClaMayorGrup", "Nº de h. de clase mayor que nº de h. permit. en grupo ",
                   e, "GRUPOS", PosicionGrupo(g));
  }
  // Teachers and classrooms: the hours their lines leave open.
  // A classroom that holds several lessons at once (a capacity digit in its
  // marks) offers that many class hours in each of its open hours.
  auto abiertas = [&](const TResumenHora* t, bool* alguna, const char* marcasAula) {
    // Adds up half-hour slots over the week: 10 counted hours give 20, or 40 in a classroom with a
    // capacity of 2. `alguna`, when asked for, tells whether the summary held any count at all.
    int32_t z = 0;
    bool hay = false;
    for (int k = 0; k < dias * horasDia; ++k) {
      const TResumenHora& r = t[k];
      hay = hay || r.Permitidas1 > 0 || r.Prohibidas1 > 0 || r.Permitidas2 > 0 ||
            r.Prohibidas2 > 0;
      if (r.Permitidas1 + r.Prohibidas1 <= 0) continue;
      int capacidad = 1;
      if (marcasAula) {
        // Splits the hour index k into day and hour and turns them into a slot position: with 6
        // hours a day, k = 8 is day 1, hour 2, position 16. The floor of 1 makes an hour without a
        // larger capacity count once.
        const int pos = (k / horasDia) * horasDia * 2 + (k % horasDia) * 2;
        capacidad = std::max(1, CapacidadAula(marcasAula, pos, 2));
      }
      z += 2 * capacidad;
    }
    if (alguna) *alguna = hay;
    return z;
  };
  const int32_t profes = std::clamp<int32_t>(NumProfes, 0, MaxProfes);
  for (int32_t p = 0; p < profes; ++p) {
    const TEntidad& e = Profes[p];
    if (e.Id == NINGUNO) continue;
    const std::string abrev(Campo(e.Abrev));
    ResumenPreferencias("*", "*", abrev.c_str(), "*", RESUMEN_LINEAS, resumenes.t[1]);
    bool alguna = false;
    const int32_t z = abiertas(resumenes.t[1], &alguna, nullptr);
    // A teacher whose summary is empty in every hour is not warned about, as z = 0 would then say
    // nothing about the preferences.
    if (alguna && z < HorasDe(HorasClaseProfes, CLASE_PROF, p))
      AvisoEntidad("SNHorClaMayorProf", "Nº de h. de clase mayor que nº de h. permit. en prof. ",
                   e, "PROFES", PosicionProf(p));
  }
  const int32_t aulas = std::clamp<int32_t>(NumAulas, 0, MaxAulas);
  for (int32_t a = 0; a < aulas; ++a) {
    const TEntidad& e = Aulas[a];
    if (e.Id == NINGUNO) continue;
    const std::string abrev(Campo(e.Abrev));
    ResumenPreferencias("*", "*", "*", abrev.c_str(), RESUMEN_LINEAS, resumenes.t[2]);
    if (abiertas(resumenes.t[2], nullptr, e.Marcas) < HorasDe(HorasClaseAulas, CLASE_AULA, a))
      AvisoEntidad("SNHorClaMayorAula", "Nº de h. de clase mayor que nº de h. permit. en aula ",
                   e, "AULAS", PosicionAula(a));
  }
  // Warnings do not change this result; the caller learns of them through HayErrores.
  return 1;
}

}  // namespace

namespace prueba {
void FallarResumenComprobaciones(int n) { g_fallarResumen = n; }
}  // namespace prueba

// Makes sure that each subject line whose teacher text begins with '*' has a row in FilasAsigProf
// for its subject and its group's level and course. HacerComprobaciones calls it just before
// ComprobarAsigProf, so that check sees the added rows. A second line with the same three values
// finds the first one's row and adds nothing.
void CrearListaProfIndet() {
  if (!FilasAsigProf || !LineasAsig) return;
  bool lleno = false;
  for (int32_t i = 0; i < LineasEnUso() && !lleno; ++i) {
    const TLineaAsig& l = LineasAsig[i];
    if (l.Id == NINGUNO || l.Prof[0] != '*') continue;
    if (l.IdGrupo < 0 || l.IdGrupo >= MaxGrupos) continue;
    const TEntidad& g = Grupos[l.IdGrupo];
    const std::string_view nivel = CampoN(g.G.Nivel, 5), curso = CampoN(g.G.Curso, 3);
    bool existe = false;
    for (int32_t r = 0; r < MaxAsigProf && !existe; ++r) {
      const TAsigProf& f = FilasAsigProf[r];
      existe = f.Id != NINGUNO && f.IdAsig == l.IdAsig && Campo(f.Nivel) == nivel &&
               Campo(f.Curso) == curso;
    }
    if (existe) continue;
    int32_t libre = -1;
    for (int32_t r = 0; r < MaxAsigProf && libre < 0; ++r)
      if (FilasAsigProf[r].Id == NINGUNO) libre = r;
    if (libre < 0) {
      // With no free row left, no later line could be added either, so the whole walk ends.
      lleno = true;
      break;
    }
    TAsigProf& f = FilasAsigProf[libre];
    f.Id = libre;
    f.IdAsig = l.IdAsig;
    plat::CopiarCampo(f.Asig, Campo(l.Asig));
    plat::CopiarCampo(f.Nivel, nivel);
    plat::CopiarCampo(f.Curso, curso);
    ++NumAsigProf;
  }
  int32_t ultimo = -1;
  for (int32_t r = 0; r < MaxAsigProf; ++r)
    if (FilasAsigProf[r].Id != NINGUNO) ultimo = r;
  // NumAsigProf is the last used index plus one, not a count of rows: with rows 0, 1 and 4 in use
  // it is 5. Loops bounded by it would miss rows beyond a gap if it were a count.
  NumAsigProf = ultimo + 1;
}

int32_t HacerComprobaciones() {
  // Gathers the result of every check, because HayErrores is cleared before each of them and again
  // by Advertencias.
  bool errores = false;
  // The checks walk every row of tables the data frame shows; its grids
  // hear of it once, when the checks are done or a question is asked.
  std::optional<plat::dbase::TEnlacesRetenidos> retenidos(std::in_place);
  VaciarTablaErrores();
  EnlaceMarcoDatos().AjustarPaneles();
  // Without subject names there is nothing to check: the 0 stops the caller, while the cleared
  // HayErrores says that no error was found.
  if (NumNomAsig == 0) {
    HayErrores = 0;
    return 0;
  }
  TResumenes resumenes;
  {
    TEscribiendoErrores escribiendo;
    Titulo("SErrores", "ERRORES:", "", "", 1);
  }
  if (NumLineas == 0) {
    TEscribiendoErrores escribiendo;
    Hallazgo("SNoHayAsig", "No hay asignaturas para colocar.", "");
    HayErrores = 1;
    errores = true;
  } else {
    if (!RenumerarAsigCompleta()) return 0;

    HayErrores = 0;
    ComprobarNomAsig();
    errores = errores || HayErrores;
    HayErrores = 0;
    ComprobarAsig();
    errores = errores || HayErrores;
    HayErrores = 0;
    CrearListaProfIndet();
    ComprobarAsigProf();
    errores = errores || HayErrores;
    for (const char* tipo : {"Grup", "Prof", "Aula"}) {
      HayErrores = 0;
      // The call stands on the left of || so that it runs for all three kinds even after an error;
      // the other way round, a first error would skip the remaining checks.
      errores = ComprobarEntidades(tipo, -1) || errores;
    }

    ClavesPendientes = 1;
    if (!AsignaClaves()) return 0;

    const struct {
      int32_t* horas;
      int32_t num;
      const TEntidad* arr;
      int tipo;
    } clases[] = {{HorasClaseGrupos, NumGrupos, Grupos, CLASE_GRUPO},
                  {HorasClaseProfes, NumProfes, Profes, CLASE_PROF},
                  {HorasClaseAulas, NumAulas, Aulas, CLASE_AULA}};
    // Stores the hours once the names are resolved, for the entities in use; Advertencias reads
    // them back through HorasDe.
    for (const auto& c : clases) {
      if (!c.horas) continue;
      for (int32_t e = 0; e < std::clamp<int32_t>(c.num, 0, 1000); ++e)
        if (c.arr[e].Id != NINGUNO) c.horas[e] = HorasClase(c.tipo, e);
    }
    ClavesPendientes = 1;

    if (OrdenLineas) {
      char rejilla[PosicionesSemana];
      const int32_t n = std::min(LineasEnUso(), NumOrdenLineas);
      for (int32_t i = 0; i < n; ++i) {
        OrdenLineas[i].Linea = i;
        if (LineasAsig[i].Id == NINGUNO) continue;
        RejillaLinea(i, rejilla);
        OrdenLineas[i].Permitidas = ContarHuecosPermitidos(rejilla, nullptr);
      }
    }
    if (TerminoConexion)
      for (int c = 1; c < MaxConexiones; ++c) TerminoConexion[c] = NumMiembrosConexion(c);

    if (PreguntarComprobaciones) {
      retenidos.reset();
      const std::string pregunta = Texto("SHacerComprob", " ¿ HACER COMPROBACIONES ? ");
      if (Mensaje(pregunta, TitulosMensaje[0], plat::MB_YESNO | plat::MB_ICONQUESTION) ==
          plat::IDNO) {
        // Declining the question leaves out only the warnings. Errors found by the checks above
        // are still in `errores` and stop the organising below.
        HayErrores = 0;
      } else {
        TEscribiendoErrores escribiendo;
        if (!Advertencias(resumenes)) return 0;
      }
    }
  }
  if (errores) {
    // Set again because the warnings, or the answer no, may have cleared it after the errors were
    // found.
    HayErrores = 1;
    return 0;
  }
  // Warnings alone also give 0, so Numerar frees its work arrays and does not go on to score the
  // lines.
  return HayErrores ? 0 : 1;
}
