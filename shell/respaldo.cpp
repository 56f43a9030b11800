/*
 * Edits the two autosave settings, NombreRespaldo and IntervaloRespaldo, which are globals. The
 * constructor only builds the widgets, so Rellenar has to be called before the dialog is shown to
 * put the current values in them. BOKClick then checks the name and writes both settings back,
 * while Cancelar leaves them untouched.
 */
#include "shell/respaldo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "model/K.h"
#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/Configuracion.h"
#include "storage/EstadosGuardados.h"

TFormRespaldo::TFormRespaldo(QWidget* propietario) : QDialog(propietario) {
  setObjectName("FormRespaldo");
  setWindowTitle(plat::QDeUtf8("Copia de seguridad"));
  Label1 = new QLabel(plat::QDeUtf8("Nombre del archivo:"), this);
  Label1->setObjectName("Label1");
  Label2 = new QLabel(plat::QDeUtf8("Intervalo (minutos):"), this);
  Label2->setObjectName("Label2");
  EdArchivo = new QLineEdit(this);
  EdArchivo->setObjectName("EdArchivo");
  EdArchivo->setMinimumWidth(240);
  SpinIntervalo = new QSpinBox(this);
  SpinIntervalo->setObjectName("SpinIntervalo");
  SpinIntervalo->setRange(1, 100);
  SpinIntervalo->setSingleStep(1);
  BOK = new QPushButton(QStringLiteral("&OK"), this);
  BOK->setObjectName("BOK");
  BOK->setDefault(true);
  BCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
  BCancelar->setObjectName("BCancelar");

  auto* campos = new QFormLayout;
  campos->addRow(Label1, EdArchivo);
  campos->addRow(Label2, SpinIntervalo);
  auto* botones = new QHBoxLayout;
  botones->addStretch();
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  auto* todo = new QVBoxLayout(this);
  todo->addLayout(campos);
  todo->addLayout(botones);

  // OK is not connected to accept directly: BOKClick decides whether the dialog may close.
  connect(BOK, &QPushButton::clicked, this, &TFormRespaldo::BOKClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormRespaldo::Rellenar() {
  // Rounded first and then held to the range of the spin box: 0 is shown as 1 and 250 as 100.
  // Pressing OK stores the value shown, not the one that was there.
  SpinIntervalo->setValue(static_cast<int>(std::clamp(std::lround(IntervaloRespaldo), 1L, 100L)));
  EdArchivo->setText(plat::QDeUtf8(plat::Win1252AUtf8(plat::TextoCampo(NombreRespaldo))));
}

void TFormRespaldo::BOKClick() {
  const std::string nombre = plat::Utf8AWin1252(EdArchivo->text().toStdString());
  // The check sees the Windows-1252 bytes that will be stored, not the UTF-8 text. It comes before
  // either setting is written, so a refused name changes nothing.
  const std::string error = ComprobarNombreRespaldo(nombre);
  if (!error.empty()) {
    Mensaje(error, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    EdArchivo->setFocus();
    return;
  }
  IntervaloRespaldo = SpinIntervalo->value();
  // Wipes the whole field so that no tail of a longer old name stays behind a shorter one.
  std::memset(NombreRespaldo, 0, sizeof NombreRespaldo);
  plat::CopiarCampo(NombreRespaldo, nombre);
  accept();
}
