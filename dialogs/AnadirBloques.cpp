/*
 * Copies the real classroom or teacher table into a scratch list, adds numbered rows to that list
 * and writes the list back. The TTipoBloque value passed along picks the tables, the model array
 * and the capacity at each step. PrepararListaBloques has to come first, because AnadirBloque and
 * AceptarBloques do nothing while the list is closed. Added rows live in the list alone until
 * AceptarBloques runs, so cancelling means simply not calling it.
 */
#include "dialogs/AnadirBloques.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Tipos.h"
#include "storage/modulo.h"
#include "dialogs/CursorPropio.h"

using plat::dbase::TDataSetState;
using plat::dbase::TTable;
using plat::dbase::TValor;
using namespace dlg;

namespace {

int Capacidad(TTipoBloque tipo) { return tipo == TTipoBloque::Aulas ? MaxAulas : MaxProfes; }
TEntidad* Modelo(TTipoBloque tipo) { return tipo == TTipoBloque::Aulas ? Aulas : Profes; }

// On success the cursor is left on the row found; AceptarBloques relies on that when it edits the
// row straight afterwards.
bool TieneAbrev(TTable& t, const std::string& abrev) { return t.FindKey({TValor(abrev)}); }

// Starting value of CUAD1 and CUAD2 in a new row; AceptarBloques also writes it where the list
// holds an empty text.
const std::string kPuntos(200, '.');

// The lone row a new timetable starts with: one row, name empty.
bool FilaInicialSola(TTable& real) {
  TCursor c(real, "");
  if (c.t.RecordCount() != 1) return false;
  c.t.First();
  // A name made only of blanks counts as empty too.
  return Texto(c.t, "NOMBRE").find_first_not_of(' ') == std::string::npos;
}

std::string TextoLleno() {
  return Traducir("SBloqueLleno",
                  "La tabla está llena o no quedan huecos libres: no se han añadido todas las filas.");
}

}  // namespace

TTable& TablaRealBloques(TDataMod& dm, TTipoBloque tipo) {
  return tipo == TTipoBloque::Aulas ? dm.TablaAula : dm.TablaProf;
}
TTable& TablaListaBloques(TDataMod& dm, TTipoBloque tipo) {
  return tipo == TTipoBloque::Aulas ? dm.TablaAulaTemp : dm.TablaProfTemp;
}

void PrepararListaBloques(TDataMod& dm, TTipoBloque tipo) {
  TTable& real = TablaRealBloques(dm, tipo);
  TTable& lista = TablaListaBloques(dm, tipo);
  const bool aulas = tipo == TTipoBloque::Aulas;
  if (!real.Active()) real.Open();
  // A pending edit is posted first, so that the list is filled from saved values.
  if (real.State() != TDataSetState::dsBrowse) real.Post();
  // The lone starting row goes at once, through the data module's own
  // deletion (which asks when something uses it); Cancel does not bring it
  // back. Kept when that deletion is refused, and then listed.
  if (FilaInicialSola(real)) {
    real.First();
    try {
      real.Delete();
    } catch (const plat::dbase::EAbort&) {
    }
  }
  // The list is emptied while closed and reopened before the copy, so rows left by an earlier,
  // cancelled dialog do not come back.
  lista.Close();
  dm.VaciarTabla(lista);
  lista.Open();
  // The cursor takes the index the real table is using, which gives the list the same order.
  TCursor origen(real, real.IndexName().c_str());
  lista.DisableControls();
  for (origen.t.First(); !origen.t.Eof() && lista.RecordCount() < Capacidad(tipo);
       origen.t.Next()) {
    lista.Append();
    // N is copied for teachers only, and AceptarBloques does not write it back: an updated row
    // keeps the N it has in the real table.
    if (!aulas) PonerNumero(lista, "N", Numero(origen.t, "N"));
    for (const char* c : {"ABREV", "NOMBRE", "PREF", "CUAD1", "CUAD2"})
      Poner(lista, c, Texto(origen.t, c));
    if (aulas) {
      Poner(lista, "EDIFICIO", Texto(origen.t, "EDIFICIO"));
      PonerNumero(lista, "MAXALUM", Numero(origen.t, "MAXALUM"));
    } else {
      Poner(lista, "DEPART", Texto(origen.t, "DEPART"));
      PonerNumero(lista, "MAXHDIA", Numero(origen.t, "MAXHDIA"));
      PonerNumero(lista, "MINHDIA", Numero(origen.t, "MINHDIA"));
    }
    lista.Post();
  }
  lista.EnableControls();
  lista.First();
}

std::string AbrevBloque(const std::string& prefijo, int k) {
  char n[16];
  // Padding gives at least two digits: Au with 7 is Au07, but with 100 it is Au100, one character
  // longer, so AnadirBloque measures each result again.
  std::snprintf(n, sizeof n, "%02d", k);
  return prefijo + n;
}

