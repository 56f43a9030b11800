#pragma once
// The generator's small school with the working tables of a data module in
// a temporary folder, for the general parameters' tests; and a byte image
// of everything the dialog may change, to show that a refusal changed
// nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "dialogs/paragen.h"
#include "dialogs/Redimensiona.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/TempDir.h"
#include "tests/generator/Fixture.h"

namespace dlgtest {

using namespace escuela;

inline void Anadir(std::string& m, const void* p, std::size_t n) {
  m.append(static_cast<const char*>(p), n);
}

// The model as the dialog may leave it: week, options, flags, periods,
// grids of the first 20 entities, lines, sessions, free texts, matrices.
inline std::string Imagen() {
  std::string m;
  for (int32_t v : {NumDias, NumHoras, Cortes[0], Cortes[1], Cortes[2], Cortes[3], Cortes[4],
                    Cortes[5], MaxHorasDia, MinHorasDia, MediasHoras, SesionesEnMitad, UsarPrGrAs,
                    UsarProfIndet, UsarAulaIndet, UsarAulasAlter, UsarConexFlex, UsarMacrosPref,
                    UsarMarcos, UsarNombresAsig, UsarConcierto, NoNuevosNombres, DatosModificados,
                    SolucionModificada, HayErrores, ClavesPendientes, UltimaSesion, NumLineas})
    Anadir(m, &v, sizeof v);
  Anadir(m, &IntervalosDia, sizeof IntervalosDia);
  Anadir(m, FranjasMarco, sizeof FranjasMarco);
  Anadir(m, TextosDiaHora, sizeof TextosDiaHora);
  for (const TModeloCelda& c : ModelosCelda) {
    Anadir(m, &c.HoraDesde, sizeof c.HoraDesde);
    Anadir(m, &c.HoraHasta, sizeof c.HoraHasta);
  }
  Anadir(m, Grupos, sizeof(TEntidad) * 20);
  Anadir(m, Profes, sizeof(TEntidad) * 20);
  Anadir(m, Aulas, sizeof(TEntidad) * 20);
  Anadir(m, OcupacionGrupos, sizeof(int32_t) * 20 * NumMarcos * PosicionesSemana);
  Anadir(m, OcupacionProfes, sizeof(int32_t) * 20 * NumMarcos * PosicionesSemana);
  Anadir(m, OcupacionAulas, sizeof(int32_t) * 20 * CapasAula * PosicionesSemana);
  Anadir(m, LineasAsig, sizeof(TLineaAsig) * 40);
  Anadir(m, Sesiones, sizeof(TSesion) * (UltimaSesion + 1));
  Anadir(m, TextosLibres, sizeof(TTextoLibre) * 50);
  for (int n = 0; n < MaxConexiones; ++n) {
    const TConexion& c = Conexiones[n];
    Anadir(m, &c.Filas, sizeof c.Filas);
    Anadir(m, &c.Columnas, sizeof c.Columnas);
    if (const TCeldaConexion* x = MatrizDe(Conexiones[n]))
      Anadir(m, x, sizeof(TCeldaConexion) * (c.Filas + 1) * c.Columnas);
  }
  if (DatosLineas) Anadir(m, DatosLineas, sizeof(TDatosLinea) * 40);
  return m;
}

class Parametros : public gentest::Generador {
 protected:
  void SetUp() override {
    gentest::Generador::SetUp();
    CargarTitulosMensaje();
    ASSERT_TRUE(ReiniciarTablas(*dm, dir.ruta()));
    PeriodosPorDefecto();
    for (TModeloCelda& c : ModelosCelda) {
      c.HoraDesde = 1;
      c.HoraHasta = NumHoras;
    }
    MediasHoras = 0;
    DatosModificados = 0;
  }
  void TearDown() override {
    dm->CerrarTablas();
    dm.reset();
    UsarProfIndet = UsarAulaIndet = UsarAulasAlter = UsarConexFlex = UsarMacrosPref = 0;
    UsarPrGrAs = UsarNombresAsig = UsarConcierto = NoNuevosNombres = 0;
    HayErrores = DatosModificados = 0;
    NumDias = 5;
    NumHoras = 6;
    gentest::Generador::TearDown();
  }
  // Half-hour periods that follow each other: position p starts at minute
  // 30 p and lasts 30 minutes.
  static void PeriodosDeMediaHora() {
    for (int f = 0; f < NumMarcos; ++f)
      for (int p = 0; p < PosicionesDia; ++p) {
        TFranjaMarco& fr = FranjasMarco[f][p];
        char b[16];
        std::snprintf(b, sizeof b, "%02d:%02d", p / 2, p % 2 * 30);
        plat::CopiarCampo(fr.Inicio, b);
        fr.LongInicio = 5;
        plat::CopiarCampo(fr.Duracion, "30");
        fr.LongDuracion = 2;
      }
  }
  // The texts of the messages shown so far.
  std::string Mensajes() const {
    std::string t;
    for (const auto& m : ui_.mensajes) t += m.texto + "|";
    return t;
  }

  TempDir dir;
  std::unique_ptr<TDataMod> dm = std::make_unique<TDataMod>(dir.ruta());
};

}  // namespace dlgtest
