// Permutar and Intercambiar of the solution frame: the permute and swap
// dialogs shown over the current cell, their choice handed to the plain
// functions of solutions/Permutar.
#include <QComboBox>
#include <QSpinBox>

#include "generator/VistaCambios.h"
#include "generator/qt/Permutar.h"
#include "generator/qt/intercam.h"
#include "hosting/Marcos.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "model/Soluc2.h"
#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "solutions/Edicion.h"
#include "solutions/Geometria.h"
#include "solutions/Permutar.h"
#include "solutions/soluc.h"

namespace {

// After conversion each character is one byte, so callers can cut the result by length without
// splitting a character.
std::string DeQ(const QString& q) { return plat::Utf8AWin1252(q.trimmed().toStdString()); }

// The described session of the session panel names something to look for.
bool HayDescripcion() {
  const TTextosSesionEditada& t = TextosSesionEditada;
  return t.Asig[0] || t.Grupo[0] || t.Prof[0] || t.Aula[0];
}

}  // namespace

bool TMarcoSoluc::PuedePermutar() const {
  int32_t d, p, e;
  if (!Vista.PestanaHorario || !CeldaActual(Vista, d, p, e)) return false;
  // A written description is enough to offer the command, even if the search made on the click
  // then finds nothing.
  return SesionEnCeldaActual(Vista, d, p, e) >= 0 || HayDescripcion();
}

bool TMarcoSoluc::PuedeIntercambiar() const {
  int32_t d, p, e;
  return Vista.PestanaHorario && CeldaActual(Vista, d, p, e);
}

void TMarcoSoluc::MPermutarClick(QObject*) {
  int32_t d, p, e;
  if (!Vista.PestanaHorario || !CeldaActual(Vista, d, p, e)) return;
  int32_t s = SesionEnCeldaActual(Vista, d, p, e);
  // The description is searched only when the current cell gives no session, so a session in the
  // cell has priority.
  if (s < 0 && HayDescripcion()) s = BuscarSesionEscrita(0);
  if (s < 0) return;
  int r;
  {
    TFormPermutar dlg(this);
    if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(&dlg);
    r = dlg.exec();
  }
  if (r == 2) return;
  // The dialog's result selects the action: 6 marks or unmarks the session, 7 empties the list, 1
  // permutes, and 2 leaves without touching anything.
  if (r == 6) {
    // A placed session keeps its place in the cycle by where its block
    // starts, whichever of its cells was chosen.
    int32_t slot = d * PosicionesPorDia() + p;
    const TSesion& m = Sesiones[s];
    if (m.Posicion >= 0) {
      const int32_t desfase = (m.ColumnaBloque + m.PosicionLeccion) * PasoPosiciones();
      // The slot goes back to the block's start only within the same day. With 12 positions a day
      // and an offset of 2, position 17 gives 15, while 13 stays, since 1 - 2 would fall into the
      // day before.
      slot = desfase > 0 && m.Posicion % PosicionesPorDia() - desfase >= 0 ? m.Posicion - desfase
                                                                            : m.Posicion;
    }
    MarcarPermutar(s, slot);
    // The numbers of the marked sessions are shown at once.
    if (auto* g = Rejilla(Vista.TipoHorario)) g->Invalidate();
    return;
  }
  if (r == 7) {
    LimpiarPermutar();
  } else if (r == 1) {
    SolucionModificada = 1;
    // A 6 means displaced sessions are still without a place, so the generator is started for them
    // when one is registered.
    if (Permutar() == 6 && GenerarModo) GenerarModo("PonerDesplazadas");
  }
  Refrescar();
  if (VentanaAnfitriona()) VentanaAnfitriona()->HabilitarComandos();
}

void TMarcoSoluc::MIntercambiarClick(QObject*) {
  int32_t d, p, e;
  if (!Vista.PestanaHorario || !CeldaActual(Vista, d, p, e)) return;
  int r;
  TIntercambioHoras horas;
  TAsignacion a1, a2;
  {
    TFormIntercambiar dlg(this);
    dlg.Tipo = Vista.EsProf() ? VISTA_PROF : Vista.EsGrupo() ? VISTA_GRUPO : VISTA_AULA;
    dlg.Entidad = e;
    if (VentanaAnfitriona()) VentanaAnfitriona()->TraducirFormulario(&dlg);
    r = dlg.exec();
    // The boxes count from 1 and the exchange from 0, so a box at 0 yields -1, which stands for
    // every day or hour.
    horas.Dia1 = dlg.EdDia1->value() - 1;
    horas.Hora1 = dlg.EdHora1->value() - 1;
    horas.Dia2 = dlg.EdDia2->value() - 1;
    horas.Hora2 = dlg.EdHora2->value() - 1;
    // Patterns are cut to ten bytes; the assignment names below are passed whole.
    horas.Prof = DeQ(dlg.wwDBLookupComboDlgProfes->currentText()).substr(0, 10);
    horas.Grupo = DeQ(dlg.wwDBLookupComboDlgGrupos->currentText()).substr(0, 10);
    horas.Aula = DeQ(dlg.wwDBLookupComboDlgAulas->currentText()).substr(0, 10);
    a1 = {DeQ(dlg.wwDBLookupComboDlgNomAsg1->currentText()),
          DeQ(dlg.wwDBLookupComboDlgGrupos1->currentText()),
          DeQ(dlg.wwDBLookupComboDlgProfes1->currentText())};
    a2 = {DeQ(dlg.wwDBLookupComboDlgNomAsg2->currentText()),
          DeQ(dlg.wwDBLookupComboDlgGrupos2->currentText()),
          DeQ(dlg.wwDBLookupComboDlgProfes2->currentText())};
  }
  // Stays at -1 when the dialog closes with any other result, so nothing is generated or saved and
  // only the refresh runs.
  int resultado = -1;
  if (r == 1) {
    resultado = IntercambiarHoras(horas);
  } else if (r == 6) {
    if (const char* clave = ValidarAsignaciones(a1, a2)) {
      // The key is compared by content, since equal literals in two source files need not share an
      // address.
      const bool incompletos = std::string(clave) == "SDatosImcompl";
      Mensaje(incompletos ? Traducir("SDatosImcompl", "Datos incompletos")
                          : Traducir("SMismoProf", "El profesor es el mismo."),
              TitulosMensaje[0], plat::MB_ICONERROR);
      // Nothing has changed yet, so no refresh is needed.
      return;
    }
    resultado = IntercambiarProfesores(a1, a2);
    // The data frame's subject lines name the new teachers.
    if (resultado == 0 || resultado == 6)
      if (MarcoDatos) MarcoDatos->GrabarAsig();
  }
  if (resultado == 6 && GenerarModo) GenerarModo("PonerDesplazadas");
  Refrescar();
  if (VentanaAnfitriona()) VentanaAnfitriona()->HabilitarComandos();
}
