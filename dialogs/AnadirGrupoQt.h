#pragma once
// TFormAnadirGrupo, "Añadir grupo": a group and its subject lines built
// from a course of a curriculum template.

#include <string>
#include <vector>

#include <QDialog>

#include "dialogs/AnadirGrupo.h"
#include "platform/dbase/Tabla.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace plat {
class TDBGrid;
class TDBLookupCombo;
class TDBNavigator;
}  // namespace plat

class TFormAnadirGrupo : public QDialog {
 public:
  explicit TFormAnadirGrupo(QWidget* propietario = nullptr);
  ~TFormAnadirGrupo() override;

  void FormCreate();
  void cbPlantillasChange();
  void wwDBLookupComboNivCurChange();
  void EdGrupoChange();
  void EdAbrevChange();
  void wwDBGridGruposRowChanged();
  void SBDerClick();
  void SBDerTodoClick();
  void SBIzqClick();
  void SIzqTodoClick();
  void BCrearGrupoClick();
  void TitulosAnadirGrupo();
  // The optional list shown from the wizard's state.
  void MostrarOptativas();

  TAsistenteGrupo Asistente;
  plat::dbase::TTable TablaGrup2;

  QLabel *LPlantilla, *LNivelCurso, *lnivelcur, *LTurno, *LGrupo, *LAbrev, *LExplica, *LOptativas,
      *LAsigGrupo, *LGruposCreados;
  QComboBox *cbPlantillas, *wwDBLookupComboNivCur;
  QLineEdit *EdTurno, *EdGrupo, *EdAbrev;
  QPushButton *BCrearGrupo, *BSalir;
  QTableWidget* SGOptativas;
  QToolButton *SBDer, *SBDerTodo, *SBIzq, *SIzqTodo;
  plat::TDBGrid *DBGridAsigGrup, *wwDBGridGrupos;
  plat::TDBNavigator *wwDBNavigator1, *wwDBNavigator2;
  plat::TDBLookupCombo *wwDBLookupComboAsig, *wwDBLookupComboProf;

 private:
  void Avisar(const std::string& texto);
  std::vector<std::string> plantillas_;
  std::vector<TCursoPlantilla> cursos_;
  // The last template fault told while typing the group.
  std::string avisoPlantilla_;
  bool cargando_ = false;
};

extern TFormAnadirGrupo* FormAnadirGrupo;

// Created, translated and shown modally.
int MostrarFormAnadirGrupo(QWidget* propietario);
