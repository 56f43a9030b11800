// Saved states: a state file beside the current timetable is listed and
// recovered; a refused one leaves the timetable as it was, a recovered one
// saves and opens again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/K.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/EstadosGuardados.h"
#include "tests/fuzz/Comun.h"
#include "tests/fuzz/EscuelaFuzz.h"

namespace {

// The main window as the commands see it, without a display.
class TVentanaFuzz : public TVentanaPrincipal {
 public:
  void CerrarVentanas() override {}
  void CerrarMarcosSoluc() override {}
  void ReiniciarTablas() override {}
  std::optional<int> MostrarParaGen() override { return std::nullopt; }
  void AbrirMarcoDatos(int) override {}
  void NuevoMarcoSoluciones() override {}
  void AbrirSolucionSeparada() override {}
  void PonerTitulo() override {}
  void DeshabilitarDeshacer() override {}
  void PanelesNuevoHorario() override {}
  void EnfocarMarcoDatos() override {}
  std::string DialogoAbrir(const std::string&, const std::string&, const std::string&) override {
    return {};
  }
  std::string DialogoSalvar(const std::string&, const std::string&, const std::string&,
                            const std::string&) override {
    return {};
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Ui();
  if (ReservarMemoria() != 1) fuzz::Roto("the model could not be allocated");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  fuzz::OlvidarUi();
  const std::string_view datos(reinterpret_cast<const char*>(d), n);
  // The school is rebuilt for each input, so a state recovered by an earlier one does not become
  // the starting point of this one.
  EscuelaFuzz();
  DatosCargados = 1;
  DatosModificados = 0;
  SolucionModificada = 0;
  const fuzz::fs::path actual = fuzz::Carpeta() / "escuela.DAT";
  ArchivoDatos = actual.string();
  // Serves twice: as the current file on disk and as the reference a refused recovery is compared
  // with.
  const std::string antes = ImagenArchivoDatos();
  fuzz::Escribir(actual, antes);
  const std::string estado = RutaEstado(ArchivoDatos, 7);
  fuzz::Escribir(estado, datos);
  std::vector<TEstadoGuardado> estados;
  // The listing must show the state whatever its bytes are, even when recovery will refuse it. The
  // count of exactly one also relies on the earlier input having removed its own state.
  if (!ListarEstados(ArchivoDatos, estados) || estados.size() != 1 || estados[0].numero != 7)
    fuzz::Roto("the state written is not listed");
  TVentanaFuzz v;
  // Any result but 1 counts as a refusal, and then both the model and the global file name must be
  // untouched. After a 1, the timetable now in memory is the one saved and loaded again.
  if (RecuperarEstado(v, 7) != 1) {
    if (ImagenArchivoDatos() != antes) fuzz::Roto("a refused state changed the timetable");
    if (ArchivoDatos != actual.string()) fuzz::Roto("a refused state changed the current file");
  } else if (!CargarImagenArchivoDatos(ImagenArchivoDatos())) {
    fuzz::Roto("a recovered state does not open again");
  }
  // Uses the local path because a recovery may have changed ArchivoDatos; a state left behind
  // would break the next input's count.
  BorrarEstados(actual.string(), -1);
  return 0;
}
