#pragma once
// A placed school for the printed timetables: three teachers, three groups,
// three classrooms, a one-hour lesson, a three-hour lesson, a subject taught
// by one teacher to two groups, a connection of three groups with one
// teacher, a free text, a comment and a prohibited hour; with its working
// tables written in a program folder of its own.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "model/K.h"
#include "platform/text/Texto.h"
#include "platform/ui/UiSinPantalla.h"
#include "printing/Horario.h"
#include "storage/Celda.h"
#include "storage/Configuracion.h"
#include "storage/Reinicio.h"
#include "storage/modulo.h"
#include "tests/TablasEntidades.h"
#include "tests/TempDir.h"

namespace escuela_impresion {

// Slot of day d (0-based) and hour h (0-based) without half hours.
inline int32_t Slot(int d, int h) { return d * NumHoras * 2 + 2 * h; }

class EscuelaImpresion : public ::testing::Test {
 protected:
  enum { ANA, LUIS, EVA };
  enum { G1A, G1B, G1C };
  enum { MAT, LEN, FIS, EF };

  void SetUp() override {
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarSolucion(1);
    CargarTitulosMensaje();
    ConfiguracionPorDefecto(CONFIG_GLOBAL);
    UsarMarcos = 0;
    MediasHoras = 0;
    PrepararMarcos();
    plat::CopiarCampo(NombreCentro, "IES Prueba");
    Escuela();
    dm_ = std::make_unique<TDataMod>(dir_.ruta());
    ASSERT_TRUE(ReiniciarTablas(*dm_, dir_.ruta()));
    EscribirTablasEntidades(*dm_);
    ReiniciarSeleccionHorarios();
    ImpresionEnColor = 0;
  }
  void TearDown() override {
    dm_->CerrarTablas();
    dm_.reset();
    LiberarMemoria();
    NombreCentro[0] = 0;
    ReiniciarSeleccionHorarios();
    ImpresionEnColor = 0;
    ModeloImpresion = nullptr;
    SolucionModificada = 0;
    UsarMarcos = 0;
  }

  static void Entidad(TEntidad* arr, int32_t& num, const char* abrev, const char* nombre) {
    const int32_t i = num++;
    TEntidad& e = arr[i];
    e.Id = i;
    e.N = i + 1;
    plat::CopiarCampo(e.Abrev, abrev);
    plat::CopiarCampo(e.Nombre, plat::Utf8AWin1252(nombre));
    std::memset(e.Marcas, '.', sizeof e.Marcas);
  }
  static void Asignatura(const char* abrev, const char* nombre, int32_t fondo, int32_t estilo,
                         int32_t fuente) {
    const int32_t i = NumNomAsig++;
    NomAsig[i].Id = i;
    plat::CopiarCampo(NomAsig[i].Abrev, abrev);
    plat::CopiarCampo(NomAsig[i].Abrev8, std::string(abrev) + "-8");
    plat::CopiarCampo(NomAsig[i].Nombre, plat::Utf8AWin1252(nombre));
    NomAsig[i].ColorFondo = fondo;
    NomAsig[i].EstiloFondo = estilo;
    NomAsig[i].ColorFuente = fuente;
  }
  static void Linea(int asig, int grupo, int prof, int aula, int16_t alumnos, int16_t ncon = NINGUNO) {
    const int32_t i = NumLineas++;
    TLineaAsig& l = LineasAsig[i];
    std::memset(&l, 0, sizeof l);
    l.Id = i;
    l.IdAsig = asig;
    l.IdGrupo = grupo;
    l.IdProf = prof;
    l.IdAula = aula;
    l.NAlum = alumnos;
    l.NCon = ncon;
    l.NConFlex = l.NivelCon = NINGUNO;
  }
  // One unit of a lesson of line `linea`.
  static int32_t Unidad(int linea, int posicion = 0, int ancho = 1) {
    const int32_t s = ++UltimaSesion;
    TSesion& x = Sesiones[s];
    const TLineaAsig& l = LineasAsig[linea];
    x.Linea = linea;
    x.Asig = l.IdAsig;
    x.Grupo = l.IdGrupo;
    x.Prof = l.IdProf;
    x.Aula = l.IdAula;
    x.ProfElegido = x.ProfElegidoPrevio = x.AulaElegida = x.AulaElegidaPrevia = NINGUNO;
    x.GrupoAsignado = x.ProfAsignado = x.AulaAsignada = NINGUNO;
    x.Duracion = 2;
    x.Posicion = -1;
    x.Siguiente = s;
    x.PosicionLeccion = static_cast<int16_t>(posicion);
    x.AnchoLeccion = static_cast<int16_t>(ancho);
    x.IdBloque = NINGUNO;
    x.NCon = l.NCon;
    x.NConFlex = x.NivelCon = NINGUNO;
    return s;
  }
  static void Anillo(const std::vector<int32_t>& m) {
    for (std::size_t k = 0; k < m.size(); ++k) Sesiones[m[k]].Siguiente = m[(k + 1) % m.size()];
  }

