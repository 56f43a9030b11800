/*
 * Holds, as plain data, the rows for the window's two menu bars and its tool bar, with the small
 * queries that go with them. A row refers to its command and to the service it needs by text
 * alone, so the tables depend on no window or dialog. The form looks the handler name up among its
 * own functions, and ServicioDisponible tells whether the service is installed. NecesitaBarraDatos
 * and PartesHint work on the handler and hint texts of the rows. The tables are built once, on
 * first use, while EntradasHistoria reads the global HistoriaArchivos afresh at each call.
 */
#include "shell/Menus.h"

#include "platform/text/Texto.h"
#include "storage/Configuracion.h"

namespace {

// Services that dialogs and commands of other parts of the program bring.
constexpr const char* kNube = "Nube";
// From here on the value of each constant is a key compared letter by letter with the set of
// installed services. A changed spelling raises no error at compile time: the rows that use it
// simply count as not installed until the installing side uses the same text.
constexpr const char* kEntrarDatos = "AsistenteEntrarDatos";
constexpr const char* kFundir = "AsistenteFundir";
constexpr const char* kImportar = "Importar";
// Gates MExportar, which also starts with its own state off. Installing this service is therefore
// not enough to enable the item.
constexpr const char* kExportar = "Exportar";
constexpr const char* kCambioIdioma = "CambioIdioma";
constexpr const char* kCambioTextos = "CambioTextos";
constexpr const char* kPlantillas = "Plantillas";
constexpr const char* kAcercaDe = "AcercaDe";
// Used by a row of the data menu alone; the start menu has no generating commands.
constexpr const char* kAsistenteGenerar = "AsistenteGenerar";
constexpr const char* kHorarioAsignat = "HorarioAsignat";
constexpr const char* kVigilarmento = "Vigilarmento";
constexpr const char* kEnviarEmail = "EnviarEmail";
// Gates only the button that copies timetables, SpeedButtonCopiaClip. Cut, copy and paste of lines
// do not depend on it: they go by kLineasPortapapeles below.
constexpr const char* kPortapapeles = "Portapapeles";
// The line commands come with the data frame.
constexpr const char* kLineasPortapapeles = servicio::MarcoDatos;
// These constants all hold the same service name as kDatos, yet stay separate so that one command
// can be moved to a service of its own by changing one line. Changing kFiltro, for example,
// affects the menu item MFiltro and the button SpeedButtonFiltro together, and leaves searching
// and cutting as they are.
constexpr const char* kRecuperarLinea = servicio::MarcoDatos;
constexpr const char* kReplicarLinea = servicio::MarcoDatos;
constexpr const char* kFiltro = servicio::MarcoDatos;
constexpr const char* kEnviarDepart = servicio::MarcoDatos;
constexpr const char* kBuscar = servicio::MarcoDatos;
// Commands the solution frames bring: the program installs their services
// with the frame (app/ServiciosPrograma.h).
constexpr const char* kEditorSesion = "EditorSesion";
// Needed by MPonerActual, which takes its session from the list of those not placed. Its
// neighbours in the same submenu ask for kGenerar instead, so the entries of one submenu can
// differ in availability.
constexpr const char* kListaSinColocar = "ListaSinColocar";
// Shared by two buttons, SpeedButtonPermutar and SpeedButtonIntercambiar, which therefore become
// available together.
constexpr const char* kPermutar = "Permutar";
constexpr const char* kConfigurarCelda = "ConfigurarCelda";
// Short names for the services declared in namespace servicio. Taking the value from there, not
// repeating the text, keeps these rows in step with the other code that uses the same
// declarations.
constexpr const char* kDatos = servicio::MarcoDatos;
constexpr const char* kSoluc = servicio::MarcoSoluc;
constexpr const char* kGenerar = servicio::Generar;
constexpr const char* kParaGen = servicio::ParaGen;
constexpr const char* kImprimir = servicio::Imprimir;

}  // namespace

