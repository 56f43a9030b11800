#pragma once
// The modal session editor TFormEditarSesion1 ("Editar"), opened by the
// solution frame's Editar command and the report rows: the stored lesson
// with the subject lines of its line or connection, its reassignment (for
// an unplaced lesson), the identical lessons one after another, the split,
// and the stored free text with OK and Cancel. Its logic is in
// solutions/EditorSesion.

#include <array>
#include <cstdint>
#include <vector>

#include <QDialog>

#include "model/Tipos.h"
#include "platform/qt/RejillaDibujo.h"
#include "solutions/DistribucionSesiones.h"

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TMarcoSoluc;

namespace plat {
class TDBLookupCombo;
}

class TFormEditarSesion1 : public QDialog {
 public:
  explicit TFormEditarSesion1(QWidget* propietario = nullptr);
  ~TFormEditarSesion1() override;

  void TraduceTitulos();
  void Actualiza();
  void MostrarSesion();
  void MostrarTexto();
  void Reasignar();
  void BOtraSesionClick();
  void BOtraAsigClick();
  void BLimpiarClick();
  void BCerrarClick();
  void BDisgregarClick();
  void BOKTextosClick();
  void FilaAsig(int fila);

  // The context the caller gives.
  TEntidad* EntidadesEditor = nullptr;
  int32_t EntidadEditor = -1, DiaEditor = 0, PosEditor = 0;
  int32_t SesionMostrada = -1;
  bool CargandoEditor = false;
  TRejillaConex Conex;

  QTabWidget* PageControl;
  QWidget *TabSesion, *TabTextoLibre;
  QLabel *labNomAsg, *labProf, *labGrup, *labAula, *labSesion, *labTipo, *labProfVar,
      *labAulaVar, *labses, *labdh;
  plat::TDBLookupCombo *wwDBLookupComboDlgProfesLib, *wwDBLookupComboDlgGruposLib,
      *wwDBLookupComboDlgAulasLib;
  QTableWidget* DBGridAsig;
  plat::RejillaDibujo* DGConex;
  QPushButton *BOtraSesion, *BLimpiar, *BBuscaSesion, *BCerrar, *BDisgregar, *BAyuda;
  std::array<plat::TDBLookupCombo*, 5> wwDBLookupComboDlgTexto{};
  plat::TDBLookupCombo *wwDBLookupComboDlgProfesTexto, *wwDBLookupComboDlgGruposTexto,
      *wwDBLookupComboDlgAulasTexto;
  QPushButton *BOKTextos, *BCancelarTextos;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  std::vector<int32_t> lineas_;
};

// The open editor, or null.
extern TFormEditarSesion1* FormEditarSesion1;

// The frame's Editar: shows the editor modally on lesson s and free text t
// (stored first) with the frame's timetable and the cell (dia, pos).
void EditarSesionModal(TMarcoSoluc& m, int32_t s, int32_t t, int dia, int pos);
