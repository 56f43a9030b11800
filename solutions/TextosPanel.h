#pragma once
// Free texts on the session panel's "Texto libre" tab without a window:
// which record the tab shows, the boxes it fills, storing the typed lines,
// placing, copying and removing a text. Every change of a text marks the
// solution modified.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "model/Tipos.h"
#include "solutions/Vista.h"

// What the tab's boxes hold, Windows-1252.
struct TCajasTexto {
  std::array<std::string, 5> Lineas;
  std::string Prof, Grupo, Aula;
  int Marco = 0;
  bool MarcoHabilitado = true;
};

// Records a typed line in the history of lines (the tab's drop-down lists).
using THistoriaTextos = std::function<void(const std::string& linea)>;

// Line i (0..4) of a record: at most 25 characters, 24 in the fifth, whose
// last byte holds the text's framework.
void EscribirLineaTexto(TTextoLibre& t, int i, const std::string& linea);

// "Se ha alcanzado el límite de textos libres disponible (3000)".
void AvisoLimiteTextos();

// The record the tab works on: TextoActual when set; else, with no stored
// text, a fresh free record becomes TextoActual; else the stored one (shown
// with empty lines). -1 when no record is left (the limit was reported).
int32_t TextoParaMostrar();

// The boxes for the current text on a timetable of `tabla`, entity e: its
// lines, framework and entities, the box of the timetable's own kind
// showing that entity; a group fixes the framework to its own.
TCajasTexto CajasDeTexto(int32_t t, const TEntidad* tabla, int32_t e);

// The five boxes into the current text and the history; a typed line that
// differs from the stored text forgets the stored one.
void GuardarLineasTexto(const std::array<std::string, 5>& lineas, const THistoriaTextos& h);

// Leaving line box i: the line into the current text and the history.
void SalirLineaTexto(int i, const std::string& linea, const THistoriaTextos& h);

// Poner at that cell of the timetable shown: the current text updated in
// place, or copied into a new record at another cell; all three entity
// boxes empty delete it. 0 done; -1 a cell outside the week; 1 no free
// record (reported); 2 a name of no entity (reported, nothing written).
int PonerTextoPanel(int32_t dia, int32_t pos, const TCajasTexto& c, const TEntidad* tabla,
                    int32_t e, const THistoriaTextos& h);

// Quitar: deletes the free text at the frame's current cell and stores the
// cell's session (or the emptied text). False without a current cell.
bool QuitarTextoPanel(const TVistaHorario& v);