namespace {
// What a row of the list may hold of a field: the narrower of the list and
// the real table, which OK writes.
int Ancho(TDataMod& dm, TTipoBloque tipo, const char* campo) {
  TTable& lista = TablaListaBloques(dm, tipo);
  TTable& real = TablaRealBloques(dm, tipo);
  // Zero stands for no known width: a closed table or a field without a size does not count. With
  // widths of 10 and 8 the result is 8.
  int ancho = 0;
  for (TTable* t : {&lista, &real})
    if (t->Active())
      if (plat::dbase::TField* f = t->FindField(campo); f && f->Size() > 0)
        ancho = ancho ? std::min(ancho, f->Size()) : f->Size();
  return ancho;
}
}  // namespace

TPrefijoBloque PrefijoQueNoCabe(TDataMod& dm, TTipoBloque tipo, const TBloque& b, int* maximo) {
  const int abrev = Ancho(dm, tipo, "ABREV");
  // The 2 is for the digits of the row number. In a field of 10 a prefix of 8 just fits, while one
  // of 9 would need 11, so it is refused with a maximum of 8.
  if (abrev > 0 && static_cast<int>(b.abrev.size()) + 2 > abrev) {
    if (maximo) *maximo = abrev - 2;
    return TPrefijoBloque::Abrev;
  }
  const int nombre = Ancho(dm, tipo, "NOMBRE");
  // The 3 is for the blank and two digits: a field of 60 takes a name prefix of up to 57.
  if (nombre > 0 && static_cast<int>(b.nombre.size()) + 3 > nombre) {
    if (maximo) *maximo = nombre - 3;
    return TPrefijoBloque::Nombre;
  }
  return TPrefijoBloque::Ninguno;
}

int AnadirBloque(TDataMod& dm, TTipoBloque tipo, const TBloque& b) {
  if (b.numero < 1) return 0;
  TTable& lista = TablaListaBloques(dm, tipo);
  if (!lista.Active()) return 0;
  // A row still being typed is posted first, so its abbreviation counts as used; if the post is
  // refused, no block is added.
  if (lista.State() != TDataSetState::dsBrowse && !lista.Post()) return 0;
  TCursor real(TablaRealBloques(dm, tipo));
  TCursor temp(lista);
  // The fields' widths bound the numbers that can still differ and be read.
  const int ancho = Ancho(dm, tipo, "ABREV");
  const int anchoNombre = Ancho(dm, tipo, "NOMBRE");
  int anadidas = 0;
  for (int i = 0; i < b.numero; ++i) {
    // The search starts again from 1 for each row, and rows already added are found in the list.
    // With Au01 and Au03 taken, a block of two gets Au02 and Au04.
    int k = 1;
    std::string abrev = AbrevBloque(b.abrev, k);
    // The real table is searched as well as the list because a row taken out of the list stays in
    // the table, and reusing its abbreviation would make OK overwrite it. The width ends the
    // search: with 4 characters, Au stops at Au100.
    while (static_cast<int>(abrev.size()) <= ancho &&
           (TieneAbrev(real.t, abrev) || TieneAbrev(temp.t, abrev)))
      abrev = AbrevBloque(b.abrev, ++k);
    // The name uses the same number without padding, so Au03 goes with Aula 3.
    const std::string nombre = b.nombre + " " + std::to_string(k);
    if (static_cast<int>(abrev.size()) > ancho || static_cast<int>(nombre.size()) > anchoNombre)
      return anadidas;
    lista.Append();
    Poner(lista, "ABREV", abrev);
    Poner(lista, "NOMBRE", nombre);
    Poner(lista, "CUAD1", kPuntos);
    Poner(lista, "CUAD2", kPuntos);
    if (tipo == TTipoBloque::Aulas) {
      Poner(lista, "EDIFICIO", b.edificio);
      PonerNumero(lista, "MAXALUM", b.maxAlum);
    } else {
      Poner(lista, "DEPART", b.depart);
      // The block panel has no hour limits for teachers, so each new row starts with the general
      // ones.
      PonerNumero(lista, "MAXHDIA", MaxHorasDia);
      PonerNumero(lista, "MINHDIA", MinHorasDia);
    }
    if (!lista.Post()) break;
    ++anadidas;
  }
  return anadidas;
}

std::string ErrorFilaBloques(TTable& lista) {
  std::string abrev = Texto(lista, "ABREV");
  while (!abrev.empty() && abrev.back() == ' ') abrev.pop_back();
  // Trailing blanks were removed above, so an abbreviation of blanks alone is refused as empty.
  if (abrev.empty()) return Traducir("SAbrevVacia", "Escriba la abreviatura.");
  // A repeated abbreviation is refused here, where the row can still be
  // corrected: OK writes the rows by abbreviation, so of two rows only the
  // later would reach the table and the earlier would be lost unsaid.
  const bool nueva = lista.State() == TDataSetState::dsInsert;
  // A row being inserted has no stored copy to skip. An edited row has one, and without this
  // bookmark it would be refused as a repeat of itself whenever its abbreviation had not changed.
  const plat::dbase::TBookmark propia = nueva ? plat::dbase::TBookmark{} : lista.GetBookmark();
  TCursor otras(lista, "");
  for (otras.t.First(); !otras.t.Eof(); otras.t.Next()) {
    if (!nueva && otras.t.GetBookmark() == propia) continue;
    if (Texto(otras.t, "ABREV") == abrev)
      return Traducir("SAbrevExiste", "Esa abreviatura ya existe.");
  }
  return {};
}

