// The printed single timetable of every kind, laid out from the layout
// models of a fuzzed settings file over a small placed school.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "model/EscuelaEscrita.h"
#include "model/K.h"
#include "printing/Horario.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/TablasEntidades.h"
#include "tests/fuzz/Comun.h"

namespace {

// Never freed: it must outlive the engine's static registries at exit.
TDataMod* g_dm = nullptr;

// Fills the model once for the whole process; inputs change the settings, not this school. Unlike
// the shared fuzz school, the placing loop includes the last session.
void Escuela() {
  using namespace escuela;
  NumDias = 5;
  NumHoras = 6;
  for (const char* p : {"ANA", "LUIS"}) {
    TEntidad& e = Profes[Prof(p)];
    plat::CopiarCampo(e.Nombre, std::string("Profesor ") + p);
    plat::CopiarCampo(e.Depart, "Ciencias");
  }
  Profes[0].Marcas[10] = 'x';
  for (const char* g : {"1A", "1B"}) {
    TEntidad& e = Grupos[Grupo(g)];
    plat::CopiarCampo(e.G.Nivel, "ESO");
    plat::CopiarCampo(e.G.Curso, "1");
    // Skips the first character: "1A" gives the group letter "A", the "1" having gone to Curso.
    plat::CopiarCampo(e.G.Grupo, g + 1);
    plat::CopiarCampo(e.G.Tutor, "LUIS");
  }
  Aula("A1");
  Aula("LAB");
  Linea("MAT", "1A", "ANA", {"A1"}, "3", "21");
  Linea("LEN", "1B", "LUIS", {"LAB"}, "2", "11");
  Linea("FIS", "1A", "LUIS", {"A1", "LAB"}, "1", "1");
  if (Resolver() != 1) fuzz::Roto("the school does not resolve");
  // The position is shared by all sessions and never goes back. A success breaks out before the
  // step of 2, so if one session lands on 0 the next tries 0 again, then 2.
  int32_t p = 0;
  for (int32_t s = 0; s <= UltimaSesion; ++s)
    if (Sesiones[s].Posicion < 0)
      for (; p < PosicionesEnUso(); p += 2)
        if (PonerSesion(s, p) == 1) break;
  TTextoLibre& t = TextosLibres[0];
  t.Posicion = 30;
  t.Prof = 1;
  t.Grupo = t.Aula = NINGUNO;
  plat::CopiarCampo(t.Lineas[0], "Guardia");
  NumTextosLibres = 1;
  // GuardarComentario is given no text: it goes through the global buffer, filled before the call
  // and emptied after it.
  plat::CopiarCampo(BufferComentario, 300, "Jefa de estudios");
  GuardarComentario(Profes, 0);
  BufferComentario[0] = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Ui();
  if (ReservarMemoria() != 1) fuzz::Roto("the model could not be allocated");
  InicializarSolucion(1);
  CargarTitulosMensaje();
  ConfiguracionPorDefecto(CONFIG_GLOBAL);
  PrepararMarcos();
  plat::CopiarCampo(NombreCentro, "IES Prueba");
  // Needs the model allocated and the solution initialised above, and comes before the entity
  // tables are written below.
  Escuela();
  g_dm = new TDataMod(fuzz::Carpeta());
  if (!ReiniciarTablas(*g_dm, fuzz::Carpeta())) fuzz::Roto("the working tables");
  EscribirTablasEntidades(*g_dm);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* d, std::size_t n) {
  fuzz::OlvidarUi();
  const std::string_view datos(reinterpret_cast<const char*>(d), n);
  // Back to the defaults first, so settings read from an earlier input do not carry over into this
  // one.
  ConfiguracionPorDefecto(CONFIG_GLOBAL);
  if (!LeerImagenConfiguracion(CONFIG_GLOBAL, datos)) return 0;
  ReiniciarSeleccionHorarios();
  for (int tipo : {HORARIO_PROF, HORARIO_GRUPO, HORARIO_AULA}) {
    // The model in use is a global pointer, set again for each kind before the form is built and
    // cleared after the loop.
    ModeloImpresion = ModeloEnUso(tipo);
    TMarcoImpresion marco;
    marco.TipoHorario = marco.Pestana = tipo;
    TFormHorario f(fuzz::Carpeta().string());
    // The shared table supplies just its current index name; the page is laid out from the form's
    // own table, opened after PrepararTipo and before the page is built. Each kind gets a fresh
    // form, destroyed at the end of its turn.
    const TTable& t = tipo == HORARIO_PROF    ? g_dm->TablaProf
                      : tipo == HORARIO_GRUPO ? g_dm->TablaGrup
                                              : g_dm->TablaAula;
    f.PrepararTipo(tipo, marco, t.IndexName());
    f.Tabla.Open();
    f.ConstruirPaginaHorario(*ModeloImpresion);
    f.QR.Prepare();
  }
  ModeloImpresion = nullptr;
  return 0;
}
