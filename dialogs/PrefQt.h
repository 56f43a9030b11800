#pragma once
// TFormPref: the time-slot preferences window the data frame docks in the
// main window's PanelInfo. A thin view over a TEditorPref: four panels
// (subject line, teacher, group, classroom) of a title, a count line, the
// preference text and the grid of marks, the clipboard buttons and the
// wizard.

#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "dialogs/Pref.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace plat {
class TRejillaMarcas;
}

// The legend: a strip of the colour chips of . p x z a d o and the digits;
// 82 pixels wide show the marks, 186 the digits too.
class TLeyendaPref : public QWidget {
 public:
  explicit TLeyendaPref(QWidget* padre = nullptr);
  QSize sizeHint() const override { return {width(), 18}; }

 protected:
  void paintEvent(QPaintEvent* e) override;
};

class TFormPref : public QWidget {
 public:
  explicit TFormPref(QWidget* propietario = nullptr);
  ~TFormPref() override;

  // Everything again from the inputs the data frame set.
  void CargarPreferencias();
  // False once the language changed after the last load: the titles and
  // counts are in the old one.
  bool TextosAlDia() const;
  void ActualizarRecuento();
  void AjustarRejillas();

  void BCortarClick();
  void BCopiarClick();
  void BPegarClick();
  void BPegarEnClick();
  void BAsistenteClick();

  TEditorPref Editor;
  std::string TituloPref;

  QPushButton *BCortar, *BCopiar, *BPegar, *BPegarEn, *BAsistente;
  TLeyendaPref* ImagePref;
  QScrollArea* ScrollBox1;
  QWidget *PanelAsig, *PanelProf, *PanelGrup, *PanelAula;
  QLabel *LAsig, *LProf, *LGrup, *LAula;
  QLabel *stRecuento, *stRecuentoProf, *stRecuentoGrup, *stRecuentoAula;
  QPlainTextEdit *EditPref, *EditPrefProf, *EditPrefGrup, *EditPrefAula;
  plat::TRejillaMarcas *gridPref, *gridPrefProf, *gridPrefGrup, *gridPrefAula;

  // By area (TAreaPref).
  std::array<QWidget*, NumAreasPref> Paneles() const { return {PanelAsig, PanelProf, PanelGrup, PanelAula}; }
  std::array<plat::TRejillaMarcas*, NumAreasPref> Rejillas() const {
    return {gridPref, gridPrefProf, gridPrefGrup, gridPrefAula};
  }
  std::array<QPlainTextEdit*, NumAreasPref> Campos() const {
    return {EditPref, EditPrefProf, EditPrefGrup, EditPrefAula};
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  // The texts and the wizard follow the preference-macro option again.
  void showEvent(QShowEvent* e) override;

 private:
  void Entrar(int area, bool rejilla);
  void Salir();
  void Tecla(int area, int hora, int columna, char32_t tecla);
  void MostrarTexto(int area);
  void LeyendaPara(int area);
  // The teachers, groups or classrooms chosen in the multi-select list;
  // empty for a cancel.
  std::vector<std::string> ElegirDestinos(int area);
  bool cargando_ = false;
  unsigned versionIdioma_ = 0;
};

// The window while it exists (FormPref holds it as a plain widget).
TFormPref* VentanaPref();
