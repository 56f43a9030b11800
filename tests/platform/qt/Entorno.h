/*
 * Gives widget tests a running application and two open tables, asig and prof, positioned on their
 * first record. The fixture's constructor starts the application, and SetUp then defines, creates,
 * fills and orders the tables before each test. A test works on those objects, and can call Leer
 * to look up a stored value through a separate table object.
 */
#pragma once
// A QApplication for the widget tests, and a small school table written by
// the engine in a temporary folder.

#include <QApplication>

#include "platform/dbase/Dbase.h"
#include "platform/ui/UiSinPantalla.h"
#include "tests/Esperas.h"
#include "tests/TempDir.h"

// Qt allows one application per process, so it is built on the first call and shared by later
// ones. It is never deleted, which keeps its destructor out of the shutdown of static objects.
inline QApplication& Aplicacion() {
  // QApplication keeps references to argc and argv, so they must live as long as it does; hence
  // the statics.
  static int argc = 1;
  static char nombre[] = "test_platform_qt";
  static char* argv[] = {nombre, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// The fields hold texts ready for SetAsString, pointing at literals that need no freeing.
struct Linea {
  int n;
  const char* asig;
  const char* prof;
  const char* nalum;
  const char* marca;
};

// Subject lines and a teacher list, as the data screens keep them.
class EntornoTablas : public ::testing::Test {
 protected:
  // Before any widget member of a derived fixture is built.
  EntornoTablas() { Aplicacion(); }
  void SetUp() override {
    asig.DatabaseName = dir.ruta().string();
    asig.TableName = "asig";
    // Fields and indexes must be set before CreateTable, which builds the file from them.
    asig.FieldDefs = {{"N", plat::dbase::TFieldType::ftFloat},
                      {"ID", plat::dbase::TFieldType::ftFloat},
                      {"ASIG", plat::dbase::TFieldType::ftString, 10},
                      {"PROF", plat::dbase::TFieldType::ftString, 10},
                      {"NALUM", plat::dbase::TFieldType::ftString, 3},
                      {"MARCA", plat::dbase::TFieldType::ftBoolean},
                      {"TIPO", plat::dbase::TFieldType::ftString, 1}};
    asig.IndexDefs = {{"N", "N"}, {"ASIG", "ASIG"}};
    asig.CreateTable();
    asig.Open();
    for (const Linea& l : std::vector<Linea>{{1, "MAT", "ANA", "25", "F"},
                                             {2, "LEN", "LUIS", "20", "T"},
                                             {3, "ING", "ANA", "18", "F"},
                                             {4, "FIS", "EVA", "22", "F"}}) {
      asig.Append();
      asig.FieldByName("N").SetAsInteger(l.n);
      // ID runs one behind N, from 0 to 3, so a test can tell the two apart.
      asig.FieldByName("ID").SetAsInteger(l.n - 1);
      asig.FieldByName("ASIG").SetAsString(l.asig);
      asig.FieldByName("PROF").SetAsString(l.prof);
      asig.FieldByName("NALUM").SetAsString(l.nalum);
      asig.FieldByName("MARCA").SetAsString(l.marca);
      asig.Post();
    }
    // The cursor is still on the last record appended; with the order set, First moves it to N =
    // 1.
    asig.SetIndexName("N");
    asig.First();
    asig.FieldByName("ID").SetVisible(false);
    asig.FieldByName("N").SetDisplayLabel("N\xBA");  // "Nº" in Windows-1252
    asig.FieldByName("NALUM").SetDisplayLabel("N\xBA~Alum");
    asig.FieldByName("NALUM").SetEditMask("#[#][#]");
    // Wider than the 10 characters stored: the display width is separate from the field size.
    asig.FieldByName("ASIG").SetDisplayWidth(12);

    prof.DatabaseName = dir.ruta().string();
    prof.TableName = "prof";
    prof.FieldDefs = {{"ABREV", plat::dbase::TFieldType::ftString, 10},
                      {"NOMBRE", plat::dbase::TFieldType::ftString, 40}};
    prof.IndexDefs = {{"ABREV", "ABREV"}};
    prof.CreateTable();
    prof.Open();
    // Added out of order on purpose of the index: by ABREV they read ANA, EVA, LUIS.
    for (auto [a, n] : std::vector<std::pair<const char*, const char*>>{
             {"LUIS", "Luis Gil"}, {"ANA", "Ana Ruiz"}, {"EVA", "Eva Sanz"}}) {
      prof.Append();
      prof.FieldByName("ABREV").SetAsString(a);
      prof.FieldByName("NOMBRE").SetAsString(n);
      prof.Post();
    }
    prof.SetIndexName("ABREV");
    prof.First();
  }

  // A second object on the subject lines, to read what reached the file.
  std::string Leer(int n, const char* campo) {
    plat::dbase::TTable t;
    t.DatabaseName = asig.DatabaseName;
    t.TableName = "asig";
    // FindKey searches the index in force, so N has to be selected for a lookup by line number.
    t.SetIndexName("N");
    t.Open();
    if (!t.FindKey({n})) return "<none>";
    return t.FieldByName(campo).AsString();
  }

  // Declared before the tables so that it is destroyed after them, once they no longer use the
  // folder.
  TempDir dir;
  plat::UiDePrueba ui;
  plat::dbase::TTable asig;
  plat::dbase::TTable prof;
};
