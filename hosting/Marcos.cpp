/*
 * Holds the shared pointers through which the frames, the floating windows and the main window
 * reach one another, and the little behaviour the frame base classes have of their own. The
 * pointers start null and the services empty, so users of them must test before use.
 */
#include "hosting/Marcos.h"
#include "hosting/BarraEstado.h"

#include <QCloseEvent>

#include "model/K.h"

TMarcoDatosBase* MarcoDatos = nullptr;
TMarcoSolucBase* MarcoSoluc = nullptr;
TMarcoSolucBase* ListaMarcoSoluc[MaxMarcosSoluc] = {};
QWidget* FormPref = nullptr;
QWidget* FormInfoSesion = nullptr;
QWidget* FormColorNomAsg = nullptr;
QWidget* FormDistriConex = nullptr;
QWidget* FormBuscar = nullptr;
QWidget* FormIncidencias = nullptr;
TServiciosMain Servicios;
std::function<void()> ActualizarCifrasEstado;
std::function<void(const TTextosSesionEditada&)> SeguirLeccionMarcada;

namespace {
TVentanaAnfitriona* g_ventana = nullptr;
}  // namespace

TVentanaAnfitriona* VentanaAnfitriona() { return g_ventana; }
// Stores the pointer without taking ownership; passing null uninstalls the window.
void InstalarVentanaAnfitriona(TVentanaAnfitriona* ventana) { g_ventana = ventana; }

TMarcoDatosBase::TMarcoDatosBase(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("MarcoDatos"));
  // Translation stops at a frame: its components belong to it.
  setProperty("formulario", true);
}

bool TMarcoDatosBase::HayErroresGuardados() { return HayErrores != 0; }

TMarcoSolucBase::TMarcoSolucBase(QWidget* padre) : QWidget(padre) {
  setObjectName(QStringLiteral("MarcoSoluc"));
  setProperty("formulario", true);
}

void TMarcoSolucBase::closeEvent(QCloseEvent* e) {
  // The slot is cleared before the deletion is scheduled, so the list keeps no pointer to a freed
  // frame. deleteLater waits for the event loop, which keeps the object valid for the base call
  // below.
  if (TVentanaAnfitriona* v = VentanaAnfitriona()) v->MarcoSolucCerrado(this);
  deleteLater();
  QWidget::closeEvent(e);
}

std::set<std::string> TServiciosMain::Instalados() const {
  std::set<std::string> r;
  if (CrearMarcoDatos) r.insert(servicio::MarcoDatos);
  if (CrearMarcoSoluc) r.insert(servicio::MarcoSoluc);
  if (Generar) r.insert(servicio::Generar);
  if (ParaGen) r.insert(servicio::ParaGen);
  if (Imprimir) r.insert(servicio::Imprimir);
  // A launcher registered with an empty function counts as not installed.
  for (const auto& [nombre, f] : Lanzadores)
    if (f) r.insert(nombre);
  return r;
}
