#pragma once
// A cursor of its own on a table's file: it shares the rows every table
// object on the file sees, but none of their record events, filters or
// position, so a dialog can walk and write a working table without moving
// the grid bound to it.

#include <string>

#include "platform/dbase/Tabla.h"

namespace dlg {

using plat::dbase::TTable;

struct TCursor {
  TTable t;
  TCursor(const std::string& baseDatos, const std::string& archivo, const char* indice = "") {
    t.DatabaseName = baseDatos;
    t.TableName = archivo;
    if (indice && *indice) t.SetIndexName(indice);
    t.Open();
  }
  explicit TCursor(const TTable& sobre, const char* indice = "ABREV") {
    t.DatabaseName = sobre.DatabaseName;
    t.TableName = sobre.TableName;
    t.FieldDefs = sobre.FieldDefs;
    t.IndexDefs = sobre.IndexDefs;
    if (indice && *indice) t.SetIndexName(indice);
    t.Open();
  }
  ~TCursor() { t.Close(); }
  TCursor(const TCursor&) = delete;
  TCursor& operator=(const TCursor&) = delete;
};

inline std::string Texto(TTable& t, const char* campo) {
  plat::dbase::TField* f = t.FindField(campo);
  return f ? f->AsString() : std::string();
}
inline long Numero(TTable& t, const char* campo) {
  plat::dbase::TField* f = t.FindField(campo);
  return f ? f->AsInteger() : 0;
}
inline void Poner(TTable& t, const char* campo, const std::string& v) {
  if (plat::dbase::TField* f = t.FindField(campo)) f->SetAsString(v);
}
inline void PonerNumero(TTable& t, const char* campo, long v) {
  if (plat::dbase::TField* f = t.FindField(campo)) f->SetAsInteger(v);
}
inline bool Vacio(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace dlg
