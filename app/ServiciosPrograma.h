#pragma once
// The windows of the other subsystems, reached from the main window's
// commands: installed by the program at start-up and by the tests that drive
// the real main window, so both reach the same windows.
#include "dataentry/Datos.h"
#include "dialogs/AnadirBloquesQt.h"
#include "dialogs/AnadirGrupoQt.h"
#include "dialogs/ConfGenAv2Qt.h"
#include "dialogs/PlantillasQt.h"
#include "dialogs/ModifEstructHorarioQt.h"
#include "dialogs/paragenQt.h"
#include "exchange/AsistenteFundir.h"
#include "exchange/qt/Asistentes.h"
#include "exchange/qt/EnviarEmailQt.h"
#include "exchange/qt/NubeQt.h"
#include "exchange/qt/exportarVigilarmentoQt.h"
#include "generator/qt/generar.h"
#include "model/K.h"
#include "generator/qt/Incidencias.h"
#include "printing/Listas.h"
#include "printing/ListasE.h"
#include "printing/ConexEstruct.h"
#include "printing/ListasSesiones.h"
#include "printing/qt/ConfImp.h"
#include "printing/qt/SelecClip.h"
#include "printing/qt/SelecImprimir.h"
#include "shell/AsistenteEntrarDatos.h"
#include "shell/AsistenteGenerar.h"
#include "shell/Idioma.h"
#include "shell/Idioma2.h"
#include "shell/Main.h"
#include "shell/acercade.h"
#include "hosting/Marcos.h"
#include "storage/modulo.h"
#include "model/Regenerar.h"
#include "solutions/Informes.h"
#include "solutions/Quitadas.h"
#include "solutions/soluc.h"
#include "solutions/DistriConexQt.h"
#include "exchange/qt/SelecAsigQt.h"
#include "dataentry/ListasCuadrosQt.h"

// The table the generic list prints, chosen as the print command chose the
// report: the incidences window, the error list with the focus, the tab.
inline plat::dbase::TTable* TablaListaActual(TTablaLista& cual) {
  if (auto* f = dynamic_cast<TFormIncidencias*>(FormIncidencias); f && f->isActiveWindow()) {
    cual = TTablaLista::Incidencias;
    return &f->wwTableIncidencias;
  }
  if (!MarcoDatos || !DataMod) return nullptr;
  if (MarcoDatos->ErroresConFoco()) {
    cual = TTablaLista::Errores;
    return &DataMod->TablaErrores;
  }
  const std::string t = MarcoDatos->PestanaActiva();
  const struct {
    const char* pestana;
    TTablaLista cual;
    plat::dbase::TTable TDataMod::*tabla;
  } pestanas[] = {
      {"TabNomAsg", TTablaLista::NomAsg, &TDataMod::TablaNomAsg},
      {"TabAsig", TTablaLista::Asig, &TDataMod::TablaAsig},
      {"TabProfes", TTablaLista::Prof, &TDataMod::TablaProf},
      {"TabGrupos", TTablaLista::Grup, &TDataMod::TablaGrup},
      {"TabAulas", TTablaLista::Aula, &TDataMod::TablaAula},
      {"TabAsigProf", TTablaLista::AsigProf, &TDataMod::TablaAsigProf},
  };
  for (const auto& p : pestanas)
    if (t == p.pestana) {
      cual = p.cual;
      return &(DataMod->*p.tabla);
    }
  return nullptr;
}

