#pragma once
// TFormAsistenteFundirHorarios: the wizard that merges two timetable files.
// Page 1 chooses the files, page 2 checks their headers and lets the user
// change the first hour of each in the merged day, page 3 merges (the work
// is exchange/Fundir.h). Tag: 1 merged, 0 nothing changed, -1 the merge
// failed after the open timetable had been given up.

#include <functional>

#include <QDialog>

#include "exchange/Fundir.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TVentanaAnfitriona;

class TFormAsistenteFundirHorarios : public QDialog {
 public:
  // `antesDeReiniciar` runs once both files have passed every check, just
  // before the model is reset (the main window closes its windows there).
  explicit TFormAsistenteFundirHorarios(QWidget* propietario = nullptr,
                                        std::function<void()> antesDeReiniciar = {});

  void MostrarPaso();
  void BSiguienteClick();
  void BAnteriorClick();
  void BCerrarClick();
  void BAyudaClick();
  void BHorario1Click(QObject* sender);
  void EdComChange();

  int Tag = 0;
  int Paso = 1;
  // HorasLeidas, the hours and first hours, the merged day and the tables.
  TEstadoFundir Estado;
  TCifrasFundir Cifras;

  QWidget *Panel1, *Panel2, *Panel3, *Panel4;
  QLabel *LTexto11, *LTexto12, *LHorario11, *LHorario12;
  QPushButton *BHorario1, *BHorario2;
  QLabel *LTexto21, *LTexto22, *LHorario, *LHoras, *LComienzo, *LHorario21, *LHorario22,
      *LnHoras1, *LnHoras2, *LHorComb, *LComienzoHorComb, *LFinalHorComb, *LComHor, *LFinHor;
  QLineEdit *EdCom1, *EdCom2;
  QLabel* LTexto3;
  QLabel* LTitulo;
  QPushButton *BAnterior, *BSiguiente, *BAyuda, *BCerrar;

 private:
  void Construir();
  // One page shown, the others hidden; the buttons that lead somewhere enabled.
  void MostrarPagina(QWidget* pagina);
  void Fundir();
  // Both first hours hold a whole number above 0; else the user is told
  // which one to write and the cursor waits in it.
  bool ComienzosEscritos();
  // Back to the first page after a refusal, the wizard open.
  void VolverAElegir();
  std::function<void()> antesDeReiniciar_;
};

// The main window's launcher ("Combinar horarios"): creates the wizard owned
// by the main window, translates it, shows it modally; its Tag.
int AbrirAsistenteFundirHorarios(TVentanaAnfitriona& principal);
