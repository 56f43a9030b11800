#pragma once
// The small editing school with a frame's view around a plain grid: fixed
// font metrics (the recording canvas), periods set by hand, layout models
// at their defaults.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/text/Texto.h"
#include "platform/ui/LienzoGrabador.h"
#include "solutions/Geometria.h"
#include "solutions/Pintar.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"
#include "tests/EscuelaEdicion.h"

namespace soluc {

struct TPeriodo {
  const char* inicio;
  int minutos;
};

class VistaFixture : public edicion::EscuelaEdicion {
 protected:
  void SetUp() override {
    EscuelaEdicion::SetUp();
    TodosLosModelosPorDefecto();
    MarcoHorarioEnUso[0] = 1;
    MarcoHorarioEnUso[1] = 0;
    UsarMarcos = 0;
    for (int d = 0; d < MaxDias; ++d) plat::CopiarCampo(NombresDias[d], "D" + std::to_string(d));
    // Whole hours from 08:00, one after the other.
    std::vector<TPeriodo> p;
    char b[32];
    for (int h = 0; h < NumHoras; ++h) {
      std::snprintf(b, sizeof b, "%02d:00", 8 + h);
      horas_.push_back(b);
    }
    for (auto& h : horas_) p.push_back({h.c_str(), 60});
    Periodos(0, p);
    Periodos(1, p);
    for (int& x : ListaPermutar) x = -1;
    lienzo_.AnchoCaracter = 7;
    rejilla_.SetClientSize(2000, 2000);
  }
  void TearDown() override {
    UsarMarcos = 0;
    MarcoHorarioEnUso[1] = 0;
    EscuelaEdicion::TearDown();
  }

  // Periods of framework f (whole hours: positions 0, 2, 4 ...), texts empty.
  static void Periodos(int f, const std::vector<TPeriodo>& p) {
    for (int q = 0; q < PosicionesDia; ++q) std::memset(&FranjasMarco[f][q], 0, sizeof(TFranjaMarco));
    for (std::size_t k = 0; k < p.size(); ++k) {
      for (int m = 0; m < 2; ++m) {
        TFranjaMarco& fr = FranjasMarco[f][2 * k + m];
        plat::CopiarCampo(fr.Inicio, p[k].inicio);
        int h = 0, mi = 0;
        std::sscanf(p[k].inicio, "%d:%d", &h, &mi);
        fr.InicioMin = h * 60 + mi + m * p[k].minutos / 2;
        fr.DuracionMin = MediasHoras ? p[k].minutos / 2 : p[k].minutos;
      }
    }
  }

  // The model of kind `tipo` with two lines of 24 pixels, 80 wide.
  TModeloCelda& Modelo(int tipo) {
    TModeloCelda& m = *ModeloEnUso(tipo);
    m.LineasCelda = 2;
    m.AltoLinea = 24;
    m.AnchoLinea = 80;
    m.HoraDesde = 1;
    m.HoraHasta = NumHoras;
    m.OcultarColumnaHoras = 0;
    m.RepetirEnCeldas = 0;
    m.DibujarLineas = 0;
    m.AcumularGrupos = 0;
    m.BitsColor = 0;
    m.SelDia = m.SelPosicion = m.SelMarco = 0;
    m.SelEntidad = m.SelSesion = -1;
    // The subject and the availability mark on every line.
    for (int k = 0; k < RanurasCelda; ++k) plat::CopiarCampo(m.CodigosCelda[k], ".");
    plat::CopiarCampo(m.CodigosCelda[0], "As4");
    m.RectCelda[0] = {0, 0, 40, 16};
    plat::CopiarCampo(m.CodigosCelda[1], "Pref");
    m.RectCelda[1] = {44, 0, 60, 16};
    return m;
  }

  // Lays out the view of kind `tipo` on entity `e`.
  void Vista(int tipo, int32_t e = 0) {
    v_.TipoHorario = tipo;
    v_.Entidades = EntidadesTipo(tipo);
    v_.EntidadActual = e;
    v_.ModeloActual = &Modelo(tipo);
    v_.RejillaActual = &rejilla_;
    if (v_.EsResumen()) {
      NumListaEntidades = 0;
      for (int i = 0; i < MaxListaEntidades; ++i) ListaEntidades[i] = -1;
      for (int i = 0; i < NumEntidadesDe(tipo); ++i) ListaEntidades[NumListaEntidades++] = i;
    }
    CalcularRejilla(v_, rejilla_, *v_.ModeloActual, lienzo_);
  }
  static int NumEntidadesDe(int tipo) {
    TEntidad* a = EntidadesTipo(tipo);
    return a == Profes ? NumProfes : a == Grupos ? NumGrupos : NumAulas;
  }
  static TEntidad* EntidadesTipo(int tipo) {
    switch (tipo) {
      case HORARIO_PROF: case HORARIO_PROFES: return Profes;
      case HORARIO_GRUPO: case HORARIO_GRUPOS: return Grupos;
      default: return Aulas;
    }
  }

  // Paints every cell the grid shows, as the widget does.
  void PintarTodo() {
    lienzo_.Limpiar();
    for (int r = 0; r < rejilla_.RowCount(); ++r)
      for (int c = 0; c < rejilla_.ColCount(); ++c) {
        const plat::TRect rect = rejilla_.CellRect(c, r);
        if (rect.IsEmpty()) continue;
        if (v_.EsResumen())
          PintarCeldaTodos(v_, lienzo_, c, r, rect);
        else
          PintarCelda(v_, lienzo_, c, r, rect);
      }
  }

  std::vector<std::string> horas_;
  TVistaHorario v_;
  plat::GeometriaRejilla rejilla_;
  plat::LienzoGrabador lienzo_;
};

}  // namespace soluc
