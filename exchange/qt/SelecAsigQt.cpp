/*
 * Asks for a subject and has its timetable printed. The menu handler builds the dialog on the
 * stack, translates it and runs it modally, and the handler's return value is the code given to
 * done(). OK hands the combo's text to ImprimirHorarioAsig and closes the dialog unless the
 * subject is unknown or the sheet was not written. FormSelecAsig points to the dialog while it
 * runs.
 */
#include "exchange/qt/SelecAsigQt.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/SelecAsig.h"
#include "hosting/Marcos.h"
#include "model/Mensajes.h"
#include "platform/qt/BuscaDB.h"
#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"
#include "storage/modulo.h"

TFormSelecAsig* FormSelecAsig = nullptr;

TFormSelecAsig::TFormSelecAsig(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormSelecAsig"));
  setWindowTitle(QStringLiteral("Imprimir horario de asignatura"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
  auto* raiz = new QVBoxLayout(this);
  LSelecAsig = new QLabel(plat::QDeUtf8("Seleccionar una asignatura para imprimir su horario:"), this);
  LSelecAsig->setObjectName(QStringLiteral("LSelecAsig"));
  LSelecAsig->setWordWrap(true);
  QFont fuente(QStringLiteral("MS Sans Serif"));
  fuente.setPixelSize(16);
  fuente.setBold(true);
  LSelecAsig->setFont(fuente);
  QPalette granate = LSelecAsig->palette();
  granate.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));
  LSelecAsig->setPalette(granate);
  raiz->addWidget(LSelecAsig);

  wwDBLookupComboDlgNomAsg = new plat::TDBLookupCombo(this);
  wwDBLookupComboDlgNomAsg->setObjectName(QStringLiteral("wwDBLookupComboDlgNomAsg"));
  // Without a data module the combo gets a null table, so the form can still be built.
  wwDBLookupComboDlgNomAsg->SetListaTabla(DataMod ? &DataMod->TablaNomAsgList : nullptr);
  wwDBLookupComboDlgNomAsg->campoClave = "ABREV";
  wwDBLookupComboDlgNomAsg->columnas = {plat::TColumnaDB{"ABREV", 4, "", true, ""},
                                        plat::TColumnaDB{"NOMBRE", 40, "", true, ""}};
  char buffer[128];
  // The translated title comes in Windows-1252 and the combo takes UTF-8, hence the conversion.
  wwDBLookupComboDlgNomAsg->titulo =
      plat::Win1252AUtf8(TraducirSeccion("Datos", "TabNomAsg", "Nombres de asignaturas", buffer));
  wwDBLookupComboDlgNomAsg->dialogo = true;
  wwDBLookupComboDlgNomAsg->buscarPor = true;
  raiz->addWidget(wwDBLookupComboDlgNomAsg);

  auto* botones = new QHBoxLayout;
  botones->addStretch();
  BOK = new QPushButton(QStringLiteral("OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BOK->setDefault(true);
  BCancel = new QPushButton(QStringLiteral("Cancelar"), this);
  BCancel->setObjectName(QStringLiteral("BCancel"));
  botones->addWidget(BOK);
  botones->addWidget(BCancel);
  raiz->addLayout(botones);
  resize(420, 150);
  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  // Cancelar ends with 2, not with the 0 of QDialog::Rejected, so a caller must not test the
  // result as a boolean.
  connect(BCancel, &QPushButton::clicked, this, [this] { done(2); });
}

TFormSelecAsig::~TFormSelecAsig() {
  // Cleared only if it still points here, so destroying one form leaves another's pointer alone.
  if (FormSelecAsig == this) FormSelecAsig = nullptr;
}

void TFormSelecAsig::BOKClick() {
  THorarioAsig r;
  const TResultadoHorarioAsig hecho =
      ImprimirHorarioAsig(wwDBLookupComboDlgNomAsg->text().toStdU16String(), r);
  // Copied before the result is checked, so both members change even when the dialog stays open
  // after a failed try.
  NombreAsignatura = r.NombreAsignatura;
  MaxEntradasCelda = r.MaxEntradasCelda;
  // A name that is no subject, or a sheet that could not be written, has
  // been said; the typed text stays in the field for correction.
  if (hecho == TResultadoHorarioAsig::Desconocida || hecho == TResultadoHorarioAsig::NoEscrita) {
    wwDBLookupComboDlgNomAsg->setFocus();
    return;
  }
  // Any result other than the two above closes the dialog with 1.
  done(1);
}

int MHorarioAsignatClick(TVentanaAnfitriona& m, QObject*) {
  TFormSelecAsig f(&m);
  FormSelecAsig = &f;
  m.TraducirFormulario(&f);
  const int r = f.exec();
  // Cleared before f goes out of scope, so the global never outlives the form.
  FormSelecAsig = nullptr;
  return r;
}
