/*
 * Makes the main window's decisions from plain arguments and the storage globals, and returns the
 * outcome for the window to carry out. HorarioModificado is the common test behind the questions
 * on leaving a timetable and on closing the window; both hand a Yes to SalvarHorarioDelUsuario and
 * let go only if it reports success. The autosave works apart from them, driven by idle ticks and
 * a TClock that the caller keeps and starts with IniciarReloj. The INI, layout, printing and
 * translation helpers are independent of each other and, except for writing the INI, change no
 * state.
 */
#include "storage/Principal.h"

#include <charconv>
#include <cstring>

#include "model/K.h"
#include "platform/files/Archivos.h"
#include "platform/files/NombreArchivo.h"
#include "platform/ini/Ini.h"
#include "platform/text/Texto.h"
#include "platform/ui/Ui.h"
#include "storage/Archivo.h"
#include "storage/ComandosArchivo.h"
#include "storage/Configuracion.h"
#include "storage/modulo.h"

namespace fs = std::filesystem;

fs::path DirPrograma;

// ---------------------------------------------------------------- autosave

void IniciarReloj(TClock& reloj, int64_t ahora) { reloj.UltimoTic = reloj.UltimoSalvado = ahora; }

// The copy follows the current file, so timetables kept in different folders do not overwrite each
// other's backup. A file name without a folder falls back to DirPrograma, which must be set by
// then.
fs::path RutaRespaldo() {
  const std::string carpeta = plat::CarpetaDe(ArchivoDatos);
  const fs::path dir = carpeta.empty() ? DirPrograma : fs::path(carpeta);
  return dir / (plat::NombreArchivoDeTexto(plat::TextoCampo(NombreRespaldo)) + ".DAT");
}

// The order of the tests matters: those before UltimoSalvado is moved leave the interval running,
// while those after it cost a whole interval.
ResultadoAutoSalvar AutoSalvar(TClock& reloj, int64_t ahora, bool generadorAbierto) {
  if (ahora == reloj.UltimoTic) return ResultadoAutoSalvar::MismoSegundo;
  reloj.UltimoTic = ahora;
  if (!DatosCargados) return ResultadoAutoSalvar::SinDatos;
  // The clock does not move: the copy comes on the first tick after the reset.
  if (ReiniciosEnCurso > 0) return ResultadoAutoSalvar::Reiniciando;
  // The clock counts seconds and the setting minutes. With an interval of 10, a tick 600 seconds
  // after the last copy still waits and one at 601 goes on.
  if (static_cast<double>(ahora - reloj.UltimoSalvado) <= IntervaloRespaldo * 60)
    return ResultadoAutoSalvar::NoToca;
  // Moved before the outcome is known, so a skipped or failed copy is tried again after a full
  // interval, not on the next second.
  reloj.UltimoSalvado = ahora;
  if (generadorAbierto) return ResultadoAutoSalvar::Omitida;
  // An idle tick never asks: a backup named "anonimo" is written as it is.
  std::string fallo;
  if (SalvarArchivoDatos(RutaRespaldo().string(), false, &fallo)) {
    reloj.FalloAvisado = false;
    return ResultadoAutoSalvar::Escrita;
  }
  // A full disk stays full: one message, not one more every interval.
  if (!reloj.FalloAvisado) {
    // Raised before the box opens, so that a failure on a tick handled while it is still up does
    // not open a second one.
    reloj.FalloAvisado = true;
    Mensaje(fallo + "\n" +
                Traducir("SRespaldoNoRepite",
                         "No se volverá a avisar hasta que la copia automática se pueda escribir."),
            TitulosMensaje[0], plat::MB_OK | plat::MB_ICONERROR);
  }
  return ResultadoAutoSalvar::Fallida;
}

// ---------------------------------------------------------------- the current file

std::string NombreArchivoActual() {
  return plat::Utf8AWin1252(plat::NombreSinExtension(ArchivoDatos));
}

std::string TextoArchivoModificado() {
  return plat::Formatear(
      Traducir("SArchivActModif", "Archivo actual (%s) ha sido modificado. ¿Salvar?"),
      {NombreArchivoActual()});
}

