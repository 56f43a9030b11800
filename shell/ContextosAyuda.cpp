/*
 * Supplies one constant table from object names to help context numbers, for windows and for
 * controls with their own topic.
 */
#include "shell/ContextosAyuda.h"

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. Being const, it is searched with find or at, and a name that is absent needs handling by
// the caller. Keys are case-sensitive and must match the object names exactly. Several keys may
// share a number, as the session windows do with 4024, but a repeated key would keep its first
// number. The data-entry wizard has its own numbers in PasosEntrarDatos, and they can differ:
// TabDepart is 1036 there and 6014 here.
const std::map<std::string, int>& ContextosAyuda() {
  static const std::map<std::string, int> tabla = {
      // The data frame and its tabs.
      {"MarcoDatos", 1030},
      {"MarcoDatos/PageControl", 1032},
      {"MarcoDatos/TabNomAsg", 1032},
      {"MarcoDatos/TabProfes", 1033},
      {"MarcoDatos/TabGrupos", 1034},
      {"MarcoDatos/TabAulas", 1035},
      {"MarcoDatos/TabDepart", 6014},
      {"MarcoDatos/TabPGA", 1037},
      {"MarcoDatos/TabAsig", 1038},
      {"MarcoDatos/TabAsigProf", 1039},
      {"MarcoDatos/TabConex", 4011},
      {"MarcoDatos/DGConex", 4011},
      {"MarcoDatos/TabResPref", 1041},
      {"MarcoDatos/TabComent", 1042},
      {"MarcoDatos/TabConcierto", 6205},
      // The data dialogs.
      {"FormParaGen", 1031},
      {"FormPref", 1036},
      {"FormPrefAsist", 6054},
      {"FormAnadirAulas", 4001},
      {"FormAnadirProfes", 4005},
      {"FormBuscar", 1027},
      // Generation and hand changes.
      {"FormGenerar", 1043},
      {"FormGenerar/TreeCondiciones", 1112},
      {"FormGenerar/TrackBarPotencia", 1113},
      {"FormGenerar/CBGenAvanzada", 1110},
      {"FormConfGenAv2", 1110},
      {"FormVerCambios", 1065},
      {"FormIntercambiar", 1116},
      {"FormIntercambiar/PageControl", 1029},
      {"FormPermutar", 1068},
      // The solution frame and the windows that work on its sessions.
      {"MarcoSoluc", 4024},
      {"FormEditarSesion1", 4024},
      {"FormInfoSesion", 4024},
      {"FormBuscarSesion", 4024},
      {"FormQuitadas", 4024},
      // Files, exchange and utilities.
      {"FormEstados", 1014},
      {"FormAsistenteFundirHorarios", 10004},
      {"FormAsistenteImportarDatos", 10048},
      {"FormAsistenteExportar", 10050},
      {"FormExportarVigilarmento", 6074},
      {"FormEnviarEmail", 6175},
      {"FormSelecAsig", 6003},
      {"FormNube", 6125},
      {"FormConfImp", 4002},
      {"FormSelecImprimir", 4002},
      {"FormRespaldo", 4008},
      {"FormCambioIdioma2", 4006},
      {"FormCambioIdioma", 4007},
      {"MarcoPlanti", 4020},
  };
  return tabla;
}