void AnotarDepartamento(TDataMod& dm, const std::string& depart) {
  if (depart.find_first_not_of(' ') == std::string::npos) return;
  if (!dm.TablaDepart.Active()) dm.TablaDepart.Open();
  TCursor dep(dm.TablaDepart, "DEP");
  // A department already there is left alone, so calling this after each posted row adds it once.
  if (dep.t.FindKey({TValor(depart)})) return;
  dep.t.Append();
  Poner(dep.t, "DEP", depart);
  dep.t.Post();
  // The row went in through a separate cursor; the refresh lets whatever is bound to the table
  // itself show it.
  dm.TablaDepart.Refresh();
}

bool AceptarBloques(TDataMod& dm, TTipoBloque tipo, std::string* aviso) {
  TTable& lista = TablaListaBloques(dm, tipo);
  TTable& tablaReal = TablaRealBloques(dm, tipo);
  const bool aulas = tipo == TTipoBloque::Aulas;
  // A closed list has nothing to write, which counts as success.
  if (!lista.Active()) return true;
  if (lista.State() != TDataSetState::dsBrowse && !lista.Post()) return false;
  if (!tablaReal.Active()) tablaReal.Open();
  if (tablaReal.State() != TDataSetState::dsBrowse) tablaReal.Post();
  TCursor real(tablaReal);
  TCursor filas(lista);
  TEntidad* modelo = Modelo(tipo);
  const int capacidad = Capacidad(tipo);
  // Slots handed out during this call. The loop does not mark them in the model array, so without
  // this set two new rows would get the same ID.
  std::set<int32_t> dadas;
  // The n-th row of an abbreviation in the list updates the n-th row of it
  // in the table: a table that holds one twice (the checks list it as an
  // error) keeps both rows, never the later's values over the earlier.
  std::map<std::string, int> vistas;
  bool bien = true;
  for (filas.t.First(); !filas.t.Eof(); filas.t.Next()) {
    if (real.t.RecordCount() >= capacidad) {
      bien = false;
      break;
    }
    const std::string abrev = Texto(filas.t, "ABREV");
    if (abrev.find_first_not_of(' ') == std::string::npos) continue;
    bool existe = TieneAbrev(real.t, abrev);
    // Moves on from the first match by as many rows as the list has already used. The third Au01
    // of the list has n = 2 and steps twice; if the table holds only two, existe turns false and
    // the row is appended. The walk needs equal abbreviations next to each other in the cursor's
    // order.
    for (int n = vistas[abrev]++; existe && n > 0; --n) {
      real.t.Next();
      existe = !real.t.Eof() && Texto(real.t, "ABREV") == abrev;
    }
    if (existe) {
      real.t.Edit();
    } else {
      int32_t s = -1;
      // Takes the lowest free slot; s stays at -1 when there is none, and the copy stops there.
      for (int32_t i = 0; i < capacidad && s < 0; ++i)
        if ((!modelo || modelo[i].Id == NINGUNO) && !dadas.count(i)) s = i;
      if (s < 0) {
        bien = false;
        break;
      }
      dadas.insert(s);
      // The count is taken before Append so the new row cannot be included: with 12 rows, N
      // becomes 130.
      const int filasAntes = real.t.RecordCount();
      real.t.Append();
      PonerNumero(real.t, "N", 10L * (filasAntes + 1));
      PonerNumero(real.t, "ID", s);
    }
    for (const char* c : {"ABREV", "NOMBRE", "PREF"}) Poner(real.t, c, Texto(filas.t, c));
    for (const char* c : {"CUAD1", "CUAD2"}) {
      const std::string v = Texto(filas.t, c);
      Poner(real.t, c, v.empty() ? kPuntos : v);
    }
    if (aulas) {
      Poner(real.t, "EDIFICIO", Texto(filas.t, "EDIFICIO"));
      PonerNumero(real.t, "MAXALUM", Numero(filas.t, "MAXALUM"));
    } else {
      Poner(real.t, "DEPART", Texto(filas.t, "DEPART"));
      PonerNumero(real.t, "MAXHDIA", Numero(filas.t, "MAXHDIA"));
      PonerNumero(real.t, "MINHDIA", Numero(filas.t, "MINHDIA"));
    }
    real.t.Post();
  }
  // The rows were written through a cursor, so the table itself has to be refreshed to show them.
  if (tablaReal.Active()) tablaReal.Refresh();
  if (!bien && aviso) *aviso = TextoLleno();
  return bien;
}