// Tests run from direct signs of a change to the comparison of whole file images, which is reached
// only when nothing earlier has settled the answer.
bool HorarioModificado() {
  // With no timetable in memory there is nothing of the user's to lose.
  if (!DatosCargados) return false;
  // A row counts only while it is being edited or inserted and a value in it has changed; one
  // merely opened for editing does not. DataMod may be null, and then this test is skipped.
  if (DataMod)
    for (const TTable* t :
         {&DataMod->TablaNomAsg, &DataMod->TablaProf, &DataMod->TablaGrup, &DataMod->TablaAula,
          &DataMod->TablaAsig, &DataMod->TablaAsigEstruct, &DataMod->TablaAsigProf,
          &DataMod->TablaConex, &DataMod->TablaAsigDepart, &DataMod->TablaConcierto})
      if (t->Active() && t->State() != plat::dbase::TDataSetState::dsBrowse && t->Modified())
        return true;
  if (SolucionModificada) return true;
  // The settings live in their own file only: the period times, the layout
  // models, the printed words changed and not written would be lost.
  if (ConfiguracionModificada()) return true;
  if (!DatosModificados) return false;
  // Every clean check raises the flag, also when the user only looked:
  // data that would be saved as they were read or last saved hold no change
  // to ask about. The sessions are left out: opening builds them from the
  // data, and the user's own changes to them raise SolucionModificada.
  if (ArchivoDatos.empty() || ArchivoSalvado != ArchivoDatos) return true;
  // Compares content, not history: a value changed and then put back gives equal images, and no
  // question is asked.
  return ImagenSalvada != ImagenArchivoDatos(false);
}

std::function<TDatosAlSalvar()> DatosAlHorarioAntesDeSalvar;

