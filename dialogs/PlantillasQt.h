#pragma once
// TMarcoPlanti, "Configuración de plantillas": the current curriculum
// template chosen or created, and its subject names, levels and courses,
// and the subjects of each course edited in place.

#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "platform/dbase/Tabla.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QAction;
class TMuestraColor;
class TVentanaAnfitriona;

namespace plat {
class TDBGrid;
class TDBLookupCombo;
class TDBNavigator;
}  // namespace plat

class TMarcoPlanti : public QDialog {
 public:
  explicit TMarcoPlanti(QWidget* propietario = nullptr);
  ~TMarcoPlanti() override;

  void FormCreate();
  void FormDestroy();
  void cbPlantillasChange();
  void BCrearPlantillaClick();
  void TabNomAsgEnter();
  void TabNomAsgShow();
  void TabCursosEnter();
  void TabCursosShow();
  void DatSourceNivCurPlDataChange();
  void DataSourceNomAsgPlDataChange();
  // The colour samples without a subject name: white, text unseen.
  void VaciarMuestras();
  void DBGridPlCellChanged();
  void DBGridAsigCurPlEnter();
  void MInsertarClick();
  void MSuprimirLineaClick();
  void BColorAsigClick();
  void RenumerarPlantilla();
  void TitulosPlantilla();
  // The navigator's search: the course search dialog over the courses'
  // key, level and course; the course chosen becomes current.
  void BuscarCurso();

  QLabel* LPlantilla;
  QComboBox* cbPlantillas;
  QPushButton *BCrearPlantilla, *BSalir, *BColorAsig;
  QTabWidget* PageControl;
  QWidget *TabNomAsg, *TabCursos;
  QSplitter *SplitNomAsgPl, *SplitCursosPl;
  plat::TDBGrid *DBGridNomAsgPl, *DBGridAsigCurPl;
  TMuestraColor *ShapeMuestra, *ShapeMuestraSolido;
  plat::TDBNavigator* NavegadorNivCur;
  QLabel *LNivel, *LCurso;
  plat::TDBLookupCombo *EditNivel, *EditCurso;
  plat::TDBLookupCombo* wwDBLookupComboDlgNomAsg;
  QMenu* PopupMenu;
  QAction *MInsertar, *MSuprimirLinea;

  // The template table the line commands act on (kept between openings).
  static plat::dbase::TTable* TablaActivaPl;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  // The stored splitter positions, applied when each tab is first shown
  // (a hidden splitter has no width to divide yet).
  void PonerDivisor(QSplitter* s, int posicion, bool& puesto);
  int posicionNomAsg_ = 450, posicionCursos_ = 540;
  bool divisorNomAsg_ = false, divisorCursos_ = false;
  void Abrir(const std::string& nombre);
  void AvisarError(const std::string& texto);
  std::vector<std::string> lista_;
  std::string tituloBuscarCurso_;  // Windows-1252
  std::function<void(plat::dbase::TTable&)> desplazadoPrevio_;
  int enlaceNomAsg_ = 0, enlaceNivCur_ = 0;
  bool abierta_ = false;
  bool mostrando_ = false;
};

// The window while it is open; null otherwise.
extern TMarcoPlanti* MarcoPlanti;

// The templates command: creates, translates and shows the window modally.
int MostrarMarcoPlanti(QWidget* propietario);
