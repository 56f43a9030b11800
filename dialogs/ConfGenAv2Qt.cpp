/*
 * Edits the rows of the weight table through one text box, five spin boxes and a navigator. Data
 * runs in a circle: the table's link calls Mostrar, which fills the controls from the current row,
 * and what the user enters goes through Escribir into the row's fields. Two flags keep the circle
 * from feeding itself: mostrando_ silences the spin boxes while they are being filled, and
 * escribiendo_ keeps Mostrar from rewriting the description under the user's hands. OK posts the
 * pending row and closes only if that succeeds.
 */
#include "dialogs/ConfGenAv2Qt.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "dialogs/ConfGenAv2.h"
#include "model/Mensajes.h"
#include "platform/dbase/Tabla.h"
#include "platform/qt/ConversionQt.h"
#include "platform/qt/Giro.h"
#include "platform/qt/NavegadorDB.h"
#include "platform/qt/TraducirForma.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/modulo.h"

TFormConfGenAv2* FormConfGenAv2 = nullptr;

namespace {

using plat::dbase::TDataSetState;

// The position in this list ties everything together: field i belongs to label i and spin box i,
// so kEtiquetas and the object names in the constructor must keep the same order.
constexpr const char* kCampos[5] = {"HUECOS", "PROHIB", "PREFER", "ALTER", "PONDER"};
constexpr const char* kEtiquetas[5] = {"Huecos:", "Prohibiciones:", "Preferencias:", "Alternancia",
                                       "Ponderación"};

void AvisarError(const std::exception& e) {
  // An empty first title means the titles are not loaded yet, so they are loaded before one is
  // used.
  if (TitulosMensaje[0][0] == '\0') CargarTitulosMensaje();
  Mensaje(e.what(), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
}

}  // namespace

TFormConfGenAv2::TFormConfGenAv2(plat::dbase::TTable* tabla, QWidget* propietario)
    : QDialog(propietario), tabla_(tabla) {
  setObjectName("FormConfGenAv2");
  setWindowTitle(QStringLiteral("Configurar generación avanzada"));
  auto* raiz = new QVBoxLayout(this);

  LDescripcion = new QLabel(QStringLiteral("Descripción:"), this);
  LDescripcion->setObjectName("LDescripcion");
  raiz->addWidget(LDescripcion);
  wwDBEdit1 = new QLineEdit(this);
  wwDBEdit1->setObjectName("wwDBEdit1");
  raiz->addWidget(wwDBEdit1);

  LPeso = new QLabel(QStringLiteral("Peso específico de las horas que incumplen las condiciones "
                                    "Se usa para elegir la mejor de las combinaciones encontradas"),
                     this);
  LPeso->setObjectName("LPeso");
  LPeso->setWordWrap(true);
  raiz->addWidget(LPeso);

  auto* rejilla = new QGridLayout;
  const char* nombresEt[5] = {"LHuecos", "LProhib", "LPrefer", "LAlter", "LPonder"};
  const char* nombresGiro[5] = {"wwDBSpinEdit1", "wwDBSpinEdit2", "wwDBSpinEdit3", "wwDBSpinEdit4",
                                "wwDBSpinEdit5"};
  for (int i = 0; i < 5; ++i) {
    Etiquetas[i] = new QLabel(QString::fromUtf8(kEtiquetas[i]), this);
    Etiquetas[i]->setObjectName(nombresEt[i]);
    Giros[i] = new plat::TGiro(this);
    Giros[i]->setObjectName(nombresGiro[i]);
    Giros[i]->setRange(0, 100);  // digits only, never beyond the range
    rejilla->addWidget(Etiquetas[i], i, 0);
    rejilla->addWidget(Giros[i], i, 1);
  }
  rejilla->setColumnStretch(2, 1);
  raiz->addLayout(rejilla);
  // Second names for the same five boxes; the array serves the loops.
  wwDBSpinEdit1 = Giros[0];
  wwDBSpinEdit2 = Giros[1];
  wwDBSpinEdit3 = Giros[2];
  wwDBSpinEdit4 = Giros[3];
  wwDBSpinEdit5 = Giros[4];

  auto* abajo = new QHBoxLayout;
  wwDBNavigator1 = new plat::TDBNavigator(this);
  wwDBNavigator1->setObjectName("wwDBNavigator1");
  using B = plat::TBotonNavegador;
  wwDBNavigator1->SetBotones({B::nbFirst, B::nbPrior, B::nbNext, B::nbLast, B::nbInsert, B::nbDelete});
  wwDBNavigator1->SetHints({"Ir a primer registro", "Ir al registro anterior", "Ir a siguiente registro",
                            "Ir a último registro", "Insertar registro nuevo", "Borrar registro actual"});
  wwDBNavigator1->SetTextoConfirmarBorrado(
      plat::Win1252AUtf8(Traducir("SBorrarRegistro", "¿Borrar el registro?")));
  abajo->addWidget(wwDBNavigator1, 1);
  BOK = new QPushButton(QStringLiteral("&OK"), this);
  BOK->setObjectName("BOK");
  BOK->setDefault(true);
  abajo->addWidget(BOK);
  raiz->addLayout(abajo);
  resize(420, 300);

  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  // textEdited is sent only for what the user types, not for setText, so this connection needs no
  // mostrando_ test.
  connect(wwDBEdit1, &QLineEdit::textEdited, this,
          [this](const QString& t) { Escribir("DESCRIP", &t, 0); });
  for (int i = 0; i < 5; ++i)
    connect(Giros[i], &QSpinBox::valueChanged, this, [this, i](int v) {
      // valueChanged is also sent when Mostrar calls setValue. Without this test, merely showing a
      // row would put it into edit state and write to it.
      if (!mostrando_) Escribir(kCampos[i], nullptr, v);
    });

  if (tabla_ && tabla_->Active()) {
    // The box takes no more than the row keeps: a longer description was
    // shown whole and stored cut.
    if (plat::dbase::TField* f = tabla_->FindField("DESCRIP"); f && f->Size() > 0)
      wwDBEdit1->setMaxLength(f->Size());
    // The row is chosen before the link is made, so this move does not call Mostrar; the call at
    // the end of the constructor fills the controls.
    SituarConfGenAv2(*tabla_);
    wwDBNavigator1->SetTabla(tabla_);
    enlace_ = tabla_->AnadirEnlace([this](plat::dbase::TTable&, plat::dbase::TField*) { Mostrar(); });
  } else {
    // A closed table is treated like none at all, so the later null tests cover both cases.
    tabla_ = nullptr;
  }
  Mostrar();
}

TFormConfGenAv2::~TFormConfGenAv2() {
  // The table belongs to the caller and can outlive the dialog. The link's function holds this, so
  // it has to be removed before the object goes.
  wwDBNavigator1->SetTabla(nullptr);
  if (tabla_ && enlace_) tabla_->QuitarEnlace(enlace_);
}

void TFormConfGenAv2::Mostrar() {
  mostrando_ = true;
  // There is a row to show when the table has any, or when a new one is being inserted into an
  // empty table. Otherwise the controls are emptied and disabled.
  const bool fila = tabla_ && tabla_->Active() &&
                    (!tabla_->IsEmpty() || tabla_->State() == TDataSetState::dsInsert);
  // What is being typed stays as typed (the field keeps no trailing blank).
  if (!escribiendo_ || !fila)
    wwDBEdit1->setText(fila ? plat::QDeUtf8(plat::Win1252AUtf8(tabla_->FieldByName("DESCRIP").AsString()))
                            : QString());
  // A stored weight outside the range is only shown clamped, 150 as 100; the field keeps its value
  // until the user changes the box.
  for (int i = 0; i < 5; ++i)
    Giros[i]->setValue(fila ? PesoEnRango(tabla_->FieldByName(kCampos[i]).AsInteger()) : 0);
  wwDBEdit1->setEnabled(fila);
  for (QSpinBox* g : Giros) g->setEnabled(fila);
  mostrando_ = false;
}

// Typing puts the row into edit state, as a bound control does.
void TFormConfGenAv2::Escribir(const char* campo, const QString* texto, int valor) {
  if (!tabla_ || !tabla_->Active()) return;
  // Set only for the description; a weight change lets Mostrar refresh the text box as usual.
  escribiendo_ = texto != nullptr;
  // The destructor of fin clears the flag on every way out, the early return and an exception
  // included.
  struct Fin {
    bool& b;
    ~Fin() { b = false; }
  } fin{escribiendo_};
  try {
    if (tabla_->State() == TDataSetState::dsBrowse) {
      // An empty table in browse state has no row to edit, so the input is dropped.
      if (tabla_->IsEmpty()) return;
      tabla_->Edit();
    }
    plat::dbase::TField& f = tabla_->FieldByName(campo);
    if (texto) {
      // No line breaks in the description, and no more than its field holds.
      QString t = *texto;
      t.replace('\n', ' ');
      // Converted before measuring, since the field's size counts Windows-1252 bytes. One byte is
      // one character there, so cutting 35 to a size of 30 splits none.
      std::string w = plat::Utf8AWin1252(t.toStdString());
      if (f.Size() > 0 && w.size() > static_cast<std::size_t>(f.Size())) w.resize(static_cast<std::size_t>(f.Size()));
      f.SetAsString(w);
    } else {
      f.SetAsInteger(valor);
    }
  } catch (const std::exception& e) {
    AvisarError(e);
  }
}

void TFormConfGenAv2::BOKClick() {
  // A false answer from the spin box check keeps the dialog open, as do a refused post and an
  // error below.
  if (!plat::ComprobarGiros(this)) return;
  if (tabla_) {
    try {
      if (!AceptarConfGenAv2(*tabla_)) return;
    } catch (const std::exception& e) {
      AvisarError(e);
      return;
    }
  }
  // Reached without a table as well: with nothing to post, OK just closes.
  done(1);
}

int MostrarFormConfGenAv2(QWidget* propietario) {
  // Without the data module the dialog still opens, with its controls empty and disabled.
  plat::dbase::TTable* t = DataMod ? &DataMod->TablaConfGen : nullptr;
  TFormConfGenAv2 f(t, propietario);
  FormConfGenAv2 = &f;
  plat::TraducirForma(&f);
  // The close box gives 2.
  const int r = f.exec();
  // The dialog lives on this function's stack, so the global pointer is cleared before it is
  // destroyed.
  FormConfGenAv2 = nullptr;
  // Qt answers 0 when a dialog is rejected, by Escape for instance; whatever is not 1 becomes 2.
  return r == 1 ? 1 : 2;
}