// The menu bar with no data commands. The leading number of a row is its depth: 0 heads a menu, 1
// is an entry and 2 an entry of a submenu, so a row belongs to the nearest row above it with a
// smaller depth, and order matters. MHist01 to MHist05, for example, hang from MHistoria0; a depth
// 1 row put between them would cut the submenu short. Rows with the text "-" are separators and
// have neither handler nor service. An empty service means the command needs none.
const std::vector<TItemMenu>& ItemsMenuInicio() {
  static const std::vector<TItemMenu> items = {
      {0, "MArchivos0", "&Archivos", "", 1004, "", "", ""},
      {1, "MNuevosdatos0", "&Nuevo horario", "", 1005, "Habilita espacio para un nuevo horario.",
       "FileNew", ""},
      {1, "MAbrirDatos0", "&Abrir horario...", "", 1006, "Carga un horario existente.", "FileOpen",
       ""},
      {1, "MAbrirhorariodesdelanube0", "Abrir horario desde la nube...", "", 6125,
       "Carga un horario desde la nube", "MAbrirhorariodesdelanube0Click", kNube},
      {1, "MHistoria0", "Historia", "", 6001, "", "", ""},
      {2, "MHist01", "1", "", 6001, "", "MHistClick", ""},
      {2, "MHist02", "2", "", 6001, "", "MHistClick", ""},
      {2, "MHist03", "3", "", 6001, "", "MHistClick", ""},
      {2, "MHist04", "4", "", 6001, "", "MHistClick", ""},
      {2, "MHist05", "5", "", 6001, "", "MHistClick", ""},
      {1, "MAsistentes1", "Asistentes", "", 10002, "", "", ""},
      {2, "MAsistenteEntrarDatos1", "Entrada de datos", "", 10003, "Organiza la entrada de datos",
       "MAsistenteEntrarDatos1Click", kEntrarDatos},
      {2, "MAsistenteCombinarHorarios1", "Combinar horarios", "", 10004,
       "Combina dos horarios en uno", "MAsistenteCombinarHorarios1Click", kFundir},
      {1, "N5", "-", "", 0, "", "", ""},
      {1, "MImprimir0", "&Imprimir", "", 4002, "Imprime contenido de ventana actual.", "FilePrint",
       kImprimir},
      {1, "N4", "-", "", 0, "", "", ""},
      {1, "MImportarDatos0", "Importar horarios", "", 10048,
       "Importa horarios desde programas de gestión de centros.", "MImportardatosClick",
       kImportar},
      {1, "N7", "-", "", 0, "", "", ""},
      {1, "MSalir", "Sa&lir", "", 1017, "Salir del programa", "FileExit", ""},
      {0, "MUtilidades0", "&Utilidades", "", 1075, "", "", ""},
      {1, "MFuente0", "&Fuente", "", 1075, "Cambia fuentes de letra", "MFuenteClick", ""},
      {1, "MCopiaSeguridad0", "Copia de &Seguridad", "", 1075, "", "MCopiaSeguridadClick",
       ""},
      {1, "MCambioIdioma0", "Cambio de &idioma", "", 1075, "", "MCambioIdiomaClick",
       kCambioIdioma},
      {1, "MCambioTextosImpHorarios0", "Cambio de textos en impresión de &horarios", "", 0, "",
       "MCambioTextosImpHorariosClick", kCambioTextos},
      {1, "MConfigurarplantillas0", "&Configurar plantillas", "", 0, "",
       "MConfigurarplantillas0Click", kPlantillas},
      {0, "MAyuda0", "A&yuda", "", 1077, "", "", ""},
      {1, "MContenidos0", "&Contenidos", "", 0, "Ventana de contenidos de la ayuda", "HelpContents",
       ""},
      {1, "MComoUsarAyuda0", "Como usar la ayuda", "", 0, "Como usar la ayuda del sistema",
       "HelpHowToUse", ""},
      {1, "N3", "-", "", 1077, "", "", ""},
      {1, "MAcercaDe0", "&Acerca de...", "", 1077, "Información acerca del programa", "HelpAbout",
       kAcercaDe},
  };
  // The vector is built at the first call and lives until the program ends, so callers may keep
  // the reference or pointers to its rows. Being const, it can't record whether an item is
  // enabled; the window keeps that in its own maps.
  return items;
}

