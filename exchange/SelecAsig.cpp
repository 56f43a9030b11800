/*
 * Turns an abbreviation typed by the user into a subject, writes that subject's week to a database
 * table and previews it as a report. The text is resolved to an index first; the table then gets
 * one row per time slot and one memo column per day, and the sessions of the subject are appended
 * to the cells where they start. The result record carries the subject's name, the row count and
 * the fullest cell's entry count from the table step to the report form. Sessions, names and week
 * dimensions are read from the model's globals.
 */
#include "exchange/SelecAsig.h"

#include <algorithm>
#include <cstring>

#include "model/Cadenas.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Nombres.h"
#include "platform/dbase/Tabla.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "printing/HorarioPorAsig.h"
#include "storage/modulo.h"

namespace {

using plat::dbase::EDatabaseError;
using plat::dbase::TTable;

// An entity index of the session that names a real record of `num`.
int32_t Real(int32_t i, int32_t num) { return i >= 0 && i < INDETERMINADO && i < num ? i : NINGUNO; }

// Assigned, else own, else (only when the own one is undetermined) resolved.
int32_t Efectiva(int32_t asignada, int32_t propia, int32_t elegida, int32_t num) {
  // An assigned index past the end of its array gives NINGUNO; it does not fall back to the
  // session's own value.
  if (asignada >= 0 && asignada < INDETERMINADO) return Real(asignada, num);
  if (propia == INDETERMINADO) return Real(elegida, num);
  return Real(propia, num);
}

std::string Abrev(const TEntidad* arr, int32_t i) { return std::string(plat::TextoCampo(arr[i].Abrev)); }

}  // namespace

int32_t AsigDeTexto(std::u16string_view texto) {
  char abrev[sizeof(TNomAsig::Abrev)];
  // A longer text cannot be an abbreviation: cut to the field it would name
  // another subject.
  if (texto.empty() || texto.size() >= sizeof abrev) return NINGUNO;
  UnicodeAChar(abrev, texto);
  const int32_t a = BuscarNomAsig(abrev, NINGUNO);
  return a >= 0 && a < NumNomAsig && a < INDETERMINADO ? a : NINGUNO;
}

// With teacher, group and room the entry reads "Name (group-room)"; a missing part drops out with
// its hyphen or brackets. A group has no resolved value to fall back on, so an undetermined one is
// left out.
std::string EntradaHorarioAsig(const TSesion& s) {
  const int32_t p = Efectiva(s.ProfAsignado, s.Prof, s.ProfElegido, NumProfes);
  const int32_t g = Efectiva(s.GrupoAsignado, s.Grupo, NINGUNO, NumGrupos);
  const int32_t a = Efectiva(s.AulaAsignada, s.Aula, s.AulaElegida, NumAulas);
  std::string e = p != NINGUNO ? std::string(plat::TextoCampo(Profes[p].Nombre)) : std::string();
  if (g != NINGUNO && a != NINGUNO) return e + " (" + Abrev(Grupos, g) + "-" + Abrev(Aulas, a) + ")";
  if (g != NINGUNO) return e + " (" + Abrev(Grupos, g) + ")";
  if (a != NINGUNO) return e + " (" + Abrev(Aulas, a) + ")";
  return e;
}

