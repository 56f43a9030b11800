// The data frame's add-from-template buttons: the dialog writes the working
// table, then the frame reads the table back into the model.
#include <QPushButton>

#include "dataentry/Datos.h"
#include "model/Globales.h"
#include "storage/modulo.h"

std::function<int(QWidget*)> VentanaAnadirProfes, VentanaAnadirGrupo, VentanaAnadirAulas;

void TMarcoDatos::EnlazarAnadir(TPestana p, QPushButton* boton) {
  if (!boton) return;
  std::function<int(QWidget*)>& ventana = p == TPestana::Profes   ? VentanaAnadirProfes
                                          : p == TPestana::Grupos ? VentanaAnadirGrupo
                                                                  : VentanaAnadirAulas;
  boton->setEnabled(static_cast<bool>(ventana));
  if (!ventana) return;
  connect(boton, &QPushButton::clicked, this, [this, p, &ventana] {
    if (!DataMod || !ventana) return;
    TTable& t = p == TPestana::Profes   ? DataMod->TablaProf
                : p == TPestana::Grupos ? DataMod->TablaGrup
                                        : DataMod->TablaAula;
    if (t.Active() && t.State() != plat::dbase::TDataSetState::dsBrowse && !t.Post()) return;
    if (p == TPestana::Profes) LeerTodosProf();
    {
      plat::dbase::TControlesDesactivados congelada(t);
      ventana(this);
    }
    CambiosPestana = CambiosSinValidar = 1;
    DatosModificados = 1;
    if (p == TPestana::Grupos) {
      LeerTodasNomAsig();
      LeerTodosGrup();
      // The lines keep the order the frame's sort buttons gave them.
      LeerTodasAsig();
    } else if (p == TPestana::Profes) {
      LeerTodosProf();
    } else {
      LeerTodasAula();
    }
    if (t.Active()) t.Refresh();
  });
}
