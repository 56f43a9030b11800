#pragma once
// The hand-shake with the converter programs of the school-management
// systems: which item runs which converter, where a converter is looked up,
// its command line, the result key of the program's INI file, and the wait
// for that result. No Qt: the wizards hand the wait their process and their
// message loop.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace intercambio {

namespace fs = std::filesystem;

// One item of a wizard's list.
struct TItemGestion {
  const char* etiqueta;  // the item's fixed text (UTF-8)
  const char* programa;  // the converter; null when the item needs none
  bool desdePelduria;    // started from the converter's own folder
};

const std::vector<TItemGestion>& ItemsImportar();  // 26 items
const std::vector<TItemGestion>& ItemsExportar();  // 28 items

// The import items that run no converter and whose tables are read as they
// are: 0 and 1 (own exchange files), 2 (group organiser), 3, 20.
bool ImportarSinConvertidor(int item);
// The export items that only report "Proceso terminado".
bool ExportarSinConvertidor(int item);

// The folder of the program folder where converters are installed.
fs::path CarpetaConvertidores(const fs::path& dirPrograma);
// The converter `programa`, looked up in the converters folder and then on
// PATH (never in the current folder), with its name as given and without
// ".exe"; empty when it is nowhere.
fs::path BuscarConvertidor(const fs::path& dirPrograma, const std::string& programa,
                           const std::string& path);

// The two arguments of a converter: the direction word ("exportar" from the
// import wizard, "importar" from the export wizard) and the wizard's window
// handle in eight hexadecimal digits.
std::vector<std::string> ArgumentosConvertidor(const std::string& direccion,
                                               unsigned long long ventana);

// "Transformadores"/"Transformado" of Morbelan.ini, read anew (0 when the
// file or the key is missing), and its reset to 0.
int LeerTransformado(const fs::path& dirPrograma);
bool PonerTransformado(const fs::path& dirPrograma, int valor);

// How a wait ended.
enum class TFinEspera {
  Resultado,      // the converter wrote a non-zero value
  Cancelada,      // the user pressed "Cerrar"
  SinResultado,   // the converter ended without writing one
  TiempoAgotado,  // it neither wrote nor ended in time
};

struct TEspera {
  std::function<int()> leer;          // the INI value
  std::function<bool()> vivo;         // the converter still runs
  std::function<bool()> cancelada;    // "Cerrar" was pressed
  std::function<void()> atender;      // lets the message loop run a while
  std::chrono::steady_clock::duration limite = std::chrono::hours(1);
};

// Waits until the value is not 0, the user cancels, the converter ends or
// the time-out; `valor` gets the last value read.
TFinEspera EsperarConvertidor(const TEspera& e, int* valor = nullptr);

// What a user is told when a converter could not be used; empty for a
// result of 1 or more and for a cancelled wait.
std::string MensajeConvertidor(TFinEspera fin, int valor, const std::string& programa);
// The converter could not be found or started.
std::string MensajeSinConvertidor(const std::string& programa, const fs::path& dirPrograma);

// The time-out of the program's waits (tests shorten it).
extern std::chrono::steady_clock::duration LimiteEsperaConvertidor;

}  // namespace intercambio