// The menu bar with the data and solution commands. No item name here repeats one of
// ItemsMenuInicio (MSalir1 against MSalir, MAsistentes2 against MAsistentes1), because the window
// finds items by name alone, whichever bar they are in. Handler names, on the other hand, are
// shared freely: FileNew serves both bars and a button. The final false on MMarcoSoluciones and
// MExportar is their own starting state, off until a solution frame exists, whatever their service
// says. Shortcuts must stay distinct within this table; note that Ctrl+S deletes a line here, so a
// shortcut for saving needs another key.
const std::vector<TItemMenu>& ItemsMenuDatos() {
  static const std::vector<TItemMenu> items = {
      {0, "MArchivos", "&Archivos", "", 1004, "", "", ""},
      {1, "MNuevosDatos", "&Nuevo horario", "", 1005, "Habilita espacio para un nuevo horario.",
       "FileNew", ""},
      {1, "MAbrirDatos", "&Abrir horario...", "", 1006, "Carga un horario existente.", "FileOpen",
       ""},
      {1, "MAbrirhorariodesdelanube", "Abrir horario desde la nube...", "", 6125,
       "Abrir horario desde la nube", "MAbrirhorariodesdelanubeClick", kNube},
      {1, "MHistoria", "Historia", "", 6001, "", "", ""},
      {2, "MHist1", "1", "", 6001, "", "MHistClick", ""},
      {2, "MHist2", "2", "", 6001, "", "MHistClick", ""},
      {2, "MHist3", "3", "", 6001, "", "MHistClick", ""},
      {2, "MHist4", "4", "", 6001, "", "MHistClick", ""},
      {2, "MHist5", "5", "", 6001, "", "MHistClick", ""},
      {1, "MSalvarDatos", "&Salvar horario", "", 1007, "Salva horario actual", "MSalvarDatosClick",
       ""},
      {1, "MSalvarDatosComo", "Salvar horario &como...", "", 1008,
       "Salva horario actual en otro archivo.", "MSalvarDatosComoClick", ""},
      {1, "MSalvarhorarioenlanube", "Salvar horario en la nube...", "", 6135,
       "Salvar horario en la nube", "MSalvarhorarioenlanubeClick", kNube},
      {1, "MAsistentes2", "Asistentes", "", 10002, "", "", ""},
      {2, "MAsistenteEntrarDatos2", "Entrada de datos", "", 10003, "",
       "MAsistenteEntrarDatos2Click", kEntrarDatos},
      {2, "MAsistenteCombinarHorarios2", "Combinar horarios", "", 10004, "",
       "MAsistenteCombinarHorarios2Click", kFundir},
      {1, "menuItem6", "-", "", 0, "", "", ""},
      {1, "MNuevaSol", "N&ueva Solución", "", 1009, "Habilita espacio para una nueva solución.",
       "NuevaSolucClick", kDatos},
      {1, "menuItem11", "-", "", 0, "", "", ""},
      {1, "MSalvarestadoactual", "Salvar &estado actual", "", 1013, "",
       "MSalvarestadoactualClick", ""},
      {1, "MRecuperarEstadosAnteriores", "Recuperar es&tados anteriores", "", 1014, "",
       "MRecuperarEstadosAnterioresClick", ""},
      {1, "N6", "-", "", 0, "", "", ""},
      {1, "MImprimir", "&Imprimir", "", 4002, "Imprime contenido de ventana actual.", "FilePrint",
       kImprimir},
      {1, "N8", "-", "", 0, "", "", ""},
      {1, "MImportarDatos", "Importar horarios", "", 10048, "", "MImportardatosClick", kImportar},
      {1, "menuItem14", "-", "", 0, "", "", ""},
      {1, "MSalir1", "Sa&lir", "", 1017, "Salir del programa", "FileExit", ""},
      {0, "MEditar", "&Editar", "", 1020, "", "", ""},
      {1, "MCortar", "Cor&tar", "Ctrl+X", 1021, "Cortar", "EditCut", kLineasPortapapeles},
      {1, "MCopiar", "&Copiar", "Ctrl+C", 1022, "Copiar", "EditCopy", kLineasPortapapeles},
      {1, "MPegar", "&Pegar", "Ctrl+V", 1023, "Pegar", "EditPaste", kLineasPortapapeles},
      {1, "MBorrar", "&Borrar", "Ctrl+Del", 1024, "Borrar", "MBorrarClick", kLineasPortapapeles},
      {1, "MInsertar", "&Inserta línea", "Ins", 0, "Insertar línea", "MInsertarClick", kDatos},
      {1, "MSuprimirLinea", "&Suprimir línea", "Ctrl+S", 1025, "Suprimir línea",
       "MSuprimirLineaClick", kDatos},
      {1, "MRecuperarLinea", "&Recuperar línea", "Ctrl+R", 1026, "", "MRecuperarLineaClick", kRecuperarLinea},
      {1, "MDuplicarLinea", "Duplicar línea", "", 6044, "", "MDuplicarLineaClick", kDatos},
      {1, "MReplicarLinea", "Replicar línea", "", 0, "", "", ""},
      {2, "MReplicarLineaProfes", "Replicar línea en todos los profesores", "", 0, "",
       "MReplicarLineaProfesClick", kReplicarLinea},
      {2, "MReplicarLineaGrupos", "Replicar línea en todos los grupos", "", 0, "",
       "MReplicarLineaGruposClick", kReplicarLinea},
      {1, "MFiltro", "&Filtro", "Ctrl+F", 1028, "Fitrar asignaturas", "MFiltroClick", kFiltro},
      {1, "MBuscar", "B&uscar", "Ctrl+U", 1027, "Buscar y/o reemplazar", "MBuscarClick", kBuscar},
      {1, "MEnviaraDepart", "&Enviar selección a Departamentos", "", 0, "", "MEnviaraDepartClick",
       kEnviarDepart},
      {0, "MDatos", "&Datos", "", 1030, "", "", ""},
      {1, "MParametrosGenerales", "&Parámetros generales", "", 1031,
       "Parámetros generales del horario", "MParametrosGeneralesClick", kParaGen},
      {1, "MMarcoDatos", "&Datos", "", 1030, "Marco de datos", "MMarcoDatosClick", ""},
      {0, "MGenerar", "&Generar", "", 1043, "", "MGenerarClick", ""},
      {1, "MAsistenteGenerar", "Asistente", "", 10044, "", "MAsistenteGenerarClick",
       kAsistenteGenerar},
      {1, "MPoner", "&Poner", "", 1045, "Poner sesiones no colocadas", "", ""},
      {2, "MPonerTodas", "&Todas las sesiones", "", 1044, "Construye una solución desde el principio",
       "MPonerTodasClick", kGenerar},
      {2, "MPonerNoColocadas", "Sesiones &no colocadas", "", 1045,
       "Construye solución respetando sesiones colocadas", "MPonerNoColocadasClick", kGenerar},
      {2, "MPonerEditada", "Sesión &editada", "", 1046, "Coloca la sesión editada",
       "MPonerEditadaClick", kGenerar},
      {2, "MPonerActual", "Sesión &actual (de lista de no colocadas)", "", 1001,
       "Pone la sesión actual de la lista de no colocadas", "MPonerActualClick", kListaSinColocar},
      {2, "MPonerAsigMarcadas", "Asignaturas marcadas.", "", 6185, "", "MPonerAsigMarcadasClick",
       kGenerar},
      {1, "MMover", "&Mover", "", 1047, "Mover sesiones ya colocadas", "", ""},
      {2, "MMoverNoCondic", "Sesiones que no cumplen las &condiciones", "", 6002,
       "Mueve sesiones que no cumplen condiciones", "MMoverNoCondicClick", kGenerar},
      {2, "MMoverMarcadas", "Sesiones &marcadas", "", 1048, "Mueve las sesiones marcadas",
       "MMoverMarcadasClick", kGenerar},
      {2, "MMoverEditada", "Sesión &editada", "", 1049, "Mueve la sesión editada",
       "MMoverEditadaClick", kGenerar},
      {2, "MMoverActual", "Sesión &actual", "", 1019, "Mueve sesión actual", "MMoverActualClick",
       kSoluc},
      {1, "MReorganizarSistema", "&Reorganizar sistema", "", 1050,
       "Reconstruye la solución sin incompatibilidades", "MReorganizarSistemaClick", kDatos},
      {1, "MReorganizarAutomat", "Reorganizar a&utomáticamente", "", 3333, "",
       "MReorganizarAutomatClick", ""},
      {0, "MSoluciones", "&Soluciones", "", 1051, "", "", ""},
      {1, "MMarcoSoluciones", "Nuevo marco de &Soluciones", "", 4024, "Marco de soluciones",
       "MMarcoSolucionesClick", kSoluc, false},
      {1, "N2", "-", "", 0, "", "", ""},
      {1, "MExportar", "&Exportar", "", 10050, "Exporta datos y soluciones a archivos dbase",
       "MExportarClick", kExportar, false},
      {1, "MHorarioAsignat", "Horario por asignatura", "", 0, "", "MHorarioAsignatClick",
       kHorarioAsignat},
      {1, "MExportaraVigilarmento", "Exportar a &Vigilarmento", "", 6074, "",
       "MExportaraVigilarmentoClick", kVigilarmento},
      {1, "MEnviarEmail", "Enviar email", "", 0, "", "MEnviarEmailClick", kEnviarEmail},
      {0, "MUtilidades", "&Utilidades", "", 1075, "", "", ""},
      {1, "MFuente", "&Fuente", "", 1075, "Cambia fuentes de letra", "MFuenteClick", ""},
      {1, "MCopiaSeguridad", "&Copia de Seguridad", "", 4008, "", "MCopiaSeguridadClick",
       ""},
      {1, "MCambioIdioma", "Cambio de &idioma", "", 4006, "", "MCambioIdiomaClick", kCambioIdioma},
      {1, "MCambioTextosImpHorarios", "Cambio de textos en impresión de &horarios", "", 4007, "",
       "MCambioTextosImpHorariosClick", kCambioTextos},
      {1, "MConfigurarPlantillas", "Configurar &plantillas", "", 4020, "",
       "MConfigurarplantillas0Click", kPlantillas},
      {0, "MAyuda", "A&yuda", "", 1077, "", "", ""},
      {1, "MContenidos", "&Contenidos", "", 4020, "Ventana de contenidos de la ayuda",
       "HelpContents", ""},
      {1, "MComoUsar", "Co&mo usar la ayuda", "", 4020, "Como usar la ayuda del sistema",
       "HelpHowToUse", ""},
      {1, "menuItem30", "-", "", 0, "", "", ""},
      {1, "MAcercaDe", "&Acerca de...", "", 1077, "Información acerca del programa", "HelpAbout",
       kAcercaDe},
  };
  return items;
}

