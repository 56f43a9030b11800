/*
 * Builds a row of four buttons from one table and closes the dialog with the clicked button's
 * number as its modal result; a global pointer tells other code which dialog exists.
 */
#include "generator/qt/Permutar.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "platform/qt/ConversionQt.h"

TFormPermutar* FormPermutar = nullptr;

TFormPermutar::TFormPermutar(QWidget* propietario) : QDialog(propietario) {
  setObjectName("FormPermutar");
  setWindowTitle(QStringLiteral("Permutar"));
  auto* fila = new QHBoxLayout(this);
  const struct {
    QPushButton** b;
    const char* nombre;
    const char* texto;
    int resultado;
  } botones[] = {{&BMarcar, "BMarcar", "&Marcar", 6},
                 {&BPermutar, "BPermutar", "&Permutar", 1},
                 {&BLimpiar, "BLimpiar", "&Limpiar", 7},
                 {&BCerrar, "BCerrar", "&Cerrar", 2}};
  for (const auto& d : botones) {
    *d.b = new QPushButton(plat::QDeUtf8(d.texto), this);
    (*d.b)->setObjectName(d.nombre);
    (*d.b)->setAutoDefault(false);
    fila->addWidget(*d.b);
    // Copied so that the lambda holds the number itself: the table is local and gone when a button
    // is clicked.
    const int r = d.resultado;
    connect(*d.b, &QPushButton::clicked, this, [this, r] { done(r); });
  }
  FormPermutar = this;
}

TFormPermutar::~TFormPermutar() {
  if (FormPermutar == this) FormPermutar = nullptr;
}
