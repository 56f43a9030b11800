// The connection list and the department lines, as far as the frame's
// creation, commit and reload rewrite and read them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dataentry/Comun.h"
#include "dataentry/Departamentos.h"
#include "dataentry/Lectura.h"
#include "dataentry/Nucleo.h"
#include "model/K.h"
#include "storage/modulo.h"

using plat::dbase::TControlesDesactivados;
using plat::dbase::TPosicionGuardada;

namespace {

// The free-slot test handed to the block reader. It holds because LeerLineasDepart empties each
// slot first and LeerAsigDepart sets Id on those it fills.
bool DepartLibre(int32_t k) { return LineasDepart[k].Id == NINGUNO; }

// Zero is a valid index, so after the memset the ids must be set to NINGUNO, or an empty line
// would point at entry 0.
void VaciarLineaDepart(TLineaDepart& l) {
  std::memset(&l, 0, sizeof l);
  l.Id = l.IdAsig = NINGUNO;
  for (int32_t& p : l.IdProf) p = NINGUNO;
}

}  // namespace

// Rewrites the whole table from the model, one row for each connection that has members. Colours
// and styles out of range are corrected in the model itself, not just in the row.
void TNucleoDatos::GrabarConex() {
  if (!DataMod || !Conexiones) return;
  TTable& t = DataMod->TablaConex;
  datos::Vaciar(t);
  t.Open();
  {
    TControlesDesactivados controles(t);
    TEscribiendoTablas guarda;
    for (int n = 0; n < MaxConexiones; ++n) {
      if (MiembrosConexion[n] <= 0) continue;
      TConexion& c = Conexiones[n];
      // c is a reference, so the replacement stays in Conexiones. White (0xFFFFFF) counts as out
      // of range too and gives way to the colour derived from the index.
      if (c.ColorFondo >= 0xFFFFFF || c.ColorFondo < 0) c.ColorFondo = ColorIndice(n);
      if (c.EstiloFondo >= 8) c.EstiloFondo = 0;
      if (c.ColorFuente >= 0xFFFFFF || c.ColorFuente < 0) c.ColorFuente = 0;
      char abrev[12];
      // Connection 7 is written as "007".
      std::snprintf(abrev, sizeof abrev, "%03d", n);
      t.Append();
      datos::Poner(t, "ABREV", abrev);
      datos::Poner(t, "COLORFONDO", std::to_string(c.ColorFondo));
      datos::PonerNumero(t, "ESTILOFOND", c.EstiloFondo);
      datos::Poner(t, "COLORFUENT", std::to_string(c.ColorFuente));
      t.Post();
    }
  }
  t.First();
}

// The table is emptied and refilled from LineasDepart; slots without a valid Id get no row.
void TNucleoDatos::GrabarAsigDepart() {
  if (!DataMod || !LineasDepart) return;
  TTable& t = DataMod->TablaAsigDepart;
  datos::Vaciar(t);
  t.Open();
  {
    TControlesDesactivados controles(t);
    TEscribiendoTablas guarda;
    int32_t n = 0;
    for (int32_t i = 0; i < NumLineasDepart && i < MaxLineasDepart; ++i) {
      const TLineaDepart& l = LineasDepart[i];
      if (l.Id < 0 || l.Id >= MaxLineasDepart) continue;
      t.Append();
      // N counts the rows written while ID keeps the slot: if slots 0 and 2 are in use, the rows
      // carry N 1 and 2 but ID 0 and 2.
      datos::PonerNumero(t, "N", ++n);
      datos::PonerNumero(t, "ID", i);
      datos::Poner(t, "DEPART", plat::TextoCampo(l.Depart));
      t.FieldByName("MARCA").SetAsBoolean(l.Marca != 0);
      datos::Poner(t, "ASIG", plat::TextoCampo(l.Asig));
      datos::Poner(t, "NIVEL", plat::TextoCampo(l.Nivel));
      datos::Poner(t, "CURSO", plat::TextoCampo(l.Curso));
      datos::Poner(t, "NHORAS", plat::TextoCampo(l.NHoras));
      datos::Poner(t, "SESI", plat::TextoCampo(l.Sesi));
      // A zero Tipo is written as empty text, and LeerAsigDepart turns that back into zero.
      datos::Poner(t, "TIPO", l.Tipo ? std::string(1, l.Tipo) : std::string());
      datos::PonerNumero(t, "NGRUPOS", l.NGrupos);
      // The record keeps the whole hours; the row shows the half ones too.
      if (plat::dbase::TField* f = t.FindField("THORAS"))
        f->SetAsFloat(HorasLineaDepart(plat::TextoCampo(l.NHoras), l.NGrupos));
      datos::Poner(t, "GRUPOS", plat::TextoCampo(l.Grupos));
      t.FieldByName("PROFINDET").SetAsBoolean(l.ProfIndet != 0);
      for (int k = 0; k < 10; ++k) {
        const std::string s = std::to_string(k + 1);
        datos::Poner(t, ("PR" + s).c_str(), plat::TextoCampo(l.Prof[k]));
        datos::PonerNumero(t, ("NGR" + s).c_str(), l.NGr[k]);
        datos::Poner(t, ("GR" + s).c_str(), plat::TextoCampo(l.Gr[k]));
      }
      t.Post();
    }
  }
  t.First();
}

