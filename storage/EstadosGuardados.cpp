/*
 * Keeps numbered copies of the timetable as files beside it, and lists, writes, deletes and
 * restores them. The folder is the only record: no list is kept between calls, so finding a free
 * number, deleting and restoring each scan it again through ListarEstados. Saving takes the number
 * from NumeroEstadoLibre and the path from RutaEstado. Restoring settles unsaved changes first,
 * then reads the state, and only after a successful read sets up the windows again.
 */
#include "storage/EstadosGuardados.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Principal.h"

namespace fs = std::filesystem;

namespace {

// A bare file name has no folder part; "." stands in for it because an empty path cannot be
// iterated.
fs::path Carpeta(std::string_view archivoDatos) {
  const std::string c = plat::CarpetaDe(archivoDatos);
  return c.empty() ? fs::path(".") : fs::path(c);
}

// The number of a state's extension (".K" and digits only), else -1.
int NumeroDeExtension(std::string_view ext) {
  // Three characters at least, so ".K" without digits is refused; ".K7" and ".K007" both give 7.
  if (ext.size() < 3 || ext[0] != '.' || (ext[1] != 'K' && ext[1] != 'k')) return -1;
  long long n = 0;
  for (std::size_t i = 2; i < ext.size(); ++i) {
    if (ext[i] < '0' || ext[i] > '9') return -1;
    // Capped at each digit, so a long run of digits overflows neither the sum nor the int
    // returned.
    n = std::min<long long>(n * 10 + (ext[i] - '0'), 1'000'000'000);
  }
  return static_cast<int>(n);
}

}  // namespace

bool ListarEstados(std::string_view archivoDatos, std::vector<TEstadoGuardado>& estados) {
  estados.clear();
  const std::string nombre = plat::NombreSinExtension(archivoDatos);
  std::error_code ec;
  fs::directory_iterator it(Carpeta(archivoDatos), ec);
  if (ec) return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return false;
    const std::string archivo = it->path().filename().string();
    // An entry whose type cannot be read counts as not regular and is skipped, without ending the
    // listing.
    if (!it->is_regular_file(ec)) continue;
    if (plat::CompararSinMayusculas(plat::NombreSinExtension(archivo), nombre) != 0) continue;
    const int n = NumeroDeExtension(plat::ExtensionDe(archivo));
    if (n < 0) continue;
    TEstadoGuardado e;
    e.numero = n;
    e.ruta = it->path();
    struct stat st {};
    // A failed stat leaves the date at 0 and the state still listed.
    if (::stat(e.ruta.c_str(), &st) == 0) e.fecha = st.st_mtime;
    estados.push_back(e);
  }
  // By number, as the user looks for them.
  std::sort(estados.begin(), estados.end(), [](const auto& a, const auto& b) {
    // Names such as ".K1" and ".K01" share a number; the path then fixes their order.
    return a.numero != b.numero ? a.numero < b.numero : a.ruta < b.ruta;
  });
  return true;
}

int NumeroEstadoLibre(std::string_view archivoDatos) {
  std::vector<TEstadoGuardado> estados;
  if (!ListarEstados(archivoDatos, estados)) return -1;
  bool ocupado[100] = {};
  for (const TEstadoGuardado& e : estados)
    if (e.numero >= 0 && e.numero < 100) ocupado[e.numero] = true;
  // Gaps are filled first: with 1, 2 and 4 taken the answer is 3. States from 100 up take no place
  // here.
  for (int n = 1; n <= 99; ++n)
    if (!ocupado[n]) return n;
  return 0;
}

std::string RutaEstado(std::string_view archivoDatos, int numero) {
  char ext[16];
  // Two digits at least: 7 gives ".K07", 100 gives ".K100".
  std::snprintf(ext, sizeof ext, ".K%02d", numero);
  return plat::CarpetaDe(archivoDatos) + plat::NombreSinExtension(archivoDatos) + ext;
}