  void Escuela() {
    UltimaSesion = -1;
    Entidad(Profes, NumProfes, "ANA", "Ana Pérez");
    plat::CopiarCampo(Profes[ANA].Depart, "Ciencias");
    Entidad(Profes, NumProfes, "LUIS", "Luis Gómez");
    plat::CopiarCampo(Profes[LUIS].Depart, "Letras");
    Entidad(Profes, NumProfes, "EVA", "Eva Ruiz");
    plat::CopiarCampo(Profes[EVA].Depart, "Ciencias");
    Profes[ANA].Marcas[Slot(4, 5)] = 'x';
    for (const char* g : {"1A", "1B", "1C"}) {
      Entidad(Grupos, NumGrupos, g, "");
      TEntidad& e = Grupos[NumGrupos - 1];
      plat::CopiarCampo(e.G.Turno, "M");
      plat::CopiarCampo(e.G.Nivel, "ESO");
      plat::CopiarCampo(e.G.Curso, "1");
      plat::CopiarCampo(e.G.Grupo, g + 1);
      plat::CopiarCampo(e.Descrip, std::string("Primero ") + (g + 1));
    }
    plat::CopiarCampo(Grupos[G1A].G.Tutor, "LUIS");
    plat::CopiarCampo(Grupos[G1B].G.Tutor, "NADIE");
    Entidad(Aulas, NumAulas, "A1", "Aula uno");
    plat::CopiarCampo(Aulas[0].Edificio, "Norte");
    Entidad(Aulas, NumAulas, "LAB", "Laboratorio");
    Entidad(Aulas, NumAulas, "GIM", "Gimnasio");
    std::memset(Aulas[2].Marcas, '3', sizeof Aulas[2].Marcas);
    Asignatura("MAT", "Matemáticas", plat::RGB(255, 200, 200), 0, plat::RGB(0, 0, 255));
    Asignatura("LEN", "Lengua castellana y literatura para los cursos de secundaria",
               plat::RGB(200, 255, 200), 6, plat::RGB(255, 0, 0));
    Asignatura("FIS", "Física y Química", plat::RGB(200, 200, 255), 0, plat::RGB(0, 128, 0));
    Asignatura("EF", "Educación física", plat::RGB(255, 255, 0), 0, plat::RGB(0, 0, 0));
    Linea(MAT, G1A, ANA, 0, 20);         // 0
    Linea(LEN, G1A, LUIS, 0, 20);        // 1
    Linea(FIS, G1B, ANA, 1, 15);         // 2
    Linea(MAT, G1B, ANA, 0, 18);         // 3
    Linea(EF, G1A, EVA, 2, 10, 7);       // 4
    Linea(EF, G1B, EVA, 2, 12, 7);       // 5
    Linea(EF, G1C, EVA, 2, 8, 7);        // 6
    Linea(MAT, G1A, ANA, 0, 20);         // 7: a second line of ANA's MAT to 1A

    // MAT 1A on Monday first hour.
    Poner({Unidad(0)}, Slot(0, 0));
    // LEN 1A: one three-hour lesson on Tuesday from the first hour.
    Poner({Unidad(1, 0, 3), Unidad(1, 1, 3), Unidad(1, 2, 3)}, Slot(1, 0));
    // FIS 1B on Wednesday second hour; MAT 1B on Thursday first hour.
    Poner({Unidad(2)}, Slot(2, 1));
    Poner({Unidad(3)}, Slot(3, 0));
    // EF of the three groups together on Friday third hour.
    Poner({Unidad(4), Unidad(5), Unidad(6)}, Slot(4, 2));
    // The second MAT line of 1A on Monday third hour.
    Poner({Unidad(7)}, Slot(0, 2));

    // A free text in LUIS's Wednesday fourth hour.
    TTextoLibre& t = TextosLibres[0];
    t.Posicion = static_cast<int16_t>(Slot(2, 3));
    t.Prof = LUIS;
    t.Grupo = t.Aula = NINGUNO;
    plat::CopiarCampo(t.Lineas[0], "Guardia");
    plat::CopiarCampo(t.Lineas[1], "Biblioteca");
    plat::CopiarCampo(t.Lineas[2], "Patio");
    NumTextosLibres = 1;

    plat::CopiarCampo(BufferComentario, 300, "Jefa de estudios   ");
    GuardarComentario(Profes, ANA);
    BufferComentario[0] = 0;
  }
  static void Poner(const std::vector<int32_t>& anillo, int32_t slot) {
    Anillo(anillo);
    ASSERT_EQ(PonerSesion(anillo[0], slot), 1);
  }

  // The report of a kind built and run over its table, kept for the test.
  std::unique_ptr<TFormHorario> Informe(int tipo, TMarcoImpresion marco = {}) {
    ModeloImpresion = ModeloEnUso(tipo);
    marco.TipoHorario = marco.Pestana = tipo;
    auto f = std::make_unique<TFormHorario>(dir_.ruta().string());
    const TTable& t = tipo == HORARIO_PROF ? dm_->TablaProf
                      : tipo == HORARIO_GRUPO ? dm_->TablaGrup : dm_->TablaAula;
    f->PrepararTipo(tipo, marco, t.IndexName());
    f->Tabla.Open();
    f->ConstruirPaginaHorario(*ModeloImpresion);
    f->QR.Prepare();
    return f;
  }

  plat::UiDePrueba ui_;
  TempDir dir_;
  std::unique_ptr<TDataMod> dm_;
};

}  // namespace escuela_impresion
