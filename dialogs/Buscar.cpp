#include "dialogs/Buscar.h"

#include <vector>

#include "platform/text/Texto.h"

using plat::dbase::TBookmark;
using plat::dbase::TTable;

namespace {

std::string_view SinBlancosFinales(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The view positions after (before) the cursor's, in search order, that match.
std::vector<int> Coincidencias(TTable& t, std::string_view campo, const TOpcionesBuscar& o,
                               bool todas) {
  std::vector<int> r;
  const int indice = t.FieldByName(campo).Index();
  const int n = t.RecordCount();
  const int actual = t.RecNo() - 1;
  const int paso = o.haciaAtras ? -1 : 1;
  for (int f = actual + paso; f >= 0 && f < n; f += paso) {
    if (Coincide(t.TextoFila(f, indice), o.texto, o.mayoMin, o.palabraCompleta)) {
      r.push_back(f);
      if (!todas) break;
    }
  }
  return r;
}

void AlFinal(TTable& t, bool haciaAtras) {
  if (t.IsEmpty()) return;
  haciaAtras ? t.First() : t.Last();
}

}  // namespace

bool Coincide(std::string_view valor, std::string_view texto, bool mayoMin, bool palabraCompleta) {
  std::string v(SinBlancosFinales(valor));
  std::string b(texto);
  if (mayoMin) {
    v = plat::MayusculasWin1252(v);
    b = plat::MayusculasWin1252(b);
  }
  if (palabraCompleta) return v == b;
  return !b.empty() && v.find(b) != std::string::npos;
}

bool BuscarSiguiente(TTable& t, std::string_view campo, const TOpcionesBuscar& o) {
  if (!t.Active() || t.IsEmpty()) return false;
  if (t.State() != plat::dbase::TDataSetState::dsBrowse && !t.Post()) return false;
  const std::vector<int> f = Coincidencias(t, campo, o, false);
  if (f.empty()) {
    AlFinal(t, o.haciaAtras);
    return false;
  }
  t.SetRecNo(f.front() + 1);
  return true;
}

bool Reemplazar(TTable& t, std::string_view campo, const std::string& reemplazo) {
  if (!t.Active() || t.IsEmpty()) return false;
  if (t.State() != plat::dbase::TDataSetState::dsBrowse && !t.Post()) return false;
  plat::dbase::TField& f = t.FieldByName(campo);
  t.Edit();
  f.SetAsString(reemplazo);
  if (!t.Post()) {
    t.Cancel();
    return false;
  }
  return true;
}

int ReemplazarTodo(TTable& t, std::string_view campo, const TOpcionesBuscar& o,
                   const std::string& reemplazo) {
  if (!t.Active() || t.IsEmpty()) return 0;
  if (t.State() != plat::dbase::TDataSetState::dsBrowse && !t.Post()) return 0;
  // The rows are chosen before any is changed: a replaced row that moves in
  // the order, or still matches, is not met again.
  std::vector<TBookmark> filas;
  for (int f : Coincidencias(t, campo, o, true)) filas.push_back(t.BookmarkFila(f));
  int n = 0;
  for (const TBookmark& b : filas) {
    if (!t.GotoBookmark(b)) continue;
    t.Edit();
    t.FieldByName(campo).SetAsString(reemplazo);
    if (!t.Post()) {
      t.Cancel();
      break;
    }
    ++n;
  }
  if (filas.empty()) AlFinal(t, o.haciaAtras);
  return n;
}
