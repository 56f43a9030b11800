#pragma once
// The modal session editor's logic: the subject lines it lists for a lesson,
// the line it selects, stepping through identical lessons, closing, and its
// free-text OK. It works on the stored lesson (SesionEditada) and text
// (TextoEditado) and reassigns only unplaced lessons.

#include <cstdint>
#include <vector>

#include "model/Tipos.h"
#include "solutions/TextosPanel.h"

// The subject lines listed for lesson s: those of its flexible connection,
// else of its connection, else its line alone; `conexion` gets the number
// shown (29999 for the line alone). Empty for no lesson.
std::vector<int32_t> LineasEditor(int32_t s, int32_t& conexion);

// The row of `lineas` that the described lesson (TextosSesionEditada)
// names: subject and group equal, teacher and classroom equal or "*"; the
// last row when none does; -1 for no rows.
int LineaElegidaEditor(const std::vector<int32_t>& lineas);

// A row of the line grid chosen: the lesson of that line described and,
// when one exists, made the stored one. The lesson shown next (-1 none).
int32_t ElegirLineaEditor(int32_t linea);

// "Otra sesión": the next lesson identical to the one shown, cyclically;
// it becomes the stored one. The lesson shown next.
int32_t OtraSesionEditor(int32_t mostrada);

// Closing: every member of the lesson's ring keeps a sound resolved
// teacher, and an undetermined one with none gets one from its assignment.
void CerrarEditor(int32_t mostrada);

// OK on the free-text tab: the stored text (a new one when none) moved to
// the editor's cell with the boxes' lines and entities; all three empty
// delete it. 0 done, 1 no free record, 2 an unknown name (both reported).
int OKTextosEditor(int32_t dia, int32_t pos, const TCajasTexto& c);
