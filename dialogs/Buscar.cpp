/*
 * Finds and replaces text in one column of a table, without a window. Coincide judges a single
 * cell, and both the step to the next matching row and the replacement of all matches rest on it.
 * Searches and replacements first post a row left in edit or insert state and give up when that is
 * refused. RechazoValor stands apart: it writes nothing and only words the reason why a value
 * would not fit.
 */
#include "dialogs/Buscar.h"

#include <vector>

#include "model/Mensajes.h"
#include "platform/dbase/Mascara.h"
#include "platform/text/Texto.h"

using plat::dbase::TBookmark;
using plat::dbase::TTable;

namespace {

std::string_view SinBlancosFinales(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The first view position after (before) the cursor's that matches; -1.
int SiguienteCoincidencia(TTable& t, std::string_view campo, const TOpcionesBuscar& o) {
  const int indice = t.FieldByName(campo).Index();
  const int n = t.RecordCount();
  // RecNo counts from 1 and view positions from 0. With RecNo 4 of 10 rows, actual is 3: the scan
  // tests 4 to 9 forwards, or 2 down to 0 backwards.
  const int actual = t.RecNo() - 1;
  const int paso = o.haciaAtras ? -1 : 1;
  for (int f = actual + paso; f >= 0 && f < n; f += paso)
    if (Coincide(t.TextoFila(f, indice), o.texto, o.mayoMin, o.palabraCompleta)) return f;
  return -1;
}

void AlFinal(TTable& t, bool haciaAtras) {
  if (t.IsEmpty()) return;
  haciaAtras ? t.First() : t.Last();
}

}  // namespace

bool Coincide(std::string_view valor, std::string_view texto, bool mayoMin, bool palabraCompleta) {
  // Only the cell is trimmed, not the text. With both options on, the cell "ANA  " and the text
  // "ana" both become "ANA" and match.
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
  const int f = SiguienteCoincidencia(t, campo, o);
  if (f < 0) {
    AlFinal(t, o.haciaAtras);
    return false;
  }
  t.SetRecNo(f + 1);
  return true;
}

bool Reemplazar(TTable& t, std::string_view campo, const std::string& reemplazo) {
  if (!t.Active() || t.IsEmpty()) return false;
  if (t.State() != plat::dbase::TDataSetState::dsBrowse && !t.Post()) return false;
  plat::dbase::TField& f = t.FieldByName(campo);
  t.Edit();
  f.SetAsString(reemplazo);
  if (!t.Post()) {
    // Without this the refused row would stay in edit state with the new value pending.
    t.Cancel();
    return false;
  }
  return true;
}

int ReemplazarTodo(TTable& t, std::string_view campo, const TOpcionesBuscar& o,
                   const std::string& reemplazo, std::string* error) {
  if (!t.Active() || t.IsEmpty()) return 0;
  if (t.State() != plat::dbase::TDataSetState::dsBrowse && !t.Post()) return 0;
  // The rows are chosen before any is changed: a replaced row that moves in
  // the order, or still matches, is not met again.
  const int indice = t.FieldByName(campo).Index();
  std::vector<TBookmark> filas;
  for (int f = 0; f < t.RecordCount(); ++f)
    if (Coincide(t.TextoFila(f, indice), o.texto, o.mayoMin, o.palabraCompleta))
      filas.push_back(t.BookmarkFila(f));
  int n = 0;
  for (const TBookmark& b : filas) {
    // A row its bookmark no longer reaches is passed over and not counted.
    if (!t.GotoBookmark(b)) continue;
    t.Edit();
    try {
      t.FieldByName(campo).SetAsString(reemplazo);
      if (!t.Post()) {
        t.Cancel();
        break;
      }
    } catch (const plat::dbase::EDatabaseError& e) {
      if (t.State() != plat::dbase::TDataSetState::dsBrowse) t.Cancel();
      if (error) *error = e.what();
      break;
    }
    ++n;
  }
  return n;
}

std::string RechazoValor(TTable& t, std::string_view campo, const std::string& valor) {
  plat::dbase::TField* f = t.FindField(campo);
  if (!f) return {};
  std::string v = valor;
  const std::string mascara = f->EditMask();
  try {
    if (!mascara.empty()) v = plat::dbase::CompletarMascara(mascara, v);
  } catch (const plat::dbase::EDatabaseError&) {
    // A value the mask cannot complete goes through the checks below as it was typed.
    v = valor;
  }
  std::string titulo = f->DisplayLabel();
  for (char& c : titulo)
    if (c == '~') c = ' ';
  if (!mascara.empty() && !plat::dbase::CumpleMascara(mascara, v))
    return Traducir("SValorMascara", "Valor no válido para el campo:") + " " + titulo;
  // Windows-1252 uses one byte per character, so size() counts characters: a field of size 10
  // refuses 11.
  if (f->TipoDbase() == 'C' && static_cast<int>(v.size()) > f->Size())
    return Traducir("SValorLargo", "No cabe en el campo; caracteres como mucho:") + " " +
           std::to_string(f->Size());
  // The field words its reason in UTF-8, while this function answers in Windows-1252.
  if (const std::string motivo = f->Rechazo(v); !motivo.empty())
    return plat::Utf8AWin1252(motivo);
  return {};
}
