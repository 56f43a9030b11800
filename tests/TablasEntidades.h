/*
 * Copies the in-memory teachers, groups and classrooms into the data module's three tables. One
 * shared lambda walks an array and writes the common fields, and a callback per table adds its own
 * before the row is posted.
 */
#pragma once
// The working tables of teachers, groups and classrooms written from the
// model, as the data frame leaves them: what the printed reports run over.

#include <string>

#include "model/K.h"
#include "platform/dbase/Dbase.h"
#include "storage/modulo.h"

inline void EscribirTablasEntidades(TDataMod& dm) {
  using plat::TextoCampo;
  // Stays raised across all three tables, not row by row.
  dm.RellenandoTablas = 1;
  auto escribir = [](TTable& t, const TEntidad* arr, int n, auto&& extra) {
    // A table found open stays open; one opened here is closed again.
    const bool abierta = t.Active();
    if (!abierta) t.Open();
    for (int i = 0; i < n; ++i) {
      const TEntidad& e = arr[i];
      if (e.Id == NINGUNO) continue;
      t.Append();
      // An N of 0 falls back to the array position, skipped entries counted: index 4 gives 5 even
      // when index 2 was unused.
      t.FieldByName("N").SetAsInteger(e.N ? e.N : i + 1);
      t.FieldByName("ID").SetAsInteger(e.Id);
      t.FieldByName("ABREV").SetAsString(TextoCampo(e.Abrev));
      extra(t, e);
      t.Post();
    }
    if (!abierta) t.Close();
  };
  escribir(dm.TablaProf, Profes, NumProfes, [](TTable& t, const TEntidad& e) {
    t.FieldByName("NOMBRE").SetAsString(TextoCampo(e.Nombre));
    t.FieldByName("DEPART").SetAsString(TextoCampo(e.Depart));
  });
  escribir(dm.TablaGrup, Grupos, NumGrupos, [](TTable& t, const TEntidad& e) {
    t.FieldByName("TURNO").SetAsString(TextoCampo(e.G.Turno));
    t.FieldByName("NIVEL").SetAsString(TextoCampo(e.G.Nivel));
    t.FieldByName("CURSO").SetAsString(TextoCampo(e.G.Curso));
    t.FieldByName("GRUPO").SetAsString(TextoCampo(e.G.Grupo));
    t.FieldByName("TUTOR").SetAsString(TextoCampo(e.G.Tutor));
    t.FieldByName("DESCRIP").SetAsString(TextoCampo(e.Descrip));
  });
  escribir(dm.TablaAula, Aulas, NumAulas, [](TTable& t, const TEntidad& e) {
    t.FieldByName("NOMBRE").SetAsString(TextoCampo(e.Nombre));
    t.FieldByName("EDIFICIO").SetAsString(TextoCampo(e.Edificio));
  });
  dm.RellenandoTablas = 0;
}
