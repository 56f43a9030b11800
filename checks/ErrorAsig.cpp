// The subject-line checks.
#include <algorithm>
#include <cstring>
#include <string>

#include "checks/Error.h"
#include "checks/ErrorComun.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"

using plat::dbase::TBookmark;
using plat::dbase::TControlesDesactivados;
using namespace comprobar;

namespace {

// The cast lets it compare equal to the characters of a text, where a byte above 127 is negative
// if char is signed.
constexpr char MEDIA = static_cast<char>(MEDIA_HORA);

// Clamped so that a count out of range cannot take a loop past LineasAsig. Free rows may lie
// inside the range, so callers still test Id.
int32_t LineasEnUso() { return std::clamp<int32_t>(NumLineas, 0, MaxLineas); }

bool Contiene(std::string_view s, char c) { return s.find(c) != std::string_view::npos; }

// Total of a session text character by character: "½" 1, the markers 0,
// a digit twice its value.
int32_t TotalCaracteres(std::string_view s, bool conMarcadores) {
  // The total is in half hours: "1½" gives 2 + 1 = 3 and "21" gives 4 + 2 = 6.
  int32_t t = 0;
  for (char c : s) {
    // Without conMarcadores a marker falls to the digit branch and weighs less than nothing: '.'
    // is 2 * (46 - 48) = -4. So "2.1" totals 2 instead of 6, and plain sessions with a dot do not
    // add up to their hours.
    if (c == MEDIA)
      t += 1;
    else if (conMarcadores && (c == '.' || c == '(' || c == ')'))
      continue;
    else
      t += 2 * (static_cast<unsigned char>(c) - '0');
  }
  return t;
}

// Whether the connected sessions can be found among the sessions.
bool SesionesConexionCasan(std::string_view sesi, std::string_view sesicon) {
  // Works on copies and crosses off with '*' what has found its partner, so that one session
  // cannot serve two connected ones.
  std::string a(sesi), b(sesicon);
  // A digit with its ½ is paired first, as a unit. With sessions "1½1" and connected "11½", taking
  // single digits first would spend the 1 of "1½" on the plain 1 and leave the ½ without its
  // digit.
  for (std::size_t m = 1; m < b.size(); ++m) {
    if (b[m] != MEDIA) continue;
    for (std::size_t p = 1; p < a.size(); ++p) {
      if (a[p] == MEDIA && a[p - 1] == b[m - 1]) {
        a[p] = a[p - 1] = b[m] = b[m - 1] = '*';
        break;
      }
    }
  }
  // The remaining digits each take the first equal one left. A ½ that found no pair above is
  // passed over here and stays in b, which makes the result false.
  for (char& c : b) {
    if (c == '.' || c == '*' || c == MEDIA || c == '(' || c == ')') continue;
    const std::size_t p = a.find(c);
    if (p != std::string::npos) a[p] = c = '*';
  }
  // Markers need no counterpart among the sessions, so they count as matched. An empty b also
  // passes, as it holds nothing but '*'.
  for (char& c : b)
    if (c == '.' || c == '(' || c == ')') c = '*';
  return b.find_first_not_of('*') == std::string::npos;
}

// The column count of flexible connection c as the last resolution built it.
int32_t ColumnasConexion(int32_t c) {
  // The range test protects the index, and entry 0 is not a valid connection. With no table built
  // the answer is 0 columns.
  if (!Conexiones || c < 1 || c >= MaxConexiones) return 0;
  return Conexiones[c].Columnas;
}

// Without DatosLineas every line reads as frame 0, so the comparisons between frames find no
// difference.
uint8_t MarcoLinea(int32_t i) { return DatosLineas ? DatosLineas[i].Marco : 0; }

}  // namespace