// Each row gives the panel that holds the button, the button's name, its hint, the handler and the
// service. The rows of one panel stand together. The hints carry two texts split by a bar, the
// form that PartesHint takes apart. SBLayout1 to SBLayout3 share LayoutClick, which has only its
// sender to tell them apart, so their names matter to the command. A button and a menu item for
// the same command, such as SpeedButtonPega and MPegar, should name the same handler and service,
// or one could be enabled without the other.
const std::vector<TBotonBarra>& BotonesBarra() {
  static const std::vector<TBotonBarra> botones = {
      {"PanelSBAbrir", "SpeedButton4", "Nuevo horario|Nuevo horario", "FileNew", ""},
      {"PanelSBAbrir", "SpeedButton8", "Abrir horario|Abrir horario", "FileOpen", ""},
      {"PanelSBGuardar", "SpeedButton3", "Salvar horario|Salvar horario", "MSalvarDatosClick", ""},
      {"PanelSBGuardar", "SpeedButton5", "Solución nueva|Solución nueva", "NuevaSolucClick", kDatos},
      {"PanelSBGuardar", "SpeedButton9", "Imprimir|Imprimir", "FilePrint", kImprimir},
      {"PanelSBGuardar", "SBLayout1", "Ver Datos y Solución|Ver Datos y Solución", "LayoutClick",
       ""},
      {"PanelSBGuardar", "SBLayout2", "Ver solo Datos|Ver solo Datos", "LayoutClick", ""},
      {"PanelSBGuardar", "SBLayout3", "Ver solo Solución|Ver solo Solución", "LayoutClick", ""},
      {"PanelSBDatos", "SpeedButtonCorta", "Cortar|Cortar", "EditCut", kLineasPortapapeles},
      {"PanelSBDatos", "SpeedButtonCopia", "Copiar|Copiar", "EditCopy", kLineasPortapapeles},
      {"PanelSBDatos", "SpeedButtonPega", "Pegar|Pegar", "EditPaste", kLineasPortapapeles},
      {"PanelSBDatos", "SpeedButtonBusca", "Buscar|Buscar y/o reemplazar", "MBuscarClick", kBuscar},
      {"PanelSBDatos", "SpeedButtonFiltro", "Filtrar|Filtrar", "MFiltroClick", kFiltro},
      {"PanelSBSoluc", "SpeedButtonCopiar", "Copiar sesión|Copiar", "SpeedButtonCopiarClick",
       kSoluc},
      {"PanelSBSoluc", "SpeedButtonQuitar", "Quitar sesión (cortar)|Quitar(cortar)|",
       "SpeedButtonQuitarClick", kSoluc},
      {"PanelSBSoluc", "SpeedButtonPoner", "Poner sesión(Pegar)|Poner(Pegar)",
       "SpeedButtonPonerClick", kSoluc},
      {"PanelSBSoluc", "SpeedButtonConfCelda", "Configurar celda|Configurar celda",
       "ConfigurarceldaClick", kConfigurarCelda},
      {"PanelSBSoluc", "SpeedButtonUndo", "Deshacer|Deshacer", "SpeedButtonUndoClick", kSoluc},
      {"PanelSBSoluc", "SpeedButtonRedo", "Rehacer|Rehacer", "SpeedButtonRedoClick", kSoluc},
      {"PanelSBSoluc", "SpeedButtonEditar", "Editar sesión|Editar", "SpeedButtonEditarClick",
       kEditorSesion},
      {"PanelSBSoluc", "SpeedButtonFijar", "Fijar sesión|Fijar sesión", "SpeedButtonFijarClick",
       kSoluc},
      {"PanelSBSoluc", "SpeedButtonfijartodo", "Fijar todo|Fijar todo",
       "SpeedButtonfijartodoClick", kSoluc},
      {"PanelSBSoluc", "SpeedButtonFijarhorario", "Fijar horario completo|Fijar horario completo",
       "SpeedButtonFijarhorarioClick", kSoluc},
      {"PanelSBSoluc", "SpeedButtonMarcar", "Marcar sesión|Marcar", "SpeedButtonMarcarClick",
       kSoluc},
      {"PanelSBSoluc", "SpeedButtonMarcartodo", "Marcar todo|Marcar todo",
       "SpeedButtonMarcartodoClick", kSoluc},
      {"PanelSBSoluc", "SpeedButtonPermutar", "Permutar|Permutar", "SpeedButtonPermutarClick",
       kPermutar},
      {"PanelSBSoluc", "SpeedButtonIntercambiar", "Intercambiar|Intercambiar",
       "SpeedButtonIntercambiarClick", kPermutar},
      {"PanelSBSoluc", "SpeedButtonCopiaClip",
       "Copiar|Copiar horarios en el prortapapeles de Windows", "SpeedButtonCopiaClipClick",
       kPortapapeles},
  };
  return botones;
}

