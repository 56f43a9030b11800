#pragma once
// The e-mail form: teachers' timetables to the marked teachers, or every
// timetable to the administration, and the account settings.

#include <QDialog>

#include <atomic>
#include <string>
#include <vector>

#include "exchange/EnviarEmail.h"
#include "platform/qt/CasillasRejilla.h"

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
  // While sending: which teacher's message is under way and how many are
  // left, or that the PDFs are being made.
  QLabel* LEstado = nullptr;
  // The teachers left unmarked because their message went, or may have
  // gone, from this timetable; hidden when there are none.
  QLabel* LYaEnviados = nullptr;

  std::vector<TFilaProfe> Profes;
  // What each row's message would carry, and what was sent from timetables
  // as the program folder keeps it.
  std::vector<std::string> Huellas;
  TEnviosCorreo Envios;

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
  // The messages are being sent (off the window's thread).
  bool Ocupado() const { return ocupado_; }
  // Cancelar, Esc or closing the window while sending stops the sending
  // (between messages or within one); the form stays, with the teachers
  // already sent unmarked.
  void reject() override;

 private:
  void Refrescar();
  bool Enviar(bool admin);
  void Habilitar(bool si);
  // Characters the settings cannot keep: said, and the user chooses.
  bool SeguirSinCaracteres(bool admin);
  // Marked teachers sharing one address, with one of them or with a
  // teacher whose message went: named, and the user chooses.
  bool SeguirConDireccionesCompartidas();
  // Marked teachers who have had this timetable: named, and the user
  // chooses another copy for them, the others only, or nothing.
  bool SeguirConYaEnviados();
  std::atomic<bool> cancelar_{false};
  bool ocupado_ = false;
  // The PDFs the external sender reads; they go when it ends.
  std::vector<std::filesystem::path> pdfsEnviador_;
  // The mark column: its boxes are the marks.
  plat::TCasillasRejilla* casillas_ = nullptr;
  // The settings as stored and as the form showed them when it opened: a
  // box the user left as it was shown keeps the stored text.
  TConfigCorreo guardada_, mostrada_;
};

extern TFormEnviarEmail* FormEnviarEmail;

// TMainForm::MEnviarEmailClick.
int MEnviarEmailClick(TVentanaAnfitriona& m, QObject* sender);
