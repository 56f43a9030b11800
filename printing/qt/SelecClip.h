#pragma once
// The options of a timetable copy to the clipboard, and the two copies:
// the single timetables of the teacher, group and classroom tabs and the
// rows of the overview tabs.

#include <functional>

#include <QDialog>

#include "printing/Horario.h"
#include "printing/Portapapeles.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormSelecClip : public QDialog {
 public:
  // `pestana` is the frame's active timetable tab (1..6).
  explicit TFormSelecClip(int pestana, QWidget* owner = nullptr);
  ~TFormSelecClip() override;

  void CBMarcasClick();
  // Closes with OK unless the list or the department is refused.
  void BOKClick();
  // The options as typed; false (after a message) when the list does not
  // fit its field.
  bool LeerOpciones(TOpcionesClip& o) const;

  QCheckBox *CBHorActual, *CBMarcas, *CBIdent, *CBDias, *CBHoras;
  QLineEdit *EdDesde, *EdHasta, *EdAbrevHorarios;
  QLabel *LDepart, *LTexto;
  QComboBox* EdDepart;
  QPushButton *BOK, *BCancelar;
};

extern TFormSelecClip* FormSelecClip;

// The copies; the frame keeps showing the same timetable.
void CopiarHorarioPortapapeles(const TMarcoImpresion& marco, QWidget* owner = nullptr);
void CopiarHorariosPortapapeles(const TMarcoImpresion& marco, QWidget* owner = nullptr);
// Runs once the dialog shows modally; tests answer it from here.
extern std::function<void(TFormSelecClip&)> AlMostrarSelecClip;
