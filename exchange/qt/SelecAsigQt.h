#pragma once
// "Horario por asignatura": the dialog that chooses a subject, builds its
// timetable sheet and previews its report.

#include <cstdint>
#include <string>

#include <QDialog>

class QLabel;
class QObject;
class QPushButton;
class TVentanaAnfitriona;

namespace plat {
class TDBLookupCombo;
}

class TFormSelecAsig : public QDialog {
 public:
  explicit TFormSelecAsig(QWidget* owner = nullptr);
  ~TFormSelecAsig() override;

  QLabel* LSelecAsig = nullptr;
  plat::TDBLookupCombo* wwDBLookupComboDlgNomAsg = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancel = nullptr;

  // What the report was given: the subject's full name (Windows-1252) and
  // the most entries of one cell.
  std::string NombreAsignatura;
  int32_t MaxEntradasCelda = 0;

  // Builds the sheet of the subject named in the combo and previews the
  // report; the dialog stays open when the text names no subject or the
  // table cannot be written (both said to the user).
  void BOKClick();
};

// The open dialog, or null.
extern TFormSelecAsig* FormSelecAsig;

// TMainForm::MHorarioAsignatClick.
int MHorarioAsignatClick(TVentanaAnfitriona& m, QObject* sender);
