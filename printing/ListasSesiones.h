#pragma once
// The printed session lists: one of the eight session lists of a solution
// frame (TFormListasd, the report table its tab filled, fourteen fixed
// columns) and the lines of the removed-sessions window (TFormListasf).
// Both are made in one go on the list reports' frame.

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "printing/Listas.h"

// The title of a session list by its report name ("fijas" ...): its key and
// built-in text. False for any other name.
bool TituloListaSesiones(const std::string& informe, const char*& clave, const char*& porDefecto);

// A column of a list: its left edge and width in report pixels.
struct TColumnaDatos {
  double Left = 0, Ancho = 0;
};
// Columns (left to right) given room for their texts, `necesario` the
// width each one's longest text takes: a column keeps its place and width
// unless the text of the one before it reaches further (it then moves
// right) or its own is wider (it then widens); those that run past `borde`
// are drawn back left into the room between the columns before them.
// False, the columns left as they were, when even side by side they are
// wider than `borde`.
bool ColumnasParaTextos(std::vector<TColumnaDatos>& columnas, const std::vector<double>& necesario,
                        double borde);

class TFormListasd : public TFormListaBase {
 public:
  // `tabla`: the report table of `informe`; null when no solution frame is
  // shown. Without a table or with a name that is no session list the form
  // stays empty and Tag is 0.
  TFormListasd(const std::string& informe, plat::dbase::TTable* tabla,
               const std::filesystem::path& dirPrograma);

  std::string Informe;
  plat::dbase::TTable* Tabla = nullptr;
  std::unique_ptr<informe::TDatosTabla> Datos;
  // QRLabel1 .. QRLabel6 and QRLabel8 .. QRLabel15 (QRLabel7 is the
  // product label of the header), and QRDBText1 .. QRDBText14.
  std::array<informe::TQRLabel*, 14> Cabeceras{};
  std::array<informe::TQRDBText*, 14> Celdas{};

 private:
  // Each column as wide as the longest text of its field, within the page.
  void AjustarColumnas();

  std::optional<TTablaRetenida> retenida_;
};

// The print command's protocol on a session list: made, previewed when the
// paper was confirmed, destroyed. False when nothing was shown.
bool ImprimirListasd(const std::string& informe, plat::dbase::TTable* tabla);

class TFormListasf : public TFormListaBase {
 public:
  // `lineas`: the window's lines; `titulos`: its column titles
  // (Windows-1252).
  TFormListasf(std::vector<std::string> lineas, const std::string& titulos,
               const std::filesystem::path& dirPrograma);

  std::vector<std::string> Lineas;
  // Up to and including the last line that is not empty, every one.
  std::size_t LineasAImprimir = 0;
  std::size_t Contador = 0;
  informe::TQRLabel* Titulos = nullptr;
  informe::TQRLabel* Celda = nullptr;
};

// The removed-sessions window's print button: the report made, previewed
// when the paper was confirmed, destroyed. False when nothing was shown.
bool ImprimirListasf(const std::vector<std::string>& lineas, const std::string& titulos);
