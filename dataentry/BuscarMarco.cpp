// The find window over the frame's current grid: opened (made once, shown
// again later) by the find command, its caption following the grid's
// active column.
#include "checks/Error.h"
#include "dataentry/Datos.h"
#include "dataentry/Orden.h"
#include "dialogs/BuscarQt.h"
#include "hosting/Marcos.h"
#include "platform/qt/RejillaDB.h"

void TMarcoDatos::MBuscarClick(QObject*) {
  auto* f = dynamic_cast<TFormBuscar*>(FormBuscar);
  if (!f) {
    f = new TFormBuscar(principal_ ? static_cast<QWidget*>(principal_) : this);
    f->Rejilla = [this] { return GrillaActual; };
    f->Tabla = [this] { return TablaActual; };
    // A replacement the checks would report (a classroom that does not
    // exist, hours beyond the week) is refused before any row takes it.
    f->ValorRechazado = [](TTable& t, const std::string& campo, const std::string& valor) {
      std::string motivo = RechazoValor(t, campo, valor);
      if (motivo.empty() && EsTablaLineas(&t)) motivo = ValorRechazadoLinea(campo, valor);
      return motivo;
    };
    if (principal_) principal_->TraducirFormulario(f);
  }
  f->Abrir();
  ActualizarTituloBuscar();
}

void TMarcoDatos::ActualizarTituloBuscar() {
  if (auto* f = dynamic_cast<TFormBuscar*>(FormBuscar)) f->ActualizarTitulo();
}
