/*
 * Gives the print dialogs their common helpers. One group converts texts and fonts between the
 * model's form and Qt's; another checks what the user typed and leads back to a refused field; a
 * third creates and drives the grid and font controls of a layout editor. The functions keep no
 * state of their own: they work on the widgets passed in, and only the department list reaches
 * outside, to the data module's table.
 */
#include "printing/qt/DialogosComun.h"

#include <exception>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>
#include <QSpinBox>

#include "model/Mensajes.h"
#include "platform/dbase/Tabla.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Giro.h"
#include "platform/text/Texto.h"
#include "printing/Horario.h"
#include "printing/InformeComun.h"
#include "printing/SelecImp.h"
#include "storage/Celda.h"
#include "storage/modulo.h"

namespace dialogos_impresion {

QString DeWin(std::string_view t) { return plat::QDeUtf8(plat::Win1252AUtf8(t)); }
std::string AWin(const QString& t) { return plat::Utf8AWin1252(t.toUtf8().toStdString()); }

QFont FuenteQt(const plat::TFuente& f) {
  QFont q(plat::FamiliaQt(f.Nombre));
  q.setPointSize(f.Tamano > 0 ? f.Tamano : 8);
  plat::EstiloQt(q, f.Estilo);
  return q;
}

void PonerFuente(QWidget* w, const plat::TFuente& f) {
  w->setFont(FuenteQt(f));
  QPalette p = w->palette();
  // Both roles are set because labels draw their text with WindowText and buttons with ButtonText.
  p.setColor(QPalette::WindowText, plat::ColorQt(f.Color, plat::clWindowText));
  p.setColor(QPalette::ButtonText, plat::ColorQt(f.Color, plat::clWindowText));
  w->setPalette(p);
}

int DigitosIniciales(const QString& t, int tope) {
  int v = 0;
  for (QChar c : t) {
    // The limit is tested before the next digit is added: with a `tope` of 100, "1234" stops at
    // 123. With the default limit the largest result is 1000000009, which still fits an int.
    if (!c.isDigit() || v > tope) break;
    v = v * 10 + c.digitValue();
  }
  return v;
}

int TamanoFuenteTecleado(const QString& t) {
  // Text after the digits is ignored, so "12 pt" reads as 12.
  const int v = DigitosIniciales(t, TamanoFuenteMax);
  return v >= TamanoFuenteMin && v <= TamanoFuenteMax ? v : -1;
}

void AvisarListaLarga() {
  Mensaje(Traducir("SListaLarga", "La lista de horarios es demasiado larga"), TitulosMensaje[0],
          0x10);
}

void AvisarDepartamentoLargo() {
  Mensaje(Traducir("SDepartLargo", "El nombre del departamento es demasiado largo"),
          TitulosMensaje[0], 0x10);
}

QWidget* SeleccionDemasiadoLarga(const QLineEdit* lista, const QComboBox* depart) {
  // Measured in Windows-1252, where an accented letter is one byte. A text of exactly
  // TamListaHorarios bytes is already refused.
  if (ListaEntreComas(AWin(lista->text())).size() >= TamListaHorarios) {
    AvisarListaLarga();
    return const_cast<QLineEdit*>(lista);
  }
  // isHidden() tells whether the field itself was hidden, and does not depend on the dialog being
  // on screen.
  if (depart && !depart->isHidden() &&
      SinBlancosFinal(AWin(depart->currentText())).size() >= TamListaHorarios) {
    AvisarDepartamentoLargo();
    return const_cast<QComboBox*>(depart);
  }
  return nullptr;
}

void VolverAlCampo(QWidget* campo) {
  campo->setFocus(Qt::OtherFocusReason);
  if (auto* e = qobject_cast<QLineEdit*>(campo)) e->selectAll();
  else if (auto* c = qobject_cast<QComboBox*>(campo); c && c->lineEdit()) c->lineEdit()->selectAll();
}

void AnadirDepartamentos(QComboBox* lista) {
  if (!DataMod) return;
  plat::dbase::TTable& t = DataMod->TablaDepart;
  try {
    const bool abierta = t.Active();
    if (!abierta) t.Open();
    for (t.First(); !t.Eof(); t.Next()) lista->addItem(DeWin(t.FieldByName("DEP").AsString()));
    if (!abierta) t.Close();
  } catch (const std::exception&) {
    // Without a departments table the field is typed by hand.
  }
}

TControlesRejilla CrearControlesRejilla(QWidget* padre) {
  TControlesRejilla c;
  c.ajustar = new QCheckBox(QString::fromUtf8("Ajustar a la rejilla"), padre);
  c.ajustar->setObjectName("CBAjustarRejilla");
  c.ajustar->setChecked(true);
  c.etiqueta = new QLabel(QString::fromUtf8("Tamaño de la rejilla"), padre);
  c.etiqueta->setObjectName("LTamRejilla");
  c.tamano = new plat::TGiro(padre);
  c.tamano->setObjectName("EdTamRejilla");
  c.tamano->setRange(2, 100);
  c.tamano->setValue(5);
  return c;
}

TControlesFuente CrearControlesFuente(QWidget* padre) {
  TControlesFuente c;
  c.nombre = new QFontComboBox(padre);
  c.nombre->setObjectName("FontCombo");
  c.tamano = new QComboBox(padre);
  c.tamano->setObjectName("FontSizeCombo");
  c.tamano->setEditable(true);
  for (int t : {8, 9, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    c.tamano->addItem(QString::number(t));
  return c;
}

void AjustarALaRejilla(QWidget* elemento, bool moviendo, int rejilla, int ultimaTecla,
                       const QWidget* panel) {
  const QRect r = elemento->geometry();
  const TCajaElemento c = AjustarElemento({r.x(), r.y(), r.width(), r.height()}, moviendo, rejilla,
                                          ultimaTecla, panel->width(), panel->height());
  elemento->setGeometry(c.Izquierda, c.Arriba, c.Ancho, c.Alto);
}

void MostrarFuente(QFontComboBox* nombre, QComboBox* tamano, const plat::TFuente& f) {
  // Without the blockers, showing an element's font would reach the dialog's change handlers as if
  // the user had picked it, and be written to the model.
  const QSignalBlocker b1(nombre), b2(tamano);
  nombre->setCurrentFont(FuenteQt(f));
  tamano->setEditText(QString::number(f.Tamano));
}

}  // namespace dialogos_impresion
