#pragma once
// Saved states of the current timetable: copies in the timetable-file
// format beside it, with its name and the extension ".K01" to ".K99". The
// commands of the states dialog and of the main window call these; they
// run against TVentanaPrincipal, so every path runs without a display.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class TVentanaPrincipal;

struct TEstadoGuardado {
  int numero = 0;  // the value of the extension's digits (100 and more too)
  std::filesystem::path ruta;
  std::time_t fecha = 0;  // when the state was written
};

// The states of the timetable `archivoDatos` in its folder: name equal
// ignoring case, extension ".K" (either case) followed by digits only; by
// number. False when the folder cannot be read.
bool ListarEstados(std::string_view archivoDatos, std::vector<TEstadoGuardado>& estados);
// The first number from 1 to 99 no state holds; 0 when all are taken, -1
// when the folder cannot be read.
int NumeroEstadoLibre(std::string_view archivoDatos);
// The path of state `numero` of `archivoDatos`: its folder and name with
// ".K%02d".
std::string RutaEstado(std::string_view archivoDatos, int numero);
// A line of the states list: "%02d   %Y-%m-%d  %H:%M:%S" in local time.
std::string LineaEstado(const TEstadoGuardado& e);

// TMainForm::MSalvarestadoactualClick: writes the next state as a copy (the
// current file and its modified flags stay as they were); the limit of 99
// and a failed write are reported. The number written, else 0.
int SalvarEstadoActual();
// TFormEstados::BorrarEstados: a number above 0 deletes that state; -1
// deletes every state of the timetable; other numbers nothing. The number
// of files deleted.
int BorrarEstados(std::string_view archivoDatos, int numero);
// Recovers state `numero`: asks about a modified timetable first (Yes
// saves it, and a failed save stops; Cancel stops), then reads the state,
// which is checked whole before the windows are closed and the tables
// reset; it becomes the current timetable file. 1 recovered, 0 not (the
// timetable, its windows and its tables as they were).
int RecuperarEstado(TVentanaPrincipal& v, int numero);

// The backup name of the autosave copy: "" when it may be used, else why
// not (Windows-1252): at most 255 characters and no folder in it.
std::string ComprobarNombreRespaldo(std::string_view nombreWin1252);