// The order matters: pending edits are posted, the lines are renumbered, and only then are they
// checked, since each finding stores the position the renumbering gave. The filter panel and the
// tab are set last, once ErroresAsig is known.
void ComprobarAsig() {
  if (!MarcoDatosListo) return;
  TComprobando comprobando;
  TEnlaceMarcoDatos& marco = EnlaceMarcoDatos();
  if (DataMod) {
    TTable& vista = DataMod->TablaAsigEstruct;
    TTable& asig = DataMod->TablaAsig;
    TTable* actual = marco.TablaActual();
    if (vista.Active()) {
      PostearPendiente(vista);
      // Paired with the EnableControls after the renumbering, so the view does not follow the
      // cursor while the lines are walked.
      vista.DisableControls();
    }
    if (asig.Active()) {
      PostearPendiente(asig);
      // The row is remembered because renumbering, the change of index and the filter all move the
      // cursor. It is restored only when the user was on this table and the row still exists.
      const bool volver = actual == &asig;
      const TBookmark fila = asig.GetBookmark();
      {
        TControlesDesactivados controles(asig);
        // A line is named by the number it shows once its error is reached.
        // On its own tab, unfiltered, that is its place there; else the
        // error list shows the lines whole, in their order, as a filter
        // taken off for an error shows them.
        const bool enSuPestana = actual == &asig && !asig.Filtered();
        const bool filtrada = asig.Filtered();
        const std::string indice = asig.IndexName();
        if (!enSuPestana) {
          asig.SetFiltered(false);
          // A failure to set the index is swallowed: the lines are then numbered in the order the
          // table has, and the checks still run.
          try {
            asig.SetIndexName(marco.OrdenAsig());
          } catch (const plat::dbase::EDatabaseError&) {
          }
        }
        NumerarLineas(asig);
        // The former index returns unless it was never changed (own tab, unfiltered) or `vista` is
        // the table shown, in which case the order just set stays.
        if (!enSuPestana && actual != &vista) {
          try {
            asig.SetIndexName(indice);
          } catch (const plat::dbase::EDatabaseError&) {
          }
        }
        // Set again only after the numbering, so lines the filter hides have received their number
        // too.
        if (filtrada) asig.SetFiltered(true);
        if (volver && asig.BookmarkValid(fila)) asig.GotoBookmark(fila);
      }
    }
    if (vista.Active()) vista.EnableControls();
  }

  {
    TEscribiendoErrores escribiendo;
    // Zeroed before the title, which does not raise it, so a value other than 0 further down means
    // that some line has a finding.
    ErroresAsig = 0;
    Titulo("SErrAsig", "EN ASIGNATURAS", "ASIG");
    // The count ends at the last row in use, not at the number of rows used: with rows 0, 1 and 4
    // taken it is 5, and ComprobarLinea passes over 2 and 3. Without LineasAsig it is 0.
    int32_t n = 0;
    for (int32_t i = 0; LineasAsig && i < MaxLineas; ++i)
      if (LineasAsig[i].Id != NINGUNO) n = i + 1;
    NumLineas = n;
    for (int32_t i = 0; i < NumLineas; ++i) ComprobarLinea(i);
  }

  // The panel and filters start enabled; the branch for errors below takes them away again.
  marco.MostrarPanelFiltro(true);
  marco.HabilitarFiltros(true);
  if (ErroresAsig) {
    marco.VaciarCajasFiltro();
    marco.MostrarPanelFiltro(false);
    if (DataMod) {
      TTable& asig = DataMod->TablaAsig;
      // Only a filter on the table being shown has to come off, as it could hide the line an error
      // names. The numbers are then given again over the whole table.
      if (marco.TablaActual() == &asig && asig.Active() && asig.Filtered()) {
        marco.ReiniciarDialogoFiltro();
        asig.SetFiltered(false);
        marco.HabilitarFiltros(false);
        marco.MostrarPanelFiltro(false);
        TControlesDesactivados controles(asig);
        RenumerarN(asig, marco.OrdenAsig());
      }
    }
    marco.MostrarPestanaAsig();
  }
}

