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