// Replaces every line of the model with the table's rows. The checks come before anything is
// cleared, so a table that may not be read, or a pending edit it refuses, leaves the model as it
// was.
void TNucleoDatos::LeerLineasDepart() {
  if (!DataMod || !LineasDepart || !datos::TablasLegibles()) return;
  TTable& t = DataMod->TablaAsigDepart;
  datos::Abrir(t);
  if (!datos::PostearPendiente(t)) return;
  {
    TPosicionGuardada posicion(t);
    for (int32_t k = 0; k < MaxLineasDepart; ++k) VaciarLineaDepart(LineasDepart[k]);
    TControlesDesactivados controles(t);
    const std::string filtro = t.Filter();
    const bool filtrada = t.Filtered();
    // The slots are already empty, so a row hidden by the user's filter would be lost from the
    // model if it were not read here.
    t.SetFiltered(false);
    // LeerAsigDepart only ever raises this count, so it has to start from zero.
    NumLineasDepart = 0;
    {
      TLecturaEnBloque lectura(t, MaxLineasDepart, DepartLibre);
      for (t.First(); !t.Eof(); t.Next()) {
        // A negative slot means there is no place for the row, which is then passed over.
        const int32_t k = lectura.Slot();
        if (k >= 0) LeerAsigDepart(k);
      }
    }
    // The filter text and its switch go back before the guards of this block are released.
    t.SetFilter(filtro);
    t.SetFiltered(filtrada);
  }
  AjustarPanelesMain();
}

// Reads the table's current row into slot id; the caller must have placed the table on it.
void TNucleoDatos::LeerAsigDepart(int32_t id) {
  if (!DataMod || !LineasDepart || id < 0 || id >= MaxLineasDepart) return;
  TTable& t = DataMod->TablaAsigDepart;
  if (!t.Active()) return;
  // A new row carries "." until a subject is typed.
  const std::string asig = datos::Texto(t, "ASIG");
  // Returns before the slot is touched, so a row without a subject leaves the line there as it
  // was.
  if (asig.empty() || asig == "-" || asig == ".") return;
  TLineaDepart& l = LineasDepart[id];
  VaciarLineaDepart(l);
  l.Id = id;
  FilaLineaDepart[id] = static_cast<int32_t>(datos::Numero(t, "N"));
  l.Marca = t.FieldByName("MARCA").AsBoolean() ? 1 : 0;
  plat::CopiarCampo(l.Depart, datos::Texto(t, "DEPART"));
  plat::CopiarCampo(l.Asig, datos::Texto(t, "ASIG"));
  l.IdAsig = BuscarNomAsig(l.Asig, -1);
  plat::CopiarCampo(l.Nivel, datos::Texto(t, "NIVEL"));
  plat::CopiarCampo(l.Curso, datos::Texto(t, "CURSO"));
  plat::CopiarCampo(l.NHoras, datos::Texto(t, "NHORAS"));
  plat::CopiarCampo(l.Sesi, datos::Texto(t, "SESI"));
  // An empty text yields the terminating zero, the value for no type.
  l.Tipo = datos::Texto(t, "TIPO").c_str()[0];
  l.NGrupos = static_cast<int32_t>(datos::Numero(t, "NGRUPOS"));
  {
    plat::dbase::TField* f = t.FindField("THORAS");
    const double h = f && !f->IsNull() ? f->AsFloat() : 0.0;
    // Keeps whole hours: 3.5 becomes 3. The bounds keep the cast within int32_t, and a NaN fails
    // them and gives 0.
    l.THoras = h > 0 && h < 1e9 ? static_cast<int32_t>(h) : 0;
  }
  plat::CopiarCampo(l.Grupos, datos::Texto(t, "GRUPOS"));
  l.ProfIndet = t.FieldByName("PROFINDET").AsBoolean() ? 1 : 0;
  for (int k = 0; k < 10; ++k) {
    const std::string s = std::to_string(k + 1);
    plat::CopiarCampo(l.Prof[k], datos::Texto(t, ("PR" + s).c_str()));
    // Neither "none" nor a pattern's answer is a teacher of the model.
    const int32_t p = BuscarEntidad(Profes, l.Prof[k], -1);
    // The name stays in Prof even when no teacher matches, so saving writes it back.
    l.IdProf[k] = p >= 0 && p < MaxProfes ? p : NINGUNO;
    // The groups stay with a teacher not yet in the model: the checks
    // pass such a slot over, and the next save must not lose them.
    l.NGr[k] = static_cast<int32_t>(datos::Numero(t, ("NGR" + s).c_str()));
    plat::CopiarCampo(l.Gr[k], datos::Texto(t, ("GR" + s).c_str()));
  }
  // One past the highest slot filled, not a count of lines: filling slot 4 alone gives 5, and
  // loops up to it must expect empty slots.
  if (NumLineasDepart < id + 1) NumLineasDepart = id + 1;
}
