#pragma once
// A program folder with its working tables and a small school in the model,
// for the exchange tests: every table is made by our own engine.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/EscuelaEscrita.h"
#include "model/Globales.h"
#include "model/K.h"
#include "platform/dbase/Tabla.h"
#include "platform/text/Texto.h"
#include "storage/Configuracion.h"
#include "storage/Tablas.h"
#include "tests/Dbfread.h"
#include "tests/TempDir.h"

namespace prueba {

namespace fs = std::filesystem;
using plat::dbase::TFieldDef;
using plat::dbase::TFieldType;
using plat::dbase::TTable;

inline TFieldDef C(const char* n, int tam) { return {n, TFieldType::ftString, tam}; }
inline TFieldDef N(const char* n) { return {n, TFieldType::ftFloat}; }
inline TFieldDef L(const char* n) { return {n, TFieldType::ftBoolean}; }

// Creates `archivo` in `carpeta` with `campos` and the rows given as
// field -> text.
inline void CrearTablaCon(const fs::path& carpeta, const std::string& archivo,
                          const std::vector<TFieldDef>& campos,
                          const std::vector<std::map<std::string, std::string>>& filas) {
  TTable t;
  t.DatabaseName = carpeta.string();
  t.TableName = archivo;
  t.FieldDefs = campos;
  t.CreateTable();
  t.Open();
  for (const auto& f : filas) {
    t.Append();
    for (const auto& [k, v] : f) t.FieldByName(k).SetAsString(v);
    t.Post();
  }
  t.Close();
}

// The rows of a table as dbfread reads it: row -> field -> JSON value.
inline std::vector<std::map<std::string, std::string>> Filas(const fs::path& tabla) {
  std::vector<std::map<std::string, std::string>> r;
  for (const std::string& l : dbfread::LeerConDbfread(tabla)) {
    if (l.rfind("R|", 0) != 0) continue;
    const std::size_t a = l.find('|', 2), b = l.find('|', a + 1);
    const std::size_t fila = std::stoul(l.substr(2, a - 2));
    if (r.size() <= fila) r.resize(fila + 1);
    r[fila][l.substr(a + 1, b - a - 1)] = l.substr(b + 1);
  }
  return r;
}
// The field lines (name|type|length|decimals).
inline std::vector<std::string> CamposDe(const fs::path& tabla) {
  std::vector<std::string> r;
  for (const std::string& l : dbfread::LeerConDbfread(tabla))
    if (l.rfind("F|", 0) == 0) r.push_back(l.substr(2));
  return r;
}
inline std::string J(const std::string& s) { return "\"" + s + "\""; }

// A whole file as bytes (empty when it cannot be read), and a file written
// with exactly `datos`.
inline std::string Leer(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
inline void Escribir(const fs::path& p, const std::string& datos) {
  std::ofstream f(p, std::ios::binary);
  f << datos;
}

class ProgramaConEscuela : public ::testing::Test {
 protected:
  TempDir tmp;
  fs::path dir;

  void SetUp() override {
    dir = tmp.ruta();
    ASSERT_EQ(ReservarMemoria(), 1);
    InicializarDatos();
    InicializarSolucion(1);
    std::string error;
    ASSERT_TRUE(CrearTablasQueFaltan(dir, TBaseTabla::Programa, &error)) << error;
    ASSERT_TRUE(CrearTablasReferencia(dir, &error)) << error;
    NumDias = 5;
    NumHoras = 6;
    MediasHoras = 0;
    UsarMarcos = 0;
    for (int d = 0; d < MaxDias; ++d) plat::CopiarCampo(NombresDias[d], "");
    const char* dias[] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES"};
    for (int d = 0; d < 5; ++d) plat::CopiarCampo(NombresDias[d], dias[d]);
    std::memset(FranjasMarco, 0, sizeof FranjasMarco);
  }
  void TearDown() override { LiberarMemoria(); }

  static void Franja(int m, int p, const char* etiqueta, const char* inicio, const char* dura,
                     const char* texto = "") {
    TFranjaMarco& f = FranjasMarco[m][p];
    plat::CopiarCampo(f.Etiqueta, etiqueta);
    plat::CopiarCampo(f.Texto, texto);
    std::memset(f.Inicio, 0, sizeof f.Inicio);
    std::memcpy(f.Inicio, inicio, std::strlen(inicio));
    f.LongInicio = static_cast<uint8_t>(std::strlen(inicio));
    plat::CopiarCampo(f.Duracion, dura);
    f.LongDuracion = static_cast<uint8_t>(std::strlen(dura));
  }

  // A session of line `l` at `pos` (-1 unplaced) of `medias` half hours.
  static TSesion& NuevaSesion(int32_t l, int32_t asig, int32_t grupo, int32_t prof, int32_t aula,
                              int32_t pos, int medias) {
    const int32_t i = ++UltimaSesion;
    TSesion& s = Sesiones[i];
    std::memset(&s, 0, sizeof s);
    s.Linea = l;
    s.Asig = asig;
    s.Grupo = grupo;
    s.Prof = s.ProfElegido = prof;
    s.Aula = s.AulaElegida = aula;
    s.GrupoAsignado = s.ProfAsignado = s.AulaAsignada = NINGUNO;
    s.Siguiente = i;
    s.Posicion = pos;
    s.Duracion = static_cast<uint8_t>(medias);
    s.AnchoLeccion = 1;
    return s;
  }
};

}  // namespace prueba
