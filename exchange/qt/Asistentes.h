#pragma once
// The import and export wizards: the user names the school-management
// system, the wizard starts its converter and waits for the hand-shake.

#include <QDialog>

#include <functional>
#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QProcess;
class QPushButton;
class TVentanaAnfitriona;

class TFormAsistente : public QDialog {
 public:
  TFormAsistente(QWidget* owner, bool importar);
  ~TFormAsistente() override;

  QLabel* LTexto11 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QLabel* LTitulo = nullptr;
  QPushButton* BAnterior = nullptr;
  QPushButton* BSiguiente = nullptr;
  QPushButton* BAyuda = nullptr;
  QPushButton* BCerrar = nullptr;
  // While a converter runs: which one the wizard waits for, and how to stop it.
  QLabel* LEspera = nullptr;

  // The step shown: 1 choose the system, 2 run.
  int32_t Paso = 1;
  // Import wizard: the chosen item, -1 when nothing is to be imported.
  int Tag = -1;
  // The converter last started (null when none) and the user's "Cerrar".
  QProcess* ProcesoConvertidor = nullptr;
  bool EsperaCancelada = false;
  // Runs when "Siguiente" starts the chosen item; false keeps the list on
  // screen (it has said why).
  std::function<bool()> Preparar;

  void MostrarPaso();
  void BSiguienteClick();
  void BAnteriorClick();
  void BCerrarClick();
  // Starts `programa` with the wizard's direction word and handle; 1 when
  // it runs.
  int LanzarConvertidor(const std::string& programa, bool desdeSuCarpeta);
  // The list's chosen item, -1 when none.
  int ItemElegido() const;
  // Esc and the window's close are "Cerrar".
  void reject() override;

 private:
  void Paso2();
  // Runs the item's converter and waits; false when the user was told why
  // nothing came of it.
  bool Convertir(const char* programa, bool desdeSuCarpeta);
  void TerminarConvertidor();
  void Cerrar();

  bool importar_;
  bool vuelto_ = false;
  QButtonGroup* items_ = nullptr;
};

class TFormAsistenteImportarDatos : public TFormAsistente {
 public:
  explicit TFormAsistenteImportarDatos(QWidget* owner) : TFormAsistente(owner, true) {}
};

class TFormAsistenteExportar : public TFormAsistente {
 public:
  explicit TFormAsistenteExportar(QWidget* owner) : TFormAsistente(owner, false) {}
};

extern TFormAsistenteImportarDatos* FormAsistenteImportarDatos;
extern TFormAsistenteExportar* FormAsistenteExportar;

// The export command: the export and exchange tables, then the wizard.
int MExportarClick(TVentanaAnfitriona& m, QObject* sender);
// The import command: the wizard, then the routine of the chosen item.
int MImportardatosClick(TVentanaAnfitriona& m, QObject* sender);
