#include "exchange/ComandoImportar.h"

#include <cstring>
#include <system_error>

#include "exchange/Convertidor.h"
#include "exchange/TablasIntercambio.h"
#include "model/K.h"
#include "model/NumerarSinComprobaciones.h"
#include "model/Organizar.h"
#include "platform/files/Archivos.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Configuracion.h"
#include "storage/Principal.h"

namespace intercambio {

namespace {

void Avisar(const std::string& utf8) {
  Mensaje(plat::Utf8AWin1252(utf8), TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
}

// The current timetable file when it is a file of the user's on disk.
std::string ArchivoSalvadoEnDisco() {
  std::error_code ec;
  if (ArchivoDatos.empty() || !fs::is_regular_file(ArchivoDatos, ec)) return {};
  if (plat::CompararSinMayusculas(plat::NombreDe(ArchivoDatos), "anonimo.dat") == 0) return {};
  return ArchivoDatos;
}

void ParaGen(TVentanaPrincipal& v) {
  while (const std::optional<int> r = v.MostrarParaGen())
    if (*r != 3) break;
}

void Cargada() {
  DatosCargados = 1;
  SolucionCargada = 0;
  SolucionModificada = 0;
  DatosModificados = 0;
  ClavesPendientes = 1;
}

// Yes saves; a save that did not happen stops the command.
bool SalvarAntes(TVentanaPrincipal& v) {
  if (!HorarioModificado()) return true;
  const int r = Mensaje(TextoArchivoModificado(), TitulosMensaje[1],
                        plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
  if (r == plat::IDCANCEL) return false;
  if (r != plat::IDYES) return true;
  MSalvarDatosClick(v);
  return !HorarioModificado();
}

}  // namespace

int RutinaDeItem(int item) { return item == 1 || item == 2 ? item : 0; }

void ComprobarItem(const fs::path& dir, int item) {
  switch (RutinaDeItem(item)) {
    case 1:
      return ComprobarAntiguas(dir);
    case 2:
      return ComprobarGrupos(dir);
    default:
      return ComprobarGestion(dir);
  }
}

int ImportarHorarios(TVentanaPrincipal& v, const std::function<int()>& asistente,
                     TResumenImportar* resumen) {
  if (!SalvarAntes(v)) return 0;
  // The wizard and its converter run first: a cancel or a converter that
  // gave nothing leaves the timetable on screen as it was.
  const int item = asistente ? asistente() : -1;
  if (item < 0) return 0;
  if (!ImportarSinConvertidor(item) && item != 6 && LeerTransformado(DirPrograma) < 1) return 0;
  const int rutina = RutinaDeItem(item);
  try {
    ComprobarItem(DirPrograma, item);
    if (!HayQueImportar(DirPrograma, rutina)) {
      // Nothing to import: the timetable on screen stays as it is.
      Mensaje(plat::Formatear(Traducir("SNadaQueImportar",
                                       "No hay nada que importar: ninguna tabla de la carpeta %s "
                                       "tiene filas. El horario abierto no se ha cambiado."),
                              {plat::Utf8AWin1252(CarpetaDeImportacion(DirPrograma, rutina)
                                                      .string())}),
              TitulosMensaje[0], plat::MB_OK | plat::MB_ICONWARNING);
      return 0;
    }
  } catch (const EDatabaseError& e) {
    Avisar(e.what());
    return 0;
  }
  // The file on screen, to come back to when the import fails half way.
  const std::string anterior = ArchivoSalvadoEnDisco();

  std::memset(CabeceraArchivo, 0, sizeof CabeceraArchivo);
  plat::CopiarCampo(CabeceraArchivo, FirmaArchivoDatos);
  VersionArchivo = 'V';
  CerrarYReiniciar(v);
  {
    const std::string carpeta = LeerRutaIni();
    ArchivoDatos = (fs::path(carpeta) / "anonimo.dat").string();
    ArchivoSalvado.clear();
    if (carpeta.size() < sizeof DirDatos) {
      std::memset(DirDatos, 0, sizeof DirDatos);
      plat::CopiarCampo(DirDatos, carpeta);
    }
  }
  HayErrores = 0;
  InicializarDatos();
  NoNuevosNombres = 1;

  TResumenImportar r;
  const std::string importando = Traducir("SImportando", "Importando");
  InicializarSolucion(1);
  MediasHoras = 0;
  // The timetable that was open is gone: the parameters take the week of
  // the tables as typed, their days and hours not locked by its solution.
  SolucionCargada = 0;
  try {
    if (rutina != 0) ParaGen(v);
    Cargada();
    v.PonerTitulo();
    plat::ui().TextoEstado(0, plat::Win1252AUtf8(importando));
    plat::CursorEspera espera;
    if (rutina == 1)
      ImportarAntiguas(DirPrograma, r);
    else if (rutina == 2)
      ImportarGrupos(DirPrograma, r);
    else
      ImportarGestion(DirPrograma, r);
  } catch (const EDatabaseError& e) {
    plat::ui().TextoEstado(0, "");
    // Tables half written are no import: they are reset, and the timetable
    // that was on screen comes back when it is on disk.
    Avisar(plat::Win1252AUtf8(Traducir("SImportacionFallida",
                                       "La importación no se ha completado y no se ha "
                                       "importado nada:")) +
           "\n" + e.what());
    v.ReiniciarTablas();
    InicializarDatos();
    InicializarSolucion(1);
    DatosCargados = SolucionCargada = DatosModificados = SolucionModificada = 0;
    NoNuevosNombres = 0;
    if (!anterior.empty()) AbrirHorario(v, anterior, false);
    return 0;
  }
  plat::ui().TextoEstado(0, "");
  if (rutina == 0) {
    if (r.dosMarcos)
      Mensaje(Traducir("SDosMarcos",
                       "Sus datos importados pertenecen a 2 marcos horarios distintos. Indique "
                       "para cada Grupo el marco al que pertenece."),
              TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
    ParaGen(v);
  }
  CalcularIntervalosDia();

  InicializarSolucion(1);
  Cargada();
  SolucionCargada = 1;
  v.ConfiguracionLeida();
  v.AbrirMarcoDatos(1);
  DatosModificados = 1;
  v.PonerTitulo();
  v.PanelesNuevoHorario();
  v.EnfocarMarcoDatos();
  InicializarSolucion(0);
  // The checks' question is not asked of an import: its errors go to the list.
  PreguntarComprobaciones = 0;
  if (FuncionNumerar() && Apilar()) {
    v.NuevoMarcoSoluciones();
    PreguntarComprobaciones = 1;
  }
  v.DeshabilitarDeshacer();
  // The import reads the data of the tables of Import, not the solution
  // table beside them (the program's own export writes the day and hour of
  // every lesson there): a timetable that was placed comes back unplaced,
  // and the user hears it.
  if (rutina == 1) {
    int32_t sesiones = 0;
    for (int32_t i = 0; i <= UltimaSesion && i < MaxSesiones; ++i)
      if (Sesiones[i].Linea >= 0 && Sesiones[i].Linea < MaxLineas) ++sesiones;
    if (sesiones > 0)
      Mensaje(plat::Formatear(
                  Traducir("SImportadasSinHoras",
                           "Importación terminada: %s sesiones, todas sin colocar. Esta importación "
                           "lee de las tablas de la carpeta %s los datos del horario y no lee la "
                           "hora de cada sesión, aunque la tabla de la solución (soluc) la traiga. "
                           "Colóquelas generando el horario o a mano."),
                  {std::to_string(sesiones),
                   plat::Utf8AWin1252(CarpetaDeImportacion(DirPrograma, rutina).string())}),
              TitulosMensaje[2], plat::MB_OK | plat::MB_ICONINFORMATION);
  }
  if (resumen) *resumen = r;
  return 1;
}

}  // namespace intercambio
