#pragma once
// The session panel TFormInfoSesion, docked in the main window's PanelInfo:
// the session picked last (Session tab) with its reassignment boxes, the
// unplaced lessons of the timetable shown, the distribution grid, the free
// text (Texto libre tab), and the stored session or text in its footer.
// What it decides lives in solutions/PanelSesion, Reasignar, TextosPanel
// and DistribucionSesiones.

#include <array>
#include <cstdint>
#include <vector>

#include <QWidget>

#include "platform/qt/RejillaDibujo.h"
#include "solutions/DistribucionSesiones.h"
#include "solutions/PanelSesion.h"
#include "solutions/TextosPanel.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TMarcoSoluc;

namespace plat {
class TDBLookupCombo;
}

class TFormInfoSesion : public QWidget {
 public:
  explicit TFormInfoSesion(QWidget* propietario = nullptr);
  ~TFormInfoSesion() override;

  void TraduceTitulos();
  // The unplaced list's column titles, in the language in use.
  void TitulosSinColocar();
  void Actualiza();
  void MostrarSesion();
  void MostrarTexto();
  void GuardarLineasTexto();
  void Reasignar();

  // ---- handlers
  void BBuscaSesionClick();
  void BCopiarClick();
  void BQuitarClick();
  void BPonerClick();
  void BLimpiarClick();
  void BEditarClick();
  void BDisgregarClick();
  void DGConexSelectCell(int col, int fila);
  void DGConexDblClick();
  void FilaSinColocar(int fila);
  void wwDBLookupComboDlgAulasLibEnter();
  void BCopiarTextoClick();
  void BLimpiarTextoClick();
  void BPonerTextoClick();
  void BQuitarTextoClick();

  TEstadoPanel Estado;
  TRejillaConex Conex;

  QLabel* labHoras;
  QTabWidget* PageControl;
  QWidget *TabSesion, *TabTextoLibre;
  QLabel *LAsig, *LProf, *LGrupo, *LAula, *LConex, *LConFlex, *LMarco, *LReasignar;
  QLabel *labNomAsg, *labProf, *labGrup, *labAula, *labConex, *labConexFlex, *labBanda;
  QLabel *labProfVar, *labAulaVar, *labses, *labdh;
  plat::TDBLookupCombo *wwDBLookupComboDlgProfesLib, *wwDBLookupComboDlgGruposLib,
      *wwDBLookupComboDlgAulasLib;
  QLabel* LSesSinColocar;
  QTableWidget* DBGridSinColocar;
  QPushButton *BLimpiar, *BBuscaSesion, *BDisgregar, *BCopiar, *BQuitar, *BPoner;
  QLabel* LDistribucion;
  plat::RejillaDibujo* DGConex;
  // Free-text tab.
  std::array<plat::TDBLookupCombo*, 5> DBLookupComboDlgTexto{};
  QLabel *LPonerestos, *LMarcoTexto;
  plat::TDBLookupCombo *wwDBLookupComboDlgProfesTexto, *wwDBLookupComboDlgGruposTexto,
      *wwDBLookupComboDlgAulasTexto;
  QComboBox* wwDBComboBoxMarcoTexto;
  QPushButton *BCopiarTexto, *BLimpiarTexto, *BPonerTexto, *BQuitarTexto;
  // Footer.
  QLabel *LTitSesEditada, *LSesEditada;
  QPushButton* BEditar;

 private:
  TCajasReasignar Cajas() const;
  TCajasTexto CajasTexto() const;
  void RellenarSinColocar();
  void PrepararConex();
  // Runs the generator for displaced sessions and refreshes the frame.
  void TrasColocar(int r);
  std::vector<TFilaSinColocar> filas_;
};

// The open panel, or null (FormInfoSesion of the shell, typed).
TFormInfoSesion* PanelInfoSesion();

// The frame activated last, or null.
TMarcoSoluc* MarcoPanel();

// Docks the panel for frame m showing session s and free text t (the
// frame's MostrarInfoSesion); hides it where it is not shown.
void MostrarPanelSesion(TMarcoSoluc& m, int32_t s, int32_t t);

// What the frame's refresh gives the panel: the figures, the entity shown,
// a rebuild of its unplaced list, and a refresh.
void RefrescarPanelSesion(TMarcoSoluc& m, bool cifras);

// Records a typed line in the data module's list of free-text lines.
void AnadirHistoriaTextos(const std::string& linea);
