// The rename cascade: the model first, then the tables rebuilt from it.
#include "dataentry/Renombrar.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dataentry/Comun.h"
#include "dataentry/Nucleo.h"
#include "model/K.h"
#include "platform/text/Texto.h"
#include "storage/modulo.h"

namespace {

const char* AbrevActual(TTipoNombre tipo, int32_t n) {
  switch (tipo) {
    case TTipoNombre::NomAsig: return NomAsig && n < MaxNomAsig ? NomAsig[n].Abrev : nullptr;
    case TTipoNombre::Prof: return Profes && n < MaxProfes ? Profes[n].Abrev : nullptr;
    case TTipoNombre::Grup: return Grupos && n < MaxGrupos ? Grupos[n].Abrev : nullptr;
    case TTipoNombre::Aula: return Aulas && n < MaxAulas ? Aulas[n].Abrev : nullptr;
  }
  return nullptr;
}

// Copies the new abbreviation into a field when it does not hold it yet.
template <std::size_t N>
bool Copiar(char (&campo)[N], const char* nuevo) {
  if (plat::TextoCampo(campo) == plat::TextoCampo(nuevo, 11)) return false;
  plat::CopiarCampo(campo, plat::TextoCampo(nuevo, 11));
  return true;
}

}  // namespace

TCambiosRenombre RenombrarEnModelo(TTipoNombre tipo, int32_t n, std::string_view viejo) {
  TCambiosRenombre c;
  const char* nuevo = n >= 0 ? AbrevActual(tipo, n) : nullptr;
  // An abbreviation erased is an error the check reports; the lines keep
  // the name they had rather than lose it.
  if (!nuevo || viejo.empty() || nuevo[0] == '\0' || plat::TextoCampo(nuevo, 11) == viejo)
    return c;
  const int32_t lineas = LineasAsig ? std::clamp<int32_t>(NumLineas, 0, MaxLineas) : 0;
  for (int32_t i = 0; i < lineas; ++i) {
    TLineaAsig& l = LineasAsig[i];
    if (l.Id == NINGUNO) continue;
    switch (tipo) {
      case TTipoNombre::NomAsig:
        if (l.IdAsig == n) c.lineas |= Copiar(l.Asig, nuevo);
        // The name resolution leaves activities alone: the text decides too.
        if (l.IdActiv == n || plat::TextoCampo(l.Activ) == viejo)
          c.lineas |= Copiar(l.Activ, nuevo);
        break;
      case TTipoNombre::Prof:
        if (l.IdProf == n) c.lineas |= Copiar(l.Prof, nuevo);
        break;
      case TTipoNombre::Grup:
        if (l.IdGrupo == n) c.lineas |= Copiar(l.Grup, nuevo);
        break;
      case TTipoNombre::Aula:
        // A single classroom resolved to n, or one among several.
        if (l.IdAula != n && l.IdAula != INDETERMINADO) break;
        for (auto& a : l.Aula)
          if (plat::TextoCampo(a) == viejo) c.lineas |= Copiar(a, nuevo);
        break;
    }
  }
  if (tipo == TTipoNombre::NomAsig || tipo == TTipoNombre::Prof) {
    const int32_t filas = FilasAsigProf ? std::clamp<int32_t>(NumAsigProf, 0, MaxAsigProf) : 0;
    for (int32_t i = 0; i < filas; ++i) {
      TAsigProf& f = FilasAsigProf[i];
      if (f.Id == NINGUNO) continue;
      if (tipo == TTipoNombre::NomAsig) {
        if (f.IdAsig == n) c.asigProf |= Copiar(f.Asig, nuevo);
      } else {
        for (int k = 0; k < 10; ++k)
          if (f.IdProf[k] == n) c.asigProf |= Copiar(f.Prof[k], nuevo);
      }
    }
    const int32_t depart =
        LineasDepart ? std::clamp<int32_t>(NumLineasDepart, 0, MaxLineasDepart) : 0;
    for (int32_t i = 0; i < depart; ++i) {
      TLineaDepart& d = LineasDepart[i];
      if (d.Id == NINGUNO) continue;
      if (tipo == TTipoNombre::NomAsig) {
        if (d.IdAsig == n) c.depart |= Copiar(d.Asig, nuevo);
      } else {
        for (int k = 0; k < 10; ++k)
          if (d.IdProf[k] == n) c.depart |= Copiar(d.Prof[k], nuevo);
      }
    }
  }
  return c;
}

void TNucleoDatos::Renombrar(TTipoNombre tipo, int32_t n, const std::string& viejo) {
  const TCambiosRenombre c = RenombrarEnModelo(tipo, n, viejo);
  if (!c.lineas && !c.asigProf && !c.depart) return;
  DatosModificados = 1;
  DatosSinComprobar = 1;
  if (c.lineas) {
    // The rewrite closes the subject-line tables; the tab's view comes back.
    TTable* actual = TablaActual;
    const bool abierta = actual && actual->Active();
    GrabarAsig();
    if (abierta && !actual->Active()) actual->Open();
  }
  if (c.asigProf) GrabarAsigProf();
  if (c.asigProf || c.depart) GrabarAsigDepart();
  ClavesPendientes = 1;
  AsignaClaves();
}
