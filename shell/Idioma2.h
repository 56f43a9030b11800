#pragma once
// TFormCambioIdioma2: the translation editor. Switches the language, edits
// any line of any section of the language file, restores a line from the
// delivered copy and translates the open windows again.

#include <filesystem>
#include <string>

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The file the editor writes and the section it shows; they keep their
// values between two openings.
extern std::filesystem::path RutaIdioma;
extern std::string SeccionIdioma;

class TFormCambioIdioma2 : public QDialog {
 public:
  explicit TFormCambioIdioma2(QWidget* propietario = nullptr);

  void FormCreate();
  void ComboBoxSeccionesChange();
  void ComboBoxIdiomasChange();
  void BRecuperarClick();
  void BSalirClick();
  void GuardarTextos();

  QLabel *LIdiomaActual, *labIdioma, *LCambiar, *LSeccion;
  QComboBox *ComboBoxIdiomas, *ComboBoxSecciones;
  QPushButton *BRecuperar, *BSalir;
  QTableWidget* ValueListEditor1;

 private:
  void TitulosColumnas();
  void LlenarSecciones();
  bool cambiando_ = false;
};

// The editor while it is shown; null otherwise.
extern TFormCambioIdioma2* FormCambioIdioma2;

// "Cambio de idioma": shown modally; its result.
int MostrarFormCambioIdioma2(QWidget* propietario);
