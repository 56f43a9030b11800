// The find window over the frame's current grid: opened (made once, shown
// again later) by the find command, its caption following the grid's
// active column.
#include "dataentry/Datos.h"
#include "dialogs/BuscarQt.h"
#include "hosting/Marcos.h"
#include "platform/qt/RejillaDB.h"

void TMarcoDatos::MBuscarClick(QObject*) {
  auto* f = dynamic_cast<TFormBuscar*>(FormBuscar);
  if (!f) {
    f = new TFormBuscar(principal_ ? static_cast<QWidget*>(principal_) : this);
    f->Rejilla = [this] { return GrillaActual; };
    f->Tabla = [this] { return TablaActual; };
    if (principal_) principal_->TraducirFormulario(f);
    f->show();
  } else if (!f->isVisible()) {
    f->show();
  }
  f->raise();
  ActualizarTituloBuscar();
}

void TMarcoDatos::ActualizarTituloBuscar() {
  if (auto* f = dynamic_cast<TFormBuscar*>(FormBuscar)) f->ActualizarTitulo();
}
