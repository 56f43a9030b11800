#pragma once
// The small school of the fuzz seeds, and of the targets that read a file
// against loaded data: two teachers, two groups, two classrooms, three
// lines with their sessions placed but the last, a free text.
#include "model/EscuelaEscrita.h"
#include "model/K.h"
#include "platform/text/Texto.h"

inline void EscuelaFuzz() {
  using namespace escuela;
  InicializarDatos();
  InicializarSolucion(1);
  NumDias = 5;
  NumHoras = 6;
  for (const char* p : {"ANA", "LUIS"}) Prof(p);
  plat::CopiarCampo(Profes[0].CodPref, "Lx(1,3)");
  for (const char* g : {"1A", "1B"}) {
    TEntidad& e = Grupos[Grupo(g)];
    plat::CopiarCampo(e.G.Nivel, "ESO");
    plat::CopiarCampo(e.G.Curso, "1");
    plat::CopiarCampo(e.G.Grupo, g + 1);
  }
  Aula("A1");
  Aula("LAB");
  Linea("MAT", "1A", "ANA", {"A1"}, "3", "21");
  Linea("LEN", "1B", "LUIS", {"A1", "LAB"}, "2", "11");
  Linea("REL", "1A", "*", {}, "1", "1");
  Resolver();
  int32_t p = 0;
  for (int32_t s = 0; s < UltimaSesion; ++s)  // the last one stays unplaced
    if (Sesiones[s].Posicion < 0)
      for (; p < PosicionesEnUso(); p += 2)
        if (PonerSesion(s, p) == 1) break;
  TTextoLibre& t = TextosLibres[0];
  t.Posicion = 30;
  t.Prof = 1;
  t.Grupo = t.Aula = NINGUNO;
  plat::CopiarCampo(t.Lineas[0], "Guardia");
  NumTextosLibres = 1;
}
