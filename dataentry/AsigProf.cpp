// Teacher assignments between AsigProf.DBF and the model.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "checks/Error.h"
#include "dataentry/Comun.h"
#include "dataentry/Lectura.h"
#include "dataentry/Nucleo.h"
#include "model/K.h"
#include "storage/modulo.h"

using plat::dbase::TControlesDesactivados;
using plat::dbase::TPosicionGuardada;

namespace {

bool AsigProfLibre(int32_t k) { return FilasAsigProf[k].Id == NINGUNO; }

// The ids are set apart from the zero fill because 0 is a valid index: a record left at zero would
// point at the first subject and the first teacher.
void VaciarAsigProf(TAsigProf& f) {
  std::memset(&f, 0, sizeof f);
  f.Id = f.IdAsig = NINGUNO;
  for (int32_t& p : f.IdProf) p = NINGUNO;
}

}  // namespace

// Rewrites the whole table from the model. N runs without gaps while ID keeps the array index, so
// records 0 and 2 alone in use give N 1 and 2 with ID 0 and 2; FilaAsigProf remembers the N of
// each record written.
void TNucleoDatos::GrabarAsigProf() {
  if (!DataMod || !FilasAsigProf) return;
  TTable& t = DataMod->TablaAsigProf;
  datos::Vaciar(t);
  t.Open();
  {
    TControlesDesactivados controles(t);
    TEscribiendoTablas guarda;
    int32_t n = 0;
    for (int32_t i = 0; i < NumAsigProf && i < MaxAsigProf; ++i) {
      const TAsigProf& f = FilasAsigProf[i];
      if (f.Id < 0 || f.Id >= MaxAsigProf) continue;
      t.Append();
      FilaAsigProf[i] = ++n;
      datos::PonerNumero(t, "N", n);
      datos::PonerNumero(t, "ID", i);
      datos::Poner(t, "ASIG", plat::TextoCampo(f.Asig));
      datos::Poner(t, "NIVEL", plat::TextoCampo(f.Nivel));
      datos::Poner(t, "CURSO", plat::TextoCampo(f.Curso));
      for (int k = 0; k < 10; ++k) {
        const std::string s = std::to_string(k + 1);
        datos::Poner(t, ("PR" + s).c_str(), plat::TextoCampo(f.Prof[k]));
        // A count of zero is stored as an empty text, which tells an unused column from a real
        // number of groups.
        datos::Poner(t, ("NGR" + s).c_str(), f.NGr[k] ? std::to_string(f.NGr[k]) : "");
      }
      t.Post();
    }
  }
  t.First();
}

// Rebuilds the model from the table. A pending edit is posted first, and if that fails the model
// stays as it was. All records are emptied before reading because LeerAsigProf leaves its slot
// untouched for a row without subject.
void TNucleoDatos::LeerTodasAsigProf() {
  if (!DataMod || !FilasAsigProf || !datos::TablasLegibles()) return;
  TTable& t = DataMod->TablaAsigProf;
  datos::Abrir(t);
  if (!datos::PostearPendiente(t)) return;
  {
    TPosicionGuardada posicion(t);
    for (int32_t k = 0; k < MaxAsigProf; ++k) VaciarAsigProf(FilasAsigProf[k]);
    TControlesDesactivados controles(t);
    TTable* actual = TablaActual;
    TablaActual = &t;
    NumAsigProf = 0;
    TLecturaEnBloque lectura(t, MaxAsigProf, AsigProfLibre);
    for (t.First(); !t.Eof(); t.Next()) {
      // A negative slot means there is no record for this row, which is then passed over.
      const int32_t k = lectura.Slot();
      if (k >= 0) LeerAsigProf(k);
    }
    TablaActual = actual;
  }
  ComprobarAsigProf();
  AjustarPanelesMain();
}

void TNucleoDatos::LeerAsigProf(int32_t id) {
  if (!DataMod || !FilasAsigProf || id < 0 || id >= MaxAsigProf) return;
  TTable& t = DataMod->TablaAsigProf;
  if (!t.Active()) return;
  const std::string asig = datos::Texto(t, "ASIG");
  if (asig.empty() || asig == "-" || asig == ".") return;
  TAsigProf& f = FilasAsigProf[id];
  VaciarAsigProf(f);
  f.Id = id;
  FilaAsigProf[id] = static_cast<int32_t>(datos::Numero(t, "N"));
  plat::CopiarCampo(f.Asig, asig);
  f.IdAsig = BuscarNomAsig(f.Asig, -1);
  plat::CopiarCampo(f.Nivel, datos::Texto(t, "NIVEL"));
  plat::CopiarCampo(f.Curso, datos::Texto(t, "CURSO"));
  for (int k = 0; k < 10; ++k) {
    const std::string s = std::to_string(k + 1);
    std::string pr = datos::Texto(t, ("PR" + s).c_str());
    if (pr == "*") pr.clear();
    plat::CopiarCampo(f.Prof[k], pr);
    // A teacher that is not found keeps the text in Prof, but IdProf stays NINGUNO and the group
    // count zero.
    const int32_t p = BuscarEntidad(Profes, f.Prof[k], -1);
    if (p >= 0 && p < MaxProfes) {
      f.IdProf[k] = p;
      // NGr is one byte: 300 is held at 255, where a plain cast would wrap it to 44.
      f.NGr[k] = static_cast<uint8_t>(
          std::min<long>(DigitosIniciales(datos::Texto(t, ("NGR" + s).c_str())), 255));
    }
  }
  // NumAsigProf is one past the highest slot read, not a count of records, so loops up to it must
  // skip free ones.
  if (id >= NumAsigProf) NumAsigProf = id + 1;
}

// One text per matching column: a teacher named in two columns of a record gets two lines.
std::vector<std::string> TNucleoDatos::ListaAsigProfDeProfesor(std::string_view abrev) {
  std::vector<std::string> r;
  if (!FilasAsigProf) return r;
  for (int32_t i = 0; i < NumAsigProf && i < MaxAsigProf; ++i) {
    const TAsigProf& f = FilasAsigProf[i];
    if (f.Id == NINGUNO) continue;
    for (int k = 0; k < 10; ++k) {
      if (plat::TextoCampo(f.Prof[k]) != abrev) continue;
      const std::string asig(plat::TextoCampo(f.Asig)), nivel(plat::TextoCampo(f.Nivel)),
          curso(plat::TextoCampo(f.Curso));
      // The hours figure is halved here and multiplied by the groups below: 8 with 3 groups prints
      // 12.0 h.
      const double h = HorasAsigNivelCurso(asig.c_str(), nivel.c_str(), curso.c_str()) / 2;
      char linea[200];
      std::snprintf(linea, sizeof linea, "%d grups de %s niv %s cur %s (%2.1f h)", f.NGr[k],
                    asig.c_str(), nivel.c_str(), curso.c_str(), h * f.NGr[k]);
      r.emplace_back(linea);
    }
  }
  return r;
}
