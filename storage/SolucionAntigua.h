#pragma once
// The separate solution of a timetable file older than "H": the solution
// file (extension beginning with R: IES.R01) and, beside it, its free-text
// file (the R replaced by T: IES.T01). Both are checked whole, against the
// data already loaded, before the solution in memory is replaced; a refused
// file leaves it as it was.

#include <filesystem>
#include <string>
#include <string_view>

#include "storage/Archivo.h"

// The bytes of the two files (`hayTextos` false when there is no free-text
// file). No message; `enTextos` tells whether a refusal concerns the
// free-text file.
ResultadoArchivo CargarSolucionAntigua(std::string_view solucion, std::string_view textos,
                                       bool hayTextos, bool* enTextos = nullptr);
// The free-text file of a solution file, found whatever its case; empty
// when there is none.
std::filesystem::path RutaTextosSolucion(const std::filesystem::path& solucion);
// TMainForm::LeerSolucion: reads the solution file `ruta` with its free-text
// file, reporting a refusal. On success the solution is loaded and due to be
// brought in step with the data. 1 read, 0 not.
int LeerSolucionAntigua(std::string_view ruta);
// TMainForm::MAbrirSolClick's checks of the picked file against the
// timetable file: "" when it may be read, else the message (Windows-1252).
std::string ComprobarNombreSolucion(std::string_view solucion, std::string_view archivoDatos);
