#pragma once
// TFormParaGen: the general parameters dialog. What the user types is kept
// in a TEntradaParaGen; OK hands it to AceptarParametros (dialogs/paragen.h),
// so the model changes only when OK is accepted, but for the two-frameworks
// box, which takes effect at its click, and the structure dialog's changes.

#include <functional>
#include <memory>

#include <QDialog>

#include "dialogs/paragen.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace plat {
class TDBGrid;
}

// Shows the general parameters as the shell's command does: a fresh dialog
// for as long as it ends with 3 (it shows what was typed before the
// refusal), then returns the last result (1 accepted, 2 refused, 6
// cancelled). On 1 the caller rebuilds its windows from the model.
int MostrarParametrosGenerales(QWidget* propietario = nullptr);

// The timetable-structure dialog, shown by "Cambiar la estructura del
// horario" until it stops returning 3; returns its last result. While it is
// not set the button is disabled.
extern std::function<int(QWidget* propietario)> MostrarEstructuraHorario;

class TFormParaGen : public QDialog {
  Q_OBJECT

 public:
  // `pendiente`: what was typed when the previous dialog was refused; null
  // shows the model's values.
  explicit TFormParaGen(QWidget* propietario = nullptr,
                        const TEntradaParaGen* pendiente = nullptr);
  ~TFormParaGen() override;

  // What the dialog holds (after OK: with the options the data forced).
  const TEntradaParaGen& Entrada() const { return entrada_; }
  // What the last OK did.
  const TResultadoParaGen& UltimoResultado() const { return resultado_; }

  void FormCreate();
  void FormActivate();
  void CargarTablasMarcos();
  void BOKClick();
  void BCancelarClick();
  void BEstructHorClick();
  void CBUsarBandasClick();
  void DBGridCheckValue(plat::TDBGrid& grid);
  void HoraCambiada(plat::TDBGrid& g, int marco, plat::dbase::TField& campo);

  // Components, named as the form's sections name them.
  QLabel *LDias, *LHoras, *LExplicaCEH, *LCortes, *LMaxHorasProf, *LMinDiasprof, *LTalvexFacil;
  QSpinBox *EdDias, *EdHoras, *EdCorte[6], *EdMaxHoras, *EdMinHoras;
  QPushButton *BEstructHor, *BOK, *BCancelar;
  QWidget* Panel1;
  QCheckBox *CBMediasHoras, *CBPrGrAs, *CBProfIndet, *CBAulaIndet, *CBAulasAlter, *CBConexFlex,
      *CBMacrosPref, *CBUsarBandas, *CBUsarNombresAsig, *CBUsarConcierto,
      *CBNoNuevosNomasgProfGrupAula;
  QTabWidget* PageControl1;
  QWidget *TSMarco0, *TSMarco1;
  plat::TDBGrid *DBGridHorat1, *DBGridHorat2, *DBGridDiasHoras1, *DBGridDiasHoras2;

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;

 private:
  void Construir();
  void MostrarEntrada();
  void LeerControles();
  void MostrarMarco1();

  TEntradaParaGen entrada_;
  TResultadoParaGen resultado_;
  TTablasMarcos tablas_;
  bool tablasListas_ = false;
  bool activada_ = false;
  bool estructuraCambiada_ = false;
};

// The global pointer to the open dialog (null while none is open).
extern TFormParaGen* FormParaGen;
