#include "solutions/Deshacer.h"

#include <cstring>

#include "model/Colocar.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/ui/Ui.h"

namespace {

// The change already told to be unrecorded; 0 none.
int32_t g_avisado = 0;

bool Libre(const TPasoDeshacer& p) { return p.Paso < 0; }

void Liberar(TPasoDeshacer& p) {
  std::memset(&p, 0, sizeof p);
  p.Paso = -1;
}

// Counter and position within their bounds, whatever was stored. While a
// change is being recorded the position is already its number.
void Sanear() {
  THistoriaDeshacer& h = *HistoriaDeshacer;
  if (h.SiguientePaso < 1) h.SiguientePaso = 1;
  if (h.Posicion < 0) h.Posicion = 0;
  if (h.Posicion > h.SiguientePaso) h.Posicion = h.SiguientePaso;
}

// Forgets the undone changes, keeping the entries in use packed first.
void OlvidarDeshechos() {
  THistoriaDeshacer& h = *HistoriaDeshacer;
  if (h.Posicion >= h.SiguientePaso - 1) return;
  int w = 0;
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    if (Libre(h.Pasos[i]) || h.Pasos[i].Paso > h.Posicion) continue;
    if (w != i) h.Pasos[w] = h.Pasos[i];
    ++w;
  }
  for (int i = w; i < MaxPasosDeshacer; ++i) Liberar(h.Pasos[i]);
  h.SiguientePaso = h.Posicion + 1;
  plat::ui().BotonesDeshacer(h.Posicion >= 1, false);
}

int LibresDeshacer() {
  int n = 0;
  for (int i = 0; i < MaxPasosDeshacer; ++i) n += Libre(HistoriaDeshacer->Pasos[i]);
  return n;
}

void AvisarLleno(int32_t paso) {
  if (g_avisado == paso) return;
  g_avisado = paso;
  Traducir("SHistoriaLlena",
           "El historial de cambios está lleno: este cambio no se podrá deshacer.");
  Mensaje(BufferMensaje, TitulosMensaje[0], plat::MB_ICONWARNING);
}

bool SesionIndice(int32_t s) {
  return Sesiones && s >= 0 && s < MaxSesiones && s <= UltimaSesion;
}
bool SlotValido(int32_t p) { return p >= 0 && p < PosicionesSemana; }

bool AnilloColocado(int32_t s) {
  int32_t x = s;
  for (int n = 0; n < MaxSesiones; ++n) {
    const TSesion& m = Sesiones[x];
    if (m.Linea >= 0 && m.Linea < MaxLineas && m.Posicion >= 0) return true;
    x = m.Siguiente;
    if (x == s || !SesionIndice(x)) return false;
  }
  return false;
}

// Replays step p: removes the sessions of the entries whose `quitar` slot
// is set, then places those whose `poner` slot is set.
void Reproducir(int32_t p, int32_t TPasoDeshacer::*quitar, int32_t TPasoDeshacer::*poner) {
  const TPasoDeshacer* pasos = HistoriaDeshacer->Pasos;
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    const TPasoDeshacer& e = pasos[i];
    if (e.Paso == p && SesionIndice(e.Sesion) && e.*quitar >= 0) QuitarSesion(e.Sesion);
  }
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    const TPasoDeshacer& e = pasos[i];
    if (e.Paso != p || !SesionIndice(e.Sesion) || !SlotValido(e.*poner)) continue;
    // Moved since by a change that wrote no entry (a permutation, a
    // generator run): taken out first, or it would stand twice.
    if (AnilloColocado(e.Sesion)) QuitarSesion(e.Sesion);
    PonerSesion(e.Sesion, e.*poner);
  }
}

}  // namespace

int32_t EmpezarCambio(int32_t entradas) {
  if (!HistoriaDeshacer) return 0;
  Sanear();
  OlvidarDeshechos();
  const int32_t paso = HistoriaDeshacer->SiguientePaso;
  if (entradas > LibresDeshacer()) {
    AvisarLleno(paso);
    return 0;
  }
  return paso;
}

int32_t AnotarCambio(int32_t tipoHorario, int32_t sesion, int32_t texto, int32_t nueva,
                     int32_t anterior) {
  if (!HistoriaDeshacer) return 0;
  Sanear();
  OlvidarDeshechos();
  THistoriaDeshacer& h = *HistoriaDeshacer;
  const int32_t paso = h.SiguientePaso;
  for (int i = 0; i < MaxPasosDeshacer; ++i) {
    TPasoDeshacer& e = h.Pasos[i];
    if (!Libre(e)) continue;
    e.Paso = paso;
    e.TipoHorario = tipoHorario >= 1 && tipoHorario <= 6 ? tipoHorario : 0;
    e.Sesion = sesion;
    e.TextoLibre = texto;
    e.PosNueva = nueva;
    e.PosAnterior = anterior;
    h.Posicion = paso;
    plat::ui().BotonesDeshacer(true, false);
    return paso;
  }
  AvisarLleno(paso);
  return 0;
}

void CerrarCambio() {
  g_avisado = 0;
  if (!HistoriaDeshacer) return;
  Sanear();
  THistoriaDeshacer& h = *HistoriaDeshacer;
  for (int i = 0; i < MaxPasosDeshacer; ++i)
    if (h.Pasos[i].Paso == h.SiguientePaso) {
      ++h.SiguientePaso;
      return;
    }
}

bool HayDeshacer() { return HistoriaDeshacer && HistoriaDeshacer->Posicion >= 1; }

bool HayRehacer() {
  return HistoriaDeshacer && HistoriaDeshacer->Posicion >= 0 &&
         HistoriaDeshacer->Posicion < HistoriaDeshacer->SiguientePaso - 1;
}

void ActualizarBotonesDeshacer() { plat::ui().BotonesDeshacer(HayDeshacer(), HayRehacer()); }

int DeshacerPaso() {
  if (!HistoriaDeshacer) return 0;
  Sanear();
  int hecho = 0;
  if (HayDeshacer()) {
    const int32_t p = HistoriaDeshacer->Posicion;
    Reproducir(p, &TPasoDeshacer::PosNueva, &TPasoDeshacer::PosAnterior);
    HistoriaDeshacer->Posicion = p - 1;
    hecho = 1;
  }
  ActualizarBotonesDeshacer();
  return hecho;
}

int RehacerPaso() {
  if (!HistoriaDeshacer) return 0;
  Sanear();
  int hecho = 0;
  if (HayRehacer()) {
    const int32_t p = ++HistoriaDeshacer->Posicion;
    Reproducir(p, &TPasoDeshacer::PosAnterior, &TPasoDeshacer::PosNueva);
    hecho = 1;
  }
  ActualizarBotonesDeshacer();
  return hecho;
}