// Answering No also returns true: nothing is written and the caller may replace the timetable.
bool PreguntarSalvarModificado(TVentanaPrincipal& v) {
  if (!HorarioModificado()) return true;
  const int r = Mensaje(TextoArchivoModificado(), TitulosMensaje[1],
                        plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
  if (r == plat::IDCANCEL) return false;
  // A save that did not happen must not let the timetable go.
  if (r == plat::IDYES) return SalvarHorarioDelUsuario(v) != 0;
  return true;
}

bool PuedeCerrarVentana(TVentanaPrincipal& v) {
  if (!DatosCargados || NombreArchivoActual().empty()) return true;
  // The names are compared first, so the costlier modification test runs only for a file that was
  // saved under its current name. Unlike PreguntarSalvarModificado, an unmodified timetable is
  // still asked about when this match fails.
  if (!ArchivoSalvado.empty() && ArchivoSalvado == ArchivoDatos && !HorarioModificado())
    return true;
  const int r = Mensaje(TextoArchivoModificado(), TitulosMensaje[1],
                        plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
  if (r == plat::IDCANCEL) return false;
  if (r == plat::IDYES) return SalvarHorarioDelUsuario(v) != 0;
  return true;
}

std::string TextoTitulo(std::string_view archivo) {
  std::string sin = std::string(archivo);
  const std::string ext = plat::ExtensionDe(archivo);
  // The extension includes its dot, so cutting its length turns "/datos/Centro.DAT" into
  // "/datos/Centro". The folder stays in the caption.
  if (!ext.empty()) sin.resize(sin.size() - ext.size());
  return "Morbelan  " + sin;
}

// ---------------------------------------------------------------- program INI

namespace {
fs::path RutaIniPrograma() { return plat::BuscarArchivo(DirPrograma, "Morbelan.ini"); }
}  // namespace

std::string LeerRutaIni() {
  const plat::TIniFile ini(RutaIniPrograma(), false);
  std::string porDefecto = DirPrograma.string();
  return ini.ReadString("Path", "Path", porDefecto);
}

bool EscribirRutaIni(std::string_view carpeta) {
  plat::TIniFile ini(RutaIniPrograma(), true);
  return ini.WriteString("Path", "Path", carpeta);
}

// ---------------------------------------------------------------- layout

std::optional<int> AltoLayout(BotonLayout boton, int altoVentana, int altoBarra, bool hayErrores) {
  switch (boton) {
    case BotonLayout::DatosYSolucion:
      // Half of what the bar leaves, rounded down: a window of 801 with a bar of 100 gives 350.
      return static_cast<int>((altoVentana - altoBarra) * 0.5);
    case BotonLayout::SoloDatos:
      return 0;
    case BotonLayout::SoloSolucion:
      // No value means leave the panel as it is, which differs from the 0 of SoloDatos, a real
      // height.
      if (hayErrores) return std::nullopt;
      return altoVentana - altoBarra - 80;
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- display font

int TamanoDeTexto(std::string_view texto) {
  while (!texto.empty() && texto.front() == ' ') texto.remove_prefix(1);
  while (!texto.empty() && texto.back() == ' ') texto.remove_suffix(1);
  int valor = 0;
  const auto [fin, ec] = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  // The whole text must be consumed: "12pt", "12.5", "+12", an empty box and a number too large
  // for int all give 0. A minus sign is accepted, so "-5" gives -5 and the caller has to check the
  // range.
  if (ec != std::errc() || fin != texto.data() + texto.size()) return 0;
  return valor;
}

// ---------------------------------------------------------------- printing

TEleccionImpresion ElegirImpresion(const TContextoImpresion& c) {
  TEleccionImpresion e;
  // The active incidences window wins over both frames, whatever tabs they show.
  if (c.incidenciasActiva) {
    e.informe = TInforme::Listas;
    e.refrescarPreferencias = true;
    return e;
  }
  // This branch returns even for a tab it does not know, leaving Ninguno, so the solution frame is
  // not consulted while the data bar is visible.
  if (c.barraDatos) {
    if (c.erroresConFoco) {
      e.informe = TInforme::Listas;
      e.refrescarPreferencias = true;
      return e;
    }
    const std::string& t = c.pestanaDatos;
    if (t == "TabConex") {
      e.informe = TInforme::ConexPrint;
    } else if (t == "TabNomAsg" || t == "TabAsig" || t == "TabAsigProf") {
      e.informe = TInforme::Listas;
    } else if (t == "TabProfes" || t == "TabGrupos" || t == "TabAulas") {
      e.informe = TInforme::Listas;
      e.preguntarAsignaturas = true;
    } else if (t == "TabResPref") {
      e.informe = TInforme::Listasb;
    } else if (t == "TabPGA") {
      e.informe = TInforme::Listasc;
    }
    return e;
  }
  if (c.barraSoluc) {
    const std::string& t = c.pestanaSoluc;
    // Singular and plural names differ: TabProfe prints one kind of timetable report and TabProfes
    // another. The plural names also occur in the data frame, where they choose Listas instead, so
    // the two sets of tests cannot be merged.
    if (t == "TabProfe" || t == "TabGrupo" || t == "TabAula") {
      e.informe = TInforme::Horario;
    } else if (t == "TabProfes" || t == "TabGrupos" || t == "TabAulas") {
      e.informe = TInforme::Horarios;
    } else if (t == "TabSinColocar" || t == "TabColocadas") {
      e.informe = TInforme::Listasd;
    } else {
      // Any other solution page is taken as the container of the inner reports, and the inner page
      // decides. An unknown one leaves Ninguno.
      const std::string& o = c.pestanaOtros;
      if (o == "TabFijas" || o == "TabMarcadas" || o == "TabNoProhib" || o == "TabNoPrefer" ||
          o == "TabNoAlter" || o == "TabLibres")
        e.informe = TInforme::Listasd;
      else if (o == "TabInfHorProf" || o == "TabProfDisp" || o == "TabAulasDisp")
        e.informe = TInforme::ListasE;
    }
  }
  return e;
}

// ---------------------------------------------------------------- translation

std::string SeccionFormulario(std::string_view nombre) {
  std::string s(nombre);
  if (s.empty()) return s;
  // The suffix goes first, so that the later exact comparison can match: "FormSoluc_1" becomes
  // "FormSoluc", then "Soluc", then "Soluciones".
  if (const auto p = s.find('_'); p != std::string::npos) s.resize(p);
  if (s.rfind("Form", 0) == 0) s = s.substr(4, 50);
  if (s.rfind("Marco", 0) == 0) s = s.substr(5, 50);
  if (s == "Soluc") s = "Soluciones";
  // Tested on the full name received, not on the shortened one: "MainForm_1" stays "MainForm".
  if (nombre == "MainForm") s = "Menu";
  return s;
}

int TagDeAsistenteGenerar(std::string_view nombreSender) {
  if (nombreSender == "MAsistentePonerGenerar") return 2;
  if (nombreSender == "MAsistenteMoverGenerar" || nombreSender == "MAsistenteMoverGenerar2")
    return 3;
  return 1;
}
