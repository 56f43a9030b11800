/*
 * Modal dialog that picks an hour or a day and runs one insertion or deletion on it. The
 * constructor builds the widgets, translates them, fills both lists from the current week and sets
 * which buttons are enabled. A click goes through Aplicar, which passes the chosen list index to
 * the operation and closes the dialog, so the lists need no refilling after the week changes.
 * Cancelling closes it without touching the model.
 */
#include "dialogs/ModifEstructHorarioQt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/ModifEstructHorario.h"
#include "dialogs/paragen.h"
#include "model/K.h"
#include "platform/qt/ConversionQt.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"

TFormModifEstructHorario* FormModifEstructHorario = nullptr;

namespace {

constexpr const char* Seccion = "ModifEstructHorario";

// Items "1" .. n + 1: the last one inserts after the last hour or day.
void Llenar(QComboBox* lista, int n) {
  // The labels count from 1 but the operations take the 0-based index: with 5 hours the items are
  // 1 to 6, and item 6 passes index 5.
  for (int k = 1; k <= n + 1; ++k) lista->addItem(QString::number(k));
  lista->setCurrentIndex(0);
}

}  // namespace

// The order matters: Traducir looks up widgets that Construir has made and named. The signals are
// already connected while the lists fill, so ActualizarBotones can run with the day list still
// empty; the last call settles the buttons with both lists full.
TFormModifEstructHorario::TFormModifEstructHorario(QWidget* propietario)
    : QDialog(propietario) {
  setObjectName("FormModifEstructHorario");
  Construir();
  Traducir();
  Llenar(CBHora, NumHoras);
  Llenar(CBDia, NumDias);
  ActualizarBotones();
  FormModifEstructHorario = this;
}

TFormModifEstructHorario::~TFormModifEstructHorario() {
  // Cleared only if it still points here, so that destroying this dialog does not drop the pointer
  // to one opened later.
  if (FormModifEstructHorario == this) FormModifEstructHorario = nullptr;
}

void TFormModifEstructHorario::Construir() {
  setWindowTitle(plat::QDeUtf8("Modificar la estructura del horario"));
  auto* raiz = new QVBoxLayout(this);
  LTexto = new QLabel(plat::QDeUtf8("Puede cambiar  el número de días y de horas, pero tenga en "
                                    "cuenta que algunas sesiones pueden ser  quitadas. Es "
                                    "conveniente guardar el archivo antes de ejecutar esta acción"),
                      this);
  LTexto->setObjectName("LTexto");
  LTexto->setWordWrap(true);
  raiz->addWidget(LTexto);

  // Builds one row of label, list and two buttons, and stores the widgets in the members passed by
  // reference. The object names are the keys Traducir looks texts up by, so they must match the
  // translation section.
  auto panel = [this, raiz](const char* nombre, const char* etiqueta, const char* nombreEtiqueta,
                            const char* nombreLista, const char* nombreInsertar,
                            const char* nombreEliminar, QLabel*& l, QComboBox*& lista,
                            QPushButton*& insertar, QPushButton*& eliminar) {
    auto* g = new QGroupBox(this);
    g->setObjectName(nombre);
    auto* fila = new QHBoxLayout(g);
    l = new QLabel(plat::QDeUtf8(etiqueta), g);
    l->setObjectName(nombreEtiqueta);
    lista = new QComboBox(g);
    lista->setObjectName(nombreLista);
    // If the label's text carries a mnemonic, its key moves the focus to the list.
    l->setBuddy(lista);
    insertar = new QPushButton(QStringLiteral("Insertar "), g);
    insertar->setObjectName(nombreInsertar);
    eliminar = new QPushButton(QStringLiteral("Eliminar"), g);
    eliminar->setObjectName(nombreEliminar);
    fila->addWidget(l);
    fila->addWidget(lista);
    fila->addStretch();
    fila->addWidget(insertar);
    fila->addWidget(eliminar);
    raiz->addWidget(g);
    return g;
  };
  PanelHoras = panel("PanelHoras", "Hora:", "LHora", "CBHora", "BInsertarHora", "BEliminarHora",
                     LHora, CBHora, BInsertarHora, BEliminarHora);
  PanelDias = panel("PanelDias", "Dia:", "LDia", "CBDia", "BInsertarDia", "BEliminarDia", LDia,
                    CBDia, BInsertarDia, BEliminarDia);

  auto* botones = new QHBoxLayout;
  BCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  BCancelar->setObjectName("BCancelar");
  botones->addStretch();
  botones->addWidget(BCancelar);
  raiz->addLayout(botones);

  connect(BInsertarHora, &QPushButton::clicked, this, [this] { BInsertarHoraClick(); });
  connect(BEliminarHora, &QPushButton::clicked, this, [this] { BEliminarHoraClick(); });
  connect(BInsertarDia, &QPushButton::clicked, this, [this] { BInsertarDiaClick(); });
  connect(BEliminarDia, &QPushButton::clicked, this, [this] { BEliminarDiaClick(); });
  connect(BCancelar, &QPushButton::clicked, this, [this] { reject(); });
  connect(CBHora, &QComboBox::currentIndexChanged, this, [this] { ActualizarBotones(); });
  connect(CBDia, &QComboBox::currentIndexChanged, this, [this] { ActualizarBotones(); });
}

