/*
 * Turns a department's planned lines into subject lines, builds department lines back from subject
 * lines, and exchanges the planning through a folder of dBase tables. The functions ending in
 * Modelo work on the global arrays and return counts; their wrappers save the arrays to the
 * tables, raise the modified flags and show the messages. Where a table row is changed directly,
 * its slot in the array is read again so that both agree. Export writes the tables in the
 * program's folder and copies them out; import copies them in and reads them there. Session values
 * are counted in half hours.
 */
#include "dataentry/Departamentos.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "checks/Error.h"
#include "checks/ErrorComun.h"
#include "dataentry/Comun.h"
#include "dataentry/Nucleo.h"
#include "model/K.h"
#include "platform/dbase/Filtro.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/modulo.h"

namespace fs = std::filesystem;
using plat::dbase::EDatabaseError;
using plat::dbase::TControlesDesactivados;
using plat::dbase::TDataSetState;
using plat::dbase::TFieldDef;
using plat::dbase::TFieldType;
using plat::dbase::TPosicionGuardada;
using plat::dbase::TTable;

// Table row number of the department line in each slot, indexed like LineasDepart. The checks
// quote it in their messages instead of the slot number.
int32_t FilaLineaDepart[MaxLineasDepart] = {};

namespace {

// Drops trailing blanks only; a leading blank still counts. The result is a view into the
// argument, which has to outlive it.
std::string_view Recortar(std::string_view v) {
  while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  return v;
}
// A view of a fixed-size record field without its padding. It points into the record, so take a
// copy before writing to that same field.
template <std::size_t N>
std::string_view Campo(const char (&c)[N]) {
  return Recortar(plat::TextoCampo(c));
}
// Cuts first and trims afterwards: "Bach 1" cut at 5 leaves "Bach " and ends as "Bach".
std::string_view Prefijo(std::string_view v, std::size_t n) {
  return Recortar(v.substr(0, std::min(n, v.size())));
}

// A slot whose Id is NINGUNO is free. Grupos must already exist: LeerListaGrupos and
// CrearAsignaturasModelo test it before they get here.
bool GrupoEnUso(int32_t g) { return g >= 0 && g < MaxGrupos && Grupos[g].Id != NINGUNO; }
char LetraGrupo(const TEntidad& g) { return g.G.Grupo[0]; }
// Both sides are compared by their first five characters, the length to which
// CrearLineasDepartModelo cuts the level of a line. A group of level "Bachillerato" thus belongs
// to a line that holds "Bachi".
bool DeNivel(const TEntidad& g, std::string_view nivel) {
  return Prefijo(Campo(g.G.Nivel), 5) == Prefijo(nivel, 5);
}
// The course is compared by three characters, again the length kept in a department line.
bool DeNivelCurso(const TEntidad& g, std::string_view nivel, std::string_view curso) {
  return DeNivel(g, nivel) && Prefijo(Campo(g.G.Curso), 3) == Prefijo(curso, 3);
}

std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

const char* Informacion() { return TitulosMensaje[2]; }

void Aviso(const std::string& texto) {
  Mensaje(texto, "Atención", plat::MB_OK | plat::MB_ICONWARNING);
}

void ErrorTabla(const EDatabaseError& e) {
  Mensaje(plat::Utf8AWin1252(e.what()), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
}

}  // namespace

// ------------------------------------------------------------ totals

std::string FiltroDepart(std::string_view depart) {
  return "DEPART=" + plat::dbase::CitarFiltro(depart);
}

// ValorSesiones counts half hours, hence the division: 3 groups of 2½ hours give 3 * 5 / 2 = 7.5.
double HorasLineaDepart(std::string_view nhoras, long ngrupos) {
  return static_cast<double>(ngrupos) * ValorSesiones(nhoras) / 2.0;
}

std::string TextoHoras(double horas) {
  // Written with a point whatever the process locale (a Spanish one would
  // give "0," for none).
  char b[64];
  // Four decimals are written and the spare ones removed: 7.5 goes from "7.5000" to "7.5", and 10
  // from "10.0000" through "10." to "10". The point stops the loop, so the zero of 10 survives. A
  // number too long for the buffer gives an empty text.
  const auto r = std::to_chars(b, b + sizeof b, horas, std::chars_format::fixed, 4);
  std::string s(b, r.ec == std::errc() ? r.ptr : b);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

// Adds up the hours of the rows that the table's filter lets through and corrects THORAS on the
// way. The walk moves the cursor over those rows, so the position is saved and the controls are
// disabled meanwhile.
double TotalesLineasDepart(TTable& t) {
  if (!t.Active()) return 0;
  datos::PostearPendiente(t);
  double total = 0;
  TPosicionGuardada posicion(t);
  TControlesDesactivados controles(t);
  TEscribiendoTablas guarda;
  for (t.First(); !t.Eof(); t.Next()) {
    const double h = HorasLineaDepart(datos::Texto(t, "NHORAS"), datos::Numero(t, "NGRUPOS"));
    plat::dbase::TField* f = t.FindField("THORAS");
    // A row is written only when its stored figure is missing or off by more than 1e-9, so once
    // the figures agree another call posts none of them.
    if (f && (f->IsNull() || std::fabs(f->AsFloat() - h) > 1e-9)) {
      t.Edit();
      f->SetAsFloat(h);
      if (!t.Post()) t.Cancel();
    }
    total += h;
  }
  return total;
}

// Reads the teachers' table through an object of its own, so the filter and cursor of the shown
// tables take no part. An error returns the count reached so far, which is 0 if the table did not
// open.
int ContarProfesDepart(std::string_view depart) {
  if (!DataMod) return 0;
  TTable p;
  p.DatabaseName = DataMod->TablaProf.DatabaseName;
  p.TableName = DataMod->TablaProf.TableName;
  int n = 0;
  try {
    p.Open();
    const int c = p.FindField("DEPART") ? p.FindField("DEPART")->Index() : -1;
    for (int f = 0; c >= 0 && f < p.RecordCount(); ++f)
      if (Recortar(p.TextoFila(f, c)) == Recortar(depart)) ++n;
  } catch (const EDatabaseError&) {
    return n;
  }
  return n;
}

// ------------------------------------------------------------ group lists

int32_t LeerListaGrupos(std::string_view nivel, std::string_view curso,
                        int32_t out[MaxGruposLista], std::string_view texto, bool* desborde) {
  // Places beyond the returned count keep -1, which is no group's slot.
  for (int k = 0; k < MaxGruposLista; ++k) out[k] = -1;
  if (desborde) *desborde = false;
  texto = Recortar(texto);
  if (texto.empty() || !Grupos) return 0;
  // The added commas let the first and last letters be found like the others: "A,B" becomes
  // ",A,B," and a letter is sought after each comma. One character is read per item, so "AB" names
  // group A alone.
  const std::string marco = "," + std::string(texto) + ",";
  int32_t n = 0;
  for (std::size_t i = 0; i < marco.size(); ++i) {
    if (marco[i] != ',') continue;
    // The letter after the comma; the closing comma and blanks name none.
    std::size_t j = i + 1;
    while (j < marco.size() && marco[j] == ' ') ++j;
    if (j >= marco.size() || marco[j] == ',') continue;
    const char letra = marco[j];
    // A letter counts only for a group of this level and course, and the first such group answers
    // for it. A letter without one is dropped, so the result can be lower than the number of
    // items; ComprobarLineaDepart notices when it compares the count with NGrupos.
    for (int32_t g = 0; g < MaxGrupos; ++g) {
      if (!GrupoEnUso(g) || LetraGrupo(Grupos[g]) != letra ||
          !DeNivelCurso(Grupos[g], nivel, curso))
        continue;
      // The array is full: further groups are not stored, and the caller learns of them only
      // through desborde.
      if (n >= MaxGruposLista) {
        if (desborde) *desborde = true;
      } else {
        out[n++] = g;
      }
      break;
    }
  }
  return n;
}

// ------------------------------------------------------------ subject lines from department lines

namespace {

bool Contiene(const int32_t* lista, int n, int32_t g) {
  return std::find(lista, lista + n, g) != lista + n;
}

// Identifiers get NINGUNO because 0, left by memset, is a valid slot number. The week's marks
// start as dots.
void VaciarLineaPreparada(TLineaAsig& l) {
  std::memset(&l, 0, sizeof l);
  l.Id = l.IdAsig = l.IdGrupo = l.IdProf = l.IdAula = l.IdActiv = NINGUNO;
  l.NCon = l.NConFlex = l.NivelCon = NINGUNO;
  std::memset(l.Marcas, '.', PosicionesSemana);
}

// The checks of one line; true when it may be prepared. `lista` gets the
// groups still available (A) and `profes` each teacher's groups.
struct TComprobacionLinea {
  // Only the first nA entries of A and the first T[k] entries of profes[k] are filled in.
  int32_t A[MaxGruposLista];
  int nA = 0;
  int32_t profes[10][MaxGruposLista];
  int T[10] = {};
};

// Adds the faults of a line to the errors list and raises errores, which it never lowers, so the
// caller must look at that flag as well as the result. It returns false only where the later
// checks would lack a usable list of groups; other faults let it go on, so one pass can report
// several.
bool ComprobarLineaDepart(const TLineaDepart& l, int32_t fila, TComprobacionLinea& c,
                          bool& errores) {
  const int32_t linea = std::max(fila - 1, 0);
  // The text quotes fila as it is, while AnadirError gets the row counted from 0: row 4 is quoted
  // as 4 and passed as 3.
  auto error = [&](const char* clave, const char* defecto, int32_t item) {
    comprobar::Formato(clave, defecto, fila);
    AnadirError(TextoMensaje, "DEPART", linea, item);
    errores = true;
  };
  const std::string_view nivel = Campo(l.Nivel), curso = Campo(l.Curso);
  if (Campo(l.Asig).empty()) error("SErrAbrevDepart", "No hay asignatura en línea nº %d", 0);
  bool hayNivel = false;
  int32_t L[MaxGruposLista];
  int nL = 0;
  bool desborde = false;
  // One walk answers two questions: whether the level exists at all, and which of its groups have
  // the course. That is how an unknown level and an unknown course get different messages.
  for (int32_t g = 0; g < MaxGrupos; ++g) {
    if (!GrupoEnUso(g) || !DeNivel(Grupos[g], nivel)) continue;
    hayNivel = true;
    if (!DeNivelCurso(Grupos[g], nivel, curso)) continue;
    if (nL < MaxGruposLista)
      L[nL++] = g;
    else
      desborde = true;
  }
  if (!hayNivel) {
    error("SErrNivelDepart", "Nivel desconocido en línea nº %d", 1);
    return false;
  }
  if (nL == 0) {
    error("SErrCursoDepart", "Curso desconocido en línea nº %d", 2);
    return false;
  }
  int32_t listados[MaxGruposLista];
  bool desbordeLista = false;
  const int G = LeerListaGrupos(nivel, curso, listados, Campo(l.Grupos), &desbordeLista);
  if (desborde || desbordeLista) {
    error("SErrDemasiadosGruposDepart", "Más de 20 grupos en línea nº %d", 8);
    return false;
  }
  // An empty list of groups stands for all the groups of the course, so NGrupos must then equal
  // their number. With a list, NGrupos must equal the length of that list.
  if (G == 0 && l.NGrupos != nL)
    error("SErrNumGruposDepart", "Nº de grupos erróneo en línea nº %d", 7);
  if (G > 0 && l.NGrupos != G) {
    error("SErrNumGruposDepart", "Nº de grupos erróneo en línea nº %d", 7);
    return false;
  }
  for (int k = 0; k < G; ++k)
    if (!Contiene(L, nL, listados[k]))
      error("SErrGrupoNoExisteDepart", "Grupo no existe en línea nº %d", 8);
  const int32_t* disponibles = G > 0 ? listados : L;
  const int nDisponibles = G > 0 ? G : nL;
  c.nA = nDisponibles;
  std::copy(disponibles, disponibles + nDisponibles, c.A);
  long suma = 0;
  // Which teacher listed each group: a group two teachers list would get
  // one line, the teacher of the other left without it.
  int32_t dueno[MaxGrupos];
  std::fill(dueno, dueno + MaxGrupos, -1);
  for (int k = 0; k < 10; ++k) {
    c.T[k] = 0;
    if (l.IdProf[k] < 0 || l.IdProf[k] >= MaxProfes) continue;
    bool desbordeProf = false;
    c.T[k] = LeerListaGrupos(nivel, curso, c.profes[k], Campo(l.Gr[k]), &desbordeProf);
    if (desbordeProf) error("SErrDemasiadosGruposDepart", "Más de 20 grupos en línea nº %d", 9);
    // A teacher may bring a plain number of groups, or a list whose length equals that number. The
    // numbers of the real teachers must add up to the groups available: 4 groups can be split 3
    // and 1, but not 3 and 2.
    suma += l.NGr[k];
    if (c.T[k] > 0 && l.NGr[k] != c.T[k])
      error("SErrNumGruposProfDepart", "Nº de grupos erróneo en un profesor en línea nº %d", 10);
    for (int j = 0; j < c.T[k]; ++j) {
      const int32_t g = c.profes[k][j];
      if (!Contiene(disponibles, nDisponibles, g))
        error("SErrGrupoNoExisteProfDepart", "Grupo no existe en un profesor en línea nº %d", 9);
      if (dueno[g] >= 0 && dueno[g] != k)
        error("SErrGrupoRepetidoProfDepart",
              "Un grupo está en dos profesores en línea nº %d", 9);
      dueno[g] = k;
    }
  }
  if (suma != nDisponibles)
    error("SErrSumaGruposProfDepart",
          "Suma de grupos de profesores distinta de nº de grupos en línea nº %d", 10);
  const int32_t h = ValorSesiones(l.NHoras);
  // The upper limit is a whole week in half hours: 2 * 5 * 6 = 60 for five days of six hours.
  if (h < 1 || h > 2 * NumDias * NumHoras)
    error("SErrNHIncorr", "Nº de horas incorrecto en línea nº %d", 5);
  const std::string_view sesi = plat::TextoCampo(l.Sesi);
  const char medio = static_cast<char>(MEDIA_HORA);
  // A half mark belongs to the digit before it, so it may neither open the text nor follow another
  // half mark.
  bool antes = !sesi.empty() && sesi[0] == medio;
  for (std::size_t i = 1; i < sesi.size(); ++i) antes |= sesi[i] == medio && sesi[i - 1] == medio;
  if (antes) {
    AnadirError(comprobar::Texto("SErrAntesDe",
                                 "En sesiones. Antes del '½' debe haber un número (0,1,2..)")
                    .c_str(),
                "DEPART", linea, 6);
    errores = true;
  }
  long total = 0;
  // A digit counts double and a half mark once: "21½" gives 4 + 2 + 1 = 7 half hours, which agrees
  // with a line of 3½ hours.
  for (char ch : sesi) total += ch == medio ? 1 : 2 * (ch - '0');
  if (total != h)
    error("SErrTotSes", "Total de sesiones diferente de nº de horas. Línea nº %d", 6);
  int elementos = 0;
  while (elementos < 100 && CaracterSesion(l.Sesi, elementos) != 0) ++elementos;
  if (elementos > 14) error("SErrDemaSes", "Demasiadas sesiones (más de 14) en línea nº %d", 6);
  if (l.Tipo != 0 && l.Tipo != ' ' && l.Tipo != 'G' && l.Tipo != 'B')
    error("SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en línea nº %d", 7);
  return true;
}

// Id stays NINGUNO, as the slot is known only when CrearAsignaturasModelo places the line. With
// ProfIndet the teacher is INDETERMINADO with the text "*", whatever k is.
void PrepararLinea(const TLineaDepart& l, int k, int32_t g, std::vector<TLineaAsig>& lista) {
  TLineaAsig a;
  VaciarLineaPreparada(a);
  plat::CopiarCampo(a.Asig, Campo(l.Asig));
  a.IdAsig = l.IdAsig;
  a.Tipo = l.Tipo;
  plat::CopiarCampo(a.NHoras, Campo(l.NHoras));
  plat::CopiarCampo(a.Sesi, Campo(l.Sesi));
  if (l.ProfIndet) {
    a.IdProf = INDETERMINADO;
    plat::CopiarCampo(a.Prof, "*");
  } else {
    a.IdProf = l.IdProf[k];
    plat::CopiarCampo(a.Prof, Campo(l.Prof[k]));
  }
  a.IdGrupo = g;
  plat::CopiarCampo(a.Grup, Campo(Grupos[g].Abrev));
  lista.push_back(a);
}

}  // namespace

// Works in two stages. First the marked lines of the department are checked and their subject
// lines gathered in preparadas; LineasAsig and FilasAsigProf are touched only when no line has an
// error. One faulty line therefore holds back the whole department and leaves both arrays as they
// were.
TResultadoCrearAsig CrearAsignaturasModelo(const std::string& depart) {
  TResultadoCrearAsig r;
  if (!LineasDepart || !LineasAsig || !Grupos || !FilasAsigProf) return r;
  std::vector<TLineaAsig> preparadas;
  bool errores = false;
  HayErrores = 0;
  AnadirError(comprobar::Texto("SErrDepart", "EN DEPARTAMENTOS").c_str(), "DEPART", -1, -1);
  for (int32_t i = 0; i < MaxLineasDepart; ++i) {
    const TLineaDepart& l = LineasDepart[i];
    if (l.Id == NINGUNO || !l.Marca || Campo(l.Depart) != Recortar(depart)) continue;
    TComprobacionLinea c;
    const bool sigue = ComprobarLineaDepart(l, FilaLineaDepart[i], c, errores);
    // After the first error the remaining lines are still checked, so their messages reach the
    // list too, but no more subject lines are prepared.
    if (!sigue || errores) continue;
    const std::size_t antes = preparadas.size();
    // Takes a group out of those still available, moving the later ones down so that their order
    // is kept.
    auto tomar = [&](int32_t g) {
      int32_t* fin = c.A + c.nA;
      int32_t* p = std::find(c.A, fin, g);
      if (p != fin) {
        std::copy(p + 1, fin, p);
        --c.nA;
      }
    };
    // Groups named by a teacher are given out first, so the next loop cannot hand them to somebody
    // else. Take groups A, B, C and D, a first teacher with the number 3 and no list, and a second
    // who lists B: the second gets B, and the first then gets A, C and D.
    for (int k = 0; k < 10; ++k)
      for (int j = 0; j < c.T[k]; ++j) {
        PrepararLinea(l, k, c.profes[k][j], preparadas);
        tomar(c.profes[k][j]);
      }
    for (int k = 0; k < 10; ++k) {
      if (l.IdProf[k] < 0 || l.IdProf[k] >= MaxProfes) continue;
      // The checks made the length of a list equal to the teacher's number, so this loop has work
      // only for teachers who gave a number without a list.
      for (int j = c.T[k]; j < l.NGr[k] && c.nA > 0; ++j) {
        const int32_t g = c.A[0];
        PrepararLinea(l, k, g, preparadas);
        tomar(g);
      }
    }
    // The line that passes the limit is taken back whole and counts as an error, so the department
    // is not created in part.
    if (preparadas.size() > static_cast<std::size_t>(MaxLineasPreparadas)) {
      preparadas.resize(antes);
      comprobar::Formato("SErrDemasiadasLineasDepart",
                         "Más de 500 asignaturas a crear a la vez, en línea nº %d",
                         FilaLineaDepart[i]);
      AnadirError(TextoMensaje, "DEPART", std::max(FilaLineaDepart[i] - 1, 0), 0);
      errores = true;
    }
  }
  if (errores) {
    HayErrores = 1;
    r.errores = true;
    AnadirError(comprobar::Texto("SHayErrorDepart", "Hay errores. No se han creado las asignaturas.")
                    .c_str(),
                "DEPART", -1, -1);
    return r;
  }
  r.preparadas = static_cast<int>(preparadas.size());
  if (preparadas.empty()) return r;
  for (const TLineaAsig& p : preparadas) {
    int32_t existente = -1, libre = -1;
    // A subject line is recognised by subject and group, not by teacher. The first free slot met
    // on the way is remembered and used only if the search finds no match.
    for (int32_t s = 0; s < MaxLineas && existente < 0; ++s) {
      const TLineaAsig& a = LineasAsig[s];
      if (a.Id == NINGUNO) {
        if (libre < 0) libre = s;
        continue;
      }
      if (a.IdAsig == p.IdAsig && a.IdGrupo == p.IdGrupo) existente = s;
    }
    if (existente >= 0) {
      // Only the teacher changes here; the hours, sessions and marks of the existing line stay as
      // they are.
      LineasAsig[existente].IdProf = p.IdProf;
      plat::CopiarCampo(LineasAsig[existente].Prof, Campo(p.Prof));
      ++r.cambiadas;
    } else if (libre >= 0) {
      LineasAsig[libre] = p;
      // The Id of a line is its slot number. NumLineas marks the end of the used part: filling
      // slot 7 when it was 5 raises it to 8, while filling slot 2 leaves it at 5.
      LineasAsig[libre].Id = libre;
      NumLineas = std::max(NumLineas, libre + 1);
      ++r.nuevas;
    } else {
      ++r.lineasSinHueco;
    }
  }
  // Lines with ProfIndet produced "*" as teacher above, so their teachers and numbers of groups
  // are kept here instead, in one row for each subject, level and course. A row already there has
  // its ten places overwritten.
  for (int32_t i = 0; i < MaxLineasDepart; ++i) {
    const TLineaDepart& l = LineasDepart[i];
    if (l.Id == NINGUNO || !l.Marca || !l.ProfIndet || Campo(l.Depart) != Recortar(depart))
      continue;
    int32_t fila = -1, libre = -1;
    for (int32_t s = 0; s < MaxAsigProf && fila < 0; ++s) {
      const TAsigProf& f = FilasAsigProf[s];
      if (f.Id == NINGUNO) {
        if (libre < 0) libre = s;
        continue;
      }
      if (f.IdAsig == l.IdAsig && Campo(f.Nivel) == Campo(l.Nivel) &&
          Campo(f.Curso) == Campo(l.Curso))
        fila = s;
    }
    if (fila < 0 && libre >= 0) {
      fila = libre;
      TAsigProf& f = FilasAsigProf[fila];
      std::memset(&f, 0, sizeof f);
      f.Id = fila;
      f.IdAsig = l.IdAsig;
      plat::CopiarCampo(f.Asig, Campo(l.Asig));
      plat::CopiarCampo(f.Nivel, Campo(l.Nivel));
      plat::CopiarCampo(f.Curso, Campo(l.Curso));
      NumAsigProf = std::max(NumAsigProf, fila + 1);
    }
    if (fila < 0) {
      ++r.asignacionesSinHueco;
      continue;
    }
    TAsigProf& f = FilasAsigProf[fila];
    for (int k = 0; k < 10; ++k) {
      f.IdProf[k] = l.IdProf[k];
      plat::CopiarCampo(f.Prof[k], Campo(l.Prof[k]));
      // The number goes into a single byte; the clamp keeps a value such as 300 from wrapping
      // round to 44.
      f.NGr[k] = static_cast<uint8_t>(std::clamp<int32_t>(l.NGr[k], 0, 255));
    }
    ++r.asignaciones;
  }
  return r;
}

// Reads the department lines anew, since the model function looks at the array and not at the
// table. With errors, or with nothing prepared, it returns without a message box; the errors list
// has been repainted by then.
TResultadoCrearAsig CrearAsignaturasDepart(TNucleoDatos& n, const std::string& depart) {
  n.LeerLineasDepart();
  VaciarTablaErrores();
  TResultadoCrearAsig r;
  {
    struct TCargando {
      TCargando() { if (DataMod) DataMod->CargandoDepart = 1; }
      ~TCargando() { if (DataMod) DataMod->CargandoDepart = 0; }
    } cargando;
    r = CrearAsignaturasModelo(depart);
  }
  n.RepintarErrores();
  n.AjustarPanelesMain();
  if (r.errores || r.preparadas == 0) return r;
  // The flags go up before the tables are written: if that fails, the model has changed all the
  // same and must count as modified.
  DatosModificados = 1;
  DatosSinComprobar = 1;
  LineasModificadas = 1;
  SesionesAlDia = 0;
  try {
    n.GrabarAsig();
    n.GrabarAsigProf();
  } catch (const EDatabaseError& e) {
    ErrorTabla(e);
    return r;
  }
  if (r.lineasSinHueco || r.asignacionesSinHueco) {
    Aviso(comprobar::Formato("SSinHuecoDepart",
                             "No caben %d asignaturas y %d asignaciones: no se han creado.",
                             r.lineasSinHueco, r.asignacionesSinHueco));
    return r;
  }
  Mensaje(Traducir("SProcesoFin", "Proceso terminado"), Informacion(),
          plat::MB_OK | plat::MB_ICONINFORMATION);
  return r;
}

// ------------------------------------------------------------ department lines from subject lines

TResultadoLineasDepart CrearLineasDepartModelo(const std::string& destino,
                                               const std::vector<int32_t>& seleccion,
                                               const std::string& mostrado) {
  TResultadoLineasDepart r;
  if (!LineasDepart || !LineasAsig || !Grupos || !Profes) return r;
  // A destination means sending: only the selected slots are taken, they may lack a real teacher,
  // and new lines get that department. An empty destination means rebuilding: the department comes
  // from the teacher, so a line without a real one is left out, and mostrado, unless blank, limits
  // the work to that department.
  const bool enviar = !destino.empty();
  const int32_t hasta = std::clamp<int32_t>(NumLineas, 0, MaxLineas);
  for (int32_t i = 0; i < hasta; ++i) {
    const TLineaAsig& a = LineasAsig[i];
    if (a.Id == NINGUNO) continue;
    if (enviar && std::find(seleccion.begin(), seleccion.end(), i) == seleccion.end()) continue;
    if (a.IdAsig < 0 || a.IdAsig >= MaxNomAsig) continue;
    if (a.IdGrupo < 0 || a.IdGrupo >= MaxGrupos) continue;
    const bool profReal = a.IdProf >= 0 && a.IdProf < MaxProfes;
    if (!enviar && !profReal) continue;
    std::string depart = destino;
    if (!enviar) {
      depart = std::string(Campo(Profes[a.IdProf].Depart));
      if (!Recortar(mostrado).empty() && depart != Recortar(mostrado)) continue;
    }
    const TEntidad& g = Grupos[a.IdGrupo];
    const std::string nivel(Prefijo(Campo(g.G.Nivel), 5)), curso(Prefijo(Campo(g.G.Curso), 3));
    const char letra = LetraGrupo(g);
    const std::string textoLetra = letra ? std::string(1, letra) : std::string();
    int32_t encontrada = -1, libre = -1;
    for (int32_t s = 0; s < MaxLineasDepart && encontrada < 0; ++s) {
      const TLineaDepart& d = LineasDepart[s];
      if (d.Id == NINGUNO) {
        if (libre < 0) libre = s;
        continue;
      }
      // The sessions are part of the key: one subject and course with "22" in some groups and
      // "211" in others makes two department lines.
      if (Campo(d.Asig) == Campo(a.Asig) && Campo(d.Nivel) == nivel &&
          Campo(d.Curso) == curso && Campo(d.Sesi) == Campo(a.Sesi))
        encontrada = s;
    }
    const int32_t medias = ValorSesiones(a.NHoras);
    if (encontrada < 0) {
      if (libre < 0) {
        ++r.sinHueco;
        continue;
      }
      TLineaDepart& d = LineasDepart[libre];
      std::memset(&d, 0, sizeof d);
      d.Id = libre;
      FilaLineaDepart[libre] = libre;
      // A new line starts without its mark, so CrearAsignaturasModelo and the export pass over it
      // until it is marked.
      d.Marca = 0;
      plat::CopiarCampo(d.Depart, depart);
      plat::CopiarCampo(d.Asig, Campo(a.Asig));
      d.IdAsig = a.IdAsig;
      plat::CopiarCampo(d.Nivel, nivel);
      plat::CopiarCampo(d.Curso, curso);
      plat::CopiarCampo(d.NHoras, Campo(a.NHoras));
      plat::CopiarCampo(d.Sesi, Campo(a.Sesi));
      // A blank type is stored as 0; ComprobarLineaDepart accepts either.
      d.Tipo = a.Tipo == ' ' ? 0 : a.Tipo;
      d.NGrupos = 1;
      d.THoras = medias / 2;
      plat::CopiarCampo(d.Grupos, textoLetra);
      d.ProfIndet = 0;
      // The memset above left 0, which would name the teacher in slot 0, so the ten places are set
      // to NINGUNO before the first is filled.
      for (int32_t& p : d.IdProf) p = NINGUNO;
      plat::CopiarCampo(d.Prof[0], Campo(a.Prof));
      d.IdProf[0] = a.IdProf;
      d.NGr[0] = 1;
      plat::CopiarCampo(d.Gr[0], textoLetra);
      ++r.nuevas;
      continue;
    }
    TLineaDepart& d = LineasDepart[encontrada];
    // A letter already in the list adds nothing, which lets the function run again over the same
    // subject lines without counting a group twice.
    if (Campo(d.Grupos).find(textoLetra) != std::string_view::npos) continue;
    ++d.NGrupos;
    // The old list is copied into a string first, because Campo points into the very field being
    // written. "A" becomes "A,B", the form LeerListaGrupos reads.
    plat::CopiarCampo(d.Grupos, std::string(Campo(d.Grupos)) + "," + textoLetra);
    d.THoras += medias / 2;
    ++r.gruposAnadidos;
    int k = 0;
    while (k < 10 && !(d.IdProf[k] == a.IdProf && Campo(d.Prof[k]) == Campo(a.Prof))) ++k;
    if (k < 10) {
      plat::CopiarCampo(d.Gr[k], std::string(Campo(d.Gr[k])) + "," + textoLetra);
      ++d.NGr[k];
      continue;
    }
    // A free teacher slot has neither teacher nor text.
    k = 0;
    while (k < 10 && !(d.IdProf[k] == NINGUNO && Campo(d.Prof[k]).empty())) ++k;
    if (k < 10) {
      plat::CopiarCampo(d.Prof[k], Campo(a.Prof));
      d.IdProf[k] = a.IdProf;
      plat::CopiarCampo(d.Gr[k], textoLetra);
      d.NGr[k] = 1;
    } else {
      // The ten places are taken: the group stays in the line's list, and its teacher goes to the
      // warning that CrearLineasDepart shows.
      r.profesSinSitio.push_back(std::string(Campo(a.Prof)) + " (" + std::string(Campo(d.Asig)) +
                                 " " + nivel + " " + curso + ")");
    }
  }
  // Free slots may lie between used ones, so the count runs to the last used slot: with 0, 1 and 4
  // in use it is 5.
  int32_t ultimo = -1;
  for (int32_t s = 0; s < MaxLineasDepart; ++s)
    if (LineasDepart[s].Id != NINGUNO) ultimo = s;
  NumLineasDepart = ultimo + 1;
  return r;
}

TResultadoLineasDepart CrearLineasDepart(TNucleoDatos& n, const std::string& destino,
                                         const std::vector<int32_t>& seleccion,
                                         const std::string& mostrado) {
  // The array is saved even when no line was added, but the modified flags go up only for a new
  // line or an added group. What did not fit is gathered into one warning at the end.
  TResultadoLineasDepart r = CrearLineasDepartModelo(destino, seleccion, mostrado);
  try {
    n.GrabarAsigDepart();
  } catch (const EDatabaseError& e) {
    ErrorTabla(e);
    return r;
  }
  if (r.nuevas || r.gruposAnadidos) {
    DatosModificados = 1;
    LineasModificadas = 1;
  }
  std::string aviso;
  if (r.sinHueco)
    aviso += comprobar::Formato("SSinHuecoLineasDepart",
                                "No caben %d asignaturas en las líneas de departamento.",
                                r.sinHueco);
  if (!r.profesSinSitio.empty()) {
    if (!aviso.empty()) aviso += "\n";
    aviso += comprobar::Texto("SProfesNoCabenDepart",
                              "Profesores que no caben en los diez de su línea de departamento:");
    for (const std::string& p : r.profesSinSitio) aviso += "\n" + p;
  }
  if (!aviso.empty()) Aviso(aviso);
  return r;
}

// ------------------------------------------------------------ the department folder

fs::path CarpetaDepartamentos() {
  return DataMod ? plat::BuscarArchivo(DataMod->DirPrograma(), "Departamentos") : fs::path();
}

// weakly_canonical resolves links and accepts a path whose end does not exist yet; if it fails,
// the path is used as given. Case and closing slashes are ignored, so "/Datos/Dep/" equals
// "/datos/dep", and two folders that differ only in case also count as one.
bool MismaCarpeta(const fs::path& a, const fs::path& b) {
  std::error_code e1, e2;
  const fs::path ca = fs::weakly_canonical(a, e1), cb = fs::weakly_canonical(b, e2);
  std::string sa = Minusculas((e1 ? a : ca).lexically_normal().string());
  std::string sb = Minusculas((e2 ? b : cb).lexically_normal().string());
  while (sa.size() > 1 && sa.back() == '/') sa.pop_back();
  while (sb.size() > 1 && sb.back() == '/') sb.pop_back();
  return sa == sb;
}

namespace {

// A dBase field name holds ten characters: NGRUPOSUSADOS and NGRUPOSPROF
// are stored cut to them, as dBase programs read them.
constexpr const char* CampoGruposUsados = "NGRUPOSUSA";
constexpr const char* CampoGruposProf = "NGRUPOSPRO";

TFieldDef Texto(const char* n, int tam) { return {n, TFieldType::ftString, tam}; }
TFieldDef Corto(const char* n) { return {n, TFieldType::ftSmallint}; }
TFieldDef Real(const char* n) { return {n, TFieldType::ftFloat}; }

// Removes the files of `nombres` from `carpeta`, whatever their case.
void Borrar(const fs::path& carpeta, std::initializer_list<const char*> nombres) {
  // A folder that cannot be read gives an empty walk, and a file that cannot be removed is passed
  // over without an error.
  std::error_code ec;
  for (const char* n : nombres)
    for (const auto& e : fs::directory_iterator(carpeta, ec))
      if (Minusculas(e.path().filename().string()) == Minusculas(n)) fs::remove(e.path(), ec);
}

// Leaves the table open and empty, ready for Append; closing it is up to the caller.
void Crear(TTable& t, const fs::path& carpeta, const char* nombre,
           std::vector<TFieldDef> campos, std::vector<plat::dbase::TIndexDef> indices) {
  t.DatabaseName = carpeta.string();
  t.TableName = nombre;
  t.FieldDefs = std::move(campos);
  t.IndexDefs = std::move(indices);
  t.CreateTable();
  t.Open();
  t.EmptyTable();
}

// Falls back on the abbreviation itself when the subject is not found in NomAsig.
std::string NombreAsignatura(std::string_view abrev) {
  const int32_t a = BuscarNomAsig(std::string(abrev).c_str(), -1);
  if (a >= 0 && a < MaxNomAsig && NomAsig) return std::string(Campo(NomAsig[a].Nombre));
  return std::string(abrev);
}

// A marked line copied out of the table, so that lineas is walked once and the values can be
// repeated for each teacher. nhoras holds the hours of one group, already divided from half hours.
struct TLineaExportada {
  std::string asig, asigText, nivel, curso;
  long ngrupos;
  double nhoras;
};

}  // namespace

// Builds the department's tables anew: the frame of the week, the teachers, the marked lines, and
// a row for each pair of teacher and line. The lines are read before the old files are removed, so
// an error in reading them leaves those files in place. Failures leave as EDatabaseError for
// ExportarDepart to show.
void EscribirTablasDepart(const fs::path& carpeta, const std::string& depart, TTable& lineas) {
  std::error_code ec;
  fs::create_directories(carpeta, ec);
  if (ec) throw EDatabaseError("No se puede crear la carpeta " + carpeta.string() + ".");
  // The department's active lines, as the tab shows them.
  std::vector<TLineaExportada> activas;
  if (lineas.Active()) {
    datos::PostearPendiente(lineas);
    TPosicionGuardada posicion(lineas);
    TControlesDesactivados controles(lineas);
    for (lineas.First(); !lineas.Eof(); lineas.Next()) {
      if (!lineas.FieldByName("MARCA").AsBoolean()) continue;
      if (datos::Texto(lineas, "DEPART") != Recortar(depart)) continue;
      TLineaExportada l;
      l.asig = datos::Texto(lineas, "ASIG");
      l.nivel = datos::Texto(lineas, "NIVEL");
      l.curso = datos::Texto(lineas, "CURSO");
      l.asigText = NombreAsignatura(l.asig) + " (" + l.nivel + " - " + l.curso + " )";
      l.ngrupos = datos::Numero(lineas, "NGRUPOS");
      l.nhoras = ValorSesiones(datos::Texto(lineas, "NHORAS")) / 2.0;
      activas.push_back(std::move(l));
    }
  }

  Borrar(carpeta, {"Depart.dbf"});
  TTable dep;
  std::vector<TFieldDef> campos = {Texto("DEPART", 40), Corto("NDIAS"), Corto("NHORAS"),
                                   Corto("USARMH")};
  for (int h = 1; h <= 20; ++h) campos.push_back({"HORA" + std::to_string(h), TFieldType::ftString, 20});
  Crear(dep, carpeta, "Depart.dbf", campos, {});
  dep.Append();
  dep.FieldByName("DEPART").SetAsString(depart);
  dep.FieldByName("NDIAS").SetAsInteger(NumDias);
  dep.FieldByName("NHORAS").SetAsInteger(NumHoras);
  dep.FieldByName("USARMH").SetAsInteger(MediasHoras ? 1 : 0);
  // HORA1 to HORA20 take every second entry of FranjasMarco[0], starting with the first: HORA1
  // reads entry 0 and HORA3 reads entry 4.
  for (int h = 1; h <= 20; ++h)
    dep.FieldByName("HORA" + std::to_string(h))
        .SetAsString(Campo(FranjasMarco[0][2 * (h - 1)].Inicio));
  dep.Post();
  dep.Close();

  Borrar(carpeta, {"Profe.dbf", "Profe.mdx"});
  TTable profe;
  Crear(profe, carpeta, "Profe",
        {Texto("NOMBRE", 40), Texto("ABREV", 10), Real("THORAS"), Texto("DEPART", 40),
         Texto("CUAD1", 200), Texto("CUAD2", 200)},
        {{"NOMBRE", "NOMBRE"}, {"ABREV", "ABREV"}});

  Borrar(carpeta, {"asigdepart.dbf", "asigdepart.mdx"});
  TTable asig;
  Crear(asig, carpeta, "asigdepart",
        {Texto("ASIG", 10), Texto("ASIGTEXT", 100), Texto("NIVEL", 5), Texto("CURSO", 3),
         Corto("NGRUPOS"), Real("NHORAS"), Corto(CampoGruposUsados), Real("THORAS")},
        {{"ASIGTEXT", "ASIGTEXT"}});
  for (const TLineaExportada& l : activas) {
    asig.Append();
    asig.FieldByName("ASIG").SetAsString(l.asig);
    asig.FieldByName("ASIGTEXT").SetAsString(l.asigText);
    asig.FieldByName("NIVEL").SetAsString(l.nivel);
    asig.FieldByName("CURSO").SetAsString(l.curso);
    asig.FieldByName("NGRUPOS").SetAsInteger(l.ngrupos);
    asig.FieldByName("NHORAS").SetAsFloat(l.nhoras);
    asig.FieldByName(CampoGruposUsados).SetAsInteger(0);
    // The hours of all the groups together: 3 groups of 2.5 hours give 7.5.
    asig.FieldByName("THORAS").SetAsFloat(static_cast<double>(l.ngrupos) * l.nhoras);
    asig.Post();
  }
  asig.Close();

  Borrar(carpeta, {"asigdeprof.dbf", "asigdeprof.mdx"});
  TTable deprof;
  Crear(deprof, carpeta, "AsigDeProf",
        {Texto("PROF", 10), Texto("ASIG", 10), Texto("ASIGTEXT", 100), Texto("NIVEL", 5),
         Texto("CURSO", 3), Corto(CampoGruposProf), Real("THORASPROF"), Corto("NGRUPOSSIN")},
        {{"PROF", "PROF"}, {"ASIGTEXT", "ASIGTEXT"}});
  // The teachers are read through a separate object, so the filter set here does not reach the
  // list that the tab uses.
  TTable lista;
  lista.DatabaseName = DataMod->TablaProfList.DatabaseName;
  lista.TableName = DataMod->TablaProfList.TableName;
  lista.SetIndexName("ABREV");
  lista.Open();
  lista.SetFilter(FiltroDepart(depart));
  lista.SetFiltered(true);
  for (lista.First(); !lista.Eof(); lista.Next()) {
    const std::string abrev = datos::Texto(lista, "ABREV");
    profe.Append();
    profe.FieldByName("NOMBRE").SetAsString(datos::Texto(lista, "NOMBRE").substr(0, 40));
    profe.FieldByName("ABREV").SetAsString(abrev);
    profe.FieldByName("THORAS").SetAsFloat(0);
    profe.FieldByName("DEPART").SetAsString(depart);
    // A dot is also the mark that ImportarDepart lays down before it copies a teacher's week into
    // the model.
    profe.FieldByName("CUAD1").SetAsString(std::string(200, '.'));
    profe.Post();
    // Each teacher is paired with each marked line: 3 teachers and 4 lines give 12 rows. The zeros
    // matter on the way back, because ImportarDepart passes over a row whose number of groups is
    // 0.
    for (const TLineaExportada& l : activas) {
      deprof.Append();
      deprof.FieldByName("PROF").SetAsString(abrev);
      deprof.FieldByName("ASIG").SetAsString(l.asig);
      deprof.FieldByName("NIVEL").SetAsString(l.nivel);
      deprof.FieldByName("CURSO").SetAsString(l.curso);
      deprof.FieldByName("ASIGTEXT").SetAsString(l.asigText);
      deprof.FieldByName(CampoGruposProf).SetAsInteger(0);
      deprof.FieldByName("NGRUPOSSIN").SetAsInteger(0);
      deprof.FieldByName("THORASPROF").SetAsFloat(0);
      deprof.Post();
    }
  }
  lista.Close();
  profe.Close();
  deprof.Close();
}

// Copies the regular files of origen, without its subfolders; with soloTablas, only those ending
// in .dbf or .mdx. On failure it returns false and leaves the reason in error, as UTF-8 text that
// the callers convert for the message.
bool CopiarCarpetaDepart(const fs::path& origen, const fs::path& destino, bool soloTablas,
                         std::string& error) {
  if (MismaCarpeta(origen, destino)) {
    error = "misma carpeta";
    return false;
  }
  std::error_code ec;
  std::vector<fs::path> archivos;
  for (const auto& e : fs::directory_iterator(origen, ec))
    if (e.is_regular_file(ec)) archivos.push_back(e.path());
  if (ec) {
    error = origen.string() + ": " + plat::CausaSistema(ec);
    return false;
  }
  // A directory is listed in no fixed order; sorting makes the copy go the same way each time.
  std::sort(archivos.begin(), archivos.end());
  // Every file written aside first, and all put in place together: the
  // folder never holds some new tables beside old ones (a kill between the
  // renames is finished at the next start).
  std::vector<std::unique_ptr<plat::EscrituraAtomica>> escrituras;
  std::vector<std::string> nombres;
  for (const fs::path& a : archivos) {
    // Files arrive with lower-case names, so "AsigDeProf.dbf" is written as "asigdeprof.dbf".
    const std::string nombre = Minusculas(a.filename().string());
    if (soloTablas) {
      const std::string ext = nombre.size() >= 4 ? nombre.substr(nombre.size() - 4) : "";
      if (ext != ".dbf" && ext != ".mdx") continue;
    }
    std::string datos;
    if (!plat::LeerArchivo(a, datos, &error)) return false;
    auto w = std::make_unique<plat::EscrituraAtomica>(destino / nombre);
    if (!w->Abierta() || !w->Escribir(datos)) {
      error = w->Error();
      return false;
    }
    escrituras.push_back(std::move(w));
    nombres.push_back(nombre);
  }
  // ConfirmarJuntas borrows plain pointers. escrituras keeps the ownership and has to live until
  // the errors have been read from it.
  std::vector<plat::EscrituraAtomica*> juntas;
  for (const auto& w : escrituras) juntas.push_back(w.get());
  if (!plat::ConfirmarJuntas(juntas)) {
    for (const auto& w : escrituras)
      if (!w->Confirmada() && !w->Error().empty()) error = w->Error();
    return false;
  }
  // One file of each name, whatever the letter case of the one it replaced.
  for (const std::string& nombre : nombres) {
    std::error_code ec2;
    for (const auto& e : fs::directory_iterator(destino, ec2))
      if (Minusculas(e.path().filename().string()) == nombre && e.path().filename() != nombre)
        fs::remove(e.path(), ec2);
  }
  return true;
}

// The tables are written in the program's own folder before the destination is asked for, so a
// cancelled dialog returns false and still leaves them renewed there.
bool ExportarDepart(const std::string& depart, TTable& lineas,
                    const std::function<fs::path()>& elegir) {
  const fs::path carpeta = CarpetaDepartamentos();
  try {
    EscribirTablasDepart(carpeta, depart, lineas);
  } catch (const EDatabaseError& e) {
    ErrorTabla(e);
    return false;
  }
  const fs::path destino = elegir ? elegir() : fs::path();
  if (destino.empty()) return false;
  if (MismaCarpeta(destino, carpeta)) {
    Aviso(Traducir("SNoExpCarpeta", "No se puede exportar a esta carpeta."));
    return false;
  }
  std::error_code ec;
  fs::create_directories(destino, ec);
  std::string error;
  // With soloTablas false the other regular files of the folder go along with the tables. If the
  // destination could not be created the copy is not tried, and the reason is in ec instead of
  // error.
  if (ec || !CopiarCarpetaDepart(carpeta, destino, false, error)) {
    Mensaje(comprobar::Texto("SErrCopiaDepart", "No se han podido copiar los archivos.") + "\n" +
                plat::Utf8AWin1252(ec ? plat::CausaSistema(ec) : error),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
    return false;
  }
  Mensaje(Traducir("SProcesoFin", "Proceso terminado"), Informacion(),
          plat::MB_OK | plat::MB_ICONINFORMATION);
  return true;
}

namespace {

// One row of AsigDeProf: how many groups a teacher takes of a subject at one level and course.
struct TCuotaProf {
  std::string prof, asig, nivel, curso;
  long ngrupos;
};
// A teacher's week marks, in two texts because the table holds them in two fields: cuad1 covers
// positions 0 to 199, and cuad2 those from 200 on.
struct TDisponibilidad {
  std::string abrev, cuad1, cuad2;
};

}  // namespace

// Returns -1 when the folder, the copy or a table stops it, and otherwise the number of matches
// found, where 0 brings up the warning that there is no data for this department. The lines are
// updated before the teachers, so an error in the second part leaves the first one done.
int ImportarDepart(TNucleoDatos& n, const std::string& mostrado, TTable& lineas,
                   const fs::path& origen) {
  if (origen.empty()) return -1;
  const fs::path carpeta = CarpetaDepartamentos();
  std::error_code ec;
  if (!fs::is_regular_file(plat::BuscarArchivo(origen, "AsigDeProf.dbf"), ec)) {
    Aviso(Traducir("SNoDatosImport", "No hay datos para importar"));
    return -1;
  }
  // Copying a file onto itself would empty it.
  if (MismaCarpeta(origen, carpeta)) {
    Aviso(comprobar::Texto("SNoImpCarpeta", "No se puede importar desde esta carpeta."));
    return -1;
  }
  fs::create_directories(carpeta, ec);
  std::string error;
  if (ec || !CopiarCarpetaDepart(origen, carpeta, true, error)) {
    Mensaje(comprobar::Texto("SErrCopiaDepart", "No se han podido copiar los archivos.") + "\n" +
                plat::Utf8AWin1252(ec ? plat::CausaSistema(ec) : error),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONSTOP);
    return -1;
  }
  // Both tables read whole first: a damaged one changes nothing.
  std::vector<TCuotaProf> cuotas;
  std::vector<TDisponibilidad> disponibles;
  try {
    TTable t;
    t.DatabaseName = carpeta.string();
    t.TableName = "AsigDeProf";
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      cuotas.push_back({datos::Texto(t, "PROF"), datos::Texto(t, "ASIG"), datos::Texto(t, "NIVEL"),
                        datos::Texto(t, "CURSO"),
                        datos::Numero(t, t.FindField("NGRUPOSPROF") ? "NGRUPOSPROF"
                                                                     : CampoGruposProf)});
    t.Close();
    TTable p;
    p.DatabaseName = carpeta.string();
    p.TableName = "Profe";
    // Profe may be missing from the folder; the numbers of groups are then imported without any
    // week marks.
    if (p.Exists()) {
      p.Open();
      for (p.First(); !p.Eof(); p.Next())
        if (datos::Texto(p, "DEPART") == Recortar(mostrado))
          disponibles.push_back(
              {datos::Texto(p, "ABREV"), p.FieldByName("CUAD1").AsString(),
               p.FindField("CUAD2") ? p.FieldByName("CUAD2").AsString() : std::string()});
      p.Close();
    }
  } catch (const EDatabaseError& e) {
    ErrorTabla(e);
    return -1;
  }
  int contador = 0;
  try {
    datos::PostearPendiente(lineas);
    TPosicionGuardada posicion(lineas);
    for (const TCuotaProf& c : cuotas) {
      // Rows still at 0, as the export wrote them, say nothing about the teacher and must not take
      // one of the ten places.
      if (c.prof.empty() || c.ngrupos == 0) continue;
      for (lineas.First(); !lineas.Eof(); lineas.Next()) {
        if (!lineas.FieldByName("MARCA").AsBoolean() ||
            datos::Texto(lineas, "DEPART") != Recortar(mostrado) ||
            datos::Texto(lineas, "ASIG") != c.asig || datos::Texto(lineas, "NIVEL") != c.nivel ||
            datos::Texto(lineas, "CURSO") != c.curso)
          continue;
        ++contador;
        // The place that already holds the teacher is sought first, so importing again replaces
        // the number instead of adding the teacher twice. Only then is an empty place sought. The
        // columns count from 1: k = 2 stands for PR3 and NGR3.
        int k = 0;
        while (k < 10 && datos::Texto(lineas, ("PR" + std::to_string(k + 1)).c_str()) != c.prof)
          ++k;
        if (k == 10) {
          k = 0;
          while (k < 10 && !datos::Texto(lineas, ("PR" + std::to_string(k + 1)).c_str()).empty())
            ++k;
        }
        // No place is left in this line, so the walk goes on in case another line has the same
        // subject, level and course.
        if (k == 10) continue;
        lineas.Edit();
        lineas.FieldByName("PR" + std::to_string(k + 1)).SetAsString(c.prof);
        lineas.FieldByName("NGR" + std::to_string(k + 1)).SetAsInteger(c.ngrupos);
        if (!lineas.Post()) {
          lineas.Cancel();
          break;
        }
        const int32_t id = IdDeFila(lineas);
        // CrearLineasDepartModelo and CrearAsignaturasModelo work from the array, so the slot of
        // the changed row is read again.
        if (id >= 0 && id < MaxLineasDepart) n.LeerAsigDepart(id);
        break;
      }
    }
  } catch (const EDatabaseError& e) {
    ErrorTabla(e);
    return -1;
  }
  // Raised before the teachers are updated, so an error there still leaves the imported lines
  // counted as modified.
  LineasModificadas = 1;
  DatosModificados = 1;
  try {
    TTable prof;
    prof.DatabaseName = DataMod->TablaProf.DatabaseName;
    prof.TableName = DataMod->TablaProf.TableName;
    // FindKey below looks up the abbreviation, so the table has to be ordered by it.
    prof.SetIndexName("ABREV");
    prof.Open();
    TEscribiendoTablas guarda;
    // The positions of a week are half hours, 60 for five days of six hours, and never more than
    // PosicionesSemana.
    const int posiciones = std::min(2 * NumDias * NumHoras, PosicionesSemana);
    for (const TDisponibilidad& d : disponibles) {
      if (!prof.FindKey({plat::dbase::TValor(d.abrev)})) continue;
      ++contador;
      prof.Edit();
      prof.FieldByName("CUAD1").SetAsString(d.cuad1);
      prof.FieldByName("CUAD2").SetAsString(d.cuad2);
      if (!prof.Post()) prof.Cancel();
      // Only a teacher of that very abbreviation: neither "none" nor a
      // pattern's answer is a slot.
      const int32_t p = BuscarEntidad(Profes, d.abrev.c_str(), -1);
      if (p < 0 || p >= MaxProfes) continue;
      char* marcas = Profes[p].Marcas;
      std::memset(marcas, '.', static_cast<std::size_t>(posiciones));
      // With 240 positions, 0 to 199 come from cuad1 and 200 to 239 from the first 40 characters
      // of cuad2. A shorter text leaves the remaining positions with the dots laid down above.
      const int uno = std::min<int>(posiciones, 200);
      for (int k = 0; k < uno && k < static_cast<int>(d.cuad1.size()); ++k) marcas[k] = d.cuad1[k];
      for (int k = 200; k < posiciones && k - 200 < static_cast<int>(d.cuad2.size()); ++k)
        marcas[k] = d.cuad2[k - 200];
    }
    prof.Close();
  } catch (const EDatabaseError& e) {
    ErrorTabla(e);
    return -1;
  }
  if (contador == 0)
    Aviso(Traducir("SNoDatosDepart", "No hay datos de este departamento."));
  else
    Mensaje(Traducir("SProcesoFin", "Proceso terminado"), Informacion(),
            plat::MB_OK | plat::MB_ICONINFORMATION);
  return contador;
}

// Sets or clears the mark on the rows that the table's filter lets through, and reads each stored
// one again into the model. A refused row is cancelled and the walk goes on.
void MarcarLineasDepart(TNucleoDatos& n, TTable& lineas, bool marca) {
  if (!lineas.Active()) return;
  try {
    datos::PostearPendiente(lineas);
    TPosicionGuardada posicion(lineas);
    for (lineas.First(); !lineas.Eof(); lineas.Next()) {
      lineas.Edit();
      lineas.FieldByName("MARCA").SetAsBoolean(marca);
      if (!lineas.Post()) {
        lineas.Cancel();
        continue;
      }
      const int32_t id = IdDeFila(lineas);
      if (id >= 0 && id < MaxLineasDepart) n.LeerAsigDepart(id);
    }
  } catch (const EDatabaseError& e) {
    ErrorTabla(e);
  }
  // Raised after an error too, since rows before the failing one may already have been stored.
  LineasModificadas = 1;
  DatosModificados = 1;
}
