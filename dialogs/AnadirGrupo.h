#pragma once
// The add-group wizard's work: a group of a course of the current template,
// its common subjects as its list of lines (asigtemp.dbf), its optional
// subjects in a list of 100 beside it, and "Crear grupo", which writes the
// group, its lines and the subject names the timetable lacks into the
// working tables; the data frame reads them into the model afterwards.
// No window here; texts are Windows-1252.

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/dbase/Tabla.h"

class TDataMod;

inline constexpr int FilasOptativas = 100;

struct TOptativa {
  std::string abrev;
  std::string nombre;
};

struct TCursoPlantilla {
  std::string nivcur, nivel, curso;
};

class TAsistenteGrupo {
 public:
  explicit TAsistenteGrupo(TDataMod& dm);

  // The courses of the open template, by key. When a template table cannot
  // be read, `aviso` (when given and still empty) gets which and why; the
  // same for the calls below.
  std::vector<TCursoPlantilla> Cursos(std::string* aviso = nullptr) const;

  // First character of each of shift, level, course and group letter.
  static std::string Abreviatura(const std::string& turno, const std::string& nivel,
                                 const std::string& curso, const std::string& grupo);

  // The group being built and its course.
  std::string AbrevGrupo, NivCurGrupo;
  // The optional list, filled from row 0; an empty abbreviation ends it.
  std::array<TOptativa, FilasOptativas> Optativas;
  // Model slots handed out in this opening (the model shows them free
  // until the data frame reads the tables).
  std::set<int32_t> IdGruposTomados, IdLineasTomadas, IdNombresTomados;

  // asigtemp.dbf and the optional list emptied.
  void VaciarListas();
  // Both lists for AbrevGrupo and NivCurGrupo: an existing group's lines
  // and the course subjects it lacks, or a new group's common subjects and
  // its optional ones.
  void MostrarAsignaturas(std::string* aviso = nullptr);

  // The optional subject of row `fila` into the group's list, with the
  // hours and sessions of the course's template row. False when nothing moved.
  bool MoverADerecha(int fila, std::string* aviso = nullptr);
  void MoverTodoADerecha(std::string* aviso = nullptr);
  // The current line of the group's list back into the optional list.
  // False with the message when the optional list is full (the line stays).
  bool MoverAIzquierda(std::string* aviso = nullptr);
  // Every line with a subject back; lines without one stay. False with the
  // message when the optional list filled up.
  bool MoverTodoAIzquierda(std::string* aviso = nullptr);

  struct TDatosGrupo {
    std::string abrev, turno, grupo, nivel, curso;
  };
  // "Crear grupo": an existing group's lines replaced, else a new group row;
  // then one line per row of the group's list and the missing subject
  // names; Nomasg.dbf renumbered by abbreviation. False with the message
  // when refused (empty abbreviation) or when a slot ran out (what was
  // written stays).
  bool CrearGrupo(const TDatosGrupo& d, std::string* aviso = nullptr);

  // Before a row of the groups list is deleted (`t` stands on it): the
  // data module's group deletion (it may ask, and refuse), then the group's
  // lines go and its slot is free again for this opening.
  void AntesBorrarGrupo(plat::dbase::TTable& t);

  // The row a new timetable starts with (one group "10", nothing else
  // typed, no line) is deleted through the data module; any other group is
  // kept. True when it was deleted.
  bool BorrarGrupoInicial();

 private:
  // NOMBRE of a template subject, else of a timetable subject ("" none).
  std::string NombrePlantilla(const std::string& abrev, std::string* aviso = nullptr) const;
  std::string NombreHorario(const std::string& abrev) const;
  void AnadirOptativa(const std::string& abrev, const std::string& nombre);
  void QuitarOptativa(int fila);
  int PrimeraOptativaVacia() const;
  void BorrarLineasGrupo(const std::string& abrev, bool guardarExtras);

  struct TExtras {
    std::string aula1, aula2, aula3, aula4, activ, nomasig, cuad1, cuad2, marca, concierto;
  };
  std::vector<std::pair<long, TExtras>> extras_;
  TDataMod& dm_;
};