// Cancel, Escape and closing the window all arrive here, so each ends with the dialogs' own
// refusal code instead of Qt's default 0.
void TFormModifEstructHorario::reject() { done(PARAGEN_RECHAZADO); }

void TFormModifEstructHorario::Traducir() {
  setWindowTitle(plat::TextoForm(Seccion, "FormModifEstructHorario",
                                 "Modificar la estructura del horario"));
  // The search also reaches the labels inside the group boxes. Each widget's built-in text is
  // passed along with its name.
  for (QLabel* l : findChildren<QLabel*>())
    l->setText(plat::TextoForm(Seccion, l->objectName().toUtf8().constData(),
                               l->text().toUtf8().constData()));
  for (QPushButton* b : findChildren<QPushButton*>())
    b->setText(plat::TextoForm(Seccion, b->objectName().toUtf8().constData(),
                               b->text().toUtf8().constData()));
}

// The conditions mirror the limits CambiarEstructura checks. With 5 hours and item 6 chosen (index
// 5), insertion stays enabled below the maximum, but deletion is disabled because no such hour
// exists. An empty list has index -1, which disables its buttons.
void TFormModifEstructHorario::ActualizarBotones() {
  const int hora = CBHora->currentIndex(), dia = CBDia->currentIndex();
  BInsertarHora->setEnabled(NumHoras < MaxHoras && hora >= 0);
  BEliminarHora->setEnabled(NumHoras > 1 && hora >= 0 && hora < NumHoras);
  BInsertarDia->setEnabled(NumDias < MaxDias && dia >= 0);
  BEliminarDia->setEnabled(NumDias > 1 && dia >= 0 && dia < NumDias);
}

// `lista` must be the one that belongs to the operation, hours or days, since its index is passed
// on unchecked. The operation finishes before the dialog closes, so the caller finds the model
// already changed when exec returns.
void TFormModifEstructHorario::Aplicar(void (*operacion)(int32_t), QComboBox* lista) {
  plat::ui().RelojArena(true);
  operacion(lista->currentIndex());
  plat::ui().RelojArena(false);
  done(PARAGEN_ACEPTADO);
}

void TFormModifEstructHorario::BInsertarHoraClick() { Aplicar(InsertarHora, CBHora); }
void TFormModifEstructHorario::BEliminarHoraClick() { Aplicar(EliminarHora, CBHora); }
void TFormModifEstructHorario::BInsertarDiaClick() { Aplicar(InsertarDia, CBDia); }
void TFormModifEstructHorario::BEliminarDiaClick() { Aplicar(EliminarDia, CBDia); }

int MostrarModifEstructHorario(QWidget* propietario) {
  // The dialog lives on the stack: exec blocks until done is called, and leaving the function
  // destroys it and clears the global pointer.
  TFormModifEstructHorario f(propietario);
  return f.exec();
}
