#pragma once
// A subject-name table of its own for the colour tests: its colour fields
// and the rows written into them.

#include <filesystem>

#include "platform/dbase/Tabla.h"

namespace tabla_colores {

// Creates and opens "nomasg" in `dir` with the abbreviation and the three
// colour fields.
inline void Crear(plat::dbase::TTable& t, const std::filesystem::path& dir) {
  using plat::dbase::TFieldType;
  t.DatabaseName = dir.string();
  t.TableName = "nomasg";
  t.FieldDefs = {{"ABREV", TFieldType::ftString, 10},
                 {"COLORFUENT", TFieldType::ftString, 10},
                 {"COLORFONDO", TFieldType::ftString, 10},
                 {"ESTILOFOND", TFieldType::ftFloat}};
  t.CreateTable();
  t.Open();
}

// Appends the row of "MAT" in these colours; without `conEstilo` its fill
// style is left empty.
inline void Fila(plat::dbase::TTable& t, const char* fondo, const char* letra, long estilo,
                 bool conEstilo = true) {
  t.Append();
  t.FieldByName("ABREV").SetAsString("MAT");
  t.FieldByName("COLORFONDO").SetAsString(fondo);
  t.FieldByName("COLORFUENT").SetAsString(letra);
  if (conEstilo) t.FieldByName("ESTILOFOND").SetAsInteger(estilo);
  t.Post();
}

}  // namespace tabla_colores
