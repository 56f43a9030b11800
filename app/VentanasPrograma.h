#pragma once
// Every window and frame of the program, each made as its command makes it
// (translated components, caption) but not shown: the language key
// collector (tools/idiomas) walks this list to write castellano.IDI, and
// tests/app/ventanas_programa_test.cpp fails when a window class of the
// sources is missing from it. A new window adds one line at the end.
#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "app/ServiciosPrograma.h"
#include "dialogs/AnadirBloquesQt.h"
#include "dialogs/AnadirGrupoQt.h"
#include "dialogs/BuscarQt.h"
#include "dialogs/ConfGenAv2Qt.h"
#include "dialogs/ModifEstructHorarioQt.h"
#include "dialogs/PlantillasQt.h"
#include "dialogs/PrefAsistQt.h"
#include "dialogs/PrefQt.h"
#include "dialogs/paragenQt.h"
#include "exchange/AsistenteFundir.h"
#include "exchange/qt/Asistentes.h"
#include "exchange/qt/EnviarEmailQt.h"
#include "exchange/qt/NubeQt.h"
#include "exchange/qt/exportarVigilarmentoQt.h"
#include "generator/qt/Incidencias.h"
#include "generator/qt/Permutar.h"
#include "generator/qt/VerCamb.h"
#include "generator/qt/generar.h"
#include "generator/qt/intercam.h"
#include "platform/informe/Pagina.h"
#include "platform/qt/Informes.h"
#include "storage/Celda.h"
#include "printing/qt/Color.h"
#include "printing/qt/ConfCelda.h"
#include "printing/qt/ConfImp.h"
#include "printing/qt/SelecClip.h"
#include "printing/qt/SelecImprimir.h"
#include "shell/AsistenteEntrarDatos.h"
#include "shell/AsistenteGenerar.h"
#include "shell/Estados.h"
#include "shell/Idioma.h"
#include "shell/Idioma2.h"
#include "shell/Main.h"
#include "shell/acercade.h"
#include "shell/respaldo.h"
#include "solutions/BuscarSesion.h"
#include "solutions/DistriConexQt.h"
#include "solutions/EditarSesion.h"
#include "solutions/InfoSesion.h"
#include "solutions/Quitadas.h"
#include "exchange/qt/SelecAsigQt.h"

struct TVentanaPrograma {
  const char* Clase;  // the class the window is made of, as the sources name it
  // Makes the window over the main window; the frames the main window owns
  // come back without an owner of their own.
  std::function<std::shared_ptr<QWidget>(TMainForm&)> Crear;
  // Translated by its own code under a section of its own, not by
  // TraducirFormulario: the collector hears that code's lookups only.
  bool SeTraduceSola = false;
};

namespace ventanas_programa {

// A window whose constructor takes only its owner.
template <class T>
TVentanaPrograma Ventana(const char* clase) {
  return {clase, [](TMainForm& m) { return std::shared_ptr<QWidget>(new T(&m)); }};
}

inline std::shared_ptr<QWidget> Prestada(QWidget* w) {
  return std::shared_ptr<QWidget>(w, [](QWidget*) {});
}

}  // namespace ventanas_programa

inline std::vector<TVentanaPrograma> VentanasPrograma() {
  using namespace ventanas_programa;
  return {
      {"TMainForm", [](TMainForm& m) { return Prestada(&m); }},
      {"TMarcoDatos", [](TMainForm& m) {
         if (!MarcoDatos) m.CrearMarcoDatosInicial();
         return Prestada(MarcoDatos);
       }},
      {"TMarcoSoluc", [](TMainForm& m) { return std::shared_ptr<QWidget>(CrearMarcoSoluc(m)); }},
      Ventana<TFormAcercade>("TFormAcercade"),
      Ventana<TFormCambioIdioma>("TFormCambioIdioma"),
      Ventana<TFormCambioIdioma2>("TFormCambioIdioma2"),
      Ventana<TFormAsistenteGenerar>("TFormAsistenteGenerar"),
      Ventana<TFormAsistenteEntrarDatos>("TFormAsistenteEntrarDatos"),
      {"TFormConfGenAv2", [](TMainForm& m) { return std::shared_ptr<QWidget>(new TFormConfGenAv2(nullptr, &m)); }},
      Ventana<TFormEstados>("TFormEstados"),
      Ventana<TFormRespaldo>("TFormRespaldo"),
      Ventana<TFormParaGen>("TFormParaGen"),
      Ventana<TFormGenerar>("TFormGenerar"),
      Ventana<TFormIncidencias>("TFormIncidencias"),
      Ventana<TFormPermutar>("TFormPermutar"),
      Ventana<TFormIntercambiar>("TFormIntercambiar"),
      Ventana<TFormVerCambios>("TFormVerCambios"),
      Ventana<TFormModifEstructHorario>("TFormModifEstructHorario"),
      {"TFormSelecImprimir", [](TMainForm& m) {
         TMarcoImpresion marco;
         marco.TipoHorario = marco.Pestana = HORARIO_PROF;
         return std::shared_ptr<QWidget>(new TFormSelecImprimir(marco, &m));
       }},
      {"TFormSelecClip", [](TMainForm& m) { return std::shared_ptr<QWidget>(new TFormSelecClip(HORARIO_PROF, &m)); },
       true},
      {"TFormConfCelda", [](TMainForm& m) {
         static TModeloCelda* modelo = &ModelosCelda[0];
         auto* d = new TFormConfCelda(HORARIO_PROF, &modelo, false, &m);
         TraducirConfCelda(*d, HORARIO_PROF);
         return std::shared_ptr<QWidget>(d);
       },
       true},
      Ventana<TFormColor>("TFormColor"),
      Ventana<TFormColorNomAsg>("TFormColorNomAsg"),
      {"TQRPreview", [](TMainForm& m) {
         static const plat::informe::TDocumento vacio;
         return std::shared_ptr<QWidget>(new plat::TQRPreview(vacio, &m));
       },
       true},
      Ventana<TFormInfoSesion>("TFormInfoSesion"),
      Ventana<TFormQuitadas>("TFormQuitadas"),
      Ventana<TFormBuscarSesion>("TFormBuscarSesion"),
      Ventana<TFormEditarSesion1>("TFormEditarSesion1"),
      Ventana<TFormDistriConex>("TFormDistriConex"),
      Ventana<TFormAsistenteFundirHorarios>("TFormAsistenteFundirHorarios"),
      Ventana<TFormAsistenteImportarDatos>("TFormAsistenteImportarDatos"),
      Ventana<TFormAsistenteExportar>("TFormAsistenteExportar"),
      Ventana<TFormExportarVigilarmento>("TFormExportarVigilarmento"),
      Ventana<TFormNube>("TFormNube"),
      Ventana<TFormEnviarEmail>("TFormEnviarEmail"),
      Ventana<TFormConfImp>("TFormConfImp"),
      Ventana<TFormPref>("TFormPref"),
      Ventana<TFormPrefAsist>("TFormPrefAsist"),
      Ventana<TMarcoPlanti>("TMarcoPlanti"),
      Ventana<TFormAnadirGrupo>("TFormAnadirGrupo"),
      Ventana<TFormAnadirAulas>("TFormAnadirAulas"),
      Ventana<TFormAnadirProfes>("TFormAnadirProfes"),
      Ventana<TFormBuscar>("TFormBuscar"),
      Ventana<TFormSelecAsig>("TFormSelecAsig"),
  };
}
