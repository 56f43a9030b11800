#pragma once
// The move-rule check of hand changes: before a session or a free text is
// put into the timetable by hand, which rules the move breaks, whether it
// is possible at all, and which rings must leave their places. The findings
// are lines of the change viewer; the move itself and one removal per
// displaced ring go to the pending change, record 200 of the combination
// store, from which the displaced-sessions list is drawn.

#include <cstdint>
#include <string>

#include "model/Globales.h"
#include "model/Tipos.h"

// What the change viewer holds of a check: its message lines, the
// impossible flag that hides its Poner buttons, and the record it shows.
struct TVerCambios {
  static constexpr int MaxMensajes = 100;
  static constexpr int LargoMensaje = 100;  // 99 characters and a terminator
  char Mensajes[MaxMensajes][LargoMensaje] = {};
  int32_t NumMensajes = 0;
  int32_t Imposible = 0;
  int32_t Pagina = 0;
};

// The viewer being prepared or shown by a hand command; null otherwise. A
// window showing the viewer reads its lines from here.
extern TVerCambios* CambiosEnCurso;

// The free text a hand command is placing (its slot is -1 when none).
inline TTextoLibre& TextoAColocar = TextoLibreEditado;

// A move of this session number removes a free text (its old slot).
constexpr int32_t SESION_TEXTO_LIBRE = 20000;

// The settings' name of day `dia` (Windows-1252); null or an empty name
// leaves only the hour in a "Para poner" line.
extern const char* (*NombreDiaCambios)(int dia);

// Appends a copy of the text (at most 99 characters) as the next line;
// nothing once 100 lines are there.
void AnadeMensaje(TVerCambios& v, const std::string& texto);

// What the caller does before a check: the pending change emptied, the
// viewer's lines and both flags cleared, the displacement list (at least
// 21 entries) filled with -1.
void EmpezarComprobacion(TVerCambios& v, int32_t* lista, int32_t& imposible, int32_t& aviso);

// Checks the hand placement of SesionAColocar (or of TextoAColocar when
// that is below 0) with its ring starting at `destino`. Sets `imposible`
// and `aviso` to 1 (never clears them), writes the viewer's lines and the
// pending change; `lista` receives the rings to displace.
void CompruebaColocacion(TVerCambios& v, int32_t destino, int32_t& imposible, int32_t& aviso,
                         int32_t* lista);

// Fills SesionesDesplazadas from the pending change and makes record 200
// the viewer's page.
void ListarDesplazadas(TVerCambios& v);

namespace prueba {
// Replaces the placement trial and the cell check the check calls (null:
// the real ones), so that every rule can be driven from a table.
void SimularPrueba(int32_t (*f)(TSesion* m, int32_t inicio, int32_t* lista));
void SimularCelda(int32_t (*f)(const TSesion* m, int32_t inicio));
}  // namespace prueba
