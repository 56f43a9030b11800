// Sort keys, title colours and clicks, the Shift range and cell colours.
#include "dataentry/Orden.h"

#include <algorithm>

#include "checks/Error.h"
#include "dataentry/Comun.h"
#include "model/K.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "platform/text/Texto.h"
#include "storage/modulo.h"

using plat::dbase::TBookmark;
using plat::dbase::TControlesDesactivados;
using plat::dbase::TDataSetState;

std::string* OrdenDePestana(TPestana p) {
  switch (p) {
    case TPestana::NomAsg: return &OrdenNomAsg;
    case TPestana::Asig: return &OrdenAsig;
    case TPestana::Profes: return &OrdenEstructProf;
    case TPestana::Grupos: return &OrdenEstructGrup;
    case TPestana::Aulas: return &OrdenEstructAula;
    case TPestana::Conex: return &OrdenConex;
    case TPestana::AsigProf: return &OrdenAsigProf;
    case TPestana::Depart: return &OrdenAsigDepart;
    default: return nullptr;
  }
}

// The test is by address, so it is false while DataMod is null and for another table object even
// with the same fields.
bool EsTablaLineas(const TTable* t) {
  return DataMod && t && (t == &DataMod->TablaAsig || t == &DataMod->TablaAsigEstruct);
}

namespace {
bool Igual(const std::string& a, const std::string& b) {
  return plat::CompararSinMayusculas(a, b) == 0;
}

// The three double columns: field, number key, title key and default.
struct TDoble {
  const char* campo;
  const char* numero;
  const char* clave;
  const char* porDefecto;
};
constexpr TDoble Dobles[] = {{"PROF", "PROFN", "SProf", "Prof."},
                             {"GRUP", "GRUPN", "SGrupo", "Grupo"},
                             {"AULA0", "AULAN", "SAula", "Aula"}};
}  // namespace

uint32_t ColorTitulo(bool tablaLineas, const std::string& clave, const std::string& campo) {
  // A field found in Dobles returns inside the loop, so PROF is coloured with the table sorted by
  // PROF or by PROFN. Other columns fall through to the plain comparison below.
  if (tablaLineas)
    for (const TDoble& d : Dobles)
      if (Igual(campo, d.campo))
        return Igual(clave, d.campo) || Igual(clave, d.numero) ? ColorTituloOrden : 0;
  return !clave.empty() && Igual(campo, clave) ? ColorTituloOrden : 0;
}

// Clicking PROF while the key is PROF gives PROFN and "~(num)"; clicking again, with the key now
// PROFN, gives PROF and "~(abr)". The three titles are rebuilt on every call, so the columns not
// clicked lose their suffix.
TTitulosLineas TitulosClickLineas(const std::string& campo, const std::string& clave,
                                  bool aulasAlter) {
  TTitulosLineas r;
  r.campo = campo;
  std::string* titulos[] = {&r.prof, &r.grup, &r.aula0};
  for (int i = 0; i < 3; ++i) {
    const TDoble& d = Dobles[i];
    std::string titulo = Traducir(d.clave, d.porDefecto);
    if (i == 2 && aulasAlter) titulo += "1";
    if (Igual(campo, d.campo)) {
      if (Igual(clave, d.campo)) {
        r.campo = d.numero;
        titulo += "~(num)";
      } else {
        titulo += "~(abr)";
      }
    }
    *titulos[i] = titulo;
  }
  return r;
}

// Here `orden` is the key already in force, so nothing toggles: the field TitulosClickLineas
// returned yields the same three titles when passed in.
TTitulosLineas TitulosOrdenLineas(const std::string& orden, bool aulasAlter) {
  TTitulosLineas r;
  r.campo = orden;
  std::string* titulos[] = {&r.prof, &r.grup, &r.aula0};
  for (int i = 0; i < 3; ++i) {
    const TDoble& d = Dobles[i];
    std::string titulo = Traducir(d.clave, d.porDefecto);
    if (i == 2 && aulasAlter) titulo += "1";
    if (Igual(orden, d.campo)) titulo += "~(abr)";
    else if (Igual(orden, d.numero)) titulo += "~(num)";
    *titulos[i] = titulo;
  }
  return r;
}

void DesmarcarLineas(TTable& t) {
  // A pending edit that cannot be posted stops the work before the cursor moves or a mark changes.
  if (!t.Active() || !datos::PostearPendiente(t)) return;
  plat::dbase::TPosicionGuardada posicion(t);
  TControlesDesactivados controles(t);
  TEscribiendoTablas guarda;
  for (t.First(); !t.Eof(); t.Next()) {
    if (!t.FieldByName("MARCA").AsBoolean()) continue;
    t.Edit();
    t.FieldByName("MARCA").SetAsBoolean(false);
    datos::PostearPendiente(t);
  }
  // The model's marks are cleared along with the table's, so both agree without reading the lines
  // again.
  for (int32_t i = 0; LineasAsig && i < NumLineas && i < MaxLineas; ++i) LineasAsig[i].Marca = 0;
}

