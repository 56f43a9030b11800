/*
 * Turns the program's settings, held in global variables, into a byte image of fixed layout and
 * back. ImagenConfiguracion appends the fields in the very order in which LeerCampos takes them,
 * so a change to one walk needs the same change in the other and in the offsets checked at compile
 * time. The timetable image (CONFIG_DATOS) is the leading part of the global one, which goes on
 * with recent files, e-mail data and window style. Loading checks header and length before
 * LeerCampos touches a setting, and an unusable file is moved aside. Saving goes through
 * EscribirConfiguracion, which writes the image, sets aside namesakes that differ by case and then
 * updates the INI with the long recent paths.
 */
#include "storage/Configuracion.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "model/Ajustes.h"
#include "model/Globales.h"
#include "model/Mensajes.h"
#include "platform/files/Archivos.h"
#include "platform/ini/Ini.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/Principal.h"

// Numbers and whole structures are copied to and from the file as they lie in memory, with no byte
// swapping, so a big-endian build would misread existing files.
static_assert(std::endian::native == std::endian::little,
              "the settings files are little-endian byte copies");

namespace fs = std::filesystem;

char NombreRespaldo[256] = "RESPALDO";
double IntervaloRespaldo = 10.0;
char DirDatos[81] = {};
char PalabrasImpresion[4][21] = {"PROFESOR", "GRUPO", "AULA", "HORARIO"};
char NombreIdioma[41] = "Castellano";
char NombreCentro[101] = "";
char PlantillaElegida[41] = {};
char NombresDias[MaxDias][21] = {"LUNES",   "MARTES", "MIERCOLES", "JUEVES",
                                 "VIERNES", "SABADO", "DOMINGO"};
char TextosDiaHora[NumMarcos][MaxDias][PosicionesDia][21] = {};
TFuente FuenteGlobal = FuentePorDefecto();
int32_t AnchoPanelInfo = 5, AltoPanelSol = 5, AltoPanelSolGuardado = 5;
int32_t PosicionesSplitPlanti[2] = {450, 540};
int32_t EstadoSincro = 1;
char HistoriaArchivos[NumHistoriaArchivos][TamRutaHistoria] = {};
int32_t EstiloElegido = 0;

