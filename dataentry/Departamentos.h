#pragma once
// Department planning without a window: the totals of a department's lines,
// the subject lines and teacher assignments made from them, department
// lines made from subject lines, and the exchange of a department's tables
// with the department program through a folder. The departments tab only
// asks the folders and calls these.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/Tipos.h"
#include "platform/dbase/Tabla.h"

class TNucleoDatos;

// Per department-line slot, the row number N it had when last read
// (messages quote it); 0 when none.
extern int32_t FilaLineaDepart[MaxLineasDepart];

// The filter of the department lines or teachers of `depart` (field
// DEPART); the name is quoted, so an apostrophe in it is kept.
std::string FiltroDepart(std::string_view depart);

// Total hours of a department line: groups x hours per group, half hours
// kept (2½ hours for 3 groups gives 7.5).
double HorasLineaDepart(std::string_view nhoras, long ngrupos);
// A number of hours in its shortest decimal form ("37.5", "40").
std::string TextoHoras(double horas);

// THORAS of every row `t` shows is written from its hours and groups; the
// sum is returned. The current row and a pending edit are kept.
double TotalesLineasDepart(plat::dbase::TTable& t);
// Rows of the teachers table prof.dbf whose DEPART is exactly `depart`.
int ContarProfesDepart(std::string_view depart);

// ---- subject lines from department lines

inline constexpr int MaxGruposLista = 20;
inline constexpr int MaxLineasPreparadas = 500;

// The group ids, in slot order, named by the letters of `texto` (one
// character after each comma) among the groups in use of the level
// (first 5 characters) and course (first 3); at most MaxGruposLista, the
// rest of out -1. `desborde` is set when more would have followed.
int32_t LeerListaGrupos(std::string_view nivel, std::string_view curso,
                        int32_t out[MaxGruposLista], std::string_view texto,
                        bool* desborde = nullptr);

struct TResultadoCrearAsig {
  bool errores = false;        // the checks found errors: nothing created
  int preparadas = 0;          // subject lines prepared
  int nuevas = 0;              // subject lines added
  int cambiadas = 0;           // existing lines given their teacher
  int asignaciones = 0;        // teacher assignments written
  int lineasSinHueco = 0;      // prepared lines without a free slot
  int asignacionesSinHueco = 0;
};
// Checks the active lines of `depart` in the model into the error table
// (section "EN DEPARTAMENTOS") and, when none has an error, merges their
// subject lines and teacher assignments into the model.
TResultadoCrearAsig CrearAsignaturasModelo(const std::string& depart);
// The whole command of the tab: the lines read, the error table emptied,
// the creation run, asig.dbf and AsigProf.DBF rewritten and the end
// message shown.
TResultadoCrearAsig CrearAsignaturasDepart(TNucleoDatos& n, const std::string& depart);

// ---- department lines from subject lines

struct TResultadoLineasDepart {
  int nuevas = 0;             // department lines added
  int gruposAnadidos = 0;     // groups added to existing lines
  int sinHueco = 0;           // subject lines that found no department slot
  std::vector<std::string> profesSinSitio;  // "PROF (ASIG NIVEL CURSO)"
};
// Sending (`destino` not empty): the subject lines whose ids are in
// `seleccion` go to `destino`. Rebuilding (`destino` empty): the lines whose
// teacher's department is `mostrado` (every line when that is empty) go to
// their teacher's department. The model only.
TResultadoLineasDepart CrearLineasDepartModelo(const std::string& destino,
                                               const std::vector<int32_t>& seleccion,
                                               const std::string& mostrado);
// The same, AsigDepart.DBF rewritten, and what did not fit reported.
TResultadoLineasDepart CrearLineasDepart(TNucleoDatos& n, const std::string& destino,
                                         const std::vector<int32_t>& seleccion,
                                         const std::string& mostrado);

// ---- the department folder

// <program folder>/Departamentos.
std::filesystem::path CarpetaDepartamentos();
// The same folder, letter case aside.
bool MismaCarpeta(const std::filesystem::path& a, const std::filesystem::path& b);

// Creates the four exchange tables in `carpeta` for `depart`: the week, its
// teachers, the active lines of `lineas` (the department lines as the tab
// shows them) and a teacher-by-line row each. Throws EDatabaseError.
void EscribirTablasDepart(const std::filesystem::path& carpeta, const std::string& depart,
                          plat::dbase::TTable& lineas);
// Copies every file of `origen` into `destino` under its lower-case name,
// replacing one of that name in any letter case; `soloTablas` takes only
// .dbf and .mdx files. False with `error` set when a copy fails.
bool CopiarCarpetaDepart(const std::filesystem::path& origen, const std::filesystem::path& destino,
                         bool soloTablas, std::string& error);

// The export command: the tables written into the department folder, then
// `elegir` asks the destination (empty: cancelled) and the folder's files
// are copied there. Messages are shown; true when done.
bool ExportarDepart(const std::string& depart, plat::dbase::TTable& lineas,
                    const std::function<std::filesystem::path()>& elegir);
// The import command after the folder dialog: the tables copied into the
// department folder, each teacher's number of groups taken into the lines
// of `mostrado` that `lineas` shows, and the availability grids into the
// teachers table and the model. Messages are shown; the number of lines and
// teachers taken, -1 when refused or failed.
int ImportarDepart(TNucleoDatos& n, const std::string& mostrado, plat::dbase::TTable& lineas,
                   const std::filesystem::path& origen);

// "Activar todas" / "Desactivar todas": MARCA of every row `lineas` shows,
// each row read into the model.
void MarcarLineasDepart(TNucleoDatos& n, plat::dbase::TTable& lineas, bool marca);
