/*
 * Stands in for the main window while command code runs in a test. The overrides append their
 * names to llamadas, so the order of the calls can be checked, and those that return an answer
 * take it from queues the test fills beforehand. EscuelaPequena is separate from the window and
 * fills the global model with a small school for the commands to work on.
 */
#pragma once
// A main window for the command flows without a display: it records what
// the commands ask of it and answers the dialogs from a script.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/K.h"
#include "storage/ComandosArchivo.h"
#include "model/EscuelaEscrita.h"

class VentanaFalsa : public TVentanaPrincipal {
 public:
  void CerrarVentanas() override {
    llamadas.push_back("CerrarVentanas");
    // Taken at the moment of the call, so a test can tell whether the flag changed before or after
    // the windows were closed; -1 means no such call came.
    listoAlCerrar = MarcoDatosListo;
  }
  void CerrarMarcosSoluc() override { llamadas.push_back("CerrarMarcosSoluc"); }
  void ReiniciarTablas() override { llamadas.push_back("ReiniciarTablas"); }
  std::optional<int> MostrarParaGen() override {
    llamadas.push_back("ParaGen");
    // The callback runs before the answer is chosen, so it can still change hayParaGen or paraGen.
    // With hayParaGen false the result is empty; with it true and nothing queued the result is 1.
    if (alMostrarParaGen) alMostrarParaGen();
    if (!hayParaGen) return std::nullopt;
    if (paraGen.empty()) return 1;
    const int r = paraGen.front();
    paraGen.pop_front();
    return r;
  }
  void AbrirMarcoDatos(int a) override { llamadas.push_back("AbrirMarcoDatos" + std::to_string(a)); }
  void NuevoMarcoSoluciones() override { llamadas.push_back("NuevoMarcoSoluciones"); }
  void AbrirSolucionSeparada() override { llamadas.push_back("AbrirSolucionSeparada"); }
  void PonerTitulo() override { llamadas.push_back("PonerTitulo"); }
  void DeshabilitarDeshacer() override { llamadas.push_back("DeshabilitarDeshacer"); }
  void PanelesNuevoHorario() override { llamadas.push_back("PanelesNuevoHorario"); }
  void EnfocarMarcoDatos() override { llamadas.push_back("EnfocarMarcoDatos"); }
  std::string DialogoAbrir(const std::string& carpeta, const std::string& descripcion,
                           const std::string&) override {
    llamadas.push_back("DialogoAbrir");
    carpetaDialogo = carpeta;
    descripcionDialogo = descripcion;
    return Siguiente();
  }
  std::string DialogoSalvar(const std::string& carpeta, const std::string& descripcion,
                            const std::string&, const std::string& archivo) override {
    llamadas.push_back("DialogoSalvar");
    carpetaDialogo = carpeta;
    descripcionDialogo = descripcion;
    archivoDialogo = archivo;
    return Siguiente();
  }

  // Compares whole names: AbrirMarcoDatos called with 2 is recorded as AbrirMarcoDatos2.
  bool Llamo(const std::string& que) const {
    for (const std::string& l : llamadas)
      if (l == que) return true;
    return false;
  }

  std::vector<std::string> llamadas;
  // Runs while the parameters dialog would be open (idle ticks meanwhile).
  std::function<void()> alMostrarParaGen;
  bool hayParaGen = false;
  std::deque<int> paraGen;
  std::deque<std::string> archivos;  // answers of the file dialogs; empty = cancel
  std::string carpetaDialogo, descripcionDialogo, archivoDialogo;
  int32_t listoAlCerrar = -1;

 private:
  std::string Siguiente() {
    // Opening and saving draw on the same queue, so a test lists the answers in the order the
    // dialogs appear.
    if (archivos.empty()) return {};
    std::string r = archivos.front();
    archivos.pop_front();
    return r;
  }
};

// Two subject lines of one group, resolvable and buildable.
inline void EscuelaPequena() {
  NumDias = 5;
  NumHoras = 6;
  MaxHorasDia = 5;
  MinHorasDia = 1;
  for (int32_t& c : Cortes) c = 0;
  // Takes no arguments, so the globals above have to be set first.
  CalcularIntervalosDia();
  escuela::Asig("MAT");
  escuela::Asig("LEN");
  escuela::Grupo("1A");
  escuela::Prof("ANA");
  escuela::Prof("LUIS");
  escuela::Aula("A1");
  escuela::Linea("MAT", "1A", "ANA", {"A1"}, "2", "11");
  escuela::Linea("LEN", "1A", "LUIS", {"A1"}, "2", "11");
  ClavesPendientes = 1;  // typed data: the names are to be resolved
}