namespace {

// Offsets of the stored layout.
constexpr std::size_t TamCabecera = 20;
// The layout models start right after the 20-byte header. OfsRespaldo, where they end, is also the
// base from which LeerPeriodosConfiguracion counts its way to the week and the periods.
constexpr std::size_t OfsModelos = 20;
constexpr std::size_t OfsRespaldo = OfsModelos + NumModelosCelda * TamModeloArchivo;  // 93980
// The recent files begin where a timetable's file ends: six entries of 260 bytes, the e-mail block
// and a 16-bit style bring 110998 up to 116460.
constexpr std::size_t OfsHistoria = TamConfigDatos;
constexpr std::size_t TamEntradaHistoria = 260;
constexpr std::size_t TamCorreo = sizeof(TDatosCorreo);
constexpr std::size_t TamClaveCorreo = 80;  // the password at the start of the account block
static_assert(OfsRespaldo == 93980);
static_assert(OfsHistoria + NumHistoriaArchivos * TamEntradaHistoria + TamCorreo + 2 ==
              TamConfigGlobal);

// Only the first nine characters are compared on reading, so "TALVEX-VV.00E" is recognised through
// the entry "TALVEX-VV" below. If the signature changes, its first nine characters must be in that
// list or the program would reject its own files.
constexpr char Firma[] = "TALVEX-VV.00E";
constexpr const char* CabecerasConocidas[] = {"TALVEX-VV", "TALVEX-VU", "TALVEX-VT",
                                              "TALVEX-VS"};
constexpr const char* Idiomas[] = {"castellano", "catala", "euskera", "frances",
                                   "galego",     "ingles", "valencia"};
// Timetable kinds in the order the chosen models are stored.
constexpr int OrdenTiposElegidos[NumTiposHorario] = {1, 2, 3, 5, 4, 6};

// A language is kept when it is one of those shipped or its file is in the
// program folder; the name becomes a file name, so it must be a plain one.
bool IdiomaAceptable(std::string_view nombre, const fs::path& dirPrograma) {
  // Separators, a colon, the dot names and control characters are refused before any lookup,
  // because the name is later joined to the program folder and ".IDI".
  if (nombre.empty() || nombre == "." || nombre == ".." ||
      nombre.find_first_of("/\\:") != std::string_view::npos ||
      std::any_of(nombre.begin(), nombre.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return false;
  // The list is in lower case, so the default "Castellano" matches "castellano". A listed language
  // is accepted here without looking for its file.
  std::string minusculas(nombre);
  for (char& c : minusculas) c = static_cast<char>(plat::MinusculaWin1252(static_cast<unsigned char>(c)));
  if (std::find(std::begin(Idiomas), std::end(Idiomas), minusculas) != std::end(Idiomas)) return true;
  if (dirPrograma.empty()) return false;
  std::error_code ec;
  return fs::is_regular_file(plat::BuscarArchivo(dirPrograma, std::string(nombre) + ".IDI"), ec);
}

std::size_t TamanoModo(int modo) { return modo == CONFIG_GLOBAL ? TamConfigGlobal : TamConfigDatos; }

// Appends fields in the stored form.
class Escritor {
 public:
  explicit Escritor(std::string& s) : s_(s) {}
  // Copies raw memory, so a structure passed here goes out with its exact in-memory layout; its
  // size and member order are part of the file format.
  void Bytes(const void* p, std::size_t n) { s_.append(static_cast<const char*>(p), n); }
  void Ceros(std::size_t n) { s_.append(n, '\0'); }
  // Keeps the low 16 bits only. Lector::U16 reads them back unsigned, so -1 is stored as 65535 and
  // returns as 65535, not as -1.
  void I16(int32_t v) {
    const uint16_t x = static_cast<uint16_t>(v);
    Bytes(&x, 2);
  }
  void F64(double v) { Bytes(&v, 8); }
  // A text field of `ancho` bytes: the text, then zeros.
  void Texto(std::string_view t, std::size_t ancho) {
    // A text longer than the field is cut, and one that fills it exactly has no closing zero. The
    // subtraction below cannot wrap because the cut comes first.
    t = t.substr(0, ancho);
    s_.append(t);
    Ceros(ancho - t.size());
  }
  template <std::size_t N>
  void Campo(const char (&c)[N], std::size_t ancho = N) {
    // The scan stops at the smaller of the array and the stored width, so a field wider on disk
    // than in memory is filled with zeros and not with whatever follows the array.
    Texto(plat::TextoCampo(c, std::min(N, ancho)), ancho);
  }

 private:
  std::string& s_;
};

// Reads fields of a buffer whose length was checked against the layout.
class Lector {
 public:
  explicit Lector(std::string_view d, std::size_t pos = 0) : d_(d), p_(pos) {}
  std::string_view Tomar(std::size_t n) {
    // Reading past the end gives a shorter or empty view. The position still advances by the full
    // n, so later fields keep their offsets, and the start is limited to the buffer's size because
    // substr throws beyond it.
    const std::size_t disponible = p_ < d_.size() ? std::min(n, d_.size() - p_) : 0;
    std::string_view r = d_.substr(std::min(p_, d_.size()), disponible);
    p_ += n;
    return r;
  }
  void Copiar(void* destino, std::size_t n) {
    const std::string_view b = Tomar(n);
    // The destination is cleared first, so the bytes a short read does not supply are zero and not
    // left over from an earlier value.
    std::memset(destino, 0, n);
    std::memcpy(destino, b.data(), b.size());
  }
  // The result is always in 0..65535, which is why callers that only need an upper limit do not
  // test for negative values.
  int32_t U16() {
    uint16_t x = 0;
    Copiar(&x, 2);
    return x;
  }
  double F64() {
    double v = 0;
    Copiar(&v, 8);
    return v;
  }
  // A text field of `ancho` bytes into a field of N bytes, bounded and
  // terminated.
  template <std::size_t N>
  void Campo(char (&destino)[N], std::size_t ancho = N) {
    // Stored width and destination may differ: a recent file takes 260 bytes from the buffer and
    // lands in an array of 4096. The position moves by the stored width.
    const std::string_view b = Tomar(ancho);
    std::memset(destino, 0, N);
    plat::CopiarCampo(destino, plat::TextoCampo(b.data(), b.size()));
  }
  std::string_view Texto(std::size_t ancho) {
    const std::string_view b = Tomar(ancho);
    return plat::TextoCampo(b.data(), b.size());
  }
  std::size_t Posicion() const { return p_; }

 private:
  std::string_view d_;
  std::size_t p_;
};

bool CabeceraConocida(std::string_view datos) {
  // The four known headers share one layout, so which of them matched is not reported. The length
  // test also keeps the nine-character comparison within the data.
  if (datos.size() < TamCabecera) return false;
  for (const char* c : CabecerasConocidas)
    if (datos.substr(0, 9) == c) return true;
  return false;
}

template <std::size_t N>
void Poner(char (&campo)[N], std::string_view texto) {
  // Clears the whole array so that no tail of a longer earlier text stays behind the new one;
  // these arrays are also compared and written as fixed fields.
  std::memset(campo, 0, N);
  plat::CopiarCampo(campo, texto);
}

void DirDatosPorDefecto() {
  std::error_code ec;
  // When the current folder cannot be read the result is an empty DirDatos. Otherwise a closing
  // slash is added before the length test, so it counts towards the 80 characters that fit beside
  // the final zero.
  std::string dir = fs::current_path(ec).string();
  if (ec) dir.clear();
  if (!dir.empty() && dir.back() != '/') dir += '/';
  // A folder cut short would be another folder: none rather than that.
  Poner(DirDatos, dir.size() < sizeof DirDatos ? dir : std::string());
}

// Keeps a period read from a file within its fields.
void SanearFranja(TFranjaMarco& f) {
  // The terminators come first because the strlen calls below depend on them: the structure was
  // copied raw from the file and may hold no zero at all.
  f.Etiqueta[sizeof f.Etiqueta - 1] = '\0';
  f.Texto[sizeof f.Texto - 1] = '\0';
  f.Inicio[sizeof f.Inicio - 1] = '\0';
  f.Duracion[sizeof f.Duracion - 1] = '\0';
  // The stored length may not exceed the real text: with "08:30" in Inicio, a stored 200 becomes
  // 5, while a stored 3 stays 3.
  f.LongInicio = static_cast<uint8_t>(std::min<std::size_t>(f.LongInicio, std::strlen(f.Inicio)));
  f.LongDuracion =
      static_cast<uint8_t>(std::min<std::size_t>(f.LongDuracion, std::strlen(f.Duracion)));
  // Minutes are held within one day, 0 to 1440.
  f.InicioMin = std::clamp<int32_t>(f.InicioMin, 0, 24 * 60);
  f.DuracionMin = std::clamp<int32_t>(f.DuracionMin, 0, 24 * 60);
}

// A stored 16-bit value into a setting when it lies in [min, max].
void Dentro(int32_t& ajuste, int32_t v, int32_t min, int32_t max) {
  // A value outside the range is dropped, not clamped, and the setting keeps what it had: the
  // default when the global file is read, the current value when a timetable's file is.
  if (v >= min && v <= max) ajuste = v;
}

// Renames an unusable file aside so that nothing of it is lost; the new
// name, or empty when it could not be moved.
fs::path Apartar(const fs::path& ruta) {
  std::error_code ec;
  // Tries ".rechazado", then ".rechazado1" up to ".rechazado99", and takes the first free name so
  // that an earlier rejected file is not overwritten. A failed rename ends the search, since
  // another suffix is only tried when a name is taken.
  for (int n = 0; n < 100; ++n) {
    fs::path destino = ruta;
    destino += n == 0 ? std::string(".rechazado") : ".rechazado" + std::to_string(n);
    if (fs::exists(destino, ec)) continue;
    fs::rename(ruta, destino, ec);
    return ec ? fs::path() : destino;
  }
  return fs::path();
}

void AvisarApartada(const fs::path& ruta, const fs::path& destino) {
  // Paths are converted from UTF-8 to Windows-1252 before they go into the message text. An empty
  // destino selects the message saying that the file is still in its place.
  const std::string archivo = plat::Utf8AWin1252(ruta.string());
  std::string texto;
  if (destino.empty()) {
    texto =
        plat::Formatear(Traducir("SConfigNoValida",
                                 "El archivo de configuración %s no es válido y no se ha podido "
                                 "apartar. Se usan los valores por defecto."),
                        {archivo});
  } else {
    texto = plat::Formatear(Traducir("SConfigApartada",
                                     "El archivo de configuración %s no es válido. Se ha guardado "
                                     "como %s y se usan los valores por defecto."),
                            {archivo, plat::Utf8AWin1252(destino.string())});
  }
  Mensaje(texto, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
}

bool LeerLimitado(const fs::path& ruta, std::size_t maximo, std::string& datos) {
  std::ifstream f(ruta, std::ios::binary);
  if (!f) return false;
  // Asks for at most `maximo` bytes and then shrinks to what arrived. A short file is no failure
  // here, because end of file does not set badbit; the caller compares the length. Bytes beyond
  // the layout are ignored.
  datos.assign(maximo, '\0');
  f.read(datos.data(), static_cast<std::streamsize>(maximo));
  if (f.bad()) return false;
  datos.resize(static_cast<std::size_t>(f.gcount()));
  return true;
}

// A recent file whose path does not fit an entry of the file: the entry
// stays empty there, so that no reader lists a path cut short, and the
// whole path is kept under "Historia" in Morbelan.ini beside the global file.
constexpr const char* SeccionHistoria = "Historia";
// One of the 260 bytes is kept for the closing zero: a path of 259 bytes fits, one of 260 goes to
// the INI.
bool CabeEnEntrada(std::string_view ruta) { return ruta.size() < TamEntradaHistoria; }
std::string ClaveHistoria(int i) { return "Archivo" + std::to_string(i); }
fs::path RutaIniHistoria(const fs::path& global) {
  const fs::path carpeta = global.parent_path();
  return plat::BuscarArchivo(carpeta.empty() ? fs::path(".") : carpeta, "Morbelan.ini");
}

// The long paths of the entries the file left empty.
void LeerHistoriaLarga(const fs::path& global) {
  std::error_code ec;
  const fs::path ini = RutaIniHistoria(global);
  if (!fs::is_regular_file(ini, ec)) return;
  const plat::TIniFile f(ini, false);
  for (int i = 0; i < NumHistoriaArchivos; ++i) {
    // An entry filled from the settings file wins over the INI. A path short enough for the file
    // is not taken from the INI either, because SalvarHistoriaLarga does not put such paths there.
    if (!plat::TextoCampo(HistoriaArchivos[i]).empty()) continue;
    const std::string ruta = f.ReadString(SeccionHistoria, ClaveHistoria(i), "");
    if (!CabeEnEntrada(ruta) && ruta.size() < sizeof HistoriaArchivos[i])
      Poner(HistoriaArchivos[i], ruta);
  }
}

// Keeps the INI in step with the entries; it is written only when it
// changes. False with the reason when it could not be written.
bool SalvarHistoriaLarga(const fs::path& global, std::string& error) {
  const fs::path ini = RutaIniHistoria(global);
  plat::TIniFile f(ini, false);
  bool cambia = false;
  for (int i = 0; i < NumHistoriaArchivos; ++i) {
    const std::string_view ruta = plat::TextoCampo(HistoriaArchivos[i]);
    const std::string clave = ClaveHistoria(i);
    // A path with a line break cannot be an INI value: it is not kept.
    const bool larga = !CabeEnEntrada(ruta) && ruta.find_first_of("\r\n") == std::string_view::npos;
    // A key is rewritten only when its value differs, and removed when its entry no longer holds a
    // long path. Without the removal, the next read would put an old path into an entry that had
    // since been emptied.
    if (larga && f.ReadString(SeccionHistoria, clave, "") != ruta) {
      f.WriteString(SeccionHistoria, clave, ruta);
      cambia = true;
    } else if (!larga && f.ValueExists(SeccionHistoria, clave)) {
      f.DeleteKey(SeccionHistoria, clave);
      cambia = true;
    }
  }
  if (!cambia) return true;
  // Reached only after a change: a section left with no keys is dropped before the INI is saved.
  if (f.SectionExists(SeccionHistoria) && f.ReadSection(SeccionHistoria).empty())
    f.EraseSection(SeccionHistoria);
  if (f.UpdateFile()) return true;
  error = f.Error();
  return false;
}

void LeerCampos(int modo, std::string_view datos, const fs::path& global = {}) {
  // Starts after the header, which the caller has checked along with the length. From here the
  // position is given only by the fields taken, so even a field that is not wanted must be
  // consumed with Tomar.
  Lector l(datos, OfsModelos);
  for (int i = 0; i < NumModelosCelda; ++i)
    LeerModeloCelda(ModelosCelda[ModeloDeArchivo(i)], l.Tomar(TamModeloArchivo));

  l.Campo(NombreRespaldo);
  const std::string_view respaldo = plat::TextoCampo(NombreRespaldo);
  // The backup copy goes beside the timetable: a name with a folder in it
  // is no backup name.
  if (respaldo.empty() || respaldo.find_first_of("/\\") != std::string_view::npos)
    Poner(NombreRespaldo, "RESPALDO");
  // NaN needs its own test because clamp returns it unchanged. A stored 0 becomes 1 minute and a
  // NaN becomes 10.
  const double intervalo = l.F64();
  IntervaloRespaldo = std::isnan(intervalo) ? 10.0 : std::clamp(intervalo, 1.0, 100000.0);

  // Days and hours must be at least 1, while the cuts and the daily limits may be 0. The call to
  // CalcularIntervalosDia follows once these values are in place, as it does in
  // ConfiguracionPorDefecto.
  Dentro(NumDias, l.U16(), 1, MaxDias);
  Dentro(NumHoras, l.U16(), 1, MaxHoras);
  for (int32_t& c : Cortes) Dentro(c, l.U16(), 0, MaxHoras);
  Dentro(MaxHorasDia, l.U16(), 0, MaxHoras);
  Dentro(MinHorasDia, l.U16(), 0, MaxHoras);
  CalcularIntervalosDia();
  for (int tipo : OrdenTiposElegidos) {
    const int32_t m = l.U16();
    // The file stores the kinds in the order 1, 2, 3, 5, 4, 6, so the fourth number read goes to
    // ModeloElegido[4]. A model number beyond those of its kind falls back to 0.
    ModeloElegido[tipo - 1] = m < ModelosPorTipo ? m : 0;
  }

  // A timetable's file carries the data folder and the language too, but their bytes are only
  // skipped, so opening a timetable does not change settings of the installation.
  if (modo == CONFIG_GLOBAL)
    l.Campo(DirDatos);
  else
    l.Tomar(sizeof DirDatos);
  // The timetable title comes first on disk although it is entry 3 in memory; ImagenConfiguracion
  // uses the same order.
  for (int i : {3, 0, 1, 2}) l.Campo(PalabrasImpresion[i]);
  if (modo == CONFIG_GLOBAL)
    l.Campo(NombreIdioma);
  else
    l.Tomar(sizeof NombreIdioma);
  // Runs in both modes, so a language already in memory is also replaced when it is not
  // acceptable.
  if (!IdiomaAceptable(plat::TextoCampo(NombreIdioma), DirPrograma)) Poner(NombreIdioma, "castellano");

  l.Campo(PlantillaElegida);
  for (auto& d : NombresDias) l.Campo(d);
  for (auto& marco : FranjasMarco)
    for (TFranjaMarco& f : marco) {
      l.Copiar(&f, sizeof f);
      SanearFranja(f);
    }
  for (auto& marco : TextosDiaHora)
    for (auto& dia : marco)
      for (auto& texto : dia) l.Campo(texto);

  TDatosFuente fuente;
  l.Copiar(&fuente, sizeof fuente);
  // The display font takes any colour, black included.
  FuenteGlobal.Color = fuente.Color;
  // The face name is Windows-1252 in the file and UTF-8 in memory. An empty name or a size out of
  // range leaves that part of the current font as it was, and unknown style bits are masked off.
  const std::string_view cara = plat::TextoCampo(fuente.Nombre, sizeof fuente.Nombre - 1);
  if (!cara.empty()) FuenteGlobal.Nombre = plat::Win1252AUtf8(cara);
  if (fuente.Tamano >= TamanoFuenteMin && fuente.Tamano <= TamanoFuenteMax)
    FuenteGlobal.Tamano = fuente.Tamano;
  FuenteGlobal.Estilo = fuente.Estilo & ESTILOS_FUENTE;

  ReorganizacionAutomatica = l.U16() ? 1 : 0;
  AnchoPanelInfo = l.U16();
  // One stored height fills both variables. The two bytes skipped next are the zero that
  // ImagenConfiguracion writes after it.
  AltoPanelSol = AltoPanelSolGuardado = l.U16();
  l.Tomar(2);
  for (int32_t& s : PosicionesSplitPlanti) s = l.U16();
  for (int32_t& p : PesosConfGen) p = l.U16();
  const std::string_view sincro = l.Tomar(2);
  // Only the first of the two bytes counts, and any non-zero value is taken as 1.
  EstadoSincro = !sincro.empty() && sincro[0] ? 1 : 0;

  if (modo != CONFIG_GLOBAL) return;
  for (auto& h : HistoriaArchivos) l.Campo(h, TamEntradaHistoria);
  // The long paths must be back in their entries before OrdenarHistoriaArchivos moves and clears
  // entries; afterwards the INI key numbers would no longer match. With no path given, as when
  // reading from bytes, this step is left out.
  if (!global.empty()) LeerHistoriaLarga(global);
  OrdenarHistoriaArchivos();
  if (DatosCorreo) {
    l.Copiar(DatosCorreo, TamCorreo);
    // The block was copied raw, so its last bytes are forced to zero to give the texts an end.
    // Without a DatosCorreo the block is still skipped, or EstiloElegido would be read from the
    // wrong place.
    for (auto& t : DatosCorreo->Textos) t[sizeof t - 1] = '\0';
    for (auto& d : DatosCorreo->Datos) d[sizeof d - 1] = '\0';
  } else {
    l.Tomar(TamCorreo);
  }
  EstiloElegido = l.U16();
}

}  // namespace

namespace {

// The settings file named `nombre` in `carpeta`, whatever the case of its
// name: when a case-sensitive disk holds more than one (n.CFG beside n.cfg),
// the one written last, which is the one every writer leaves alone.
fs::path ArchivoConfiguracion(const fs::path& carpeta, const std::string& nombre) {
  const std::vector<fs::path> hay = plat::BuscarArchivos(carpeta, nombre);
  // With no match the answer is still a path, so a writer can create the file there.
  if (hay.empty()) return plat::BuscarArchivo(carpeta, nombre);
  fs::path elegido = hay.front();
  std::error_code ec;
  // On an error last_write_time gives the smallest possible time, so a later candidate whose time
  // can be read replaces a first one whose time cannot. Equal times keep the earlier candidate.
  fs::file_time_type cuando = fs::last_write_time(elegido, ec);
  for (std::size_t i = 1; i < hay.size(); ++i) {
    const fs::file_time_type t = fs::last_write_time(hay[i], ec);
    if (!ec && t > cuando) {
      elegido = hay[i];
      cuando = t;
    }
  }
  return elegido;
}

}  // namespace

fs::path RutaConfiguracion(int modo, const fs::path& dirPrograma, std::string_view archivoDatos) {
  if (modo == CONFIG_GLOBAL) return ArchivoConfiguracion(dirPrograma, NombreConfigGlobal);
  const std::string carpeta = plat::CarpetaDe(archivoDatos);
  const std::string nombre = plat::NombreSinExtension(archivoDatos) + ".CFG";
  // A timetable given without a folder is looked up in the current one, since an empty path cannot
  // be searched.
  return ArchivoConfiguracion(carpeta.empty() ? fs::path(".") : fs::path(carpeta), nombre);
}

void QuitarOtrasConfiguraciones(const fs::path& ruta) {
  const fs::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : fs::path(".");
  std::error_code ec;
  // Deletes without a message and ignores errors, unlike ApartarOtrasConfiguraciones, so it must
  // not be used in a folder where users keep their own files.
  for (const fs::path& otra : plat::BuscarArchivos(carpeta, ruta.filename().string()))
    if (otra.filename() != ruta.filename() && !plat::ErrorDiscoSimulado(otra, plat::PasoEscritura::Crear))
      fs::remove(otra, ec);
}

void ApartarOtrasConfiguraciones(const fs::path& ruta) {
  const fs::path carpeta = ruta.has_parent_path() ? ruta.parent_path() : fs::path(".");
  for (const fs::path& otra : plat::BuscarArchivos(carpeta, ruta.filename().string())) {
    if (otra.filename() == ruta.filename()) continue;
    // It may be the user's own copy: set aside under a name no reader
    // takes, never deleted, and said.
    std::string causa;
    // An empty result means that the file could not be moved; `causa` then holds the reason shown
    // in the message. There is one message for each file found.
    const fs::path aparte = plat::ApartarArchivo(otra, ".anterior", &causa);
    const std::string a = plat::Utf8AWin1252(otra.string()), b = plat::Utf8AWin1252(ruta.string());
    const std::string texto =
        aparte.empty()
            ? plat::Formatear(Traducir("SConfigDobleQueda",
                                       "Junto a %s hay otro archivo de configuración, %s, que solo se "
                                       "distingue por sus mayúsculas. Se ha usado el primero; el otro no se "
                                       "ha podido apartar (%s) y sigue ahí."),
                              {b, a, plat::Utf8AWin1252(causa)})
            : plat::Formatear(Traducir("SConfigDobleApartada",
                                       "Junto a %s había otro archivo de configuración, %s, que solo se "
                                       "distinguía por sus mayúsculas. Se ha usado el primero; el otro se "
                                       "ha guardado como %s."),
                              {b, a, plat::Utf8AWin1252(aparte.string())});
    Mensaje(texto, TitulosMensaje[1], plat::MB_OK | plat::MB_ICONWARNING);
  }
}

void TextosPorDefecto() {
  Poner(PalabrasImpresion[0], "PROFESOR");
  Poner(PalabrasImpresion[1], "GRUPO");
  Poner(PalabrasImpresion[2], "AULA");
  Poner(PalabrasImpresion[3], "HORARIO");
  const char* dias[MaxDias] = {"LUNES",   "MARTES", "MIERCOLES", "JUEVES",
                               "VIERNES", "SABADO", "DOMINGO"};
  for (int d = 0; d < MaxDias; ++d) Poner(NombresDias[d], dias[d]);
}

void PeriodosPorDefecto() {
  char b[32];
  for (int f = 0; f < NumMarcos; ++f) {
    for (int p = 0; p < PosicionesDia; ++p) {
      // Even positions are whole hours and odd ones half hours. For p = 5, n is 3 and h is 2: the
      // label is "3½", the start 02:30 in framework 0 and 02:45 in framework 1, the duration 30,
      // and the text of the first day "1-3½". The byte BD is ½ in Windows-1252.
      const int n = p / 2 + 1, h = p / 2;
      const bool media = p % 2 != 0;
      TFranjaMarco& fr = FranjasMarco[f][p];
      std::memset(&fr, 0, sizeof fr);
      std::snprintf(b, sizeof b, "%d%s", n, media ? "\xBD" : "");
      plat::CopiarCampo(fr.Etiqueta, b);
      const int minutos = f == 0 ? (media ? 30 : 0) : (media ? 45 : 30);
      std::snprintf(b, sizeof b, "%02d:%02d", h, minutos);
      plat::CopiarCampo(fr.Inicio, b);
      fr.LongInicio = static_cast<uint8_t>(std::strlen(fr.Inicio));
      plat::CopiarCampo(fr.Duracion, media ? "30" : "60");
      fr.LongDuracion = 2;
      // Text, length and minutes describe the same moment and must be set together: "02:30" goes
      // with length 5 and 150 minutes.
      fr.InicioMin = h * 60 + minutos;
      fr.DuracionMin = media ? 30 : 60;
      for (int d = 0; d < MaxDias; ++d) {
        std::snprintf(b, sizeof b, "%d-%d%s", d + 1, n, media ? "\xBD" : "");
        Poner(TextosDiaHora[f][d][p], b);
      }
    }
  }
}

void ConfiguracionPorDefecto(int modo) {
  NumDias = 5;
  NumHoras = 6;
  for (int32_t& c : Cortes) c = 0;
  MaxHorasDia = 5;
  MinHorasDia = 2;
  CalcularIntervalosDia();
  EstadoSincro = 1;
  TextosPorDefecto();
  PeriodosPorDefecto();
  ReorganizacionAutomatica = 1;
  AnchoPanelInfo = 5;
  AltoPanelSol = AltoPanelSolGuardado = 5;
  PosicionesSplitPlanti[0] = 450;
  PosicionesSplitPlanti[1] = 540;
  std::copy(std::begin(PesosConfGenPorDefecto), std::end(PesosConfGenPorDefecto), PesosConfGen);
  TodosLosModelosPorDefecto();
  Poner(NombreRespaldo, "RESPALDO");
  IntervaloRespaldo = 10.0;
  // What follows belongs to the installation. Clearing it in mode 2 would wipe the recent files
  // and the data folder whenever a timetable's settings were reset.
  if (modo != CONFIG_GLOBAL) return;
  DirDatosPorDefecto();
  Poner(NombreIdioma, "Castellano");
  std::memset(HistoriaArchivos, 0, sizeof HistoriaArchivos);
}

bool LeerImagenConfiguracion(int modo, std::string_view datos) {
  if (modo != CONFIG_GLOBAL && modo != CONFIG_DATOS) return false;
  // Mode 1 loads the defaults before the bytes are checked, so a false answer leaves them loaded.
  // In mode 2 a false answer leaves the settings as they were.
  if (modo == CONFIG_GLOBAL) ConfiguracionPorDefecto(CONFIG_GLOBAL);
  if (!CabeceraConocida(datos) || datos.size() < TamanoModo(modo)) return false;
  LeerCampos(modo, datos);
  return true;
}

bool LeerPeriodosConfiguracion(std::string_view datos, TFranjaMarco (&franjas)[NumMarcos][PosicionesDia],
                               char (&textos)[NumMarcos][MaxDias][PosicionesDia][21], int32_t* horas) {
  if (!CabeceraConocida(datos) || datos.size() < TamConfigDatos) return false;
  // The week: backup name, interval, then days and hours as 16 bits.
  Lector semana(datos, OfsRespaldo + sizeof NombreRespaldo + 8);
  semana.U16();
  const int32_t h = semana.U16();
  if (horas) *horas = h >= 1 && h <= MaxHoras ? h : 0;
  // The 20 bytes are the week's 16-bit numbers (days, hours, cuts, daily maximum and minimum) and
  // the 12 are the six chosen models. The check below fails to compile if a field in between
  // changes size.
  constexpr std::size_t OfsFranjas = OfsRespaldo + sizeof NombreRespaldo + 8 + 20 + 12 + sizeof DirDatos +
                                     sizeof PalabrasImpresion + sizeof NombreIdioma + sizeof PlantillaElegida +
                                     sizeof NombresDias;
  static_assert(OfsFranjas == 94670);
  Lector l(datos, OfsFranjas);
  for (auto& marco : franjas)
    for (TFranjaMarco& f : marco) {
      // Reads into the caller's arrays, which are not touched unless the header and length were
      // accepted. The periods get the same limits as in LeerCampos.
      l.Copiar(&f, sizeof f);
      SanearFranja(f);
    }
  for (auto& marco : textos)
    for (auto& dia : marco)
      for (auto& texto : dia) l.Campo(texto);
  return true;
}

LecturaConfig LeerConfiguracion(int modo, const fs::path& ruta) {
  if (modo != CONFIG_GLOBAL && modo != CONFIG_DATOS) return LecturaConfig::SinArchivo;
  if (modo == CONFIG_GLOBAL) ConfiguracionPorDefecto(CONFIG_GLOBAL);
  std::error_code ec;
  if (!fs::is_regular_file(ruta, ec)) return LecturaConfig::SinArchivo;
  std::string datos;
  // At most the size of the mode is read. A file that cannot be opened or read counts as missing
  // and is not renamed, since its contents may be good.
  if (!LeerLimitado(ruta, TamanoModo(modo), datos)) return LecturaConfig::SinArchivo;
  if (!CabeceraConocida(datos) || datos.size() < TamanoModo(modo)) {
    // The file is moved before the defaults are loaded and the user is told, so a later save
    // writes a new file and does not replace the rejected one. If the move fails, the file stays
    // where it is.
    const fs::path destino = Apartar(ruta);
    ConfiguracionPorDefecto(modo);
    AvisarApartada(ruta, destino);
    return LecturaConfig::Apartada;
  }
  LeerCampos(modo, datos, ruta);
  return LecturaConfig::Leida;
}

std::string ImagenConfiguracion(int modo) {
  std::string s;
  s.reserve(TamanoModo(modo));
  Escritor e(s);
  e.Texto(Firma, TamCabecera);
  // SalvarModeloCelda appends to the same string that `e` writes to, so these calls must stay
  // between the header and the backup name.
  for (int i = 0; i < NumModelosCelda; ++i) SalvarModeloCelda(ModelosCelda[ModeloDeArchivo(i)], s);

  e.Campo(NombreRespaldo);
  e.F64(IntervaloRespaldo);
  e.I16(NumDias);
  e.I16(NumHoras);
  for (int32_t c : Cortes) e.I16(c);
  e.I16(MaxHorasDia);
  e.I16(MinHorasDia);
  for (int tipo : OrdenTiposElegidos) e.I16(ModeloElegido[tipo - 1]);
  // The data folder and the language are written in both modes, although the reader skips them in
  // a timetable's file, to keep the offsets of both images equal.
  e.Campo(DirDatos);
  for (int i : {3, 0, 1, 2}) e.Campo(PalabrasImpresion[i]);
  e.Campo(NombreIdioma);
  e.Campo(PlantillaElegida);
  for (const auto& d : NombresDias) e.Campo(d);
  for (const auto& marco : FranjasMarco)
    for (const TFranjaMarco& f : marco) e.Bytes(&f, sizeof f);
  for (const auto& marco : TextosDiaHora)
    for (const auto& dia : marco)
      for (const auto& texto : dia) e.Campo(texto);
  TDatosFuente fuente;
  DatosDeFuente(FuenteGlobal, fuente);
  e.Bytes(&fuente, sizeof fuente);
  e.I16(ReorganizacionAutomatica ? 1 : 0);
  e.I16(AnchoPanelInfo);
  e.I16(AltoPanelSol);
  e.I16(0);
  for (int32_t p : PosicionesSplitPlanti) e.I16(p);
  for (int32_t p : PesosConfGen) e.I16(p);
  const char sincro[2] = {static_cast<char>(EstadoSincro ? 1 : 0), 0};
  e.Bytes(sincro, 2);

  if (modo == CONFIG_GLOBAL) {
    for (const auto& h : HistoriaArchivos) {
      const std::string_view ruta = plat::TextoCampo(h);
      // A path of 260 bytes or more leaves zeros here; SalvarHistoriaLarga stores it whole.
      e.Texto(CabeEnEntrada(ruta) ? ruta : std::string_view(), TamEntradaHistoria);
    }
    if (DatosCorreo) {
      // The e-mail password never reaches the disk: its bytes go out empty.
      TDatosCorreo copia = *DatosCorreo;
      // Only the copy is cleared, so saving leaves the password in memory. Reading this image back
      // replaces the whole block and with it empties the password.
      std::memset(copia.Datos[6], 0, TamClaveCorreo);
      e.Bytes(&copia, TamCorreo);
    } else
      e.Ceros(TamCorreo);
    e.I16(EstiloElegido);
  }
  return s;
}

namespace {

// Offsets of the fields ConfiguracionDelUsuario leaves out.
constexpr std::size_t OfsDirDatos = 94276, OfsIdioma = 94441, OfsDias = 94523, OfsFranjas = 94670,
                      OfsPaneles = 110976, OfsSplitPlanti = 110982;
// These positions are written by hand, so the checks tie them to the sizes: seven day names of 21
// bytes lead from 94523 to 94670, and the periods end at 99150.
static_assert(OfsDias + MaxDias * 21 == OfsFranjas);
// InicioMin and DuracionMin must be adjacent because ConfiguracionDelUsuario blanks both with a
// single run of 8 bytes.
static_assert(offsetof(TFranjaMarco, DuracionMin) == offsetof(TFranjaMarco, InicioMin) + 4);
static_assert(OfsFranjas + NumMarcos * PosicionesDia * sizeof(TFranjaMarco) == 99150);

// Does not check the range; the caller makes sure that the string reaches the end of the field.
void Blanquear(std::string& s, std::size_t desde, std::size_t n) { std::fill_n(s.begin() + desde, n, '\0'); }

// A text field of `n` bytes at `desde` with zeros after its end.
void BlanquearTrasTexto(std::string& s, std::size_t desde, std::size_t n) {
  // The search may run into later fields, so a zero found outside this one is ignored and a field
  // filled to its last byte stays untouched.
  const std::size_t fin = s.find('\0', desde);
  if (fin != std::string::npos && fin < desde + n) Blanquear(s, fin, desde + n - fin);
}

}  // namespace

std::string ConfiguracionDelUsuario(std::string_view imagen) {
  // Cuts a global image down to the part both modes share. A shorter input is returned unblanked,
  // because the fixed offsets below would fall outside it.
  std::string s(imagen.substr(0, TamConfigDatos));
  if (s.size() < TamConfigDatos) return s;
  Blanquear(s, OfsDirDatos, sizeof DirDatos);
  Blanquear(s, OfsIdioma, sizeof NombreIdioma);
  Blanquear(s, OfsDias, MaxDias * 21);
  for (int k = 0; k < NumMarcos * PosicionesDia; ++k) {
    const std::size_t f = OfsFranjas + static_cast<std::size_t>(k) * sizeof(TFranjaMarco);
    BlanquearTrasTexto(s, f + offsetof(TFranjaMarco, Etiqueta), sizeof TFranjaMarco::Etiqueta);
    BlanquearTrasTexto(s, f + offsetof(TFranjaMarco, Texto), sizeof TFranjaMarco::Texto);
    BlanquearTrasTexto(s, f + offsetof(TFranjaMarco, Inicio), sizeof TFranjaMarco::Inicio);
    BlanquearTrasTexto(s, f + offsetof(TFranjaMarco, Duracion), sizeof TFranjaMarco::Duracion);
    Blanquear(s, f + offsetof(TFranjaMarco, InicioMin), 2 * sizeof(int32_t));
  }
  // Four bytes cover the panel width and height, and four more the two splitter positions. The
  // sizes on disk are 16-bit, not the 32-bit ones of the variables.
  Blanquear(s, OfsPaneles, 4);
  Blanquear(s, OfsSplitPlanti, 4);
  return s;
}

namespace {

// Writes the settings of the mode and, for the global file, the long recent
// paths beside it; on failure `fallido` is the file that was not written.
bool EscribirConfiguracion(int modo, const fs::path& ruta, std::string& causa, fs::path& fallido) {
  // Names the file of the step in progress before that step runs, so that a caller told of a
  // failure knows which of the two files it concerns.
  fallido = ruta;
  plat::EscrituraAtomica w(ruta);
  if (!(w.Abierta() && w.Escribir(ImagenConfiguracion(modo)) && w.Confirmar())) {
    causa = w.Causa();
    return false;
  }
  // Written whole: no older copy under another case of the name is left
  // for a reader to take instead.
  ApartarOtrasConfiguraciones(ruta);
  if (modo != CONFIG_GLOBAL) return true;
  fallido = RutaIniHistoria(ruta);
  // By now the settings file has been replaced. A failure here still answers false, although only
  // the long recent paths were not saved.
  return SalvarHistoriaLarga(ruta, causa);
}

}  // namespace

bool SalvarConfiguracion(int modo, const fs::path& ruta, std::string* causa) {
  if (modo != CONFIG_GLOBAL && modo != CONFIG_DATOS) return false;
  std::string error;
  fs::path fallido;
  if (EscribirConfiguracion(modo, ruta, error, fallido)) return true;
  // A failure in the INI is prefixed with its file name, since the caller knows only `ruta`. With
  // an invalid mode `causa` is left untouched.
  if (causa) *causa = fallido == ruta ? error : fallido.filename().string() + ": " + error;
  return false;
}

bool SalvarConfiguracion(int modo, const fs::path& ruta) {
  if (modo != CONFIG_GLOBAL && modo != CONFIG_DATOS) return false;
  std::string error;
  fs::path fallido;
  if (EscribirConfiguracion(modo, ruta, error, fallido)) return true;
  // Names the file that failed, which may be the INI and not the `ruta` that was passed.
  const std::string texto =
      plat::Formatear(Traducir("SErrorSalvarConfig",
                               "No se ha podido guardar el archivo de configuración %s (%s)."),
                      {plat::Utf8AWin1252(fallido.string()), plat::Utf8AWin1252(error)});
  Mensaje(texto, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
  return false;
}

void OrdenarHistoriaArchivos() {
  auto texto = [](int i) { return plat::TextoCampo(HistoriaArchivos[i]); };
  auto vaciar = [](int i) { std::memset(HistoriaArchivos[i], 0, sizeof HistoriaArchivos[i]); };
  // Entries equal to entry 5, ignoring case, are emptied first, so that the move below does not
  // list that file twice.
  for (int i = 0; i < 5; ++i)
    if (plat::CompararSinMayusculas(texto(i), texto(5)) == 0) vaciar(i);
  // Moves the entries one place down in rising order, so that each source is copied before it is
  // overwritten: A, B, C, D, E with F in entry 5 becomes B, C, D, E, F. An empty source is not
  // copied, and entry 5 itself does not change.
  for (int i = 0; i < 5; ++i)
    if (!texto(i + 1).empty())
      std::memcpy(HistoriaArchivos[i], HistoriaArchivos[i + 1], sizeof HistoriaArchivos[i]);
  // The move can leave the same path in two neighbouring entries. This pass keeps the lower one;
  // it compares exactly, case included.
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j)
      if (i != j && texto(j) == texto(i)) vaciar(j);
}

void AjustarPanelesConfiguracion(int anchoVentana, int altoVentana) {
  // In a window 1200 wide and 800 high, a stored width of 1500 becomes 700 and a height of 0
  // becomes 400. In one 400 wide the subtraction would give -100, so the width stops at 0. Sizes
  // already in range are kept, and the saved height then stays as it was.
  if (AnchoPanelInfo <= 0 || AnchoPanelInfo >= anchoVentana)
    AnchoPanelInfo = std::max(anchoVentana - 500, 0);
  if (AltoPanelSol <= 0 || AltoPanelSol >= altoVentana)
    AltoPanelSol = AltoPanelSolGuardado = std::max(altoVentana / 2, 0);
}
