#pragma once
// TFormPrefAsist: the preference wizard, a modal dialog over a
// TAsistentePref. The preferences window opens it with the text of the
// area that has the focus and reads EdMuestra back after OK.

#include <QDialog>
#include <array>

#include "dialogs/PrefAsist.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormPrefAsist : public QDialog {
 public:
  explicit TFormPrefAsist(QWidget* propietario = nullptr);
  ~TFormPrefAsist() override;

  void FormCreate();
  void CBTodosDiasClick();
  void CBNumDiasClick();
  void CBLunesClick(int dia);
  void BAnadirClick();
  void BBorrarClick();

  // The sample as the dialog holds it (Windows-1252) and setting it.
  std::string Muestra() const;
  void PonerMuestra(const std::string& texto);

  TAsistentePref Estado;
  QRadioButton *RBProhibAbs, *RBProhib, *RBNoUsarSiPosible, *RBPrincipioInterv, *RBFinInterv,
      *RBPonObli;
  QLineEdit *EdDesde, *EdHasta, *EdNumDias, *EdMuestra;
  QCheckBox *CBTodosDias, *CBNumDias;
  std::array<QCheckBox*, 7> CBDias{};  // CBLunes .. CBDomingo
  QPushButton *BAnadir, *BBorrar, *BOK, *BCancelar;

 private:
  // The day boxes as the state holds them.
  void MostrarDias();
};

extern TFormPrefAsist* FormPrefAsist;
