/*
 * Shows the saved states of ArchivoDatos as text lines and acts on the selected one. The number at
 * the start of a line is the link back to the state, so the format of LineaEstado and
 * NumeroSeleccionado must agree. Deleting happens at once from here, while recovering just stores
 * the number for the caller to read after the dialog closes.
 */
#include "shell/Estados.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

#include "platform/qt/ConversionQt.h"
#include "storage/Archivo.h"
#include "storage/EstadosGuardados.h"

TFormEstados::TFormEstados(QWidget* propietario) : QDialog(propietario) {
  setObjectName("FormEstados");
  setWindowTitle(plat::QDeUtf8("Estados anteriores"));
  Label1 = new QLabel(plat::QDeUtf8("Fecha y hora de los archivos conservados"), this);
  Label1->setObjectName("Label1");
  ListBoxEstados = new QListWidget(this);
  ListBoxEstados->setObjectName("ListBoxEstados");
  ListBoxEstados->setMinimumWidth(320);
  const auto boton = [this](const char* nombre, const char* texto) {
    auto* b = new QPushButton(plat::QDeUtf8(texto), this);
    b->setObjectName(nombre);
    // Without this, a focused button would take over as default and Enter would no longer mean
    // Recuperar.
    b->setAutoDefault(false);
    return b;
  };
  BRecuperar = boton("BRecuperar", "Recuperar");
  BCancelar = boton("BCancelar", "Cancelar");
  BBorrar = boton("BBorrar", "Borrar");
  BBorrartodos = boton("BBorrartodos", "Borrar todos");
  BRecuperar->setDefault(true);

  auto* botones = new QVBoxLayout;
  for (QPushButton* b : {BRecuperar, BCancelar, BBorrar, BBorrartodos}) botones->addWidget(b);
  botones->addStretch();
  auto* lista = new QVBoxLayout;
  lista->addWidget(Label1);
  lista->addWidget(ListBoxEstados);
  auto* todo = new QHBoxLayout(this);
  todo->addLayout(lista, 1);
  todo->addLayout(botones);

  connect(BRecuperar, &QPushButton::clicked, this, &TFormEstados::BRecuperarClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(BBorrar, &QPushButton::clicked, this, &TFormEstados::BBorrarClick);
  connect(BBorrartodos, &QPushButton::clicked, this, &TFormEstados::BBorrartodosClick);
  connect(ListBoxEstados, &QListWidget::itemDoubleClicked, this, &TFormEstados::BRecuperarClick);
  // Comes last because it fills the list box created above.
  FormCreate();
}

void TFormEstados::FormCreate() {
  ListBoxEstados->clear();
  std::vector<TEstadoGuardado> estados;
  ListarEstados(ArchivoDatos, estados);
  for (const TEstadoGuardado& e : estados)
    ListBoxEstados->addItem(QString::fromStdString(LineaEstado(e)));
  // The last line starts selected, so the buttons have a state to work on; an empty list selects
  // nothing.
  if (ListBoxEstados->count() > 0) ListBoxEstados->setCurrentRow(ListBoxEstados->count() - 1);
}

// Takes the text up to the first space: a line starting "3 " gives 3. Text that is not a number
// gives 0, the same as no selection. The current item can be unselected, hence the second test.
int TFormEstados::NumeroSeleccionado() const {
  const QListWidgetItem* it = ListBoxEstados->currentItem();
  if (!it || !it->isSelected()) return 0;
  return it->text().section(' ', 0, 0).toInt();
}

void TFormEstados::BRecuperarClick() {
  // The recovery closes every window; it runs once this dialog has closed.
  elegido_ = NumeroSeleccionado();
  accept();
}

void TFormEstados::BBorrarClick() {
  const int n = NumeroSeleccionado();
  if (n <= 0) return;
  BorrarEstados(ArchivoDatos, n);
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete ListBoxEstados->takeItem(ListBoxEstados->currentRow());
}

void TFormEstados::BBorrartodosClick() {
  // The number -1 stands for all the states, where BBorrarClick passes a single one.
  BorrarEstados(ArchivoDatos, -1);
  ListBoxEstados->clear();
}