// Does not stop at the first fault, so one line may add several rows. It also changes data: it
// strips blanks from the fields in place and can raise MediasHoras. Checks on connections read the
// other lines, so editing one line can change the findings of another.
void ComprobarLinea(int32_t i) {
  if (!LineasAsig || i < 0 || i >= MaxLineas) return;
  TLineaAsig& l = LineasAsig[i];
  if (l.Id == NINGUNO) return;
  // The blanks must go before the string views below are taken, because those look at these same
  // fields.
  QuitarBlancos(l.Asig);
  QuitarBlancos(l.Grup);
  QuitarBlancos(l.Prof);
  for (auto& a : l.Aula) QuitarBlancos(a);
  QuitarBlancos(l.Sesi);
  QuitarBlancos(l.SesiCon);
  // In half hours, the same unit as TotalCaracteres and PosicionesEnUso.
  const int32_t h = ValorSesiones(l.NHoras);
  const int32_t n = PosicionLinea(i);
  const char* T = "ASIG";
  auto E = [&](const char* clave, const char* texto, int32_t item) {
    Error(clave, texto, T, n, item);
  };
  // LINEA receives the 0-based n while the text shows n + 1: position 4 reads "línea nº 5". The
  // text travels in the shared TextoMensaje, so AnadirError must come before any other message is
  // formatted.
  auto E2 = [&](const char* clave, const char* texto, int32_t a, int32_t item) {
    Formato(clave, texto, a, n + 1);
    AnadirError(TextoMensaje, T, n, item);
  };
  auto E3 = [&](const char* clave, const char* texto, int32_t a, int32_t b, int32_t item) {
    Formato(clave, texto, a, b, n + 1);
    AnadirError(TextoMensaje, T, n, item);
  };
  const std::string_view asig = Campo(l.Asig), grup = Campo(l.Grup), prof = Campo(l.Prof);
  const std::string_view sesi = Campo(l.Sesi), sesicon = Campo(l.SesiCon);
  // Unset numbers are legitimate, so the range checks apply only to those that are set.
  const bool ncon = Fijado(l.NCon), nconflex = Fijado(l.NConFlex), nivel = Fijado(l.NivelCon);
  const int32_t lineas = LineasEnUso();
  // The first line (this one too when `otra` is false) that passes.
  auto hay = [&](bool otra, auto&& cumple) -> int32_t {
    // A pass over all lines in use when nothing matches, so the cost of checking the whole table
    // grows with the square of the lines.
    for (int32_t j = 0; j < lineas; ++j) {
      if ((otra && j == i) || LineasAsig[j].Id == NINGUNO) continue;
      if (cumple(LineasAsig[j], j)) return j;
    }
    return -1;
  };

  // 1-8: names.
  if (BuscarNomAsig(l.Asig, -1) == NINGUNO)
    E("SErrAsigDesc", "Asignatura desconocida en línea nº %d", 0);
  // The activity is optional, unlike the subject, which is looked up even when blank. The range is
  // tested before NomAsig is indexed, and a known subject not marked as an activity is reported
  // too.
  if (!Campo(l.Activ).empty()) {
    const int32_t a = BuscarNomAsig(l.Activ, -1);
    if (a < 0 || a >= MaxNomAsig || NomAsig[a].Activ == 0)
      E("SErrActivDesc", "Actividad desconocida en línea nº %d", 0);
  }
  if (!grup.empty() && BuscarEntidad(Grupos, l.Grup, -1) == NINGUNO)
    E("SErrGrupDesc", "Grupo desconocido en línea nº %d", 1);
  if (!prof.empty() && BuscarEntidad(Profes, l.Prof, -1) == NINGUNO)
    E("SErrProfDesc", "Profesor desconocido en línea nº %d", 2);
  if (Contiene(prof, '*') && prof.size() > 1)
    E("SErrProfIndet", "Profesor indeterminado (prohibido 'P*' p.ej.) en línea nº %d", 2);
  // The group is required because check 37 reaches the teacher's assignment through the group's
  // level and course.
  if (prof == "*" && grup.empty())
    E("SErrProfIndet2", "Profesor indeterminado y sin grupo en línea nº %d", 2);
  if (Contiene(grup, '*'))
    E("SErrGrupIndet", "Grupo indeterminado (prohibido 'G*' p.ej.) en línea nº %d", 2);
  for (const auto& a : l.Aula)
    if (!Campo(a).empty() && BuscarEntidad(Aulas, a, -1) == NINGUNO)
      E("SErrAulaDesc", "Aula desconocida en línea nº %d", 3);

  // 9-13: hours, sessions and type.
  if (h < 1 || h > PosicionesEnUso()) E("SErrNHIncorr", "Nº de horas incorrecto en línea nº %d", 4);
  // Each ½ must follow a digit: "½1" and "1½½" are reported, while a lone half hour is written
  // "0½".
  if ((!sesi.empty() && sesi[0] == MEDIA) ||
      sesi.find(std::string(2, MEDIA)) != std::string_view::npos) {
    AnadirError(Texto("SErrAntesDe", "En sesiones. Antes del '½' debe haber un número (0,1,2..)")
                    .c_str(),
                T, n, 4);
  }
  // A line of 3 hours has h = 6 and passes with "21", since 4 + 2 = 6.
  if (TotalCaracteres(sesi, false) != h)
    E("SErrTotSes", "Total de sesiones diferente de nº de horas. Línea nº %d", 5);
  int elementos = 0;
  // The size of the field bounds the count in case the text fills it without an end. 14 elements
  // pass, 15 are reported.
  while (elementos < static_cast<int>(sizeof l.Sesi) && CaracterSesion(l.Sesi, elementos) != 0)
    ++elementos;
  if (elementos > 14) E("SErrDemaSes", "Demasiadas sesiones (más de 14) en línea nº %d", 5);
  if (l.Tipo != '\0' && l.Tipo != ' ' && l.Tipo != 'G' && l.Tipo != 'B')
    E("SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en línea nº %d", 6);

  // 14-19: connection numbers and levels.
  if (ncon && (l.NCon < 1 || l.NCon > 999))
    E("SErrNConIncorr", "Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº %d", 8);
  if (nconflex && (l.NConFlex < 1 || l.NConFlex > 999))
    E("SErrNConFlexIncorr",
      "Nº de conexión flexible incorrecto (nº con<1 o nº con>999) en línea nº %d", 8);
  if (nivel && (l.NivelCon < 0 || l.NivelCon > 20))
    E("SErrNivConIncorr", "Nivel de conexión incorrecto (nivel<1 o nivel>5) en línea nº %d", 8);
  // Flexible number and level go together: this check and the next report either one without the
  // other.
  if (nivel && !nconflex)
    E("SErrNivSinNconF", "Hay nivel de conexión sin nº de conexión flexible en línea nº %d", 8);
  if (nconflex && !nivel)
    E("SErrConFSinNiv", "Nº de conexión flexible sin nivel en línea nº %d", 8);
  if (nconflex && nivel && Contiene(sesicon, '.'))
    E("SErrNoPtosFlex", "No se puede poner puntos en conexión flexible - línea nº %d", 8);

  // 20-31: the connection across lines.
  const char* difMarco = "Marco horario diferente dentro de conexión %d en línea nº %d";
  // The search may include the line itself, which never differs from its own frame.
  if (UsarMarcos && ncon &&
      hay(false, [&](const TLineaAsig& o, int32_t j) {
        return o.NCon == l.NCon && MarcoLinea(j) != MarcoLinea(i);
      }) >= 0)
    E2("SErrDifMarcoEnConex", difMarco, l.NCon, 8);
  if (UsarMarcos && nconflex &&
      hay(false, [&](const TLineaAsig& o, int32_t j) {
        return o.NConFlex == l.NConFlex && MarcoLinea(j) != MarcoLinea(i);
      }) >= 0)
    E2("SErrDifMarcoEnConex", difMarco, l.NConFlex, 8);
  if (nconflex) {
    const int32_t j = hay(true, [&](const TLineaAsig& o, int32_t) {
      return Fijado(o.NConFlex) && Fijado(o.NCon) && o.NConFlex == l.NCon &&
             o.NConFlex == l.NConFlex && o.NCon == l.NCon && o.NivelCon == l.NivelCon;
    });
    if (j >= 0)
      E3("SErrIgualNivCon",
         "Igual nivel en la conexión %d dentro de conexión flexible %d en línea nº %d",
         LineasAsig[j].NCon, LineasAsig[j].NConFlex, 8);
    // The level's load against the columns of the flexible connection.
    double carga = 0;
    // Adds only up to this line, so the report falls where the load first exceeds the columns and
    // on later lines of that level. With 5 columns and three lines of 2, the sums are 2, 4 and 6,
    // and only the third is reported.
    for (int32_t j2 = 0; j2 <= i; ++j2) {
      const TLineaAsig& o = LineasAsig[j2];
      if (o.Id != NINGUNO && o.NConFlex == l.NConFlex && o.NivelCon == l.NivelCon)
        carga += SumaElementosSesion(o.SesiCon);
    }
    // The sum is in half hours; when no half hours are in use it is halved to compare with columns
    // of whole hours.
    if (!MediasHoras) carga /= 2;
    if (l.NConFlex >= 1 && l.NConFlex < MaxConexiones && ColumnasConexion(l.NConFlex) < carga)
      E3("SErrDemasHorasNiv",
         "Demasiadas horas en el nivel %d de la conexión flexible %d en línea nº %d", l.NivelCon,
         l.NConFlex, 8);
    if (!prof.empty() && prof[0] == '*')
      E("SErrProfIndetConF", "Profesor indeterminado usado en conexión flexible en línea nº %d",
        8);
    // A flexible connection takes one definite classroom at most: a second filled field counts as
    // an alternative.
    int aulas = 0;
    bool comodin = false;
    for (const auto& a : l.Aula) {
      aulas += Campo(a).empty() ? 0 : 1;
      comodin = comodin || Contiene(Campo(a), '*');
    }
    if (aulas >= 2 || comodin)
      E("SErrAulaindetConF",
        "Aula indeterminada o alternativa usada en Conexión Flexible en línea nº %d.", 8);
    // Normal and flexible connections share one range of numbers without overlap: with NCon 7
    // here, another line using 7 as its flexible number is a clash.
    if (hay(false, [&](const TLineaAsig& o, int32_t) {
          return Fijado(o.NConFlex) && Fijado(o.NCon) && o.NConFlex == l.NCon;
        }) >= 0)
      E2("SErrNUsaConConF",
         "Conexión %d usada como conexión normal y como conexión flexible en línea nº %d",
         l.NCon, 8);
  }
  if (nconflex && ncon) {
    auto ambas = [&](const TLineaAsig& o) {
      return Fijado(o.NConFlex) && Fijado(o.NCon) && o.NCon == l.NCon;
    };
    // Lines joined by a normal connection inside a flexible one must sit at different levels.
    if (hay(true, [&](const TLineaAsig& o, int32_t) {
          return ambas(o) && o.NivelCon == l.NivelCon;
        }) >= 0)
      E2("SErr2AsigNivelCon",
         "Dos asignaturas del mismo nivel conectadas en conexión flexible %d en línea nº %d",
         l.NConFlex, 8);
    // The sums are compared, not the texts, so the sessions may be split differently.
    const int32_t propio = SumaElementosSesion(l.SesiCon);
    if (hay(true, [&](const TLineaAsig& o, int32_t) {
          return ambas(o) && SumaElementosSesion(o.SesiCon) != propio;
        }) >= 0)
      E("SErrAsigIgualNSes",
        "Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº "
        "%d",
        8);
    if (hay(false, [&](const TLineaAsig& o, int32_t) {
          return Fijado(o.NCon) && o.NCon == l.NCon && o.NConFlex != l.NConFlex;
        }) >= 0)
      E3("SErrNConFlexNoFlex", "Conex. normal %d usada dentro y fuera de conex. flexible %d. "
                               "Línea nº %d",
         l.NCon, l.NConFlex, 8);
  }
  if (nconflex) {
    if (hay(false, [&](const TLineaAsig& o, int32_t) {
          return !Fijado(o.NConFlex) && Fijado(o.NCon) && o.NCon == l.NCon;
        }) >= 0)
      E3("SErrNConFlexNoFlex", "Conex. normal %d usada dentro y fuera de conex. flexible %d. "
                               "Línea nº %d",
         l.NCon, l.NConFlex, 8);
    // The reverse of the earlier check: here this line's flexible number turns up as a normal one,
    // possibly in this same line.
    if (hay(false, [&](const TLineaAsig& o, int32_t) { return o.NCon == l.NConFlex; }) >= 0)
      E2("SErrNUsaConConF",
         "Conexión %d usada como conexión normal y como conexión flexible en línea nº %d",
         l.NConFlex, 8);
  }

  // 32-36: the connected sessions.
  if (sesicon.empty() && (ncon || nconflex))
    E("SErrConexSinSes", "Hay nº de conexión y no hay sesiones conectadas en línea nº %d", 8);
  if (!sesicon.empty() && !ncon && !nconflex)
    E("SErrSesSinConex", "Hay sesiones conectadas y no hay nº de conexión en línea nº %d", 8);
  // Markers weigh 0 here, so "2.1" totals 6 and fits a line of 3 hours.
  if (prof == "*" && !sesicon.empty() && TotalCaracteres(sesicon, true) != h)
    E("SErrTotSesDif",
      "Total de sesiones conectadas diferente de nº de horas (y profesor *). Línea nº %d", 5);
  const char* incorrectas = "Sesiones de conexión incorrectas en línea nº %d";
  if (!SesionesConexionCasan(sesi, sesicon)) E("SErrSesConexIncorr", incorrectas, 8);
  // Dots count as matched in SesionesConexionCasan, so a text made only of dots passes there and
  // has to be caught here.
  if (!sesicon.empty() && sesicon.find_first_not_of('.') == std::string_view::npos)
    E("SErrSesConexIncorr", incorrectas, 8);

  // 37: the undetermined teacher needs an assignment row for each group.
  if (!prof.empty() && prof[0] == '*') {
    const int32_t grupos = std::clamp<int32_t>(NumGrupos, 0, MaxGrupos);
    const int32_t filas = std::clamp<int32_t>(NumAsigProf, 0, MaxAsigProf);
    // Each group row with this abbreviation is tested, and one assignment row must agree in
    // subject, level and course at once; the same subject for another course does not serve.
    for (int32_t g = 0; g < grupos; ++g) {
      const TEntidad& e = Grupos[g];
      if (e.Id == NINGUNO || Campo(e.Abrev) != grup) continue;
      bool definido = false;
      for (int32_t r = 0; r < filas && !definido; ++r) {
        const TAsigProf& f = FilasAsigProf[r];
        definido = f.Id != NINGUNO && Campo(f.Asig) == asig &&
                   Campo(f.Nivel) == CampoN(e.G.Nivel, 5) &&
                   Campo(f.Curso) == CampoN(e.G.Curso, 3);
      }
      if (!definido)
        E("SErrProfNoDef", "Profesor '*' no definido en asig. de profesores en línea nº %d", 8);
    }
  }
  // Only raised in this method, never lowered, so one line with ½ affects the load check of the
  // lines that follow.
  if (Contiene(Campo(l.NHoras), MEDIA) || Contiene(sesi, MEDIA) || Contiene(sesicon, MEDIA))
    MediasHoras = 1;

  // 38-40.
  const std::size_t abre = sesicon.rfind('('), cierra = sesicon.rfind(')');
  if (abre != std::string_view::npos && cierra == std::string_view::npos)
    E("SErrFaltParent", "Falta cierre de paréntesis en línea nº %d", 2);
  if (abre != std::string_view::npos && cierra != std::string_view::npos && cierra == abre + 1)
    E("SErrParentVac", "Paréntesis vacío en línea nº %d", 2);
  if (!Campo(l.CConcierto).empty()) {
    bool conocido = false;
    const int32_t num = std::clamp<int32_t>(NumConciertos, 0, MaxConciertos);
    for (int32_t c = 0; c < num && !conocido; ++c)
      conocido = Conciertos[c].Id != NINGUNO && Campo(Conciertos[c].CodConc) == Campo(l.CConcierto);
    if (!conocido) E("STipoConcDesc", "Tipo de concierto desconocido en línea nº %d", 0);
  }
}

