#pragma once
// The printed school with its subject lines, subject names and connections
// written to the working tables, for the connections and structure reports:
// EF of 1A, 1B and 1C connected as 007, two lines of 1C in the connection
// 012 by NCONFLEX and a third one by NCON, a line with three rooms, and
// connection rows whose numbers are no valid connection.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/Mensajes.h"
#include "printing/ConexEstruct.h"
#include "tests/printing/EscuelaListas.h"

namespace conex_estruct {

struct TLineaTabla {
  int n;
  const char *asig, *grup, *prof, *aula0, *aula1, *aula2;
  const char *nalum, *nhoras, *sesi, *tipo, *ncon, *nconflex, *nivelcon, *sesicon;
};

// N, subject, group, teacher, three rooms, pupils, hours, sessions, type,
// connection, flexible connection and its level, connected sessions.
inline const std::vector<TLineaTabla>& LineasTabla() {
  static const std::vector<TLineaTabla> v = {
      {1, "MAT", "1A", "ANA", "A1", "", "", "20", "4", "1.1.1.1", "", "", "", "", ""},
      {2, "LEN", "1A", "LUIS", "A1", "", "", "20", "3", "3", "", "", "", "", ""},
      {3, "FIS", "1B", "ANA", "LAB", "A1", "GIM", "15", "2", "1.1", "", "", "", "", ""},
      {4, "MAT", "1B", "ANA", "A1", "", "", "18", "4", "1.1.1.1", "", "", "", "", ""},
      {5, "EF", "1A", "EVA", "GIM", "", "", "10", "2", "1.1", "G", "007", "", "", "1.1"},
      {6, "EF", "1B", "EVA", "GIM", "", "", "12", "2", "1.1", "G", "007", "", "", "1.1"},
      {7, "EF", "1C", "EVA", "GIM", "", "", "8", "2", "1.1", "G", "007", "", "", "1.1"},
      {8, "MAT", "1C", "LUIS", "A1", "", "", "22", "4", "2.2", "", "", "012", "1", "2"},
      {9, "FIS", "1C", "EVA", "LAB", "", "", "21", "2", "1.1", "", "", "012", "2", "2"},
      {10, "LEN", "1C", "LUIS", "A1", "", "", "22", "3", "3", "", "012", "", "", ""},
      {11, "LEN", "1B", "LUIS", "A1", "", "", "19", "3", "3", "", "100", "", "", ""},
  };
  return v;
}

class Fixture : public escuela_impresion::EscuelaListas {
 protected:
  void SetUp() override {
    EscuelaListas::SetUp();
    dm_->RellenandoTablas = 1;
    EscribirLineas();
    EscribirNombres();
    EscribirConexiones({"007", "012", "100", "1000", "0", "x1"});
    dm_->RellenandoTablas = 0;
    // Connection 12 is flexible; 7 and 100 are not.
    Conexiones[12].Tipo = CONEX_FLEXIBLE;
  }
  void TearDown() override {
    CerrarIdioma();
    EscuelaListas::TearDown();
  }

  void EscribirLineas() {
    TTable& t = dm_->TablaAsig;
    t.Open();
    for (const TLineaTabla& l : LineasTabla()) {
      t.Append();
      t.FieldByName("N").SetAsInteger(l.n);
      t.FieldByName("ID").SetAsInteger(l.n - 1);
      const std::pair<const char*, const char*> campos[] = {
          {"ASIG", l.asig},   {"GRUP", l.grup},         {"PROF", l.prof},
          {"AULA0", l.aula0}, {"AULA1", l.aula1},       {"AULA2", l.aula2},
          {"NALUM", l.nalum}, {"NHORAS", l.nhoras},     {"SESI", l.sesi},
          {"TIPO", l.tipo},   {"NCON", l.ncon},         {"NCONFLEX", l.nconflex},
          {"NIVELCON", l.nivelcon}, {"SESICON", l.sesicon}};
      for (const auto& [campo, valor] : campos) t.FieldByName(campo).SetAsString(valor);
      t.Post();
    }
    t.Close();
  }
  void EscribirNombres() {
    TTable& t = dm_->TablaNomAsg;
    t.Open();
    for (int i = 0; i < NumNomAsig; ++i) {
      t.Append();
      t.FieldByName("N").SetAsInteger(i + 1);
      t.FieldByName("ID").SetAsInteger(i);
      t.FieldByName("ABREV").SetAsString(plat::TextoCampo(NomAsig[i].Abrev));
      t.FieldByName("NOMBRE").SetAsString(plat::TextoCampo(NomAsig[i].Nombre));
      t.Post();
    }
    t.Close();
  }
  void EscribirConexiones(const std::vector<std::string>& abrevs) {
    TTable& t = dm_->TablaConex;
    const bool abierta = t.Active();
    if (!abierta) t.Open();
    while (!t.IsEmpty()) {
      t.First();
      t.Delete();
    }
    for (const std::string& a : abrevs) {
      t.Append();
      t.FieldByName("ABREV").SetAsString(a);
      t.Post();
    }
    if (!abierta) t.Close();
  }

};

// The texts of a page as they print, in order.
inline std::vector<std::string> Textos(const plat::informe::TPagina& p) {
  std::vector<std::string> r;
  for (const plat::informe::TTextoPagina* t : p.Textos()) r.push_back(t->Texto);
  return r;
}

// Every text of the document that starts at `x` (page pixels), in order.
inline std::vector<std::string> Columna(const plat::informe::TDocumento& d, double x) {
  std::vector<std::string> r;
  for (const plat::informe::TPagina& p : d.Paginas)
    for (const plat::informe::TTextoPagina* t : p.Textos())
      if (t->Caja.Left > x - 0.5 && t->Caja.Left < x + 0.5) r.push_back(t->Texto);
  return r;
}

// The left edge on the page of an object of the report at `izquierda`.
inline double EnPagina(double izquierda) { return plat::informe::MmAPixeles(10) + izquierda; }

// The texts printed at `xDato` grouped under the last text printed at
// `xGrupo` before them (the owner or connection each row belongs to).
inline std::map<std::string, std::vector<std::string>> Agrupar(const plat::informe::TDocumento& d,
                                                               double xGrupo, double xDato) {
  std::map<std::string, std::vector<std::string>> r;
  std::string grupo;
  auto en = [](double a, double b) { return a > b - 0.5 && a < b + 0.5; };
  for (const plat::informe::TPagina& p : d.Paginas)
    for (const plat::informe::TTextoPagina* t : p.Textos()) {
      if (en(t->Caja.Left, xGrupo)) {
        grupo = t->Texto;
        r[grupo];
      } else if (en(t->Caja.Left, xDato)) {
        r[grupo].push_back(t->Texto);
      }
    }
  return r;
}

}  // namespace conex_estruct
