#pragma once
// The removed-sessions window: the sessions a regeneration after data
// changes had to leave unplaced that were placed before, one description
// line each, and their printed list.

#include <cstdint>
#include <string>
#include <vector>

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

class TFormQuitadas : public QDialog {
 public:
  explicit TFormQuitadas(QWidget* propietario = nullptr);
  ~TFormQuitadas() override;

  // The title line of the list (LabelTitulos), in the language file's words.
  void FormCreate();
  // Adds one description line (Windows-1252).
  void Anadir(const std::string& linea);
  // The lines listed (Windows-1252).
  std::vector<std::string> Lineas() const;
  // Imprimir: the printed list of every line, after the paper question.
  void BImprimirClick();

  QLabel* LabelTitulos;
  QListWidget* ListBoxQuitadas;
  QPushButton *BImprimir, *BCancelar;
};

// The open window, or null.
extern TFormQuitadas* FormQuitadas;

// The column titles: the words of "SAsig", "SGrupo", "SProf", "SAula",
// "SSesiones" and "SConex" joined by five blanks (Windows-1252).
std::string TituloQuitadas();

// What regeneration shows for the sessions it lost: the window, owned by
// the main window and translated, listing them, modal; freed on closing.
void MostrarSesionesQuitadas(const std::vector<int32_t>& sesiones);