// Asks by handler and not by item name, so one entry covers a menu item and its button alike:
// "EditCut" answers for both MCortar and SpeedButtonCorta. A handler renamed in the tables has to
// be renamed in this list too, or its command stops being tied to the data bar.
bool NecesitaBarraDatos(std::string_view manejador) {
  // Having the service servicio::MarcoDatos does not put a command in this list. The two
  // MReplicarLinea handlers, MReorganizarSistemaClick and NuevaSolucClick use that service and are
  // left out, so they don't depend on the bar.
  static constexpr std::string_view conBarra[] = {
      "EditCut",        "EditCopy",     "EditPaste",          "MBorrarClick",
      "MInsertarClick", "MFiltroClick", "MSuprimirLineaClick", "MRecuperarLineaClick",
      "MBuscarClick",   "MEnviaraDepartClick", "MDuplicarLineaClick"};
  for (std::string_view m : conBarra)
    if (m == manejador) return true;
  // An empty handler, as on submenu heads and separators, also ends here.
  return false;
}

// True for a row that needs no service, whatever is installed. With only "Importar" installed, ""
// gives true, "Importar" true and "Nube" false.
bool ServicioDisponible(std::string_view servicio, const std::set<std::string>& instalados) {
  // The empty test comes first, so rows without a service skip the search. The key is copied to a
  // std::string because a set with the default ordering can't be searched by string_view.
  return servicio.empty() || instalados.count(std::string(servicio)) > 0;
}

