#pragma once
// The swap dialog: two time positions (a whole band with 0 for the day or
// the hour) for a teacher, group or classroom, or two subject/teacher/group
// triples. It only collects the choice; the solution frame's swap command
// reads the controls after the modal result (1 positions, 6 triples, 2
// cancelled).

#include <cstdint>

#include <QDialog>

#include "generator/VistaCambios.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TFormIntercambiar : public QDialog {
 public:
  explicit TFormIntercambiar(QWidget* propietario = nullptr);
  ~TFormIntercambiar() override;

  // Set by the caller before showing: the kind the swap starts from
  // (VISTA_PROF, VISTA_GRUPO, VISTA_AULA) and its entity.
  int Tipo = VISTA_PROF;
  int32_t Entidad = -1;

  void FormActivate();
  void TabDiasHorasEnter();
  void TabTextoLibreEnter();

  QTabWidget* PageControl1;
  QWidget *TabDiasHoras, *TabTextoLibre;
  QSpinBox *EdDia1, *EdHora1, *EdDia2, *EdHora2;
  QComboBox *wwDBLookupComboDlgProfes, *wwDBLookupComboDlgGrupos, *wwDBLookupComboDlgAulas;
  QComboBox *wwDBLookupComboDlgNomAsg1, *wwDBLookupComboDlgProfes1, *wwDBLookupComboDlgGrupos1;
  QComboBox *wwDBLookupComboDlgNomAsg2, *wwDBLookupComboDlgProfes2, *wwDBLookupComboDlgGrupos2;
  QPushButton *BOKdh, *BCancelardh, *BOKProfes, *BCancelarProfes;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void Titulos();
  bool activada_ = false;
};

// The open swap dialog, or null.
extern TFormIntercambiar* FormIntercambiar;