void CrearHorarioAsig(int32_t asig, THorarioAsig& r, const std::string& baseDatos) {
  r = THorarioAsig{};
  r.Asig = asig;
  if (asig >= 0 && asig < NumNomAsig) r.NombreAsignatura = std::string(plat::TextoCampo(NomAsig[asig].Nombre));

  TTable t;
  t.DatabaseName = baseDatos;
  t.TableName = TablaHorarioAsig;
  // The memo file is written before the table: a table that is not
  // writable is found out first, so the previous pair stays whole.
  {
    const plat::fs::path dbf = plat::dbase::ArchivoTabla(baseDatos, TablaHorarioAsig);
    plat::EscrituraAtomica prueba(dbf);
    if (!prueba.Abierta()) throw EDatabaseError("No se puede escribir " + prueba.Error());
  }
  using plat::dbase::TFieldType;
  t.FieldDefs = {{"N", TFieldType::ftSmallint}, {"Hora", TFieldType::ftString, 30}};
  for (int d = 1; d <= MaxDias; ++d) t.FieldDefs.push_back({"Dia" + std::to_string(d), TFieldType::ftMemo});
  t.IndexDefs = {{"N", "N"}};
  t.CreateTable();
  t.Open();
  // FindKey below searches N through this index.
  t.SetIndexName("N");

  const int32_t porDia = NumHoras * 2;
  // Positions count half hours, so whole-hour timetables keep only the even ones: N runs 0, 2, 4
  // while Hora reads 1, 2, 3.
  const int32_t paso = MediasHoras ? 1 : 2;
  for (int32_t p = 0; p < porDia && p < PosicionesDia; p += paso) {
    t.Append();
    t.FieldByName("N").SetAsInteger(p);
    t.FieldByName("Hora").SetAsString(std::to_string(++r.Filas));
    t.Post();
  }

  int32_t cuenta[MaxDias][PosicionesDia] = {};
  for (int32_t i = 0; Sesiones && porDia > 0 && i <= UltimaSesion && i < MaxSesiones; ++i) {
    const TSesion& s = Sesiones[i];
    if (s.Asig != asig || s.Posicion < 0) continue;
    // With 6 hours a day porDia is 12, so position 26 gives dia 2 and pos 2: column Dia3, row N =
    // 2. The loop's porDia > 0 test guards this division.
    const int32_t pos = s.Posicion % porDia, dia = s.Posicion / porDia;
    // A start outside the week has no cell to go to.
    if (dia >= MaxDias || pos >= PosicionesDia) continue;
    // No row: a half-hour start while the timetable shows whole hours.
    if (!t.FindKey({static_cast<int>(pos)})) continue;
    ++cuenta[dia][pos];
    t.Edit();
    plat::dbase::TField& f = t.FieldByName("Dia" + std::to_string(dia + 1));
    // Sessions that start in the same cell stack up as lines, in session order.
    f.SetAsString(f.AsString() + EntradaHorarioAsig(s) + "\r\n");
    t.Post();
  }
  t.Close();
  for (const auto& dia : cuenta)
    for (int32_t n : dia) r.MaxEntradasCelda = std::max(r.MaxEntradasCelda, n);
}

TResultadoHorarioAsig ImprimirHorarioAsig(std::u16string_view texto, THorarioAsig& r) {
  r = THorarioAsig{};
  if (texto.empty()) return TResultadoHorarioAsig::SinTexto;
  const int32_t asig = AsigDeTexto(texto);
  if (asig == NINGUNO) {
    Mensaje(Traducir("SAsigDesc", "Asignatura desconocida."), TitulosMensaje[0],
            plat::MB_OK | plat::MB_ICONWARNING);
    return TResultadoHorarioAsig::Desconocida;
  }
  const plat::fs::path dir = DataMod ? DataMod->DirPrograma() : plat::fs::path();
  try {
    {
      // The inner block ends the wait cursor before the preview opens.
      plat::CursorEspera espera;
      CrearHorarioAsig(asig, r);
    }
    TFormHorarioPorAsig f(r.NombreAsignatura, r.MaxEntradasCelda, dir, NumDias);
    // The global points at a local form, so it is cleared once the preview returns, and again in
    // the handler, where unwinding has already destroyed the form.
    FormHorarioPorAsig = &f;
    f.QR.Preview();
    FormHorarioPorAsig = nullptr;
  } catch (const EDatabaseError& e) {
    FormHorarioPorAsig = nullptr;
    Mensaje(Traducir("SNoEscribeHorarioAsig",
                     "No se puede escribir la tabla del horario de la asignatura (horarioasig.dbf).") +
                "\n" + plat::Utf8AWin1252(e.what()),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    return TResultadoHorarioAsig::NoEscrita;
  }
  return TResultadoHorarioAsig::Mostrado;
}