inline void InstalarServiciosPrograma() {
  Servicios = TServiciosMain{};
  Servicios.ParaGen = [](TVentanaAnfitriona& m) { return MostrarParametrosGenerales(&m); };
  MostrarEstructuraHorario = MostrarModifEstructHorario;
  Servicios.CrearMarcoDatos = CrearMarcoDatos;
  Servicios.Generar = [](const char* modo) { Generar(modo); };
  Servicios.GeneradorAbierto = [] { return FormGenerar != nullptr; };
  Servicios.CrearMarcoSoluc = CrearMarcoSoluc;
  VentanaDistriConex = MostrarDistriConexEnDatos;
  // What a regeneration lost is listed in the removed-sessions window.
  SesionesQuitadasRegenerar = MostrarSesionesQuitadas;
  // The timetable tabs print the timetable or the overview they show.
  Servicios.Imprimir = [](TVentanaAnfitriona& m, int informe) {
    auto* marco = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
    if (!marco) return;
    if (informe == static_cast<int>(TInforme::Horario)) ImprimirHorario(DatosImpresion(*marco), &m);
    if (informe == static_cast<int>(TInforme::Horarios)) ImprimirHorarios(DatosImpresion(*marco), &m);
  };
  Servicios.Imprimir = [imprimirHorarios = Servicios.Imprimir](TVentanaAnfitriona& m, int informe) {
    if (informe != static_cast<int>(TInforme::Listas)) return imprimirHorarios(m, informe);
    TTablaLista cual{};
    if (plat::dbase::TTable* t = TablaListaActual(cual)) ImprimirLista(cual, *t);
  };
  // The preference count and the Pr/Gr/As cross table print what their tabs show.
  Servicios.Imprimir = [anterior = Servicios.Imprimir](TVentanaAnfitriona& m, int informe) {
    auto* marco = dynamic_cast<TMarcoDatos*>(MarcoDatos);
    if (informe == static_cast<int>(TInforme::Listasb)) {
      if (marco && marco->SGResPref) {
        const TRejillaLista rejilla = RejillaDeTabla(*marco->SGResPref);
        ImprimirListasb(&rejilla);
      }
      return;
    }
    if (informe == static_cast<int>(TInforme::Listasc)) {
      if (marco) ImprimirListasc(marco->CuadroPGA);
      return;
    }
    if (anterior) anterior(m, informe);
  };
  // The teacher figures and availability lists of the frame's other reports.
  Servicios.Imprimir = [anterior = Servicios.Imprimir](TVentanaAnfitriona& m, int informe) {
    if (informe != static_cast<int>(TInforme::ListasE)) return anterior(m, informe);
    TTablaListaE cual{};
    if (MarcoSoluc && DataMod && ListaEDePestana(MarcoSoluc->PestanaOtros(), cual))
      ImprimirListaE(cual, TablaListaE(*DataMod, cual));
  };
  // The connections and, after yes to the subjects question, the structure.
  Servicios.Imprimir = [anterior = Servicios.Imprimir](TVentanaAnfitriona& m, int informe) {
    if (informe == static_cast<int>(TInforme::ConexPrint)) {
      ImprimirConexiones();
    } else if (informe == static_cast<int>(TInforme::EstructPr)) {
      if (MarcoDatos) ImprimirEstructura(MarcoDatos->PestanaActiva());
    } else {
      anterior(m, informe);
    }
  };
  // The list reports ask the paper in their dialog.
  PreguntarPapelLista = PreguntarPapelConDialogo;
  // The cell layout dialog of the current solution frame.
  Servicios.Lanzadores["ConfigurarCelda"] = [](TVentanaAnfitriona&, QObject*) {
    if (MarcoSoluc) MarcoSoluc->ConfigurarCelda();
    return 0;
  };
  // Copiar: the timetables of the active tab to the clipboard.
  Servicios.Lanzadores["Portapapeles"] = [](TVentanaAnfitriona&, QObject*) {
    auto* marco = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
    if (!marco) return 0;
    const TMarcoImpresion d = DatosImpresion(*marco);
    if (d.Pestana >= HORARIO_PROF && d.Pestana <= HORARIO_AULA) CopiarHorarioPortapapeles(d, marco);
    if (d.Pestana >= HORARIO_PROFES && d.Pestana <= HORARIO_AULAS) CopiarHorariosPortapapeles(d, marco);
    return 0;
  };
  // Permute and swap of the current solution frame (its buttons call the frame).
  Servicios.Lanzadores["Permutar"] = [](TVentanaAnfitriona&, QObject* s) {
    if (MarcoSoluc) MarcoSoluc->MPermutarClick(s);
    return 0;
  };
  // The session editor and placing the unplaced list's current session,
  // both of the current solution frame.
  Servicios.Lanzadores["EditorSesion"] = [](TVentanaAnfitriona&, QObject* s) {
    if (!MarcoSoluc) return 0;
    if (MarcoSoluc->EnPestanaHorario())
      MarcoSoluc->MEditarClick(s);
    else
      MarcoSoluc->MEditar2Click(s);
    return 0;
  };
  Servicios.Lanzadores["ListaSinColocar"] = [](TVentanaAnfitriona&, QObject* s) {
    if (MarcoSoluc) MarcoSoluc->MPonerGenerarClick(s);
    return 0;
  };
  Servicios.Lanzadores["AsistenteFundir"] = [](TVentanaAnfitriona& m, QObject*) {
    return AbrirAsistenteFundirHorarios(m);
  };
  Servicios.ImprimeInforme = [](int informe) {
    return informe == static_cast<int>(TInforme::Horario) ||
           informe == static_cast<int>(TInforme::Horarios) ||
           informe == static_cast<int>(TInforme::Listas) ||
           informe == static_cast<int>(TInforme::Listasb) ||
           informe == static_cast<int>(TInforme::Listasc) ||
           informe == static_cast<int>(TInforme::ListasE) ||
           informe == static_cast<int>(TInforme::ConexPrint) ||
           informe == static_cast<int>(TInforme::EstructPr) ||
           informe == static_cast<int>(TInforme::Listasd);
  };
  // The weight sets of "Modificar configuraciones" in the generation window.
  MostrarConfGenAv2 = MostrarFormConfGenAv2;
  // The shell's own dialogs and wizards.
  Servicios.Lanzadores["AcercaDe"] = [](TVentanaAnfitriona& m, QObject*) { return MostrarAcercade(&m); };
  Servicios.Lanzadores["CambioTextos"] = [](TVentanaAnfitriona& m, QObject*) {
    return MostrarFormCambioIdioma(&m);
  };
  Servicios.Lanzadores["CambioIdioma"] = [](TVentanaAnfitriona& m, QObject*) {
    return MostrarFormCambioIdioma2(&m);
  };
  Servicios.Lanzadores["AsistenteEntrarDatos"] = [](TVentanaAnfitriona& m, QObject*) {
    return AbrirFormAsistenteEntrarDatos(&m);
  };
  Servicios.Lanzadores["AsistenteGenerar"] = [](TVentanaAnfitriona& m, QObject*) {
    return MostrarFormAsistenteGenerar(&m, m.TagAsistenteGenerar);
  };
  Servicios.Lanzadores["Exportar"] = MExportarClick;
  Servicios.Lanzadores["Importar"] = MImportardatosClick;
  Servicios.Lanzadores["Vigilarmento"] = MExportaraVigilarmentoClick;
  Servicios.Lanzadores["Nube"] = AbrirNube;
  Servicios.Lanzadores["EnviarEmail"] = MEnviarEmailClick;
  // The curriculum templates and the data frame's add-from-template buttons.
  Servicios.Lanzadores["Plantillas"] = [](TVentanaAnfitriona& m, QObject*) { return MostrarMarcoPlanti(&m); };
  VentanaAnadirProfes = MostrarFormAnadirProfes;
  VentanaAnadirGrupo = MostrarFormAnadirGrupo;
  VentanaAnadirAulas = MostrarFormAnadirAulas;
  // Horario por asignatura: the subject's timetable sheet and its report.
  Servicios.Lanzadores["HorarioAsignat"] = MHorarioAsignatClick;
  // The session lists print the report table their tab filled last.
  Servicios.Imprimir = [anterior = Servicios.Imprimir](TVentanaAnfitriona& m, int informe) {
    if (informe != static_cast<int>(TInforme::Listasd)) return anterior(m, informe);
    auto* marco = dynamic_cast<TMarcoSoluc*>(MarcoSoluc);
    const std::string nombre = marco ? marco->InformeActual : std::string();
    ImprimirListasd(nombre, marco && DataMod ? TablaInforme(*DataMod, nombre) : nullptr);
  };
}
