#pragma once
// The e-mail form: teachers' timetables to the marked teachers, or every
// timetable to the administration, and the account settings.

#include <QDialog>

#include <string>
#include <vector>

#include "exchange/EnviarEmail.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProcess;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QWidget;
class TVentanaAnfitriona;

class TFormEnviarEmail : public QDialog {
 public:
  explicit TFormEnviarEmail(QWidget* owner);

  QTabWidget* PageControl = nullptr;
  QWidget* TSEmailProfes = nullptr;
  QPushButton* BMarcaTodos = nullptr;
  QPushButton* BDesmarcaTodos = nullptr;
  QTableWidget* wwDBGridProfes = nullptr;
  QLabel* LTituloEmailProfes = nullptr;
  QLineEdit* EdTituloEmailProfes = nullptr;
  QLabel* LTextoEmailProfes = nullptr;
  QPlainTextEdit* MemoTextoEmailProfes = nullptr;
  QPushButton* BEnviarProfes = nullptr;
  QPushButton* BCancelarProfes = nullptr;

  QWidget* TSEmailAdmin = nullptr;
  QLabel* LDireccionEmailAdmin = nullptr;
  QLineEdit* EdDireccionEmailAdmin = nullptr;
  QLabel* LTituloEmailAdmin = nullptr;
  QLineEdit* EdTituloEmailAdmin = nullptr;
  QLabel* LTextoEmailAdmin = nullptr;
  QPlainTextEdit* MemoTextoEmailAdmin = nullptr;
  QPushButton* BEnviarAdmin = nullptr;
  QPushButton* BCancelarAdmin = nullptr;

  QWidget* TSConfigEmail = nullptr;
  QLabel* LDireccionEmailCentro = nullptr;
  QLineEdit* EdDireccionEmailCentro = nullptr;
  QLabel* LSMTP = nullptr;
  QLineEdit* EdSMTPEmailCentro = nullptr;
  QLabel* LPuertoSMTP = nullptr;
  QLineEdit* EdPuertoSMTPEmailCentro = nullptr;
  QLabel* LTextoPuertoSMTP = nullptr;
  QLabel* LUsuario = nullptr;
  QLineEdit* EdUsuarioEmailCentro = nullptr;
  QLabel* LPassword = nullptr;
  QLineEdit* EdPasswordEmailCentro = nullptr;
  QLabel* LGmail = nullptr;
  QCheckBox* CBGMail = nullptr;
  QLabel* LAutSegura = nullptr;
  QCheckBox* CBAutSegura = nullptr;

  std::vector<TFilaProfe> Profes;

  void TraducirColumnas();
  void BMarcaTodosClick();
  void BDesmarcaTodosClick();
  void wwDBGridProfesClick(int fila, int columna);
  void BEnviarProfesClick();
  void BEnviarAdminClick();
  // Starts the external sender on the job file; 1 when it runs.
  int LanzaEnviador(const std::string& programa);
  // The form's values as the settings hold them.
  TConfigCorreo Config() const;
  // FormClose: the settings kept for the next opening, however it closes.
  void done(int r) override;

 private:
  void Refrescar();
  bool Enviar(bool admin);
};

extern TFormEnviarEmail* FormEnviarEmail;

// TMainForm::MEnviarEmailClick.
int MEnviarEmailClick(TVentanaAnfitriona& m, QObject* sender);
