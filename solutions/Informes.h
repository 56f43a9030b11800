#pragma once
// The report lists of the solution frames without a window: which sessions
// each of the eight session lists holds and what a row says, the free hours
// of every teacher and classroom, the figures of every teacher, and the
// working tables of the data module they are written to. Every list is
// rebuilt from the model when its tab is shown; a row leads back to its
// session through POSICION.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Tipos.h"
#include "platform/dbase/Tabla.h"

class TDataMod;

// The report names of InformeActual: the eight session lists, then the
// teacher figures and the two availability lists.
extern const char* const NombresInformesSesiones[8];
bool EsInformeSesiones(const std::string& informe);
bool EsInforme(const std::string& informe);

// 1 while a list is being written: the grids' row change leaves the session
// panel alone.
extern int32_t LlenandoInforme;

// The session satisfies the list's own test (placed, fixed, broken
// preference ...); placeholders and later pieces are left out by FilasInforme.
bool PredicadoInforme(const std::string& informe, int32_t s);

// One session report row, Windows-1252.
struct TFilaInforme {
  int32_t Posicion = -1, Num = 0;
  std::string Asig, AsigL, Prof, ProfR, Grup, GrupR, Aula, AulaR, Sesion, Tipo, Con, ConFlex,
      NivelCon, DiaHora;
};
// The row of session s, numbered `num` (from 1).
TFilaInforme FilaInforme(int32_t s, int32_t num);
// The sessions a session list shows, in session order; empty for another
// name.
std::vector<int32_t> SesionesInforme(const std::string& informe);
// Every row of a session list, in session order; empty for another name.
std::vector<TFilaInforme> FilasInforme(const std::string& informe);

// One availability row: "D" marks a free hour, day letter by hour.
struct TFilaDisponible {
  int32_t Num = 0;
  std::string Abrev, Nombre;
  std::array<std::array<bool, MaxHoras>, MaxDias> Libre{};
};
// Every teacher (Profes) or classroom (Aulas) not deleted: an hour is free
// when both its half hours are empty in every layer of the entity.
std::vector<TFilaDisponible> FilasDisponibles(const TEntidad* tabla);

// One row of the teacher figures.
struct TFilaInfoProf {
  int32_t Num = 0;
  std::string Prof, Nombre;
  double Puestas = 0, SinPoner = 0, Huecos = 0, Permanencia = 0, HDispExt = 0;
  std::string MaxMin;
};
// The half hours a day teacher p's lessons cover, each half hour once, "G"
// lessons left out, one entry per day of the week.
std::vector<int> HorasDiaProfesor(int32_t p);
std::vector<TFilaInfoProf> FilasInfoProf();

// The field names "L1" .. "D20" of an hour (day 0..6, hour 0..19).
std::string CampoHora(int dia, int hora);

// The data module's table of a report name; null for any other name.
plat::dbase::TTable* TablaInforme(TDataMod& dm, const std::string& informe);
// Its component name ("TablaFijas"); empty for any other name.
std::string NombreTablaInforme(const std::string& informe);

// Rebuilds the report's table from the model: emptied, index NUM, the rows
// appended with the controls disabled, opened again on the first row.
// Answers the rows written; -1 for a name that has no table.
int LlenarInforme(TDataMod& dm, const std::string& informe);

// Titles and visible columns of the eleven tables, on the fields: the
// translated titles, and the columns the options and the week use shown,
// the others hidden (a column hidden for five days comes back for six).
void TitulosTablasInformes(TDataMod& dm);
// The translated title of a report column; empty for an unknown field.
std::string TituloColumnaInforme(const std::string& campo);
// Whether a column of the report is shown under the current options and week.
bool ColumnaInformeVisible(const std::string& informe, const std::string& campo);

// The column the reports are sorted by, for every report and frame: the
// table's component name followed by the field ("TablaFijasGRUP").
extern std::string OrdenInformes;
// A click on a title: sorts the report's table by the field when the report
// allows it. False (nothing changed) for another report, "aulasdisp", or an
// hour column of "profdisp" past the fifth day or the eighth hour.
bool OrdenarInforme(TDataMod& dm, const std::string& informe, const std::string& campo);
// The title of that field is drawn red: it is the sorted column.
bool TituloOrdenado(const std::string& informe, const std::string& campo);