// Splits a hint into the text before the first bar and the status text after it. "Buscar|Buscar
// y/o reemplazar" gives "Buscar" and "Buscar y/o reemplazar".
TPartesHint PartesHint(std::string_view hint) {
  const auto p = hint.find('|');
  // Without a bar, as in the hints of the menu tables, the whole text serves as both parts; an
  // empty hint gives two empty parts.
  if (p == std::string_view::npos) return {std::string(hint), std::string(hint)};
  // A bar in last place is no problem: for "Copiar|" p is 6 and the length 7, and substr at
  // exactly the length returns an empty view where a larger position would throw.
  std::string_view estado = hint.substr(p + 1);
  // "Quitar(cortar)|" keeps its own trailing bar: the status text is the
  // part up to the next bar.
  if (const auto q = estado.find('|'); q != std::string_view::npos) estado = estado.substr(0, q);
  // Both parts are copied into strings here, since the views still point into the caller's text.
  return {std::string(hint.substr(0, p)), std::string(estado)};
}

// Lists the recent files for the history submenus, from slot 4 down to slot 0 and without the
// empty ones. With "a" in slot 0, "c" in slot 2 and the rest empty, the result is "c", "a". A
// position in the result is therefore not a slot number and can't be used to index
// HistoriaArchivos.
std::vector<std::string> EntradasHistoria() {
  std::vector<std::string> r;
  // The index has to be signed: the loop ends when e reaches -1, which an unsigned type never
  // would. The range matches the five MHist rows of each menu, so more slots would need more rows
  // there.
  for (int e = 4; e >= 0; --e) {
    const std::string_view h = plat::TextoCampo(HistoriaArchivos[e]);
    // Stores a copy, so the list stays valid after the slots are rewritten.
    if (!h.empty()) r.push_back(std::string(h));
  }
  // Holds from none to five names; the caller has to allow for menu rows left without a file.
  return r;
}
