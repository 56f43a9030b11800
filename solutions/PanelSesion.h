#pragma once
// What the session panel shows and does without a window: the session it
// shows, the texts of its Session tab, which commands it offers, its list of
// unplaced sessions, and its Quitar, Limpiar and Buscar on the shared
// selection state (SesionActual, SesionEditada, TextoActual, TextoEditado).

#include <cstdint>
#include <string>
#include <vector>

#include "model/Tipos.h"
#include "solutions/Reasignar.h"
#include "solutions/Vista.h"

// The panel's own state.
struct TEstadoPanel {
  // The session that decides the page and the distribution grid.
  int32_t SesionMostrada = -1;
  // The kind and entity of the timetable the panel refers to.
  TEntidad* EntidadesPanel = nullptr;
  int32_t EntidadPanel = -1;
  // The cell the panel refers to.
  int32_t DiaPanel = -1, PosPanel = -1;
  bool RellenandoSinColocar = false, RehacerSinColocar = true, PreparandoConex = false;
};

// SesionActual when set; else SesionEditada when set and no free text is
// current; else -1.
int32_t CalcularSesionMostrada();

// The Session tab's texts for session s, Windows-1252; all empty for none.
struct TFichaSesion {
  std::string Asig, Prof, Grup, Aula, Conex, ConexFlex, Banda, DiaHora, Ses, ProfVar, AulaVar;
  TCajasReasignar Cajas;
};
TFichaSesion FichaSesion(int32_t s);

// "1", "1½", "2" ...: the whole lesson's length.
std::string TextoDuracion(int32_t s);

// Which of the panel's commands are offered.
struct TControlesPanel {
  bool Limpiar = false, Copiar = false, Quitar = false, Poner = false, Disgregar = false,
       Editar = false, Cajas = false, TabTexto = true;
};
// `horario`: the frame shows one of its six timetable tabs.
TControlesPanel ControlesPanel(bool horario);

// One row of the list of unplaced sessions.
struct TFilaSinColocar {
  int32_t Posicion, Num;
  std::string Asig, Prof, Grup, Aula, Sesion, Tipo, Con, ConFlex, NivelCon;
};
// The unplaced lessons of entity e of `tabla` (by its effective entity of
// that kind), each lesson once, in session order.
std::vector<TFilaSinColocar> FilasSinColocar(const TEntidad* tabla, int32_t e);

// Quitar: the shown session (else the cell's) is cut like the frame's
// Cortar; a cell with only a free text stores it and records nothing.
// False when the frame has no current cell.
bool QuitarPanel(const TVistaHorario& v);

// Limpiar: no current or stored session, the description emptied.
void LimpiarPanel(TEstadoPanel& p);

// After a find that gave `encontrada` (-1 none): the session to show, the
// ring successor of the one found; nothing found keeps `mostrada`.
int32_t SesionTrasBuscar(int32_t mostrada, int32_t encontrada);
