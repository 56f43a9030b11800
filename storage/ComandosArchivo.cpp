#include "storage/ComandosArchivo.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "model/K.h"
#include "model/NumeroHorario.h"
#include "model/NumerarSinComprobaciones.h"
#include "model/Organizar.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/AjusteSemana.h"
#include "storage/Archivo.h"
#include "storage/Configuracion.h"
#include "storage/Principal.h"
#include "storage/SolucionAntigua.h"

namespace fs = std::filesystem;

namespace {

template <std::size_t N>
void Poner(char (&campo)[N], std::string_view texto) {
  std::memset(campo, 0, N);
  plat::CopiarCampo(campo, texto);
}

// The folder of a path without its trailing separator; a folder too long
// for DirDatos leaves it as it was rather than cut.
void PonerDirDatosDe(std::string_view ruta) {
  std::string carpeta = plat::CarpetaDe(ruta);
  while (carpeta.size() > 1 && carpeta.back() == '/') carpeta.pop_back();
  if (carpeta.size() < sizeof DirDatos) Poner(DirDatos, carpeta);
}

bool ExtensionDat(std::string_view ruta) {
  return plat::CompararSinMayusculas(plat::ExtensionDe(ruta), ".DAT") == 0;
}

void AvisarExtension() {
  std::string t = Traducir("SExtension", "La extensión debe ser ");
  t += " 'DAT'";
  Mensaje(t, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
}

std::string DescripcionArchivos() {
  return plat::Win1252AUtf8(Traducir("SArchiDatos", "Archivos de datos de Talvex"));
}

// What follows a successful open, as both open commands do it.
void DespuesDeAbrir(TVentanaPrincipal& v) {
  v.AbrirMarcoDatos(0);
  if (VersionArchivo >= 'H')
    v.NuevoMarcoSoluciones();
  else
    v.AbrirSolucionSeparada();
  if (!SolucionCargada) NuevaSolucClick(v);
  v.PonerTitulo();
}

template <class T>
std::vector<T> Copia(const T* p, int32_t n, int32_t capacidad) {
  if (!p) return {};
  return std::vector<T>(p, p + std::clamp(n, 0, capacidad));
}

// Every option and count the records below come with.
int32_t* const EnterosApartados[] = {
    &NumDias, &NumHoras, &Cortes[0], &Cortes[1], &Cortes[2], &Cortes[3], &Cortes[4], &Cortes[5],
    &MaxHorasDia, &MinHorasDia, &MediasHoras, &SesionesEnMitad, &UsarPrGrAs, &UsarProfIndet,
    &UsarAulaIndet, &UsarAulasAlter, &UsarConexFlex, &UsarMacrosPref, &UsarMarcos,
    &UsarNombresAsig, &UsarConcierto, &NoNuevosNombres, &NumNomAsig, &NumGrupos, &NumProfes,
    &NumAulas, &NumLineas, &NumAsigProf, &NumLineasDepart, &NumConciertos, &NumTextosLibres};
constexpr int NumEnterosApartados = sizeof EnterosApartados / sizeof EnterosApartados[0];

// The open timetable as it stood before a new one was begun, put back when
// the new one's parameters are cancelled. Its file image rebuilds the
// solution with its grids and the connections; the records are then put
// back as they were, since reading a file tidies some of them (a blank
// department, a free record, the options the data ask for). Beside them
// what no file holds: the undo history, the free texts in the records it
// names, the settings a new timetable sets, the file's names and flags.
class THorarioApartado {
 public:
  THorarioApartado()
      : cargado_(DatosCargados),
        solucionCargada_(SolucionCargada),
        datosModificados_(DatosModificados),
        solucionModificada_(SolucionModificada),
        sesionesAlDia_(SesionesAlDia),
        hayErrores_(HayErrores),
        reorganizacion_(ReorganizacionAutomatica),
        sincro_(EstadoSincro),
        version_(VersionArchivo),
        numeroHorario_(NumeroHorario),
        archivo_(ArchivoDatos),
        salvado_(ArchivoSalvado),
        imagenSalvada_(ImagenSalvada),
        configSalvada_(ConfigSalvada),
        huella_(HuellaSalvada) {
    std::memcpy(dirDatos_, DirDatos, sizeof dirDatos_);
    std::memcpy(cabecera_, CabeceraArchivo, sizeof cabecera_);
    std::memcpy(palabras_, PalabrasImpresion, sizeof palabras_);
    std::memcpy(dias_, NombresDias, sizeof dias_);
    std::memcpy(franjas_, FranjasMarco, sizeof franjas_);
    std::memcpy(textosDiaHora_, TextosDiaHora, sizeof textosDiaHora_);
    if (!cargado_) return;
    imagen_ = ImagenArchivoDatos();
    for (int i = 0; i < NumEnterosApartados; ++i) enteros_[i] = *EnterosApartados[i];
    nomAsig_ = Copia(NomAsig, NumNomAsig, MaxNomAsig);
    grupos_ = Copia(Grupos, NumGrupos, MaxGrupos);
    profes_ = Copia(Profes, NumProfes, MaxProfes);
    aulas_ = Copia(Aulas, NumAulas, MaxAulas);
    lineas_ = Copia(LineasAsig, NumLineas, MaxLineas);
    asigProf_ = Copia(FilasAsigProf, MaxAsigProf, MaxAsigProf);
    depart_ = Copia(LineasDepart, MaxLineasDepart, MaxLineasDepart);
    conciertos_ = Copia(Conciertos, MaxConciertos, MaxConciertos);
    comentarios_ = Copia(Comentarios, MaxComentarios, MaxComentarios);
    textos_ = Copia(TextosLibres, MaxTextosLibres, MaxTextosLibres);
    if (HistoriaDeshacer) historia_ = *HistoriaDeshacer;
  }

  // False when the image did not read back: the new timetable then stands,
  // with its defaults.
  bool Devolver() const {
    // The periods first: reading the image derives from them.
    std::memcpy(PalabrasImpresion, palabras_, sizeof palabras_);
    std::memcpy(NombresDias, dias_, sizeof dias_);
    std::memcpy(FranjasMarco, franjas_, sizeof franjas_);
    std::memcpy(TextosDiaHora, textosDiaHora_, sizeof textosDiaHora_);
    if (cargado_) {
      if (!CargarImagenArchivoDatos(imagen_)) {
        TextosPorDefecto();
        PeriodosPorDefecto();
        return false;
      }
      for (int i = 0; i < NumEnterosApartados; ++i) *EnterosApartados[i] = enteros_[i];
      CalcularIntervalosDia();
      std::copy(nomAsig_.begin(), nomAsig_.end(), NomAsig);
      std::copy(grupos_.begin(), grupos_.end(), Grupos);
      std::copy(profes_.begin(), profes_.end(), Profes);
      std::copy(aulas_.begin(), aulas_.end(), Aulas);
      std::copy(lineas_.begin(), lineas_.end(), LineasAsig);
      std::copy(asigProf_.begin(), asigProf_.end(), FilasAsigProf);
      std::copy(depart_.begin(), depart_.end(), LineasDepart);
      std::copy(conciertos_.begin(), conciertos_.end(), Conciertos);
      std::copy(comentarios_.begin(), comentarios_.end(), Comentarios);
      std::copy(textos_.begin(), textos_.end(), TextosLibres);
      if (HistoriaDeshacer) {
        *HistoriaDeshacer = historia_;
        plat::ui().BotonesDeshacer(historia_.Posicion >= 1,
                                   historia_.Posicion >= 0 &&
                                       historia_.Posicion < historia_.SiguientePaso - 1);
      }
    }
    ReorganizacionAutomatica = reorganizacion_;
    EstadoSincro = sincro_;
    std::memcpy(CabeceraArchivo, cabecera_, sizeof cabecera_);
    VersionArchivo = version_;
    // The same timetable again, not another one.
    NumeroHorario = numeroHorario_;
    ArchivoDatos = archivo_;
    ArchivoSalvado = salvado_;
    ImagenSalvada = imagenSalvada_;
    ConfigSalvada = configSalvada_;
    HuellaSalvada = huella_;
    std::memcpy(DirDatos, dirDatos_, sizeof dirDatos_);
    DatosCargados = cargado_;
    SolucionCargada = solucionCargada_;
    DatosModificados = datosModificados_;
    SolucionModificada = solucionModificada_;
    SesionesAlDia = sesionesAlDia_;
    HayErrores = hayErrores_;
    ClavesPendientes = 1;
    return true;
  }

  bool Cargado() const { return cargado_ != 0; }

 private:
  int32_t cargado_, solucionCargada_, datosModificados_, solucionModificada_, sesionesAlDia_,
      hayErrores_, reorganizacion_, sincro_;
  char version_;
  uint32_t numeroHorario_;
  std::string archivo_, salvado_, imagenSalvada_, configSalvada_, imagen_;
  THuellaArchivo huella_;
  char dirDatos_[sizeof DirDatos];
  char cabecera_[sizeof CabeceraArchivo];
  char palabras_[sizeof PalabrasImpresion / sizeof PalabrasImpresion[0]]
                [sizeof PalabrasImpresion[0]];
  char dias_[MaxDias][sizeof NombresDias[0]];
  TFranjaMarco franjas_[NumMarcos][PosicionesDia];
  char textosDiaHora_[NumMarcos][MaxDias][PosicionesDia][sizeof TextosDiaHora[0][0][0]];
  int32_t enteros_[NumEnterosApartados] = {};
  std::vector<TNomAsig> nomAsig_;
  std::vector<TEntidad> grupos_, profes_, aulas_;
  std::vector<TLineaAsig> lineas_;
  std::vector<TAsigProf> asigProf_;
  std::vector<TLineaDepart> depart_;
  std::vector<TConcierto> conciertos_;
  std::vector<TComentario> comentarios_;
  std::vector<TTextoLibre> textos_;
  THistoriaDeshacer historia_{};
};

}  // namespace

void CerrarYReiniciar(TVentanaPrincipal& v) {
  MarcoDatosListo = 0;
  v.CerrarVentanas();
  MarcoDatosListo = 1;
  v.ReiniciarTablas();
}

bool FileNew(TVentanaPrincipal& v) {
  if (!PreguntarSalvarModificado(v)) return false;
  // Until the new timetable's parameters are accepted the model is half
  // reset: no autosave over the backup meanwhile.
  const TReiniciando reiniciando;
  if (VolcarEdicionesPendientes) VolcarEdicionesPendientes();
  const THorarioApartado anterior;
  Poner(CabeceraArchivo, FirmaArchivoDatos);
  VersionArchivo = VersionArchivoActual;
  CerrarYReiniciar(v);
  const std::string carpeta = LeerRutaIni();
  ArchivoDatos = (fs::path(carpeta) / "anonimo.dat").string();
  ArchivoSalvado.clear();
  PonerDirDatosDe(ArchivoDatos);
  HayErrores = 0;
  InicializarDatos();
  InicializarSolucion(1);

  NumDias = 5;
  NumHoras = 6;
  for (int32_t& c : Cortes) c = 0;
  MaxHorasDia = 5;
  MinHorasDia = 2;
  MediasHoras = UsarPrGrAs = UsarProfIndet = UsarAulaIndet = UsarAulasAlter = UsarConexFlex =
      UsarMacrosPref = NoNuevosNombres = UsarMarcos = UsarNombresAsig = UsarConcierto = 0;
  CalcularIntervalosDia();
  EstadoSincro = 1;
  TextosPorDefecto();
  PeriodosPorDefecto();
  // A school day for the new week.
  AjustarPeriodosASemana(0, false);
  ReorganizacionAutomatica = 1;
  SolucionCargada = 0;

  std::optional<int> r = v.MostrarParaGen();
  while (r && *r == 3) r = v.MostrarParaGen();
  // Cancelled: the new timetable is given up and the open one comes back
  // with its windows, as an open brings them.
  if (r && *r != 1 && anterior.Devolver()) {
    v.ConfiguracionLeida();
    if (anterior.Cargado()) {
      v.AbrirMarcoDatos(0);
      v.NuevoMarcoSoluciones();
    }
    v.PonerTitulo();
    if (anterior.Cargado()) v.EnfocarMarcoDatos();
    return false;
  }

  // The layout models show the whole of the new week (those of the
  // timetable left stay as they were until it is given up).
  AjustarModelosASemana(0);
  DatosCargados = 1;
  SolucionCargada = 0;
  SolucionModificada = 0;
  SesionesAlDia = 0;
  DatosModificados = 0;
  ClavesPendientes = 1;
  // Nothing on disk yet: the settings it begins with are the ones to
  // tell a change from.
  TomarConfiguracionSalvada();
  Mensaje(Traducir("SHabilDatos",
                   "Se ha habilitado espacio para un nuevo conjunto de datos. Su nombre es "
                   "'ANONIMO.DAT'"),
          TitulosMensaje[2], plat::MB_OK | plat::MB_ICONWARNING);
  v.ConfiguracionLeida();
  v.AbrirMarcoDatos(0);
  v.NuevoMarcoSoluciones();
  v.DeshabilitarDeshacer();
  v.PonerTitulo();
  v.PanelesNuevoHorario();
  return true;
}

int AbrirHorario(TVentanaPrincipal& v, const std::string& ruta, bool escribirIni) {
  if (!ExtensionDat(ruta)) {
    AvisarExtension();
    return 0;
  }
  // The reader checks the whole file before it calls back; only then are
  // the windows closed and the tables reset.
  const TReiniciando reiniciando;
  const int leido = LeerArchivoDatos(ruta, [&v] { CerrarYReiniciar(v); });
  if (!leido) return 0;
  v.ConfiguracionLeida();
  PonerDirDatosDe(ArchivoDatos);
  if (escribirIni) EscribirRutaIni(plat::TextoCampo(DirDatos));
  DespuesDeAbrir(v);
  TomarImagenSalvada();
  return 1;
}

void MAbrirSolClick(TVentanaPrincipal& v) {
  v.CerrarMarcosSoluc();
  const std::string nombre = plat::NombreSinExtension(ArchivoDatos);
  const std::string descripcion =
      plat::Win1252AUtf8(Traducir("SArchiSoluc", "Archivos de soluciones de Talvex"));
  // The extension's letters in either case: Linux tells IES.R01 from ies.r01.
  const std::string ruta =
      v.DialogoAbrir(std::string(plat::TextoCampo(DirDatos)), descripcion, nombre + ".[Rr]??");
  if (ruta.empty()) return;
  const std::string error = ComprobarNombreSolucion(ruta, ArchivoDatos);
  if (!error.empty()) {
    Mensaje(error, TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  if (LeerSolucionAntigua(ruta)) v.NuevoMarcoSoluciones();
}

void FileOpen(TVentanaPrincipal& v) {
  if (!PreguntarSalvarModificado(v)) return;
  const std::string ruta = v.DialogoAbrir(LeerRutaIni(), DescripcionArchivos(), "*.dat");
  if (ruta.empty()) return;
  if (AbrirHorario(v, ruta, true)) {
    v.DeshabilitarDeshacer();
    v.EnfocarMarcoDatos();
  }
}

void MHistClick(TVentanaPrincipal& v, std::string ruta) {
  if (!PreguntarSalvarModificado(v)) return;
  if (!ruta.empty() && ruta.front() == '&') ruta.erase(0, 1);
  if (AbrirHorario(v, ruta, false)) v.EnfocarMarcoDatos();
}

namespace {

// The data written with the timetable as it stood: said once, after the
// save, naming what was saved.
void AvisarSalvadoSinPonerAlDia(const std::string& archivo) {
  Mensaje(plat::Formatear(Traducir("SSalvadoConErrores",
                                   "Se han salvado los datos en %s tal como están, con el horario "
                                   "como estaba: los datos tienen errores (están en la lista de "
                                   "errores) y el horario no se puede poner al día con ellos. Se "
                                   "pondrá al día cuando, corregidos, lleguen al horario."),
                          {plat::Utf8AWin1252(archivo)}),
          TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
}

// Whether the timetable was read from `destino` or saved to it here.
bool ArchivoDelHorario(const std::string& destino) {
  if (ArchivoSalvado.empty()) return false;
  std::error_code ec;
  return ArchivoSalvado == destino || fs::equivalent(ArchivoSalvado, destino, ec);
}

// The file written by something else since it was read or saved here, or a
// file there that this timetable never came from nor went to (an unnamed
// merge saved over an earlier one's anonimo.dat): Sí writes over it, No
// saves under another name, Cancelar writes nothing; Enter answers No.
// 1 go on and write, 0 nothing more to do; `salvado` tells whether the
// other name was written.
int PreguntarSiCambiado(TVentanaPrincipal& v, const std::string& destino, bool& salvado) {
  salvado = false;
  std::error_code ec;
  const bool ajeno = CambiadoEnDisco(destino);
  if (!ajeno && (ArchivoDelHorario(destino) || !fs::exists(destino, ec))) return 1;
  // The language files write the line break as backslash and n; the
  // message buffer turns it into one.
  if (ajeno)
    Traducir("SCambiadoEnDisco",
             "El archivo %s ha cambiado en el disco desde que se abrió o se salvó aquí: otro "
             "programa, u otra copia de este, lo ha escrito. Si se sobrescribe, lo que ese otro haya "
             "guardado en él se pierde.\\n¿Sobrescribirlo? Sí: sobrescribirlo; No: salvar el horario "
             "con otro nombre; Cancelar: no salvar.");
  else
    Traducir("SYaExisteOtro",
             "Ya hay un archivo %s, y este horario no se ha abierto de él ni se ha salvado en él. Si "
             "se sobrescribe, lo que guarda se pierde.\\n¿Sobrescribirlo? Sí: sobrescribirlo; No: "
             "salvar el horario con otro nombre; Cancelar: no salvar.");
  const int r = Mensaje(plat::Formatear(BufferMensaje, {plat::Utf8AWin1252(destino)}), TitulosMensaje[1],
                        plat::MB_YESNOCANCEL | plat::MB_ICONWARNING | plat::MB_DEFBUTTON2);
  if (r == plat::IDYES) return 1;
  if (r == plat::IDNO) salvado = MSalvarDatosComoClick(v);
  return 0;
}

// `como`: the name chosen in the save dialog, which asked before replacing
// a file; it becomes the current file once written.
int Salvar(TVentanaPrincipal& v, std::string_view ruta, bool como = false) {
  const std::string destino = ruta.empty() ? ArchivoDatos : std::string(ruta);
  // The name is questioned before the file it would replace.
  if (!como && !PreguntarSalvarAnonimo(destino)) return 0;
  if (bool salvado = false; !como && !PreguntarSiCambiado(v, destino, salvado))
    return salvado ? 1 : 0;
  const TDatosAlSalvar datos =
      DatosAlHorarioAntesDeSalvar ? DatosAlHorarioAntesDeSalvar() : TDatosAlSalvar::AlDia;
  if (datos == TDatosAlSalvar::NoSalvar) return 0;
  // Under a chosen name the anonimo question is the write's own.
  const int escrito = como ? SalvarArchivoDatosComo(destino) : SalvarArchivoDatos(ruta, false);
  if (escrito && datos == TDatosAlSalvar::ConErrores)
    AvisarSalvadoSinPonerAlDia(destino);
  return escrito;
}

}  // namespace

int SalvarHorarioDelUsuario(TVentanaPrincipal& v, std::string_view ruta) { return Salvar(v, ruta); }

bool MSalvarDatosClick(TVentanaPrincipal& v) {
  // With no timetable in memory there is nothing of the user's to write.
  if (!DatosCargados) return false;
  if (plat::CompararSinMayusculas(NombreArchivoActual(), "ANONIMO") == 0) return MSalvarDatosComoClick(v);
  return SalvarHorarioDelUsuario(v) != 0;
}

bool MSalvarDatosComoClick(TVentanaPrincipal& v) {
  if (!DatosCargados) return false;
  std::string descripcion =
      plat::Win1252AUtf8(Traducir("SArchiDatos", "Archivos de datos de Talvex "));
  descripcion += " (" + plat::NombreSinExtension(ArchivoDatos) + ".dat)";
  const std::string elegido = v.DialogoSalvar(std::string(plat::TextoCampo(DirDatos)), descripcion,
                                              "*.dat", ArchivoDatos);
  if (elegido.empty()) return false;
  const fs::path komAnterior = RutaComentariosCompanero(ArchivoDatos);
  char dirAnterior[sizeof DirDatos];
  std::memcpy(dirAnterior, DirDatos, sizeof DirDatos);

  // The name chosen stands when it ends in .dat in any case: the dialog
  // asked before overwriting exactly that file. It becomes the current
  // file, in the caption and the recent files, only once it is written;
  // the settings written with it name its folder.
  const std::string nuevo = ExtensionDat(elegido) ? elegido : plat::CambiarExtension(elegido, ".DAT");
  PonerDirDatosDe(nuevo);
  if (!Salvar(v, nuevo, true)) {
    // Nothing was written: the timetable still belongs to its previous file.
    std::memcpy(DirDatos, dirAnterior, sizeof DirDatos);
    v.PonerTitulo();
    return false;
  }
  EscribirRutaIni(plat::TextoCampo(DirDatos));
  std::error_code ec;
  if (komAnterior != RutaComentariosCompanero(ArchivoDatos) && fs::is_regular_file(komAnterior, ec))
    fs::remove(komAnterior, ec);
  v.PonerTitulo();
  return true;
}

void NuevaSolucClick(TVentanaPrincipal& v) {
  if (DatosModificados || SolucionModificada) {
    if (Mensaje(TextoArchivoModificado(), TitulosMensaje[1],
                plat::MB_YESNO | plat::MB_ICONQUESTION) == plat::IDYES)
      SalvarHorarioDelUsuario(v);
  }
  if (Mensaje(Traducir("SSolucEliminada", "La solución actual será eliminada. ¿Continuar?"),
              TitulosMensaje[1], plat::MB_YESNO | plat::MB_ICONQUESTION) != plat::IDYES)
    return;
  MarcoDatosListo = 0;
  v.CerrarMarcosSoluc();
  MarcoDatosListo = 1;
  InicializarSolucion(1);
  PreguntarComprobaciones = 0;
  if (!FuncionNumerar()) {
    v.AbrirMarcoDatos(0);
    return;
  }
  if (!Apilar()) return;
  PreguntarComprobaciones = 1;
  SolucionCargada = 1;
  SesionesAlDia = 0;
  SolucionModificada = 0;
  ClavesPendientes = 1;
  v.PonerTitulo();
  v.NuevoMarcoSoluciones();
}

void MParametrosGeneralesClick(TVentanaPrincipal& v) {
  const int32_t dias = NumDias, horas = NumHoras;
  std::optional<int> r = v.MostrarParaGen();
  while (r && *r == 3) r = v.MostrarParaGen();
  // A refused OK keeps what it stored, a new week among it: the windows
  // laid out on the old week are rebuilt all the same.
  const bool otraSemana = NumDias != dias || NumHoras != horas;
  if (!otraSemana && (!r || *r != 1)) return;
  CerrarYReiniciar(v);
  v.NuevoMarcoSoluciones();
}