// Applies the limits of check 9 to a single value. The limit is halved for the message because
// positions are half hours: 60 positions read as 30 hours.
std::string HorasRechazadas(std::string_view horas) {
  const int32_t h = ValorSesiones(horas);
  if (h >= 1 && h <= PosicionesEnUso()) return {};
  return Formato("SValorHoras", "Nº de horas fuera de rango: de ½ a %d (%d días de %d horas).",
                 PosicionesEnUso() / 2, NumDias, NumHoras);
}

// Covers only rules that one value can break by itself; those between fields or lines stay in
// ComprobarLinea. Both must change together, or a value accepted here would be reported there.
std::string ValorRechazadoLinea(std::string_view campoTabla, std::string_view valor) {
  // Trailing blanks are dropped so that a padded value such as "MAT " compares as "MAT". The copy
  // also provides the terminated text the look-ups take.
  std::string v(valor);
  while (!v.empty() && v.back() == ' ') v.pop_back();
  const std::string campo = plat::MayusculasWin1252(campoTabla);
  const auto sin = [&v](const char* clave, const char* texto) {
    return Formato(clave, texto, v.c_str());
  };
  if (campo == "ASIG") {
    if (BuscarNomAsig(v.c_str(), -1) == NINGUNO)
      return sin("SValorAsig", "No hay ninguna asignatura «%s».");
  } else if (campo == "ACTIV") {
    const int32_t a = v.empty() ? 0 : BuscarNomAsig(v.c_str(), -1);
    if (!v.empty() && (a < 0 || a >= MaxNomAsig || NomAsig[a].Activ == 0))
      return sin("SValorActiv", "No hay ninguna actividad «%s».");
  } else if (campo == "GRUP") {
    // Tested before the look-up, so the user is told about the asterisk rather than about an
    // unknown group.
    if (Contiene(v, '*'))
      return sin("SValorAsterisco", "«%s» no vale: «*» va solo, como profesor indeterminado.");
    if (!v.empty() && BuscarEntidad(Grupos, v.c_str(), -1) == NINGUNO)
      return sin("SValorGrupo", "No hay ningún grupo «%s».");
  } else if (campo == "PROF") {
    // "*" alone goes on to the look-up like any other name; "P*" is refused here.
    if (Contiene(v, '*') && v.size() > 1)
      return sin("SValorAsterisco", "«%s» no vale: «*» va solo, como profesor indeterminado.");
    if (!v.empty() && BuscarEntidad(Profes, v.c_str(), -1) == NINGUNO)
      return sin("SValorProf", "No hay ningún profesor «%s».");
  } else if (campo.size() == 5 && campo.rfind("AULA", 0) == 0 && campo[4] >= '0' &&
             campo[4] <= '4') {
    if (!v.empty() && BuscarEntidad(Aulas, v.c_str(), -1) == NINGUNO)
      return sin("SValorAula", "No hay ningún aula «%s».");
  } else if (campo == "NHORAS") {
    return HorasRechazadas(v);
  } else if (campo == "TIPO") {
    // A type of ' ' has been trimmed to an empty text by now, so it passes.
    if (!v.empty() && v != "G" && v != "B")
      return Texto("SValorTipo", "Tipo de hora: ' ', 'G' o 'B'.");
  } else if (campo == "CCONCIERTO" && !v.empty()) {
    bool conocido = false;
    const int32_t num = std::clamp<int32_t>(NumConciertos, 0, MaxConciertos);
    // Without the table no code is known, so any code that is not blank is refused.
    for (int32_t c = 0; Conciertos && c < num && !conocido; ++c)
      conocido = Conciertos[c].Id != NINGUNO && Campo(Conciertos[c].CodConc) == v;
    if (!conocido) return sin("SValorConcierto", "No hay ningún tipo de concierto «%s».");
  }
  // Reached by accepted values and by fields that have no branch above.
  return {};
}