std::string LineaEstado(const TEstadoGuardado& e) {
  std::tm local{};
  localtime_r(&e.fecha, &local);
  char fecha[32];
  std::strftime(fecha, sizeof fecha, "%Y-%m-%d  %H:%M:%S", &local);
  char linea[64];
  std::snprintf(linea, sizeof linea, "%02d   %s", e.numero, fecha);
  return linea;
}

int SalvarEstadoActual() {
  const int n = NumeroEstadoLibre(ArchivoDatos);
  if (n < 0) return 0;
  if (n == 0) {
    // Through the message buffer: the language files write the line break
    // as backslash and n.
    Traducir("SLimiteEstados",
             "Se ha alcanzado el limite de estados \\nDeben ser borrados algunos de los existentes");
    Mensaje(BufferMensaje, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
    return 0;
  }
  // A copy: the current file stays current and its modified flags stand.
  return SalvarArchivoDatos(RutaEstado(ArchivoDatos, n)) ? n : 0;
}

int BorrarEstados(std::string_view archivoDatos, int numero) {
  if (numero <= 0 && numero != -1) return 0;
  int borrados = 0;
  // Deleting all lists again after each pass and stops at one that removes nothing, so a file that
  // cannot be deleted does not loop forever. A single number takes one pass, yet may remove
  // several files, as ".K1" and ".K01".
  for (;;) {
    std::vector<TEstadoGuardado> estados;
    if (!ListarEstados(archivoDatos, estados)) return borrados;
    int pasada = 0;
    for (const TEstadoGuardado& e : estados) {
      if (numero > 0 && e.numero != numero) continue;
      std::error_code ec;
      if (fs::remove(e.ruta, ec)) ++pasada;
    }
    borrados += pasada;
    if (numero > 0 || pasada == 0) return borrados;
  }
}

int RecuperarEstado(TVentanaPrincipal& v, int numero) {
  std::vector<TEstadoGuardado> estados;
  ListarEstados(ArchivoDatos, estados);
  const auto it = std::find_if(estados.begin(), estados.end(),
                               [numero](const auto& e) { return e.numero == numero; });
  // The listed path comes first, since the file's spelling may differ from the built one (".k7"
  // against ".K07").
  const std::string ruta = it != estados.end() ? it->ruta.string() : RutaEstado(ArchivoDatos, numero);
  // A solution changed but not saved would be lost as surely as data.
  if (HorarioModificado()) {
    const int r = Mensaje(TextoArchivoModificado(), TitulosMensaje[1],
                          plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (r == plat::IDCANCEL) return 0;
    // Answering No goes on without saving.
    if (r == plat::IDYES && !SalvarHorarioDelUsuario(v)) return 0;
  }
  // The state is read and checked whole before the windows are closed and
  // the tables reset: a vanished or damaged state keeps everything.
  const TReiniciando reiniciando;
  if (!LeerArchivoDatos(ruta, [&v] { CerrarYReiniciar(v); })) return 0;
  v.ConfiguracionLeida();
  v.AbrirMarcoDatos(0);
  v.NuevoMarcoSoluciones();
  v.PonerTitulo();
  v.EnfocarMarcoDatos();
  return 1;
}

std::string ComprobarNombreRespaldo(std::string_view nombre) {
  if (nombre.empty())
    return Traducir("SRespaldoVacio", "Escriba el nombre del archivo de respaldo.");
  // Windows-1252 has one byte per character, so size() counts characters: 255 pass, 256 do not.
  if (nombre.size() > 255)
    return Traducir("SRespaldoLargo",
                    "El nombre del archivo de respaldo no puede pasar de 255 caracteres.");
  if (nombre.find('/') != std::string_view::npos || nombre.find('\\') != std::string_view::npos)
    return Traducir("SRespaldoCarpeta",
                    "El nombre del archivo de respaldo no puede llevar carpeta: se guarda junto "
                    "al horario actual.");
  return {};
}
