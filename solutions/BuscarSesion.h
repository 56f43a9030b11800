#pragma once
// The find-session dialog: the description of a lesson (subject, group,
// teacher, classroom and length) that the session panel and the session
// editor search for. It searches nothing itself.

#include <cstdint>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace plat {
class TDBLookupCombo;
}

class TFormBuscarSesion : public QDialog {
 public:
  explicit TFormBuscarSesion(QWidget* propietario = nullptr);
  ~TFormBuscarSesion() override;

  QLabel *LBuscar, *LAsig, *LGrup, *LProf, *LAula, *LSesion;
  plat::TDBLookupCombo *wwDBLookupComboDlgNomAsg, *wwDBLookupComboDlgGrupos,
      *wwDBLookupComboDlgProfes, *wwDBLookupComboDlgAulas;
  QLineEdit* EdSesion;
  QPushButton *BOK, *BCancelar;
};

// The open dialog, or null.
extern TFormBuscarSesion* FormBuscarSesion;

// What its callers do: show the dialog (translated, modal); on OK copy the
// texts, trimmed and cut to their fields (four characters of the length),
// into the described lesson (TextosSesionEditada, without a type) and search
// from `desde` (BuscarSesionEscrita). The lesson found, which becomes
// SesionEditada; -1 when cancelled (the description stays as it was), when
// every box is empty (nothing is searched) or when none matches.
int32_t BuscarSesionConDialogo(QWidget* propietario, int32_t desde);