bool OrdenarPorColumna(TNucleoDatos& n, TPestana p, const std::string& campo) {
  TTable* t = n.TablaActual;
  if (!t || !t->Active() || campo.empty() || Igual(campo, "N")) return false;
  datos::PostearPendiente(*t);
  try {
    // The index carries the field's own name. A column without one throws, and the return comes
    // before the stored key, the numbering or the model is touched.
    t->SetIndexName(campo);
  } catch (const plat::dbase::EDatabaseError&) {
    return false;
  }
  if (std::string* orden = OrdenDePestana(p)) *orden = campo;
  n.Renumerar();
  VaciarTablaErrores();
  // Every row comes back in its new number; hidden rows included, so that a
  // filtered view loses no line of the model.
  if (EsTablaLineas(t)) {
    // The structure view stays the current table, sorted and filtered.
    n.LeerTodasAsig();
    n.TablaActual = t;
    if (!t->Active()) t->Open();
    ComprobarAsig();
  } else if (t == &DataMod->TablaNomAsg) {
    n.LeerTodasNomAsig();
    ComprobarNomAsig();
  } else if (t == &DataMod->TablaAsigProf) {
    n.LeerTodasAsigProf();
    ComprobarAsigProf();
  } else if (t == &DataMod->TablaAsigDepart) {
    // Department lines are read again without a check here. Tables matching none of these branches
    // are only sorted and renumbered, and still give true.
    n.LeerLineasDepart();
  }
  return true;
}

// Works on row positions in the current view and relies on N ascending there. With rows 2 and 5
// selected, holding N 3 and 6, n = 8 takes rows 2 to 7, while n = 1 takes rows 5 down to 0.
std::vector<TBookmark> RangoShift(TTable& t, std::vector<TBookmark> seleccion, long n) {
  std::vector<TBookmark> r;
  std::vector<std::pair<int, TBookmark>> filas;
  for (const TBookmark& b : seleccion) {
    const int f = t.FilaDeBookmark(b);
    // A negative row means the bookmark has no place in the view, so it cannot anchor the range.
    if (f >= 0) filas.emplace_back(f, b);
  }
  if (filas.empty() || !t.FindField("N")) return r;
  std::sort(filas.begin(), filas.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const int campoN = t.FieldByName("N").Index();
  const auto numero = [&](int f) { return DigitosIniciales(t.TextoFila(f, campoN)); };
  const int total = t.RecordCount();
  const int primera = filas.front().first;
  if (numero(primera) <= n) {
    for (int f = primera; f < total; ++f) {
      r.push_back(t.BookmarkFila(f));
      // The row is added before the test, so the clicked one is included. Comparing with >= rather
      // than == also ends the walk when n itself is not in the view.
      if (numero(f) >= n) break;
    }
    return r;
  }
  const int ultima = filas.back().first;
  if (numero(ultima) >= n) {
    for (int f = ultima; f >= 0; --f) {
      r.push_back(t.BookmarkFila(f));
      if (numero(f) <= n) break;
    }
  }
  return r;
}

// The selection colours win over the subject and connection colours. A focused cell skips them and
// can still show its subject or connection colour, whereas the N column keeps the grid's own.
TColoresDatos ColoresCeldaDatos(const std::string& campo, const std::string& texto,
                                bool seleccionada, bool enfocada) {
  TColoresDatos c;
  if (campo.empty()) return c;
  if (seleccionada && !enfocada && !Igual(campo, "N")) {
    c.cambiar = true;
    c.fondo = FondoSeleccion;
    c.fuente = FuenteSeleccion;
    return c;
  }
  if (Igual(campo, "ASIG") && NomAsig) {
    const int32_t i = BuscarNomAsig(texto.c_str(), -1);
    // A text that matches no subject leaves `cambiar` false.
    if (i >= 0 && i < MaxNomAsig) {
      c.cambiar = true;
      c.fondo = static_cast<uint32_t>(NomAsig[i].ColorFondo);
      c.fuente = static_cast<uint32_t>(NomAsig[i].ColorFuente);
    }
    return c;
  }
  if ((Igual(campo, "NCON") || Igual(campo, "NCONFLEX")) && Conexiones) {
    std::string s = texto;
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    if (s.empty()) return c;
    const long v = DigitosIniciales(s);
    // Slot 0 is excluded, so a cell reading 0 keeps the grid's colours, as does a number past the
    // array; "  12" is trimmed and takes those of Conexiones[12].
    if (v >= 1 && v < MaxConexiones) {
      c.cambiar = true;
      c.fondo = static_cast<uint32_t>(Conexiones[v].ColorFondo);
      c.fuente = static_cast<uint32_t>(Conexiones[v].ColorFuente);
    }
  }
  return c;
}
