#pragma once
// The data frame's texts that live inside its components (column titles,
// field labels, dialog captions) in the language in use, and which tabs
// and subject-line columns the timetable's options show.

#include <string>
#include <utility>
#include <vector>

// The options that shape the frame.
struct TOpcionesMarco {
  bool prGrAs = false;          // the Pr/Gr/As tab
  bool profIndet = false;       // the teacher-assignments tab and list
  bool aulasAlter = false;      // AULA1..AULA4
  bool conexFlex = false;       // NCONFLEX, NIVELCON
  bool nombresAsig = false;     // NOMASIG
  bool concierto = false;       // the concert-types tab, CCONCIERTO
  bool bloqueoNombres = false;  // names may not be added, deleted or changed
  // The options of the timetable in hand.
  static TOpcionesMarco Actuales();
};

// The fixed indexes of the tabs shown.
std::vector<int> PestanasVisibles(const TOpcionesMarco& o);
// The optional subject-line columns, each with whether the options show it.
std::vector<std::pair<std::string, bool>> ColumnasOpcionales(const TOpcionesMarco& o);
// Whether the options show the subject-line column of `campo` (the
// columns no option governs are always shown).
bool ColumnaLineaVisible(const TOpcionesMarco& o, const std::string& campo);

// A title or label (Windows-1252) for the column or field `campo`.
struct TTitulo {
  std::string campo;
  std::string titulo;
};

// The subject-line columns, in the grids' order; "~" breaks a title. The
// concert code only with `concierto` (it keeps its built-in title without).
std::vector<TTitulo> TitulosLineas(bool concierto);
// The subject-names grid.
std::vector<TTitulo> TitulosNomAsig();
// The labels of the list tables' fields (ABREV, NOMBRE).
std::vector<TTitulo> EtiquetasListas();
// The teacher-assignments grid (N, ASIG, NIVEL, CURSO).
std::vector<TTitulo> TitulosAsigProf();
// The department lines' grid and its teachers' grid (NOMBRE).
std::vector<TTitulo> TitulosAsigDepart();
std::vector<TTitulo> TitulosProfesDepart();
// The concert-types grid.
std::vector<TTitulo> TitulosConcierto();

// The caption of each lookup and search dialog, by component name.
struct TTituloDialogo {
  const char* componente;
  std::string titulo;
};
std::vector<TTituloDialogo> TitulosDialogos();
